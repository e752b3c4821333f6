// kvString: the utility library's string functions: token reader with
// character sets, bounded copies, case-insensitive compares and searches,
// character-class tests, replacing, trimming, truncating and narrow copies
// of wide text. Narrow text unless the name ends in W. Case-insensitive
// means both texts upper-cased with the C runtime (current locale) first.
//
// Functions that write into the caller's buffer without a size (the token
// output, kvString_replaceCharsA/W, kvString_symbolsToAlpha,
// kvString_copyNarrowFromWide, kvString_catSizedV) need a buffer that holds
// the result: the token needs the source's length + 1, replaceChars the
// input's length times the replacement's length + 1, symbolsToAlpha twice the
// input's length + 1, copyNarrowFromWide 3 bytes a wide unit + 1.
#pragma once
#include <cstdarg>

#include "msTypes.h"

// ---- tokens ----------------------------------------------------------------------
// Reads one token from source: leading skip characters are passed over;
// characters are taken until a separator (consumed) or a stop character (not
// consumed) or the end (limit characters, or the whole source when limit <=
// 0); drop characters are left out of the token and trim characters removed
// from its end. In the Ext forms a quote character switches a quoted state
// in which separators, stops and drops are ordinary characters; quotes are
// not written. out may be null (count only). Returns the number of source
// characters consumed; 0 for a null source (out untouched) or nothing left.
int kvString_getTokenSizedA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                            const char* separators, const char* stop, int limit);
int kvString_getTokenSizedW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                            const WChar* separators, const WChar* stop, int limit);
int kvString_getTokenSizedExtA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                               const char* separators, const char* stop, const char* quotes, int limit);
int kvString_getTokenSizedExtW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                               const WChar* separators, const WChar* stop, const WChar* quotes, int limit);
int kvString_getTokenA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                       const char* separators, const char* stop);
int kvString_getTokenW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                       const WChar* separators, const WChar* stop);
int kvString_getTokenExtA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                          const char* separators, const char* stop, const char* quotes);
int kvString_getTokenExtW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                          const WChar* separators, const WChar* stop, const WChar* quotes);

// ---- copies --------------------------------------------------------------------
// The first n characters (all when the source is shorter) and a terminator;
// the number copied. 0, nothing written, for a null argument or n <= 0.
int kvString_copyNA(char* out, const char* source, int n);
int kvString_copyNW(WChar* out, const WChar* source, int n);
// A new narrow copy (the locale's code page; characters it lacks become
// "?") from the C runtime heap, freed with kvString_freeAllocated; null for
// null text or no memory.
char* kvString_allocNarrowFromWide(const WChar* wide);
void kvString_freeAllocated(char* text);
// Converts into out and terminates; returns the bytes written without the
// terminator, 0 for a null argument.
int kvString_copyNarrowFromWide(char* out, const WChar* wide);

// ---- compares and searches ----------------------------------------------------------
// Case-insensitive compare of the first n characters: 0 equal, else the sign
// of the difference; -1 for a null text or n <= 0.
int kvString_cmpNoCaseNA(const char* a, const char* b, int n);
int kvString_cmpNoCaseNW(const WChar* a, const WChar* b, int n);
// The n form with n the longer length: 0 when either text is null; -1 for
// two empty texts.
int kvString_cmpNoCaseA(const char* a, const char* b);
int kvString_cmpNoCaseW(const WChar* a, const WChar* b);
// 0 when text begins with prefix (case-insensitive); -1 for a null argument
// or an empty prefix; otherwise non-zero.
int kvString_cmpPrefixNoCaseA(const char* text, const char* prefix);
// Compares the last n characters of each (the whole text when shorter),
// case-insensitive; -1 for a null text or n <= 0.
int kvString_cmpSuffixNoCaseNA(const char* a, const char* b, int n);
int kvString_cmpSuffixNoCaseNW(const WChar* a, const WChar* b, int n);
// The n form with n the length of suffix; -1 for a null argument.
int kvString_cmpSuffixNoCase(const char* text, const char* suffix);
// Where sought first occurs (case-insensitive) wholly within the first n
// characters of text; null when absent, for a null argument or n < 1.
char* kvString_strNoCaseNA(const char* text, const char* sought, int n);
WChar* kvString_strNoCaseNW(const WChar* text, const WChar* sought, int n);
char* kvString_strNoCaseA(const char* text, const char* sought);
WChar* kvString_strNoCaseW(const WChar* text, const WChar* sought);
// The first character of text that belongs to set; null when none.
char* kvString_findSubString(const char* text, const char* set);
// How many characters of text belong to set; 0 for a null argument.
int kvString_countCharsA(const char* text, const char* set);
int kvString_countCharsW(const WChar* text, const WChar* set);

