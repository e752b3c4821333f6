// The tools' dialogs over the plug-in's resource file: the feature
// selector's OK rule, titles and marks, the filter history, the colour
// picker's range list, the element-information layout, the expression
// test's dialog and key-in, and the display tool's window.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dialog.h"
#include "fDict.h"
#include "feature.h"
#include "featureListBox.h"
#include "featureTable.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "mdlSystemRun.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "testSupport.h"
#include "tlClip.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "toolsDialog.h"
#include "toolsDisplay.h"
#include "toolsFeature.h"
#include "toolsFilterHooks.h"
#include "toolsHooks.h"
#include "toolsLocate.h"
#include "usersTypes.h"
#include <filesystem>

namespace {
using testSupport::utf8;

// Groundwork shared by the dialog tests. The resource file, the hook table and the settings symbol
// are set up once for a suite, while dialogs, message boxes, the command queue and output are
// cleared before each test. A modal dialog blocks its caller, so a test first registers scripts
// for the dialog's id, then opens it, and checks the locals the scripts filled once the call has
// returned.
struct ToolsDialogs : ::testing::Test
{
    // Static, so that the tests of a suite share one open file. SetUpTestSuite fills it, and
    // TearDownTestSuite closes it and sets it back to null.
    static inline RscFileHandle rsc = nullptr;
    testSupport::TempDir temp{"toolsDialogs"};

    // gtest runs this once per suite, and Selector inherits it as a suite of its own, so one run
    // opens the file, closes it and opens it again. The steps here must therefore bear repeating:
    // settingsTable_register, for one, has to return 0 the second time too.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        // The hooks give the resource file's dialogs their behaviour, so the table is published
        // before a test opens a dialog.
        mdlDialog_hookPublish(mainHooks_hookTableCount(), mainHooks_hookTable());
        ASSERT_EQ(settingsTable_register(), 0);
        // Dialog items refer to fields of gSettings by name, and such names resolve only after the
        // symbol has been published.
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        // The cache lies in this test's own temporary directory, so files written there cannot
        // reach another test. It is defined anew each time because TearDown resets the
        // configuration variables.
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", testSupport::wide(temp.str() + "/cache/").c_str(),
                              CFGLEVEL_System);
        std::strcpy(gSettings.cDatabaseNameA, "Standards");
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_clearCommandQueue();
        dgnhost_resetOutput();
        gSettings.bGraphicsMode = 1;
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        msCfgVar_reset();
        // gSettings is a single global that outlives the test. The fields below are put back so
        // that, for example, a wildcard level or colour range chosen in one test does not become
        // the starting state of the next.
        gSettings.bGraphicsMode = 0;
        gSettings.ColourRange[0] = 0;
        gSettings.WildcardMode = 0;
        gSettings.Result[0] = 0;
        gSettings.dialog.feature.find = {};
        gSettings.dialog.draft.biSingleClickActivate = 0;
        gSettings.dialog.draft.biShowSingleClickHelp = 0;
        gSettings.displayToolActive = 0;
    }
};

// ---- the feature selector ----

struct Selector : ToolsDialogs
{
    // The tree is Roads, with a group Edges that holds Kerb, and Centre directly under the root.
    // TearDown destroys it through this pointer; the other three only point into it and are not
    // freed on their own.
    TLLIB_SYMBOLOGYFEATURE* tree = nullptr;
    TLLIB_SYMBOLOGYFEATURE* group = nullptr;
    TLLIB_SYMBOLOGYFEATURE* kerb = nullptr;
    TLLIB_SYMBOLOGYFEATURE* centre = nullptr;

    void SetUp() override
    {
        ToolsDialogs::SetUp();
        tree = featureTable_createList(u"Roads");
        group = add("Edges", FEATURE_FLAG_GROUP | FEATURE_FLAG_FOLDER_OPEN, tree);
        kerb = add("Kerb", 0, group);
        centre = add("Centre", 0, tree);
        // Called after the last add, so that the group and both features are in the list by then.
        featureTable_addListIds(tree);
    }
    // Undone in the reverse order of SetUp: first the tree, then what the base fixture prepared.
    void TearDown() override
    {
        featureTable_destroyList(&tree);
        ToolsDialogs::TearDown();
    }
    // Adds a linear feature or group under the given node. The body is zeroed first, so fields
    // other than the name and type start at zero, and copying at most size less one keeps the
    // final zero byte, which cuts a long name and still ends it. The tree must already exist,
    // since the call takes it from the member.
    TLLIB_SYMBOLOGYFEATURE* add(const char* name, uint32_t flags, TLLIB_SYMBOLOGYFEATURE* under)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof(body));
        std::strncpy(body.name, name, sizeof(body.name) - 1);
        body.featureType = FEATURE_TYPE_LINEAR;
        return feature_addNewUnderFeature(tree, &body, under, flags);
    }
    // The row that shows the feature.
    static int rowOf(MSDialog* dialog, const TLLIB_SYMBOLOGYFEATURE* feature)
    {
        // Goes through the rows from the top and compares pointers, so the feature must belong to
        // the very tree the dialog shows. Without a list model the loop does not run. If nothing
        // matches, the failure is recorded but the test goes on, and the caller gets -1.
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST);
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row)
            if (featureListBox_getFeatureByRow(list, row) == feature)
                return row;
        ADD_FAILURE() << "no row of " << feature->settings.name << " in "
                      << (model ? mdlListModel_getRowCount(model) : -1) << " rows";
        return -1;
    }
};

