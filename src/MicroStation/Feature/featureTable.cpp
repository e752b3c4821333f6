// featureTable: feature tables as trees and the joined list of the loaded
// tables.
#include "featureTable.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dialog.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureFunc.h"
#include "featureKeyin.h"
#include "featureListBox.h"
#include "featureTableInfo.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msOutput.h"
#if TRELVAMOND_V8I
#include "v8iGlue.h"
#endif
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlFile.h"
#include "tlLevel.h"
#include "tlListBox.h"
#include "tlListObject.h"
#include "tlMath.h"
#include "tlParams.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"
#include "tlText.h"

namespace {
// Frees the record and everything below it, children first. It doesn't unlink the record from its
// parent or siblings, so a caller that keeps those must detach the record beforehand, as
// featureTable_destroyChain does.
void freeSubtree(TLLIB_SYMBOLOGYFEATURE* record)
{
    TLLIB_SYMBOLOGYFEATURE* child = record->firstChild;
    while (child) {
        // The sibling link is read before the child is freed, because afterwards the child's
        // memory is gone.
        TLLIB_SYMBOLOGYFEATURE* next = child->next;
        freeSubtree(child);
        child = next;
    }
    feature_freeRecord(record);
}

// Pre-order walk; visit returns nonzero to stop at the entry.
template <typename Visit>
TLLIB_SYMBOLOGYFEATURE* walk(TLLIB_SYMBOLOGYFEATURE* entry, Visit& visit)
{
    // Recursion goes only as deep as the tree is nested; siblings are taken in the loop. The links
    // to the children and the next sibling are read after the visit, so a visitor must not free
    // the entry or move it elsewhere.
    for (; entry; entry = entry->next) {
        if (visit(entry))
            return entry;
        if (entry->firstChild)
            if (TLLIB_SYMBOLOGYFEATURE* hit = walk(entry->firstChild, visit))
                return hit;
    }
    return nullptr;
}

// The walk of the ByFlag forms: each entry's next sibling is read first;
// with childrenFirst the subtree goes before the entry.
template <typename Visit>
TLLIB_SYMBOLOGYFEATURE* walkByFlag(TLLIB_SYMBOLOGYFEATURE* entry, Visit& visit, bool childrenFirst, uint32_t mask)
{
    // The mask decides only whether an entry is visited. The descent goes through entries without
    // the flag too, so a flagged feature inside an unflagged group is still reached.
    while (entry) {
        TLLIB_SYMBOLOGYFEATURE* next = entry->next;
        if (childrenFirst) {
            if (entry->firstChild)
                if (TLLIB_SYMBOLOGYFEATURE* hit = walkByFlag(entry->firstChild, visit, childrenFirst, mask))
                    return hit;
            // With childrenFirst the subtree is finished and the next link saved by now. A visitor
            // that returns 0 may therefore remove the entry itself. In the other order the entry
            // must outlive its visit, since firstChild is read from it afterwards.
            if ((entry->flags & mask) && visit(entry))
                return entry;
        } else {
            if ((entry->flags & mask) && visit(entry))
                return entry;
            if (entry->firstChild)
                if (TLLIB_SYMBOLOGYFEATURE* hit = walkByFlag(entry->firstChild, visit, childrenFirst, mask))
                    return hit;
        }
        entry = next;
    }
    return nullptr;
}

// Removes blanks and tabs from both ends and keeps those inside. Text made only of blanks gives an
// empty string, which splitNames relies on to drop empty members.
std::u16string trimBlanks(const std::u16string& text)
{
    size_t start = text.find_first_not_of(u" \t");
    if (start == std::u16string::npos)
        return std::u16string();
    size_t end = text.find_last_not_of(u" \t");
    return text.substr(start, end - start + 1);
}

// Splits a comma list into trimmed names in their order: "Roads, ,Walls" gives "Roads" and
// "Walls". Duplicates stay in the result. The text must not be null, which the caller checks.
std::vector<std::u16string> splitNames(const TChar* names)
{
    std::vector<std::u16string> result;
    std::u16string all(names);
    size_t start = 0;
    for (;;) {
        size_t comma = all.find(u',', start);
        std::u16string member =
            trimBlanks(all.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start));
        if (!member.empty())
            result.push_back(member);
        // No further comma means the member just taken was the last one. The test comes after the
        // member is stored, so a list without any comma still gives its single name.
        if (comma == std::u16string::npos)
            break;
        start = comma + 1;
    }
    return result;
}

// The active discipline folder: the discipline's dictionary folder, or the
// standards folder joined with the standard's name.
void getDisciplineFolder(TChar* folder)
{
    // The folder buffer must hold 256 units. The standards folder is used when
    // disciplines_getActiveDir fails, for instance when neither the configuration variable nor a
    // discipline name is set.
    std::u16string discipline = tlConv_fromNarrow(gSettings.Discipline);
    if (disciplines_getActiveDir(folder, gSettings.config.sDisciplinesDir, discipline.c_str()) == TLLIB_SUCCESS)
        return;
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA);
    tlFile_appendPaths(folder, gSettings.sStandardsDir, standard.c_str(), false, 256);
}

bool isSelected(const TLLIB_SYMBOLOGYFEATURE* record) { return record && (record->flags & FEATURE_FLAG_SELECTED); }

// Exchanges a with its next sibling by relinking, so p a b q becomes p b a q. The entry a must
// have a next sibling. Records keep their addresses and contents, so pointers to them stay good.
void swapWithNext(TLLIB_SYMBOLOGYFEATURE* a)
{
    TLLIB_SYMBOLOGYFEATURE* b = a->next;
    TLLIB_SYMBOLOGYFEATURE* before = a->prev;
    TLLIB_SYMBOLOGYFEATURE* after = b->next;
    // If a was the first child, its parent must now point to b, or the walk from the parent would
    // miss b. For a chain without a parent nothing is updated: a caller's head pointer stays on a,
    // which is then second.
    if (before)
        before->next = b;
    else if (a->parent && a->parent->firstChild == a)
        a->parent->firstChild = b;
    b->prev = before;
    b->next = a;
    a->prev = b;
    a->next = after;
    if (after)
        after->prev = a;
}

// Gnome sort of the chain holding first.
void gnomeSort(TLLIB_SYMBOLOGYFEATURE* first, int key, bool all)
{
    // Compares neighbours, steps forward when they are in order, and steps back after a swap. For
    // 3 1 2: 3 and 1 swap, then 3 and 2 swap, the step back finds 1 and 2 in order, and the result
    // is 1 2 3.
    TLLIB_SYMBOLOGYFEATURE* current = feature_getFirstSibling(first);
    while (current && current->next) {
        TLLIB_SYMBOLOGYFEATURE* next = current->next;
        // Without all, a pair is compared only when both neighbours are selected. An unselected
        // entry therefore keeps its place and divides the chain into runs that are sorted
        // separately.
        bool compared = all || (isSelected(current) && isSelected(next));
        if (compared && featureTable_compareForSort(current, next, key)) {
            swapWithNext(current);
            // After the swap next stands in front, so its prev is the entry before the pair, which
            // may now be out of order with it. At the head of the chain there is none and the sort
            // goes on from next.
            current = next->prev ? next->prev : next;
        } else
            current = next;
    }
}

