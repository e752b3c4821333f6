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

// seam: until the scan criteria land (the configuration read-in calls it).
// Takes element types out of the supported-type list (22 entries, 0 ends)
// by zeroing their entries: cells false clears type 35; text false 17, 7,
// 33 and 37; tags false 37; sharedCellDefs false 34; objects3d false 23,
// 18, 19, 24 and 105. 0x8000 for a null list.
int scan_disableElmSearchTypes(int* list, bool cells, bool text, bool tags, bool sharedCellDefs, bool objects3d);
