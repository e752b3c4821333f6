// Feature rows of the older table schema (settings in columns of their own,
// level codes and font numbers looked up in the active model), the font
// group of the props section, and the existence test of a table in the
// active store (discipline folder or database).
#include <gtest/gtest.h>

#include "testSupport.h"
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "disciplineFile.h"
#include "fDict.h"
#include "feature.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "server.h"
#include "tlDBWin.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {

using testSupport::wide;

// Each UTF-16 unit is cut down to one char, so the comparisons hold only for ASCII text. A null
// pointer gives an empty string instead of a crash.
std::string n(const TChar* text)
{
    std::string out;
    for (const TChar* p = text; p && *p; ++p)
        out.push_back(char(*p));
    return out;
}

// A row descriptor over (name, value) pairs; the strings live as long as it.
struct Row
{
    std::vector<std::u16string> names, values;
    MS_sqlda sqlda{};
    Row(std::initializer_list<std::pair<const char*, const char*>> columns)
    {
        for (const auto& c : columns) {
            names.push_back(wide(c.first));
            values.push_back(wide(c.second));
        }
        // The descriptor is filled in a second loop, once both vectors are complete: a push_back
        // that grows a vector moves its strings, and a c_str() pointer handed over earlier would
        // then dangle.
        fDict_allocSqlData(&sqlda, int(names.size()));
        for (size_t i = 0; i < names.size(); ++i)
            fDict_setSqlString(&sqlda, names[i].c_str(), values[i].c_str(), int(i));
    }
    ~Row() { fDict_freeSqlData(&sqlda, false); }
};

// The active model holds the levels and fonts the look-ups find.
struct ActiveModel : ::testing::Test
{
    // gSettings is global, so it is cleared first and each test starts with bCheckShapesAsLinear
    // off. In the design text a level's number and its code differ: MSLevel 7 means the level with
    // code=7, "Kerbs", which is number 65. If the load fails, the ASSERT keeps the test body from
    // running.
    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof(gSettings));
        const char* text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 65 \"Kerbs\" code=7\n"
                           "font 1 \"ENGINEERING\" type=\"1\"\n"
                           "font 300 \"romans\" type=\"2\"\n"
                           "font 1030 \"Arial\" type=\"3\"\n"
                           "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS);
    }
    // The active model and gSettings outlive the test, so both are put back for whatever test runs
    // next in the process.
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
};
}  // namespace

