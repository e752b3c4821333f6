/*
 * Keeps an ordered list of texts, each with the same number of 64-bit info values, and offers
 * searching, sorting and resource loading on it. A list can also be treated as a table stored row
 * by row, in which case membersPerRow and column select the members to compare. Insertions,
 * deletions and sorts change the members first and then add an entry to a bounded edit record,
 * which the stringListPrivate functions let a list box replay. Text and info changes are not
 * recorded.
 */
#include "mdlStringList.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "hostSort.h"
#include "hostStrings.h"
#include "mdlStringListPrivate.h"
#include "msResourcePrivate.h"

class StringList
{
public:
    struct Member
    {
        WString text;
        // Holds exactly infoFields values; the accessors check a field against infoFields and then
        // index without looking at this size, so new members should come from blank().
        std::vector<Int64> info;
    };
    int infoFields = 0;
    std::vector<Member> members;
    std::deque<StringListEdit> edits;  // the kept insertions, deletions and sorts, in order
    size_t editsDropped = 0;           // edits no longer kept

    void record(StringListEdit edit)
    {
        if (edit.count > 0 && !edits.empty()) {
            StringListEdit& last = edits.back();
            // Joins an insertion that starts right where the last one ended: 2 members at 5
            // followed by 1 at 7 become 3 members at 5. Deletions and sorts do not merge.
            if (last.count > 0 && edit.position == last.position + last.count) {
                last.count += edit.count;
                return;
            }
        }
        edits.push_back(std::move(edit));
        // Counting the dropped edit keeps the numbers of the remaining ones unchanged.
        if (edits.size() > STRINGLIST_EDITS_KEPT) {
            edits.pop_front();
            ++editsDropped;
        }
    }

    // Gives null for an index out of range. The pointer holds until members are inserted, deleted
    // or sorted.
    Member* at(int index)
    {
        if (index < 0 || index >= static_cast<int>(members.size()))
            return nullptr;
        return &members[static_cast<size_t>(index)];
    }
    Member blank() const { return Member{WString(), std::vector<Int64>(static_cast<size_t>(infoFields), 0)}; }
};

namespace {

bool equalMember(const WChar* text, const Int64* info, const StringList::Member& m, StringListCompareFunc compare)
{
    // The caller's function answers non-zero for a match, and gets null when there are no info
    // fields. Without a function the text must match exactly, case included, and the info is
    // ignored.
    if (compare)
        return compare(text, info, m.text.c_str(), m.info.empty() ? nullptr : m.info.data()) != 0;
    return m.text == text;
}

}  // namespace

StringList* mdlStringList_create(int count, int infoFields)
{
    if (count < 0 || infoFields < 0)
        return nullptr;
    auto* list = new StringList;
    list->infoFields = infoFields;
    // These first members are not recorded as edits; the record starts empty.
    list->members.assign(static_cast<size_t>(count), list->blank());
    return list;
}

void mdlStringList_destroy(StringList* list) { delete list; }

StringList* mdlStringList_copy(const StringList* list)
{
    if (!list)
        return nullptr;
    // The copy takes the edit record and its numbering along with the members.
    return new StringList(*list);
}

int mdlStringList_size(const StringList* list) { return list ? static_cast<int>(list->members.size()) : 0; }

int mdlStringList_infoFieldCount(const StringList* list) { return list ? list->infoFields : 0; }

StatusInt mdlStringList_getMember(const WChar** text, Int64** infoFields, StringList* list, int index)
{
    StringList::Member* m = list ? list->at(index) : nullptr;
    if (!m)
        return ERROR;
    // Both results point into the list, so they go stale when the member's text is set or the list
    // is edited or destroyed. Writing through infoFields changes the member itself.
    if (text)
        *text = m->text.c_str();
    if (infoFields)
        *infoFields = m->info.empty() ? nullptr : m->info.data();
    return SUCCESS;
}

