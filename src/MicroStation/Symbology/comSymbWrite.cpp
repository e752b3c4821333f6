// comSymbWrite: writing a feature's tags to an element.
#include "comSymbWrite.h"

#include "mdlElement.h"
#include "tlString.h"

UInt32 comSymbWrite_applyTagsToHeader(UInt32 filePos, DgnModelRef* model, const TLLIB_SYMBOLOGYDIALOG* settings,
                                      const ELEMENT_SYMBOLOGY* symbology, int* status, bool /*continuing*/,
                                      bool /*interactive*/, TChar* message)
{
    MSElement element;
    bool readable = settings && mdlElement_read(&element, model, filePos) == SUCCESS;
    // Tag values cannot be written yet: a feature that carries them is
    // reported as not applied rather than passed as done.
    const ELEMENT_SYMBOLOGY* values = symbology ? symbology : settings ? &settings->symbology : nullptr;
    bool unwritten = readable && settings->tagValuesToggle && values && values->tagValues[0];
    if (unwritten && message)
        tlString_copyN(message, u"WARNING: The tag values of the feature could not be written to the element.", 1023);
    if (status)
        *status = readable && !unwritten ? TLLIB_SUCCESS : TLLIB_ERROR;
    return readable && !unwritten ? filePos : 0;
}
