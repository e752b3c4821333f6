// The drafting dialogs at work: their hooks (resizing, clicks in the list,
// the filter history), the dialog key-ins, drop-down groups, the conform-to
// command and the two-point line placement.
#include "draftTestSupport.h"

#include <filesystem>

#include "draftCmd.h"
#include "draftDropdown.h"
#include "draftHooks.h"
#include "featureListBox.h"
#include "mainHooks.h"
#include "mdlCommandTable.h"
#include "mdlDialogMenu.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlElmdscrDriver.h"
#include "mdlInputDriver.h"
#include "mdlLineString.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialogDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msWindow.h"
#include "msWindowDriver.h"
#include "tlDgnFile.h"
#include "tlTChar.h"
#include "usersTypes.h"

namespace {
using namespace draftTest;

// Drives open drafting dialogs and drawing commands with simulated user input and checks the
// effects. A test adds features under root, openMenus builds dialog 400 from them, and dgnhost_
// calls then raise the events: a resize, a list click, a combo box pick, a data point. Results are
// read back from record 0 of gSettings.dialog.draft.dialog, the key-ins sent, the command queue,
// the message boxes or the dialog itself. The hooks must be published before a dialog is created,
// and features must be in the tree before openMenus. Dropdown and OpenMenu extend this fixture
// with a nested drop-down tree and with a logged-in user.
class DraftHooks : public DraftSession
{
protected:
    void SetUp() override
    {
        DraftSession::SetUp();
        mainHooks_publishHooks();
        dgnhost_resetState();
        for (DRAFT_DIALOG_SETTINGS& r : gSettings.dialog.draft.dialog) {
            r.iMenuBar = r.iToolsMenu = r.iListBox = r.iToolBox = 1;
            r.iLocateFilterTools = 1;
            r.ulFeatureFlagMask = 0xffffffff;
            r.iWinWidth = 240;
            r.iWinHeight = 200;
        }
    }
    void TearDown() override
    {
        // Some tests leave a primitive command running. The state is reset here as well as in
        // SetUp, before the base takes down what such a command may work on.
        dgnhost_resetState();
        DraftSession::TearDown();
    }
    // A failed open is recorded but does not stop the test, and the result may be null, so callers
    // assert it before use.
    MSDialog* openMenus()
    {
        EXPECT_EQ(TLLIB_SUCCESS, draftDialog_open(root));
        return mdlDialog_find(400, nullptr);
    }
    // The row of the list that shows the feature; -1 when none.
    static int rowOf(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* f)
    {
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID);
        for (int row = 0; row < mdlDialog_listBoxGetNRows(list); ++row)
            if (featureListBox_getFeatureByRow(list, row) == f)
                return row;
        return -1;
    }
};

TEST_F(DraftHooks, ShrinkingDropsTheListAndEnlargingBringsItBack)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb");
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    DRAFT_DIALOG_SETTINGS& r = gSettings.dialog.draft.dialog[0];
    // The width stays at 400 through all three sizes, so the height alone decides which parts
    // remain.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(dialog, 400, 60));
    EXPECT_EQ(0, r.iListBox);
    EXPECT_EQ(1, r.iToolBox);
    EXPECT_EQ(1, r.iMenuBar);
    // The parts go one after the other: at 60 only the list is dropped, at 30 the tool box
    // follows.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(dialog, 400, 30));
    EXPECT_EQ(0, r.iToolBox);
    // One enlargement brings back both parts at once; they need not return step by step.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(dialog, 400, 2000));
    EXPECT_EQ(1, r.iToolBox);
    EXPECT_EQ(1, r.iListBox);
}

TEST_F(DraftHooks, ASingleClickActivatesAndLeavesNoSelection)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb", 0, FEATURE_TYPE_LINEAR, "wt=4");
    gSettings.dialog.draft.biSingleClickActivate = 1;
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    int row = rowOf(dialog, kerb);
    ASSERT_GE(row, 0);
    dgnhost_clearInput();
    // The last argument is the number of clicks.
    ASSERT_EQ(SUCCESS, dgnhost_clickListRow(dialog, DRAFT_LISTBOX_ID, row, 1));
    EXPECT_EQ((std::vector<std::string>{"wt=4"}), keyins());
    EXPECT_TRUE(dgnhost_listSelectedRows(dialog, DRAFT_LISTBOX_ID).empty());
    EXPECT_EQ("Place 'Kerb'", utf8(dialog->title));

    // With double-click activation a single click only selects.
    gSettings.dialog.draft.biSingleClickActivate = 0;
    // The setting was changed while the dialog was open and holds for the next click, so it is
    // read when the click is handled, not when the dialog is built.
    dgnhost_clearInput();
    ASSERT_EQ(SUCCESS, dgnhost_clickListRow(dialog, DRAFT_LISTBOX_ID, row, 1));
    EXPECT_TRUE(keyins().empty());
    EXPECT_EQ((std::vector<int>{row}), dgnhost_listSelectedRows(dialog, DRAFT_LISTBOX_ID));
}

