// ftm: the feature table manager.
#include "ftm.h"

#include "featureTable.h"

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "fileDict.h"
#include "ftmIO.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "tlConv.h"
#include "tlList.h"

#include "conform.h"
#include "dgnData.h"
#include "dialogIds.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "fDict.h"
#include "feature.h"
#include "featureList.h"
#include "featureListBox.h"
#include "featureTableInfo.h"
#include "ftmDialog.h"
#include "mdlFile.h"
#include "msDialog.h"
#include "server.h"
#include "tlConfig.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "tools.h"
#include "toolsHide.h"
#include "toolsSuggestFeature.h"
#include "usersTypes.h"

// Points each record's root at the feature list that bears the record's short name, as the chain
// stands now. The records go by name alone, so a renamed root must be renamed in its record as
// well. List members are counted from 1, and a null infoList counts as empty.
void ftm_resetFeaturesTablePtrs(TLLIB_SYMBOLOGYFEATURE* root, TLLIB_LINKEDLISTNODE* infoList)
{
    int count = infoList ? tlList_getSize(infoList) : 0;
    for (int i = 1; i <= count; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info)
            continue;
        std::u16string name = tlConv_fromNarrow(info->cShortNameA);
        info->root = ftm_findFeatureListByTableName(root, name.c_str());
    }
}

// Only passes the call on; the work is done by ftmIO_exportAllTables at the end of this file,
// which calls ftm_exportTable for each table it writes.
int ftm_exportAllTables(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                        bool askVersion)
{
    return ftmIO_exportAllTables(infoList, root, onlyModified, askVersion);
}

// The storage mode alone decides where the table goes. Database mode uses the database argument
// and the user's full name and leaves discipline aside; every other mode writes a dictionary file
// for the discipline and leaves database aside.
int ftm_exportTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* standard, const char* database,
                    const char* discipline)
{
    (void)standard;
    if (gSettings.storageMode == StorageMode_Database) {
        std::u16string user = tlConv_fromNarrow(gSettings.userProfile.fullName);
        std::u16string source = tlConv_fromNarrow(database);
        return server_exportTable(info, root, user.c_str(), source.c_str());
    }
    return fileDict_exportTable(info, root, gSettings.User, discipline);
}

namespace {

// A variable that is not defined or not readable counts as off. showAllSuggestions needs the
// opposite default and therefore reads its variable itself.
bool configOn(const TChar* name)
{
    bool value = false;
    return tlConfig_getBoolean(name, &value) == TLLIB_SUCCESS && value;
}

FEATURE_TABLE_INFO* member(TLLIB_LINKEDLISTNODE* list, int index)
{
    return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, index));
}

// A table counts as a VORNEX table by its additional-flags text.
bool isVornex(const FEATURE_TABLE_INFO& info)
{
    // Two spellings count, both whatever their letter case: a text that begins with the 11
    // characters "VORNEX=True", whatever follows them, or the single word "True". Any other text,
    // an empty one included, means a table that is not VORNEX.
    return tlStringMatch_cmpNoCaseNA(info.cIsVORNEXA, "VORNEX=True", 11) == 0 ||
           tlStringMatch_cmpNoCaseA(info.cIsVORNEXA, "True") == 0;
}

// The members of the available list that this load carries: the chosen
// ones and, when asked for and allowed, the user's locked ones.
std::vector<FEATURE_TABLE_INFO*> carriedMembers(bool includeLockedTables)
{
    // Locked tables need both the caller's wish and the user's right; a chosen table is carried
    // without either. The result holds pointers obtained from gSettings.ftmTableList, so that list
    // must stay until the load is over.
    bool locked = includeLockedTables && (gSettings.userProfile.privileges & USERPRIV_LOCK_FEATURE_TABLES);
    std::vector<FEATURE_TABLE_INFO*> out;
    for (int i = 1; i <= tlList_getSize(gSettings.ftmTableList); ++i)
        if (FEATURE_TABLE_INFO* info = member(gSettings.ftmTableList, i))
            if (info->biSelected || (locked && info->biLocked))
                out.push_back(info);
    return out;
}

// 0 all tables VORNEX (or none loaded), 1 none VORNEX, 2 a mix.
enum class VornexSet
{
    All,
    None,
    Mix
};

// Decides by counting: with three members, 3 VORNEX tables give All, 0 give None, and 1 or 2 give
// Mix.
VornexSet vornexSet(const std::vector<FEATURE_TABLE_INFO*>& members)
{
    int vornex = 0;
    for (const FEATURE_TABLE_INFO* info : members)
        vornex += isVornex(*info) ? 1 : 0;
    // This test comes first so that an empty set, where 0 equals 0, gives All and not None.
    if (vornex == int(members.size()))
        return VornexSet::All;
    return vornex == 0 ? VornexSet::None : VornexSet::Mix;
}

// A loaded table whose record still matches the store is kept as it is.
bool keepLoaded(const FEATURE_TABLE_INFO* loaded, const FEATURE_TABLE_INFO* stored)
{
    // The two modification texts must be equal to the letter. A record without a root, or with an
    // empty one, is not kept even when the texts match, so its table is imported again.
    return std::strcmp(loaded->cModifiedA, stored->cModifiedA) == 0 && loaded->root &&
           !featureTable_isEmpty(loaded->root);
}

// One root without a description is enough for false, and so is an empty chain. loadMembers sorts
// by description only when this holds, since roots with a blank description would have nothing to
// be ordered by.
bool everyRootDescribed()
{
    for (TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot; root; root = root->next)
        if (!root->settings.description[0])
            return false;
    return gSettings.featureTableRoot != nullptr;
}

