// tlString: bounded copies and in-place editing of single texts.
#include "tlString.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwctype>

#include "dlmSystem.h"

namespace {

size_t wlen(const TChar* s)
{
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

TChar wlower(TChar c)
{
    // Surrogates are left alone: they are halves of characters outside the
    // basic plane and have no case of their own.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    return static_cast<TChar>(std::towlower(static_cast<wint_t>(c)));
}

// A working buffer on the stack for small sizes, from the host allocator
// beyond; released when it goes out of scope.
template <typename C, size_t StackUnits>
class WorkBuffer
{
public:
    explicit WorkBuffer(size_t units)
    {
        if (units <= StackUnits)
            m_data = m_stack;
        else
            m_heap = m_data = static_cast<C*>(dlmSystem_mdlMalloc(units * sizeof(C)));
    }
    ~WorkBuffer()
    {
        if (m_heap)
            dlmSystem_mdlFree(m_heap);
    }
    WorkBuffer(const WorkBuffer&) = delete;
    WorkBuffer& operator=(const WorkBuffer&) = delete;
    C* get() const { return m_data; }

private:
    C m_stack[StackUnits];
    C* m_data = nullptr;
    C* m_heap = nullptr;
};

template <typename C>
int copyNT(C* out, const C* in, int n)
{
    if (!out || !in || n < 0)
        return 0;
    int i = 0;
    while (i < n && in[i]) {
        out[i] = in[i];
        ++i;
    }
    out[i] = 0;
    return i;
}

} // namespace

// ---- bounded copies and duplicates -------------------------------------

int tlString_copyN(TChar* out, const TChar* in, int n) { return copyNT(out, in, n); }

int tlString_copyNW(WChar* out, const WChar* in, int n) { return copyNT(out, in, n); }

int tlString_copyNA(char* out, const char* in, int n) { return copyNT(out, in, n); }

char* tlString_strdupA(const char* text)
{
    if (!text)
        return nullptr;
    size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(dlmSystem_mdlMalloc(n));
    if (copy)
        std::memcpy(copy, text, n);
    return copy;
}

int tlString_vsscanf(const char* text, const char* format, va_list args)
{
    if (!text || !format)
        return 0;
    return std::vsscanf(text, format, args);
}

// ---- trimming, counting, deleting -------------------------------------

void tlString_TrimLeadingWhiteSpace(TChar* text)
{
    if (!text)
        return;
    size_t skip = 0;
    while (text[skip] == u' ' || text[skip] == u'\t')
        ++skip;
    if (skip == 0)
        return;
    size_t i = 0;
    do {
        text[i] = text[i + skip];
    } while (text[i++]);
}

void tlString_TrimTrailingWhiteSpace(TChar* text)
{
    if (!text)
        return;
    size_t n = wlen(text);
    while (n > 0 && (text[n - 1] == u' ' || text[n - 1] == u'\t'))
        --n;
    text[n] = 0;
}

int tlString_countChars(const TChar* text, const TChar* set)
{
    if (!text || !set)
        return 0;
    int count = 0;
    for (const TChar* s = set; *s; ++s)
        for (const TChar* t = text; *t; ++t)
            if (*t == *s)
                ++count;
    return count;
}

int tlString_countCharsA(const char* text, const char* set)
{
    if (!text || !set)
        return 0;
    int count = 0;
    for (const char* s = set; *s; ++s)
        for (const char* t = text; *t; ++t)
            if (*t == *s)
                ++count;
    return count;
}

int tlString_countTrailingDigits(const TChar* text)
{
    if (!text)
        return 0;
    size_t n = wlen(text);
    int count = 0;
    while (n > 0 && text[n - 1] >= u'0' && text[n - 1] <= u'9') {
        --n;
        ++count;
    }
    return count;
}

int tlString_delete(TChar* text, int pos, int count)
{
    if (!text || !*text || count <= 0 || pos < 0)
        return 0;
    size_t len = wlen(text);
    if (static_cast<size_t>(pos) >= len)
        return 0;
    size_t after = len - pos;
    size_t removed = static_cast<size_t>(count) < after ? static_cast<size_t>(count) : after;
    std::memmove(text + pos, text + pos + removed, (after - removed + 1) * sizeof(TChar));
    return static_cast<int>(removed);
}

TChar* tlString_findChars(const TChar* text, const TChar* set, bool caseSensitive)
{
    if (!text || !set)
        return nullptr;
    for (const TChar* s = set; *s; ++s) {
        TChar sought = caseSensitive ? *s : wlower(*s);
        for (const TChar* t = text; *t; ++t) {
            TChar c = caseSensitive ? *t : wlower(*t);
            if (c == sought)
                return const_cast<TChar*>(t);
        }
    }
    return nullptr;
}

// ---- replacing characters ----------------------------------------------

namespace {

template <typename C, typename IsControl>
int replaceCharsT(C* out, const C* in, const C* set, const C* replacement, bool control, IsControl isControl)
{
    if (!out || !in || !*in)
        return TLLIB_ERROR;
    size_t L = 0;
    while (in[L])
        ++L;
    size_t R = 0;
    if (replacement)
        while (replacement[R])
            ++R;
    // Room for every character replaced, plus the terminator.
    size_t need = L * (R > 1 ? R : 1) + 2;
    WorkBuffer<C, 770> work(need);
    C* w = work.get();
    if (!w)
        return TLLIB_ERROR;
    size_t o = 0;
    for (size_t i = 0; i < L; ++i) {
        C c = in[i];
        bool hit = false;
        if (set) {
            for (const C* s = set; *s; ++s)
                if (*s == c) {
                    hit = true;
                    break;
                }
        }
        if (!hit && control)
            hit = isControl(c);
        if (hit) {
            for (size_t r = 0; r < R; ++r)
                w[o++] = replacement[r];
        } else {
            w[o++] = c;
        }
    }
    w[o] = 0;
    std::memcpy(out, w, (o + 1) * sizeof(C));
    return TLLIB_SUCCESS;
}

} // namespace

int tlString_replaceChars(TChar* out, const TChar* in, const TChar* set, const TChar* replacement, bool control)
{
    return replaceCharsT(out, in, set, replacement, control,
                         [](TChar c) { return c < 32 || c == 127 || c == 255; });
}

int tlString_replaceCharsA(char* out, const char* in, const char* set, const char* replacement, bool control)
{
    return replaceCharsT(out, in, set, replacement, control, [](char ch) {
        unsigned char c = static_cast<unsigned char>(ch);
        return c < 32 || c == 127 || c == 255;
    });
}

// ---- escaping and quotes -----------------------------------------------

int tlString_escapeDos(TChar* text)
{
    if (!text)
        return TLLIB_SUCCESS;
    size_t len = wlen(text);
    size_t extra = 0;
    for (size_t i = 0; i < len; ++i)
        if (text[i] == u'%' || text[i] == u'&')
            ++extra;
    if (extra == 0)
        return TLLIB_SUCCESS;
    // Walk from the end so that the text can grow in place.
    size_t o = len + extra;
    text[o] = 0;
    for (size_t i = len; i-- > 0;) {
        TChar c = text[i];
        text[--o] = c;
        if (c == u'%')
            text[--o] = u'%';
        else if (c == u'&')
            text[--o] = u'^';
    }
    return TLLIB_SUCCESS;
}

int tlString_spaceToUnderscore(TChar* text)
{
    if (!text || !*text)
        return TLLIB_ERROR;
    for (; *text; ++text)
        if (*text == u' ')
            *text = u'_';
    return TLLIB_SUCCESS;
}

int tlString_spaceToUnderscoreA(char* text)
{
    if (!text || !*text)
        return TLLIB_ERROR;
    for (; *text; ++text)
        if (*text == ' ')
            *text = '_';
    return TLLIB_SUCCESS;
}

namespace {

template <typename C>
int stripOuterQuotesT(C* text)
{
    if (!text)
        return TLLIB_SUCCESS;
    size_t len = 0;
    while (text[len])
        ++len;
    size_t start = 0;
    while (len - 2 * start >= 2 && text[start] == C('"') && text[len - 1 - start] == C('"'))
        ++start;
    if (start == 0)
        return TLLIB_SUCCESS;
    size_t keep = len - 2 * start;
    std::memmove(text, text + start, keep * sizeof(C));
    text[keep] = 0;
    return TLLIB_SUCCESS;
}

} // namespace

int tlString_stripOuterQuotes(TChar* text) { return stripOuterQuotesT(text); }

int tlString_stripOuterQuotesA(char* text) { return stripOuterQuotesT(text); }

int tlString_symbolsToAlpha(TChar* out, const TChar* in, bool keepNonAscii)
{
    if (!out || !in)
        return 0;
    int o = 0;
    for (; *in; ++in) {
        TChar c = *in;
        if (c == u'\'') {
            out[o++] = u'f';
            out[o++] = u't';
        } else if (c == u'"') {
            out[o++] = u'i';
            out[o++] = u'n';
        } else if (keepNonAscii) {
            out[o++] = (c < 32 || c == 127 || c == 255) ? u'?' : c;
        } else {
            out[o++] = (c >= 32 && c <= 126) ? c : u'?';
        }
    }
    out[o] = 0;
    return o;
}
