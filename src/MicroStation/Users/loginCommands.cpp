// loginCommands: the login key-ins the start-up sequence and the workspace
// hook queue.
#include "loginCommands.h"

#include <cstring>

#include "disciplineFile.h"
#include "mainSettings.h"
#include "server.h"
#include "standard.h"
#include "users.h"

namespace
{
// The profile of the remembered user; null when there is none.
const UserProfile* rememberedProfile()
{
    const std::vector<UserProfile>* users = usersHarness_users();
    if (!users)
        return nullptr;
    if (!gSettings.User[0])
        return users->size() == 1 ? &users->front() : nullptr;
    for (const UserProfile& user : *users)
        if (std::strcmp(user.login, gSettings.User) == 0)
            return &user;
    return nullptr;
}
}  // namespace

int loginCommands_loginRemembered()
{
    const UserProfile* profile = rememberedProfile();
    if (!profile || !standard_exists(gSettings.cStandardA) || !disciplineFile_dirExists(gSettings.Discipline))
        return TLLIB_ERROR;
    disciplineFile_processCfgFile();
    gSettings.userProfile = *profile;
    std::strncpy(gSettings.User, profile->login, sizeof(gSettings.User) - 1);
    gSettings.Type = 1;
    gSettings.storageMode = StorageMode_Native;
    gSettings.biDisciplineLogin = 1;
    return TLLIB_SUCCESS;
}

int cmd_trelvamond_database_autologin(const TChar*)
{
    loginCommands_loginRemembered();
    return 0;
}

int cmd_trelvamond_database_connect(const TChar*)
{
    server_openConnectDialog();
    return 0;
}

int cmd_trelvamond_database_disconnect(const TChar*)
{
    server_disconnectDatabase();
    return 0;
}

int cmd_trelvamond_database_users(const TChar*) { return 0; }

int cmd_trelvamond_standard_empty(const TChar*) { return 0; }
