// viewRepCmd: the report viewer's key-ins.
#include "viewRepCmd.h"

#include <cstring>
#include <string>
#include <vector>

#include "commandNumbers.h"
#include "dialog.h"
#include "errorMsg.h"
#include "loginCommands.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "mdlState.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msWindow.h"
#include "report.h"
#include "reportDialog.h"
#include "reportItemIds.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlListBox.h"
#include "tlListModel.h"
#include "tlTChar.h"
#include "usersTypes.h"
#include "viewRep.h"
#include "viewRepRows.h"

namespace {

using Text = std::u16string;

// Patterns and their descriptions alternate, separated by commas, so neither may contain a comma
// of its own.
constexpr const TChar* TEXT_FILE_FILTER = u"*.txt,ASCII Text File [*.txt],*.csv,Comma Separated Values [*.csv]";

// Both accessors return references into gSettings, so an assignment or a toggle through them
// changes the stored setting itself.
REPORT_DIALOG_SETTINGS& report() { return gSettings.dialog.report; }
VIEW_REPORT_SETTINGS& viewer() { return gSettings.dialog.viewReport; }

// A null text is copied as an empty one. The copy's result is dropped, so callers are not told
// when a text was cut.
void copyText(TChar* out, const TChar* text, size_t capacity)
{
    // The caller's buffer holds capacity units: a longer text is cut at a whole character.
    (void)tlConv_copyN(out, capacity, text ? text : u"");
}

// Which kinds' buttons the generator's last page leaves: page, buttons
// hidden, buttons shown.
struct PageRadios
{
    // Compared with gSettings.dialog.batchProcess.iLastTabPage, the generator's page that was last
    // in front.
    int page;
    std::vector<int> hidden;
    std::vector<int> shown;
};
// A button named in neither list of a row keeps the state it has, and a page without a row changes
// nothing. The tools page shows none of the seven buttons listed here.
const PageRadios PAGE_RADIOS[] = {
    {REPORTDIALOG_PAGE_REPORT,
     {REPORTITEM_VIEW_SEARCH_REPLACE, REPORTITEM_VIEW_MATCH_LIST, REPORTITEM_VIEW_MATCH_SUMMARY},
     {REPORTITEM_VIEW_ERROR_SUMMARY, REPORTITEM_VIEW_ALL_ERRORS, REPORTITEM_VIEW_FEATURE_SUMMARY,
      REPORTITEM_VIEW_DESIGN}},
    {REPORTDIALOG_PAGE_TOOLS,
     {REPORTITEM_VIEW_ERROR_SUMMARY, REPORTITEM_VIEW_SEARCH_REPLACE, REPORTITEM_VIEW_MATCH_LIST,
      REPORTITEM_VIEW_MATCH_SUMMARY, REPORTITEM_VIEW_ALL_ERRORS, REPORTITEM_VIEW_FEATURE_SUMMARY,
      REPORTITEM_VIEW_DESIGN},
     {}},
    {REPORTDIALOG_PAGE_SEARCH,
     {REPORTITEM_VIEW_ERROR_SUMMARY, REPORTITEM_VIEW_ALL_ERRORS, REPORTITEM_VIEW_FEATURE_SUMMARY,
      REPORTITEM_VIEW_DESIGN},
     {REPORTITEM_VIEW_SEARCH_REPLACE, REPORTITEM_VIEW_MATCH_LIST, REPORTITEM_VIEW_MATCH_SUMMARY}},
};

// A button the dialog does not contain is skipped, so the table may name more items than the
// dialog resource holds.
void showRadios(MSDialog* dialog)
{
    for (const PageRadios& page : PAGE_RADIOS) {
        if (page.page != gSettings.dialog.batchProcess.iLastTabPage)
            continue;
        for (int id : page.hidden)
            if (DialogItem* found = mdlDialog_itemGetByTypeAndId(dialog, DITEM_RadioButton, id, 0))
                mdlDialog_itemHide(dialog, found->itemIndex, false);
        for (int id : page.shown)
            if (DialogItem* found = mdlDialog_itemGetByTypeAndId(dialog, DITEM_RadioButton, id, 0))
                mdlDialog_itemShow(dialog, found->itemIndex);
    }
}

// The right to save or open report files.
bool mayUseReportFiles()
{
    // The tests run from left to right, so the read-only check is made only for a logged-in user
    // with the reporting right. Unlike mayActOnRows, this does not open the connect dialog.
    return loginDialog_loggedIn() && (gSettings.userProfile.privileges & USERPRIV_REPORTING) != 0 &&
           !dialog_checkIfReadOnly();
}

// The proposed name: the report's user name without folder and extension,
// with "txt".
Text proposedName()
{
    TChar name[256] = {};
    // Only the name part is asked for: a report stored as "bridge.rpt" in some folder is proposed
    // as "bridge.txt".
    tlFile_parseName(tlConv_fromNarrow(report().cUserReportNameA).c_str(), nullptr, nullptr, name, nullptr);
    return Text(name) + u".txt";
}

// path works both ways: it takes the proposed name into the dialog and brings the chosen file
// back, so it must hold MAXFILELENGTH units. Every nonzero result of the request becomes
// TLLIB_ERROR, and callers then leave path unused.
int askForFile(TChar* path, int mode, const TChar* title, const TChar* defaultFilter, const Text& name)
{
    FileOpenParams params{};
    params.openMode = mode;
    copyText(params.title, title, FILEOPEN_TITLE_LENGTH);
    copyText(params.filterList, TEXT_FILE_FILTER, FILEOPEN_FILTERLIST_LENGTH);
    copyText(params.defaultFilter, defaultFilter, MAXFILELENGTH);
    copyText(path, name.c_str(), MAXFILELENGTH);
    return tlDialog_requestSingleFileExt(path, &params) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// With the viewer closed nothing is redrawn, but a setting changed just before stays changed.
void updateViewer()
{
    MSDialog* dialog = nullptr;
    if (viewRep_getDialogItems(&dialog, nullptr, nullptr) == TLLIB_SUCCESS)
        viewrep_updateDialog(dialog);
}

// A template, so that flags of different integer types can be passed by reference. Any nonzero
// value becomes 0, and 0 becomes 1. The flag is written before updateViewer because the menu's
// check marks are set from the settings.
template <typename Flag>
int toggle(Flag& flag)
{
    flag = flag ? 0 : 1;
    updateViewer();
    return 0;
}

// The three actions need a login and the conform right.
bool mayActOnRows()
{
    if (!loginDialog_loggedIn()) {
        cmd_trelvamond_database_connect(u"");
        // The login state is asked again because the connect command's own result is not used;
        // without a login the action ends here, before the message about the right.
        if (!loginDialog_loggedIn())
            return false;
    }
    // Tested only after the login, so that the profile read is the one in force once the connect
    // dialog has closed.
    if (!(gSettings.userProfile.privileges & USERPRIV_CONFORM)) {
        errorMsg_noPrivilege(u"Conform");
        return false;
    }
    return true;
}

}  // namespace

// An open viewer is reused and reset to the information kind rather than opened twice.
int viewRepCmd_open(const TChar*)
{
    MSDialog* dialog = mdlDialog_find(VIEWREP_DIALOG_ID, nullptr);
    if (!dialog)
        dialog = mdlDialog_open(nullptr, VIEWREP_DIALOG_ID);
    if (!dialog)
        return 0;
    report().iReportType = REPORTKIND_INFO;
    // The last kind shown is what viewRep_selectReportType falls back to, so it is reset too;
    // otherwise a kind left from an earlier report could be chosen.
    viewer().iLastReportType = REPORTKIND_INFO;
    viewRep_setRadioButtons(dialog);
    showRadios(dialog);
    // The window gets its saved pixel size first, then the items are fitted to the same width and
    // height.
    tlDialog_setSize(dialog, viewer().iLastDialogWidth, viewer().iLastDialogHeight);
    viewRep_resizeDialog(dialog, viewer().iLastDialogWidth, viewer().iLastDialogHeight);
    viewrep_updateDialog(dialog);
    TChar title[320];
    tlTChar_snprintf(title, 320, u"Viewing Report: '%s'", tlConv_fromNarrow(report().cUserReportNameA).c_str());
    mdlWindow_titleSet(dialog, title);
    // For an existing kind this only queues the submit, so the list is filled after this handler
    // has returned.
    viewRep_selectReportType();
    mdlState_startDefaultCommand();
    return 0;
}

int viewRepCmd_submit(const TChar*)
{
    viewRep_submit();
    RawItemHdr* list = nullptr;
    // viewRep_submit does nothing without the viewer, and then there is no list to set up either.
    if (viewRep_getDialogItems(nullptr, &list, nullptr) != TLLIB_SUCCESS)
        return 0;
    // Read after the fill, so the row restored below is the one the fill left at the top.
    int top = list->listTopRow;
    // Set after every fill, because filling can build the columns anew and the sort functions
    // belong to the columns.
    for (int column = 0; column < mdlDialog_listBoxGetNColumns(list); ++column)
        mdlDialog_listBoxSetColumnSortFunc(list, column, tlListBox_compareRowValues);
    mdlDialog_listBoxSetTopRowRedraw(list, top, true);
    return 0;
}

// The radio buttons are matched to iReportType first, since the key-in can arrive after the
// setting was changed elsewhere.
int viewRepCmd_selectReportType(const TChar*)
{
    MSDialog* dialog = nullptr;
    if (viewRep_getDialogItems(&dialog, nullptr, nullptr) == TLLIB_SUCCESS)
        viewRep_setRadioButtons(dialog);
    viewRep_selectReportType();
    return 0;
}

int viewRepCmd_editTextFile(const TChar*)
{
    if (!mayUseReportFiles())
        return 0;
    TChar path[MAXFILELENGTH] = {};
    // No name is proposed here, and the dialog starts on the CSV pattern.
    if (askForFile(path, FILEOPEN_MODE_OPEN, u"Edit Text File Report", u"*.csv", Text()) == TLLIB_SUCCESS) {
        // The path goes whole as one quoted argument; one holding a quote
        // cannot be quoted.
        if (tlTChar_strchr(path, u'"'))
            errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1, u"WARNING: Command:\n '%s'\nfailed to start.",
                                 path);
        else
            mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, (u"\"" + Text(path) + u"\"").c_str(), CMDQUEUE_ALL_TASKS);
    }
    // Reached after a cancelled dialog too; only the refusal above returns without starting the
    // default command.
    mdlState_startDefaultCommand();
    return 0;
}

