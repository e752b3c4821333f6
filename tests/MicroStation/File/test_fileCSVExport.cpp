// The CSV and fixed-width export of feature tables: the file's lines as a
// spreadsheet or the import reads them.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "feature.h"
#include "featureTable.h"
#include "fileCSV.h"
#include "fileHooks.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlColor.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlModelRef.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// The file's lines without their line ends.
std::vector<std::string> lines(const std::filesystem::path& file)
{
    // A line end at the very end of the file adds no entry, while an empty line in between is kept
    // as "". So "a\r\n\r\nb\r\n" gives "a", "", "b", and the tests can compare exact line counts.
    std::vector<std::string> out;
    std::istringstream in(testSupport::readFile(file));
    for (std::string line; std::getline(in, line);) {
        // getline cuts at '\n' only, so the '\r' of a CRLF line end is still there. The empty
        // check comes first because back() on an empty string is undefined.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Fixture with one table, "Roads", held by root, and a design with the level EDGE. Every test
// starts with the settings zeroed and with iRanges as the one export option switched on. The usual
// path is add() and level() to fill the table, then exportLines() to write it and read it back.
struct CSVExport : ::testing::Test
{
    // Static because the resource file is opened once for the whole suite, while each test gets a
    // new fixture object.
    static RscFileHandle rsc;
    testSupport::TempDir dir{"csvexport"};
    // Owned by the fixture. A test that hands the list to gSettings.featureTableRoot must set root
    // to null, or TearDown would destroy the same list twice: once here and once in reset().
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    EXPORT_DIALOG_SETTINGS options{};

    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        reset();
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"EDGE\" code=1\n"
                                         "end\n",
                                         nullptr),
                  0);
        root = featureTable_createList(u"Roads");
        options.iRanges = 1;
    }
    void TearDown() override
    {
        // root is null here for the tests that handed their list to gSettings; reset() then
        // destroys that list.
        featureTable_destroyList(&root);
        reset();
        dgnhost_resetActiveModel();
    }
    static void reset()
    {
        // The list must go before the memset, which would wipe the pointer to it and leak the
        // records.
        featureTable_destroyList(&gSettings.featureTableRoot);
        // This also clears the login, the privileges and the dialog settings, so tests that run
        // the key-in set them again themselves.
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
    }

    // Adds a record and numbers the list anew, so ids are up to date after each call. `list` is
    // the table the record belongs to, root when left out. A second table that isn't linked to
    // root yet has to be passed here.
    TLLIB_SYMBOLOGYFEATURE* add(TLLIB_SYMBOLOGYFEATURE* under, const char* name, uint32_t flags = 0,
                                int type = FEATURE_TYPE_LINEAR, TLLIB_SYMBOLOGYFEATURE* list = nullptr)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        // With the body zeroed, the toggles start off, and a test switches on just the settings it
        // wants to see in the file.
        std::memset(&body, 0, sizeof body);
        std::strcpy(body.name, name);
        body.featureType = type;
        TLLIB_SYMBOLOGYFEATURE* record = feature_addNewUnderFeature(list ? list : root, &body, under, flags);
        featureTable_addListIds(list ? list : root);
        return record;
    }
    static void level(TLLIB_SYMBOLOGYFEATURE* f, const char* name, const char* range = nullptr)
    {
        // The name goes in together with its toggle. Without a range, the range toggle keeps its
        // value, which is 0 for a record fresh from add().
        f->settings.levelToggle = 1;
        std::strcpy(f->settings.symbology.levelName, name);
        if (range) {
            f->settings.levelRangeToggle = 1;
            std::strcpy(f->settings.levelRange, range);
        }
    }
    // Writes the columns named by `codes`, in that order, and returns the file's lines. Empty
    // `widths` are passed as a null pointer for a separated file. Otherwise there must be one
    // width per code, because only the number of codes is passed on.
    std::vector<std::string> exportLines(std::vector<int32_t> codes, const char* separator = ",",
                                         std::vector<int32_t> widths = {}, bool allTables = true)
    {
        std::filesystem::path file = dir / "out.csv";
        // A test may export several times to this one path. Removing the old file keeps a failed
        // export from handing back the lines of the call before.
        std::filesystem::remove(file);
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_EQ(fileCSV_exportFile(wide(file.string()).c_str(), root, allTables, separator, "\"", codes.data(),
                                     widths.empty() ? nullptr : widths.data(), int(codes.size()), 1, &options),
                  0);
        return lines(file);
    }
};
RscFileHandle CSVExport::rsc = nullptr;

