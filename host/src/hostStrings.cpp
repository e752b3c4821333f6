// Comparisons without regard to case (see hostStrings.h).
#include "hostStrings.h"

#include <cwctype>

namespace {

// Folds A to Z only and leaves other units alone, so the result does not depend on the locale.
template <typename C>
C lowerAscii(C c)
{
    return c >= C('A') && c <= C('Z') ? static_cast<C>(c - C('A') + C('a')) : c;
}

template <typename C>
bool equalAscii(std::basic_string_view<C> a, std::basic_string_view<C> b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    return true;
}

}  // namespace

WChar hostStrings_lowerUnit(WChar c)
{
    // Half of a surrogate pair is no character by itself, so it passes through unfolded.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    wint_t l = std::towlower(static_cast<wint_t>(c));
    // A result that does not fit in one 16-bit unit is dropped in favour of the original.
    return l <= 0xFFFF ? static_cast<WChar>(l) : c;
}

bool hostStrings_equalNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (hostStrings_lowerUnit(a[i]) != hostStrings_lowerUnit(b[i]))
            return false;
    return true;
}

int hostStrings_compareNoCase(std::u16string_view a, std::u16string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        WChar x = hostStrings_lowerUnit(a[i]), y = hostStrings_lowerUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // Strings equal apart from case are ordered by their raw units, so 0 means identical: "Ab"
    // against "ab" gives -1, although hostStrings_equalNoCase calls them equal.
    int ordinal = a.compare(b);
    return ordinal < 0 ? -1 : ordinal > 0 ? 1 : 0;
}

bool hostStrings_equalAsciiNoCase(std::string_view a, std::string_view b) { return equalAscii(a, b); }

bool hostStrings_equalAsciiNoCase(std::u16string_view a, std::u16string_view b) { return equalAscii(a, b); }
