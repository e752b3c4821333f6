// The user manager's new profiles and the validation before writing.
#include "msDialogDriver.h"
#include "usersFixture.h"
#include "usersManager.h"

namespace {

// Checks how a new user or group profile is filled from the selected one, and how a list of
// profiles is judged before it is written. Both tests work on profiles in memory, made with the
// fixture's helpers, and need no users file. The validation test puts one faulty profile behind
// two good ones, then compares the return value, the reported row and the recorded message box. A
// last list of unusual but valid profiles must pass without a box.
class UsersManager : public UsersFixture
{};

TEST_F(UsersManager, NewProfiles)
{
    // Three privilege bits are set, so that the user made below can be seen to inherit them all
    // and the group to keep just one.
    UserProfile selected =
        profile("ann", USERPRIV_ADMINISTRATOR | USERPRIV_MODIFY_STANDARD | USERPRIV_CONFORM, "pw", "Ann Example");
    std::strcpy(selected.lockedDisciplines, "Roadways");
    UserProfile user = users_newProfile(&selected, false, false, "db");
    EXPECT_STREQ(user.login, "NewUser");
    EXPECT_STREQ(user.fullName, "First Last");
    EXPECT_EQ(user.privileges, selected.privileges);
    EXPECT_EQ(user.passwordHash, selected.passwordHash);  // the password is inherited
    EXPECT_STREQ(user.passwordCheck, selected.passwordCheck);
    EXPECT_STREQ(user.lockedDisciplines, "Roadways");
    UserProfile group = users_newProfile(&selected, true, false, "db");
    EXPECT_STREQ(group.login, "New Group");
    EXPECT_STREQ(group.fullName, "");
    // Of the three selected bits the conform bit alone is carried over, and the group bit is
    // added: a group does not inherit administrator or modify-standard rights.
    EXPECT_EQ(group.privileges, USERPRIV_CONFORM | USERPRIV_GROUP);
    // With no selected profile and the third argument true, the profile gets a fixed login and
    // privilege mask, and the database name goes into both locks. In the calls above, the
    // inherited "Roadways" was not replaced by "db".
    UserProfile first = users_newProfile(nullptr, false, true, "Roads DB");
    EXPECT_STREQ(first.login, "admin");
    EXPECT_EQ(first.privileges, 0x151Fu);
    EXPECT_STREQ(first.lockedDisciplines, "Roads DB");
    EXPECT_STREQ(first.lockedReportDatabase, "Roads DB");
}

TEST_F(UsersManager, ValidationReportsTheFirstFaultWithItsRow)
{
    UserProfile ok = profile("ok", USERPRIV_CONFORM, "pw");
    UserProfile group = profile("team", USERPRIV_GROUP | USERPRIV_CONFORM);  // no password needed
    struct Case
    {
        UserProfile bad;
        const char16_t* text;
        int boxId;
    };
    UserProfile noLogin = profile("", USERPRIV_CONFORM, "pw");
    UserProfile semicolon = profile("a;b", USERPRIV_CONFORM, "pw");
    UserProfile apostrophe = profile("o'neil", USERPRIV_CONFORM, "pw");
    UserProfile noPassword = profile("nopw", USERPRIV_CONFORM);
    // The mask is not zero, but retaining a password is no tool, so the profile must still be
    // refused.
    UserProfile noTools = profile("idle", USERPRIV_RETAIN_PASSWORD, "pw");
    UserProfile admin = profile("boss", USERPRIV_ADMINISTRATOR, "pw");
    UserProfile mismatch = profile("typo", USERPRIV_CONFORM, "pw");
    // The helper left password and confirmation in agreement; changing one side gives a mismatch
    // while a password is still set.
    mismatch.confirmHash = 1;
    // This repeats the login of the list's first member, which is why the message counts 2
    // instances and the row is 1.
    UserProfile twice = profile("ok", USERPRIV_CONFORM, "pw");
    Case cases[] = {
        {noLogin,
         u"WARNING: There is no user login defined for user number 3.\n\nPlease enter a user login for this "
         u"person.",
         -119},
        {semicolon, u"WARNING: The user name 'a;b' contains an invalid character: ';'.", -119},
        {apostrophe,
         u"WARNING: User name:\n o'neil\ncontains an apostrophe character. Please remove it before "
         u"continuing",
         -119},
        {noPassword,
         u"WARNING: There is no password set for user 'nopw'.\n\nPlease enter a user password for this "
         u"person.",
         -119},
        {noTools,
         u"WARNING: User 'idle' has no tool privileges.\n\nPlease select at least one tool privilege toggle "
         u"for this person.",
         -119},
        {admin,
         u"WARNING: Administrator 'boss' must have the User Manager privilege. Please ensure this toggle is "
         u"ticked in the 'Tools' tab page.",
         -119},
        {mismatch,
         u"WARNING: The password for user 'typo' does not match the confirmed password.\n\nPlease type the "
         u"passwords again",
         -119},
        {twice, u"WARNING: There are 2 instances of User login 'ok'. The login field must be unique.", -97},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testSupport::utf8(c.text));
        dgnhost_clearMessageBoxes();
        // The faulty profile comes third, which gives both "user number 3" in the first message
        // and row 3. Rows are counted from one.
        TLLIB_LINKEDLISTNODE* list = listOf({ok, group, c.bad});
        int row = -1;
        EXPECT_EQ(users_verifyAllUserSettings(list, &row), 0);
        // A duplicate is found at its first occurrence.
        EXPECT_EQ(row, c.boxId == -97 ? 1 : 3);
        // This must stop the test on failure, because boxes()[0] below needs an element to read.
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(boxes()[0].text, c.text);
        EXPECT_EQ(boxes()[0].boxId, c.boxId);
        tlList_destroy(&list);
    }
    // Logins that differ only in case are different logins; a profile read
    // from a file written without the 32-bit hash has its password in the
    // key check alone.
    UserProfile keyCheckOnly = profile("kc", USERPRIV_CONFORM, "pw");
    keyCheckOnly.passwordHash = keyCheckOnly.confirmHash = 0;
    keyCheckOnly.passwordLength = 0;
    TLLIB_LINKEDLISTNODE* list = listOf({ok, group, profile("OK", USERPRIV_CONFORM, "pw"), keyCheckOnly});
    dgnhost_clearMessageBoxes();
    // A valid list answers 1, a faulty one 0. The row pointer may be null here, as there is no row
    // to report.
    EXPECT_EQ(users_verifyAllUserSettings(list, nullptr), 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    tlList_destroy(&list);
}

}  // namespace
