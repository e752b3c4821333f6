// conformFind: searching a model for elements that match a feature.
#pragma once
#include "featureTypes.h"
#include "tlTypes.h"

struct DgnModelRef;

// Searches the model from *startPos on for an element that matches the
// feature; its file position (and *startPos after it), 0 when none.
//
// The element scan and the symbology reader are not built yet: no element
// is found.
UInt32 conformFind_byFeature(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, UInt32* startPos,
                             double tolerance, double errorScale);