TEST_F(DraftHooks, ADoubleClickOnAWhollyDropdownGroupOpensItsDialog)
{
    TLLIB_SYMBOLOGYFEATURE* signs = add(nullptr, "Signs", FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN);
    // The only member has the drop-down flag, so the whole group counts as drop-down and gets the
    // separate dialog.
    add(signs, "Stop", FEATURE_FLAG_DROPDOWN, FEATURE_TYPE_CELL, "ac=STOP");
    MSDialog* dialog = openMenus();
    int row = rowOf(dialog, signs);
    ASSERT_GE(row, 0);
    // The flags are compared as a whole, so a change to the group's open state would be noticed.
    uint32_t before = signs->flags;
    ASSERT_EQ(SUCCESS, dgnhost_clickListRow(dialog, DRAFT_LISTBOX_ID, row, 2));
    EXPECT_NE(nullptr, mdlDialog_find(DRAFT_DROPDOWN_DIALOG_ID, nullptr));
    EXPECT_EQ(before, signs->flags);  // not opened or closed in the list
}

TEST_F(DraftHooks, ClearHistoryEmptiesTheFilterAndTheHistoryFileKeepsWholeEntries)
{
    // "kerb" goes because the next entry continues it, as happens while a filter is being typed.
    // "-" and "Clear History" are the combo box's own rows, and the second "sign" is a duplicate.
    EXPECT_EQ((std::vector<std::u16string>{u"kerb line", u"sign"}),
              draftHooks_historyToKeep({u"kerb", u"kerb line", u"-", u"sign", u"Clear History", u"sign"}));

    testSupport::TempDir cache("draftCache");
    // Points the history file into the temporary directory; the value ends in a slash.
    ASSERT_EQ(SUCCESS, mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", (cache.u16() + u"/").c_str(), CFGLEVEL_System));
    std::strcpy(gSettings.cDatabaseNameA, "Standards");
    std::u16string file = draftHooks_historyFile();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ("Draft_StringFilter_History.txt", std::filesystem::path(utf8(file)).filename().string());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the dialog reads it.
    std::ofstream(utf8(file)) << "kerb\nkerb line\n";

    add(nullptr, "Kerb");
    // The fixture leaves the string filter tools alone, and the history combo box belongs to them,
    // so they are switched on before the dialog opens.
    gSettings.dialog.draft.dialog[0].iStringFilterTools = 1;
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, DRAFT_FILTER_HISTORY_ID);
    ListModel* history = mdlDialog_comboBoxGetListModelP(combo);
    // Both entries of the file are there although one begins the other: loading does not apply the
    // thinning done by draftHooks_historyToKeep.
    ASSERT_EQ(4, mdlListModel_getRowCount(history));  // two entries, "-", "Clear History"
    // Positions count from 0, so 1 is "kerb line" and 3 is "Clear History".
    ASSERT_EQ(SUCCESS, dgnhost_pickComboBoxEntry(dialog, DRAFT_FILTER_HISTORY_ID, 1));
    EXPECT_STREQ("kerb line", gSettings.dialog.draft.dialog[0].cStringFilterA);
    ASSERT_EQ(SUCCESS, dgnhost_pickComboBoxEntry(dialog, DRAFT_FILTER_HISTORY_ID, 3));
    EXPECT_STREQ("", gSettings.dialog.draft.dialog[0].cStringFilterA);
    // "Clear History" acts as a command and does not become the filter text. The two fixed rows
    // remain.
    EXPECT_EQ(2, mdlListModel_getRowCount(history));
    draftDialog_close(nullptr, false);
    // Closing the dialogs writes the file. It ends up empty, so the two fixed rows are not saved
    // as entries.
    EXPECT_EQ("", testSupport::readFile(utf8(file)));
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

TEST_F(DraftHooks, TheToolBarIsNotTurnedOffAlone)
{
    // The dialog is created directly, without a tree, so that the record holds just what the test
    // puts in it.
    MSDialog* dialog = mdlDialog_create(400, RTYPE_DialogBox, u"x", DRAFT_HOOK_DIALOG, 100, 100, 0);
    ASSERT_NE(nullptr, dialog);
    DRAFT_DIALOG_SETTINGS& r = gSettings.dialog.draft.dialog[0];
    // Ties record 0 to the dialog; the key-ins find the record to change through the current
    // dialog.
    r.dialogId = 400;
    draftDialog_makeCurrent(dialog);
    r.iMenuBar = r.iListBox = 0;
    r.iToolBox = 1;
    // The rule under test is that at least one of menu bar, list box and tool bar stays on. Each
    // command is tried while its own part is the only one left.
    struct Case
    {
        int (*keyin)(const TChar*);
        const char* refusal;
    } cases[] = {
        {draftCmd_toggleToolBar, "You can not turn the Tool Bar OFF unless either the Menu Bar or the List Box is ON."},
    };
    for (const Case& c : cases) {
        dgnhost_clearMessageBoxes();
        // A refused command returns an error, shows one message and leaves the flag as it was.
        EXPECT_EQ(TLLIB_ERROR, c.keyin(u""));
        EXPECT_EQ((std::vector<std::string>{c.refusal}), boxes());
        EXPECT_EQ(1, r.iToolBox);
    }
    // The menu bar becomes the only visible part, and further down the list box.
    r.iToolBox = 0;
    r.iMenuBar = 1;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(TLLIB_ERROR, draftCmd_toggleMenuBar(u""));
    EXPECT_EQ((std::vector<std::string>{"You can not turn the Menu Bar OFF unless either the List Box or the Tool "
                                        "Bar is ON."}),
              boxes());
    r.iMenuBar = 0;
    r.iListBox = 1;
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(TLLIB_ERROR, draftCmd_toggleListBox(u""));
    EXPECT_EQ((std::vector<std::string>{"You can not turn the List Box OFF unless either the Menu Bar or the Tool "
                                        "Bar is ON."}),
              boxes());
    EXPECT_EQ(1, r.iListBox);
}

TEST_F(DraftHooks, OpenAndCloseAllGroupsAlternate)
{
    gSettings.dialog.draft.toggles.iAllGroupsOpen = 1;
    EXPECT_EQ(0, draftCmd_toggleAllGroupsOpen(u""));
    EXPECT_EQ(0, draftCmd_toggleAllGroupsOpen(u""));
    auto queued = queuedCommands();
    // Each call queues one command and flips the stored state: from 1 it queues the closing and
    // stores 0, from 0 it queues the opening and stores 1 again.
    ASSERT_EQ(2u, queued.size());
    EXPECT_EQ(DRAFTCMD_CLOSE_ALL_GROUPS, queued[0].first);
    EXPECT_EQ(DRAFTCMD_OPEN_ALL_GROUPS, queued[1].first);
    EXPECT_EQ(1, gSettings.dialog.draft.toggles.iAllGroupsOpen);
}

TEST_F(DraftHooks, SettingTheDropdownFlagOnAGroupReachesEveryMember)
{
    TLLIB_SYMBOLOGYFEATURE* signs = add(nullptr, "Signs", FEATURE_FLAG_GROUP);
    // A group inside the group, so the flag has to travel two levels down to reach "Bend".
    TLLIB_SYMBOLOGYFEATURE* sub = add(signs, "Warning", FEATURE_FLAG_GROUP);
    TLLIB_SYMBOLOGYFEATURE* deep = add(sub, "Bend");
    // This member has the flag already; setting must leave it on and not toggle it.
    TLLIB_SYMBOLOGYFEATURE* stop = add(signs, "Stop", FEATURE_FLAG_DROPDOWN);
    TChar id[16] = {};
    // The command takes the feature id as text. The limit of 15 leaves room for the terminator in
    // the 16 characters.
    tlTChar_snprintf(id, 15, u"%d", signs->id);
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_setDropDown(id));
    for (TLLIB_SYMBOLOGYFEATURE* f : {signs, sub, deep, stop})
        EXPECT_TRUE(f->flags & FEATURE_FLAG_DROPDOWN) << f->settings.name;
    EXPECT_TRUE(isQueued(DRAFTCMD_REINITIALISE));

    // Flipping with the members switch gives every member the group's new state.
    stop->flags &= ~FEATURE_FLAG_DROPDOWN;
    // Flipping looks at the group alone: it was on, so all members are turned off. Flipping one by
    // one would have turned "Stop" on, since its flag was just cleared.
    EXPECT_EQ(TLLIB_SUCCESS, draftDropdown_setFlag(signs, DROPDOWN_FLIP, true));
    for (TLLIB_SYMBOLOGYFEATURE* f : {signs, sub, deep, stop})
        EXPECT_FALSE(f->flags & FEATURE_FLAG_DROPDOWN) << f->settings.name;
    EXPECT_EQ(TLLIB_ERROR, draftDropdown_setFlag(nullptr, DROPDOWN_SET, true));
    // An id that no feature has is an error, like a null group.
    EXPECT_EQ(TLLIB_ERROR, draftCmd_setDropDown(u"9999"));
}

