// usersFunc: texts made from a user's full name, and the conversions of profile texts.
#include "usersFunc.h"

#include "tlConv.h"
#include "tlList.h"
#include "tlTChar.h"
#include "usersTypes.h"

#include <cctype>
#include <cstring>
#include <cwctype>
#include <string_view>

namespace {
// Maps one 16-bit unit at a time, by the C locale in force, so a letter that this locale does not
// know comes back unchanged.
TChar upper(TChar c) { return static_cast<TChar>(std::towupper(static_cast<wint_t>(c))); }

// Walks both strings in step and returns the difference of the first pair of lower-cased bytes
// that differ, or 0 when both end together. "Ab" and "aB" give 0; "abc" against "ab" gives 99 - 0
// = 99. Neither pointer may be null, so the callers check first.
int caseCompare(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // The cast matters: std::tolower is undefined for negative values, which a plain char
        // above 127 can become.
        int x = std::tolower(static_cast<unsigned char>(*a));
        int y = std::tolower(static_cast<unsigned char>(*b));
        // When one string is shorter, its terminator differs from the other byte and ends the
        // loop; when both end together, x is 0 and ends it. Neither string is read past its
        // terminator.
        if (x != y || !x)
            return x - y;
    }
}
}  // namespace

int usersFunc_matchLoginName(void* member, void* name)
{
    // A list entry without a member counts as no match, so the list's head is passed over. Case is
    // ignored here, whereas usersFunc_countNumLoginMatches compares exactly: "ANN" finds "ann"
    // here but is not counted there.
    return member && name && caseCompare(static_cast<UserProfile*>(member)->login, static_cast<char*>(name)) == 0;
}

int usersFunc_matchFullName(void* member, void* name)
{
    // Keeps the same null rule as the login look-up, but compares the whole full name, blanks
    // included.
    return member && name && caseCompare(static_cast<UserProfile*>(member)->fullName, static_cast<char*>(name)) == 0;
}

int usersFunc_countNumLoginMatches(void* member, void* counter)
{
    // The counter is only ever added to, so the caller sets count to its starting value before the
    // walk, and login must stay valid until the walk ends.
    auto* count = static_cast<UsersLoginCount*>(counter);
    if (member && count && count->login && std::strcmp(static_cast<UserProfile*>(member)->login, count->login) == 0)
        ++count->count;
    // The result is 0 for a counted member too, unlike the look-up callbacks, which return 1 on a
    // match; the total is handed back through the record alone.
    return 0;
}

// The comparison is strict, so equal logins ask for no swap and keep their order. It goes by
// bytes, so capitals come before small letters: with "bob" first and "Ann" second, 'A' (65) is
// below 'b' (98) and *swap becomes true.
int usersFunc_sortUsersList(bool* swap, TLLIB_LINKEDLISTNODE* first, TLLIB_LINKEDLISTNODE* second, void*)
{
    // On this path *swap is not written, so the caller must look at the result before using it.
    if (!swap || !first || !second)
        return TLLIB_ERROR;
    // The list's head has no member: nothing sorts before it.
    *swap = first->member && second->member &&
            std::strcmp(static_cast<UserProfile*>(second->member)->login,
                        static_cast<UserProfile*>(first->member)->login) < 0;
    // Success only says that *swap was set, to true or to false.
    return TLLIB_SUCCESS;
}

void usersFunc_getFirstName(TChar* out, const TChar* fullName)
{
    // Returns with out untouched, so a caller that may pass a null name needs to have filled out
    // beforehand.
    if (!out || !fullName)
        return;
    std::u16string_view name(fullName);
    // Only the blank character separates words; a tab stays part of the word. For an empty or
    // all-blank name start is moved to the end, where substr is still valid and gives an empty
    // word, so out becomes an empty string.
    size_t start = name.find_first_not_of(u' ');
    if (start == std::u16string_view::npos)
        start = name.size();
    // For "  jane smith" start is 2 and end is 6, which gives the 4 units "jane". Without a
    // further blank the word runs to the end of the name.
    size_t end = name.find(u' ', start);
    std::u16string_view word = name.substr(start, (end == std::u16string_view::npos ? name.size() : end) - start);
    // The cut has to come before the copy: with at most 64 units kept, the terminator written at
    // out[word.size()] still fits the 65 units of the buffer.
    word = word.substr(0, tlConv_wholeUnits(word, 64));
    // Units after the first are copied as they are, so "mcDonald" becomes "McDonald".
    for (size_t i = 0; i < word.size(); ++i)
        out[i] = i == 0 ? upper(word[i]) : word[i];
    out[word.size()] = 0;
}

void usersFunc_getInitials(TChar* out, const TChar* fullName)
{
    // As in usersFunc_getFirstName, out is left as it was for a null argument.
    if (!out || !fullName)
        return;
    // Here n counts the units written. It reaches 2 at most, which with the terminator gives the 3
    // units that out must hold. An empty name leaves n at 0 and out an empty string.
    std::u16string_view name(fullName);
    size_t n = 0;
    if (!name.empty())
        out[n++] = upper(name[0]);
    // Only the first blank counts, so "Jane Ann Smith" gives "JA". The bound check covers a blank
    // at the very end: for "Jane " blank is 4, and 4 + 1 is not below the size 5, so the result is
    // just "J".
    size_t blank = name.find(u' ');
    if (blank != std::u16string_view::npos && blank + 1 < name.size())
        out[n++] = name[blank + 1];
    out[n] = 0;
}
