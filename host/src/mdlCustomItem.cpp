/*
 * Reads and edits the item instances kept in an element's own items container; attaching and
 * detaching mark the element's file as modified. A pointer from mdlCustomItem_getInstance, and the
 * texts read through it, should not be kept past the next attach or detachAll, which change the
 * container they point into.
 */
#include "mdlCustomItem.h"

#include "dgnStore.h"

int mdlCustomItem_getCount(ElementRef ref) { return ref ? static_cast<int>(ref->items.size()) : 0; }

ItemInstance* mdlCustomItem_getInstance(ElementRef ref, int index)
{
    if (!ref || index < 0 || index >= static_cast<int>(ref->items.size()))
        return nullptr;
    return &ref->items[static_cast<size_t>(index)];
}

const WChar* mdlCustomItem_getClassName(const ItemInstance* instance)
{
    return instance ? instance->className.c_str() : u"";
}
const WChar* mdlCustomItem_getProperties(const ItemInstance* instance)
{
    return instance ? instance->properties.c_str() : u"";
}

StatusInt mdlCustomItem_attach(ElementRef ref, const WChar* className, const WChar* properties)
{
    if (!ref || !className || !className[0])
        return ERROR;
    ref->items.push_back(ItemInstance{WString(className), WString(properties)});
    ref->model->file->modified = true;
    return SUCCESS;
}

StatusInt mdlCustomItem_detachAll(ElementRef ref)
{
    if (!ref)
        return ERROR;
    ref->items.clear();
    ref->model->file->modified = true;
    return SUCCESS;
}
