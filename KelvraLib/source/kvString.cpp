#include "kvString.h"

#include <cctype>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <string>

#include "mdlCnv.h"

namespace {

template <typename C> size_t len(const C* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

template <typename C> bool inSet(C c, const C* set)
{
    if (!set)
        return false;
    for (; *set; ++set)
        if (*set == c)
            return true;
    return false;
}

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
WChar upper(WChar c)
{
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    return static_cast<WChar>(std::towupper(static_cast<wint_t>(c)));
}

template <typename C> std::basic_string<C> upperCopy(const C* s, size_t n)
{
    std::basic_string<C> out(s, n);
    for (C& c : out)
        c = upper(c);
    return out;
}

template <typename C>
int getToken(C* out, const C* source, const C* skip, const C* trim, const C* drop, const C* separators,
             const C* stop, const C* quotes, int limit)
{
    if (!source)
        return 0;
    size_t L = len(source);
    if (limit > 0 && static_cast<size_t>(limit) < L)
        L = static_cast<size_t>(limit);
    size_t i = 0, written = 0;
    while (i < L && inSet(source[i], skip))
        ++i;
    bool quoted = false;
    while (i < L) {
        C c = source[i];
        if (inSet(c, quotes)) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && inSet(c, separators)) {
            ++i;
            break;
        }
        if (!quoted && inSet(c, stop))
            break;
        if (out && (quoted || !inSet(c, drop)))
            out[written] = c;
        if (quoted || !inSet(c, drop))
            ++written;
        ++i;
    }
    if (out) {
        out[written] = 0;
        while (written > 0 && inSet(out[written - 1], trim))
            out[--written] = 0;
    }
    return static_cast<int>(i);
}

template <typename C> int copyN(C* out, const C* source, int n)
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

template <typename C> int compareN(const C* a, const C* b, int n)
{
    if (!a || !b || n <= 0)
        return -1;
    size_t la = std::min(len(a), static_cast<size_t>(n)), lb = std::min(len(b), static_cast<size_t>(n));
    std::basic_string<C> ua = upperCopy(a, la), ub = upperCopy(b, lb);
    int r = ua.compare(ub);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

template <typename C> int compare(const C* a, const C* b)
{
    if (!a || !b)
        return 0;
    size_t n = std::max(len(a), len(b));
    return compareN(a, b, static_cast<int>(std::min<size_t>(n, INT_MAX)));
}

template <typename C> int compareSuffixN(const C* a, const C* b, int n)
{
    if (!a || !b || n <= 0)
        return -1;
    size_t la = len(a), lb = len(b);
    size_t ka = std::min(la, static_cast<size_t>(n)), kb = std::min(lb, static_cast<size_t>(n));
    std::basic_string<C> ua = upperCopy(a + la - ka, ka), ub = upperCopy(b + lb - kb, kb);
    int r = ua.compare(ub);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

template <typename C> C* findNoCase(const C* text, const C* sought, int n)
{
    if (!text || !sought || n < 1)
        return nullptr;
    size_t lt = std::min(len(text), static_cast<size_t>(n)), ls = len(sought);
    if (ls > lt)
        return nullptr;
    std::basic_string<C> ut = upperCopy(text, lt), us = upperCopy(sought, ls);
    size_t at = ut.find(us);
    return at == std::basic_string<C>::npos ? nullptr : const_cast<C*>(text + at);
}

template <typename C> int countChars(const C* text, const C* set)
{
    if (!text || !set)
        return 0;
    int n = 0;
    for (; *text; ++text)
        if (inSet(*text, set))
            ++n;
    return n;
}

template <typename C, typename Test> int classTest(const C* text, int all, Test test)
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

template <typename C> int isNumeric(const C* text, int all, int allowPoint, int allowMinus)
{
    return classTest(text, all, [&](C c, size_t i) {
        return (c >= '0' && c <= '9') || (allowPoint && c == '.') || (allowMinus && i == 0 && c == '-');
    });
}

template <typename C> bool isControl(C c)
{
    return c < 32 || c == 127 || c == 255;
}

template <typename C> int replaceChars(C* out, const C* input, const C* set, const C* replacement, int controls)
{
    if (!out || !input || !*input)
        return ERROR;
    std::basic_string<C> result;
    std::basic_string<C> repl = replacement ? std::basic_string<C>(replacement) : std::basic_string<C>();
    try {
        for (const C* p = input; *p; ++p) {
            C c = *p;
            bool replace = inSet(c, set) || (controls && isControl(static_cast<UInt32>(
                                                              sizeof(C) == 1 ? static_cast<unsigned char>(c)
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

template <typename C> int spaceToUnderscore(C* text)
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
    if (caseSensitive) {
        at = src.find(sought);
    } else {
        std::string us = upperCopy(src.c_str(), src.size()), uf = upperCopy(sought, ls);
        at = us.find(uf);
    }
    if (at == std::string::npos || src.size() - ls + lr >= static_cast<size_t>(n)) {
        dst = src.substr(0, static_cast<size_t>(n));
        return false;
    }
    dst = (src.substr(0, at) + replacement + src.substr(at + ls)).substr(0, static_cast<size_t>(n));
    return true;
}

} // namespace

// ---- tokens ----------------------------------------------------------------------

int kvString_getTokenSizedA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                            const char* separators, const char* stop, int limit)
{
    return getToken<char>(out, source, skip, trim, drop, separators, stop, nullptr, limit);
}

int kvString_getTokenSizedW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim,
                            const WChar* drop, const WChar* separators, const WChar* stop, int limit)
{
    return getToken<WChar>(out, source, skip, trim, drop, separators, stop, nullptr, limit);
}

int kvString_getTokenSizedExtA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                               const char* separators, const char* stop, const char* quotes, int limit)
{
    return getToken<char>(out, source, skip, trim, drop, separators, stop, quotes, limit);
}

int kvString_getTokenSizedExtW(WChar* out, const WChar* source, const WChar* skip, const WChar* trim,
                               const WChar* drop, const WChar* separators, const WChar* stop, const WChar* quotes,
                               int limit)
{
    return getToken<WChar>(out, source, skip, trim, drop, separators, stop, quotes, limit);
}

int kvString_getTokenA(char* out, const char* source, const char* skip, const char* trim, const char* drop,
                       const char* separators, const char* stop)
{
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

char* kvString_allocNarrowFromWide(const WChar* wide)
{
    if (!wide)
        return nullptr;
    size_t units = len(wide);
    if (units > (static_cast<size_t>(INT_MAX) - 1) / 3)
        return nullptr;
    int capacity = static_cast<int>(units * 3 + 1);
    char* out = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (!out)
        return nullptr;
    out[0] = 0;
    mdlCnv_convertUnicodeToMultibyte(wide, -1, out, capacity);
    return out;
}

void kvString_freeAllocated(char* text) { std::free(text); }

int kvString_copyNarrowFromWide(char* out, const WChar* wide)
{
    if (!out || !wide)
        return 0;
    size_t units = len(wide);
    int capacity = units > (static_cast<size_t>(INT_MAX) - 1) / 3 ? INT_MAX : static_cast<int>(units * 3 + 1);
    out[0] = 0;
    int n = mdlCnv_convertUnicodeToMultibyte(wide, -1, out, capacity);
    return n > 0 ? n - 1 : 0;
}

// ---- compares and searches ----------------------------------------------------------

int kvString_cmpNoCaseNA(const char* a, const char* b, int n) { return compareN(a, b, n); }
int kvString_cmpNoCaseNW(const WChar* a, const WChar* b, int n) { return compareN(a, b, n); }
int kvString_cmpNoCaseA(const char* a, const char* b) { return compare(a, b); }
int kvString_cmpNoCaseW(const WChar* a, const WChar* b) { return compare(a, b); }

int kvString_cmpPrefixNoCaseA(const char* text, const char* prefix)
{
    if (!text || !prefix || !*prefix)
        return -1;
    return compareN(text, prefix, static_cast<int>(std::min<size_t>(std::strlen(prefix), INT_MAX)));
}

int kvString_cmpSuffixNoCaseNA(const char* a, const char* b, int n) { return compareSuffixN(a, b, n); }
int kvString_cmpSuffixNoCaseNW(const WChar* a, const WChar* b, int n) { return compareSuffixN(a, b, n); }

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
    return findNoCase(text, sought, static_cast<int>(std::min<size_t>(std::strlen(text), INT_MAX)));
}

WChar* kvString_strNoCaseW(const WChar* text, const WChar* sought)
{
    if (!text)
        return nullptr;
    return findNoCase(text, sought, static_cast<int>(std::min<size_t>(len(text), INT_MAX)));
}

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

int kvString_isAlpha(const char* text, int all)
{
    return classTest(text, all, [](char c, size_t) { return asciiLetter(static_cast<unsigned char>(c)); });
}

int kvString_isAlphaNumeric(const char* text, int all)
{
    return classTest(text, all, [](char c, size_t) {
        return asciiLetter(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9');
    });
}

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
    bool equal = caseSensitive ? std::strcmp(replacement, sought) == 0 : compare(replacement, sought) == 0;
    if (equal || std::strstr(replacement, sought))
        return ERROR;
    std::string current;
    bool ok = replaceOnce(current, input, sought, replacement, n, caseSensitive != 0);
    if (ok) {
        std::string next;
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

int kvString_replaceCharsW(WChar* out, const WChar* input, const WChar* set, const WChar* replacement,
                           int controls)
{
    return replaceChars(out, input, set, replacement, controls);
}

int kvString_spaceToUnderscoreA(char* text) { return spaceToUnderscore(text); }
int kvString_spaceToUnderscoreW(WChar* text) { return spaceToUnderscore(text); }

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

int kvString_truncate(char* out, const char* input, const char* continuation, int n)
{
    if (!out || !input || n < 4)
        return 0;
    size_t limit = static_cast<size_t>(n);
    std::string in(input);
    if (in.size() <= limit) {
        std::memmove(out, input, in.size() + 1);
        return static_cast<int>(in.size());
    }
    std::string tail = continuation ? std::string(continuation) : std::string("...");
    if (tail.size() > limit)
        tail.resize(limit);
    std::string result = in.substr(0, limit - tail.size()) + tail;
    std::memcpy(out, result.c_str(), result.size() + 1);
    return static_cast<int>(result.size());
}

int kvString_catSizedV(char* text, int n, const char* format, ...)
{
    if (!text || !format || n < 0)
        return 0;
    std::string buffer(static_cast<size_t>(n) + 1, '\0');
    va_list args;
    va_start(args, format);
    int r = std::vsnprintf(&buffer[0], buffer.size(), format, args);
    va_end(args);
    if (r < 0)
        return 0;
    size_t added = std::strlen(buffer.c_str());
    std::memcpy(text + std::strlen(text), buffer.c_str(), added + 1);
    return static_cast<int>(added);
}

void FilterNonANSIWChar(WChar* text)
{
    if (!text)
        return;
    for (; *text; ++text) {
        WChar c = *text;
        bool oneByte = false;
        if (c < 0xD800 || c > 0xDFFF) {
            char buf[MB_LEN_MAX];
            std::mbstate_t st{};
            oneByte = std::wcrtomb(buf, static_cast<wchar_t>(c), &st) == 1;
        }
        if (!oneByte || c == 0x00F8)
            *text = u'~';
    }
}
