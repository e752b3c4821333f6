// featureFunc: the visitors of the feature-tree walks (featureTable.h).
//
// Every visitor takes the entry first and then either one user value
// (FEATURE_VisitFunc: flag bits, a bool, an address passed as intptr_t) or
// one argument block (FEATURE_VisitFuncV: the walk's variable arguments,
// read in the order given below; bools are passed as int). It returns 0 to
// go on and nonzero to stop the walk at the entry. A null entry does
// nothing and gives 0 unless said otherwise.
#pragma once
#include <cstdarg>
#include <cstdint>

#include "featureTable.h"
#include "featureTypes.h"
#include "tlTypes.h"

struct DgnModelRef;
struct DICTIONARY_SETTINGS;
struct UserProfile;

// Direction codes of featureFunc_moveFeature.
constexpr int FEATURE_MOVE_TOP = 2500;
constexpr int FEATURE_MOVE_UP = 2501;
constexpr int FEATURE_MOVE_DOWN = 2502;
constexpr int FEATURE_MOVE_BOTTOM = 2503;

// Choices of the delete-chain prompt (featureFunc_checkChainReference).
constexpr int FEATURE_CHAIN_KEEP_FEATURE = 0;
constexpr int FEATURE_CHAIN_REMOVE_CHAIN = 1;
constexpr int FEATURE_CHAIN_ABORT = 2;

// ---- flags (user value: flag bits, or on as 0/1) ----
int featureFunc_checkFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags);
int featureFunc_setFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags);
int featureFunc_clearFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags);
int featureFunc_toggleFlag(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t flags);
int featureFunc_setFlagged(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
int featureFunc_setFolderOpen(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
int featureFunc_setSelected(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
int featureFunc_setSpecialOps(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
int featureFunc_setTemporary(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
int featureFunc_setNotFound(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
// For the entry and each of its next siblings that is a group.
int featureFunc_setAllParentFoldersOpen(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t on);
// Not a walk visitor: true when the entry carries FEATURE_FLAG_HIDDEN_BY_USER,
// showHidden is off and the user lacks USERPRIV_MODIFY_STANDARD.
bool featureFunc_isFeatureHiddenByUser(const TLLIB_SYMBOLOGYFEATURE* entry, const UserProfile* user, bool showHidden);

// ---- numbering and counting ----
// User value: address of an int counter.
int featureFunc_addId(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t counter);
int featureFunc_countId(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t counter);
// Block: int* flagged count, int* total, uint32_t flag bits.
int featureFunc_countFlag(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);

// ---- matching ----
// User value: a record.
int featureFunc_matchFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t record);
// User value: address of an int id.
int featureFunc_matchFeatureId(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t id);
// Block: const TChar* full name, int withRoot, int escaped. -1 for a null name.
int featureFunc_matchFullName(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// Block: const TChar* full name, int withRoot, int escaped,
// const ELEMENT_SYMBOLOGY*, int useRanges. -1 for a null name.
int featureFunc_matchFullNameAndSymbology(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// Block: FEATURE_VisitFunc callback, intptr_t user value.
int featureFunc_modifyProcessOneArg(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);

// ---- copying and editing ----
// User value: the destination list.
int featureFunc_copyFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t destination);
// Block: TLLIB_SYMBOLOGYFEATURE* destination, TLLIB_SYMBOLOGYFEATURE* anchor
// (or null), int mode.
int featureFunc_copyFeatureBetweenTables(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// User value: the source settings body.
int featureFunc_copyFeatureOptions(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t source);
// Block: TLLIB_LINKEDLISTNODE* information list, int value.
int featureFunc_setModifiedTable(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// Deletes the entry and its subtree; a non-empty group asks first while the
// stored multi-delete value is 1. 0, or 0x8000 when the user refuses.
int featureFunc_delete(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t unused = 0);
// User value: address of an int direction code.
int featureFunc_moveFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t direction);
// User value: address of the paste cursor (TLLIB_SYMBOLOGYFEATURE*).
int featureFunc_pasteFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t cursor);

// ---- chains after cut and paste, and before a delete ----
// Block: TChar*** old names, TChar*** new names, TLLIB_SYMBOLOGYFEATURE*
// paste target, int* old count, int* new count.
int featureFunc_collectMovedPaths(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// Block: TChar** old names, TChar** new names, int old count, int new count,
// int* for-all answer, TChar*** unresolved, int* unresolved count.
int featureFunc_remapChain(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// Block: TLLIB_SYMBOLOGYFEATURE* list, int* for-all toggle, int* choice,
// int* kept count, int* removed count, TChar*** chaining features, int* their
// count, const TChar* full name of the deleted feature.
int featureFunc_checkChainReference(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
// featureFunc_collectMovedPaths and featureFunc_checkChainReference under the
// names the editor's cut, paste and delete give them.
int featureFunc_collectChainNames(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
int featureFunc_checkChainOnDelete(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);

// ---- duplicates ----
// User value: the settings record (gSettings). Nonzero when the user cancelled.
int featureFunc_compareSymbology(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t settings);
// User value: the compared feature.
int featureFunc_mergeComparison(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t compared);

// ---- resources missing from the active model ----
// Block: TChar** dynamic string, int* count.
int featureFunc_checkLevelName(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
int featureFunc_checkFontMapped(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
int featureFunc_checkUDLMapped(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);

int featureFunc_debugFeature(TLLIB_SYMBOLOGYFEATURE* entry, intptr_t unused);
