/*
 * Keeps configuration variables in one process-wide map, each with its raw text, the level that
 * set it and a lock. The environment loader and the file loader both store through
 * msCfgVar_define, so the name rules and locks hold for both. Values stay largely unexpanded:
 * listing and the workspace getters expand them on demand through msMacro, which reads them back
 * with msCfgVar_getRaw. msCfgVar_initialize runs the environment first and the file second, so
 * that file lines can refer to environment values and replace them. The getEnv and putEnv pair
 * works on the process environment itself and leaves the map alone.
 */
#include "msCfgVar.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <map>
#include <string>

#include "msMacro.h"

extern char** environ;

namespace {

struct Variable
{
    WString value;
    ConfigurationVariableLevel level;
    bool locked;
};

// A function-local static is built on first use, so code running during static initialisation can
// already define variables.
std::map<std::u16string, Variable>& store()
{
    static std::map<std::u16string, Variable> s;
    return s;
}

// Relies on the numeric order of the enum, with Predefined lowest and User highest.
bool isValidLevel(ConfigurationVariableLevel level) { return level >= CFGLEVEL_Predefined && level <= CFGLEVEL_User; }

std::string trimmed(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return std::string();
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

const WChar* msCfgVar_levelName(ConfigurationVariableLevel level)
{
    switch (level) {
    case CFGLEVEL_Predefined: return u"Predefined";
    case CFGLEVEL_SysEnv: return u"System Environment";
    case CFGLEVEL_System: return u"System";
    case CFGLEVEL_Application: return u"Application";
    case CFGLEVEL_Organization: return u"Organisation";
    case CFGLEVEL_WorkSpace: return u"WorkSpace";
    case CFGLEVEL_WorkSet: return u"WorkSet";
    case CFGLEVEL_Role: return u"Role";
    case CFGLEVEL_User: return u"User";
    default: return u"Unknown";
    }
}

// The refused characters are those with a meaning elsewhere: '=' splits a file line, '#' starts a
// comment, '$' and the brackets form references, and blanks are trimmed away.
bool msCfgVar_isValidName(const WChar* name)
{
    if (!name || !*name)
        return false;
    for (const WChar* p = name; *p; ++p)
        switch (*p) {
        case u' ':
        case u'\t':
        case u'\r':
        case u'\n':
        case u'$':
        case u'(':
        case u')':
        case u'{':
        case u'}':
        case u'=':
        case u'#': return false;
        default: break;
        }
    return true;
}

// Each output is optional and is left untouched when the variable is not defined.
StatusInt msCfgVar_getRaw(const WChar* name, WString* value, ConfigurationVariableLevel* level, bool* locked)
{
    if (!name)
        return ERROR;
    auto it = store().find(name);
    if (it == store().end())
        return ERROR;
    if (value)
        *value = it->second.value;
    if (level)
        *level = it->second.level;
    if (locked)
        *locked = it->second.locked;
    return SUCCESS;
}

// A redefinition replaces value and level whatever the old level was; a caller that wants
// precedence must compare levels first, as msCfgVar_loadEnvironment does.
StatusInt msCfgVar_define(const WChar* name, const WChar* value, ConfigurationVariableLevel level)
{
    if (!msCfgVar_isValidName(name) || !value || !isValidLevel(level))
        return ERROR;
    auto it = store().find(name);
    if (it != store().end()) {
        if (it->second.locked)
            return ERROR;
        it->second.value = value;
        it->second.level = level;
        return SUCCESS;
    }
    store().emplace(std::u16string(name), Variable{WString(value), level, false});
    return SUCCESS;
}

StatusInt msCfgVar_undefine(const WChar* name)
{
    if (!name)
        return ERROR;
    auto it = store().find(name);
    if (it == store().end() || it->second.locked)
        return ERROR;
    store().erase(it);
    return SUCCESS;
}

StatusInt msCfgVar_lock(const WChar* name)
{
    if (!name)
        return ERROR;
    auto it = store().find(name);
    if (it == store().end())
        return ERROR;
    it->second.locked = true;
    return SUCCESS;
}

bool msCfgVar_isLocked(const WChar* name)
{
    if (!name)
        return false;
    auto it = store().find(name);
    return it != store().end() && it->second.locked;
}

// Drops locked variables too, and is the one way here to lift a lock.
void msCfgVar_reset() { store().clear(); }

// ---- initial variables -------------------------------------------------------------

int msCfgVar_loadEnvironment()
{
    int count = 0;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq || eq == *e)
            continue;
        WString name(std::string(*e, static_cast<size_t>(eq - *e)).c_str());
        WString value(eq + 1);
        ConfigurationVariableLevel level;
        // A value set above the environment level is kept. level is read after a successful
        // lookup, which is what fills it.
        if (msCfgVar_getRaw(name.c_str(), nullptr, &level, nullptr) == SUCCESS && level > CFGLEVEL_SysEnv)
            continue;
        if (msCfgVar_define(name.c_str(), value.c_str(), CFGLEVEL_SysEnv) == SUCCESS)
            ++count;
    }
    return count;
}

