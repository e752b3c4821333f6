// The host's string lists: a sequence of members numbered from 0, each a
// wide text and a fixed number of 64-bit info fields (the count is set when
// the list is created). List boxes and combo boxes can show a string list;
// file lists are string lists of paths.
//
// A list belongs to whoever created it and is freed with
// mdlStringList_destroy. Texts handed out point into the list and stay valid
// until the member is changed or deleted.
#pragma once
#include "msTypes.h"

class StringList;
struct RscFile;
typedef RscFile* RscFileHandle;

typedef Int64 StringListInfoField;

// Compare hook of the searches: the sought text and its info fields, then a
// member's text and info fields; non-zero means "equal". The host's own
// comparison (a null hook) is an exact text compare.
typedef int (*StringListCompareFunc)(const WChar* text1, const Int64* info1, const WChar* text2, const Int64* info2);
// Sort hook: negative, 0 or positive as text1 sorts before, with or after
// text2. The host's own order (a null hook) ignores case and puts texts
// that differ only in case in ordinal order.
typedef int (*StringListSortFunc)(const WChar* text1, const Int64* info1, const WChar* text2, const Int64* info2);

// A new list of count empty members (texts "" and info fields 0) with
// infoFields info fields each (0 or more); null for a negative count or
// field count.
StringList* mdlStringList_create(int count, int infoFields);
void mdlStringList_destroy(StringList* list);
// A new list with the same info-field count and a copy of every member;
// null for null.
StringList* mdlStringList_copy(const StringList* list);
// Number of members; 0 for null.
int mdlStringList_size(const StringList* list);
// Number of info fields per member; 0 for null.
int mdlStringList_infoFieldCount(const StringList* list);

// The member's text and info fields (either out may be null); ERROR for a
// null list or an index outside the list (the outs are then left alone).
StatusInt mdlStringList_getMember(const WChar** text, Int64** infoFields, StringList* list, int index);
// Sets the member's text (null: ""), and its info fields when given (as many
// as the list has); ERROR for a null list or an index outside the list.
StatusInt mdlStringList_setMember(StringList* list, int index, const WChar* text, const Int64* infoFields);
StatusInt mdlStringList_getInfoFieldInt64(Int64* value, StringList* list, int index, int field);
StatusInt mdlStringList_setInfoFieldInt64(StringList* list, int index, int field, Int64 value);
// Inserts count empty members before position (-1, or the size: at the
// end); index (may be null) gets the first new member's index. ERROR for a
// null list, a count below 1 or a position outside 0..size.
StatusInt mdlStringList_insertMember(int* index, StringList* list, int position, int count);
// Deletes count members from index on (fewer when the list ends first);
// ERROR for a null list, a count below 1 or an index outside the list.
StatusInt mdlStringList_deleteMember(StringList* list, int index, int count);

// The first member at or after start that compares equal to text; found
// gets its index. ERROR when none does (found -1), for a null list, text or
// found, or a start outside the list.
StatusInt mdlStringList_search(int* found, StringList* list, const WChar* text, const Int64* infoFields, int start,
                               StringListCompareFunc compare);
// The same over one column of rows: the members column, column +
// membersPerRow, ... at or after start. ERROR also for membersPerRow below 1
// or a column outside 0..membersPerRow-1.
StatusInt mdlStringList_searchByColumn(int* found, StringList* list, const WChar* text, const Int64* infoFields,
                                       int start, StringListCompareFunc compare, int membersPerRow, int column);
// Sorts the rows of membersPerRow members by the member in the column
// (stable); a last incomplete row stays at the end. ERROR for a null list,
// membersPerRow below 1 or a column outside the row.
StatusInt mdlStringList_sortByColumn(StringList* list, int membersPerRow, int column, StringListSortFunc sort);

// ---- resources ------------------------------------------------------------------------
// String lists kept in resource files (the `stringlist` block of the
// resource text form, host/README.md).
// A new list (the caller's) with the info-field count and the members of the
// file's string-list resource of that id; a null file searches the open
// files, most recently opened first. Null when there is none.
StringList* mdlStringList_loadResource(RscFileHandle file, long id);
// Stores the list as the file's string-list resource of that id (replacing
// one of that id) and writes the file. ERROR for a null list or file, a
// file that is not open or was opened read-only (RSC_READONLY), or when the
// file cannot be written.
StatusInt mdlStringList_writeResource(StringList* list, RscFileHandle file, long id);
