/*
 * Reads properties of a model index item, directly or through the model it points to. A null item
 * is accepted throughout and yields -1, an empty string or false.
 */
#include "mdlModelItem.h"

#include "dgnStore.h"

int mdlModelItem_getModelId(const ModelIndexItem* item) { return item ? item->modelId : -1; }
// The pointer refers to the item's own string and is valid until that string changes or the item
// goes away.
const WChar* mdlModelItem_getName(const ModelIndexItem* item) { return item ? item->name.c_str() : u""; }
const WChar* mdlModelItem_getDescription(const ModelIndexItem* item) { return item ? item->description.c_str() : u""; }
int mdlModelItem_getType(const ModelIndexItem* item) { return item ? item->type : -1; }
bool mdlModelItem_is3D(const ModelIndexItem* item) { return item && item->is3D; }
bool mdlModelItem_isCell(const ModelIndexItem* item) { return item && item->type == DGNMODEL_TYPE_Cell; }

int mdlModelItem_getCellType(const ModelIndexItem* item)
{
    if (!mdlModelItem_isCell(item) || !item->model)
        return -1;
    const WString* v = propertyBag_find(item->model->props, "celltype");
    // A cell without the property, or with any other value, gives 0; -1 is kept for items that are
    // not cells or have no model.
    return v && *v == u"point" ? 7 : 0;
}

bool mdlModelItem_getTraversalFlag(const ModelIndexItem* item)
{
    if (!item || !item->model)
        return false;
    auto flag = item->model->flags.find(MODELFLAG_TraversalMark);
    // A flag that is absent counts the same as one stored as 0.
    return flag != item->model->flags.end() && flag->second != 0;
}
