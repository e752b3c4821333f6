// The host's native-window support, the clipboard formats and the
// application window area.
//
// Headless, there is no main window: native-window support is initialised
// under the application's name and recorded, and no window handle is ever
// handed out (there is no function that would). Clipboard formats are
// registered by name: the same name always gives the same id, ids start at
// 0xC000. Reorganising the application window area (after an application
// closed its docked windows) is counted.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// SUCCESS; ERROR for a null or empty name.
StatusInt mdlNativeWindow_initialize(const WChar* applicationName);
// The format's id; 0 for a null or empty name.
UInt32 mdlClipboard_registerFormat(const WChar* formatName);
// Lets the host lay out its application window area again.
void mdlWindow_reorganizeApplicationArea();