using Lines = std::vector<std::string>;
}  // namespace

TEST_F(CSVExport, GroupsAndTableRootsOnlyWithGroupsOn)
{
    TLLIB_SYMBOLOGYFEATURE* group = add(root, "Kerbs", FEATURE_FLAG_GROUP);
    add(group, "Kerb");
    options.iTableName = 1;
    // iTableName alone doesn't bring the row for "Roads"; it takes iGroups as well. The header
    // line ends with a separator after its last name, and the data lines do not.
    EXPECT_EQ(exportLines({2}), (Lines{"Feature Name,", "\"Kerb\""}));
    options.iGroups = 1;
    EXPECT_EQ(exportLines({2}), (Lines{"Feature Name,", "\"Roads\"", "\"Kerbs\"", "\"Kerb\""}));
    options.iTableName = 0;
    // Without iTableName the root row goes and the group row stays. A group has an empty type
    // cell, while Kerb writes its type as the number 1.
    EXPECT_EQ(exportLines({2, 18}), (Lines{"Feature Name,Feature Type,", "\"Kerbs\",", "\"Kerb\",1"}));
}

TEST_F(CSVExport, HiddenEntriesFollowTheirSwitches)
{
    add(root, "Shown");
    // Two different hiding flags, one per entry. Both entries stay out of the file while the two
    // switches are 0.
    add(root, "Draft", FEATURE_FLAG_HIDDEN_ALT);
    add(root, "All", FEATURE_FLAG_HIDDEN_BY_USER);
    EXPECT_EQ(exportLines({2}), (Lines{"Feature Name,", "\"Shown\""}));
    options.iHiddenInDraft = options.iHiddenInAll = 1;
    EXPECT_EQ(exportLines({2}), (Lines{"Feature Name,", "\"Shown\"", "\"Draft\"", "\"All\""}));
}

TEST_F(CSVExport, OneTableOrEveryTable)
{
    add(root, "Kerb");
    TLLIB_SYMBOLOGYFEATURE* second = featureTable_createList(u"Rails");
    // `second` is given both as parent and as list, since it is not linked to root at this point.
    add(second, "Track", 0, FEATURE_TYPE_LINEAR, second);
    root->next = second;
    second->prev = root;
    // The ids were last given while the tables were separate, so they are numbered again from the
    // first table once the link is in place.
    featureTable_addListIds(root);
    options.iFullNames = 1;
    // allTables is true here, yet Track is not expected: the second table's rows appear once
    // iTableName and iGroups are on. The full name also has no table in front yet, so it is "Kerb"
    // and not "Roads.Kerb".
    EXPECT_EQ(exportLines({2}), (Lines{"Feature Name,", "\"Kerb\""}));
    options.iTableName = options.iGroups = 1;
    EXPECT_EQ(exportLines({2}),
              (Lines{"Feature Name,", "\"Roads\"", "\"Roads.Kerb\"", "\"Rails\"", "\"Rails.Track\""}));
    // One table: the link to the next table is cut for the walk only.
    EXPECT_EQ(exportLines({2}, ",", {}, false), (Lines{"Feature Name,", "\"Roads\"", "\"Roads.Kerb\""}));
    // If the export failed to put the link back, "Rails" could no longer be reached from root.
    EXPECT_EQ(root->next, second);
}

