// The standards key-ins: the name rules, creating, deleting and renaming
// standard folders (with the new login they queue for the active standard),
// and the wizard of an empty installation.
#include <filesystem>
#include <fstream>

#include "dialogFixture.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "standardKeyin.h"
#include "tlDialogMsgBox.h"

namespace {
using testSupport::utf8;

// Checks the standards key-ins against a real folder tree in a temporary directory. A test queues
// the answers and dialog input, calls the key-in or the function behind it, and then compares the
// folders, the recorded message boxes and the command queue. The queue matters because a change to
// the active standard does not log in or out directly but leaves these command numbers waiting.
// Script, boxes and queue belong to the host and are shared between tests, so the fixture clears
// them around a test.
constexpr UInt64 CONNECT = 0x0314010000000000ULL;
constexpr UInt64 DISCONNECT = 0x0314020000000000ULL;

class Standards : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The tests count boxes from zero and compare the complete queue, so leftovers from an
        // earlier test would break them.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearCommandQueue();
        gSettings.biDisciplineLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    }
    void TearDown() override
    {
        // Steps that a failed test did not use up would otherwise answer the dialogs of the next
        // test.
        dgnhost_clearScript();
        dgnhost_clearCommandQueue();
        DialogFixture::TearDown();
    }
    std::filesystem::path standards() const { return dir.path() / "Standards"; }
    // Returns the texts oldest first, so index 0 is the first box and back() the latest. At least
    // one box must have been shown before back() is used.
    static std::vector<std::string> boxTexts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            out.push_back(utf8(dgnhost_getMessageBox(i)->text));
        return out;
    }
};

}  // namespace

TEST_F(Standards, NameRules)
{
    // An empty message marks a valid name. The position in the message counts from 1: the letters
    // of "Roads" take 1 to 5, so the hyphen is character 6. A full stop is refused at the end but
    // allowed inside, as in "Dept. 2", and spaces are allowed but do not make a name by
    // themselves.
    struct Case
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"Kelvra Software", ""},
        {"O'Neil, Roads Dept. 2", ""},
        {"Roads-East",
         "Invalid standard name: 'Roads-East' at character 6.\n\nPlease ensure the standard name consists "
         "only of letters, numbers, spaces or punctuation."},
        {"   ", "Invalid standard name: '   '\n\nPlease ensure the standard name consists of at least one letter or "
                "number."},
        {"", "Invalid standard name: ''\n\nPlease ensure the standard name consists of at least one letter or number."},
        {"Roads.", "Invalid standard name: 'Roads.'\n\nPlease ensure the standard name does not end in a '.' "
                   "character."},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a valid name compares equal to "" and no text is carried over
        // from the case before.
        char message[512] = {};
        EXPECT_EQ(c.message[0] == 0, standard_isValidName(c.name, message)) << c.name;
        EXPECT_STREQ(c.message, message) << c.name;
    }
}

TEST_F(Standards, ThePromptAsksAgainUntilTheNameIsValid)
{
    // Two rounds for the same box: the first name has a hyphen and is refused, the second is
    // accepted. Without a second prompt the folder "Roads East" would not exist.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, u"Roads-East");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, 60000);
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, u"Roads East");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, 60000);
    ASSERT_EQ(0, cmd_trelvamond_standard_new(u"Proposal"));
    EXPECT_TRUE(std::filesystem::is_directory(standards() / "Roads East"));
    // The one recorded box is the closing information, so the refused first name added none to
    // this count.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    // An existing standard is refused.
    EXPECT_EQ(0x8000, standard_create("Example"));
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(-1)->boxId);
    EXPECT_EQ("ERROR: Couldn't create a new Standard:\n '" + (standards() / "Example").string() +
                  "'\n\nA standard with this name already exists.",
              boxTexts().back());
}

TEST_F(Standards, DeletingAsksOnlyWhenFilesWouldGoAndTheActiveStandardLogsOut)
{
    std::filesystem::create_directories(standards() / "Empty");
    ASSERT_EQ(0, standard_delete("Empty"));
    EXPECT_FALSE(std::filesystem::exists(standards() / "Empty"));
    // An empty folder holds no files to lose, so it goes without a question, and as it is not the
    // active standard nothing is queued either.
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_TRUE(queuedCommands().empty());

    // The answer must wait in the queue before the call, because the question is asked and
    // answered inside standard_delete.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    ASSERT_EQ(0, standard_delete("Example"));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    // The total of 2 comes from the files the base fixture puts into Example, so adding a file
    // there changes this text.
    EXPECT_EQ("WARNING: This will delete the Standard named 'Example' and all Disciplines, Feature Tables, Reports and "
              "Messages associated with this standard (a total of 2 files).\n\nDo you wish to continue?",
              boxTexts()[0]);
    EXPECT_FALSE(std::filesystem::exists(standards() / "Example"));
    // Deleting the active standard queues a logout alone, while renaming it below also queues a
    // login.
    EXPECT_EQ((std::vector<UInt64>{DISCONNECT}), queuedCommands());
}

