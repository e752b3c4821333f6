// The host's configuration-file processor: the operators, levels, locks,
// includes, and a file with a syntax error that defines nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "testSupport.h"

namespace {

// Variables live in one store reached through free functions, so it is reset on both sides of each
// test: before, so that leftovers of other tests don't count, and after, so that none are left
// behind.
struct CfgVarFile : ::testing::Test
{
    testSupport::TempDir temp{"cfgVarFile"};
    void SetUp() override { msCfgVar_reset(); }
    void TearDown() override { msCfgVar_reset(); }
    std::string write(const char* name, const std::string& content)
    {
        std::string path = temp.str() + "/" + name;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to the processor.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Gives the stored text without expanding it, so a kept $(NAME) stays visible. The marker text
    // tells a missing variable from one that is defined with an empty value.
    static std::u16string raw(const char16_t* name, ConfigurationVariableLevel* level = nullptr, bool* locked = nullptr)
    {
        WString value;
        if (msCfgVar_getRaw(name, &value, level, locked) != SUCCESS)
            return u"<undefined>";
        return value;
    }
    // Passes on the processor's answer: 0 for success, a positive number for the line where
    // processing stopped, -1 when the file itself can't be read.
    static int process(const std::string& path, ConfigurationVariableLevel level = CFGLEVEL_Application)
    {
        return mdlSystem_processCfgVarFile(testSupport::wide(path).c_str(), level);
    }
};

TEST_F(CfgVarFile, OperatorsCombineWithTheCurrentValue)
{
    msCfgVar_define(u"PLUS", u"a", CFGLEVEL_System);
    msCfgVar_define(u"AFTER", u"a", CFGLEVEL_System);
    msCfgVar_define(u"BEFORE", u"a", CFGLEVEL_System);
    msCfgVar_define(u"COLON", u"a", CFGLEVEL_System);
    // Starting from "a", + and : join with a blank, > appends after a semicolon and < puts the new
    // text in front. EMPTY has no earlier value, so it becomes plain "b" without a separator. In
    // REF, ${SET} is replaced while the line is read and gives "two", the later of the two
    // assignments, while $(SET) is stored as written.
    std::string path = write("ops.cfg", "# a comment line\n"
                                        "SET = one   # trailing comment\n"
                                        "SET = two\n"
                                        "PLUS + b\n"
                                        "AFTER > b\n"
                                        "BEFORE < b\n"
                                        "COLON : b\n"
                                        "EMPTY : b\n"
                                        "REF = ${SET}/x $(SET)/y\n"
                                        "\n");
    ASSERT_EQ(process(path), 0);
    struct Case
    {
        const char16_t* name;
        const char16_t* value;
    };
    for (Case c : {Case{u"SET", u"two"}, Case{u"PLUS", u"a b"}, Case{u"AFTER", u"a;b"}, Case{u"BEFORE", u"b;a"},
                   Case{u"COLON", u"a b"}, Case{u"EMPTY", u"b"}, Case{u"REF", u"two/x $(SET)/y"}})
        EXPECT_EQ(raw(c.name), c.value) << testSupport::utf8(c.name);
    // -9 is no valid level, so the check below can't pass unless the call really wrote one.
    ConfigurationVariableLevel level = -9;
    raw(u"SET", &level);
    EXPECT_EQ(level, CFGLEVEL_Application);
}

TEST_F(CfgVarFile, LevelsLocksAndIncludes)
{
    write("inner.cfg", "INNER = from include\n%include outer.cfg\n");  // a file being read is not read again
    // %level 6 takes the place of the Application level passed by process() and also holds inside
    // the included file, which is why INNER ends up at User level. The lock comes last because a
    // locked variable can no longer be defined.
    std::string path = write("outer.cfg", "%level 6\n"
                                          "USERVAR = u\n"
                                          "%include inner.cfg\n"
                                          "%lock USERVAR\n");
    ASSERT_EQ(process(path), 0);
    ConfigurationVariableLevel level = -9;
    bool locked = false;
    EXPECT_EQ(raw(u"USERVAR", &level, &locked), u"u");
    EXPECT_EQ(level, CFGLEVEL_User);
    EXPECT_TRUE(locked);
    EXPECT_EQ(raw(u"INNER", &level), u"from include");
    EXPECT_EQ(level, CFGLEVEL_User);
}

TEST_F(CfgVarFile, ASyntaxErrorDefinesNothing)
{
    struct Case
    {
        const char* content;
        int answer;
    };
    const Case cases[] = {
        {"GOOD = 1\nthis is no definition\n", 2},  {"GOOD = 1\n%if defined(X)\n", 2}, {"GOOD = 1\n%level 9\n", 2},
        {"GOOD = 1\n\n%include missing.cfg\n", 3}, {"GOOD = 1\nBAD NAME = 2\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(process(write("bad.cfg", c.content)), c.answer);
        EXPECT_EQ(raw(u"GOOD"), u"<undefined>");
    }
    // A missing main file gives -1, unlike a missing included file, which gives the line of its
    // %include.
    EXPECT_EQ(process(temp.str() + "/none.cfg"), -1);
    EXPECT_EQ(mdlSystem_processCfgVarFile(nullptr, CFGLEVEL_User), -1);
}

}  // namespace

namespace {

// The conditions keep their lines only when they hold; blocks nest.
TEST_F(CfgVarFile, ConditionalBlocksKeepTheirLinesWhenTheyHold)
{
    std::string present = write("present.cfg", "FROM_TEMPLATE = yes\n");
    msCfgVar_define(u"SERVER", u"s", CFGLEVEL_System);
    // CLIENT is undefined, so the outer block holds and its two inner conditions are judged on
    // their own. SERVER was defined before the file was read, so NO_SERVER is skipped. The last
    // block shows that a condition sees definitions made earlier in the same file.
    std::string path = write("app.cfg", "%if !defined (CLIENT)\n"
                                        "\t%if exists (" +
                                            present +
                                            ")\n"
                                            "\t\t%include " +
                                            present +
                                            "\n"
                                            "\t%endif\n"
                                            "\t%if exists (" +
                                            temp.str() +
                                            "/absent.cfg)\n"
                                            "\t\tABSENT = 1\n"
                                            "\t%endif\n"
                                            "%endif\n"
                                            "%if !defined (SERVER)\n"
                                            "NO_SERVER = 1\n"
                                            "%endif\n"
                                            "LATER = 1\n"
                                            "%if defined (LATER)\n"
                                            "SEEN_LATER = 1\n"
                                            "%endif\n");
    ASSERT_EQ(process(path), 0);
    EXPECT_EQ(raw(u"FROM_TEMPLATE"), u"yes");
    EXPECT_EQ(raw(u"ABSENT"), u"<undefined>");
    EXPECT_EQ(raw(u"NO_SERVER"), u"<undefined>");
    EXPECT_EQ(raw(u"SEEN_LATER"), u"1");

    const std::pair<const char*, int> bad[] = {
        {"A = 1\n%endif\n", 2},
        {"%if sometimes (X)\nA = 1\n%endif\n", 1},
        {"%if defined (X)\nA = 1\n", 2},
    };
    for (const auto& [content, line] : bad) {
        SCOPED_TRACE(content);
        EXPECT_EQ(process(write("bad.cfg", content)), line);
        EXPECT_EQ(raw(u"A"), u"<undefined>");
    }
}

}  // namespace
