// ftmKeyin: the key-ins of the feature table manager (group 0x0312).
#include "ftmKeyin.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commandNumbers.h"
#include "conform.h"
#include "dgnData.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "externalProgram.h"
#include "fDict.h"
#include "featureCache.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "fileDict.h"
#include "ftm.h"
#include "ftmDialog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "server.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tools.h"
#include "usersFunc.h"

namespace {

// Creates, renames, deletes, imports, exports and brands feature tables, working on dictionary
// files in native storage mode and on the database otherwise. The shared state is in gSettings:
// ftmTableList with its selected marks, the record being edited, and ftmEditMode, where a value
// below 1 means no edit is open, 1 a new table and 2 a rename. Creating takes two calls of the
// same key-in: the first prepares the record, the second stores it. After a change to the stored
// tables the list is reread before the list box is rebuilt from it, and the dialog is refreshed
// last.
constexpr const char* CACHE_NOT_FOUND = "[Cache file not found]";

// Strips spaces and tabs at both ends. Blank text gives an empty string, which the key-ins take as
// no argument. For "  a b " first is 2 and last is 4, so substr(2, 3) gives "a b".
std::string trimmed(const TChar* text)
{
    std::string all = tlConv_toNarrow(text);
    size_t first = all.find_first_not_of(" \t"), last = all.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : all.substr(first, last - first + 1);
}

// A variable that cannot be read counts as off.
bool configOn(const TChar* name)
{
    bool value = false;
    return tlConfig_getBoolean(name, &value) == TLLIB_SUCCESS && value;
}

// Decides between dictionary files and database tables; databaseName and the rename, delete,
// import and branding steps depend on it.
bool native() { return gSettings.storageMode == StorageMode_Native; }

// Returns pointers into gSettings.ftmTableList, in list order, not copies; callers must not keep
// them past a change to that list. The list counts from 1, unlike the rows of the list box.
std::vector<FEATURE_TABLE_INFO*> members(bool selectedOnly)
{
    std::vector<FEATURE_TABLE_INFO*> out;
    for (int i = 1; i <= tlList_getSize(gSettings.ftmTableList); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.ftmTableList, i));
        if (info && (!selectedOnly || info->biSelected))
            out.push_back(info);
    }
    return out;
}

// Gives an empty string without a list box, without its string list, or for a row that has no
// text.
std::string rowName(RawItemHdr* list, int row)
{
    const WChar* text = nullptr;
    StringList* strings = list ? mdlDialog_listBoxGetStrListP(list) : nullptr;
    if (!strings || mdlStringList_getMember(&text, nullptr, strings, row) != SUCCESS || !text)
        return {};
    return tlConv_toNarrow(text);
}

// Selects only the row (and makes it the top row).
void selectOnly(RawItemHdr* list, int row)
{
    if (!list)
        return;
    // Clears the whole selection first, so a row out of range, such as the -1 of rowOf, leaves
    // nothing selected.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    if (row >= 0 && row < mdlDialog_listBoxGetNRows(list)) {
        mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
        mdlDialog_listBoxSetTopRowRedraw(list, row, false);
    }
}

// Compares without regard to case and returns the first match. A null list ends the loop at once
// and gives -1, as does a name that is not there.
int rowOf(RawItemHdr* list, const std::string& name)
{
    for (int row = 0; list && row < mdlDialog_listBoxGetNRows(list); ++row)
        if (tlStringMatch_cmpNoCaseA(rowName(list, row).c_str(), name.c_str()) == 0)
            return row;
    return -1;
}

void info(const TChar* text) { tlDialog_openMessageBox(MSGBOX_INFO, text, MSGBOX_ICON_Information); }

std::u16string disciplineName() { return tlConv_fromNarrow(gSettings.Discipline); }
// Empty in native mode, so that the cache and import calls get no database name there.
std::u16string databaseName() { return tlConv_fromNarrow(native() ? "" : gSettings.cDatabaseNameA); }

// Frees a loaded table's root and drops its record from the loaded list.
void unloadTable(const std::string& name)
{
    TLLIB_LINKEDLISTNODE* list = gSettings.featureTableInfoList;
    for (int i = 1; i <= tlList_getSize(list); ++i) {
        auto* loaded = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, i));
        // Case counts here, unlike in rowOf, so the name must be spelled exactly as it was loaded.
        if (!loaded || std::strcmp(loaded->cShortNameA, name.c_str()) != 0)
            continue;
        for (TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot; root; root = root->next)
            if (std::strcmp(root->settings.name, name.c_str()) == 0) {
                featureTable_destroyChain(&gSettings.featureTableRoot, root);
                // The root has just been destroyed, so the loop must end before it reads
                // root->next.
                break;
            }
        tlList_deleteMemberByIndex(list, 1, i);
        // Deleting the member shifts the ones after it, so going on with the same index would skip
        // one.
        return;
    }
}

// ---- creating and renaming ----

void blankRecord(FEATURE_TABLE_INFO& record)
{
    // This zeroes root too, without freeing the tree it may point to; the tree has to be released
    // through its other owner.
    std::memset(&record, 0, sizeof record);
    std::strcpy(record.cVersionA, "0.0");
}

