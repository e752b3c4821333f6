// Views of the host's frame: open state, windows, backgrounds, rotation,
// window, flags and level display.
#include "mdlView.h"
#include "mdlViewDriver.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlModelRefList.h"
#include "mdlRefFile.h"
#include "mdlRMatrix.h"
#include "mdlViewPrivate.h"
#include "msWindow.h"

namespace {

// A view: its window while open (a view is "on" while it has one), its
// background, and what it shows: rotation, window in view coordinates (a
// world point p lies at rotation x p), the three flag words and how often it
// was updated.
struct View
{
    std::unique_ptr<MSWindow> window;
    RgbColorDef background{0, 0, 0};
    RotMatrix rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    // The low corner of the view's window, in view coordinates; delta runs from here to the high
    // corner.
    DPoint3d origin{0, 0, 0};
    DPoint3d delta{100000, 100000, 100000};
    ViewFlags flags{{VIEWFLAGS_START_0, VIEWFLAGS_START_1, VIEWFLAGS_START_2}};
    int updates = 0;
};

struct ViewState
{
    View views[MAX_VIEWS];
    // Levels switched off, by model and view.
    std::map<std::pair<const DgnModel*, int>, std::set<LevelId>> hiddenLevels;

    ViewState() { reset(); }
    // Puts the views back to their starting state with view 0 alone open. The hidden levels are
    // not part of this; dgnhost_resetLevelDisplay clears them.
    void reset()
    {
        for (int v = 0; v < MAX_VIEWS; ++v) {
            View& view = views[v];
            view.background = {0, 0, 0};
            view.rotation = RotMatrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
            view.origin = {0, 0, 0};
            view.delta = {100000, 100000, 100000};
            view.flags = ViewFlags{{VIEWFLAGS_START_0, VIEWFLAGS_START_1, VIEWFLAGS_START_2}};
            view.updates = 0;
            open(v, v == 0);
        }
    }
    // Opening a view that is already open keeps its window, so pointers handed out by
    // mdlView_getWindow stay good. Closing destroys the window and ends them.
    void open(int view, bool on)
    {
        View& v = views[view];
        if (!on) {
            v.window.reset();
        } else if (!v.window) {
            v.window = std::make_unique<MSWindow>();
            v.window->isOpen = true;
        }
    }
};

ViewState& state()
{
    static ViewState s;
    return s;
}

bool inRange(int view) { return view >= 0 && view < MAX_VIEWS; }

}  // namespace

bool mdlView_isVisible(int view) { return inRange(view) && state().views[view].window != nullptr; }

// The view keeps ownership, and the pointer is good until the view is closed. A closed view and a
// number out of range both give null.
MSWindow* mdlView_getWindow(int view) { return inRange(view) ? state().views[view].window.get() : nullptr; }

bool viewPrivate_windowBackground(const MSWindow* window, RgbColorDef* rgb)
{
    // Closed views hold a null window, so a null argument would match the first of them in the
    // loop below.
    if (!window)
        return false;
    for (const View& v : state().views) {
        if (v.window.get() == window) {
            *rgb = v.background;
            return true;
        }
    }
    return false;
}

// A level shows unless it was switched off for this model and view. An unknown model, view or
// level counts as not shown.
bool mdlView_getLevelDisplay(DgnModelRefP model, int view, LevelId id, int)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !inRange(view) || !mdlLevel_exists(model, id))
        return false;
    auto& hidden = state().hiddenLevels;
    // Looking up with find keeps a query from adding an empty set for the pair, which operator[]
    // would do.
    auto it = hidden.find({m, view});
    return it == hidden.end() || it->second.count(id) == 0;
}

StatusInt mdlView_setLevelDisplay(DgnModelRefP model, int view, LevelId id, bool on)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !inRange(view) || !mdlLevel_exists(model, id))
        return ERROR;
    // Here operator[] is wanted: the first change for a model and view creates their set.
    std::set<LevelId>& off = state().hiddenLevels[{m, view}];
    if (on)
        off.erase(id);
    else
        off.insert(id);
    return SUCCESS;
}

void dgnhost_resetLevelDisplay() { state().hiddenLevels.clear(); }

StatusInt dgnhost_setViewOpen(int view, bool open)
{
    if (!inRange(view))
        return ERROR;
    state().open(view, open);
    return SUCCESS;
}

