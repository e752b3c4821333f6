// Text encodings in one place (see kvConv.h). The encodings themselves are
// the host's conversions (mdlCnv), so each rule has one implementation; this
// module adds the whole-text results and the buffer forms that report a cut.
#include "kvConv.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "mdlCnv.h"

namespace {

bool isHighSurrogate(WChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(WChar c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The bytes of the UTF-8 sequence a lead byte announces; 0 for a byte that
// leads none.
size_t utf8SequenceBytes(char lead)
{
    unsigned char b = static_cast<unsigned char>(lead);
    return b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
}

// The longest length of at most limit bytes that does not end inside a
// UTF-8 sequence.
size_t wholeUTF8(std::string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    size_t n = limit;
    while (n > 0 && isContinuationByte(text[n]))
        --n;
    return n;
}

// ASCII without a terminator (the host's conversions end at one).
bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
}

bool isAscii(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c != 0 && c < 0x80; });
}

// Writes the first keep units of text and the terminator; 0 when that is the
// whole text.
template <typename Unit>
int copyBeginning(Unit* output, std::basic_string_view<Unit> text, size_t keep)
{
    std::memmove(output, text.data(), keep * sizeof(Unit));
    output[keep] = 0;
    return keep == text.size() ? 0 : KVCONV_CUT;
}

// The whole text through one of the host's conversions, into a result with
// room for perUnit output units per input unit and the terminator. ASCII is
// the same in every encoding here (UTF-8 and every locale's code page), so
// it is copied unit for unit.
template <typename In, typename Out>
std::basic_string<Out> convertWith(int (*convert)(const In*, int, Out*, int), std::basic_string_view<In> text,
                                   size_t perUnit)
{
    if (text.empty() || text.size() > (static_cast<size_t>(INT_MAX) - 1) / perUnit)
        return {};
    if (isAscii(text)) {
        std::basic_string<Out> out(text.size(), Out());
        std::transform(text.begin(), text.end(), out.begin(), [](In c) { return static_cast<Out>(c); });
        return out;
    }
    std::basic_string<Out> out(text.size() * perUnit + 1, Out());
    int written = convert(text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
    out.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return out;
}

template <typename Unit>
std::basic_string_view<Unit> toTerminator(std::basic_string_view<Unit> text)
{
    return text.substr(0, std::min(text.size(), text.find(Unit())));
}

}  // namespace

// ---- whole text ----------------------------------------------------------------

std::string kvConv_toUTF8(std::u16string_view text)
{
    // A UTF-16 unit gives at most 3 bytes of UTF-8 (a pair gives 4 for 2).
    return convertWith(mdlCnv_convertUnicodeToUtf8, text, 3);
}

std::string kvConv_toUTF8(const WChar* text) { return text ? kvConv_toUTF8(std::u16string_view(text)) : std::string(); }

std::u16string kvConv_fromUTF8(std::string_view text)
{
    // Every byte gives at most one unit (a 4-byte sequence gives 2).
    return convertWith(mdlCnv_convertUtf8ToUnicode, text, 1);
}

std::u16string kvConv_fromUTF8(const char* text)
{
    return text ? kvConv_fromUTF8(std::string_view(text)) : std::u16string();
}

std::string kvConv_toNarrow(std::u16string_view text)
{
    // A unit gives at most MB_CUR_MAX bytes (a pair gives one character).
    return convertWith(mdlCnv_convertUnicodeToMultibyte, text, MB_CUR_MAX);
}

std::string kvConv_toNarrow(const WChar* text)
{
    return text ? kvConv_toNarrow(std::u16string_view(text)) : std::string();
}

std::u16string kvConv_fromNarrow(std::string_view text)
{
    // Every byte gives at most one unit (a 4-byte character gives 2).
    return convertWith(mdlCnv_convertMultibyteToUnicode, text, 1);
}

std::u16string kvConv_fromNarrow(const char* text)
{
    return text ? kvConv_fromNarrow(std::string_view(text)) : std::u16string();
}

std::u16string kvConv_fromNarrowField(const char* field, size_t size)
{
    return field ? kvConv_fromNarrow(std::string_view(field, strnlen(field, size))) : std::u16string();
}

bool kvConv_toNarrowExact(std::u16string_view text, std::string& out)
{
    // What the code page cannot hold comes back as something else ("?" or
    // U+FFFD), so the exact forms are those that convert back unchanged.
    out = kvConv_toNarrow(text);
    if (kvConv_fromNarrow(out) == toTerminator(text))
        return true;
    out.clear();
    return false;
}

bool kvConv_fromNarrowExact(std::string_view text, std::u16string& out)
{
    // A byte that is no character comes back as the bytes of U+FFFD.
    out = kvConv_fromNarrow(text);
    if (kvConv_toNarrow(out) == toTerminator(text))
        return true;
    out.clear();
    return false;
}

bool kvConv_isUTF8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        size_t n = utf8SequenceBytes(text[i]);
        if (n == 0 || i + n > text.size())
            return false;
        for (size_t k = 1; k < n; ++k)
            if (!isContinuationByte(text[i + k]))
                return false;
        i += n;
    }
    return true;
}

// ---- into a caller's buffer ----------------------------------------------------

int kvConv_copyN(WChar* output, size_t capacity, std::u16string_view text)
{
    if (!output || capacity == 0)
        return KVCONV_CUT;
    text = toTerminator(text);
    return copyBeginning(output, text, kvConv_wholeUnits(text, capacity - 1));
}

int kvConv_copyUTF8N(char* output, size_t capacity, std::string_view text)
{
    if (!output || capacity == 0)
        return KVCONV_CUT;
    text = toTerminator(text);
    return copyBeginning(output, text, wholeUTF8(text, capacity - 1));
}

