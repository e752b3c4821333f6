// The users file and the user list.
#include "users.h"

// seam: until the user manager lands. Nothing blocks saving yet.
bool users_isSaveSettingsBlocked()
{
    return false;
}
