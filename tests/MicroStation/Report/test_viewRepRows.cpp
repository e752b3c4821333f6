// Acting on the report viewer's rows: rows of a report run on a stand-in
// design lead back to their elements, which are conformed to a chosen
// feature, deleted or dropped; the rows acted on leave the list or are
// coloured; and the errors the user sees.
#include "viewRepEnv.h"

#include <fstream>

#include "conformFind.h"
#include "dialog.h"
#include "elementRef.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "toolsFeature.h"
#include "usersTypes.h"
#include "viewRepRows.h"

using viewrep::utf8;

namespace {

constexpr int ROAD_COLOUR = 3;

struct ViewerRows : viewrep::Viewer
{
    void SetUp() override
    {
        viewrep::Viewer::SetUp();
        REPORT_DIALOG_SETTINGS& r = gSettings.dialog.report;
        r.iAllErrors = 1;
        r.detail.error.iElementLevel = r.detail.error.iLineColour = 1;
        r.detail.error.iFilePos = r.detail.error.iElementID = 1;
        gSettings.userProfile.privileges |= USERPRIV_CONFORM;
        gSettings.dialog.viewReport.iModifiedRows = 0;
        // The rows name the design by its bare name: found in MS_DEF.
        mdlSystem_defineCfgVar(u"MS_DEF", (temp.u16() + u"/").c_str(), CFGLEVEL_User);
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"MS_DEF");
        viewrep::Viewer::TearDown();
    }
    // The error list of a run over the lines; rows as "level|colour".
    void showErrorList()
    {
        runReport();
        openViewer();
        choose(40112);
    }
    // The element of the id: its colour, or -1 when the model has none.
    static int colourOf(UInt64 id)
    {
        DgnModel* model = mdlModelRef_getDgnModel(mdlModelRef_getActive());
        ElementRef ref = dgnModel_findElementByID(model, id);
        MSElementDescr* descriptor = nullptr;
        if (!ref || !mdlElmdscr_read(&descriptor, elementRef_getFilePos(ref), mdlModelRef_getActive(), 0, nullptr))
            return -1;
        UInt32 colour = 0;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &descriptor->el);
        mdlElmdscr_freeAll(&descriptor);
        return static_cast<int>(colour);
    }
    // The feature chooser, when it opens, takes the feature of that name.
    void chooseFeatureWhenAsked(const char* name)
    {
        dgnhost_scriptInspect(TOOLSFEATURE_DIALOG_ID, [name](MSDialog* chooser) {
            RawItemHdr* list = dgnhost_findItem(chooser, DITEM_ListBox, TOOLSFEATURE_LIST);
            ListModel* model = mdlDialog_listBoxGetListModelP(list);
            for (int row = 0; model && row < mdlListModel_getRowCount(model); ++row) {
                const WChar* shown = nullptr;
                mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, row, 0), &shown);
                if (shown && utf8(shown) == name)
                    dgnhost_selectListRows(chooser, TOOLSFEATURE_LIST, {row});
            }
        });
        dgnhost_scriptPressButton(TOOLSFEATURE_DIALOG_ID, DITEM_PushButton, TOOLSFEATURE_OK);
    }
    std::vector<std::string> centreLines()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_messageCenterCount(); ++i)
            out.push_back(utf8(dgnhost_getMessageCenterEntry(i)->detail.c_str()));
        return out;
    }
};

// The error list pinpoints each element: conforming its row rewrites that
// element without a confirmation, and the row leaves the list.
TEST_F(ViewerRows, ARowWithItsElementIsConformedWithoutConfirmation)
{
    openRoadsAndWalls();
    showErrorList();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Design_File", "Model_Name", "Reference_Logical_Name", "MSLevel",
                                                  "Line_Colour", "FilePos", "Element_ID"}));
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    chooseFeatureWhenAsked("Road");
    viewRepCmd_conformSelected(u"");
    EXPECT_EQ(colourOf(2), ROAD_COLOUR);
    EXPECT_EQ(colourOf(4), 7);   // the other row's element is untouched
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(centreLines(), std::vector<std::string>{"One element was changed to 'Road'."});
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_NE(row(0).find("Walls|7"), std::string::npos);
}

