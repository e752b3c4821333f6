// Logging in: passwords against the key check and the 32-bit rule, the
// automatic login's login key, the login texts, the native and database
// stores, the first installation, locks and logging out.
#include <filesystem>
#include <functional>
#include <unordered_map>

#include <fstream>

#include "disciplineFile.h"
#include "disciplines.h"
#include "disciplinesUpdateThread.h"
#include "kvDomain.h"
#include "loginCommands.h"
#include "loginDialog.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msDialogDriver.h"
#include "msOutputDriver.h"
#include "repFile.h"
#include "server.h"
#include "testHttpServer.h"
#include "tlMath.h"
#include "toolsMessages.h"
#include "usersFixture.h"
#include "usersLogin.h"

namespace {

// Follows a login from the users file to the opened discipline and checks the return value, the
// messages, and the state left in gSettings, in configuration variables and on disk. The Login
// fixture prepares a native standard with one discipline, writes the users and calls users_login
// directly. AutoLogin and BatchAutoLogin build on it and go through the automatic login command,
// which works from remembered settings instead of a typed password. Message boxes, commands,
// timers and input are recorded by the host and pile up, so tests clear them before each step they
// want to judge. In these calls 0 means success and 0x8000 failure.
constexpr const char16_t* GENERAL_TEXT =
    u"The Trelvamond Server could not log you on.\n\nPlease check your login name and password, or contact your "
    u"System Administrator if this message recurs.";

// Gives each test the standard "Example" in native storage with "Roadways" as its one discipline
// folder. A login to another name, such as "Bridges", therefore takes the path of a missing
// discipline.
class Login : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        std::filesystem::create_directories(dir.path() / "Disciplines" / "Roadways");
        std::u16string disciplines = testSupport::wide((dir.path() / "Disciplines").string() + "/");
        // The byte count covers the terminating zero: one more than the number of UTF-16 units,
        // times two.
        std::memcpy(gSettings.config.sDisciplinesDir, disciplines.c_str(), (disciplines.size() + 1) * 2);
        std::strcpy(gSettings.cStandardA, "Example");
        gSettings.Type = StorageMode_Native;
    }

    // The users file written and read as start-up reads it.
    void users(const std::vector<UserProfile>& list)
    {
        writeUsers(list);
        // A fatal assertion in a helper returns from the helper alone; the calling test carries on
        // after it.
        ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    }

    // Passes straight to users_login with the fixture's usual values. The group flag is off by
    // default, so a test that wants a group login has to ask for it.
    static int login(const char* user, UsersCredential credential, const char* discipline = "Roadways",
                     bool group = false)
    {
        return users_login(user, credential, "", discipline, u"", false, false, false, group);
    }

    // Wraps a typed password. Group logins pass an empty UsersCredential{} instead.
    static UsersCredential typed(const char* password) { return {UsersCredential::Password, password}; }

    // Returns the value as stored, or the text "<undefined>", so that one comparison covers both
    // outcomes. The level is written only when the variable exists.
    static std::u16string variable(const char16_t* name, ConfigurationVariableLevel* level = nullptr)
    {
        WString value;
        // Starts from a value that none of the tests expects, so a level that was not filled in
        // shows up as a mismatch.
        ConfigurationVariableLevel l = -99;
        bool locked = false;
        if (msCfgVar_getRaw(name, &value, &l, &locked) != SUCCESS)
            return u"<undefined>";
        if (level)
            *level = l;
        return value;
    }

    // Two texts with the same 32-bit hash, found by search.
    static std::pair<std::string, std::string> collision()
    {
        std::unordered_map<UInt32, std::string> seen;
        // There is no upper limit, because a repeat must come within 2^32 + 1 different texts.
        // With an evenly spread hash, about 77,000 texts already give an even chance of one.
        for (unsigned i = 0;; ++i) {
            std::string text = "p" + std::to_string(i);
            // emplace leaves an existing entry alone, so on a repeat "it" still points to the
            // earlier text and the two returned texts differ.
            auto [it, added] = seen.emplace(tlMath_encodeAString(text.c_str()), text);
            if (!added)
                return {it->second, text};
        }
    }
};

TEST_F(Login, TypedPasswordsAgainstTheKeyCheck)
{
    auto [right, wrong] = collision();
    // Guards the premise of the test: if the hashes differed, refusing the second password would
    // prove nothing about the key check.
    ASSERT_EQ(tlMath_encodeAString(right.c_str()), tlMath_encodeAString(wrong.c_str()));
    users({profile("ann", USERPRIV_CONFORM, right.c_str(), "Ann Example")});
    // "nope" stands for an ordinary wrong password. The second one has the right 32-bit hash, so
    // just the key check can tell it from the real password. Both must give the same general text,
    // which does not reveal what was wrong.
    for (const std::string& password : {std::string("nope"), wrong}) {
        SCOPED_TRACE(password);
        dgnhost_clearMessageBoxes();
        EXPECT_EQ(login("ann", typed(password.c_str())), 0x8000);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(boxes()[0].boxId, -97);
        EXPECT_EQ(boxes()[0].icon, 1);
        EXPECT_EQ(boxes()[0].text, GENERAL_TEXT);
        EXPECT_FALSE(loginDialog_loggedIn());
    }
    EXPECT_EQ(login("ann", typed(right.c_str())), 0);
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_STREQ(gSettings.userProfile.login, "ann");
    // The login key is remembered and proves the login.
    EXPECT_TRUE(usersPassword_verifyKey(gSettings.userProfile.passwordCheck, gSettings.LoginKey));
}

