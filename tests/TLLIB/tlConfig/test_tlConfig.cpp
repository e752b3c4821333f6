/*
 * Checks the library's reads, expansions and definitions of configuration variables by giving the
 * host known variables and comparing status, text and side effects. A test sets variables through
 * the fixture, calls the library and compares what comes back, either in a caller's buffer cut to
 * its size or as a heap text that the fixture copies and frees. Variables, recorded message boxes
 * and the C locale are shared by the whole process, so the fixture resets them around each test.
 * Outputs are often preset to a marker, which shows whether a failing call emptied them or left
 * them alone.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "dlmSystem.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlConfig.h"
#include "tlStringDynamic.h"
#include "tlSystem.h"

namespace {

// Holds no state of its own. What it resets lives in the process, so a test that changes anything
// else, such as the environment, has to undo that itself.
struct TlConfig : ::testing::Test
{
    void SetUp() override
    {
        msCfgVar_reset();
        dgnhost_resetDialogs();
    }
    void TearDown() override
    {
        msCfgVar_reset();
        dgnhost_resetDialogs();
        // The locale is process-wide. Two tests switch it to UTF-8 for narrow texts, and without
        // this line the tests after them would run in that locale.
        std::setlocale(LC_ALL, "C");
    }
    // ASSERT_EQ leaves only this helper when it fails, so the test is marked as failed but its
    // body carries on without the variable. The level defaults to the user level.
    static void define(const char16_t* name, const char16_t* value, int level = CFGLEVEL_User)
    {
        ASSERT_EQ(mdlSystem_defineCfgVar(name, value, level), SUCCESS);
    }
    // Takes a heap result of the library.
    static std::u16string take(TChar* text)
    {
        // A u16string must not be built from a null pointer, so a null result becomes a marker
        // text that can be compared like any other.
        if (!text)
            return u"<null>";
        // The copy has to come before the free, because the comparison takes place after the
        // library's block is gone.
        std::u16string s(text);
        tlConfig_free(text);
        return s;
    }
};

TEST_F(TlConfig, Booleans)
{
    // The first character decides all of these cases: "0.5", "00" and "0 yes" begin with 0 and are
    // false, while " 0" begins with a blank and is true. Words such as "no" and "false" are true
    // as well, and so is an empty value.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"0", false}, {u"0.5", false}, {u"00", false},   {u"0 yes", false}, {u"", true},
        {u"1", true},  {u"no", true},   {u"false", true}, {u" 0", true},
    };
    for (auto& [value, expected] : cases) {
        define(u"SWITCH", value);
        SCOPED_TRACE(AString(value));
        // Starts as the opposite of the expected value, so a call that returned 0 without writing
        // would fail the next comparison.
        bool result = !expected;
        EXPECT_EQ(tlConfig_getBoolean(u"SWITCH", &result), 0);
        EXPECT_EQ(result, expected);
    }
    // Through a reference, and unset (the out value untouched).
    define(u"OFF", u"0");
    define(u"REF", u"$(OFF)");
    bool result = true;
    EXPECT_EQ(tlConfig_getBoolean(u"REF", &result), 0);
    EXPECT_FALSE(result);
    result = true;
    EXPECT_EQ(tlConfig_getBoolean(u"UNSET", &result), TLLIB_ERROR);
    EXPECT_TRUE(result);
    EXPECT_EQ(tlConfig_getBoolean(u"REF", nullptr), TLLIB_ERROR);
}

TEST_F(TlConfig, Integers)
{
    // Quotes around the number are passed over, even when the closing one is missing, and reading
    // stops at the first character that is no digit: " -7 items" gives -7. A text without a number
    // gives 0 and still counts as success.
    const std::pair<const char16_t*, int> cases[] = {
        {u"\"42\"", 42}, {u"42", 42}, {u" -7 items", -7}, {u"letters", 0}, {u"\"12", 12}, {u"\"\"", 0},
    };
    for (auto& [value, expected] : cases) {
        define(u"COUNT", value);
        int result = -1;
        EXPECT_EQ(tlConfig_getInteger(u"COUNT", &result), 0);
        EXPECT_EQ(result, expected);
    }
    // The quoted text is read up to 63 characters.
    define(u"COUNT", (u"\"" + std::u16string(63, u'1') + u"9\"").c_str());
    int result = -1;
    EXPECT_EQ(tlConfig_getInteger(u"COUNT", &result), 0);
    EXPECT_EQ(result, 2147483647);  // atol saturates (long of Windows: 32-bit)
    result = 5;
    EXPECT_EQ(tlConfig_getInteger(u"UNSET", &result), TLLIB_ERROR);
    EXPECT_EQ(result, 5);

    double d = 0;
    define(u"RATIO", u"2.5");
    EXPECT_EQ(tlConfig_getDoubleWithDefault(u"RATIO", &d, 9.0), 0);
    EXPECT_EQ(d, 2.5);
    // Unlike the integer read, the unset case writes to the output: the status is an error, yet d
    // receives the default 9.0 in place of the earlier 2.5.
    EXPECT_EQ(tlConfig_getDoubleWithDefault(u"UNSET", &d, 9.0), TLLIB_ERROR);
    EXPECT_EQ(d, 9.0);
}

TEST_F(TlConfig, MacroDetection)
{
    // A macro needs "$" directly followed by a bracket and, later, the closing bracket of the same
    // kind. So "$(}" is none, while "$(A}and)" is one because the ")" comes further on. The name
    // may be empty, and an opening that is never closed does not hide a complete macro before or
    // after it.
    const std::pair<const char16_t*, bool> cases[] = {
        {u"$(A)", true},
        {u"a/${B}/c", true},
        {u"x $( no close", false},
        {u"${A} then $( unclosed", true},
        {u"$( unclosed then ${A}", true},
        {u"$", false},
        {u"$$", false},
        {u"", false},
        {u"$ (A)", false},
        {u"{A}$", false},
        {u"$(", false},
        {u"${)", false},
        {u"$(}", false},
        {u"$()", true},
        {u"$(A}and)", true},
    };
    for (auto& [text, expected] : cases)
        EXPECT_EQ(tlConfig_stringHasMacro(text), expected) << AString(text);
    EXPECT_FALSE(tlConfig_stringHasMacro(nullptr));
}

TEST_F(TlConfig, LevelNames)
{
    // Names exist for -2 to 6. The numbers just outside, -3 and 7, check both ends of that range.
    const std::pair<int, const char16_t*> cases[] = {
        {-2, u"Predefined"},  {-1, u"System Environment"},
        {0, u"System"},       {1, u"Application"},
        {2, u"Organisation"}, {3, u"WorkSpace"},
        {4, u"WorkSet"},      {5, u"Role"},
        {6, u"User"},         {7, u"Unknown"},
        {-3, u"Unknown"},     {100, u"Unknown"},
    };
    for (auto& [level, name] : cases)
        EXPECT_EQ(std::u16string(tlConfig_getConfigLevelName(level)), name) << level;
    // One shared buffer, overwritten by each call.
    const TChar* first = tlConfig_getConfigLevelName(2);
    const TChar* second = tlConfig_getConfigLevelName(6);
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::u16string(first), u"User");
}

TEST_F(TlConfig, ReadingVariablesAndMacroExpressions)
{
    define(u"ROOT", u"/srv/std/");
    define(u"DICT", u"$(ROOT)dict");
    EXPECT_EQ(take(tlConfig_getExpandedCfgVar(u"DICT")), u"/srv/std/dict");
    // An argument with macros is expanded as a text instead of being looked up as a name. ROOT
    // ends in a slash, so "/srv/std/" + "/" + "/srv/std/dict" has three slashes in a row; none are
    // merged.
    EXPECT_EQ(take(tlConfig_getExpandedCfgVar(u"$(ROOT)/$(DICT)")), u"/srv/std///srv/std/dict");
    EXPECT_EQ(take(tlConfig_getExpandedCfgVar(u"UNSET")), u"<null>");
    // One undefined reference fails the whole text, even though $(ROOT) could be expanded.
    EXPECT_EQ(take(tlConfig_getExpandedCfgVar(u"$(ROOT)$(UNSET)")), u"<null>");
    EXPECT_EQ(take(tlConfig_getExpandedCfgVar(nullptr)), u"<null>");
    EXPECT_EQ(take(tlSystem_getExpandedCfgVar(u"DICT")), u"/srv/std/dict");
    EXPECT_EQ(take(tlSystem_getExpandedCfgVar(u"")), u"<null>");
    EXPECT_EQ(take(tlSystem_getExpandedCfgVar(nullptr)), u"<null>");

    TChar buffer[8] = u"keep";
    // The size counts the terminator: 8 leaves room for 7 characters, so "/srv/std/dict" becomes
    // "/srv/st". Cutting is not reported; the status is still 0.
    EXPECT_EQ(tlConfig_getString(u"DICT", buffer, 8), 0);
    EXPECT_EQ(std::u16string(buffer), u"/srv/st");
    // A null buffer is accepted, and the status then just tells that the variable is set.
    EXPECT_EQ(tlConfig_getString(u"DICT", nullptr, 8), 0);
    std::u16string before(buffer);
    // An unset variable leaves the buffer as it was, so a caller can put its default there first.
    EXPECT_EQ(tlConfig_getString(u"UNSET", buffer, 8), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(buffer), before);
    EXPECT_EQ(tlConfig_getStringW(u"ROOT", buffer, 4), 0);
    EXPECT_EQ(std::u16string(buffer), u"/sr");

    EXPECT_TRUE(tlConfig_exists(u"ROOT"));
    EXPECT_FALSE(tlConfig_exists(u"UNSET"));
    EXPECT_FALSE(tlConfig_exists(nullptr));

    TChar out[64];
    // These two take the output first and the name second, the reverse of tlConfig_getString, and
    // an unset variable gives ERROR where that one gives TLLIB_ERROR.
    EXPECT_EQ(tlConfig_getCfgVar(out, u"DICT", 64), 0);
    EXPECT_EQ(std::u16string(out), u"/srv/std/dict");
    EXPECT_EQ(tlConfig_getEnv(out, u"ROOT", 4), 0);
    EXPECT_EQ(std::u16string(out), u"/sr");
    EXPECT_EQ(tlConfig_getCfgVar(out, u"UNSET", 64), ERROR);
}

TEST_F(TlConfig, NarrowReadInTheLocalesCodePage)
{
    // The name and value hold a character outside ASCII, which the narrow call converts by the
    // current locale. In UTF-8 it takes the two bytes c3 a9.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    define(u"CAF\u00c9_DIR", u"/caf\u00e9/");
    char buffer[16] = "";
    EXPECT_EQ(tlConfig_getStringA("CAF\xc3\x89_DIR", buffer, 16), 0);
    EXPECT_STREQ(buffer, "/caf\xc3\xa9/");
    // Six bytes leave five for text. "/caf" takes four and the next character needs two, so it is
    // dropped whole and one byte stays unused.
    EXPECT_EQ(tlConfig_getStringA("CAF\xc3\x89_DIR", buffer, 6), 0);
    EXPECT_STREQ(buffer, "/caf");  // never cut inside a character
    EXPECT_EQ(tlConfig_getStringA("UNSET", buffer, 16), TLLIB_ERROR);
    EXPECT_EQ(tlConfig_getStringA(nullptr, buffer, 16), TLLIB_ERROR);
}

TEST_F(TlConfig, StringExtTrimsBlanksAndQuotes)
{
    // The value has blanks and a tab outside the quotes. Both layers come off the ends, while the
    // blank inside "Program Files" stays.
    define(u"PATH_Q", u"  \"C:\\Program Files\\x\"\t ");
    TChar buffer[64];
    EXPECT_EQ(tlConfig_getStringExt(u"PATH_Q", buffer, 64, u"\""), 0);
    EXPECT_EQ(std::u16string(buffer), u"C:\\Program Files\\x");
    define(u"PLAIN", u"  a b  ");
    EXPECT_EQ(tlConfig_getStringExt(u"PLAIN", buffer, 64, u"\""), 0);
    EXPECT_EQ(std::u16string(buffer), u"a b");
    EXPECT_EQ(tlConfig_getStringExt(u"UNSET", buffer, 64, u"\""), TLLIB_ERROR);
}

TEST_F(TlConfig, DynamicStringAndGetAndExpand)
{
    define(u"ROOT", u"/r");
    define(u"SUB", u"$(ROOT)/sub");
    // The list starts as null and is passed by address, since the add allocates the text. The
    // reads then append expanded values with no separator: "start:" + "/r/sub" + "/r".
    TChar* list = nullptr;
    ASSERT_EQ(tlStringDynamic_add(&list, u"start:"), 0);
    EXPECT_EQ(tlConfig_getStringDynamicP(&list, u"SUB"), 0);
    EXPECT_EQ(tlConfig_getStringDynamicP(&list, u"ROOT"), 0);
    EXPECT_EQ(std::u16string(list), u"start:/r/sub/r");
    // A failed read must not disturb what was collected before it, hence the second comparison of
    // the same text.
    EXPECT_EQ(tlConfig_getStringDynamicP(&list, u"UNSET"), ERROR);
    EXPECT_EQ(std::u16string(list), u"start:/r/sub/r");
    tlStringDynamic_free(&list);

    TChar out[32];
    EXPECT_EQ(tlConfig_getAndExpand(out, u"SUB", 32), 0);
    EXPECT_EQ(std::u16string(out), u"/r/sub");
    EXPECT_EQ(tlConfig_getAndExpand(out, u"UNSET", 32), TLLIB_ERROR);
}

TEST_F(TlConfig, ExpandFamily)
{
    define(u"A", u"alpha");
    // A preset that is neither null nor a heap block: the call has to overwrite the pointer and
    // must not free what it finds there.
    TChar* heap = reinterpret_cast<TChar*>(0x1);
    EXPECT_EQ(tlConfig_expand(&heap, u"[$(A)]"), 0);
    EXPECT_EQ(take(heap), u"[alpha]");
    // The pointer still holds the block that take() has freed. The failing call sets it to null,
    // so no stale address is left to be freed twice.
    EXPECT_EQ(tlConfig_expand(&heap, u"[$(NONE)]"), ERROR);
    EXPECT_EQ(heap, nullptr);

    TChar out[6] = u"full";
    // The full text would be "alpha-alpha"; a size of 6 keeps five characters and the terminator.
    // On failure, below, the buffer is emptied, where the plain variable reads leave it unchanged.
    EXPECT_EQ(tlConfig_expandN(out, u"$(A)-$(A)", 6), 0);
    EXPECT_EQ(std::u16string(out), u"alpha");
    EXPECT_EQ(tlConfig_expandN(out, u"$(NONE)", 6), ERROR);
    EXPECT_EQ(std::u16string(out), u"");

    char narrow[16] = "full";
    EXPECT_EQ(tlConfig_expandNA(narrow, "<${A}>", 16), 0);
    EXPECT_STREQ(narrow, "<alpha>");
    EXPECT_EQ(tlConfig_expandNA(narrow, "$(NONE)", 16), ERROR);
    EXPECT_STREQ(narrow, "");

    TChar buf[16];
    // A lone "$" is no macro, so the text is copied as it is. With a macro, a failing expansion
    // gives TLLIB_ERROR here, not the ERROR of tlConfig_expandN.
    EXPECT_EQ(tlConfig_expandIfMacroN(buf, u"no macro $", 16), 0);
    EXPECT_EQ(std::u16string(buf), u"no macro $");
    EXPECT_EQ(tlConfig_expandIfMacroN(buf, u"$(A)!", 16), 0);
    EXPECT_EQ(std::u16string(buf), u"alpha!");
    EXPECT_EQ(tlConfig_expandIfMacroN(buf, u"$(NONE)", 16), TLLIB_ERROR);
    // A size of 0 has no room even for the terminator and is refused, although the text needs no
    // expansion.
    EXPECT_EQ(tlConfig_expandIfMacroN(buf, u"x", 0), TLLIB_ERROR);

    // A plain text is copied without a variable look-up.
    EXPECT_EQ(take(tlConfig_getSafeExpandedCfgVar(u"A")), u"A");
    EXPECT_EQ(take(tlConfig_getSafeExpandedCfgVar(u"$(A)/x")), u"alpha/x");
    EXPECT_EQ(take(tlConfig_getSafeExpandedCfgVar(u"$(NONE)/x")), u"<null>");
}

TEST_F(TlConfig, ExpansionFallsBackToHandExpansion)
{
    define(u"DIR", u"/d");
    // The host refuses the undefined reference; the text comes back usable.
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"${UNDEFINED}", true)), u"${UNDEFINED}");
    // The flag tells whether $() is expanded besides ${}. With false, $(DIR) stays as written in
    // the next case; with true it becomes "/d". The undefined name is kept with its brackets
    // either way.
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"${DIR}/x/${UNDEFINED}", false)), u"/d/x/${UNDEFINED}");
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"$(DIR)/${UNDEFINED}", false)), u"$(DIR)/${UNDEFINED}");
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"$(DIR)/${UNDEFINED}", true)), u"/d/${UNDEFINED}");
    // Here every name is defined, yet $(DIR) still stays, so it is the flag that decides and not a
    // failed look-up. The double slash comes from "/" followed by "/d".
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"$(DIR)/${DIR}", false)), u"$(DIR)//d");
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"plain", true)), u"plain");
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(nullptr, true)), u"<null>");
    // The hand expansion takes the name between the brackets as it stands.
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"${ DIR }${NONE}", false)), u"${ DIR }${NONE}");
}

TEST_F(TlConfig, HandExpansionStopsAtCycles)
{
    // PING and PONG refer to each other: the host stops each cycle and leaves
    // the inner reference, and the hand expansion does not expand a variable
    // again inside its own value.
    define(u"PING", u"1${PONG}");
    define(u"PONG", u"2${PING}");
    define(u"SELF", u"x${SELF}");
    // ${PING} gives "1${PONG}", PONG gives "2${PING}", and that inner PING is already being
    // expanded, so it stays: "12${PING}". ${NONE} is undefined, which forces the hand expansion.
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"${PING}|${NONE}", false)), u"12${PING}|${NONE}");
    // The block on repeats holds inside a variable's own value, not for the whole text: both
    // ${SELF} references are expanded once each.
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"${SELF}${SELF}${NONE}", false)), u"x${SELF}x${SELF}${NONE}");
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"$(PONG)$(NONE)", true)), u"21${PONG}$(NONE)");
    // The search starts again at the beginning of the new text, so a
    // reference that a substitution completes is expanded too.
    define(u"DIR", u"/d");
    define(u"OPEN", u"${");
    // ${OPEN} becomes "${", which together with the following "DIR}" forms "${DIR}" and then gives
    // "/d".
    EXPECT_EQ(take(tlConfig_extExpandCfgVarNoFmt(u"${OPEN}DIR}${NONE}", false)), u"/d${NONE}");
}

TEST_F(TlConfig, SingleExpandedPath)
{
    define(u"OUT", u"/reports");
    TChar path[512] = u"$(OUT)/txt/";
    // Input and output are the same buffer, so the source must be read in full before the result
    // is written over it.
    EXPECT_EQ(tlConfig_getSingleExpandedPath(path, path), 0);
    EXPECT_EQ(std::u16string(path), u"/reports/txt/");
    TChar out[512];
    // An undefined reference is no failure here: the status is 0 and the text comes back as
    // written.
    EXPECT_EQ(tlConfig_getSingleExpandedPath(out, u"${NONE}/x"), 0);
    EXPECT_EQ(std::u16string(out), u"${NONE}/x");
    TChar small[6];
    EXPECT_EQ(tlConfig_getSingleExpandedPath(small, u"$(OUT)", 6), 0);
    EXPECT_EQ(std::u16string(small), u"/repo");
    EXPECT_EQ(tlConfig_getSingleExpandedPath(nullptr, u"x"), TLLIB_ERROR);
}

TEST_F(TlConfig, DefaultsWarningAndDefinition)
{
    // After the name and the default, the arguments are the file to rewrite, the level, whether to
    // define, whether to rewrite, whether to warn, and the size. The preset text shows that a
    // failure without a default leaves the buffer alone.
    TChar out[64] = u"untouched";
    // Unset, no default: the warning box, when asked.
    EXPECT_EQ(
        tlConfig_getExpandedWithDefault(out, u"_TRELVAMOND_SERVER_DIR", nullptr, nullptr, 1, false, false, true, 64),
        TLLIB_ERROR);
    // Stops the test if no box was recorded, since box 0 is read through a pointer next.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* box = dgnhost_getMessageBox(0);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->icon, 3);
    EXPECT_EQ(box->text, u"The configuration variable '_TRELVAMOND_SERVER_DIR' has not been set. Please check your "
                         u"Workspace Configuration.");
    EXPECT_EQ(std::u16string(out), u"untouched");
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"UNSET", nullptr, nullptr, 1, false, false, false, 64),
              TLLIB_ERROR);
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);

    // Set: the value, nothing else.
    define(u"ROOT", u"/r");
    define(u"SET", u"$(ROOT)/set");
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"SET", u"dflt", nullptr, 1, true, false, true, 64), 0);
    EXPECT_EQ(std::u16string(out), u"/r/set");

    // Unset with a default: expanded, defined at the level when asked.
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"NEW", u"$(ROOT)/new", nullptr, 3, false, false, true, 64), 0);
    // Defining was not asked for: the caller gets the expanded default, but NEW stays unset. That
    // is also why the following call takes the default again.
    EXPECT_EQ(std::u16string(out), u"/r/new");
    EXPECT_FALSE(tlConfig_exists(u"NEW"));
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"NEW", u"$(ROOT)/new", nullptr, 3, true, false, true, 64), 0);
    // No level has the number -9, so the comparison shows that the call wrote the value.
    ConfigurationVariableLevel level = -9;
    EXPECT_EQ(tlConfig_getCfgVarLevel(&level, u"NEW"), 0);
    EXPECT_EQ(level, 3);
    // The variable is defined with the default as written, not as expanded: out holds "/r/new"
    // while the raw value keeps $(ROOT).
    WString raw;
    msCfgVar_getRaw(u"NEW", &raw, nullptr, nullptr);
    EXPECT_EQ(raw, u"$(ROOT)/new");
    // A default whose macros cannot be expanded is used as written.
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"OTHER", u"$(NONE)/x", nullptr, 3, false, false, true, 64), 0);
    EXPECT_EQ(std::u16string(out), u"$(NONE)/x");
    // The size bounds the copy.
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"OTHER", u"abcdef", nullptr, 3, false, false, true, 4), 0);
    EXPECT_EQ(std::u16string(out), u"abc");
    // The calls above asked for the warning, but they had a value or a default, so the count is
    // still that of the first box.
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);

    // Define refused (locked): its status, and the default still in out.
    define(u"LOCKED", u"x");
    msCfgVar_lock(u"LOCKED");
    // The lock holds against removal as well, so the definition that follows still meets a locked
    // variable and is refused.
    msCfgVar_undefine(u"LOCKED");  // refused as well
    EXPECT_EQ(tlConfig_defineCfgVar(u"LOCKED", u"y", 1), ERROR);
    EXPECT_EQ(tlConfig_defineCfgVar(nullptr, u"y", 1), TLLIB_ERROR);
    EXPECT_EQ(tlConfig_defineCfgVar(u"N", nullptr, 1), TLLIB_ERROR);
    // The same null name gives ERROR in this variant and TLLIB_ERROR in the one above.
    EXPECT_EQ(tlConfig_defineCfgVarW(nullptr, u"y", 1), ERROR);
}

TEST_F(TlConfig, DefaultRewrittenIntoTheConfigurationFile)
{
    testSupport::TempDir temp("tlconfig");
    std::string dir = temp.str();
    std::string file = dir + "/user.cfg";
    // Binary mode keeps the CRLF line ends exactly as written. The unnamed stream closes at the
    // end of the statement, so the text is on disk before the library opens the file.
    std::ofstream(file, std::ios::binary) << "# mine\r\nOTHER = 1\r\n";
    WString wideFile(file.c_str());
    TChar out[64];
    EXPECT_EQ(
        tlConfig_getExpandedWithDefault(out, u"_CLIENT_VERSION", u"8.0", wideFile.c_str(), 6, true, true, false, 64),
        0);
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    // The existing lines are kept and the assignment is added at the end with the same CRLF line
    // end.
    EXPECT_EQ(content.str(), "# mine\r\nOTHER = 1\r\n_CLIENT_VERSION = 8.0\r\n");
    EXPECT_TRUE(tlConfig_exists(u"_CLIENT_VERSION"));

    // Rewriting without defining is not done; a file that cannot be written
    // gives the rewrite's status.
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"NOT_DEFINED", u"1", wideFile.c_str(), 6, false, true, false, 64),
              0);
    // The error concerns the file alone: the default has already reached out, so callers can still
    // use it after ERROR.
    EXPECT_EQ(tlConfig_getExpandedWithDefault(out, u"BAD_FILE", u"1", u"/no/such/dir/x.cfg", 6, true, true, false, 64),
              ERROR);
    EXPECT_EQ(std::u16string(out), u"1");
    EXPECT_EQ(tlConfig_rewriteCfgVarFile(wideFile.c_str(), u"OTHER", u"2"), 0);
}

TEST_F(TlConfig, NarrowDefault)
{
    std::setlocale(LC_ALL, "en_US.UTF-8");
    char out[8] = "keep";
    // The default takes six bytes in UTF-8 plus the terminator, which fits in 8.
    EXPECT_EQ(tlConfig_getExpandedWithDefaultA(out, "N", "d\xc3\xa9j\xc3\xa0", nullptr, 1, false, false, false, 8), 0);
    EXPECT_STREQ(out, "d\xc3\xa9j\xc3\xa0");
    strcpy(out, "keep");
    EXPECT_EQ(tlConfig_getExpandedWithDefaultA(out, "N", nullptr, nullptr, 1, false, false, false, 8), TLLIB_ERROR);
    EXPECT_STREQ(out, "keep");
    // A size of 512 or more works on the heap.
    std::string big(600, 'z');
    // The call writes through data(), so the string needs its full length beforehand. It is
    // compared through c_str(), because its own length stays 700 while the text ends at 600.
    std::string bigOut(700, '\0');
    EXPECT_EQ(tlConfig_getExpandedWithDefaultA(bigOut.data(), "N", big.c_str(), nullptr, 1, false, false, false, 700),
              0);
    EXPECT_EQ(std::string(bigOut.c_str()), big);
}

TEST_F(TlConfig, LevelOfAVariable)
{
    define(u"SITE", u"x", 2);
    ConfigurationVariableLevel level = -9;
    EXPECT_EQ(tlConfig_getCfgVarLevel(&level, u"SITE"), 0);
    EXPECT_EQ(level, 2);
    // The level output may be null; the status alone then tells whether the variable exists.
    EXPECT_EQ(tlConfig_getCfgVarLevel(nullptr, u"SITE"), 0);
    level = -9;
    EXPECT_EQ(tlConfig_getCfgVarLevel(&level, u"UNSET"), ERROR);
    EXPECT_EQ(level, -9);
}

TEST_F(TlConfig, EnvironmentReadsAndWrites)
{
    define(u"_TRELVAMOND_DICT_DIR", u"/opt/trelvamond/dict/");
    // Copies the configuration variable into the process environment under the same name, which
    // getenv and tlConfig_getEnvP then read back.
    EXPECT_EQ(tlConfig_setEnvDir(u"_TRELVAMOND_DICT_DIR"), 0);
    EXPECT_STREQ(std::getenv("_TRELVAMOND_DICT_DIR"), "/opt/trelvamond/dict/");
    const TChar* value = tlConfig_getEnvP(u"_TRELVAMOND_DICT_DIR");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value), u"/opt/trelvamond/dict/");
    EXPECT_EQ(tlConfig_getEnvP(u"H8_SURELY_NOT_SET"), nullptr);
    EXPECT_EQ(tlConfig_setEnvDir(u""), TLLIB_ERROR);
    EXPECT_EQ(tlConfig_setEnvDir(nullptr), TLLIB_ERROR);
    // A name unknown to the configuration fails and must not leave an empty environment entry
    // behind.
    EXPECT_EQ(tlConfig_setEnvDir(u"H8_UNSET_VARIABLE"), TLLIB_ERROR);
    EXPECT_EQ(std::getenv("H8_UNSET_VARIABLE"), nullptr);
    // The value is read with at most 511 characters.
    define(u"H8_LONG", std::u16string(600, u'v').c_str());
    EXPECT_EQ(tlConfig_setEnvDir(u"H8_LONG"), 0);
    EXPECT_EQ(std::string(std::getenv("H8_LONG")), std::string(511, 'v'));
    // The fixture resets configuration variables, not the environment, so these entries would
    // otherwise stay for later tests.
    unsetenv("_TRELVAMOND_DICT_DIR");
    unsetenv("H8_LONG");
}

TEST_F(TlConfig, WorkspaceNames)
{
    TChar name[256] = u"stale";
    // Failure empties the buffer here, unlike tlConfig_getString, so the stale text must be gone.
    EXPECT_EQ(tlConfig_getWorkspaceName(name), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(name), u"");
    EXPECT_EQ(tlConfig_getWorkSetName(name), TLLIB_ERROR);
    define(u"_USTN_WORKSPACENAME", u"Harbour", 3);
    define(u"_USTN_WORKSETNAME", u"Bridge-7", 4);
    EXPECT_EQ(tlConfig_getWorkspaceName(name), 0);
    EXPECT_EQ(std::u16string(name), u"Harbour");
    EXPECT_EQ(tlConfig_getWorkSetName(name), 0);
    EXPECT_EQ(std::u16string(name), u"Bridge-7");
    EXPECT_EQ(tlConfig_getWorkSetName(name, 4), 0);
    EXPECT_EQ(std::u16string(name), u"Bri");
    EXPECT_EQ(tlConfig_getWorkspaceName(nullptr), TLLIB_ERROR);

    define(u"_USTN_USER", u"/ws/users/");
    define(u"_USTN_USERNAME", u"jane");
    define(u"_USTN_WORKSETROOT", u"/ws/sets/");
    TChar user[256], workset[256], ui[256] = u"stale";
    // With true, each folder variable is put before its name: "/ws/users/" + "jane" and
    // "/ws/sets/" + "Bridge-7". With false, the names come back alone. A null output is skipped.
    EXPECT_EQ(tlConfig_getCurrentMSWorkspace(user, workset, nullptr, true), 0);
    EXPECT_EQ(std::u16string(user), u"/ws/users/jane");
    EXPECT_EQ(std::u16string(workset), u"/ws/sets/Bridge-7");
    EXPECT_EQ(tlConfig_getCurrentMSWorkspace(user, workset, nullptr, false), 0);
    EXPECT_EQ(std::u16string(user), u"jane");
    // The interface variables are missing: that output is emptied and the
    // result is 0x8000, the others are still filled.
    EXPECT_EQ(tlConfig_getCurrentMSWorkspace(user, workset, ui, false), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(ui), u"");
    EXPECT_EQ(std::u16string(workset), u"Bridge-7");
    // A missing user buffer alone does not fail.
    EXPECT_EQ(tlConfig_getCurrentMSWorkspace(nullptr, workset, nullptr, true), 0);
    define(u"_USTN_USERINTNAME", u"default");
    // The path form needs both the folder and the name. The name form, next, succeeds with
    // _USTN_USERINTNAME alone.
    EXPECT_EQ(tlConfig_getCurrentMSWorkspace(nullptr, nullptr, ui, true), TLLIB_ERROR);  // no _USTN_USERINT
    EXPECT_EQ(tlConfig_getCurrentMSWorkspace(nullptr, nullptr, ui, false), 0);
    EXPECT_EQ(std::u16string(ui), u"default");
}

}  // namespace
