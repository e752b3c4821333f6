// toolsDrawingScale: the active drawing scale and its sources.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;

// True when the model's display name matches the border-sheet list
// ("file, model" members, ";" separated, extended wildcards).
bool toolsDrawingScale_isBorderRefByModel(DgnModelRef* model, const TChar* borderSheets);
// Determines the scale from its sources. Not built yet: no source gives a
// scale (0x8000) and *scale keeps the fallback (1 when not above 0).
// seam: until the drawing scale lands
int toolsDrawingScale_get(double* scale, char* multiScales, const TChar* borderSheets, bool warn, DgnModelRef* model);
// Makes the scale active (ActiveScale). 0x8000 when it is not above 0.
// seam: until the drawing scale lands
int toolsDrawingScale_setScale(double scale, bool sendCommand);
// Chooses the starting scale when no source gives one. 0.
// seam: until the drawing scale lands
int toolsDrawingScale_init();
