// conformFind: searching a model for elements that match a feature.
#include "conformFind.h"

UInt32 conformFind_byFeature(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, UInt32* startPos,
                             double tolerance, double errorScale)
{
    return 0;
}
