// The eight views of the host's frame (0 to 7): whether each is open, the
// window that shows an open view and its background colour, its rotation,
// window and flag words, and the level display of each view in the models.
//
// At start (and after dgnhost_resetViews) view 0 is open and views 1 to 7
// are closed, and every view's background is black (0, 0, 0). A view is "on"
// while it is open. The stand-in draws nothing; a view's window is an
// MSWindow that the host owns while the view is open.
#pragma once
#include "mdlColor.h"
#include "mdlLevel.h"
#include "msRotMatrix.h"

class MSWindow;

constexpr int MAX_VIEWS = 8;

// ---- views and their windows -----------------------------------------------------
// True when the view is open; false for a closed view or one out of range.
bool mdlView_isVisible(int view);
// The window of an open view; null for a closed view or one out of range.
MSWindow* mdlView_getWindow(int view);

// ---- level display ------------------------------------------------------------------
// True when the level is shown in the view (displayType: 1 the view's own
// level display; any other value is read the same in the stand-in). False
// for a null model, a view out of range or a level not in the table.
bool mdlView_getLevelDisplay(DgnModelRefP model, int view, LevelId id, int displayType);
// Shows or hides the level in the view. ERROR for a null model, a view out
// of range or a level not in the model's table.
StatusInt mdlView_setLevelDisplay(DgnModelRefP model, int view, LevelId id, bool on);

// ---- the eight views: state, window, flags --------------------------------------------
// Each view has an on state (open, above), a rotation
// (the identity at start), a window (origin and delta in view coordinates:
// a world point p lies at rotation x p) and three flag words. Every call
// below answers ERROR for a view out of range (0 to MAX_VIEWS - 1).

struct ViewFlags
{
    UInt32 words[3];
};
// The flag words a view starts with.
constexpr UInt32 VIEWFLAGS_START_0 = 0x00000002;
constexpr UInt32 VIEWFLAGS_START_1 = 0x00001000;
constexpr UInt32 VIEWFLAGS_START_2 = 0x00000000;
// The display-set flag (third word): the view shows only the display set
// (mdlLocate.h).
constexpr UInt32 VIEWFLAGS_DisplaySet_2 = 0x00000100;

// Fit parameters: fitMode 2 fits to the range as given.
struct FitViewParams
{
    int fitMode;
    bool expandClipPlanes;
};

struct ModelRefList;

bool mdlView_isActive(int view);
StatusInt mdlView_turnOn(int view);
StatusInt mdlView_turnOff(int view);
StatusInt mdlView_getFlags(ViewFlags* flags, int view);
StatusInt mdlView_setFlags(const ViewFlags* flags, int view);
StatusInt mdlView_getRotation(RotMatrix* rotation, int view);
StatusInt mdlView_setRotation(const RotMatrix* rotation, int view);
// The window: origin and delta in view coordinates, its centre in world
// coordinates, the rotation (each out may be null).
StatusInt mdlView_getParameters(DPoint3d* origin, DPoint3d* centre, DPoint3d* delta, RotMatrix* rotation, int view);
// The window becomes the box of the range's corners in view coordinates.
// ERROR also for a null range.
StatusInt mdlView_fitViewToRange(const DRange3d* range, const FitViewParams* params, int view);
// Moves the window (its delta kept) so that its centre is the world point.
StatusInt mdlView_newWindowCenter(const DPoint3d* centre, int view);
// Fits the view to the graphic elements (not deleted) of the models of the
// list, references in master coordinates. ERROR also for a null list or
// when the models hold no such element.
StatusInt mdlView_fit(int view, ModelRefList* models);
// The range of what the view shows of the model: its graphic elements on
// levels displayed in the view, and those of its displayed references in
// master coordinates. ERROR also for a null range or model, or when nothing
// is shown.
StatusInt mdlView_computeDisplayedRange(DRange3d* range, int view, DgnModelRefP model, const FitViewParams* params);
// Redraws the view (the stand-in counts the updates).
StatusInt mdlView_updateSingle(int view);
