// The tools over the features selected in the editor's list: what each
// display mode leaves selected and shown, the hide toggle's view of the
// elements like the current error, the locate tools (identify, add,
// update) and the set tool's element modes.
#include "conformTestSupport.h"

#include <algorithm>
#include <vector>

#include "dialog.h"
#include "dlmSystem.h"
#include "draft.h"
#include "featureListBox.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLocateDriver.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlView.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msOutputDriver.h"
#include "tlSymb.h"
#include "toolsDisplay.h"
#include "toolsHide.h"
#include "toolsLocate.h"
#include "toolsSet.h"
#include "usersTypes.h"

using namespace conformTest;

namespace {
constexpr int EDITOR_LIST = 36800;

struct DisplayModes : ConformFixture
{
    ListModel* rows = nullptr;
    MSDialog* editor = nullptr;
    TLLIB_SYMBOLOGYFEATURE* road = nullptr;

    // The editor is a stand-in dialog: the resource file's dialog 1 is
    // another one.
    static void SetUpTestSuite() {}
    // GoogleTest calls the suite hooks by name on the fixture class, so these empty ones run
    // instead of inherited ones.
    static void TearDownTestSuite() {}

    // The order matters: the features must exist before refill can make rows of them, the dialog
    // must be defined before it is opened, and the rows must be there before rowOf can find the
    // one to select.
    void SetUp() override
    {
        ConformFixture::SetUp();
        road = addFeature(table, table, body("Road", FEATURE_TYPE_LINEAR, "Roads", 3));
        addFeature(table, table, body("Wall", FEATURE_TYPE_LINEAR, "Walls", 1));
        // Lines 1 and 3 are roads, 2 is a wall.
        open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
             "el 2 type=line lv=66 co=1 start=0,5 end=10,5\n"
             "el 3 type=line lv=65 co=3 start=0,9 end=10,9\n");
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, EDITOR_LIST, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_EXTENDEDSELECT, 0}};
        ASSERT_EQ(dgnhost_defineDialog(FTEDIALOG_ID, u"Editor", items, 1), SUCCESS);
        editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);
        refill();
        ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(road)}), SUCCESS);
        gSettings.bGraphicsMode = 1;  // messages in boxes
    }
    // Clears the display set and frees the rows' model while the base fixture is still up.
    void TearDown() override
    {
        mdlDisplaySet_clear();
        testSupport::freeListBoxModel(FTEDIALOG_ID, EDITOR_LIST);
        ConformFixture::TearDown();
    }
    // The stand-in editor has no hook to free its rows' model.
    void closeEditor()
    {
        // The model is freed while the dialog still exists, and editor is then cleared so that no
        // test goes on with a closed dialog.
        testSupport::freeListBoxModel(FTEDIALOG_ID, EDITOR_LIST);
        mdlDialog_close(editor);
        editor = nullptr;
    }
    // The editor's rows: the shown features of the table.
    void refill()
    {
        // Needed again whenever a feature is added or its hidden flag changes. Row numbers taken
        // earlier may then be wrong, so they have to be looked up anew with rowOf.
        featureListBox_update(table, dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST), 1, nullptr, nullptr, nullptr,
                              0, true, false, true, true);
    }
    // The editor's row of a feature; -1 when it has none.
    int rowOf(const TLLIB_SYMBOLOGYFEATURE* feature) const
    {
        // Compares feature pointers row by row, so two features of the same name are still told
        // apart. A list without a model yields -1 too.
        RawItemHdr* list = dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST);
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row)
            if (featureListBox_getFeatureByRow(list, row) == feature)
                return row;
        return -1;
    }
    // Relies on SetUp adding Wall directly after Road.
    TLLIB_SYMBOLOGYFEATURE* wall() const { return road->next; }
    // Names of the table's direct children in order; features nested below them are not listed.
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (TLLIB_SYMBOLOGYFEATURE* f = table->firstChild; f; f = f->next)
            out.push_back(f->settings.name);
        return out;
    }
    // File positions of the selected elements, sorted so that comparisons do not depend on the
    // order of selecting. The host hands out two arrays which the caller must free, hence the copy
    // into a vector first. With nothing selected the count stays 0 and the result is empty.
    static std::vector<UInt32> selected()
    {
        UInt32* positions = nullptr;
        DgnModelRefP* models = nullptr;
        int count = 0;
        mdlSelect_returnPositions(&positions, &models, &count);
        std::vector<UInt32> out(positions, positions + count);
        dlmSystem_mdlFree(positions);
        dlmSystem_mdlFree(models);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Tells whether a view is limited to the display set. It also answers false when the view's
    // flags cannot be read, so a false alone does not prove that the view exists.
    static bool displaySetFlag(int view)
    {
        ViewFlags flags;
        return mdlView_getFlags(&flags, view) == SUCCESS && (flags.words[2] & VIEWFLAGS_DisplaySet_2) != 0;
    }
};

