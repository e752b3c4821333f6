// The locate tools' pre-locate filters (orphan cells, named cells and shared
// cells, shared-cell definitions, actions other than a plain locate), the
// accept over a selection set, and the editor's element readers (tags,
// user data, item types).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "locate.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "mdlSharedCell.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "testSupport.h"
#include "toolsLocate.h"

#include <cstring>

namespace {

// Three elements are read from a design file and two are made in memory, so the filters meet a
// named cell, a nameless (orphan) cell, a line, a shared cell and a shared-cell definition.
struct LocateFilters : ::testing::Test
{
    testSupport::TempDir temp{"locateFilters"};
    DgnModelRef* model = nullptr;
    MSElement named{}, orphan{}, line{}, shared{}, definition{};
    void SetUp() override
    {
        // The numbers after "el" are the positions read below. Components take positions too, so
        // the second cell is at 3 and the loose line at 5. The temporary stream closes at the end
        // of the statement, so the file is complete before it is opened.
        std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                                "el 1 type=cell name=\"DOOR\" lv=64\n"
                                                "  el 2 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                                "el 3 type=cell lv=64\n"
                                                "  el 4 type=line lv=64 start=0,0,0 end=1,0,0\n"
                                                "el 5 type=line lv=64 start=0,0,0 end=1,0,0\nend\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = mdlModelRef_getActive();
        ASSERT_EQ(mdlElement_read(&named, model, 1), SUCCESS);
        ASSERT_EQ(mdlElement_read(&orphan, model, 3), SUCCESS);
        ASSERT_EQ(mdlElement_read(&line, model, 5), SUCCESS);
        // Made from the header of the named cell, so that header must have been read before.
        ASSERT_EQ(mdlSharedCell_fromCellHeader(&shared, &named, nullptr), SUCCESS);
        ASSERT_EQ(mdlElement_init(&definition, ELMTYPE_SharedCellDef, false), SUCCESS);
    }
    void TearDown() override
    {
        // The switches outlive the test that sets them. Left on, they would let orphans or
        // definitions through in a later test.
        toolsLocate_setFilterSwitches(false, false);
        dgnhost_resetActiveModel();
    }
};

TEST_F(LocateFilters, CellFilterTakesOnlyNamedCells)
{
    // A cell that passes gets the neutral answer, not an acceptance: the filter can only take
    // elements away. The orphan is a cell by type, so its rejection shows that the name is looked
    // at as well.
    const std::pair<const MSElement*, int> cases[] = {
        {&named, TOOLSLOCATE_FILTER_NEUTRAL},
        {&shared, TOOLSLOCATE_FILTER_NEUTRAL},
        {&orphan, TOOLSLOCATE_FILTER_REJECT},
        {&line, TOOLSLOCATE_FILTER_REJECT},
    };
    for (const auto& [element, answer] : cases)
        EXPECT_EQ(toolsLocate_cellFilter(TOOLSLOCATE_ACTION_LOCATE, element, model), answer)
            << mdlElement_getType(element);
    // Other actions and no element are left to the host.
    EXPECT_EQ(toolsLocate_cellFilter(1, &line, model), TOOLSLOCATE_FILTER_NEUTRAL);
    EXPECT_EQ(toolsLocate_cellFilter(TOOLSLOCATE_ACTION_LOCATE, nullptr, model), TOOLSLOCATE_FILTER_NEUTRAL);
}

TEST_F(LocateFilters, GeneralFilterBySwitches)
{
    struct Case
    {
        bool allowOrphans;
        bool anySelectable;
        const MSElement* element;
        int answer;
    };
    // Each switch lifts one rejection: allowOrphans that of the nameless cell, anySelectable that
    // of the shared-cell definition. The named cell and the line pass with both switches off.
    const Case cases[] = {
        {false, false, &orphan, TOOLSLOCATE_FILTER_REJECT},     {true, false, &orphan, TOOLSLOCATE_FILTER_NEUTRAL},
        {false, false, &definition, TOOLSLOCATE_FILTER_REJECT}, {false, true, &definition, TOOLSLOCATE_FILTER_NEUTRAL},
        {false, false, &named, TOOLSLOCATE_FILTER_NEUTRAL},     {false, false, &line, TOOLSLOCATE_FILTER_NEUTRAL},
    };
    for (const Case& c : cases) {
        toolsLocate_setFilterSwitches(c.allowOrphans, c.anySelectable);
        EXPECT_EQ(toolsLocate_generalFilter(TOOLSLOCATE_ACTION_LOCATE, c.element, model), c.answer)
            << mdlElement_getType(c.element) << " " << c.allowOrphans << c.anySelectable;
    }
    toolsLocate_setFilterSwitches(false, false);
    // With both switches off this orphan is rejected for a plain locate, so the neutral answer
    // here can come only from the action.
    EXPECT_EQ(toolsLocate_generalFilter(2, &orphan, model), TOOLSLOCATE_FILTER_NEUTRAL);
}
// What the locate function saw: its calls and the prompt field meanwhile.
struct Seen
{
    int calls = 0;
    int interactive = 0;
    std::string prompt;
};
// The callback has no parameter for a context, so it reports through this global. Put a fresh
// value in it before every accept, or the counts of two runs add up.
Seen seen;

// The prompt is read during the call because it matters only while the selection is being worked
// through. After several calls the field holds what the last one saw.
bool recordCall(UInt32, DgnModelRef*, bool interactive)
{
    ++seen.calls;
    seen.interactive += interactive;
    seen.prompt = testSupport::utf8(dgnhost_getMessageField(MSG_FIELD_Prompt));
    return false;
}

TEST(LocateAccept, CompletionBarFromFortyOneSelectedElements)
{
    testSupport::TempDir temp{"locateAccept"};
    // Element i is written as the i-th line after the header, so its position equals i and the
    // loops below can select by number.
    std::string text = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n";
    for (int i = 1; i <= 41; ++i)
        text += "el " + std::to_string(i) + " type=line lv=64 start=0,0,0 end=1,0,0\n";
    std::ofstream(temp / "many.dgn.txt") << text << "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "many.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    DgnModelRef* model = mdlModelRef_getActive();
    // The two counts lie on either side of the limit: 40 elements run without the prompt, 41 show
    // it.
    for (int count : {40, 41}) {
        mdlSelect_freeAll();
        for (int i = 1; i <= count; ++i)
            mdlSelect_addElement(UInt32(i), model, false);
        // Clears the prompt of an earlier run, which recordCall would otherwise read as one of
        // this run.
        dgnhost_resetOutput();
        seen = Seen{};
        // Position 0 and a null model are enough here, as the elements come from the selection
        // set. The result is the number of elements handed over, although recordCall returns false
        // for each of them.
        EXPECT_EQ(locate_acceptFunc(recordCall, 0, nullptr), count);
        EXPECT_EQ(seen.calls, count);
        EXPECT_EQ(seen.interactive, 0);
        EXPECT_EQ(seen.prompt, count == 40 ? "" : "Processing selection set... Press <RESET> to cancel") << count;
    }
    // Without a selection set: the picked element, interactively.
    mdlSelect_freeAll();
    seen = Seen{};
    // With the selection set empty, the position and model passed in are used: one call, flagged
    // interactive, and a result of 1.
    EXPECT_EQ(locate_acceptFunc(recordCall, 5, model), 1);
    EXPECT_EQ(seen.interactive, 1);
    dgnhost_resetActiveModel();
}

// Each reader copies from `read`, what was found on an element, into `settings`, what the editor
// holds, as far as the toggles in `settings` ask for it. Both structures start zeroed, so a test
// sets only the fields it is about.
struct Readers : ::testing::Test
{
    TLLIB_SYMBOLOGYDIALOG* settings = new TLLIB_SYMBOLOGYDIALOG{};
    ELEMENT_SYMBOLOGY* read = new ELEMENT_SYMBOLOGY{};
    void SetUp() override
    {
        dgnhost_resetOutput();
        dgnhost_clearCommandQueue();
        // These checks are global settings. TearDown switches them off again so that later tests
        // do not inherit them.
        gSettings.config.bCheckAttachedTags = 1;
        gSettings.config.bCheckItemTypes = 1;
    }
    void TearDown() override
    {
        gSettings.config.bCheckAttachedTags = 0;
        gSettings.config.bCheckItemTypes = 0;
        delete settings;
        delete read;
    }
};

TEST_F(Readers, AnUntaggedElementChangesNothingAndOpensTheEditorsTags)
{
    // The toggle asks for the tag sets, so "Kept" survives because the element has no tags and not
    // because the copy was switched off.
    settings->tagSetsToggle = 1;
    std::strcpy(settings->symbology.tagSets, "Kept");
    EXPECT_EQ(toolsLocate_copyTags(settings, read), 0x8000);
    EXPECT_EQ(std::string(settings->symbology.tagSets), "Kept");
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(testSupport::utf8(entry->brief.c_str()), "Element is not tagged");
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    // Besides the message, the failed read queues one command, the one that opens the editor's
    // tags.
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03102200u);

