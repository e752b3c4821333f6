// Windows of the headless stand-in host. Every dialog is a window; a window
// has a title, an extent in screen pixels, a hidden state and the .NET
// docking state (dockable flag, dock position and priority, auto-hide state
// and the docking frame that holds a dockable window).
//
// The host's windows are its open dialogs, walked in opening order
// (mdlWindow_getFirst, mdlWindow_getNext). Nothing is drawn: what the
// plug-in draws into a window is recorded in its drawLog for tests to read.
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
constexpr int WINDOW_SHOW = 1;  // show a hidden window again
constexpr int WINDOW_HIDE = 2;  // hide the window

// Close options of mdlWindow_close.
constexpr int WINDOW_CLOSE_Normal = 0;
constexpr int WINDOW_CLOSE_Destroy = 2;

// Colours of a window are indexes into the host's window palette; palette
// entry 0 is the foreground colour (black), WINDOW_COLOR_Background the
// background.
constexpr int WINDOW_COLOR_Foreground = 0;
constexpr int WINDOW_COLOR_Background = 255;

// What was drawn into a window (the stand-in draws nothing; tests read it).
// Rectangles are in pixels with an inclusive corner.
struct WindowDrawRecord
{
    int kind;        // WINDOWDRAW_*
    int resourceId;  // icons: the icon's id
    Point2d origin;  // icons: the icon's top left corner
    BSIRect clip;    // icons and images: the clip rectangle
    int foreground;  // icons, rectangles: the colour
    int background;
    int mode;                 // icons: the icon mode
    BSIRect rect;             // rectangles and images: where
    int lineStyle;            // line styles: the style set; outlines: the style in force
    Point2d imageSize;        // images: width and height in pixels
    std::vector<byte> image;  // images: a copy of the planar-by-row RGB bytes
    // Elements (mdlElmdscr_extendedDisplayToWindow), drawn into rect:
    UInt32 viewFlags[3];  // the view flags drawn with
    DPoint3d viewOrigin;  // the view's origin and extent (UORs)
    DPoint3d viewExtent;
    double viewRotation[9];          // rows of the view's rotation
    bool displayFlag;                // the caller's display flag
    bool extraFlag;                  // the further host flag
    std::vector<UInt64> elementIds;  // the elements drawn, headers first
    // Elements: each stroked element as pixel points in rect, with its
    // colour (0xRRGGBB); what a capture of the window draws of them.
    std::vector<std::vector<Point2d>> strokes;
    std::vector<UInt32> strokeColours;
    // Lines, ellipses and texts (the chart drawing of the plug-in):
    std::vector<Point2d> points;  // lines: the points; ellipses: the centre and the radii (x, y)
    WString text;                 // texts: the text, drawn from origin
};
constexpr int WINDOWDRAW_Icon = 1;
constexpr int WINDOWDRAW_Rect = 2;       // outline (mdlWindow_rectDraw)
constexpr int WINDOWDRAW_RectFill = 3;   // filled rectangle (mdlWindow_rectFill)
constexpr int WINDOWDRAW_LineStyle = 4;  // line style set (mdlWindow_lineStyleSet)
constexpr int WINDOWDRAW_RGBImage = 5;   // RGB image (mdlWindow_rgbDataDraw)
constexpr int WINDOWDRAW_Elements = 6;   // element descriptor (mdlElmdscr_extendedDisplayToWindow)
constexpr int WINDOWDRAW_RectClear = 7;  // rectangle cleared to the background (mdlWindow_rectClear)
constexpr int WINDOWDRAW_Line = 8;       // line through points (mdlWindow_lineDraw)
constexpr int WINDOWDRAW_Ellipse = 9;    // ellipse (mdlWindow_ellipseDraw), filled or outlined
constexpr int WINDOWDRAW_Text = 10;      // text (mdlWindow_textDraw)

class MSWindow
{
public:
    MSWindow();
    virtual ~MSWindow();

