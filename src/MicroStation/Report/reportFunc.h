// reportFunc: small functions other subsystems use as callbacks of report
// and certification walks.
#pragma once
#include <cstdint>

#include "tlTypes.h"

struct DgnModelRef;

// Cuts the text in place at its first "," outside double quotes: 0; 0x8000
// for a missing or empty text or when no token is found.
int reportFunc_filterModelsFromPath(TChar* text);
// With set, remembers the slot's pointer as the module's one settings
// pointer; otherwise writes the remembered pointer into the slot.
void reportFunc_getOrSetGlobalSettings(void** slot, bool set);

// The context of reportFunc_tallyAdditions.
struct ReportTallyAdditions
{
    int32_t count;    // elements added after the position
    UInt32 position;  // the position limit
    DgnModelRef* model;
};
// Counts an element of the context's model whose file position lies above
// the context's position (an element added after it). 0.
int reportFunc_tallyAdditions(UInt32 filePos, DgnModelRef* model, ReportTallyAdditions* context);

// The context of reportFunc_tallyMatchingModel.
struct ReportTallyModel
{
    int32_t count;
    DgnModelRef* model;
    int64_t* earliest;  // seconds; null: no times kept
    int64_t* latest;
};
// For the context's model: counts it and, with time slots, keeps the
// earliest and latest modification time of the element at the position. 0.
int reportFunc_tallyMatchingModel(DgnModelRef* model, UInt32 filePos, ReportTallyModel* context);