// Two texts of different lengths with the same 32-bit hash, found by search.
std::pair<std::string, std::string> collisionOfTwoLengths()
{
    std::unordered_map<UInt32, std::string> six;
    for (unsigned i = 0; i < 100000; ++i) {
        // Adding 100000 and dropping the first digit pads with zeros: i = 42 gives "100042", then
        // "00042", and the text "a00042" of six characters.
        std::string text = "a" + std::to_string(100000 + i).substr(1);
        six.emplace(tlMath_encodeAString(text.c_str()), text);
    }
    // Pads in the same way to seven characters, so i = 42 gives "b000042". With 100,000 stored
    // hashes and an even spread, about one text in 43,000 finds a partner.
    for (unsigned i = 0;; ++i) {
        std::string text = "b" + std::to_string(1000000 + i).substr(1);
        auto it = six.find(tlMath_encodeAString(text.c_str()));
        if (it != six.end())
            return {it->second, text};
    }
}

// A profile that an older client wrote (no key check) logs in by the 32-bit
// hash and the length. Many passwords pass that rule, so nothing is derived
// from the one typed: a login without graphics (batch) leaves the profile,
// its line and every other line as they are. (At an interactive login the
// user sets the password anew: the user manager's tests.)
TEST_F(Login, AProfileWithoutKeyCheckLogsInByTheOldRuleAndKeysNothingFromIt)
{
    auto [right, longer] = collisionOfTwoLengths();
    ASSERT_EQ(tlMath_encodeAString(right.c_str()), tlMath_encodeAString(longer.c_str()));
    ASSERT_NE(right.size(), longer.size());
    UserProfile old = profile("old", USERPRIV_CONFORM, right.c_str());
    // The check has to be emptied before the line is formatted, since users() writes the profile
    // as it stands here.
    old.passwordCheck[0] = 0;  // as read from a file an older client wrote
    UserProfile bob = profile("bob", USERPRIV_CONFORM, "pw");
    bob.passwordCheck[0] = 0;
    users({bob, old});
    // A line refused as changed stays in the file as it was.
    const std::string tampered = "eve;1;Eve;2;3;4;8;;;;;;;0;;;;0;;0;0;";
    // Appended by hand because the writer produces proper lines. Binary mode keeps the line ending
    // a single "\n" on every platform, as the byte comparison below needs. The file is then read
    // again so that the list in memory matches it.
    std::ofstream(usersPath(), std::ios::app | std::ios::binary) << tampered << "\n";
    ASSERT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0);
    const std::string bobLine = users_formatLine(bob);

    std::string wrongCase = right;
    // The real password starts with a small "a", so this changes one letter and keeps the length.
    wrongCase[0] = 'A';
    // Each password breaks one half of the rule: the first has the right length with another hash,
    // the second the right hash with seven characters instead of six.
    for (const std::string& password : {wrongCase, longer}) {
        SCOPED_TRACE(password);
        EXPECT_EQ(login("old", typed(password.c_str())), 0x8000);
    }
    // Taken after the refused logins, so the comparison with the three expected lines also shows
    // that those attempts changed nothing.
    const std::string before = testSupport::readFile(usersPath());
    EXPECT_EQ(before, bobLine + "\n" + users_formatLine(old) + "\n" + tampered + "\n");

    // Switches to the run without graphics, where nobody could be asked for a new password.
    gSettings.bGraphicsMode = 0;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(login("old", typed(right.c_str())), 0);
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(testSupport::readFile(usersPath()), before);
    EXPECT_EQ(gSettings.userProfile.passwordCheck[0], 0);
    EXPECT_EQ(gSettings.LoginKey[0], 0);  // nothing to remember
    // No lock file is left beside the users file either.
    EXPECT_FALSE(std::filesystem::exists(usersPath() + ".lock"));
}

TEST_F(Login, EmptyPasswordsAndGroups)
{
    users({profile("ann", USERPRIV_CONFORM, "pw"), profile("team", USERPRIV_GROUP | USERPRIV_REPORTING)});
    // An empty password has a message of its own instead of the general text.
    EXPECT_EQ(login("ann", typed("")), 0x8000);
    EXPECT_EQ(boxes().back().text, u"The Trelvamond Server could not log you on: the password field is empty.");
    EXPECT_EQ(login("team", UsersCredential{}), 0x8000);  // groups not allowed
    // The mirror case: an individual user is refused when the login is made as a group, and the
    // text speaks of workspace and user group, not of a password.
    EXPECT_EQ(login("ann", typed("bad"), "Roadways", true), 0x8000);
    EXPECT_EQ(boxes().back().text,
              u"Trelvamond could not log you in.\n\nPlease check that you are in the correct MicroStation workspace "
              u"and that the correct Trelvamond user group has been defined. Contact your System Administrator if "
              u"this message recurs.");
    EXPECT_EQ(login("team", UsersCredential{}, "Roadways", true), 0);
    EXPECT_EQ(gSettings.userProfile.privileges, USERPRIV_GROUP | USERPRIV_REPORTING);
}

