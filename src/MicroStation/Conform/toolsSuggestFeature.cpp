// toolsSuggestFeature: the suggested-features table and its review.
#include "toolsSuggestFeature.h"

#include <cstring>
#include <string>
#include <vector>

#include "conform.h"
#include "conformChangeCriteria.h"
#include "disciplineFile.h"
#include "errorMsg.h"
#include "fDict.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureFunc.h"
#include "featureList.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "featureText.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "msListModel.h"
#include "msPublish.h"
#include "msWindow.h"
#include "server.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlTChar.h"
#include "toolsFeature.h"
#include "toolsMessages.h"
#include "users.h"

namespace {

constexpr int ICON_ACCEPT = 39171;
constexpr int ICON_REJECT = 39172;
constexpr int ICON_UNDECIDED = 39173;
constexpr int SYMBOLOGY_LIMIT = 511;

struct ReviewState
{
    TLLIB_LINKEDLISTNODE* rows = nullptr;
    // The selected row as the dialog's fields edit it (their access
    // strings point here).
    SuggestionReviewRow current{};
    bool nameTyped = false;  // the user typed the name (a refresh clears it)
};

ReviewState& state()
{
    static ReviewState s;
    return s;
}

const ToolsSuggestFeature_TableManager* tableManager = nullptr;

bool native() { return gSettings.storageMode == StorageMode_Native; }

bool configOn(const TChar* name, bool fallback)
{
    bool value = fallback;
    if (tlConfig_getBoolean(name, &value) != TLLIB_SUCCESS)
        return fallback;
    return value;
}

void removeRecord(TLLIB_LINKEDLISTNODE* infoList)
{
    for (int i = 1; i <= (infoList ? tlList_getSize(infoList) : 0); ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (info && std::strcmp(info->cShortNameA, TOOLSSUGGEST_TABLE) == 0) {
            tlList_deleteMemberByIndex(infoList, 1, i);
            return;
        }
    }
}

// Hangs the table after the last table of the joined tree.
void appendToTree(TLLIB_SYMBOLOGYFEATURE** root, TLLIB_SYMBOLOGYFEATURE* table)
{
    table->flags |= FEATURE_FLAG_HIDDEN_BY_USER;
    if (!*root) {
        *root = table;
        return;
    }
    TLLIB_SYMBOLOGYFEATURE* last = feature_getLastSibling(*root);
    last->next = table;
    table->prev = last;
}

// The stored table's record (information from the store).
FEATURE_TABLE_INFO storedRecord(const char* database)
{
    FEATURE_TABLE_INFO info{};
    if (!native()) {
        server_readTableInfo(&info, database, TOOLSSUGGEST_TABLE, nullptr);
        return info;
    }
    std::strcpy(info.cShortNameA, TOOLSSUGGEST_TABLE);
    TChar path[512] = {};
    disciplineFile_buildFileName(path, tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str(), u"dict");
    char line1[256] = {};
    int format = 0, lines = 0, checksum = 0;
    fDict_getFileInfo(path, info.cDescrA, info.cCreatedA, info.cModifiedA, line1, &format, &lines, &info.iNumFeatures,
                      info.cVersionA, info.cIsVORNEXA, info.cCodePageA, info.cDecimalA, &checksum);
    return info;
}

// Reads the stored table on its own; its record joins the list.
TLLIB_SYMBOLOGYFEATURE* loadStored(TLLIB_LINKEDLISTNODE* infoList, const char* database, const char* discipline)
{
    FEATURE_TABLE_INFO info = storedRecord(database);
    std::strcpy(info.cShortNameA, TOOLSSUGGEST_TABLE);
    info.root = nullptr;
    TLLIB_SYMBOLOGYFEATURE* tree = nullptr;
    if (featureTable_importTable(&info, &tree, tlConv_fromNarrow(native() ? "" : database).c_str(),
                                 tlConv_fromNarrow(discipline).c_str(), gSettings.storageMode, 0, 0) != TLLIB_SUCCESS ||
        !tree) {
        featureTable_destroyList(&tree);
        return nullptr;
    }
    info.root = tree;
    if (infoList)
        tlList_insertAfterMemberIndex(infoList, -1, 1, &info);
    return tree;
}

TLLIB_SYMBOLOGYFEATURE* createStored(TLLIB_LINKEDLISTNODE* infoList, const char* database, const char* discipline)
{
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, TOOLSSUGGEST_TABLE);
    std::strcpy(info.cVersionA, "0.0");
    std::strcpy(info.cIsVORNEXA, "VORNEX=False");
    std::string stamp = std::string(tlMisc_getAsciiTimeA()) + " by " + gSettings.userProfile.fullName + ".";
    tlString_copyNA(info.cCreatedA, stamp.c_str(), 127);
    tlString_copyNA(info.cModifiedA, stamp.c_str(), 127);
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str());
    info.root = tree;
    char date[128] = {}, user[128] = {};
    ftm_splitCreateString(info.cCreatedA, date, user);
    // A table the store refused still takes the suggestion; it has no record.
    if (tableManager &&
        tableManager->createAndExportTable(&info, user, date, user, date, gSettings.userProfile.fullName, database,
                                           discipline) == TLLIB_SUCCESS &&
        infoList) {
        info.root = tree;
        tlList_insertAfterMemberIndex(infoList, -1, 1, &info);
    }
    return tree;
}

