// The server's configuration: the administration and version files, the
// version folders, and the offer of a newer server version to an
// administrator.
#include <algorithm>
#include <fstream>

#include "dialogFixture.h"
#include "generalLog.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFile.h"
#include "msDialogDriver.h"
#include "serverConfig.h"
#include "serverSetup.h"
#include "tlDialogMsgBox.h"
#include "tlTChar.h"

namespace {

// Runs the server configuration code on a directory tree under dir.path() and checks what it
// leaves behind: status, files, log text, message boxes, dialogs and queued commands. ServerConfig
// lays out a server with version folders and a client at version 9. LockedVersion, ClientCheck and
// ClientUpdate build on it, each running its parent's SetUp first and then adding or replacing
// variables and files. Answers to dialogs are scripted before the call under test, because the
// dialogs run inside that call. Log text is gathered between generalLog_begin and generalLog_end
// and then read with generalLog().
class ServerConfig : public DialogFixture
{
protected:
    std::filesystem::path server() const { return dir.path() / "server"; }
    std::u16string path(const std::filesystem::path& p) const { return testSupport::wide(p.string()); }

    void SetUp() override
    {
        DialogFixture::SetUp();
        std::filesystem::create_directories(server() / "Config");
        // The three names exercise the version search: as text "9" sorts after "10", as numbers it
        // comes before, and "tools" is no number and must be passed over.
        for (const char* version : {"9", "10", "tools"})
            std::filesystem::create_directories(server() / "bin" / "MicroStation" / version);
        // The directory variables end in a slash because file names are appended to them directly,
        // as in $(TRELVAMOND_SERVER_DIR)Config/. The bin path below names the folder itself and
        // has none.
        define("TRELVAMOND_SERVER_DIR", server().string() + "/");
        define("TRELVAMOND_CLIENT_DIR", (dir.path() / "client").string() + "/");
        define("TRELVAMOND_CURRENT_PLATFORM", "Client");
        std::filesystem::create_directories(dir.path() / "client" / "Config");
        // The seeded line lets a test tell whether an upgrade touched the client file: it stays at
        // 9 when the offer is put off and becomes 10 when the upgrade is carried out.
        std::ofstream(dir.path() / "client" / "Config" / "Client.cfg") << "_TRELVAMOND_SERVER_VERSION = 9\n";
        define("TRELVAMOND_SERVER_BIN_PATH", (server() / "bin" / "MicroStation" / "9").string());
    }

    // Passes the administration, version and template files in that order; none of them has to
    // exist. The status is 0 when the settings were read, 0x8000 when neither the administration
    // file nor the template is found, and 2 when the administration file does not parse. A null
    // step is accepted.
    int read(int* step = nullptr)
    {
        return serverConfig_readAdminConfig(path(server() / "Config" / "Global Configuration.cfg").c_str(),
                                            path(server() / "Config" / "Version.cfg").c_str(),
                                            path(server() / "Config" / "Template.cfg").c_str(), step);
    }
};

TEST_F(ServerConfig, TheAdministrationAndVersionFilesAreProcessed)
{
    std::ofstream(server() / "Config" / "Global Configuration.cfg") << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n";
    std::ofstream(server() / "Config" / "Version.cfg") << "_TRELVAMOND_SERVER_VERSION = 9\n";
    generalLog_begin(u"test", 0);
    // step numbers the log lines and is carried on by the call: it starts at 1, the version line
    // is logged as "3)", and 4 comes back as the next number to use.
    int step = 1;
    EXPECT_EQ(read(&step), 0);
    generalLog_end(u"test", 0);
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 1);
    WString version;
    // Starts at a value other than the expected level, so the check below shows that the call
    // filled it in.
    ConfigurationVariableLevel level = -9;
    ASSERT_EQ(msCfgVar_getRaw(u"_TRELVAMOND_SERVER_VERSION", &version, &level, nullptr), SUCCESS);
    EXPECT_EQ(version, u"9");
    EXPECT_EQ(level, CFGLEVEL_User);
    std::string log = generalLog();
    EXPECT_NE(log.find("1) Found config file '" + (server() / "Config" / "Global Configuration.cfg").string()),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("3) Version currently set to: 9"), std::string::npos) << log;
    EXPECT_EQ(step, 4);
}

TEST_F(ServerConfig, AMissingAdministrationFileComesFromTheTemplate)
{
    // Only the template exists at this point. The call has to create the administration file with
    // the same text and also apply it, so both the file and the setting are checked.
    std::ofstream(server() / "Config" / "Template.cfg") << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n";
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(testSupport::readFile(server() / "Config" / "Global Configuration.cfg"),
              "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n");
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 1);
}

