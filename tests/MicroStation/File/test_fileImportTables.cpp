// J/Check rules, steel tables and sidebar menus read into the loaded tables.
#include <gtest/gtest.h>

#include "importFixture.h"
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
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlCExpression.h"
#include "mdlDialogMenu.h"
#include "mdlDialogMenuDriver.h"
#include "mdlElementTemplate.h"
#include "mdlElementTemplateDriver.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlParse.h"
#include "mdlParseDriver.h"
#include "mdlPattern.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Id of the dialog that the sidebar test scripts in advance: a radio button to set and a push
// button to press while the import runs.
constexpr int RADIO_BOX = 59001;

// Tests here drive the imports through file_runKeyin or call the import helpers directly, then
// read the result from the global gSettings. The resource file is opened once for the suite, while
// settings, login and temporary folder are set up per test, because googletest builds a new
// fixture object for each one.
struct ImportTables : ::testing::Test
{
    static RscFileHandle rsc;
    testSupport::TempDir dir{"importtables"};

    // A fatal assertion inside openResources returns from that helper alone; the macro turns it
    // into a failure here too, so a missing resource file is reported at suite level.
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(importFixture::openResources(rsc)); }
    static void TearDownTestSuite() { importFixture::closeResources(rsc); }
    void SetUp() override
    {
        // gSettings is global to the process, so the reset runs here as well as in TearDown: state
        // left by another suite in the same binary must not reach this one.
        reset();
        importFixture::loginWithTable();
        std::strcpy(gSettings.dialog.importDialog.cCharEncodingA, "UTF-8");
    }
    void TearDown() override { reset(); }
    static void reset() { importFixture::reset(); }
    // Puts the text in the test's own folder and returns the path as UTF-16, the form
    // file_runKeyin takes.
    std::u16string write(const std::string& text, const char* name)
    {
        return wide(importFixture::writeFile(dir.path(), name, text).string());
    }
    // The loaded table as text, one line per entry: two blanks of indent for each level below the
    // top, and "+" before a group.
    static std::string tree() { return importFixture::tree(); }
};
RscFileHandle ImportTables::rsc = nullptr;
}  // namespace

TEST_F(ImportTables, JCheckRulesKeepTheirCodesInTheSettings)
{
    // One feature is expected from four lines: the first two are headers and the third is a
    // comment. In the rule, column 0 (code 4) gives level EDGE, column 2 (code 5) gives colour 3,
    // and the last column (code 2) gives the name. "*" is a skip character, so "*Kerb*" arrives as
    // Kerb.
    std::u16string file = write("J/Check rules\nheader line\n; a comment\n"
                                "EDGE,Line,3,1,0,x,0,,,x,x,\"*Kerb*\"\n",
                                "rules.rgl");
    ASSERT_EQ(file_runKeyin(FILE_CMD_IMPORT_JCHECK, file.c_str()), 0);
    EXPECT_EQ(tree(), "Kerb\n");
    const TLLIB_SYMBOLOGYDIALOG& s = gSettings.featureTableRoot->firstChild->settings;
    EXPECT_STREQ(s.symbology.levelName, "EDGE");
    EXPECT_EQ(s.symbology.colour, 3u);
    const IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    // Compares the first twelve codes, one for each column of the rule line above; entries after
    // them are not checked.
    EXPECT_EQ(std::vector<int32_t>(csv.iFieldTypesA, csv.iFieldTypesA + 12),
              (std::vector<int32_t>{4, 18, 5, 6, 7, 0, 13, 15, 12, 0, 0, 2}));
    EXPECT_STREQ(csv.cSkipCharsA, "*");
    EXPECT_EQ(utf8(gSettings.sLastImportFile), utf8(file));
}