// The suggesting user's group keeps only the logged-in user's suggestions.
void keepOwn(TLLIB_SYMBOLOGYFEATURE* table)
{
    for (TLLIB_SYMBOLOGYFEATURE* group = table->firstChild; group; group = group->next) {
        char login[256] = {};
        users_splitDisplayName(login, nullptr, group->settings.name);
        if (tlStringMatch_cmpNoCaseA(login, gSettings.User) != 0)
            group->flags |= FEATURE_FLAG_FLAGGED;
    }
    feature_promptMultiDeleteFlag(0, true);
    featureList_deleteAndClearByFlag(table, FEATURE_FLAG_FLAGGED);
}

std::string tableOf(const char* location)
{
    std::string text = location ? location : "";
    return text.substr(0, text.find('.'));
}

// The feature's symbology, one value a line joined by ";", cut at the last
// ";" within the limit.
std::string symbologyText(const TLLIB_SYMBOLOGYDIALOG& settings)
{
    TChar* text = nullptr;
    featureText_getFullDescription(&text, &settings, u";", 0, false, false, 0, false, false, false);
    std::u16string wideText = text ? text : u"";
    tlStringDynamic_free(&text);
    std::string out = tlConv_toNarrow(wideText);
    if (out.size() > SYMBOLOGY_LIMIT) {
        size_t cut = out.rfind(';', SYMBOLOGY_LIMIT);
        out.resize(cut == std::string::npos ? SYMBOLOGY_LIMIT : cut);
    }
    return out;
}

void fillRow(SuggestionReviewRow& row, TLLIB_SYMBOLOGYFEATURE* feature, TLLIB_SYMBOLOGYFEATURE* table)
{
    std::memset(&row, 0, sizeof row);
    tlString_copyNA(row.name, feature->settings.name, 255);
    tlString_copyNA(row.description, feature->settings.description, 255);
    tlString_copyNA(row.symbology, symbologyText(feature->settings).c_str(), sizeof row.symbology - 1);
    row.feature = feature;
    // The levels below the root: user, design file, target group.
    std::vector<TLLIB_SYMBOLOGYFEATURE*> levels;
    for (TLLIB_SYMBOLOGYFEATURE* up = feature->parent; up && up != table; up = up->parent)
        levels.insert(levels.begin(), up);
    std::string user = levels.size() > 0 ? levels[0]->settings.name : "";
    char login[256] = {}, fullName[256] = {};
    if (!user.empty())
        users_splitDisplayName(login, fullName, user.c_str());
    tlString_copyNA(row.login, login[0] ? login : "Unknown", 255);
    tlString_copyNA(row.fullName, fullName[0] ? fullName : "Unknown User", 255);
    tlString_copyNA(row.designFile, levels.size() > 1 ? levels[1]->settings.name : "Unknown Design File", 255);
    tlString_copyNA(row.location, levels.size() > 2 ? levels[2]->settings.name : "", 255);
}

void collectRows(TLLIB_LINKEDLISTNODE* rows, TLLIB_SYMBOLOGYFEATURE* first, TLLIB_SYMBOLOGYFEATURE* table)
{
    for (TLLIB_SYMBOLOGYFEATURE* node = first; node; node = node->next) {
        if (feature_isGroup(node))
            collectRows(rows, node->firstChild, table);
        else {
            SuggestionReviewRow row;
            fillRow(row, node, table);
            tlList_insertAfterMemberIndex(rows, -1, 1, &row);
        }
    }
}

