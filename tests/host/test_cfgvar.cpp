/*
 * Exercises the configuration variable store through its public calls, from single definitions to
 * whole files and the process environment. Values are stored as written and go through macro
 * expansion when they are read, so many tests compare the raw text with the expanded one. The
 * store is shared by all tests, and the fixture resets it around each of them; environment
 * variables and the locale are outside it and are put back by the tests that change them. The
 * helpers turn a failed call into a marker string, so that one comparison covers both status and
 * value.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <pthread.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msMacro.h"

namespace {

struct CfgVars : ::testing::Test
{
    testSupport::TempDir temp{"test_cfgvar"};
    std::string dir;
    void SetUp() override
    {
        msCfgVar_reset();
        dir = temp.str();
    }
    void TearDown() override { msCfgVar_reset(); }
    std::string write(const char* name, const std::string& content)
    {
        std::string path = dir + "/" + name;
        // Binary mode keeps \r\n and \n exactly as given, which the loader and rewrite tests
        // depend on.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Returns the expanded value. The marker stands for any failure, so a variable that is defined
    // but can't be expanded also reads as "<unset>".
    static std::u16string get(const WChar* name)
    {
        WString v;
        if (mdlSystem_getCfgVar(&v, name) != SUCCESS)
            return u"<unset>";
        return v;
    }
    static std::u16string expand(const WChar* text, bool parens, bool keepUndefined)
    {
        // The starting text would show up in the result if the call reported success without
        // writing anything.
        WString v(u"<unchanged>");
        if (msMacro_expandMacroExpression(v, text, parens, keepUndefined) != SUCCESS)
            return u"<error>";
        return v;
    }
};

TEST_F(CfgVars, LevelNames)
{
    // Named levels run from -2 to 6. The values just outside, -3 and 7, must give "Unknown"
    // instead of reaching past the names.
    const std::pair<int, const char16_t*> cases[] = {
        {-2, u"Predefined"},  {-1, u"System Environment"},
        {0, u"System"},       {1, u"Application"},
        {2, u"Organisation"}, {3, u"WorkSpace"},
        {4, u"WorkSet"},      {5, u"Role"},
        {6, u"User"},         {7, u"Unknown"},
        {-3, u"Unknown"},
    };
    for (auto& [level, name] : cases)
        EXPECT_EQ(std::u16string(msCfgVar_levelName(level)), name) << level;
}

TEST_F(CfgVars, DefineReadLevelDeleteAndLock)
{
    EXPECT_EQ(mdlSystem_defineCfgVar(u"SITE", u"north", CFGLEVEL_Organization), SUCCESS);
    EXPECT_EQ(get(u"SITE"), u"north");
    ConfigurationVariableLevel level = 99;
    EXPECT_EQ(mdlSystem_getCfgVarLevel(&level, u"SITE"), SUCCESS);
    EXPECT_EQ(level, CFGLEVEL_Organization);

    // A new definition replaces value and level.
    EXPECT_EQ(mdlSystem_defineCfgVar(u"SITE", u"south", CFGLEVEL_User), SUCCESS);
    EXPECT_EQ(get(u"SITE"), u"south");
    EXPECT_EQ(mdlSystem_getCfgVarLevel(&level, u"SITE"), SUCCESS);
    EXPECT_EQ(level, CFGLEVEL_User);

    // Locked: neither redefined nor deleted.
    EXPECT_EQ(msCfgVar_lock(u"SITE"), SUCCESS);
    EXPECT_TRUE(msCfgVar_isLocked(u"SITE"));
    // The lock refuses even a definition at the same level, and the refused calls leave the value
    // "south" in place.
    EXPECT_EQ(mdlSystem_defineCfgVar(u"SITE", u"east", CFGLEVEL_User), ERROR);
    EXPECT_EQ(mdlSystem_deleteCfgVar(u"SITE"), ERROR);
    EXPECT_EQ(get(u"SITE"), u"south");
    EXPECT_EQ(msCfgVar_lock(u"NOT_DEFINED"), ERROR);

    // An empty value is a definition of its own: it reads back as empty text, and only deleting it
    // makes the variable unset.
    EXPECT_EQ(mdlSystem_defineCfgVar(u"TEMP", u"", CFGLEVEL_User), SUCCESS);
    EXPECT_EQ(get(u"TEMP"), u"");
    EXPECT_EQ(mdlSystem_deleteCfgVar(u"TEMP"), SUCCESS);
    EXPECT_EQ(get(u"TEMP"), u"<unset>");
    // A failed query must leave the caller's level alone, so 42 has to survive the call.
    level = 42;
    EXPECT_EQ(mdlSystem_getCfgVarLevel(&level, u"TEMP"), ERROR);
    EXPECT_EQ(level, 42);
}

TEST_F(CfgVars, DefinitionsThatAreRefused)
{
    // Name and value must both be given, and the name must not be empty or contain blanks or macro
    // characters. An empty value, by contrast, is accepted. The levels 7 and -3 are the first ones
    // outside the valid range on either side.
    EXPECT_EQ(mdlSystem_defineCfgVar(nullptr, u"x", 0), ERROR);
    EXPECT_EQ(mdlSystem_defineCfgVar(u"A", nullptr, 0), ERROR);
    EXPECT_EQ(mdlSystem_defineCfgVar(u"", u"x", 0), ERROR);
    EXPECT_EQ(mdlSystem_defineCfgVar(u"A B", u"x", 0), ERROR);
    EXPECT_EQ(mdlSystem_defineCfgVar(u"A$(B)", u"x", 0), ERROR);
    EXPECT_EQ(mdlSystem_defineCfgVar(u"A", u"x", 7), ERROR);
    EXPECT_EQ(mdlSystem_defineCfgVar(u"A", u"x", -3), ERROR);
    EXPECT_EQ(mdlSystem_getCfgVar(nullptr, nullptr), ERROR);
    // Names are case-sensitive.
    EXPECT_EQ(mdlSystem_defineCfgVar(u"Mixed", u"1", 0), SUCCESS);
    EXPECT_EQ(get(u"MIXED"), u"<unset>");
}

TEST_F(CfgVars, ValuesExpandWhenRead)
{
    mdlSystem_defineCfgVar(u"ROOT", u"/srv/std/", CFGLEVEL_Organization);
    mdlSystem_defineCfgVar(u"DATA", u"$(ROOT)data/", CFGLEVEL_WorkSpace);
    // Both reference forms expand inside a stored value, and blanks around the name within the
    // parentheses are ignored. DICT needs two steps, through DATA to ROOT.
    mdlSystem_defineCfgVar(u"DICT", u"${DATA}dict;$( ROOT )x", CFGLEVEL_WorkSpace);
    EXPECT_EQ(get(u"DATA"), u"/srv/std/data/");
    EXPECT_EQ(get(u"DICT"), u"/srv/std/data/dict;/srv/std/x");
    // Expanded at read time: a new ROOT shows through.
    mdlSystem_defineCfgVar(u"ROOT", u"/other/", CFGLEVEL_Organization);
    EXPECT_EQ(get(u"DATA"), u"/other/data/");
    // The stored value keeps its references.
    WString raw;
    EXPECT_EQ(msCfgVar_getRaw(u"DATA", &raw, nullptr, nullptr), SUCCESS);
    EXPECT_EQ(raw, u"$(ROOT)data/");
    // Unknown references and cycles stay as written inside a value.
    mdlSystem_defineCfgVar(u"HALF", u"$(NOPE)/x", 0);
    EXPECT_EQ(get(u"HALF"), u"$(NOPE)/x");
    mdlSystem_defineCfgVar(u"SELF", u"a;$(SELF)", 0);
    // The inner reference names the variable that is being expanded, so it is left as text after
    // one round.
    EXPECT_EQ(get(u"SELF"), u"a;$(SELF)");
    mdlSystem_defineCfgVar(u"PING", u"1$(PONG)", 0);
    mdlSystem_defineCfgVar(u"PONG", u"2$(PING)", 0);
    // PING gives "1" and then expands PONG, which gives "2" and refers back to PING. As PING is
    // still being expanded, that reference stays, and the result is "12$(PING)". Starting from
    // PONG gives the mirror image.
    EXPECT_EQ(get(u"PING"), u"12$(PING)");
    EXPECT_EQ(get(u"PONG"), u"21$(PONG)");
}

TEST_F(CfgVars, MacroExpressionOptions)
{
    mdlSystem_defineCfgVar(u"A", u"a", 0);
    mdlSystem_defineCfgVar(u"B", u"b", 0);
    mdlSystem_defineCfgVar(u"A_b", u"nested", 0);
    // ${} always, $() only with the first option.
    EXPECT_EQ(expand(u"${A}/$(B)", false, false), u"a/$(B)");
    EXPECT_EQ(expand(u"${A}/$(B)", true, false), u"a/b");
    // The inner reference is expanded first: $(B) gives "b", which completes the name A_b, and
    // that variable holds "nested".
    EXPECT_EQ(expand(u"$(A_$(B))", true, false), u"nested");
    EXPECT_EQ(expand(u"no macro $ here", true, false), u"no macro $ here");
    EXPECT_EQ(expand(u"", true, false), u"");
    // An undefined reference fails unless kept.
    EXPECT_EQ(expand(u"$(A)/$(UNDEF)", true, false), u"<error>");
    // Keeping undefined references doesn't stop the expansion of the others: $(A) still becomes
    // "a".
    EXPECT_EQ(expand(u"$(A)/$(UNDEF)", true, true), u"a/$(UNDEF)");
    EXPECT_EQ(expand(u"${UNDEF}", false, true), u"${UNDEF}");
    // Syntax errors fail either way; an unexpanded kind is plain text.
    EXPECT_EQ(expand(u"$(A", true, true), u"<error>");
    EXPECT_EQ(expand(u"${A", true, true), u"<error>");
    // A name made of blanks only is a syntax error, not an undefined variable, so the keep option
    // doesn't rescue it.
    EXPECT_EQ(expand(u"$( )", true, true), u"<error>");
    // With $() switched off, the missing parenthesis doesn't matter, because the text is not
    // parsed as a reference at all.
    EXPECT_EQ(expand(u"$(A", false, false), u"$(A");
    WString untouched(u"keep");
    // A null expression fails before the output is touched, so "keep" must still be there.
    EXPECT_EQ(msMacro_expandMacroExpression(untouched, nullptr, true, true), ERROR);
    EXPECT_EQ(untouched, u"keep");
}

TEST_F(CfgVars, ExpansionThatGrowsWithoutBoundIsRefused)
{
    // L0 doubles at every level: 2^30 units in all.
    mdlSystem_defineCfgVar(u"L30", u"x", 0);
    // Builds the names L0 to L30; WString turns the narrow digits into the 16-bit text that the
    // names need.
    auto level = [](int i) { return u"L" + std::u16string(WString(std::to_string(i).c_str())); };
    // Each variable names the next one twice. Storing them is cheap, because references are kept
    // as text; the growth only happens on reading.
    for (int i = 29; i >= 0; --i) {
        std::u16string name = level(i);
        std::u16string next = level(i + 1);
        std::u16string value = u"$(" + next + u")$(" + next + u")";
        ASSERT_EQ(mdlSystem_defineCfgVar(name.c_str(), value.c_str(), 0), SUCCESS);
    }
    // From L25 to L30 there are five doublings, so 2^5 = 32 units, which is still allowed.
    EXPECT_EQ(get(u"L25"), u"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    EXPECT_EQ(expand(u"$(L0)", true, false), u"<error>");
    // L0 is defined, but its expansion is refused, and get() reports that failure with the same
    // marker as a missing variable.
    EXPECT_EQ(get(u"L0"), u"<unset>");
}

// Runs f on a thread with a small stack (512 KiB).
template <typename F>
void onSmallStack(F f)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    // pthread_create takes a plain function pointer, so the lambda captures nothing and gets the
    // callable through the void pointer. The address of f stays valid because the function joins
    // the thread before it returns.
    auto run = [](void* arg) -> void* {
        (*static_cast<F*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, &f), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

TEST_F(CfgVars, ReferencesNestedWithoutEndAreRefused)
{
    // "$($($(...)))" five thousand deep, as an expression and as a value:
    // refused, not expanded one level inside the other until the stack runs
    // out.
    std::u16string deep;
    // Makes 5000 openings, one name and 5000 closings, 15001 units in all. The text is well
    // formed, so only its depth can be the reason for refusing it.
    for (int i = 0; i < 5000; ++i)
        deep += u"$(";
    deep += u"A";
    for (int i = 0; i < 5000; ++i)
        deep += u")";
    mdlSystem_defineCfgVar(u"A", u"a", 0);
    // Defining succeeds because the value is not expanded here; the depth only matters once it is
    // read.
    ASSERT_EQ(mdlSystem_defineCfgVar(u"DEEP", deep.c_str(), 0), SUCCESS);
    std::u16string expanded, value;
    // The thread only fills the two strings, and they are compared after the join. With the small
    // stack, recursion that follows the nesting without a limit would crash instead of returning
    // an error.
    onSmallStack([&] {
        expanded = expand(deep.c_str(), true, true);
        value = get(u"DEEP");
    });
    EXPECT_EQ(expanded, u"<error>");
    EXPECT_EQ(value, u"<unset>");
    // A chain of 60 variables, each naming the next, still expands.
    mdlSystem_defineCfgVar(u"C60", u"end", 0);
    // Reading C0 follows 60 references, one inside the other, before it reaches "end". A limit on
    // depth must therefore leave room for chains of this length.
    for (int i = 59; i >= 0; --i) {
        std::u16string name = u"C" + std::u16string(WString(std::to_string(i).c_str()));
        std::u16string next = u"$(C" + std::u16string(WString(std::to_string(i + 1).c_str())) + u")";
        ASSERT_EQ(mdlSystem_defineCfgVar(name.c_str(), next.c_str(), 0), SUCCESS);
    }
    EXPECT_EQ(get(u"C0"), u"end");
}

TEST_F(CfgVars, SimpleFileLoader)
{
    mdlSystem_defineCfgVar(u"ROOT", u"/r/", 0);
    std::string path = write("site.cfg", "# site settings\r\n"
                                         "\r\n"
                                         "  STD_DIR =  ${ROOT}std/  \r\n"
                                         "LAZY = $(ROOT)lazy\n"
                                         "KEEP = ${UNKNOWN}/x\n"
                                         "not an assignment\n"
                                         "EMPTY =\n");
    int badLine = -1;
    // The bad line makes the call fail but doesn't undo or stop the loading: STD_DIR before it and
    // EMPTY after it are both defined. mdlSystem_processCfgVarFile differs here, as it defines
    // nothing after an error.
    EXPECT_EQ(msCfgVar_loadFile(path.c_str(), CFGLEVEL_Organization, &badLine), ERROR);
    EXPECT_EQ(badLine, 6);
    WString raw;
    ConfigurationVariableLevel level = 0;
    EXPECT_EQ(msCfgVar_getRaw(u"STD_DIR", &raw, &level, nullptr), SUCCESS);
    EXPECT_EQ(raw, u"/r/std/");  // ${} expanded on reading the line
    EXPECT_EQ(level, CFGLEVEL_Organization);
    EXPECT_EQ(msCfgVar_getRaw(u"LAZY", &raw, nullptr, nullptr), SUCCESS);
    EXPECT_EQ(raw, u"$(ROOT)lazy");  // $() kept for reading time
    // An undefined ${} reference is no error in the loader; it is stored as written and stays that
    // way on reading.
    EXPECT_EQ(get(u"KEEP"), u"${UNKNOWN}/x");
    EXPECT_EQ(get(u"EMPTY"), u"");

    EXPECT_EQ(msCfgVar_loadFile((dir + "/missing.cfg").c_str(), 0, &badLine), ERROR);
    EXPECT_EQ(badLine, 0);
}

TEST_F(CfgVars, InitializeTakesEnvironmentThenFile)
{
    // H8_ENV_VALUE is set both here and in the environment, to show which of the two wins.
    std::string path = write("host.cfg", "H8_FROM_FILE = file\nH8_ENV_VALUE = overridden\n");
    setenv("H8_ENV_VALUE", "from env", 1);
    setenv("H8_ENV_ONLY", "env only", 1);
    // The environment is taken at level -1 and the file at level 0, so the file's definition
    // replaces the one from the environment.
    EXPECT_EQ(msCfgVar_initialize(path.c_str()), SUCCESS);
    ConfigurationVariableLevel level = 0;
    EXPECT_EQ(get(u"H8_ENV_ONLY"), u"env only");
    EXPECT_EQ(mdlSystem_getCfgVarLevel(&level, u"H8_ENV_ONLY"), SUCCESS);
    EXPECT_EQ(level, CFGLEVEL_SysEnv);
    EXPECT_EQ(get(u"H8_ENV_VALUE"), u"overridden");
    EXPECT_EQ(mdlSystem_getCfgVarLevel(&level, u"H8_FROM_FILE"), SUCCESS);
    EXPECT_EQ(level, CFGLEVEL_System);
    // Loading the environment again keeps the higher level's value.
    msCfgVar_loadEnvironment();
    EXPECT_EQ(get(u"H8_ENV_VALUE"), u"overridden");
    // The process environment outlives the test and is not part of the variable store, so these
    // must be removed by hand.
    unsetenv("H8_ENV_VALUE");
    unsetenv("H8_ENV_ONLY");
}

TEST_F(CfgVars, RewriteReplacesTheAssignmentKeepingTheRest)
{
    std::string path = write("user.cfg", "# user file\r\n"
                                         "VERSION = 1.0\r\n"
                                         "VERSIONS = 2\r\n"
                                         "VERSION > 1.1\r\n"
                                         "  VERSION=0.9\r\n"
                                         "%lock VERSION\r\n");
    // Only lines that assign exactly this name with = are rewritten, and both of them are.
    // VERSIONS is another name, and the > line is another operator, so they stay. The indented
    // line loses its indentation, but the \r\n ends are kept.
    EXPECT_EQ(mdlSystem_rewriteCfgVarFile(WString(path.c_str()).c_str(), u"VERSION", u"2.5"), SUCCESS);
    EXPECT_EQ(read(path), "# user file\r\n"
                          "VERSION = 2.5\r\n"
                          "VERSIONS = 2\r\n"
                          "VERSION > 1.1\r\n"
                          "VERSION = 2.5\r\n"
                          "%lock VERSION\r\n");

    // Not assigned yet: appended with the file's line end.
    std::string unix = write("unix.cfg", "A = 1\nB = 2");
    EXPECT_EQ(mdlSystem_rewriteCfgVarFile(WString(unix.c_str()).c_str(), u"C", u"$(A)/c"), SUCCESS);
    // The last line had no line end, so one is added before the new assignment; otherwise the two
    // would run together. The value is written unexpanded, with $(A) still in it.
    EXPECT_EQ(read(unix), "A = 1\nB = 2\nC = $(A)/c\n");

    // A new file.
    std::string fresh = dir + "/new.cfg";
    EXPECT_EQ(mdlSystem_rewriteCfgVarFile(WString(fresh.c_str()).c_str(), u"X", u"y"), SUCCESS);
    // A new file has no line ends to copy, so it gets \r\n.
    EXPECT_EQ(read(fresh), "X = y\r\n");
    // The store is not touched.
    EXPECT_EQ(get(u"X"), u"<unset>");

    // A missing file is created, but a missing folder is an error. The name must meet the same
    // rule as in a definition, so a blank in it is refused.
    EXPECT_EQ(mdlSystem_rewriteCfgVarFile(u"/no/such/folder/x.cfg", u"X", u"y"), ERROR);
    EXPECT_EQ(mdlSystem_rewriteCfgVarFile(WString(fresh.c_str()).c_str(), u"BAD NAME", u"y"), ERROR);
    EXPECT_EQ(mdlSystem_rewriteCfgVarFile(nullptr, u"X", u"y"), ERROR);
}

TEST_F(CfgVars, IterationGivesEveryVariableInNameOrder)
{
    // Puts name, value, level and lock of each variable into one string, so that a single
    // comparison checks both content and order.
    struct Collect : IConfigVariableIteratorDelegate
    {
        std::vector<std::u16string> lines;
        void OnVariable(const WChar* name, const WChar* value, ConfigurationVariableLevel level, bool locked) override
        {
            lines.push_back(std::u16string(name) + u"=" + value + u"@" + msCfgVar_levelName(level) +
                            (locked ? u" locked" : u""));
        }
    } collect;
    // B is defined before A, so getting A first proves the order by name. B's value arrives as
    // $(A), because the iteration hands out the stored text and not the expanded one.
    mdlSystem_defineCfgVar(u"B", u"$(A)", CFGLEVEL_User);
    mdlSystem_defineCfgVar(u"A", u"1", CFGLEVEL_Application);
    msCfgVar_lock(u"A");
    EXPECT_EQ(ConfigurationManager::IterateThroughVariables(&collect), SUCCESS);
    EXPECT_EQ(collect.lines, (std::vector<std::u16string>{u"A=1@Application locked", u"B=$(A)@User"}));
    EXPECT_EQ(ConfigurationManager::IterateThroughVariables(nullptr), ERROR);
}

TEST_F(CfgVars, WorkspaceNamesComeFromTheirVariables)
{
    MSWorkSpaceManager& manager = MSWorkSpaceManager::GetManager();
    // With no variable defined the name is empty, not an error. The same manager object gives the
    // new names further down, so they are looked up on each call.
    EXPECT_EQ(manager.GetActiveWorkSpaceName(), u"");
    mdlSystem_defineCfgVar(u"PROJ", u"Harbour", 0);
    // The name goes through expansion: $(PROJ) must come out as "Harbour".
    mdlSystem_defineCfgVar(u"_USTN_WORKSPACENAME", u"$(PROJ)", CFGLEVEL_WorkSpace);
    mdlSystem_defineCfgVar(u"_USTN_WORKSETNAME", u"Bridge-7", CFGLEVEL_WorkSet);
    EXPECT_EQ(manager.GetActiveWorkSpaceName(), u"Harbour");
    EXPECT_EQ(manager.GetActiveWorkSetName(), u"Bridge-7");
}

TEST_F(CfgVars, ProcessEnvironment)
{
    std::setlocale(LC_ALL, "en_US.UTF-8");
    // In UTF-8 the bytes c3 a9 are the single character é, so the wide text read back must hold
    // the one unit 00e9. The UTF-8 locale is set first for this conversion.
    EXPECT_EQ(msCfgVar_putEnv("H8_PUT=caf\xc3\xa9"), SUCCESS);
    EXPECT_STREQ(std::getenv("H8_PUT"), "caf\xc3\xa9");
    const WChar* first = msCfgVar_getEnv(u"H8_PUT");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::u16string(first), u"caf\u00e9");
    EXPECT_EQ(msCfgVar_putEnv("H8_PUT=second"), SUCCESS);
    const WChar* second = msCfgVar_getEnv(u"H8_PUT");
    EXPECT_EQ(std::u16string(second), u"second");
    EXPECT_EQ(std::u16string(first).substr(0, 3), u"caf");  // earlier text still valid
    EXPECT_EQ(msCfgVar_putEnv("H8_PUT="), SUCCESS);         // empty value removes it
    EXPECT_EQ(std::getenv("H8_PUT"), nullptr);
    EXPECT_EQ(msCfgVar_getEnv(u"H8_PUT"), nullptr);
    // An entry needs a name before the equals sign and the sign itself; a null entry is refused as
    // well.
    EXPECT_EQ(msCfgVar_putEnv("=x"), ERROR);
    EXPECT_EQ(msCfgVar_putEnv("NOEQUALS"), ERROR);
    EXPECT_EQ(msCfgVar_putEnv(nullptr), ERROR);
    // The locale belongs to the whole process, so "C", the one a program starts with, is put back
    // for later tests.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