// An error-summary row acts on every matching element of its model after
// one confirmation; kept rows are coloured.
TEST_F(ViewerRows, ASummaryRowActsOnEveryMatchingElementAfterOneConfirmation)
{
    open(reportrun::line(1, 65, 3, 0) + reportrun::line(2, 65, 5, 10) + reportrun::line(3, 66, 1, 20) +
         reportrun::line(4, 66, 7, 30) + reportrun::line(5, 65, 5, 40) + reportrun::line(6, 65, 5, 50));
    gSettings.dialog.viewReport.iModifiedRows = 2;
    runReport();
    Viewer::openViewer();
    choose(40114);
    ASSERT_EQ(rows(), (std::vector<std::string>{"plan.dgn|Plan||Roads|5|3", "plan.dgn|Plan||Walls|7|1"}));
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    chooseFeatureWhenAsked("Road");
    WString title, question;
    dgnhost_scriptInspect(0, [&](MSDialog* box) {
        title = box->title;
        question = dgnhost_itemShownText(box, DITEM_MLText, 59300);
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    viewRepCmd_conformSelected(u"");
    EXPECT_EQ(utf8(title.c_str()), "Conform to Feature");
    EXPECT_EQ(utf8(question.c_str()).rfind("Conform all elements matching:\n", 0), 0u) << utf8(question.c_str());
    EXPECT_NE(utf8(question.c_str()).find("to feature 'Roads.Road' with settings:\n"), std::string::npos) << utf8(question.c_str());
    for (UInt64 id : {2, 5, 6})
        EXPECT_EQ(colourOf(id), ROAD_COLOUR) << id;
    EXPECT_EQ(colourOf(4), 7);
    EXPECT_EQ(centreLines(), std::vector<std::string>{"3 elements changed to 'Road'."});
    // The row stays, in palette colour 4.
    ASSERT_EQ(rows().size(), 2u);
    ListCell* cell = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(list()), 0, 0);
    EXPECT_EQ(mdlListCell_getTextColor(cell), dialog_getColourPalette()[4]);
}

// Delete: a summary row deletes each matching element, one undo step.
TEST_F(ViewerRows, DeletingASummaryRowDeletesEachMatchingElement)
{
    open(reportrun::line(1, 65, 3, 0) + reportrun::line(2, 65, 5, 10) + reportrun::line(4, 66, 7, 30) +
         reportrun::line(5, 65, 5, 40) + reportrun::line(6, 65, 5, 50));
    runReport();
    Viewer::openViewer();
    choose(40114);
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    WString title, question;
    dgnhost_scriptInspect(0, [&](MSDialog* box) {
        title = box->title;
        question = dgnhost_itemShownText(box, DITEM_MLText, 59300);
    });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(utf8(title.c_str()), "Delete All Elements");
    EXPECT_EQ(utf8(question.c_str()).rfind("Do you wish to delete all elements matching symbology:\n", 0), 0u);
    for (UInt64 id : {2, 5, 6})
        EXPECT_EQ(colourOf(id), -1) << id;
    EXPECT_EQ(colourOf(1), ROAD_COLOUR);
    EXPECT_EQ(centreLines(), std::vector<std::string>{"3 elements deleted."});
    EXPECT_EQ(rows(), std::vector<std::string>{"plan.dgn|Plan||Walls|7|1"});
}

// Drop: a line is no cell; the user is asked whether to stop, and it is
// counted as skipped.
TEST_F(ViewerRows, DroppingALineCountsItAsSkipped)
{
    openRoadsAndWalls();
    showErrorList();
    gSettings.dialog.prompts.disabled.iViewReportDrop = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    viewRepCmd_dropSelected(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"The first matching element is not a cell.\nAbort Drop-All operation?"});
    EXPECT_EQ(colourOf(2), 5);
    EXPECT_EQ(centreLines(), std::vector<std::string>{"1 elements skipped."});
}

