// Levels of a model's level table: each level has an id (the number stored
// in elements; "Default" is id 64) and may have a level code (the number of
// older files and of level-code masks; "Default" has code 0). The text form
// keeps a level as `level <id> "<name>" code=<code>`; a level without a code
// property has no code.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

typedef UInt32 LevelId;
typedef UInt32 LevelCode;

// The id of the level with that code (the first such level in the table).
// ERROR for a null out or model, a model without a model, or no level with
// that code.
StatusInt mdlLevel_getIdFromCode(LevelId* levelId, DgnModelRefP model, LevelCode levelCode);
// The code of the level with that id. ERROR for a null out or model, no
// level with that id, or a level without a code.
StatusInt mdlLevel_getCode(LevelCode* levelCode, DgnModelRefP model, LevelId levelId);
// True when the model's level table has a level of that id.
bool mdlLevel_exists(DgnModelRefP model, LevelId levelId);
// True when an element of the model that is not deleted (a complex
// element's components included) lies on the level.
bool mdlLevel_isUsed(DgnModelRefP model, LevelId levelId);

// Copies the source model's level into the destination's table under its
// name with its properties (its code when the destination has no level of
// that code, else the next free one); the new id into *id. ERROR for null
// arguments, a level the source lacks or a name the destination has.
StatusInt mdlLevel_copyLevel(LevelId* id, DgnModelRefP destination, DgnModelRefP source, LevelId sourceLevel);

// ---- the active level ------------------------------------------------------------
// The level that elements made without a template take (active unsigned
// parameter ACTIVEPARAM_LEVEL, ActiveParams.h): "Default" (id 64) until one
// is set. ERROR for a null out.
StatusInt mdlLevel_getActive(LevelId* levelId);
// Makes the level of that name (any case) in the model the active level.
// ERROR, the active level unchanged, for a null model or name or a name the
// model has no level of.
StatusInt mdlLevel_setActiveByName(DgnModelRefP model, const WChar* name);
// Makes the level of that id the active level: a level of the active
// model's table or of one of its level libraries. ERROR, the active level
// unchanged, for an id that neither holds.
StatusInt mdlLevel_setActive(LevelId levelId);
