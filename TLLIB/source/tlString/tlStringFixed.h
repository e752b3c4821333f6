// tlStringFixed: lists kept in a caller's fixed buffer: appending members,
// normalising numeric, alphanumeric and real-number range lists, and reading
// and writing real-number range members.
//
// Functions without a size argument require the caller's buffer to hold the
// result; the N forms take a limit N (the buffer holds N + 1 units). Texts
// are wide unless the name ends in A (narrow, the locale's code page).
// Results are 0 / 0x8000 unless stated.
#pragma once
#include <cstdarg>

#include "tlTypes.h"

struct DgnModelRef;

// ---- appending a member ------------------------------------------------------
// The member is formatted (at most 1,023 units) and appended after the
// separator, which is left out when the list is empty or ends with a line
// feed. With capitalise, a member that starts the list gets an upper-case
// first letter. 0; 0x8000 for a null list or format; an empty format changes
// nothing.

// Separator ", ", capitalised.
int tlStringFixed_listAppend(TChar* list, const TChar* format, ...);
int tlStringFixed_listAppendA(char* list, const char* format, ...);
int tlStringFixed_listAppendExt(TChar* list, const TChar* separator, bool capitalise, const TChar* format, ...);
int tlStringFixed_listAppendAExt(char* list, const char* separator, bool capitalise, const char* format, ...);
int tlStringFixed_listAppendExtV(TChar* list, const TChar* separator, bool capitalise, const TChar* format,
                                 va_list args);
int tlStringFixed_listAppendAExtV(char* list, const char* separator, bool capitalise, const char* format, va_list args);
// With a limit N on the list and extra room M for the separator and the new
// member: the list is then held to N characters by dropping whole trailing
// members at the separator's first character ("," for the short forms). 0x8000
// also when the working copy cannot be allocated.
int tlStringFixed_listAppendN(TChar* list, const TChar* format, int limit, int extra, ...);
int tlStringFixed_listAppendNA(char* list, const char* format, int limit, int extra, ...);
int tlStringFixed_listAppendExtN(TChar* list, const TChar* separator, bool capitalise, const TChar* format, int limit,
                                 int extra, ...);
int tlStringFixed_listAppendAExtN(char* list, const char* separator, bool capitalise, const char* format, int limit,
                                  int extra, ...);

// ---- numeric range lists -------------------------------------------------------
// Rewrites the list in place as its values from low to high in ascending
// order, runs written "first-last", members joined by "," ("5,1,2,3,3" gives
// "1-3,5"). low = high = 0 takes the bounds from the list. Members outside the
// bounds and members that are not numbers or ranges are dropped. 0x8000 for a
// null list (or a range too wide to normalise; the list is then unchanged).
int tlStringFixed_listFormatNumericRange(TChar* list, int low, int high);
// Narrow form; 0 when memory runs out.
int tlStringFixed_listFormatNumericRangeA(char* list, int low, int high);
// Lowest and highest value named by the list (either out may be null; 0 for
// an empty list). Always 0.
int tlStringFixed_listFindNumericRangeLowHigh(const TChar* list, int* low, int* high);
int tlStringFixed_listFindNumericRangeLow(const TChar* list);
int tlStringFixed_listFindNumericRangeHigh(const TChar* list);
// Splits the list into numeric ranges within low..high (normalised) and
// names (each once, case ignored, capitalised), joined by ", ", numbers first
// with numbersFirst; the result is copied back with limit N. 0x8000 for a null
// list, a negative low or low >= high.
int tlStringFixed_listFormatAlphaNumericRange(TChar* list, int low, int high, bool numbersFirst, bool unused,
                                              int limit);
// Narrow form: the result goes back into limit N bytes; 0x8000 also when
// its narrow form does not fit (then cut at a whole character).
int tlStringFixed_listFormatAlphaNumericRangeA(char* list, int low, int high, bool numbersFirst, bool unused,
                                               int limit);

// ---- real-number range lists -------------------------------------------------
// Appends "low-high", or low alone when low is not below high, with ", "
// between members; values in the active model's working units with the flag,
// else with at least one and at most decimals decimals. 0x8000 for a null list.
int tlStringFixed_listAddDoubleRange(TChar* list, double low, double high, int decimals, bool workingUnits);
// Reads the member at text (up to the next ",", blanks dropped): a number, or
// two numbers joined by "-" (a "-" in front of a number is its sign; the range
// dash is the first "-" after the first number). Values in working units of
// model with the flag (scaled to the active model), else plain numbers; low
// <= high on return. The number of characters consumed, 0 at the end.
int tlStringFixed_listReadDoubleRange(const TChar* text, double* low, double* high, bool workingUnits,
                                      DgnModelRef* model);
// Rewrites the list: every member normalised, sorted by low value, ranges
// that lie inside an earlier one removed. Always 0.
int tlStringFixed_listFormatDoubleRange(TChar* list, bool workingUnits);
// Narrow form; 0x8000 when memory runs out.
int tlStringFixed_listFormatDoubleRangeA(char* list, bool workingUnits);
