// The CSV and fixed-width format: field names, setting texts, the
// value-and-range cell and the CSV settings file with its key-ins.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "fileCSV.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msWindow.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Fixtures run this before and after a test because gSettings is global and would carry values
// over. Zeroing the whole record also drops the login and the privileges, so logIn has to come
// after it.
void resetSettings()
{
    std::memset(&gSettings, 0, sizeof(gSettings));
    dgnhost_resetDialogs();
}

// The save key-in needs both values: GuardsAndFileChoice clears the login flag and then the
// privileges, and either one alone makes it fail.
void logIn()
{
    gSettings.biDisciplineLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
}

std::string fieldName(int code, int* status)
{
    // The preset text tells an empty name that was really written (code 0) from a rejected code
    // that leaves the buffer alone.
    TChar out[FILECSV_FIELD_NAME_SIZE] = u"unchanged";
    *status = fileCSV_getFieldName(out, code);
    return utf8(out);
}

// Expects success from the writer, so a caller only compares the text. The qualifier is fixed to a
// double quote, while the separator can be changed to show when quoting starts.
std::string writeCell(const char16_t* value, const char16_t* range, bool withRange, const char16_t* separator = u",")
{
    TChar out[600] = {};
    EXPECT_EQ(
        fileCSV_writeValueAndRangeString(out, value, range, withRange, separator, u"\"", FILECSV_VALUE_RANGE_LIMIT), 0);
    return utf8(out);
}
}  // namespace

