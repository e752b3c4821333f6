// Messages that may arise in batch work: shown in the host's message boxes
// in graphics mode, logged in non-graphical mode.
#pragma once
#include <cstdarg>

#include "msDialog.h"
#include "tlTypes.h"

// Graphics mode: shows the host's message box boxId with the text and icon
// and returns the button pressed. Non-graphical mode: appends "%s> %s\n"
// (time, text with its line ends as blanks) to "Error Messages.log" in
// TRELVAMOND_LOG_FILE_DIR. Otherwise, and for a null text: 3 when the
// default answer is non-zero, else 4.
int errorMsg_logMessage(const TChar* text, int boxId, MessageBoxIconType icon, int defaultAnswer);
// Formats the text with the library's printf engine and sends it; 0x8000
// for a null format.
int errorMsg_logMessageV(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format, ...);
int errorMsg_logMessageVAList(int boxId, MessageBoxIconType icon, int defaultAnswer, const TChar* format,
                              va_list args);

// Information messages: box -119, information icon, default answer 1; 0, or
// 0x8000 for a null text. The V form formats first and returns the answer.
// seam: until the message service lands
int errorMsg_logInfo(const TChar* text);
int errorMsg_logInfoV(const TChar* format, ...);
// A database error: the text (and the code when not 0) through the message
// service.
// seam: until the message service lands
int errorMsg_logDBError(const TChar* text, int code);
