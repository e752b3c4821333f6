// tlConfig: configuration variables read, defined and expanded through the host; look-ups in configuration files.
#include "tlConfig.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlCnv.h"
#include "mdlSystemCfg.h"
#include "msMacro.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringToken.h"
#include "tlTChar.h"

namespace {

// Substitutions made by one hand expansion before it gives up, and the
// longest text it builds.
constexpr int HAND_EXPANSION_CAP = 10000;
// 1,048,576 characters. The count alone would not bound the text, since a long value can be
// inserted thousands of times.
constexpr size_t HAND_EXPANSION_MAX_LENGTH = 1u << 20;

// The text tlConfig_getConfigLevelName hands out.
struct ConfigState
{
    // Room for 31 characters and the terminator; the longest level name, "System Environment", has
    // 18.
    TChar levelName[32];
};

// One static buffer for the whole program, so each request for a level name overwrites the text
// that an earlier caller may still point to.
ConfigState& state()
{
    static ConfigState s;
    return s;
}

// Copies at most size - 1 characters to leave room for the terminator. A null buffer or a size of
// zero is no error, so a caller can ask just for the status of a look-up.
void copyValue(TChar* out, const TChar* value, int size)
{
    if (out && size > 0)
        tlString_copyN(out, value, size - 1);
}

// The caller's narrow buffers have the size it passes: a longer value keeps
// its whole characters that fit (tlConv_toNarrowN), as the functions' sizes
// have always bounded what they return.

// Replaces references opened by `open` and closed by `close` by hand: the
// leftmost one whose closing bracket follows it; a known name is replaced by
// its value and the search starts again at the beginning, an unknown (or
// blocked) one is left and the search goes on after it. A reference that lies
// inside text substituted for the same name is blocked, so a variable is never
// expanded inside its own value.
void expandByHand(std::u16string& text, const char16_t* open, char16_t close)
{
    // A stretch of the current text that came from a variable's value: start is its first
    // character, end is one past its last, and name is the variable it came from.
    struct Span
    {
        size_t start, end;
        std::u16string name;
    };
    std::vector<Span> spans;
    size_t pos = 0;
    int substitutions = 0;
    // The loop ends because each turn either moves pos past a reference or makes a substitution,
    // and substitutions are capped.
    for (;;) {
        size_t s = text.find(open, pos);
        if (s == std::u16string::npos)
            break;
        // The opening mark has two characters, so the name starts at s + 2. For "${AB}" at s = 0,
        // c is 4, end is 5 and the name is the two characters between them.
        size_t c = text.find(close, s + 2);
        if (c == std::u16string::npos)
            break;
        size_t end = c + 1;
        std::u16string name = text.substr(s + 2, c - s - 2);
        bool blocked = false;
        // Both ends of the reference must lie in the span. If A is "x${A}", the text "${A}"
        // becomes "x${A}" with a span from 0 to 5; the new reference from 1 to 5 is inside it and
        // stays as written.
        for (const Span& span : spans)
            if (span.start <= s && end <= span.end && span.name == name)
                blocked = true;
        WString value;
        // The length is worked out for the text after the replacement, before anything is changed.
        // Once a limit is reached the remaining references are stepped over, so the text stays
        // well formed.
        if (name.empty() || blocked || mdlSystem_getCfgVar(&value, name.c_str()) != SUCCESS ||
            substitutions >= HAND_EXPANSION_CAP || text.size() - (end - s) + value.size() > HAND_EXPANSION_MAX_LENGTH) {
            pos = end;
            continue;
        }
        ++substitutions;
        text.replace(s, end - s, value);
        // Signed, because a value shorter than its reference moves the following text to the left.
        long delta = static_cast<long>(value.size()) - static_cast<long>(end - s);
        // Older spans must follow the moved text or the blocking test would look at the wrong
        // places. A span behind the reference shifts, an overlapping one grows around the new
        // value, one in front stays. With a span from 0 to 10 and a reference from 4 to 8 replaced
        // by 6 characters, delta is 2 and the span becomes 0 to 12.
        for (Span& span : spans) {
            if (span.start >= end) {
                span.start += delta;
                span.end += delta;
            } else if (span.end > s) {
                span.start = std::min(span.start, s);
                span.end = std::max(span.end, end) + delta;
            }
        }
        spans.push_back(Span{s, s + value.size(), name});
        // A value can complete a reference with the text in front of it: if A is "{B}", then
        // "$${A}" becomes "${B}", which begins before s. Going on from s would miss it.
        pos = 0;
    }
}

}  // namespace

// ---- reading -----------------------------------------------------------------

TChar* tlConfig_getExpandedCfgVar(const TChar* name)
{
    if (!name)
        return nullptr;
    WString value;
    // Text with a complete macro is expanded as an expression; anything else is taken as the bare
    // name of a variable. A caller can therefore pass either NAME or "$(NAME)".
    if (tlConfig_stringHasMacro(name)) {
        if (msMacro_expandMacroExpression(value, name, true, false) != SUCCESS)
            return nullptr;
    } else if (mdlSystem_getCfgVar(&value, name) != SUCCESS) {
        return nullptr;
    }
    // The copy outlives the local value and belongs to the caller, who gives it back with
    // tlConfig_free.
    return dlmSystem_wcsdup(value.c_str());
}

// Success says that the variable was found, not that its value fitted: a longer one is cut to size
// - 1 characters. When the look-up fails the buffer keeps its old content.
int tlConfig_getString(const TChar* name, TChar* buffer, int size)
{
    TChar* value = tlConfig_getExpandedCfgVar(name);
    if (!value)
        return TLLIB_ERROR;
    copyValue(buffer, value, size);
    tlConfig_free(value);
    return TLLIB_SUCCESS;
}

