// draft: feature activation, the one road every drafting menu takes.
//
// A picked feature becomes the replacement of the conform dialog's current
// element (conform change), is applied to the selection set (conform to)
// or is made ready for placement: its key-in text is sent to the host piece
// by piece ("a;b;c"), sizes rescaled to the drawing scale and the
// annotation scale, and the settings no key-in expresses are set directly.
// Every key-in goes through the host's input queue synchronised, not
// literal, at the end of the queue, from input source DRAFT_KEYIN_SOURCE
// unless a rule says otherwise.
//
// The active drafting feature lives in gSettings.dialog.draft
// (iActiveFeatureID, cActiveFeatureNameA, cActiveKeyinA, iActiveCmdType).
// Results are TLLIB_SUCCESS or TLLIB_ERROR (0x8000) unless said otherwise.
#pragma once
#include <cstdint>
#include <string>

#include "draftDialog.h"
#include "featureTypes.h"
#include "msTypes.h"
#include "tlTypes.h"

class MSDialog;

// The input source the sender's key-ins are reported to come from, and the
// one of the literal "place text" it sends first.
constexpr int DRAFT_KEYIN_SOURCE = 418;
constexpr int DRAFT_LITERAL_KEYIN_SOURCE = 400;

// How the active feature was activated (gSettings.dialog.draft.iActiveCmdType).
constexpr int DRAFT_CMD_PLACE = 0;
constexpr int DRAFT_CMD_CONFORM_TO = 1;
constexpr int DRAFT_CMD_CONFORM_CHANGE = 4;

// Activates a feature. window: the dialog whose title shows the action, or
// null; root: the tree in which the id is looked up when no record is
// given; feature: the record, or null; name: the display name for the
// title; keyin: the feature's key-in text; id: its id. A separator gives
// TLLIB_ERROR and changes nothing; so does a feature the active model does
// not allow (its warning in box MSGBOX_ERROR) and a menu entry without a
// record and without a positive id ("Unknown feature activated ...").
int draft_callByFeature(MSDialog* window, TLLIB_SYMBOLOGYFEATURE* root, TLLIB_SYMBOLOGYFEATURE* feature,
                        const TChar* name, const TChar* keyin, int id);
// Sends the key-in text; the id names the feature (in the loaded tree)
// whose rules apply. TLLIB_SUCCESS when the text was not empty.
int draft_callFeatureKeyin(const TChar* keyin, int featureId);
// The data-point and reset functions of the conform-to primitive.
void draft_dataFunc(const DPoint3d* point, int view);
void draft_resetFunc();
// Closes and reopens the drafting dialogs on the loaded tree when any is
// open; TLLIB_ERROR when none was. Called after every change of the tables.
int draft_initialise();
// Chooses the feature as the conform dialog's replacement for the current
// error; TLLIB_ERROR when the conform dialog is not open.
int draft_matchConformFeature(const TLLIB_SYMBOLOGYFEATURE* feature);
// Walks the siblings from first and, depth first, their children as the
// drafting menus show them: hidden (draft_isFeatureHidden with
// draft_getHideDraftHidden) and flagged (0x20) features are neither visited
// nor descended into. visit returning non-zero ends the walk with that
// feature. The fifth pointer-sized member of the user block is saved
// before each sibling and restored after it.
typedef int (*DRAFT_VisitFunc)(TLLIB_SYMBOLOGYFEATURE* feature, void* userBlock);
TLLIB_SYMBOLOGYFEATURE* draft_modifyFeatureList(TLLIB_SYMBOLOGYFEATURE* first, DRAFT_VisitFunc visit, void* userBlock);

// Makes the feature the active drafting feature: its name (cut at a
// character boundary to fit), key-in text and id into gSettings.dialog.draft.
void draft_setActiveFeature(const TLLIB_SYMBOLOGYFEATURE* feature);
// Clears the drafting chain (its first feature and its pending waits), as
// every menu does before it activates a feature.
void draft_clearChain();
// Copies narrow text into a narrow settings field of the given capacity (a
// null text as empty): the fields are of fixed size, so a longer text is cut
// by bytes at a UTF-8 character boundary, as intended.

void draft_copyField(char* field, size_t capacity, const char* text);
