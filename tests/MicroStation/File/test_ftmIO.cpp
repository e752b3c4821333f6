// Feature rows: dictionary lines, database rows on SQLite through ODBC, the
// Special_Flags word and the ElmType_Info / Extra_Info texts.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "tlDBWin.h"
#include "tlMath.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

using testSupport::wide;

// Turns a wide text into a narrow one for comparison and for failure messages. Each character is
// cut down to one byte, so it suits the ASCII texts used here. A null pointer gives an empty
// string.
std::string n(const TChar* text)
{
    std::string out;
    for (const TChar* p = text; p && *p; ++p)
        out.push_back(char(*p));
    return out;
}

// Passing the root as under puts the record at the top level. The ids are renewed after each
// addition, so a test can read record->id straight away and the written Id and ParentId columns
// are up to date.
TLLIB_SYMBOLOGYFEATURE* addFeature(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* under,
                                   const TLLIB_SYMBOLOGYDIALOG& body, uint32_t flags)
{
    TLLIB_SYMBOLOGYFEATURE* record = feature_addNewUnderFeature(root, &body, under, flags);
    featureTable_addListIds(root);
    return record;
}

// All fields start at zero, so every toggle is off. The copies stop one byte short of each array,
// which leaves the final zero in place for long texts.
TLLIB_SYMBOLOGYDIALOG makeBody(const char* name, const char* description, int type)
{
    TLLIB_SYMBOLOGYDIALOG b;
    std::memset(&b, 0, sizeof(b));
    std::strncpy(b.name, name, sizeof(b.name) - 1);
    std::strncpy(b.description, description, sizeof(b.description) - 1);
    b.featureType = type;
    // A key-in order of 0 or more would count as set, so zeroing the body is not enough. With -1
    // the Extra_Info column stays empty, as the expected rows below require.
    b.keyinOrder = -1;
    return b;
}

// A dictionary written from the root, and its lines after the two raw counts.
struct Written
{
    std::string text;
    // Each record takes 14 consecutive entries, one per column, and empty columns are kept as
    // empty strings. The position in this list therefore tells which column a value belongs to.
    std::vector<std::string> rows;  // the row lines
    std::string trailer;
};

// Writes the table as a dictionary file and takes it apart again: 22 header lines, two binary
// counts, then one line for each column of each record. The complete text is returned too, for
// tests that look at the counts.
Written writeTable(TLLIB_SYMBOLOGYFEATURE* root, const std::string& path)
{
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Demo");
    std::strcpy(info.cDescrA, "Demo table");
    std::strcpy(info.cVersionA, "1.2");
    info.root = root;
    EXPECT_EQ(0, fDict_saveDictionary(&info, wide(path).c_str(), "Kelvra", 4));
    // The file mixes text lines with raw numbers, so it is read in binary mode to keep the bytes
    // and the positions unchanged.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    Written out;
    out.text = all.str();
    // 22 header lines, then 8 raw bytes.
    size_t at = 0;
    for (int i = 0; i < 22; ++i)
        at = out.text.find('\n', at) + 1;
    // The eight bytes are skipped by position before the text is split. A count can contain the
    // byte value of a line break, which would otherwise be taken for the end of a row and shift
    // all the columns after it.
    std::string rest = out.text.substr(at + 8);
    size_t start = 0, nl;
    // Consecutive line breaks give empty entries instead of being skipped. Whatever stands after
    // the last line break is not a complete row and goes into the trailer.
    while ((nl = rest.find('\n', start)) != std::string::npos) {
        out.rows.push_back(rest.substr(start, nl - start));
        start = nl + 1;
    }
    out.trailer = rest.substr(start);
    return out;
}

class FtmIOTest : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"ftmio"};
    std::string folder;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    void SetUp() override
    {
        folder = temp.str();
        root = featureTable_createList(u"Demo");
    }
    void TearDown() override
    {
        featureTable_destroyList(&root);
        // The choice of the database as target is kept between calls and is not tied to a tree, so
        // it is reset here to keep one test's choice from reaching the next.
        ftmIO_isDBWrite(2);
    }
};
}  // namespace

