// usersFunc: texts made from a user's full name, and the conversions of profile texts.
#pragma once
#include <string>

#include "tlTypes.h"

struct TLLIB_LINKEDLISTNODE;

// The first blank-separated word of the full name, at most 64 characters,
// its first letter upper-case, into out (65 units). Nothing for a null
// argument.
void usersFunc_getFirstName(TChar* out, const TChar* fullName);
// The first letter upper-cased and the character after the first blank as
// it is ("Jane Smith" gives "JS", "jane smith" "Js") into out (3 units).
void usersFunc_getInitials(TChar* out, const TChar* fullName);

// List callbacks of the look-ups by login and full name (user data: the
// narrow name); 1 on a match, ignoring case.
int usersFunc_matchLoginName(void* member, void* name);
int usersFunc_matchFullName(void* member, void* name);
// The counter record of usersFunc_countNumLoginMatches.
struct UsersLoginCount
{
    const char* login;
    int count;
};
// List callback: counts members whose login equals exactly (bytes); 0.
int usersFunc_countNumLoginMatches(void* member, void* counter);
// tlList_sort comparison: swap when the second login sorts before the first
// (unsigned bytes); nothing sorts before the list's head; 0x8000 for a null
// argument.
int usersFunc_sortUsersList(bool* swap, TLLIB_LINKEDLISTNODE* first, TLLIB_LINKEDLISTNODE* second, void* userData);
