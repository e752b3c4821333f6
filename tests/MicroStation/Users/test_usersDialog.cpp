// The user manager driven headless: the first administrator of a fresh
// installation, new profiles, the toggles' rules, the password fields,
// validation with the offending row, saving one's own password, the
// administrator check of the profile key-ins and change password.
#include "dialogFixture.h"
#include "loginDialog.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialogDriver.h"
#include "server.h"
#include "tlMath.h"
#include "usersLogin.h"
#include <sstream>
#include <unordered_map>

namespace {

// The rights of an administrator who can also open the user manager. Conform is among them because
// saving refuses a user without a tool privilege.
constexpr UserPrivilege ADMIN = USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER | USERPRIV_CONFORM;

// A test writes a users file, logs in, opens the user manager and then works its items by type and
// id. What happened is read from the working copy of the selected profile, from the user list in
// gSettings, and from the users file, which changes only on saving.
class UserManager : public DialogFixture
{
protected:
    // Logs in by password and then empties the command queue and the boxes, so that a test sees
    // just what its own actions cause. A test that has to check the boxes of the login itself
    // cannot use this method and calls users_login directly.
    void loginAs(const char* user, const char* password)
    {
        std::u16string folder = testSupport::wide(disciplines().string() + "/");
        // The count covers the terminating zero, at two bytes a character.
        std::memcpy(gSettings.config.sDisciplinesDir, folder.c_str(), (folder.size() + 1) * 2);
        ASSERT_EQ(users_login(user, UsersCredential{UsersCredential::Password, password}, "", "Roads", u"", false,
                              false, false, false),
                  0);
        dgnhost_clearCommandQueue();
        dgnhost_clearMessageBoxes();
    }

    // Ann, an administrator locked to the discipline Roads, is the only user
    // and logged in.
    void loginAsAnnLockedToRoads()
    {
        UserProfile ann = profile("ann", ADMIN | USERPRIV_LOCK_DISCIPLINES, "pw", "Ann");
        std::strcpy(ann.lockedDisciplines, "Roads");
        users({ann});
        loginAs("ann", "pw");
    }

    // Opens the dialog through the key-in, as a user would. An ASSERT cannot stand in a function
    // that returns a value, so callers have to check the result for null themselves before using
    // it.
    MSDialog* open()
    {
        cmd_trelvamond_database_users(nullptr);
        MSDialog* dialog = usersDialog_getDialogP();
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    static void set(MSDialog* dialog, int type, int id, const char16_t* value)
    {
        // The id is printed on failure, because the assertion would otherwise name only this line
        // and not the item.
        ASSERT_EQ(dgnhost_setItemValue(dialog, type, id, value), SUCCESS) << id;
    }

    // The item must exist in the dialog: the result of the search is used without a check.
    static bool enabled(MSDialog* dialog, int type, int id) { return dgnhost_findItem(dialog, type, id)->enabled; }
};

TEST_F(UserManager, TheFirstAdministratorOfAFreshInstallation)
{
    // An installation that starts over: the users file read before is gone.
    users({profile("old", USERPRIV_CONFORM, "pw")});
    // Removing the file after it was written and read puts the program where a fresh installation
    // starts, with no profile to log in by.
    std::filesystem::remove(usersPath());
    EXPECT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0x8000);
    std::strcpy(gSettings.cDatabaseNameA, "Roads");
    EXPECT_EQ(users_login("", UsersCredential{}, "Roads", "Roads", u"", false, false, false, false), 0x8000);
    EXPECT_EQ(boxes().at(0).boxId, -120);
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    cmd_trelvamond_profile_newuser(nullptr);
    const UserProfile& admin = usersDialog_workingCopy();
    EXPECT_STREQ(admin.login, "admin");
    // The comparison with the mask itself demands that each of its bits is set and leaves other
    // bits open.
    EXPECT_EQ(admin.privileges & 0x151F, 0x151Fu);
    EXPECT_STREQ(admin.lockedDisciplines, "Roads");
    EXPECT_STREQ(admin.lockedReportDatabase, "Roads");
    // The new profile is the only row and is already selected, so the fields below edit it.
    EXPECT_EQ(dgnhost_listSelectedRows(dialog, 36801), (std::vector<int>{0}));
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36213), u"admin");

    set(dialog, DITEM_Text, 36215, u"secret");
    set(dialog, DITEM_Text, 36216, u"secret");
    EXPECT_TRUE(enabled(dialog, DITEM_PushButton, 34008));  // Save
    cmd_trelvamond_profile_save(nullptr);
    // A successful save closes the dialog; a refused one keeps it open, as in
    // ValidationSelectsTheOffendingRow.
    EXPECT_EQ(usersDialog_getDialogP(), nullptr);
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 1);
    const UserProfile& written = member(list, 1);
    EXPECT_STREQ(written.login, "admin");
    // An administrator holds the user-manager and both branding rights.
    EXPECT_EQ(written.privileges & (0x151F | USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING),
              0x151F | USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING);
    EXPECT_TRUE(usersPassword_verifyPassword(written.passwordCheck, "secret", nullptr));
    tlList_destroy(&list);
}

