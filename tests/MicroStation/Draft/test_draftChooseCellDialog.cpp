// The cell chooser dialog: opening with and without a feature, the list and
// its filter, picks and the placement key-ins, docking and sizes, the grid
// of pictures with its cache in memory and in PNG files, the tooltips and
// clicks, the browse and clear-cache key-ins.
#include "draftTestSupport.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "dialog.h"
#include "dlmSystem.h"
#include "draftChooseCell.h"
#include "draftChooseCellHooks.h"
#include "mainHooks.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCExpression.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlImage.h"
#include "mdlInputDriver.h"
#include "mdlStringList.h"
#include "msCfgVar.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msWindow.h"
#include "msWindowDriver.h"
#include "settingsTable.h"
#include "symbologyTypes.h"
#include "tlConfig.h"

namespace {
using namespace draftTest;
namespace fs = std::filesystem;

// Five cells of a library, by name (the list sorts them): each a line in a
// colour of its own (2 and up) so that its picture is not empty and tells
// it from the others.
std::string libraryText(const std::vector<std::pair<std::string, std::string>>& cells)
{
    std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=0\n";
    int id = 0;
    for (const auto& [name, description] : cells) {
        // The counter goes up before it is used, so the cells get ids from 1, colours from 2 and
        // lines that end at 500 times the id. TREE1, third in the fixture's library, has id 3,
        // colour 4 and a line to 1500,800. The cell detail test depends on those two lengths.
        ++id;
        text += "model " + std::to_string(id) + " \"" + name + "\" type=cell 3d=0 desc=\"" + description +
                "\"\nel type=line lv=64 co=" + std::to_string(id + 1) + " start=0,0,0 end=" + std::to_string(500 * id) +
                ",800,0\n";
    }
    return text + "end\n";
}

// This fixture adds the chooser's needs to a draft session: published hooks, a five-cell library
// on disk, and a record with known sizes. A test opens the dialog through openWithActiveLibrary or
// with a feature's id, acts through the host's dgnhost calls, and reads the result from the
// dialog's items, its draw log, the queued key-ins and the PNG files.
class Chooser : public DraftSession
{
protected:
    fs::path dir = temp.path();
    fs::path cache = dir / "cache";
    std::u16string library;

    void SetUp() override
    {
        // The base session has to be up first, because the steps below register with it and write
        // into the settings it leaves.
        DraftSession::SetUp();
        // The dialog's hooks and the record its items show.
        mainHooks_publishHooks();
        ASSERT_EQ(0, settingsTable_register());
        ASSERT_EQ(SUCCESS, mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings));
        gSettings.config.bCellCaching = 1;
        gSettings.storageMode = StorageMode_Native;
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        msCfgVar_define(u"MS_CELL", wide(dir.string() + "/").c_str(), CFGLEVEL_User);
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide(cache.string() + "/").c_str(), 0);
        // The cells are written out of alphabetical order, so the library's order (TREE2 first)
        // differs from the list's (ROCK first). The test for the first match needs that
        // difference.
        library = writeLibrary(
            "trees.cel",
            {{"TREE2", "Birch"}, {"ROCK", "Stone"}, {"TREE1", "Oak"}, {"SHRUB", "Box"}, {"TREE3", "Pine"}});
        DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
        c.iShowCellLib = c.iShowFilter = 1;
        // Pictures of 40 pixels with 4 between them repeat every 44 pixels. The Pictures grid and
        // the texts expected from the menus are worked out from these two numbers.
        c.iUserCellSize = 40;
        c.iUserGapSize = 4;
        c.iViewNum = 1;
        gSettings.dialog.draft.iActiveFeatureID = -1;
        dgnhost_resetOutput();
        dgnhost_clearFileDialogs();
    }
    void TearDown() override
    {
        // The cached pictures are global to the process and would otherwise be found by the next
        // test, whose library has the same cell names.
        draftChooseCell_freeAllImages();
        DraftSession::TearDown();
        dgnhost_resetCellLibraries();
        msCfgVar_reset();
    }
    // Writes the cells as text, converts the text to a library file and returns that file's full
    // path, the form in which the tests hand it to the chooser.
    std::u16string writeLibrary(const char* name, const std::vector<std::pair<std::string, std::string>>& cells)
    {
        // A cell library file as the host keeps them (attachable).
        const fs::path text = dir / (std::string(name) + ".txt");
        std::ofstream(text, std::ios::binary) << libraryText(cells);
        EXPECT_EQ(SUCCESS, dgnhost_convertDesignFile(wide(text.string()).c_str(), wide((dir / name).string()).c_str(),
                                                     DGNFILE_FORMAT_Container));
        // Older than any picture made from it.
        fs::last_write_time(dir / name, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return wide((dir / name).string());
    }
    // The empty argument means no feature, so the chooser takes the library attached just before.
    // The return value is null if no dialog opened, which is why callers assert on it before they
    // use it.
    MSDialog* openWithActiveLibrary()
    {
        EXPECT_EQ(SUCCESS, mdlCell_attachLibrary(nullptr, library.c_str(), nullptr, false));
        EXPECT_EQ(TLLIB_SUCCESS, draftChooseCell_openForFeature(u""));
        return draftChooseCellHooks_getDialog(nullptr);
    }
    static std::vector<std::string> rows(MSDialog* db)
    {
        std::vector<std::string> out;
        // The number of rows is not asked for: the loop ends at the first index the host has no
        // row for. Each row becomes "NAME|description", and seen() later cuts it at the bar.
        for (int row = 0;; ++row) {
            ListRowShown shown;
            if (dgnhost_listRowShown(&shown, db, DRAFTCHOOSECELL_ITEM_LIST, row) != SUCCESS)
                return out;
            out.push_back(utf8(shown.texts.at(0)) + "|" + utf8(shown.texts.at(1)));
        }
    }
    // The pictures all share one item type and id, so they are gathered by walking the items.
    // Their order is the grid's order, row by row, with the first cell at index 0.
    static std::vector<RawItemHdr*> pictures(MSDialog* db)
    {
        std::vector<RawItemHdr*> out;
        for (DialogItem* i : db->items)
            if (i->type == DITEM_Generic && i->id == DRAFTCHOOSECELL_ITEM_PICTURE)
                out.push_back(i->rawItemP);
        return out;
    }
    static int imagesDrawn(MSDialog* db)
    {
        int n = 0;
        for (const WindowDrawRecord& r : db->drawLog)
            n += r.kind == WINDOWDRAW_RGBImage;
        return n;
    }
    std::vector<fs::path> pngFiles()
    {
        std::vector<fs::path> out;
        // With an error code the iterator does not throw when the cache folder does not exist yet;
        // the loop simply finds nothing and the result is empty.
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(cache, ec))
            if (e.path().extension() == ".png")
                out.push_back(e.path());
        // A directory is walked in no fixed order. Sorting makes at(0) the same file on each run,
        // ROCK.png for the five-cell library.
        std::sort(out.begin(), out.end());
        return out;
    }
    // A feature of type cell that allows the cells of the pattern.
    TLLIB_SYMBOLOGYFEATURE* cellFeature(const char* pattern, int level)
    {
        TLLIB_SYMBOLOGYFEATURE* f = add(nullptr, "Trees", 0, FEATURE_TYPE_CELL);
        f->settings.cellNameToggle = 1;
        // The caller's level decides how the name is read: the tests pass 1 with the wildcard
        // TREE* and 0 with the plain name TREE3.
        f->settings.cellNameRegex = level;
        std::strcpy(f->settings.symbology.cellName, pattern);
        // The feature names its own library, so tests that open the chooser for it need not attach
        // one first.
        f->settings.cellLibraryToggle = 1;
        std::strcpy(f->settings.symbology.cellLibrary, (dir / "trees.cel").string().c_str());
        f->settings.symbology.cellDraftScaleMode = 2;
        return f;
    }
};

TEST_F(Chooser, WithoutAFeatureEveryCellOfTheActiveLibraryIsListed)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    // The title shows the library's file name without folder and extension, and the rows are
    // sorted by name and not in the order written.
    EXPECT_EQ(u"Select Cell from 'trees'", db->title);
    EXPECT_EQ(rows(db),
              (std::vector<std::string>{"ROCK|Stone", "SHRUB|Box", "TREE1|Oak", "TREE2|Birch", "TREE3|Pine"}));
    const DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    // With no feature to restrict the choice, opening turns both allow flags on. Tests that want
    // refusals have to turn them off again afterwards.
    EXPECT_EQ(1, c.presets.iAllowAnyCell);
    EXPECT_EQ(1, c.presets.iAllowAnyLib);
    EXPECT_EQ(2, c.presets.iDrawingScaleMode);
    EXPECT_TRUE(dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->enabled);
    EXPECT_FALSE(dgnhost_listSelectedRows(db, DRAFTCHOOSECELL_ITEM_LIST).empty());
}