// ---- character classes -------------------------------------------------------
// With all set: 1 when every character is of the class; otherwise 1 when at
// least one is. 0 for null or empty text.
int kvString_isAlpha(const char* text, int all);         // A-Z, a-z
int kvString_isAlphaNumeric(const char* text, int all);  // letters and 0-9
int kvString_isPrintable(const char* text, int all);     // every byte but < 32, 127, 255
// Digits; with allowPoint also "." anywhere; with allowMinus also "-" as the
// first character.
int kvString_isNumericExtA(const char* text, int all, int allowPoint, int allowMinus);
int kvString_isNumericExtW(const WChar* text, int all, int allowPoint, int allowMinus);

// ---- editing -------------------------------------------------------------------
// Replaces every occurrence of sought by replacement into out (limit n: out
// holds n + 1). 0x8000 for a null argument, a replacement equal to sought
// (by the case flag) or containing it (case-sensitive), or when sought does
// not occur (out then holds the input cut to n); replacing stops, with 0,
// before the text would reach n characters.
int kvString_replace(char* out, const char* input, const char* sought, const char* replacement, int n,
                     int caseSensitive);
// Each input character in set (or, with controls set, below 32, 127 or 255)
// becomes the replacement (removed when it is null or empty); out may be the
// input. 0; 0x8000 for a null out or input, an empty input or no memory.
int kvString_replaceCharsA(char* out, const char* input, const char* set, const char* replacement, int controls);
int kvString_replaceCharsW(WChar* out, const WChar* input, const WChar* set, const WChar* replacement, int controls);
// Blanks become "_"; 0, 0x8000 for null or empty text.
int kvString_spaceToUnderscoreA(char* text);
int kvString_spaceToUnderscoreW(WChar* text);
// ' becomes "ft", " becomes "in"; without extended every character outside
// 32-126 becomes "?", with it those below 32, 127 and 255. Returns the
// output's length (0 for a null argument).
int kvString_symbolsToAlpha(char* out, const char* input, int extended);
// Removes the leading / trailing run of blanks and tabs (null ignored).
void kvString_TrimLeadingWhiteSpace(char* text);
void kvString_TrimTrailingWhiteSpace(char* text);
// The first n characters of input; when input is longer, the result ends in
// the continuation text (the whole result n characters) or, when it is
// null, in "..." in the last three places. Returns the result's length; 0
// for a null out or input or n < 4.
int kvString_truncate(char* out, const char* input, const char* continuation, int n);
// Formats (printf rules of the C library, at most n characters) and appends
// the text to text; returns the length appended, 0 for a null argument or a
// format error.
int kvString_catSizedV(char* text, int n, const char* format, ...);

// Every character that does not convert to exactly one byte in the current
// locale, and every U+00F8, becomes "~" (null ignored).
void FilterNonANSIWChar(WChar* text);