TEST_F(ImportTables, SteelTablesByTheirExtension)
{
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    // The test writes no such file: the preset picks its column layout from the extension of the
    // path alone.
    fileImport_presetSteelTable(&csv, u"/data/beams.tbl");
    EXPECT_EQ(std::vector<int32_t>(csv.iColWidthsA, csv.iColWidthsA + 7),
              (std::vector<int32_t>{15, 3, 7, 6, 6, 7, 10}));
    EXPECT_EQ(csv.dSkipLines, 0);
    EXPECT_STREQ(csv.cCommentSymbolsA, "{Semi-colon}");
    // The same settings are used again, so this also checks that the second preset replaces the
    // widths, skipped lines and comment symbol left by the first. The upper-case extension has to
    // be recognised as well.
    fileImport_presetSteelTable(&csv, u"/data/beams.STF");
    EXPECT_EQ(std::vector<int32_t>(csv.iColWidthsA, csv.iColWidthsA + 7),
              (std::vector<int32_t>{16, 10, 9, 10, 9, 9, 10}));
    EXPECT_EQ(csv.dSkipLines, 1);
    EXPECT_STREQ(csv.cCommentSymbolsA, "//");
    EXPECT_STREQ(csv.cSeparatorA, "{Fixed Width}");
    EXPECT_EQ(csv.iFieldTypesA[0], 15);
    EXPECT_EQ(csv.iFieldTypesA[1], 0);
}

TEST_F(ImportTables, SteelTableReadAtOnceHidesAndSelectsTheNewFeatures)
{
    // The name is padded to 15 characters, the width of the first .tbl column, so a change to the
    // padding would shift the values after it. The "; sections" line is a comment under the .tbl
    // preset and must give no feature, which the null next pointer at the end confirms.
    std::u16string file = write("; sections\nUB203x133      25 203.2 133.2  5.7  7.8\n", "beams.tbl");
    // The answer has to be queued before the key-in, since the question comes up while the import
    // runs. No means the table is read at once, without the preview.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_STEEL, file.c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "Do you wish to preview the Steel Definitions file prior to importing?");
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
    // Blanks around "=" are accepted, the comma inside the quotes does not end the title, the
    // quotes stay in the result, and the ":x" after them is dropped.
    EXPECT_TRUE(fileImport_sidebarTitle(title, u"MAIN_MENU Roads, TITLE = 'Road, works' :x", &length));
    EXPECT_EQ(utf8(title), "'Road, works'");
    EXPECT_GT(length, 0);
    // Without a title the call returns false and sets the length to 0, replacing the positive
    // value left by the call above.
    EXPECT_FALSE(fileImport_sidebarTitle(title, u"MAIN_MENU Roads", &length));
    EXPECT_EQ(length, 0);
    // The word TITLE without "=" does not count as a title. The length pointer may be null.
    EXPECT_FALSE(fileImport_sidebarTitle(title, u"MAIN_MENU x, TITLE Roads", nullptr));
}

TEST_F(ImportTables, SidebarMenusAsGroupsAndFeatures)
{
    // A titled MAIN_MENU becomes a group named after its title. NOTITLE has no title and opens no
    // group, so its Centre entry lands in Roads, the group still open. The entry with "AM=" gives
    // no feature, and the others keep their SUB_MENU prefix in the name.
    std::u16string file = write("MAIN_MENU ROADS, TITLE=Roads\n"
                                "SUB_MENU Kerb, place line\n"
                                "SUB_MENU Attach, AM=other.sbm\n"
                                "MAIN_MENU NOTITLE\n"
                                "SUB_MENU Centre, place line\n",
                                "side.sbm");
    // Both script calls must come before the key-in: the dialog is opened and closed inside it, so
    // its choice and button press have to be waiting.
    dgnhost_scriptSetValue(RADIO_BOX, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(RADIO_BOX, DITEM_PushButton, 60000);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_SIDEBAR, file.c_str()), 0);
    EXPECT_EQ(tree(), "+Roads\n  SUB_MENU Kerb\n  SUB_MENU Centre\n");
}

