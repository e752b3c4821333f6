/*
 * Walks a list string member by member through kvString_readMember, moving on by the count it
 * returns; a count of zero or less ends the walk without a match. The templates findDouble and
 * matchInRange hold the search for both character widths, with small overloads choosing the A or W
 * helper for the character type. The exported A and W functions only forward to them. The
 * numeric-range check stands apart: one pass over narrow text that reads no members.
 */
#include "kvStringAsList.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "kvString.h"
#include "kvStringInternal.h"

namespace {

// Returns a position rather than an index so the caller can resume behind the match. With "," as
// separator, "1.5, 2.0,3" searched for 2 with tolerance 0.01 consumes "1.5," and then " 2.0,",
// giving 9.
template <typename C>
int findDouble(double value, const C* list, const C* separators, double tolerance)
{
    static const C blank[] = {' ', 0};
    if (!list || !separators)
        return -1;
    std::basic_string<C> member;
    int position = 0;
    for (;;) {
        int consumed = kvString_readMember(member, list + position, blank, blank, static_cast<const C*>(nullptr),
                                           separators, static_cast<const C*>(nullptr));
        if (consumed <= 0)
            return -1;
        position += consumed;
        // The empty test comes first because atof would read an empty member as 0 and match it to
        // a value near 0. The comparison is strict, so a tolerance of 0 matches nothing.
        if (!member.empty() && std::fabs(std::atof(kvString_asciiOf(member).c_str()) - value) < tolerance)
            return position;
    }
}

inline int validRange(const char* m, int* low, int* high, int* isRange)
{
    return kvString_isValidNumericRangeA(m, 1, low, high, isRange);
}
inline int validRange(const WChar* m, int* low, int* high, int* isRange)
{
    return kvString_isValidNumericRangeW(m, 1, low, high, isRange);
}
inline int matchExt(const char* pattern, const char* text, int level, int caseSensitive)
{
    return kvString_matchWithWildcardsExtA(pattern, text, level, caseSensitive);
}
inline int matchExt(const WChar* pattern, const WChar* text, int level, int caseSensitive)
{
    return kvString_matchWithWildcardsExtW(pattern, text, level, caseSensitive);
}

template <typename C>
int matchInRange(const C* list, const C* text, int level, const C* skip, const C* trim, const C* drop,
                 const C* separators, const C* quotes, int* low, int* high, int* isRange, int caseSensitive)
{
    if (isRange)
        *isRange = 0;
    if (!list || !text)
        return 0;
    const std::basic_string<C> whole(text);
    const bool numeric = kvString_isInteger(whole);
    const long long value = numeric ? std::atoll(kvString_asciiOf(whole).c_str()) : 0;
    // The caller's bounds are kept aside because every member must start from them; low and high
    // are written only once a range member has matched.
    const int entryLow = low ? *low : 0, entryHigh = high ? *high : 0;
    std::basic_string<C> member;
    for (const C* p = list;;) {
        int consumed = kvString_readMember(member, p, skip, trim, drop, separators, quotes);
        if (consumed <= 0)
            return 0;
        p += consumed;
        int memberLow = entryLow, memberHigh = entryHigh, memberIsRange = 0;
        // Only an integer text is tried against ranges. With text "7" and list "1-5,7-9", the
        // first member is a valid range that misses, the second matches and hands back 7 and 9.
        if (numeric && validRange(member.c_str(), &memberLow, &memberHigh, &memberIsRange)) {
            if (value >= memberLow && value <= memberHigh) {
                if (low)
                    *low = memberLow;
                if (high)
                    *high = memberHigh;
                if (isRange)
                    *isRange = memberIsRange;
                return 1;
            }
            // A valid range that misses is finished with here and is not tried as a wildcard
            // pattern.
            continue;
        }
        // Reached by a text that is no integer, or by a member that is no range. A match here
        // leaves low and high as the caller set them and *isRange at 0.
        if (matchExt(member.c_str(), text, level, caseSensitive))
            return 1;
    }
}

}  // namespace

int kvStringAsList_findDoubleA(double value, const char* list, const char* separators, double tolerance)
{
    return findDouble(value, list, separators, tolerance);
}

int kvStringAsList_findDoubleW(double value, const WChar* list, const WChar* separators, double tolerance)
{
    return findDouble(value, list, separators, tolerance);
}

// Checks characters only, not their order or grouping. "2.5" gives 1 with *hasRange 0, and "3,
// 5-7" gives 1 with *hasRange 1. When a character is refused, *hasRange stays 0 even if a comma
// came before it.
int kvStringAsList_isNumericRange(const char* text, int* hasRange)
{
    if (hasRange)
        *hasRange = 0;
    if (!text)
        return 0;
    bool any = false, range = false;
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (c == ' ' || c == '\t')
            continue;
        if (!((c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-'))
            return 0;
        any = true;
        // A leading minus sign counts as well, so "-4" reports a range.
        range = range || c == ',' || c == '-';
    }
    if (!any)
        return 0;
    if (hasRange)
        *hasRange = range ? 1 : 0;
    return 1;
}

int kvStringAsList_matchStringInAlphaNumericRangeA(const char* list, const char* text, int level, const char* skip,
                                                   const char* trim, const char* drop, const char* separators,
                                                   const char* quotes, int* low, int* high, int* isRange,
                                                   int caseSensitive)
{
    return matchInRange(list, text, level, skip, trim, drop, separators, quotes, low, high, isRange, caseSensitive);
}

int kvStringAsList_matchStringInAlphaNumericRangeW(const WChar* list, const WChar* text, int level, const WChar* skip,
                                                   const WChar* trim, const WChar* drop, const WChar* separators,
                                                   const WChar* quotes, int* low, int* high, int* isRange,
                                                   int caseSensitive)
{
    return matchInRange(list, text, level, skip, trim, drop, separators, quotes, low, high, isRange, caseSensitive);
}
