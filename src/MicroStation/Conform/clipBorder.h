// clipBorder: the scan-border shapes of a model (the plot shapes inside the
// border sheets) as a clip array.
#pragma once
#include "tlClip.h"
#include "tlTypes.h"

struct DgnModelRef;

// Fills the array with the clip of every plot shape (by the plot-shape
// feature names) found in the model's border sheets (the file list); with
// plotShapeExists a border sheet without a plot shape counts as missing.
// The number of shapes found.
//
// The border search is not built yet: no shapes are found.
// seam: until the scan borders land
int clipBorder_findAll(ZOR_Clip_Array_Struct* clips, DgnModelRef* model, const TChar* plotShapeNames,
                       const TChar* borderSheets, bool plotShapeExists);
