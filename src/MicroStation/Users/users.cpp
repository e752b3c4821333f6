// users: the users file and the user list.
#include "users.h"

#include <cstring>
#include <string>

#include "mainSettings.h"
#include "tlList.h"

namespace
{
struct UsersHarness
{
    bool handed = false;       // a users file "exists"
    bool unreadable = false;   // ... but cannot be read
    std::vector<UserProfile> users;
};

UsersHarness& harness()
{
    static UsersHarness h;
    return h;
}
}  // namespace

int users_readConfigDefinedPasswordFile(DICTIONARY_SETTINGS* settings)
{
    if (!settings)
        return TLLIB_ERROR;
    tlList_destroy(&settings->userList);
    const UsersHarness& h = harness();
    if (!h.handed && !h.unreadable)
        return TLLIB_ERROR;
    settings->userList = tlList_create(sizeof(UserProfile), 0, 0, 0);
    if (h.unreadable)
        return TLLIB_ERROR;
    for (const UserProfile& user : h.users)
        tlList_insertAfterMemberIndex(settings->userList, -1, 1, &user);
    return TLLIB_SUCCESS;
}

int users_buildDisplayName(char* out, const char* name, const char* other, int size)
{
    if (!out || !name || !other || size <= 0)
        return TLLIB_ERROR;
    std::string text = name;
    if (*other)
        text += std::string(" (") + other + ")";
    if (static_cast<int>(text.size()) >= size)
        return TLLIB_ERROR;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return TLLIB_SUCCESS;
}

bool users_isSaveSettingsBlocked() { return false; }

void usersHarness_setUsers(const std::vector<UserProfile>& users)
{
    harness().handed = true;
    harness().unreadable = false;
    harness().users = users;
}

void usersHarness_setFileUnreadable()
{
    harness().unreadable = true;
    harness().users.clear();
}

void usersHarness_reset() { harness() = UsersHarness(); }

const std::vector<UserProfile>* usersHarness_users() { return harness().handed ? &harness().users : nullptr; }
