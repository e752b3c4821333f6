#include "mdlTextStyle.h"

#include "dgnStore.h"
#include "mdlStringList.h"

struct DgnTextStyle
{
    ControlEntry entry;
};

DgnTextStyle* mdlTextStyle_create(const WChar* name)
{
    auto* style = new DgnTextStyle;
    style->entry.name = WString(name);
    return style;
}

void mdlTextStyle_free(DgnTextStyle* style) { delete style; }

StatusInt mdlTextStyle_setProperty(DgnTextStyle* style, const char* key, const WChar* value)
{
    if (!style || !key || !key[0] || !value)
        return ERROR;
    propertyBag_set(style->entry.props, key, WString(value));
    return SUCCESS;
}

const WChar* mdlTextStyle_getProperty(const DgnTextStyle* style, const char* key)
{
    if (!style || !key)
        return nullptr;
    const WString* value = propertyBag_find(style->entry.props, key);
    return value ? value->c_str() : nullptr;
}

// ---- the entry behind the object, for other records ------------------------------
#include "mdlTextStylePrivate.h"

const ControlEntry& dgnTextStyle_entry(const DgnTextStyle& style) { return style.entry; }

void dgnTextStyle_setEntry(DgnTextStyle& style, const ControlEntry& entry) { style.entry = entry; }

const WChar* mdlTextStyle_getName(const DgnTextStyle* style) { return style ? style->entry.name.c_str() : u""; }

StatusInt mdlTextStyle_addToFile(UInt32* newId, const DgnTextStyle* style, const WChar* name, DgnModelRefP model)
{
    if (!style || !model || !model->model || model->kind == DgnModelRef::Reference)
        return ERROR;
    WString wanted = name ? WString(name) : style->entry.name;
    if (wanted.empty())
        return ERROR;
    DgnModel* m = model->model;
    Int64 next = 1;
    for (const ControlEntry& c : m->textStyles) {
        if (c.name == wanted)
            return ERROR;
        if (c.number >= next)
            next = c.number + 1;
    }
    ControlEntry entry = style->entry;
    entry.name = wanted;
    entry.number = next;
    m->textStyles.push_back(entry);
    m->file->modified = true;
    if (newId)
        *newId = static_cast<UInt32>(next);
    return SUCCESS;
}

DgnTextStyle* mdlTextStyle_getByName(const WChar* name, DgnModelRefP model)
{
    if (!name || !model || !model->model)
        return nullptr;
    for (const ControlEntry& c : model->model->textStyles)
        if (c.name == WString(name))
            return new DgnTextStyle{c};
    return nullptr;
}

UInt32 mdlTextStyle_getId(const DgnTextStyle* style) { return style ? static_cast<UInt32>(style->entry.number) : 0; }

DgnTextStyle* mdlTextStyle_getById(UInt32 id, DgnModelRefP model)
{
    if (!model || !model->model)
        return nullptr;
    for (const ControlEntry& c : model->model->textStyles)
        if (c.number == static_cast<Int64>(id))
            return new DgnTextStyle{c};
    return nullptr;
}

StringList* mdlTextStyle_getNameList(DgnModelRefP model, int options)
{
    if (!model || !model->model)
        return nullptr;
    StringList* list = mdlStringList_create(0, 1);
    auto append = [list](const WString& name, Int64 id) {
        int index = -1;
        if (mdlStringList_insertMember(&index, list, -1, 1) == SUCCESS)
            mdlStringList_setMember(list, index, name.c_str(), &id);
    };
    if (options & TEXTSTYLE_LIST_WithNone)
        append(u"(none)", 0);
    for (const ControlEntry& c : model->model->textStyles)
        append(c.name, c.number);
    return list;
}