int tlConfig_getStringW(const WChar* name, WChar* buffer, int size) { return tlConfig_getString(name, buffer, size); }

int tlConfig_getStringA(const char* name, char* buffer, int size)
{
    if (!name)
        return TLLIB_ERROR;
    TChar* value = tlConfig_getExpandedCfgVar(tlConv_fromNarrow(name).c_str());
    if (!value)
        return TLLIB_ERROR;
    // A negative size is raised to 0 first, as the cast would turn -1 into a huge length.
    tlConv_toNarrowN(buffer, static_cast<size_t>(std::max(size, 0)), value);
    tlConfig_free(value);
    return TLLIB_SUCCESS;
}

int tlConfig_getStringExt(const TChar* name, TChar* buffer, int size, const TChar* quotes)
{
    int status = tlConfig_getString(name, buffer, size);
    if (status != TLLIB_SUCCESS || !buffer || size <= 0)
        return status;
    // The token is written into the buffer that holds the value, so the value is copied out first.
    // Emptying the buffer leaves an empty result if the tokeniser writes nothing.
    std::u16string value(buffer);
    buffer[0] = 0;
    tlStringToken_getTTokenExtN(buffer, value.c_str(), u" \t", u" \t", nullptr, nullptr, nullptr, quotes, size - 1);
    return status;
}

// Looks the name up without expanding macros in it, and passes on the host's own status when that
// fails. The text is built by tlStringDynamic_add, so it is released with tlStringDynamic_free, as
// tlConfig_getAndExpand does.
int tlConfig_getStringDynamicP(TChar** string, const TChar* name)
{
    if (!string || !name)
        return TLLIB_ERROR;
    WString value;
    int status = mdlSystem_getCfgVar(&value, name);
    if (status != SUCCESS)
        return status;
    return tlStringDynamic_add(string, value.c_str());
}

int tlConfig_getAndExpand(TChar* out, const TChar* name, int size)
{
    if (!out || !name)
        return TLLIB_ERROR;
    // Must start as null, because tlStringDynamic_add appends to a text that is already there. The
    // value is held whole until it has been expanded; only the result is cut to size.
    TChar* value = nullptr;
    if (tlConfig_getStringDynamicP(&value, name) != TLLIB_SUCCESS) {
        tlStringDynamic_free(&value);
        return TLLIB_ERROR;
    }
    int status = tlConfig_expandN(out, value, size);
    tlStringDynamic_free(&value);
    return status;
}

// Fetches the value with no expansion step of its own, unlike tlConfig_getString. On failure out
// is left as it was.
int tlConfig_getCfgVar(TChar* out, const TChar* name, int size)
{
    WString value;
    int status = mdlSystem_getCfgVar(&value, name);
    if (status == SUCCESS)
        copyValue(out, value.c_str(), size);
    return status;
}

int tlConfig_getEnv(TChar* out, const TChar* name, int size) { return tlConfig_getCfgVar(out, name, size); }

const TChar* tlConfig_getEnvP(const TChar* name) { return msCfgVar_getEnv(name); }

// Only the status is wanted, so no value is fetched. The name must be a bare one, as it is not
// checked for macros here.
bool tlConfig_exists(const TChar* name) { return name && mdlSystem_getCfgVar(nullptr, name) == SUCCESS; }

// Only the first character decides: a value beginning with '0' is false, every other one is true,
// the empty value included. When the variable is missing *value is not touched.
int tlConfig_getBoolean(const TChar* name, bool* value)
{
    if (!value)
        return TLLIB_ERROR;
    TChar* text = tlConfig_getExpandedCfgVar(name);
    if (!text)
        return TLLIB_ERROR;
    *value = text[0] != u'0';
    tlConfig_free(text);
    return TLLIB_SUCCESS;
}

int tlConfig_getInteger(const TChar* name, int* value)
{
    if (!value)
        return TLLIB_ERROR;
    TChar* text = tlConfig_getExpandedCfgVar(name);
    if (!text)
        return TLLIB_ERROR;
    // The quotes have to go before the conversion. A value of "25" in quotes is copied to inner as
    // 25; copying stops at the closing quote, at the end of the text or after 63 characters.
    if (text[0] == u'"') {
        TChar inner[64];
        int n = 0;
        for (const TChar* p = text + 1; *p && *p != u'"' && n < 63; ++p)
            inner[n++] = *p;
        inner[n] = 0;
        *value = static_cast<int>(tlTChar_atol(inner));
    } else {
        *value = static_cast<int>(tlTChar_atol(text));
    }
    tlConfig_free(text);
    return TLLIB_SUCCESS;
}

int tlConfig_getDoubleWithDefault(const TChar* name, double* value, double defaultValue)
{
    if (!value)
        return TLLIB_ERROR;
    TChar* text = tlConfig_getExpandedCfgVar(name);
    // The default is stored, yet the status is TLLIB_ERROR, so the caller can tell a default from
    // a value that was read.
    if (!text) {
        *value = defaultValue;
        return TLLIB_ERROR;
    }
    *value = tlTChar_atof(text);
    tlConfig_free(text);
    return TLLIB_SUCCESS;
}

