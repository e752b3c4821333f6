/*
 * Checks how tlFile picks temporary names and folders and how it removes and copies single files,
 * patterns and trees. Each test builds a small tree below the fixture's folder, runs one operation
 * and then checks the result code, the counters and what is left on disk. The caller owns the
 * counters and successive calls add to them, so tests set them to 0 where a fresh count is wanted.
 * Prompts appear only when asked for, and their answers are queued before the call.
 */
#include "tlFileFixture.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "msDialogDriver.h"
#include "tlTChar.h"

namespace {
// Holds an advisory write lock on a file, as a lock-file holder does.
struct HeldFile
{
    // Owned by this object. The lock lasts as long as this descriptor is open, so the object must
    // outlive the calls that are meant to meet the lock.
    int fd = -1;
    explicit HeldFile(const fs::path& path)
    {
        // A write lock needs a descriptor open for writing. The file is not created here, so it
        // must exist already.
        fd = open(path.c_str(), O_RDWR);
        struct flock fl;
        // Zero in the remaining fields means from the start of the file to its end, and an open
        // file description lock requires l_pid to be 0.
        std::memset(&fl, 0, sizeof fl);
        fl.l_type = F_WRLCK;
        // The lock belongs to this open file description and not to the process. An ordinary
        // F_SETLK lock would not conflict with another open in the same process, and the code
        // under test runs in this one.
        fcntl(fd, F_OFD_SETLK, &fl);
    }
    ~HeldFile() { close(fd); }
};
}  // namespace

TEST_F(TlFileTest, TemporaryNamesAreTakenExclusivelyInTurn)
{
    // TEMP names the folder used when no file pattern is given.
    define(u"TEMP", (dir / "tmp").string());
    fs::create_directories(dir / "tmp");
    TChar out[256];
    ASSERT_EQ(tlFile_getTemporaryFilename(out, nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "tmp/_TL_000.tmp").string());
    // The name is taken by creating the file, so the next call has to move on.
    EXPECT_TRUE(exists("tmp/_TL_000.tmp"));
    // Numbers are counted for each extension on its own: with "BAT" the count starts at 000
    // although _TL_000.tmp exists.
    ASSERT_EQ(tlFile_getTemporaryFilename(out, nullptr, u"BAT"), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "tmp/_TL_000.BAT").string());
    ASSERT_EQ(tlFile_getTemporaryFilename(out, nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "tmp/_TL_001.tmp").string());

    // The folder of a file pattern, and its extension when none is given.
    fs::create_directories(dir / "spec");
    // Only the folder and the extension of the pattern are used; "ignored" does not appear in the
    // result.
    ASSERT_EQ(tlFile_getTemporaryFilename(out, p("spec/ignored.dat").c_str(), nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "spec/_TL_000.dat").string());

    // 000 to 098 taken: 099; all taken: failure, nothing deleted.
    for (int i = 2; i < 99; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tmp/_TL_%03d.tmp", i);
        write(name, "keep");
    }
    // 000 and 001 come from the calls above and 002 to 098 from the loop, so 099 is the one name
    // left. The call after this finds all 100 taken, fails and empties the buffer.
    ASSERT_EQ(tlFile_getTemporaryFilename(out, nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "tmp/_TL_099.tmp").string());
    EXPECT_EQ(tlFile_getTemporaryFilename(out, nullptr, nullptr), TLLIB_ERROR);
    EXPECT_EQ(utf8(out), "");
    EXPECT_EQ(read("tmp/_TL_050.tmp"), "keep");

    // On failure the W form leaves the caller's buffer as it was, unlike the call above, which
    // empties it.
    WChar wout[256] = u"untouched";
    EXPECT_EQ(tlFile_getTemporaryFilenameW(wout, nullptr, nullptr), TLLIB_ERROR);
    EXPECT_EQ(utf8(wout), "untouched");
    char aout[256];
    ASSERT_EQ(tlFile_getTemporaryFilenameA(aout, nullptr, "log"), TLLIB_SUCCESS);
    EXPECT_EQ(std::string(aout), (dir / "tmp/_TL_000.log").string());
}