TEST_F(DisplayModes, EachModeLeavesItsSelectionAndDisplaySet)
{
    struct Case
    {
        int mode;
        std::vector<UInt32> before;  // selected before the key-in
        std::vector<UInt32> after;   // selected after it
        int displaySet;              // elements shown alone (0: no display set)
    };
    const Case cases[] = {
        {TOOLSDISPLAY_MODE_SHOW, {2}, {}, 2},       {TOOLSDISPLAY_MODE_SELECT, {2}, {1, 3}, 0},
        {TOOLSDISPLAY_MODE_HIDE, {}, {}, 1},        {TOOLSDISPLAY_MODE_SELECT_ALT, {}, {1, 3}, 0},
        {TOOLSDISPLAY_MODE_ADD, {2}, {1, 2, 3}, 0}, {TOOLSDISPLAY_MODE_REMOVE, {1, 2}, {2}, 0},
        {TOOLSDISPLAY_MODE_REMOVE, {}, {}, 0},
    };
    for (const Case& c : cases) {
        // Selection and display set outlive a key-in, so both are emptied before each case;
        // otherwise a case would start from the result of the one before.
        mdlSelect_freeAll();
        mdlDisplaySet_clear();
        for (UInt32 filePos : c.before)
            mdlSelect_addElement(filePos, model, false);
        gSettings.displayToolMode = c.mode;
        cmd_trelvamond_tools_display(u"");
        EXPECT_EQ(selected(), c.after) << "mode " << c.mode;
        EXPECT_EQ(dgnhost_displaySetCount(), c.displaySet) << "mode " << c.mode;
        EXPECT_EQ(displaySetFlag(0), c.displaySet > 0) << "mode " << c.mode;
    }
}

TEST_F(DisplayModes, NothingIsFoundWithoutASelectedRow)
{
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {}), SUCCESS);
    gSettings.displayToolMode = TOOLSDISPLAY_MODE_SELECT;
    // Finding nothing is not an error: the key-in still returns 0.
    EXPECT_EQ(cmd_trelvamond_tools_display(u""), 0);
    EXPECT_TRUE(selected().empty());
}

TEST_F(DisplayModes, ClosingTheDisplayToolKeepsTheShownSelectionForModesZeroAndTwo)
{
    gSettings.displayToolMode = TOOLSDISPLAY_MODE_SELECT;
    cmd_trelvamond_tools_display(u"");
    gSettings.displayToolActive = 1;
    cmd_trelvamond_tools_displayclose(u"1");
    EXPECT_FALSE(gSettings.displayToolActive);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(dgnhost_displaySetCount(), 0);
    EXPECT_FALSE(displaySetFlag(0));
}

TEST_F(DisplayModes, HideToggleShowsOnlyElementsLikeTheErrorThatMatchNoFeature)
{
    // The error looks like a road in colour 2: line 4 matches no loaded
    // feature; lines 1 and 3 are roads.
    open("el 1 type=line lv=65 co=3 start=0,0 end=10,0\n"
         "el 4 type=line lv=65 co=2 start=0,7 end=10,7\n");
    MSElementDescr* error = nullptr;
    // This call returns non-zero on success, unlike the status functions around it, hence
    // ASSERT_TRUE. The descriptor is only needed until its symbology is stored in
    // gSettings.errorSymbology, from which the toggle takes the error's look.
    ASSERT_TRUE(mdlElmdscr_read(&error, 4, model, 0, nullptr));
    ASSERT_EQ(tlSymb_readFromElement(error, nullptr, 4, model, &gSettings.errorSymbology), 0);
    mdlElmdscr_freeAll(&error);
    gSettings.UseScale = 0;
    EXPECT_EQ(toolsHide_toggle(), 0);
    EXPECT_EQ(gSettings.dialog.conform.iHideMode, 1);
    EXPECT_EQ(dgnhost_displaySetCount(), 1);
    EXPECT_TRUE(displaySetFlag(0));

    // The second call undoes the first: the mode, the display set and the view's flag all go back.
    EXPECT_EQ(toolsHide_toggle(), 0);
    EXPECT_EQ(gSettings.dialog.conform.iHideMode, 0);
    EXPECT_EQ(dgnhost_displaySetCount(), 0);
    EXPECT_FALSE(displaySetFlag(0));
}

