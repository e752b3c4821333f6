// Drafting by ranges: the pickers restricted to what the active feature
// allows, the scale list, the hints, the rescaling between scales and the
// checked size entry with its messages and key-ins.
#include "draftTestSupport.h"

#include "draftByRangesHooks.h"
#include "fteHooks.h"
#include "mainHooks.h"
#include "mdlInputDriver.h"
#include "mdlLevel.h"
#include "mdlModelRef.h"
#include "mdlRefFile.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "tlDialog.h"

namespace {
using namespace draftTest;

// Prepares a feature, opens the ranges dialog for it and plays the user by changing the settings
// record or an item and then handing the hooks a state-changed message. The hooks answer through
// the shared byRanges record, the key-ins and the message boxes, which the tests read back.
// Feature settings that shape the dialog must be made before open(), which makes the feature
// active and then builds the dialog from it. Values the tests put in the record afterwards take
// effect only when a hook hears of the change. Sizes in that record are in uors, hence the factor
// uors() throughout.
class ByRanges : public DraftSession
{
protected:
    MSDialog* dialog = nullptr;
    TLLIB_SYMBOLOGYFEATURE* feature = nullptr;
    void SetUp() override
    {
        DraftSession::SetUp();
        // The dialog's items work through these hooks, so they must be published before a dialog
        // is opened.
        mainHooks_publishHooks();
        // Set after the base SetUp, which zeroes the settings; without it the dialog does not
        // open.
        gSettings.config.bDraftByRanges = 1;
    }
    // Makes the feature active and opens the dialog for it.
    void open(TLLIB_SYMBOLOGYFEATURE* f)
    {
        feature = f;
        f->settings.draftByRangesToggle = 1;
        // Has to come before the dialog is opened, because its pickers and sizes are filled from
        // the active feature.
        draft_setActiveFeature(f);
        dialog = tlDialog_open(DRAFT_BYRANGES_DIALOG_ID);
        ASSERT_NE(nullptr, dialog);
        // Opening may send key-ins or show boxes of its own; clearing them here leaves only what
        // the test does next.
        dgnhost_clearInput();
        dgnhost_clearMessageBoxes();
    }
    std::vector<std::string> rows(int comboId, int column = 0)
    {
        std::vector<std::string> out;
        // If the item has no list model the result is simply empty, so a comparison of rows fails
        // instead of crashing.
        ListModel* model = mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, comboId));
        for (int i = 0; model && i < mdlListModel_getRowCount(model); ++i) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, i, column), &text);
            // A cell without text gives an empty string, which keeps the rows in step with the
            // list.
            out.push_back(text ? utf8(text) : "");
        }
        return out;
    }
    // The user changed a size item: its hook hears the change.
    void enter(int itemId)
    {
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_Text, itemId, 0);
        ASSERT_NE(nullptr, item);
        DialogItemMessage m = stateChanged(item);
        // The general hook gets the dialog id as well; stateChanged() leaves it at 0.
        m.dialogId = dialog->dialogId;
        draftByRangesHooks_general(&m);
    }
    // The message an item's hook hears when the user changed the item.
    DialogItemMessage stateChanged(DialogItem* item)
    {
        // Starts from zeros, so the fields not filled in below have a defined value.
        DialogItemMessage m{};
        m.messageType = DITEM_MESSAGE_STATECHANGED;
        m.db = dialog;
        m.itemIndex = item->itemIndex;
        m.dialogItemP = item;
        m.u.stateChanged.changed = true;
        return m;
    }
    // Uors in one master unit of the active model: a height of 2.5 is stored as 2.5 * uors().
    static double uors() { return mdlModelRef_getUorPerMaster(mdlModelRef_getActive()); }
};

using Rows = std::vector<std::string>;

