/*
 * Answers questions about a model's level table by scanning it afresh on each call: the highest
 * id, the highest code and the number of entries. Both maxima pass over entries whose number
 * cannot be a level id and return ERROR when nothing qualifies.
 */
#include "mdlLevelTable.h"

#include "dgnStore.h"
#include "mdlLevelPrivate.h"
#include "mdlModelRef.h"

StatusInt mdlLevelTable_getHighestLevelId(LevelId* highest, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!highest || !m)
        return ERROR;
    // Zero is a valid id, so a flag rather than top == 0 tells that nothing was found.
    bool any = false;
    LevelId top = 0;
    for (const ControlEntry& level : m->levels) {
        if (!mdlLevel_hasValidId(level))
            continue;
        if (!any || static_cast<LevelId>(level.number) > top)
            top = static_cast<LevelId>(level.number);
        any = true;
    }
    if (!any)
        return ERROR;
    *highest = top;
    return SUCCESS;
}

StatusInt mdlLevelTable_getHighestLevelCode(LevelCode* highest, DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!highest || !m)
        return ERROR;
    bool any = false;
    LevelCode top = 0;
    for (const ControlEntry& level : m->levels) {
        if (!mdlLevel_hasValidId(level))
            continue;
        LevelCode c;
        // A level whose code cannot be read is skipped, not taken as 0.
        if (mdlLevel_getCode(&c, model, static_cast<LevelId>(level.number)) != SUCCESS)
            continue;
        if (!any || c > top)
            top = c;
        any = true;
    }
    if (!any)
        return ERROR;
    *highest = top;
    return SUCCESS;
}

int mdlLevelTable_getLevelCount(DgnModelRefP model)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    // Counts entries with invalid ids too.
    return m ? static_cast<int>(m->levels.size()) : 0;
}
