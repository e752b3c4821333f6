// tlSystem: host system services.
#pragma once
#include "tlTypes.h"

// As tlConfig_getExpandedCfgVar; null also for an empty name. Free the
// result with tlConfig_free.
TChar* tlSystem_getExpandedCfgVar(const TChar* name);
