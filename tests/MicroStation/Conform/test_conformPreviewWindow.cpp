// The conform pictures in the differences window (dialog 85) and the
// conform dialog: what each picture shows for the current error and the
// chosen candidate, the balloons, the preview cell chosen by a click, and
// the window's size.
#include "conformTestSupport.h"

#include "conformPreviewHooks.h"
#include "dialog.h"
#include "mainHooks.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "tlDialog.h"
#include "tlString.h"

namespace {

using namespace conformTest;

// Opens the conform dialog, starts a run that has to stop at an element, and only then opens the
// differences window, so the pictures have an error to show. The tests then choose rows in the
// conform dialog's match list, press or resize the window, and read back what was drawn. The error
// and the display options are shared through gSettings, while both dialog pointers belong to the
// current test.
struct PreviewWindow : ConformFixture
{
    MSDialog* conformDialog = nullptr;
    MSDialog* window = nullptr;

    void SetUp() override
    {
        ConformFixture::SetUp();
        // Published before start() opens the two dialogs, because their items depend on hook
        // functions being known to the host.
        mainHooks_publishHooks();
    }
    // Opens the conform dialog and the window on the design's first error.
    void start(const std::string& elements)
    {
        open(elements);
        conformDialog = openDialog();
        cmd_trelvamond_conform_start(u"");
        // A position of 0 means that the run has no current error. The elements given to start()
        // must therefore include one that no feature matches.
        ASSERT_NE(gSettings.errorFilePos, 0u);
        window = mdlDialog_open(nullptr, CONFORMPREVIEW_DIALOG);
        ASSERT_NE(window, nullptr);
    }
    // The result is empty when the picture drew elements and no label, so the tests take u"" as
    // the sign of a real drawing.
    std::u16string shown(int itemId) { return conformPreview_shownLabel(window, itemId); }
    RawItemHdr* item(int type, int id) { return dgnhost_findItem(window, type, id); }
    // Item extents are in dialog units, while window->extent is in pixels. The two must be brought
    // to one unit with mdlDialog_toPixels or mdlDialog_toDCoord before they are compared.
    int widthUnits(RawItemHdr* raw) { return raw->extent.corner.x - raw->extent.origin.x; }
    int heightUnits(RawItemHdr* raw) { return raw->extent.corner.y - raw->extent.origin.y; }
    // The element ids drawn last into the window.
    std::vector<UInt64> drawnIds()
    {
        // The log is read from its end, so records of other kinds drawn later are stepped over and
        // the latest element drawing counts. Without such a record the result is empty.
        for (auto it = window->drawLog.rbegin(); it != window->drawLog.rend(); ++it)
            if (it->kind == WINDOWDRAW_Elements)
                return it->elementIds;
        return {};
    }
};

TEST_F(PreviewWindow, ALineIsDrawnAndTheReplacementFollowsTheChosenRow)
{
    roadAndWall();
    // Colour 5 on level 65 matches neither feature of roadAndWall(), so the run stops at element
    // 1.
    start("el 1 type=line lv=65 co=5 start=0,0 end=10000,0\n");
    EXPECT_EQ(shown(CONFORMDIALOG_ELEMENT_PICTURE), u"");
    EXPECT_EQ(drawnIds(), std::vector<UInt64>{1});
    // An empty row list clears the choice, which leaves the replacement picture without a
    // candidate to draw.
    ASSERT_EQ(dgnhost_selectListRows(conformDialog, CONFORMDIALOG_MATCH_LIST, {}), SUCCESS);
    EXPECT_EQ(shown(CONFORMDIALOG_REPLACEMENT_PICTURE), u"NO REPLACEMENT\nFEATURE SELECTED");

    // Choosing a row draws the line rewritten to the candidate and copies the
    // conform dialog's texts into the window.
    ASSERT_EQ(dgnhost_selectListRows(conformDialog, CONFORMDIALOG_MATCH_LIST, {0}), SUCCESS);
    EXPECT_EQ(shown(CONFORMDIALOG_REPLACEMENT_PICTURE), u"");
    EXPECT_EQ(dgnhost_itemShownText(window, DITEM_MLText, CONFORMDIALOG_REPLACEMENT_TEXT),
              dgnhost_itemShownText(conformDialog, DITEM_MLText, CONFORMDIALOG_REPLACEMENT_TEXT));
    EXPECT_NE(dgnhost_itemShownText(window, DITEM_MLText, CONFORMDIALOG_PREVIEW_DIFFERENCE), u"");
}

TEST_F(PreviewWindow, TheConformDialogsOwnPreviewDrawsTheSameLabels)
{
    roadAndWall();
    // Set before start(), because that is where the conform dialog is opened.
    gSettings.dialog.conform.display.iDisplayPreview = 1;
    start("el 1 type=line lv=65 co=5 start=0,0 end=10000,0\n");
    ASSERT_EQ(dgnhost_selectListRows(conformDialog, CONFORMDIALOG_MATCH_LIST, {}), SUCCESS);
    // The label is read from the conform dialog itself this time, so its own picture is redrawn
    // after the choice was cleared.
    tlDialog_itemRedraw(conformDialog, CONFORMDIALOG_REPLACEMENT_PICTURE, DITEM_Generic);
    EXPECT_EQ(conformPreview_shownLabel(conformDialog, CONFORMDIALOG_REPLACEMENT_PICTURE),
              u"NO REPLACEMENT\nFEATURE SELECTED");
}

TEST_F(PreviewWindow, AnEmptyTextShowsItsLabel)
{
    // The feature wants level Roads and the element lies on level 66, so the text stays unmatched
    // and becomes the current error.
    TLLIB_SYMBOLOGYDIALOG label = body("Label", FEATURE_TYPE_TEXT, "Roads");
    addFeature(table, table, label);
    // The stand-in gives an empty text a range as high as its size: one
    // unit is the most a label replaces.
    start("el 1 type=text lv=66 font=1 origin=0,0,0 lm=1 hm=1 text=\"\"\n");
    EXPECT_EQ(shown(CONFORMDIALOG_ELEMENT_PICTURE), u"(EMPTY TEXT)");
}

TEST_F(PreviewWindow, BalloonsFollowTheirMode)
{
    roadAndWall();
    start("el 1 type=line lv=65 co=5 start=0,0 end=10000,0\n");
    TChar text[2048];
    // No row chosen: no balloon.
    ASSERT_EQ(dgnhost_selectListRows(conformDialog, CONFORMDIALOG_MATCH_LIST, {}), SUCCESS);
    gSettings.dialog.conform.balloon.sPreviewMode = 1;
    // The result tells whether there is a balloon: 0 when a text was built, 0x8000 when there is
    // none. The mode is already 1 here, so it is the cleared row that leaves the balloon out.
    EXPECT_EQ(conformPreview_buildBalloon(CONFORMDIALOG_REPLACEMENT_PICTURE, text, 2048), 0x8000);
    ASSERT_EQ(dgnhost_selectListRows(conformDialog, CONFORMDIALOG_MATCH_LIST, {0}), SUCCESS);
    // Mode 0 gives no balloon. Mode 1 gives the full path, and only for the replacement picture,
    // as the element has no feature to name. Mode 2 gives both pictures a text that does not begin
    // with the path.
    struct Case
    {
        int mode;
        int item;
        bool some;
        bool fullPath;
    } cases[] = {
        {0, CONFORMDIALOG_REPLACEMENT_PICTURE, false, false}, {1, CONFORMDIALOG_REPLACEMENT_PICTURE, true, true},
        {2, CONFORMDIALOG_REPLACEMENT_PICTURE, true, false},  {1, CONFORMDIALOG_ELEMENT_PICTURE, false, false},
        {2, CONFORMDIALOG_ELEMENT_PICTURE, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.item);
        gSettings.dialog.conform.balloon.sPreviewMode = static_cast<int16_t>(c.mode);
        EXPECT_EQ(conformPreview_buildBalloon(c.item, text, 2048), c.some ? 0 : 0x8000);
        std::string balloon = utf8(text);
        // rfind with start 0 can only match at the beginning, so this tests for a prefix: true for
        // "Full Path: Road", false when the same words come later in the text.
        EXPECT_EQ(balloon.rfind("Full Path: Road", 0) == 0, c.fullPath) << balloon;
        if (c.some) {
            // back() needs a string that is not empty, so it is asked only in rows that expect a
            // balloon.
            EXPECT_NE(balloon.back(), '\n');
        }
    }
    // The picture's balloon is set when it is drawn.
    gSettings.dialog.conform.balloon.sPreviewMode = 1;
    tlDialog_itemRedraw(window, CONFORMDIALOG_REPLACEMENT_PICTURE, DITEM_Generic);
    EXPECT_EQ(utf8(item(DITEM_Generic, CONFORMDIALOG_REPLACEMENT_PICTURE)->balloonText.c_str()), "Full Path: Road");
}

// Adds a cell library on disk and one cell feature as the candidate. The library holds the single
// cell DOOR1, so the name and the two toggles given to startWithCell() decide whether the picture
// draws a cell, reports it as not found or asks for a choice.
struct PreviewCells : PreviewWindow
{
    void writeLibrary()
    {
        // The unnamed stream is destroyed at the end of this statement, which closes the file
        // before the conversion below reads it.
        std::ofstream(temp / "doors.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                                 "model 0 \"Default\" type=design 3d=0\n"
                                                 "model 1 \"DOOR1\" type=cell 3d=0 desc=\"Single leaf\"\n"
                                                 "el type=line lv=64 start=0,0,0 end=1000,0,0\n"
                                                 "end\n";
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "doors.cel.txt").u16string().c_str(),
                                            (temp / "doors.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        // Points the host's cell search at the temporary directory. It is a setting of the host
        // and outlives the fixture unless TearDown() deletes it.
        mdlSystem_defineCfgVar(u"MS_CELL", temp.u16().c_str(), CFGLEVEL_User);
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"MS_CELL");
        PreviewWindow::TearDown();
    }
    void startWithCell(bool testsName, bool testsLibrary, const char* cellName)
    {
        writeLibrary();
        TLLIB_SYMBOLOGYDIALOG door = body("Door", FEATURE_TYPE_CELL, "Walls");
        // The toggles say whether the candidate fixes the name and the library. When the name
        // toggle is off, the feature leaves the cell open and the user may pick one for the
        // preview.
        door.cellNameToggle = testsName;
        door.cellLibraryToggle = testsLibrary;
        std::strcpy(door.symbology.cellName, cellName);
        std::strcpy(door.symbology.cellLibrary, utf8((temp / "doors.cel").u16string().c_str()).c_str());
        addFeature(table, table, door);
        start("el 1 type=cell name=\"OLD\" lv=64\n"
              "  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n");
        // The Door feature is the candidate in row 0. The replacement picture has nothing to
        // preview until that row is chosen.
        ASSERT_EQ(dgnhost_selectListRows(conformDialog, CONFORMDIALOG_MATCH_LIST, {0}), SUCCESS);
    }
};

TEST_F(PreviewCells, ACellThatNameAndLibraryFixAndThatIsMissingSaysSo)
{
    // Name and library are both fixed, but doors.cel holds only DOOR1, so GATE cannot be found
    // there.
    startWithCell(true, true, "GATE");
    EXPECT_EQ(shown(CONFORMDIALOG_REPLACEMENT_PICTURE), u"CELL 'GATE'\nNOT FOUND");
    // The candidate leaves nothing to choose: a click asks nothing.
    ASSERT_EQ(dgnhost_pressButton(window, DITEM_Generic, CONFORMDIALOG_REPLACEMENT_PICTURE), SUCCESS);
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
}

TEST_F(PreviewCells, AFoundCellIsDrawn)
{
    startWithCell(true, true, "DOOR1");
    // No label means that DOOR1 was found in the library and drawn.
    EXPECT_EQ(shown(CONFORMDIALOG_REPLACEMENT_PICTURE), u"");
}

TEST_F(PreviewCells, AnOpenNameInvitesAClickThatChoosesThePreviewCell)
{
    startWithCell(false, true, "");
    EXPECT_EQ(shown(CONFORMDIALOG_REPLACEMENT_PICTURE), u"CLICK HERE\nTO CHOOSE\nPREVIEW CELL");
    // The script is queued before the click, because the click opens the selector and returns only
    // when it has closed. The first action enters DOOR1 in the chooser state and the second
    // presses the button that keeps it.
    dgnhost_scriptInspect(CONFORMCELLSETTINGS_DIALOG,
                          [](MSDialog*) { tlString_copyN(dialog_getChooserState()->cell.cellName, u"DOOR1", 511); });
    dgnhost_scriptPressButton(CONFORMCELLSETTINGS_DIALOG, DITEM_PushButton, 49013);
    ASSERT_EQ(dgnhost_pressButton(window, DITEM_Generic, CONFORMDIALOG_REPLACEMENT_PICTURE), SUCCESS);
    // No action left over shows that the selector really opened and used up both scripted steps.
    EXPECT_EQ(dgnhost_pendingScriptActions(), 0);
    EXPECT_STREQ(gSettings.dialog.conform.chooseCell.cCellNameA, "DOOR1");
    EXPECT_EQ(shown(CONFORMDIALOG_REPLACEMENT_PICTURE), u"");
    // Cancelling the selector forgets the cell.
    dgnhost_scriptCloseWindow(CONFORMCELLSETTINGS_DIALOG);
    ASSERT_EQ(dgnhost_pressButton(window, DITEM_Generic, CONFORMDIALOG_REPLACEMENT_PICTURE), SUCCESS);
    EXPECT_STREQ(gSettings.dialog.conform.chooseCell.cCellNameA, "");
}

TEST_F(PreviewWindow, TheWindowIsLaidOutKeepsItsSmallestSizeAndRemembersIt)
{
    roadAndWall();
    start("el 1 type=line lv=65 co=5 start=0,0 end=10000,0\n");
    // The start size: 300 by 384 units, the pictures in the two halves.
    EXPECT_EQ(window->extent.corner.x - window->extent.origin.x, mdlDialog_toPixels(window, 300));
    EXPECT_EQ(window->extent.corner.y - window->extent.origin.y, mdlDialog_toPixels(window, 384));
    RawItemHdr* left = item(DITEM_GroupBox, CONFORMPREVIEW_ELEMENT_FRAME);
    RawItemHdr* right = item(DITEM_GroupBox, CONFORMPREVIEW_REPLACEMENT_FRAME);
    // (300 - 24) / 2 - 6 gives a frame 132 units wide. The right frame begins at 132 + 24 = 156,
    // and the difference text below spans 276.
    EXPECT_EQ(widthUnits(left), (300 - 24) / 2 - 6);
    EXPECT_EQ(heightUnits(left), 384 - 78);
    EXPECT_EQ(right->extent.origin.x, (300 - 24) / 2 - 6 + 24);
    EXPECT_EQ(widthUnits(item(DITEM_MLText, CONFORMDIALOG_PREVIEW_DIFFERENCE)), 300 - 24);

    // Made smaller than 240 by 288 units it stays at that size; the size is
    // remembered for the next opening.
    ASSERT_EQ(dgnhost_resizeDialog(window, 100, 100), SUCCESS);
    // The smallest size is set in units but kept in pixels, so it is converted before it is
    // compared with the window and the remembered values.
    int minWidth = mdlDialog_toPixels(window, 240), minHeight = mdlDialog_toPixels(window, 288);
    EXPECT_EQ(window->extent.corner.x - window->extent.origin.x, minWidth);
    EXPECT_EQ(gSettings.dialog.conform.diffs.iLastWinWidth, minWidth);
    EXPECT_EQ(gSettings.dialog.conform.diffs.iLastWinHeight, minHeight);
    ASSERT_EQ(dgnhost_resizeDialog(window, 600, 700), SUCCESS);
    // The resize asked for 600 pixels, so that width is turned into units before the start
    // layout's formula is applied again.
    EXPECT_EQ(widthUnits(item(DITEM_GroupBox, CONFORMPREVIEW_ELEMENT_FRAME)),
              (mdlDialog_toDCoord(window, 600) - 24) / 2 - 6);
    mdlDialog_close(window);
    // Closing ends the life of the old window, so the pointer is taken anew. The width of 600
    // pixels now comes from the remembered size and not from the 300 units of a first opening.
    window = mdlDialog_open(nullptr, CONFORMPREVIEW_DIALOG);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->extent.corner.x - window->extent.origin.x, 600);
}

}  // namespace
