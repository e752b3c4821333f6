// toolsHooks: the list-box and dialog hooks of the tools' choosers: the
// level, colour, weight and line-style pickers and the choose-text dialog.
//
// A picker fills its list when it is created, with the stored choice
// selected, and stores the choice when it goes: the colours, weights and
// styles as a range list ("1-3,7") in gSettings (ColourRange, WeightsRange,
// StylesRange) and in the chooser's text (dialog_getChooserState); the
// levels as a "," list of names in the chooser's level list.
#pragma once
#include <string>
#include <vector>

#include "dialogIds.h"
#include "tlTypes.h"
#include "toolsItemIds.h"

class MSDialog;
class StringList;
struct DialogMessage;
struct DialogItemMessage;

constexpr long TOOLSHOOKS_LEVEL_PICKER = 41074;
constexpr long TOOLSHOOKS_COLOUR_PICKER = 41075;
constexpr long TOOLSHOOKS_WEIGHT_PICKER = 41076;
constexpr long TOOLSHOOKS_STYLE_PICKER = 41077;
constexpr long TOOLSHOOKS_LEVEL_MASK = 41033;
constexpr long TOOLSHOOKS_TABLE_SELECTOR = 41205;
constexpr long TOOLSHOOKS_CHOOSE_TEXT = 41282;
constexpr long TOOLSHOOKS_CHOOSE_TEXT_MODE = 41283;

// The values as a range list: runs of three or more consecutive values as
// "low-high", others alone, joined by "," in ascending order ("1-3,5").
std::string toolsHooks_rangeListOf(std::vector<int> values);
// The values a range list names between low and high (members "n" and
// "n-m", separated by "," or blanks; others are passed over), ascending,
// each once.
std::vector<int> toolsHooks_valuesOf(const char* rangeList, int low, int high);

void toolsHooks_levelPicker(DialogItemMessage* message);
void toolsHooks_colourPicker(DialogItemMessage* message);
void toolsHooks_weightPicker(DialogItemMessage* message);
void toolsHooks_stylePicker(DialogItemMessage* message);
// Hook 41033: the level map's list (42220 of dialog 33): on create the
// active model's levels with those that the level map's names match
// (extended wildcards, case ignored) selected; on destroy the selected
// levels become the names, followed, with KeepUnmappedLevelCodes, by the
// names that matched no level.
void toolsHooks_levelMask(DialogItemMessage* message);
// Hook 41205: the feature-table selector's list (36810 of dialog 78). On
// create it lists the dictionaries of the active discipline folder (native
// storage; the chooser's mode 1) or the tables of the attached database
// (mode 0), without those named in _TRELVAMOND_DISALLOWED_TABLE_NAMES; the
// chooser's tables are selected again (the first scrolled to the top). For
// a user without the modify-standard privilege and with
// _TRELVAMOND_ALLOWED_TABLE_NAMES set, only the allowed rows are enabled.
// On destroy the selection becomes the chooser's "," list; a double click
// presses OK.
void toolsHooks_tableSelector(DialogItemMessage* message);
// Hook 41282: the choose-text dialog's size (stored, first 246 x 42 dialog
// units; a resize keeps at least 180 pixels wide and a height of a multiple
// of 14 pixels, at least 36) and the layout of its items by chooseTextMode.
void toolsHooks_chooseTextDialog(DialogMessage* message);
// Hook 41283: the mode group; a change lays the dialog out for the mode.
void toolsHooks_chooseTextMode(DialogItemMessage* message);
// Lays the choose-text dialog out for chooseTextMode (below). Nothing for
// a null dialog.
void toolsHooks_layoutChooseText(MSDialog* dialog, bool modeChanged);
