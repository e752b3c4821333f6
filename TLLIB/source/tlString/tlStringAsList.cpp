// tlStringAsList: counting, fetching, finding, comparing and combining the
// members of list strings; numeric range lists; wildcard tests per member.
#include "tlStringAsList.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mdlString.h"
#include "msModel.h"
#include "tlConv.h"
#include "tlDgnFile.h"
#include "tlMath.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "tlStringFixed.h"
#include "tlStringInternal.h"
#include "tlStringMatch.h"
#include "tlStringToken.h"
#include "tlStringTruncate.h"
#include "tlTChar.h"

namespace {

using tlStringInternal::WorkBuffer;
// The wide and narrow forms share their walks; these are the per-width calls.
template <typename C>
struct Text;

// The templates below are instantiated for both widths, so this specialisation and the narrow one
// must offer the same functions with the same parameter order.
template <>
struct Text<TChar>
{
    static size_t len(const TChar* s) { return tlTChar_strlen(s); }
    // Callers either pass a limit one below the buffer size, leaving a unit for the terminator, or
    // pass 0 together with a buffer as large as the whole list.
    static int readQuoted(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                          const TChar* term, const TChar* quote, int limit)
    {
        return tlStringToken_getTTokenExtN(out, in, skip, trim, drop, term, nullptr, quote, limit);
    }
    // No limit is handed to the reader here, so out must have room for the rest of the input.
    // readPlainCut shortens the member afterwards.
    static int readPlain(TChar* out, const TChar* in, const TChar* skip, const TChar* trim, const TChar* drop,
                         const TChar* term, const TChar* stop)
    {
        return tlStringToken_getTTokenN(out, in, skip, trim, drop, term, stop, 0);
    }
    // The flag here is ignoreCase, while match takes caseSensitive. Code that uses both has to
    // invert one of them.
    static int cmp(const TChar* a, const TChar* b, bool ignoreCase)
    {
        return ignoreCase ? tlTChar_strcmpi(a, b) : tlTChar_strcmp(a, b);
    }
    static int match(bool* matched, const TChar* pattern, const TChar* text, TLSTRING_WILDCARD_Level level,
                     bool caseSensitive)
    {
        return tlStringMatch_withWildcards(matched, pattern, text, level, caseSensitive);
    }
    static void cut(TChar* text, size_t limit)
    {
        if (len(text) > limit)
            text[limit] = 0;
    }
};

template <>
struct Text<char>
{
    static size_t len(const char* s) { return s ? std::strlen(s) : 0; }
    static int readQuoted(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                          const char* term, const char* quote, int limit)
    {
        return tlStringToken_getATokenExtN(out, in, skip, trim, drop, term, nullptr, quote, limit);
    }
    static int readPlain(char* out, const char* in, const char* skip, const char* trim, const char* drop,
                         const char* term, const char* stop)
    {
        return tlStringToken_getATokenN(out, in, skip, trim, drop, term, stop, 0);
    }
    // A null on either side gives 0, the value for equal, so callers must rule null out first, as
    // isMemberT and matchT do.
    static int cmp(const char* a, const char* b, bool ignoreCase)
    {
        if (!a || !b)
            return 0;
        return ignoreCase ? tlStringMatch_cmpNoCaseA(a, b) : std::strcmp(a, b);
    }
    static int match(bool* matched, const char* pattern, const char* text, TLSTRING_WILDCARD_Level level,
                     bool caseSensitive)
    {
        return tlStringMatch_withWildcardsA(matched, pattern, text, level, caseSensitive);
    }
    // Cuts to limit bytes, never inside a multibyte character.
    static void cut(char* text, size_t limit)
    {
        if (len(text) <= limit)
            return;
        // In UTF-8 a byte of the form 10xxxxxx continues a character. With the bytes 61 62 C3 A9
        // and a limit of 3, text[3] is such a byte, so the limit drops to 2 and the whole two-byte
        // character goes. In a single-byte locale the cut is made exactly at the limit.
        if (MB_CUR_MAX > 1)
            while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0) == 0x80)
                --limit;
        text[limit] = 0;
    }
};

// Reads one member with the plain reader into buffer (which holds the rest of
// the input) and cuts it to limit characters. The characters consumed.
template <typename C>
int readPlainCut(C* buffer, const C* in, const C* skip, const C* trim, const C* drop, const C* term, const C* stop,
                 size_t limit)
{
    // n counts what was consumed from the input, not what is left after the cut. A walk that adds
    // n therefore steps over the whole of an overlong member instead of reading its tail as
    // another member.
    int n = Text<C>::readPlain(buffer, in, skip, trim, drop, term, stop);
    if (n > 0)
        Text<C>::cut(buffer, limit);
    return n;
}

// The character put between members that a function appends: the first
// separator character (","when none is given), so that a set such as ";,"
// does not write an empty member between every two.
std::u16string separatorText(const TChar* separators)
{
    return std::u16string(1, separators && *separators ? separators[0] : u',');
}