// Writes the text and the number together so that the two forms of the flag cannot disagree.
void setFlags(FEATURE_TABLE_INFO& record, bool vornex)
{
    std::strcpy(record.cIsVORNEXA, vornex ? "VORNEX=True" : "VORNEX=False");
    record.iIsVORNEX = vornex ? 1 : 0;
}

int createFirstStep()
{
    FEATURE_TABLE_INFO& selected = gSettings.dialog.ftm.selected;
    // The value -1 comes from ftm_renameTableKeyin and skips the question: the record becomes
    // blank and not VORNEX, and the mode goes to 1 without a refresh, which that key-in does
    // itself.
    if (gSettings.ftmEditMode == -1) {
        blankRecord(selected);
        setFlags(selected, false);
        gSettings.ftmEditMode = 1;
        return TLLIB_SUCCESS;
    }
    int chosen = 0, vornex = 0;
    // The VORNEX label is passed to the box only when this variable is on; otherwise a null label
    // goes in and vornex keeps its starting value of 0.
    bool supportVornex = configOn(u"_TRELVAMOND_SUPPORT_VORNEX");
    int answer = tlDialogMsgBox_radioOKCancel(
        &chosen, &vornex, u"Create New Table",
        u"You can choose to either create a new empty table, or create a table based on an existing "
        u"dictionary.\n\nWhat would you like to do?",
        u"Create a blank table", u"Create a table from a Dictionary (*.DICT) file", nullptr, nullptr,
        supportVornex ? u"Create as VORNEX Dictionary" : nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
    // On cancel ftmEditMode stays below 1, so the next create key-in asks the question again.
    if (answer != ACTIONBUTTON_OK) {
        ftmDialog_refresh(false);
        return TLLIB_ERROR;
    }
    int status = TLLIB_SUCCESS;
    // The radio choices count from 0: 0 is the blank table, 1 the one built from a dictionary
    // file.
    if (chosen == 1)
        status = ftm_createTableFromDict(&selected, gSettings.featureTableRoot);
    else
        blankRecord(selected);
    // Must come after both branches: blankRecord zeroes the flags, and the user's tick is to
    // replace whatever the dictionary step left in them.
    setFlags(selected, vornex != 0);
    // A dictionary that could not be used leaves the mode below 1, so no half-filled record can
    // reach createSecondStep.
    if (status == TLLIB_SUCCESS)
        gSettings.ftmEditMode = 1;
    ftmDialog_refresh(false);
    return status;
}

// The "already exists" choice; true when creation goes on (the existing
// table renamed aside).
bool makeWayForName(const std::string& name)
{
    // Choices as they come back: 0 renames the existing table aside, 1 returns to the open edit so
    // that another name can be typed, 2 gives up the new table.
    int chosen = -1;
    char text[256] = {};
    std::snprintf(text, sizeof text, "WARNING: A Feature table with the name: '%s' already exists.", name.c_str());
    int answer = tlDialogMsgBox_radioOKCancel(&chosen, nullptr, u"Trelvamond", tlConv_fromNarrow(text).c_str(),
                                              u"Use this name for the new table and rename the existing table",
                                              u"Use a different name for the new table", u"Cancel creating a new table",
                                              nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
    if (answer != ACTIONBUTTON_OK || chosen == 1)
        return false;
    if (chosen == 2) {
        // Queued instead of called, so the cancelling runs once this key-in has returned; the
        // false stops the creation right now.
        mdlDialog_cmdNumberQueue(false, mdlCommandNumber(CMD_TABLES_CANCEL), nullptr, CMDQUEUE_ALL_TASKS);
        return false;
    }
    FEATURE_TABLE_INFO* existing = ftm_findTableByName(gSettings.ftmTableList, tlConv_fromNarrow(name).c_str());
    char aside[96] = {};
    // Fills aside with a free name derived from the existing one. Failing here leaves both tables
    // as they are.
    if (!existing || ftm_uniqueTableName(aside, existing->cShortNameA) != TLLIB_SUCCESS)
        return false;
    // The rename works on a copy and the old name is kept in its own string, because that name is
    // still needed for the cache below.
    FEATURE_TABLE_INFO copy = *existing;
    std::string oldName = existing->cShortNameA;
    if (ftm_renameFeatureTable(&copy, nullptr, aside, oldName.c_str(), existing->cDescrA) != TLLIB_SUCCESS)
        return false;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA), database = databaseName(),
                   discipline = disciplineName();
    // The new table is about to take over the old name. A cache left under it would still hold the
    // data of the table just renamed.
    fileDict_deleteCache(standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                         tlConv_fromNarrow(oldName).c_str(), false);
    return true;
}

// Completes the creation and modification details, then stores the record. A record made from a
// dictionary can bring its own dates and names; a blank one gets the current time and user for
// both, written as "<date> by <name>.".
int storeNewTable(FEATURE_TABLE_INFO& record)
{
    const char* fullName = gSettings.userProfile.fullName;
    std::string now = tlMisc_getAsciiTimeA();
    char createdDate[128] = {}, creator[128] = {}, modifiedDate[128] = {}, modifier[128] = {};
    std::strcpy(createdDate, now.c_str());
    std::strcpy(modifiedDate, now.c_str());
    tlString_copyNA(creator, fullName, 127);
    tlString_copyNA(modifier, fullName, 127);
    // The split overwrites the defaults set above, so details already in the record win over the
    // current time and user.
    if (record.cCreatedA[0])
        ftm_splitCreateString(record.cCreatedA, createdDate, creator);
    if (record.cModifiedA[0])
        ftm_splitModifyString(record.cModifiedA, modifiedDate, modifier);
    if (!record.cCreatedA[0])
        tlString_copyNA(record.cCreatedA, (std::string(createdDate) + " by " + creator + ".").c_str(), 127);
    if (!record.cModifiedA[0])
        tlString_copyNA(record.cModifiedA, (std::string(modifiedDate) + " by " + modifier + ".").c_str(), 127);
    int status = ftm_createAndExportNewFeatureTable(&record, creator, createdDate, modifier, modifiedDate, fullName,
                                                    gSettings.cDatabaseNameA, gSettings.Discipline);
    // The tree is freed and root cleared only after a successful store. After a failure they stay,
    // so the second step can be repeated, and ftm_cancelEditKeyin releases them if the user gives
    // up.
    if (status == TLLIB_SUCCESS) {
        featureTable_destroyList(&gSettings.ftmNewTableTree);
        record.root = nullptr;
    }
    return status;
}

// The description travels with the name, so an edit that changes only the description also comes
// through here, with the old and new names equal.
int renameSelectedRow(FEATURE_TABLE_INFO& record, const std::string& oldName)
{
    std::string newName = record.cShortNameA;
    int status = ftm_renameFeatureTable(&record, nullptr, newName.c_str(), oldName.c_str(), record.cDescrA);
    if (status == TLLIB_SUCCESS && !native()) {
        std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA), database = databaseName(),
                       discipline = disciplineName();
        // Both caches go: the one under the old name no longer belongs to a table, and one left
        // under the new name could hold the data of an earlier table.
        for (const std::string& name : {oldName, newName})
            fileDict_deleteCache(standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                                 tlConv_fromNarrow(name).c_str(), false);
    }
    return status;
}

