// The selection set by file position.
#include "mdlSelect.h"

#include "dgnStore.h"
#include "dlmSystem.h"
#include "mdlModelRef.h"
#include "SelectionSetManager.h"

namespace {

// Null when there is no model; callers pass the result on or test it themselves.
ElementRef elementAt(UInt32 filePos, DgnModelRefP model)
{
    return model ? dgnStore_findByPos(model->model, filePos) : nullptr;
}

}  // namespace

StatusInt mdlSelect_addElement(UInt32 filePos, DgnModelRefP model, bool /*display*/)
{
    return SelectionSetManager::GetManager().AddElement(elementAt(filePos, model), model);
}

StatusInt mdlSelect_removeElement(UInt32 filePos, DgnModelRefP model, bool /*display*/)
{
    return SelectionSetManager::GetManager().RemoveElement(elementAt(filePos, model), model);
}

// A position with no element counts as not selected, and the manager is not asked.
bool mdlSelect_isElementSelected(UInt32 filePos, DgnModelRefP model)
{
    ElementRef element = elementAt(filePos, model);
    return element && SelectionSetManager::GetManager().IsSelected(element, model);
}

bool mdlSelect_isActive() { return SelectionSetManager::GetManager().IsActive(); }

// Fills two parallel arrays: entry i of each describes the same selected element. Both come from
// dlmSystem_mdlMalloc and pass to the caller. With an empty selection the call succeeds, the count
// is 0 and both pointers are null, so there is nothing to release.
StatusInt mdlSelect_returnPositions(UInt32** filePositions, DgnModelRefP** models, int* count)
{
    if (!filePositions || !models || !count)
        return ERROR;
    *filePositions = nullptr;
    *models = nullptr;
    SelectionSetManager& set = SelectionSetManager::GetManager();
    UInt32 n = set.NumSelected();
    *count = static_cast<int>(n);
    if (n == 0)
        return SUCCESS;
    *filePositions = static_cast<UInt32*>(dlmSystem_mdlMalloc(n * sizeof(UInt32)));
    *models = static_cast<DgnModelRefP*>(dlmSystem_mdlMalloc(n * sizeof(DgnModelRefP)));
    for (UInt32 i = 0; i < n; ++i) {
        ElementRef element = nullptr;
        set.GetElement(i, &element, &(*models)[i]);
        (*filePositions)[i] = element->filePos;
    }
    return SUCCESS;
}

// Empties the selection for all models, not just the active one.
StatusInt mdlSelect_freeAll()
{
    SelectionSetManager::GetManager().EmptyAll();
    return SUCCESS;
}

// Adds to the current selection without clearing it first.
StatusInt mdlSelect_allElements()
{
    DgnModelRefP active = mdlModelRef_getActive();
    if (!active || !active->model)
        return ERROR;
    SelectionSetManager& set = SelectionSetManager::GetManager();
    // Components are left out, as they belong to their header's entry, and so are deleted
    // elements. Elements already selected are skipped, so they are not added a second time.
    for (const std::unique_ptr<ElementRefEntry>& e : active->model->elements)
        if (!e->parent && !(e->el()->ehdr.flags & ELMFLAG_Deleted) && !set.IsSelected(e.get(), active))
            set.AddElement(e.get(), active);
    return SUCCESS;
}
