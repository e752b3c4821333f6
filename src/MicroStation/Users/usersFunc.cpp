// usersFunc: texts made from a user's full name.
#include "usersFunc.h"

#include <cwctype>
#include <string_view>

namespace {
TChar upper(TChar c) { return static_cast<TChar>(std::towupper(static_cast<wint_t>(c))); }
}  // namespace

// seam: until the users subsystem lands (complete as its contract reads).
void usersFunc_getFirstName(TChar* out, const TChar* fullName)
{
    if (!out || !fullName)
        return;
    std::u16string_view name(fullName);
    size_t start = name.find_first_not_of(u' ');
    if (start == std::u16string_view::npos)
        start = name.size();
    size_t end = name.find(u' ', start);
    std::u16string_view word = name.substr(start, (end == std::u16string_view::npos ? name.size() : end) - start);
    word = word.substr(0, 64);
    for (size_t i = 0; i < word.size(); ++i)
        out[i] = i == 0 ? upper(word[i]) : word[i];
    out[word.size()] = 0;
}

// seam: until the users subsystem lands (complete as its contract reads).
void usersFunc_getInitials(TChar* out, const TChar* fullName)
{
    if (!out || !fullName)
        return;
    std::u16string_view name(fullName);
    size_t n = 0;
    if (!name.empty())
        out[n++] = upper(name[0]);
    size_t blank = name.find(u' ');
    if (blank != std::u16string_view::npos && blank + 1 < name.size())
        out[n++] = name[blank + 1];
    out[n] = 0;
}
