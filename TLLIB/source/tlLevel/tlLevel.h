// tlLevel: level look-ups by name in a model.
//
// The stand-in host does not yet give the plug-in its level tables, so the
// look-ups know only the level every model has: "Default" (id 64, code 0).
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

constexpr UInt32 TLLEVEL_DEFAULT_ID = 64;

// The id of the level of that name in the model (with libs the library
// levels, with refs also the attached models); 0, or 0x8000 when no level
// has the name or an argument is null.
int tlLevel_getIdFromName(UInt32* id, const TChar* name, DgnModelRef* model, bool libs, bool refs);
// Creates a level of that name in the model and rewrites its level table;
// the new id goes to *id (may be null). 0, or the host's error code.
int tlLevel_createLevel(UInt32* id, const TChar* name, DgnModelRef* model);
