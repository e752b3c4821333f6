// usersFunc: texts made from a user's full name.
#pragma once
#include "tlTypes.h"

// The first blank-separated word of the full name, at most 64 characters,
// its first letter upper-case, into out (65 units). Nothing for a null
// argument.
void usersFunc_getFirstName(TChar* out, const TChar* fullName);
// The first letter upper-cased and the character after the first blank as
// it is ("Jane Smith" gives "JS", "jane smith" "Js") into out (3 units).
void usersFunc_getInitials(TChar* out, const TChar* fullName);
