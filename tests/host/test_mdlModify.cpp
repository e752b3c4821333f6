// The element-modify walk: what each status bit of the modify function
// makes the walk write.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlModify.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {

// The function's answers, by the order of the elements offered; the colour
// it gives an element it replaces; the ids offered.
struct Script
{
    // Entry i answers the i-th call. Calls past the end get MODIFY_STATUS_NOCHANGE, so an empty
    // list just records what is offered.
    std::vector<int> answers;
    UInt32 colour = 9;
    std::vector<UInt64> offered;
    // Belongs to the script until answer hands it to the walk, which then takes it over.
    MSElementDescr* replacement = nullptr;
};

// Plays back the script behind params. The count of ids already offered picks the next answer, and
// the element or the new descriptor is changed to match that answer's bits before the walk sees
// them.
int answer(MSElement* element, void* params, DgnModelRef*, MSElementDescr*, MSElementDescr** newDescriptor)
{
    Script* script = static_cast<Script*>(params);
    // Taken before the push below, so the first call reads answers[0].
    size_t index = script->offered.size();
    script->offered.push_back(mdlElement_getID(element));
    int bits = index < script->answers.size() ? script->answers[index] : MODIFY_STATUS_NOCHANGE;
    // Each bit is tested by itself, so REPLACE combined with ABORT still recolours the element
    // before the walk stops.
    if (bits & MODIFY_STATUS_REPLACE)
        mdlElement_setSymbology(element, &script->colour, nullptr, nullptr);
    if (bits & MODIFY_STATUS_REPLACEDSCR) {
        *newDescriptor = script->replacement;
        // Handed over once. A second REPLACEDSCR answer would give a null descriptor, not the same
        // pointer again.
        script->replacement = nullptr;
    }
    return bits;
}

// Loads a small design afresh for each test: a line, a chain of two lines and a line with flags
// set, which the lock test uses. The tests pass 1, 2 and 5 as positions and expect the same
// numbers as ids. All elements start with colour 1, so a 9 can only come from answer.
struct ModifyWalk : ::testing::Test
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
                                         "el 5 type=line lv=64 co=1 fl=0x1800 start=0,5 end=10,5\n"
                                         "end\n",
                                         nullptr),
                  SUCCESS);
        model = mdlModelRef_getActive();
    }
    UInt32 colourAt(UInt32 position)
    {
        MSElement element;
        UInt32 colour = 0;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(mdlElement_read(&element, model, position), SUCCESS);
        mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        return colour;
    }
    // The colours of the chain's components.
    std::vector<UInt32> componentColours(UInt32 position)
    {
        std::vector<UInt32> colours;
        MSElementDescr* chain = nullptr;
        EXPECT_NE(mdlElmdscr_read(&chain, position, model, 0, nullptr), 0u);
        // A failed read above does not end the function, so a null chain must give an empty list
        // here and not be followed.
        for (MSElementDescr* c = chain ? chain->h.firstComponent : nullptr; c; c = c->h.next) {
            UInt32 colour = 0;
            mdlElement_getSymbology(&colour, nullptr, nullptr, &c->el);
            colours.push_back(colour);
        }
        mdlElmdscr_freeAll(&chain);
        return colours;
    }
};

TEST_F(ModifyWalk, ReplaceRewritesTheElementAndNoChangeLeavesIt)
{
    Script script{{MODIFY_STATUS_REPLACE}};
    UInt32 position = 0;
    // The walk reports where the element now lies, and the colour is read back there without
    // assuming that it stayed at 1.
    EXPECT_EQ(mdlModify_elementSingle(model, 1, MODIFY_REQUEST_HEADERS, false, answer, &script, &position),
              MODIFY_STATUS_REPLACE);
    EXPECT_EQ(colourAt(position), 9u);
    // Colour 7 is not applied, since answer recolours only on REPLACE. The 9 from the first walk
    // must survive.
    Script unchanged{{MODIFY_STATUS_NOCHANGE}, 7};
    EXPECT_EQ(mdlModify_elementSingle(model, position, MODIFY_REQUEST_HEADERS, false, answer, &unchanged, nullptr),
              MODIFY_STATUS_NOCHANGE);
    EXPECT_EQ(colourAt(position), 9u);
}

TEST_F(ModifyWalk, ComponentsAreOfferedOnRequestAndAbortStopsTheWalk)
{
    // Headers only: the chain itself.
    Script headers;
    mdlModify_elementSingle(model, 2, MODIFY_REQUEST_HEADERS, false, answer, &headers, nullptr);
    EXPECT_EQ(headers.offered, (std::vector<UInt64>{2}));
    // Both, the header first; the first component replaced, then the walk
    // stops: the second component is not offered, what was changed is written.
    Script both{{MODIFY_STATUS_NOCHANGE, MODIFY_STATUS_REPLACE | MODIFY_STATUS_ABORT}};
    UInt32 position = 0;
    // The result joins the bits of the answers: NOCHANGE for header 2, then REPLACE and ABORT for
    // component 3. Component 4 keeps its 1, which gives {9, 1}.
    EXPECT_EQ(mdlModify_elementSingle(model, 2, MODIFY_REQUEST_HEADERS | MODIFY_REQUEST_COMPONENTS, false, answer,
                                      &both, &position),
              MODIFY_STATUS_REPLACE | MODIFY_STATUS_ABORT);
    EXPECT_EQ(both.offered, (std::vector<UInt64>{2, 3}));
    EXPECT_EQ(componentColours(position), (std::vector<UInt32>{9, 1}));
}

