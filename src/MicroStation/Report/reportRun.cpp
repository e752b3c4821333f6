// reportRun: the report run from its checks to its end.
//
// The run's states, in the order batch_report_generate passes them (one
// call makes a whole run; every path ends in Ended):
//   Refused    the user may not report (mayReport): straight to Ended.
//   Checking   checksBeforeWalk: the scan period (askScanPeriod), the
//              watermarks (checkWatermarks), the output folders
//              (checkOutputFolders), an open view and the data source
//              (batch_processPrepare); a refusal goes to Ended.
//   Preparing  prepareDocuments, then batch_createReportTables makes the
//              report's tables; a failure goes to Ended.
//   Walking    batch_process walks the design files, report_processModelsFunc
//              each model; the user's abort (biAbortReport) stops the walk.
//   Closing    showTotals, report_updateInfoTable (the information row),
//              afterInformationRow.
//   Ended      restoreCellLibrary and endRun: the documents and reports are
//              exported and the scan period, clip fence and drawing scale the
//              run changed are restored.
#include "reportRun.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "certify.h"
#include "errorMsg.h"
#include "featureList.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "marker.h"
#include "mdlFence.h"
#include "mdlModelRef.h"
#include "mdlView.h"
#include "report.h"
#include "reportDialog.h"
#include "reportFile.h"
#include "reportModel.h"
#include "reportNames.h"
#include "reportOpts.h"
#include "reportsTable.h"
#include "reportXml.h"
#include "scan.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlTime.h"
#include "toolsDrawingScale.h"
#include "usersTypes.h"
#include "watermarkRead.h"