StatusInt dgnhost_setViewBackground(int view, const RgbColorDef& rgb)
{
    if (!inRange(view))
        return ERROR;
    state().views[view].background = rgb;
    return SUCCESS;
}

// ---- the eight views: state, window, flags --------------------------------------------

namespace {

// The range check and lookup shared by the functions below; null stands for a view number out of
// range.
View* viewOf(int view) { return inRange(view) ? &state().views[view] : nullptr; }

// Takes a world point into view coordinates.
DPoint3d rotate(const RotMatrix& r, DPoint3d p)
{
    mdlRMatrix_multiplyPoint(&p, &r);
    return p;
}

// Takes a view point back to world coordinates. The transpose serves as the inverse, which holds
// as long as the matrix is a pure rotation.
DPoint3d unrotate(const RotMatrix& r, DPoint3d p)
{
    mdlRMatrix_multiplyTransposePoint(&p, &r);
    return p;
}

// A running union of boxes.
struct Extent
{
    // Until the first box arrives the range holds zeros that are no real extent, so callers test
    // this before they use it.
    bool any = false;
    DRange3d range{};

    void add(const DPoint3d& low, const DPoint3d& high)
    {
        // The first box replaces the zeros. Merging with them would pull the origin into each
        // union.
        if (!any) {
            range = {low, high};
            any = true;
            return;
        }
        range.low = {std::min(range.low.x, low.x), std::min(range.low.y, low.y), std::min(range.low.z, low.z)};
        range.high = {std::max(range.high.x, high.x), std::max(range.high.y, high.y), std::max(range.high.z, high.z)};
    }
};

// Adds the ranges of the model's graphic top-level elements that are not
// deleted (and, with a view, whose level the view shows), scaled into the
// master's coordinates.
void addModelRange(Extent& extent, DgnModelRefP model, int view)
{
    if (!model || !model->model)
        return;
    Transform toMaster{};
    mdlRefFile_getTransformToMaster(&toMaster, model);
    // The scale is read from the first diagonal term and used for x, y and z alike.
    double factor = toMaster.form3d[0][0];
    for (const auto& e : model->model->elements) {
        const MSElement* el = e->el();
        // Elements with a parent are passed over, since the union takes top-level ones. The size
        // counts 16-bit words, hence the doubling, and an element too short for a display header
        // has no range to read.
        if (e->parent || (el->ehdr.flags & ELMFLAG_Deleted) || !(el->ehdr.flags & ELMFLAG_Graphic) ||
            el->ehdr.elementSize * 2 < static_cast<UInt32>(DISP_HEADER_END))
            continue;
        // A negative view means that levels are not considered, which is how mdlView_fit calls
        // this.
        if (view >= 0 && !mdlView_getLevelDisplay(model, view, el->ehdr.level, 1))
            continue;
        const DRange3dRec& r = el->hdr.dhdr.range;
        extent.add({r.lowX * factor, r.lowY * factor, r.lowZ * factor},
                   {r.highX * factor, r.highY * factor, r.highZ * factor});
    }
}

// Walks the reference tree depth first. A reference that is not displayed is skipped together with
// everything attached below it.
void addDisplayedReferences(Extent& extent, DgnModelRefP model, int view)
{
    for (const auto& ref : model->refs) {
        // Starts as true, so a reference counts as displayed unless the call says otherwise.
        bool shown = true;
        mdlRefFile_getBooleanParameters(&shown, REFPARAM_Display, ref.get());
        if (!shown)
            continue;
        addModelRange(extent, ref.get(), view);
        addDisplayedReferences(extent, ref.get(), view);
    }
}

}  // namespace

bool mdlView_isActive(int view) { return mdlView_isVisible(view); }

StatusInt mdlView_turnOn(int view)
{
    if (!inRange(view))
        return ERROR;
    state().open(view, true);
    return SUCCESS;
}

StatusInt mdlView_turnOff(int view)
{
    if (!inRange(view))
        return ERROR;
    state().open(view, false);
    return SUCCESS;
}

StatusInt mdlView_getFlags(ViewFlags* flags, int view)
{
    View* v = viewOf(view);
    if (!v || !flags)
        return ERROR;
    *flags = v->flags;
    return SUCCESS;
}

StatusInt mdlView_setFlags(const ViewFlags* flags, int view)
{
    View* v = viewOf(view);
    if (!v || !flags)
        return ERROR;
    v->flags = *flags;
    return SUCCESS;
}

