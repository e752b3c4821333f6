// tlColour: element colours to RGB and back through the model's colour
// table (see mdlColor.h for the raw colour values).
#pragma once
#include "mdlColor.h"
#include "tlTypes.h"

// The RGB of a raw element colour in the model: the host's status; 0x8000
// for a null RGB.
int tlColour_rgbColourFromRaw(RgbColorDef* rgb, UInt32 rawColour, DgnModelRefP model);
// The raw colour of an RGB in the model: the host's status; 0x8000 when
// either pointer is null.
int tlColour_rgbColourToRaw(UInt32* rawColour, const RgbColorDef* rgb, DgnModelRefP model);
