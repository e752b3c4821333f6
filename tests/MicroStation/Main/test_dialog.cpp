// The shell's shared dialog functions: option windows, the validated text
// input and its history, the pickers, the choosers, level strings and list
// boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialog.h"
#include "draftItemIds.h"
#include "draftTypes.h"
#include "feature.h"
#include "featureTable.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlModelRef.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "testSupport.h"
#include "tlLevel.h"
#include "tlString.h"
#include "tlStringDynamic.h"
#include "toolsEnterTextHooks.h"

namespace {

using testSupport::utf8;

// Item id under which the editor's list box is defined, given its model, selected and looked up
// again, so all of these must use the same number.
constexpr int EDITOR_LIST = 36800;

// Puts the global settings, the symbology state and the host's dialogs back to empty. Tests run it
// before and after themselves because all of this state outlives a single test.
void resetAll()
{
    // The history is compared as a whole string, so an entry left by an earlier test would break
    // those comparisons.
    tlStringDynamic_freeA(&gSettings.dialog.chooseText.cPreviousUserEntriesP);
    gSettings.lastToolIndex = 0;
    // Zeroed slots hold no dialog id, so no drafting dialog counts as recorded until a test fills
    // a slot.
    std::memset(&gSettings.dialog.draft, 0, sizeof(gSettings.dialog.draft));
    gSettings.bGraphicsMode = 0;
    std::memset(&symbologyDialog, 0, sizeof(symbologyDialog));
    // The tests look up message boxes and dialog runs from index 0, so each has to start with
    // fresh records.
    dgnhost_resetDialogs();
}

// ---- option windows ----

struct OptionWindows : ::testing::Test
{
    // Owns the feature below; destroying the list ends both.
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;
    // Belongs to the list and is never freed on its own. A test may change its flags to alter what
    // the selected row stands for.
    TLLIB_SYMBOLOGYFEATURE* feature = nullptr;
    // Its single row carries the feature's address. The list box merely borrows the model, so
    // TearDown destroys it.
    ListModel* model = nullptr;
    // A test may close this dialog, so the pointer can be stale by TearDown, which looks the
    // dialog up by id instead.
    MSDialog* editor = nullptr;

    // Builds the chain the option window code follows: the open editor, its list box, the selected
    // row, the address in that row's info field and finally the feature.
    void SetUp() override
    {
        resetAll();
        const DialogItemDefinition editorItems[] = {
            {DITEM_ListBox, EDITOR_LIST, nullptr, nullptr, 10, 10, 200, 80, 0, 0},
        };
        ASSERT_EQ(dgnhost_defineDialog(FTEDIALOG_ID, u"Editor", editorItems, 1), SUCCESS);
        // One text item is enough for each option window, since the tests ask just whether a
        // window is open.
        const DialogItemDefinition windowItems[] = {{DITEM_Text, 1, nullptr, nullptr, 5, 5, 50, 12, 0, 0}};
        for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 48})
            ASSERT_EQ(dgnhost_defineDialog(id, u"Options", windowItems, 1), SUCCESS);
        editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
        ASSERT_NE(editor, nullptr);

        list = featureTable_createList(u"Roads");
        TLLIB_SYMBOLOGYDIALOG body;
        // Zeroing the body first, then copying at most size - 1 characters, keeps the name
        // terminated.
        std::memset(&body, 0, sizeof(body));
        std::strncpy(body.name, "Note", sizeof(body.name) - 1);
        feature = feature_addNewUnderFeature(list, &body, list, 0);
        ASSERT_NE(feature, nullptr);
        model = mdlListModel_create(1);
        ListRow* row = mdlListRow_create(model);
        ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
        mdlListCell_setDisplayText(cell, u"Note");
        // The feature's address travels as a 64-bit integer in info field 0. It stays valid only
        // as long as the list exists.
        mdlListCell_setInfoFieldInt64(cell, 0, reinterpret_cast<Int64>(feature));
        mdlListModel_addRow(model, row);
        mdlDialog_listBoxSetListModelP(dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST), model, 1);
        // Row 0 has to be selected for the feature to count as the current one; the group test
        // relies on this when it changes the feature's flags.
        ASSERT_EQ(dgnhost_selectListRows(editor, EDITOR_LIST, {0}), SUCCESS);
    }
    // Takes things down in the reverse order of use: the list box lets go of the model, then the
    // model goes, then the features its row points at.
    void TearDown() override
    {
        // The close-all test has already closed the editor by now, and then there is no list box
        // left to detach.
        if (MSDialog* open = mdlDialog_find(FTEDIALOG_ID, nullptr))
            mdlDialog_listBoxSetListModelP(dgnhost_findItem(open, DITEM_ListBox, EDITOR_LIST), nullptr, 0);
        mdlListModel_destroy(model, true);
        featureTable_destroyList(&list);
        resetAll();
    }
    // Returns the open option windows in the order of the id list, which is ascending. Expected
    // lists must be ascending too, because the vectors are compared element by element.
    static std::vector<int> openWindows()
    {
        std::vector<int> ids;
        for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 48})
            if (mdlDialog_find(id, nullptr))
                ids.push_back(id);
        return ids;
    }
    // Opens just the windows that are missing, so calling it again after a partial close restores
    // the full set without second copies.
    static void openAll()
    {
        for (int id : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 15, 48})
            if (!mdlDialog_find(id, nullptr))
                mdlDialog_open(nullptr, id);
    }
};

