// The symbology setter (dialog 55) run over the editor's selected rows and
// for one settings body, headless through the stand-in dialog manager: what
// it shows and paints, and what OK and Cancel write into the features.
#include <gtest/gtest.h>

#include "testFteFixture.h"
#include "testSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "fteSet.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlDialogColour.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlDialogMsgBox.h"
#include "tlList.h"
#include "tlTChar.h"

namespace {
using testSupport::utf8;

constexpr int LIST = FTEDIALOG_LISTBOX;

// Each test queues its actions first and then calls the setter, which works through them while its
// dialog is open and returns a status once a button closes it. The tests share the global
// gSettings and symbologyDialog, the feature tree under root and the open editor, whose selected
// rows decide which features the setter edits.
struct Setter : ::testing::Test
{
    RscFileHandle rsc = nullptr;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    MSDialog* editor = nullptr;

    // Roads: Kerbs (a group holding Inner), Lane (colour 3, level "Edge"),
    // Verge (colour 5, level "Edge"); the group open.
    void SetUp() override
    {
        // Both structures are global, so values left by an earlier test would otherwise turn up as
        // settings or shown values here.
        std::memset(&gSettings, 0, sizeof(gSettings));
        std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearScript();
        // A fatal assertion inside a helper ends just that helper; this wrapper ends SetUp as
        // well, so the rest does not run without the resource file.
        ASSERT_NO_FATAL_FAILURE(fteTest_openPlugin(rsc));
        gSettings.storageMode = StorageMode_Database;  // no lock files
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        fteDialog_setOpenedReadOnly(false);

        root = featureTable_createList(u"Roads");
        root->flags |= FEATURE_FLAG_FOLDER_OPEN;
        TLLIB_SYMBOLOGYFEATURE* group = add(root, "Kerbs", 0, 0);
        group->flags |= FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN;
        add(group, "Inner", 1, 1);
        add(root, "Lane", 3, 2);
        add(root, "Verge", 5, 2);
        gSettings.featureTableRoot = root;
        // Runs after the last add, so that the whole tree is in place when the ids are given.
        featureTable_addListIds(root);
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Roads");
        // The record borrows the tree that gSettings.featureTableRoot already holds; TearDown
        // destroys it through that pointer and the list separately.
        info.root = root;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
        // The editor opens after the tree and its open flags are complete, because the row numbers
        // used by the tests depend on both.
        editor = mdlDialog_open(rsc, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
        // Rows: 0 Roads, 1 Kerbs, 2 Inner, 3 Lane, 4 Verge.
    }
    // The dialogs go before the resource file and the feature tree they were opened on. The final
    // memset has to come last: clearing gSettings earlier would lose the pointers that the two
    // destroy calls need.
    void TearDown() override
    {
        dgnhost_clearScript();
        dgnhost_resetDialogs();
        mdlResource_closeFile(rsc);
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Returns the new feature by walking to the last child of the parent, which relies on new
    // features being appended at the end. The body starts zeroed, so whatever is not set here is 0
    // or empty.
    TLLIB_SYMBOLOGYFEATURE* add(TLLIB_SYMBOLOGYFEATURE* parent, const char* name, uint32_t colour, uint32_t weight)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strcpy(body.name, name);
        body.featureType = FEATURE_TYPE_LINEAR;
        body.keyinOrder = -1;
        // All three checks are on in every feature and the level is the same, so two features
        // differ just in the colour and weight passed in, unless a test changes them.
        body.levelToggle = body.colourToggle = body.weightToggle = 1;
        std::strcpy(body.symbology.levelName, "Edge");
        std::strcpy(body.symbology.lineStyle, "0");
        body.symbology.colour = colour;
        body.symbology.weight = weight;
        feature_addNewUnderFeature(root, &body, parent, 0);
        TLLIB_SYMBOLOGYFEATURE* last = parent->firstChild;
        while (last->next)
            last = last->next;
        return last;
    }
    // Searches depth first: a feature, then its children, then its next sibling, starting at the
    // root itself. An unknown name gives nullptr, which the tests dereference unchecked, so they
    // must ask for names that SetUp has added.
    TLLIB_SYMBOLOGYFEATURE* feature(const char* name) const
    {
        struct Walk
        {
            static TLLIB_SYMBOLOGYFEATURE* find(TLLIB_SYMBOLOGYFEATURE* f, const char* name)
            {
                for (; f; f = f->next) {
                    if (!std::strcmp(f->settings.name, name))
                        return f;
                    if (TLLIB_SYMBOLOGYFEATURE* inner = find(f->firstChild, name))
                        return inner;
                }
                return nullptr;
            }
        };
        return Walk::find(root, name);
    }
    void select(const std::vector<int>& rows) { ASSERT_EQ(dgnhost_selectListRows(editor, LIST, rows), SUCCESS); }
    static void press(int id) { dgnhost_scriptPressButton(FTESET_DIALOG_ID, DITEM_PushButton, id); }
    // Switches on each index from 0 up to and including FTESET_HIDDEN_MODE_SHOWN; a switch
    // numbered above that would stay off. The changed marks start at 0.
    static FTESET_SWITCHES everyGroup()
    {
        FTESET_SWITCHES record{};
        for (int i = 0; i <= FTESET_HIDDEN_MODE_SHOWN; ++i)
            record.show[i] = 1;
        return record;
    }
};

constexpr int OK = 34011;
constexpr int CANCEL = 34012;

// Lane has colour 3 and Verge 5, so the setter opens on 3 and paints the field as differing. OK
// must not take the shown 3 as an edit, or Verge would lose its 5.
TEST_F(Setter, DifferentColoursOpenOnTheFirstsColourMarkedAndOkUntouchedKeepsBoth)
{
    select({3, 4});
    std::string colourShown;
    int colourPaint = -1, weightPaint = -1, levelPaint = -1;
    // The inspection runs later, inside the setter call, and fills the locals by reference. If it
    // did not run, colourShown would stay empty and fail the comparison with "3".
    dgnhost_scriptInspect(FTESET_DIALOG_ID, [&](MSDialog* setter) {
        colourShown = utf8(dgnhost_itemShownText(setter, DITEM_ComboBox, 38008));
        colourPaint = mdlDialog_rItemBackgroundColourGet(dgnhost_findItem(setter, DITEM_ComboBox, 38008));
        weightPaint = mdlDialog_rItemBackgroundColourGet(dgnhost_findItem(setter, DITEM_ComboBox, 38009));
        levelPaint = mdlDialog_rItemBackgroundColourGet(dgnhost_findItem(setter, DITEM_ComboBox, 38007));
    });
    // Queued after the inspection, since the button closes the dialog that the inspection reads.
    press(OK);
    FTESET_SWITCHES record = everyGroup();
    EXPECT_EQ(fteSet_multiSetSymbology(root, &record), TLLIB_SUCCESS);
    EXPECT_EQ(colourShown, "3");
    EXPECT_EQ(colourPaint, FTESET_COLOUR_DIFFERS);
    EXPECT_EQ(weightPaint, FTESET_COLOUR_PLAIN);  // both weight 2
    EXPECT_EQ(levelPaint, FTESET_COLOUR_PLAIN);
    EXPECT_EQ(feature("Lane")->settings.symbology.colour, 3u);
    EXPECT_EQ(feature("Verge")->settings.symbology.colour, 5u);
    // The setter has to leave the editor's selection as it found it.
    EXPECT_EQ(dgnhost_listSelectedRows(editor, LIST), (std::vector<int>{3, 4}));
}

// The new value is queued before the inspection, so the paint read is the one after the edit: once
// 7 is entered for both features there is no difference left to mark.
TEST_F(Setter, AChangedColourIsNoLongerMarkedAndGoesIntoEverySelectedFeature)
{
    select({3, 4});
    int paintAfter = -1;
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ComboBox, 38008, u"7");
    dgnhost_scriptInspect(FTESET_DIALOG_ID, [&](MSDialog* setter) {
        paintAfter = mdlDialog_rItemBackgroundColourGet(dgnhost_findItem(setter, DITEM_ComboBox, 38008));
    });
    press(OK);
    FTESET_SWITCHES record = everyGroup();
    ASSERT_EQ(fteSet_multiSetSymbology(root, &record), TLLIB_SUCCESS);
    EXPECT_EQ(paintAfter, FTESET_COLOUR_PLAIN);
    EXPECT_EQ(feature("Lane")->settings.symbology.colour, 7u);
    EXPECT_EQ(feature("Verge")->settings.symbology.colour, 7u);
    EXPECT_EQ(feature("Verge")->settings.symbology.weight, 2u);  // not changed
    // The stored key-in has to follow the new colour; neither the feature's name nor its weight of
    // 2 contains a 7 that could satisfy this by chance.
    EXPECT_NE(std::string(feature("Verge")->settings.keyin).find("7"), std::string::npos)
        << feature("Verge")->settings.keyin;
}

// Verge starts with its level check off and the name "Old", Lane with the check on and "Edge".
// Switching the check counts as a change of the level group, so the name on show goes along with
// it and Verge ends with "Edge".
TEST_F(Setter, ChangingOnlyTheLevelCheckCopiesTheLevelNameAsShown)
{
    feature("Verge")->settings.levelToggle = 0;
    std::strcpy(feature("Verge")->settings.symbology.levelName, "Old");
    select({3, 4});
    bool levelCheckPainted = false;
    dgnhost_scriptInspect(FTESET_DIALOG_ID, [&](MSDialog* setter) {
        levelCheckPainted = mdlDialog_rItemBackgroundColourGet(dgnhost_findItem(setter, DITEM_ToggleButton, 35013)) ==
                            FTESET_COLOUR_DIFFERS;
    });
    // The check opens on, as in Lane, the first selected feature. Setting it to 0 and back to 1
    // ends on the same value but still marks it as changed; without these two steps OK would leave
    // Verge as it was.
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ToggleButton, 35013, u"0");
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ToggleButton, 35013, u"1");
    press(OK);
    FTESET_SWITCHES record = everyGroup();
    ASSERT_EQ(fteSet_multiSetSymbology(root, &record), TLLIB_SUCCESS);
    EXPECT_TRUE(levelCheckPainted);
    EXPECT_EQ(feature("Verge")->settings.levelToggle, 1);
    EXPECT_STREQ(feature("Verge")->settings.symbology.levelName, "Edge");
    EXPECT_EQ(feature("Verge")->settings.symbology.colour, 5u);  // values not changed stay
}

