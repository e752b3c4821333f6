// Annotation handlers: the element handlers that know an element's
// annotation scale. Cell headers (ELMTYPE_CellHeader) have one: a cell is an
// annotation when CELLFLAG_Annotation is set in its cell flags, and its
// scale is its annotation-scale XAttribute (mdlXAttribute.h), one double.
#pragma once
#include "msElement.h"

class IAnnotationHandler
{
public:
    virtual ~IAnnotationHandler() = default;
    // True and the scale when the element is an annotation that has a
    // scale; false (scale untouched) otherwise or for a deleted element.
    virtual bool GetAnnotationScale(double* scale, ElementRef ref) const = 0;
};

// The annotation handler of the element's type; null for null and for
// elements of other types.
const IAnnotationHandler* mdlAnnotation_getHandler(ElementRef ref);
