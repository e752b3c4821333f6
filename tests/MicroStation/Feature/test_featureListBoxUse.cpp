// What the feature model does with a tool's feature list box: the selected
// feature and copies of the selected entries. Also the general-log lines of
// the look-up by full name and the visitors that work on the active model.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "conformFind.h"
#include "draftItemIds.h"
#include "draftTypes.h"
#include "feature.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "featureTestSupport.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "tlConfig.h"

using namespace featureTest;

namespace {
// The tool: the first drafting dialog, its feature list the list box.
constexpr int TOOL_DIALOG = DRAFT_DIALOG_FIRST_ID;
constexpr int TOOL_LIST = DRAFT_LISTBOX_ID;

// Fixture that opens one dialog holding a multi-select list box and a list model with a row per
// feature. The tests pick features by row index, so the row order built in SetUp is part of what
// they rely on.
struct ToolListBox : ::testing::Test
{
    MSDialog* db = nullptr;
    RawItemHdr* listBox = nullptr;
    // Created and destroyed by the fixture. The list box gets it in SetUp and is detached from it
    // before it is destroyed.
    ListModel* model = nullptr;
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;
    TLLIB_SYMBOLOGYFEATURE *group = nullptr, *inner = nullptr, *plain = nullptr;

    void SetUp() override
    {
        resetGlobals();
        const DialogItemDefinition items[] = {
            {DITEM_ListBox, TOOL_LIST, nullptr, nullptr, 10, 10, 200, 80, 0, LISTATTR_MULTISELECT},
        };
        ASSERT_EQ(dgnhost_defineDialog(TOOL_DIALOG, u"Tool", items, 1), SUCCESS);
        db = mdlDialog_open(nullptr, TOOL_DIALOG);
        ASSERT_NE(db, nullptr);
        listBox = dgnhost_findItem(db, DITEM_ListBox, TOOL_LIST);

        list = featureTable_createList(u"Roads");
        // The global root points at this list, so TearDown clears it before the list is destroyed.
        gSettings.featureTableRoot = list;
        group = featureTest::group(list, list, "Kerbs");
        inner = add(list, group, "Kerb");
        plain = add(list, list, "Lane");
        // One row per feature, its address in cell 0.
        model = mdlListModel_create(1);
        // The order fixes the row numbers used in the tests: 0 is the list itself, 1 the group
        // "Kerbs", 2 its member "Kerb" and 3 the feature "Lane".
        for (TLLIB_SYMBOLOGYFEATURE* f : {list, group, inner, plain}) {
            ListRow* row = mdlListRow_create(model);
            ListCell* cell = mdlListRow_getCellAtIndex(row, 0);
            mdlListCell_setDisplayText(cell, u"row");
            // The cell carries the bare address as a 64-bit integer and owns nothing. The features
            // must therefore live as long as the rows, which is why TearDown destroys the model
            // before the list.
            mdlListCell_setInfoFieldInt64(cell, 0, reinterpret_cast<Int64>(f));
            mdlListModel_addRow(model, row);
        }
        mdlDialog_listBoxSetListModelP(listBox, model, 1);
        // These two settings make the dialog the last used tool. featureTable_getSelectedFeature
        // receives just the feature list, so it has no other pointer to the list box from the
        // caller.
        gSettings.dialog.draft.dialog[0].dialogId = TOOL_DIALOG;
        gSettings.lastToolIndex = 0;
    }
    void TearDown() override
    {
        // Detach first: the dialog stays open here, and its list box would otherwise keep a
        // pointer to a destroyed model.
        mdlDialog_listBoxSetListModelP(listBox, nullptr, 0);
        mdlListModel_destroy(model, true);
        gSettings.featureTableRoot = nullptr;
        featureTable_destroyList(&list);
        resetGlobals();
    }
};
}  // namespace

