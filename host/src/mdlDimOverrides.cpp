// A dimension element's own overrides: keeping only those of a mask.
#include "mdlDim.h"

#include "DimStylePropMask.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlLinkage.h"

namespace {
constexpr int ELMTYPE_DIMENSION = 33;
}

StatusInt mdlDim_setOverrides(MSElementP element, const DimStylePropMask* mask)
{
    if (!element || mdlElement_getType(element) != ELMTYPE_DIMENSION)
        return ERROR;
    bool kept = false;
    for (UInt16 id = DIMLINKAGE_StyleDataFirst + 1; id <= DIMLINKAGE_StyleDataFirst + 10; ++id) {
        BitMaskP bits = nullptr;
        if (mdlBitMask_extractFromElement(&bits, element, id) != SUCCESS || !bits)
            continue;
        BitMaskOwner owned(bits);
        int hundred = id - DIMLINKAGE_StyleDataFirst;
        bool any = false;
        for (UInt32 bit = 0; bit < 100; ++bit) {
            if (!mdlBitMask_testBit(bits, bit))
                continue;
            auto prop = static_cast<DimStyleProp>(hundred * 100 + static_cast<int>(bit));
            bool keep = mask && mask->GetPropertyBit(prop);
            mdlBitMask_setBit(bits, bit, keep);
            any = any || keep;
        }
        mdlLinkage_deleteBitMask(element, id);
        if (any && mdlBitMask_appendToElement(element, id, bits) != SUCCESS)
            return ERROR;
        kept = kept || any;
    }
    // The values of dropped overrides are read only for set bits; without
    // any bit left the values go too.
    if (!kept)
        mdlLinkage_deleteById(element, DIMLINKAGE_OverrideValues);
    return SUCCESS;
}
