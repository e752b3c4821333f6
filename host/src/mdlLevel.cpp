/*
 * Answers questions about a model's levels by walking its level table in order: the id for a code,
 * the code for an id, whether a level exists and whether an undeleted element lies on it. The
 * helpers that parse a level's code, match its name and pick a library's model also serve the
 * other level sources. The active level is kept in ActiveParams, and both setters look the level
 * up before they store its id.
 */
#include "mdlLevel.h"

#include "ActiveParams.h"
#include "dgnStore.h"
#include "hostStrings.h"
#include "mdlLevelAccess.h"
#include "mdlLevelCache.h"
#include "mdlLevelPrivate.h"
#include "mdlModelRef.h"

bool mdlLevel_codeOf(const ControlEntry& level, LevelCode* code)
{
    const WString* text = propertyBag_find(level.props, "code");
    // Ten characters are enough for 4294967295 and cannot overflow the 64-bit sum; the range check
    // after the loop then refuses values such as 9999999999. Leading zeros are accepted, so "0042"
    // reads as 42. The output is written only on success.
    if (!text || text->empty() || text->size() > 10)
        return false;
    UInt64 v = 0;
    for (WChar c : *text) {
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + static_cast<UInt64>(c - u'0');
    }
    if (v > 0xFFFFFFFFull)
        return false;
    *code = static_cast<LevelCode>(v);
    return true;
}

// The table holds 64-bit signed numbers, so this range must be checked before a number is narrowed
// to an id.
bool mdlLevel_hasValidId(const ControlEntry& level) { return level.number >= 0 && level.number <= 0xFFFFFFFFll; }

const ControlEntry* mdlLevel_findByName(const DgnModel& model, const WString& name)
{
    for (const ControlEntry& level : model.levels)
        if (mdlLevel_hasValidId(level) && hostStrings_equalNoCase(level.name, name))
            return &level;
    return nullptr;
}

DgnModel* mdlLevel_libraryModel(DgnFile* file)
{
    if (!file)
        return nullptr;
    // The default model is preferred; if it cannot be found, the file's first model is used, and a
    // file without models gives null.
    DgnModel* model = dgnStore_findModel(file, file->defaultModelId);
    if (!model && !file->models.empty())
        model = file->models.front().get();
    return model;
}

StatusInt mdlLevel_getIdFromCode(LevelId* levelId, DgnModelRefP model, LevelCode levelCode)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!levelId || !m)
        return ERROR;
    for (const ControlEntry& level : m->levels) {
        LevelCode c;
        // The code is compared only after it was parsed, since c is not set otherwise. With
        // duplicate codes the first level in the table wins.
        if (mdlLevel_codeOf(level, &c) && c == levelCode && mdlLevel_hasValidId(level)) {
            *levelId = static_cast<LevelId>(level.number);
            return SUCCESS;
        }
    }
    return ERROR;
}

StatusInt mdlLevel_getCode(LevelCode* code, DgnModelRefP model, LevelId levelId)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!code || !m)
        return ERROR;
    // The first level with this id decides: if its code is missing or malformed the result is
    // ERROR, and no later level is tried.
    for (const ControlEntry& level : m->levels)
        if (level.number == static_cast<Int64>(levelId))
            return mdlLevel_codeOf(level, code) ? SUCCESS : ERROR;
    return ERROR;
}

bool mdlLevel_exists(DgnModelRefP model, LevelId levelId)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return false;
    for (const ControlEntry& level : m->levels)
        if (level.number == static_cast<Int64>(levelId))
            return true;
    return false;
}

bool mdlLevel_isUsed(DgnModelRefP model, LevelId levelId)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!m)
        return false;
    // Deleted elements stay in the list with a flag, so they have to be left out here.
    for (const auto& entry : m->elements)
        if (!(entry->el()->ehdr.flags & ELMFLAG_Deleted) && entry->el()->ehdr.level == levelId)
            return true;
    return false;
}

StatusInt mdlLevel_getActive(LevelId* levelId)
{
    if (!levelId)
        return ERROR;
    UInt32 id = 0;
    ActiveParams::GetValue(id, ACTIVEPARAM_LEVEL);
    // A parameter never set reads 0, which no level has: "Default" then.
    *levelId = id != 0 ? id : 64;
    return SUCCESS;
}

StatusInt mdlLevel_setActiveByName(DgnModelRefP model, const WChar* name)
{
    if (!model || !name)
        return ERROR;
    LevelId id = 0;
    if (mdlLevel_getIdFromName(&id, model, name) != SUCCESS)
        return ERROR;
    return ActiveParams::SetValue(UInt32(id), ACTIVEPARAM_LEVEL);
}

StatusInt mdlLevel_setActive(LevelId levelId)
{
    DgnModelRefP owner = nullptr;
    // Level libraries are searched too, so a level that the active model itself lacks can still be
    // made active.
    if (mdlLevelCache_findById(&owner, mdlModelRef_getActive(), levelId, LEVELCACHE_SEARCH_Libraries) != SUCCESS)
        return ERROR;
    return ActiveParams::SetValue(UInt32(levelId), ACTIVEPARAM_LEVEL);
}