TEST_F(CSVExport, SizeColumns)
{
    TLLIB_SYMBOLOGYFEATURE* cell = add(root, "Tree", 0, FEATURE_TYPE_CELL);
    // Y stays off, so the 9 stored for it must not reach the first export.
    cell->settings.cellScaleXToggle = cell->settings.cellScaleZToggle = 1;
    cell->settings.symbology.cellScale[0] = 0.5;
    cell->settings.symbology.cellScale[1] = 9;
    cell->settings.symbology.cellScale[2] = 2;
    TLLIB_SYMBOLOGYFEATURE* text = add(root, "Label", 0, FEATURE_TYPE_TEXT);
    text->settings.textWidthToggle = text->settings.textHeightToggle = 1;
    text->settings.symbology.textWidth = 2;
    text->settings.symbology.textHeight = 3;
    options.iRanges = 0;
    // With X and Z alone, each value gets its axis letter and a blank after it, which leaves
    // "X=0.500000 Z=2.000000 " with a blank at the end. The cell feature has no text scale and the
    // text feature no cell scale, so those cells are empty.
    EXPECT_EQ(exportLines({16, 9}),
              (Lines{"Cell Scale,Text Scale,", "X=0.500000 Z=2.000000 ,", ",2.000000 x 3.000000"}));
    // Now the three axes are on and the letters give way to "0.500000 x 9.000000 x 2.000000". A
    // text width without its height is written as "w = 2.000000".
    cell->settings.cellScaleYToggle = 1;
    text->settings.textHeightToggle = 0;
    EXPECT_EQ(exportLines({16, 9}),
              (Lines{"Cell Scale,Text Scale,", "0.500000 x 9.000000 x 2.000000,", ",w = 2.000000"}));
}

TEST_F(CSVExport, LevelWithItsRangeOrRangeColumn)
{
    level(add(root, "Kerb"), "EDGE", "1-3");
    // Where the range is written depends on the columns asked for. With code 35 present it has its
    // own cell. Without it, the range follows the level name in brackets.
    EXPECT_EQ(exportLines({4, 35}), (Lines{"Level,Level Range,", "EDGE,1-3"}));
    EXPECT_EQ(exportLines({4}), (Lines{"Level,", "EDGE [1-3]"}));
    options.iRanges = 0;
    // With iRanges 0 the range column keeps its header but its cell is empty, and the range
    // doesn't move back into the level cell.
    EXPECT_EQ(exportLines({4, 35}), (Lines{"Level,Level Range,", "EDGE,"}));
}

TEST_F(CSVExport, CellsHoldingTheSeparatorOrAQuoteAreEnclosed)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(root, "50% grade");
    level(f, "A;B", "1-3");
    f->settings.tagSetsToggle = 1;
    std::strcpy(f->settings.symbology.tagSets, "S\"1");
    // The name is enclosed in any case. "A;B [1-3]" is enclosed because it holds the separator
    // ";", and with "," below it is written bare. A quote inside a cell is doubled, so S"1 becomes
    // "S""1". The "%" in the name has to come through unchanged.
    EXPECT_EQ(exportLines({2, 4, 28}, ";"),
              (Lines{"Feature Name;Level;Tag Sets;", "\"50% grade\";\"A;B [1-3]\";\"S\"\"1\""}));
    EXPECT_EQ(exportLines({4, 28}, ","), (Lines{"Level,Tag Sets,", "A;B [1-3],\"S\"\"1\""}));
}

