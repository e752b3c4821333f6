// The product's text as a file-system path and back (see tlTCharPath.h).
#include "tlTCharPath.h"

#include "tlConv.h"

namespace {

bool isHighSurrogate(TChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(TChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

// The encodings are tlConv's, which never throws and replaces half a pair or
// a stray byte with U+FFFD.
std::filesystem::path tlTCharPath_fromText(std::u16string_view text)
{
    return std::filesystem::path(tlConv_toUTF8(text));
}

std::filesystem::path tlTCharPath_fromText(const TChar* text) { return std::filesystem::path(tlConv_toUTF8(text)); }

std::u16string tlTCharPath_toText(const std::filesystem::path& path) { return tlConv_fromUTF8(path.native()); }

size_t tlTCharPath_wholeLength(std::u16string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    if (limit > 0 && isHighSurrogate(text[limit - 1]) && isLowSurrogate(text[limit]))
        return limit - 1;
    return limit;
}
