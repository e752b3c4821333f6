// Messages that may arise in batch work.
#include "errorMsg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "tlConfig.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlMisc.h"
#include "tlTChar.h"

namespace
{
// Stands in for the pressed button whenever no box is shown, so callers handle one kind of answer
// in batch and interactive runs alike.
int defaultResult(int defaultAnswer)
{
    return defaultAnswer ? ACTIONBUTTON_OK : ACTIONBUTTON_CANCEL;
}

// The file is opened and closed for each message, so no handle stays open between calls. With no
// folder configured, or a file that will not open, the message is dropped and the caller still
// gets its default answer.
void appendToBatchLog(const TChar* text)
{
    TChar folder[512] = {};
    if (tlConfig_getString(u"TRELVAMOND_LOG_FILE_DIR", folder, 511) != 0 || !folder[0])
        return;
    tlFile_ensurePathExists(folder, true);
    TChar path[768] = {};
    tlFile_appendPaths(path, folder, u"Error Messages.log", false, 767);
    FILE* file = tlFile_fopen(path, u"a");
    if (!file)
        return;
    // One element more than the text, all zeroed: the loop stops before the terminator, so the
    // last element ends the string.
    std::vector<TChar> line(tlTChar_strlen(text) + 1);
    // Each line-end character becomes its own blank, keeping one message on one log line: "A\r\nB"
    // is written as A, two blanks, B.
    for (size_t i = 0; text[i]; ++i)
        line[i] = (text[i] == u'\n' || text[i] == u'\r') ? u' ' : text[i];
    const TChar* time = tlMisc_getAsciiTime();
    tlTChar_fputs(time ? time : u"", file);
    tlTChar_fputs(u"> ", file);
    tlTChar_fputs(line.data(), file);
    tlTChar_fputs(u"\n", file);
    tlFile_fclose(file);
}
}  // namespace

int errorMsg_logMessage(const TChar* text, int boxId, MessageBoxIconType icon, int defaultAnswer)
{
    if (!text)
        return defaultResult(defaultAnswer);
    // Tested before the graphics mode, so the non-graphical flag wins if both are set and no box
    // can hold up a batch run.
    if (gSettings.iNonGraphical)
    {
        appendToBatchLog(text);
        return defaultResult(defaultAnswer);
    }
    if (gSettings.bGraphicsMode == 1)
        return tlDialog_openMessageBox(boxId, text, icon);
    return defaultResult(defaultAnswer);
}

int errorMsg_logMessageVAList(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format,
                              va_list args)
{
    std::u16string text;
    // A formatting failure gives an error code instead of a button, so callers must not take every
    // result as an answer.
    if (!tlFormat_vstringW(text, format, args))
        return TLLIB_ERROR;
    return errorMsg_logMessage(text.c_str(), boxId, icon, defaultAnswer);
}

int errorMsg_logMessageV(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = errorMsg_logMessageVAList(boxId, icon, defaultAnswer, format, args);
    va_end(args);
    return result;
}

int errorMsg_logInfo(const TChar* text)
{
    if (!text)
        return TLLIB_ERROR;
    // The answer is dropped: success means only that a text was given, not that it was shown or
    // logged.
    errorMsg_logMessage(text, MSGBOX_ERROR, MSGBOX_ICON_Information, 1);
    return TLLIB_SUCCESS;
}

int errorMsg_logInfoV(const TChar* format, ...)
{
    if (!format)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, format);
    int answer = errorMsg_logMessageVAList(MSGBOX_ERROR, MSGBOX_ICON_Information, 1, format, args);
    va_end(args);
    return answer;
}

int errorMsg_logDBError(const TChar* text, int)
{
    return text ? errorMsg_logMessage(text, MSGBOX_ERROR, MSGBOX_ICON_Critical, 1) : TLLIB_ERROR;
}