TEST_F(DraftHooks, TheDraftKeyinActivatesAFeatureByItsFullName)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    TLLIB_SYMBOLOGYFEATURE* kerb = add(kerbs, "Kerb", 0, FEATURE_TYPE_LINEAR, "wt=5");
    TChar name[1024] = {};
    feature_buildFullPathName(name, kerb, true, false);
    // The full name is passed in quotes here, while the failing call below passes its name without
    // them.
    std::u16string argument = u"\"" + std::u16string(name) + u"\"";
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_openDraftingMenu(argument.c_str()));
    EXPECT_EQ((std::vector<std::string>{"wt=5"}), keyins());
    EXPECT_EQ(kerb->id, gSettings.dialog.draft.iActiveFeatureID);
    // Activating a feature by name opens no drafting dialog.
    EXPECT_EQ(nullptr, draftDialog_get(true));

    // An unknown name is reported in the status field, with the name as it was given.
    EXPECT_EQ(TLLIB_ERROR, draftCmd_openDraftingMenu(u"Roads\\Nothing"));
    EXPECT_EQ(u"Feature 'Roads\\Nothing' not found in current feature tables.",
              dgnhost_getMessageField(MSG_FIELD_Status));
}

TEST_F(DraftHooks, TheDraftKeyinWithoutArgumentNeedsTheDraftingRight)
{
    // Without an argument the command asks for the menus. This fixture does not set the login and
    // privilege that OpenMenu sets, so the call is refused.
    EXPECT_EQ(TLLIB_ERROR, draftCmd_openDraftingMenu(u""));
    EXPECT_EQ(nullptr, draftDialog_get(true));
}

