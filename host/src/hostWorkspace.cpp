// hostWorkspace: the host's workspace variables and the configuration files
// read from them at the start of a session.
#include "hostWorkspace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "mdlFile.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msMacro.h"

namespace {
struct WorkspaceState
{
    std::string sessionFolder;  // made here, removed at the process's end
};

WorkspaceState& state()
{
    static WorkspaceState s;
    return s;
}

// Runs at process exit. The error_code overload keeps a failed removal from throwing there.
void removeSessionFolder()
{
    std::error_code error;
    if (!state().sessionFolder.empty())
        std::filesystem::remove_all(state().sessionFolder, error);
}

// A fresh folder of this session below the temporary folder.
std::string makeSessionFolder()
{
    std::error_code error;
    // Later calls reuse the folder while it still exists; if it has gone, a new one is made.
    if (!state().sessionFolder.empty() && std::filesystem::is_directory(state().sessionFolder, error))
        return state().sessionFolder;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dgnhost_session_XXXXXX";
    // mkdtemp overwrites the X characters in place, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data()))
        return {};
    // The static registers the handler once, however many folders are made. state() has already
    // been called above, so its object is built before the registration and destroyed after the
    // handler has run.
    static const bool removedAtExit = std::atexit(removeSessionFolder) == 0;
    (void)removedAtExit;
    state().sessionFolder = name.data();
    return state().sessionFolder;
}

bool defined(const WChar* name) { return mdlSystem_getCfgVar(nullptr, name) == SUCCESS; }

// A value that is already set wins over the default given here.
void defineUnlessDefined(const WChar* name, const WString& value)
{
    if (!defined(name))
        mdlSystem_defineCfgVar(name, value.c_str(), CFGLEVEL_System);
}

struct WorkspaceVariable
{
    const WChar* name;
    const WChar* value;
};

// The folder values end in a slash because file names are appended to them directly, as in
// $(_USTN_SITE)standards.cfg.
constexpr WorkspaceVariable WORKSPACE_VARIABLES[] = {
    {u"_USTN_APPL", u"$(MSDIR)config/appl/"},
    {u"_USTN_SITE", u"$(MSDIR)workspace/standards/"},
    {u"_USTN_PROJECTCFG", u"$(MSDIR)workspace/projects/untitled.pcf"},
    {u"_USTN_WORKSPACECFG", u"$(_USTN_PROJECTCFG)"},
    {u"_USTN_USERCFG", u"$(MSDIR)workspace/users/untitled.ucf"},
    {u"MS_DEF", u"$(MSDIR)workspace/projects/untitled/dgn/"},
};

// The expression's references expanded, as a system path; empty when a
// reference is undefined.
std::string systemPathOf(const WChar* expression)
{
    WString expanded;
    std::string path;
    if (msMacro_expandMacroExpression(expanded, expression, true, false) != SUCCESS)
        return path;
    mdlFile_getSystemPath(path, expanded.c_str());
    return path;
}

// Processes one file when it exists; true when it was read.
bool processFile(const std::string& file, ConfigurationVariableLevel level)
{
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error))
        return false;
    // The result is 0 on success, the number of the bad line when positive, and a read failure
    // when negative.
    int bad = mdlSystem_processCfgVarFile(WString(file.c_str()).c_str(), level);
    if (bad > 0)
        std::fprintf(stderr, "dgnhost: configuration file '%s': bad line %d, nothing defined\n", file.c_str(), bad);
    else if (bad < 0)
        std::fprintf(stderr, "dgnhost: cannot read configuration file '%s'\n", file.c_str());
    return bad == 0;
}
}  // namespace

// Call this before dgnhost_processWorkspaceFiles, which finds its files through these variables
// and skips a path whose references are undefined.
void dgnhost_defineWorkspaceVariables()
{
    if (!defined(u"MSDIR")) {
        std::string folder = makeSessionFolder();
        // The slash is needed because the table joins names straight onto MSDIR: /tmp/x/ gives
        // /tmp/x/config/appl/.
        if (!folder.empty())
            mdlSystem_defineCfgVar(u"MSDIR", WString((folder + "/").c_str()).c_str(), CFGLEVEL_System);
    }
    for (const WorkspaceVariable& v : WORKSPACE_VARIABLES)
        defineUnlessDefined(v.name, v.value);
}

// Returns how many files were read without error; absent and rejected files add nothing. The files
// go in from application through organization and workspace to user level, and each of the last
// three paths is expanded just before its file is read, so it reflects variables changed by the
// files before it.
int dgnhost_processWorkspaceFiles()
{
    int read = 0;
    std::string appl = systemPathOf(u"$(_USTN_APPL)");
    std::vector<std::string> applFiles;
    std::error_code error;
    if (!appl.empty() && std::filesystem::is_directory(appl, error))
        for (const auto& entry : std::filesystem::directory_iterator(appl, error))
            if (entry.is_regular_file(error) && entry.path().extension() == ".cfg")
                applFiles.push_back(entry.path().string());
    // Directory iteration has no defined order, so sorting makes the processing order repeatable.
    std::sort(applFiles.begin(), applFiles.end());
    for (const std::string& file : applFiles)
        read += processFile(file, CFGLEVEL_Application);
    read += processFile(systemPathOf(u"$(_USTN_SITE)standards.cfg"), CFGLEVEL_Organization);
    read += processFile(systemPathOf(u"$(_USTN_PROJECTCFG)"), CFGLEVEL_WorkSpace);
    read += processFile(systemPathOf(u"$(_USTN_USERCFG)"), CFGLEVEL_User);
    return read;
}

// Empty until a folder has been made, which stays so when MSDIR was already defined.
std::string dgnhost_sessionFolder() { return state().sessionFolder; }
