// tlColour: element colours to RGB and back through the model's colour
// table and colour map (see mdlColor.h for the colour values), and the
// background colour of the views.
#pragma once
#include "mdlColor.h"
#include "tlTypes.h"

// The RGB of a raw element colour in the model: the host's status; 0x8000
// for a null RGB.
int tlColour_rgbColourFromRaw(RgbColorDef* rgb, UInt32 rawColour, DgnModelRefP model);
// The raw colour of an RGB in the model: the host's status; 0x8000 when
// either pointer is null.
int tlColour_rgbColourToRaw(UInt32* rawColour, const RgbColorDef* rgb, DgnModelRefP model);

// The extended element colour that the model's file gives the RGB value (no
// colour book), even when a colour-table entry has that RGB. 0x8000 for a
// null argument, a model without a file, or when the host answers its
// invalid colour.
int tlColour_elementColourFromRGB(UInt32* colour, const RgbColorDef* rgb, DgnModelRefP model);
// The background colour of the window of the first open view (0 to 7);
// without one, the host's background colour without a window.
RgbColorDef tlColour_getCurrentBackgroundCD();

// A colour table is 768 bytes holding the RGB triple (red, green, blue) of
// colour index i at bytes 3i to 3i + 2, as the host hands it out
// (mdlColor_getColorTable) and as a table file holds it. This is the one
// reading of that order: the triple of a colour index; 255 and every value
// the table does not hold (true and book colours, ByLevel, ByCell) give the
// triple of 255. Null for a null table.
const byte* tlColour_tableEntry(const byte* table768, UInt32 colour);
