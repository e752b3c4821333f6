// The settings record at start-up: its defaults without a settings file,
// the numbered start-up lines, the identity fields, saving and the settings
// resource file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "generalLog.h"
#include "mainSettings.h"
#include "mdlColorPal.h"
#include "mdlColorPalDriver.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msResource.h"
#include "msResourceDriver.h"
#include "testSupport.h"
#include "tlConfig.h"

using testSupport::utf8;

namespace {

// Turning the text into a std::string makes EXPECT_EQ compare the characters, where two TChar
// pointers would be compared by address.
std::string text(const TChar* t) { return utf8(t); }

void undefine(const TChar* name) { mdlSystem_deleteCfgVar(name); }
// The converted text is a temporary that lives until the end of the call, so its pointer serves
// the call only.
void define(const TChar* name, const std::string& value)
{
    mdlSystem_defineCfgVar(name, testSupport::wide(value).c_str(), CFGLEVEL_User);
}

// The tests work on the global gSettings and on configuration variables, both of which outlive a
// single test. SetUp therefore builds a known start, and TearDown takes down whatever the test put
// there.
struct Settings : ::testing::Test
{
    // As a member the folder is there before SetUp and lasts until after TearDown, so the log path
    // defined below holds for the whole test.
    testSupport::TempDir temp{"settings"};
    void SetUp() override
    {
        // Tests that call the load or save functions without startUp work on this zeroed record.
        std::memset(&gSettings, 0, sizeof gSettings);
        // A value left over from elsewhere would change the outcome: with a client folder defined,
        // for instance, start-up has a path to look for a settings file.
        for (const TChar* name : {u"TRELVAMOND_CLIENT_DIR", u"TRELVAMOND_SETTINGS_DIR", u"TRELVAMOND_CURRENT_PLATFORM",
                                  u"TRELVAMOND_STANDARD_NAME"})
            undefine(name);
        define(u"TRELVAMOND_LOG_FILE", (temp / "General.log").string());
    }
    void TearDown() override
    {
        // An open log section is ended while the record still holds its generalLogFile; the memset
        // below wipes that field.
        if (gSettings.generalLogFile)
            generalLog_end(u"test", 0);
        // The heap data goes before the memset, since zeroing the record first would lose the
        // pointers to it.
        main_freeDefaultSettingsHeapData();
        std::memset(&gSettings, 0, sizeof gSettings);
        // The log variable joins SetUp's four here, because after the test it would still name a
        // file in this test's folder.
        for (const TChar* name : {u"TRELVAMOND_CLIENT_DIR", u"TRELVAMOND_SETTINGS_DIR", u"TRELVAMOND_CURRENT_PLATFORM",
                                  u"TRELVAMOND_STANDARD_NAME", u"TRELVAMOND_LOG_FILE"})
            undefine(name);
        // Resource files opened by a test, such as the icon file, are closed here, so the tests
        // keep no handle of their own to close.
        dgnhost_closeAllResourceFiles();
    }
    // Runs the start-up defaults inside a start-up section; the lines logged.
    std::string startUp(int firstStep = 1)
    {
        // The defaults zero the record: what an earlier start-up of the
        // test put on the heap goes first.
        main_freeDefaultSettingsHeapData();
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which a function
        // returning a string cannot do.
        EXPECT_EQ(generalLog_begin(u"Trelvamond Startup Log", 0), 0);
        // The start-up code advances this copy through the pointer, so callers see the count only
        // as the numbers in the returned log.
        int step = firstStep;
        EXPECT_EQ(main_setDefaultSettings("/opt/trelvamond/Trelvamond.so", &step), 0);
        generalLog_end(u"Trelvamond Startup Log", 0);
        return testSupport::readFile(temp / "General.log");
    }
};

// No client folder is defined, so no settings file is read and the values below are the plain
// defaults.
TEST_F(Settings, DefaultsOfAFirstStartWithoutSettingsFile)
{
    startUp();
    const DICTIONARY_SETTINGS& s = gSettings;
    const CONFORM_DIALOG_SETTINGS& conform = s.dialog.conform;
    for (int32_t value : {conform.scanType.iLinear, conform.scanType.iShape, conform.scanType.iText,
                          conform.scanType.iCells, conform.scanType.iDim, conform.scanType.iTags,
                          conform.scanType.iHatch, conform.scanType.iLeader, conform.scanType.iSolid})
        EXPECT_EQ(value, 1);
    EXPECT_EQ(conform.scanType.iToggleAll, 0);
    EXPECT_EQ(conform.iSortMatches, 25);
    EXPECT_EQ(conform.dZoomFactor, 50.0);
    EXPECT_EQ(conform.dMinimumRange, 25.0);
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The order is day, month, year: the period runs from 11 September 2015 to 8 April
    // 2016.
    EXPECT_EQ((std::array{conform.period.date1.iDay, conform.period.date1.iMonth, conform.period.date1.iYear}),
              (std::array{11, 9, 2015}));
    EXPECT_EQ((std::array{conform.period.date2.iDay, conform.period.date2.iMonth, conform.period.date2.iYear}),
              (std::array{8, 4, 2016}));
    EXPECT_EQ(conform.display.iScoreMethod, 2);
    EXPECT_STREQ(conform.cLevelDescrA, "<ALL>");
    // The sizes of the text fields are pinned along with their contents. They include the
    // terminator, so 768 bytes hold at most 767 characters.
    EXPECT_EQ(sizeof conform.cLevelDescrA, 768u);
    EXPECT_EQ(sizeof conform.stringFilter.cStringFilterA, 64u);
    EXPECT_EQ(sizeof conform.chooseCell.stringFilter.cStringFilterA, 64u);
    EXPECT_EQ(sizeof s.dialog.draft.chooseCell.stringFilter.cStringFilterA, 64u);
    EXPECT_EQ(sizeof s.dialog.viewReport.stringFilter.cStringFilterA, 64u);
    EXPECT_EQ(sizeof conform.byRanges.cLineStyleNameA, 256u);

    const REPORT_DIALOG_SETTINGS& report = s.dialog.report;
    EXPECT_STREQ(report.cUserReportNameA, "Untitled");
    EXPECT_EQ(report.summary.error.groupBy.dErrorPerc, 5.0);
    EXPECT_EQ(report.summary.feature.groupBy.dErrorPerc, 5.0);
    EXPECT_STREQ(report.dbColumns.cAllErrorsA, "Design_File, Symbology, XCoord, YCoord, FilePos");
    EXPECT_STREQ(report.dbColumns.cErrorSummaryA, "Design_File, Symbology, Number_Errors");
    EXPECT_STREQ(report.dbColumns.cFeatureSummaryA, "Design_File, Feature, Symbology, Num_Features");
    EXPECT_STREQ(report.dbColumns.cWatermarksA,
                 "Design_File, Action_Date, User_Name, Feature_Tables, Watermark_Status");
    const REPORT_SQL_QUERIES& sql = report.sqlQuery;
    // The placeholder <TABLE> is stored as it stands; start-up puts no table name in its place.
    for (const char* query : {sql.cInfoA, sql.cDesignA, sql.cAllErrorsA, sql.cErrorSummaryA, sql.cFeatureSummaryA,
                              sql.cWatermarksA, sql.cSearchReplaceA, sql.cMatchListA, sql.cMatchSummaryA})
        EXPECT_STREQ(query, "SELECT * FROM <TABLE>;");

    const IMPORT_DIALOG_SETTINGS& import = s.dialog.importDialog;
    EXPECT_STREQ(import.cSeparatorA, "{Comma}");
    EXPECT_STREQ(import.cCharEncodingA, "UTF-8");
    EXPECT_EQ(import.dPreviewLines, 30.0);
    EXPECT_EQ(import.dNumColumns, 8.0);
    EXPECT_STREQ(import.cCommentSymbolsA, "#");
    EXPECT_STREQ(import.cTextQualifierA, "\"");
    EXPECT_STREQ(import.guessFeatureType.strings.cLinearA, "Line,Linear,Linework,Shape,Contour");
    EXPECT_STREQ(import.guessFeatureType.strings.c3DObjectA, "3D,Solid");
    const EXPORT_DIALOG_SETTINGS& ex = s.dialog.exportDialog;
    // The fields are bytes, so the expected array names uint8_t: plain literals would make an
    // array of int, which does not compare with it.
    EXPECT_EQ((std::array{ex.iGroups, ex.iRanges, ex.iHiddenInDraft, ex.iExcelFormat, ex.iOpenFile}),
              (std::array<uint8_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ((std::array{ex.iFullNames, ex.iTableName, ex.iByLevelValues, ex.iHiddenInAll, ex.iHTMLMergeCSS}),
              (std::array<uint8_t, 5>{0, 0, 0, 0, 0}));

    EXPECT_EQ(s.dialog.draft.iActiveFeatureID, -1);
    EXPECT_EQ(s.dialog.draft.iActivateIcon, 1);
    // Every entry of the draft dialog array gets the same defaults. The expected values follow the
    // order of the fields, so dock height is 31, window width 180, window height 16, filter mode
    // 7, and only iMenusAcross is 0.
    for (const DRAFT_DIALOG_SETTINGS& draft : s.dialog.draft.dialog) {
        EXPECT_EQ((std::array{draft.iMenuBar, draft.iToolsMenu, draft.iListBox, draft.iToolBox, draft.iSymbology,
                              draft.iDockHeight, draft.iWinWidth, draft.iWinHeight, draft.iLocateFilterTools,
                              draft.iFeatureTypeFilterTools, draft.iStringFilterTools, draft.iFilterMode,
                              draft.iRestoreLastString, draft.iMenusAcross}),
                  (std::array{1, 1, 1, 1, 1, 31, 180, 16, 1, 1, 1, 7, 1, 0}));
        EXPECT_EQ(draft.ulFeatureFlagMask, 0xFFFFFFFFu);
    }
    // Comparing as vectors checks the length and the order too, so an added, missing or moved
    // entry fails, as does a lost 0 at the end.
    EXPECT_EQ((std::vector<int>(std::begin(s.locateElementTypes), std::end(s.locateElementTypes))),
              (std::vector<int>{2, 35, 17, 7, 3, 4, 14, 12, 27, 16, 11, 15, 6, 33, 37, 34, 23, 18, 19, 24, 105, 0}));
    EXPECT_EQ(s.UseScale, 1);
    EXPECT_EQ(s.ActiveScale, 1.0);
    EXPECT_EQ(s.WildcardMode, 3);
    EXPECT_EQ(s.dialog.feature.iMoveDirection, -1);
    EXPECT_EQ(s.dialog.feature.keyin.iKeyinTools, 5);
    EXPECT_EQ(s.dialog.fte.iLastWinWidth, 360);
    EXPECT_EQ(s.dialog.prompts.enabled.iDropCell, 1);
    EXPECT_EQ((std::array{s.updateSwitches[0], s.updateSwitches[1], s.updateSwitches[2], s.updateSwitches[3]}),
              (std::array<uint8_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(text(s.cProductName), "Trelvamond");
    EXPECT_EQ(text(s.cAppPath), "/opt/trelvamond/Trelvamond.so");
    // The folder is the path up to and including its last slash: /opt/trelvamond/Trelvamond.so
    // gives /opt/trelvamond/.
    EXPECT_EQ(text(s.cAppDir), "/opt/trelvamond/");

    // The standard and its configuration variable.
    EXPECT_STREQ(s.cStandardA, "(Unnamed)");
    TChar standard[64] = {};
    // SetUp removed this variable, so a value found here was defined during start-up. The length
    // passed is one less than the zeroed buffer, which leaves room for the terminator.
    ASSERT_EQ(tlConfig_getString(u"TRELVAMOND_STANDARD_NAME", standard, 63), 0);
    EXPECT_EQ(text(standard), "(Unnamed)");
    // The start value differs from the expected level, so a call that succeeds without writing a
    // level still fails the check.
    ConfigurationVariableLevel level = -9;
    ASSERT_EQ(mdlSystem_getCfgVarLevel(&level, u"TRELVAMOND_STANDARD_NAME"), SUCCESS);
    EXPECT_EQ(level, 1);

    // The configuration block's start values and the login flags word.
    EXPECT_EQ((std::array{s.config.bCheckCells, s.config.bCheckText, s.config.bReportPromptMaxLog,
                          s.config.bDraftByRanges, s.config.bCopyDataFields}),
              (std::array<uint8_t, 5>{1, 1, 1, 1, 1}));
    EXPECT_EQ(s.config.iReportMaxLoggable, 50);
    EXPECT_EQ(text(s.config.sBilingualLanguage1), "French");
    EXPECT_EQ(text(s.config.sBilingualLanguage2), "English");
    // Comparing the whole word shows that this one bit is set and the other 31 are clear.
    EXPECT_EQ(s.ulLoginFlags, 0x400u);
}

// The client folder exists but holds no settings file. Starting at 7, the four lines must take 7,
// 8, 9 and 10, which shows that the count is carried on from the caller's number.
TEST_F(Settings, StartUpLinesAreNumberedOneAfterTheOther)
{
    define(u"TRELVAMOND_CLIENT_DIR", temp.str());
    std::string log = startUp(7);
    std::string settingsFile = (temp / "Settings Files" / "Trelvamond.xml").string();
    for (const std::string& line :
         {std::string("> 7) Setting default values\n"), std::string("> 8) Current workspace: '', workset: ''\n"),
          "> 9) XML settings file not found at '" + settingsFile + "'. Using default settings.\n",
          std::string("> 10) Error loading existing settings file, using default values\n")})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\nin:\n" << log;
    EXPECT_EQ(log.find("> 11)"), std::string::npos);

    // Without TRELVAMOND_CLIENT_DIR there is no path at all: no "not found" line.
    undefine(u"TRELVAMOND_CLIENT_DIR");
    // The first log contains a "not found" line, so the file is removed before the next run;
    // otherwise the check for its absence could meet the old text.
    std::remove((temp / "General.log").c_str());
    log = startUp();
    EXPECT_EQ(log.find("not found"), std::string::npos);
    // The missing line uses up no number: with the default first step the error moves up from
    // fourth to third place.
    EXPECT_NE(log.find("> 3) Error loading existing settings file, using default values\n"), std::string::npos) << log;
}

TEST_F(Settings, AnUnreadableSettingsFileIsLogged)
{
    define(u"TRELVAMOND_CLIENT_DIR", temp.str());
    std::filesystem::create_directories(temp / "Settings Files");
    // The unnamed stream is closed at the end of the statement, so the text is in the file before
    // the loader opens it.
    std::ofstream(temp / "Settings Files" / "Trelvamond.xml") << "not a settings document";
    ASSERT_EQ(generalLog_begin(u"Trelvamond Startup Log", 0), 0);
    int step = 4;
    // The error comes back as 0x8000, and the one logged line moves the step from 4 to 5.
    EXPECT_EQ(main_loadSettingsFile(&step), 0x8000);
    EXPECT_EQ(step, 5);
    EXPECT_EQ(main_loadSettingsFile(nullptr), 0x8000);  // the workspace hook: nothing logged
    EXPECT_EQ(step, 5);
    generalLog_end(u"Trelvamond Startup Log", 0);
    std::string log = testSupport::readFile(temp / "General.log");
    EXPECT_NE(log.find("> 4) Error found in XML settings file. Some settings will be ignored.\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("> 5)"), std::string::npos);
}

TEST_F(Settings, ThePaletteTakesTheMenuColoursForItsFirstEntries)
{
    startUp();
    ColorPalette* palette = gSettings.colourPalette;
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(mdlColorPal_getNumColors(palette), 256);
    ColorDescr* descr = nullptr;
    ASSERT_EQ(mdlColorPal_getColorDescr(&descr, palette, 16), SUCCESS);
    EXPECT_EQ(descr->menuColor, 16);
    // Entry 17 on comes from the active colour table (the stand-in's default: 17 is a grid colour).
    ASSERT_EQ(mdlColorPal_getColorDescr(&descr, palette, 255), SUCCESS);
    EXPECT_EQ(descr->menuColor, -1);
    // Comparing with the table that start-up stored in the record, not with fixed numbers, ties
    // the palette entry to its source.
    EXPECT_EQ(
        (std::array{descr->rgb.red, descr->rgb.green, descr->rgb.blue}),
        (std::array{gSettings.colourTable[255][0], gSettings.colourTable[255][1], gSettings.colourTable[255][2]}));
    EXPECT_EQ((std::array{gSettings.colourTable[3][0], gSettings.colourTable[3][1], gSettings.colourTable[3][2]}),
              (std::array<uint8_t, 3>{255, 0, 0}));
    // The palette is freed while the record still points to it, as the next startUp zeroes the
    // record.
    mdlColorPal_free(&gSettings.colourPalette);

    // A palette that cannot be made stays null; the rest goes on.
    dgnhost_failNextColorPaletteCreate();
    // startUp also expects a return value of 0, so a missing palette does not count as a failed
    // start-up.
    startUp();
    EXPECT_EQ(gSettings.colourPalette, nullptr);
    EXPECT_EQ(gSettings.colourTable[3][0], 255);
    EXPECT_STREQ(gSettings.dialog.report.cUserReportNameA, "Untitled");
}

TEST_F(Settings, EditorIconsAreLoadedFromTheResources)
{
    RscFileHandle icons = nullptr;
    // The file must be open before startUp, which loads the icons from the open resources.
    // TearDown closes it.
    ASSERT_EQ(mdlResource_openFile(&icons, WString(PROJECT_SOURCE_DIR "/resources/icons.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    startUp();
    ASSERT_NE(gSettings.hEditorIcon1, nullptr);
    ASSERT_NE(gSettings.hEditorIcon2, nullptr);
    // The numbering is crossed: the first icon has the id -4902 and the second -4901.
    EXPECT_EQ(static_cast<IconResource*>(gSettings.hEditorIcon1)->id, -4902);
    EXPECT_EQ(static_cast<IconResource*>(gSettings.hEditorIcon2)->id, -4901);
    EXPECT_EQ(static_cast<IconResource*>(gSettings.hEditorIcon1)->type, RTYPE_Icon);
}

TEST_F(Settings, SavingClearsThePasswordOfAUserWhoDidNotKeepIt)
{
    define(u"TRELVAMOND_CLIENT_DIR", temp.str());
    // Each row sets up one login state; cleared is the outcome expected for all four password
    // fields alike.
    struct Case
    {
        const char* what;
        bool loggedIn;
        uint32_t flags;
        uint8_t reportUser;
        bool cleared;
    };
    // The fields are cleared only when somebody is logged in, the keep flag is off and no report
    // user is set. Each later row changes one of these conditions and must leave the fields alone.
    for (const Case& c :
         {Case{"logged in, password not kept", true, 0, 0, true},
          Case{"logged in, password kept", true, LOGINFLAG_KEEP_PASSWORD, 0, false},
          Case{"report job as a built-in user", true, 0, 1, false}, Case{"nobody logged in", false, 0, 0, false}}) {
        // The fields are filled again in each round, because the round before may have emptied
        // them.
        std::strcpy(gSettings.cPasswordA, "secret");
        std::strcpy(gSettings.DummyPassword, "******");
        gSettings.PasswordHash = 1234;
        std::strcpy(gSettings.LoginKey, "a2V5");
        gSettings.biDatabaseLogin = c.loggedIn;
        gSettings.ulLoginFlags = c.flags;
        gSettings.bJobReportUser = c.reportUser;
        EXPECT_EQ(main_saveSettingsFile(), 0) << c.what;
        // Comparing "is empty" with the expected flag checks both ways: a field wrongly kept fails
        // just like one wrongly cleared. The checks look at the record in memory after the save.
        EXPECT_EQ(gSettings.cPasswordA[0] == 0, c.cleared) << c.what;
        EXPECT_EQ(gSettings.DummyPassword[0] == 0, c.cleared) << c.what;
        EXPECT_EQ(gSettings.PasswordHash == 0, c.cleared) << c.what;
        EXPECT_EQ(gSettings.LoginKey[0] == 0, c.cleared) << c.what;
    }
    undefine(u"TRELVAMOND_CLIENT_DIR");
    EXPECT_EQ(main_saveSettingsFile(), 0x8000);
}

// Three results are told apart: 0 when the file exists, 1 when the path is good but the file is
// not there yet, and 0x8000 when there is no usable path.
TEST_F(Settings, TheSettingsResourceFileBesideTheSettings)
{
    TChar path[256] = {};
    EXPECT_EQ(main_locateSettingsRscFile(path), 0x8000);  // no client folder
    EXPECT_EQ(main_locateSettingsRscFile(nullptr), 0x8000);

    define(u"TRELVAMOND_CLIENT_DIR", temp.str());
    EXPECT_EQ(main_locateSettingsRscFile(path), 1);
    std::string expected = (temp / "Settings Files" / "Trelvamond.rsc").string();
    EXPECT_EQ(text(path), expected);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Settings Files"));  // made when missing
    // An empty file is enough to turn the result from 1 to 0, so its existence counts and not its
    // contents.
    std::ofstream(expected) << "";
    EXPECT_EQ(main_locateSettingsRscFile(path), 0);

    // The platform adds a folder level of its own, which is also created. The file made above lies
    // one level higher, so the result is 1 again.
    define(u"TRELVAMOND_CURRENT_PLATFORM", "Linux");
    EXPECT_EQ(main_locateSettingsRscFile(path), 1);
    EXPECT_NE(text(path).find("/Settings Files/Linux/"), std::string::npos) << text(path);
    EXPECT_TRUE(std::filesystem::is_directory(temp / "Settings Files" / "Linux"));

    // TRELVAMOND_SETTINGS_DIR replaces the client's folder...
    define(u"TRELVAMOND_SETTINGS_DIR", (temp / "own").string());
    EXPECT_EQ(main_locateSettingsRscFile(path), 1);
    // The file lies directly in the replacement folder: neither "Settings Files" nor the platform
    // folder is added, although the platform is still defined.
    EXPECT_EQ(text(path), (temp / "own" / "Trelvamond.rsc").string());
    // ...but the client folder must still be defined.
    undefine(u"TRELVAMOND_CLIENT_DIR");
    EXPECT_EQ(main_locateSettingsRscFile(path), 0x8000);

    // A path that does not fit the buffer names no file at all.
    define(u"TRELVAMOND_CLIENT_DIR", temp.str());
    // The folder name with its slash takes 241 characters and "/Trelvamond.rsc" another 15. That
    // fills all 256 places before the temporary folder's own path and the terminator are counted.
    define(u"TRELVAMOND_SETTINGS_DIR", (temp / std::string(240, 'd')).string());
    path[0] = u'x';
    EXPECT_EQ(main_locateSettingsRscFile(path), 0x8000);
}

}  // namespace