// ---- wildcard matching -------------------------------------------------------------
// Wildcard levels: 0 the pattern must equal the text; 1 "?" (one letter or
// digit) and "*" (any run); 2 also bracket sets "[...]" / "[^...]" with
// ranges "a-z"; 3 and above also "|" (one optional character) and comma
// alternatives in brackets "[ab,cd]". A "[" without its closing "]" is an
// ordinary character. Case flag 1 compares exactly, 0 after toupper; level 0
// always compares exactly. The time grows with the pattern's length times
// the text's and the memory with the text's length, whatever the pattern.
//
// 1 when the whole text matches the pattern, else 0 (also for null).
int kvString_matchWithWildcards(const char* pattern, const char* text, int level, int caseSensitive);
// The same; a run of several "|" is taken one by one without looking ahead.
int kvString_matchWithWildcardsExtA(const char* pattern, const char* text, int level, int caseSensitive);
int kvString_matchWithWildcardsExtW(const WChar* pattern, const WChar* text, int level, int caseSensitive);
// The same, but in a character set "*", "?" and "|" stand for any
// character, and an alternative without "*" or "|" takes as many text
// characters as kvString_matchWithWildcardsSubStringLen counts for it.
int kvString_matchWithWildcardsPlus(const char* pattern, const char* text, int level, int caseSensitive);
// The number of text characters a bracket content stands for: from *start
// (0 when null; a "^" there is passed over and the new start written back)
// the characters up to the matching "]", brackets not counted, less 2 for a
// range "x-y" of letters or digits. 0 for null.
int kvString_matchWithWildcardsSubStringLen(const char* content, int* start);
// 1 when the two characters are equal by the case flag.
int kvString_matchChar(int c1, int c2, int caseSensitive);
// 1 when level is exactly 1 and c is "?" or "*".
int kvString_charIsWildCard(int c, int level);
// The first character of text for which kvString_charIsWildCard is 1; null
// when none or for null text.
char* kvString_findFirstWildCard(const char* text, int level);
// Where a match of the pattern begins in text: text itself when the whole
// text matches (case-sensitive); at level 1 the first occurrence of the
// pattern's literal prefix followed by the literal piece after its first
// wildcard; otherwise null.
char* kvString_findSubStringWithWildcards(const char* text, const char* pattern, int level);
// Copies into out the part of text that the pattern's first wildcard stands
// for (level 1; empty at other levels) and sets *next (when given) just after
// it in text. out needs the text's length + 1. 0; 0x8000 for a null
// argument, no match or a pattern without "?" or "*".
int kvString_expandFirstWildcard(char* out, const char* pattern, const char* text, const char** next, int level);
// Writes the template into out (512 bytes, at most 511 characters) with each
// "?" and "*" in it replaced by what the pattern's next wildcard stands for
// in text (level 1); level 0 copies the template. 0; 0x8000 with an empty
// out for a null argument, a text that does not match the pattern, a failed
// expansion or a level above 1.
int kvString_replaceWithWildcards(const char* text, char* out, const char* pattern, const char* templ, int level);
// Compares a name with a name pattern ("*" and "?", no backtracking), blanks
// and tabs around both ignored, case-insensitive unless caseSensitive; with
// isList the pattern is a list cut at the separator and any piece may match.
int kvString_CompareLogicalNames2(const char* pattern, const char* name, int isList, char separator, int caseSensitive);
int kvString_CompareLogicalNames(const char* pattern, const char* name, int isList, char separator);

// ---- list strings -------------------------------------------------------------------
// Members are read with the token reader (quotes where given); an empty
// member between two separators is a member.
//
// The number of members; 0 for a null list or separator set.
int kvString_listGetSize(const char* list, const char* separators, const char* quotes);
// Where member index (from 0) begins in the list; null when there are fewer
// members or for a null argument.
char* kvString_listGetEntryA(const char* list, const char* separators, const char* quotes, int index);
WChar* kvString_listGetEntryW(const WChar* list, const WChar* separators, const WChar* quotes, int index);
// 1 when a member (blanks skipped and trimmed) equals member, else 0.
int kvString_listIsMemberExt(const char* list, const char* member, const char* separators, const char* blanks,
                             const char* quotes, int ignoreCase);
int kvString_listIsMemberA(const char* list, const char* member, const char* separators, const char* blanks,
                           int ignoreCase);
int kvString_listIsMemberW(const WChar* list, const WChar* member, const WChar* separators, const WChar* blanks,
                           int ignoreCase);
// 1 when both lists hold the same non-empty members: in the same order, or
// with anyOrder each member of one found in the other; 0 otherwise and for
// lists without members.
int kvString_listsAreSame(const char* list1, const char* list2, const char* separators, const char* blanks,
                          int ignoreCase, int anyOrder);
// One integer range member "N" or "N-M" (each with an optional leading "-").
// *low receives N when it is not below *low on entry; *high receives M (N for
// a single value) of a valid member; *isRange is set for "N-M". A range is
// valid when N <= M and, when the entry high exceeds the entry low, M does
// not exceed the entry high; a single value when allowSingle is set. 1 valid,
// 0 otherwise. Any pointer may be null.
int kvString_isValidNumericRangeA(const char* member, int allowSingle, int* low, int* high, int* isRange);
int kvString_isValidNumericRangeW(const WChar* member, int allowSingle, int* low, int* high, int* isRange);
// Integer list ("1-3,5") to bit mask and back: bit i stands for base + i.
// The mask (byteCount bytes) is cleared first; values outside it are
// ignored. 0; 0x8000 for a null mask or list.
int kvString_buildBitMaskFromStringA(byte* mask, const char* list, int byteCount, int base);
int kvString_buildBitMaskFromStringW(byte* mask, const WChar* list, int byteCount, int base);
// Writes the set bits as a sorted list with runs as "N-M". 0; 0x8000 for a
// null argument. out must hold the list.
int kvString_buildStringFromBitMaskA(char* out, const byte* mask, int byteCount, int base);
int kvString_buildStringFromBitMaskW(WChar* out, const byte* mask, int byteCount, int base);