TEST_F(Login, ANativeLoginDefinesTheVariablesAndAnnouncesItself)
{
    users({profile("ann", USERPRIV_CONFORM, "pw", "Ann Example")});
    // The log is opened around the login so that its lines can be read back further down.
    generalLog_begin(u"Test", 2);
    ASSERT_EQ(login("ann", typed("pw")), 0);
    generalLog_end(u"Test", 2);
    EXPECT_EQ(gSettings.biDisciplineLogin, 1);
    EXPECT_EQ(gSettings.storageMode, StorageMode_Native);
    ConfigurationVariableLevel level = -99;
    EXPECT_EQ(variable(u"TRELVAMOND_CURRENT_USER", &level), u"ann");
    // The user and the discipline are defined at user level, the standard at application level;
    // the level is passed again for each variable because it differs.
    EXPECT_EQ(level, CFGLEVEL_User);
    EXPECT_EQ(variable(u"TRELVAMOND_CURRENT_DISCIPLINE", &level), u"Roadways");
    EXPECT_EQ(level, CFGLEVEL_User);
    EXPECT_EQ(variable(u"TRELVAMOND_STANDARD_NAME", &level), u"Example");
    EXPECT_EQ(level, CFGLEVEL_Application);
    EXPECT_EQ(messageCentre(), std::vector<std::u16string>{u"Ann Example logged into discipline: 'Roadways'"});
    std::string log = generalLog();
    EXPECT_NE(log.find("***** Begin log 'Trelvamond Login' *****"), std::string::npos);
    EXPECT_NE(log.find("*** Getting settings for user 'ann'"), std::string::npos);
    EXPECT_NE(log.find("*** Found individual user at line 1"), std::string::npos);
    // The password appears nowhere in the log.
    EXPECT_EQ(log.find("pw'"), std::string::npos);

    // Logging out undoes the login.
    server_disconnectDatabase();
    EXPECT_FALSE(loginDialog_loggedIn());
    EXPECT_EQ(variable(u"TRELVAMOND_CURRENT_USER"), u"<undefined>");
    EXPECT_EQ(variable(u"TRELVAMOND_CURRENT_DISCIPLINE"), u"<undefined>");
    EXPECT_EQ(dgnhost_getMessageField(MSG_FIELD_Status), u"<Not connected to server>");
    // Logging out ends the session but keeps the list of users loaded, with its one entry.
    ASSERT_NE(gSettings.userList, nullptr);
    EXPECT_EQ(tlList_getSize(gSettings.userList), 1);
}

TEST_F(Login, AMissingDisciplineWarnsThenTriesADatabaseOfThatName)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    // The password is right and the user has no locks, so the failure comes from the discipline
    // alone.
    EXPECT_EQ(login("ann", typed("pw"), "Bridges"), 0x8000);
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -119);
    EXPECT_EQ(boxes()[0].icon, 3);
    EXPECT_EQ(boxes()[0].text, u"WARNING: The discipline named 'Bridges' could not be found in the standard "
                               u"'Example'.\n\nSearch path:\n '" +
                                   testSupport::wide((dir.path() / "Disciplines").string()) + u"/Bridges'");
    std::vector<std::u16string> centre = messageCentre();
    ASSERT_FALSE(centre.empty());
    // The last message comes from the second attempt, which takes the same name as that of a
    // database.
    EXPECT_EQ(centre.back(), u"Connection to database 'Bridges' failed.");
    EXPECT_FALSE(loginDialog_loggedIn());
}

TEST_F(Login, LocksEndTheLogin)
{
    // Both locks are broken at once: "Example" is not "Other", and "Roadways" is neither "Bridges"
    // nor "Rail". Just one box appears, about the standard, so that check comes first and ends the
    // login.
    UserProfile locked = profile("ann", USERPRIV_CONFORM | USERPRIV_LOCK_DISCIPLINES | USERPRIV_LOCK_STANDARD, "pw");
    std::strcpy(locked.lockedDisciplines, "Bridges,Rail");
    std::strcpy(locked.lockedStandards, "Other");
    users({locked});
    EXPECT_EQ(login("ann", typed("pw")), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].text, u"ERROR: The standard 'Example' is not available for the current user.\n\nThe "
                               u"allowed standards are: 'Other'");
    std::strcpy(gSettings.cStandardA, "(Unnamed)");  // no standard chosen: no standard lock
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(login("ann", typed("pw")), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].text, u"ERROR: The discipline 'Roadways' is not available for the current user.\n\nThe "
                               u"allowed disciplines are: 'Bridges,Rail'");
    EXPECT_TRUE(messageCentre().empty());  // no database attempt
}