// Holds a tree of drop-down groups nested three deep: Signs, Warning, Bends. Each member carries
// the drop-down flag, so Signs opens in the drop-down dialog, which shows one option button per
// level.
class Dropdown : public DraftHooks
{
protected:
    TLLIB_SYMBOLOGYFEATURE* signs = nullptr;
    TLLIB_SYMBOLOGYFEATURE* warning = nullptr;
    TLLIB_SYMBOLOGYFEATURE* bends = nullptr;
    TLLIB_SYMBOLOGYFEATURE* left = nullptr;
    void SetUp() override
    {
        DraftHooks::SetUp();
        const uint32_t group = FEATURE_FLAG_GROUP | FEATURE_FLAG_DROPDOWN;
        signs = add(nullptr, "Signs", group);
        add(signs, "Stop", FEATURE_FLAG_DROPDOWN, FEATURE_TYPE_CELL, "ac=STOP");
        warning = add(signs, "Warning", group);
        // Has the drop-down flag like the others, but also the one that keeps it out of the lists,
        // so it takes no position there.
        add(signs, "Private", FEATURE_FLAG_DROPDOWN | FEATURE_FLAG_NOT_IN_DROPDOWN);
        // The order of adding fixes the positions the tests choose by: under Warning, Bends is 0
        // and Cross is 1.
        bends = add(warning, "Bends", group);
        left = add(bends, "Left", FEATURE_FLAG_DROPDOWN, FEATURE_TYPE_CELL, "ac=LEFT");
        add(bends, "Right", FEATURE_FLAG_DROPDOWN, FEATURE_TYPE_CELL, "ac=RIGHT");
        add(warning, "Cross", FEATURE_FLAG_DROPDOWN, FEATURE_TYPE_CELL, "ac=CROSS");
    }
    static std::vector<std::string> labels(int level)
    {
        std::vector<std::string> out;
        RawItemHdr* button = dgnhost_findItem(mdlDialog_find(DRAFT_DROPDOWN_DIALOG_ID, nullptr), DITEM_OptionButton,
                                              DROPDOWN_FIRST_BUTTON + level);
        // A hidden button counts as empty, so options it may still hold from an earlier choice are
        // not reported.
        if (button && button->visible)
            for (const OptionButtonEntry& e : button->options)
                out.push_back(utf8(e.label));
        return out;
    }
    static void choose(int level, int entry)
    {
        MSDialog* dialog = mdlDialog_find(DRAFT_DROPDOWN_DIALOG_ID, nullptr);
        // The entry is the option's position from 0, passed as text. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_OptionButton, DROPDOWN_FIRST_BUTTON + level,
                                                wide(std::to_string(entry)).c_str()));
    }
};

