// draftText: the text elements of drafting.
#include "draftText.h"

// seam: until the drafting subsystem's text builder lands. Contract: builds
// a text element of the text at the origin with the host's active text
// parameters; the host's status. Until then no text element is built.
int draftText_buildNormalTextElmDSP(MSElementDescr** out, const TChar* text, const DPoint3d* origin)
{
    (void)out;
    (void)text;
    (void)origin;
    return TLLIB_ERROR;
}
