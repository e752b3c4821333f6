// The option dialogs' pickers of level names, the feature to match, the VBA
// project, the chained feature and the cell library, and the buttons that
// send them; headless through the editor, the selector, the level chooser
// and the file requests.
#include "testFteFixture.h"

#include <filesystem>
#include <fstream>

#include "conformCellSettings.h"
#include "dialog.h"
#include "featureListBox.h"
#include "ftePick.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCommandQueueDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModelDriver.h"
#include "msWindow.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "toolsFeature.h"

namespace {
using testSupport::utf8;
using testSupport::wide;
namespace fs = std::filesystem;

// The button that accepts the level chooser; chooseLevels presses it after making its selection,
// while the cancel case presses 71006 itself.
constexpr int LEVEL_NAMES_OK = 71005;
// Declines the question about names that are too long; 60000 is the button that accepts it.
constexpr int BOX_CANCEL = 60001;

// Lane (row 2) is the edited feature; Verge (row 3) a text feature.
struct PickFields : FteEditorFixture
{
    // GoogleTest builds a new fixture object for each test, so the libraries and projects written
    // here are not shared between tests.
    testSupport::TempDir temp{"ftePickFields"};

    void SetUp() override
    {
        // The base fixture goes first, because the next line already reaches into one of its
        // features.
        FteEditorFixture::SetUp();
        // Makes Verge the one entry in the selector of features to match, which lists text
        // features only.
        feature(3)->settings.featureType = FEATURE_TYPE_TEXT;
        // Requests and answers are both emptied: tests read the latest request or count the
        // requests, and an answer left over would be given to the wrong one.
        dgnhost_clearFileDialogs();
        dgnhost_clearFileDialogAnswers();
    }
    void TearDown() override
    {
        // Clears what a test may leave in the host, such as open boxes, unused answers and cell
        // libraries, before the base fixture takes down its own part.
        tlDialogMsgBox_closeAll();
        dgnhost_clearFileDialogAnswers();
        dgnhost_clearFileDialogs();
        dgnhost_resetCellLibraries();
        // Tests point MS_CELL and MS_VBASEARCHDIRECTORIES into their own temporary folder, so
        // those definitions must not reach the next test.
        msCfgVar_reset();
        FteEditorFixture::TearDown();
    }
    // The selector picks the feature named; its title and the names it
    // listed are kept.
    void pickInSelector(const char* name, std::string* title = nullptr, std::vector<std::string>* listed = nullptr)
    {
        // The script runs later, when a key-in opens the selector, so the name is copied. The
        // title and listed pointers are kept as they are, and what they point to must live until
        // that key-in returns.
        const std::string wanted = name;
        // Call this helper before the key-in: the selector opens inside the key-in, and the
        // scripted steps are what answer it.
        dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [=](MSDialog* dialog) {
            WChar text[256] = {};
            // Passing 255 for a buffer of 256 leaves the last character as the terminator set by
            // the initialiser.
            mdlWindow_titleGet(text, 255, dialog);
            if (title)
                *title = utf8(text);
            RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST);
            // The list gives no count here; the first row without a feature ends the loop.
            for (int row = 0; TLLIB_SYMBOLOGYFEATURE* f = featureListBox_getFeatureByRow(list, row); ++row) {
                if (listed)
                    listed->push_back(f->settings.name);
                // Selects a row only on an exact match of the short name. With no match the
                // selection stays as the selector opened, and OK is still pressed.
                if (wanted == f->settings.name)
                    dgnhost_selectListRows(dialog, TOOLSFEATURE_LIST, {row});
            }
        });
        // Scripted after the inspection, so that OK acts on the row just selected.
        dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, TOOLSFEATURE_OK);
    }
    // The features still marked by a selector.
    int markedFeatures() const
    {
        int marked = 0;
        // Visits the root, then its first child, then that child's siblings through next. Features
        // nested deeper are not counted.
        for (TLLIB_SYMBOLOGYFEATURE* f = root; f; f = f == root ? root->firstChild : f->next)
            marked += (f->flags & FEATURE_FLAG_SELECTED) != 0;
        return marked;
    }
    MSDialog* generalPage(MSDialog* options)
    {
        // Buttons and toggles are looked up on the page that holds them, so tests pass this page,
        // not the option dialog, to the host's press and focus calls.
        return mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, 42301), 0);
    }
    // The linear dialog's page of the wait and reset commands, with the chain button.
    MSDialog* commandsPage(MSDialog* options)
    {
        // Index 2 is the third page, as the indexes start at 0.
        return mdlDialog_tabPageListGetPageByIndex(dgnhost_findItem(options, DITEM_TabPageList, 42301), 2);
    }
    // A cell library file as the host keeps them, holding the cells named.
    std::u16string writeLibrary(const fs::path& folder, const char* name, const std::vector<std::string>& cells)
    {
        // The library is first written in the host's text form. Model 0 is the default design
        // model, and each cell follows as a model of its own with one line element in it.
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=0\n";
        int id = 0;
        for (const std::string& cell : cells) {
            // Counted up before use because 0 is taken by the default model: DOOR1 becomes model 1
            // and DOOR2 model 2.
            ++id;
            text += "model " + std::to_string(id) + " \"" + cell + "\" type=cell 3d=0 desc=\"" + cell +
                    "\"\nel type=line lv=64 co=3 start=0,0,0 end=500,800,0\n";
        }
        text += "end\n";
        // For doors.cel the text goes to doors.cel.txt, which leaves the library's own name free
        // for the converted file.
        const fs::path source = folder / (std::string(name) + ".txt");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the conversion reads it.
        std::ofstream(source, std::ios::binary) << text;
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a string. A failed conversion is reported, but the path is still returned.
        EXPECT_EQ(SUCCESS, dgnhost_convertDesignFile(wide(source.string()).c_str(),
                                                     wide((folder / name).string()).c_str(), DGNFILE_FORMAT_Container));
        return wide((folder / name).string());
    }
};

