// serverSetup: the server's files and the update check.
#include "serverSetup.h"

#include <string>

#include "tlConfig.h"
#include "tlFile.h"
#include "tlTChar.h"

int serverSetup_getDefaultServerConfigFile(TChar* out, const TChar* folderVariable, const TChar* folder,
                                           const TChar* fileName)
{
    if (!out || !fileName)
        return TLLIB_ERROR;
    std::u16string base;
    if (folderVariable && *folderVariable)
        base = std::u16string(u"$(") + folderVariable + u")";
    else if (folder && *folder)
        base = folder;
    else
        return TLLIB_ERROR;
    TChar expanded[512] = {};
    if (tlConfig_expandN(expanded, base.c_str(), 511) != 0)
        tlTChar_copyN(expanded, base.c_str(), 511);
    TChar configFolder[512] = {};
    tlFile_appendPaths(configFolder, expanded, u"Config", false, 511);
    tlFile_buildName(out, nullptr, configFolder, fileName, u"cfg");
    return TLLIB_SUCCESS;
}

int serverSetup_checkForUpdates(int, int*) { return TLLIB_SUCCESS; }
