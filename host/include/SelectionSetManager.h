// The selection set: the elements selected, each with the model reference
// it was selected through, in the order selected (an element is held once a
// model reference). The set is the session's one; mdlSelect.h reaches it by
// file position.
//
// An element deleted after it was selected leaves the set; entries go with
// their model reference (a reference unloaded, a working model freed, a file
// closed).
#pragma once
#include <vector>

#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

class SelectionSetManager
{
public:
    static SelectionSetManager& GetManager();

    // Adds the element (SUCCESS also when it is held already). ERROR for a
    // null or deleted element, a null model reference or one that does not
    // hold the element's model.
    StatusInt AddElement(ElementRef element, DgnModelRefP model);
    // ERROR when the set does not hold the element.
    StatusInt RemoveElement(ElementRef element, DgnModelRefP model);
    // The set holds at least one element.
    bool IsActive();
    bool IsSelected(ElementRef element, DgnModelRefP model);
    UInt32 NumSelected();
    // The element at the index (from 0, in the order selected); ERROR beyond
    // the last.
    StatusInt GetElement(UInt32 index, ElementRef* element, DgnModelRefP* model);
    // Removes every element.
    void EmptyAll();

    // Inside the host: the model reference goes (its entries leave the set).
    void DropModelRef(const DgnModelRef* model);

private:
    struct Entry
    {
        ElementRef element;
        DgnModelRefP model;
    };
    void dropDeleted();
    std::vector<Entry> m_entries;
};