TEST_F(ImportTables, MenuBarMenusAsGroups)
{
    DialogMenu* roads = dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, 1, u"Roads");
    dgnhost_menuAddItem(roads, 1, u"Kerb")->unparsed = u"place line";
    // A "-" item turns into a feature of separator type whose name is a single blank, hence the
    // line of three blanks in the expected tree: two of indent and one of name.
    dgnhost_menuAddItem(roads, 2, u"-");
    DialogMenuItem* more = dgnhost_menuAddItem(roads, 3, u"More");
    // The item and its cascade are tied by this id: it must equal the 9 given to
    // dgnhost_menuBarAddCascade, so that Centre appears one level deeper, under More.
    more->cascadeId = 9;
    DialogMenu* cascade = dgnhost_menuBarAddCascade(nullptr, 9, u"More");
    dgnhost_menuAddItem(cascade, 1, u"Centre")->unparsed = u"place line";
    // No key-in word is defined for this task and command, yet the item must still be imported.
    DialogMenuItem* draft = dgnhost_menuAddItem(roads, 4, u"Draft");
    draft->taskId = u"draftpal";
    draft->commandNumber = 7;
    draft->unparsed = u"place line";
    dgnhost_menuAddItem(roads, 5, u"Nothing");  // no key-in: left out alone
    // Here the key-in comes in two halves: the word defined for task "other", command 5, is
    // "place", and the unparsed text is "line". The task id is in upper case on the item and lower
    // case in the definition, and the two must still match.
    DialogMenuItem* full = dgnhost_menuAddItem(roads, 6, u"Full");
    full->taskId = u"OTHER";
    full->commandNumber = 5;
    full->unparsed = u"line";
    dgnhost_defineKeyinWords(u"other", 5, u"place");
    // A menu with neither a title nor items is still imported, as a group called "Empty Menu".
    dgnhost_menuBarAddMenu(nullptr, DITEM_PulldownMenu, 2, u"");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_MENUBAR, u""), 0);
    // Cleared before the checks, because the ASSERT below can leave the test early and the words
    // would then stay defined.
    dgnhost_clearKeyinWords();
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n   \n  +More\n    Centre\n  Draft\n  Full\n+Empty Menu\n");
    const TLLIB_SYMBOLOGYFEATURE* fullFeature = gSettings.featureTableRoot->firstChild->firstChild;
    while (fullFeature && std::strcmp(fullFeature->settings.name, "Full") != 0)
        fullFeature = fullFeature->next;
    ASSERT_NE(fullFeature, nullptr);
    // Neither half contains "place line" by itself, so this passes only if the defined word was
    // put in front of the unparsed text.
    EXPECT_NE(std::string(fullFeature->settings.keyin).find("place line"), std::string::npos);
    EXPECT_EQ(gSettings.featureTableRoot->firstChild->firstChild->next->settings.featureType, FEATURE_TYPE_SEPARATOR);
}

