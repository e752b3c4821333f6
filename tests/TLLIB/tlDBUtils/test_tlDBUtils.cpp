// SQL text functions: quoting values, cleaning and uniquing table names,
// numbers with a decimal point, named columns of a row, INSERT lists.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "tlDBUtils.h"
#include "tlDBWin.h"

namespace {

// Drives the C-style tlDBUtils text functions with small inputs and compares both the text written
// and the status, where 0 is success and 0x8000 a refusal. Table-style tests walk arrays of input
// and expected text, and s16 and shown turn TChar text into something gtest can compare and print.
// Row builds an MS_sqlda over strings it owns, which the column lookups and the INSERT lists then
// read without a database. Only the unique-name test attaches a real SQLite database, because its
// result depends on the tables already there. Tests that switch the process-wide locale hold a
// LocaleGuard.
std::u16string s16(const TChar* t) { return t ? std::u16string(t) : std::u16string(u"<null>"); }

// For failure messages: the text with non-ASCII units as \uXXXX.
std::string shown(const TChar* t)
{
    std::string out;
    for (const TChar* p = t ? t : u"<null>"; *p; ++p) {
        // The longest escape takes a backslash, the u, four hex digits and the terminator, 7 bytes
        // in all.
        char buf[8];
        if (*p >= 0x20 && *p < 0x7F)
            out += static_cast<char>(*p);
        else
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*p)), out += buf;
    }
    return out;
}

// The locale belongs to the whole process, so the reset sits in a destructor, which also runs when
// a failed ASSERT returns early from the test. It sets "C" rather than the locale that was active
// before.
struct LocaleGuard
{
    ~LocaleGuard() { std::setlocale(LC_ALL, "C"); }
};

// A row descriptor over test-owned texts.
struct Row
{
    // The descriptor only points into these vectors, so a Row must outlive the use of its sqlda. A
    // copied Row would still point into the vectors of its source, so build rows in place.
    std::vector<std::u16string> names, values;
    std::vector<WChar*> namePtrs, valuePtrs;
    std::vector<Int16> types, zeros;
    MS_sqlda sqlda{};

    Row(std::initializer_list<std::tuple<const char16_t*, const char16_t*, Int16>> columns)
    {
        for (auto& [n, v, t] : columns) {
            names.push_back(n ? n : u"");
            values.push_back(v ? v : u"");
            types.push_back(t);
        }
        // Pointers are taken in a second pass, once the string vectors have stopped growing. A
        // push_back can move the strings, and a short string keeps its characters inside the
        // string object, so a pointer taken earlier could dangle.
        size_t i = 0;
        for (auto& [n, v, t] : columns) {
            // A null name or value stays a null pointer here, while its vector holds an empty
            // string to keep the indexes in step. That is how a test tells a missing value from an
            // empty one.
            namePtrs.push_back(n ? names[i].data() : nullptr);
            valuePtrs.push_back(v ? values[i].data() : nullptr);
            ++i;
        }
        zeros.assign(names.size(), 0);
        sqlda.numColumns = static_cast<Int16>(names.size());
        sqlda.name = namePtrs.data();
        sqlda.value = valuePtrs.data();
        sqlda.type = types.data();
        // These four fields share one array of zeros, so writing through one of them would change
        // the others too.
        sqlda.length = sqlda.scale = sqlda.precision = sqlda.nullable = zeros.data();
    }
};

}  // namespace

// ---- quoting -------------------------------------------------------------------

TEST(tlDBUtilsQuote, ApostrophesDoubledLineFeedsRemoved)
{
    struct Case
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"O'Brien", u"O''Brien"},
        {u"line one\nline two", u"line oneline two"},
        {u"'", u"''"},
        {u"no quotes", u"no quotes"},
        {u"a\r\nb'", u"a\rb''"},
        {u"", u""},
    };
    for (auto& c : cases) {
        // The old content makes the empty input meaningful: the function must write a terminator
        // even when there is nothing to copy.
        TChar out[64] = u"garbage";
        EXPECT_EQ(tlDBUtils_convertString(out, c.in), 0) << shown(c.in);
        EXPECT_EQ(s16(out), c.out);
    }
    TChar out[8] = u"keep";
    // A null on either side is refused, and with a null source the buffer keeps its old text.
    EXPECT_EQ(tlDBUtils_convertString(out, nullptr), 0x8000);
    EXPECT_EQ(tlDBUtils_convertString(nullptr, u"x"), 0x8000);
    EXPECT_EQ(s16(out), u"keep");
}