int tlConfig_getExpandedWithDefault(TChar* out, const TChar* name, const TChar* defaultValue, const TChar* cfgFile,
                                    ConfigurationVariableLevel level, bool define, bool rewrite, bool warn, int size)
{
    if (!out || !name || size <= 0)
        return TLLIB_ERROR;
    // A value that can be read ends the call here: the default, define, rewrite and warn matter
    // only when this fails.
    if (TChar* value = tlConfig_getExpandedCfgVar(name)) {
        copyValue(out, value, size);
        tlConfig_free(value);
        return TLLIB_SUCCESS;
    }
    if (!defaultValue) {
        // The warning is shown only when there is no default to fall back on.
        if (warn)
            tlDialog_openMessageBoxV(MSGBOX_INFO, MSGBOX_ICON_Warning,
                                     u"The configuration variable '%s' has not been set. Please check your "
                                     u"Workspace Configuration.",
                                     name);
        return TLLIB_ERROR;
    }
    copyValue(out, defaultValue, size);
    int status = TLLIB_SUCCESS;
    // The variable and the file get the default with its macros unexpanded; only out receives the
    // expanded text. The file is rewritten only after the definition has worked, and never without
    // define.
    if (define) {
        status = tlConfig_defineCfgVar(name, defaultValue, level);
        if (status == TLLIB_SUCCESS && rewrite)
            status = tlConfig_rewriteCfgVarFile(cfgFile, name, defaultValue);
    }
    // The default with its macros expanded; when they cannot be expanded the
    // default stays as it is written.
    std::vector<TChar> expanded(static_cast<size_t>(size), 0);
    // Expanded in a separate buffer, because tlConfig_expandN empties its output first and would
    // wipe the plain default already stored in out.
    if (tlConfig_expandN(expanded.data(), defaultValue, size) == TLLIB_SUCCESS)
        copyValue(out, expanded.data(), size);
    // This is the status of defining and rewriting. A failure there is reported although out
    // already holds the default.
    return status;
}

int tlConfig_getExpandedWithDefaultA(char* out, const char* name, const char* defaultValue, const char* cfgFile,
                                     ConfigurationVariableLevel level, bool define, bool rewrite, bool warn, int size)
{
    if (!out || !name || size <= 0)
        return TLLIB_ERROR;
    WString wideName = tlConv_fromNarrow(name);
    WString wideDefault = tlConv_fromNarrow(defaultValue);
    WString wideFile = tlConv_fromNarrow(cfgFile);
    TChar stackBuffer[512];
    // Sizes below 512 use the stack and larger ones are allocated; the pointer comparison at the
    // end of the function tells the two apart when it is time to free.
    TChar* buffer =
        size < 512 ? stackBuffer : static_cast<TChar*>(dlmSystem_mdlMalloc(static_cast<size_t>(size) * sizeof(TChar)));
    if (!buffer)
        return TLLIB_ERROR;
    buffer[0] = 0;
    // Null arguments are passed on as null and not as converted text, since a null default means
    // that there is none and leads to the warning.
    int status =
        tlConfig_getExpandedWithDefault(buffer, wideName.c_str(), defaultValue ? wideDefault.c_str() : nullptr,
                                        cfgFile ? wideFile.c_str() : nullptr, level, define, rewrite, warn, size);
    // The narrow output is written only on success, so it stays untouched when defining fails,
    // although the wide buffer then holds the default.
    if (status == TLLIB_SUCCESS)
        tlConv_toNarrowN(out, static_cast<size_t>(std::max(size, 0)), buffer);
    if (buffer != stackBuffer)
        dlmSystem_mdlFree(buffer);
    return status;
}

// Text without a macro comes back as a copy of itself and is not looked up as a variable name,
// which is the difference from tlConfig_getExpandedCfgVar. Either way the caller frees the result.
TChar* tlConfig_getSafeExpandedCfgVar(const TChar* text)
{
    if (!text)
        return nullptr;
    if (!tlConfig_stringHasMacro(text))
        return dlmSystem_wcsdup(text);
    WString value;
    if (msMacro_expandMacroExpression(value, text, true, false) != SUCCESS)
        return nullptr;
    return dlmSystem_wcsdup(value.c_str());
}

int tlConfig_getSingleExpandedPath(TChar* out, const TChar* path, int size)
{
    if (!out || !path || size <= 0)
        return TLLIB_ERROR;
    // The whole path is expanded before it is cut to the buffer.
    if (!tlConfig_stringHasMacro(path)) {
        // A caller may expand a path in place. The text is then already where it belongs, and no
        // copy onto itself is made.
        if (out != path)
            tlString_copyN(out, path, size - 1);
        return TLLIB_SUCCESS;
    }
    // This expansion falls back to replacing by hand, so a path with an unknown variable keeps
    // that reference instead of failing. The result is a new text, so out and path may be the same
    // buffer here too.
    TChar* expanded = tlConfig_extExpandCfgVarNoFmt(path, true);
    if (!expanded)
        return TLLIB_ERROR;
    tlString_copyN(out, expanded, size - 1);
    tlConfig_free(expanded);
    return TLLIB_SUCCESS;
}

// ---- expanding ------------------------------------------------------------------

int tlConfig_expand(TChar** out, const TChar* text)
{
    if (!out || !text)
        return TLLIB_ERROR;
    WString value;
    // Once the arguments are accepted *out is set in both cases, to null on failure, so a caller
    // never frees a stale pointer.
    int status = msMacro_expandMacroExpression(value, text, true, false);
    *out = status == SUCCESS ? dlmSystem_wcsdup(value.c_str()) : nullptr;
    return status;
}

int tlConfig_expandN(TChar* out, const TChar* text, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    // Emptied before text is read, so each failure from here on leaves an empty string. For the
    // same reason text must not be the same buffer as out: it would be empty when it is expanded.
    out[0] = 0;
    if (!text)
        return TLLIB_ERROR;
    WString value;
    int status = msMacro_expandMacroExpression(value, text, true, false);
    if (status == SUCCESS)
        tlString_copyN(out, value.c_str(), size - 1);
    return status;
}

int tlConfig_expandNA(char* out, const char* text, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    if (!text)
        return TLLIB_ERROR;
    // The wide result is cut to size - 1 characters first, then cut again on conversion if its
    // characters need more bytes than out has.
    std::vector<TChar> wide(static_cast<size_t>(size), 0);
    int status = tlConfig_expandN(wide.data(), tlConv_fromNarrow(text).c_str(), size);
    if (status == SUCCESS)
        tlConv_toNarrowN(out, static_cast<size_t>(std::max(size, 0)), wide.data());
    return status;
}