int viewRepCmd_exportTextFile(const TChar*)
{
    if (!mayUseReportFiles())
        return 0;
    TChar path[MAXFILELENGTH] = {};
    // The extension of the chosen path decides the format in viewrep_saveReport: the proposed
    // "bridge.txt" gives fixed-width rows, "bridge.csv" gives rows separated by commas.
    if (askForFile(path, FILEOPEN_MODE_CREATE, u"Export Report as Text File", u"*.txt", proposedName()) ==
        TLLIB_SUCCESS)
        viewrep_saveReport(path);
    mdlState_startDefaultCommand();
    return 0;
}

int viewRepCmd_hideSqlQuery(const TChar*)
{
    viewer().iViewSQLQuery = 0;
    updateViewer();
    return 0;
}

int viewRepCmd_showSqlQuery(const TChar*)
{
    // Takes visible effect only in database storage; in native storage the layout leaves the query
    // line out whatever this value is.
    viewer().iViewSQLQuery = 1;
    updateViewer();
    return 0;
}

int viewRepCmd_conformSelected(const TChar*)
{
    if (mayActOnRows())
        viewRep_conformSelectedRows();
    return 0;
}

int viewRepCmd_dropSelected(const TChar*)
{
    if (mayActOnRows())
        viewRep_dropSelectedRows();
    return 0;
}