// Appends one member to a heap-grown list. A member holding a separator or
// the quote character is written quoted (quotes doubled) when a quote is
// given, so that the list reads back with the same members.
int appendMember(TChar** list, const TChar* member, const TChar* separators, const TChar* quote, bool capitalise)
{
    std::u16string sep = separatorText(separators);
    TChar q = quote ? quote[0] : 0;
    // strcspn gives the length of the part before the first separator, so a value below the full
    // length means that the member contains one: for a,b and a comma it is 1 against 3. Without a
    // quote character q is 0 and the member is appended as it stands.
    bool needsQuotes = q && ((separators && tlTChar_strcspn(member, separators) < tlTChar_strlen(member)) ||
                             tlTChar_strchr(member, q));
    if (!needsQuotes)
        return tlStringDynamic_listAppendExt(list, sep.c_str(), quote, capitalise, member);
    // Encloses the member in quotes and doubles each quote inside it, so a"b becomes "a""b".
    std::u16string quoted(1, q);
    for (const TChar* p = member; *p; ++p) {
        if (*p == q)
            quoted += q;
        quoted += *p;
    }
    quoted += q;
    return tlStringDynamic_listAppendExt(list, sep.c_str(), quote, capitalise, quoted.c_str());
}

// Steps over index members with the quote-aware reader, so a separator inside quotes does not
// count as a boundary, and returns a pointer into the caller's list, not a copy. For a,b,c and
// index 2 the two reads consume two characters each and p ends at c.
template <typename C>
const C* entryP(const C* list, const C* separators, const C* quote, int index)
{
    if (!list || index < 0)
        return nullptr;
    // The members are read only to learn how much they consume. As the reads pass a limit of 0,
    // the buffer has to hold the longest possible member, which is the whole list.
    WorkBuffer<C> member(Text<C>::len(list) + 1);
    if (!member)
        return nullptr;
    const C* p = list;
    for (int i = 0; i < index; ++i) {
        int n = Text<C>::readQuoted(member.get(), p, nullptr, nullptr, nullptr, separators, quote, 0);
        if (n == 0)
            return nullptr;
        p += n;
    }
    // Standing at the terminator means that there is no such entry. For the list "a," index 1
    // therefore gives null, not an empty member.
    return *p ? p : nullptr;
}

// Locates the entry with entryP and then reads it into dest without a limit, so dest must have
// room for the member. When the entry does not exist, dest is left untouched.
template <typename C>
int entryToken(C* dest, const C* list, const C* separators, const C* quote, int index)
{
    if (!dest)
        return TLLIB_ERROR;
    const C* p = entryP(list, separators, quote, index);
    if (!p)
        return TLLIB_ERROR;
    Text<C>::readQuoted(dest, p, nullptr, nullptr, nullptr, separators, quote, 0);
    return TLLIB_SUCCESS;
}

// Reads the members one by one and compares each with the text. trim serves both as the characters
// skipped before a member and as those trimmed from it. The text itself is not trimmed, so a text
// with outer blanks will not equal a member that lost them.
template <typename C>
bool isMemberT(const C* list, const C* text, const C* separators, const C* trim, const C* quote, bool ignoreCase)
{
    if (!list || !text)
        return false;
    // Members are read with a limit of 1,023 characters, which leaves one unit for the terminator.
    // A longer text cannot equal a member.
    C member[1024];
    const C* p = list;
    while (int n = Text<C>::readQuoted(member, p, trim, trim, nullptr, separators, quote, 1023)) {
        p += n;
        if (Text<C>::cmp(member, text, ignoreCase) == 0)
            return true;
    }
    return false;
}

// Compares two lists either as sets, where order and repetition do not matter, or member by member
// in order. Both ways use the plain reader, which knows no quotes, so a separator inside quotes
// splits the member here.
template <typename C>
bool matchT(const C* list1, const C* list2, const C* separators, const C* trim, bool ignoreCase, bool asSets)
{
    if (!list1 || !list2)
        return false;
    // Equal texts count as a match at once. This also covers two empty lists, for which the walks
    // below would return false because they see no non-empty member.
    if (Text<C>::cmp(list1, list2, ignoreCase) == 0)
        return true;
    WorkBuffer<C> member1(Text<C>::len(list1) + 1);
    WorkBuffer<C> member2(Text<C>::len(list2) + 1);
    if (!member1 || !member2)
        return false;
    bool any = false;
    // As sets the lists must contain each other: the first walk looks for list1's members in
    // list2, the second for list2's in list1. So a,b,a and b,a match, while a and a,b fail in the
    // second walk.
    if (asSets) {
        for (const C* p = list1;
             int n = readPlainCut(member1.get(), p, trim, trim, (const C*)nullptr, separators, (const C*)nullptr, 1023);
             p += n) {
            if (!member1.get()[0])
                continue;
            any = true;
            if (!isMemberT(list2, (const C*)member1.get(), separators, trim, (const C*)nullptr, ignoreCase))
                return false;
        }
        for (const C* p = list2;
             int n = readPlainCut(member2.get(), p, trim, trim, (const C*)nullptr, separators, (const C*)nullptr, 1023);
             p += n) {
            // Empty members are passed over here as in the first walk, so an additional separator
            // in either list does not spoil a set comparison.
            if (member2.get()[0] &&
                !isMemberT(list1, (const C*)member2.get(), separators, trim, (const C*)nullptr, ignoreCase))
                return false;
        }
        return any;
    }
    const C* p2 = list2;
    for (const C* p = list1;
         int n = readPlainCut(member1.get(), p, trim, trim, (const C*)nullptr, separators, (const C*)nullptr, 1023);
         p += n) {
        if (!member1.get()[0])
            continue;
        // list2 advances by one member for each non-empty member of list1. Running out of list2
        // first means that the lists differ.
        int n2 = readPlainCut(member2.get(), p2, trim, trim, (const C*)nullptr, separators, (const C*)nullptr, 1023);
        if (n2 == 0)
            return false;
        p2 += n2;
        if (Text<C>::cmp(member1.get(), member2.get(), ignoreCase) != 0)
            return false;
        any = true;
    }
    // False when list1 held no non-empty member, so lists of nothing but separators match only
    // through the comparison of the whole texts at the top.
    return any;
}