    WString title;
    BSIRect extent;  // screen pixels
    bool hidden;
    bool hideKeepsState;  // flag of the last mdlWindow_hide
    bool netDockable;
    int dockPosition;         // WindowDockPosition
    int dockPriority;         // order among the windows docked at one edge (0 unless docked with one)
    int autoHideState;        // WindowAutoHideState
    MSWindow* dockingParent;  // frame of a dockable window, may be null
    bool isOpen;
    int toFrontCount;     // how often the window was brought to the front
    int backgroundColor;  // palette index
    int lineStyle;        // line style of outlines drawn (0 solid)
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

// Title into a buffer of capacity units, cut to fit and terminated. ERROR for
// a null argument or a capacity below 1.
StatusInt mdlWindow_titleGet(WChar* title, int capacity, MSWindow* window);

// The host's windows: the first open dialog, and the one opened after the
// given one; null after the last and for a window that is not open.
MSWindow* mdlWindow_getFirst();
MSWindow* mdlWindow_getNext(MSWindow* window);

// Docking: a docked window sits at a dock position (DOCKPOS_Left to
// DOCKPOS_Bottom, or DOCKPOS_Centre) with a priority that orders the windows
// at one position. mdlWindow_dock docks the window there; ERROR for a null
// window or another position. mdlWindow_undock floats a docked window with its
// top left corner at origin (screen pixels; null keeps it), keeping its size
// and priority; ERROR for a null window or one that is not docked.
StatusInt mdlWindow_dock(MSWindow* window, int dockPosition, int priority);
StatusInt mdlWindow_undock(MSWindow* window, const Point2d* origin);
int mdlWindow_dockPriorityGet(MSWindow* window);

// ---- the application area --------------------------------------------------------------
// The common docked extent of the window's dock position: the largest
// height (top and bottom) or width (left and right) in pixels of the open
// windows docked there. ERROR for a null window or one not docked at an edge.
StatusInt mdlWindow_getCommonDockedExtent(int* extent, MSWindow* window);
// The host organises its application area on screen 0: at each edge the
// windows docked there stand side by side from the edge inward in order of
// priority, each across the screen's width (top and bottom) or height (left
// and right) and keeping its own depth; every floating window is moved
// wholly onto the screen (as far as its size allows), keeping its size.
void mdlWindow_organiseApplicationArea();

// The size in pixels of a screen of the graphics configuration; each out may
// be null. ERROR for a screen the configuration lacks. The stand-in has one
// screen, number 0, of 1920 x 1080 pixels unless the driver says otherwise.
StatusInt mdlWindow_screenSizeGet(int* width, int* height, int screenNumber);

// The user-interface area of a screen: the screen less the depths of the
// windows docked at its edges (on screen 0), in character cells of the
// dialog font (columns of DIALOG_FONT_HEIGHT / 2 pixels, rows of
// DIALOG_FONT_HEIGHT pixels, whole cells). Each out may be null. ERROR for
// a screen the configuration lacks.
StatusInt mdlWindow_userInterfaceAreaGet(int* columns, int* rows, int screenNumber);

// Drawing (recorded in drawLog). Each returns ERROR for a null window or
// rectangle. The line style (0 to 7) applies to the outlines drawn after it.
StatusInt mdlWindow_lineStyleSet(MSWindow* window, int lineStyle);
StatusInt mdlWindow_rectDraw(MSWindow* window, const BSIRect* rect, int color);
StatusInt mdlWindow_rectFill(MSWindow* window, const BSIRect* rect, int color);
StatusInt mdlWindow_rectClear(MSWindow* window, const BSIRect* rect);
// A line through the points (at least 2) in the colour and the line style in
// force; ERROR also for fewer points.
StatusInt mdlWindow_lineDraw(MSWindow* window, const Point2d* points, int numPoints, int color);
// An ellipse around the centre with the radii, filled (fillColor 0 or more)
// or outlined; its record's points are the centre and (xRadius, yRadius).
StatusInt mdlWindow_ellipseDraw(MSWindow* window, const Point2d* centre, int xRadius, int yRadius, int color,
                                int fillColor);
// A text from origin (its baseline's left end) in the colour; ERROR also for
// a null text.
StatusInt mdlWindow_textDraw(MSWindow* window, const WChar* text, const Point2d* origin, int color);
// Draws an RGB image (planar by row, mdlImage.h) of imageSize into the
// rectangle, clipped to clipRect when one is given. ERROR also for a null
// image or size, or a size below 1 x 1.
StatusInt mdlWindow_rgbDataDraw(MSWindow* window, const BSIRect* rect, const byte* image, const Point2d* imageSize,
                                const BSIRect* clipRect);

// ---- capturing what was drawn ---------------------------------------------------------------
// The stand-in keeps no pixels: a capture draws the window's draw log again
// into an RGB image (planar by row, mdlImage.h) of the rectangle's size,
// from the window's background (white) up, one record after the other:
// filled and cleared rectangles, outlines, lines, RGB images (scaled to
// their rectangle) and the strokes of elements drawn, each clipped to the
// rectangle. Window palette colours: 0 black, 255 (the background) white,
// any other the active model's colour of that index. The image comes from
// dlmSystem_mdlMalloc (freed with dlmSystem_mdlFree). ERROR for a null
// argument or an empty rectangle.
StatusInt mdlWindow_captureRGB(byte** image, Point2d* size, MSWindow* window, const BSIRect* rect);
