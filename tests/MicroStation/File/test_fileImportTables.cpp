// J/Check rules, steel tables and sidebar menus read into the loaded tables.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>

#include "feature.h"
#include "featureTable.h"
#include "file.h"
#include "fileImport.h"
#include "fileJCheck.h"
#include "mainSettings.h"
#include "mdlDialogMenu.h"
#include "mdlElementTemplate.h"
#include "mdlParse.h"
#include "mdlCExpression.h"
#include "msDialog.h"
#include "msResource.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace
{
using testSupport::utf8;
using testSupport::wide;

constexpr int RADIO_BOX = 59001;

struct ImportTables : ::testing::Test
{
    static RscFileHandle rsc;
    testSupport::TempDir dir{"importtables"};

    static void SetUpTestSuite()
    {
        ASSERT_EQ(mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(),
                                       RSC_READONLY),
                  SUCCESS);
        ASSERT_EQ(settingsTable_register(), 0);
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        reset();
        gSettings.biDisciplineLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        gSettings.featureTableRoot = featureTable_createList(u"Roads");
        std::strcpy(gSettings.dialog.importDialog.cCharEncodingA, "UTF-8");
    }
    void TearDown() override { reset(); }
    static void reset()
    {
        dgnhost_resetDialogs();
        featureTable_destroyList(&gSettings.featureTableRoot);
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_clearMessageBoxes();
    }
    std::u16string write(const std::string& text, const char* name)
    {
        std::filesystem::path file = dir / name;
        std::ofstream(file, std::ios::binary) << text;
        return wide(file.string());
    }
    static std::string tree(const TLLIB_SYMBOLOGYFEATURE* first = nullptr, int depth = 0)
    {
        if (!first && depth == 0)
            first = gSettings.featureTableRoot->firstChild;
        std::string out;
        for (const TLLIB_SYMBOLOGYFEATURE* f = first; f; f = f->next)
        {
            out += std::string(static_cast<size_t>(depth) * 2, ' ') + (feature_isGroup(f) ? "+" : "") +
                   f->settings.name + "\n";
            out += tree(f->firstChild, depth + 1);
        }
        return out;
    }
};
RscFileHandle ImportTables::rsc = nullptr;
}  // namespace

TEST_F(ImportTables, JCheckRulesKeepTheirCodesInTheSettings)
{
    std::u16string file = write("J/Check rules\nheader line\n; a comment\n"
                                "EDGE,Line,3,1,0,x,0,,,x,x,\"*Kerb*\"\n",
                                "rules.rgl");
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_JCHECK, file.c_str()), 0);
    EXPECT_EQ(tree(), "Kerb\n");
    const TLLIB_SYMBOLOGYDIALOG& s = gSettings.featureTableRoot->firstChild->settings;
    EXPECT_STREQ(s.symbology.levelName, "EDGE");
    EXPECT_EQ(s.symbology.colour, 3u);
    const IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    EXPECT_EQ(std::vector<int32_t>(csv.iFieldTypesA, csv.iFieldTypesA + 12),
              (std::vector<int32_t>{4, 18, 5, 6, 7, 0, 13, 15, 12, 0, 0, 2}));
    EXPECT_STREQ(csv.cSkipCharsA, "*");
    EXPECT_EQ(utf8(gSettings.sLastImportFile), utf8(file));
}

TEST_F(ImportTables, SteelTablesByTheirExtension)
{
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    fileImport_presetSteelTable(&csv, u"/data/beams.tbl");
    EXPECT_EQ(std::vector<int32_t>(csv.iColWidthsA, csv.iColWidthsA + 7), (std::vector<int32_t>{15, 3, 7, 6, 6, 7, 10}));
    EXPECT_EQ(csv.dSkipLines, 0);
    EXPECT_STREQ(csv.cCommentSymbolsA, "{Semi-colon}");
    fileImport_presetSteelTable(&csv, u"/data/beams.STF");
    EXPECT_EQ(std::vector<int32_t>(csv.iColWidthsA, csv.iColWidthsA + 7), (std::vector<int32_t>{16, 10, 9, 10, 9, 9, 10}));
    EXPECT_EQ(csv.dSkipLines, 1);
    EXPECT_STREQ(csv.cCommentSymbolsA, "//");
    EXPECT_STREQ(csv.cSeparatorA, "{Fixed Width}");
    EXPECT_EQ(csv.iFieldTypesA[0], 15);
    EXPECT_EQ(csv.iFieldTypesA[1], 0);
}

TEST_F(ImportTables, SteelTableReadAtOnceHidesAndSelectsTheNewFeatures)
{
    std::u16string file = write("; sections\nUB203x133      25 203.2 133.2  5.7  7.8\n", "beams.tbl");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_STEEL, file.c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "Do you wish to preview the Steel Definitions file prior to importing?");
    const TLLIB_SYMBOLOGYFEATURE* beam = gSettings.featureTableRoot->firstChild;
    ASSERT_NE(beam, nullptr);
    EXPECT_STREQ(beam->settings.symbology.cellName, "UB203x133");
    EXPECT_NE(beam->flags & FEATURE_FLAG_HIDDEN_BY_USER, 0u);
    // The selection the set-symbology dialog worked on is cleared.
    EXPECT_EQ(beam->flags & FEATURE_FLAG_SELECTED, 0u);
    EXPECT_EQ(beam->next, nullptr);
}

TEST_F(ImportTables, SidebarTitles)
{
    TChar title[512] = {};
    int length = 0;
    EXPECT_TRUE(fileImport_sidebarTitle(title, u"MAIN_MENU Roads, TITLE = 'Road, works' :x", &length));
    EXPECT_EQ(utf8(title), "'Road, works'");
    EXPECT_GT(length, 0);
    EXPECT_FALSE(fileImport_sidebarTitle(title, u"MAIN_MENU Roads", &length));
    EXPECT_EQ(length, 0);
    EXPECT_FALSE(fileImport_sidebarTitle(title, u"MAIN_MENU x, TITLE Roads", nullptr));
}

