// The key-in parser's view of commands: a command of a task by its number
// back to the key-in that runs it.
//
// The key-in words of a command are those the driver defined for it
// (dgnhost_defineKeyinWords), else those of the task's loaded command tables
// (mdlParse_loadCommandTable).
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// The full key-in of a command into out (capacity units): the command's
// key-in words for the task and number, a blank and the unparsed text when
// there is any; the unparsed text alone when the words are not known.
// ERROR for a null out or a capacity below 1 (the text is cut to fit).
StatusInt mdlParse_reconstructFullKeyin(WChar* out, int capacity, const WChar* taskId, UInt64 commandNumber,
                                        const WChar* unparsed);
