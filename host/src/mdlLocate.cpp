#include "mdlLocate.h"

#include <algorithm>
#include <map>
#include <vector>

namespace {

struct LocateState
{
    std::vector<ElementRef> hilited;       // persistent highlight
    std::map<ElementRef, int> pathToggles;  // display-path highlight: toggles since the reset
    std::map<ElementRef, bool> pathHilited; // display-path highlight shown now
    std::vector<ElementRef> displaySet;
};

LocateState& state()
{
    static LocateState s;
    return s;
}

}  // namespace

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

StatusInt mdlDisplayPath_toggleHilite(ElementRef ref, DgnModelRefP model)
{
    if (!ref)
        return ERROR;
    ++state().pathToggles[ref];
    state().pathHilited[ref] = !state().pathHilited[ref];
    return SUCCESS;
}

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
    auto it = state().pathToggles.find(ref);
    return it == state().pathToggles.end() ? 0 : it->second;
}

bool dgnhost_isDisplayPathHilited(ElementRef ref)
{
    auto it = state().pathHilited.find(ref);
    return it != state().pathHilited.end() && it->second;
}

int dgnhost_displaySetCount() { return static_cast<int>(state().displaySet.size()); }

void dgnhost_resetLocate()
{
    state() = LocateState();
}
