/*
 * Keeps the state of windows and lays out the docked ones on screen 0. The drawing calls paint
 * nothing: each appends a record with its arguments to the window's drawLog, in call order. The
 * docking calls store a position and priority, and mdlWindow_organiseApplicationArea later turns
 * these into extents. Layout and free-area sums walk the open dialogs through mdlWindow_getFirst
 * and mdlWindow_getNext, so other windows take no part in them. Screen sizes and the layout count
 * are shared in one static state.
 */
#include "msWindow.h"
#include "msWindowDriver.h"

#include <algorithm>
#include <map>
#include <vector>

#include "msDialog.h"
#include "msResource.h"

namespace {

constexpr int DEFAULT_SCREEN_WIDTH = 1920;
constexpr int DEFAULT_SCREEN_HEIGHT = 1080;

// The graphics configuration: the screens by number, their sizes in pixels.
struct WindowState
{
    // One screen, number 0, exists from the start; dgnhost_setScreenSize adds, resizes or removes
    // screens.
    std::map<int, Point2d> screens{{0, Point2d{DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT}}};
    int organised = 0;
};

WindowState& state()
{
    static WindowState s;
    return s;
}

// The range test relies on the edge positions being numbered without a gap between DOCKPOS_Left
// and DOCKPOS_Bottom. The centre is tested apart.
bool isDockedPosition(int position)
{
    return (position >= DOCKPOS_Left && position <= DOCKPOS_Bottom) || position == DOCKPOS_Centre;
}

WindowDrawRecord drawRecord(int kind)
{
    WindowDrawRecord r{};
    r.kind = kind;
    return r;
}

}  // namespace

// A new window is neither hidden nor open; whoever shows it sets isOpen, as the view code does.
MSWindow::MSWindow()
    : extent{{0, 0}, {0, 0}}, hidden(false), hideKeepsState(false), netDockable(false), dockPosition(DOCKPOS_NotDocked),
      dockPriority(0), autoHideState(AUTOHIDE_Off), dockingParent(nullptr), isOpen(false), toFrontCount(0),
      backgroundColor(WINDOW_COLOR_Background), lineStyle(0)
{}

MSWindow::~MSWindow() = default;

// A corner left of or above the origin is refused, but an empty extent with both at the same place
// is allowed.
StatusInt mdlWindow_extentSet(MSWindow* window, const BSIRect* extent)
{
    if (!window || !extent || extent->corner.x < extent->origin.x || extent->corner.y < extent->origin.y)
        return ERROR;
    window->extent = *extent;
    return SUCCESS;
}

StatusInt mdlWindow_extentGet(BSIRect* extent, MSWindow* window)
{
    if (!window || !extent)
        return ERROR;
    *extent = window->extent;
    return SUCCESS;
}

StatusInt mdlWindow_hide(MSWindow* window, int option, bool keepState)
{
    if (!window || (option != WINDOW_HIDE && option != WINDOW_SHOW))
        return ERROR;
    window->hidden = option == WINDOW_HIDE;
    window->hideKeepsState = keepState;
    return SUCCESS;
}

// Open and hidden are separate states: a hidden window stays open, and a closed one is not visible
// even if it was never hidden.
bool mdlWindow_isVisible(MSWindow* window) { return window && window->isOpen && !window->hidden; }

StatusInt mdlWindow_setNETDockable(MSWindow* window, bool dockable)
{
    if (!window)
        return ERROR;
    window->netDockable = dockable;
    return SUCCESS;
}

bool mdlWindow_isNETDockable(MSWindow* window) { return window && window->netDockable; }

int mdlWindow_dockPositionGet(MSWindow* window) { return window ? window->dockPosition : DOCKPOS_NotDocked; }

int mdlWindow_autoHideStateGet(MSWindow* window) { return window ? window->autoHideState : AUTOHIDE_Off; }

MSWindow* mdlWindow_dockingParentGet(MSWindow* window) { return window ? window->dockingParent : nullptr; }

// Also shows a hidden window, but does not open a closed one.
StatusInt mdlWindow_toFront(MSWindow* window)
{
    if (!window)
        return ERROR;
    window->hidden = false;
    ++window->toFrontCount;
    return SUCCESS;
}

StatusInt mdlWindow_titleSet(MSWindow* window, const WChar* title)
{
    if (!window)
        return ERROR;
    window->title = title ? title : u"";
    return SUCCESS;
}

// Stores the docking state as given, without the position check that mdlWindow_dock makes.
void dgnhost_setWindowDocking(MSWindow* window, int dockPosition, int autoHideState, MSWindow* dockingParent)
{
    if (!window)
        return;
    window->dockPosition = dockPosition;
    window->autoHideState = autoHideState;
    window->dockingParent = dockingParent;
}

