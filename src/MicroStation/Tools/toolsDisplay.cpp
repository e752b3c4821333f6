// toolsDisplay: zoom factor, flash timer and display set.
#include "toolsDisplay.h"

#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSystemRun.h"
#include "mdlView.h"
#include "elementRef.h"
#include "tlDgnFile.h"
#include "errorMsg.h"
#include "mainSettings.h"
#include "mdlInput.h"
#include "mdlSystemTask.h"
#include "msDialog.h"
#include "msOutput.h"
#include "tlConfig.h"

namespace {
constexpr int DIALOGID_TOOLS = 31;
constexpr int DIALOGID_SCAN_CRITERIA = 38;

void synchDialog(int dialogId)
{
    if (MSDialog* dialog = mdlDialog_find(dialogId, nullptr))
        mdlDialog_itemsSynch(dialog);
}

// The conform engine's display mode and its three switches.
void setDisplayMode(int mode)
{
    CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    conform.bFlash = mode == 0;
    conform.bHighlight = mode == 1;
    conform.bSelect = mode == 2;
    conform.iDisplayMode = mode;
    synchDialog(DIALOGID_TOOLS);
}
}  // namespace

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

int toolsDisplay_checkForQuillic(bool switchOff)
{
    if (!mdlSystem_isTaskLoaded(u"QUILLIC"))
        return 0;
    bool wysiwyg = false;
    if (tlConfig_getBoolean(u"_QUILLIC_WYSIWYG", &wysiwyg) != 0)
        return TLLIB_ERROR;
    if (!wysiwyg)
        return 0;
    if (!switchOff)
        return TLLIB_ERROR;
    mdlInput_sendKeyin(u"WYSIWYG OFF", 1, INPUTQ_EOQ, nullptr);
    const TChar* text = u"Trelvamond has deactivated Quillic's WYSIWYG mode";
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Info, text, text, OUTPUTMESSAGE_ALERT_None);
    return 0;
}

int tools_selectElm(UInt32 filePos, DgnModelRef* model, bool select)
{
    if (select)
        mdlSelect_addElement(filePos, model, true);
    else
        mdlSelect_removeElement(filePos, model, true);
    return 0;
}

int cmd_trelvamond_tools_displaymode_highlight(const TChar*)
{
    setDisplayMode(1);
    return 0;
}

int cmd_trelvamond_tools_displaymode_flash(const TChar*)
{
    setDisplayMode(0);
    return 0;
}

int cmd_trelvamond_tools_displaymode_select(const TChar*)
{
    if (gSettings.dialog.conform.iSelectionSet) {
        errorMsg_logMessage(u"The Display mode  'Select'  is not compatible with the Scan By Selection Set option in "
                            u"the Scan Criteria Setting dialog. The Scan By Selection mode will now be disabled.",
                            MSGBOX_INFO, MSGBOX_ICON_Information, 1);
        gSettings.dialog.conform.iSelectionSet = 0;
        synchDialog(DIALOGID_SCAN_CRITERIA);
    }
    setDisplayMode(2);
    return 0;
}
