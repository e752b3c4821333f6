// The conform-by-ranges dialog (65): it starts from the element's values and
// the feature's where the element fails, offers only what the feature
// allows, follows the level in the ByLevel pickers, checks typed sizes, and
// hands the chosen values back to the one who asked.
#include "conformTestSupport.h"

#include <cstdlib>

#include "conformByRangesHooks.h"
#include "conformChange.h"
#include "conformCommands.h"
#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlText.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "settingsTable.h"

namespace {

using namespace conformTest;

// A test fills work with the feature's settings and gSettings with the failing element, queues the
// steps the dialog should perform, and then calls ask(). The queueing has to come first because
// ask() returns only once the dialog has been answered. Afterwards work holds the values handed
// back.
struct ByRanges : ConformFixture
{
    // Allocated zeroed when the fixture is constructed and freed in TearDown; tests overwrite its
    // contents but must not replace the pointer.
    TLLIB_SYMBOLOGYDIALOG* work = static_cast<TLLIB_SYMBOLOGYDIALOG*>(std::calloc(1, sizeof(TLLIB_SYMBOLOGYDIALOG)));

    void SetUp() override
    {
        // The base SetUp zeroes gSettings, so the two switches set further down would be lost if
        // it ran later.
        ConformFixture::SetUp();
        mainHooks_publishHooks();
        ASSERT_EQ(settingsTable_register(), 0);
        // The object is published by address, so an expression that uses this name works on the
        // same gSettings that the tests read and write.
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        gSettings.config.bDraftByRanges = 1;
        // The base fixture leaves graphics mode off; these tests turn it on for the dialog.
        gSettings.bGraphicsMode = 1;
    }
    void TearDown() override
    {
        std::free(work);
        ConformFixture::TearDown();
    }
    // The plan has no elements, as the failing element is described by hand in error(). The
    // colours of the levels, 3 for Roads and 5 for Walls, are what the ByLevel test looks for in
    // the colour picker.
    void openPlan(bool threeD = false)
    {
        std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\n"
                                                "model 0 \"Plan\" type=design 3d="
                                             << (threeD ? 1 : 0)
                                             << "\ninfo master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                                "precision=103 origin=0,0,0\n"
                                                "level 64 \"Default\" code=0\n"
                                                "level 65 \"Roads\" code=1 color=3\n"
                                                "level 66 \"Walls\" code=2 color=5\n"
                                                "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = tlDgnFile_getActiveModel();
    }
    // The current error: an element of the type on the level.
    void error(int elementType, const char* level)
    {
        // A nonzero position marks an error as current, even though no element stands at it in
        // this plan.
        gSettings.errorFilePos = 1;
        gSettings.errorSymbology.elmType = static_cast<uint32_t>(elementType);
        std::strcpy(gSettings.errorSymbology.levelName, level);
        // Colour 7 belongs to neither level, so it cannot be mistaken for a ByLevel colour in the
        // pickers.
        gSettings.errorSymbology.colour = 7;
    }
    static std::vector<std::u16string> rows(MSDialog* db, int itemId)
    {
        std::vector<std::u16string> out;
        RawItemHdr* combo = dgnhost_findItem(db, DITEM_ComboBox, itemId);
        // A missing combo box gives an empty result, so the caller fails on its size check and not
        // on a null pointer.
        ListModel* list = combo ? mdlDialog_comboBoxGetListModelP(combo) : nullptr;
        for (int row = 0; list && row < mdlListModel_getRowCount(list); ++row) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, row, 0), &text);
            out.push_back(text ? text : u"");
        }
        return out;
    }
    // Returns 0 after OK and 0x8000 after Cancel or for a null record.
    int ask() { return conformDialog_getDraftByRangesSettings(work); }
};