    // A tagged element gives what the switches ask for.
    read->tagCount = 2;
    std::strcpy(read->tagSets, "Pipe");
    std::strcpy(read->tagValues, "1`DN150`1");
    settings->tagCountToggle = 1;
    EXPECT_EQ(toolsLocate_copyTags(settings, read), 0);
    EXPECT_EQ(std::string(settings->symbology.tagSets), "Pipe");
    // The count arrives together with an operator, here 2, so that the editor has a complete
    // comparison and not a bare number.
    EXPECT_EQ(settings->symbology.tagCount, 2);
    EXPECT_EQ(settings->symbology.tagCountOperator, 2);
    EXPECT_EQ(std::string(settings->symbology.tagValues), "");  // its switch is off
}

// The editor keeps at most 255 bytes. A stored length of 255 may therefore mean exactly 255 bytes
// or the beginning of more, and from that length on the match mode changes from 0 to 2.
TEST_F(Readers, UserDataOfTwoHundredAndFiftyFiveBytesIsComparedByItsStart)
{
    struct Case
    {
        uint32_t length;
        uint32_t copied;
        int mode;
    };
    settings->userDataToggle = 1;
    settings->userDataContentToggle = 1;
    read->userDataSignature = 0x5a5a;
    // Every byte holds its own index, so the last byte copied shows whether the copy went far
    // enough: index 253 for a length of 254, index 254 for both 255 and 256.
    for (uint32_t i = 0; i < 256; ++i)
        read->userData[i] = static_cast<uint8_t>(i);
    for (const Case& c : {Case{254, 254, 0}, Case{255, 255, 2}, Case{256, 255, 2}}) {
        read->userDataLength = c.length;
        EXPECT_EQ(toolsLocate_copyUserData(settings, read), 0);
        EXPECT_EQ(settings->symbology.userDataSignature, 0x5a5au);
        EXPECT_EQ(settings->symbology.userDataLength, c.copied) << c.length;
        EXPECT_EQ(settings->symbology.userDataMatchMode, c.mode) << c.length;
        EXPECT_EQ(settings->symbology.userData[c.copied - 1], static_cast<uint8_t>(c.copied - 1));
    }
}

// The same element is read twice, first without item types, which gives the error, a message and a
// queued key-in, and then with one property, which is copied as text.
TEST_F(Readers, ItemTypesOrTheEditorsItemTypeKeyin)
{
    settings->itemTypesToggle = 1;
    EXPECT_EQ(toolsLocate_copyItemTypes(settings, read), 0x8000);
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03102d05u);
    EXPECT_EQ(testSupport::utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()), "Element has no Item Types");
    std::strcpy(read->itemProperties, "Diameter,1,0,150");
    read->itemPropertyCount = 1;
    EXPECT_EQ(toolsLocate_copyItemTypes(settings, read), 0);
    EXPECT_EQ(std::string(settings->symbology.itemProperties), "Diameter,1,0,150");
}
}  // namespace
