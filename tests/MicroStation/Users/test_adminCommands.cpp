// The administration, clear and tool-box key-ins: the tool box chosen by
// the rights and its toggle, clearing the settings file, editing data
// sources and the configuration editor's command line.
#include <fstream>

#include "adminCommands.h"
#include "dialogFixture.h"
#include "disciplineDialog.h"
#include "disciplineKeyin.h"
#include "mdlCommandQueueDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "msDialogDriver.h"
#include "msWindow.h"
#include "msWindowDriver.h"
#include "tlTChar.h"
#include "users.h"

namespace {

// Each test sets the rights it needs, calls a key-in function directly and reads what reached the
// simulated host: open dialogs, queued commands, sent key-ins and message boxes. Answers and
// button presses for modal boxes are scripted before the call, because the call does not return
// until the box is done.
class AdminCommands : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        gSettings.biDisciplineLogin = 1;
        // This name comes back as "USER:Ann Example" in the command lines the editor tests expect.
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        define("TRELVAMOND_SERVER_DIR", (dir.path() / "server").string() + "/");
        // The toggle works from this remembered state, so each test starts with the box recorded
        // as closed.
        gSettings.iTrelvamondToolbox = 0;
    }
    void TearDown() override
    {
        // The clear-settings key-in leaves the save blocked, and the block is not part of the
        // fixture's own state. Without this reset it would reach the tests that follow.
        users_blockSaveSettings(false);
        DialogFixture::TearDown();
    }
    // The scan covers the tool box ids from 200 to 242 and lists them in ascending order.
    // Comparing the whole list with one id also proves that no second box was left open.
    static std::vector<int> openToolboxes()
    {
        std::vector<int> open;
        for (int id = 200; id <= 242; ++id)
            if (mdlDialog_find(id, nullptr))
                open.push_back(id);
        return open;
    }
};

// In these cases the manager or administrator right moves the box up by 26: 214 becomes 240 and
// 204 becomes 230. Without any tool right the step differs: 200 becomes 242, not 226. The manager
// and administrator rights give the same box for the same tools.
TEST_F(AdminCommands, TheToolBoxFollowsTheFourToolRightsAndTheManagerRight)
{
    const struct
    {
        UInt32 privileges;
        int toolbox;
    } cases[] = {
        {USERPRIV_DRAFTING | USERPRIV_REPORTING, 214},
        {USERPRIV_DRAFTING | USERPRIV_REPORTING | USERPRIV_USER_MANAGER, 240},
        {USERPRIV_DRAFTING | USERPRIV_REPORTING | USERPRIV_ADMINISTRATOR, 240},
        {0, 200},
        {USERPRIV_ADMINISTRATOR, 242},
        {USERPRIV_VIEW_STANDARD | USERPRIV_CONFORM | USERPRIV_REPORTING | USERPRIV_DRAFTING, 207},
        {USERPRIV_MODIFY_STANDARD | USERPRIV_CONFORM | USERPRIV_REPORTING | USERPRIV_DRAFTING | USERPRIV_USER_MANAGER,
         233},
        {USERPRIV_VIEW_STANDARD | USERPRIV_REPORTING, 204},
        {USERPRIV_VIEW_STANDARD | USERPRIV_REPORTING | USERPRIV_ADMINISTRATOR, 230},
    };
    for (const auto& c : cases)
        EXPECT_EQ(adminCommands_toolboxId(c.privileges), c.toolbox) << std::hex << c.privileges;
}

TEST_F(AdminCommands, TheToolBoxKeyinOpensClosesAndToggles)
{
    // Drafting with reporting is the table's first case, hence box 214 below.
    gSettings.userProfile.privileges = USERPRIV_DRAFTING | USERPRIV_REPORTING;
    cmd_trelvamond_dialog_toolbox(u"1");
    EXPECT_EQ(openToolboxes(), std::vector<int>{214});
    EXPECT_EQ(gSettings.iTrelvamondToolbox, 1);
    // Without an argument: the open box closes and none opens.
    cmd_trelvamond_dialog_toolbox(u"");
    EXPECT_TRUE(openToolboxes().empty());
    EXPECT_EQ(gSettings.iTrelvamondToolbox, 0);
    // The state is 0 again after the toggle above, so the same empty argument now opens the box.
    cmd_trelvamond_dialog_toolbox(u"");
    EXPECT_EQ(openToolboxes(), std::vector<int>{214});
    // The login's argument keeps the state; a changed right changes the box.
    gSettings.userProfile.privileges |= USERPRIV_USER_MANAGER;
    // The remembered state is open, so a box is shown again, but its id is worked out anew from
    // the rights. The list must hold 240 alone: the old 214 has to be closed, not just covered.
    cmd_trelvamond_dialog_toolbox(u"-1");
    EXPECT_EQ(openToolboxes(), std::vector<int>{240});
    cmd_trelvamond_dialog_toolbox(u"0");
    EXPECT_TRUE(openToolboxes().empty());
}