int viewRepCmd_deleteSelected(const TChar*)
{
    if (mayActOnRows())
        viewRep_deleteSelectedRows();
    return 0;
}

// Changes the flag and the check marks only; the list is not filled again, unlike in
// viewRepCmd_toggleIcons.
int viewRepCmd_toggleConformingElms(const TChar*) { return toggle(viewer().biDontShowConformingElms); }

int viewRepCmd_toggleIcons(const TChar*)
{
    toggle(report().options.biDisplayIcons);
    // Queued as a command rather than calling viewRep_submit, so that viewRepCmd_submit runs and
    // also sets the columns' sort functions again.
    mdlDialog_cmdNumberQueue(false, VIEWREPCMD_SUBMIT, nullptr, CMDQUEUE_ALL_TASKS);
    return 0;
}

// The flags under prompts.disabled are inverted: 1 means the question is no longer asked, 0 that
// it is.
int viewRepCmd_togglePromptConformTo(const TChar*)
{
    return toggle(gSettings.dialog.prompts.disabled.iViewReportConformTo);
}

int viewRepCmd_togglePromptDrop(const TChar*) { return toggle(gSettings.dialog.prompts.disabled.iViewReportDrop); }

int viewRepCmd_togglePromptDelete(const TChar*) { return toggle(gSettings.dialog.prompts.disabled.iViewReportDelete); }

int viewRepCmd_togglePromptConformingElms(const TChar*)
{
    return toggle(gSettings.dialog.prompts.disabled.iDisplayConformingElms);
}