TEST_F(ActiveModel, OlderSchemaColumnsPerFeatureType)
{
    // The record is not initialised and is used again by each block, so a value expected below,
    // zeros included, has to be written by ftmIO_copyFeatureFromDB and cannot be left to the
    // declaration.
    TLLIB_SYMBOLOGYFEATURE record;
    // A linear feature: the common columns, the level code 7 turned into the
    // level's name, the linear mask entries.
    {
        // Toggles arrive as text: both "1" and "True" count as set. Shape_Match_Normal is put in
        // on purpose, to show that a linear row passes it over while bCheckShapesAsLinear is 0.
        Row row({{"Feature", "Kerb"},
                 {"Type", "4"},
                 {"Match_Colour", "1"},
                 {"Match_Weight", "0"},
                 {"Match_Style", "True"},
                 {"Match_Level", "1"},
                 {"Colour", "3"},
                 {"Weight", "2"},
                 {"StyleName", "Dashed"},
                 {"MSLevel", "7"},
                 {"Linear_Match_Line", "1"},
                 {"Linear_Match_LineString", "1"},
                 {"Linear_Match_Arc", "0"},
                 {"Linear_Match_Bspline", "1"},
                 {"Shape_Match_Normal", "1"}});
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row.sqlda, nullptr, nullptr, nullptr));
        const TLLIB_SYMBOLOGYDIALOG& s = record.settings;
        EXPECT_EQ(FEATURE_TYPE_LINEAR, s.featureType);
        EXPECT_EQ(1, s.colourToggle);
        EXPECT_EQ(0, s.weightToggle);
        EXPECT_EQ(1, s.lineStyleToggle);
        EXPECT_EQ(1, s.levelToggle);
        EXPECT_EQ(3u, s.symbology.colour);
        EXPECT_EQ(2u, s.symbology.weight);
        EXPECT_STREQ("Dashed", s.symbology.lineStyle);
        EXPECT_STREQ("Kerbs", s.symbology.levelName);
        // The mask is indexed by element type number: 3 for Linear_Match_Line, 4 for LineString,
        // 16 for Arc and 27 for Bspline. Only Arc was given as "0", so only that one of the four
        // is expected to be 0.
        EXPECT_EQ(1, s.elmTypeMask[3]);
        EXPECT_EQ(1, s.elmTypeMask[4]);
        EXPECT_EQ(0, s.elmTypeMask[16]);
        EXPECT_EQ(1, s.elmTypeMask[27]);
        // Closed shapes do not count as linear: the shape column is not read.
        EXPECT_EQ(0, s.elmTypeMask[6]);
    }
    // With closed shapes counted as linear the shape columns are read too;
    // a level code the model does not know stays a number.
    gSettings.config.bCheckShapesAsLinear = 1;
    {
        // The model has only the level codes 0 and 7, so the look-up of 33 fails and its digits
        // are kept as the level name. The two shape columns go to mask entries 6 and 15.
        Row row({{"Type", "4"}, {"MSLevel", "33"}, {"Shape_Match_Normal", "1"}, {"Shape_Match_Ellipse", "1"}});
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row.sqlda, nullptr, nullptr, nullptr));
        EXPECT_EQ(1, record.settings.elmTypeMask[6]);
        EXPECT_EQ(1, record.settings.elmTypeMask[15]);
        EXPECT_STREQ("33", record.settings.symbology.levelName);
    }
    // The flag is global, so it is switched off again before the rows that follow; the shape row
    // below then shows that its columns are read because of its own type, not because of this
    // flag.
    gSettings.config.bCheckShapesAsLinear = 0;
    // A cell feature.
    {
        // The two element columns set separate mask entries: Cell_Match_Normal goes to 2 and
        // Cell_Match_Shared to 35. The opposite values "0" and "1" would show a mix-up between
        // them.
        Row row({{"Type", "2"},
                 {"Cell_Match_Normal", "0"},
                 {"Cell_Match_Shared", "1"},
                 {"Cell_Match_Name", "1"},
                 {"Cell_Name", "TREE01"}});
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row.sqlda, nullptr, nullptr, nullptr));
        EXPECT_EQ(FEATURE_TYPE_CELL, record.settings.featureType);
        EXPECT_EQ(0, record.settings.elmTypeMask[2]);
        EXPECT_EQ(1, record.settings.elmTypeMask[35]);
        EXPECT_EQ(1, record.settings.cellNameToggle);
        EXPECT_STREQ("TREE01", record.settings.symbology.cellName);
    }
    // A shape feature with its fill.
    {
        // Match columns become toggles and the plain columns become values: Shape_Match_FillColour
        // sets fillColourToggle, while Shape_FillColour "5" ends up in symbology.fillColour.
        Row row({{"Type", "6"},
                 {"Shape_Match_Normal", "1"},
                 {"Shape_Match_Complex", "1"},
                 {"Shape_Match_FillType", "1"},
                 {"Shape_Match_FillColour", "1"},
                 {"Shape_FillType", "1"},
                 {"Shape_FillColour", "5"}});
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row.sqlda, nullptr, nullptr, nullptr));
        EXPECT_EQ(FEATURE_TYPE_SHAPE, record.settings.featureType);
        EXPECT_EQ(1, record.settings.elmTypeMask[6]);
        EXPECT_EQ(1, record.settings.elmTypeMask[14]);
        EXPECT_EQ(1, record.settings.fillToggle);
        EXPECT_EQ(1, record.settings.fillColourToggle);
        EXPECT_EQ(1, record.settings.symbology.isFilled);
        EXPECT_EQ(5u, record.settings.symbology.fillColour);
    }
    // Text features: sizes, and a font given by number or by name.
    struct FontCase
    {
        // The column text goes into Text_FontName and name is the font expected in the record.
        // "300" is the number of romans in the model and is turned into that name; "Arial" is a
        // name already; "77" matches no font and stays as it was given.
        const char* column;
        const char* name;
    } fonts[] = {{"300", "romans"}, {"Arial", "Arial"}, {"77", "77"}};
    for (const FontCase& f : fonts) {
        Row row({{"Type", "17"},
                 {"Text_Match_Normal", "1"},
                 {"Text_Match_Node", "1"},
                 {"Text_Match_Tag", "0"},
                 {"Text_Match_Width", "1"},
                 {"Text_Match_Height", "1"},
                 {"Text_Match_FontName", "1"},
                 {"Text_FontWidth", "2.5"},
                 {"Text_FontHeight", "3.25"},
                 {"Text_FontName", f.column}});
        // Normal, Node and Tag text go to mask entries 17, 7 and 37, and only Tag is off. The
        // sizes 2.5 and 3.25 have exact binary forms, so reading them from text brings in no
        // rounding.
        ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row.sqlda, nullptr, nullptr, nullptr));
        EXPECT_EQ(FEATURE_TYPE_TEXT, record.settings.featureType);
        EXPECT_EQ(1, record.settings.elmTypeMask[17]);
        EXPECT_EQ(1, record.settings.elmTypeMask[7]);
        EXPECT_EQ(0, record.settings.elmTypeMask[37]);
        EXPECT_EQ(1, record.settings.textWidthToggle);
        EXPECT_EQ(1, record.settings.textHeightToggle);
        EXPECT_EQ(1, record.settings.fontToggle);
        EXPECT_DOUBLE_EQ(2.5, record.settings.symbology.textWidth);
        EXPECT_DOUBLE_EQ(3.25, record.settings.symbology.textHeight);
        EXPECT_STREQ(f.name, record.settings.symbology.fontName) << f.column;
    }
}