// Rows 1 and 3 are the group Kerbs and the feature Lane. Both get the hidden flag, but colour 9
// goes into Lane alone and the group keeps its 0.
TEST_F(Setter, AGroupAmongTheSelectedRowsReceivesOnlyTheHiddenState)
{
    select({1, 3});
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ToggleButton, 35107, u"1");
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ComboBox, 38008, u"9");
    press(OK);
    FTESET_SWITCHES record = everyGroup();
    ASSERT_EQ(fteSet_multiSetSymbology(root, &record), TLLIB_SUCCESS);
    TLLIB_SYMBOLOGYFEATURE* group = feature("Kerbs");
    // Masking with all the hidden flags and comparing with one of them also proves that no other
    // hidden mode was set.
    EXPECT_EQ(group->flags & FEATURE_FLAG_ANY_HIDDEN, FEATURE_FLAG_HIDDEN);
    EXPECT_EQ(group->settings.symbology.colour, 0u);
    EXPECT_EQ(feature("Inner")->flags & FEATURE_FLAG_ANY_HIDDEN, 0u);  // not its children
    EXPECT_EQ(feature("Lane")->flags & FEATURE_FLAG_ANY_HIDDEN, FEATURE_FLAG_HIDDEN);
    EXPECT_EQ(feature("Lane")->settings.symbology.colour, 9u);
}