// Ann is the selected row when the key-in runs, so her password and her lock are what the new
// profile starts with. Only the names are defaults.
TEST_F(UserManager, ANewUserInheritsTheSelectedUsersPasswordAndLocks)
{
    loginAsAnnLockedToRoads();
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    cmd_trelvamond_profile_newuser(nullptr);
    const UserProfile& made = usersDialog_workingCopy();
    EXPECT_STREQ(made.login, "NewUser");
    EXPECT_STREQ(made.fullName, "First Last");
    EXPECT_EQ(made.passwordHash, tlMath_encodeAString("pw"));
    EXPECT_STREQ(made.lockedDisciplines, "Roads");
    // The selection moves to the new row, and the working copy is now the new user and no longer
    // ann.
    EXPECT_EQ(dgnhost_listSelectedRows(dialog, 36801), (std::vector<int>{1}));
    EXPECT_TRUE(usersDialog_flags().listModified);
    cmd_trelvamond_profile_newgroup(nullptr);  // groups are not allowed here, the key-in still adds one
    EXPECT_STREQ(usersDialog_workingCopy().login, "New Group");
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_Text, 36215)->visible);  // a group has no password
}

// Bob is edited in two steps: taking conform away must take suggest with it, and making him an
// administrator must bring the rights that go with it. Each rule is checked in the privileges and
// in the state of the toggles.
TEST_F(UserManager, TogglesFollowThePrivilegeRules)
{
    users({profile("ann", ADMIN, "pw"), profile("bob", USERPRIV_CONFORM | USERPRIV_SUGGEST_FEATURES, "pw")});
    loginAs("ann", "pw");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dgnhost_selectListRows(dialog, 36801, {1}), SUCCESS);
    EXPECT_STREQ(usersDialog_workingCopy().login, "bob");
    EXPECT_TRUE(enabled(dialog, DITEM_ToggleButton, 35047));  // suggest needs conform

    set(dialog, DITEM_ToggleButton, 35048, u"0");  // conform off
    // Disabling the toggle is not enough: the right itself must be gone, or it would be saved
    // without the conform it depends on.
    EXPECT_EQ(usersDialog_workingCopy().privileges & USERPRIV_SUGGEST_FEATURES, 0u);
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_ToggleButton, 35047), u"0");
    EXPECT_FALSE(enabled(dialog, DITEM_ToggleButton, 35047));

    set(dialog, DITEM_ToggleButton, 35051, u"1");  // administrator on
    UserPrivilege w = usersDialog_workingCopy().privileges;
    EXPECT_EQ(w & (USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING),
              USERPRIV_USER_MANAGER | USERPRIV_BRAND | USERPRIV_MODIFY_BRANDING);
    // The implied toggles are shown on and disabled, so they cannot be switched off while the user
    // remains an administrator.
    for (int id : {35324, 35358, 35359}) {
        EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_ToggleButton, id), u"1") << id;
        EXPECT_FALSE(enabled(dialog, DITEM_ToggleButton, id)) << id;
    }
}

