// The eight views 0 to 7: the level display of a model in each view, and
// each view's own state (on, rotation, window, flags). A level is shown in
// every view until it is switched off.
#pragma once
#include "mdlLevel.h"
#include "msRotMatrix.h"

constexpr int MAX_VIEWS = 8;

// True when the level is shown in the view (displayType: 1 the view's own
// level display; any other value is read the same in the stand-in). False
// for a null model, a view out of range or a level not in the table.
bool mdlView_getLevelDisplay(DgnModelRefP model, int view, LevelId id, int displayType);
// Shows or hides the level in the view. ERROR for a null model, a view out
// of range or a level not in the model's table.
StatusInt mdlView_setLevelDisplay(DgnModelRefP model, int view, LevelId id, bool on);

// ---- driver ---------------------------------------------------------------------
// Every level shown again in every view of every model.
void dgnhost_resetLevelDisplay();

// ---- the eight views: state, window, flags --------------------------------------------
// Each view has an on state (view 0 starts on, the others off), a rotation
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

// ---- driver ---------------------------------------------------------------------
// How often the view was updated since the last reset.
int dgnhost_viewUpdateCount(int view);
// Every view back to its start state (on state, rotation, window, flags,
// update counts).
void dgnhost_resetViews();