void tell(const char* login, const std::string& text)
{
    MailboxMessage message{};
    tlString_copyNA(message.from, gSettings.User, 255);
    tlString_copyNA(message.to, login, 255);
    tlString_copyNA(message.text, text.c_str(), 1023);
    toolsMessages_sendMessage(&message, true);
}

bool carryOn(const std::string& head)
{
    return errorMsg_logMessageV(
               MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_OK, u"%s",
               tlConv_fromNarrow(head + "\n\nDo you wish to continue with the current operation?").c_str()) ==
           ACTIONBUTTON_OK;
}

// The suggestion goes, with the groups it leaves empty (at most up to the
// user group).
void removeSuggestion(SuggestionReviewRow* row)
{
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, row->feature, true);
    TLLIB_SYMBOLOGYFEATURE* node = row->feature;
    for (int level = 0; level < 3 && !node->next && !node->prev && node->parent && node->parent->parent; ++level)
        node = node->parent;
    feature_promptMultiDeleteFlag(0, true);
    featureFunc_delete(node);
    row->feature = nullptr;
}

// The loaded target table, read when missing or empty; null when it cannot be.
TLLIB_SYMBOLOGYFEATURE* targetTable(const std::string& name)
{
    std::u16string table = tlConv_fromNarrow(name);
    TLLIB_SYMBOLOGYFEATURE* root = ftm_findFeatureListByTableName(gSettings.featureTableRoot, table.c_str());
    if (root && !featureTable_isEmpty(root))
        return root;
    featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList, table.c_str(),
                                     tlConv_fromNarrow(native() ? "" : gSettings.cDatabaseNameA).c_str(),
                                     tlConv_fromNarrow(gSettings.Discipline).c_str(), 0, false);
    return ftm_findFeatureListByTableName(gSettings.featureTableRoot, table.c_str());
}

int accept(SuggestionReviewRow* row)
{
    std::string tableName = tableOf(row->location);
    TLLIB_SYMBOLOGYFEATURE* table = tableName.empty() ? nullptr : targetTable(tableName);
    if (!table) {
        if (carryOn("WARNING: Couldn't open destination feature table '" + tableName + "'."))
            return TLLIB_SUCCESS;
        row->action = TOOLSSUGGEST_UNDECIDED;
        return TLLIB_ERROR;
    }
    TLLIB_SYMBOLOGYFEATURE* parent =
        feature_getByFullName(gSettings.featureTableRoot, tlConv_fromNarrow(row->location).c_str(), true, false);
    if (!parent) {
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                                 u"WARNING: Couldn't find destination group:\n\n '%s'\n\nPress 'OK' to add the feature "
                                 u"to the root of the destination table, or 'Cancel' to skip processing of this "
                                 u"feature altogether.",
                                 tlConv_fromNarrow(row->location).c_str()) != ACTIONBUTTON_OK) {
            row->action = TOOLSSUGGEST_UNDECIDED;
            return TLLIB_SUCCESS;
        }
        parent = table;
    }
    TLLIB_SYMBOLOGYDIALOG body = row->feature->settings;
    tlString_copyNA(body.name, row->name, sizeof body.name - 1);
    tlString_copyNA(body.description, row->description, sizeof body.description - 1);
    feature_addNewUnderFeature(gSettings.featureTableRoot, &body, parent, 0);
    featureTable_setModifiedByFeature(gSettings.featureTableInfoList, parent, true);
    tell(row->login, std::string("The suggested feature named '") + row->name + "' from the design file:\n '" +
                         row->designFile +
                         "'\nhas been approved by the administrator and added to the feature table "
                         "path:\n '" +
                         row->location + "'");
    removeSuggestion(row);
    row->action = TOOLSSUGGEST_REJECT;
    return TLLIB_SUCCESS;
}

std::vector<SuggestionReviewRow*> rowsOf(TLLIB_LINKEDLISTNODE* list)
{
    std::vector<SuggestionReviewRow*> out;
    for (int i = 1; i <= (list ? tlList_getSize(list) : 0); ++i)
        out.push_back(static_cast<SuggestionReviewRow*>(tlList_getMemberByIndex(list, i)));
    return out;
}

