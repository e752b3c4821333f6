// tlString: bounded copies and in-place editing of single texts: trimming,
// counting, deleting, finding characters, replacing characters and
// substrings, escaping, quotes, version numbers, bit-mask range lists and
// numbers/distances as text.
//
// Sizes: a "limit" N means at most N characters are written and the
// terminator goes to position N (the buffer holds N + 1 units). Texts are wide
// (TChar, UTF-16) unless the name ends in A (narrow, the locale's code page).
// Results are 0 (TLLIB_SUCCESS) or 0x8000 (TLLIB_ERROR) unless a count or a
// pointer is returned.
#pragma once
#include "tlTypes.h"
#include <cstdarg>

// ---- bounded copies and duplicates -------------------------------------
// Copies at most n units of in to out, terminates at the count copied and
// returns that count; 0 (nothing written) for a null pointer or negative n.
int tlString_copyN(TChar* out, const TChar* in, int n);
int tlString_copyNW(WChar* out, const WChar* in, int n);
int tlString_copyNA(char* out, const char* in, int n);
// Heap copy (host allocator) of a narrow text; null for null or no memory.
char* tlString_strdupA(const char* text);
// The C runtime's narrow vsscanf; 0 for a null text or format.
int tlString_vsscanf(const char* text, const char* format, va_list args);

// ---- trimming, counting, deleting -------------------------------------
void tlString_TrimLeadingWhiteSpace(TChar* text);
void tlString_TrimTrailingWhiteSpace(TChar* text);
// Characters of text that are in set (a character listed twice counts twice).
int tlString_countChars(const TChar* text, const TChar* set);
int tlString_countCharsA(const char* text, const char* set);
int tlString_countTrailingDigits(const TChar* text);
// Removes up to count characters at pos; returns the number removed.
int tlString_delete(TChar* text, int pos, int count);
// First occurrence of the first character of set that occurs in text at all.
TChar* tlString_findChars(const TChar* text, const TChar* set, bool caseSensitive);

// ---- replacing ---------------------------------------------------------
// Every character of set (and, with control, every character below 32, 127
// and 255) becomes replacement (deleted when it is null or empty). out may be
// in; it must hold the result.
int tlString_replaceChars(TChar* out, const TChar* in, const TChar* set, const TChar* replacement, bool control);
int tlString_replaceCharsA(char* out, const char* in, const char* set, const char* replacement, bool control);
// Every occurrence of find, left to right, not rescanned; out takes limit n.
int tlString_replaceString(TChar* out, const TChar* in, const TChar* find, const TChar* replace, int n,
                           bool caseSensitive);
int tlString_replaceStringA(char* out, const char* in, const char* find, const char* replace, int n,
                            bool caseSensitive);
// The first occurrence only, when the result is shorter than n.
int tlString_replaceStringOnce(TChar* out, const TChar* in, const TChar* find, const TChar* replace, int n,
                               bool caseSensitive);
// Replaces until no occurrence is left; refuses a replacement containing find.
int tlString_replaceIterative(TChar* out, const TChar* in, const TChar* find, const TChar* replace, int n,
                              bool caseSensitive);

// ---- escaping and quotes -----------------------------------------------
// "%" -> "%%", "&" -> "^&". The buffer must hold the result.
int tlString_escapeDos(TChar* text);
// Percent-encodes text for a mailto: link (RFC 6068: "%" -> "%25", "&" ->
// "%26", blank -> "%20", non-ASCII as its UTF-8 bytes, ...). The buffer must
// hold three times the text, nine times when it has non-ASCII characters.
int tlString_escapeHtml(TChar* text);
// "mailto:address?subject=..&cc=..&bcc=..&body=.." (any part may be null).
int tlString_buildMailTo(TChar* out, int n, const TChar* address, const TChar* cc, const TChar* bcc,
                         const TChar* subject, const TChar* body);
int tlString_spaceToUnderscore(TChar* text);
int tlString_spaceToUnderscoreA(char* text);
// Removes enclosing pairs of double quotes, nested pairs included.
int tlString_stripOuterQuotes(TChar* text);
int tlString_stripOuterQuotesA(char* text);
// "'" -> "ft", '"' -> "in", unprintable -> "?"; returns the output's length.
// out must hold twice the input.
int tlString_symbolsToAlpha(TChar* out, const TChar* in, bool keepNonAscii);

// ---- version numbers ---------------------------------------------------
// Up to three numbers separated by any of separators; minor and release may
// be null. 0 when the major number was read.
int tlString_splitVersionNumber(const TChar* text, const TChar* separators, int* major, int* minor, int* release);

// ---- numeric range lists and bit masks ---------------------------------
// Bit (v - lowest) of mask stands for value v; mask holds maskSize bytes.
int tlString_buildBitMaskFromString(byte* mask, const TChar* text, int maskSize, int lowest);
// Writes the set bits as a normalised list ("1-3,5,7-8"); out must hold it.
int tlString_buildStringFromBitMask(TChar* out, const byte* mask, int maskSize, int lowest);

// ---- numbers and distances as text -------------------------------------
// Distance (UORs, or master units with the flag) as the active model's
// working-unit text, at least decimals decimals, trailing zeros trimmed.
void tlString_fromUors(TChar* out, double distance, bool masterUnits, int decimals);
// Working-unit text to UORs (or master units with the flag).
void tlString_toUors(double* distance, const TChar* text, bool masterUnits);
// type 0: "u", 1: "MU:SU", 2: "MU:SU:PU"; 0x8000 for another type.
int tlString_uorToWorkingUnit(TChar* out, double uors, int type, int decimals);
// Groups the integer part of a number text with separator (buffer of 256).
void tlString_formatNumberWithSeparator(TChar* text, TChar separator, int decimals);

// ---- list members without regard to case --------------------------------------
// True when a member of the ";" list *list (read as tokens of at most 255
// characters, so a longer member is read in pieces) equals text without
// regard to case. The walk ends at the first empty member. False for a null
// list address, list or text.
bool tlString_listContainsNoCase(const TChar* const* list, const TChar* text);
// True when the parts of both texts before their first "," (at most 767
// characters) are equal without regard to case; false when either text is
// null or empty. The middle argument is not used.
bool tlString_firstTokensEqualNoCase(const TChar* text1, const void* ignored, const TChar* text2);
