// conformMatch: the Match key-in's accept step: the element picked in a
// view names the feature to choose in the conform dialog's match list.
#pragma once
#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

struct DgnModelRef;

// Reads the element at the position; when checking handles it and it may
// be selected, finds the first loaded feature its symbology matches (ranges
// by dialog.conform.scanType.iAllowRanges, which the feature dialog takes
// over) and chooses it in the match list (conformDialog_selectChosenFeature).
// Without a match: "This element does not match any entries in the loaded
// Feature Tables." (information box). 0 when chosen, else 0x8000.
int conformMatch_selectFeatureOfElement(TLLIB_SYMBOLOGYFEATURE* featureRoot, TLLIB_LINKEDLISTNODE* candidates,
                                        UInt32 filePos, DgnModelRef* model);
// The accept step of the Match key-in at the located element; then the
// host's current command is restarted for the next pick.
int conformMatch_acceptCallback(UInt32 filePos, DgnModelRef* model);