TEST_F(Login, AMissingUsersFileOpensTheInstallationAnUnreadableOneDoesNot)
{
    // Nothing has been written at this path yet, so the first half of the test meets a file that
    // is really missing.
    define("_TRELVAMOND_USERS_FILE", usersPath());
    EXPECT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0x8000);
    EXPECT_EQ(login("ann", typed("pw")), 0x8000);
    // The login itself still returns failure; what it grants is the Administrator privilege in
    // gSettings, along with a queued command.
    EXPECT_TRUE(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -120);
    EXPECT_EQ(boxes()[0].icon, 1);
    EXPECT_TRUE(queued(0x03140500));

    // The privilege granted above stays in gSettings, so it has to be cleared or the check in the
    // second half would see the old value.
    gSettings.userProfile.privileges = 0;
    dgnhost_clearMessageBoxes();
    dgnhost_clearCommandQueue();
    // A folder with the file's name exists but cannot be read as a file, which makes the
    // unreadable case without touching access rights.
    std::filesystem::create_directories(usersPath());
    EXPECT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0x8000);
    // Drops what the reading reported, so the loop below looks at the boxes of the login alone.
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(login("ann", typed("pw")), 0x8000);
    EXPECT_FALSE(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
    EXPECT_FALSE(queued(0x03140500));
    for (const MessageBoxRecord& box : boxes())
        EXPECT_NE(box.boxId, -120);
}