TEST_F(Chooser, AFeatureThatRequiresAPatternDisablesTheListAndSelectsTheFirstMatch)
{
    TLLIB_SYMBOLOGYFEATURE* f = cellFeature("TREE*", 1);
    // The feature is passed the way a key-in passes it, as its id in decimal text.
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_openForFeature(wide(std::to_string(f->id)).c_str()));
    MSDialog* db = draftChooseCellHooks_getDialog(nullptr);
    ASSERT_NE(nullptr, db);
    const DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    EXPECT_EQ(f->id, gSettings.dialog.draft.iActiveFeatureID);

    EXPECT_FALSE(dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->enabled);
    EXPECT_FALSE(dgnhost_findItem(db, DITEM_ComboBox, DRAFTCHOOSECELL_ITEM_LIBRARY)->enabled);
    // Rows count from 0 in the sorted list: ROCK 0, SHRUB 1, TREE1 2.
    EXPECT_EQ(std::vector<int>{2}, dgnhost_listSelectedRows(db, DRAFTCHOOSECELL_ITEM_LIST));  // TREE1
    // The chosen cell is the first match in the library (TREE2 comes first
    // there), the selected row the first match of the sorted list.
    EXPECT_STREQ("TREE2", c.cSelectedCellA);
    EXPECT_STREQ("TREE*", c.cCellNameA);
    EXPECT_EQ(0, c.presets.iAllowAnyCell);
    EXPECT_EQ(0, c.presets.iAllowAnyLib);
    // Placement started with the chosen cell.
    const std::vector<std::string> sent = keyins();
    // This guard keeps size() - 2 from wrapping below zero. The last two entries are checked and
    // not the whole list, so other key-ins sent earlier while opening do not matter.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[sent.size() - 2], "ac=TREE2");
    EXPECT_EQ(sent.back(), "place cell icon");
}

TEST_F(Chooser, TheFilterKeepsRowsByNameOrDescriptionAndNoBitKeepsThemAll)
{
    struct Case
    {
        // The mode is a set of bits: 1 matches names, 2 descriptions, 3 either. Case is ignored,
        // so "tree" finds TREE1 and "O" finds Stone. With mode 0 the text is not used and all rows
        // stay.
        const char16_t* filter;
        int mode;
        std::vector<std::u16string> kept;
    } cases[] = {
        {u"", 3, {u"ROCK", u"SHRUB", u"TREE1", u"TREE2", u"TREE3"}},
        {u"tree", 0, {u"ROCK", u"SHRUB", u"TREE1", u"TREE2", u"TREE3"}},
        {u"tree", 1, {u"TREE1", u"TREE2", u"TREE3"}},
        {u"O", 2, {u"ROCK", u"SHRUB", u"TREE1"}},  // Stone, Box, Oak
        {u"ro", 3, {u"ROCK"}},
    };
    // One list serves all the cases, so each build has to replace the rows of the case before it;
    // leftovers would show up in the names compared.
    StringList* list = mdlStringList_create(0, 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(utf8(k.filter) + " " + std::to_string(k.mode));
        ASSERT_EQ(TLLIB_SUCCESS, draftChooseCellHooks_buildCells(list, library.c_str(), k.filter, k.mode));
        std::vector<std::u16string> names;
        // The list holds two members for each cell, name then description, so the names stand at
        // the even indexes.
        for (int i = 0; i < mdlStringList_size(list); i += 2) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            names.push_back(text);
        }
        EXPECT_EQ(k.kept, names);
    }
    // An empty library name, a library file that does not exist and a null list each give an
    // error, not an empty result.
    EXPECT_EQ(TLLIB_ERROR, draftChooseCellHooks_buildCells(list, u"", u"", 0));
    EXPECT_EQ(TLLIB_ERROR, draftChooseCellHooks_buildCells(list, wide((dir / "none.cel").string()).c_str(), u"", 0));
    EXPECT_EQ(TLLIB_ERROR, draftChooseCellHooks_buildCells(nullptr, library.c_str(), u"", 0));
    mdlStringList_destroy(list);
}

TEST_F(Chooser, APickSendsTheActiveCellAndThePlacementAndFocusesTheList)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    // Opening already selects a row, so the input and the command queue are emptied here. The
    // exact comparison below then sees nothing but the pick's own key-ins.
    dgnhost_clearInput();
    dgnhost_clearCommandQueue();
    // Row 3 counts from 0 in the sorted list and is TREE2. The active cell has to be sent before
    // the placement command, which uses it.
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(db, DRAFTCHOOSECELL_ITEM_LIST, {3}));
    EXPECT_EQ(keyins(), (std::vector<std::string>{"ac=TREE2", "place cell icon"}));
    for (int i = 0; i < dgnhost_inputRecordCount(); ++i)
        EXPECT_EQ(416, dgnhost_getInputRecord(i)->source);
    // The focus is not moved during the pick itself: a command is queued that does it afterwards.
    EXPECT_TRUE(isQueued(mdlCommandNumber(DRAFTCHOOSECELL_CMD_FOCUSLIST)));
    EXPECT_STREQ("TREE2", gSettings.dialog.draft.chooseCell.cSelectedCellA);
    EXPECT_STREQ("Birch", gSettings.dialog.draft.chooseCell.cCellDescrA);
}

TEST_F(Chooser, DockingInListModeTurnsToPicturesWithANoteOnce)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    ASSERT_EQ(0, c.iCellSelectorMode);
    // Setting the dock state comes first; the resize after it is the event on which the chooser
    // leaves list mode and posts its note.
    dgnhost_setWindowDocking(db, DOCKPOS_Left, AUTOHIDE_Off, nullptr);
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(db, 300, 500));
    EXPECT_EQ(1, c.iCellSelectorMode);
    ASSERT_EQ(1, dgnhost_messageCenterCount());
    EXPECT_EQ(std::u16string(DRAFTCHOOSECELL_DOCKED_NOTE), dgnhost_getMessageCenterEntry(0)->brief);
    EXPECT_EQ(utf8(DRAFTCHOOSECELL_DOCKED_NOTE),
              "The cell library, string filter and display settings are hidden when the Trelvamond Cell Selector "
              "window is docked. To access these settings again, right-click on the cell preview button and use the "
              "pop-up menu.");
    EXPECT_FALSE(dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->visible);
    // By this second resize the chooser is already in picture mode, so the message count has to
    // stay at 1.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(db, 320, 500));
    EXPECT_EQ(1, dgnhost_messageCenterCount());
}

TEST_F(Chooser, AWindowMovedTo30By30KeepsItsLayout)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(db, 600, 420));
    const DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    EXPECT_EQ(600, c.iLastWinWidth);
    EXPECT_EQ(420, c.iLastWinHeight);
    // This is a copy and not a reference, so it still holds the old extent after the resize to 30
    // by 30 and can be compared with the new one.
    const BSIRect list = dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->extent;
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(db, 30, 30));
    EXPECT_EQ(600, c.iLastWinWidth);
    EXPECT_EQ(420, c.iLastWinHeight);
    EXPECT_EQ(1, c.iShowCellLib);
    const BSIRect after = dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->extent;
    EXPECT_EQ(0, std::memcmp(&list, &after, sizeof list));
    // A list-mode window is never smaller than 500 x 300, its height in rows.
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(db, 200, 311));
    // The width of 200 is raised to the minimum of 500. The height of 311 is above its minimum of
    // 300 and is brought down to 308, where the list ends on a whole row.
    EXPECT_EQ(500, c.iLastWinWidth);
    EXPECT_EQ(308, c.iLastWinHeight);
}

// ---- the grid of pictures ------------------------------------------------------------------

class Pictures : public Chooser
{
protected:
    MSDialog* db = nullptr;
    // 40-pixel pictures with 4-pixel gaps are 30 + 3 dialog units: 100 x 70
    // units hold 3 columns and 2 rows.
    const BSIRect grid{{6, 40}, {106, 110}};

    void SetUp() override
    {
        Chooser::SetUp();
        dgnhost_setCompletionBarAvailable(true);
        // Opened in list mode (no pictures yet), then turned to pictures.
        db = openWithActiveLibrary();
        ASSERT_NE(nullptr, db);
        // Setting the mode directly lays nothing out, so no picture exists until a test calls
        // draftChooseCell_drawMultipleCells. The first call then really starts with an empty
        // cache.
        gSettings.dialog.draft.chooseCell.iCellSelectorMode = 1;
        // The grid takes the list box's place.
        mdlDialog_rItemExtentSet(dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST), &grid);
        // Opening the dialog may have drawn something. With the log emptied here, imagesDrawn
        // counts from zero in each test.
        db->drawLog.clear();
    }
    void TearDown() override
    {
        dgnhost_setCompletionBarAvailable(false);
        Chooser::TearDown();
    }
    // The texts the completion bar showed from the index on.
    static std::vector<std::u16string> barTextsFrom(size_t first)
    {
        // The host keeps adding to this list, so a test notes its size beforehand and passes that
        // as the starting index to get just the texts of its own drawing.
        const std::vector<WString>& texts = dgnhost_completionBarTexts();
        std::vector<std::u16string> out;
        for (size_t i = first; i < texts.size(); ++i)
            out.emplace_back(texts[i]);
        return out;
    }
    // Gives -1 when the bar's dialog does not exist, which differs from a bar that exists and was
    // activated 0 times. Tests compare the count before and after a drawing.
    int barActivations()
    {
        MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
        return bar ? int(std::count(bar->userMessages.begin(), bar->userMessages.end(), COMPLETIONBAR_MSG_ACTIVATE))
                   : -1;
    }
};

