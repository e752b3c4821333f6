#include "tlSystem.h"

#include "tlConfig.h"

TChar* tlSystem_getExpandedCfgVar(const TChar* name)
{
    if (!name || !*name)
        return nullptr;
    return tlConfig_getExpandedCfgVar(name);
}

// ---- message pump ----
#include "mdlSystemRun.h"

int tlSystem_pumpMessages()
{
    mdlSystem_pumpMessages();
    return TLLIB_SUCCESS;
}
