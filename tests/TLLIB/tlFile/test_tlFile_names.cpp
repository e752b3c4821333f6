/*
 * Checks the name and path helpers of TLLIB: splitting and joining, separators, quotes, Windows
 * naming rules, copy names, and making or removing folders. The first tests work on text in the
 * caller's buffers and touch no disk; the last two use the fixture because they need real files.
 * Functions ending in A do the same for char as the others do for TChar. Return conventions
 * differ: several report TLLIB_SUCCESS or TLLIB_ERROR, others true or false, and some 0 or -1.
 */
#include "tlFileFixture.h"

#include <string>
#include <vector>

TEST(tlFileNames, ParseNameSplitsGuardsLengthAndKeepsAliasedBuffers)
{
    TChar dev[256], dir[256], name[256], ext[256];
    tlFile_parseName(u"C:\\a\\table.dict", dev, dir, name, ext);
    // The device comes without its colon and the extension without its dot, while the folder keeps
    // both outer separators.
    EXPECT_EQ(utf8(dev), "C");
    EXPECT_EQ(utf8(dir), "\\a\\");
    EXPECT_EQ(utf8(name), "table");
    EXPECT_EQ(utf8(ext), "dict");

    // Surrounding quotes are removed before splitting, and a part not wanted may be null.
    tlFile_parseName(u"\"C:\\My Files\\x.txt\"", dev, dir, name, nullptr);
    EXPECT_EQ(utf8(dir), "\\My Files\\");
    EXPECT_EQ(utf8(name), "x");

    // The output that is the input: nothing changes.
    TChar path[256] = u"C:\\a\\b.c";
    // The folder output is the input itself. It keeps the whole path instead of being cut down to
    // "\a\".
    tlFile_parseName(path, nullptr, path, name, ext);
    EXPECT_EQ(utf8(path), "C:\\a\\b.c");

    // 300 characters: split only up to a ";" after a short first part.
    std::u16string longWithList = u"C:\\first\\one.txt;" + std::u16string(283, u'x');
    tlFile_parseName(longWithList.c_str(), dev, dir, name, ext);
    EXPECT_EQ(utf8(dir), "\\first\\");
    EXPECT_EQ(utf8(name), "one");
    // 3 + 297 characters without a ";": nothing is split, and the outputs are emptied so that "C"
    // and "one" from the call before do not remain.
    std::u16string longPlain = u"C:\\" + std::u16string(297, u'y');
    tlFile_parseName(longPlain.c_str(), dev, dir, name, ext);
    EXPECT_EQ(utf8(dev), "");
    EXPECT_EQ(utf8(name), "");

    char adev[256], adir[256], aname[256], aext[256];
    tlFile_parseNameA("D:\\x\\y.z", adev, adir, aname, aext);
    EXPECT_STREQ(adev, "D");
    EXPECT_STREQ(adir, "\\x\\");
    EXPECT_STREQ(aname, "y");
    EXPECT_STREQ(aext, "z");
}

TEST(tlFileNames, BuildNameUnquotesTheFolderAndJoins)
{
    TChar out[256];
    // The quotes around the folder go, and the colon and the dot are put in.
    tlFile_buildName(out, u"C", u"\"\\Program Files\\\"", u"app", u"exe");
    EXPECT_EQ(utf8(out), "C:\\Program Files\\app.exe");
    // Without a device no colon is written, and the missing separator is added in the style of the
    // folder, here "/".
    tlFile_buildName(out, nullptr, u"/tmp/x", u"table", u"lock");
    EXPECT_EQ(utf8(out), "/tmp/x/table.lock");
    // The output may be one of the parts.
    TChar folder[256] = u"C:\\data\\";
    tlFile_buildName(folder, nullptr, folder, u"f", u"dgn");
    EXPECT_EQ(utf8(folder), "C:\\data\\f.dgn");
    char narrow[256];
    tlFile_buildNameA(narrow, "C", "\\d\\", "n", "e");
    EXPECT_STREQ(narrow, "C:\\d\\n.e");
}

