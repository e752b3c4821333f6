// Scans of a model's elements under the step contract of mdlScanCriteria.h.
#include "mdlScanCriteria.h"
#include "mdlScanCriteriaDriver.h"

#include <algorithm>
#include <vector>

#include "dgnStore.h"
#include "mdlBitMask.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"

// One scan's settings together with its place in the model. The setters fill it, passes() reads
// the tests, and mdlScanCriteria_scan moves nextPos on, so successive calls continue where the
// last one ended. A new object has its tests off and lets any visited element through.
struct ScanCriteria
{
    DgnModelRef* model = nullptr;
    // tests
    bool typeTest = false;
    // Index 0 stays false, since the setters take types 1 to 255 only.
    std::vector<bool> types = std::vector<bool>(256, false);  // by type number
    bool drawnOnly = false;
    BitMaskP levelMask = nullptr;  // null: no level test
    bool ownsLevelMask = false;
    // A propMask of 0 turns the test off. The masked properties are compared with the whole
    // propValue, so propValue may have bits only inside propMask: with mask 0x0300 and value
    // 0x0100, properties 0x0500 pass.
    UInt16 propValue = 0, propMask = 0;
    bool attrTest = false;
    // Counted in 16-bit words from the start of the linkage, header included.
    int attrFirstWord = 0;
    int attrMode = EXTATTR_MODE_Has;
    ExtendedAttrBuf attr{};
    bool groupTest = false;
    UInt32 groupLow = 0, groupHigh = 0;
    bool timeTest = false;
    double timeStart = 0.0, timeEnd = 0.0;
    // what is handed over
    int returnType = MSSCANCRIT_RETURN_FILEPOS;
    bool onePerCall = false;
    bool nestCells = false;
    ScanElmDscrCallback callback = nullptr;
    void* userData = nullptr;
    UInt32 nextPos = 0;  // the next call looks at positions from here
};

