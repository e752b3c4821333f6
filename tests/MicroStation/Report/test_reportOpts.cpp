// The report options: the configuration locks, the columns that have
// nothing to check, the default-query key-ins; and the certification
// questions of a run (scan period, watermark privilege).
#include "reportRunEnv.h"

#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "reportOpts.h"
#include "tlDialogMsgBox.h"

using reportrun::utf8;

namespace {

struct ReportOptions : reportrun::Fixture
{
};

TEST_F(ReportOptions, ConfigurationLocksSetTheSwitches)
{
    CONFIG_SETTINGS& c = gSettings.config;
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    // The block holds 0 for the watermark variables that are not defined:
    // overwriting watermarks is then off; -1 leaves it to the user.
    c.iWatermarksOverwrite = 0;
    c.iCertifyCheckReferenceWatermarks = c.iWatermarksCheckRaster = c.iWatermarksCheckMetadata = -1;
    c.iReportUseRefClipping = 5;
    r.watermarkOpts.iReplaceWaterMark = 1;
    r.iClipReference = 0;
    reportOpts_setWatermarkSettings(nullptr);
    EXPECT_EQ(r.watermarkOpts.iReplaceWaterMark, 0);
    EXPECT_EQ(r.iClipReference, 1);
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
    for (const auto& m : models) {
        r.iAddAllModels = 1;
        mdlSystem_defineCfgVar(u"_TRELVAMOND_REPORT_AUTOGETMODELS", m.value, CFGLEVEL_User);
        reportOpts_setWatermarkSettings(nullptr);
        EXPECT_EQ(r.iAddAllModels, m.expected) << utf8(m.value);
    }
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_REPORT_AUTOGETMODELS");
}

TEST_F(ReportOptions, ColumnsWithNothingToCheckAreSwitchedOff)
{
    REPORT_DESIGN_COLUMNS& d = gSettings.dialog.report.design;
    d.iValidFileName = d.iValidModelName = d.iValidColourTable = d.iCorrectBorder = d.iNothingOutsideBorder = 1;
    tlStringDynamic_add(&gSettings.config.heap.pConventionModelName, u"Sheet*");
    reportOpts_disableUndefinedColumns();
    tlStringDynamic_free(&gSettings.config.heap.pConventionModelName);
    EXPECT_EQ(d.iValidModelName, 1);
    EXPECT_EQ(d.iValidFileName + d.iValidColourTable + d.iCorrectBorder + d.iNothingOutsideBorder, 0);
}

TEST_F(ReportOptions, DefaultQueryKeyins)
{
    std::strcpy(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT Design_File FROM <TABLE>;");
    std::strcpy(gSettings.dialog.report.sqlQuery.cWatermarksA, "SELECT 1;");
    reportCmd_defaultSQLDesign(u"");
    reportCmd_defaultSQLWatermarks(u"");
    EXPECT_STREQ(gSettings.dialog.report.sqlQuery.cDesignA, "SELECT * FROM <TABLE>;");
    EXPECT_STREQ(gSettings.dialog.report.sqlQuery.cWatermarksA, "SELECT * FROM <TABLE>;");
}

// ---- certification questions of the run ------------------------------------------------------

TEST_F(ReportOptions, ScanPeriodQuestionOfACertificationRun)
{
    openRoadsAndWalls();
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    r.iCertify = 1;
    r.iWaterMarks = 1;
    gSettings.userProfile.privileges = USERPRIV_REPORTING | USERPRIV_PLACE_CERTIFY_MARKERS;
    marker_setLibCellsFound(true);
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    period.bActiveDate1 = 1;
    period.bAllow = 1;
    openResources();
    std::string title, text;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_YESNORETRY, [&](MSDialog*) {
        title = utf8(tlDialogMsgBox_state().common.title);
        text = utf8(tlDialogMsgBox_state().common.message);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_YESNORETRY, DITEM_PushButton, 60011);   // No
    cmd_trelvamond_report_generate(u"");
    EXPECT_EQ(title, "Trelvamond Reporting Prompt");
    EXPECT_EQ(text, "WARNING: The scan period mode is currently enabled. Do you wish to certify only the portion of "
                    "the file that is in the scan period?\n\nPress 'Yes' to continue certification within the scan "
                    "period, 'No' to temporarily disable the scan period and certify the entire file, or 'Cancel' to "
                    "abort the certification.");
    // No scans the whole file: the totals count every element.
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1)->text.c_str()),
              "Total number of elements checked = 4\nTotal number of errors = 2\nNumber of files conformed = 0 of "
              "1\n\nAverage conformance to standard: 50%");
    EXPECT_EQ(period.bActiveDate1, 1);   // set again at the end
    EXPECT_EQ(r.iCertify, 0);            // cleared by every run
    // The row was certified once, as a master row whose file is not clean.
    ASSERT_EQ(certify_calls().size(), 1u);
    EXPECT_FALSE(certify_calls()[0].request.clean);
    EXPECT_TRUE(certify_calls()[0].request.masterRow);
}

TEST_F(ReportOptions, AWatermarkReportNeedsTheCertifyRight)
{
    openRoadsAndWalls();
    gSettings.dialog.report.iWaterMarks = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    cmd_trelvamond_report_generate(u"");
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
              "You do not currently have the privilege to generate a Watermark report (the 'Certify' privilege is "
              "required).\n\nContact your Trelvamond Server Administrator to be granted this privilege.\n\n"
              "Continue with Report?");
    EXPECT_EQ(gSettings.dialog.report.iWaterMarks, 0);
    EXPECT_TRUE(certify_calls().empty());
    // Non-graphical: logged, and the run goes on.
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    gSettings.dialog.report.iWaterMarks = 1;
    cmd_trelvamond_report_generate(u"");
    EXPECT_NE(batchLog().find("TIME> WARNING: Watermark report disabled - the user does not have the 'Watermark' "
                              "privilege.\n"),
              std::string::npos);
}

}  // namespace
