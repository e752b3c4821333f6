// activeSettings: what an element made without a template takes from the
// session's active parameters (ActiveParams.h).
#pragma once
#include "msElement.h"

// Gives the new element the active level (mdlLevel_getActive) and, when it
// is graphic, the active colour, weight and line-style number.
void activeSettings_applyToElement(MSElementP element);