// ---- the option dialogs' buttons and key-in text -------------------------------------------------------------

TEST_F(PickFields, TheRangeButtonsAndTheChainButtonSendTheirPickers)
{
    TLLIB_SYMBOLOGYDIALOG& lane = feature(2)->settings;
    // The value toggles and the range toggles are set on the feature before the dialog opens, so
    // that it opens with all eight switched on.
    lane.levelToggle = lane.colourToggle = lane.weightToggle = lane.lineStyleToggle = 1;
    lane.levelRangeToggle = lane.colourRangeToggle = lane.weightRangeToggle = lane.lineStyleRangeToggle = 1;
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    MSDialog* page = generalPage(options);
    ASSERT_NE(page, nullptr);
    // Drops whatever opening the dialog may have queued; the comparison at the end is with the
    // whole queue.
    dgnhost_clearCommandQueue();
    for (int button : {34060, 34061, 34062, 34063})
        ASSERT_EQ(dgnhost_pressButton(page, DITEM_PushButton, button), SUCCESS) << button;
    ASSERT_EQ(dgnhost_pressButton(commandsPage(options), DITEM_PushButton, FTEPICK_CHAIN_BUTTON), SUCCESS);
    // The order counts: four range pickers in the order their buttons were pressed, then the chain
    // picker from the other page.
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03101100, 0x03101200, 0x03101300, 0x03101400, 0x03102700}));
}

TEST_F(PickFields, EveryOptionDialogShowsTheFeaturesKeyins)
{
    struct Case
    {
        int featureType;
        int dialogId;
    };
    // Each pair gives a feature type and the dialog it must open. The same feature is given each
    // type in turn.
    const Case cases[] = {{FEATURE_TYPE_CELL, 2},      {FEATURE_TYPE_TEXT, 3},   {FEATURE_TYPE_LINEAR, 4},
                          {FEATURE_TYPE_SHAPE, 5},     {FEATURE_TYPE_NOTE, 6},   {FEATURE_TYPE_SOLID, 7},
                          {FEATURE_TYPE_ELEMENT, 9},   {FEATURE_TYPE_HATCH, 10}, {FEATURE_TYPE_ANY, 11},
                          {FEATURE_TYPE_DIMENSION, 48}};
    for (const Case& c : cases) {
        feature(2)->settings.featureType = c.featureType;
        std::snprintf(feature(2)->settings.keyin, sizeof feature(2)->settings.keyin, "%s", "co=3;\nwt=2;\n");
        // Moves to another row first, so that each pass comes to row 2 afresh and not from the row
        // the last pass left selected.
        select(1);
        MSDialog* options = openOptions(2);
        ASSERT_NE(options, nullptr) << c.dialogId;
        EXPECT_EQ(options->dialogId, c.dialogId);
        EXPECT_EQ(utf8(dgnhost_itemShownText(options, DITEM_MLText, 40401)), "co=3;\nwt=2;\n") << c.dialogId;
        // Closed before the type changes again, so that the next pass cannot find this dialog
        // still open.
        mdlDialog_close(options);
    }
    // Linear features checked with shapes open dialog 8, which shows them too.
    MSDialog* shapes = mdlDialog_open(rsc, 8);
    ASSERT_NE(shapes, nullptr);
    // Checks only that the key-in text item exists in dialog 8, not what it shows.
    EXPECT_NE(dgnhost_findItem(shapes, DITEM_MLText, 40401), nullptr);
}