TEST_F(ByRanges, AColourRangeKeepsByLevelAndItsColours)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Kerb");
    // The feature's own colour lies outside the range 1-5 and is still offered: the list has six
    // rows, ByLevel first and then the five colours.
    f->settings.symbology.colour = UInt32(-1);
    f->settings.colourRangeToggle = 1;
    std::strcpy(f->settings.colourRange, "1-5");
    std::strcpy(f->settings.symbology.levelName, "Walls");
    open(f);
    Rows colours = rows(38103);
    ASSERT_EQ(6u, colours.size());
    // Looks for the word within the row, so other text around it does not matter.
    EXPECT_NE(std::string::npos, colours[0].find("ByLevel"));
    EXPECT_EQ((Rows{"1", "2", "3", "4", "5"}), Rows(colours.begin() + 1, colours.end()));
}

TEST_F(ByRanges, ANumericLevelRangeMatchesLevelCodes)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Kerb");
    std::strcpy(f->settings.symbology.levelName, "Roads");
    f->settings.levelRangeToggle = 1;
    // Default (code 0) and the level named "12" (code 30) fall outside and are missing from the
    // picker.
    std::strcpy(f->settings.levelRange, "10-20");
    open(f);
    // Walls (code 12) and My Level (15) by code, Roads as the feature's own;
    // the level named "12" has code 30. The picker lists the levels by name.
    EXPECT_EQ((Rows{"My Level", "Roads", "Walls"}), rows(38101));
}

TEST_F(ByRanges, TheScaleListMarksTheActiveScale)
{
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 100;
    gSettings.MultiScale = 1;
    // The active scale 100 is the middle entry, so row 1 must carry the mark and row 0 must not.
    std::strcpy(gSettings.MultiScales, "50, 100, 200");
    open(add(nullptr, "Label", 0, FEATURE_TYPE_TEXT));
    EXPECT_EQ((Rows{"50", "100 (Active)", "200"}), rows(38110));
    ListModel* model = mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, 38110));
    // The active scale stands out by its font as well as by the added word.
    EXPECT_EQ(3, mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(model, 1, 0)));
    EXPECT_NE(3, mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(model, 0, 0)));
}

TEST_F(ByRanges, LongHintsEndInDotsAfterWholeMembers)
{
    char hint[256];
    // Both ends of each range are multiplied by the scale: 1.0-2.0 at 2.0 becomes 2.0-4.0.
    draftByRanges_buildHint(hint, sizeof(hint), "1.0-2.0, 3.0-4.0", 2.0, false);
    EXPECT_STREQ("(2.0-4.0, 6.0-8.0)", hint);
    // Written out in full, the eight ranges would take 79 characters with the brackets. The buffer
    // has room for that, so it is the hint's own limit that shortens the text.
    draftByRanges_buildHint(hint, sizeof(hint),
                            "1.0-2.0, 3.0-4.0, 5.0-6.0, 7.0-8.0, 9.0-10.0, 11.0-12.0, 13.0-14.0, 15.0-16.0", 1.0,
                            false);
    std::string text = hint;
    // Must stop the test here: on a shorter text the subtraction below would wrap around and
    // substr would throw.
    ASSERT_GE(text.size(), 5u);
    EXPECT_EQ("...)", text.substr(text.size() - 4));
    EXPECT_LE(text.size(), 56u + 5u);
    // Only whole members: the text before the dots ends a member.
    EXPECT_NE(std::string::npos, text.find(", "));
    // The separator before the first member left out is dropped too, so no comma stands before the
    // dots.
    EXPECT_EQ(std::string::npos, text.find(",...)"));
}

