// comSymbMatchTypes: the element-type list of a feature (Match_Types) as a
// range text and back.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Writes the element-type mask of the settings (entries 1 to 110) as a
// range text ("3-4,6,16"), runs folded into ranges. 0; 0x8000 when no type
// is set or an argument is null (out is then empty). out holds 512 units.
int comSymb_buildMatchTypesString(TChar* out, const TLLIB_SYMBOLOGYDIALOG* settings);
// Sets the element-type mask from a range text ("3-4,6"): entry t is set
// when the text names t and the feature's type allows element type t
// (feature_allowElmTypeByFeatureType with the feature's open flag and
// _TRELVAMOND_CHECK_SHAPESASLINEAR); a shared-cell instance (35) brings the
// definition (34). 0; 0x8000 (mask unchanged) for a null argument or a text
// that is not a list of numbers and runs.
int comSymb_buildMatchTypesFromString(const TChar* text, TLLIB_SYMBOLOGYDIALOG* settings);