// Unlike tlConfig_expandN, this leaves the old content of out in place when the expansion fails.
int tlConfig_expandIfMacroN(TChar* out, const TChar* text, int size)
{
    if (!out || !text || size <= 0)
        return TLLIB_ERROR;
    if (!tlConfig_stringHasMacro(text)) {
        tlString_copyN(out, text, size - 1);
        return TLLIB_SUCCESS;
    }
    WString value;
    if (msMacro_expandMacroExpression(value, text, true, false) != SUCCESS)
        return TLLIB_ERROR;
    tlString_copyN(out, value.c_str(), size - 1);
    return TLLIB_SUCCESS;
}

TChar* tlConfig_extExpandCfgVarNoFmt(const TChar* text, bool alsoParentheses)
{
    if (!text)
        return nullptr;
    WString value;
    // The host gets the first try at the whole text. The replacement by hand runs only when it
    // refuses, and works on the original text.
    if (msMacro_expandMacroExpression(value, text, alsoParentheses, false) == SUCCESS)
        return dlmSystem_wcsdup(value.c_str());
    std::u16string work(text);
    // The order matters: the second pass also sees "$(" references that came in with values from
    // the first, but "${" references brought in by the second pass are not searched for again.
    // Each pass counts its own substitutions.
    expandByHand(work, u"${", u'}');
    if (alsoParentheses)
        expandByHand(work, u"$(", u')');
    return dlmSystem_wcsdup(work.c_str());
}

bool tlConfig_stringHasMacro(const TChar* text)
{
    if (!text)
        return false;
    for (const TChar* p = text; *p; ++p) {
        if (*p != u'$')
            continue;
        // p + 2 is used only after a bracket has been seen at p + 1, so the search never starts
        // behind the terminator. "a$(B)" counts as a macro; "$5", "$(B" and "$(B}" do not.
        TChar close = p[1] == u'(' ? u')' : p[1] == u'{' ? u'}' : 0;
        if (close && tlTChar_strchr(p + 2, close))
            return true;
    }
    return false;
}

// ---- defining ------------------------------------------------------------------------

int tlConfig_defineCfgVar(const TChar* name, const TChar* value, ConfigurationVariableLevel level)
{
    if (!name || !value)
        return TLLIB_ERROR;
    return mdlSystem_defineCfgVar(name, value, level);
}

int tlConfig_defineCfgVarW(const WChar* name, const WChar* value, ConfigurationVariableLevel level)
{
    return mdlSystem_defineCfgVar(name, value, level);
}

// The host writes to a local variable, so *level changes only on success. A null level is allowed
// for callers who want the status alone.
int tlConfig_getCfgVarLevel(ConfigurationVariableLevel* level, const TChar* name)
{
    ConfigurationVariableLevel found = 0;
    int status = mdlSystem_getCfgVarLevel(&found, name);
    if (status == SUCCESS && level)
        *level = found;
    return status;
}

const TChar* tlConfig_getConfigLevelName(int level)
{
    // Stays in use for each level outside -2 to 6.
    const TChar* name = u"Unknown";
    switch (level) {
    case -2: name = u"Predefined"; break;
    case -1: name = u"System Environment"; break;
    case 0: name = u"System"; break;
    case 1: name = u"Application"; break;
    case 2: name = u"Organisation"; break;
    case 3: name = u"WorkSpace"; break;
    case 4: name = u"WorkSet"; break;
    case 5: name = u"Role"; break;
    case 6: name = u"User"; break;
    default: break;
    }
    TChar* levelName = state().levelName;
    tlString_copyN(levelName, name, 31);
    return levelName;
}

int tlConfig_rewriteCfgVarFile(const TChar* cfgFile, const TChar* name, const TChar* value)
{
    return mdlSystem_rewriteCfgVarFile(cfgFile, name, value);
}