// Follows a group, a separator and a flagged record through the dictionary writer. The flagged one
// must leave no trace, neither in the lines nor in the row count.
TEST_F(FtmIOTest, GroupSeparatorAndFlaggedRowsAsDictionaryLines)
{
    TLLIB_SYMBOLOGYDIALOG roads = makeBody("Roads", "Road features", FEATURE_TYPE_LINEAR);
    TLLIB_SYMBOLOGYFEATURE* group = addFeature(root, root, roads, 24);
    TLLIB_SYMBOLOGYDIALOG separator = makeBody("", "", FEATURE_TYPE_SEPARATOR);
    addFeature(root, group, separator, 0);
    TLLIB_SYMBOLOGYDIALOG gone = makeBody("Gone", "flagged", FEATURE_TYPE_LINEAR);
    addFeature(root, group, gone, FEATURE_FLAG_FLAGGED);
    ASSERT_EQ(1, group->id);

    Written out = writeTable(root, folder + "/Demo.dict");
    // Two records of 14 columns make 28 entries. The order is name, description, flags, type, id,
    // parent id, match types, special flags, the two info texts and four key-in columns. The
    // separator has type -5, the negative of its feature type, and its parent id 1 is the id of
    // Roads.
    std::vector<std::string> expected = {"Roads", "Road features",
                                         "24",    "0",
                                         "1",     "0",
                                         "",      "",
                                         "",      "",
                                         "",      "",
                                         "",      "",
                                         "",      "",
                                         "",      "-5",
                                         "2",     "1",
                                         "",      "",
                                         "",      "",
                                         "",      "",
                                         "",      ""};
    EXPECT_EQ(expected, out.rows);
    // Row count in the raw block: 2 (the flagged record writes nothing).
    size_t at = 0;
    for (int i = 0; i < 22; ++i)
        at = out.text.find('\n', at) + 1;
    // The raw block holds two numbers of four bytes, first the columns and then the rows. Only the
    // lowest byte of each is compared, which is enough for values as small as 14 and 2.
    EXPECT_EQ(14, int(uint8_t(out.text[at])));
    EXPECT_EQ(2, int(uint8_t(out.text[at + 4])));
}

// The first half builds a record whose settings each switch on a known bit and checks the written
// number. The second half feeds chosen numbers to the reader and checks the modes that come out.
TEST_F(FtmIOTest, SpecialFlagsBitsWrittenAndRead)
{
    TLLIB_SYMBOLOGYDIALOG b = makeBody("Cell", "", FEATURE_TYPE_CELL);
    b.symbology.elmType = 2;
    // Some bits stand for a value of zero: the word gains 0x2 because isGraphicCell is 0, and
    // 0x4000 because the draft scale mode is 0.
    b.symbology.isGraphicCell = 0;          // bit 1
    b.cellTypeToggle = 1;                   // bit 7
    b.symbology.cellCheckScaleMode = 2;     // bit 12
    b.symbology.cellDraftScaleMode = 0;     // bit 14
    b.specialFlag16 = 1;                    // bit 16
    b.symbology.cellFlags = 0x1000 | 0x40;  // bits 25 and 18
    b.ignoreItemTypes = 1;                  // bit 26
    b.elmTypeMask[2] = 1;
    addFeature(root, root, b, 0);
    Written out = writeTable(root, folder + "/Demo.dict");
    ASSERT_EQ(14u, out.rows.size());
    // The 0x10 belongs to the word besides the bits set above. The sum is 0x6055092, so the column
    // reads 101011602. It is below the limit of a signed 32-bit number, so the cast does not
    // change it.
    uint32_t expected = 0x10 | 0x2 | 0x80 | 0x1000 | 0x4000 | 0x10000 | 0x2000000 | 0x40000 | 0x4000000;
    EXPECT_EQ(std::to_string(int32_t(expected)), out.rows[7]);
    // For a cell the Type column holds the element type itself, as a positive number. Match_Types
    // names the same element because entry 2 of the mask is set.
    EXPECT_EQ("2", out.rows[3]);
    EXPECT_EQ("2", out.rows[6]);

    // Read back from a row holding only these columns.
    struct Case
    {
        const char* flags;
        int symbologyMode, levelMode;
        bool textStyleNone;
    } cases[] = {{"", 1, 1, false},        // missing: 0x15 -> bit 4 with neither bit: 1, 1
                 {"256", 0, 0, false},     // bit 8 without bit 4: both 0
                 {"8", 1, 1, true},        // bit 3: text style "Style (none)"
                 {"53264", 2, 2, false}};  // 0x10 | 0x1000 | 0x8000 | ... -> 2, 2
    for (const Case& c : cases) {
        std::vector<std::u16string> names = {u"Feature", u"Type", u"Special_Flags"};
        std::vector<std::u16string> values = {u"X", u"2", wide(c.flags)};
        // An empty flags text shortens the row to two columns. The reader then meets a row without
        // the Special_Flags column, which is a different case from a column with an empty value.
        int count = c.flags[0] ? 3 : 2;
        MS_sqlda row{};
        ASSERT_EQ(0, fDict_allocSqlData(&row, count));
        for (int i = 0; i < count; ++i)
            fDict_setSqlString(&row, names[i].c_str(), values[i].c_str(), i);
        // The record is handed over without being cleared, so the values checked below must all
        // come from the reader.
        TLLIB_SYMBOLOGYFEATURE record;
        // The start value of -1 cannot be mistaken for a result. The row has no ParentId column,
        // and the reader has to turn that into 0, the top level.
        int parent = -1;
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row, &parent, nullptr, nullptr));
        EXPECT_EQ(c.symbologyMode, record.settings.symbology.cellCheckScaleMode) << c.flags;
        EXPECT_EQ(c.levelMode, record.settings.symbology.cellDraftScaleMode) << c.flags;
        EXPECT_EQ(c.textStyleNone, std::string(record.settings.symbology.textStyle) == "Style (none)");
        EXPECT_EQ(0, parent);
        fDict_freeSqlData(&row, false);
    }
}

