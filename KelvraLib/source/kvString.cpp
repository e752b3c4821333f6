// kvString: tokens, copies, compares and editing of text; the utility library's wildcard matcher and list strings.
#include "kvString.h"
#include "kvStringInternal.h"
#include "tlFormat.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "kvConv.h"

namespace {

template <typename C>
size_t len(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// A null set has no members, which lets callers leave out a set they do not need. The terminator
// is not a member either.
template <typename C>
bool inSet(C c, const C* set)
{
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

// toupper is defined for unsigned char values, so a byte above 127 must not arrive as a negative
// number.
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
WChar upper(WChar c)
{
    // Half of a surrogate pair is no character of its own and is left as it is.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    return static_cast<WChar>(std::towupper(static_cast<wint_t>(c)));
}

// Maps unit by unit, so length and positions stay those of the source; findNoCase and replaceOnce
// use an offset found in the copy on the original text.
template <typename C>
std::basic_string<C> upperCopy(const C* s, size_t n)
{
    std::basic_string<C> out(s, n);
    for (C& c : out)
        c = upper(c);
    return out;
}

// The reader behind the token and list functions. It passes over leading skip characters, copies
// until a separator (consumed) or a stop character (left in place), leaves out drop characters and
// strips trim characters from the end. The result is the number of source characters consumed, not
// the token's length: " a b,c" with skip " " and separator "," yields "a b" and 5. The caller adds
// it to its pointer to read on; 0 means nothing was consumed, as at the end of the text.
template <typename C>
int getToken(C* out, const C* source, const C* skip, const C* trim, const C* drop, const C* separators, const C* stop,
             const C* quotes, int limit)
{
    if (!source)
        return 0;
    size_t L = len(source);
    // A limit of 0 or less means the whole source.
    if (limit > 0 && static_cast<size_t>(limit) < L)
        L = static_cast<size_t>(limit);
    size_t i = 0, written = 0;
    while (i < L && inSet(source[i], skip))
        ++i;
    bool quoted = false;
    while (i < L) {
        C c = source[i];
        // Quote characters are not copied. They switch a state in which separator, stop and drop
        // characters are plain text; a quote character from the set ends what another one began.
        // They are tested first, so one that is also a separator acts as a quote.
        if (inSet(c, quotes)) {
            quoted = !quoted;
            ++i;
            continue;
        }
        // The separator is consumed, so an empty token before one still counts 1 and a list walk
        // goes on. After "a," nothing is left, so a trailing separator adds no empty member.
        if (!quoted && inSet(c, separators)) {
            ++i;
            break;
        }
        if (!quoted && inSet(c, stop))
            break;
        // A null out only measures: the same characters are consumed and nothing is written.
        if (out && (quoted || !inSet(c, drop)))
            out[written] = c;
        if (quoted || !inSet(c, drop))
            ++written;
        ++i;
    }
    if (out) {
        out[written] = 0;
        // Runs on the finished token, so trim characters at the end go even if they were quoted.
        while (written > 0 && inSet(out[written - 1], trim))
            out[--written] = 0;
    }
    return static_cast<int>(i);
}

// Copies up to n characters and then a terminator, so out must hold n + 1. With n of 0 or less, or
// a null argument, out is not written.
template <typename C>
int copyN(C* out, const C* source, int n)
{
    if (!out || !source || n <= 0)
        return 0;
    int i = 0;
    while (i < n && source[i]) {
        out[i] = source[i];
        ++i;
    }
    out[i] = 0;
    return i;
}

// Compares the first n characters of each text in upper case and gives -1, 0 or 1; with n = 3,
// "ABCx" and "abcy" are equal. A text that is the beginning of the other is the lesser. Null or an
// n below 1 also gives -1, which callers cannot tell from "less".
template <typename C>
int compareN(const C* a, const C* b, int n)
{
    if (!a || !b || n <= 0)
        return -1;
    size_t la = std::min(len(a), static_cast<size_t>(n)), lb = std::min(len(b), static_cast<size_t>(n));
    std::basic_string<C> ua = upperCopy(a, la), ub = upperCopy(b, lb);
    int r = ua.compare(ub);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Null gives 0 here, the same as equal, while the sized form gives -1.
template <typename C>
int compare(const C* a, const C* b)
{
    if (!a || !b)
        return 0;
    // The longer length, so that neither text is cut and "ab" differs from "abc".
    size_t n = std::max(len(a), len(b));
    return compareN(a, b, static_cast<int>(std::min<size_t>(n, INT_MAX)));
}

// Compares the last n characters, or the whole of a shorter text: with n = 4, "plan.TXT" and
// ".txt" are equal.
template <typename C>
int compareSuffixN(const C* a, const C* b, int n)
{
    if (!a || !b || n <= 0)
        return -1;
    size_t la = len(a), lb = len(b);
    size_t ka = std::min(la, static_cast<size_t>(n)), kb = std::min(lb, static_cast<size_t>(n));
    std::basic_string<C> ua = upperCopy(a + la - ka, ka), ub = upperCopy(b + lb - kb, kb);
    int r = ua.compare(ub);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// The match must lie wholly within the first n characters. The result points into the caller's
// text; an empty sought text is found at its start.
template <typename C>
C* findNoCase(const C* text, const C* sought, int n)
{
    if (!text || !sought || n < 1)
        return nullptr;
    size_t lt = std::min(len(text), static_cast<size_t>(n)), ls = len(sought);
    if (ls > lt)
        return nullptr;
    // Upper-casing keeps positions, so the offset found in the copy is valid in text.
    std::basic_string<C> ut = upperCopy(text, lt), us = upperCopy(sought, ls);
    size_t at = ut.find(us);
    return at == std::basic_string<C>::npos ? nullptr : const_cast<C*>(text + at);
}

template <typename C>
int countChars(const C* text, const C* set)
{
    if (!text || !set)
        return 0;
    int n = 0;
    for (; *text; ++text)
        if (inSet(*text, set))
            ++n;
    return n;
}

// With all set, the first character outside the class decides for 0; otherwise the first one
// inside decides for 1. "a1" tested for letters gives 0 with all and 1 without. A null or empty
// text gives 0 both ways.
template <typename C, typename Test>
int classTest(const C* text, int all, Test test)
{
    if (!text || !*text)
        return 0;
    for (size_t i = 0; text[i]; ++i) {
        bool in = test(text[i], i);
        if (all && !in)
            return 0;
        if (!all && in)
            return 1;
    }
    return all ? 1 : 0;
}

// Tests characters, not the form of a number: "1.2.3" passes when points are allowed, and "-"
// alone passes when minus is allowed, as it stands first. isInteger therefore also looks for a
// digit.
template <typename C>
int isNumeric(const C* text, int all, int allowPoint, int allowMinus)
{
    return classTest(text, all, [&](C c, size_t i) {
        return (c >= '0' && c <= '9') || (allowPoint && c == '.') || (allowMinus && i == 0 && c == '-');
    });
}

template <typename C>
bool isControl(C c)
{
    return c < 32 || c == 127 || c == 255;
}

// A null replacement removes the characters. The result is built apart and copied at the end, so
// out may be input, and it stays unchanged when memory runs out. out must have room for a whole
// replacement in place of each character hit.
template <typename C>
int replaceChars(C* out, const C* input, const C* set, const C* replacement, int controls)
{
    if (!out || !input || !*input)
        return ERROR;
    std::basic_string<C> result;
    std::basic_string<C> repl = replacement ? std::basic_string<C>(replacement) : std::basic_string<C>();
    try {
        for (const C* p = input; *p; ++p) {
            C c = *p;
            // A narrow character goes through unsigned char; sign extension would turn the byte
            // 255 into a value that isControl does not know.
            bool replace = inSet(c, set) ||
                           (controls && isControl(static_cast<UInt32>(sizeof(C) == 1 ? static_cast<unsigned char>(c)
                                                                                     : static_cast<UInt32>(c))));
            if (replace)
                result += repl;
            else
                result += c;
        }
    } catch (...) {
        return ERROR;
    }
    std::memcpy(out, result.c_str(), (result.size() + 1) * sizeof(C));
    return SUCCESS;
}

template <typename C>
int spaceToUnderscore(C* text)
{
    if (!text || !*text)
        return ERROR;
    for (; *text; ++text)
        if (*text == ' ')
            *text = '_';
    return SUCCESS;
}

// One replacing step of kvString_replace: false (and dst = src cut to n) when
// sought does not occur or the result would not stay below n characters.
bool replaceOnce(std::string& dst, const std::string& src, const char* sought, const char* replacement, int n,
                 bool caseSensitive)
{
    size_t ls = std::strlen(sought), lr = std::strlen(replacement);
    size_t at;
    // Without regard to case the search runs on upper-case copies, whose positions are those of
    // src; the text around the hit keeps its own case.
    if (caseSensitive) {
        at = src.find(sought);
    } else {
        std::string us = upperCopy(src.c_str(), src.size()), uf = upperCopy(sought, ls);
        at = us.find(uf);
    }
    // The order matters: when sought has been found, src is at least as long as it, so the
    // unsigned subtraction cannot wrap.
    if (at == std::string::npos || src.size() - ls + lr >= static_cast<size_t>(n)) {
        dst = src.substr(0, static_cast<size_t>(n));
        return false;
    }
    dst = (src.substr(0, at) + replacement + src.substr(at + ls)).substr(0, static_cast<size_t>(n));
    return true;
}

}  // namespace

// ---- tokens ----------------------------------------------------------------------

int kvString_getTokenSizedA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                            const char* separators, const char* stop, int limit)
{
    // Passes no quote set, so quote characters are ordinary text here; the Ext forms take one.
    return getToken<char>(out, source, skip, trim, drop, separators, stop, nullptr, limit);
}

int kvString_getTokenSizedW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                            const WChar* separators, const WChar* stop, int limit)
{
    return getToken<WChar>(out, source, skip, trim, drop, separators, stop, nullptr, limit);
}

int kvString_getTokenSizedExtA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                               const char* separators, const char* stop, const char* quotes, int limit)
{
    return getToken<char>(out, source, skip, trim, drop, separators, stop, quotes, limit);
}

int kvString_getTokenSizedExtW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                               const WChar* separators, const WChar* stop, const WChar* quotes, int limit)
{
    return getToken<WChar>(out, source, skip, trim, drop, separators, stop, quotes, limit);
}

