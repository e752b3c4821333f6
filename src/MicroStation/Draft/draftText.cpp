// draftText: the text elements of drafting.
#include "draftText.h"

#include <cmath>

#include "ActiveParams.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "msRotMatrix.h"
#include "tlParams.h"
#include "tlText.h"

// seam: until the drafting subsystem's text builder lands. Contract: builds
// a text element of the text at the origin with the host's active text
// parameters; the host's status. Until then: the active text height and
// width, font, text justification and angle (degrees, about Z), on the
// active level in the active colour and weight.
int draftText_buildNormalTextElmDSP(MSElementDescr** out, const TChar* text, const DPoint3d* origin)
{
    if (!out || !text || !origin)
        return TLLIB_ERROR;
    double height = 0, width = 0, angle = 0;
    UInt32 font = 0, just = 0, level = 0, colour = 0, weight = 0;
    tlParams_getActiveDouble(&height, ACTIVEPARAM_TEXTHEIGHT);
    tlParams_getActiveDouble(&width, ACTIVEPARAM_TEXTWIDTH);
    tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE);
    tlParams_getActiveUInteger(&font, ACTIVEPARAM_FONT);
    tlParams_getActiveUInteger(&just, ACTIVEPARAM_TEXTJUST);
    tlParams_getActiveUInteger(&level, ACTIVEPARAM_LEVEL);
    tlParams_getActiveUInteger(&colour, ACTIVEPARAM_COLOR);
    tlParams_getActiveUInteger(&weight, ACTIVEPARAM_WEIGHT);
    TextSizeParam size{1, {width, height}, height > 0 ? width / height : 1.0};
    TextParamWide params{font, static_cast<int>(just), 0.0, 0, 0, 0.0, 0};
    const double a = angle * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    RotMatrix rotation{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    MSElement element;
    int status = tlText_create(&element, nullptr, text, origin, &rotation, &size, &params, nullptr,
                               mdlModelRef_getActive());
    if (status != SUCCESS)
        return status;
    if (level)
        mdlElement_setProperties(&element, &level, nullptr, nullptr, nullptr, nullptr, nullptr);
    mdlElement_setSymbology(&element, &colour, &weight, nullptr);
    return mdlElmdscr_new(out, nullptr, &element);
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
