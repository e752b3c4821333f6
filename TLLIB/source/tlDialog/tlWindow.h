// tlWindow: the product library's window functions: closing, titles, whether
// a dialog is still open, docking again, and drawing.
//
// A null window, dialog, buffer or rectangle is answered with 0x8000 (or
// false) without a host call; otherwise the host's status is passed through.
#pragma once
#include "msDialog.h"
#include "msWindow.h"
#include "tlTypes.h"

// Closes the window or dialog (the host's close mode 2); the host's status.
int tlWindow_close(MSWindow* window);
// The window's title cut to size units, terminated; 0x8000 for a size of 0.
int tlWindow_titleGet(TChar* buffer, int size, MSWindow* window);
int tlWindow_titleSet(MSDialog* dialog, const TChar* title);
// Whether the dialog is still among the host's open windows (compared by
// identity; the dialog is not read).
bool tlWindow_isValid(MSDialog* dialog);
// A docked window is undocked at its origin and docked again at the same dock
// position with the priority; 0x8000 when it is not docked.
int tlWindow_redock(MSDialog* dialog, int dockPriority);
// Direct host calls (mdlWindow_lineStyleSet, mdlWindow_rectFill).
int tlWindow_lineStyleSet(MSWindow* window, int lineStyle);
int tlWindow_rectFill(MSWindow* window, const BSIRect* rect, int color);
// Draws an RGB image (planar by row) of imageSize in grey into the rectangle,
// clipped to clipRect: each pixel's grey value is looked up in a 256-entry
// grey map lightened by the gamma (above 1 lighter). The two integers are
// not used. 0x8000 for a null argument, a gamma of 0 or less or when memory
// runs out; otherwise the status of drawing.
int tlWindow_drawRGBSeparateAsGreyScale(MSWindow* window, const BSIRect* rect, const byte* image,
                                        const Point2d* imageSize, int unused1, int unused2, const BSIRect* clipRect,
                                        double gamma);
