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
#include "mainSettings.h"
#include "mdlCellLibrary.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "tlConfig.h"

namespace
{
namespace fs = std::filesystem;
using testSupport::utf8;
using testSupport::wide;

class ChooserFile : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"chooserFile"};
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
        ASSERT_EQ(SUCCESS, dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
                                                  "level 64 \"Default\" code=0\nend\n",
                                                  nullptr));
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n"
                           "model 1 \"TREE1\" type=cell 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\nend\n";
        std::ofstream(dir / "trees.cel.txt", std::ios::binary) << text;
        ASSERT_EQ(SUCCESS, dgnhost_convertDesignFile(wide((dir / "trees.cel.txt").string()).c_str(),
                                                     wide((dir / "trees.cel").string()).c_str(),
                                                     DGNFILE_FORMAT_Container));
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
    EXPECT_TRUE(fs::exists(fs::path(path).parent_path().string() + ".CELCache"));
    const std::string xml = testSupport::readFile(path);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(xml, m, std::regex("<Cell_Selector_Settings ([^>]*)/>")));
    std::vector<std::string> names;
    std::string attributes = m[1];
    const std::regex attribute("(\\w+)=\"([^\"]*)\"");
    for (std::sregex_iterator it(attributes.begin(), attributes.end(), attribute), end; it != end; ++it)
        names.push_back((*it)[1].str() + "=" + (*it)[2].str());
    const std::vector<std::string> expected = {
        "CellLibrary=" + utf8(library.c_str()), "CellName=TREE1",          "ApplyDrawingScale=1",
        "LastWindowWidth=420",                  "LastWindowHeight=300",    "LastSashX=150",
        "CellSelectorPreviewMode=1",            "ScrollBarYPos=2",         "CellPixelSize=80",
        "GapPixelSize=4",                       "ShowStringFilter=1",      "ShowCellLib=0",
        "ShowCellName=1"};
    EXPECT_EQ(expected, names);
}

TEST_F(ChooserFile, ReadingBackTakesTheLibraryAndCellOnlyWhereAllowed)
{
    DRAFT_CHOOSE_CELL& c = gSettings.dialog.draft.chooseCell;
    c.iUserCellSize = 96;
    c.iLastWinWidth = 500;
    ASSERT_EQ(SUCCESS, draftChooseCell_saveSettings(library.c_str(), u"TREE1", 1));
    c = DRAFT_CHOOSE_CELL{};
    std::strcpy(c.cCellLibraryA, "other.cel");
    EXPECT_EQ(TLLIB_SUCCESS, draftChooseCell_loadSettings(library.c_str(), u"TREE1", 1));
    EXPECT_EQ(96, c.iUserCellSize);
    EXPECT_EQ(500, c.iLastWinWidth);
    EXPECT_STREQ("other.cel", c.cCellLibraryA);  // presets.iAllowAnyLib off
    EXPECT_STREQ("", c.cSelectedCellA);          // presets.iAllowAnyCell off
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
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_getSettingsPath(nullptr, library.c_str(), u"TREE1", 1));
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_loadSettings(library.c_str(), u"NOSUCH", 1));
    // The file not written yet.
    EXPECT_EQ(TLLIB_ERROR, draftChooseCell_loadSettings(library.c_str(), u"TREE1", 1));
}

}  // namespace