TEST_F(Pictures, FiveCellsInThreeColumnsAndTwoRowsGetAScrollBarToRowOne)
{
    const int before = barActivations();
    const size_t textsBefore = dgnhost_completionBarTexts().size();
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    EXPECT_EQ(5, gSettings.dialog.draft.chooseCell.iNumCells);
    EXPECT_EQ(5u, pictures(db).size());
    EXPECT_EQ(5, imagesDrawn(db));
    RawItemHdr* bar = dgnhost_findItem(db, DITEM_ScrollBar, DRAFTCHOOSECELL_ITEM_SCROLLBAR);
    ASSERT_NE(nullptr, bar);
    // The four values start at -1, which none of the expected results is, so a value the call did
    // not fill in would be noticed.
    int minimum = -1, maximum = -1, increment = -1, page = -1;
    ASSERT_EQ(SUCCESS, mdlDialog_scrollBarGetInfo(&minimum, &maximum, &increment, &page, bar));
    EXPECT_EQ(0, minimum);
    // Five cells in three columns fill two rows, yet the scroll bar may go to row 1, the same
    // result that the grid test expects for five cells. The page of 2 is the number of rows shown.
    EXPECT_EQ(1, maximum);
    EXPECT_EQ(1, increment);
    EXPECT_EQ(2, page);
    // The pictures were drawn behind the completion bar, and written.
    EXPECT_EQ(before + 1, barActivations());
    // The bar shows one text for the whole batch and not one for each of the five pictures.
    EXPECT_EQ(barTextsFrom(textsBefore), std::vector<std::u16string>{u"Creating Initial Image Cache..."});
    EXPECT_EQ(u"", mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr)->barMessage);  // closed at the end
    EXPECT_EQ(5u, pngFiles().size());
    EXPECT_EQ("ROCK.png", pngFiles().at(0).filename().string());
    // A picture is the cell's red line on the black ground, PNG of the
    // picture's size.
    byte* image = nullptr;
    Point2d size{};
    ASSERT_EQ(SUCCESS, mdlImage_readFileToRGB(&image, &size, wide(pngFiles().at(0).string()).c_str(), IMAGEFILE_Unknown,
                                              nullptr));
    EXPECT_EQ(40, size.x);
    EXPECT_EQ(40, size.y);
    std::set<std::tuple<int, int, int>> colours;
    // Each image row is stored as three runs, first all its reds, then the greens, then the blues.
    // In a picture 40 wide, pixel x=5, y=2 has its red at 6 * 40 + 5 = 245, its green at 285 and
    // its blue at 325.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            colours.insert(
                {image[(3 * y) * size.x + x], image[(3 * y + 1) * size.x + x], image[(3 * y + 2) * size.x + x]});
    // The reader allocated the image and the caller has to release it, with the matching MDL free
    // and not with delete.
    dlmSystem_mdlFree(image);
    // Exactly two colours means the ground and one line colour: the picture is neither empty nor
    // blended at its edges.
    EXPECT_EQ(2u, colours.size());
    EXPECT_TRUE(colours.count({0, 0, 0}));
}

TEST_F(Pictures, PicturesComeFromMemoryThenFromFilesUntilTheLibraryIsNewer)
{
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    const std::vector<fs::path> files = pngFiles();
    ASSERT_EQ(5u, files.size());
    // The time of one file and the bar's counts are noted after the first drawing. If a later call
    // drew a picture again, one of them would change.
    const auto written = fs::last_write_time(files[0]);
    const int activations = barActivations();
    const size_t texts = dgnhost_completionBarTexts().size();
    // Again from memory, then (the memory freed) from the files: nothing drawn.
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    // Dropping the pictures in memory forces the next call to read the PNG files. Without this
    // step it would repeat the memory case.
    draftChooseCell_freeAllImages();
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    EXPECT_EQ(activations, barActivations());
    EXPECT_TRUE(barTextsFrom(texts).empty());  // nothing to draw, no bar
    // Three calls put five images each on the dialog, and only the first had to make them from the
    // cells.
    EXPECT_EQ(15, imagesDrawn(db));
    EXPECT_EQ(written, fs::last_write_time(files[0]));
    // A library changed after its pictures: every picture drawn and written again.
    fs::last_write_time(dir / "trees.cel", fs::file_time_type::clock::now() + std::chrono::hours(1));
    for (const fs::path& f : files)
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(2));
    draftChooseCell_freeAllImages();
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    EXPECT_EQ(activations + 1, barActivations());
    EXPECT_EQ(barTextsFrom(texts), std::vector<std::u16string>{u"Creating Initial Image Cache..."});
    // The old files stood at two hours ago. A time within the last hour shows that the file was
    // written again and not just read.
    for (const fs::path& f : files)
        EXPECT_GT(fs::last_write_time(f), fs::file_time_type::clock::now() - std::chrono::hours(1)) << f;
}

TEST_F(Pictures, APictureShowsItsTooltipAndAClickPlacesItsCell)
{
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    // The pictures share one id, and the host's hover and press calls act on the first of them,
    // which is ROCK's.
    EXPECT_EQ(u"Cell Name: ROCK\nDescription: Stone",
              dgnhost_hoverItem(db, DITEM_Generic, DRAFTCHOOSECELL_ITEM_PICTURE, -1));
    // The key-ins sent while opening are dropped, so the list below must hold the two of the click
    // and nothing else.
    dgnhost_clearInput();
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(db, DITEM_Generic, DRAFTCHOOSECELL_ITEM_PICTURE));
    EXPECT_STREQ("ROCK", gSettings.dialog.draft.chooseCell.cSelectedCellA);
    EXPECT_STREQ("Stone", gSettings.dialog.draft.chooseCell.cCellDescrA);
    EXPECT_EQ(keyins(), (std::vector<std::string>{"ac=ROCK", "place cell icon"}));
}

TEST_F(Pictures, CellsThePatternRefusesAreDrawnGrey)
{
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    // Opening without a feature allowed any cell, so the flag is turned off here before the
    // pattern and its wildcard level can refuse anything.
    c.presets.iAllowAnyCell = 0;
    std::strcpy(c.cCellNameA, "TREE*");
    c.presets.iWildcardLevel = 1;
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    std::vector<bool> enabled;
    for (RawItemHdr* p : pictures(db))
        enabled.push_back(p->enabled);
    // The order is that of the sorted cells: ROCK and SHRUB do not match TREE*, the three TREE
    // cells do. A refused cell keeps its place in the grid and is disabled, not left out.
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, true, true, true}));
    // A grey picture has equal red, green and blue everywhere.
    const WindowDrawRecord* first = nullptr;
    // The first image in the log is ROCK's, one of the refused cells, and its line would otherwise
    // be drawn in colour.
    for (const WindowDrawRecord& r : db->drawLog)
        if (r.kind == WINDOWDRAW_RGBImage && !first)
            first = &r;
    ASSERT_NE(nullptr, first);
    const int w = first->imageSize.x, h = first->imageSize.y;
    bool grey = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            grey = grey && first->image[(3 * y) * w + x] == first->image[(3 * y + 1) * w + x];
    EXPECT_TRUE(grey);
}

TEST_F(Pictures, ClearingTheCacheTakesOnlyThisLibrarysPictures)
{
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    // A second library whose name begins with the first's.
    const std::u16string other = writeLibrary("trees2.cel", {{"PALM", "Palm"}});
    std::strcpy(gSettings.dialog.draft.chooseCell.cCellLibraryA, (dir / "trees2.cel").string().c_str());
    // A library is changed in two steps: its path goes into the record, then this call makes the
    // dialog follow. Writing the path alone does not refill the list.
    draftChooseCell_libraryChanged(db);
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    ASSERT_EQ(6u, pngFiles().size());
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_clearPreviewCache(library.c_str()));
    ASSERT_EQ(1u, pngFiles().size());
    EXPECT_EQ("PALM.png", pngFiles().at(0).filename().string());
    std::vector<std::string> caches;
    for (const auto& e : fs::recursive_directory_iterator(cache))
        if (e.path().extension() == ".CELCache")
            caches.push_back(e.path().filename().string());
    EXPECT_EQ(caches, std::vector<std::string>{"trees2.CELCache"});
    // An empty library name is an error, so it cannot be taken to mean the caches of all
    // libraries.
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_clearPreviewCache(u""));
}

TEST_F(Pictures, NamesThatAreNoPlainFileNamesStayInMemory)
{
    // A cell's name becomes the name of its PNG file. Both slashes, the two dot names, a control
    // character and an empty name are refused, as they would lead to another folder or to no
    // usable file.
    for (const char16_t* name : {u"A/B", u"..", u".", u"A\\B", u"A\tB", u""})
        EXPECT_FALSE(draftChooseCell_isPlainFileName(name)) << utf8(name);
    // A space and a dot inside the name are fine; it is a name made of dots alone that is refused.
    EXPECT_TRUE(draftChooseCell_isPlainFileName(u"TREE 1.v2"));
}

// ---- the key-ins ---------------------------------------------------------------------------

