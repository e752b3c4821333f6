// The message service.
#include "errorMsg.h"

#include <cstdlib>
#include <string>

#include "mainSettings.h"
#include "mdlSystemTask.h"
#include "msCfgVar.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlMisc.h"
#include "tlTChar.h"

namespace {
// Turns each message into either a message box or a line in the batch log, depending on the mode
// flags in gSettings. The reporting functions choose box, icon and default answer and end in
// errorMsg_logMessage; the formatted ones get there through errorMsg_logMessageVAList. The helpers
// in the unnamed namespace serve the batch branch: they open the log once, keep its handle in
// gSettings and add a database row when connected.
constexpr const TChar* kDefaultLogFolder = u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Log Files";
constexpr const TChar* kBatchErrorLog = u"Error Messages.log";
constexpr const TChar* kBatchReportTable = u"Log_BatchReport";
// Database columns of a message row are VARCHAR(255): longer values would
// make the server refuse the row, so they are cut (the log keeps the whole text).
constexpr size_t kColumnLimit = 255;
constexpr size_t kFixedBuffer = 512;

int defaultResult(int defaultAnswer) { return defaultAnswer ? ACTIONBUTTON_OK : ACTIONBUTTON_CANCEL; }

// Replaces one unit by one blank, so the length stays the same and "a\r\nb" gets two blanks. This
// keeps a message on one line of the log. The text must not be null.
std::u16string withoutLineEnds(const TChar* text)
{
    std::u16string line(text);
    for (TChar& c : line)
        if (c == u'\n' || c == u'\r')
            c = u' ';
    return line;
}

// At most limit units, never ending inside a surrogate pair.
std::u16string cut(std::u16string text, size_t limit)
{
    if (text.size() > limit) {
        size_t end = limit;
        // With limit 255, a high surrogate in unit 254 would lose its partner in unit 255, so the
        // cut moves back to 254 units.
        if (end > 0 && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF)
            --end;
        text.resize(end);
    }
    return text;
}

// Gives an empty text instead of null, because callers build a std::u16string from the result.
const TChar* timeText()
{
    const TChar* time = tlMisc_getAsciiTime();
    return time ? time : u"";
}

// "Error Messages.log" in the log folder, opened for appending on first use.
FILE* batchErrorLog()
{
    // A failed attempt leaves the handle null, so the next message tries to open the log again.
    if (!gSettings.batchErrorLogFile) {
        TChar folder[256] = {};
        if (tlConfig_getExpandedWithDefaultExt(folder, u"TRELVAMOND_LOG_FILE_DIR", kDefaultLogFolder, nullptr,
                                               CFGLEVEL_User, false, false, false, 256, false, true) != 0)
            return nullptr;
        TChar path[512] = {};
        tlFile_appendPaths(path, folder, kBatchErrorLog, false, 511);
        // Append mode creates a missing file and puts every write at the end, keeping the lines of
        // earlier runs.
        gSettings.batchErrorLogFile = tlFile_fopen(path, u"a+");
    }
    return gSettings.batchErrorLogFile;
}

// Without a log file the message is dropped silently, so batch work goes on.
void writeBatchLogLine(const TChar* text)
{
    FILE* file = batchErrorLog();
    if (!file)
        return;
    std::u16string line = std::u16string(timeText()) + u"> " + withoutLineEnds(text) + u"\n";
    tlTChar_fputs(line.c_str(), file);
    // Flushed per line, because a later std::abort need not write out buffered text.
    fflush(file);
}

// Writes straight to the log. Going through errorMsg_logMessage would lead back to
// storeBatchReportRow and could repeat the failure without end.
void logTableFailure(int status)
{
    TChar caller[128] = {};
    tlTChar_snprintf(caller, 127, u"BSIERROR: Couldn't create batch report log table '%s'", kBatchReportTable);
    TChar composed[512] = {};
    tlDB_getErrorText(composed, caller, 511, status);
    writeBatchLogLine(composed);
}

// One row of "Log_BatchReport" per message, the table made when missing.
void storeBatchReportRow(const TChar* text)
{
    TChar table[64] = {};
    // The quoted name is for the SQL text only; the table lookup and row count below take the
    // plain name.
    tlDBWin_quoteIdentifierW(table, 64, kBatchReportTable);
    if (!tlDB_findTable(kBatchReportTable)) {
        TChar create[256] = {};
        tlTChar_snprintf(create, 255,
                         u"CREATE TABLE %s (%s INTEGER, %s VARCHAR(255), %s VARCHAR(255), %s VARCHAR(255));", table,
                         u"Report_Number", u"User_Name", u"Action_Date", u"Description");
        if (int status = tlDB_processSQL(create); status != 0) {
            logTableFailure(status);
            return;
        }
    }
    // The values travel as parameters, so quotes in a message need no escaping and its length does
    // not affect this buffer.
    TChar insert[256] = {};
    tlTChar_snprintf(insert, 255, u"INSERT INTO %s (%s, %s, %s, %s) VALUES (?, ?, ?, ?);", table, u"Report_Number",
                     u"User_Name", u"Action_Date", u"Description");
    // The number is the row count plus one: 41 rows give "42". A negative count keeps "1".
    std::u16string number = u"1";
    if (int rows = tlDB_getNumTableRows(kBatchReportTable); rows >= 0) {
        TChar digits[16] = {};
        tlTChar_snprintf(digits, 15, u"%d", rows + 1);
        number = digits;
    }
    std::u16string userName = cut(tlConv_fromNarrow(gSettings.userProfile.fullName), kColumnLimit);
    std::u16string date = timeText();
    std::u16string description = cut(withoutLineEnds(text), kColumnLimit);
    // These pointers borrow from the four strings above, which must stay alive and unchanged until
    // the statement has run.
    const TChar* values[] = {number.c_str(), userName.c_str(), date.c_str(), description.c_str()};
    if (int status = tlDB_processSQLParams(insert, values, 4); status != 0)
        logTableFailure(status);
}
}  // namespace

