// Rules that the level modules share (host internal): a level's code, the
// numbers that can be level ids, and the look-up by name.
#pragma once
#include "dgnStore.h"
#include "mdlLevel.h"

// The level's code from its "code" property; false when it has none or the
// text is no number from 0 to 0xFFFFFFFF.
bool mdlLevel_codeOf(const ControlEntry& level, LevelCode* code);
// True when the level's number can be a level id (0 to 0xFFFFFFFF).
bool mdlLevel_hasValidId(const ControlEntry& level);
// The first level of the table with that name and a valid id; null when
// none. Level names compare without regard to case, as every name the host
// keeps (hostStrings_equalNoCase); a level keeps the case it was given.
const ControlEntry* mdlLevel_findByName(const DgnModel& model, const WString& name);
// The model whose levels a level library offers: its default model, else its
// first; null for a file without models.
DgnModel* mdlLevel_libraryModel(DgnFile* file);