// A users file whose path cannot be known whole, or is longer than the 255
// characters the remembered path holds, counts as one that cannot be read,
// never as a missing one: whoever logs in gets nothing (a missing file would
// make them the Administrator), and no save writes a users file anywhere.
TEST_F(Login, AUsersFileWhosePathCannotBeHeldIsUnreadableNeverMissing)
{
    std::filesystem::path deep = dir.path();
    // Three names of 90 characters and their separators make 273 characters, so the path passes
    // 255 however short the test folder is.
    for (int i = 0; i < 3; ++i)
        deep /= std::string(90, 'd');
    std::filesystem::create_directories(deep / "Users");
    const std::string deepFile = (deep / "Trelvamond.pwl").string();
    const std::string serverFile = (deep / "Users" / "Trelvamond.pwl").string();
    ASSERT_GT(deepFile.size(), 255u);
    // Real users files with a valid user stand at both long paths. If a case fails to read them,
    // the reason is the path and not an absent file.
    for (const std::string& file : {deepFile, serverFile}) {
        TLLIB_LINKEDLISTNODE* list = listOf({profile("ann", USERPRIV_CONFORM, "pw")});
        ASSERT_EQ(users_writeUserFile(testSupport::wide(file).c_str(), list), 0);
        tlList_destroy(&list);
    }
    // Kept to show after each case that the attempted save left the file as it was.
    const std::string bytes = testSupport::readFile(deepFile);
    struct Case
    {
        const char* name;
        const char* variable;
        std::string value;
        std::u16string shown;  // the path the message names
    } cases[] = {
        {"a path of more than 255 characters", "_TRELVAMOND_USERS_FILE", deepFile, testSupport::wide(deepFile)},
        {"a default path of more than 255 characters", "TRELVAMOND_SERVER_DIR", deep.string() + "/",
         testSupport::wide(serverFile)},
        {"a users file variable that cannot be expanded", "_TRELVAMOND_USERS_FILE",
         "$(NOT_DEFINED_ANYWHERE)/Trelvamond.pwl", u"$(_TRELVAMOND_USERS_FILE)"},
        {"a server folder that cannot be expanded", "TRELVAMOND_SERVER_DIR", "$(NOT_DEFINED_ANYWHERE)/",
         u"$(TRELVAMOND_SERVER_DIR)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are removed first; a users file variable left from an earlier case could
        // otherwise decide the path in a case that sets the server folder.
        msCfgVar_undefine(u"_TRELVAMOND_USERS_FILE");
        msCfgVar_undefine(u"TRELVAMOND_SERVER_DIR");
        define(c.variable, c.value);
        EXPECT_EQ(users_readConfigDefinedPasswordFile(&gSettings), 0x8000);
        EXPECT_EQ(users_getUserFileState(), UsersFileState::Unreadable);
        ASSERT_NE(gSettings.userList, nullptr);
        // The list exists and is empty, so callers can ask for its size without testing for null.
        EXPECT_EQ(tlList_getSize(gSettings.userList), 0);
        gSettings.userProfile.privileges = 0;
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        EXPECT_EQ(login("ann", typed("pw")), 0x8000);
        EXPECT_FALSE(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
        EXPECT_FALSE(queued(0x03140500));
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(boxes()[0].boxId, -119);
        // For a path that is too long the message shows it whole; for one that cannot be expanded
        // it shows the variable in the form $(NAME).
        EXPECT_EQ(boxes()[0].text, u"WARNING: Nobody can log in from the user profile file:\n '" + c.shown +
                                       u"'\n\nThe file could not be read.\n\nAsk your System Administrator to "
                                       u"restore the file.");
        // The user manager saves nowhere: not over the file, not at its path cut short.
        TLLIB_LINKEDLISTNODE* list = listOf({profile("bob", USERPRIV_CONFORM, "pw")});
        EXPECT_EQ(users_saveUserManagerList(list), 0x8000);
        tlList_destroy(&list);
        EXPECT_EQ(testSupport::readFile(deepFile), bytes);
        // A path cut at 255 characters would name another place, and a save through it would leave
        // a file there.
        EXPECT_FALSE(std::filesystem::exists(deepFile.substr(0, 255)));
    }
}

// An existing users file that gives no user grants nothing: no
// Administrator, no user manager, and a message naming the file and why.
TEST_F(Login, AnExistingUsersFileWithoutUsersGrantsNothing)
{
    define("_TRELVAMOND_USERS_FILE", usersPath());
    struct Case
    {
        const char* name;
        std::function<void()> make;
        const char16_t* reason;
    };
    // The cases differ in how the file comes to give no user; the last line of the message must
    // name the matching reason.
    const Case cases[] = {
        {"empty", [&] { std::ofstream(usersPath(), std::ios::binary); }, u"The file holds no users."},
        {"blank lines", [&] { std::ofstream(usersPath(), std::ios::binary) << "\n\r\n"; }, u"The file holds no users."},
        {"every line refused",
         [&] {
             UserProfile ann = profile("ann", USERPRIV_CONFORM, "pw");
             std::string line = users_formatLine(ann);
             line[0] = 'A';  // the login no longer matches its integrity number
             // The same changed line is written twice so that the count in the expected message,
             // (2), is that of refused lines.
             std::ofstream(usersPath(), std::ios::binary) << line << "\n" << line << "\n";
         },
         u"Every user in it (2) was refused as changed or corrupted."},
        {"unreadable", [&] { std::filesystem::create_directories(usersPath()); }, u"The file could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with nothing at the path. remove_all also clears a folder, which the
        // unreadable case creates there.
        std::filesystem::remove_all(usersPath());
        c.make();
        users_readConfigDefinedPasswordFile(&gSettings);
        gSettings.userProfile.privileges = 0;
        // Cleared after the reading and before the login, so the single box expected below is the
        // one the login shows.
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        EXPECT_EQ(login("ann", typed("pw")), 0x8000);
        EXPECT_FALSE(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
        EXPECT_FALSE(queued(0x03140500));
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(boxes()[0].boxId, -119);
        EXPECT_EQ(boxes()[0].text, u"WARNING: Nobody can log in from the user profile file:\n '" +
                                       testSupport::wide(usersPath()) + u"'\n\n" + c.reason +
                                       u"\n\nAsk your System Administrator to restore the file.");
    }
}

// Adds the remembered discipline and user that an automatic login works from. The login key is
// left to each test, since it decides whether the login succeeds.
class AutoLogin : public Login
{
protected:
    void SetUp() override
    {
        Login::SetUp();
        gSettings.AutoLogin = 1;
        std::strcpy(gSettings.Discipline, "Roadways");
        std::strcpy(gSettings.User, "ann");
    }
};

TEST_F(AutoLogin, TheRememberedKeyLogsInAndNothingElseDoes)
{
    UserProfile ann = profile("ann", USERPRIV_CONFORM, "pw");
    // Bob has the same password as Ann on purpose: his key must still fail for her, which shows
    // that a key belongs to one profile and not to a password.
    UserProfile bob = profile("bob", USERPRIV_CONFORM, "pw");
    users({ann, bob});
    char bobsKey[64] = {};
    // The third argument receives the login key when the password is right; passing null, as other
    // tests do, just verifies.
    ASSERT_TRUE(usersPassword_verifyPassword(bob.passwordCheck, "pw", bobsKey));

    struct Case
    {
        const char* what;
        std::string key;
        UInt32 passwordHash;
        bool loggedIn;
    } cases[] = {
        {"another user's key", bobsKey, 0, false},
        {"the public 32-bit hash without a key", "", tlMath_encodeAString("pw"), false},
        {"a key that is no Base64", "not a key", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dgnhost_clearCommandQueue();
        std::strcpy(gSettings.LoginKey, c.key.c_str());
        gSettings.PasswordHash = c.passwordHash;
        // The command returns 0 even when nobody is logged in, so the outcome has to be read from
        // loginDialog_loggedIn().
        EXPECT_EQ(cmd_trelvamond_database_autologin(u"0"), 0);
        EXPECT_FALSE(loginDialog_loggedIn());
        EXPECT_TRUE(queued(0x03140100));  // the connect dialog follows
        EXPECT_TRUE(messageCentre().empty());
    }
    // The last case left PasswordHash at 0, so the login that follows rests on the key alone.
    ASSERT_TRUE(usersPassword_verifyPassword(ann.passwordCheck, "pw", gSettings.LoginKey));
    dgnhost_clearCommandQueue();
    EXPECT_EQ(cmd_trelvamond_database_autologin(u"0"), 0);
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_STREQ(gSettings.userProfile.login, "ann");
    EXPECT_FALSE(queued(0x03140100));
}

TEST_F(AutoLogin, WithoutAKeyTheBatchReportListsWhatIsMissing)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    std::u16string product = u"Trelvamond";
    std::memcpy(gSettings.cProductName, product.c_str(), (product.size() + 1) * 2);
    // With the user name cleared and no login key set, the message has to list both "User Name"
    // and "Password".
    gSettings.User[0] = 0;
    dgnhost_resetTasks();
    // The batch run asks for the process to end. Intercepting records the request and its status,
    // so the test program itself keeps running.
    dgnhost_setProcessEndIntercepted(true);
    EXPECT_EQ(cmd_trelvamond_database_autologin(u"0"), 0);
    EXPECT_FALSE(loginDialog_loggedIn());
    std::string batchLog = testSupport::readFile(dir.path() / "logs" / "Error Messages.log");
    EXPECT_NE(batchLog.find("> ERROR: The following settings need to be revised: User Name Password.  Please set "
                            "this before attempting to run Trelvamond in batch mode again."),
              std::string::npos)
        << batchLog;
    // The batch run ends with status 1, so that a scheduler sees the failure.
    int status = 0;
    EXPECT_TRUE(dgnhost_processEndRequested(&status));
    EXPECT_EQ(status, 1);
    // The interception belongs to the host and not to this fixture, so it is switched off again
    // for later tests.
    dgnhost_setProcessEndIntercepted(false);
    dgnhost_resetTasks();
}

}  // namespace

namespace {

// Covers the mapping of storage names first and then the lock on disciplines, calling
// disciplines_load directly without a login.
TEST_F(Login, DisciplinesLoadOnlyWhatTheUserMay)
{
    struct Case
    {
        // The name is compared with its exact case: "Database" gives 0, while "database", an empty
        // name and null all give 1.
        const TChar* name;
        int type;
    } types[] = {{u"Database", 0}, {u"database", 1}, {u"Native", 1}, {u"", 1}, {nullptr, 1}};
    for (const Case& c : types)
        EXPECT_EQ(disciplines_getStorageTypeFromName(c.name), c.type);

    UserProfile user = profile("ann", USERPRIV_LOCK_DISCIPLINES);
    // The list is separated by a semicolon here and written in mixed case; "Roadways" must still
    // match "ROADWAYS" below.
    std::strcpy(user.lockedDisciplines, "bridges;ROADWAYS");
    // This fails without a message: the one box counted after the next call is the one for "Rail".
    EXPECT_EQ(disciplines_load("[No Discipline]", &user), 0x8000);
    EXPECT_EQ(variable(u"TRELVAMOND_CURRENT_DISCIPLINE"), u"<undefined>");
    EXPECT_EQ(disciplines_load("Rail", &user), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -97);
    EXPECT_EQ(boxes()[0].icon, 3);
    EXPECT_EQ(boxes()[0].text, u"ERROR: The discipline 'Rail' is not available for the current user.\n\nThe allowed "
                               u"disciplines are: 'bridges;ROADWAYS'");
    EXPECT_EQ(disciplines_load("Roadways", &user), 0);
    EXPECT_EQ(variable(u"TRELVAMOND_CURRENT_DISCIPLINE"), u"Roadways");
}

TEST_F(Login, ADisciplineConfigurationWithASyntaxErrorKeepsTheSettings)
{
    // The good definition stands before the bad line, so the test can tell that a mistake further
    // down also discards what came earlier.
    std::ofstream(dir.path() / "Disciplines" / "Roadways.cfg")
        << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\nthis is no definition\n";
    std::strcpy(gSettings.Discipline, "Roadways");
    EXPECT_EQ(disciplineFile_processCfgFile(), 2);     // the host's answer: the bad line
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 0);  // the configuration block is not read again
    EXPECT_EQ(variable(u"_TRELVAMOND_USERS_ALLOW_GROUPS"), u"<undefined>");  // nothing of the file is defined
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -119);
    EXPECT_EQ(boxes()[0].text, u"WARNING: Error parsing Discipline file:\n '" +
                                   testSupport::wide((dir.path() / "Disciplines" / "Roadways.cfg").string()) +
                                   u"'\n\nPlease check the syntax of the file to ensure that there are no formatting "
                                   u"errors.\n\nUsing default settings.");
    // Without the error the block is read again.
    std::ofstream(dir.path() / "Disciplines" / "Roadways.cfg") << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n";
    EXPECT_EQ(disciplineFile_processCfgFile(), 0);
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 1);
}

}  // namespace

