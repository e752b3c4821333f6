// comSymbMatchTypes: the symbology-text helpers that the feature stores use:
// the element-type list of a feature (Match_Types) and the user-data
// signatures.
//
// These belong with the rest of the symbology comparison (comSymb); they
// live in their own file until that module takes them over.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

// Writes the element-type mask of the settings as a list ("3-4,6,16"),
// runs of consecutive types folded into ranges. 0; 0x8000 when no type is
// set or an argument is null (out is then empty). out holds 512 units.
int comSymb_buildMatchTypesString(TChar* out, const TLLIB_SYMBOLOGYDIALOG* settings);
// Sets the element-type mask from a list of types and ranges ("3-4,6");
// the mask is cleared first. Types outside 0-110 and characters that are
// not part of a number or range are passed over; the text ends at its
// terminator, blanks before it included. 0; 0x8000 for a null argument.
int comSymb_buildMatchTypesFromString(const TChar* text, TLLIB_SYMBOLOGYDIALOG* settings);
// The user-data type 1 to 4 of a linkage signature, else 0.
int comSymb_getUserDataTypeFromSig(unsigned int signature);
// The owning application's type number of a linkage id; 0 when none.
int comSymb_getThirdPartyType(unsigned int linkageId);
