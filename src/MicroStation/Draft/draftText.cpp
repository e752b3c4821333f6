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

// seam: until the bilingual text pair lands. Contract: adds the point to
// the pair's points (NumPoints counts them); 0, or 0x8000. Until then
// nothing is stored.
int draftText_addPoint(const DPoint3d* point)
{
    (void)point;
    return TLLIB_ERROR;
}

// seam: until the bilingual text pair lands. Contract: builds the element
// descriptor of the pair (String1, String2 at the points, the active
// angle); 0, or 0x8000. Until then nothing is built.
int draftText_buildTextElmDSP(MSElementDescr** out)
{
    if (out)
        *out = nullptr;
    return TLLIB_ERROR;
}

// seam: until the bilingual text pair lands. Contract: shows the pair of
// the text at the file position (0: the new pair) in the bilingual text
// dialog; 0, or 0x8000. Until then nothing is shown.
int draftText_updateBilingualTextDialog(UInt32 filePos)
{
    (void)filePos;
    return TLLIB_ERROR;
}