// Each member is matched with the text (swap: the text is the pattern and the
// member the text matched).
template <typename C>
int matchMembersT(bool* matched, const C** matchingMember, const C* list, const C* text, TLSTRING_WILDCARD_Level level,
                  const C* skip, const C* trim, const C* drop, const C* separators, const C* quote, bool caseSensitive,
                  bool swap, int limit)
{
    if (!list || !text || !matched)
        return TLLIB_ERROR;
    *matched = false;
    if (matchingMember)
        *matchingMember = nullptr;
    // One unit more than limit, for the terminator. The callers choose the limit: 511 for wide and
    // 255 for narrow text.
    WorkBuffer<C> member(size_t(limit) + 1);
    if (!member)
        return TLLIB_ERROR;
    // This start value is not what an empty list relies on: any stays false when no member was
    // read, and the result is then TLLIB_ERROR whatever status holds.
    int status = TLLIB_ERROR;
    bool any = false;
    const C* p = list;
    while (int n = Text<C>::readQuoted(member.get(), p, skip, trim, drop, separators, quote, limit)) {
        any = true;
        // The start is noted before p moves on, because matchingMember must point into the
        // caller's list. The member buffer is released on return and could not be handed out.
        const C* start = p;
        p += n;
        // Reset for each member, so that no result is carried over from the test before.
        bool m = false;
        status = swap ? Text<C>::match(&m, text, member.get(), level, caseSensitive)
                      : Text<C>::match(&m, member.get(), text, level, caseSensitive);
        if (status == TLLIB_SUCCESS && m) {
            *matched = true;
            if (matchingMember)
                *matchingMember = start;
            break;
        }
        // A failed test ends the walk only when the caller asked for the member, which then points
        // at the one that failed. Without matchingMember the walk goes on, and the status returned
        // is that of the last member tested.
        if (status != TLLIB_SUCCESS && matchingMember) {
            *matchingMember = start;
            break;
        }
    }
    return any ? status : TLLIB_ERROR;
}

// Checks only which characters occur, not their order: digits, commas, hyphens, blanks and tabs
// are allowed and at least one digit is required. So "5-" passes as well as "1-5", while "1.5"
// fails because of the point. Callers that need real bounds use
// tlStringAsList_isValidNumericRange.
template <typename C>
int isNumericRangeT(const C* text, bool* hasRange)
{
    if (hasRange)
        *hasRange = false;
    if (!text)
        return 0;
    bool any = false, digit = false, other = false, range = false;
    for (const C* p = text; *p; ++p) {
        C c = *p;
        if (c == C(' ') || c == C('\t'))
            continue;
        any = true;
        if (c >= C('0') && c <= C('9'))
            digit = true;
        else if (c == C(',') || c == C('-'))
            range = true;
        else
            other = true;
    }
    // Set whatever the return value is. A comma counts as well as a hyphen, so "1,2" gives true,
    // "12" gives false, and "a-b" gives true although the function returns 0.
    if (hasRange)
        *hasRange = range;
    return any && digit && !other ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Counting and fetching members

int tlStringAsList_countMembers(const TChar* list, const TChar* separators, const TChar* quote, const TChar* skip,
                                const TChar* trim)
{
    // Counts each read that consumes something, empty members included. tlStringAsList_getCount
    // can leave the empty ones out. A failed allocation also gives 0, so 0 does not prove that the
    // list is empty.
    if (!list || !*list)
        return 0;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    if (!member)
        return 0;
    int count = 0;
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(member.get(), p, skip, trim, nullptr, separators, nullptr, quote, 0);
         p += n)
        ++count;
    return count;
}

Int64 tlStringAsList_getCount(const TChar* list, const TChar* separators, const TChar* quote, bool countEmpty)
{
    if (!list || !separators || !*list)
        return 0;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    if (!member)
        return 0;
    Int64 count = 0;
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(member.get(), p, nullptr, nullptr, nullptr, separators, nullptr, quote, 0);
         p += n) {
        // With countEmpty the list a,,b counts as 3, without it as 2.
        if (countEmpty || member.get()[0])
            ++count;
    }
    return count;
}

Int64 tlStringAsList_getLongestToken(const TChar* list, const TChar* separators, const TChar* quote)
{
    if (!list)
        return 0;
    // Each member as it stands (less the separator that ended it), and never
    // less than what the member reader itself gives for it: a quote opens
    // quotes only at a member's start, and a quote that is also a separator
    // is an ordinary character after it. A token is never longer than the
    // characters its member consumes.
    Int64 longest = 0;
    std::vector<TChar> token;
    for (const TChar* p = list;;) {
        // This first read has no output and only tells how many characters the member consumes.
        // The buffer for the second read is sized from that.
        int n = tlStringToken_getTTokenExtN(nullptr, p, nullptr, nullptr, nullptr, separators, nullptr, quote, 0);
        if (n <= 0)
            break;
        token.assign(size_t(n) + 1, 0);
        tlStringToken_getTTokenExtN(token.data(), p, nullptr, nullptr, nullptr, separators, nullptr, quote, 0);
        // n includes the separator that ended the member, if there was one. The last member of a
        // list may end at the terminator instead, and then nothing is taken off.
        bool endsInSeparator = separators && tlTChar_strchr(separators, p[n - 1]);
        // For "ab",c the first member consumes 5 characters: 4 without the comma, while its token
        // without the quotes has 2, so 4 is taken. tlStringAsList_processMembersExt sizes its
        // buffer from this result, so it must not come out too small.
        longest = std::max({longest, Int64(endsInSeparator ? n - 1 : n), Int64(tlTChar_strlen(token.data()))});
        p += n;
    }
    return longest;
}

