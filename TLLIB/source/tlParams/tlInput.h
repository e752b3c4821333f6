// tlInput: key-ins and keystrokes sent to the host's input queue.
#pragma once
#include "tlTypes.h"

// The source a key-in sent as a dialog command is reported to come from.
constexpr int TLINPUT_SOURCE_DialogCommand = 416;

// Queues the key-in at the end of the host's queue, not literally and
// without task: synchronised (the host finishes it before going on) or as
// a dialog command (source TLINPUT_SOURCE_DialogCommand). Nothing for a
// null or empty text. Always 0.
int tlInput_sendStringAsDialogCmd(const TChar* keyin, bool synchronized);
// Queues a key-in with the host (mdlInput_sendKeyinFrom): literal non-zero
// means the text is taken literally; position INPUTQ_HEAD or INPUTQ_EOQ; the
// task id may be null; source the code the key-in is reported to come from.
// The host's status.
int tlInput_sendKeyinExtended(const TChar* keyin, int literal, int position, const TChar* taskId, int source);
// Types the text: one keystroke message (InputKeystrokeMessage, mdlInput.h)
// a character, queued at the end. Nothing for null. Always 0.
int tlInput_sendStringAsKeystrokes(const TChar* text);
