// scan: element scans of the tools.
#include "scan.h"

int scan_processMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, void* outputs,
                                 int options, SCAN_MatchFunc callback)
{
    return TLLIB_ERROR;
}