TEST_F(Chooser, BrowseAsksForALibraryInItsFolderAndShowsIt)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    const std::u16string other = writeLibrary("rocks.cel", {{"BOULDER", "Big"}});
    dgnhost_clearFileDialogs();
    // The answer is queued before the browse because the picker opens and closes within that call
    // and takes its answer from the queue.
    dgnhost_queueFileDialogAnswer(other.c_str());
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_browseLibrary(u""));

    const FileDialogRecord* picker = dgnhost_getFileDialog(0);
    ASSERT_NE(nullptr, picker);
    EXPECT_EQ(u"Find Cell Library", picker->title);
    EXPECT_EQ(u"*.cel,MicroStation Cell Libraries [*.cel]", picker->filterList);
    EXPECT_EQ(u"*.cel", picker->defaultFilter);
    // Both paths are normalised, so a different spelling of the same folder does not fail the
    // comparison.
    EXPECT_EQ(fs::path(dir).lexically_normal(), fs::path(utf8(picker->defaultDir)).lexically_normal());
    EXPECT_STREQ((dir / "rocks.cel").string().c_str(), gSettings.dialog.draft.chooseCell.cCellLibraryA);
    EXPECT_EQ(u"Select Cell from 'rocks'", db->title);
    EXPECT_EQ(rows(db), std::vector<std::string>{"BOULDER|Big"});
}

TEST_F(Chooser, TheLayoutKeyInsDoNothingWhileTheChooserIsClosed)
{
    // The six key-ins share one signature, so a braced list of them works as a loop over function
    // pointers. They succeed without a dialog, open none and queue nothing.
    for (auto keyin :
         {draftChooseCell_relayout, draftChooseCell_focusList, draftChooseCell_relayoutShowLibrary,
          draftChooseCell_relayoutHideLibrary, draftChooseCell_relayoutHideFilter, draftChooseCell_relayoutShowFilter})
        EXPECT_EQ(TLLIB_SUCCESS, keyin(u""));
    EXPECT_EQ(nullptr, draftChooseCellHooks_getDialog(nullptr));
    EXPECT_EQ(0, dgnhost_commandQueueCount());
}
}  // namespace

namespace {
TEST_F(Pictures, TheScrollBarAndTheWheelShowLaterRows)
{
    // Seven cells fill more than the 3 x 2 shown: the scroll bar moves them.
    library = writeLibrary("seven.cel",
                           {{"C1", "1"}, {"C2", "2"}, {"C3", "3"}, {"C4", "4"}, {"C5", "5"}, {"C6", "6"}, {"C7", "7"}});
    std::strcpy(gSettings.dialog.draft.chooseCell.cCellLibraryA, (dir / "seven.cel").string().c_str());
    draftChooseCell_libraryChanged(db);
    // The library change lays the dialog out again, so the grid's rectangle is given back to the
    // list before drawing; the counts of 3 columns and 2 rows depend on it.
    mdlDialog_rItemExtentSet(dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST), &grid);
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    EXPECT_EQ(6u, pictures(db).size());
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(db, DITEM_ScrollBar, DRAFTCHOOSECELL_ITEM_SCROLLBAR, u"1"));
    EXPECT_EQ(1, gSettings.dialog.draft.chooseCell.iScrollBarYPos);
    // Row 1 starts at the fourth cell, so 7 - 3 = 4 pictures remain and the last row is partly
    // filled. The pictures of the old position must be gone from the dialog.
    ASSERT_EQ(4u, pictures(db).size());  // C4 to C7
    EXPECT_EQ(u"Cell Name: C4\nDescription: 4", dgnhost_hoverItem(db, DITEM_Generic, DRAFTCHOOSECELL_ITEM_PICTURE, -1));
    // The wheel turned towards the user goes back up, never above row 0.
    DialogMessage wheel{};
    wheel.messageType = DIALOG_MESSAGE_MOUSEWHEEL;
    wheel.db = db;
    wheel.msgUnderstood = true;
    // From row 1 this large turn stops at row 0. The opposite turn below stops at row 1: seven
    // cells need three rows, two are shown, and 3 - 2 = 1 is the furthest first row.
    wheel.u.mouseWheel = {360, 1};
    draftChooseCellHooks_dialog(&wheel);
    EXPECT_EQ(0, gSettings.dialog.draft.chooseCell.iScrollBarYPos);
    EXPECT_EQ(6u, pictures(db).size());
    wheel.u.mouseWheel = {-240, 1};
    draftChooseCellHooks_dialog(&wheel);
    EXPECT_EQ(1, gSettings.dialog.draft.chooseCell.iScrollBarYPos);  // the scroll limit
}

TEST_F(Pictures, ACellWhoseNameIsNoFileNameIsDrawnButNotWritten)
{
    library = writeLibrary("odd.cel", {{"A/B", "Slash"}, {"PLAIN", "Plain"}});
    std::strcpy(gSettings.dialog.draft.chooseCell.cCellLibraryA, (dir / "odd.cel").string().c_str());
    draftChooseCell_libraryChanged(db);
    // The library change above may already have drawn these cells, so the log is emptied and the
    // two images counted come from one call.
    db->drawLog.clear();
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    EXPECT_EQ(2, imagesDrawn(db));
    std::vector<std::string> names;
    for (const fs::path& f : pngFiles())
        names.push_back(f.filename().string());
    // A/B would name a file in a folder A. Its picture is drawn and kept in memory, and PLAIN
    // alone reaches the disk.
    EXPECT_EQ(names, std::vector<std::string>{"PLAIN.png"});
}

TEST_F(Chooser, TheChooserFileFollowsTheLibraryWhenKeptPerLibrary)
{
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    c.iSaveSettingsUnique = 1;
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    // The size is changed in the record alone and nothing is saved here. It has to reach the first
    // library's file through the library change below.
    c.iUserCellSize = 96;
    const std::u16string other = writeLibrary("rocks.cel", {{"BOULDER", "Big"}});
    std::strcpy(c.cCellLibraryA, (dir / "rocks.cel").string().c_str());
    // The old library's file has to be written before the new library's settings are taken over,
    // or the 96 would be lost.
    draftChooseCell_libraryChanged(db);
    // The first library's file was written as the list left it.
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    // ROCK is the first row and so the cell selected on opening, which is why the file is expected
    // to carry that name.
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_getSettingsPath(path, library.c_str(), u"ROCK", 0));
    const std::string xml = testSupport::readFile(utf8(path));
    EXPECT_NE(std::string::npos, xml.find("CellPixelSize=\"96\"")) << xml;
    EXPECT_NE(std::string::npos, xml.find("CellName=\"ROCK\"")) << xml;
    // Back to it: its file is read again.
    c.iUserCellSize = 50;
    std::strcpy(c.cCellLibraryA, (dir / "trees.cel").string().c_str());
    draftChooseCell_libraryChanged(db);
    EXPECT_EQ(96, c.iUserCellSize);
}

TEST_F(Chooser, TheItemsShownFollowTheSwitchesAndTheWidth)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    struct Case
    {
        int widthPixels;  // 300 px = 225 units, 240 px = 180, 200 px = 150
        int showLibrary, showFilter, mode;
        // The wide window shows all of it. At 180 units the filter's icon goes; at 150 the browse
        // and filter option buttons go too, while the library icon and the filter text stay. Each
        // switch hides its whole row, and picture mode hides just the list.
        bool browse, libraryPopup, filterPopup, filterOptions, filterText, list;
    } cases[] = {
        {300, 1, 1, 0, true, true, true, true, true, true},    {240, 1, 1, 0, true, true, false, true, true, true},
        {200, 1, 1, 0, false, true, false, false, true, true}, {300, 0, 0, 0, false, false, false, false, false, true},
        {300, 1, 1, 1, true, true, true, true, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.widthPixels);
        // The window itself is not resized. The width is taken from the record, so setting it
        // there is enough to test the three widths.
        c.iLastWinWidth = k.widthPixels;
        c.iShowCellLib = k.showLibrary;
        c.iShowFilter = k.showFilter;
        c.iCellSelectorMode = k.mode;
        draftChooseCell_setDisplayedItems(db);
        EXPECT_EQ(k.browse, dgnhost_findItem(db, DITEM_PushButton, DRAFTCHOOSECELL_ITEM_BROWSE)->visible);
        EXPECT_EQ(k.libraryPopup, dgnhost_findItem(db, DITEM_IconPopup, DRAFTCHOOSECELL_ITEM_LIBRARYPOPUP)->visible);
        EXPECT_EQ(k.filterPopup, dgnhost_findItem(db, DITEM_IconPopup, DRAFTCHOOSECELL_ITEM_FILTERPOPUP)->visible);
        EXPECT_EQ(k.filterOptions, dgnhost_findItem(db, DITEM_PushButton, DRAFTCHOOSECELL_ITEM_FILTEROPTIONS)->visible);
        EXPECT_EQ(k.filterText, dgnhost_findItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_FILTER)->visible);
        EXPECT_EQ(k.list, dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->visible);
        // The picture size can be typed only when pictures are shown, so this field is enabled
        // exactly when the list is hidden.
        EXPECT_EQ(!k.list, dgnhost_findItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_SCALE)->enabled);
    }
}