namespace {

// Sets up an automatic login that succeeds without graphics: the user, her key and the batch flags
// are in place. What the tests vary is the start-up job and its effect after the login.
class BatchAutoLogin : public AutoLogin
{
protected:
    void SetUp() override
    {
        AutoLogin::SetUp();
        gSettings.bGraphicsMode = 0;
        gSettings.iNonGraphical = 1;
        // This value comes back as the default log file in the printed usage.
        define("TRELVAMOND_LOG_FILE", "/logs/batch.log");
        UserProfile ann = profile("ann", USERPRIV_REPORTING, "pw");
        users({ann});
        // Leaves Ann's key in the settings, so run() needs no typed password.
        ASSERT_TRUE(usersPassword_verifyPassword(ann.passwordCheck, "pw", gSettings.LoginKey));
    }

    // Returns what the command wrote to standard output, so that a test can compare the printed
    // text or show that there was none.
    static std::string run()
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(cmd_trelvamond_database_autologin(u"0"), 0);
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(BatchAutoLogin, WithoutAJobTheUsageIsPrinted)
{
    dgnhost_resetTasks();
    // Switched on before run(), because the request to end the process comes during the command.
    dgnhost_setProcessEndIntercepted(true);
    std::string printed = run();
    // The run ends with status 1.
    int status = 0;
    EXPECT_TRUE(dgnhost_processEndRequested(&status));
    EXPECT_EQ(status, 1);
    dgnhost_setProcessEndIntercepted(false);
    EXPECT_TRUE(loginDialog_loggedIn());
    // The whole text is compared, line breaks included, so a change to the wording or the version
    // has to be made here too.
    EXPECT_EQ(printed, "Trelvamond : Version 8.01.77 DerazOvuri   (English) batch mode.\n\n"
                       "Command Line Syntax: MSBATCH TRELVAMOND J<Report Job File> [L<Log file>] [CERTIFY]\n\n"
                       "Options:\n"
                       "<Report Job File> - Full path to a report job file (*.repjob). No default.\n"
                       "<Log File>        - Full path to the output log file (*.log). Default: /logs/batch.log.\n"
                       "CERTIFY           - Certifies design files that are 100% correct. Default: FALSE.\n\n\n"
                       "Example:\n"
                       "MSBATCH TRELVAMOND JC:\\temp\\test.repjob LC:\\temp\\test.log CERTIFY\n\n");
    std::string batchLog = testSupport::readFile(dir.path() / "logs" / "Error Messages.log");
    EXPECT_NE(batchLog.find("> ERROR: No report job specified. "), std::string::npos) << batchLog;
}

TEST_F(BatchAutoLogin, AJobOfAnotherKindRunsNothingAndPrintsNothing)
{
    // The extension decides what is done with the job. For .txt the login still goes through, but
    // no input is sent and no usage is printed.
    std::strcpy(gSettings.cStartupJobFile, "x.txt");
    dgnhost_clearInput();
    EXPECT_EQ(run(), "");
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);
}

TEST_F(BatchAutoLogin, AKeyinFileSendsItsLinesAndAReportJobIsRead)
{
    // The capital letters of "CMD" show that the case of the extension does not matter.
    for (const char* extension : {"keyin", "CMD"}) {
        SCOPED_TRACE(extension);
        std::string file = (dir.path() / (std::string("job.") + extension)).string();
        // Three lines become two records: the carriage return is removed, the blank line is
        // skipped, and the spaces around the last key-in stay as they are.
        std::ofstream(file) << "TRELVAMOND CONFORM BATCH\r\n\n  update view 1  \n";
        std::strcpy(gSettings.cStartupJobFile, file.c_str());
        dgnhost_clearInput();
        // The previous round ended logged in, so the session is closed before the automatic login
        // runs again.
        server_disconnectDatabase();
        EXPECT_EQ(run(), "");
        ASSERT_EQ(dgnhost_inputRecordCount(), 2);
        EXPECT_EQ(dgnhost_getInputRecord(0)->keyin, u"TRELVAMOND CONFORM BATCH");
        EXPECT_EQ(dgnhost_getInputRecord(1)->keyin, u"  update view 1  ");
        EXPECT_TRUE(dgnhost_getInputRecord(1)->synchronized);
        std::string batchLog = testSupport::readFile(dir.path() / "logs" / "Error Messages.log");
        EXPECT_NE(batchLog.find("Reading and executing Keyin file at '" + file + "'"), std::string::npos) << batchLog;
    }
    // Just the name is set and no such file is written; the extension alone leads to the report
    // path.
    std::string job = (dir.path() / "night.repjob").string();
    std::strcpy(gSettings.cStartupJobFile, job.c_str());
    server_disconnectDatabase();
    dgnhost_clearInput();
    dgnhost_setProcessEndIntercepted(true);
    EXPECT_EQ(run(), "");
    // The job was not read at start-up: its list is empty, nothing runs and
    // the session is asked to end with status 1.
    int status = 0;
    EXPECT_TRUE(dgnhost_processEndRequested(&status));
    EXPECT_EQ(status, 1);
    dgnhost_setProcessEndIntercepted(false);
    std::string batchLog = testSupport::readFile(dir.path() / "logs" / "Error Messages.log");
    EXPECT_NE(batchLog.find("ERROR: No design files to report on."), std::string::npos) << batchLog;
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);
}

}  // namespace

