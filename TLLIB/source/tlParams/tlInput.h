// tlInput: sending key-ins to the host's input queue.
#pragma once
#include "tlTypes.h"

// Queues a key-in with the host (mdlInput_sendKeyinFrom): literal non-zero
// means the text is taken literally; position INPUTQ_HEAD or INPUTQ_EOQ; the
// task id may be null; source the code the key-in is reported to come from.
// The host's status.
int tlInput_sendKeyinExtended(const WChar* keyin, int literal, int position, const WChar* taskId, int source);