TEST_F(Selector, DefaultTitlesByKindAndCount)
{
    // The first argument chooses between features and groups, the second between one and several.
    EXPECT_EQ(utf8(toolsFeature_defaultTitle(true, true)), "Select a Feature");
    EXPECT_EQ(utf8(toolsFeature_defaultTitle(true, false)), "Select Features");
    EXPECT_EQ(utf8(toolsFeature_defaultTitle(false, true)), "Select a Group");
    EXPECT_EQ(utf8(toolsFeature_defaultTitle(false, false)), "Select Groups");
}

TEST_F(Selector, OkFollowsTheKindAndNumberOfSelectedRows)
{
    // OK needs at least one selected row, and a group counts only where groups are allowed. Edges
    // alone leaves it disabled with allowGroups false and enables it with true; Kerb and Centre
    // together pass because onlyOne is false.
    struct Case
    {
        bool allowGroups;
        bool onlyOne;
        std::vector<const char*> rows;
        bool ok;
    };
    const Case cases[] = {
        {false, true, {}, false},      {false, true, {"Edges"}, false},  // a group where only features go
        {false, true, {"Kerb"}, true}, {false, false, {"Kerb", "Centre"}, true}, {true, true, {"Edges"}, true},
    };
    for (const Case& c : cases) {
        // Both are filled by the script. The empty title equals neither expected title, so a
        // script that did not run is noticed even in the cases that expect a disabled button.
        bool enabled = false;
        std::string title;
        // Only registered here; it runs inside toolsFeature_selectFeature further down. It
        // captures by reference, which works because the locals live until the end of this pass of
        // the loop.
        dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [&](MSDialog* dialog) {
            std::vector<int> rows;
            for (const char* name : c.rows)
                rows.push_back(rowOf(dialog, std::string(name) == "Edges"  ? group
                                             : std::string(name) == "Kerb" ? kerb
                                                                           : centre));
            // The selection is made before the button is read, because the button's state is the
            // dialog's answer to the selection.
            dgnhost_selectListRows(dialog, TOOLSFEATURE_LIST, rows);
            enabled = dgnhost_findItem(dialog, DITEM_PushButton, TOOLSFEATURE_OK)->enabled;
            WChar text[256] = {};
            // A length of 255 leaves room for the terminator in the 256 characters.
            mdlWindow_titleGet(text, 255, dialog);
            title = utf8(text);
        });
        // No type filter: every group has a row of its own.
        const int32_t everyType = 0;
        ToolsFeatureSelection selection;
        selection.featureTypes = &everyType;
        selection.allowGroups = c.allowGroups;
        selection.onlyOne = c.onlyOne;
        EXPECT_EQ(toolsFeature_selectFeature(tree, selection), 0x8000);  // the script ends with Cancel
        EXPECT_EQ(enabled, c.ok) << c.rows.size() << " rows, groups " << c.allowGroups;
        // The title depends on onlyOne and not on allowGroups: the last case allows groups and is
        // still titled "Select a Feature".
        EXPECT_EQ(title, c.onlyOne ? "Select a Feature" : "Select Features");
    }
}

TEST_F(Selector, OkMarksTheChosenFeaturesAndGivesTheFilterBack)
{
    // Two scripts are registered for the same dialog and take effect in this order: this one
    // selects Centre, the next presses OK. With OK as the ending the call returns 0 instead of the
    // 0x8000 of a cancelled dialog.
    dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [&](MSDialog* dialog) {
        dgnhost_selectListRows(dialog, TOOLSFEATURE_LIST, {rowOf(dialog, centre)});
    });
    dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, TOOLSFEATURE_OK);
    TChar filter[256] = u"Cen";
    int restore = 1;
    ToolsFeatureSelection selection;
    // The filter buffer and the restore flag belong to the caller and must outlive the call. "Cen"
    // still lets Centre through, so rowOf finds its row, and the same text has to be in the buffer
    // afterwards.
    selection.filterText = filter;
    selection.restoreLast = &restore;
    ASSERT_EQ(toolsFeature_selectFeature(tree, selection), 0);
    // A null start gives the first marked feature, and passing that one gives the next. The null
    // from the second call therefore shows that Centre is the only feature marked.
    EXPECT_EQ(toolsFeature_getNextSelected(nullptr, tree, nullptr), centre);
    EXPECT_EQ(toolsFeature_getNextSelected(nullptr, tree, centre), nullptr);
    EXPECT_EQ(utf8(filter), "Cen");
    EXPECT_FALSE(kerb->flags & FEATURE_FLAG_SELECTED);
}