TEST_F(CSVExport, KeyinsOnOneLineAndWhole)
{
    TLLIB_SYMBOLOGYFEATURE* f = add(root, "Kerb");
    // The settings hold one key-in per line, each ended by ";" and a line feed. The export drops
    // the line feeds, or one feature would spread over several lines of the file.
    std::strcpy(f->settings.keyin, "lv=EDGE;\nco=3;\nwt=1;\n");
    EXPECT_EQ(exportLines({27}), (Lines{"Key-in,", "\"lv=EDGE;co=3;wt=1;\""}));

    // 600 characters: cut after the last whole key-in within 511.
    std::string keyins, kept;
    for (int i = 0; keyins.size() < 600; ++i) {
        std::string one = "lv=LEVEL" + std::to_string(1000 + i) + ";\n";
        // The limit counts the stored text with its line feeds. Each key-in takes 14 characters,
        // so 36 of them make 504 and the 37th would make 518, past 511. The cell then holds 36
        // times 13, or 468 characters, because the line feeds are left out.
        if (keyins.size() + one.size() <= 511)
            kept += one.substr(0, one.size() - 1);
        keyins += one;
    }
    std::strcpy(f->settings.keyin, keyins.c_str());
    Lines out = exportLines({27});
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], "\"" + kept + "\"");
    // The 2 is for the enclosing quotes.
    EXPECT_LE(out[1].size(), 511u + 2);
}

TEST_F(CSVExport, EveryColumnHasACellAndAHeaderCell)
{
    level(add(root, "Kerb"), "EDGE");
    // Codes 45, 1 and 0 give an empty header cell and an empty data cell. They still take their
    // place, so "Level" and "EDGE" both stay in the fifth column.
    EXPECT_EQ(exportLines({2, 45, 1, 0, 4}), (Lines{"Feature Name,,,,Level,", "\"Kerb\",,,,EDGE"}));
}

TEST_F(CSVExport, ElementTypeColumn)
{
    add(root, "----", 0, FEATURE_TYPE_SEPARATOR);
    TLLIB_SYMBOLOGYFEATURE* any = add(root, "Any", 0, FEATURE_TYPE_ELEMENT);
    // The type is set here too, but a feature of this kind is expected to write an empty cell.
    any->settings.symbology.elmType = 4;
    TLLIB_SYMBOLOGYFEATURE* line = add(root, "Line", 0, FEATURE_TYPE_LINEAR);
    line->settings.symbology.elmType = 4;
    // The mask is indexed by element type. The neighbours 3 and 4 are joined to "3-4", after the
    // feature's own type 4.
    line->settings.elmTypeMask[3] = line->settings.elmTypeMask[4] = 1;
    EXPECT_EQ(exportLines({22}), (Lines{"Element Type,", "-", "", "4 [3-4]"}));
    line->settings.elmTypeMask[6] = 1;  // the list holds the separator: enclosed
    EXPECT_EQ(exportLines({22}), (Lines{"Element Type,", "-", "", "\"4 [3-4,6]\""}));
}

TEST_F(CSVExport, CascadeCodes)
{
    add(root, "A");
    add(root, "B");
    TLLIB_SYMBOLOGYFEATURE* group = add(root, "G", FEATURE_FLAG_GROUP);
    // The ids follow the order of the tree: A and B are 1 and 2, the group is 3, and C to F are 4
    // to 7.
    for (const char* name : {"C", "D", "E", "F"})
        add(group, name);
    TLLIB_SYMBOLOGYFEATURE* last = group->firstChild;
    while (last->next)
        last = last->next;
    ASSERT_EQ(last->id, 7);
    ASSERT_EQ(group->id, 3);
    TChar code[FILECSV_CASCADE_SIZE] = {};
    // The code is the path of ids from the table root, which is 0, down to the entry: root 0,
    // group 3, feature 7. A group's code ends with a dot, as in "0.3.", which tells it from a
    // feature.
    EXPECT_EQ(fileCSV_buildCascadeCode(code, last), 0);
    EXPECT_EQ(utf8(code), "0.3.7");
    code[0] = 0;
    fileCSV_buildCascadeCode(code, group);
    EXPECT_EQ(utf8(code), "0.3.");
    options.iGroups = 1;
    // The second column is the entry's own id, a dash and its parent's id: C is "4-3", and the
    // group under the root is "3-0". The root has no row because iTableName is 0.
    EXPECT_EQ(exportLines({34, 26}), (Lines{"GDM Cascade #,List Hierarchy,", "0.1,1-0", "0.2,2-0", "0.3.,3-0",
                                            "0.3.4,4-3", "0.3.5,5-3", "0.3.6,6-3", "0.3.7,7-3"}));
}

