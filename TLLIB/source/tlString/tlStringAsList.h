// tlStringAsList: list strings, one text holding several members separated by
// separator characters ("1-5,8", "ROAD*;BRIDGE").
//
// Conventions shared by every function:
//   - separators: a text whose every character separates members (null: none);
//   - quote: a text whose first character is the quote character (null: no
//     quoting). Inside quotes separators do not split and a doubled quote
//     stands for one; the enclosing quotes are not part of the member. Functions
//     marked "no quotes" read members with the plain token reader;
//   - skip / trim / drop sets: characters passed over before a member,
//     removed from its end, removed everywhere (null: none);
//   - two separators in a row enclose an empty member; a separator at the end
//     of the text does not start a further member;
//   - "<ALL>" and "<NONE>" are ordinary members here; the level-mask,
//     list-box and symbology functions give them their meaning;
//   - members longer than a function's member buffer are cut to it.
// Results are 0 / 0x8000 unless stated. Texts are wide unless the name ends
// in A (narrow, the locale's code page).
#pragma once
#include <cstdarg>

#include "tlStringMatch.h"
#include "tlTypes.h"

// ---- counting and fetching members -----------------------------------------

// Number of members, empty members included; 0 for a null or empty list.
int tlStringAsList_countMembers(const TChar* list, const TChar* separators, const TChar* quote, const TChar* skip,
                                const TChar* trim);
// Number of members; without countEmpty only those holding at least one
// character (no trimming). 0 when the list or the separators are null.
Int64 tlStringAsList_getCount(const TChar* list, const TChar* separators, const TChar* quote, bool countEmpty);
// Length of the longest member as it stands in the list (quotes and
// separators inside quotes counted), and never less than the longest member
// the quote-aware reader gives: an upper bound for a member buffer.
Int64 tlStringAsList_getLongestToken(const TChar* list, const TChar* separators, const TChar* quote);
// Start of member index (0-based, empty members count) inside the list,
// blanks before it included; null when the list has fewer members.
const TChar* tlStringAsList_getEntryP(const TChar* list, const TChar* separators, const TChar* quote, int index);
const char* tlStringAsList_getEntryAP(const char* list, const char* separators, const char* quote, int index);
// Copies member index (quote-aware, untrimmed, no limit: dest must hold it)
// into dest. 0 when it exists (an empty member gives ""), else 0x8000.
int tlStringAsList_getEntryToken(TChar* dest, const TChar* list, const TChar* separators, const TChar* quote,
                                 int index);
int tlStringAsList_getEntryTokenA(char* dest, const char* list, const char* separators, const char* quote, int index);
// Appends member index, read from its start up to the next separator
// character (no quotes), to the heap-grown string. 0x8000 when the member
// does not exist or is empty.
int tlStringAsList_getEntry(TChar** string, const TChar* list, const TChar* separators, const TChar* quote, int index);
// Start of the member (no quotes) that contains the position; null when the
// position lies outside the list text.
const TChar* tlStringAsList_findEntryFromPtr(const TChar* list, const TChar* position, const TChar* separators);

// ---- finding members -----------------------------------------------------------

// True when some member, trimmed with the trim set, equals text (text itself
// is not trimmed). Members kept up to 1,023 characters.
bool tlStringAsList_isMemberExt(const TChar* list, const TChar* text, const TChar* separators, const TChar* trim,
                                const TChar* quote, bool ignoreCase);
bool tlStringAsList_isMember(const TChar* list, const TChar* text, const TChar* separators, const TChar* trim,
                             bool ignoreCase);
bool tlStringAsList_isMemberAExt(const char* list, const char* text, const char* separators, const char* trim,
                                 const char* quote, bool ignoreCase);
bool tlStringAsList_isMemberA(const char* list, const char* text, const char* separators, const char* trim,
                              bool ignoreCase);
// 0-based index of the first member equal to text (text compared without its
// enclosing quotes when quoted; empty members count); -1 when none.
int tlStringAsList_findMemberOrder(const TChar* list, const TChar* text, const TChar* separators, const TChar* trim,
                                   const TChar* quote, bool ignoreCase);
// Offset in the list where the first member whose number differs from value
// by less than tolerance begins (empty members are passed over, no quotes);
// -1 when none or for a null list or separators.
int tlStringAsList_findDouble(double value, const TChar* list, const TChar* separators, double tolerance);

// ---- numeric ranges -----------------------------------------------------------

// True when every member (at ",", up to the first empty one; at least one) is
// a valid N or N-M range; low / high (may be null) receive the smallest low
// and the largest high.
bool tlStringAsList_isValidNumericRange(const TChar* list, int* low, int* high);
// Number of integers the list covers ("1-5,8" gives 6); reading stops at the
// first empty or invalid member.
int tlStringAsList_countAllMembersOfIntRangeList(const TChar* list, const TChar* separators, const TChar* quote,
                                                 const TChar* skip, const TChar* trim);
// 1 when the text, blanks and tabs removed, is made of digits, "," and "-"
// only and holds a digit; else 0. hasRange (may be null) tells whether a ","
// or "-" occurs.
int tlStringAsList_isNumericRange(const TChar* text, bool* hasRange);
int tlStringAsList_isNumericRangeA(const char* text, bool* hasRange);
// Reads members (no quotes) as integers into array, at most maxCount; count
// (may be null) receives the number stored. 0 when at least one was stored.
int tlStringAsList_readToIntegerArray(int* array, int* count, int maxCount, const TChar* list, const TChar* skip,
                                      const TChar* trim, const TChar* drop, const TChar* separators,
                                      const TChar* stopBefore, bool convert);
