// The switches that change what merging and saving do: the configuration's
// "shapes as linear" switch deciding whether a linear and a shape feature
// merge, and the merge-all flag writing the joined tree as one dictionary.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fDict.h"
#include "fteMerge.h"
#include "fteSave.h"
#include "msDialogDriver.h"
#include "usersTypes.h"

namespace {

using testSupport::utf8;
using testSupport::wide;
namespace fs = std::filesystem;

struct MergeSaveSwitches : FteEditorFixture
{
    testSupport::TempDir temp{"fteMergeSaveSwitches"};
    void SetUp() override
    {
        FteEditorFixture::SetUp();
        std::strcpy(gSettings.Discipline, "Roads");
        gSettings.biDisciplineLogin = 1;
        dgnhost_clearMessageBoxes();
    }
    void selectRows(const std::vector<int>& rows)
    {
        ASSERT_EQ(dgnhost_selectListRows(editor, FTEDIALOG_LISTBOX, rows), SUCCESS);
    }
    FEATURE_TABLE_INFO* info(int index)
    {
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, index));
    }
    // A second loaded table "Signs" holding one feature "Stop".
    void loadSigns()
    {
        TLLIB_SYMBOLOGYFEATURE* signs = featureTable_createList(u"Signs");
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, "Stop");
        body.featureType = FEATURE_TYPE_CELL;
        body.keyinOrder = -1;
        feature_addNewUnderFeature(signs, &body, signs, 0);
        root->next = signs;
        signs->prev = root;
        featureTable_addListIds(gSettings.featureTableRoot);
        FEATURE_TABLE_INFO record{};
        std::strcpy(record.cShortNameA, "Signs");
        record.root = signs;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &record);
    }
};

}  // namespace

TEST_F(MergeSaveSwitches, ALinearAndAShapeFeatureMergeOnlyWithTheShapesAsLinearSwitch)
{
    struct Case
    {
        int shapesAsLinear;
        int result;
        std::string outline;
        std::string told;
    };
    const Case cases[] = {
        {0, 0x8000, "Roads\n  Kerbs\n  Lane\n  Verge\n",
         "No rows were merged, as the two selected features have incompatible feature types."},
        {1, 0, "Roads\n  Kerbs\n  Lane\n", "Successfully merged 1 features."},
    };
    feature(3)->settings.featureType = FEATURE_TYPE_SHAPE;  // Verge
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        gSettings.config.bCheckShapesAsLinear = c.shapesAsLinear;
        selectRows({2, 3});
        dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
        EXPECT_EQ(fte_mergeSelectedKeyin(u""), c.result) << c.shapesAsLinear;
        EXPECT_EQ(featureTreeOutline(), c.outline) << c.shapesAsLinear;
        ASSERT_EQ(boxTexts().size(), 2u) << c.shapesAsLinear;
        EXPECT_EQ(boxTexts()[0], "Merge the selected feature into feature\n 'Roads.Lane'?");
        EXPECT_EQ(boxTexts()[1], c.told);
        EXPECT_EQ(dgnhost_listSelectedRows(editor, FTEDIALOG_LISTBOX), (std::vector<int>{2}));
    }
}

TEST_F(MergeSaveSwitches, MergeAllWritesTheJoinedTreeToTheOneTargetAndStopsThere)
{
    loadSigns();
    info(1)->biModified = 1;
    info(2)->biModified = 1;
    const fs::path target = temp.path() / "All.dict";
    EXPECT_EQ(fte_fileSaveActive(gSettings.featureTableInfoList, wide(target.string()).c_str(), true), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // Every table's features, the first table's and then those of Signs.
    EXPECT_EQ(dictionaryTree(target), "Kerbs\nLane\nVerge\nStop\n");
    // Only the target was written, nothing named after either table.
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(temp.path()))
        written.push_back(entry.path().filename().string());
    EXPECT_EQ(written, (std::vector<std::string>{"All.dict"}));
    // The first record is the one written; the walk stopped after it.
    EXPECT_EQ(info(1)->biModified, 0);
    EXPECT_EQ(info(2)->biModified, 1);

    // Without the flag each table goes to its own file in the target's folder.
    fs::remove(target);
    EXPECT_EQ(fte_fileSaveActive(gSettings.featureTableInfoList, wide(target.string()).c_str(), false), 0);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(dictionaryTree(temp.path() / "Roads.dict"), "Kerbs\nLane\nVerge\n");
    EXPECT_EQ(dictionaryTree(temp.path() / "Signs.dict"), "Stop\n");
    EXPECT_EQ(info(2)->biModified, 0);
}