// ---- level names ---------------------------------------------------------------------------------------------

struct LevelNames : PickFields
{
    // Replaces the design with one whose levels are known: three with short names, and thirty
    // whose names together are too long for the range field.
    void SetUp() override
    {
        PickFields::SetUp();
        std::string levels = "level 64 \"Default\" code=0\nlevel 65 \"Walls\" code=1\nlevel 66 \"Doors\" code=2\n";
        // Starting at 10 keeps the counter at two digits, so the names all have the same length.
        // The numbers run from 100 to 129 without a gap, so they can be written as a single range.
        for (int i = 0; i < 30; ++i)
            levels += "level " + std::to_string(100 + i) + " \"LEVEL-NAME-NUMBER-" + std::to_string(10 + i) +
                      "\" code=" + std::to_string(100 + i) + "\n";
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // design without these levels.
        ASSERT_EQ(dgnhost_loadDesignText(("dgnhost design file 1\nfile kind=design\n"
                                          "model 0 \"Default\" type=design 3d=0\n" +
                                          levels + "end\n")
                                             .c_str(),
                                         nullptr),
                  0);
    }
    // In the level chooser the user selects the levels whose names begin
    // with the prefix (null: leaves the selection as shown) and presses OK;
    // the names selected when it opened are kept.
    void chooseLevels(const char* prefix, std::string* shown)
    {
        const std::string wanted = prefix ? prefix : "";
        dgnhost_scriptInspect(DIALOGID_LEVEL_NAMES, [=](MSDialog* box) {
            RawItemHdr* list = dgnhost_findItem(box, DITEM_ListBox, 36818);
            ListModel* levels = mdlDialog_listBoxGetListModelP(list);
            // Reads the name shown in the first column; a cell without text counts as an empty
            // name.
            auto nameOf = [levels](int row) {
                const WChar* text = nullptr;
                mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(levels, row, 0), &text);
                return utf8(text ? text : u"");
            };
            // A test may use the same string for several choosers, so the names from an earlier
            // opening are dropped.
            shown->clear();
            bool found = true;
            // Starting at -1 asks for the first selected cell. Each call moves row and column on
            // to the next, until found turns false or the call fails.
            int row = -1, column = -1;
            while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, list) == SUCCESS && found)
                *shown += (shown->empty() ? "" : ",") + nameOf(row);
            std::vector<int> rows;
            // rfind with position 0 matches only at the start of the name. For "LEVEL-NAME-" this
            // collects the thirty long names and leaves out Default, Walls and Doors.
            for (row = 0; row < mdlListModel_getRowCount(levels); ++row)
                if (!wanted.empty() && nameOf(row).rfind(wanted, 0) == 0)
                    rows.push_back(row);
            // The rows are handed over in one call, so they are selected together.
            if (!wanted.empty())
                dgnhost_selectListRows(box, 36818, rows);
        });
        dgnhost_scriptPressButton(DIALOGID_LEVEL_NAMES, DITEM_PushButton, LEVEL_NAMES_OK);
    }
};