TEST_F(ServerConfig, BrokenOrMissingFilesKeepTheDefaults)
{
    EXPECT_EQ(read(), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -119);
    EXPECT_EQ(boxes()[0].text, u"WARNING: Could not locate administration file:\n '" +
                                   path(server() / "Config" / "Global Configuration.cfg") +
                                   u"'\nor template file:\n '" + path(server() / "Config" / "Template.cfg") +
                                   u"'\n\nUsing default settings.");
    // The block holds the defaults, not zeros.
    EXPECT_EQ(gSettings.config.bDisciplinesEnabled, 1);
    EXPECT_EQ(gSettings.config.bDatabasesEnabled, 1);
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 0);
    // Zeroes the block left by the first call, so the defaults checked next must have been set
    // again by the second call.
    gSettings.config = {};
    // The first line is valid and the second is not. bUsersAllowGroups is still 0 afterwards, so a
    // file that fails to parse contributes nothing, not even the lines before the error.
    std::ofstream(server() / "Config" / "Global Configuration.cfg") << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\nnonsense\n";
    EXPECT_EQ(read(), 2);
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 0);
    EXPECT_EQ(gSettings.config.bDisciplinesEnabled, 1);
    EXPECT_EQ(boxes().back().text, u"WARNING: Error parsing administration file:\n '" +
                                       path(server() / "Config" / "Global Configuration.cfg") +
                                       u"'\n\nPlease check the syntax of the file to ensure there are no formatting "
                                       u"errors.\n\nUsing default settings.");
}

TEST_F(ServerConfig, VersionFoldersCompareAsNumbers)
{
    TChar highest[64] = {}, current[64] = {};
    ASSERT_EQ(serverSetup_getHighestVersionName(highest, path(server() / "bin" / "MicroStation").c_str()), 0);
    EXPECT_EQ(std::u16string(highest), u"10");
    // The Config folder exists but holds no version folder, which gives 0x8000 and not an empty
    // name with status 0.
    EXPECT_EQ(serverSetup_getHighestVersionName(highest, path(server() / "Config").c_str()), 0x8000);
    // The value carries its own quotes, as a configuration file may write it; the current version
    // must come back as plain 9.
    define("_TRELVAMOND_SERVER_VERSION", "\"9\"");
    // The path names one version folder, yet the update check reports the newer 10, so the search
    // covers the folders beside it.
    std::u16string bin = path(server() / "bin" / "MicroStation" / "9");
    ASSERT_EQ(serverSetup_getServerUpdateVersions(bin.c_str(), current, highest), 0);
    EXPECT_EQ(std::u16string(current), u"9");
    EXPECT_TRUE(serverSetup_isServerUpdateRequired(bin.c_str()));
    // The path still ends in 9, but the answer turns to false: the variable, not the path, says
    // which version is current.
    define("_TRELVAMOND_SERVER_VERSION", "10");
    EXPECT_FALSE(serverSetup_isServerUpdateRequired(bin.c_str()));
}

// Folder names are file-system paths, not the locale's narrow text: outside
// a UTF-8 locale a folder named with a non-ASCII letter is still found.
TEST_F(ServerConfig, VersionFoldersAreFoundOutsideAUtf8Locale)
{
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, the c of "cher" would become part of \xbc. The two bytes are the UTF-8 form of the
    // letter ü.
    std::filesystem::path bin = dir.path() / (std::string("B\xc3\xbc") + "cher");
    for (const char* version : {"3", "12"})
        std::filesystem::create_directories(bin / version);
    testSupport::CharLocale latin1("en_US.ISO-8859-1");
    // Without the Latin-1 locale the lookup below would prove nothing about non-UTF-8 text, so the
    // test stops here if it cannot be set.
    ASSERT_TRUE(latin1.ok());
    TChar highest[64] = {};
    ASSERT_EQ(serverSetup_getHighestVersionName(highest, path(bin).c_str()), 0);
    EXPECT_EQ(std::u16string(highest), u"12");
}

