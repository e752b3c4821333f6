// Views of the host's frame: open state, windows, backgrounds and level
// display.
#include "mdlView.h"

#include <map>
#include <memory>
#include <set>
#include <utility>

#include "dgnStore.h"
#include "mdlModelRef.h"
#include "mdlViewPrivate.h"
#include "msWindow.h"

namespace {

struct View
{
    std::unique_ptr<MSWindow> window;  // while the view is open
    RgbColorDef background{0, 0, 0};
};

struct ViewState
{
    View views[MAX_VIEWS];
    // Levels switched off, by model and view.
    std::map<std::pair<const DgnModel*, int>, std::set<LevelId>> hiddenLevels;

    ViewState() { reset(); }
    void reset()
    {
        for (int v = 0; v < MAX_VIEWS; ++v) {
            views[v].background = {0, 0, 0};
            open(v, v == 0);
        }
    }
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

MSWindow* mdlView_getWindow(int view) { return inRange(view) ? state().views[view].window.get() : nullptr; }

bool viewPrivate_windowBackground(const MSWindow* window, RgbColorDef* rgb)
{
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

bool mdlView_getLevelDisplay(DgnModelRefP model, int view, LevelId id, int)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !inRange(view) || !mdlLevel_exists(model, id))
        return false;
    auto& hidden = state().hiddenLevels;
    auto it = hidden.find({m, view});
    return it == hidden.end() || it->second.count(id) == 0;
}

StatusInt mdlView_setLevelDisplay(DgnModelRefP model, int view, LevelId id, bool on)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m || !inRange(view) || !mdlLevel_exists(model, id))
        return ERROR;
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

void dgnhost_resetViews() { state().reset(); }
