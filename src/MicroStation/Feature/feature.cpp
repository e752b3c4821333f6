// feature: one feature record and its place in a feature tree.
#include "feature.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "comSymbValues.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "featureDefaults.h"
#include "featureFunc.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlDim.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLevelAccess.h"
#include "mdlLinkage.h"
#include "mdlParamsActive.h"
#include "mdlPattern.h"
#include "mdlSelect.h"
#include "mdlShape.h"
#include "mdlSolid.h"
#include "mdlSystemRun.h"
#include "msOutput.h"
#include "msTcb.h"
#include "tlCell.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDimActive.h"
#include "tlDimStyle.h"
#include "tlElm.h"
#include "tlLevel.h"
#include "tlMisc.h"
#include "tlParams.h"
#include "tlSelect.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlStringTruncate.h"
#include "tlSymbText.h"
#include "tlTChar.h"
#include "tlTextNode.h"
#include "tlTextStyle.h"

namespace {
// Keeps feature records in trees linked by parent, first-child and sibling pointers, and handles
// adding, pasting, moving, copying and finding them by id or dotted path name. Further down it
// sorts elements into feature types, builds preview elements, matches a feature against an
// element's symbology and fills a record with defaults. Painting and matching run through function
// pointers that other areas must set first: without them previews stay unpainted and matches come
// out false. The delete-prompt switch, these pointers and the global settings are state shared
// between calls. Linking relies on new records arriving zeroed from the allocator here.
struct FeatureState
{
    // Whether deleting a non-empty group asks first (feature_promptMultiDeleteFlag).
    int multiDelete = 0;
};

// A function-local static is built on the first call, so the state can be used no matter in which
// order the program's other static objects are initialised.
FeatureState& state()
{
    static FeatureState s;
    return s;
}

// Linkage ids that tell special cell headers apart: an unnamed cell that carries the first is a
// note, a cell named "DWG Hatch" that carries the second is a hatch. The same numbers are looked
// up in an element's linkages and in the linkageIds list of a symbology.
constexpr UInt16 ATTRIBUTE_ID_NOTE = 22062;
constexpr UInt16 ATTRIBUTE_ID_DWG_HATCH = 22232;

// Read from the settings at the moment of the call, so a changed setting counts from the next call
// on. feature_setDefaultOptions takes it once and passes the result along, so that one run works
// with one answer.
bool closedShapesAsLinear() { return gSettings.config.bCheckShapesAsLinear != 0; }

// While this is off, neither feature_getFeatureTypeByElm nor feature_getFeatureTypeBySym gives the
// hatch type; such elements keep the type they would have without a pattern.
bool patternChecking() { return gSettings.config.bCheckPatterns != 0; }

// True when record is node or lies below it.
bool isWithin(const TLLIB_SYMBOLOGYFEATURE* record, const TLLIB_SYMBOLOGYFEATURE* node)
{
    // Climbs the parent links, so the cost is the depth of the record and not the size of the
    // tree. The record counts as lying within itself, and a null record lies within nothing.
    for (const TLLIB_SYMBOLOGYFEATURE* p = record; p; p = p->parent)
        if (p == node)
            return true;
    return false;
}

// A copy of the body, flags and ids of a record, without links.
TLLIB_SYMBOLOGYFEATURE* copyRecord(const TLLIB_SYMBOLOGYFEATURE* source)
{
    TLLIB_SYMBOLOGYFEATURE* copy = feature_allocRecord();
    if (!copy)
        return nullptr;
    // The ids come along unchanged, so a copy has the same id as its source until a caller
    // renumbers. The links stay null from the zeroed allocation; the caller has to set them.
    std::memcpy(&copy->settings, &source->settings, sizeof(copy->settings));
    copy->flags = source->flags;
    copy->id = source->id;
    copy->parentId = source->parentId;
    return copy;
}

// Takes one record, not a chain: its next pointer is cleared, so siblings hanging on it would be
// dropped. parentId is left as it was.
void appendChild(TLLIB_SYMBOLOGYFEATURE* parent, TLLIB_SYMBOLOGYFEATURE* child)
{
    child->parent = parent;
    child->next = nullptr;
    if (!parent->firstChild) {
        parent->firstChild = child;
        child->prev = nullptr;
        return;
    }
    // Walks to the end of the child list at each call, so adding n children one after another
    // costs on the order of n squared steps. There is no tail pointer to keep up to date in
    // return.
    TLLIB_SYMBOLOGYFEATURE* last = feature_getLastSibling(parent->firstChild);
    last->next = child;
    child->prev = last;
}

// Copies the source and its subtree as the last child of parent.
bool copySubtree(TLLIB_SYMBOLOGYFEATURE* parent, const TLLIB_SYMBOLOGYFEATURE* source)
{
    // Linked to the parent before its children are copied, so that when an allocation fails
    // halfway the partial copy already hangs in the new tree. The callers then destroy the whole
    // root and nothing is left over here.
    TLLIB_SYMBOLOGYFEATURE* copy = copyRecord(source);
    if (!copy)
        return false;
    appendChild(parent, copy);
    for (const TLLIB_SYMBOLOGYFEATURE* child = source->firstChild; child; child = child->next)
        if (!copySubtree(copy, child))
            return false;
    return true;
}

// A copied chain needs a list root of its own; it takes the name of the record being copied. The
// converted name is a temporary that lives until the call has returned.
TLLIB_SYMBOLOGYFEATURE* newRootNamedLike(const TLLIB_SYMBOLOGYFEATURE* record)
{
    return featureTable_createList(tlConv_fromNarrow(record->settings.name).c_str());
}

// Numbers depth first, a parent before its children and these before the next sibling. With
// counter 0, a record A with child B, followed by a sibling C, gives A 1, B 2 and C 3.
void numberFrom(TLLIB_SYMBOLOGYFEATURE* first, int& counter)
{
    for (TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next) {
        e->id = ++counter;
        // The parent has received its new number before the recursion reaches the children, so
        // parentId can be taken from it here. Records without a parent keep their old parentId.
        if (e->parent)
            e->parentId = e->parent->id;
        numberFrom(e->firstChild, counter);
    }
}

// The records from the top of the tree down to the given one, ready to be joined into a path name.
// The pointers are borrowed from the tree and stay good only as long as its records do.
std::vector<const TLLIB_SYMBOLOGYFEATURE*> pathComponents(const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot)
{
    std::vector<const TLLIB_SYMBOLOGYFEATURE*> chain;
    // Climbing meets the deepest record first, hence the insertion at the front. A record without
    // a parent is the root and is left out unless asked for, so the root on its own without
    // withRoot gives an empty path.
    for (const TLLIB_SYMBOLOGYFEATURE* p = record; p; p = p->parent)
        if (p->parent || withRoot)
            chain.insert(chain.begin(), p);
    return chain;
}

// Compares the whole name without regard to case; a name that merely contains the wanted one does
// not count.
bool nameIs(const char* name, const char* wanted) { return tlStringMatch_cmpNoCaseA(name, wanted) == 0; }

// True when the element carries an associative pattern (the host keeps it
// as a pattern linkage of the region's header).
bool hasAssociativePattern(MSElementDescr* descriptor, DgnModelRef* model)
{
    // The parameter object is used just to make the extraction possible and is released whether or
    // not a pattern is found. When it can't be created the element counts as having none.
    PatternParams* params = PatternParams::Create();
    if (!params)
        return false;
    bool found = mdlPattern_extractAssociative2(params, nullptr, 0, &descriptor->el, model) == SUCCESS;
    params->Release();
    return found;
}

// The list has at most eight entries and ends early at the first 0, so whatever stands behind a 0
// is not looked at, and id 0 is never found.
bool hasAttributeId(const ELEMENT_SYMBOLOGY* symbology, int id)
{
    for (int i = 0; i < 8 && symbology->linkageIds[i] != 0; ++i)
        if (symbology->linkageIds[i] == id)
            return true;
    return false;
}
}  // namespace

// ---- the record allocator ----------------------------------------------------------------
TLLIB_SYMBOLOGYFEATURE* feature_allocRecord()
{
    // Zeroed memory is part of the contract: null links, flags 0, empty texts and cleared toggles
    // are taken for granted by the code that links and fills new records.
    return static_cast<TLLIB_SYMBOLOGYFEATURE*>(dlmSystem_mdlCalloc(1, sizeof(TLLIB_SYMBOLOGYFEATURE)));
}

// Releases the one record and nothing below it; children must be freed or relinked beforehand. It
// has to be the partner of feature_allocRecord, since both use the host's heap and not new and
// delete.
void feature_freeRecord(TLLIB_SYMBOLOGYFEATURE* record) { dlmSystem_mdlFree(record); }

// ---- single records ------------------------------------------------------------------

bool feature_isGroup(const TLLIB_SYMBOLOGYFEATURE* record) { return record && (record->flags & FEATURE_FLAG_GROUP); }

// The dropdown bit counts only together with the group bit; on a plain feature it is ignored.
bool feature_isDropdown(const TLLIB_SYMBOLOGYFEATURE* record)
{
    return record && (record->flags & FEATURE_FLAG_DROPDOWN) && (record->flags & FEATURE_FLAG_GROUP);
}

// Tests the combined hidden mask, so one set bit of it is enough. draft_isFeatureHidden is the
// variant that picks the bits one by one.
bool feature_isHidden(const TLLIB_SYMBOLOGYFEATURE* record)
{
    return record && (record->flags & FEATURE_FLAG_ANY_HIDDEN);
}

bool draft_isFeatureHidden(const TLLIB_SYMBOLOGYFEATURE* record, bool includeDraftHidden)
{
    if (!record)
        return false;
    // Two kinds of hiding count in either case, while FEATURE_FLAG_HIDDEN counts just when the
    // caller asks for it. A feature with that bit alone is therefore visible with
    // includeDraftHidden false and hidden with it true.
    uint32_t hiddenBits = FEATURE_FLAG_HIDDEN_ALT | FEATURE_FLAG_HIDDEN_BY_USER;
    if (includeDraftHidden)
        hiddenBits |= FEATURE_FLAG_HIDDEN;
    return (record->flags & hiddenBits) != 0;
}

// Gives callers the value to pass as includeDraftHidden: features with the plain hidden bit are
// hidden while the draft menu type is 0.
bool draft_getHideDraftHidden() { return gSettings.dialog.draft.iActiveMenuType == 0; }

// Adds the body's own element type to its mask and leaves the entries that are already set. A type
// beyond the mask is skipped and still reported as success; a null body is the one failure.
int feature_setElmTypeMask(TLLIB_SYMBOLOGYDIALOG* body)
{
    if (!body)
        return TLLIB_ERROR;
    UInt32 type = body->symbology.elmType;
    if (type < UInt32(FEATURE_ELMTYPE_COUNT))
        body->elmTypeMask[type] = 1;
    return TLLIB_SUCCESS;
}

// ---- creating and linking -------------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* feature_addNewExt(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYDIALOG* body,
                                          TLLIB_SYMBOLOGYFEATURE* anchor, int mode, uint32_t flags)
{
    TLLIB_SYMBOLOGYFEATURE* record = feature_allocRecord();
    if (!record)
        return nullptr;
    // The flags go in first, because the naming step at the end asks them whether the record is a
    // group and whether its name follows the symbology. The linear type is a start value that a
    // given body overwrites.
    record->flags = flags;
    record->settings.featureType = FEATURE_TYPE_LINEAR;
    record->id = anchor ? anchor->id + 1 : 1;
    // With neither a list nor an anchor there is nothing to link to: the record comes back loose
    // with id 1, its flags and the linear type, before a body or defaults are applied. The caller
    // has to link or free it.
    if (!anchor && !list)
        return record;
    if (!anchor)
        anchor = list;
    // With an anchor but no list, the list is found from the anchor: up to its topmost parent,
    // then back to the first record at that level.
    if (!list)
        list = feature_getFirstSibling(feature_getTopParent(anchor));

    // A given body is copied byte for byte and replaces the settings as a whole, feature type
    // included. Without one the linear defaults are filled in from the host's active settings,
    // with the value toggles left off.
    if (body)
        std::memcpy(&record->settings, body, sizeof(record->settings));
    else
        feature_setDefaultOptions(record, false, true, true, true, true, true);

    int pasteFlags = 1;
    bool renumber = true;
    if (mode == FEATURE_ADD_MODE_UNDER) {
        // A group that already has children makes the new record take the number after the last
        // record of the whole list. If the last record in tree order has id 7, the new one gets 8.
        if (feature_isGroup(anchor) && anchor->firstChild) {
            TLLIB_SYMBOLOGYFEATURE* last = feature_getLastChild(list);
            record->id = (last ? last->id : 0) + 1;
        } else
            record->id = anchor->id + 1;
        pasteFlags = 12;
        // The existing ids stay as they are in this mode, so ids that a caller holds still name
        // the same records after the call. In other modes the paste renumbers the list.
        renumber = false;
    }
    feature_pasteChainByFeature(list, record, anchor, pasteFlags, renumber);

    // Naming waits until the body or the defaults are in place, because the default name is
    // derived from the record's values. A name that is given is kept unless the flag says that it
    // follows the symbology.
    if (!record->settings.name[0] || (record->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY)) {
        if (feature_isGroup(record))
            tlString_copyNA(record->settings.name, "Untitled Group", FEATURE_NAME_SIZE - 1);
        else {
            char name[1024] = {};
            featureDefaults_getNameA(record, name, true);
            tlString_copyNA(record->settings.name, name, FEATURE_NAME_SIZE - 1);
        }
    }
    // A body copied from a caller may fill the name field to its last byte, so the end is forced
    // here.
    record->settings.name[FEATURE_NAME_SIZE - 1] = 0;
    return record;
}

