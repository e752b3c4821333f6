// fileDict: the feature dictionaries of the active discipline folder.
#include "fileDict.h"
#include "hostStrings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "disciplines.h"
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

namespace {
// Shown in place of a date. It also reaches FEATURE_TABLE_INFO through cCacheCreatedA, so code
// that reads that field must accept this text as well as a date.
constexpr const char* NO_CACHE = "[Cache file not found]";

// Turns a discipline name into its folder below sDisciplinesDir. The table functions here build
// their .dict paths on this folder, so reading, exporting and deleting agree on where a table
// lives.
void activeFolder(TChar* folder, const char* disciplineName)
{
    std::u16string discipline = tlConv_fromNarrow(disciplineName);
    disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, discipline.c_str());
}

// Accepts a name that can stand as one file name: "Roads" passes, while "", "..", "a/b" and "a\b"
// fail. A separator would let the path built from the name point outside the discipline folder.
bool isPlainName(const std::u16string& name)
{
    return !name.empty() && name != u"." && name != u".." && name.find_first_of(u"/\\") == std::u16string::npos;
}
}  // namespace

int fileDict_getCacheDates(char* created, char* modified, const char* database, const char* discipline,
                           const char* tableName)
{
    // Both texts get the placeholder before anything can fail, so each early return below leaves
    // them filled. Either pointer may be null when the caller wants just one date.
    if (created)
        tlString_copyNA(created, NO_CACHE, 127);
    if (modified)
        tlString_copyNA(modified, NO_CACHE, 127);
    if (!tableName)
        return TLLIB_ERROR;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    std::u16string db = tlConv_fromNarrow(database);
    std::u16string disc = tlConv_fromNarrow(discipline);
    std::u16string table = tlConv_fromNarrow(tableName);
    TChar path[512] = {};
    // With a table name and the extension the call yields the path of one cache file; the delete
    // functions below use it with null for both to get the folder.
    if (featureCache_getPath(path, standard.c_str(), db.c_str(), disc.c_str(), gSettings.storageMode, table.c_str(),
                             u"DICT", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // The header is read into local buffers, so the placeholders are replaced only after the read
    // has succeeded. Copying at most 127 characters matches the 128-byte buffers of the callers.
    char c[128] = {}, m[128] = {};
    if (fDict_getFileInfo(path, nullptr, c, m, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (created)
        tlString_copyNA(created, c, 127);
    if (modified)
        tlString_copyNA(modified, m, 127);
    return TLLIB_SUCCESS;
}

int fileDict_getSingleTableInfoA(FEATURE_TABLE_INFO* info, const char* tableName, const char* disciplineName)
{
    // All three arguments are required here, unlike in fileDict_readFeatureTableList, which
    // accepts a null discipline and passes on an empty string instead.
    if (!info || !tableName || !disciplineName)
        return TLLIB_ERROR;
    TChar folder[256] = {};
    activeFolder(folder, disciplineName);
    std::u16string name = tlConv_fromNarrow(tableName);
    TChar path[768] = {};
    tlFile_buildName(path, nullptr, folder, name.c_str(), u"dict");
    int rows = 0;
    char vornex[64] = {};
    char decimal[8] = {};
    // The status of this read is not passed on: the function returns TLLIB_SUCCESS once its
    // arguments are present. A caller that must know whether the dictionary exists has to test for
    // the file itself.
    fDict_getFileInfo(path, info->cDescrA, info->cCreatedA, info->cModifiedA, nullptr, nullptr, nullptr, &rows,
                      info->cVersionA, vornex, info->cCodePageA, decimal, nullptr);
    tlString_copyNA(info->cDecimalA, decimal, sizeof(info->cDecimalA) - 1);
    info->iNumFeatures = rows;
    // The header holds this setting as text. Any value containing "TRUE", in upper or lower case,
    // counts as set; an empty or different text counts as not set. The number and the label are
    // written together so that they agree.
    if (tlStringMatch_findAStringI(vornex, "TRUE")) {
        info->iIsVORNEX = 1;
        tlString_copyNA(info->cIsVORNEXA, "VORNEX=True", 63);
    } else {
        info->iIsVORNEX = 0;
        tlString_copyNA(info->cIsVORNEXA, "VORNEX=False", 63);
    }
    int major = 0, minor = 0;
    // Needs cVersionA from the header read above. Both parts start at 0, so they have a defined
    // value even if the split stores nothing.
    fDict_splitDictVersion(info->cVersionA, &major, &minor);
    info->iMajorVersion = major;
    info->iMinorVersion = minor;
    char created[128] = {};
    char cacheModified[128] = {};
    fileDict_getCacheDates(created, cacheModified, gSettings.cDatabaseNameA, disciplineName, tableName);
    tlString_copyNA(info->cCacheCreatedA, cacheModified, sizeof(info->cCacheCreatedA) - 1);
    return TLLIB_SUCCESS;
}

// Rebuilds the list from the .dict files on disk: it empties the list, finds the files, drops the
// excluded names and reads each remaining header through fileDict_getSingleTableInfoA. With five
// files, two of them excluded, the count is 3 if each insert succeeds.
int fileDict_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* locked,
                                  const char* disciplineName, const char* excluded)
{
    if (!list || !count)
        return TLLIB_ERROR;
    *count = 0;
    // The old members go before the search, so an empty folder gives an empty list and a count of
    // 0.
    tlList_deleteAllMembers(list);
    TChar folder[256] = {};
    activeFolder(folder, disciplineName);
    TChar spec[512] = {};
    tlFile_buildName(spec, nullptr, folder, u"*", u"dict");
    findfileinfo* records = nullptr;
    int found = 0;
    tlFile_findFiles(&records, &found, spec, 0);
    for (int i = 0; i < found; ++i) {
        TChar name[256] = {};
        tlFile_parseName(records[i].name, nullptr, nullptr, name, nullptr);
        std::string nameA = tlConv_toNarrow(name);
        // Excluded names may be separated by semicolons or commas, whereas the locked names
        // further down are separated by commas only.
        if (excluded && tlStringAsList_isMemberA(excluded, nameA.c_str(), ";,", " ", true))
            continue;
        FEATURE_TABLE_INFO info{};
        tlString_copyNA(info.cShortNameA, nameA.c_str(), sizeof(info.cShortNameA) - 1);
        // The short name is set first because the reader doesn't fill it. The empty string stands
        // in for a null discipline, which the reader would reject before reading the header.
        fileDict_getSingleTableInfoA(&info, info.cShortNameA, disciplineName ? disciplineName : "");
        if (locked && tlStringAsList_isMemberA(locked, nameA.c_str(), ",", " ", false))
            info.biLocked = 1;
        // The count follows successful inserts, not files found, so it matches what was really
        // added to the list. The local info is handed over by address and goes out of scope after
        // each pass.
        if (tlList_insertAfterMemberIndex(list, -1, 1, &info) == TLLIB_SUCCESS)
            ++*count;
    }
    // The search allocates the records, so they are released here once the loop has finished with
    // them.
    dlmSystem_mdlFree(records);
    return TLLIB_SUCCESS;
}

// Writes one table to its .dict file and then to the cache. If the first write fails, the cache
// copy serves as the backup the user is told about. The returned status is that of the .dict file
// alone, even when the backup succeeded.
int fileDict_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* userName,
                         const char* disciplineName)
{
    if (!info || !root || !disciplineName)
        return TLLIB_ERROR;
    // Runs while root is still linked to its followers, so the flag is cleared along the list and
    // not just on this table.
    featureTable_modifyFeatureList(root, featureFunc_setFlagged, 0);
    toolsHide_unusedOff();
    std::u16string table = tlConv_fromNarrow(info->cShortNameA);
    // Must come before the backup and the path, which both use the name. Nothing has been unlinked
    // yet, so returning here needs no repair.
    if (!isPlainName(table))
        return TLLIB_ERROR;
    // The existing dictionary is backed up before the save below overwrites it.
    featureTable_backup(table.c_str(), false, false);

    // Root is cut off from the next table so that the ids and the saved file cover this table
    // alone. The link is put back at the end; a return added in between would lose the tables that
    // follow.
    TLLIB_SYMBOLOGYFEATURE* following = root->next;
    root->next = nullptr;
    featureTable_addListIds(root);

    TChar folder[256] = {};
    activeFolder(folder, disciplineName);
    TChar path[768] = {};
    tlFile_buildName(path, nullptr, folder, table.c_str(), u"dict");
    char* time = tlMisc_getAsciiTimeA();
    // The stamp goes into info before the copy is taken, so the saved file and the caller's
    // structure carry the same text.
    std::snprintf(info->cModifiedA, sizeof(info->cModifiedA), "%s by %s.", time ? time : "", userName ? userName : "");
    // The copy carries the root to the save functions without touching info->root until the
    // outcome is known.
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
            // The folder named in the message comes from the configuration variable. If that is
            // undefined or empty, it is worked out from the standard, database and discipline.
            if (tlConfig_getAndExpand(cache, u"TRELVAMOND_CACHE_DIR", 511) != 0 || !cache[0]) {
                std::u16string discipline = tlConv_fromNarrow(disciplineName);
                std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
                featureCache_getPath(cache, standard.c_str(), database.c_str(), discipline.c_str(),
                                     gSettings.storageMode, nullptr, nullptr, false);
            }
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1,
                                 u"A backup dictionary file has been created in:\n\n '%s'.\n\nThis file can be "
                                 u"imported using the Feature Table Editor's 'Import' command.",
                                 cache);
        }
    }
    info->root = root;
    // The modified mark is cleared only after the dictionary was written, so a failed export
    // leaves it as it was. This needs info->root, set just above.
    if (status == TLLIB_SUCCESS)
        featureTable_setModifiedByTable(info, false);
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
    if (tlFile_exists(path))
        return featureTable_backup(tableName, true, true);
    if (message)
        tlTChar_sprintf(message, u"ERROR: Couldn't find %s:\n '%s'", u"Feature Table", path);
    return TLLIB_SUCCESS;
}

