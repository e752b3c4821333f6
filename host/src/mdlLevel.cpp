#include "mdlLevel.h"

#include <cwctype>

#include "dgnStore.h"
#include "mdlLevelPrivate.h"
#include "mdlModelRef.h"

namespace {

WChar foldCase(WChar c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<WChar>(c + 32) : c;
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    wint_t l = std::towlower(static_cast<wint_t>(c));
    return l <= 0xFFFF ? static_cast<WChar>(l) : c;
}

}  // namespace

bool mdlLevel_codeOf(const ControlEntry& level, LevelCode* code)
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

bool mdlLevel_hasValidId(const ControlEntry& level) { return level.number >= 0 && level.number <= 0xFFFFFFFFll; }

bool mdlLevel_sameName(const WString& a, const WString& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (foldCase(a[i]) != foldCase(b[i]))
            return false;
    return true;
}

const ControlEntry* mdlLevel_findByName(const DgnModel& model, const WString& name)
{
    for (const ControlEntry& level : model.levels)
        if (mdlLevel_hasValidId(level) && mdlLevel_sameName(level.name, name))
            return &level;
    return nullptr;
}

DgnModel* mdlLevel_libraryModel(DgnFile* file)
{
    if (!file)
        return nullptr;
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
    for (const auto& entry : m->elements)
        if (!(entry->el()->ehdr.flags & ELMFLAG_Deleted) && entry->el()->ehdr.level == levelId)
            return true;
    return false;
}
