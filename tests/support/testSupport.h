// Fixtures every test program shares: temporary folders, UTF-8 and UTF-16
// text, running the built dgnhost, reading a whole file.
//
// Conventions: paths are std::filesystem paths; text on the narrow side is
// UTF-8 (the tests run under en_US.UTF-8); wide text is UTF-16, as everywhere
// in the project. Nothing here goes through a shell.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testSupport {

// A fresh folder below the system's temporary folder, named
// "trelvamond_<what>_XXXXXX", removed with everything in it when the object
// goes. Owns the folder; moving hands the folder over.
class TempDir
{
public:
    explicit TempDir(std::string_view what = "test");
    ~TempDir();
    TempDir(TempDir&& other) noexcept;
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::string str() const { return m_path.string(); }
    std::u16string u16() const { return m_path.u16string(); }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    // Removes the folder now (also done by the destructor).
    void remove();

private:
    std::filesystem::path m_path;
};

// UTF-16 to UTF-8 and back through the host's converter (invalid UTF-16
// becomes U+FFFD).
std::string utf8(std::u16string_view text);
std::u16string wide(std::string_view utf8Text);

// What a run of a program gave: its exit code (-1 when it did not start or
// did not exit normally) and everything it wrote to standard output and
// standard error, interleaved as written.
struct ProgramRun
{
    int exitCode = -1;
    std::string output;
};
using DgnhostRun = ProgramRun;

// Starts the program with exactly these arguments (no shell), standard input
// from `input` (empty: an empty stream; at most 60,000 bytes), and waits for
// it.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args, std::string_view input = {});

// runProgram on the built dgnhost.
DgnhostRun runDgnhost(const std::vector<std::string>& args, std::string_view input = {});

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// The C runtime's character locale (LC_CTYPE) set to `name` for the object's
// life, the one before restored after; ok() says whether the system has it.
// Shows where the narrow form is not UTF-8 (e.g. "en_US.ISO-8859-1").
class CharLocale
{
public:
    explicit CharLocale(const char* name);
    ~CharLocale();
    CharLocale(const CharLocale&) = delete;
    CharLocale& operator=(const CharLocale&) = delete;
    bool ok() const { return m_ok; }

private:
    std::string m_saved;
    bool m_ok = false;
};

// A stand-in dialog that a test defines has no hook to free the list model
// of its list box listId: the test frees it while the dialog is open (a
// dialog of that id that is not open, or a list box without a model, is
// left alone).
void freeListBoxModel(int dialogId, int listId);

}  // namespace testSupport