// An id that is not in the list gives a null anchor, and feature_addNewExt then takes the list's
// first record as the anchor. Unlike that function this one refuses a null list.
TLLIB_SYMBOLOGYFEATURE* feature_addNew(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYDIALOG* body, int parentId,
                                       uint32_t flags)
{
    if (!list)
        return nullptr;
    return feature_addNewExt(list, body, feature_getById(list, parentId), FEATURE_ADD_MODE_UNDER, flags);
}

// The same as feature_addNew for a caller that already holds the record: no search by id, and a
// null list is allowed, since it can be found from the anchor.
TLLIB_SYMBOLOGYFEATURE* feature_addNewUnderFeature(TLLIB_SYMBOLOGYFEATURE* list, const TLLIB_SYMBOLOGYDIALOG* body,
                                                   TLLIB_SYMBOLOGYFEATURE* anchor, uint32_t flags)
{
    return feature_addNewExt(list, body, anchor, FEATURE_ADD_MODE_UNDER, flags);
}

// Links a whole chain of siblings, each with its subtree, at one of three places: at the end of
// the list without an anchor, beside the anchor, or among its children when it is a group. A plain
// feature can't take children, so there the chain goes beside it whatever the flags say.
int feature_pasteChainByFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* chain,
                                TLLIB_SYMBOLOGYFEATURE* anchor, int pasteFlags, bool renumber)
{
    if (!list)
        return TLLIB_ERROR;
    if (!chain)
        return TLLIB_SUCCESS;
    // The end of the chain has to be found now: once the chain is linked in, its next pointers run
    // on into the list and the last sibling would be a different record.
    TLLIB_SYMBOLOGYFEATURE* last = feature_getLastSibling(chain);
    chain->prev = nullptr;
    bool before = (pasteFlags & FEATURE_PASTE_BEFORE) != 0;

    // The chain goes behind the last record of the list's top level. The parent and parentId of
    // its records are not touched here, so a chain that came from below another parent must have
    // been detached first.
    if (!anchor) {
        TLLIB_SYMBOLOGYFEATURE* tail = feature_getLastSibling(list);
        tail->next = chain;
        chain->prev = tail;
    } else if (!feature_isGroup(anchor) || (pasteFlags & FEATURE_PASTE_AS_SIBLING)) {
        TLLIB_SYMBOLOGYFEATURE* parent = anchor->parent;
        // The new parent is set while the chain still ends in null. After linking, the loop would
        // run on into the siblings behind the anchor.
        for (TLLIB_SYMBOLOGYFEATURE* e = chain; e; e = e->next) {
            e->parent = parent;
            e->parentId = anchor->parentId;
        }
        if (before) {
            // The anchor's old prev is read here and in the test that follows, and is overwritten
            // last. When the anchor was the first child, the parent's firstChild has to move to
            // the chain, or the new records could not be reached from above.
            chain->prev = anchor->prev;
            if (anchor->prev)
                anchor->prev->next = chain;
            else if (parent && parent->firstChild == anchor)
                parent->firstChild = chain;
            last->next = anchor;
            anchor->prev = last;
        } else {
            // Here too the old neighbour comes first: anchor->next is handed to the chain's end
            // before it is replaced. With A, C and the chain X, Y pasted after A the order becomes
            // A, X, Y, C.
            last->next = anchor->next;
            if (anchor->next)
                anchor->next->prev = last;
            anchor->next = chain;
            chain->prev = anchor;
        }
    } else {
        // Sets the direct parent of the chain's own records; their children keep pointing to them
        // and need no change.
        for (TLLIB_SYMBOLOGYFEATURE* e = chain; e; e = e->next) {
            e->parent = anchor;
            e->parentId = anchor->id;
        }
        if (!anchor->firstChild)
            anchor->firstChild = chain;
        else if (before) {
            // Placing the chain first moves the parent's firstChild, while the old first child
            // gets the chain's end as its prev. Without the flag the chain goes behind the last
            // child instead.
            last->next = anchor->firstChild;
            anchor->firstChild->prev = last;
            anchor->firstChild = chain;
        } else {
            TLLIB_SYMBOLOGYFEATURE* tail = feature_getLastSibling(anchor->firstChild);
            tail->next = chain;
            chain->prev = tail;
        }
    }
    // Renumbering gives the records new ids, so ids that a caller has stored are out of date after
    // it. Pointers stay valid.
    if (renumber)
        featureTable_addListIds(list);
    return TLLIB_SUCCESS;
}

// Nothing to paste, or nowhere to paste it, counts as success here, while
// feature_pasteChainByFeature reports a null list as an error. An id that is not found gives a
// null anchor, so the chain lands at the end of the list.
int feature_pasteChainById(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* chain, int anchorId, int pasteFlags,
                           bool renumber)
{
    if (!list || !chain)
        return TLLIB_SUCCESS;
    return feature_pasteChainByFeature(list, chain, feature_getById(list, anchorId), pasteFlags, renumber);
}

// Takes one record out of its siblings together with everything below it. The children stay
// attached, and id and parentId keep their old values until the record is pasted or numbered
// again.
int feature_detachFeature(TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record)
        return TLLIB_ERROR;
    // The first child has no prev, so the parent's firstChild must step on to the next sibling.
    // For the first record of the top level there is no parent to correct: a caller that holds it
    // as the list's start must pick up the new start itself.
    if (record->prev)
        record->prev->next = record->next;
    else if (record->parent && record->parent->firstChild == record)
        record->parent->firstChild = record->next;
    if (record->next)
        record->next->prev = record->prev;
    // Clearing next matters for a later paste, which takes everything that follows through next as
    // part of the chain.
    record->next = nullptr;
    record->prev = nullptr;
    record->parent = nullptr;
    return TLLIB_SUCCESS;
}

// Moves a record with its subtree within the list and then renumbers it. The tests come before
// anything is changed, so these errors leave the tree as it was.
int feature_moveFeature(TLLIB_SYMBOLOGYFEATURE* list, TLLIB_SYMBOLOGYFEATURE* record, TLLIB_SYMBOLOGYFEATURE* anchor,
                        int pasteFlags)
{
    if (!list || !record || !anchor || record == anchor)
        return TLLIB_ERROR;
    // An anchor inside the moved subtree would link the subtree into itself.
    if (isWithin(anchor, record))
        return TLLIB_ERROR;
    // Detached first so that the chain is just this record. Otherwise its following siblings would
    // be moved with it and the old neighbours would still point at it.
    feature_detachFeature(record);
    return feature_pasteChainByFeature(list, record, anchor, pasteFlags, true);
}

// ---- removing ------------------------------------------------------------------------

int feature_deleteById(TLLIB_SYMBOLOGYFEATURE* list, int id)
{
    // The search walks the list, and an id of -1 or one that is not there ends in an error with
    // nothing removed. Pointers to the deleted record must not be used afterwards.
    TLLIB_SYMBOLOGYFEATURE* record = feature_getById(list, id);
    if (!record)
        return TLLIB_ERROR;
    return featureFunc_delete(record);
}

// Getter and setter in one. Setting gives 0 and not the former value, so a caller that wants to
// restore the switch must read it with set false beforehand; value is ignored when reading.
int feature_promptMultiDeleteFlag(int value, bool set)
{
    if (set) {
        state().multiDelete = value;
        return 0;
    }
    return state().multiDelete;
}

// ---- copying ---------------------------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* feature_copyChain(const TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record)
        return nullptr;
    // The copy hangs as a child below a new root with the same name, so the result is a list of
    // its own that its receiver has to destroy. The copied records keep the ids of their sources,
    // since nothing is renumbered here.
    TLLIB_SYMBOLOGYFEATURE* root = newRootNamedLike(record);
    if (!root)
        return nullptr;
    if (!copySubtree(root, record)) {
        featureTable_destroyList(&root);
        return nullptr;
    }
    return root;
}

// Copies the given record and the siblings that follow it, each with its subtree, below one new
// root. Siblings before it are not taken.
TLLIB_SYMBOLOGYFEATURE* feature_copyChainWithSiblings(TLLIB_SYMBOLOGYFEATURE* first)
{
    if (!first)
        return nullptr;
    int counter = 0;
    // This renumbers the source chain itself from 1, not a copy, which is why the parameter is not
    // const. Ids noted for these records earlier are out of date after the call.
    numberFrom(first, counter);
    TLLIB_SYMBOLOGYFEATURE* root = newRootNamedLike(first);
    if (!root)
        return nullptr;
    for (TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next)
        if (!copySubtree(root, e)) {
            featureTable_destroyList(&root);
            return nullptr;
        }
    // The copies brought along the numbers of their sources, which don't take the new root into
    // account, so the finished list is numbered once more as a whole.
    featureTable_addListIds(root);
    return root;
}

// ---- finding ----------------------------------------------------------------------------

TLLIB_SYMBOLOGYFEATURE* feature_getById(TLLIB_SYMBOLOGYFEATURE* list, int id)
{
    // -1 stands for "no record" and is answered without a walk through the list.
    if (!list || id == -1)
        return nullptr;
    // The matcher receives the address of the local id packed into an integer. That holds because
    // the walk is over before this function returns.
    return featureTable_modifyFeatureList(list, featureFunc_matchFeatureId, reinterpret_cast<intptr_t>(&id));
}

TLLIB_SYMBOLOGYFEATURE* feature_getByFullName(TLLIB_SYMBOLOGYFEATURE* list, const TChar* fullName, bool withRoot,
                                              bool escaped)
{
    TChar section[1200] = {};
    // The section title serves for both the begin and the end call, so it is built once. The limit
    // leaves the last element of the zeroed buffer untouched as its terminator.
    tlTChar_snprintf(section, 1199, u"Get Feature '%s' by name", fullName ? fullName : u"");
    generalLog_begin(section, 2);
    TLLIB_SYMBOLOGYFEATURE* found = nullptr;
    if (!list || !fullName) {
        generalLog_write(true, 2, u"Error: Feature list %p, name %p at %d", static_cast<void*>(list),
                         static_cast<const void*>(fullName), __LINE__);
    } else {
        // The two switches are passed as int, since a variable argument list carries no bool and
        // the matcher has to read back the same types in the same order.
        found = featureTable_modifyFeatureListV(featureFunc_matchFullName, list, fullName, int(withRoot), int(escaped));
        if (found)
            generalLog_write(true, 2, u"Get feature '%s' by full name completed with %p", fullName,
                             static_cast<void*>(found));
        else
            generalLog_write(true, 2, u"Get feature '%s' by full name failed", fullName);
    }
    // Both outcomes run on to this point and there is no early return above, so the log section
    // that was opened is also closed.
    generalLog_end(section, 2);
    return found;
}

// For lists where several features share a full name: the symbology decides between them. Nothing
// is logged here, unlike in feature_getByFullName.
TLLIB_SYMBOLOGYFEATURE* feature_getByFullNameMatchingSym(TLLIB_SYMBOLOGYFEATURE* list, const TChar* fullName,
                                                         bool withRoot, bool escaped,
                                                         const ELEMENT_SYMBOLOGY* symbology, bool useRanges)
{
    if (!list || !fullName)
        return nullptr;
    return featureTable_modifyFeatureListV(featureFunc_matchFullNameAndSymbology, list, fullName, int(withRoot),
                                           int(escaped), symbology, int(useRanges));
}

