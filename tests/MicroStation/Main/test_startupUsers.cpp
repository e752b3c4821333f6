// The start-up's users, standards and login decision.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ftm.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "shellSession.h"
#include "tlList.h"
#include "users.h"
#include "usersPassword.h"

namespace {

// Fixture for the start-up's users, standards and login decision. The helpers lay out files under
// `dir` and publish their paths through `define`, and the tests call them before `start()`. The
// outcome is then read back from four places: the numbered log lines that `steps()` returns, the
// recorded message boxes, the queued commands and `gSettings`.
class StartupUsers : public ShellSession
{
protected:
    // A server folder with a global configuration naming the standards
    // folder; the standards given get their folders, each with the
    // discipline "Roadways".
    void serverWithStandards(const std::vector<std::string>& standards)
    {
        std::filesystem::path root = dir / "Standards";
        // The root is created even when `standards` is empty, which gives a standards path that
        // exists but holds nothing.
        std::filesystem::create_directories(root);
        for (const std::string& s : standards)
            std::filesystem::create_directories(root / s / "Disciplines" / "Roadways");
        std::filesystem::path cfg = dir / "Global Configuration.cfg";
        // The temporary stream closes at the end of this statement, so the configuration is
        // complete on disk before `define` names it. Both folder values end in a slash, and the
        // log lines expected by the tests repeat that slash. The disciplines folder names
        // "Example" whether or not that standard was created.
        std::ofstream(cfg) << "TRELVAMOND_STANDARDS_DIR = " << root.string() << "/\n"
                           << "_TRELVAMOND_DISCIPLINES_DIR = " << (root / "Example" / "Disciplines").string() << "/\n";
        define("_TRELVAMOND_CONFIG_FILE", cfg.string());
    }

    static UserProfile user(const char* login, UserPrivilege privileges = 0)
    {
        // Value initialisation zeroes the fields that are not set below. `strcpy` checks no
        // length, so a login passed in must fit `login` with its terminator.
        UserProfile p{};
        std::strcpy(p.login, login);
        p.privileges = privileges;
        // `rememberKey` verifies against this same "pw", so the two literals have to change
        // together.
        users_setPassword(&p, "pw", USERSPASSWORD_MIN_ITERATIONS);
        return p;
    }

    // The users file, written by the system's writer and named by
    // _TRELVAMOND_USERS_FILE.
    void usersFile(const std::vector<UserProfile>& users)
    {
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(UserProfile), 0, 0, 0);
        for (const UserProfile& u : users)
            tlList_insertAfterMemberIndex(list, -1, 1, &u);
        std::filesystem::path path = dir / "Trelvamond.pwl";
        // A fatal assertion returns from this helper only: on a failed write the define below is
        // skipped, while the calling test carries on.
        ASSERT_EQ(users_writeUserFile(testSupport::wide(path.string()).c_str(), list), 0);
        tlList_destroy(&list);
        define("_TRELVAMOND_USERS_FILE", path.string());
    }

    // A users file that exists but cannot be read (a folder in its place).
    void unreadableUsersFile()
    {
        // A directory under the users file's name makes the path exist without being readable as a
        // file. That separates this case from having no users file, where the user becomes
        // administrator.
        std::filesystem::create_directories(dir / "Trelvamond.pwl");
        define("_TRELVAMOND_USERS_FILE", (dir / "Trelvamond.pwl").string());
    }

    // The remembered login key of the user whose password is "pw".
    static void rememberKey(const UserProfile& profile)
    {
        // The verification itself fills `gSettings.LoginKey`, its third argument. Pass the very
        // profile that was given to `usersFile`, so that the key belongs to the password check
        // stored there.
        ASSERT_TRUE(usersPassword_verifyPassword(profile.passwordCheck, "pw", gSettings.LoginKey));
    }

    bool boxShown(int boxId) const
    {
        // Searches all boxes the host has recorded, so the position of the box does not matter;
        // with none recorded the result is false.
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            if (dgnhost_getMessageBox(i)->boxId == boxId)
                return true;
        return false;
    }
};