// A version name: the variable's value without its quotes when it is
// defined, else the last folder of the program-files path, else the
// highest version folder.
TEST_F(ServerConfig, TheDefaultVersionNameTakesTheVariableThenThePathThenTheFolder)
{
    define("_TRELVAMOND_CLIENT_VERSION", "\"12\"");
    // The trailing slash is deliberate: the last folder must still be read as 9, not as an empty
    // name after the slash.
    const std::u16string bin = path(server() / "bin" / "MicroStation" / "9") + u"/";
    const std::u16string versions = path(server() / "bin" / "MicroStation");
    const std::u16string config = path(server() / "Config");
    // Each row takes away the source that won before it. The unset variable lets the path decide
    // (9), a null path lets the folder decide (10), and a folder without versions or no source at
    // all gives 0x8000.
    const struct
    {
        const char* what;
        const char16_t* variable;
        const char16_t* binPath;
        const char16_t* folder;
        int status;
        const char16_t* name;
    } cases[] = {
        {"the variable", u"_TRELVAMOND_CLIENT_VERSION", bin.c_str(), versions.c_str(), 0, u"12"},
        {"the path's last folder", u"_TRELVAMOND_UNSET_VERSION", bin.c_str(), versions.c_str(), 0, u"9"},
        {"the highest folder", u"_TRELVAMOND_UNSET_VERSION", nullptr, versions.c_str(), 0, u"10"},
        {"no version folder", u"_TRELVAMOND_UNSET_VERSION", nullptr, config.c_str(), 0x8000, u""},
        {"nothing to go by", nullptr, nullptr, nullptr, 0x8000, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled with an x beforehand, so the two failing rows show that the name is emptied on
        // failure and not just left as it was.
        TChar name[512] = {u'x'};
        EXPECT_EQ(serverSetup_getDefaultVersionName(name, c.variable, c.binPath, c.folder), c.status);
        EXPECT_EQ(std::u16string(name), c.name);
    }
}

// The copy is taken again when the source is newer (date, then time of
// day) or differs in size.
TEST_F(ServerConfig, AFileRecordIsNewerByItsStampsOrDiffersInSize)
{
    // The records' packing: year, month, day and hours, minutes, seconds.
    auto day = [](UInt32 d) { return (2026u << 16) | (12u << 8) | d; };
    // The larger unit sits in the higher bits, so packed values order like the times they stand
    // for. 11:59 is 0x0B3B00, 12:00 is 0x0C0000 and 12:01 is 0x0C0100; in the same way day 17
    // packs to 0x07EA0C11 and day 18 to one more.
    auto clock = [](UInt32 h, UInt32 m) { return (h << 16) | (m << 8); };
    // Each row is a source held against one fixed copy of day 17, 12:00, size 100. Day 18 at 00:00
    // counts as newer although its clock value is lower, so the time matters only when the dates
    // are equal. In the last row the stamps are older and the size alone (99 against 100) decides.
    const struct
    {
        const char* what;
        UInt32 date, time;
        UInt64 size;
        bool newer;
    } cases[] = {
        {"the same stamps and size", day(17), clock(12, 0), 100, false},
        {"a later day", day(18), clock(0, 0), 100, true},
        {"a later time the same day", day(17), clock(12, 1), 100, true},
        {"an earlier time", day(17), clock(11, 59), 100, false},
        {"an earlier day but another size", day(16), clock(12, 0), 99, true},
    };
    findfileinfo copy{};
    copy.date = day(17);
    copy.time = clock(12, 0);
    copy.size = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        findfileinfo source{};
        source.date = c.date;
        source.time = c.time;
        source.size = c.size;
        EXPECT_EQ(serverSetup_compareFileInfo(&source, &copy), c.newer);
    }
    // A missing source record never asks for a copy.
    EXPECT_FALSE(serverSetup_compareFileInfo(nullptr, &copy));
}

TEST_F(ServerConfig, AnAdministratorIsOfferedTheNewerServerVersion)
{
    // The folders go up to 10, so a current version of 9 is what makes an offer due.
    define("_TRELVAMOND_SERVER_VERSION", "9");
    // Yes: the upgrade key-in is queued.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_TRUE(serverConfig_checkForNewerServerVersions());
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03190900u);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->argument, u"1");
    // Not now: no more offers in this run.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_FALSE(serverConfig_checkForNewerServerVersions());
    // The return value is false both when the user declines and when nothing is asked. Comparing
    // the number of dialog runs before and after shows that the later call opened no dialog.
    size_t runs = dgnhost_getDialogRuns().size();
    EXPECT_FALSE(serverConfig_checkForNewerServerVersions());
    EXPECT_EQ(dgnhost_getDialogRuns().size(), runs);
    // Putting the offer off holds for this run only and writes nothing to the client file.
    EXPECT_EQ(testSupport::readFile(dir.path() / "client" / "Config" / "Client.cfg"),
              "_TRELVAMOND_SERVER_VERSION = 9\n");
}

