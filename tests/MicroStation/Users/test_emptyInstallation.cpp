// The empty-installation wizard: the locked standard, the question, and the
// example dataset copied from the server's samples and logged in to.
#include <fstream>

#include "dialogFixture.h"
#include "loginCommands.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "msDialogDriver.h"
#include "standardKeyin.h"

namespace {

// Runs the command cmd_trelvamond_standard_empty against a server folder inside the test's own
// directory and checks what it shows, copies and queues. Each test first lays out variables,
// sample files and scripted answers, because the command takes its answers while it runs.
// Afterwards the test reads the recorded message boxes, dialog runs and queued commands, together
// with gSettings and the files on disk. The choose() helper scripts the path of a user who goes
// on; the tests of the locked standard and of declining leave it out.
class EmptyInstallation : public DialogFixture
{
protected:
    std::filesystem::path server() const { return dir.path() / "server"; }
    void SetUp() override
    {
        DialogFixture::SetUp();
        // The value ends with a slash, yet the path expected in the missing-samples message has a
        // single slash before "Samples".
        define("TRELVAMOND_SERVER_DIR", server().string() + "/");
        std::filesystem::create_directories(server());
    }
    // Yes to the question, then the radio choice with OK.
    static void choose(int option)
    {
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        // The option is added to the item number, so choose(1) switches on radio button 59401.
        dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400 + option, u"1");
        dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    }
};

TEST_F(EmptyInstallation, ALockedStandardIsOnlyReported)
{
    define("TRELVAMOND_LOCK_STANDARD_NAME", "Roads Authority");
    std::u16string standards = u"/srv/Standards/";
    // The length counts UTF-16 units and includes the terminating zero: 15 characters give 16 * 2
    // = 32 bytes.
    std::memcpy(gSettings.sStandardsDir, standards.c_str(), (standards.size() + 1) * 2);
    cmd_trelvamond_standard_empty(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -120);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 4);
    // Finding the text at position 0 checks the beginning alone, so whatever follows the path may
    // change. The path is expected without the trailing slash it was set with.
    EXPECT_EQ(dgnhost_getMessageBox(0)->text.find(u"WARNING: The current workspace has been locked into the Standard "
                                                  u"named 'Roads Authority'.\n\nThis Standard is not defined in the "
                                                  u"current Standards path:\n '/srv/Standards/'."),
              0u);
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

TEST_F(EmptyInstallation, TheExampleDatasetIsCopiedAndLoggedInTo)
{
    // The copy is expected at the same relative path under "Standards" instead of
    // "Samples/Standards".
    std::filesystem::path discipline =
        server() / "Samples" / "Standards" / "Kelvra Software" / "Disciplines" / "Trelvamond Demo";
    std::filesystem::create_directories(discipline);
    std::ofstream(discipline / "Demo.xml") << "<ECSchema/>";
    std::ofstream(server() / "Samples" / "Trelvamond Demo.dgn") << "design";
    std::filesystem::create_directories(dir.path() / "designs");
    // The sample design is expected in this folder, which has to exist before the command runs.
    define("MS_DEF", (dir.path() / "designs").string() + "/");
    choose(1);
    cmd_trelvamond_standard_empty(u"");
    EXPECT_EQ(testSupport::readFile(server() / "Standards" / "Kelvra Software" / "Disciplines" / "Trelvamond Demo" /
                                    "Demo.xml"),
              "<ECSchema/>");
    EXPECT_STREQ(gSettings.cStandardA, "Kelvra Software");
    EXPECT_STREQ(gSettings.Discipline, "Trelvamond Demo");
    EXPECT_EQ(variableOf(u"TRELVAMOND_STANDARD_NAME"), u"Kelvra Software");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, mdlCommandNumber(0x03140100));
    EXPECT_EQ(testSupport::readFile(dir.path() / "designs" / "Trelvamond Demo.dgn"), "design");
}

TEST_F(EmptyInstallation, MissingSamplesAreReported)
{
    choose(1);
    cmd_trelvamond_standard_empty(u"");
    // Box 0 is the question answered by choose(); the report is box 1.
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(1)->text,
              testSupport::wide("Trelvamond could not locate the sample dataset in location:\n '" + server().string() +
                                "/Samples/Standards'\n\nCheck that Trelvamond has been correctly installed."));
    EXPECT_EQ(dgnhost_getMessageBox(1)->boxId, -97);
    EXPECT_EQ(dgnhost_commandQueueCount(), 0);
}

TEST_F(EmptyInstallation, DecliningTheQuestionEndsTheWizard)
{
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    cmd_trelvamond_standard_empty(u"");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"No CAD Standards have been defined.\n\nDo you wish to create a new "
                                              u"standard now?");
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

}  // namespace