// A negative number in the Type column is a feature type with its sign changed, so -7 reads as 7
// and the element type is 0; -6 is the exception and reads as 1. A positive number is an element
// type, from which the feature type follows, so 17 gives 3 and 33 gives 6.
TEST_F(FtmIOTest, TypeColumnReadRules)
{
    struct Case
    {
        const char* type;
        int featureType;
        unsigned elmType;
    } cases[] = {{"-5", 5, 0}, {"-7", 7, 0}, {"-6", 1, 0}, {"-10", 10, 0}, {"17", 3, 17}, {"33", 6, 33}};
    for (const Case& c : cases) {
        std::u16string names[3] = {u"Feature", u"Type", u"Match_Types"};
        // Match_Types is empty here, but its presence is what marks the newer schema, under which
        // types above 5 are accepted.
        std::u16string values[3] = {u"F", wide(c.type), u""};
        MS_sqlda row{};
        fDict_allocSqlData(&row, 3);
        for (int i = 0; i < 3; ++i)
            fDict_setSqlString(&row, names[i].c_str(), values[i].c_str(), i);
        TLLIB_SYMBOLOGYFEATURE record;
        int parent = 0;
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row, &parent, nullptr, nullptr));
        EXPECT_EQ(c.featureType, record.settings.featureType) << c.type;
        EXPECT_EQ(c.elmType, record.settings.symbology.elmType) << c.type;
        fDict_freeSqlData(&row, false);
    }
    // A row of the older schema (no Match_Types) of a type above 5 is refused.
    std::u16string names[2] = {u"Feature", u"Type"};
    // The same -7 was accepted above, so the missing Match_Types column is the only reason for the
    // refusal.
    std::u16string values[2] = {u"F", u"-7"};
    MS_sqlda row{};
    fDict_allocSqlData(&row, 2);
    for (int i = 0; i < 2; ++i)
        fDict_setSqlString(&row, names[i].c_str(), values[i].c_str(), i);
    TLLIB_SYMBOLOGYFEATURE record;
    EXPECT_EQ(TLLIB_ERROR, ftmIO_copyFeatureFromDB(&record, &row, nullptr, nullptr, nullptr));
    fDict_freeSqlData(&row, false);
}

