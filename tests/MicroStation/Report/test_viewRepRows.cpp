// Acting on the report viewer's rows: rows of a report run on a stand-in
// design lead back to their elements, which are conformed to a chosen
// feature, deleted or dropped; the rows acted on leave the list or are
// coloured; and the errors the user sees.
#include "viewRepEnv.h"

#include <fstream>

#include "comSymbRead.h"
#include "conformFind.h"
#include "dialog.h"
#include "elementRef.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "msOutputDriver.h"
#include "tlCell.h"
#include "toolsFeature.h"
#include "toolsFind.h"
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
    // Replaces the viewer's list by rows of these columns (as a report of
    // those columns lists them).
    void showRows(const std::vector<std::u16string>& columns, const std::vector<std::vector<std::u16string>>& values)
    {
        RawItemHdr* box = list();
        int count = static_cast<int>(columns.size());
        ListModel* old = mdlDialog_listBoxGetListModelP(box);
        ListModel* model = mdlListModel_create(count);
        mdlDialog_listBoxSetListModelP(box, model, count);
        mdlListModel_destroy(old, true);
        while (mdlDialog_listBoxGetNColumns(box) < count)
            mdlDialog_listBoxInsertColumn(box, mdlDialog_listBoxGetNColumns(box), 48, u"");
        for (int c = 0; c < count; ++c)
            mdlDialog_listBoxSetColInfo(box, c, 48, columns[static_cast<size_t>(c)].c_str(), false);
        for (const auto& texts : values) {
            ListRow* row = mdlListRow_create(model);
            for (int c = 0; c < count; ++c)
                mdlListCell_setStringValue(mdlListRow_getCellAtIndex(row, c), texts[static_cast<size_t>(c)].c_str(),
                                           true);
            mdlListModel_addRow(model, row);
        }
        mdlDialog_listBoxNRowsChanged(box);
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
    EXPECT_EQ(colourOf(4), 7);  // the other row's element is untouched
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
    EXPECT_NE(utf8(question.c_str()).find("to feature 'Roads.Road' with settings:\n"), std::string::npos)
        << utf8(question.c_str());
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
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"The first matching element is not a cell.\nAbort Drop-All operation?"});
    EXPECT_EQ(colourOf(2), 5);
    EXPECT_EQ(centreLines(), std::vector<std::string>{"1 elements skipped."});
}