// Sorts the children of each entry in the chain, deepest levels first, but not the chain itself.
// For the joined list this means the tables keep their order while their contents are sorted.
void sortChildren(TLLIB_SYMBOLOGYFEATURE* chain, int key, bool all)
{
    for (TLLIB_SYMBOLOGYFEATURE* e = chain; e; e = e->next)
        if (e->firstChild) {
            // A selected group has its whole contents sorted: the setting is passed down, so
            // entries below it need not be selected themselves.
            bool childAll = all || isSelected(e);
            sortChildren(e->firstChild, key, childAll);
            gnomeSort(e->firstChild, key, childAll);
        }
}

// Applies to the given entry, its following siblings and everything below them. Callers pass a
// record's firstChild, which keeps the record's own siblings out. A bit given in both masks ends
// up set, because clearing comes first.
void setSubtreeFlags(TLLIB_SYMBOLOGYFEATURE* first, uint32_t set, uint32_t clear)
{
    for (TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        e->flags = (e->flags & ~clear) | set;
        setSubtreeFlags(e->firstChild, set, clear);
    }
}

// An empty text gives false, since its first character is the terminator.
bool beginsWithDigit(const char* text) { return text[0] >= '0' && text[0] <= '9'; }

// The first level of a level list.
std::string firstLevel(const char* levels)
{
    std::string text(levels);
    // Without a separator the end is npos and the whole text is returned; "12,15;20" gives "12".
    size_t end = text.find_first_of(",;");
    return text.substr(0, end);
}

// Empty text is not a number here, so a feature without a level is compared as text in the level
// sort.
bool isAllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A backup file "<table>_<digits>.dict" and its number.
bool isBackupOf(const TChar* fileName, const std::u16string& tableName, long* number)
{
    TChar name[256] = {};
    tlFile_parseName(fileName, nullptr, nullptr, name, nullptr);
    std::u16string text(name);
    // The name must be longer than the table name and the underscore together. For table "Roads",
    // "Roads_" is refused and "Roads_1" goes on to the digit test; this also keeps the index into
    // text in range.
    if (text.size() <= tableName.size() + 1 || text[tableName.size()] != u'_')
        return false;
    if (tlStringMatch_cmpNoCaseN(text.c_str(), tableName.c_str(), tableName.size()) != 0)
        return false;
    // Builds the number digit by digit: "Roads_12" gives 1, then 1 * 10 + 2 = 12. Any other
    // character, as in "Roads_old", refuses the file, and number is written only on success.
    long value = 0;
    for (size_t i = tableName.size() + 1; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        value = value * 10 + (text[i] - u'0');
    }
    *number = value;
    return true;
}

// Runs a collecting visitor over the list: the names, one per line.
int collectMissing(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFuncV visitor, TChar** names)
{
    // The visitor receives two variable arguments, the address of the names string and the address
    // of the count, in this order. The string starts as null in the callers, grows during the
    // walk, and is freed by them.
    int count = 0;
    featureTable_modifyFeatureListV(visitor, list, names, &count);
    return count;
}

std::u16string rootName(TLLIB_SYMBOLOGYFEATURE* list) { return tlConv_fromNarrow(list ? list->settings.name : ""); }

// The number of the host's active font (active parameter 7); 0 when the
// host has none.
UInt32 activeFontNumber()
{
    // Preset to 0, because the result of the query is not tested and font must have a value if the
    // call fails.
    UInt32 font = 0;
    tlParams_getActiveUInteger(&font, 7);
    return font;
}

// The editor's feature list from the joined list, renumbered, with the
// editor's string filter and feature types. Without loaded tables the list
// is emptied: its rows would hold the addresses of freed records.
void fillEditorList(RawItemHdr* listBox)
{
    if (!listBox)
        return;
    const STRING_FILTER_SETTINGS& filter = gSettings.dialog.fte.stringFilter;
    // An empty filter text is passed as null.
    if (featureListBox_update(gSettings.featureTableRoot, listBox, FEATURE_LIST_MODE_EDITOR, nullptr,
                              &filter.iFeatureTypes, filter.cStringFilterA[0] ? filter.cStringFilterA : nullptr,
                              filter.iFilterMode, true, false, true, true) == TLLIB_SUCCESS)
        return;
    // The new list object is put into the list box before the old one is destroyed, so the box
    // does not point to a destroyed model in between. The dialog is told last, when the new rows
    // are in place.
    ListModel* old = tlListObject_getFromListBox(listBox);
    tlListObject_setForListBox(listBox, tlListObject_create(1, 0), 1);
    if (old)
        tlListObject_destroy(old);
    mdlDialog_listBoxNRowsChanged(listBox);
}
}  // namespace

// ---- roots, freeing, numbering -----------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* featureTable_createList(const TChar* tableName)
{
    // The caller owns the new root and frees it with featureTable_destroyList, unless it is joined
    // into a list that is freed as a whole. A null table name leaves the name as
    // feature_allocRecord made it.
    TLLIB_SYMBOLOGYFEATURE* root = feature_allocRecord();
    if (!root)
        return nullptr;
    if (tableName) {
        // The name field holds FEATURE_NAME_SIZE bytes: a longer name is cut at
        // its last whole character.
        tlConv_toNarrowN(root->settings.name, FEATURE_NAME_SIZE, tableName);
    }
    root->flags = FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;
    root->id = 0;
    root->parentId = 0;
    return root;
}

// Frees the entry, its following siblings and all their subtrees, then sets the caller's pointer
// to null. An empty list succeeds; only a null address is an error. Other copies of the pointer,
// such as a table info's root, are left for the caller to reset.
int featureTable_destroyList(TLLIB_SYMBOLOGYFEATURE** list)
{
    if (!list)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYFEATURE* entry = *list;
    while (entry) {
        TLLIB_SYMBOLOGYFEATURE* next = entry->next;
        freeSubtree(entry);
        entry = next;
    }
    *list = nullptr;
    return TLLIB_SUCCESS;
}

// Frees one record with its subtree, not the siblings after it. The record must be found in the
// list first, so a record of another list gives an error and stays untouched.
int featureTable_destroyChain(TLLIB_SYMBOLOGYFEATURE** list, TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!list || !*list || !record || !featureTable_containsFeature(*list, record))
        return TLLIB_ERROR;
    // When the head itself goes, the caller's pointer moves to the next sibling, or to null if it
    // was the last. This has to happen before the record is detached and its next link is lost.
    if (record == *list)
        *list = record->next;
    feature_detachFeature(record);
    freeSubtree(record);
    return TLLIB_SUCCESS;
}

// The counter starts at -1 and its address goes to the visitor, which meets the entries in
// pre-order: a parent before its children, a table before the table after it. The result is null
// in every case.
TLLIB_SYMBOLOGYFEATURE* featureTable_addListIds(TLLIB_SYMBOLOGYFEATURE* list)
{
    int counter = -1;
    featureTable_modifyFeatureList(list, featureFunc_addId, reinterpret_cast<intptr_t>(&counter));
    return nullptr;
}