// Follows prev to the start, which relies on the links being kept in step in both directions. A
// record that has no siblings is its own first and last.
TLLIB_SYMBOLOGYFEATURE* feature_getFirstSibling(TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record)
        return nullptr;
    while (record->prev)
        record = record->prev;
    return record;
}

TLLIB_SYMBOLOGYFEATURE* feature_getLastSibling(TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record)
        return nullptr;
    while (record->next)
        record = record->next;
    return record;
}

// Climbs by parent only, so the result is the ancestor of this record at the top level, not
// necessarily the first record there. feature_addNewExt follows it with feature_getFirstSibling to
// reach the start of the list.
TLLIB_SYMBOLOGYFEATURE* feature_getTopParent(TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record)
        return nullptr;
    while (record->parent)
        record = record->parent;
    return record;
}

// The last record in tree order, counted from the given record's sibling level and not just below
// it: go to the last sibling, then down to its last child for as long as there is one. For A, and
// B with children C and D, the result from A is D.
TLLIB_SYMBOLOGYFEATURE* feature_getLastChild(TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record)
        return nullptr;
    record = feature_getLastSibling(record);
    while (record->firstChild)
        record = feature_getLastSibling(record->firstChild);
    return record;
}

// ---- full names ---------------------------------------------------------------------------

int feature_appendPathName(TChar** string, const char* name, bool escaped)
{
    if (!string || !name)
        return TLLIB_ERROR;
    if (!name[0])
        return TLLIB_SUCCESS;
    std::u16string component;
    // A dot within a name would read as a separator, so it is doubled when escaping. The name
    // "A.1" below "Roads" gives "Roads.A..1", and feature_splitNameAndPath turns the pair back
    // into one dot.
    for (TChar c : tlConv_fromNarrow(name)) {
        component.push_back(c);
        if (escaped && c == u'.')
            component.push_back(u'.');
    }
    generalLog_write(true, 2, u"Adding: '%s' to string at %p/%p (%s)", component.c_str(), static_cast<void*>(string),
                     static_cast<void*>(*string), *string ? *string : u"");
    int status = TLLIB_SUCCESS;
    // The test is on the string built so far, so the first component gets no leading dot. As an
    // empty name has returned earlier, it leaves no trace in the path either.
    if (*string && (*string)[0])
        status = tlStringDynamic_add(string, u".");
    if (status == TLLIB_SUCCESS)
        status = tlStringDynamic_add(string, component.c_str());
    return status;
}

int feature_appendPathNameA(char** string, const char* name, bool escaped)
{
    if (!string || !name)
        return TLLIB_ERROR;
    if (!name[0])
        return TLLIB_SUCCESS;
    std::string component;
    // The length is tested before a character is taken and not between the two halves of a doubled
    // dot, so a pair is never split. The component can thus reach 512 bytes, with its last two
    // being a pair.
    for (const char* p = name; *p && component.size() < 511; ++p) {
        component.push_back(*p);
        if (escaped && *p == '.')
            component.push_back('.');
    }
    int status = TLLIB_SUCCESS;
    if (*string && (*string)[0])
        status = tlStringDynamic_addA(string, ".");
    if (status == TLLIB_SUCCESS)
        status = tlStringDynamic_addA(string, component.c_str());
    return status;
}

int feature_buildFullPathNameExt(TChar** string, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped)
{
    if (!string || !record)
        return TLLIB_ERROR;
    // Built in a string of its own: a failure halfway leaves the caller's string unchanged, and
    // text that it already holds does not lead to a dot in front of the path.
    TChar* local = nullptr;
    int status = tlStringDynamic_add(&local, u"");
    // The range in this loop is a vector returned by value, which lives until the loop ends. After
    // a first failure the remaining components are passed over and the status is kept.
    for (const TLLIB_SYMBOLOGYFEATURE* component : pathComponents(record, withRoot))
        if (status == TLLIB_SUCCESS)
            status = feature_appendPathName(&local, component->settings.name, escaped);
    if (status == TLLIB_SUCCESS)
        status = tlStringDynamic_add(string, local ? local : u"");
    tlStringDynamic_free(&local);
    return status;
}

int feature_buildFullPathNameAExt(char** string, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped)
{
    if (!string || !record)
        return TLLIB_ERROR;
    char* local = nullptr;
    int status = TLLIB_SUCCESS;
    for (const TLLIB_SYMBOLOGYFEATURE* component : pathComponents(record, withRoot))
        if (status == TLLIB_SUCCESS)
            status = feature_appendPathNameA(&local, component->settings.name, escaped);
    // An empty path adds nothing, but a caller that came with a null string still gets a string:
    // one zero byte from the host's heap. The root without withRoot is such a case.
    if (status == TLLIB_SUCCESS && local && local[0])
        status = tlStringDynamic_addA(string, local);
    else if (status == TLLIB_SUCCESS && !*string) {
        *string = static_cast<char*>(dlmSystem_mdlCalloc(1, 1));
        if (!*string)
            status = TLLIB_ERROR;
    }
    tlStringDynamic_freeA(&local);
    return status;
}

// maximum is the number of characters without the end mark; the callers in this code pass one less
// than the size of their buffers. The buffer is emptied first, so it holds an empty text after a
// failed build.
int feature_buildFullPathNameN(TChar* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped,
                               int maximum)
{
    if (!buffer || !record || maximum < 0)
        return TLLIB_ERROR;
    buffer[0] = 0;
    TChar* text = nullptr;
    int status = feature_buildFullPathNameExt(&text, record, withRoot, escaped);
    if (status == TLLIB_SUCCESS && text) {
        // A path that is too long is shortened at a separator before it is copied, so that where
        // possible it ends with a whole component and not in the middle of a name.
        if (int(tlTChar_strlen(text)) > maximum)
            tlStringTruncate_atRightSeparator(text, u'.', maximum);
        tlTChar_copyN(buffer, text, maximum);
    }
    tlStringDynamic_free(&text);
    return status;
}

// The narrow twin of feature_buildFullPathNameN, where maximum counts bytes and not characters. A
// name with characters of several bytes reaches the limit sooner here.
int feature_buildFullPathNameAN(char* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped,
                                int maximum)
{
    if (!buffer || !record || maximum < 0)
        return TLLIB_ERROR;
    buffer[0] = 0;
    char* text = nullptr;
    int status = feature_buildFullPathNameAExt(&text, record, withRoot, escaped);
    if (status == TLLIB_SUCCESS && text) {
        if (int(std::strlen(text)) > maximum)
            tlStringTruncate_atRightSeparatorA(text, '.', maximum);
        tlString_copyNA(buffer, text, maximum);
    }
    tlStringDynamic_freeA(&text);
    return status;
}

// For callers with a fixed buffer, which must have room for 1023 characters and the end mark.
int feature_buildFullPathName(TChar* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped)
{
    return feature_buildFullPathNameN(buffer, record, withRoot, escaped, 1023);
}

int feature_buildFullPathNameA(char* buffer, const TLLIB_SYMBOLOGYFEATURE* record, bool withRoot, bool escaped)
{
    return feature_buildFullPathNameAN(buffer, record, withRoot, escaped, 1023);
}

// Splits at the last dot that is a real separator; either output may be null, but not both.
// Escaped, "A.B..C" gives the name "B.C" and the path "A"; without escaping the last dot splits it
// into "C" and "A.B.".
int feature_splitNameAndPath(TChar* name, TChar* path, const TChar* fullName, bool escaped)
{
    if (!fullName || (!name && !path))
        return TLLIB_ERROR;
    size_t length = tlTChar_strlen(fullName);
    long separator = -1;
    for (size_t i = 0; i < length; ++i) {
        if (fullName[i] != u'.')
            continue;
        // Pairs are read from left to right, so of an odd run of dots the last one is the
        // separator: "A...B" is a pair followed by a separator and gives the name "B" and the path
        // "A.".
        if (escaped && i + 1 < length && fullName[i + 1] == u'.') {
            ++i;
            continue;
        }
        separator = long(i);
    }
    // Copies a range and turns a doubled dot into one when escaping. The second dot is looked for
    // within the range only, so the separator behind the path is not taken for half of a pair.
    auto copyPart = [&](TChar* out, size_t from, size_t to) {
        if (!out)
            return;
        size_t n = 0;
        for (size_t i = from; i < to; ++i) {
            out[n++] = fullName[i];
            if (escaped && fullName[i] == u'.' && i + 1 < to && fullName[i + 1] == u'.')
                ++i;
        }
        out[n] = 0;
    };
    // Without a separator the whole text is the name and the path is empty. That is a success, not
    // an error.
    if (separator < 0) {
        copyPart(name, 0, length);
        if (path)
            path[0] = 0;
    } else {
        // Copy the name first: the path may be written over the full name.
        std::u16string whole(fullName);
        // From here on the source is the private copy. The lambda holds fullName by reference and
        // so reads the copy too, and writing to either output can't spoil the text still to be
        // read.
        fullName = whole.c_str();
        copyPart(name, size_t(separator) + 1, length);
        copyPart(path, 0, size_t(separator));
    }
    return TLLIB_SUCCESS;
}

// Appends path, separator and name to the string. The path is taken as it is and must already be
// escaped where that is wanted; only the name is escaped here. "Roads" with the name "A.1" gives
// "Roads.A..1".
int feature_buildNameAndPath(TChar** string, const TChar* name, const TChar* path, bool escaped)
{
    if (!string || !name || !path)
        return TLLIB_ERROR;
    std::u16string text(path);
    // A path that already ends with a dot gets no second one, and an empty path gives the name
    // alone without a leading dot.
    if (!text.empty() && text.back() != u'.')
        text.push_back(u'.');
    std::u16string component;
    for (const TChar* p = name; *p; ++p) {
        component.push_back(*p);
        if (escaped && *p == u'.')
            component.push_back(u'.');
    }
    // The limit of 254 applies to the name after doubling, so a name with many dots has less room
    // for its own characters.
    if (escaped)
        component = tlConv_cutAt(component, 254);
    text += component;
    if (!escaped) {
        size_t at;
        while ((at = text.find(u"..")) != std::u16string::npos)
            text.erase(at, 2);
    }
    return tlStringDynamic_add(string, text.c_str());
}

// Shortens a path to that of its parent, in place when both arguments are the same. Otherwise the
// full text is copied first, so out must have room for all of it.
int feature_cutLastNameComponent(TChar* out, const TChar* fullName)
{
    if (!out || !fullName)
        return TLLIB_ERROR;
    if (out != fullName)
        tlTChar_strcpy(out, fullName);
    for (;;) {
        TChar* dot = tlTChar_strrchr(out, u'.');
        // No separator left, or one at the very start, means that there is no parent. The error
        // still leaves text in out: "A..B" fails with "A" in it.
        if (!dot || dot == out)
            return TLLIB_ERROR;
        // A pair of dots belongs to the name: the text is cut in front of it and the search goes
        // on to the left. "A.B..C" first becomes "A.B" and then "A".
        if (dot[-1] == u'.') {
            dot[-1] = 0;
            continue;
        }
        *dot = 0;
        return TLLIB_SUCCESS;
    }
}

// ---- feature types ----------------------------------------------------------------------------

int feature_getFeatureType(int elementType, bool open)
{
    switch (elementType) {
    case ELMTYPE_LibraryCell:
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: return FEATURE_TYPE_CELL;
    case ELMTYPE_Line:
    case ELMTYPE_LineString:
    case ELMTYPE_Curve:
    case ELMTYPE_ComplexChain:
    case ELMTYPE_Conic:
    case ELMTYPE_Arc: return FEATURE_TYPE_LINEAR;
    case ELMTYPE_Shape:
    case ELMTYPE_ComplexShape:
    // Closed shapes count as linear when the settings say so. A B-spline curve can be either, so
    // it is the one type here for which the open switch matters.
    case ELMTYPE_Ellipse: return closedShapesAsLinear() ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE;
    case ELMTYPE_BsplineCurve: return (open || closedShapesAsLinear()) ? FEATURE_TYPE_LINEAR : FEATURE_TYPE_SHAPE;
    case ELMTYPE_TextNode:
    case ELMTYPE_Text:
    case ELMTYPE_Tag: return FEATURE_TYPE_TEXT;
    case ELMTYPE_Dimension: return FEATURE_TYPE_DIMENSION;
    case ELMTYPE_Surface:
    case ELMTYPE_Solid:
    case ELMTYPE_Cone:
    case ELMTYPE_BsplineSurface:
    case ELMTYPE_Object3d:
    case ELMTYPE_Object3dOther: return FEATURE_TYPE_SOLID;
    default: return FEATURE_TYPE_ELEMENT;
    }
}