RawItemHdr* reviewList(MSDialog* dialog)
{
    DialogItem* item = dialog ? mdlDialog_itemGetByTypeAndId(dialog, DITEM_ListBox, TOOLSSUGGEST_LIST, 0) : nullptr;
    return item ? item->rawItemP : nullptr;
}

int selectedRow(RawItemHdr* list)
{
    bool found = false;
    int row = -1, column = -1;
    if (!list || mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) != SUCCESS || !found)
        return -1;
    return row;
}

// The current-row record goes back into the review list at the selected
// row; the list is rebuilt with its top row and selection kept.
void store(MSDialog* dialog)
{
    RawItemHdr* list = reviewList(dialog);
    int row = selectedRow(list);
    auto* record = static_cast<SuggestionReviewRow*>(tlList_getMemberByIndex(state().rows, row + 1));
    if (!record)
        return;
    *record = state().current;
    toolsSuggestFeature_rebuildListModelFromLinkedList(list);
    mdlDialog_listBoxSelectCells(list, row, row, 0, 0, true, false);
}

// The selected row becomes the current-row record: the fields, the
// symbology text and the preview show it.
void showSelected(MSDialog* dialog)
{
    ReviewState& s = state();
    int row = selectedRow(reviewList(dialog));
    auto* record = static_cast<SuggestionReviewRow*>(tlList_getMemberByIndex(s.rows, row + 1));
    if (!record)
        return;
    s.current = *record;
    s.nameTyped = false;
    tlDialog_itemSetValueChar(tlConv_fromNarrow(s.current.symbology).c_str(), dialog, USERSITEM_SUGGEST_SYMBOLOGY_TEXT,
                              DITEM_MLText);
    mdlDialog_itemsSynch(dialog);
    if (DialogItem* preview = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Generic, USERSITEM_SUGGEST_PREVIEW, 0))
        mdlDialog_itemDraw(dialog, preview->itemIndex);
}

// The group's full name: the names from the table's root down, joined by ".".
std::string fullNameOf(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    std::string out;
    for (; feature; feature = feature->parent)
        out = out.empty() ? std::string(feature->settings.name) : std::string(feature->settings.name) + "." + out;
    return out;
}

bool inReview(MSDialog* dialog) { return dialog && dialog->dialogId == TOOLSSUGGEST_DIALOG; }

// Select group: the chosen group's full name becomes the location.
void selectGroup(MSDialog* dialog)
{
    ToolsFeatureSelection selection;
    selection.title = u"Select Group to Insert Into";
    selection.allowFeatures = false;
    selection.allowGroups = true;
    selection.onlyOne = true;
    if (toolsFeature_selectFeature(gSettings.featureTableRoot, selection) != TLLIB_SUCCESS)
        return;
    TLLIB_SYMBOLOGYFEATURE* group = toolsFeature_getNextSelected(nullptr, gSettings.featureTableRoot, nullptr);
    if (!group)
        return;
    tlString_copyNA(state().current.location, fullNameOf(group).c_str(), sizeof state().current.location - 1);
    mdlDialog_itemsSynch(dialog);
    if (inReview(dialog))
        store(dialog);
}

// Symbology: the user confirms the new feature's symbology; its text is
// shown and, unless the user typed one, the name follows it.
void confirmSymbology(MSDialog* dialog)
{
    ReviewState& s = state();
    if (!s.current.feature ||
        conformChangeCriteria_getSymbology(&s.current.feature->settings,
                                           u"Confirm the symbology of the new feature to be suggested as an "
                                           u"addition to the CAD standard.",
                                           u"Confirm the new feature symbology") != TLLIB_SUCCESS)
        return;
    tlString_copyNA(s.current.symbology, symbologyText(s.current.feature->settings).c_str(),
                    sizeof s.current.symbology - 1);
    tlDialog_itemSetValueChar(tlConv_fromNarrow(s.current.symbology).c_str(), dialog, USERSITEM_SUGGEST_SYMBOLOGY_TEXT,
                              DITEM_MLText);
    if (!s.nameTyped) {
        char name[256] = {};
        if (featureDefaults_getNameA(s.current.feature, name, true) == TLLIB_SUCCESS)
            tlString_copyNA(s.current.name, name, sizeof s.current.name - 1);
    }
    mdlDialog_itemsSynch(dialog);
    if (inReview(dialog))
        store(dialog);
}

