/*
 * Checks the file functions: splitting and joining names, finding files, relative paths, copying,
 * telling design files from others and watching for changes. Tests that need real files share a
 * fixture that writes them into a temporary folder and passes their wide paths to the functions.
 * Several cases ask for a name in another case than the one on disk, which must be found even
 * where the file system tells the two apart. Arrays of found records belong to the caller and go
 * back through dlmSystem_mdlFree.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gsf/gsf.h>

#include "dlmSystem.h"
#include "mdlFile.h"
#include "msCfgVar.h"

namespace fs = std::filesystem;

namespace {

using testSupport::utf8;

WString w(const std::string& s) { return WString(s.c_str()); }

struct MdlFileTest : ::testing::Test
{
    testSupport::TempDir temp{"mdlFile"};
    fs::path dir;
    void SetUp() override { dir = temp.path(); }
    // Variables such as MS_CELL are shared by the process and would otherwise point later tests at
    // a deleted folder.
    void TearDown() override { msCfgVar_reset(); }
    // Creates missing parent folders and replaces an existing file. The stream closes before the
    // function returns, so the bytes are on disk for the call under test.
    void write(const fs::path& p, const std::string& bytes)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    WString path(const std::string& rel) const { return w((dir / rel).string()); }
};

// Builds a compound file with one storage of the given name that holds a small "Models" stream.
// Parts are closed from the inside out, since a container can only be finished once its children
// are.
void writeCompound(const fs::path& p, const char* storage)
{
    gsf_init();
    GError* err = nullptr;
    GsfOutput* out = gsf_output_stdio_new(p.c_str(), &err);
    // In a helper this check only leaves the helper; the calling test goes on.
    ASSERT_NE(out, nullptr);
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    GsfOutput* child = gsf_outfile_new_child(ole, storage, TRUE);
    GsfOutput* stream = gsf_outfile_new_child(GSF_OUTFILE(child), "Models", FALSE);
    gsf_output_write(stream, 4, reinterpret_cast<const guint8*>("data"));
    gsf_output_close(stream);
    g_object_unref(stream);
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    // The container holds its own reference to the output, so the one from creating it is released
    // separately.
    g_object_unref(out);
}

}  // namespace

TEST(MdlFileNames, SplitAndJoinGiveTheFourParts)
{
    struct Case
    {
        const char16_t* path;
        const char *dev, *dir, *name, *ext;
    } cases[] = {
        {u"C:\\a\\b\\table.dict", "C", "\\a\\b\\", "table", "dict"},
        {u"/tmp/x/file.tar.gz", "", "/tmp/x/", "file.tar", "gz"},
        {u"noext", "", "", "noext", ""},
        {u"\\\\server\\share\\x.dgn", "", "\\\\server\\share\\", "x", "dgn"},
        {u"C:..", "C", "", "..", ""},
        {u"dir\\.hidden", "", "dir\\", "", "hidden"},
        {u"a/b:c/x.y", "", "a/b:c/", "x", "y"},
    };
    // The last dot after the last separator starts the extension, so "file.tar.gz" gives
    // "file.tar" and "gz", while ".." stays a name. A colon further into the path, as in "a/b:c/",
    // is no device. Joining the four parts must give back the exact input.
    for (const Case& c : cases) {
        WString dev, dir, name, ext;
        EXPECT_EQ(mdlFile_parseName(c.path, &dev, &dir, &name, &ext), SUCCESS);
        EXPECT_EQ(utf8(dev), c.dev) << utf8(c.path);
        EXPECT_EQ(utf8(dir), c.dir) << utf8(c.path);
        EXPECT_EQ(utf8(name), c.name) << utf8(c.path);
        EXPECT_EQ(utf8(ext), c.ext) << utf8(c.path);
        WString joined;
        mdlFile_buildName(&joined, dev.c_str(), dir.c_str(), name.c_str(), ext.c_str());
        EXPECT_EQ(joined, WString(c.path));
    }
    WString out;
    // Joining adds a separator when the folder lacks one, a backslash here and a slash for
    // "/tmp/x" below. An extension that brings its own dot does not get a second one.
    mdlFile_buildName(&out, u"C", u"a", u"n", u".ext");
    EXPECT_EQ(utf8(out), "C:a\\n.ext");
    mdlFile_buildName(&out, nullptr, u"/tmp/x", u"n", u"e");
    EXPECT_EQ(utf8(out), "/tmp/x/n.e");
    EXPECT_EQ(mdlFile_buildName(nullptr, u"", u"", u"", u""), ERROR);
    EXPECT_EQ(mdlFile_parseName(nullptr, &out, nullptr, nullptr, nullptr), ERROR);
    // The string still held the last joined name, so a failed split clears its outputs.
    EXPECT_TRUE(out.empty());
}

TEST_F(MdlFileTest, FinderMatchesWithoutCaseSortsAndTakesFoldersOnRequest)
{
    write(dir / "Beta.TXT", "12345");
    write(dir / "alpha.txt", "");
    write(dir / "gamma", "");
    write(dir / "sub" / "inner.txt", "");
    findfileinfo* recs = nullptr;
    int count = 0;
    ASSERT_EQ(mdlFile_findFiles(&recs, &count, path("*.txt").c_str(), 0), SUCCESS);
    ASSERT_EQ(count, 2);
    // Sorting ignores case too: by plain character codes "Beta.TXT" would come before "alpha.txt".
    EXPECT_EQ(utf8(recs[0].name), "alpha.txt");
    EXPECT_EQ(utf8(recs[1].name), "Beta.TXT");
    EXPECT_EQ(recs[1].size, 5u);
    EXPECT_EQ(recs[1].attributes & FILEATTR_DIRECTORY, 0u);
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    // The date is packed in local time with the year from bit 16 up and the month in bits 8 to 15,
    // so May 2024 starts as 2024 << 16 | 5 << 8.
    EXPECT_EQ(recs[1].date >> 16, static_cast<UInt32>(t.tm_year + 1900));
    EXPECT_EQ((recs[1].date >> 8) & 0xFF, static_cast<UInt32>(t.tm_mon + 1));
    dlmSystem_mdlFree(recs);

    // "*.*" also finds names without a dot; folders only with attribute 2.
    ASSERT_EQ(mdlFile_findFiles(nullptr, &count, path("*.*").c_str(), 0), SUCCESS);
    EXPECT_EQ(count, 3);
    // The attribute adds folders to the files instead of replacing them: three files and "sub",
    // which sorts last.
    ASSERT_EQ(mdlFile_findFiles(&recs, &count, path("*").c_str(), FILEATTR_DIRECTORY), SUCCESS);
    EXPECT_EQ(count, 4);
    EXPECT_NE(recs[3].attributes & FILEATTR_DIRECTORY, 0u);
    EXPECT_EQ(utf8(recs[3].name), "sub");
    dlmSystem_mdlFree(recs);

    // An exact name in another case, and a folder in another case.
    ASSERT_EQ(mdlFile_findFiles(&recs, &count, path("SUB/INNER.TXT").c_str(), 0), SUCCESS);
    EXPECT_EQ(utf8(recs[0].name), "inner.txt");
    dlmSystem_mdlFree(recs);

    EXPECT_EQ(mdlFile_findFiles(&recs, &count, path("*.none").c_str(), 0), ERROR);
    EXPECT_EQ(count, 0);
    // The pointer still held the freed array of the search before, so a search without a match has
    // to clear it.
    EXPECT_EQ(recs, nullptr);
    // Wildcards work in the last part of the path, not in a folder name, although "sub" would fit.
    EXPECT_EQ(mdlFile_findFiles(&recs, &count, path("s*/inner.txt").c_str(), 0), ERROR);
}

