// fileDict: the feature dictionaries of the active discipline folder.
#include "fileDict.h"
#include "hostStrings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "errorMsg.h"
#include "fDict.h"
#include "featureCache.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "toolsHide.h"
#include "toolsSuggestFeature.h"

namespace {
// The buffer has to hold a folder path; the callers here give it 256 characters.
void activeFolder(TChar* folder, const char* disciplineName)
{
    std::u16string discipline = tlConv_fromNarrow(disciplineName);
    disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, discipline.c_str());
}

// The table name becomes a file name inside the discipline's folder, so it may not lead out of it:
// an empty name, ".", ".." and "a/b" are refused, while "a.b" passes.
bool isPlainName(const std::u16string& name)
{
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\") == std::u16string::npos;
}
}  // namespace

// Refills the list from the dictionary files in the discipline's folder, one record per file that
// isn't left out. What the list held before is deleted, and a folder without dictionaries gives
// success with a count of 0.
int fileDict_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* locked,
                                  const char* disciplineName, const char* excluded)
{
    if (!list || !count)
        return TLLIB_ERROR;
    *count = 0;
    tlList_deleteAllMembers(list);
    TChar folder[256] = {};
    activeFolder(folder, disciplineName);
    TChar spec[512] = {};
    // The name "*" with the dictionary extension makes a search pattern that matches each
    // dictionary in the folder.
    tlFile_buildName(spec, nullptr, folder, u"*", u"dict");
    findfileinfo* records = nullptr;
    int found = 0;
    tlFile_findFiles(&records, &found, spec, 0);
    for (int i = 0; i < found; ++i) {
        TChar name[256] = {};
        tlFile_parseName(records[i].name, nullptr, nullptr, name, nullptr);
        std::string nameA = tlConv_toNarrow(name);
        // The suggestions are a table of their own, loaded hidden beside the
        // chosen ones: like a database's list, this one leaves them out, so
        // that they never count as a table to choose.
        if (tlStringMatch_cmpNoCaseA(nameA.c_str(), TOOLSSUGGEST_TABLE) == 0 ||
            (excluded && tlStringAsList_isMemberA(excluded, nameA.c_str(), ";,", " ", true)))
            continue;
        FEATURE_TABLE_INFO info{};
        // One byte less than the field leaves room for the closing zero; the record starts out all
        // zero.
        tlString_copyNA(info.cShortNameA, nameA.c_str(), sizeof(info.cShortNameA) - 1);
        fileDict_getSingleTableInfoA(&info, info.cShortNameA, disciplineName ? disciplineName : "");
        // The locked names are split at commas only, whereas the excluded names above may also be
        // split at semicolons.
        if (locked && tlStringAsList_isMemberA(locked, nameA.c_str(), ",", " ", false))
            info.biLocked = 1;
        // Counted only after a successful insert, so the count agrees with the records added.
        if (tlList_insertAfterMemberIndex(list, -1, 1, &info) == TLLIB_SUCCESS)
            ++*count;
    }
    // The records come from the file search and are released with the host's own free function,
    // after the last name has been read from them.
    dlmSystem_mdlFree(records);
    return TLLIB_SUCCESS;
}

// Saves one table's tree as a dictionary, then writes its cache file. If the dictionary can't be
// written, the cache file is still tried as a backup copy. The returned status is that of the
// dictionary alone, so a saved backup doesn't turn a failure into success.
int fileDict_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* userName,
                         const char* disciplineName)
{
    if (!info || !root || !disciplineName)
        return TLLIB_ERROR;
    featureTable_modifyFeatureList(root, featureFunc_setFlagged, 0);
    toolsHide_unusedOff();
    std::u16string table = tlConv_fromNarrow(info->cShortNameA);
    // Refused before the backup and before the tree is cut from its neighbours, so there is no
    // link to restore on this way out.
    if (!isPlainName(table))
        return TLLIB_ERROR;
    // Has to come before the save, which writes to the table's dictionary path.
    featureTable_backup(table.c_str(), false, false);

    // The root is cut off from the tables after it, so that work which follows the next pointers
    // stays within this table. The link is put back at the end; a return added in between would
    // lose the following tables.
    TLLIB_SYMBOLOGYFEATURE* following = root->next;
    root->next = nullptr;
    featureTable_addListIds(root);

    TChar folder[256] = {};
    activeFolder(folder, disciplineName);
    TChar path[768] = {};
    tlFile_buildName(path, nullptr, folder, table.c_str(), u"dict");
    char* time = tlMisc_getAsciiTimeA();
    // Stamped before the record is copied, so that the saved copy and the caller's record carry
    // the same text, the time followed by " by " and the user name.
    std::snprintf(info->cModifiedA, sizeof(info->cModifiedA), "%s by %s.", time ? time : "", userName ? userName : "");
    // The save gets a copy with the root filled in, which leaves the root of the caller's record
    // out of the write.
    FEATURE_TABLE_INFO copy = *info;
    copy.root = root;
    int status = fDict_saveDictionary(&copy, path, gSettings.cCompanyA, FDICT_FORMAT);
    std::u16string database = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    if (status == TLLIB_SUCCESS)
        fDict_saveCacheFile(&copy, database.c_str());
    else {
        if (!info->root)
            info->root = root;
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, 1,
                             u"ERROR: Couldn't write to output file:\n '%s'\n\nPlease check that you have the "
                             u"necessary privileges to write to this location.",
                             path);
        if (fDict_saveCacheFile(&copy, database.c_str()) == TLLIB_SUCCESS) {
            TChar cache[512] = {};
            // Needed for the message only: it names the configured cache directory or, if that is
            // undefined or empty, the place fDict_getCachePath works out.
            if (tlConfig_getAndExpand(cache, u"TRELVAMOND_CACHE_DIR", 511) != 0 || !cache[0]) {
                std::u16string discipline = tlConv_fromNarrow(disciplineName);
                std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
                fDict_getCachePath(cache, standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                                   nullptr, nullptr, false);
            }
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                                 u"A backup dictionary file has been created in:\n\n '%s'.\n\nThis file can be "
                                 u"imported using the Feature Table Editor's 'Import' command.",
                                 cache);
        }
    }
    info->root = root;
    // Done only after a successful write, so a table whose dictionary could not be saved keeps its
    // modified state.
    if (status == TLLIB_SUCCESS)
        featureTable_setModifiedByTable(info, false);
    // Reached after success and failure alike, so the chain of tables is whole again whatever the
    // save gave.
    root->next = following;
    return status;
}