const TChar* tlStringAsList_getEntryP(const TChar* list, const TChar* separators, const TChar* quote, int index)
{
    return entryP(list, separators, quote, index);
}

const char* tlStringAsList_getEntryAP(const char* list, const char* separators, const char* quote, int index)
{
    return entryP(list, separators, quote, index);
}

int tlStringAsList_getEntryToken(TChar* dest, const TChar* list, const TChar* separators, const TChar* quote, int index)
{
    return entryToken(dest, list, separators, quote, index);
}

int tlStringAsList_getEntryTokenA(char* dest, const char* list, const char* separators, const char* quote, int index)
{
    return entryToken(dest, list, separators, quote, index);
}

// Finds the start of the entry with the quote-aware walk, then takes the raw text up to the next
// separator character, quotes included. tlStringAsList_getEntryToken instead delivers the member
// as the reader gives it.
int tlStringAsList_getEntry(TChar** string, const TChar* list, const TChar* separators, const TChar* quote, int index)
{
    if (!string)
        return TLLIB_ERROR;
    const TChar* p = tlStringAsList_getEntryP(list, separators, quote, index);
    if (!p)
        return TLLIB_ERROR;
    size_t n = separators && *separators ? tlTChar_strcspn(p, separators) : tlTChar_strlen(p);
    // An empty entry is reported like a missing one, and *string is not touched.
    if (n == 0)
        return TLLIB_ERROR;
    std::u16string member(p, n);
    return tlStringDynamic_add(string, member.c_str());
}

// Walks back from position until the character before it is a separator or the list begins. In
// ab,cd a position at d gives c. A position on the comma gives a, since a separator belongs to the
// member it ends. There is no quote parameter, so a separator inside quotes also stops the walk.
const TChar* tlStringAsList_findEntryFromPtr(const TChar* list, const TChar* position, const TChar* separators)
{
    // The terminator is outside the accepted range too, so an empty list gives null for any
    // position.
    if (!list || !position || position < list || position >= list + tlTChar_strlen(list))
        return nullptr;
    const TChar* start = position;
    while (start > list && !(separators && tlTChar_strchr(separators, start[-1])))
        --start;
    return start;
}

// ---------------------------------------------------------------------------
// Finding members

bool tlStringAsList_isMemberExt(const TChar* list, const TChar* text, const TChar* separators, const TChar* trim,
                                const TChar* quote, bool ignoreCase)
{
    return isMemberT(list, text, separators, trim, quote, ignoreCase);
}

bool tlStringAsList_isMember(const TChar* list, const TChar* text, const TChar* separators, const TChar* trim,
                             bool ignoreCase)
{
    return isMemberT(list, text, separators, trim, (const TChar*)nullptr, ignoreCase);
}

bool tlStringAsList_isMemberAExt(const char* list, const char* text, const char* separators, const char* trim,
                                 const char* quote, bool ignoreCase)
{
    return isMemberT(list, text, separators, trim, quote, ignoreCase);
}

bool tlStringAsList_isMemberA(const char* list, const char* text, const char* separators, const char* trim,
                              bool ignoreCase)
{
    return isMemberT(list, text, separators, trim, (const char*)nullptr, ignoreCase);
}

// Returns the zero-based position of the first equal member, or -1. Empty members take a position
// as well: in a,,b the member b is at 2.
int tlStringAsList_findMemberOrder(const TChar* list, const TChar* text, const TChar* separators, const TChar* trim,
                                   const TChar* quote, bool ignoreCase)
{
    if (!list || !text)
        return -1;
    // The reader delivers members without their quotes, so the text sought has to lose its own
    // before the comparison. If that gives nothing, the text is used as it is.
    TChar* unquoted = quote && *quote ? tlStringDynamic_getUnquoted(text, quote) : nullptr;
    const TChar* sought = unquoted ? unquoted : text;
    TChar member[1024];
    int index = 0, found = -1;
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(member, p, trim, trim, nullptr, separators, nullptr, quote, 1023);
         p += n, ++index) {
        if (Text<TChar>::cmp(member, sought, ignoreCase) == 0) {
            found = index;
            break;
        }
    }
    // Released only after the walk, because sought may point to this string.
    tlStringDynamic_free(&unquoted);
    return found;
}

