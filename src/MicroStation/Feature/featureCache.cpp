// featureCache: where the user's cache copies of the feature tables live.
#include "featureCache.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstdio>

#include <optional>
#include <string>

#include "errorMsg.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlString.h"
#include "tlTChar.h"

namespace {
// The cache folder of every platform, and the platform's part below it.
constexpr const TChar* CACHE_FOLDER = u"$(APPDATA)\\Kelvra Software\\Trelvamond Client\\Cache\\";
constexpr const TChar* PLATFORM_PART = u"$(TRELVAMOND_CURRENT_CAD_PLATFORM)\\";
constexpr const TChar* LOG_SECTION = u"Trelvamond Feature Cache";

struct CacheState
{
    std::optional<std::u16string> loggedRoot;  // the root of the last line logged, so that it is logged once
};

CacheState& state()
{
    static CacheState s;
    return s;
}

bool isPlainFileName(const TChar* name)
{
    if (!name || !name[0])
        return false;
    std::u16string text(name);
    if (text == u"." || text == u"..")
        return false;
    return text.find_first_of(u"/\\") == std::u16string::npos;
}

// Logs the line (format with two texts) once for the root it names.
void logOnce(const std::u16string& root, const TChar* format, const TChar* first, const TChar* second)
{
    if (state().loggedRoot == root)
        return;
    state().loggedRoot = root;
    generalLog_begin(LOG_SECTION, 0);
    generalLog_write(true, 0, format, first, second);
    generalLog_end(LOG_SECTION, 0);
}

// The cache root, expanded (511 units): TRELVAMOND_CACHE_DIR, else the
// platform's folder in the cache folder. When that cannot be expanded, the
// cache folder without the platform part (logged). False when no absolute
// root results: a relative one would lie below the folder the session
// happened to start in.
bool cacheRoot(TChar* root)
{
    TChar configured[512] = {};
    bool set = tlConfig_getString(u"TRELVAMOND_CACHE_DIR", configured, 511) == TLLIB_SUCCESS && configured[0];
    std::u16string wanted = set ? std::u16string(configured) : std::u16string(CACHE_FOLDER) + PLATFORM_PART;
    if (tlConfig_expandN(root, wanted.c_str(), 511) != TLLIB_SUCCESS || !root[0]) {
        if (tlConfig_expandN(root, CACHE_FOLDER, 511) != TLLIB_SUCCESS || !root[0]) {
            logOnce(u"", u"ERROR: Neither the feature cache folder '%s' nor '%s' could be expanded: no cache is used.",
                    wanted.c_str(), CACHE_FOLDER);
            return false;
        }
        logOnce(root, u"WARNING: The feature cache folder '%s' could not be expanded: '%s' is used.", wanted.c_str(),
                root);
    }
    if (!mdlFile_isAbsolutePath(root)) {
        logOnce(root, u"ERROR: The feature cache folder '%s' is not a full path: '%s'. No cache is used.",
                wanted.c_str(), root);
        root[0] = 0;
        return false;
    }
    return true;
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
    TChar root[512] = {};
    if (!cacheRoot(root))
        return TLLIB_ERROR;
    TChar version[32] = {};
    tlTChar_sprintf(version, u"%d.%d", FEATURECACHE_PRODUCT_MAJOR, FEATURECACHE_PRODUCT_MINOR);
    TChar folder[512] = {};
    TChar sourceFolder[512] = {};
    tlFile_appendPaths(folder, root, version, false, 511);
    tlFile_appendPaths(sourceFolder, folder, source, false, 511);
    // The folder and every missing parent.
    if (createFolders)
        tlFile_ensurePathExists(sourceFolder, true);
    if (!tableName) {
        tlString_copyN(out, sourceFolder, 511);
        // Looked up as the file functions do: "\" is a separator too.
        return tlFile_dirExists(sourceFolder) ? TLLIB_SUCCESS : TLLIB_ERROR;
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