// Each case opens all twelve windows, closes with keep set and compares what is left. For a linear
// feature 4 and 8 stay and ten windows close.
TEST_F(OptionWindows, KeepsTheWindowsOfTheSelectedFeatureType)
{
    struct Case
    {
        int featureType;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {FEATURE_TYPE_NOTE, {6, 15}},  {FEATURE_TYPE_ELEMENT, {9}},    {FEATURE_TYPE_LINEAR, {4, 8}},
        {FEATURE_TYPE_HATCH, {5, 10}}, {FEATURE_TYPE_DIMENSION, {48}},
    };
    // Window 15 shows the components of a checked text style.
    symbologyDialog.textStyleToggle = 1;
    for (const Case& c : cases) {
        openAll();
        symbologyDialog.featureType = c.featureType;
        // The counter runs on through the whole test, so each check compares it with the value
        // read just before the call.
        int shown = fteDialog_showOptionsCalls();
        dialog_closeOptionWindows(true);
        EXPECT_EQ(openWindows(), c.kept) << c.featureType;
        // Others were closed: the feature's options are shown again.
        EXPECT_EQ(fteDialog_showOptionsCalls(), shown + 1) << c.featureType;
    }
    // Nothing else open: nothing to show again.
    int shown = fteDialog_showOptionsCalls();
    // The last case was a dimension, so only window 48 is still open and it is one to keep. The
    // call closes nothing and the counter must not move.
    dialog_closeOptionWindows(true);
    EXPECT_EQ(openWindows(), (std::vector<int>{48}));
    EXPECT_EQ(fteDialog_showOptionsCalls(), shown);

    // Without keep every option window closes.
    openAll();
    // The type is still a dimension, yet 48 closes as well. Although windows were closed, the
    // options are not shown again, unlike with keep set.
    dialog_closeOptionWindows(false);
    EXPECT_TRUE(openWindows().empty());
    EXPECT_EQ(fteDialog_showOptionsCalls(), shown);
}

// The type is a note, which keeps windows in the test above, so an empty result here comes from
// the group flag on the selected feature.
TEST_F(OptionWindows, AGroupKeepsNone)
{
    feature->flags |= FEATURE_FLAG_GROUP;
    symbologyDialog.featureType = FEATURE_TYPE_NOTE;
    openAll();
    dialog_closeOptionWindows(true);
    EXPECT_TRUE(openWindows().empty());
}

// Closing all windows closes the history chart (92) and the about box (27)
// with the option windows; the discipline manager (58) goes only with the
// main dialogs.
TEST_F(OptionWindows, CloseAllWindowsAndMainWindows)
{
    const DialogItemDefinition windowItems[] = {{DITEM_Text, 1, nullptr, nullptr, 5, 5, 50, 12, 0, 0}};
    for (int id : {27, 58, 92}) {
        ASSERT_EQ(dgnhost_defineDialog(id, u"Window", windowItems, 1), SUCCESS);
        ASSERT_NE(mdlDialog_open(nullptr, id), nullptr);
    }
    // The editor and window 58 are both open at this point; the same call returns false once the
    // main dialogs have been closed.
    EXPECT_TRUE(dialog_findMainWindows());
    openAll();
    // With the first argument false the editor and 58 survive; the second call passes true and
    // takes them too.
    dialog_closeAllWindows(false, false);
    EXPECT_TRUE(openWindows().empty());
    EXPECT_EQ(mdlDialog_find(92, nullptr), nullptr);
    EXPECT_EQ(mdlDialog_find(27, nullptr), nullptr);
    EXPECT_NE(mdlDialog_find(58, nullptr), nullptr);
    EXPECT_NE(mdlDialog_find(FTEDIALOG_ID, nullptr), nullptr);
    dialog_closeAllWindows(true, false);
    EXPECT_EQ(mdlDialog_find(FTEDIALOG_ID, nullptr), nullptr);
    EXPECT_EQ(mdlDialog_find(58, nullptr), nullptr);
    EXPECT_FALSE(dialog_findMainWindows());
    EXPECT_FALSE(dialog_checkIfReadOnly());
}

