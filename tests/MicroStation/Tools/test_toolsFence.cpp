// The fence mode number and the host's fence switches, the process-wide
// fence clip and elements tested against clips.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <vector>

#include "mdlClip.h"
#include "mdlClipDriver.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlFenceDriver.h"
#include "mdlLineString.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"
#include "msTcbDriver.h"
#include "toolsFence.h"

namespace {

// Resets the host's model, fence and settings block around each test, because the fence modes, the
// stored clip and the clip count are shared by the whole process. Tests set a mode or define a
// fence, let the tools store a clip from it, and then ask whether elements lie inside.
struct Fence : ::testing::Test
{
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        dgnhost_resetFence();
        dgnhost_resetTcb();
    }
    void TearDown() override
    {
        // The stored clip outlives a test and would spoil the clip counts of the next one, so it
        // is released along with the fence.
        tools_freeGlobalFenceClip();
        dgnhost_resetFence();
        dgnhost_resetTcb();
        dgnhost_resetActiveModel();
    }
};

ClipVector* square(double low, double high)
{
    // Four corners are enough; the first is not repeated to close the shape. The caller owns the
    // clip and must release it.
    DPoint3d points[] = {{low, low, 0}, {high, low, 0}, {high, high, 0}, {low, high, 0}};
    return mdlClip_createFromPoints(points, 4);
}

// A line from (a, a) to (b, b), not added to the model.
MSElementDescr* diagonal(double a, double b)
{
    DPoint3d points[] = {{a, a, 0}, {b, b, 0}};
    MSElement element;
    // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value. The
    // caller frees the descriptor.
    EXPECT_EQ(mdlLineString_create(&element, nullptr, points, 2), SUCCESS);
    MSElementDescr* descriptor = nullptr;
    mdlElmdscr_new(&descriptor, nullptr, &element);
    return descriptor;
}

}  // namespace

