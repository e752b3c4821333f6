#include "tlWindow.h"

int tlWindow_close(MSWindow* window) { return mdlWindow_close(window, WINDOW_CLOSE_Destroy); }