TEST_F(Standards, RenamingToAnExistingNameIsRefusedAndTheActiveStandardLogsInAgain)
{
    EXPECT_EQ(0x8000, standard_rename("Example", "Example"));
    EXPECT_EQ("WARNING: Couldn't rename Standard to:\n '" + (standards() / "Example").string() +
                  "'\n\nA standard with this name already exists.",
              boxTexts().back());
    // The refusal comes before anything is changed, so the login stays as it is.
    EXPECT_TRUE(queuedCommands().empty());

    ASSERT_EQ(0, standard_rename("Example", "Renamed"));
    EXPECT_TRUE(std::filesystem::is_directory(standards() / "Renamed" / "Disciplines" / "Roads"));
    // The new name has to reach both the settings and the configuration variable, as well as the
    // folder.
    EXPECT_STREQ("Renamed", gSettings.cStandardA);
    EXPECT_EQ(u"Renamed", variableOf(u"TRELVAMOND_STANDARD_NAME"));
    // The order counts: the logout from the old name must stand before the login to the new one.
    EXPECT_EQ((std::vector<UInt64>{DISCONNECT, CONNECT}), queuedCommands());
}

TEST_F(Standards, TheWizardStopsForALockedWorkspace)
{
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Locked Std");
    // No answers are scripted, since the wizard is expected to stop at the warning before it
    // offers any choice.
    EXPECT_EQ(0x8000, cmd_trelvamond_standard_empty(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Critical, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ("WARNING: The current workspace has been locked into the Standard named 'Locked Std'.\n\nThis Standard "
              "is not defined in the current Standards path:\n '" +
                  utf8(gSettings.sStandardsDir) +
                  "'.\n\nMake sure you have opened the correct workspace for Trelvamond.\n\nIf you wish to define a "
                  "new standard, then you will need to disable the locked Standard name in the relevant "
                  "configuration file before logging in to Trelvamond.",
              boxTexts()[0]);
    msCfgVar_undefine(u"TRELVAMOND_LOCK_STANDARD_NAME");
}

TEST_F(Standards, TheExampleDatasetSetsTheNamesWithoutTheDemoDesign)
{
    std::filesystem::path server = dir.path() / "Server";
    std::filesystem::create_directories(server / "Samples" / "Standards" / "Kelvra Software" / "Disciplines" /
                                        "Trelvamond Demo");
    std::ofstream(server / "Samples" / "Standards" / "Kelvra Software" / "Disciplines" / "Trelvamond Demo" /
                  "Roads.dict")
        << "x";
    define("TRELVAMOND_SERVER_DIR", server.string() + "/");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // The radio box comes up twice. In the first the example dataset is chosen and confirmed, in
    // the second the preset choice is confirmed unchanged.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    ASSERT_EQ(0, cmd_trelvamond_standard_empty(nullptr));
    // The target lies beside Samples in the server folder, not in the Standards folder that the
    // other tests use.
    EXPECT_TRUE(std::filesystem::exists(server / "Standards" / "Kelvra Software" / "Disciplines" / "Trelvamond Demo" /
                                        "Roads.dict"));
    EXPECT_STREQ("Kelvra Software", gSettings.cStandardA);
    EXPECT_STREQ("Trelvamond Demo", gSettings.Discipline);
    EXPECT_EQ((std::vector<UInt64>{CONNECT}), queuedCommands());
    // Nothing left in the script proves that both radio boxes really opened.
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    msCfgVar_undefine(u"TRELVAMOND_SERVER_DIR");
}

TEST_F(Standards, TheWizardImportsAStandardsDirectory)
{
    std::filesystem::path old = dir.path() / "Old" / "Legacy Std";
    std::filesystem::create_directories(old / "Disciplines" / "Roads");
    std::ofstream(old / "Disciplines" / "Roads" / "Kerbs.dict") << "k";
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // The first box picks the import and the second confirms a further choice. Both have the same
    // id, so the order of these four steps decides which box gets which answer.
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59403, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_queueFileDialogAnswer(testSupport::wide(old.string()).c_str());
    ASSERT_EQ(0, cmd_trelvamond_standard_empty(nullptr));
    EXPECT_EQ("k", testSupport::readFile(standards() / "Legacy Std" / "Disciplines" / "Roads" / "Kerbs.dict"));
    // The 2 directories match the Disciplines and Roads folders below Legacy Std, and the 1 file
    // is Kerbs.dict.
    EXPECT_EQ("Trelvamond successfully imported standard:\n '" + old.string() +
                  "'.\n\nImported files: 1\nCreated directories: 2\nFailed import files: 0.",
              boxTexts().back());
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
}
