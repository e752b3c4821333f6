// The certify command: its right, its prompts (the last one shown decides),
// the forced scan settings and what it queues.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "certify.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFence.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "pluginResources.h"
#include "tlDialogMsgBox.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;

// Runs certify_cmd in the dgnhost test host and judges it by three things: the message boxes
// raised, the commands queued and the fields left in gSettings. SetUp makes a state in which a
// plain run passes without a question, with both rights held, the fence clip off and the first
// prompt disabled. Each test then changes what it needs, queues any answers before the call, and
// reads the results afterwards. The settings, fence, script, boxes and queue are global to the
// process, so TearDown puts them all back for the next test.
struct CertifyCommand : ::testing::Test
{
    // Copied while the fixture object is built, so it holds the values from before SetUp changes
    // them.
    DICTIONARY_SETTINGS saved = gSettings;

    static void SetUpTestSuite() { testSupport::PluginResources::open(); }
    static void TearDownTestSuite() { testSupport::PluginResources::close(); }

    void SetUp() override
    {
        gSettings.userProfile = UserProfile{};
        std::strcpy(gSettings.userProfile.fullName, "Ann Example");
        gSettings.userProfile.privileges = USERPRIV_CERTIFY | USERPRIV_PLACE_CERTIFY_MARKERS;
        gSettings.bGraphicsMode = 1;
        gSettings.iNonGraphical = 0;
        // The three trailing zeros do not count as scan types turned off: the text test runs with
        // them and expects no message box.
        gSettings.dialog.conform.scanType = CONFORM_SCAN_TYPES{1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0};
        gSettings.dialog.conform.iClipFence = 0;
        gSettings.dialog.report.watermarkOpts.iReplaceWaterMark = 0;
        gSettings.dialog.prompts.disabled.iBatchCommandPrompt = 1;  // the first question is asked in its own test
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
    }
    void TearDown() override
    {
        // A raw byte copy back over the live object. The cast to void* keeps compilers from
        // warning about memcpy onto a class type.
        std::memcpy(static_cast<void*>(&gSettings), &saved, sizeof gSettings);
        // The fence is host state outside gSettings, so restoring the settings would not remove
        // the one a test defined.
        mdlFence_clear(false);
        dgnhost_clearScript();
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
    }
    // Gives the command numbers in queue order, so one vector comparison checks count, values and
    // sequence together. Arguments are left out and need their own check.
    static std::vector<UInt64> queued()
    {
        std::vector<UInt64> numbers;
        for (int i = 0; i < dgnhost_commandQueueCount(); ++i)
            numbers.push_back(dgnhost_getQueuedCommand(i)->commandNumber);
        return numbers;
    }
};
}  // namespace

TEST_F(CertifyCommand, WithoutBothRightsNothingIsQueued)
{
    // Each pass grants one right without the other, which shows that either one missing is enough
    // to refuse.
    for (UserPrivilege rights : {USERPRIV_CERTIFY, USERPRIV_PLACE_CERTIFY_MARKERS}) {
        dgnhost_clearMessageBoxes();
        gSettings.userProfile.privileges = rights;
        // Starts at 1 so that the 0 expected below proves the refusal clears it.
        gSettings.dialog.report.iCertify = 1;
        certify_cmd(false);
        EXPECT_TRUE(queued().empty());
        EXPECT_EQ(gSettings.dialog.report.iCertify, 0);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(0)->text,
                  u"WARNING: You do not currently have the required 'Certify' privilege.\n\nContact your Trelvamond "
                  u"Server Administrator to be granted this privilege.");
    }
}

TEST_F(CertifyCommand, SilentAsksNothingAndTellsTheRun)
{
    // The first question is enabled again here, so the silent argument has to be what suppresses
    // it.
    gSettings.dialog.prompts.disabled.iBatchCommandPrompt = 0;
    certify_cmd(true);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // ASSERT rather than EXPECT, because the next line reads entry 0 of the queue.
    ASSERT_EQ(queued(), std::vector<UInt64>{0x03160100});
    EXPECT_EQ(std::u16string(dgnhost_getQueuedCommand(0)->argument.c_str()), u"SILENT");
    EXPECT_EQ(gSettings.dialog.report.iCertify, 1);
    EXPECT_EQ(gSettings.dialog.report.iWaterMarks, 1);
}