TEST(FtmIOKeyin, ColumnsOf2000Characters)
{
    std::string text(4500, 'a');
    text[1999] = 'b';
    // The line break goes in before the marked character and moves it from index 1999 to 2001. It
    // is expected at 1999 again, so line breaks are removed before the text is divided. Removing
    // them afterwards would leave the 'b' in the second column.
    text.insert(10, "\r\n");
    char* k[4] = {};
    ASSERT_EQ(0, ftmIO_buildUserKeyinColumns(text.c_str(), &k[0], &k[1], &k[2], &k[3]));
    ASSERT_TRUE(k[0] && k[1] && k[2]);
    EXPECT_EQ(2000u, std::strlen(k[0]));
    EXPECT_EQ('b', k[0][1999]);
    EXPECT_EQ(2000u, std::strlen(k[1]));
    EXPECT_EQ(500u, std::strlen(k[2]));
    // The 4500 characters that remain fill 2000, 2000 and 500, and a column that is not needed
    // stays null. The loop below frees all four pointers, so freeing must accept a null one.
    EXPECT_EQ(nullptr, k[3]);
    for (char*& p : k)
        tlStringDynamic_freeA(&p);
    EXPECT_EQ(TLLIB_ERROR, ftmIO_buildUserKeyinColumns(nullptr, &k[0], &k[1], &k[2], &k[3]));

    // Four columns hold 8000 characters at most. With 9000 the call still returns 0 and the last
    // column stops at 2000, so the remainder is not stored.
    std::string longText(9000, 'x');
    ASSERT_EQ(0, ftmIO_buildUserKeyinColumns(longText.c_str(), &k[0], &k[1], &k[2], &k[3]));
    EXPECT_EQ(2000u, std::strlen(k[3]));
    for (char*& p : k)
        tlStringDynamic_freeA(&p);

    // Reading joins whole pieces; a 253-character piece without a final
    // blank gets one.
    std::u16string p1(253, u'k'), p2 = u"tail";
    std::u16string names[2] = {u"UserKeyin1", u"UserKeyin2"};
    MS_sqlda row{};
    fDict_allocSqlData(&row, 2);
    fDict_setSqlString(&row, names[0].c_str(), p1.c_str(), 0);
    fDict_setSqlString(&row, names[1].c_str(), p2.c_str(), 1);
    char* joined = nullptr;
    // The result is the length of the joined text: 253 characters, the added blank and the 4 of
    // "tail" make 258.
    EXPECT_EQ(258, ftmIO_readUserKeyinColumns(&row, &joined));
    EXPECT_EQ(std::string(253, 'k') + " tail", std::string(joined));
    // The joined text is allocated by the reader and belongs to the caller, who has to free it.
    tlStringDynamic_freeA(&joined);
    fDict_freeSqlData(&row, false);
}

