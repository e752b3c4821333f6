// The items every option dialog has for the range rows (level, colour,
// weight and line-style ranges with their pickers) and for the wait and
// reset commands with the chain button: which dialog holds them, what the
// user's changes store in the feature, the labels and states shown, and the
// commands the buttons queue.
#include "testFteFixture.h"

#include <iterator>
#include <string>
#include <vector>

#include "featureListBox.h"
#include "fteHooks.h"
#include "fteItems.h"
#include "ftePick.h"
#include "mdlCommandQueueDriver.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "toolsFeature.h"

namespace {
using testSupport::utf8;

struct OptionDialogCase
{
    int featureType;
    int dialogId;
    bool shapesAsLinear;  // linear features checked with shapes open dialog 8
};

const OptionDialogCase kOptionDialogs[] = {
    {FEATURE_TYPE_CELL, 2, false},  {FEATURE_TYPE_TEXT, 3, false},       {FEATURE_TYPE_LINEAR, 4, false},
    {FEATURE_TYPE_SHAPE, 5, false}, {FEATURE_TYPE_NOTE, 6, false},       {FEATURE_TYPE_SOLID, 7, false},
    {FEATURE_TYPE_LINEAR, 8, true}, {FEATURE_TYPE_ELEMENT, 9, false},    {FEATURE_TYPE_HATCH, 10, false},
    {FEATURE_TYPE_ANY, 11, false},  {FEATURE_TYPE_DIMENSION, 48, false},
};

constexpr int CHAIN_BUTTON = FTEPICK_CHAIN_BUTTON;

// Lane (row 2) is the feature whose options are open.
struct OptionCommands : FteEditorFixture
{
    MSDialog* options = nullptr;

