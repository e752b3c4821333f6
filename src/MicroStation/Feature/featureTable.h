// featureTable: feature tables as trees and the joined list of the loaded
// tables.
//
// - table roots, freeing lists and chains, numbering (ids in pre-order over
//   the whole list from 0), size and emptiness;
// - the walks with callbacks (pre-order; the "ByFlag" forms read each
//   entry's next sibling first, so that a visitor may free the entry);
// - loading tables into the joined list (gSettings.featureTableRoot) with
//   one FEATURE_TABLE_INFO per table in gSettings.featureTableInfoList,
//   resetting it, the table-level flags (modified, hidden, drop-down),
//   sorting, the checksum of a table's information, backups of dictionary
//   files, and the checks that a table's levels, fonts and line styles exist
//   in the active model;
// - the two stores the tables are kept in, which higher areas register:
//   the native store (dictionaries in the discipline's folder, whose rule
//   is disciplines_getActiveDir) and the database store (the standards
//   server's tables); the row that both append to the table lists.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "featureTypes.h"
#include "tlList.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;
class MSDialog;
class StringList;
struct RawItemHdr;

// A visitor of two arguments: nonzero stops the walk at the entry.
typedef int (*FEATURE_VisitFunc)(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t userValue);
// A visitor of the V forms: the walk's variable arguments as one block (a
// fresh copy for every call).
typedef int (*FEATURE_VisitFuncV)(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);

// Sort keys of featureTable_sortSiblings and featureTable_sortListInGroups.
constexpr int FEATURE_SORT_NAME = 0;
constexpr int FEATURE_SORT_TYPE = 1;
constexpr int FEATURE_SORT_LEVEL = 4;
constexpr int FEATURE_SORT_DESCRIPTION = 5;

// ---- roots, freeing, numbering -----------------------------------------------------------
// A new table root: zero-filled, named after the table (narrow, at most 254
// characters), flags 0x18, id and parentId 0; null when allocation fails.
TLLIB_SYMBOLOGYFEATURE* featureTable_createList(const TChar* tableName);
// Frees every record of the chain with their subtrees, without prompting,
// and sets the pointer to null; 0x8000 for a null address.
int featureTable_destroyList(TLLIB_SYMBOLOGYFEATURE** list);
// Detaches the record from the list (moving the list pointer to its next
// sibling when it is the first entry) and frees it with its subtree;
// 0x8000 when the list is empty or the record is null or not in the list.
int featureTable_destroyChain(TLLIB_SYMBOLOGYFEATURE** list, TLLIB_SYMBOLOGYFEATURE* record);
// Numbers the list in pre-order from 0 (parentId of every entry with a
// parent is the parent's id). Returns null.
TLLIB_SYMBOLOGYFEATURE* featureTable_addListIds(TLLIB_SYMBOLOGYFEATURE* list);
// The number of entries in the whole list minus one; -1 for a null list.
int featureTable_getListSize(TLLIB_SYMBOLOGYFEATURE* list);
// True for a null list or one whose first record has no children and no
// next sibling.
bool featureTable_isEmpty(const TLLIB_SYMBOLOGYFEATURE* list);
bool featureTable_containsFeature(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYFEATURE* record);
// Starting at the first sibling of the record's top parent (or at the record
// itself with fromHere), the first sibling whose name equals the given one
// exactly; null when none.
TLLIB_SYMBOLOGYFEATURE* featureTable_findByTableName(TLLIB_SYMBOLOGYFEATURE* record, const TChar* tableName,
                                                     bool fromHere);
// The root of the loaded table of that name among the table roots of the
// joined list (the list's first root and its siblings); null when absent.
// It keeps the manager's name, which its callers and tests use.
TLLIB_SYMBOLOGYFEATURE* ftm_findFeatureListByTableName(TLLIB_SYMBOLOGYFEATURE* list, const TChar* name);

// ---- walks ---------------------------------------------------------------------------------
// Pre-order walk; the first entry for which the visitor is nonzero, else
// null. The visitor must not free or unlink the entry it is given.
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeatureList(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFunc visitor,
                                                       intptr_t userValue);
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeatureListV(FEATURE_VisitFuncV visitor, TLLIB_SYMBOLOGYFEATURE* list, ...);
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeatureListVAList(FEATURE_VisitFuncV visitor, TLLIB_SYMBOLOGYFEATURE* list,
                                                             va_list args);