namespace {

// Frees the mask only when the criteria own it; either way the level test is off afterwards.
void releaseLevelMask(ScanCriteria* c)
{
    if (c->ownsLevelMask && c->levelMask)
        mdlBitMask_free(&c->levelMask);
    c->levelMask = nullptr;
    c->ownsLevelMask = false;
}

bool isCellHeader(const ElementRefEntry* e) { return (e->el()->ehdr.type & 0xFF) == ELMTYPE_CellHeader; }

// Nest-cells takes effect only when file positions are returned; a descriptor scan stays on
// top-level elements whatever the flag says.
bool nesting(const ScanCriteria* c) { return c->nestCells && c->returnType == MSSCANCRIT_RETURN_FILEPOS; }

// An element the scan visits: a top-level element, or with nest-cells a
// component whose complex headers are all cells; deleted ones are passed
// over.
bool visited(const ScanCriteria* c, const ElementRefEntry* e)
{
    if (e->el()->ehdr.flags & ELMFLAG_Deleted)
        return false;
    // One parent that is not a cell excludes e: a line in a chain in a cell is passed over, while
    // a line in a cell in a cell is visited.
    for (const ElementRefEntry* p = e->parent; p; p = p->parent)
        if (!nesting(c) || !isCellHeader(p))
            return false;
    return true;
}

// The index of the first visited element at or after index i; the element
// count when there is none.
size_t nextVisited(const ScanCriteria* c, const DgnModel* m, size_t i)
{
    while (i < m->elements.size() && !visited(c, m->elements[i].get()))
        ++i;
    return i;
}

// A binary search, so m->elements must be in ascending filePos order. A position between two
// elements gives the later one: with elements at 10 and 20, position 11 gives index 1.
size_t firstAtOrAfter(const DgnModel* m, UInt32 filePos)
{
    auto it = std::lower_bound(m->elements.begin(), m->elements.end(), filePos,
                               [](const std::unique_ptr<ElementRefEntry>& e, UInt32 pos) { return e->filePos < pos; });
    return static_cast<size_t>(it - m->elements.begin());
}

// A cell visited with its components one by one is read by itself; any
// other element is read whole.
bool cannotRead(const ScanCriteria* c, const ElementRefEntry* e)
{
    return nesting(c) && isCellHeader(e) ? e->unreadable : dgnStore_isUnreadable(e);
}

struct AttrMatch
{
    const ScanCriteria* criteria;
    bool found;
};

// Called by the linkage walk in hasMatchingLinkage; a match is reported through AttrMatch, not
// through the return value. Only the bits set in mask[i] are compared, so a zero mask word accepts
// anything.
int matchLinkage(UInt16 /*linkageId*/, const LinkageHeader* linkage, void* userArg)
{
    auto* match = static_cast<AttrMatch*>(userArg);
    const ExtendedAttrBuf& a = match->criteria->attr;
    int words = mdlLinkage_getWords(linkage);
    int first = match->criteria->attrFirstWord;
    // The pattern must fit inside the linkage, or the loop would read past its end: first word 2
    // with 3 pattern words needs a linkage of at least 5 words.
    if (first + a.numWords > words)
        return 0;
    const UInt16* w = reinterpret_cast<const UInt16*>(linkage) + first;
    for (int i = 0; i < a.numWords; ++i)
        if ((w[i] & a.mask[i]) != (a.data[i] & a.mask[i]))
            return 0;
    match->found = true;
    return 0;  // the walk removes nothing
}

// True when one of the element's linkages matches the attribute pattern.
bool hasMatchingLinkage(const ScanCriteria* c, const ElementRefEntry* e)
{
    // The linkage walk takes a record it may change: give it a copy.
    std::vector<uint8_t> copy(e->data);
    AttrMatch match{c, false};
    mdlLinkage_deleteFromElement(reinterpret_cast<MSElement*>(copy.data()), matchLinkage, &match);
    return match.found;
}

// The level test: a complex header (cell, chain, ...) is on every level of
// its components too, since its symbology is read from them; a header on a
// level of its own would otherwise hide its components' feature.
bool onMaskLevel(const BitMaskP mask, const ElementRefEntry* e)
{
    UInt32 level = e->el()->ehdr.level;
    // Level numbers start at 1 and mask bits at 0, so level 1 tests bit 0. Level 0 has no bit, but
    // such a header can still pass through one of its components.
    if (level != 0 && mdlBitMask_testBit(mask, level - 1))
        return true;
    for (const ElementRefEntry* child : e->children)
        if (child && onMaskLevel(mask, child))
            return true;
    return false;
}

// An element must pass every test that is on. The attribute test copies the whole record, so it
// runs only for elements that got through the others.
bool passes(const ScanCriteria* c, const ElementRefEntry* e)
{
    const MSElement* el = e->el();
    const Elm_hdr& h = el->ehdr;
    if (c->typeTest && !c->types[h.type & 0xFF])
        return false;
    // The display header may be read only if the record is flagged graphic and is long enough to
    // hold it; the later reads of hdr.dhdr depend on this.
    bool graphic = (h.flags & ELMFLAG_Graphic) != 0 && e->data.size() >= static_cast<size_t>(DISP_HEADER_END);
    if (c->drawnOnly && !graphic)
        return false;
    if (c->levelMask && !onMaskLevel(c->levelMask, e))
        return false;
    // Without a display header the properties count as 0, so such an element passes the properties
    // test only when propValue is 0.
    UInt16 props = graphic ? el->hdr.dhdr.props : 0;
    if (c->propMask && (props & c->propMask) != c->propValue)
        return false;
    // Both ends of the range are included, and an element without a display header fails whatever
    // the range.
    if (c->groupTest &&
        (!graphic || el->hdr.dhdr.graphicGroup < c->groupLow || el->hdr.dhdr.graphicGroup > c->groupHigh))
        return false;
    if (c->timeTest && (h.lastModified < c->timeStart || h.lastModified > c->timeEnd))
        return false;
    // In Has mode an element needs a matching linkage. In the other mode it must have none, so an
    // element with no linkages at all passes.
    if (c->attrTest && hasMatchingLinkage(c, e) != (c->attrMode == EXTATTR_MODE_Has))
        return false;
    return true;
}

bool validType(int type) { return type >= 1 && type <= 255; }

}  // namespace

ScanCriteriaP mdlScanCriteria_create() { return new ScanCriteria; }

StatusInt mdlScanCriteria_free(ScanCriteriaP criteria)
{
    if (!criteria)
        return ERROR;
    releaseLevelMask(criteria);
    delete criteria;
    return SUCCESS;
}

// Resets the scan position, so a start position has to be set after the model. The tests are kept.
StatusInt mdlScanCriteria_setModel(ScanCriteriaP criteria, DgnModelRefP model)
{
    if (!criteria)
        return ERROR;
    criteria->model = model;
    criteria->nextPos = 0;
    return SUCCESS;
}

DgnModelRefP mdlScanCriteria_getModel(ScanCriteriaP criteria) { return criteria ? criteria->model : nullptr; }

