/*
 * Finds the host's model behind a model reference and elements within that model; the look-ups
 * that take a model or a reference test it for null first, so the host's function gets only a
 * non-null one.
 */
#include "tlDgnModel.h"

#include "elementRef.h"
#include "mdlModelRef.h"

DgnModel* tlDgnModel_getActive() { return mdlModelRef_getDgnModel(mdlModelRef_getActive()); }

ElementRef tlDgnModel_findElemByID(DgnModel* model, UInt64 elementId)
{
    return model ? dgnModel_findElementByID(model, elementId) : nullptr;
}

ElementRef tlDgnModel_findElemByFilePos(DgnModel* model, UInt32 filePos)
{
    return model ? dgnModel_findElementByFilePos(model, filePos) : nullptr;
}

DgnModel* tlDgnModel_getFromModelRef(DgnModelRef* model) { return model ? mdlModelRef_getDgnModel(model) : nullptr; }

ElementRef tlDgnModel_findElemByFilePos(DgnModel* model, UInt32 filePos, int hostOption)
{
    (void)hostOption;
    return tlDgnModel_findElemByFilePos(model, filePos);
}
