// The editor's combo-box hook in the V8i configuration: its item-type step on
// the colour value answers 0x8000 (the V8i hosts have no item types) and the
// hook goes on to synchronise the colour picker with the feature's level.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fteHooks.h"
#include "fteHooksPickers.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlLevelAccess.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {

constexpr int PICKER_DIALOG = 992;
constexpr int COLOUR_PICKER = 38008;

struct V8iComboStep : ::testing::Test
{
    DgnModelRef* model = nullptr;
    LevelId kerb = 0;

    void SetUp() override
    {
        std::memset(&symbologyDialog, 0, sizeof symbologyDialog);
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
        mainHooks_publishHooks();
        model = mdlModelRef_getActive();
        ASSERT_EQ(mdlLevel_create(&kerb, model, u"Kerb", LEVEL_NULL_CODE, LEVEL_NULL_ID), SUCCESS);
        ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 3, 0, 2), SUCCESS);
        std::strcpy(symbologyDialog.symbology.levelName, "Kerb");
        symbologyDialog.levelToggle = 1;
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        dgnhost_resetActiveModel();
        std::memset(&symbologyDialog, 0, sizeof symbologyDialog);
    }
    // The text of the picker's first entry, its "ByLevel".
    static std::string byLevelEntry(MSDialog* dialog)
    {
        ListModel* list = mdlDialog_comboBoxGetListModelP(fteHooks_findItem(dialog, DITEM_ComboBox, COLOUR_PICKER));
        const WChar* text = nullptr;
        if (!list || mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, 0, 0), &text) != SUCCESS)
            return "<none>";
        return testSupport::utf8(text);
    }
};

TEST_F(V8iComboStep, TheHookGoesOnToSynchroniseTheColourPickerWithTheLevel)
{
    const DialogItemDefinition items[] = {
        {DITEM_ComboBox, COLOUR_PICKER, nullptr, nullptr, 5, 5, 100, 12, FTEHOOKS_COMBOBOX, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(PICKER_DIALOG, u"Pickers", items, 1), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, PICKER_DIALOG);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(byLevelEntry(dialog), "ByLevel (3)");

    ASSERT_EQ(mdlLevel_setSymbology(model, kerb, 5, 0, 2), SUCCESS);
    ASSERT_EQ(mdlDialog_itemsSynch(dialog), SUCCESS);
    EXPECT_EQ(byLevelEntry(dialog), "ByLevel (5)");
}

}  // namespace
