/*
 * Checks the lock files that keep two users from writing one file: table.dict is guarded by
 * table.lock beside it, which names user, computer and date. The lock lasts as long as the stream
 * returned by tlFile_createLockFile is held; a lock file whose holder has ended can be taken over.
 * Since that depends on a living process, OtherProcess forks a real second holder, used in the
 * order start(), look at result, end(). Prompts are answered from a queue filled before the call.
 */
#include "tlFileFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <regex>

#include "msDialogDriver.h"
#include "tlTChar.h"

namespace {

// A second process that takes the lock of the guarded file, reports 'T'
// (taken) or 'N' (null) through a pipe and keeps the lock until it is told
// to end. It ends without releasing the lock.
struct OtherProcess
{
    pid_t pid = -1;
    // Index 0 is the reading end, 1 the writing end. The child inherits both ends of both pipes,
    // so its read never meets end-of-file: only the byte sent by end() lets it go on.
    int toChild[2];
    int fromChild[2];
    char result = 0;
    // ASSERT_ macros need a function returning void, so the answer is left in result.
    void start(const std::u16string& guarded, const char16_t* user)
    {
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(fromChild), 0);
        pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Without prompts the child answers at once, also when the lock is refused.
            FILE* lock = tlFile_createLockFile(guarded.c_str(), user, u"OTHERPC", false);
            char c = lock ? 'T' : 'N';
            (void)!::write(fromChild[1], &c, 1);
            (void)!::read(toChild[0], &c, 1);
            // _exit skips exit handlers and stream flushing, so the test state copied by fork is
            // not wound up a second time in the child.
            _exit(0);
        }
        // Blocks until the child has tried, so the state of the lock is settled when start()
        // returns.
        ASSERT_EQ(::read(fromChild[0], &result, 1), 1);
    }
    void end()
    {
        char c = 'x';
        (void)!::write(toChild[1], &c, 1);
        int status = 0;
        // Only after this wait is the holder surely gone, which the take-over test relies on.
        waitpid(pid, &status, 0);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
            close(fd);
    }
};

}  // namespace

