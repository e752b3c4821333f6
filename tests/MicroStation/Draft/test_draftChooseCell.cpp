// The cell chooser's file of settings per library, beside the library's
// cell cache.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "draftChooseCell.h"
#include "feature.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlConfig.h"

namespace {
namespace fs = std::filesystem;
using testSupport::utf8;
using testSupport::wide;

// Each test gets a fresh temporary folder with a one-cell library trees.cel in it and a default
// chooser record in gSettings. That record and the configuration are process-wide, so SetUp copies
// both by value and TearDown puts the copies back. The tests then save or load through
// draftChooseCell and look at the file or at the record.
class ChooserFile : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"chooserFile"};
    // Members are built in the order they are declared, so temp has to stay above dir, which asks
    // it for its path.
    fs::path dir = temp.path();
    std::u16string library;
    CONFIG_SETTINGS savedConfig{};
    DRAFT_CHOOSE_CELL savedChooser{};

    void SetUp() override
    {
        savedConfig = gSettings.config;
        savedChooser = gSettings.dialog.draft.chooseCell;
        gSettings.dialog.draft.chooseCell = DRAFT_CHOOSE_CELL{};
        gSettings.config.bCellCaching = 1;
        dgnhost_resetActiveModel();
        dgnhost_resetCellLibraries();
        msCfgVar_define(u"MS_CELL", wide(dir.string() + "/").c_str(), CFGLEVEL_User);
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((dir / "cache").string() + "/").c_str(), 0);
        gSettings.storageMode = StorageMode_Native;
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // the saved settings are restored even when the design file or the library cannot be made.
        ASSERT_EQ(SUCCESS, dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
                                                  "level 64 \"Default\" code=0\nend\n",
                                                  nullptr));
        // TREE1 is the single cell model in this text. The test for a missing cell relies on
        // NOSUCH not being here, and the others on TREE1 being found.
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n"
                           "model 1 \"TREE1\" type=cell 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\nend\n";
        std::ofstream(dir / "trees.cel.txt", std::ios::binary) << text;
        ASSERT_EQ(SUCCESS,
                  dgnhost_convertDesignFile(wide((dir / "trees.cel.txt").string()).c_str(),
                                            wide((dir / "trees.cel").string()).c_str(), DGNFILE_FORMAT_Container));
        // The library is dated an hour back, so whatever a test writes beside it is newer than the
        // library.
        fs::last_write_time(dir / "trees.cel", fs::file_time_type::clock::now() - std::chrono::hours(1));
        library = wide((dir / "trees.cel").string());
    }
    void TearDown() override
    {
        gSettings.config = savedConfig;
        gSettings.dialog.draft.chooseCell = savedChooser;
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveModel();
        msCfgVar_reset();
    }
    // The buffer starts zeroed, so a failed call still leaves a terminated string to convert. The
    // check is an EXPECT because GoogleTest's ASSERT macros return without a value and cannot
    // stand in a function that returns a string.
    std::string settingsPath()
    {
        TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
        EXPECT_EQ(TLLIB_SUCCESS, draftChooseCell_getSettingsPath(path, library.c_str(), u"TREE1", 1));
        return utf8(path);
    }
};

