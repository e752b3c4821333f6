// Erasing a transient display: it leaves the views and keeps its elements.
#include <gtest/gtest.h>

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlTransient.h"
#include "mdlTransientDriver.h"
#include "tlTransient.h"

// Follows one transient from creation through erasing, showing again and freeing. Erasing only
// takes it off the views: its descriptors and its view mask of 255 must survive, so that a later
// add can bring it back.
TEST(tlTransient, EraseDisplayKeepsTheElements)
{
    MSElement line;
    mdlElement_init(&line, ELMTYPE_Line, true);
    MSElementDescrP descriptor = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&descriptor, nullptr, &line), SUCCESS);
    // The count is compared with this starting value, so transients that already exist do not
    // matter.
    int before = dgnhost_transientCount();

    TransDescrP transient = mdlTransient_addElemDescr(nullptr, descriptor, 255);
    ASSERT_NE(transient, nullptr);
    EXPECT_TRUE(dgnhost_transientIsShown(transient));
    EXPECT_EQ(tlTransient_eraseDisplay(transient, true), 0);
    EXPECT_FALSE(dgnhost_transientIsShown(transient));
    EXPECT_EQ(dgnhost_transientDescrCount(transient), 1);
    EXPECT_EQ(dgnhost_transientViewMask(transient), 255);

    // Adding shows it again, with both descriptors.
    EXPECT_EQ(mdlTransient_addElemDescr(transient, descriptor, 1), transient);
    EXPECT_TRUE(dgnhost_transientIsShown(transient));
    EXPECT_EQ(dgnhost_transientDescrCount(transient), 2);
    EXPECT_EQ(tlTransient_eraseDisplay(transient, false), 0);
    EXPECT_FALSE(dgnhost_transientIsShown(transient));

    // A null transient is accepted and counts as success.
    EXPECT_EQ(tlTransient_eraseDisplay(nullptr, true), 0);
    mdlTransient_free(&transient);
    EXPECT_EQ(transient, nullptr);
    EXPECT_EQ(dgnhost_transientCount(), before);
    // The descriptor was added twice but remains the test's own, to be freed once.
    mdlElmdscr_freeAll(&descriptor);
}
