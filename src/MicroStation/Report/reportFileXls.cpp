// reportFileXls: the spreadsheet export of the current report.
#include "reportFileXls.h"

#include <cstring>
#include <string>

#include "commandNumbers.h"
#include "errorMsg.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFileDialog.h"
#include "report.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "usersTypes.h"

namespace {

typedef std::u16string Text;

// Upper limit handed to tlFile_waitForCreation once the sheets are copied; a longer wait delays
// only the message that the workbook could not be created.
constexpr int WAIT_TICKS = 300;
constexpr const TChar* EXPORT_TITLE = u"Export Report to Microsoft Excel";
constexpr const TChar* DEFAULT_WORKBOOK_CONNECT =
    u"DRIVER={Microsoft Excel Driver (*.xls, *.xlsx, *.xlsm, *.xlsb)}; ReadOnly=False";

// The sheets in the order written, each with the switch that asks for it
// (null: always).
struct SheetKind
{
    // Name the table gets in the workbook; kind, by contrast, selects the source table through
    // report_getReportName.
    const TChar* sheet;
    int kind;
    // A pointer to member rather than a value, so the constant table can be read against the
    // settings as they stand when copySheets runs.
    int REPORT_DIALOG_SETTINGS::*wanted;
};
const SheetKind kSheets[] = {
    {u"Design_Files", REPORTKIND_DESIGN, nullptr},
    {u"Error_Summary", REPORTKIND_ERROR_SUMMARY, &REPORT_DIALOG_SETTINGS::iErrorSummary},
    {u"All_Errors", REPORTKIND_ALL_ERRORS, &REPORT_DIALOG_SETTINGS::iAllErrors},
    {u"Feature_Summary", REPORTKIND_FEATURE_SUMMARY, &REPORT_DIALOG_SETTINGS::iFeatureSummary},
};

// Works on its own copy and shifts only ASCII capitals, e.g. 'X' (88) becomes 'x' (120). Other
// characters pass through unchanged, which is enough for comparing extensions.
Text lower(Text text)
{
    for (TChar& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<TChar>(c + 32);
    return text;
}

// On Refused the path is left as it came in, so refuseName shows the user exactly the text that
// was given.
enum class Name
{
    Refused,
    Kept
};

// Gives the workbook name its ".xlsx" extension (see the header).
Name normaliseWorkbookName(Text& path)
{
    // Wildcards and directories are turned away before an extension is considered; otherwise a
    // directory "C:\out" would become "C:\out.xlsx".
    if (path.find_first_of(u"*?") != Text::npos || tlFile_pathIsDirectory(path.c_str()))
        return Name::Refused;
    size_t slash = path.find_last_of(u"/\\");
    size_t dot = path.rfind(u'.');
    // A dot before the last slash belongs to a folder, not to the file: "C:\v1.2\rep" has its dot
    // ahead of the slash and becomes "C:\v1.2\rep.xlsx".
    if (dot == Text::npos || (slash != Text::npos && dot < slash)) {
        path += u".xlsx";
        return Name::Kept;
    }
    Text extension = lower(path.substr(dot));
    // Only the extension is lowered for the comparison, so the stem keeps its case: "Rep.XLSB"
    // becomes "Rep.xlsx", while "Rep.XLSX" is kept as typed. Anything else, such as "Rep.xls" or a
    // bare trailing dot, is refused.
    if (extension == u".xlsb") {
        path = path.substr(0, dot) + u".xlsx";
        return Name::Kept;
    }
    return extension == u".xlsx" ? Name::Kept : Name::Refused;
}

void refuseName(const Text& path)
{
    errorMsg_logMessageV(-119, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"ERROR: The workbook name:\n '%s'\nmust end in '.xlsx', the only format Trelvamond writes.",
                         path.c_str());
}

// The host's file dialog in create mode; empty when cancelled.
Text askWorkbookPath()
{
    FileOpenParams params;
    // Fields not set below stay zero.
    std::memset(&params, 0, sizeof params);
    params.openMode = FILEOPEN_MODE_CREATE;
    (void)tlConv_copyN(params.title, FILEOPEN_TITLE_LENGTH, EXPORT_TITLE);
    (void)tlConv_copyN(params.filterList, FILEOPEN_FILTERLIST_LENGTH, u"*.xlsx, Microsoft Excel Spreadsheet [*.xlsx]");
    (void)tlConv_copyN(params.defaultFilter, MAXFILELENGTH, u"*.xlsx");
    Text proposed = tlConv_fromNarrow(gSettings.dialog.report.cUserReportNameA) + u".xlsx";
    // The file dialog's fields have fixed sizes: a longer text is cut at a whole character.
    (void)tlConv_copyN(params.defaultName, MAXFILELENGTH, proposed);
    TChar path[MAXFILELENGTH] = {};
    // The buffer starts zeroed, so a success that leaves it empty counts as a cancel too.
    if (tlDialog_requestSingleFileExt(path, &params) != TLLIB_SUCCESS || !path[0])
        return {};
    return path;
}

// Removed means the path is free, including when no file was there to begin with. AskAgain sends
// chooseWorkbook back to the file dialog, and Cancelled ends the export.
enum class Removal
{
    Removed,
    AskAgain,
    Cancelled
};

// Removes an existing workbook, asking to retry while it cannot be.
Removal removeExisting(const Text& path)
{
    // Existence is tested again on each pass, so a file that disappears while the question is open
    // ends the loop as Removed.
    while (tlFile_exists(path.c_str())) {
        // Success from the remove call is not enough: if the file still exists afterwards, the
        // user is asked as for a failure.
        if (tlFile_remove(path.c_str(), 0, false, nullptr, nullptr) == 0 && !tlFile_exists(path.c_str()))
            return Removal::Removed;
        TChar message[1400] = {};
        tlTChar_snprintf(message, 1399,
                         u"WARNING: the file:\n '%s'\ncannot be written to. Either you don't have permission to write "
                         u"to it, or the file is currently locked by another process.\n\nPress 'Yes' to retry after "
                         u"closing any other program that may be accessing the file (e.g. Microsoft Excel).\n\nPress "
                         u"'No' to enter a new file name/location.\n\nPress 'Cancel' to abort exporting this "
                         u"document.\n\nRetry?",
                         path.c_str());
        int answer = tlDialogMsgBox_yesNoRetryToggleCancel(nullptr, EXPORT_TITLE, message, u"Yes", u"No", nullptr,
                                                           nullptr, MSGBOX_ICON_Warning);
        if (answer == ACTIONBUTTON_NO)
            return Removal::AskAgain;
        // Yes falls through to another attempt. Any answer other than Yes or No counts as Cancel.
        if (answer != ACTIONBUTTON_YES)
            return Removal::Cancelled;
    }
    return Removal::Removed;
}

// The workbook's path from the argument or the user, its old file removed;
// empty when refused or cancelled.
Text chooseWorkbook(const TChar* argument)
{
    // A null and an empty argument both lead to the file dialog. The flag decides what a bad name
    // does: "a.xls" as the argument ends the export after the message, while "a.xls" from the
    // dialog brings the dialog back.
    bool given = argument && *argument;
    Text path = given ? Text(argument) : Text();
    for (;;) {
        if (path.empty()) {
            path = askWorkbookPath();
            if (path.empty())
                return {};
        }
        if (normaliseWorkbookName(path) == Name::Refused) {
            refuseName(path);
            if (given)
                return {};
            path.clear();
            continue;
        }
        Removal removal = removeExisting(path);
        if (removal == Removal::Removed)
            return path;
        if (removal == Removal::Cancelled)
            return {};
        // The next name comes from the dialog, so a refusal must now ask again instead of ending
        // the export.
        given = false;
        path.clear();
    }
}

// The workbook's connect string: the template's text with "DBQ=" and the
// path, or the default driver's. 0, or the template's failure (1).
int workbookConnect(Text& connect, const Text& path)
{
    TChar dbq[1100] = {};
    // Built first in an empty buffer, so a path that cannot be turned into a connect item stops
    // both branches below.
    if (tlDBWin_appendConnectItemW(dbq, 1100, u"DBQ", path.c_str()) != 0)
        return TLLIB_ERROR;
    const TChar* templateFile = gSettings.config.sReportTemplateAceDsnXls;
    TChar text[2048] = {};
    if (templateFile[0]) {
        // The + 4 skips the four characters of "DBQ=" and passes the value alone. It relies on the
        // item being written at the very start of the empty buffer.
        int status = tlDBWin_createJetConnectStr(text, 2048, templateFile, dbq + 4);
        if (status != 0) {
            errorMsg_logMessageV(-119, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                 u"ERROR: Couldn't find Excel template connection file:\n '%s'.\n\nCheck that global "
                                 u"configuration file has been correctly configured for export to Excel.",
                                 templateFile);
            return status;
        }
        connect = text;
        return 0;
    }
    (void)tlConv_copyN(text, 2048, DEFAULT_WORKBOOK_CONNECT);
    // The status needs no test here: the default text is about 80 characters and the same item
    // already fitted in 1100, so 2048 has room for both.
    tlDBWin_appendConnectItemW(text, 2048, u"DBQ", path.c_str());
    connect = text;
    return 0;
}

const TChar* reportFileDsnDir()
{
    // Null becomes an empty string because callers format the result with %s and convert it to
    // narrow text.
    const TChar* folders = gSettings.config.lists.pReportFileDsnDir;
    return folders ? folders : u"";
}

// Copies the report's sheets in order; the first failure ends the copy.
int copySheets(const Text& workbook, const Text& source, const Text& destination)
{
    const REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    Text number = tlConv_fromNarrow(report.cReportNameA);
    for (const SheetKind& sheet : kSheets) {
        // With iErrorSummary 0 and the other two switches on, the sheets written are Design_Files,
        // All_Errors and Feature_Summary.
        if (sheet.wanted && !(report.*sheet.wanted))
            continue;
        int status = reportFile_copyReportSheet(workbook.c_str(), source.c_str(), number.c_str(), sheet.kind,
                                                destination.c_str(), sheet.sheet);
        if (status != 0)
            return status;
    }
    return 0;
}

}  // namespace

// The data goes where workbookConnect points; workbook itself is used only to name the file in the
// error message. The copy's status is returned unchanged after being logged, so callers need not
// report it again.
int reportFile_copyReportSheet(const TChar* workbook, const TChar* sourceConnect, const TChar* reportNumber, int kind,
                               const TChar* workbookConnect, const TChar* sheet)
{
    TChar table[256] = {};
    if (!workbook || report_getReportName(table, reportNumber, kind) != 0)
        return TLLIB_ERROR;
    TChar error[512] = {};
    int status =
        tlDBWin_copyTableExtW(sourceConnect, table, workbookConnect, sheet, gSettings.config.sSqlLongString, error);
    if (status != 0) {
        TChar message[1200] = {};
        tlTChar_snprintf(message, 1199,
                         u"ERROR: Couldn't export Excel spreadsheet '%s'.\n\nThe database returned the following "
                         u"error:\n%s\n",
                         workbook, error);
        errorMsg_logDBError(message, status);
    }
    return status;
}

int reportFile_exportToXLS(const TChar* argument)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    REPORT_DIALOG_SETTINGS& report = gSettings.dialog.report;
    // The question appears only when no template is configured. OK lets workbookConnect fall back
    // to the default driver string; any other answer ends the export.
    if (!gSettings.config.sReportTemplateAceDsnXls[0] &&
        errorMsg_logMessageV(-112, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                             u"WARNING: The Excel template connection file has not been defined.\n\nThe configuration "
                             u"variable '%s' should contain a valid file path to the connection template.\n\nTry a "
                             u"default XLS connection string?",
                             u"_TRELVAMOND_REPORT_TEMPLATE_ACE_DSN_XLS") != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    // The sheets are copied from database tables, so a report in native storage has no source to
    // read.
    if (report.iType == StorageMode_Native) {
        errorMsg_logMessage(u"WARNING: Exporting Native File reports to Microsoft Excel is not yet supported in "
                            u"Trelvamond.\nTo export this report, you will need to run the report again using a "
                            u"discipline which uses the 'Database' storage type for the report output.",
                            -97, MSGBOX_ICON_Warning, ACTIONBUTTON_OK);
        return TLLIB_ERROR;
    }
    // An existing workbook is deleted before this returns its path, which is why the login,
    // template and storage checks come first.
    Text workbook = chooseWorkbook(argument);
    if (workbook.empty())
        return TLLIB_ERROR;
    Text dataSource = tlConv_fromNarrow(report.cDatabaseNameA);
    TChar dsnPath[256] = {};
    if (tlDB_findFileDSN(dsnPath, dataSource.c_str(), reportFileDsnDir()) != 0) {
        errorMsg_logMessageV(-119, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: Couldn't find current reporting datasource '%s' in path:\n '%s'.\n\nPlease check "
                             u"you have a valid reporting database selected.",
                             dataSource.c_str(), reportFileDsnDir());
        return TLLIB_ERROR;
    }
    TChar source[1100] = {};
    tlDBWin_appendConnectItemW(source, 1100, u"FileDSN", dsnPath);
    Text destination;
    int status = workbookConnect(destination, workbook);
    // Nothing has been copied yet, so returning here without attaching the database again is fine.
    if (status != 0)
        return status;
    status = copySheets(workbook, source, destination);
    // The copy leaves the process's one connection elsewhere.
    tlDB_attachDatabaseA(report.cDatabaseNameA, sizeof report.cDatabaseNameA,
                         tlConv_toNarrow(reportFileDsnDir()).c_str());
    // Tested only after the database is attached again, so a failed copy restores the connection
    // as well.
    if (status != 0)
        return status;
    // The old file was removed earlier, so finding one now means the export created it.
    if (tlFile_waitForCreation(workbook.c_str(), WAIT_TICKS) != 0) {
        errorMsg_logMessageV(-97, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: The Excel spreadsheet: \n'%s'\ncould not be created.", workbook.c_str());
        return 0;
    }
    // Quotes keep a path with spaces, such as "C:\My Reports\a.xlsx", together as one argument of
    // the queued command.
    Text quoted = u"\"" + workbook + u"\"";
    mdlDialog_cmdNumberQueue(false, CMD_STARTEXTERNALPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_report_file_exporttoxls(const TChar* unparsed)
{
    // The command's text is taken whole as the workbook path, and the export's status is dropped:
    // the command returns 0 even after a failure or a cancel.
    reportFile_exportToXLS(unparsed);
    return 0;
}
