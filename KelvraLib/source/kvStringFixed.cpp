/*
 * Edits list strings in place: the new content is built in separate storage and copied back over
 * the caller's buffer as a last step, so early error returns leave the list as it was. Appends,
 * plain or formatted, meet in appendMember, which decides on separator and capital. Double ranges
 * pass through readDoubleRange and appendDoubleRange, which formatDoubleRanges combines to print,
 * sort and thin out a list. Integer lists go through a bit mask and back, and truncation cuts from
 * the end. Each task is a template shared by thin A and W functions.
 */
#include "kvStringFixed.h"
#include "dlmSystem.h"
#include "tlFormat.h"

#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <utility>
#include <vector>

#include "kvConv.h"
#include "kvMath.h"
#include "kvString.h"

namespace {

constexpr size_t kFormatLimit = 1023;  // formatted members: a buffer of 1,024 characters

template <typename C>
size_t length(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

std::u16string wideOf(const char* narrow, size_t bytes) { return kvConv_fromNarrow(std::string_view(narrow, bytes)); }

std::u16string wideOf(const std::string& narrow) { return wideOf(narrow.data(), narrow.size()); }

// ---- wide formats --------------------------------------------------------------------------
// The formats of the wide functions follow the Windows C runtime: %s and %c
// take wide text, %S and %C narrow, %hs / %ls / %ws say so explicitly,
// integer sizes h, hh, l, ll, I64, I32, I, j, z, t. Each conversion is
// printed by the C library and widened; texts are converted in the locale's
// code page.

enum class Size
{
    None,
    HH,
    H,
    L,
    LL,
    LongDouble,
    I64,
    I32,
    I,
    J,
    Z,
    T,
    W
};

// ---- members ---------------------------------------------------------------------------------

inline bool isLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
// A surrogate is half of a character and cannot be classified alone, so it counts as no letter.
inline bool isLetter(WChar c) { return (c < 0xD800 || c > 0xDFFF) && std::iswalpha(static_cast<wint_t>(c)); }
inline char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
inline WChar upper(WChar c)
{
    wint_t u = std::towupper(static_cast<wint_t>(c));
    // An upper-case form beyond 16 bits would be cut short by the cast, so the character is then
    // kept unchanged.
    return u <= 0xFFFF ? static_cast<WChar>(u) : c;
}

// Algorithm of every append: separator, then the text.
template <typename C>
void appendMember(std::basic_string<C>& list, const C* separator, int capitalise, std::basic_string<C> text)
{
    // Noted before the list grows, since both the separator and the capital depend on whether this
    // is the first member.
    const bool wasEmpty = list.empty();
    // The separator is added even when text is empty: "a" with ", " and an empty text becomes "a,
    // ". After a line feed the next member starts its line without one.
    if (!wasEmpty && list.back() != C('\n') && separator)
        list += separator;
    if (!text.empty()) {
        if (capitalise && wasEmpty && isLetter(text[0]))
            text[0] = upper(text[0]);
        list += text;
    }
}

template <typename C>
int appendToBuffer(C* list, const C* separator, int capitalise, const std::basic_string<C>& text)
{
    // Working on a copy leaves list unchanged until the final memcpy, so separator may point into
    // list itself. The copy back includes the terminator.
    std::basic_string<C> whole(list);
    appendMember(whole, separator, capitalise, text);
    std::memcpy(list, whole.c_str(), (whole.size() + 1) * sizeof(C));
    return SUCCESS;
}

template <typename C>
const C* listSeparator()
{
    static const C separator[] = {',', ' ', 0};
    return separator;
}

// ---- double ranges -----------------------------------------------------------------------------

// "%.*lf" with the decimal places, trailing zeros trimmed.
std::string numberText(double value, int decimals)
{
    // The first call only measures. With this format a large double such as 1e300 prints more than
    // 300 digits, so the buffer is sized from the count instead of being fixed.
    int n = std::snprintf(nullptr, 0, "%.*lf", decimals, value);
    if (n < 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), "%.*lf", decimals, value);
    kvMath_trimDoubleAsStringA(buffer.data(), 0);
    return buffer.data();
}

template <typename C>
std::basic_string<C> textOf(const std::string& ascii)
{
    if constexpr (sizeof(C) == 1)
        return ascii;
    else
        return wideOf(ascii);
}

template <typename C>
void appendDoubleRange(std::basic_string<C>& list, double low, double high, int decimals)
{
    const std::string lowText = numberText(low, decimals);
    // Written as a negation so that a NaN bound also takes the single-value branch. A low of 5
    // with a high of 3 likewise prints only the low value, while 1.25 and 2.75 at two decimals
    // give "1.25-2.75".
    if (!(low < high))
        appendMember(list, listSeparator<C>(), 1, textOf<C>(lowText));
    else
        appendMember(list, listSeparator<C>(), 0, textOf<C>(lowText + "-" + numberText(high, decimals)));
}

inline int token(char* out, const char* source, const char* drop, const char* separators)
{
    return kvString_getTokenA(out, source, nullptr, nullptr, drop, separators, nullptr);
}
inline int token(WChar* out, const WChar* source, const WChar* drop, const WChar* separators)
{
    return kvString_getTokenW(out, source, nullptr, nullptr, drop, separators, nullptr);
}

// One member up to the next ",", blanks dropped; the characters consumed.
// empty tells whether the member held nothing.
template <typename C>
int readDoubleRange(const C* text, double* low, double* high, bool* empty)
{
    static const C blanks[] = {' ', '\t', 0};
    static const C comma[] = {',', 0};
    if (!text || !*text)
        return 0;
    // With a null output this call only yields the count consumed, which sizes the buffer for the
    // second call that writes the member. The count covers the source text, dropped blanks
    // included, so callers can advance by it.
    int consumed = token(static_cast<C*>(nullptr), text, blanks, comma);
    if (consumed <= 0)
        return 0;
    std::vector<C> buffer(static_cast<size_t>(consumed) + 1, C(0));
    token(buffer.data(), text, blanks, comma);
    std::string member;
    for (const C* p = buffer.data(); *p; ++p)
        member.push_back(static_cast<unsigned>(*p) < 128 ? static_cast<char>(*p) : '?');
    // atof stops at the range's "-" by itself, so the low bound needs no cutting out. A member
    // without a range keeps b equal to a.
    double a = std::atof(member.c_str()), b = a;
    // The range's "-": not a leading sign and not an exponent's sign.
    for (size_t k = 1; k < member.size(); ++k)
        if (member[k] == '-' && member[k - 1] != 'e' && member[k - 1] != 'E') {
            // Parsing resumes behind the dash, so a second sign belongs to the high bound: "-5--2"
            // splits at index 2 and gives -5 and -2. In "1e-3-2" the dash after "e" is passed over
            // and the next one splits, giving 0.001 and 2. "9-4" is swapped to 4 and 9.
            b = std::atof(member.c_str() + k + 1);
            if (b < a)
                std::swap(a, b);
            break;
        }
    if (low)
        *low = a;
    if (high)
        *high = b;
    // A blank member reads as 0 to 0, just like a real "0"; this flag is what tells them apart.
    if (empty)
        *empty = member.empty();
    return consumed;
}

// Works in three passes: print every member, sort, then drop the contained ones. At 0 decimals
// "5-9,1-3,2-3,6" sorts to 1-3, 2-3, 5-9, 6 and ends as "1-3, 5-9".
template <typename C>
int formatDoubleRanges(C* list, int decimals)
{
    if (!list)
        return SUCCESS;
    double low, high;
    bool empty;
    // Every member written again at the decimal places.
    std::basic_string<C> written;
    for (const C* p = list;;) {
        int consumed = readDoubleRange(p, &low, &high, &empty);
        if (consumed <= 0)
            break;
        p += consumed;
        // Without this test the gap in "1,,2" would turn into a member 0.
        if (!empty)
            appendDoubleRange(written, low, high, decimals);
    }
    // Sorted by the low values.
    std::vector<DPoint3d> ranges;
    // The bounds are read back from the printed text, so sorting and the containment test see
    // rounded values. At one decimal 1.01 and 1.04 both become 1, and the second is then dropped
    // as lying within the first.
    for (const C* p = written.c_str();;) {
        int consumed = readDoubleRange(p, &low, &high, &empty);
        if (consumed <= 0)
            break;
        p += consumed;
        // The point type serves only as a carrier for the sort: x is the low bound, y the high
        // bound, and z is unused.
        ranges.push_back(DPoint3d{low, high, 0.0});
    }
    kvMath_sortPoints(ranges.data(), static_cast<int>(ranges.size()), KVMATH_SORT_XAscending);
    // Members that lie within an earlier one go.
    std::basic_string<C> result;
    for (size_t k = 0; k < ranges.size(); ++k) {
        bool inside = false;
        // Earlier members that were dropped themselves are compared too, which changes nothing,
        // because whatever contains them also contains this one. Ranges that merely overlap are
        // not merged: 1-5 and 3-8 both stay.
        for (size_t e = 0; e < k && !inside; ++e)
            inside = ranges[k].x >= ranges[e].x && ranges[k].y <= ranges[e].y;
        if (!inside)
            appendDoubleRange(result, ranges[k].x, ranges[k].y, decimals);
    }
    std::memcpy(list, result.c_str(), (result.size() + 1) * sizeof(C));
    return SUCCESS;
}

// ---- integer lists --------------------------------------------------------------------------------

inline int maskFromList(byte* mask, const char* list, int bytes, int base)
{
    return kvString_buildBitMaskFromStringA(mask, list, bytes, base);
}
inline int maskFromList(byte* mask, const WChar* list, int bytes, int base)
{
    return kvString_buildBitMaskFromStringW(mask, list, bytes, base);
}
inline int listFromMask(char* out, const byte* mask, int bytes, int base)
{
    return kvString_buildStringFromBitMaskA(out, mask, bytes, base);
}
inline int listFromMask(WChar* out, const byte* mask, int bytes, int base)
{
    return kvString_buildStringFromBitMaskW(out, mask, bytes, base);
}

template <typename C>
int formatNumericRanges(C* list, int base, int bitCount)
{
    // Passing this test also means bitCount is at least 1, so the mask below is not empty.
    if (!list || base < 0 || base >= bitCount)
        return ERROR;
    // Rounded up to whole bytes: 10 bits take 2 bytes. The helpers are given the byte count, not
    // bitCount.
    const size_t bytes = (static_cast<size_t>(bitCount) + 7) / 8;
    // calloc supplies a mask with all bits clear, so only the list's members set any. If it fails,
    // the list stays as it was.
    byte* mask = static_cast<byte*>(std::calloc(bytes, 1));
    if (!mask)
        return SUCCESS;
    maskFromList(mask, list, static_cast<int>(bytes), base);
    // Written into a work copy first: the list buffer is only known to hold
    // the list as it was. Each run of set bits takes at most ",N-M" (24
    // characters).
    const size_t room = length(list);
    size_t runs = 0;
    unsigned carry = 0;
    for (size_t k = 0; k < bytes; ++k) {
        const unsigned x = mask[k];
        // Keeps only the set bits whose lower neighbour is clear, which is one per run. For 0x6E
        // (bits 1, 2, 3, 5 and 6) that leaves bits 1 and 5, so two runs.
        runs += static_cast<size_t>(__builtin_popcount(x & ~((x << 1) | carry) & 0xFFu));
        // The top bit is carried over so that a run crossing a byte boundary counts once: 0x80
        // followed by 0x01 is one run.
        carry = x >> 7;
    }
    std::vector<C> work;
    try {
        work.assign(runs * 24 + 1, C(0));
    } catch (...) {
        // The mask is plain calloc memory with no owner to release it, so a failed allocation of
        // the work copy has to free it here.
        std::free(mask);
        return SUCCESS;
    }
    listFromMask(work.data(), mask, static_cast<int>(bytes), base);
    std::free(mask);
    const size_t n = length(work.data());
    // Copied back only when it is no longer than the old text; otherwise the list is left as it
    // was.
    if (n <= room)
        std::memcpy(list, work.data(), (n + 1) * sizeof(C));
    return SUCCESS;
}

// ---- truncation ------------------------------------------------------------------------------------

inline int countChars(const std::string& s, const char* set) { return kvString_countCharsA(s.c_str(), set); }
inline int countChars(const std::u16string& s, const WChar* set) { return kvString_countCharsW(s.c_str(), set); }

// Cuts whole members off the end until the rest and the continuation fit together.
// "alpha,beta,gamma" with limit 12 and "..." may keep 9 characters: cutting gamma leaves 10, so
// beta goes too and the result is "alpha...". The result is at most limit characters, hence
// shorter than the old list, and fits its buffer.
template <typename C>
int truncateBySeparator(C* list, const C* continuation, C separator, int limit, const C* quotes)
{
    using String = std::basic_string<C>;
    if (!list || limit < 4)
        return ERROR;
    String s(list);
    if (s.size() <= static_cast<size_t>(limit))
        return ERROR;
    String tail = continuation ? String(continuation) : String();
    // A continuation longer than the limit is shortened to it, which also keeps the subtraction
    // below from wrapping. Nothing of the list remains in that case.
    if (tail.size() > static_cast<size_t>(limit))
        tail.resize(static_cast<size_t>(limit));
    const size_t keep = static_cast<size_t>(limit) - tail.size();
    while (s.size() > keep) {
        // A separator of 0 means there is none, and the text is then cut at exactly keep
        // characters.
        size_t cut = separator ? s.rfind(separator) : String::npos;
        if (cut == String::npos) {
            s.resize(keep);
            break;
        }
        const String cutOff = s.substr(cut + 1);
        s.resize(cut);
        // An odd number of quotes in the removed part means that the cut fell inside a quoted
        // member. In a,"b,c" the last comma leaves c" behind it, with one quote, so the cut moves
        // back to the comma before the opening quote and leaves a.
        if (quotes && *quotes && countChars(cutOff, quotes) % 2 == 1) {
            // The separator lay inside quotes: cut before the quoted member.
            size_t quote = s.rfind(quotes[0]);
            // A quote at index 0 has nothing before it, and quote - 1 would wrap around, so this
            // counts as no earlier separator.
            size_t before = quote == String::npos || quote == 0 ? String::npos : s.rfind(separator, quote - 1);
            if (before == String::npos) {
                // The first cut may already have made the text short enough; resizing without this
                // test would then lengthen it with null characters.
                if (s.size() > keep)
                    s.resize(keep);
                break;
            }
            s.resize(before);
        }
    }
    s += tail;
    std::memcpy(list, s.c_str(), (s.size() + 1) * sizeof(C));
    return SUCCESS;
}

}  // namespace