// Two edits are queued before Cancel, so there is something that could wrongly be written. The
// status is TLLIB_ERROR, the same as when nothing is selected.
TEST_F(Setter, CancelWritesNothingAndStillRefreshesTheLists)
{
    select({3, 4});
    // Taken after the selection, so that row changes caused by selecting do not count as the
    // refresh looked for below.
    int rowsChangedBefore = dgnhost_findItem(editor, DITEM_ListBox, LIST)->rowsChangedCount;
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ComboBox, 38008, u"9");
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ToggleButton, 35107, u"1");
    press(CANCEL);
    FTESET_SWITCHES record = everyGroup();
    EXPECT_EQ(fteSet_multiSetSymbology(root, &record), TLLIB_ERROR);
    EXPECT_EQ(feature("Lane")->settings.symbology.colour, 3u);
    EXPECT_EQ(feature("Verge")->settings.symbology.colour, 5u);
    EXPECT_EQ(feature("Lane")->flags & FEATURE_FLAG_ANY_HIDDEN, 0u);
    EXPECT_GT(dgnhost_findItem(editor, DITEM_ListBox, LIST)->rowsChangedCount, rowsChangedBefore);
    EXPECT_EQ(dgnhost_listSelectedRows(editor, LIST), (std::vector<int>{3, 4}));
}