TEST(tlFileNames, SeparatorsParentsAndQuotes)
{
    TChar text[256] = u"";
    // TLLIB_ERROR means that nothing was changed: the text is empty or, as further down, already
    // ends in a separator.
    EXPECT_EQ(tlFile_ensureLastDirSeparator(text), TLLIB_ERROR);
    EXPECT_EQ(utf8(text), "");
    TChar folder[256] = u"C:\\a";
    EXPECT_EQ(tlFile_ensureLastDirSeparator(folder), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(folder), "C:\\a\\");
    EXPECT_EQ(tlFile_ensureLastDirSeparator(folder), TLLIB_ERROR);
    // The separator follows the path: "/" here, a backslash for C:\a and for a text without any
    // separator.
    TChar posix[256] = u"/tmp/a";
    tlFile_ensureLastDirSeparator(posix);
    EXPECT_EQ(utf8(posix), "/tmp/a/");
    EXPECT_EQ(tlFile_stripLastDirSeparator(posix), TLLIB_SUCCESS);
    EXPECT_EQ(tlFile_stripLastDirSeparator(posix), TLLIB_ERROR);
    char narrow[16] = "x";
    EXPECT_EQ(tlFile_ensureLastDirSeparatorA(narrow), TLLIB_SUCCESS);
    EXPECT_STREQ(narrow, "x\\");

    TChar out[256];
    // The fourth argument asks for a closing separator, the fifth is the size of the output.
    EXPECT_EQ(tlFile_appendPaths(out, u"C:\\a", u"b", true, 256), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), "C:\\a\\b\\");
    // A size of 8 leaves 7 characters and the terminator, so "bcdef" is cut to "bc", and the call
    // still reports success.
    EXPECT_EQ(tlFile_appendPaths(out, u"C:\\a\\", u"bcdef", false, 8), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), "C:\\a\\bc");

    // A closing separator on the input is ignored. The last argument decides whether the result
    // keeps one.
    EXPECT_EQ(tlFile_getParentDir(out, u"C:\\a\\b\\", false), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), "C:\\a");
    EXPECT_EQ(tlFile_getParentDir(out, u"C:\\a\\b.txt", true), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), "C:\\a\\");
    EXPECT_EQ(tlFile_getParentDir(out, u"name", true), TLLIB_ERROR);
    // A name without a folder has no parent; the output then receives the name itself.
    EXPECT_EQ(utf8(out), "name");

    EXPECT_TRUE(tlFile_hasPath(u"a/b"));
    EXPECT_FALSE(tlFile_hasPath(u"ab"));
    TChar q[256] = u"\"\"x y\"\"";
    EXPECT_TRUE(tlFile_isQuoted(q));
    // One call removes both pairs of quotes, so the second call finds none and returns false.
    EXPECT_TRUE(tlFile_unquote(q));
    EXPECT_EQ(utf8(q), "x y");
    EXPECT_FALSE(tlFile_unquote(q));
}

TEST(tlFileNames, IllegalCharactersAndSanitising)
{
    const TChar* name = u"a*b\\c";
    // The result is the illegal character tested first, not the leftmost: "*" at index 1 is passed
    // over for the backslash at index 3.
    EXPECT_EQ(tlFile_containsIllegalChars(name), name + 3);  // the backslash is tested first
    EXPECT_EQ(tlFile_containsIllegalChars(u"plain name.txt"), nullptr);
    TChar out[256];
    // Spaces and dots are replaced too, so an extension does not survive as one.
    tlFile_sanitiseName(out, u"a/b:c d.e", u'_');
    EXPECT_EQ(utf8(out), "a_b_c_d_e");
}

