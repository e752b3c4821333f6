// The message service: the one road for every message that may arise in
// batch work.
//
// Graphics mode (gSettings.bGraphicsMode): the host's message box boxId
// with the text and icon, and the button pressed. Non-graphical mode
// (gSettings.iNonGraphical): the message never blocks; it is appended as
// "%s> %s\n" (time, text with its line ends as blanks) to the batch error
// log "Error Messages.log" in the log folder, which opens on the first
// message and stays open until unload; with database storage (Type 0) and a
// connection it also becomes a row of the table "Log_BatchReport". Neither
// mode, and non-graphical mode: 3 (OK) when the default answer is non-zero,
// else 4 (Cancel).
//
// Box ids: MSGBOX_INFO (-97), MSGBOX_ERROR (-119) and MSGBOX_WARNING (-120)
// inform; -13 and -112 ask OK or Cancel, -113 Yes, No or Cancel, -121 Yes or
// No. Icons MSGBOX_ICON_*; answers ACTIONBUTTON_* (msDialog.h).
#pragma once
#include <cstdarg>

#include "msDialog.h"
#include "tlTypes.h"

// The message as above; a null text answers as the default does.
int errorMsg_logMessage(const TChar* text, int boxId, MessageBoxIconType icon, int defaultAnswer);
// Formats with the library's printf engine and sends it: up to 511
// characters in a fixed buffer, longer texts on the heap (when that fails,
// "FATAL ERROR: Insufficient memory to continue. Aborting." is sent and the
// process aborts). 0x8000 for a null format.
int errorMsg_logMessageV(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format, ...);
int errorMsg_logMessageVAList(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format, va_list args);
// Information (box -119, information icon, default OK): 0, or 0x8000 for a
// null text.
int errorMsg_logInfo(const TChar* text);
// The same in box -97.
int errorMsg_logInfoLarge(const TChar* text);
int errorMsg_logInfoSmall(const TChar* text);
// Formatted errorMsg_logInfo; the answer (0x8000 for a null format).
int errorMsg_logInfoV(const TChar* format, ...);
// The database layer's error text for the statement text and status
// (tlDB_getErrorText, at most 1023 characters) in box -120 with the warning
// icon: 0, or 0x8000 for a null text.
int errorMsg_logDBError(const TChar* sqlText, int code);
// The shell's two services that every area's long loops and failed
// allocations reach keep the shell's names.
// Reports the SQL text as a database error when one is given, then ends
// the host process with exit status 1.
void mainUtility_criticalError(const TChar* sqlText);
// The abort question of a long loop: false when the user has not asked the
// host to abort; otherwise true at once without ask, else the prompt in box
// -121 (question icon): Yes gives true, any other answer turns the host's
// abort check on again and gives false (tlMisc_handleUserAbort). Callers ask
// only in graphics mode.
bool mainUtility_handleUserAbort(const TChar* prompt, bool ask);
// "WARNING: You do not currently have the required '%s' privilege. ..." with
// the privilege's display name, or the general text without one (box -119,
// error icon). 0.
int errorMsg_noPrivilege(const TChar* privilegeName);
// The text of a file error number (errno) into out: 2, 13 and 22 give their
// texts and 0; any other "Unknown file error." and 0x8000. 0x8000 for a null
// out. value1 and value2 are handed to the text's formatting (no text uses
// them).
int errorMsg_getFromErrNo(TChar* out, int errorNumber, int value1, int value2);
