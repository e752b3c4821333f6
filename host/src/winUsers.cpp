/*
 * Looks up user accounts by current user id, by name or as a list of ordinary users. They come
 * from the system's account database, or from a file in passwd format when TRELVAMOND_PASSWD names
 * one.
 */
#include "winUsers.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Copies the texts, since the C library reuses the entry's storage at the next read. The full name
// is the part of the comment field before the first comma: "Full Name,Room 4" gives "Full Name".
winUsers_Account accountOf(const struct passwd* p)
{
    winUsers_Account a;
    a.name = p->pw_name ? p->pw_name : "";
    std::string gecos = p->pw_gecos ? p->pw_gecos : "";
    a.fullName = gecos.substr(0, gecos.find(','));
    a.uid = static_cast<UInt32>(p->pw_uid);
    return a;
}

// Every entry of the database, in its order.
std::vector<winUsers_Account> allAccounts()
{
    std::vector<winUsers_Account> list;
    const char* file = std::getenv("TRELVAMOND_PASSWD");
    if (file && *file) {
        FILE* f = std::fopen(file, "r");
        // A named file that cannot be opened gives no accounts; the system's database is not used
        // instead.
        if (!f)
            return list;
        while (struct passwd* p = fgetpwent(f))
            list.push_back(accountOf(p));
        std::fclose(f);
        return list;
    }
    setpwent();
    while (struct passwd* p = getpwent())
        list.push_back(accountOf(p));
    endpwent();
    return list;
}

}  // namespace

bool winUsers_current(winUsers_Account* account)
{
    UInt32 uid = static_cast<UInt32>(getuid());
    const char* file = std::getenv("TRELVAMOND_PASSWD");
    if (!(file && *file)) {
        struct passwd entry;
        struct passwd* found = nullptr;
        char buffer[4096];
        // A result of 0 with found still null means there is no such user. found points into the
        // local entry and buffer, so it is copied before returning.
        if (getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) != 0 || !found)
            return false;
        if (account)
            *account = accountOf(found);
        return true;
    }
    for (const winUsers_Account& a : allAccounts()) {
        if (a.uid == uid) {
            if (account)
                *account = a;
            return true;
        }
    }
    return false;
}

bool winUsers_find(const char* name, winUsers_Account* account)
{
    if (!name)
        return false;
    for (const winUsers_Account& a : allAccounts()) {
        if (a.name == name) {
            if (account)
                *account = a;
            return true;
        }
    }
    return false;
}

std::vector<winUsers_Account> winUsers_listNormal()
{
    std::vector<winUsers_Account> normal;
    // Takes the superuser and ids 1000 to 59999; 999 and 60000 are left out.
    for (const winUsers_Account& a : allAccounts())
        if (a.uid == 0 || (a.uid >= 1000 && a.uid < 60000))
            normal.push_back(a);
    return normal;
}