namespace {

using Text = std::u16string;

// Text buffers in this code are declared one element larger than this limit, so a string of 511
// characters still has room for its terminator.
constexpr size_t MESSAGE_LIMIT = 511;
// These two are the ODBC type codes SQL_VARCHAR and SQL_INTEGER; the info table update passes one
// for each bound value.
constexpr Int16 SQLTYPE_VARCHAR = 12;
constexpr Int16 SQLTYPE_INTEGER = 4;

// Returns a reference, so a check that clears a flag through it changes the live dialog settings
// and not a copy for this run.
REPORT_DIALOG_SETTINGS& reportSettings() { return gSettings.dialog.report; }
bool graphicsMode() { return gSettings.bGraphicsMode != 0; }

// The logged-in user's certify marker and watermark cells looked up in the
// user's certify cell library (missing ones reported with report); false
// when the user names neither.
bool userCertifyCellsFound(bool report)
{
    const UserProfile& user = gSettings.userProfile;
    Text marker = tlConv_fromNarrow(user.certifyMarkerCell), cell = tlConv_fromNarrow(user.certifyWatermarkCell);
    Text library = tlConv_fromNarrow(user.certifyCellLibrary);
    // One named cell is enough to go on to the lookup; the other is then passed as an empty
    // string.
    if (marker.empty() && cell.empty())
        return false;
    // An empty library name is passed as null, so the lookup can tell "no library named" from a
    // name.
    return marker_findLibCells(marker.c_str(), cell.c_str(), library.empty() ? nullptr : library.c_str(), report);
}

// What the run remembers from its start to its end.
struct Run
{
    // A silent run skips the scan period and watermark questions in graphics mode and the totals
    // at the end. The questions about output folders do not look at it.
    bool silent = false;
    // Taken once so that prepareDocuments and exportDocuments decide by the same storage, even if
    // iType changes during the walk.
    int storage = 0;             // the report storage when the run began
    // Empty means no library was active, and restoreCellLibrary then detaches whatever the run
    // left attached.
    Text cellLibrary;            // the library active when the run began
    // Set only when this run did the switching, so endRun does not turn on a period that was
    // already off before the run.
    bool periodCleared = false;  // the scan period was switched off for this run
    // Tells endRun whether there are documents to export and destroy; it stays false on a run
    // refused by the checks.
    bool documentsPrepared = false;
    bool documentsWritten = false;  // the kinds' XML documents are written at the end
    Text actionDate;
    ScanStats stats{};
    BatchTotals totals{};
};

// Holds the same eight kinds as EXPORT_ORDER, in another order. A kind added here must be added
// there too, because that loop is what destroys its document. REPORTKIND_INFO is in neither list
// and is handled on its own.
const int PREPARE_ORDER[] = {REPORTKIND_DESIGN,          REPORTKIND_ALL_ERRORS,   REPORTKIND_ERROR_SUMMARY,
                             REPORTKIND_FEATURE_SUMMARY, REPORTKIND_WATERMARKS,   REPORTKIND_SEARCH_REPLACE,
                             REPORTKIND_MATCH_LIST,      REPORTKIND_MATCH_SUMMARY};
const int EXPORT_ORDER[] = {REPORTKIND_DESIGN,         REPORTKIND_MATCH_LIST,      REPORTKIND_MATCH_SUMMARY,
                            REPORTKIND_SEARCH_REPLACE, REPORTKIND_FEATURE_SUMMARY, REPORTKIND_ERROR_SUMMARY,
                            REPORTKIND_ALL_ERRORS,     REPORTKIND_WATERMARKS};

// Read from the settings at each call, so the value can differ before and after
// refreshReportNumber. Table names must be built after that call.
Text reportNumber() { return tlConv_fromNarrow(reportSettings().cReportNameA); }

// Builds the table name of a kind from the current report number. The same name is used to prepare
// a document and to export it, so the number must not change between the two.
Text tableOf(int kind)
{
    TChar table[256] = {};
    Text number = reportNumber();
    report_getReportName(table, number.c_str(), kind);
    return table;
}

// ---- the checks before the walk -----------------------------------------------------------------

bool mayReport() { return loginDialog_loggedIn() && (gSettings.userProfile.privileges & USERPRIV_REPORTING) != 0; }

// The scan-period question of a certification run: false to stop.
bool askScanPeriod(Run& run)
{
    SCAN_PERIOD_SETTINGS& period = gSettings.dialog.conform.period;
    // The question matters only when certifying with a period switched on; otherwise the run goes
    // on with the period as it is.
    if (!reportSettings().iCertify || !period.bActiveDate1)
        return true;
    // A reference into the saved prompt settings: writing to it below is what makes "Do not show
    // me again" last beyond this run.
    int32_t& disabled = gSettings.dialog.prompts.disabled.iScanPeriodDefined;
    // The answer used when the question is not shown: the run continues and the scan period stays
    // on.
    int answer = ACTIONBUTTON_YES;
    if (period.bAllow && graphicsMode() && !run.silent && !disabled) {
        // The box works on a copy, so ticking the toggle and then pressing Cancel leaves the saved
        // setting unchanged.
        int toggle = disabled;
        answer = tlDialogMsgBox_yesNoRetryToggleCancel(
            &toggle, u"Trelvamond Reporting Prompt",
            u"WARNING: The scan period mode is currently enabled. Do you wish to certify only the portion of the file "
            u"that is in the scan period?\n\nPress 'Yes' to continue certification within the scan period, 'No' to "
            u"temporarily disable the scan period and certify the entire file, or 'Cancel' to abort the "
            u"certification.",
            u"Yes", u"No", nullptr, u"Do not show me again.", -1304);
        if (answer != ACTIONBUTTON_CANCEL)
            disabled = toggle;
    }
    if (answer == ACTIONBUTTON_NO) {
        // This clears the shared setting that the scan settings hold, not a local copy. Every stop
        // after this point must therefore pass through endRun, which switches the period back on
        // by periodCleared.
        period.bActiveDate1 = 0;
        run.periodCleared = true;
    }
    return answer != ACTIONBUTTON_CANCEL;
}

// The watermark report's privilege and marker cells: false to stop.
bool checkWatermarks(Run& run)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    if (!report.iWaterMarks)
        return true;
    // Without the privilege the run is not refused outright: the watermark report is dropped and
    // the rest continues. The user can stop it only at the warning, which a silent run in graphics
    // mode skips and a run without graphics replaces by a log line.
    if (!(gSettings.userProfile.privileges & USERPRIV_PLACE_CERTIFY_MARKERS)) {
        if (graphicsMode() && !run.silent) {
            int answer = errorMsg_logMessage(
                u"You do not currently have the privilege to generate a Watermark report (the 'Certify' privilege "
                u"is required).\n\nContact your Trelvamond Server Administrator to be granted this privilege.\n\n"
                u"Continue with Report?",
                MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, 1);
            if (answer != ACTIONBUTTON_OK)
                return false;
        } else if (!graphicsMode()) {
            errorMsg_logInfo(u"WARNING: Watermark report disabled - the user does not have the 'Watermark' privilege.");
        }
        // Clearing the flag here also keeps the watermarks out of the later steps: kindSwitchedOn
        // then refuses the export, and batch_createReportTables receives 0 for them. endRun does
        // not set it again.
        report.iWaterMarks = 0;
        reportDialog_update();
        return true;
    }
    // Without graphics there may be no active model yet, and the marker cells are then not looked
    // up at all.
    if (!graphicsMode() && !mdlModelRef_getActive())
        return true;
    // Missing cells are reported only for a certification; for a plain watermark report the lookup
    // is quiet.
    bool found = userCertifyCellsFound(report.iCertify != 0);
    if (report.iCertify) {
        // An unusable marker cell does not stop a certification by itself. The user may continue,
        // and a silent or non-graphics run continues without asking.
        bool usable = marker_testForMarkerCell(found ? 1 : 0);
        if (!usable && graphicsMode() && !run.silent &&
            errorMsg_logMessage(u"Do you wish to continue with the certification?", MSGBOX_QUESTION_OKCANCEL,
                                MSGBOX_ICON_Warning, 1) != ACTIONBUTTON_OK)
            return false;
    } else {
        marker_testForMarkerCell(found ? 1 : 0);
    }
    return true;
}

