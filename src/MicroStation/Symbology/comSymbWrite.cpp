// comSymbWrite: writing a feature's tags to an element.
#include "comSymbWrite.h"

#include "mdlElement.h"

UInt32 comSymbWrite_applyTagsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                      const ELEMENT_SYMBOLOGY* /*symbology*/, int* status, bool /*continuing*/,
                                      bool /*interactive*/, TChar* /*message*/)
{
    MSElement element;
    bool readable = settings && mdlElement_read(&element, model, filePos) == SUCCESS;
    if (status)
        *status = readable ? TLLIB_SUCCESS : TLLIB_ERROR;
    return readable ? filePos : 0;
}
