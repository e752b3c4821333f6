// Configuration files: where a variable is assigned, file lists named by a
// variable, values whose folder is checked, and the listing of variables.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dlmSystem.h"
#include "msCfgVar.h"
#include "tlConfig.h"
#include "tlStringDynamic.h"

namespace {

using testSupport::wide;

// tlConfig_findVariable reports the file with backslashes, so expected paths built with "/" are
// converted before comparing.
std::u16string backslashed(std::u16string s)
{
    for (char16_t& c : s)
        if (c == u'/')
            c = u'\\';
    return s;
}

// Gives each test its own temporary folder and keeps the outputs of a search as members, so a test
// can look at them after find(). The value is a heap text owned by the fixture.
class ConfigFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        msCfgVar_reset();
        dir = temp.str();
    }
    void TearDown() override
    {
        // Frees the value of the last search, also when an assertion ended the test early. Tests
        // that search again free it themselves in between.
        tlStringDynamic_free(&value);
        msCfgVar_reset();
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::u16string wpath(const std::string& name) const { return wide(path(name)); }
    // The name may contain folders, such as "main/sub/inc.cfg"; they are created first because a
    // stream does not create them. Binary mode keeps "\n" and "\r\n" apart, and the stream closes
    // with the statement, before the search reads the file.
    void write(const std::string& name, const std::string& text) const
    {
        std::string full = path(name);
        std::string folder = full.substr(0, full.rfind('/'));
        std::filesystem::create_directories(folder);
        std::ofstream(full, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // tlConfig_findVariable on one file with the levels given.
    int find(const std::string& name, const std::u16string& spec, int current = 6, int found = 6, bool includes = true)
    {
        currentLevel = current;
        foundLevel = found;
        locked = false;
        op = 0;
        file[0] = 0;
        return tlConfig_findVariable(wide(name).c_str(), &value, &op, file, &currentLevel, &foundLevel, &locked,
                                     includes, spec.c_str());
    }
    // Keeps "not found" (null) apart from an empty value.
    std::u16string valueText() const { return value ? std::u16string(value) : u"(null)"; }

    testSupport::TempDir temp{"tlConfigFile"};
    std::string dir;
    TChar* value = nullptr;
    TChar op = 0;
    TChar file[512];
    int currentLevel = 0, foundLevel = 0;
    bool locked = false;
};

}  // namespace

TEST_F(ConfigFiles, OperatorsCombineTheValue)
{
    // Step by step: "=" sets "1", "+" appends after a blank for "1 2", ">" appends after a
    // semicolon for "1 2;3", and "<" puts its text in front for "0;1 2;3". Blanks around the
    // operator are optional, both line ends are accepted, and OTHER plays no part.
    write("ops.cfg", "VAR = 1\nVAR + 2\r\nVAR > 3\n  VAR<0  \nOTHER = 9\n");
    EXPECT_EQ(find("VAR", wpath("ops.cfg")), 0);
    EXPECT_EQ(valueText(), u"0;1 2;3");
    // Holds the operator of the last assignment that counted.
    EXPECT_EQ(op, u'<');
    EXPECT_EQ(std::u16string(file), backslashed(wpath("ops.cfg")));  // "/" made "\"
    EXPECT_EQ(foundLevel, 6);
    EXPECT_FALSE(locked);

    // ":" sets an empty value and appends to one that exists.
    tlStringDynamic_free(&value);
    // The last line has an operator but no text, so just the separator is added: "a b" becomes "a
    // b;".
    write("colon.cfg", "VAR : a\nVAR : b\nVAR > \n");
    EXPECT_EQ(find("VAR", wpath("colon.cfg")), 0);
    EXPECT_EQ(valueText(), u"a b;");
}

TEST_F(ConfigFiles, LockStopsLaterAssignments)
{
    // Both assignments after the lock are passed over, even the "=" that would replace the value,
    // and the caller learns of the lock through its flag.
    write("lock.cfg", "VAR = 1\n%lock var\n%LOCK VAR\nVAR + 2\nVAR = 3\n");
    EXPECT_EQ(find("VAR", wpath("lock.cfg")), 0);
    EXPECT_EQ(valueText(), u"1");
    EXPECT_TRUE(locked);
}

TEST_F(ConfigFiles, LevelsDecideWhatCounts)
{
    // The search starts with 3 as the level already found. The directive lowers the current level
    // to 2, so the assignment ranks below what is known and does not count, which makes the result
    // a failure.
    write("levels.cfg", "%level 2\nVAR = low\n");
    EXPECT_EQ(find("VAR", wpath("levels.cfg"), 3, 3), 0x8000);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(currentLevel, 2);  // the level directive holds for the caller too
    EXPECT_EQ(foundLevel, 3);

    // The second directive raises the level to 6, which is above 3, so its assignment counts and 6
    // is reported as found. It also shows that blanks after "%" and mixed case are accepted.
    write("levels6.cfg", "%level 2\nVAR = low\n% Level   6\nVAR = high\n");
    EXPECT_EQ(find("VAR", wpath("levels6.cfg"), 3, 3), 0);
    EXPECT_EQ(valueText(), u"high");
    EXPECT_EQ(foundLevel, 6);
}

TEST_F(ConfigFiles, CommentsBareNamesAndReferences)
{
    ASSERT_EQ(msCfgVar_define(u"H11_BASE", u"/srv/base", CFGLEVEL_System), 0);
    // Just the last line assigns VAR: the others are comments, a longer name that begins with VAR,
    // and a name in another case. The trailing comment is cut from the value.
    write("misc.cfg", "# VAR = commented\n"
                      "   # VAR = indented comment\n"
                      "\n"
                      "VARIABLE = longer name\n"
                      "var = other case\n"
                      "VAR = ${H11_BASE}/x $(H11_BASE) # trailing comment\n");
    EXPECT_EQ(find("VAR", wpath("misc.cfg")), 0);
    EXPECT_EQ(valueText(), u"/srv/base/x $(H11_BASE)");  // ${} expanded, $() kept

    // A line with the name alone counts and leaves the value as it is.
    write("bare.cfg", "VAR\n");
    tlStringDynamic_free(&value);
    tlStringDynamic_add(&value, u"kept");
    // Level 4 is above the 2 already found, so the bare name raises foundLevel to 4 while the text
    // added beforehand stays. There is no operator, so op remains 0.
    EXPECT_EQ(find("VAR", wpath("bare.cfg"), 4, 2), 0);
    EXPECT_EQ(valueText(), u"kept");
    EXPECT_EQ(op, 0);
    EXPECT_EQ(foundLevel, 4);
    EXPECT_EQ(std::u16string(file), backslashed(wpath("bare.cfg")));
}

TEST_F(ConfigFiles, IncludesResolveAgainstTheirFileWithoutChangingFolder)
{
    // The bare %include and the missing file are passed over without failing the search.
    write("main/main.cfg", "VAR = main\n%include sub/inc.cfg\n%include\n%include missing.cfg\n");
    // "../tail.cfg" is meant from main/sub, the folder of this file, not from that of main.cfg or
    // the working folder.
    write("main/sub/inc.cfg", "VAR > included\n%include ../tail.cfg\n");
    write("main/tail.cfg", "VAR > tail\n");
    char before[PATH_MAX];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    EXPECT_EQ(find("VAR", wpath("main/main.cfg")), 0);
    EXPECT_EQ(valueText(), u"main;included;tail");
    // The path is joined but not shortened, so "sub/.." remains. It names the file of the last
    // assignment that counted.
    EXPECT_EQ(std::u16string(file), backslashed(wpath("main/sub/../tail.cfg")));
    char after[PATH_MAX];
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    // The working folder belongs to the whole process, so includes have to be resolved without
    // moving it.
    EXPECT_STREQ(before, after);

    tlStringDynamic_free(&value);
    EXPECT_EQ(find("VAR", wpath("main/main.cfg"), 6, 6, false), 0);
    EXPECT_EQ(valueText(), u"main");  // includes not followed
}

TEST_F(ConfigFiles, IncludeCyclesStop)
{
    write("a.cfg", "VAR > a\n%include b.cfg\n");
    // This file includes both the file that included it and itself. Neither is read again, so each
    // value appears once: "a;b".
    write("b.cfg", "VAR > b\n%include a.cfg\n%include b.cfg\n");
    EXPECT_EQ(find("VAR", wpath("a.cfg")), 0);
    EXPECT_EQ(valueText(), u"a;b");
}

TEST_F(ConfigFiles, WildcardSpecificationReadsEveryMatch)
{
    write("multi/a.cfg", "VAR > a\n");
    write("multi/b.cfg", "VAR > b\n");
    write("multi/c.cfg", "VAR > c\n");
    write("multi/skip.txt", "VAR > txt\n");
    // Since ">" appends, the value shows the reading order: c.cfg, then b.cfg, then a.cfg.
    // skip.txt does not match the pattern.
    EXPECT_EQ(find("VAR", wpath("multi/*.cfg")), 0);
    EXPECT_EQ(valueText(), u"c;b;a");  // the last match first, the first last

    // The default file is $(MSDIR)config\mslocal.cfg.
    tlStringDynamic_free(&value);
    // MSDIR needs its trailing slash, because the default path adds "config" directly behind it.
    ASSERT_EQ(msCfgVar_define(u"MSDIR", (wpath("ms") + u"/").c_str(), CFGLEVEL_System), 0);
    write("ms/config/mslocal.cfg", "VAR = local\n");
    // This call does not go through find(), so the levels and the lock flag are set by hand. The
    // operator and file outputs are null, which is allowed.
    currentLevel = foundLevel = 0;
    locked = false;
    EXPECT_EQ(
        tlConfig_findVariable(u"VAR", &value, nullptr, nullptr, &currentLevel, &foundLevel, &locked, true, nullptr), 0);
    EXPECT_EQ(valueText(), u"local");
}

TEST_F(ConfigFiles, FindVariableFailures)
{
    // A missing file and a file without the variable give the same status, so a caller cannot tell
    // them apart by it.
    EXPECT_EQ(find("VAR", wpath("none.cfg")), 0x8000);
    write("other.cfg", "OTHER = 1\n");
    EXPECT_EQ(find("VAR", wpath("other.cfg")), 0x8000);
    EXPECT_EQ(value, nullptr);
    int level = 0;
    bool flag = false;
    // Name, value, current level and lock flag are each required; one of them is null in each of
    // these four calls.
    EXPECT_EQ(tlConfig_findVariable(nullptr, &value, nullptr, nullptr, &level, &level, &flag, true, u"x"), 0x8000);
    EXPECT_EQ(tlConfig_findVariable(u"VAR", nullptr, nullptr, nullptr, &level, &level, &flag, true, u"x"), 0x8000);
    EXPECT_EQ(tlConfig_findVariable(u"VAR", &value, nullptr, nullptr, nullptr, &level, &flag, true, u"x"), 0x8000);
    EXPECT_EQ(tlConfig_findVariable(u"VAR", &value, nullptr, nullptr, &level, &level, nullptr, true, u"x"), 0x8000);
}

TEST_F(ConfigFiles, FileListsOfAVariable)
{
    write("lists/b.dgn", "b");
    write("lists/a.dgn", "a");
    write("lists/b c.cel", "c");
    // Covers a pattern, a blank after the separator, a file that does not exist, a quoted name
    // with a blank, and empty entries at the end.
    std::u16string listValue =
        wpath("lists/*.dgn") + u"; " + wpath("missing.dgn") + u";\"" + wpath("lists/b c.cel") + u"\";;";
    ASSERT_EQ(msCfgVar_define(u"H11_LIST", listValue.c_str(), CFGLEVEL_User), 0);

    TChar* list = tlConfig_getExpandedCfgVarFileList(u"H11_LIST", true);
    ASSERT_NE(list, nullptr);
    // The pattern is replaced by its matches, with a.dgn first although b.dgn was written first.
    // The missing file is kept, while quotes, the leading blank and empty entries are dropped.
    EXPECT_EQ(std::u16string(list), wpath("lists/a.dgn") + u";" + wpath("lists/b.dgn") + u";" + wpath("missing.dgn") +
                                        u";" + wpath("lists/b c.cel"));
    tlConfig_free(list);

    // With false the list is not taken apart: the value comes back unchanged, pattern and quotes
    // included. The caller frees the result in both modes.
    list = tlConfig_getExpandedCfgVarFileList(u"H11_LIST", false);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(list), listValue);
    tlConfig_free(list);

    ASSERT_EQ(msCfgVar_define(u"H11_DIR", wpath("lists").c_str(), CFGLEVEL_User), 0);
    list = tlConfig_getExpandedCfgVarFileList(u"$(H11_DIR)/a.*", true);  // a macro text
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(list), wpath("lists/a.dgn"));
    tlConfig_free(list);

    EXPECT_EQ(tlConfig_getExpandedCfgVarFileList(u"H11_UNSET", true), nullptr);
    EXPECT_EQ(tlConfig_getExpandedCfgVarFileList(nullptr, true), nullptr);
}