TEST_F(ChooserFile, TheFileHoldsTheThirteenAttributesInTheirOrder)
{
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    // Eleven fields are set here and two more attributes come from the call's arguments, which
    // makes thirteen. Several attributes are not named after their field: iSashLastX is written as
    // LastSashX, iCellSelectorMode as CellSelectorPreviewMode, iUserCellSize as CellPixelSize.
    c.iApplyDrawingScale = 1;
    c.iLastWinWidth = 420;
    c.iLastWinHeight = 300;
    c.iSashLastX = 150;
    c.iCellSelectorMode = 1;
    c.iScrollBarYPos = 2;
    c.iUserCellSize = 80;
    c.iUserGapSize = 4;
    c.iShowFilter = 1;
    c.iShowCellLib = 0;
    c.iShowCellName = 1;
    ASSERT_EQ(SUCCESS, draftChooseCell_saveSettings(library.c_str(), u"TREE1", 1));
    const std::string path = settingsPath();
    // Beside the library's cell cache, in the folder of its name.
    EXPECT_EQ("settings.xml", fs::path(path).filename().string());
    // The check swaps the file's folder for a sibling with the same name plus an extension:
    // settings in a folder trees go with a cache in trees.CELCache.
    EXPECT_TRUE(fs::exists(fs::path(path).parent_path().string() + ".CELCache"));
    const std::string xml = testSupport::readFile(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(xml, m, std::regex("<Cell_Selector_Settings ([^>]*)/>")));
    std::vector<std::string> names;
    // The attributes are copied into a named string because the regex iterator keeps pointing into
    // the text it walks, so that text must outlive the loop.
    std::string attributes = m[1];
    const std::regex attribute("(\\w+)=\"([^\"]*)\"");
    for (std::sregex_iterator it(attributes.begin(), attributes.end(), attribute), end; it != end; ++it)
        names.push_back((*it)[1].str() + "=" + (*it)[2].str());
    const std::vector<std::string> expected = {"CellLibrary=" + utf8(library.c_str()),
                                               "CellName=TREE1",
                                               "ApplyDrawingScale=1",
                                               "LastWindowWidth=420",
                                               "LastWindowHeight=300",
                                               "LastSashX=150",
                                               "CellSelectorPreviewMode=1",
                                               "ScrollBarYPos=2",
                                               "CellPixelSize=80",
                                               "GapPixelSize=4",
                                               "ShowStringFilter=1",
                                               "ShowCellLib=0",
                                               "ShowCellName=1"};
    // Comparing whole vectors fails on an extra, a missing or a swapped attribute, not just on a
    // wrong value.
    EXPECT_EQ(expected, names);
}

TEST_F(ChooserFile, ReadingBackTakesTheLibraryAndCellOnlyWhereAllowed)
{
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    c.iUserCellSize = 96;
    c.iLastWinWidth = 500;
    ASSERT_EQ(SUCCESS, draftChooseCell_saveSettings(library.c_str(), u"TREE1", 1));
    // Clearing the record after the save means that 96 and 500 can come back from nowhere but the
    // file. It also clears the two allow flags, which the first load depends on.
    c = DRAFT_CHOOSE_CELL{};
    std::strcpy(c.cCellLibraryA, "other.cel");
    EXPECT_EQ(TLLIB_SUCCESS, draftChooseCell_loadSettings(library.c_str(), u"TREE1", 1));
    EXPECT_EQ(96, c.iUserCellSize);
    EXPECT_EQ(500, c.iLastWinWidth);
    EXPECT_STREQ("other.cel", c.cCellLibraryA);  // presets.iAllowAnyLib off
    EXPECT_STREQ("", c.cSelectedCellA);          // presets.iAllowAnyCell off
    // The same file is loaded a second time. With both flags on, its library replaces other.cel
    // and its cell name fills the field that was left blank before.
    c.presets.iAllowAnyLib = 1;
    c.presets.iAllowAnyCell = 1;
    EXPECT_EQ(TLLIB_SUCCESS, draftChooseCell_loadSettings(library.c_str(), u"TREE1", 1));
    EXPECT_EQ(utf8(library.c_str()), c.cCellLibraryA);
    EXPECT_STREQ("TREE1", c.cSelectedCellA);
}

TEST_F(ChooserFile, ThereIsNoFileForACellTheLibraryLacks)
{
    TChar path[DRAFTCHOOSECELL_PATH_SIZE] = {};
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_getSettingsPath(path, library.c_str(), u"NOSUCH", 1));
    // The output buffer may be null: the call reports an error and does not write through it.
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_getSettingsPath(nullptr, library.c_str(), u"TREE1", 1));
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_loadSettings(library.c_str(), u"NOSUCH", 1));
    // The file not written yet.
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_loadSettings(library.c_str(), u"TREE1", 1));
}

// ---- the grid and the tooltips --------------------------------------------------------

