// fteFind: find and select by the editor's chosen features.
#include "fteFind.h"

#include "comSymb.h"
#include "conformFind.h"
#include "conformTypes.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "mdlSelect.h"
#include "scan.h"
#include "tlScan.h"
#include "tools.h"

namespace {
// The find pass's context, which the scan's callback fills; it lives while
// fte_findAndSelectByListBox runs its scan.
struct FindState
{
    ConformGetNextErrorS context{};
    ScanCriteria* scan = nullptr;
};

FindState& state()
{
    // One instance serves every call, so two find passes cannot run at the same time.
    static FindState s;
    return s;
}

void prepareFor(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model)
{
    // The previous feature's parameters are released before new ones are set in the same context.
    conformFind_freeSearchParams(&state().context);
    conformFind_setActiveSearchParams(&state().context, model, feature, nullptr, comSymb_getGlobalErrorUors(),
                                      tools_getErrorScale(model));
}

// Touches the selection set just when the element's state differs from the wanted one, so an
// element matched by two features is not added twice.
void selectOne(UInt32 filePos, DgnModelRef* model, bool select)
{
    bool selected = mdlSelect_isElementSelected(filePos, model);
    if (selected && !select)
        mdlSelect_removeElement(filePos, model, true);
    else if (!selected && select)
        mdlSelect_addElement(filePos, model, true);
}
}  // namespace

int fte_findAndSelectOneFeature(const TLLIB_SYMBOLOGYFEATURE* feature, ScanCriteria* scan, DgnModelRef* model,
                                bool select)
{
    // The scan must be the one made by the running find: its callback fills the context that is
    // read below, and another scan would not.
    if (!feature || !scan || scan != state().scan)
        return TLLIB_ERROR;
    if (feature_isGroup(feature))
        return TLLIB_SUCCESS;
    prepareFor(feature, model);
    ConformGetNextErrorS& context = state().context;
    // The scan may stand where the previous feature's walk ended.
    UInt32 position = 0;
    mdlScanCriteria_setStartFilePos(scan, position);
    for (;;) {
        // Cleared before each step, because a zero afterwards is how an abort is told from a
        // match.
        context.foundElementId = 0;
        context.startPos = position;
        if (conformFind_elmByFeature(scan, &position, model) != ELEMENTS_RETURNED)
            return TLLIB_SUCCESS;
        // The pass stops with nothing found only when the user aborted it.
        if (!context.foundElementId)
            return TLLIB_ERROR;
        // The match goes back into the context together with its position, so that the next step
        // continues from the element just found.
        context.lastFoundId = context.foundElementId;
        context.lastFoundOffset = context.foundComponentOffset;
        position = context.foundHeaderFilePos;
        selectOne(context.foundHeaderFilePos, model, select);
    }
}

int fte_findAndSelectOneFeatureVAList(TLLIB_SYMBOLOGYFEATURE* feature, va_list args)
{
    ScanCriteria* scan = va_arg(args, ScanCriteria*);
    DgnModelRef* model = va_arg(args, DgnModelRef*);
    // select travels as int because a bool is promoted in a variable argument list; reading it
    // back as bool would be undefined.
    int select = va_arg(args, int);
    return fte_findAndSelectOneFeature(feature, scan, model, select != 0);
}

int fte_findAndSelectOneFeatureV(TLLIB_SYMBOLOGYFEATURE* feature, ...)
{
    va_list args;
    va_start(args, feature);
    int status = fte_findAndSelectOneFeatureVAList(feature, args);
    va_end(args);
    return status;
}

int fte_findAndSelectByListBox(RawItemHdr* listBox, bool select)
{
    DgnModelRef* model = mdlModelRef_getActive();
    if (!listBox || !model)
        return TLLIB_ERROR;
    FindState& s = state();
    s.context = ConformGetNextErrorS{};
    s.scan =
        tlScan_createScanElmDSPIterator(model, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                        TLSTRING_WILDCARD_LEVEL_NONE, true, conformFind_scanCallbackFunc, &s.context);
    if (!s.scan)
        return TLLIB_ERROR;
    scan_setAllElementsExceptRaster(s.scan);
    int status = TLLIB_SUCCESS;
    // row is both the start and the result of the search, with -1 standing before the first row.
    // The status is tested first, so a failed feature ends the loop.
    for (int row = -1;
         status == TLLIB_SUCCESS && featureListBox_getNextSelectedId(listBox, nullptr, nullptr, &row) >= 0;) {
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row);
        if (!feature)
            continue;
        // The visitor's nonzero answer, whatever its value, is returned as TLLIB_ERROR.
        if (feature_isGroup(feature))
            status = featureTable_modifyFeatureListV(fte_findAndSelectOneFeatureVAList, feature->firstChild, s.scan,
                                                     model, int(select))
                         ? TLLIB_ERROR
                         : TLLIB_SUCCESS;
        else
            status = fte_findAndSelectOneFeature(feature, s.scan, model, select);
    }
    // The scan, whose callback works on the context, is destroyed before the context's parameters
    // are freed.
    tlScan_destroyScanItem(&s.scan);
    conformFind_freeSearchParams(&s.context);
    return status;
}