// Checks the typed name, clears a clash with an existing table, then renames or stores. Each early
// return leaves ftmEditMode unchanged, so the user can correct the entry and run the key-in again.
int createSecondStep()
{
    FEATURE_TABLE_INFO& record = gSettings.dialog.ftm.selected;
    bool rename = gSettings.ftmEditMode == 2;
    std::string name = record.cShortNameA;
    if (name.empty()) {
        info(rename ? u"Please enter a name for the table you wish to modify."
                    : u"Please enter a name for the table you wish to create.");
        return TLLIB_ERROR;
    }
    char error[512] = {};
    std::string reserved = tlConv_toNarrow(gSettings.config.heap.pDisallowedTableNames);
    // The check covers the reserved names from the configuration and writes the reason for a
    // refusal into error, which is shown as it is.
    if (!ftm_isValidTableName(name.c_str(), reserved.c_str(), error, sizeof error)) {
        tlDialog_openMessageBox(MSGBOX_ERROR, tlConv_fromNarrow(error).c_str(), MSGBOX_ICON_Critical);
        return TLLIB_ERROR;
    }
    RawItemHdr* list = ftmDialog_getListBox();
    std::vector<int> rows = ftmDialog_selectedRows(list);
    // The old name has to come from the first selected row, since the record's cShortNameA already
    // holds the new one.
    std::string oldName = rename && !rows.empty() ? rowName(list, rows.front()) : std::string();
    // A rename that keeps the name, or changes only its case, must not count as a clash with
    // itself: "Roads" to "ROADS" compares equal, so makeWayForName is not asked.
    bool sameTable = rename && tlStringMatch_cmpNoCaseA(oldName.c_str(), name.c_str()) == 0;
    if (!sameTable && ftm_findTableByName(gSettings.ftmTableList, tlConv_fromNarrow(name).c_str()) &&
        !makeWayForName(name))
        return TLLIB_ERROR;
    // The conversion works in place and may alter the name, so it is read again; the row is looked
    // up by this stored form below.
    tlDBUtils_convertTableNameA(record.cShortNameA);
    name = record.cShortNameA;
    int status = rename ? renameSelectedRow(record, oldName) : storeNewTable(record);
    if (status != TLLIB_SUCCESS)
        return status;
    // The edit ends before the refresh, which picks the browsing or editing layout. The list is
    // reread first, because the rebuild takes its rows from it.
    gSettings.ftmEditMode = 0;
    ftm_rereadTableList();
    ftmDialog_rebuildList();
    selectOnly(list, rowOf(list, name));
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

// ---- deleting ----

bool confirmDelete(const std::vector<FEATURE_TABLE_INFO*>& chosen)
{
    // A long list of names is cut to fit this buffer; the text is then still terminated.
    char text[1024] = {};
    if (chosen.size() == 1)
        std::snprintf(text, sizeof text, "Delete Feature Table '%s' ?\n\nNote that this operation can not be undone.",
                      chosen.front()->cShortNameA);
    else {
        std::string names;
        for (const FEATURE_TABLE_INFO* table : chosen)
            names += std::string(names.empty() ? "" : ", ") + table->cShortNameA;
        std::snprintf(text, sizeof text, "Delete %d feature tables: %s", int(chosen.size()), names.c_str());
    }
    if (mdlDialog_openMessageBox(MSGBOX_QUESTION_OKCANCEL, tlConv_fromNarrow(text).c_str(), MSGBOX_ICON_Question) !=
        ACTIONBUTTON_OK)
        return false;
    // One table needs only the question above. Several need a second one, unless the user has
    // switched it off, here or through ftm_toggleMultiDeleteKeyin.
    if (chosen.size() == 1 || gSettings.MultiTableDelete)
        return true;
    int notAgain = gSettings.MultiTableDelete;
    int answer = tlDialogMsgBox_promptOKCancel(
        &notAgain, u"Trelvamond", u"Are you sure you want to delete all selected feature tables?",
        u"Do not show me again.", nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
    gSettings.MultiTableDelete = notAgain;
    return answer == ACTIONBUTTON_OK;
}

// ---- importing dictionaries ----

bool dictExists(const std::string& name)
{
    TChar path[512] = {};
    disciplineFile_buildFileName(path, tlConv_fromNarrow(name).c_str(), u"dict");
    std::string file;
    // A path that cannot be resolved counts as a dictionary that does not exist.
    return mdlFile_resolveSystemPath(file, path) == SUCCESS && std::filesystem::exists(file);
}

// The trailing number of a name and the name without it (-1 when none).
int trailingNumber(const std::string& name, std::string& base)
{
    // Walks back over the digits at the end. "Roads12" gives base "Roads" and 12; "Roads" gives
    // itself and -1; "12" gives an empty base and 12.
    size_t end = name.size();
    while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
        --end;
    base = name.substr(0, end);
    return end == name.size() ? -1 : std::atoi(name.c_str() + end);
}

// A native table name for an imported dictionary that no dictionary of the
// discipline has yet.
std::string nativeImportName(const std::string& name)
{
    if (!dictExists(name))
        return name;
    // The highest-numbered "<name>_<n>" gives way to the next number.
    TChar folder[512] = {};
    // Only the folder matters here, so "x" is just a filler name; parent_path drops it again
    // below.
    disciplineFile_buildFileName(folder, u"x", u"dict");
    std::string path, best;
    int highest = -1;
    if (mdlFile_resolveSystemPath(path, folder) == SUCCESS) {
        // With an error code the iterator does not throw: a folder that cannot be opened simply
        // yields no entries.
        std::error_code ignored;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(path).parent_path(), ignored)) {
            std::string stem = entry.path().stem().string();
            // The stem must be longer than the name and its underscore, so "Roads_" alone is
            // passed over for the name "Roads".
            if (entry.path().extension() != ".dict" || stem.size() <= name.size() + 1 ||
                tlStringMatch_cmpNoCaseNA(stem.c_str(), (name + "_").c_str(), int(name.size() + 1)) != 0)
                continue;
            std::string base;
            int number = trailingNumber(stem, base);
            // A stem without a number gives -1 and never wins. With "Roads_1" and "Roads_3" on
            // disk, highest ends as 3 and best as "Roads_", so the result is "Roads_4".
            if (number > highest) {
                highest = number;
                best = base;
            }
        }
    }
    if (highest >= 0)
        return best + std::to_string(highest + 1);
    std::string base;
    // No numbered sibling was found, so the name's own number is counted up until a name is free:
    // "Roads" tries "Roads1" first, "Roads7" tries "Roads8".
    int number = trailingNumber(name, base);
    for (int next = number < 0 ? 1 : number + 1;; ++next)
        if (!dictExists(base + std::to_string(next)))
            return base + std::to_string(next);
}