// The walk over the entries that share a bit with the mask; with
// childrenFirst each subtree is walked before its entry (the visitor may
// then free the entry).
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeaturesByFlagV(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFuncV visitor,
                                                           bool childrenFirst, uint32_t mask, ...);
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeaturesByFlagVAList(TLLIB_SYMBOLOGYFEATURE* list,
                                                                FEATURE_VisitFuncV visitor, bool childrenFirst,
                                                                uint32_t mask, va_list args);
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeaturesByFlag(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFunc visitor,
                                                          intptr_t userValue, bool childrenFirst, uint32_t mask);
// The first entry in pre-order carrying any of the bits; null for none.
TLLIB_SYMBOLOGYFEATURE* featureTable_findFirstByFlag(TLLIB_SYMBOLOGYFEATURE* list, uint32_t flags);

// ---- loading the joined list --------------------------------------------------------------
// Loads every named table (comma list) that is not loaded yet into the
// joined list; a listed one only gets biSelected. Stops at the first table
// that fails and returns its error; 0x8000 for null addresses or a list
// without names; otherwise 0.
int featureTable_importTableFromList(TLLIB_SYMBOLOGYFEATURE** list, TLLIB_LINKEDLISTNODE** infoList,
                                     const TChar* tableNames, const TChar* source, const TChar* userKey, int readOption,
                                     bool reset);
// Loads one table into a new root and links it into the joined list. A
// database table is read through the cache copy of userKey (the source's
// discipline; null: the login's).
int featureTable_importTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE** list, const TChar* source,
                             const TChar* userKey, int storage, int readOption1, int readOption2);
// Frees the joined list and starts one with a single empty root of that
// name; the first information record (iNumFeatures 0, root the new root)
// stays the only member of a new information list.
int featureTable_initList(DICTIONARY_SETTINGS* settings, const TChar* tableName);
// Frees the joined list; with keep starts again with an empty table named
// like the first root. 0.
int featureTable_flush(DICTIONARY_SETTINGS* settings, bool keep);
// What runs after featureTable_importTableFromList has read the tables and
// before the editor's list is refilled: the drafting dialog opens again on
// the new list. The area above that owns it registers it (draft.cpp, when the
// plug-in is loaded); nothing runs while none is registered.
typedef int (*FeatureTable_LoadedHook)();
void featureTable_setLoadedHook(FeatureTable_LoadedHook hook);
// Runs the loaded hook: for the areas below the drafting dialogs that change
// the loaded tables by other roads (the manager, the editor's undo, the
// suggested features) and must let the dialogs follow. Nothing runs while
// none is registered.
void featureTable_runLoadedHook();
// What runs when the loaded tree is thrown away with no new one to show:
// the drafting dialogs close. Registered like the loaded hook (draft.cpp);
// featureTable_runDroppedHook runs it, nothing while none is registered.
void featureTable_setDroppedHook(FeatureTable_LoadedHook hook);
void featureTable_runDroppedHook();
// The feature table editor as the areas below it reach it: the dialog while
// it is open (else null), its feature list box (null while closed), its
// "save changes" step, the refresh of a dialog's items for the selected
// features and whether it was opened read-only. The editor's area registers
// it (fteDialog.cpp, when the plug-in is loaded); without one the editor
// counts as closed and not read-only.
struct FeatureTable_Editor
{
    MSDialog* (*getDialog)();
    RawItemHdr* (*getListBox)();
    int (*saveChanges)();
    void (*updateItems)(MSDialog* dialog, bool reload);
    bool (*openedReadOnly)();
};
void featureTable_setEditor(const FeatureTable_Editor* editor);