StatusInt mdlStringList_setMember(StringList* list, int index, const WChar* text, const Int64* infoFields)
{
    StringList::Member* m = list ? list->at(index) : nullptr;
    if (!m)
        return ERROR;
    // Null text empties the member, whereas null infoFields leaves the old values in place. An
    // array that is passed must hold infoFields values.
    m->text = text ? text : u"";
    if (infoFields)
        std::copy(infoFields, infoFields + list->infoFields, m->info.begin());
    return SUCCESS;
}

StatusInt mdlStringList_getInfoFieldInt64(Int64* value, StringList* list, int index, int field)
{
    StringList::Member* m = list ? list->at(index) : nullptr;
    if (!m || !value || field < 0 || field >= list->infoFields)
        return ERROR;
    *value = m->info[static_cast<size_t>(field)];
    return SUCCESS;
}

StatusInt mdlStringList_setInfoFieldInt64(StringList* list, int index, int field, Int64 value)
{
    StringList::Member* m = list ? list->at(index) : nullptr;
    if (!m || field < 0 || field >= list->infoFields)
        return ERROR;
    m->info[static_cast<size_t>(field)] = value;
    return SUCCESS;
}

StatusInt mdlStringList_insertMember(int* index, StringList* list, int position, int count)
{
    if (!list || count < 1)
        return ERROR;
    int size = static_cast<int>(list->members.size());
    // -1 appends. A position equal to the size does the same, so the check below allows it.
    if (position == -1)
        position = size;
    if (position < 0 || position > size)
        return ERROR;
    list->members.insert(list->members.begin() + position, static_cast<size_t>(count), list->blank());
    list->record({position, count, {}});
    if (index)
        *index = position;
    return SUCCESS;
}

StatusInt mdlStringList_deleteMember(StringList* list, int index, int count)
{
    if (!list || count < 1 || !list->at(index))
        return ERROR;
    // A count beyond the end is cut back: with 5 members, index 3 and count 10, last is 5 and the
    // record gets -2.
    int last = std::min(static_cast<int>(list->members.size()), index + count);
    list->members.erase(list->members.begin() + index, list->members.begin() + last);
    list->record({index, index - last, {}});
    return SUCCESS;
}

StatusInt mdlStringList_search(int* found, StringList* list, const WChar* text, const Int64* infoFields, int start,
                               StringListCompareFunc compare)
{
    // One member per row makes column 0 visit each member from start on.
    return mdlStringList_searchByColumn(found, list, text, infoFields, start, compare, 1, 0);
}

StatusInt mdlStringList_searchByColumn(int* found, StringList* list, const WChar* text, const Int64* infoFields,
                                       int start, StringListCompareFunc compare, int membersPerRow, int column)
{
    if (!found)
        return ERROR;
    *found = -1;
    // found already holds -1 here, so bad arguments and a failed search look the same to the
    // caller.
    if (!list || !text || membersPerRow < 1 || column < 0 || column >= membersPerRow || start < 0)
        return ERROR;
    int size = static_cast<int>(list->members.size());
    // The first member of the column at or after start.
    int first = start - ((start % membersPerRow) - column);
    // With 3 members per row and start 4, column 2 gives first = 5, which is kept. Column 0 gives
    // 3, which lies before start and moves on to 6.
    if (first < start)
        first += membersPerRow;
    for (int i = first; i < size; i += membersPerRow) {
        if (equalMember(text, infoFields, list->members[static_cast<size_t>(i)], compare)) {
            *found = i;
            return SUCCESS;
        }
    }
    return ERROR;
}