// Goes from the name to a database table name, limited by the 30 passed in, makes that unique and
// cuts it back to the short form which the record keeps.
std::string databaseImportName(const std::string& name)
{
    TChar table[64] = {}, unique[160] = {}, shortName[64] = {};
    server_getDBTableName(table, tlConv_fromNarrow(name).c_str(), 30);
    tlDBUtils_convertUniqueTableName(unique, table);
    server_getShortTableName(shortName, unique);
    return tlConv_toNarrow(shortName);
}

// Imports one dictionary file as a new table; true when stored.
bool importDictionary(const std::u16string& path)
{
    std::string file = tlConv_toNarrow(path.c_str());
    std::string stem = std::filesystem::path(file).stem().string();
    std::string name = native() ? nativeImportName(stem) : databaseImportName(stem);
    FEATURE_TABLE_INFO record{};
    char line1[256] = {};
    int format = 0, headerLines = 0, checksum = 0;
    if (fDict_getFileInfo(path.c_str(), record.cDescrA, record.cCreatedA, record.cModifiedA, line1, &format,
                          &headerLines, &record.iNumFeatures, record.cVersionA, record.cIsVORNEXA, record.cCodePageA,
                          record.cDecimalA, &checksum) != TLLIB_SUCCESS) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"ERROR: Unable to load %s.\n\nThe file is invalid.", path.c_str());
        return false;
    }
    // Ends the fixed-length texts by force, whatever the file header put into them, before they
    // are used as strings.
    record.cDescrA[127] = record.cCreatedA[63] = record.cModifiedA[63] = record.cVersionA[31] = '\0';
    tlString_copyNA(record.cShortNameA, name.c_str(), 63);
    fDict_splitDictVersion(record.cVersionA, &record.iMajorVersion, &record.iMinorVersion);
    std::string flags = record.cIsVORNEXA;
    // Upper case lets "True", "true" and "TRUE" all match; setFlags then writes the one spelling
    // used elsewhere.
    for (char& c : flags)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    setFlags(record, flags.find("TRUE") != std::string::npos);
    // From here on the record owns a tree that is freed on both ways out, after a failed load and
    // after the store.
    record.root = featureTable_createList(tlConv_fromNarrow(name).c_str());
    if (fDict_loadDictionary(record.root, 0, path.c_str(), 0, 0, 0) != TLLIB_SUCCESS) {
        featureTable_destroyList(&record.root);
        return false;
    }
    char createdDate[128] = {}, creator[128] = {}, modifiedDate[128] = {}, modifier[128] = {};
    // The dates and names of the dictionary are handed on, so the import keeps its original
    // creation and modification details.
    ftm_splitCreateString(record.cCreatedA, createdDate, creator);
    ftm_splitModifyString(record.cModifiedA, modifiedDate, modifier);
    int status = ftm_createAndExportNewFeatureTable(&record, creator, createdDate, modifier, modifiedDate,
                                                    gSettings.userProfile.fullName, gSettings.cDatabaseNameA,
                                                    gSettings.Discipline);
    featureTable_destroyList(&record.root);
    return status == TLLIB_SUCCESS;
}