TEST_F(LevelNames, NumbersBecomeTheModelsLevelNames)
{
    // The range uses level numbers, not codes: 65 and 66 are Walls and Doors, although their codes
    // are 1 and 2.
    std::strcpy(feature(2)->settings.levelRange, "65-66");
    ASSERT_NE(openOptions(2), nullptr);
    std::string shown;
    chooseLevels(nullptr, &shown);
    EXPECT_EQ(fte_levelNamesKeyin(u""), 0);
    EXPECT_EQ(shown, "Walls,Doors");
    // The result must reach both the settings the open dialog works on and the feature's own copy.
    EXPECT_STREQ(symbologyDialog.levelRange, "Walls,Doors");
    EXPECT_STREQ(feature(2)->settings.levelRange, "Walls,Doors");

    // Cancel in the chooser leaves the range.
    dgnhost_scriptPressButton(DIALOGID_LEVEL_NAMES, DITEM_PushButton, 71006);
    EXPECT_EQ(fte_levelNamesKeyin(u""), 0);
    EXPECT_STREQ(feature(2)->settings.levelRange, "Walls,Doors");
}

TEST_F(LevelNames, NamesBeyond255CharactersAskAndOnlyOkStoresThem)
{
    ASSERT_NE(openOptions(2), nullptr);
    // 30 names of 20 characters: 629 characters with their commas.
    std::string shown, question;
    // The question is cancelled: nothing is stored.
    chooseLevels("LEVEL-NAME-", &shown);
    // Captured by reference, so question must outlive the key-in that opens the box.
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_RADIO, [&](MSDialog* box) { question = utf8(box->title); });
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, BOX_CANCEL);
    EXPECT_EQ(fte_levelNamesKeyin(u""), 0);
    EXPECT_EQ(question, "Level Ranges");
    EXPECT_STREQ(feature(2)->settings.levelRange, "");
    // OK keeps level numbers (the first choice) as a range.
    chooseLevels("LEVEL-NAME-", &shown);
    // The choice in the box is left as it opened. Thirty consecutive numbers shrink to seven
    // characters, which fit where the names did not.
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    EXPECT_EQ(fte_levelNamesKeyin(u""), 0);
    EXPECT_STREQ(feature(2)->settings.levelRange, "100-129");
}