TEST_F(ServerConfig, NeverAskAgainIsWrittenToTheClientFile)
{
    define("_TRELVAMOND_SERVER_VERSION", "9");
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59402, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_FALSE(serverConfig_checkForNewerServerVersions());
    std::string client = testSupport::readFile(dir.path() / "client" / "Config" / "Client.cfg");
    // This is the variable that switches the check off when it is 0, so the refusal carries over
    // to later runs through the client file.
    EXPECT_NE(client.find("TRELVAMOND_CHECK_SERVER_UPDATES = 0"), std::string::npos) << client;
}

TEST_F(ServerConfig, AutoPatchServerUpgradesWithoutAsking)
{
    define("_TRELVAMOND_SERVER_VERSION", "9");
    std::ofstream(server() / "Config" / "Version.cfg") << "_TRELVAMOND_SERVER_VERSION = 9\n";
    // This setting replaces the question: the upgrade is done inside the call, with no dialog and
    // no message box, and the call returns true.
    std::ofstream(server() / "Config" / "MicroStation.INI") << "[Installer]\nAutoPatchServer=1\n";
    // The external file does not mention the version, so the line is appended and OTHER stays.
    // Version.cfg does set it, so there the old line is replaced and not doubled.
    std::ofstream(dir.path() / "external.cfg") << "OTHER = 1\n";
    define("_TRELVAMOND_EXTERNAL_CONFIG_FILE", (dir.path() / "external.cfg").string());
    EXPECT_TRUE(serverConfig_checkForNewerServerVersions());
    EXPECT_EQ(testSupport::readFile(dir.path() / "external.cfg"), "OTHER = 1\n_TRELVAMOND_SERVER_VERSION = 10\n");
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(testSupport::readFile(server() / "Config" / "Version.cfg"), "_TRELVAMOND_SERVER_VERSION = 10\n");
    EXPECT_NE(
        testSupport::readFile(dir.path() / "client" / "Config" / "Client.cfg").find("_TRELVAMOND_SERVER_VERSION = 10"),
        std::string::npos);
    // The variable in memory has to follow the files, or the running session would go on seeing
    // version 9.
    WString version;
    ASSERT_EQ(msCfgVar_getRaw(u"_TRELVAMOND_SERVER_VERSION", &version, nullptr, nullptr), SUCCESS);
    EXPECT_EQ(version, u"10");
}

TEST_F(ServerConfig, NoOfferWithoutANewerFolderOrWithChecksOff)
{
    // Two separate reasons for no offer: first the current version equals the highest folder, then
    // 10 is newer than 9 but the check variable is 0. Neither opens a dialog.
    define("_TRELVAMOND_SERVER_VERSION", "10");
    EXPECT_FALSE(serverConfig_checkForNewerServerVersions());
    define("_TRELVAMOND_SERVER_VERSION", "9");
    define("TRELVAMOND_CHECK_SERVER_UPDATES", "0");
    EXPECT_FALSE(serverConfig_checkForNewerServerVersions());
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

}  // namespace

namespace {

// A version variable locked at a level: the file that sets it gets the new
// version, is opened for editing or shown, as the user chooses.
class LockedVersion : public ServerConfig
{
protected:
    // SetUp only names this file and does not create it. Whether it exists and sets the version is
    // up to each test, since the question's wording and the log depend on it.
    std::filesystem::path userFile() const { return dir.path() / "user.ucf"; }
    void SetUp() override
    {
        ServerConfig::SetUp();
        std::ofstream(server() / "Config" / "Version.cfg") << "_TRELVAMOND_SERVER_VERSION = 9\n";
        // These two variables tell the upgrade which file belongs to the locked level: User leads
        // to user.ucf and WorkSpace to project.pcf, which the messages call the Project level.
        define("_USTN_USERCFG", userFile().string());
        define("_USTN_PROJECTCFG", (dir.path() / "project.pcf").string());
    }
    // The variable is defined before it is locked, so the lock holds the value 9 at the given
    // level. A failed ASSERT returns from this helper only, not from the test that called it.
    void lockAt(ConfigurationVariableLevel level)
    {
        ASSERT_EQ(msCfgVar_define(u"_TRELVAMOND_SERVER_VERSION", u"9", level), SUCCESS);
        ASSERT_EQ(msCfgVar_lock(u"_TRELVAMOND_SERVER_VERSION"), SUCCESS);
    }
    // The user picks the radio choice (0 to 2) of the options box, whose
    // text is captured.
    void choose(int choice, std::string& question)
    {
        // The lambda keeps a reference to question and runs only when the box opens during
        // upgrade(). The caller's string must therefore live until then, and it is empty before.
        dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&question](MSDialog*) {
            question = testSupport::utf8(tlDialogMsgBox_state().common.message);
        });
        dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400 + choice, u"1");
        dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    }
    // Moves from 9 to 10 and returns the log. The expected status is 0 on each path, also when the
    // user cancels or has to edit by hand, so tests tell the outcomes apart by log text, boxes,
    // queued commands and files.
    std::string upgrade(bool showRestart = false)
    {
        generalLog_begin(u"upgrade", 0);
        TChar current[64] = u"9";
        EXPECT_EQ(serverConfig_upgradeServerVersion(current, u"10", showRestart, false), 0);
        generalLog_end(u"upgrade", 0);
        return generalLog();
    }
};

