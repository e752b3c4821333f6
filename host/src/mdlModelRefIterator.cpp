#include "mdlModelRefIterator.h"

#include <vector>

#include "dgnStore.h"

struct ModelRefIterator
{
    std::vector<DgnModelRef*> list;
    size_t next = 0;
};

namespace {

void collect(std::vector<DgnModelRef*>& out, DgnModelRef* ref, int level, int flags, int depth)
{
    for (auto& child : ref->refs) {
        int childLevel = level + 1;
        if (depth >= 0 && childLevel > depth)
            return;
        bool wanted = childLevel == 1 ? (flags & MRITERATE_PrimaryChildRefs) != 0 : (flags & MRITERATE_ChildRefs) != 0;
        if (wanted)
            out.push_back(child.get());
        if (flags & MRITERATE_ChildRefs) {
            if (!child->refsLoaded)
                dgnStore_loadRefs(child.get(), false);
            collect(out, child.get(), childLevel, flags, depth);
        }
    }
}

}  // namespace

StatusInt mdlModelRefIterator_create(ModelRefIterator** iterator, DgnModelRefP root, int flags, int depth)
{
    if (!iterator)
        return ERROR;
    *iterator = nullptr;
    if (!root)
        return ERROR;
    auto* it = new ModelRefIterator;
    if (flags & MRITERATE_Root)
        it->list.push_back(root);
    if (flags & (MRITERATE_PrimaryChildRefs | MRITERATE_ChildRefs)) {
        if (!root->refsLoaded)
            dgnStore_loadRefs(root, false);
        collect(it->list, root, root->nestLevel > 0 ? 0 : 0, flags, depth);
    }
    *iterator = it;
    return SUCCESS;
}

DgnModelRefP mdlModelRefIterator_getFirst(ModelRefIterator* iterator)
{
    if (!iterator)
        return nullptr;
    iterator->next = 0;
    return mdlModelRefIterator_getNext(iterator);
}

DgnModelRefP mdlModelRefIterator_getNext(ModelRefIterator* iterator)
{
    if (!iterator || iterator->next >= iterator->list.size())
        return nullptr;
    return iterator->list[iterator->next++];
}

void mdlModelRefIterator_free(ModelRefIterator** iterator)
{
    if (!iterator)
        return;
    delete *iterator;
    *iterator = nullptr;
}
