// featureCache: where the user's cache copies of the feature tables live.
#include "featureCache.h"

#include <sys/stat.h>

#include <string>

#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {
bool isPlainFileName(const TChar* name)
{
    if (!name || !name[0])
        return false;
    std::u16string text(name);
    if (text == u"." || text == u"..")
        return false;
    return text.find_first_of(u"/\\") == std::u16string::npos;
}
}  // namespace

int featureCache_getPath(TChar* out, const TChar* standard, const TChar* database, const TChar* discipline, int storage,
                         const TChar* tableName, const TChar* extension, bool createFolders)
{
    (void)standard;
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    const TChar* source = storage == 1 ? discipline : database;
    if (!source || !source[0] || !isPlainFileName(source))
        return TLLIB_ERROR;
    if (tableName && !isPlainFileName(tableName))
        return TLLIB_ERROR;
    TChar platform[256] = {};
    tlConfig_getString(u"TRELVAMOND_CURRENT_CAD_PLATFORM", platform, 255);
    TChar defaultRoot[512] = {};
    tlTChar_sprintf(defaultRoot, u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Cache\\$(%s)\\",
                    platform[0] ? platform : u"TRELVAMOND_CURRENT_CAD_PLATFORM");
    TChar root[512] = {};
    TChar configured[512] = {};
    if (tlConfig_getString(u"TRELVAMOND_CACHE_DIR", configured, 511) == 0 && configured[0])
        tlConfig_expandN(root, configured, 511);
    else
        tlConfig_expandN(root, defaultRoot, 511);
    TChar version[32] = {};
    tlTChar_sprintf(version, u"%d.%d", FEATURECACHE_PRODUCT_MAJOR, FEATURECACHE_PRODUCT_MINOR);
    TChar folder[512] = {};
    TChar sourceFolder[512] = {};
    tlFile_appendPaths(folder, root, version, false, 511);
    tlFile_appendPaths(sourceFolder, folder, source, false, 511);
    if (createFolders)
        tlFile_ensurePathExists(sourceFolder, true);
    if (!tableName) {
        tlString_copyN(out, sourceFolder, 511);
        struct stat folderInfo;
        return ::stat(tlConv_toNarrow(sourceFolder).c_str(), &folderInfo) == 0 && S_ISDIR(folderInfo.st_mode)
                   ? TLLIB_SUCCESS
                   : TLLIB_ERROR;
    }
    std::u16string file = std::u16string(tableName) + u"." + (extension && extension[0] ? extension : u"DICT");
    tlFile_appendPaths(out, sourceFolder, file.c_str(), false, 511);
    return tlFile_exists(out) ? TLLIB_SUCCESS : TLLIB_ERROR;
}