// The option is checked for its range and has no other effect here. Dialogs go through
// mdlDialog_close, while other windows are just marked closed and remain allocated.
StatusInt mdlWindow_close(MSWindow* window, int option)
{
    if (!window || option < 0 || option > 2)
        return ERROR;
    if (auto* dialog = dynamic_cast<MSDialog*>(window))
        return mdlDialog_close(dialog);
    window->isOpen = false;
    return SUCCESS;
}

int mdlWindow_backgroundColorGet(MSWindow* window)
{
    return window ? window->backgroundColor : WINDOW_COLOR_Background;
}

StatusInt mdlWindow_iconDraw(MSWindow* window, const IconResource* icon, const Point2d* origin, int iconMode,
                             int foreground, int background, const BSIRect* clipRect)
{
    if (!window || !icon || !origin)
        return ERROR;
    WindowDrawRecord r{};
    r.kind = WINDOWDRAW_Icon;
    r.resourceId = icon->id;
    r.origin = *origin;
    // Without a clip the icon's own box is used, with the last pixel included: an origin x of 10
    // and a width of 16 give a corner x of 25.
    r.clip = clipRect ? *clipRect : BSIRect{*origin, {origin->x + icon->width - 1, origin->y + icon->height - 1}};
    r.foreground = foreground;
    r.background = background;
    r.mode = iconMode;
    window->drawLog.push_back(r);
    return SUCCESS;
}

// Copies as much of the title as fits. The capacity includes the closing zero, so a 10-character
// title with capacity 8 gives 7 characters and the zero.
StatusInt mdlWindow_titleGet(WChar* title, int capacity, MSWindow* window)
{
    if (!title || capacity < 1 || !window)
        return ERROR;
    size_t n = std::min(window->title.size(), static_cast<size_t>(capacity - 1));
    window->title.copy(title, n);
    // std::basic_string::copy writes no terminator of its own.
    title[n] = 0;
    return SUCCESS;
}

MSWindow* mdlWindow_getFirst()
{
    std::vector<MSDialog*> open = mdlDialog_getOpenDialogs();
    return open.empty() ? nullptr : open.front();
}

// Returns null for the last dialog and for a window not in the list. The list is fetched anew on
// each call, so closing the current window during a walk ends the walk.
MSWindow* mdlWindow_getNext(MSWindow* window)
{
    std::vector<MSDialog*> open = mdlDialog_getOpenDialogs();
    // Writing i + 1 < size rather than i < size - 1 matters for an empty list, where the unsigned
    // subtraction would wrap around.
    for (size_t i = 0; i + 1 < open.size(); ++i)
        if (open[i] == window)
            return open[i + 1];
    return nullptr;
}

// Records the position and priority; the extent changes when mdlWindow_organiseApplicationArea
// next runs.
StatusInt mdlWindow_dock(MSWindow* window, int dockPosition, int priority)
{
    if (!window || !isDockedPosition(dockPosition))
        return ERROR;
    window->dockPosition = dockPosition;
    window->dockPriority = priority;
    return SUCCESS;
}

StatusInt mdlWindow_undock(MSWindow* window, const Point2d* origin)
{
    if (!window || !isDockedPosition(window->dockPosition))
        return ERROR;
    if (origin) {
        BSIRect& e = window->extent;
        // Moves the window and keeps its size: (0,0)-(100,40) placed at (50,60) becomes
        // (50,60)-(150,100). The new rectangle is built in full before the assignment, so the old
        // corner and origin are still there to read.
        e = BSIRect{*origin, {origin->x + e.corner.x - e.origin.x, origin->y + e.corner.y - e.origin.y}};
    }
    window->dockPosition = DOCKPOS_NotDocked;
    window->autoHideState = AUTOHIDE_Off;
    return SUCCESS;
}

int mdlWindow_dockPriorityGet(MSWindow* window) { return window ? window->dockPriority : 0; }

// ---- the application area --------------------------------------------------------------

namespace {
// Unlike isDockedPosition this leaves out the centre, because a window docked there takes no strip
// from an edge.
bool atEdge(int position)
{
    return position == DOCKPOS_Left || position == DOCKPOS_Right || position == DOCKPOS_Top ||
           position == DOCKPOS_Bottom;
}

// Windows at the top and bottom run across the screen, so their depth is a height; at the left and
// right it is a width.
bool across(int position) { return position == DOCKPOS_Top || position == DOCKPOS_Bottom; }

// The window's depth away from its edge.
int depthOf(const MSWindow* w, int position)
{
    return across(position) ? w->extent.corner.y - w->extent.origin.y : w->extent.corner.x - w->extent.origin.x;
}
}  // namespace

