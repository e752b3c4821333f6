/*
 * Answers yes-or-no questions about paths as 1 or 0 through the host's file and compound storage
 * functions, with a failed open counting as 0.
 */
#include "kvFile.h"

#include <string>

#include "kvConv.h"
#include "msapiFile.h"
#include "winFile.h"

int kvFile_fileExists(const char* path)
{
    if (!path)
        return 0;
    winFile_FindData found;
    return winFile_findFirst(path, &found) ? 1 : 0;
}

int kvFile_isDeviceRemote(const WChar* root)
{
    if (!root || !*root)
        return 0;
    return winFile_isRemote(kvConv_toNarrow(root).c_str()) ? 1 : 0;
}

int kvFile_isV8Dgn(const char* path)
{
    if (!path)
        return 0;
    msapiFile_Storage* storage = nullptr;
    if (msapiFile_openStorage(path, &storage) != 0)
        return 0;
    int result = msapiFile_hasTopLevelStorage(storage, "Dgn-Md") ? 1 : 0;
    // Reached whether or not the storage was found, so each successful open is closed.
    msapiFile_closeStorage(storage);
    return result;
}