// Builds the text from a record, compares it literally and reads it into an empty record. The
// literal comparison fixes the format that stored tables contain, which a round trip alone would
// not do.
TEST(FtmIOTexts, ElmTypeInfoItemsAndRoundTrip)
{
    TLLIB_SYMBOLOGYFEATURE record;
    std::memset(&record, 0, sizeof(record));
    TLLIB_SYMBOLOGYDIALOG& s = record.settings;
    s.featureType = FEATURE_TYPE_TEXT;
    s.userDataToggle = 1;
    s.symbology.userDataSignature = 0x4e2b;
    s.userDataContentToggle = 1;
    // Each byte is written as two hexadecimal digits, so these three bytes become "ab01ff". The
    // 0x01 in the middle shows that a leading zero is kept; without it the digits could no longer
    // be paired when reading.
    s.symbology.userDataLength = 3;
    s.symbology.userData[0] = 0xab;
    s.symbology.userData[1] = 0x01;
    s.symbology.userData[2] = 0xff;
    s.symbology.userDataMatchMode = 2;
    s.textStyleToggle = 1;
    std::strcpy(s.symbology.textStyle, "Notes");
    s.symbology.styleOverrides = 0x200 | 0x1 | 0x80;
    s.modelNameToggle = 1;
    // The name contains a semicolon, which also ends an item. The writer puts such a value in
    // quotes and the reader must not split inside them.
    std::strcpy(s.symbology.modelName, "Sheet; A");
    TChar* text = nullptr;
    ASSERT_EQ(0, ftmIO_buildElmTypeInfo(&text, &record));
    EXPECT_EQ("UDS=4e2b;UDC=\"ab01ff\";UDT=2;styleoverrides=font,lstyp,line;Model=\"Sheet; A\";", n(text));

    TLLIB_SYMBOLOGYFEATURE back;
    std::memset(&back, 0, sizeof(back));
    // The text does not say which type of feature it describes, so the type is set before reading.
    back.settings.featureType = FEATURE_TYPE_TEXT;
    ASSERT_EQ(0, ftmIO_readElmTypeInfo(text, &back));
    EXPECT_EQ(1, back.settings.userDataToggle);
    EXPECT_EQ(0x4e2bu, back.settings.symbology.userDataSignature);
    EXPECT_EQ(3u, back.settings.symbology.userDataLength);
    EXPECT_EQ(0, std::memcmp(back.settings.symbology.userData, s.symbology.userData, 3));
    EXPECT_EQ(2, back.settings.symbology.userDataMatchMode);
    // The three overrides 0x200, 0x80 and 0x1 add up to 0x281, and their names in the text must
    // give back the same bits.
    EXPECT_EQ(0x281u, back.settings.symbology.styleOverrides);
    EXPECT_STREQ("Sheet; A", back.settings.symbology.modelName);
    tlStringDynamic_free(&text);

    // A hatch: flags always, each value under its toggle; no text for a
    // plain linear feature.
    std::memset(&record, 0, sizeof(record));
    // s refers to the settings inside record, so it can still be used after the record has been
    // cleared.
    s.featureType = FEATURE_TYPE_HATCH;
    s.hatchFlags = 3;
    s.hatchStyleToggle = 1;
    std::strcpy(s.symbology.hatchStyle, "Dashed");
    ASSERT_EQ(0, ftmIO_buildElmTypeInfo(&text, &record));
    EXPECT_EQ("HatchFlags=3;HatchStyle=Dashed;", n(text));
    tlStringDynamic_free(&text);
    s.featureType = FEATURE_TYPE_LINEAR;
    ftmIO_buildElmTypeInfo(&text, &record);
    EXPECT_EQ(nullptr, text);

    // Reading: "lstyp" alone sets 0x200 only; unknown keys ignored.
    std::memset(&back, 0, sizeof(back));
    // The name is in capitals here and in small letters when written, so the reader does not
    // distinguish between them.
    ASSERT_EQ(0, ftmIO_readElmTypeInfo(u"Foo=1;styleoverrides=LSTYP;", &back));
    EXPECT_EQ(0x200u, back.settings.symbology.styleOverrides);
    // An empty text is reported as an error. That differs from a text with nothing but unknown
    // keys, which is accepted.
    EXPECT_EQ(TLLIB_ERROR, ftmIO_readElmTypeInfo(u"", &back));
}