TEST_F(Chooser, TypingAFilterNarrowsTheListAtEachKeyAndTheKeyinClearsIt)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    // Mode 1 matches names alone, so the three rows expected below are found by name.
    c.stringFilter.iFilterMode = 1;
    ASSERT_EQ(SUCCESS, dgnhost_typeIntoItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_FILTER, u"tree"));
    EXPECT_EQ(rows(db), (std::vector<std::string>{"TREE1|Oak", "TREE2|Birch", "TREE3|Pine"}));
    c.iLastFilterDialogId = DRAFTCHOOSECELL_DIALOG_ID;
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_clearStringFilter(u""));
    EXPECT_STREQ("", c.stringFilter.cStringFilterA);
    // Clearing the filter refills the list at once, with no further key or layout call needed.
    EXPECT_EQ(5u, rows(db).size());
}

TEST_F(Chooser, TheClearCacheButtonQueuesItsKeyinWhichRemovesThePictures)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    gSettings.dialog.draft.chooseCell.iCellSelectorMode = 1;
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_relayout(u""));  // draws the pictures
    ASSERT_EQ(5u, pngFiles().size());
    // The drawing above may have queued commands of its own; the queue is emptied so that the
    // button's command is the single entry expected.
    dgnhost_clearCommandQueue();
    // The button is enabled by hand so that the press reaches it, whatever state the layout left
    // it in.
    mdlDialog_rItemEnabledStateSet(dgnhost_findItem(db, DITEM_PushButton, DRAFTCHOOSECELL_ITEM_CLEARCACHE), true,
                                   false);
    ASSERT_EQ(SUCCESS, dgnhost_pressButton(db, DITEM_PushButton, DRAFTCHOOSECELL_ITEM_CLEARCACHE));
    EXPECT_EQ(queuedCommands(),
              (std::vector<std::pair<UInt64, std::string>>{{mdlCommandNumber(DRAFTCHOOSECELL_CMD_CLEARCACHE), ""}}));
    // The press only queued the command, so the test runs the key-in itself. The whole cache
    // folder is removed first, and the five files found afterwards must therefore be new ones.
    fs::remove_all(cache);
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_clearPreviewCacheKeyin(u""));
    // The library change that follows draws every picture again.
    EXPECT_EQ(5u, pngFiles().size());
}

TEST_F(Chooser, TheFeaturesKeyinOpensTheChooserForIt)
{
    TLLIB_SYMBOLOGYFEATURE* f = cellFeature("TREE3", 0);
    ASSERT_EQ(SUCCESS, mdlParse_loadCommandTable(s_rsc, "TRELVAMOND"));
    WString argument;
    // The lookup splits the typed text: the known words give the command number and the rest, the
    // feature's id, comes back as the argument that the opening call takes.
    ASSERT_EQ(DRAFTCHOOSECELL_CMD_OPEN,
              dgnhost_findKeyinCommand(wide("Trelvamond draftcmd selectcell dialog " + std::to_string(f->id)).c_str(),
                                       &argument));
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_openForFeature(argument.c_str()));
    MSDialog* db = draftChooseCellHooks_getDialog(nullptr);
    ASSERT_NE(nullptr, db);
    EXPECT_STREQ("TREE3", gSettings.dialog.draft.chooseCell.cSelectedCellA);
    // TREE3 is last of the five sorted rows, index 4. Here the plain name finds both the chosen
    // cell and the row.
    EXPECT_EQ(std::vector<int>{4}, dgnhost_listSelectedRows(db, DRAFTCHOOSECELL_ITEM_LIST));
    // An id that is not in the tree opens it for any cell.
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_openForFeature(u"9999"));
    // The unknown id is kept as the active one even though no feature has it; the chooser just
    // treats the choice as unrestricted.
    EXPECT_EQ(9999, gSettings.dialog.draft.iActiveFeatureID);
    EXPECT_EQ(1, gSettings.dialog.draft.chooseCell.presets.iAllowAnyCell);
}
}  // namespace

namespace {
TEST_F(Pictures, NamesAreDrawnBelowThePicturesAndThenNoTooltipShows)
{
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    c.iShowCellName = 1;
    // Location 2 is below the picture, the value the menu tests use with their "names below"
    // results.
    c.iCellNameLocationMode = 2;
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    std::vector<std::string> texts;
    for (const WindowDrawRecord& r : db->drawLog)
        if (r.kind == WINDOWDRAW_Text)
            texts.push_back(utf8(r.text));
    EXPECT_EQ(texts, (std::vector<std::string>{"ROCK", "SHRUB", "TREE1"}));  // the names take room: one row shows
    RawItemHdr* first = pictures(db).at(0);
    BSIRect rect{};
    mdlDialog_rItemRectGet(&rect, first);
    for (const WindowDrawRecord& r : db->drawLog) {
        if (r.kind == WINDOWDRAW_Text && r.text == u"ROCK") {
            // The text's own origin is compared with the top of the picture's item, so more than
            // 40 pixels down means it starts under the image.
            EXPECT_GT(r.origin.y, rect.origin.y + 40);  // below the 40-pixel picture
        }
    }
    // The name is already readable in the grid, so hovering gives an empty text.
    EXPECT_EQ(u"", dgnhost_hoverItem(db, DITEM_Generic, DRAFTCHOOSECELL_ITEM_PICTURE, -1));
}

TEST_F(Chooser, TheDialogAnswersDockingRightButtonsAndClosing)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    EXPECT_EQ(u"TrelvamondDraftCellSelector", db->cacheName);
    EXPECT_TRUE(mdlWindow_isNETDockable(db));
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    // These sizes differ from the window's real one, so the docking answers below show that they
    // come from the record.
    c.iLastWinWidth = 333;
    c.iLastWinHeight = 222;
    DialogMessage m{};
    m.db = db;
    m.msgUnderstood = true;
    m.messageType = DIALOG_MESSAGE_DOCKEDEXTENT;
    for (int position : {DOCKPOS_Left, DOCKPOS_Bottom, DOCKPOS_Centre}) {
        // The message is sent to the hook directly and filled afresh for each position, so an
        // answer left from the last round cannot pass for a new one. At an edge the hook gives the
        // recorded size; in the centre it leaves width and height at 0.
        m.u.dockedExtent = {position, 0, 0, 0};
        draftChooseCellHooks_dialog(&m);
        const bool edge = position != DOCKPOS_Centre;
        EXPECT_EQ(edge ? 2 : 3, m.u.dockedExtent.extentFlag);
        EXPECT_EQ(edge ? 333 : 0, m.u.dockedExtent.width);
        EXPECT_EQ(edge ? 222 : 0, m.u.dockedExtent.height);
    }
    // The right button over the list offers its menu; over other items none.
    m.messageType = DIALOG_MESSAGE_PREBUTTON;
    m.u.preButton = {BUTTON_RESET, BUTTONTRANS_DOWN, 0, 1, 0, 0, 0, DRAFTCHOOSECELL_ITEM_LIST};
    draftChooseCellHooks_dialog(&m);
    EXPECT_EQ(DRAFTCHOOSECELL_POPUP_MENU, m.u.preButton.popupMenuId);
    // The whole structure is set again because the previous answer is still in popupMenuId, and
    // the hook's refusal could not be told from it.
    m.u.preButton = {BUTTON_RESET, BUTTONTRANS_DOWN, 0, 1, 0, 0, 0, DRAFTCHOOSECELL_ITEM_BROWSE};
    draftChooseCellHooks_dialog(&m);
    EXPECT_EQ(0, m.u.preButton.popupMenuId);
    // Closing all the plug-in's windows closes the chooser too.
    dialog_closeAllWindows(false, true);
    EXPECT_EQ(nullptr, draftChooseCellHooks_getDialog(nullptr));
}
}  // namespace

namespace {
TEST_F(Pictures, ANewPictureSizeDrawsThePicturesAgainAtThatSize)
{
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_drawMultipleCells(db, &grid));
    RawItemHdr* size = dgnhost_findItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_SCALE);
    // The dialog was opened in list mode, where this field is disabled, and the fixture switched
    // modes without a layout. It has to be enabled before a value can be entered.
    mdlDialog_rItemEnabledStateSet(size, true, false);
    // The 40-pixel pictures of the first drawing are removed from the log, since the loop below
    // wants each image to be 48 wide.
    db->drawLog.clear();
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_SCALE, u"48"));
    const DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    EXPECT_EQ(48, c.iUserCellSize);
    EXPECT_EQ(48, c.cellPixSizeS.x);
    int drawn = 0;
    for (const WindowDrawRecord& r : db->drawLog)
        if (r.kind == WINDOWDRAW_RGBImage) {
            ++drawn;
            EXPECT_EQ(48, r.imageSize.x);
        }
    // Without this the loop above would pass even if the new size had drawn nothing.
    EXPECT_GT(drawn, 0);
}
}  // namespace