// ---- the choosers (the application's resource file) ----

struct Choosers : ::testing::Test
{
    // Opened once for the whole suite and shared by its tests, as resetAll leaves resource files
    // alone.
    static RscFileHandle rsc;
    // Runs before the first test: the resource file supplies the chooser dialogs, and the hooks
    // have to be published before a text input opens and needs them.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        // The text input with the hooks the plug-in gives it.
        const DialogHookInfo hooks[] = {
            {TOOLSENTERTEXTHOOK_DIALOG, reinterpret_cast<void*>(toolsEnterTextHooks_dialog)},
            {TOOLSENTERTEXTHOOK_COMBOBOX, reinterpret_cast<void*>(toolsEnterTextHooks_comboBox)},
        };
        ASSERT_EQ(mdlDialog_hookPublish(2, hooks), SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }

    // The user's entry in the text box, then OK.
    static void enter(const char16_t* text)
    {
        // Both steps are only queued here. They run in this order once the modal call opens the
        // dialog, so enter must come before the call it serves.
        type(text);
        dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -3);
    }
    static void type(const char16_t* text) { dgnhost_scriptSetValue(DIALOGID_TEXT_INPUT, DITEM_ComboBox, 38053, text); }
    static bool okEnabled(MSDialog* db) { return dgnhost_findItem(db, DITEM_PushButton, -3)->enabled; }
    // Fixes everything but the templates and the check, so tests differ in those two alone. The
    // field opens with "start", and out needs room for the accepted text.
    static int textInput(TChar* out, const char16_t* templates, bool check)
    {
        return dialog_getTextModal(out, templates, u"help.txt", u"start", u"Help text", u"Name:",
                                   TLSTRING_WILDCARD_LEVEL_FILENAME, check, u" ", u" ", u"", u",", u"\"", false,
                                   nullptr, nullptr);
    }
    // Returns the accepted entries, oldest first, each ended by a newline. A null pointer means no
    // entry yet and reads as an empty string.
    static std::string history()
    {
        const char* h = gSettings.dialog.chooseText.cPreviousUserEntriesP;
        return h ? h : "";
    }
};
RscFileHandle Choosers::rsc = nullptr;

TEST_F(Choosers, OKIsEnabledOnlyWhileTheTextMatchesATemplate)
{
    gSettings.bGraphicsMode = 1;
    TChar out[256] = {};
    std::vector<bool> enabled;
    // Called by the host while the dialog is open. It captures the vector by reference, so the
    // vector has to outlive the modal call.
    auto look = [&enabled](MSDialog* db) { enabled.push_back(okEnabled(db)); };
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT, look);  // "start" as it opens: S* without regard to case
    type(u"X-12");
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT, look);
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -3);  // refused: OK is disabled
    type(u"R12");
    dgnhost_scriptInspect(DIALOGID_TEXT_INPUT, look);
    enter(u"R12");
    // The backtick separates templates, so the text must match R* or S*. The queued steps run
    // inside this call.
    EXPECT_EQ(textInput(out, u"R*`S*", true), 0);
    EXPECT_EQ(std::u16string(out), u"R12");
    // One value per look: "start" matches S*, "X-12" matches neither, and "R12" matches R*.
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 1u);
    // The press on the disabled button counts as the one failed action. The single run shows that
    // it did not end the dialog either.
    EXPECT_EQ(dgnhost_getDialogRuns()[0].failedActions, 1);

    // Cancel while the text matches nothing.
    type(u"X");
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -4);
    EXPECT_EQ(textInput(out, u"R*", true), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // The prompt and templates reached the dialog's state.
    EXPECT_EQ(std::u16string(dialog_getChooserState()->text.prompt), u"Name:");
    EXPECT_EQ(std::u16string(dialog_getChooserState()->text.templates), u"R*");
}