// Multiplies every real-number range of the buffer (limit: size characters)
// by factor. -1 for a null buffer, size 0 or factor 0; else the number of
// characters cut off (whole members dropped at a ",") to keep the list within
// size.
int tlStringAsList_fixedScaleDoubleRange(TChar* buffer, int size, double factor, bool workingUnits);
int tlStringAsList_fixedScaleDoubleRangeA(char* buffer, int size, double factor, bool workingUnits);
// Appends one real-number range member to a heap-grown list ("low-high", or
// low alone when low is not below high; members joined by ", "). 0x8000 for
// a null address.
int tlStringAsList_dynamicAddDoubleRange(TChar** list, double low, double high, int decimals, bool workingUnits);

// ---- comparing and combining lists ---------------------------------------------

// Same members, as sets or in order (no quotes; members up to 1,023).
bool tlStringAsList_match(const TChar* list1, const TChar* list2, const TChar* separators, const TChar* trim,
                          bool ignoreCase, bool asSets);
bool tlStringAsList_matchA(const char* list1, const char* list2, const char* separators, const char* trim,
                           bool ignoreCase, bool asSets);
// Every non-empty member of sublist is in list (anyOrder), or they follow in
// order (no quotes).
bool tlStringAsList_isSubset(const TChar* list, const TChar* sublist, const TChar* separators, const TChar* trim,
                             bool ignoreCase, bool anyOrder);
// Appends to *result the non-empty members of list that are not in list2 (no
// quotes); returns the number appended.
int tlStringAsList_subtractLists(TChar** result, const TChar* list, const TChar* list2, const TChar* separators,
                                 const TChar* quote, const TChar* trim, bool ignoreCase, bool anyOrder);
// Appends each non-empty member of list2 to *list (with onlyUnmatched: only
// when not yet covered by *list); returns the number appended.
int tlStringAsList_appendListsWithWildcards(TChar** list, const TChar* list2, const TChar* separators,
                                            const TChar* quote, const TChar* trim, bool capitalise, bool onlyUnmatched,
                                            bool ignoreCase, TLSTRING_WILDCARD_Level level);
// Appends to *result every non-empty member of list that pattern does not
// match; returns the number it matched.
int tlStringAsList_removeMembersWithWildcards(TChar** result, const TChar* list, const TChar* pattern,
                                              const TChar* separators, const TChar* quote, const TChar* trim,
                                              bool ignoreCase, TLSTRING_WILDCARD_Level level);

// ---- matching members with wildcards --------------------------------------------

// Each member of list is a pattern matched against text. matchingMember (may
// be null) receives the start of the member that matched, or of the member
// whose pattern failed to compile (the walk then stops there). Result: status
// of the last matcher call; 0x8000 for a null list, text or matched, or a
// list without members.
int tlStringAsList_matchWithWildcards(bool* matched, const TChar** matchingMember, const TChar* list, const TChar* text,
                                      TLSTRING_WILDCARD_Level level, const TChar* skip, const TChar* trim,
                                      const TChar* drop, const TChar* separators, const TChar* quote,
                                      bool caseSensitive);
int tlStringAsList_matchWithWildcardsA(bool* matched, const char** matchingMember, const char* list, const char* text,
                                       TLSTRING_WILDCARD_Level level, const char* skip, const char* trim,
                                       const char* drop, const char* separators, const char* quote, bool caseSensitive);
// The same with the roles swapped: pattern is matched against each member.
int tlStringAsList_findMemberWithWildcards(bool* matched, const TChar** matchingMember, const TChar* list,
                                           const TChar* pattern, TLSTRING_WILDCARD_Level level, const TChar* skip,
                                           const TChar* trim, const TChar* drop, const TChar* separators,
                                           const TChar* quote, bool caseSensitive);
// A numeric text against numeric range members, any text against the other
// members as patterns. low / high (in/out, may be null) give limits on entry
// and receive the bounds of the range that held the value; isRange (may be
// null) tells whether the last member read as a number was a range.
bool tlStringAsList_matchStringInAlphaNumericRange(const TChar* list, const TChar* text, TLSTRING_WILDCARD_Level level,
                                                   const TChar* skip, const TChar* trim, const TChar* drop,
                                                   const TChar* separators, const TChar* quote, int* low, int* high,
                                                   bool* isRange, bool caseSensitive);

// ---- walking members ------------------------------------------------------------

// Called for each non-empty member: the whole list, the member (valid during
// the call), its index among the non-empty members and the caller's further
// arguments. 0 goes on; anything else stops the walk and is returned.
typedef int (*TLSTRINGASLIST_MemberCallback)(const TChar* list, const TChar* member, int index, va_list args);

// No quotes. 0 when every member was passed; 0x8000 for a null callback, list
// or separators, or an empty list.
int tlStringAsList_processMembers(TLSTRINGASLIST_MemberCallback callback, const TChar* list, const TChar* separators,
                                  ...);
// Quote-aware; stops after maxCount members (0 or less: no maximum).
int tlStringAsList_processMembersExt(TLSTRINGASLIST_MemberCallback callback, const TChar* list, const TChar* separators,
                                     const TChar* quote, int maxCount, ...);
