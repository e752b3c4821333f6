/*
 * Keeps highlights, the display set and the element-locate settings in one LocateState shared by
 * the whole process, and searches the active model with those settings. The mdlLocate_ setters
 * choose which types, locks and filter apply; locatePrivate_find reads them through locatable and
 * hands back a match without storing it. locatePrivate_setCurrent records the match, and
 * mdlLocate_getCurrentElement then reports it. The dgnhost_ functions read the highlight and
 * display-set state back, or reset everything at once.
 */
#include "mdlLocate.h"
#include "mdlLocateDriver.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <vector>

#include "dgnStore.h"
#include "mdlElement.h"
#include "mdlLocatePrivate.h"
#include "mdlModelRef.h"

namespace {

struct LocateState
{
    std::vector<ElementRef> hilited;         // persistent highlight
    std::map<ElementRef, int> pathToggles;   // display-path highlight: toggles since the reset
    std::map<ElementRef, bool> pathHilited;  // display-path highlight shown now
    std::vector<ElementRef> displaySet;
    // Element locate.
    std::bitset<128> searchMask = allTypes();
    bool allowLocked = false;
    LocateFunc_PreLocate preLocate = nullptr;
    UInt32 currentPos = 0;  // the located element; 0 none
    // Null whenever currentPos is 0; locatePrivate_setCurrent keeps the two in step.
    DgnModelRefP currentModel = nullptr;

    // Sets all 128 bits and then clears bit 0, so types 1 to 127 pass and type 0 does not.
    static std::bitset<128> allTypes() { return std::bitset<128>().set().reset(0); }
};

// The function-local static is built on the first call, so no caller depends on initialization
// order between source files.
LocateState& state()
{
    static LocateState s;
    return s;
}

}  // namespace

// Each ref is held once. Highlighting it again still returns SUCCESS, and a single unhilite then
// removes it.
StatusInt mdlLocate_hiliteElement(ElementRef ref, DgnModelRefP model, bool persistent)
{
    if (!ref)
        return ERROR;
    auto& list = state().hilited;
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
    return SUCCESS;
}

StatusInt mdlLocate_unhiliteElement(ElementRef ref, DgnModelRefP model)
{
    auto& list = state().hilited;
    auto it = std::find(list.begin(), list.end(), ref);
    if (!ref || it == list.end())
        return ERROR;
    list.erase(it);
    return SUCCESS;
}

void mdlLocate_clearHilited(bool redraw) { state().hilited.clear(); }

// Two records are kept per ref: a running count and the state shown now. After two toggles the
// count is 2 and the highlight is off.
StatusInt mdlDisplayPath_toggleHilite(ElementRef ref, DgnModelRefP model)
{
    if (!ref)
        return ERROR;
    ++state().pathToggles[ref];
    // The map creates a missing entry as false, so the first toggle turns the highlight on.
    state().pathHilited[ref] = !state().pathHilited[ref];
    return SUCCESS;
}

// Turns the highlight off but leaves the toggle count, which lasts until dgnhost_resetLocate.
StatusInt mdlDisplayPath_clearHilite(ElementRef ref, DgnModelRefP model)
{
    if (!ref)
        return ERROR;
    state().pathHilited[ref] = false;
    return SUCCESS;
}

StatusInt mdlDisplaySet_addElement(ElementRef ref, DgnModelRefP model)
{
    if (!ref)
        return ERROR;
    auto& set = state().displaySet;
    if (std::find(set.begin(), set.end(), ref) == set.end())
        set.push_back(ref);
    return SUCCESS;
}

void mdlDisplaySet_clear() { state().displaySet.clear(); }

bool mdlDisplaySet_isActive() { return !state().displaySet.empty(); }

int dgnhost_hilitedCount() { return static_cast<int>(state().hilited.size()); }

bool dgnhost_isHilited(ElementRef ref)
{
    auto& list = state().hilited;
    return std::find(list.begin(), list.end(), ref) != list.end();
}

int dgnhost_displayPathToggles(ElementRef ref)
{
    // Uses find instead of the index operator, so that asking about an unknown ref adds no entry.
    auto it = state().pathToggles.find(ref);
    return it == state().pathToggles.end() ? 0 : it->second;
}

bool dgnhost_isDisplayPathHilited(ElementRef ref)
{
    auto it = state().pathHilited.find(ref);
    return it != state().pathHilited.end() && it->second;
}

int dgnhost_displaySetCount() { return static_cast<int>(state().displaySet.size()); }

// Goes further than mdlLocate_init: highlights, display set and located element are dropped along
// with the search settings.
void dgnhost_resetLocate() { state() = LocateState(); }

// ---- element locate ---------------------------------------------------------------------

