#include "msWindow.h"

MSWindow::MSWindow()
    : extent{{0, 0}, {0, 0}}, hidden(false), hideKeepsState(false), netDockable(false),
      dockPosition(DOCKPOS_NotDocked), autoHideState(AUTOHIDE_Off), dockingParent(nullptr),
      isOpen(false), toFrontCount(0)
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
