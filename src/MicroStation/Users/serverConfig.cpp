// serverConfig: the client installation and the standards server's
// configuration.
#include "serverConfig.h"

#include "comConfig.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "tlString.h"
#include "tlTChar.h"

namespace
{
int& clientInstallAnswer()
{
    static int answer = TLLIB_SUCCESS;
    return answer;
}
}  // namespace

int serverConfig_checkForClientInstall(void*, int*) { return clientInstallAnswer(); }

bool serverConfig_checkForNewerServerVersions() { return false; }

void serverConfigHarness_setClientInstallAnswer(int answer) { clientInstallAnswer() = answer; }

int serverConfig_readAdminConfig(const TChar* globalCfgFile, const TChar*, const TChar*, int*)
{
    if (!globalCfgFile || !*globalCfgFile)
        return TLLIB_ERROR;
    char path[1024] = {};
    tlTChar_toUTF8(path, globalCfgFile, sizeof(path));
    if (msCfgVar_loadFile(path, CFGLEVEL_Organization, nullptr) != SUCCESS)
        return TLLIB_ERROR;
    comConfig_freeVariables(&gSettings);
    comConfig_getVariables(&gSettings);
    return TLLIB_SUCCESS;
}
