// fteOptsHook: the option hints of the editor's option dialogs: for the
// options whose meaning depends on the value chosen (text and cell
// placement, their origins, the cell choice, the wait and reset commands,
// the wildcard levels) the explanation of the current value, shown in the
// dialog's help text item 40430. A value without an explanation shows
// nothing.
#pragma once
#include <functional>

#include "fteItemIds.h"
#include "msDialog.h"
#include "tlTypes.h"

// The string list of resources/fteHelp.rsc that holds the help texts by item
// type, item id and (for the value-dependent items) value.
constexpr long FTEOPTSHOOK_HELP_TABLE = 40430;

// Item kinds of the help table that the stand-in dialog manager has no item
// type of; the table keys them by these four-letter codes.
constexpr int FTEOPTSHOOK_ITEM_IconCmd = dialogItemTypeCode('I', 'C', 'm', 'd');
constexpr int FTEOPTSHOOK_ITEM_ButtonGroup = dialogItemTypeCode('B', 'G', 'r', 'p');
constexpr int FTEOPTSHOOK_ITEM_ColourPicker = dialogItemTypeCode('C', 'P', 'c', 'k');
constexpr int FTEOPTSHOOK_ITEM_LevelPicker = dialogItemTypeCode('L', 'P', 'c', 'k');
constexpr int FTEOPTSHOOK_ITEM_TabPage = dialogItemTypeCode('T', 'P', 'a', 'g');

// Shows the help text of the focused item in item 40430 of the dialog (the
// filter buttons 34640 to 34642: of the editor dialog): by the item type and
// id, for the value-dependent items by the current setting of
// symbologyDialog. An item type the table does not know shows "***
// Unimplemented item %d of type %d (%s) ***", a toggle id it does not know
// "*** Undocumented item %d of type %d (%s) ***"; any other unknown id shows
// nothing. Answers 0.
int fteOptsHook_showFocusHelp(MSDialog* dialog, int itemType, int itemId);
// Visits every row of the help table (type, id, value, text); the table is
// read from the open resource files. False when it cannot be read.
bool fteOptsHook_forEachHelpRow(const std::function<void(int type, int id, int value, const TChar* text)>& visit);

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