// "S1" would match the second template, ^S\d+$, but the first one, "R(", does not compile. One
// broken template is enough to refuse the text, and the run ends through Cancel.
TEST_F(Choosers, AnInvalidTemplateNeverAccepts)
{
    gSettings.bGraphicsMode = 1;
    TChar out[256] = {};
    enter(u"S1");
    // The warning box needs an answer of its own, queued before the call; the Cancel press that
    // follows is what closes the text input.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -4);
    EXPECT_EQ(dialog_getTextModal(out, u"R(`^S\\d+$", nullptr, nullptr, nullptr, nullptr, TLSTRING_WILDCARD_LEVEL_PERL,
                                  true, nullptr, nullptr, nullptr, nullptr, nullptr, false, nullptr, nullptr),
              0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"WARNING: Invalid regular expression 'R(' detected on line: 1 of template:\n'R(`^S\\d+$'\n\nThis needs "
              u"to be corrected in the CAD Standards by the CAD administrator.");
    EXPECT_EQ(history(), "");
}

TEST_F(Choosers, WithoutTheCheckAnythingIsAcceptedAndKeptOnceInTheHistory)
{
    TChar out[256] = {};
    // "anything" does not match R*, but with the check off the templates do not hold it back.
    enter(u"anything");
    EXPECT_EQ(textInput(out, u"R*", false), 0);
    EXPECT_EQ(std::u16string(out), u"anything");
    enter(u"second");
    // The check is on, but without templates there is nothing to match, so the text is accepted.
    EXPECT_EQ(textInput(out, nullptr, true), 0);
    enter(u"anything");
    EXPECT_EQ(textInput(out, nullptr, false), 0);
    // Entering "anything" again moves it behind "second" instead of adding a second copy, so the
    // order is that of last use.
    EXPECT_EQ(history(), "second\nanything\n");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // Cancel: nothing accepted.
    dgnhost_scriptPressButton(DIALOGID_TEXT_INPUT, DITEM_PushButton, -4);
    EXPECT_EQ(textInput(out, nullptr, false), 0x8000);
    EXPECT_EQ(history(), "second\nanything\n");
}

TEST_F(Choosers, RangeAndLevelMapChoosersCopyTheTextBackOnOk)
{
    TChar text[512] = u"1-5";
    // Runs while the dialog is open: first it sees the caller's text already loaded, then it
    // changes the state directly in place of typing.
    dgnhost_scriptInspect(DIALOGID_COLOUR_RANGES, [](MSDialog*) {
        EXPECT_EQ(std::u16string(dialog_getChooserState()->range.text), u"1-5");
        tlString_copyN(dialog_getChooserState()->range.text, u"1-5,7,9-12", 511);
    });
    dgnhost_scriptPressButton(DIALOGID_COLOUR_RANGES, DITEM_PushButton, 72002);
    // The last argument limits the copy: of "1-5,7,9-12" the first six characters, "1-5,7,", come
    // back.
    EXPECT_EQ(dialog_getColourRanges(text, 0, nullptr, 6), 0);
    EXPECT_EQ(std::u16string(text), u"1-5,7,");  // the caller's length

    dgnhost_scriptInspect(DIALOGID_STYLE_RANGES,
                          [](MSDialog*) { tlString_copyN(dialog_getChooserState()->range.text, u"0-7", 511); });
    dgnhost_scriptPressButton(DIALOGID_STYLE_RANGES, DITEM_PushButton, 73003);  // Cancel
    // Cancel discards the "0-7" written into the state, so the caller keeps the text from the
    // previous call.
    EXPECT_EQ(dialog_getStyleRanges(text, 0, nullptr, 0), 0x8000);
    EXPECT_EQ(std::u16string(text), u"1-5,7,");

    dgnhost_scriptInspect(DIALOGID_LEVEL_MAP,
                          [](MSDialog*) { tlString_copyN(dialog_getChooserState()->levelMap.text, u"1=2", 511); });
    dgnhost_scriptPressButton(DIALOGID_LEVEL_MAP, DITEM_PushButton, 42224);
    // "1=2" is exactly three characters, so a length of 3 returns it whole; the length does not
    // count the terminator.
    EXPECT_EQ(dialog_getLevelMap(text, 0, 3), 0);
    EXPECT_EQ(std::u16string(text), u"1=2");
}

