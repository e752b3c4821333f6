// conformCommands: the conform key-ins that act on the current error.
#include "conformCommands.h"

#include <cstring>
#include <ctime>
#include <string>

#include "conform.h"
#include "conformDialog.h"
#include "conformGlobal.h"
#include "errorMsg.h"
#include "feature.h"
#include "featureDefine.h"
#include "featureTable.h"
#include "dialog.h"
#include "loginCommands.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlSelect.h"
#include "mdlCommandQueue.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "msWindow.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "toolsDisplay.h"
#include "toolsHide.h"
#include "usersTypes.h"

namespace {

constexpr int IGNORE_GROUP_NAME_LIMIT = 254;

CONFORM_DIALOG_SETTINGS& dialogSettings() { return gSettings.dialog.conform; }

void setZoomMode() { dialogSettings().iZoomMode = dialogSettings().bZoom ? 1 : 0; }

std::u16string wideOf(const char* text)
{
    std::u16string out(std::strlen(text) * 3 + 1, u'\0');
    tlTChar_frommbs(out.data(), text, out.size());
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

std::u16string levels() { return wideOf(dialogSettings().cLevelDescrA); }

bool elementErrorPending() { return gSettings.errorFilePos != 0 && gSettings.errorElementId != 0; }

void resume()
{
    mdlSystem_extendedAbortEnable(true);
    std::u16string levelText = levels();
    conform_findNextError(gSettings.featureTableRoot, tlDgnFile_getActiveModel(), &gSettings.resumeFilePos,
                          levelText.c_str(), true);
    mdlSystem_extendedAbortEnable(false);
    conformDialog_updateDialog();
}

void showText(const TChar* text)
{
    conformDialog_displayMLText(text);
}

// The run's "Ignore List" group after the last root of the loaded tree,
// made again when the remembered id names no group of the tree.
TLLIB_SYMBOLOGYFEATURE* ignoreListGroup()
{
    TLLIB_SYMBOLOGYFEATURE* root = gSettings.featureTableRoot;
    if (!root)
        return nullptr;
    if (gSettings.ignoreListGroupId >= 0) {
        TLLIB_SYMBOLOGYFEATURE* group = feature_getById(root, gSettings.ignoreListGroupId);
        if (group && (group->flags & FEATURE_FLAG_GROUP))
            return group;
    }
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    char stamp[64] = {};
    std::time_t now = std::time(nullptr);
    std::strftime(stamp, sizeof(stamp), "%c", std::localtime(&now));
    std::snprintf(body.name, IGNORE_GROUP_NAME_LIMIT + 1, "Ignore List %s", stamp);
    TLLIB_SYMBOLOGYFEATURE* group =
        feature_addNewExt(nullptr, &body, nullptr, 0, FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN | FEATURE_FLAG_FLAGGED);
    if (!group)
        return nullptr;
    std::snprintf(group->settings.name, IGNORE_GROUP_NAME_LIMIT + 1, "%s", body.name);
    feature_pasteChainByFeature(root, group, nullptr, FEATURE_PASTE_AS_SIBLING, false);
    featureTable_addListIds(root);
    gSettings.ignoreListGroupId = group->id;
    return group;
}

void addToIgnoreList()
{
    TLLIB_SYMBOLOGYFEATURE* group = ignoreListGroup();
    if (!group)
        return;
    TLLIB_SYMBOLOGYFEATURE scratch;
    std::memset(&scratch, 0, sizeof(scratch));
    featureDefine_featureFromSymbology(&scratch, &gSettings.errorSymbology);
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&scratch.settings.symbology, gSettings.ActiveScale, true, true, false);
    feature_addNewUnderFeature(gSettings.featureTableRoot, &scratch.settings, group,
                               FEATURE_FLAG_NAME_FROM_SYMBOLOGY | FEATURE_FLAG_FLAGGED);
    featureTable_addListIds(gSettings.featureTableRoot);
    dialog_refreshAllFeatureListBoxes();
}

// The common start of the element key-ins: true when the dialog is open and
// an element error is pending; the element is read into *element.
bool startElementCommand(MSElement* element)
{
    toolsHide_clearHideMode(true);
    setZoomMode();
    if (!conformDialog_get() || !elementErrorPending())
        return false;
    if (!dialogSettings().iSelectionSet)
        mdlSelect_freeAll();
    return mdlElement_read(element, gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel(),
                           gSettings.errorFilePos) == SUCCESS;
}

void endElementCommand()
{
    conformDialog_updateDialog();
    conform_showMatches();
    mdlState_startDefaultCommand();
}

int toggle(int32_t& value, bool refresh)
{
    value = !value;
    if (refresh)
        conformDialog_updateDialog();
    return 0;
}

int toggleByte(uint8_t& value, bool refresh)
{
    value = !value;
    if (refresh)
        conformDialog_updateDialog();
    return 0;
}

}  // namespace

void conformCommands_findNext()
{
    toolsDisplay_clearDisplay(dialogSettings().iWindow, false, false);
    setZoomMode();
    std::u16string levelText = levels();
    conform_findNextError(gSettings.featureTableRoot, tlDgnFile_getActiveModel(), &gSettings.resumeFilePos,
                          levelText.c_str(), !gSettings.matchListRefreshing);
    if (conformDialog_get() && !gSettings.matchListRefreshing)
        conformDialog_updateDialog();
}