// ---- appending --------------------------------------------------------------------------------

int kvStringFixed_listAppendExtVA(char* list, const char* separator, int capitalise, const char* format, va_list args)
{
    if (!list || !format)
        return ERROR;
    std::string text;
    // An empty format skips the formatter and appends an empty text, so a list that is not empty
    // can still gain a separator.
    if (*format) {
        char buffer[kFormatLimit + 1];
        tlFormat_Sink sink;
        tlFormat_initBoundedA(&sink, buffer, kFormatLimit);
        va_list copy;
        // Formatting uses up a copy, so the caller's args stay where they were.
        va_copy(copy, args);
        int n = tlFormat_vformatA(&sink, format, copy);
        va_end(copy);
        if (n < 0)
            return ERROR;
        tlFormat_terminate(&sink);
        text = buffer;
    }
    return appendToBuffer(list, separator, capitalise, text);
}

int kvStringFixed_listAppendExtVW(WChar* list, const WChar* separator, int capitalise, const WChar* format,
                                  va_list args)
{
    if (!list || !format)
        return ERROR;
    std::u16string text;
    if (*format) {
        va_list copy;
        va_copy(copy, args);
        bool ok = tlFormat_vstringW(text, format, copy);
        va_end(copy);
        if (!ok)
            return ERROR;
        if (text.size() > kFormatLimit) {
            size_t keep = kFormatLimit;
            // When the last character kept would be the first half of a surrogate pair, it is
            // dropped as well, so the text ends at 1,022 characters and not in half a pair.
            if (text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
                --keep;
            text.resize(keep);
        }
    }
    return appendToBuffer(list, separator, capitalise, text);
}

int kvStringFixed_listAppendExtA(char* list, const char* separator, int capitalise, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = kvStringFixed_listAppendExtVA(list, separator, capitalise, format, args);
    va_end(args);
    return result;
}

int kvStringFixed_listAppendExtW(WChar* list, const WChar* separator, int capitalise, const WChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = kvStringFixed_listAppendExtVW(list, separator, capitalise, format, args);
    va_end(args);
    return result;
}

int kvStringFixed_listAppendA(char* list, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // With the list "1", a format of "%d" and the value 5 this gives "1, 5".
    int result = kvStringFixed_listAppendExtVA(list, listSeparator<char>(), 1, format, args);
    va_end(args);
    return result;
}

int kvStringFixed_listAppendW(WChar* list, const WChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = kvStringFixed_listAppendExtVW(list, listSeparator<WChar>(), 1, format, args);
    va_end(args);
    return result;
}

// ---- double ranges -------------------------------------------------------------------------------

int kvStringFixed_listAddDoubleRangeA(char* list, double low, double high, int decimals)
{
    if (!list)
        return ERROR;
    // Extended in a copy and then written back with its terminator, as appendToBuffer does for
    // formatted members.
    std::string whole(list);
    appendDoubleRange(whole, low, high, decimals);
    std::memcpy(list, whole.c_str(), whole.size() + 1);
    return SUCCESS;
}

int kvStringFixed_listAddDoubleRangeW(WChar* list, double low, double high, int decimals)
{
    if (!list)
        return ERROR;
    std::u16string whole(list);
    appendDoubleRange(whole, low, high, decimals);
    std::memcpy(list, whole.c_str(), (whole.size() + 1) * sizeof(WChar));
    return SUCCESS;
}

int kvStringFixed_listReadDoubleRangeA(const char* text, double* low, double* high)
{
    // Callers walk a list by advancing text by the result until it is 0. No empty flag is passed
    // on, so a blank member shows up here as 0 to 0.
    return readDoubleRange(text, low, high, nullptr);
}

int kvStringFixed_listReadDoubleRangeW(const WChar* text, double* low, double* high)
{
    return readDoubleRange(text, low, high, nullptr);
}

int kvStringFixed_listFormatDoubleRangeA(char* list, int decimals) { return formatDoubleRanges(list, decimals); }

int kvStringFixed_listFormatDoubleRangeW(WChar* list, int decimals) { return formatDoubleRanges(list, decimals); }

// ---- integer lists ---------------------------------------------------------------------------------

int kvStringFixed_listFormatNumericRangeA(char* list, int base, int bitCount)
{
    return formatNumericRanges(list, base, bitCount);
}

int kvStringFixed_listFormatNumericRangeW(WChar* list, int base, int bitCount)
{
    return formatNumericRanges(list, base, bitCount);
}

// ---- truncation --------------------------------------------------------------------------------------

int kvStringFixed_listTruncateBySeparatorExtA(char* list, const char* continuation, char separator, int limit,
                                              const char* quotes)
{
    return truncateBySeparator(list, continuation, separator, limit, quotes);
}

int kvStringFixed_listTruncateBySeparatorExtW(WChar* list, const WChar* continuation, WChar separator, int limit,
                                              const WChar* quotes)
{
    return truncateBySeparator(list, continuation, separator, limit, quotes);
}

int kvStringFixed_listTruncateBySeparatorA(char* list, char separator, int limit)
{
    // The mark takes three characters, so a limit of 10 leaves 7 for the list. The cast is needed
    // because the template cannot deduce its character type from a bare nullptr.
    return truncateBySeparator(list, "...", separator, limit, static_cast<const char*>(nullptr));
}

int kvStringFixed_listTruncateBySeparatorW(WChar* list, WChar separator, int limit)
{
    return truncateBySeparator(list, u"...", separator, limit, static_cast<const WChar*>(nullptr));
}