void publish()
{
    static bool done = false;
    if (done)
        return;
    SuggestionReviewRow& r = state().current;
    done = msPublish_variable("toolsSuggestFeature_name", PUBKIND_NarrowText, r.name, sizeof r.name) == SUCCESS &&
           msPublish_variable("toolsSuggestFeature_description", PUBKIND_NarrowText, r.description,
                              sizeof r.description) == SUCCESS &&
           msPublish_variable("toolsSuggestFeature_location", PUBKIND_NarrowText, r.location, sizeof r.location) ==
               SUCCESS;
}

}  // namespace

void toolsSuggestFeature_setListModelRow(ListModel* model, int index, const SuggestionReviewRow& row)
{
    const std::string texts[] = {row.action == TOOLSSUGGEST_ACCEPT   ? "Accept"
                                 : row.action == TOOLSSUGGEST_REJECT ? "Reject"
                                                                     : "",
                                 tableOf(row.location), row.name, row.fullName};
    for (int column = 0; column < 4; ++column)
        if (ListCell* cell = mdlListModel_getCellAtIndexes(model, index, column))
            mdlListCell_setStringValue(cell, tlConv_fromNarrow(texts[column]).c_str(), true);
    if (ListCell* cell = mdlListModel_getCellAtIndexes(model, index, 0))
        mdlListCell_setIcon(cell, RTYPE_Icon,
                            row.action == TOOLSSUGGEST_ACCEPT   ? ICON_ACCEPT
                            : row.action == TOOLSSUGGEST_REJECT ? ICON_REJECT
                                                                : ICON_UNDECIDED,
                            nullptr);
}

void toolsSuggestFeature_rebuildListModelFromLinkedList(RawItemHdr* list)
{
    if (!list)
        return;
    int top = list->listTopRow;
    ListModel* model = mdlListModel_create(4);
    std::vector<SuggestionReviewRow*> rows = rowsOf(state().rows);
    for (size_t i = 0; i < rows.size(); ++i)
        if (mdlListModel_addRow(model, mdlListRow_create(model)) == SUCCESS)
            toolsSuggestFeature_setListModelRow(model, int(i), *rows[i]);
    ListModel* old = mdlDialog_listBoxGetListModelP(list);
    mdlDialog_listBoxSetListModelP(list, model, 4);
    if (old)
        mdlListModel_destroy(old, true);
    if (top >= 0 && top < mdlListModel_getRowCount(model))
        mdlDialog_listBoxSetTopRowRedraw(list, top, false);
}

TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_loadTableForLinkedListNode(const SuggestionReviewRow* row)
{
    std::string table = row ? tableOf(row->location) : std::string();
    return table.empty() ? nullptr : targetTable(table);
}

int toolsSuggestFeature_importTableToListModel(RawItemHdr* list)
{
    if (!list || !state().rows)
        return TLLIB_ERROR;
    for (SuggestionReviewRow* row : rowsOf(state().rows))
        toolsSuggestFeature_loadTableForLinkedListNode(row);
    toolsSuggestFeature_rebuildListModelFromLinkedList(list);
    if (mdlDialog_listBoxGetNRows(list) > 0) {
        mdlDialog_listBoxSelectCells(list, 0, 0, 0, 0, true, false);
        mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
    }
    return TLLIB_SUCCESS;
}

TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_getOrCreateSuggestionTable(TLLIB_SYMBOLOGYFEATURE** root,
                                                                       TLLIB_LINKEDLISTNODE** infoList,
                                                                       const char* database, const char* discipline)
{
    if (!root || !database || !discipline)
        return nullptr;
    TLLIB_LINKEDLISTNODE* none = nullptr;
    if (!infoList)
        infoList = &none;
    if (!configOn(u"_TRELVAMOND_FEATURES_SHOWSUGGESTED", true) && !gSettings.conformFeaturesAdded)
        toolsSuggestFeature_unload(root, *infoList);
    if (TLLIB_SYMBOLOGYFEATURE* loaded = featureTable_getSuggestionTable(*root))
        return loaded;
    TLLIB_SYMBOLOGYFEATURE* table = toolsSuggestFeature_findFeatureTable()
                                        ? loadStored(*infoList, database, discipline)
                                        : createStored(*infoList, database, discipline);
    if (!table)
        return nullptr;
    appendToTree(root, table);
    return table;
}

TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_reloadIfRequired(TLLIB_SYMBOLOGYFEATURE** root,
                                                             TLLIB_LINKEDLISTNODE* infoList, bool keepOwnOnly)
{
    if (!root)
        return nullptr;
    toolsSuggestFeature_unload(root, infoList);
    if (!toolsSuggestFeature_findFeatureTable())
        return nullptr;
    TLLIB_SYMBOLOGYFEATURE* table = loadStored(infoList, gSettings.cDatabaseNameA, gSettings.Discipline);
    if (!table)
        return nullptr;
    if (keepOwnOnly)
        keepOwn(table);
    appendToTree(root, table);
    return table;
}

int toolsSuggestFeature_unload(TLLIB_SYMBOLOGYFEATURE** root, TLLIB_LINKEDLISTNODE* infoList)
{
    TLLIB_SYMBOLOGYFEATURE* table = root ? featureTable_getSuggestionTable(*root) : nullptr;
    if (!table)
        return TLLIB_ERROR;
    featureTable_destroyChain(root, table);
    removeRecord(infoList);
    return TLLIB_SUCCESS;
}

bool toolsSuggestFeature_findFeatureTable()
{
    if (gSettings.storageMode == StorageMode_Database)
        return server_findFeatureTable(tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str());
    return disciplineFile_find(tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str(), u"dict");
}

bool toolsSuggestFeature_isInSuggestedList(const TLLIB_SYMBOLOGYFEATURE* feature)
{
    const TLLIB_SYMBOLOGYFEATURE* top = feature;
    while (top && top->parent)
        top = top->parent;
    return top && std::strcmp(top->settings.name, TOOLSSUGGEST_TABLE) == 0;
}

int toolsSuggestFeature_importTableToLinkedList(TLLIB_LINKEDLISTNODE* rows, TLLIB_SYMBOLOGYFEATURE* table)
{
    if (!rows || !table || !table->firstChild)
        return TLLIB_ERROR;
    collectRows(rows, table->firstChild, table);
    return TLLIB_SUCCESS;
}

int toolsSuggestFeature_exportSuggestions(TLLIB_SYMBOLOGYFEATURE* root)
{
    if (!loginDialog_loggedIn() || !(gSettings.userProfile.privileges & USERPRIV_SUGGEST_FEATURES))
        return TLLIB_SUCCESS;
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_getSuggestionTable(root);
    if (!table)
        return TLLIB_SUCCESS;
    FEATURE_TABLE_INFO fresh{};
    FEATURE_TABLE_INFO* info =
        ftm_findTableByName(gSettings.featureTableInfoList, tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str());
    if (info) {
        fDict_splitDictVersion(info->cVersionA, &info->iMajorVersion, &info->iMinorVersion);
        fDict_buildDictVersion(info->cVersionA, info->iMajorVersion, ++info->iMinorVersion);
    } else {
        info = &fresh;
        tlString_copyNA(fresh.cShortNameA, TOOLSSUGGEST_TABLE, sizeof fresh.cShortNameA - 1);
        tlString_copyNA(fresh.cIsVORNEXA, "VORNEX=False", sizeof fresh.cIsVORNEXA - 1);
    }
    info->root = table;
    featureTable_addListIds(table);
    if (!tableManager)
        return TLLIB_ERROR;
    return tableManager->exportTable(info, table, gSettings.cStandardA, gSettings.cDatabaseNameA, gSettings.Discipline);
}

int toolsSuggestFeature_exportLoadedSuggestions()
{
    if (!loginDialog_loggedIn() || !(gSettings.userProfile.privileges & USERPRIV_SUGGEST_FEATURES) ||
        !featureTable_getSuggestionTable(gSettings.featureTableRoot))
        return TLLIB_ERROR;
    return toolsSuggestFeature_exportSuggestions(gSettings.featureTableRoot);
}

