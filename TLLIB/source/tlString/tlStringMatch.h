// Matching texts: case-insensitive compares and searches, the wildcard matcher
// with its levels, replacement through wildcards, the pattern hints shown next
// to pattern fields, character-class tests, the edit distance and the reader
// of one numeric range member (N or N-M).
//
// Texts are wide (TChar) unless the name ends in A (narrow text in the locale's
// code page). Null texts are tolerated: compares give 0 (or -1 where stated),
// searches give null, tests give false, the matcher gives 0x8000.
#pragma once
#include "tlTypes.h"

// How much of a pattern is wildcard. Values are stored in settings as int32.
enum TLSTRING_WILDCARD_Level : int32_t
{
    TLSTRING_WILDCARD_LEVEL_NONE = 0,      // pattern and text must be equal
    TLSTRING_WILDCARD_LEVEL_FILENAME = 1,  // "*" and "?"
    TLSTRING_WILDCARD_LEVEL_SETS = 2,      // level 1 plus "[A-Z]", "[^ABC]"
    TLSTRING_WILDCARD_LEVEL_EXTENDED = 3,  // level 2 plus "|" (optional character), "[ABC,DEF]"
    TLSTRING_WILDCARD_LEVEL_PERL = 4,      // Perl-compatible regular expression (searches)
    TLSTRING_WILDCARD_LEVEL_POSIX = 5,     // POSIX extended regular expression (searches)
};

// ---------------------------------------------------------------------------
// Compares and searches (no wildcards)

// Case-insensitive compare over the whole of both texts (current locale);
// <0, 0, >0; 0 when either is null.
int tlStringMatch_cmpNoCase(const TChar* text1, const TChar* text2);
int tlStringMatch_cmpNoCaseA(const char* text1, const char* text2);
// The same over at most count characters.
int tlStringMatch_cmpNoCaseN(const TChar* text1, const TChar* text2, size_t count);
int tlStringMatch_cmpNoCaseNA(const char* text1, const char* text2, size_t count);
// Compares the texts with every blank, tab, CR and LF removed, over at most
// count characters; 0 when either is null or a copy cannot be made.
int tlStringMatch_cmpNoWhiteSpace(const TChar* text1, const TChar* text2, bool caseSensitive, size_t count);
// 0 when text begins with prefix (case ignored), else non-zero; -1 for null.
int tlStringMatch_cmpPrefixNoCase(const TChar* text, const TChar* prefix);
int tlStringMatch_cmpPrefixNoCaseA(const char* text, const char* prefix);
// Compares the last count characters of each text (a shorter text whole);
// -1 for a null text or a count of 0.
int tlStringMatch_cmpSuffixN(const TChar* text1, const TChar* text2, size_t count);
// The same without regard to case; -1 also when a copy cannot be made.
int tlStringMatch_cmpSuffixNoCaseN(const TChar* text1, const TChar* text2, size_t count);
int tlStringMatch_cmpSuffixNoCaseNA(const char* text1, const char* text2, size_t count);
// 0 when text ends with suffix (case ignored).
int tlStringMatch_cmpSuffixNoCase(const TChar* text, const TChar* suffix);
int tlStringMatch_cmpSuffixNoCaseA(const char* text, const char* suffix);

// First occurrence of sought in text, case ignored; null when none or null.
TChar* tlStringMatch_findTStringI(const TChar* text, const TChar* sought);
char* tlStringMatch_findAStringI(const char* text, const char* sought);
// The same within the first count characters of text; null for a count of 0
// or a text shorter than sought.
TChar* tlStringMatch_findStringNI(const TChar* text, const TChar* sought, size_t count);
char* tlStringMatch_findStringNAI(const char* text, const char* sought, size_t count);
// First occurrence of the first count2 characters of sought within the first
// count1 characters of text; null for a zero count.
TChar* tlStringMatch_findStringExt(const TChar* text, const TChar* sought, size_t count1, size_t count2,
                                   bool caseSensitive);
// First character of text that belongs to the character set; null when none.
TChar* tlStringMatch_findSubString(const TChar* text, const TChar* set);
// True when text is longer than two characters, starts and ends with the
// first character of quote, and its second and second-to-last characters are
// not that character.
bool tlStringMatch_isQuoted(const TChar* text, const TChar* quote);

// ---------------------------------------------------------------------------
// The wildcard matcher

// Tests the whole text against the pattern (levels 0-3) or searches it with
// the regular expression (levels 4, 5). Returns 0 when the test was made
// (*matched tells the outcome); 0x8000 for a null argument, a level outside
// 0-5 or a level-4 pattern that does not compile; at level 5 the regcomp
// error code of a pattern that does not compile. At levels 1-3 the time
// grows with the pattern's length times the text's and the memory with the
// text's length, whatever the pattern.
int tlStringMatch_withWildcards(bool* matched, const TChar* pattern, const TChar* text, TLSTRING_WILDCARD_Level level,
                                bool caseSensitive);