// Loads or keeps each carried member; the new information list receives
// their records in order. The loader's status of the first failure.
int loadMembers(const std::vector<FEATURE_TABLE_INFO*>& members, TLLIB_LINKEDLISTNODE* infoList, bool showMessages,
                bool loaderOption)
{
    bool orderByDescription = configOn(u"_TRELVAMOND_DRAFT_MENUS_ORDERBYDESCRIPTION");
    int sortMode = FEATURE_SORT_NAME;
    // Only database mode has a source to name; for dictionary files the importer gets an empty
    // text.
    std::u16string sourceText =
        gSettings.storageMode == StorageMode_Database ? tlConv_fromNarrow(gSettings.cDatabaseNameA) : u"";
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    int status = TLLIB_SUCCESS;
    for (FEATURE_TABLE_INFO* info : members) {
        std::u16string name = tlConv_fromNarrow(info->cShortNameA);
        // Searches the records of the previous load, so gSettings.featureTableInfoList must not be
        // replaced before this loop has ended.
        FEATURE_TABLE_INFO* loaded = ftm_findTableByName(gSettings.featureTableInfoList, name.c_str());
        FEATURE_TABLE_INFO* carried = loaded;
        // After a failure only tables loaded already go on, untouched.
        if (status != TLLIB_SUCCESS) {
            if (loaded)
                tlList_insertAfterMemberIndex(infoList, -1, 1, loaded);
            continue;
        }
        if (!loaded || !keepLoaded(loaded, info)) {
            // A root that is out of date or empty leaves the chain before the table is imported
            // again; otherwise the chain could hold two roots of the same name, and the searches
            // by name could find the old one.
            if (loaded && loaded->root &&
                (std::strcmp(loaded->cModifiedA, info->cModifiedA) != 0 || featureTable_isEmpty(loaded->root)))
                featureTable_destroyChain(&gSettings.featureTableRoot, loaded->root);
            // The chain this pointer named may just have been freed, so the old record must not go
            // on pointing at it.
            if (loaded)
                loaded->root = nullptr;
            // From here status can turn into a failure. The test at the top of the loop then stops
            // further imports, which is why the value returned is that of the first failure.
            status = featureTable_importTable(info, &gSettings.featureTableRoot, sourceText.c_str(), discipline.c_str(),
                                              gSettings.storageMode, showMessages ? 1 : 0, loaderOption ? 1 : 0);
            if (status != TLLIB_SUCCESS)
                continue;
            carried = info;
        }
        // Asked again after each table, because the table just added can be the one that has no
        // description.
        if (orderByDescription && everyRootDescribed())
            sortMode = FEATURE_SORT_DESCRIPTION;
        featureTable_sortSiblings(gSettings.featureTableRoot, sortMode);
        // Sorting can put another root in front. The global pointer must name the first sibling
        // again, or walks along next would miss the roots before it.
        gSettings.featureTableRoot = feature_getFirstSibling(gSettings.featureTableRoot);
        tlList_insertAfterMemberIndex(infoList, -1, 1, carried);
        // The caller empties this text before the loop, so it names tables of this load only.
        // conform_initialise and the last-used list of the dialog settings are fed from it
        // afterwards.
        tlStringDynamic_listAppendA(&gSettings.cLoadedTablesP, "%s", info->cShortNameA);
    }
    return status;
}

// Frees every table root that the new information list does not name.
void freeUnlisted(TLLIB_LINKEDLISTNODE* infoList)
{
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;
    while (root) {
        // Read before the root may be destroyed, because its next pointer is gone afterwards.
        TLLIB_SYMBOLOGYFEATURE* next = root->next;
        if (!ftm_findTableByName(infoList, tlConv_fromNarrow(root->settings.name).c_str()))
            featureTable_destroyChain(&gSettings.featureTableRoot, root);
        root = next;
    }
    // Done last, when the chain has its final content: each record in the new list then finds its
    // root among those that remain.
    ftm_resetFeaturesTablePtrs(gSettings.featureTableRoot, infoList);
}

// _TRELVAMOND_FEATURES_SHOWSUGGESTED, on unless set otherwise.
bool showAllSuggestions()
{
    // Starts as true and is believed only when the variable could be read, so only a readable
    // "off" hides suggestions.
    bool value = true;
    return tlConfig_getBoolean(u"_TRELVAMOND_FEATURES_SHOWSUGGESTED", &value) != TLLIB_SUCCESS || value;
}

// Offers the review of suggested features when some are waiting.
void offerReview()
{
    // All conditions must hold: the right to modify the standard, no earlier "Do not ask me
    // again", a suggestions table that can be found, and at least one row in it. The row count
    // comes last because it has to read the store.
    if (!(gSettings.userProfile.privileges & USERPRIV_MODIFY_STANDARD) || gSettings.reviewSuggestionsNotAgain ||
        !toolsSuggestFeature_findFeatureTable() || ftm_getNumTableRows(u"Suggested_Features") <= 0)
        return;
    // The prompt works on a local copy, which is written back whatever the answer. A user who
    // ticks the box and then cancels is therefore not asked again either.
    int notAgain = gSettings.reviewSuggestionsNotAgain;
    int answer = tlDialogMsgBox_promptOKCancel(
        &notAgain, u"Review Suggested Features?",
        u"One or more users have suggested new features to be added to the feature tables. Would you like to review "
        u"these suggested features now?",
        u"Do not ask me again.", nullptr, nullptr, TLDIALOG_MSGBOX_ICON_WARNING);
    gSettings.reviewSuggestionsNotAgain = notAgain;
    if (answer == ACTIONBUTTON_OK)
        toolsSuggestFeature_openReview();
}

// Tells the rest of the program about the new set of tables. It takes the names from
// cLoadedTablesP, so it must run after the load has filled that text and the new information list
// is in place.
void reinitialise()
{
    featureTable_runLoadedHook();
    featureTable_initialise();
    ftm_refreshReportDialog(false);
    conform_initialise(gSettings.cLoadedTablesP);
}

}  // namespace

// Native storage lists the dictionary files and has no use for database or fileDsnFolders; any
// other mode asks the server and has no use for discipline. Both paths take the locked and the
// disallowed table names.
int ftm_readFeatureTableList(TLLIB_LINKEDLISTNODE* list, int* count, const char* lockedTables, const char* database,
                             const char* fileDsnFolders, const char* discipline, const char* disallowed)
{
    if (gSettings.storageMode == StorageMode_Native)
        return fileDict_readFeatureTableList(list, count, lockedTables, discipline, disallowed);
    return server_readFeatureTableList(list, count, lockedTables, database, fileDsnFolders, disallowed);
}