TEST_F(Fence, ModesMapToTheTwoSwitches)
{
    // Mode 1 is the overlap switch, 2 the clip switch and 3 both. The getter rebuilds the number
    // from the switches, so 7 and -1, which turn on both, read back as 3.
    struct Case
    {
        int set;
        bool overlap;
        bool clip;
        int get;
    } cases[] = {{0, false, false, 0}, {1, true, false, 1}, {2, false, true, 2},
                 {3, true, true, 3},   {7, true, true, 3},  {-1, true, true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        EXPECT_EQ(tools_setActiveFenceMode(c.set), 0);
        EXPECT_EQ((tcb->fenceFlags & TCB_FENCE_Overlap) != 0, c.overlap);
        EXPECT_EQ((tcb->stateFlags & TCB_STATE_FenceClip) != 0, c.clip);
        EXPECT_EQ(tools_getActiveFenceMode(), c.get);
    }
    // The void bit makes any mode read as 0; other bits stay as they were.
    tcb->controlFlags = 0x5;
    // The last case left both switches on, so the 0 read next comes from the void bit alone.
    // Setting mode 0 afterwards clears the overlap bit but must keep the void bit.
    tcb->fenceFlags |= TCB_FENCE_Void;
    EXPECT_EQ(tools_getActiveFenceMode(), 0);
    tools_setActiveFenceMode(0);
    EXPECT_EQ(tcb->fenceFlags, TCB_FENCE_Void);
    EXPECT_EQ(tcb->controlFlags, 0x5u);
}

TEST_F(Fence, WithoutAFenceNoClipIsStoredAndEveryElementIsInside)
{
    EXPECT_EQ(tools_getFenceClip(), nullptr);
    // Storing a clip fails without a fence, yet the requested mode is set all the same.
    EXPECT_EQ(tools_getGlobalFenceClip(3), 0x8000);
    EXPECT_EQ(tools_getActiveFenceMode(), 3);
    EXPECT_EQ(tools_getGlobalFenceClipDescrP(), nullptr);
    MSElementDescr* far = diagonal(5000, 6000);
    // With no stored clip there is nothing to restrict, so even a line far away counts as inside.
    EXPECT_TRUE(tools_isElemInsideGlobalFenceClip(far));
    mdlElmdscr_freeAll(&far);
    ClipVector* none = nullptr;
    EXPECT_EQ(tools_freeFenceClip(&none), 0x8000);
    EXPECT_EQ(tools_freeFenceClip(nullptr), 0x8000);
    EXPECT_EQ(dgnhost_clipVectorCount(), 0);
}

TEST_F(Fence, TheStoredFenceClipDecidesAndIsReleasedOnce)
{
    DPoint3d points[] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    ASSERT_EQ(mdlFence_defineByPoints(points, 4, 0), SUCCESS);
    ASSERT_EQ(tools_getGlobalFenceClip(2), 0);
    EXPECT_EQ(tools_getActiveFenceMode(), 2);
    EXPECT_EQ(dgnhost_clipVectorCount(), 1);

    MSElementDescr* inside = diagonal(10, 20);
    // This line starts inside the 0 to 100 fence and leaves it at (100, 100), so its result
    // depends on the overlap switch.
    MSElementDescr* crossing = diagonal(50, 150);
    EXPECT_TRUE(tools_isElemInsideGlobalFenceClip(inside));
    EXPECT_FALSE(tools_isElemInsideGlobalFenceClip(crossing));
    // With the overlap switch an element crossing the boundary counts.
    ASSERT_EQ(tools_getGlobalFenceClip(3), 0);
    // Storing a new clip releases the previous one; a count of 2 here would mean a leak.
    EXPECT_EQ(dgnhost_clipVectorCount(), 1);
    EXPECT_TRUE(tools_isElemInsideGlobalFenceClip(crossing));

    // Hands out an additional reference that the caller must free. Freeing it also sets the
    // caller's pointer to null.
    ClipVector* taken = tools_getGlobalFenceClipDescrP();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(tools_freeGlobalFenceClip(), 0);
    EXPECT_EQ(dgnhost_clipVectorCount(), 1);  // the caller's reference keeps it
    EXPECT_EQ(tools_freeFenceClip(&taken), 0);
    EXPECT_EQ(taken, nullptr);
    EXPECT_EQ(dgnhost_clipVectorCount(), 0);
    EXPECT_TRUE(tools_isElemInsideGlobalFenceClip(crossing));

    // Asking for a clip by mode also changes the active mode, and the returned clip belongs to the
    // caller.
    ClipVector* byMode = toolsFence_getClipByMode(1);
    ASSERT_NE(byMode, nullptr);
    EXPECT_EQ(tools_getActiveFenceMode(), 1);
    tools_freeFenceClip(&byMode);
    mdlElmdscr_freeAll(&inside);
    mdlElmdscr_freeAll(&crossing);
}

TEST_F(Fence, AnElementMustLieInsideEveryClipOfAnArray)
{
    // The squares do not overlap and the line lies in the first only: a count of 2 fails, a count
    // of 1 passes. The trailing null is beyond the counts used.
    ClipVector* clips[] = {square(0, 100), square(200, 300), nullptr};
    MSElementDescr* element = diagonal(10, 20);
    DgnModelRef* model = mdlModelRef_getActive();
    EXPECT_FALSE(tools_isElemInsideClipArray(element, clips, 2, 0, model));
    EXPECT_TRUE(tools_isElemInsideClipArray(element, clips, 1, 0, model));
    // A null entry within the count is skipped. It shares clips[0] without a reference of its own,
    // so two releases suffice below.
    ClipVector* withEmpty[] = {clips[0], nullptr};
    EXPECT_TRUE(tools_isElemInsideClipArray(element, withEmpty, 2, 0, model));
    EXPECT_TRUE(tools_isElemInsideClipArray(element, clips, 0, 0, model));
    EXPECT_TRUE(tools_isElemInsideClipArray(element, nullptr, 2, 0, model));
    EXPECT_TRUE(tools_isElemInsideClipArray(nullptr, clips, 2, 0, model));
    mdlClip_release(clips[0]);
    mdlClip_release(clips[1]);
    mdlElmdscr_freeAll(&element);
}