StatusInt mdlScanCriteria_setElementTypeTest(ScanCriteriaP criteria, const int* types, int count)
{
    if (!criteria)
        return ERROR;
    if (!types || count <= 0) {
        criteria->typeTest = false;
        criteria->types.assign(256, false);
        return SUCCESS;
    }
    // The whole list is checked before the old set is cleared, so one bad type leaves the criteria
    // as they were.
    if (!std::all_of(types, types + count, validType))
        return ERROR;
    criteria->types.assign(256, false);
    for (int i = 0; i < count; ++i)
        criteria->types[static_cast<size_t>(types[i])] = true;
    criteria->typeTest = true;
    return SUCCESS;
}

// Bit n of the mask stands for type n + 1: type 10 is bit 1 of byte 1 (9 / 8 = 1, 9 % 8 = 1).
// Types past the end of a short mask are off, and the last bit of a 32-byte mask, which would be
// type 256, is ignored.
StatusInt mdlScanCriteria_setElementTypeMask(ScanCriteriaP criteria, const byte* mask, int length)
{
    if (!criteria || !mask || length < 1 || length > 32)
        return ERROR;
    criteria->types.assign(256, false);
    for (int type = 1; type <= length * 8 && type < 256; ++type)
        criteria->types[static_cast<size_t>(type)] = (mask[(type - 1) / 8] >> ((type - 1) % 8)) & 1;
    criteria->typeTest = true;
    return SUCCESS;
}

