// The report options: the configuration locks, the columns that have
// nothing to check, the default-query key-ins; and the certification
// questions of a run (scan period, watermark privilege).
#include "reportRunEnv.h"

#include "markerLibrary.h"

#include "mainHooks.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialogDriver.h"
#include "reportDialog.h"
#include "reportFunc.h"
#include "reportOpts.h"
#include "reportOptsHooks.h"
#include "tlDialogMsgBox.h"

using reportrun::utf8;

namespace {

// Adds nothing to the run fixture and serves only to group the tests that need no options dialog.
struct ReportOptions : reportrun::Fixture
{};

TEST_F(ReportOptions, ConfigurationLocksSetTheSwitches)
{
    CONFIG_SETTINGS& c = gSettings.config;
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    // The block holds 0 for the watermark variables that are not defined:
    // overwriting watermarks is then off; -1 leaves it to the user.
    c.iWatermarksOverwrite = 0;
    // The other watermark settings are held at -1 so that only the overwrite lock acts in this
    // step.
    c.iCertifyCheckReferenceWatermarks = c.iWatermarksCheckRaster = c.iWatermarksCheckMetadata = -1;
    // Any positive number would do: the 5 must arrive in the option as a plain 1, not be copied
    // over.
    c.iReportUseRefClipping = 5;
    r.watermarkOpts.iReplaceWaterMark = 1;
    // Each option starts at the opposite of the value expected, so a setting that was never
    // applied cannot pass unnoticed.
    r.iClipReference = 0;
    reportOpts_setWatermarkSettings(nullptr);
    EXPECT_EQ(r.watermarkOpts.iReplaceWaterMark, 0);
    EXPECT_EQ(r.iClipReference, 1);
    // The same two options again, now with -1 in the configuration: 1 and 0 must come through
    // exactly as the user left them.
    c.iWatermarksOverwrite = -1;
    r.watermarkOpts.iReplaceWaterMark = 1;
    c.iReportUseRefClipping = -1;
    r.iClipReference = 0;
    reportOpts_setWatermarkSettings(nullptr);
    EXPECT_EQ(r.watermarkOpts.iReplaceWaterMark, 1);
    EXPECT_EQ(r.iClipReference, 0);
    // Certifying references forces undisplayed references on.
    c.iCertifyCheckReferenceWatermarks = 1;
    r.iAddUndisplayedRefs = 0;
    reportOpts_setWatermarkSettings(nullptr);
    EXPECT_EQ(r.iAddUndisplayedRefs, 1);
    // A negative model choice is forced by its absolute value.
    const struct
    {
        const char16_t* value;
        int expected;
    } models[] = {{u"-3", 3}, {u"3", 1}};
    // "-3" turns the user's 1 into 3, while the positive "3" leaves the 1 alone.
    for (const auto& m : models) {
        // Put back on each pass, since the first one leaves 3 behind and would hide whether the
        // second changed anything.
        r.iAddAllModels = 1;
        mdlSystem_defineCfgVar(u"_TRELVAMOND_REPORT_AUTOGETMODELS", m.value, CFGLEVEL_User);
        reportOpts_setWatermarkSettings(nullptr);
        EXPECT_EQ(r.iAddAllModels, m.expected) << utf8(m.value);
    }
    // The variable lives outside the settings block, so it is removed by hand to keep it from
    // other tests.
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_REPORT_AUTOGETMODELS");
}

TEST_F(ReportOptions, ColumnsWithNothingToCheckAreSwitchedOff)
{
    REPORT_DESIGN_COLUMNS& d = gSettings.dialog.report.design;
    // All five checks start on, but only the model name gets a convention to check against, so it
    // alone may stay on.
    d.iValidFileName = d.iValidModelName = d.iValidColourTable = d.iCorrectBorder = d.iNothingOutsideBorder = 1;
    tlStringDynamic_add(&gSettings.config.heap.pConventionModelName, u"Sheet*");
    reportOpts_disableUndefinedColumns();
    // The text is allocated memory hanging from the configuration block and is given back as soon
    // as the call has used it.
    tlStringDynamic_free(&gSettings.config.heap.pConventionModelName);
    EXPECT_EQ(d.iValidModelName, 1);
    // The switches are 0 or 1, so a sum of 0 proves that each of the four is off.
    EXPECT_EQ(d.iValidFileName + d.iValidColourTable + d.iCorrectBorder + d.iNothingOutsideBorder, 0);
}

TEST_F(ReportOptions, DefaultQueryKeyins)
{
    std::strcpy(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT Design_File FROM <TABLE>;");
    std::strcpy(gSettings.dialog.report.sqlQuery.cWatermarksA, "SELECT 1;");
    reportCmd_defaultSQLDesign(u"");
    reportCmd_defaultSQLWatermarks(u"");
    // The edited text is replaced as a whole, and <TABLE> stays in it literally as a placeholder
    // instead of being filled in here.
    EXPECT_STREQ(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT * FROM <TABLE>;");
    EXPECT_STREQ(gSettings.dialog.report.sqlQuery.cWatermarksA, "SELECT * FROM <TABLE>;");
}

// ---- certification questions of the run ------------------------------------------------------

TEST_F(ReportOptions, ScanPeriodQuestionOfACertificationRun)
{
    openRoadsAndWalls();
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    // The question needs all of this at once: a certification run, the matching privileges, and a
    // scan period that is both allowed and active.
    r.iCertify = 1;
    r.iWaterMarks = 1;
    gSettings.userProfile.privileges = USERPRIV_REPORTING | USERPRIV_PLACE_CERTIFY_MARKERS;
    // The user's certify cells, found in the user's library.
    ASSERT_NO_FATAL_FAILURE(markerLibrary::writeMarkerLibrary(temp.path()));
    std::strcpy(gSettings.userProfile.certifyMarkerCell, "CERTMARK");
    std::strcpy(gSettings.userProfile.certifyWatermarkCell, "CERTWM");
    std::strcpy(gSettings.userProfile.certifyCellLibrary, (temp / "certify.cel").string().c_str());
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period.bActiveDate1 = 1;
    period.bAllow = 1;
    openResources();
    std::string title, text;
    // The message box exists only while the run waits for its answer, so title and text are copied
    // out at that moment and compared after the run. Both scripts must be in place before the
    // key-in starts.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_YESNORETRY, [&](MSDialog*) {
        title = utf8(tlDialogMsgBox_state().common.title);
        text = utf8(tlDialogMsgBox_state().common.message);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_YESNORETRY, DITEM_PushButton, 60011);  // No
    cmd_trelvamond_report_generate(u"");
    EXPECT_EQ(title, "Trelvamond Reporting Prompt");
    EXPECT_EQ(text, "WARNING: The scan period mode is currently enabled. Do you wish to certify only the portion of "
                    "the file that is in the scan period?\n\nPress 'Yes' to continue certification within the scan "
                    "period, 'No' to temporarily disable the scan period and certify the entire file, or 'Cancel' to "
                    "abort the certification.");
    // No scans the whole file: the totals count every element.
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    // The totals come in the last box of the run. Two errors in four elements agree with the 50%
    // average.
    EXPECT_EQ(utf8(dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1)->text.c_str()),
              "Total number of elements checked = 4\nTotal number of errors = 2\nNumber of files conformed = 0 of "
              "1\nNumber of missing marker cells = 1\n\nAverage conformance to standard: 50%");
    EXPECT_EQ(period.bActiveDate1, 1);  // set again at the end
    EXPECT_EQ(r.iCertify, 0);           // cleared by every run
    // The row was certified once, as a master row whose file is not clean.
    ASSERT_EQ(certify_calls().size(), 1u);
    EXPECT_FALSE(certify_calls()[0].request.clean);
    EXPECT_TRUE(certify_calls()[0].request.masterRow);
}

TEST_F(ReportOptions, AWatermarkReportNeedsTheCertifyRight)
{
    openRoadsAndWalls();
    gSettings.dialog.report.iWaterMarks = 1;
    // OK lets the run continue without the watermark part. The answer is queued first because the
    // run asks before it returns.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_report_generate(u"");
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "You do not currently have the privilege to generate a Watermark report (the 'Certify' privilege is "
              "required).\n\nContact your Trelvamond Server Administrator to be granted this privilege.\n\n"
              "Continue with Report?");
    // Going on does not keep the option: it is switched off, and no certify call follows.
    EXPECT_EQ(gSettings.dialog.report.iWaterMarks, 0);
    EXPECT_TRUE(certify_calls().empty());
    // Non-graphical: logged, and the run goes on.
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    // The first run switched the option off, so it must be set again for the second run to meet
    // the missing privilege.
    gSettings.dialog.report.iWaterMarks = 1;
    cmd_trelvamond_report_generate(u"");
    EXPECT_NE(batchLog().find("TIME> WARNING: Watermark report disabled - the user does not have the 'Watermark' "
                              "privilege.\n"),
              std::string::npos);
}

}  // namespace