// The element's level, Default, is not among the allowed Roads and Walls, so the dialog starts on
// Roads, the feature's own level. The ByLevel row of the colour picker then shows 3, and after
// Walls is picked it shows 5.
TEST_F(ByRanges, AFailingLevelStartsOnTheFeaturesAndAByLevelColourFollowsThePickedLevel)
{
    openPlan();
    *work = body("Kerb", FEATURE_TYPE_LINEAR, "Roads", 0);
    work->draftByRangesToggle = 1;
    work->levelRangeToggle = 1;
    std::strcpy(work->levelRange, "Roads,Walls");
    // The 0 passed to body() switched the colour check on; the colour itself is now replaced by
    // -1, the ByLevel value.
    work->symbology.colour = UInt32(-1);
    work->colourRangeToggle = 1;
    std::strcpy(work->colourRange, "ByLevel,1");
    error(3, "Default");

    std::u16string startLevel;
    std::vector<std::u16string> levels, coloursBefore, coloursAfter;
    // This step is queued ahead of the OK press, so the level picked here is the one OK hands
    // back. The results are kept in locals because the dialog is gone by the time they are
    // checked. An ASSERT that fails in here leaves the lambda, not the test.
    dgnhost_scriptInspect(CONFORMBYRANGES_DIALOG, [&](MSDialog* db) {
        startLevel = dgnhost_itemShownText(db, DITEM_ComboBox, CONFORMBYRANGES_LEVEL);
        levels = rows(db, CONFORMBYRANGES_LEVEL);
        coloursBefore = rows(db, CONFORMBYRANGES_COLOUR);
        // Entries count from 0, so 1 is Walls.
        ASSERT_EQ(dgnhost_pickComboBoxEntry(db, CONFORMBYRANGES_LEVEL, 1), SUCCESS);
        coloursAfter = rows(db, CONFORMBYRANGES_COLOUR);
    });
    dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_OK);
    ASSERT_EQ(ask(), 0);
    EXPECT_EQ(startLevel, u"Roads");
    EXPECT_EQ(levels, (std::vector<std::u16string>{u"Roads", u"Walls"}));
    // The message reads the first row only if there is one, because a wrong size may well mean an
    // empty list.
    ASSERT_EQ(coloursBefore.size(), 2u) << utf8(coloursBefore.empty() ? u"" : coloursBefore[0].c_str());
    EXPECT_NE(coloursBefore[0].find(u"3"), std::u16string::npos) << utf8(coloursBefore[0].c_str());
    ASSERT_EQ(coloursAfter.size(), 2u);
    EXPECT_NE(coloursAfter[0].find(u"5"), std::u16string::npos) << utf8(coloursAfter[0].c_str());
    EXPECT_STREQ(work->symbology.levelName, "Walls");
}

// Two ways to come back without values: the Cancel button, and a null record, for which no button
// press is queued. Both return 0x8000, and no dialog stays open.
TEST_F(ByRanges, CancelGivesNothingBack)
{
    openPlan();
    *work = body("Kerb", FEATURE_TYPE_LINEAR, "Roads", 3);
    error(3, "Roads");
    dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_CANCEL);
    EXPECT_EQ(ask(), 0x8000);
    EXPECT_EQ(conformDialog_getDraftByRangesSettings(nullptr), 0x8000);
    EXPECT_EQ(mdlDialog_find(CONFORMBYRANGES_DIALOG, nullptr), nullptr);
}

// The feature demands 1.5 within 1-2, and 5000 is typed. The dialog reports the height and puts
// 1.5 back, so the OK that follows still succeeds and returns the required height, not the typed
// one.
TEST_F(ByRanges, ATextHeightOutsideItsRangeIsToldAndReset)
{
    openPlan();
    *work = body("Label", FEATURE_TYPE_TEXT, "Roads");
    work->draftByRangesToggle = 1;
    work->textHeightToggle = 1;
    work->symbology.textHeight = 1.5;
    work->textHeightRangeToggle = 1;
    std::strcpy(work->textHeightRange, "1-2");
    error(17, "Roads");
    gSettings.errorSymbology.textHeight = 1.5;
    gSettings.errorSymbology.textWidth = 1.5;
    std::u16string hint;
    dgnhost_scriptInspect(CONFORMBYRANGES_DIALOG, [&](MSDialog* db) {
        hint = dgnhost_itemShownText(db, DITEM_Text, CONFORMBYRANGES_HEIGHT_HINT);
    });
    dgnhost_scriptSetValue(CONFORMBYRANGES_DIALOG, DITEM_Text, CONFORMBYRANGES_TEXT_HEIGHT, u"5000");
    dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_OK);
    ASSERT_EQ(ask(), 0);
    // rfind with position 0 tests for a prefix: the hint must start with the range's lower bound.
    EXPECT_EQ(utf8(hint.c_str()).rfind("(1", 0), 0u) << utf8(hint.c_str());
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    std::string text = utf8(dgnhost_getMessageBox(0)->text.c_str());
    EXPECT_EQ(text.rfind("The text height '", 0), 0u) << text;
    EXPECT_NE(text.find("' is not within the allowed range of:\n 1"), std::string::npos) << text;
    // Reset to the required height.
    EXPECT_DOUBLE_EQ(work->symbology.textHeight, 1.5);
}

