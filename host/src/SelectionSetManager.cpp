// The session's selection set.
#include "SelectionSetManager.h"
#include "SelectionSetManagerDriver.h"

#include <algorithm>

#include "dgnStore.h"

SelectionSetManager& SelectionSetManager::GetManager()
{
    static SelectionSetManager manager;
    return manager;
}

// Deleted elements are recognised by their header flag and are dropped when the set is next used,
// so the methods that search, count or index call this first. It reads through each stored
// element, which must still exist.
void SelectionSetManager::dropDeleted()
{
    std::erase_if(m_entries, [](const Entry& e) { return (e.element->el()->ehdr.flags & ELMFLAG_Deleted) != 0; });
}

StatusInt SelectionSetManager::AddElement(ElementRef element, DgnModelRefP model)
{
    // The model reference must be for the very model that holds the element.
    if (!element || !model || model->model != element->model || (element->el()->ehdr.flags & ELMFLAG_Deleted))
        return ERROR;
    // Adding a selected pair again succeeds without a second entry.
    if (!IsSelected(element, model))
        m_entries.push_back({element, model});
    return SUCCESS;
}

StatusInt SelectionSetManager::RemoveElement(ElementRef element, DgnModelRefP model)
{
    dropDeleted();
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return e.element == element && e.model == model; });
    if (it == m_entries.end())
        return ERROR;
    m_entries.erase(it);
    return SUCCESS;
}

// Counting through NumSelected keeps a set of only deleted elements from passing as active.
bool SelectionSetManager::IsActive() { return NumSelected() > 0; }

bool SelectionSetManager::IsSelected(ElementRef element, DgnModelRefP model)
{
    dropDeleted();
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return e.element == element && e.model == model; });
}

UInt32 SelectionSetManager::NumSelected()
{
    dropDeleted();
    return static_cast<UInt32>(m_entries.size());
}

// Positions move up when an entry before them is removed or found deleted, so an index holds only
// until then. Either output pointer may be null.
StatusInt SelectionSetManager::GetElement(UInt32 index, ElementRef* element, DgnModelRefP* model)
{
    dropDeleted();
    if (index >= m_entries.size())
        return ERROR;
    if (element)
        *element = m_entries[index].element;
    if (model)
        *model = m_entries[index].model;
    return SUCCESS;
}

void SelectionSetManager::EmptyAll() { m_entries.clear(); }

void SelectionSetManager::DropModelRef(const DgnModelRef* model)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.model == model; });
}

void dgnhost_resetSelectionSet() { SelectionSetManager::GetManager().EmptyAll(); }
