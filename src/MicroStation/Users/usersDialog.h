// usersDialog: the user manager (dialog 21), its profile key-ins, and change
// password (dialog 69).
//
// The dialog works on the plug-in's user list and on one working copy of
// the selected profile, kept here with the two password texts and the
// three change flags (list modified, the logged-in user's profile changed,
// the logged-in user's password changed or the user deleted). The items
// have their own values: the hooks fill them from the working copy and
// write every change back into the copy and the list at once. Nothing
// reaches the users file before Save.
#pragma once
#include "dialogIds.h"
#include "tlTypes.h"
#include "usersTypes.h"

class MSDialog;
class ListModel;
struct DialogItemMessage;
struct TLLIB_LINKEDLISTNODE;

constexpr int USERSHOOK_LISTBOX = 41007;
constexpr int USERSHOOK_ITEMS = 41009;
constexpr int USERSHOOK_PASSWORD = 41010;
constexpr int USERSHOOK_COMBOS = 41037;

// The open dialog 21, or null.
MSDialog* usersDialog_getDialogP();
// The working copy (the selected row's profile).
const UserProfile& usersDialog_workingCopy();
// The change flags.
struct UsersDialogFlags
{
    bool listModified = false;
    bool profileChanged = false;
    bool passwordChanged = false;
};
const UsersDialogFlags& usersDialog_flags();
// A text of the password dialog (69): the new password or its confirmation.
void usersDialog_setPasswordText(bool confirmation, const char* text);
// The key check's iteration count of the passwords set here (tests lower
// it; at least 1,000).
void usersDialog_setPasswordIterations(int iterations);

// Fills the list box's model from the list: one row per profile (login,
// full name, type), row 0 selected; "WARNING: No user data" (box -97) for a
// null list. nColumns 1 to 3 for the model alone.
void usersDialog_buildListModelFromUsers(ListModel* model, TLLIB_LINKEDLISTNODE* list, int nColumns);
// Loads the selected row into the working copy (load: also the password
// fields) and sets what is enabled and shown.
void usersDialog_updateDialog(MSDialog* dialog, bool load);
// Writes the working copy into the selected row's member and row.
void usersDialog_saveCurrentSettings(MSDialog* dialog);
// The discipline combo's model for the working copy's standard; the
// native-lock bit follows its storage type. 0 or 0x8000.
int usersDialog_rebuildDisciplinesCombo(ListModel** model);
// A new user or group after the selected row (see users_newProfile), made
// the selection. 0, or 0x8000 without dialog 21 or its list box.
int users_addNew(bool group);
// The focused item's help text in the help field 40425.
void usersDialog_showItemHelp(MSDialog* dialog, int itemId);

// Hooks 41007 (list box), 41009 (items), 41010 (password fields), 41037
// (combo boxes).
void usersHooks_listBox(DialogItemMessage* message);
void usersHooks_items(DialogItemMessage* message);
void usersHooks_password(DialogItemMessage* message);
void usersHooks_combos(DialogItemMessage* message);

// At an interactive login by the 32-bit rule (a profile without a key
// check): says why ("...was saved by an older version..."), asks for the
// password anew in the password dialog (69), typed twice, and keys the
// profile with it (users_renewPasswordAtLogin). 0; 0x8000 when cancelled
// or nothing was saved: the profile is then left as it is.
int usersDialog_renewOldRulePassword(UserProfile* profile, char* keyOut);

// Key-ins.
int cmd_trelvamond_database_users(const TChar* unparsed);                // 0x03140500
int cmd_trelvamond_dialog_changepassword(const TChar* unparsed);         // 0x031a0600
int cmd_trelvamond_profile_newuser(const TChar* unparsed);               // 0x03130100
int cmd_trelvamond_profile_delete(const TChar* unparsed);                // 0x03130200
int cmd_trelvamond_profile_save(const TChar* unparsed);                  // 0x03130300
int cmd_trelvamond_profile_cancel(const TChar* unparsed);                // 0x03130400
int cmd_trelvamond_profile_browsetables(const TChar* unparsed);          // 0x03130500
int cmd_trelvamond_profile_browsemarker(const TChar* unparsed);          // 0x03130600
int cmd_trelvamond_profile_browsewatermark(const TChar* unparsed);       // 0x03130700
int cmd_trelvamond_profile_certifybrowsecelllib(const TChar* unparsed);  // 0x03130900
int cmd_trelvamond_profile_sigbrowsecelllib(const TChar* unparsed);      // 0x03130a00
// The exchange files (login, administrator, dialog 21 open): a CSV file's
// users appended (the selected profile as template), the list written as
// a CSV file or, validated, as a users file, another users file appended.
int cmd_trelvamond_profile_importcsv(const TChar* unparsed);  // 0x03130b00
int cmd_trelvamond_profile_exportcsv(const TChar* unparsed);  // 0x03130c00
int cmd_trelvamond_profile_importpwl(const TChar* unparsed);  // 0x03130d00
int cmd_trelvamond_profile_exportpwl(const TChar* unparsed);  // 0x03130e00
int cmd_trelvamond_profile_newgroup(const TChar* unparsed);   // 0x03130f00