TEST_F(AdminCommands, OnASmallScreenTheToolBoxTakes300By60AndOnlyADockedBoxReordersTheWindows)
{
    gSettings.userProfile.privileges = USERPRIV_DRAFTING | USERPRIV_REPORTING;
    // Either side alone can make the screen small, and the limits themselves still count as large.
    // A width of 102 pixels is 17 columns, one short of 18, and a height of 132 is 11 rows, one
    // short of 12.
    const struct
    {
        int width, height;  // screen pixels
        bool small;
    } screens[] = {
        // The user-interface area in the dialog font's cells of 6 by 12
        // pixels: 18 columns are 108 pixels, 12 rows 144.
        {1920, 1080, false}, {108, 1080, false}, {102, 1080, true}, {1920, 144, false}, {1920, 132, true},
    };
    for (const auto& screen : screens) {
        // The screen size has to be set before the key-in, since the box gets its size while it
        // opens. Closing it at the end of the round makes the next size start with a fresh box.
        dgnhost_setScreenSize(0, screen.width, screen.height);
        cmd_trelvamond_dialog_toolbox(u"1");
        MSDialog* box = mdlDialog_find(214, nullptr);
        ASSERT_NE(box, nullptr);
        BSIRect extent{};
        mdlWindow_extentGet(&extent, box);
        // Only the exact 300 by 60 counts as resized, so a box that keeps the size from its
        // resource gives false.
        const bool resized = extent.corner.x - extent.origin.x == 300 && extent.corner.y - extent.origin.y == 60;
        EXPECT_EQ(resized, screen.small) << screen.width << " x " << screen.height;
        cmd_trelvamond_dialog_toolbox(u"0");
    }
    dgnhost_setScreenSize(0, 1920, 1080);

    define("_TRELVAMOND_TOOLS_REORDERALLWINDOWS", "1");
    cmd_trelvamond_dialog_toolbox(u"1");
    // Opening the box may queue commands of its own. Clearing afterwards leaves the count to the
    // hook alone.
    dgnhost_clearCommandQueue();
    MSDialog* box = mdlDialog_find(214, nullptr);
    ASSERT_NE(box, nullptr);
    DialogMessage message{};
    message.messageType = DIALOG_MESSAGE_DOCKEDEXTENT;
    message.db = box;
    message.u.dockedExtent.dockPosition = DOCKPOS_Top;
    // The flag starts at 1 so that a change shows: the hook leaves it alone for a floating box and
    // sets it to 0 for a docked one.
    message.u.dockedExtent.extentFlag = 1;
    loginHooks_toolboxDialog(&message);  // floating: nothing
    EXPECT_EQ(message.u.dockedExtent.extentFlag, 1);
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
    // The message asks about the top position both times. What changes the hook's answer is the
    // docking state of the window itself, set here.
    dgnhost_setWindowDocking(box, DOCKPOS_Top, 0, nullptr);
    loginHooks_toolboxDialog(&message);
    EXPECT_EQ(message.u.dockedExtent.extentFlag, 0);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03111a00u);
    dgnhost_setWindowDocking(box, DOCKPOS_NotDocked, 0, nullptr);
    cmd_trelvamond_dialog_toolbox(u"0");
}