// Starts from the plain type and then looks into the element itself, because a cell header may be
// a cell, note, solid or hatch, and a closed area may carry a pattern. A null descriptor is an
// element feature.
int feature_getFeatureTypeByElm(MSElementDescr* descriptor, ElementId elementId, DgnModelRef* model)
{
    if (!descriptor)
        return FEATURE_TYPE_ELEMENT;
    const MSElement* element = &descriptor->el;
    int type = mdlElement_getType(element);
    // The closed flag is read only for a B-spline curve, since the element is a union and for
    // another type these bytes mean something else.
    bool closed = type == ELMTYPE_BsplineCurve && (element->bspline.curveFlags & BSPLINEFLAG_Closed);
    int start = feature_getFeatureType(type, type == ELMTYPE_BsplineCurve && !closed);
    if (type == ELMTYPE_CellHeader) {
        WChar wide[512] = {};
        std::string cellName;
        if (mdlCell_extractName(wide, 512, element) == 0)
            cellName = tlConv_toNarrow(wide);
        const char* name = cellName.c_str();
        // A cell without a name is told by its note linkage alone. Without that it stays a cell,
        // and neither the solid nor the pattern tests are made.
        if (!name[0])
            return mdlLinkage_find(element, ATTRIBUTE_ID_NOTE, nullptr) ? int(FEATURE_TYPE_NOTE) : start;
        // Solids are settled before the pattern setting is consulted, so they are found even while
        // pattern checking is off.
        if (mdlElmdscr_isSolid(descriptor, model) || mdlElmdscr_isSheet(descriptor, model) ||
            nameIs(name, "Smart Solid") || nameIs(name, "Smart Surface"))
            return FEATURE_TYPE_SOLID;
        if (!patternChecking())
            return start;
        // For this name the linkage alone decides: without it the element stays a cell and the
        // test for an associative pattern below is not reached.
        if (nameIs(name, "DWG Hatch"))
            return mdlLinkage_find(element, ATTRIBUTE_ID_DWG_HATCH, nullptr) ? int(FEATURE_TYPE_HATCH) : start;
    } else {
        // Only closed areas can bear a pattern of their own, so lines, texts, dimensions and the
        // like leave here with their plain type and are spared the extraction.
        bool closedArea = type == ELMTYPE_Shape || type == ELMTYPE_ComplexShape || type == ELMTYPE_Ellipse ||
                          (type == ELMTYPE_BsplineCurve && closed);
        if (!closedArea || !patternChecking())
            return start;
    }
    return hasAssociativePattern(descriptor, model) ? int(FEATURE_TYPE_HATCH) : start;
}

// Gives the type from values collected earlier, when the element itself is not at hand. Later
// tests override earlier ones, so their order is their rank: hatched beats filled, and filled
// beats the cell kinds.
int feature_getFeatureTypeBySym(const ELEMENT_SYMBOLOGY* symbology)
{
    if (!symbology)
        return FEATURE_TYPE_ELEMENT;
    UInt32 type = symbology->elmType;
    int value = feature_getFeatureType(int(type), symbology->isOpen != 0);
    if (type == ELMTYPE_CellHeader) {
        const char* name = symbology->cellName;
        if (name[0]) {
            // The solid test comes first and the hatch test may replace its result, so a cell that
            // meets both is a hatch. The hatch needs the linkage id in addition to the name or the
            // region flag.
            if ((symbology->cellFlags & CELL_FLAG_3D) || nameIs(name, "Smart Solid") || nameIs(name, "Smart Surface"))
                value = FEATURE_TYPE_SOLID;
            if (patternChecking() && (nameIs(name, "DWG Hatch") || (symbology->cellFlags & CELL_FLAG_ASSOC_REGION)) &&
                hasAttributeId(symbology, ATTRIBUTE_ID_DWG_HATCH))
                value = FEATURE_TYPE_HATCH;
        } else if ((symbology->cellFlags & CELL_FLAG_NOTE) || hasAttributeId(symbology, ATTRIBUTE_ID_NOTE))
            value = FEATURE_TYPE_NOTE;
    }
    // Fill and pattern count just for cells and closed-area types, plus B-spline curves. Other
    // types are final here, whatever their fill and hatch values say.
    if (type != ELMTYPE_CellHeader && type != ELMTYPE_Shape && type != ELMTYPE_ComplexShape &&
        type != ELMTYPE_Ellipse && type != ELMTYPE_BsplineCurve)
        return value;
    // A filled area is a shape even when the settings treat closed shapes as linear, because this
    // replaces the linear type found above.
    if (symbology->isFilled == 1)
        value = FEATURE_TYPE_SHAPE;
    if (patternChecking() && symbology->isHatched)
        value = FEATURE_TYPE_HATCH;
    return value;
}

// Sets the type in the body from words found in a phrase. The phrase needs only to contain a word,
// and without a known one the feature becomes linear; a null argument changes nothing and is a
// success.
int feature_getFeatureTypeByName(TLLIB_SYMBOLOGYDIALOG* body, const TChar* phrase, int unused)
{
    if (!body || !phrase)
        return TLLIB_SUCCESS;
    struct Rule
    {
        std::initializer_list<const TChar*> words;
        int type;
    };
    // The rows are tried from top to bottom and the first hit ends the search, so their order
    // settles phrases with several words. "Text Note" is text, because the text row stands above
    // the note row. A new word has to be placed with that in mind.
    static const Rule rules[] = {
        {{u"Cell"}, FEATURE_TYPE_CELL},
        {{u"Shape", u"Ellipse"}, FEATURE_TYPE_SHAPE},
        {{u"Text", u"Tag"}, FEATURE_TYPE_TEXT},
        {{u"Dimension"}, FEATURE_TYPE_DIMENSION},
        {{u"Hatch", u"Cross Hatch", u"Area Pattern", u"Linear Pattern"}, FEATURE_TYPE_HATCH},
        {{u"Leader", u"Note"}, FEATURE_TYPE_NOTE},
        {{u"Solid", u"3D Object", u"Conic", u"Cone", u"Surface", u"BSpline Surface", u"Mesh"}, FEATURE_TYPE_SOLID},
        {{u"Any Element", u"All Elements"}, FEATURE_TYPE_ANY},
    };
    for (const Rule& rule : rules)
        for (const TChar* word : rule.words)
            if (tlStringMatch_findTStringI(phrase, word)) {
                body->featureType = rule.type;
                return TLLIB_SUCCESS;
            }
    body->featureType = FEATURE_TYPE_LINEAR;
    return TLLIB_SUCCESS;
}

const TChar* feature_getFeatureTypeName(int featureType)
{
    // One static buffer serves all calls and is overwritten by the next one. Copy the text if it
    // must last, and do not use two results in one expression.
    static TChar name[32];
    const TChar* text = u"Unknown";
    switch (featureType) {
    case FEATURE_TYPE_CELL: text = u"Cell"; break;
    case FEATURE_TYPE_LINEAR: text = u"Linear"; break;
    case FEATURE_TYPE_SHAPE: text = u"Shape"; break;
    case FEATURE_TYPE_TEXT: text = u"Text"; break;
    case FEATURE_TYPE_DIMENSION: text = u"Dimension"; break;
    case FEATURE_TYPE_NOTE: text = u"Note"; break;
    case FEATURE_TYPE_HATCH: text = u"Hatch"; break;
    case FEATURE_TYPE_SOLID: text = u"3D Object"; break;
    case FEATURE_TYPE_ANY: text = u"Any Element"; break;
    default: break;
    }
    tlTChar_copyN(name, text, 31);
    return name;
}

// Picks the icon by the first thing that applies: for a group the dropdown flag, then a missing
// parent, then the ordinary folder, each in an open and a closed form. The feature type and fill
// are looked at only for records that are not groups.
int feature_getIconByType(uint32_t flags, int featureType, bool filled, bool noParent)
{
    if (flags & FEATURE_FLAG_GROUP) {
        bool open = (flags & FEATURE_FLAG_FOLDER_OPEN) != 0;
        if (flags & FEATURE_FLAG_DROPDOWN)
            return open ? 39380 : 39381;
        if (noParent)
            return open ? 39355 : 39356;
        return open ? -6802 : -6801;
    }
    switch (featureType) {
    case FEATURE_TYPE_CELL: return 38800;
    case FEATURE_TYPE_LINEAR: return 38801;
    // Shapes are the one type whose icon depends on the fill. An unknown type gives 0.
    case FEATURE_TYPE_SHAPE: return filled ? 38803 : 38804;
    case FEATURE_TYPE_TEXT: return 38802;
    case FEATURE_TYPE_ELEMENT: return 38840;
    case FEATURE_TYPE_DIMENSION: return 39350;
    case FEATURE_TYPE_NOTE: return 39351;
    case FEATURE_TYPE_HATCH: return 39352;
    case FEATURE_TYPE_SOLID: return 39353;
    case FEATURE_TYPE_ANY: return 39354;
    default: return 0;
    }
}

// One bit for each feature type, with the type number as the bit's place: type 3 gives 1 shifted
// by 3, that is 8. Masks of several types can be joined with a bitwise or.
uint32_t feature_buildFeatureTypeMask(int featureType)
{
    // 0x7DF holds bits 0 to 4 and 6 to 10, so type number 5 is not part of "any".
    if (featureType == FEATURE_TYPE_ANY)
        return 0x7DF;
    // 6 is the bits of types 1 and 2 together, the two that feature_typesAreCompatible lets stand
    // for each other when closed shapes count as linear.
    if (featureType == FEATURE_TYPE_SHAPE && closedShapesAsLinear())
        return 6;
    // The remainder keeps the shift below 32, since a shift by the full width or more is
    // undefined. Numbers that differ by 32 share a bit.
    return 1u << (uint32_t(featureType) % 32);
}

// Tells whether a feature of type a may stand for something of type b. Equal types and "any" on
// either side fit, and a note goes with types 1, 2, 3 and 6 in both directions.
bool feature_typesAreCompatible(int a, int b, bool closedAsLinear)
{
    auto isPlain = [](int t) { return t == 1 || t == 2 || t == 3 || t == 6; };
    if (a == b || a == FEATURE_TYPE_ANY || b == FEATURE_TYPE_ANY)
        return true;
    if ((a == FEATURE_TYPE_NOTE && isPlain(b)) || (b == FEATURE_TYPE_NOTE && isPlain(a)))
        return true;
    if (closedAsLinear && ((a == 1 && b == 2) || (a == 2 && b == 1)))
        return true;
    // This last rule works in one direction: a hatch as a accepts types 1 and 2 as b, but not the
    // other way round. The order of the arguments therefore matters, and callers must pass the
    // feature's type first.
    return a == FEATURE_TYPE_HATCH && (b == 1 || b == 2);
}

// Asks whether an element type can be placed or matched by a feature type, with nothing known of
// the element beyond its type and whether it is open.
bool feature_allowElmTypeByFeatureType(int elementType, int featureType, bool open, bool closedAsLinear)
{
    int elementFeatureType = feature_getFeatureType(elementType, open);
    if (elementFeatureType == featureType || featureType == FEATURE_TYPE_ANY)
        return true;
    // By its type alone a cell header is a plain cell, while the finer tests can make it a note,
    // hatch or solid. These three are let through here so that such elements are not shut out too
    // early.
    if (elementType == ELMTYPE_CellHeader &&
        (featureType == FEATURE_TYPE_NOTE || featureType == FEATURE_TYPE_HATCH || featureType == FEATURE_TYPE_SOLID))
        return true;
    return feature_typesAreCompatible(featureType, elementFeatureType, closedAsLinear);
}

// Looks for the text in the fields chosen by the bits and stops at the first hit. An empty text
// matches nothing, so a caller that wants an empty filter to show everything has to handle that
// itself.
bool feature_matchFilterString(const TLLIB_SYMBOLOGYFEATURE* record, const char* text, int fields)
{
    if (!record || !text || !text[0])
        return false;
    if ((fields & FEATURE_FILTER_NAME) && tlStringMatch_findAStringI(record->settings.name, text))
        return true;
    if ((fields & FEATURE_FILTER_DESCRIPTION) && tlStringMatch_findAStringI(record->settings.description, text))
        return true;
    if ((fields & FEATURE_FILTER_LEVEL) && tlStringMatch_findAStringI(record->settings.symbology.levelName, text))
        return true;
    // The parent's name lets the features of a group be found by the name of that group. Only the
    // direct parent is looked at, not those further up.
    return (fields & FEATURE_FILTER_PARENT_NAME) && record->parent &&
           tlStringMatch_findAStringI(record->parent->settings.name, text);
}

