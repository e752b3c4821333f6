// tlSystem: host system services.
#pragma once
#include "tlTypes.h"

// As tlConfig_getExpandedCfgVar; null also for an empty name. Free the
// result with tlConfig_free.
TChar* tlSystem_getExpandedCfgVar(const TChar* name);

// Lets the host process its pending window messages (mdlSystem_pumpMessages);
// 0.
int tlSystem_pumpMessages();
