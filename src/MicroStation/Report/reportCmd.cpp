// reportCmd: the report group's key-ins on the generator dialog.
#include "reportCmd.h"

#include <cstring>
#include <string>

#include "batchJob.h"
#include "commandNumbers.h"
#include "conform.h"
#include "conformScanArea.h"
#include "dialog.h"
#include "dialogIds.h"
#include "errorMsg.h"
#include "ftm.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "mdlState.h"
#include "msWindow.h"
#include "repFile.h"
#include "reportDialog.h"
#include "reportOpts.h"
#include "server.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlTChar.h"
#include "toolsDrawingScale.h"
#include "usersTypes.h"
#include "watermarkRead.h"

namespace {

// Handles the key-ins that open the report dialog, its options and its query list, load and save
// report jobs, and switch prompts on or off. Most handlers pass their text or a command number to
// another module and return 0 whatever the outcome. The main command does more: it requires a
// login, stops a running conform, checks the reporting privilege and the feature table, and only
// then opens the dialog through showDialog. The state they share lives in gSettings.dialog, and
// the open dialog is refreshed after a change to it.
constexpr const TChar* REPORT_TITLE = u"Design Files: Report";
constexpr const TChar* TABLES_TITLE = u"Feature Table Manager: Report Tables";

// The whole text must match, in any case: "silent" counts, while null, an empty text or "SILENT x"
// does not.
bool silent(const TChar* unparsed) { return unparsed && tlTChar_strcmpi(unparsed, u"SILENT") == 0; }

// The dialog at its remembered size and tab page.
void showDialog(int tabPage)
{
    REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
    (void)tlConv_copyN(r.cWindowTitleA, 64, REPORT_TITLE);
    // The tables and watermark settings are set before the dialog opens, so they are in place for
    // item hooks that run during the opening.
    reportDialog_setActiveTables(gSettings.cLoadedTablesP);
    reportOpts_setWatermarkSettings(nullptr);
    MSDialog* dialog = mdlDialog_open(nullptr, REPORTDIALOG_ID);
    if (!dialog)
        return;
    mdlWindow_titleSet(dialog, REPORT_TITLE);
    BSIRect extent = dialog->extent;
    // The origin stays where the host put the window and only the far corner moves: with origin x
    // 100 and a remembered width of 800, corner x becomes 900.
    extent.corner.x = extent.origin.x + r.iLastDialogWidth;
    extent.corner.y = extent.origin.y + r.iLastDialogHeight;
    mdlWindow_extentSet(dialog, &extent);
    RawItemHdr* tabs = tlDialog_rawItemGet(dialog, DITEM_TabPageList, REPORTDIALOG_TABS_ID);
    // The remembered page is a dialog id, while the tab list wants a position, so the pages are
    // searched for it: a match on the second page sets the value 1. Without a match the list keeps
    // its current page.
    for (int i = 0; tabs && i < mdlDialog_tabPageListGetNPages(tabs); ++i)
        if (mdlDialog_tabPageListGetPageByIndex(tabs, i)->dialogId == tabPage) {
            MSValueDescr value;
            value.SetInt32(i);
            mdlDialog_rItemValueSet(nullptr, tabs, value);
        }
    reportDialog_resize(dialog, r.iLastDialogWidth, r.iLastDialogHeight);
    reportDialog_update();
    // The scale itself is not used; only a failure to read it for the active model leads to the
    // prompt check.
    double scale = 1;
    if (toolsDrawingScale_get(&scale, nullptr, nullptr, false, mdlModelRef_getActive()) != TLLIB_SUCCESS)
        toolsDrawingScale_checkForScalePrompt();
}

// Finds the command in the key-in table and flips the flag its member pointer selects in
// prompts.disabled. A flag of 0 becomes 1, which disables the prompt, and any other value becomes
// 0. A command that is not in the table changes no flag.
int togglePrompt(UInt32 command)
{
    for (const ReportPromptKeyin& prompt : reportDialog_promptKeyins())
        if (prompt.command == command) {
            int32_t& flag = gSettings.dialog.prompts.disabled.*prompt.flag;
            flag = flag ? 0 : 1;
        }
    reportDialog_update();
    return 0;
}

}  // namespace

int cmd_trelvamond_report(const TChar*)
{
    // Read before the login and the closing of windows, so that nothing they store in the setting
    // changes the page to open.
    int tabPage = gSettings.dialog.batchProcess.iLastTabPage;
    // After the connect dialog the login state is tested again, as success of the dialog alone is
    // not enough. Leaving here happens before conform_stop, so a running conform and the current
    // command are not disturbed.
    if (!loginDialog_loggedIn() && (server_openConnectDialog() != TLLIB_SUCCESS || !loginDialog_loggedIn()))
        return 0;
    // The stop and the three resets apply even when the privilege check below refuses the dialog.
    conform_stop();
    gSettings.resumeFilePos = 0;
    gSettings.ignoreListGroupId = -1;
    gSettings.dialog.report.iCertify = 0;
    if (!(gSettings.userProfile.privileges & USERPRIV_REPORTING)) {
        errorMsg_noPrivilege(u"Create Reports");
    } else {
        dialog_closeAllWindows(true, false);
        // The dialog opens only when the feature table check succeeds.
        if (ftm_checkFeatureTable(TABLES_TITLE, 0, 1, 1, 0, 0, 1, 0) == TLLIB_SUCCESS)
            showDialog(tabPage);
    }
    // Reached on refusal as well as after opening, so the host is returned to its default command
    // either way.
    mdlState_startDefaultCommand();
    return 0;
}