TEST_F(ConfigFiles, DefaultWithFolderCheck)
{
    TChar out[512];
    // Unset, with a default file path: its folder is created.
    std::u16string defaultPath = wpath("new/sub/settings.xml");
    // The last two arguments tell that the value is a file path and that a missing folder is to be
    // created. So "new/sub" is made, while settings.xml is taken as the file name.
    EXPECT_EQ(tlConfig_getExpandedWithDefaultExt(out, u"H11_SETTINGS", defaultPath.c_str(), nullptr, 6, false, false,
                                                 false, 512, true, true),
              0);
    EXPECT_EQ(std::u16string(out), defaultPath);
    struct stat st;
    EXPECT_EQ(stat(path("new/sub").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // A folder value that exists.
    ASSERT_EQ(msCfgVar_define(u"H11_FOLDER", (wpath("new") + u"/").c_str(), CFGLEVEL_User), 0);
    EXPECT_EQ(tlConfig_getExpandedWithDefaultExt(out, u"H11_FOLDER", nullptr, nullptr, 6, false, false, false, 512,
                                                 false, false),
              0);
    // A missing folder: the look-up's failure, or created on request.
    ASSERT_EQ(msCfgVar_define(u"H11_FOLDER", wpath("made/here").c_str(), CFGLEVEL_User), 0);
    EXPECT_NE(tlConfig_getExpandedWithDefaultExt(out, u"H11_FOLDER", nullptr, nullptr, 6, false, false, false, 512,
                                                 false, false),
              0);
    // Without the request to create, the failing check must leave the disk as it was; not even the
    // parent folder may appear.
    EXPECT_NE(stat(path("made").c_str(), &st), 0);
    // The same value with creation allowed. It is a folder path this time, so "here" is created as
    // well, along with its parent.
    EXPECT_EQ(tlConfig_getExpandedWithDefaultExt(out, u"H11_FOLDER", nullptr, nullptr, 6, false, false, false, 512,
                                                 false, true),
              0);
    EXPECT_EQ(stat(path("made/here").c_str(), &st), 0);
    // Unset without a default: the read's failure.
    EXPECT_EQ(tlConfig_getExpandedWithDefaultExt(out, u"H11_UNSET", nullptr, nullptr, 6, false, false, false, 512,
                                                 false, true),
              0x8000);
}

TEST_F(ConfigFiles, DumpOfVariables)
{
    ASSERT_EQ(msCfgVar_define(u"H11_DUMP_A", u"alpha", CFGLEVEL_User), 0);
    ASSERT_EQ(msCfgVar_lock(u"H11_DUMP_A"), 0);
    ASSERT_EQ(msCfgVar_define(u"H11_DUMP_B", u"$(H11_DUMP_A)/beta", CFGLEVEL_System), 0);
    ASSERT_EQ(msCfgVar_define(u"H11_OTHER", u"x", CFGLEVEL_System), 0);

    // The pattern is in lower case and still matches, so names are compared without regard to case
    // here. H11_OTHER does not match it.
    EXPECT_EQ(tlConfig_outputSubset(wpath("dump.cfg").c_str(), u"h11_dump_*", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME,
                                    true, true, true),
              0);
    // Fills up to the column width but never shortens: the larger of both lengths is used, so a
    // longer name would push the columns to the right instead of losing its end.
    auto padded = [](std::string text, size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
    // The columns are the number, the name in 50 characters, the level in 19 and the lock mark in
    // 10, which stays blank for an unlocked variable. The second value is listed with
    // $(H11_DUMP_A) unexpanded.
    std::string expected = "    0)  " + padded("H11_DUMP_A", 50) + " : " + padded("User", 19) + padded("<Locked>", 10) +
                           "= alpha\r\n" + "    1)  " + padded("H11_DUMP_B", 50) + " : " + padded("System", 19) +
                           padded("", 10) + "= $(H11_DUMP_A)/beta\r\n";
    EXPECT_EQ(read("dump.cfg"), expected);

    // An exclusion filter at the same level; no number, level or lock.
    EXPECT_EQ(tlConfig_outputSubset(wpath("dump2.cfg").c_str(), u"H11_*", u"[H11_DUMP_B,H11_OTHER]",
                                    TLSTRING_WILDCARD_LEVEL_EXTENDED, false, false, false),
              0);
    EXPECT_EQ(read("dump2.cfg"), padded("H11_DUMP_A", 50) + " = alpha\r\n");

    // Unlike the default with folder check, the listing does not create a missing folder; it
    // fails.
    EXPECT_EQ(tlConfig_outputSubset(wpath("no/such/dir/dump.cfg").c_str(), u"*", nullptr,
                                    TLSTRING_WILDCARD_LEVEL_FILENAME, true, true, true),
              0x8000);
    EXPECT_EQ(tlConfig_outputSubset(nullptr, u"*", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, true, true, true),
              0x8000);
}

TEST_F(ConfigFiles, DumpClassSettingsCanBeReplaced)
{
    ASSERT_EQ(msCfgVar_define(u"H11_ONE", u"1", CFGLEVEL_User), 0);
    FILE* out = std::fopen(path("class.txt").c_str(), "w");
    ASSERT_NE(out, nullptr);
    tlConfig_iterateClass dump(out, u"H11_*", nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME, true, false, false, false);
    // The callback is called directly, so the test chooses name, value and order itself and no
    // iteration over the host's variables is involved.
    dump.OnVariable(u"H11_ONE", u"1", CFGLEVEL_User, false);
    dump.OnVariable(nullptr, u"1", CFGLEVEL_User, false);   // no name: passed over
    dump.OnVariable(u"OTHER", u"1", CFGLEVEL_User, false);  // filtered out
    bool showValue = true;
    bool number = false;
    // A null pointer leaves that setting as it is. Just the number is switched off and the value
    // switched on; the output file and the H11_* filter remain in force.
    dump.SetOptions(nullptr, nullptr, nullptr, nullptr, &number, nullptr, nullptr, &showValue);
    dump.OnVariable(u"H11_TWO", u"2", CFGLEVEL_User, false);
    EXPECT_EQ(dump.GetCount(), 1);
    // The output is buffered by stdio, so the file has to be closed before its content is read
    // back.
    std::fclose(out);
    std::string padded = "H11_ONE";
    padded.resize(50, ' ');
    std::string two = "H11_TWO";
    two.resize(50, ' ');
    // The first line was written with a number and without its value, the second the other way
    // round. Lines end in "\n" here, whereas the listing by tlConfig_outputSubset has "\r\n".
    EXPECT_EQ(read("class.txt"), "    0)  " + padded + " = \n" + two + " = 2\n");
}

TEST_F(ConfigFiles, ConditionalBlocksCountOnlyWhenTheyHold)
{
    write("present.cfg", "# here\n");
    msCfgVar_define(u"SERVER", u"s", CFGLEVEL_System);
    // SERVER is defined, so the first block is skipped and cannot replace "1". The file in the
    // second block exists and its nested condition holds, so "+ 2" gives "1 2". The last block
    // names a file that was never written, so "absent" is not appended. Tabs before a directive do
    // no harm.
    write("if.cfg", "VAR = 1\n"
                    "%if !defined (SERVER)\n"
                    "VAR = server missing\n"
                    "%endif\n"
                    "%if exists (" +
                        path("present.cfg") +
                        ")\n"
                        "\t%if defined (SERVER)\n"
                        "\t\tVAR + 2\n"
                        "\t%endif\n"
                        "%endif\n"
                        "%if exists (" +
                        path("absent.cfg") +
                        ")\n"
                        "VAR + absent\n"
                        "%endif\n");
    EXPECT_EQ(find("VAR", wpath("if.cfg")), 0);
    EXPECT_EQ(valueText(), u"1 2");
}