// Neither helper for a users file is called here, so `_TRELVAMOND_USERS_FILE` is not set by the
// test.
TEST_F(StartupUsers, NoUsersFileMakesTheUserAdministratorAndOpensTheUserManager)
{
    start();
    std::vector<std::string> numbered = steps();
    EXPECT_TRUE(hasLine(numbered, "Password file could not be read, creating new user list"));
    EXPECT_TRUE(hasLine(numbered, "No users defined yet"));
    // Masks a single bit, so other privileges may be set as well.
    EXPECT_TRUE(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
    EXPECT_TRUE(boxShown(-120));
    EXPECT_TRUE(isQueued(0x03140500));
    // Fatal, because the size query below needs a list. The start-up must leave an empty list
    // behind, not a null pointer.
    ASSERT_NE(gSettings.userList, nullptr);
    EXPECT_EQ(tlList_getSize(gSettings.userList), 0);
}

TEST_F(StartupUsers, UnreadableUsersFileGrantsNothingAndQueuesNoUserManager)
{
    unreadableUsersFile();
    start();
    std::vector<std::string> numbered = steps();
    // These two log lines are the same as with no users file at all. Only the privilege, the
    // message box and the queue tell the cases apart, so the three negative checks below carry
    // this test.
    EXPECT_TRUE(hasLine(numbered, "Password file could not be read, creating new user list"));
    EXPECT_TRUE(hasLine(numbered, "No users defined yet"));
    EXPECT_FALSE(gSettings.userProfile.privileges & USERPRIV_ADMINISTRATOR);
    EXPECT_FALSE(boxShown(-120));
    EXPECT_FALSE(isQueued(0x03140500));
    ASSERT_NE(gSettings.userList, nullptr);
    EXPECT_EQ(tlList_getSize(gSettings.userList), 0);
}

TEST_F(StartupUsers, UnreadableUsersFileInBatchModeWritesTheLoginError)
{
    unreadableUsersFile();
    start({"MS_INITAPPS", "-icertify"});
    EXPECT_TRUE(hasLine(steps(), "No users defined yet"));
    std::string batchLog = testSupport::readFile(dir / "Error Messages.log");
    // The search is for a substring, so other text may surround the message, but its wording must
    // match exactly, including the space before the newline.
    EXPECT_NE(batchLog.find("> ERROR: Auto-Login must be activated to run in batch mode. Please set this toggle 'ON' "
                            "in the Trelvamond menu in MicroStation before attempting to run batch mode again. \n"),
              std::string::npos)
        << batchLog;
    EXPECT_NE(batchLog.find("> Batch report log created automatically by Trelvamond : Version 8.01.77 DerazOvuri   "
                            "(English) \n"),
              std::string::npos);
    EXPECT_FALSE(isQueued(0x03140500));
}

TEST_F(StartupUsers, UsersWithoutStandardsNameTheUnnamedStandardUnlessLocked)
{
    for (bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        // GoogleTest runs `SetUp` and `TearDown` once per test, not per loop pass. Calling them by
        // hand gives each pass its own session, and the framework's final `TearDown` then matches
        // the last `SetUp`.
        TearDown();
        SetUp();
        // Without this, log lines left by the unlocked pass could satisfy the expectations of the
        // locked one.
        std::filesystem::remove(dir / "General.log");
        serverWithStandards({});
        if (locked)
            define("TRELVAMOND_LOCK_STANDARD_NAME", "Example");
        usersFile({user("ann")});
        start();
        std::vector<std::string> numbered = steps();
        EXPECT_TRUE(hasLine(numbered, "Password file read successfully. 1 users defined."));
        std::string folder = (dir / "Standards").string() + "/";
        if (locked) {
            EXPECT_TRUE(hasLine(numbered, "No standards were found in the path: '" + folder +
                                              "', however the standard lock is set to 'Example'"));
            // With the lock set, the empty folder is only logged; the command that the unlocked
            // pass expects must not be queued.
            EXPECT_FALSE(isQueued(0x03250600));
        } else {
            EXPECT_TRUE(hasLine(numbered, "No standards were found in the path: '" + folder + "'"));
            EXPECT_STREQ(gSettings.cStandardA, "(Unnamed)");
            EXPECT_STREQ(gSettings.Discipline, "(Unnamed)");
            EXPECT_TRUE(isQueued(0x03250600));
        }
        EXPECT_TRUE(hasLine(numbered, "Auto-login is not enabled - waiting for manual login"));
    }
}

TEST_F(StartupUsers, UsersAndStandardsWithoutAutoLoginQueueAndLogNoLogin)
{
    serverWithStandards({"Example"});
    usersFile({user("ann")});
    start();
    std::vector<std::string> numbered = steps();
    EXPECT_TRUE(hasLine(numbered, "Found 1 Standards defined in '" + (dir / "Standards").string() + "/'"));
    // Between the user group and the active scale nothing is logged.
    auto group = std::find(numbered.begin(), numbered.end(), "No active user group defined");
    // Fatal, since the next line dereferences the entry after `group`. Comparing that direct
    // neighbour is what proves that no login line was written in between.
    ASSERT_NE(group, numbered.end());
    EXPECT_EQ(*(group + 1), "Read active scale of 1.000");
    EXPECT_FALSE(isQueued(0x03140900));
    EXPECT_FALSE(isQueued(0x03140500));
}

TEST_F(StartupUsers, AutoLoginWithAnExistingStandardAndDisciplineLogsTheRememberedUserIn)
{
    serverWithStandards({"Example"});
    // User-defined "0" together with default "1" takes the choice from the user and fixes
    // auto-login to on, as the first expected log line states.
    define("_TRELVAMOND_AUTOLOGIN_USERDEFINED", "0");
    define("_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE", "1");
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Example");
    // The value carries its own double quotes, yet the log lines below expect plain Roadways, so
    // the quotes must be stripped before the folder is looked up.
    define("TRELVAMOND_LOCK_DISCIPLINE_NAME", "\"Roadways\"");
    UserProfile ann = user("ann", USERPRIV_CONFORM);
    usersFile({ann});
    start();
    // Name and key are set after `start()` but before `runQueues()`, because the login happens
    // only when the queued command runs.
    std::strcpy(gSettings.User, "ann");
    rememberKey(ann);
    std::vector<std::string> numbered = steps();
    const std::string disciplines = (dir / "Standards" / "Example" / "Disciplines").string() + "/";
    for (const std::string& line :
         {std::string("User-defined Auto-login has been disabled. The default autologin value is locked to True."),
          "Standard 'Example' locked by configuration. Discipline path is now: '" + disciplines + "'",
          std::string("Discipline 'Roadways' locked by configuration."),
          std::string("Standard 'Example' has been located"),
          std::string("Discipline 'Roadways' has been located, queueing auto-login")})
        EXPECT_TRUE(hasLine(numbered, line)) << line;
    ASSERT_TRUE(isQueued(0x03140900));
    // Start-up only queues the login; nobody is logged in until the queue is run.
    EXPECT_FALSE(loginDialog_loggedIn());
    runQueues();
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_STREQ(gSettings.User, "ann");
    EXPECT_STREQ(gSettings.userProfile.login, "ann");
    // An exact comparison, unlike the bit test for the administrator: the privileges must be those
    // stored in the users file and no more.
    EXPECT_EQ(gSettings.userProfile.privileges, USERPRIV_CONFORM);
    EXPECT_EQ(gSettings.Type, 1);
    EXPECT_EQ(gSettings.storageMode, StorageMode_Native);
    EXPECT_EQ(gSettings.biDisciplineLogin, 1);
}

TEST_F(StartupUsers, AutoLoginLogsNobodyInWhenTheRememberedUserIsNotAUser)
{
    serverWithStandards({"Example"});
    define("_TRELVAMOND_AUTOLOGIN_USERDEFINED", "0");
    define("_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE", "1");
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Example");
    define("TRELVAMOND_LOCK_DISCIPLINE_NAME", "Roadways");
    // Two profiles and nobody remembered: nobody is logged in.
    usersFile({user("ann"), user("bob")});
    start();
    // The queueing depends on the standard and discipline being found, not on the user. The
    // command is therefore queued here too, and it is its run that ends without a login.
    ASSERT_TRUE(isQueued(0x03140900));
    runQueues();
    EXPECT_FALSE(loginDialog_loggedIn());
}

TEST_F(StartupUsers, AutoLoginDisabledWhenTheDisciplineIsMissing)
{
    serverWithStandards({"Example"});
    define("_TRELVAMOND_AUTOLOGIN_USERDEFINED", "0");
    define("_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE", "1");
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Example");
    // `serverWithStandards` creates only "Roadways", so the standard is found and the discipline
    // alone is missing.
    define("TRELVAMOND_LOCK_DISCIPLINE_NAME", "Bridges");
    usersFile({user("ann")});
    start();
    EXPECT_TRUE(hasLine(steps(), "Discipline 'Bridges' could not be located, disabling auto-login."));
    EXPECT_FALSE(isQueued(0x03140900));
}

}  // namespace

