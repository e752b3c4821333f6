// Elements found by their element id (the ids that associations keep).
#pragma once
#include "msElement.h"

typedef DgnModelRef* DgnModelRefP;

// Reads the model's element with the id (null model: the active model) into
// the buffer (MAX_ELEMENT_SIZE bytes) and gives its file position (may be
// null). ERROR for a null buffer, an id the model does not hold, or a
// deleted element.
StatusInt mdlAssoc_getElement(MSElementP element, UInt32* filePos, UInt64 elementId, DgnModelRefP model);
