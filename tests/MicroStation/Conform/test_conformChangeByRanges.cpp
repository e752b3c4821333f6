// CHANGE and CHANGE ALL with a feature that allows ranges: the values to
// write are chosen in the by-ranges dialog first; Cancel leaves the element
// as it is.
#include "conformTestSupport.h"

#include "conformByRangesHooks.h"
#include "conformChange.h"
#include "conformCommands.h"
#include "mainHooks.h"
#include "mdlCExpression.h"
#include "msDialogDriver.h"
#include "settingsTable.h"

using namespace conformTest;

namespace {

// Runs CHANGE and CHANGE ALL against a scripted dialog host and reads the outcome back from the
// design file. SetUp publishes hooks and settings, loads one feature with a level range, opens two
// lines and starts a run that stops at element 1. A test queues its reply with answer(), runs the
// command, then checks asked, the message boxes, the statistics in gSettings and the levels in the
// file. The reply is queued first because the dialog opens and closes inside the command.
struct ConformChangeByRanges : ConformFixture
{
    MSDialog* dialog = nullptr;
    int asked = 0;

    void SetUp() override
    {
        ConformFixture::SetUp();
        mainHooks_publishHooks();
        ASSERT_EQ(settingsTable_register(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
        gSettings.config.bDraftByRanges = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.dialog.conform.scanType.iAllowRanges = 1;
        // A kerb may lie on Roads or on Walls.
        TLLIB_SYMBOLOGYDIALOG kerb = body("Kerb", FEATURE_TYPE_LINEAR, "Roads");
        kerb.draftByRangesToggle = 1;
        kerb.levelRangeToggle = 1;
        // Row 0 of the level picker is Roads (level 65) and row 1 is Walls (level 66); the
        // feature's own level is Roads.
        std::strcpy(kerb.levelRange, "Roads,Walls");
        addFeature(table, table, kerb);
        // Two lines on Default: neither is a kerb.
        open("el 1 type=line lv=64 start=0,0 end=10,0\n"
             "el 2 type=line lv=64 start=0,20 end=10,20\n");
        dialog = openDialog();
        cmd_trelvamond_conform_start(u"");
        ASSERT_EQ(gSettings.errorFilePos, 1u);
        choose(u"Kerb");
    }
    // The user's answer in dialog 65: the level picked (row of the level
    // picker) and the button pressed.
    void answer(int levelRow, int button)
    {
        // The pick is scripted ahead of the button, so it is in place when OK is handled. A
        // negative levelRow leaves the picker as it opened.
        dgnhost_scriptInspect(CONFORMBYRANGES_DIALOG, [this, levelRow](MSDialog* db) {
            ++asked;
            if (levelRow >= 0) {
                EXPECT_EQ(dgnhost_pickComboBoxEntry(db, CONFORMBYRANGES_LEVEL, levelRow), SUCCESS);
            }
        });
        dgnhost_scriptPressButton(CONFORMBYRANGES_DIALOG, DITEM_PushButton, button);
    }
    UInt32 levelAt(UInt32 filePos)
    {
        MSElement element;
        EXPECT_EQ(mdlElement_read(&element, model, filePos), SUCCESS);
        return element.ehdr.level;
    }
};

TEST_F(ConformChangeByRanges, ChangeWritesTheValuesChosenWithinTheRanges)
{
    answer(1, CONFORMBYRANGES_OK);  // Walls
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
    // 66 is the picked level, not the feature's own 65. Element 2 stays on 64, as CHANGE writes
    // the current element alone.
    EXPECT_EQ(levelAt(1), 66u);
    EXPECT_EQ(levelAt(2), 64u);
    EXPECT_EQ(info(dialog), "Feature changed to:\n 'Kerb'\n\nPress <Next> to continue");
    EXPECT_EQ(mdlDialog_find(CONFORMBYRANGES_DIALOG, nullptr), nullptr);
}

TEST_F(ConformChangeByRanges, CancelLeavesTheElementAsItIs)
{
    struct Case
    {
        const char* name;
        int (*command)(const TChar*);
    };
    const Case cases[] = {
        {"change", cmd_trelvamond_conform_change},
        {"change all", cmd_trelvamond_conform_changeall},
    };
    // Both commands can share one file, since Cancel leaves the run stopped at element 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asked = 0;
        answer(1, CONFORMBYRANGES_CANCEL);
        c.command(u"");
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(dgnhost_messageBoxCount(), 0);
        EXPECT_EQ(gSettings.conformStats.changed, 0);
        EXPECT_EQ(levelAt(1), 64u);
        EXPECT_EQ(levelAt(2), 64u);
        EXPECT_EQ(gSettings.errorFilePos, 1u);
        EXPECT_EQ(mdlDialog_find(CONFORMBYRANGES_DIALOG, nullptr), nullptr);
    }
}

TEST_F(ConformChangeByRanges, ChangeAllAsksOnceAndWritesTheChoiceToEveryElement)
{
    answer(0, CONFORMBYRANGES_OK);  // Roads
    cmd_trelvamond_conform_changeall(u"");
    // A single reply is queued for two elements, so a second question would find no answer
    // waiting.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(levelAt(1), 65u);
    EXPECT_EQ(levelAt(2), 65u);
    EXPECT_EQ(info(dialog), "2 features changed to: 'Kerb'\n\nPress <Next> to continue.");
}

TEST_F(ConformChangeByRanges, WithoutRangesAllowedTheFeatureIsWrittenAsItStands)
{
    gSettings.dialog.conform.scanType.iAllowRanges = 0;
    answer(1, CONFORMBYRANGES_OK);
    cmd_trelvamond_conform_change(u"");
    EXPECT_EQ(asked, 0);
    // The queued row 1 would have given 66; 65 is the feature's own level.
    EXPECT_EQ(levelAt(1), 65u);
    dgnhost_resetDialogs();  // the unused answer
}

}  // namespace
