// featureText: a feature's settings as the text people read - the full
// description (every attribute the settings check, one line or several) and
// its short summary for confirmation messages - and the full description
// read back into settings.
//
// Texts are wide; the settings' own texts are narrow and are widened for
// output. Results are TLLIB_SUCCESS / TLLIB_ERROR.
#pragma once
#include "featureTypes.h"
#include "symbologyTypes.h"
#include "tlTypes.h"

// The callers' buffer of the short summary, in units with its terminator.
constexpr int FEATURETEXT_SHORT_SIZE = 512;

// Appends the full description of the settings to *descriptionText (a
// heap-grown string; null or existing text, nothing is cleared).
//  separator       put between items: "; " (reports), ";" or a line feed
//  nameLineLength  cells: a line feed follows the cell-name part when the
//                  text is then shorter than this (0: never)
//  brief           library phrase " in library: " and no secondary items
//  multiLine       the header and each group of items end their line
//  header          0 none, 1 element type, 2 feature type
//  actualSize      the stored sizes are at actual size ("actual size"), else
//                  "unscaled"
//  beforeScaling   label of the drawing-scale lines: "before scaling", else
//                  "after scaling"
//  showRanges      range texts where the range toggles are on
// 0x8000 for null settings (nothing appended); otherwise 0 when the
// description holds text afterwards, 0x8000 when it is still null.
int featureText_getFullDescription(TChar** descriptionText, const TLLIB_SYMBOLOGYDIALOG* settings,
                                   const TChar* separator, int nameLineLength, bool brief, bool multiLine, int header,
                                   bool actualSize, bool beforeScaling, bool showRanges);

// The short summary of the feature into out (FEATURETEXT_SHORT_SIZE units;
// cleared first). Items are joined by ", "; an item that would not fit ends
// the summary, which then closes with the item "[etc]". 0x8000 for a null
// out or feature (out untouched), else 0.
int featureText_getSymbologyDescription(TChar* out, const TLLIB_SYMBOLOGYFEATURE* feature, bool withElementType,
                                        bool withFeatureType);

// Reads a full description into the settings, item by item by label (the
// single-line and the multi-line forms). separator: the item separator it
// was written with (its first 9 characters are used); the fourth argument
// is not used; cellContext: items only a cell has make the feature a cell
// feature; clearFirst: the settings are zeroed first. Items it cannot read
// are skipped. 0x8000 for null settings, else 0.
int featureText_getFeatureByFullDescription(TLLIB_SYMBOLOGYDIALOG* settings, const TChar* descriptionText,
                                            const TChar* separator, int unused, bool cellContext, bool clearFirst);

// Reads one terminator-symbol text ("Default", "Symbol 'c' font: n",
// "Cell 'name'") into the record. 0 when recognised, else 0x8000 (also for
// null arguments).
int featureText_readTerminatorSymbol(DIM_TERMINATOR_SYMBOL* symbol, const TChar* text);