// The whole way from choosing tables to using them: follow the branding, list the available
// tables, let the user choose, load, free what is no longer wanted, then swap in the new
// information list and restart what depends on it. A cancelled choice or a refused mix returns
// TLLIB_ERROR before any chosen table is loaded. After that point all steps run even when an
// import fails, and the status of the first failure is returned.
int ftm_checkFeatureTable(const TChar* title, int manageTables, int allowAutoChoice, int showMessages, int loaderOption,
                          int offerSuggestionReview, int includeLockedTables, int skipAutoBrand)
{
    bool supportVornex = configOn(u"_TRELVAMOND_SUPPORT_VORNEX");
    if (!title)
        title = u"Feature Table Manager: Select Tables";
    // Branding that cannot be followed turns the automatic choice off.
    bool notAvailable = false;
    // notAvailable is set to false beforehand because ftm_loadBrandingFromModel leaves it alone
    // when no branding hooks are registered.
    ftm_loadBrandingFromModel(nullptr, true, showMessages != 0, &notAvailable);
    if (notAvailable)
        allowAutoChoice = 0;
    if (offerSuggestionReview)
        offerReview();

    // The list of available tables is built anew for each call and released on the ways out below,
    // so no choice from an earlier call is still marked in it.
    tlList_destroy(&gSettings.ftmTableList);
    gSettings.ftmTableList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    if (!gSettings.ftmTableList)
        return TLLIB_SUCCESS;
    ftm_rereadTableList();

    // Without an information list no table counts as loaded, so features still in the chain are
    // dropped to match. The empty list made here is what loadMembers searches for tables loaded
    // before.
    if (!gSettings.featureTableInfoList) {
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_runDroppedHook();
    }

    // When nothing was chosen, only the list of available tables is released; the tables already
    // in use stay.
    if (ftmDialog_open(title, manageTables, allowAutoChoice, skipAutoBrand, nullptr) != FTMDIALOG_CHOSEN) {
        tlList_destroy(&gSettings.ftmTableList);
        return TLLIB_ERROR;
    }

    // The VORNEX rule is decided on the tables this load would carry, before
    // anything is loaded or freed, so a refused mix leaves the loaded tables.
    std::vector<FEATURE_TABLE_INFO*> members = carriedMembers(includeLockedTables);
    VornexSet kind = vornexSet(members);
    // The rule applies only while VORNEX support is switched on; without it a mixed choice is
    // loaded like any other.
    if (supportVornex && !members.empty() && kind == VornexSet::Mix) {
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, 1,
                             u"ERROR: You have tried to open a mix of VORNEX and non-VORNEX Tables. Please select "
                             u"either all VORNEX or non-VORNEX tables.");
        tlList_destroy(&gSettings.ftmTableList);
        return TLLIB_ERROR;
    }

    // loadMembers appends to this text, so the names of the previous load have to go first.
    tlStringDynamic_freeA(&gSettings.cLoadedTablesP);
    TLLIB_LINKEDLISTNODE* infoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int status = loadMembers(members, infoList, showMessages, loaderOption);

    toolsHide_unusedOff();
    // Runs after loading, when infoList is complete: a root without a record in it is one the user
    // did not choose this time. With an empty choice this frees every table.
    freeUnlisted(infoList);
    feature_promptMultiDeleteFlag(0, true);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_FLAGGED);
    featureList_deleteAndClearByFlag(gSettings.featureTableRoot, FEATURE_FLAG_TEMPORARY);
    // At most 511 characters of the names are kept. The text pointer is null when nothing was
    // appended, hence the empty string in its place.
    tlString_copyNA(gSettings.dialog.feature.cLastShortNameListA,
                    gSettings.cLoadedTablesP ? gSettings.cLoadedTablesP : "", 511);
    // The old list may go only now, since loadMembers looked up the loaded tables in it. The new
    // list takes over its place in the settings.
    tlList_destroy(&gSettings.featureTableInfoList);
    gSettings.featureTableInfoList = infoList;

    // A mix has been refused above when support is on, so 0 here means that none of the tables is
    // VORNEX. Without support the mode keeps its former value.
    if (supportVornex)
        gSettings.vornexMode = members.empty() || kind == VornexSet::All ? 1 : 0;
    // allowAutoChoice may have been turned to 0 above by branding that cannot be followed, and
    // that value counts here too. The last argument of the reload is negated: it is true when
    // suggestions are not all to be shown.
    if (manageTables && !allowAutoChoice)
        toolsSuggestFeature_unload(&gSettings.featureTableRoot, gSettings.featureTableInfoList);
    else
        toolsSuggestFeature_reloadIfRequired(&gSettings.featureTableRoot, gSettings.featureTableInfoList,
                                             !showAllSuggestions());

    reinitialise();
    // The pointers in members came from this list and must not be used past this line.
    tlList_destroy(&gSettings.ftmTableList);
    return status;
}

int ftm_exportSuggestionsTable() { return toolsSuggestFeature_exportLoadedSuggestions(); }

// ---- names, selections and branding ------------------------------------------------------------

bool ftm_isValidTableName(const char* name, const char* reserved, char* error, int size)
{
    // Null arguments give false without a message, so the text in error means something only when
    // the name itself was refused.
    if (!name || !error || size <= 0)
        return false;
    const char* format = nullptr;
    // The tests run in a fixed order and the first that fails supplies the message. A name with
    // both a space and an apostrophe is reported for the space. Reserved words are compared as
    // whole list entries separated by "," or ";", and a null list leaves only "Suggested_Features"
    // reserved.
    if (std::strchr(name, ' '))
        format = "Table Name '%s' is invalid.\n\nFeature Table names can not contain a space.";
    else if (std::strchr(name, '\''))
        format = "Table Name '%s' is invalid.\n\nFeature Table names can not contain an apostrophe.";
    else if (tlStringMatch_cmpNoCaseA(name, "Suggested_Features") == 0 ||
             (reserved && tlStringAsList_isMemberA(reserved, name, ",;", " ", true)))
        format = "The Table Name '%s' is a reserved word in Trelvamond.\n\nReserved words are used for by Trelvamond "
                 "or the database vendor to store extra information unreleated to Feature Tables. Please choose "
                 "another table name to continue.";
    else if (std::strlen(name) + 8 > 32) {
        // This message takes the limit as a second argument, so it is written here and not through
        // format, which receives only the name. A name of 24 characters passes (24 + 8 = 32); one
        // of 25 does not (33).
        std::snprintf(error, size,
                      "Table name: '%s' is too long.\n\nFeature Tables must be less than %d characters, in order to "
                      "support all database applications. You can put more information in the 'Description' field "
                      "if necessary.",
                      name, FTM_TABLE_NAME_LIMIT);
        return false;
    }
    if (!format)
        return true;
    std::snprintf(error, size, format, name);
    return false;
}

