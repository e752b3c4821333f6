// Starting programs by argument vector, command-line splitting, the
// document opener and error texts.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "winError.h"
#include "winProcess.h"

namespace {

// Starts small shell scripts and checks what reaches them, what comes back and which error codes
// stand for each failure. The fixture writes the scripts into a temporary folder; they leave their
// output in files beside themselves, which the tests read back. PATH and the opener setting belong
// to the whole process, so they are put back after each test. Command-line splitting and error
// texts need no fixture and are tested on their own.
class Programs : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"winProcess"};
    std::string dir, oldPath;
    void SetUp() override
    {
        dir = temp.str();
        const char* p = getenv("PATH");
        oldPath = p ? p : "";
    }
    void TearDown() override
    {
        setenv("PATH", oldPath.c_str(), 1);
        unsetenv("TRELVAMOND_OPENER");
    }
    std::string script(const std::string& name, const std::string& body)
    {
        std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the script is complete and
        // no longer open for writing when it is started.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        chmod(path.c_str(), 0755);
        return path;
    }
    // A file that does not exist reads as an empty string, which lets a test poll for output that
    // has yet to appear.
    std::string read(const std::string& name) const
    {
        std::ifstream in(dir + "/" + name);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(winProcess_splitCommandLine, QuotesWithoutExpansion)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(V({"prog", "a b", "c"}), winProcess_splitCommandLine("  prog \"a b\"\tc  "));
    // Inside quotes a doubled quote stands for one quote character, and an empty pair of quotes
    // yields an empty argument.
    EXPECT_EQ(V({"x", "say \"hi\"", ""}), winProcess_splitCommandLine("x \"say \"\"hi\"\"\" \"\""));
    // Quotes may open and close within a word without splitting it.
    EXPECT_EQ(V({"pre mid post"}), winProcess_splitCommandLine("pre\" mid \"post"));
    EXPECT_EQ(V({"$HOME", "*.dgn", "a;b", "`id`"}), winProcess_splitCommandLine("$HOME *.dgn a;b `id`"));
    EXPECT_EQ(V(), winProcess_splitCommandLine("   "));
    EXPECT_EQ(V(), winProcess_splitCommandLine(nullptr));
}

