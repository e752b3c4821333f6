// toolsLocate: the pre-locate filters of the locate tools.
//
// The filters answer the host's pre-locate question for an element: neutral
// (TOOLSLOCATE_FILTER_NEUTRAL, the host decides) or rejected
// (TOOLSLOCATE_FILTER_REJECT, the element cannot be picked). An orphan cell
// is a cell header without a name.
#pragma once
#include "msElement.h"

struct DgnModelRef;

constexpr int TOOLSLOCATE_FILTER_REJECT = 0;
constexpr int TOOLSLOCATE_FILTER_NEUTRAL = 1;
// The host's plain locate action; filters leave every other action alone.
constexpr int TOOLSLOCATE_ACTION_LOCATE = 0;

// The switches of the general filter: orphan cells may be picked; elements
// that cannot be selected (shared-cell definitions) may be picked.
void toolsLocate_setFilterSwitches(bool allowOrphanCells, bool anySelectable);
// The general filter: neutral for another action or no element; rejects an
// orphan cell unless allowed and, unless anySelectable, an element that
// cannot be selected; neutral otherwise.
int toolsLocate_generalFilter(int action, const MSElement* element, DgnModelRef* model);
// The cell filter: neutral for cells and shared cells that have a name;
// rejects orphan cells and every other type.
int toolsLocate_cellFilter(int action, const MSElement* element, DgnModelRef* model);
