#include "tlColour.h"

int tlColour_rgbColourFromRaw(RgbColorDef* rgb, UInt32 rawColour, DgnModelRefP model)
{
    if (!rgb)
        return TLLIB_ERROR;
    return mdlColor_rgbColorFromRawColor(rgb, rawColour, model);
}

int tlColour_rgbColourToRaw(UInt32* rawColour, const RgbColorDef* rgb, DgnModelRefP model)
{
    if (!rawColour || !rgb)
        return TLLIB_ERROR;
    return mdlColor_rawColorFromRGBColor(rawColour, rgb, model);
}