TEST_F(CSVExport, FixedWidth)
{
    level(add(root, "Kerb"), "EDGE");
    level(add(root, "A,B"), "\"Q\"");
    add(root, "A very long feature name");
    // Each line is 14 + 6 = 20 characters, filled up with blanks, the header too. The long name is
    // cut to 13 characters so that a blank still divides it from the next column. The comma and
    // the quotes are written as they are, with nothing enclosed.
    EXPECT_EQ(exportLines({2, 4}, "", {14, 6}), (Lines{"Feature Name  Level ", "Kerb          EDGE  ",
                                                       "A,B           \"Q\"   ", "A very long f       "}));
}

TEST_F(CSVExport, OutputFileThatCannotBeOpened)
{
    add(root, "Kerb");
    // With graphics mode on, the message is shown as a box that needs an answer.
    gSettings.bGraphicsMode = 1;
    // The folder "missing" is never made, so the open fails on every try.
    std::string path = (dir / "missing" / "out.csv").string();
    int32_t codes[] = {2};
    // OK asks for another try, which fails again, and Cancel then gives up. That is why two boxes
    // are counted below.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(fileCSV_exportFile(wide(path).c_str(), root, true, ",", "\"", codes, nullptr, 1, 1, &options), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -112);
    EXPECT_EQ(box->icon, MSGBOX_ICON_Critical);
    EXPECT_EQ(utf8(box->text.c_str()), "ERROR: Couldn't open file for output:\n\n '" + path +
                                           "'\n\nThe file may currently be in use by another application or "
                                           "user.\n\nRetry?");
    // Messages logged instead of shown: a bounded number of tries.
    gSettings.bGraphicsMode = 0;
    // No answer is queued for this call, so it has to come to an end by itself and return the same
    // failure value.
    EXPECT_EQ(fileCSV_exportFile(wide(path).c_str(), root, true, ",", "\"", codes, nullptr, 1, 1, &options), 0x8000);
    EXPECT_EQ(fileCSV_exportFile(wide(path).c_str(), nullptr, true, ",", "\"", codes, nullptr, 1, 1, &options), 0x8000);
}

TEST_F(CSVExport, OpenedWithTheConfiguredOpener)
{
    add(root, "Kerb");
    std::string script = (dir / "opener.sh").string(), args = (dir / "args.txt").string();
    // The script writes its arguments one to a line. A path split at its blank would show up as
    // two lines in args.txt.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << args << "'\n";
    chmod(script.c_str(), 0755);
    // The variable is not part of gSettings, so reset() would leave it set for later tests. The
    // last line of the test removes it.
    ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_OPENER", wide(script).c_str(), CFGLEVEL_User), 0);
    options.iOpenFile = 1;
    std::string file = (dir / "with space.csv").string();
    int32_t codes[] = {2};
    EXPECT_EQ(fileCSV_exportFile(wide(file).c_str(), root, true, ",", "\"", codes, nullptr, 1, 1, &options), 0);
    // The export may return before the script has run, so the test waits for args.txt, at most 100
    // times 20 ms, or 2 seconds.
    for (int i = 0; i < 100 && !std::filesystem::exists(args); ++i)
        usleep(20000);
    // The shell creates args.txt before printf fills it, so an existing file may still be empty.
    // This gives the script time to write.
    usleep(20000);
    EXPECT_EQ(testSupport::readFile(args), file + "\n");
    msCfgVar_undefine(u"TRELVAMOND_OPENER");
}

