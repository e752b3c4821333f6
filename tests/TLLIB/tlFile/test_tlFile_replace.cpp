// Replacing a file whole: the new content in a temporary file beside the
// file, synced, renamed over it, the folder synced; modes of the old file
// kept, those of a new file chosen; nothing left behind by a failure; a
// temporary name made to stand for another file is refused; what a crashed
// writer left is swept.
#include "tlFileFixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <regex>

#include "msDialogDriver.h"
#include "syncRecorder.h"

namespace {

mode_t modesOf(const fs::path& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Umask
{
    mode_t old;
    explicit Umask(mode_t mask) : old(::umask(mask)) {}
    ~Umask() { ::umask(old); }
};

}  // namespace

TEST_F(TlFileTest, ReplacingWritesTheBytesWithTheModesOfTheOldOrANewFile)
{
    Umask mask(022);
    struct Case
    {
        const char* name;
        int existingModes;  // 0: no file yet
        TLFILE_NewFileModes modes;
        mode_t expected;
    };
    const Case cases[] = {
        {"new-shared.txt", 0, TLFILE_MODES_SHARED, 0644},
        {"new-owner.txt", 0, TLFILE_MODES_OWNER_ONLY, 0600},
        {"old-kept.txt", 0640, TLFILE_MODES_OWNER_ONLY, 0640},
        {"old-kept-shared.txt", 0604, TLFILE_MODES_SHARED, 0604},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.existingModes) {
            write(c.name, "the old content, longer than the new");
            fs::permissions(dir / c.name, static_cast<fs::perms>(c.existingModes));
        }
        const std::string bytes("new\0bytes\r\n", 11);
        EXPECT_EQ(0, tlFile_replaceContents(p(c.name).c_str(), bytes.data(), bytes.size(), c.modes));
        EXPECT_EQ(bytes, testSupport::readFile(dir / c.name));
        EXPECT_EQ(c.expected, modesOf(dir / c.name));
    }
    EXPECT_EQ(namesIn(dir),
              (std::vector<std::string>{"new-owner.txt", "new-shared.txt", "old-kept-shared.txt", "old-kept.txt"}));
    EXPECT_EQ(0, tlFile_replaceContents(p("empty.txt").c_str(), nullptr, 0, TLFILE_MODES_SHARED));
    EXPECT_EQ("", testSupport::readFile(dir / "empty.txt"));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

// The new bytes are on the disk before the rename, and the rename is on the
// disk (the folder synced) before success is reported.
TEST_F(TlFileTest, ReplacingSyncsTheFileBeforeTheRenameAndTheFolderAfterIt)
{
    write("kept.dat", "old");
    testSupport::startSyncRecording(dir / "kept.dat");
    ASSERT_EQ(0, tlFile_replaceContents(p("kept.dat").c_str(), "new", 3, TLFILE_MODES_SHARED));
    std::vector<testSupport::SyncRecord> syncs = testSupport::stopSyncRecording();
    ASSERT_EQ(2u, syncs.size());
    EXPECT_FALSE(syncs[0].folder);
    EXPECT_TRUE(std::regex_match(syncs[0].path.filename().string(), std::regex(R"(kept\.dat\.tmp-[A-Za-z0-9]{6})")))
        << syncs[0].path;
    EXPECT_EQ(dir, syncs[0].path.parent_path());
    EXPECT_EQ("old", syncs[0].watchedBytes);
    EXPECT_TRUE(syncs[1].folder);
    EXPECT_EQ(dir, syncs[1].path);
    EXPECT_EQ("new", syncs[1].watchedBytes);
}

// The temporary file: a new owner-only file beside the target under a name
// no one can guess, never one that already exists.
TEST_F(TlFileTest, TheTemporaryFileIsNewOwnerOnlyAndUnpredictable)
{
    Umask mask(0);
    auto first = std::make_unique<TLFILE_Replacement>();
    TLFILE_Replacement second;
    EXPECT_EQ(std::u16string(u""), first->path());
    ASSERT_EQ(0, tlFile_createReplacement(*first, p("settings.xml").c_str()));
    FILE* stream = tlFile_openReplacement(second, p("settings.xml").c_str());
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(1u, std::fwrite("x", 1, 1, stream));
    EXPECT_EQ(0, tlFile_fclose(stream));
    EXPECT_NE(std::u16string(first->path()), std::u16string(second.path()));
    for (const TChar* path : {first->path(), second.path()}) {
        EXPECT_EQ(dir, fs::path(utf8(path)).parent_path());
        std::string name = fs::path(utf8(path)).filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(settings\.xml\.tmp-[A-Za-z0-9]{6})"))) << name;
        EXPECT_EQ(0600u, modesOf(utf8(path)));
    }
    // Put in place, the new file gets the modes asked for.
    const std::string secondPath = utf8(second.path());
    ASSERT_EQ(0, tlFile_commitReplacement(second, TLFILE_MODES_SHARED));
    EXPECT_EQ("x", testSupport::readFile(dir / "settings.xml"));
    EXPECT_EQ(0666u, modesOf(dir / "settings.xml"));
    EXPECT_FALSE(fs::exists(secondPath));
    EXPECT_EQ(std::u16string(u""), second.path());
    // One replacement holds one file.
    EXPECT_EQ(0x8000, tlFile_createReplacement(*first, p("other.xml").c_str()));
    // A temporary name longer than a name may be gives no file.
    TLFILE_Replacement tooLong;
    EXPECT_EQ(0x8000, tlFile_createReplacement(tooLong, p(std::string(250, 'n')).c_str()));
    EXPECT_EQ(std::u16string(u""), tooLong.path());
    // Not committed, the first one goes with its object.
    const std::string firstPath = utf8(first->path());
    EXPECT_TRUE(fs::exists(firstPath));
    first.reset();
    EXPECT_FALSE(fs::exists(firstPath));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"settings.xml"}));
}