namespace {

// The bundled example standard: a login to its discipline loads its
// dictionaries when a design file opens.
TEST_F(StartupUsers, OpeningADesignAfterTheAutomaticLoginLoadsTheDisciplinesTables)
{
    // A copy, since a login writes the discipline's platform-version file.
    std::filesystem::copy(std::string(PROJECT_SOURCE_DIR) + "/examples/server", dir / "server",
                          std::filesystem::copy_options::recursive);
    const std::string server = (dir / "server").string();
    std::ofstream(dir / "global.cfg") << "TRELVAMOND_STANDARDS_DIR = " << server << "/Standards/\n"
                                      << "_TRELVAMOND_DISCIPLINES_DIR = " << server
                                      << "/Standards/Example/Disciplines/\n";
    define("_TRELVAMOND_CONFIG_FILE", (dir / "global.cfg").string());
    define("TRELVAMOND_CACHE_DIR", (dir / "cache").string() + "/");
    define("_TRELVAMOND_AUTOLOGIN_USERDEFINED", "0");
    define("_TRELVAMOND_AUTOLOGIN_DEFAULTVALUE", "1");
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Example");
    define("TRELVAMOND_LOCK_DISCIPLINE_NAME", "Roadways");
    UserProfile ann = user("ann");
    usersFile({ann});
    start();
    std::strcpy(gSettings.User, "ann");
    rememberKey(ann);
    runQueues();
    ASSERT_TRUE(loginDialog_loggedIn());
    // The login by itself loads no feature table; the root stays null until a design file is
    // opened.
    EXPECT_EQ(gSettings.featureTableRoot, nullptr);
    const std::string plan = std::string(PROJECT_SOURCE_DIR) + "/examples/designs/Site.dgn.txt";
    ASSERT_EQ(dgnhost_openDesignFile(testSupport::wide(plan).c_str(), nullptr, false), SUCCESS);
    ASSERT_NE(gSettings.featureTableRoot, nullptr);
    EXPECT_NE(ftm_findFeatureListByTableName(gSettings.featureTableRoot, u"Roads"), nullptr);
    ASSERT_EQ(tlList_getSize(gSettings.featureTableInfoList), 1);
    // Members are counted from one here: the list has size 1 and its only entry is read at index
    // 1.
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    EXPECT_STREQ(info->cShortNameA, "Roads");
    EXPECT_EQ(info->biSelected, 1);
    // Disconnecting ends the login.
    EXPECT_EQ(dgnhost_runKeyinCommand(u"trelvamond database disconnect"), 0);
    EXPECT_FALSE(loginDialog_loggedIn());
}

}  // namespace