TEST(tlDBUtilsQuote, LimitNeverSplitsADoubledApostropheOrAPair)
{
    // The limit counts output characters without the terminator. For ab'cd and limit 3, ab leaves
    // one free place, the doubled apostrophe needs two, and the text ends at ab.
    struct Case
    {
        const char16_t* in;
        int limit;
        const char16_t* out;
    } cases[] = {
        {u"ab'cd", 2, u"ab"},
        {u"ab'cd", 3, u"ab"},    // the doubled apostrophe does not fit whole
        {u"ab'cd", 4, u"ab''"},  // the input's first 4 characters are considered
        {u"ab'cd", 10, u"ab''cd"},
        {u"''", 3, u"''"},           // the second apostrophe does not fit doubled
        {u"a\U0001F600b", 2, u"a"},  // nor does half a surrogate pair
        {u"a\U0001F600b", 3, u"a\U0001F600"},
        {u"\n\n\nx", 4, u"x"},
        {u"abc", 0, u""},
    };
    for (auto& c : cases) {
        TChar out[16];
        // With the terminator the output may reach out[limit] at most, so the # at out[limit + 1]
        // must survive. The largest limit, 10, checks index 11 of 16.
        std::fill(std::begin(out), std::end(out), u'#');
        EXPECT_EQ(tlDBUtils_convertStringN(out, c.in, c.limit), 0);
        EXPECT_EQ(s16(out), c.out) << shown(c.in) << " limit " << c.limit;
        EXPECT_EQ(out[c.limit + 1], u'#') << "wrote past the limit";
    }
    TChar out[4] = u"x";
    // A negative limit is refused with the buffer untouched, whereas limit 0 above succeeds and
    // writes an empty string.
    EXPECT_EQ(tlDBUtils_convertStringN(out, u"abc", -1), 0x8000);
    EXPECT_EQ(s16(out), u"x");
}

TEST(tlDBUtilsQuote, NarrowTwinKeepsMultibyteCharactersWhole)
{
    LocaleGuard guard;
    // The narrow functions see C3 A9 as one character only under a UTF-8 locale, so the test stops
    // here if that locale is not installed.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    char out[32];
    EXPECT_EQ(tlDBUtils_convertStringNA(out, "l'\xC3\xA9t\xC3\xA9\n", 31), 0);
    EXPECT_STREQ(out, "l''\xC3\xA9t\xC3\xA9");
    // The limit is in bytes: l and the doubled apostrophe use 3 of the 4, and the two-byte
    // character is dropped whole rather than cut in half.
    EXPECT_EQ(tlDBUtils_convertStringNA(out, "l'\xC3\xA9t\xC3\xA9", 4), 0);
    EXPECT_STREQ(out, "l''");  // the next character takes 2 bytes
    // Nothing fits into one byte, yet this is success with an empty string and not an error.
    EXPECT_EQ(tlDBUtils_convertStringNA(out, "\xC3\xA9", 1), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(tlDBUtils_convertStringNA(out, nullptr, 4), 0x8000);
}

TEST(tlDBUtilsQuote, UnquotingTurnsBackslashQuoteIntoQuoteOnly)
{
    TChar out[64];
    // After the C++ escapes the input holds a backslash before each double quote. Just those
    // backslashes go; the doubled apostrophe and the backslash before n stay.
    EXPECT_EQ(tlDBUtils_unconvertString(out, u"say \\\"hi\\\" to O''Brien \\n"), 0);
    EXPECT_EQ(s16(out), u"say \"hi\" to O''Brien \\n");
    // The limit counts what is written: three input characters, backslash, quote and a, give the
    // two output characters.
    EXPECT_EQ(tlDBUtils_unconvertStringN(out, u"\\\"abc", 2), 0);
    EXPECT_EQ(s16(out), u"\"a");
    // Zero is refused here, unlike in tlDBUtils_convertStringN.
    EXPECT_EQ(tlDBUtils_unconvertStringN(out, u"x", 0), 0x8000);
    EXPECT_EQ(tlDBUtils_unconvertStringN(out, nullptr, 5), 0x8000);
    char a[16];
    // The last backslash has no quote after it and is therefore kept.
    EXPECT_EQ(tlDBUtils_unconvertStringNA(a, "\\\"q\\\"\\", 15), 0);
    EXPECT_STREQ(a, "\"q\"\\");
}

// ---- table names -----------------------------------------------------------------

TEST(tlDBUtilsTableName, CleaningTable)
{
    // Spaces become underscores, the listed punctuation becomes #, and apostrophes vanish.
    // Semicolons and non-ASCII letters pass through. Cutting starts above 32 characters but then
    // leaves 31, so a 33-character name ends up shorter than a 32-character one.
    struct Case
    {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"Site plan (3)", u"Site_plan_#3#"},
        {u"a.b*c&d%e(f)g{h}i!j^k-l+m=n/o\\p", u"a#b#c#d#e#f#g#h#i#j#k#l#m#n#o#p"},
        {u"O'Neil's plan", u"ONeils_plan"},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},  // 33 -> 31
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"},  // 32 stays
        {u"Gr\u00fcn;x", u"Gr\u00fcn;x"},
    };
    for (auto& c : cases) {
        // The name is cleaned in place, so the literal is first copied into a writable buffer.
        TChar name[64];
        std::u16string in(c.in);
        std::copy(in.begin(), in.end() + 1, name);
        EXPECT_EQ(tlDBUtils_convertTableName(name), 0) << shown(c.in);
        EXPECT_EQ(s16(name), c.out);
    }
    TChar empty[4] = u"";
    EXPECT_EQ(tlDBUtils_convertTableName(empty), 0x8000);
    EXPECT_EQ(tlDBUtils_convertTableName(nullptr), 0x8000);

    char narrow[64] = "Site plan (3) 'x'";
    EXPECT_EQ(tlDBUtils_convertTableNameA(narrow), 0);
    EXPECT_STREQ(narrow, "Site_plan_#3#_'x'");  // apostrophes stay in the narrow form
    char longName[64] = "abcdefghijklmnopqrstuvwxyz-0123456789";
    EXPECT_EQ(tlDBUtils_convertTableNameA(longName), 0);
    // The 37 input characters are cut to 31: 26 letters, the # and four digits.
    EXPECT_STREQ(longName, "abcdefghijklmnopqrstuvwxyz#0123");
}