TEST_F(ByRanges, ActualSizeFollowsTheCurrentScale)
{
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 1;
    gSettings.MultiScale = 1;
    // The active scale 1 comes first and 2 second, so picking entry 1 doubles the sizes.
    std::strcpy(gSettings.MultiScales, "1, 2");
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    f->settings.symbology.textHeight = 2.5;
    f->settings.symbology.textWidth = 2.0;
    // Set before the dialog opens, so the sizes are shown multiplied by the scale from the start;
    // at scale 1 that is still 2.5.
    gSettings.dialog.draft.byRanges.iShowActualSize = 1;
    open(f);
    BYRANGES_SETTINGS& r = gSettings.dialog.draft.byRanges;
    EXPECT_DOUBLE_EQ(2.5 * uors(), r.dTextHeight);
    // Picks by index through the host, as a user would, so the hook runs without a message built
    // by hand.
    ASSERT_EQ(SUCCESS, dgnhost_pickComboBoxEntry(dialog, 38110, 1));
    EXPECT_DOUBLE_EQ(2.0, r.dCurrentScale);
    // 2.5 * 2 = 5.0 for the height, and 2.0 * 2 = 4.0 for the width.
    EXPECT_DOUBLE_EQ(5.0 * uors(), r.dTextHeight);
    EXPECT_DOUBLE_EQ(4.0 * uors(), r.dTextWidth);
    // The toggle switched off (its value is in the settings record).
    r.iShowActualSize = 0;
    DialogItem* toggle = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ToggleButton, 35591, 0);
    ASSERT_NE(nullptr, toggle);
    DialogItemMessage m = stateChanged(toggle);
    draftByRangesHooks_comboBox(&m);
    // The sizes are back at the feature's own values although scale 2 is still the current one.
    EXPECT_DOUBLE_EQ(2.5 * uors(), r.dTextHeight);
    EXPECT_DOUBLE_EQ(2.0 * uors(), r.dTextWidth);
}

TEST_F(ByRanges, ATextStylePickDuringACommandChangesNothing)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT, "textstyle active Notes;\nth=2;\n");
    open(f);
    // While this command is active the pick must send nothing; the same message is repeated below
    // with placing active.
    gSettings.dialog.draft.iActiveCmdType = DRAFT_CMD_CONFORM_TO;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, 38108, 0);
    ASSERT_NE(nullptr, item);
    DialogItemMessage m = stateChanged(item);
    draftByRangesHooks_comboBox(&m);
    EXPECT_TRUE(keyins().empty());
    gSettings.dialog.draft.iActiveCmdType = DRAFT_CMD_PLACE;
    draftByRangesHooks_comboBox(&m);
    // First comes the rest of the feature's own key-in text, with its style piece left out,
    // unscaled and so as typed. The height and width follow with six decimals; they are 0 because
    // this feature sets neither.
    EXPECT_EQ((std::vector<std::string>{"th=2", "th=0.000000", "tw=0.000000"}), keyins());
}

TEST_F(ByRanges, AnUncheckedHeightIsNeitherCheckedNorSent)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    open(f);
    // The feature's height toggle is off, so even this size brings no message, sends nothing and
    // is left standing.
    gSettings.dialog.draft.byRanges.dTextHeight = 123 * uors();
    enter(36612);
    EXPECT_TRUE(keyins().empty());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_DOUBLE_EQ(123 * uors(), gSettings.dialog.draft.byRanges.dTextHeight);
}

TEST_F(ByRanges, AHeightOutsideTheRangesIsRefusedAndReplaced)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    f->settings.textHeightToggle = f->settings.textHeightRangeToggle = 1;
    f->settings.symbology.textHeight = 2.5;
    std::strcpy(f->settings.textHeightRange, "2.0-3.0, 5.0-6.0");
    open(f);
    BYRANGES_SETTINGS& r = gSettings.dialog.draft.byRanges;
    // With actual size off and the scale at 1, the size entered is compared with the ranges as it
    // stands.
    r.iShowActualSize = 0;
    r.dCurrentScale = 1;
    // 4 lies in the gap between 2.0-3.0 and 5.0-6.0.
    r.dTextHeight = 4 * uors();
    enter(36612);
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    // The message lists the ranges one to a line, joined by "or", and gives the refused height in
    // master units, not in uors.
    EXPECT_EQ("The text height '4.0' is not within the allowed range of:\n 2.0-3.0 or\n 5.0-6.0", boxes()[0]);
    // The refused entry is replaced by the feature's own height, and that replacement is what gets
    // sent.
    EXPECT_DOUBLE_EQ(2.5 * uors(), r.dTextHeight);
    EXPECT_EQ((std::vector<std::string>{"th=2.500000"}), keyins());

    // An allowed height goes as it is typed.
    dgnhost_clearInput();
    // 5.5 lies in the second range, so being inside one of them is enough.
    r.dTextHeight = 5.5 * uors();
    enter(36612);
    EXPECT_EQ((std::vector<std::string>{"th=5.500000"}), keyins());
}