TEST_F(ToolListBox, SelectedFeatureOfTheLastTool)
{
    // Nothing selected: "No feature selected."
    EXPECT_EQ(featureTable_getSelectedFeature(list), nullptr);
    // Index -1 gives the latest box. The same call further down yields the group message after a
    // second box has been shown.
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->icon, 3);
    EXPECT_EQ(box->text, u"No feature selected.");

    // Row 3 is "Lane", an ordinary feature, so its own address comes back from the cell.
    ASSERT_EQ(dgnhost_selectListRows(db, TOOL_LIST, {3}), SUCCESS);
    EXPECT_EQ(featureTable_getSelectedFeature(list), plain);

    // Row 1 is the group "Kerbs". A row is selected, yet the result is null as with no selection;
    // the icon and text of the message tell the two cases apart.
    ASSERT_EQ(dgnhost_selectListRows(db, TOOL_LIST, {1}), SUCCESS);
    EXPECT_EQ(featureTable_getSelectedFeature(list), nullptr);
    // Fetched again because the pointer read earlier stands for the first message.
    box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->icon, 1);
    EXPECT_EQ(box->text, u"The currently selected feature is a group. Groups can not be used with the Find Tool, since "
                         u"they do not correlate with actual design file elements.");
}

TEST_F(ToolListBox, CopiesOfTheSelectedEntries)
{
    // A separate list that receives the copies. The fixture does not know it, so the test destroys
    // it itself.
    TLLIB_SYMBOLOGYFEATURE* destination = featureTable_createList(u"Selection");
    EXPECT_EQ(featureTable_createFromSelections(destination, 0, listBox), 0x8000);  // nothing selected
    EXPECT_EQ(shape(destination), "Selection");

    // Row 2, "Kerb", is left unselected on purpose: it can reach the destination just through its
    // group.
    ASSERT_EQ(dgnhost_selectListRows(db, TOOL_LIST, {1, 3}), SUCCESS);
    EXPECT_EQ(featureTable_createFromSelections(destination, 0, listBox), 0);
    // The selected group comes with its contents.
    EXPECT_EQ(shape(destination), "Selection(Kerbs(Kerb) Lane)");
    // A successful copy also consumes the selection, in the list box rows and in the selected
    // flags of the source features.
    EXPECT_TRUE(dgnhost_listSelectedRows(db, TOOL_LIST).empty());
    EXPECT_EQ(featureTable_findFirstByFlag(list, FEATURE_FLAG_SELECTED), nullptr);
    EXPECT_EQ(featureTable_createFromSelections(nullptr, 0, listBox), 0x8000);
    featureTable_destroyList(&destination);
}

TEST(FeatureLookupLog, LinesOfTheLookupByFullName)
{
    resetGlobals();
    testSupport::TempDir temp("log");
    // A reference into temp, which has to outlive it; both last until the end of the test.
    const std::filesystem::path& folder = temp.path();
    std::u16string logFile = (folder / "General.log").u16string();
    tlConfig_defineCfgVar(u"TRELVAMOND_LOG_FILE", logFile.c_str(), ConfigurationVariableLevel(0));
    // The log level as the configuration block holds it (a new log file does not read it).
    gSettings.config.iLogFileDebugLevel = 2;
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    add(list, list, "Kerb");
    // Three look-ups feed the log: a hit, a name that is missing from the list, and a null list.
    EXPECT_NE(feature_getByFullName(list, u"Roads.Kerb", true, true), nullptr);
    EXPECT_EQ(feature_getByFullName(list, u"Roads.Lane", true, true), nullptr);
    EXPECT_EQ(feature_getByFullName(nullptr, u"Roads.Lane", true, true), nullptr);
    std::ifstream in(folder / "General.log");
    // Stream-buffer iterators take the file character by character with its white space. The extra
    // parentheses keep the line from being parsed as a function declaration.
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The searches look for fragments at any position, so the order of the lines is not checked.
    // On failure the whole log is printed.
    EXPECT_NE(log.find("***** Begin log 'Get Feature 'Roads.Kerb' by name' *****"), std::string::npos) << log;
    EXPECT_NE(log.find("> Get feature 'Roads.Kerb' by full name completed with "), std::string::npos);
    EXPECT_NE(log.find("> Get feature 'Roads.Lane' by full name failed\n"), std::string::npos);
    EXPECT_NE(log.find("> Error: Feature list "), std::string::npos);
    EXPECT_NE(log.find("> Adding: 'Kerb' to string at "), std::string::npos);
    EXPECT_NE(log.find("***** End log 'Get Feature 'Roads.Lane' by name' *****"), std::string::npos);
    featureTable_destroyList(&list);
    tlConfig_defineCfgVar(u"TRELVAMOND_LOG_FILE", u"", ConfigurationVariableLevel(0));
}

