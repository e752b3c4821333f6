// The host's VBA project and macro registry.
#include "mdlVBA.h"
#include "mdlVBADriver.h"

#include <map>
#include <string>

namespace {

// Lowers only A to Z and leaves other letters alone. Keys are stored folded, so each lookup has to
// fold its name too.
WString folded(const WString& s)
{
    WString out = s;
    for (WChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WChar>(c - u'A' + u'a');
    return out;
}

struct Project
{
    WString name;
    bool loaded = false;
    // folded "module.macro" to the macro
    std::map<WString, DgnhostVBAMacro> macros;
};

// The events are a log of load and unload requests in the order they came.
struct VBAState
{
    std::map<WString, Project> projects;  // by folded name, in name order
    std::vector<VBAProjectEvent> events;
};

VBAState& state()
{
    static VBAState s;
    return s;
}

// Returns null for an unknown project. The pointer goes stale when dgnhost_resetVBA clears the
// map.
Project* find(const WChar* name)
{
    if (!name)
        return nullptr;
    auto it = state().projects.find(folded(name));
    return it == state().projects.end() ? nullptr : &it->second;
}

// Logs the request even when it fails, with an empty name for null, so the log shows attempts and
// not just successes.
StatusInt setLoaded(const WChar* name, bool load)
{
    Project* project = find(name);
    StatusInt result = project ? SUCCESS : VBA_ERROR_NoSuchProject;
    if (project)
        project->loaded = load;
    state().events.push_back({name ? WString(name) : WString(), load, result});
    return result;
}

bool isBlank(WChar c) { return c == u' ' || c == u'\t'; }

WString trimmed(const WString& s)
{
    size_t begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.substr(begin, end - begin);
}

// Whether the project holds the macro (any module when module is empty).
const DgnhostVBAMacro* macroOf(const Project& project, const WString& module, const WString& macro)
{
    for (const auto& [key, body] : project.macros) {
        // Splits at the last dot, as the parser does, so a module name may itself contain dots:
        // "a.b.run" is module "a.b" and macro "run".
        size_t dot = key.rfind(u'.');
        if (key.substr(dot + 1) == folded(macro) && (module.empty() || key.substr(0, dot) == folded(module)))
            return &body;
    }
    return nullptr;
}

}  // namespace

StatusInt mdlVBA_loadProject(const WChar* projectName) { return setLoaded(projectName, true); }

StatusInt mdlVBA_unloadProject(const WChar* projectName) { return setLoaded(projectName, false); }

bool mdlVBA_isProjectLoaded(const WChar* projectName)
{
    Project* project = find(projectName);
    return project && project->loaded;
}

// Splits a line into its parts; any output may be null, and none is written on ERROR. "[Tools]
// Main.Run a b" gives project "Tools", module "Main", macro "Run" and arguments "a b". Without
// brackets or a dot, the project or module comes back empty.
StatusInt mdlVBA_parseMacroSpecification(WString* project, WString* module, WString* macro, WString* arguments,
                                         const WChar* macroLine)
{
    if (!macroLine)
        return ERROR;
    WString text = trimmed(macroLine);
    if (text.empty())
        return ERROR;
    WString projectPart;
    if (text[0] == u'[') {
        size_t close = text.find(u']');
        // An opening bracket without a closing one is an error rather than part of a name.
        if (close == WString::npos)
            return ERROR;
        projectPart = trimmed(text.substr(1, close - 1));
        text = trimmed(text.substr(close + 1));
    }
    size_t blank = 0;
    while (blank < text.size() && !isBlank(text[blank]))
        ++blank;
    WString word = text.substr(0, blank);
    WString rest = blank < text.size() ? trimmed(text.substr(blank)) : WString();
    size_t dot = word.rfind(u'.');
    if (project)
        *project = projectPart;
    if (module)
        *module = dot == WString::npos ? WString() : word.substr(0, dot);
    if (macro)
        *macro = dot == WString::npos ? word : word.substr(dot + 1);
    if (arguments)
        *arguments = rest;
    return SUCCESS;
}

// Runs the first match among loaded projects, taken in order of folded name. An empty project or
// module matches any. A line that can't be parsed gives the same error as an unknown macro.
StatusInt mdlVBA_runMacro(const WChar* macroLine)
{
    WString project, module, macro, arguments;
    if (mdlVBA_parseMacroSpecification(&project, &module, &macro, &arguments, macroLine) != SUCCESS)
        return VBA_ERROR_NoSuchMacro;
    for (auto& [key, entry] : state().projects) {
        if (!entry.loaded || (!project.empty() && key != folded(project)))
            continue;
        if (const DgnhostVBAMacro* body = macroOf(entry, module, macro)) {
            // Calling through a copy keeps the function alive even if its map entry is replaced or
            // erased during the call.
            DgnhostVBAMacro call = *body;  // the macro may register or reset
            return call(arguments);
        }
    }
    return VBA_ERROR_NoSuchMacro;
}

// Registering again keeps the first spelling, the macros and the loaded state. A new project
// starts out unloaded, so its macros can't run until it is loaded.
void dgnhost_registerVBAProject(const WChar* projectName)
{
    if (!projectName)
        return;
    Project& project = state().projects[folded(projectName)];
    if (project.name.empty())
        project.name = projectName;
}

// Creates the project if needed. A null module is stored as an empty one, and registering the same
// module and macro again replaces the earlier body.
void dgnhost_registerVBAMacro(const WChar* projectName, const WChar* module, const WChar* macro, DgnhostVBAMacro body)
{
    if (!projectName || !macro)
        return;
    dgnhost_registerVBAProject(projectName);
    WString key = folded(module ? WString(module) : WString()) + u"." + folded(macro);
    state().projects[folded(projectName)].macros[key] = std::move(body);
}

const std::vector<VBAProjectEvent>& dgnhost_vbaProjectEvents() { return state().events; }

// The return value says whether the key-in was a "vba run" command; the macro's own status goes to
// result. So true may still come with a macro error.
bool dgnhost_vbaKeyin(const WChar* keyin, int* result)
{
    if (!keyin)
        return false;
    WString text = trimmed(keyin);
    WString lower = folded(text);
    // The length test must come before text[3] is read. The blank after "vba" keeps longer words
    // such as "vbax" from matching.
    if (lower.rfind(u"vba", 0) != 0 || text.size() < 4 || !isBlank(text[3]))
        return false;
    WString rest = trimmed(text.substr(3));
    if (folded(rest).rfind(u"run", 0) != 0 || rest.size() < 4 || !isBlank(rest[3]))
        return false;
    // For "vba run Main.Go 5" the macro line passed on is "Main.Go 5".
    int status = mdlVBA_runMacro(trimmed(rest.substr(3)).c_str());
    if (result)
        *result = status;
    return true;
}

void dgnhost_resetVBA()
{
    state().projects.clear();
    state().events.clear();
}