// The scale lock: locking with the width focused gives the height the
// width; a feature whose sizes keep their proportion starts locked.
TEST_F(ByRanges, TheScaleLockCopiesTheFocusedSizeAndFollowsTheFeature)
{
    openPlan();
    for (bool proportional : {false, true}) {
        SCOPED_TRACE(proportional);
        *work = body("Label", FEATURE_TYPE_TEXT, "Roads");
        work->draftByRangesToggle = 1;
        work->scaleLock = proportional ? 1 : 0;
        work->textHeightRangeToggle = work->textWidthRangeToggle = 1;
        std::strcpy(work->textHeightRange, "1-5");
        std::strcpy(work->textWidthRange, "1-5");
        error(17, "Roads");
        gSettings.errorSymbology.textHeight = 2.5;
        gSettings.errorSymbology.textWidth = 2.0;
        // The first pass leaves the lock at 1. Without this reset the second pass could find it on
        // at the start for the wrong reason.
        gSettings.dialog.conform.byRanges.iScaleLock = 0;
        // Starts at a value the dialog never gives, so the check fails if the inspection did not
        // run.
        int lockedAtStart = -1;
        bool usable = false;
        double height = 0, width = 0;
        dgnhost_scriptInspect(CONFORMBYRANGES_DIALOG, [&](MSDialog* db) {
            BYRANGES_SETTINGS& r = gSettings.dialog.conform.byRanges;
            lockedAtStart = r.iScaleLock;
            usable = dgnhost_findItem(db, DITEM_Generic, CONFORMBYRANGES_SCALE_LOCK)->enabled;
            // A proportional feature has the lock on and its button disabled, so pressing is tried
            // just for the other kind.
            if (usable) {
                // The focused field decides which size is copied. With the width focused, the
                // height of 2.5 gives way to the width of 2.0.
                ASSERT_EQ(dgnhost_focusItem(db, DITEM_Text, CONFORMBYRANGES_TEXT_WIDTH), SUCCESS);
                ASSERT_EQ(dgnhost_pressButton(db, DITEM_Generic, CONFORMBYRANGES_SCALE_LOCK), SUCCESS);
            }
            height = r.dTextHeight;
            width = r.dTextWidth;
        });
        dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_CANCEL);
        ask();
        EXPECT_EQ(lockedAtStart, proportional ? 1 : 0);
        EXPECT_EQ(usable, !proportional);
        EXPECT_EQ(gSettings.dialog.conform.byRanges.iScaleLock, 1);
        if (!proportional) {
            // Two zeros would also be equal, so the width is first shown to hold a value.
            EXPECT_NE(width, 0.0);
            EXPECT_DOUBLE_EQ(height, width);
        }
    }
}

// The required height is 1.5 and the element's is 3.0, outside the range 1-2 at scale 1. The
// second entry of the scale list explains it: 1.5 x 2 = 3.0. The dialog is therefore expected to
// start at scale 2 with actual sizes shown, and both settings remain after Cancel.
TEST_F(ByRanges, ASizeAtAnAlternativeScaleStartsShowingActualSize)
{
    openPlan();
    gSettings.ActiveScale = 1.0;
    gSettings.MultiScale = 1;
    std::strcpy(gSettings.MultiScales, "1, 2");
    *work = body("Label", FEATURE_TYPE_TEXT, "Roads");
    work->draftByRangesToggle = 1;
    work->textHeightToggle = 1;
    work->symbology.textHeight = 1.5;
    work->textHeightRangeToggle = 1;
    std::strcpy(work->textHeightRange, "1-2");
    error(17, "Roads");
    // Twice the feature's height: the feature at scale 2.
    gSettings.errorSymbology.textHeight = 3.0;
    gSettings.errorSymbology.textWidth = 3.0;
    dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_CANCEL);
    ask();
    EXPECT_EQ(gSettings.dialog.conform.byRanges.iShowActualSize, 1);
    EXPECT_DOUBLE_EQ(gSettings.dialog.conform.byRanges.dCurrentScale, 2.0);
}