// Returns the character offset of the matching member in the list, not its index: a match on the
// second member of 1.0,2.05 gives 4. The offset is where the read began, so blanks before the
// number are not skipped in it.
int tlStringAsList_findDouble(double value, const TChar* list, const TChar* separators, double tolerance)
{
    if (!list || !separators)
        return -1;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    if (!member)
        return -1;
    for (const TChar* p = list; int n = readPlainCut(member.get(), p, u" ", u" ", (const TChar*)nullptr, separators,
                                                     (const TChar*)nullptr, 63);
         p += n) {
        if (!member.get()[0])
            continue;
        double number = tlTChar_atof(member.get());
        double difference = std::fabs(number - value);
        // A difference that equals the tolerance but for the rounding of the
        // two numbers (2.05 - 2.0 against 0.05) is not below it.
        double rounding = 16 * DBL_EPSILON * std::max({1.0, std::fabs(number), std::fabs(value)});
        // For 2.05, 2.0 and a tolerance of 0.05 the computed difference lies about 1.8e-16 below
        // the tolerance, but the rounding allowance is about 7.3e-15, so this is no match. A
        // tolerance of 0 finds nothing, not even an equal number, because the difference must be
        // smaller than it.
        if (difference < tolerance && tolerance - difference > rounding)
            return int(p - list);
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Numeric ranges

bool tlStringAsList_isValidNumericRange(const TChar* list, int* low, int* high)
{
    // Reports the smallest low and the largest high over all members read: 5-7,2,10-12 gives 2 and
    // 12. Gaps between the members are not reported, so a value between the two bounds need not be
    // in the list.
    if (!list || !*list)
        return false;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    if (!member)
        return false;
    bool any = false;
    int smallest = 0, largest = 0;
    for (const TChar* p = list;
         int n = readPlainCut(member.get(), p, u" ", u" ", (const TChar*)nullptr, u",", (const TChar*)nullptr, 255);
         p += n) {
        // An empty member ends the walk without an error. What was read before it counts, and what
        // follows is not checked.
        if (!member.get()[0])
            break;
        int lo = 0, hi = 0;
        // One invalid member rejects the whole list. low and high are written only at the end, so
        // they keep the caller's values in that case.
        if (!tlStringMatch_isValidNumericRange(member.get(), true, &lo, &hi, nullptr))
            return false;
        // The first member sets both bounds. Starting from 0 instead would pull the low bound of a
        // list such as 5-7 down to 0.
        smallest = any ? std::min(smallest, lo) : lo;
        largest = any ? std::max(largest, hi) : hi;
        any = true;
    }
    if (!any)
        return false;
    if (low)
        *low = smallest;
    if (high)
        *high = largest;
    return true;
}

int tlStringAsList_countAllMembersOfIntRangeList(const TChar* list, const TChar* separators, const TChar* quote,
                                                 const TChar* skip, const TChar* trim)
{
    if (!list || !*list)
        return 0;
    TChar member[256];
    // Counted in a wider type because a single range can span more values than an int holds, and
    // several can add up beyond it. The total is limited to INT_MAX on return.
    long long count = 0;
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(member, p, skip, trim, nullptr, separators, nullptr, quote, 255); p += n) {
        if (!member[0])
            break;
        int lo = 0, hi = 0;
        bool isRange = false;
        // An invalid member ends the count, as an empty one does, but the members before it still
        // count. The result alone does not tell that the list was cut short.
        if (!tlStringMatch_isValidNumericRange(member, true, &lo, &hi, &isRange))
            break;
        // Both ends belong to a range, hence the 1 added: 1-3,7 gives 3 + 1 = 4. Overlapping
        // ranges are not merged, so a value named twice is counted twice.
        count += isRange ? (long long)hi - lo + 1 : 1;
    }
    return int(std::min<long long>(count, INT_MAX));
}

int tlStringAsList_isNumericRange(const TChar* text, bool* hasRange) { return isNumericRangeT(text, hasRange); }

int tlStringAsList_isNumericRangeA(const char* text, bool* hasRange) { return isNumericRangeT(text, hasRange); }

int tlStringAsList_readToIntegerArray(int* array, int* count, int maxCount, const TChar* list, const TChar* skip,
                                      const TChar* trim, const TChar* drop, const TChar* separators,
                                      const TChar* stopBefore, bool convert)
{
    if (count)
        *count = 0;
    // *count is already 0 here, so a caller that looks only at the count sees no entries after a
    // rejected call. convert must be true for anything to be read.
    if (!array || !list || !convert || maxCount <= 0)
        return TLLIB_ERROR;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    if (!member)
        return TLLIB_ERROR;
    int stored = 0;
    const TChar* p = list;
    // Stops when the array is full, without an error. Members beyond maxCount are not looked at,
    // and the result is still TLLIB_SUCCESS.
    while (stored < maxCount) {
        int n = readPlainCut(member.get(), p, skip, trim, drop, separators, stopBefore, 31);
        if (n == 0)
            break;
        p += n;
        // There is no test for an empty member: each member read takes a slot, so positions in the
        // array follow positions in the list.
        array[stored++] = tlTChar_atoi(member.get());
    }
    if (count)
        *count = stored;
    return stored > 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlStringAsList_dynamicAddDoubleRange(TChar** list, double low, double high, int decimals, bool workingUnits)
{
    if (!list)
        return TLLIB_ERROR;
    std::u16string lowText, highText;
    if (!tlStringInternal::formatDoubleRange(lowText, highText, low, high, decimals, workingUnits))
        return TLLIB_ERROR;
    // Written as a negation so that equal bounds, reversed bounds and a NaN all take this branch,
    // in which only the low text is appended.
    if (!(low < high))
        return tlStringDynamic_listAppendV(list, u"%s", lowText.c_str());
    return tlStringDynamic_listAppendExtV(list, u", ", nullptr, false, u"%s-%s", lowText.c_str(), highText.c_str());
}

// Reads the ranges from buffer, builds the scaled list in a separate heap string and copies that
// back, so the input is not overwritten while it is being read. Returns -1 for bad arguments or a
// factor of 0, otherwise the length of the full scaled text less the characters copied.
int tlStringAsList_fixedScaleDoubleRange(TChar* buffer, int size, double factor, bool workingUnits)
{
    if (!buffer || size <= 0 || factor == 0.0)
        return -1;
    DgnModelRef* active = mdlModelRef_getActive();
    // Two decimals more than the file's setting, so that scaled values are not rounded to the
    // displayed precision.
    int decimals = tlDgnFile_getNumDecPlaces() + 2;
    TChar* scaled = nullptr;
    double low = 0.0, high = 0.0;
    for (const TChar* p = buffer; int n = tlStringFixed_listReadDoubleRange(p, &low, &high, workingUnits, active);
         p += n) {
        // A negative factor turns the range round.
        double a = low * factor, b = high * factor;
        // With a factor of -1 the range 2 to 4 becomes a = -2 and b = -4. Without min and max it
        // would arrive reversed, and tlStringAsList_dynamicAddDoubleRange would write only one
        // bound.
        tlStringAsList_dynamicAddDoubleRange(&scaled, std::min(a, b), std::max(a, b), decimals, workingUnits);
    }
    // Taken before the text is shortened, so that the result can tell how much was lost.
    int length = scaled ? int(tlTChar_strlen(scaled)) : 0;
    if (length > size)
        tlStringTruncate_atRightSeparatorExt(scaled, nullptr, u',', size, nullptr);
    int copied = tlString_copyN(buffer, scaled ? scaled : u"", size);
    tlStringDynamic_free(&scaled);
    return length - copied;
}

// Widens the text, scales it with the wide function and narrows it back into the same buffer. The
// buffer must have size + 1 bytes, because the terminator is written in addition to size
// characters. The result is the wide function's, counted in wide characters.
int tlStringAsList_fixedScaleDoubleRangeA(char* buffer, int size, double factor, bool workingUnits)
{
    if (!buffer || size <= 0 || factor == 0.0)
        return -1;
    size_t length = std::strlen(buffer);
    // The wide copy is rewritten in place with up to size characters.
    WorkBuffer<TChar> wide(std::max(length, size_t(size)) + 1);
    if (!wide)
        return -1;
    tlConv_fromNarrowN(wide.get(), length + 1, buffer);  // a byte gives a unit at most
    int result = tlStringAsList_fixedScaleDoubleRange(wide.get(), size, factor, workingUnits);
    // Back into the caller's size + 1 bytes: the wide form was cut to size
    // units already, and the numbers and separators are one byte each.
    tlConv_toNarrowN(buffer, static_cast<size_t>(size) + 1, wide.get());
    return result;
}

// ---------------------------------------------------------------------------
// Comparing and combining lists

bool tlStringAsList_match(const TChar* list1, const TChar* list2, const TChar* separators, const TChar* trim,
                          bool ignoreCase, bool asSets)
{
    return matchT(list1, list2, separators, trim, ignoreCase, asSets);
}

bool tlStringAsList_matchA(const char* list1, const char* list2, const char* separators, const char* trim,
                           bool ignoreCase, bool asSets)
{
    return matchT(list1, list2, separators, trim, ignoreCase, asSets);
}

// Tests whether the members of sublist occur in list. With anyOrder each may stand anywhere.
// Otherwise both lists are walked in step from their starts, so a,b is a subset of a,b,c but b,c
// is not, as b is compared with a.
bool tlStringAsList_isSubset(const TChar* list, const TChar* sublist, const TChar* separators, const TChar* trim,
                             bool ignoreCase, bool anyOrder)
{
    if (!list || !sublist)
        return false;
    // Equal texts are a subset at once, which is the only way in which an empty sublist can
    // succeed.
    if (Text<TChar>::cmp(list, sublist, ignoreCase) == 0)
        return true;
    WorkBuffer<TChar> member(tlTChar_strlen(sublist) + 1);
    WorkBuffer<TChar> other(tlTChar_strlen(list) + 1);
    if (!member || !other)
        return false;
    bool any = false;
    const TChar* p2 = list;
    for (const TChar* p = sublist; int n = readPlainCut(member.get(), p, trim, trim, (const TChar*)nullptr, separators,
                                                        (const TChar*)nullptr, 1023);
         p += n) {
        if (!member.get()[0])
            continue;
        if (anyOrder) {
            if (!tlStringAsList_isMember(list, member.get(), separators, trim, ignoreCase))
                return false;
        } else {
            // An empty member of sublist was skipped above without moving p2, so only the
            // non-empty ones use up a member of list.
            int n2 = readPlainCut(other.get(), p2, trim, trim, (const TChar*)nullptr, separators, (const TChar*)nullptr,
                                  1023);
            if (n2 == 0)
                return false;
            p2 += n2;
            if (Text<TChar>::cmp(member.get(), other.get(), ignoreCase) != 0)
                return false;
        }
        any = true;
    }
    return any;
}

// Appends to *result the members of list that list2 does not take away, and returns how many were
// appended. What *result already held stays in front of them.
int tlStringAsList_subtractLists(TChar** result, const TChar* list, const TChar* list2, const TChar* separators,
                                 const TChar* quote, const TChar* trim, bool ignoreCase, bool anyOrder)
{
    (void)quote;
    if (!result || !list || !list2)
        return 0;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    WorkBuffer<TChar> other(tlTChar_strlen(list2) + 1);
    if (!member || !other)
        return 0;
    int appended = 0;
    const TChar* p2 = list2;
    for (const TChar* p = list; int n = readPlainCut(member.get(), p, trim, trim, (const TChar*)nullptr, separators,
                                                     (const TChar*)nullptr, 1023);
         p += n) {
        if (!member.get()[0])
            continue;
        bool skip = false;
        // With anyOrder a member goes if it occurs anywhere in list2. Otherwise only members at
        // the same step are compared: a,b,c less a,x,c leaves b.
        if (anyOrder) {
            skip = tlStringAsList_isMember(list2, member.get(), separators, trim, ignoreCase);
        } else {
            int n2 = readPlainCut(other.get(), p2, trim, trim, (const TChar*)nullptr, separators, (const TChar*)nullptr,
                                  1023);
            p2 += n2;
            // Once list2 is used up n2 is 0, and the remaining members of list are kept.
            skip = n2 > 0 && Text<TChar>::cmp(member.get(), other.get(), ignoreCase) == 0;
        }
        if (!skip && appendMember(result, member.get(), separators, nullptr, false) == TLLIB_SUCCESS)
            ++appended;
    }
    return appended;
}

// Appends the members of list2 to *list, with onlyUnmatched just those that *list does not cover
// yet. As *list grows during the walk, a member that occurs twice in list2 can be covered by its
// own first copy: a,a added to an empty list gives a and the result 1.
int tlStringAsList_appendListsWithWildcards(TChar** list, const TChar* list2, const TChar* separators,
                                            const TChar* quote, const TChar* trim, bool capitalise, bool onlyUnmatched,
                                            bool ignoreCase, TLSTRING_WILDCARD_Level level)
{
    if (!list || !list2)
        return 0;
    TChar member[1024];
    int appended = 0;
    for (const TChar* p = list2;
         int n = tlStringToken_getTTokenExtN(member, p, trim, trim, nullptr, separators, nullptr, quote, 1023);
         p += n) {
        if (!member[0])
            continue;
        if (onlyUnmatched && *list && **list) {
            bool covered = false;
            // A member that is itself an expression is looked up literally, since testing one
            // pattern against another as text would say little about what the two cover.
            if (tlStringMatch_isRegEx(member, level)) {
                covered = tlStringAsList_isMemberExt(*list, member, separators, trim, quote, ignoreCase);
            } else {
                bool matched = false;
                // The existing members are the patterns and the new member is the text, so a* in
                // the list covers abc. The last argument is caseSensitive, hence the negation.
                int status = tlStringAsList_matchWithWildcards(&matched, nullptr, *list, member, level, trim, trim,
                                                               nullptr, separators, quote, !ignoreCase);
                // A failed test does not count as covered, so the member is appended rather than
                // dropped.
                covered = status == TLLIB_SUCCESS && matched;
            }
            if (covered)
                continue;
        }
        if (appendMember(list, member, separators, quote, capitalise) == TLLIB_SUCCESS)
            ++appended;
    }
    return appended;
}

// Copies to *result the members of list that do not match the pattern, and returns the number that
// did match, not the number copied. list itself is not changed.
int tlStringAsList_removeMembersWithWildcards(TChar** result, const TChar* list, const TChar* pattern,
                                              const TChar* separators, const TChar* quote, const TChar* trim,
                                              bool ignoreCase, TLSTRING_WILDCARD_Level level)
{
    if (!result || !list || !pattern)
        return 0;
    TChar member[1024];
    int matchedCount = 0;
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(member, p, trim, trim, nullptr, separators, nullptr, quote, 1023);
         p += n) {
        if (!member[0])
            continue;
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, pattern, member, level, !ignoreCase) != TLLIB_SUCCESS)
            continue;
        if (matched)
            ++matchedCount;
        else
            appendMember(result, member, separators, quote, false);
    }
    return matchedCount;
}

