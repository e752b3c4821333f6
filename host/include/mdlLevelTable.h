// The level table of a model as a whole (see mdlLevel.h for the levels).
#pragma once
#include "mdlLevel.h"

// The highest level id of the model's table. ERROR for a null out or model,
// or a table without levels.
StatusInt mdlLevelTable_getHighestLevelId(LevelId* highest, DgnModelRefP model);
// The highest level code of the table's levels that have a code. ERROR for
// a null out or model, or when no level has a code.
StatusInt mdlLevelTable_getHighestLevelCode(LevelCode* highest, DgnModelRefP model);
// Number of levels in the table; 0 for a null model.
int mdlLevelTable_getLevelCount(DgnModelRefP model);
