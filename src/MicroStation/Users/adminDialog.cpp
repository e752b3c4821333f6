// adminDialog: the administration dialog (23).
#include "adminDialog.h"

#include <string>

#include "dialog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlTChar.h"
#include "toolsMessages.h"
#include "usersItemIds.h"

namespace {
// The administrator's buttons.
constexpr int ADMIN_BUTTONS[] = {USERSITEM_ADMIN_USERS,
                                 USERSITEM_ADMIN_MENU_FILE,
                                 USERSITEM_ADMIN_NEW_DISCIPLINE_CONFIG,
                                 USERSITEM_ADMIN_NEW_DISCIPLINE_TEXT,
                                 USERSITEM_ADMIN_DEFAULT_VARIABLES,
                                 USERSITEM_ADMIN_DEFAULT_CONFIG_TEXT,
                                 USERSITEM_ADMIN_SERVER_VERSION,
                                 USERSITEM_BUTTON_STANDARDS,
                                 USERSITEM_BUTTON_DISCIPLINES};

// One entry of the focus help: the item that takes the focus, the text shown for it, and the
// variable name shown beside it. The strings are literals, so a row owns nothing and its pointers
// stay valid for the life of the plug-in.
struct HelpRow
{
    // The key adminHooks_displayFocusHelp compares with the id of the focused item.
    int itemId;
    const TChar* text;
    const TChar* variable;  // null: the field is cleared
};
// The order of the rows matters only if an id occurs twice, because the lookup runs to the end and
// keeps the last match. The variable strings are display text: the row holding
// $(TRELVAMOND_CLIENT_DIR)Config/... goes into the field as written here, since this code expands
// nothing. An item without a row is allowed and simply shows empty help.
const HelpRow HELP[] = {
    {34067, u"This button open a file requester dialog to define the full server location.", u"TRELVAMOND_SERVER_DIR"},
    {34068, u"This button open a file requester dialog to define the full client location.", u"TRELVAMOND_CLIENT_DIR"},
    {USERSITEM_ADMIN_DEFAULT_CONFIG_TEXT,
     u"This button allows the administrator to view and edit the default configuration used by newly created "
     u"disciplines, using a Text Editor program, such as Notepad.",
     nullptr},
    {USERSITEM_ADMIN_NEW_DISCIPLINE_TEXT,
     u"This button allows the administrator to view and edit the default configuration used by newly created "
     u"disciplines, using a Text Editor program, such as Notepad.",
     nullptr},
    {USERSITEM_BUTTON_DATABASES,
     u"This button allows the administrator to edit the current list of feature and reporting databases used "
     u"by Trelvamond.",
     nullptr},
    {USERSITEM_BUTTON_INBOX,
     u"This button shows the message Inbox for the current user. These messages are internal to Trelvamond "
     u"and stored in each discipline.",
     nullptr},
    {USERSITEM_BUTTON_CLEAR_CACHE,
     u"This button clears all of the local cached dictionary files for the current user. After doing this, "
     u"all feature tables will be read from the server when they are used.",
     nullptr},
    {USERSITEM_BUTTON_CLEAR_SETTINGS,
     u"This button clears all of the local settings files for the current user. After doing this, all "
     u"previous dialog settings will be lost and set to default values.",
     nullptr},
    {USERSITEM_ADMIN_LOCAL_CONFIGURATION,
     u"This button opens allows the user to change the local configuration of Trelvamond. This includes the "
     u"path to the server and client, the local version of Trelvamond to use, and whether Trelvamond "
     u"automatically starts in every workspace.",
     nullptr},
    {USERSITEM_ADMIN_CHANGE_PASSWORD, u"This button allows the current user to change their Trelvamond login password.",
     nullptr},
    {USERSITEM_ADMIN_USERS,
     u"This button allows the administrator to add, modify and delete Trelvamond users and user privileges.", nullptr},
    {USERSITEM_ADMIN_DEFAULT_VARIABLES,
     u"This button allows the administrator to edit the default Trelvamond related configuration variables "
     u"through the Kestrup window. This represents the starting default values at the 'Application' level, "
     u"not necessarily the final value if a variable is defined in multiple configuration files at higher "
     u"levels (e.g. Project or User level).",
     nullptr},
    {USERSITEM_ADMIN_DEPLOY_VERSION,
     u"This button allows the administrator to change the version of Trelvamond deployed for all users.",
     u"_TRELVAMOND_SERVER_VERSION"},
    {USERSITEM_CLIENT_VERSION_PICK,
     u"This button allows the administrator to change the version of Trelvamond running on the local (client) "
     u"machine only.",
     u"_TRELVAMOND_CLIENT_VERSION"},
    {34452,
     u"This button opens the client configuration file for editing using the system default text editor, such "
     u"as Notepad.",
     nullptr},
    {USERSITEM_SAVE, u"This button saves the current settings shown and then closes the window.", nullptr},
    {USERSITEM_ADMIN_QUICK_HELP,
     u"This button opens the Trelvamond Quick Help guide. This document covers the basics of using Trelvamond "
     u"from a user perspective.",
     nullptr},
    {USERSITEM_ADMIN_REFERENCE_MANUAL,
     u"This button opens the Trelvamond Reference Manual. This PDF covers all technical aspects of Trelvamond "
     u"for both users and CAD administrators.",
     nullptr},
    {34602,
     u"This button opens the Technical Support tool for Trelvamond. This allows users to get help on various "
     u"aspects of Trelvamond, as well as create detailed logging of active settings and report problems.",
     nullptr},
    {USERSITEM_ADMIN_NEW_DISCIPLINE_CONFIG,
     u"This button allows the administrator to view and edit the default configuration used by newly created "
     u"disciplines, using the Kestrup dialog.",
     nullptr},
    {USERSITEM_ADMIN_MENU_FILE,
     u"This button allows the administrator to edit the default Trelvamond menu file, allowing menu entries to "
     u"be inserted, deleted or modified in the main pull-down menu. This will affect all the menu for all "
     u"Trelvamond users.",
     nullptr},
    {34607,
     u"This button allows the administrator to view the active configuration, using the Kestrup dialog. This "
     u"may differ from the default settings and the discipline-specific settings, as some configuration "
     u"variables may be pre-defined or locked by the workspace.",
     nullptr},
    {34608,
     u"This button allows the administrator to view the active configuration as a temporary text file, using "
     u"a Text Editor such as Notepad. This may differ from the default settings and the discipline-specific "
     u"settings, as some configuration variables may be pre-defined or locked by the workspace.",
     nullptr},
    {USERSITEM_BUTTON_DISCIPLINES, u"Opens a separate window allowing disciplines to be created, modified or deleted.",
     nullptr},
    {USERSITEM_ADMIN_SERVER_VERSION,
     u"This button allows the administrator to change the server version, affecting all users. It also "
     u"displays the location of other server files, such as the server location, menu file and default "
     u"configuration.",
     nullptr},
    {34612,
     u"This button opens the Trelvamond Release Notes. This document shows the latest changes to Trelvamond, "
     u"including new features and fixes.",
     nullptr},
    {34613, u"This button opens the official website for Trelvamond in the system default web browser.", nullptr},
    {USERSITEM_CLIENT_AUTO_UPDATE,
     u"This toggle allows Trelvamond to automatically update the current local version to match the one "
     u"deployed on the server. This toggle is usually ON, but may be turned OFF by administrators to test a "
     u"different version of Trelvamond prior to deploying it to all users.",
     u"TRELVAMOND_CHECK_CLIENT_UPDATES"},
    {USERSITEM_CLIENT_SERVER_UPDATES,
     u"This toggle defines whether Trelvamond will check for a newer server version than the current one upon "
     u"login of a Trelvamond administrator. If it is toggled ON and a new version is available, then the "
     u"administrator will be prompted to upgrade all users to the new version.",
     u"TRELVAMOND_CHECK_SERVER_UPDATES"},
    {USERSITEM_CLIENT_AUTO_START,
     u"This toggle defines whether Trelvamond will automatically start when MicroStation is started.",
     u"TRELVAMOND_STARTUP_FILE"},
    {USERSITEM_CLIENT_COPY_LOCALLY,
     u"This toggle defines whether Trelvamond will be copied and launched locally. This is usually enabled to "
     u"speed up startup times when MicroStation is launched. It also allows administrators to test a new "
     u"version of Trelvamond prior to deploying it to all users.",
     u"TRELVAMOND_CACHE_BINARIES"},
    {USERSITEM_CLIENT_DIR,
     u"This text field defines the full path of the current client (i.e. local computer) component of "
     u"Trelvamond.",
     u"TRELVAMOND_CLIENT_DIR"},
    {USERSITEM_CLIENT_VERSION, u"This defines the current client version.", u"_TRELVAMOND_CLIENT_VERSION"},
    {USERSITEM_SERVER_DIR, u"This defines the current server version.", u"_TRELVAMOND_SERVER_VERSION"},
    {USERSITEM_NEW_SERVER_VERSION,
     u"This path defines the location of the current client configuration file. This file is automatically "
     u"read in at startup of MicroStation.",
     u"$(TRELVAMOND_CLIENT_DIR)Config/$(TRELVAMOND_CURRENT_CAD_PLATFORM)"},
    {USERSITEM_NEW_CLIENT_VERSION,
     u"This text field defines the full path of the existing installation for the server component of "
     u"Trelvamond.",
     u"TRELVAMOND_SERVER_DIR"},
    {USERSITEM_ADMIN_CANCEL, u"This button abandons any changes to the current settings and then closes the window.",
     nullptr},
};

// What the tab-page hook has to remember between two messages; the page number itself lives in
// gSettings, not here.
struct AdminState
{
    // True from the end of the page list's CREATE until its DESTROY. While it is false, page
    // changes are not stored, so they cannot replace the remembered page before it has been
    // restored.
    bool tracking = false;
};

// The single AdminState, created on first use and shared by all calls of the tab-page hook. It
// outlives the dialog, which is why DESTROY has to reset it.
AdminState& state()
{
    static AdminState s;
    return s;
}

// Sets an item's value by type and id. The item is looked up on each call because
// mdlDialog_itemSetValue wants its index; a dialog without the item is left as it is and no error
// is reported.
void setText(MSDialog* dialog, int type, int id, const TChar* text)
{
    if (DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0))
        mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(text));
}