TEST_F(LockedVersion, TheUserFileThatSetsItIsRewritten)
{
    // Because the file itself sets the version, the question says it "appears to be set" there,
    // the line is replaced in place and the log speaks of an external config file. The next test
    // covers a user file without the line.
    std::ofstream(userFile()) << "_TRELVAMOND_SERVER_VERSION = 9\n";
    lockAt(CFGLEVEL_User);
    std::string question;
    choose(0, question);
    std::string log = upgrade();
    EXPECT_EQ(question, "WARNING: The configuration variable '_TRELVAMOND_SERVER_VERSION' appears to be set at the "
                        "User level in the configuration file:\n\n '" +
                            userFile().string() +
                            "'\n\nThe variable will need to be set at the User level in order to work in this "
                            "workspace. What do you wish to do?");
    EXPECT_EQ(testSupport::readFile(userFile()), "_TRELVAMOND_SERVER_VERSION = 10\n");
    // The log gives the level as a number; 6 is the one for CFGLEVEL_User, which the question
    // spells out as "User level".
    EXPECT_NE(log.find("Server version variable detected at level 6."), std::string::npos) << log;
    EXPECT_NE(log.find("External config file '" + userFile().string() + "' update to 10 successful"), std::string::npos)
        << log;
}

TEST_F(LockedVersion, AUserFileWithoutTheVariableIsNamedInTheLevelsQuestion)
{
    // The variable is locked at the User level but this file does not set it. The question then
    // says "is currently set", the new line is added after OTHER, and the log names the file as
    // the user config file.
    std::ofstream(userFile()) << "OTHER = 1\n";
    lockAt(CFGLEVEL_User);
    std::string question;
    choose(0, question);
    std::string log = upgrade();
    EXPECT_EQ(question, "WARNING: The configuration variable '_TRELVAMOND_SERVER_VERSION' is currently set at the "
                        "User level in configuration file:\n\n '" +
                            userFile().string() +
                            "'\n\nThe variable will need to be set in order to work for this workspace user. What "
                            "do you wish to do?");
    EXPECT_EQ(testSupport::readFile(userFile()), "OTHER = 1\n_TRELVAMOND_SERVER_VERSION = 10\n");
    EXPECT_NE(log.find("User Config file '" + userFile().string() + "' update to 10 successful"), std::string::npos)
        << log;
}

TEST_F(LockedVersion, EditingByHandOpensTheFileAndAsksForARestart)
{
    // No test file exists at the project path; the name taken from _USTN_PROJECTCFG is enough for
    // the question and for the command that opens it.
    lockAt(CFGLEVEL_WorkSpace);
    std::string question;
    choose(1, question);
    // Queued ahead because the message box is answered while upgrade() runs. The restart is still
    // recorded as required afterwards, whatever was answered.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    std::string log = upgrade(true);
    std::string project = (dir.path() / "project.pcf").string();
    EXPECT_NE(
        question.find("is currently set at the Project level in the project configuration file:\n\n '" + project + "'"),
        std::string::npos)
        << question;
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03060000u);
    // The path is passed in double quotes, so the expected argument has them too.
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->argument, testSupport::wide("\"" + project + "\""));
    EXPECT_NE(log.find("User chose to update Server version 10 manually"), std::string::npos) << log;
    EXPECT_TRUE(serverConfig_restartHostRequired());
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* last = dgnhost_getMessageBox(dgnhost_messageBoxCount() - 1);
    EXPECT_EQ(last->text, u"The changes to Trelvamond will not take effect until MicroStation is restarted.");
    EXPECT_EQ(last->boxId, -97);
}

