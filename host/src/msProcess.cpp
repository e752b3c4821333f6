/*
 * Starts programs and opens documents as child processes. A start resolves the first argument to a
 * system path, checks that it is an executable regular file, converts the remaining arguments to
 * the locale's code page and spawns the child. It then either waits for the exit code or records
 * the pid in one process-wide list. Only msProcess_reap takes pids off that list, and each start
 * calls it first. Opening a document builds an argument list around an opener program and goes
 * through the same start.
 */
#include "msProcess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "mdlCnv.h"
#include "mdlFile.h"
#include "mdlSystemCfg.h"

extern char** environ;

namespace {

// Programs started without waiting, not yet reaped.
struct ProcessState
{
    std::vector<pid_t> running;
};

ProcessState& state()
{
    static ProcessState s;
    return s;
}

// An argument in the locale's code page.
std::string narrowArgument(const WString& arg)
{
    // Room for the longest multibyte sequence per unit plus the terminator, so the conversion
    // cannot run short.
    std::string out(arg.size() * MB_LEN_MAX + 1, '\0');
    int n = mdlCnv_convertUnicodeToMultibyte(arg.c_str(), static_cast<int>(arg.size()), out.data(),
                                             static_cast<int>(out.size()));
    // The count is treated as including the terminator: 4 keeps three bytes, while zero or a
    // negative result gives an empty string.
    out.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
    return out;
}

bool hasSeparator(const WString& text) { return text.find(u'/') != WString::npos || text.find(u'\\') != WString::npos; }

// The regular file test matters because directories usually carry the execute bit too. Since stat
// follows links, a link to a program passes.
bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The system path of a program: a path as the host's file functions resolve
// it, a bare name along PATH. Empty when a bare name is not found.
std::string programPath(const WString& program)
{
    if (hasSeparator(program)) {
        std::string out;
        if (mdlFile_resolveSystemPath(out, program.c_str()) != SUCCESS)
            out.clear();
        return out;
    }
    std::string name = narrowArgument(program);
    if (name.empty())
        return std::string();
    const char* path = std::getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    for (;;) {
        size_t colon = folders.find(':', start);
        std::string folder = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        // An empty entry means the current folder: with "/bin::/usr/bin" the second candidate is
        // "./" plus the name.
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    return std::string();
}

// Blocks until the child ends. A failed wait shows only as -1 in exitCode, because the return
// value is 0 either way.
int waitFor(pid_t pid, int* exitCode)
{
    int status = 0;
    pid_t done;
    // A signal handler can interrupt the wait while the child still runs, so EINTR means try
    // again.
    do {
        done = waitpid(pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (exitCode) {
        if (done < 0)
            *exitCode = -1;
        else if (WIFEXITED(status))
            *exitCode = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            *exitCode = 128 + WTERMSIG(status);
        else
            *exitCode = -1;
    }
    return 0;
}

}  // namespace

// Splits at runs of blanks and tabs, keeping the optional quoted flags parallel to args. For
// example, "a ""b"" c" d gives the arguments a "b" c and d, flagged true and false.
void msProcess_splitCommandLine(std::vector<WString>& args, const WChar* commandLine, std::vector<bool>* quoted)
{
    args.clear();
    if (quoted)
        quoted->clear();
    if (!commandLine)
        return;
    const WChar* p = commandLine;
    for (;;) {
        while (*p == u' ' || *p == u'\t')
            ++p;
        if (!*p)
            break;
        WString arg;
        // Only an argument that begins with a quote is quoted; quotes
        // elsewhere are ordinary characters.
        bool inQuotes = *p == u'"';
        if (quoted)
            quoted->push_back(inQuotes);
        if (inQuotes)
            ++p;
        for (; *p; ++p) {
            if (inQuotes && *p == u'"') {
                if (p[1] == u'"') {
                    arg.push_back(u'"');
                    ++p;
                } else {
                    // The argument goes on after its closing quote until a blank, so "a b"c
                    // becomes a bc.
                    inQuotes = false;
                }
            } else if (!inQuotes && (*p == u' ' || *p == u'\t')) {
                break;
            } else {
                arg.push_back(*p);
            }
        }
        // Added even when empty, so a bare pair of quotes still counts as an argument.
        args.push_back(arg);
    }
}

// Strips a leading start, its title and its switches, and returns whether /wait was among them.
// From start "Title" /wait app x, app and x remain and the result is true. Without the prefix both
// lists stay as they were.
bool msProcess_dropStartPrefix(std::vector<WString>& args, std::vector<bool>& quoted)
{
    if (args.empty() || !hostStrings_equalAsciiNoCase(args[0], u"start"))
        return false;
    quoted.resize(args.size(), false);
    size_t first = 1;
    if (first < args.size() && quoted[first])
        ++first;  // the window title
    bool wait = false;
    while (first < args.size() && !quoted[first] && !args[first].empty() && args[first][0] == u'/') {
        if (hostStrings_equalAsciiNoCase(args[first], u"/wait"))
            wait = true;
        ++first;
    }
    args.erase(args.begin(), args.begin() + static_cast<long>(first));
    quoted.erase(quoted.begin(), quoted.begin() + static_cast<long>(first));
    return wait;
}

// Returns 0 or an errno value. The exit code is written only when waiting.
int msProcess_start(const std::vector<WString>& args, bool wait, int* exitCode)
{
    msProcess_reap();
    if (args.empty() || args[0].empty())
        return EINVAL;
    std::string program = programPath(args[0]);
    if (program.empty())
        return ENOENT;
    struct stat st;
    if (stat(program.c_str(), &st) != 0)
        return errno ? errno : ENOENT;
    if (!S_ISREG(st.st_mode) || access(program.c_str(), X_OK) != 0)
        return EACCES;

    std::vector<std::string> narrow;
    narrow.reserve(args.size());
    narrow.push_back(program);
    for (size_t i = 1; i < args.size(); ++i)
        narrow.push_back(narrowArgument(args[i]));
    // Pointers are taken only once narrow is complete, since adding strings later could move their
    // bytes.
    std::vector<char*> argv;
    for (std::string& a : narrow)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns its error number directly instead of setting errno.
    int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0)
        return error;
    if (wait)
        return waitFor(pid, exitCode);
    state().running.push_back(pid);
    return 0;
}

int msProcess_openDocument(const WChar* target, bool wait, int* exitCode)
{
    if (!target || !target[0])
        return EINVAL;
    WString opener;
    if (mdlSystem_getCfgVar(&opener, u"TRELVAMOND_OPENER") != SUCCESS || opener.empty())
        opener = u"xdg-open";
    std::vector<WString> args;
    // The opener setting may carry its own arguments. The target is appended after the split, so
    // blanks in it do not break it up.
    msProcess_splitCommandLine(args, opener.c_str());
    if (args.empty())
        args.push_back(u"xdg-open");
    // An existing file is passed by its resolved path; anything else, such as a web address, goes
    // to the opener unchanged.
    std::string system;
    if (mdlFile_resolveSystemPath(system, target) == SUCCESS && access(system.c_str(), F_OK) == 0)
        args.push_back(mdlFile_fromSystemPath(system.c_str()));
    else
        args.push_back(target);
    return msProcess_start(args, wait, exitCode);
}

bool msProcess_isProgram(const WChar* path)
{
    if (!path || !path[0])
        return false;
    std::string program = programPath(path);
    return !program.empty() && isExecutableFile(program);
}

int msProcess_reap()
{
    std::vector<pid_t>& running = state().running;
    // The index advances only past kept entries, because erasing moves the next pid into the
    // current slot.
    for (size_t i = 0; i < running.size();) {
        int status = 0;
        pid_t done = waitpid(running[i], &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so keeping the pid would leave it
        // in the list for good.
        if (done == running[i] || (done < 0 && errno == ECHILD))
            running.erase(running.begin() + static_cast<long>(i));
        else
            ++i;
    }
    return static_cast<int>(running.size());
}
