// fileDict: the feature dictionaries of the active discipline folder.
#include "fileDict.h"

#include <cstdio>
#include <cstring>

#include "disciplines.h"
#include "fDict.h"
#include "mainSettings.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlStringMatch.h"
#include "tlTChar.h"

int fileDict_getCacheDates(char* created, char* modified, const char* database, const char* discipline,
                           const char* tableName)
{
    if (created)
        tlString_copyNA(created, "[Cache file not found]", 127);
    if (modified)
        tlString_copyNA(modified, "[Cache file not found]", 127);
    return TLLIB_ERROR;
}

int fileDict_getSingleTableInfoA(FEATURE_TABLE_INFO* info, const char* tableName, const char* disciplineName)
{
    if (!info || !tableName || !disciplineName)
        return TLLIB_ERROR;
    TChar discipline[256] = {};
    TChar folder[256] = {};
    tlTChar_frommbs(discipline, disciplineName, 256);
    disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, discipline);
    TChar name[256] = {};
    TChar path[512] = {};
    tlTChar_frommbs(name, tableName, 256);
    tlFile_buildName(path, nullptr, folder, name, u"dict");
    int rows = 0;
    char vornex[64] = {};
    fDict_getFileInfo(path, info->cDescrA, info->cCreatedA, info->cModifiedA, nullptr, nullptr, nullptr, &rows,
                      info->cVersionA, vornex, info->cCodePageA, info->cDecimalA, nullptr);
    info->iNumFeatures = rows;
    if (tlStringMatch_findAStringI(vornex, "TRUE"))
    {
        info->iIsVORNEX = 1;
        tlString_copyNA(info->cIsVORNEXA, "VORNEX=True", 63);
    }
    else
    {
        info->iIsVORNEX = 0;
        tlString_copyNA(info->cIsVORNEXA, "VORNEX=False", 63);
    }
    std::sscanf(info->cVersionA, "%d.%d", &info->iMajorVersion, &info->iMinorVersion);
    char created[128] = {};
    fileDict_getCacheDates(created, info->cCacheCreatedA, nullptr, disciplineName, tableName);
    return TLLIB_SUCCESS;
}