// The folder of the discipline's dictionaries (256 units): the expanded
// _TRELVAMOND_DISCIPLINE_DICT_DIR when it is defined, else the discipline's
// folder in the disciplines folder. 0, or 0x8000 when neither can be built.
// It keeps the disciplines' name (Users): the table loader here needs it.
int disciplines_getActiveDir(TChar* out, const TChar* disciplinesDir, const TChar* disciplineName);
// The native store: the feature dictionaries of the discipline folder,
// which the FTE area registers when the plug-in is loaded (fileDict.cpp).
// readTableInfo fills a table's information from its dictionary's header
// (featureTable_importTableFromList); loadTable reads
// the dictionary at path into root, through the table's cache copy when
// that is as new (featureTable_importTable); listTables appends a row per
// dictionary of the discipline folder (featureTable_listNativeTables).
// Without one, native tables keep their information empty and do not load
// or list (TLLIB_ERROR).
struct FeatureTable_NativeStore
{
    int (*readTableInfo)(FEATURE_TABLE_INFO* info, const char* tableName, const char* disciplineName);
    int (*loadTable)(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const TChar* path, const TChar* source,
                     int storage);
    int (*listTables)(StringList* list, const char* locked, const char* branded, const char* excluded,
                      bool byDescription, const TChar* disciplinesDir, const TChar* disciplineName);
};
void featureTable_setNativeStore(const FeatureTable_NativeStore* store);
// The database store: the feature tables in the standards server's
// database, which the Users area holds and registers when the plug-in is
// loaded (server.cpp). readTableInfo reads a table's information from its
// information table (featureTable_importTableFromList; the V8i configuration
// reads it through v8iGlue_getSingleTableInfo); loadTable reads the table
// into root, through the discipline's cache copy when allowed and as new
// (featureTable_importTable). Without one, database tables keep their
// information empty and do not load (TLLIB_ERROR).
struct FeatureTable_DatabaseStore
{
    int (*readTableInfo)(const char* tableName, const char* database, char* description, char* version, char* created,
                         char* modified, char* cacheDate, char* lastActionDate, int lastActionSize, int* featureCount,
                         char* additional);
    int (*loadTable)(const FEATURE_TABLE_INFO* info, const TChar* database, const TChar* discipline, bool useCache,
                     TLLIB_SYMBOLOGYFEATURE* root, bool checkMapping, bool showMapping);
};
void featureTable_setDatabaseStore(const FeatureTable_DatabaseStore* store);
// The table choosers' list of the native tables, through the native store
// (fDict_copyFilesToSLP: a row per dictionary of the active discipline
// folder but the excluded ones, with the locked and branded marks, sorted
// by description or by name). Its result; TLLIB_ERROR without a store.
int featureTable_listNativeTables(StringList* list, const char* locked, const char* branded, const char* excluded,
                                  bool byDescription, const TChar* disciplinesDir, const TChar* disciplineName);
// Row icons of the table lists (the manager's and the table choosers'),
// which keep the manager's names.
constexpr int FTM_ICON_LOCKED_TABLE = -4901;
constexpr int FTM_ICON_BRANDED_TABLE = 39148;
// Appends a row for the table name (the stores' listTables rows) to the string list: info field 2 holds
// the icon (-4901 for a name in the locked tables, 39148 for one in the
// branded tables, which wins), info field 3 is 24, or 8 when an icon is
// set. Both lists are "," or ";" separated, names compared without regard
// to case; either may be null. 0; 0x8000 for a missing list or name, or a
// failed insert.
int ftm_insertTableName(StringList* list, const TChar* name, const char* locked, const char* branded);
// The registered editor's dialog while it is open, else null.
MSDialog* featureTable_getEditorDialog();
// The registered editor's feature list box while it is open, else null.
RawItemHdr* featureTable_getEditorListBox();
// The registered editor's refresh of the dialog's items for the rows
// selected in the editor's list (reload: the last selected feature's
// settings are read first); nothing without an editor.
void featureTable_updateEditorItems(MSDialog* dialog, bool reload);
// Whether the registered editor was opened read-only (or could not lock a
// table); false without an editor.
bool featureTable_editorOpenedReadOnly();
// When the feature table editor is open: refills its list box from the
// joined list (renumbered; mode 2 with the editor's string filter and
// feature types; emptied without loaded tables) and sets its title to the
// abbreviated list of the loaded tables' names (at most 96 characters). 0.
int featureTable_initialise();
// "Feature Table: '%s'" for one name; several names cut at a "," to
// size - 18 characters in "Feature Tables: '%s'", so that the text has at
// most size characters (a longer text is cut there). Nothing for a null or
// zero argument. out holds size + 1 units.
void featureTable_getAbbrevNameList(TChar* out, const TChar* names, int size);
// Commits the editor's current feature (symbologyDialog). 0.
int featureTable_commitChange(TLLIB_SYMBOLOGYFEATURE* list);
// Copies the entries selected in the list box into the destination.
int featureTable_createFromSelections(TLLIB_SYMBOLOGYFEATURE* destination, int unused, RawItemHdr* listBox);
// The feature selected in the last used tool's tree or list box: a tree
// gives the feature held by its first selected node (null when none); a
// list box the entry of the selected id in the list, with the message box
// "No feature selected." without one and the group message for a group,
// both giving null.
TLLIB_SYMBOLOGYFEATURE* featureTable_getSelectedFeature(TLLIB_SYMBOLOGYFEATURE* list);
// The root named "Suggested_Features".
TLLIB_SYMBOLOGYFEATURE* featureTable_getSuggestionTable(TLLIB_SYMBOLOGYFEATURE* list);
int featureTable_debugFeatureList(TLLIB_SYMBOLOGYFEATURE* list, int value);