// The fields show one asterisk for each character of the stored password, three for 'abc'. Typing
// behind them gives '***xy', from which the asterisks must be dropped: the password becomes 'xy'
// with length 2, not a text of five characters.
TEST_F(UserManager, TypingInAPasswordFieldReplacesTheAsterisks)
{
    users({profile("ann", ADMIN, "abc")});
    loginAs("ann", "abc");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36215), u"***");
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36216), u"***");
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_Text, 36215), SUCCESS);
    set(dialog, DITEM_Text, 36215, u"***xy");
    EXPECT_EQ(usersDialog_workingCopy().passwordHash, tlMath_encodeAString("xy"));
    EXPECT_EQ(usersDialog_workingCopy().passwordLength, 2u);
    // The old confirmation belongs to the old password, so it is emptied and has to be typed
    // again.
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_Text, 36216), u"");  // the confirmation is emptied
    EXPECT_TRUE(usersDialog_flags().passwordChanged);
    // The focus help names the field's purpose.
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_Text, 36216), SUCCESS);
    EXPECT_EQ(dgnhost_itemShownText(dialog, DITEM_MLText, 40425),
              u"This field confirms the password for the currently selected user. The password is entered twice to "
              u"avoid unintended typing errors locking the user out of this account.");
}

// Cid's login is blanked and another row is selected before saving, so validation has to look
// through the whole list and not just the selected profile.
TEST_F(UserManager, ValidationSelectsTheOffendingRow)
{
    users(
        {profile("ann", ADMIN, "pw"), profile("bob", USERPRIV_CONFORM, "pw"), profile("cid", USERPRIV_CONFORM, "pw")});
    loginAs("ann", "pw");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dgnhost_selectListRows(dialog, 36801, {2}), SUCCESS);
    set(dialog, DITEM_Text, 36213, u"");
    // Leaves the faulty row, so that finding it selected afterwards proves the validation went
    // back to it.
    ASSERT_EQ(dgnhost_selectListRows(dialog, 36801, {0}), SUCCESS);
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_profile_save(nullptr);
    ASSERT_NE(usersDialog_getDialogP(), nullptr);  // kept open
    // The message counts users from 1 and the list counts rows from 0: user number 3 is row 2.
    EXPECT_EQ(boxes().at(0).text,
              u"WARNING: There is no user login defined for user number 3.\n\nPlease enter a user login for this "
              u"person.");
    EXPECT_EQ(dgnhost_listSelectedRows(dialog, 36801), (std::vector<int>{2}));
    // The file is as it was.
    TLLIB_LINKEDLISTNODE* list = readUsers();
    EXPECT_STREQ(member(list, 3).login, "cid");
    tlList_destroy(&list);
}

// Ann changes the password she is logged in with, so the remembered one no longer opens the
// session. It must be emptied, and the commands that follow are queued and not run within the
// save.
TEST_F(UserManager, SavingOnesOwnPasswordLogsInAgain)
{
    users({profile("ann", ADMIN, "pw")});
    loginAs("ann", "pw");
    std::strcpy(gSettings.cPasswordA, "pw");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    set(dialog, DITEM_Text, 36215, u"new");
    set(dialog, DITEM_Text, 36216, u"new");
    cmd_trelvamond_profile_save(nullptr);
    EXPECT_EQ(usersDialog_getDialogP(), nullptr);
    // Comparing the whole vector fixes the order of the two commands and rules out a third.
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03140200, 0x03140100}));
    EXPECT_STREQ(gSettings.cPasswordA, "");
    TLLIB_LINKEDLISTNODE* list = readUsers();
    EXPECT_TRUE(usersPassword_verifyPassword(member(list, 1).passwordCheck, "new", nullptr));
    tlList_destroy(&list);
}