TEST_F(ByRanges, TheScaleLockSendsWidthAndHeightInOneKeyin)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    // Only the width is switched on for this feature. The height is still sent, because the lock
    // ties it to the width.
    f->settings.textWidthToggle = 1;
    f->settings.symbology.textWidth = 2.5;
    open(f);
    BYRANGES_SETTINGS& r = gSettings.dialog.draft.byRanges;
    r.iScaleLock = 1;
    r.iShowActualSize = 0;
    r.dCurrentScale = 1;
    r.dTextWidth = 2.5 * uors();
    enter(36613);
    // Entering the width gives two input records, the width first, and the record's height takes
    // the same value.
    EXPECT_EQ((std::vector<std::string>{"tw=2.500000", "th=2.500000"}), keyins());
    EXPECT_DOUBLE_EQ(2.5 * uors(), r.dTextHeight);
}

TEST_F(ByRanges, ADimensionFeatureSendsDimensionTextSizes)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Dim", 0, FEATURE_TYPE_DIMENSION);
    // A dimension feature has its own height and toggle; the dialog still uses the same size item
    // and record field as for text.
    f->settings.dimTextHeightToggle = 1;
    f->settings.symbology.dimTextHeight = 3;
    open(f);
    BYRANGES_SETTINGS& r = gSettings.dialog.draft.byRanges;
    r.iShowActualSize = 0;
    r.dCurrentScale = 1;
    r.dTextHeight = 3 * uors();
    enter(36612);
    EXPECT_EQ((std::vector<std::string>{"dimension text height 3.000000"}), keyins());
    dgnhost_clearInput();
    // Sends height and width alike, although only the height is switched on for this feature.
    EXPECT_EQ(TLLIB_SUCCESS, draftByRangesHooks_resetActive(f));
    std::vector<std::string> sent = keyins();
    ASSERT_EQ(2u, sent.size());
    // Only the start of each key-in is compared, so the sizes sent here are not fixed by this
    // test.
    EXPECT_EQ(0u, sent[0].find("dimension text height "));
    EXPECT_EQ(0u, sent[1].find("dimension text width "));
}
}  // namespace

namespace {
using namespace draftTest;

// A cell feature that leaves the drawing scale to the user (mode 2): the
// show-actual-size toggle can be used only while the drawing scale is
// applied, and follows the apply-drawing-scale toggle both ways.
TEST_F(ByRanges, ShowActualSizeFollowsApplyDrawingScaleForACell)
{
    TLLIB_SYMBOLOGYFEATURE* cell = add(nullptr, "Tree", 0, FEATURE_TYPE_CELL);
    cell->settings.symbology.cellDraftScaleMode = 2;
    // Must be off before the dialog opens, so that the first check sees the toggle disabled from
    // the start.
    gSettings.dialog.draft.chooseCell.iApplyDrawingScale = 0;
    open(cell);
    // Looks the item up afresh on each call, so it reports the present state and not one
    // remembered from before the hook ran.
    auto actualSizeEnabled = [this] { return dgnhost_findItem(dialog, DITEM_ToggleButton, 35591)->enabled; };
    EXPECT_FALSE(actualSizeEnabled());
    DialogItem* apply = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ToggleButton, 59002, 0);
    ASSERT_NE(nullptr, apply);
    // On, off and on again: the second "on" shows that switching off does not disable the toggle
    // for good.
    for (int on : {1, 0, 1}) {
        // The toggle switched (its value is in the settings record).
        gSettings.dialog.draft.chooseCell.iApplyDrawingScale = on;
        DialogItemMessage m = stateChanged(apply);
        draftByRangesHooks_comboBox(&m);
        EXPECT_EQ(on != 0, actualSizeEnabled()) << on;
    }
}

