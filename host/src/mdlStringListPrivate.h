// What the host's own list boxes need of a string list beyond its public
// functions: the member insertions, deletions and sorts it has seen, in
// order, so that a list box keeps its selection with the members.
//
// The record is bounded: consecutive insertions that continue each other
// are kept as one, and only the latest STRINGLIST_EDITS_KEPT edits are kept
// (the numbering goes on; a list box that has fallen further behind starts
// again without a selection).
#pragma once
#include <cstddef>
#include <vector>

class StringList;

constexpr size_t STRINGLIST_EDITS_KEPT = 1024;

struct StringListEdit
{
    int position;                 // first member
    int count;                    // members inserted (> 0) or deleted (< 0); 0 for a sort
    std::vector<int> newIndexOf;  // a sort: the new index of each member (by its old index)
};

// The number of edits so far, the dropped ones included (0 for null).
size_t stringListPrivate_editCount(const StringList* list);
// The number of the oldest edit still kept.
size_t stringListPrivate_firstKeptEdit(const StringList* list);
// Edit number index (0 first); {0, 0} outside the kept edits.
StringListEdit stringListPrivate_edit(const StringList* list, size_t index);
