// tlWChar: wide-text (UTF-16) helpers: duplicate, case changes and
// case-insensitive compares in the current locale, bounded copy, host
// conversions, the character finder, a sized printf-append and the plain
// token reader.
#pragma once
#include "tlTypes.h"
#include <cstdarg>
#include <cstddef>

// New copy from the host allocator; null for null or no memory.
WChar* tlWChar_dup(const WChar* text);
// In place, in the current locale; null stays null. Return the text.
WChar* tlWChar_lwr(WChar* text);
WChar* tlWChar_upr(WChar* text);
WChar tlWChar_towlower(WChar c);
// Case-insensitive compare (0 when either is null).
int tlWChar_cmpi(const WChar* a, const WChar* b);
int tlWChar_ncmpi(const WChar* a, const WChar* b, size_t count);
// Empties the output first (when given), then copies at most N units,
// terminator at the count copied; returns that count.
int tlWChar_ncpy(WChar* output, const WChar* input, int limit);
// Host conversions over the whole input, capacity C; the host's result.
int tlWChar_fromUTF8(WChar* output, const char* input, int capacity);
int tlWChar_toUTF8(char* output, const WChar* input, int capacity);

// Case-sensitive: the first occurrence of the first character of set that
// occurs in text at all; otherwise the same on lowered characters. Null for
// null arguments or no match.
WChar* tlWChar_findChars(const WChar* text, const WChar* set, bool caseSensitive);

// Appends at most C - L - 1 units of the formatted text (working buffer of M
// units, limit M - 1) to buffer's text of length L. 0x8000 for a null buffer
// or format, C = 0, M = 0 or no memory; when L > C the text is cut at C and
// 0 returned; otherwise the formatter's result (length, -1 when cut to M - 1).
int tlWChar_catSizedV(WChar* buffer, int capacity, int workSize, const WChar* format, ...);

// Plain token reader on a heap working copy of the first K units of input
// (K = 0: all). Sets may be null. Returns the characters consumed (skipped
// characters, token and a consumed terminator); 0 when nothing was left.
int tlWChar_getToken(WChar* output, const WChar* input, const WChar* skip, const WChar* trim, const WChar* drop,
                     const WChar* terminators, const WChar* stopBefore, int limit);
