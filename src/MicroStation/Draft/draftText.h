// draftText: the text elements of drafting.
#pragma once
#include "msElement.h"
#include "tlTypes.h"

// Builds a text element of the text at the origin with the host's active
// text parameters; the host's status.
int draftText_buildNormalTextElmDSP(MSElementDescr** out, const TChar* text, const DPoint3d* origin);