TEST_F(AdminCommands, ADisciplinesConfigurationIsEditedInKestrupAndOfferedWhenMissing)
{
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    tlTChar_copyN(gSettings.config.sDisciplinesDir, testSupport::wide(disciplines().string()).c_str(), 255);
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    MSDialog* manager = disciplineDialog_getManagerDialogP();
    ASSERT_NE(manager, nullptr);
    // The edit key-in gets an empty argument, so the discipline comes from the row selected in the
    // manager. Rows count from 0, and row 1 is the second discipline.
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(manager, 36811, {1}));  // "Roadways"
    const std::string file = disciplines().string() + "/Roadways.cfg";
    // The manager is already open and a row selected, so the queue is emptied to count the edit's
    // command only.
    dgnhost_clearCommandQueue();
    cmd_trelvamond_disciplines_edit_config(u"");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03060000u);
    // The argument is three quoted parts, the program, the default file and the user, so paths and
    // names with spaces stay whole.
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->argument,
              testSupport::wide("\"" + (dir.path() / "server").string() + "/bin/Kestrup.exe\" \"DEFAULT:" + file +
                                "\" \"USER:Ann Example\""));

    // Missing and not wanted: the question, then the warning.
    std::filesystem::remove(file);
    dgnhost_clearCommandQueue();
    dgnhost_clearMessageBoxes();
    // The answer must wait in the queue before the key-in runs. Cancel leads to the second box and
    // leaves the command queue empty; the file is not created.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_disciplines_edit_config(u"");
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_OKCANCEL);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"No existing configuration file has been found for discipline: 'Roadways'\n\nDo you wish to create one "
              u"now?");
    EXPECT_EQ(dgnhost_getMessageBox(1)->boxId, MSGBOX_ERROR);
    EXPECT_EQ(dgnhost_getMessageBox(1)->text,
              testSupport::wide("WARNING: The config file:\n '" + file + "'\ndoes not exist."));

    // A user without the right gets the refusal only.
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_disciplines_edit_config(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_NE(dgnhost_getMessageBox(0)->text.find(u"Administrator"), std::u16string::npos);
    cmd_trelvamond_disciplines_close(nullptr);
}

TEST_F(AdminCommands, ClearingTheSettingsBlocksTheSaveEvenWhenTheDeleteFails)
{
    define("TRELVAMOND_CLIENT_DIR", (dir.path() / "client").string() + "/");
    define("TRELVAMOND_SETTINGS_DIR", (dir.path() / "client" / "settings").string() + "/");
    // The key-in finds this file through the settings folder variable defined above, so both have
    // to name the same folder.
    std::filesystem::path settings = dir.path() / "client" / "settings" / "Trelvamond.xml";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << "<Settings/>";
    cmd_trelvamond_clear_settings(u"");
    EXPECT_FALSE(std::filesystem::exists(settings));
    EXPECT_TRUE(users_isSaveSettingsBlocked());
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              testSupport::wide("The following settings file was deleted:\n '" + settings.string() +
                                "'.\n\nRestart Trelvamond now to initialise all dialog settings."));

    // A settings "file" that cannot be deleted (a folder holding a file).
    users_blockSaveSettings(false);
    // This makes a folder with the settings file's own name. A plain delete cannot remove a folder
    // that still holds something, so the failure does not depend on file permissions.
    std::filesystem::create_directories(settings / "held");
    std::ofstream(settings / "held" / "x") << "x";
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_clear_settings(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              testSupport::wide("Couldn't delete settings file:\n '" + settings.string() +
                                "'.\n\nTry closing MicroStation before trying again."));
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_TRUE(users_isSaveSettingsBlocked());

    // Now nothing is left at the path. The message opens like the one for a failed delete but ends
    // with another explanation, so a missing file is told apart from one that is held.
    std::filesystem::remove_all(settings);
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_clear_settings(u"");
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              testSupport::wide("Couldn't delete settings file:\n '" + settings.string() +
                                "'.\n\nThis settings file has already been deleted."));
}

TEST_F(AdminCommands, EditingDataSourcesManuallyStartsNoProgram)
{
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    define("_TRELVAMOND_FILEDSN_DIR", (dir.path() / "server" / "FileDSN").string() + "/");
    // The value and the press are scripted in the order a user would make them: first choose the
    // second option, then confirm.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_clearInput();
    cmd_trelvamond_database_edit(u"");
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    // Manual editing queues a command to the host and sends no key-in, which is why both the input
    // records and the queue are checked.
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03150a04u);

    // The first choice sends the data-source administrator's command line.
    dgnhost_clearCommandQueue();
    // No radio value is scripted this time, so the press confirms the choice the dialog opens
    // with.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    cmd_trelvamond_database_edit(u"");
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    std::string server = (dir.path() / "server").string();
    // The data-source folder keeps the closing slash of its variable, while the database folder is
    // passed without one. The comparison is exact, so either slash matters.
    EXPECT_EQ(dgnhost_getInputRecord(0)->keyin,
              testSupport::wide("TRELVAMOND RUNPROGRAM \"" + server + "/bin/Dsnvolt.exe\" \"" + server +
                                "/FileDSN/\" \"" + server + "/Database\""));

    // Without the right only the refusal.
    gSettings.userProfile.privileges = USERPRIV_CONFORM;
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_database_edit(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_NE(dgnhost_getMessageBox(0)->text.find(u"Administrator"), std::u16string::npos);
}