TEST_F(Choosers, CellSelectorScaleLockFollowsTheDrawingScaleMode)
{
    struct Case
    {
        int mode;
        bool callerLock;
        bool shownLock;
    };
    // Mode 0 shows the lock on though the caller passes it off, mode 1 shows it off though passed
    // on, and mode 2 shows the caller's own value, tried both ways.
    for (const Case& c : {Case{0, false, true}, Case{1, true, false}, Case{2, true, true}, Case{2, false, false}}) {
        // Starts as the opposite of the expected value, so the check fails if the callback never
        // runs.
        bool seen = !c.shownLock;
        DPoint3d seenScale{};
        dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG, [&](MSDialog*) {
            DIALOG_CELL_CHOOSER& cell = dialog_getChooserState()->cell;
            seen = cell.scaleLock;
            seenScale = cell.scale;
            tlString_copyN(cell.cellName, u"NORTH", 511);
            cell.scale = {2.0, 2.0, 1.0};
        });
        dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, 49013);
        TChar name[512] = u"OLD", description[256] = {};
        bool trueScale = false, lock = c.callerLock;
        DPoint3d scale{};
        EXPECT_EQ(dialog_getCellFromSelector(name, description, false, false, u"lib.cel", u"North arrow", &trueScale,
                                             &lock, c.mode, nullptr, true, true, false, u"", u"", u"", 0, 0, nullptr,
                                             nullptr),
                  0);
        EXPECT_EQ(seen, c.shownLock) << c.mode;
        EXPECT_EQ(seenScale.x, 1.0);  // no scale given: 1,1,1
        EXPECT_EQ(std::u16string(name), u"NORTH");
        EXPECT_EQ(std::u16string(description), u"North arrow");
        (void)scale;
    }
}

TEST_F(Choosers, FeatureTablesByMode)
{
    TChar* tables = nullptr;
    tlStringDynamic_add(&tables, u"Roads");
    // Mode 5 is refused, and the caller's string is freed and set to null on the way out. That is
    // why it is filled again before the next call.
    EXPECT_EQ(dialog_browseForFeatureTables(&tables, nullptr, 5, nullptr, nullptr), 0x8000);
    EXPECT_EQ(tables, nullptr);

    tlStringDynamic_add(&tables, u"Roads");
    dgnhost_scriptInspect(DIALOGID_FEATURE_TABLES, [](MSDialog*) {
        DIALOG_FEATURE_TABLES_CHOOSER& chooser = dialog_getChooserState()->featureTables;
        EXPECT_EQ(std::u16string(chooser.tables), u"Roads");
        EXPECT_EQ(chooser.mode, 1);
        // Appends to the string the chooser already holds, so the comma has to be part of the
        // added text: "Roads" becomes "Roads,Rivers".
        tlStringDynamic_add(&chooser.tables, u",Rivers");
    });
    dgnhost_scriptPressButton(DIALOGID_FEATURE_TABLES, DITEM_PushButton, 78004);
    EXPECT_EQ(dialog_browseForFeatureTables(&tables, nullptr, 1, nullptr, nullptr), 0);
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(std::u16string(tables), u"Roads,Rivers");
    // The returned string belongs to the caller, who must free it.
    tlStringDynamic_free(&tables);
}

// Empty and null both give the plain sentence; other text is put in after a space, ahead of the
// fixed ending.
TEST_F(Choosers, NoListBoxRowMessage)
{
    dialog_noListBoxRow(u"");
    dialog_noListBoxRow(nullptr);
    dialog_noListBoxRow(u"in the feature list");
    ASSERT_EQ(dgnhost_messageBoxCount(), 3);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Please select a listbox row. before continuing.");
    EXPECT_EQ(dgnhost_getMessageBox(1)->text, u"Please select a listbox row. before continuing.");
    EXPECT_EQ(dgnhost_getMessageBox(2)->text, u"Please select a listbox row in the feature list. before continuing.");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
}

TEST_F(Choosers, LevelListOfTheOpenChooser)
{
    EXPECT_EQ(dialog_getListBoxFromLevelList(), nullptr);
    MSDialog* weights = mdlDialog_open(nullptr, DIALOGID_WEIGHT_RANGES);
    ASSERT_NE(weights, nullptr);
    EXPECT_EQ(dialog_getListBoxFromLevelList(), dgnhost_findItem(weights, DITEM_ListBox, 36820));
    // The weights dialog is still open here. With both open, the level names chooser's list is the
    // one returned.
    MSDialog* names = mdlDialog_open(nullptr, DIALOGID_LEVEL_NAMES);
    EXPECT_EQ(dialog_getListBoxFromLevelList(), dgnhost_findItem(names, DITEM_ListBox, 36818));
}

// ---- file pickers ----

struct Pickers : ::testing::Test
{
    void SetUp() override { resetAll(); }
    void TearDown() override { resetAll(); }
};

