// The shell's abort question of long loops.
#include <gtest/gtest.h>

#include "errorMsg.h"
#include "mainUtility.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {

// The abort request, the recorded boxes and the queued answers belong to the simulated host, so
// they are reset on both sides of the test; TearDown simply runs SetUp again.
struct AbortQuestion : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetAbort();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        mdlSystem_extendedAbortEnable(true);
    }
    void TearDown() override { SetUp(); }
};

TEST_F(AbortQuestion, AsksOnlyWhenTheUserAskedToAbort)
{
    // Without a request the answer is false and no box opens, even though asking is allowed.
    EXPECT_FALSE(mainUtility_handleUserAbort(u"Abort Report Generation ?", true));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // Not asking: true as soon as the user asked.
    dgnhost_requestAbort();
    EXPECT_TRUE(mainUtility_handleUserAbort(u"Abort Report Generation ?", false));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    // Asking: No goes on with the check on again, Yes stops.
    mdlSystem_extendedAbortEnable(true);
    // The answer is queued before the call, because the question is put and answered inside it.
    dgnhost_requestAbort();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_FALSE(mainUtility_handleUserAbort(u"Abort Report Generation ?", true));
    // ASSERT stops the test here when no box was recorded, before box 0 is read.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -121);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Abort Report Generation ?");
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Question);
    EXPECT_TRUE(dgnhost_isAbortCheckEnabled());
    dgnhost_requestAbort();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    EXPECT_TRUE(mainUtility_handleUserAbort(u"Abort Report Generation ?", true));
}

}  // namespace
