// Menu and control files of other tools: Barmenu definition files and
// Enforcer control files read into the loaded tables.
#include <gtest/gtest.h>

#include "importFixture.h"
#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "fBarmenu.h"
#include "fControl.h"
#include "feature.h"
#include "featureTable.h"
#include "file.h"
#include "fteDialog.h"
#include "mainSettings.h"
#include "mdlModelRef.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlList.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Fixture for the menu and control imports. Each test writes a small file into the temporary
// folder, reads it in and compares the resulting tree as text. The imports work on the global
// gSettings, so SetUp starts from a reset state before it loads a design and logs in. The level
// EDGE has code 10, which is how a level number in a control file turns into a level name in the
// checks.
struct MenuFiles : ::testing::Test
{
    testSupport::TempDir dir{"menus"};

    void SetUp() override
    {
        reset();
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 74 \"EDGE\" code=10\n"
                                         "end\n",
                                         nullptr),
                  0);
        importFixture::loginWithTable();
    }
    void TearDown() override
    {
        // The design loaded in SetUp is host state outside gSettings, so the reset alone is not
        // enough and the active model is put back too.
        reset();
        dgnhost_resetActiveModel();
    }
    static void reset() { importFixture::reset(); }
    std::u16string write(const std::string& text, const char* name)
    {
        return wide(importFixture::writeFile(dir.path(), name, text).string());
    }
    static std::string tree() { return importFixture::tree(); }
    static const TLLIB_SYMBOLOGYFEATURE* first() { return gSettings.featureTableRoot->firstChild; }
};
}  // namespace

TEST_F(MenuFiles, BarmenuGroupsAndItems)
{
    // The title line, both kinds of comment and the blank line leave no trace in the tree. Roads
    // holds what stands between the braces, and Water becomes a group although no brace follows
    // it. The lone "-" becomes a separator named with one blank, which prints as the indent of two
    // plus that blank.
    std::u16string file = write("title=Roads menu\n# comment\n; comment\n\nRoads\n{\n  Kerb,place line\n"
                                "  Centre,\"place line\";extra\n  -\n}\nWater\n",
                                "roads.mdf");
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_BARMENU, file.c_str()), 0);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n  Centre\n   \n+Water\n");
    const TLLIB_SYMBOLOGYFEATURE* kerb = first()->firstChild;
    // A substring search, so the check holds whatever else the stored key-in carries around the
    // command.
    EXPECT_NE(std::string(kerb->settings.keyin).find("place line"), std::string::npos);
    EXPECT_EQ(kerb->next->next->settings.featureType, FEATURE_TYPE_SEPARATOR);
    EXPECT_EQ(utf8(gSettings.sLastImportFile), utf8(file));
}

TEST_F(MenuFiles, BarmenuAtARowOfTheSecondTableMarksThatTable)
{
    // Loaded: Roads (empty), then Signs holding Stop; the editor lists
    // Roads, Signs and Stop, and Stop is selected.
    TLLIB_SYMBOLOGYFEATURE* signs = featureTable_createList(u"Signs");
    // The second table is chained on by hand, so both directions have to be set.
    gSettings.featureTableRoot->next = signs;
    signs->prev = gSettings.featureTableRoot;
    TLLIB_SYMBOLOGYDIALOG body;
    std::memset(&body, 0, sizeof body);
    std::strcpy(body.name, "Stop");
    body.featureType = FEATURE_TYPE_CELL;
    feature_addNewUnderFeature(signs, &body, signs, 0);
    // Ids are given once both tables and Stop are in place, starting from the first root so that
    // the numbering covers the whole chain.
    featureTable_addListIds(gSettings.featureTableRoot);
    gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    for (const char* name : {"Roads", "Signs"}) {
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, name);
        // Position -1 puts each record after the last one. Members count from 1, so Roads is 1 and
        // Signs is 2 in the checks below.
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &info);
    }
    DialogItemDefinition list{DITEM_ListBox, FTEDIALOG_LISTBOX, nullptr, nullptr, 0, 0, 200, 200, 0, 0, 0};
    ASSERT_EQ(dgnhost_defineDialog(FTEDIALOG_ID, u"Editor", &list, 1), SUCCESS);
    MSDialog* editor = mdlDialog_open(nullptr, FTEDIALOG_ID);
    ASSERT_NE(editor, nullptr);
    featureTable_initialise();
    // List rows count from 0: Roads is 0, Signs 1 and Stop 2.
    dgnhost_selectListRows(editor, FTEDIALOG_LISTBOX, {2});

    std::u16string file = write("Posts\n{\n  Kerb,place line\n}\n", "signs.mdf");
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_BARMENU, file.c_str()), 0);
    // This form of tree() shows the first table, which must stay empty. The imported group goes
    // into the table of the selected row instead, as a sibling after Stop.
    EXPECT_EQ(tree(), "");
    EXPECT_EQ(importFixture::tree(signs->firstChild), "Stop\n+Posts\n  Kerb\n");
    auto modified = [](int index) {
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, index))
            ->biModified;
    };
    EXPECT_EQ(modified(1), 0);  // Roads
    EXPECT_EQ(modified(2), 1);  // Signs
    tlList_destroy(&gSettings.featureTableInfoList);
    testSupport::freeListBoxModel(FTEDIALOG_ID, FTEDIALOG_LISTBOX);
}

