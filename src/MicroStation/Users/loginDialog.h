// loginDialog: the login dialog (20) and the login state the commands check.
//
// The dialog's items are bound to the login block of gSettings by access
// strings (resources/users.rsc): the standard (38040) and discipline (38039)
// combo boxes, the user name (36211, or the group combo 38076 when group
// logins are allowed), the password (36212), the store-password toggle
// (35211), OK (-3) and Disconnect (-8, action 7). The hooks keep the combos'
// lists and the items' states; the combos' models belong to this module
// and go when the dialog closes.
#pragma once
#include "dialogIds.h"
#include "tlTypes.h"

class MSDialog;
struct DialogItemMessage;

constexpr int LOGINDIALOG_ACTION_DISCONNECT = 7;
constexpr int LOGINHOOK_ITEMS = 41014;
constexpr int LOGINHOOK_TEXT = 41006;

// True while the plug-in is connected to a feature-table database or
// logged in to a discipline folder (main_loggedIn, the record's flags).
bool loginDialog_loggedIn();

// The standard combo's list: the standards of the standards folder
// ("(Unnamed)" when there is no standard name) with "[New...]" and then
// "[Edit...]" put at the top on request. rowCount (may be null) gets the
// number of standards. 0, or 0x8000 without dialog, combo or model.
int loginDialog_buildStandardsCombo(MSDialog* dialog, const char* lockedStandard, bool addNew, bool addEdit,
                                    int* rowCount);
// The discipline combo's list (disciplines_buildListModel over the
// disciplines folder and File DSN list read again); the login's storage
// type follows the active row, and a database row's name becomes the
// database name. An administrator's list starts with "[Edit...]". 0, or
// 0x8000 without dialog, combo or model.
int loginDialog_buildDisciplineCombo(MSDialog* dialog, const char* lockedDiscipline, int* rowCount);
// Brings the dialog's items in line with the typed user: the user's locks,
// what is enabled and shown while logged in or not, the store-password
// rule (clearing the typed password when asked) and the group mode. 0;
// nothing for another dialog.
int loginDialog_update(MSDialog* dialog, bool clearPassword, bool rebuildDisciplineCombo);

// Hook 41014: the combos, the user name and the group combo.
void loginHooks_items(DialogItemMessage* message);
// Hook 41006: the password fields (36212 here, 36251 and 36252 of the
// password dialog 69) and their mask.
void loginHooks_text(DialogItemMessage* message);
// The reason typed in the drawing-signing dialog (its item 40408, served
// by hook 41014, kept in the settings block): narrow, at most 255 bytes. The
// signing reads it as the signature's feature-tables text.
const char* loginDialog_signingComment();