// Gives the greatest depth among the open dialogs docked at the same edge as this window. The
// window's own depth is included separately, as it need not be one of those dialogs.
StatusInt mdlWindow_getCommonDockedExtent(int* extent, MSWindow* window)
{
    if (!extent || !window || !atEdge(window->dockPosition))
        return ERROR;
    int largest = 0;
    for (MSWindow* w = mdlWindow_getFirst(); w; w = mdlWindow_getNext(w))
        if (w->dockPosition == window->dockPosition)
            largest = std::max(largest, depthOf(w, w->dockPosition));
    *extent = std::max(largest, depthOf(window, window->dockPosition));
    return SUCCESS;
}

// Stacks edge-docked windows inward from their edges on screen 0 and pulls floating ones back onto
// the screen. Depths come from the current extents, so running it again gives the same layout.
void mdlWindow_organiseApplicationArea()
{
    // Counted before the screen lookup, so a call without a screen 0 is counted too.
    ++state().organised;
    int width = 0, height = 0;
    if (mdlWindow_screenSizeGet(&width, &height, 0) != SUCCESS)
        return;
    std::vector<MSWindow*> windows;
    for (MSWindow* w = mdlWindow_getFirst(); w; w = mdlWindow_getNext(w))
        windows.push_back(w);
    // Lower priorities come first and so lie nearest the edge. The stable sort keeps windows of
    // equal priority in the order of the dialog list.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const MSWindow* a, const MSWindow* b) { return a->dockPriority < b->dockPriority; });
    // The depth already taken at each edge, indexed by dock position.
    int used[DOCKPOS_Bottom + 1] = {};
    for (MSWindow* w : windows) {
        BSIRect& e = w->extent;
        const int position = w->dockPosition;
        if (atEdge(position)) {
            // Read before the switch overwrites the extent it is measured from.
            const int depth = depthOf(w, position);
            int& at = used[position];
            // Two top windows with depths 30 and 20 get y from 0 to 30 and from 30 to 50. A right
            // window of depth 200 on a 1920-wide screen gets x from 1720 to 1920. The default case
            // is the right edge, the one atEdge position not named above it.
            switch (position) {
            case DOCKPOS_Top: e = BSIRect{{0, at}, {width, at + depth}}; break;
            case DOCKPOS_Bottom: e = BSIRect{{0, height - at - depth}, {width, height - at}}; break;
            case DOCKPOS_Left: e = BSIRect{{at, 0}, {at + depth, height}}; break;
            default: e = BSIRect{{width - at - depth, 0}, {width - at, height}}; break;
            }
            at += depth;
            continue;
        }
        // Windows docked in the centre keep their extent.
        if (position != DOCKPOS_NotDocked)
            continue;
        const int w0 = e.corner.x - e.origin.x, h0 = e.corner.y - e.origin.y;
        // A 300-wide window at x 1900 on a 1920-wide screen moves to 1620. The outer max wins for
        // a window wider than the screen, so its left edge lands at 0.
        const int x = std::max(0, std::min(e.origin.x, width - w0));
        const int y = std::max(0, std::min(e.origin.y, height - h0));
        e = BSIRect{{x, y}, {x + w0, y + h0}};
    }
}

int dgnhost_organiseCount() { return state().organised; }

void dgnhost_resetOrganiseCount() { state().organised = 0; }

// Either output may be null. For an unknown screen it returns ERROR and writes neither.
StatusInt mdlWindow_screenSizeGet(int* width, int* height, int screenNumber)
{
    auto it = state().screens.find(screenNumber);
    if (it == state().screens.end())
        return ERROR;
    if (width)
        *width = it->second.x;
    if (height)
        *height = it->second.y;
    return SUCCESS;
}

// ---- the user-interface area ------------------------------------------------------------

StatusInt mdlWindow_userInterfaceAreaGet(int* columns, int* rows, int screenNumber)
{
    int width = 0, height = 0;
    if (mdlWindow_screenSizeGet(&width, &height, screenNumber) != SUCCESS)
        return ERROR;
    // The docked windows stand side by side from each edge inward (see
    // mdlWindow_organiseApplicationArea); they are on screen 0.
    int used[DOCKPOS_Bottom + 1] = {};
    if (screenNumber == 0)
        for (MSWindow* w = mdlWindow_getFirst(); w; w = mdlWindow_getNext(w))
            if (atEdge(w->dockPosition))
                used[w->dockPosition] += depthOf(w, w->dockPosition);
    // Docked windows can take more than the screen has, so the free size stops at 0. With 200
    // docked at the left and 100 at the right, a width of 1920 leaves 1620.
    const int freeWidth = std::max(0, width - used[DOCKPOS_Left] - used[DOCKPOS_Right]);
    const int freeHeight = std::max(0, height - used[DOCKPOS_Top] - used[DOCKPOS_Bottom]);
    // A character cell counts as half as wide as it is high, and the division drops a partial
    // cell.
    if (columns)
        *columns = freeWidth / (DIALOG_FONT_HEIGHT / 2);
    if (rows)
        *rows = freeHeight / DIALOG_FONT_HEIGHT;
    return SUCCESS;
}