// Starts with single sections, then writes a record that uses every section and reads it back. The
// sections are separated by semicolons, and most of their items end with a point and a blank.
TEST(FtmIOTexts, ExtraInfoSectionsWrittenAndRead)
{
    TLLIB_SYMBOLOGYFEATURE record;
    std::memset(&record, 0, sizeof(record));
    TLLIB_SYMBOLOGYDIALOG& s = record.settings;
    s.featureType = FEATURE_TYPE_LINEAR;
    s.keyinOrder = 2;
    TChar* text = nullptr;
    ftmIO_buildExtraInfo(&text, &record);
    EXPECT_EQ("cko:2. ", n(text));
    tlStringDynamic_free(&text);

    s.keyinOrder = -1;
    s.levelRangeToggle = 1;
    std::strcpy(s.levelRange, "Road*");
    ftmIO_buildExtraInfo(&text, &record);
    // With the key-in order at -1 the cko section disappears completely. The range section adds
    // regex even when it is 0.
    EXPECT_EQ("range:lv=Road*;regex=0;", n(text));
    tlStringDynamic_free(&text);

    // Every section, with a text-style range holding "." and tags after
    // props: all of it reads back.
    s.featureType = FEATURE_TYPE_TEXT;
    s.keyinOrder = 1;
    s.textStyleRangeToggle = 1;
    // The value holds both a point and a semicolon, the characters that end items elsewhere in the
    // text. The writer therefore quotes the whole st item, and the reader must keep both styles.
    std::strcpy(s.textStyleRange, "Std.1;Std.2");
    s.rangeRegex = 1;
    s.fontToggle = 1;
    std::strcpy(s.symbology.fontName, "Arial");
    s.sizeLimitToggle = 1;
    s.sizeLimitIsMemory = 1;
    s.symbology.elementSizeKb = 12;
    s.tagCountToggle = 1;
    s.symbology.tagCountOperator = 3;  // ">="
    s.symbology.tagCount = 3;
    s.tagSetsToggle = 1;
    std::strcpy(s.symbology.tagSets, "SetA,SetB");
    s.tagRegex = 1;
    s.itemTypesToggle = 1;
    std::strcpy(s.symbology.itemProperties, "Pipe`Dia");
    ftmIO_buildExtraInfo(&text, &record);
    // In num=>=3 the first equals sign separates the key from the value, and the operator follows
    // it. The limit appears as maxsize because sizeLimitIsMemory is set; otherwise it would be a
    // component count.
    EXPECT_EQ("range:lv=Road*;\"st=Std.1;Std.2\";regex=1;;cko:1. ;props:ft=Arial. maxsize=12. ;"
              "tags:num=>=3. set=\"\"SetA,SetB\"\". regex=1. ;items:values=\"\"Pipe`Dia\"\". ",
              n(text));

    TLLIB_SYMBOLOGYFEATURE back;
    std::memset(&back, 0, sizeof(back));
    back.settings.featureType = FEATURE_TYPE_TEXT;
    // A cleared record would have order 0, which counts as a set order. Starting from -1 makes it
    // certain that the 1 checked below was read from the text.
    back.settings.keyinOrder = -1;
    ASSERT_EQ(0, ftmIO_readExtraInfo(text, &back));
    const TLLIB_SYMBOLOGYDIALOG& b = back.settings;
    EXPECT_EQ(1, b.levelRangeToggle);
    EXPECT_STREQ("Road*", b.levelRange);
    EXPECT_EQ(1, b.textStyleRangeToggle);
    EXPECT_STREQ("Std.1;Std.2", b.textStyleRange);
    EXPECT_EQ(1, b.rangeRegex);
    EXPECT_EQ(1, b.keyinOrder);
    EXPECT_EQ(1, b.fontToggle);
    EXPECT_STREQ("Arial", b.symbology.fontName);
    EXPECT_EQ(1, b.sizeLimitToggle);
    EXPECT_EQ(1, b.sizeLimitIsMemory);
    EXPECT_EQ(12.0, b.symbology.elementSizeKb);
    EXPECT_EQ(1, b.tagCountToggle);
    EXPECT_EQ(3, b.symbology.tagCountOperator);
    EXPECT_EQ(3.0, b.symbology.tagCount);
    EXPECT_EQ(1, b.tagSetsToggle);
    EXPECT_STREQ("SetA,SetB", b.symbology.tagSets);
    EXPECT_EQ(1, b.tagRegex);
    EXPECT_EQ(1, b.itemTypesToggle);
    EXPECT_STREQ("Pipe`Dia", b.symbology.itemProperties);
    tlStringDynamic_free(&text);

    // An unknown key ends the parse, keeping what came before; DraftByRanges
    // without any range is cleared.
    std::memset(&back, 0, sizeof(back));
    ASSERT_EQ(0, ftmIO_readExtraInfo(u"range:DraftByRanges=1;zz=3;co=4;", &back));
    EXPECT_EQ(0, back.settings.draftByRangesToggle);
    // The co item stands after the unknown zz, so its toggle staying at 0 shows that reading
    // stopped there.
    EXPECT_EQ(0, back.settings.colourRangeToggle);
    EXPECT_EQ(TLLIB_ERROR, ftmIO_readExtraInfo(nullptr, &back));
}