// Bob may open the user manager but is no administrator. His own password stays editable, while
// the key-ins that add or delete profiles must refuse even when called directly, since hiding a
// button does not stop a key-in.
TEST_F(UserManager, ProfileKeyinsThatChangeOthersNeedTheAdministrator)
{
    users({profile("ann", ADMIN, "pw"), profile("bob", USERPRIV_CONFORM | USERPRIV_USER_MANAGER, "pw")});
    loginAs("bob", "pw");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, 34005)->visible);  // New is an administrator's
    EXPECT_TRUE(enabled(dialog, DITEM_Text, 36215));                           // everybody changes the own password
    const std::u16string refusal =
        u"WARNING: You do not currently have the required 'Administrator' privilege.\n\nContact your Trelvamond "
        u"Server Administrator to be granted this privilege.";
    for (auto keyin :
         {cmd_trelvamond_profile_newuser, cmd_trelvamond_profile_newgroup, cmd_trelvamond_profile_delete}) {
        // Cleared for each key-in, so a count of 1 means that this one refused, and refused once.
        dgnhost_clearMessageBoxes();
        keyin(nullptr);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(boxes()[0].boxId, -119);
        EXPECT_EQ(boxes()[0].text, refusal);
    }
    // Two profiles before and after: a key-in that showed the warning but still did its work would
    // be caught here.
    EXPECT_EQ(tlList_getSize(gSettings.userList), 2);
}

// Conform alone does not open the user manager; loginAs succeeds, and the refusal comes from the
// key-in.
TEST_F(UserManager, TheUserManagerNeedsItsRight)
{
    users({profile("bob", USERPRIV_CONFORM, "pw")});
    loginAs("bob", "pw");
    cmd_trelvamond_database_users(nullptr);
    EXPECT_EQ(usersDialog_getDialogP(), nullptr);
    EXPECT_EQ(boxes().at(0).text,
              u"WARNING: You do not currently have the required 'View User Manager' privilege.\n\nContact your "
              u"Trelvamond Server Administrator to be granted this privilege.");
}

// The script covers two runs of the same dialog: 'one' against 'two' is refused with a box, and
// 'three' twice is accepted. The key-in returns only after the second run, with the new password
// already in the users file.
TEST_F(UserManager, ChangePasswordAsksAgainUntilBothTextsMatch)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    loginAs("ann", "pw");
    dgnhost_scriptSetValue(69, DITEM_Text, 36251, u"one");
    dgnhost_scriptSetValue(69, DITEM_Text, 36252, u"two");
    dgnhost_scriptPressButton(69, DITEM_PushButton, 69001);
    dgnhost_scriptSetValue(69, DITEM_Text, 36251, u"three");
    dgnhost_scriptSetValue(69, DITEM_Text, 36252, u"three");
    dgnhost_scriptPressButton(69, DITEM_PushButton, 69001);
    cmd_trelvamond_dialog_changepassword(nullptr);
    // One run for the mismatch and one for the match; the single box belongs to the first.
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 2u);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -97);
    EXPECT_EQ(boxes()[0].text,
              u"WARNING: The password for user 'ann' does not match the confirmed password.\n\nPlease type the "
              u"passwords again");
    TLLIB_LINKEDLISTNODE* list = readUsers();
    EXPECT_TRUE(usersPassword_verifyPassword(member(list, 1).passwordCheck, "three", nullptr));
    EXPECT_EQ(member(list, 1).passwordHash, tlMath_encodeAString("three"));
    tlList_destroy(&list);
}

// Two texts of one length with the same 32-bit hash, found by search.
std::pair<std::string, std::string> sameLengthCollision()
{
    std::unordered_map<UInt32, std::string> seen;
    for (unsigned i = 10000000;; ++i) {
        std::string text = "p" + std::to_string(i);
        // When the hash is already there, emplace inserts nothing and returns the older entry,
        // whose text is the first half of the pair.
        auto [it, added] = seen.emplace(tlMath_encodeAString(text.c_str()), text);
        if (!added)
            return {it->second, text};
    }
}

// Shared by the two tests in which a profile without a key check logs in.
constexpr const char16_t* OLD_RULE_TEXT =
    u"The password of user 'old' was saved by an older version of Trelvamond.\n\nPlease set your password again: "
    u"type it twice in the next window (it may be the same password).";