int tlStringMatch_withWildcardsA(bool* matched, const char* pattern, const char* text, TLSTRING_WILDCARD_Level level,
                                 bool caseSensitive);

// "*" and "?" from level 1, "|" from level 3.
bool tlStringMatch_charIsWildcard(TChar c, TLSTRING_WILDCARD_Level level);
// First character of text that is a wildcard of the level (brackets not
// counted); null when none.
TChar* tlStringMatch_findFirstWildCard(const TChar* text, TLSTRING_WILDCARD_Level level);
// True when the pattern uses the level: a wildcard character, from level 2 a
// "[" not preceded by "\", from level 4 also "\", "^", ".", "$", "(", "{",
// "+" or "-".
bool tlStringMatch_isRegEx(const TChar* pattern, TLSTRING_WILDCARD_Level level);
bool tlStringMatch_isRegExA(const char* pattern, TLSTRING_WILDCARD_Level level);
// First "]" that closes the most recent "[" with at least one character in
// between; null when none.
TChar* tlStringMatch_findFirstRange(const TChar* text);
// Where in text the pattern's first wildcard piece (the literal before the
// first wildcard followed, as the wildcard allows, by the literal after it)
// begins; the start of text when text and pattern are equal; null when the
// pattern has no wildcard or the piece is not found.
TChar* tlStringMatch_findSubStringWithWildcards(const TChar* text, const TChar* pattern, TLSTRING_WILDCARD_Level level,
                                                bool caseSensitive);
// Copies into output the piece of text that the pattern's first wildcard
// stands for; *nextText (when given) points right after it. 0, or 0x8000 when
// the pattern has no wildcard or its piece is not found (output then empty).
int tlStringMatch_expandFirstWildcard(TChar* output, const TChar* pattern, const TChar* text, const TChar** nextText,
                                      TLSTRING_WILDCARD_Level level, bool caseSensitive);
// When text matches pattern, writes replacement into output (at least 512
// characters; at most 511 are written) with its n-th wildcard replaced by
// what the pattern's n-th wildcard covered in text, and returns 0. Otherwise
// 0x8000 with output holding text unchanged (empty for a null argument, the
// part built so far when the replacement has more wildcards than the
// pattern). At levels 0, 4 and 5 the output is the replacement as it stands.
int tlStringMatch_replaceWithWildcards(const TChar* text, TChar* output, const TChar* pattern, const TChar* replacement,
                                       TLSTRING_WILDCARD_Level level, bool caseSensitive);
// Appends the help text of the level to the heap-grown string; the append's
// status, 0x8000 for a null address or a level outside 0-5.
int tlStringMatch_buildWildcardHints(TChar** hints, TLSTRING_WILDCARD_Level level);
// Least number of single-character insertions, deletions and substitutions
// that turn text1 into text2 (case-sensitive; null counts as empty); -1 when
// memory runs out.
int tlStringMatch_calcLevenshteinDistance(const TChar* text1, const TChar* text2);

// ---------------------------------------------------------------------------
// Character classes. all: every character must qualify, else at least one.
// An empty or null text is false (isPrintable: the empty text is printable
// when all is asked).

// "A"-"Z", "a"-"z" or a code unit from 128 to 165.
bool tlStringMatch_isAlpha(const TChar* text, bool all);
// "A"-"Z", "a"-"z".
bool tlStringMatch_isAlphaA(const char* text, bool all);
// isAlpha or "0"-"9".
bool tlStringMatch_isAlphaNumeric(const TChar* text, bool all);
// "0"-"9", "." when allowDecimalPoint (any number of them), "-" in the first
// place when allowLeadingMinus.
bool tlStringMatch_isNumeric(const TChar* text, bool all, bool allowDecimalPoint, bool allowLeadingMinus);
bool tlStringMatch_isNumericA(const char* text, bool all, bool allowDecimalPoint, bool allowLeadingMinus);
bool tlStringMatch_isNumericW(const WChar* text, bool all, bool allowDecimalPoint, bool allowLeadingMinus);
// None of the code units below 32, 127 and 255.
bool tlStringMatch_isPrintable(const TChar* text, bool all);

// ---------------------------------------------------------------------------
// One numeric range member: "N" or "N-M", each number with an optional
// leading "-" that is its sign ("-5--3" is -5 to -3); blanks around the parts
// are ignored. low receives the first number. A single value is valid when
// allowSingle is set (high then receives it too). A range is valid when
// low <= high and, when *high on entry is greater than *low on entry, its
// high does not exceed that entry high (a single value is not held to it);
// high receives the range's high when valid. *isRange (when given) tells
// whether a range was read.
bool tlStringMatch_isValidNumericRange(const TChar* text, bool allowSingle, int* low, int* high, bool* isRange);
