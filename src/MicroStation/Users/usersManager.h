// usersManager: the user manager's rules that do not need its dialog: a new
// profile and the validation of the list before it is written. The dialog
// (21) itself, which selects the offending row and adds the new row, is not
// built yet.
#pragma once
#include "tlList.h"
#include "usersTypes.h"

// The profile "New" makes: a copy of the template (null: zeroed), password
// included; a group "New Group" without the administrator and modify-standard
// rights; a user "NewUser" ("First Last"); the first user of an empty list
// "admin" with 0x151F added and the database as locked discipline and
// reporting database.
UserProfile users_newProfile(const UserProfile* templ, bool group, bool listEmpty, const char* database);
// Validates the list in the user manager's order; the first failure shows
// its message and gives its row (from 1; 0 for an empty list) in
// offendingRow (may be null). 1 when the list may be written, else 0. A
// confirmation that does not match empties both hashes of that profile's
// confirmation (the dialog's two password fields).
int users_verifyAllUserSettings(TLLIB_LINKEDLISTNODE* list, int* offendingRow);