// ---- the locate tools ----

TEST_F(DisplayModes, IdentifyNamesTheMatchingFeatureOrSaysItIsHidden)
{
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_IDENTIFY;
    // Starting from Wall's row makes the jump to Road's row visible; with Road already selected
    // the check below would prove nothing.
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(wall())}), SUCCESS);
    EXPECT_EQ(toolsLocate_matchElement(table, 1, model, true), 0);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief.c_str()), "Feature: 'Road'");
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{rowOf(road)}));

    // A hidden feature has no row: nothing is selected.
    road->flags |= FEATURE_FLAG_HIDDEN;
    refill();
    ASSERT_EQ(rowOf(road), -1);
    // Without Road's row the list is shorter, so Wall's row number is looked up again.
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(wall())}), SUCCESS);
    // Drops the earlier "Feature: 'Road'" message, so that the last entry can only come from the
    // next call.
    dgnhost_resetOutput();
    EXPECT_EQ(toolsLocate_matchElement(table, 1, model, true), 0);
    entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief.c_str()), "The matching feature is hidden by the CAD administrator.");
    EXPECT_EQ(utf8(entry->detail.c_str()),
              "The matching feature:\n 'Road'\ncan not be shown in the list box, because it is flagged as a hidden "
              "feature by the CAD Administrator.");
    EXPECT_EQ(dgnhost_listSelectedRows(editor, EDITOR_LIST), (std::vector<int>{rowOf(wall())}));
}

TEST_F(DisplayModes, IdentifyWithDraftingOnActivatesTheFeatureOnlyForAPick)
{
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_IDENTIFY;
    gSettings.iDraftOnIdentify = 1;
    // Key-ins are separated by semicolons and reach the input queue as separate records.
    std::strcpy(road->settings.keyin, "lv=Roads;co=3");
    // A selection set's element (not interactive) is only identified.
    dgnhost_clearInput();
    EXPECT_EQ(toolsLocate_matchElement(table, 1, model, false), 0);
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);
    EXPECT_STREQ(gSettings.dialog.draft.cActiveFeatureNameA, "");
    // A pick makes it the drafting feature and sends its key-ins.
    EXPECT_EQ(toolsLocate_matchElement(table, 1, model, true), 0);
    EXPECT_STREQ(gSettings.dialog.draft.cActiveFeatureNameA, "Road");
    EXPECT_EQ(gSettings.dialog.draft.iActiveFeatureID, road->id);
    EXPECT_EQ(gSettings.dialog.draft.iActiveCmdType, DRAFT_CMD_PLACE);
    std::vector<std::string> sent;
    for (int i = 0; i < dgnhost_inputRecordCount(); ++i)
        if (const InputQueueRecord* r = dgnhost_getInputRecord(i); r && r->kind == INPUTENTRY_Keyin)
            sent.push_back(utf8(r->keyin));
    // The feature's key-ins in order (drafting may send its own between them).
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.front(), "lv=Roads");
    EXPECT_EQ(sent.back(), "co=3");
    gSettings.iDraftOnIdentify = 0;
}