// Outputs switched on without a folder are switched off after the
// question: false to stop.
bool checkOutputFolders()
{
    // Each row of the table below ties an output's switch to its folder and message. The switches
    // are held as pointers so that the loop can clear the setting itself.
    REPORT_FILE_SETTINGS& file = reportSettings().file;
    const struct
    {
        int32_t* on;
        const char* folder;
        const TChar* text;
    } outputs[] = {
        {&file.iOutputText, file.cTXTDirA,
         u"Text output has been disabled as no output path has been defined in the 'Advanced Options' dialog."},
        {&file.iOutputCSV, file.cCSVDirA,
         u"CSV output has been disabled as no output path has been defined in the 'Advanced Options' dialog."},
        {&file.iOutputXML, file.cXMLDirA,
         u"XML output has been disabled as no output path has been defined in the 'Advanced Options' dialog."},
    };
    // The wording depends on iCertify, which is still set here because it is cleared only after
    // the walk or in endRun.
    const TChar* question = reportSettings().iCertify ? u"Do you wish to continue with the certification?"
                                                      : u"Do you wish to continue with the report?";
    for (const auto& output : outputs) {
        // Outputs that are off, or on with a folder, need no question. With text on without a
        // folder and CSV on with one, only the text question appears.
        if (!*output.on || output.folder[0])
            continue;
        // The joined text is cut to the message limit before it is shown. It is passed through
        // "%s" below, so a percent sign in it would not be read as a format.
        Text text = tlConv_cutAt(Text(output.text) + u"\n\n" + question, MESSAGE_LIMIT);
        if (errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, 1, u"%s", text.c_str()) !=
            ACTIONBUTTON_OK)
            return false;
        *output.on = 0;
        // Done inside the loop so that the dialog shows an output already switched off even if the
        // user cancels at the next one.
        reportDialog_update();
    }
    return true;
}

