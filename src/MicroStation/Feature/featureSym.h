// featureSym: the default name of a feature (a short description of its
// symbology) and the symbology of the "by ranges" dialog settings.
#pragma once
#include "byRangesTypes.h"
#include "featureTypes.h"
#include "tlTypes.h"

// The name a feature gets when nobody names it: its owner application's
// name, the type label (the symbology's element-type name; an empty label
// becomes the feature type's name and a hatch's label its pattern kind's
// name, both written back into the settings) and words such as " lv='%s'"
// and " co=%s" for the values whose switches are on. Without
// withSymbologyWords the secondary words (weights of texts, fills, dimension
// text placement ...) are left out. The name is cut to maxLength characters
// at a blank outside single quotes; out holds maxLength + 1 units.
// 0; 0x8000 for a null settings or output.
int featureSym_getDefaultName(TLLIB_SYMBOLOGYDIALOG* settings, TChar* out, bool withSymbologyWords, int maxLength);
// The same name without writing the type label back (the settings stay as
// they are).
int featureSym_getDefaultNameOf(const TLLIB_SYMBOLOGYDIALOG* settings, TChar* out, bool withSymbologyWords,
                                int maxLength);

// Fills the level, colour, line style, weight, dimension and text style and
// font names, text and dimension text sizes and cell scale of the symbology
// from the by-ranges settings, the sizes converted from UORs at the shown
// scale to master units of the feature. Nothing for a null argument.
int featureSym_getSymbologyByRanges(ELEMENT_SYMBOLOGY* symbology, const BYRANGES_SETTINGS* ranges);
