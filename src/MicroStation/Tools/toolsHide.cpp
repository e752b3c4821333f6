// toolsHide: hiding the features that are not in use in the active model.
#include "toolsHide.h"

#include "conformDialog.h"
#include "dialog.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "toolsDisplay.h"

namespace {
bool featureListOpen() { return fteDialog_getListBoxP() != nullptr; }

void clearNotFoundMarks()
{
    featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_setNotFound, 0);
}
}  // namespace

int toolsHide_unusedOn()
{
    gSettings.HideUnusedFeatures = 1;
    if (!featureListOpen())
        return 0;
    clearNotFoundMarks();
    featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_checkNotFound, 0);
    dialog_refreshAllFeatureListBoxes();
    return 0;
}

int toolsHide_unusedOff()
{
    gSettings.HideUnusedFeatures = 0;
    if (!featureListOpen())
        return 0;
    clearNotFoundMarks();
    dialog_refreshAllFeatureListBoxes();
    return 0;
}

int cmd_trelvamond_tools_hideunused_on(const TChar*) { return toolsHide_unusedOn(); }

int cmd_trelvamond_tools_hideunused_off(const TChar*) { return toolsHide_unusedOff(); }

void toolsHide_clearHideMode(bool keep)
{
    if (keep)
        return;
    gSettings.dialog.conform.iHideMode = 0;
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, false, true);
    if (!gSettings.matchListRefreshing)
        conformDialog_updateDialog();
}
