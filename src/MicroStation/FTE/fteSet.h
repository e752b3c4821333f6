// fteSet: the symbology setter (modal dialog 55). It sets level, colour,
// weight, line style and hidden state on the features selected in the
// editor at once, or edits one settings body for the report dialog. It
// works on the edited settings symbologyDialog and on its own copy of the
// caller's multi-set record, which says which item groups it shows, which
// values differ among the selected features and which the user changed.
#pragma once
#include <cstdint>

#include "dialogIds.h"
#include "featureTypes.h"
#include "tlTypes.h"

class MSDialog;
struct DialogItemMessage;
struct DialogMessage;

constexpr int FTESET_HOOK = 41047;

// The multi-set record (36 one-byte flags in three groups of twelve).
// show: 0 level, 1 colour, 2 weight, 3 line style, 4 hidden state, 5 hidden
// mode. differs (values not all alike) and changed (set by the user):
// 0-3 the level, colour, weight and line-style check switches, 4 the hidden
// state, 7 the level name, 8 colour, 9 weight, 10 line style, 11 hidden
// mode; changed 6 is the drop-down toggle 35108. Other bytes are unused.
struct FTESET_SWITCHES
{
    uint8_t show[12];
    uint8_t differs[12];
    uint8_t changed[12];
};
static_assert(sizeof(FTESET_SWITCHES) == 36, "FTESET_SWITCHES layout");

// Indexes into the groups (show uses 0 to 5).
enum FTESET_FLAG : int
{
    FTESET_LEVEL_CHECK = 0,
    FTESET_COLOUR_CHECK = 1,
    FTESET_WEIGHT_CHECK = 2,
    FTESET_STYLE_CHECK = 3,
    FTESET_HIDDEN = 4,
    FTESET_HIDDEN_MODE_SHOWN = 5,
    FTESET_DROPDOWN = 6,
    FTESET_LEVEL = 7,
    FTESET_COLOUR = 8,
    FTESET_WEIGHT = 9,
    FTESET_STYLE = 10,
    FTESET_HIDDEN_MODE = 11,
};

// The palette colours of an item whose value differs among the selected
// features (unless the user changed it) and of every other item.
constexpr int FTESET_COLOUR_DIFFERS = 4;
constexpr int FTESET_COLOUR_PLAIN = 0;

// The open setter, or null.
MSDialog* fteSet_getDialog();
// True when the dialog is not null and is the open setter.
bool fteSet_isDialog(MSDialog* dialog);

// Opens the setter for the features selected in the editor's list box
// (first is the first loaded table's root): it starts with the first
// selected feature that is neither a group nor a separator, marks what
// differs among the selected features and, on OK, writes only what the user
// changed into every selected feature and marks their tables modified (0).
// 0x8000 without the editor, without a selected row or on Cancel (nothing
// written). The lists are refreshed and the selection restored in every
// case where the setter opened.
int fteSet_multiSetSymbology(TLLIB_SYMBOLOGYFEATURE* first, const FTESET_SWITCHES* switches);

// The setter on one settings body (the report dialog's symbologies): the
// setter runs on symbologyDialog with a copy of the record; on OK
// symbologyDialog is copied into settings and the setter's record back into
// switches: 0. 0x8000 on Cancel or a null argument (nothing written).
int fteSet_getSymbology(TLLIB_SYMBOLOGYDIALOG* settings, FTESET_SWITCHES* switches);

// Shows symbologyDialog and the hidden choices in the setter's items, paints
// each item FTESET_COLOUR_DIFFERS when its differs flag is set and its
// changed flag is not, and shows the groups the record asks for (a value
// only while its check is on; the hidden mode enabled only while hiding).
// 0; 0x8000 for a null argument.
int fteSet_updateItems(MSDialog* dialog, const TLLIB_SYMBOLOGYDIALOG* settings, const FTESET_SWITCHES* switches);

// The setter's dialog hook (41047): refreshes the items when it opens.
void fteSet_dialogHook(DialogMessage* message);
// The setter's share of the item hooks: a value the user changed in the
// setter goes into symbologyDialog (or the hidden choices), its changed flag
// is set and the items refreshed. True when the message was the setter's
// (the editor's item and combo-box hooks then do nothing more).
bool fteSet_itemHook(DialogItemMessage* message);

// Key-in 0x03101a00: the setter on the editor's selection with the level,
// colour, weight, style and hidden groups shown.
int fte_setSymbologyKeyin(const TChar* argument);
