// The configuration block read from the standard's configuration variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "comConfig.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "testSupport.h"
#include "tlConfig.h"

namespace {

using testSupport::TempDir;

// These 22 slots are copied whole into settings->locateElementTypes before each test, and the last
// slot holds 0. SwitchedOffCheckTypesLeaveTheScan counts over exactly 22 slots of that field, so
// the length here and that count must change together.
constexpr int DEFAULT_TYPES[22] = {2, 35, 17, 7, 3, 4, 14, 12, 27, 16, 11, 15, 6, 33, 37, 34, 23, 18, 19, 24, 105, 0};

// Each test gets a new settings block and a variable store holding just the two folder variables,
// then defines what it needs, calls read() and looks at the block through config() and period().
// The variable store, gSettings and the message box records are global, so SetUp and TearDown both
// reset them to keep one test's definitions out of the next.
struct ConfigBlock : ::testing::Test
{
    TempDir appData{"config"};
    std::unique_ptr<DICTIONARY_SETTINGS> settings = std::make_unique<DICTIONARY_SETTINGS>();

    void SetUp() override
    {
        // The reset has to come before the two definitions, which it would otherwise throw away.
        msCfgVar_reset();
        define(u"APPDATA", appData.u16());
        define(u"TRELVAMOND_SERVER_DIR", (appData / "server").u16string());
        std::copy(std::begin(DEFAULT_TYPES), std::end(DEFAULT_TYPES), settings->locateElementTypes);
        CONFORM_SCAN_TYPES& scanType = settings->dialog.conform.scanType;
        // The four switches start at 1, so a 0 found after read() must have been put there by the
        // read.
        scanType.iText = scanType.iCells = scanType.iTags = scanType.iSolid = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.iNonGraphical = 0;
        // Tests compare box counts with exact numbers and use box 0 as their first, so records and
        // queued answers from earlier tests must be gone.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        // Several tests have already freed the block at the end of a loop, so this can be the
        // second call in a row. It runs while settings is still alive, because the block belongs
        // to the fixture.
        comConfig_freeVariables(settings.get());
        gSettings.bGraphicsMode = 0;
        dgnhost_clearMessageBoxes();
        msCfgVar_reset();
    }
    static void define(const char16_t* name, const std::u16string& value)
    {
        // ASSERT_EQ returns from the function it stands in, so it needs a void function and ends
        // only this helper: after a failed definition the test body still runs on. The same holds
        // for read().
        ASSERT_EQ(msCfgVar_define(name, value.c_str(), CFGLEVEL_System), SUCCESS);
    }
    void read() { ASSERT_EQ(comConfig_getVariables(settings.get()), 0); }
    const CONFIG_SETTINGS& config() const { return settings->config; }
    const SCAN_PERIOD_SETTINGS& period() const { return settings->dialog.conform.period; }
    // Index -1 asks for the latest box. With no box recorded the result is an empty text, because
    // a std::u16string must not be built from a null pointer.
    static std::u16string lastBox() { return dgnhost_getMessageBox(-1) ? dgnhost_getMessageBox(-1)->text : u""; }
};

// Only APPDATA and TRELVAMOND_SERVER_DIR are defined here, so the values checked are what the read
// falls back on. Other tests lean on them: a changed default for the error scales, the wildcard
// type or the second language also shows up there.
TEST_F(ConfigBlock, NothingSetGivesTheListedDefaults)
{
    read();
    EXPECT_EQ(config().dMaxReprojectedErrorUors, 15.0);
    EXPECT_EQ(config().dMaxErrorScale, 0.0);
    EXPECT_EQ(config().dMinMUErrorScale, 0.001);
    EXPECT_EQ(settings->config.dGlobalErrorUors, 0.0);
    EXPECT_EQ(config().dBorderSheetsErrorScale, 1.001);
    EXPECT_EQ(config().iWildcardType, 3);
    EXPECT_EQ(std::u16string(config().sReportNaming), u"Untitled");
    EXPECT_EQ(std::u16string(config().sMenuName), u"~Trelvamond");
    EXPECT_EQ(std::u16string(config().sTechSupportUrl), u"");
    EXPECT_EQ(std::u16string(config().sBilingualLanguage1), u"French:");
    EXPECT_EQ(std::u16string(config().sBilingualLanguage2), u"English:");
    EXPECT_EQ(config().iReportUseRefClipping, -1);
    EXPECT_EQ(config().iPromptColourTableRemap, 2);
    EXPECT_EQ(config().bCheckV7Elements, 1);
    EXPECT_EQ(config().bCheck3dObjects, 0);
    EXPECT_EQ(config().bAutoLoginUserDefined, 1);
    EXPECT_EQ(config().bUseDefaultScale, 1);
    EXPECT_EQ(config().bReportRefsScaleIndependent, 1);
    // The count is asserted, not just expected, because the next check reads entry 0, which is
    // only meaningful when the list has one.
    ASSERT_EQ(config().iClearByAttribCount, 1);
    EXPECT_EQ(config().iClearByAttrib[0], 22224);
    EXPECT_EQ(config().heap.pWatermarkCross, nullptr);
    EXPECT_EQ(config().lists.pFileDsnDir, nullptr);

    // The log size is defined at level User in kilobytes and kept in bytes.
    WString value;
    ConfigurationVariableLevel level = 0;
    ASSERT_EQ(msCfgVar_getRaw(u"TRELVAMOND_LOG_FILE_MAXSIZE", &value, &level, nullptr), SUCCESS);
    EXPECT_EQ(std::u16string(value.c_str()), u"10240");
    EXPECT_EQ(level, CFGLEVEL_User);
    // The variable's text 10240 becomes 10240 * 1024 = 10485760 in the block, so code that uses
    // the field must not multiply again.
    EXPECT_EQ(config().iLogFileMaxSize, 10240 * 1024);
    // The log folder is defined and created.
    ASSERT_EQ(msCfgVar_getRaw(u"TRELVAMOND_LOG_FILE_DIR", &value, &level, nullptr), SUCCESS);
    EXPECT_EQ(level, CFGLEVEL_Application);
    // Falling back on defaults is silent: a missing optional variable must not raise a box.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// The expected lists also show that a variable which is set but yields no id leaves the count at
// 0; the single default id 22224 is used only when the variable is not set.
TEST_F(ConfigBlock, ClearByAttributeListStopsAtTheFirstValueBelowOne)
{
    struct Case
    {
        const char16_t* value;
        std::vector<int> ids;
    };
    // In "5,0,7" the 0 ends the list, so the 7 behind it is lost. In "5 7,9" a blank separates as
    // well as a comma. In "-1,4" the first value already stops the reading and nothing is kept.
    for (const Case& c : {Case{u"5,0,7", {5}}, Case{u"5 7,9", {5, 7, 9}}, Case{u"-1,4", {}}}) {
        define(u"_TRELVAMOND_WATERMARKS_CLEAR_BYATTRIB", c.value);
        read();
        // The count, not a closing value, marks the end of the stored ids, so the copy runs from
        // the array's start to start plus count.
        std::vector<int> ids(config().iClearByAttrib, config().iClearByAttrib + config().iClearByAttribCount);
        EXPECT_EQ(ids, c.ids) << testSupport::utf8(c.value);
        // Each round reads into the same block, so what this read stored is released before the
        // next one.
        comConfig_freeVariables(settings.get());
    }
}

// A check type set to 0 has two effects that must agree: its switch in the scan dialog goes to 0
// and its element type leaves the locate list. Types set to 1 keep both.
TEST_F(ConfigBlock, SwitchedOffCheckTypesLeaveTheScan)
{
    define(u"_TRELVAMOND_CHECK_CELLS", u"0");
    define(u"_TRELVAMOND_CHECK_TEXT", u"1");
    define(u"_TRELVAMOND_CHECK_TAGS", u"0");
    define(u"_TRELVAMOND_CHECK_SHAREDCELLDEF", u"1");
    read();
    EXPECT_EQ(config().bCheckCells, 0);
    EXPECT_EQ(settings->dialog.conform.scanType.iCells, 0);
    EXPECT_EQ(settings->dialog.conform.scanType.iText, 1);
    EXPECT_EQ(settings->dialog.conform.scanType.iTags, 0);
    // 3-D objects are off unless the standard checks them.
    EXPECT_EQ(settings->dialog.conform.scanType.iSolid, 0);
    const int* types = settings->locateElementTypes;
    // Each of these numbers stands once in DEFAULT_TYPES, so a count of 0 means it was taken out
    // and 1 means it was left alone. 105 goes although no variable of this test was set for it.
    EXPECT_EQ(std::count(types, types + 22, 35), 0);
    EXPECT_EQ(std::count(types, types + 22, 37), 0);
    EXPECT_EQ(std::count(types, types + 22, 17), 1);
    EXPECT_EQ(std::count(types, types + 22, 34), 1);
    EXPECT_EQ(std::count(types, types + 22, 105), 0);
}

// The two scales exclude each other: while the maximum is set the minimum is skipped, and it
// counts again once the maximum is undefined.
TEST_F(ConfigBlock, ErrorScaleIsReadAsTextBeforeTheMinimum)
{
    define(u"_TRELVAMOND_MAX_ERRORSCALE", u"0.25");
    define(u"_TRELVAMOND_MIN_MU_ERRORSCALE", u"0.5");
    define(u"_TRELVAMOND_MAX_ERROR_UORS", u"3");
    read();
    EXPECT_EQ(config().dMaxErrorScale, 0.25);
    // The skipped minimum is 0.0, neither the 0.5 defined above nor the 0.001 that applies when no
    // variable is set.
    EXPECT_EQ(config().dMinMUErrorScale, 0.0);  // not read
    EXPECT_EQ(settings->config.dGlobalErrorUors, 3.0);
    // The minimum's definition stays in the store, so removing the maximum is the only change
    // between the two reads.
    msCfgVar_undefine(u"_TRELVAMOND_MAX_ERRORSCALE");
    comConfig_freeVariables(settings.get());
    read();
    EXPECT_EQ(config().dMaxErrorScale, 0.0);
    EXPECT_EQ(config().dMinMUErrorScale, 0.5);
}

// These variables are reshaped on their way into the block, each by its own rule, so the raw text
// and the stored text differ for most of them. The second half frees the block and reads again to
// follow the default scale switch.
TEST_F(ConfigBlock, DerivedTexts)
{
    // The text between the brackets is kept and the rest dropped, which gives 1:50,1:100. The
    // brackets also leave bUseDefaultScale at 1.
    define(u"_TRELVAMOND_DRAWINGSCALE_VALUES", u"[1:50,1:100] extra");
    // The level pattern is built into a key-in: Border* becomes of=Border*;selview all.
    define(u"_TRELVAMOND_DISPLAY_LEVELS_OFF", u"Border*");
    // Both pairs of quotes around the name are removed, not just the outer one.
    define(u"_TRELVAMOND_REPORT_OUTPUT_DEFAULT_NAME", u"\"\"Report Out\"\"");
    // Blanks at both ends are trimmed and the semicolon becomes a line break. The rename tables
    // below also hold a semicolon and outer blanks but must come through unchanged.
    define(u"_TRELVAMOND_CONVENTION_FILENAME_HELP_STRING", u"  first;second  ");
    define(u"_TRELVAMOND_BRANDING_RENAME_TABLES", u" A;B ");
    // Only the first language is set, so the second must keep its own default, English:.
    define(u"_TRELVAMOND_BILINGUAL_TEXT_LANGUAGE_1", u"Cymraeg:");
    define(u"_TRELVAMOND_FILEDSN_DIR", u"/dsn/one");
    // The quotes go, but $(X) has to stay as written in the stored command.
    define(u"_TRELVAMOND_DRAWINGSCALE_COMMAND", u"\"scale $(X)\"");
    read();
    EXPECT_EQ(std::u16string(config().heap.pDrawingScaleValues), u"1:50,1:100");
    EXPECT_EQ(config().bUseDefaultScale, 1);
    EXPECT_EQ(std::u16string(config().heap.pCertifyPreWatermarkKeyin), u"of=Border*;selview all");
    EXPECT_EQ(std::u16string(config().sReportOutputDefaultName), u"Report Out");
    EXPECT_EQ(std::u16string(config().heap.pConventionFileNameHelp), u"first\nsecond");
    EXPECT_EQ(std::u16string(config().heap.pBrandingRenameTables), u" A;B ");
    EXPECT_EQ(std::u16string(config().sBilingualLanguage1), u"Cymraeg:");
    EXPECT_EQ(std::u16string(config().sBilingualLanguage2), u"English:");
    // Without its own folders the report takes the feature tables' ones.
    ASSERT_NE(config().lists.pReportFileDsnDir, nullptr);
    EXPECT_EQ(std::u16string(config().lists.pReportFileDsnDir), std::u16string(config().lists.pFileDsnDir));
    // Equal text at different addresses: the report list is a copy of its own, so releasing one
    // list does not touch the other.
    EXPECT_NE(config().lists.pReportFileDsnDir, config().lists.pFileDsnDir);
    EXPECT_EQ(std::u16string(config().sDrawingScaleCommand), u"scale $(X)");

    comConfig_freeVariables(settings.get());
    // Freeing also sets the pointers to null, so a later free or read does not meet a stale
    // address.
    EXPECT_EQ(config().heap.pDrawingScaleValues, nullptr);
    EXPECT_EQ(config().lists.pFileDsnDir, nullptr);
    EXPECT_EQ(config().lists.pReportFileDsnDir, nullptr);

    // An unbracketed scale list turns the default scale off unless the
    // standard asks for it with 2.
    define(u"_TRELVAMOND_DRAWINGSCALE_VALUES", u"1:50");
    read();
    EXPECT_EQ(config().bUseDefaultScale, 0);
    comConfig_freeVariables(settings.get());
    // The unbracketed 1:50 is still defined, so the change from 0 back to 1 comes from the 2
    // alone.
    define(u"_TRELVAMOND_DRAWINGSCALE_USE_DEFAULT", u"2");
    read();
    EXPECT_EQ(config().bUseDefaultScale, 1);
}

// The configuration file is both input and output here: its path comes from a variable, and the
// read adds folder definitions to it.
TEST_F(ConfigBlock, WatermarkCrossAndFoldersWrittenBack)
{
    std::u16string cfgFile = (appData / "global.cfg").u16string();
    define(u"_TRELVAMOND_CONFIG_FILE", cfgFile);
    // The outer blanks are trimmed to leave co=3; and that text is then parsed, which gives colour
    // 3.
    define(u"_TRELVAMOND_WATERMARK_CROSS", u"  co=3;  ");
    read();
    EXPECT_EQ(std::u16string(config().heap.pWatermarkCross), u"co=3;");
    EXPECT_EQ(config().watermarkCross.colour, 3u);
    // The report folder and the standards folder are defined and written
    // into the configuration file; the disciplines folder is only defined.
    std::string written = testSupport::readFile(appData / "global.cfg");
    // The folders are written in terms of other variables, as $(APPDATA) and
    // $(TRELVAMOND_SERVER_DIR), not as the expanded paths of this run.
    EXPECT_NE(written.find("_TRELVAMOND_REPORT_DISCIPLINES_DIR = $(APPDATA)"), std::string::npos) << written;
    EXPECT_NE(written.find("TRELVAMOND_STANDARDS_DIR = $(TRELVAMOND_SERVER_DIR)"), std::string::npos) << written;
    // The report variable's name has REPORT_ before DISCIPLINES_DIR, so its line in the file
    // cannot match this search text.
    EXPECT_EQ(written.find("_TRELVAMOND_DISCIPLINES_DIR"), std::string::npos) << written;
    EXPECT_TRUE(tlConfig_exists(u"_TRELVAMOND_DISCIPLINES_DIR"));
    // The folder gets backslashes and a closing one, even where the server path itself is written
    // with other separators.
    EXPECT_EQ(testSupport::utf8(settings->sStandardsDir), (appData / "server").string() + "\\Standards\\");
}

TEST_F(ConfigBlock, WildcardTypeAlsoSetsTheToolsMode)
{
    // 7 is a marker the read would not choose itself. It survives while the variable is unset,
    // although iWildcardType then gets its default of 3.
    settings->WildcardMode = 7;
    read();
    EXPECT_EQ(settings->WildcardMode, 7);
    comConfig_freeVariables(settings.get());
    // Quotes around the number are accepted: "2" with its quotes is read as 2.
    define(u"_TRELVAMOND_WILDCARD_TYPE", u"\"2\"");
    read();
    EXPECT_EQ(config().iWildcardType, 2);
    EXPECT_EQ(settings->WildcardMode, 2);
}

// The result depends on the variable and on the state already in the dialog. With 2 or -2 set, a
// state of 0 takes the value whole, while a state of 1 keeps size 1 and takes only the sign, so -2
// gives -1. With nothing set, -1 goes back to 0 and 1 stays.
TEST_F(ConfigBlock, ReportModelsSwitch)
{
    struct Case
    {
        const char16_t* value;  // null: not set
        int before;
        int after;
    };
    const Case cases[] = {
        {u"2", 0, 2}, {u"2", 1, 1}, {u"-2", 0, -2}, {u"-2", 1, -1}, {nullptr, -1, 0}, {nullptr, 1, 1},
    };
    for (const Case& c : cases) {
        // The null cases stand for an unset variable, so the value left by the round before must
        // be removed first.
        msCfgVar_undefine(u"_TRELVAMOND_REPORT_AUTOGETMODELS");
        if (c.value)
            define(u"_TRELVAMOND_REPORT_AUTOGETMODELS", c.value);
        settings->dialog.report.iAddAllModels = c.before;
        read();
        EXPECT_EQ(settings->dialog.report.iAddAllModels, c.after) << (c.value ? "set" : "unset") << " " << c.before;
        comConfig_freeVariables(settings.get());
    }
}

TEST_F(ConfigBlock, TableOrderByDescription)
{
    define(u"_TRELVAMOND_TABLE_ORDERBY_DESCRIPTION", u"0");
    read();
    EXPECT_EQ(settings->dialog.ftm.orderBy, 0);
    comConfig_freeVariables(settings.get());
    // A text that is not a number still switches the order on; of the two values tried only 0
    // switches it off.
    define(u"_TRELVAMOND_TABLE_ORDERBY_DESCRIPTION", u"yes");
    read();
    EXPECT_EQ(settings->dialog.ftm.orderBy, 1);
}

// ---- the scan period variables ----

TEST_F(ConfigBlock, PeriodCodeOneIsAfterTheDate)
{
    // The second half of the period starts with leftover values to show that the short form, which
    // describes one date only, clears them.
    settings->dialog.conform.period.iSegment2 = 1;
    settings->dialog.conform.period.iMode2 = 6;
    define(u"_TRELVAMOND_SCANPERIOD_ALLOWUSER", u"1");
    // The four values are the code, the day, the month and the year, and blanks after the commas
    // are accepted. Code 1 ends up as iSegment1 = 1 with iMode1 = 0.
    define(u"_TRELVAMOND_SCANPERIOD_VALUE", u"1, 15, 3, 2020");
    read();
    EXPECT_EQ(period().bAllow, 1);
    EXPECT_EQ(period().bActiveDate1, 1);
    EXPECT_EQ(period().bActiveDate2, 0);
    EXPECT_EQ(period().iSegment1, 1);
    EXPECT_EQ(period().iMode1, 0);
    EXPECT_EQ(period().date1.iDay, 15);
    EXPECT_EQ(period().date1.iMonth, 3);
    EXPECT_EQ(period().date1.iYear, 2020);
    EXPECT_EQ(period().iSegment2, 0);
    EXPECT_EQ(period().iMode2, 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(ConfigBlock, PeriodValueOutOfRangeWarnsAndStaysOff)
{
    // Day 32 is outside any month. The warning repeats the values as they were given, 32/1/2020,
    // and the date is left switched off.
    define(u"_TRELVAMOND_SCANPERIOD_VALUE", u"2, 32, 1, 2020");
    read();
    EXPECT_EQ(period().bActiveDate1, 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(lastBox(), u"WARNING: The current scan period specified by the administrator is not valid. The current "
                         u"date is set to:\n32/1/2020 (DD/MM/YYYY)\n\nThe scan date will be disabled until a correct "
                         u"date is entered.");
}

// The long form has 14 values, and each case but the first breaks one of them. How much is
// switched off depends on where the bad value stands, and each bad list must give exactly one
// warning.
TEST_F(ConfigBlock, FullPeriodFormChecksEachArgument)
{
    struct Case
    {
        const char16_t* value;
        bool active1;
        bool active2;
        std::u16string warning;  // empty: none
    };
    // Builds the expected warning from its parts. The argument number counts from 1, so the month
    // in 1,1,0,15,3,2020 is argument 5.
    auto rangeWarning = [](const char16_t* name, int argument, int value, int low, int high) {
        return u"WARNING: The current " + std::u16string(name) +
               u" specified by the administrator in the configuration variable '_TRELVAMOND_SCANPERIOD_SETTINGS' "
               u"(argument " +
               testSupport::wide(std::to_string(argument)) + u") is set to " +
               testSupport::wide(std::to_string(value)) +
               u", which is not valid. The valid range for this variable is from " +
               testSupport::wide(std::to_string(low)) + u" to " + testSupport::wide(std::to_string(high)) +
               u".\n\nThe scan period will be disabled until this setting is corrected.";
    };
    // A bad month in the first date turns off both dates. A bad operator (argument 8) or selector
    // (argument 14) belongs to the second date, so the first stays on. With 13 values nothing can
    // be matched to its place and both are off.
    const Case cases[] = {
        {u"1,1,0,15,3,2020,1,2,0,6,1,1,2021,1", true, true, u""},
        {u"1,1,0,15,0,2020,1,2,0,6,1,1,2021,1", false, false, rangeWarning(u"Scan Period Month", 5, 0, 1, 12)},
        {u"1,1,0,15,3,2020,1,3,0,6,1,1,2021,1", true, false, rangeWarning(u"Scan Period Operator", 8, 3, 0, 2)},
        {u"1,1,0,15,3,2020,1,2,0,6,1,1,2021,2", true, false, rangeWarning(u"Scan Period 'Or' Selector", 14, 2, 0, 1)},
        {u"1,1,0,15,3,2020,1,2,0,6,1,1,2021", false, false,
         u"WARNING: The value of configuration variable '_TRELVAMOND_SCANPERIOD_SETTINGS' is meant to consist of 14 "
         u"integer values, but 13 were supplied.\n\nThe scan period will be disabled until this setting is "
         u"corrected."},
    };
    for (const Case& c : cases) {
        // The count below is 0 or 1 for this case alone, so earlier boxes are dropped each round.
        dgnhost_clearMessageBoxes();
        define(u"_TRELVAMOND_SCANPERIOD_ALLOWUSER", u"1");
        define(u"_TRELVAMOND_SCANPERIOD_SETTINGS", c.value);
        read();
        SCOPED_TRACE(testSupport::utf8(c.value));
        EXPECT_EQ(period().bActiveDate1 != 0, c.active1);
        EXPECT_EQ(period().bActiveDate2 != 0, c.active2);
        EXPECT_EQ(dgnhost_messageBoxCount(), c.warning.empty() ? 0 : 1);
        if (!c.warning.empty()) {
            EXPECT_EQ(lastBox(), c.warning);
            EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -119);
        }
        comConfig_freeVariables(settings.get());
    }
    // Read into its fields in order.
    EXPECT_EQ(period().iOperator, 2);
    // In the lists above the operator is argument 8, the second mode argument 10 and the second
    // year argument 13; 6 appears nowhere else in them.
    EXPECT_EQ(period().iMode2, 6);
    EXPECT_EQ(period().date2.iYear, 2021);
}

TEST_F(ConfigBlock, PeriodWithoutAllowUserIsOff)
{
    // Both flags start at 1, as if left from an earlier standard; the read must clear them when
    // the allow variable is missing.
    settings->dialog.conform.period.bAllow = 1;
    settings->dialog.conform.period.bActiveDate1 = 1;
    read();
    EXPECT_EQ(period().bAllow, 0);
    EXPECT_EQ(period().bActiveDate1, 0);
    // Null pointers are refused with the error code instead of being read.
    EXPECT_EQ(comConfig_validateScanPeriod(nullptr, nullptr, nullptr), 0x8000);
}

TEST_F(ConfigBlock, FindFileByConfig)
{
    TChar out[512] = {};
    // An empty variable name or a null description is a wrong call, not a wrong setup, so the
    // result is the error code without a box, although boxes are asked for.
    EXPECT_EQ(comConfig_findFileByConfig(out, u"", u"template", nullptr, true), 0x8000);
    EXPECT_EQ(comConfig_findFileByConfig(out, u"_X", nullptr, nullptr, true), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // The help text decides which box appears for an unset variable: without it box -97, with it
    // box -119 and the help added after the blank line.
    EXPECT_EQ(comConfig_findFileByConfig(out, u"_TRELVAMOND_TEMPLATE", u"template", nullptr, true), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(lastBox(), u"WARNING: The required Workspace Configuration variable:\n'_TRELVAMOND_TEMPLATE'\nhas not "
                         u"been set.\n\n");
    EXPECT_EQ(comConfig_findFileByConfig(out, u"_TRELVAMOND_TEMPLATE", u"template", u"Ask your administrator.", true),
              0x8000);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -119);
    EXPECT_EQ(lastBox(), u"WARNING: The required Workspace Configuration variable:\n'_TRELVAMOND_TEMPLATE'\nhas not "
                         u"been set.\n\nAsk your administrator.");

    std::string file = (appData / "template.xls").string();
    {
        // The file stays empty, as only its existence matters to the search.
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fclose(f);
    }
    define(u"_TRELVAMOND_TEMPLATE", testSupport::wide(file));
    EXPECT_EQ(comConfig_findFileByConfig(out, u"_TRELVAMOND_TEMPLATE", u"template", nullptr, true), 0);
    EXPECT_EQ(testSupport::utf8(out), file);

    dgnhost_clearMessageBoxes();
    define(u"_TRELVAMOND_TEMPLATE", (appData / "missing.xls").u16string());
    // The description is set into the sentence as it is, so it must read well after "Couldn't
    // find". A variable that is set but names no file gets an information icon.
    EXPECT_NE(comConfig_findFileByConfig(out, u"_TRELVAMOND_TEMPLATE", u"the report template", nullptr, true), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Information);
    EXPECT_EQ(lastBox(), u"WARNING: Couldn't find the report template:\n'" + (appData / "missing.xls").u16string() +
                             u"'.\n\nCheck that the file exists and that the workspace configuration variable: "
                             u"'_TRELVAMOND_TEMPLATE' has been set correctly.");
}

TEST(ConfigLevelName, NamesEachLevel)
{
    struct Case
    {
        int level;
        const char16_t* name;
        int result;
    };
    const Case cases[] = {
        {0, u"System", 0},
        {1, u"Application", 0},
        {2, u"Site", 0},
        {3, u"Project", 0},
        {6, u"User", 0},
        {-2, u"Predefined", 0},
        {-1, u"System Environment", 0},
        {4, u"Unknown", 0x8000},
        {99, u"Unknown", 0x8000},
    };
    for (const Case& c : cases) {
        // A new zeroed buffer for each case, so a name left by the case before cannot pass for a
        // result.
        TChar out[32] = {};
        // Numbers without a name, such as 4 between Project and User, return 0x8000 but still
        // write Unknown, so the buffer can be shown either way.
        EXPECT_EQ(comConfig_setWSLevelName(out, c.level), c.result) << c.level;
        EXPECT_EQ(std::u16string(out), c.name) << c.level;
    }
}

TEST(ConfigUndefine, RemovesTheDrawingScaleVariable)
{
    msCfgVar_define(u"TRELVAMOND_DRAWING_SCALE", u"50", CFGLEVEL_User);
    EXPECT_EQ(comConfig_undefineVariables(), 0);
    EXPECT_FALSE(tlConfig_exists(u"TRELVAMOND_DRAWING_SCALE"));
}

}  // namespace
