// The locate tools' pre-locate filters: orphan cells, named cells and shared
// cells, shared-cell definitions, and actions other than a plain locate.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "mdlCell.h"
#include "mdlElement.h"
#include "mdlModelRef.h"
#include "mdlSharedCell.h"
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
}  // namespace
