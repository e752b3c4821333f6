// conformChange: CONFORM CHANGE on the run's current element.
#include "conformChange.h"

#include <cstring>
#include <memory>
#include <string>

#include "comSymbWrite.h"
#include "conform.h"
#include "conformDialog.h"
#include "conformTypes.h"
#include "feature.h"
#include "flatList.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlSelect.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlSymb.h"
#include "tlTChar.h"
#include "toolsHide.h"

namespace {

// Rewrites the element of the pending error so that it takes on the feature picked in the match
// list. The command turns the selected row into a candidate and reads the element. It then passes
// a private copy of the candidate's settings to conformChange_modifySingle, which lets the writer
// fill in the change and stores it. Status bits from the writer and the flags in the parameter
// record decide between the success text and the warning. An exit before the write leaves the
// dialog as it was; once a write has been tried, finish() runs whatever the outcome.
constexpr int ELEMENT_TYPE_SHARED_CELL_DEF = 34;
constexpr int ELEMENT_TYPE_NAME_SIZE = 64;

std::u16string wideOf(const char* text)
{
    // Reserves three characters per input byte plus the terminator, so "Road" gets 13, and then
    // cuts the string back to its real 4. Without the cut the padding zeros would count as text
    // and the empty() test in typeAccepted would fail.
    std::u16string out(std::strlen(text) * 3 + 1, u'\0');
    tlTChar_frommbs(out.data(), text, out.size());
    out.resize(tlTChar_strlen(out.c_str()));
    return out;
}

// The selected candidate row: its text and the feature id of its info field.
bool selectedCandidate(std::u16string* text, int* id)
{
    MSDialog* dialog = nullptr;
    RawItemHdr* listItem = nullptr;
    ListModel* listModel = nullptr;
    if (conformDialog_getMatchesPtrs(&dialog, &listItem, &listModel) != 0 || !listItem || !listModel)
        return false;
    bool found = false;
    // The search starts before the first row and is made once, so with several rows selected the
    // first one found counts.
    int row = -1, column = -1;
    if (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listItem) != SUCCESS || !found || row < 0)
        return false;
    ListCell* cell = mdlListModel_getCellAtIndexes(listModel, row, 0);
    Int32 value = -1;
    if (!cell || mdlListCell_getInfoField(cell, 0, &value) != SUCCESS)
        return false;
    // If the pointer stays null the text becomes empty, but the row still counts as selected
    // because the id alone identifies the candidate.
    const WChar* shown = nullptr;
    mdlListCell_getStringValue(cell, &shown);
    *text = shown ? shown : u"";
    *id = value;
    return true;
}

// The question of a candidate without the element's type: true to go on.
bool typeAccepted(const TLLIB_SYMBOLOGYDIALOG& candidate, const MSElement& element)
{
    int type = mdlElement_getType(&element);
    // The range test must stay in front of the mask lookup: a type of -1 or 111 goes to the
    // question instead of indexing the mask.
    if (type >= 0 && type < 111 && candidate.elmTypeMask[type])
        return true;
    std::u16string name = wideOf(candidate.name);
    // The type's name comes from the recorded error symbology, not from the element. If it is
    // empty, the number stands in for it, so type 17 is shown as '17'.
    std::u16string typeName = wideOf(gSettings.errorSymbology.elmTypeName);
    if (typeName.empty()) {
        TChar number[ELEMENT_TYPE_NAME_SIZE];
        tlTChar_snprintf(number, ELEMENT_TYPE_NAME_SIZE, u"%d", type);
        typeName = number;
    }
    return tlDialog_openMessageBoxV(
               -112, MSGBOX_ICON_Warning,
               u"WARNING: Feature '%s' does not support element type '%s'.\n\nIf this is the correct feature for "
               u"this element, then support for this element type will need to be added for this feature.\n\n"
               u"Press 'OK' to change the feature, or 'Cancel' if you wish to choose another feature.",
               name.c_str(), typeName.c_str()) == ACTIONBUTTON_OK;
}

void finish()
{
    conformDialog_updateDialog();
    conform_showMatches();
    mdlState_startDefaultCommand();
}

}  // namespace