// With a Match_Types column in the row the older columns are passed over: Match_Colour 1, Colour 9
// and level code 7 must leave no trace in the record. The feature name comes from ExtraInfo.Range,
// which wins over the "Kerb" of the Feature column.
TEST_F(ActiveModel, OlderSchemaIgnoredBesideMatchTypesAndExtraInfoRangeNamesTheFeature)
{
    TLLIB_SYMBOLOGYFEATURE record;
    Row row({{"Feature", "Kerb"},
             {"Type", "3"},
             {"Match_Types", ""},
             {"Colour", "9"},
             {"MSLevel", "7"},
             {"Match_Colour", "1"},
             {"ExtraInfo.Range", "Named by range"}});
    ASSERT_EQ(0, ftmIO_copyFeatureFromDB(&record, &row.sqlda, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, record.settings.colourToggle);
    EXPECT_NE(9u, record.settings.symbology.colour);
    EXPECT_STRNE("Kerbs", record.settings.symbology.levelName);
    EXPECT_STREQ("Named by range", record.settings.name);
}

TEST_F(ActiveModel, FontGroupWrittenForFontsOfTheActiveModel)
{
    // Each case is written to text and read back. The groups are one less than the font types in
    // the model: romans has type 2 and gives ftgp=1, Arial has type 3 and gives ftgp=2. A font the
    // model lacks gets no ftgp item. With the toggle off the ft item is left out but the group is
    // still written.
    struct Case
    {
        const char* font;
        int toggle;
        const char* extra;
        int group;  // read back; -1: no ftgp item
    } cases[] = {{"romans", 1, "props:ft=romans. ftgp=1. ", 1},
                 {"Arial", 1, "props:ft=Arial. ftgp=2. ", 2},
                 {"ENGINEERING", 0, "props:ftgp=0. ", 0},
                 {"Missing", 1, "props:ft=Missing. ", -1}};
    for (const Case& c : cases) {
        TLLIB_SYMBOLOGYFEATURE record;
        // The whole text is compared, so the record must not bring in items of its own: zeroed,
        // with keyinOrder at -1, it yields only the font items.
        std::memset(&record, 0, sizeof(record));
        record.settings.featureType = FEATURE_TYPE_TEXT;
        record.settings.keyinOrder = -1;
        record.settings.fontToggle = c.toggle;
        std::strcpy(record.settings.symbology.fontName, c.font);
        TChar* text = nullptr;
        ASSERT_EQ(0, ftmIO_buildExtraInfo(&text, &record));
        EXPECT_EQ(c.extra, n(text)) << c.font;
        TLLIB_SYMBOLOGYFEATURE back;
        std::memset(&back, 0, sizeof(back));
        // Group 0 is a valid result, so the field starts at -1. ENGINEERING then reads back 0,
        // while "Missing", which has no ftgp item, leaves the -1 in place.
        back.settings.symbology.fontType = -1;
        ASSERT_EQ(0, ftmIO_readExtraInfo(text, &back));
        EXPECT_EQ(c.toggle, back.settings.fontToggle) << c.font;
        EXPECT_EQ(c.group, back.settings.symbology.fontType) << c.font;
        // With the toggle off no ft item was written, so there is no name to compare.
        if (c.toggle) {
            EXPECT_STREQ(c.font, back.settings.symbology.fontName);
        }
        // ftmIO_buildExtraInfo hands the string over to its caller, so each pass frees its own
        // before the next one starts from a null pointer.
        tlStringDynamic_free(&text);
    }
}

// ---- the existence test -------------------------------------------------------------------
namespace {
// Points the discipline root into a temporary folder and selects the discipline "Roads". Clearing
// gSettings leaves both login flags at 0, so each test has to log in for itself. The "Disciplines"
// folder is only named here, not created.
struct Store : ::testing::Test
{
    testSupport::TempDir temp{"store"};
    std::string folder;
    void SetUp() override
    {
        folder = temp.str();
        std::memset(&gSettings, 0, sizeof(gSettings));
        gSettings.bGraphicsMode = 1;
        dgnhost_clearMessageBoxes();
        std::u16string root = wide(folder + "/Disciplines");
        tlTChar_copyN(gSettings.config.sDisciplinesDir, root.c_str(), 255);
        std::strcpy(gSettings.Discipline, "Roads");
    }
    void TearDown() override { std::memset(&gSettings, 0, sizeof(gSettings)); }
};
}  // namespace

TEST_F(Store, DisciplineFileNameCreatesTheFolder)
{
    TChar path[512] = {};
    // The path is root, discipline, then name and extension. Neither "Disciplines" nor "Roads" was
    // made by SetUp, so the call has to create both levels, which the stat below confirms.
    ASSERT_EQ(0, disciplineFile_buildFileName(path, u"Kerbs", u"dict"));
    EXPECT_EQ(folder + "/Disciplines/Roads/Kerbs.dict", n(path));
    struct stat info;
    EXPECT_EQ(0, stat((folder + "/Disciplines/Roads").c_str(), &info));
    EXPECT_EQ(TLLIB_ERROR, disciplineFile_buildFileName(nullptr, u"Kerbs", u"dict"));
    EXPECT_EQ(TLLIB_ERROR, disciplineFile_buildFileName(path, nullptr, u"dict"));

    // A folder that cannot be made: the message, the path all the same, 0x8000.
    std::FILE* blocker = std::fopen((folder + "/Blocked").c_str(), "w");
    std::fclose(blocker);
    // A plain file named "Blocked" serves as the root. No folder can be made beneath a file
    // whatever rights the user has, so the failure does not depend on who runs the test.
    std::u16string blocked = wide(folder + "/Blocked");
    tlTChar_copyN(gSettings.config.sDisciplinesDir, blocked.c_str(), 255);
    EXPECT_EQ(TLLIB_ERROR, disciplineFile_buildFileName(path, u"Kerbs", u"xml"));
    // The path is filled in even on failure, so a caller has to look at the return value and not
    // at the buffer.
    EXPECT_EQ(folder + "/Blocked/Roads/Kerbs.xml", n(path));
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("ERROR: Couldn't create Discipline folder at location:\n '" + folder +
                  "/Blocked/Roads'\n\nPlease check that you have the necessary privileges to create folders in "
                  "this location.",
              n(box->text.c_str()));
}

TEST_F(Store, FindTableInTheDisciplineFolder)
{
    TChar path[512] = {};
    disciplineFile_buildFileName(path, u"Kerbs", u"dict");
    // Empty files will do, since only their existence is tested. disciplineFile_buildFileName has
    // to run first because it makes the folder; without it fopen would return null and fclose must
    // not be given null.
    std::fclose(std::fopen(n(path).c_str(), "w"));
    disciplineFile_buildFileName(path, u"Reports_Table", u"xml");
    std::fclose(std::fopen(n(path).c_str(), "w"));

    // Not logged in: nothing is found.
    EXPECT_FALSE(ftmIO_findTable(u"Kerbs", true));
    // The login flag and the native storage mode are both needed. The second argument then picks
    // the file: true looks for Kerbs.dict, false for the same name with .xml.
    gSettings.biDisciplineLogin = 1;
    gSettings.storageMode = StorageMode_Native;
    EXPECT_TRUE(ftmIO_findTable(u"Kerbs", true));
    EXPECT_FALSE(ftmIO_findTable(u"Kerbs", false));  // Kerbs.xml
    EXPECT_TRUE(ftmIO_findTable(u"Reports_Table", false));
    EXPECT_FALSE(ftmIO_findTable(u"Walls", true));
    EXPECT_FALSE(ftmIO_findTable(nullptr, true));
    // Logged in to a discipline but storing in a database: the files do not count.
    gSettings.storageMode = StorageMode_Database;
    EXPECT_FALSE(ftmIO_findTable(u"Kerbs", true));
}

TEST_F(Store, FindTableInTheDatabase)
{
    std::string file = dbtest::folder() + "/h28_find.sqlite";
    // The database lies outside this test's temporary folder, so a file left by an earlier run is
    // removed; otherwise the CREATE TABLE statements would fail on tables that already exist.
    std::remove(file.c_str());
    std::u16string connect = u"DRIVER=SQLite3;Database=" + wide(file);
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect.c_str()));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Table_Kerbs (Feature VARCHAR(255))"));
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE Reports_Table (Id INTEGER)"));

    // This look-up puts "Table_" before the name, so "Kerbs" finds Table_Kerbs. It works on the
    // attached database while both login flags are still 0.
    EXPECT_TRUE(server_findFeatureTable(u"Kerbs"));
    EXPECT_FALSE(server_findFeatureTable(u"Walls"));
    EXPECT_FALSE(server_findFeatureTable(u""));

    EXPECT_FALSE(ftmIO_findTable(u"Kerbs", true));  // not connected in the login
    gSettings.biDatabaseLogin = 1;
    gSettings.storageMode = StorageMode_Database;
    EXPECT_TRUE(ftmIO_findTable(u"Kerbs", true));
    EXPECT_FALSE(ftmIO_findTable(u"Kerbs", false));  // no table "Kerbs"
    EXPECT_TRUE(ftmIO_findTable(u"Reports_Table", false));
    EXPECT_FALSE(ftmIO_findTable(u"Reports_Table", true));  // no "Table_Reports_Table"
    // The database is still attached and logged in, but native mode looks to the discipline
    // folder, and biDisciplineLogin is 0.
    gSettings.storageMode = StorageMode_Native;
    EXPECT_FALSE(ftmIO_findTable(u"Kerbs", true));
    // The connection is not part of the fixture and TearDown does not close it, so the test ends
    // it itself.
    tlDBWin_disconnectDatabase();
}