// ---- exporting dictionaries ----

bool exportFolder(const TChar* argument, std::string& folder)
{
    std::string given = trimmed(argument);
    if (!given.empty()) {
        std::string system;
        std::error_code ec;
        // The directory test comes first because create_directories returns false for a folder
        // that already exists. A missing folder is created; if that fails too, the user is asked
        // below.
        if (mdlFile_resolveSystemPath(system, tlConv_fromNarrow(given).c_str()) == SUCCESS &&
            (std::filesystem::is_directory(system, ec) || std::filesystem::create_directories(system, ec))) {
            folder = system;
            return true;
        }
    }
    // The folder picker starts in the configured dictionary directory, or with an empty start
    // folder when the variable is not set.
    TChar dictDir[256] = {}, chosen[TLDIALOG_PATH_LENGTH] = {};
    tlConfig_getCfgVar(dictDir, u"_TRELVAMOND_DICT_DIR", 255);
    if (tlDialog_requestSingleDir(chosen, dictDir, u"Export as Feature Dictionary", 0) != TLLIB_SUCCESS)
        return false;
    return mdlFile_resolveSystemPath(folder, chosen) == SUCCESS;
}

// Writes the stored tables as "<folder>/<name>.DICT"; a table that cannot
// be read stops the export.
int exportDictionaries(const std::vector<FEATURE_TABLE_INFO*>& tables, const TChar* argument)
{
    std::string folder;
    // The order matters: with no tables the user is not asked for a folder.
    if (tables.empty() || !exportFolder(argument, folder))
        return TLLIB_ERROR;
    std::u16string database = databaseName(), discipline = disciplineName();
    for (FEATURE_TABLE_INFO* table : tables) {
        FEATURE_TABLE_INFO copy = *table;
        // Works on a copy with an empty root, so the tree read here hangs on this loop's own
        // pointer and the list member stays untouched.
        copy.root = nullptr;
        TLLIB_SYMBOLOGYFEATURE* tree = nullptr;
        int status =
            featureTable_importTable(&copy, &tree, database.c_str(), discipline.c_str(), gSettings.storageMode, 0, 0);
        if (status != TLLIB_SUCCESS) {
            featureTable_destroyList(&tree);
            return status;
        }
        copy.root = tree;
        std::u16string path =
            tlConv_fromNarrow((std::filesystem::path(folder) / (std::string(copy.cShortNameA) + ".DICT")).string());
        // Repeats the save for as long as the user answers OK, for example after making the file
        // writable. Cancel ends the tries for this table only; the loop goes on to the next one.
        while (fDict_saveDictionary(&copy, path.c_str(), gSettings.cCompanyA, 4) != TLLIB_SUCCESS) {
            int answer = errorMsg_logMessageV(
                MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                u"WARNING: The dictionary file could not be saved:\n\n'%s'\n\nCheck that the file is write enabled "
                u"and you have the appropriate file permissions in this directory.\n\nClick 'OK' when you are ready "
                u"to retry, or 'Cancel' to abort saving.",
                path.c_str());
            if (answer != ACTIONBUTTON_OK)
                break;
        }
        // Each tree is freed before the next table is read, so only one is in memory at a time.
        featureTable_destroyList(&tree);
    }
    return TLLIB_SUCCESS;
}

