// example_login: a user's one-time login with the password kept, as the
// batch report of the example needs it, without the login dialog.
//
//   example_login SETTINGS USERS LOGIN PASSWORD
//
// Reads the user settings file SETTINGS (written by an earlier session),
// checks PASSWORD against the users file USERS as the login dialog does and
// writes the settings file again as the login leaves it when the user may
// keep the password and asks to: the user's login name and login key, so
// that an unattended run logs in as that user. Exit status 0, or 1 with a
// message on standard error.
#include <cstdio>
#include <cstring>
#include <string>

#include "hostStrings.h"
#include "mainSettings.h"
#include "settingsFile.h"
#include "settingsTable.h"
#include "tlList.h"
#include "users.h"
#include "usersPassword.h"
#include "usersTypes.h"

namespace {

std::u16string wide(const char* text)
{
    WString out;
    BeStringUtilities::Utf8ToWChar(out, text, std::strlen(text));
    return out;
}

int fail(const char* what, const char* argument)
{
    std::fprintf(stderr, "example_login: %s '%s'\n", what, argument);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fputs("usage: example_login SETTINGS USERS LOGIN PASSWORD\n", stderr);
        return 2;
    }
    std::u16string settings = wide(argv[1]);
    settingsTable_applyDefaults();
    if (!settingsFile_read(settings.c_str()))
        return fail("cannot read the settings file", argv[1]);
    TLLIB_LINKEDLISTNODE* users = tlList_create(sizeof(UserProfile), 0, 2, 0);
    const UserProfile* user = nullptr;
    if (users_readUserFile(users, wide(argv[2]).c_str()) == 0)
        user = users_getProfileFromLoginName(users, wide(argv[3]).c_str());
    bool keyed = user && (user->privileges & USERPRIV_RETAIN_PASSWORD) &&
                 usersPassword_verifyPassword(user->passwordCheck, argv[4], gSettings.LoginKey);
    tlList_destroy(&users);
    if (!keyed)
        return fail("no user who may keep a password logs in as", argv[3]);
    std::strncpy(gSettings.User, argv[3], sizeof gSettings.User - 1);
    // As the login leaves it: logged in, allowed to keep the password, and
    // asking to.
    gSettings.biDisciplineLogin = 1;
    gSettings.ulLoginFlags |= LOGINFLAG_KEEP_PASSWORD;
    gSettings.StorePassword = 1;
    if (!settingsFile_write(settings.c_str()))
        return fail("cannot write the settings file", argv[1]);
    return 0;
}