// One visible view is enough; the search stops at the first.
bool anyViewOpen()
{
    for (int view = 0; view < MAX_VIEWS; ++view)
        if (mdlView_isVisible(view))
            return true;
    return false;
}

// ---- documents and tables ----------------------------------------------------------------------

void prepareDocuments(Run& run)
{
    // The information document is made in every prepared run, whatever the storage, because
    // report_updateInfoTable writes its totals through reportXml_updateInfo after the walk.
    reportXml_initDomRefAndRootNode(REPORTKIND_INFO, tableOf(REPORTKIND_INFO).c_str(), false);
    // In database storage without the XML output no document is written:
    // none is built, and the rows go to the tables alone.
    run.documentsWritten = run.storage == StorageMode_Native || reportSettings().file.iOutputXML;
    // Kinds that are switched off are prepared as well; the choice of which to write is left to
    // exportDocuments. In database storage without XML, each kind is dropped instead.
    for (int kind : PREPARE_ORDER) {
        if (run.documentsWritten)
            reportXml_initDomRefAndRootNode(kind, tableOf(kind).c_str(), true);
        else
            reportXml_dropDocument(kind, tableOf(kind).c_str());
    }
    // Set last, and before the tables are created, so a failure there still leads endRun to
    // release these documents.
    run.documentsPrepared = true;
}

// The four optional kinds follow their dialog switches. The others, such as the design and match
// reports, have no switch here and count as on.
bool kindSwitchedOn(int kind)
{
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    switch (kind) {
    case REPORTKIND_FEATURE_SUMMARY: return r.iFeatureSummary != 0;
    case REPORTKIND_ERROR_SUMMARY: return r.iErrorSummary != 0;
    case REPORTKIND_ALL_ERRORS: return r.iAllErrors != 0;
    case REPORTKIND_WATERMARKS: return r.iWaterMarks != 0;
    default: return true;
    }
}

// Exports the documents that are wanted and destroys all of them. A kind is written only when its
// document exists, documents are written in this run and its switch is on; the destroy call stands
// outside that condition so that skipped kinds are released too.
void exportDocuments(const Run& run)
{
    bool native = run.storage == StorageMode_Native;
    for (int kind : EXPORT_ORDER) {
        CXmlDom** dom = nullptr;
        CXmlNode** root = nullptr;
        CXmlNode** allRows = nullptr;
        if (reportXml_getDomRefAndRootNode(kind, &dom, &root, &allRows) == TLLIB_SUCCESS && *dom &&
            run.documentsWritten && kindSwitchedOn(kind))
            reportXml_exportFile(tableOf(kind).c_str(), *dom, !native);
        reportXMl_destroyDomRefAndRootNode(kind);
    }
    // The information document is released without being exported by this function.
    reportXMl_destroyDomRefAndRootNode(REPORTKIND_INFO);
}

// ---- after the walk ----------------------------------------------------------------------------

void showTotals(const Run& run, long elapsed)
{
    // The totals text is not even built for a silent run.
    if (run.silent)
        return;
    Text text = reportRun_totalsText(run.totals, run.stats, elapsed);
    errorMsg_logMessage(text.c_str(), MSGBOX_ERROR, MSGBOX_ICON_Information, 1);
}

// Takes one of two ways: a certification with instant invalidation checks the file for
// modification, and every other run looks for the valid watermarks of the active model. It must
// follow showTotals, whose text still reads iCertify.
void afterInformationRow(const Run& run)
{
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    if (report.iCertify && gSettings.config.bWatermarksInstantInvalidate) {
        // Cleared before the check, so certify_checkFileModified no longer sees a certification in
        // progress.
        report.iCertify = 0;
        certify_checkFileModified();
    } else {
        watermarkRead_findValidWatermarks(mdlModelRef_getActive(), report.watermarkOpts.iCertifyRefFiles != 0);
    }
}