// ---- features and design-file elements ------------------------------------------------------

bool feature_isAllowedInModel(const TLLIB_SYMBOLOGYFEATURE* record, DgnModelRef* model, TChar* message)
{
    if (!record || !record->settings.modelNameToggle)
        return true;
    TChar displayName[TLDGNFILE_DISPLAYNAME_SIZE] = {};
    // Without a display name there is nothing to compare with the template, so the feature is
    // allowed and not blocked.
    if (tlDgnFile_getDisplayName(displayName, std::size(displayName), model, false, false) != TLLIB_SUCCESS)
        return true;
    std::u16string templateText = tlConv_fromNarrow(record->settings.symbology.modelName);
    if (tlDgnFile_isFileNameModelNameInList(displayName, templateText.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED))
        return true;
    if (message)
        tlTChar_snprintf(message, FEATURE_MESSAGE_SIZE - 1,
                         u"WARNING: This feature should only be placed in a design/model matching the template: "
                         u"'%s'.\n\nThe current design/model is named: '%s'.",
                         templateText.c_str(), displayName);
    return false;
}

namespace {
constexpr double PREVIEW_TEXT_SIZE = 2.5;       // master units
constexpr double PREVIEW_DIMENSION_UNIT = 3.5;  // master units, without the feature's text height
constexpr int PREVIEW_SHORT_NAME = 7;           // names below this length take one line of the not-found text

// While this is null the preview elements are handed on just as they were built.
Feature_PreviewPainter previewPainter = nullptr;  // set by the Tools area when the plug-in is loaded

// Gives the finished descriptor to the painter, whose result takes its place; callers must go on
// with the returned pointer and not the one passed in. A null descriptor from a failed builder
// passes through without a call.
MSElementDescr* takeFeatureValues(MSElementDescr* descriptor, const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model)
{
    return descriptor && previewPainter ? previewPainter(descriptor, settings, model, false) : descriptor;
}

// The true tells the painter that it has a cell. There is no test for null, since cellPreview
// comes here only with a cell in hand.
MSElementDescr* takeCellFeatureValues(MSElementDescr* cell, const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model)
{
    return previewPainter ? previewPainter(cell, settings, model, true) : cell;
}

MSElementDescr* textNodeOf(const TChar* text, DgnModelRef* model)
{
    // The sizes are master units and the host wants UORs, so both are multiplied by the model's
    // factor. With 1000 UORs to a master unit the text is 2500 high and wide and its line spacing
    // 1250.
    double uors = tlDgnFile_getUorsByModelRef(model);
    TextSizeParam size{};
    size.mode = 1;
    size.size.width = size.size.height = PREVIEW_TEXT_SIZE * uors;
    size.aspectRatio = 1.0;
    TextParamWide params{};
    params.lineSpacing = PREVIEW_TEXT_SIZE * uors / 2.0;
    DPoint3d origin{0.0, 0.0, 0.0};
    MSElementDescr* node = nullptr;
    if (tlTextNode_buildFromBuffer(&node, nullptr, text, nullptr, &origin, nullptr, &size, &params, nullptr) !=
        SUCCESS) {
        // A builder that fails may have left part of a node behind, so it is freed here and the
        // caller sees null.
        mdlElmdscr_freeAll(&node);
        return nullptr;
    }
    return node;
}

// The cell's name found by the feature's rule: in its library when it names
// one (attached first), else in the design file of designAndModel (when
// given) and then the attached library; a cell found in the design file
// makes it the attached library. False when none is found.
bool findPreviewCell(TChar* found, const TLLIB_SYMBOLOGYDIALOG* settings, const TChar* designAndModel)
{
    const ELEMENT_SYMBOLOGY& s = settings->symbology;
    // Without a checked cell name there is no rule to search by; cellPreview then shows the
    // not-found text.
    if (!settings->cellNameToggle || !s.cellName[0])
        return false;
    std::u16string pattern = tlConv_fromNarrow(s.cellName);
    auto level = TLSTRING_WILDCARD_Level(settings->cellNameRegex);
    TChar file[TLDGNFILE_FILENAME_SIZE * 4] = {};
    DgnFileP designFile = nullptr;
    // A library named by the feature is attached first and the search then goes there. If it can't
    // be attached the search is given up, so that a cell of the same name from another library is
    // not shown in its place.
    if (settings->cellLibraryToggle) {
        std::u16string name = tlConv_fromNarrow(s.cellLibrary);
        if (tlCell_attachLibrary(nullptr, name.c_str(), nullptr, false, false) != TLLIB_SUCCESS)
            return false;
    } else if (designAndModel && tlDgnFile_splitFileNameModelName(designAndModel, file, nullptr) == TLLIB_SUCCESS)
        designFile = tlCell_getLibraryObject(file);
    DgnFileP library = nullptr;
    if (tlCell_findCellWithWildcards(found, nullptr, pattern.c_str(), &library, designFile, false, true, level) !=
        TLLIB_SUCCESS)
        return false;
    // The cell will be read from the attached library, so when the search ended in the design file
    // that file has to be attached before the cell can be fetched. If that fails, the cell counts
    // as not found.
    return !designFile || library != designFile ||
           tlCell_attachLibrary(nullptr, file, nullptr, false, false) == TLLIB_SUCCESS;
}

// "CELL 'NAME'" and "NOT FOUND" (three lines for longer names), colour,
// weight and style 0.
MSElementDescr* cellNotFoundText(const char* cellName, DgnModelRef* model)
{
    std::u16string name = tlConv_fromNarrow(cellName);
    TChar text[FEATURE_MESSAGE_SIZE] = {};
    // Name lengths are compared with 7: "POLE" has 4 characters and gives two lines, while
    // "MANHOLE" has 7 and already takes three. The upper-casing afterwards covers the cell's name
    // as well.
    if (name.size() < size_t(PREVIEW_SHORT_NAME))
        tlTChar_snprintf(text, FEATURE_MESSAGE_SIZE - 1, u"%s '%s'%c%s", u"Cell", name.c_str(), u'\n', u"not found");
    else
        tlTChar_snprintf(text, FEATURE_MESSAGE_SIZE - 1, u"%s%c'%s'%c%s", u"Cell", u'\n', name.c_str(), u'\n',
                         u"not found");
    tlTChar_strupr(text);
    MSElementDescr* node = textNodeOf(text, model);
    // Symbology 0 is set on purpose and the painter is not called, so the message does not take on
    // the look of the feature.
    UInt32 zero = 0;
    Int32 style = 0;
    if (node)
        tlElm_setSymbology(&node, nullptr, &zero, &zero, &style, nullptr, nullptr, nullptr);
    return node;
}

MSElementDescr* cellPreview(const TLLIB_SYMBOLOGYDIALOG* settings, const TChar* designAndModel, DgnModelRef* model)
{
    TChar found[TLCELL_NAME_SIZE] = {};
    MSElementDescr* cell = nullptr;
    MSElementDescr* tags = nullptr;
    // The three conditions run in order: find the name, fetch the cell under that name, make sure
    // that a descriptor came back. Each needs the result of the one before it.
    if (findPreviewCell(found, settings, designAndModel) &&
        tlCell_getElmDscrWithTags(&cell, &tags, found, nullptr, nullptr, nullptr, 0, 0, false, false, model, false) ==
            TLLIB_SUCCESS &&
        cell) {
        // The tags come as a separate descriptor and are joined to the cell, so that what is
        // returned is one descriptor for the caller to free.
        if (tags)
            tlElm_addElmDescrToElmDescr(&cell, tags);
        return takeCellFeatureValues(cell, settings, model);
    }
    // Fetching may have failed with one of the two already built, so both are released before the
    // text takes their place.
    mdlElmdscr_freeAll(&cell);
    mdlElmdscr_freeAll(&tags);
    return cellNotFoundText(settings->symbology.cellName, model);
}

// A sample line from the origin to 1000, 500 in storage units. Unlike the text and dimension
// previews it is not scaled by the model's UORs per master unit.
MSElementDescr* linePreview(DgnModelRef* model)
{
    MSElement element;
    mdlElement_init(&element, ELMTYPE_Line, tlDgnFile_is3D(model));
    UInt32 level = LEVEL_DEFAULT_LEVEL_ID;
    mdlElement_setProperties(&element, &level, nullptr, nullptr, nullptr, nullptr, nullptr);
    // A 2D and a 3D element lay out their points differently, so the branch has to agree with the
    // dimension passed to mdlElement_init above.
    if (tlDgnFile_is3D(model)) {
        element.line3d.start = DPoint3d{0.0, 0.0, 0.0};
        element.line3d.end = DPoint3d{1000.0, 500.0, 0.0};
    } else {
        element.line2d.start = DPoint2d{0.0, 0.0};
        element.line2d.end = DPoint2d{1000.0, 500.0};
    }
    // The range is computed from the end points and must therefore follow them; the descriptor
    // copies the element with its range.
    mdlElement_computeRange(&element, &element.hdr.dhdr.range);
    MSElementDescr* line = nullptr;
    mdlElmdscr_new(&line, nullptr, &element);
    return line;
}

MSElementDescr* rectanglePreview(const TLLIB_SYMBOLOGYDIALOG* settings)
{
    // Five points for four corners: the last repeats the first to close the shape. Both sides have
    // the same extent as the sample line.
    const DPoint3d corners[] = {{0, 0, 0}, {1000, 0, 0}, {1000, 500, 0}, {0, 500, 0}, {0, 0, 0}};
    MSElement element;
    MSElementDescr* shape = nullptr;
    if (mdlShape_create(&element, nullptr, corners, 5, settings->symbology.isFilled) != SUCCESS ||
        mdlElmdscr_new(&shape, nullptr, &element) != SUCCESS)
        return nullptr;
    if (settings->symbology.isFilled) {
        int fill = 1;
        tlElm_setSymbology(&shape, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &fill);
    }
    return shape;
}

// d: 3.5 master units, or the feature's dimension text height when it
// fixes one.
double dimensionUnit(const TLLIB_SYMBOLOGYDIALOG* settings, DgnModelRef* model)
{
    double uors = tlDgnFile_getUorsByModelRef(model);
    return settings->dimTextHeightToggle ? uors * settings->symbology.dimTextHeight : uors * PREVIEW_DIMENSION_UNIT;
}

MSElementDescr* dimensionPreview(DimensionType type, double rise, const TLLIB_SYMBOLOGYDIALOG* settings,
                                 DgnModelRef* model)
{
    double d = dimensionUnit(settings, model);
    // The second point lies 5d to the right and rise times d up. With the default d of 3.5 master
    // units a note's leader, whose rise is 2, ends at 17.5 by 7 master units.
    const DPoint3d points[] = {{0.0, 0.0, 0.0}, {5.0 * d, rise * d, 0.0}};
    MSElementDescr* dimension = nullptr;
    if (mdlDim_createFromActive(&dimension, type, points, 2, 2.5 * d, model) != SUCCESS)
        return nullptr;
    return dimension;
}

// The text of a text or note preview.
std::u16string previewText(const TLLIB_SYMBOLOGYDIALOG* settings, const TChar* text)
{
    // The text is chosen in this order: the caller's own, cut to 511; the feature's text string,
    // if it has at least 7 bytes; the feature's name, by the same measure; and last a line that
    // presents the short name.
    if (text) {
        return tlConv_cutAt(text, 511);
    }
    if (std::strlen(settings->symbology.textString) >= size_t(PREVIEW_SHORT_NAME))
        return tlConv_fromNarrow(settings->symbology.textString);
    if (std::strlen(settings->name) >= size_t(PREVIEW_SHORT_NAME))
        return tlConv_fromNarrow(settings->name);
    TChar line[FEATURE_MESSAGE_SIZE] = {};
    tlTChar_snprintf(line, FEATURE_MESSAGE_SIZE - 1, u"%s: '%s'", u"Feature Name",
                     tlConv_fromNarrow(settings->name).c_str());
    std::u16string result = line;
    if (settings->description[0] != '0') {
        tlTChar_snprintf(line, FEATURE_MESSAGE_SIZE - 1, u"%s: %s", u"Description",
                         tlConv_fromNarrow(settings->description).c_str());
        result += u"\n";
        result += line;
    }
    return result;
}

MSElementDescr* textPreview(const TLLIB_SYMBOLOGYDIALOG* settings, const TChar* text, DgnModelRef* model)
{
    // The string is a temporary whose characters are passed on; it lasts until the whole
    // expression is done, so the node is built before it goes.
    return takeFeatureValues(textNodeOf(previewText(settings, text).c_str(), model), settings, model);
}

// A leader with the text chained behind it. If one of the two can't be built the other is returned
// alone, and null comes back only when both fail.
MSElementDescr* notePreview(const TLLIB_SYMBOLOGYDIALOG* settings, const TChar* text, DgnModelRef* model)
{
    MSElementDescr* leader = dimensionPreview(DIMTYPE_Note, 2.0, settings, model);
    MSElementDescr* node = textPreview(settings, text, model);
    if (!leader)
        return node;
    // The text becomes part of the leader's chain, so the caller frees both through the one
    // pointer returned.
    if (node)
        mdlElmdscr_addToChain(leader, node);
    return leader;
}

MSElementDescr* conePreview(DgnModelRef* model)
{
    SolidBody* body = nullptr;
    MSElementDescr* cone = nullptr;
    if (mdlSolid_makeCone(&body, 1.0, 0.5, 2.0) == SUCCESS)
        mdlSolid_bodyToElement(&cone, body, nullptr, model);
    // The solid body is just a step on the way to the element, so it is freed whether or not the
    // conversion worked. The cone has no scaling by the model's units either.
    mdlSolid_freeBody(body);
    return cone;
}
}  // namespace

