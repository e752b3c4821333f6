// toolsEnterText: the list editor of the drafting tools (subsystem 10).
#pragma once
#include "tlTypes.h"

// Opens the list editor on a list whose members are separated by the
// separator; 0 when it ended with OK, the edited list then in *list (a
// dynamic string); 0x8000 when cancelled.
int toolsEnterText_editAllowedPatterns(TChar** list, TChar separator, int option);
