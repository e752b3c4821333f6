#include "mdlModelRefList.h"

#include <algorithm>
#include <vector>

struct ModelRefList
{
    std::vector<DgnModelRefP> models;
};

StatusInt mdlModelRefList_create(ModelRefList** list)
{
    if (!list)
        return ERROR;
    *list = new ModelRefList;
    return SUCCESS;
}

StatusInt mdlModelRefList_add(ModelRefList* list, DgnModelRefP model)
{
    if (!list || !model)
        return ERROR;
    if (std::find(list->models.begin(), list->models.end(), model) == list->models.end())
        list->models.push_back(model);
    return SUCCESS;
}

int mdlModelRefList_getCount(const ModelRefList* list) { return list ? static_cast<int>(list->models.size()) : 0; }

DgnModelRefP mdlModelRefList_get(const ModelRefList* list, int index)
{
    return list && index >= 0 && index < mdlModelRefList_getCount(list) ? list->models[index] : nullptr;
}

void mdlModelRefList_free(ModelRefList** list)
{
    if (!list)
        return;
    delete *list;
    *list = nullptr;
}