// Has to be called before previews are asked for if they are to show the feature's values. Null
// switches the painting off again.
void feature_setPreviewPainter(Feature_PreviewPainter painter) { previewPainter = painter; }

// Builds a sample element for the feature's type in the active model. The descriptor returned is
// kept nowhere here and belongs to the caller; null means no record, no active model, a type
// without a preview or a failed build.
MSElementDescr* feature_getPreviewElmDSP(const TLLIB_SYMBOLOGYFEATURE* record, const TChar* designAndModel,
                                         const TChar* text)
{
    DgnModelRef* model = tlDgnFile_getActiveModel();
    if (!record || !model)
        return nullptr;
    const TLLIB_SYMBOLOGYDIALOG* settings = &record->settings;
    switch (settings->featureType) {
    // designAndModel is used for cells alone, and text for notes and texts alone; other types
    // ignore both. Cells, notes and texts call the painter on their own, which is why they are not
    // wrapped here.
    case FEATURE_TYPE_CELL: return cellPreview(settings, designAndModel, model);
    case FEATURE_TYPE_LINEAR:
    case FEATURE_TYPE_ANY: return takeFeatureValues(linePreview(model), settings, model);
    case FEATURE_TYPE_SHAPE:
    case FEATURE_TYPE_HATCH: return takeFeatureValues(rectanglePreview(settings), settings, model);
    case FEATURE_TYPE_DIMENSION:
        return takeFeatureValues(dimensionPreview(DIMTYPE_Linear, 0.0, settings, model), settings, model);
    case FEATURE_TYPE_NOTE: return notePreview(settings, text, model);
    case FEATURE_TYPE_TEXT: return textPreview(settings, text, model);
    case FEATURE_TYPE_SOLID: return takeFeatureValues(conePreview(model), settings, model);
    default: return nullptr;
    }
}

void feature_setMLText(MSDialog* dialog, const TChar* text)
{
    if (!dialog || !text)
        return;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_MLText, FEATURE_MLTEXT_ITEM_ID, 0);
    // The cursor is moved only after the text was set, and -1 is passed in place of a position.
    // The item is looked up first because the cursor call needs its raw pointer.
    if (item && tlDialog_setMLText(dialog, FEATURE_MLTEXT_ITEM_ID, text) == SUCCESS)
        mdlDialog_mlTextSetCursor(item->rawItemP, -1);
    // The dialog's items are synchronised even when the text item was not found or could not be
    // set.
    mdlDialog_itemsSynch(dialog);
}

// ---- matching ------------------------------------------------------------------------------------

namespace {
Feature_Matcher matcher = nullptr;  // set by the Symbology area when the plug-in is loaded
}  // namespace

// Lets this code match without depending on the area that does the comparing. Until it is called
// every match answers false, which looks the same as "does not match", so it must run before the
// first comparison.
void feature_setMatcher(Feature_Matcher m) { matcher = m; }

// The single door to the matcher: both matching functions below come through here, so the order of
// this long argument list has to be kept right in one place.
bool feature_matchSettings(const TLLIB_SYMBOLOGYDIALOG* settings, const ELEMENT_SYMBOLOGY* symbology,
                           double drawingScale, double tolerance, double errorScale, const TChar* multiScaleList,
                           TChar** mismatch, bool useRanges, SYMBOLOGY_DIFFERENCES* differences, bool stopAtFirst,
                           MATCH_SCORE* score, DgnModelRef* model)
{
    return matcher && matcher(settings, symbology, drawingScale, tolerance, errorScale, multiScaleList, mismatch,
                              useRanges, differences, stopAtFirst, score, model);
}

// Groups have no symbology of their own to compare, and element and separator features are no
// templates either. The matching functions below ask this first and give false for such records.
bool feature_canMatchElements(const TLLIB_SYMBOLOGYFEATURE* record)
{
    if (!record || feature_isGroup(record))
        return false;
    int type = record->settings.featureType;
    return type != FEATURE_TYPE_ELEMENT && type != FEATURE_TYPE_SEPARATOR;
}

// A yes-or-no match: it stops at the first difference and gives no mismatch text. Differences and
// score are filled for a caller that passes them.
bool feature_matchBySymbology(const TLLIB_SYMBOLOGYFEATURE* record, const ELEMENT_SYMBOLOGY* symbology, bool useRanges,
                              bool applyScale, double scale, double tolerance, double errorScale, bool multiScaleOn,
                              const TChar* multiScaleList, SYMBOLOGY_DIFFERENCES* differences, MATCH_SCORE* score,
                              DgnModelRef* model)
{
    if (!symbology || !feature_canMatchElements(record))
        return false;
    // A scale that is not to be applied becomes 1.0, and a multi-scale list that is switched off
    // becomes null, so the matcher needs no switches for either.
    return feature_matchSettings(&record->settings, symbology, applyScale ? scale : 1.0, tolerance, errorScale,
                                 multiScaleOn ? multiScaleList : nullptr, nullptr, useRanges, differences, true, score,
                                 model);
}

// The form used as a callback on a walk through a list: the arguments come packed, and the result
// is turned round. A match gives TLLIB_ERROR and a mismatch TLLIB_SUCCESS.
int feature_matchBySymbologyVAList(TLLIB_SYMBOLOGYFEATURE* record, va_list args)
{
    // The arguments must be read in exactly the order and types in which the caller passed them,
    // as nothing checks this and a slip is undefined behaviour. Bools arrive as int. A new
    // argument has to be added at both ends together.
    const ELEMENT_SYMBOLOGY* symbology = va_arg(args, const ELEMENT_SYMBOLOGY*);
    bool useRanges = va_arg(args, int) != 0;
    bool applyScale = va_arg(args, int) != 0;
    double scale = va_arg(args, double);
    double tolerance = va_arg(args, double);
    double errorScale = va_arg(args, double);
    bool multiScaleOn = va_arg(args, int) != 0;
    const TChar* multiScaleList = va_arg(args, const TChar*);
    SYMBOLOGY_DIFFERENCES* differences = va_arg(args, SYMBOLOGY_DIFFERENCES*);
    DgnModelRef* model = va_arg(args, DgnModelRef*);
    return feature_matchBySymbology(record, symbology, useRanges, applyScale, scale, tolerance, errorScale,
                                    multiScaleOn, multiScaleList, differences, nullptr, model)
               ? TLLIB_ERROR
               : TLLIB_SUCCESS;
}

// The graphic-cell mark counts for the four cell types alone; for other elements it is not looked
// at.
bool feature_isGfxCell(const ELEMENT_SYMBOLOGY* element)
{
    if (!element)
        return false;
    switch (element->elmType) {
    case ELMTYPE_LibraryCell:
    case ELMTYPE_CellHeader:
    case ELMTYPE_SharedCellDef:
    case ELMTYPE_SharedCell: return element->isGraphicCell == 1;
    default: return false;
    }
}

// The explaining variant: it can collect the text of what differs, and the caller decides whether
// to go on after the first difference. It gives no score or difference record, unlike
// feature_matchBySymbology.
bool feature_matchElementBySymbology(const TLLIB_SYMBOLOGYFEATURE* record, const ELEMENT_SYMBOLOGY* symbology,
                                     bool useRanges, bool applyScale, double scale, double tolerance, double errorScale,
                                     bool multiScaleOn, const TChar* multiScaleList, TChar** mismatch, int stopAtFirst,
                                     DgnModelRef* model)
{
    if (!symbology || !feature_canMatchElements(record))
        return false;
    return feature_matchSettings(&record->settings, symbology, applyScale ? scale : 1.0, tolerance, errorScale,
                                 multiScaleOn ? multiScaleList : nullptr, mismatch, useRanges, nullptr,
                                 stopAtFirst != 0, nullptr, model);
}

// ---- default options ----------------------------------------------------------------------------
namespace {
// The host's active parameters read here.
constexpr int PARAM_TEXT_HEIGHT = 10;
// The width and height parameters are handed to activeTextSize, which works for either.
constexpr int PARAM_TEXT_WIDTH = 11;
constexpr int PARAM_PATTERN_CELL = 30;

// The host's active text width or height (parameters 11 and 10, held in
// UORs) in master units; 0 when the host has none.
double activeTextSize(int param)
{
    double value = 0.0;
    if (tlParams_getActiveDouble(&value, param) != TLLIB_SUCCESS)
        return 0.0;
    // Without a working factor the raw value is returned, which avoids a division by zero. With
    // 1000 UORs to a master unit an active height of 2500 gives 2.5.
    double uors = tlDgnFile_getUors();
    return uors > 0.0 ? value / uors : value;
}

// The host's active dimension text width and height in master units. The
// values of the active dimension style; false, the values as they were, when
// no design file is active.
bool activeDimTextSize(double* width, double* height)
{
    if (!tlDimStyle_getActive())
        return false;
    // The two outputs are written only when a dimension style is active, so a caller can keep its
    // own values when the answer is false.
    tlDim_getActiveTextWidth(width, false);
    tlDim_getActiveTextHeight(height, false);
    return true;
}

// The host's active hatch and pattern values (tcb) for a pattern kind in
// master units and degrees: area patterns (kind 2) have distances of their
// own, every kind takes the hatch angles and the pattern scale.
struct ActivePattern
{
    // The index is the number of the hatch line: 0 for the first direction, 1 for the second of a
    // crossed pattern.
    double spacing[2] = {0.0, 0.0};
    double angle[2] = {0.0, 0.0};
    double scale = 0.0;
};
ActivePattern activePattern(int kind)
{
    const double uors = tlDgnFile_getUors();
    auto master = [uors](double value) { return uors > 0.0 ? value / uors : value; };
    ActivePattern active;
    // The kind decides just which pair of distances is read. It must be the corrected kind, so
    // hatchDefaults settles it before it calls this.
    const bool area = kind == 2;
    active.spacing[0] = master(area ? tcb->areaPatternDistance1 : tcb->hatchDistance1);
    active.spacing[1] = master(area ? tcb->areaPatternDistance2 : tcb->hatchDistance2);
    // The host keeps angles in radians, the feature in degrees: a quarter of pi becomes 45.
    active.angle[0] = tcb->hatchAngle1 * 180.0 / M_PI;
    active.angle[1] = tcb->hatchAngle2 * 180.0 / M_PI;
    active.scale = tcb->patternScale;
    return active;
}

// The host's active pattern cell (active string parameter 30), narrow;
// empty when there is none.
std::string activePatternCell()
{
    // The buffer starts out zeroed and its last element is withheld from the call, so the text is
    // terminated in any case.
    TChar wide[ACTIVEPARAM_STRING_SIZE] = {};
    if (tlParams_getActiveTChar(wide, ACTIVEPARAM_STRING_SIZE - 1, PARAM_PATTERN_CELL) != SUCCESS)
        return std::string();
    return tlConv_toNarrow(wide);
}

// Overwrites the element type name of the symbology with a fixed word, limited to the field's size
// less its end mark.
void setTypeWord(ELEMENT_SYMBOLOGY* symbology, const char* word)
{
    tlString_copyNA(symbology->elmTypeName, word, int(sizeof(symbology->elmTypeName)) - 1);
}

// A range list that is already there is the user's own and is kept. An empty value leaves an empty
// range empty.
void fillEmpty(char* range, const char* value)
{
    if (!range[0])
        tlString_copyNA(range, value, FEATURE_RANGE_SIZE - 1);
}

// The number is written as signed, so the unsigned value 0xFFFFFFFF appears as "-1" in the range
// text.
void fillEmptyNumber(char* range, UInt32 value)
{
    if (!range[0])
        std::snprintf(range, FEATURE_RANGE_SIZE, "%d", int(value));
}

// The four checks that the feature types have in common: colour, weight, line style and level. It
// only switches on; switching off is the work of clearTogglesAndKeyin.
void setFour(TLLIB_SYMBOLOGYDIALOG* body)
{
    body->colourToggle = 1;
    body->weightToggle = 1;
    body->lineStyleToggle = 1;
    body->levelToggle = 1;
}

// 1.0 when scales are not in use or the active one is not above zero, so the result can be
// multiplied without a test.
double drawingScale() { return gSettings.UseScale && gSettings.ActiveScale > 0.0 ? gSettings.ActiveScale : 1.0; }

void cellDefaults(TLLIB_SYMBOLOGYDIALOG* body, bool valueToggles, bool reset, bool takeActive)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    if (reset) {
        // The name is checked only if there is one, as an empty name would ask for a cell without
        // a name.
        body->cellNameToggle = s->cellName[0] ? 1 : 0;
        body->cellTypeToggle = 1;
        body->levelToggle = 1;
        if (valueToggles) {
            // A scale that was not set is zero and is not checked, so each axis is judged by
            // itself. X and Y locked together means that they differ by less than 0.0001; Z plays
            // no part in that.
            if (s->cellScale[0] > 0.0)
                body->cellScaleXToggle = 1;
            if (s->cellScale[1] > 0.0)
                body->cellScaleYToggle = 1;
            if (s->cellScale[2] > 0.0)
                body->cellScaleZToggle = 1;
            if (s->cellScale[0] > 0.0 && std::fabs(s->cellScale[0] - s->cellScale[1]) < 0.0001)
                body->scaleLock = 1;
            if (gSettings.UseScale) {
                s->cellDraftScaleMode = 2;
                s->cellCheckScaleMode = 2;
            }
        }
        s->cellFlags &= ~0xC0u;
    }
    if (takeActive && gSettings.UseScale)
        for (double& v : s->cellScale)
            v *= drawingScale();
}