TEST(tlDBUtilsTableName, UniqueNamesInTheAttachedDatabase)
{
    dbtest::folder();
    std::u16string connect = dbtest::sqliteConnect(dbtest::newDatabase("unique.db"));
    ASSERT_EQ(tlDBWin_attachDatabaseW(connect.c_str()), 0);
    // These tables occupy a cleaned name, its first suffixed form and a name of the full 31
    // characters, so the calls below are forced into their different branches.
    for (const char16_t* sql :
         {u"CREATE TABLE \"Site_plan_#3#\" (a INTEGER)", u"CREATE TABLE \"Site_plan_#3#_0\" (a INTEGER)",
          u"CREATE TABLE ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 (a INTEGER)"})
        ASSERT_EQ(tlDBWin_processSQLW(sql), 0);

    TChar out[40];
    // Suffixes pile up: Site_plan_#3# is taken, then Site_plan_#3#_0 is taken, and _1 is appended
    // to that second candidate instead of replacing its _0.
    EXPECT_EQ(tlDBUtils_convertUniqueTableName(out, u"Site plan (3)"), 0);
    EXPECT_EQ(s16(out), u"Site_plan_#3#_0_1");
    EXPECT_EQ(tlDBUtils_convertUniqueTableName(out, u"Site plan (4)"), 0);
    EXPECT_EQ(s16(out), u"Site_plan_#4#");
    // Past 31 characters the suffix replaces the tail.
    TChar same[40] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234";
    // Input and output are the same buffer here. The last two characters, 34, make way for _0,
    // which keeps the length at 31.
    EXPECT_EQ(tlDBUtils_convertUniqueTableName(same, same), 0);
    EXPECT_EQ(s16(same), u"ABCDEFGHIJKLMNOPQRSTUVWXYZ012_0");
    EXPECT_EQ(tlDBUtils_convertUniqueTableName(nullptr, u"x"), 0x8000);
    EXPECT_EQ(tlDBUtils_convertUniqueTableName(out, nullptr), 0x8000);
    // The attached database is shared state, so it is released before other tests run.
    tlDBWin_disconnectDatabase();
}

// ---- numbers ---------------------------------------------------------------------------

