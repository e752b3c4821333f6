// ftmHtml: publishing feature tables as HTML pages through the exporter
// program.
#include "ftmHtml.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commandNumbers.h"
#include "dialogIds.h"
#include "featureCache.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "fileCSV.h"
#include "ftm.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlFileDialog.h"
#include "msDialog.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlList.h"
#include "tlMisc.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "tlTCharPath.h"
#include "usersFunc.h"

// Table name, description, user, list, sort code, full name, type, level,
// colour, line style, weight, font, text size, cell name and the match
// types: what the exporter lays out as its page columns.
const int32_t FTMHTML_CSV_COLUMNS[FTMHTML_CSV_COLUMN_COUNT] = {2, 4, 5, 33, 6, 7, 9, 12, 14, 15, 8, 20, 27, 18, 42};

namespace {
using U16 = std::u16string;

// The limit passed to tlFile_waitForCreation between starting the exporter and showing the page it
// writes.
constexpr int WAIT_FOR_PAGE_TICKS = 600;
const TChar* const EXPORTER_VARIABLE = u"_TRELVAMOND_HTMLEXPORT_EXEFILE";
const TChar* const OUTPUT_VARIABLE = u"_TRELVAMOND_HTMLEXPORT_OUTDIR";
// splitNames cuts lists at these characters and severalTables looks for them, so both must keep
// using the same set. tableNames joins its lists with the comma, which has to stay among them.
const TChar* const NAME_SEPARATORS = u";,";
const TChar* const QUOTE = u"\"";

// The value of a configuration variable, limited to 256 characters. The buffer starts zeroed, so a
// variable for which nothing is filled in comes back as an empty string; missingExporter and
// ftm_exportHTMLReport both test for that.
U16 config(const TChar* name)
{
    TChar value[257] = {};
    tlConfig_getString(name, value, 256);
    return value;
}

U16 joinPath(const U16& folder, const U16& name)
{
    TChar out[512] = {};
    tlFile_appendPaths(out, folder.c_str(), name.c_str(), false, 511);
    return out;
}

// The names in a list, in list order, without the spaces around them. A member of spaces alone is
// dropped, so callers don't get blank names.
std::vector<U16> splitNames(const TChar* names)
{
    std::vector<U16> out;
    int count = tlStringAsList_countMembers(names, NAME_SEPARATORS, QUOTE, u" ", u" ");
    for (int i = 0; i < count; ++i) {
        // No member can be longer than the whole list, so a buffer of the list's length plus the
        // terminator fits each one.
        std::vector<TChar> member(tlTChar_strlen(names) + 1, 0);
        if (tlStringAsList_getEntryToken(member.data(), names, NAME_SEPARATORS, QUOTE, i) != TLLIB_SUCCESS)
            continue;
        U16 name = member.data();
        // For " AB " first is 1 and last is 2, so two characters are kept from position 1. Spaces
        // inside a name stay.
        size_t first = name.find_first_not_of(u' '), last = name.find_last_not_of(u' ');
        if (first != U16::npos)
            out.push_back(name.substr(first, last - first + 1));
    }
    return out;
}

bool severalTables(const TChar* names) { return U16(names).find_first_of(NAME_SEPARATORS) != U16::npos; }

bool native() { return gSettings.storageMode == StorageMode_Native; }

// The login's data source: its database, or its discipline in native
// storage.
U16 dataSourceName()
{
    // An empty database name also falls back to the discipline, because the result becomes the
    // file name of a job that covers several tables.
    return tlConv_fromNarrow(native() || !gSettings.cDatabaseNameA[0] ? gSettings.Discipline
                                                                      : gSettings.cDatabaseNameA);
}

// "<cache>/HTML Reports", made when missing. A login without a cache
// folder writes its jobs under the system's temporary folder rather than
// into whatever folder the session was started from.
U16 jobFolder()
{
    TChar folder[512] = {};
    U16 database = tlConv_fromNarrow(native() ? "" : gSettings.cDatabaseNameA);
    fDict_getCachePath(folder, nullptr, database.c_str(), tlConv_fromNarrow(gSettings.Discipline).c_str(),
                       gSettings.storageMode, nullptr, nullptr, true);
    std::error_code ignored;
    // The error_code overload keeps a missing temporary folder from throwing; the path is then
    // empty and the reports folder is joined to nothing.
    U16 base =
        folder[0] ? U16(folder) : tlConv_fromNarrow(std::filesystem::temp_directory_path(ignored).string().c_str());
    U16 reports = joinPath(base, u"HTML Reports");
    tlFile_ensurePathExists(reports.c_str(), true);
    return reports;
}

// True means the user has been told and the export must stop. An unset variable arrives as an
// empty string and is reported the same way as a path with no file, with nothing between the
// quotes of the message.
bool missingExporter(const U16& program)
{
    if (!program.empty() && tlFile_exists(program.c_str()))
        return false;
    tlDialog_openMessageBoxV(MSGBOX_ERROR, MSGBOX_ICON_Critical,
                             u"ERROR: The HTML Exporting tool is not installed on this machine at:\n '%s'.\n\nThe HTML "
                             u"exporter is a tool that requires installing separately to Trelvamond.\nContact Kelvra "
                             u"Software to obtain it, and set _TRELVAMOND_HTMLEXPORT_EXEFILE to the path where it is "
                             u"installed.",
                             program.c_str());
    return true;
}

// html goes in as the proposed path and comes out as the chosen one. It is left unchanged when the
// picker returns any status other than success, which is passed on to the caller.
int askForHtmlFile(U16& html)
{
    FileOpenParams params;
    // Zeroing the block gives every field not set below a defined value, and keeps the texts
    // terminated, since each copy stops one short of its array.
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_CREATE;
    tlTChar_copyN(params.defaultName, html.c_str(), MAXFILELENGTH - 1);
    tlTChar_copyN(params.defaultFilter, u"*.html", MAXFILELENGTH - 1);
    tlTChar_copyN(params.filterList, u"*.html, Web Page [*.html]", FILEOPEN_FILTERLIST_LENGTH - 1);
    tlTChar_copyN(params.title, u"Export Feature Table to HTML", FILEOPEN_TITLE_LENGTH - 1);
    TChar chosen[MAXFILELENGTH] = {};
    tlTChar_copyN(chosen, html.c_str(), MAXFILELENGTH - 1);
    int status = tlDialog_requestSingleFileExt(chosen, &params);
    if (status == TLLIB_SUCCESS)
        html = chosen;
    return status;
}

// The command is queued, not run here, so success only means that the host accepted it. The path
// is passed on as given: a caller that needs quotes around it adds them.
int showInExplorer(const U16& path)
{
    return mdlDialog_cmdNumberQueue(false, mdlCommandNumber(CMD_FILE_EXPLORE), path.c_str(), CMDQUEUE_ALL_TASKS) ==
                   SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

// One job line of a loaded table, after its CSV file is written; false
// when the CSV export failed.
bool writeTableLine(FILE* job, const FEATURE_TABLE_INFO& info, const U16& folder)
{
    // The CSV file sits beside the job file and takes the table's short name, so exporting the
    // same table again uses the same path.
    U16 csv = joinPath(folder, tlConv_fromNarrow(info.cShortNameA) + u".csv");
    // Information without a tree of its own falls back to the loaded tree, searched by the table's
    // short name.
    TLLIB_SYMBOLOGYFEATURE* root =
        info.root
            ? info.root
            : ftm_findFeatureListByTableName(gSettings.featureTableRoot, tlConv_fromNarrow(info.cShortNameA).c_str());
    // The CSV comes first so that a table whose export fails gets no line in the job. The comma
    // and quote given here are the ones writeHeader announces in the first and third lines of the
    // job.
    if (fileCSV_exportFile(csv.c_str(), root, false, ",", "\"", FTMHTML_CSV_COLUMNS, nullptr, FTMHTML_CSV_COLUMN_COUNT,
                           1, &gSettings.dialog.exportDialog) != TLLIB_SUCCESS)
        return false;
    // Seven fields: name, an empty one, the user's full name, modified, version, number of
    // features and CSV path. The empty second field must stay, or those after it shift; a table
    // ROADS with 12 features starts "ROADS,," and ends "12," and the path of ROADS.csv.
    tlFile_writeString(tlStringDynamic_format(u"%s,%s,%s,%s,%s,%d,%s", tlConv_fromNarrow(info.cShortNameA).c_str(), u"",
                                              tlConv_fromNarrow(gSettings.userProfile.fullName).c_str(),
                                              tlConv_fromNarrow(info.cModifiedA).c_str(),
                                              tlConv_fromNarrow(info.cVersionA).c_str(), info.iNumFeatures, csv.c_str())
                           .c_str(),
                       job, true);
    return true;
}

// These four lines carry no keys, so only their order tells them apart: separator, list separator,
// quote, versions. They have to come before the table lines.
void writeHeader(FILE* job)
{
    const VersionNumber& app = gSettings.appVersion;
    const VersionNumber& host = gSettings.hostVersion;
    tlFile_writeString(u",", job, true);
    tlFile_writeString(u";", job, true);
    tlFile_writeString(u"\"", job, true);
    // Minor and release are padded to two digits: 2, 3 and 14 become "2.03.14". The application's
    // version comes first, then the host's.
    tlFile_writeString(tlStringDynamic_format(u"%d.%02d.%02d, %d.%02d.%02d", app.major, app.minor, app.release,
                                              host.major, host.minor, host.release)
                           .c_str(),
                       job, true);
}

// The merge question of the HTML key-ins, unless switched off: the answer
// goes to the export settings. False when not answered OK.
bool askMergeCss()
{
    // Despite its name this flag doesn't say whether to merge; it only suppresses the question.
    // The answer stored earlier in iHTMLMergeCSS then applies.
    if (gSettings.HTMLMergeCSS)
        return true;
    // The radio offers keep (0) and merge (1): a stored value other than 0
    // starts on merge.
    int chosen = gSettings.dialog.exportDialog.iHTMLMergeCSS ? 1 : 0;
    int notAgain = 0;
    int answer = tlDialogMsgBox_radioOKCancel(
        &chosen, &notAgain, u"Merge CSS?",
        u"Do you wish to merge the Cascading Style Sheet (CSS) into the HTML File?\n\nThe advantage of merging the "
        u"CSS into the file is that it means the HTML file is standalone and transportable. The disadvantage is that "
        u"the style cannot easily be edited to customise company logos, fonts, etc.",
        u"Keep the CSS file separate from the output HTML File", u"Merge the CSS file into the output HTML File",
        nullptr, nullptr, u"Do not show me again.", TLDIALOG_MSGBOX_ICON_WARNING);
    if (answer != ACTIONBUTTON_OK)
        return false;
    // Both the answer and the "do not show me again" tick are stored only after OK, so cancelling
    // leaves the settings as they were.
    gSettings.dialog.exportDialog.iHTMLMergeCSS = static_cast<uint8_t>(chosen == 1 ? 1 : 0);
    if (notAgain)
        gSettings.HTMLMergeCSS = 1;
    return true;
}

// The options dialog and the merge question that every HTML key-in asks
// first.
bool optionsAccepted()
{
    int lastAction = 0;
    // Opening the dialog successfully is not enough: lastAction starts at 0 and must come back as
    // OK, so any other way of closing it refuses the export.
    if (mdlDialog_openModal(&lastAction, nullptr, DIALOGID_EXPORT_OPTIONS) != SUCCESS || lastAction != ACTIONBUTTON_OK)
        return false;
    return askMergeCss();
}

// The names of a list of table information (only the selected ones when
// asked) as a "," list.
U16 tableNames(TLLIB_LINKEDLISTNODE* list, bool selectedOnly)
{
    U16 names;
    // List members are counted from 1, so the loop includes the size itself.
    for (int i = 1; i <= tlList_getSize(list); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, i));
        if (!info || (selectedOnly && !info->biSelected))
            continue;
        names += (names.empty() ? u"" : u",") + tlConv_fromNarrow(info->cShortNameA);
    }
    return names;
}

