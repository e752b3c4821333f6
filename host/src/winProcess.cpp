/*
 * Starts programs and opens documents through posix_spawn, reporting Win32 error numbers.
 * winProcess_openDocument gets the opener command, adds the document path and hands the words to
 * winProcess_start, which resolves the program, spawns it and either waits or leaves the reaping
 * to a thread. No shell is involved, so arguments reach the child exactly as the vector holds
 * them.
 */
#include "winProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

#include "hostStrings.h"
#include "mdlSystemCfg.h"
#include "winError.h"
#include "winFile.h"

extern char** environ;

namespace {

// Folders usually have the execute bit too, so access alone would accept them.
bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

// Splits at blanks outside double quotes; backslashes are ordinary characters. A pair of quotes
// standing alone gives an empty word, and an unclosed quote runs to the end of the text.
std::vector<std::string> winProcess_splitCommandLine(const char* commandLine)
{
    std::vector<std::string> words;
    if (!commandLine)
        return words;
    const char* p = commandLine;
    while (*p) {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            break;
        std::string word;
        bool quoted = false;
        while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
            if (*p == '"') {
                // A doubled quote inside quotes stands for one quote: "a""b" gives a"b.
                if (quoted && p[1] == '"') {
                    word += '"';
                    p += 2;
                    continue;
                }
                quoted = !quoted;
                ++p;
                continue;
            }
            word += *p++;
        }
        words.push_back(word);
    }
    return words;
}

bool winProcess_findProgram(const char* name, std::string& path)
{
    path.clear();
    if (!name || !*name)
        return false;
    std::string n = winFile_nativePath(name);
    // A name with a slash is taken as a path and PATH is not searched.
    if (n.find('/') != std::string::npos) {
        if (!isExecutableFile(n))
            return false;
        path = n;
        return true;
    }
    const char* env = std::getenv("PATH");
    std::string list = env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t pos = 0;
    while (pos <= list.size()) {
        size_t colon = list.find(':', pos);
        std::string dir = list.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        // size() + 1 ends the loop after the last entry, while the <= test still lets an empty
        // final entry be seen.
        pos = colon == std::string::npos ? list.size() + 1 : colon + 1;
        // Empty and relative entries would mean the current folder, so they are skipped.
        if (dir.empty() || dir[0] != '/')
            continue;
        std::string candidate = dir + (dir.back() == '/' ? "" : "/") + n;
        if (isExecutableFile(candidate)) {
            path = candidate;
            return true;
        }
    }
    return false;
}

// Returns 0 once the child has started or, with WINPROCESS_WAIT, once it has ended. *exitCode is
// written only in the waiting case.
UInt32 winProcess_start(const std::vector<std::string>& argv, int flags, int* exitCode)
{
    if (argv.empty() || argv[0].empty())
        return WINERROR_INVALID_PARAMETER;
    std::string program;
    if (!winProcess_findProgram(argv[0].c_str(), program)) {
        std::string n = winFile_nativePath(argv[0].c_str());
        struct stat st;
        if (n.find('/') != std::string::npos && stat(n.c_str(), &st) == 0)
            return WINERROR_ACCESS_DENIED;  // present but not an executable file
        return WINERROR_FILE_NOT_FOUND;
    }

    std::vector<char*> args;
    // The pointers borrow the strings in argv, which must stay unchanged until posix_spawn
    // returns. The cast only satisfies its signature.
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Without the console flag the child's three standard streams go to /dev/null instead of being
    // shared with this process.
    if (!(flags & WINPROCESS_CONSOLE)) {
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so rc is translated and not errno.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return winError_fromErrno(rc);

    if (!(flags & WINPROCESS_WAIT)) {
        // The child must still be waited for or it would remain a zombie. pid is captured by value
        // because this function returns before the thread is done.
        std::thread([pid] {
            int status;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return 0;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return winError_fromErrno(errno);
    }
    // A child ended by a signal reports 128 plus its number, as shells do: signal 9 gives 137.
    if (exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return 0;
}

// The result has at least one word, so callers may use element 0 directly.
std::vector<std::string> winProcess_opener()
{
    WString value;
    std::string text;
    if (mdlSystem_getCfgVar(&value, u"TRELVAMOND_OPENER") == SUCCESS && !value.empty()) {
        text = AString(value.c_str());
    } else {
        const char* env = std::getenv("TRELVAMOND_OPENER");
        text = env && *env ? env : "xdg-open";
    }
    std::vector<std::string> words = winProcess_splitCommandLine(text.c_str());
    // A setting made of blanks alone splits into no words.
    if (words.empty())
        words.push_back("xdg-open");
    return words;
}

UInt32 winProcess_openDocument(const char* path, int flags, int* exitCode)
{
    if (!path || !*path)
        return WINERROR_INVALID_PARAMETER;
    std::string p = winFile_nativePath(path);
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return errno == ENOTDIR ? WINERROR_PATH_NOT_FOUND : WINERROR_FILE_NOT_FOUND;
    std::vector<std::string> argv = winProcess_opener();
    std::string program;
    // Checked here so that a missing opener is reported as no association; winProcess_start would
    // call it a file not found.
    if (!winProcess_findProgram(argv[0].c_str(), program))
        return WINERROR_NO_ASSOCIATION;
    // Added after the splitting, so a path with spaces stays one argument.
    argv.push_back(p);
    return winProcess_start(argv, flags, exitCode);
}
