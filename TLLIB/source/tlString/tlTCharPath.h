// tlTCharPath: the product's text (TChar, UTF-16) as a file-system path and
// back. The standard library's own conversion of UTF-16 to a path throws on
// half a surrogate pair, which nothing above expects; these never throw
// (short of memory). Like the host's conversions (mdlCnv), a unit that is
// half a pair, or a byte of a file name that is not UTF-8, becomes U+FFFD, so
// a broken name is simply not found instead of ending the session. Paths are
// UTF-8, as the standard library writes them on this system.
#pragma once
#include "tlTypes.h"
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The path of text (up to its end or its first terminator); empty for null.
std::filesystem::path tlTCharPath_fromText(std::u16string_view text);
std::filesystem::path tlTCharPath_fromText(const TChar* text);
// The path's text.
std::u16string tlTCharPath_toText(const std::filesystem::path& path);
// The longest length of at most limit units that does not end inside a
// surrogate pair: where a text may be cut without leaving half a character.
size_t tlTCharPath_wholeLength(std::u16string_view text, size_t limit);
