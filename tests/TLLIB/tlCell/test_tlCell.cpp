// Cells and cell libraries: attaching with its warnings, finding cells by
// name, in the standard libraries and by wildcard, building cells with the
// origin correction and as shared cells, and reading cell headers.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlParams.h"
#include "mdlParamsActive.h"
#include "mdlParamsActiveDriver.h"
#include "mdlParamsDriver.h"
#include "mdlSharedCell.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlCell.h"
#include "tlMisc.h"
#include "tlSharedCell.h"

namespace fs = std::filesystem;

namespace {

using testSupport::wide;

// Keeps only the low byte of each unit, so the result is right for ASCII text only. That is enough
// for the names and messages compared here.
std::string n(const std::u16string& s)
{
    std::string out;
    for (char16_t c : s)
        out.push_back(static_cast<char>(c));
    return out;
}

// A cell model of a library: its name, extra model fields, an info line and
// its element lines.
struct CellModel
{
    // Name and elements come first so that a test can write {"DOOR", LINE_CELL} and leave the
    // other two members at their defaults.
    std::string name;
    std::string elements;
    // One unit per sub unit and 1000 sub units per master unit make 1000 units a metre, so a line
    // of 1000 is one metre long. The origin test relies on this.
    std::string info = "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0";
    // Added directly after "3d=1" on the model line, so any text given here must begin with a
    // space.
    std::string extra;
};

// Gives each test its own folder, which is both the current directory and the value of MS_CELL.
// Bare library names are therefore looked for among the files the test wrote itself. The host's
// libraries, dialogs and active model are global state and are reset before and after each test.
struct CellTest : ::testing::Test
{
    testSupport::TempDir temp{"tlCell"};
    fs::path dir;
    fs::path oldCwd;

    void SetUp() override
    {
        dir = temp.path();
        // Must be read before the change of directory below, or TearDown could not go back.
        oldCwd = fs::current_path();
        fs::current_path(dir);
        dgnhost_resetActiveModel();
        dgnhost_resetCellLibraries();
        dgnhost_resetDialogs();
        define(u"MS_CELL", dir.string() + "/");
    }
    void TearDown() override
    {
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveStrings();
        dgnhost_resetLocks();
        dgnhost_resetActiveModel();
        dgnhost_resetDialogs();
        msCfgVar_reset();
        // The folder is removed when the temp member is destroyed, after TearDown, so the process
        // has to leave it first.
        fs::current_path(oldCwd);
    }

    static void define(const char16_t* name, const std::string& value)
    {
        msCfgVar_define(name, wide(value).c_str(), CFGLEVEL_User);
    }

    std::u16string p(const std::string& rel) const { return wide((dir / rel).string()); }

    // Writes a cell library (the stand-in's container) from its models.
    void library(const std::string& rel, const std::vector<CellModel>& cells)
    {
        // Model 0 is an ordinary design model, which gives the wildcard test a model that is not a
        // cell.
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n";
        // Cells are numbered from 1 in the order given, so the second cell of a list is model 2.
        // The tests check these numbers.
        int id = 1;
        for (const CellModel& c : cells)
            text += "model " + std::to_string(id++) + " \"" + c.name + "\" type=cell 3d=1" + c.extra + "\n" + c.info +
                    "\n" + c.elements;
        text += "end\n";
        fs::path full = dir / rel;
        // Names such as "blocks/pipes.cel" need their folder made before the stream can create a
        // file in it.
        fs::create_directories(full.parent_path());
        fs::path txt = full;
        txt += ".txt";
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the conversion below reads a complete file.
        std::ofstream(txt, std::ios::binary) << text;
        // A failure here leaves only this helper. The calling test goes on and fails later, where
        // it needs the library.
        ASSERT_EQ(dgnhost_convertDesignFile(wide(txt.string()).c_str(), wide(full.string()).c_str(),
                                            DGNFILE_FORMAT_Container),
                  SUCCESS)
            << n(dgnhost_lastFileError());
        // Only the converted library stays, so the searches do not meet the text it was made from.
        fs::remove(txt);
    }