// One is taken off the visitor's count, so a count of 1 gives size 0. A null list gives -1, which
// lets a caller tell it from an empty table.
int featureTable_getListSize(TLLIB_SYMBOLOGYFEATURE* list)
{
    if (!list)
        return -1;
    int count = 0;
    featureTable_modifyFeatureList(list, featureFunc_countId, reinterpret_cast<intptr_t>(&count));
    return count - 1;
}

// Looks only at the first entry: a root without children is empty, unless another table follows
// it, whether or not that table has any features.
bool featureTable_isEmpty(const TLLIB_SYMBOLOGYFEATURE* list) { return !list || (!list->firstChild && !list->next); }

// Goes through the whole tree when there is no match, so the cost grows with the number of
// features. A null list or record is simply not contained.
bool featureTable_containsFeature(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!list || !record)
        return false;
    return featureTable_modifyFeatureList(list, featureFunc_matchFeature, reinterpret_cast<intptr_t>(record)) !=
           nullptr;
}

TLLIB_SYMBOLOGYFEATURE* featureTable_findByTableName(TLLIB_SYMBOLOGYFEATURE* record, const TChar* tableName,
                                                     bool fromHere)
{
    if (!record || !tableName)
        return nullptr;
    // With fromHere the search starts at the record and covers only the siblings after it.
    // Otherwise it climbs to the record's table and goes back to the first one, so any feature of
    // the joined list can be used as the starting point.
    TLLIB_SYMBOLOGYFEATURE* entry = fromHere ? record : feature_getFirstSibling(feature_getTopParent(record));
    // Only the entries of this one chain are compared, not their children. The names must match
    // exactly, including upper and lower case, and the first match is returned.
    for (; entry; entry = entry->next)
        if (tlConv_fromNarrow(entry->settings.name) == tableName)
            return entry;
    return nullptr;
}

TLLIB_SYMBOLOGYFEATURE* ftm_findFeatureListByTableName(TLLIB_SYMBOLOGYFEATURE* list, const TChar* name)
{
    return featureTable_findByTableName(list, name, false);
}

// ---- walks ---------------------------------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeatureList(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFunc visitor,
                                                       intptr_t userValue)
{
    if (!list || !visitor)
        return nullptr;
    // Any nonzero result of the visitor stops the walk, and the entry it stopped at becomes the
    // return value. Null therefore means that the walk ran to its end or had nothing to walk.
    auto visit = [&](TLLIB_SYMBOLOGYFEATURE* entry) { return visitor(entry, userValue) != 0; };
    return walk(list, visit);
}

TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeatureListVAList(FEATURE_VisitFuncV visitor, TLLIB_SYMBOLOGYFEATURE* list,
                                                             va_list args)
{
    if (!list || !visitor)
        return nullptr;
    auto visit = [&](TLLIB_SYMBOLOGYFEATURE* entry) {
        // Each visit reads its own copy of the arguments. A visitor uses up the list it reads, so
        // without the copy the second entry would continue after the last argument.
        va_list copy;
        va_copy(copy, args);
        int result = visitor(entry, copy);
        va_end(copy);
        return result != 0;
    };
    return walk(list, visit);
}

TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeatureListV(FEATURE_VisitFuncV visitor, TLLIB_SYMBOLOGYFEATURE* list, ...)
{
    va_list args;
    va_start(args, list);
    TLLIB_SYMBOLOGYFEATURE* hit = featureTable_modifyFeatureListVAList(visitor, list, args);
    // The argument list is ended here and not in the VAList form, which works on copies and leaves
    // the caller's list unread.
    va_end(args);
    return hit;
}

// The same copying of arguments as in featureTable_modifyFeatureListVAList, but through
// walkByFlag: only entries with at least one bit of the mask are visited, and childrenFirst sets
// the order.
TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeaturesByFlagVAList(TLLIB_SYMBOLOGYFEATURE* list,
                                                                FEATURE_VisitFuncV visitor, bool childrenFirst,
                                                                uint32_t mask, va_list args)
{
    if (!list || !visitor)
        return nullptr;
    auto visit = [&](TLLIB_SYMBOLOGYFEATURE* entry) {
        va_list copy;
        va_copy(copy, args);
        int result = visitor(entry, copy);
        va_end(copy);
        return result != 0;
    };
    return walkByFlag(list, visit, childrenFirst, mask);
}

TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeaturesByFlagV(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFuncV visitor,
                                                           bool childrenFirst, uint32_t mask, ...)
{
    va_list args;
    va_start(args, mask);
    TLLIB_SYMBOLOGYFEATURE* hit = featureTable_modifyFeaturesByFlagVAList(list, visitor, childrenFirst, mask, args);
    va_end(args);
    return hit;
}

TLLIB_SYMBOLOGYFEATURE* featureTable_modifyFeaturesByFlag(TLLIB_SYMBOLOGYFEATURE* list, FEATURE_VisitFunc visitor,
                                                          intptr_t userValue, bool childrenFirst, uint32_t mask)
{
    if (!list || !visitor)
        return nullptr;
    auto visit = [&](TLLIB_SYMBOLOGYFEATURE* entry) { return visitor(entry, userValue) != 0; };
    return walkByFlag(list, visit, childrenFirst, mask);
}

TLLIB_SYMBOLOGYFEATURE* featureTable_findFirstByFlag(TLLIB_SYMBOLOGYFEATURE* list, uint32_t flags)
{
    // The flags travel as the visitor's user value, and the walk stops at the first entry the
    // visitor accepts, in pre-order.
    return featureTable_modifyFeatureList(list, featureFunc_checkFlag, intptr_t(flags));
}

// ---- loading the joined list --------------------------------------------------------------

namespace {
// Connections to other modules, null until the setters below are called. The functions here test
// them before use. The pointers themselves are kept, so the stores and the editor structure must
// stay alive as long as they are set.
FeatureTable_LoadedHook loadedHook = nullptr;
FeatureTable_LoadedHook droppedHook = nullptr;
const FeatureTable_NativeStore* nativeStore = nullptr;
const FeatureTable_DatabaseStore* databaseStore = nullptr;
const FeatureTable_Editor* editorHooks = nullptr;

}  // namespace

// A new hook replaces the one before, so there is one listener at a time; null switches the call
// off. The same holds for the other setters here.
void featureTable_setLoadedHook(FeatureTable_LoadedHook hook) { loadedHook = hook; }

void featureTable_runLoadedHook()
{
    if (loadedHook)
        loadedHook();
}

void featureTable_setDroppedHook(FeatureTable_LoadedHook hook) { droppedHook = hook; }

void featureTable_runDroppedHook()
{
    if (droppedHook)
        droppedHook();
}

void featureTable_setEditor(const FeatureTable_Editor* editor) { editorHooks = editor; }

void featureTable_setNativeStore(const FeatureTable_NativeStore* store) { nativeStore = store; }

void featureTable_setDatabaseStore(const FeatureTable_DatabaseStore* store) { databaseStore = store; }

