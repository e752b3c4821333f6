// The undo journal: steps of single changes, groups, marks, and what undo
// puts back.
#include <gtest/gtest.h>

#include <vector>

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlUndo.h"
#include "mdlUndoDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {

// Loads the same kind of small design for each test and empties the journal on both sides of it,
// so step counts start at zero and no step is left for a later test to undo.
struct UndoJournal : ::testing::Test
{
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "level 64 \"Default\" code=0\n"
                                         "el 1 type=line lv=64 co=1 start=0,0 end=10,0\n"
                                         "el 2 type=chain lv=64 co=1\n"
                                         "  el 3 type=line lv=64 co=1 start=0,0 end=1,0\n"
                                         "  el 4 type=line lv=64 co=1 start=1,0 end=2,0\n"
                                         "el 5 type=line lv=64 co=1 start=0,5 end=10,5\n"
                                         "end\n",
                                         nullptr),
                  SUCCESS);
        model = mdlModelRef_getActive();
        // Comes after the load, so that anything the load may have recorded does not count as a
        // step.
        dgnhost_clearUndo();
    }
    void TearDown() override { dgnhost_clearUndo(); }
    // The colour at the position; 0 for a deleted element, -1 unreadable.
    int colourAt(UInt32 position)
    {
        MSElement element;
        if (mdlElement_read(&element, model, position) != SUCCESS)
            return -1;
        // Tested before the colour is read. 0 can stand for deleted because the tests give their
        // elements no colour 0.
        if (element.ehdr.flags & ELMFLAG_Deleted)
            return 0;
        UInt32 colour = 0;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        return static_cast<int>(colour);
    }
    // Makes one undoable change by reading, recolouring and rewriting at the same position. The
    // tests go on reading at that position, so they rely on the rewrite leaving the element there.
    // A failed ASSERT ends just this helper, not the calling test.
    void recolour(UInt32 position, UInt32 colour)
    {
        MSElement element;
        ASSERT_EQ(mdlElement_read(&element, model, position), SUCCESS);
        mdlElement_setSymbology(&element, &colour, nullptr, nullptr);
        ASSERT_NE(mdlElement_rewriteByModelRef(&element, position, model), 0u);
    }
};

TEST_F(UndoJournal, EachChangeIsAStepAndUndoPutsItBack)
{
    recolour(1, 7);
    recolour(5, 8);
    EXPECT_EQ(dgnhost_undoStepCount(), 2);
    // Steps are undone last first: element 5 goes from 8 back to 1 while element 1 still holds 7.
    // The second undo restores element 1, and the third finds the journal empty.
    EXPECT_EQ(mdlUndo_undo(), SUCCESS);
    EXPECT_EQ(colourAt(5), 1);
    EXPECT_EQ(colourAt(1), 7);
    EXPECT_EQ(mdlUndo_undo(), SUCCESS);
    EXPECT_EQ(colourAt(1), 1);
    EXPECT_EQ(mdlUndo_undo(), ERROR);
}

TEST_F(UndoJournal, AGroupIsOneStepAndDeletedOrAddedElementsComeBackOrGo)
{
    // The group holds three kinds of change: a rewrite of 1, a deletion of 5 and an added copy of
    // 5. One undo must reverse them all.
    mdlUndo_startGroup();
    recolour(1, 7);
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 5), SUCCESS);
    ASSERT_EQ(mdlElement_undoableDelete(&element, 5, false), SUCCESS);
    UInt32 added = mdlElement_addByModelRef(&element, model);
    ASSERT_NE(added, 0u);
    mdlUndo_endGroup();
    EXPECT_EQ(dgnhost_undoStepCount(), 1);
    EXPECT_EQ(colourAt(5), 0);
    EXPECT_EQ(mdlUndo_undo(), SUCCESS);
    EXPECT_EQ(colourAt(1), 1);
    EXPECT_EQ(colourAt(5), 1);
    // 0 and not -1: the added element can still be read after the undo, but is flagged as deleted.
    EXPECT_EQ(colourAt(added), 0);
}

TEST_F(UndoJournal, AComplexElementRewrittenComesBackWithItsComponents)
{
    MSElementDescr* chain = nullptr;
    ASSERT_NE(mdlElmdscr_read(&chain, 2, model, 0, nullptr), 0u);
    UInt32 colour = 6;
    mdlElement_setSymbology(&chain->h.firstComponent->el, &colour, nullptr, nullptr);
    // The second component goes.
    MSElementDescr* second = chain->h.firstComponent->h.next;
    // Unlinked before it is freed, so that neither the rewrite nor the later freeing of the chain
    // reaches released memory.
    chain->h.firstComponent->h.next = nullptr;
    mdlElmdscr_freeAll(&second);
    ASSERT_NE(mdlElmdscr_rewriteByModelRef(chain, 2, model), 0u);
    mdlElmdscr_freeAll(&chain);
    // A single undo must bring back both the recoloured first component and the dropped second
    // one, so two colours of 1 are expected.
    EXPECT_EQ(mdlUndo_undo(), SUCCESS);
    ASSERT_NE(mdlElmdscr_read(&chain, 2, model, 0, nullptr), 0u);
    std::vector<int> colours;
    for (MSElementDescr* c = chain->h.firstComponent; c; c = c->h.next) {
        UInt32 value = 0;
        mdlElement_getSymbology(&value, nullptr, nullptr, &c->el);
        colours.push_back(static_cast<int>(value));
    }
    mdlElmdscr_freeAll(&chain);
    EXPECT_EQ(colours, (std::vector<int>{1, 1}));
}

TEST_F(UndoJournal, UndoToTheMarkUndoesTheStepsAfterIt)
{
    recolour(1, 7);
    // The mark falls after the first step. Undoing to it takes back 9 and then 8 on element 5,
    // leaving 1, while element 1 keeps the 7 set before the mark.
    mdlUndo_setMark();
    recolour(5, 8);
    recolour(5, 9);
    EXPECT_EQ(mdlUndo_undoToMark(), SUCCESS);
    EXPECT_EQ(colourAt(5), 1);
    EXPECT_EQ(colourAt(1), 7);
    // No mark left: every step.
    EXPECT_EQ(mdlUndo_undoToMark(), SUCCESS);
    EXPECT_EQ(colourAt(1), 1);
    // The previous call used up the remaining step, so there is nothing left to undo.
    EXPECT_EQ(mdlUndo_undoToMark(), ERROR);
}

}  // namespace
