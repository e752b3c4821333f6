// The main menu's services: the start-up variables, the auto-start and
// auto-login toggles and the key-ins a menu item sends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "menu.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "shellSession.h"
#include "tlConfig.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;

// Each test runs in a started session with graphics mode on and the two variables that decide
// where the startup file lies. Message boxes, queued answers and recorded key-ins are kept by the
// host driver, not by the fixture, so SetUp empties them after start(); otherwise the counts in a
// test could include what came before it.
class Menu : public ShellSession
{
protected:
    void SetUp() override
    {
        ShellSession::SetUp();
        start();
        gSettings.bGraphicsMode = 1;
        define("TRELVAMOND_CLIENT_DIR", dir.str() + "/");
        define("TRELVAMOND_CURRENT_CAD_PLATFORM", "Plat");
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        // An answer that no box has used stays queued, so it is dropped before the session ends
        // and cannot answer a box of a later test.
        dgnhost_clearMessageBoxAnswers();
        ShellSession::TearDown();
    }
    // A non-zero status gives "<unset>", so a test can tell a variable that is not defined from
    // one defined as empty text. The buffer is zeroed and one character larger than the length
    // passed, which keeps the text terminated.
    static std::string value(const char16_t* name)
    {
        TChar text[2048] = {};
        return tlConfig_getString(name, text, 2047) == 0 ? utf8(text) : "<unset>";
    }
    // Copies the texts in the host's order since the last clear. Tests compare the whole vector,
    // so a box too many or in the wrong order fails as well.
    static std::vector<std::string> boxes()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            texts.push_back(utf8(dgnhost_getMessageBox(i)->text));
        return texts;
    }
    // The platform name is the first part of the file name: with "Plat" set in SetUp the file is
    // "Config/Plat Startup.cfg" under the client folder.
    std::filesystem::path startupFile() const { return dir / "Config" / "Plat Startup.cfg"; }
};

TEST_F(Menu, RemovingTheStartupMembersKeepsTheOthersEachWithASemicolon)
{
    // The name is matched without regard to case, since "Trelvamond" here and "TRELVAMOND" below
    // are both removed. Every member kept is followed by a semicolon, the last one too, so
    // "A;Trelvamond;B" becomes "A;B;".
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", u"A;Trelvamond;B", CFGLEVEL_Application);
    tlConfig_defineCfgVar(u"_USTN_NEWDGNFILE", u"TRELVAMOND", CFGLEVEL_Application);
    menu_removeStartupVars();
    EXPECT_EQ(value(u"_USTN_FIRSTDGNFILE"), "A;B;");
    // A list that held only the plug-in ends up empty but still defined; an undefined variable
    // would read "<unset>".
    EXPECT_EQ(value(u"_USTN_NEWDGNFILE"), "");
    // A list longer than the host keeps is not cut.
    const std::string longList = std::string(600, 'x') + ";Trelvamond";
    // 600 characters and the 11 of ";Trelvamond" make 611. The whole list stays as it was, plug-in
    // included.
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", testSupport::wide(longList).c_str(), CFGLEVEL_Application);
    menu_removeStartupVars();
    EXPECT_EQ(value(u"_USTN_FIRSTDGNFILE"), longList);
}

TEST_F(Menu, QuietSwitchesAutoStartOffSilentlyAndWritesTheStartupFile)
{
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", u"A;trelvamond", CFGLEVEL_Application);
    // The command is a toggle, so this state decides its direction: had auto-start been off, it
    // would have asked to switch it on. Both output pointers may be null when only the answer is
    // wanted.
    ASSERT_TRUE(menu_checkIfAutoStart(nullptr, nullptr));
    EXPECT_EQ(cmd_trelvamond_autostart(u"QUIET"), 0);
    EXPECT_TRUE(boxes().empty());
    // The text is compared to the last byte, including the carriage return before the line feed.
    EXPECT_EQ(testSupport::readFile(startupFile()),
              "# The presence of this file indicates that Auto-Start of Trelvamond has been disabled for this "
              "user.\r\n");
    EXPECT_EQ(value(u"_USTN_FIRSTDGNFILE"), "A;");
    EXPECT_FALSE(menu_checkIfAutoStart(nullptr, nullptr));
}

