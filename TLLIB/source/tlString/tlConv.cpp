// Text encodings in one place (see tlConv.h). The encodings themselves are
// the host's conversions (mdlCnv), so each rule has one implementation; this
// module adds the whole-text results and the buffer forms that report a cut.
#include "tlConv.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "mdlCnv.h"

namespace {

bool isHighSurrogate(TChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest length of at most limit units that does not end inside a
// surrogate pair.
size_t wholeUnits(std::u16string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    if (limit > 0 && isHighSurrogate(text[limit - 1]))
        return limit - 1;
    return limit;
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

// Writes the first keep units of text and the terminator; success when that
// is the whole text.
template <typename Unit>
int copyBeginning(Unit* output, std::basic_string_view<Unit> text, size_t keep)
{
    std::memmove(output, text.data(), keep * sizeof(Unit));
    output[keep] = 0;
    return keep == text.size() ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// The whole text through one of the host's conversions, into a result with
// room for perUnit output units per input unit and the terminator.
template <typename In, typename Out>
std::basic_string<Out> convertWith(int (*convert)(const In*, int, Out*, int), std::basic_string_view<In> text,
                                   size_t perUnit)
{
    if (text.empty() || text.size() > (static_cast<size_t>(INT_MAX) - 1) / perUnit)
        return {};
    std::basic_string<Out> out(text.size() * perUnit + 1, Out());
    int written = convert(text.data(), static_cast<int>(text.size()), out.data(), static_cast<int>(out.size()));
    out.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return out;
}

}  // namespace

// ---- whole text ----------------------------------------------------------------

std::string tlConv_toUTF8(std::u16string_view text)
{
    // A UTF-16 unit gives at most 3 bytes of UTF-8 (a pair gives 4 for 2).
    return convertWith(mdlCnv_convertUnicodeToUtf8, text, 3);
}

std::string tlConv_toUTF8(const TChar* text)
{
    return text ? tlConv_toUTF8(std::u16string_view(text)) : std::string();
}

std::u16string tlConv_fromUTF8(std::string_view text)
{
    // Every byte gives at most one unit (a 4-byte sequence gives 2).
    return convertWith(mdlCnv_convertUtf8ToUnicode, text, 1);
}

std::u16string tlConv_fromUTF8(const char* text)
{
    return text ? tlConv_fromUTF8(std::string_view(text)) : std::u16string();
}

std::string tlConv_toNarrow(std::u16string_view text)
{
    // A unit gives at most MB_CUR_MAX bytes (a pair gives one character).
    return convertWith(mdlCnv_convertUnicodeToMultibyte, text, MB_CUR_MAX);
}

std::string tlConv_toNarrow(const TChar* text)
{
    return text ? tlConv_toNarrow(std::u16string_view(text)) : std::string();
}

std::u16string tlConv_fromNarrow(std::string_view text)
{
    // Every byte gives at most one unit (a 4-byte character gives 2).
    return convertWith(mdlCnv_convertMultibyteToUnicode, text, 1);
}

std::u16string tlConv_fromNarrow(const char* text)
{
    return text ? tlConv_fromNarrow(std::string_view(text)) : std::u16string();
}


std::u16string tlConv_fromNarrowField(const char* field, size_t size)
{
    return field ? tlConv_fromNarrow(std::string_view(field, strnlen(field, size))) : std::u16string();
}

std::u16string tlConv_cutAt(std::u16string_view text, size_t units)
{
    return std::u16string(text.substr(0, wholeUnits(text, units)));
}

// ---- into a caller's buffer ----------------------------------------------------

int tlConv_copyN(TChar* output, size_t capacity, std::u16string_view text)
{
    if (!output || capacity == 0)
        return TLLIB_ERROR;
    text = text.substr(0, std::min(text.size(), text.find(u'\0')));
    return copyBeginning(output, text, wholeUnits(text, capacity - 1));
}

int tlConv_copyUTF8N(char* output, size_t capacity, std::string_view text)
{
    if (!output || capacity == 0)
        return TLLIB_ERROR;
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    return copyBeginning(output, text, wholeUTF8(text, capacity - 1));
}

int tlConv_copyNarrowN(char* output, size_t capacity, std::string_view text)
{
    if (!output || capacity == 0)
        return TLLIB_ERROR;
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    // A single-byte code page has no sequences; the multi-byte one of this
    // system is UTF-8.
    size_t keep = MB_CUR_MAX == 1 ? std::min(text.size(), capacity - 1) : wholeUTF8(text, capacity - 1);
    return copyBeginning(output, text, keep);
}

int tlConv_toUTF8N(char* output, size_t capacity, const TChar* text)
{
    return tlConv_copyUTF8N(output, capacity, tlConv_toUTF8(text));
}

int tlConv_fromUTF8N(TChar* output, size_t capacity, const char* text)
{
    return tlConv_copyN(output, capacity, tlConv_fromUTF8(text));
}

int tlConv_toNarrowN(char* output, size_t capacity, const TChar* text)
{
    return tlConv_copyNarrowN(output, capacity, tlConv_toNarrow(text));
}

int tlConv_fromNarrowN(TChar* output, size_t capacity, const char* text)
{
    return tlConv_copyN(output, capacity, tlConv_fromNarrow(text));
}