namespace {
ElementTemplateParam param(int kind, std::vector<ElementTemplateEntry> entries)
{
    ElementTemplateParam p;
    p.kind = kind;
    p.entries = std::move(entries);
    return p;
}
// Sets the text alone, for parameters given by name such as levels and cells; the other members
// keep the defaults of the entry type.
ElementTemplateEntry named(const char16_t* text)
{
    ElementTemplateEntry e;
    e.text = text;
    return e;
}
// Counterpart of named() for parameters given by number, such as colours and fill modes.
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
    // The first entry of a parameter becomes the setting itself and the later ones its range,
    // joined by commas: EDGE is the level and "KERB,LINE" the range. Among the colours, 3 is the
    // setting, while -1 and -2 are written as ByLevel and ByCell. Level and colour say nothing
    // about the kind of element, so the type stays ANY.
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

namespace {
// The copy has no bound of its own: values must not hold more numbers than e.values has room for.
// A shorter list, such as the three numbers of the BRICK pattern, leaves the rest at their
// defaults.
ElementTemplateEntry valued(const char16_t* text, std::vector<double> values, UInt32 overrides)
{
    ElementTemplateEntry e;
    e.text = text;
    std::copy(values.begin(), values.end(), e.values);
    e.overrides = overrides;
    return e;
}
}  // namespace

// Text values the template overrides, pattern and hatch parameters, and
// the library a template's cell is found in.
TEST_F(ImportTables, ElementTemplateTextPatternHatchAndCellLibrary)
{
    // The design file supplies the units for the spacings below: 10 UORs per sub unit times 1000
    // sub units per master unit makes 10,000 UORs per master unit. Other units here would change
    // the expected spacings.
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                     "info master=\"m\" sub=\"mm\" uorpersub=10 subpermaster=1000 precision=103\n"
                                     "end\n",
                                     nullptr),
              0);
    ElementTemplateNode node;
    node.name = u"Label";
    TLLIB_SYMBOLOGYDIALOG s;
    // Font, size and slant overridden, line spacing not.
    node.params = {param(TEMPLATEPARAM_TextParams,
                         {valued(u"Arial", {2, 3, 9, 15}, TEMPLATETEXT_Font | TEMPLATETEXT_Size | TEMPLATETEXT_Slant),
                          valued(u"Calibri", {4, 5, 0, 0}, 0)})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_TEXT);
    EXPECT_STREQ(s.symbology.fontName, "Arial");
    EXPECT_EQ(s.symbology.textWidth, 2);
    EXPECT_EQ(s.symbology.textHeight, 3);
    EXPECT_EQ(s.symbology.textSlant, 15);
    EXPECT_EQ(s.slantToggle, 1);
    EXPECT_EQ(s.lineSpacingToggle, 0);
    EXPECT_EQ(s.symbology.lineSpacing, 0);
    EXPECT_STREQ(s.fontRange, "Calibri");
    EXPECT_STREQ(s.textWidthRange, "4.000000");
    EXPECT_STREQ(s.textHeightRange, "5.000000");
    // Without overrides nothing of the text parameters is taken.
    node.params = {param(TEMPLATEPARAM_TextParams, {valued(u"Arial", {2, 3, 9, 15}, 0)})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_TEXT);
    EXPECT_STREQ(s.symbology.fontName, "");
    EXPECT_EQ(s.fontToggle + s.textWidthToggle + s.textHeightToggle + s.slantToggle, 0);

    // An area pattern: cell, scale, spacings in master units (10,000 UORs each).
    node.params = {param(TEMPLATEPARAM_AreaPattern,
                         {valued(u"BRICK", {2.5, 20000, 30000},
                                 PATTERNMOD_Cell | PATTERNMOD_Scale | PATTERNMOD_Space1 | PATTERNMOD_Space2)})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_HATCH);
    EXPECT_STREQ(s.symbology.patternCell, "BRICK");
    EXPECT_EQ(s.patternCellToggle, 1);
    EXPECT_EQ(s.symbology.patternKind, 2);
    EXPECT_EQ(s.hatchPlaceTool, 17);
    EXPECT_EQ(s.symbology.patternScale, 2.5);
    EXPECT_EQ(s.symbology.patternSpacing1, 2);
    EXPECT_EQ(s.symbology.patternSpacing2, 3);
    EXPECT_EQ(s.hatchSpacingToggle, 1);
    // A hatch: spacings and angles in degrees.
    node.params = {param(TEMPLATEPARAM_Hatch,
                         {valued(u"", {10000, 10000, 0.7853981633974483, 0}, PATTERNMOD_Space1 | PATTERNMOD_Angle1)})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_HATCH);
    EXPECT_EQ(s.symbology.patternKind, 1);
    EXPECT_EQ(s.hatchPlaceTool, 9);
    EXPECT_EQ(s.symbology.patternSpacing1, 1);
    EXPECT_NEAR(s.symbology.patternAngle1, 45, 1e-9);
    EXPECT_EQ(s.hatchAngleToggle, 1);
    // No parameter that gives a kind.
    node.params = {};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_ANY);

    // A cell the attached library holds names that library.
    std::u16string library = write("dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=0\n"
                                   "model 1 \"TREE\" type=cell 3d=0\nend\n",
                                   "trees.cel");
    ASSERT_EQ(mdlCell_attachLibrary(nullptr, library.c_str(), nullptr, false), SUCCESS);
    node.params = {param(TEMPLATEPARAM_CellName, {named(u"TREE")})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_EQ(s.featureType, FEATURE_TYPE_CELL);
    EXPECT_EQ(wide(s.symbology.cellLibrary), library);
    EXPECT_EQ(s.cellLibraryToggle, 1);
    // The attached library has no BUSH, so the library name and toggle set for TREE must be gone
    // again.
    node.params = {param(TEMPLATEPARAM_CellName, {named(u"BUSH")})};
    fileImport_templateToSettings(&s, &node);
    EXPECT_STREQ(s.symbology.cellLibrary, "");
    EXPECT_EQ(s.cellLibraryToggle, 0);
    mdlCell_attachLibrary(nullptr, nullptr, nullptr, false);
    dgnhost_resetCellLibraries();
    dgnhost_resetActiveModel();
}

