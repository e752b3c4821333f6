// Walks over the levels of a model's level table and, when asked, the levels
// that the level libraries offer (see mdlLevelCache.h): each level id once,
// the model's own levels first, then each library's in list order (a library
// level whose id the model already has is passed over).
//
// The levels are taken when the walk starts (mdlLevelIterator_getFirst), so
// levels created during a walk are not visited.
//
//     LevelIterator* it = nullptr;
//     mdlLevelIterator_create(&it, model);
//     for (LevelId id = mdlLevelIterator_getFirst(it); id != LEVEL_NULL_ID; id = mdlLevelIterator_getNext(it))
//         ...
//     mdlLevelIterator_free(&it);
#pragma once
#include "mdlLevelAccess.h"

struct LevelIterator;

// The order of a walk.
constexpr int LEVEL_ITERATE_TYPE_TableOrder = 0;  // as the levels stand in the table (the default)
constexpr int LEVEL_ITERATE_TYPE_Hierarchy = 1;   // each level, then its child levels, depth first

// A walk over the model's levels (table order, no library levels). ERROR
// (out null) for a null out or a model reference without a model.
StatusInt mdlLevelIterator_create(LevelIterator** iterator, DgnModelRefP model);
// Also visit the library levels. ERROR for a null walk.
StatusInt mdlLevelIterator_setIterateLibraryLevels(LevelIterator* iterator, bool on);
// A LEVEL_ITERATE_TYPE_*; ERROR for a null walk or another type.
StatusInt mdlLevelIterator_setIterateType(LevelIterator* iterator, int type);
// The first and the next level id; LEVEL_NULL_ID at the end (a level whose
// id is not a valid id, or is LEVEL_NULL_ID itself, is never visited).
LevelId mdlLevelIterator_getFirst(LevelIterator* iterator);
LevelId mdlLevelIterator_getNext(LevelIterator* iterator);
// Frees the walk and nulls the pointer.
void mdlLevelIterator_free(LevelIterator** iterator);