int disciplines_getActiveDir(TChar* out, const TChar* disciplinesDir, const TChar* disciplineName)
{
    if (!out)
        return TLLIB_ERROR;
    // The configuration variable comes first and is taken as the complete folder. Only when it is
    // missing or empty are the two arguments joined, and then both must be given. In either case
    // out must have room for 256 units.
    TChar dictDir[256] = {};
    if (tlConfig_getString(u"_TRELVAMOND_DISCIPLINE_DICT_DIR", dictDir, 255) == 0 && dictDir[0]) {
        tlTChar_copyN(out, dictDir, 255);
        return TLLIB_SUCCESS;
    }
    if (!disciplinesDir || !disciplinesDir[0] || !disciplineName || !disciplineName[0])
        return TLLIB_ERROR;
    return tlFile_appendPaths(out, disciplinesDir, disciplineName, false, 256) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Passes the request on to the native store. Without one the result is an error, and the list is
// not touched.
int featureTable_listNativeTables(StringList* list, const char* locked, const char* branded, const char* excluded,
                                  bool byDescription, const TChar* disciplinesDir, const TChar* disciplineName)
{
    if (!nativeStore)
        return TLLIB_ERROR;
    return nativeStore->listTables(list, locked, branded, excluded, byDescription, disciplinesDir, disciplineName);
}

int ftm_insertTableName(StringList* list, const TChar* name, const char* locked, const char* branded)
{
    if (!list || !name || !name[0])
        return TLLIB_ERROR;
    std::string narrow = tlConv_toNarrow(name);
    // A branded table keeps the branded icon even when it is in the locked list too, because that
    // list is searched first. Icon 0 marks a table that is in neither list.
    Int64 icon = 0;
    if (branded && tlStringAsList_isMemberA(branded, narrow.c_str(), ",;", " ", true))
        icon = FTM_ICON_BRANDED_TABLE;
    else if (locked && tlStringAsList_isMemberA(locked, narrow.c_str(), ",;", " ", true))
        icon = FTM_ICON_LOCKED_TABLE;
    int index = -1;
    // Both the status and the index are checked, since the row index is needed for the name and
    // the info fields set next.
    if (mdlStringList_insertMember(&index, list, -1, 1) != SUCCESS || index < 0)
        return TLLIB_ERROR;
    if (mdlStringList_setMember(list, index, name, nullptr) != SUCCESS)
        return TLLIB_ERROR;
    // Info fields are written only if the list was made with them. With three fields the icon in
    // field 2 is stored and field 3 is skipped; a shorter list gets just the name.
    int fields = mdlStringList_infoFieldCount(list);
    if (fields > 2)
        mdlStringList_setInfoFieldInt64(list, index, 2, icon);
    if (fields > 3)
        mdlStringList_setInfoFieldInt64(list, index, 3, icon ? 8 : 24);
    return TLLIB_SUCCESS;
}

// The editor functions work without an editor: they return null or false, or do nothing, until
// featureTable_setEditor has been called. Callers treat a null dialog as no open editor.
MSDialog* featureTable_getEditorDialog() { return editorHooks ? editorHooks->getDialog() : nullptr; }

RawItemHdr* featureTable_getEditorListBox() { return editorHooks ? editorHooks->getListBox() : nullptr; }

void featureTable_updateEditorItems(MSDialog* dialog, bool reload)
{
    if (editorHooks)
        editorHooks->updateItems(dialog, reload);
}

bool featureTable_editorOpenedReadOnly() { return editorHooks && editorHooks->openedReadOnly(); }

int featureTable_importTableFromList(TLLIB_SYMBOLOGYFEATURE** list, TLLIB_LINKEDLISTNODE** infoList,
                                     const TChar* tableNames, const TChar* source, const TChar* userKey, int readOption,
                                     bool reset)
{
    if (!list || !infoList || !tableNames)
        return TLLIB_ERROR;
    // The names are split before anything is destroyed, so a list without a usable name returns an
    // error and leaves the loaded tables alone even when reset is set.
    std::vector<std::u16string> names = splitNames(tableNames);
    if (names.empty())
        return TLLIB_ERROR;
    if (reset) {
        tlList_destroy(infoList);
        featureTable_destroyList(list);
    }
    // The info list and the joined list belong together, as the infos point to roots in the joined
    // list. If there is no info list, any remaining features are freed too and both start empty.
    if (!*infoList) {
        *infoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        featureTable_destroyList(list);
        if (!*infoList)
            return TLLIB_ERROR;
    }

    int status = TLLIB_SUCCESS;
    for (const std::u16string& name : names) {
        // A table that is already loaded is only marked as selected and not read again. This also
        // covers a name given twice in the list: the second one finds the info added by the first.
        if (FEATURE_TABLE_INFO* listed = ftm_findTableByName(*infoList, name.c_str())) {
            listed->biSelected = 1;
            continue;
        }
        FEATURE_TABLE_INFO info{};
        info.biSelected = 1;
        // A fixed-size field: a longer name keeps its whole characters that fit.
        tlConv_toNarrowN(info.cShortNameA, sizeof(info.cShortNameA), name.c_str());
        // Both storage kinds deliver the marker through this text. It may come as "VORNEX=True" or
        // "TRUE" in any case, and the block below brings it to one spelling and sets the matching
        // number, so text and number agree.
        char additional[256] = {};
        int storage = gSettings.storageMode;
        if (storage == StorageMode_Native) {
            if (nativeStore)
                nativeStore->readTableInfo(&info, info.cShortNameA, gSettings.Discipline);
            tlString_copyNA(additional, info.cIsVORNEXA, 255);
        } else {
            std::string database = tlConv_toNarrow(source);
#if TRELVAMOND_V8I
            v8iGlue_getSingleTableInfo(info.cShortNameA, database.c_str(), info.cDescrA, info.cVersionA, info.cCreatedA,
                                       info.cModifiedA, info.cCacheCreatedA, nullptr, 0, &info.iNumFeatures,
                                       additional);
#else
            if (databaseStore)
                databaseStore->readTableInfo(info.cShortNameA, database.c_str(), info.cDescrA, info.cVersionA,
                                             info.cCreatedA, info.cModifiedA, info.cCacheCreatedA, nullptr, 0,
                                             &info.iNumFeatures, additional);
#endif
        }
        if (tlStringMatch_cmpNoCaseA(additional, "VORNEX=True") == 0 ||
            tlStringMatch_cmpNoCaseA(additional, "TRUE") == 0) {
            tlString_copyNA(info.cIsVORNEXA, "VORNEX=True", sizeof(info.cIsVORNEXA) - 1);
            info.iIsVORNEX = 1;
        } else {
            tlString_copyNA(info.cIsVORNEXA, "VORNEX=False", sizeof(info.cIsVORNEXA) - 1);
            info.iIsVORNEX = 0;
        }
        status = featureTable_importTable(&info, list, source, userKey, storage, readOption, 0);
        // The first failure ends the import. Tables joined before it stay in the list, and the
        // status tells the caller that the rest were not loaded.
        if (status != TLLIB_SUCCESS)
            break;
        if (tlList_insertAfterMemberIndex(*infoList, -1, 1, &info) != TLLIB_SUCCESS) {
            // The table is already in the joined list but has no info to go with it. It is taken
            // out again, so that the two lists still match.
            featureTable_destroyChain(list, info.root);
            status = TLLIB_ERROR;
            break;
        }
    }
    // These steps run after a failure too, because earlier tables may have been added, or a reset
    // may have emptied the list.
    featureTable_runLoadedHook();
    featureTable_initialise();
    featureTable_addListIds(*list);
    return status;
}

int featureTable_importTable(FEATURE_TABLE_INFO* info, TLLIB_SYMBOLOGYFEATURE** list, const TChar* source,
                             const TChar* userKey, int storage, int readOption1, int readOption2)
{
    if (!info || !list)
        return TLLIB_ERROR;
    std::u16string name = tlConv_fromNarrow(info->cShortNameA);
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(name.c_str());
    // The info gets its root before loading and must be corrected wherever that root is freed. The
    // failure path below resets it to null, and the path for a first table replaces it with the
    // new root.
    info->root = root;
    if (!root)
        return TLLIB_ERROR;

    int status = TLLIB_SUCCESS;
    if (storage == StorageMode_Native) {
        // The dictionary file is named after the table, so "Roads" is looked for as "Roads.dict"
        // in the active discipline folder.
        TChar folder[256] = {};
        getDisciplineFolder(folder);
        TChar path[512] = {};
        tlFile_buildName(path, nullptr, folder, name.c_str(), u"dict");
        if (!tlFile_exists(path)) {
            errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Critical, 1,
                                 u"ERROR: Couldn't find Feature Dictionary:\n '%s'", path);
            status = TLLIB_ERROR;
        } else {
            status = nativeStore ? nativeStore->loadTable(info, root, path, source, storage) : TLLIB_ERROR;
        }
    } else {
        // The database store reads the table through the cache copy of the
        // caller's key (the login's discipline when none is given): a table
        // of another source never takes the login's copy of a namesake.
        std::u16string discipline = userKey ? std::u16string(userKey) : tlConv_fromNarrow(gSettings.Discipline);
        status = databaseStore ? databaseStore->loadTable(info, source, discipline.c_str(), true, root,
                                                          readOption1 != 0, readOption2 != 0)
                               : TLLIB_ERROR;
    }

    // A root that was read only in part is freed and the info no longer points to it. The joined
    // list has not been touched up to here, so the tables in it are unaffected.
    if (status != TLLIB_SUCCESS) {
        featureTable_destroyList(&root);
        info->root = nullptr;
        return status;
    }

    // With tables already loaded, the new root is pasted as a sibling after the last one, with the
    // info's description if there is one. The result of the paste is the result of the import.
    if (*list) {
        if (info->cDescrA[0])
            tlString_copyNA(root->settings.description, info->cDescrA, FEATURE_DESCRIPTION_SIZE - 1);
        return feature_pasteChainByFeature(*list, root, feature_getLastSibling(*list), FEATURE_PASTE_AS_SIBLING, true);
    }
    TLLIB_SYMBOLOGYFEATURE* joined = featureTable_createList(name.c_str());
    if (!joined) {
        featureTable_destroyList(&root);
        info->root = nullptr;
        return TLLIB_ERROR;
    }
    if (info->cDescrA[0])
        tlString_copyNA(joined->settings.description, info->cDescrA, FEATURE_DESCRIPTION_SIZE - 1);
    // For the first table the children move to a fresh root, with only the name and description
    // carried over. They are unhooked from the old root first, or freeing that root would free
    // them as well.
    TLLIB_SYMBOLOGYFEATURE* children = root->firstChild;
    root->firstChild = nullptr;
    feature_pasteChainById(joined, children, 0, 12, true);
    featureTable_destroyList(&root);
    info->root = joined;
    *list = joined;
    return TLLIB_SUCCESS;
}

