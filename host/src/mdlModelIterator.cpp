/*
 * Walks the models of an open file with a heap-allocated cursor: create, call getNext until it
 * returns null, then free.
 */
#include "mdlModelIterator.h"

#include "dgnStore.h"

struct ModelIterator
{
    DgnFile* file;
    int which;
    // An index, not a vector iterator, so it stays usable if the model list grows during the walk.
    size_t next;
};

StatusInt mdlModelIterator_create(ModelIterator** iterator, DgnFile* file, int which)
{
    if (!iterator)
        return ERROR;
    *iterator = nullptr;
    if (!file || !dgnStore_isOpen(file))
        return ERROR;
    *iterator = new ModelIterator{file, which, 0};
    return SUCCESS;
}

ModelIndexItem* mdlModelIterator_getNext(ModelIterator* iterator)
{
    // Checked on each call, because the file may have been closed since the last one.
    if (!iterator || !dgnStore_isOpen(iterator->file))
        return nullptr;
    auto& models = iterator->file->models;
    while (iterator->next < models.size()) {
        // The cursor advances before the filter, so skipped models are not looked at again. With a
        // non-cell model followed by two cells, a cells-only walk first returns index 1 and leaves
        // next at 2.
        DgnModel* m = models[iterator->next++].get();
        if (iterator->which == MODELITERATE_CellsOnly && m->item.type != DGNMODEL_TYPE_Cell)
            continue;
        return &m->item;
    }
    return nullptr;
}

// Nulls the caller's pointer, so freeing twice through the same variable is harmless.
void mdlModelIterator_free(ModelIterator** iterator)
{
    if (!iterator)
        return;
    delete *iterator;
    *iterator = nullptr;
}