    void SetUp() override
    {
        FteEditorFixture::SetUp();
        // The option items bind to the settings body's fields.
        ASSERT_EQ(fteItems_describeSettingsBody(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog),
                  SUCCESS);
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR");
        FteEditorFixture::TearDown();
    }
    TLLIB_SYMBOLOGYDIALOG& lane() { return feature(2)->settings; }
    // Lane as a feature of the case's type, its option dialog open.
    void openCase(const OptionDialogCase& c)
    {
        if (c.shapesAsLinear)
            mdlSystem_defineCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR", u"1", CFGLEVEL_User);
        lane().featureType = c.featureType;
        select(1);
        options = openOptions(2);
        ASSERT_NE(options, nullptr) << c.dialogId;
        ASSERT_EQ(options->dialogId, c.dialogId);
    }
    RawItemHdr* item(int type, int id) const { return fteHooks_findItem(options, type, id); }
    // The user sets an item's value on whatever page holds it.
    void set(int type, int id, const char16_t* value)
    {
        RawItemHdr* found = item(type, id);
        ASSERT_NE(found, nullptr) << id;
        ASSERT_EQ(dgnhost_setItemValue(found->ownerDialog, type, id, value), SUCCESS) << id;
    }
    void pick(int combo, int entry)
    {
        RawItemHdr* found = item(DITEM_ComboBox, combo);
        ASSERT_NE(found, nullptr) << combo;
        ASSERT_EQ(dgnhost_pickComboBoxEntry(found->ownerDialog, combo, entry), SUCCESS) << combo;
    }
    bool visible(int type, int id) const { return item(type, id) && item(type, id)->visible; }
    bool enabled(int type, int id) const { return item(type, id) && item(type, id)->enabled; }
    std::string label(int type, int id) const { return utf8(item(type, id)->label); }
    std::string shown(int type, int id) const
    {
        RawItemHdr* found = item(type, id);
        return utf8(dgnhost_itemShownText(found->ownerDialog, type, id));
    }
};

// ---- which dialogs hold the items ----------------------------------------------------------------------------

TEST_F(OptionCommands, EveryOptionDialogHoldsTheRangeRowsAndTheWaitAndResetItems)
{
    struct Expected
    {
        int type;
        int id;
        UInt64 command;  // push buttons: the command they queue
    };
    const Expected rangeRows[] = {
        {DITEM_ToggleButton, 35122, 0},
        {DITEM_ToggleButton, 35123, 0},
        {DITEM_ToggleButton, 35124, 0},
        {DITEM_ToggleButton, 35125, 0},
        {DITEM_Text, 36262, 0},
        {DITEM_Text, 36263, 0},
        {DITEM_Text, 36264, 0},
        {DITEM_Text, 36265, 0},
        {DITEM_PushButton, 34060, 0x03101100},
        {DITEM_PushButton, 34061, 0x03101200},
        {DITEM_PushButton, 34062, 0x03101300},
        {DITEM_PushButton, 34063, 0x03101400},
    };
    const Expected commandItems[] = {
        {DITEM_ToggleButton, 35663, 0}, {DITEM_ComboBox, 38126, 0},     {DITEM_ComboBox, 38125, 0},
        {DITEM_Text, 36718, 0},         {DITEM_ToggleButton, 35671, 0}, {DITEM_ToggleButton, 35672, 0},
        {DITEM_ComboBox, 38127, 0},     {DITEM_Text, 36719, 0},         {DITEM_PushButton, CHAIN_BUTTON, 0x03102700},
    };
    for (const OptionDialogCase& c : kOptionDialogs) {
        MSDialog* dialog = mdlDialog_open(rsc, c.dialogId);
        ASSERT_NE(dialog, nullptr) << c.dialogId;
        // Each set of items lies together on one page of the dialog.
        for (const auto& group : {std::vector<Expected>(std::begin(rangeRows), std::end(rangeRows)),
                                  std::vector<Expected>(std::begin(commandItems), std::end(commandItems))}) {
            MSDialog* page = nullptr;
            for (const Expected& e : group) {
                RawItemHdr* found = fteHooks_findItem(dialog, e.type, e.id);
                ASSERT_NE(found, nullptr) << "dialog " << c.dialogId << " item " << e.id;
                if (!page)
                    page = found->ownerDialog;
                EXPECT_EQ(found->ownerDialog, page) << "dialog " << c.dialogId << " item " << e.id;
                EXPECT_EQ(found->commandNumber, e.command) << "dialog " << c.dialogId << " item " << e.id;
            }
        }
        EXPECT_TRUE(mdlDialog_pushButtonIsMultiState(fteHooks_findItem(dialog, DITEM_PushButton, CHAIN_BUTTON)))
            << c.dialogId;
        mdlDialog_close(dialog);
    }
}

// ---- the range rows --------------------------------------------------------------------------------------

TEST_F(OptionCommands, TheRangeRowsOfEveryDialogStoreTheirListsAndSendTheirPickers)
{
    for (const OptionDialogCase& c : kOptionDialogs) {
        SCOPED_TRACE(c.dialogId);
        lane().levelToggle = lane().colourToggle = lane().weightToggle = lane().lineStyleToggle = 0;
        lane().levelRangeToggle = lane().colourRangeToggle = lane().weightRangeToggle = lane().lineStyleRangeToggle = 0;
        openCase(c);
        // Without its check a range toggle is disabled and its list and picker hidden.
        EXPECT_FALSE(enabled(DITEM_ToggleButton, 35123));
        EXPECT_FALSE(visible(DITEM_Text, 36263));
        EXPECT_FALSE(visible(DITEM_PushButton, 34061));
        ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35010, u"1"), SUCCESS);
        EXPECT_TRUE(enabled(DITEM_ToggleButton, 35123));
        set(DITEM_ToggleButton, 35123, u"1");
        EXPECT_EQ(lane().colourRangeToggle, 1);
        EXPECT_TRUE(visible(DITEM_Text, 36263));
        EXPECT_TRUE(visible(DITEM_PushButton, 34061));
        set(DITEM_Text, 36263, u"7,red,5,6,5");
        EXPECT_STREQ(lane().colourRange, "5-7, Red");

