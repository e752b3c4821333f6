// Counted arrays of heap strings: a pointer variable holding an array of
// heap-string pointers plus a separate count, both owned by the caller. The
// array grows by one slot per added string and is released with
// tlStringArray_free.
#pragma once
#include "tlStringMatch.h"
#include "tlTypes.h"

// Decides whether tlStringArray_filter keeps an entry: entry, its index and
// the further arguments given to tlStringArray_filter.
typedef bool (*TLSTRINGARRAY_FilterCallback)(const TChar* entry, int index, va_list args);

// Appends a copy of text and increments the count: 0; 0x8000 for a null
// argument or when memory runs out (array and count then unchanged).
int tlStringArray_addString(const TChar* text, TChar*** array, int* count);

// Releases the strings (last first) and the array and sets the pointer to
// null. 0 when at least one string was released, else 0x8000 (also for a
// null address). The caller resets its count.
int tlStringArray_free(TChar*** array, int count);

// The string at index, or null for a null array or an index outside
// 0 .. count - 1.
TChar* tlStringArray_findByIndex(TChar* const* array, int index, int count);

// True when an entry equals text (case-sensitively or not); index (may be
// null) receives the first such entry's index. False for a null text or
// array or count <= 0. Empty (null) slots never match.
bool tlStringArray_findString(int* index, const TChar* text, TChar* const* array, int count, bool caseSensitive);

// Appends every entry, each followed by the separator (may be null), also
// the last one. Returns the number of entries appended (0 for a null
// argument or count <= 0).
int tlStringArray_format(TChar** string, TChar* const* array, int count, const TChar* separator);
// As tlStringArray_format: 0 when entries were appended, else 0x8000.
int tlStringArray_toStringAsList(TChar** string, TChar* const* array, int count, const TChar* separator);

// Keeps the entries for which callback(entry, index, further arguments)
// returns true, in order; the others are released and the count lowered.
// 0; 0x8000 for a null array, count address or callback.
int tlStringArray_filter(TChar** array, int* count, TLSTRINGARRAY_FilterCallback callback, ...);

// Splits a list text into a new counted array (quote-aware reader, members
// of at most 1,023 characters, separators as terminators); empty members are
// skipped; with wrap every member is enclosed in double quotes. Null when the
// list holds no member (count 0) or for a null list or count. The caller
// releases it with tlStringArray_free.
TChar** tlStringArray_fromStringAsList(const TChar* list, int* count, const TChar* skip, const TChar* trim,
                                       const TChar* separators, const TChar* quotes, bool wrap);

// Matches text against the patterns in order (tlStringMatch_withWildcards at
// the level, case-sensitively or not) and stops at the first pattern that
// matches or whose test fails; index (may be null) receives that pattern's
// index, -1 when no pattern stopped the walk. Returns the last test's status
// (0, or the matcher's error for an invalid expression); matched tells the
// outcome. 0x8000 for a null matched, array or text or count <= 0.
int tlStringArray_matchWithWildcards(bool* matched, int* index, const TChar* text, TChar* const* patterns, int count,
                                     TLSTRING_WILDCARD_Level level, bool caseSensitive);

// Filter callback for tlStringArray_filter: keeps the entries that match one
// of the patterns. Further arguments: TChar** patterns, int count,
// TLSTRING_WILDCARD_Level level, bool caseSensitive.
bool tlStringArray_matchCallback(const TChar* entry, int index, va_list args);