// Nothing selected and no click: the user is told.
TEST_F(ViewerRows, WithoutARowNothingIsDone)
{
    openRoadsAndWalls();
    showErrorList();
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"No report entry selected."});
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
    showRows({u"Full_Name", u"Element_ID", u"MSLevel", u"Line_Colour", u"Text_Font"},
             {{u"***UNKNOWN***", u"5000000000", u"Roads", u"5", u"Arial"},
              {u"Roads.Road", u"5000000000", u"Roads", u"5", u""}});

    auto read = std::make_unique<ViewRepRow>();
    int index = -1;
    // No selection: the row under the last click (a row is 15 pixels high,
    // below the title line).
    gSettings.dialog.viewReport.lastMousePtS = {10, 20};
    ASSERT_EQ(viewRep_getSelectedFromReport(read.get(), &index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(read->feature, nullptr);
    EXPECT_EQ(read->elementId, 5000000000ull);
    EXPECT_TRUE(read->builtFromRow);
    EXPECT_EQ(read->settings.settings.symbology.colour, 5u);
    EXPECT_STREQ(read->settings.settings.symbology.levelName, "Roads");
    EXPECT_EQ(read->settings.settings.fontToggle, 1);
    EXPECT_STREQ(read->settings.settings.symbology.fontName, "Arial");
    EXPECT_EQ(read->attributeTitles, (std::vector<std::u16string>{u"MSLevel", u"Line_Colour", u"Text_Font"}));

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
    s.textHeightRangeToggle = 1;  // already a range: kept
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

namespace {

// A double click on a row shows its element: the find tools' key-ins are
// queued, and find-first makes the row's element the current error.
TEST_F(ViewerRows, ADoubleClickFindsTheElementBehindTheRow)
{
    openRoadsAndWalls();
    showErrorList();
    ASSERT_EQ(dgnhost_clickListRow(dialog, VIEWREP_LIST_ID, 1, 2), SUCCESS);
    EXPECT_EQ(takeQueued(), (std::vector<UInt32>{0x03110500, 0x03110600}));
    // The click's point is kept, and it lies on the row clicked.
    int clickedRow = -1, clickedColumn = -1;
    EXPECT_EQ(
        mdlDialog_listBoxGetCellAtPoint(&clickedRow, &clickedColumn, list(), gSettings.dialog.viewReport.lastMousePtS),
        SUCCESS);
    EXPECT_EQ(clickedRow, 1);
    EXPECT_EQ(gSettings.dialog.feature.iLocateMode, 3);
    EXPECT_EQ(cmd_trelvamond_tools_findfirst(u""), 0);
    EXPECT_EQ(gSettings.errorElementId, 4u);
}

// A right click on the list shows its pop-up menu and keeps the click's
// pixel point: with no row selected the actions take the row under it; a
// click on the title line is no row.
TEST_F(ViewerRows, ARightClickedRowIsActedOnWithoutASelection)
{
    openRoadsAndWalls();
    showErrorList();
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {}), SUCCESS);
    ASSERT_EQ(dgnhost_rightClickListBox(dialog, VIEWREP_LIST_ID, Point2d{5, 8}), SUCCESS);
    EXPECT_EQ(dgnhost_lastPopupMenu(), VIEWREP_POPUP_MENU_ID);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"No report entry selected."});
    EXPECT_EQ(colourOf(2), 5);
    EXPECT_EQ(colourOf(4), 7);
    dgnhost_clearMessageBoxes();
    // The second row's band (15 to 29 pixels below the title's 15).
    ASSERT_EQ(dgnhost_rightClickListBox(dialog, VIEWREP_LIST_ID, Point2d{70, 33}), SUCCESS);
    EXPECT_EQ(gSettings.dialog.viewReport.lastMousePtS.x, 70);
    EXPECT_EQ(gSettings.dialog.viewReport.lastMousePtS.y, 33);
    EXPECT_EQ(dgnhost_lastPopupMenu(), VIEWREP_POPUP_MENU_ID);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(centreLines(), std::vector<std::string>{"One element deleted."});
    EXPECT_EQ(colourOf(2), 5);
    EXPECT_EQ(colourOf(4), -1);
}

// A rewrite that fails (the second row's element, a text, cannot take the
// line feature chosen for the first row) is counted and asks whether to
// stop: Cancel goes on with the next row, OK ends the walk.
TEST_F(ViewerRows, AFailedRewriteAsksWhetherToStop)
{
    struct Case
    {
        int answer;
        int lastLineColour;
    };
    for (Case c : {Case{ACTIONBUTTON_CANCEL, ROAD_COLOUR}, Case{ACTIONBUTTON_OK, 7}}) {
        open(reportrun::line(1, 65, 5, 0) + "el 2 type=text lv=65 co=5 font=1 origin=0,5,0 lm=1 hm=1 text=\"A\"\n" +
             reportrun::line(3, 66, 7, 10));
        runReport();
        openViewer();
        showRows({u"FilePos", u"MSLevel"}, {{u"1", u"Roads"}, {u"2", u"Roads"}, {u"3", u"Walls"}});
        gSettings.dialog.viewReport.iModifiedRows = 1;
        ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0, 1, 2}), SUCCESS);
        chooseFeatureWhenAsked("Road");
        dgnhost_queueMessageBoxAnswer(c.answer);
        viewRepCmd_conformSelected(u"");
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Failed to write element changes. Abort Change-All operation?"});
        EXPECT_EQ(colourOf(1), ROAD_COLOUR);
        EXPECT_EQ(colourOf(3), c.lastLineColour);
        std::string changed =
            c.answer == ACTIONBUTTON_CANCEL ? "2 elements changed to 'Road'." : "One element was changed to 'Road'.";
        EXPECT_EQ(centreLines(),
                  std::vector<std::string>{changed + "\nOne error was encountered when rewriting an element."});
        dgnhost_clearMessageBoxes();
        dgnhost_resetOutput();
        mdlDialog_close(dialog);
    }
}

