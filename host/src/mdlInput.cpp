#include "mdlInput.h"
#include "mdlInputDriver.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "InputCallback.h"
#include "InputCallbackDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlFile.h"
#include "mdlLevelCache.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemDgnFile.h"
#include "mdlVBA.h"
#include "mdlVBADriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msProcess.h"
#include "SystemCallback.h"

namespace {

// Every key-in and resume request sent, the queue of those waiting, and the
// plug-in's handler.
struct InputState
{
    std::vector<InputQueueRecord> record;
    std::deque<size_t> queue;  // indices into record
    DgnhostKeyinHandler handler = nullptr;
    void* handlerData = nullptr;
};

InputState& state()
{
    static InputState s;
    return s;
}

void carryOut(size_t index);

StatusInt queueKeyin(const WChar* keyin, int literal, int position, const WChar* taskId, int source, bool synchronized)
{
    if (!keyin || !keyin[0])
        return ERROR;
    InputQueueRecord entry{};
    entry.kind = INPUTENTRY_Keyin;
    entry.keyin = keyin;
    entry.synchronized = synchronized;
    entry.literal = literal;
    entry.position = position;
    entry.taskId = taskId ? WString(taskId) : WString();
    entry.source = source;
    entry.exitCode = -1;
    InputState& s = state();
    s.record.push_back(entry);
    // A synchronised key-in is carried out before the call returns, so that
    // its caller can read what the command did; key-ins queued before it stay
    // queued, the record keeps the order of sending.
    if (synchronized) {
        carryOut(s.record.size() - 1);
        return SUCCESS;
    }
    if (position == INPUTQ_HEAD)
        s.queue.push_front(s.record.size() - 1);
    else
        s.queue.push_back(s.record.size() - 1);
    return SUCCESS;
}

bool isBlank(WChar c) { return c == u' ' || c == u'\t'; }

// The command line of a "DOS" key-in (any case; the word alone or followed
// by blanks); false for any other key-in.
bool dosCommandLine(const WString& keyin, WString& commandLine)
{
    size_t i = 0;
    while (i < keyin.size() && isBlank(keyin[i]))
        ++i;
    if (keyin.size() - i < 3)
        return false;
    const char16_t word[] = u"dos";
    for (int k = 0; k < 3; ++k) {
        WChar c = keyin[i + k];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
        if (c != word[k])
            return false;
    }
    i += 3;
    if (i < keyin.size() && !isBlank(keyin[i]))
        return false;
    commandLine = keyin.substr(i);
    return true;
}

// The path of a "design open PATH" key-in (the words in any case, the path
// the rest, blanks around it and enclosing double quotes removed); false for
// any other key-in.
bool designOpenPath(const WString& keyin, WString& path)
{
    const WString lead = u"design open ";
    size_t i = 0;
    while (i < keyin.size() && isBlank(keyin[i]))
        ++i;
    if (keyin.size() - i < lead.size())
        return false;
    for (size_t k = 0; k < lead.size(); ++k) {
        WChar c = keyin[i + k];
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
        if (c != lead[k])
            return false;
    }
    path = keyin.substr(i + lead.size());
    while (!path.empty() && isBlank(path.back()))
        path.pop_back();
    while (!path.empty() && isBlank(path.front()))
        path.erase(0, 1);
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"')
        path = path.substr(1, path.size() - 2);
    return true;
}

void runDos(InputQueueRecord& entry, const WString& commandLine)
{
    std::vector<WString> args;
    std::vector<bool> quoted;
    msProcess_splitCommandLine(args, commandLine.c_str(), &quoted);
    bool wait = msProcess_dropStartPrefix(args, quoted) || entry.synchronized;
    entry.actedOn = true;
    if (args.empty()) {
        entry.result = EINVAL;  // nothing to start
        return;
    }
    int exitCode = -1;
    UInt32 attributes = 0;
    if (!msProcess_isProgram(args[0].c_str()) && mdlFile_getAttributes(&attributes, args[0].c_str()) == SUCCESS)
        entry.result = msProcess_openDocument(args[0].c_str(), wait, &exitCode);  // a document or folder
    else
        entry.result = msProcess_start(args, wait, &exitCode);
    entry.exitCode = wait && entry.result == 0 ? exitCode : -1;
}

std::map<std::string, WString>& settings()
{
    static std::map<std::string, WString> values;
    return values;
}

WString trimmed(const WString& s)
{
    size_t a = 0, b = s.size();
    while (a < b && isBlank(s[a]))
        ++a;
    while (b > a && isBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The rest of the key-in after a prefix (compared without regard to case),
// trimmed; false when the key-in does not begin with it.
bool afterPrefix(const WString& keyin, const char* prefix, WString& rest)
{
    size_t n = std::char_traits<char>::length(prefix);
    const std::u16string wanted(prefix, prefix + n);
    if (keyin.size() < n || !hostStrings_equalAsciiNoCase(std::u16string_view(keyin).substr(0, n), wanted))
        return false;
    // A word prefix ends with a blank, or the key-in ends there.
    if (prefix[n - 1] != '=' && keyin.size() > n && !isBlank(keyin[n]))
        return false;
    rest = trimmed(keyin.substr(n));
    if (rest.size() >= 2 && rest.front() == u'"' && rest.back() == u'"')
        rest = rest.substr(1, rest.size() - 2);
    return true;
}

struct SettingWord
{
    const char* prefix;
    const char* name;
    const char* also;  // a second setting the value goes to, or null
};

const SettingWord SETTING_WORDS[] = {
    {"lv=", "level", nullptr},
    {"active level", "level", nullptr},
    {"co=", "color", nullptr},
    {"active color", "color", nullptr},
    {"wt=", "weight", nullptr},
    {"active weight", "weight", nullptr},
    {"lc=", "style", nullptr},
    {"active style", "style", nullptr},
    {"ft=", "font", nullptr},
    {"active font", "font", nullptr},
    {"active textstyle", "textstyle", nullptr},
    {"textstyleset italics", "italics", nullptr},
    {"active angle", "angle", nullptr},
    {"aa=", "angle", nullptr},
    {"active scale", "scale", nullptr},
    {"as=", "scale", nullptr},
};

// The settings that make up the active symbology.
bool isSymbologySetting(const std::string& name)
{
    return name == "level" || name == "color" || name == "weight" || name == "style";
}

// The text size key-ins set the active double parameters (in UORs of the
// active model) from a value in master units.
struct TextSizeWord
{
    const char* prefix;
    int param;
    int also;  // a second parameter the value goes to, or -1
};

const TextSizeWord TEXT_SIZE_WORDS[] = {
    {"tx=", ACTIVEPARAM_TEXTHEIGHT, ACTIVEPARAM_TEXTWIDTH}, {"th=", ACTIVEPARAM_TEXTHEIGHT, -1},
    {"active txheight", ACTIVEPARAM_TEXTHEIGHT, -1},        {"tw=", ACTIVEPARAM_TEXTWIDTH, -1},
    {"active txwidth", ACTIVEPARAM_TEXTWIDTH, -1},
};

// What an accepted setting key-in changes: a kept setting, or a parameter.
struct SettingChange
{
    std::string name;  // empty for a parameter
    WString value;
    int param = -1;
    double uors = 0.0;
};

// A positive number written in ASCII ("2.5", "1e3"), all of the text.
bool readPositiveNumber(const WString& text, double* value)
{
    std::string ascii;
    for (WChar c : text) {
        if (c > 0x7F)
            return false;
        ascii.push_back(static_cast<char>(c));
    }
    const char* end = ascii.data() + ascii.size();
    auto parsed = std::from_chars(ascii.data(), end, *value);
    return parsed.ec == std::errc() && parsed.ptr == end && *value > 0.0 && std::isfinite(*value);
}

// A level code of the active model given as its digits.
bool isLevelCode(const WString& value)
{
    if (value.empty() || value.size() > 9)
        return false;
    LevelCode code = 0;
    for (WChar c : value) {
        if (c < u'0' || c > u'9')
            return false;
        code = code * 10 + static_cast<LevelCode>(c - u'0');
    }
    return mdlLevelCache_findByCode(nullptr, nullptr, mdlModelRef_getActive(), code, 0) == SUCCESS;
}

// Reads a text size key-in: true when the key-in is one (*result: 0 taken,
// ERROR refused: no value, not a positive number, no active model units).
bool readTextSize(const WString& text, std::vector<SettingChange>& changes, int* result)
{
    for (const TextSizeWord& word : TEXT_SIZE_WORDS) {
        WString value;
        if (!afterPrefix(text, word.prefix, value))
            continue;
        *result = ERROR;
        double masterUnits = 0.0;
        double uorPerMaster = mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
        if (!readPositiveNumber(value, &masterUnits) || !(uorPerMaster > 0.0))
            return true;
        for (int param : {word.param, word.also})
            if (param >= 0)
                changes.push_back({std::string(), WString(), param, masterUnits * uorPerMaster});
        *result = SUCCESS;
        return true;
    }
    return false;
}

// Reads an active-setting key-in: true when the key-in is one (*result: 0
// taken, its changes added; ERROR refused, nothing added).
bool readSetting(const WString& keyin, std::vector<SettingChange>& changes, int* result)
{
    WString text = trimmed(keyin);
    if (readTextSize(text, changes, result))
        return true;
    for (const SettingWord& word : SETTING_WORDS) {
        WString value;
        if (!afterPrefix(text, word.prefix, value))
            continue;
        *result = ERROR;
        if (value.empty())
            return true;
        std::string name = word.name;
        if (name == "italics") {
            if (hostStrings_equalAsciiNoCase(value, u"on"))
                value = u"on";
            else if (hostStrings_equalAsciiNoCase(value, u"off"))
                value = u"off";
            else
                return true;
        }
        if (name == "level" && !hostStrings_equalAsciiNoCase(value, u"default") &&
            mdlLevelCache_findByName(nullptr, nullptr, mdlModelRef_getActive(), value.c_str(),
                                     LEVELCACHE_SEARCH_Libraries) != SUCCESS &&
            !isLevelCode(value))
            return true;
        changes.push_back({name, value});
        if (word.also)
            changes.push_back({word.also, value});
        *result = SUCCESS;
        return true;
    }
    return false;
}

// A key-in line may hold several key-ins separated by ";" (line breaks are
// ignored): the host acts on the line when every piece is a setting.
bool actOnSettings(const WString& line, int* result)
{
    std::vector<WString> pieces;
    WString piece;
    for (WChar c : line) {
        if (c == u';') {
            pieces.push_back(piece);
            piece.clear();
        } else if (c != u'\n' && c != u'\r') {
            piece.push_back(c);
        }
    }
    pieces.push_back(piece);
    std::vector<WString> used;
    for (const WString& p : pieces)
        if (!trimmed(p).empty())
            used.push_back(p);
    if (used.empty())
        return false;
    // Only settings: read every piece first, so that nothing is set for a
    // mixed line; the pieces refused set nothing.
    std::vector<SettingChange> changes;
    *result = SUCCESS;
    for (const WString& p : used) {
        int one = 0;
        if (!readSetting(p, changes, &one))
            return false;
        if (one != SUCCESS)
            *result = one;
    }
    bool symbologyChanged = false;
    for (const SettingChange& change : changes) {
        if (change.param >= 0) {
            ActiveParams::SetValue(change.uors, change.param);
            continue;
        }
        auto before = settings().find(change.name);
        symbologyChanged = symbologyChanged || (isSymbologySetting(change.name) &&
                                                (before == settings().end() || before->second != change.value));
        settings()[change.name] = change.value;
    }
    // The active symbology changed: once for the whole line.
    if (symbologyChanged)
        SystemCallback::NotifySymbologyChanged();
    return true;
}

// Acts on one recorded key-in: DOS, a design-file key-in, the active
// settings, else the driver's handler.
// A data point or reset of the queue (XY=..., RESET): the input monitor sees
// it as such, the pre-process-key-in function does not (InputCallback.h).
bool isPointOrReset(const WString& keyin)
{
    size_t i = 0;
    while (i < keyin.size() && isBlank(keyin[i]))
        ++i;
    WString word;
    for (; i < keyin.size() && word.size() < 5; ++i)
        word.push_back(keyin[i] >= u'a' && keyin[i] <= u'z' ? WChar(keyin[i] - u'a' + u'A') : keyin[i]);
    if (word.compare(0, 3, u"XY=") == 0)
        return true;
    if (word != u"RESET")
        return false;
    while (i < keyin.size() && isBlank(keyin[i]))
        ++i;
    return i == keyin.size();
}

void carryOut(size_t index)
{
    InputState& s = state();
    // Copy the text: a handler may send further key-ins (and so move the record).
    WString keyin = s.record[index].keyin;
    WString commandLine;
    int settingResult = 0;
    const bool typed = s.record[index].source == INPUTMSG_KEYSTROKE_Source;
    if (typed && !isPointOrReset(keyin) && dgnhost_preprocessKeyin(keyin.c_str()) != 0) {
        // The application's pre-process function took the key-in.
        s.record[index].actedOn = false;
    } else if (dosCommandLine(keyin, commandLine)) {
        runDos(s.record[index], commandLine);
    } else if (WString designPath; designOpenPath(keyin, designPath)) {
        // Opened as the File menu opens it: the new-design-file hooks run.
        s.record[index].result = designPath.empty() ? ERROR : mdlSystem_newDesignFile(designPath.c_str());
        s.record[index].actedOn = s.record[index].result == SUCCESS;
        s.record[index].refused = !s.record[index].actedOn;
    } else if (dgnhost_designKeyin(keyin.c_str()) == 0) {
        s.record[index].result = 0;
        s.record[index].actedOn = true;
    } else if (int macroResult = 0; dgnhost_vbaKeyin(keyin.c_str(), &macroResult)) {
        s.record[index].result = macroResult;
        s.record[index].actedOn = macroResult == SUCCESS;
    } else if (actOnSettings(keyin, &settingResult) && (settingResult == SUCCESS || !s.handler)) {
        s.record[index].result = settingResult;
        s.record[index].actedOn = settingResult == SUCCESS;
    } else if (StatusInt stateResult = 0; dgnhost_stateKeyin(keyin.c_str(), &stateResult) == 0) {
        s.record[index].result = stateResult;
        s.record[index].actedOn = stateResult == SUCCESS;
    } else if (s.handler) {
        int result = s.handler(keyin.c_str(), s.handlerData);
        s.record[index].result = result;
        s.record[index].actedOn = result == 0;
        s.record[index].unknown = result != 0 && dgnhost_findKeyinCommand(keyin.c_str(), nullptr) == 0;
    } else {
        s.record[index].unknown = true;
    }
    s.record[index].processed = true;
}

}  // namespace

StatusInt mdlInput_sendKeyin(const WChar* keyin, int literal, int position, const WChar* taskId)
{
    return queueKeyin(keyin, literal, position, taskId, 0, false);
}

StatusInt mdlInput_sendSynchronizedKeyin(const WChar* keyin, int literal, int position, const WChar* taskId)
{
    return queueKeyin(keyin, literal, position, taskId, 0, true);
}

StatusInt mdlInput_sendKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId, int source)
{
    return queueKeyin(keyin, literal, position, taskId, source, false);
}

StatusInt mdlInput_sendSynchronizedKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId,
                                             int source)
{
    return queueKeyin(keyin, literal, position, taskId, source, true);
}