TEST_F(MdlFileTest, FindLooksAlongTheSearchPathWithTheDefaultExtension)
{
    write(dir / "one" / "x.txt", "");
    write(dir / "two" / "Lib.CEL", "");
    // The first folder has no closing separator and the second has one; both forms must work in a
    // list split at semicolons.
    std::string list = (dir / "one").string() + ";" + (dir / "two").string() + "/";
    msCfgVar_define(u"MS_CELL", w(list).c_str(), CFGLEVEL_User);
    WString found;
    // The name has no extension, so the default is added, and "lib.cel" then matches "Lib.CEL".
    // The calls below give the extension without its dot, which works as well.
    ASSERT_EQ(mdlFile_find(&found, u"lib", u"MS_CELL", u".cel"), SUCCESS);
    EXPECT_EQ(utf8(found), (dir / "two" / "Lib.CEL").string());
    // The list itself when no variable has that name.
    ASSERT_EQ(mdlFile_find(&found, u"x", w(list).c_str(), u"txt"), SUCCESS);
    EXPECT_EQ(utf8(found), (dir / "one" / "x.txt").string());
    // A folder is no file.
    EXPECT_EQ(mdlFile_find(&found, u"two", w(dir.string()).c_str(), nullptr), ERROR);
    EXPECT_EQ(mdlFile_find(&found, u"missing", u"MS_CELL", u"cel"), ERROR);
}

TEST(MdlFileRelativePaths, BelowTheFolderOnlyAndDotSegmentsResolve)
{
    WString out;
    // The folder matches despite other case and other slashes, and the rest keeps the spelling of
    // the file path.
    mdlFile_findRelativePath(&out, u"C:\\Data\\Cells\\a.cel", u"c:/data");
    EXPECT_EQ(utf8(out), "Cells\\a.cel");
    // A file that is not below the folder keeps its full path; no ".." steps are made up.
    mdlFile_findRelativePath(&out, u"C:\\Other\\a.cel", u"C:\\Data\\");
    EXPECT_EQ(utf8(out), "C:\\Other\\a.cel");
    // ".." takes away "Cells" and "." drops out, which leaves C:\Data\lib\a.cel.
    mdlFile_resolveRelativePath(&out, u"..\\lib\\.\\a.cel", u"C:\\Data\\Cells\\");
    EXPECT_EQ(utf8(out), "C:\\Data\\lib\\a.cel");
    mdlFile_resolveRelativePath(&out, u"/abs/x", u"C:\\Data");
    EXPECT_EQ(utf8(out), "/abs/x");
    EXPECT_EQ(mdlFile_resolveRelativePath(&out, nullptr, u"x"), ERROR);
}