TEST_F(Selector, ARowsTooltipIsItsFeaturesDescription)
{
    std::strcpy(kerb->settings.description, "Kerb line along the carriageway");
    // The balloon message of the list box, with the row under the pointer;
    // each hover replaces the text the one before left.
    std::string kerbTip = "-", centreTip = "-", noRowTip = "-";
    // The tips start as "-", so an empty tip at the end was really delivered by a hover and is not
    // just an untouched string.
    dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [&](MSDialog* dialog) {
        kerbTip = utf8(dgnhost_hoverItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST, rowOf(dialog, kerb)).c_str());
        centreTip = utf8(dgnhost_hoverItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST, rowOf(dialog, centre)).c_str());
        // Kerb is hovered once more to put a text in place. Centre has just left an empty tip, so
        // without this step the hover over no row could not show that it clears anything.
        dgnhost_hoverItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST, rowOf(dialog, kerb));
        noRowTip = utf8(dgnhost_hoverItem(dialog, DITEM_ListBox, TOOLSFEATURE_LIST, -1).c_str());
    });
    const int32_t everyType = 0;
    ToolsFeatureSelection selection;
    selection.featureTypes = &everyType;
    toolsFeature_selectFeature(tree, selection);
    EXPECT_EQ(kerbTip, "Kerb line along the carriageway");
    EXPECT_EQ(centreTip, "");  // no description: no tooltip
    EXPECT_EQ(noRowTip, "");
}

// ---- the filter history ----

TEST_F(ToolsDialogs, HistoryFileNamesFollowTheOwner)
{
    struct Case
    {
        int dialogId;
        std::string prefix;
    };
    // The dialog id selects the prefix: 1, 30 and 64 have their own, and 12 shows the fallback
    // "Unknown". Id 0, tried after the loop, yields no file name but 0x8000.
    for (const Case& c : {Case{1, "FTE"}, Case{30, "Conform"}, Case{64, "SelectFeature"}, Case{12, "Unknown"}}) {
        MSDialog dialog(c.dialogId);
        TChar path[512] = {};
        ASSERT_EQ(toolsFilterHooks_getHistoryFile(path, &dialog), 0) << c.dialogId;
        std::string name = utf8(path);
        // Either kind of slash ends the directory part. If there were none, npos + 1 would wrap
        // round to 0 and keep the whole string.
        name = name.substr(name.find_last_of("/\\") + 1);
        EXPECT_EQ(name, c.prefix + "_StringFilterHistory.txt");
    }
    MSDialog none(0);
    TChar path[512] = {};
    EXPECT_EQ(toolsFilterHooks_getHistoryFile(path, &none), 0x8000);
}

TEST_F(ToolsDialogs, TypeButtonsSetAllNoneAndTheInverse)
{
    // The full mask is 0x7df, which leaves bit 0x20 out. All and none ignore the old mask 0x3,
    // whereas the inverse flips only bits of the full mask: 0x5 becomes 0x7df ^ 0x5 = 0x7da, and a
    // second press brings 0x5 back.
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_ALLTYPES, 0x3), 0x7df);
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_NOTYPES, 0x3), 0);
    int32_t once = toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_INVERT, 0x5);
    EXPECT_EQ(once, 0x7da);
    EXPECT_EQ(toolsFilterHooks_typeMaskAfterButton(TOOLSFILTER_BUTTON_INVERT, once), 0x5);
}

TEST_F(Selector, HistoryIsReadWrittenAndCleared)
{
    // A bare dialog object is enough, because the history file is chosen by the dialog id. What is
    // written for this owner is what the selector opened below reads.
    MSDialog owner(TOOLSFEATURE_DIALOG_ID);
    ASSERT_EQ(toolsFilterHooks_writeHistory(&owner, {u"Kerb", u"Cen*", u"A", u"B", u"C"}), 0);
    std::vector<std::u16string> rows;
    std::vector<std::u16string> afterClear;
    dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [&](MSDialog* dialog) {
        RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, TOOLSFEATURE_HISTORY);
        ListModel* model = mdlDialog_comboBoxGetListModelP(combo);
        for (int i = 0; i < mdlListModel_getRowCount(model); ++i) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, i, 0), &text);
            // The text is copied into a string of its own, since the pointer leads into the list
            // model, whose rows change when the history is cleared.
            rows.push_back(text);
        }
        // "Clear History" is the last row.
        dgnhost_pickComboBoxEntry(dialog, TOOLSFEATURE_HISTORY, mdlListModel_getRowCount(model) - 1);
        // The model fetched before the clearing is read again, so the rows must have been changed
        // in that same model.
        for (int i = 0; i < mdlListModel_getRowCount(model); ++i) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, i, 0), &text);
            afterClear.push_back(text);
        }
    });
    ToolsFeatureSelection selection;
    toolsFeature_selectFeature(tree, selection);
    // The five entries keep the order in which they were written. The separator "-" and "Clear
    // History" follow them as rows of the list, and these two remain when the history is empty.
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Kerb", u"Cen*", u"A", u"B", u"C", u"-", u"Clear History"}));
    EXPECT_EQ(afterClear, (std::vector<std::u16string>{u"-", u"Clear History"}));
    // The dialog wrote the emptied history back when it closed.
    EXPECT_TRUE(toolsFilterHooks_readHistory(&owner).empty());
}

// ---- the pickers ----

