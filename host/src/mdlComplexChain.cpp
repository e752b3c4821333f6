/*
 * Starts a complex chain, or a complex shape when closed is set, by filling the caller's element
 * with a header and applying the active settings.
 */
#include "mdlComplexChain.h"

#include "activeSettings.h"
#include "mdlElement.h"
#include "msTcb.h"

StatusInt mdlComplexChain_createHeader(MSElementP out, int closed, int fillMode)
{
    (void)fillMode;
    if (!out)
        return ERROR;
    // Without a tcb the header is 3D; only ndices equal to 2 makes it 2D.
    bool is3D = !tcb || tcb->ndices != 2;
    if (mdlElement_init(out, closed ? ELMTYPE_ComplexShape : ELMTYPE_ComplexChain, is3D) != SUCCESS)
        return ERROR;
    out->ehdr.flags |= ELMFLAG_Complex;
    activeSettings_applyToElement(out);
    return SUCCESS;
}
