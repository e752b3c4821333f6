/*
 * Supplies the annotation scale of cells: the lookup gives cell headers one shared stateless
 * handler and other elements null, and the handler then reads the scale stored as an attribute on
 * the cell.
 */
#include "mdlAnnotation.h"

#include <cstring>

#include "elementRef.h"
#include "mdlXAttribute.h"

namespace {

class CellAnnotationHandler : public IAnnotationHandler
{
public:
    bool GetAnnotationScale(double* scale, ElementRef ref) const override
    {
        MSElementCP cell = elementRef_getElement(ref);
        // The cell flags lie at the same place in 2-D and 3-D cells.
        if (!scale || !cell || elementRef_isDeleted(ref) || !(cell->cell3d.cellFlags & CELLFLAG_Annotation))
            return false;
        const void* data = nullptr;
        UInt32 size = 0;
        // Data of another size than one double is refused, and the caller's scale stays untouched
        // on failure.
        if (mdlXAttribute_find(&data, &size, ref, XATTRIBUTEHANDLER_AnnotationScale, XATTRIBUTEID_AnnotationScale) !=
                SUCCESS ||
            size != sizeof(double))
            return false;
        std::memcpy(scale, data, sizeof(double));
        return true;
    }
};

}  // namespace

const IAnnotationHandler* mdlAnnotation_getHandler(ElementRef ref)
{
    static const CellAnnotationHandler cells;
    return elementRef_getElemType(ref) == ELMTYPE_CellHeader ? &cells : nullptr;
}