// Call this only after the active library has been looked up: with nothing recorded it detaches
// the current library. The refusal for a missing privilege comes before the lookup and therefore
// skips it.
void restoreCellLibrary(const Run& run)
{
    if (!run.cellLibrary.empty()) {
        TChar path[512] = {};
        tlCell_attachLibrary(path, run.cellLibrary.c_str(), nullptr, false, false);
    } else {
        tlCell_detachLibrary();
    }
}

// The end every run reaches.
void endRun(const Run& run)
{
    batch_cleanup();
    // Runs that stopped in the checks have no documents, but the steps below still apply to them.
    if (run.documentsPrepared)
        exportDocuments(run);
    reportFile_exportReports(&gSettings);
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    // Certification holds for one run, so the next one has to ask for it again. It is cleared
    // after exportReports, which receives the settings with the flag as the run left it.
    report.iCertify = 0;
    if (run.periodCleared)
        gSettings.dialog.conform.period.bActiveDate1 = 1;
    if (gSettings.dialog.conform.biClipFenceCleared)
        gSettings.dialog.conform.iClipFence = 1;
    // Starts from the current scale and is stored back only on success, so a failed lookup leaves
    // ActiveScale unchanged.
    double scale = gSettings.ActiveScale;
    if (toolsDrawingScale_get(&scale, gSettings.MultiScales, gSettings.config.lists.pBorderSheets, false,
                              mdlModelRef_getActive()) == TLLIB_SUCCESS)
        gSettings.ActiveScale = scale;
    reportDialog_update();
}

// The tables are named by the number of the report the dialog names: a
// number left from another report (one just deleted, say) would write this
// run into that report's tables while the index points at its own.
void refreshReportNumber()
{
    MSDialog* dialog = nullptr;
    reportDialog_getItems(&dialog, nullptr, nullptr);
    // Without the dialog or its combo box there is no list to look the name up in, and the number
    // in the settings stays as it is.
    RawItemHdr* combo = dialog ? tlDialog_rawItemGet(dialog, DITEM_ComboBox, REPORTHOOKS_NAMES_COMBO) : nullptr;
    if (ListModel* names = combo ? mdlDialog_comboBoxGetListModelP(combo) : nullptr)
        reportNames_updateReportNumFromName(names);
}

// Steps 2 to 10: false when the run stops before its documents.
bool checksBeforeWalk(Run& run)
{
    // The order matters, since each check runs only if the one before allowed it. Flags cleared by
    // an earlier check stay cleared when a later one stops the run; of these, endRun restores only
    // the scan period.
    if (!askScanPeriod(run) || !checkWatermarks(run) || !checkOutputFolders())
        return false;
    if (!anyViewOpen()) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Critical, 1, u"%s",
                             u"ERROR: No views are open. Trelvamond needs to have at least one view open showing the "
                             u"title-block in the correct orientation, prior to running a report.");
        return false;
    }
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    reportOpts_insertCustomCommands(nullptr, gSettings.config.heap.pReportCustomCommands, gSettings.customCommands,
                                    &report.design.iNumCustomCmds, REPORT_CUSTOM_COMMAND_COUNT);
    reportOpts_disableUndefinedColumns();
    // Must come before batch_processPrepare below and before the caller reads reportNumber, since
    // both use the number it may change.
    refreshReportNumber();
    Text dataSource = tlConv_fromNarrow(report.cDatabaseNameA);
    // Only the result 3 lets the run continue; any other value is taken as a refusal.
    return batch_processPrepare(gSettings.featureTableRoot, report.cReportNameA, report.cDatabaseNameA,
                                gSettings.config.lists.pFileDsnDir, gSettings.config.lists.pReportFileDsnDir) == 3;
}

}  // namespace

// The percentage of passed elements, cut down and not rounded: 1 error and 999 passed give 99900 /
// 1000 = 99, so 100 means no errors. With nothing checked it is 100, which also avoids dividing by
// zero. The long long parameters keep the multiplication by 100 from overflowing for int totals.
int reportRun_averageConformance(long long errors, long long passed)
{
    long long total = errors + passed;
    if (total <= 0)
        return 100;
    return static_cast<int>(passed * 100 / total);
}