// Tries numbered names until one is not in gSettings.ftmTableList, which must therefore be filled
// before the call. "Roads" starts at "Roads_002"; "Roads_007" loses its ending and starts at
// "Roads_008". No size is passed, so out must have room for a candidate of up to 95 characters and
// its end.
int ftm_uniqueTableName(char* out, const char* name)
{
    if (!out || !name || !name[0])
        return TLLIB_ERROR;
    std::string base = name;
    int first = 2;
    size_t length = base.size();
    // Only an underscore followed by exactly three final digits counts as a number, and something
    // must stand before it: "_007" alone stays whole and becomes "_007_002". The casts are needed
    // because isdigit is not defined for negative char values.
    if (length > 4 && base[length - 4] == '_' && std::isdigit(static_cast<unsigned char>(base[length - 3])) &&
        std::isdigit(static_cast<unsigned char>(base[length - 2])) &&
        std::isdigit(static_cast<unsigned char>(base[length - 1]))) {
        first = std::atoi(base.c_str() + length - 3) + 1;
        base.resize(length - 4);
    }
    // The last number tried is 998. A name that ends in "_998" would start at 999, so the loop
    // does not run and the result is TLLIB_ERROR.
    for (int number = first; number < 999; ++number) {
        char candidate[96] = {};
        std::snprintf(candidate, sizeof candidate, "%s_%03d", base.c_str(), number);
        if (!ftm_findTableByName(gSettings.ftmTableList, tlConv_fromNarrow(candidate).c_str())) {
            std::strcpy(out, candidate);
            return TLLIB_SUCCESS;
        }
    }
    return TLLIB_ERROR;
}

// Marks the listed tables and leaves the marks of all others as they are, so a caller who wants
// exactly these names must start from an unmarked list. TLLIB_ERROR means that no table was
// marked.
int ftm_setSelectedTablesFromString(TLLIB_LINKEDLISTNODE* list, const char* names, const char* allowedNames)
{
    // An empty text means no restriction. The setting only decides whether there is one; the names
    // compared come from allowedNames. With names "Roads,Water" and allowed "Water", only Water is
    // marked.
    std::string allowed;
    if (const TChar* configured = gSettings.config.heap.pAllowedTableNames)
        allowed = configured[0] && allowedNames ? allowedNames : "";
    bool any = false;
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i) {
        FEATURE_TABLE_INFO* info = member(list, i);
        if (!info || !names || !tlStringAsList_isMemberA(names, info->cShortNameA, ",", " ", true))
            continue;
        if (!allowed.empty() && !tlStringAsList_isMemberA(allowed.c_str(), info->cShortNameA, ",", " ", true))
            continue;
        info->biSelected = 1;
        any = true;
    }
    return any ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Passes the four texts on for each chosen record, so that they grow together. The status stays
// TLLIB_ERROR when no record is chosen, which ftm_brandSelected uses to give its warning. The
// caller has to free the texts.
int ftm_buildSelectedTablesString(TLLIB_LINKEDLISTNODE* list, TChar** names, TChar** versions, TChar** modified,
                                  TChar** checksums)
{
    int status = TLLIB_ERROR;
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i)
        if (FEATURE_TABLE_INFO* info = member(list, i); info && info->biSelected)
            status = featureTableInfo_getStrings(names, versions, modified, checksums, info);
    return status;
}

