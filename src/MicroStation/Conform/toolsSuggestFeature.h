// toolsSuggestFeature: the suggested-features table and its review.
//
// Suggestions are a feature table of their own, "Suggested_Features",
// stored like the other tables of the discipline, with four levels below
// its root: the suggesting user ("login (Full Name)"), the design file, the
// target group's full path, and the suggested feature. Loaded into the
// joined tree it is hidden (0x2000 on its root).
#pragma once
#include "dialogIds.h"
#include "featureTypes.h"
#include "msDialog.h"
#include "tlList.h"
#include "usersItemIds.h"

constexpr const char* TOOLSSUGGEST_TABLE = "Suggested_Features";
constexpr int TOOLSSUGGESTHOOKS_ITEMS = 41206;
constexpr int TOOLSSUGGESTHOOKS_LISTBOX = 41207;
constexpr int TOOLSSUGGESTHOOKS_PREVIEW = 41208;
// The review actions.
constexpr int TOOLSSUGGEST_UNDECIDED = 0;
constexpr int TOOLSSUGGEST_ACCEPT = 1;
constexpr int TOOLSSUGGEST_REJECT = 2;

// One suggested feature of the review.
struct SuggestionReviewRow
{
    char name[256];
    char description[256];
    char location[256];  // the target group's full path; empty under the root
    char symbology[512];
    char designFile[256];  // "Unknown Design File" when missing
    char login[256];       // "Unknown" when missing
    char fullName[256];    // "Unknown User" when missing
    TLLIB_SYMBOLOGYFEATURE* feature;
    int32_t action;
};

// The loaded suggestions table, loaded from the store or created there
// (Created and Modified now by the user's full name, version "0.0",
// "VORNEX=False") when missing, hidden and appended to the joined tree.
// Unless _TRELVAMOND_FEATURES_SHOWSUGGESTED is on or a feature was added in
// this conform run, a loaded copy is dropped first so the whole table is
// read. Null for a bad argument or when it cannot be had.
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_getOrCreateSuggestionTable(TLLIB_SYMBOLOGYFEATURE** root,
                                                                       TLLIB_LINKEDLISTNODE** infoList,
                                                                       const char* database, const char* discipline);
// Reads the suggestions table again (null when the store has none); with
// keepOwnOnly only the logged-in user's group stays. Hidden and appended to
// the joined tree, or the whole tree when no other table is loaded.
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_reloadIfRequired(TLLIB_SYMBOLOGYFEATURE** root,
                                                             TLLIB_LINKEDLISTNODE* infoList, bool keepOwnOnly);