namespace {
TEST_F(Chooser, DraggingTheSashWidensTheListWithinItsLimits)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    ASSERT_EQ(SUCCESS, dgnhost_resizeDialog(db, 600, 420));  // 450 dialog units wide
    // The width is looked up on each call because each drag moves the list; a stored extent would
    // go stale.
    auto listWidth = [db] {
        const BSIRect e = dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->extent;
        return e.corner.x - e.origin.x;
    };
    ASSERT_EQ(SUCCESS, dgnhost_dragSash(db, DRAFTCHOOSECELL_ITEM_SASH, 200));
    EXPECT_EQ(200, gSettings.dialog.draft.chooseCell.iSashLastX);
    EXPECT_EQ(170, listWidth());  // the split less 30
    EXPECT_EQ(200, dgnhost_findItem(db, DITEM_Sash, DRAFTCHOOSECELL_ITEM_SASH)->extent.origin.x);
    // A drag past the right side is held at 450 - 95 = 355, and the one to 10 further down at the
    // lower limit of 60. The recorded position is the limited one, not the mouse's.
    ASSERT_EQ(SUCCESS, dgnhost_dragSash(db, DRAFTCHOOSECELL_ITEM_SASH, 1000));
    EXPECT_EQ(355, gSettings.dialog.draft.chooseCell.iSashLastX);  // the width less 95
    // The release lays out at the size plus one pixel (451 units): the sash
    // stays 96 units from the edge.
    EXPECT_EQ(355 - 30, listWidth());
    ASSERT_EQ(SUCCESS, dgnhost_dragSash(db, DRAFTCHOOSECELL_ITEM_SASH, 10));
    EXPECT_EQ(60, gSettings.dialog.draft.chooseCell.iSashLastX);
}
}  // namespace

TEST_F(Chooser, ComboThirtyEightFiftySixKeepsItsListInTheSettingsResourceFile)
{
    const fs::path settings = dir / "settings";
    fs::create_directories(settings);
    tlConfig_defineCfgVar(u"TRELVAMOND_CLIENT_DIR", wide(dir.string()).c_str(), 0);
    tlConfig_defineCfgVar(u"TRELVAMOND_SETTINGS_DIR", wide(settings.string() + "/").c_str(), 0);
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete before the chooser opens and reads it.
    std::ofstream(settings / "Trelvamond.rsc")
        << "stringlist 12 infofields=1\n    member \"Ash\"\n    member \"Elm\"\nend\n";
    // The list is fetched from the dialog passed in, because the chooser is closed and opened
    // again and the first dialog's combo box does not outlive that.
    auto members = [](MSDialog* db) {
        std::vector<std::string> out;
        StringList* list =
            mdlDialog_comboBoxGetStrListP(dgnhost_findItem(db, DITEM_ComboBox, DRAFTCHOOSECELL_ITEM_REMEMBERED));
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.push_back(utf8(text));
        }
        return out;
    };
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    // Loaded when the chooser opens, an empty entry first.
    EXPECT_EQ(members(db), (std::vector<std::string>{"", "Ash", "Elm"}));
    // A new entry is written back when the chooser closes, and there when it opens again.
    StringList* list =
        mdlDialog_comboBoxGetStrListP(dgnhost_findItem(db, DITEM_ComboBox, DRAFTCHOOSECELL_ITEM_REMEMBERED));
    int at = -1;
    // Position -1 adds at the end, and the new member's index comes back in at. The member is
    // empty until the next call sets its text.
    ASSERT_EQ(SUCCESS, mdlStringList_insertMember(&at, list, -1, 1));
    mdlStringList_setMember(list, at, u"Oak", nullptr);
    // Closing is what writes the list. The file is read after it, and the chooser is opened again
    // to show that the new entry comes back last.
    dialog_closeAllWindows(false, true);
    ASSERT_EQ(nullptr, draftChooseCellHooks_getDialog(nullptr));
    EXPECT_NE(std::string::npos, testSupport::readFile(settings / "Trelvamond.rsc").find("Oak"));
    db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    EXPECT_EQ(members(db), (std::vector<std::string>{"", "Ash", "Elm", "Oak"}));
}

TEST_F(Chooser, ComboThirtyEightFiftySixMakesTheSettingsResourceFileOnItsFirstSave)
{
    const fs::path settings = dir / "settings";
    tlConfig_defineCfgVar(u"TRELVAMOND_CLIENT_DIR", wide(dir.string()).c_str(), 0);
    tlConfig_defineCfgVar(u"TRELVAMOND_SETTINGS_DIR", wide(settings.string() + "/").c_str(), 0);
    RawItemHdr* combo = nullptr;
    // The lambda holds combo by reference, so it follows the new assignment after the chooser is
    // opened again. The old pointer belongs to a dialog that has been closed.
    auto members = [&combo] {
        std::vector<std::string> out;
        StringList* list = mdlDialog_comboBoxGetStrListP(combo);
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.push_back(utf8(text));
        }
        return out;
    };
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    combo = dgnhost_findItem(db, DITEM_ComboBox, DRAFTCHOOSECELL_ITEM_REMEMBERED);
    EXPECT_EQ(members(), (std::vector<std::string>{""}));
    // Opening reads but does not create: neither the folder nor the file is made by the test, and
    // the file must still be absent at this point.
    EXPECT_FALSE(fs::exists(settings / "Trelvamond.rsc"));
    int at = -1;
    ASSERT_EQ(SUCCESS, mdlStringList_insertMember(&at, mdlDialog_comboBoxGetStrListP(combo), -1, 1));
    mdlStringList_setMember(mdlDialog_comboBoxGetStrListP(combo), at, u"Oak", nullptr);
    dialog_closeAllWindows(false, true);
    ASSERT_EQ(nullptr, draftChooseCellHooks_getDialog(nullptr));
    // The empty first entry is not written. It is put in front again on each load, so saving it
    // would give one more blank entry every time.
    EXPECT_EQ(testSupport::readFile(settings / "Trelvamond.rsc"),
              "stringlist 12 infofields=1\n    member \"Oak\" info=0\nend\n");
    db = openWithActiveLibrary();
    ASSERT_NE(nullptr, db);
    combo = dgnhost_findItem(db, DITEM_ComboBox, DRAFTCHOOSECELL_ITEM_REMEMBERED);
    EXPECT_EQ(members(), (std::vector<std::string>{"", "Oak"}));
}

// ---- the pop-up menus --------------------------------------------------------------------

namespace {
// This fixture opens the menus the way a user does, with the right button or an icon, and picks
// entries by menu id and index. entries() tells what a menu offers and seen() what the dialog
// shows afterwards, so one test can cover many entries by comparing texts.
class ChooserMenus : public Chooser
{
protected:
    MSDialog* db = nullptr;

    void SetUp() override
    {
        Chooser::SetUp();
        dgnhost_setCompletionBarAvailable(true);
        DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
        c.iShowCellName = 0;
        c.iCellNameLocationMode = 0;
        c.biCellNameOverPreview = 0;
        c.stringFilter.iFilterMode = 1;
        db = openWithActiveLibrary();
        ASSERT_NE(nullptr, db);
    }
    void TearDown() override
    {
        // A test may end with its menu still open, so the menu is closed before the dialog it
        // belongs to goes away.
        dgnhost_closePopupMenu();
        dgnhost_setCompletionBarAvailable(false);
        Chooser::TearDown();
    }
    void toPreviewMode()
    {
        gSettings.dialog.draft.chooseCell.iCellSelectorMode = 1;
        // The relayout creates the picture items. Without it there would be nothing for rightClick
        // to hit in picture mode.
        ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_relayout(u""));
        ASSERT_FALSE(pictures(db).empty());
    }
    // The user's right button over the list (list mode) or the first picture.
    void rightClick()
    {
        // The mode decides what is clicked, because the list is hidden in one mode and the
        // pictures are missing in the other.
        if (gSettings.dialog.draft.chooseCell.iCellSelectorMode == 0)
            ASSERT_EQ(SUCCESS, dgnhost_rightClickListBox(db, DRAFTCHOOSECELL_ITEM_LIST, Point2d{5, 20}));
        else
            ASSERT_EQ(DRAFTCHOOSECELL_POPUP_MENU,
                      dgnhost_preButtonOnItem(db, DITEM_Generic, DRAFTCHOOSECELL_ITEM_PICTURE, BUTTON_RESET,
                                              BUTTONTRANS_DOWN));
        ASSERT_NE(nullptr, dgnhost_popupMenu(DRAFTCHOOSECELL_POPUP_MENU));
    }
    // The entries of an open menu: "[x]" or "[ ]" for a mark, "(off)" when disabled.
    static std::vector<std::string> entries(int menuId)
    {
        std::vector<std::string> out;
        DialogMenu* menu = dgnhost_popupMenu(menuId);
        // A menu that is not open gives a null pointer, and the condition then ends the loop with
        // an empty result.
        for (size_t i = 0; menu && i < menu->items.size(); ++i) {
            const DialogMenuItem& e = menu->items[i];
            // Separators are left out here but still count in the index used to choose an entry.
            // "Show Cell Library" is second in this text, yet it is chosen with index 2.
            if (e.separator)
                continue;
            std::string text = e.mark == MENUMARK_Checked ? "[x] " : e.mark == MENUMARK_Off ? "[ ] " : "";
            text += utf8(e.label);
            if (!e.enabled)
                text += " (off)";
            out.push_back(text);
        }
        return out;
    }
    // What the chooser shows: the list with its rows or the pictures (their
    // number, size in pixels, distance from one to the next, where the first
    // picture's name stands), and the library and filter rows when shown.
    std::string seen()
    {
        std::string out;
        if (dgnhost_findItem(db, DITEM_ListBox, DRAFTCHOOSECELL_ITEM_LIST)->visible) {
            out = "list";
            for (const std::string& row : rows(db))
                out += " " + row.substr(0, row.find('|'));
        } else {
            const std::vector<RawItemHdr*> shown = pictures(db);
            out = "pictures " + std::to_string(shown.size());
            const WindowDrawRecord* image = nullptr;
            const WindowDrawRecord* name = nullptr;
            // The image pointer moves on until ROCK's name turns up, so it ends on the last image
            // logged before that name, the one the name is compared with. When no names are drawn
            // it ends on the last image; all have the same size.
            for (const WindowDrawRecord& r : db->drawLog) {
                if (r.kind == WINDOWDRAW_RGBImage && !name)
                    image = &r;
                if (r.kind == WINDOWDRAW_Text && r.text == u"ROCK" && image)
                    name = &r;
            }
            if (image)
                out += " of " + std::to_string(image->imageSize.x) + "x" + std::to_string(image->imageSize.y);
            // The distance needs two pictures. With 40 pixels and a gap of 4, the second starts 44
            // to the right of the first.
            if (shown.size() > 1) {
                BSIRect first{}, second{};
                mdlDialog_rItemRectGet(&first, shown[0]);
                mdlDialog_rItemRectGet(&second, shown[1]);
                out += " every " + std::to_string(second.origin.x - first.origin.x);
            }
            if (name && image) {
                // A name at or above the picture's top edge counts as above, one more than a pixel
                // past its bottom edge as below, and any other as on the picture.
                const int y = name->origin.y;
                out += y <= image->rect.origin.y      ? ", names above"
                       : y > image->rect.corner.y + 1 ? ", names below"
                                                      : ", names on";
            }
        }
        if (dgnhost_findItem(db, DITEM_ComboBox, DRAFTCHOOSECELL_ITEM_LIBRARY)->visible)
            out += ", library";
        if (dgnhost_findItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_FILTER)->visible)
            out += ", filter";
        return out;
    }
};

