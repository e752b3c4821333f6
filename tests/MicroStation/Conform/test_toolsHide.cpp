// Showing only the elements like the current error: the matches of a
// feature that match no loaded feature become the view's display set;
// components of complex elements are counted and reported.
#include "conformTestSupport.h"
#include "featureTable.h"
#include "mdlLocate.h"
#include "mdlSelect.h"
#include "mdlView.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "toolsHide.h"

using namespace conformTest;

namespace {

struct ShowMatching : ConformFixture
{
    // The feature built from the current error is not one of the loaded
    // tables' features.
    TLLIB_SYMBOLOGYFEATURE* errorList = nullptr;
    TLLIB_SYMBOLOGYFEATURE* road = nullptr;
    void SetUp() override
    {
        ConformFixture::SetUp();
        gSettings.config.bCheckComplexComponents = 1;
        errorList = featureTable_createList(u"Error");
        road = addFeature(errorList, errorList, body("Road", FEATURE_TYPE_LINEAR, "Roads", 3));
        dgnhost_resetOutput();
    }
    void TearDown() override
    {
        mdlSelect_freeAll();
        mdlDisplaySet_clear();
        featureTable_destroyList(&errorList);
        ConformFixture::TearDown();
    }
};

TEST_F(ShowMatching, ComponentsAreReportedOnceOrByTheirNumber)
{
    struct Case
    {
        const char* elements;
        int shown;
        std::string message;  // empty: none
    };
    const Case cases[] = {
        {"el 1 type=line lv=65 co=3 start=0,0 end=10,0\n", 1, ""},
        {"el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 2 type=chain lv=65\n"
         "  el 3 type=line lv=66 co=1 start=0,0 end=1,0\n"
         "  el 4 type=line lv=65 co=3 start=1,0 end=2,0\n",
         1, "One component element cannot be displayed by Trelvamond"},
        {"el 2 type=chain lv=65\n"
         "  el 3 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "  el 4 type=line lv=65 co=3 start=1,0 end=2,0\n",
         0, "2 component elements cannot be displayed by Trelvamond"},
    };
    for (const Case& c : cases) {
        open(c.elements);
        dgnhost_resetOutput();
        EXPECT_EQ(toolsHide_showMatchingFeatures(road, model, false, 0), c.shown) << c.elements;
        const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
        if (c.message.empty()) {
            EXPECT_EQ(entry, nullptr);
        } else {
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(utf8(entry->brief.c_str()), c.message);
            EXPECT_EQ(entry->priority, OUTPUTMESSAGE_PRIORITY_Warning);
        }
        // Not in select mode: the selection is freed, the display set kept.
        EXPECT_EQ(mdlDisplaySet_isActive(), c.shown > 0) << c.elements;
        UInt32* positions = nullptr;
        DgnModelRefP* models = nullptr;
        int count = -1;
        mdlSelect_returnPositions(&positions, &models, &count);
        EXPECT_EQ(count, 0);
        mdlDisplaySet_clear();
    }
}
}  // namespace