// ---- table-level flags ----------------------------------------------------------------------
int featureTable_setDropdown(TLLIB_SYMBOLOGYFEATURE* record, bool on, bool recurse);
// Without hide clears the three hidden bits; with hide sets the one of the
// mode (0 FEATURE_FLAG_HIDDEN, 1 FEATURE_FLAG_HIDDEN_ALT, other
// FEATURE_FLAG_HIDDEN_BY_USER) and clears the other two.
int featureTable_setHidden(TLLIB_SYMBOLOGYFEATURE* record, bool hide, int mode, bool recurse);
int featureTable_setModifiedByTable(FEATURE_TABLE_INFO* info, bool value);
// biModified of the table named like the record's top parent.
int featureTable_setModifiedByFeature(TLLIB_LINKEDLISTNODE* infoList, const TLLIB_SYMBOLOGYFEATURE* record, bool value);
// 0 when a member was set, 0x8000 otherwise.
int featureTable_setModifiedAllTables(TLLIB_LINKEDLISTNODE* infoList, bool value);
bool featureTable_areAnyModified(TLLIB_LINKEDLISTNODE* infoList);

// ---- sorting ----------------------------------------------------------------------------------
// Whether a must come after b under the sort key.
bool featureTable_compareForSort(const TLLIB_SYMBOLOGYFEATURE* a, const TLLIB_SYMBOLOGYFEATURE* b, int key);
// Sorts one sibling chain (never moving a separator or across one). 0.
int featureTable_sortSiblings(TLLIB_SYMBOLOGYFEATURE* first, int key);
// Sorts the children of every group of the list: all of them, or only the
// runs of selected siblings. 0.
int featureTable_sortListInGroups(TLLIB_SYMBOLOGYFEATURE* list, int key, bool all);

// ---- checksum, backups, mapping checks ------------------------------------------------------
// The 20-byte checksum of a table's information (five 32-bit words). 0;
// 0x8000 for a null argument.
int featureTable_getChecksum(byte digest[20], const FEATURE_TABLE_INFO* info);
// Copies the table's dictionary into the discipline's "Backup" folder.
int featureTable_backup(const TChar* tableName, bool move, bool reportMissing);
// The level, line-style and font checks as chosen. 0 when nothing checked
// is missing (levels created on the offer count as found), else 0x8000.
int featureTable_checkFeatureTableMapping(TLLIB_SYMBOLOGYFEATURE* list, bool levels, bool unused1, bool lineStyles,
                                          bool fonts, bool unused2, bool unused3, bool show, bool showLevels);
// The number of levels used by the list that the active model lacks.
int featureTable_checkLevelMapping(TLLIB_SYMBOLOGYFEATURE* list, bool show, bool create);
// The number of custom line styles the active model cannot resolve.
int featureTable_checkLineStyleMapping(TLLIB_SYMBOLOGYFEATURE* list, bool show);
// The number of fonts the active model does not know.
int featureTable_checkFontMapping(TLLIB_SYMBOLOGYFEATURE* list, bool show);