StatusInt mdlStringList_sortByColumn(StringList* list, int membersPerRow, int column, StringListSortFunc sort)
{
    if (!list || membersPerRow < 1 || column < 0 || column >= membersPerRow)
        return ERROR;
    size_t perRow = static_cast<size_t>(membersPerRow);
    // Members that do not fill a last row are not sorted: 7 members at 3 per row make 2 rows, and
    // member 6 keeps its place at the end.
    size_t rows = list->members.size() / perRow;
    auto key = [&](size_t r) -> const StringList::Member& {
        return list->members[r * perRow + static_cast<size_t>(column)];
    };
    // The caller's order need not be consistent: the host's merge sort keeps
    // every row whatever it answers.
    std::vector<size_t> order = hostSort_stableOrder(rows, [&](size_t a, size_t b) {
        const StringList::Member& ma = key(a);
        const StringList::Member& mb = key(b);
        if (sort)
            return sort(ma.text.c_str(), ma.info.empty() ? nullptr : ma.info.data(), mb.text.c_str(),
                        mb.info.empty() ? nullptr : mb.info.data());
        return hostStrings_compareNoCase(ma.text, mb.text);
    });
    std::vector<StringList::Member> sorted;
    sorted.reserve(list->members.size());
    // Whole rows move together, so the members beside the key column stay with it.
    for (size_t r : order)
        for (size_t c = 0; c < perRow; ++c)
            sorted.push_back(list->members[r * perRow + c]);
    for (size_t i = rows * perRow; i < list->members.size(); ++i)
        sorted.push_back(list->members[i]);
    list->members.swap(sorted);
    // Selections follow their members to the new places.
    std::vector<int> newIndexOf(list->members.size());
    // Starting from the identity covers the members after the last full row, which the next loop
    // does not touch.
    for (size_t i = 0; i < newIndexOf.size(); ++i)
        newIndexOf[i] = static_cast<int>(i);
    // order[to] is the old row that now stands at row to. With 2 members per row and order {1, 0},
    // old member 2 maps to 0 and old member 0 maps to 2.
    for (size_t to = 0; to < order.size(); ++to)
        for (size_t c = 0; c < perRow; ++c)
            newIndexOf[order[to] * perRow + c] = static_cast<int>(to * perRow + c);
    list->record({0, 0, std::move(newIndexOf)});
    return SUCCESS;
}

// ---- resources ----------------------------------------------------------------------------

StringList* mdlStringList_loadResource(RscFileHandle file, long id)
{
    const StringListResource* resource = rscPrivate_findStringList(file, id);
    if (!resource)
        return nullptr;
    auto* list = new StringList;
    list->infoFields = resource->infoFields;
    for (const StringListResource::Member& m : resource->members) {
        StringList::Member member = list->blank();
        member.text = m.text;
        // Only fields present on both sides are copied: missing values stay 0 from blank(), and
        // surplus ones are ignored.
        for (size_t f = 0; f < member.info.size() && f < m.info.size(); ++f)
            member.info[f] = m.info[f];
        // Added directly and not through mdlStringList_insertMember, so loading leaves no edits in
        // the record.
        list->members.push_back(std::move(member));
    }
    return list;
}

StatusInt mdlStringList_writeResource(StringList* list, RscFileHandle file, long id)
{
    if (!list || !file)
        return ERROR;
    // Texts and info values are copied into the resource; the edit record is not saved.
    StringListResource resource;
    resource.infoFields = list->infoFields;
    for (const StringList::Member& m : list->members)
        resource.members.push_back(StringListResource::Member{m.text, m.info});
    return rscPrivate_writeStringList(file, id, resource);
}

size_t stringListPrivate_editCount(const StringList* list)
{
    return list ? list->editsDropped + list->edits.size() : 0;
}

size_t stringListPrivate_firstKeptEdit(const StringList* list) { return list ? list->editsDropped : 0; }

StringListEdit stringListPrivate_edit(const StringList* list, size_t index)
{
    // The comparison with editsDropped has to come first, because the unsigned subtraction would
    // wrap for a smaller index. With 10 edits dropped and 1024 kept, numbers 10 to 1033 are valid.
    if (!list || index < list->editsDropped || index - list->editsDropped >= list->edits.size())
        return {0, 0, {}};
    return list->edits[index - list->editsDropped];
}