TEST_F(Pickers, CellLibraryPicker)
{
    TChar path[MAXFILELENGTH] = {};
    // The answer has to be queued before the picker is called, since the call does not return
    // until it has one.
    dgnhost_queueFileDialogAnswer(u"/cells/north.cel");
    EXPECT_EQ(dialog_browseForCellLibrary(path, false), 0);
    EXPECT_EQ(std::u16string(path), u"/cells/north.cel");
    const FileDialogRecord* picker = dgnhost_getFileDialog(0);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(std::u16string(picker->filterList.c_str()), u"*.cel,MicroStation Cell Libraries [*.cel]");
    EXPECT_EQ(std::u16string(picker->title.c_str()), u"Find Cell Library");
    EXPECT_EQ(std::u16string(picker->defaultFilter.c_str()), u"*.cel");
    EXPECT_EQ(std::u16string(picker->dirCfgVar.c_str()), u"MS_CELL");
    EXPECT_EQ(picker->fileListId, -107);

    dgnhost_queueFileDialogCancel();
    // A cancelled picker leaves the path of the earlier choice in the buffer.
    EXPECT_EQ(dialog_browseForCellLibrary(path, false), 0x8000);
    EXPECT_EQ(std::u16string(path), u"/cells/north.cel");
    // No answer is queued for this call; a null buffer yields the same result as a cancel.
    EXPECT_EQ(dialog_browseForCellLibrary(nullptr, false), 0x8000);
}

TEST_F(Pickers, DesignFileAndTextPickers)
{
    TChar path[MAXFILELENGTH] = {};
    dgnhost_queueFileDialogAnswer(u"/work/plan.dgn");
    EXPECT_EQ(dialog_browseForDGNFile(path, u"/work/", false), 0);
    EXPECT_EQ(std::u16string(path), u"/work/plan.dgn");
    // Index -1 asks for the latest record, so the same lookup works again after the second picker.
    const FileDialogRecord* picker = dgnhost_getFileDialog(-1);
    EXPECT_EQ(std::u16string(picker->filterList.c_str()),
              u"*.dgn,MicroStation Design Files [*.dgn],*.dwg,AutoCAD Drawing Files [*.dwg]");
    EXPECT_EQ(std::u16string(picker->title.c_str()), u"Find Design File");
    EXPECT_EQ(picker->fileListId, -106);

    TChar out[MAXFILELENGTH] = {};
    dgnhost_queueFileDialogAnswer(u"/work/list.csv");
    EXPECT_EQ(dialog_browseForTextOrCSVFile(out, u"Import List", 0, 0), 0);
    picker = dgnhost_getFileDialog(-1);
    EXPECT_EQ(std::u16string(picker->filterList.c_str()),
              u"*.csv, Comma Separated Values [*.CSV], *.txt, ASCII Text File [*.TXT]");
    EXPECT_EQ(std::u16string(picker->title.c_str()), u"Import List");
}

// ---- the last tool's list ----

struct LastTool : OptionWindows
{};

// Walks down the fallbacks by closing one dialog after another, checking both the item returned
// and the index written.
TEST_F(LastTool, TheRecordedToolWhileOpenElseTheEditorElseTheCurrentDraftingDialog)
{
    // The dialog has a list box and a tree, so iUseTree alone decides which of them is returned.
    const DialogItemDefinition draftItems[] = {
        {DITEM_ListBox, DRAFT_LISTBOX_ID, nullptr, nullptr, 0, 0, 100, 100, 0, 0},
        {DITEM_Tree, DRAFT_TREE_ID, nullptr, nullptr, 0, 0, 100, 100, 0, 0},
    };
    ASSERT_EQ(dgnhost_defineDialog(DRAFT_DIALOG_FIRST_ID + 1, u"Draft", draftItems, 2), SUCCESS);
    MSDialog* draft = mdlDialog_open(nullptr, DRAFT_DIALOG_FIRST_ID + 1);
    // Slot 3 records a dialog whose id is the first id plus 1. As slot and offset differ, the
    // lookup has to go through the recorded id.
    gSettings.dialog.draft.dialog[3].dialogId = DRAFT_DIALOG_FIRST_ID + 1;
    // A value no case expects, so an index that was never written shows up.
    int index = 99;

    gSettings.lastToolIndex = 3;
    EXPECT_EQ(dialog_getLastToolRawItemP(&index), dgnhost_findItem(draft, DITEM_ListBox, DRAFT_LISTBOX_ID));
    EXPECT_EQ(index, 3);
    gSettings.dialog.draft.dialog[3].iUseTree = 1;
    EXPECT_EQ(dialog_getLastToolRawItemP(&index), dgnhost_findItem(draft, DITEM_Tree, DRAFT_TREE_ID));

    gSettings.lastToolIndex = -2;
    EXPECT_EQ(dialog_getLastToolRawItemP(&index), dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST));
    EXPECT_EQ(index, -2);

    // The recorded drafting dialog closed: the editor.
    gSettings.lastToolIndex = 3;
    // Slot 3 still names the dialog, but it is no longer open. The editor takes over and the index
    // reported is -2, not the recorded 3.
    mdlDialog_close(draft);
    EXPECT_EQ(dialog_getLastToolRawItemP(&index), dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST));
    EXPECT_EQ(index, -2);

    // Nothing open.
    mdlDialog_listBoxSetListModelP(dgnhost_findItem(editor, DITEM_ListBox, EDITOR_LIST), nullptr, 0);
    mdlDialog_close(editor);
    EXPECT_EQ(dialog_getLastToolRawItemP(&index), nullptr);
    EXPECT_EQ(index, -1);
}

