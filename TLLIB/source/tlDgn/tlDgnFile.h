// tlDgnFile: the product library's view of the host's design files and
// models: the active model, units of resolution (UORs) and master units,
// linear accuracy.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

constexpr int TLDGNFILE_UNITNAME_SIZE = 32;  // unit labels: 31 units and the terminator

// The host's active model; null when no design file is active.
DgnModelRef* tlDgnFile_getActiveModel();
// The integer part of log10 of tlDgnFile_getUors (1000 gives 3); 0 when there
// are no units.
int tlDgnFile_getNumDecPlaces();
// Units of the model. Every output may be null. The labels (32 units each)
// start empty and both factors at 1.0; the sub-unit (label, sub-units per
// master) is filled when it can be read, then the master unit (label, UORs
// per sub-unit). 0, or the host's non-zero status when the master unit cannot
// be read. The sixth argument is not used.
int tlDgnFile_getUnits(TChar* masterLabel, TChar* subLabel, double* uorPerSub, double* subPerMaster,
                       DgnModelRef* model, DgnModelRef* unused);
// Linear display accuracy of the active model in decimals; 4 when there is
// no active model or no model information.
int tlDgnFile_getUnitsAccuracy();
// UORs per sub-unit x sub-units per master unit of the model; 0.0 when the
// master unit cannot be read.
double tlDgnFile_getUnitsByModel(DgnModelRef* model);
// UORs per master unit of the active model.
double tlDgnFile_getUors();
// Decimal linear precision with 0 to 7 places for the active model; other
// values, no active model or no model information change nothing.
void tlDgnFile_setUnitsAccuracy(int places);