int kvString_getTokenA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                       const char* separators, const char* stop)
{
    // A limit of 0 reads up to the end of the source or the first separator or stop character.
    return getToken<char>(out, source, skip, trim, drop, separators, stop, nullptr, 0);
}

int kvString_getTokenW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                       const WChar* separators, const WChar* stop)
{
    return getToken<WChar>(out, source, skip, trim, drop, separators, stop, nullptr, 0);
}

int kvString_getTokenExtA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                          const char* separators, const char* stop, const char* quotes)
{
    return getToken<char>(out, source, skip, trim, drop, separators, stop, quotes, 0);
}

int kvString_getTokenExtW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                          const WChar* separators, const WChar* stop, const WChar* quotes)
{
    return getToken<WChar>(out, source, skip, trim, drop, separators, stop, quotes, 0);
}

// ---- copies --------------------------------------------------------------------

int kvString_copyNA(char* out, const char* source, int n) { return copyN(out, source, n); }
int kvString_copyNW(WChar* out, const WChar* source, int n) { return copyN(out, source, n); }

// The block comes from malloc and belongs to the caller, who returns it through
// kvString_freeAllocated. Null means a null text or no memory.
char* kvString_allocNarrowFromWide(const WChar* wide)
{
    if (!wide)
        return nullptr;
    std::string narrow = kvConv_toNarrow(wide);
    char* out = static_cast<char*>(std::malloc(narrow.size() + 1));
    if (out)
        std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    return out;
}

// free accepts null, which kvString_listIsMemberW relies on when it cleans up.
void kvString_freeAllocated(char* text) { std::free(text); }

int kvString_copyNarrowFromWide(char* out, const WChar* wide)
{
    if (!out || !wide)
        return 0;
    // The caller's buffer holds the whole text (3 bytes a unit, see kvString.h).
    std::string narrow = kvConv_toNarrow(wide);
    std::memcpy(out, narrow.c_str(), narrow.size() + 1);
    return static_cast<int>(narrow.size());
}

// ---- compares and searches ----------------------------------------------------------

int kvString_cmpNoCaseNA(const char* a, const char* b, int n) { return compareN(a, b, n); }
int kvString_cmpNoCaseNW(const WChar* a, const WChar* b, int n) { return compareN(a, b, n); }
int kvString_cmpNoCaseA(const char* a, const char* b) { return compare(a, b); }
int kvString_cmpNoCaseW(const WChar* a, const WChar* b) { return compare(a, b); }

// Compares as many characters as the prefix has, so 0 means text begins with it. An empty prefix
// gives -1 and does not count as found.
int kvString_cmpPrefixNoCaseA(const char* text, const char* prefix)
{
    if (!text || !prefix || !*prefix)
        return -1;
    return compareN(text, prefix, static_cast<int>(std::min<size_t>(std::strlen(prefix), INT_MAX)));
}

int kvString_cmpSuffixNoCaseNA(const char* a, const char* b, int n) { return compareSuffixN(a, b, n); }
int kvString_cmpSuffixNoCaseNW(const WChar* a, const WChar* b, int n) { return compareSuffixN(a, b, n); }

// An empty suffix gives -1, through the length check of compareSuffixN.
int kvString_cmpSuffixNoCase(const char* text, const char* suffix)
{
    if (!text || !suffix)
        return -1;
    return compareSuffixN(text, suffix, static_cast<int>(std::min<size_t>(std::strlen(suffix), INT_MAX)));
}

char* kvString_strNoCaseNA(const char* text, const char* sought, int n) { return findNoCase(text, sought, n); }
WChar* kvString_strNoCaseNW(const WChar* text, const WChar* sought, int n) { return findNoCase(text, sought, n); }

char* kvString_strNoCaseA(const char* text, const char* sought)
{
    if (!text)
        return nullptr;
    // The length is capped because findNoCase takes an int. An empty text gives 0 and so null,
    // even for an empty sought text.
    return findNoCase(text, sought, static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX)));
}

WChar* kvString_strNoCaseW(const WChar* text, const WChar* sought)
{
    if (!text)
        return nullptr;
    return findNoCase(text, sought, static_cast<int>(std::min<size_t>(len(text), INT_MAX)));
}

// Looks for single characters, not a substring: the result is the first place in text holding a
// character of set, so "a-b_c" with "_-" gives "-b_c".
char* kvString_findSubString(const char* text, const char* set)
{
    if (!text || !set)
        return nullptr;
    return const_cast<char*>(std::strpbrk(text, set));
}

int kvString_countCharsA(const char* text, const char* set) { return countChars(text, set); }
int kvString_countCharsW(const WChar* text, const WChar* set) { return countChars(text, set); }

// ---- character classes -------------------------------------------------------

static bool asciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Letters are A to Z and a to z in every locale, unlike the matcher's "?", which asks the C
// runtime.
int kvString_isAlpha(const char* text, int all)
{
    return classTest(text, all, [](char c, size_t) { return asciiLetter(static_cast<unsigned char>(c)); });
}