// Deletes the cache copy of one table and leaves its .dict file alone. A file that isn't there
// gives TLLIB_ERROR, because std::remove fails, and no message appears.
int fileDict_deleteCache(const TChar* standard, const TChar* database, const TChar* discipline, int storage,
                         const TChar* tableName, bool tell)
{
    if (!tableName)
        return TLLIB_ERROR;
    TChar path[512] = {};
    if (featureCache_getPath(path, standard, database, discipline, storage, tableName, u"DICT", false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    std::string narrow = tlConv_toNarrow(path);
    if (std::remove(narrow.c_str()) != 0)
        return TLLIB_ERROR;
    if (tell)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, 1, u"The following Cache File was deleted: \n %s",
                             path);
    return TLLIB_SUCCESS;
}

// Callback for a walk over a list of table names. The caller must pass the standard, the database
// and an int, in this order, since va_arg can't check types. The result of each deletion is
// dropped and 0 returned, so one missing cache file is not reported to the walk.
int fileDict_deleteCacheByTableList(const TChar* list, const TChar* member, int index, va_list args)
{
    (void)list;
    (void)index;
    const TChar* standard = va_arg(args, const TChar*);
    const TChar* database = va_arg(args, const TChar*);
    int tell = va_arg(args, int);
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    fileDict_deleteCache(standard, database, discipline.c_str(), gSettings.storageMode, member, tell != 0);
    return 0;
}

int fileDict_deleteAllCacheFiles()
{
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    std::u16string database = tlConv_fromNarrow(gSettings.cDatabaseNameA);
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    TChar folder[512] = {};
    if (featureCache_getPath(folder, standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                             nullptr, nullptr, false) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    TChar spec[768] = {};
    tlFile_appendPaths(spec, folder, u"*", false, 767);
    int files = 0, folders = 0;
    int before = 0;
    // Counts the matches first, without asking for records. With none, the removal is skipped,
    // both counters stay 0 and the user reads that no cache files were found, while the caller
    // gets TLLIB_ERROR.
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

// Orders two tables by description, reading both headers on every call, so sorting a long list
// means many file reads. The structures start zeroed, so a description that was not read compares
// as empty. The comparison is by bytes, with capitals before small letters.
int fileDict_compareTableDescriptions(const TChar* a, const TChar* b)
{
    if (!a || !b)
        return 0;
    FEATURE_TABLE_INFO first{}, second{};
    std::string nameA = tlConv_toNarrow(a), nameB = tlConv_toNarrow(b);
    fileDict_getSingleTableInfoA(&first, nameA.c_str(), gSettings.Discipline);
    fileDict_getSingleTableInfoA(&second, nameB.c_str(), gSettings.Discipline);
    return std::strcmp(first.cDescrA, second.cDescrA);
}

// A null name compares as equal, as in the description order above, so neither function follows a
// null pointer.
int fileDict_compareTableNames(const TChar* a, const TChar* b)
{
    if (!a || !b)
        return 0;
    return tlTChar_strcmp(a, b);
}