// ---- database rows ------------------------------------------------------------------------
namespace {
// Gives each test an empty table in a new SQLite file reached through ODBC. The columns come in
// the order of the dictionary lines, with Icon_Name as an additional last one, and Match_Types
// makes it a table of the newer schema.
struct DemoDb : ::testing::Test
{
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    void SetUp() override
    {
        dbtest::folder();
        std::string file = dbtest::folder() + "/h23_rows.sqlite";
        // A file left by an earlier run would still contain the table, and CREATE TABLE would then
        // fail.
        std::remove(file.c_str());
        std::u16string connect = u"DRIVER=SQLite3;Database=" + wide(file);
        ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
        ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Table_Demo (Feature VARCHAR(255), Description VARCHAR(255), "
                                         u"Flags INTEGER, Type INTEGER, Id INTEGER, ParentId INTEGER, Match_Types "
                                         u"VARCHAR(255), Special_Flags INTEGER, ElmType_Info VARCHAR(2000), "
                                         u"Extra_Info VARCHAR(2000), UserKeyin1 VARCHAR(2000), UserKeyin2 "
                                         u"VARCHAR(2000), UserKeyin3 VARCHAR(2000), UserKeyin4 VARCHAR(2000), "
                                         u"Icon_Name VARCHAR(128))"));
        root = featureTable_createList(u"Demo");
    }
    void TearDown() override
    {
        featureTable_destroyList(&root);
        ftmIO_isDBWrite(2);
        tlDBWin_disconnectDatabase();
    }
    // Runs a query and collects all rows as text. If the cursor cannot be opened the result is
    // empty, so callers check the number of rows before they use an index.
    std::vector<std::vector<std::u16string>> select(const TChar* sql)
    {
        std::vector<std::vector<std::u16string>> rows;
        UInt16 id = 0;
        if (tlDBWin_openCursorWithIDW(&id, sql) != 0)
            return rows;
        MS_sqlda row{};
        while (tlDBWin_fetchRowByIDW(&row, id)) {
            std::vector<std::u16string> values;
            // A database NULL arrives as a null pointer and becomes an empty string, so the tests
            // do not tell NULL from an empty text.
            for (int i = 0; i < row.numColumns; ++i)
                values.push_back(row.value[i] ? row.value[i] : u"");
            rows.push_back(values);
        }
        // The same descriptor serves every fetch, so it is released once after the loop and before
        // the cursor is closed.
        tlDBWin_freeSQLDADescriptorW(&row);
        tlDBWin_closeCursorWithID(id);
        return rows;
    }
};
// The tag-count requirement as text: a feature defaulted with tag counting
// writes "=", and ">=2" is read and written back as ">=2".
TEST(FtmIOExtraInfo, TagCountOperatorTextRoundTrips)
{
    TLLIB_SYMBOLOGYFEATURE record;
    std::memset(&record, 0, sizeof(record));
    record.settings.featureType = FEATURE_TYPE_LINEAR;
    // The default options supply the operator, while the toggle and the count are set by hand
    // afterwards. The text is then searched for the tags item only, since the defaults may write
    // other sections as well.
    ASSERT_EQ(0, feature_setDefaultOptions(&record, false, false, true, false, false, false));
    record.settings.tagCountToggle = 1;
    record.settings.symbology.tagCount = 1;
    TChar* text = nullptr;
    ASSERT_EQ(0, ftmIO_buildExtraInfo(&text, &record));
    // The two equals signs have different jobs: the first follows the key and the second is the
    // operator. A reader that split at the last one would lose the operator.
    EXPECT_NE(std::string::npos, n(text).find("tags:num==1. ")) << n(text);
    tlStringDynamic_free(&text);

    TLLIB_SYMBOLOGYFEATURE back;
    std::memset(&back, 0, sizeof(back));
    back.settings.featureType = FEATURE_TYPE_LINEAR;
    ASSERT_EQ(0, ftmIO_readExtraInfo(u"tags:num=>=2. ;", &back));
    EXPECT_EQ(TLMATH_LOGIC_GreaterThanOrEqual, back.settings.symbology.tagCountOperator);
    EXPECT_EQ(2.0, back.settings.symbology.tagCount);
    ASSERT_EQ(0, ftmIO_buildExtraInfo(&text, &back));
    EXPECT_NE(std::string::npos, n(text).find("tags:num=>=2. ")) << n(text);
    tlStringDynamic_free(&text);
}

}  // namespace