// ---------------------------------------------------------------------------
// Matching members with wildcards

int tlStringAsList_matchWithWildcards(bool* matched, const TChar** matchingMember, const TChar* list, const TChar* text,
                                      TLSTRING_WILDCARD_Level level, const TChar* skip, const TChar* trim,
                                      const TChar* drop, const TChar* separators, const TChar* quote,
                                      bool caseSensitive)
{
    // The list's members are the patterns and text is tested against each. Members are read with a
    // limit of 511 characters.
    return matchMembersT(matched, matchingMember, list, text, level, skip, trim, drop, separators, quote, caseSensitive,
                         false, 511);
}

int tlStringAsList_matchWithWildcardsA(bool* matched, const char** matchingMember, const char* list, const char* text,
                                       TLSTRING_WILDCARD_Level level, const char* skip, const char* trim,
                                       const char* drop, const char* separators, const char* quote, bool caseSensitive)
{
    return matchMembersT(matched, matchingMember, list, text, level, skip, trim, drop, separators, quote, caseSensitive,
                         false, 255);
}

int tlStringAsList_findMemberWithWildcards(bool* matched, const TChar** matchingMember, const TChar* list,
                                           const TChar* pattern, TLSTRING_WILDCARD_Level level, const TChar* skip,
                                           const TChar* trim, const TChar* drop, const TChar* separators,
                                           const TChar* quote, bool caseSensitive)
{
    // The swap flag is true here: pattern is the expression and the list's members are the texts
    // tested, the reverse of tlStringAsList_matchWithWildcards.
    return matchMembersT(matched, matchingMember, list, pattern, level, skip, trim, drop, separators, quote,
                         caseSensitive, true, 511);
}