// Shared by linear and shape features, which differ in the place-tool field that tool points to
// and in the number written there.
void linearDefaults(TLLIB_SYMBOLOGYDIALOG* body, bool valueToggles, bool reset, bool defaulted, uint8_t* tool,
                    uint8_t toolValue)
{
    if (reset) {
        setFour(body);
        if (valueToggles) {
            body->fillToggle = 1;
            body->fillColourToggle = 1;
        }
    }
    // A tool chosen earlier belongs to a feature with a known element type and is kept. It is
    // replaced just when the type had to be derived from the feature type.
    if (defaulted)
        *tool = toolValue;
}

void textDefaults(TLLIB_SYMBOLOGYDIALOG* body, bool valueToggles, bool reset, bool takeActive)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    if (!s->textStyle[0])
        tlString_copyNA(s->textStyle, "Style (none)", int(sizeof(s->textStyle)) - 1);
    // The style is checked only if it names one and the active model knows it. A style from
    // another file is kept as a name but not made a condition.
    if (!comSymb_textStyleIsNoneA(s->textStyle) && reset && valueToggles) {
        if (tlTextStyle_getIdByName(tlConv_fromNarrow(s->textStyle).c_str(), tlDgnFile_getActiveModel(), false) != 0)

            body->textStyleToggle = 1;
    }
    if (reset) {
        setFour(body);
        if (valueToggles) {
            body->fontToggle = 1;
            // These tests use the feature's own sizes, before the host's active ones are read
            // further down. Sizes that come from the host therefore do not switch on the width and
            // height checks by themselves.
            if (s->textWidth != 0.0)
                body->textWidthToggle = 1;
            if (s->textHeight != 0.0)
                body->textHeightToggle = 1;
            if (std::fabs(s->textWidth - s->textHeight) < 0.0001)
                body->scaleLock = 1;
            if (s->lineSpacing > 0.0)
                body->lineSpacingToggle = 1;
            if (s->textSlant > 0.0)
                body->slantToggle = 1;
            // This answer depends on textStyleToggle, because a style that is checked fixes the
            // colour unless it is overridden. The style toggle must therefore have been set above.
            if (comSymb_allowColourOverride(body))
                body->textColourToggle = 1;
        }
    }
    // A feature with just one of the two sizes at zero keeps both; the host's sizes come in when
    // neither is set or when the active settings are wanted.
    if (takeActive || (s->textWidth == 0.0 && s->textHeight == 0.0)) {
        s->textWidth = activeTextSize(PARAM_TEXT_WIDTH);
        s->textHeight = activeTextSize(PARAM_TEXT_HEIGHT);
        // The active size is the size as drawn, while the feature keeps it free of the drawing
        // scale: a height of 5 at a scale of 50 is stored as 0.1.
        if (gSettings.UseScale && gSettings.ActiveScale > 0.0) {
            s->textWidth /= gSettings.ActiveScale;
            s->textHeight /= gSettings.ActiveScale;
        }
    }
    if (takeActive) {
        s->lineSpacingType = 3;
        if (gSettings.UseScale && gSettings.ActiveScale > 0.0)
            s->lineSpacing /= gSettings.ActiveScale;
        double uors = tlDgnFile_getUors();
        if (uors > 0.0)
            s->lineSpacing /= uors;
    }
}

// Fills the dimension part of the body, for dimension features and also for notes, where
// textDefaults has run before it. A text style that is already named is left alone.
void dimensionDefaults(TLLIB_SYMBOLOGYDIALOG* body, bool valueToggles, bool reset, bool takeActive)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    if (!s->dimStyle[0])
        tlString_copyNA(s->dimStyle, "Style (none)", int(sizeof(s->dimStyle)) - 1);
    if (!comSymb_dimStyleIsNone(s->dimStyle) && reset && valueToggles)
        body->dimStyleToggle = 1;
    if (!s->textStyle[0])
        tlString_copyNA(s->textStyle, "Style (none)", int(sizeof(s->textStyle)) - 1);
    // Here a name is enough; the style is not looked up in the model as textDefaults does.
    if (!comSymb_textStyleIsNoneA(s->textStyle) && reset && valueToggles)
        body->textStyleToggle = 1;
    if (!s->dimExtLineStyle[0])
        tlString_copyNA(s->dimExtLineStyle, "0", int(sizeof(s->dimExtLineStyle)) - 1);
    if (takeActive)
        s->dimTextJustification = 2;
    if (reset) {
        setFour(body);
        if (valueToggles) {
            const int32_t on = 1;
            byte* base = reinterpret_cast<byte*>(body);
            // Sets the whole run of dimension toggles through their place in the structure, both
            // ends included, in steps of four bytes. The fields between these two names must all
            // be int32_t toggles: a field of another kind or size put among them would be
            // overwritten with 1.
            for (size_t at = offsetof(TLLIB_SYMBOLOGYDIALOG, stackOffsetToggle);
                 at <= offsetof(TLLIB_SYMBOLOGYDIALOG, textLocationToggle); at += sizeof(int32_t))
                std::memcpy(base + at, &on, sizeof(on));
        }
    }
    // One missing size is enough here, and both are then replaced, so that width and height come
    // from the same dimension style. Without an active style the old values stay.
    if (takeActive || s->dimTextWidth == 0.0 || s->dimTextHeight == 0.0) {
        double width = 0.0;
        double height = 0.0;
        if (activeDimTextSize(&width, &height)) {
            s->dimTextWidth = width;
            s->dimTextHeight = height;
        }
    }
}

// The place tool and the value toggles of each hatch kind (0 hatch, 1 cross
// hatch, 2 area pattern, 3 linear pattern).
struct HatchKindDefaults
{
    uint8_t tool;
    bool spacing, angle, colour, weight, cell, scale;
};
// The row number is the pattern kind, so rows must not be reordered. Hatches are checked by lines
// and angles, patterns by their cell and scale; the area pattern has both spacing and angle as
// well as the cell.
constexpr HatchKindDefaults kHatchKinds[] = {
    {1, true, true, true, true, false, false},
    {9, true, true, true, true, false, false},
    {17, true, true, false, false, true, true},
    {25, false, false, false, false, true, true},
};

// Any other kind becomes a hatch.
void hatchKindDefaults(TLLIB_SYMBOLOGYDIALOG* body, bool valueToggles)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    // Compared as an unsigned size, so a negative kind would turn into a huge number and be caught
    // too. After this line the kind is a valid index into the table.
    if (s->patternKind >= sizeof kHatchKinds / sizeof *kHatchKinds)
        s->patternKind = 0;
    const HatchKindDefaults& kind = kHatchKinds[s->patternKind];
    body->hatchPlaceTool = kind.tool;
    // The tool is set in either case, because placing needs it. The toggles decide what is checked
    // and follow only on request.
    if (!valueToggles)
        return;
    struct Toggle
    {
        bool on;
        // A pointer to a member names a toggle without an object, so one loop can serve the six
        // fields. It fits just fields of type uint8_t.
        uint8_t TLLIB_SYMBOLOGYDIALOG::*toggle;
    };
    const Toggle toggles[] = {
        {kind.spacing, &TLLIB_SYMBOLOGYDIALOG::hatchSpacingToggle},
        {kind.angle, &TLLIB_SYMBOLOGYDIALOG::hatchAngleToggle},
        {kind.colour, &TLLIB_SYMBOLOGYDIALOG::hatchColourToggle},
        {kind.weight, &TLLIB_SYMBOLOGYDIALOG::hatchWeightToggle},
        {kind.cell, &TLLIB_SYMBOLOGYDIALOG::patternCellToggle},
        {kind.scale, &TLLIB_SYMBOLOGYDIALOG::patternScaleToggle},
    };
    for (const Toggle& t : toggles)
        if (t.on)
            body->*t.toggle = 1;
}

// The host's active pattern: taken whole when taking the active settings,
// else only where the feature's own value is zero.
void activePatternValues(TLLIB_SYMBOLOGYDIALOG* body, const ActivePattern& active, bool takeActive)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    // The values lie in separate fields; the two small arrays of addresses let one loop treat both
    // directions alike.
    double* spacings[] = {&s->patternSpacing1, &s->patternSpacing2};
    double* angles[] = {&s->patternAngle1, &s->patternAngle2};
    for (int i = 0; i < 2; ++i) {
        if (takeActive || *spacings[i] == 0.0)
            *spacings[i] = active.spacing[i];
        if (takeActive || *angles[i] == 0.0)
            *angles[i] = active.angle[i];
    }
    if (takeActive || s->patternScale == 0.0)
        s->patternScale = active.scale;
}

void hatchDefaults(TLLIB_SYMBOLOGYDIALOG* body, bool valueToggles, bool reset, bool takeActive)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    if (reset)
        setFour(body);
    // A place tool of 0 means that the hatch was not set up yet. A feature with a tool keeps its
    // kind and toggles unless the active settings are taken.
    if (takeActive || body->hatchPlaceTool == 0)
        hatchKindDefaults(body, valueToggles);
    // Runs after the kind is settled, since the kind chooses which of the host's distances are
    // read.
    activePatternValues(body, activePattern(s->patternKind), takeActive);
    // The pattern cell: the active one when taking the active settings or
    // when the feature has none.
    if (takeActive || !s->patternCell[0]) {
        // The pattern cell is a fixed-size field: a longer name is cut at its
        // last whole character.
        tlConv_copyNarrowN(s->patternCell, sizeof(s->patternCell), activePatternCell());
    }
}

// The type word of a hatch feature by its hatch kind; none for another kind.
const char* hatchWord(int kind)
{
    static const char* const words[] = {"Hatch", "Cross Hatch", "Area Pattern", "Linear Pattern"};
    // A kind outside the table has no word. applyTypeDefaults then leaves the type name as it is.
    return kind >= 0 && kind < int(sizeof words / sizeof *words) ? words[kind] : nullptr;
}

// The switches of feature_setDefaultOptions, and what its first steps found.
struct DefaultOptions
{
    bool valueToggles;
    bool reset;
    bool rebuildKeyins;
    bool takeActive;
    bool closedAsLinear;
    bool defaulted;  // the element type was empty and came from the feature type
};

