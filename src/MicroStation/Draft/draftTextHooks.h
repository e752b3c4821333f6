// draftTextHooks: the per-element functions of the host's modify walk over
// a bilingual pair and its graphic group (draftText_readAllElms and
// draftText_deleteAll). Each takes a DraftTextWalk (draftText.h) as its
// parameters and answers with the host's modify bits (mdlModify.h).
#pragma once
#include "mdlModify.h"

// Reads the offered element into the walk's record (draftText_readElement);
// changes nothing: MODIFY_STATUS_NOCHANGE.
int draftTextHooks_readExisting(MSElement* element, void* walk, DgnModelRef* model, MSElementDescr* descriptor,
                                MSElementDescr** newDescriptor);
// Deletes the offered element when it is of a pair's types (3, 6, 7, 17,
// 33): MODIFY_STATUS_DELETE; any other: MODIFY_STATUS_NOCHANGE.
int draftTextHooks_deleteAll(MSElement* element, void* walk, DgnModelRef* model, MSElementDescr* descriptor,
                             MSElementDescr** newDescriptor);
// The same for an element that also carries the bilingual linkage.
int draftTextHooks_deleteBilingual(MSElement* element, void* walk, DgnModelRef* model, MSElementDescr* descriptor,
                                   MSElementDescr** newDescriptor);