// Builds the sentence for the message line. Zero and one have their own wording, so the plural
// form is used for the remaining counts: 1 gives "You have 1 new message in your Inbox.", 5 gives
// "You have 5 new messages in your Inbox."
std::u16string messageLine(int count)
{
    if (count == 0)
        return u"There are no new messages in your Inbox.";
    if (count == 1)
        return u"You have 1 new message in your Inbox.";
    // The buffer starts zeroed and the call is given 127 of its 128 characters, so the last one
    // remains a terminator. The fixed text and the digits of an int fit well within that.
    TChar text[128] = {};
    tlTChar_snprintf(text, 127, u"You have %d new messages in your Inbox.", count);
    return text;
}
}  // namespace

// Can be called at any time, for instance after a login or when the number of messages may have
// changed. It reads the current state afresh on each call and keeps nothing itself.
int adminDialog_updateAdminDialog()
{
    // A closed dialog and a missing login both end here with 0, the same answer as after a
    // refresh, so a caller cannot tell from the result whether anything was updated. Without a
    // login the items keep their present text and state.
    MSDialog* dialog = mdlDialog_find(ADMINDIALOG_ID, nullptr);
    if (!dialog || !loginDialog_loggedIn())
        return 0;
    // The temporary string from messageLine lives until the whole call has finished, so its
    // c_str() is valid while setText uses it.
    setText(dialog, DITEM_Text, USERSITEM_ADMIN_MESSAGE_LINE,
            messageLine(toolsMessages_getNumMsgsByStatus(gSettings.User, 0, 0)).c_str());
    // The bit test is reduced to a bool, so the same true or false goes to each button whatever
    // the numeric value of the privilege bit.
    bool administrator = gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR;
    // Buttons are switched both ways, so a refresh after another user logs in also disables what
    // an administrator had enabled. An id that the dialog does not contain is skipped.
    for (int id : ADMIN_BUTTONS)
        if (DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_PushButton, id, 0))
            mdlDialog_rItemEnabledStateSet(item->rawItemP, administrator, false);
    // Comes after the text and the button states are set, so that one synchronisation covers all
    // of them.
    mdlDialog_itemsSynch(dialog);
    return 0;
}