// The editor opened in SetUp is not counted among the dialog runs, so an empty list means that the
// setter did not open. No button press is queued, as there is no dialog to close.
TEST_F(Setter, WithoutASelectedRowNothingOpens)
{
    select({});
    FTESET_SWITCHES record = everyGroup();
    EXPECT_EQ(fteSet_multiSetSymbology(root, &record), TLLIB_ERROR);
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

// The record names just the level check, the colour check and the hidden mode. The level's value
// field is shown with its check, while the colour's value field stays away because colourToggle is
// 0.
TEST_F(Setter, TheGroupsShownFollowTheRecordAndAValueItsCheck)
{
    select({3});
    symbologyDialog.colourToggle = 0;
    FTESET_SWITCHES record{};
    record.show[FTESET_LEVEL_CHECK] = record.show[FTESET_COLOUR_CHECK] = record.show[FTESET_HIDDEN_MODE_SHOWN] = 1;
    std::vector<bool> shown;
    // Starts as true so that an inspection which did not run would fail the check below.
    bool modeEnabled = true;
    dgnhost_scriptInspect(FTESET_DIALOG_ID, [&](MSDialog* setter) {
        for (auto [type, id] : std::vector<std::pair<int, int>>{{DITEM_ToggleButton, 35013},
                                                                {DITEM_ComboBox, 38007},
                                                                {DITEM_ToggleButton, 35010},
                                                                {DITEM_ComboBox, 38008},
                                                                {DITEM_ToggleButton, 35011},
                                                                {DITEM_ToggleButton, 35107},
                                                                {DITEM_GroupBox, 40326},
                                                                {DITEM_OptionButton, 37060}})
            shown.push_back(dgnhost_findItem(setter, type, id)->visible);
        modeEnabled = dgnhost_findItem(setter, DITEM_OptionButton, 37060)->enabled;
    });
    press(CANCEL);
    TLLIB_SYMBOLOGYDIALOG settings{};
    EXPECT_EQ(fteSet_getSymbology(&settings, &record), TLLIB_ERROR);
    // In the order of the pairs above: level check and value shown, colour check shown, colour
    // value hidden, 35011 and the hidden toggle 35107 not requested, then the group box and the
    // mode button shown. The mode button is visible but disabled.
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false, true, true}));
    EXPECT_FALSE(modeEnabled);  // hiding is off
}

// This call starts from symbologyDialog instead of the selected rows and fills the body passed in.
// "Walls" arrives although the level is not marked as changed, so the body receives unedited
// values too, and the record's marks tell which ones were edited.
TEST_F(Setter, OneSettingsBodyTakesTheEditedValuesAndTheRecordOnOk)
{
    std::strcpy(symbologyDialog.symbology.levelName, "Walls");
    symbologyDialog.colourToggle = 1;
    FTESET_SWITCHES record = everyGroup();
    dgnhost_scriptSetValue(FTESET_DIALOG_ID, DITEM_ComboBox, 38008, u"12");
    press(OK);
    TLLIB_SYMBOLOGYDIALOG settings{};
    ASSERT_EQ(fteSet_getSymbology(&settings, &record), TLLIB_SUCCESS);
    EXPECT_STREQ(settings.symbology.levelName, "Walls");
    EXPECT_EQ(settings.symbology.colour, 12u);
    EXPECT_EQ(record.changed[FTESET_COLOUR], 1);
    EXPECT_EQ(record.changed[FTESET_LEVEL], 0);
    // Without a settings body the call fails, and no action is queued for it.
    EXPECT_EQ(fteSet_getSymbology(nullptr, &record), TLLIB_ERROR);
}

}  // namespace