int featureTable_initList(DICTIONARY_SETTINGS* settings, const TChar* tableName)
{
    if (!settings)
        return TLLIB_ERROR;
    // The old features go first, so tableName must not point into them. If the new root can't be
    // made, the settings are left without a list and an error is returned.
    featureTable_destroyList(&settings->featureTableRoot);
    TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(tableName);
    if (!root)
        return TLLIB_ERROR;
    settings->featureTableRoot = root;
    auto* first = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(settings->featureTableInfoList, 1));
    if (!first) {
        tlList_destroy(&settings->featureTableInfoList);
        return TLLIB_SUCCESS;
    }
    // The first info is copied before its list is destroyed, since first points into that list.
    // The copy keeps the table's texts but gets a count of 0 and the new root; the infos of
    // further tables are dropped.
    FEATURE_TABLE_INFO copy = *first;
    copy.iNumFeatures = 0;
    copy.root = root;
    tlList_destroy(&settings->featureTableInfoList);
    settings->featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    if (settings->featureTableInfoList)
        tlList_insertAfterMemberIndex(settings->featureTableInfoList, -1, 1, &copy);
    return TLLIB_SUCCESS;
}

int featureTable_flush(DICTIONARY_SETTINGS* settings, bool keep)
{
    if (!settings)
        return TLLIB_ERROR;
    // The name is taken out before the root that holds it is freed. With keep, an empty table of
    // the same name takes its place; without it the settings have no list afterwards.
    std::u16string name = rootName(settings->featureTableRoot);
    featureTable_destroyList(&settings->featureTableRoot);
    if (keep)
        featureTable_initList(settings, name.c_str());
    return TLLIB_SUCCESS;
}

// Brings an open editor up to date with the global settings: first its rows, then its title from
// the names of the loaded tables. Without an editor there is nothing to do, and that counts as
// success.
int featureTable_initialise()
{
    MSDialog* editor = featureTable_getEditorDialog();
    if (!editor)
        return TLLIB_SUCCESS;
    fillEditorList(featureTable_getEditorListBox());
    TChar* names = featureTableInfo_buildNamesFromList(gSettings.featureTableInfoList);
    TChar title[128] = {};
    // A missing names string becomes an empty one, because featureTable_getAbbrevNameList writes
    // nothing for null.
    featureTable_getAbbrevNameList(title, names ? names : u"", 96);
    tlStringDynamic_free(&names);
    mdlWindow_titleSet(static_cast<MSWindow*>(editor), title);
    return TLLIB_SUCCESS;
}

void featureTable_getAbbrevNameList(TChar* out, const TChar* names, int size)
{
    if (!out || !names || size <= 0)
        return;
    const size_t limit = static_cast<size_t>(size);  // and the terminator
    // No comma means a single table and the singular wording: "Roads" gives "Feature Table:
    // 'Roads'", while "Roads,Walls" gives "Feature Tables: 'Roads,Walls'".
    if (!tlTChar_strchr(names, u',')) {
        // A title: a name too long for it is cut, as the window would.
        tlTChar_snprintf(out, limit, u"Feature Table: '%s'", names);
        return;
    }
    // "Feature Tables: ''" takes 18 of the size characters.
    const int listSize = size - 18;
    std::vector<TChar> list(tlTChar_strlen(names) + 4, 0);
    tlTChar_strcpy(list.data(), names);
    // For a size of 96 the names may take 96 - 18 = 78 characters; a longer list is shortened at a
    // comma, so names are not split. With fewer than 4 characters left this is skipped and the
    // formatted write below does the cutting.
    if (listSize >= 4 && int(tlTChar_strlen(list.data())) > listSize)
        tlStringTruncate_atRightSeparator(list.data(), u',', listSize);
    tlTChar_snprintf(out, limit, u"Feature Tables: '%s'", list.data());
}

