// draftByRangesHooks: the draft-by-ranges dialog (DRAFT_BYRANGES_DIALOG_ID).
//
// A feature may allow ranges of values instead of single ones. When such a
// feature is activated from a drafting menu the dialog opens beside the
// drafting dialogs and lets the user pick, within what the feature allows,
// the values the next placement uses; every pick goes to the host's active
// settings at once. It edits gSettings.dialog.draft.byRanges; the feature
// shown is always the active drafting feature (iActiveFeatureID in the
// loaded tree). Results are TLLIB_SUCCESS or TLLIB_ERROR unless said.
#pragma once
#include "featureTypes.h"
#include "msTypes.h"
#include "tlTypes.h"

class MSDialog;
struct DgnModelRef;
struct DialogItemMessage;

// Closes the dialog when it is open; the close status, 0 when it was not.
int draftByRangesHooks_close();
// True when drafting by ranges is configured (_TRELVAMOND_DRAFT_BY_RANGES)
// and the active drafting feature exists with its draft-by-ranges switch on.
bool draftByRangesHooks_isFeatureDraftByRanges();
// Loads the active feature into the dialog; TLLIB_ERROR when the dialog is
// not open or the feature is not found.
int draftByRangesHooks_initialiseFeature();
// Sizes the dialog for the feature's type.
void draftByRangesHooks_resize(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* feature);
// Sends the text height and width again (the active font first). 0.
int draftByRangesHooks_resetActive(const TLLIB_SYMBOLOGYFEATURE* feature);
// Rewrites the five hints from the feature's range lists scaled by scale.
void draftByRanges_updateHintsByScale(const TLLIB_SYMBOLOGYFEATURE* feature, double scale);
// Builds one hint: "(%s)" around the range list with every member scaled,
// cut after whole members to 56 characters with "..." when longer.
void draftByRanges_buildHint(char* hint, size_t capacity, const char* range, double scale, bool workingUnits);
// Sends "th=%lf" or "dimension text height %lf" (and the width forms)
// through draft_callFeatureKeyin for the active feature.
int draftByRanges_sendTextHeightCmd(double height, bool dimension);
int draftByRanges_sendTextWidthCmd(double width, bool dimension);

// The scale list: one row per member of the active multi-scale list, or
// the active scale ("%.5lf") alone (draftByRanges_insertMultiscaleStringToListModel). The caller owns the model.
struct ListModel* draftByRanges_buildScaleList();
// Rebuilds the level picker and the pickers that show ByLevel values for
// the level; the status of the last picker built.
int draftByRangesHooks_rebuildV8SymbologyByLevel(DgnModelRef* activeModel, DgnModelRef* levelModel, UInt32* levelId,
                                                 const char* levelName);

// Hooks: the dialog (41085), its combo boxes and toggles (41054) and its
// size items (41053).
void draftByRangesHooks_dialog(struct DialogMessage* message);
void draftByRangesHooks_comboBox(DialogItemMessage* message);
void draftByRangesHooks_general(DialogItemMessage* message);