        for (int check : {35013, 35011, 35012})
            ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, check, u"1"), SUCCESS) << check;
        for (int range : {35122, 35124, 35125})
            set(DITEM_ToggleButton, range, u"1");
        EXPECT_EQ(lane().levelRangeToggle, 1);
        EXPECT_EQ(lane().weightRangeToggle, 1);
        EXPECT_EQ(lane().lineStyleRangeToggle, 1);
        set(DITEM_Text, 36264, u"3,2,2");
        EXPECT_STREQ(lane().weightRange, "2-3");
        set(DITEM_Text, 36265, u"3,1,2");
        EXPECT_STREQ(lane().lineStyleRange, "1-3");
        dgnhost_clearCommandQueue();
        for (int button : {34060, 34061, 34062, 34063}) {
            RawItemHdr* found = item(DITEM_PushButton, button);
            ASSERT_NE(found, nullptr);
            ASSERT_EQ(dgnhost_pressButton(found->ownerDialog, DITEM_PushButton, button), SUCCESS) << button;
        }
        EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03101100, 0x03101200, 0x03101300, 0x03101400}));
        // The colour check off clears the colour range switch in the feature.
        ASSERT_EQ(dgnhost_setItemValue(editor, DITEM_ToggleButton, 35010, u"0"), SUCCESS);
        EXPECT_EQ(lane().colourRangeToggle, 0);
        EXPECT_FALSE(visible(DITEM_Text, 36263));
        mdlDialog_close(options);
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR");
    }
}

// ---- the wait and reset commands -----------------------------------------------------------------------------

TEST_F(OptionCommands, TheWaitAndResetItemsFollowTheirSwitchesAndModesInEveryDialog)
{
    for (const OptionDialogCase& c : kOptionDialogs) {
        SCOPED_TRACE(c.dialogId);
        lane().postPlaceToggle = lane().postPlaceOnReset = lane().resetToggle = 0;
        lane().postPlaceMode = lane().resetMode = lane().skipPlaceCheck = 0;
        lane().postPlaceText[0] = lane().resetText[0] = '\0';
        openCase(c);
        // Both switches off: only the switches and the chain button show.
        for (int id : {38126, 38125, 36718, 35671, 38127, 36719})
            EXPECT_FALSE(visible(0, id)) << id;
        EXPECT_TRUE(visible(DITEM_ToggleButton, 35663));
        EXPECT_TRUE(visible(DITEM_ToggleButton, 35672));
        EXPECT_EQ(shown(DITEM_PushButton, CHAIN_BUTTON), "Wait chain...");

        // The wait command: its type and mode stored, a key-in typed.
        set(DITEM_ToggleButton, 35663, u"1");
        EXPECT_EQ(lane().postPlaceToggle, 1);
        for (int id : {38126, 38125, 36718, 35671})
            EXPECT_TRUE(visible(0, id)) << id;
        EXPECT_EQ(label(DITEM_Text, 36718), "Keyin: ");
        EXPECT_FALSE(enabled(DITEM_Text, 36718));  // mode 0 starts the default command: nothing to type
        pick(38126, 4);
        EXPECT_EQ(lane().skipPlaceCheck, 4);
        pick(38125, 1);
        EXPECT_EQ(lane().postPlaceMode, 1);
        EXPECT_TRUE(enabled(DITEM_Text, 36718));
        set(DITEM_Text, 36718, u"mdl load survey");
        EXPECT_STREQ(lane().postPlaceText, "mdl load survey");
        // A chain names the next feature, picked with the chain button.
        pick(38125, 2);
        EXPECT_EQ(lane().postPlaceMode, 2);
        EXPECT_EQ(label(DITEM_Text, 36718), "Feature: ");
        EXPECT_FALSE(enabled(DITEM_Text, 36718));
        EXPECT_EQ(shown(DITEM_PushButton, CHAIN_BUTTON), "Wait chain...");

        // The reset command, chained while the wait command is not a chain.
        set(DITEM_ToggleButton, 35672, u"1");
        EXPECT_EQ(lane().resetToggle, 1);
        EXPECT_TRUE(visible(DITEM_ComboBox, 38127));
        EXPECT_TRUE(visible(DITEM_Text, 36719));
        pick(38127, 2);
        EXPECT_EQ(lane().resetMode, 2);
        EXPECT_EQ(label(DITEM_Text, 36719), "Feature: ");
        EXPECT_EQ(shown(DITEM_PushButton, CHAIN_BUTTON), "Wait chain...");  // the wait chain comes first
        pick(38125, 3);
        EXPECT_EQ(lane().postPlaceMode, 3);
        EXPECT_EQ(label(DITEM_Text, 36718), "Keyin: ");
        EXPECT_EQ(shown(DITEM_PushButton, CHAIN_BUTTON), "Reset chain...");

        // The wait command also on reset takes the place of a separate reset command.
        set(DITEM_ToggleButton, 35671, u"1");
        EXPECT_EQ(lane().postPlaceOnReset, 1);
        EXPECT_EQ(lane().resetToggle, 0);
        EXPECT_FALSE(visible(DITEM_ComboBox, 38127));
        EXPECT_FALSE(visible(DITEM_Text, 36719));
        EXPECT_EQ(shown(DITEM_PushButton, CHAIN_BUTTON), "Wait chain...");
        // Turning the wait command off clears its also-on-reset switch.
        set(DITEM_ToggleButton, 35663, u"0");
        EXPECT_EQ(lane().postPlaceToggle, 0);
        EXPECT_EQ(lane().postPlaceOnReset, 0);
        for (int id : {38126, 38125, 36718, 35671})
            EXPECT_FALSE(visible(0, id)) << id;
        mdlDialog_close(options);
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_CHECK_SHAPESASLINEAR");
    }
}