// Needs a login and the right to brand. Being logged out is refused without a word; a missing
// right is reported only when showMessages is set.
int ftm_brandSelected(TLLIB_LINKEDLISTNODE* list, const TChar* standard, const TChar* database, const TChar* discipline,
                      bool showMessages)
{
    if (!loginDialog_loggedIn())
        return TLLIB_ERROR;
    if (!(gSettings.userProfile.privileges & USERPRIV_BRAND)) {
        if (showMessages)
            errorMsg_noPrivilege(u"Brand New File");
        return TLLIB_ERROR;
    }
    TChar *names = nullptr, *versions = nullptr, *modified = nullptr, *checksums = nullptr;
    int status = ftm_buildSelectedTablesString(list, &names, &versions, &modified, &checksums);
    if (status == TLLIB_SUCCESS)
        dgnData_storeDisciplineInDGN(standard, discipline, database, names, versions, modified, checksums);
    else if (showMessages)
        tlDialog_openMessageBox(MSGBOX_INFO, u"WARNING: No tables were selected for branding.", MSGBOX_ICON_Warning);
    // Runs on the failing path as well, because the texts belong to this function whether or not
    // they were stored.
    for (TChar** text : {&names, &versions, &modified, &checksums})
        tlStringDynamic_free(text);
    return status == TLLIB_SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int ftm_unbrandAll()
{
    // A missing login and a missing right give the same message, and there is no switch to keep it
    // quiet.
    if (!loginDialog_loggedIn() || !(gSettings.userProfile.privileges & USERPRIV_MODIFY_BRANDING)) {
        errorMsg_noPrivilege(u"Modify Branding");
        return TLLIB_ERROR;
    }
    return dgnData_deleteAllDisciplineDataInDGN();
}

// Returns 0 for a null name, a missing login, a table that cannot be found and a file that cannot
// be read. Callers can therefore not tell an empty table from a missing one; offerReview treats
// both as nothing to review.
int ftm_getNumTableRows(const TChar* tableName)
{
    if (!tableName)
        return 0;
    if (gSettings.biDatabaseLogin && gSettings.storageMode == StorageMode_Database) {
        int count = 0;
        // Asks for the table first; without it the count simply stays 0 and the information query
        // is not made.
        if (server_findFeatureTable(tableName))
            server_getSingleTableInfo(tableName, tlConv_fromNarrow(gSettings.cDatabaseNameA).c_str(), nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, 0, &count, nullptr);
        return count;
    }
    if (!gSettings.biDisciplineLogin || gSettings.storageMode != StorageMode_Native)
        return 0;
    TChar path[512] = {};
    disciplineFile_buildFileName(path, tableName, u"dict");
    // fDict_getFileInfo delivers the whole header at once, so it needs a place for each field
    // although only the count is used.
    char description[256] = {}, created[128] = {}, modified[128] = {}, line1[256] = {}, version[64] = {},
         flags[64] = {}, codepage[64] = {}, decimal[8] = {};
    int format = 0, headerLines = 0, count = 0, checksum = 0;
    if (fDict_getFileInfo(path, description, created, modified, line1, &format, &headerLines, &count, version, flags,
                          codepage, decimal, &checksum) != TLLIB_SUCCESS)
        return 0;
    return count;
}

// ---- dictionary versions ---------------------------------------------------------------------

int ftm_addTableToDictVerDescription(char* text, int size, const FEATURE_TABLE_INFO* info)
{
    if (!text || size <= 0 || !info)
        return TLLIB_ERROR;
    // An entry reads "Roads: v1.2", or "Roads: [Unspecified Version]" when the version is empty.
    // Every entry after the first is set off by a comma and a line break.
    std::string entry = std::string(info->cShortNameA) + ": " +
                        (info->cVersionA[0] ? std::string("v") + info->cVersionA : "[Unspecified Version]");
    std::string joined = text[0] ? std::string(text) + ",\n" + entry : entry;
    // Strictly smaller, because the closing zero needs a place too.
    if (int(joined.size()) < size) {
        std::strcpy(text, joined.c_str());
        return TLLIB_SUCCESS;
    }
    // It does not fit: end at the last complete entry.
    joined.resize(size - 1);
    // With size 20, "Roads: v1.2" followed by "Water: v3.0" would take 24 characters. The text is
    // cut to 19, its last comma stands at position 11, and "Roads: v1.2" remains. Without a comma
    // not even the first entry fits, and the text becomes empty.
    size_t cut = joined.rfind(',');
    joined.resize(cut == std::string::npos ? 0 : cut);
    std::strcpy(text, joined.c_str());
    return TLLIB_ERROR;
}

// Collects the entries in a work text and stops at the first one that no longer fits there; what
// was collected so far is still a success. The copy to out then ends after size - 1 characters. A
// null list gives an empty text.
int ftm_buildSelectedDictVersString(TLLIB_LINKEDLISTNODE* list, char* out, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    char work[2048] = {};
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i)
        if (FEATURE_TABLE_INFO* info = member(list, i); info && info->biSelected)
            if (ftm_addTableToDictVerDescription(work, sizeof work, info) != TLLIB_SUCCESS)
                break;
    tlString_copyNA(out, work, size - 1);
    return TLLIB_SUCCESS;
}

// Describes the loaded tables, but only those whose record is marked as selected. The text is
// built in narrow characters first and then widened for out.
int ftm_getCurrentDictVersions(TChar* out, int size)
{
    if (!out || size <= 0)
        return TLLIB_ERROR;
    char text[2048] = {};
    ftm_buildSelectedDictVersString(gSettings.featureTableInfoList, text, sizeof text);
    std::u16string wide = tlConv_fromNarrow(text);
    tlTChar_copyN(out, wide.c_str(), size - 1);
    return TLLIB_SUCCESS;
}

// ---- creating, renaming and re-reading tables -------------------------------------------------

namespace {

std::u16string dbName(const char* name, bool info)
{
    TChar out[160] = {};
    std::u16string wide = tlConv_fromNarrow(name);
    if (info)
        server_getDBInfoName(out, wide.c_str(), 31);
    else
        server_getDBTableName(out, wide.c_str(), 30);
    return out;
}

// Writes the form that isVornex recognises; the two must be changed together.
const char* flagsOf(bool vornex) { return vornex ? "VORNEX=True" : "VORNEX=False"; }

// After a rename the dictionary just written stays and the old one goes.
// Paths resolve whatever their letter case, so a new name that differs from
// the old one by case alone was written over the old file: that file is the
// table's one dictionary, and it takes the new name's spelling.
void replaceOldDictionary(const TChar* oldPath, const TChar* newPath, const char* newName)
{
    std::string oldFile, newFile;
    // When either path cannot be resolved nothing is touched, so at worst the old dictionary stays
    // beside the new one.
    if (mdlFile_resolveSystemPath(oldFile, oldPath) != SUCCESS ||
        mdlFile_resolveSystemPath(newFile, newPath) != SUCCESS)
        return;
    std::error_code ec;
    // Compares the files themselves and not their spelling, so "roads.dict" and "Roads.dict" count
    // as one where the file system ignores case. Removing the old file in that case would delete
    // the dictionary just written.
    bool sameFile = std::filesystem::equivalent(oldFile, newFile, ec);
    if (ec)
        return;  // no old dictionary to remove
    if (!sameFile) {
        std::filesystem::remove(oldFile, ec);
        return;
    }
    // Starts from the path found on disk, keeps its folder and extension and changes only the
    // name: "roads.dict" with the new name "Roads" becomes "Roads.dict". When the spelling is
    // right already, there is nothing to rename.
    std::filesystem::path spelled = oldFile;
    std::filesystem::path renamed = spelled.parent_path() / (std::string(newName) + spelled.extension().string());
    if (renamed.filename() != spelled.filename())
        std::filesystem::rename(spelled, renamed, ec);
}

}  // namespace