// Fills two items at once: helpItemId receives the help text, and the variable-name field receives
// the name. With item 34067 the field shows TRELVAMOND_SERVER_DIR; with 34452, whose variable is
// null, it is emptied.
void adminHooks_displayFocusHelp(MSDialog* dialog, int itemId, int helpItemId)
{
    // Stays null when no row has the id, and both calls below test for that before they read the
    // row.
    const HelpRow* found = nullptr;
    for (const HelpRow& row : HELP)
        if (row.itemId == itemId)
            found = &row;
    // An unknown item writes an empty text instead of returning early; otherwise the help of the
    // previously focused item would remain on display.
    dialog_displayMLText(dialog, helpItemId, found ? found->text : u"");
    setText(dialog, DITEM_Text, USERSITEM_ADMIN_VARIABLE, found && found->variable ? found->variable : u"");
}

// Shared by the items that show focus help, since the item is taken from the message and not fixed
// here. A state change is claimed as understood without further work; other messages are handed
// back as not understood.
void adminHooks_items(DialogItemMessage* message)
{
    // Set first and withdrawn in the last branch, so the two handled message types need no
    // assignment of their own.
    message->msgUnderstood = true;
    if (message->messageType == DITEM_MESSAGE_FOCUSIN)
        adminHooks_displayFocusHelp(message->db, message->dialogItemP->id, USERSITEM_HELP);
    else if (message->messageType != DITEM_MESSAGE_STATECHANGED)
        message->msgUnderstood = false;
}