TEST(FeatureActiveModel, NotFoundMarksAndTheAbortRequest)
{
    resetGlobals();
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    TLLIB_SYMBOLOGYFEATURE* a = add(list, g, "A");
    TLLIB_SYMBOLOGYFEATURE* b = add(list, g, "B");
    // No element of the active model matches: features are marked, groups not.
    EXPECT_EQ(featureTable_modifyFeatureList(list, featureFunc_checkNotFound, 0), nullptr);
    EXPECT_TRUE(a->flags & FEATURE_FLAG_NOT_FOUND);
    EXPECT_TRUE(b->flags & FEATURE_FLAG_NOT_FOUND);
    EXPECT_FALSE(g->flags & FEATURE_FLAG_NOT_FOUND);
    // An abort request stops the walk at the feature being searched.
    a->flags = b->flags = 0;
    // Enabled before the request is made and disabled again at the end, since this switch is not
    // reset with the list.
    mdlSystem_extendedAbortEnable(true);
    dgnhost_requestAbort();
    // The walk returns the feature at which it stopped. "A" comes before "B" in the group, so "B"
    // is not visited and keeps its cleared flags.
    EXPECT_EQ(featureTable_modifyFeatureList(list, featureFunc_checkNotFound, 0), a);
    EXPECT_FALSE(b->flags & FEATURE_FLAG_NOT_FOUND);
    mdlSystem_extendedAbortEnable(false);
    featureTable_destroyList(&list);
}

TEST(FeatureActiveModel, FullNameAndSymbologyTogether)
{
    resetGlobals();
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    TLLIB_SYMBOLOGYFEATURE* red = add(list, list, "Kerb");
    TLLIB_SYMBOLOGYFEATURE* blue = add(list, list, "Kerb");
    // Two features share the full name "Roads.Kerb" and differ in colour alone, 1 against 5, so
    // the name cannot decide between them.
    red->settings.colourToggle = blue->settings.colourToggle = 1;
    // Element type 3 is admitted by both masks, matching the element type set below.
    red->settings.elmTypeMask[3] = blue->settings.elmTypeMask[3] = 1;
    red->settings.symbology.colour = 1;
    blue->settings.symbology.colour = 5;
    static ELEMENT_SYMBOLOGY element;
    // The element is static and would keep the colour 9 of an earlier run when the test is
    // repeated in one process.
    std::memset(&element, 0, sizeof(element));
    element.elmType = 3;
    element.colour = 5;
    // The name matches in another letter case. The first feature of that name has colour 1, so the
    // search must go on to the second, whose colour 5 fits the element.
    EXPECT_EQ(feature_getByFullNameMatchingSym(list, u"ROADS.kerb", true, true, &element, false), blue);
    // Colour 9 fits neither feature, so the matching name alone gives no result.
    element.colour = 9;
    EXPECT_EQ(feature_getByFullNameMatchingSym(list, u"Roads.Kerb", true, true, &element, false), nullptr);

    // Two-argument visitors through the V walk, and the modified mark.
    int count = 0;
    // The address of count is handed over as an integer and the visitor writes through it, so
    // count must outlive the call.
    featureTable_modifyFeatureListV(featureFunc_modifyProcessOneArg, list, FEATURE_VisitFunc(featureFunc_countId),
                                    reinterpret_cast<intptr_t>(&count));
    // The list itself is counted along with its two features.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(featureTable_modifyFeatureListV(featureFunc_setModifiedTable, red,
                                              static_cast<TLLIB_LINKEDLISTNODE*>(nullptr), 1),
              red);
    featureTable_destroyList(&list);
}
