// Walks over the levels of a model and of the level libraries.
#include "mdlLevelIterator.h"

#include <set>
#include <vector>

#include "dgnStore.h"
#include "mdlDgnLib.h"
#include "mdlLevelPrivate.h"
#include "mdlModelRef.h"

// The walk runs over a copy of the ids taken by getFirst. Level changes made during the walk do
// not disturb it, and new settings take effect only at the next getFirst. The model reference is
// borrowed, not owned.
struct LevelIterator
{
    DgnModelRef* model = nullptr;
    bool libraryLevels = false;
    int type = LEVEL_ITERATE_TYPE_TableOrder;
    std::vector<LevelId> ids;  // taken by getFirst
    size_t next = 0;
};

namespace {

bool visitable(const ControlEntry& level)
{
    // LEVEL_NULL_ID marks the end of a walk, so a level with that number would end the caller's
    // loop early.
    return mdlLevel_hasValidId(level) && static_cast<LevelId>(level.number) != LEVEL_NULL_ID;
}

// The level's parent id; false for a level without a parent.
bool parentOf(const ControlEntry& level, Int64* parent)
{
    const WString* text = propertyBag_find(level.props, "parent");
    if (!text || text->empty())
        return false;
    Int64 v = 0;
    for (WChar c : *text) {
        // The size check comes before the multiplication, so v stays below about 43 thousand
        // million and cannot overflow 64 bits however long the text is. Malformed text counts as
        // having no parent.
        if (c < u'0' || c > u'9' || v > 0xFFFFFFFFll)
            return false;
        v = v * 10 + (c - u'0');
    }
    *parent = v;
    return v != static_cast<Int64>(LEVEL_NULL_ID);
}

// Appends the table's levels in the walk's order, each id once.
void takeLevels(const DgnModel& model, int type, std::set<LevelId>& seen, std::vector<LevelId>& out)
{
    auto take = [&](const ControlEntry& level) {
        // The seen set is shared by all tables of one walk: if the model has 64 and 65 and a
        // library has 64 and 70, the walk gives 64, 65, 70.
        if (visitable(level) && seen.insert(static_cast<LevelId>(level.number)).second)
            out.push_back(static_cast<LevelId>(level.number));
    };
    if (type != LEVEL_ITERATE_TYPE_Hierarchy) {
        for (const ControlEntry& level : model.levels)
            take(level);
        return;
    }
    // Depth first from the levels whose parent is not in the table; a level
    // on a parent loop is taken at the end, in table order.
    std::set<Int64> numbers;
    for (const ControlEntry& level : model.levels)
        numbers.insert(level.number);
    // Tracks levels by address and not by id, so a level that is itself not visitable still leads
    // to its children. It also ends the recursion on a parent loop.
    std::set<const ControlEntry*> placed;
    // The lambda receives itself as an argument because it cannot name itself. Children follow in
    // table order: for level 1 with parent 2, level 2 with no parent and level 3 with parent 2,
    // the walk gives 2, 1, 3.
    auto placeFrom = [&](const ControlEntry& top, auto& self) -> void {
        if (!placed.insert(&top).second)
            return;
        take(top);
        for (const ControlEntry& level : model.levels) {
            Int64 parent;
            if (&level != &top && parentOf(level, &parent) && parent == top.number)
                self(level, self);
        }
    };
    for (const ControlEntry& level : model.levels) {
        Int64 parent;
        if (!parentOf(level, &parent) || !numbers.count(parent))
            placeFrom(level, placeFrom);
    }
    // Levels already taken are dropped by the seen set, so this adds just those that no top level
    // leads to.
    for (const ControlEntry& level : model.levels)
        take(level);
}

struct LibraryWalk
{
    int type;
    std::set<LevelId>* seen;
    std::vector<LevelId>* ids;
};

int takeLibraryLevels(DgnFile* file, const WChar*, void* userArg)
{
    LibraryWalk* walk = static_cast<LibraryWalk*>(userArg);
    // Only ids are copied out, so the iterator keeps no pointer into the library's table.
    if (DgnModel* model = mdlLevel_libraryModel(file))
        takeLevels(*model, walk->type, *walk->seen, *walk->ids);
    return 0;
}

}  // namespace

StatusInt mdlLevelIterator_create(LevelIterator** iterator, DgnModelRefP model)
{
    if (!iterator)
        return ERROR;
    *iterator = nullptr;
    // The handle is already null here, so a failed create leaves the caller something that the
    // other calls recognise.
    if (!mdlModelRef_getDgnModel(model))
        return ERROR;
    *iterator = new LevelIterator;
    (*iterator)->model = model;
    return SUCCESS;
}

StatusInt mdlLevelIterator_setIterateLibraryLevels(LevelIterator* iterator, bool on)
{
    if (!iterator)
        return ERROR;
    // Has no effect on a walk in progress; the flag is read by getFirst.
    iterator->libraryLevels = on;
    return SUCCESS;
}

StatusInt mdlLevelIterator_setIterateType(LevelIterator* iterator, int type)
{
    if (!iterator || (type != LEVEL_ITERATE_TYPE_TableOrder && type != LEVEL_ITERATE_TYPE_Hierarchy))
        return ERROR;
    iterator->type = type;
    return SUCCESS;
}

LevelId mdlLevelIterator_getFirst(LevelIterator* iterator)
{
    if (!iterator)
        return LEVEL_NULL_ID;
    // Starting over is allowed at any time: the old ids are dropped and the tables are read again.
    iterator->ids.clear();
    iterator->next = 0;
    std::set<LevelId> seen;
    if (DgnModel* model = mdlModelRef_getDgnModel(iterator->model))
        takeLevels(*model, iterator->type, seen, iterator->ids);
    // Libraries come after the model, so the model's own levels take precedence for an id found in
    // both.
    if (iterator->libraryLevels) {
        LibraryWalk walk{iterator->type, &seen, &iterator->ids};
        mdlDgnLib_iterate(DGNLIB_ITERATE_General, takeLibraryLevels, &walk);
    }
    return mdlLevelIterator_getNext(iterator);
}

LevelId mdlLevelIterator_getNext(LevelIterator* iterator)
{
    // Before the first getFirst the list is empty, so this gives LEVEL_NULL_ID; after the end it
    // keeps doing so.
    if (!iterator || iterator->next >= iterator->ids.size())
        return LEVEL_NULL_ID;
    return iterator->ids[iterator->next++];
}

void mdlLevelIterator_free(LevelIterator** iterator)
{
    if (!iterator)
        return;
    // Deleting null does nothing, so an iterator that was never created or was already freed may
    // be passed.
    delete *iterator;
    *iterator = nullptr;
}
