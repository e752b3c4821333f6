// users: the users file and the user list.
#pragma once

// True while saving of the settings file is blocked.
bool users_isSaveSettingsBlocked();