// Any nonzero value becomes 0 and 0 becomes 1; the refresh lets the open dialog show the new
// state.
int toggle(int& value)
{
    value = value ? 0 : 1;
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

// Needs the open dialog. The order takes effect only when the list is rebuilt, so storing it alone
// would change nothing on screen.
int orderBy(int order)
{
    if (!ftmDialog_find())
        return TLLIB_ERROR;
    gSettings.dialog.ftm.orderBy = order;
    ftmDialog_rebuildList();
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

}  // namespace

// ---- key-ins --------------------------------------------------------------------------------

int ftm_loadTablesKeyin(const TChar* argument)
{
    // With names the listed tables are loaded directly; without them ftm_checkFeatureTable settles
    // which tables to load.
    std::string names = trimmed(argument);
    int status;
    if (!names.empty()) {
        status = featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList,
                                                  tlConv_fromNarrow(names).c_str(), databaseName().c_str(),
                                                  disciplineName().c_str(), 0, true);
        // The record of loaded names is replaced only after a successful import. The "%s" keeps a
        // percent sign in a name from being read as a format.
        if (status == TLLIB_SUCCESS) {
            tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
            tlStringDynamic_listAppendA(&gSettings.cLoadedTablesP, "%s", names.c_str());
        }
    } else {
        // A copy is taken because the pointer is freed below. Without a loaded root the old names
        // mean nothing, so an empty string is saved instead.
        std::string saved = gSettings.featureTableRoot && gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "";
        status = ftm_checkFeatureTable(nullptr, 0, 0, 1, 1, 1, 1, 0);
        // On failure the names from before the call are put back, so cLoadedTablesP does not keep
        // what the failed check left there.
        if (status != TLLIB_SUCCESS) {
            tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
            if (!saved.empty())
                tlStringDynamic_listAppendA(&gSettings.cLoadedTablesP, "%s", saved.c_str());
        }
    }
    // Runs after a failure as well, so everything derived from the tables is set up again from
    // whatever is loaded now. The names must be settled by then, as conform_initialise reads them.
    featureTable_initialise();
    conform_initialise(gSettings.cLoadedTablesP);
    featureTable_runLoadedHook();
    // The open report generator takes the loaded tables as its job's.
    ftm_refreshReportDialog(true);
    return status;
}

