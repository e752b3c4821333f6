// What the host's own list boxes need of a string list beyond its public
// functions: the member insertions and deletions it has seen, in order, so
// that a list box keeps its selection with the members.
#pragma once
#include <cstddef>

class StringList;

struct StringListEdit
{
    int position;   // first member
    int count;      // members inserted (> 0) or deleted (< 0)
};

// The number of edits so far (0 for null).
size_t stringListPrivate_editCount(const StringList* list);
// Edit number index (0 first); {0, 0} outside the edits.
StringListEdit stringListPrivate_edit(const StringList* list, size_t index);