bool tlStringAsList_matchStringInAlphaNumericRange(const TChar* list, const TChar* text, TLSTRING_WILDCARD_Level level,
                                                   const TChar* skip, const TChar* trim, const TChar* drop,
                                                   const TChar* separators, const TChar* quote, int* low, int* high,
                                                   bool* isRange, bool caseSensitive)
{
    // Tests a numeric text against numeric members as values, and uses wildcards for the other
    // cases. For the list 10-20,A* the text 15 matches the first member by value and sets low to
    // 10 and high to 20, while A7 is not numeric and reaches A* through the wildcard test.
    if (!list || !text)
        return false;
    if (isRange)
        *isRange = false;
    bool numeric = tlStringMatch_isNumeric(text, true, false, true);
    long value = numeric ? tlTChar_atol(text) : 0;
    // low and high are input as well as output: their values on entry are the starting bounds for
    // each member. They are copied here so that a member always starts from the caller's values
    // and not from those of the member before.
    int entryLow = low ? *low : 0;
    int entryHigh = high ? *high : 0;
    TChar member[512];
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenExtN(member, p, skip, trim, drop, separators, nullptr, quote, 511); p += n) {
        if (numeric) {
            int lo = entryLow, hi = entryHigh;
            bool range = false;
            if (tlStringMatch_isValidNumericRange(member, true, &lo, &hi, &range)) {
                // Written before the bounds are tested, so isRange describes the last numeric
                // member looked at, even if that one did not match. low and high change only on a
                // numeric match.
                if (isRange)
                    *isRange = range;
                if (value >= lo && value <= hi) {
                    if (low)
                        *low = lo;
                    if (high)
                        *high = hi;
                    return true;
                }
                // A numeric member that does not contain the value is finished. It must not go on
                // to the wildcard test, which would compare it as text.
                continue;
            }
        }
        // Reached for a text that is not numeric, or a member that is no valid range. A failed
        // test is treated like no match and the walk goes on.
        bool matched = false;
        if (tlStringMatch_withWildcards(&matched, member, text, level, caseSensitive) == TLLIB_SUCCESS && matched)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Walking members

int tlStringAsList_processMembers(TLSTRINGASLIST_MemberCallback callback, const TChar* list, const TChar* separators,
                                  ...)
{
    // Calls the callback for each non-empty member and stops at the first result other than 0,
    // which is returned. The plain reader is used, so quotes have no meaning here. A list of
    // separators only makes no call and returns TLLIB_SUCCESS.
    if (!callback || !list || !separators || !*list)
        return TLLIB_ERROR;
    WorkBuffer<TChar> member(tlTChar_strlen(list) + 1);
    if (!member)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, separators);
    int result = TLLIB_SUCCESS, index = 0;
    for (const TChar* p = list;
         int n = tlStringToken_getTTokenN(member.get(), p, nullptr, nullptr, nullptr, separators, nullptr, 0); p += n) {
        if (!member.get()[0])
            continue;
        va_list copy;
        // The callback uses up the va_list it reads, so each call needs a copy that starts at the
        // first further argument.
        va_copy(copy, args);
        // The member text lies in a buffer that the next read overwrites, so a callback has to
        // copy what it wants to keep. The index counts only the members passed on: in a,,b the
        // member b has index 1.
        result = callback(list, member.get(), index++, copy);
        va_end(copy);
        if (result != 0)
            break;
    }
    va_end(args);
    return result;
}

