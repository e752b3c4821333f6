// The client installation: the start-up check, the client configuration
// file written silently or after dialog 47, the product-module check and
// the warning about a switch set at another level.
#include <cstdlib>
#include <fstream>

#include "dialogFixture.h"
#include "generalLog.h"
#include "mdlStringList.h"
#include "msDialogDriver.h"
#include "serverConfig.h"

namespace {

// Each test gets a server folder with a program module and its own APPDATA, changes one condition
// and runs the start-up check. The results are read from the return value, the message boxes, the
// dialog runs and the client file on disk.
class ClientInstall : public DialogFixture
{
protected:
    std::filesystem::path server() const { return dir.path() / "server"; }
    std::filesystem::path appData() const { return dir.path() / "appdata"; }
    // This is the client folder used when TRELVAMOND_CLIENT_DIR is not defined.
    std::filesystem::path defaultClient() const { return appData() / "Kelvra Software" / "Trelvamond Client"; }
    std::string savedAppData;
    // The flag tells an APPDATA that was not set from one that was empty, so TearDown can remove
    // the variable in the first case and restore it in the second.
    bool hadAppData = false;

    void SetUp() override
    {
        DialogFixture::SetUp();
        // The value is copied before setenv replaces it, because the pointer from getenv need not
        // stay valid after that.
        if (const char* value = std::getenv("APPDATA")) {
            hadAppData = true;
            savedAppData = value;
        }
        ::setenv("APPDATA", appData().c_str(), 1);
        std::filesystem::create_directories(server() / "bin" / "MicroStation CONNECT" / "10");
        // The check for an installed server looks for this file, so its content does not matter,
        // only its path. One test deletes it to make the check fail.
        std::ofstream(server() / "bin" / "MicroStation CONNECT" / "10" / "Trelvamond.ma") << "module";
        define("TRELVAMOND_SERVER_DIR", server().string() + "/");
        define("TRELVAMOND_CURRENT_PLATFORM", "Client");
        define("_TRELVAMOND_SERVER_VERSION", "10");
        // The dialog's server versions come from beside the server's program files.
        define("TRELVAMOND_SERVER_BIN_PATH", (server() / "bin" / "MicroStation CONNECT" / "10").string());
        gSettings.userProfile.privileges |= USERPRIV_CONFIGURE;
        // With this value the check goes its normal way through message boxes and the dialog.
        // TearDown sets the answer back to 0.
        serverConfigHarness_setClientInstallAnswer(SERVERCONFIG_NO_HARNESS_ANSWER);
    }
    void TearDown() override
    {
        serverConfigHarness_setClientInstallAnswer(0);
        if (hadAppData)
            ::setenv("APPDATA", savedAppData.c_str(), 1);
        else
            ::unsetenv("APPDATA");
        DialogFixture::TearDown();
    }
    // Names are returned in file order, without comments and blank lines. From "A = 1" the result
    // is "A". The carriage return before each line feed stays at the end of the line, behind the
    // value, so it does not touch the name. A last line without a line feed is still read.
    static std::vector<std::string> assignedNames(const std::string& text)
    {
        std::vector<std::string> names;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            size_t equals = line.find(" = ");
            if (!line.empty() && line[0] != '#' && equals != std::string::npos)
                names.push_back(line.substr(0, equals));
        }
        return names;
    }
};