StatusInt mdlView_getRotation(RotMatrix* rotation, int view)
{
    View* v = viewOf(view);
    if (!v || !rotation)
        return ERROR;
    *rotation = v->rotation;
    return SUCCESS;
}

StatusInt mdlView_setRotation(const RotMatrix* rotation, int view)
{
    View* v = viewOf(view);
    if (!v || !rotation)
        return ERROR;
    v->rotation = *rotation;
    return SUCCESS;
}

// Each output may be null. The origin is given in view coordinates, but the centre is turned back
// to world coordinates, the form that mdlView_newWindowCenter takes.
StatusInt mdlView_getParameters(DPoint3d* origin, DPoint3d* centre, DPoint3d* delta, RotMatrix* rotation, int view)
{
    View* v = viewOf(view);
    if (!v)
        return ERROR;
    if (origin)
        *origin = v->origin;
    if (delta)
        *delta = v->delta;
    if (rotation)
        *rotation = v->rotation;
    if (centre)
        *centre = unrotate(v->rotation,
                           {v->origin.x + v->delta.x / 2, v->origin.y + v->delta.y / 2, v->origin.z + v->delta.z / 2});
    return SUCCESS;
}

// Sets the window to the smallest box, in view coordinates, that holds the world range. If the
// rotation sends (x, y) to (y, -x), a range from (0,0) to (10,4) gives the origin (0,-10) and the
// delta (4,10).
StatusInt mdlView_fitViewToRange(const DRange3d* range, const FitViewParams*, int view)
{
    View* v = viewOf(view);
    if (!v || !range)
        return ERROR;
    Extent box;
    // The bits of i choose low or high for x, y and z, which visits the eight corners. Turning
    // just the low and high points would not bound a rotated box.
    for (int i = 0; i < 8; ++i) {
        DPoint3d corner{(i & 1) ? range->high.x : range->low.x, (i & 2) ? range->high.y : range->low.y,
                        (i & 4) ? range->high.z : range->low.z};
        DPoint3d p = rotate(v->rotation, corner);
        box.add(p, p);
    }
    v->origin = box.range.low;
    v->delta = {box.range.high.x - box.range.low.x, box.range.high.y - box.range.low.y,
                box.range.high.z - box.range.low.z};
    return SUCCESS;
}

// Moves the window so that the world point lies in its middle; its size and rotation stay.
StatusInt mdlView_newWindowCenter(const DPoint3d* centre, int view)
{
    View* v = viewOf(view);
    if (!v || !centre)
        return ERROR;
    DPoint3d c = rotate(v->rotation, *centre);
    v->origin = {c.x - v->delta.x / 2, c.y - v->delta.y / 2, c.z - v->delta.z / 2};
    return SUCCESS;
}

// Fits the view to the joined ranges of the listed models, whichever levels the view hides. With
// no element to measure it returns ERROR and leaves the window as it was.
StatusInt mdlView_fit(int view, ModelRefList* models)
{
    if (!viewOf(view) || !models)
        return ERROR;
    Extent extent;
    for (int i = 0; i < mdlModelRefList_getCount(models); ++i)
        addModelRange(extent, mdlModelRefList_get(models, i), -1);
    if (!extent.any)
        return ERROR;
    const FitViewParams params{2, false};
    return mdlView_fitViewToRange(&extent.range, &params, view);
}

// Unlike mdlView_fit, this leaves out levels hidden in the view and takes in the model's displayed
// references. The range is written on success alone.
StatusInt mdlView_computeDisplayedRange(DRange3d* range, int view, DgnModelRefP model, const FitViewParams*)
{
    if (!viewOf(view) || !range || !model)
        return ERROR;
    Extent extent;
    addModelRange(extent, model, view);
    addDisplayedReferences(extent, model, view);
    if (!extent.any)
        return ERROR;
    *range = extent.range;
    return SUCCESS;
}

// Counts the update for dgnhost_viewUpdateCount to report; nothing is drawn here.
StatusInt mdlView_updateSingle(int view)
{
    View* v = viewOf(view);
    if (!v)
        return ERROR;
    ++v->updates;
    return SUCCESS;
}

int dgnhost_viewUpdateCount(int view)
{
    View* v = viewOf(view);
    return v ? v->updates : 0;
}

void dgnhost_resetViews() { state().reset(); }