TEST_F(TlFileTest, AFailedReplacementLeavesTheTargetAndNoTemporaryFile)
{
    // The folder does not exist: no temporary file can be made.
    EXPECT_EQ(0x8000, tlFile_replaceContents(p("missing/file.txt").c_str(), "x", 1, TLFILE_MODES_SHARED));
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // The target is a folder with something in it: the rename fails.
    write("busy/inside.txt", "kept");
    EXPECT_EQ(0x8000, tlFile_replaceContents(p("busy").c_str(), "x", 1, TLFILE_MODES_SHARED));
    EXPECT_EQ("kept", testSupport::readFile(dir / "busy" / "inside.txt"));
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"busy"}));
    EXPECT_EQ(0x8000, tlFile_replaceContents(nullptr, "x", 1, TLFILE_MODES_SHARED));
    TLFILE_Replacement none;
    EXPECT_EQ(0x8000, tlFile_commitReplacement(none, TLFILE_MODES_SHARED));
}

// In a folder that others can write, another user may put a link or a
// file of their own in the temporary file's place between its creation and
// the commit: the commit refuses, the target stays as it was, the file the
// link points to keeps its modes, and what the other put there is left to
// them.
TEST_F(TlFileTest, ACommitRefusesATemporaryNameThatNoLongerRefersToTheFileCreated)
{
    Umask mask(022);
    struct Case
    {
        const char* name;
        bool link;  // a link to the victim file, else a file of the other's
    };
    for (const Case& c : {Case{"a link to another file", true}, Case{"another file", false}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        write("users.pwl", "old");
        fs::permissions(dir / "users.pwl", static_cast<fs::perms>(0644));
        write("victim", "private");
        fs::permissions(dir / "victim", static_cast<fs::perms>(0600));
        TLFILE_Replacement replacement;
        FILE* stream = tlFile_openReplacement(replacement, p("users.pwl").c_str());
        ASSERT_NE(nullptr, stream);
        EXPECT_EQ(3u, std::fwrite("new", 1, 3, stream));
        EXPECT_EQ(0, tlFile_fclose(stream));
        const fs::path temporary = utf8(replacement.path());
        if (c.link)
            fs::create_symlink(dir / "victim", dir / "planted");
        else
            write("planted", "planted");
        fs::rename(dir / "planted", temporary);

        EXPECT_EQ(0x8000, tlFile_commitReplacement(replacement, TLFILE_MODES_SHARED));
        EXPECT_FALSE(fs::is_symlink(dir / "users.pwl"));
        EXPECT_EQ("old", testSupport::readFile(dir / "users.pwl"));
        EXPECT_EQ(0644u, modesOf(dir / "users.pwl"));
        EXPECT_EQ("private", testSupport::readFile(dir / "victim"));
        EXPECT_EQ(0600u, modesOf(dir / "victim"));
        EXPECT_EQ(c.link, fs::is_symlink(temporary));
        EXPECT_TRUE(fs::exists(fs::symlink_status(temporary)));
    }
}

// A writer that crashed left its temporary file: the next write of the
// same file removes it. A file another writer is writing, and files that
// only look alike, stay.
TEST_F(TlFileTest, TemporaryFilesACrashLeftAreSweptAtTheNextWrite)
{
    auto plant = [&](const std::string& name, unsigned modes) {
        write(name, "left");
        fs::permissions(dir / name, static_cast<fs::perms>(modes));
    };
    plant("settings.xml.tmp-Crash1", 0600);
    plant("settings.xml.tmp-crash2", 0400);
    plant("settings.xml.tmp-Shared", 0644);   // not owner-only: not made by a writer
    plant("settings.xml.tmp-Long123", 0600);  // seven random characters
    plant("settings.xml.tmp-Dot.12", 0600);   // not letters and digits
    plant("settings.xml.backup", 0600);
    plant("other.xml.tmp-Crash3", 0600);  // another file's
    fs::create_directories(dir / "settings.xml.tmp-Folder");
    fs::create_symlink(dir / "settings.xml.backup", dir / "settings.xml.tmp-Linked");
    TLFILE_Replacement writing;
    ASSERT_EQ(0, tlFile_createReplacement(writing, p("settings.xml").c_str()));
    const std::string beingWritten = fs::path(utf8(writing.path())).filename().string();

    ASSERT_EQ(0, tlFile_replaceContents(p("settings.xml").c_str(), "new", 3, TLFILE_MODES_SHARED));
    std::vector<std::string> expected = {"other.xml.tmp-Crash3",
                                         "settings.xml",
                                         "settings.xml.backup",
                                         "settings.xml.tmp-Dot.12",
                                         "settings.xml.tmp-Folder",
                                         "settings.xml.tmp-Linked",
                                         "settings.xml.tmp-Long123",
                                         "settings.xml.tmp-Shared",
                                         beingWritten};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir), expected);
    EXPECT_EQ("left", testSupport::readFile(dir / "settings.xml.backup"));
    // The other writer goes on undisturbed.
    EXPECT_EQ(0, tlFile_commitReplacement(writing, TLFILE_MODES_SHARED));
    EXPECT_EQ("", testSupport::readFile(dir / "settings.xml"));
}