TEST_F(LevelNames, WithoutAnOptionDialogNothingIsAsked)
{
    // The key-in also returns 0 after a cancel or a successful pick, so the outcome has to be read
    // from the dialogs and settings.
    EXPECT_EQ(fte_levelNamesKeyin(u""), 0);
    EXPECT_EQ(mdlDialog_find(DIALOGID_LEVEL_NAMES, nullptr), nullptr);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

// ---- features picked in the selector ---------------------------------------------------------------------------

TEST_F(PickFields, TheFeatureToMatchIsATextFeaturesFullName)
{
    ASSERT_NE(openOptions(2), nullptr);
    std::string title;
    std::vector<std::string> listed;
    pickInSelector("Verge", &title, &listed);
    EXPECT_EQ(fte_selectFeatureToMatchKeyin(u""), 0);
    EXPECT_EQ(title, "Select Feature To Match");
    EXPECT_EQ(listed, (std::vector<std::string>{"Verge"}));  // only text features
    // The selector lists the short name, but what is stored has the parent's name and a dot before
    // it.
    EXPECT_STREQ(symbologyDialog.symbology.tagFeature, "Roads.Verge");
    EXPECT_STREQ(feature(2)->settings.symbology.tagFeature, "Roads.Verge");
    // The selector's marks must be gone afterwards, or features would still count as picked.
    EXPECT_EQ(markedFeatures(), 0);

    // Cancel in the selector, or no right to edit: the name stays.
    dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, -4);
    EXPECT_EQ(fte_selectFeatureToMatchKeyin(u""), 0);
    EXPECT_STREQ(feature(2)->settings.symbology.tagFeature, "Roads.Verge");
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(fte_selectFeatureToMatchKeyin(u""), 0);
    // The single scripted cancel was used up by the first call; the call without the right to edit
    // had no script to answer a selector.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

TEST_F(PickFields, TheChainButtonWithTheFocusChainsAfterPlacementOtherwiseOnReset)
{
    feature(2)->settings.levelToggle = 1;  // so that the level range toggle can take the focus
    MSDialog* options = openOptions(2);
    ASSERT_NE(options, nullptr);
    MSDialog* page = generalPage(options);
    std::string title;
    // The user clicks the chain button: it takes the focus and sends the key-in.
    ASSERT_EQ(dgnhost_focusItem(commandsPage(options), DITEM_PushButton, FTEPICK_CHAIN_BUTTON), SUCCESS);
    pickInSelector("Verge", &title);
    EXPECT_EQ(fte_selectChainFeatureKeyin(u""), 0);
    EXPECT_EQ(title, "Select a Feature");
    EXPECT_STREQ(feature(2)->settings.postPlaceText, "Roads.Verge");
    EXPECT_STREQ(feature(2)->settings.resetText, "");
    EXPECT_EQ(markedFeatures(), 0);

    // With the focus elsewhere the picked feature is chained on reset.
    ASSERT_EQ(dgnhost_focusItem(page, DITEM_ToggleButton, 35122), SUCCESS);
    pickInSelector("Kerbs");
    EXPECT_EQ(fte_selectChainFeatureKeyin(u""), 0);
    // The two chain fields are independent: choosing a feature for reset leaves the one chained
    // after placement.
    EXPECT_STREQ(feature(2)->settings.postPlaceText, "Roads.Verge");
    EXPECT_STREQ(feature(2)->settings.resetText, "Roads.Kerbs");

    // Without an option dialog nothing is picked.
    mdlDialog_close(options);
    EXPECT_EQ(fte_selectChainFeatureKeyin(u""), 0);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

TEST_F(PickFields, WithDialog96OpenAPickedFeatureChangesOnlyThatDialog)
{
    // The option dialog is open as well, so the feature staying unchanged below can only be due to
    // dialog 96.
    ASSERT_NE(openOptions(2), nullptr);
    MSDialog* criteria = mdlDialog_open(rsc, CONFORMCHANGECRITERIA_DIALOG);
    ASSERT_NE(criteria, nullptr);
    pickInSelector("Verge");
    EXPECT_EQ(fte_selectFeatureToMatchKeyin(u""), 0);
    pickInSelector("Kerbs");
    EXPECT_EQ(fte_selectChainFeatureKeyin(u""), 0);
    EXPECT_STREQ(symbologyDialog.symbology.tagFeature, "Roads.Verge");
    // The chain button does not have the focus here, so the pick goes to the reset text.
    EXPECT_STREQ(symbologyDialog.resetText, "Roads.Kerbs");
    EXPECT_STREQ(feature(2)->settings.symbology.tagFeature, "");
    EXPECT_STREQ(feature(2)->settings.resetText, "");
}

// ---- files ---------------------------------------------------------------------------------------------------

TEST_F(PickFields, TheVBAProjectIsStoredByNameWhereTheProjectFoldersFindIt)
{
    // Only this subfolder is put on the search path. Other.mvba lies one level above it and so
    // cannot be found by name alone.
    const fs::path projects = temp.path() / "vba";
    fs::create_directories(projects);
    std::ofstream(projects / "Tags.mvba") << "x";
    std::ofstream(temp.path() / "Other.mvba") << "x";
    mdlSystem_defineCfgVar(u"MS_VBASEARCHDIRECTORIES", wide(projects.string() + "/").c_str(), CFGLEVEL_User);
    ASSERT_NE(openOptions(2), nullptr);

    dgnhost_queueFileDialogAnswer(wide((projects / "Tags.mvba").string()).c_str());
    EXPECT_EQ(fte_selectVBAProjectKeyin(u""), 0);
    // Index -1 gives the latest request.
    const FileDialogRecord* request = dgnhost_getFileDialog(-1);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(utf8(request->title), "Select MicroStation VBA macro project file");
    EXPECT_EQ(utf8(request->filterList), "*.mvba");
    EXPECT_STREQ(feature(2)->settings.symbology.tagMacro, "Tags.mvba");

    // A project elsewhere keeps its full path; a cancelled request changes nothing.
    const std::string other = (temp.path() / "Other.mvba").string();
    dgnhost_queueFileDialogAnswer(wide(other).c_str());
    EXPECT_EQ(fte_selectVBAProjectKeyin(u""), 0);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.tagMacro), other);
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(fte_selectVBAProjectKeyin(u""), 0);
    EXPECT_EQ(std::string(feature(2)->settings.symbology.tagMacro), other);
}