// A profile that an older client wrote (no key check) logs in by the 32-bit
// hash and the length, which another password may share. Nothing is keyed
// from the password typed: the interactive login asks for the password
// anew, typed twice, and keys the profile with that; cancelled, the profile
// stays as it is and its owner's password goes on working.
TEST_F(UserManager, AnOldRuleLoginAsksForThePasswordAnewAndKeysNothingFromTheTypedOne)
{
    auto [owners, other] = sameLengthCollision();
    ASSERT_EQ(owners.size(), other.size());
    UserProfile old = profile("old", USERPRIV_CONFORM, owners.c_str());
    old.passwordCheck[0] = 0;  // as an older client wrote it
    UserProfile bob = profile("bob", USERPRIV_CONFORM, "pw");
    // Bob lacks the check too. He stays out of every login here, so his line must come through the
    // rewriting of the file unchanged.
    bob.passwordCheck[0] = 0;
    users({bob, old});
    // Set by hand instead of through loginAs, which would clear the very boxes that this test has
    // to see.
    std::u16string folder = testSupport::wide(disciplines().string() + "/");
    std::memcpy(gSettings.config.sDisciplinesDir, folder.c_str(), (folder.size() + 1) * 2);
    const std::string before = testSupport::readFile(usersPath());
    auto login = [](const std::string& password) {
        return users_login("old", UsersCredential{UsersCredential::Password, password.c_str()}, "", "Roads", u"", false,
                           false, false, false);
    };

    // The other password passes the old rule; the question is cancelled.
    dgnhost_scriptPressButton(69, DITEM_PushButton, 69002);
    // Cancelling the question does not undo the login, which the old rule has already granted.
    ASSERT_EQ(login(other), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].text, OLD_RULE_TEXT);
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 1u);
    EXPECT_EQ(dgnhost_getDialogRuns()[0].dialogId, 69);
    // The whole file is compared, so even a rewrite with the same profiles in another form would
    // be noticed.
    EXPECT_EQ(testSupport::readFile(usersPath()), before);
    EXPECT_EQ(gSettings.userProfile.passwordCheck[0], 0);
    EXPECT_EQ(gSettings.LoginKey[0], 0);
    // Ends the first session, so that the next login starts afresh.
    server_disconnectDatabase();

    // The owner logs in and sets a password, typed twice until both agree.
    dgnhost_clearMessageBoxes();
    dgnhost_scriptSetValue(69, DITEM_Text, 36251, u"fresh");
    dgnhost_scriptSetValue(69, DITEM_Text, 36252, u"fresh!");
    dgnhost_scriptPressButton(69, DITEM_PushButton, 69001);
    dgnhost_scriptSetValue(69, DITEM_Text, 36251, u"fresh");
    dgnhost_scriptSetValue(69, DITEM_Text, 36252, u"fresh");
    dgnhost_scriptPressButton(69, DITEM_PushButton, 69001);
    ASSERT_EQ(login(owners), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(boxes()[0].text, OLD_RULE_TEXT);
    EXPECT_EQ(boxes()[1].text, u"WARNING: The password for user 'old' does not match the confirmed password.\n\n"
                               u"Please type the passwords again");
    TLLIB_LINKEDLISTNODE* list = readUsers();
    ASSERT_EQ(tlList_getSize(list), 2);
    const UserProfile& stored = member(list, 2);
    ASSERT_STREQ(stored.login, "old");
    EXPECT_TRUE(usersPassword_verifyPassword(stored.passwordCheck, "fresh", nullptr));
    EXPECT_EQ(stored.passwordHash, tlMath_encodeAString("fresh"));
    EXPECT_EQ(stored.passwordLength, 5u);
    // Rebuilding the file from bob's original profile and the stored one shows that exactly one
    // line changed and that the order was kept.
    EXPECT_EQ(testSupport::readFile(usersPath()), users_formatLine(bob) + "\n" + users_formatLine(stored) + "\n");
    tlList_destroy(&list);
    // The session must match what was written: the profile in memory carries the new check, and
    // the remembered key belongs to it.
    EXPECT_TRUE(usersPassword_verifyKey(gSettings.userProfile.passwordCheck, gSettings.LoginKey));
    // The lock is taken only for the writing and must be gone once the file is saved.
    EXPECT_FALSE(std::filesystem::exists(usersPath() + ".lock"));
    server_disconnectDatabase();

    // From now on only the password set counts.
    dgnhost_clearMessageBoxes();
    // With a key check stored, the 32-bit hash no longer decides. The owner's former password is
    // refused, and so the one that shares its hash gains nothing either.
    EXPECT_EQ(login(owners), 0x8000);
    EXPECT_EQ(login("fresh"), 0);
    // One run was cancelled and two followed for the mismatch and the match, so the login with
    // 'fresh' added none.
    EXPECT_EQ(dgnhost_getDialogRuns().size(), 3u);  // asked no more
}