TEST_F(DisplayModes, AddRefusesAMatchingElementAndAddsOneThatMatchesNothing)
{
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_ADD;
    EXPECT_EQ(toolsLocate_matchElement(table, 1, model, true), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "This element already matches feature:\n'Road'");
    EXPECT_EQ(names(), (std::vector<std::string>{"Road", "Wall"}));

    // A line on Default matches nothing: a new feature under the selected
    // (a feature, so beside it in its table), temporary for a user who may
    // not edit features.
    open("el 5 type=line lv=64 co=7 start=0,0 end=10,0\n");
    EXPECT_EQ(toolsLocate_matchElement(table, 5, model, false), 0);
    TLLIB_SYMBOLOGYFEATURE* added = nullptr;
    // Looks at each direct child of the table and down its chain of first children, so the new
    // feature is found beside the others or as the first child of one. Whatever is neither Road
    // nor Wall is taken to be the new one.
    for (TLLIB_SYMBOLOGYFEATURE* f = table->firstChild; f; f = f->next)
        for (TLLIB_SYMBOLOGYFEATURE* c = f; c; c = c->firstChild)
            if (c != road && std::string(c->settings.name) != "Wall" && c != table)
                added = c;
    ASSERT_NE(added, nullptr);
    // Masking with both flags and comparing with both demands that the two are set together.
    EXPECT_EQ(added->flags & (FEATURE_FLAG_NAME_FROM_SYMBOLOGY | FEATURE_FLAG_TEMPORARY),
              FEATURE_FLAG_NAME_FROM_SYMBOLOGY | FEATURE_FLAG_TEMPORARY);
    // Colour and feature type are taken from the picked line, which is drawn in colour 7.
    EXPECT_EQ(added->settings.symbology.colour, 7u);
    EXPECT_EQ(added->settings.featureType, FEATURE_TYPE_LINEAR);
}

TEST_F(DisplayModes, TheLocateToolsMatchAtAScaleOfTheMultiScaleList)
{
    // A label 2 m high; the text is 100 m high, the label drawn at 1:50,
    // a scale of the multi-scale list (the active scale is 1).
    TLLIB_SYMBOLOGYDIALOG label = body("Label", FEATURE_TYPE_TEXT, "Roads");
    label.textHeightToggle = 1;
    // At 1:50 this height becomes 2 x 50 = 100 m, the size of the text in the file.
    label.symbology.textHeight = 2;
    TLLIB_SYMBOLOGYFEATURE* labelFeature = addFeature(table, table, label);
    refill();
    open("el 1 type=text lv=65 font=1 origin=0,0,0 lm=100000 hm=100000 text=\"MAIN ST\"\n");
    gSettings.MultiScale = 1;
    std::strcpy(gSettings.MultiScales, "50");
    struct Case
    {
        int mode;
        const char* brief;  // the message centre's last entry ("": none)
        const char* box;    // the box shown ("": none)
    };
    const Case cases[] = {
        {TOOLSLOCATE_IDENTIFY, "Feature: 'Label'", ""},
        {TOOLSLOCATE_ADD, "", "This element already matches feature:\n'Label'"},
        {TOOLSLOCATE_UPDATE, "", ""},  // a match changes nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Road's row is selected before each case so that an update which failed to see the match
        // would alter Road. The checks at the end of the loop would then fail on its feature type
        // or on the list of names.
        ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(road)}), SUCCESS);
        dgnhost_resetOutput();
        dgnhost_clearMessageBoxes();
        gSettings.dialog.feature.iLocateMode = c.mode;
        EXPECT_EQ(toolsLocate_matchElement(table, 1, model, true), 0);
        const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
        // A missing entry counts as an empty text, so "" in the table means that the tool left no
        // message at all.
        EXPECT_EQ(entry ? utf8(entry->brief.c_str()) : "", c.brief);
        EXPECT_EQ(dgnhost_messageBoxCount() ? utf8(dgnhost_getMessageBox(0)->text) : "", c.box);
        EXPECT_EQ(names(), (std::vector<std::string>{"Road", "Wall", "Label"}));
        EXPECT_EQ(road->settings.featureType, FEATURE_TYPE_LINEAR);
        EXPECT_EQ(labelFeature->settings.symbology.textHeight, 2.0);
    }
    // Without the multi-scale switch the text matches nothing.
    gSettings.MultiScale = 0;
    // Only the active scale of 1 is left, at which the label's 2 m are compared with a text of 100
    // m.
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_IDENTIFY;
    dgnhost_resetOutput();
    EXPECT_EQ(toolsLocate_matchElement(table, 1, model, true), 0);
    ASSERT_NE(dgnhost_getMessageCenterEntry(-1), nullptr);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(-1)->brief.c_str()),
              "This element does not match any of the features in the currently loaded Feature Tables.");
}

TEST_F(DisplayModes, UpdateWithoutASelectedFeatureStops)
{
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_UPDATE;
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {}), SUCCESS);
    // With no row selected there is no feature to update, so the call fails with 0x8000 and says
    // so in a box.
    EXPECT_EQ(toolsLocate_matchElement(table, 2, model, true), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "No feature currently selected");
}