// ---- level strings ----

struct LevelStrings : ::testing::Test
{
    testSupport::TempDir temp{"dialogLevels"};
    // The active model of the design loaded in SetUp. It belongs to the host, so nothing here
    // frees it.
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        // Three levels with the ids 64 to 66. The expected strings and totals in the tests follow
        // from these lines.
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 65 \"Walls\" code=1\n"
                           "level 66 \"Doors\" code=7\n"
                           "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), (temp / "plan.dgn").u16string().c_str()), SUCCESS);
        model = mdlModelRef_getActive();
    }
};

TEST_F(LevelStrings, ByMode)
{
    TChar out[256] = {};
    // Neither count can be negative, so -1 shows whether the call wrote them.
    int selected = -1, total = -1;
    // Mode 1: every level of the model.
    EXPECT_EQ(dialog_levelStringSetByMode(model, out, 1, nullptr, 255, &selected, &total), 0);
    EXPECT_EQ(std::u16string(out), u"<ALL>");
    EXPECT_EQ(total, 3);
    // Mode 2: the text given, with its count.
    EXPECT_EQ(dialog_levelStringSetByMode(model, out, 2, u"65-66", 255, &selected, &total), 0);
    EXPECT_EQ(std::u16string(out), u"65-66");
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(total, 3);
    // Mode 0: the levels displayed in the current view.
    ASSERT_EQ(tlLevel_setLevelDisplayed(model, 0, 66, false), 0);
    EXPECT_EQ(dialog_levelStringSetByMode(model, out, 0, nullptr, 255, &selected, &total), 0);
    EXPECT_EQ(std::u16string(out), u"64-65");
    EXPECT_EQ(selected, 2);
    // Other modes.
    EXPECT_EQ(dialog_levelStringSetByMode(model, out, 3, nullptr, 255, &selected, &total), 0x8000);
}

TEST_F(LevelStrings, LevelNamesChooserTakesARangeListAsNames)
{
    // These tests do not share the Choosers suite's handle, so this one opens the resource file
    // itself to load the chooser.
    RscFileHandle rsc = nullptr;
    ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
              SUCCESS);
    TChar* levels = nullptr;
    tlStringDynamic_add(&levels, u"65-66");
    std::u16string shown;
    // Saves what the dialog was given, then replaces it as a user would. The range 65-66 arrives
    // as the names "Walls,Doors".
    dgnhost_scriptInspect(DIALOGID_LEVEL_NAMES, [&](MSDialog*) {
        DIALOG_LEVEL_NAMES_CHOOSER& chooser = dialog_getChooserState()->levelNames;
        shown = chooser.levels ? chooser.levels : u"";
        // Adding appends to an existing string, so the old names have to be freed first to leave
        // just "Walls".
        tlStringDynamic_free(&chooser.levels);
        tlStringDynamic_add(&chooser.levels, u"Walls");
        chooser.count1 = 1;
        chooser.count2 = 3;
    });
    dgnhost_scriptPressButton(DIALOGID_LEVEL_NAMES, DITEM_PushButton, 71005);
    int count1 = 0, count2 = 0;
    EXPECT_EQ(dialog_getLevelNames(&levels, model, 0, 0, 0, 0, &count1, &count2), 0);
    EXPECT_EQ(shown, u"Walls,Doors");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(std::u16string(levels), u"Walls");
    EXPECT_EQ(count1, 1);
    EXPECT_EQ(count2, 3);
    tlStringDynamic_free(&levels);
    // The dialogs go before the resource file they were loaded from is closed.
    dgnhost_resetDialogs();
    mdlResource_closeFile(rsc);
}

// ---- list boxes ----