TEST(FileCSVFormat, FieldNames)
{
    int status = 0;
    // Code 0 is valid and has an empty name, whereas 1 and 43 fail with 0x8000, the failure status
    // used throughout these tests.
    EXPECT_EQ(fieldName(0, &status), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(fieldName(1, &status), "unchanged");
    EXPECT_EQ(status, 0x8000);
    EXPECT_EQ(fieldName(43, &status), "unchanged");
    EXPECT_EQ(status, 0x8000);
    EXPECT_EQ(fieldName(-1, &status), "unchanged");
    struct Case
    {
        int code;
        const char* name;
    } cases[] = {{2, "Feature Name"},      {9, "Text Scale"},       {13, "Text Justification"},
                 {22, "Element Type"},     {26, "List Hierarchy"},  {27, "Key-in"},
                 {33, "Colour (RGB)"},     {34, "GDM Cascade #"},   {40, "Dimension Style Range"},
                 {41, "Font Style Range"}, {42, "Line Style Scale"}};
    for (const Case& c : cases) {
        EXPECT_EQ(fieldName(c.code, &status), c.name);
        EXPECT_EQ(status, 0);
    }
    // Code 2 is valid, as the table above shows, so the failure comes from the null buffer.
    EXPECT_EQ(fileCSV_getFieldName(nullptr, 2), 0x8000);
}

// The settings hold readable tokens, the file code works with the characters themselves. A text
// with no token, such as "|" or "||", passes through unchanged both ways.
TEST(FileCSVFormat, SettingTextsBothWays)
{
    struct Case
    {
        const char* setting;
        const char* separator;
    } cases[] = {{"{Comma}", ","},      {"{Space}", " "}, {"{Semi-colon}", ";"}, {"{Colon}", ":"}, {"{Tab}", "\t"},
                 {"{Fixed Width}", ""}, {"|", "|"},       {"||", "||"}};
    // Each row runs there and back: "{Tab}" gives a tab character, and that tab gives "{Tab}"
    // again. Fixed width is the empty separator.
    for (const Case& c : cases) {
        // Starting from "x" makes the empty result for "{Fixed Width}" count only if it was
        // written.
        char out[256] = "x";
        EXPECT_EQ(fileCSV_getSeparator(out, c.setting), 0);
        EXPECT_STREQ(out, c.separator) << c.setting;
        char back[256] = "x";
        EXPECT_EQ(fileCSV_setSeparator(back, c.separator), 0);
        EXPECT_STREQ(back, c.setting);
    }
    // Here "{none}" is the token for an empty text; the quote characters have no token and stay as
    // they are.
    char out[32] = "x";
    EXPECT_EQ(fileCSV_getTextQualifier(out, "{none}"), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(fileCSV_getTextQualifier(out, "\""), 0);
    EXPECT_STREQ(out, "\"");
    EXPECT_EQ(fileCSV_setTextQualifier(out, ""), 0);
    EXPECT_STREQ(out, "{none}");
    EXPECT_EQ(fileCSV_setTextQualifier(out, "'"), 0);
    EXPECT_STREQ(out, "'");
    for (auto [setting, symbol] :
         {std::pair{"{Colon}", ":"}, {"{Semi-colon}", ";"}, {"{none}", ""}, {"//", "//"}, {"#", "#"}, {"'", "'"}}) {
        EXPECT_EQ(fileCSV_getCommentSymbols(out, setting), 0);
        EXPECT_STREQ(out, symbol) << setting;
    }
    // A null on either side, output or input, is refused with the failure status.
    EXPECT_EQ(fileCSV_getSeparator(nullptr, "{Comma}"), 0x8000);
    EXPECT_EQ(fileCSV_setTextQualifier(out, nullptr), 0x8000);
}

TEST(FileCSVFormat, ReadingValueAndRangeCells)
{
    EXPECT_TRUE(fileCSV_isValueAndRangeString(u"  12 [10-20]  ", u",", nullptr));
    // Both brackets are present but in the wrong order, so finding the two characters is not
    // enough.
    EXPECT_FALSE(fileCSV_isValueAndRangeString(u"]12[", u",", nullptr));
    EXPECT_FALSE(fileCSV_isValueAndRangeString(u"12", u",", nullptr));
    EXPECT_FALSE(fileCSV_isValueAndRangeString(u"", u",", nullptr));
    // Inside the qualifiers the comma belongs to the value and does not end the cell.
    EXPECT_TRUE(fileCSV_isValueAndRangeString(u"\"A,B [1-3]\"", u",", u"\""));

    TChar value[64], range[64];
    // Neither 0 nor 1, so both outcomes below have to be written by the reader.
    int found = -1;
    EXPECT_EQ(fileCSV_readValueAndRangeString(u" 12 [10-20] ", value, range, &found, u",", nullptr), 0);
    EXPECT_EQ(utf8(value), "12");
    EXPECT_EQ(utf8(range), "10-20");
    EXPECT_EQ(found, 1);
    // A cell without a range is still read successfully; the flag, not the status, says that the
    // range is absent.
    EXPECT_EQ(fileCSV_readValueAndRangeString(u" 12 ", value, range, &found, u",", nullptr), 0);
    EXPECT_EQ(utf8(value), "12");
    EXPECT_EQ(found, 0);
    EXPECT_EQ(fileCSV_readValueAndRangeString(u"12", nullptr, range, &found, u",", nullptr), 0x8000);
    // Blanks are trimmed away, which leaves no value, and that is a failure rather than an empty
    // value.
    EXPECT_EQ(fileCSV_readValueAndRangeString(u"   ", value, range, &found, u",", nullptr), 0x8000);
    EXPECT_EQ(fileCSV_readValueAndRangeString(nullptr, value, range, &found, u",", nullptr), 0x8000);
}

TEST(FileCSVFormat, WritingValueAndRangeCells)
{
    // The comma in the value forces quotes, and they enclose the range as well, so the cell reads
    // back as one piece.
    EXPECT_EQ(writeCell(u"A,B", u"1-3", true), "\"A,B [1-3]\"");
    EXPECT_EQ(writeCell(u"A,B", u"1-3", false), "\"A,B\"");
    EXPECT_EQ(writeCell(u"AB", u"1-3", true), "AB [1-3]");
    // An empty range writes no brackets even when a range is asked for.
    EXPECT_EQ(writeCell(u"AB", u"", true), "AB");
    // A quote in the value is doubled and also forces the outer quotes: the three characters S"1
    // become six.
    EXPECT_EQ(writeCell(u"S\"1", u"", false), "\"S\"\"1\"");
    // The export's own separator decides; fixed width never quotes.
    EXPECT_EQ(writeCell(u"A;B", u"1-3", true, u";"), "\"A;B [1-3]\"");
    EXPECT_EQ(writeCell(u"A,B", u"1-3", true, u";"), "A,B [1-3]");
    EXPECT_EQ(writeCell(u"A,\"B", u"1-3", true, u""), "A,\"B [1-3]");

    // Cut to 256 characters, quotes included, without losing the closing
    // bracket, the closing quote or half of a doubled quote.
    std::u16string longValue(300, u'x');
    // The comma forces quoting, so the limit has to cover the quotes too: 2 quotes, 6 characters
    // for the blank and [1-3], and 248 of the 300 value characters make 256.
    longValue[0] = u',';
    std::string cell = writeCell(longValue.c_str(), u"1-3", true);
    EXPECT_EQ(cell.size(), 256u);
    EXPECT_EQ(cell.substr(cell.size() - 8), "x [1-3]\"");
    // Doubled, these would be 600 characters. Between the outer quotes there is room for 254,
    // which is 127 whole pairs.
    std::u16string quotes(300, u'"');
    cell = writeCell(quotes.c_str(), u"", false);
    EXPECT_LE(cell.size(), 256u);
    EXPECT_EQ(cell.front(), '"');
    EXPECT_EQ(cell.back(), '"');
    // An odd count between the outer quotes would mean that a pair was cut in half, and a reader
    // would then take the closing quote for part of the value.
    EXPECT_EQ((cell.size() - 2) % 2, 0u);
}

// ---- the settings file -----------------------------------------------------------------------

namespace {
struct CSVSettingsFile : ::testing::Test
{
    testSupport::TempDir dir{"csvsettings"};
    // A reference into gSettings, not a copy: resetSettings clears what it shows, and loading a
    // file changes it directly.
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;

    void SetUp() override
    {
        resetSettings();
        logIn();
    }
    void TearDown() override { resetSettings(); }
    // The values differ from field to field and from column to column, so a mix-up shows. The
    // third column, for example, gets type 4, width 30 and index 3.
    void fill()
    {
        std::strcpy(csv.cSeparatorA, "{Semi-colon}");
        std::strcpy(csv.cCommentSymbolsA, "//");
        csv.dSkipLines = 2;
        csv.dNumColumns = 3;
        csv.dPreviewLines = 25;
        std::strcpy(csv.cSkipCharsA, "$");
        std::strcpy(csv.cTextQualifierA, "{none}");
        csv.wildcardLevel = 2;
        std::strcpy(csv.cCharEncodingA, "ISO-8859-1");
        // The window size lies outside the import dialog's record, so the round trip has to
        // compare it separately.
        gSettings.dialog.importCSV.iLastWinWidth = 800;
        gSettings.dialog.importCSV.iLastWinHeight = 300;
        for (int i = 0; i < 3; ++i) {
            csv.iFieldTypesA[i] = 2 + i;
            csv.iColWidthsA[i] = 10 * (i + 1);
            csv.iColumnIndexA[i] = 5 - i;
        }
    }
    std::string path(const char* name) const { return (dir / name).string(); }
};
}  // namespace

TEST_F(CSVSettingsFile, SavedAndLoadedBack)
{
    fill();
    std::string file = path("settings.xml");
    // The answer must be queued before the key-in runs, because the empty argument below names no
    // file and makes it ask.
    dgnhost_queueFileDialogAnswer(wide(file).c_str());
    EXPECT_EQ(fileCSV_saveSettings(u""), 0);
    std::string xml = testSupport::readFile(file);
    EXPECT_NE(xml.find("<CSV_Import_Settings Separator=\"{Semi-colon}\" CommentSymbol=\"//\" SkipLines=\"2\" "
                       "NumColumns=\"3\" PreviewLines=\"25\" SkipChars=\"$\" TextQualifier=\"{none}\" "
                       "RangesWildcardLevel=\"2\" CodePage=\"ISO-8859-1\" WindowWidth=\"800\" WindowHeight=\"300\">"),
              std::string::npos)
        << xml;
    EXPECT_NE(xml.find("<Column FieldTypes=\"4\" ColumnWidths=\"30\" ColumnIndex=\"3\"/>"), std::string::npos) << xml;

    // Copied by value before the reset, since csv refers to the very record that the reset clears.
    IMPORT_DIALOG_SETTINGS saved = csv;
    IMPORT_CSV_WINDOW_SETTINGS savedWindow = gSettings.dialog.importCSV;
    resetSettings();
    logIn();
    EXPECT_EQ(fileCSV_loadSettings(wide(file).c_str()), 0);  // an existing file: no dialog
    // Compares the raw bytes, including those behind the end of each text, so the loader must
    // leave the zeros from the reset in place there.
    EXPECT_EQ(std::memcmp(&csv, &saved, sizeof(csv)), 0);
    EXPECT_EQ(gSettings.dialog.importCSV.iLastWinWidth, savedWindow.iLastWinWidth);
    EXPECT_EQ(gSettings.dialog.importCSV.iLastWinHeight, savedWindow.iLastWinHeight);
}

// The file announces four columns but describes two. The first two are replaced, the other two
// keep their preset types 42 and 43.
TEST_F(CSVSettingsFile, FewerColumnsLeaveTheOthers)
{
    std::string file = path("few.xml");
    // The unnamed stream is closed at the end of this statement, so the file is complete before it
    // is loaded.
    std::ofstream(file) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<CSV_Import_Settings NumColumns=\"4\">\n"
                           "  <Column FieldTypes=\"7\" ColumnWidths=\"3\" ColumnIndex=\"1\"/>\n"
                           "  <Column FieldTypes=\"8\" ColumnWidths=\"4\" ColumnIndex=\"2\"/>\n"
                           "</CSV_Import_Settings>\n";
    std::strcpy(csv.cSeparatorA, "{Tab}");
    for (int i = 0; i < 4; ++i)
        csv.iFieldTypesA[i] = 40 + i;
    EXPECT_EQ(fileCSV_loadSettingsFile(wide(file).c_str()), 0);
    EXPECT_EQ(csv.dNumColumns, 4);
    EXPECT_EQ(csv.iFieldTypesA[0], 7);
    EXPECT_EQ(csv.iFieldTypesA[1], 8);
    EXPECT_EQ(csv.iFieldTypesA[2], 42);
    EXPECT_EQ(csv.iFieldTypesA[3], 43);
    EXPECT_STREQ(csv.cSeparatorA, "{Tab}");  // a missing attribute leaves its setting
}

TEST_F(CSVSettingsFile, AtMostFortyColumns)
{
    std::string file = path("many.xml");
    {
        // The inner block closes the stream, and so flushes it, before the load.
        std::ofstream out(file);
        out << "<CSV_Import_Settings NumColumns=\"45\">\n";
        // The types run from 2 to 41 and then wrap, so the fortieth column (i = 39) holds 41 and
        // the five surplus ones hold 2 to 6.
        for (int i = 0; i < 45; ++i)
            out << "<Column FieldTypes=\"" << (i % 40) + 2 << "\" ColumnWidths=\"1\" ColumnIndex=\"1\"/>\n";
        out << "</CSV_Import_Settings>\n";
    }
    IMPORT_DIALOG_SETTINGS before = csv;
    EXPECT_EQ(fileCSV_loadSettingsFile(wide(file).c_str()), 0);
    EXPECT_EQ(csv.dNumColumns, 40);
    EXPECT_EQ(csv.iFieldTypesA[39], 41);
    // Nothing after the columns was touched.
    EXPECT_EQ(std::memcmp(csv.cCommentSymbolsA, before.cCommentSymbolsA, sizeof(csv.cCommentSymbolsA)), 0);

    csv.dNumColumns = 99.7;  // saving takes at most 40 columns as well
    dgnhost_queueFileDialogAnswer(wide(path("out.xml")).c_str());
    EXPECT_EQ(fileCSV_saveSettings(nullptr), 0);
    std::string xml = testSupport::readFile(dir / "out.xml");
    size_t columns = 0;
    // The blank after the name keeps longer element names out of the count.
    for (size_t at = xml.find("<Column "); at != std::string::npos; at = xml.find("<Column ", at + 1))
        ++columns;
    EXPECT_EQ(columns, 40u);
}

TEST_F(CSVSettingsFile, GuardsAndFileChoice)
{
    fill();
    // Not logged in, or without the right to edit features: nothing asked.
    gSettings.biDisciplineLogin = 0;
    // One answer serves the whole test: the two refused saves must leave it in the queue, and the
    // third save uses it up, so a.xml appears only then.
    dgnhost_queueFileDialogAnswer(wide(path("a.xml")).c_str());
    EXPECT_EQ(fileCSV_saveSettings(u""), 0x8000);
    logIn();
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(fileCSV_saveSettings(u""), 0x8000);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.xml"));
    logIn();
    // An argument that is no existing file: the dialog asks, with its title.
    EXPECT_EQ(fileCSV_saveSettings(wide(path("missing.xml")).c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "a.xml"));
    EXPECT_EQ(utf8(dgnhost_getFileDialog(-1)->title.c_str()), "Save CSV Settings File");
    // A cancelled dialog ends the key-in; an unreadable file changes nothing.
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(fileCSV_loadSettings(u""), 0x8000);
    EXPECT_EQ(utf8(dgnhost_getFileDialog(-1)->title.c_str()), "Load CSV Settings File");
    std::ofstream(path("bad.xml")) << "<CSV_Import_Settings";
    // Taken just before the load, to prove that the broken file, whose tag is never closed, is
    // rejected before a setting is changed.
    IMPORT_DIALOG_SETTINGS before = csv;
    EXPECT_EQ(fileCSV_loadSettings(wide(path("bad.xml")).c_str()), 0x8000);
    EXPECT_EQ(std::memcmp(&csv, &before, sizeof(csv)), 0);
}

TEST_F(CSVSettingsFile, LoadingReopensAnOpenImportPreview)
{
    fill();
    std::string file = path("s.xml");
    ASSERT_EQ(fileCSV_saveSettingsFile(wide(file).c_str()), 0);
    ASSERT_EQ(dgnhost_defineDialog(111, u"Import CSV", nullptr, 0), SUCCESS);
    ASSERT_NE(mdlDialog_open(nullptr, 111), nullptr);
    std::u16string previewed = wide(file);
    // copy adds no terminator; the path ends properly because SetUp zeroed the buffer.
    previewed.copy(gSettings.sLastImportFile, previewed.size());
    EXPECT_EQ(fileCSV_loadSettings(wide(file).c_str()), 0);
    MSDialog* reopened = mdlDialog_find(111, nullptr);
    ASSERT_NE(reopened, nullptr);
    WChar title[300] = {};
    mdlWindow_titleGet(title, 300, reopened);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The dialog was defined as "Import CSV", so the new title comes from the reload.
    EXPECT_EQ(utf8(title).rfind("Preview of file: '", 0), 0u);
}
