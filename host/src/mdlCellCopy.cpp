// Bringing a library cell into a model: its levels mapped by name (copied
// into the model where it lacks them), the component levels of a cell set
// absolutely or relatively, a level copied between models, and the range of
// a shared-cell instance recomputed.
#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlElmdscr.h"
#include "mdlLevel.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "mdlSharedCell.h"

#include <functional>
#include <map>

#include "dgnStore.h"
#include "mdlCellPrivate.h"
#include "mdlLevelPrivate.h"

namespace {

void forEachElement(MSElementDescrP first, const std::function<void(MSElementDescrP)>& visit)
{
    for (MSElementDescrP d = first; d; d = d->h.next) {
        visit(d);
        forEachElement(d->h.firstComponent, visit);
    }
}

const ControlEntry* levelById(const DgnModel& model, LevelId id)
{
    for (const ControlEntry& level : model.levels)
        if (mdlLevel_hasValidId(level) && static_cast<LevelId>(level.number) == id)
            return &level;
    return nullptr;
}

// The destination's id of a source level: the level of the same name,
// copied into the destination when it has none. False when it cannot be.
bool mapLevel(LevelId* out, DgnModel& source, DgnModelRefP destination, LevelId id)
{
    const ControlEntry* level = levelById(source, id);
    if (!level)
        return false;
    if (mdlLevel_getIdFromName(out, destination, level->name.c_str()) == SUCCESS)
        return true;
    return mdlLevel_copyLevel(out, destination, source.root.get(), id) == SUCCESS;
}

}  // namespace

StatusInt mdlLevel_copyLevel(LevelId* id, DgnModelRefP destination, DgnModelRefP source, LevelId sourceLevel)
{
    DgnModel* from = mdlModelRef_getDgnModel(source);
    DgnModel* to = mdlModelRef_getDgnModel(destination);
    const ControlEntry* level = from ? levelById(*from, sourceLevel) : nullptr;
    if (!id || !to || !level)
        return ERROR;
    LevelCode code = LEVEL_NULL_CODE, wanted;
    LevelId taken;
    if (mdlLevel_codeOf(*level, &wanted) && mdlLevel_getIdFromCode(&taken, destination, wanted) != SUCCESS)
        code = wanted;
    if (mdlLevel_create(id, destination, level->name.c_str(), code, LEVEL_NULL_ID) != SUCCESS)
        return ERROR;
    // The copy keeps the level's other properties (colour, description ...).
    for (ControlEntry& made : to->levels)
        if (mdlLevel_hasValidId(made) && static_cast<LevelId>(made.number) == *id) {
            for (const auto& [key, value] : level->props)
                if (key != "code")
                    propertyBag_set(made.props, key, value);
        }
    return SUCCESS;
}

StatusInt mdlCell_copyIntoModel(MSElementDescrP cell, DgnFileP library, DgnModelRefP destination)
{
    if (!cell || !library || !destination)
        return ERROR;
    WString name = cellGeom_getName(&cell->el);
    DgnModel* source = nullptr;
    for (const auto& model : library->models)
        if (model->item.type == DGNMODEL_TYPE_Cell && hostStrings_equalNoCase(model->item.name, name))
            source = model.get();
    if (!source)
        return ERROR;
    std::map<LevelId, LevelId> mapped;
    bool complete = true;
    forEachElement(cell, [&](MSElementDescrP d) {
        LevelId from = d->el.ehdr.level;
        auto known = mapped.find(from);
        LevelId to = 0;
        if (known != mapped.end())
            to = known->second;
        else if (mapLevel(&to, *source, destination, from))
            mapped[from] = to;
        else {
            complete = false;
            return;
        }
        d->el.ehdr.level = to;
    });
    return complete ? SUCCESS : ERROR;
}

StatusInt mdlCell_fixLevels(MSElementDescrP cell, bool relative, LevelId baseLevel, DgnModelRefP model)
{
    if (!cell || !mdlModelRef_getDgnModel(model))
        return ERROR;
    if (!relative) {
        cell->el.ehdr.level = baseLevel;
        return mdlCell_fixLevels(cell);
    }
    // Relative: each component keeps its distance in level codes from the
    // cell's lowest component level, counted from the base level's code.
    LevelCode base, lowest = LEVEL_NULL_CODE;
    if (mdlLevel_getCode(&base, model, baseLevel) != SUCCESS)
        return ERROR;
    bool missing = false;
    forEachElement(cell->h.firstComponent, [&](MSElementDescrP d) {
        LevelCode c;
        if (mdlLevel_getCode(&c, model, d->el.ehdr.level) != SUCCESS)
            missing = true;
        else if (c < lowest)
            lowest = c;
    });
    if (missing)
        return ERROR;
    std::map<MSElementDescrP, LevelId> target;
    forEachElement(cell->h.firstComponent, [&](MSElementDescrP d) {
        LevelCode c;
        LevelId id;
        mdlLevel_getCode(&c, model, d->el.ehdr.level);
        if (mdlLevel_getIdFromCode(&id, model, base + (c - lowest)) != SUCCESS)
            missing = true;
        else
            target[d] = id;
    });
    if (missing)
        return ERROR;
    cell->el.ehdr.level = baseLevel;
    for (auto& [d, id] : target)
        d->el.ehdr.level = id;
    return SUCCESS;
}

StatusInt mdlSharedCell_setRange(MSElementDescrP sharedCell, DgnModelRefP model)
{
    if (!sharedCell)
        return ERROR;
    return mdlElmdscr_validate(sharedCell, model);
}