TEST_F(DisplayModes, IdentifyRunsOnThePickOfItsLocateCommand)
{
    // The locate command works from this list of element types, so it is filled before the command
    // starts.
    std::memcpy(gSettings.locateElementTypes, DEFAULT_LOCATE_TYPES, sizeof(DEFAULT_LOCATE_TYPES));
    EXPECT_EQ(toolsLocate_identify(), 0);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    // Goes through the command's own pick handling instead of calling toolsLocate_matchElement
    // directly. Element 3 is the second of the two road lines.
    ASSERT_EQ(dgnhost_pickElement(3, 1), SUCCESS);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief.c_str()), "Feature: 'Road'");
    // The command locates again.
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    EXPECT_FALSE(dgnhost_currentCommand().located);
    // Ends the locate command, which would otherwise stay the current one after the test.
    mdlState_startDefaultCommand();
}

TEST_F(DisplayModes, LocateFallsBackToFindWithoutAFeatureList)
{
    // Identifying shows its result as a selected row; with the list gone the tool changes the mode
    // to find and still returns 0.
    closeEditor();
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_IDENTIFY;
    EXPECT_EQ(toolsLocate_locate(), 0);
    EXPECT_EQ(gSettings.dialog.feature.iLocateMode, TOOLSLOCATE_FIND);
}

// ---- the set tool on elements ----

TEST_F(DisplayModes, SetFeaturesFromAnElementAsksForSeveralAndTakesItsSymbology)
{
    gSettings.dialog.feature.iSettingsMode = TOOLSSET_FEATURES_FROM_ELEMENT;
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(road), rowOf(wall())}), SUCCESS);
    // The box is answered while the call runs, so the answer has to be queued beforehand.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    // The result is true when the question is cancelled, and Road keeps colour 3. The call further
    // down, which applies the symbology, returns false.
    EXPECT_TRUE(toolsSet_byElement(2, model, true));
    ASSERT_GE(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "Apply element symbology to (2) selected features ?");
    EXPECT_EQ(road->settings.symbology.colour, 3u);

    // One selected feature takes the wall's colour and keeps its name.
    dgnhost_clearMessageBoxes();
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(road)}), SUCCESS);
    // No answer is queued, because a single selected feature is changed without a question.
    EXPECT_FALSE(toolsSet_byElement(2, model, true));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(road->settings.symbology.colour, 1u);
    EXPECT_EQ(std::string(road->settings.name), "Road");
}

TEST_F(DisplayModes, SetElementsToAFeatureRewritesThePickedElement)
{
    gSettings.dialog.feature.iSettingsMode = TOOLSSET_ELEMENTS_TO_FEATURE;
    ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {rowOf(wall())}), SUCCESS);
    EXPECT_FALSE(toolsSet_byElement(1, model, true));
    MSElement element;
    // Reads the element from the model again, so the check sees what was written to the file and
    // not a copy in memory.
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    EXPECT_EQ(element.hdr.dhdr.color, 1u);
    EXPECT_EQ(gSettings.conformStats.changed, 1);
}

TEST_F(DisplayModes, SetToolStartsTheCommandOfItsMode)
{
    struct Case
    {
        int mode;
        int kind;
        int prompt;
    };
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    // The two modes that work with the active settings need no element and run as primitive
    // commands. The two that work on an element run as modify commands, which wait for a pick. The
    // prompt number tells apart modes that share a kind.
    for (const Case& c : {Case{TOOLSSET_ACTIVE_FROM_FEATURE, STATECMD_Primitive, 23},
                          Case{TOOLSSET_FEATURES_FROM_ACTIVE, STATECMD_Primitive, 25},
                          Case{TOOLSSET_FEATURES_FROM_ELEMENT, STATECMD_Modify, 16},
                          Case{TOOLSSET_ELEMENTS_TO_FEATURE, STATECMD_Modify, 24}}) {
        gSettings.dialog.feature.iSettingsMode = c.mode;
        EXPECT_EQ(cmd_trelvamond_tools_set(u""), 0);
        EXPECT_EQ(dgnhost_currentCommand().kind, c.kind) << c.mode;
        EXPECT_EQ(dgnhost_currentCommand().promptMessage, c.prompt) << c.mode;
    }
    // The last case leaves a modify command waiting for a pick; this ends it.
    mdlState_startDefaultCommand();
}
}  // namespace