TEST_F(Menu, SwitchingOnAsksEvenWhenQuietAndLeavesAnOverlongListAlone)
{
    const std::string longList = std::string(520, 'y');
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", testSupport::wide(longList).c_str(), CFGLEVEL_Application);
    // The file stream does not create folders, so "Config" must exist before the file is opened.
    std::filesystem::create_directories(startupFile().parent_path());
    // The presence of this file marks auto-start as off. The stream is a temporary, closed at the
    // end of the statement, so the file is complete before the command runs.
    std::ofstream(startupFile()) << "#\n";
    // The answer must be queued before the command, which shows its box and takes the answer while
    // it runs. One answer is enough for the two boxes, as the second is only a notice.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    EXPECT_EQ(cmd_trelvamond_autostart(u"QUIET"), 0);
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "Trelvamond is currently set to start manually.\nDo you wish to turn Auto-Start on ?",
                           "Trelvamond will now start automatically in every workspace."}));
    EXPECT_FALSE(std::filesystem::exists(startupFile()));
    // The startup file is gone, yet the 520-character list is unchanged: removing the file does
    // not depend on the plug-in fitting into the list.
    EXPECT_EQ(value(u"_USTN_FIRSTDGNFILE"), longList);

    // A short list takes the plug-in.
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", u"A", CFGLEVEL_Application);
    // The list "A" lacks the plug-in, so auto-start counts as off again and the command asks a
    // second time.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    cmd_trelvamond_autostart(u"");
    // Adding joins with a semicolon and puts none at the end, unlike removing, which leaves one
    // after each member.
    EXPECT_EQ(value(u"_USTN_FIRSTDGNFILE"), "A;TRELVAMOND");
    EXPECT_TRUE(menu_checkIfAutoStart(nullptr, nullptr));
}

TEST_F(Menu, AutoStartSetByTheWorkspaceOnlyReportsItsLevel)
{
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", u"TRELVAMOND", CFGLEVEL_WorkSpace);
    // Both outputs start with values the call must change, so the checks below cannot pass on
    // untouched variables.
    bool locked = true;
    int level = 0;
    EXPECT_TRUE(menu_checkIfAutoStart(&locked, &level));
    EXPECT_FALSE(locked);
    EXPECT_EQ(level, CFGLEVEL_WorkSpace);
    EXPECT_EQ(cmd_trelvamond_autostart(u""), 0);
    // The definition comes from the workspace level, so the toggle changes nothing: it names the
    // level and the variable to edit, and no answer is queued because nothing is asked.
    EXPECT_EQ(boxes(), (std::vector<std::string>{"Auto-Start has been set by the active workspace at the " +
                                                 utf8(tlConfig_getConfigLevelName(CFGLEVEL_WorkSpace)) +
                                                 " level.\nTo change this setting, you will need to edit the variable: "
                                                 "'_USTN_FIRSTDGNFILE' in your workspace configuration files."}));
    EXPECT_FALSE(std::filesystem::exists(startupFile()));
    EXPECT_EQ(value(u"_USTN_FIRSTDGNFILE"), "TRELVAMOND");
    // Quiet: not even the report.
    dgnhost_clearMessageBoxes();
    // "Q" is enough to be quiet. The boxes were cleared first because the host keeps adding to its
    // list.
    cmd_trelvamond_autostart(u"Q");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Menu, AutoLoginToggleRefusedByTheWorkspace)
{
    gSettings.biDatabaseLogin = 1;
    gSettings.config.bAutoLoginUserDefined = 0;
    gSettings.userProfile.privileges = 0;
    cmd_trelvamond_autologin(u"");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"The Auto-Login toggle has been disabled in the current workspace."}));
    dgnhost_clearMessageBoxes();
    // Only the privilege differs from the first call. The refusal stays the same, but an
    // administrator is also told which variable to modify.
    gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    cmd_trelvamond_autologin(u"");
    EXPECT_EQ(boxes(), (std::vector<std::string>{
                           "The Auto-Login toggle has been disabled in the current workspace.\n\nModify the workspace "
                           "variable '_TRELVAMOND_AUTOLOGIN_USERDEFINED' to enable this option."}));
    // Allowed: Yes turns it on.
    dgnhost_clearMessageBoxes();
    gSettings.config.bAutoLoginUserDefined = 1;
    // Starting from 0 makes the final 1 the work of the Yes answer.
    gSettings.AutoLogin = 0;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    cmd_trelvamond_autologin(u"");
    EXPECT_EQ(gSettings.AutoLogin, 1);
}

TEST_F(Menu, ItemTextSendsEachKeyinInOrder)
{
    // The text is split at semicolons only, so the comma stays inside the second key-in, and the
    // return value is the number of key-ins sent.
    EXPECT_EQ(menu_sendItemKeyins(u"trelvamond conform start;x,place line"), 2);
    ASSERT_EQ(dgnhost_inputRecordCount(), 2);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "trelvamond conform start");
    // The plug-in's own command goes out as literal and the other key-in does not, so the flag is
    // decided for each key-in and not once for the item.
    EXPECT_EQ(dgnhost_getInputRecord(0)->literal, 1);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(1)->keyin), "x,place line");
    EXPECT_EQ(dgnhost_getInputRecord(1)->literal, 0);
}

// The main menu built at start-up.
DialogMenu* mainMenu()
{
    // Looked up on each call in the menu bar of the command window, so an item inserted through
    // the result is in the same menu the host chooses from.
    return mdlDialog_menuBarFindMenu(mdlDialog_menuBarGetCmdWinP(), DITEM_PulldownMenu, MENUID_APPLICATION_PULLDOWN);
}

