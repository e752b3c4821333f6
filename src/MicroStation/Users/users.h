// users: the users file and the user list.
//
// The users file is not read yet: until the users subsystem exists, the
// user list comes from a test harness through the C++ interface below, and
// nothing the plug-in reads (a file, a configuration value, a key-in) can
// fill it.
#pragma once
#include <vector>

#include "usersTypes.h"

struct DICTIONARY_SETTINGS;

// Reads the users file into settings->userList (UserProfile members). 0
// with the list the harness handed over; 0x8000 and no list when none was
// handed (no users file); 0x8000 with an empty list when the harness marks
// the file unreadable (a file that exists but could not be read).
// seam: until the users subsystem lands
int users_readConfigDefinedPasswordFile(DICTIONARY_SETTINGS* settings);
// "<name> (<other>)", or the name alone when other is empty, into out of
// size bytes; 0, or 0x8000 for a null argument or a text that does not fit.
int users_buildDisplayName(char* out, const char* name, const char* other, int size);
// True while saving of the settings file is blocked (never, until the user
// manager exists).
bool users_isSaveSettingsBlocked();

// ---- test harness ------------------------------------------------------------------
// The users "in the file": a copy is kept. Handing a list also clears the
// unreadable mark.
void usersHarness_setUsers(const std::vector<UserProfile>& users);
// The users file exists but cannot be read.
void usersHarness_setFileUnreadable();
// Back to "no users file".
void usersHarness_reset();
// The profiles handed over (the automatic login's only profile).
const std::vector<UserProfile>* usersHarness_users();