    // Looks at the latest box. The placeholder makes a comparison fail with a readable text when
    // no box was shown, instead of following a null pointer.
    static std::string lastBoxText()
    {
        const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
        return box ? n(box->text) : std::string("<no box>");
    }
};

// One line of 1000 units on level 64. It has no position after "el", so the same text serves for
// any cell.
const char* LINE_CELL = "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n";

TEST_F(CellTest, AttachWarnsWithThePartsOfItsMessage)
{
    // Filled beforehand, so that the check further down shows that a failed attach does not write
    // the path.
    TChar full[TLCELL_PATH_SIZE] = u"unchanged";

    // Not found along MS_CELL.
    EXPECT_EQ(tlCell_attachLibrary(full, u"nosuch", nullptr, true, false), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    const MessageBoxRecord* box = dgnhost_getMessageBox(0);
    EXPECT_EQ(box->boxId, -119);
    EXPECT_EQ(box->icon, 3);
    EXPECT_EQ(n(box->text), "WARNING: Could not attach cell library in path:\n 'nosuch'\n\n"
                            "Please ensure the path to the cell library is defined correctly.");
    EXPECT_EQ(std::u16string(full), u"unchanged");

    // Found (".CEL" matched without regard to case) but no design file.
    std::ofstream(dir / "broken.cel") << "not a cell library";
    // The second box differs from the first only in its last sentence: the file was found but
    // could not be read as a library.
    EXPECT_EQ(tlCell_attachLibrary(full, u"broken", nullptr, true, false), 0x8000);
    EXPECT_EQ(lastBoxText(),
              "WARNING: Could not attach cell library in path:\n 'broken'\n\nPlease ensure this is a valid " +
                  n(tlMisc_getMSFormatString(false)) + " cell library.");

    // Without the warn flag nothing is shown.
    EXPECT_EQ(tlCell_attachLibrary(full, u"nosuch", nullptr, false, false), 0x8000);
    // The count is still the two boxes from above. A null name adds none either, even with the
    // warn flag set.
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(tlCell_attachLibrary(full, nullptr, nullptr, true, false), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);
}

TEST_F(CellTest, AttachGivesTheFullPathAndTheActiveLibrary)
{
    library("doors.cel", {{"DOOR", LINE_CELL}});
    TChar active[TLCELL_PATH_SIZE];
    // Before anything is attached there is no active library, and asking for it is a failure
    // rather than an empty path.
    EXPECT_EQ(tlCell_getActiveLibrary(active), 0x8000);

    TChar full[TLCELL_PATH_SIZE] = u"";
    ASSERT_EQ(tlCell_attachLibrary(full, u"DOORS", nullptr, true, false), 0);
    // The name was given in capitals without an extension, yet the result has the spelling of the
    // file on disk.
    EXPECT_EQ(std::u16string(full), p("doors.cel"));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    ASSERT_EQ(tlCell_getActiveLibrary(active), 0);
    EXPECT_EQ(std::u16string(active), p("doors.cel"));
    char activeA[TLCELL_PATH_SIZE];
    ASSERT_EQ(tlCell_getActiveLibraryA(activeA), 0);
    EXPECT_EQ(std::string(activeA), (dir / "doors.cel").string());

    EXPECT_TRUE(tlCell_existsInLibrary(u"DOOR"));
    // Cell names match without regard to case, while an empty or null name matches nothing.
    EXPECT_TRUE(tlCell_existsInLibrary(u"door"));
    EXPECT_FALSE(tlCell_existsInLibrary(u"WINDOW"));
    EXPECT_FALSE(tlCell_existsInLibrary(u""));
    EXPECT_FALSE(tlCell_existsInLibrary(nullptr));

    EXPECT_EQ(tlCell_detachLibrary(), 0);
    // Detaching takes away both the active path and the cells, so a cell found before is no longer
    // found.
    EXPECT_EQ(tlCell_getActiveLibrary(active), 0x8000);
    EXPECT_FALSE(tlCell_existsInLibrary(u"DOOR"));

    // The narrow twin and the extended attach (only with a named design file).
    char fullA[TLCELL_PATH_SIZE] = "";
    ASSERT_EQ(tlCell_attachLibraryA(fullA, "doors", nullptr, false, false), 0);
    EXPECT_EQ(std::string(fullA), (dir / "doors.cel").string());
    EXPECT_EQ(tlCell_attachLibraryEx(full, u"doors", nullptr, 1, 2), 0x8000);  // untitled active file
    EXPECT_EQ(tlCell_attachLibrary(full, u"doors", nullptr, true, true), 0x8000);
    // rfind from position 0 can match only at the very start, so this tests the beginning of the
    // message and leaves its last sentence open.
    EXPECT_EQ(lastBoxText().rfind("WARNING: Could not attach cell library in path:\n 'doors'\n\n", 0), 0u);
    // The extended attach needs an active design file that has a name, so a small one is written
    // and opened before the same call is tried again.
    std::ofstream(dir / "master.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile(p("master.dgn.txt").c_str(), nullptr, false), SUCCESS);
    // Emptied because the path still holds the result of the first attach, which would make the
    // check below pass by itself.
    full[0] = 0;
    EXPECT_EQ(tlCell_attachLibrary(full, u"doors", nullptr, true, true), 0);
    EXPECT_EQ(std::u16string(full), p("doors.cel"));
}

TEST_F(CellTest, FindCellWritesTheLibraryInEveryCase)
{
    library("a.cel", {{"ALPHA", LINE_CELL}});
    library("b.cel", {{"BETA", LINE_CELL}});
    define(u"MS_CELLLIST", "a.cel;b.cel");
    // A marker that is compared but never followed. It shows that even a failed search writes null
    // over it.
    DgnFileP lib = reinterpret_cast<DgnFileP>(1);
    EXPECT_NE(tlCell_findCell(u"BETA", &lib, 0), 0);  // nothing attached, no list search
    EXPECT_EQ(lib, nullptr);
    lib = reinterpret_cast<DgnFileP>(1);
    EXPECT_EQ(tlCell_findCell(u"BETA", &lib, 1), 0);  // found through MS_CELLLIST
    ASSERT_NE(lib, nullptr);
    // Asking for the library by its path gives the same object, so library pointers can be
    // compared directly.
    EXPECT_EQ(lib, tlCell_getLibraryObject(p("b.cel").c_str()));
    TChar active[TLCELL_PATH_SIZE];
    EXPECT_EQ(tlCell_getActiveLibrary(active), 0x8000);  // the list search attaches nothing

    // The extended finder leaves the library out alone when nothing is found.
    DgnFileP kept = reinterpret_cast<DgnFileP>(1);
    // The marker must survive here, the opposite of tlCell_findCell above. A caller of this form
    // has to set the pointer itself before the call.
    EXPECT_NE(tlCell_findCellExt(u"GAMMA", &kept, 1, false, nullptr, nullptr, 0), 0);
    EXPECT_EQ(kept, reinterpret_cast<DgnFileP>(1));
}

TEST_F(CellTest, StandardLibrariesLeaveTheLastAttached)
{
    library("one.cel", {{"ROCK", LINE_CELL}});
    library("two.cel", {{"TREE", LINE_CELL}});
    library("three.cel", {{"BUSH", LINE_CELL}});
    TChar path[TLCELL_PATH_SIZE] = u"";
    EXPECT_EQ(tlCell_findCellInStdLibs(path, u"TREE"), 0x8000);  // MS_CELLLIST not defined

    // The list starts with an empty member and one that has no file. Neither may stop the search
    // before it reaches the real libraries.
    define(u"MS_CELLLIST", ";missing;one;two;three");
    // TREE is in the second real library: one.cel is attached and left again, two.cel is attached
    // and kept, and three.cel is not reached.
    ASSERT_EQ(tlCell_findCellInStdLibs(path, u"TREE"), 0);
    EXPECT_EQ(std::u16string(path), p("two.cel"));
    TChar active[TLCELL_PATH_SIZE];
    ASSERT_EQ(tlCell_getActiveLibrary(active), 0);
    EXPECT_EQ(std::u16string(active), p("two.cel"));

    // No library holds it: the last one attached stays attached.
    path[0] = 0;
    // Nothing matches, so the search runs to the end of the list and three.cel replaces two.cel as
    // the active library. The path, emptied above, is not written.
    EXPECT_EQ(tlCell_findCellInStdLibs(path, u"PALM"), 0x8000);
    EXPECT_EQ(path[0], 0);
    ASSERT_EQ(tlCell_getActiveLibrary(active), 0);
    EXPECT_EQ(std::u16string(active), p("three.cel"));
    EXPECT_EQ(tlCell_findCellInStdLibs(path, nullptr), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);  // members are attached without warnings
}

TEST_F(CellTest, WildcardsIgnoreCaseAndGiveTheStoredName)
{
    library("mixed.cel", {{"window", LINE_CELL}, {"door_left", LINE_CELL}, {"door_right", LINE_CELL}});
    DgnFileP lib = tlCell_getLibraryObject(p("mixed.cel").c_str());
    ASSERT_NE(lib, nullptr);
    TChar name[TLCELL_NAME_SIZE] = u"";
    // Starts at a number no model has, so the value checked below must come from the search.
    int modelId = -1;
    ASSERT_EQ(
        tlCell_findCellWithWildcardsByDgnFileObj(name, &modelId, u"DOOR*", lib, true, TLSTRING_WILDCARD_LEVEL_FILENAME),
        0);
    // Two names fit DOOR*; the one that comes first in the library is given, in its stored small
    // letters.
    EXPECT_EQ(std::u16string(name), u"door_left");
    // window is model 1, door_left model 2 and door_right model 3.
    EXPECT_EQ(modelId, 2);

    // Level 0 needs the whole name; no match leaves 0x8000.
    EXPECT_EQ(
        tlCell_findCellWithWildcardsByDgnFileObj(name, &modelId, u"DOOR*", lib, true, TLSTRING_WILDCARD_LEVEL_NONE),
        0x8000);
    // The same level accepts a full name, and case is still ignored, so only the star made the
    // call above fail.
    ASSERT_EQ(tlCell_findCellWithWildcardsByDgnFileObj(name, &modelId, u"DOOR_RIGHT", lib, true,
                                                       TLSTRING_WILDCARD_LEVEL_NONE),
              0);
    EXPECT_EQ(std::u16string(name), u"door_right");
    // The design model is a model but not a cell.
    EXPECT_EQ(
        tlCell_findCellWithWildcardsByDgnFileObj(name, &modelId, u"Def*", lib, true, TLSTRING_WILDCARD_LEVEL_FILENAME),
        0x8000);
    // With the cells-only flag off, the design model "Default" counts as a match too.
    EXPECT_EQ(
        tlCell_findCellWithWildcardsByDgnFileObj(name, &modelId, u"Def*", lib, false, TLSTRING_WILDCARD_LEVEL_FILENAME),
        0);
    // A pattern that does not compile leaves the matcher's status.
    EXPECT_EQ(tlCell_findCellWithWildcardsByDgnFileObj(name, &modelId, u"(", lib, true, TLSTRING_WILDCARD_LEVEL_PERL),
              0x8000);

    // Through the attached library, and the narrow twin.
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"mixed", nullptr, false, false), 0);
    // Null at first, so the comparison at the end shows that the search gave back the attached
    // library.
    DgnFileP found = nullptr;
    char nameA[TLCELL_NAME_SIZE] = "";
    ASSERT_EQ(tlCell_findCellWithWildcardsA(nameA, &modelId, "WIN?OW", &found, nullptr, false, true,
                                            TLSTRING_WILDCARD_LEVEL_FILENAME),
              0);
    // The question mark stands for the single letter "d", and the stored spelling comes back here
    // as well.
    EXPECT_EQ(std::string(nameA), "window");
    EXPECT_EQ(found, lib);
}

TEST_F(CellTest, WildcardSearchOfTheConfiguredLists)
{
    library("first.cel", {{"CHAIR", LINE_CELL}});
    library("blocks/pipes.cel", {{"VALVE_A", LINE_CELL}});
    library("blocks/other.cel", {{"TAP", LINE_CELL}});
    define(u"MS_CELLLIST", "first.cel");
    // This member names a folder and a file pattern: p*.cel takes in pipes.cel but not other.cel,
    // so TAP cannot be found through it.
    define(u"MS_BLOCKLIST", (dir / "blocks").string() + "/p*.cel");
    TChar name[TLCELL_NAME_SIZE] = u"";
    DgnFileP found = nullptr;
    int modelId = 0;
    // Without the list flag nothing is attached to search.
    EXPECT_EQ(tlCell_findCellWithWildcards(name, &modelId, u"valve*", &found, nullptr, false, true,
                                           TLSTRING_WILDCARD_LEVEL_FILENAME),
              0x8000);
    // A member with a folder is a wildcard path; a bare member is looked for
    // along MS_CELL.
    ASSERT_EQ(tlCell_findCellWithWildcards(name, &modelId, u"valve*", &found, nullptr, true, true,
                                           TLSTRING_WILDCARD_LEVEL_FILENAME),
              0);
    // The pattern was in small letters and the stored name is in capitals; the result is the
    // stored one.
    EXPECT_EQ(std::u16string(name), u"VALVE_A");
    EXPECT_EQ(found, tlCell_getLibraryObject(p("blocks/pipes.cel").c_str()));
    // CHAIR is in the library named by MS_CELLLIST, so one call with the list flag covers both
    // variables.
    ASSERT_EQ(tlCell_findCellWithWildcards(name, &modelId, u"ch*", &found, nullptr, true, true,
                                           TLSTRING_WILDCARD_LEVEL_FILENAME),
              0);
    EXPECT_EQ(found, tlCell_getLibraryObject(p("first.cel").c_str()));
    // other.cel is not named by the pattern of the block list.
    EXPECT_EQ(tlCell_findCellWithWildcards(name, &modelId, u"TAP", &found, nullptr, true, true,
                                           TLSTRING_WILDCARD_LEVEL_FILENAME),
              0x8000);
}

TEST_F(CellTest, BuildsTheCellAtTheOriginWithItsComponents)
{
    // The two lines run along different axes, so the range check below can tell which of them sets
    // the highest x.
    library("parts.cel", {{"Box", "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                                  "el type=line lv=64 co=3 start=0,0,0 end=0,500,0\n"}});
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"parts", nullptr, false, false), 0);
    MSElementDescrP cell = nullptr;
    // Without a place for the result the call fails, even though the cell exists.
    EXPECT_EQ(tlCell_getElmDscr(nullptr, u"BOX", nullptr, nullptr, nullptr, 0, 0, false, false), 0x8000);
    EXPECT_EQ(tlCell_getElmDscr(&cell, u"NONE", nullptr, nullptr, nullptr, 0, 0, false, false), 0x8000);
    // Differing x and y offsets show whether the two are mixed up, and the scale of 2 shows
    // whether it is applied before the origin is added.
    DPoint3d origin{100, 200, 0}, scale{2, 2, 2};
    ASSERT_EQ(tlCell_getElmDscr(&cell, u"BOX", &origin, &scale, nullptr, 0, 0, false, false), 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_CellHeader);
    TChar name[TLCELL_NAME_SIZE];
    ASSERT_EQ(tlCell_extractName(name, &cell->el), 0);
    EXPECT_EQ(std::u16string(name), u"Box");  // the name as stored
    // The header counts as an element too: one header and two lines make 3.
    EXPECT_EQ(mdlElmdscr_numElements(cell), 3);
    ASSERT_NE(cell->h.firstComponent, nullptr);
    const MSElement& first = cell->h.firstComponent->el;
    // Scaled first and moved after: 0 * 2 + 100 = 100 for the start and 1000 * 2 + 100 = 2100 for
    // the end, while y is 0 * 2 + 200 = 200. Moving first would give 2200 for the end.
    EXPECT_EQ(first.line3d.start.x, 100);
    EXPECT_EQ(first.line3d.end.x, 2100);
    EXPECT_EQ(first.line3d.end.y, 200);
    DPoint3d at, sc;
    RotMatrix rot;
    ASSERT_EQ(tlCell_extract(&at, nullptr, &rot, &sc, nullptr, 0, &cell->el), 0);
    EXPECT_EQ(at.x, 100);
    EXPECT_EQ(at.y, 200);
    EXPECT_EQ(sc.x, 2);
    // No rotation was passed, so the header holds 1 on the diagonal. The scale of 2 is reported
    // separately and does not show up in the matrix.
    EXPECT_EQ(rot.form3d[0][0], 1);
    EXPECT_TRUE(tlCell_usesLevel(cell, 64));
    EXPECT_FALSE(tlCell_usesLevel(cell, 65));
    // A null cell is answered with false rather than an error.
    EXPECT_FALSE(tlCell_usesLevel(nullptr, 64));
    EXPECT_EQ(tlCell_setRange(cell, nullptr), 0);
    // The first line reaches furthest in x, to 2100; the second stays at x = 100.
    EXPECT_EQ(cell->el.hdr.dhdr.range.highX, 2100);
    // A null cell gives 0 here, unlike the other calls in this test that refuse a null.
    EXPECT_EQ(tlCell_setRange(nullptr, nullptr), 0);
    EXPECT_EQ(tlCell_fixv7LevelMask(cell, nullptr, 0), 0x8000);
    // The descriptor belongs to the test once it is returned, so it is freed before the variable
    // is used for the next cell.
    mdlElmdscr_freeAll(&cell);

    // Found in the standard list when the attached library lacks it.
    library("more.cel", {{"TABLE", LINE_CELL}});
    // parts.cel is still attached and has no TABLE, so the cell can come only from this list. Its
    // member has no extension and is still found.
    define(u"MS_CELLLIST", "more");
    ASSERT_EQ(tlCell_getElmDscr(&cell, u"TABLE", nullptr, nullptr, nullptr, 0, 0, false, false), 0);
    mdlElmdscr_freeAll(&cell);
}

TEST_F(CellTest, OriginCorrectionAddsTheCellModelsGlobalOrigin)
{
    CellModel shifted{"SHIFTED", LINE_CELL};
    // The global origin is 1000, 2000 in the cell's own units, which at 1000 units a metre is 1 m
    // and 2 m.
    shifted.info = "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=1000,2000,0";
    library("shift.cel", {shifted});
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"shift", nullptr, false, false), 0);
    // The active model has 10,000 UORs per master unit: (1, 2, 0) m is (10000, 20000, 0).
    ASSERT_EQ(dgnhost_setActiveModelUnits(10.0, 1000.0, nullptr, nullptr), SUCCESS);
    // Not zero, so that adding the correction can be told apart from replacing the origin with it.
    DPoint3d origin{500, 600, 0};
    MSElementDescrP cell = nullptr;
    ASSERT_EQ(tlCell_getElmDscr(&cell, u"SHIFTED", &origin, nullptr, nullptr, 0, 0, true, false), 0);
    DPoint3d at;
    ASSERT_EQ(tlCell_extract(&at, nullptr, nullptr, nullptr, nullptr, 0, &cell->el), 0);
    // 500 + 10000 = 10500 and 600 + 20000 = 20600. Adding the cell's own units without converting
    // them would give 1500 and 2600.
    EXPECT_DOUBLE_EQ(at.x, 10500);
    EXPECT_DOUBLE_EQ(at.y, 20600);
    EXPECT_DOUBLE_EQ(at.z, 0);
    mdlElmdscr_freeAll(&cell);
    // The correction goes through a temporary working model, and a count above zero would mean
    // that one was left behind.
    EXPECT_EQ(dgnhost_workingModelCount(), 0);  // the working model is freed