// The key-in: the output file, the column dialog, the options dialog.
TEST_F(CSVExport, KeyinWithAHierarchyColumnSwitchesGroupsOn)
{
    // The key-in needs these rights. With privileges set to 0 at the end of the test, it returns
    // before the file dialog.
    gSettings.biDisciplineLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    TLLIB_SYMBOLOGYFEATURE* group = add(root, "Kerbs", FEATURE_FLAG_GROUP);
    add(group, "Kerb");
    // The key-in exports the tables in gSettings, so the list changes owner here and root is
    // cleared.
    gSettings.featureTableRoot = root;
    root = nullptr;
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    std::strcpy(csv.cSeparatorA, "{Semi-colon}");
    // The fraction is dropped: 2.9 means two columns, and the third code, 24, must not appear in
    // the file.
    csv.dNumColumns = 2.9;
    csv.iFieldTypesA[0] = 2;
    csv.iFieldTypesA[1] = 25;
    csv.iFieldTypesA[2] = 24;
    std::string file = (dir / "keyin.csv").string();

    // The dialogs run inside the export call, so their answers are queued before it, in the order
    // in which the dialogs open.
    dgnhost_queueFileDialogAnswer(wide(file).c_str());
    dgnhost_scriptPressButton(0, DITEM_PushButton, 38660);  // columns: OK
    dgnhost_scriptPressButton(0, DITEM_PushButton, 38682);  // options: OK
    EXPECT_EQ(fileCSV_exportFeatureTables(u""), 0);
    // SetUp left this at 0. The parent column, code 25, switches it on, because the parent ids
    // would otherwise point to groups with no row in the file.
    EXPECT_EQ(gSettings.dialog.exportDialog.iGroups, 1);
    // "{Semi-colon}" in the settings is written as ";". Kerbs lies under the root, id 0, and Kerb
    // under Kerbs, id 1.
    EXPECT_EQ(lines(file), (Lines{"Feature Name;Parent ID;", "\"Kerbs\";0", "\"Kerb\";1"}));
    EXPECT_EQ(utf8(dgnhost_getFileDialog(-1)->title.c_str()), "Export ASCII-text / CSV file");
    const auto& runs = dgnhost_getDialogRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].dialogId, 110);
    EXPECT_EQ(runs[1].dialogId, 114);

    // Cancelling the options dialog ends the key-in; so does the column
    // dialog left without OK.
    std::filesystem::remove(file);
    dgnhost_queueFileDialogAnswer(wide(file).c_str());
    dgnhost_scriptPressButton(0, DITEM_PushButton, 38660);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 38683);
    EXPECT_EQ(fileCSV_exportFeatureTables(u""), 0x8000);
    dgnhost_queueFileDialogAnswer(wide(file).c_str());
    // The column dialog comes first, so leaving it here means the options dialog needs no scripted
    // answer.
    dgnhost_scriptPressButton(0, DITEM_PushButton, 38661);
    EXPECT_EQ(fileCSV_exportFeatureTables(u""), 0x8000);
    EXPECT_FALSE(std::filesystem::exists(file));

    // Without the right to edit features nothing is asked.
    gSettings.userProfile.privileges = 0;
    int pickers = dgnhost_fileDialogCount();
    EXPECT_EQ(fileCSV_exportFeatureTables(u""), 0x8000);
    EXPECT_EQ(dgnhost_fileDialogCount(), pickers);
}