// Native storage gets a dictionary file without features; any other mode gets a feature table on
// the server and then its information table. The features argument is used only in the second
// case. Other null texts are taken as empty, but a missing name is an error.
int ftm_createNewFeatureTable(const char* name, const char* description, const char* version, const char* user,
                              const char* date, int features, const char* flags)
{
    if (!name || !name[0])
        return TLLIB_ERROR;
    if (gSettings.storageMode == StorageMode_Native) {
        TChar path[512] = {};
        disciplineFile_buildFileName(path, tlConv_fromNarrow(name).c_str(), u"dict");
        FEATURE_TABLE_INFO info{};
        tlString_copyNA(info.cShortNameA, name, 63);
        tlString_copyNA(info.cDescrA, description ? description : "", 255);
        // Created and modified get the same stamp, the date, " by ", the user and a full stop,
        // because a new table has not been changed since it was made.
        std::string stamp = std::string(date ? date : "") + " by " + (user ? user : "") + ".";
        tlString_copyNA(info.cCreatedA, stamp.c_str(), 127);
        tlString_copyNA(info.cModifiedA, stamp.c_str(), 127);
        tlString_copyNA(info.cVersionA, version ? version : "", 63);
        tlString_copyNA(info.cIsVORNEXA, flags ? flags : "", 63);
        // An empty root carrying the table's name, made only for the save and freed right after it
        // together with the local record.
        info.root = featureTable_createList(tlConv_fromNarrow(name).c_str());
        int status = fDict_saveDictionary(&info, path, gSettings.cCompanyA, 4);
        featureTable_destroyList(&info.root);
        return status;
    }
    std::u16string table = dbName(name, false), info = dbName(name, true);
    int status = server_createFeatureTable(table.c_str());
    // Without its feature table an information table would describe nothing, so it is not
    // attempted.
    if (status != TLLIB_SUCCESS)
        return status;
    return server_createInfoTable(
        info.c_str(), tlConv_fromNarrow(description ? description : "").c_str(),
        tlConv_fromNarrow(version ? version : "").c_str(), tlConv_fromNarrow(user ? user : "").c_str(),
        tlConv_fromNarrow(date ? date : "").c_str(), features, tlConv_fromNarrow(flags ? flags : "").c_str(), true);
}

// First creates the empty table in the store, then writes the features of info->root into it. The
// order matters, because the server updates and the export work on the table that the first step
// makes.
int ftm_createAndExportNewFeatureTable(FEATURE_TABLE_INFO* info, const char* creator, const char* createdDate,
                                       const char* modifier, const char* modifiedDate, const char* fullName,
                                       const char* database, const char* discipline)
{
    if (!info)
        return TLLIB_ERROR;
    // The flags come from the number iIsVORNEX, not from the record's text; the text is
    // overwritten further down so that the two agree.
    const char* flags = flagsOf(info->iIsVORNEX != 0);
    int status = ftm_createNewFeatureTable(info->cShortNameA, info->cDescrA, info->cVersionA, creator, createdDate,
                                           info->iNumFeatures, flags);
    if (status != TLLIB_SUCCESS)
        return status;
    // The searches for a table's features go by the root's name, so it has to match the record,
    // which may have been given another name than the root had.
    if (info->root)
        tlString_copyNA(info->root->settings.name, info->cShortNameA, sizeof info->root->settings.name - 1);
    if (gSettings.storageMode == StorageMode_Database) {
        std::u16string infoName = dbName(info->cShortNameA, true);
        std::u16string version = tlConv_fromNarrow(info->cVersionA), wideFlags = tlConv_fromNarrow(flags);
        // Two entries are made in this order: the last change the table had before, with its own
        // author and date, and then the import itself with the current user and time. The import
        // thus ends up as the latest.
        server_updateInfoTable(infoName.c_str(), u"Last modification before DICT export", version.c_str(),
                               tlConv_fromNarrow(modifier ? modifier : "").c_str(),
                               tlConv_fromNarrow(modifiedDate ? modifiedDate : "").c_str(), info->iNumFeatures,
                               wideFlags.c_str());
        server_updateInfoTable(infoName.c_str(), u"Import from external DICT", version.c_str(),
                               tlConv_fromNarrow(fullName ? fullName : "").c_str(),
                               tlConv_fromNarrow(tlMisc_getAsciiTimeA()).c_str(), info->iNumFeatures,
                               wideFlags.c_str());
    }
    tlString_copyNA(info->cIsVORNEXA, flags, 63);
    info->iIsVORNEX = info->iIsVORNEX ? 1 : 0;
    // A record without a root leaves the new table empty, which still counts as success.
    if (info->root)
        ftm_exportTable(info, info->root, gSettings.cStandardA, database, discipline);
    return TLLIB_SUCCESS;
}

// On the server the rename is left to server_renameFeatureTable, and info and tree stay as they
// are. With dictionary files the record takes the new name and description, the features are
// written under the new name, and then the old file is dealt with.
int ftm_renameFeatureTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* tree, const char* newName,
                           const char* oldName, const char* description)
{
    if (!info || !newName || !oldName)
        return TLLIB_ERROR;
    if (gSettings.storageMode == StorageMode_Database) {
        TChar oldTable[160] = {};
        server_getDBTableName(oldTable, tlConv_fromNarrow(oldName).c_str(), 127);
        std::u16string newTable = dbName(newName, false);
        TChar longType[64] = {};
        tlConfig_getCfgVar(longType, u"_TRELVAMOND_SQL_LONG_STRING", 63);
        // An unset variable is passed on as null, not as an empty type name.
        return server_renameFeatureTable(newTable.c_str(), oldTable, longType[0] ? longType : nullptr,
                                         tlConv_fromNarrow(description ? description : "").c_str());
    }
    tlString_copyNA(info->cShortNameA, newName, 63);
    tlString_copyNA(info->cDescrA, description ? description : "", 255);
    TChar oldPath[512] = {}, newPath[512] = {};
    disciplineFile_buildFileName(oldPath, tlConv_fromNarrow(oldName).c_str(), u"dict");
    disciplineFile_buildFileName(newPath, tlConv_fromNarrow(newName).c_str(), u"dict");
    TLLIB_SYMBOLOGYFEATURE* root = tree;
    // Without a tree the features are read from the old dictionary into a temporary root that
    // already has the new name. This must happen before the export, which may write over that same
    // file when the names differ only in case.
    if (!root) {
        root = featureTable_createList(tlConv_fromNarrow(newName).c_str());
        fDict_loadDictionary(root, 0, oldPath, 0, 0, 0);
    } else
        tlString_copyNA(root->settings.name, newName, sizeof root->settings.name - 1);
    // The old dictionary is touched only when the new one was written, so a failed export does not
    // lead to its removal.
    if (fileDict_exportTable(info, root, gSettings.userProfile.fullName, gSettings.Discipline) == TLLIB_SUCCESS)
        replaceOldDictionary(oldPath, newPath, newName);
    // Only the root made here is freed; a tree that was passed in remains the caller's.
    if (!tree)
        featureTable_destroyList(&root);
    return TLLIB_SUCCESS;
}