// Non-graphical mode is tested first and wins over bGraphicsMode. The default answer counts only
// when no box opens; box id and icon count only when one does.
int errorMsg_logMessage(const TChar* text, int boxId, MessageBoxIconType icon, int defaultAnswer)
{
    if (!text)
        return defaultResult(defaultAnswer);
    if (gSettings.iNonGraphical) {
        // The log comes first, so the text is written there even when the database row fails.
        writeBatchLogLine(text);
        if (gSettings.Type == StorageMode_Database && tlDB_isConnected())
            storeBatchReportRow(text);
        return defaultResult(defaultAnswer);
    }
    if (gSettings.bGraphicsMode == 1)
        return tlDialog_openMessageBox(boxId, text, icon);
    return defaultResult(defaultAnswer);
}

// The result is either a button or TLLIB_ERROR, so callers that need the answer must tell them
// apart. The caller keeps ownership of args and calls va_end.
int errorMsg_logMessageVAList(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format, va_list args)
{
    if (!format)
        return TLLIB_ERROR;
    // Short texts stay in the fixed buffer; longer ones move to the heap.
    TChar fixed[kFixedBuffer];
    tlFormat_Sink sink;
    tlFormat_initGrowW(&sink, fixed, kFixedBuffer);
    if (tlFormat_vformatW(&sink, format, args) < 0) {
        tlFormat_release(&sink);
        return TLLIB_ERROR;
    }
    // Memory ran out while the text grew. The sink is released first, and the notice is a plain
    // literal that skips this formatting path.
    if (sink.failed) {
        tlFormat_release(&sink);
        errorMsg_logMessage(u"FATAL ERROR: Insufficient memory to continue. Aborting.", boxId, icon, defaultAnswer);
        std::abort();
    }
    tlFormat_terminate(&sink);
    int answer = errorMsg_logMessage(tlFormat_textW(&sink), boxId, icon, defaultAnswer);
    // Released only after the message is sent, since the text belongs to the sink.
    tlFormat_release(&sink);
    return answer;
}

