/*
 * Checks pointers, then lets the host convert raw colours; element colours go through the model's
 * display colour map instead. Views and colour tables are read without a model. The functions
 * share no state.
 */
#include "tlColour.h"

#include "mdlView.h"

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

int tlColour_elementColourFromRGB(UInt32* colour, const RgbColorDef* rgb, DgnModelRefP model)
{
    if (!colour || !rgb)
        return TLLIB_ERROR;
    DgnColorMap map = DgnColorMap::GetForDisplay(model);
    if (!map.IsValid())
        return TLLIB_ERROR;
    UInt32 extended = map.CreateElementColor(*rgb, nullptr, nullptr);
    if (extended == INVALID_COLOR)
        return TLLIB_ERROR;
    *colour = extended;
    return TLLIB_SUCCESS;
}

RgbColorDef tlColour_getCurrentBackgroundCD()
{
    MSWindow* window = nullptr;
    // The search ends at the first visible view that has a window; otherwise window stays null for
    // the call below.
    for (int view = 0; view < MAX_VIEWS && !window; ++view)
        if (mdlView_isVisible(view))
            window = mdlView_getWindow(view);
    RgbColorDef rgb{0, 0, 0};
    mdlColor_getWindowColorDef(&rgb, window, COLORMODE_Background);
    return rgb;
}

const byte* tlColour_tableEntry(const byte* table768, UInt32 colour)
{
    constexpr UInt32 lastIndex = 255;
    if (!table768)
        return nullptr;
    // Clamped before multiplying: colour 10 reads at byte 30, and 300 at byte 765, the last
    // triple.
    return table768 + 3 * (colour < lastIndex ? colour : lastIndex);
}
