// featureCache: where the user's cache copies of the feature tables live.
#include "featureCache.h"

#include <sys/stat.h>

#include <string>

#include "errorMsg.h"
#include "mainSettings.h"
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

int fDict_getCachePath(TChar* out, const TChar* standard, const TChar* database, const TChar* discipline, int storage,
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

int fileDict_deleteAllCacheFiles()
{
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    std::u16string database = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    TChar folder[512] = {};
    if (fDict_getCachePath(folder, standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                           nullptr, nullptr, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar spec[768] = {};
    tlFile_appendPaths(spec, folder, u"*", false, 767);
    int files = 0, folders = 0;
    int before = 0;
    tlFile_findFiles(nullptr, &before, spec, 2);
    int status = before > 0 ? tlFile_remove(spec, 2, false, &files, &folders) : TLLIB_ERROR;
    if (files == 0 && folders == 0)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                             u"No cache files were found in directory:\n\n '%s'", folder);
    else if (status == TLLIB_SUCCESS)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                             u"Deleted %d cache files and %d folders in:\n '%s'.\n\nFeature tables and cell library "
                             u"information will now be re-read on demand.",
                             files, folders, folder);
    else
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                             u"Deleted %d cache files and %d folders in:\n '%s'.\n\nNote: Some cache files could not "
                             u"be deleted and may require manual removal when MicroStation is closed.\n\nFeature "
                             u"tables and cell library information will now be re-read on demand.",
                             files, folders, folder);
    return status;
}