int featureTable_commitChange(TLLIB_SYMBOLOGYFEATURE* list)
{
    // The key-in is read from the dialog first, then the name is worked out, and the editor saves
    // last. A changed order would save the settings without the new name.
    featureKeyin_getKeyinFromDialog(&symbologyDialog, symbologyDialog.keyin);
    int id = featureListBox_getSelectedId(featureTable_getEditorListBox(), nullptr, nullptr, nullptr);
    TLLIB_SYMBOLOGYFEATURE* selected = id >= 0 ? feature_getById(list, id) : nullptr;
    // Only a feature marked as named from its symbology gets a new name, so a name typed by the
    // user stays. Groups are left out, as is the case where nothing is selected.
    if (selected && (selected->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY) && !feature_isGroup(selected)) {
        std::vector<TLLIB_SYMBOLOGYFEATURE> work(1);
        // The name is worked out from a temporary record that holds the dialog's settings and the
        // selected feature's flags. The feature in the list is not changed here; only the dialog's
        // name is.
        std::memset(&work[0], 0, sizeof(work[0]));
        std::memcpy(&work[0].settings, &symbologyDialog, sizeof(symbologyDialog));
        work[0].flags = selected->flags;
        char name[1024] = {};
        featureDefaults_getNameA(&work[0], name, false);
        tlString_copyNA(symbologyDialog.name, name, FEATURE_NAME_SIZE - 1);
    }
    if (editorHooks)
        editorHooks->saveChanges();
    return TLLIB_SUCCESS;
}

int featureTable_createFromSelections(TLLIB_SYMBOLOGYFEATURE* destination, int unused, RawItemHdr* listBox)
{
    if (!destination || !listBox || tlListBox_getNumSelections(listBox) == 0)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYFEATURE* joined = gSettings.featureTableRoot;
    // The list box selection is first carried over to the selected flags of the joined list, and
    // the walk then copies by flag. Flags and rows are both cleared at the end, so the next call
    // doesn't copy these features again.
    featureListBox_getSelections(joined, listBox, true, true);
    auto copy = [&](TLLIB_SYMBOLOGYFEATURE* entry) {
        if (entry->flags & FEATURE_FLAG_SELECTED)
            featureFunc_copyFeature(entry, reinterpret_cast<intptr_t>(destination));
        // Returning false keeps the walk going to the end, so one copy does not stop the others.
        return false;
    };
    walk(joined, copy);
    featureListBox_clearSelections(joined);
    tlListBox_selectNone(listBox);
    return TLLIB_SUCCESS;
}

TLLIB_SYMBOLOGYFEATURE* featureTable_getSelectedFeature(TLLIB_SYMBOLOGYFEATURE* list)
{
    // Works on the item the user last used. A tree answers directly, a list box gives an id that
    // is looked up in the list, and any other item gives null without a message.
    RawItemHdr* item = dialog_getLastToolRawItemP(nullptr);
    if (!item)
        return nullptr;
    if (item->itemType == DITEM_Tree)
        return featureListBox_getSelectedFeature(item, 0);
    if (item->itemType != DITEM_ListBox)
        return nullptr;
    int id = featureListBox_getSelectedId(item, nullptr, nullptr, nullptr);
    if (id < 0) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"No feature selected.", MSGBOX_ICON_Warning);
        return nullptr;
    }
    TLLIB_SYMBOLOGYFEATURE* feature = feature_getById(list, id);
    // A group is refused with a message, so from a list box the caller gets a single feature or
    // null.
    if (feature_isGroup(feature)) {
        tlDialog_openMessageBox(MSGBOX_INFO,
                                u"The currently selected feature is a group. Groups can not be used with the Find "
                                u"Tool, since they do not correlate with actual design file elements.",
                                MSGBOX_ICON_Information);
        return nullptr;
    }
    return feature;
}

TLLIB_SYMBOLOGYFEATURE* featureTable_getSuggestionTable(TLLIB_SYMBOLOGYFEATURE* list)
{
    return featureTable_findByTableName(list, u"Suggested_Features", false);
}

int featureTable_debugFeatureList(TLLIB_SYMBOLOGYFEATURE* list, int value) { return TLLIB_SUCCESS; }

// ---- table-level flags ----------------------------------------------------------------------

int featureTable_setDropdown(TLLIB_SYMBOLOGYFEATURE* record, bool on, bool recurse)
{
    if (!record)
        return TLLIB_ERROR;
    // One of the two masks is 0: switching on sets the bit and clears nothing, switching off does
    // the reverse. The same pair is then used for the whole subtree.
    uint32_t set = on ? FEATURE_FLAG_DROPDOWN : 0;
    uint32_t clear = on ? 0 : FEATURE_FLAG_DROPDOWN;
    record->flags = (record->flags & ~clear) | set;
    if (recurse && feature_isGroup(record))
        setSubtreeFlags(record->firstChild, set, clear);
    return TLLIB_SUCCESS;
}

int featureTable_setHidden(TLLIB_SYMBOLOGYFEATURE* record, bool hide, int mode, bool recurse)
{
    if (!record)
        return TLLIB_ERROR;
    uint32_t set = 0;
    // Mode 0 and mode 1 each have their own flag; any other value stands for hiding by the user.
    if (hide)
        set = mode == 0 ? FEATURE_FLAG_HIDDEN : mode == 1 ? FEATURE_FLAG_HIDDEN_ALT : FEATURE_FLAG_HIDDEN_BY_USER;
    // The remaining hidden flags are cleared, so a record changing from one mode to another
    // doesn't keep the old one. Without hide, set is 0 and all bits of FEATURE_FLAG_ANY_HIDDEN go,
    // whichever mode is given.
    uint32_t clear = FEATURE_FLAG_ANY_HIDDEN & ~set;
    record->flags = (record->flags & ~clear) | set;
    if (recurse && feature_isGroup(record))
        setSubtreeFlags(record->firstChild, set, clear);
    return TLLIB_SUCCESS;
}

int featureTable_setModifiedByTable(FEATURE_TABLE_INFO* info, bool value)
{
    if (!info)
        return TLLIB_ERROR;
    info->biModified = value ? 1 : 0;
    return TLLIB_SUCCESS;
}

int featureTable_setModifiedByFeature(TLLIB_LINKEDLISTNODE* infoList, const TLLIB_SYMBOLOGYFEATURE* record, bool value)
{
    if (!infoList || !record)
        return TLLIB_ERROR;
    // Climbs to the root, whose name is the table's name, and marks the info with that name. Any
    // feature of a table can thus be given. The match is exact, and a table without an info gives
    // an error.
    const TLLIB_SYMBOLOGYFEATURE* top = record;
    while (top->parent)
        top = top->parent;
    int size = tlList_getSize(infoList);
    // Members of the info list are numbered from 1, so the loop includes size.
    for (int i = 1; i <= size; ++i) {
        auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i));
        if (info && std::strcmp(info->cShortNameA, top->settings.name) == 0)
            return featureTable_setModifiedByTable(info, value);
    }
    return TLLIB_ERROR;
}

