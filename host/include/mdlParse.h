// The key-in parser's view of commands: a command of a task by its number
// back to the key-in that runs it.
//
// The stand-in knows the key-in words of a command when the driver has
// defined them (dgnhost_defineKeyinWords); the words of the host's own and
// the plug-in's command tables are not looked up here.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// The full key-in of a command into out (capacity units): the command's
// key-in words for the task and number, a blank and the unparsed text when
// there is any; the unparsed text alone when the words are not known.
// ERROR for a null out or a capacity below 1 (the text is cut to fit).
StatusInt mdlParse_reconstructFullKeyin(WChar* out, int capacity, const WChar* taskId, UInt64 commandNumber,
                                        const WChar* unparsed);

// ---- driver ------------------------------------------------------------------------
// Defines the key-in words of a task's command number (task ids compared
// without regard to case); dgnhost_clearKeyinWords forgets them all.
void dgnhost_defineKeyinWords(const WChar* taskId, UInt64 commandNumber, const WChar* words);
void dgnhost_clearKeyinWords();