namespace {

TEST_F(Login, WindowsAuthenticationNamesTheGroupLoginAfterTheAccount)
{
    users({profile("team", USERPRIV_GROUP | USERPRIV_REPORTING)});
    define("_TRELVAMOND_WINDOWS_AUTHENTICATION", "1");
    ASSERT_EQ(login("team", UsersCredential{}, "Roadways", true), 0);
    char account[128] = {};
    // The expected name is asked from the same system that runs the test, so no account name is
    // fixed here.
    ASSERT_EQ(kvDomain_getCurrentLoginName(account, sizeof account), 0);
    EXPECT_STREQ(gSettings.userProfile.fullName, account);
    // An empty account name would equal an empty full name, and the comparison above would then
    // prove nothing.
    EXPECT_NE(account[0], 0);
    // Without it the group keeps its empty full name.
    define("_TRELVAMOND_WINDOWS_AUTHENTICATION", "0");
    // Cleared so that the second login in this test runs like a first one.
    gSettings.biDisciplineLogin = 0;
    ASSERT_EQ(login("team", UsersCredential{}, "Roadways", true), 0);
    EXPECT_STREQ(gSettings.userProfile.fullName, "");
}

}  // namespace

namespace {

TEST_F(Login, TheDisciplineUpdateStartsAfterTheFirstLoginOnly)
{
    // Timers left by earlier tests would spoil the counts below.
    dgnhost_resetTimers();
    testSupport::HttpServer server;
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    define("_TRELVAMOND_DISCIPLINES_URL", server.url("/disciplines"));
    define("TRELVAMOND_CACHE_DIR", (dir.path() / "Client" / "Cache" / "CAD").string() + "/");
    ASSERT_EQ(login("ann", typed("pw")), 0);
    EXPECT_EQ(dgnhost_timerCount(), 1);
    // 59 and then 1 make 60: the check has not begun one step earlier, and it begins exactly at
    // the sixtieth.
    dgnhost_advanceTimers(59);
    EXPECT_FALSE(disciplinesUpdateHarness_hasWorker());
    dgnhost_advanceTimers(1);
    // The one-shot timer gave way to the update's polling timer and worker.
    EXPECT_TRUE(disciplinesUpdateHarness_hasWorker());
    // The worker runs on its own, so the test waits for it and for the request before reading what
    // the server received.
    disciplinesUpdateHarness_waitForWorker();
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_EQ(server.requests().at(0).target, "/disciplines");
    dgnhost_advanceTimers(3);  // the 404 answer ends the check silently
    EXPECT_EQ(dgnhost_timerCount(), 0);
    EXPECT_FALSE(disciplinesUpdateHarness_hasWorker());
    // A later login starts no timer.
    server_disconnectDatabase();
    // Logging out does not bring the timer back: the second login succeeds and the count stays at
    // 0.
    ASSERT_EQ(login("ann", typed("pw")), 0);
    EXPECT_EQ(dgnhost_timerCount(), 0);
}

}  // namespace