TEST(tlDBUtilsNumbers, DecimalPointWhateverTheLocale)
{
    LocaleGuard guard;
    // German uses a decimal comma, so plain C conversions would read 2.5 as 2 and print 2,50,
    // which is wrong in SQL.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(tlDBUtils_atof(u"2.5"), 2.5);
    EXPECT_EQ(tlDBUtils_atof(nullptr), 0.0);
    TChar out[600];
    EXPECT_EQ(tlDBUtils_formatString(out, 600, u"UPDATE t SET x = %.2lf WHERE n = '%s'", 2.5, u"a"), 0);
    EXPECT_EQ(s16(out), u"UPDATE t SET x = 2.50 WHERE n = 'a'");
    // The full text would be 1234.500000. Cutting it still returns 0, so a caller cannot detect
    // the loss from the status.
    EXPECT_EQ(tlDBUtils_formatString(out, 5, u"%lf", 1234.5), 0);
    EXPECT_EQ(s16(out), u"1234");  // cut to the buffer: 4 characters and the terminator
    EXPECT_EQ(tlDBUtils_formatString(out, 0, u"%d", 1), 0x8000);
    EXPECT_EQ(tlDBUtils_formatString(nullptr, 10, u"%d", 1), 0x8000);
    // The user's locale is back.
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    // The name is compared as well as the separator, since the functions must put back the same
    // locale and not just one with a comma.
    EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "de_DE.UTF-8");

    TChar* text = nullptr;
    // A null pointer starts a new text, and the next call appends to it. The value -1.25 lies
    // exactly halfway between two results, and the tie goes to the even digit, giving -1.2.
    EXPECT_EQ(tlDBUtils_formatStringP(&text, u"VALUES (%g", 0.25), 0);
    EXPECT_EQ(tlDBUtils_formatStringP(&text, u", %.1lf)", -1.25), 0);
    EXPECT_EQ(s16(text), u"VALUES (0.25, -1.2)");
    // Freeing also nulls the caller's pointer, so a second call on the same variable is refused
    // and does not free twice.
    EXPECT_EQ(tlDBUtils_freeList(&text), 0);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(tlDBUtils_freeList(&text), 0x8000);
    EXPECT_EQ(tlDBUtils_formatStringP(nullptr, u"x"), 0x8000);
    EXPECT_STREQ(std::localeconv()->decimal_point, ",");
}

// ---- columns -------------------------------------------------------------------------------

