/*
 * Keeps a single process-wide copy of the most recently initialized drawing composition options,
 * which the host can read back or clear.
 */
#include "mdlDrawingComposition.h"
#include "mdlDrawingCompositionDriver.h"

#include <optional>

namespace {

std::optional<DrawingCompositionOptions>& last()
{
    static std::optional<DrawingCompositionOptions> options;
    return options;
}

}  // namespace

// A null clipElement is refused here and again on initialize, since options can also be filled in
// by hand.
StatusInt mdlDrawingComposition_createOptions(DrawingCompositionOptions* options, ElementRef clipElement,
                                              DgnModelRefP namedViewRoot, bool create2D)
{
    if (!options || !clipElement)
        return ERROR;
    *options = {clipElement, namedViewRoot, create2D};
    return SUCCESS;
}

StatusInt mdlDrawingComposition_initialize(const DrawingCompositionOptions* options)
{
    if (!options || !options->clipElement)
        return ERROR;
    last() = *options;
    return SUCCESS;
}

// Null until an initialize succeeds and after a reset. The pointer leads into the shared copy, so
// the next initialize changes what it shows.
const DrawingCompositionOptions* dgnhost_lastDrawingComposition() { return last() ? &*last() : nullptr; }

void dgnhost_resetDrawingComposition() { last().reset(); }
