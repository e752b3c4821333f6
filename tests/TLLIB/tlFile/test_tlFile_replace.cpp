// Replacing a file whole: the new content in a temporary file beside the
// file, synced, renamed over it, the folder synced; modes of the old file
// kept, those of a new file chosen; nothing left behind by a failure.
#include "tlFileFixture.h"

#include <sys/stat.h>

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
    EXPECT_TRUE(std::regex_match(syncs[0].path.filename().string(), std::regex(R"(kept\.dat\.[A-Za-z0-9]{6})")))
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
    TChar first[1024] = {}, second[1024] = {};
    ASSERT_EQ(0, tlFile_createReplacement(first, 1024, p("settings.xml").c_str()));
    FILE* stream = tlFile_openReplacement(second, 1024, p("settings.xml").c_str());
    ASSERT_NE(nullptr, stream);
    EXPECT_EQ(1u, std::fwrite("x", 1, 1, stream));
    EXPECT_EQ(0, tlFile_fclose(stream));
    EXPECT_NE(std::u16string(first), std::u16string(second));
    for (const TChar* path : {first, second}) {
        std::string name = fs::path(utf8(path)).filename().string();
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(settings\.xml\.[A-Za-z0-9]{6})"))) << name;
        EXPECT_EQ(0600u, modesOf(utf8(path)));
    }
    // Put in place, the new file gets the modes asked for.
    ASSERT_EQ(0, tlFile_commitReplacement(second, p("settings.xml").c_str(), TLFILE_MODES_SHARED));
    EXPECT_EQ("x", testSupport::readFile(dir / "settings.xml"));
    EXPECT_EQ(0666u, modesOf(dir / "settings.xml"));
    EXPECT_FALSE(fs::exists(utf8(second)));
    // A path that does not fit the caller's buffer gives no file.
    TChar small[8] = {};
    EXPECT_EQ(0x8000, tlFile_createReplacement(small, 8, p("settings.xml").c_str()));
    EXPECT_EQ(u"", std::u16string(small));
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
    EXPECT_EQ(0x8000, tlFile_commitReplacement(nullptr, p("busy").c_str(), TLFILE_MODES_SHARED));
}
