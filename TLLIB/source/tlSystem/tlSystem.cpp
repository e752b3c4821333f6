#include "tlSystem.h"

#include "tlConfig.h"

TChar* tlSystem_getExpandedCfgVar(const TChar* name)
{
    if (!name || !*name)
        return nullptr;
    return tlConfig_getExpandedCfgVar(name);
}