TEST_F(ClientInstall, AServerWithoutClientIsConfiguredSilently)
{
    // A step number is passed here, while other tests pass null: the check accepts both.
    int step = 1;
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, &step), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    std::string text = testSupport::readFile(defaultClient() / "Config" / "Client.cfg");
    ASSERT_FALSE(text.empty());
    // The line breaks on both sides make sure that the whole line matches. The default client
    // folder is written through $(APPDATA), not as the expanded path, while the server folder
    // below is written out in full.
    EXPECT_NE(text.find("\r\nTRELVAMOND_CLIENT_DIR = $(APPDATA)/Kelvra Software/Trelvamond Client/\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nTRELVAMOND_SERVER_DIR = " + server().string() + "/\r\n"), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // file's opening lines. The bytes c2 a0 are a no-break space in UTF-8, which an ordinary space
    // would not match.
    EXPECT_EQ(text.rfind("#############################################################################################"
                         "\r\n#\r\n#   Trelvamond client configuration file.\r\n#\xc2\xa0\xc2\xa0 Created "
                         "automatically by ",
                         0),
              0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find("#\xc2\xa0\xc2\xa0 Note: Comments are preceded by the hash '#' symbol.\r\n#\r\n"),
              std::string::npos);
    // The whole list is compared, so a variable that is missing, added or moved fails the test.
    // Order counts in such a file: the last line refers to variables set further up.
    EXPECT_EQ(assignedNames(text),
              (std::vector<std::string>{
                  "TRELVAMOND_CLIENT_DIR", "TRELVAMOND_SERVER_DIR", "TRELVAMOND_CHECK_SERVER_UPDATES",
                  "TRELVAMOND_CHECK_CLIENT_UPDATES", "_TRELVAMOND_CONFIG_FILE", "TRELVAMOND_CACHE_DIR",
                  "TRELVAMOND_LOG_FILE", "TRELVAMOND_LOG_FILE_DIR", "TRELVAMOND_SETTINGS_DIR", "TRELVAMOND_MENU_FILE",
                  "_TRELVAMOND_SERVER_VERSION", "_TRELVAMOND_CLIENT_VERSION", "TRELVAMOND_CLIENT_BIN_PATH"}));
    EXPECT_NE(text.find("\r\nTRELVAMOND_CLIENT_BIN_PATH = $(TRELVAMOND_CLIENT_DIR)bin/$(TRELVAMOND_CURRENT_PLATFORM)/"
                        "$(_TRELVAMOND_CLIENT_VERSION)/\r\n\r\n"),
              std::string::npos);
    // The file was processed: its variables are defined now.
    EXPECT_EQ(variableOf(u"TRELVAMOND_CHECK_CLIENT_UPDATES"), u"1");
}

// A client file that cannot take every byte (a full disk: the device that
// refuses every write) is not a written configuration: the user is asked
// to try again, and cancelling ends the configuration as failed.
TEST_F(ClientInstall, AShortWriteOfTheClientFileAsksAgainAndFails)
{
    // The folder must exist before the link can be made in it. The link stands exactly where the
    // client file is written, so opening works and the write fails.
    std::filesystem::create_directories(defaultClient() / "Config");
    std::filesystem::create_symlink("/dev/full", defaultClient() / "Config" / "Client.cfg");
    // OK would try the same write again, so Cancel is what ends the loop here. The single box
    // counted below shows that nothing else was asked.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, nullptr), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    std::u16string text = dgnhost_getMessageBox(0)->text;
    EXPECT_EQ(text.rfind(u"Warning: couldn't write to local config file:\n'", 0), 0u) << testSupport::utf8(text);
    EXPECT_NE(text.find(u"Config/Client.cfg'\n\nMake sure this file is not open in any other application and the "
                        u"user has write privileges to this directory.\n\nSelect 'OK' to try again or 'Cancel' to "
                        u"abort."),
              std::u16string::npos)
        << testSupport::utf8(text);
    // Nothing of a configuration that was never written is taken.
    EXPECT_EQ(variableOf(u"TRELVAMOND_CHECK_CLIENT_UPDATES"), u"<undefined>");
}

TEST_F(ClientInstall, AnotherClientFolderIsWrittenWithSlashes)
{
    // The folder is given without a closing slash, and the file must have one, because other
    // variables append names directly to it. Being outside the default place, it is written as a
    // full path.
    define("TRELVAMOND_CLIENT_DIR", (dir.path() / "my client").string());
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, nullptr), 0);
    std::string text = testSupport::readFile(dir.path() / "my client" / "Config" / "Client.cfg");
    EXPECT_NE(text.find("\r\nTRELVAMOND_CLIENT_DIR = " + (dir.path() / "my client").string() + "/\r\n"),
              std::string::npos)
        << text;
}

