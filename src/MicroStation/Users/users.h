// users: the users file, the user list and the logged-in user.
//
// The users file is narrow text, one profile a line, fields separated by
// ";" with integrity numbers (tlMath_encodeAString) so that a line edited
// outside the plug-in is refused; its last field keeps the password's key
// check (usersPassword.h). Lists are TLLIB lists of UserProfile members owned
// by their caller; the plug-in's own list is gSettings.userList. Paths are
// wide; profile texts narrow (active code page).
#pragma once
#include <string>

#include "tlList.h"
#include "tlTypes.h"
#include "usersFunc.h"
#include "usersPassword.h"
#include "usersTypes.h"

struct DICTIONARY_SETTINGS;

// ---- the users file ----------------------------------------------------------------
// Destroys settings->userList and reads the users file (_TRELVAMOND_USERS_FILE,
// else "Users/Trelvamond.pwl" in TRELVAMOND_SERVER_DIR; the path is read
// whole and remembered) into a new list. 0x8000 and no list when no file
// exists; 0x8000 with an empty list when it exists but could not be read,
// and when its path cannot be known whole or held (a variable that cannot
// be expanded, more than 255 characters): such a file is never missing.
int users_readConfigDefinedPasswordFile(DICTIONARY_SETTINGS* settings);
// True when the last read found the users file but could not read it.
bool users_userFileUnreadable();
// What the last read found. Only a missing file opens the first installation
// (its user becomes the Administrator); a file that exists but gives no user
// grants nothing.
enum class UsersFileState
{
    Missing,     // no users file exists
    Unreadable,  // it exists but could not be read
    NoLines,     // it holds no profile line
    AllRefused,  // every profile line was refused as changed or corrupted
    HasUsers,
};
UsersFileState users_getUserFileState();
// The number of profile lines the last read refused.
int users_getRefusedLineCount();
// The users file path the last read found, whole (empty before the first
// read); writes go to it only when it could be held.
const TChar* users_getUserFilePath();
// Appends the file's profiles to the list (refused lines are reported and
// skipped) and sorts the list by login. 0; 0x8000 for a null argument or
// when the file cannot be opened and the user gives up retrying.
int users_readUserFile(TLLIB_LINKEDLISTNODE* list, const TChar* path);
// Replaces the file with one line per member (list order), through a
// temporary file in the same folder synced and renamed into place, under the
// file's lock file. Without the lock (held by another, Cancel, no lock file
// possible) nothing is written and the failure is reported ("ERROR: Couldn't
// lock the user profile file: ..."). 0 or 0x8000.
int users_writeUserFile(const TChar* path, TLLIB_LINKEDLISTNODE* list);
// True when the file's bytes differ from those last read or written here.
bool users_userFileChanged(const TChar* path);
// The user manager's save of the list to the remembered path: refused
// ("...was changed by another user after the User Manager opened it.",
// box -119) when the file changed since it was read. 0 or 0x8000.
int users_saveUserManagerList(TLLIB_LINKEDLISTNODE* list);
// users_saveUserManagerList of the plug-in's user list.
int users_profile_applyChanges();
// Change password's save: the profile replaces the member of the same
// login in the plug-in's list; when the file changed since it was read, it
// is read again and only that line changes. 0 or 0x8000.
int users_saveOwnProfile(const UserProfile* profile);
// One line of the users file (without the line end). With the setting
// _TRELVAMOND_USERS_OMIT_OLD_PASSWORD_HASH on, a profile that has the key
// check gets 0 for fields 5 and 6 (clients without the key check cannot log
// it in).
std::string users_formatLine(const UserProfile& profile);
// Whether that setting is on (off unless defined true).
bool users_omitsOldPasswordHash();
// After an interactive login by the 32-bit rule (a profile without a key
// check, whose password may be any of the many that share the hash): the
// password the user set anew goes into the profile's line of the users file
// (hash, length and key check), under the file's lock, when the line still
// holds the password checked at the login; other lines stay as they are.
// The profile and the plug-in's list member get it too, and its key K
// (Base64, 64 bytes) goes into keyOut (may be null). A lock held by another,
// a failed write and a line changed by another are the user's to see.
// Nothing is derived from the password typed at the login. 0 or 0x8000.
int users_renewPasswordAtLogin(UserProfile* profile, const char* password, char* keyOut,
                               int iterations = USERSPASSWORD_ITERATIONS);

// ---- passwords ---------------------------------------------------------------------
// Sets the profile's password: hash, confirmation, length and, for a
// password that is not empty of a profile that is not a group, a fresh key
// check (iterations for tests only; at least 1,000); the check is cleared
// otherwise; its key K (Base64, 64 bytes) into keyOut when given and a check
// was made. 0, or 0x8000 when the check could not be made.
int users_setPassword(UserProfile* profile, const char* password, int iterations = USERSPASSWORD_ITERATIONS,
                      char* keyOut = nullptr);

// ---- privileges --------------------------------------------------------------------
// The privilege word after the rules of the user manager's refresh (a
// modifier views; no conform, no suggesting; ...; an administrator holds
// the user-manager and branding rights).
UserPrivilege users_applyPrivilegeRules(UserPrivilege privileges);
// True when the logged-in profile holds the right; otherwise the refusal
// (errorMsg_noPrivilege with the display name) and false.
bool users_checkPrivilege(UserPrivilege right, const TChar* displayName);

// ---- look-ups and names ------------------------------------------------------------
// The first member whose login (full name) equals the name, ignoring case;
// null when none or for a null argument.
UserProfile* users_getProfileFromLoginName(TLLIB_LINKEDLISTNODE* list, const TChar* name);
UserProfile* users_getProfileFromFullName(TLLIB_LINKEDLISTNODE* list, const TChar* name);
// "Group" or "User" in one buffer shared by every caller (unchanged for a
// null profile).
const TChar* users_getUserTypeName(const UserProfile* profile);
// "<name> (<other>)", or the name alone when other is empty, into out of
// size bytes (cut at a whole character); 0x8000 for a null out or both parts empty.
int users_buildDisplayName(char* out, const char* name, const char* other, int size);
// The inverse: the text before "(" and the text inside the parentheses,
// trailing blanks removed (either output may be null; 256 bytes each).
// 0x8000 for a null text or both outputs null.
int users_splitDisplayName(char* name, char* other, const char* text);
// List callback: appends a group's login to the dynamic text (std::string*),
// ";" between them; 0.
int users_buildGroupStringAsList(void* member, void* text);

// ---- saving the settings file ------------------------------------------------------
// While blocked, the settings file is not saved at unload.
void users_blockSaveSettings(bool blocked);
bool users_isSaveSettingsBlocked();
