// The host's loop while a modal dialog runs: what the user's actions queue
// is carried out before the next action, on the open dialog; what was
// queued before the run, and commands no task handles, wait for the
// command loop.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <string>
#include <vector>

#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {
constexpr int DIALOG = 7901;
constexpr int BUTTON = 1;
constexpr int OK = 2;
constexpr UInt32 HANDLED = 0x03010000;
constexpr UInt32 UNHANDLED = 0x03010300;

// What the handler saw: its argument and whether the dialog was open.
std::vector<std::string>& runs()
{
    static std::vector<std::string> r;
    return r;
}

int handler(const WChar* argument)
{
    runs().push_back(testSupport::utf8(argument ? argument : u"") +
                     (mdlDialog_find(DIALOG, nullptr) ? " (open)" : " (closed)"));
    return 0;
}

const MdlCommandNumber TABLE[] = {{handler, mdlCommandNumber(HANDLED)}, {nullptr, 0}};

class ModalQueues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runs().clear();
        dgnhost_resetCommands();
        dgnhost_resetTasks();
        dgnhost_resetDialogs();
        dgnhost_clearCommandQueue();
        dgnhost_clearInput();
        dgnhost_loadTask(u"TRELVAMOND");
        ASSERT_EQ(SUCCESS, mdlSystem_registerCommandNumbers(TABLE));
        const DialogItemDefinition items[] = {
            {DITEM_PushButton, BUTTON, u"Act", nullptr, 6, 6, 60, 14, 0, 0, 0},
            {DITEM_PushButton, OK, u"OK", nullptr, 6, 26, 60, 14, 0, 0, ACTIONBUTTON_OK}};
        ASSERT_EQ(SUCCESS, dgnhost_defineDialog(DIALOG, u"Modal", items, 2));
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetCommands();
        dgnhost_resetTasks();
        dgnhost_clearInput();
    }
    // The button queues the command when it is pressed.
    static void giveButtonCommand(UInt32 command)
    {
        dgnhost_scriptInspect(DIALOG, [command](MSDialog* db) {
            mdlDialog_pushButtonSetInfo(dgnhost_findItem(db, DITEM_PushButton, BUTTON), mdlCommandNumber(command), 0,
                                        false);
        });
    }
};

TEST_F(ModalQueues, AButtonsCommandRunsWhileTheDialogIsOpen)
{
    mdlDialog_cmdNumberQueue(false, mdlCommandNumber(HANDLED), u"before", CMDQUEUE_ALL_TASKS);
    giveButtonCommand(HANDLED);
    dgnhost_scriptPressButton(DIALOG, DITEM_PushButton, BUTTON);
    dgnhost_scriptInspect(DIALOG, [](MSDialog*) {
        // The application queues one with an argument, by its plain number.
        mdlDialog_cmdNumberQueue(false, HANDLED, u"queued", CMDQUEUE_ALL_TASKS);
    });
    dgnhost_scriptPressButton(DIALOG, DITEM_PushButton, OK);
    int action = 0;
    ASSERT_EQ(SUCCESS, mdlDialog_openModal(&action, nullptr, DIALOG));
    EXPECT_EQ(ACTIONBUTTON_OK, action);
    EXPECT_EQ(runs(), (std::vector<std::string>{" (open)", "queued (open)"}));
    // What was queued before the run waits for the command loop.
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(u"before", dgnhost_getQueuedCommand(0)->argument);
}

TEST_F(ModalQueues, CommandsNoTaskHandlesStayQueued)
{
    giveButtonCommand(UNHANDLED);
    dgnhost_scriptPressButton(DIALOG, DITEM_PushButton, BUTTON);
    dgnhost_scriptPressButton(DIALOG, DITEM_PushButton, OK);
    ASSERT_EQ(SUCCESS, mdlDialog_openModal(nullptr, nullptr, DIALOG));
    EXPECT_TRUE(runs().empty());
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(mdlCommandNumber(UNHANDLED), dgnhost_getQueuedCommand(0)->commandNumber);
}

TEST_F(ModalQueues, KeyinsQueuedDuringTheRunAreCarriedOutBeforeTheNextAction)
{
    mdlInput_sendKeyin(u"before run", 0, INPUTQ_EOQ, nullptr);
    bool processedInRun = false;
    dgnhost_scriptInspect(DIALOG, [](MSDialog*) { mdlInput_sendKeyin(u"co=5", 0, INPUTQ_EOQ, nullptr); });
    dgnhost_scriptInspect(DIALOG,
                          [&processedInRun](MSDialog*) { processedInRun = dgnhost_getInputRecord(-1)->processed; });
    dgnhost_scriptPressButton(DIALOG, DITEM_PushButton, OK);
    ASSERT_EQ(SUCCESS, mdlDialog_openModal(nullptr, nullptr, DIALOG));
    EXPECT_TRUE(processedInRun);
    EXPECT_TRUE(dgnhost_getInputRecord(1)->actedOn);
    EXPECT_FALSE(dgnhost_getInputRecord(0)->processed);
    EXPECT_EQ(1, dgnhost_pendingKeyins());
}
}  // namespace
