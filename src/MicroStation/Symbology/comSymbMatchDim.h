// comSymbMatchDim: the dimension and pattern values of an element against a
// dimension, note or hatch feature. Both delegates follow the comparison's
// rules (COMSYMBMATCH_TEST): each test runs when its switch is on, a
// failure flags its switch, appends its text (the feature's value), stops
// when asked and is counted; a pass counts passed + 1 and 100 points
// unless said otherwise.
#pragma once
#include "comSymbMatch.h"

// The 33 dimension tests in order; the level colours and line-style names
// let the score functions judge ByLevel values.
bool comSymbMatch_dim(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                      double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                      bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                      DgnModelRef* model, UInt32 featureLevelColour, UInt32 elementLevelColour,
                      const TChar* featureLevelStyle, const TChar* elementLevelStyle);
// The seven pattern tests, each only when the element's pattern carries its
// modifier bit (spacing 0x1, angle 0x2, scale 0x10, cell 0x20, style 0x80,
// weight 0x100, colour 0x200).
bool comSymbMatch_hatch(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                        double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                        bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                        DgnModelRef* model, UInt32 featureLevelColour, UInt32 elementLevelColour,
                        UInt32 featureLevelWeight, UInt32 elementLevelWeight, const TChar* featureLevelStyle,
                        const TChar* elementLevelStyle);