// Rows acted on leave the list, or stay in the palette colour of the
// setting.
TEST_F(ViewerRows, RowsActedOnLeaveTheListOrAreColoured)
{
    const struct
    {
        int modifiedRows;
        size_t rowsLeft;
        int colour;  // palette entry of the row acted on; -1 none
    } cases[] = {{0, 1, -1}, {2, 2, 4}, {3, 2, 10}, {1, 2, -1}};
    for (const auto& c : cases) {
        openRoadsAndWalls();
        showErrorList();
        gSettings.dialog.viewReport.iModifiedRows = c.modifiedRows;
        gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
        ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
        viewRepCmd_deleteSelected(u"");
        EXPECT_EQ(colourOf(2), -1) << c.modifiedRows;
        EXPECT_EQ(rows().size(), c.rowsLeft) << c.modifiedRows;
        ListCell* cell = mdlListModel_getCellAtIndexes(mdlDialog_listBoxGetListModelP(list()), 0, 0);
        EXPECT_EQ(mdlListCell_getTextColor(cell),
                  c.colour < 0 ? LISTCELL_COLOR_Default : dialog_getColourPalette()[c.colour])
            << c.modifiedRows;
        mdlDialog_close(dialog);
        dgnhost_resetOutput();
    }
}

// Element ids above 2^32 are read whole.
TEST_F(ViewerRows, AnElementIdAbove2To32FindsItsElement)
{
    open("el 1 type=line id=5000000001 lv=65 co=5 start=0,0 end=10,0\n" + reportrun::line(2, 66, 1, 10));
    showErrorList();
    ASSERT_EQ(rows().size(), 1u);
    EXPECT_NE(row(0).find("5000000001"), std::string::npos) << row(0);
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(colourOf(5000000001ull), -1);
    EXPECT_EQ(centreLines(), std::vector<std::string>{"One element deleted."});
}

// Rows of three design files open each in turn; the last stays open.
TEST_F(ViewerRows, RowsOfThreeDesignFilesOpenEachInTurn)
{
    for (const char* name : {"a", "b", "c"}) {
        std::filesystem::path text = temp / (std::string(name) + ".dgn.txt");
        std::ofstream(text) << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                               "level 64 \"Default\" code=0\nlevel 65 \"Roads\" code=1\n"
                            << reportrun::line(1, 65, 5, 0) << reportrun::line(2, 65, 3, 10) << "end\n";
        ASSERT_EQ(dgnhost_convertDesignFile(text.u16string().c_str(),
                                            (temp / (std::string(name) + ".dgn")).u16string().c_str(), 0),
                  SUCCESS);
    }
    ASSERT_EQ(dgnhost_openDesignFile((temp / "a.dgn").u16string().c_str(), nullptr, false), SUCCESS);
    runReport();
    openViewer();
    // Error-summary rows of the three files, as a run over them lists them.
    showRows({u"Design_File", u"MSLevel", u"Line_Colour"},
             {{u"a.dgn, Plan", u"Roads", u"5"}, {u"b.dgn, Plan", u"Roads", u"5"}, {u"c.dgn, Plan", u"Roads", u"5"}});
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0, 1, 2}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    WChar active[512] = {};
    mdlModelRef_getFileName(mdlModelRef_getActive(), active, 511);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(std::filesystem::path(std::u16string(active)).filename().string(), "c.dgn");
    EXPECT_EQ(colourOf(1), -1);
    EXPECT_EQ(colourOf(2), ROAD_COLOUR);
    EXPECT_EQ(centreLines(), std::vector<std::string>{"3 elements deleted."});
    EXPECT_EQ(rows(), std::vector<std::string>{});
}

// The three actions need the conform right.
TEST_F(ViewerRows, EachActionNeedsTheConformRight)
{
    openRoadsAndWalls();
    showErrorList();
    gSettings.userProfile.privileges &= ~USERPRIV_CONFORM;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    for (auto keyin : {viewRepCmd_conformSelected, viewRepCmd_dropSelected, viewRepCmd_deleteSelected}) {
        keyin(u"");
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_NE(boxTexts()[0].find("'Conform'"), std::string::npos) << boxTexts()[0];
        dgnhost_clearMessageBoxes();
    }
    EXPECT_EQ(colourOf(2), 5);
    EXPECT_EQ(rows().size(), 2u);
}