// The manager's listed tables (only the selected ones when asked).
U16 listedNames(bool selectedOnly) { return tableNames(gSettings.ftmTableList, selectedOnly); }

int exportIntoOneFile(bool selectedOnly)
{
    U16 names = listedNames(selectedOnly);
    // The names are tested first, so an empty list or selection ends here without showing any
    // dialog.
    if (names.empty() || !optionsAccepted())
        return TLLIB_ERROR;
    return ftm_exportHTMLReport(names.c_str(), true, true, nullptr, gSettings.dialog.exportDialog.iHTMLMergeCSS != 0);
}

// Asks for one folder, then exports each table as a list of one name, which makes the table's name
// the page's name. The first failure ends the run; pages already written stay.
int exportOneFileEach(bool selectedOnly)
{
    U16 names = listedNames(selectedOnly);
    if (names.empty() || !optionsAccepted())
        return TLLIB_ERROR;
    TChar folder[512] = {};
    int status = tlDialog_requestSingleDir(folder, config(OUTPUT_VARIABLE).c_str(), u"HTML Export Directory", 0);
    // A picker that reports success but gives no folder counts as an error, so the loop doesn't
    // run with an empty path.
    if (status != TLLIB_SUCCESS || !folder[0])
        return status != TLLIB_SUCCESS ? status : TLLIB_ERROR;
    for (const U16& name : splitNames(names.c_str())) {
        status =
            ftm_exportHTMLReport(name.c_str(), false, false, folder, gSettings.dialog.exportDialog.iHTMLMergeCSS != 0);
        if (status != TLLIB_SUCCESS)
            return status;
    }
    // The folder is shown once at the end; the calls above pass false for openResult so that a
    // window isn't opened for every page.
    return showInExplorer(folder);
}
}  // namespace