// Provides a library of two cells in the folder MS_CELL names, with the answer to one file request
// already queued. A test that never asks for a file leaves that answer to TearDown.
struct CellLibrary : PickFields
{
    fs::path cells;
    std::u16string doors;
    void SetUp() override
    {
        PickFields::SetUp();
        cells = temp.path() / "cells";
        fs::create_directories(cells);
        doors = writeLibrary(cells, "doors.cel", {"DOOR1", "DOOR2"});
        mdlSystem_defineCfgVar(u"MS_CELL", wide(cells.string() + "/").c_str(), CFGLEVEL_User);
        dgnhost_queueFileDialogAnswer(doors.c_str());
    }
};

TEST_F(CellLibrary, TheSelectedFeatureTakesTheAttachName)
{
    // Starts with another library, so the test shows a replacement and not just the filling of an
    // empty field.
    std::strcpy(feature(2)->settings.symbology.cellLibrary, "old.cel");
    ASSERT_NE(openOptions(2), nullptr);
    EXPECT_EQ(fte_browseCellLibraryKeyin(u""), 0);
    const FileDialogRecord* request = dgnhost_getFileDialog(-1);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(utf8(request->title), "Find Cell Library");
    EXPECT_EQ(utf8(request->filterList), "*.cel,MicroStation Cell Libraries [*.cel]");
    EXPECT_EQ(utf8(request->dirCfgVar), "MS_CELL");
    // The file lies in the MS_CELL folder, so its name is stored without the path.
    EXPECT_STREQ(feature(2)->settings.symbology.cellLibrary, "doors.cel");
}

TEST_F(CellLibrary, WithDialog96OpenOnlyThatDialogChanges)
{
    ASSERT_NE(openOptions(2), nullptr);
    MSDialog* criteria = mdlDialog_open(rsc, CONFORMCHANGECRITERIA_DIALOG);
    ASSERT_NE(criteria, nullptr);
    gSettings.userProfile.privileges = 0;  // dialog 96 needs no right to edit
    EXPECT_EQ(fte_browseCellLibraryKeyin(u""), 0);
    EXPECT_STREQ(symbologyDialog.symbology.cellLibrary, "doors.cel");
    EXPECT_STREQ(feature(2)->settings.symbology.cellLibrary, "");
    // No warning appears, unlike the case without dialog 96, where the same missing right stops
    // the command.
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(CellLibrary, TheOpenCellSelectorListsTheChosenLibrary)
{
    ASSERT_NE(openOptions(2), nullptr);
    MSDialog* selector = mdlDialog_open(rsc, CONFORMCELLSETTINGS_DIALOG);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(fte_browseCellLibraryKeyin(u""), 0);
    // With the cell selector open the library goes into that dialog's settings, and the feature's
    // own library stays empty.
    EXPECT_STREQ(gSettings.dialog.conform.chooseCell.cCellLibraryA, "doors.cel");
    StringList* rows =
        mdlDialog_listBoxGetStrListP(dgnhost_findItem(selector, DITEM_ListBox, CONFORMCELLSETTINGS_CELL_LIST));
    ASSERT_NE(rows, nullptr);
    std::vector<std::string> names;
    // The list holds two strings for each row with the cell name first, so the names of the two
    // cells are members 0 and 2.
    for (int i = 0; i < mdlStringList_size(rows); i += 2) {
        const WChar* name = nullptr;
        mdlStringList_getMember(&name, nullptr, rows, i);
        names.push_back(utf8(name ? name : u""));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DOOR1", "DOOR2"}));
    EXPECT_STREQ(feature(2)->settings.symbology.cellLibrary, "");
    mdlDialog_close(selector);
}

TEST_F(CellLibrary, WithoutTheRightToEditItSaysWhichRightIsMissing)
{
    gSettings.userProfile.privileges = 0;
    // Queued beforehand because the warning opens inside the key-in and needs its answer there.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(fte_browseCellLibraryKeyin(u""), 0);
    // The right is checked before a file is asked for: the answer queued in SetUp was available,
    // but no request was made.
    EXPECT_EQ(dgnhost_fileDialogCount(), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "WARNING: You do not currently have the required 'Feature Table Editor' privilege.\n\nContact your "
              "Trelvamond Server Administrator to be granted this privilege.");
}
}  // namespace
