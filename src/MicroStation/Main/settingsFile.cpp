// The settings file.
#include "settingsFile.h"

#include "tlConfig.h"
#include "tlFile.h"

// seam: until the settings file lands. No path without
// TRELVAMOND_CLIENT_DIR; otherwise the file is never found: nothing is read
// or written.
int settingsFile_getPath(TChar* path)
{
    TChar client[256] = {};
    if (!path || tlConfig_getString(u"TRELVAMOND_CLIENT_DIR", client, 255) != 0)
        return TLLIB_ERROR;
    TChar folder[512] = {};
    tlFile_appendPaths(folder, client, u"Settings Files", false, 511);
    tlFile_appendPaths(path, folder, u"Trelvamond.xml", false, 256);
    return 0;
}

bool settingsFile_write(const TChar*)
{
    return true;
}

bool settingsFile_read(const TChar*)
{
    return false;
}
