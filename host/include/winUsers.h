// The accounts of this computer, read from the password database, in place
// of the Windows network user functions.
//
// The database is the system's (getpwent/getpwuid), or the passwd-format
// file named by the environment variable TRELVAMOND_PASSWD when it is set
// (tests give one with known users). An account's full name is the first
// comma-separated field of its comment (GECOS) field.
#pragma once
#include <string>
#include <vector>

#include "msTypes.h"

struct winUsers_Account
{
    std::string name;      // login name
    std::string fullName;  // may be empty
    UInt32 uid = 0;
};

// The account of the process's user (its real user id). false when the
// database has no entry for it.
bool winUsers_current(winUsers_Account* account);

// The account with that login name (exact case). false when there is none.
bool winUsers_find(const char* name, winUsers_Account* account);

// The normal accounts in the database's order: the administrator (uid 0) and
// the ordinary users (uid 1000 to 59999); system accounts and "nobody" are
// left out.
std::vector<winUsers_Account> winUsers_listNormal();