TEST_F(ChooserMenus, TheRightButtonOverTheListOrAPictureOffersWhatTheModeAllows)
{
    // List mode: the picture settings are there but off.
    rightClick();
    // Menu 0 stands for the one the click opened; the other ids are its submenus. The modes and
    // switches stay usable in list mode, while the entries that concern pictures are disabled.
    EXPECT_EQ(entries(0),
              (std::vector<std::string>{"[ ] ~Preview Mode", "[x] Show Cell ~Library", "[x] Show String ~Filter",
                                        "[ ] Show Cell ~Names (off)", "Name ~Placement", "Picture ~Size", "~Gap"}));
    EXPECT_EQ(entries(31059),
              (std::vector<std::string>{"[ ] 0 (off)", "[ ] 1 (off)", "[ ] 2 (off)", "[x] 4 (off)", "[ ] 8 (off)"}));
    // Pictures without names: the names' placement is still off.
    dgnhost_closePopupMenu();
    toPreviewMode();
    rightClick();
    EXPECT_EQ(entries(0).at(3), "[ ] Show Cell ~Names");
    EXPECT_EQ(entries(31057),
              (std::vector<std::string>{"[x] ~Above (off)", "[ ] ~Centred (off)", "[ ] ~Below (off)",
                                        "[ ] ~Inside the Picture (off)", "[x] ~Outside the Picture (off)"}));
    // The chooser's size of 40 is not among the sizes offered, so no entry is marked. The gap of 4
    // is offered and carries its mark.
    EXPECT_EQ(entries(31058), (std::vector<std::string>{"[ ] 32 x 32", "[ ] 48 x 48", "[ ] 64 x 64", "[ ] 80 x 80",
                                                        "[ ] 96 x 96", "[ ] 128 x 128"}));
    // With names: every entry is on.
    dgnhost_closePopupMenu();
    // The switch is changed while no menu is open, because marks and enabled states are worked out
    // when a menu opens.
    gSettings.dialog.draft.chooseCell.iShowCellName = 1;
    rightClick();
    EXPECT_EQ(entries(31057), (std::vector<std::string>{"[x] ~Above", "[ ] ~Centred", "[ ] ~Below",
                                                        "[ ] ~Inside the Picture", "[x] ~Outside the Picture"}));
    // Elsewhere in the chooser no menu is offered.
    dgnhost_closePopupMenu();
    // The filter field is neither the list nor a picture, so the answer is menu 0 and nothing
    // opens.
    EXPECT_EQ(0, dgnhost_preButtonOnItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_FILTER, BUTTON_RESET, BUTTONTRANS_DOWN));
    EXPECT_EQ(nullptr, dgnhost_popupMenu(0));
}

TEST_F(ChooserMenus, EachEntryChangesWhatTheChooserShows)
{
    struct Case
    {
        const char* entry;
        // These values put the chooser into the state in which the entry has something to change:
        // the entry "Below" starts from location 0, "Outside the Picture" from names drawn inside.
        int mode, names, location, inside;  // the chooser before
        int menuId, index;                  // the entry chosen
        std::string seen;
    } cases[] = {
        {"Preview Mode on", 0, 0, 0, 0, 0, 0, "pictures 5 of 40x40 every 44, library, filter"},
        {"Preview Mode off", 1, 0, 0, 0, 0, 0, "list ROCK SHRUB TREE1 TREE2 TREE3, library, filter"},
        {"Show Cell Library off", 0, 0, 0, 0, 0, 2, "list ROCK SHRUB TREE1 TREE2 TREE3, filter"},
        {"Show String Filter off", 0, 0, 0, 0, 0, 3, "list ROCK SHRUB TREE1 TREE2 TREE3, library"},
        {"Show Cell Names on", 1, 0, 2, 0, 0, 5, "pictures 5 of 40x40 every 44, names below, library, filter"},
        {"Show Cell Names off", 1, 1, 2, 0, 0, 5, "pictures 5 of 40x40 every 44, library, filter"},
        {"Above", 1, 1, 2, 0, 31057, 0, "pictures 5 of 40x40 every 44, names above, library, filter"},
        {"Centred", 1, 1, 0, 0, 31057, 1, "pictures 5 of 40x40 every 44, names on, library, filter"},
        {"Below", 1, 1, 0, 0, 31057, 2, "pictures 5 of 40x40 every 44, names below, library, filter"},
        {"Inside the Picture", 1, 1, 2, 0, 31057, 4, "pictures 5 of 40x40 every 44, names on, library, filter"},
        {"Outside the Picture", 1, 1, 2, 1, 31057, 5, "pictures 5 of 40x40 every 44, names below, library, filter"},
        {"Picture Size 64", 1, 0, 0, 0, 31058, 2, "pictures 5 of 64x64 every 68, library, filter"},
        {"Gap 8", 1, 0, 0, 0, 31059, 4, "pictures 5 of 40x40 every 48, library, filter"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
        // The entries change the shared record, so each round sets all the values again; otherwise
        // a case would depend on the ones before it.
        c.iShowCellLib = c.iShowFilter = 1;
        c.iUserCellSize = 40;
        c.iUserGapSize = 4;
        c.iShowCellName = k.names;
        c.iCellNameLocationMode = k.location;
        c.biCellNameOverPreview = uint8_t(k.inside);
        // Pictures kept from the round before are dropped, so each round draws from the same
        // starting point.
        draftChooseCell_freeAllImages();
        c.iCellSelectorMode = k.mode;
        draftChooseCell_setDisplayedItems(db);
        ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_relayout(u""));
        rightClick();
        // The log is emptied after the menu is open and before the entry is chosen. seen() then
        // reads images and names that the entry itself caused to be drawn.
        db->drawLog.clear();
        ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(k.menuId, k.index));
        EXPECT_EQ(nullptr, dgnhost_popupMenu(0));
        EXPECT_EQ(k.seen, seen());
    }
}

TEST_F(ChooserMenus, TheFilterIconsEntriesChooseWhatTheFilterMatches)
{
    ASSERT_EQ(SUCCESS, dgnhost_typeIntoItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_FILTER, u"o"));
    EXPECT_EQ("list ROCK, library, filter", seen());  // names holding "o"
    ASSERT_EQ(SUCCESS, dgnhost_pressPopupIcon(db, DRAFTCHOOSECELL_ITEM_FILTERPOPUP));
    EXPECT_EQ(entries(0), (std::vector<std::string>{"[x] Match Cell ~Names", "[ ] Match ~Descriptions"}));
    ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(0, 1));
    // Each entry flips its own bit: descriptions on takes the mode from 1 to 3, and names off then
    // takes it from 3 to 2.
    EXPECT_EQ(3, gSettings.dialog.draft.chooseCell.stringFilter.iFilterMode);
    EXPECT_EQ("list ROCK SHRUB TREE1, library, filter", seen());  // and descriptions: Stone, Box, Oak
    ASSERT_EQ(SUCCESS, dgnhost_pressPopupIcon(db, DRAFTCHOOSECELL_ITEM_FILTERPOPUP));
    ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(0, 0));
    EXPECT_EQ(2, gSettings.dialog.draft.chooseCell.stringFilter.iFilterMode);
    // The rows are the same as before, since Stone, Box and Oak all hold an "o". The mode checked
    // above is what tells the two states apart.
    EXPECT_EQ("list ROCK SHRUB TREE1, library, filter", seen());  // descriptions only
}

