// comSymb: comparing a feature's settings with an element's symbology, and
// the symbology-text predicates.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

// True when the element matches the feature. The optional outputs: the
// mismatch text (a dynamic string the caller frees), the differences
// record (a flag set where the switch of each differing property sits) and
// the score. With stopAtFirst the comparison ends at the first difference.
//
// This comparison covers the element type (the feature's element-type mask
// when it has one), the level (name, or the level range list with use
// ranges), the colour, the weight and the line style, each when its switch
// is on; the cell, text, dimension, pattern, tag and size tests are not
// made yet.
bool comSymb_match(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology, double drawingScale,
                   double tolerance, double errorScale, const TChar* multiScaleList, TChar** mismatch,
                   bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst, MATCH_SCORE* score,
                   DgnModelRef* model);
// True when the symbology text begins or ends with "ByLevel" / "ByCell"
// (without regard to case).
bool comSymb_isByLevel(const TChar* text);
bool comSymb_isByCell(const TChar* text);
