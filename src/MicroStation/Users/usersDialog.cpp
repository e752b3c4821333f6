// usersDialog: the user manager (dialog 21), its profile key-ins, and change
// password (dialog 69).
#include "usersDialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commandNumbers.h"
#include "dialog.h"
#include "disciplines.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "msDialog.h"
#include "msListModel.h"
#include "server.h"
#include "standard.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlList.h"
#include "tlMath.h"
#include "tlTChar.h"
#include "toolsMessages.h"
#include "users.h"
#include "usersCSV.h"
#include "usersItemIds.h"
#include "usersManager.h"
#include "usersPassword.h"

namespace {
// The texts of the working copy and the items that show them.
struct TextField
{
    // Dialog item that shows the member; its type (text or combo box) follows from the table the
    // row stands in.
    int itemId;
    // Byte offset of the member inside UserProfile, turned into a pointer by fieldOf.
    size_t offset;
    // Size of the member in bytes, terminator included; it limits what usersHooks_items copies in.
    size_t size;
};
// Offset and size are both taken from the member itself, so a changed array length in UserProfile
// reaches the copies without an edit here. The member must be a char array.
#define PROFILE_TEXT(item, member) \
    TextField { item, offsetof(UserProfile, member), sizeof(UserProfile::member) }
// Read in both directions: fillItems shows these members and usersHooks_items stores typed text
// into them. A new plain text field needs just a row here.
const TextField TEXT_FIELDS[] = {
    PROFILE_TEXT(USERSITEM_TEXT_LOGIN, login),
    PROFILE_TEXT(USERSITEM_TEXT_FULL_NAME, fullName),
    PROFILE_TEXT(USERSITEM_TEXT_MARKER_CELL, certifyMarkerCell),
    PROFILE_TEXT(USERSITEM_TEXT_WATERMARK_CELL, certifyWatermarkCell),
    PROFILE_TEXT(USERSITEM_TEXT_CERTIFY_LIBRARY, certifyCellLibrary),
    PROFILE_TEXT(USERSITEM_TEXT_SIGNATURE_MARKER, signatureMarkerCell),
    PROFILE_TEXT(USERSITEM_TEXT_SIGNATURE_CELL, signatureCell),
    PROFILE_TEXT(USERSITEM_TEXT_SIGNATURE_LIBRARY, signatureCellLibrary),
    PROFILE_TEXT(USERSITEM_TEXT_TABLES, lockedFeatureTables),
    PROFILE_TEXT(USERSITEM_TEXT_DISCIPLINES, lockedDisciplines),
};
// Used for showing alone. Storing a combo value has side effects on other members, so
// usersHooks_combos handles each by its own branch. lockedDisciplines also has a text item, and
// both show the same member.
const TextField COMBO_FIELDS[] = {
    PROFILE_TEXT(USERSITEM_COMBO_STANDARD, lockedStandards),
    PROFILE_TEXT(USERSITEM_COMBO_DISCIPLINE, lockedDisciplines),
    PROFILE_TEXT(USERSITEM_COMBO_REPORTS, lockedReportDatabase),
};
#undef PROFILE_TEXT

// The toggles and the privilege bits they hold, with the further bits a
// toggle needs to be enabled (all of them) and whether it is for
// non-administrators only.
struct ToggleRow
{
    int itemId;
    // The bit the toggle shows, and sets or clears when the user clicks it.
    UserPrivilege bit;
    // Bits that must all be held before the toggle is enabled; 0 asks for nothing.
    UserPrivilege needs;
    // Holding one of these bits is enough to disable the toggle.
    UserPrivilege needsNot;
};
// Shared by updateToggles, which shows and enables, and usersHooks_items, which stores a click.
// The conditions here govern the enabled state; clearing rights that depend on others is left to
// users_applyPrivilegeRules.
const ToggleRow TOGGLES[] = {
    {USERSITEM_TOGGLE_ADMINISTRATOR, USERPRIV_ADMINISTRATOR, 0, 0},
    {USERSITEM_TOGGLE_MODIFY_STANDARD, USERPRIV_MODIFY_STANDARD, 0, 0},
    {USERSITEM_TOGGLE_SUGGEST_FEATURES, USERPRIV_SUGGEST_FEATURES, USERPRIV_CONFORM, 0},
    {USERSITEM_TOGGLE_CONFORM, USERPRIV_CONFORM, 0, 0},
    {USERSITEM_TOGGLE_REPORTING, USERPRIV_REPORTING, 0, 0},
    {USERSITEM_TOGGLE_LOCK_DISCIPLINES, USERPRIV_LOCK_DISCIPLINES, 0, 0},
    {USERSITEM_TOGGLE_LOCK_REPORT_DATABASE, USERPRIV_LOCK_REPORT_DATABASE, 0, 0},
    {USERSITEM_TOGGLE_PLACE_CERTIFY_MARKERS, USERPRIV_PLACE_CERTIFY_MARKERS, 0, 0},
    {USERSITEM_TOGGLE_DRAFTING, USERPRIV_DRAFTING, 0, 0},
    {USERSITEM_TOGGLE_RETAIN_PASSWORD, USERPRIV_RETAIN_PASSWORD, 0, 0},
    {USERSITEM_TOGGLE_CONFIGURE, USERPRIV_CONFIGURE, 0, 0},
    {USERSITEM_TOGGLE_CERTIFY, USERPRIV_CERTIFY, USERPRIV_REPORTING | USERPRIV_PLACE_CERTIFY_MARKERS, 0},
    {USERSITEM_TOGGLE_VIEW_STANDARD, USERPRIV_VIEW_STANDARD, 0, USERPRIV_MODIFY_STANDARD},
    {USERSITEM_TOGGLE_LOCK_FEATURE_TABLES, USERPRIV_LOCK_FEATURE_TABLES, 0, 0},
    {USERSITEM_TOGGLE_START_DRAFTING_MENU, USERPRIV_AUTOSTART_DRAFTING, USERPRIV_DRAFTING, 0},
    {USERSITEM_TOGGLE_ALLOW_OTHER_TABLES, USERPRIV_ALLOW_OTHER_TABLES, USERPRIV_LOCK_FEATURE_TABLES, 0},
    {USERSITEM_TOGGLE_PLACE_SIGNATURE_MARKERS, USERPRIV_PLACE_SIGNATURE_MARKERS, 0, 0},
    {USERSITEM_TOGGLE_SIGN, USERPRIV_SIGN, USERPRIV_PLACE_SIGNATURE_MARKERS, 0},
    {USERSITEM_TOGGLE_TRANSIENT_WATERMARKS, USERPRIV_TRANSIENT_WATERMARK,
     USERPRIV_REPORTING | USERPRIV_PLACE_CERTIFY_MARKERS | USERPRIV_CERTIFY, 0},
    {USERSITEM_TOGGLE_TRANSIENT_SIGNATURES, USERPRIV_TRANSIENT_SIGNATURE,
     USERPRIV_PLACE_SIGNATURE_MARKERS | USERPRIV_SIGN, 0},
    {USERSITEM_TOGGLE_USER_MANAGER, USERPRIV_USER_MANAGER, 0, USERPRIV_ADMINISTRATOR},
    {USERSITEM_TOGGLE_BRAND, USERPRIV_BRAND, 0, USERPRIV_ADMINISTRATOR},
    {USERSITEM_TOGGLE_MODIFY_BRANDING, USERPRIV_MODIFY_BRANDING, USERPRIV_BRAND, USERPRIV_ADMINISTRATOR},
    {USERSITEM_TOGGLE_LOCK_STANDARD, USERPRIV_LOCK_STANDARD, 0, 0},
};

// Items shown only when the working copy holds a bit.
struct VisibilityRow
{
    // Items are looked up by type and id together, so both are needed.
    int type;
    int itemId;
    // Zero in ENABLED_WHILE_EDITING, where the bit is not read.
    UserPrivilege bit;
};
// Applied on each refresh by usersDialog_updateDialog. Showing and enabling are separate steps
// there, so an item in both tables can be visible but disabled, as for a user who views a locked
// profile without being an administrator.
const VisibilityRow VISIBLE_BY_BIT[] = {
    {DITEM_ComboBox, USERSITEM_COMBO_STANDARD, USERPRIV_LOCK_STANDARD},
    {DITEM_ComboBox, USERSITEM_COMBO_DISCIPLINE, USERPRIV_LOCK_DISCIPLINES},
    {DITEM_Text, USERSITEM_TEXT_DISCIPLINES, USERPRIV_LOCK_DISCIPLINES},
    {DITEM_Text, USERSITEM_TEXT_TABLES, USERPRIV_LOCK_FEATURE_TABLES},
    {DITEM_PushButton, USERSITEM_BROWSE_TABLES, USERPRIV_LOCK_FEATURE_TABLES},
    {DITEM_ComboBox, USERSITEM_COMBO_REPORTS, USERPRIV_LOCK_REPORT_DATABASE},
    {DITEM_Text, USERSITEM_TEXT_MARKER_CELL, USERPRIV_PLACE_CERTIFY_MARKERS},
    {DITEM_Text, USERSITEM_TEXT_WATERMARK_CELL, USERPRIV_PLACE_CERTIFY_MARKERS},
    {DITEM_Text, USERSITEM_TEXT_CERTIFY_LIBRARY, USERPRIV_PLACE_CERTIFY_MARKERS},
    {DITEM_PushButton, USERSITEM_BROWSE_MARKER_CELL, USERPRIV_PLACE_CERTIFY_MARKERS},
    {DITEM_PushButton, USERSITEM_BROWSE_WATERMARK_CELL, USERPRIV_PLACE_CERTIFY_MARKERS},
    {DITEM_PushButton, USERSITEM_BROWSE_CERTIFY_LIBRARY, USERPRIV_PLACE_CERTIFY_MARKERS},
    {DITEM_Text, USERSITEM_TEXT_SIGNATURE_MARKER, USERPRIV_PLACE_SIGNATURE_MARKERS},
    {DITEM_Text, USERSITEM_TEXT_SIGNATURE_CELL, USERPRIV_PLACE_SIGNATURE_MARKERS},
    {DITEM_Text, USERSITEM_TEXT_SIGNATURE_LIBRARY, USERPRIV_PLACE_SIGNATURE_MARKERS},
    {DITEM_PushButton, USERSITEM_BROWSE_SIGNATURE_MARKER, USERPRIV_PLACE_SIGNATURE_MARKERS},
    {DITEM_PushButton, USERSITEM_BROWSE_SIGNATURE_CELL, USERPRIV_PLACE_SIGNATURE_MARKERS},
    {DITEM_PushButton, USERSITEM_BROWSE_SIGNATURE_LIBRARY, USERPRIV_PLACE_SIGNATURE_MARKERS},
};

// Items enabled while an administrator edits.
const VisibilityRow ENABLED_WHILE_EDITING[] = {
    {DITEM_ComboBox, USERSITEM_COMBO_STANDARD, 0},
    {DITEM_ComboBox, USERSITEM_COMBO_DISCIPLINE, 0},
    {DITEM_ComboBox, USERSITEM_COMBO_REPORTS, 0},
    {DITEM_Text, USERSITEM_TEXT_DISCIPLINES, 0},
    {DITEM_Text, USERSITEM_TEXT_TABLES, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_TABLES, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_DISCIPLINES, 0},
    {DITEM_Text, USERSITEM_TEXT_MARKER_CELL, 0},
    {DITEM_Text, USERSITEM_TEXT_WATERMARK_CELL, 0},
    {DITEM_Text, USERSITEM_TEXT_CERTIFY_LIBRARY, 0},
    {DITEM_Text, USERSITEM_TEXT_SIGNATURE_MARKER, 0},
    {DITEM_Text, USERSITEM_TEXT_SIGNATURE_CELL, 0},
    {DITEM_Text, USERSITEM_TEXT_SIGNATURE_LIBRARY, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_MARKER_CELL, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_WATERMARK_CELL, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_SIGNATURE_MARKER, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_SIGNATURE_CELL, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_CERTIFY_LIBRARY, 0},
    {DITEM_PushButton, USERSITEM_BROWSE_SIGNATURE_LIBRARY, 0},
};

// The focus help of the items (the help field 40425).
struct HelpRow
{
    int itemId;
    const TChar* text;
};
// Searched by item id without the type; the first match wins. An id without a row leaves the help
// field as it is.
const HelpRow HELP[] = {
    {USERSITEM_BUTTON_NEW, u"This button adds a new user to the list of allowed users."},
    {USERSITEM_BUTTON_CANCEL, u"This button abandons all changes made to the users and closes the User Manager."},
    {USERSITEM_BUTTON_DELETE, u"This button deletes the selected user or group from the list of allowed users."},
    {USERSITEM_BUTTON_SAVE, u"This button saves all changes made to the users and closes the User Manager."},
    {USERSITEM_BROWSE_TABLES, u"This button selects the feature tables the current user is locked to."},
    {USERSITEM_BUTTON_MENU_FILE, u"This button allows the administrator to edit the default Trelvamond menu file."},
    {USERSITEM_BROWSE_CERTIFY_LIBRARY,
     u"This button selects the cell library of the certification marker and watermark cells."},
    {USERSITEM_BROWSE_SIGNATURE_LIBRARY,
     u"This button selects the cell library of the signature marker and signature cells."},
    {USERSITEM_BROWSE_DISCIPLINES, u"This button selects the disciplines the current user is locked to."},
    {USERSITEM_BUTTON_GROUP,
     u"This buttons adds a new user group to the list of allowed users. Groups differ from normal users in "
     u"that they are shared by multiple people and thus do not require a full name or password."},
    {USERSITEM_BUTTON_INBOX, u"This button shows the message Inbox for the current user."},
    {USERSITEM_BUTTON_CLEAR_CACHE,
     u"This button clears all of the local cached dictionary files for the current user."},
    {USERSITEM_BUTTON_CLEAR_SETTINGS, u"This button clears all of the local settings files for the current user."},
    {USERSITEM_BUTTON_CONFIGURATION, u"This button shows the current configuration of Trelvamond."},
    {USERSITEM_BUTTON_STANDARDS, u"This button opens the standards window."},
    {USERSITEM_BUTTON_DISCIPLINES, u"This button opens the disciplines window."},
    {USERSITEM_TOGGLE_MODIFY_STANDARD,
     u"This toggle defines whether or not the current user can modify the standard and its feature tables."},
    {USERSITEM_TOGGLE_SUGGEST_FEATURES,
     u"This toggle defines whether or not the current user can suggest new features."},
    {USERSITEM_TOGGLE_CONFORM,
     u"This toggle defines whether or not the current user can conform design files to the standard."},
    {USERSITEM_TOGGLE_REPORTING, u"This toggle defines whether or not the current user can create reports."},
    {USERSITEM_TOGGLE_ADMINISTRATOR,
     u"This toggle defines whether or not the current user has administrative privileges for Trelvamond. An "
     u"administrator has full control over Trelvamond, and can apply Trelvamond version upgrades, modify "
     u"users and user privileges, and overwrite other user's reports."},
    {USERSITEM_TOGGLE_LOCK_REPORT_DATABASE,
     u"This toggle defines whether or not the current user is locked to one reporting database."},
    {USERSITEM_TOGGLE_DRAFTING, u"This toggle defines whether or not the current user can use the drafting tools."},
    {USERSITEM_TOGGLE_RETAIN_PASSWORD,
     u"This toggle defines whether or not the current user's password may be remembered between sessions."},
    {USERSITEM_TOGGLE_CONFIGURE,
     u"This toggle defines whether or not the current user can change the Trelvamond configuration."},
    {USERSITEM_TOGGLE_CERTIFY, u"This toggle defines whether or not the current user can certify design files."},
    {USERSITEM_TOGGLE_VIEW_STANDARD, u"This toggle defines whether or not the current user can view the standard."},
    {USERSITEM_TOGGLE_LOCK_FEATURE_TABLES,
     u"This toggle defines whether or not the current user is locked to a list of feature tables."},
    {USERSITEM_TOGGLE_USER_MANAGER,
     u"This toggle defines whether or not the user can view the User Manager. The User Manager can be used "
     u"by non-administrators to view their privileges, change their password or send and receive messages "
     u"between Trelvamond users."},
    {USERSITEM_TOGGLE_PLACE_CERTIFY_MARKERS,
     u"This toggle defines whether or not the current user can place certification markers."},
    {USERSITEM_TOGGLE_START_DRAFTING_MENU,
     u"This toggle defines whether or not the drafting menu starts automatically after the login."},
    {USERSITEM_TOGGLE_ALLOW_OTHER_TABLES,
     u"This toggle defines whether or not a user locked to feature tables may load other tables."},
    {USERSITEM_TOGGLE_PLACE_SIGNATURE_MARKERS,
     u"This toggle defines whether or not the current user can place signature markers."},
    {USERSITEM_TOGGLE_SIGN, u"This toggle defines whether or not the current user can sign design files."},
    {USERSITEM_TOGGLE_LOCK_DISCIPLINES,
     u"This toggle defines whether or not the current user is locked to a list of disciplines."},
    {USERSITEM_TOGGLE_TRANSIENT_WATERMARKS,
     u"This toggle defines whether or not the current user's watermarks are transient."},
    {USERSITEM_TOGGLE_TRANSIENT_SIGNATURES,
     u"This toggle defines whether or not the current user's signatures are transient."},
    {USERSITEM_TOGGLE_BRAND, u"This toggle defines whether or not the current user can brand design files."},
    {USERSITEM_TOGGLE_MODIFY_BRANDING,
     u"This toggle defines whether or not the current user can modify the branding of design files."},
    {USERSITEM_TEXT_LOGIN, u"This field defines the login name of the currently selected user."},
    {USERSITEM_TEXT_FULL_NAME, u"This field defines the full name of the currently selected user."},
    {USERSITEM_TEXT_PASSWORD, u"This field defines the password for the currently selected user."},
    {USERSITEM_TEXT_CONFIRM,
     u"This field confirms the password for the currently selected user. The password is entered twice to "
     u"avoid unintended typing errors locking the user out of this account."},
    {USERSITEM_TEXT_MARKER_CELL, u"This field defines the name of the certification marker cell."},
    {USERSITEM_TEXT_WATERMARK_CELL, u"This field defines the name of the certification watermark cell."},
    {USERSITEM_TEXT_TABLES, u"This field lists the feature tables the current user is locked to."},
    {USERSITEM_TEXT_CERTIFY_LIBRARY, u"This field defines the cell library of the certification cells."},
    {USERSITEM_TEXT_SIGNATURE_LIBRARY, u"This field defines the cell library of the signature cells."},
    {USERSITEM_TEXT_SIGNATURE_MARKER, u"This field defines the name of the signature marker cell."},
    {USERSITEM_TEXT_SIGNATURE_CELL, u"This field defines the name of the signature cell."},
    {USERSITEM_TEXT_DISCIPLINES, u"This field lists the disciplines the current user is locked to."},
    {USERSITEM_TEXT_INBOX, u"This field shows the status of the current user's Inbox."},
    {USERSITEM_COMBO_DISCIPLINE, u"This list defines the discipline (feature database) the current user is locked to."},
    {USERSITEM_COMBO_REPORTS, u"This list defines the reporting database the current user is locked to."},
    {USERSITEM_COMBO_STANDARD, u"This list defines the standard the current user is locked to."},
    {USERSITEM_BROWSE_MARKER_CELL, u"This button selects the certification marker cell from the cell library."},
    {USERSITEM_BROWSE_WATERMARK_CELL, u"This button selects the certification watermark cell from the cell library."},
    {USERSITEM_BROWSE_SIGNATURE_MARKER, u"This button selects the signature marker cell from the cell library."},
    {USERSITEM_BROWSE_SIGNATURE_CELL, u"This button selects the signature cell from the cell library."},
    {USERSITEM_PAGE_TOOLS, u"This page holds the tool privileges of the current user."},
    {USERSITEM_PAGE_LOCKED, u"This page holds the locked settings of the current user."},
    {USERSITEM_PAGE_CERTIFICATION, u"This page holds the certification settings of the current user."},
    {USERSITEM_PAGE_PRIVILEGES, u"This page holds the other privileges of the current user."},
    {USERSITEM_PAGE_SIGNATURES, u"This page holds the signature settings of the current user."},
    {USERSITEM_PAGE_TASKS, u"This page holds the tasks of the current user."},
    {USERSITEM_PAGE_LOGIN, u"This page holds the login of the current user."},
};

// One instance serves the user manager and the password dialog, because the hooks receive a
// message and no context of their own. The list models are created and destroyed by the create and
// destroy messages of their items.
struct UsersDialogState
{
    // Working copy of the selected row's profile. The items show and change it;
    // usersDialog_saveCurrentSettings carries it into the list.
    UserProfile edit{};
    // Text of the password fields, at most 31 bytes. askNewPassword reads its result from the same
    // two buffers.
    char newPassword[32] = {};
    char confirmPassword[32] = {};
    // What changed since the manager was opened; it decides whether Save is enabled and whether
    // saving ends in a new connection.
    UsersDialogFlags flags;
    // Index 0 is the password field, 1 its confirmation. Set when the field gets the focus,
    // cleared by the first change after it.
    bool clearOnKey[2] = {false, false};
    // The text each password field last showed, asterisks or typed, so that the next first key can
    // be told apart from it.
    std::string shownPassword[2];
    // True while an administrator has a profile selected.
    bool editing = false;
    // Rows of the list box, in the same order as gSettings.userList; null while the list box does
    // not exist.
    ListModel* rows = nullptr;
    ListModel* standards = nullptr;
    ListModel* disciplines = nullptr;
    ListModel* reports = nullptr;
    int iterations = USERSPASSWORD_ITERATIONS;
};

UsersDialogState& state()
{
    // The instance outlives the dialog. Opening the manager resets the flags; the working copy is
    // replaced by the next usersDialog_updateDialog.
    static UsersDialogState s;
    return s;
}

char* fieldOf(UserProfile& p, const TextField& f) { return reinterpret_cast<char*>(&p) + f.offset; }

// The profile's and the dialog's texts are fields of a fixed size:
// tlConv_copyNarrowN cuts a longer text at a whole character, an intended cut.

DialogItem* itemOf(MSDialog* dialog, int type, int id) { return mdlDialog_itemGetByTypeAndId(dialog, type, id, 0); }

// Null when the dialog has no such item, which lets the helpers below pass over it quietly.
RawItemHdr* rawOf(MSDialog* dialog, int type, int id)
{
    DialogItem* item = itemOf(dialog, type, id);
    return item ? item->rawItemP : nullptr;
}

void enable(MSDialog* dialog, int type, int id, bool enabled)
{
    if (RawItemHdr* item = rawOf(dialog, type, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

void show(MSDialog* dialog, int type, int id, bool visible)
{
    DialogItem* item = itemOf(dialog, type, id);
    if (!item)
        return;
    if (visible)
        mdlDialog_itemShow(dialog, item->itemIndex);
    else
        mdlDialog_itemHide(dialog, item->itemIndex, true);
}

void setText(MSDialog* dialog, int type, int id, const char* text)
{
    if (DialogItem* item = itemOf(dialog, type, id))
        mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(tlConv_fromNarrow(text).c_str()));
}

void setToggle(MSDialog* dialog, int id, bool on)
{
    if (DialogItem* item = itemOf(dialog, DITEM_ToggleButton, id))
        mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(static_cast<Int32>(on ? 1 : 0)));
}

std::string itemText(DialogItemMessage* message)
{
    MSValueDescr value;
    mdlDialog_itemGetValue(value, VALUEFMT_WString, message->db, message->dialogItemP->itemIndex);
    // A value without text is taken as an empty one.
    return tlConv_toNarrow(value.GetWString() ? value.GetWString() : u"");
}

// Gives the row counted from 0, or -1 when the list box is absent or nothing is selected; memberAt
// accepts -1 and answers null.
int selectedRow(MSDialog* dialog)
{
    RawItemHdr* list = rawOf(dialog, DITEM_ListBox, USERSITEM_LIST);
    if (!list)
        return -1;
    bool found = false;
    int row = -1, col = -1;
    mdlDialog_listBoxGetNextSelection(&found, &row, &col, list);
    return found ? row : -1;
}

void selectRow(MSDialog* dialog, int row)
{
    RawItemHdr* list = rawOf(dialog, DITEM_ListBox, USERSITEM_LIST);
    if (!list)
        return;
    // The old selection is removed first, so a negative row leaves nothing selected and a valid
    // row is the sole selection.
    mdlDialog_listBoxSelectCells(list, 0, -1, 0, -1, false, false);
    if (row >= 0) {
        mdlDialog_listBoxSelectCells(list, row, row, 0, -1, true, false);
        mdlDialog_listBoxSetTopRowRedraw(list, row, false);
    }
}

// Rows count from 0 and list members from 1, so row 2 is member 3. The result is right only while
// the list box and the list keep the same order; whoever inserts, deletes or sorts must update
// both. The pointer goes straight into the list and must not be used after the member is deleted
// or the list is read again.
UserProfile* memberAt(int row)
{
    if (!gSettings.userList || row < 0 || row >= tlList_getSize(gSettings.userList))
        return nullptr;
    return static_cast<UserProfile*>(tlList_getMemberByIndex(gSettings.userList, row + 1));
}

// Asks about the logged-in user, not the profile being edited, and shows no message;
// requireAdministrator is the variant that reports a refusal.
bool isAdministrator() { return gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR; }

// Compares with the logged-in name ignoring case.
bool isOwnProfile(const UserProfile& p) { return strcasecmp(p.login, gSettings.User) == 0; }

void setRowTexts(ListModel* model, int row, const UserProfile& p)
{
    const TChar* texts[3] = {nullptr, nullptr, users_getUserTypeName(&p)};
    // The table holds pointers into these two strings, so they have to stay alive until the loop
    // below is done.
    std::u16string login = tlConv_fromNarrow(p.login), fullName = tlConv_fromNarrow(p.fullName);
    texts[0] = login.c_str();
    texts[1] = fullName.c_str();
    // Stops at the shorter of the model's columns and the three texts.
    for (int column = 0; column < mdlListModel_getColumnCount(model) && column < 3; ++column)
        mdlListCell_setStringValue(mdlListModel_getCellAtIndexes(model, row, column), texts[column], true);
}

void appendRow(ListModel* model, const UserProfile& p)
{
    ListRow* row = mdlListRow_create(model);
    mdlListModel_addRow(model, row);
    // The row was added at the end, so its index is the row count less one.
    setRowTexts(model, mdlListModel_getRowCount(model) - 1, p);
}

// A change by the user: the list is modified, and so is the logged-in
// user's profile when the working copy is it.
void markModified(bool password)
{
    UsersDialogState& s = state();
    // Enables Save at the next refresh.
    s.flags.listModified = true;
    if (isOwnProfile(s.edit)) {
        // Makes the save key-in reconnect, so that the session takes over the changed profile.
        s.flags.profileChanged = true;
        // Makes the save key-in also erase the password held in gSettings.
        if (password)
            s.flags.passwordChanged = true;
    }
}

void saveAndRefresh(MSDialog* dialog)
{
    // The order matters: the refresh reloads the working copy from the list, so a change that was
    // not saved to the list first would be lost. Passing false keeps the password fields as typed.
    usersDialog_saveCurrentSettings(dialog);
    usersDialog_updateDialog(dialog, false);
}

std::string messageLine(int count)
{
    if (count == 0)
        return "There are no new messages in your Inbox.";
    if (count == 1)
        return "You have 1 new message in your Inbox.";
    char text[128] = {};
    std::snprintf(text, sizeof text, "You have %d new messages in your Inbox.", count);
    return text;
}

// Administrator-only buttons and toggles of the working copy.
void updateToggles(MSDialog* dialog, bool editing)
{
    const UserPrivilege w = state().edit.privileges;
    for (const ToggleRow& t : TOGGLES) {
        setToggle(dialog, t.itemId, (w & t.bit) != 0);
        // For the certify toggle, needs holds reporting and placing certification markers. A
        // profile with reporting alone gives w & needs unequal to needs, and the toggle stays
        // disabled. With needs 0 the comparison is 0 == 0 and passes.
        bool ok = editing && (w & t.needs) == t.needs && !(w & t.needsNot);
        enable(dialog, DITEM_ToggleButton, t.itemId, ok);
    }
}

void fillItems(MSDialog* dialog, bool load)
{
    UsersDialogState& s = state();
    for (const TextField& f : TEXT_FIELDS)
        setText(dialog, DITEM_Text, f.itemId, fieldOf(s.edit, f));
    for (const TextField& f : COMBO_FIELDS)
        setText(dialog, DITEM_ComboBox, f.itemId, fieldOf(s.edit, f));
    // Reloading the password fields is tied to a change of the selected profile. A refresh after a
    // typed character must leave them alone, or asterisks would replace the text being typed.
    if (load) {
        // The profile holds a hash and no text, so asterisks stand for the password. The buffers
        // take 31 characters and the terminator: a length of 40 shows 31.
        std::string stars(std::min<uint64_t>(s.edit.passwordLength, 31), '*');
        (void)tlConv_copyNarrowN(s.newPassword, sizeof s.newPassword, stars);
        (void)tlConv_copyNarrowN(s.confirmPassword, sizeof s.confirmPassword, stars);
        // Remembered so that usersHooks_password can strip these asterisks from the first text
        // typed behind them.
        s.shownPassword[0] = s.shownPassword[1] = stars;
        setText(dialog, DITEM_Text, USERSITEM_TEXT_PASSWORD, stars.c_str());
        setText(dialog, DITEM_Text, USERSITEM_TEXT_CONFIRM, stars.c_str());
    }
}

void rebuildDisciplineComboOf(MSDialog* dialog)
{
    UsersDialogState& s = state();
    // The model goes in by address, so the combo box is given the pointer again after each
    // successful rebuild.
    if (usersDialog_rebuildDisciplinesCombo(&s.disciplines) == TLLIB_SUCCESS)
        if (RawItemHdr* combo = rawOf(dialog, DITEM_ComboBox, USERSITEM_COMBO_DISCIPLINE))
            mdlDialog_comboBoxSetListModelP(combo, s.disciplines);
}

// A profile's password from the text typed into the dialog.
void setEditPassword(const char* password)
{
    UsersDialogState& s = state();
    users_setPassword(&s.edit, password, s.iterations);
    // users_setPassword also fills the confirmation. Clearing it makes the user's own entry in the
    // second field count, which usersHooks_password hashes separately.
    s.edit.confirmHash = 0;
}

int listBoxOf(MSDialog* dialog, RawItemHdr** list)
{
    *list = dialog ? rawOf(dialog, DITEM_ListBox, USERSITEM_LIST) : nullptr;
    // A null dialog gives an error as well, so callers need no test of their own for a closed
    // manager.
    return *list ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Throws away the list in memory with its unsaved changes and builds a new one. Pointers got from
// memberAt and the rows of an open list box no longer fit afterwards, so the dialog is closed
// first.
void rereadUsersFile() { users_readConfigDefinedPasswordFile(&gSettings); }

bool requireAdministrator() { return users_checkPrivilege(USERPRIV_ADMINISTRATOR, u"Administrator"); }

// The password dialog (69) until two equal texts are given (true, the text
// into password) or it is cancelled.
bool askNewPassword(const std::u16string& login, std::string& password)
{
    UsersDialogState& s = state();
    // Clears both buffers, which belong to the shared state and would otherwise keep the text
    // after the dialog has closed.
    auto forget = [&] {
        std::memset(s.newPassword, 0, sizeof s.newPassword);
        std::memset(s.confirmPassword, 0, sizeof s.confirmPassword);
    };
    for (;;) {
        // Each round starts empty, so a text left from the round before cannot match by accident.
        forget();
        int action = 0;
        // A dialog that fails to open ends the loop like a cancelled one.
        if (mdlDialog_openModal(&action, nullptr, USERSDIALOG_PASSWORD_ID) != SUCCESS || action != ACTIONBUTTON_OK) {
            forget();
            return false;
        }
        // An empty password is not accepted, even when both fields are empty; it leads to the same
        // warning and another round.
        if (s.newPassword[0] && std::strcmp(s.newPassword, s.confirmPassword) == 0) {
            password = s.newPassword;
            forget();
            return true;
        }
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: The password for user '%s' does not match the confirmed password.\n\nPlease "
                             u"type the passwords again",
                             login.c_str());
    }
}

void forgetPassword(std::string& password)
{
    // clear() alone sets the length to 0 and leaves the characters in the buffer, so they are
    // overwritten first.
    std::fill(password.begin(), password.end(), '\0');
    password.clear();
}

void changePasswordLoop()
{
    UsersDialogState& s = state();
    std::string password;
    while (askNewPassword(tlConv_fromNarrow(gSettings.User), password)) {
        UserProfile* member =
            users_getProfileFromLoginName(gSettings.userList, tlConv_fromNarrow(gSettings.User).c_str());
        if (!member || std::strcmp(member->login, gSettings.User) != 0)
            continue;
        // The change is made on a copy, so the list keeps the old password until
        // users_saveOwnProfile puts the new profile in.
        UserProfile changed = *member;
        users_setPassword(&changed, password.c_str(), s.iterations);
        users_saveOwnProfile(&changed);
        break;
    }
    // Reached after a save and after a cancel.
    forgetPassword(password);
}

// A cell chosen from the page's library; false when nothing changed.
bool browseForCell(char* cellName, const char* library, UserPrivilege trueScaleBit)
{
    // Works on expanded copies, since both names may hold configuration variables. The limits of
    // 511 and 1023 leave one unit for the terminator. The library has to attach before the
    // selector opens; when it does not, the profile stays as it is. On success the chosen name is
    // written straight to cellName, which must have room for 512 bytes.
    TChar expandedLibrary[512] = {}, expandedCell[1024] = {};
    tlConfig_expandN(expandedLibrary, tlConv_fromNarrow(library).c_str(), 511);
    tlConfig_expandN(expandedCell, tlConv_fromNarrow(cellName).c_str(), 1023);
    TChar fullPath[512] = {};
    if (tlCell_attachLibrary(fullPath, expandedLibrary, nullptr, true, false) != TLLIB_SUCCESS)
        return false;
    UsersDialogState& s = state();
    // The selector starts with the setting the profile has and changes it in place; the result
    // goes back into the same privilege bit below.
    bool trueScale = s.edit.privileges & trueScaleBit, scaleLock = false;
    DPoint3d scale{1, 1, 1};
    if (dialog_getCellFromSelector(expandedCell, nullptr, false, false, expandedLibrary, nullptr, &trueScale,
                                   &scaleLock, 0, &scale, false, false, false, nullptr, nullptr, nullptr, 0, 0, nullptr,
                                   nullptr) != TLLIB_SUCCESS)
        return false;
    (void)tlConv_copyNarrowN(cellName, 512, tlConv_toNarrow(expandedCell));
    // Both outcomes are written, so switching true scale off clears a bit that was set before.
    if (trueScale)
        s.edit.privileges |= trueScaleBit;
    else
        s.edit.privileges &= ~trueScaleBit;
    return true;
}

// The tab list's value is the index of the active page; callers compare the page's dialog id,
// which does not depend on the order of the tabs. 0 means there is no tab list or no page.
int activePage(MSDialog* dialog)
{
    RawItemHdr* tabs = rawOf(dialog, DITEM_TabPageList, USERSITEM_TABS);
    if (!tabs)
        return 0;
    MSTabPage* page = mdlDialog_tabPageListGetPageByIndex(tabs, tabs->value.GetLong());
    return page ? page->dialogId : 0;
}

void activateLoginPage(MSDialog* dialog)
{
    DialogItem* tabs = itemOf(dialog, DITEM_TabPageList, USERSITEM_TABS);
    if (!tabs)
        return;
    // Looks for the page by its id, so the tabs may be reordered.
    for (int i = 0; i < mdlDialog_tabPageListGetNPages(tabs->rawItemP); ++i)
        if (mdlDialog_tabPageListGetPageByIndex(tabs->rawItemP, i)->dialogId == USERSITEM_PAGE_LOGIN)
            mdlDialog_itemSetValue(dialog, tabs->itemIndex, MSValueDescr(static_cast<Int32>(i)));
}

void focusLogin(MSDialog* dialog)
{
    if (DialogItem* item = itemOf(dialog, DITEM_Text, USERSITEM_TEXT_LOGIN))
        if (item->rawItemP->enabled)
            mdlDialog_focusItemIndexSet(dialog, item->itemIndex, true);
}
}  // namespace

// ---- the dialog ---------------------------------------------------------------------------

MSDialog* usersDialog_getDialogP() { return mdlDialog_find(USERSDIALOG_ID, nullptr); }

// A reference to the live state: its content changes with the next selection or edit.
const UserProfile& usersDialog_workingCopy() { return state().edit; }

const UsersDialogFlags& usersDialog_flags() { return state().flags; }

void usersDialog_setPasswordText(bool confirmation, const char* text)
{
    UsersDialogState& s = state();
    char* out = confirmation ? s.confirmPassword : s.newPassword;
    (void)tlConv_copyNarrowN(out, 32, text ? text : "");
}

void usersDialog_setPasswordIterations(int iterations)
{
    // A number below the minimum is raised to it, so later key checks are not made with fewer
    // rounds.
    state().iterations = std::max(iterations, USERSPASSWORD_MIN_ITERATIONS);
}

void usersDialog_buildListModelFromUsers(ListModel* model, TLLIB_LINKEDLISTNODE* list, int)
{
    if (!model)
        return;
    // Emptied before the list is tested, so a missing list leaves no old rows behind.
    mdlListModel_empty(model, true);
    if (!list) {
        tlDialog_openMessageBox(MSGBOX_INFO, u"WARNING: No user data", MSGBOX_ICON_Warning);
        return;
    }
    // Adding in list order puts member i into row i - 1, the relation memberAt depends on.
    for (int i = 1; i <= tlList_getSize(list); ++i)
        appendRow(model, *static_cast<UserProfile*>(tlList_getMemberByIndex(list, i)));
}

// Loads the working copy from the selected list member and then sets every item from it. Edits
// that were not yet saved to the list are overwritten, so callers with a change go through
// usersDialog_saveCurrentSettings first. The load argument says whether the password fields are
// reset to asterisks.
void usersDialog_updateDialog(MSDialog* dialog, bool load)
{
    if (!dialog)
        return;
    UsersDialogState& s = state();
    int row = selectedRow(dialog);
    const UserProfile* member = memberAt(row);
    bool administrator = isAdministrator();
    if (member) {
        s.edit = *member;
        s.editing = administrator;
    } else {
        // Without a selection the items show an empty profile and editing is off.
        s.edit = UserProfile{};
        s.editing = false;
    }
    // Users who are not administrators cannot select another row; they stay on the one chosen when
    // the dialog was created.
    enable(dialog, DITEM_ListBox, USERSITEM_LIST, administrator);
    // Done before the toggles are set, so they show the privileges after the rules. The result is
    // in the working copy alone until the next save to the list.
    s.edit.privileges = users_applyPrivilegeRules(s.edit.privileges);
    show(dialog, DITEM_PushButton, USERSITEM_BUTTON_NEW, administrator);
    show(dialog, DITEM_PushButton, USERSITEM_BUTTON_GROUP, administrator);
    enable(dialog, DITEM_PushButton, USERSITEM_BUTTON_GROUP, gSettings.config.bUsersAllowGroups != 0);
    // Deleting needs a selected profile as well as the right.
    show(dialog, DITEM_PushButton, USERSITEM_BUTTON_DELETE, administrator && member);
    // Disabled until the first change marks the list as modified.
    enable(dialog, DITEM_PushButton, USERSITEM_BUTTON_SAVE, s.flags.listModified);
    enable(dialog, DITEM_Text, USERSITEM_TEXT_LOGIN, s.editing);
    // Groups have no full name or password, so those three fields are hidden.
    bool group = s.edit.privileges & USERPRIV_GROUP;
    for (int id : {USERSITEM_TEXT_FULL_NAME, USERSITEM_TEXT_PASSWORD, USERSITEM_TEXT_CONFIRM})
        show(dialog, DITEM_Text, id, !group);
    enable(dialog, DITEM_Text, USERSITEM_TEXT_FULL_NAME, s.editing);
    // Depends on the selection and not on editing, so a user without the administrator right can
    // still type a new password for the selected profile.
    enable(dialog, DITEM_Text, USERSITEM_TEXT_PASSWORD, member != nullptr);
    enable(dialog, DITEM_Text, USERSITEM_TEXT_CONFIRM, member != nullptr);
    updateToggles(dialog, s.editing);
    for (int id : {USERSITEM_BUTTON_CONFIGURATION, USERSITEM_BUTTON_MENU_FILE, USERSITEM_BUTTON_DATABASES})
        enable(dialog, DITEM_PushButton, id, administrator);
    for (const VisibilityRow& r : ENABLED_WHILE_EDITING)
        enable(dialog, r.type, r.itemId, s.editing);
    for (const VisibilityRow& r : VISIBLE_BY_BIT)
        show(dialog, r.type, r.itemId, (s.edit.privileges & r.bit) != 0);
    fillItems(dialog, load);
    // Comes last, after all values and states have been set.
    mdlDialog_itemsSynch(dialog);
}

// Copies the working copy over the selected member, in memory; the users file is written by the
// save key-in. The working copy must still belong to the selected row: after a new selection it
// has to be reloaded first, or one user's settings would overwrite another's.
void usersDialog_saveCurrentSettings(MSDialog* dialog)
{
    int row = selectedRow(dialog);
    UserProfile* member = memberAt(row);
    if (!member)
        return;
    *member = state().edit;
    // Login, full name and type may have changed, so the visible row follows. The model is null
    // once the list box has been destroyed.
    if (ListModel* model = state().rows)
        setRowTexts(model, row, *member);
}

int usersDialog_rebuildDisciplinesCombo(ListModel** model)
{
    UsersDialogState& s = state();
    TChar folder[256] = {};
    // The folder depends on the standard: the profile's locked one, or the current standard when
    // the profile names none.
    if (disciplines_getDefaultDir(folder, s.edit.lockedStandards[0] ? s.edit.lockedStandards : gSettings.cStandardA) !=
        TLLIB_SUCCESS)
        return TLLIB_ERROR;
    int storage = StorageMode_Native;
    char current[256] = {};
    (void)tlConv_copyNarrowN(current, sizeof current, s.edit.lockedDisciplines);
    std::string dir = tlConv_toNarrow(folder);
    int result = disciplines_buildListModel(model, dir.c_str(), "", current, &storage, nullptr,
                                            gSettings.config.lists.pFileDsnDir);
    // The storage kind found while building is kept as a privilege bit in the working copy; the
    // list is not marked as modified by it.
    if (storage == StorageMode_Native)
        s.edit.privileges |= USERPRIV_LOCKED_DISCIPLINE_NATIVE;
    else
        s.edit.privileges &= ~USERPRIV_LOCKED_DISCIPLINE_NATIVE;
    return result;
}

int users_addNew(bool group)
{
    MSDialog* dialog = usersDialog_getDialogP();
    RawItemHdr* list = nullptr;
    if (listBoxOf(dialog, &list) != TLLIB_SUCCESS || !gSettings.userList)
        return TLLIB_ERROR;
    UsersDialogState& s = state();
    const UserProfile* selected = memberAt(selectedRow(dialog));
    // The selected profile serves as the template for the new one. It is copied, so nothing points
    // into the list while a member is added; without a selection the template is empty.
    UserProfile templ = selected ? *selected : UserProfile{};
    s.flags.listModified = true;
    bool empty = tlList_getSize(gSettings.userList) == 0;
    UserProfile created = users_newProfile(&templ, group, empty, gSettings.cDatabaseNameA);
    // The new profile goes to the end of the list and, right below, to the end of the rows, which
    // keeps both in step.
    if (tlList_insertAfterMemberIndex(gSettings.userList, -1, 1, &created) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (s.rows)
        appendRow(s.rows, created);
    mdlDialog_listBoxNRowsChanged(list);
    // With five users before, the list now has six members and the new one is in row 5.
    selectRow(dialog, tlList_getSize(gSettings.userList) - 1);
    // The steps build on each other: the page with the login field comes to the front, the refresh
    // loads the new profile and enables the field, and then the field can take the focus.
    activateLoginPage(dialog);
    usersDialog_updateDialog(dialog, true);
    focusLogin(dialog);
    return TLLIB_SUCCESS;
}

void usersDialog_showItemHelp(MSDialog* dialog, int itemId)
{
    for (const HelpRow& row : HELP)
        if (row.itemId == itemId) {
            dialog_displayMLText(dialog, USERSITEM_HELP, row.text);
            return;
        }
}

// ---- hooks ---------------------------------------------------------------------------------

void usersHooks_listBox(DialogItemMessage* message)
{
    // Assumed handled here and taken back in the default branch, so a new case needs no line for
    // it.
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    UsersDialogState& s = state();
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        // A model left from before is released before the pointer is overwritten.
        if (s.rows)
            mdlListModel_destroy(s.rows, true);
        s.rows = mdlListModel_create(3);
        usersDialog_buildListModelFromUsers(s.rows, gSettings.userList, 3);
        mdlDialog_listBoxSetListModelP(message->dialogItemP->rawItemP, s.rows, 3);
        // A first selection, so there is a current profile; the all-created message moves it to
        // the logged-in user's row.
        if (mdlListModel_getRowCount(s.rows) > 0)
            mdlDialog_listBoxSelectCells(message->dialogItemP->rawItemP, 0, 0, 0, -1, true, false);
        break;
    case DITEM_MESSAGE_ALLCREATED: {
        // memberAt returns null behind the last row, which ends the loop. Without a match the
        // first row stays selected.
        for (int row = 0; memberAt(row); ++row)
            if (std::strcmp(memberAt(row)->login, gSettings.User) == 0) {
                selectRow(dialog, row);
                break;
            }
        usersDialog_updateDialog(dialog, true);
        // The message count is asked by login name, so it needs a logged-in user.
        if (loginDialog_loggedIn())
            setText(dialog, DITEM_Text, USERSITEM_TEXT_INBOX,
                    messageLine(toolsMessages_getNumMsgsByStatus(gSettings.User, 0, 0)).c_str());
        break;
    }
    case DITEM_MESSAGE_STATECHANGED:
        // The working copy must be loaded first, because the discipline list is built from its
        // locked standard. Nothing is saved here: the edits of the previous row went into the list
        // when they were made.
        usersDialog_updateDialog(dialog, true);
        rebuildDisciplineComboOf(dialog);
        break;
    case DITEM_MESSAGE_FOCUSIN: usersDialog_showItemHelp(dialog, USERSITEM_LIST); break;
    case DITEM_MESSAGE_DESTROY:
        // The list box lets go of the model before the model is destroyed.
        mdlDialog_listBoxSetListModelP(message->dialogItemP->rawItemP, nullptr, 3);
        if (s.rows)
            mdlListModel_destroy(s.rows, true);
        // Later calls test the pointer and skip the row update when the list box is gone.
        s.rows = nullptr;
        break;
    default: message->msgUnderstood = false; break;
    }
}

void usersHooks_items(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    int id = message->dialogItemP->id;
    UsersDialogState& s = state();
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN: usersDialog_showItemHelp(dialog, id); break;
    case DITEM_MESSAGE_STATECHANGED: {
        bool known = false;
        for (const ToggleRow& t : TOGGLES)
            if (t.itemId == id && message->dialogItemP->type == DITEM_ToggleButton) {
                MSValueDescr value;
                mdlDialog_itemGetValue(value, VALUEFMT_None, dialog, message->dialogItemP->itemIndex);
                if (value.GetLong())
                    s.edit.privileges |= t.bit;
                else
                    s.edit.privileges &= ~t.bit;
                known = true;
            }
        for (const TextField& f : TEXT_FIELDS)
            if (f.itemId == id && message->dialogItemP->type == DITEM_Text) {
                (void)tlConv_copyNarrowN(fieldOf(s.edit, f), f.size, itemText(message));
                known = true;
            }
        // Items outside both tables neither mark the list as modified nor cause a refresh.
        if (!known)
            break;
        markModified(false);
        // Dependent rights follow in this refresh. When conforming is switched off, the list
        // member is stored without it, the working copy is reloaded, and the rules then remove
        // suggesting features.
        saveAndRefresh(dialog);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

void usersHooks_password(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    int id = message->dialogItemP->id;
    // Other items attached to this hook are reported as not handled.
    if (id != USERSITEM_TEXT_PASSWORD && id != USERSITEM_TEXT_CONFIRM) {
        message->msgUnderstood = false;
        return;
    }
    UsersDialogState& s = state();
    int field = id == USERSITEM_TEXT_CONFIRM ? 1 : 0;
    switch (message->messageType) {
    case DITEM_MESSAGE_FOCUSIN:
        // Armed on each focus, for each of the two fields on its own.
        s.clearOnKey[field] = true;
        usersDialog_showItemHelp(dialog, id);
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        std::string typed = itemText(message);
        // The first key after the focus replaces the asterisks shown.
        if (s.clearOnKey[field]) {
            s.clearOnKey[field] = false;
            const std::string& shown = s.shownPassword[field];
            // With ***** shown and "a" typed behind it, the text arrives as "*****a" and becomes
            // "a". If the user replaced the asterisks, "a" does not begin with them and is kept
            // whole; a text shorter than the shown one compares unequal as well.
            if (!shown.empty() && typed.compare(0, shown.size(), shown) == 0)
                typed.erase(0, shown.size());
        }
        if (field == 0) {
            (void)tlConv_copyNarrowN(s.newPassword, sizeof s.newPassword, typed);
            // A new password makes the earlier confirmation worthless, so its buffer, its
            // remembered text, its item and, in setEditPassword, its hash are all cleared.
            std::memset(s.confirmPassword, 0, sizeof s.confirmPassword);
            s.shownPassword[1].clear();
            setText(dialog, DITEM_Text, USERSITEM_TEXT_CONFIRM, "");
            // Uses the buffer rather than typed, so hash and length belong to the text after the
            // cut to 31 bytes.
            setEditPassword(s.newPassword);
        } else {
            (void)tlConv_copyNarrowN(s.confirmPassword, sizeof s.confirmPassword, typed);
            // The confirmation changes just its own hash; the password's hash, length and key
            // check stay as the first field set them.
            s.edit.confirmHash = tlMath_encodeAString(s.confirmPassword);
        }
        // After the next focus this text, and no longer the asterisks, is what the first key has
        // to replace.
        s.shownPassword[field] = typed;
        markModified(true);
        // The refresh does not reload the password fields, so the user can go on typing.
        saveAndRefresh(dialog);
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

void usersHooks_combos(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    RawItemHdr* combo = message->dialogItemP->rawItemP;
    int id = message->dialogItemP->id;
    UsersDialogState& s = state();
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (id == USERSITEM_COMBO_STANDARD) {
            char current[256] = {};
            (void)tlConv_copyNarrowN(current, sizeof current, s.edit.lockedStandards);
            standard_buildListModel(&s.standards, gSettings.sStandardsDir, nullptr, current, nullptr);
            mdlDialog_comboBoxSetListModelP(combo, s.standards);
        } else if (id == USERSITEM_COMBO_DISCIPLINE) {
            // A failed rebuild can leave the model of an earlier one, and that is still shown.
            if (usersDialog_rebuildDisciplinesCombo(&s.disciplines) == TLLIB_SUCCESS || s.disciplines)
                mdlDialog_comboBoxSetListModelP(combo, s.disciplines);
        } else if (id == USERSITEM_COMBO_REPORTS) {
            char current[256] = {};
            (void)tlConv_copyNarrowN(current, sizeof current, gSettings.dialog.report.cDatabaseNameA);
            std::string folder = tlConv_toNarrow(gSettings.config.sReportDisciplinesDir);
            disciplines_buildListModel(&s.reports, folder.c_str(), "", current, nullptr, nullptr,
                                       gSettings.config.lists.pReportFileDsnDir);
            mdlDialog_comboBoxSetListModelP(combo, s.reports);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED: {
        std::string value = itemText(message);
        if (id == USERSITEM_COMBO_STANDARD) {
            (void)tlConv_copyNarrowN(s.edit.lockedStandards, sizeof s.edit.lockedStandards, value);
            markModified(false);
            // An empty choice falls back to the current standard, since the discipline folder is
            // found through the standard.
            if (!s.edit.lockedStandards[0])
                (void)tlConv_copyNarrowN(s.edit.lockedStandards, sizeof s.edit.lockedStandards, gSettings.cStandardA);
            // Feature tables and disciplines are chosen within a standard, so the old choices are
            // dropped with it. The discipline list is rebuilt after that, because it reads both
            // the new standard and the emptied discipline.
            s.edit.privileges &= ~USERPRIV_LOCK_FEATURE_TABLES;
            s.edit.lockedFeatureTables[0] = 0;
            s.edit.lockedDisciplines[0] = 0;
            rebuildDisciplineComboOf(dialog);
        } else if (id == USERSITEM_COMBO_DISCIPLINE) {
            (void)tlConv_copyNarrowN(s.edit.lockedDisciplines, sizeof s.edit.lockedDisciplines, value);
            markModified(false);
            // Another discipline ends the lock to feature tables. The saved table list itself is
            // left alone here, unlike after a change of the standard.
            s.edit.privileges &= ~USERPRIV_LOCK_FEATURE_TABLES;
            int row = mdlDialog_comboBoxGetCurrentIndex(combo);
            // The storage bit must fit the chosen row, because the feature table browser reads it
            // later to tell native files from a database.
            if (disciplines_getStorageTypeFromListModelRow(s.disciplines, row) == StorageMode_Database)
                s.edit.privileges &= ~USERPRIV_LOCKED_DISCIPLINE_NATIVE;
            else
                s.edit.privileges |= USERPRIV_LOCKED_DISCIPLINE_NATIVE;
        } else if (id == USERSITEM_COMBO_REPORTS) {
            (void)tlConv_copyNarrowN(s.edit.lockedReportDatabase, sizeof s.edit.lockedReportDatabase, value);
            markModified(false);
        }
        saveAndRefresh(dialog);
        break;
    }
    case DITEM_MESSAGE_FOCUSIN: usersDialog_showItemHelp(dialog, id); break;
    case DITEM_MESSAGE_DESTROY: {
        // Detached first: the combo box must not keep a pointer to a destroyed model.
        mdlDialog_comboBoxSetListModelP(combo, nullptr);
        // An id that is neither the standard nor the discipline combo is taken as the report
        // combo.
        ListModel** model = id == USERSITEM_COMBO_STANDARD     ? &s.standards
                            : id == USERSITEM_COMBO_DISCIPLINE ? &s.disciplines
                                                               : &s.reports;
        if (*model)
            mdlListModel_destroy(*model, true);
        *model = nullptr;
        break;
    }
    default: message->msgUnderstood = false; break;
    }
}

// ---- key-ins ---------------------------------------------------------------------------------

int cmd_trelvamond_database_users(const TChar*)
{
    if (!loginDialog_loggedIn()) {
        bool haveUsers = gSettings.userList && tlList_getSize(gSettings.userList) > 0;
        // An administrator profile with an empty or absent user list may go on without a login, so
        // that the first user can be created. As soon as the list has one user, or the profile
        // lacks the right, a login is required; a failed one ends the key-in.
        if ((!isAdministrator() || haveUsers) && server_openConnectDialog() != TLLIB_SUCCESS)
            return 0;
    }
    // Tested after the login, which can change the privileges. Either right opens the manager;
    // what may be edited is decided by the administrator right alone.
    if (!(gSettings.userProfile.privileges & (USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER))) {
        errorMsg_noPrivilege(u"View User Manager");
        return 0;
    }
    // A second key-in while the manager is open does nothing, so its flags are not reset under it.
    if (usersDialog_getDialogP())
        return 0;
    // Reset before opening, because the items' create messages already refresh the dialog and read
    // the flags.
    state().flags = UsersDialogFlags{};
    // No list exists when no users file was found; the list box and users_addNew need at least an
    // empty one.
    if (!gSettings.userList)
        gSettings.userList = tlList_create(sizeof(UserProfile), 0, 0, 0);
    mdlDialog_open(nullptr, USERSDIALOG_ID);
    return 0;
}

int cmd_trelvamond_profile_newuser(const TChar*)
{
    // The dialog is tested first, so the key-in is silent while the manager is closed and no
    // refusal is shown.
    if (usersDialog_getDialogP() && requireAdministrator())
        users_addNew(false);
    return 0;
}

int cmd_trelvamond_profile_newgroup(const TChar*)
{
    if (usersDialog_getDialogP() && requireAdministrator())
        users_addNew(true);
    return 0;
}

int cmd_trelvamond_profile_delete(const TChar*)
{
    MSDialog* dialog = usersDialog_getDialogP();
    RawItemHdr* list = nullptr;
    if (listBoxOf(dialog, &list) != TLLIB_SUCCESS || !requireAdministrator())
        return 0;
    int row = selectedRow(dialog);
    UserProfile* member = memberAt(row);
    if (!member)
        return 0;
    UsersDialogState& s = state();
    s.flags.listModified = true;
    // Asked before the deletion, since member points at the entry that goes away. Deleting one's
    // own profile counts as a changed password too, so saving erases the password held and
    // reconnects.
    if (isOwnProfile(*member))
        s.flags.profileChanged = s.flags.passwordChanged = true;
    // The same entry leaves the list as member row + 1 and the model as row; both are needed to
    // keep them in step.
    tlList_deleteMemberByIndex(gSettings.userList, 1, row + 1);
    if (s.rows)
        mdlListModel_removeRowAtIndex(s.rows, row, true);
    mdlDialog_listBoxNRowsChanged(list);
    mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
    int rows = tlList_getSize(gSettings.userList);
    // The entry that moved up takes the place of the deleted one. With four rows, deleting row 1
    // gives next 1; deleting row 3 leaves three rows, 3 < 3 fails, and next is 2.
    int next = row < rows ? row : rows - 1;
    selectRow(dialog, next > 0 ? next : -1);
    usersDialog_updateDialog(dialog, true);
    return 0;
}

int cmd_trelvamond_profile_save(const TChar*)
{
    MSDialog* dialog = usersDialog_getDialogP();
    if (!dialog)
        return 0;
    // The refresh may have changed the privileges by the rules after the last save to the list;
    // this brings the selected member up to date before the check.
    usersDialog_saveCurrentSettings(dialog);
    int offending = 0;
    if (!users_verifyAllUserSettings(gSettings.userList, &offending)) {
        // The check gives the member's position counted from 1; its row is selected so the user
        // sees which profile to correct. The dialog stays open and nothing is written.
        if (offending > 0) {
            selectRow(dialog, offending - 1);
            usersDialog_updateDialog(dialog, true);
        }
        return 0;
    }
    // After a failed write the manager stays open with the changes still in the list, so the user
    // can try again or cancel.
    if (users_profile_applyChanges() != TLLIB_SUCCESS)
        return 0;
    // Closed before the file is read again, because that destroys the list the dialog works on.
    mdlDialog_close(dialog);
    UsersDialogState& s = state();
    // While the user's own profile is unchanged, the session can go on and a fresh list is enough.
    // Otherwise the connection is renewed.
    if (!s.flags.profileChanged) {
        rereadUsersFile();
        return 0;
    }
    s.flags.profileChanged = false;
    if (s.flags.passwordChanged) {
        s.flags.passwordChanged = false;
        // The password held there belongs to the old profile, so it is erased before the new
        // connection is queued.
        std::memset(gSettings.cPasswordA, 0, sizeof gSettings.cPasswordA);
    }
    // Queued in this order, so the old session ends before the new login begins.
    mdlDialog_cmdNumberQueue(false, CMD_DATABASE_DISCONNECT, nullptr, CMDQUEUE_ALL_TASKS);
    mdlDialog_cmdNumberQueue(false, CMD_DATABASE_CONNECT, nullptr, CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_profile_cancel(const TChar*)
{
    if (MSDialog* dialog = usersDialog_getDialogP())
        mdlDialog_close(dialog);
    // Reading the file again is what undoes the edits, since they were made directly in the list.
    // The dialog is closed first because the list is replaced.
    rereadUsersFile();
    return 0;
}

int cmd_trelvamond_profile_browsetables(const TChar*)
{
    MSDialog* dialog = usersDialog_getDialogP();
    if (!dialog || !isAdministrator())
        return 0;
    UsersDialogState& s = state();
    // The browser needs a standard and a discipline, so empty ones take the current values. They
    // are set in the working copy; unless tables are chosen, the refresh at the end reloads the
    // member and drops them.
    if (!s.edit.lockedStandards[0])
        (void)tlConv_copyNarrowN(s.edit.lockedStandards, sizeof s.edit.lockedStandards, gSettings.cStandardA);
    if (!s.edit.lockedDisciplines[0])
        (void)tlConv_copyNarrowN(s.edit.lockedDisciplines, sizeof s.edit.lockedDisciplines, gSettings.Discipline);
    TChar folder[256] = {};
    // Called for its result: without a discipline folder for the standard the browser is not
    // opened.
    if (disciplines_getDefaultDir(folder, s.edit.lockedStandards) == TLLIB_SUCCESS) {
        // An allocated copy, because the browser receives the address of the pointer and may
        // exchange the text. It is freed below whether or not tables were chosen.
        TChar* tables = tlTChar_strdup(tlConv_fromNarrow(s.edit.lockedFeatureTables).c_str());
        bool native = s.edit.privileges & USERPRIV_LOCKED_DISCIPLINE_NATIVE;
        if (dialog_browseForFeatureTables(&tables, tlConv_fromNarrow(s.edit.lockedDisciplines).c_str(), native ? 1 : 0,
                                          nullptr, nullptr) == TLLIB_SUCCESS &&
            tables) {
            markModified(false);
            std::u16string all = tables;
            TChar cut[512] = {};
            if (all.size() > 511) {
                // Cuts the list between two names. With 600 characters and the last comma within
                // reach at 505, the first 505 remain, without the comma and the broken name after
                // it. A single name longer than the limit is cut at 511.
                size_t at = all.rfind(u',', 511);
                all.resize(at == std::u16string::npos ? 511 : at);
            }
            tlTChar_copyN(cut, all.c_str(), 511);
            (void)tlConv_copyNarrowN(s.edit.lockedFeatureTables, sizeof s.edit.lockedFeatureTables,
                                     tlConv_toNarrow(cut));
            usersDialog_saveCurrentSettings(dialog);
        }
        dlmSystem_mdlFree(tables);
    }
    usersDialog_updateDialog(dialog, false);
    return 0;
}

namespace {
// The marker or the watermark chooser of the active page.
void browseCellOfPage(bool marker)
{
    MSDialog* dialog = usersDialog_getDialogP();
    if (!dialog || !isAdministrator())
        return;
    // A reference into the shared state, so browseForCell writes its choice directly into the
    // working copy.
    UserProfile& p = state().edit;
    int page = activePage(dialog);
    bool changed = false;
    // The marker and watermark key-ins serve two pages: on the signature page the second one
    // chooses the signature cell. On other pages nothing is opened and changed stays false.
    if (page == USERSITEM_PAGE_CERTIFICATION)
        changed = marker
                      ? browseForCell(p.certifyMarkerCell, p.certifyCellLibrary, USERPRIV_CERTIFY_MARKER_TRUE_SCALE)
                      : browseForCell(p.certifyWatermarkCell, p.certifyCellLibrary, USERPRIV_WATERMARK_CELL_TRUE_SCALE);
    else if (page == USERSITEM_PAGE_SIGNATURES)
        changed =
            marker ? browseForCell(p.signatureMarkerCell, p.signatureCellLibrary, USERPRIV_SIGNATURE_MARKER_TRUE_SCALE)
                   : browseForCell(p.signatureCell, p.signatureCellLibrary, USERPRIV_SIGNATURE_CELL_TRUE_SCALE);
    if (!changed)
        return;
    markModified(false);
    saveAndRefresh(dialog);
}

void browseLibraryOfPage(int page, char* library)
{
    MSDialog* dialog = usersDialog_getDialogP();
    // The key-in acts only while its own page is in front.
    if (!dialog || !isAdministrator() || activePage(dialog) != page)
        return;
    TChar path[512] = {};
    tlTChar_copyN(path, tlConv_fromNarrow(library).c_str(), 255);
    if (dialog_browseForCellLibrary(path, false) != TLLIB_SUCCESS)
        return;
    (void)tlConv_copyNarrowN(library, 256, tlConv_toNarrow(path));
    markModified(false);
    saveAndRefresh(dialog);
}
}  // namespace

int cmd_trelvamond_profile_browsemarker(const TChar*)
{
    browseCellOfPage(true);
    return 0;
}

int cmd_trelvamond_profile_browsewatermark(const TChar*)
{
    browseCellOfPage(false);
    return 0;
}

int cmd_trelvamond_profile_certifybrowsecelllib(const TChar*)
{
    browseLibraryOfPage(USERSITEM_PAGE_CERTIFICATION, state().edit.certifyCellLibrary);
    return 0;
}

int cmd_trelvamond_profile_sigbrowsecelllib(const TChar*)
{
    browseLibraryOfPage(USERSITEM_PAGE_SIGNATURES, state().edit.signatureCellLibrary);
    return 0;
}

int cmd_trelvamond_dialog_changepassword(const TChar*)
{
    // Without a login the key-in does nothing; unlike the exchange key-ins it does not offer one.
    if (!loginDialog_loggedIn() || !gSettings.userList)
        return 0;
    // Tested before asking, so a group user is not led through the password dialog for nothing.
    if (gSettings.userProfile.privileges & USERPRIV_GROUP) {
        std::u16string login = tlConv_fromNarrow(gSettings.userProfile.login);
        errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"You are currently logged in with the group login: '%s'\n\nGroup logins do not require "
                             u"a password.",
                             login.c_str());
        return 0;
    }
    changePasswordLoop();
    return 0;
}

int usersDialog_renewOldRulePassword(UserProfile* profile, char* keyOut)
{
    if (!profile)
        return TLLIB_ERROR;
    std::u16string login = tlConv_fromNarrow(profile->login);
    errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"The password of user '%s' was saved by an older version of Trelvamond.\n\nPlease set "
                         u"your password again: type it twice in the next window (it may be the same password).",
                         login.c_str());
    std::string password;
    // Cancelling is possible and leaves the profile and the file as they were; the log line
    // records it.
    if (!askNewPassword(login, password)) {
        generalLog_write(true, 2, u"*** Password of user '%s' not set anew, the profile is left as it is",
                         login.c_str());
        return TLLIB_ERROR;
    }
    // Writes the new password to the users file, the profile and the list, and passes the key on
    // through keyOut. The typed text is erased afterwards whatever the result is.
    int status = users_renewPasswordAtLogin(profile, password.c_str(), keyOut, state().iterations);
    forgetPassword(password);
    return status;
}

namespace {
constexpr const TChar* CSV_FILTER = u"*.csv,Comma Separated Values [*.csv]";
constexpr const TChar* PWL_FILTER = u"*.pwl,Trelvamond Password List [*.pwl]";

// The exchange key-ins need a login, the administrator right and the open
// user manager (with its list box).
MSDialog* exchangeDialog(RawItemHdr** list)
{
    // The dialog is looked up after the login, and the right is tested last, so the refusal
    // appears only when the manager is open. A null result tells the caller to stop quietly.
    if (!loginDialog_loggedIn() && server_openConnectDialog() != TLLIB_SUCCESS)
        return nullptr;
    MSDialog* dialog = usersDialog_getDialogP();
    if (listBoxOf(dialog, list) != TLLIB_SUCCESS || !requireAdministrator())
        return nullptr;
    return dialog;
}

// The list box shows the list again from its top; the dialog reloads.
void showListAgain(MSDialog* dialog, RawItemHdr* list)
{
    UsersDialogState& s = state();
    s.flags.listModified = true;
    // The rows are built anew and not appended, because a password list import also sorts the
    // users by login, and the old rows would then stand beside other members.
    if (s.rows)
        usersDialog_buildListModelFromUsers(s.rows, gSettings.userList, 3);
    mdlDialog_listBoxNRowsChanged(list);
    mdlDialog_listBoxSetTopRowRedraw(list, 0, false);
    usersDialog_updateDialog(dialog, true);
}
}  // namespace

int cmd_trelvamond_profile_importpwl(const TChar*)
{
    RawItemHdr* list = nullptr;
    MSDialog* dialog = exchangeDialog(&list);
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (!dialog ||
        tlDialog_requestSingleFile(path, u"*.pwl", PWL_FILTER, u"Import Password List", true, 0) != TLLIB_SUCCESS)
        return 0;
    // The file's users are added to the list in memory; they reach the users file with the next
    // save. A failed read leaves the dialog as it is.
    if (users_readUserFile(gSettings.userList, path) == TLLIB_SUCCESS)
        showListAgain(dialog, list);
    return 0;
}

int cmd_trelvamond_profile_importcsv(const TChar*)
{
    RawItemHdr* list = nullptr;
    MSDialog* dialog = exchangeDialog(&list);
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (!dialog || tlDialog_requestSingleFile(path, u"*.csv", CSV_FILTER, u"Import CSV", true, 0) != TLLIB_SUCCESS)
        return 0;
    const UserProfile* selected = memberAt(selectedRow(dialog));
    // A copy, so that users_importCSV does not read its template through a pointer into the list
    // it is adding to. Null is passed on when nothing is selected; the import then warns if the
    // settings were to be copied.
    UserProfile templ = selected ? *selected : UserProfile{};
    if (users_importCSV(path, gSettings.userList, selected ? &templ : nullptr, state().iterations) == TLLIB_SUCCESS)
        showListAgain(dialog, list);
    return 0;
}

int cmd_trelvamond_profile_exportcsv(const TChar*)
{
    RawItemHdr* list = nullptr;
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (!exchangeDialog(&list) ||
        tlDialog_requestSingleFile(path, u"*.csv", CSV_FILTER, u"Export CSV File", false, 0) != TLLIB_SUCCESS)
        return 0;
    // Writes the list as it stands in memory, unsaved changes included and without the check that
    // the password list export makes.
    users_exportCSV(path, gSettings.userList);
    return 0;
}

int cmd_trelvamond_profile_exportpwl(const TChar*)
{
    RawItemHdr* list = nullptr;
    MSDialog* dialog = exchangeDialog(&list);
    TChar path[TLDIALOG_PATH_LENGTH] = {};
    if (!dialog ||
        tlDialog_requestSingleFile(path, u"*.pwl", PWL_FILTER, u"Export Password List", false, 0) != TLLIB_SUCCESS)
        return 0;
    // Follows the save key-in up to the check: the working copy goes into the list, and a profile
    // that fails is selected for correction instead of being exported.
    usersDialog_saveCurrentSettings(dialog);
    int offending = 0;
    if (!users_verifyAllUserSettings(gSettings.userList, &offending)) {
        if (offending > 0) {
            selectRow(dialog, offending - 1);
            usersDialog_updateDialog(dialog, true);
        }
        return 0;
    }
    // Goes to the chosen path and leaves the users file in use untouched, so the manager stays
    // open and the list still counts as modified. users_writeUserFile reports its own failures.
    users_writeUserFile(path, gSettings.userList);
    return 0;
}
