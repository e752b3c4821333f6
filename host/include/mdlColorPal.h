// Colour palettes: a palette is a row of colour descriptions that dialogs
// draw with. A description holds an RGB and, when it was set from one of the
// host's menu colours, that colour's number. The stand-in's menu colours
// 0 to 16 are fixed RGBs (mdlColorDescr_setByMenuColor lists them).
#pragma once
#include "mdlColor.h"
#include "msTypes.h"

struct ColorDescr
{
    RgbColorDef rgb;
    int menuColor;  // the menu colour it was set from, -1 when none
};

// Owns its descriptions; made by mdlColorPal_create, released by mdlColorPal_free.
struct ColorPalette;

// A palette of numColors black descriptions; null when numColors is below 1
// or above 256, or when the driver made creation fail.
ColorPalette* mdlColorPal_create(int numColors);
// Releases the palette and nulls the handle (nothing for null).
void mdlColorPal_free(ColorPalette** palette);
// Number of entries; 0 for null.
int mdlColorPal_getNumColors(const ColorPalette* palette);
// Entry i takes triple i of the 768-byte colour table (as many as the
// palette holds). ERROR for null arguments.
StatusInt mdlColorPal_setPaletteFromColortable(ColorPalette* palette, const byte* table768);
// The description of entry index. ERROR for a null argument or an index
// outside the palette.
StatusInt mdlColorPal_getColorDescr(ColorDescr** descr, ColorPalette* palette, int index);
// Sets the description to menu colour 0 to 16 (0 dialog background, 1 text,
// 2 top shadow, 3 bottom shadow, 4 selection, 5 selected text, 6 disabled
// text, 7 focus, 8 window background, 9 window text, 10 menu background,
// 11 menu text, 12 highlight, 13 tool tip, 14 tool tip text, 15 border,
// 16 grid). ERROR for null or another number.
StatusInt mdlColorDescr_setByMenuColor(ColorDescr* descr, int menuColor);