TEST_F(ByRanges, TheDialogShowsWhatTheFeatureTypeUses)
{
    // Searches the dialog's items by id, the last match counting. An item that is not there is
    // reported as not shown.
    auto shown = [this](int type, int itemId) {
        DialogItem* item = nullptr;
        for (DialogItem* i : dialog->items)
            if (i->id == itemId)
                item = i;
        return item && item->rawItemP->visible;
    };
    TLLIB_SYMBOLOGYFEATURE* text = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    // Only the height has a range, so the two hints must differ: the height's is shown, the
    // width's is not.
    text->settings.textHeightRangeToggle = 1;
    open(text);
    EXPECT_TRUE(shown(3, 36612));
    EXPECT_TRUE(shown(3, 36615));   // the height hint: its range is on
    EXPECT_FALSE(shown(3, 36614));  // the width hint: its range is off
    EXPECT_FALSE(shown(3, 36616));  // no cell scales
    EXPECT_FALSE(shown(3, 38107));  // no dimension style
    EXPECT_TRUE(shown(3, 38110));
    // Closed here so that open() builds the dialog anew for the cell rather than finding the one
    // made for text.
    mdlDialog_close(dialog);

    TLLIB_SYMBOLOGYFEATURE* cell = add(nullptr, "Tree", 0, FEATURE_TYPE_CELL);
    // With this mode the cell is never scaled, which is why the scale list and the actual-size
    // toggle disappear.
    cell->settings.symbology.cellDraftScaleMode = 1;
    open(cell);
    EXPECT_TRUE(shown(0, 36616));
    EXPECT_FALSE(shown(0, 36612));
    EXPECT_FALSE(shown(0, 38110));  // never scaled: no scale list
    EXPECT_FALSE(shown(0, 35591));
    EXPECT_EQ(0, gSettings.dialog.draft.chooseCell.iApplyDrawingScale);
    BSIRect extent{};
    for (DialogItem* i : dialog->items)
        if (i->id == 40660)
            mdlDialog_itemGetExtent(&extent, dialog, i->itemIndex);
    // For a cell the lock item has its own place in the dialog, so a change to the dialog's layout
    // has to keep this position or update the number.
    EXPECT_EQ(99, extent.origin.y);
}
}  // namespace