int toolsSuggestFeature_processReviewRow(SuggestionReviewRow* row)
{
    if (!row)
        return TLLIB_ERROR;
    if (!row->feature) {
        row->action = TOOLSSUGGEST_UNDECIDED;
        return carryOn(std::string("WARNING: Couldn't find suggested feature:\n '") + row->name + "'.") ? TLLIB_SUCCESS
                                                                                                        : TLLIB_ERROR;
    }
    if (row->action == TOOLSSUGGEST_ACCEPT)
        return accept(row);
    if (row->action == TOOLSSUGGEST_REJECT) {
        std::string text = std::string("The suggested feature named '") + row->name + "' from the design file:\n '" +
                           row->designFile + "'\nhas been rejected by the administrator.";
        std::string login = row->login;
        removeSuggestion(row);
        tell(login.c_str(), text);
    }
    return TLLIB_SUCCESS;
}

int toolsSuggestFeature_openReview()
{
    if (!loginDialog_loggedIn() && server_openConnectDialog() != TLLIB_SUCCESS)
        return TLLIB_SUCCESS;
    if (!(gSettings.userProfile.privileges & USERPRIV_MODIFY_STANDARD)) {
        errorMsg_noPrivilege(u"Edit Feature Table");
        return TLLIB_SUCCESS;
    }
    return toolsSuggestFeature_showDialog();
}

int toolsSuggestFeature_showDialog()
{
    TLLIB_SYMBOLOGYFEATURE* table =
        toolsSuggestFeature_reloadIfRequired(&gSettings.featureTableRoot, gSettings.featureTableInfoList, false);
    if (!table || !table->firstChild) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"There are no outstanding suggested features to review.",
                                MSGBOX_ICON_Information);
        return TLLIB_ERROR;
    }
    ReviewState& s = state();
    tlList_destroy(&s.rows);
    s.rows = tlList_create(sizeof(SuggestionReviewRow), 0, 2, 0);
    toolsSuggestFeature_importTableToLinkedList(s.rows, table);
    publish();
    s.current = SuggestionReviewRow{};
    int action = 0, result = TLLIB_ERROR;
    if (mdlDialog_openModal(&action, nullptr, TOOLSSUGGEST_DIALOG) == SUCCESS && action == ACTIONBUTTON_OK) {
        result = TLLIB_SUCCESS;
        for (SuggestionReviewRow* row : rowsOf(s.rows))
            if (toolsSuggestFeature_processReviewRow(row) != TLLIB_SUCCESS) {
                result = TLLIB_ERROR;
                break;
            }
        table = featureTable_getSuggestionTable(gSettings.featureTableRoot);
        if (result == TLLIB_SUCCESS && table && !table->firstChild) {
            toolsSuggestFeature_unload(&gSettings.featureTableRoot, gSettings.featureTableInfoList);
            TChar error[512] = {};
            if (native()) {
                if (tableManager)
                    tableManager->deleteDictionary(tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str(), error);
            } else
                server_deleteFeatureTable(tlConv_fromNarrow(TOOLSSUGGEST_TABLE).c_str(), error);
        }
        if (tableManager)
            tableManager->exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, false);
    }
    tlList_destroy(&s.rows);
    conform_initialise(gSettings.cLoadedTablesP);
    featureTable_runLoadedHook();
    featureTable_initialise();
    return result;
}

int cmd_trelvamond_tools_suggestions_review(const TChar*) { return toolsSuggestFeature_openReview(); }

void toolsSuggestFeature_setTableManager(const ToolsSuggestFeature_TableManager* manager) { tableManager = manager; }

TLLIB_LINKEDLISTNODE* toolsSuggestFeature_reviewRows() { return state().rows; }

SuggestionReviewRow& toolsSuggestFeature_currentRow()
{
    publish();
    return state().current;
}

void toolsSuggestFeature_setCurrentRow(const SuggestionReviewRow& row)
{
    publish();
    state().current = row;
    state().nameTyped = false;
}

