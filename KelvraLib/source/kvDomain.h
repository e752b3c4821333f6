// kvDomain: the login name and the users of this computer, through the
// host's account database (winUsers.h) in place of the Windows network user
// functions. Texts are narrow; lists come from the C runtime heap.
#pragma once
#include "msTypes.h"

// The logged-on user's display name (the account's full name) into out (size
// bytes); when the account has no full name, its account name (the domain
// part of "COMPUTER\account" removed). 0; 0 for a null out; 234 when the name
// does not fit (out empty); 1332 when the user has no account entry.
int kvDomain_getCurrentLoginName(char* out, UInt32 size);
// The full name of user (null: the logged-on user, whose account name is
// written first as the fall-back) on server (null, empty or this computer's
// name, with or without a leading "\\\\") into out (256 bytes: a longer name is
// cut to 255). 0; 0 for a null out; 2221 when the user is unknown, 2351 for
// another server, 87 for a name of 256 characters or more.
int kvDomain_getUserFullName(const char* server, char* out, const char* user);
// Lists the normal accounts of server (as above; another server gives an
// empty list): account names and full names, each array and text a separate
// C-runtime block. The array pointers (either may be null) are set to null
// first; count (may be null) receives the number of entries. Always 0.
int kvDomain_getAllUsers(const char* server, char*** names, char*** fullNames, int* count);
// Frees each non-null text of both arrays (count entries each), then the arrays.
void kvDomain_freeAllUsers(char** names, char** fullNames, int count);
