#include "mdlLevel.h"

#include "dgnStore.h"
#include "mdlModelRef.h"

namespace {

// The level's code from its "code" property; false when it has none or the
// text is no number from 0 to 0xFFFFFFFF.
bool codeOf(const ControlEntry& level, LevelCode* code)
{
    const WString* text = propertyBag_find(level.props, "code");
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

}  // namespace

StatusInt mdlLevel_getIdFromCode(LevelId* levelId, DgnModelRefP model, LevelCode levelCode)
{
    DgnModel* m = mdlModelRef_getDgnModel(model);
    if (!levelId || !m)
        return ERROR;
    for (const ControlEntry& level : m->levels) {
        LevelCode c;
        if (codeOf(level, &c) && c == levelCode && level.number >= 0 && level.number <= 0xFFFFFFFFll) {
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
    for (const ControlEntry& level : m->levels)
        if (level.number == static_cast<Int64>(levelId))
            return codeOf(level, code) ? SUCCESS : ERROR;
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
