// The client and server settings key-ins: the client version upgrade by
// the level that defines the variable, and browsing for the folders.
#include <fstream>

#include "dialogFixture.h"
#include "generalLog.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialogDriver.h"
#include "serverConfig.h"
#include "settingsCommands.h"
#include "tlDialogMsgBox.h"

namespace {

// Drives the client version upgrade and the two folder browse key-ins through a scripted host,
// then checks what they leave behind. The tests queue their dialog input first and run the key-in
// afterwards, because the dialog is answered from the script while the command runs. The results
// are read from the configuration variable, the message boxes, the log, the files and the shared
// setup. That setup and gSettings are global, so SetUp puts them into a known state before a test
// starts.
class SettingsCommands : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        gSettings.biDisciplineLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR | USERPRIV_CONFIGURE;
        // Replaces the whole shared setup, so a clientVersionChanged flag set by an earlier test
        // cannot show up in the next one.
        serverConfig_setup() = ServerConfigSetup();
        serverConfig_setup().clientVersion = u"9";
        define("TRELVAMOND_CLIENT_DIR", (dir.path() / "client").string() + "/");
        define("TRELVAMOND_CURRENT_PLATFORM", "Client");
    }
    // The user types the new client version in dialog 91 and confirms.
    static void typeClientVersion(const char16_t* version)
    {
        // A null version leaves the field as the dialog filled it, which stands for a user who
        // just confirms.
        if (version)
            dgnhost_scriptSetValue(SETTINGS_CLIENT_VERSION_DIALOG_ID, DITEM_Text, 36441, version);
        dgnhost_scriptPressButton(SETTINGS_CLIENT_VERSION_DIALOG_ID, DITEM_PushButton, 91001);
    }
    static std::pair<std::u16string, int> clientVersion()
    {
        WString value;
        // Starts at a value that no test expects, so a lookup that leaves the level untouched
        // cannot pass for a real level.
        ConfigurationVariableLevel level = -3;
        msCfgVar_getRaw(u"_TRELVAMOND_CLIENT_VERSION", &value, &level, nullptr);
        return {value, level};
    }
};

TEST_F(SettingsCommands, ConfirmingTheSameClientVersionChangesNothing)
{
    ASSERT_EQ(msCfgVar_define(u"_TRELVAMOND_CLIENT_VERSION", u"9", CFGLEVEL_User), SUCCESS);
    typeClientVersion(nullptr);
    EXPECT_EQ(cmd_trelvamond_settings_upgradeclientversion(u""), 0);
    EXPECT_EQ(clientVersion(), std::make_pair(std::u16string(u"9"), 6));
    EXPECT_FALSE(serverConfig_setup().clientVersionChanged);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // Exactly one dialog run closed with OK shows that the value stayed the same after a
    // confirmation, not because the dialog never opened.
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 1u);
    EXPECT_EQ(dgnhost_getDialogRuns()[0].lastAction, ACTIONBUTTON_OK);
}

TEST_F(SettingsCommands, AVersionFromTheEnvironmentIsRedefinedAtTheApplicationLevel)
{
    ASSERT_EQ(msCfgVar_define(u"_TRELVAMOND_CLIENT_VERSION", u"9", CFGLEVEL_System), SUCCESS);
    typeClientVersion(u"10");
    cmd_trelvamond_settings_upgradeclientversion(u"");
    // The value was defined at the system level but comes back at level 1, so the command defines
    // it anew instead of changing it where it was.
    EXPECT_EQ(clientVersion(), std::make_pair(std::u16string(u"10"), 1));
    EXPECT_TRUE(serverConfig_setup().clientVersionChanged);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(SettingsCommands, AnotherFileAtTheUserLevelIsOfferedAsExternal)
{
    std::filesystem::path user = dir.path() / "user.ucf", other = dir.path() / "versions.cfg";
    // The user file merely includes versions.cfg, so the assignment lives in a file other than the
    // one _USTN_USERCFG names.
    std::ofstream(user) << "%include " << other.string() << "\n";
    std::ofstream(other) << "_TRELVAMOND_CLIENT_VERSION = 9\n";
    define("_USTN_USERCFG", user.string());
    ASSERT_EQ(msCfgVar_define(u"_TRELVAMOND_CLIENT_VERSION", u"9", CFGLEVEL_User), SUCCESS);
    typeClientVersion(u"10");
    std::string question;
    // The text is copied while the box is open. The lambda holds a reference to question, which
    // must therefore outlive the command.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&question](MSDialog*) {
        question = testSupport::utf8(tlDialogMsgBox_state().common.message);
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);  // the first choice: rewrite
    generalLog_begin(u"upgrade", 0);
    cmd_trelvamond_settings_upgradeclientversion(u"");
    generalLog_end(u"upgrade", 0);
    EXPECT_EQ(question, "WARNING: The configuration variable '_TRELVAMOND_CLIENT_VERSION' appears to be set at the "
                        "User level in the configuration file:\n\n '" +
                            other.string() +
                            "'\n\nThe variable will need to be set at the User level in order to work in this "
                            "workspace. What do you wish to do?");
    EXPECT_EQ(testSupport::readFile(other), "_TRELVAMOND_CLIENT_VERSION = 10\n");
    EXPECT_EQ(clientVersion(), std::make_pair(std::u16string(u"10"), 6));
    std::string log = generalLog();
    EXPECT_NE(log.find("Client version variable detected at level 6."), std::string::npos) << log;
    EXPECT_NE(log.find("External config file '" + other.string() + "' update to 10 successful."), std::string::npos)
        << log;
}

TEST_F(SettingsCommands, TheServerFolderMayBeBrowsedBeforeALoginTheClientFolderNot)
{
    gSettings.biDisciplineLogin = 0;
    MSDialog* dialog = mdlDialog_open(nullptr, SERVERCONFIG_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    std::string server = (dir.path() / "server").string();
    std::filesystem::create_directories(server);
    dgnhost_queueFileDialogAnswer(testSupport::wide(server).c_str());
    cmd_trelvamond_settings_browseserver(u"");
    // rfind with start 0 returns 0 just when the text begins with server, so a trailing separator
    // is accepted.
    EXPECT_EQ(testSupport::utf8(serverConfig_setup().serverDir).rfind(server, 0), 0u);

    // The client folder asks for the login first (cancelled here).
    serverConfig_setup().clientDir = u"unchanged";
    // A usable answer is queued again: if the command went on to browse without a login, clientDir
    // would no longer read "unchanged".
    dgnhost_queueFileDialogAnswer(testSupport::wide(server).c_str());
    cmd_trelvamond_settings_browseclient(u"");
    EXPECT_EQ(serverConfig_setup().clientDir, u"unchanged");
    mdlDialog_close(dialog);
}

}  // namespace
