// The dimension (48) and note (6) option dialogs opened from the editor,
// headless through the stand-in dialog manager: the range switches that
// cannot be on, the items shown with their checks, the text-size lock, the
// placement key-in and the uniform scaling of cell terminators.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <vector>

#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteDim.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"

namespace {
// Fixture for the option dialogs of one feature. SetUp builds a folder "Roads" with the child
// "Chainage" in the global settings, openAs gives the child its type and opens its dialog, and the
// tests then change symbologyDialog and let fteDim_updateDialog carry the change to the items.
// That state is global, so each test has to start from the cleared form made in SetUp.
struct DimPages : ::testing::Test
{
    RscFileHandle rsc = nullptr;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    // Points into the tree under root and is gone once TearDown destroys that tree. Tests that
    // need values present at opening write them here before openAs.
    TLLIB_SYMBOLOGYFEATURE* feature = nullptr;
    MSDialog* editor = nullptr;
    MSDialog* options = nullptr;

    void SetUp() override
    {
        // The globals outlive a test, so they are cleared before anything below writes into them.
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        // A fatal assertion inside a helper only leaves the helper; this wrapper makes SetUp stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        gSettings.storageMode = StorageMode_Database;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        fteDialog_setOpenedReadOnly(false);
        root = featureTable_createList(u"Roads");
        // With the folder open its child has a row of its own in the editor list; openAs counts on
        // that when it selects row 1, the one below the folder.
        root->flags |= FEATURE_FLAG_FOLDER_OPEN;
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, "Chainage");
        body.keyinOrder = -1;
        feature_addNewUnderFeature(root, &body, root, 0);
        feature = root->firstChild;
        // From here the tree is reachable through the settings as well as through root. TearDown
        // destroys it through the settings pointer only, so it goes once.
        gSettings.featureTableRoot = root;
        featureTable_addListIds(root);
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Roads");
        info.root = root;
        // The list has just been created without members, so there is no member to insert after
        // and the index is -1.
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    }
    void TearDown() override
    {
        // The dialogs go first, while the resource file they came from and the tree they show
        // still exist.
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        // Has to stay last: clearing earlier would lose the tree and list pointers that the two
        // calls above still need.
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Opens the editor with the feature as the type, selects it and opens
    // its option dialog.
    void openAs(FEATURE_TYPE type)
    {
        // The type must be set before the options open, because it decides which dialog appears:
        // FTEDIM_DIALOG_ID for a dimension, FTEDIM_NOTE_DIALOG_ID for a note.
        feature->settings.featureType = type;
        editor = mdlDialog_open(rsc, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(dgnhost_selectListRows(editor, FTEDIALOG_LISTBOX, {1}), SUCCESS);
        fteDialog_showOptions();
        options = fteDialog_getFeatureOptions(nullptr);
        ASSERT_NE(options, nullptr);
    }
    // An item of the option dialog or of one of its tab pages.
    RawItemHdr* item(int type, int id) const { return find(options, type, id); }
    // Searches depth first: each tab page is a dialog with items of its own, so the search calls
    // itself for it. The first item with both the type and the id wins; null means that neither
    // the dialog nor its pages have it.
    static RawItemHdr* find(MSDialog* dialog, int type, int id)
    {
        for (DialogItem* entry : dialog->items) {
            RawItemHdr* raw = entry->rawItemP;
            if (raw->itemType == type && raw->id == id)
                return raw;
            for (auto& page : raw->tabPages)
                if (RawItemHdr* inner = find(page.get(), type, id))
                    return inner;
        }
        return nullptr;
    }
    bool shown(int type, int id) const
    {
        RawItemHdr* raw = item(type, id);
        // A missing item is reported as a failure with its id. Without this the false returned
        // below would let an EXPECT_FALSE(shown(...)) pass for an item that does not exist.
        EXPECT_NE(raw, nullptr) << id;
        return raw && raw->visible;
    }
    bool enabled(int id) const
    {
        // Looks among toggle buttons only; the state of a text item has to be read through item().
        RawItemHdr* raw = item(DITEM_ToggleButton, id);
        EXPECT_NE(raw, nullptr) << id;
        return raw && raw->enabled;
    }
    // The user switches a check toggle of the option dialog; the settings
    // take the new switch first (as the item's binding does).
    void userSwitches(int toggle, int32_t TLLIB_SYMBOLOGYDIALOG::*check, bool on)
    {
        symbologyDialog.*check = on ? 1 : 0;
        RawItemHdr* raw = item(DITEM_ToggleButton, toggle);
        ASSERT_NE(raw, nullptr);
        // The value is set through the owner dialog because the toggle may sit on a tab page,
        // where options itself does not hold it.
        ASSERT_EQ(dgnhost_setItemValue(raw->ownerDialog, DITEM_ToggleButton, toggle, on ? u"1" : u"0"), SUCCESS);
    }
};

TEST_F(DimPages, SwitchingTheDimensionStyleCheckOffSwitchesItsRangeOffAndHidesTheRangeText)
{
    // Set on the feature and not in symbologyDialog, since the option dialog takes its values from
    // the selected feature when it opens.
    feature->settings.dimStyleToggle = 1;
    feature->settings.dimStyleRangeToggle = 1;
    std::strcpy(feature->settings.dimStyleRange, "Roads,Rail");
    openAs(FEATURE_TYPE_DIMENSION);
    EXPECT_EQ(options->dialogId, FTEDIM_DIALOG_ID);
    EXPECT_TRUE(shown(DITEM_Text, 36656));
    EXPECT_TRUE(shown(DITEM_PushButton, 34152));
    EXPECT_TRUE(enabled(35346));
    EXPECT_TRUE(shown(DITEM_ComboBox, 38013));

    // Only the style check is changed, and fteDim_updateDialog is not called here: setting the
    // item's value must by itself clear the range switch and refresh the items.
    userSwitches(35245, &TLLIB_SYMBOLOGYDIALOG::dimStyleToggle, false);
    EXPECT_EQ(symbologyDialog.dimStyleRangeToggle, 0);
    EXPECT_FALSE(shown(DITEM_Text, 36656));
    EXPECT_FALSE(shown(DITEM_PushButton, 34152));
    EXPECT_FALSE(enabled(35346));
    EXPECT_FALSE(shown(DITEM_ComboBox, 38013));
    EXPECT_TRUE(enabled(35245));  // the check itself stays usable
}

TEST_F(DimPages, TheDimensionTextSizeLockFollowsEqualSizesWithBothChecksOn)
{
    openAs(FEATURE_TYPE_DIMENSION);
    struct Case
    {
        double width, height;
        int widthCheck, heightCheck;
        int locked;
    };
    // Sizes 0.0005 apart still count as equal and sizes 0.002 apart do not, so the tolerance lies
    // between the two. The last two rows have equal sizes but one check off, which is enough to
    // leave the lock off.
    const Case cases[] = {
        {2.0, 2.0005, 1, 1, 1},
        {2.0, 2.002, 1, 1, 0},
        {2.0, 2.0, 1, 0, 0},
        {2.0, 2.0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        symbologyDialog.featureType = FEATURE_TYPE_DIMENSION;
        symbologyDialog.symbology.dimTextWidth = c.width;
        symbologyDialog.symbology.dimTextHeight = c.height;
        symbologyDialog.dimTextWidthToggle = c.widthCheck;
        symbologyDialog.dimTextHeightToggle = c.heightCheck;
        // Starts from the opposite of the expected value, for example 0 where 1 is expected, so a
        // pass proves that the update wrote the lock.
        gSettings.dialog.feature.iTextSizeLock = 1 - c.locked;
        // The count is taken before the update, because the generic item must be drawn anew by
        // every update, whether the lock ends on or off.
        int drawn = item(DITEM_Generic, 40660)->drawCount;
        fteDim_updateDialog(options);
        EXPECT_EQ(gSettings.dialog.feature.iTextSizeLock, c.locked) << c.width << " " << c.height;
        EXPECT_GT(item(DITEM_Generic, 40660)->drawCount, drawn);
        // Each size text depends on its own check alone; the lock has no part in it.
        EXPECT_EQ(shown(DITEM_Text, 36297), c.widthCheck != 0);
        EXPECT_EQ(shown(DITEM_Text, 36296), c.heightCheck != 0);
    }
}

TEST_F(DimPages, DimensionTextSizeRangesNeedTheirCheckOrTheScaleLockWithThePartner)
{
    openAs(FEATURE_TYPE_DIMENSION);
    struct Case
    {
        int widthCheck, heightCheck, scaleLock;
        bool widthRange, heightRange;
    };
    // The scale lock lends a range to the partner only when one of the checks is on: 1, 0 with the
    // lock allows both ranges, while the lock with 0, 0 allows neither.
    const Case cases[] = {
        {1, 0, 0, true, false},
        {0, 1, 0, false, true},
        {1, 0, 1, true, true},
        {0, 0, 1, false, false},
    };
    for (const Case& c : cases) {
        symbologyDialog.featureType = FEATURE_TYPE_DIMENSION;
        symbologyDialog.dimTextWidthToggle = c.widthCheck;
        symbologyDialog.dimTextHeightToggle = c.heightCheck;
        symbologyDialog.scaleLock = static_cast<uint8_t>(c.scaleLock);
        // Both range switches are turned on again for each case, since the update clears those
        // that are not allowed and the next case would otherwise start with them already off.
        symbologyDialog.textWidthRangeToggle = symbologyDialog.textHeightRangeToggle = 1;
        fteDim_updateDialog(options);
        EXPECT_EQ(symbologyDialog.textWidthRangeToggle != 0, c.widthRange);
        EXPECT_EQ(symbologyDialog.textHeightRangeToggle != 0, c.heightRange);
        // The switch value, the usable toggle and the visible range text must agree; an update
        // that changed just one of them would fail here.
        EXPECT_EQ(enabled(35274), c.widthRange);
        EXPECT_EQ(enabled(35275), c.heightRange);
        EXPECT_EQ(shown(DITEM_Text, 36308), c.widthRange);
        EXPECT_EQ(shown(DITEM_Text, 36309), c.heightRange);
    }
}

TEST_F(DimPages, ANoteHeightRangeFollowsItsOwnHeightCheckAndTheScaleLock)
{
    openAs(FEATURE_TYPE_NOTE);
    EXPECT_EQ(options->dialogId, FTEDIM_NOTE_DIALOG_ID);
    struct Case
    {
        int heightCheck, dimHeightCheck, scaleLock;
        bool allowed;
    };
    // Unlike a dimension, a note may have its height range with the scale lock alone, as the third
    // row shows with both height checks off.
    const Case cases[] = {
        {1, 0, 0, true},
        {0, 1, 0, false},  // the dimension text check does not count for a note
        {0, 0, 1, true},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        symbologyDialog.featureType = FEATURE_TYPE_NOTE;
        symbologyDialog.textHeightToggle = c.heightCheck;
        symbologyDialog.dimTextHeightToggle = c.dimHeightCheck;
        symbologyDialog.scaleLock = static_cast<uint8_t>(c.scaleLock);
        // Turned on before each update so that a 0 afterwards can only come from the update.
        symbologyDialog.textHeightRangeToggle = 1;
        fteDim_updateDialog(options);
        EXPECT_EQ(enabled(35275), c.allowed) << c.heightCheck << c.scaleLock;
        EXPECT_EQ(symbologyDialog.textHeightRangeToggle != 0, c.allowed);
        EXPECT_EQ(shown(DITEM_Text, 36309), c.allowed);
    }
}

TEST_F(DimPages, ANoteTextSizeLockComesFromTheNotesOwnSizes)
{
    feature->settings.textWidthToggle = feature->settings.textHeightToggle = 1;
    feature->settings.symbology.textWidth = 3.5;
    feature->settings.symbology.textHeight = 3.5;
    // The dimension sizes differ on purpose: 1 against 9 would leave the lock off, so the 1
    // expected after opening can only come from the note's pair of 3.5.
    feature->settings.symbology.dimTextWidth = 1;
    feature->settings.symbology.dimTextHeight = 9;
    openAs(FEATURE_TYPE_NOTE);
    EXPECT_EQ(gSettings.dialog.feature.iTextSizeLock, 1);
    // The open dialog works on symbologyDialog, so the change goes there and not to the feature;
    // 3.5 against 4 is far enough apart to release the lock.
    symbologyDialog.symbology.textHeight = 4;
    fteDim_updateDialog(options);
    EXPECT_EQ(gSettings.dialog.feature.iTextSizeLock, 0);
}

TEST_F(DimPages, TerminatorItemsFollowTheirModeAndOnlyACellTerminatorAllowsUniformScaling)
{
    openAs(FEATURE_TYPE_DIMENSION);
    symbologyDialog.featureType = FEATURE_TYPE_DIMENSION;
    symbologyDialog.arrowSymbolToggle = 1;
    symbologyDialog.symbology.dimArrow.symbolType = 2;
    // Uniform scaling is on before both updates of this test. It survives the first, with symbol
    // type 2, and must be cleared by the second, with type 1.
    symbologyDialog.symbology.dimTermCellScale = 1;
    fteDim_updateDialog(options);
    EXPECT_TRUE(shown(DITEM_OptionButton, 37181));
    EXPECT_FALSE(shown(DITEM_Text, 36670));
    EXPECT_FALSE(shown(DITEM_Text, 36671));
    EXPECT_TRUE(shown(DITEM_Text, 36672));
    EXPECT_FALSE(shown(DITEM_OptionButton, 37182));  // the stroke switch is off
    EXPECT_TRUE(enabled(35390));
    EXPECT_EQ(symbologyDialog.symbology.dimTermCellScale, 1);

    // Type 1 swaps the items: 36670 and 36671 appear, 36672 goes and the scaling toggle 35390 can
    // no longer be used.
    symbologyDialog.symbology.dimArrow.symbolType = 1;
    fteDim_updateDialog(options);
    EXPECT_TRUE(shown(DITEM_Text, 36670));
    EXPECT_TRUE(shown(DITEM_Text, 36671));
    EXPECT_FALSE(shown(DITEM_Text, 36672));
    EXPECT_FALSE(enabled(35390));
    EXPECT_EQ(symbologyDialog.symbology.dimTermCellScale, 0);
}

TEST_F(DimPages, ThePlacementKeyinIsEnabledOnlyWithoutAPlacementTool)
{
    openAs(FEATURE_TYPE_DIMENSION);
    symbologyDialog.featureType = FEATURE_TYPE_DIMENSION;
    symbologyDialog.dimensionPlaceTool = 3;
    fteDim_updateDialog(options);
    // Read through item() because 36410 is a text item, which enabled() would not find.
    EXPECT_FALSE(item(DITEM_Text, 36410)->enabled);
    symbologyDialog.dimensionPlaceTool = 0;
    fteDim_updateDialog(options);
    EXPECT_TRUE(item(DITEM_Text, 36410)->enabled);
    // A null dialog is answered with an error code, so a caller may pass one.
    EXPECT_EQ(fteDim_updateDialog(nullptr), TLLIB_ERROR);
}

TEST_F(DimPages, TheAnnotationScaleNeedsTheOverrideAndItsValueSwitch)
{
    openAs(FEATURE_TYPE_DIMENSION);
    symbologyDialog.featureType = FEATURE_TYPE_DIMENSION;
    // The override alone brings up the option button; the scale text needs the value switch too,
    // which is why that one starts at 0.
    symbologyDialog.annotationScaleOverrideToggle = 1;
    symbologyDialog.annotationScaleToggle = 0;
    fteDim_updateDialog(options);
    EXPECT_TRUE(shown(DITEM_OptionButton, 37193));
    EXPECT_FALSE(shown(DITEM_Text, 36685));
    symbologyDialog.annotationScaleToggle = 1;
    fteDim_updateDialog(options);
    EXPECT_TRUE(shown(DITEM_Text, 36685));
}

}  // namespace