TEST_F(AdminCommands, TheDefaultSettingsEditorGetsTheGlobalFileAndTheUser)
{
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    std::string global = (dir.path() / "server" / "Config" / "Global Configuration.cfg").string();
    define("_TRELVAMOND_CONFIG_FILE", global);
    cmd_trelvamond_administration_editdefaultsettings(u"");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x030d0000u);
    // The global file is passed twice, as the default and as the current file. The discipline
    // editor's command line has no such current part.
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->argument,
              testSupport::wide("\"" + (dir.path() / "server").string() + "/bin/Kestrup.exe\" \"DEFAULT:" + global +
                                "\" \"CURRENT:" + global + "\" \"USER:Ann Example\""));
}

// The text of the last key-in sent to the host.
std::u16string lastKeyin()
{
    int count = dgnhost_inputRecordCount();
    // Without any record the result is empty, so a comparison fails cleanly instead of asking the
    // host for record -1.
    return count > 0 ? dgnhost_getInputRecord(count - 1)->keyin : u"";
}

TEST_F(AdminCommands, TheConfigurationIsViewedWithTheProductsVariables)
{
    define("_TRELVAMOND_SAMPLE", "1");
    // Names with and without the leading underscore both belong in the listing, so one of each is
    // defined, next to a name that must be left out.
    define("TRELVAMOND_LOG_FILE_MAXSIZE", "99");
    define("UNRELATED_VARIABLE", "2");
    dgnhost_clearInput();
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");  // as a text file
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    cmd_trelvamond_profile_viewconfigfile(u"");
    std::u16string keyin = lastKeyin();
    // This has to be an assertion that stops the test: the cut below relies on the prefix, and
    // substr throws when the text is shorter than its start position.
    ASSERT_EQ(keyin.rfind(u"TRELVAMOND RUNPROGRAM \"", 0), 0u) << testSupport::utf8(keyin);
    // The prefix with its opening quote is 23 characters, and the closing quote is one more. For a
    // path of 10 characters the key-in is 34 long, and 34 - 24 gives the 10 back.
    std::string file = testSupport::utf8(keyin.substr(23, keyin.size() - 24));
    std::string text = testSupport::readFile(file);
    EXPECT_NE(text.find("_TRELVAMOND_SAMPLE"), std::string::npos) << text;
    EXPECT_NE(text.find("TRELVAMOND_LOG_FILE_MAXSIZE"), std::string::npos) << text;
    EXPECT_EQ(text.find("UNRELATED_VARIABLE"), std::string::npos) << text;
    // The key-in hands its text file to a viewer and leaves it on disk, so the test deletes it.
    std::filesystem::remove(file);
}

TEST_F(AdminCommands, TechnicalSupportSendsTheSupportAddressOrRaisesTheLogging)
{
    define("_TRELVAMOND_TECHSUPPORT_URL", "https://support.example/trelvamond");
    dgnhost_clearInput();
    // A press without a radio value takes the dialog's first choice, which sends the address from
    // the variable.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    cmd_trelvamond_administration_help_techsupport(u"");
    EXPECT_EQ(lastKeyin(), u"TRELVAMOND STARTEXTERNALPROGRAM https://support.example/trelvamond");

    // The advanced tools: only the logging options, raised to high.
    gSettings.config.iLogFileDebugLevel = 1;
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    // The toggle belongs to the step after the radio choice, so its value is scripted between the
    // first and the second press.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59602, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_clearMessageBoxes();
    cmd_trelvamond_administration_help_techsupport(u"");
    EXPECT_EQ(gSettings.config.iLogFileDebugLevel, 2);
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"Current logging level: High\n\nThe logging level will reset to the default level when Trelvamond "
              u"is restarted, or when the Advanced Logging Options tool is revisited.");
    // The settings are global, so the raised level is put back for the tests that follow.
    gSettings.config.iLogFileDebugLevel = 0;
}

// The key-in opens the about box of the resources, dialog 27.
TEST_F(AdminCommands, TheAboutBoxShowsTheLogin)
{
    // The stand-alone definition holds just the label that is checked. Its text starts empty, so
    // whatever the test finds there was filled in while the box opened.
    const DialogItemDefinition items[] = {{DITEM_Label, 40431, u"", nullptr, 6, 6, 200, 12, 0, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(27, u"About Trelvamond", items, 1), SUCCESS);
    std::strcpy(gSettings.Discipline, "Roads");
    gSettings.Type = StorageMode_Native;
    cmd_trelvamond_administration_help_about(u"");
    MSDialog* about = mdlDialog_find(27, nullptr);
    ASSERT_NE(about, nullptr);
    WString label = dgnhost_findItem(about, DITEM_Label, 40431)->label;
    EXPECT_NE(label.find(u"to discipline: 'Roads'."), std::u16string::npos) << testSupport::utf8(label);
    mdlDialog_close(about);
}

}  // namespace