TEST_F(Dropdown, ChoicesCascadeAndAreRememberedForTheNextOpening)
{
    EXPECT_EQ(TLLIB_SUCCESS, draftDropdown_draft(nullptr, signs, &gSettings.dialog.draft.dialog[0]));
    EXPECT_EQ((std::vector<std::string>{"Stop", "Warning"}), labels(0));  // 0x4000 never offered
    // Position 1 is the group "Warning", so the next button is filled with its members.
    choose(0, 1);
    EXPECT_EQ((std::vector<std::string>{"Bends", "Cross"}), labels(1));
    choose(1, 0);
    EXPECT_EQ((std::vector<std::string>{"Left", "Right"}), labels(2));
    dgnhost_clearInput();
    choose(2, 0);
    // Only the choice of a feature sends a key-in; the two group choices before it only filled the
    // next button.
    EXPECT_EQ((std::vector<std::string>{"ac=LEFT"}), keyins());
    EXPECT_EQ(left->id, gSettings.dialog.draft.iActiveFeatureID);

    // Opened again, the same feature is activated without a click.
    dgnhost_clearInput();
    // The remembered positions 1, 0, 0 lead through Warning and Bends back to Left.
    EXPECT_EQ(TLLIB_SUCCESS, draftDropdown_draft(nullptr, signs, &gSettings.dialog.draft.dialog[0]));
    EXPECT_EQ((std::vector<std::string>{"ac=LEFT"}), keyins());
    EXPECT_EQ((std::vector<std::string>{"Left", "Right"}), labels(2));

    // A new choice at level 1 clears the levels after it and refills them.
    gSettings.dialog.draft.dropDown.iOptionsA[5] = 99;
    // Position 1 at this level is Cross, a feature, so no further level is needed. The 99 planted
    // at index 5 shows that the clearing reaches levels that were not in use.
    choose(1, 1);
    EXPECT_EQ(0, gSettings.dialog.draft.dropDown.iOptionsA[5]);
    EXPECT_TRUE(labels(2).empty());
    // The value kept is the position of Cross.
    EXPECT_EQ(1, gSettings.dialog.draft.dropDown.lastChoices.iOptionsA[1][1]);
}

TEST_F(Dropdown, PositionsAboveThirtyOneAreNotRemembered)
{
    // Signs then offers 42 entries: Stop, Warning and the forty extras, with "Extra 0" at position
    // 2.
    for (int i = 0; i < 40; ++i)
        add(signs, ("Extra " + std::to_string(i)).c_str(), FEATURE_FLAG_DROPDOWN, FEATURE_TYPE_CELL, "ac=X");
    EXPECT_EQ(TLLIB_SUCCESS, draftDropdown_draft(nullptr, signs, &gSettings.dialog.draft.dialog[0]));
    // A marker value: it must survive a choice that is not remembered.
    gSettings.dialog.draft.dropDown.lastChoices.iOptionsA[0][0] = 7;
    choose(0, 35);
    // Position 35 is above 31 and leaves the 7 in place; position 3 is within range and replaces
    // it.
    EXPECT_EQ(7, gSettings.dialog.draft.dropDown.lastChoices.iOptionsA[0][0]);
    choose(0, 3);
    EXPECT_EQ(3, gSettings.dialog.draft.dropDown.lastChoices.iOptionsA[0][0]);
}

TEST_F(DraftHooks, TheTwoPointLinePlacement)
{
    mdlState_startPrimitive(draftHooks_lineDataPoint, draftHooks_lineReset, 17, 108);
    // The dynamics function is set before the first point. It draws only once that point is known,
    // which the end of this test relies on.
    mdlState_setFunction(STATE_DYNAMICS, draftHooks_lineDynamics);
    dgnhost_resetDisplayLog();
    // The first point places nothing; it is kept and the prompt moves on.
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1));
    EXPECT_EQ(u"Define end point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    ASSERT_EQ(SUCCESS, dgnhost_cursor(DPoint3d{500, 0, 0}, 1, DRAW_MODE_TempDraw));
    // One cursor move draws one temporary line.
    ASSERT_EQ(1, dgnhost_displayRecordCount());
    EXPECT_EQ(DRAW_MODE_TempDraw, dgnhost_getDisplayRecord(0)->drawMode);
    EXPECT_EQ(ELMTYPE_Line, dgnhost_getDisplayRecord(0)->type);
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{1000, 0, 0}, 1));
    // After placing a line the command is ready for the next one and does not end.
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    MSElement placed;
    UInt32 first = 0, end = 0;
    tlDgnFile_getGraphicElmPos(mdlModelRef_getActive(), &first, &end);
    // The placed line is read back from the first graphic position in the file, so nothing else
    // may be drawn before it.
    ASSERT_EQ(SUCCESS, mdlElement_read(&placed, mdlModelRef_getActive(), first));
    EXPECT_EQ(ELMTYPE_Line, placed.ehdr.type);
    EXPECT_EQ(1000.0, placed.line3d.end.x);
    // A reset forgets a first point.
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1));
    ASSERT_EQ(SUCCESS, dgnhost_reset());
    dgnhost_resetDisplayLog();
    // With the first point forgotten, the same cursor move that drew a line before draws nothing.
    dgnhost_cursor(DPoint3d{500, 0, 0}, 1, DRAW_MODE_TempDraw);
    EXPECT_EQ(0, dgnhost_displayRecordCount());
}