TEST_F(ToolsDialogs, RangeListsOfValues)
{
    // The values are sorted and freed of duplicates first, so 7 and the double 6 end in 5-7. Only
    // three or more neighbours become a range: 1 and 2 stay "1,2".
    EXPECT_EQ(toolsHooks_rangeListOf({7, 1, 2, 3, 5, 6, 6}), "1-3,5-7");
    EXPECT_EQ(toolsHooks_rangeListOf({1, 2, 5}), "1,2,5");
    EXPECT_EQ(toolsHooks_rangeListOf({4, 9}), "4,9");
    EXPECT_EQ(toolsHooks_rangeListOf({}), "");
    // The way back is lenient: the blank before 7 is accepted, while x, the 300 beyond the upper
    // limit and the reversed range 3-2 add nothing.
    EXPECT_EQ(toolsHooks_valuesOf("1-3, 7,x,300,3-2", 0, 255), (std::vector<int>{1, 2, 3, 7}));
    // A range that crosses the limit is cut and not dropped: 250 to 256 makes seven values, with
    // the limit itself included.
    std::vector<int> high = toolsHooks_valuesOf("250-300", 0, 256);
    EXPECT_EQ(high.size(), 7u);
    EXPECT_EQ(high.back(), 256);
}

TEST_F(ToolsDialogs, ColourPickerStoresTheChoiceAsARangeList)
{
    // The picker is tried with a small design file open, which the last line of the test closes
    // again as the active model.
    testSupport::TempDir dir{"picker"};
    std::ofstream(dir / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile((dir / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    std::snprintf(gSettings.ColourRange, sizeof gSettings.ColourRange, "%s", "2-3");
    // The remembered choice is emptied, so the rows selected on opening must come from
    // ColourRange. "2-3" accounts for the two rows expected in shown.
    dialog_getChooserState()->range = {};
    std::vector<int> shown;
    dgnhost_scriptInspect(72, [&](MSDialog* dialog) {
        shown = dgnhost_listSelectedRows(dialog, 36819);
        // In the list the row numbers serve as colour numbers, so rows 1, 2, 3, 4 and 9 are stored
        // as "1-4,9", both in the settings and in the chooser's state.
        dgnhost_selectListRows(dialog, 36819, {1, 2, 3, 4, 9});
    });
    dgnhost_scriptPressButton(72, DITEM_PushButton, 72002);
    int action = 0;
    ASSERT_EQ(mdlDialog_openModal(&action, nullptr, 72), SUCCESS);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(std::string(gSettings.ColourRange), "1-4,9");
    EXPECT_EQ(utf8(dialog_getChooserState()->range.text), "1-4,9");
    dgnhost_resetActiveModel();
}

// ---- element information ----

TEST_F(ToolsDialogs, ElementInformationLayoutAndButtons)
{
    // This dialog is modeless: the call returns at once, so the test works on the open window
    // directly and needs no script.
    MSDialog* dialog = mdlDialog_open(nullptr, TOOLSDIALOG_ELEMENTINFO_ID);
    ASSERT_NE(dialog, nullptr);
    struct Case
    {
        bool expanded;
        int position;
        int total;
        bool backEnabled;
        bool forwardEnabled;
    };
    // Positions count from 0. The back buttons need a position above 0 and the forward buttons one
    // below total - 1: position 2 of 3 allows only back, 1 of 3 allows both, and a single feature
    // allows neither.
    for (const Case c : {Case{true, 0, 3, false, true}, Case{false, 2, 3, true, false}, Case{false, 1, 3, true, true},
                         Case{true, 0, 1, false, false}}) {
        FEATURE_FIND_SETTINGS& find = gSettings.dialog.feature.find;
        find.biExpanded = c.expanded;
        find.iCurrentFeatureCount = c.position;
        find.iTotalFeatureCount = c.total;
        toolsDialog_layoutElementInfo(dialog);
        BSIRect extent{};
        mdlWindow_extentGet(&extent, dialog);
        // The layout is stated in dialog units and the window extent in pixels, hence the
        // conversion. The width stays at 330 units; only the height changes between 264 and 108.
        EXPECT_EQ(extent.corner.x - extent.origin.x, mdlDialog_toPixels(dialog, 330));
        EXPECT_EQ(extent.corner.y - extent.origin.y, mdlDialog_toPixels(dialog, c.expanded ? 264 : 108));
        EXPECT_EQ(dgnhost_findItem(dialog, DITEM_PushButton, TOOLSDIALOG_ELEMENTINFO_SHRINK)->visible, c.expanded);
        EXPECT_EQ(dgnhost_findItem(dialog, DITEM_PushButton, TOOLSDIALOG_ELEMENTINFO_EXPAND)->visible, !c.expanded);
        for (int id : {TOOLSDIALOG_ELEMENTINFO_FIRST, TOOLSDIALOG_ELEMENTINFO_PREVIOUS})
            EXPECT_EQ(dgnhost_findItem(dialog, DITEM_PushButton, id)->enabled, c.backEnabled) << c.position;
        for (int id : {TOOLSDIALOG_ELEMENTINFO_NEXT, TOOLSDIALOG_ELEMENTINFO_LAST})
            EXPECT_EQ(dgnhost_findItem(dialog, DITEM_PushButton, id)->enabled, c.forwardEnabled) << c.position;
    }
    // The expand and shrink key-ins act on the open dialog.
    cmd_trelvamond_tools_elementinfo_expand(u"");
    EXPECT_TRUE(gSettings.dialog.feature.find.biExpanded);
    cmd_trelvamond_tools_elementinfo_shrink(u"");
    EXPECT_FALSE(gSettings.dialog.feature.find.biExpanded);
}

TEST_F(ToolsDialogs, ElementInformationTextNamesModelElementAndFeature)
{
    testSupport::TempDir dir{"elementInfo"};
    std::ofstream(dir / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                           "el 1 id=501 type=shape lv=64 pr=128 pts=0,0;10,0;10,10;0,0\n"
                                           "el 2 id=502 type=cell lv=64 name=\"BORDER\"\n"
                                           "  el 3 id=503 type=shape lv=64 pts=0,0;5,0;5,5;0,0\n"
                                           "end\n";
    ASSERT_EQ(dgnhost_openDesignFile((dir / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    TLLIB_SYMBOLOGYFEATURE* tree = featureTable_createList(u"Borders");
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof(body));
    std::strncpy(body.name, "Plot", sizeof(body.name) - 1);
    std::strncpy(body.description, "Plot shape", sizeof(body.description) - 1);
    TLLIB_SYMBOLOGYFEATURE* plot = feature_addNewUnderFeature(tree, &body, tree, 0);

    // Element 501 is written with pr=128 in the design file and is reported as invisible. Element
    // 503 has no such entry, and the word is missing from its text.
    ZOR_Clip_Entry_Struct entry{nullptr, 501, 1, tlDgnFile_getActiveModel(), plot};
    std::string text = utf8(toolsDialog_elementInfoText(&entry).c_str());
    EXPECT_EQ(text.substr(0, text.find('\n')), "Model: plan.dgn.txt, Plan");
    EXPECT_NE(text.find("\nElement ID: 501\nFound invisible Shape"), std::string::npos) << text;
    // Besides returning the text, the call fills the find settings from the entry's feature. Plot
    // hangs directly under the root, so its groups are just the root's name, "Borders".
    EXPECT_EQ(std::string(gSettings.dialog.feature.find.cFeatureNameA), "Plot");
    EXPECT_EQ(std::string(gSettings.dialog.feature.find.cFeatureDescriptionA), "Plot shape");
    EXPECT_EQ(std::string(gSettings.dialog.feature.find.cFeatureGroupsA), "Borders");

    // The id 503 is that of the inner shape, while 2 is the number of the cell that holds it in
    // the design file. From the two together the text can name the shape as a component and also
    // its cell.
    ZOR_Clip_Entry_Struct component{nullptr, 503, 2, tlDgnFile_getActiveModel(), plot};
    text = utf8(toolsDialog_elementInfoText(&component).c_str());
    EXPECT_NE(text.find("\nFound Shape component of Cell 'BORDER'"), std::string::npos) << text;
    featureTable_destroyList(&tree);
    dgnhost_resetActiveModel();
}

// ---- the expression test ----

TEST_F(ToolsDialogs, ExpressionTestDialogShowsHintsAndTests)
{
    MSDialog* dialog = mdlDialog_open(nullptr, TOOLSDIALOG_REGEX_ID);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dgnhost_itemShownText(dialog, DITEM_MLText, TOOLSDIALOG_REGEX_HINTS).empty());
    // Level 5 treats the pattern as a regular expression. The open bracket in the next pattern is
    // therefore an error, and its message takes the place of Pass or Fail.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_OptionButton, TOOLSDIALOG_REGEX_MODE, u"5"), SUCCESS);
    EXPECT_EQ(gSettings.WildcardMode, 5);
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_MLText, TOOLSDIALOG_REGEX_PATTERN, u"^Ker(b"), SUCCESS);
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_MLText, TOOLSDIALOG_REGEX_TEXT, u"Kerb line"), SUCCESS);
    ASSERT_EQ(dgnhost_pressButton(dialog, DITEM_PushButton, TOOLSDIALOG_REGEX_TEST), SUCCESS);
    EXPECT_EQ(std::string(gSettings.Result), "missing )");
    // The result is checked twice, once in the settings field and once as the item shows it, so a
    // result that is stored but not drawn would be noticed.
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_Text, 84001).c_str()), "missing )");

    // A change clears the result; the key-in tests the dialog's items.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_MLText, TOOLSDIALOG_REGEX_PATTERN, u"^Ker(b)"), SUCCESS);
    EXPECT_EQ(std::string(gSettings.Result), "");
    // The key-in takes no argument here, so pattern, text and level have to come from the open
    // dialog.
    EXPECT_EQ(cmd_trelvamond_tools_regex_test(u""), 0);
    EXPECT_EQ(std::string(gSettings.Result), "Pass");
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_MLText, TOOLSDIALOG_REGEX_TEXT, u"Wall"), SUCCESS);
    cmd_trelvamond_tools_regex_test(u"");
    EXPECT_EQ(std::string(gSettings.Result), "Fail");
}