TEST_F(ModifyWalk, FailWritesNothingOfTheWalk)
{
    // Component 3 is recoloured and accepted before component 4 fails. The chain must still read
    // {1, 1}, so the earlier replacement may not reach the model ahead of the last answer.
    Script script{{MODIFY_STATUS_REPLACE, MODIFY_STATUS_FAIL}};
    EXPECT_EQ(mdlModify_elementSingle(model, 2, MODIFY_REQUEST_COMPONENTS, false, answer, &script, nullptr),
              MODIFY_STATUS_REPLACE | MODIFY_STATUS_FAIL);
    EXPECT_EQ(script.offered, (std::vector<UInt64>{3, 4}));
    EXPECT_EQ(componentColours(2), (std::vector<UInt32>{1, 1}));
}

TEST_F(ModifyWalk, DeleteRemovesAComponentOrTheElement)
{
    // Only component 3 is answered with DELETE. Component 4 runs past the script, gets NOCHANGE
    // and is the one left.
    Script component{{MODIFY_STATUS_DELETE}};
    UInt32 position = 0;
    EXPECT_EQ(mdlModify_elementSingle(model, 2, MODIFY_REQUEST_COMPONENTS, false, answer, &component, &position),
              MODIFY_STATUS_DELETE);
    EXPECT_EQ(componentColours(position).size(), 1u);
    Script whole{{MODIFY_STATUS_DELETE}};
    EXPECT_EQ(mdlModify_elementSingle(model, 1, MODIFY_REQUEST_HEADERS, false, answer, &whole, &position),
              MODIFY_STATUS_DELETE);
    // With the whole element gone there is no place to report, so the position comes back as 0.
    EXPECT_EQ(position, 0u);
    MSElement element;
    // Either outcome counts as deleted: the read fails, or it yields an element flagged as
    // deleted. The flags are looked at only after a successful read.
    EXPECT_TRUE(mdlElement_read(&element, model, 1) != SUCCESS || (element.ehdr.flags & ELMFLAG_Deleted));
}

TEST_F(ModifyWalk, ANewDescriptorReplacesTheWholeElement)
{
    Script script{{MODIFY_STATUS_REPLACEDSCR}};
    ASSERT_NE(mdlElmdscr_read(&script.replacement, 1, model, 0, nullptr), 0u);
    UInt32 colour = 4;
    mdlElement_setSymbology(&script.replacement->el, &colour, nullptr, nullptr);
    UInt32 position = 0;
    EXPECT_EQ(mdlModify_elementSingle(model, 2, MODIFY_REQUEST_HEADERS | MODIFY_REQUEST_COMPONENTS, false, answer,
                                      &script, &position),
              MODIFY_STATUS_REPLACEDSCR);
    // The walk stopped at once; the chain became the line.
    EXPECT_EQ(script.offered, (std::vector<UInt64>{2}));
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, position), SUCCESS);
    EXPECT_EQ(mdlElement_getType(&element), ELMTYPE_Line);
    EXPECT_EQ(colourAt(position), 4u);
}

TEST_F(ModifyWalk, LockedElementsOnlyWhenAllowed)
{
    Script refused{{MODIFY_STATUS_REPLACE}};
    // The refusal comes before the function is called: -1 is returned and no id is recorded.
    // Passing true as the fourth argument lets the same element through.
    EXPECT_EQ(mdlModify_elementSingle(model, 5, MODIFY_REQUEST_HEADERS, false, answer, &refused, nullptr), -1);
    EXPECT_TRUE(refused.offered.empty());
    Script allowed{{MODIFY_STATUS_REPLACE}};
    UInt32 position = 0;
    EXPECT_EQ(mdlModify_elementSingle(model, 5, MODIFY_REQUEST_HEADERS, true, answer, &allowed, &position),
              MODIFY_STATUS_REPLACE);
    EXPECT_EQ(colourAt(position), 9u) << position;
}

TEST_F(ModifyWalk, TheWalkOverADescriptorChangesOnlyTheDescriptor)
{
    MSElementDescr* chain = nullptr;
    ASSERT_NE(mdlElmdscr_read(&chain, 2, model, 0, nullptr), 0u);
    Script script{{MODIFY_STATUS_NOCHANGE, MODIFY_STATUS_REPLACE}};
    // Component 3 is left alone and component 4 replaced, so the new colour is looked for in the
    // second component. The model's own chain still reads {1, 1}, and the descriptor stays with
    // the caller, who frees it.
    EXPECT_EQ(mdlModify_elementDescr(&chain, model, MODIFY_REQUEST_COMPONENTS, answer, &script), MODIFY_STATUS_REPLACE);
    UInt32 colour = 0;
    mdlElement_getSymbology(&colour, nullptr, nullptr, &chain->h.firstComponent->h.next->el);
    EXPECT_EQ(colour, 9u);
    EXPECT_EQ(componentColours(2), (std::vector<UInt32>{1, 1}));
    mdlElmdscr_freeAll(&chain);
}

}  // namespace