TEST_F(DraftHooks, ConformToChangesTheSelectionOnTheDataPoint)
{
    MSDialog* dialog = mdlDialog_create(400, RTYPE_DialogBox, u"Drafting Menu", DRAFT_HOOK_DIALOG, 100, 100, 0);
    ASSERT_NE(nullptr, dialog);
    gSettings.dialog.draft.dialog[0].dialogId = 400;
    draftDialog_makeCurrent(dialog);
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb", 0, FEATURE_TYPE_LINEAR, "co=4");
    // The toggle goes with the value: the colour below is set together with its switch.
    kerb->settings.colourToggle = 1;
    kerb->settings.symbology.colour = 4;
    std::strcpy(kerb->settings.symbology.levelName, "Walls");
    kerb->settings.levelToggle = 1;
    MSElement line;
    DPoint3d points[2] = {{0, 0, 0}, {1000, 0, 0}};
    ASSERT_EQ(SUCCESS, mdlLineString_create(&line, nullptr, points, 2));
    // The element's file position serves twice, to select it and to read it back after the change.
    UInt32 at = mdlElement_add(&line);
    // The selection decides the course: with an element selected, picking a feature starts the
    // conform command instead of sending the key-ins.
    ASSERT_EQ(SUCCESS, mdlSelect_addElement(at, mdlModelRef_getActive(), false));
    draft_setActiveFeature(kerb);
    // Success means only that the command was started. The element changes at the data point.
    EXPECT_EQ(TLLIB_SUCCESS, draft_callByFeature(dialog, root, kerb, u"Kerb", u"co=4", kerb->id));
    EXPECT_EQ("Conform to 'Kerb'", utf8(dialog->title));
    EXPECT_EQ(DRAFT_CMD_CONFORM_TO, gSettings.dialog.draft.iActiveCmdType);
    StateCommandInfo command = dgnhost_currentCommand();
    EXPECT_EQ(STATECMD_Primitive, command.kind);
    EXPECT_EQ(3, command.commandMessage);
    EXPECT_EQ(100, command.promptMessage);
    EXPECT_TRUE(keyins().empty());
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1));
    // The data point finishes the command: the title goes back, the selection is dropped and the
    // default command returns.
    EXPECT_EQ("Drafting Menu", utf8(dialog->title));
    EXPECT_FALSE(mdlSelect_isActive());
    MSElement changed;
    ASSERT_EQ(SUCCESS, mdlElement_read(&changed, mdlModelRef_getActive(), at));
    // 4 is the feature's colour.
    EXPECT_EQ(4u, changed.hdr.dhdr.color);
    EXPECT_EQ(STATECMD_Default, dgnhost_currentCommand().kind);
}
}  // namespace

namespace {
using namespace draftTest;

// Starts with a logged-in user who has the drafting privilege and has not yet answered the
// single-click question, so that draftCmd_openDraftingMenu without an argument can run to its end.
class OpenMenu : public DraftHooks
{
protected:
    void SetUp() override
    {
        DraftHooks::SetUp();
        gSettings.biDatabaseLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_DRAFTING;
        // -1 means unanswered; 0 and 1 are the two possible answers.
        gSettings.dialog.draft.biSingleClickActivate = -1;
        add(nullptr, "Kerb");
        // The conform dialog is one of the main windows: the loaded tables stay.
        ASSERT_NE(nullptr, mdlDialog_open(nullptr, 30));
    }
};

TEST_F(OpenMenu, TheSingleClickQuestionComesBackUntilAnswered)
{
    // No answer is scripted, so the question is cancelled. The menus open all the same and the
    // setting stays at -1.
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_openDraftingMenu(u""));
    EXPECT_NE(nullptr, mdlDialog_find(400, nullptr));
    EXPECT_EQ(-1, gSettings.dialog.draft.biSingleClickActivate);  // cancelled
    // Scripted actions wait in order for the next question: first choose the radio button, then
    // press the button that closes it.
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59400, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_openDraftingMenu(u""));
    // Both actions were used up, so the question did appear a second time.
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    EXPECT_EQ(1, gSettings.dialog.draft.biSingleClickActivate);
    EXPECT_EQ(1, gSettings.dialog.draft.biShowSingleClickHelp);
    // Answered: not asked again (a scripted answer would be left over).
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_openDraftingMenu(u""));
    // The button press is still waiting, which shows that no question was there to take it.
    EXPECT_EQ(1, dgnhost_pendingScriptActions());
}