// Gives the element counts when a summary, the error list or a passed or failed count is switched
// on, and otherwise the file count and times. With 3 errors, 47 passed, 2 files conformed and 1
// failed it says 50 elements checked, 3 errors, 2 of 3 files and 47 * 100 / 50 = 94%.
std::u16string reportRun_totalsText(const BatchTotals& totals, const ScanStats& stats, long elapsed)
{
    const REPORT_DIALOG_SETTINGS& r = reportSettings();
    TChar text[MESSAGE_LIMIT + 1] = {};
    Text out;
    if (r.iFeatureSummary || r.iErrorSummary || r.iAllErrors || r.design.iNumElmsPassed || r.design.iNumElmsFailed) {
        // The fence is named only when clipping is on and a fence is really defined; the setting
        // alone is not enough.
        bool fence = gSettings.dialog.conform.iClipFence && mdlFence_isDefined();
        tlTChar_snprintf(text, MESSAGE_LIMIT,
                         u"Total number of %selements checked = %d\nTotal number of errors = %d\nNumber of files "
                         u"conformed = %d of %d\n",
                         fence ? u"fence " : u"", totals.errors + totals.passed, totals.errors, totals.conformed,
                         totals.conformed + totals.failed);
        out = text;
        if (r.iCertify || r.iWaterMarks) {
            // The two watermark lines appear only for counts above zero, so an ordinary run keeps
            // the short text.
            if (stats.ignored > 0) {
                tlTChar_snprintf(text, MESSAGE_LIMIT, u"Number of watermarks skipped = %d\n", stats.ignored);
                out += text;
            }
            if (stats.spare17 > 0) {
                tlTChar_snprintf(text, MESSAGE_LIMIT, u"Number of missing marker cells = %d\n", stats.spare17);
                out += text;
            }
        }
        tlTChar_snprintf(text, MESSAGE_LIMIT, u"\nAverage conformance to standard: %d%%",
                         reportRun_averageConformance(totals.errors, totals.passed));
        out += text;
    } else {
        TChar time[64] = {};
        tlTime_formatTimeElapsed(time, 63, static_cast<double>(elapsed));
        tlTChar_snprintf(text, MESSAGE_LIMIT,
                         u"Number of files processed: %d\n\nTotal time to process all files: %s\n\n", totals.processed,
                         time);
        out = text;
        if (totals.conformed > 2 && totals.processed > 0) {
            // The cast comes before the division to keep fractions: 90 seconds over 4 files gives
            // 22.5, not 22. The test for processed above zero guards this division.
            tlTime_formatTimeElapsed(time, 63, static_cast<double>(elapsed) / totals.processed);
            tlTChar_snprintf(text, MESSAGE_LIMIT, u"Average checking time per file: %s", time);
            out += text;
        }
    }
    return tlConv_cutAt(out, MESSAGE_LIMIT);
}