TEST_F(ImportTables, SidebarMenusAsGroupsAndFeatures)
{
    std::u16string file = write("MAIN_MENU ROADS, TITLE=Roads\n"
                                "SUB_MENU Kerb, place line\n"
                                "SUB_MENU Attach, AM=other.sbm\n"
                                "MAIN_MENU NOTITLE\n"
                                "SUB_MENU Centre, place line\n",
                                "side.sbm");
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_SIDEBAR, file.c_str()), 0);
    EXPECT_EQ(tree(), "+Roads\n  SUB_MENU Kerb\n  SUB_MENU Centre\n");
}

TEST_F(ImportTables, MenuBarMenusAsGroups)
{
    DialogMenu* roads = dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, 1, u"Roads");
    dgnhost_menuAddItem(roads, 1, u"Kerb")->unparsed = u"place line";
    dgnhost_menuAddItem(roads, 2, u"-");
    DialogMenuItem* more = dgnhost_menuAddItem(roads, 3, u"More");
    more->cascadeId = 9;
    DialogMenu* cascade = dgnhost_menuBarAddCascade(nullptr, 9, u"More");
    dgnhost_menuAddItem(cascade, 1, u"Centre")->unparsed = u"place line";
    DialogMenuItem* draft = dgnhost_menuAddItem(roads, 4, u"Draft");
    draft->taskId = u"draftpal";
    draft->commandNumber = 7;
    draft->unparsed = u"place line";
    dgnhost_menuAddItem(roads, 5, u"Nothing");   // no key-in: left out alone
    DialogMenuItem* full = dgnhost_menuAddItem(roads, 6, u"Full");
    full->taskId = u"OTHER";
    full->commandNumber = 5;
    full->unparsed = u"line";
    dgnhost_defineKeyinWords(u"other", 5, u"place");
    dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, 2, u"");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_MENUBAR, u""), 0);
    dgnhost_clearKeyinWords();
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n   \n  +More\n    Centre\n  Draft\n  Full\n+Empty Menu\n");
    const TLLIB_SYMBOLOGYFEATURE* fullFeature = gSettings.featureTableRoot->firstChild->firstChild;
    while (fullFeature && std::strcmp(fullFeature->settings.name, "Full") != 0)
        fullFeature = fullFeature->next;
    ASSERT_NE(fullFeature, nullptr);
    EXPECT_NE(std::string(fullFeature->settings.keyin).find("place line"), std::string::npos);
    EXPECT_EQ(gSettings.featureTableRoot->firstChild->firstChild->next->settings.featureType, FEATURE_TYPE_SEPARATOR);
}

namespace
{
ElementTemplateParam param(int kind, std::vector<ElementTemplateEntry> entries)
{
    ElementTemplateParam p;
    p.kind = kind;
    p.entries = std::move(entries);
    return p;
}
ElementTemplateEntry named(const char16_t* text)
{
    ElementTemplateEntry e;
    e.text = text;
    return e;
}
ElementTemplateEntry numbered(Int32 number)
{
    ElementTemplateEntry e;
    e.number = number;
    return e;
}
}  // namespace

TEST_F(ImportTables, ElementTemplateParameters)
{
    ElementTemplateNode node;
    node.name = u"Kerb";
    node.params = {param(TEMPLATEPARAM_Level, {named(u"EDGE"), named(u"KERB"), named(u"LINE")}),
                   param(TEMPLATEPARAM_Color, {numbered(3), numbered(-1), numbered(-2)})};
    TLLIB_SYMBOLOGYDIALOG s;
    EXPECT_TRUE(fileImport_templateToSettings(&s, &node));
    EXPECT_STREQ(s.name, "Kerb");
    EXPECT_STREQ(s.symbology.levelName, "EDGE");
    EXPECT_STREQ(s.levelRange, "KERB,LINE");
    EXPECT_EQ(s.levelRangeToggle, 1);
    EXPECT_EQ(s.symbology.colour, 3u);
    EXPECT_STREQ(s.colourRange, "ByLevel,ByCell");
    EXPECT_EQ(s.featureType, FEATURE_TYPE_ANY);
    // A fill mode wins over a cell name: a shape whose cell is not read.
    node.params = {param(TEMPLATEPARAM_FillMode, {numbered(1)}), param(TEMPLATEPARAM_FillColor, {numbered(5)}),
                   param(TEMPLATEPARAM_CellName, {named(u"TREE")})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_SHAPE);
    EXPECT_EQ(s.symbology.fillColour, 5u);
    EXPECT_STREQ(s.symbology.cellName, "");
}

TEST_F(ImportTables, ElementTemplatesAsGroupsAndFeatures)
{
    std::u16string file = write("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n", "std.dgnlib");
    // The member comes before its group in the file's order.
    ElementTemplateNode kerb;
    kerb.id = 11;
    kerb.parentId = 10;
    kerb.name = u"Kerb";
    kerb.params = {param(TEMPLATEPARAM_Level, {named(u"EDGE")})};
    ElementTemplateNode roads;
    roads.id = 10;
    roads.name = u"Roads";
    roads.allowsChildren = true;
    dgnhost_addElementTemplate(file.c_str(), kerb);
    dgnhost_addElementTemplate(file.c_str(), roads);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_TEMPLATES, file.c_str()), 1);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n");
    dgnhost_clearElementTemplates();
    // A file without templates.
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_TEMPLATES, file.c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_SYSTEM);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->title), "Element Templates");
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "There is no element templates defined in this file.");
}