int conformChange_modifySingle(UInt32 filePos, DgnModelRef* model, SYMBOLOGY_WRITE_PARAMS* params)
{
    MSElementDescr* descriptor = nullptr;
    // This read reports failure by returning zero, whereas mdlElement_read below returns SUCCESS
    // when it works, so the two tests look opposite. The descriptor is kept as the old state for
    // the rewrite, and the separate element is the working copy given to the writer.
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr) || !descriptor)
        return -1;
    auto element = std::make_unique<MSElement>();
    if (mdlElement_read(element.get(), model, filePos) != SUCCESS) {
        mdlElmdscr_freeAll(&descriptor);
        return -1;
    }
    MSElementDescr* replacement = nullptr;
    int result = tlSymb_writeToElement(element.get(), params, model, descriptor, &replacement);
    UInt32 written = 0;
    // A replacement descriptor takes precedence over the other status bits. FAIL and ABORT are
    // tested just for the in-place rewrite.
    if (result & MODIFY_STATUS_REPLACEDSCR && replacement)
        written = mdlElmdscr_rewrite(replacement, descriptor, filePos);
    else if ((result & MODIFY_STATUS_REPLACE) && !(result & (MODIFY_STATUS_FAIL | MODIFY_STATUS_ABORT)))
        written = mdlElement_rewrite(element.get(), &descriptor->el, filePos);
    else
        written = filePos;  // nothing to write
    mdlElmdscr_freeAll(&replacement);
    mdlElmdscr_freeAll(&descriptor);
    // Here written is used as a success flag: a rewrite that returns 0 turns the result into -1.
    // The branch with nothing to write stores filePos to pass this test, so filePos must not be 0.
    return written ? result : -1;
}

int cmd_trelvamond_conform_change(const TChar*)
{
    // The flag is raised around this one call. A return added between the two assignments would
    // leave it set.
    gSettings.matchListRefreshing = 1;
    toolsHide_clearHideMode(false);
    gSettings.matchListRefreshing = 0;
    gSettings.dialog.conform.iZoomMode = gSettings.dialog.conform.bZoom ? 1 : 0;
    std::u16string rowText;
    int id = -1;
    if (!conformDialog_get() || !selectedCandidate(&rowText, &id))
        return 0;
    if (gSettings.errorFilePos == 0 || gSettings.errorElementId == 0)
        return 0;  // the fixes of the global checks are not offered yet
    // The lookup uses the id stored in the row, not the row number, so the order of the list does
    // not matter.
    FlatFeatureEntry* candidate = flatList_getEntryById(gSettings.matchCandidates, id);
    DgnModelRef* model = gSettings.errorModelRef ? gSettings.errorModelRef : tlDgnFile_getActiveModel();
    auto element = std::make_unique<MSElement>();
    if (!candidate || mdlElement_read(element.get(), model, gSettings.errorFilePos) != SUCCESS ||
        mdlElement_getType(element.get()) == ELEMENT_TYPE_SHARED_CELL_DEF)
        return 0;
    if (!typeAccepted(candidate->settings, *element))
        return 0;
    // The selection is dropped only after the user has accepted the type question, so cancelling
    // leaves it intact.
    if (!gSettings.dialog.conform.iSelectionSet)
        mdlSelect_freeAll();
    std::u16string description = wideOf(gSettings.dialog.conform.cDescrNameA);
    std::u16string featureText = wideOf(gSettings.dialog.conform.cGroupNameA) + rowText;
    conform_trackEvent(u"Change", description.c_str(), featureText.c_str());

    // Scaling works on this copy. Applied to the candidate itself, a second change with the same
    // candidate would scale values that were already scaled.
    auto settings = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(candidate->settings);
    if (gSettings.UseScale)
        tlSymb_applyDrawingScale(&settings->symbology, gSettings.ActiveScale, true, true, false);
    // Zeroing the record matters because written and warned are read after the call.
    SYMBOLOGY_WRITE_PARAMS params{};
    params.feature = settings.get();
    params.elementSymbology = &gSettings.errorSymbology;
    params.filePos = gSettings.errorFilePos;
    params.interactive = 1;
    params.mode = gSettings.dialog.conform.scanType.iAllowRanges ? gSettings.dialog.conform.scanType.iFixRangesMode
                                                                  : 2;
    params.elementId = gSettings.errorElementId;
    int result = conformChange_modifySingle(gSettings.errorFilePos, model, &params);
    // The sign test is needed because -1 has every bit set and would otherwise pass the test for
    // the replace bits.
    bool changed = result >= 0 && (result & (MODIFY_STATUS_REPLACE | MODIFY_STATUS_REPLACEDSCR)) && params.written;
    if (changed) {
        std::u16string name = wideOf(settings->name);
        TChar text[1024];
        tlTChar_snprintf(text, 1024, u"Feature changed to:\n '%s'\n\nPress <Next> to continue", name.c_str());
        conformDialog_displayMLText(text);
        gSettings.conformStats.changed += 1;
        conform_clearDisplay();
    } else if (!params.warned) {
        // If params.warned is set, this second message is left out.
        tlDialog_openMessageBox(-119,
                                u"WARNING: The element could not be rewritten. Please ensure that the active design "
                                u"file is not opened as read-only.",
                                MSGBOX_ICON_Warning);
    }
    finish();
    return 0;
}