// Lets the user pick a dictionary file and turns it into a record and a feature tree that are not
// yet in the store. The tree is kept in gSettings.ftmNewTableTree.
int ftm_createTableFromDict(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* joined)
{
    (void)joined;
    if (!info)
        return TLLIB_ERROR;
    TChar dictDir[256] = {};
    tlConfig_getCfgVar(dictDir, u"_TRELVAMOND_DICT_DIR", 255);
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    int status = tlDialog_requestSingleFileWithDir(path, u"*.dict", u"*.dict,Feature Dictionary [*.dict]",
                                                   u"Import Trelvamond Dictionary File", dictDir, true, 0);
    // Nothing has been changed up to here, so a cancelled file choice leaves both info and the
    // earlier tree as they were.
    if (status != TLLIB_SUCCESS)
        return status;
    // The record may still hold an earlier table; clearing it keeps old values out of fields that
    // the file does not fill.
    std::memset(info, 0, sizeof *info);
    std::string file = tlConv_toNarrow(path);
    size_t slash = file.find_last_of("/\\");
    std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
    size_t dot = base.rfind('.');
    // The table is named after the file, without folder and last extension: "Roads.v2.dict" gives
    // "Roads.v2". A name without a dot is taken whole, since substr accepts npos as a length.
    tlString_copyNA(info->cShortNameA, base.substr(0, dot).c_str(), 63);
    char line1[256] = {};
    int format = 0, headerLines = 0, checksum = 0;
    if (fDict_getFileInfo(path, info->cDescrA, info->cCreatedA, info->cModifiedA, line1, &format, &headerLines,
                          &info->iNumFeatures, info->cVersionA, info->cIsVORNEXA, info->cCodePageA, info->cDecimalA,
                          &checksum) != TLLIB_SUCCESS) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"ERROR: Unable to load %s.\n\nThe file is invalid.", path);
        return TLLIB_ERROR;
    }
    fDict_splitDictVersion(info->cVersionA, &info->iMajorVersion, &info->iMinorVersion);
    // The new table is made in the user's locale, whatever the file was
    // written in.
    const TChar* locale = tlTChar_setlocale(LC_ALL, nullptr);
    // The call above passed null, which only reads the current locale and does not change it.
    tlString_copyNA(info->cCodePageA, locale ? tlConv_toNarrow(locale).c_str() : "", sizeof info->cCodePageA - 1);
    TChar decimal[4] = {};
    tlMisc_getLocaleDecimalSeparator(decimal);
    tlString_copyNA(info->cDecimalA, tlConv_toNarrow(decimal).c_str(), sizeof info->cDecimalA - 1);
    // The earlier tree is freed only after the new file's header could be read, so a bad file does
    // not cost the user the last import.
    featureTable_destroyList(&gSettings.ftmNewTableTree);
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(tlConv_fromNarrow(info->cShortNameA).c_str());
    fDict_loadDictionary(tree, 0, path, 0, 0, 0);
    // The record and the settings share one tree. The next import frees it through the settings,
    // so this pointer must not be used after that.
    info->root = tree;
    gSettings.ftmNewTableTree = tree;
    // The settings keep 255 units of the path: a longer one is cut at a whole character.
    (void)tlConv_copyN(gSettings.sLastDictionaryPath, 256, path);
    dialog_refreshAllFeatureListBoxes();
    return TLLIB_SUCCESS;
}

// Reads into the existing list without emptying it first; ftm_checkFeatureTable hands it a fresh
// one.
int ftm_rereadTableList()
{
    if (!gSettings.ftmTableList)
        return TLLIB_ERROR;
    // The narrow copies have names of their own so that the pointers taken from them stay valid
    // throughout the call below.
    std::string disallowed = tlConv_toNarrow(gSettings.config.heap.pDisallowedTableNames);
    std::string folders = tlConv_toNarrow(gSettings.config.lists.pFileDsnDir);
    gSettings.dialog.ftm.iNumTables = 0;
    return ftm_readFeatureTableList(gSettings.ftmTableList, &gSettings.dialog.ftm.iNumTables,
                                    gSettings.userProfile.lockedFeatureTables, gSettings.cDatabaseNameA,
                                    folders.c_str(), gSettings.Discipline, disallowed.c_str());
}

// The suggested features (Conform) create, write and delete their table in
// the store through the manager: registered when the plug-in is loaded.
namespace {
// The functions are matched by position: create and export a new table, export one table, export
// all tables, delete a table.
const ToolsSuggestFeature_TableManager suggestionsTableManager = {ftm_createAndExportNewFeatureTable, ftm_exportTable,
                                                                  ftm_exportAllTables, fileDict_deleteFeatureTable};
// The comma expression registers the table while the statics of this file are set up and then
// yields true; the variable exists only to make that happen. The table is defined just above so
// that it is ready by then, and it lives as long as the program.
[[maybe_unused]] const bool suggestionsTableManagerRegistered =
    (toolsSuggestFeature_setTableManager(&suggestionsTableManager), true);
}  // namespace

// ---- what the manager starts in the areas above it ------------------------------------------

namespace {
// Both stay null until the areas above register themselves, and each use below tests for that.
const Ftm_Branding* branding = nullptr;
Ftm_ReportRefresh reportRefresh = nullptr;
}  // namespace

// Only the pointer is kept, so the object behind it must live as long as it is registered. Passing
// null takes the hooks off again.
void ftm_setBranding(const Ftm_Branding* hooks) { branding = hooks; }

int ftm_loadBrandingFromModel(DgnModelRef* model, bool applyRenames, bool showMessages, bool* notAvailable)
{
    // Without hooks there is no branding to follow, which counts as success; notAvailable is then
    // not written, so the caller must set it beforehand.
    return branding ? branding->loadFromModel(model, 0, applyRenames, showMessages, notAvailable) : TLLIB_SUCCESS;
}

