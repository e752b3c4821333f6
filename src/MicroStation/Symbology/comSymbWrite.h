// comSymbWrite: writing a feature's tags to an element.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

// *status of comSymbWrite_applyTagsToHeader when the user stopped the change.
constexpr int COMSYMBWRITE_STATUS_ABORT = 2;

// Makes the tags of the element at the position match the feature: with
// none of the feature's tag switches on, or without tag values, the element
// is left as it is. *status (may be null): 0, COMSYMBWRITE_STATUS_ABORT
// when the user stopped, 0x8000 when the element cannot be read. Returns
// the element's position afterwards (0 when it cannot be read). The two
// flags and message (1,024 units, may be null) are those of the feature
// rewrite.
//
// Tag values are not written yet: a feature that carries them (its tag
// values switch on and a value text) leaves the element's tags as they are,
// gives 0x8000 and position 0, and puts a warning into message.
UInt32 comSymbWrite_applyTagsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                      const ELEMENT_SYMBOLOGY* symbology, int* status, bool continuing,
                                      bool interactive, TChar* message);