TEST_F(TlFileTest, TemporaryFolderFallsBackToAPrivateFolder)
{
    // TMP is used here because TEMP is not defined in this test.
    define(u"TMP", (dir / "second").string());
    TChar out[256];
    ASSERT_EQ(tlFile_getTempFolder(out, nullptr, nullptr, false), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "second").string() + "/");
    // With a file name and the last argument true, the folder and the file exist afterwards,
    // although the test made neither. Without a file name, the missing subfolder "nope" is an
    // error.
    ASSERT_EQ(tlFile_getTempFolder(out, u"f.txt", u"sub", true), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), (dir / "second/sub/f.txt").string());
    EXPECT_TRUE(exists("second/sub/f.txt"));
    EXPECT_EQ(tlFile_getTempFolder(out, nullptr, u"nope", true), TLLIB_ERROR);

    // Clears TMP in the middle of the test so that the search gets as far as the fallback. TMPDIR
    // points into the test folder to keep the fallback folder out of the real one.
    msCfgVar_reset();
    const char* old = getenv("TMPDIR");
    std::string saved = old ? old : "";
    setenv("TMPDIR", dir.c_str(), 1);
    ASSERT_EQ(tlFile_getTempFolder(out, nullptr, nullptr, true), TLLIB_SUCCESS);
    // The user id in the name keeps users apart in a shared folder, and mode 0700 shuts the others
    // out. The mask 0777 removes the file type bits from st_mode before the comparison.
    std::string expected = (dir / ("trelvamond-" + std::to_string(getuid()))).string() + "/";
    EXPECT_EQ(utf8(out), expected);
    struct stat st;
    ASSERT_EQ(stat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(tlFile_getTemporaryFilename(out, nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), expected + "_TL_000.tmp");
    if (old)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

TEST_F(TlFileTest, RemovingATreeCountsFilesAndFolders)
{
    write("tree/a.txt", "");
    write("tree/b", "");
    write("tree/sub/c.txt", "");
    write("tree/sub/deep/d.txt", "");
    write("outside/keep.txt", "keep");
    // The link leads out of the tree. It must be removed as a link and counted as a file;
    // following it would delete keep.txt.
    fs::create_directory_symlink(dir / "outside", dir / "tree/link");
    // Starting at 10 shows that the function adds to the counter instead of setting it. The three
    // folders are tree, sub and deep.
    int files = 10, folders = 0;
    EXPECT_EQ(tlFile_remove(p("tree").c_str(), 2, false, &files, &folders), TLLIB_SUCCESS);
    EXPECT_EQ(files, 10 + 5);  // four files and the link
    EXPECT_EQ(folders, 3);
    EXPECT_FALSE(exists("tree"));
    EXPECT_EQ(read("outside/keep.txt"), "keep");

    // Files only by pattern; a failed search.
    write("f/x1.log", "");
    write("f/x2.log", "");
    write("f/y.txt", "");
    files = 0;
    // The pattern matches x1.log and x2.log in spite of the capitals. A null folder counter is
    // allowed, and a pattern that finds nothing is an error.
    EXPECT_EQ(tlFile_remove(p("f/X*.LOG").c_str(), 0, false, &files, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(files, 2);
    EXPECT_TRUE(exists("f/y.txt"));
    EXPECT_EQ(tlFile_remove(p("f/*.log").c_str(), 0, false, &files, nullptr), TLLIB_ERROR);
}

TEST_F(TlFileTest, AFileThatCannotBeDeletedKeepsItsFolder)
{
    write("tree/a.txt", "");
    write("tree/held.txt", "");
    write("tree/z.txt", "");
    // The lock stays until the end of the test, so the retry after OK further down cannot succeed
    // either.
    HeldFile held(dir / "tree/held.txt");
    int files = 0, folders = 0;
    // One failure does not stop the walk: a.txt and z.txt are still deleted. The folder is not
    // empty afterwards, so it stays and the folder count is 0.
    EXPECT_EQ(tlFile_remove(p("tree/").c_str(), 2, false, &files, &folders), -1);
    EXPECT_EQ(files, 2);
    EXPECT_EQ(folders, 0);
    EXPECT_TRUE(exists("tree/held.txt"));
    EXPECT_FALSE(exists("tree/a.txt"));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // One file: failure, and with prompts the question until Cancel.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(tlFile_remove(p("tree/held.txt").c_str(), 0, true, &files, &folders), TLLIB_ERROR);
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -112);
    EXPECT_EQ(lastBox(), "WARNING: The file:\n '" + (dir / "tree/held.txt").string() +
                             "'\ncould not be deleted. Check your login privileges and ensure no other user has "
                             "locked this file.\n\nRetry?");
}

TEST_F(TlFileTest, CopyingASingleFileOntoAFolderOrAName)
{
    write("src/plan.dgn", "plan");
    fs::create_directories(dir / "out");
    int copied = 0, created = 0, abandoned = 0;
    // "out" exists as a folder, so the file keeps its own name inside it. In the next call the
    // target does not exist, so its last part is the new file name, and "new" and "new/dir" are
    // created and counted.
    EXPECT_EQ(tlFile_copyExt(p("out").c_str(), p("src/plan.dgn").c_str(), 0, false, &copied, &created, &abandoned),
              TLLIB_SUCCESS);
    EXPECT_EQ(read("out/plan.dgn"), "plan");
    EXPECT_EQ(tlFile_copyExt(p("new/dir/renamed.dgn").c_str(), p("src/PLAN.dgn").c_str(), 0, false, &copied, &created,
                             &abandoned),
              TLLIB_SUCCESS);
    EXPECT_EQ(read("new/dir/renamed.dgn"), "plan");
    EXPECT_EQ(copied, 2);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(abandoned, 0);

    // Nothing to copy: the warning with prompts.
    EXPECT_EQ(tlFile_copy(p("out").c_str(), p("src/none.*").c_str(), 0, true), TLLIB_ERROR);
    EXPECT_EQ(lastBox(),
              "WARNING: Couldn't find source files for copy operation:\n\n '" + (dir / "src/none.*").string() + "'");
}

TEST_F(TlFileTest, CopyingAFolderTree)
{
    write("src/a.txt", "a");
    write("src/s1/b.txt", "b");
    write("src/s1/s2/c.txt", "c");
    fs::create_directories(dir / "src/empty");
    int copied = 0, created = 0;
    // The target does not exist, so the contents of src go directly into dst and not into dst/src.
    // Folders are created even when there is nothing to put in them.
    EXPECT_EQ(tlFile_copyExt(p("dst").c_str(), p("src").c_str(), 2, true, &copied, &created, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(read("dst/a.txt"), "a");
    EXPECT_EQ(read("dst/s1/b.txt"), "b");
    EXPECT_EQ(read("dst/s1/s2/c.txt"), "c");
    EXPECT_TRUE(fs::is_directory(dir / "dst/empty"));
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(created, 4);                    // dst, s1, s2, empty
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);  // empty folders are no error

    // Wildcards: each matching entry under its own name.
    copied = 0;
    // The slash at the end marks the target as a folder although it does not exist yet. With 0 the
    // subfolders are not searched, so only a.txt is copied.
    EXPECT_EQ(tlFile_copyExt(p("flat/").c_str(), p("src/*.txt").c_str(), 0, false, &copied, nullptr, nullptr),
              TLLIB_SUCCESS);
    EXPECT_EQ(read("flat/a.txt"), "a");
    EXPECT_EQ(copied, 1);
}

TEST_F(TlFileTest, CopyFailuresAreReportedAndCancelStops)
{
    write("src/a.txt", "a");
    write("src/b.txt", "b");
    fs::create_directories(dir / "dst");
    fs::create_directories(dir / "dst/a.txt");  // a folder where the file should go
    int copied = 0, abandoned = 0;
    // Without prompts, a failed entry makes the whole result an error but the rest is still
    // copied.
    EXPECT_EQ(tlFile_copyExt(p("dst/").c_str(), p("src/*.txt").c_str(), 0, false, &copied, nullptr, &abandoned),
              TLLIB_ERROR);
    EXPECT_EQ(copied, 1);  // b.txt still copied
    EXPECT_EQ(read("dst/b.txt"), "b");

    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    copied = 0;
    EXPECT_EQ(tlFile_copyExt(p("dst/").c_str(), p("src/*.txt").c_str(), 0, true, &copied, nullptr, &abandoned),
              TLLIB_ERROR);
    EXPECT_EQ(abandoned, 1);
    // b.txt would have been copied again if Cancel had skipped only the entry that failed.
    EXPECT_EQ(copied, 0);  // the operation stopped at the first entry
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    // The text names the full target file dst/a.txt, not the folder that was passed in.
    EXPECT_EQ(box->boxId, -100);
    EXPECT_EQ(utf8(box->text), "WARNING: Could not copy local file:\n '" + (dir / "src/a.txt").string() +
                                   "'\nto this location:\n '" + (dir / "dst/a.txt").string() +
                                   "'\n\nMake sure that no other program (e.g. MicroStation) is currently using this "
                                   "file and press 'OK' to try again.");
}
