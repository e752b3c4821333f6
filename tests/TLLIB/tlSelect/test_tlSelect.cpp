// The selection set through the product library: by position, by element
// reference, by parallel arrays; and the model behind a model reference.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <vector>

#include "elementRef.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "SelectionSetManager.h"
#include "SelectionSetManagerDriver.h"
#include "tlModelRef.h"
#include "tlSelect.h"

namespace {

using testSupport::utf8;

// The design is written to a real file and opened from there, not loaded from text, because the
// last test opens the same file again as read-only.
struct SelectionSets : ::testing::Test
{
    testSupport::TempDir temp{"tlSelect"};
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        // The selection set is a single shared object reached through GetManager, so it outlives a
        // fixture and is emptied both before and after each test.
        dgnhost_resetSelectionSet();
        const char* text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "el 1 type=line start=0,0,0 end=1,0,0\n"
                           "el 2 type=line start=0,0,0 end=2,0,0\n"
                           "el 3 type=line start=0,0,0 end=3,0,0\n"
                           "end\n";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is opened below.
        std::ofstream(temp / "main.dgn") << text;
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        // The set is emptied first, while the elements it refers to still belong to the active
        // model.
        dgnhost_resetSelectionSet();
        dgnhost_resetActiveModel();
    }
    // The positions come back in the order of the set, not of the file: selecting 3 and then 1
    // gives 3, 1.
    std::vector<UInt32> selected()
    {
        std::vector<UInt32> out;
        SelectionSetManager& set = SelectionSetManager::GetManager();
        for (UInt32 i = 0; i < set.NumSelected(); ++i) {
            ElementRef element = nullptr;
            set.GetElement(i, &element, nullptr);
            out.push_back(elementRef_getFilePos(element));
        }
        return out;
    }
};

TEST_F(SelectionSets, ByPositionAndByReference)
{
    EXPECT_EQ(tlSelect_addElement(3, model, true), 0);
    EXPECT_EQ(tlSelect_addElement(7, model, false), ERROR);
    EXPECT_TRUE(tlSelect_isElementSelected(3, model));
    EXPECT_FALSE(tlSelect_isElementSelected(1, model));
    // The reference is looked up in the model behind the model reference, as positions are
    // numbered per model.
    ElementRef first = dgnModel_findElementByFilePos(tlModelRef_getModelP(model), 1);
    EXPECT_FALSE(tlSelect_isElementRefSelected(first, model));
    EXPECT_EQ(tlSelect_addByElementRef(first, model, true), 0);
    EXPECT_TRUE(tlSelect_isElementRefSelected(first, model));
    EXPECT_EQ(selected(), (std::vector<UInt32>{3, 1}));
    EXPECT_EQ(tlSelect_removeByElementRef(first, model, false), 0);
    // Removing what is not selected is an error and not a silent success, for references and
    // positions alike.
    EXPECT_EQ(tlSelect_removeByElementRef(first, model, false), ERROR);
    EXPECT_EQ(tlSelect_removeElement(3, model, false), 0);
    EXPECT_EQ(tlSelect_removeElement(3, model, false), ERROR);
    EXPECT_FALSE(tlSelect_isElementSelected(3, model));
    EXPECT_FALSE(mdlSelect_isActive());
}

TEST_F(SelectionSets, ParallelArrays)
{
    const UInt32 positions[] = {2, 9, 1};
    DgnModelRef* const models[] = {model, model, model};
    EXPECT_EQ(tlSelect_setElements(positions, models, 3, true), 0);  // the missing 9 is passed over
    EXPECT_EQ(selected(), (std::vector<UInt32>{2, 1}));
    // Refused calls leave the set as it was.
    EXPECT_EQ(tlSelect_setElements(positions, models, 0, false), 0x8000);
    EXPECT_EQ(tlSelect_setElements(positions, models, -1, false), 0x8000);
    EXPECT_EQ(tlSelect_setElements(nullptr, models, 3, false), 0x8000);
    EXPECT_EQ(tlSelect_setElements(positions, nullptr, 3, false), 0x8000);
    EXPECT_EQ(selected(), (std::vector<UInt32>{2, 1}));
    // With a count of 1 the call sees just position 2, which is already selected. Afterwards 2 is
    // gone and 1 remains, so the call switches a selected element off and does not replace the
    // set.
    EXPECT_EQ(tlSelect_setElements(positions, models, 1, false), 0);
    EXPECT_EQ(selected(), (std::vector<UInt32>{1}));
}

TEST_F(SelectionSets, TheModelOfAModelReferenceAndWhetherItIsReadOnly)
{
    EXPECT_EQ(tlModelRef_getModelP(model), mdlModelRef_getDgnModel(model));
    EXPECT_NE(tlModelRef_getModelP(model), nullptr);
    EXPECT_EQ(tlModelRef_getModelP(nullptr), nullptr);
    EXPECT_FALSE(tlModelRef_isReadOnly(model));
    // Without a model reference the answer is read-only, so a caller that asks before writing is
    // turned away.
    EXPECT_TRUE(tlModelRef_isReadOnly(nullptr));
    ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn").u16string().c_str(), nullptr, true), SUCCESS);
    // The active model is asked for again, since the pointer from SetUp belongs to the earlier
    // opening of the file.
    EXPECT_TRUE(tlModelRef_isReadOnly(mdlModelRef_getActive()));
}

}  // namespace