    // Without the flag the origin stays.
    ASSERT_EQ(tlCell_getElmDscr(&cell, u"SHIFTED", &origin, nullptr, nullptr, 0, 0, false, false), 0);
    ASSERT_EQ(tlCell_extract(&at, nullptr, nullptr, nullptr, nullptr, 0, &cell->el), 0);
    EXPECT_DOUBLE_EQ(at.x, 500);
    mdlElmdscr_freeAll(&cell);

    // The true-scale flag brings the cell's units to the active model's.
    ASSERT_EQ(tlCell_getElmDscr(&cell, u"SHIFTED", &origin, nullptr, nullptr, 0, 0, false, true), 0);
    ASSERT_NE(cell->h.firstComponent, nullptr);
    // The line is 1000 cell units, or 1 m, long. That is 10000 units of the active model, and the
    // origin's 500 is added after the conversion.
    EXPECT_DOUBLE_EQ(cell->h.firstComponent->el.line3d.end.x, 500 + 10000);
    mdlElmdscr_freeAll(&cell);
}

TEST_F(CellTest, SharedCellsAreMadeOnceAndFoundByName)
{
    library("shared.cel", {{"PUMP", LINE_CELL}});
    // A shared cell puts its definition in the active file, so the test opens a small file of its
    // own to receive it.
    std::ofstream(dir / "work.dgn.txt") << "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\nend\n";
    ASSERT_EQ(dgnhost_openDesignFile(p("work.dgn.txt").c_str(), nullptr, false), SUCCESS);
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"shared", nullptr, false, false), 0);
    DPoint3d origin{10, 20, 0};
    MSElementDescrP cell = nullptr;
    ASSERT_EQ(tlCell_getElmDscrExt(&cell, u"PUMP", &origin, nullptr, nullptr, 0, 1, false, false, nullptr, true), 0);
    // The last argument asks for a shared cell, so the result is an instance and not a cell
    // header.
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_SharedCell);
    // The instance has no components of its own; the geometry is in the definition it refers to.
    EXPECT_EQ(cell->h.firstComponent, nullptr);
    DPoint3d at;
    TChar name[TLCELL_NAME_SIZE];
    // All bits are set beforehand, so the zero checked below must have been written by the call.
    SCOverride overrides{0xFFFF};
    ASSERT_EQ(
        tlSharedCell_extract(&at, nullptr, nullptr, nullptr, &overrides, name, TLCELL_NAME_SIZE, &cell->el, nullptr),
        0);
    EXPECT_EQ(std::u16string(name), u"PUMP");
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(overrides.flags, 0);
    EXPECT_EQ(tlSharedCell_extract(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr, nullptr), 0x8000);
    mdlElmdscr_freeAll(&cell);

    // The definition is in the active file; with the library detached the
    // extended finder reaches it.
    ElementId defId = 0;
    DgnModelRefP defModel = nullptr;
    // The small letters show that definitions, too, are found without regard to case. Id and model
    // are kept to compare with the finder's answer.
    ASSERT_EQ(mdlSharedCell_find(&defId, &defModel, u"pump", nullptr), SUCCESS);
    // With the library gone, the definition in the active file is the only place left where PUMP
    // can be found.
    EXPECT_EQ(tlCell_detachLibrary(), 0);
    ElementId id = 0;
    DgnModelRefP model = nullptr;
    DgnFileP lib = nullptr;
    // The fourth argument decides whether shared definitions are searched. With false the cell is
    // not found, although its definition exists.
    EXPECT_EQ(tlCell_findCellExt(u"PUMP", &lib, 1, false, &id, &model, 0), 0x8000);
    ASSERT_EQ(tlCell_findCellExt(u"PUMP", &lib, 1, true, &id, &model, 0), 0);
    EXPECT_EQ(id, defId);
    EXPECT_EQ(model, defModel);
    // The match is not in a library, so the library pointer stays null, and the id and model tell
    // where it was found.
    EXPECT_EQ(lib, nullptr);

    // A second instance is built from that definition; no second definition.
    ASSERT_EQ(tlCell_getElmDscrExt(&cell, u"PUMP", nullptr, nullptr, nullptr, 0, 1, false, false, nullptr, true), 0);
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_SharedCell);
    mdlElmdscr_freeAll(&cell);
    // The whole file is written out as text and its definition lines are counted, which also
    // catches a second definition that a search by name would hide.
    std::string dump = n(dgnhost_dumpMasterFile());
    size_t defs = 0;
    // Each search starts one past the previous match, otherwise the loop would find the same one
    // forever.
    for (size_t at2 = dump.find("type=scdef"); at2 != std::string::npos; at2 = dump.find("type=scdef", at2 + 1))
        ++defs;
    EXPECT_EQ(defs, 1u);

    // With the tags form the tag descriptor comes back empty for a cell
    // without tags.
    ASSERT_EQ(tlCell_attachLibrary(nullptr, u"shared", nullptr, false, false), 0);
    // A marker that must be overwritten with null. If it stayed, a caller could take it for a real
    // descriptor.
    MSElementDescrP tags = reinterpret_cast<MSElementDescrP>(1);
    ASSERT_EQ(
        tlCell_getElmDscrWithTags(&cell, &tags, u"PUMP", nullptr, nullptr, nullptr, 0, 0, false, false, nullptr, false),
        0);
    EXPECT_EQ(tags, nullptr);
    // The last argument is false here, so an ordinary cell header is built even though a shared
    // definition of the same name exists.
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_CellHeader);
    mdlElmdscr_freeAll(&cell);
}