// Loads the tables, writes the job file with a CSV file per table beside it, then starts the
// exporter on the job. The result is an error, and the program is not started, when none of the
// names is found.
int ftm_writeHtmlExportJob(const TChar* program, const TChar* jobFile, const TChar* htmlFile, const TChar* names,
                           const TChar* baseName, bool mergeCss)
{
    (void)baseName;
    if (!program || !jobFile || !htmlFile || !names)
        return TLLIB_ERROR;
    // Loading has to come first: the loop below looks the names up in the information list passed
    // here. It also comes before the job file is opened, so a failed load leaves an earlier job
    // file as it was.
    int status = featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList, names,
                                                  tlConv_fromNarrow(native() ? "" : gSettings.cDatabaseNameA).c_str(),
                                                  tlConv_fromNarrow(gSettings.Discipline).c_str(), 0, false);
    if (status != TLLIB_SUCCESS)
        return status;
    FILE* job = tlFile_fopen(jobFile, u"w");
    if (!job) {
        tlDialog_openMessageBoxV(MSGBOX_ERROR, MSGBOX_ICON_Warning, u"ERROR: Couldn't open %s file:\n '%s'",
                                 u"HTML Output", jobFile);
        return TLLIB_ERROR;
    }
    // The CSV files go into the job file's folder: the text before the last slash of either kind,
    // or an empty folder when there is none.
    U16 folder = jobFile;
    size_t slash = folder.find_last_of(u"/\\");
    folder = slash == U16::npos ? U16() : folder.substr(0, slash);

    writeHeader(job);
    bool anyTable = false;
    bool lastFailed = false;
    for (const U16& name : splitNames(names)) {
        const FEATURE_TABLE_INFO* info = ftm_findTableByName(gSettings.featureTableInfoList, name.c_str());
        // A name without table information is passed over and the others are still written.
        if (!info)
            continue;
        anyTable = true;
        lastFailed = !writeTableLine(job, *info, folder);
    }
    tlFile_writeString(u"img=noimages", job, true);
    tlFile_writeString(tlStringDynamic_format(u"out=%s", htmlFile).c_str(), job, true);
    if (mergeCss)
        tlFile_writeString(u"css=embed", job, true);
    // Closing flushes the text to disk, which must happen before the exporter is started on the
    // file.
    tlFile_fclose(job);
    if (lastFailed || !anyTable)
        return TLLIB_ERROR;

    // The quotes keep paths with spaces, such as the "HTML Reports" folder, together as one
    // argument.
    U16 quotedProgram = u"\"" + U16(program) + u"\"";
    U16 arguments = u"\"" + U16(jobFile) + u"\" \"0\"";
    return tlMisc_runExecutable(quotedProgram.c_str(), arguments.c_str(), true);
}