TEST_F(OptionCommands, TheCommandListsOfferTheirEntriesByTheCodeTheyStore)
{
    openCase(kOptionDialogs[0]);
    set(DITEM_ToggleButton, 35663, u"1");
    set(DITEM_ToggleButton, 35672, u"1");
    struct Case
    {
        int combo;
        std::vector<std::string> entries;
    };
    const Case cases[] = {
        {38126,
         {"Wait for Element Create", "Wait for Element Delete", "Wait for Element Modify", "Wait for Selection Set",
          "Wait for Datapoint", "Wait for Reset"}},
        {38125,
         {"Start the Default Command", "Queue as User Keyin", "Queue Next Feature to Draft",
          "Restart Feature Chain Queue"}},
        {38127,
         {"Start the Default Command", "Queue as User Keyin", "Queue Next Feature to Draft",
          "Restart Feature Chain Queue"}},
    };
    for (const Case& c : cases) {
        ListModel* model = mdlDialog_comboBoxGetListModelP(item(DITEM_ComboBox, c.combo));
        ASSERT_NE(model, nullptr) << c.combo;
        std::vector<std::string> entries;
        for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
            entries.push_back(utf8(text));
        }
        EXPECT_EQ(entries, c.entries) << c.combo;
    }
    // The last entries store their codes.
    pick(38126, 5);
    pick(38127, 3);
    EXPECT_EQ(lane().skipPlaceCheck, 5);
    EXPECT_EQ(lane().resetMode, 3);
}

TEST_F(OptionCommands, PressingTheChainButtonChainsThePickedFeatureAfterPlacement)
{
    openCase(kOptionDialogs[3]);  // a shape feature: dialog 5
    set(DITEM_ToggleButton, 35663, u"1");
    pick(38125, 2);
    // The user is typing the reset key-in when he presses the chain button.
    set(DITEM_ToggleButton, 35672, u"1");
    pick(38127, 1);
    RawItemHdr* resetText = item(DITEM_Text, 36719);
    ASSERT_EQ(dgnhost_focusItem(resetText->ownerDialog, DITEM_Text, 36719), SUCCESS);
    RawItemHdr* chain = item(DITEM_PushButton, CHAIN_BUTTON);
    const std::string resetKeyin = lane().resetText;
    dgnhost_clearCommandQueue();
    ASSERT_EQ(dgnhost_pressButton(chain->ownerDialog, DITEM_PushButton, CHAIN_BUTTON), SUCCESS);
    EXPECT_TRUE(chain->hasFocus);
    EXPECT_FALSE(resetText->hasFocus);
    EXPECT_EQ(queuedCommands(), std::vector<UInt64>{0x03102700});
    // The queued key-in runs the selector; Verge is picked.
    dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [](MSDialog* dialog) {
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST);
        for (int row = 0; TLLIB_SYMBOLOGYFEATURE* f = featureListBox_getFeatureByRow(list, row); ++row)
            if (std::string(f->settings.name) == "Verge")
                dgnhost_selectListRows(dialog, TOOLSFEATURE_LIST, {row});
    });
    dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, TOOLSFEATURE_OK);
    EXPECT_EQ(fte_selectChainFeatureKeyin(u""), 0);
    EXPECT_STREQ(lane().postPlaceText, "Roads.Verge");
    EXPECT_EQ(lane().resetText, resetKeyin);
    EXPECT_EQ(shown(DITEM_PushButton, CHAIN_BUTTON), "Wait chain...");
    EXPECT_EQ(label(DITEM_Text, 36718), "Feature: ");
}
}  // namespace