TEST(tlFileNames, WindowsNameRulesAndTheirMessages)
{
    // The table covers the borders of the rules: 255 characters pass and 256 do not. Reserved
    // words are compared with the whole name, ignoring case, so "lpt1" fails while CON.TXT and
    // COM10 pass. The message quotes the spelling given; for a valid name it stays empty.
    struct Case
    {
        std::u16string name;
        bool valid;
        const char* message;
    } cases[] = {
        {u"", false, "Windows file names cannot be empty."},
        {std::u16string(256, u'a'), false, "Windows file names must be less than 256 characters."},
        {std::u16string(255, u'a'), true, ""},
        {u"a*b", false, "Windows file names cannot contain the character '*'."},
        {u"a:b", false, "Windows file names cannot contain the character ':'."},
        {u"name ", false, "Windows file names cannot end with a space ' ' character."},
        {u"name.", false, "Windows file names cannot end with a dot '.' character."},
        {u"LPT1", false, "Windows file names cannot match the reserved keyword: 'LPT1'"},
        {u"lpt1", false, "Windows file names cannot match the reserved keyword: 'lpt1'"},
        {u"Con", false, "Windows file names cannot match the reserved keyword: 'Con'"},
        {u"CON.TXT", true, ""},
        {u"COM10", true, ""},
    };
    for (const Case& c : cases) {
        TChar message[256] = u"";
        EXPECT_EQ(tlFile_nameIsValidForWindows(c.name.c_str(), message, 256), c.valid) << utf8(c.name);
        EXPECT_EQ(utf8(message), c.message) << utf8(c.name);
    }
    TChar small[8];
    EXPECT_FALSE(tlFile_nameIsValidForWindows(u"", small, 8));
    // The message is cut to the size given: 7 characters and the terminator fill the 8.
    EXPECT_EQ(utf8(small), "Windows");
    EXPECT_FALSE(tlFile_nameIsValidForWindows(nullptr, small, 8));
}

namespace {
// Callback for the copy names: nonzero means the name is taken. data is the vector passed next to
// the callback, and the comparison is exact, letter case included.
int takenNames(const TChar* name, void* data)
{
    auto* taken = static_cast<std::vector<std::u16string>*>(data);
    for (const auto& t : *taken)
        if (t == name)
            return 1;
    return 0;
}
}  // namespace

TEST(tlFileNames, UniqueCopyNamesCountOn)
{
    TChar out[256];
    std::vector<std::u16string> taken;
    // A plain name gets the prefix even though "x" itself is free.
    ASSERT_EQ(tlFile_getUniqueCopyFileName(out, u"x", takenNames, &taken), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(out), "Copy of x");
    taken = {u"Copy of x"};
    tlFile_getUniqueCopyFileName(out, u"x", takenNames, &taken);
    EXPECT_EQ(utf8(out), "Copy (2) of x");
    // Counting goes on until the callback reports a free name: the plain copy and number 2 are
    // taken, so 3 is next.
    taken = {u"Copy of x", u"Copy (2) of x"};
    tlFile_getUniqueCopyFileName(out, u"x", takenNames, &taken);
    EXPECT_EQ(utf8(out), "Copy (3) of x");
    taken = {u"Copy (3) of base"};
    // A name that already has the form of a copy is tried unchanged first. The callback sees the
    // different letter case as another name, so it is free.
    tlFile_getUniqueCopyFileName(out, u"copy (3) OF base", takenNames, &taken);
    EXPECT_EQ(utf8(out), "copy (3) OF base");  // free as it stands
    taken = {u"Copy (3) of base"};
    // The number is read from the name and raised, 3 to 4, and no second prefix is put in front.
    tlFile_getUniqueCopyFileName(out, u"Copy (3) of base", takenNames, &taken);
    EXPECT_EQ(utf8(out), "Copy (4) of base");
    taken = {u"COPY OF y"};
    // The prefix is recognised in any letter case but rebuilt in the usual spelling. Without a
    // number it counts as the first copy, so 2 follows.
    tlFile_getUniqueCopyFileName(out, u"COPY OF y", takenNames, &taken);
    EXPECT_EQ(utf8(out), "Copy (2) of y");
    EXPECT_EQ(tlFile_getUniqueCopyFileName(out, u"x", nullptr, nullptr), TLLIB_ERROR);
}