// Nothing selected and no click: the user is told; without the conform
// right the key-ins name it.
TEST_F(ViewerRows, WithoutARowOrTheRightNothingIsDone)
{
    openRoadsAndWalls();
    showErrorList();
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"No report entry selected."});
    EXPECT_EQ(colourOf(2), 5);
    dgnhost_clearMessageBoxes();

    gSettings.userProfile.privileges &= ~USERPRIV_CONFORM;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("Conform"), std::string::npos) << boxTexts()[0];
    EXPECT_EQ(colourOf(2), 5);
}

// A row whose design file is nowhere ends the walk with the warning.
TEST_F(ViewerRows, ADesignFileThatCannotBeFoundIsReported)
{
    openRoadsAndWalls();
    showErrorList();
    mdlSystem_deleteCfgVar(u"MS_DEF");
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"WARNING: Can't locate design file from shortened path:\n "
                                                   "'plan.dgn'.\n\nYou will need to manually open the design file."});
    EXPECT_EQ(colourOf(2), 5);
}

// Reading a row: 64-bit element ids, "***UNKNOWN***" not looked up, the
// row under the last click when none is selected.
TEST_F(ViewerRows, ReadingARowTakesItsColumns)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    RawItemHdr* box = list();
    ListModel* old = mdlDialog_listBoxGetListModelP(box);
    ListModel* model = mdlListModel_create(4);
    mdlDialog_listBoxSetListModelP(box, model, 4);
    mdlListModel_destroy(old, true);
    const char16_t* columnTitles[] = {u"Full_Name", u"Element_ID", u"MSLevel", u"Line_Colour"};
    while (mdlDialog_listBoxGetNColumns(box) < 4)
        mdlDialog_listBoxInsertColumn(box, mdlDialog_listBoxGetNColumns(box), 48, u"");
    for (int c = 0; c < 4; ++c)
        mdlDialog_listBoxSetColInfo(box, c, 48, columnTitles[c], false);
    for (const char16_t* name : {u"***UNKNOWN***", u"Roads.Road"}) {
        ListRow* row = mdlListRow_create(model);
        const char16_t* values[] = {name, u"5000000000", u"Roads", u"5"};
        for (int c = 0; c < 4; ++c)
            mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, c), values[c], true);
        mdlListModel_addRow(model, row);
    }
    mdlDialog_listBoxNRowsChanged(box);

    auto read = std::make_unique<ViewRepRow>();
    int index = -1;
    // No selection: the row under the last click.
    gSettings.dialog.viewReport.lastMousePtS = {1, 1};
    ASSERT_EQ(viewRep_getSelectedFromReport(read.get(), &index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(read->feature, nullptr);
    EXPECT_EQ(read->elementId, 5000000000ull);
    EXPECT_TRUE(read->builtFromRow);
    EXPECT_EQ(read->settings.settings.symbology.colour, 5u);
    EXPECT_STREQ(read->settings.settings.symbology.levelName, "Roads");

    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {1}), SUCCESS);
    index = -1;
    ASSERT_EQ(viewRep_getSelectedFromReport(read.get(), &index), 0);
    EXPECT_EQ(index, 1);
    ASSERT_NE(read->feature, nullptr);
    EXPECT_STREQ(read->feature->settings.name, "Road");
    EXPECT_FALSE(read->builtFromRow);
}

// Exact sizes become ranges of a percentage around them.
TEST_F(ViewerRows, SizesOfAFeatureBecomeRanges)
{
    auto feature = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(feature.get(), 0, sizeof *feature);
    TLLIB_SYMBOLOGYDIALOG& s = feature->settings;
    s.featureType = FEATURE_TYPE_TEXT;
    s.textWidthToggle = 1;
    s.symbology.textWidth = 2.5;
    s.textHeightRangeToggle = 1;   // already a range: kept
    std::strcpy(s.textHeightRange, "1-2");
    s.textHeightToggle = 1;
    s.symbology.textHeight = 4;
    EXPECT_EQ(viewRep_addFeatureScaleRange(feature.get(), 10), 0);
    EXPECT_STREQ(s.textWidthRange, "2.250000-2.750000");
    EXPECT_EQ(s.textWidthRangeToggle, 1);
    EXPECT_STREQ(s.textHeightRange, "1-2");
    EXPECT_EQ(viewRep_addFeatureScaleRange(nullptr, 10), 0x8000);
}

}  // namespace