TEST(ListBoxes, ResizeFitsTheItemAndItsColumns)
{
    resetAll();
    const DialogItemDefinition items[] = {
        {DITEM_ListBox, VIEWREP_LIST_ID, nullptr, nullptr, 12, 30, 150, 100, 0, 0},
    };
    ASSERT_EQ(dgnhost_defineDialog(4712, u"List", items, 1), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, 4712);
    RawItemHdr* listBox = dgnhost_findItem(dialog, DITEM_ListBox, VIEWREP_LIST_ID);
    ASSERT_EQ(mdlDialog_listBoxGetNColumns(listBox), 1);
    mdlDialog_listBoxSetColInfo(listBox, 0, 40, u"Name", false);
    mdlDialog_listBoxInsertColumn(listBox, 1, 40, u"Description");
    ListModel* model = mdlListModel_create(2);
    for (const char16_t* name : {u"A", u"BB"}) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 0), name);
        mdlListCell_setDisplayText(mdlListRow_getCellAtIndex(row, 1), u"A much longer description text");
        mdlListModel_addRow(model, row);
    }
    mdlDialog_listBoxSetListModelP(listBox, model, 2);

    EXPECT_EQ(dialog_resizeListBox(nullptr, nullptr, 400, 300), 0x8000);
    BSIRect before{};
    mdlDialog_rItemRectGet(&before, listBox);
    // No item is passed, and the dialog's VIEWREP_LIST_ID list box is the one resized.
    ASSERT_EQ(dialog_resizeListBox(dialog, nullptr, 400, 300), 0);
    BSIRect rect{};
    mdlDialog_rItemRectGet(&rect, listBox);
    EXPECT_EQ(rect.origin.x, before.origin.x);
    // The item keeps its left edge and ends 12 pixels before the given width. An origin of 12
    // would give 400 - 12 - 12 = 376, with 2 pixels allowed for rounding.
    EXPECT_NEAR(rect.corner.x - rect.origin.x, 400 - rect.origin.x - 12, 2);
    int rows = 0;
    UInt32 attributes = 0;
    mdlDialog_listBoxGetInfo(&attributes, &rows, listBox);
    // A row takes 1.17 font heights and the cast drops a partial row. With a top of 30 and a font
    // height of 10, 270 / 11.7 = 23.08 gives 23 rows.
    EXPECT_EQ(rows, static_cast<int>((300 - rect.origin.y) / (1.17 * mdlDialog_fontHeight(dialog))));
    int name = 0, description = 0;
    const WChar* title = nullptr;
    mdlDialog_listBoxGetColInfo(&name, &title, listBox, 0);
    EXPECT_EQ(std::u16string(title), u"Name");
    mdlDialog_listBoxGetColInfo(&description, &title, listBox, 1);
    EXPECT_EQ(std::u16string(title), u"Description");
    // The long texts' column is the wider; together they fill the item.
    EXPECT_GT(description, name);
    // Column widths are in dialog units, so their sum is converted to pixels first. The columns
    // leave 24 pixels of the item free: 352 of the 376 in the example above.
    EXPECT_NEAR(mdlDialog_toPixels(dialog, name + description), 400 - rect.origin.x - 12 - 24, 4);

    // The dialog has a list box but no tree, so there is nothing for this call to resize.
    EXPECT_EQ(dialog_resizeTreeBox(dialog, nullptr, 400, 300), 0x8000);
    // The list box must let go of the model before the model is destroyed.
    mdlDialog_listBoxSetListModelP(listBox, nullptr, 0);
    mdlListModel_destroy(model, true);
    resetAll();
}

TEST(ListBoxes, ImportTextFile)
{
    resetAll();
    testSupport::TempDir temp{"dialogImport"};
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the import reads it.
    std::ofstream(temp / "rows.txt") << "one,1\ntwo,2\n";
    const DialogItemDefinition items[] = {{DITEM_ListBox, 7, nullptr, nullptr, 0, 0, 100, 100, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(4713, u"List", items, 1), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, 4713);
    RawItemHdr* listBox = dgnhost_findItem(dialog, DITEM_ListBox, 7);
    // Two columns, one for each comma-separated field of a line such as "one,1".
    ListModel* model = mdlListModel_create(2);
    mdlDialog_listBoxSetListModelP(listBox, model, 2);
    // The missing file is tried first. The later count of two rows then also shows that the failed
    // import left no row behind.
    EXPECT_EQ(dialog_listBoxImportTextFile((temp / "missing.txt").u16string().c_str(), listBox, u",", nullptr, true),
              0x8000);
    EXPECT_EQ(dialog_listBoxImportTextFile((temp / "rows.txt").u16string().c_str(), listBox, u",", nullptr, true), 0);
    EXPECT_EQ(mdlDialog_listBoxGetNRows(listBox), 2);
    mdlDialog_listBoxSetListModelP(listBox, nullptr, 0);
    mdlListModel_destroy(model, true);
    resetAll();
}

}  // namespace