int errorMsg_logMessageV(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = errorMsg_logMessageVAList(boxId, icon, defaultAnswer, format, args);
    va_end(args);
    return result;
}

// The button pressed is discarded; 0 only means that a text was given.
int errorMsg_logInfo(const TChar* text)
{
    if (!text)
        return TLLIB_ERROR;
    errorMsg_logMessage(text, MSGBOX_ERROR, MSGBOX_ICON_Information, 1);
    return 0;
}

int errorMsg_logInfoLarge(const TChar* text)
{
    if (!text)
        return TLLIB_ERROR;
    errorMsg_logMessage(text, MSGBOX_INFO, MSGBOX_ICON_Information, 1);
    return 0;
}

int errorMsg_logInfoSmall(const TChar* text) { return errorMsg_logInfoLarge(text); }

// The text is a format here, so literal percent signs must be doubled; errorMsg_logInfo takes
// finished text as it stands.
int errorMsg_logInfoV(const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = errorMsg_logMessageVAList(MSGBOX_ERROR, MSGBOX_ICON_Information, 1, format, args);
    va_end(args);
    return result;
}

// The composed text is sent unformatted, so a percent sign in the SQL, as in LIKE 'A%', stays
// literal.
int errorMsg_logDBError(const TChar* sqlText, int code)
{
    if (!sqlText)
        return TLLIB_ERROR;
    TChar composed[1024] = {};
    tlDB_getErrorText(composed, sqlText, 1023, code);
    errorMsg_logMessage(composed, MSGBOX_WARNING, MSGBOX_ICON_Warning, 1);
    return 0;
}

int errorMsg_noPrivilege(const TChar* privilegeName)
{
    if (privilegeName)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"WARNING: You do not currently have the required '%s' privilege.\n\nContact your "
                             u"Trelvamond Server Administrator to be granted this privilege.",
                             privilegeName);
    else
        errorMsg_logMessage(u"WARNING: You do not currently have the required privileges.", MSGBOX_ERROR,
                            MSGBOX_ICON_Critical, 1);
    return 0;
}

int errorMsg_getFromErrNo(TChar* out, int errorNumber, int value1, int value2)
{
    struct FileErrorText
    {
        int number;
        const TChar* text;
    };
    // Each text is also used as the format string below, so a new entry may print value1 and
    // value2 as integers but must double any literal percent sign.
    static constexpr FileErrorText kTexts[] = {
        {2, u"File or path not found."},
        {13, u"The file either already exists or could not be created."},
        {22, u"The file name contains invalid characters."},
    };
    if (!out)
        return TLLIB_ERROR;
    const TChar* text = u"Unknown file error.";
    int result = TLLIB_ERROR;
    for (const FileErrorText& entry : kTexts)
        if (entry.number == errorNumber) {
            text = entry.text;
            result = 0;
        }
    // Runs for unknown numbers too, so out is filled even when TLLIB_ERROR is returned. The limit
    // is fixed: out needs room for 256 units, like the local buffers above.
    tlTChar_snprintf(out, 255, text, value1, value2);
    return result;
}

void mainUtility_criticalError(const TChar* sqlText)
{
    constexpr int CRITICAL_ERROR_EXIT_STATUS = 1;
    // Reported before the exit, with status 0 because no database status is at hand here.
    if (sqlText)
        errorMsg_logDBError(sqlText, 0);
    mdlSystem_exit(CRITICAL_ERROR_EXIT_STATUS);
}

bool mainUtility_handleUserAbort(const TChar* prompt, bool ask) { return tlMisc_handleUserAbort(prompt, ask); }
