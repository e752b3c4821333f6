// comSymbMatchText: the text values of an element against a text or note
// feature: text style and what the style fixes, font, line spacing, size,
// proportion, override colour, the string and its case, slant and
// upside-down placement. Each test follows the comparison's rules
// (COMSYMBMATCH_TEST).
//
// Text-style property groups (bits of styleOverrides and of a feature's
// text-check flags) with the words of the difference texts, in the order
// in which they are compared: 0x80 "underline"/"overline", 0x40 "just", 0x20
// "char spacing", 0x10 "slant"/"bold"/"font style", 0x4 "Line Spacing"
// (text nodes), 0x200 "line-spacing type" (text nodes), 0x2 "width"/
// "height", 0x8 "colour", 0x1 "font", 0x100 "misc.".
#pragma once
#include "comSymbMatch.h"

struct TextParamWide;
struct TextSizeParam;

bool comSymbMatch_text(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                       double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                       bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                       DgnModelRef* model, UInt32 featureLevelColour, UInt32 elementLevelColour);

// Compares, group by group, the element's text values with its text
// style's. Without a difference list, differences record and similarity
// the first differing group ends it (false). Otherwise every selected group
// is compared; a differing one flags the text-style-override switch (and
// the line-spacing, text-width, text-height, text-colour or font switch of
// its group) and the words of the differing groups make "style override
// (%s)". similarity (may be null): agreeing comparisons x 100 / all, 100
// when none was made. True when every group agrees.
bool comSymbMatch_textStyleOverrides(UInt32 groups, const ELEMENT_SYMBOLOGY* element, const TextParamWide* style,
                                     const TextSizeParam* styleSize, const TextParamWide* elementParams,
                                     TChar** differences, SYMBOLOGY_DIFFERENCES* flags, double errorScale,
                                     double tolerance, DgnModelRef* model, bool overrideAware, int* similarity);
