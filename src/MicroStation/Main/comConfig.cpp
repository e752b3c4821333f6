// The configuration block.
#include "comConfig.h"

#include "mainSettings.h"
#include "mdlSystemCfg.h"
#include "tlConfig.h"

int comConfig_getVariables(CONFIG_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    tlConfig_getString(u"TRELVAMOND_STANDARDS_DIR", gSettings.sStandardsDir, 256);
    tlConfig_getString(u"_TRELVAMOND_DISCIPLINES_DIR", settings->sDisciplinesDir, 256);
    return TLLIB_SUCCESS;
}

int comConfig_freeVariables(CONFIG_SETTINGS*) { return TLLIB_SUCCESS; }

bool comConfig_readSwitch(const TChar* name)
{
    bool value = false;
    return tlConfig_getBoolean(name, &value) == 0 && value;
}


int comConfig_undefineVariables()
{
    mdlSystem_deleteCfgVar(u"TRELVAMOND_DRAWING_SCALE");
    return TLLIB_SUCCESS;
}