// The list-edit box's cell editor and the expression test's mode item keep
// one wildcard level: the test opens on the edited cell's level and a level
// chosen in it goes into that cell (only while the editor is open).
TEST_F(ToolsDialogs, ExpressionTestModeFollowsTheListEditBoxsEditedCell)
{
    ListModel* model = mdlListModel_create(2);
    // Each row holds a pattern in column 0 and its wildcard level in column 1. The two levels
    // differ, so a value written to the wrong row shows up.
    for (const char16_t* level : {u"3", u"1"}) {
        ListRow* row = mdlListRow_create(model);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 0), u"Kerb*", true);
        mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, 1), level, true);
        mdlListModel_addRow(model, row);
    }
    auto cellText = [](MSDialog* box, int row) {
        ListModel* shown = mdlDialog_listBoxGetListModelP(dgnhost_findItem(box, DITEM_ListBox, 59800));
        const WChar* text = nullptr;
        mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(shown, row, 1), &text);
        return utf8(text ? text : u"");
    };
    gSettings.WildcardMode = 0;
    // The value -1 is no level used here. An ASSERT inside the script leaves only the script, and
    // the checks after the dialog then fail on these start values.
    int modeAtOpen = -1, modeWithoutEditor = -1;
    std::string edited, other, afterEditorClosed;
    dgnhost_scriptInspect(TLDIALOG_MSGBOX_LISTEDIT, [&](MSDialog* box) {
        // Opens the cell editor on row 0, column 1, whose level is 3. This has to come before the
        // expression test is opened, because the test takes its level from the cell being edited.
        ASSERT_EQ(dgnhost_editListCell(box, 59800, 0, 1), SUCCESS);
        MSDialog* test = mdlDialog_open(nullptr, TOOLSDIALOG_REGEX_ID);
        ASSERT_NE(test, nullptr);
        modeAtOpen = gSettings.WildcardMode;
        ASSERT_EQ(dgnhost_setItemValue(test, DITEM_OptionButton, TOOLSDIALOG_REGEX_MODE, u"4"), SUCCESS);
        edited = cellText(box, 0);
        other = cellText(box, 1);
        // Row -1 closes the cell editor. From here on a new mode changes the setting to 2, but the
        // cell keeps the 4 it was given while the editor was open.
        ASSERT_EQ(dgnhost_editListCell(box, 59800, -1, 0), SUCCESS);
        ASSERT_EQ(dgnhost_setItemValue(test, DITEM_OptionButton, TOOLSDIALOG_REGEX_MODE, u"2"), SUCCESS);
        modeWithoutEditor = gSettings.WildcardMode;
        afterEditorClosed = cellText(box, 0);
        mdlDialog_close(test);
    });
    TChar* selection = nullptr;
    tlDialogMsgBox_listBoxModifyOKCancel(&selection, nullptr, nullptr, model, nullptr, u"Levels", u"Patterns", nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0,
                                         false, nullptr, 0, 0);
    tlStringDynamic_free(&selection);
    // The box has worked on this model without taking it over, so the test destroys it, rows
    // included, after the box has returned.
    mdlListModel_destroy(model, true);
    EXPECT_EQ(modeAtOpen, 3);
    EXPECT_EQ(edited, "4");
    EXPECT_EQ(other, "1");
    EXPECT_EQ(modeWithoutEditor, 2);
    EXPECT_EQ(afterEditorClosed, "4");
}