// Sends the demo tree to the database, checks the stored columns with a query and then rebuilds
// the tree from the rows. Apostrophes are the risky part, since they also delimit strings in SQL.
TEST_F(DemoDb, DemoGroupSeparatorAndApostrophesThroughTheDatabase)
{
    TLLIB_SYMBOLOGYDIALOG roads = makeBody("Roads", "Road features", FEATURE_TYPE_LINEAR);
    TLLIB_SYMBOLOGYFEATURE* group = addFeature(root, root, roads, 24);
    TLLIB_SYMBOLOGYDIALOG separator = makeBody("", "", FEATURE_TYPE_SEPARATOR);
    addFeature(root, group, separator, 0);
    // The name has a single apostrophe and the description already has a doubled one. Both must be
    // stored unchanged, so doubling for the SQL statement must not show in the column, and an
    // existing pair must not shrink to one.
    TLLIB_SYMBOLOGYDIALOG obrien = makeBody("O'Brien", "two '' here", FEATURE_TYPE_NOTE);
    std::strcpy(obrien.keyin, "co=3;\nlv=A'B;\n");
    addFeature(root, group, obrien, 0);
    TLLIB_SYMBOLOGYDIALOG gone = makeBody("Gone", "", FEATURE_TYPE_LINEAR);
    addFeature(root, group, gone, FEATURE_FLAG_FLAGGED);

    EXPECT_EQ(1, ftmIO_isDBWrite(1));
    // The argument 0 only asks, so the answer is still the 1 set by the call before.
    EXPECT_EQ(1, ftmIO_isDBWrite(0));
    EXPECT_EQ(0, ftmIO_exportFeatureList(root, u"Table_Demo"));

    auto rows = select(u"SELECT Feature, Description, Flags, Type, Id, ParentId, ElmType_Info, UserKeyin1 FROM "
                       u"Table_Demo ORDER BY Id");
    ASSERT_EQ(3u, rows.size());
    // The group's type is empty here, while the dictionary lines have "0" for it. The reader has
    // to treat both as the same.
    EXPECT_EQ((std::vector<std::u16string>{u"Roads", u"Road features", u"24", u"", u"1", u"0", u"", u""}), rows[0]);
    EXPECT_EQ((std::vector<std::u16string>{u"", u"", u"", u"-5", u"2", u"1", u"", u""}), rows[1]);
    EXPECT_EQ(u"O'Brien", rows[2][0]);
    EXPECT_EQ(u"two '' here", rows[2][1]);
    EXPECT_EQ(u"-7", rows[2][3]);
    // The line breaks in the key-in are gone from the stored column, in the same way as in the
    // division into columns of 2000 characters.
    EXPECT_EQ(u"co=3;lv=A'B;", rows[2][7]);

    // Read back row by row (the way the database reader does).
    TLLIB_SYMBOLOGYFEATURE* target = featureTable_createList(u"Demo");
    UInt16 id = 0;
    // Sorting by Id delivers the group with id 1 before the two rows that name it as their parent,
    // so the parent is in the target when they arrive.
    ASSERT_EQ(0, tlDBWin_openCursorWithIDW(&id, u"SELECT * FROM Table_Demo ORDER BY Id"));
    MS_sqlda row{};
    int count = 0;
    while (tlDBWin_fetchRowByIDW(&row, id))
        EXPECT_NE(nullptr, ftmIO_importFeature(target, &row, &count));
    tlDBWin_freeSQLDADescriptorW(&row);
    tlDBWin_closeCursorWithID(id);
    EXPECT_EQ(3, count);
    ASSERT_NE(nullptr, target->firstChild);
    TLLIB_SYMBOLOGYFEATURE* readGroup = target->firstChild;
    EXPECT_STREQ("Roads", readGroup->settings.name);
    EXPECT_STREQ("Road features", readGroup->settings.description);
    // The selection bit is masked out, so the comparison covers the stored flags and not whether
    // the import left the record selected.
    EXPECT_EQ(24u, readGroup->flags & ~FEATURE_FLAG_SELECTED);
    ASSERT_NE(nullptr, readGroup->firstChild);
    EXPECT_EQ(FEATURE_TYPE_SEPARATOR, readGroup->firstChild->settings.featureType);
    ASSERT_NE(nullptr, readGroup->firstChild->next);
    const TLLIB_SYMBOLOGYFEATURE* note = readGroup->firstChild->next;
    EXPECT_STREQ("O'Brien", note->settings.name);
    EXPECT_STREQ("two '' here", note->settings.description);
    EXPECT_EQ(FEATURE_TYPE_NOTE, note->settings.featureType);
    featureTable_destroyList(&target);

    // Without a table name the database target writes nothing.
    EXPECT_EQ(0, ftmIO_exportFeature(group, nullptr));
}
