// tlLineStyle: line-style names in a model.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct LineStyleNameInfo;

// Resolves a line-style name in the model (the host's line-style query)
// into the caller's record, or a local one when info is null. 0 when the
// model can resolve the name; 0x8000 for a null name or an unknown style.
// The stand-in host has no line-style libraries yet: no custom name
// resolves.
int tlLineStyle_nameQuery(LineStyleNameInfo* info, const TChar* name, DgnModelRef* model, int option);