// Toggles cleared (with reset), key-in emptied (with rebuild, it is
// rebuilt last), key-in order undone.
void clearTogglesAndKeyin(TLLIB_SYMBOLOGYDIALOG* body, bool reset, bool rebuildKeyins)
{
    // Clears one stretch of memory, so the toggles must lie together within the offset and size
    // given with the structure. A toggle placed outside would survive a reset, and a value placed
    // inside would be lost.
    if (reset)
        std::memset(reinterpret_cast<byte*>(body) + FEATURE_TOGGLE_BLOCK_OFFSET, 0, FEATURE_TOGGLE_BLOCK_SIZE);
    if (rebuildKeyins)
        body->keyin[0] = 0;
    body->keyinOrder = -1;
}

// An empty element type, level name and line style get their defaults and
// empty range lists are filled from the values. True when the element type
// came from the feature type.
bool fillEmptyValues(TLLIB_SYMBOLOGYDIALOG* body)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    bool defaulted = false;
    // The flag tells the later steps that the feature had no element type of its own;
    // linearDefaults then also sets the place tool.
    if (s->elmType == 0) {
        s->elmType = UInt32(featureDefaults_getElmTypeFromFeatureType(body->featureType));
        defaulted = true;
    }
    if (!s->levelName[0]) {
        char level[1024] = {};
        tlLevel_getNameFromLevelCodeA(level, 0, tlDgnFile_getActiveModel(), false, false);
        tlString_copyNA(s->levelName, level, int(sizeof(s->levelName)) - 1);
    }
    // The ranges come after their values, so a level or line style that was just filled in also
    // reaches its range.
    fillEmpty(body->levelRange, s->levelName);
    if (!s->lineStyle[0])
        tlString_copyNA(s->lineStyle, "0", int(sizeof(s->lineStyle)) - 1);
    fillEmptyNumber(body->colourRange, s->colour);
    fillEmptyNumber(body->weightRange, s->weight);
    fillEmpty(body->lineStyleRange, s->lineStyle);
    // The type defaults write "Style (none)" later, so an empty style leaves its range empty here
    // and that text does not get into the list.
    fillEmpty(body->textStyleRange, s->textStyle);
    fillEmpty(body->fontRange, s->fontName);
    fillEmpty(body->dimStyleRange, s->dimStyle);
    fillEmpty(body->textWidthRange, "1.0");
    fillEmpty(body->textHeightRange, "1.0");
    body->rangeRegex = 0;
    return defaulted;
}

// A zero dimension scale becomes 1 and is not checked; any other is.
void defaultDimensionScale(TLLIB_SYMBOLOGYDIALOG* body)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    if (s->dimScale == 0.0) {
        s->dimScale = 1.0;
        body->dimScaleToggle = 0;
    } else
        body->dimScaleToggle = 1;
}

// With value toggles on a reset: a user-defined attribute is checked (its
// content too when it is 1 to 255 bytes long and its owner is not the
// application 20343), and a custom line style's scale when drawing scales
// are in use. Element and separator features check neither.
void attributeAndStyleToggles(TLLIB_SYMBOLOGYDIALOG* body)
{
    ELEMENT_SYMBOLOGY* s = &body->symbology;
    // The caller has already made sure that toggles were cleared and value toggles are wanted;
    // this function only switches on.
    if (body->featureType == FEATURE_TYPE_ELEMENT || body->featureType == FEATURE_TYPE_SEPARATOR)
        return;
    if (gSettings.config.bCheckUserAttributes && s->userDataSignature != 0 &&
        comSymb_isAttribUserDefined(s->userDataSignature)) {
        body->userDataToggle = 1;
        s->thirdPartyType = int32_t(s->userDataSignature);
        // The bounds leave out an empty content, which would give nothing to compare, and one
        // longer than 255 bytes.
        if (s->userDataLength >= 1 && s->userDataLength <= 255 && s->thirdPartyType != 20343)
            body->userDataContentToggle = 1;
    }
    // A custom line style is drawn with a scale, so its scale depends on the drawing scale; the
    // feature checks it only when such scales are in use.
    if (gSettings.UseScale && tlSymb_isCustomLineStyle(s->lineStyle))
        body->lineStyleScaleToggle = 1;
}

// ---- the defaults of each feature type

uint8_t linearTool(const DefaultOptions& o) { return o.closedAsLinear ? 14 : 9; }
constexpr uint8_t kShapeTool = 6;
constexpr uint8_t kDimensionTool = 8;
constexpr uint8_t kNoteTool = 1;

void cellType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    cellDefaults(body, o.valueToggles, o.reset, o.takeActive);
}

// A linear or shape feature; a rebuilt key-in needs a place tool.
void lineType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o, uint8_t* tool, uint8_t toolValue)
{
    // Two ways lead to a tool: linearDefaults writes it when the element type was derived, and the
    // test after it fills a missing one. A tool that is already chosen stays in the second case.
    linearDefaults(body, o.valueToggles, o.reset, o.defaulted, tool, toolValue);
    if (o.rebuildKeyins && *tool == 0)
        *tool = toolValue;
}

void linearType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    lineType(body, o, &body->linearPlaceTool, linearTool(o));
}

void shapeType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    lineType(body, o, &body->shapePlaceTool, kShapeTool);
}

void textType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    textDefaults(body, o.valueToggles, o.reset, o.takeActive);
}

void dimensionType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    dimensionDefaults(body, o.valueToggles, o.reset, o.takeActive);
    // Here an existing tool is replaced, unlike for linear and shape features, where a chosen one
    // is kept.
    if (o.rebuildKeyins)
        body->dimensionPlaceTool = kDimensionTool;
}

// A note has the text's and the dimension's defaults.
void noteType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    // The text's defaults run first; the dimension's then find the text style already filled in.
    // Both may set sizes, but in different fields: the plain text sizes and the dimension text
    // sizes.
    textDefaults(body, o.valueToggles, o.reset, o.takeActive);
    dimensionDefaults(body, o.valueToggles, o.reset, o.takeActive);
    if (o.reset)
        setFour(body);
    if (o.rebuildKeyins)
        body->notePlaceTool = kNoteTool;
}

void hatchType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    hatchDefaults(body, o.valueToggles, o.reset, o.takeActive);
}

// 3D objects and any element: the four toggles on a reset.
void plainType(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o)
{
    if (o.reset)
        setFour(body);
}

// One row for each feature type with defaults: the word shown as its type and the function that
// fills it. A new type needs a row here, or it is passed over without an error.
struct TypeDefaults
{
    int type;
    const char* word;  // the type word; none: the hatch word of the kind
    void (*apply)(TLLIB_SYMBOLOGYDIALOG*, const DefaultOptions&);
};
constexpr TypeDefaults kTypeDefaults[] = {
    {FEATURE_TYPE_CELL, "Cell", cellType},
    {FEATURE_TYPE_LINEAR, "Linear", linearType},
    {FEATURE_TYPE_SHAPE, "Shape", shapeType},
    {FEATURE_TYPE_TEXT, "Text", textType},
    {FEATURE_TYPE_DIMENSION, "Dimension", dimensionType},
    {FEATURE_TYPE_NOTE, "Note", noteType},
    {FEATURE_TYPE_HATCH, nullptr, hatchType},
    {FEATURE_TYPE_SOLID, "Solid", plainType},
    {FEATURE_TYPE_ANY, "Any Element", plainType},
};

// The defaults of the feature's type and, when asked, its type word.
// Element and separator features have none.
void applyTypeDefaults(TLLIB_SYMBOLOGYDIALOG* body, const DefaultOptions& o, bool typeWord)
{
    for (const TypeDefaults& t : kTypeDefaults) {
        if (t.type != body->featureType)
            continue;
        // The defaults run before the word is chosen, because for a hatch they can correct the
        // pattern kind and the word depends on it.
        t.apply(body, o);
        const char* word = t.word ? t.word : hatchWord(body->symbology.patternKind);
        if (typeWord && word)
            setTypeWord(&body->symbology, word);
        return;
    }
}

// A feature named from its symbology takes the default name (without the
// type word).
void nameFromSymbology(TLLIB_SYMBOLOGYFEATURE* record)
{
    // Without the flag the name is the user's own and stays. With it, a default name that can't be
    // built leaves the old name in place.
    if (!(record->flags & FEATURE_FLAG_NAME_FROM_SYMBOLOGY))
        return;
    char name[1024] = {};
    if (featureDefaults_getNameA(record, name, false) == TLLIB_SUCCESS)
        tlString_copyNA(record->settings.name, name, FEATURE_NAME_SIZE - 1);
}

// Taking the active settings reads them and resets the line-style and cell
// scales to 1; otherwise only zero scales become 1.
void defaultScales(TLLIB_SYMBOLOGYFEATURE* record, bool takeActive, bool levelWasEmpty)
{
    ELEMENT_SYMBOLOGY* s = &record->settings.symbology;
    // The active settings are read first and the scales set after it, so that 1.0 stands at the
    // end whatever that call wrote to them.
    if (takeActive) {
        feature_getActiveSettings(record, levelWasEmpty, int(s->elmType));
        s->lineStyleScale = 1.0;
        s->cellScale[0] = s->cellScale[1] = s->cellScale[2] = 1.0;
        return;
    }
    if (s->lineStyleScale == 0.0)
        s->lineStyleScale = 1.0;
    // All three must be zero. Scales of 2, 0, 0 count as given and stay as they are.
    if (s->cellScale[0] == 0.0 && s->cellScale[1] == 0.0 && s->cellScale[2] == 0.0)
        s->cellScale[0] = s->cellScale[1] = s->cellScale[2] = 1.0;
}
}  // namespace

// Fills a record in fixed steps: clear the toggles, fill empty values, apply the defaults of the
// type, read scales and active settings, then build mask and key-in. Later steps use what earlier
// ones have settled, so the order should be kept.
int feature_setDefaultOptions(TLLIB_SYMBOLOGYFEATURE* record, bool valueToggles, bool typeWord, bool resetToggles,
                              bool rebuildKeyins, bool takeActiveSettings, bool elementMask)
{
    if (!record)
        return TLLIB_ERROR;
    TLLIB_SYMBOLOGYDIALOG* body = &record->settings;
    clearTogglesAndKeyin(body, resetToggles, rebuildKeyins);
    // A group keeps everything but its toggles, key-ins and key-in order.
    if (feature_isGroup(record))
        return TLLIB_SUCCESS;

    // Noted before fillEmptyValues writes a default level name, as afterwards an empty level could
    // no longer be told from a chosen one. feature_getActiveSettings is given this answer.
    const bool levelWasEmpty = body->symbology.levelName[0] == 0;
    DefaultOptions o{valueToggles, resetToggles, rebuildKeyins, takeActiveSettings, closedShapesAsLinear(), false};
    o.defaulted = fillEmptyValues(body);
    defaultDimensionScale(body);
    // A reset also puts this operator back to 2; it is a value and not a toggle, so the clearing
    // above is not relied on for it.
    if (resetToggles)
        body->symbology.tagCountOperator = 2;
    if (resetToggles && valueToggles)
        attributeAndStyleToggles(body);
    applyTypeDefaults(body, o, typeWord);
    if (typeWord)
        nameFromSymbology(record);
    defaultScales(record, takeActiveSettings, levelWasEmpty);
    if (elementMask)
        featureDefaults_setElmTypeMask(body, body->featureType, o.closedAsLinear);
    // Last on purpose: the key-in is composed from the finished body, so a value changed after
    // this line would be missing from it.
    if (rebuildKeyins)
        featureKeyin_getKeyinFromDialog(body, body->keyin);
    return TLLIB_SUCCESS;
}

bool fteDialog_anyRangesOn(const TLLIB_SYMBOLOGYDIALOG* s)
{
    if (!s)
        return false;
    // The four ranges common to the feature types count for each of them and are tested first.
    if (s->levelRangeToggle || s->colourRangeToggle || s->weightRangeToggle || s->lineStyleRangeToggle)
        return true;
    // The others count just where the type uses them, so a range left switched on from another
    // feature type is ignored. Dimensions and notes look at the dimension style but not at the
    // font, texts the other way round.
    switch (s->featureType) {
    case FEATURE_TYPE_CELL: return s->cellScaleXRangeToggle || s->cellScaleYRangeToggle || s->cellScaleZRangeToggle;
    case FEATURE_TYPE_TEXT:
        return s->fontRangeToggle || s->textWidthRangeToggle || s->textHeightRangeToggle || s->textStyleRangeToggle;
    case FEATURE_TYPE_DIMENSION:
    case FEATURE_TYPE_NOTE:
        return s->textWidthRangeToggle || s->textHeightRangeToggle || s->textStyleRangeToggle || s->dimStyleRangeToggle;
    default: return false;
    }
}
