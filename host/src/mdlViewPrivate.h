// What the colour module reads of the views.
#pragma once
#include "mdlColor.h"

class MSWindow;

// The background of the view whose window this is; false when the window
// shows no view.
bool viewPrivate_windowBackground(const MSWindow* window, RgbColorDef* rgb);