namespace {

// ---- the dialog ------------------------------------------------------------------------------------

struct ReportOptionsDialog : reportrun::Fixture
{
    // Null until a test opens the dialog. TearDown closes whatever is left here, so a test that
    // closes the dialog itself has to null the pointer.
    MSDialog* dialog = nullptr;
    void SetUp() override
    {
        // Resources and hooks are set up here, but the dialog is not opened: tests change settings
        // first and then open it to see their effect.
        reportrun::Fixture::SetUp();
        openResources();
        mainHooks_publishHooks();
    }
    void TearDown() override
    {
        if (dialog)
            mdlDialog_close(dialog);
        reportrun::Fixture::TearDown();
    }
    // An item may sit on one of the dialog's pages, so its holder is looked up before the item. A
    // missing holder or item also reads as disabled, which means that a false answer does not by
    // itself show that the item exists.
    bool enabled(int type, int id)
    {
        MSDialog* holder = reportOpts_itemHolder(dialog, id, type);  // the dialog or one of its pages
        RawItemHdr* item = holder ? dgnhost_findItem(holder, type, id) : nullptr;
        return item && item->enabled;
    }
    std::string help() { return utf8(dgnhost_itemShownText(dialog, DITEM_MLText, 40405).c_str()); }
};

TEST_F(ReportOptionsDialog, FocusHelpAndEnabling)
{
    // These are set before the dialog opens, so the states checked below follow from them. Text
    // output is the only one of the three file outputs switched on here.
    gSettings.dialog.report.iType = StorageMode_Native;
    gSettings.dialog.report.file.iOutputText = 1;
    gSettings.dialog.report.iDesignFileNameOpt = 5;
    gSettings.config.iWatermarksOverwrite = 0;
    dialog = mdlDialog_open(nullptr, REPORTOPTS_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(reportOpts_getDialog(), dialog);
    reportOpts_updateDialog();
    // Of the three text items only the first belongs to an output that is on, so the other two
    // must be greyed.
    EXPECT_TRUE(enabled(DITEM_Text, 36317));
    EXPECT_FALSE(enabled(DITEM_Text, 36318));
    EXPECT_FALSE(enabled(DITEM_Text, 36319));
    EXPECT_FALSE(enabled(DITEM_PushButton, 34497));    // native reports have no queries to show
    EXPECT_FALSE(enabled(DITEM_ToggleButton, 35076));  // locked by the configuration
    EXPECT_EQ(utf8(reportOptsHooks_helpText(37289).c_str()),
              "Defines how to display the design file name in the report.\n\nTruncate Path to 32 characters: Shows "
              "the full file path truncated to be no longer than 32 characters long. The model name and logical "
              "name are shown in separate columns.");
    EXPECT_EQ(utf8(reportOptsHooks_helpText(35070).c_str()),
              "If ON, then the same DGN can be reported on twice. This can be useful if multiple attachments of the "
              "same file are used that show different areas due to reference clipping.");
    EXPECT_EQ(utf8(reportOptsHooks_helpText(36322).c_str()),
              "This text item defines the SQL query used to create the Error Summary Report.\nThe <TABLE> parameter "
              "will be replaced with the actual table name.");
    // 40405 is the item that displays the help, and it has no help text of its own.
    EXPECT_EQ(reportOptsHooks_helpText(40405), u"");
}

TEST_F(ReportOptionsDialog, CommandsWithTemplatesOrALockStayOn)
{
    // Semicolons separate the commands and commas their fields. Apart from the names, the two
    // entries differ only in the last field, which is empty for the first and 1 for the second.
    tlStringDynamic_add(&gSettings.config.heap.pReportCustomCommands, u"Free, FREE, 1, ; Fixed, FIXED, 1, 1");
    dialog = mdlDialog_open(nullptr, REPORTOPTS_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    // Opening the dialog is what reads the string into gSettings.customCommands, and the second
    // command already comes out switched on.
    ASSERT_EQ(gSettings.dialog.report.design.iNumCustomCmds, 2);
    EXPECT_EQ(gSettings.customCommands[0].enabled, 0);
    EXPECT_EQ(gSettings.customCommands[1].enabled, 1);
    MSDialog* page = reportOpts_itemHolder(dialog, 36825, DITEM_ListBox);
    ASSERT_NE(page, nullptr);
    // The same click on both rows has different results: it turns the first command from 0 to 1,
    // while the second stays at 1 instead of being switched off.
    dgnhost_clickListRow(page, 36825, 0, 1);
    dgnhost_clickListRow(page, 36825, 1, 1);
    EXPECT_EQ(gSettings.customCommands[0].enabled, 1);
    EXPECT_EQ(gSettings.customCommands[1].enabled, 1);
    gSettings.config.bReportCustomCommandsLocked = 1;
    // Before the lock another click would be expected to switch the first command; with the lock
    // set it must stay at 1.
    dgnhost_clickListRow(page, 36825, 0, 1);
    EXPECT_EQ(gSettings.customCommands[0].enabled, 1);
    tlStringDynamic_free(&gSettings.config.heap.pReportCustomCommands);
}

}  // namespace

namespace {

// A plain TEST without a fixture, as these functions are called directly and need no open design
// file or dialog.
TEST(ReportColumnTypes, BothMapsAndTheCallbacksOfOtherWalks)
{
    const struct
    {
        // Type 9 has no entry of its own and must come out the same as type 3, which makes text
        // the fallback.
        int type;
        int code;
        const char* sql;
        const char* shown;
    } cases[] = {{0, 6, "BIT", "Pass/Fail"},
                 {1, 4, "INTEGER", "Whole Number"},
                 {2, 2, "REAL", "Real Number"},
                 {3, 1, "VARCHAR(255)", "Text"},
                 {9, 1, "VARCHAR(255)", "Text"}};
    for (const auto& c : cases) {
        int code = -1;
        TChar sql[64] = {}, shown[64] = {};
        EXPECT_EQ(reportDialog_getSQLColumnType(&code, sql, shown, c.type), 0);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(utf8(sql), c.sql);
        EXPECT_EQ(utf8(shown), c.shown);
    }
    // With no place to put a result the call fails, even though type 0 itself is valid.
    EXPECT_EQ(reportDialog_getSQLColumnType(nullptr, nullptr, nullptr, 0), 0x8000);
    int type = -1;
    TChar shown[64] = {};
    EXPECT_EQ(reportDialog_getUserColumnType(&type, shown, u"double"), 0);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(utf8(shown), "Double precision number");
    type = -1;
    EXPECT_EQ(reportDialog_getUserColumnType(&type, nullptr, u"BLOB"), 0);
    // An unknown type name is not an error: the call returns 0 and leaves the caller's value
    // alone. A caller must therefore preset the value, as the -1 does here, to notice that nothing
    // was found.
    EXPECT_EQ(type, -1);
    EXPECT_EQ(reportDialog_getUserColumnType(&type, nullptr, nullptr), 0x8000);

    // The path holds a comma of its own inside the quotes, so the cut must come at the comma after
    // the closing quote. The text is shortened in place, hence an array that can be written to.
    TChar path[] = u"\"C:\\A,B\\x.dgn\", Default";
    EXPECT_EQ(reportFunc_filterModelsFromPath(path), 0);
    EXPECT_EQ(utf8(path), "\"C:\\A,B\\x.dgn\"");
    TChar empty[] = u"";
    EXPECT_EQ(reportFunc_filterModelsFromPath(empty), 0x8000);
    int settings = 7;
    void* slot = &settings;
    // True stores the pointer and false reads it back. The slot is nulled in between, so the value
    // can only come from the store.
    reportFunc_getOrSetGlobalSettings(&slot, true);
    slot = nullptr;
    reportFunc_getOrSetGlobalSettings(&slot, false);
    EXPECT_EQ(slot, &settings);
    // There is no real model behind this pointer. It is a non-null address for the callback to
    // compare and must not be followed.
    DgnModelRef* model = reinterpret_cast<DgnModelRef*>(&settings);
    ReportTallyAdditions additions{0, 10, model};
    // The count of 2 fits positions 11 and 40: 5 lies before the start value of 10, and 10 itself
    // does not count either. The later call at 50 adds nothing because its model is null.
    for (UInt32 position : {5u, 10u, 11u, 40u})
        reportFunc_tallyAdditions(position, model, &additions);
    reportFunc_tallyAdditions(50, nullptr, &additions);
    EXPECT_EQ(additions.count, 2);
}

}  // namespace

// The three folder key-ins ask for a folder under their own titles and put
// the answer into their output's folder; Cancel keeps the folder, and
// without the options dialog no picker is shown.
TEST_F(ReportOptionsDialog, FolderKeyinsAskUnderTheirTitles)
{
    REPORT_FILE_SETTINGS& file = gSettings.dialog.report.file;
    const struct
    {
        // Each key-in is paired with the buffer it must fill and the title it must show, so a
        // key-in that wrote to another output's folder would fail its row.
        int (*keyin)(const TChar*);
        char* folder;
        const char* title;
    } cases[] = {
        {reportOpts_chooseTextFolder, file.cTXTDirA, "Select Output Text File Directory"},
        {reportOpts_chooseCSVFolder, file.cCSVDirA, "Select Output CSV File Directory"},
        {reportOpts_chooseXMLFolder, file.cXMLDirA, "Select Output XML File Directory"},
    };
    std::string before = (temp / "before").string(), chosen = (temp / "chosen").string();
    // Only the folder that gets chosen is created; "before" is just text to recognise an untouched
    // setting.
    std::filesystem::create_directories(chosen);
    for (const auto& c : cases) {
        std::strcpy(c.folder, before.c_str());
        // The record of pickers is emptied on each pass so that the counts of 0 and 2 belong to
        // one key-in.
        dgnhost_clearFileDialogs();
        EXPECT_EQ(c.keyin(u""), 0);  // no dialog open: nothing asked
        EXPECT_EQ(dgnhost_fileDialogCount(), 0) << c.title;
        dialog = mdlDialog_open(nullptr, REPORTOPTS_DIALOG_ID);
        ASSERT_NE(dialog, nullptr);
        dgnhost_queueFileDialogCancel();
        EXPECT_EQ(c.keyin(u""), 0);
        EXPECT_STREQ(c.folder, before.c_str());
        dgnhost_queueFileDialogAnswer(testSupport::wide(chosen).c_str());
        EXPECT_EQ(c.keyin(u""), 0);
        EXPECT_STREQ(c.folder, chosen.c_str());
        // One picker for the cancelled call and one for the answered call; the call without a
        // dialog must have added none.
        ASSERT_EQ(dgnhost_fileDialogCount(), 2) << c.title;
        for (int i : {0, 1}) {
            EXPECT_EQ(dgnhost_getFileDialog(i)->kind, FILEDIALOG_KIND_DIRECTORY);
            EXPECT_EQ(utf8(dgnhost_getFileDialog(i)->title.c_str()), c.title);
        }
        // Closed within the loop because the next pass begins with the case of no dialog. Nulling
        // the pointer keeps TearDown from closing it a second time.
        mdlDialog_close(dialog);
        dialog = nullptr;
    }
}