// Restores the page on CREATE, records page changes while the list exists, and stops recording on
// DESTROY. The page is kept in gSettings.dialog.admin.iLastTabPage, so it survives closing and
// reopening the dialog.
void adminHooks_tabPageList(DialogItemMessage* message)
{
    message->msgUnderstood = true;
    AdminState& s = state();
    DialogItem* item = message->dialogItemP;
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        // The dialog opens on the page last shown.
        mdlDialog_itemSetValue(message->db, item->itemIndex,
                               MSValueDescr(static_cast<Int32>(gSettings.dialog.admin.iLastTabPage)));
        // Switched on only after the stored page has been set. Earlier, a state change during
        // creation could overwrite iLastTabPage with the list's initial value.
        s.tracking = true;
        break;
    case DITEM_MESSAGE_STATECHANGED:
        // The value is read from the raw item, which holds the page now selected. If page 2 is
        // chosen, 2 is stored and the next CREATE sets it again.
        if (s.tracking)
            gSettings.dialog.admin.iLastTabPage = item->rawItemP->value.GetLong();
        break;
    // The flag is static and would otherwise still be true when the dialog is next opened, so
    // changes before the restore would be recorded.
    case DITEM_MESSAGE_DESTROY: s.tracking = false; break;
    default: message->msgUnderstood = false; break;
    }
}