int tlStringAsList_processMembersExt(TLSTRINGASLIST_MemberCallback callback, const TChar* list, const TChar* separators,
                                     const TChar* quote, int maxCount, ...)
{
    if (!callback || !list || !separators || !*list)
        return TLLIB_ERROR;
    // A list whose members are all empty, such as a single separator, has a longest token of 0 and
    // is rejected here, whereas tlStringAsList_processMembers returns TLLIB_SUCCESS for it.
    Int64 longest = tlStringAsList_getLongestToken(list, separators, quote);
    if (longest <= 0)
        return TLLIB_ERROR;
    // At least 1,024 units, and one more than the longest token beyond that: 1,023 characters
    // still fit into 1,024 units, and 2,000 need 2,001. The reads below get units - 1 as their
    // limit, which keeps the last unit for the terminator.
    size_t units = longest < 1024 ? 1024 : size_t(longest) + 1;
    WorkBuffer<TChar> member(units);
    if (!member)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, maxCount);
    int result = TLLIB_SUCCESS, index = 0;
    for (const TChar* p = list; int n = tlStringToken_getTTokenExtN(member.get(), p, nullptr, nullptr, nullptr,
                                                                    separators, nullptr, quote, int(units - 1));
         p += n) {
        if (!member.get()[0])
            continue;
        va_list copy;
        va_copy(copy, args);
        result = callback(list, member.get(), index++, copy);
        va_end(copy);
        // index was already raised by the call, so a maxCount of 2 stops right after the second
        // member. With 0 or less there is no limit. Stopping at maxCount is not an error: the last
        // callback's result, 0, is returned.
        if (result != 0 || (maxCount > 0 && index >= maxCount))
            break;
    }
    va_end(args);
    return result;
}
