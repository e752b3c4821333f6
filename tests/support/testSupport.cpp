// Fixtures every test program shares (see testSupport.h).
#include "testSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "hostStrings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"

// Gives tests their surroundings: temporary folders and a character locale that are undone by
// destructors, text conversion, whole-file reading and program runs. A program run fills the input
// pipe first, starts the child with both output streams on a second pipe, reads that to its end
// and then collects the exit status. Failures to start a program are reported through the result,
// whereas a folder that cannot be created throws.
extern char** environ;

namespace testSupport {

void freeListBoxModel(int dialogId, int listId)
{
    MSDialog* dialog = mdlDialog_find(dialogId, nullptr);
    RawItemHdr* list = dialog ? dgnhost_findItem(dialog, DITEM_ListBox, listId) : nullptr;
    if (ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr) {
        // Detached before it is destroyed, so that the open list box does not keep a pointer to a
        // freed model.
        mdlDialog_listBoxSetListModelP(list, nullptr, 0);
        mdlListModel_destroy(model, true);
    }
}

TempDir::TempDir(std::string_view what)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("trelvamond_" + std::string(what) + "_XXXXXX")).string();
    // mkdtemp writes the chosen name over the X characters, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    m_path = buffer.data();
}

TempDir::~TempDir() { remove(); }

// The source path is cleared explicitly so that the source's destructor does not remove the folder
// that now belongs to this object.
TempDir::TempDir(TempDir&& other) noexcept : m_path(std::move(other.m_path)) { other.m_path.clear(); }

TempDir& TempDir::operator=(TempDir&& other) noexcept
{
    if (this != &other) {
        remove();
        m_path = std::move(other.m_path);
        other.m_path.clear();
    }
    return *this;
}

// An empty path means no folder is owned, so repeated calls do nothing. Errors are ignored, which
// also keeps the destructor from throwing on them.
void TempDir::remove()
{
    if (m_path.empty())
        return;
    std::error_code ignored;
    // A test may have left a folder without write permission behind.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(m_path, ignored);
    m_path.clear();
}

std::string utf8(std::u16string_view text)
{
    Utf8String out;
    BeStringUtilities::WCharToUtf8(out, std::u16string(text).c_str(), text.size());
    return out;
}

std::u16string wide(std::string_view utf8Text)
{
    WString out;
    BeStringUtilities::Utf8ToWChar(out, std::string(utf8Text).c_str(), utf8Text.size());
    return out;
}

namespace {

// The inputs of the tests are small, so the whole input goes into the pipe
// before the child starts (a pipe holds 64 KB).
bool fillInputPipe(int fds[2], std::string_view input)
{
    if (::pipe(fds) != 0)
        return false;
    // Nobody reads the pipe yet, so a write beyond its capacity would block forever.
    if (input.size() > 60000) {  // must fit the pipe's buffer
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    size_t written = 0;
    while (written < input.size()) {
        ssize_t n = ::write(fds[1], input.data() + written, input.size() - written);
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    ::close(fds[1]);
    return written == input.size();
}

}  // namespace

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, std::string_view input)
{
    ProgramRun run;
    int in[2], out[2];
    if (!fillInputPipe(in, input))
        return run;
    if (::pipe(out) != 0) {
        ::close(in[0]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child gets the pipe ends as descriptors 0, 1 and 2; sharing out[1] for the last two
    // keeps both streams in the order written. The original descriptors are then closed in the
    // child.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    posix_spawn_file_actions_addclose(&actions, in[0]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return run;
    }
    char buffer[4096];
    ssize_t n;
    // End of file comes only when every write end is closed, so the parent has closed its own copy
    // above. Reading comes before waitpid because a child facing a full pipe would block and never
    // exit.
    while ((n = ::read(out[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            run.output.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

DgnhostRun runDgnhost(const std::vector<std::string>& args, std::string_view input)
{
    return runProgram(DGNHOST_PATH, args, input);
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

CharLocale::CharLocale(const char* name)
{
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    // Copied because a later setlocale call may overwrite the returned string.
    m_saved = current ? current : "C";
    // On failure the locale stays as it was, and restoring it later changes nothing.
    m_ok = std::setlocale(LC_CTYPE, name) != nullptr;
}

CharLocale::~CharLocale() { std::setlocale(LC_CTYPE, m_saved.c_str()); }

}  // namespace testSupport