TEST_F(MenuFiles, BarmenuItemWithoutCommandIsReported)
{
    // "Kerb," is the third line counted from 1, the number the warning gives. The reader still
    // returns 0 and keeps the group Roads, just without the item.
    std::u16string file = write("Roads\n{\nKerb,\n}\n", "empty.mdf");
    TLLIB_SYMBOLOGYFEATURE* temporary = featureTable_createList(u"T");
    EXPECT_EQ(fBarmenu_readMdfFile(temporary, file.c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "WARNING: Missing command found at line 3 in file:\n '" + utf8(file) + "'\n\nThis line will be ignored.");
    ASSERT_NE(temporary->firstChild, nullptr);
    EXPECT_EQ(temporary->firstChild->firstChild, nullptr);
    featureTable_destroyList(&temporary);
    std::u16string missing = wide((dir / "missing.mdf").string());
    TLLIB_SYMBOLOGYFEATURE* other = featureTable_createList(u"T");
    EXPECT_EQ(fBarmenu_readMdfFile(other, missing.c_str()), 0x8000);
    // Index -1 gives the latest box, since the warning from the first half of the test is still
    // recorded as box 0.
    EXPECT_EQ(utf8(dgnhost_getMessageBox(-1)->text), "Couldn't find BarMenu MDF file:\n '" + utf8(missing) + "'");
    featureTable_destroyList(&other);
}

TEST_F(MenuFiles, ControlLineOfTheEdgeCase)
{
    // The fields in order are name, level, colour, weight and line style, with the element type
    // further on as +15. The text after the colon replaces the name Edge, and its leading star
    // sets the hidden flag while staying in the name.
    std::u16string file = write("Edge,10,3,1,0,,,,,,+15,,,,,, : *Hidden edge\n", "edge.ctl");
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_CONTROL, file.c_str()), 0);
    ASSERT_NE(first(), nullptr);
    const TLLIB_SYMBOLOGYDIALOG& s = first()->settings;
    EXPECT_STREQ(s.name, "*Hidden edge");
    EXPECT_NE(first()->flags & FEATURE_FLAG_HIDDEN, 0u);
    EXPECT_STREQ(s.symbology.levelName, "EDGE");
    EXPECT_EQ(s.symbology.colour, 3u);
    EXPECT_EQ(s.symbology.weight, 1u);
    EXPECT_STREQ(s.symbology.lineStyle, "0");
    // With toggles of 0 or 1, a sum of 4 means that all four are on.
    EXPECT_EQ(s.levelToggle + s.colourToggle + s.weightToggle + s.lineStyleToggle, 4);
    EXPECT_EQ(s.symbology.elmType, 15u);
    EXPECT_EQ(s.elmTypeMask[15], 1);
    EXPECT_EQ(s.cellNameToggle + s.cellScaleXToggle + s.fontToggle + s.textHeightToggle + s.textWidthToggle, 0);
}

TEST_F(MenuFiles, ControlFileLines)
{
    // Lines starting with + are directives: the menu name adds nothing to the tree, and the line
    // between START_HIDDEN and END_HIDDEN is dropped. "{" opens a group whose name stops before
    // the ";", and ":}" closes it, so Water is back at the top level.
    std::u16string file = write("; comment\n"
                                "\n"
                                "+MENU_NAME = \"Menu\"\n"
                                "{Roads ; a group\n"
                                "Kerb,*,4\n"
                                "+START_HIDDEN\n"
                                "Skipped,1,1\n"
                                "+END_HIDDEN\n"
                                "-\n"
                                "Label,u=10,,,,,,,,,17F\n"
                                ":}\n"
                                "Water,10 | comment\n",
                                "lines.ctl");
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_CONTROL, file.c_str()), 0);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n   \n  Label\nWater\n");
    const TLLIB_SYMBOLOGYFEATURE* kerb = first()->firstChild;
    // A "*" in the level field leaves the level toggle off, while the 4 after it still sets the
    // colour.
    EXPECT_EQ(kerb->settings.levelToggle, 0);
    EXPECT_EQ(kerb->settings.colourToggle, 1);
    const TLLIB_SYMBOLOGYDIALOG& label = kerb->next->next->settings;
    // The type field 17F makes a text feature and adds " fitted" to its key-in. The level written
    // as u=10 resolves to EDGE just like a plain 10.
    EXPECT_EQ(label.featureType, FEATURE_TYPE_TEXT);
    std::string keyin = label.keyin;
    EXPECT_NE(keyin.find("place dialogtext"), std::string::npos) << keyin;
    EXPECT_NE(keyin.find(" fitted"), std::string::npos) << keyin;
    EXPECT_STREQ(label.symbology.levelName, "EDGE");
}