// Removes the loaded suggestions table and its record. 0 when one was
// removed, else 0x8000.
int toolsSuggestFeature_unload(TLLIB_SYMBOLOGYFEATURE** root, TLLIB_LINKEDLISTNODE* infoList);
// Whether the store of the login holds the suggestions table.
bool toolsSuggestFeature_findFeatureTable();
// Whether the feature's topmost ancestor is the suggestions table.
bool toolsSuggestFeature_isInSuggestedList(const TLLIB_SYMBOLOGYFEATURE* feature);
// The review rows (SuggestionReviewRow members) of the table's features,
// in tree order. 0; 0x8000 for a table without suggestions.
int toolsSuggestFeature_importTableToLinkedList(TLLIB_LINKEDLISTNODE* rows, TLLIB_SYMBOLOGYFEATURE* table);
// The review list box's rows: every review row's target table loaded
// (toolsSuggestFeature_loadTableForLinkedListNode), the four-column list
// model rebuilt from the review rows and row 0 selected at the top. 0;
// 0x8000 without a list box or review rows.
int toolsSuggestFeature_importTableToListModel(RawItemHdr* list);
// The list box's model made again from the review rows, keeping its top row.
void toolsSuggestFeature_rebuildListModelFromLinkedList(RawItemHdr* list);
// One list-model row from a review row: the action ("Accept" icon 39171,
// "Reject" 39172, empty 39173), the target table (the location up to its
// first "."), the feature name and the suggesting user's full name.
void toolsSuggestFeature_setListModelRow(ListModel* model, int index, const SuggestionReviewRow& row);
// The row's target table, read into the loaded tables when it is not
// loaded or empty; null when the location names none or it cannot be read.
TLLIB_SYMBOLOGYFEATURE* toolsSuggestFeature_loadTableForLinkedListNode(const SuggestionReviewRow* row);
// Writes the loaded suggestions table of the tree back to the store, its
// information record's minor version raised by one (a new record when it
// has none), its ids renumbered. 0 also without a login with the
// suggest-features right or without a loaded suggestions table (nothing
// written); otherwise the store's status.
int toolsSuggestFeature_exportSuggestions(TLLIB_SYMBOLOGYFEATURE* root);
// Writes the loaded "Suggested_Features" table to the store of the login
// (toolsSuggestFeature_exportSuggestions on the joined list). Needs a login
// and the suggest-features right. The store's status; 0x8000 without the
// right or the table.
int toolsSuggestFeature_exportLoadedSuggestions();
// Processes one reviewed row: an accepted feature is copied under its
// target group (or, after OK, the target table's root when the group is
// gone) and its user told; an accepted or rejected suggestion is removed
// with the groups it leaves empty (at most the user group); a rejection is
// told. 0 to go on with the next row, else stop.
int toolsSuggestFeature_processReviewRow(SuggestionReviewRow* row);
// The review: needs a login (the connect dialog otherwise) and the
// modify-standard right ("Edit Feature Table" reported).
int toolsSuggestFeature_openReview();
// Reloads all suggestions ("There are no outstanding suggested features to
// review." without any), runs dialog 80 and on OK processes the rows; a
// table left empty is deleted from the store; the changed tables are
// written. 0 when every row was processed.
int toolsSuggestFeature_showDialog();
// 0x03111b04: the review key-in (toolsSuggestFeature_openReview).
int cmd_trelvamond_tools_suggestions_review(const TChar* unparsed);
// The rows of the open review.
TLLIB_LINKEDLISTNODE* toolsSuggestFeature_reviewRows();
// The suggestion that the open dialog (the review 80, or the conform add
// path's 79) shows and edits: the name, description and location fields
// (36659 to 36661) edit it, the symbology button (34159) confirms its
// feature's symbology and the select-group button (34155) sets its
// location. Setting it clears the typed-name mark.
SuggestionReviewRow& toolsSuggestFeature_currentRow();
void toolsSuggestFeature_setCurrentRow(const SuggestionReviewRow& row);

// ---- the store, through the table manager ----
// The suggestions table is created, written and deleted in the store by the
// feature table manager, which the FTE area registers when the plug-in is
// loaded (ftm.cpp): createAndExportTable makes a missing suggestions table
// (ftm_createAndExportNewFeatureTable), exportTable writes it back
// (ftm_exportTable), exportAllTables writes the modified loaded tables after
// a review (ftm_exportAllTables) and deleteDictionary removes the native
// dictionary of a table the review left empty (fileDict_deleteFeatureTable).
// Without one nothing reaches the store: creating and writing the table give
// TLLIB_ERROR, the rest is skipped.
struct ToolsSuggestFeature_TableManager
{
    int (*createAndExportTable)(FEATURE_TABLE_INFO* info, const char* creator, const char* createdDate,
                                const char* modifier, const char* modifiedDate, const char* fullName,
                                const char* database, const char* discipline);
    int (*exportTable)(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE* root, const char* standard,
                       const char* database, const char* discipline);
    int (*exportAllTables)(TLLIB_LINKEDLISTNODE* infoList, TLLIB_SYMBOLOGYFEATURE* root, bool onlyModified,
                           bool askVersion);
    int (*deleteDictionary)(const TChar* tableName, TChar* message);
};
void toolsSuggestFeature_setTableManager(const ToolsSuggestFeature_TableManager* manager);

// Hooks 41206 (the accept, reject and undecided buttons), 41207 (the review
// list 36823) and 41208 (the preview, recorded only).
void toolsSuggestFeatureHooks_items(DialogItemMessage* message);
void toolsSuggestFeatureHooks_listBox(DialogItemMessage* message);
void toolsSuggestFeatureHooks_preview(DialogItemMessage* message);
