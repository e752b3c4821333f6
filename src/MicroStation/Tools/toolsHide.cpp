// toolsHide: hiding the features that are not in use in the active model.
#include "toolsHide.h"

#include "conformDialog.h"
#include "mainSettings.h"
#include "toolsDisplay.h"

int toolsHide_unusedOff()
{
    return 0;
}

void toolsHide_clearHideMode(bool keep)
{
    if (keep)
        return;
    gSettings.dialog.conform.iHideMode = 0;
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, false, true);
    if (!gSettings.matchListRefreshing)
        conformDialog_updateDialog();
}