// Records a finished run in three places: the information document, the database table when
// storage is a database, and the report index with the names list. The returned status covers the
// table update alone; in other storage it stays TLLIB_ERROR although the rest was done.
int report_updateInfoTable(const TChar* reportName, const TChar* userReportName, const TChar* actionDate,
                           const TChar* userName, int errors, int passed)
{
    // userReportName is not tested because it may be null; reportName then stands in for it in the
    // index.
    if (!reportName || !actionDate || !userName)
        return TLLIB_ERROR;
    reportXml_updateInfo(reportName, errors, passed, actionDate, userName);
    int status = TLLIB_ERROR;
    if (reportSettings().iType == StorageMode_Database) {
        TChar table[256] = {};
        report_getReportName(table, reportName, REPORTKIND_INFO);
        TChar errorsText[32] = {}, passedText[32] = {};
        tlTChar_snprintf(errorsText, 31, u"%d", errors);
        tlTChar_snprintf(passedText, 31, u"%d", passed);
        const Text name = report_sqlName(table), user = report_sqlName(u"User");
        // The table can have one of three column layouts, tried from top to bottom until one
        // succeeds. The last two have no column for the passed count, so it is not stored there.
        // User goes through report_sqlName because it is a reserved word in many SQL dialects.
        const Text forms[] = {
            u"UPDATE " + name + u" SET Num_Errors = ?, Num_Passed = ? WHERE Action_Date = ? AND User_Name = ?",
            u"UPDATE " + name + u" SET Number_Errors = ? WHERE Action_Date = ? AND User_Name = ?",
            u"UPDATE " + name + u" SET Number_Errors = ? WHERE Action_Date = ? AND " + user + u" = ?",
        };
        // The values are bound by position, so each array must keep the order of the question
        // marks in its statement, and the type array below must match it entry by entry.
        const WChar* full[] = {errorsText, passedText, actionDate, userName};
        const Int16 fullTypes[] = {SQLTYPE_INTEGER, SQLTYPE_INTEGER, SQLTYPE_VARCHAR, SQLTYPE_VARCHAR};
        const WChar* older[] = {errorsText, actionDate, userName};
        const Int16 olderTypes[] = {SQLTYPE_INTEGER, SQLTYPE_VARCHAR, SQLTYPE_VARCHAR};
        status = tlDBWin_processSQLParamsW(forms[0].c_str(), full, fullTypes, 4);
        // Runs only while the previous form failed, so the status after the loop is that of the
        // last form tried. An error is logged only when all three failed.
        for (int i = 1; status != 0 && i < 3; ++i)
            status = tlDBWin_processSQLParamsW(forms[i].c_str(), older, olderTypes, 3);
        if (status != 0) {
            TChar* text = nullptr;
            tlStringDynamic_addV(&text, u"ERROR: Couldn't update Report Info table '%s'", reportName);
            errorMsg_logDBError(text, status);
            // The text was allocated by tlStringDynamic_addV and belongs to this function, so it
            // is freed once logged.
            tlStringDynamic_free(&text);
        }
    }
    // The report index and the generator's names list.
    MSDialog* dialog = nullptr;
    reportDialog_getItems(&dialog, nullptr, nullptr);
    ListModel* names = nullptr;
    if (dialog)
        if (RawItemHdr* combo = tlDialog_rawItemGet(dialog, DITEM_ComboBox, REPORTHOOKS_NAMES_COMBO))
            names = mdlDialog_comboBoxGetListModelP(combo);
    const TChar* userReport = userReportName ? userReportName : reportName;
    Int64 number = 0;
    // The index is asked first. If it lacks the report, the names list may still know its number
    // and the index gets a new entry with it. If neither does, a number is chosen and the report
    // is added to both, so that they agree.
    if (reportsTable_getReportNumber(&number, userReport) == TLLIB_SUCCESS) {
        reportsTable_updateEntry(userReport, userName, actionDate, number);
        reportNames_updateEntryByName(names, userReport, userName, actionDate, number);
    } else if (reportNames_getEntryByName(names, userReport, nullptr, nullptr, &number) == TLLIB_SUCCESS) {
        reportsTable_addEntry(userReport, userName, actionDate, number);
        reportNames_updateEntryByName(names, userReport, userName, actionDate, number);
    } else {
        TChar* end = nullptr;
        Int64 numeric = 0;
        // An empty name counts as no number; otherwise one character outside 0 to 9 is enough to
        // reject it.
        bool isNumber = reportName[0] != 0;
        for (const TChar* c = reportName; *c; ++c)
            if (*c < u'0' || *c > u'9')
                isNumber = false;
        // Builds the value digit by digit: "042" gives 0, then 4, then 42. Keeping this number
        // makes the index point at the tables already named by it.
        if (isNumber)
            for (const TChar* c = reportName; *c; ++c)
                numeric = numeric * 10 + (*c - u'0');
        (void)end;
        // A name that is not a plain number cannot supply one, so the next number is taken from
        // the index.
        number = isNumber ? numeric : reportsTable_getNextReportNumber(false);
        reportsTable_addEntry(userReport, userName, actionDate, number);
        reportNames_addEntry(names, userReport, userName, actionDate, number);
    }
    return status;
}