int kvConv_copyNarrowN(char* output, size_t capacity, std::string_view text)
{
    if (!output || capacity == 0)
        return KVCONV_CUT;
    text = toTerminator(text);
    // A single-byte code page has no sequences; the multi-byte one of this
    // system is UTF-8.
    size_t keep = MB_CUR_MAX == 1 ? std::min(text.size(), capacity - 1) : wholeUTF8(text, capacity - 1);
    return copyBeginning(output, text, keep);
}

int kvConv_toUTF8N(char* output, size_t capacity, const WChar* text)
{
    return kvConv_copyUTF8N(output, capacity, kvConv_toUTF8(text));
}

int kvConv_fromUTF8N(WChar* output, size_t capacity, const char* text)
{
    return kvConv_copyN(output, capacity, kvConv_fromUTF8(text));
}

int kvConv_toNarrowN(char* output, size_t capacity, const WChar* text)
{
    return kvConv_copyNarrowN(output, capacity, kvConv_toNarrow(text));
}

int kvConv_fromNarrowN(WChar* output, size_t capacity, const char* text)
{
    return kvConv_copyN(output, capacity, kvConv_fromNarrow(text));
}

// ---- whole characters ------------------------------------------------------------

size_t kvConv_wholeUnits(std::u16string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    if (limit > 0 && isHighSurrogate(text[limit - 1]))
        return limit - 1;
    return limit;
}

size_t kvConv_wholeNarrow(std::string_view text, size_t limit)
{
    size_t most = std::min(text.size(), limit);
    if (MB_CUR_MAX == 1)
        return most;
    std::mbstate_t st{};
    size_t pos = 0;
    while (pos < most) {
        size_t k = std::mbrlen(text.data() + pos, text.size() - pos, &st);
        if (k == static_cast<size_t>(-2))
            break;
        if (k == static_cast<size_t>(-1) || k == 0) {
            st = std::mbstate_t{};
            k = 1;
        }
        if (pos + k > most)
            break;
        pos += k;
    }
    return pos;
}

size_t kvConv_narrowCharBytes(std::string_view text)
{
    std::mbstate_t st{};
    size_t k = text.empty() ? 0 : std::mbrlen(text.data(), text.size(), &st);
    return k == 0 || k == static_cast<size_t>(-1) || k == static_cast<size_t>(-2) ? 1 : k;
}

size_t kvConv_narrowBytesForUnits(const char* text, size_t units)
{
    std::mbstate_t st{};
    size_t pos = 0, produced = 0;
    while (produced < units && text[pos]) {
        wchar_t wc = 0;
        size_t k = std::mbrtowc(&wc, text + pos, MB_CUR_MAX, &st);
        size_t u = 1;
        if (k == static_cast<size_t>(-1) || k == static_cast<size_t>(-2) || k == 0) {
            st = std::mbstate_t{};
            k = 1;
        } else if (static_cast<unsigned long>(wc) >= 0x10000) {
            u = 2;
        }
        if (produced + u > units)
            break;
        produced += u;
        pos += k;
    }
    return pos;
}

// ---- one byte at a time -----------------------------------------------------------

// The bytes at the start of those held that may make one character: 0 while
// they are the beginning of a longer one, 1 for a byte that begins none (or
// whose character is cut short at the end).
size_t KvConvDecoder::firstCharBytes(bool atEnd) const
{
    size_t n;
    if (m_form == UTF8) {
        n = utf8SequenceBytes(m_held[0]);
        // A byte that does not continue the sequence ends it: its lead
        // alone is decided.
        for (size_t k = 1; k < std::min(n, m_held.size()); ++k)
            if (!isContinuationByte(m_held[k]))
                return 1;
    } else {
        // A single-byte code page has no sequences.
        if (MB_CUR_MAX == 1)
            return 1;
        std::mbstate_t st{};
        n = std::mbrlen(m_held.data(), m_held.size(), &st);
        if (n == static_cast<size_t>(-2))
            n = m_held.size() + 1;  // goes on
        else if (n == static_cast<size_t>(-1))
            n = 0;
    }
    if (n == 0)
        return 1;
    if (n > m_held.size())
        return atEnd ? 1 : 0;
    return n;
}

std::u16string KvConvDecoder::decode(size_t bytes) const
{
    std::string_view text(m_held.data(), bytes);
    return m_form == UTF8 ? kvConv_fromUTF8(text) : kvConv_fromNarrow(text);
}

int KvConvDecoder::next(WChar units[2], bool atEnd)
{
    if (m_held.empty())
        return 0;
    size_t bytes = 1;
    std::u16string chars;
    if (static_cast<unsigned char>(m_held[0]) < 0x80) {
        // ASCII is itself in every form here (and a zero byte is U+0000).
        chars.assign(1, static_cast<char16_t>(m_held[0]));
    } else {
        bytes = firstCharBytes(atEnd);
        if (bytes == 0)
            return 0;
        chars = decode(bytes);
        bool oneChar =
            chars.size() == 1 || (chars.size() == 2 && isHighSurrogate(chars[0]) && isLowSurrogate(chars[1]));
        if (bytes > 1 && !oneChar) {
            // The bytes are no character (an overlong form, an encoded
            // surrogate): as in the whole text, the first byte is U+FFFD and
            // the next starts afresh.
            bytes = 1;
            chars = decode(1);
        }
        if (chars.empty())
            chars.assign(1, u'\uFFFD');
    }
    int n = chars.size() == 2 ? 2 : 1;
    std::copy_n(chars.begin(), n, units);
    m_held.erase(0, bytes);
    return n;
}
