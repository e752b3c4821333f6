// scan: element scans of the tools.
#pragma once
#include "featureTypes.h"
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;

// Called for each element that matches: the element's file position, its
// model and the caller's outputs; 0 to go on.
typedef int (*SCAN_MatchFunc)(UInt32 filePos, DgnModelRef* model, void* outputs);

// Scans the model and calls the callback for each element that matches the
// feature; its status.
//
// The element scan is not built yet: nothing is scanned and the result is
// 0x8000.
int scan_processMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, void* outputs,
                                 int options, SCAN_MatchFunc callback);
