// Transient displays of element descriptors.
#include "mdlTransient.h"
#include "mdlTransientDriver.h"

#include <vector>

#include "mdlElmdscr.h"

// Owns the descriptor copies; mdlTransient_free releases them.
struct TransientDisplay
{
    std::vector<MSElementDescrP> descriptors;  // owned copies
    UInt16 viewMask = 0;
    bool shown = false;
};

namespace {

struct TransientState
{
    int live = 0;  // transients made and not yet freed
};

TransientState& state()
{
    static TransientState s;
    return s;
}

}  // namespace

// Adds a copy of the descriptor, making the transient first when none is passed in. The caller
// keeps its own descriptor. On failure it returns null but leaves an existing transient as it was,
// so the caller should not overwrite its only pointer with the result.
TransDescrP mdlTransient_addElemDescr(TransDescrP transient, MSElementDescrP descriptor, UInt16 viewMask)
{
    MSElementDescrP copy = nullptr;
    // The copy comes before the allocation, so a failed copy leaves neither an empty transient nor
    // a wrong live count.
    if (!descriptor || mdlElmdscr_duplicate(&copy, descriptor) != SUCCESS || !copy)
        return nullptr;
    if (!transient) {
        transient = new TransientDisplay;
        ++state().live;
    }
    transient->descriptors.push_back(copy);
    // The latest mask replaces the earlier one for the whole transient, not just for the new
    // descriptor.
    transient->viewMask = viewMask;
    transient->shown = true;
    return transient;
}

// Hides the transient but keeps its descriptors; adding another one shows it again.
void mdlTransient_eraseDisplay(TransDescrP transient, bool /*updateViews*/)
{
    if (transient)
        transient->shown = false;
}

// Sets the caller's pointer to null, so a second call through the same pointer does nothing and
// the live count drops once.
void mdlTransient_free(TransDescrP* transient)
{
    if (!transient || !*transient)
        return;
    for (MSElementDescrP& d : (*transient)->descriptors)
        mdlElmdscr_freeAll(&d);
    delete *transient;
    *transient = nullptr;
    --state().live;
}

bool dgnhost_transientIsShown(TransDescrP transient) { return transient && transient->shown; }

UInt16 dgnhost_transientViewMask(TransDescrP transient) { return transient ? transient->viewMask : 0; }

int dgnhost_transientDescrCount(TransDescrP transient)
{
    return transient ? static_cast<int>(transient->descriptors.size()) : 0;
}

int dgnhost_transientCount() { return state().live; }