TEST_F(CSVExport, ByLevelValuesAndRgbColours)
{
    // The fixture's design gives EDGE no colour, weight or style, so it is replaced by one where
    // they are 5, 2 and 3.
    dgnhost_resetActiveModel();
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\" type=design 3d=0\n"
                                     "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                     "level 64 \"Default\" code=0\n"
                                     "level 65 \"EDGE\" code=1 color=5 weight=2 style=3\n"
                                     "end\n",
                                     nullptr),
              0);
    TLLIB_SYMBOLOGYFEATURE* f = add(root, "Kerb");
    level(f, "EDGE");
    TLLIB_SYMBOLOGYDIALOG& s = f->settings;
    s.colourToggle = s.weightToggle = s.lineStyleToggle = 1;
    // This value is written as "ByLevel" for colour and weight, while the line style is by level
    // through its name.
    s.symbology.colour = 0xFFFFFFFFu;
    s.symbology.weight = 0xFFFFFFFFu;
    std::strcpy(s.symbology.lineStyle, "ByLevel");
    EXPECT_EQ(exportLines({5, 6, 7}), (Lines{"Colour,Weight,Line Style,", "ByLevel,ByLevel,ByLevel"}));
    // The level's own value now goes in front in brackets, as in "(5) ByLevel".
    options.iByLevelValues = 1;
    EXPECT_EQ(exportLines({5, 6, 7}), (Lines{"Colour,Weight,Line Style,", "(5) ByLevel,(2) ByLevel,(3) ByLevel"}));

    // "Colour (RGB)": a by-level colour takes the level's entry of the colour
    // table, a by-cell colour writes nothing, 0 to 255 their entries.
    uint8_t table[768] = {};
    // The table holds 256 colours of three bytes, so entry n starts at byte 3n. The level's colour
    // 5 is at bytes 15 to 17, and colour 9 further down is at 27 to 29.
    ASSERT_EQ(mdlColor_getColorTable(table, mdlModelRef_getActive()), SUCCESS);
    char expected[8];
    std::snprintf(expected, sizeof expected, "%02X%02X%02X", table[15], table[16], table[17]);
    EXPECT_EQ(exportLines({33}), (Lines{"Colour (RGB),", expected}));
    s.symbology.colour = 0xFFFFFFFEu;
    EXPECT_EQ(exportLines({33}), (Lines{"Colour (RGB),", ""}));
    s.symbology.colour = 9;
    std::snprintf(expected, sizeof expected, "%02X%02X%02X", table[27], table[28], table[29]);
    EXPECT_EQ(exportLines({33}), (Lines{"Colour (RGB),", expected}));
}

// The column dialog decides the columns written: its number of columns is
// held at 40 by the spin box, and the list shows one row per column.
TEST_F(CSVExport, ColumnDialogChoosesTheColumnsWritten)
{
    // The dialog's hooks and its items' access to the settings.
    fileHooks_publish();
    ASSERT_EQ(settingsTable_register(), 0);
    ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    gSettings.biDisciplineLogin = 1;
    gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
    add(root, "Kerb");
    gSettings.featureTableRoot = root;
    root = nullptr;
    IMPORT_DIALOG_SETTINGS& csv = gSettings.dialog.importDialog;
    std::strcpy(csv.cSeparatorA, "{Comma}");
    csv.dNumColumns = 2;
    csv.iFieldTypesA[0] = 2;
    csv.iFieldTypesA[1] = 4;
    std::string file = (dir / "columns.csv").string();

    // Neither start value can be a real result, so the checks below fail if the inspection step
    // never runs.
    int listRows = -1;
    double heldColumns = -1;
    dgnhost_queueFileDialogAnswer(wide(file).c_str());
    // The steps for dialog 110 are used in order: 45 is entered and held at 40, the inspection
    // reads that state, then 1 is entered and OK pressed.
    dgnhost_scriptSetValue(110, DITEM_SpinBox, 38652, u"45");
    // This runs within the export call while the dialog is open, so the locals it refers to are
    // still alive.
    dgnhost_scriptInspect(110, [&](MSDialog* dialog) {
        heldColumns = csv.dNumColumns;
        listRows =
            mdlListModel_getRowCount(mdlDialog_listBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ListBox, 36830)));
    });
    dgnhost_scriptSetValue(110, DITEM_SpinBox, 38652, u"1");
    dgnhost_scriptPressButton(110, DITEM_PushButton, 38660);
    dgnhost_scriptPressButton(114, DITEM_PushButton, 38682);
    EXPECT_EQ(fileCSV_exportFeatureTables(u""), 0);
    EXPECT_EQ(heldColumns, 40);
    EXPECT_EQ(listRows, 40);
    EXPECT_EQ(csv.dNumColumns, 1);
    // With one column left, code 2 alone is written, although the settings still name the level as
    // second column.
    EXPECT_EQ(lines(file), (Lines{"Feature Name,", "\"Kerb\""}));
}