TEST_F(MdlFileTest, CopyKeepsContentAndTimeAndRefusesTheSameFile)
{
    // The length is given because of the zero byte in the middle, which would otherwise end the
    // string after 'a'.
    write(dir / "src.bin", std::string("a\0b", 3));
    // The time is set far in the past, so the copy can only have it from the source and not from
    // being written just now.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, (dir / "src.bin").c_str(), times, 0);
    // The target comes first and the source second.
    ASSERT_EQ(mdlFile_copy(path("dst.bin").c_str(), path("SRC.BIN").c_str()), SUCCESS);
    std::ifstream in(dir / "dst.bin", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    struct stat st;
    stat((dir / "dst.bin").c_str(), &st);
    EXPECT_EQ(st.st_mtime, 1000000000);
    EXPECT_EQ(mdlFile_copy(path("src.bin").c_str(), path("src.bin").c_str()), ERROR);
    EXPECT_EQ(mdlFile_copy(path("x").c_str(), path("missing").c_str()), ERROR);
    // A missing target folder is an error and is not created.
    EXPECT_EQ(mdlFile_copy(path("nofolder/x").c_str(), path("src.bin").c_str()), ERROR);
}

TEST_F(MdlFileTest, DesignFilesAreCompoundFilesWithDgnMdOrVersion7Headers)
{
    writeCompound(dir / "v8.dgn", "Dgn-Md");
    // This file differs from the one above only in its storage name, so being a compound file with
    // a "Models" stream is not enough.
    writeCompound(dir / "other.doc", "WordDocument");
    // The two version 7 files are equally long and differ in their third and fourth byte, so size
    // alone does not decide. The explicit length keeps the zero byte in the second header.
    write(dir / "v7.dgn", std::string("\x08\x09\xFE\x02", 4) + std::string(1600, '\0'));
    write(dir / "bad7.dgn", std::string("\x08\x09\x00\x03", 4) + std::string(1600, '\0'));
    write(dir / "text.dgn", "hello world");
    write(dir / "form.dgn", "dgnhost design file 1\n");
    EXPECT_TRUE(mdlFile_validDesignFile(path("v8.dgn").c_str()));
    EXPECT_TRUE(mdlFile_validDesignFile(path("V8.DGN").c_str()));
    EXPECT_FALSE(mdlFile_validDesignFile(path("other.doc").c_str()));
    EXPECT_TRUE(mdlFile_validDesignFile(path("v7.dgn").c_str()));
    EXPECT_FALSE(mdlFile_validDesignFile(path("bad7.dgn").c_str()));  // 768 words to follow
    EXPECT_FALSE(mdlFile_validDesignFile(path("text.dgn").c_str()));
    EXPECT_TRUE(mdlFile_validDesignFile(path("form.dgn").c_str()));  // the host's text form
    EXPECT_FALSE(mdlFile_validDesignFile(path("missing.dgn").c_str()));
}

TEST_F(MdlFileTest, WatchListReportsOnlyTheWatchedFiles)
{
    write(dir / "a.txt", "1");
    write(dir / "b.txt", "1");
    MdlFileWatchList* list = mdlFile_createWatchList();
    ASSERT_NE(list, nullptr);
    // The result is the file's index in the list, counted from 0. A file that does not exist yet
    // can be watched if its folder exists; without the folder the result is -1.
    EXPECT_EQ(mdlFile_addWatchedFile(list, path("a.txt").c_str()), 0);
    EXPECT_EQ(mdlFile_addWatchedFile(list, path("new.txt").c_str()), 1);
    EXPECT_EQ(mdlFile_addWatchedFile(list, path("nofolder/x").c_str()), -1);
    EXPECT_EQ(mdlFile_getWatchedFileChanges(list, nullptr, 0), 0);
    // The changed file lies in a watched folder but is not in the list itself, so it must not be
    // reported.
    write(dir / "b.txt", "2");
    EXPECT_EQ(mdlFile_getWatchedFileChanges(list, nullptr, 0), 0);
    write(dir / "new.txt", "created");
    // Filling the array with -1 shows whether a slot was written. The creation of "new.txt" counts
    // as one change and puts its index, 1, into the first slot.
    int changed[4] = {-1, -1, -1, -1};
    EXPECT_EQ(mdlFile_getWatchedFileChanges(list, changed, 4), 1);
    EXPECT_EQ(changed[0], 1);
    // Asking for the changes also uses them up, so a second call finds none.
    EXPECT_EQ(mdlFile_getWatchedFileChanges(list, changed, 4), 0);
    mdlFile_freeWatchList(list);
}