StatusInt mdlInput_sendMessage(const void* message, int position)
{
    if (!message)
        return ERROR;
    InputQueueRecord entry{};
    entry.kind = INPUTENTRY_Message;
    entry.position = position;
    entry.exitCode = -1;
    const byte* bytes = static_cast<const byte*>(message);
    entry.message.assign(bytes, bytes + INPUTQ_MESSAGE_SIZE);
    InputState& s = state();
    s.record.push_back(std::move(entry));
    if (position == INPUTQ_HEAD)
        s.queue.push_front(s.record.size() - 1);
    else
        s.queue.push_back(s.record.size() - 1);
    return SUCCESS;
}

StatusInt mdlInput_sendResume(int queue)
{
    InputQueueRecord entry{};
    entry.kind = INPUTENTRY_Resume;
    entry.position = queue;
    entry.processed = true;
    entry.actedOn = true;
    entry.exitCode = -1;
    state().record.push_back(entry);
    return SUCCESS;
}

void dgnhost_setKeyinHandler(DgnhostKeyinHandler handler, void* userData)
{
    InputState& s = state();
    s.handler = handler;
    s.handlerData = userData;
}

int dgnhost_processInputQueue()
{
    InputState& s = state();
    int processed = 0;
    while (!s.queue.empty()) {
        size_t index = s.queue.front();
        s.queue.pop_front();
        if (s.record[index].kind == INPUTENTRY_Message) {
            s.record[index].processed = true;  // recorded; the headless host acts on none
            ++processed;
            continue;
        }
        carryOut(index);
        ++processed;
    }
    return processed;
}