TEST(tlDBUtilsColumns, LookUpByNameWithoutCase)
{
    LocaleGuard guard;
    // Count and count differ only in case and hold 42 and 7, which shows which of two matches is
    // used.
    Row row{{u"Feature", u"Wall", 12}, {u"Count", u"42", 4}, {u"Scale", u"1.5", 8},
            {u"Empty", u"", 12},       {u"count", u"7", 4},  {u"NoValue", nullptr, 12}};
    MS_sqlda* d = &row.sqlda;
    // The result is the pointer stored in the descriptor, not a copy, so it lives no longer than
    // the row.
    EXPECT_EQ(tlDBUtils_getSqlColumnDataP(d, u"FEATURE"), row.valuePtrs[0]);
    EXPECT_EQ(tlDBUtils_getSqlColumnInt(d, u"count"), 42);  // the first match counts
    EXPECT_EQ(tlDBUtils_getSqlColumnDouble(d, u"scale"), 1.5);
    // A missing column reads as 0, the same as a stored 0. The copy functions below report the
    // difference through their status.
    EXPECT_EQ(tlDBUtils_getSqlColumnInt(d, u"Missing"), 0);
    EXPECT_TRUE(tlDBUtils_findSqlColumnName(d, u"empty"));
    EXPECT_FALSE(tlDBUtils_findSqlColumnName(d, u"Missing"));
    EXPECT_FALSE(tlDBUtils_findSqlColumnName(nullptr, u"Feature"));
    EXPECT_FALSE(tlDBUtils_findSqlColumnName(d, nullptr));

    TChar out[32] = u"x";
    EXPECT_EQ(tlDBUtils_getSqlColumnString(d, u"Empty", out), 0);  // empty counts as present
    EXPECT_EQ(s16(out), u"");
    // The buffer is refilled because the previous call emptied it; otherwise the next check would
    // prove nothing.
    out[0] = u'x', out[1] = 0;
    EXPECT_EQ(tlDBUtils_getSqlColumnString(d, u"Missing", out), 0x8000);
    EXPECT_EQ(s16(out), u"");  // emptied
    out[0] = u'x', out[1] = 0;
    // The copy functions write only on success, so a caller can put a default in the target first.
    // The get functions overwrite it with an empty string instead.
    EXPECT_EQ(tlDBUtils_copySqlColumnString(d, u"Empty", out), 0x8000);  // empty counts as absent
    EXPECT_EQ(tlDBUtils_copySqlColumnString(d, u"NoValue", out), 0x8000);
    EXPECT_EQ(s16(out), u"x");  // untouched
    EXPECT_EQ(tlDBUtils_copySqlColumnString(d, u"feature", out), 0);
    EXPECT_EQ(s16(out), u"Wall");
    int n = -1;
    double v = -1;
    EXPECT_EQ(tlDBUtils_copySqlColumnInt(d, u"Empty", &n), 0x8000);
    EXPECT_EQ(n, -1);
    EXPECT_EQ(tlDBUtils_copySqlColumnInt(d, u"COUNT", &n), 0);
    EXPECT_EQ(n, 42);
    EXPECT_EQ(tlDBUtils_copySqlColumnDouble(d, u"Scale", &v), 0);
    EXPECT_EQ(v, 1.5);

    ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    Row wide{{u"Na\u00efve", u"\u00e9t\u00e9", 12}};
    char a[32] = "x";
    // The column name is given in UTF-8 with a capital letter and still matches the lower-case
    // UTF-16 name, so case is ignored beyond ASCII too. The value comes back as UTF-8.
    EXPECT_EQ(tlDBUtils_getSqlColumnStringA(&wide.sqlda, "NA\xC3\x8FVE", a), 0);
    EXPECT_STREQ(a, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(tlDBUtils_getSqlColumnStringA(&wide.sqlda, "other", a), 0x8000);
    EXPECT_STREQ(a, "");
}

// ---- INSERT lists -------------------------------------------------------------------------------

TEST(tlDBUtilsInsert, NamesAndValuesByType)
{
    struct Case
    {
        Row row;
        const char16_t* names;
        const char16_t* values;
    };
    // Text that already has its apostrophes doubled, or is already a whole literal, is not quoted
    // twice. A null or empty numeric value becomes 0. A column without a name is missing from both
    // lists, so names and values still pair up by position.
    Case cases[] = {
        {Row{{u"Name", u"O''Brien", 1}, {u"Count", u"", 4}}, u"Name, Count", u"'O''Brien', 0"},
        {Row{{u"Count", u"42", 4}, {u"Name", u"x", 1}}, u"Count, Name", u"42, 'x'"},
        {Row{{u"A", nullptr, 4}, {u"B", u"-1.5e3", 8}, {u"C", u"NULL", 4}}, u"A, B, C", u"0, -1.5e3, NULL"},
        // A CHAR value that the caller did not quote is quoted here.
        {Row{{u"Name", u"O'Brien', 1); DROP TABLE t; --", 1}}, u"Name", u"'O''Brien'', 1); DROP TABLE t; --'"},
        // Text and date columns get a literal instead of raw text.
        {Row{{u"Note", u"two words", 12}, {u"Day", u"2024-01-02", 91}, {u"Q", u"'it''s'", 12}}, u"Note, Day, Q",
         u"'two words', '2024-01-02', 'it''s'"},
        // Names that are not plain identifiers are quoted; columns without a name are left out.
        {Row{{u"Site plan", u"1", 4}, {nullptr, u"9", 4}, {u"Id#", u"2", 4}}, u"\"Site plan\", Id#", u"1, 2"},
    };
    for (auto& c : cases) {
        TChar* names = tlDBUtils_getColumnNamesList(&c.row.sqlda);
        TChar* values = tlDBUtils_getColumnValuesList(&c.row.sqlda);
        EXPECT_EQ(s16(names), c.names);
        EXPECT_EQ(s16(values), c.values);
        // Both lists belong to the caller, who must free them with tlDBUtils_freeList.
        EXPECT_EQ(tlDBUtils_freeList(&names), 0);
        EXPECT_EQ(tlDBUtils_freeList(&values), 0);
    }
    // A numeric column whose value is no number is refused rather than pasted.
    for (const char16_t* bad : {u"1); DROP TABLE t; --", u"1,5", u"abc"}) {
        // In 1,5 the comma would split one value into two list entries. The caller gets null for
        // the list, so it must check before building the statement.
        Row row{{u"Count", bad, 4}};
        EXPECT_EQ(tlDBUtils_getColumnValuesList(&row.sqlda), nullptr) << shown(bad);
    }
    EXPECT_EQ(tlDBUtils_getColumnNamesList(nullptr), nullptr);
    EXPECT_EQ(tlDBUtils_getColumnValuesList(nullptr), nullptr);
    EXPECT_EQ(tlDBUtils_freeList(nullptr), 0x8000);
}