int ftm_exportHTMLReport(const TChar* names, bool askOutput, bool openResult, const TChar* outputFolder, bool mergeCss)
{
    if (!names || !names[0])
        return TLLIB_ERROR;
    U16 folder = outputFolder && outputFolder[0] ? U16(outputFolder) : config(OUTPUT_VARIABLE);
    U16 program = config(EXPORTER_VARIABLE);
    // Checked before any folder, job or page is touched, so a machine without the exporter is left
    // unchanged.
    if (missingExporter(program))
        return TLLIB_ERROR;

    // Names the job file and the page alike: the table's own name for a single table, the data
    // source's for a list with a separator in it.
    U16 base = severalTables(names) ? dataSourceName() : splitNames(names).front();
    U16 jobs = jobFolder();
    U16 jobFile = joinPath(jobs, base + u".txt");
    U16 html = joinPath(folder, base + u".html");
    // With no folder configured, or one that can't be made, the user is asked for the file even
    // when askOutput is false.
    bool folderMade = !folder.empty() && tlFile_ensurePathExists(folder.c_str(), true) == TLLIB_SUCCESS;
    if (askOutput || !folderMade) {
        int status = askForHtmlFile(html);
        if (status != TLLIB_SUCCESS)
            return status;
    }
    std::error_code ignored;
    // An old page of the same name has to go first, or the wait below would find it at once and
    // show it in place of the new one.
    std::filesystem::remove(tlTCharPath_fromText(html), ignored);
    int status = ftm_writeHtmlExportJob(program.c_str(), jobFile.c_str(), html.c_str(), names, base.c_str(), mergeCss);
    if (status == TLLIB_SUCCESS && openResult) {
        // The page is only waited for when it is to be shown. The result stays that of the job,
        // whether or not the page appears or can be shown.
        tlFile_waitForCreation(html.c_str(), WAIT_FOR_PAGE_TICKS);
        showInExplorer(u"\"" + html + u"\"");
    }
    return status;
}

