#include "msWindow.h"

#include "msDialog.h"
#include "msResource.h"

MSWindow::MSWindow()
    : extent{{0, 0}, {0, 0}}, hidden(false), hideKeepsState(false), netDockable(false),
      dockPosition(DOCKPOS_NotDocked), autoHideState(AUTOHIDE_Off), dockingParent(nullptr),
      isOpen(false), toFrontCount(0), backgroundColor(WINDOW_COLOR_Background)
{
}

MSWindow::~MSWindow() = default;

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

void dgnhost_setWindowDocking(MSWindow* window, int dockPosition, int autoHideState, MSWindow* dockingParent)
{
    if (!window)
        return;
    window->dockPosition = dockPosition;
    window->autoHideState = autoHideState;
    window->dockingParent = dockingParent;
}

StatusInt mdlWindow_close(MSWindow* window, int option)
{
    if (!window || option < 0 || option > 2)
        return ERROR;
    if (auto* dialog = dynamic_cast<MSDialog*>(window))
        return mdlDialog_close(dialog);
    window->isOpen = false;
    return SUCCESS;
}

int mdlWindow_backgroundColorGet(MSWindow* window) { return window ? window->backgroundColor : WINDOW_COLOR_Background; }

StatusInt mdlWindow_iconDraw(MSWindow* window, const IconResource* icon, const Point2d* origin, int iconMode,
                             int foreground, int background, const BSIRect* clipRect)
{
    if (!window || !icon || !origin)
        return ERROR;
    WindowDrawRecord r{};
    r.kind = WINDOWDRAW_Icon;
    r.resourceId = icon->id;
    r.origin = *origin;
    r.clip = clipRect ? *clipRect : BSIRect{*origin, {origin->x + icon->width - 1, origin->y + icon->height - 1}};
    r.foreground = foreground;
    r.background = background;
    r.mode = iconMode;
    window->drawLog.push_back(r);
    return SUCCESS;
}