TEST_F(LockedVersion, ExplorerOrCancelShowTheExternalFileNote)
{
    lockAt(CFGLEVEL_WorkSpace);
    std::string question;
    choose(2, question);
    std::string log = upgrade();
    const std::u16string note =
        u"NOTE: To automatically update an external configuration file with the current Trelvamond version, set the "
        u"variable:\n\n _TRELVAMOND_EXTERNAL_CONFIG_FILE = $(_USTN_PROJECTDATA)externalConfigFile.cfg\n\nWhere "
        u"'externalConfigFile.cfg' is the name of the configuration file that you put the variable into.";
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, note);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -120);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x030f0700u);
    EXPECT_NE(log.find("User chose to update Server version 10 through Explorer"), std::string::npos) << log;

    // Empties the record so that index 0 below is the first box of the second call and not the
    // note left from the first.
    dgnhost_clearMessageBoxes();
    log = upgrade();  // no script: the options box is cancelled
    EXPECT_NE(log.find("User chose to cancel update to Server version 10"), std::string::npos) << log;
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, note);
}

TEST_F(LockedVersion, AnotherLevelIsLeftToTheUser)
{
    // This level has no file to offer, so no options box is scripted: the user gets a warning that
    // names the level "Unknown". The host restart is marked as required even though showRestart is
    // false here.
    lockAt(CFGLEVEL_WorkSet);
    std::string log = upgrade();
    EXPECT_NE(log.find("User has to upgrade Server version 10 manually"), std::string::npos) << log;
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: The configuration variable '_TRELVAMOND_SERVER_VERSION' is currently set at the Unknown "
              u"level. You will need to open the configuration file manually and set the version using a text "
              u"editor.");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_TRUE(serverConfig_restartHostRequired());
}

TEST_F(LockedVersion, AChangedVersionAsksToRestartThePlugin)
{
    // Earlier boxes are dropped so that the count of exactly 1 covers this upgrade alone. The
    // variable is not locked here, so the version changes without a question and the plugin
    // restart is flagged, not the host restart.
    dgnhost_clearMessageBoxes();
    upgrade(true);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"Trelvamond has been updated.\n\nThe new version will load the next time MicroStation is started.");
    EXPECT_TRUE(serverConfig_restartPluginRequired());
}

}  // namespace

