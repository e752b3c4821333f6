// conformByRangesHooks: the conform-by-ranges dialog (dialog 65). A feature
// whose draft-by-ranges switch is on allows ranges of values; when it fixes
// an element the dialog lets the user pick the values to apply within those
// ranges. It starts from the element's own values, keeps those the feature
// allows, offers only the allowed entries in its pickers, checks typed sizes
// against the allowed ranges at the current drawing scale, and hands the
// chosen symbology back (conformDialog_getDraftByRangesSettings).
//
// It edits gSettings.dialog.conform.byRanges: sizes in UORs at the scale
// the dialog shows them, the cell scales in cellScaleX to cellScaleZ.
// Without the dialog or a chosen feature every function returns without
// change.
#pragma once
#include "conformItemIds.h"
#include "dialogIds.h"
#include "featureTypes.h"
#include "msTypes.h"

class MSDialog;
struct DgnModelRef;
struct DialogItemMessage;

constexpr long CONFORMBYRANGES_HOOK_GENERAL = 41060;
constexpr long CONFORMBYRANGES_HOOK_COMBO = 41061;
// Items of dialog 65: conformItemIds.h.

// The chosen feature into out: while a by-ranges question is open the
// settings asked about; with the conform dialog open the chosen row's
// candidate; else the loaded feature whose id is ulByRangesFeatureId.
// 0; 0x8000 when none (with the conform dialog open: also when no element
// error is shown).
int conformByRangesHooks_getActiveFeature(TLLIB_SYMBOLOGYFEATURE* out);
// The feature's draft-by-ranges switch when drafting by ranges is
// configured (_TRELVAMOND_DRAFT_BY_RANGES), else false.
bool conformByRangesHooks_isFeatureConformByRanges(const TLLIB_SYMBOLOGYDIALOG* candidate);
// Closes dialog 65 when it is open.
void conformByRangesHooks_close();
// Fills the dialog from the chosen feature and the current error.
void conformByRangesHooks_initializeFeature();
// Rebuilds the level picker and the pickers whose values follow the level
// (colour, style, weight when ByLevel or their range holds "ByLevel").
// 0x8000 without the dialog or feature.
int conformByRangesHooks_rebuildV8SymbologyByLevel(DgnModelRef* model, UInt32 levelId, const char* levelName,
                                                   const TLLIB_SYMBOLOGYFEATURE* feature);
// Writes the five hints "(%s)" from the feature's range lists at the scale.
void conformByRanges_updateHintsByScale(const TLLIB_SYMBOLOGYFEATURE* feature, double scale);
// Asks for the values of a by-ranges feature in dialog 65 (modal; the
// drafting by-ranges dialog is closed first). OK fills the settings'
// symbology from the chosen values and returns 0; anything else, or null
// settings, 0x8000. The name says who asks: the conform dialog's change.
int conformDialog_getDraftByRangesSettings(TLLIB_SYMBOLOGYDIALOG* settings);

// Hooks: 41061 the pickers and the scale list, 41060 the texts and toggles.
void conformByRangesHooks_comboBox(DialogItemMessage* message);
void conformByRangesHooks_general(DialogItemMessage* message);