namespace {
using namespace draftTest;

// The scale lock keeps the text width and height equal: locking copies the
// focused size to the other; a feature whose sizes keep their proportion
// starts locked, and its lock cannot be used.
TEST_F(ByRanges, TheScaleLockCopiesTheFocusedSizeUnlessTheFeatureHoldsIt)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Label", 0, FEATURE_TYPE_TEXT);
    f->settings.symbology.textHeight = 2.5;
    f->settings.symbology.textWidth = 2.0;
    f->settings.textHeightRangeToggle = f->settings.textWidthRangeToggle = 1;
    // Both sizes, 2.5 and 2.0, lie inside both ranges, so either may be copied to the other
    // without being refused.
    std::strcpy(f->settings.textHeightRange, "1-5");
    std::strcpy(f->settings.textWidthRange, "1-5");
    open(f);
    // Refers to the global settings record, so it stays valid when the dialog is closed and opened
    // again below.
    BYRANGES_SETTINGS& r = gSettings.dialog.draft.byRanges;
    EXPECT_EQ(r.iScaleLock, 0);
    double height = r.dTextHeight, width = r.dTextWidth;
    // With equal sizes a copy could not be seen, so the test stops here if they match.
    ASSERT_NE(height, width);
    // The focus decides the direction: with the width focused, the height takes the width's value.
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_Text, 36613), SUCCESS);  // the width
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_Generic, 40660), SUCCESS);
    EXPECT_EQ(r.iScaleLock, 1);
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_Generic, 40660)), "1");
    EXPECT_DOUBLE_EQ(r.dTextHeight, width);
    EXPECT_DOUBLE_EQ(r.dTextWidth, width);
    // Unlocked: the sizes stay; locked from the height: the width takes it.
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_Generic, 40660), SUCCESS);
    EXPECT_EQ(r.iScaleLock, 0);
    // The first lock made the sizes equal; the old height is put back so that the copy the other
    // way can be seen.
    r.dTextHeight = height;
    ASSERT_EQ(dgnhost_focusItem(dialog, DITEM_Text, 36612), SUCCESS);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_Generic, 40660), SUCCESS);
    EXPECT_DOUBLE_EQ(r.dTextWidth, height);

    // The dialog is closed and the lock cleared first, so a lock found after opening again can
    // come only from the feature.
    draftByRangesHooks_close();
    r.iScaleLock = 0;
    f->settings.scaleLock = 1;
    open(f);
    EXPECT_EQ(r.iScaleLock, 1);
    // The feature holds the proportion itself, so the user cannot release the lock.
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_Generic, 40660)->enabled);
}

// A level picked in the dialog becomes the active level when the active
// model or its libraries hold it; one only an attachment holds does not,
// so that no element is placed on a level its model lacks.
TEST_F(ByRanges, APickedLevelBecomesActiveOnlyFromTheActiveModel)
{
    testSupport::TempDir refDir("byRangesRef");
    std::string survey = (refDir / "Survey.dgn.txt").string();
    // A second design in a directory of its own. "Survey Points" exists only here, not in the
    // active model.
    std::ofstream(survey) << "dgnhost design file 1\n"
                             "model 0 \"Survey\" type=design 3d=1\n"
                             "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                             "level 64 \"Default\" code=0\n"
                             "level 90 \"Survey Points\" code=50\n"
                             "end\n";
    DgnModelRefP attached = nullptr;
    ASSERT_EQ(SUCCESS, mdlRefFile_attach(&attached, mdlModelRef_getActive(), wide(survey).c_str(), nullptr, nullptr,
                                         nullptr, 0));
    TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Kerb");
    std::strcpy(f->settings.symbology.levelName, "Roads");
    open(f);
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, 38101, 0);
    ASSERT_NE(nullptr, item);
    auto pick = [&](const char16_t* level) {
        // Puts the level name straight into the item's value, then calls the hook by hand and
        // returns the level that is active afterwards.
        item->rawItemP->value = MSValueDescr(level);
        DialogItemMessage m{};
        m.messageType = DITEM_MESSAGE_STATECHANGED;
        m.db = dialog;
        m.itemIndex = item->itemIndex;
        m.dialogItemP = item;
        m.u.stateChanged.changed = true;
        draftByRangesHooks_comboBox(&m);
        LevelId active = 0;
        mdlLevel_getActive(&active);
        return active;
    };
    EXPECT_EQ(65u, pick(u"Walls"));
    // The level is known through the attachment but is not in the active model, so Walls (65)
    // stays active.
    EXPECT_EQ(65u, pick(u"Survey Points"));
    // A level of the active model still works after the refused one: Roads is 68.
    EXPECT_EQ(68u, pick(u"Roads"));
    // Detached before refDir goes out of scope, so the attachment does not outlive the directory
    // object its file was written under.
    mdlRefFile_detach(attached);
}
}  // namespace