TEST_F(ClientInstall, TheQuestionComesWhenAskedForOrWithoutServer)
{
    // The server is known here, so the check would normally write the file silently. This variable
    // alone brings up the question.
    define("_TRELVAMOND_SERVER_SHOWMSG_NOCLIENT", "1");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, nullptr), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"Trelvamond client has not been configured for this installation of MicroStation.\nDo it now?");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -13);
    // The refusal must come before any writing, so the client file does not exist.
    EXPECT_FALSE(std::filesystem::exists(defaultClient() / "Config" / "Client.cfg"));
}

TEST_F(ClientInstall, AServerFolderWithoutTheModuleShowsTheDialogAgain)
{
    // Only the module goes; the folders stay. This shows that the check depends on the file and
    // not on the server folder being there.
    std::filesystem::remove(server() / "bin" / "MicroStation CONNECT" / "10" / "Trelvamond.ma");
    // The press is scripted for the dialog that follows the warning, and it ends the configuration
    // without a result, hence 0x8000.
    dgnhost_scriptPressButton(SERVERCONFIG_DIALOG_ID, DITEM_PushButton, -4);
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, nullptr), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    // The message shows the server folder with its closing slash, and the module's path is joined
    // to it without another.
    std::string folder = server().string() + "/";
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              testSupport::wide("The 'Trelvamond Server Path' is incorrect. Trelvamond Server is not installed in "
                                "this directory:\n\n '" +
                                folder +
                                "'\n\nNote: You will get this error message if the "
                                "file:\n'" +
                                folder + "bin/MicroStation CONNECT/10/Trelvamond.ma'\ncan not be found."));
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -120);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 4);
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 1u);
    EXPECT_EQ(dgnhost_getDialogRuns()[0].dialogId, SERVERCONFIG_DIALOG_ID);
}

TEST_F(ClientInstall, TheAutomaticUpdateSetAtTheUserLevelIsNamedInTheWarning)
{
    ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_CHECK_CLIENT_UPDATES", u"0", CFGLEVEL_User), SUCCESS);
    // Without a server the check has to ask first. That question is message box 0, which is why
    // the warning is read from index 1.
    ASSERT_EQ(msCfgVar_undefine(u"TRELVAMOND_SERVER_DIR"), SUCCESS);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);  // configure now
    // The path is typed without a closing slash. The toggle is then switched on against the
    // user-level 0, and the last press confirms the dialog.
    dgnhost_scriptSetValue(SERVERCONFIG_DIALOG_ID, DITEM_Text, 36439, testSupport::wide(server().string()).c_str());
    dgnhost_scriptSetValue(SERVERCONFIG_DIALOG_ID, DITEM_ToggleButton, 35586, u"1");
    dgnhost_scriptPressButton(SERVERCONFIG_DIALOG_ID, DITEM_PushButton, 34453);
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, nullptr), 0);
    ASSERT_GE(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(1)->text,
              u"WARNING: The 'Automatically Update Local' toggle cannot be permanently turned On, as it is currently "
              u"set to Off at level 6 (User) in one of your configuration files.\n\nTo make this change permanent "
              u"(i.e. persist after restarting MicroStation), you will need to revisit your configuration and see "
              u"where the variable 'TRELVAMOND_CHECK_CLIENT_UPDATES = 0' is being set.");
    // The warning does not stop the write: the file gets the 1 that was chosen, although the
    // user-level setting still holds 0.
    std::string text = testSupport::readFile(defaultClient() / "Config" / "Client.cfg");
    EXPECT_NE(text.find("\r\nTRELVAMOND_CHECK_CLIENT_UPDATES = 1\r\n"), std::string::npos) << text;
}