int dgnhost_processInputQueueFrom(int firstRecord)
{
    InputState& s = state();
    int processed = 0;
    for (;;) {
        auto it = std::find_if(s.queue.begin(), s.queue.end(),
                               [firstRecord](size_t index) { return index >= size_t(std::max(0, firstRecord)); });
        if (it == s.queue.end())
            return processed;
        size_t index = *it;
        s.queue.erase(it);
        if (s.record[index].kind == INPUTENTRY_Message)
            s.record[index].processed = true;
        else
            carryOut(index);
        ++processed;
    }
}

int dgnhost_pendingKeyins() { return static_cast<int>(state().queue.size()); }

int dgnhost_inputRecordCount() { return static_cast<int>(state().record.size()); }

const InputQueueRecord* dgnhost_getInputRecord(int index)
{
    std::vector<InputQueueRecord>& record = state().record;
    if (record.empty())
        return nullptr;
    if (index == -1)
        return &record.back();
    if (index < 0 || static_cast<size_t>(index) >= record.size())
        return nullptr;
    return &record[static_cast<size_t>(index)];
}

void dgnhost_clearInput()
{
    InputState& s = state();
    s.queue.clear();
    s.record.clear();
}

bool dgnhost_getActiveSetting(const char* name, WString* value)
{
    if (!name)
        return false;
    auto it = settings().find(name);
    if (it == settings().end())
        return false;
    if (value)
        *value = it->second;
    return true;
}

void dgnhost_resetActiveSettings() { settings().clear(); }
