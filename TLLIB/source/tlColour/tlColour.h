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