int ftm_createTableKeyin(const TChar*)
{
    if (!ftmDialog_find() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    // The same key-in serves both steps: a mode below 1 starts an edit, 1 or 2 finishes the open
    // one.
    return gSettings.ftmEditMode < 1 ? createFirstStep() : createSecondStep();
}

int ftm_cancelEditKeyin(const TChar*)
{
    // The tree goes together with the record's root, so the record cannot point to freed features.
    featureTable_destroyList(&gSettings.ftmNewTableTree);
    gSettings.dialog.ftm.selected.root = nullptr;
    gSettings.ftmEditMode = 0;
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

int ftm_renameTableKeyin(const TChar*)
{
    if (!ftmDialog_find() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    // The first step blanks the selected record, so the table's details are saved here and put
    // back afterwards. The copy takes no root, as the rename does not carry a tree.
    FEATURE_TABLE_INFO copy = gSettings.dialog.ftm.selected;
    copy.root = nullptr;
    // With -1 createFirstStep asks nothing and leaves mode 1. The next lines turn that into a
    // rename, mode 2, and restore the saved record for editing.
    gSettings.ftmEditMode = -1;
    ftm_createTableKeyin(nullptr);
    gSettings.ftmEditMode = 2;
    gSettings.dialog.ftm.selected = copy;
    ftm_rereadTableList();
    ftmDialog_refresh(true);
    return TLLIB_SUCCESS;
}

int ftm_createFromDictKeyin(const TChar*)
{
    if (!ftmDialog_find() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    // Does the dictionary branch of the first step without its question. Mode 1 is set only on
    // success, so the next create key-in stores this record.
    int status = ftm_createTableFromDict(&gSettings.dialog.ftm.selected, gSettings.featureTableRoot);
    if (status == TLLIB_SUCCESS) {
        gSettings.ftmEditMode = 1;
        ftmDialog_refresh(false);
    }
    return status;
}

int ftm_deleteTablesKeyin(const TChar*)
{
    RawItemHdr* list = ftmDialog_getListBox();
    if (!list || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    std::vector<FEATURE_TABLE_INFO*> chosen = members(true);
    // An empty selection returns before any question is put to the user.
    if (chosen.empty() || !confirmDelete(chosen))
        return TLLIB_ERROR;
    std::vector<int> rowsBefore = ftmDialog_selectedRows(list);
    int firstRow = rowsBefore.empty() ? 0 : rowsBefore.front();
    // Must be worked out before the deletion, while the list box still has its old rows.
    bool wasLast = firstRow == mdlDialog_listBoxGetNRows(list) - 1;
    int deleted = 0, status = TLLIB_SUCCESS;
    std::vector<std::string> names;
    // The names are copied first, so the deleting loop does not depend on list members while
    // tables disappear.
    for (FEATURE_TABLE_INFO* table : chosen)
        names.push_back(table->cShortNameA);
    for (const std::string& name : names) {
        TChar error[512] = {};
        status = native() ? fileDict_deleteFeatureTable(tlConv_fromNarrow(name).c_str(), error)
                          : server_deleteFeatureTable(tlConv_fromNarrow(name).c_str(), error);
        if (status == TLLIB_SUCCESS) {
            ++deleted;
            // Each deleted table that is loaded is unloaded, one or several.
            unloadTable(name);
        } else if (error[0])
            tlDialog_openMessageBox(MSGBOX_INFO, error, MSGBOX_ICON_Warning);
    }
    if (deleted > 1)
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, u"%d feature tables deleted.", deleted);
    // Done after failures too, since other tables of the selection may already be gone.
    ftm_rereadTableList();
    if (status != TLLIB_SUCCESS)
        return status;
    ftmDialog_rebuildList();
    // Keeps the selection near the deleted row. In a list of 5, deleting row 2 selects the new row
    // 2, the table that followed; deleting row 4 selects row 3. When the only table goes, -1
    // leaves nothing selected.
    selectOnly(list, wasLast ? firstRow - 1 : firstRow);
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

int ftm_importDictionariesKeyin(const TChar*)
{
    if (!ftmDialog_find() || !tools_allowFeatureEdit())
        return TLLIB_ERROR;
    FileOpenParams params{};
    params.openMode = FILEOPEN_MODE_OPEN;
    tlTChar_copyN(params.title, u"Import Trelvamond Dictionary Files", FILEOPEN_TITLE_LENGTH - 1);
    tlTChar_copyN(params.defaultFilter, u"*.dict", MAXFILELENGTH - 1);
    tlTChar_copyN(params.filterList, u"*.dict", FILEOPEN_FILTERLIST_LENGTH - 1);
    tlConfig_getCfgVar(params.defaultDir, u"_TRELVAMOND_DICT_DIR", MAXFILELENGTH - 1);
    params.fileListId = 287;
    int action = 0;
    StringList* files = nullptr;
    // All three must hold: the call worked, the user pressed OK and a list came back.
    if (mdlDialog_fileOpenMultiple(&action, &files, &params, u"Dictionary Files") != SUCCESS ||
        action != ACTIONBUTTON_OK || !files) {
        mdlStringList_destroy(files);
        return TLLIB_ERROR;
    }
    int count = mdlStringList_size(files);
    for (int i = 0; i < count; ++i) {
        const WChar* path = nullptr;
        // A file that cannot be imported does not stop the ones after it.
        if (mdlStringList_getMember(&path, nullptr, files, i) == SUCCESS && path)
            importDictionary(path);
    }
    mdlStringList_destroy(files);
    // The list is reread once after the last file, not per file, and the first row is then
    // selected.
    ftm_rereadTableList();
    ftmDialog_rebuildList();
    selectOnly(ftmDialog_getListBox(), 0);
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"Successfully imported %d Dictionary Files.", count);
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

// Selected tables only; like the next key-in it works without checking for the open dialog.
int ftm_exportSelectedDictionariesKeyin(const TChar* argument) { return exportDictionaries(members(true), argument); }

int ftm_exportAllDictionariesKeyin(const TChar* argument) { return exportDictionaries(members(false), argument); }

int ftm_deleteCacheKeyin(const TChar*)
{
    if (!ftmDialog_find())
        return TLLIB_ERROR;
    std::vector<FEATURE_TABLE_INFO*> chosen = members(true);
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA), database = databaseName(),
                   discipline = disciplineName();
    int deleted = 0;
    for (FEATURE_TABLE_INFO* table : chosen)
        if (fileDict_deleteCache(standard.c_str(), database.c_str(), discipline.c_str(), gSettings.storageMode,
                                 tlConv_fromNarrow(table->cShortNameA).c_str(), chosen.size() == 1) == TLLIB_SUCCESS) {
            ++deleted;
            // Marks the cache as missing in the list member itself, so the refresh can show it
            // without rereading the list. While updates are blocked the member is left alone.
            if (!ftmDialog_isUpdateBlocked())
                std::strcpy(table->cCacheCreatedA, CACHE_NOT_FOUND);
        }
    if (deleted > 1)
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, u"%d cache files deleted.", deleted);
    ftmDialog_refresh(false);
    return TLLIB_SUCCESS;
}

int ftm_deleteAllCacheKeyin(const TChar*)
{
    int status = fileDict_deleteAllCacheFiles();
    // Here each member of the list is marked, selected or not, whatever status the deletion
    // returned.
    if (!ftmDialog_isUpdateBlocked())
        for (FEATURE_TABLE_INFO* table : members(false))
            std::strcpy(table->cCacheCreatedA, CACHE_NOT_FOUND);
    ftmDialog_refresh(false);
    return status;
}

int ftm_openFolderKeyin(const TChar*)
{
    TChar folder[512] = {};
    // Native tables lie in the folder of the active discipline. For a database, the folder that
    // holds its file DSN is opened instead.
    if (native()) {
        if (disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, disciplineName().c_str()) !=
            TLLIB_SUCCESS)
            return TLLIB_ERROR;
    } else {
        TChar path[256] = {};
        const TChar* folders = gSettings.config.lists.pFileDsnDir ? gSettings.config.lists.pFileDsnDir : u"";
        if (tlDB_findFileDSN(path, tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(), folders) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        std::u16string file = path;
        size_t slash = file.find_last_of(u"/\\");
        // Keeps the path up to and including its last slash of either kind: "a/b/c.dsn" has it at
        // 3, so 4 characters, "a/b/", remain. Without a slash the folder is empty.
        tlTChar_copyN(folder, file.substr(0, slash == std::u16string::npos ? 0 : slash + 1).c_str(), 511);
    }
    return mdlDialog_cmdNumberQueue(false, mdlCommandNumber(CMD_FILE_EXPLORE), folder, CMDQUEUE_ALL_TASKS) == SUCCESS
               ? TLLIB_SUCCESS
               : TLLIB_ERROR;
}

int ftm_downloadDictionariesKeyin(const TChar*)
{
    // If the configured program cannot be run, neither the message nor the reset below takes
    // place.
    if (externalProgram_runFileFromConfig(u"_TRELVAMOND_DOWNLOAD_DICT_FILE", true) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    tlDialog_openMessageBox(MSGBOX_ERROR,
                            u"Note: Trelvamond will now download the latest dictionary files as a separate "
                            u"process.\n\nPlease wait until this command has completed before selecting the desired "
                            u"feature tables.",
                            MSGBOX_ICON_Information);
    featureTable_initList(&gSettings, u"Untitled");
    // The dialog may be closed when the key-in is run; then there is no button to press and the
    // key-in still succeeds.
    if (MSDialog* dialog = ftmDialog_find())
        if (DialogItem* cancel = mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButton, -4, 0))
            mdlDialog_pushButtonActivate(dialog, cancel->itemIndex);
    return TLLIB_SUCCESS;
}

int ftm_brandKeyin(const TChar* argument)
{
    std::string tables = trimmed(argument);
    if (!tables.empty()) {
        // Naming tables in the argument needs the right to brand, checked before the design file
        // is read.
        if (!(gSettings.userProfile.privileges & USERPRIV_BRAND)) {
            errorMsg_noPrivilege(u"Brand New File");
            return TLLIB_ERROR;
        }
        TChar* branded = nullptr;
        // A successful read means the file already carries a branding, and replacing it needs the
        // second right. An unbranded file passes with the first alone.
        if (dgnData_readDisciplineFromDGN(nullptr, nullptr, nullptr, nullptr, &branded, nullptr, nullptr, nullptr,
                                          nullptr) == TLLIB_SUCCESS &&
            !(gSettings.userProfile.privileges & USERPRIV_MODIFY_BRANDING)) {
            tlStringDynamic_free(&branded);
            errorMsg_noPrivilege(u"Modify Branding");
            return TLLIB_ERROR;
        }
        // The string read is freed on this path as well as on the refusal above; its text is not
        // used, only the status of the read.
        tlStringDynamic_free(&branded);
        std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA), names = tlConv_fromNarrow(tables);
        // Exactly one of discipline and database is given, the other is null, according to the
        // storage mode.
        return native() ? ftm_brandDesign(standard.c_str(), disciplineName().c_str(), nullptr, names.c_str())
                        : ftm_brandDesign(standard.c_str(), nullptr,
                                          tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(), names.c_str());
    }
    // Without an argument the selected tables are used. A single one that the workspace does not
    // allow stops the whole branding, and the message lists them all.
    std::string disallowed = ftmDialog_disallowedSelection(gSettings.ftmTableList);
    if (!disallowed.empty()) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"ERROR: Cannot brand due to the selection of tables not allowed in this workspace. "
                             u"Disallowed tables include:\n\n%s",
                             tlConv_fromNarrow(disallowed).c_str());
        return TLLIB_ERROR;
    }
    int status = ftm_brandSelected(gSettings.ftmTableList, tlConv_fromNarrow(gSettings.cStandardA).c_str(),
                                   tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(), disciplineName().c_str(), true);
    ftmDialog_refresh(false);
    return status;
}

int ftm_unbrandKeyin(const TChar*)
{
    // The refresh follows even when unbranding fails, so the dialog shows the branding as it now
    // stands.
    int status = ftm_unbrandAll();
    ftmDialog_refresh(false);
    return status;
}

int ftm_toggleSuggestionsKeyin(const TChar*) { return toggle(gSettings.reviewSuggestionsNotAgain); }
int ftm_toggleMergeCssKeyin(const TChar*) { return toggle(gSettings.HTMLMergeCSS); }
int ftm_toggleConfirmTablesKeyin(const TChar*) { return toggle(gSettings.confirmFeatureTables); }
int ftm_toggleMultiDeleteKeyin(const TChar*) { return toggle(gSettings.MultiTableDelete); }
// The numbers are the values stored in gSettings.dialog.ftm.orderBy: 0 sorts by name, 1 by
// description.
int ftm_orderByNameKeyin(const TChar*) { return orderBy(0); }
int ftm_orderByDescriptionKeyin(const TChar*) { return orderBy(1); }