// Delete passes over a component of a complex element and counts it apart.
TEST_F(ViewerRows, DeleteSkipsComponentsOfComplexElements)
{
    gSettings.config.bCheckComplexComponents = 1;
    open("el 1 type=line lv=65 co=5 start=0,0 end=10,0\n"
         "el 3 type=chain lv=65\n"
         "  el 4 type=line lv=66 co=1 start=0,0 end=1,0\n"
         "  el 5 type=line lv=65 co=5 start=1,0 end=2,0\n"
         "el 6 type=line lv=66 co=7 start=0,9 end=10,9\n");
    runReport();
    openViewer();
    showRows({u"MSLevel", u"Line_Colour"}, {{u"Roads", u"5"}});
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(colourOf(1), -1);
    MSElementDescr* chain = nullptr;
    ASSERT_NE(mdlElmdscr_read(&chain, 3, mdlModelRef_getActive(), 0, nullptr), 0u);  // kept whole
    EXPECT_EQ(mdlElement_getType(&chain->el), 12);
    mdlElmdscr_freeAll(&chain);
    EXPECT_EQ(centreLines(),
              std::vector<std::string>{"One element deleted.\nOne complex element was skipped.\n1 elements skipped."});
}

// Drop: a cell pinpointed by its row is dropped into its components, which
// take the next ids.
TEST_F(ViewerRows, DroppingACellLeavesItsComponents)
{
    open("el 1 type=cell name=\"DOOR\" lv=65\n"
         "  el 2 type=line lv=65 co=3 start=0,0 end=1,0\n"
         "  el 3 type=line lv=65 co=4 start=1,0 end=2,0\n"
         "el 4 type=line lv=66 co=7 start=0,9 end=10,9\n");
    runReport();
    openViewer();
    showRows({u"FilePos", u"MSLevel"}, {{u"1", u"Roads"}});
    gSettings.dialog.prompts.disabled.iViewReportDrop = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    viewRepCmd_dropSelected(u"");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(centreLines(), std::vector<std::string>{"One cell dropped."});
    MSElementDescr* cell = nullptr;
    EXPECT_EQ(mdlElmdscr_read(&cell, 1, mdlModelRef_getActive(), 0, nullptr), 0u);  // the cell is gone
    // Its two lines are elements of their own now.
    EXPECT_EQ(colourOf(5), 3);
    EXPECT_EQ(colourOf(6), 4);
}

// A row whose elements are not in the design is reported and passed over.
TEST_F(ViewerRows, ARowWithoutElementsIsReportedAndPassedOver)
{
    openRoadsAndWalls();
    runReport();
    openViewer();
    showRows({u"MSLevel", u"Line_Colour"}, {{u"Bridges", u"9"}, {u"Walls", u"7"}});
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0, 1}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    ASSERT_EQ(dgnhost_messageCenterCount(), 2);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(0)->brief.c_str()), "Matching feature not found");
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(0)->detail.c_str()).rfind("A non-conforming feature of type:\n '", 0),
              0u);
    EXPECT_EQ(utf8(dgnhost_getMessageCenterEntry(1)->brief.c_str()), "One element deleted.");
    EXPECT_EQ(colourOf(4), -1);
}

// An error-summary row matches sizes within the summary's grouping
// percentage, as the run grouped them: 2.6 goes with 2.5, 3.0 does not.
TEST_F(ViewerRows, ASummaryRowMatchesSizesWithinTheGroupingPercentage)
{
    open("el 1 type=text lv=65 font=1 origin=0,0,0 lm=2500 hm=1000 text=\"A\"\n"
         "el 2 type=text lv=65 font=1 origin=0,5,0 lm=2600 hm=1000 text=\"B\"\n"
         "el 3 type=text lv=65 font=1 origin=0,9,0 lm=3000 hm=1000 text=\"C\"\n");
    REPORT_ERROR_SUMMARY& summary = gSettings.dialog.report.summary.error;
    summary.groupBy.dErrorPerc = 10;
    summary.iFeatureType = summary.iTextSize = 1;
    summary.iLineColour = 0;
    runReport();
    openViewer();
    choose(40114);
    ASSERT_EQ(rows(), (std::vector<std::string>{"plan.dgn|Plan||Text|Roads|2.5 x 1.0|2",
                                                "plan.dgn|Plan||Text|Roads|3.0 x 1.0|1"}));
    gSettings.dialog.prompts.disabled.iViewReportDelete = 1;
    ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
    viewRepCmd_deleteSelected(u"");
    EXPECT_EQ(centreLines(), std::vector<std::string>{"2 elements deleted."});
    EXPECT_EQ(colourOf(3), 0);  // the wider text stays
}

}  // namespace