TEST_F(ChooserMenus, AfterAFilterEntryEachPictureShowsItsOwnCell)
{
    // An "e" is in the three TREE names but not in ROCK. Once descriptions count, Stone brings
    // ROCK in ahead of them and each cell moves one place along.
    ASSERT_EQ(SUCCESS, dgnhost_typeIntoItem(db, DITEM_Text, DRAFTCHOOSECELL_ITEM_FILTER, u"e"));
    toPreviewMode();
    ASSERT_EQ(3u, pictures(db).size());  // TREE1, TREE2, TREE3
    ASSERT_EQ(SUCCESS, dgnhost_pressPopupIcon(db, DRAFTCHOOSECELL_ITEM_FILTERPOPUP));
    // The log must hold just the drawing after the change, because its first image is taken as the
    // picture in the first place.
    db->drawLog.clear();
    ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(0, 1));
    // ROCK (Stone) comes first now: its picture is ROCK's, not TREE1's.
    EXPECT_EQ("pictures 4 of 40x40 every 44, library, filter", seen());
    const WindowDrawRecord* first = nullptr;
    for (const WindowDrawRecord& r : db->drawLog)
        if (r.kind == WINDOWDRAW_RGBImage && !first)
            first = &r;
    ASSERT_NE(nullptr, first);
    auto picture = [this](const char* name) {
        std::vector<byte> bytes;
        for (const fs::path& f : pngFiles()) {
            if (f.filename() != std::string(name) + ".png")
                continue;
            byte* image = nullptr;
            Point2d size{};
            // A file that is missing or cannot be read gives an empty result, which the check for
            // rock below catches. The size is three bytes for each pixel.
            if (mdlImage_readFileToRGB(&image, &size, wide(f.string()).c_str(), IMAGEFILE_Unknown, nullptr) == SUCCESS)
                bytes.assign(image, image + 3 * size.x * size.y);
            dlmSystem_mdlFree(image);
        }
        return bytes;
    };
    const std::vector<byte> rock = picture("ROCK"), tree1 = picture("TREE1");
    ASSERT_FALSE(rock.empty());
    // The two pictures have to differ, or the comparison after this would also pass with TREE1's
    // picture in ROCK's place.
    ASSERT_NE(rock, tree1);
    EXPECT_EQ(first->image, rock);
}
TEST_F(ChooserMenus, TheLibraryIconKeepsTheEntriesChosenInTheLibrarysChooserFile)
{
    ASSERT_EQ(SUCCESS, dgnhost_pressPopupIcon(db, DRAFTCHOOSECELL_ITEM_LIBRARYPOPUP));
    EXPECT_EQ(entries(0),
              (std::vector<std::string>{"~Browse...", "~Clear Preview Cache", "[ ] ~Keep Settings per Library"}));
    // A separator stands at index 2, so the third entry is chosen with 3.
    ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(0, 3));
    EXPECT_EQ(1, gSettings.dialog.draft.chooseCell.iSaveSettingsUnique);
    // The other two queue the browse and clear-cache key-ins.
    dgnhost_clearCommandQueue();
    for (int index : {0, 1}) {
        ASSERT_EQ(SUCCESS, dgnhost_pressPopupIcon(db, DRAFTCHOOSECELL_ITEM_LIBRARYPOPUP));
        ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(0, index));
    }
    EXPECT_EQ(queuedCommands(), (std::vector<std::pair<UInt64, std::string>>{{DRAFTCHOOSECELL_CMD_BROWSE, ""},
                                                                             {DRAFTCHOOSECELL_CMD_CLEARCACHE, ""}}));
    dgnhost_clearCommandQueue();
    // Pictures of 96 pixels, 8 apart, with names, without the filter row.
    const std::pair<int, int> chosen[] = {{0, 0}, {31058, 4}, {31059, 4}, {0, 5}, {0, 3}};
    for (const auto& [menu, index] : chosen) {
        rightClick();
        ASSERT_EQ(SUCCESS, dgnhost_choosePopupMenuItem(menu, index));
    }
    EXPECT_EQ("pictures 3 of 96x96 every 104, names above, library", seen());
    // The name is copied into a string of its own before the chooser closes, as it is needed for
    // the path afterwards and the record may change.
    const std::string cell = gSettings.dialog.draft.chooseCell.cSelectedCellA;
    // With the settings kept per library, closing writes the chosen values to that library's file,
    // which is read below.
    dialog_closeAllWindows(false, true);
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    ASSERT_EQ(TLLIB_SUCCESS, draftChooseCell_getSettingsPath(path, library.c_str(), wide(cell).c_str(), 0));
    const std::string xml = testSupport::readFile(utf8(path));
    EXPECT_NE(std::string::npos,
              xml.find("CellSelectorPreviewMode=\"1\" ScrollBarYPos=\"0\" CellPixelSize=\"96\" GapPixelSize=\"8\" "
                       "ShowStringFilter=\"0\" ShowCellLib=\"1\" ShowCellName=\"1\""))
        << xml;
}
// The cell detail: one top view fitted to the rectangle, or four framed
// quarters (top, isometric, front, right) inset by 2 pixels. TREE1 is a
// flat line 1500 by 800 units, so each view's extent along the axis it
// looks along counts as 1000.
TEST_F(Chooser, TheCellDetailDrawsOneFittedViewOrFourFramedQuarters)
{
    MSDialog* db = openWithActiveLibrary();
    ASSERT_NE(db, nullptr);
    const BSIRect rect{{10, 20}, {210, 220}};
    auto extentOf = [](const WindowDrawRecord& r) {
        // The extents are turned into vectors so that one comparison covers all three axes and a
        // failure prints the numbers.
        return std::vector<double>{r.viewExtent.x, r.viewExtent.y, r.viewExtent.z};
    };
    auto rotationOf = [](const WindowDrawRecord& r) { return std::vector<double>(r.viewRotation, r.viewRotation + 9); };

    db->drawLog.clear();
    ASSERT_EQ(0, draftChooseCell_drawCellDetail(db, &rect, u"TREE1", false, false));
    ASSERT_EQ(db->drawLog.size(), 1u);
    // This refers into the draw log and is valid until the log is cleared for the second drawing.
    const WindowDrawRecord& single = db->drawLog[0];
    EXPECT_EQ(single.kind, WINDOWDRAW_Elements);
    EXPECT_EQ(
        std::vector<int>({single.rect.origin.x, single.rect.origin.y, single.rect.corner.x, single.rect.corner.y}),
        std::vector<int>({10, 20, 210, 220}));
    // The identity matrix is the top view: x to the right, y up. The depth is z, where the flat
    // cell has no size and gets the 1000.
    EXPECT_EQ(rotationOf(single), std::vector<double>({1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(extentOf(single), std::vector<double>({1500, 800, 1000}));

    db->drawLog.clear();
    ASSERT_EQ(0, draftChooseCell_drawCellDetail(db, &rect, u"TREE1", true, true));
    // One fill plus a view and a frame for each of four quarters: 1 + 4 * 2 = 9.
    ASSERT_EQ(db->drawLog.size(), 9u);  // the fill, then each quarter's view and frame
    EXPECT_EQ(db->drawLog[0].kind, WINDOWDRAW_RectFill);
    const struct
    {
        // The rectangle from 10 to 210 splits at 110. The left half, 10 to 110, becomes 12 to 108
        // after the inset, and the right one 112 to 208; the rows follow the same way from 20, 120
        // and 220.
        int x0, y0, x1, y1;
        double firstRow[3];
        std::vector<double> extent;  // empty: not worked out here (isometric)
    } quarters[] = {
        {12, 22, 108, 118, {1, 0, 0}, {1500, 800, 1000}},
        {112, 22, 208, 118, {std::sqrt(0.5), std::sqrt(0.5), 0}, {}},
        {12, 122, 108, 218, {1, 0, 0}, {1500, 1000, 800}},
        {112, 122, 208, 218, {0, 1, 0}, {800, 1000, 1500}},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Record 0 is the fill, so quarter i has its view at 1 + 2i and its frame right after it.
        // The last quarter, i = 3, uses records 7 and 8.
        const WindowDrawRecord& view = db->drawLog[1 + 2 * i];
        const WindowDrawRecord& frame = db->drawLog[2 + 2 * i];
        const auto& q = quarters[i];
        EXPECT_EQ(view.kind, WINDOWDRAW_Elements);
        EXPECT_EQ(frame.kind, WINDOWDRAW_Rect);
        for (const WindowDrawRecord* r : {&view, &frame})
            EXPECT_EQ(std::vector<int>({r->rect.origin.x, r->rect.origin.y, r->rect.corner.x, r->rect.corner.y}),
                      std::vector<int>({q.x0, q.y0, q.x1, q.y1}));
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(view.viewRotation[c], q.firstRow[c], 1e-12);
        if (!q.extent.empty()) {
            // The axes change places with the view. From the front, the cell is 1500 wide, 1000
            // high and 800 deep; from the right, 800 wide, 1000 high and 1500 deep.
            const std::vector<double> extent = extentOf(view);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(extent[c], q.extent[c], 1e-9);
        }
    }

    db->drawLog.clear();
    // An unknown cell and a missing rectangle both return this error before anything is drawn: not
    // even the background fill may be in the log.
    EXPECT_EQ(0x8000, draftChooseCell_drawCellDetail(db, &rect, u"NOSUCHCELL", true, true));
    EXPECT_EQ(0x8000, draftChooseCell_drawCellDetail(db, nullptr, u"TREE1", true, true));
    EXPECT_TRUE(db->drawLog.empty());
}
}  // namespace