TEST_F(OpenMenu, WithoutTheDraftingRightItReportsDraft)
{
    // The login stays valid, so the refusal comes from the missing privilege alone.
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(TLLIB_ERROR, draftCmd_openDraftingMenu(u""));
    EXPECT_EQ(nullptr, mdlDialog_find(400, nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_NE(std::string::npos, boxes()[0].find("'Draft' privilege"));
}

TEST_F(OpenMenu, ConformChangeTakesThePickedFeature)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = root->firstChild;
    MSDialog* window = mdlDialog_create(400, RTYPE_DialogBox, u"Drafting Menu", 0, 100, 100, 0);
    // A non-zero position turns picking a feature into the conform change. It is a global setting,
    // so the test puts it back to 0 at the end.
    gSettings.errorFilePos = 12;
    // The feature pointer is null and only the id is given. The call fails for want of candidates,
    // but the title and the command type are set before that.
    EXPECT_EQ(TLLIB_ERROR, draft_callByFeature(window, root, nullptr, u"Kerb", u"wt=1", kerb->id))
        << "no candidates hold the feature";
    EXPECT_EQ("Conform Change to 'Kerb'", utf8(window->title));
    EXPECT_EQ(DRAFT_CMD_CONFORM_CHANGE, gSettings.dialog.draft.iActiveCmdType);
    EXPECT_TRUE(keyins().empty());
    gSettings.errorFilePos = 0;
}
}  // namespace

namespace {
using namespace draftTest;

TEST_F(DraftHooks, TheTreeFillsItsFirstLevelAndTheRestOnExpansion)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb");
    add(nullptr, "-", 0, FEATURE_TYPE_SEPARATOR);
    // Has to be set before the dialog opens, as it decides that the tree is filled.
    gSettings.dialog.draft.dialog[0].iUseTree = 1;
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    RawItemHdr* tree = dgnhost_findItem(dialog, DITEM_Tree, DRAFT_TREE_ID);
    TreeModel* model = mdlDialog_treeGetTreeModelP(tree);
    ASSERT_NE(nullptr, model);
    TreeNode* rootNode = mdlTreeModel_getRootNode(model);
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlTreeNode_getCellAtIndex(rootNode, 0), &text);
    EXPECT_EQ(u"Loaded Tables", std::u16string(text));
    TreeNode* table = mdlTreeNode_getFirstChild(rootNode);
    ASSERT_NE(nullptr, table);
    mdlListCell_getDisplayText(mdlTreeNode_getCellAtIndex(table, 0), &text);
    EXPECT_EQ(u"Roads", std::u16string(text));
    // The table's node exists but its members are added only on demand, so large tables cost
    // nothing until they are opened.
    EXPECT_FALSE(mdlTreeNode_areChildrenPopulated(table));
    // Calls directly what fills a node when it is expanded.
    draftHooks_fillTreeNode(&gSettings.dialog.draft.dialog[0], model, table);
    std::vector<std::string> members;
    for (TreeNode* n = mdlTreeNode_getFirstChild(table); n; n = mdlTreeNode_getNextSibling(n)) {
        mdlListCell_getDisplayText(mdlTreeNode_getCellAtIndex(n, 0), &text);
        members.push_back(utf8(text));
    }
    // A separator gets a node of its own, in tree order.
    EXPECT_EQ((std::vector<std::string>{"Kerbs", "-"}), members);
}

