// The locate tools' pre-locate filters: orphan cells, named cells and shared
// cells, shared-cell definitions, and actions other than a plain locate.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlModelRef.h"
#include "mdlSharedCell.h"
#include "mdlSelect.h"
#include "msOutput.h"
#include "locate.h"
#include "msModel.h"
#include "testSupport.h"
#include "toolsLocate.h"

namespace {

struct LocateFilters : ::testing::Test
{
    testSupport::TempDir temp{"locateFilters"};
    DgnModelRef* model = nullptr;
    MSElement named{}, orphan{}, line{}, shared{}, definition{};
    void SetUp() override
    {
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
        ASSERT_EQ(mdlSharedCell_fromCellHeader(&shared, &named, nullptr), SUCCESS);
        ASSERT_EQ(mdlElement_init(&definition, ELMTYPE_SharedCellDef, false), SUCCESS);
    }
    void TearDown() override
    {
        toolsLocate_setFilterSwitches(false, false);
        dgnhost_resetActiveModel();
    }
};

TEST_F(LocateFilters, CellFilterTakesOnlyNamedCells)
{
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
    const Case cases[] = {
        {false, false, &orphan, TOOLSLOCATE_FILTER_REJECT},
        {true, false, &orphan, TOOLSLOCATE_FILTER_NEUTRAL},
        {false, false, &definition, TOOLSLOCATE_FILTER_REJECT},
        {false, true, &definition, TOOLSLOCATE_FILTER_NEUTRAL},
        {false, false, &named, TOOLSLOCATE_FILTER_NEUTRAL},
        {false, false, &line, TOOLSLOCATE_FILTER_NEUTRAL},
    };
    for (const Case& c : cases) {
        toolsLocate_setFilterSwitches(c.allowOrphans, c.anySelectable);
        EXPECT_EQ(toolsLocate_generalFilter(TOOLSLOCATE_ACTION_LOCATE, c.element, model), c.answer)
            << mdlElement_getType(c.element) << " " << c.allowOrphans << c.anySelectable;
    }
    toolsLocate_setFilterSwitches(false, false);
    EXPECT_EQ(toolsLocate_generalFilter(2, &orphan, model), TOOLSLOCATE_FILTER_NEUTRAL);
}
// What the locate function saw: its calls and the prompt field meanwhile.
struct Seen
{
    int calls = 0;
    int interactive = 0;
    std::string prompt;
};
Seen seen;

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
    std::string text = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n";
    for (int i = 1; i <= 41; ++i)
        text += "el " + std::to_string(i) + " type=line lv=64 start=0,0,0 end=1,0,0\n";
    std::ofstream(temp / "many.dgn.txt") << text << "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "many.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    DgnModelRef* model = mdlModelRef_getActive();
    for (int count : {40, 41}) {
        mdlSelect_freeAll();
        for (int i = 1; i <= count; ++i)
            mdlSelect_addElement(UInt32(i), model, false);
        dgnhost_resetOutput();
        seen = Seen{};
        EXPECT_EQ(locate_acceptFunc(recordCall, 0, nullptr), count);
        EXPECT_EQ(seen.calls, count);
        EXPECT_EQ(seen.interactive, 0);
        EXPECT_EQ(seen.prompt, count == 40 ? "" : "Processing selection set... Press <RESET> to cancel") << count;
    }
    // Without a selection set: the picked element, interactively.
    mdlSelect_freeAll();
    seen = Seen{};
    EXPECT_EQ(locate_acceptFunc(recordCall, 5, model), 1);
    EXPECT_EQ(seen.interactive, 1);
    dgnhost_resetActiveModel();
}
}  // namespace
