// Windows of the headless stand-in host. Every dialog is a window; a window
// has a title, an extent in screen pixels, a hidden state and the .NET
// docking state (dockable flag, dock position, auto-hide state and the
// docking frame that holds a dockable window).
#pragma once
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

struct IconResource;

// A point in pixels or dialog coordinates.
struct Point2d
{
    int x, y;
};

// A rectangle: origin (top left) and corner (bottom right).
struct BSIRect
{
    Point2d origin;
    Point2d corner;
};

// Dock positions of a window (0 means floating).
enum WindowDockPosition : int
{
    DOCKPOS_NotDocked = 0,
    DOCKPOS_Left = 1,
    DOCKPOS_Right = 2,
    DOCKPOS_Top = 3,
    DOCKPOS_Bottom = 4,
    DOCKPOS_NotShown = 5,
    DOCKPOS_Centre = 6,
};

// Auto-hide states of a docked window.
enum WindowAutoHideState : int
{
    AUTOHIDE_Off = 0,
    AUTOHIDE_Expanded = 1,
    AUTOHIDE_Collapsed = 2,
};

// Options of mdlWindow_hide.
constexpr int WINDOW_SHOW = 1;   // show a hidden window again
constexpr int WINDOW_HIDE = 2;   // hide the window

// Close options of mdlWindow_close.
constexpr int WINDOW_CLOSE_Normal = 0;
constexpr int WINDOW_CLOSE_Destroy = 2;

// Colours of a window are indexes into the host's window palette; palette
// entry 0 is the foreground colour, WINDOW_COLOR_Background the background.
constexpr int WINDOW_COLOR_Foreground = 0;
constexpr int WINDOW_COLOR_Background = 255;

// What was drawn into a window (the stand-in draws nothing; tests read it).
struct WindowDrawRecord
{
    int kind;                 // WINDOWDRAW_*
    int resourceId;           // icons: the icon's id
    Point2d origin;           // pixels
    BSIRect clip;             // pixels; corner inclusive
    int foreground;
    int background;
    int mode;
};
constexpr int WINDOWDRAW_Icon = 1;

class MSWindow
{
public:
    MSWindow();
    virtual ~MSWindow();

    WString title;
    BSIRect extent;              // screen pixels
    bool hidden;
    bool hideKeepsState;         // flag of the last mdlWindow_hide
    bool netDockable;
    int dockPosition;            // WindowDockPosition
    int autoHideState;           // WindowAutoHideState
    MSWindow* dockingParent;     // frame of a dockable window, may be null
    bool isOpen;
    int toFrontCount;            // how often the window was brought to the front
    int backgroundColor;         // palette index
    std::vector<WindowDrawRecord> drawLog;
};

// Sets the window's extent (screen pixels); ERROR for a null window or
// extent, or a corner left of or above the origin.
StatusInt mdlWindow_extentSet(MSWindow* window, const BSIRect* extent);
// Reads the extent; ERROR for a null argument.
StatusInt mdlWindow_extentGet(BSIRect* extent, MSWindow* window);
// WINDOW_HIDE hides the window, WINDOW_SHOW shows it again; the flag is kept
// with the window. ERROR for a null window or another option.
StatusInt mdlWindow_hide(MSWindow* window, int option, bool keepState);
bool mdlWindow_isVisible(MSWindow* window);
StatusInt mdlWindow_setNETDockable(MSWindow* window, bool dockable);
bool mdlWindow_isNETDockable(MSWindow* window);
// The dock position (DOCKPOS_NotDocked for a null or floating window).
int mdlWindow_dockPositionGet(MSWindow* window);
// The auto-hide state (AUTOHIDE_Off for a null window).
int mdlWindow_autoHideStateGet(MSWindow* window);
// The docking frame of a dockable window; null when it has none.
MSWindow* mdlWindow_dockingParentGet(MSWindow* window);
StatusInt mdlWindow_toFront(MSWindow* window);
StatusInt mdlWindow_titleSet(MSWindow* window, const WChar* title);
// Closes the window; a dialog is closed as mdlDialog_close does. ERROR for a
// null window or an unknown option (0 to 2).
StatusInt mdlWindow_close(MSWindow* window, int option);
// The palette index of the window's background.
int mdlWindow_backgroundColorGet(MSWindow* window);
// Draws an icon with its top left corner at origin (pixels), clipped to the
// rectangle when one is given, in the colours and icon mode given. ERROR for
// a null window, icon or origin.
StatusInt mdlWindow_iconDraw(MSWindow* window, const IconResource* icon, const Point2d* origin, int iconMode,
                             int foreground, int background, const BSIRect* clipRect);

// Driver: puts a window into a docking state (tests, scripted sessions).
void dgnhost_setWindowDocking(MSWindow* window, int dockPosition, int autoHideState, MSWindow* dockingParent);