int fileDict_deleteFeatureTable(const TChar* tableName, TChar* message)
{
    if (!tableName)
        return TLLIB_ERROR;
    TChar folder[256] = {};
    activeFolder(folder, gSettings.Discipline);
    TChar path[768] = {};
    tlFile_buildName(path, nullptr, folder, tableName, u"dict");
    // An existing file is handed to featureTable_backup with both flags true, where the export
    // passes both as false; its status becomes the result.
    if (tlFile_exists(path))
        return featureTable_backup(tableName, true, true);
    if (message)
        tlTChar_sprintf(message, u"ERROR: Couldn't find %s:\n '%s'", u"Feature Table", path);
    return TLLIB_SUCCESS;
}

// Loads a table from its cache file when that matches the dictionary, and from the dictionary
// itself otherwise. A complete read of the dictionary then renews the cache, so the next load can
// take the short way.
int fileDict_loadTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const TChar* path, const TChar* source,
                       int storage)
{
    if (!info || !root || !path)
        return TLLIB_ERROR;
    std::u16string name = tlConv_fromNarrow(info->cShortNameA);
    int status = TLLIB_SUCCESS;
    char modified[128] = {};
    // Only the modified text is wanted from the file; the other results are declined with null.
    fDict_getFileInfo(path, nullptr, nullptr, modified, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr);
    bool loaded = false;
    TChar cachePath[512] = {};
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    // If no cache path can be formed, loaded stays false and the dictionary is read.
    if (fDict_getCachePath(cachePath, standard.c_str(), source, discipline.c_str(), storage, name.c_str(), u"DICT",
                           false) == TLLIB_SUCCESS) {
        char cacheCreated[128] = {};
        char cacheModified[128] = {};
        std::string database = tlConv_toNarrow(source);
        fileDict_getCacheDates(cacheCreated, cacheModified, database.c_str(), gSettings.Discipline, info->cShortNameA);
        // The two texts are compared for equality, not as dates, so a cache stamped earlier or
        // later than the dictionary is passed over alike. A matching cache that fails to load also
        // falls through to the dictionary.
        if (std::strcmp(cacheModified, modified) == 0 &&
            fDict_loadCacheFile(root, source, name.c_str()) == TLLIB_SUCCESS)
            loaded = true;
    }
    if (!loaded) {
        // A declined or partly read dictionary gets no cache copy.
        bool declinedOrPartial = false;
        status = fDict_loadDictionaryEx(root, 0, path, 0, 0, 0, &declinedOrPartial);
        if (status == TLLIB_SUCCESS && !declinedOrPartial)
            fDict_saveCacheFile(info, source);
    }
    // Success when the cache served, otherwise the status of the dictionary read; a cache file
    // that couldn't be saved doesn't show in it.
    return status;
}

// Deletes the cache file of one table; the dictionary itself is not touched. A file that isn't
// there counts as an error, because std::remove then fails.
int fileDict_deleteCache(const TChar* standard, const TChar* database, const TChar* discipline, int storage,
                         const TChar* tableName, bool tell)
{
    if (!tableName)
        return TLLIB_ERROR;
    TChar path[512] = {};
    if (fDict_getCachePath(path, standard, database, discipline, storage, tableName, u"DICT", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // std::remove takes a narrow path, while the message below still uses the wide one.
    std::string narrow = tlConv_toNarrow(path);
    if (std::remove(narrow.c_str()) != 0)
        return TLLIB_ERROR;
    if (tell)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1, u"The following Cache File was deleted: \n %s",
                             path);
    return TLLIB_SUCCESS;
}

// Called for a member of a table list, with the further values in args. They must be passed in the
// order read here: standard, database, tell. Discipline and storage mode come from the settings
// instead.
int fileDict_deleteCacheByTableList(const TChar* list, const TChar* member, int index, va_list args)
{
    (void)list;
    (void)index;
    const TChar* standard = va_arg(args, const TChar*);
    const TChar* database = va_arg(args, const TChar*);
    // Read as int because a bool passed through variable arguments is promoted to int.
    int tell = va_arg(args, int);
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    fileDict_deleteCache(standard, database, discipline.c_str(), gSettings.storageMode, member, tell != 0);
    // The result is 0 whatever the deletion gave, so a table without a cache file isn't reported
    // as a failure.
    return 0;
}

// The table loader reads native tables through this module: registered
// when the plug-in is loaded, so that every load reaches it.
namespace {
// Handed over by address, so it has to live as long as the plug-in, which its place at namespace
// level ensures.
const FeatureTable_NativeStore nativeStore = {fileDict_getSingleTableInfoA, fileDict_loadTable, fDict_copyFilesToSLP};
// The bool exists only to have the registration run as its initializer; the comma operator drops
// the call's result and yields true. nativeStore must stay defined above it, since initialization
// within a file follows the order of definition.
[[maybe_unused]] const bool nativeStoreRegistered = (featureTable_setNativeStore(&nativeStore), true);
}  // namespace