// ---- the display tool's window and the tools dialog ----

TEST_F(ToolsDialogs, DisplayToolOpensOnceWithItsHintAndClosesByItsOwnHook)
{
    // The hint appears only if both switches are on. Showing it clears the second one, which is
    // why the second opening leaves the message count at 1.
    gSettings.dialog.draft.biSingleClickActivate = 1;
    gSettings.dialog.draft.biShowSingleClickHelp = 1;
    EXPECT_EQ(cmd_trelvamond_tools_displayopen(u""), 0);
    EXPECT_TRUE(gSettings.displayToolActive);
    ASSERT_NE(mdlDialog_find(46, nullptr), nullptr);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "In single-click drafting mode, you need to use the <CTRL> and/or <SHIFT> keys to select one or more "
              "features for use with the 'Find Feature' and 'Filter Feature' tools.");
    EXPECT_FALSE(gSettings.dialog.draft.biShowSingleClickHelp);
    cmd_trelvamond_tools_displayopen(u"");
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);  // once

    // Closing the window itself queues the close key-in with "1".
    mdlDialog_close(mdlDialog_find(46, nullptr));
    // The host only records the queued key-in and does not run it. The tool thus still counts as
    // active until the test calls the close command itself with the queued argument.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x03110400u);
    EXPECT_EQ(utf8(dgnhost_getQueuedCommand(0)->argument.c_str()), "1");
    cmd_trelvamond_tools_displayclose(u"1");
    EXPECT_FALSE(gSettings.displayToolActive);
}

TEST_F(ToolsDialogs, ToolsDialogComesToTheFrontOrOpens)
{
    EXPECT_EQ(toolsDialog_getDialogP(), nullptr);
    cmd_trelvamond_dialog_tools(u"");
    MSDialog* tools = toolsDialog_getDialogP();
    ASSERT_NE(tools, nullptr);
    cmd_trelvamond_dialog_tools(u"");
    int open = 0;
    // Walks all windows, not only dialogs. The dynamic_cast filters out the others before dialogId
    // is read, and each match adds 1, so a second copy of the tools dialog would make the count 2.
    for (MSWindow* window = mdlWindow_getFirst(); window; window = mdlWindow_getNext(window))
        open += dynamic_cast<MSDialog*>(window) && static_cast<MSDialog*>(window)->dialogId == TOOLSDIALOG_ID;
    EXPECT_EQ(open, 1);
    // Every open dialog that is not dockable comes forward.
    mdlDialog_open(nullptr, TOOLSDIALOG_ELEMENTINFO_ID);
    // The two are the tools dialog and the element information opened just before.
    EXPECT_EQ(cmd_trelvamond_tools_windowsfront(u""), 2);
}

