// ftePick: the pickers beside the option dialogs' text fields and the row
// key-ins of the list-box modify box. A picker lets the user choose a
// field's value (a range dialog, a selection box, a row editor, the feature
// selector, a file request), writes the choice into symbologyDialog and
// commits it: while the conform engine's change-criteria dialog (96) is
// open only that dialog's items are
// synchronised and the editor's feature stays as it was; otherwise the
// selected feature takes the settings (fteDialog_saveChanges, or
// featureTable_commitChange where the key-in text and default name must
// follow). Pickers need an open option dialog of the editor or dialog 96
// and stop silently otherwise; a chooser that does not answer OK leaves the
// field as it was. Each returns 0.
#pragma once
#include <string>

#include "dialogIds.h"
#include "tlTypes.h"

// The option dialogs' multi-state button beside the chained features: with
// the focus on it a picked feature is chained after placement.
constexpr int FTEPICK_CHAIN_BUTTON = 34498;
// Lists written into the 255-character fields are cut at their last
// separators until they fit; no "..." marks the cut.
constexpr int FTEPICK_LIST_LIMIT = 255;

// 0x03101000: with the text (3) or note (6) option dialog open and dialog
// 96 closed, opens the window of the text style's components (15) titled
// "Components of Text Style: '%s'" with the feature's text style.
int fte_showTextStyleComponentsKeyin(const TChar* argument);
// 0x03101100: the feature's level range with its numbers and ranges turned
// into the active model's level names, chosen in the level chooser (71);
// the choice is fitted to 255 characters (the user may be asked to keep
// level numbers instead) and stored only when that answers OK.
int fte_levelNamesKeyin(const TChar* argument);
// 0x03101200, 0x03101300, 0x03101400: the colour (72), weight (74) and
// line-style (73) range dialogs over the field's text, with the feature's
// level's id when the active model has that level.
int fte_colourRangesKeyin(const TChar* argument);
int fte_weightRangesKeyin(const TChar* argument);
int fte_styleRangesKeyin(const TChar* argument);
// 0x03101500, 0x03101600, 0x03101700: the active model's text styles
// ("Select Text Styles", column "Text Styles"), dimension styles ("Select
// Dimension Styles", "Dimension Styles") or fonts ("Select Fonts", columns
// "Num" and "Font Name"), preselected with the field's list; OK stores the
// chosen names joined with ",".
int fte_selectTextStylesKeyin(const TChar* argument);
int fte_selectDimStylesKeyin(const TChar* argument);
int fte_selectFontsKeyin(const TChar* argument);
// 0x03102300: with the right to edit features, the feature selector
// "Select Feature To Match" offers the text features; the full name of the
// one picked becomes the feature whose symbology the tags must have.
int fte_selectFeatureToMatchKeyin(const TChar* argument);
// 0x03102400: with the right to edit features, one "*.mvba" file chosen in
// the file request "Select MicroStation VBA macro project file" becomes the
// tag macro project, by its name alone when the folders of
// "$(MS_VBASEARCHDIRECTORIES)" find it, else by its full path.
int fte_selectVBAProjectKeyin(const TChar* argument);
// 0x03102700: with the right to edit features and an open option dialog,
// the feature picked in the selector "Select a Feature" becomes the
// feature chained after placement when the option dialog's focus is on the
// chain button (FTEPICK_CHAIN_BUTTON), else the feature chained on reset
// (full names, at most 253 characters).
int fte_selectChainFeatureKeyin(const TChar* argument);
// 0x03102800: the "Allowed String Patterns" row editor over the feature's
// text-string patterns (members separated by the grave accent, quoted with
// the double quote); OK stores the rows joined, cut to whole patterns.
int fte_editAllowedStringsKeyin(const TChar* argument);
// 0x03102d02: the "Item Type Properties" box over the item-type libraries
// of the active model, seeded with the feature's item-type requirements;
// OK stores the set rows (at most 767 characters). Needs the right to edit
// features; nothing without item-type libraries.
int fte_itemTypePropertiesKeyin(const TChar* argument);
// 0x03102200, 0x03102d05, 0x031c0400: with the right to edit features,
// the locate tool that copies the picked element's tags, item types or
// user-data attribute into symbologyDialog starts; otherwise nothing.
int fte_readTagsKeyin(const TChar* argument);
int fte_readItemTypesKeyin(const TChar* argument);
int fte_readUserDataKeyin(const TChar* argument);
// 0x031c0200: a cell library chosen in "Find Cell Library" (from the
// feature's library, else the folders of MS_CELL), by its attach name along
// "$(MS_CELL)". With the cell selector (49) open the selector takes it and
// lists its cells; else with dialog 96 open the edited feature takes it and
// dialog 96 shows it; else, with the editor's list, the selected feature
// takes it. Needs the right to edit features unless the selector or dialog
// 96 is open (else the no-privilege message naming "Feature Table Editor").
int fte_browseCellLibraryKeyin(const TChar* argument);
// 0x031c0300: flips the prompt switch that checks cell levels and updates
// the editor's menu bar.
int fte_toggleCheckCellLevelsKeyin(const TChar* argument);

// 0x03260101 to 0x03260103, on the open list-box modify box (dialog 59007,
// list 59800): a new row (asked in the text box "String", preset with the
// selected row), the selected row deleted (the row then at its index
// selected) or rewritten. Each needs a login (New does nothing without one;
// Delete and Modify open the connect dialog first) and the "Administrator"
// right (else the no-privilege message naming it); nothing without the open
// box or, for Delete and Modify, a selected row.
int fte_listRowNewKeyin(const TChar* argument);
int fte_listRowDeleteKeyin(const TChar* argument);
int fte_listRowModifyKeyin(const TChar* argument);

// Cuts a list at its last separators until it has at most limit
// characters (whole members only; a separator inside double quotes does
// not count). The list as it is when it fits.
std::u16string ftePick_cutToWholeMembers(const std::u16string& list, char16_t separator, size_t limit);
