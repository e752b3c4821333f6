// toolsHide: hiding the features that are not in use in the active model.
#include "toolsHide.h"

#include <cstdarg>
#include <utility>
#include <vector>

#include "comSymb.h"
#include "conform.h"
#include "conformDialog.h"
#include "conformFind.h"
#include "conformTypes.h"
#include "elementRef.h"
#include "featureDefine.h"
#include "featureFunc.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlLocate.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlView.h"
#include "msOutput.h"
#include "scan.h"
#include "tlDgnFile.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "toolsDisplay.h"

namespace {
// Gathered during the scan and acted on only after it ends, so the selection and display set are
// not changed while the scan is still visiting elements.
struct ShownElements
{
    // Each element is kept with the model it was found in, because both the selection and the
    // display set calls need that pair.
    std::vector<std::pair<ElementRef, DgnModelRef*>> elements;
    int components = 0;
};

// Scan callback: sorts each match into a component, which is only counted, or an element to show.
// A match whose model or element reference cannot be resolved is dropped without being counted.
int collectMatch(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr* descriptor, UInt64 elementId, DgnModelRef* model, int,
                 va_list* args)
{
    // The argument list is shared through a pointer, so reading from a copy leaves it unmoved and
    // the next match finds the same ShownElements pointer.
    va_list copy;
    va_copy(copy, *args);
    ShownElements* shown = va_arg(copy, ShownElements*);
    va_end(copy);
    // An owner other than the descriptor itself means the element sits inside a complex element.
    if (descriptor && descriptor->h.owner && descriptor->h.owner != descriptor) {
        ++shown->components;
        return 0;
    }
    DgnModel* dgnModel = mdlModelRef_getDgnModel(model);
    if (ElementRef ref = dgnModel ? dgnModel_findElementByID(dgnModel, elementId) : nullptr)
        shown->elements.emplace_back(ref, model);
    return 0;
}

void reportComponents(int components)
{
    if (components <= 0)
        return;
    TChar brief[128] = {};
    if (components == 1)
        tlTChar_snprintf(brief, 127, u"%s", u"One component element cannot be displayed by Trelvamond");
    else
        tlTChar_snprintf(brief, 127, u"%d component elements cannot be displayed by Trelvamond", components);
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief,
                            u"Some elements selected to display are components of complex elements (such as text "
                            u"nodes and cells). These elements are not currently supported by Display Sets and are "
                            u"therefore not shown.",
                            OUTPUTMESSAGE_ALERT_None);
}

bool featureListOpen() { return featureTable_getEditorListBox() != nullptr; }

void clearNotFoundMarks() { featureTable_modifyFeatureList(gSettings.featureTableRoot, featureFunc_setNotFound, 0); }
}  // namespace

// The setting is stored even when no feature list is open; only the marking and the redraw need
// the list.
int toolsHide_unusedOn()
{
    gSettings.HideUnusedFeatures = 1;
    if (!featureListOpen())
        return 0;
    // Old marks are reset first, so that the check that follows starts from an unmarked tree.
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

// Leaves hide mode and clears the window's display, unless keep is set, in which case nothing
// changes.
void toolsHide_clearHideMode(bool keep)
{
    if (keep)
        return;
    gSettings.dialog.conform.iHideMode = 0;
    toolsDisplay_clearDisplay(gSettings.dialog.conform.iWindow, false, true);
    // Skipped while the match list is being refreshed.
    if (!gSettings.matchListRefreshing)
        conformDialog_updateDialog();
}

// Returns how many elements were handed to the display set, or 0 without a feature or model.
// Components are left out: five resolvable matches of which two are components give 3 and one
// warning.
int toolsHide_showMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model, bool allowRanges,
                                   int view)
{
    if (!feature || !model)
        return 0;
    ConformFindOptions options{};
    options.allowRanges = allowRanges;
    options.clipFence = gSettings.dialog.conform.iClipFence != 0;
    options.clipReference = gSettings.dialog.report.iClipReference != 0;
    ShownElements shown;
    scan_processMatchingFeatures(feature, model, &options, collectMatch, gSettings.featureTableRoot, true, &shown);
    reportComponents(shown.components);
    for (const auto& [ref, elementModel] : shown.elements) {
        mdlSelect_addElement(elementRef_getFilePos(ref), elementModel, false);
        mdlDisplaySet_addElement(ref, elementModel);
    }
    // Without the select option the whole selection is dropped, including anything selected before
    // this call; the display set is filled separately.
    if (!gSettings.dialog.conform.bSelect)
        mdlSelect_freeAll();
    ViewFlags flags;
    if (mdlView_getFlags(&flags, view) == SUCCESS) {
        // The flags are read first and only this bit is added, so the view's other settings
        // survive.
        flags.words[2] |= VIEWFLAGS_DisplaySet_2;
        mdlView_setFlags(&flags, view);
    }
    return int(shown.elements.size());
}

int toolsHide_toggle()
{
    CONFORM_DIALOG_SETTINGS& conform = gSettings.dialog.conform;
    // Any nonzero mode becomes 0 and 0 becomes 1; everything below works from the new value.
    conform.iHideMode = !conform.iHideMode;
    toolsDisplay_warnQuillic();
    // A temporary feature built from the current error's symbology serves as the search pattern,
    // so no feature from the tree is needed.
    TLLIB_SYMBOLOGYFEATURE feature{};
    featureDefine_featureFromSymbology(&feature, &gSettings.errorSymbology);
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&feature.settings.symbology, comSymb_getActiveScale(), true, false, false);
    if (conform.iHideMode) {
        // Clearing must come before showing, or elements of an earlier run could stay among the
        // new matches.
        toolsDisplay_clearDisplay(conform.iWindow, true, true);
        toolsHide_showMatchingFeatures(&feature, tlDgnFile_getActiveModel(), conform.scanType.iAllowRanges != 0,
                                       conform.iWindow);
        mdlView_updateSingle(conform.iWindow);
    } else {
        toolsDisplay_clearDisplay(conform.iWindow, false, true);
    }
    // Presents the current error element again once the display has changed; without both an id
    // and a model there is none to present.
    if (gSettings.errorElementId && gSettings.errorModelRef)
        conform_presentElement(gSettings.errorElementId, gSettings.errorModelRef, gSettings.errorHeaderFilePos,
                               CONFORMDIALOG_ID);
    conformDialog_updateDialog();
    return 0;
}

int cmd_trelvamond_conform_hidetoggle(const TChar*) { return toolsHide_toggle(); }