namespace {

// The point lies in the element's range in X and Y, widened by the tolerance.
bool rangeHolds(const MSElement* el, const DPoint3d& p, double tolerance)
{
    DRange3d r;
    if (mdlElement_extractRange(&r, el) != SUCCESS)
        return false;
    return p.x >= r.low.x - tolerance && p.x <= r.high.x + tolerance && p.y >= r.low.y - tolerance &&
           p.y <= r.high.y + tolerance;
}

// The tests every located element passes (the point aside).
bool locatable(const ElementRefEntry& entry, DgnModelRefP model)
{
    const LocateState& s = state();
    const MSElement* el = entry.el();
    // The cheap flag, type and lock tests come first, so the caller's filter sees just the
    // elements that passed them.
    UInt16 flags = el->ehdr.flags;
    if ((flags & ELMFLAG_Deleted) || !(flags & ELMFLAG_Graphic) || dgnStore_isUnreadable(&entry))
        return false;
    // The size test must precede test(), which throws for a position outside the bitset.
    if (el->ehdr.type >= s.searchMask.size() || !s.searchMask.test(el->ehdr.type))
        return false;
    if ((flags & ELMFLAG_Locked) && !s.allowLocked)
        return false;
    // With no filter set the element passes; otherwise any answer but Reject accepts it.
    return !s.preLocate || s.preLocate(LOCATE_ACTION_Plain, el, entry.filePos, model) != LOCATE_FILTER_Reject;
}

}  // namespace

// Restores the search settings alone; the current element and the highlights stay as they are.
void mdlLocate_init()
{
    LocateState& s = state();
    s.searchMask = LocateState::allTypes();
    s.allowLocked = false;
    s.preLocate = nullptr;
}

void mdlLocate_normal() { state().allowLocked = false; }

void mdlLocate_allowLocked() { state().allowLocked = true; }

// Replaces the whole mask with the listed types. Duplicates do no harm, and a count of 0 gives an
// empty mask, with which no element can be located.
StatusInt mdlLocate_setElemSearchMask(int count, const int* types)
{
    if (count > 0 && !types)
        return ERROR;
    // Built in a local first, so a bad type halfway through the list leaves the old mask in force.
    std::bitset<128> mask;
    for (int i = 0; i < count; ++i) {
        if (types[i] < 1 || types[i] > 127)
            return ERROR;
        mask.set(static_cast<size_t>(types[i]));
    }
    state().searchMask = mask;
    return SUCCESS;
}

void mdlLocate_setPreLocateFunction(LocateFunc_PreLocate filter) { state().preLocate = filter; }

StatusInt mdlLocate_getCurrentElement(UInt32* filePos, DgnModelRefP* model)
{
    const LocateState& s = state();
    if (s.currentPos == 0)
        return ERROR;
    if (filePos)
        *filePos = s.currentPos;
    if (model)
        *model = s.currentModel;
    return SUCCESS;
}

// The outputs are written on success alone, and must not be null. The located element is not
// changed here; that is the job of locatePrivate_setCurrent.
StatusInt locatePrivate_find(const DPoint3d& uors, UInt32 pickedPos, UInt32* filePos, DgnModelRefP* model, DPoint3d* at)
{
    DgnModelRefP active = dgnStore_active();
    if (!active || !active->model)
        return ERROR;
    if (pickedPos != 0) {
        ElementRefEntry* entry = dgnStore_findByPos(active->model, pickedPos);
        DRange3d r;
        // A component of a complex element has a parent and cannot be picked by itself.
        if (!entry || entry->parent || !locatable(*entry, active) ||
            mdlElement_extractRange(&r, entry->el()) != SUCCESS)
            return ERROR;
        *at = DPoint3d{(r.low.x + r.high.x) / 2, (r.low.y + r.high.y) / 2, (r.low.z + r.high.z) / 2};
        *filePos = pickedPos;
        *model = active;
        return SUCCESS;
    }
    // One master unit in UORs. With 10 UORs per sub unit and 100 sub units per master it is 1000,
    // so a range starting at x = 5000 accepts points from x = 4000.
    double tolerance = mdlModelRef_getUorPerMaster(active);
    for (ElementRefEntry* entry = dgnStore_nextTopLevel(active->model, 0); entry;
         entry = dgnStore_nextTopLevel(active->model, entry->filePos)) {
        // The first element that passes wins, even if a later one is nearer. The range is tested
        // first, so the filter is not called for elements away from the point.
        if (rangeHolds(entry->el(), uors, tolerance) && locatable(*entry, active)) {
            *filePos = entry->filePos;
            *model = active;
            *at = uors;
            return SUCCESS;
        }
    }
    return ERROR;
}

void locatePrivate_setCurrent(UInt32 filePos, DgnModelRefP model)
{
    state().currentPos = filePos;
    state().currentModel = filePos ? model : nullptr;
}