namespace {

// Conforming a cell row to a cell feature: the chosen feature's copy takes
// the cell's checksums and counts from the library before the rewrite (the
// feature's own are those of the table, 0 here); the row's cell name is the
// cell looked up. With cell caching on, a row that checks its cell name and a
// feature without a library still read it. A cell that no library holds
// switches the copy's two checks against its definition off.
TEST_F(ViewerRows, ConformingACellRowTakesTheLibraryCellsValues)
{
    std::ofstream(temp / "std.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                           "model 0 \"Default\" type=design 3d=0\n"
                                           "model 1 \"DOOR\" type=cell 3d=0\n"
                                           "el type=line lv=64 start=0,0,0 end=500,0,0\n"
                                           "el type=line lv=64 start=0,0,0 end=0,500,0\n"
                                           "end\n";
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "std.cel.txt").u16string().c_str(),
                                        (temp / "std.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    TLLIB_SYMBOLOGYDIALOG door = reportrun::body("Door", FEATURE_TYPE_CELL, "Roads", 3);
    door.cellNameToggle = 1;
    std::strcpy(door.symbology.cellName, "DOOR");
    door.cellChecksumToggle = door.cellModifiedToggle = 1;
    feature_addNewUnderFeature(table, &door, table, 0);
    featureTable_addListIds(table);
    open("el 1 type=cell name=\"DOOR\" lv=65 co=5\n"
         "  el 2 type=line lv=65 co=5 start=0,0 end=1,0\n");
    ASSERT_EQ(tlCell_attachLibrary(nullptr, (temp / "std.cel").u16string().c_str(), nullptr, false, false), 0);
    UInt32 geometry = 0, levels = 0, components = 0;
    ASSERT_EQ(comSymb_readCellInfoFromLib(&geometry, &levels, nullptr, nullptr, &components, "DOOR", nullptr, nullptr,
                                          nullptr, mdlModelRef_getActive(), 0, 0, false, false, false, 0),
              0);
    ASSERT_NE(geometry, 0u);
    runReport();
    openViewer();
    struct Case
    {
        const char16_t* cell;
        bool caching;
        bool read;
    };
    for (Case c : {Case{u"DOOR", false, true}, Case{u"DOOR", true, true}, Case{u"GONE", false, false}}) {
        gSettings.config.bCellCaching = c.caching;
        showRows({u"FilePos", u"Cell_Name"}, {{u"1", c.cell}});
        ASSERT_EQ(dgnhost_selectListRows(dialog, VIEWREP_LIST_ID, {0}), SUCCESS);
        chooseFeatureWhenAsked("Door");
        auto walk = std::make_unique<ViewRepWalk>();
        walk->selectedRows = 1;
        viewRep_processSelectedRows(viewRep_confirmConform, viewRep_conformSelected, walk.get());
        ASSERT_TRUE(walk->chosen) << utf8(c.cell);
        const ELEMENT_SYMBOLOGY& chosen = walk->chosenFeature.settings.symbology;
        EXPECT_EQ(chosen.cellGeometryChecksum, c.read ? geometry : 0u) << utf8(c.cell);
        EXPECT_EQ(chosen.cellLevelChecksum, c.read ? levels : 0u) << utf8(c.cell);
        EXPECT_EQ(chosen.cellComponentCount, c.read ? components : 0u) << utf8(c.cell);
        EXPECT_EQ(walk->chosenFeature.settings.cellChecksumToggle, c.read ? 1 : 0) << utf8(c.cell);
        EXPECT_EQ(walk->chosenFeature.settings.cellModifiedToggle, c.read ? 1 : 0) << utf8(c.cell);
        dgnhost_clearMessageBoxes();
        dgnhost_resetOutput();
    }
    gSettings.config.bCellCaching = 0;
    tlCell_detachLibrary();
    dgnhost_resetCellLibraries();
}

}  // namespace