TEST_F(CellTest, CellHeaderReadersAndActiveSettings)
{
    // An element record varies in length, so the buffer has the largest size one can take, and el
    // is only a view of it that ends with the vector.
    std::vector<char> buf(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    ASSERT_EQ(mdlElement_init(el, ELMTYPE_CellHeader, true), SUCCESS);
    ASSERT_EQ(mdlCell_setName(el, u"Plaque"), SUCCESS);
    // Both buffers start with text, so that a name that was set or emptied can be told from one
    // left alone.
    TChar name[TLCELL_NAME_SIZE] = u"x";
    char nameA[TLCELL_NAME_SIZE] = "x";
    EXPECT_EQ(tlCell_extractName(nullptr, el), 0x8000);
    EXPECT_EQ(tlCell_extractName(name, nullptr), 0x8000);
    ASSERT_EQ(tlCell_extractName(name, el), 0);
    EXPECT_EQ(std::u16string(name), u"Plaque");
    ASSERT_EQ(tlCell_extractNameA(nameA, el), 0);
    EXPECT_EQ(std::string(nameA), "Plaque");
    EXPECT_FALSE(tlCell_isAnnotationCell(el));
    // The bit is added with |= so that the other cell flags stay as they are.
    el->cell3d.cellFlags |= CELLFLAG_Annotation;
    EXPECT_TRUE(tlCell_isAnnotationCell(el));
    EXPECT_FALSE(tlCell_isAnnotationCell(nullptr));

    // Not a cell: the host fails and the name is emptied.
    ASSERT_EQ(mdlElement_init(el, ELMTYPE_Line, true), SUCCESS);
    EXPECT_NE(tlCell_extractName(name, el), 0);
    // After a failure the name left from the earlier call is gone, so a caller cannot take it for
    // this element's name.
    EXPECT_EQ(name[0], 0);
    EXPECT_NE(tlCell_extractNameA(nameA, el), 0);
    EXPECT_EQ(nameA[0], 0);
    EXPECT_EQ(tlCell_extract(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr), 0x8000);

    // The active cell name and the true-scale lock.
    mdlParams_setActiveString(u"ARROW", ACTIVEPARAM_CELLNAME);
    // The wide, TChar and narrow readers are called in turn and must agree on the same active
    // name.
    WChar nameW[TLCELL_NAME_SIZE];
    ASSERT_EQ(tlCell_getActiveCellW(nameW), 0);
    EXPECT_EQ(std::u16string(nameW), u"ARROW");
    ASSERT_EQ(tlCell_getActiveCellT(name), 0);
    EXPECT_EQ(std::u16string(name), u"ARROW");
    ASSERT_EQ(tlCell_getActiveCellA(nameA), 0);
    EXPECT_EQ(std::string(nameA), "ARROW");
    EXPECT_EQ(tlCell_getActiveCellT(nullptr), 0x8000);
    // The lock is off at first. It is switched on and off again here, and TearDown resets the
    // locks even if the test ends early.
    EXPECT_FALSE(tlCell_getActiveTrueScaleLock());
    tlCell_setActiveTrueScaleLock(true);
    EXPECT_TRUE(tlCell_getActiveTrueScaleLock());
    tlCell_setActiveTrueScaleLock(false);
    EXPECT_FALSE(tlCell_getActiveTrueScaleLock());
}

TEST_F(CellTest, LongestActiveCellNameStaysInTheBuffer)
{
    // The host keeps at most 511 units of a name; each reader hands back all
    // of them and its terminator within its 512-unit buffer, and writes
    // nothing past it.
    mdlParams_setActiveString(std::u16string(600, u'N').c_str(), ACTIVEPARAM_CELLNAME);
    // Eight units after the buffer are enough to show a terminator or a few characters written
    // past its end.
    constexpr int guard = 8;
    // The filler does not occur in the name. This local name hides the function wide() for the
    // rest of the test.
    std::vector<TChar> wide(TLCELL_NAME_SIZE + guard, u'#');
    ASSERT_EQ(tlCell_getActiveCellT(wide.data()), 0);
    // 511 characters and a terminator fill the 512 units exactly, so none of the kept name is
    // lost.
    EXPECT_EQ(std::u16string(wide.data()), std::u16string(TLCELL_NAME_SIZE - 1, u'N'));
    // The guard starts at unit 512, and one filler changed there means a write past the buffer.
    EXPECT_EQ(std::u16string(wide.begin() + TLCELL_NAME_SIZE, wide.end()), std::u16string(guard, u'#'));

    // Refilled so that the result of the first reader cannot pass for that of the second.
    std::fill(wide.begin(), wide.end(), u'#');
    ASSERT_EQ(tlCell_getActiveCellW(wide.data()), 0);
    EXPECT_EQ(std::u16string(wide.data()), std::u16string(TLCELL_NAME_SIZE - 1, u'N'));
    EXPECT_EQ(std::u16string(wide.begin() + TLCELL_NAME_SIZE, wide.end()), std::u16string(guard, u'#'));

    std::vector<char> narrow(TLCELL_NAME_SIZE + guard, '#');
    ASSERT_EQ(tlCell_getActiveCellA(narrow.data()), 0);
    EXPECT_EQ(std::string(narrow.data()), std::string(TLCELL_NAME_SIZE - 1, 'N'));
    // For the narrow reader the buffer size counts bytes. The name is plain ASCII, so bytes and
    // characters are equal in number.
    EXPECT_EQ(std::string(narrow.begin() + TLCELL_NAME_SIZE, narrow.end()), std::string(guard, '#'));
}

TEST_F(CellTest, ANarrowNameThatDoesNotFitIsCutAtAWholeCharacterAndSaysSo)
{
    // In UTF-8 "é" is C3 A9: 300 of them need 600 bytes; the 511 bytes of
    // the narrow buffer hold 255 of them.
    ASSERT_NE(setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    mdlParams_setActiveString(std::u16string(300, u'\u00e9').c_str(), ACTIVEPARAM_CELLNAME);
    char narrow[TLCELL_NAME_SIZE];
    // The buffer is filled all the same, so the status is the only sign that the name was cut. A
    // caller that ignores it works with a shortened name.
    EXPECT_EQ(tlCell_getActiveCellA(narrow), 0x8000);
    std::string kept;
    // 255 characters take 510 bytes. A further one would need 512, more than the 511 available, so
    // one byte stays unused instead of holding half a character.
    for (int i = 0; i < 255; ++i)
        kept += "\xC3\xA9";
    EXPECT_EQ(std::string(narrow), kept);
    // The locale belongs to the whole process, so it is set back to keep later tests from running
    // under UTF-8.
    setlocale(LC_ALL, "C");
}

}  // namespace

TEST_F(CellTest, ABareNameFindsTheLibraryWhateverTheCaseOfItsExtension)
{
    // Libraries copied from other systems keep either spelling of the
    // extension; a bare name finds both along every folder of MS_CELL.
    library("lower/trees.cel", {{"OAK", LINE_CELL}});
    library("upper/ROCKS.CEL", {{"GRANITE", LINE_CELL}});
    library("mixed/Walls.Cel", {{"BRICK", LINE_CELL}});
    // The folder without libraries comes first and the others follow, so the search has to go on
    // past folders that lack the file.
    define(u"MS_CELL", (dir / "empty").string() + "/;" + (dir / "upper").string() + "/;" + (dir / "lower").string() +
                           "/;" + (dir / "mixed").string() + "/");
    fs::create_directories(dir / "empty");
    // The current directory holds no library, so a match can come only from the folders of
    // MS_CELL.
    fs::current_path(dir / "empty");
    // Each row pairs a name as a user would give it with the file it must lead to. The rows vary
    // the case of the name and of the extension, with the extension left out or typed.
    struct Case
    {
        const char16_t* name;
        std::string file;
    } cases[] = {
        {u"trees", "lower/trees.cel"}, {u"TREES", "lower/trees.cel"},     {u"rocks", "upper/ROCKS.CEL"},
        {u"Walls", "mixed/Walls.Cel"}, {u"trees.cel", "lower/trees.cel"}, {u"rocks.cel", "upper/ROCKS.CEL"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each row starts with an empty path and cannot pass on
        // the result of the row before.
        TChar full[TLCELL_PATH_SIZE] = u"";
        EXPECT_EQ(tlCell_attachLibrary(full, c.name, nullptr, true, false), 0) << n(c.name) << ": " << lastBoxText();
        EXPECT_EQ(std::u16string(full), p(c.file)) << n(c.name);
        char fullA[TLCELL_PATH_SIZE] = "";
        // The narrow form must find the same file. The names are plain ASCII, so n() passes them
        // on without loss.
        EXPECT_EQ(tlCell_attachLibraryA(fullA, n(c.name).c_str(), nullptr, false, false), 0) << n(c.name);
        EXPECT_EQ(std::string(fullA), (dir / c.file).string()) << n(c.name);
    }
}
