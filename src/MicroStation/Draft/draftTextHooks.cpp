// draftTextHooks: the per-element functions of the walk over a bilingual pair.
#include "draftTextHooks.h"

#include "draftText.h"
#include "mdlElement.h"

// Lets the host's modify walk read or delete the elements of a pair one at a time. The read
// function passes the descriptor on to draftText_readElement and answers no change. The two delete
// functions only answer with a status: the bilingual one tests the linkage first, then leaves the
// type test to the plain one, so both must hold.
int draftTextHooks_readExisting(MSElement*, void* walk, DgnModelRef* model, MSElementDescr* descriptor,
                                MSElementDescr**)
{
    DraftTextWalk* w = static_cast<DraftTextWalk*>(walk);
    if (w && w->record && descriptor)
        draftText_readElement(w->record, descriptor, w->filePos, model);
    return MODIFY_STATUS_NOCHANGE;
}

int draftTextHooks_deleteAll(MSElement* element, void*, DgnModelRef*, MSElementDescr*, MSElementDescr**)
{
    return draftText_isPairType(mdlElement_getType(element)) ? MODIFY_STATUS_DELETE : MODIFY_STATUS_NOCHANGE;
}

int draftTextHooks_deleteBilingual(MSElement* element, void* walk, DgnModelRef* model, MSElementDescr* descriptor,
                                   MSElementDescr** newDescriptor)
{
    if (!draftText_isBilingualText(element))
        return MODIFY_STATUS_NOCHANGE;
    return draftTextHooks_deleteAll(element, walk, model, descriptor, newDescriptor);
}