int featureTable_setModifiedAllTables(TLLIB_LINKEDLISTNODE* infoList, bool value)
{
    int size = tlList_getSize(infoList);
    // A list without any info is reported as an error, because nothing was marked.
    bool any = false;
    for (int i = 1; i <= size; ++i)
        if (auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i))) {
            info->biModified = value ? 1 : 0;
            any = true;
        }
    return any ? TLLIB_SUCCESS : TLLIB_ERROR;
}

bool featureTable_areAnyModified(TLLIB_LINKEDLISTNODE* infoList)
{
    int size = tlList_getSize(infoList);
    for (int i = 1; i <= size; ++i)
        if (auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(infoList, i)))
            if (info->biModified)
                return true;
    return false;
}

// ---- sorting ----------------------------------------------------------------------------------

bool featureTable_compareForSort(const TLLIB_SYMBOLOGYFEATURE* a, const TLLIB_SYMBOLOGYFEATURE* b, int key)
{
    // True means that a belongs after b and the two must be swapped. Equal entries give false, so
    // they keep their order, and the sort can't go on swapping the same pair forever.
    if (!a || !b)
        return false;
    // A separator is not swapped with its neighbours, so it stays in place and the entries on each
    // side are sorted by themselves: B A, separator, D C becomes A B, separator, C D.
    if (a->settings.featureType == FEATURE_TYPE_SEPARATOR || b->settings.featureType == FEATURE_TYPE_SEPARATOR)
        return false;
    switch (key) {
    case FEATURE_SORT_NAME:
        // Two names that both begin with a digit are compared by their leading numbers, so "9
        // Kerb" comes before "10 Wall", which a text comparison would reverse. If only one begins
        // with a digit, both are compared as text.
        if (beginsWithDigit(a->settings.name) && beginsWithDigit(b->settings.name))
            return std::strtod(a->settings.name, nullptr) > std::strtod(b->settings.name, nullptr);
        return tlStringMatch_cmpNoCaseA(a->settings.name, b->settings.name) > 0;
    case FEATURE_SORT_TYPE: return a->settings.featureType > b->settings.featureType;
    case FEATURE_SORT_LEVEL: {
        std::string levelA = firstLevel(a->settings.symbology.levelName);
        std::string levelB = firstLevel(b->settings.symbology.levelName);
        // Only the first level of each list counts. Numbers are compared by value, so 9 comes
        // before 10; as soon as one of them is a name, both are compared as text with upper and
        // lower case kept apart.
        if (isAllDigits(levelA) && isAllDigits(levelB))
            return std::atol(levelA.c_str()) > std::atol(levelB.c_str());
        return std::strcmp(levelA.c_str(), levelB.c_str()) > 0;
    }
    case FEATURE_SORT_DESCRIPTION:
        return tlStringMatch_cmpNoCaseA(a->settings.description, b->settings.description) > 0;
    default: return false;
    }
}

int featureTable_sortSiblings(TLLIB_SYMBOLOGYFEATURE* first, int key)
{
    if (!first)
        return TLLIB_ERROR;
    // The sort may put another entry at the head of the chain. The pointer passed in still belongs
    // to the same record, so callers that need the head must ask for the first sibling again.
    gnomeSort(first, key, true);
    return TLLIB_SUCCESS;
}

int featureTable_sortListInGroups(TLLIB_SYMBOLOGYFEATURE* list, int key, bool all)
{
    if (!list)
        return TLLIB_ERROR;
    sortChildren(list, key, all);
    return TLLIB_SUCCESS;
}

// ---- checksum, backups, mapping checks ------------------------------------------------------

int featureTable_getChecksum(byte digest[20], const FEATURE_TABLE_INFO* info)
{
    if (!digest || !info)
        return TLLIB_ERROR;
    // The sequence of calls is part of the stored format (branded models
    // carry the result): each call starts afresh, so the last one decides.
    UInt32 words[5] = {};
    tlMath_calcSHA1(words, info->cCreatedA, std::strlen(info->cCreatedA), false);
    tlMath_calcSHA1(words, info->cDescrA, std::strlen(info->cDescrA), false);
    tlMath_calcSHA1(words, info->cModifiedA, std::strlen(info->cModifiedA), false);
    tlMath_calcSHA1(words, info->cShortNameA, std::strlen(info->cShortNameA), false);
    tlMath_calcSHA1(words, info->cVersionA, std::strlen(info->cVersionA), false);
    tlMath_calcSHA1(words, &info->iNumFeatures, sizeof(info->iNumFeatures), false);
    // The digest is the five 32-bit words copied as 20 bytes, in the order they lie in memory.
    std::memcpy(digest, words, 20);
    return TLLIB_SUCCESS;
}

int featureTable_backup(const TChar* tableName, bool move, bool reportMissing)
{
    if (!tableName)
        return TLLIB_ERROR;
    TChar folder[256] = {};
    // The backup folder is made before anything else is checked, so it exists afterwards even if
    // the table has no file to copy. Other storage modes then finish with success, as the copy
    // below works on dictionary files.
    getDisciplineFolder(folder);
    TChar backupFolder[512] = {};
    tlFile_appendPaths(backupFolder, folder, u"Backup", false, 511);
    if (tlFile_ensurePathExists(backupFolder, true) != 0) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1,
                             u"ERROR: %s directory cannot be created.\n\nCheck the write permissions for the "
                             u"directory:\n '%s'",
                             u"Dictionary File Backup", backupFolder);
        return TLLIB_ERROR;
    }
    if (gSettings.storageMode != StorageMode_Native)
        return TLLIB_SUCCESS;

    std::u16string table(tableName);
    // With a maximum of 0 or less there is no numbering, and the backup simply has the table's own
    // name.
    std::u16string backupName = table;
    int maximum = gSettings.config.iTableBackupMax;
    if (maximum > 0) {
        TChar spec[768] = {};
        std::u16string pattern = table + u"_*";
        tlFile_buildName(spec, nullptr, backupFolder, pattern.c_str(), u"dict");
        findfileinfo* records = nullptr;
        int count = 0;
        tlFile_findFiles(&records, &count, spec, 0);
        std::vector<findfileinfo*> backups;
        long highest = 0;
        for (int i = 0; i < count; ++i) {
            long number = 0;
            // The search pattern also finds files such as "Roads_old" or "Roads_North_1". Only
            // those with nothing but digits after the table's name count as its backups.
            if (isBackupOf(records[i].name, table, &number)) {
                backups.push_back(&records[i]);
                if (number > highest)
                    highest = number;
            }
        }
        if (int(backups.size()) >= maximum) {
            // Reuse the oldest backup: at most the maximum number is kept.
            findfileinfo* oldest = backups[0];
            for (findfileinfo* candidate : backups)
                if (candidate->date < oldest->date ||
                    (candidate->date == oldest->date && candidate->time < oldest->time))
                    oldest = candidate;
            TChar name[256] = {};
            tlFile_parseName(oldest->name, nullptr, nullptr, name, nullptr);
            backupName = name;
        } else {
            // The new number follows the highest one found and gaps are not filled: with a maximum
            // of 5, "Roads_1" and "Roads_7" lead to "Roads_8".
            TChar number[32] = {};
            tlTChar_sprintf(number, u"_%ld", highest + 1);
            backupName = table + number;
        }
        // The name to use has been copied into backupName by now, so nothing refers to the records
        // once they are freed.
        if (records)
            dlmSystem_mdlFree(records);
    }

    TChar source[512] = {};
    tlFile_buildName(source, nullptr, folder, table.c_str(), u"dict");
    if (!tlFile_exists(source)) {
        if (reportMissing)
            errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, 1, u"ERROR: Couldn't find %s:\n '%s'",
                                 u"original Dictionary File for backup", source);
        return TLLIB_ERROR;
    }
    TChar target[768] = {};
    tlFile_buildName(target, nullptr, backupFolder, backupName.c_str(), u"dict");
    int status = tlFile_copy(target, source, 0, false);
    // The original is removed only after the copy has succeeded, so a failed copy leaves the table
    // in place. The returned status is that of the copy alone.
    if (status == TLLIB_SUCCESS && move)
        tlFile_remove(source, 0, false, nullptr, nullptr);
    return status;
}

