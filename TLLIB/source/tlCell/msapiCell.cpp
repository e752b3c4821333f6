/*
 * Reads, writes and removes the annotation scale of cells. Reading goes through the element's
 * annotation handler. Writing, and deletion by element, collect their changes in an ElementEdit,
 * hand it to the host as a replacement of the element and free it afterwards; deletion by id
 * removes the XAttribute without an edit. The changing functions answer with a file position, so a
 * caller has to know whether 0 or TLLIB_ERROR stands for failure in the one it calls.
 */
#include "msapiCell.h"

#include "elementRef.h"
#include "mdlAnnotation.h"
#include "mdlTxn.h"
#include "tlDgnModel.h"

namespace {

// The write option the product's element replacements pass to the host.
constexpr int kReplaceOption = 3;

// Replaces the element with the edit; its file position, 0 when refused.
UInt32 replace(ElementEdit* edit)
{
    UInt32 filePos = 0;
    if (mdlTxn_replaceElement(&filePos, edit, kReplaceOption) != SUCCESS)
        return 0;
    return filePos;
}

bool hasAnnotationScale(ElementRef element)
{
    return mdlXAttribute_find(nullptr, nullptr, element, XATTRIBUTEHANDLER_AnnotationScale,
                              XATTRIBUTEID_AnnotationScale) == SUCCESS;
}

}  // namespace

int msapiCell_getAnnotationScale(double* scale, ElementRef element, DgnModelRef* /*model*/)
{
    const IAnnotationHandler* handler = mdlAnnotation_getHandler(element);
    if (!scale || !handler || !handler->GetAnnotationScale(scale, element))
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

UInt32 msapiCell_setAnnotationScale(ElementRef element, DgnModelRef* model, const byte* flag, const double* scale)
{
    if (elementRef_getElemType(element) != ELMTYPE_CellHeader || (!flag && !scale))
        return 0;
    ElementEdit* edit = mdlElementEdit_create(element, model);
    if (!edit)
        return 0;
    if (flag) {
        // The cell flags lie at the same place in 2-D and 3-D cells.
        UInt16& flags = mdlElementEdit_getElement(edit)->cell3d.cellFlags;
        // Only the annotation bit changes and the other cell flags are kept: a flag byte of 3 sets
        // it, a flag byte of 2 clears it.
        flags = static_cast<UInt16>((flags & ~CELLFLAG_Annotation) | (*flag & CELLFLAG_Annotation));
    }
    // Stays 0 when the scale cannot be scheduled. No replacement is made then, so the flag and the
    // scale are written together or not at all.
    UInt32 filePos = 0;
    if (!scale ||
        mdlElementEdit_scheduleWriteXAttribute(edit, XATTRIBUTEHANDLER_AnnotationScale, XATTRIBUTEID_AnnotationScale,
                                               scale, sizeof(double)) == SUCCESS)
        filePos = replace(edit);
    mdlElementEdit_free(edit);
    return filePos;
}

UInt32 msapiCell_deleteAnnotationScale(ElementRef element, DgnModelRef* model)
{
    if (!hasAnnotationScale(element))
        return elementRef_getFilePos(element);
    ElementEdit* edit = mdlElementEdit_create(element, model);
    UInt32 filePos = TLLIB_ERROR;
    if (edit && mdlElementEdit_scheduleDeleteXAttribute(edit, XATTRIBUTEHANDLER_AnnotationScale,
                                                        XATTRIBUTEID_AnnotationScale) == SUCCESS) {
        // A refusal comes back as 0, which is not this function's failure value; filePos then
        // keeps TLLIB_ERROR.
        UInt32 replaced = replace(edit);
        if (replaced)
            filePos = replaced;
    }
    mdlElementEdit_free(edit);
    return filePos;
}

UInt32 msapiCell_deleteAnnotationScaleByElmId(UInt64 elementId, DgnModelRef* model)
{
    ElementRef element = tlDgnModel_findElemByID(tlDgnModel_getFromModelRef(model), elementId);
    if (!element)
        return 0;
    mdlTxn_deleteXAttribute(element, XATTRIBUTEHANDLER_AnnotationScale, XATTRIBUTEID_AnnotationScale);
    return elementRef_getFilePos(element);
}