TEST_F(ByRanges, ACellScaleOutsideItsRangeIsToldAndTheZScaleOnlyIn3D)
{
    for (bool threeD : {false, true}) {
        SCOPED_TRACE(threeD);
        // One message is expected per pass, so the box from the 2-D pass must not be counted in
        // the 3-D pass.
        dgnhost_clearMessageBoxes();
        openPlan(threeD);
        *work = body("Sign", FEATURE_TYPE_CELL, "Roads");
        work->draftByRangesToggle = 1;
        work->cellScaleXToggle = work->cellScaleYToggle = work->cellScaleZToggle = 1;
        work->symbology.cellScale[0] = work->symbology.cellScale[1] = work->symbology.cellScale[2] = 1;
        work->cellScaleXRangeToggle = 1;
        std::strcpy(work->cellScaleXRange, "1-2");
        error(2, "Roads");
        gSettings.errorSymbology.cellScale[0] = gSettings.errorSymbology.cellScale[1] = 1;
        // Preset to the wrong answer, so that an inspection that never ran cannot pass.
        bool zShown = !threeD;
        dgnhost_scriptInspect(CONFORMBYRANGES_DIALOG, [&](MSDialog* db) {
            // The items of the three scales have consecutive ids, so X + 2 is the Z field.
            zShown = dgnhost_findItem(db, DITEM_Text, CONFORMBYRANGES_CELL_X + 2)->visible;
        });
        dgnhost_scriptSetValue(CONFORMBYRANGES_DIALOG, DITEM_Text, CONFORMBYRANGES_CELL_X, u"7");
        dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_OK);
        ASSERT_EQ(ask(), 0);
        EXPECT_EQ(zShown, threeD);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
        EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()),
                  "The cell X scale '7.000000' is not within the allowed range of '1.0-2.0'.");
        // The typed 7 is refused and the feature's required scale of 1 is what comes back.
        EXPECT_DOUBLE_EQ(work->symbology.cellScale[0], 1.0);
        // The next pass rewrites the same file with the other dimension, so it starts without the
        // old model.
        dgnhost_resetActiveModel();
    }
}

}  // namespace

namespace {

// An equal-size text feature that writes both sizes asks for them in the
// dialog when Change meets text of unequal sizes.
struct EqualSizeChange : ByRanges
{
    // The file has 1000 units to the master unit, so the text is 3 wide and 1 high, while the
    // feature wants 2 by 2 with equal sizes. That mismatch is what makes Change ask. The dialog
    // must be open and the run started before choose(), which looks for its row in the dialog's
    // match list.
    void start()
    {
        TLLIB_SYMBOLOGYDIALOG label = body("Label", FEATURE_TYPE_TEXT, "Roads");
        label.scaleLock = 1;
        label.textWidthToggle = label.textHeightToggle = 1;
        label.symbology.textWidth = label.symbology.textHeight = 2;
        addFeature(table, table, label);
        open("el 1 type=text lv=65 font=1 origin=0,0,0 lm=3000 hm=1000 text=\"MAIN ST\"\n");
        openDialog();
        cmd_trelvamond_conform_start(u"");
        choose(u"Label");
    }
    // Reads the element anew from the model, so it reports what was written and not a cached copy.
    // The 63 leaves room for the terminator in the 64-character buffer.
    TextSizeParam size()
    {
        MSElement element;
        EXPECT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
        WChar text[64] = {};
        TextSizeParam out{};
        mdlText_extract(text, 63, nullptr, nullptr, &out, nullptr, nullptr, &element);
        return out;
    }
};

// Cancel comes first, while the text is still wrong: nothing is counted and the width stays 3000.
// The same element can then be changed with OK, which writes the required 2 master units as 2000
// in both directions.
TEST_F(EqualSizeChange, OKWritesTheChosenSizesAndCancelLeavesTheText)
{
    start();
    bool asked = false;
    dgnhost_scriptInspect(CONFORMBYRANGES_DIALOG, [&](MSDialog*) { asked = true; });
    dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_CANCEL);
    cmd_trelvamond_conform_change(u"");
    EXPECT_TRUE(asked);
    EXPECT_EQ(gSettings.conformStats.changed, 0);
    EXPECT_DOUBLE_EQ(size().size.width, 3000.0);

    dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, CONFORMBYRANGES_OK);
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    TextSizeParam written = size();
    EXPECT_DOUBLE_EQ(written.size.width, written.size.height);
    EXPECT_DOUBLE_EQ(written.size.height, 2000.0);
}

}  // namespace