// A bad line does not stop the loading: later lines are still defined, and badLine receives the
// first bad line, counted from 1. It stays 0 when the file cannot be opened.
StatusInt msCfgVar_loadFile(const char* path, ConfigurationVariableLevel level, int* badLine)
{
    if (badLine)
        *badLine = 0;
    if (!path)
        return ERROR;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ERROR;
    StatusInt status = SUCCESS;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        // The first '=' splits the line, so "A = x=y" gives A the value "x=y".
        size_t eq = text.find('=');
        bool ok = eq != std::string::npos;
        if (ok) {
            WString name(trimmed(text.substr(0, eq)).c_str());
            WString raw(trimmed(text.substr(eq + 1)).c_str());
            WString value;
            // Expands ${...} now and leaves $(...) for later. With A defined as 1, "B = ${A}2"
            // stores "12", while "B = $(A)2" stores the text and follows later changes of A. An
            // expression that fails, such as an unclosed "${", is stored as written.
            if (msMacro_expandMacroExpression(value, raw.c_str(), false, true) != SUCCESS)
                value = raw;
            ok = msCfgVar_define(name.c_str(), value.c_str(), level) == SUCCESS;
        }
        if (!ok && status == SUCCESS) {
            status = ERROR;
            if (badLine)
                *badLine = number;
        }
    }
    return status;
}

// A null or empty cfgFile falls back to DGNHOST_CFGFILE; naming no file at all is a success.
StatusInt msCfgVar_initialize(const char* cfgFile)
{
    msCfgVar_loadEnvironment();
    const char* file = cfgFile && *cfgFile ? cfgFile : std::getenv("DGNHOST_CFGFILE");
    if (!file || !*file)
        return SUCCESS;
    return msCfgVar_loadFile(file, CFGLEVEL_System, nullptr);
}

// ---- the process environment -----------------------------------------------------------

const WChar* msCfgVar_getEnv(const WChar* name)
{
    if (!name || !*name)
        return nullptr;
    const char* narrow = std::getenv(AString(name).c_str());
    if (!narrow)
        return nullptr;
    // Every distinct value handed out stays alive, so earlier pointers stay
    // valid when the variable changes.
    static std::map<std::u16string, std::list<std::u16string>> cache;
    std::u16string value = WString(narrow);
    auto& values = cache[name];
    for (const auto& v : values)
        if (v == value)
            return v.c_str();
    // A list does not move its elements when it grows, so the pointers returned earlier survive
    // this; a vector would break them.
    values.push_back(value);
    return values.back().c_str();
}

StatusInt msCfgVar_putEnv(const char* assignment)
{
    if (!assignment)
        return ERROR;
    const char* eq = std::strchr(assignment, '=');
    if (!eq || eq == assignment)
        return ERROR;
    std::string name(assignment, static_cast<size_t>(eq - assignment));
    // "X=" removes X from the environment, "X=1" sets or overwrites it.
    int rc = eq[1] ? setenv(name.c_str(), eq + 1, 1) : unsetenv(name.c_str());
    return rc == 0 ? SUCCESS : ERROR;
}

// ---- iteration, listing ------------------------------------------------------------------

StatusInt ConfigurationManager::IterateThroughVariables(IConfigVariableIteratorDelegate* delegate)
{
    if (!delegate)
        return ERROR;
    // A copy, so that the delegate may define or remove variables.
    auto snapshot = store();
    for (const auto& [name, v] : snapshot)
        delegate->OnVariable(name.c_str(), v.value.c_str(), v.level, v.locked);
    return SUCCESS;
}

void msCfgVar_dump(FILE* file)
{
    if (!file)
        return;
    auto snapshot = store();
    for (const auto& [name, v] : snapshot) {
        WString expanded;
        // A variable whose expansion fails, for example by growing too long, is listed with its
        // raw value.
        if (msMacro_expandVariable(expanded, name.c_str()) != SUCCESS)
            expanded = v.value;
        std::fprintf(file, "%s = %s  [%s%s]\n", AString(name.c_str()).c_str(), AString(expanded.c_str()).c_str(),
                     AString(msCfgVar_levelName(v.level)).c_str(), v.locked ? ", locked" : "");
    }
}

// ---- workspace -------------------------------------------------------------------------

MSWorkSpaceManager& MSWorkSpaceManager::GetManager()
{
    static MSWorkSpaceManager manager;
    return manager;
}

WString MSWorkSpaceManager::GetActiveWorkSpaceName() const
{
    WString name;
    if (msMacro_expandVariable(name, u"_USTN_WORKSPACENAME") != SUCCESS)
        name.clear();
    return name;
}

WString MSWorkSpaceManager::GetActiveWorkSetName() const
{
    WString name;
    if (msMacro_expandVariable(name, u"_USTN_WORKSETNAME") != SUCCESS)
        name.clear();
    return name;
}