StatusInt mdlScanCriteria_addSingleElementTypeTest(ScanCriteriaP criteria, int type)
{
    if (!criteria || !validType(type))
        return ERROR;
    // The first type added starts from an empty set; later ones widen the set already there,
    // including one made by the list or mask setter.
    if (!criteria->typeTest) {
        criteria->types.assign(256, false);
        criteria->typeTest = true;
    }
    criteria->types[static_cast<size_t>(type)] = true;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setDrawnElements(ScanCriteriaP criteria)
{
    if (!criteria)
        return ERROR;
    criteria->drawnOnly = true;
    return SUCCESS;
}

// An owned mask is freed when another replaces it or when the criteria are freed. A mask that is
// not owned must outlive its use here. Null turns the test off.
StatusInt mdlScanCriteria_setLevelTest(ScanCriteriaP criteria, BitMaskP levelMask, bool owned)
{
    if (!criteria)
        return ERROR;
    // Setting the same mask again must not free it, because it is stored again just below; only
    // its ownership changes.
    if (criteria->levelMask != levelMask)
        releaseLevelMask(criteria);
    criteria->levelMask = levelMask;
    criteria->ownsLevelMask = levelMask && owned;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setPropertiesTest(ScanCriteriaP criteria, UInt16 value, UInt16 mask)
{
    if (!criteria)
        return ERROR;
    criteria->propValue = value;
    criteria->propMask = mask;
    return SUCCESS;
}

// A null pattern turns the test off. The pattern is copied, so the caller's buffer need not stay
// alive; a rejected one leaves the former test in place.
StatusInt mdlScanCriteria_setAttributeTest(ScanCriteriaP criteria, int firstWord, int mode,
                                           const ExtendedAttrBuf* pattern)
{
    if (!criteria)
        return ERROR;
    if (!pattern) {
        criteria->attrTest = false;
        return SUCCESS;
    }
    if (firstWord < 0 || (mode != EXTATTR_MODE_Has && mode != EXTATTR_MODE_HasNot) || pattern->numWords < 1 ||
        pattern->numWords > EXTATTR_MAX_WORDS)
        return ERROR;
    criteria->attrTest = true;
    criteria->attrFirstWord = firstWord;
    criteria->attrMode = mode;
    criteria->attr = *pattern;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setGraphicGroupTest(ScanCriteriaP criteria, UInt32 low, UInt32 high)
{
    if (!criteria)
        return ERROR;
    criteria->groupTest = true;
    criteria->groupLow = low;
    criteria->groupHigh = high;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setTimeTest(ScanCriteriaP criteria, double start, double end)
{
    if (!criteria)
        return ERROR;
    criteria->timeTest = true;
    criteria->timeStart = start;
    criteria->timeEnd = end;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setReturnType(ScanCriteriaP criteria, int returnType, bool oneElementPerCall, bool nestCells)
{
    if (!criteria || (returnType != MSSCANCRIT_RETURN_FILEPOS && returnType != MSSCANCRIT_ITERATE_ELMDSCR))
        return ERROR;
    criteria->returnType = returnType;
    criteria->onePerCall = oneElementPerCall;
    criteria->nestCells = nestCells;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setElmDscrCallback(ScanCriteriaP criteria, ScanElmDscrCallback callback, void* userData)
{
    if (!criteria)
        return ERROR;
    criteria->callback = callback;
    criteria->userData = userData;
    return SUCCESS;
}

StatusInt mdlScanCriteria_setStartFilePos(ScanCriteriaP criteria, UInt32 filePos)
{
    if (!criteria)
        return ERROR;
    criteria->nextPos = filePos;
    return SUCCESS;
}

UInt32 mdlScanCriteria_getCurrentFilePos(ScanCriteriaP criteria) { return criteria ? criteria->nextPos : 0; }

// Walks the visited elements from nextPos and hands over those that pass, as positions in buffer
// or as descriptors to the callback. It ends when the buffer is full, the callback returns
// nonzero, an element cannot be read or the model ends. The position to go on from is left in
// nextPos and in *filePos.
int mdlScanCriteria_scan(ScanCriteriaP criteria, UInt32* buffer, int capacity, int* count, UInt32* filePos)
{
    if (count)
        *count = 0;
    bool descriptors = criteria && criteria->returnType == MSSCANCRIT_ITERATE_ELMDSCR;
    // A position scan needs room for at least one entry. A descriptor scan needs a callback
    // instead, and its buffer is optional.
    if (!criteria || !criteria->model || !criteria->model->model || (!descriptors && (!buffer || capacity < 1)) ||
        (descriptors && !criteria->callback)) {
        if (filePos && criteria)
            *filePos = criteria->nextPos;
        return END_OF_DGN;
    }
    // Zero means go on from the stored position; any other value moves the scan there first.
    if (filePos && *filePos != 0 && *filePos != criteria->nextPos)
        criteria->nextPos = *filePos;
    const DgnModel* m = criteria->model->model;
    int limit = criteria->onePerCall ? 1 : capacity;
    int found = 0;
    int status = END_OF_DGN;
    size_t i = nextVisited(criteria, m, firstAtOrAfter(m, criteria->nextPos));
    while (i < m->elements.size()) {
        ElementRefEntry* e = m->elements[i].get();
        criteria->nextPos = e->filePos;  // the scan stands at e
        // Positions already found are returned first, with the scan still standing at e. The next
        // call then meets e at once with nothing found and reports it unreadable, and keeps doing
        // so until the caller sets a position past it.
        if (cannotRead(criteria, e)) {
            status = found > 0 ? ELEMENTS_RETURNED : ELEMENT_UNREADABLE;
            break;
        }
        // Worked out before the callback runs. It also replaces any start position the callback
        // sets on these criteria.
        size_t next = nextVisited(criteria, m, i + 1);
        UInt32 after = next < m->elements.size() ? m->elements[next]->filePos : m->nextFilePos;
        if (passes(criteria, e)) {
            if (descriptors) {
                MSElementDescrP d = nullptr;
                if (mdlElmdscr_read(&d, e->filePos, criteria->model, 0, nullptr) == 0) {
                    status = ELEMENT_UNREADABLE;
                    break;
                }
                int stop = criteria->callback(d, criteria->userData, criteria);
                // The descriptor lives only for the duration of the callback, which must not keep
                // the pointer.
                mdlElmdscr_freeAll(&d);
                if (stop != 0) {
                    if (buffer && capacity > 0)
                        buffer[0] = e->filePos;
                    found = 1;
                    criteria->nextPos = after;
                    status = ELEMENTS_RETURNED;
                    break;
                }
            } else {
                buffer[found++] = e->filePos;
            }
        }
        criteria->nextPos = after;
        i = next;
        if (!descriptors && found == limit) {
            status = ELEMENTS_RETURNED;
            break;
        }
    }
    // Reaching the end with positions in the buffer still counts as elements returned; the call
    // after that finds nothing and gives END_OF_DGN.
    if (i >= m->elements.size()) {
        criteria->nextPos = m->nextFilePos;
        if (!descriptors && found > 0)
            status = ELEMENTS_RETURNED;
    }
    if (count)
        *count = status == ELEMENT_UNREADABLE ? 0 : found;
    if (filePos)
        *filePos = criteria->nextPos;
    return status;
}

StatusInt dgnhost_setElementCorrupt(DgnModelRefP model, UInt32 filePos, bool corrupt)
{
    ElementRefEntry* e = model ? dgnStore_findByPos(model->model, filePos) : nullptr;
    if (!e)
        return ERROR;
    e->corrupt = corrupt;
    return SUCCESS;
}

// Sets the flag that cannotRead checks, directly for a cell whose components are visited one by
// one.
StatusInt dgnhost_setElementUnreadable(DgnModelRefP model, UInt32 filePos, bool unreadable)
{
    ElementRefEntry* e = model ? dgnStore_findByPos(model->model, filePos) : nullptr;
    if (!e)
        return ERROR;
    e->unreadable = unreadable;
    return SUCCESS;
}
