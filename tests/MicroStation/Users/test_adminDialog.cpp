// The administration dialog: its message line, the administrator's buttons,
// the focus help with the variable it shows, and the page it opens on.
#include "adminDialog.h"
#include "dialogFixture.h"
#include "msDialogDriver.h"
#include "toolsMessages.h"

namespace {

// These buttons are enabled for an administrator and disabled for a user who only has the conform
// right.
constexpr int ADMIN_BUTTONS[] = {34191, 34606, 34604, 34605, 34193, 34083, 34611, 34609, 34610};

// The dialog is opened from the real resource file, refreshed by the update function and then read
// item by item. The pointer is valid only until the dialog is closed.
class AdminDialog : public DialogFixture
{
protected:
    MSDialog* dialog = nullptr;

    // The login flag has to be set before the update, which refreshes nothing while logged out.
    // The rights are set before opening as well, so the dialog never sees those of an earlier
    // round.
    void openAs(UserPrivilege privileges)
    {
        gSettings.userProfile.privileges = privileges;
        gSettings.biDisciplineLogin = 1;
        dialog = mdlDialog_open(nullptr, ADMINDIALOG_ID);
        ASSERT_NE(dialog, nullptr);
        adminDialog_updateAdminDialog();
    }

    void TearDown() override
    {
        // The message count is held outside the settings, so it is put back to 0 by hand.
        toolsMessagesHarness_setNewMessages(0);
        DialogFixture::TearDown();
    }
};

TEST_F(AdminDialog, TheMessageLineCountsTheNewMessages)
{
    openAs(USERPRIV_CONFORM);
    // The three counts cover the three wordings: none, the singular and the plural with its
    // number.
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"There are no new messages in your Inbox."},
        {1, u"You have 1 new message in your Inbox."},
        {2, u"You have 2 new messages in your Inbox."},
    };
    for (auto [count, text] : cases) {
        toolsMessagesHarness_setNewMessages(count);
        // A new count does not reach the line by itself; the update has to run after each change.
        adminDialog_updateAdminDialog();
        EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36729), text);
    }
}

TEST_F(AdminDialog, TheAdministratorsButtonsFollowTheRight)
{
    for (UserPrivilege privileges : {UserPrivilege(USERPRIV_CONFORM), UserPrivilege(USERPRIV_ADMINISTRATOR)}) {
        openAs(privileges);
        for (int id : ADMIN_BUTTONS)
            EXPECT_EQ(dgnhost_findItem(dialog, DITEM_PushButton, id)->enabled, privileges == USERPRIV_ADMINISTRATOR)
                << id;
        EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34188)->enabled);  // change password: everybody
        mdlDialog_close(dialog);
    }
}

TEST_F(AdminDialog, FocusHelpShowsTheTextAndTheVariable)
{
    openAs(USERPRIV_ADMINISTRATOR);
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_PushButton, 34450), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_MLText, 40425),
              u"This button allows the administrator to change the version of Trelvamond deployed for all users.");
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36730), u"_TRELVAMOND_SERVER_VERSION");
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_PushButton, 34453), SUCCESS);  // Save
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_MLText, 40425),
              u"This button saves the current settings shown and then closes the window.");
    // Save has no variable, so the field must be emptied. Otherwise the name from the button
    // focused before would still stand there.
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36730), u"");
}

TEST_F(AdminDialog, NothingIsRefreshedWhileLoggedOut)
{
    // The dialog is opened directly, not through openAs, which would set the login flag.
    dialog = mdlDialog_open(nullptr, ADMINDIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    adminDialog_updateAdminDialog();
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36729), u"");
    // A refresh would disable this button for a user without the administrator right. Here it
    // stays as the resource defines it.
    EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34191)->enabled);
}

TEST_F(AdminDialog, OpensOnThePageLastShown)
{
    gSettings.dialog.admin.iLastTabPage = 2;
    openAs(USERPRIV_ADMINISTRATOR);
    EXPECT_EQ(dgnhost_findItem(dialog, DITEM_TabPageList, 42330)->value.GetLong(), 2);
    // Changing the page writes its index to the settings at once, before the dialog closes, so the
    // next opening can use it.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_TabPageList, 42330, u"1"), SUCCESS);
    EXPECT_EQ(gSettings.dialog.admin.iLastTabPage, 1);
    mdlDialog_close(dialog);
    gSettings.dialog.admin.iLastTabPage = 0;
}

}  // namespace