int featureTable_checkLevelMapping(TLLIB_SYMBOLOGYFEATURE* list, bool show, bool create)
{
    if (!list)
        return 0;
    // The names come back one per line and the count is returned even when nothing is shown.
    // Outside graphics mode no dialog is opened and no level is created.
    TChar* names = nullptr;
    int count = collectMissing(list, featureFunc_checkLevelName, &names);
    if (count > 0 && show && gSettings.bGraphicsMode) {
        TChar* text = nullptr;
        tlStringDynamic_addV(&text, u"There are %d levels in this Feature Table that are not defined in this model.",
                             count);
        if (create)
            tlStringDynamic_add(&text, u" Do you wish to create them now?\n");
        tlStringDynamic_add(&text, u"Undefined levels:\n\n");
        tlStringDynamic_add(&text, names);
        if (!create)
            tlDialog_openMessageBox(MSGBOX_WARNING, text, MSGBOX_ICON_Warning);
        else if (tlDialog_openMessageBox(MSGBOX_INPUT_OKCANCEL, text, MSGBOX_ICON_Question) == ACTIONBUTTON_OK) {
            DgnModelRef* model = tlDgnFile_getActiveModel();
            std::u16string all(names);
            size_t start = 0;
            // Takes the text apart line by line. For "A\nB\n" it yields A, then B, and start then
            // equals the size, so the break at the end adds no empty level.
            while (start < all.size()) {
                size_t end = all.find(u'\n', start);
                std::u16string level =
                    all.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
                start = end == std::u16string::npos ? all.size() : end + 1;
                if (level.empty())
                    continue;
                UInt32 id = 0;
                int error = tlLevel_createLevel(&id, level.c_str(), model);
                if (error != 0) {
                    tlDialog_openMessageBoxV(
                        MSGBOX_INFO, MSGBOX_ICON_Critical,
                        u"ERROR: Couldn't create level '%s' (Error %d). Please check that the model "
                        u"and level table is not READ-ONLY.",
                        level.c_str(), error);
                    // The first failure ends the loop, so a read-only model brings up one message
                    // and not one for each level.
                    break;
                }
            }
        }
        tlStringDynamic_free(&text);
    }
    tlStringDynamic_free(&names);
    // This is the count from before any level was created. A caller that needs the number still
    // missing has to run the check again.
    return count;
}

int featureTable_checkLineStyleMapping(TLLIB_SYMBOLOGYFEATURE* list, bool show)
{
    if (!list)
        return 0;
    TChar* names = nullptr;
    // Missing line styles are only reported: a short line with the number and the table's name,
    // and a detail text listing them. The name is that of the list's first entry, even if several
    // tables are joined.
    int count = collectMissing(list, featureFunc_checkUDLMapped, &names);
    if (count > 0 && show && gSettings.bGraphicsMode) {
        TChar brief[512] = {};
        std::u16string table = rootName(list);
        tlTChar_snprintf(brief, 511, u"WARNING: %d linestyle definitions are missing from table '%s'", count,
                         table.c_str());
        TChar* detail = nullptr;
        tlStringDynamic_add(&detail, u"WARNING: The following custom linestyles defined in this Feature Table are not "
                                     u"available.\n\nPlease ensure the correct linestyle libraries are attached to "
                                     u"this project / workspace.\n\nMissing custom linestyles:\n\n");
        tlStringDynamic_add(&detail, names);
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_Balloon);
        tlStringDynamic_free(&detail);
    }
    tlStringDynamic_free(&names);
    return count;
}

int featureTable_checkFontMapping(TLLIB_SYMBOLOGYFEATURE* list, bool show)
{
    if (!list)
        return 0;
    TChar* names = nullptr;
    int count = collectMissing(list, featureFunc_checkFontMapped, &names);
    if (count > 0 && show && gSettings.bGraphicsMode) {
        TChar brief[512] = {};
        std::u16string table = rootName(list);
        tlTChar_snprintf(brief, 511, u"WARNING: %d font definitions are missing from table '%s'", count, table.c_str());
        TChar* detail = nullptr;
        tlStringDynamic_add(&detail, u"The following required fonts are not installed on your system:\n\n");
        tlStringDynamic_add(&detail, names);
        UInt32 fontNumber = activeFontNumber();
        TChar fontName[256] = {};
        // The active font is named only if its number can be turned into a name; otherwise the
        // text just warns about the display.
        if (tlText_getFontNameFromNum(fontName, int(fontNumber), tlDgnFile_getActiveModel()) == TLLIB_SUCCESS)
            tlStringDynamic_addV(&detail, u"\nThese fonts will be displayed using the active font: '%s'.", fontName);
        else
            tlStringDynamic_add(&detail, u"\nThese fonts may not display correctly.");
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_Balloon);
        tlStringDynamic_free(&detail);
    }
    tlStringDynamic_free(&names);
    return count;
}

int featureTable_checkFeatureTableMapping(TLLIB_SYMBOLOGYFEATURE* list, bool levels, bool unused1, bool lineStyles,
                                          bool fonts, bool unused2, bool unused3, bool show, bool showLevels)
{
    if (!list)
        return TLLIB_SUCCESS;
    int missing = 0;
    // Levels the user had created on the offer are no longer missing.
    if (levels && featureTable_checkLevelMapping(list, showLevels, true) > 0)
        missing += featureTable_checkLevelMapping(list, false, false);
    // Levels have their own switch for messages, showLevels, while line styles and fonts share
    // show. The counts are added up, and a single missing definition is enough for an error.
    if (lineStyles)
        missing += featureTable_checkLineStyleMapping(list, show);
    if (fonts)
        missing += featureTable_checkFontMapping(list, show);
    return missing > 0 ? TLLIB_ERROR : TLLIB_SUCCESS;
}