TEST_F(ClientInstall, AConfiguredClientNeedsNoReconfiguration)
{
    // Client folder, program path and a client version equal to the server's are all in place, so
    // there is nothing left to configure.
    define("TRELVAMOND_CLIENT_DIR", (dir.path() / "client").string() + "/");
    define("TRELVAMOND_CLIENT_BIN_PATH", (dir.path() / "client" / "bin" / "10").string());
    define("_TRELVAMOND_CLIENT_VERSION", "10");
    // The check's lines are collected between begin and end, so the call has to stand between the
    // two, and the log is read afterwards.
    generalLog_begin(u"start", 0);
    int step = 4;
    EXPECT_EQ(serverConfig_checkForClientInstall(nullptr, &step), 0);
    generalLog_end(u"start", 0);
    std::string log = generalLog();
    std::string expected = "4) *** _TRELVAMOND_SERVER_VERSION = 10\n";
    EXPECT_NE(log.find("4) *** _TRELVAMOND_SERVER_VERSION = 10"), std::string::npos) << log;
    EXPECT_NE(log.find("5) *** _TRELVAMOND_CLIENT_VERSION = 10"), std::string::npos) << log;
    EXPECT_NE(log.find("8) *** TRELVAMOND_CLIENT_BIN_PATH = " + (dir.path() / "client" / "bin" / "10").string()),
              std::string::npos);
    EXPECT_NE(log.find("9) *** No reconfiguration required"), std::string::npos) << log;
    // Each logged line takes the current number and moves it on. Starting from 4, the last line is
    // number 9, so the caller gets 10 back and can go on counting without a gap.
    EXPECT_EQ(step, 10);
}

// Without TRELVAMOND_SERVER_BIN_PATH the server's program files are where
// the installation puts them by default, the server folder's
// "bin/MicroStation CONNECT/<version>/": the versions combo lists the
// folders there, and the warning for none names that folder's pattern.
TEST_F(ClientInstall, WithoutTheBinVariableTheVersionsAreThoseOfTheServerFolder)
{
    ASSERT_EQ(msCfgVar_undefine(u"TRELVAMOND_SERVER_BIN_PATH"), SUCCESS);
    // The order matters, since both rounds share one server folder: the installed case has to run
    // before the program files are deleted.
    for (bool installed : {true, false}) {
        SCOPED_TRACE(installed ? "installed" : "no program files");
        if (!installed)
            std::filesystem::remove_all(server() / "bin");
        dgnhost_clearMessageBoxes();
        std::vector<std::u16string> versions;
        // The combo's list can only be read while the dialog is open, so the names are copied out
        // in this callback. It holds a reference to a list that lives for one round, which covers
        // the run started below.
        dgnhost_scriptInspect(SERVERCONFIG_DIALOG_ID, [&versions](MSDialog* dialog) {
            RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, 38057);
            StringList* list = combo ? mdlDialog_comboBoxGetStrListP(combo) : nullptr;
            for (int i = 0; list && i < mdlStringList_size(list); ++i) {
                const WChar* name = nullptr;
                mdlStringList_getMember(&name, nullptr, list, i);
                versions.push_back(name ? name : u"");
            }
        });
        // The dialog is left without a result in both rounds, so both return 0x8000. What differs
        // is the list and the warning.
        dgnhost_scriptPressButton(SERVERCONFIG_DIALOG_ID, DITEM_PushButton, -4);
        EXPECT_EQ(serverConfig_configure(false), 0x8000);
        if (installed) {
            // The folder name "10" is the version itself; the list holds no path.
            EXPECT_EQ(versions, std::vector<std::u16string>{u"10"});
            EXPECT_EQ(dgnhost_messageBoxCount(), 0);
            continue;
        }
        EXPECT_TRUE(versions.empty());
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(0)->text,
                  testSupport::wide("WARNING: Could not find any binary files in the server directory:\n\n'" +
                                    server().string() + "/bin/MicroStation CONNECT/*'"));
    }
}

TEST_F(ClientInstall, WithoutTheConfigureRightNothingIsWritten)
{
    // Only this one right is taken away, and the server is in order, so the failure can come from
    // the right alone.
    gSettings.userProfile.privileges &= ~USERPRIV_CONFIGURE;
    EXPECT_EQ(serverConfig_configure(true), 0x8000);
    // The client folder itself is checked, not just the file: the right has to be tested before
    // any folder is created.
    EXPECT_FALSE(std::filesystem::exists(defaultClient()));
}

}  // namespace