// Puts the variable into the environment under its own name, as NAME=value. The value comes from
// tlConfig_getString, so it is already expanded, and is limited to 511 characters.
int tlConfig_setEnvDir(const TChar* name)
{
    if (!name || !*name)
        return TLLIB_ERROR;
    TChar value[512];
    if (tlConfig_getString(name, value, 512) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    size_t limit = tlTChar_strlen(name) + 1 + tlTChar_strlen(value);
    std::vector<TChar> assignment(limit + 1, 0);
    tlTChar_snprintf(assignment.data(), limit, u"%s=%s", name, value);
    std::string narrow = tlConv_toNarrow(assignment.data());
    return msCfgVar_putEnv(narrow.c_str()) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// ---- workspace -------------------------------------------------------------------------

int tlConfig_getWorkspaceName(TChar* out, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    WString name = MSWorkSpaceManager::GetManager().GetActiveWorkSpaceName();
    // An empty name from the host is reported as an error; out has been emptied by then, so it
    // holds no old name.
    if (name.empty())
        return TLLIB_ERROR;
    tlString_copyN(out, name.c_str(), size - 1);
    return TLLIB_SUCCESS;
}

int tlConfig_getWorkSetName(TChar* out, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    out[0] = 0;
    WString name = MSWorkSpaceManager::GetManager().GetActiveWorkSetName();
    if (name.empty())
        return TLLIB_ERROR;
    tlString_copyN(out, name.c_str(), size - 1);
    return TLLIB_SUCCESS;
}

namespace {

// One output of tlConfig_getCurrentMSWorkspace; false when its variables are
// missing (the output is then empty).
bool workspacePart(TChar* out, const TChar* folderVariable, const TChar* nameVariable, bool fullPath, int size)
{
    out[0] = 0;
    TChar* name = tlConfig_getExpandedCfgVar(nameVariable);
    // The folder is read only for a full path, so a missing folder variable does not spoil a
    // request for the name alone.
    TChar* folder = fullPath ? tlConfig_getExpandedCfgVar(folderVariable) : nullptr;
    bool ok = name && (!fullPath || folder);
    if (ok) {
        // Folder and name are joined with nothing in between, so the folder variable must end with
        // its separator: "C:\work\" and "abc" give "C:\work\abc".
        std::u16string text = fullPath ? std::u16string(folder) + name : std::u16string(name);
        tlString_copyN(out, text.c_str(), size - 1);
    }
    tlConfig_free(name);
    tlConfig_free(folder);
    return ok;
}

}  // namespace

int tlConfig_getCurrentMSWorkspace(TChar* user, TChar* workset, TChar* userInterface, bool fullPath, int size)
{
    if (size <= 0)
        return TLLIB_ERROR;
    // The outputs are independent: one that fails is left empty and the others are still filled,
    // but a single failure makes the whole status TLLIB_ERROR. Null outputs are skipped.
    bool ok = true;
    if (user && !workspacePart(user, u"_USTN_USER", u"_USTN_USERNAME", fullPath, size))
        ok = false;
    if (workset && !workspacePart(workset, u"_USTN_WORKSETROOT", u"_USTN_WORKSETNAME", fullPath, size))
        ok = false;
    if (userInterface && !workspacePart(userInterface, u"_USTN_USERINT", u"_USTN_USERINTNAME", fullPath, size))
        ok = false;
    return ok ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// For texts made here by dlmSystem_wcsdup. Texts grown by tlStringDynamic_add are released through
// tlStringDynamic_free in this code.
void tlConfig_free(TChar* text) { dlmSystem_mdlFree(text); }

// ---- configuration files, file lists and dumps ---------------------------------------
#include <climits>
#include <cstdlib>
#include <set>

#include "mdlFile.h"
#include "tlFile.h"
#include "tlTextFile.h"

namespace {

// Ends a chain of includes that the identity check cannot recognise, such as files whose identity
// is empty. The first file is read at depth 0, so at most 32 files are open at once.
constexpr int kMaxIncludeDepth = 32;

// Copies at most limit characters of text.
std::u16string cutTo(const std::u16string& text, size_t limit) { return text.substr(0, std::min(text.size(), limit)); }

// Strips spaces and tabs only. Both loops stop where a and b meet, so a text of nothing but blanks
// becomes empty.
std::u16string trimBlanks(const std::u16string& text)
{
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == u' ' || text[a] == u'\t'))
        ++a;
    while (b > a && (text[b - 1] == u' ' || text[b - 1] == u'\t'))
        --b;
    return text.substr(a, b - a);
}

bool hasFileWildcard(const std::u16string& spec) { return spec.find_first_of(u"*?") != std::u16string::npos; }

// The identity of a file for the include-cycle guard: its real system path.
std::string fileIdentity(const std::u16string& path)
{
    std::string system;
    // An empty identity means unknown: the cycle check skips such a file, and only the depth limit
    // holds it back.
    if (mdlFile_resolveSystemPath(system, path.c_str()) != SUCCESS)
        return std::string();
    char resolved[PATH_MAX];
    // Resolving links makes different names of one file compare equal. If that fails, for instance
    // because the file does not exist, the plain system path has to do.
    if (!realpath(system.c_str(), resolved))
        return system;
    return resolved;
}

// The device and directory of a path (with its final separator).
std::u16string folderOf(const std::u16string& path)
{
    WString device, directory, folder;
    mdlFile_parseName(path.c_str(), &device, &directory, nullptr, nullptr);
    mdlFile_buildName(&folder, device.c_str(), directory.c_str(), nullptr, nullptr);
    return folder;
}

// What one search shares across all the files it reads. The pointers lead to the caller's
// variables, which are read as well as written: the value, both levels and the lock flag must be
// set before the search begins.
struct FindVariableState
{
    const TChar* name;
    TChar** value;
    TChar* op;
    TChar* filePath;
    int* currentLevel;
    // The level of the last assignment that counted; assignments from a lower level are ignored.
    int* foundLevel;
    bool* locked;
    bool followIncludes;
    std::set<std::string> reading;  // the files of the current include chain
    int depth = 0;
};

// Applies one assignment to the value gathered so far. With "a" present and "b" new, '=' gives
// "b", '+' and ':' give "a b", '>' gives "a;b" and '<' gives "b;a".
void combineValue(TChar** value, TChar op, const std::u16string& newValue)
{
    // An empty text counts as no value, so the result does not begin or end with a stray
    // separator.
    bool exists = *value && (*value)[0];
    switch (op) {
    case u'=':
        tlStringDynamic_free(value);
        tlStringDynamic_add(value, newValue.c_str());
        break;
    case u'+':
    case u':':
        if (exists) {
            tlStringDynamic_add(value, u" ");
            tlStringDynamic_add(value, newValue.c_str());
        } else {
            tlStringDynamic_free(value);
            tlStringDynamic_add(value, newValue.c_str());
        }
        break;
    case u'>':
        if (exists)
            tlStringDynamic_add(value, u";");
        tlStringDynamic_add(value, newValue.c_str());
        break;
    case u'<': {
        // The joined text is finished before the old value is freed, because it is built from that
        // value.
        std::u16string combined = newValue;
        if (exists)
            combined += u";" + std::u16string(*value);
        tlStringDynamic_free(value);
        tlStringDynamic_add(value, combined.c_str());
        break;
    }
    default:  // a line with the name alone: the value stays
        break;
    }
}

int readConfigurationFile(FindVariableState& state, const TChar* spec, const std::u16string& baseFolder);

// One line of a configuration file; returns 0 when it was a counting
// assignment or an include that found one.
int handleConfigurationLine(FindVariableState& state, std::u16string line, const std::u16string& path)
{
    // Everything from the first '#' is dropped, even when it stands inside a value.
    size_t cut = line.find_first_of(u"#\n");
    if (cut != std::u16string::npos)
        line.erase(cut);
    line = cutTo(trimBlanks(line), 511);
    if (line.empty())
        return TLLIB_ERROR;

    // Directives are handled before the lock is tested, so includes and levels still work after
    // the variable has been locked.
    if (line[0] == u'%') {
        std::u16string directive = trimBlanks(line.substr(1));
        static const char16_t* const prefixes[] = {u"include", u"level", u"lock"};
        for (int k = 0; k < 3; ++k) {
            size_t n = std::char_traits<char16_t>::length(prefixes[k]);
            if (directive.size() < n || tlStringMatch_cmpNoCaseN(directive.c_str(), prefixes[k], n) != 0)
                continue;
            std::u16string argument = trimBlanks(directive.substr(n));
            if (k == 0) {
                // A relative include is resolved against the folder of the file that contains the
                // line, not that of the first file.
                if (state.followIncludes && !argument.empty() &&
                    readConfigurationFile(state, argument.c_str(), folderOf(path)) == TLLIB_SUCCESS)
                    return TLLIB_SUCCESS;
            } else if (k == 1) {
                // The level applies to the lines that follow. It is shared by the whole search, so
                // a level set in an included file still holds after returning to the including
                // one.
                if (!argument.empty())
                    *state.currentLevel = tlTChar_atoi(argument.c_str());
            } else if (argument == state.name) {
                *state.locked = true;
            }
            break;
        }
        // Levels and locks end here as well: success is kept for an assignment that counted.
        return TLLIB_ERROR;
    }

    // After a lock on this variable later assignments are ignored, in this file and in the others
    // still to be read. The value found before the lock stays.
    if (*state.locked)
        return TLLIB_ERROR;
    // The first operator character splits the line: "DIR > x" gives the name "DIR", the operator
    // '>' and the value "x". Without one, the whole line is the name and op is 0.
    size_t at = line.find_first_of(u":+=<>");
    std::u16string name = cutTo(trimBlanks(line.substr(0, at)), 255);
    if (name != state.name)
        return TLLIB_ERROR;
    TChar op = at == std::u16string::npos ? TChar(0) : line[at];
    std::u16string newValue;
    if (op) {
        std::u16string raw = cutTo(trimBlanks(line.substr(at + 1)), 511);
        // With false, the fallback by hand replaces only "${" references and leaves "$("
        // references in the value.
        if (TChar* expanded = tlConfig_extExpandCfgVarNoFmt(raw.c_str(), false)) {
            newValue = expanded;
            tlConfig_free(expanded);
        } else {
            newValue = raw;
        }
    }
    // Equal levels pass, so later lines of the same level can still replace or extend the value.
    // With a found level of 4, a line at level 3 is skipped and one at 4 or 5 counts.
    if (*state.currentLevel < *state.foundLevel)
        return TLLIB_ERROR;
    if (state.op)
        *state.op = op;
    // Up to 511 characters are copied, so the caller's buffer must hold 512. Path and operator
    // describe the last assignment that counted.
    if (state.filePath)
        tlString_copyN(state.filePath, path.c_str(), 511);
    combineValue(state.value, op, newValue);
    *state.foundLevel = *state.currentLevel;
    return TLLIB_SUCCESS;
}

// "%if exists (path)", "%if [!]defined (NAME)" and "%endif": keeps the open
// blocks of one file in `blocks`; true when the line was one of them.
bool handleCondition(std::u16string line, std::vector<bool>& blocks)
{
    size_t cut = line.find_first_of(u"#\n");
    if (cut != std::u16string::npos)
        line.erase(cut);
    line = trimBlanks(line);
    // A stray %endif is accepted without effect, since popping an empty vector is undefined.
    if (line == u"%endif") {
        if (!blocks.empty())
            blocks.pop_back();
        return true;
    }
    // rfind with position 0 tests only the start of the line. The character after "%if" must be a
    // blank, so a longer word such as "%iffy" is not taken for a condition.
    if (line.rfind(u"%if", 0) != 0 || (line.size() > 3 && line[3] != u' ' && line[3] != u'\t'))
        return false;
    std::u16string text = trimBlanks(line.substr(3));
    bool negate = !text.empty() && text[0] == u'!';
    if (negate)
        text = trimBlanks(text.substr(1));
    // The last closing parenthesis is used, so that an argument may contain macros: "exists
    // ($(DIR)a.cfg)" gives "$(DIR)a.cfg".
    size_t open = text.find(u'('), close = text.rfind(u')');
    // Remains false for an unknown word or missing parentheses; a leading '!' then makes the block
    // active.
    bool value = false;
    if (open != std::u16string::npos && close != std::u16string::npos && close > open) {
        std::u16string word = trimBlanks(text.substr(0, open));
        std::u16string argument = trimBlanks(text.substr(open + 1, close - open - 1));
        if (word == u"exists") {
            TChar expanded[512];
            if (tlConfig_expandN(expanded, argument.c_str(), 512) != TLLIB_SUCCESS)
                tlString_copyN(expanded, argument.c_str(), 511);
            value = tlFile_exists(expanded);
        } else if (word == u"defined") {
            // Asks the host for its own variables; assignments this search has met in the files do
            // not count.
            value = tlConfig_getString(argument.c_str(), nullptr, 0) == TLLIB_SUCCESS;
        }
    }
    // A block is recorded even inside an inactive one, so that each %endif closes the %if it
    // belongs to.
    blocks.push_back(negate ? !value : value);
    return true;
}

int readConfigurationFile(FindVariableState& state, const TChar* spec, const std::u16string& baseFolder)
{
    // The file pattern with its macros expanded and "/" made "\".
    TChar expanded[512];
    if (tlConfig_expandN(expanded, spec, 512) != TLLIB_SUCCESS)
        tlString_copyN(expanded, spec, 511);
    std::u16string path = expanded;
    for (TChar& c : path)
        if (c == u'/')
            c = u'\\';
    // The first file and the matches of a wildcard come with an empty base folder and are used as
    // they are.
    if (!baseFolder.empty() && !path.empty() && !mdlFile_isAbsolutePath(path.c_str()))
        path = baseFolder + path;

    // Becomes success as soon as one assignment counts, here or in a nested file. Reading goes on
    // regardless, because later lines can still change the value.
    int result = TLLIB_ERROR;
    if (hasFileWildcard(path)) {
        findfileinfo* records = nullptr;
        int count = 0;
        if (tlFile_findFiles(&records, &count, path.c_str(), 0) == TLLIB_SUCCESS && records && count > 0) {
            std::u16string folder = folderOf(path);
            // The full names are copied out so that the host's records can be freed before the
            // recursive calls.
            std::vector<std::u16string> matches;
            for (int i = 0; i < count; ++i)
                matches.push_back(folder + records[i].name);
            dlmSystem_mdlFree(records);
            // Every match is read, the last first.
            for (int i = count - 1; i >= 1; --i)
                if (readConfigurationFile(state, matches[static_cast<size_t>(i)].c_str(), std::u16string()) ==
                    TLLIB_SUCCESS)
                    result = TLLIB_SUCCESS;
            // The first match is left for the code below, which reads a single file. With three
            // matches the order is therefore 2, 1, 0, and match 0 has the last word.
            path = matches[0];
        } else {
            dlmSystem_mdlFree(records);
        }
    }

    // Taken after the wildcard is resolved, since only a single real file has an identity.
    std::string identity = fileIdentity(path);
    if (state.depth >= kMaxIncludeDepth || (!identity.empty() && state.reading.count(identity)))
        return result;  // an include cycle, or nested too deep
    TLTextFile file;
    if (tlTextFile_open(&file, path.c_str(), TLTEXTFILE_OPEN_READ) != TLLIB_SUCCESS)
        return result;
    // The file is listed only while it is being read. It may be included again later, but not from
    // within itself.
    state.reading.insert(identity);
    ++state.depth;
    TChar line[512];
    // Belongs to this one file: a block left open ends with the file and does not reach into the
    // including one.
    std::vector<bool> blocks;
    while (tlTextFile_getTString(line, 512, &file, 0) == TLLIB_SUCCESS) {
        // Conditions are followed in inactive blocks too; otherwise a nested %endif would close
        // the wrong block.
        if (handleCondition(line, blocks))
            continue;
        bool active = true;
        // A line counts only if each enclosing block is true: an inner true inside an outer false
        // stays inactive.
        for (bool on : blocks)
            active = active && on;
        if (active && handleConfigurationLine(state, line, path) == TLLIB_SUCCESS)
            result = TLLIB_SUCCESS;
    }
    --state.depth;
    state.reading.erase(identity);
    tlTextFile_close(&file);
    return result;
}

}  // namespace

tlConfig_iterateClass::tlConfig_iterateClass(FILE* file, const TChar* nameFilter, const TChar* exclusionFilter,
                                             TLSTRING_WILDCARD_Level level, bool number, bool showLevel,
                                             bool showLocked, bool showValue)
    : m_nameFilter(nameFilter), m_exclusionFilter(exclusionFilter), m_level(level), m_number(number),
      m_showLevel(showLevel), m_showLocked(showLocked), m_showValue(showValue), m_file(file), m_count(0)
{}

// Null keeps the present setting. The flags come as pointers so that false can be told from not
// given. m_count is not reset, so numbering continues over a change of options.
void tlConfig_iterateClass::SetOptions(FILE* file, const TChar* nameFilter, const TChar* exclusionFilter,
                                       const TLSTRING_WILDCARD_Level* level, const bool* number, const bool* showLevel,
                                       const bool* showLocked, const bool* showValue)
{
    if (file)
        m_file = file;
    if (nameFilter)
        m_nameFilter = nameFilter;
    if (exclusionFilter)
        m_exclusionFilter = exclusionFilter;
    if (level)
        m_level = *level;
    if (number)
        m_number = *number;
    if (showLevel)
        m_showLevel = *showLevel;
    if (showLocked)
        m_showLocked = *showLocked;
    if (showValue)
        m_showValue = *showValue;
}

void tlConfig_iterateClass::OnVariable(const WChar* name, const WChar* value, ConfigurationVariableLevel level,
                                       bool locked)
{
    if (!name || !m_file)
        return;
    bool matched = false;
    // A filter that cannot be evaluated is treated like one that does not match, and the variable
    // is left out.
    if (tlStringMatch_withWildcards(&matched, m_nameFilter, name, m_level, false) != TLLIB_SUCCESS || !matched)
        return;
    if (m_exclusionFilter && m_exclusionFilter[0]) {
        bool excluded = false;
        // An exclusion that cannot be evaluated excludes nothing.
        if (tlStringMatch_withWildcards(&excluded, m_exclusionFilter, name, m_level, false) == TLLIB_SUCCESS &&
            excluded)
            return;
    }
    // Counted only after both filters, so the printed numbers start at 0 and have no gaps.
    if (m_number)
        tlFile_fprintf(m_file, u"%5d)  ", m_count++);
    tlFile_fprintf(m_file, u"%-50s ", name);
    if (m_showLevel)
        tlFile_fprintf(m_file, u": %-19s", tlConfig_getConfigLevelName(level));
    if (m_showLocked)
        tlFile_fprintf(m_file, u"%-10s", locked ? u"<Locked>" : u"");
    // Without a value the line is still ended, so the next variable starts on its own line.
    if (m_showValue && value)
        tlFile_fprintf(m_file, u"= %s\n", value);
    else
        tlFile_fprintf(m_file, u"= \n");
}

int tlConfig_getExpandedWithDefaultExt(TChar* out, const TChar* name, const TChar* defaultValue, const TChar* cfgFile,
                                       ConfigurationVariableLevel level, bool define, bool rewrite, bool warn, int size,
                                       bool isFilePath, bool create)
{
    int status = tlConfig_getExpandedWithDefault(out, name, defaultValue, cfgFile, level, define, rewrite, warn, size);
    if (status != TLLIB_SUCCESS)
        return status;
    // For a file path the folder containing it is checked; the file itself need not exist.
    std::u16string folder = isFilePath ? folderOf(out) : std::u16string(out);
    // A folder is looked for by its name: without a final separator.
    while (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/'))
        folder.pop_back();
    int count = 0;
    // Only the status is used to decide whether the folder is there; the count is ignored.
    status = folder.empty() ? TLLIB_ERROR : tlFile_findFiles(nullptr, &count, folder.c_str(), 2);
    // Without create the failed search is the result, although out already holds the value.
    if (status != TLLIB_SUCCESS && create) {
        TChar target[1024];
        if (isFilePath) {
            if (tlFile_getParentDir(target, out, false) != TLLIB_SUCCESS)
                return TLLIB_ERROR;
        } else {
            tlString_copyN(target, out, 1023);
        }
        status = tlFile_mkdir(target);
    }
    return status;
}

TChar* tlConfig_getExpandedCfgVarFileList(const TChar* nameOrMacro, bool expandFiles)
{
    if (!nameOrMacro)
        return nullptr;
    std::u16string value;
    // Only a macro expression is expanded. The value of a bare name is taken as the host returns
    // it.
    if (tlConfig_stringHasMacro(nameOrMacro)) {
        TChar* expanded = nullptr;
        if (tlConfig_expand(&expanded, nameOrMacro) != TLLIB_SUCCESS || !expanded) {
            tlConfig_free(expanded);
            return nullptr;
        }
        value = expanded;
        tlConfig_free(expanded);
    } else {
        WString raw;
        if (mdlSystem_getCfgVar(&raw, nameOrMacro) != SUCCESS)
            return nullptr;
        value = raw;
    }

    TChar* list = nullptr;
    if (!expandFiles) {
        tlStringDynamic_add(&list, value.c_str());
        return list;
    }
    // No member is longer than the whole value, so this holds the longest one and its terminator.
    std::u16string member(value.size() + 1, u'\0');
    const TChar* rest = value.c_str();
    int consumed;
    // The return value moves rest past the member just read; zero or less ends the list.
    while ((consumed = tlStringToken_getTTokenExtN(member.data(), rest, u" \t", u" \t", nullptr, u";", nullptr, u"\"",
                                                   0)) > 0) {
        rest += consumed;
        const TChar* spec = member.c_str();
        if (!spec[0])
            continue;
        findfileinfo* records = nullptr;
        int count = 0;
        if (tlFile_findFiles(&records, &count, spec, 0) != TLLIB_SUCCESS || !records || count <= 0) {
            // A member for which no file is found stays in the list as it is written, so the
            // caller still sees it.
            tlStringDynamic_listAppendExt(&list, u";", nullptr, false, spec);
        } else {
            TChar device[256], directory[256];
            tlFile_parseName(spec, device, directory, nullptr, nullptr);
            for (int i = 0; i < count; ++i) {
                TChar full[1024];
                // The search records give only names, so device and directory are taken from the
                // member that was searched for.
                tlFile_buildName(full, device, directory, records[i].name, nullptr);
                findfileinfo info;
                tlStringDynamic_listAppendExt(&list, u";", nullptr, false, tlFile_getInfo(full, &info) ? full : spec);
            }
        }
        dlmSystem_mdlFree(records);
    }
    // A value without members gives an empty text, which keeps it apart from the null of a
    // variable that could not be read.
    if (!list)
        tlStringDynamic_add(&list, u"");
    return list;
}

int tlConfig_findVariable(const TChar* name, TChar** value, TChar* op, TChar* filePath, int* currentLevel,
                          int* foundLevel, bool* locked, bool followIncludes, const TChar* fileSpec)
{
    // op and filePath may be null; the search then leaves them out.
    if (!name || !value || !currentLevel || !foundLevel || !locked)
        return TLLIB_ERROR;
    FindVariableState state{name, value, op, filePath, currentLevel, foundLevel, locked, followIncludes, {}, 0};
    // The default path contains a macro, which is expanded when the file is opened.
    return readConfigurationFile(state, fileSpec ? fileSpec : u"$(MSDIR)config\\mslocal.cfg", std::u16string());
}

int tlConfig_outputSubset(const TChar* outputPath, const TChar* nameFilter, const TChar* exclusionFilter,
                          TLSTRING_WILDCARD_Level level, bool number, bool showLevel, bool showLocked)
{
    if (!outputPath)
        return TLLIB_ERROR;
    FILE* file = tlFile_fopen(outputPath, u"w");
    if (!file)
        return TLLIB_ERROR;
    tlConfig_iterateClass dump(file, nameFilter, exclusionFilter, level, number, showLevel, showLocked, true);
    // The host reports the variables to OnVariable during this call, so the file is closed only
    // afterwards. Success means that the file could be opened, even if no variable passed the
    // filters.
    ConfigurationManager::IterateThroughVariables(&dump);
    tlFile_fclose(file);
    return TLLIB_SUCCESS;
}