TEST_F(TlFileTest, LockFileHoldsUserComputerAndDateWithCrLf)
{
    std::u16string guarded = p("table.dict");
    FILE* lock = tlFile_createLockFile(guarded.c_str(), u"alice", u"PC1", false);
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(exists("table.lock"));
    // Read while the stream is still open: the fields are on disk as soon as the lock is granted.
    std::string content = read("table.lock");
    EXPECT_TRUE(std::regex_match(content, std::regex("USER=alice\r\nCOMPUTER=PC1\r\nDATE=[A-Z][a-z]{2} [A-Z][a-z]{2} "
                                                     "[ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}")))
        << content;

    TChar user[256], computer[256], date[256];
    EXPECT_EQ(tlFile_checkLockFile(guarded.c_str(), user, computer, date), TLFILE_LOCKFILE_READ);
    EXPECT_EQ(utf8(user), "alice");
    EXPECT_EQ(utf8(computer), "PC1");
    EXPECT_EQ(utf8(date), content.substr(content.find("DATE=") + 5));

    // The same process asking again while the stream is open is refused.
    EXPECT_EQ(tlFile_createLockFile(guarded.c_str(), u"bob", u"PC2", false), nullptr);

    // Takes the address of the stream and sets it to null, so the second call below has nothing to
    // release and reports an error.
    EXPECT_EQ(tlFile_deleteLockFile(&lock, guarded.c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(lock, nullptr);
    EXPECT_FALSE(exists("table.lock"));
    EXPECT_EQ(tlFile_deleteLockFile(&lock, guarded.c_str()), TLLIB_ERROR);
    EXPECT_EQ(tlFile_checkLockFile(guarded.c_str(), user, computer, date), TLFILE_LOCKFILE_NONE);
    EXPECT_EQ(tlFile_checkLockFile(nullptr, user, computer, date), TLFILE_LOCKFILE_NONE);

    FILE* unknown = tlFile_createLockFile(guarded.c_str(), nullptr, nullptr, false);
    ASSERT_NE(unknown, nullptr);
    // 14 + 2 characters for the user line, 18 + 2 for the computer line and 4 for "DATE" make the
    // 40 compared.
    EXPECT_EQ(read("table.lock").substr(0, 40), "USER=<UNKNOWN>\r\nCOMPUTER=<UNKNOWN>\r\nDATE");
    tlFile_deleteLockFile(&unknown, guarded.c_str());
}

TEST_F(TlFileTest, SecondProcessIsKeptOutAndAnEndedHolderIsTakenOver)
{
    std::u16string guarded = p("table.dict");
    FILE* mine = tlFile_createLockFile(guarded.c_str(), u"alice", u"PC1", false);
    ASSERT_NE(mine, nullptr);
    OtherProcess other;
    other.start(guarded, u"bob");
    EXPECT_EQ(other.result, 'N');
    other.end();
    // The refused attempt has not overwritten the holder's data.
    EXPECT_EQ(read("table.lock").substr(0, 10), "USER=alice");
    tlFile_deleteLockFile(&mine, guarded.c_str());

    // The other process takes the lock and ends without releasing it.
    OtherProcess holder;
    holder.start(guarded, u"bob");
    EXPECT_EQ(holder.result, 'T');
    EXPECT_EQ(tlFile_createLockFile(guarded.c_str(), u"alice", u"PC1", false), nullptr);
    TChar user[256];
    // Reading needs no lock of its own, and fields not wanted may be null.
    EXPECT_EQ(tlFile_checkLockFile(guarded.c_str(), user, nullptr, nullptr), TLFILE_LOCKFILE_READ);
    EXPECT_EQ(utf8(user), "bob");
    holder.end();
    EXPECT_EQ(read("table.lock").substr(0, 8), "USER=bob");  // left behind
    // The file still exists, yet the call succeeds: the living holder counts, not the file. The
    // old content is replaced.
    FILE* taken = tlFile_createLockFile(guarded.c_str(), u"alice", u"PC1", false);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(read("table.lock").substr(0, 10), "USER=alice");
    tlFile_deleteLockFile(&taken, guarded.c_str());
}

TEST_F(TlFileTest, PromptShowsTheHolderAndCancelGivesUp)
{
    std::u16string guarded = p("table.dict");
    OtherProcess holder;
    holder.start(guarded, u"bob");
    ASSERT_EQ(holder.result, 'T');
    TChar date[256];
    // The date is fetched first because the expected message has to quote it.
    tlFile_checkLockFile(guarded.c_str(), nullptr, nullptr, date);
    // Both answers must be queued before the call, which asks while it runs: OK tries again,
    // Cancel ends with null.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(tlFile_createLockFile(guarded.c_str(), u"alice", u"PC1", true), nullptr);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);  // asked, retried, asked again
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -100);
    EXPECT_EQ(box->icon, MSGBOX_ICON_Question);
    EXPECT_EQ(utf8(box->text), "WARNING: The file:\n '" + utf8(guarded) +
                                   "'\nis currently locked by:\n\nUser: bob\nOn computer: OTHERPC\nat: " + utf8(date) +
                                   "\n\nDo you wish to retry?");
    holder.end();
}

TEST_F(TlFileTest, LockFileFieldsAreReadAfterTheirKeyWords)
{
    // Written by hand with bare line feeds, which are accepted like CR LF. The empty USER field
    // must replace "stale", not leave it.
    write("t.lock", "USER=\nCOMPUTER=pc\nDATE=now");
    TChar user[256] = u"stale", computer[256], date[256];
    EXPECT_EQ(tlFile_checkLockFile(p("t.dict").c_str(), user, computer, date), TLFILE_LOCKFILE_READ);
    EXPECT_EQ(utf8(user), "");
    EXPECT_EQ(utf8(computer), "pc");
    EXPECT_EQ(utf8(date), "now");
    // Not readable: status 1, and without prompts no lock is taken.
    fs::permissions(dir / "t.lock", fs::perms::none);
    // Root can read the file whatever its modes, so these checks run only where access is really
    // denied.
    if (access((dir / "t.lock").c_str(), R_OK) != 0) {
        EXPECT_EQ(tlFile_checkLockFile(p("t.dict").c_str(), user, computer, date), TLFILE_LOCKFILE_NO_ACCESS);
        EXPECT_EQ(tlFile_createLockFile(p("t.dict").c_str(), u"a", u"b", false), nullptr);
    }
}

TEST_F(TlFileTest, LockFileThatCannotBeWrittenIsReported)
{
    // The folder does not exist and is not created, so the lock file has no place to go.
    std::u16string guarded = p("missing/table.dict");
    EXPECT_EQ(tlFile_createLockFile(guarded.c_str(), u"a", u"b", true), nullptr);
    // The message names the guarded file, not the lock file.
    EXPECT_EQ(lastBox(), "WARNING: Could not create lock file:\n '" + utf8(guarded) +
                             "'\n\nCheck that the user has permission to write to this directory.");
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -119);
}
