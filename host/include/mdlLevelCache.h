// The level cache of a model: its level table searched by name, id or code,
// with an optional search of the level libraries.
//
// Level libraries are the DGN libraries that MS_DGNLIBLIST lists: the levels
// of each library's default model, searched in list order after the model's
// own table. A level found in a library is owned by that library's model
// (the library file stays open for the rest of the session, so the owner
// can be used later).
#pragma once
#include "mdlLevel.h"

constexpr int LEVELCACHE_SEARCH_Libraries = 1;  // also search the level libraries

// The level of that name (case does not matter): its id to *id and the model
// that holds it to *owner (each may be null). ERROR for a null model or name,
// an empty name, or no such level.
StatusInt mdlLevelCache_findByName(LevelId* id, DgnModelRefP* owner, DgnModelRefP model, const WChar* name,
                                   int searchFlags);
// The same by level id (the model's own table first; then the libraries).
StatusInt mdlLevelCache_findById(DgnModelRefP* owner, DgnModelRefP model, LevelId id, int searchFlags);
// The same by level code: the id of the first level with the code.
StatusInt mdlLevelCache_findByCode(LevelId* id, DgnModelRefP* owner, DgnModelRefP model, LevelCode code,
                                   int searchFlags);
// The highest level code (id) used by a level of the model's cache; ERROR
// when no level has one.
StatusInt mdlLevelCache_getHighestUsedCode(LevelCode* code, DgnModelRefP model);
StatusInt mdlLevelCache_getHighestUsedId(LevelId* id, DgnModelRefP model);
