// Heap-grown strings: a text held by one pointer variable of the caller,
// created by the first append, grown by every further append and released by
// tlStringDynamic_free, which sets the caller's pointer to null.
//
// Every function takes the address of the caller's pointer. An append may
// move the string, so read the pointer again after each call. The memory is
// the host allocator's (dlmSystem_mdl*).
//
// Null-terminated string arrays (tlStringDynamic_array*) hold heap strings
// in an array whose last slot is null.
#pragma once
#include "tlTypes.h"

#include <string>

// Appends a wide text: 0; 0x8000 for a null address or text or when memory
// runs out (the string is then left as it was). An empty text creates an
// empty string when none exists.
int tlStringDynamic_add(TChar** string, const TChar* text);
int tlStringDynamic_addW(WChar** string, const WChar* text);
// Narrow twin; an empty text is refused with 0x8000.
int tlStringDynamic_addA(char** string, const char* text);

// Appends a text while holding the whole string to at most n characters
// (bytes for the narrow form; a multibyte character is never split). Returns
// the new length, -1 for a null address or text, a negative n or when memory
// runs out.
int tlStringDynamic_addN(TChar** string, const TChar* text, int n);
int tlStringDynamic_addAN(char** string, const char* text, int n);

// Formatted appends (the library's printf conventions). 0 when appended or
// when the formatted text is empty; 0x8000 for a null address, a null or
// empty format, a format error or when memory runs out.
int tlStringDynamic_addV(TChar** string, const TChar* format, ...);
int tlStringDynamic_addVList(TChar** string, const TChar* format, va_list args);
int tlStringDynamic_addAV(char** string, const char* format, ...);
int tlStringDynamic_addAVList(char** string, const char* format, va_list args);

// Formatted append of a text of about expectedLength characters: formatted
// into one heap buffer with at most expectedLength + 255 characters kept.
// 0 when appended; 0x8000 for an empty text, a format error or no memory.
int tlStringDynamic_addVSized(TChar** string, const TChar* format, int expectedLength, ...);
int tlStringDynamic_addVListSized(TChar** string, const TChar* format, int expectedLength, va_list args);

// The formatted text as a string of its own (empty when the format fails):
// for callers that build a message and hand it on.
std::u16string tlStringDynamic_format(const TChar* format, ...);

// Releases the string and sets the pointer to null: 0; 0x8000 when the
// address or the pointer is null (so a second free is harmless).
int tlStringDynamic_free(TChar** string);
int tlStringDynamic_freeA(char** string);
int tlStringDynamic_freeW(WChar** string);

// New heap copy of text without its enclosing quotes when it is quoted with
// the first character of quote (see tlStringMatch_isQuoted), else a plain
// copy. Null for a null text. The caller frees it.
TChar* tlStringDynamic_getUnquoted(const TChar* text, const TChar* quote);

// List members. The separator (", " for the short forms, "," when null) is
// put before the member unless the list is missing, empty or ends with a line
// feed. With capitalise, the member's first letter is upper-cased when it
// starts the list, follows a line feed or follows the separator. The quote is
// accepted for the callers' sake and not used. Formatted members are cut to
// 8,191 characters (longer formats: the format's length). 0 when appended or
// the format is empty; 0x8000 for a null address or format, a format error or
// when memory runs out.
int tlStringDynamic_listAppendV(TChar** list, const TChar* format, ...);
int tlStringDynamic_listAppendExtV(TChar** list, const TChar* separator, const TChar* quote, bool capitalise,
                                   const TChar* format, ...);
int tlStringDynamic_listAppendExtVAList(TChar** list, const TChar* separator, const TChar* quote, bool capitalise,
                                        const TChar* format, va_list args);
// Appends the member text as it stands (no formatting, no cut).
int tlStringDynamic_listAppendExt(TChar** list, const TChar* separator, const TChar* quote, bool capitalise,
                                  const TChar* item);
// Narrow forms.
int tlStringDynamic_listAppendA(char** list, const char* format, ...);
int tlStringDynamic_listAppendAExtV(char** list, const char* separator, const char* quote, bool capitalise,
                                    const char* format, ...);
int tlStringDynamic_listAppendAExtVAList(char** list, const char* separator, const char* quote, bool capitalise,
                                         const char* format, va_list args);

// Appends first, then the separator so that the string ends with exactly one
// separator, then second without the separator characters at its start
// (at most as many as the separator has). 0; 0x8000 for a null argument or
// when memory runs out.
int tlStringDynamic_listJoinWithSeparator(TChar** string, const TChar* first, const TChar* second,
                                          const TChar* separator);

// Null-terminated arrays of heap strings.
// Adds a copy of text: the status of the copy's append; 0x8000 for a null
// argument or when memory runs out.
int tlStringDynamic_arrayAdd(TChar*** array, const TChar* text);
// Releases every string and the array and sets the pointer to null: 0;
// 0x8000 when the address or the array is null.
int tlStringDynamic_arrayFree(TChar*** array);
// Number of strings before the null slot; 0 for a null array.
int tlStringDynamic_arrayGetSize(TChar* const* array);
