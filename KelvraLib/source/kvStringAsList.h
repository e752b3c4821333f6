// kvStringAsList: looking numbers and texts up in list strings: a double
// within a tolerance, numeric-range texts, and a text against members that
// are integer ranges or wildcard patterns.
#pragma once
#include "msTypes.h"

// The position just after the first member (and its separator) whose value
// (atof) differs from value by less than tolerance; -1 when there is none or
// for a null list or separator set. Blanks around members are ignored and
// empty members passed over.
int kvStringAsList_findDoubleA(double value, const char* list, const char* separators, double tolerance);
int kvStringAsList_findDoubleW(double value, const WChar* list, const WChar* separators, double tolerance);
// 1 when text, without its blanks and tabs, is not empty and holds only
// digits, ".", "," and "-"; *hasRange (when given) is 1 when a "," or "-"
// occurs, else 0.
int kvStringAsList_isNumericRange(const char* text, int* hasRange);
// 1 when text matches a member of the list: an integer text that lies within
// a member that is an integer range or value (low and high, when given,
// receive the member's bounds; their entry values bound the range as in
// kvString_isValidNumericRangeA), or any text that matches a member taken as
// a wildcard pattern (kvString_matchWithWildcardsExtA / ExtW) at the level
// and case flag. *isRange tells whether a range member ("N-M") gave the
// match. Members are read with the skip, trim, drop, separator and quote
// sets. 0 when no member matches or for a null list or text.
int kvStringAsList_matchStringInAlphaNumericRangeA(const char* list, const char* text, int level, const char* skip,
                                                   const char* trim, const char* drop, const char* separators,
                                                   const char* quotes, int* low, int* high, int* isRange,
                                                   int caseSensitive);
int kvStringAsList_matchStringInAlphaNumericRangeW(const WChar* list, const WChar* text, int level, const WChar* skip,
                                                   const WChar* trim, const WChar* drop, const WChar* separators,
                                                   const WChar* quotes, int* low, int* high, int* isRange,
                                                   int caseSensitive);