int ftm_brandDesign(const TChar* standard, const TChar* discipline, const TChar* database, const TChar* tables)
{
    // Here missing hooks are an error, unlike above, because the caller asked for something to be
    // stored and nothing was.
    return branding ? branding->brandDesign(standard, discipline, database, tables) : TLLIB_ERROR;
}

void ftm_setReportRefresh(Ftm_ReportRefresh refresh) { reportRefresh = refresh; }

void ftm_refreshReportDialog(bool refreshTables)
{
    if (reportRefresh)
        reportRefresh(refreshTables);
}

// ---- writing every loaded table ------------------------------------------------------------
namespace {

struct Version
{
    int major = 0;
    int minor = 0;
};

bool autoIncrement() { return gSettings.dialog.ftm.iAutoIncrementRevision != 0; }

// Whether the proposal may replace the last saved version: a greater one at
// once, the same or a smaller one after the user's Yes.
bool acceptVersion(const Version& last, const Version& proposed)
{
    // The major number decides first and the minor only between equal majors. After 2.5, both 2.6
    // and 3.0 pass at once, 2.5 is the same version, and 2.4 or 1.9 is smaller.
    if (proposed.major > last.major || (proposed.major == last.major && proposed.minor > last.minor))
        return true;
    if (proposed.major == last.major && proposed.minor == last.minor) {
        // Without automatic counting, askVersion itself proposes the last version unchanged, so
        // accepting it needs no question.
        if (!autoIncrement())
            return true;
        return tlDialog_openMessageBox(MSGBOX_YESNO,
                                       u"WARNING: You have chosen to keep the Version number the same as the last "
                                       u"saved Version. Are you sure you want to continue?",
                                       MSGBOX_ICON_Warning) == ACTIONBUTTON_YES;
    }
    return tlDialog_openMessageBox(MSGBOX_YESNO,
                                   u"WARNING: You have chosen a Version number that is smaller than the last saved "
                                   u"Version. Are you sure you want to continue?",
                                   MSGBOX_ICON_Warning) == ACTIONBUTTON_YES;
}

// The version dialog, shown until a version is accepted or it is
// cancelled; its action (OK when accepted).
int askVersion(FEATURE_TABLE_INFO* info, const Version& last)
{
    // The dialog works on this shared record, so the table's name, description and modification
    // text are copied there, and the version numbers are put in before each opening.
    FEATURE_TABLE_INFO& selected = gSettings.dialog.ftm.selected;
    std::memcpy(selected.cShortNameA, info->cShortNameA, sizeof selected.cShortNameA);
    std::memcpy(selected.cDescrA, info->cDescrA, sizeof selected.cDescrA);
    std::memcpy(selected.cModifiedA, info->cModifiedA, sizeof selected.cModifiedA);
    // After 2.5 the first proposal is 2.6 with automatic counting and 2.5 without it.
    Version proposed{last.major, autoIncrement() ? last.minor + 1 : last.minor};
    for (;;) {
        selected.iMajorVersion = proposed.major;
        selected.iMinorVersion = proposed.minor;
        int action = 0;
        // A dialog that cannot be opened, or that closes without an action, counts as Cancel, so
        // the caller never mistakes it for an accepted version.
        if (mdlDialog_openModal(&action, nullptr, DIALOGID_FEATURE_TABLE_VERSION) != SUCCESS ||
            action != ACTIONBUTTON_OK)
            return action ? action : ACTIONBUTTON_CANCEL;
        proposed = {selected.iMajorVersion, selected.iMinorVersion};
        if (acceptVersion(last, proposed)) {
            // The record's version text changes only here, once a version is accepted; after
            // Cancel it is as it was.
            fDict_buildDictVersion(info->cVersionA, proposed.major, proposed.minor);
            return ACTIONBUTTON_OK;
        }
        // After a refusal the next free minor number is proposed, even without automatic counting:
        // 2.3 refused after 2.5 leads to 2.6.
        proposed = {last.major, last.minor + 1};
    }
}
}  // namespace

int ftmIO_exportAllTables(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                          bool askForVersion)
{
    bool connected = gSettings.biDatabaseLogin != 0 || gSettings.biDisciplineLogin != 0;
    // Without a login, or without the right to edit features, nothing is written, and the result
    // is still success.
    if (!connected || !tools_allowFeatureEdit())
        return TLLIB_SUCCESS;
    // The versioning switch asks for versions; only where it is not defined
    // does the dictionary folder's variable serve as the switch, as sites
    // set up before the switch existed rely on.
    bool ask = false;
    if (tlConfig_getBoolean(u"_TRELVAMOND_USEDICTVERSIONING", &ask) != TLLIB_SUCCESS) {
        // Set back so that nothing the failed reading may have left in ask is taken for an answer.
        ask = false;
        tlConfig_getBoolean(u"_TRELVAMOND_DICT_DIR", &ask);
    }
    int result = TLLIB_SUCCESS;
    // A Cancel in the version dialog also skips the later tables that do
    // not ask again.
    int action = ACTIONBUTTON_OK;
    int count = infoList ? tlList_getSize(infoList) : 0;
    for (int i = 1; i <= count; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (!info || (onlyModified && !info->biModified))
            continue;
        Version last;
        fDict_splitDictVersion(info->cVersionA, &last.major, &last.minor);
        // The suggestions table is never asked about, whatever the switch says. Tables that are
        // not asked about keep their version, or go from 1.4 to 1.5 with automatic counting.
        if (ask && askForVersion && std::strcmp(info->cShortNameA, "Suggested_Features") != 0)
            action = askVersion(info, last);
        else
            fDict_buildDictVersion(info->cVersionA, last.major, autoIncrement() ? last.minor + 1 : last.minor);
        // action keeps its value from one table to the next until the dialog is shown again, so a
        // later OK lets the tables after it through.
        if (action != ACTIONBUTTON_OK)
            continue;
        std::u16string name = tlConv_fromNarrow(info->cShortNameA);

        // The record's own root is preferred; the search by name serves records whose root was
        // never set.
        TLLIB_SYMBOLOGYFEATURE* table = info->root ? info->root : ftm_findFeatureListByTableName(root, name.c_str());
        result = ftm_exportTable(info, table, gSettings.cStandardA, gSettings.cDatabaseNameA, gSettings.Discipline);
    }
    featureTable_addListIds(root);
    return result;
}
