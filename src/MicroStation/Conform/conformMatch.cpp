// conformMatch: choosing the feature of an element picked in a view.
#include "conformMatch.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "conformDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlState.h"
#include "msDialog.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlSymb.h"
#include "tlTChar.h"

#include "tools.h"

// Turns an element picked in a view into a choice in the conform dialog's match list. The accept
// callback passes the loaded feature tables and the stored candidates on; the selecting function
// reads the element, derives its symbology, searches the tables and hands the first match to the
// conform dialog. That hand-over's result becomes the return value, while the command restarts
// whatever the result.
int conformMatch_selectFeatureOfElement(TLLIB_SYMBOLOGYFEATURE* featureRoot, TLLIB_LINKEDLISTNODE* candidates,
                                        UInt32 filePos, DgnModelRef* model)
{
    MSElementDescr* descriptor = nullptr;
    if (!mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr))
        return TLLIB_ERROR;
    // Stays an error unless a match is handed over, so an unsupported or unselectable element ends
    // in an error without a message box.
    int status = TLLIB_ERROR;
    if (tlSymb_elmIsSupported(&descriptor->el, true, filePos, model, false) &&
        comSymb_elmIsSelectable(&descriptor->el)) {
        ELEMENT_SYMBOLOGY symbology;
        std::memset(&symbology, 0, sizeof(symbology));
        tlSymb_readFromElement(descriptor, nullptr, filePos, model, &symbology);
        gSettings.dialog.feature.scanType.iAllowRanges = gSettings.dialog.conform.scanType.iAllowRanges;
        std::u16string multiScales = tlConv_fromNarrow(gSettings.MultiScales);
        TLLIB_SYMBOLOGYFEATURE* match = tlSymb_findMatchingFeatureExt(
            featureRoot, &symbology, gSettings.dialog.conform.scanType.iAllowRanges != 0, gSettings.UseScale != 0,
            gSettings.ActiveScale, comSymb_getGlobalErrorUors(), tools_getErrorScale(model), gSettings.MultiScale != 0,
            multiScales.c_str(), model);
        if (!match)
            tlDialog_openMessageBox(MSGBOX_INFO,
                                    u"This element does not match any entries in the loaded Feature Tables.",
                                    MSGBOX_ICON_Information);
        else
            status = conformDialog_selectChosenFeature(candidates, match, &symbology, &gSettings.errorSymbology,
                                                       gSettings.config.bCheckShapesAsLinear != 0);
    }
    // Reached with and without a match, so each successful read is paired with one release; the
    // failed read above returns before it.
    mdlElmdscr_freeAll(&descriptor);
    return status;
}

int conformMatch_acceptCallback(UInt32 filePos, DgnModelRef* model)
{
    int status =
        conformMatch_selectFeatureOfElement(gSettings.featureTableRoot, gSettings.matchCandidates, filePos, model);
    // The pick may be repeated until the user ends the command.
    mdlState_restartCurrentCommand();
    return status;
}