void toolsSuggestFeatureHooks_items(DialogItemMessage* message)
{
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    if (message->messageType == DITEM_MESSAGE_CREATE) {
        publish();
        return;
    }
    if (message->messageType == DITEM_MESSAGE_STATECHANGED &&
        (id == USERSITEM_SUGGEST_NAME || id == USERSITEM_SUGGEST_DESCRIPTION || id == USERSITEM_SUGGEST_LOCATION)) {
        if (id == USERSITEM_SUGGEST_NAME)
            state().nameTyped = true;
        if (inReview(message->db))
            store(message->db);
        return;
    }
    if (message->messageType == DITEM_MESSAGE_BUTTON && message->u.button.buttonTrans == BUTTONTRANS_UP &&
        (id == USERSITEM_SUGGEST_SELECT_GROUP || id == USERSITEM_SUGGEST_SYMBOLOGY)) {
        if (id == USERSITEM_SUGGEST_SELECT_GROUP)
            selectGroup(message->db);
        else
            confirmSymbology(message->db);
        return;
    }
    if (message->messageType != DITEM_MESSAGE_BUTTON || message->u.button.buttonTrans != BUTTONTRANS_UP ||
        (id != USERSITEM_SUGGEST_ACCEPT && id != USERSITEM_SUGGEST_REJECT && id != USERSITEM_SUGGEST_UNDECIDED)) {
        message->msgUnderstood = false;
        return;
    }
    RawItemHdr* list = reviewList(message->db);
    int row = selectedRow(list);
    if (row < 0)
        return;
    auto* record = static_cast<SuggestionReviewRow*>(tlList_getMemberByIndex(state().rows, row + 1));
    if (!record)
        return;
    record->action = id == USERSITEM_SUGGEST_ACCEPT   ? TOOLSSUGGEST_ACCEPT
                     : id == USERSITEM_SUGGEST_REJECT ? TOOLSSUGGEST_REJECT
                                                      : TOOLSSUGGEST_UNDECIDED;
    if (id == USERSITEM_SUGGEST_ACCEPT) {
        std::string tableName = tableOf(record->location);
        const char* problem = nullptr;
        std::string text;
        if (tableName.empty())
            problem = "No feature table group has been defined for the current feature.";
        else if (!ftm_findFeatureListByTableName(gSettings.featureTableRoot, tlConv_fromNarrow(tableName).c_str())) {
            text = "WARNING: Couldn't open destination feature table '" + tableName + "'.";
            problem = text.c_str();
        }
        if (problem) {
            tlDialog_openMessageBox(MSGBOX_INFO,
                                    tlConv_fromNarrow(std::string(problem) +
                                                      "\n\nMake sure that the 'Location' text field is set "
                                                      "to a valid feature group to add the new feature "
                                                      "into.")
                                        .c_str(),
                                    MSGBOX_ICON_Warning);
            record->action = TOOLSSUGGEST_UNDECIDED;
        }
    }
    toolsSuggestFeature_rebuildListModelFromLinkedList(list);
    int rows = tlList_getSize(state().rows);
    int next = row + 1 < rows ? row + 1 : row;
    mdlDialog_listBoxSelectCells(list, next, next, 0, 0, true, false);
    showSelected(message->db);
}

void toolsSuggestFeatureHooks_listBox(DialogItemMessage* message)
{
    RawItemHdr* list = message->dialogItemP ? message->dialogItemP->rawItemP : nullptr;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE: toolsSuggestFeature_importTableToListModel(list); break;
    case DITEM_MESSAGE_ALLCREATED:
    case DITEM_MESSAGE_STATECHANGED: showSelected(message->db); break;
    case DITEM_MESSAGE_DESTROY:
        if (ListModel* model = list ? mdlDialog_listBoxGetListModelP(list) : nullptr) {
            mdlDialog_listBoxSetListModelP(list, nullptr, 4);
            mdlListModel_destroy(model, true);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

// The selected suggestion's feature drawn into the preview over the view's
// background colour, with the active model.
void toolsSuggestFeatureHooks_preview(DialogItemMessage* message)
{
    if (message->messageType != DITEM_MESSAGE_DRAW) {
        message->msgUnderstood = false;
        return;
    }
    BSIRect rect{};
    if (message->dialogItemP)
        mdlDialog_rItemRectGet(&rect, message->dialogItemP->rawItemP);
    mdlWindow_rectFill(message->db, &rect, WINDOW_COLOR_Background);
    const SuggestionReviewRow& row = state().current;
    if (!row.feature)
        return;
    MSElementDescr* element = feature_getPreviewElmDSP(row.feature, nullptr, nullptr);
    if (!element)
        return;
    tlElm_drawToWindow(element, tlDgnFile_getActiveModel(), message->db, &rect, true, false, 0);
    mdlElmdscr_freeAll(&element);
}