// The four key-ins ignore their argument. They differ in taking the selected or all listed tables,
// and in writing one page for all or one for each.
int ftm_htmlSelectedKeyin(const TChar*) { return exportIntoOneFile(true); }
int ftm_htmlAllKeyin(const TChar*) { return exportIntoOneFile(false); }
int ftm_htmlSelectedFolderKeyin(const TChar*) { return exportOneFileEach(true); }
int ftm_htmlEachKeyin(const TChar*) { return exportOneFileEach(false); }

// Reports on the loaded tables, not on the manager's list. It returns success in every case,
// including a cancelled dialog or a failed export.
int fte_htmlReportKeyin(const TChar*)
{
    // The question appears only when a table is modified. Cancel skips just the saving; the report
    // still goes ahead.
    if (featureTable_areAnyModified(gSettings.featureTableInfoList) &&
        mdlDialog_openMessageBox(MSGBOX_OKCANCEL,
                                 u"One of the active Feature Tables has been modified. Do you wish to export the "
                                 u"changes to the database prior to generating the report?",
                                 MSGBOX_ICON_Question) == ACTIONBUTTON_OK)
        ftm_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, false);
    if (!optionsAccepted())
        return TLLIB_SUCCESS;
    ftm_exportHTMLReport(tableNames(gSettings.featureTableInfoList, false).c_str(), true, true, nullptr,
                         gSettings.dialog.exportDialog.iHTMLMergeCSS != 0);
    return TLLIB_SUCCESS;
}
