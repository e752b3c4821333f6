// fteOptsHook: the option hints of the editor's option dialogs: for the
// options whose meaning depends on the value chosen (text and cell
// placement, their origins, the cell choice, the wait and reset commands,
// the wildcard levels) the explanation of the current value, shown in the
// dialog's help text item 40430. A value without an explanation shows
// nothing.
#pragma once
#include "tlTypes.h"

struct MSDialog;

constexpr int FTEOPTSHOOK_HELP_ITEM = 40430;

// Text placement method (0 Dialog, 1 Keyin, 2 Trelvamond, 3 User Defined,
// 4 Bilingual Text, 7 Text Editor).
void fteOptsHook_displayTextPlaceMethodHint(MSDialog* dialog, int method);
// Text origin (0 any point, 1 origin, 2 end point, 4 start point of the
// last element).
void fteOptsHook_displayTextDraftOriginModeHint(MSDialog* dialog, int mode);
// Cell origin (0 to 4).
void fteOptsHook_setCellDraftOriginModeHint(MSDialog* dialog, int mode);
// Cell placement method (0 to 5).
void fteOptsHooks_setCellPlaceMethodHint(MSDialog* dialog, int method);
// The cell choice of the edited feature (symbologyDialog.chooseCellMode, 0
// to 3).
void fteOptsHook_displayCellChoiceHint(MSDialog* dialog);
// The lead text (may be null), "\nWith option %d, the following
// expressions are allowed:\n" and the level's wildcard hints; nothing when
// the hints cannot be built.
void fteOptsHook_setRegExHint(MSDialog* dialog, const TChar* lead, int wildcardLevel);
// Append their first line, a line feed and the line of the value (0 to 3:
// the action of a wait or reset command; 0 to 5: the wait command's type)
// to the heap text; nothing for a value without a line.
void fteOptsHook_setWaitCommandComboHint(TChar** text, int mode);
void fteOptsHook_setResetCmdComboHint(TChar** text, int mode);
void fteOptsHook_setWaitCommandTypeComboHint(TChar** text, int type);
