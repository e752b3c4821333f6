#include "mdlLocate.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<ElementRef>& hilited()
{
    static std::vector<ElementRef> list;
    return list;
}
}  // namespace

StatusInt mdlLocate_hiliteElement(ElementRef ref, DgnModelRefP model, bool persistent)
{
    if (!ref)
        return ERROR;
    auto& list = hilited();
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
    return SUCCESS;
}

void mdlLocate_clearHilited(bool redraw) { hilited().clear(); }

int dgnhost_hilitedCount() { return static_cast<int>(hilited().size()); }

bool dgnhost_isHilited(ElementRef ref)
{
    auto& list = hilited();
    return std::find(list.begin(), list.end(), ref) != list.end();
}