// A width or height below 1 removes the screen, after which mdlWindow_screenSizeGet returns ERROR
// for that number.
void dgnhost_setScreenSize(int screenNumber, int width, int height)
{
    if (width < 1 || height < 1)
        state().screens.erase(screenNumber);
    else
        state().screens[screenNumber] = Point2d{width, height};
}

// The style stays with the window, and later rectangle, line and ellipse records copy it. The
// change is also logged, so the drawLog shows where it happened.
StatusInt mdlWindow_lineStyleSet(MSWindow* window, int lineStyle)
{
    if (!window || lineStyle < 0 || lineStyle > 7)
        return ERROR;
    window->lineStyle = lineStyle;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_LineStyle);
    r.lineStyle = lineStyle;
    window->drawLog.push_back(r);
    return SUCCESS;
}

StatusInt mdlWindow_rectDraw(MSWindow* window, const BSIRect* rect, int color)
{
    if (!window || !rect)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_Rect);
    r.rect = *rect;
    r.foreground = color;
    // The style is copied into the record, so a later mdlWindow_lineStyleSet does not alter what
    // was already logged.
    r.lineStyle = window->lineStyle;
    window->drawLog.push_back(r);
    return SUCCESS;
}

StatusInt mdlWindow_rectFill(MSWindow* window, const BSIRect* rect, int color)
{
    if (!window || !rect)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_RectFill);
    r.rect = *rect;
    r.foreground = color;
    window->drawLog.push_back(r);
    return SUCCESS;
}

// Logged with the background colour that the window has at the time of the call.
StatusInt mdlWindow_rectClear(MSWindow* window, const BSIRect* rect)
{
    if (!window || !rect)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_RectClear);
    r.rect = *rect;
    r.foreground = window->backgroundColor;
    window->drawLog.push_back(r);
    return SUCCESS;
}

StatusInt mdlWindow_lineDraw(MSWindow* window, const Point2d* points, int numPoints, int color)
{
    if (!window || !points || numPoints < 2)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_Line);
    // The points are copied, so the caller's array need not outlive the call.
    r.points.assign(points, points + numPoints);
    r.foreground = color;
    r.lineStyle = window->lineStyle;
    window->drawLog.push_back(r);
    return SUCCESS;
}

StatusInt mdlWindow_ellipseDraw(MSWindow* window, const Point2d* centre, int xRadius, int yRadius, int color,
                                int fillColor)
{
    if (!window || !centre)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_Ellipse);
    // The first point is the centre; the second is no position but carries the x and y radii.
    r.points = {*centre, Point2d{xRadius, yRadius}};
    r.foreground = color;
    r.background = fillColor;
    r.lineStyle = window->lineStyle;
    window->drawLog.push_back(r);
    return SUCCESS;
}

StatusInt mdlWindow_textDraw(MSWindow* window, const WChar* text, const Point2d* origin, int color)
{
    if (!window || !text || !origin)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_Text);
    r.text = text;
    r.origin = *origin;
    r.foreground = color;
    window->drawLog.push_back(r);
    return SUCCESS;
}

StatusInt mdlWindow_rgbDataDraw(MSWindow* window, const BSIRect* rect, const byte* image, const Point2d* imageSize,
                                const BSIRect* clipRect)
{
    if (!window || !rect || !image || !imageSize || imageSize->x < 1 || imageSize->y < 1)
        return ERROR;
    WindowDrawRecord r = drawRecord(WINDOWDRAW_RGBImage);
    r.rect = *rect;
    // Without a clip rectangle, the image is clipped to its target rectangle.
    r.clip = clipRect ? *clipRect : *rect;
    r.imageSize = *imageSize;
    // Takes three bytes per pixel with no padding between rows, so a 4 by 2 image reads 24 bytes,
    // which the caller must supply. Casting before the product is taken keeps large sizes from
    // overflowing int.
    r.image.assign(image, image + 3 * static_cast<size_t>(imageSize->x) * static_cast<size_t>(imageSize->y));
    window->drawLog.push_back(r);
    return SUCCESS;
}