TEST_F(CertifyCommand, TheFirstQuestionNamesTheUser)
{
    gSettings.dialog.prompts.disabled.iBatchCommandPrompt = 0;
    std::string title, text;
    // The inspection is scripted ahead of the button press, so it reads the texts while the dialog
    // is still up. It copies them into locals that are compared once the command has returned.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&](MSDialog*) {
        title = utf8(tlDialogMsgBox_state().common.title);
        text = utf8(tlDialogMsgBox_state().common.message);
    });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60001);  // Cancel
    certify_cmd(false);
    EXPECT_EQ(title, "Continue?");
    EXPECT_EQ(text, "This will certify all chosen design files as being approved by user: 'Ann Example', where no "
                    "errors are encountered.\n\nDo you wish to continue?");
    // Cancel at this question leaves the queue empty, whereas Cancel at the fence or scan type
    // warning still queues 0x03180F00.
    EXPECT_TRUE(queued().empty());
}

TEST_F(CertifyCommand, CancelToTheFenceWarningQueuesOnlyTheScanArea)
{
    gSettings.dialog.conform.iClipFence = 1;
    // A 10 by 10 square. The first point is repeated to close it, and the count of 5 passed below
    // includes that repeat.
    const DPoint3d fence[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    ASSERT_EQ(mdlFence_defineByPoints(fence, 5, 0), SUCCESS);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    certify_cmd(false);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: The Fence Scan Boundary toggle is turned ON.\n\nThis option is disabled during "
              u"certification, since unmatched elements are not allowed in any part of a certified design file. "
              u"Press 'OK' to continue.");
    EXPECT_EQ(queued(), std::vector<UInt64>{0x03180F00});
    // A cancelled run must leave the user's toggle as it was.
    EXPECT_EQ(gSettings.dialog.conform.iClipFence, 1);
    EXPECT_EQ(gSettings.dialog.report.iCertify, 0);
}

TEST_F(CertifyCommand, TextOffWithoutTextCheckingIsNoScanTypeOff)
{
    gSettings.dialog.conform.scanType.iText = 0;
    gSettings.config.bCheckText = 0;
    certify_cmd(false);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(queued(), std::vector<UInt64>{0x03160100});
    // The type stays off after a run that went ahead, so it is not forced on while text checking
    // is off.
    EXPECT_EQ(gSettings.dialog.conform.scanType.iText, 0);

    // With text checking on, the warning is shown; its answer decides.
    dgnhost_clearCommandQueue();
    // iText is still 0 from the first run, so this flag is the only setting that differs between
    // the two runs.
    gSettings.config.bCheckText = 1;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    certify_cmd(false);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: Some of the Scan Feature Types are turned OFF.\n\nThese options are disabled during "
              u"certification, since all element types are scanned during certification. Press 'OK' to continue.");
    EXPECT_EQ(queued(), std::vector<UInt64>{0x03180F00});
}

TEST_F(CertifyCommand, LegacyNestingWithAutomaticReferencesQueuesTheFileListFirst)
{
    gSettings.config.bReportRefsLegacyNesting = 1;
    gSettings.config.bReportAutoGetRefs = 1;
    // Set to 1 so that the 0 expected after the run shows the command turned it off.
    gSettings.dialog.conform.iSelectionSet = 1;
    certify_cmd(false);
    // The order matters here: both extra commands must stand ahead of 0x03160100, which an
    // ordinary run queues alone.
    EXPECT_EQ(queued(), (std::vector<UInt64>{0x03160601, 0x03160505, 0x03160100}));
    EXPECT_EQ(gSettings.dialog.conform.iSelectionSet, 0);
    EXPECT_EQ(gSettings.dialog.conform.scanType.iLinear, 1);
}