namespace {

// Adds the host's application folder and an empty client folder for version 9. logOf expects
// 0x8000 even when the application file has been rewritten, so that status says nothing about the
// rewrite and the tests read the file itself.
class ClientCheck : public ServerConfig
{
protected:
    std::filesystem::path appFile() const { return dir.path() / "appl" / "Trelvamond.cfg"; }
    void SetUp() override
    {
        ServerConfig::SetUp();
        std::filesystem::create_directories(dir.path() / "appl");
        define("_USTN_APPL", (dir.path() / "appl").string() + "/");
        define("TRELVAMOND_CLIENT_BIN_PATH", (dir.path() / "client" / "bin" / "9").string());
        std::filesystem::create_directories(dir.path() / "client" / "bin" / "9");
    }
    std::string logOf(int force)
    {
        generalLog_begin(u"check", 0);
        int step = 1;
        EXPECT_EQ(serverSetup_checkForUpdates(force, &step), 0x8000);
        generalLog_end(u"check", 0);
        return generalLog();
    }
};

TEST_F(ClientCheck, AnOldApplicationFileIncludesTheNetworkTemplate)
{
    std::string templ = (server() / "Config" / "Networked_Workspace_Settings_for_MicroStation_v10.cfg").string();
    std::ofstream(templ) << "# template\n";
    std::ofstream(appFile()) << "# old\n";
    // Client and server carry the same number, so a mismatch cannot be the trigger. 60499 counts
    // as too old and forces the rewrite, while 60500 further down leaves the file as it is.
    define("_TRELVAMOND_CLIENT_VERSION", "60499");
    define("_TRELVAMOND_SERVER_VERSION", "60499");
    std::string log = logOf(0);
    // The variable stays unexpanded in the written file, so the server directory is looked up when
    // the host reads it and not fixed at the time of writing.
    const std::string unexpanded =
        "$(TRELVAMOND_SERVER_DIR)Config/Networked_Workspace_Settings_for_MicroStation_v10.cfg";
    // The whole file is replaced, "# old" included, and the lines end in CR LF. The nested
    // conditions skip the include when the server directory is undefined or the template is not
    // there.
    EXPECT_EQ(testSupport::readFile(appFile()),
              "#\r\n# Include the template client configuration file located on the server, if it is found.\r\n#\r\n"
              "%if !defined (TRELVAMOND_SERVER_DIR)\r\n\t%if exists (" +
                  unexpanded + ")\r\n\t\t%include " + unexpanded + "\r\n\t%endif\r\n%endif\r\n");
    EXPECT_NE(log.find("has client version: 60499. Forcing update."), std::string::npos) << log;
    // A current one is left alone.
    std::ofstream(appFile()) << "# current\n";
    define("_TRELVAMOND_CLIENT_VERSION", "60500");
    logOf(0);
    EXPECT_EQ(testSupport::readFile(appFile()), "# current\n");
}

// The host's application file is written where its folder is, also when
// that folder's name is not ASCII and the locale is not UTF-8.
TEST_F(ClientCheck, TheApplicationFileIsWrittenOutsideAUtf8Locale)
{
    std::filesystem::path appl = dir.path() / "Anwendung \xc3\xbc";
    std::filesystem::create_directories(appl);
    // Replaces the folder set by SetUp, so the file must appear in the folder with the space and
    // the non-ASCII letter.
    define("_USTN_APPL", appl.string() + "/");
    std::ofstream(appl / "Trelvamond.cfg") << "# old\n";
    std::ofstream(server() / "Config" / "Networked_Workspace_Settings_for_MicroStation_v10.cfg") << "# template\n";
    define("_TRELVAMOND_CLIENT_VERSION", "60499");
    define("_TRELVAMOND_SERVER_VERSION", "60499");
    testSupport::CharLocale latin1("en_US.ISO-8859-1");
    ASSERT_TRUE(latin1.ok());
    logOf(0);
    // rfind with position 0 can match only at the start, so 0 means the file begins with this
    // text; "# old" would give npos.
    EXPECT_EQ(testSupport::readFile(appl / "Trelvamond.cfg").rfind("#\r\n# Include the template client", 0), 0u);
}

// The client runs version 9, the server 10: the server's files are copied
// beside the client's and the client file names the new version.
class ClientUpdate : public ClientCheck
{
protected:
    std::filesystem::path serverBin() const { return server() / "bin" / "MicroStation" / "10"; }
    std::filesystem::path clientFile() const { return dir.path() / "client" / "Config" / "Client.cfg"; }
    void SetUp() override
    {
        ClientCheck::SetUp();
        // A file in a subfolder shows that the copy goes down into folders and does not stop at
        // the top level.
        std::filesystem::create_directories(serverBin() / "lib");
        std::ofstream(serverBin() / "Trelvamond.ma") << "module";
        std::ofstream(serverBin() / "lib" / "data.bin") << "data";
        // The text differs from the server's module, so a test can tell an untouched version 9
        // folder from one that was copied over.
        std::ofstream(dir.path() / "client" / "bin" / "9" / "Trelvamond.ma") << "old module";
        // Replaces the line about the server version that the base SetUp wrote, so tests can
        // compare the whole file with a single client version line.
        std::ofstream(clientFile()) << "_TRELVAMOND_CLIENT_VERSION = 9\n";
        define("TRELVAMOND_SERVER_BIN_PATH", serverBin().string());
        define("_TRELVAMOND_CLIENT_VERSION", "9");
        define("_TRELVAMOND_SERVER_VERSION", "10");
    }
    std::string update(int expected)
    {
        generalLog_begin(u"check", 0);
        int step = 1;
        EXPECT_EQ(serverSetup_checkForUpdates(0, &step), expected);
        generalLog_end(u"check", 0);
        return generalLog();
    }
    std::vector<std::string> clientBinEntries() const
    {
        std::vector<std::string> names;
        for (const auto& item : std::filesystem::directory_iterator(dir.path() / "client" / "bin"))
            names.push_back(item.path().filename().string());
        // A directory iterator gives its entries in no fixed order; sorting makes the list
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(ClientUpdate, ANewerServerVersionIsCopiedBesideTheClients)
{
    std::string log = update(0);
    EXPECT_NE(log.find("New version upgrade of client (9) to server version (10) due to mismatch."), std::string::npos)
        << log;
    EXPECT_NE(log.find("Client version 9 differs from server version 10, auto-update scheduled"), std::string::npos);
    EXPECT_NE(log.find("Update to version '10' successful"), std::string::npos) << log;
    std::filesystem::path copied = dir.path() / "client" / "bin" / "10";
    EXPECT_EQ(testSupport::readFile(copied / "Trelvamond.ma"), "module");
    EXPECT_EQ(testSupport::readFile(copied / "lib" / "data.bin"), "data");
    // The update adds folder 10 and switches the client file to it; the files in folder 9 are not
    // touched.
    EXPECT_EQ(testSupport::readFile(dir.path() / "client" / "bin" / "9" / "Trelvamond.ma"), "old module");
    EXPECT_EQ(testSupport::readFile(clientFile()), "_TRELVAMOND_CLIENT_VERSION = 10\n");
}

TEST_F(ClientUpdate, AVersionFolderThatHoldsFilesIsNeverOverwritten)
{
    std::filesystem::create_directories(dir.path() / "client" / "bin" / "10");
    // One file in the target folder is enough to skip the whole copy: lib is not added either. The
    // update still counts as successful (status 0) and the client file moves to 10, so the
    // existing folder is put to use as it is.
    std::ofstream(dir.path() / "client" / "bin" / "10" / "Trelvamond.ma") << "kept";
    std::string log = update(0);
    EXPECT_NE(log.find("File copy ignored due to existing files in"), std::string::npos) << log;
    EXPECT_EQ(testSupport::readFile(dir.path() / "client" / "bin" / "10" / "Trelvamond.ma"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "client" / "bin" / "10" / "lib"));
    EXPECT_EQ(testSupport::readFile(clientFile()), "_TRELVAMOND_CLIENT_VERSION = 10\n");
}

TEST_F(ClientUpdate, ACopyThatFailsHalfWayLeavesNoVersionFolder)
{
    // The link shows up when the folder is listed but its target does not exist, so copying it
    // fails while the other entries are fine.
    std::filesystem::create_symlink(server() / "missing", serverBin() / "zz-broken");
    std::string log = update(0x8000);
    EXPECT_NE(log.find("File copy failed to copy any files from"), std::string::npos) << log;
    EXPECT_NE(log.find("WARNING: Update unsuccessful"), std::string::npos) << log;
    // Only 9 may remain: neither a partly filled folder 10 nor any working folder is left. The
    // client file keeps version 9, so it never names a folder that is not there.
    EXPECT_EQ(clientBinEntries(), (std::vector<std::string>{"9"}));
    EXPECT_EQ(testSupport::readFile(clientFile()), "_TRELVAMOND_CLIENT_VERSION = 9\n");
}

TEST_F(ClientUpdate, AMissingClientFolderIsFilledUnlessCopyingLocallyIsOff)
{
    // Removes only the version folder. The bin folder above it must stay, because clientBinEntries
    // lists it and a missing directory would throw.
    std::filesystem::remove_all(dir.path() / "client" / "bin" / "9");
    serverConfig_setup().copyLocally = false;
    update(0x8000);
    EXPECT_TRUE(clientBinEntries().empty());
    // serverConfig_setup() gives access to shared state, so this change reaches the next call. The
    // files then land in folder 10, the server's version, and not in the removed folder 9.
    serverConfig_setup().copyLocally = true;
    std::string log = update(0);
    EXPECT_NE(log.find("Client bin path not found at"), std::string::npos) << log;
    EXPECT_EQ(testSupport::readFile(dir.path() / "client" / "bin" / "10" / "Trelvamond.ma"), "module");
}

TEST_F(ClientUpdate, AutomaticUpdatesOffSkipTheCopy)
{
    define("TRELVAMOND_CHECK_CLIENT_UPDATES", "0");
    TChar serverPath[512] = {}, clientPath[512] = {};
    // Copies at most 511 characters into arrays of 512 that start zeroed, so the last element
    // stays zero and the path is terminated at any length.
    tlTChar_copyN(serverPath, path(serverBin()).c_str(), 511);
    tlTChar_copyN(clientPath, path(dir.path() / "client" / "bin" / "9").c_str(), 511);
    generalLog_begin(u"check", 0);
    // Calls the copying step directly, not through serverSetup_checkForUpdates, and with no step
    // counter. The version difference is still logged, but the status is 0x8000 and no folder is
    // added.
    EXPECT_EQ(serverSetup_updateAppFiles(serverPath, clientPath, path(clientFile()).c_str(), nullptr), 0x8000);
    generalLog_end(u"check", 0);
    std::string log = generalLog();
    EXPECT_NE(log.find("Client version 9 differs from server version 10, but auto-updates are disabled "
                       "(TRELVAMOND_CHECK_CLIENT_UPDATES = 0)."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Client update skipped"), std::string::npos);
    EXPECT_EQ(clientBinEntries(), (std::vector<std::string>{"9"}));
}

}  // namespace
