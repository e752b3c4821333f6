// Level display in views; the eight views' state, windows and flags.
#include "mdlView.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlModelRefList.h"
#include "mdlRefFile.h"

namespace {

// Levels switched off, by model and view.
std::map<std::pair<const DgnModel*, int>, std::set<LevelId>>& hidden()
{
    static std::map<std::pair<const DgnModel*, int>, std::set<LevelId>> levels;
    return levels;
}

}  // namespace

bool mdlView_getLevelDisplay(DgnModelRefP model, int view, LevelId id, int)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || view < 0 || view >= MAX_VIEWS || !mdlLevel_exists(model, id))
        return false;
    auto it = hidden().find({m, view});
    return it == hidden().end() || it->second.count(id) == 0;
}

StatusInt mdlView_setLevelDisplay(DgnModelRefP model, int view, LevelId id, bool on)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || view < 0 || view >= MAX_VIEWS || !mdlLevel_exists(model, id))
        return ERROR;
    std::set<LevelId>& off = hidden()[{m, view}];
    if (on)
        off.erase(id);
    else
        off.insert(id);
    return SUCCESS;
}

void dgnhost_resetLevelDisplay() { hidden().clear(); }

// ---- the eight views: state, window, flags --------------------------------------------

namespace {

struct ViewState
{
    bool on = false;
    RotMatrix rotation{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    DPoint3d origin{0, 0, 0};
    DPoint3d delta{100000, 100000, 100000};
    ViewFlags flags{{VIEWFLAGS_START_0, VIEWFLAGS_START_1, VIEWFLAGS_START_2}};
    int updates = 0;
};

std::array<ViewState, MAX_VIEWS> startViews()
{
    std::array<ViewState, MAX_VIEWS> views{};
    views[0].on = true;
    return views;
}

struct Views
{
    std::array<ViewState, MAX_VIEWS> views = startViews();
};

Views& views()
{
    static Views state;
    return state;
}

ViewState* viewOf(int view) { return view >= 0 && view < MAX_VIEWS ? &views().views[view] : nullptr; }

DPoint3d rotate(const RotMatrix& r, const DPoint3d& p)
{
    const double(&m)[3][3] = r.form3d;
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z};
}

DPoint3d unrotate(const RotMatrix& r, const DPoint3d& p)
{
    const double(&m)[3][3] = r.form3d;
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z, m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z,
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z};
}

// A running union of boxes.
struct Extent
{
    bool any = false;
    DRange3d range{};

    void add(const DPoint3d& low, const DPoint3d& high)
    {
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
    double factor = toMaster.form3d[0][0];
    for (const auto& e : model->model->elements) {
        const MSElement* el = e->el();
        if (e->parent || (el->ehdr.flags & ELMFLAG_Deleted) || !(el->ehdr.flags & ELMFLAG_Graphic) ||
            el->ehdr.elementSize * 2 < static_cast<UInt32>(DISP_HEADER_END))
            continue;
        if (view >= 0 && !mdlView_getLevelDisplay(model, view, el->ehdr.level, 1))
            continue;
        const DRange3dRec& r = el->hdr.dhdr.range;
        extent.add({r.lowX * factor, r.lowY * factor, r.lowZ * factor}, {r.highX * factor, r.highY * factor, r.highZ * factor});
    }
}

void addDisplayedReferences(Extent& extent, DgnModelRefP model, int view)
{
    for (const auto& ref : model->refs) {
        bool shown = true;
        mdlRefFile_getBooleanParameters(&shown, REFPARAM_Display, ref.get());
        if (!shown)
            continue;
        addModelRange(extent, ref.get(), view);
        addDisplayedReferences(extent, ref.get(), view);
    }
}

}  // namespace

bool mdlView_isActive(int view)
{
    ViewState* v = viewOf(view);
    return v && v->on;
}

StatusInt mdlView_turnOn(int view)
{
    ViewState* v = viewOf(view);
    if (!v)
        return ERROR;
    v->on = true;
    return SUCCESS;
}

StatusInt mdlView_turnOff(int view)
{
    ViewState* v = viewOf(view);
    if (!v)
        return ERROR;
    v->on = false;
    return SUCCESS;
}

StatusInt mdlView_getFlags(ViewFlags* flags, int view)
{
    ViewState* v = viewOf(view);
    if (!v || !flags)
        return ERROR;
    *flags = v->flags;
    return SUCCESS;
}

StatusInt mdlView_setFlags(const ViewFlags* flags, int view)
{
    ViewState* v = viewOf(view);
    if (!v || !flags)
        return ERROR;
    v->flags = *flags;
    return SUCCESS;
}

StatusInt mdlView_getRotation(RotMatrix* rotation, int view)
{
    ViewState* v = viewOf(view);
    if (!v || !rotation)
        return ERROR;
    *rotation = v->rotation;
    return SUCCESS;
}

StatusInt mdlView_setRotation(const RotMatrix* rotation, int view)
{
    ViewState* v = viewOf(view);
    if (!v || !rotation)
        return ERROR;
    v->rotation = *rotation;
    return SUCCESS;
}

StatusInt mdlView_getParameters(DPoint3d* origin, DPoint3d* centre, DPoint3d* delta, RotMatrix* rotation, int view)
{
    ViewState* v = viewOf(view);
    if (!v)
        return ERROR;
    if (origin)
        *origin = v->origin;
    if (delta)
        *delta = v->delta;
    if (rotation)
        *rotation = v->rotation;
    if (centre)
        *centre = unrotate(v->rotation, {v->origin.x + v->delta.x / 2, v->origin.y + v->delta.y / 2,
                                         v->origin.z + v->delta.z / 2});
    return SUCCESS;
}

StatusInt mdlView_fitViewToRange(const DRange3d* range, const FitViewParams*, int view)
{
    ViewState* v = viewOf(view);
    if (!v || !range)
        return ERROR;
    Extent box;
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

StatusInt mdlView_newWindowCenter(const DPoint3d* centre, int view)
{
    ViewState* v = viewOf(view);
    if (!v || !centre)
        return ERROR;
    DPoint3d c = rotate(v->rotation, *centre);
    v->origin = {c.x - v->delta.x / 2, c.y - v->delta.y / 2, c.z - v->delta.z / 2};
    return SUCCESS;
}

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

StatusInt mdlView_updateSingle(int view)
{
    ViewState* v = viewOf(view);
    if (!v)
        return ERROR;
    ++v->updates;
    return SUCCESS;
}

int dgnhost_viewUpdateCount(int view)
{
    ViewState* v = viewOf(view);
    return v ? v->updates : 0;
}

void dgnhost_resetViews() { views().views = startViews(); }