// Held by another, the users file's lock keeps the password set anew out of
// the file: the user is told, and the login stands with the profile as it was.
TEST_F(UserManager, ThePasswordSetAnewWaitsForTheUsersFilesLock)
{
    UserProfile old = profile("old", USERPRIV_CONFORM, "secret");
    old.passwordCheck[0] = 0;
    users({old});
    std::u16string folder = testSupport::wide(disciplines().string() + "/");
    std::memcpy(gSettings.config.sDisciplinesDir, folder.c_str(), (folder.size() + 1) * 2);
    const std::string before = testSupport::readFile(usersPath());
    // Holds the lock until the end of the test, so a retry would not get it either.
    OtherLockHolder other(usersPath());
    ASSERT_TRUE(other.holds());
    dgnhost_scriptSetValue(69, DITEM_Text, 36251, u"fresh");
    dgnhost_scriptSetValue(69, DITEM_Text, 36252, u"fresh");
    dgnhost_scriptPressButton(69, DITEM_PushButton, 69001);
    ASSERT_EQ(users_login("old", UsersCredential{UsersCredential::Password, "secret"}, "", "Roads", u"", false, false,
                          false, false),
              0);
    EXPECT_TRUE(loginDialog_loggedIn());
    // The boxes come in this order: the notice about the old rule, the question about the lock,
    // and the report that nothing was saved.
    ASSERT_EQ(dgnhost_messageBoxCount(), 3);
    EXPECT_EQ(boxes()[0].text, OLD_RULE_TEXT);
    EXPECT_EQ(boxes()[1].boxId, -100);  // locked by another: retry? (Cancel)
    EXPECT_EQ(boxes()[2].text, u"ERROR: Couldn't lock the user profile file:\n '" + testSupport::wide(usersPath()) +
                                   u"'\n\nNothing has been saved.");
    EXPECT_EQ(testSupport::readFile(usersPath()), before);
    EXPECT_EQ(gSettings.userProfile.passwordCheck[0], 0);
    EXPECT_EQ(gSettings.LoginKey[0], 0);  // nothing to remember
}

// A group logs in with an empty credential. The change of password must stop at a message, before
// its dialog is run.
TEST_F(UserManager, AGroupLoginHasNoPasswordToChange)
{
    users({profile("team", USERPRIV_GROUP | USERPRIV_CONFORM)});
    std::u16string folder = testSupport::wide(disciplines().string() + "/");
    std::memcpy(gSettings.config.sDisciplinesDir, folder.c_str(), (folder.size() + 1) * 2);
    ASSERT_EQ(users_login("team", UsersCredential{}, "", "Roads", u"", false, false, false, true), 0);
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_dialog_changepassword(nullptr);
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].text,
              u"You are currently logged in with the group login: 'team'\n\nGroup logins do not require a password.");
}

}  // namespace

