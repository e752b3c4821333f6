// kvStringFixed: list strings in the caller's fixed buffer: appending
// formatted members, ranges of doubles (add, read, format: sorted, members
// inside an earlier one removed), integer lists normalised through a bit
// mask, and shortening a list at a separator with a continuation mark.
//
// The buffers carry no size: the caller's buffer must hold the result (an
// append adds at most the separator and 1,023 formatted characters;
// formatting a double range list may add ", " between members and digits up
// to the decimal places).
#pragma once
#include <cstdarg>

#include "msTypes.h"

// Appends the separator (when given, the list is not empty and does not end
// in a line feed), then the formatted text (at most 1,023 characters), its
// first character upper-cased when capitalise is set, the list was empty and
// it is a letter. Narrow formats follow the C library's printf rules; wide
// formats the Windows C runtime's (%s wide, %S narrow, %I64d). 0; 0x8000 for
// a null list or format or a format error.
int kvStringFixed_listAppendExtVA(char* list, const char* separator, int capitalise, const char* format, va_list args);
int kvStringFixed_listAppendExtVW(WChar* list, const WChar* separator, int capitalise, const WChar* format,
                                  va_list args);
int kvStringFixed_listAppendExtA(char* list, const char* separator, int capitalise, const char* format, ...);
int kvStringFixed_listAppendExtW(WChar* list, const WChar* separator, int capitalise, const WChar* format, ...);
// The same with the separator ", " and capitalise set.
int kvStringFixed_listAppendA(char* list, const char* format, ...);
int kvStringFixed_listAppendW(WChar* list, const WChar* format, ...);

// Appends "low" (when low is not below high) or "low-high", each printed
// with the decimal places and trimmed of trailing zeros, after ", ". The
// append's result; 0x8000 for a null list.
int kvStringFixed_listAddDoubleRangeA(char* list, double low, double high, int decimals);
int kvStringFixed_listAddDoubleRangeW(WChar* list, double low, double high, int decimals);
// Reads one member ("x" or "x-y", blanks ignored) up to the next ",": low
// and high receive its bounds, the smaller as low; a leading "-" is the
// number's sign. The number of characters consumed; 0 at the end or for a
// null or empty text.
int kvStringFixed_listReadDoubleRangeA(const char* text, double* low, double* high);
int kvStringFixed_listReadDoubleRangeW(const WChar* text, double* low, double* high);
// Rewrites a list of double ranges: every member printed with the decimal
// places, sorted by its low value, members that lie within an earlier
// member removed. 0 (also for a null list).
int kvStringFixed_listFormatDoubleRangeA(char* list, int decimals);
int kvStringFixed_listFormatDoubleRangeW(WChar* list, int decimals);
// Rewrites an integer list through a bit mask of bitCount bits standing for
// base onwards: members sorted, merged and without duplicates ("1-3,5").
// 0; 0x8000 for a null list, a negative base or a base not below bitCount.
int kvStringFixed_listFormatNumericRangeA(char* list, int base, int bitCount);
int kvStringFixed_listFormatNumericRangeW(WChar* list, int base, int bitCount);
// Shortens a list longer than limit at its last separators until it fits
// with the continuation text (none when null) appended; a list without a
// separator is cut. With quote characters a separator inside quotes is not
// cut at. 0; 0x8000 for a null list, a limit below 4 or a list that fits.
int kvStringFixed_listTruncateBySeparatorExtA(char* list, const char* continuation, char separator, int limit,
                                              const char* quotes);
int kvStringFixed_listTruncateBySeparatorExtW(WChar* list, const WChar* continuation, WChar separator, int limit,
                                              const WChar* quotes);
// The Ext form with the continuation "..." and no quotes.
int kvStringFixed_listTruncateBySeparatorA(char* list, char separator, int limit);
int kvStringFixed_listTruncateBySeparatorW(WChar* list, WChar separator, int limit);
