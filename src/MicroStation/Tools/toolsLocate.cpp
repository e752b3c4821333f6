// toolsLocate: the pre-locate filters of the locate tools.
#include "toolsLocate.h"

#include "comSymb.h"
#include "mdlCell.h"
#include "mdlElement.h"
#include "tlSharedCell.h"

namespace {
struct LocateState
{
    bool allowOrphanCells = false;
    bool anySelectable = false;
};

LocateState& state()
{
    static LocateState s;
    return s;
}

// A cell header or shared-cell instance that carries a name.
bool isNamedCell(const MSElement* element, DgnModelRef* model)
{
    TChar name[512] = {};
    switch (mdlElement_getType(element)) {
    case ELMTYPE_CellHeader:
        return mdlCell_extractName(name, 511, element) == SUCCESS && name[0];
    case ELMTYPE_SharedCell:
        return tlSharedCell_extract(nullptr, nullptr, nullptr, nullptr, nullptr, name, 511, element, model) == 0 &&
               name[0];
    default:
        return false;
    }
}

bool isOrphanCell(const MSElement* element, DgnModelRef* model)
{
    return mdlElement_getType(element) == ELMTYPE_CellHeader && !isNamedCell(element, model);
}
}  // namespace

void toolsLocate_setFilterSwitches(bool allowOrphanCells, bool anySelectable)
{
    state().allowOrphanCells = allowOrphanCells;
    state().anySelectable = anySelectable;
}

int toolsLocate_generalFilter(int action, const MSElement* element, DgnModelRef* model)
{
    if (action != TOOLSLOCATE_ACTION_LOCATE || !element)
        return TOOLSLOCATE_FILTER_NEUTRAL;
    if (!state().allowOrphanCells && isOrphanCell(element, model))
        return TOOLSLOCATE_FILTER_REJECT;
    if (!state().anySelectable && !comSymb_elmIsSelectable(element))
        return TOOLSLOCATE_FILTER_REJECT;
    return TOOLSLOCATE_FILTER_NEUTRAL;
}

int toolsLocate_cellFilter(int action, const MSElement* element, DgnModelRef* model)
{
    if (action != TOOLSLOCATE_ACTION_LOCATE || !element)
        return TOOLSLOCATE_FILTER_NEUTRAL;
    return isNamedCell(element, model) ? TOOLSLOCATE_FILTER_NEUTRAL : TOOLSLOCATE_FILTER_REJECT;
}