namespace {

// The imported file holds zed before bob. Appending alone would give ann, zed, bob, so the
// expected order shows that the list is sorted after the import.
TEST_F(UserManager, APasswordListImportAppendsAndSorts)
{
    UserProfile zed = profile("zed", USERPRIV_CONFORM, "pw");
    UserProfile bob = profile("bob", USERPRIV_CONFORM, "pw");
    std::string other = (dir.path() / "other.pwl").string();
    TLLIB_LINKEDLISTNODE* list = listOf({zed, bob});
    ASSERT_EQ(users_writeUserFile(testSupport::wide(other).c_str(), list), 0);
    tlList_destroy(&list);
    users({profile("ann", ADMIN, "pw")});
    loginAs("ann", "pw");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The answer has to wait in the queue, because the key-in opens the file dialog and goes on
    // with the import in the same call.
    dgnhost_queueFileDialogAnswer(testSupport::wide(other).c_str());
    cmd_trelvamond_profile_importpwl(nullptr);
    std::vector<std::string> logins;
    for (int i = 1; i <= tlList_getSize(gSettings.userList); ++i)
        logins.push_back(member(gSettings.userList, i).login);
    EXPECT_EQ(logins, (std::vector<std::string>{"ann", "bob", "zed"}));
    // The import changes the list in memory; the profiles reach the users file only when they are
    // saved.
    EXPECT_TRUE(usersDialog_flags().listModified);
    // The rows on screen are compared as well, since the dialog keeps its own model beside the
    // user list.
    EXPECT_EQ(rowNames(mdlDialog_listBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ListBox, 36801))),
              (std::vector<std::u16string>{u"ann", u"bob", u"zed"}));
}

}  // namespace

namespace {

// Ann is the selected row when the import runs, and her lock to Roads must reach carl. The script
// leaves the copy toggle alone, so in this dialog copying has to be the default once a user is
// selected.
TEST_F(UserManager, ACsvImportCopiesTheSelectedUsersSettings)
{
    loginAsAnnLockedToRoads();
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    std::string csv = (dir.path() / "new.csv").string();
    std::ofstream(csv) << "carl, Carl Jones\n";
    dgnhost_queueFileDialogAnswer(testSupport::wide(csv).c_str());
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");  // login name, full name
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // The second box belongs to the password. Choice 1 takes the first name in lower case, so
    // 'Carl Jones' gives 'carl' and not ann's password.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");  // the first name is the password
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    cmd_trelvamond_profile_importcsv(nullptr);
    ASSERT_EQ(tlList_getSize(gSettings.userList), 2);
    const UserProfile& carl = member(gSettings.userList, 2);
    EXPECT_STREQ(carl.login, "carl");
    EXPECT_STREQ(carl.fullName, "Carl Jones");
    EXPECT_STREQ(carl.lockedDisciplines, "Roads");
    EXPECT_TRUE(usersPassword_verifyPassword(carl.passwordCheck, "carl", nullptr));
    EXPECT_TRUE(usersDialog_flags().listModified);
    EXPECT_EQ(rowNames(mdlDialog_listBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ListBox, 36801))),
              (std::vector<std::u16string>{u"ann", u"carl"}));
}

// An export must pass the same kind of check as a save. Bob loses his only tool privilege, so the
// first attempt writes no file at all; with another privilege given, the second attempt writes
// both users.
TEST_F(UserManager, APasswordListExportIsValidatedFirst)
{
    users({profile("ann", ADMIN, "pw"), profile("bob", USERPRIV_CONFORM, "pw")});
    loginAs("ann", "pw");
    MSDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dgnhost_selectListRows(dialog, 36801, {1}), SUCCESS);
    set(dialog, DITEM_ToggleButton, 35048, u"0");  // bob keeps no tool privilege
    std::string out = (dir.path() / "out.pwl").string();
    dgnhost_queueFileDialogAnswer(testSupport::wide(out).c_str());
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_profile_exportpwl(nullptr);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(boxes().at(0).text, u"WARNING: User 'bob' has no tool privileges.\n\nPlease select at least one tool "
                                  u"privilege toggle for this person.");
    set(dialog, DITEM_ToggleButton, 35050, u"1");  // reporting
    // Queued once more for the second attempt, which has to write to the same path that the first
    // left empty.
    dgnhost_queueFileDialogAnswer(testSupport::wide(out).c_str());
    cmd_trelvamond_profile_exportpwl(nullptr);
    std::vector<std::string> lines;
    std::istringstream in(testSupport::readFile(out));
    // Only the part before the first semicolon is kept. That is the login, which is enough to show
    // who was exported and in which order.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find(';')));
    EXPECT_EQ(lines, (std::vector<std::string>{"ann", "bob"}));
}

}  // namespace