TEST_F(TlFileTest, ExistenceFoldersAndParentNames)
{
    write("sub/deeper/file.txt", "x");
    // Existence ignores letter case here, but a folder does not count as an existing file; folders
    // have tlFile_dirExists.
    EXPECT_TRUE(tlFile_exists(p("sub/deeper/FILE.TXT").c_str()));
    EXPECT_TRUE(tlFile_existsA((dir / "sub/deeper/file.txt").c_str()));
    EXPECT_FALSE(tlFile_exists(p("sub").c_str()));
    EXPECT_TRUE(tlFile_dirExists(p("sub").c_str()));
    EXPECT_TRUE(tlFile_dirExists(p("sub/").c_str()));
    EXPECT_FALSE(tlFile_dirExists(p("sub/deeper/file.txt").c_str()));
    EXPECT_TRUE(tlFile_pathIsDirectory(p("sub/deeper").c_str()));
    EXPECT_TRUE(tlFile_matchProperties(p("sub/*/*.txt").c_str(), 0) == false);  // no wildcard folders here
    EXPECT_TRUE(tlFile_matchProperties(p("sub/deeper/*.t?t").c_str(), 0));
    write("sub/other/a", "");
    write("sub/plain.txt", "");
    // deeper and other count, plain.txt does not.
    EXPECT_EQ(tlFile_countSubDirs(p("sub").c_str()), 2);

    TChar name[256];
    EXPECT_EQ(tlFile_getParentDirName(name, p("sub/deeper/file.txt").c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(name), "deeper");
    // With a closing slash the last folder is the answer; without it, the folder holding the file.
    EXPECT_EQ(tlFile_getParentDirName(name, p("sub/deeper/").c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(utf8(name), "deeper");
    // Fails for a path that names nothing on disk, although its text does have a parent.
    EXPECT_EQ(tlFile_getParentDirName(name, p("nothing").c_str()), TLLIB_ERROR);

    findfileinfo info;
    ASSERT_TRUE(tlFile_getInfo(p("sub/deeper/file.txt").c_str(), &info));
    EXPECT_EQ(utf8(info.name), "file.txt");
    EXPECT_EQ(info.size, 1u);
    define(u"TOP", dir.string() + "/");
    // The variable is expanded first; its value ends in a slash, so "sub" can follow directly.
    // Folders are described too, marked by an attribute bit.
    ASSERT_TRUE(tlFile_getInfo(u"$(TOP)sub", &info));
    EXPECT_NE(info.attributes & FILEATTR_DIRECTORY, 0u);
}

TEST_F(TlFileTest, MakingAndRemovingFoldersWithFileSystemCalls)
{
    // Missing parents are created along the way, as a and a/b do not exist yet.
    EXPECT_EQ(tlFile_mkdir(p("a/b/c").c_str()), 0);
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    // With false the call only checks; with true it creates what is missing.
    EXPECT_EQ(tlFile_ensurePathExists(p("x/y/").c_str(), false), TLLIB_ERROR);
    EXPECT_EQ(tlFile_ensurePathExists(p("x/y/").c_str(), true), TLLIB_SUCCESS);
    EXPECT_TRUE(fs::is_directory(dir / "x/y"));
    EXPECT_EQ(tlFile_VBAMakeDirectory(p("v/w").c_str()), TLLIB_SUCCESS);
    // A folder that already exists counts as success, so the call can be repeated.
    EXPECT_EQ(tlFile_VBAMakeDirectory(p("v/w").c_str()), TLLIB_SUCCESS);
    EXPECT_TRUE(fs::is_directory(dir / "v/w"));
    EXPECT_EQ(tlFile_VBAMakeDirectory(u"relative-without-parent"), TLLIB_ERROR);
    // Command text in a name stays a name.
    EXPECT_EQ(tlFile_VBAMakeDirectory(p("q\" & Kill \"x").c_str()), TLLIB_SUCCESS);
    EXPECT_TRUE(fs::is_directory(dir / "q\" & Kill \"x"));

    EXPECT_EQ(tlFile_removeDir(p("a/b").c_str()), -1);  // not empty
    EXPECT_EQ(tlFile_removeDir(p("a/b/c").c_str()), 0);
    // Works only now that a/b/c is gone and a/b is empty. The repeated call finds no folder and
    // fails.
    EXPECT_EQ(tlFile_VBARemoveDirectory(p("a/b").c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(tlFile_VBARemoveDirectory(p("a/b").c_str()), TLLIB_ERROR);
    write("r/old.txt", "1");
    // The source is matched ignoring letter case, so OLD.txt moves old.txt.
    EXPECT_EQ(tlFile_rename(p("r/OLD.txt").c_str(), p("r/new.txt").c_str()), 0);
    EXPECT_TRUE(exists("r/new.txt"));
    // The source has been renamed away by the call above, so nothing matches any more.
    EXPECT_EQ(tlFile_rename(p("r/old.txt").c_str(), p("r/n2.txt").c_str()), -1);
}