int kvString_isAlphaNumeric(const char* text, int all)
{
    return classTest(
        text, all, [](char c, size_t) { return asciiLetter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9'); });
}

// Printable means not a control code, so blanks and the bytes 128 to 254 pass.
int kvString_isPrintable(const char* text, int all)
{
    return classTest(text, all, [](char c, size_t) { return !isControl(static_cast<unsigned char>(c)); });
}

int kvString_isNumericExtA(const char* text, int all, int allowPoint, int allowMinus)
{
    return isNumeric(text, all, allowPoint, allowMinus);
}

int kvString_isNumericExtW(const WChar* text, int all, int allowPoint, int allowMinus)
{
    return isNumeric(text, all, allowPoint, allowMinus);
}

// ---- editing -------------------------------------------------------------------

int kvString_replace(char* out, const char* input, const char* sought, const char* replacement, int n,
                     int caseSensitive)
{
    if (!out || !input || !sought || !replacement || n < 0)
        return ERROR;
    // A replacement that equals or contains the sought text would put it back at each step. The
    // strstr test also refuses an empty sought text, which is found in everything.
    bool equal = caseSensitive ? std::strcmp(replacement, sought) == 0 : compare(replacement, sought) == 0;
    if (equal || std::strstr(replacement, sought))
        return ERROR;
    std::string current;
    // The first step decides the result: when it replaces nothing, out still receives the input
    // cut to n characters, with ERROR. out must therefore hold n + 1.
    bool ok = replaceOnce(current, input, sought, replacement, n, caseSensitive != 0);
    if (ok) {
        std::string next;
        // Each step searches from the beginning again, so text formed by a replacement is replaced
        // too: "ab" to "b" turns "aab" into "ab" and then "b". The loop also ends when the next
        // result would not stay below n; such an occurrence remains and the call still succeeds.
        while (replaceOnce(next, current, sought, replacement, n, caseSensitive != 0))
            current.swap(next);
    }
    std::memcpy(out, current.c_str(), current.size() + 1);
    return ok ? SUCCESS : ERROR;
}

int kvString_replaceCharsA(char* out, const char* input, const char* set, const char* replacement, int controls)
{
    return replaceChars(out, input, set, replacement, controls);
}

int kvString_replaceCharsW(WChar* out, const WChar* input, const WChar* set, const WChar* replacement, int controls)
{
    return replaceChars(out, input, set, replacement, controls);
}

int kvString_spaceToUnderscoreA(char* text) { return spaceToUnderscore(text); }
int kvString_spaceToUnderscoreW(WChar* text) { return spaceToUnderscore(text); }

// Writes feet and inch marks as letters: 5'6" becomes 5ft6in. Plain mode keeps the codes 32 to
// 126, extended mode also 128 to 254, and the rest become "?". A mark grows to two characters, so
// out may need twice the input's length and a terminator.
int kvString_symbolsToAlpha(char* out, const char* input, int extended)
{
    if (!out || !input)
        return 0;
    std::string result;
    for (const char* p = input; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\'')
            result += "ft";
        else if (c == '"')
            result += "in";
        else if (extended ? isControl(c) : (c < 32 || c > 126))
            result += '?';
        else
            result += static_cast<char>(c);
    }
    std::memcpy(out, result.c_str(), result.size() + 1);
    return static_cast<int>(result.size());
}

void kvString_TrimLeadingWhiteSpace(char* text)
{
    if (!text)
        return;
    size_t skip = std::strspn(text, " \t");
    // Source and target overlap, hence memmove; the 1 takes the terminator along.
    if (skip)
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void kvString_TrimTrailingWhiteSpace(char* text)
{
    if (!text)
        return;
    size_t n = std::strlen(text);
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\t'))
        text[--n] = 0;
}

// Limits the text to n characters, so out must hold n + 1. "abcdefgh" with n = 6 and no
// continuation becomes "abc...". An n below 4 writes nothing and gives 0, which leaves at least
// one character of the text before the default dots.
int kvString_truncate(char* out, const char* input, const char* continuation, int n)
{
    if (!out || !input || n < 4)
        return 0;
    size_t limit = static_cast<size_t>(n);
    std::string in(input);
    if (in.size() <= limit) {
        // memmove, so that out may be input.
        std::memmove(out, input, in.size() + 1);
        return static_cast<int>(in.size());
    }
    std::string tail = continuation ? std::string(continuation) : std::string("...");
    // A continuation longer than the limit is cut, which keeps the subtraction below from
    // wrapping.
    if (tail.size() > limit)
        tail.resize(limit);
    std::string result = in.substr(0, limit - tail.size()) + tail;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return static_cast<int>(result.size());
}

// n bounds the text being added, not the total, so text needs room for its present length, n more
// characters and a terminator. Returns the number of characters added.
int kvString_catSizedV(char* text, int n, const char* format, ...)
{
    if (!text || !format || n < 0)
        return 0;
    // Formatting goes to a buffer of its own: text stays unchanged when it fails, and text may
    // itself be one of the arguments.
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    tlFormat_Sink sink;
    tlFormat_initBoundedA(&sink, &buffer[0], static_cast<size_t>(n));
    va_list args;
    va_start(args, format);
    int r = tlFormat_vformatA(&sink, format, args);
    va_end(args);
    if (r < 0)
        return 0;
    tlFormat_terminate(&sink);
    size_t added = std::strlen(buffer.c_str());
    std::memcpy(text + std::strlen(text), buffer.c_str(), added + 1);
    return static_cast<int>(added);
}

// Replaces in place each unit that has no one-byte form in the locale's narrow text. Units are
// tested one by one, so the length does not change, and the outcome depends on the locale.
void FilterNonANSIWChar(WChar* text)
{
    if (!text)
        return;
    for (; *text; ++text) {
        WChar c = *text;
        std::string narrow;
        bool oneByte = kvConv_toNarrowExact(std::u16string_view(text, 1), narrow) && narrow.size() == 1;
        // U+00F8 is replaced even where the locale has one byte for it.
        if (!oneByte || c == 0x00F8)
            *text = u'~';
    }
}

// =====================================================================================
// Wildcard matching, list strings, integer ranges and bit-mask lists.
// =====================================================================================
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "kvMath.h"

namespace {
namespace kvwild {

// Which matcher a call goes through. The plain and the Ext forms give the
// same answers: the plain form's look-ahead before a run of "|" only prunes
// (whatever matches after the run also occurs somewhere in the rest of the
// text), so it never changes a result and the tables below leave it out.
enum class Variant
{
    Plain,  // kvString_matchWithWildcards
    Ext,    // kvString_matchWithWildcardsExtA / ExtW
    Plus,   // kvString_matchWithWildcardsPlus (only its own walk; what it calls is Plain)
};

constexpr size_t npos = static_cast<size_t>(-1);

// Narrow characters become 0 to 255, so bytes above 127 do not turn negative in the compares and
// class tests below.
inline int code(char c) { return static_cast<unsigned char>(c); }
inline int code(WChar c) { return static_cast<int>(c); }

// The C runtime's narrow classification and case mapping; codes beyond a
// byte are neither letters nor digits and have no case.
inline int upperOf(int c) { return (c >= 0 && c <= 255) ? std::toupper(c) : c; }
// The range test comes first, since isalpha and isdigit are undefined for codes beyond a byte.
inline bool isLetterOrDigit(int c) { return c >= 0 && c <= 255 && (std::isalpha(c) || std::isdigit(c)); }
inline bool sameChar(int a, int b, bool caseSensitive) { return caseSensitive ? a == b : upperOf(a) == upperOf(b); }

template <typename C>
size_t length(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Index of the "]" that closes the "[" at open (inner brackets nest); npos
// when the set is not closed.
template <typename C>
size_t closingBracket(const C* p, size_t pn, size_t open)
{
    // For "[a[b]c]" the depth goes 1, 2, 1, 0 and the result is 6. In "[[a]" it does not return to
    // 0, and the caller then takes the first "[" as a plain character.
    int depth = 0;
    for (size_t k = open; k < pn; ++k) {
        if (code(p[k]) == '[')
            ++depth;
        else if (code(p[k]) == ']' && --depth == 0)
            return k;
    }
    return npos;
}

// Takes a length because the pieces of a pattern tested here are not terminated.
template <typename C>
bool contains(const C* s, size_t n, int c)
{
    for (size_t k = 0; k < n; ++k)
        if (code(s[k]) == c)
            return true;
    return false;
}

// How many text characters an alternative without "*" and "|" takes.
template <typename C>
size_t alternativeLength(const C* alt, size_t n, Variant variant)
{
    // Plain rules count the raw characters of the alternative. The Plus rules leave out brackets
    // and count a range as one, so "a-c" is 3 in the first case and 1 in the second. exactEnds
    // compares this count with the number of elements.
    if (variant != Variant::Plus)
        return n;
    std::string narrow;
    for (size_t k = 0; k < n; ++k)
        narrow.push_back(static_cast<char>(alt[k]));
    int counted = kvString_matchWithWildcardsSubStringLen(narrow.c_str(), nullptr);
    return counted > 0 ? static_cast<size_t>(counted) : 0;
}

// A character set "[...]": is c a member?
template <typename C>
bool inCharacterSet(const C* s, size_t n, int c, bool caseSensitive, Variant variant)
{
    // Only c is mapped here; the members are mapped as they are read, so the set itself is not
    // copied.
    int cu = caseSensitive ? c : upperOf(c);
    for (size_t k = 0; k < n;) {
        int a = code(s[k]);
        // A range needs a character on both sides of the "-"; at the beginning or end of the set
        // the "-" is a member like any other. The ends may come in either order. Ignoring case,
        // "f-a" becomes A to F and takes "d" as D.
        if (k + 2 < n && code(s[k + 1]) == '-') {
            int b = code(s[k + 2]);
            if (!caseSensitive) {
                a = upperOf(a);
                b = upperOf(b);
            }
            if (a > b)
                std::swap(a, b);
            if (cu >= a && cu <= b)
                return true;
            k += 3;
            continue;
        }
        // By the Plus rules a wildcard inside a set makes it take whatever character comes.
        if (variant == Variant::Plus && (a == '*' || a == '?' || a == '|'))
            return true;
        if (sameChar(a, c, caseSensitive))
            return true;
        ++k;
    }
    return false;
}

// ---- the matcher as tables over text positions ------------------------------------------
//
// A pattern is a sequence of elements: one character, or a closed bracket
// from "[" to its "]". The matcher walks the elements from the left; a "*"
// tries the rest of the pattern from every later text position and a "|"
// tries it with and without one character, both by calling the matcher on
// the rest. Such a call depends only on where it starts in the pattern and
// in the text, so instead of walking (exponential on "*a*a*a..." or runs of
// "|") the elements are taken from the last to the first, each filling a
// row: entry j tells whether the pattern from that element matches the text
// from position j. Each row is built from the row of the element after it,
// so two rows of text length are held at a time.
//
// Alternatives "[ab,c*]" take the piece of the first alternative that
// matches at the position, an alternative with "*" or "|" its longest
// piece, and the walk goes on after it without trying the others. An
// alternative holds no comma, so it has no alternatives of its own; the
// longest piece it matches from each position is a row of its own, built
// the same way with the end position in place of the flag.

enum class Kind
{
    Literal,        // takes one equal character
    LetterOrDigit,  // "?"
    Star,           // "*"
    Optional,       // "|" (level 3 and above)
    Set,            // "[...]", "[^...]"
    Alternatives,   // "[ab,cd]" (level 3 and above)
};

struct Element
{
    Kind kind = Kind::Literal;
    size_t at = 0;    // its first pattern character
    size_t end = 0;   // one past its last
    size_t from = 0;  // a bracket's content, without a leading "^"
    // One past the content: the index of the closing "]".
    size_t to = 0;
    // Set for "[^...]": the bracket then takes one character that its content does not match.
    bool negated = false;
};

// The elements of a pattern at a level (above 0). Without alternatives a
// bracket with commas is a set: the pieces of an alternative hold no comma,
// so this only says that an alternative never nests.
template <typename C>
std::vector<Element> elementsOf(const C* p, size_t pn, int level, bool alternatives)
{
    // Splits from left to right. "?" and "*" count at the levels above 0, brackets from level 2,
    // "|" and alternatives from level 3; below that they are plain characters, as is a "[" that is
    // not closed. "a[bc]*" gives three elements at level 2 and five plus a star at level 1.
    std::vector<Element> out;
    for (size_t i = 0; i < pn;) {
        Element e;
        e.at = i;
        e.end = i + 1;
        const int pc = code(p[i]);
        const size_t close = pc == '[' && level >= 2 ? closingBracket(p, pn, i) : npos;
        if (pc == '?') {
            e.kind = Kind::LetterOrDigit;
        } else if (pc == '*') {
            e.kind = Kind::Star;
        } else if (close != npos) {
            e.from = i + 1;
            e.to = close;
            e.end = close + 1;
            // "[^]" is negated with empty content and takes any one character; "[]" takes none.
            e.negated = e.to > e.from && code(p[e.from]) == '^';
            if (e.negated)
                ++e.from;
            const size_t cn = e.to - e.from;
            // The search begins at the second character, so a comma in first place alone leaves
            // the bracket a set: "[,ab]" takes a comma, "a" or "b".
            const bool commas = level >= 3 && cn > 1 && contains(p + e.from + 1, cn - 1, ',');
            e.kind = commas && alternatives ? Kind::Alternatives : Kind::Set;
        } else if (pc == '|' && level >= 3) {
            e.kind = Kind::Optional;
        }
        out.push_back(e);
        // Continues after the whole bracket, so its content is not split here.
        i = e.end;
    }
    return out;
}

using Row = std::vector<unsigned char>;  // a flag per text position 0..text length
using Ends = std::vector<ptrdiff_t>;     // an end position per text position, -1 for none

// The alternative a bracket takes at each text position: the characters it
// takes (-1 when none matches) and whether it ends in "*".
struct Choices
{
    // Both are indexed by text position and have the text's length plus one entries, so the end of
    // the text has an entry too.
    Ends taken;
    Row endsInStar;
};

template <typename C>
class Matcher
{
public:
    // Keeps pointers to pattern and text without copying, so both must outlive the matcher.
    // Neither needs a terminator, as the lengths are given.
    Matcher(const C* pattern, size_t patternLength, const C* text, size_t textLength, int level, bool caseSensitive)
        : p_(pattern), pn_(patternLength), t_(text), tn_(textLength), level_(level), cs_(caseSensitive),
          elements_(elementsOf(pattern, patternLength, level, true))
    {}

    // Entry j: whether the pattern matches the text from position j.
    Row rowFromEachPosition() const
    {
        // Starts with the row for an empty rest and works towards the first element. For "a*" on
        // "ab" the rows are 0 0 1, then 1 1 1 for the star, then 1 0 0 for "a"; entry 0 says that
        // the whole text matches. One row serves as walked and called, because under plain rules
        // the two are the same.
        Row called = lastRow();
        Row row(tn_ + 1);
        for (size_t k = elements_.size(); k-- > 0;) {
            // Writes the whole of row, so what the swap left in it from an earlier element does
            // not matter.
            fillRow(elements_[k], Variant::Plain, called, called, row);
            called.swap(row);
        }
        return called;
    }

    bool matches(Variant variant) const
    {
        // Ext takes the plain path.
        return variant == Variant::Plus ? plusMatches() : rowFromEachPosition()[0] != 0;
    }

private:
    const C* p_;
    size_t pn_;
    const C* t_;
    size_t tn_;
    int level_;
    bool cs_;
    std::vector<Element> elements_;

    Row lastRow() const
    {
        // An empty rest of the pattern matches only the empty rest of the text, at position tn_.
        Row row(tn_ + 1, 0);
        row[tn_] = 1;
        return row;
    }

    // Does the element (one character wide) take text character c?
    bool takes(const C* p, const Element& e, int c, Variant rules) const
    {
        // e's indices must refer to p: the pattern for elements_, the start of the alternative for
        // its parts.
        switch (e.kind) {
        case Kind::LetterOrDigit: return isLetterOrDigit(c);
        // Comparing with negated turns the answer round for "[^...]".
        case Kind::Set: return inCharacterSet(p + e.from, e.to - e.from, c, cs_, rules) != e.negated;
        default: return sameChar(code(p[e.at]), c, cs_);
        }
    }

    // The row of one element from the rows after it: walked goes on after
    // the element within the same walk, called is the rest of the pattern
    // as a call of its own (what "*" and "|" try).
    void fillRow(const Element& e, Variant rules, const Row& walked, const Row& called, Row& out) const
    {
        switch (e.kind) {
        // A star may end at this position or at a later one, so entry j collects the flags of
        // called from j to the end. Going backwards does this in a single pass instead of one
        // search per position.
        case Kind::Star: {
            unsigned char any = 0;
            for (size_t j = tn_ + 1; j-- > 0;)
                out[j] = any = static_cast<unsigned char>(any | called[j]);
            return;
        }
        // Takes nothing, or one character of whatever kind when there is one left.
        case Kind::Optional:
            for (size_t j = 0; j <= tn_; ++j)
                out[j] = called[j] || (j < tn_ && walked[j + 1]);
            return;
        case Kind::Alternatives: alternativesRow(e, rules, walked, out); return;
        default:
            // The bound is tested first; at j == tn_ there is no character to read and no entry j
            // + 1.
            for (size_t j = 0; j <= tn_; ++j)
                out[j] = j < tn_ && takes(p_, e, code(t_[j]), rules) && walked[j + 1];
            return;
        }
    }

    void alternativesRow(const Element& e, Variant rules, const Row& walked, Row& out) const
    {
        // Chosen by position before the rest is looked at, so a first alternative that fits but
        // leaves the rest unmatched is not given up for a later one.
        const Choices choices = choose(e, rules);
        for (size_t j = 0; j <= tn_; ++j) {
            const ptrdiff_t taken = choices.taken[j];
            // A negated bracket takes exactly one character, and only where no alternative
            // matches.
            if (e.negated)
                out[j] = taken < 0 && j < tn_ && walked[j + 1];
            else if (taken < 0)
                out[j] = 0;
            else
                out[j] = (e.end == pn_ && choices.endsInStar[j]) || walked[j + static_cast<size_t>(taken)];
        }
    }

    // Tries the alternatives in order at every text position.
    Choices choose(const Element& e, Variant rules) const
    {
        Choices choices{Ends(tn_ + 1, -1), Row(tn_ + 1, 0)};
        // Runs while a <= e.to so that a comma at the end yields an empty last alternative:
        // "[ab,]" tries "ab" and then nothing, which matches everywhere with no characters taken.
        for (size_t a = e.from; a <= e.to;) {
            size_t b = a;
            while (b < e.to && code(p_[b]) != ',')
                ++b;
            const C* alt = p_ + a;
            const size_t an = b - a;
            const bool open = contains(alt, an, '*') || contains(alt, an, '|');
            const Ends ends = open ? longestEnds(alt, an) : exactEnds(alt, an, alternativeLength(alt, an, rules));
            const unsigned char star = an > 0 && code(alt[an - 1]) == '*';
            // Positions already served keep their choice, which makes the first matching
            // alternative win.
            for (size_t j = 0; j <= tn_; ++j)
                if (choices.taken[j] < 0 && ends[j] >= 0) {
                    choices.taken[j] = ends[j] - static_cast<ptrdiff_t>(j);
                    choices.endsInStar[j] = star;
                }
            a = b + 1;
        }
        return choices;
    }

    // An alternative without "*" and "|": each element takes one character,
    // so it matches exactly `count` characters when it has that many
    // elements and each takes its character.
    Ends exactEnds(const C* alt, size_t an, size_t count) const
    {
        Ends ends(tn_ + 1, -1);
        const std::vector<Element> parts = elementsOf(alt, an, level_, false);
        // The number of elements must equal the count, or the alternative matches nowhere.
        if (parts.size() != count)
            return ends;
        // Stops where fewer than count characters are left, so t_[j + k] stays inside the text.
        for (size_t j = 0; j + count <= tn_; ++j) {
            size_t k = 0;
            while (k < count && takes(alt, parts[k], code(t_[j + k]), Variant::Plain))
                ++k;
            if (k == count)
                ends[j] = static_cast<ptrdiff_t>(j + count);
        }
        return ends;
    }

    // An alternative with "*" or "|": the furthest text position that a
    // match from each position can end at.
    Ends longestEnds(const C* alt, size_t an) const
    {
        const std::vector<Element> parts = elementsOf(alt, an, level_, false);
        Ends next(tn_ + 1), row(tn_ + 1);
        // With no element left, a match ends where it starts.
        for (size_t j = 0; j <= tn_; ++j)
            next[j] = static_cast<ptrdiff_t>(j);
        for (size_t k = parts.size(); k-- > 0;) {
            const Element& e = parts[k];
            if (e.kind == Kind::Star) {
                // The largest end reachable from this position or a later one. For "a*" on "ab"
                // the ends begin as 0 1 2, the star makes them 2 2 2, and "a" leaves 2 -1 -1: from
                // position 0 the piece reaches the end of the text.
                ptrdiff_t furthest = -1;
                for (size_t j = tn_ + 1; j-- > 0;)
                    row[j] = furthest = std::max(furthest, next[j]);
            } else if (e.kind == Kind::Optional) {
                for (size_t j = 0; j <= tn_; ++j)
                    row[j] = std::max(next[j], j < tn_ ? next[j + 1] : ptrdiff_t(-1));
            } else {
                for (size_t j = 0; j <= tn_; ++j)
                    row[j] = j < tn_ && takes(alt, e, code(t_[j]), Variant::Plain) ? next[j + 1] : -1;
            }
            next.swap(row);
        }
        return next;
    }

    // The Plus form walks with its own set rules while what it calls
    // matches by the plain rules, so it keeps a second row of its walk. Its
    // look-ahead before a run of "|" can refuse a text that its walk would
    // take, so it is kept: the rest after the run must match (plain rules)
    // from some position on.
    bool plusMatches() const
    {
        // walked follows the Plus set rules and called the plain ones; both begin with the row of
        // the empty rest.
        Row called = lastRow(), walked = lastRow();
        Row row(tn_ + 1), walkRow(tn_ + 1), afterRun;
        for (size_t k = elements_.size(); k-- > 0;) {
            const Element& e = elements_[k];
            // At the last "|" of a run, called still belongs to the element after the run, which
            // is what the look-ahead needs; it is kept until the loop reaches the run's first "|".
            // A run that ends the pattern has nothing to look for and gets flags everywhere.
            if (e.kind == Kind::Optional && (k + 1 == elements_.size() || elements_[k + 1].kind != Kind::Optional))
                afterRun = somewhereFrom(e.end == pn_ ? Row(tn_ + 1, 1) : called);
            // Both new rows are filled before either swap, since they read the rows of the element
            // that follows.
            fillRow(e, Variant::Plus, walked, called, walkRow);
            // Only a run of two or more is held to the look-ahead, and only at its first "|".
            if (e.kind == Kind::Optional && startsRun(e.at))
                for (size_t j = 0; j <= tn_; ++j)
                    walkRow[j] = walkRow[j] && afterRun[j];
            fillRow(e, Variant::Plain, called, called, row);
            walked.swap(walkRow);
            called.swap(row);
        }
        return walked[0] != 0;
    }

    // Entry j: whether row holds a flag at j or after.
    Row somewhereFrom(const Row& row) const
    {
        Row out(tn_ + 1);
        unsigned char any = 0;
        // Running backwards, any holds whether a flag was seen from j to the end: 0 1 0 becomes 1
        // 1 0.
        for (size_t j = tn_ + 1; j-- > 0;)
            out[j] = any = static_cast<unsigned char>(any | row[j]);
        return out;
    }

    // The first "|" of a run of two or more.
    bool startsRun(size_t at) const
    {
        // Neighbours are read from the pattern itself, so the ends of the pattern are checked
        // before them.
        return at + 1 < pn_ && code(p_[at + 1]) == '|' && (at == 0 || code(p_[at - 1]) != '|');
    }
};

template <typename C>
int matchEntry(const C* pattern, const C* text, int level, int caseSensitive, Variant variant)
{
    if (!pattern || !text)
        return 0;
    const size_t pn = length(pattern), tn = length(text);
    // Level 0 and below compare character by character; caseSensitive has no effect there.
    if (level <= 0)
        return pn == tn && std::equal(pattern, pattern + pn, text) ? 1 : 0;
    return Matcher<C>(pattern, pn, text, tn, level, caseSensitive != 0).matches(variant) ? 1 : 0;
}

// Level-1 pieces of a pattern: the literal prefix before its first wildcard,
// the wildcard, and the literal piece after it up to the next wildcard.
struct Pieces
{
    std::string prefix;
    // Points into the caller's pattern, which must outlive this; null when there is no wildcard.
    const char* wildcard = nullptr;
    std::string piece;
    // True when no second wildcard follows, so that piece runs to the end of the pattern.
    bool pieceEndsPattern = false;
};

// "ab*cd?e" gives the prefix "ab", the wildcard "*" and the piece "cd", which does not end the
// pattern. Without a wildcard the result is false and prefix and piece are not set.
bool splitAtFirstWildcard(const char* pattern, Pieces& out)
{
    out.wildcard = kvString_findFirstWildCard(pattern, 1);
    if (!out.wildcard)
        return false;
    out.prefix.assign(pattern, out.wildcard);
    const char* next = kvString_findFirstWildCard(out.wildcard + 1, 1);
    const char* end = next ? next : out.wildcard + std::strlen(out.wildcard);
    out.piece.assign(out.wildcard + 1, end);
    out.pieceEndsPattern = next == nullptr;
    return true;
}

// ---- list members --------------------------------------------------------------------

inline int tokenExt(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                    const char* separators, const char* quotes)
{
    // No stop set: a list member ends at a separator or at the end of the text.
    return kvString_getTokenExtA(out, source, skip, trim, drop, separators, nullptr, quotes);
}
inline int tokenExt(WChar* out, const WChar* source, const WChar* skip, const WChar* trim, const WChar* drop,
                    const WChar* separators, const WChar* quotes)
{
    return kvString_getTokenExtW(out, source, skip, trim, drop, separators, nullptr, quotes);
}

// Reads one member into a string of its own size; the characters consumed.
template <typename C>
int readMember(std::basic_string<C>& member, const C* source, const C* skip, const C* trim, const C* drop,
               const C* separators, const C* quotes)
{
    member.clear();
    // The first pass only measures. Copying can leave characters out but adds none, so the count
    // consumed plus a terminator is room enough for the second pass.
    int consumed = tokenExt(static_cast<C*>(nullptr), source, skip, trim, drop, separators, quotes);
    if (consumed <= 0)
        return 0;
    std::vector<C> buffer(static_cast<size_t>(consumed) + 1, C(0));
    tokenExt(buffer.data(), source, skip, trim, drop, separators, quotes);
    member.assign(buffer.data());
    return consumed;
}

// Wide characters above 127 become "?", so they cannot pass for a digit or a "-" when the member
// is read as a number.
template <typename C>
std::string asciiOf(const std::basic_string<C>& s)
{
    std::string narrow;
    for (C c : s)
        narrow.push_back(c < 128 ? static_cast<char>(c) : '?');
    return narrow;
}

// _stricmp: equal ignoring case (both characters lowered).
bool equalNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

// The case rule of the list functions lives here, so membership and list comparison agree.
bool sameMember(const std::string& a, const std::string& b, int ignoreCase)
{
    return ignoreCase ? equalNoCase(a, b) : a == b;
}

// ---- integer ranges -----------------------------------------------------------------------

inline int isNumericExt(const char* s, int all, int point, int minus)
{
    // Overloads that let isInteger work on both character types.
    return kvString_isNumericExtA(s, all, point, minus);
}
inline int isNumericExt(const WChar* s, int all, int point, int minus)
{
    return kvString_isNumericExtW(s, all, point, minus);
}

// A decimal integer with an optional leading "-" and at least one digit.
template <typename C>
bool isInteger(const std::basic_string<C>& s)
{
    if (!isNumericExt(s.c_str(), 1, 0, 1))
        return false;
    // "-" alone passes the character test above, so a digit must be found as well.
    for (C c : s)
        if (c >= '0' && c <= '9')
            return true;
    return false;
}

// Reads an optional "-" and digits and saturates instead of overflowing: "9999999999" gives
// 2147483647 and "-9999999999" gives -2147483648. Callers check with isInteger first.
template <typename C>
int toInt(const std::basic_string<C>& s)
{
    long long v = 0;
    size_t k = 0;
    bool negative = !s.empty() && s[0] == '-';
    if (negative)
        ++k;
    for (; k < s.size() && s[k] >= '0' && s[k] <= '9'; ++k) {
        v = v * 10 + (s[k] - '0');
        // Capped after each digit so that a long text cannot overflow v. The cap is one above
        // INT_MAX, which is what the lowest int needs before the sign is applied.
        if (v > 2147483648LL)
            v = 2147483648LL;
    }
    v = negative ? -v : v;
    if (v > INT_MAX)
        v = INT_MAX;
    return static_cast<int>(v);
}

template <typename C>
bool onlyBlanks(const C* s)
{
    for (; *s; ++s)
        if (*s != ' ')
            return false;
    return true;
}

// Reads "N", "N-M" and their negative forms. *low and *high are read as well as written, so the
// caller sets them beforehand: *low is only raised, and *high limits the range when it is above
// *low. With 1 and 10 on entry, "3-7" gives 1 and leaves 3 and 7; "3-12" gives 0, but *low is
// already 3.
template <typename C>
int validNumericRange(const C* member, int allowSingle, int* low, int* high, int* isRange)
{
    static const C blank[] = {' ', 0};
    static const C dash[] = {'-', 0};
    if (isRange)
        *isRange = 0;
    if (!member)
        return 0;
    // Parts ending at "-": first, second, third (and a fourth after "--").
    std::basic_string<C> first, second, third, fourth;
    size_t pos = 0;
    // "3-7" is read as "3", consuming the dash, and "7". In "-5--2" the first part is empty and
    // the second is "5"; the third is empty but consumed a dash, so the fourth, "2", belongs to a
    // negative high value: -5 to -2.
    pos += readMember(first, member + pos, blank, blank, static_cast<const C*>(nullptr), dash,
                      static_cast<const C*>(nullptr));
    pos += readMember(second, member + pos, blank, blank, static_cast<const C*>(nullptr), dash,
                      static_cast<const C*>(nullptr));
    if (first.empty() && !second.empty()) {
        // A negative low value: "-N-M" or "-N--M".
        first = std::basic_string<C>(1, C('-')) + second;
        int used = readMember(third, member + pos, blank, blank, static_cast<const C*>(nullptr), dash,
                              static_cast<const C*>(nullptr));
        pos += used;
        if (!third.empty())
            second = third;
        else if (used > 0 && member[pos - 1] == '-') {
            pos += readMember(fourth, member + pos, blank, blank, static_cast<const C*>(nullptr), dash,
                              static_cast<const C*>(nullptr));
            second = std::basic_string<C>(1, C('-')) + fourth;
        } else
            second.clear();
    }
    // Anything after the parts used makes the member malformed ("1-2-3").
    if (!onlyBlanks(member + pos))
        return 0;
    if (first.empty() || !isInteger(first))
        return 0;
    // Kept before *low changes, since the limit check below needs the values given on entry.
    const int entryLow = low ? *low : 0;
    const int entryHigh = high ? *high : 0;
    const int lowValue = toInt(first);
    // A value below the one given on entry leaves *low as it is and does not make the member
    // invalid.
    if (low && lowValue >= *low)
        *low = lowValue;
    // A single number sets *high to itself, also when single numbers are not allowed and the
    // result is 0.
    if (second.empty()) {
        if (high)
            *high = lowValue;
        return allowSingle ? 1 : 0;
    }
    if (!isInteger(second))
        return 0;
    const int highValue = toInt(second);
    if (isRange)
        *isRange = 1;
    bool valid = lowValue <= highValue;
    // Equal or reversed values on entry mean no upper limit, so zeros in both accept a range of
    // whatever size.
    if (valid && high && entryHigh > entryLow && highValue > entryHigh)
        valid = false;
    if (valid && high)
        *high = highValue;
    return valid ? 1 : 0;
}

// ---- bit masks ------------------------------------------------------------------------------

// One bit-mask member: a number, or two joined by "-" (a leading "-" belongs
// to the first number). False for anything else.
bool bitMaskMember(const std::string& member, long long& from, long long& to)
{
    if (member.empty())
        return false;
    // The search starts at 1 so that a leading "-" stays a sign: "-3--1" splits into "-3" and
    // "-1". Without a dash both ends are the same number.
    size_t dash = member.find('-', 1);
    std::string a = member.substr(0, dash);
    std::string b = dash == std::string::npos ? a : member.substr(dash + 1);
    if (!isInteger(a) || !isInteger(b))
        return false;
    from = toInt(a);
    to = toInt(b);
    return from <= to;
}

// Value v stands for bit v - base. With 2 bytes and base 1 the mask covers 1 to 16, and "3,14-20"
// sets bits 2, 13, 14 and 15. Members that are no number or ascending range are passed over, and
// the result is still SUCCESS.
template <typename C>
int buildBitMask(byte* mask, const C* list, int byteCount, int base)
{
    static const C comma[] = {',', 0};
    static const C blanks[] = {' ', '\t', 0};
    if (!mask || !list)
        return ERROR;
    // Bits from an earlier use are cleared first, so the mask holds this list alone.
    kvMath_setBitMask(0, mask, byteCount, KVMATH_BITMASK_ClearAll);
    const long long firstValue = base;
    // In long long, so that a large base or byte count does not overflow an int.
    const long long lastValue = static_cast<long long>(base) + static_cast<long long>(byteCount) * 8 - 1;
    std::basic_string<C> member;
    for (const C* p = list;;) {
        // Blanks and tabs are dropped wherever they stand, so "3 - 5" reads as "3-5". An empty
        // member between two commas is consumed and then skipped.
        int consumed = readMember(member, p, static_cast<const C*>(nullptr), static_cast<const C*>(nullptr), blanks,
                                  comma, static_cast<const C*>(nullptr));
        if (consumed <= 0)
            break;
        p += consumed;
        long long from, to;
        if (!bitMaskMember(asciiOf(member), from, to))
            continue;
        // Cut to the mask before the loop: v - base cannot be negative, and a huge range costs no
        // more than the mask has bits. With no bytes, lastValue lies below firstValue and the loop
        // does not run.
        from = std::max(from, firstValue);
        to = std::min(to, lastValue);
        for (long long v = from; v <= to; ++v)
            kvMath_setBitMask(static_cast<UInt32>(v - base), mask, byteCount, KVMATH_BITMASK_Set);
    }
    return SUCCESS;
}

// The reverse of buildBitMask: each run of set bits becomes a number or a range. Bits 0, 1, 2 and
// 5 with base 1 give "1-3,6". Callers check mask for null.
std::string bitMaskText(const byte* mask, int byteCount, int base)
{
    std::string out;
    char number[24];
    bool previousSet = false;
    long long runStart = 0, runEnd = 0;
    const long long bits = byteCount > 0 ? static_cast<long long>(byteCount) * 8 : 0;
    // Goes one step past the last bit, where set is false, so that a run reaching the end of the
    // mask is closed as well.
    for (long long bit = 0; bit <= bits; ++bit) {
        // The cast is sound because the Test operation only reads the mask.
        bool set = bit < bits && kvMath_setBitMask(static_cast<UInt32>(bit), const_cast<byte*>(mask), byteCount,
                                                   KVMATH_BITMASK_Test) == SUCCESS;
        long long value = base + bit;
        // A run begins: its first number is written at once, with a comma unless it is the first.
        if (set && !previousSet) {
            std::snprintf(number, sizeof number, out.empty() ? "%lld" : ",%lld", value);
            out += number;
            runStart = runEnd = value;
        } else if (set) {
            runEnd = value;
        } else if (previousSet && runEnd > runStart) {
            std::snprintf(number, sizeof number, "-%lld", runEnd);
            out += number;
        }
        previousSet = set;
    }
    return out;
}

}  // namespace kvwild
}  // namespace

// ---- rules shared with kvStringAsList --------------------------------------------------

int kvString_readMember(std::string& member, const char* source, const char* skip, const char* trim, const char* drop,
                        const char* separators, const char* quotes)
{
    // Gives kvStringAsList the member rules used here, so that both split a list alike.
    return kvwild::readMember(member, source, skip, trim, drop, separators, quotes);
}

int kvString_readMember(std::u16string& member, const WChar* source, const WChar* skip, const WChar* trim,
                        const WChar* drop, const WChar* separators, const WChar* quotes)
{
    return kvwild::readMember(member, source, skip, trim, drop, separators, quotes);
}

bool kvString_isInteger(const std::string& text) { return kvwild::isInteger(text); }
bool kvString_isInteger(const std::u16string& text) { return kvwild::isInteger(text); }
std::string kvString_asciiOf(const std::string& text) { return kvwild::asciiOf(text); }
std::string kvString_asciiOf(const std::u16string& text) { return kvwild::asciiOf(text); }

// ---- wildcard matching ---------------------------------------------------------------

int kvString_matchWithWildcards(const char* pattern, const char* text, int level, int caseSensitive)
{
    // Level 0 compares for equality, 1 knows "?" and "*", 2 adds sets, and 3 adds "|" and
    // alternatives. "?" takes a letter or digit, so at level 1 "a?c" matches "abc" but not "a-c".
    return kvwild::matchEntry(pattern, text, level, caseSensitive, kvwild::Variant::Plain);
}

int kvString_matchWithWildcardsExtA(const char* pattern, const char* text, int level, int caseSensitive)
{
    return kvwild::matchEntry(pattern, text, level, caseSensitive, kvwild::Variant::Ext);
}

int kvString_matchWithWildcardsExtW(const WChar* pattern, const WChar* text, int level, int caseSensitive)
{
    return kvwild::matchEntry(pattern, text, level, caseSensitive, kvwild::Variant::Ext);
}

int kvString_matchWithWildcardsPlus(const char* pattern, const char* text, int level, int caseSensitive)
{
    // Differs from the plain form in its sets, in how it counts the length of an alternative and
    // in the look-ahead before a run of "|".
    return kvwild::matchEntry(pattern, text, level, caseSensitive, kvwild::Variant::Plus);
}

// Counts the characters a bracket's content stands for. A leading "^" is passed over and *start
// moved behind it; inner brackets are not counted, and an unmatched "]" ends the content. "a-z"
// counts 3 and then loses 2, leaving 1.
int kvString_matchWithWildcardsSubStringLen(const char* content, int* start)
{
    if (!content)
        return 0;
    size_t total = std::strlen(content);
    size_t s = start && *start > 0 ? static_cast<size_t>(*start) : 0;
    if (s > total)
        return 0;
    if (content[s] == '^') {
        ++s;
        if (start)
            *start = static_cast<int>(s);
    }
    int count = 0, depth = 0;
    size_t end = s;
    for (; content[end]; ++end) {
        char c = content[end];
        if (c == '[') {
            ++depth;
            continue;
        }
        if (c == ']') {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        ++count;
    }
    const void* dash = std::memchr(content + s, '-', end - s);
    // Only the first "-" is looked at, and it makes a range only between two letters or digits
    // inside the content.
    if (dash) {
        size_t d = static_cast<size_t>(static_cast<const char*>(dash) - content);
        if (d > s && d + 1 < end && kvwild::isLetterOrDigit(static_cast<unsigned char>(content[d - 1])) &&
            kvwild::isLetterOrDigit(static_cast<unsigned char>(content[d + 1])))
            count -= 2;
    }
    return count;
}

int kvString_matchChar(int c1, int c2, int caseSensitive)
{
    // Narrow characters may arrive sign-extended.
    if (c1 < 0 && c1 >= -128)
        c1 &= 0xFF;
    if (c2 < 0 && c2 >= -128)
        c2 &= 0xFF;
    return kvwild::sameChar(c1, c2, caseSensitive != 0) ? 1 : 0;
}

// Knows wildcards at level 1 only, so kvString_findFirstWildCard finds nothing at other levels.
int kvString_charIsWildCard(int c, int level) { return level == 1 && (c == '?' || c == '*') ? 1 : 0; }

char* kvString_findFirstWildCard(const char* text, int level)
{
    if (!text)
        return nullptr;
    for (const char* p = text; *p; ++p)
        if (kvString_charIsWildCard(static_cast<unsigned char>(*p), level))
            return const_cast<char*>(p);
    return nullptr;
}

// Returns the whole text when the pattern matches all of it. Otherwise, at level 1, it returns the
// first place where the prefix, the first wildcard and the literal piece after it fit; what
// follows that piece in the pattern is not checked. "b*d" in "abcd" gives "bcd". The compare
// respects case.
char* kvString_findSubStringWithWildcards(const char* text, const char* pattern, int level)
{
    if (!text || !pattern)
        return nullptr;
    if (kvString_matchWithWildcards(pattern, text, level, 1))
        return const_cast<char*>(text);
    kvwild::Pieces pieces;
    if (level != 1 || !kvwild::splitAtFirstWildcard(pattern, pieces))
        return nullptr;
    for (const char* from = text;;) {
        const char* at = std::strstr(from, pieces.prefix.c_str());
        if (!at)
            return nullptr;
        const char* after = at + pieces.prefix.size();
        if (*pieces.wildcard == '?') {
            // Here "?" takes any one character, not just a letter or digit, and the piece must
            // follow it directly.
            if (*after && std::strncmp(after + 1, pieces.piece.c_str(), pieces.piece.size()) == 0)
                return const_cast<char*>(at);
        } else {
            // A later occurrence leaves less text for the piece: when it is
            // not after this one, it is after none.
            return std::strstr(after, pieces.piece.c_str()) ? const_cast<char*>(at) : nullptr;
        }
        // An empty prefix is found even at the end of the text; stopping here keeps from inside
        // it.
        if (!*at)
            return nullptr;
        from = at + 1;
    }
}

// Writes to out the text that the pattern's first wildcard stands for and sets *next to the
// character after it, so that a caller can go on with the rest of pattern and text. On an error
// out is empty and *next is not touched. out needs room for as much as the rest of text and a
// terminator.
int kvString_expandFirstWildcard(char* out, const char* pattern, const char* text, const char** next, int level)
{
    if (out)
        *out = 0;
    if (!out || !pattern || !text)
        return ERROR;
    const char* found = kvString_findSubStringWithWildcards(text, pattern, level);
    kvwild::Pieces pieces;
    if (!found || !kvwild::splitAtFirstWildcard(pattern, pieces))
        return ERROR;
    // At levels above 1 the prefix can hold brackets and be longer than the text it matched; the
    // minimum keeps from inside the text.
    const char* from = found + std::min(pieces.prefix.size(), std::strlen(found));
    size_t count = 0;
    if (level == 1 && *pieces.wildcard == '?') {
        count = *from ? 1 : 0;
    } else if (level == 1) {
        // "*": as far as the rest of the pattern still matches the rest of
        // the text; when the pattern's rest is the literal piece this is up
        // to where the piece would begin if it ended the text.
        bool placed = false;
        if (!pieces.pieceEndsPattern) {
            // Entry n: whether the pattern's rest matches the text from n on.
            const char* rest = pieces.wildcard + 1;
            const kvwild::Row matches =
                kvwild::Matcher<char>(rest, std::strlen(rest), from, std::strlen(from), 1, true).rowFromEachPosition();
            // From the longest down, so "*" takes as much as it can. For "a*b*" on "aXbYb" the
            // rest "b*" matches at 1 and 3 of "XbYb"; 3 is taken and the star stands for "XbY".
            for (size_t n = matches.size(); n-- > 0 && !placed;)
                if (matches[n]) {
                    count = n;
                    placed = true;
                }
        }
        if (!placed) {
            size_t taken = pieces.prefix.size() + pieces.piece.size();
            // "b*d" found at "bcd" has 3 characters, of which prefix and piece take 2, so the star
            // stands for one, "c".
            size_t whole = std::strlen(found);
            count = whole > taken ? whole - taken : 0;
        }
    }
    std::memcpy(out, from, count);
    out[count] = 0;
    if (next)
        *next = from + count;
    return SUCCESS;
}

// Fills each wildcard of the template with what the pattern's next wildcard stood for; whether the
// template has "?" or "*" there makes no difference. "part12" with "part*" and "new*" gives
// "new12". A template with more wildcards than the pattern gives ERROR and an empty out. The
// result is cut to 511 characters, so 512 bytes are enough for out.
int kvString_replaceWithWildcards(const char* text, char* out, const char* pattern, const char* templ, int level)
{
    constexpr size_t kLimit = 511;
    if (out)
        *out = 0;
    if (!text || !out || !pattern || !templ)
        return ERROR;
    if (level < 0)
        level = 0;
    // Levels above 1 are refused because the expansion below works with level-1 wildcards.
    if (level > 1 || !kvString_matchWithWildcards(pattern, text, level, 1))
        return ERROR;
    std::string result;
    if (level == 0) {
        // Without wildcards the template is taken as it stands, once text and pattern have proved
        // equal.
        result = templ;
    } else {
        const char* patternRest = pattern;
        const char* textRest = text;
        std::vector<char> expansion;
        for (const char* t = templ; *t; ++t) {
            if (*t != '?' && *t != '*') {
                result.push_back(*t);
                continue;
            }
            // No expansion is longer than the text that is left.
            expansion.assign(std::strlen(textRest) + 1, 0);
            const char* after = nullptr;
            if (kvString_expandFirstWildcard(expansion.data(), patternRest, textRest, &after, 1) != SUCCESS)
                return ERROR;
            result += expansion.data();
            // The pointer is not null here: the successful expansion above found a wildcard in
            // patternRest. Pattern and text move on together, so for "*_*" on "ab_cd" the second
            // round sees "_*" and "_cd".
            patternRest = kvString_findFirstWildCard(patternRest, 1) + 1;
            textRest = after;
        }
    }
    size_t n = std::min(result.size(), kLimit);
    std::memcpy(out, result.data(), n);
    out[n] = 0;
    return SUCCESS;
}

namespace {
namespace kvwild {

// Strips blanks and tabs from both ends; a text of nothing else becomes empty. With upper set on
// both sides, the compare that follows ignores case.
std::string trimmedName(const std::string& s, bool upper)
{
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos)
        return std::string();
    size_t b = s.find_last_not_of(" \t");
    std::string out = s.substr(a, b - a + 1);
    if (upper)
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// One logical-name compare, without backtracking.
bool compareLogicalName(const std::string& patternText, const std::string& nameText, bool caseSensitive)
{
    // A "*" runs to the first occurrence of the pattern character after it and that choice stands.
    // "*b" therefore matches "ab" but not "abb", where the star stops at the first "b" and one is
    // left over.
    const std::string p = trimmedName(patternText, !caseSensitive);
    const std::string n = trimmedName(nameText, !caseSensitive);
    size_t i = 0, j = 0;
    while (i < p.size() && j < n.size()) {
        if (p[i] == '*') {
            while (i + 1 < p.size() && p[i + 1] == '*')
                ++i;
            // A star at the end takes the rest of the name.
            if (i + 1 == p.size()) {
                j = n.size();
                ++i;
                break;
            }
            const char stopAt = p[i + 1];
            // Before a "?" the star takes nothing, since there is no character to look for.
            if (stopAt != '?')
                while (j < n.size() && n[j] != stopAt)
                    ++j;
            ++i;
            continue;
        }
        if (p[i] != '?' && p[i] != n[j])
            return false;
        ++i;
        ++j;
    }
    // The name is used up, or the pattern is: what is left of the pattern may only be stars, as in
    // "ab*" for "ab".
    for (; i < p.size(); ++i)
        if (p[i] != '*')
            return false;
    return j == n.size();
}

}  // namespace kvwild
}  // namespace

// With isList set, pattern is a list and one matching item is enough. Blanks around an item do not
// count, because compareLogicalName trims them. Without it a separator in the pattern is an
// ordinary character.
int kvString_CompareLogicalNames2(const char* pattern, const char* name, int isList, char separator, int caseSensitive)
{
    if (!pattern || !name)
        return 0;
    const std::string patternText(pattern);
    if (!isList)
        return kvwild::compareLogicalName(patternText, name, caseSensitive != 0) ? 1 : 0;
    for (size_t from = 0;;) {
        // For the last item cut is npos; the length then reaches past the end and substr stops at
        // the end of the text.
        size_t cut = patternText.find(separator, from);
        if (kvwild::compareLogicalName(patternText.substr(from, cut - from), name, caseSensitive != 0))
            return 1;
        if (cut == std::string::npos || separator == 0)
            return 0;
        from = cut + 1;
    }
}

int kvString_CompareLogicalNames(const char* pattern, const char* name, int isList, char separator)
{
    return kvString_CompareLogicalNames2(pattern, name, isList, separator, 1);
}

// ---- list strings -------------------------------------------------------------------

int kvString_listGetSize(const char* list, const char* separators, const char* quotes)
{
    if (!list || !separators)
        return 0;
    // Empty members between separators count, a trailing separator adds none: "a,,b" has 3
    // members, "a," has 1 and an empty list 0.
    int count = 0;
    for (const char* p = list;;) {
        int consumed = kvString_getTokenExtA(nullptr, p, nullptr, nullptr, nullptr, separators, nullptr, quotes);
        if (consumed <= 0)
            return count;
        ++count;
        p += consumed;
    }
}

namespace {
namespace kvwild {

// The result points into the list at the entry's first character and is not terminated there: the
// rest of the list follows, and leading blanks and quotes are still in place. An index past the
// last entry gives null.
template <typename C>
C* listEntry(const C* list, const C* separators, const C* quotes, int index)
{
    if (!list || !separators || index < 0)
        return nullptr;
    const C* p = list;
    for (int k = 0;; ++k) {
        int consumed = tokenExt(static_cast<C*>(nullptr), p, static_cast<const C*>(nullptr),
                                static_cast<const C*>(nullptr), static_cast<const C*>(nullptr), separators, quotes);
        if (consumed <= 0)
            return nullptr;
        if (k == index)
            return const_cast<C*>(p);
        p += consumed;
    }
}

}  // namespace kvwild
}  // namespace

char* kvString_listGetEntryA(const char* list, const char* separators, const char* quotes, int index)
{
    return kvwild::listEntry(list, separators, quotes, index);
}

WChar* kvString_listGetEntryW(const WChar* list, const WChar* separators, const WChar* quotes, int index)
{
    return kvwild::listEntry(list, separators, quotes, index);
}

// List members lose their quotes and the blanks around them before the compare; the member sought
// is compared as given, so it should come without them.
int kvString_listIsMemberExt(const char* list, const char* member, const char* separators, const char* blanks,
                             const char* quotes, int ignoreCase)
{
    if (!list || !member || !separators)
        return 0;
    const std::string sought(member);
    std::string current;
    for (const char* p = list;;) {
        int consumed =
            kvwild::readMember(current, p, blanks, blanks, static_cast<const char*>(nullptr), separators, quotes);
        if (consumed <= 0)
            return 0;
        if (kvwild::sameMember(current, sought, ignoreCase))
            return 1;
        p += consumed;
    }
}

int kvString_listIsMemberA(const char* list, const char* member, const char* separators, const char* blanks,
                           int ignoreCase)
{
    return kvString_listIsMemberExt(list, member, separators, blanks, nullptr, ignoreCase);
}

int kvString_listIsMemberW(const WChar* list, const WChar* member, const WChar* separators, const WChar* blanks,
                           int ignoreCase)
{
    if (!list || !member || !separators)
        return 0;
    char* narrowList = kvString_allocNarrowFromWide(list);
    char* narrowMember = kvString_allocNarrowFromWide(member);
    char* narrowSeparators = kvString_allocNarrowFromWide(separators);
    char* narrowBlanks = kvString_allocNarrowFromWide(blanks);
    int result = 0;
    // blanks may be null, so a null narrow copy is a failure only when blanks was given.
    if (narrowList && narrowMember && narrowSeparators && (narrowBlanks || !blanks))
        result =
            kvString_listIsMemberExt(narrowList, narrowMember, narrowSeparators, narrowBlanks, nullptr, ignoreCase);
    // Reached on success and failure alike, so the four copies are freed in both cases.
    kvString_freeAllocated(narrowList);
    kvString_freeAllocated(narrowMember);
    kvString_freeAllocated(narrowSeparators);
    kvString_freeAllocated(narrowBlanks);
    return result;
}

// Empty members are ignored, so "a,,b" and "a,b" are the same list. A first list without members
// gives 0, even when the second has none either.
int kvString_listsAreSame(const char* list1, const char* list2, const char* separators, const char* blanks,
                          int ignoreCase, int anyOrder)
{
    if (!list1 || !list2 || !separators)
        return 0;
    // The non-empty members of a list, in order.
    auto members = [&](const char* list) {
        std::vector<std::string> out;
        std::string member;
        for (const char* p = list;;) {
            int consumed = kvwild::readMember(member, p, blanks, blanks, static_cast<const char*>(nullptr), separators,
                                              static_cast<const char*>(nullptr));
            if (consumed <= 0)
                return out;
            if (!member.empty())
                out.push_back(member);
            p += consumed;
        }
    };
    const std::vector<std::string> first = members(list1), second = members(list2);
    if (first.empty())
        return 0;
    // Each list must contain the members of the other; how often one occurs is not compared, so
    // "a,a,b" and "b,a" are the same in this mode. In order, the counts must agree too.
    if (anyOrder) {
        for (const std::string& m : first)
            if (!kvString_listIsMemberA(list2, m.c_str(), separators, blanks, ignoreCase))
                return 0;
        for (const std::string& m : second)
            if (!kvString_listIsMemberA(list1, m.c_str(), separators, blanks, ignoreCase))
                return 0;
        return 1;
    }
    if (first.size() != second.size())
        return 0;
    for (size_t k = 0; k < first.size(); ++k)
        if (!kvwild::sameMember(first[k], second[k], ignoreCase))
            return 0;
    return 1;
}

// ---- integer ranges and bit masks ------------------------------------------------------------

int kvString_isValidNumericRangeA(const char* member, int allowSingle, int* low, int* high, int* isRange)
{
    // See validNumericRange: low and high carry limits in and values out, and each pointer may be
    // null.
    return kvwild::validNumericRange(member, allowSingle, low, high, isRange);
}

int kvString_isValidNumericRangeW(const WChar* member, int allowSingle, int* low, int* high, int* isRange)
{
    return kvwild::validNumericRange(member, allowSingle, low, high, isRange);
}

int kvString_buildBitMaskFromStringA(byte* mask, const char* list, int byteCount, int base)
{
    return kvwild::buildBitMask(mask, list, byteCount, base);
}

int kvString_buildBitMaskFromStringW(byte* mask, const WChar* list, int byteCount, int base)
{
    return kvwild::buildBitMask(mask, list, byteCount, base);
}

// out must hold the whole text, whose length depends on the pattern of bits; a mask with no bit
// set gives an empty text.
int kvString_buildStringFromBitMaskA(char* out, const byte* mask, int byteCount, int base)
{
    if (!out || !mask)
        return ERROR;
    const std::string text = kvwild::bitMaskText(mask, byteCount, base);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return SUCCESS;
}

int kvString_buildStringFromBitMaskW(WChar* out, const byte* mask, int byteCount, int base)
{
    if (!out || !mask)
        return ERROR;
    const std::string text = kvwild::bitMaskText(mask, byteCount, base);
    // Runs to text.size() inclusive, which copies the terminator. The text is digits, "-" and ",",
    // so widening byte by byte is enough.
    for (size_t k = 0; k <= text.size(); ++k)
        out[k] = static_cast<WChar>(static_cast<unsigned char>(text[k]));
    return SUCCESS;
}