TEST_F(Programs, ArgumentsArriveAsGivenAndExitCodesReturn)
{
    // Each argument is printed in its own brackets, so a split or joined argument would show.
    // "$0.out" places the output next to the script, and 3 is an exit code no ordinary success
    // would give.
    std::string prog = script("args.sh", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$0.out\"; exit 3");
    int code = -1;
    // A shell in between would expand $HOME and * and split at the semicolon.
    EXPECT_EQ(0u, winProcess_start({prog, "$HOME", "a b", "*", "x;rm -rf /"}, WINPROCESS_WAIT, &code));
    EXPECT_EQ(3, code);
    EXPECT_EQ("[$HOME][a b][*][x;rm -rf /]", read("args.sh.out"));

    // Without waiting the program still runs (and is reaped in the background).
    std::string later = script("later.sh", "echo done > \"$0.out\"");
    EXPECT_EQ(0u, winProcess_start({later}, 0, nullptr));
    // Waits at most 200 times 10 ms, about two seconds. It tests the content because the shell
    // creates the file before echo fills it.
    for (int i = 0; i < 200 && read("later.sh.out").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ("done\n", read("later.sh.out"));
}

TEST_F(Programs, MissingOrUnrunnablePrograms)
{
    EXPECT_EQ(2u, winProcess_start({dir + "/missing"}, WINPROCESS_WAIT, nullptr));
    EXPECT_EQ(2u, winProcess_start({"trelvamond-no-such-program"}, WINPROCESS_WAIT, nullptr));
    std::string plain = dir + "/plain.txt";
    std::ofstream(plain) << "not a program";
    // The file exists but has no execute permission, so the code is 5 and not the 2 of a missing
    // program.
    EXPECT_EQ(5u, winProcess_start({plain}, WINPROCESS_WAIT, nullptr));
    EXPECT_EQ(87u, winProcess_start({}, WINPROCESS_WAIT, nullptr));
    EXPECT_EQ(87u, winProcess_start({""}, WINPROCESS_WAIT, nullptr));

    // Bare names are never looked for in the current folder.
    script("runwait", "exit 0");
    char old[4096];
    ASSERT_NE(nullptr, getcwd(old, sizeof old));
    ASSERT_EQ(0, chdir(dir.c_str()));
    // The leading colons make empty entries, which by convention mean the current folder, as "."
    // does. The script is there, yet none of these entries may find it.
    setenv("PATH", (std::string("::.:relative:") + oldPath).c_str(), 1);
    std::string found;
    EXPECT_FALSE(winProcess_findProgram("runwait", found));
    EXPECT_EQ(2u, winProcess_start({"runwait"}, WINPROCESS_WAIT, nullptr));
    setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
    EXPECT_TRUE(winProcess_findProgram("runwait", found));
    EXPECT_EQ(dir + "/runwait", found);
    // The working folder is shared by the whole process, so later tests need it restored.
    ASSERT_EQ(0, chdir(old));
}

TEST_F(Programs, DocumentsOpenWithTheConfiguredOpener)
{
    std::string opener = script("opener.sh", "printf '%s|' \"$@\" > \"$0.out\"");
    std::string doc = dir + "/report file.pdf";
    std::ofstream(doc) << "%PDF";
    // The setting is split like a command line, so the quotes keep the opener's path one word and
    // the option becomes the second.
    setenv("TRELVAMOND_OPENER", ("\"" + opener + "\" --new-window").c_str(), 1);
    std::vector<std::string> words = winProcess_opener();
    ASSERT_EQ(2u, words.size());
    EXPECT_EQ(opener, words[0]);
    int code = -1;
    EXPECT_EQ(0u, winProcess_openDocument(doc.c_str(), WINPROCESS_WAIT, &code));
    // The document follows the configured options and stays one argument despite the space in its
    // name.
    EXPECT_EQ("--new-window|" + doc + "|", read("opener.sh.out"));
    EXPECT_EQ(2u, winProcess_openDocument((dir + "/missing.pdf").c_str(), WINPROCESS_WAIT, nullptr));
    EXPECT_EQ(87u, winProcess_openDocument("", WINPROCESS_WAIT, nullptr));
    setenv("TRELVAMOND_OPENER", (dir + "/no-opener").c_str(), 1);
    // The document exists here and the opener does not, which has its own code, unlike the 2 for a
    // missing document.
    EXPECT_EQ(1155u, winProcess_openDocument(doc.c_str(), WINPROCESS_WAIT, nullptr));
    unsetenv("TRELVAMOND_OPENER");
    EXPECT_EQ(std::vector<std::string>({"xdg-open"}), winProcess_opener());
}

TEST(winError_formatMessage, TextsOfTheCodes)
{
    WChar text[256];
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(42, winError_formatMessage(2, text, 256));
    EXPECT_EQ(u"The system cannot find the file specified.", std::u16string(text));
    // A capacity of 10 holds nine characters and the zero.
    EXPECT_EQ(9, winError_formatMessage(2, text, 10));  // cut to the capacity
    EXPECT_EQ(u"The syste", std::u16string(text));
    std::u16string before = u"kept";
    std::copy(before.begin(), before.end() + 1, text);
    // An unknown code returns 0 and leaves the buffer as it was.
    EXPECT_EQ(0, winError_formatMessage(99999, text, 256));
    EXPECT_EQ(before, std::u16string(text));
    EXPECT_EQ(2u, winError_fromErrno(ENOENT));
    EXPECT_EQ(5u, winError_fromErrno(EACCES));
    EXPECT_EQ(193u, winError_fromErrno(ENOEXEC));
}

}  // namespace