// Makes one whole run in the calling thread of control: each early return first calls endRun, and
// once the cell library has been recorded, restoreCellLibrary before it. A new exit must do the
// same, or changed settings stay behind.
void batch_report_generate(bool silent)
{
    Run run;
    run.silent = silent;
    REPORT_DIALOG_SETTINGS& report = reportSettings();
    scan_clearStats(&run.stats);
    if (gSettings.featureTableRoot)
        featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_TEMPORARY);
    run.storage = report.iType;
    // Cleared at the start, or an abort left from the previous run would stop this one.
    report.biAbortReport = 0;
    if (!mayReport()) {
        errorMsg_noPrivilege(u"Create Reports");
        endRun(run);
        return;
    }
    reportDialog_getItems(nullptr, nullptr, nullptr);
    TChar library[512] = {};
    // Recorded before the checks, because the marker cell lookup there works with the user's
    // certify library. On failure cellLibrary stays empty.
    if (tlCell_getActiveLibrary(library) == TLLIB_SUCCESS)
        run.cellLibrary = library;
    if (!checksBeforeWalk(run)) {
        restoreCellLibrary(run);
        endRun(run);
        return;
    }
    prepareDocuments(run);
    // Read after the checks so that it holds the refreshed number. The string must live until the
    // end of the run, since pointers into it are passed on and userReportName may be one of them.
    Text number = reportNumber();
    TChar date[64] = {};
    // Fills date, and a result other than 0 means failure.
    if (batch_createReportTables(number.c_str(), date, report.iErrorSummary, report.iFeatureSummary, report.iAllErrors,
                                 report.iWaterMarks, 0, 0, 0, silent) != 0) {
        restoreCellLibrary(run);
        endRun(run);
        return;
    }
    // The same date is later matched against Action_Date to find this run's row in the information
    // table, so it must be passed on unchanged.
    run.actionDate = date;
    Text userReport = tlConv_fromNarrow(report.cUserReportNameA);
    const TChar* userReportName = userReport.empty() ? number.c_str() : userReport.c_str();
    // Times the walk alone; the checks and the making of the tables are not part of the elapsed
    // time shown.
    time_t start = std::time(nullptr);
    batch_process(number.c_str(), userReportName, gSettings.DesignFileList,
                  gSettings.config.heap.pBorderSheetsPlotShape, &run.totals, report_processModelsFunc, true, false,
                  false, false, nullptr, nullptr, &run.stats);
    long elapsed = static_cast<long>(std::time(nullptr) - start);
    // Shown before afterInformationRow, which may clear iCertify and with it the watermark lines
    // of the text.
    showTotals(run, elapsed);
    Text user = tlConv_fromNarrow(gSettings.userProfile.fullName);
    report_updateInfoTable(number.c_str(), userReportName, run.actionDate.c_str(), user.c_str(), run.totals.errors,
                           run.totals.passed);
    afterInformationRow(run);
    restoreCellLibrary(run);
    endRun(run);
}

// Returns 0 whether the run finished, was refused or failed, so callers cannot tell these apart by
// the result.
int report_generate(bool silent)
{
    reportOpts_setWatermarkSettings(nullptr);
    batch_report_generate(silent);
    return 0;
}

int cmd_trelvamond_report_generate(const TChar* unparsed)
{
    // The comparison ignores case, so "silent" works too. No argument or a different one gives an
    // ordinary run with its questions.
    bool silent = unparsed && tlTChar_strcmpi(unparsed, u"SILENT") == 0;
    return report_generate(silent);
}
