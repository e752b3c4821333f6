// serverConfig: the client installation and the standards server's
// configuration.
#include "serverConfig.h"

#include "comConfig.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "tlString.h"
#include "tlTChar.h"

int serverConfig_checkForClientInstall(void*, int*) { return TLLIB_SUCCESS; }

int serverConfig_readAdminConfig(const TChar* globalCfgFile, const TChar*, const TChar*, int*)
{
    if (!globalCfgFile || !*globalCfgFile)
        return TLLIB_ERROR;
    char path[1024] = {};
    tlTChar_toUTF8(path, globalCfgFile, sizeof(path));
    if (msCfgVar_loadFile(path, CFGLEVEL_Organization, nullptr) != SUCCESS)
        return TLLIB_ERROR;
    comConfig_freeVariables(&gSettings.config);
    comConfig_getVariables(&gSettings.config);
    return TLLIB_SUCCESS;
}