TEST_F(DraftHooks, TreeGroupsShowTheirOpenIconWhileExpanded)
{
    TLLIB_SYMBOLOGYFEATURE* kerbs = add(nullptr, "Kerbs", FEATURE_FLAG_GROUP);
    add(kerbs, "Kerb");
    TLLIB_SYMBOLOGYFEATURE* drops = add(nullptr, "Drops", FEATURE_FLAG_GROUP);
    // The flag on the group alone selects the drop-down icons; its member "Drop" does not have it.
    drops->flags |= FEATURE_FLAG_DROPDOWN;
    add(drops, "Drop");
    gSettings.dialog.draft.dialog[0].iUseTree = 1;
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    TreeModel* model = mdlDialog_treeGetTreeModelP(dgnhost_findItem(dialog, DITEM_Tree, DRAFT_TREE_ID));
    ASSERT_NE(nullptr, model);
    TreeNode* rootNode = mdlTreeModel_getRootNode(model);
    TreeNode* table = mdlTreeNode_getFirstChild(rootNode);
    ASSERT_NE(nullptr, table);
    // The nodes below do not exist until the table is filled. They follow the tree's order, Kerbs
    // before Drops.
    draftHooks_fillTreeNode(&gSettings.dialog.draft.dialog[0], model, table);
    TreeNode* kerbNode = mdlTreeNode_getFirstChild(table);
    ASSERT_NE(nullptr, kerbNode);
    TreeNode* dropNode = mdlTreeNode_getNextSibling(kerbNode);
    ASSERT_NE(nullptr, dropNode);
    auto shown = [](TreeNode* node) {
        int icon = 0;
        EXPECT_EQ(SUCCESS, mdlTreeNode_getShownIcon(node, nullptr, &icon));
        return icon;
    };
    // The root is expanded from the start; a table, a group and a drop-down
    // group show the closed icon of their kind until expanded.
    EXPECT_EQ(39355, shown(rootNode));
    struct Case
    {
        TreeNode* node;
        int closed, open;
    };
    // Each node is taken through closed, open and closed again. Collapsing the table in the first
    // round keeps its child nodes, which the later rounds use.
    for (const Case& c : {Case{table, -6801, -6802}, Case{kerbNode, 39356, 39355}, Case{dropNode, 39381, 39380}}) {
        EXPECT_EQ(c.closed, shown(c.node));
        mdlTreeNode_expand(c.node);
        EXPECT_EQ(c.open, shown(c.node));
        mdlTreeNode_collapse(c.node);
        EXPECT_EQ(c.closed, shown(c.node));
    }
    // A feature keeps its one icon either way.
    draftHooks_fillTreeNode(&gSettings.dialog.draft.dialog[0], model, kerbNode);
    TreeNode* kerb = mdlTreeNode_getFirstChild(kerbNode);
    ASSERT_NE(nullptr, kerb);
    int closed = shown(kerb);
    mdlTreeNode_expand(kerb);
    EXPECT_EQ(closed, shown(kerb));
}
}  // namespace

namespace {
using namespace draftTest;

TEST_F(DraftHooks, TheBalloonOfARowIsItsFeaturesDescription)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb");
    std::strcpy(kerb->settings.description, "Kerb line, 150 mm");
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    const int row = rowOf(dialog, kerb);
    ASSERT_GE(row, 0);
    EXPECT_EQ(u"Kerb line, 150 mm", dgnhost_hoverItem(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID, row));
    // -1 means the pointer is over no row, which gives an empty text rather than that of the last
    // row.
    EXPECT_EQ(u"", dgnhost_hoverItem(dialog, DITEM_ListBox, DRAFT_LISTBOX_ID, -1));
}
}  // namespace

namespace {
using namespace draftTest;

TEST_F(DraftHooks, ADockedDialogGetsItsToolBoxBackBeyondTheEdgesCommonExtent)
{
    add(nullptr, "Kerb");
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    // The neighbour needs only one item; what matters is its size.
    const DialogItemDefinition items[] = {{DITEM_Text, 1, nullptr, nullptr, 0, 0, 10, 10}};
    ASSERT_EQ(SUCCESS, dgnhost_defineDialog(38440, u"Neighbour", items, 1));
    MSDialog* neighbour = mdlDialog_open(nullptr, 38440);
    // 600 deep, and docked before the drafting dialog, so that the edge's extent is set by the
    // neighbour.
    BSIRect deep{{0, 0}, {400, 600}};
    mdlWindow_extentSet(neighbour, &deep);
    ASSERT_EQ(SUCCESS, mdlWindow_dock(neighbour, DOCKPOS_Top, 1));
    ASSERT_EQ(SUCCESS, mdlWindow_dock(dialog, DOCKPOS_Top, 2));
    DRAFT_DIALOG_SETTINGS& r = gSettings.dialog.draft.dialog[0];
    // Docked, the dialog keeps its menu bar only while it stays within the
    // edge's extent of 600 pixels.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(dialog, 400, 300));
    EXPECT_EQ(1, r.iMenuBar);
    EXPECT_EQ(0, r.iToolBox);
    EXPECT_EQ(0, r.iListBox);
    // 900 goes beyond the 600, and the tool box returns.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(dialog, 400, 900));
    EXPECT_EQ(1, r.iToolBox);
}

TEST_F(DraftHooks, MakingTheDialogDockableAgainOrganisesTheApplicationArea)
{
    add(nullptr, "Kerb");
    MSDialog* dialog = openMenus();
    ASSERT_NE(nullptr, dialog);
    ASSERT_EQ(SUCCESS, mdlWindow_dock(dialog, DOCKPOS_Top, 1));
    // Docking may itself organise the area, so the count starts after it and covers the command
    // alone.
    dgnhost_resetOrganiseCount();
    EXPECT_EQ(0, draftCmd_toggleDockable(u""));
    EXPECT_EQ(1, dgnhost_organiseCount());
}
}  // namespace
