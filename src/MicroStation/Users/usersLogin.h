// usersLogin: logging a user of the user list in (users_login), the
// automatic login's own rule, and the names of the active login.
#pragma once
#include "tlList.h"
#include "tlTypes.h"
#include "usersTypes.h"

// What proves a login: the typed password, a remembered login key (the
// settings file's LoginKey), or nothing (groups).
struct UsersCredential
{
    enum Kind
    {
        None,
        Password,
        Key
    } kind = None;
    const char* text = nullptr;
};

// Finds the login in the list (exact compare) and checks the credential:
// against the key check when the profile has one, else a typed password by
// its 32-bit hash; an empty password or none only for a group with the
// group flag. Fills out (and, on a key-checked success, keyOut with the
// login key, 64 bytes, may be null). 0, or 0x8000 after the refusal box.
int users_getUserProfile(TLLIB_LINKEDLISTNODE* list, UserProfile* out, const TChar* login,
                         const UsersCredential& credential, bool reportUser, bool certifyUser, bool signingUser,
                         bool groupLogin, char* keyOut = nullptr);
// Logs the user in to the discipline (native) or the database, inside the
// log section "Trelvamond Login". A typed password that passed only the
// 32-bit rule keys nothing: in graphics mode the user is asked to set the
// password anew (usersDialog_renewOldRulePassword); otherwise the profile
// is left as it is. 0 or 0x8000.
int users_login(const char* user, const UsersCredential& credential, const char* database, const char* discipline,
                const TChar* fileDsnList, bool reportUser, bool certifyUser, bool signingUser, bool groupLogin);
// 0x8000 without a login when no built-in user is set and the user is
// empty or both names are empty; otherwise users_login.
int users_autoLogin(const char* user, const UsersCredential& credential, const char* database, const char* discipline,
                    const TChar* fileDsnList, bool reportUser, bool certifyUser, bool signingUser, bool groupLogin);
// The discipline name with native storage, else the database name.
const char* login_getActiveDataTypeNameP();
// The standard name while logged in, else null.
const char* login_getActiveStandardNameP();
// The first login's timer callback: cancels the timer and starts the
// discipline update with _TRELVAMOND_DISCIPLINES_URL (none when it is not
// defined) and _TRELVAMOND_DISCIPLINES_PROXY.
void login_startDisciplineUpdate(int timer);
