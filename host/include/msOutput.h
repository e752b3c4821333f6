// The host's message output: the status-bar message fields and the message
// centre. The stand-in keeps what was written for tests to read and, when
// echo is on (interactive and batch dgnhost), writes it to standard output.
//
// The stand-in takes finished texts: callers format with the product
// library's printf engine first (there is one engine, in TLLIB), so the
// text is never read as a format.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// Message fields of the status bar.
constexpr int MSG_FIELD_Status = 1;   // status (left)
constexpr int MSG_FIELD_Command = 2;  // command name
constexpr int MSG_FIELD_Prompt = 3;   // prompt / progress message
constexpr int MSG_FIELD_Error = 4;    // error field
constexpr int MSG_FIELD_Count = 4;

// Message-centre priorities and alert types as callers pass them.
constexpr int OUTPUTMESSAGE_PRIORITY_Error = 10;
constexpr int OUTPUTMESSAGE_PRIORITY_Warning = 11;
constexpr int OUTPUTMESSAGE_PRIORITY_Info = 12;
constexpr int OUTPUTMESSAGE_PRIORITY_Debug = 13;
constexpr int OUTPUTMESSAGE_ALERT_None = 0;
constexpr int OUTPUTMESSAGE_ALERT_Dialog = 1;
constexpr int OUTPUTMESSAGE_ALERT_Balloon = 2;

// Writes text into a message field (1 to 4); a blank text (" ") is how
// callers clear a field. ERROR for another field; a null text counts as "".
StatusInt mdlOutput_printf(int field, const WChar* text);
// Writes text into the prompt field or the command field (a null text
// clears it).
void mdlOutput_prompt(const WChar* text);
void mdlOutput_command(const WChar* text);
// Writes message number `number` of the message list `listId` of the
// resource file (null: the open files, most recently opened first) into
// the field, as mdlOutput_printf does. ERROR (the field unchanged) when no
// such message exists or the field is not 1 to 4.
struct RscFile;
StatusInt mdlOutput_rscPrintf(int field, RscFile* file, long listId, int number);
// Shows text in the error field and records it in the message centre with
// the error priority.
void mdlOutput_error(const WChar* text);
// Adds a message to the message centre (brief and detailed text, either may
// be null) and shows the brief text in the status field.
void mdlOutput_messageCenter(int priority, const WChar* brief, const WChar* detail, int alertType);