TEST_F(ToolsDialogs, MailboxOpensOnlyWhenLoggedIn)
{
    // Both login flags are cleared, and the key-in must then open no window at all.
    gSettings.biDatabaseLogin = 0;
    gSettings.biDisciplineLogin = 0;
    cmd_trelvamond_dialog_messages(u"");
    EXPECT_EQ(mdlDialog_find(81, nullptr), nullptr);
}

TEST_F(ToolsDialogs, WatermarkLocatePicksCellsAndShowsWhatItFound)
{
    testSupport::TempDir dir{"watermarkLocate"};
    std::ofstream(dir / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                           "el 1 type=cell name=\"WM\" lv=64\n"
                                           "  el 2 type=line lv=64 start=0,0 end=1,0\n"
                                           "el 3 type=line lv=64 start=0,0 end=1,0\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile((dir / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    gSettings.dialog.feature.iLocateMode = TOOLSLOCATE_WATERMARK;
    EXPECT_EQ(toolsLocate_locate(), 0);
    EXPECT_EQ(dgnhost_currentCommand().kind, STATECMD_Modify);
    EXPECT_EQ(dgnhost_pickElement(3, 1), ERROR);  // a line is no cell
    // Being a cell is enough for the pick to be accepted. Whether it is a watermark is judged
    // afterwards: this cell holds just a line, so the dialog opens and its label says that it is
    // none.
    ASSERT_EQ(dgnhost_pickElement(1, 1), SUCCESS);
    MSDialog* watermark = mdlDialog_find(40, nullptr);
    ASSERT_NE(watermark, nullptr);
    EXPECT_EQ(utf8(dgnhost_findItem(watermark, DITEM_Label, 40401)->label), "NOT A WATERMARK");
    // The locate tool is a modify command that would stay current, so it is ended before the model
    // is closed.
    mdlState_startDefaultCommand();
    gSettings.dialog.feature.iLocateMode = 0;
    dgnhost_resetActiveModel();
}

TEST_F(ToolsDialogs, TableSelectorListsTheAllowedTablesAndStoresTheChoice)
{
    std::string discipline = temp.str() + "/Disciplines/Roads";
    std::filesystem::create_directories(discipline);
    // Writes three real dictionaries into the folder of the discipline Roads, where the selector
    // looks for them. Saving does not take over the tree, so each one is destroyed at once.
    for (const char* name : {"Kerbs", "Walls", "Private"}) {
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(u"T");
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cDescrA, name);
        std::strcpy(info.cIsVORNEXA, "VORNEX=False");
        info.root = root;
        ASSERT_EQ(
            fDict_saveDictionary(&info, testSupport::wide(discipline + "/" + name + ".dict").c_str(), "Kelvra", 4), 0);
        featureTable_destroyList(&root);
    }
    std::strcpy(gSettings.Discipline, "Roads");
    tlTChar_copyN(gSettings.config.sDisciplinesDir, testSupport::wide(temp.str() + "/Disciplines").c_str(), 255);
    TChar disallowed[] = u"Private";
    TChar allowed[] = u"Kerbs";
    // The two settings are plain pointers to these local arrays. They are valid during the dialog
    // call and are set back to null before the arrays go out of scope.
    gSettings.config.heap.pDisallowedTableNames = disallowed;
    gSettings.config.heap.pAllowedTableNames = allowed;
    gSettings.userProfile.privileges = 0;

    std::vector<std::string> rows;
    std::vector<bool> enabled;
    std::vector<int> selected;
    dgnhost_scriptInspect(78, [&](MSDialog* dialog) {
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, TOOLSHOOKS_TABLE_LIST);
        // This list is fed by a string list and not by a list model, so the number of rows and
        // their texts are read from there.
        StringList* tables = mdlDialog_listBoxGetStrListP(list);
        for (int i = 0; i < mdlStringList_size(tables); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, tables, i);
            rows.push_back(utf8(text));
            enabled.push_back(dgnhost_listCellEnabled(dialog, TOOLSHOOKS_TABLE_LIST, i, 0));
        }
        selected = dgnhost_listSelectedRows(dialog, TOOLSHOOKS_TABLE_LIST);
        dgnhost_selectListRows(dialog, TOOLSHOOKS_TABLE_LIST, {0});
    });
    dgnhost_scriptPressButton(78, DITEM_PushButton, 78004);
    TChar* tables = nullptr;
    // The caller's current choice goes in through the same pointer that brings the new choice out.
    // Walls is thus selected on opening, as row 1, and is replaced by Kerbs.
    tlStringDynamic_add(&tables, u"Walls");
    ASSERT_EQ(dialog_browseForFeatureTables(&tables, nullptr, 1, nullptr, nullptr), 0);
    // The two name lists act differently. Private is disallowed and has no row at all, whereas
    // Walls, merely absent from the allowed names, is listed but disabled.
    EXPECT_EQ(rows, (std::vector<std::string>{"Kerbs", "Walls"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
    EXPECT_EQ(selected, (std::vector<int>{1}));
    EXPECT_EQ(utf8(tables), "Kerbs");
    tlStringDynamic_free(&tables);
    gSettings.config.heap.pDisallowedTableNames = nullptr;
    gSettings.config.heap.pAllowedTableNames = nullptr;
    gSettings.Discipline[0] = 0;
}

TEST_F(ToolsDialogs, LevelMapSelectsTheMatchingLevelsAndKeepsUnmappedNames)
{
    std::ofstream(temp / "plan.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                                            "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n"
                                            "level 66 \"Walls\" code=2\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile((temp / "plan.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    gSettings.KeepUnmappedLevelCodes = 1;
    std::vector<std::string> shown;
    dgnhost_scriptInspect(33, [&](MSDialog* dialog) {
        RawItemHdr* list = dgnhost_findItem(dialog, DITEM_ListBox, 42220);
        ListModel* model = mdlDialog_listBoxGetListModelP(list);
        // These are the rows selected before the script changes anything, so they show what the
        // incoming text alone has matched.
        for (int row : dgnhost_listSelectedRows(dialog, 42220)) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
            shown.push_back(utf8(text));
        }
        // Walls is added to the choice.
        for (int row = 0; row < mdlListModel_getRowCount(model); ++row) {
            const WChar* text = nullptr;
            mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &text);
            if (utf8(text) == "Walls") {
                // The present selection is read first and Walls is added to it, so that Roads
                // stays part of the choice.
                std::vector<int> rows = dgnhost_listSelectedRows(dialog, 42220);
                rows.push_back(row);
                dgnhost_selectListRows(dialog, 42220, rows);
            }
        }
    });
    dgnhost_scriptPressButton(33, DITEM_PushButton, 42224);
    // The pattern r* finds Roads regardless of case. Code9 matches none of the file's levels and
    // survives only because KeepUnmappedLevelCodes is 1; it is put behind the chosen levels.
    TChar text[512] = u"r*,Code9";
    ASSERT_EQ(dialog_getLevelMap(text, 0, 0), 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Roads"}));
    EXPECT_EQ(utf8(text), "Roads,Walls,Code9");
    gSettings.KeepUnmappedLevelCodes = 0;
    dgnhost_resetActiveModel();
}

TEST_F(ToolsDialogs, ChooseTextSizesItselfAndFollowsItsMode)
{
    // A remembered size of 0 by 0 counts as none, so the dialog has to work out its first size
    // itself.
    gSettings.draftText.LastWindowWidthInPixels = 0;
    gSettings.draftText.LastWindowHeightInPixels = 0;
    gSettings.chooseTextMode = 0;
    std::strcpy(gSettings.draftText.String1, "Kerb line");
    MSDialog* dialog = mdlDialog_open(nullptr, DRAFTTEXT_PREDEFINED_DIALOG_ID);
    ASSERT_NE(dialog, nullptr);
    // Measures anew on each call, because the window changes its size several times below.
    auto size = [&] {
        BSIRect extent{};
        mdlWindow_extentGet(&extent, dialog);
        return std::pair<int, int>{extent.corner.x - extent.origin.x, extent.corner.y - extent.origin.y};
    };
    // The first time 246 by 42 dialog units, the height in steps of 14.
    EXPECT_EQ(size().first, mdlDialog_toPixels(dialog, 246));
    EXPECT_EQ(size().second % 14, 0);
    EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_ComboBox, TOOLSHOOKS_CHOOSE_TEXT_COMBO)->visible);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_MLText, TOOLSHOOKS_CHOOSE_TEXT_LINES)->visible);

    // A resize keeps at least 180 by 36 pixels, the height in steps of 14,
    // and is remembered.
    ASSERT_EQ(dgnhost_resizeDialog(dialog, 100, 40), SUCCESS);
    // The width of 100 is raised to the minimum of 180, and the height of 40 becomes 42, which is
    // three steps of 14.
    EXPECT_EQ(size(), (std::pair<int, int>{180, 42}));
    EXPECT_EQ(gSettings.draftText.LastWindowWidthInPixels, 180);
    EXPECT_EQ(gSettings.draftText.LastWindowHeightInPixels, 42);

    // Several lines: the multi-line text shows the last text, 84 units high.
    std::strcpy(gSettings.dialog.chooseText.cTextA, "First\nSecond");
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_OptionButton, TOOLSHOOKS_CHOOSE_TEXT_GROUP, u"1"), SUCCESS);
    EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_MLText, TOOLSHOOKS_CHOOSE_TEXT_LINES)->visible);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ComboBox, TOOLSHOOKS_CHOOSE_TEXT_COMBO)->visible);
    EXPECT_EQ(utf8(dgnhost_itemShownText(dialog, DITEM_MLText, TOOLSHOOKS_CHOOSE_TEXT_LINES).c_str()), "First\nSecond");
    // Only a lower bound is checked, because fitting the height to the steps may add some pixels
    // to the 84 units.
    EXPECT_GE(size().second, mdlDialog_toPixels(dialog, 84));

    // One line: the text to place becomes the chosen text.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_OptionButton, TOOLSHOOKS_CHOOSE_TEXT_GROUP, u"0"), SUCCESS);
    // The text comes from String1, set at the start, and replaces the two lines stored before. The
    // width for one line is 150 units.
    EXPECT_EQ(std::string(gSettings.dialog.chooseText.cTextA), "Kerb line");
    EXPECT_EQ(size().first, mdlDialog_toPixels(dialog, 150));
    mdlDialog_close(dialog);
    gSettings.draftText.LastWindowWidthInPixels = 0;
    gSettings.draftText.LastWindowHeightInPixels = 0;
    gSettings.chooseTextMode = 0;
    gSettings.draftText.String1[0] = 0;
}
}  // namespace
