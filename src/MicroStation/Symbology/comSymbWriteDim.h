// comSymbWriteDim: a dimension (alone or in a note) changed to a feature by
// building a dimension style that carries the feature's values and applying
// it to a copy of the element.
//
// Statuses are TLLIB_SUCCESS / TLLIB_ERROR. The dimension scale the user
// last accepted and the prompt's "Apply this scale" toggle are kept for the
// plug-in's lifetime, so that a Change All asks only at its first element.
#pragma once
#include "comSymbWrite.h"

class DimensionStyle;

// Writes the switched-on feature values into targetStyle, property by
// property, and takes over from elementStyle (may be null) what the feature
// does not set. elementNamedStyle (may be null): the style named on the
// element; with it an override bit is set only where the value changes.
// The feature record gets the style's annotation-scale values and its
// sizes divided by the annotation scale (callers pass a copy). message
// (wide, 1,024 units) starts as "Unknown internal error code: %d" with 147
// and takes the reason of a failure.
int comSymb_applyFeatureToDimStyle(DimensionStyle* targetStyle, const DimensionStyle* elementNamedStyle,
                                   const DimensionStyle* elementStyle, TLLIB_SYMBOLOGYDIALOG* feature,
                                   DgnModelRef* model, TChar* message, SYMBOLOGY_WRITE_PARAMS* params);

// The remembered dimension scale and toggle (for the driver of tests).
double comSymbWriteDim_rememberedScale();
void comSymbWriteDim_setRemembered(double scale, bool apply);