namespace {

// Runs three complete logins and compares the questions asked and the commands queued after each
// one. Together the cases cover no message, one message answered with yes, and two answered with
// no for a user with the drafting menu and the watermark toolbox.
TEST_F(Login, AfterTheLoginMessagesDraftingMenuAndWatermarkToolbox)
{
    struct Case
    {
        int messages;
        int answer;
        UserPrivilege extra;
        int watermarkToolbox;
        const char16_t* question;  // null: none asked
        // The order counts, since the whole list is compared: for the last case the drafting
        // command comes before the toolbox command.
        std::vector<UInt64> queued;
    };
    const Case cases[] = {
        {0, 0, 0, 0, nullptr, {}},
        {1,
         ACTIONBUTTON_YES,
         0,
         0,
         u"You have 1 new message in your Inbox.\n\nWould you like to view your messages now?",
         {0x031a0800}},
        {2,
         ACTIONBUTTON_NO,
         USERPRIV_DRAFTING | USERPRIV_AUTOSTART_DRAFTING,
         1,
         u"You have 2 new messages in your Inbox.\n\nWould you like to view your messages now?",
         {0x03040000, 0x031a0500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.messages);
        // The users file is written anew in each round because the privileges differ from case to
        // case.
        users({profile("ann", USERPRIV_CONFORM | c.extra, "pw")});
        toolsMessagesHarness_setNewMessages(c.messages);
        gSettings.WatermarkToolbox = c.watermarkToolbox;
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        // An answer of 0 means that no question is expected, so none is queued that a later box
        // could pick up.
        if (c.answer)
            dgnhost_queueMessageBoxAnswer(c.answer);
        ASSERT_EQ(login("ann", typed("pw")), 0);
        // Logging out here lets the next round log in again; the recorded boxes and commands
        // remain and are examined afterwards.
        server_disconnectDatabase();
        std::vector<MessageBoxRecord> shown = boxes();
        if (c.question) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].boxId, -121);
            EXPECT_EQ(shown[0].icon, 2);
            EXPECT_EQ(shown[0].text, c.question);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        std::vector<UInt64> queuedNumbers;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            queuedNumbers.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        // Answering yes queues 0x031a0800. Answering no queues nothing for the messages, so the
        // two numbers of the last case come from the drafting privilege and the toolbox setting.
        EXPECT_EQ(queuedNumbers, c.queued);
        if (c.watermarkToolbox) {
            // The toolbox command is the last in the queue and carries the argument "1".
            EXPECT_EQ(dgnhost_getQueuedCommand(dgnhost_commandQueueCount() - 1)->argument, u"1");
        }
    }
    // The number of messages is held outside the fixture, so it is set back to 0 for the tests
    // that follow.
    toolsMessagesHarness_setNewMessages(0);
    std::string log = generalLog();
    EXPECT_NE(log.find("*** User has no new messages"), std::string::npos);
    EXPECT_NE(log.find("*** User has 2 new messages"), std::string::npos);
    EXPECT_NE(log.find("*** Auto-starting Drafting menu"), std::string::npos);
    EXPECT_NE(log.find("*** Opening watermarking toolbox"), std::string::npos);
    EXPECT_NE(log.find("*** Skipping check for new server versions, user is non-administrator"), std::string::npos);
}

TEST_F(Login, InBatchModeNoMessageQuestionIsAsked)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    // Messages are waiting, so the silence below is due to the missing graphics and not to an
    // empty inbox.
    toolsMessagesHarness_setNewMessages(3);
    gSettings.bGraphicsMode = 0;
    ASSERT_EQ(login("ann", typed("pw")), 0);
    toolsMessagesHarness_setNewMessages(0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The log shows that the check for messages is left out altogether, not merely the question
    // about them.
    EXPECT_EQ(generalLog().find("Checking Database for user messages"), std::string::npos);
}

}  // namespace