TEST_F(ImportTables, ElementTemplatesAsGroupsAndFeatures)
{
    // The file's text holds no templates; they are registered below under this path, so the import
    // must be given exactly the same one.
    std::u16string file = write("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\nend\n", "std.dgnlib");
    // The member comes before its group in the file's order.
    ElementTemplateNode kerb;
    kerb.id = 11;
    // Refers to the id of Roads, which is registered after this one, so the import cannot rely on
    // meeting the parent first.
    kerb.parentId = 10;
    kerb.name = u"Kerb";
    kerb.params = {param(TEMPLATEPARAM_Level, {named(u"EDGE")})};
    ElementTemplateNode roads;
    roads.id = 10;
    roads.name = u"Roads";
    roads.allowsChildren = true;
    dgnhost_addElementTemplate(file.c_str(), kerb);
    dgnhost_addElementTemplate(file.c_str(), roads);
    // This key-in returns 1 when templates were imported and 0 when the file has none, unlike the
    // rules, steel and menu imports above, which return 0 on success.
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_TEMPLATES, file.c_str()), 1);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n");
    // Without an argument the picker starts in the first listed DGN library's folder.
    mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", (wide(dir.str() + "/std.dgnlib;") + u"/elsewhere/other.dgnlib").c_str(),
                           CFGLEVEL_User);
    dgnhost_queueFileDialogAnswer(file.c_str());
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_TEMPLATES, u""), 1);
    ASSERT_NE(dgnhost_getFileDialog(-1), nullptr);
    EXPECT_EQ(dgnhost_getFileDialog(-1)->defaultDir, wide(dir.str() + "/"));
    EXPECT_EQ(utf8(dgnhost_getFileDialog(-1)->title), "Select DGN library...");
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
    dgnhost_clearElementTemplates();
    // A file without templates.
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_TEMPLATES, file.c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_SYSTEM);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->title), "Element Templates");
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "There is no element templates defined in this file.");
}

// A DGN library that keeps its templates in its container: the import reads
// them from the file, members after their group whatever the file's order.
TEST_F(ImportTables, ElementTemplatesStoredInALibrary)
{
    // Kerb has id 11 and names parent 10, but is written ahead of template 10. Nothing is
    // registered with dgnhost_addElementTemplate in this test, so the names in the tree must come
    // from the file itself.
    std::u16string text = write("dgnhost design file 1\nfile kind=dgnlib\n"
                                "template 11 \"Kerb\" parent=10 group=0 default=1\n"
                                "tparam 11 kind=0 text=\"EDGE\" number=0 values=0,0,0,0 overrides=0\n"
                                "tparam 11 kind=1 text=\"\" number=3 values=0,0,0,0 overrides=0\n"
                                "template 10 \"Roads\" parent=0 group=1 default=1\n"
                                "model 0 \"Default\" type=design 3d=0\nend\n",
                                "std.dgnlib.txt");
    std::u16string library = wide(dir.str() + "/std.dgnlib");
    // The text is only the source for the conversion; the import reads the container written to
    // the second path.
    ASSERT_EQ(dgnhost_convertDesignFile(text.c_str(), library.c_str(), DGNFILE_FORMAT_Container), SUCCESS)
        << utf8(dgnhost_lastFileError());
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_TEMPLATES, library.c_str()), 1);
    EXPECT_EQ(tree(), "+Roads\n  Kerb\n");
}
