// Rules that the level modules share (host internal): a level's code, the
// numbers that can be level ids, and how level names compare.
#pragma once
#include "dgnStore.h"
#include "mdlLevel.h"

// The level's code from its "code" property; false when it has none or the
// text is no number from 0 to 0xFFFFFFFF.
bool mdlLevel_codeOf(const ControlEntry& level, LevelCode* code);
// True when the level's number can be a level id (0 to 0xFFFFFFFF).
bool mdlLevel_hasValidId(const ControlEntry& level);
// Level names are equal without regard to case, as the host compares the
// names it stores: ASCII letters fold to lower case, other characters as
// towlower folds them (surrogates as they are). A level keeps the case its
// name was given.
bool mdlLevel_sameName(const WString& a, const WString& b);
// The first level of the table with that name (without regard to case) and
// a valid id; null when none.
const ControlEntry* mdlLevel_findByName(const DgnModel& model, const WString& name);
// The model whose levels a level library offers: its default model, else its
// first; null for a file without models.
DgnModel* mdlLevel_libraryModel(DgnFile* file);
