// disciplineConvert: turning a database discipline into a native one.
#pragma once
#include "tlTypes.h"

// Writes every feature table of the data source (attached along the File
// DSN list when given and not already active; the disallowed tables left
// out) as "<target>/<table>.DICT". An existing target folder asks first
// ("WARNING: The Discipline '%s' already exists. ..." box -112), a missing
// one is made. A table that cannot be read ends the conversion; a file that
// cannot be written asks to retry (box -112). 0 when every table was
// written (also for a database without tables).
int disciplineConvert_fromDatabase(const TChar* source, const TChar* fileDsnList, const TChar* target);
