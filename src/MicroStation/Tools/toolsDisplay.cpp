// toolsDisplay: zoom factor, flash timer and display set.
#include "toolsDisplay.h"

#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "mdlView.h"
#include "elementRef.h"
#include "tlDgnFile.h"

double toolsDisplay_getZoomFactor(double percent) { return percent > 0 ? 100.0 / percent - 1.0 : 1.0; }

int toolsDisplay_cancelTimer(int32_t* timer, UInt64 elementId, DgnModelRef* model)
{
    if (!timer || *timer <= 0)
        return 0;
    mdlSystem_cancelTimer(*timer);
    *timer = 0;
    DgnModel* dgnModel = model && elementId ? mdlModelRef_getDgnModel(model) : nullptr;
    ElementRef ref = dgnModel ? dgnModel_findElementByID(dgnModel, elementId) : nullptr;
    if (ref)
        mdlDisplayPath_clearHilite(ref, model);
    return 0;
}

void toolsDisplay_clearDisplay(int view, bool clearSelection, bool redraw)
{
    if (clearSelection)
        mdlSelect_freeAll();
    if (!tlDgnFile_getActiveModel())
        return;
    mdlDisplaySet_clear();
    ViewFlags flags;
    if (mdlView_getFlags(&flags, view) == SUCCESS) {
        flags.words[2] &= ~VIEWFLAGS_DisplaySet_2;
        mdlView_setFlags(&flags, view);
    }
    if (redraw)
        mdlView_updateSingle(view);
}
