// conformGlobal: the file-level global checks that a conform run passes
// before its first element (the model name, the file name, the colour table,
// signature cells, title blocks, border sheets, scan borders, elements
// outside the border), held by the eight stage flags of gSettings; the fix
// rows that the match list offers while a check holds the run, and the fix
// that CONFORM CHANGE applies with the chosen row.
#pragma once
#include <cstdarg>
#include <string>
#include <vector>

#include "tlTypes.h"

class ListModel;
struct DgnModelRef;
struct MSElementDescr;
struct ZOR_Clip_Array_Struct;

// The members of a ";" list of the configuration: quotes (") removed, blanks
// and tabs trimmed; empty members kept. None for a null or empty list.
std::vector<std::u16string> conformGlobal_listMembers(const TChar* list);

// Clears the ten conform bytes (conformRunStarted, conformFixApplied and the
// eight stage flags).
void conform_clearGlobalSettings();
// Sets (or clears) all ten conform bytes: every check counts as passed.
void conform_setGlobalSettings(bool passed);
// The same with 1: the fence scan skips the checks this way.
void conform_ignoreGlobalSettings();
// Runs the checks whose stage flag is clear, in order; a check that is not
// configured passes at once. 0 when none failed (also when the names cannot
// be read: the two name checks are then passed over with their flags
// clear); 0x8000 when one failed: its text is in the conform dialog, its
// fixes in the match list, and its flag stays clear.
int conform_checkGlobalSettings();
// Sets the first clear stage flag, in the order of the checks; false when
// all eight were set already.
bool conform_setFirstClearStageFlag();

// The element callbacks of the outside-element check and its fixes
// (scan_processAllElements; the variadic arguments are the border clip
// array and an int counter). Each tests the element against the clips
// itself: the tally counts elements inside (the counter is the outside
// count; a second int* after it gets the inside count, may be null) and
// supported elements outside; select adds each supported outside element to
// the selection set; delete deletes it undoably. 0.
int conform_tallyInsideElements(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                                bool inside, UInt32 headerFilePos, va_list* args);
int conform_selectOutsideElements(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                                  bool inside, UInt32 headerFilePos, va_list* args);
int conform_deleteOutsideElements(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                                  bool inside, UInt32 headerFilePos, va_list* args);

// The fix rows of the check that holds the run (the first clear stage
// flag) into the match list; nothing while all eight are set.
void conformGlobal_addFixRows(ListModel* listModel);
// CONFORM CHANGE on a held check with the chosen row's text: applies the
// fix and shows its text (ending with "\n\nPress <Next> to continue." after
// a success, when conformFixApplied is set). True when it was applied.
bool conformGlobal_applyFix(const TChar* rowText);