int cmd_trelvamond_report_certify(const TChar* unparsed)
{
    certify_cmd(silent(unparsed));
    return 0;
}

int cmd_trelvamond_report_file_open(const TChar* unparsed)
{
    std::string path = tlConv_toNarrow(unparsed);
    // An empty text is passed as null, not as an empty path. The pointer belongs to the local
    // string and is valid only during the call.
    repFile_openReportJob(path.empty() ? nullptr : path.c_str());
    return 0;
}

int cmd_trelvamond_report_file_saveas(const TChar* unparsed)
{
    std::string path = tlConv_toNarrow(unparsed);
    repFile_saveReportJob(path.empty() ? nullptr : path.c_str());
    return 0;
}

int cmd_trelvamond_report_file_sqlqueries(const TChar*)
{
    // An open query dialog is brought to the front instead of being opened a second time.
    if (MSDialog* queries = mdlDialog_find(SQL_QUERIES_DIALOG_ID, nullptr))
        mdlWindow_toFront(queries);
    else
        mdlDialog_open(nullptr, SQL_QUERIES_DIALOG_ID);
    return 0;
}

namespace {

// The dialog's scan-area items sit on its tab pages.
void updateScanAreaItems(MSDialog* dialog)
{
    // The items directly on the dialog are updated first, then those of each tab page, as every
    // page is a dialog of its own. A missing tab list counts as zero pages.
    conformDialog_updateScanAreaItems(dialog);
    RawItemHdr* tabs = dialog ? tlDialog_rawItemGet(dialog, DITEM_TabPageList, REPORTOPTS_TAB_PAGES) : nullptr;
    int pages = tabs ? mdlDialog_tabPageListGetNPages(tabs) : 0;
    for (int i = 0; i < pages; ++i)
        conformDialog_updateScanAreaItems(mdlDialog_tabPageListGetPageByIndex(tabs, i));
}

}  // namespace

int cmd_trelvamond_report_edit_options(const TChar*)
{
    if (!reportOpts_getDialog())
        mdlDialog_open(nullptr, REPORTOPTS_DIALOG_ID);
    reportOpts_updateDialog();
    // The dialog is asked for again because it may only just have been opened; it can still be
    // null if that failed.
    updateScanAreaItems(reportOpts_getDialog());
    return 0;
}

int reportCmd_toggleClipFlag(const TChar*)
{
    reportDialog_setClipFlag(!reportDialog_clipFlag());
    reportDialog_update();
    return 0;
}

int cmd_trelvamond_tools_verifywatermark(const TChar*)
{
    watermarkRead_verifyWatermark();
    return 0;
}

// Each prompt handler differs only in its command number, which must have an entry in
// reportDialog_promptKeyins for the key-in to have an effect.
int cmd_trelvamond_report_prompt_continue(const TChar*) { return togglePrompt(CMD_REPORT_PROMPT_CONTINUE); }
int cmd_trelvamond_report_prompt_overwritewms(const TChar*) { return togglePrompt(CMD_REPORT_PROMPT_OVERWRITEWMS); }
int cmd_trelvamond_report_prompt_overwritereport(const TChar*)
{
    return togglePrompt(CMD_REPORT_PROMPT_OVERWRITEREPORT);
}
int cmd_trelvamond_report_prompt_multimarkers(const TChar*) { return togglePrompt(CMD_REPORT_PROMPT_MULTIMARKERS); }
int cmd_trelvamond_report_prompt_multiwms(const TChar*) { return togglePrompt(CMD_REPORT_PROMPT_MULTIWMS); }
int cmd_trelvamond_report_prompt_differingwmsettings(const TChar*)
{
    return togglePrompt(CMD_REPORT_PROMPT_DIFFERINGWMSETTINGS);
}
int cmd_trelvamond_report_prompt_differingfeaturetables(const TChar*)
{
    return togglePrompt(CMD_REPORT_PROMPT_DIFFERINGFEATURETABLES);
}
int cmd_trelvamond_report_prompt_georeferences(const TChar*) { return togglePrompt(CMD_REPORT_PROMPT_GEOREFERENCES); }
int cmd_trelvamond_report_prompt_differingrefnestlevel(const TChar*)
{
    return togglePrompt(CMD_REPORT_PROMPT_DIFFERINGREFNESTLEVEL);
}
int cmd_trelvamond_report_prompt_maxloggable(const TChar*) { return togglePrompt(CMD_REPORT_PROMPT_MAXLOGGABLE); }
int cmd_trelvamond_report_prompt_reflimitexceeded(const TChar*)
{
    return togglePrompt(CMD_REPORT_PROMPT_REFLIMITEXCEEDED);
}
int cmd_trelvamond_report_prompt_scanperioddefined(const TChar*)
{
    return togglePrompt(CMD_REPORT_PROMPT_SCANPERIODDEFINED);
}