TEST(ChooserGrid, ColumnsRowsAndTheScrollBar)
{
    // Pictures of 20 with a gap of 2: a rectangle 60 wide (66 with its
    // margin) holds 3 columns; 40 high (52) shows 2 rows.
    const struct
    {
        // Pictures of 20 with a gap of 2 step by 22, so 66 / 22 gives 3 columns and 52 / 22 gives
        // 2 whole rows. Nine cells need 3 rows, and no cells still count as 1 row. The largest
        // first row is expected to be 1 even where all rows fit.
        int cells, scrollRow;
        int columns, rows, first;
        bool scroll;
        int largest;
    } cases[] = {
        {5, 0, 3, 2, 0, true, 1},   // 5 < 6: the first row is 0, but the walk reaches the empty third row
        {3, 0, 3, 1, 0, false, 1},  // one row of cells and the empty row after it
        {9, 1, 3, 3, 1, true, 1},   // scrolled by one
        {9, 7, 3, 3, 2, false, 1},  // a first row beyond the rows becomes the last; the rest fits
        {0, 4, 3, 1, 0, false, 1},  // no cells
    };
    for (const auto& c : cases) {
        DraftChooseCellGrid g = draftChooseCell_layoutGrid(60, 40, 20, 2, 0, false, c.cells, c.scrollRow);
        EXPECT_EQ(c.columns, g.columns) << c.cells;
        EXPECT_EQ(c.rows, g.rows) << c.cells;
        EXPECT_EQ(2, g.shown) << c.cells;
        EXPECT_EQ(c.first, g.firstRow) << c.cells;
        EXPECT_EQ(c.scroll, g.scrollBar) << c.cells;
        EXPECT_EQ(c.largest, g.largestFirst) << c.cells;
    }
    // Names drawn outside the pictures lengthen the rows: one row shown.
    DraftChooseCellGrid named = draftChooseCell_layoutGrid(60, 40, 20, 2, 10, true, 5, 0);
    // The 10 for the name is added to the step: 20 + 2 + 10 = 32. The height of 52 then has room
    // for one whole row, where the unnamed grid had two.
    EXPECT_EQ(32, named.pitch);
    EXPECT_EQ(1, named.shown);
}

// The tooltip takes its reasons from the active feature, so this fixture builds a small tree with
// one cell feature that requires TREE*, hangs it in gSettings and makes it active. The fixture
// owns the tree.
class ChooserBalloon : public ::testing::Test
{
protected:
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    void SetUp() override
    {
        gSettings.dialog.draft.chooseCell = DRAFT_CHOOSE_CELL{};
        root = featureTable_createList(u"Parks");
        gSettings.featureTableRoot = root;
        TLLIB_SYMBOLOGYDIALOG body{};
        std::strcpy(body.name, "Trees");
        body.featureType = FEATURE_TYPE_CELL;
        body.cellNameToggle = 1;
        body.cellNameRegex = 1;
        std::strcpy(body.symbology.cellName, "TREE*");
        TLLIB_SYMBOLOGYFEATURE* trees = feature_addNewUnderFeature(root, &body, root, 0);
        // Ids are handed out once the feature is in the tree. Only after that is its id read and
        // made the active one.
        featureTable_addListIds(root);
        gSettings.dialog.draft.iActiveFeatureID = trees->id;
    }
    void TearDown() override
    {
        // The shared pointer is cleared before the tree is destroyed, so gSettings never points at
        // freed features.
        gSettings.featureTableRoot = nullptr;
        featureTable_destroyList(&root);
        gSettings.dialog.draft.iActiveFeatureID = 0;
    }
};

TEST_F(ChooserBalloon, TheTooltipSaysWhyACellIsNotAllowed)
{
    EXPECT_EQ(u"Cell Name: TREE1\nDescription: Oak", draftChooseCell_balloonText(u"TREE1", u"Oak", true));
    TChar fullName[512] = {};
    // The expected text takes the feature's path from the same function the tree uses. The limit
    // of 511 leaves one place of the 512 for the terminating null.
    feature_buildFullPathNameN(fullName, feature_getById(root, gSettings.dialog.draft.iActiveFeatureID), false, false,
                               511);
    EXPECT_EQ(u"Cell Name: SHRUB\nDescription: Box\nCell name not allowed for feature: '" + std::u16string(fullName) +
                  u"'\nThe cell name 'SHRUB' does not match the required pattern 'TREE*'.",
              draftChooseCell_balloonText(u"SHRUB", u"Box", false));
    // Any cell allowed: no such lines.
    gSettings.dialog.draft.chooseCell.presets.iAllowAnyCell = 1;
    // The last argument still says the cell is refused, but the preset that allows any cell
    // overrides it and both reason lines go.
    EXPECT_EQ(u"Cell Name: SHRUB\nDescription: Box", draftChooseCell_balloonText(u"SHRUB", u"Box", false));
}

}  // namespace