int cmd_trelvamond_conform_single(const TChar* unparsed)
{
    if (!loginDialog_loggedIn()) {
        cmd_trelvamond_database_connect(u"");
        if (!loginDialog_loggedIn())
            return 0;
    }
    conform_stop(false);
    conform_clearGlobalSettings();
    gSettings.ignoreListGroupId = -1;
    gSettings.conformFeaturesAdded = 0;
    gSettings.resumeFilePos = unparsed && unparsed[0] ? static_cast<UInt32>(tlTChar_atol(unparsed)) : 0;
    bool withPosition = gSettings.resumeFilePos != 0;
    if (MSDialog* open = conformDialog_get()) {
        mdlWindow_toFront(open);
    } else if (gSettings.userProfile.privileges & USERPRIV_CONFORM) {
        mdlDialog_open(nullptr, CONFORMDIALOG_ID);
    } else {
        errorMsg_noPrivilege(u"Conform");
    }
    if (!withPosition)
        conform_initialise(nullptr);
    mdlState_startDefaultCommand();
    return 0;
}

int cmd_trelvamond_conform_batch(const TChar*) { return 0; }

int cmd_trelvamond_conform_next(const TChar*)
{
    mdlSystem_extendedAbortEnable(true);
    gSettings.conformFixApplied = 0;
    conformCommands_findNext();
    mdlSystem_extendedAbortEnable(false);
    return 0;
}

int cmd_trelvamond_conform_ignore(const TChar*)
{
    conform_clearDisplay();
    gSettings.errorFilePos = 0;
    gSettings.errorElementId = 0;
    toolsDisplay_clearDisplay(dialogSettings().iWindow, true, false);
    toolsHide_clearHideMode(false);
    setZoomMode();
    if (gSettings.resumeFilePos == 0 && !gSettings.conformRunStarted)
        return cmd_trelvamond_conform_start(u"");
    gSettings.conformStats.ignored += 1;
    conform_setFirstClearStageFlag();
    resume();
    return 0;
}

int cmd_trelvamond_conform_ignoreall(const TChar*)
{
    toolsHide_clearHideMode(false);
    toolsDisplay_clearDisplay(dialogSettings().iWindow, true, false);
    setZoomMode();
    if (elementErrorPending()) {
        conform_clearDisplay();
        gSettings.conformStats.ignored += 1;
        gSettings.errorFilePos = 0;
        gSettings.errorElementId = 0;
        addToIgnoreList();
    }
    if (gSettings.resumeFilePos != 0) {
        cmd_trelvamond_conform_next(u"");
        return 0;
    }
    if (!conform_setFirstClearStageFlag())
        return cmd_trelvamond_conform_start(u"");
    resume();
    return 0;
}

int cmd_trelvamond_conform_delete(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element))
        return 0;
    bool component = (element.ehdr.flags & ELMFLAG_Component) != 0 && gSettings.errorHeaderFilePos != 0 &&
                     gSettings.errorHeaderFilePos != gSettings.errorFilePos;
    if (component) {
        if (tlDialog_openMessageBox(-112,
                                    u"WARNING: This element is a component of a complex header. The complex header "
                                    u"must be dropped before the element can be deleted.\n\nDo you wish to drop the "
                                    u"complex element now?",
                                    MSGBOX_ICON_Warning) == ACTIONBUTTON_OK) {
            MSElementDescr* header = nullptr;
            if (mdlElmdscr_read(&header, gSettings.errorHeaderFilePos, gSettings.errorModelRef, 0, nullptr))
                tlElm_dropComplex(&header, gSettings.errorHeaderFilePos);
            mdlElmdscr_freeAll(&header);
        }
        endElementCommand();
        return 0;
    }
    if (mdlElement_undoableDelete(&element, gSettings.errorFilePos, true) != SUCCESS) {
        tlDialog_openMessageBox(-97, u"ERROR: Couldn't delete element.", MSGBOX_ICON_Critical);
        endElementCommand();
        return 0;
    }
    std::u16string description = wideOf(dialogSettings().cDescrNameA);
    conform_trackEvent(u"Delete", description.c_str(), u"");
    showText(u"Feature deleted:\n\nPress <Next> to continue");
    gSettings.conformStats.deleted += 1;
    conform_clearDisplay();
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_select(const TChar*)
{
    MSElement element;
    if (!startElementCommand(&element))
        return 0;
    mdlSelect_addElement(gSettings.errorFilePos, gSettings.errorModelRef, true);
    endElementCommand();
    return 0;
}

int cmd_trelvamond_conform_zoom(const TChar*)
{
    dialogSettings().bZoom = !dialogSettings().bZoom;
    setZoomMode();
    conformDialog_updateDialog();
    return 0;
}

int cmd_trelvamond_conform_mldimrepair(const TChar*) { return toggle(dialogSettings().iAttemptMultiLineDimRepair, false); }
int cmd_trelvamond_conform_autofixtagvalues(const TChar*) { return toggle(dialogSettings().iAutoFixTagValues, true); }
int cmd_trelvamond_conform_prompt_cellsettings(const TChar*)
{
    return toggle(dialogSettings().display.iPromptCellSettings, true);
}
int cmd_trelvamond_conform_prompt_colourtable(const TChar*)
{
    return toggle(gSettings.dialog.prompts.enabled.iColourTableChanged, true);
}
int cmd_trelvamond_conform_prompt_duplicatecells(const TChar*)
{
    return toggleByte(dialogSettings().display.biPromptDuplicateCellLibs, true);
}
int cmd_trelvamond_conform_prompt_dropcell(const TChar*) { return toggle(gSettings.dialog.prompts.enabled.iDropCell, true); }
int cmd_trelvamond_dialog_displaypreview(const TChar*) { return toggleByte(dialogSettings().display.iDisplayPreview, true); }
