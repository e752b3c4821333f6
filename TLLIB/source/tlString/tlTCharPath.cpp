// The product's text as a file-system path and back (see tlTCharPath.h).
#include "tlTCharPath.h"

#include <climits>

#include "mdlCnv.h"

namespace {

bool isHighSurrogate(TChar c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(TChar c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::filesystem::path tlTCharPath_fromText(std::u16string_view text)
{
    // A UTF-16 unit gives at most 3 bytes of UTF-8 (a pair gives 4 for 2).
    if (text.empty() || text.size() > (static_cast<size_t>(INT_MAX) - 1) / 3)
        return {};
    std::string bytes(text.size() * 3 + 1, '\0');
    int written = mdlCnv_convertUnicodeToUtf8(text.data(), static_cast<int>(text.size()), bytes.data(),
                                              static_cast<int>(bytes.size()));
    bytes.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return std::filesystem::path(std::move(bytes));
}

std::filesystem::path tlTCharPath_fromText(const TChar* text)
{
    return text ? tlTCharPath_fromText(std::u16string_view(text)) : std::filesystem::path();
}

std::u16string tlTCharPath_toText(const std::filesystem::path& path)
{
    const std::string& bytes = path.native();
    if (bytes.empty() || bytes.size() >= static_cast<size_t>(INT_MAX))
        return {};
    // Every byte gives at most one unit (a 4-byte sequence gives 2).
    std::u16string text(bytes.size() + 1, u'\0');
    int written = mdlCnv_convertUtf8ToUnicode(bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                              static_cast<int>(text.size()));
    text.resize(written > 0 ? static_cast<size_t>(written - 1) : 0);
    return text;
}

size_t tlTCharPath_wholeLength(std::u16string_view text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    if (limit > 0 && isHighSurrogate(text[limit - 1]) && isLowSurrogate(text[limit]))
        return limit - 1;
    return limit;
}
