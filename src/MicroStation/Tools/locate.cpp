// locate: the accept step shared by the locate tools.
#include "locate.h"

#include "dlmSystem.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "tlDialog.h"

int locate_acceptFunc(LOCATE_ElementFunc function, UInt32 pickedFilePos, DgnModelRef* pickedModel)
{
    if (!function)
        return 0;
    // Without a selection set the picked element is the only one: the function gets true, its
    // result is ignored and 1 is returned. With one, the pick is ignored and each selected element
    // is passed with false.
    if (!mdlSelect_isActive()) {
        function(pickedFilePos, pickedModel, true);
        return 1;
    }
    UInt32* positions = nullptr;
    DgnModelRef** models = nullptr;
    int count = 0;
    if (mdlSelect_returnPositions(&positions, &models, &count) != SUCCESS)
        return 0;
    bool bar = count >= LOCATE_COMPLETIONBAR_MINIMUM;
    if (bar)
        tlDialog_statusOpenCompletionBar(u"Processing selection set... Press <RESET> to cancel");
    int called = 0, shown = 0;
    for (int i = 0; i < count; ++i) {
        // Counted before the call, so the element at which the loop stops is included in the
        // result.
        ++called;
        if (function(positions[i], models[i], false))
            break;
        if (mainUtility_handleUserAbort(u"Abort processing selection set?", gSettings.bGraphicsMode != 0))
            break;
        // Whole percents, redrawn only when they grow: with 200 elements, every second one.
        int percent = (i * 100) / count;
        if (bar && percent > shown) {
            tlDialog_statusUpdateCompletionBar(nullptr, percent);
            shown = percent;
        }
    }
    // Both breaks also arrive here, so a cancelled run cleans up like a complete one.
    dlmSystem_mdlFree(positions);
    dlmSystem_mdlFree(models);
    mdlSystem_extendedAbortEnable(false);
    if (bar)
        tlDialog_statusCloseCompletionBar();
    mdlState_startDefaultCommand();
    return called;
}
