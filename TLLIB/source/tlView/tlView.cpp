/*
 * Points a view at an area, an element, a descriptor, an element reference or all models. The
 * three element functions each find a range and hand it to windowOntoRange, which calls
 * tlView_windowArea and turns the outcome into a result code. tlView_windowArea does the geometry
 * with the rotation from tlView_getRMatrix and passes the widened box to the host's fit. Fitting
 * all models and building the clip view go to the host directly. Nothing is kept here between
 * calls; the effect lies in the view and, for the clip view, in the active model.
 */
#include "tlView.h"

#include <cmath>

#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlMisc.h"
#include "tlRMatrix.h"
#include "tlVec.h"

#include "elementRef.h"
#include "mdlCurrTrans.h"
#include "mdlDrawingComposition.h"
#include "mdlModelRef.h"
#include "mdlModelRefList.h"
#include "mdlVec.h"
#include "mdlView.h"
#include "mdlViewClip.h"

namespace {

// Fit mode of the windowing functions: to the range as given.
constexpr int FIT_TO_RANGE = 2;

double component(const DPoint3d& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// The conditional yields the chosen member itself, so the assignment writes into p.
void setComponent(DPoint3d& p, int axis, double v) { (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v; }

// Switches the view on, windows it onto the range and updates it; the
// result of tlView_windowElement.
int windowOntoRange(DRange3d range, bool is3D, double margin, double minimum, int view)
{
    if (!mdlView_isActive(view))
        mdlView_turnOn(view);
    // Flattening comes before the diagonal is measured, so z values of a 2-D element cannot make a
    // point look as if it had a size.
    if (!is3D)
        range.low.z = range.high.z = 0.0;
    int result = tlView_windowArea(&range.low, &range.high, margin, minimum, view);
    // Measured on the range before widening, since tlView_windowArea works on its own copy. With
    // minimum 5, a range from (0,0,0) to (3,0,0) has diagonal 3 and returns 1, whatever the
    // windowing returned.
    double diagonal = mdlVec_distance(&range.low, &range.high);
    mdlView_updateSingle(view);
    if (diagonal == 0.0)
        return 2;
    if (diagonal < minimum)
        return 1;
    return result;
}

bool elementRange(const MSElement* element, DRange3d& range)
{
    return tlElm_getLow(nullptr, element, &range.low) == TLLIB_SUCCESS &&
           tlElm_getHigh(nullptr, element, &range.high) == TLLIB_SUCCESS;
}

int addToList(DgnModelRef* model, va_list args)
{
    // The type read here must match the list pointer that tlView_fitAllModels passes as the extra
    // argument of the walk.
    mdlModelRefList_add(va_arg(args, ModelRefList*), model);
    return 0;
}

}  // namespace

int tlView_windowArea(const DPoint3d* low, const DPoint3d* high, double margin, double minimum, int view)
{
    if (!low || !high)
        return TLLIB_ERROR;
    if (margin < 0.0)
        margin = 1.0;
    if (minimum < 1.0)
        minimum = 1.0;
    RotMatrix rotation;
    tlView_getRMatrix(&rotation, view);
    DPoint3d extent{high->x - low->x, high->y - low->y, high->z - low->z};
    tlRMatrix_rotatePoint(&extent, &rotation);
    DRange3d area{*low, *high};
    for (int axis = 0; axis < 3; ++axis) {
        // Rotation can make an extent negative, so its absolute value counts. Unrotated, x from 0
        // to 10 with margin 0.1 becomes -1 to 11; x from 0 to 0.2 with minimum 1 and margin 0.5
        // counts as size 1 and becomes -0.5 to 0.7.
        double size = std::fabs(component(extent, axis));
        if (size < minimum)
            size = minimum;
        setComponent(area.low, axis, component(area.low, axis) - margin * size);
        setComponent(area.high, axis, component(area.high, axis) + margin * size);
    }
    // The centre is taken before z is stretched to the design plane, so that depth does not shift
    // it.
    DPoint3d centre;
    tlVec_getMidPoint(&centre, &area.low, &area.high);
    DPoint3d planeLow, planeHigh;
    tlMisc_getDesignPlane(&planeLow, &planeHigh);
    tlRMatrix_rotatePoint(&planeLow, &rotation);
    tlRMatrix_rotatePoint(&planeHigh, &rotation);
    // Rotation can swap which corner of the design plane lies lower, so both are compared on each
    // side.
    area.low.z = std::fmin(area.low.z, std::fmin(planeLow.z, planeHigh.z));
    area.high.z = std::fmax(area.high.z, std::fmax(planeLow.z, planeHigh.z));
    const FitViewParams params{FIT_TO_RANGE, false};
    mdlView_fitViewToRange(&area, &params, view);
    mdlView_newWindowCenter(&centre, view);
    return TLLIB_SUCCESS;
}

int tlView_windowElement(const MSElement* element, double margin, double minimum, int view)
{
    DRange3d range;
    if (!element || !elementRange(element, range))
        return TLLIB_ERROR;
    return windowOntoRange(range, tlElm_is3D(element, nullptr), margin, minimum, view);
}

int tlView_windowElmDescrP(MSElementDescr* descriptor, double margin, double minimum, int view, DgnModelRef* model)
{
    if (!descriptor)
        return TLLIB_ERROR;
    if (!mdlView_isActive(view))
        mdlView_turnOn(view);
    DRange3d range;
    int status = tlElm_getRange(descriptor, &range, model, 0);
    // Status 1 is accepted like success and the range is used. Any other status goes back to the
    // caller with the view already switched on.
    if (status != TLLIB_SUCCESS && status != 1)
        return status;
    return windowOntoRange(range, tlElm_is3D(&descriptor->el, model), margin, minimum, view);
}

int tlView_windowElemRef(ElementRef ref, double margin, double minimum, int view, DgnModelRef*)
{
    const MSElement* element = elementRef_getElement(ref);
    DRange3d range;
    if (!element || !elementRange(element, range) || tlVec_isOuterLimits(&range))
        return TLLIB_ERROR;
    return windowOntoRange(range, tlElm_is3D(element, nullptr), margin, minimum, view);
}

int tlView_fitAllModels(int view)
{
    ModelRefList* list = nullptr;
    if (mdlModelRefList_create(&list) != SUCCESS || !list)
        return TLLIB_ERROR;
    tlDgnFile_processRefModels(addToList, mdlModelRef_getActive(), TLDGNFILE_REFWALK_All, list);
    // The status is held while the list is freed, so a failed fit releases it too.
    int status = mdlView_fit(view, list);
    mdlModelRefList_free(&list);
    return status;
}

int tlView_getRMatrix(RotMatrix* rotation, int view)
{
    if (!rotation)
        return TLLIB_ERROR;
    mdlCurrTrans_begin();
    // Starting from the identity leaves nothing but the view's rotation in the matrix that is read
    // out.
    mdlCurrTrans_identity();
    mdlCurrTrans_rotateByView(view);
    mdlCurrTrans_getRotMatrix(rotation);
    mdlCurrTrans_end();
    return TLLIB_SUCCESS;
}

int tlView_createClipViewOfDisplayedRange(int view)
{
    DgnModelRef* active = mdlModelRef_getActive();
    DRange3d range;
    const FitViewParams params{FIT_TO_RANGE, false};
    if (mdlView_computeDisplayedRange(&range, view, active, &params) != SUCCESS)
        return TLLIB_ERROR;
    double middleY = (range.low.y + range.high.y) / 2.0, middleZ = (range.low.z + range.high.z) / 2.0;
    const DPoint3d line[2] = {{range.low.x, middleY, middleZ}, {range.high.x, middleY, middleZ}};
    // A quarter turn about x: the section looks along y.
    const double c = std::cos(fc_piover2), s = std::sin(fc_piover2);
    const RotMatrix quarter{{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    ViewClip* clip = nullptr;
    if (mdlViewClip_create(&clip, line, 2) != SUCCESS)
        return TLLIB_ERROR;
    mdlViewClip_setRotation(clip, &quarter);
    // Front and Back are signed distances from the section line: y from 0 to 10 puts the line at 5
    // and gives 5 and -5. Bottom and Top are both positive: z from 0 to 4 gives 2 and 2.
    mdlViewClip_setSize(clip, VIEWCLIP_SIZE_Front, range.high.y - middleY);
    mdlViewClip_setSize(clip, VIEWCLIP_SIZE_Back, range.low.y - middleY);
    mdlViewClip_setSize(clip, VIEWCLIP_SIZE_Bottom, middleZ - range.low.z);
    mdlViewClip_setSize(clip, VIEWCLIP_SIZE_Top, range.high.z - middleZ);
    mdlViewClip_setPreserveUp(clip, true);
    ElementRef clipElement = nullptr;
    if (mdlViewClip_addAsElement(&clipElement, clip, active) == SUCCESS) {
        DrawingCompositionOptions options;
        if (mdlDrawingComposition_createOptions(&options, clipElement, active, false) == SUCCESS)
            mdlDrawingComposition_initialize(&options);
    }
    mdlViewClip_free(&clip);
    return TLLIB_ERROR;
}