TEST_F(Menu, ChoosingAnItemSendsItsKeyinsThroughThePulldownHook)
{
    DialogMenu* menu = mainMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(utf8(menu->title.c_str()), "~Trelvamond");
    // Position 0 puts the item ahead of those built at start-up, which is why it is read back with
    // items.front() below.
    ASSERT_EQ(dialogMenu_insertMenuItem(menu, 900, 0, u"~Both", u"trelvamond conform start;x,place line", 0, 0, 0, 0),
              0);
    // The choice enters through the host, as a user's click would, so the two records show that
    // the hook reaches the splitting of the item text.
    ASSERT_EQ(dgnhost_chooseMenuItem(nullptr, DITEM_PulldownMenu, MENUID_APPLICATION_PULLDOWN, 900), SUCCESS);
    ASSERT_EQ(dgnhost_inputRecordCount(), 2);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(0)->keyin), "trelvamond conform start");
    EXPECT_EQ(utf8(dgnhost_getInputRecord(1)->keyin), "x,place line");
    // The label keeps its text; "~" marks the mnemonic.
    const DialogMenuItem& first = menu->items.front();
    EXPECT_EQ(first.id, 900);
    EXPECT_EQ(utf8(first.label.c_str()), "Both");
    EXPECT_EQ(first.mnemonic, u'B');
    EXPECT_EQ(utf8(first.taskId.c_str()), "TRELVAMOND");
}

TEST_F(Menu, LabelsBeginningWithADashAreSeparators)
{
    DialogMenu* menu = mainMenu();
    ASSERT_NE(menu, nullptr);
    // Position -1 appends, hence items.back(). A separator needs no key-in text.
    ASSERT_EQ(dialogMenu_insertMenuItem(menu, 901, -1, u"-", nullptr, 0, 0, 0, 0), 0);
    EXPECT_TRUE(menu->items.back().separator);
    // A null label and, below, a null menu are refused with 0x8000.
    EXPECT_EQ(dialogMenu_insertMenuItem(menu, 902, -1, nullptr, nullptr, 0, 0, 0, 0), 0x8000);
    EXPECT_EQ(dialogMenu_insertMenuItem(nullptr, 902, -1, u"X", nullptr, 0, 0, 0, 0), 0x8000);
    // Position 1 makes this the second item, so the cascade id 77 is expected in items[1].
    ASSERT_EQ(dialog_insertSubMenu(menu, 903, 1, u"~More", 77, 0, 0), 0);
    EXPECT_EQ(menu->items[1].cascadeId, 77);
    EXPECT_EQ(menu_loadMenu(), 0x8000);
}

TEST_F(Menu, CheckItemsFollowTheSettings)
{
    struct Case
    {
        int autoLogin;
        int userDefined;
        int toolbox;
    };
    // The second case reverses each value of the first, so an item stuck in one state fails in one
    // of the two passes.
    for (const Case& c : {Case{1, 1, 0}, Case{0, 0, 1}}) {
        gSettings.AutoLogin = c.autoLogin;
        gSettings.config.bAutoLoginUserDefined = c.userDefined;
        gSettings.WatermarkToolbox = c.toolbox;
        // Changing the record does not touch the menu; the marks follow only when this call copies
        // the state over.
        dialogMenu_updateZORMainMenu();
        const DialogMenuItem* login = mdlDialog_menuFindItem(mainMenu(), menu_getAutoLoginSearchId());
        const DialogMenuItem* toolbox = mdlDialog_menuFindItem(mainMenu(), menu_getWatermarkToolboxSearchId());
        ASSERT_NE(login, nullptr);
        ASSERT_NE(toolbox, nullptr);
        EXPECT_EQ(login->mark, c.autoLogin ? MENUMARK_Checked : MENUMARK_Off);
        // The two properties have separate sources: the mark follows AutoLogin, while
        // bAutoLoginUserDefined decides whether the item can be chosen.
        EXPECT_EQ(login->enabled, c.userDefined != 0);
        EXPECT_EQ(toolbox->mark, c.toolbox ? MENUMARK_Checked : MENUMARK_Off);
    }
    // Auto-start locked by the workspace: the item shows the state and is
    // disabled.
    tlConfig_defineCfgVar(u"_USTN_FIRSTDGNFILE", u"TRELVAMOND", CFGLEVEL_Application);
    // The variable is defined at application level, which the toggle can change in the tests
    // above, so it is the lock that disables the item here.
    msCfgVar_lock(u"_USTN_FIRSTDGNFILE");
    dialogMenu_updateZORMainMenu();
    const DialogMenuItem* autoStart = mdlDialog_menuFindItem(mainMenu(), menu_getAutoStartSearchId());
    ASSERT_NE(autoStart, nullptr);
    EXPECT_EQ(autoStart->mark, MENUMARK_Checked);
    EXPECT_FALSE(autoStart->enabled);
}
}  // namespace
