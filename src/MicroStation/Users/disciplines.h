// disciplines: the standards' disciplines and their folders.
#pragma once
#include "tlTypes.h"

// The folder of the discipline's dictionaries (256 units): the expanded
// _TRELVAMOND_DISCIPLINE_DICT_DIR when it is defined, else the discipline's
// folder in the disciplines folder. 0, or 0x8000 when neither can be built.
int disciplines_getActiveDir(TChar* out, const TChar* disciplinesDir, const TChar* disciplineName);
