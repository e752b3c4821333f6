// Level display in views.
#include "mdlView.h"

#include <map>
#include <set>
#include <utility>

#include "dgnStore.h"
#include "mdlModelRef.h"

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
