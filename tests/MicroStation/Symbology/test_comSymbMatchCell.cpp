// Cells against a cell feature and the cell-library cache, over stand-in
// libraries written for each test.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "comSymbMatchCell.h"
#include "comSymbRead.h"
#include "mainSettings.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlModelRef.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlCell.h"
#include "tlConfig.h"
#include "tlDgnFile.h"
#include "tlFile.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"

namespace fs = std::filesystem;

namespace {
using testSupport::utf8;
using testSupport::wide;

// One element on level 64, the level that the design file loaded in SetUp defines.
const char* const LINE = "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n";
// Gives a component count of 2, and a geometry checksum other than that of LINE.
const char* const TWO_LINES = "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n"
                              "el type=line lv=64 co=3 start=0,0,0 end=0,1000,0\n";

// One cell of a library to be written by library(), which turns it into a model line, an info line
// and the element lines.
struct CellModel
{
    std::string name;
    // Complete lines, each with its newline, since the next model line follows directly.
    std::string elements;
    // Appended straight after the 3d= value of the model line, so it has to start with a space, as
    // in " p.hidden=1".
    std::string extra;
    bool threeD = true;
};

// Gives each test its own folder for libraries and caches, a loaded 3-D design file and cell
// caching switched on. Tests write libraries with library(), query them with lookUp() and then
// look at the cache file on disk.
struct CellCache : ::testing::Test
{
    testSupport::TempDir temp{"cellCache"};
    fs::path dir;
    // Copy of the configuration before SetUp changes it. Tests may alter gSettings.config freely,
    // since TearDown puts this back.
    CONFIG_SETTINGS saved{};

    void SetUp() override
    {
        saved = gSettings.config;
        gSettings.config.bCellCaching = 1;  // the configuration's default
        dir = temp.path();
        // The active model and the cell libraries are held outside the fixture, so both are reset
        // before a test as well as after it.
        dgnhost_resetActiveModel();
        dgnhost_resetCellLibraries();
        msCfgVar_define(u"MS_CELL", wide(dir.string() + "/").c_str(), CFGLEVEL_User);
        // The cache folder lies inside the test's folder, and the tests expect the cache files in
        // its subfolder 8.1/Roads.
        tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide((dir / "cache").string() + "/").c_str(), 0);
        gSettings.storageMode = StorageMode_Native;
        // Becomes a folder in the cache path: dir/cache/8.1/Roads/doors.CELCache.
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        // Look-ups and comparisons need an active model. Without it a test would fail for reasons
        // of its own, hence the ASSERT.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=1\n"
                                         "level 64 \"Default\" code=0\n"
                                         "end\n",
                                         nullptr),
                  SUCCESS);
    }
    void TearDown() override
    {
        gSettings.config = saved;
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveModel();
        msCfgVar_reset();
    }

    // Writes a cell library and dates it an hour back, so that a cache made
    // now is newer than it.
    fs::path library(const std::string& rel, const std::vector<CellModel>& cells)
    {
        // Model 0 is the library's default model, so the cells are numbered from 1 in the order
        // given.
        std::string text = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n";
        int id = 1;
        for (const CellModel& c : cells)
            text += "model " + std::to_string(id++) + " \"" + c.name + "\" type=cell 3d=" + (c.threeD ? "1" : "0") +
                    c.extra + "\n" +
                    "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n" +
                    c.elements;
        text += "end\n";
        fs::path full = dir / rel;
        // rel may name a subfolder, as "other/doors.cel" does.
        fs::create_directories(full.parent_path());
        fs::path txt = full;
        txt += ".txt";
        // The stream is a temporary that closes at the end of the statement, so the text is
        // completely on disk before the conversion reads it.
        std::ofstream(txt, std::ios::binary) << text;
        // The text form is only an intermediate step: the look-ups read the converted container
        // file, and the text file is removed afterwards.
        EXPECT_EQ(dgnhost_convertDesignFile(wide(txt.string()).c_str(), wide(full.string()).c_str(),
                                            DGNFILE_FORMAT_Container),
                  SUCCESS);
        fs::remove(txt);
        fs::last_write_time(full, fs::file_time_type::clock::now() - std::chrono::hours(1));
        return full;
    }

    // What one cached look-up reports. The -1 values can't be mistaken for an answer of 0 or 1, so
    // an output that was left unset shows up in a test.
    struct LookUp
    {
        int status = -1;
        int found = -1, named = -1;
        UInt32 geometry = 0, levels = 0, fields = 0, components = 0;
        double modified = 0;
        std::string cache;
    };
    // Runs one look-up by the cache and collects its outputs. The libraries argument is a full
    // path or a bare name; fallBack decides whether the cell list may be searched as well.
    static LookUp lookUp(const std::u16string& libraries, const char16_t* cell, bool fallBack = false)
    {
        LookUp r;
        TChar cachePath[512] = {};
        // Filled by position, so the pointers must keep the order of the struct's members: named
        // comes before found here, the other way round from their meaning in most checks.
        COMSYMBMATCH_CELL_INFO info{cachePath, &r.named,    &r.found,  &r.geometry,
                                    &r.levels, &r.modified, &r.fields, &r.components};
        r.status = comSymbMatch_findCellInLibraryCached(libraries.c_str(), cell, TLSTRING_WILDCARD_LEVEL_FILENAME,
                                                        &info, false, false, true, fallBack);
        r.cache = utf8(cachePath);
        return r;
    }
    // Lines come without their newline. A file that can't be opened gives an empty vector, so a
    // test must be sure that the cache exists before it takes element 0.
    static std::vector<std::string> lines(const fs::path& file)
    {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // Upper-case digits without prefix or padding, as the cache writes its checksums: 43981 gives
    // "ABCD". The cast makes the argument fit the %lX format.
    static std::string hex(UInt32 value)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "%lX", (unsigned long)value);
        return text;
    }
};

TEST_F(CellCache, HeaderAndCellLinesInLibraryOrder)
{
    // One plain name, one with a comma that needs quoting in the cache, and one hidden cell.
    fs::path lib = library("doors.cel", {{"DOOR", LINE, ""}, {"WIN, A", TWO_LINES, ""}, {"HID", LINE, " p.hidden=1"}});
    LookUp door = lookUp(wide(lib.string()), u"DOOR");
    ASSERT_EQ(door.status, 0);
    EXPECT_EQ(door.found, 1);
    EXPECT_EQ(door.named, 1);
    EXPECT_EQ(door.components, 1u);
    fs::path cache = dir / "cache" / "8.1" / "Roads" / "doors.CELCache";
    EXPECT_EQ(door.cache, cache.string());
    findfileinfo info{};
    // The header holds the library's date, time and size as tlFile_getInfo reports them, so the
    // expected text is built from the same call.
    ASSERT_TRUE(tlFile_getInfo(wide(lib.string()).c_str(), &info));
    std::vector<std::string> text = lines(cache);
    ASSERT_EQ(text.size(), 3u);  // the hidden cell is left out
    EXPECT_EQ(text[0], "EDF=0,StripWM=0,LibDate=" + std::to_string(info.date) +
                           ",LibTime=" + std::to_string(info.time) + ",LibSize=" + std::to_string(info.size) +
                           ",ChecksumFlags=3989808,EDFCount=1,Version=80131,CellCount=2,LibPath=\"" + lib.string() +
                           "\",HiddenCells=0,SDKVersion=10.17.00.990,ClearModifyOnAttrib=22224");
    // A cell line holds the name, the geometry and level checksums in hex, the modification time
    // as a whole number, a 0 and the component count.
    EXPECT_EQ(text[1], "DOOR, " + hex(door.geometry) + ", " + hex(door.levels) + ", " +
                           std::to_string((long long)door.modified) + ", 0, 1");
    LookUp window = lookUp(wide(lib.string()), u"WIN, A");
    EXPECT_EQ(window.found, 1);
    EXPECT_EQ(window.components, 2u);
    // The comma in the name would split the field, so the cache puts the name in quotes; the
    // look-up above found the cell by its unquoted name.
    EXPECT_EQ(text[2], "\"WIN, A\", " + hex(window.geometry) + ", " + hex(window.levels) + ", " +
                           std::to_string((long long)window.modified) + ", 0, 2");
    EXPECT_NE(door.geometry, window.geometry);
    // A name that no cell has reports 0, not an error of the test's set-up: the same library has
    // just answered for two others.
    EXPECT_EQ(lookUp(wide(lib.string()), u"NONE").found, 0);
}

TEST_F(CellCache, KeptWhileTheLibraryStampHoldsAndRebuiltWhenSettingsChange)
{
    fs::path lib = library("doors.cel", {{"DOOR", LINE, ""}});
    ASSERT_EQ(lookUp(wide(lib.string()), u"DOOR").found, 1);
    fs::path cache = dir / "cache" / "8.1" / "Roads" / "doors.CELCache";
    // A marked line shows whether the cache answers the next look-up.
    std::vector<std::string> text = lines(cache);
    // The header and one cell line; the header is reused below, so that the altered cache still
    // carries a valid library stamp.
    ASSERT_EQ(text.size(), 2u);
    // The geometry checksum ABCD is made up. A look-up that returns it has read this line, and one
    // that returns another value has gone back to the library.
    std::string marked = "DOOR, ABCD, 1234, 0, 0, 1";
    std::ofstream(cache) << text[0] << "\n" << marked << "\n";

    // The library replaced by a file of the same date, time and size.
    auto stamp = fs::last_write_time(lib);
    std::string bytes;
    {
        // The inner block closes the stream before the library is removed, as some platforms
        // refuse to remove an open file.
        std::ifstream in(lib, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(lib);
    std::ofstream(lib, std::ios::binary) << bytes;
    // Writing the copy gave it the present time; with the old time put back, date, time and size
    // all equal those in the header.
    fs::last_write_time(lib, stamp);
    // The made-up checksum comes back, so the new file alone did not cause a rebuild.
    EXPECT_EQ(lookUp(wide(lib.string()), u"DOOR").geometry, 0xABCDu);

    // Another font-number setting: other checksum flags, a rebuild.
    gSettings.config.bWatermarksCheckFontNums = 1;
    LookUp rebuilt = lookUp(wide(lib.string()), u"DOOR");
    EXPECT_NE(rebuilt.geometry, 0xABCDu);
    // The setting adds 1024 to the flags: 3989808 in the default header becomes 3990832. The
    // rebuilt header must hold the new sum, or the next look-up would find the cache unusable
    // again.
    EXPECT_NE(lines(cache)[0].find("ChecksumFlags=3990832,"), std::string::npos) << lines(cache)[0];
}

TEST_F(CellCache, HeadersWithoutChecksumFlagsOrWithAnotherCountAreRebuilt)
{
    fs::path lib = library("doors.cel", {{"DOOR", LINE, ""}});
    ASSERT_EQ(lookUp(wide(lib.string()), u"DOOR").found, 1);
    fs::path cache = dir / "cache" / "8.1" / "Roads" / "doors.CELCache";
    // Kept as the reference: after each rebuild the header must be equal to this one.
    const std::string header = lines(cache)[0];
    const std::string marked = "DOOR, ABCD, 1234, 0, 0, 1";
    // Replaces the cache by the given header and the marked line. The time is set to now, so the
    // cache is newer than the library, which library() dated an hour back.
    auto rewrite = [&](const std::string& head) {
        std::ofstream(cache) << head << "\n" << marked << "\n";
        fs::last_write_time(cache, fs::file_time_type::clock::now());
    };
    rewrite(header);
    // The control case: with its header untouched the cache is used. The checks below then show
    // the effect of the header change alone.
    ASSERT_EQ(lookUp(wide(lib.string()), u"DOOR").geometry, 0xABCDu);  // the cache answers

    // Without ChecksumFlags the cache counts as built with other flags.
    std::string withoutFlags = header;
    size_t at = withoutFlags.find("ChecksumFlags=");
    // The length runs from the start of the key to just after its comma, so the neighbouring
    // entries stay properly separated.
    withoutFlags.erase(at, withoutFlags.find(',', at) + 1 - at);
    rewrite(withoutFlags);
    EXPECT_NE(lookUp(wide(lib.string()), u"DOOR").geometry, 0xABCDu);
    // The flags are back in the header, so the file itself was rewritten and not just passed over.
    EXPECT_EQ(lines(cache)[0], header);

    // A cell not found in a cache whose count is not its number of lines.
    std::string counted = header;
    // 11 is the length of "CellCount=1". The header now claims three cells while a single line
    // follows.
    counted.replace(counted.find("CellCount=1"), 11, "CellCount=3");
    rewrite(counted);
    // Asks for a cell that isn't there on purpose, since the count matters when the search has
    // found nothing. The answer is still 0 after the rebuild.
    EXPECT_EQ(lookUp(wide(lib.string()), u"NONE").found, 0);
    EXPECT_EQ(lines(cache)[0], header);  // rebuilt
}

TEST_F(CellCache, SameFileNameInAnotherFolderGetsItsOwnCache)
{
    // Both libraries have the same file name and cell name but differ in content, so the component
    // count tells which of them answered.
    fs::path first = library("doors.cel", {{"DOOR", LINE, ""}});
    fs::path second = library("other/doors.cel", {{"DOOR", TWO_LINES, ""}});
    // The order matters: the library looked up first gets the plain cache name, and the second one
    // gets the suffix _1.
    LookUp a = lookUp(wide(first.string()), u"DOOR");
    LookUp b = lookUp(wide(second.string()), u"DOOR");
    EXPECT_EQ(fs::path(a.cache).filename(), "doors.CELCache");
    EXPECT_EQ(fs::path(b.cache).filename(), "doors_1.CELCache");
    EXPECT_EQ(b.components, 2u);
    // Each is found again in its own cache.
    EXPECT_EQ(lookUp(wide(second.string()), u"DOOR").cache, b.cache);
    // One component is the first library's definition, so making the second cache didn't overwrite
    // the first.
    EXPECT_EQ(lookUp(wide(first.string()), u"DOOR").components, 1u);
}

TEST_F(CellCache, ANameNotAlongTheCellPathFallsBackToTheCellList)
{
    // The cell lies in a library that the look-up doesn't name; only MS_CELLLIST leads to it.
    library("std.cel", {{"KERB", LINE, ""}});
    msCfgVar_define(u"MS_CELLLIST", wide((dir / "std.cel").string()).c_str(), CFGLEVEL_User);
    LookUp r = lookUp(u"missing", u"KERB", true);
    EXPECT_EQ(r.found, 1);
    // found and named differ here: the cell exists, but not in the library that was asked for.
    EXPECT_EQ(r.named, 0);
    // The same look-up without the fallback finds nothing, so the hit above came from the cell
    // list.
    EXPECT_EQ(lookUp(u"missing", u"KERB", false).found, 0);
}

TEST_F(CellCache, HashLogsAndNotesAtLogLevelTwo)
{
    fs::path logs = dir / "logs";
    // Taken after SetUp, so it has cell caching switched on, unlike the fixture's own copy.
    const CONFIG_SETTINGS savedConfig = gSettings.config;
    msCfgVar_define(u"TRELVAMOND_LOG_FILE_DIR", wide(logs.string()).c_str(), CFGLEVEL_User);
    msCfgVar_define(u"TRELVAMOND_LOG_FILE", wide((logs / "General.log").string()).c_str(), CFGLEVEL_User);
    msCfgVar_define(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", u"2", CFGLEVEL_User);
    gSettings.config.sLogFile[0] = 0;
    gSettings.config.iLogFileDebugLevel = 2;
    fs::path lib = library("doors.cel", {{"DOOR", LINE, ""}});
    // The first look-up builds the cache, and that build writes the two hash logs named after the
    // cell.
    ASSERT_EQ(lookUp(wide(lib.string()), u"DOOR").found, 1);
    EXPECT_TRUE(fs::exists(logs / "Hash_CacheCellLibLevels_DOOR.log"));
    EXPECT_TRUE(fs::exists(logs / "Hash_CacheCellLibGeom_DOOR.log"));
    // A changed setting: the cache is noted as unusable and rebuilt.
    gSettings.config.bCheckHiddenCells = 1;
    // Run for its log entry; what it finds is not checked.
    lookUp(wide(lib.string()), u"DOOR");
    // Read into a string first, so the checks below no longer depend on the file or the settings.
    std::string log = testSupport::readFile(logs / "General.log");
    gSettings.config = savedConfig;
    EXPECT_NE(log.find("Begin log 'CellCache'"), std::string::npos) << log;
    EXPECT_NE(log.find("Couldn't use cache file: '" + (dir / "cache" / "8.1" / "Roads" / "doors.CELCache").string() +
                       "'. Bad version or settings."),
              std::string::npos)
        << log;
}

TEST_F(CellCache, BuildingFromFiftyOneCellsShowsTheCompletionBar)
{
    // The dialog records the messages sent to it in userMessages, which is what the test looks at.
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    ASSERT_NE(bar, nullptr);
    // The two sides of the limit: 50 cells build silently, 51 show the bar.
    for (int count : {50, 51}) {
        std::vector<CellModel> cells;
        for (int i = 0; i < count; ++i)
            cells.push_back({"C" + std::to_string(i), LINE, ""});
        fs::path lib = library("lib" + std::to_string(count) + ".cel", cells);
        // Each round starts from an empty list, so just the messages of the look-up below are
        // compared.
        bar->userMessages.clear();
        ASSERT_EQ(lookUp(wide(lib.string()), u"C7").found, 1);
        if (count == 50)
            EXPECT_TRUE(bar->userMessages.empty());
        else
            EXPECT_EQ(bar->userMessages, (std::vector<int>{COMPLETIONBAR_MSG_SETMESSAGE, COMPLETIONBAR_MSG_ACTIVATE,
                                                           COMPLETIONBAR_MSG_DEACTIVATE}));
    }
    EXPECT_FALSE(bar->barActive);
}

// A 2-D cell is hashed in its 3-D form wherever its checksum is taken: the
// cache, the library definition read into a 2-D model and a cell of a 2-D
// design file all give the 3-D definition's geometry checksum (an ellipse
// and a text hash 176 and 206 bytes in 3-D against 144 and 176 in 2-D).
TEST_F(CellCache, TwoDCellsHashAsTheirThreeDForm)
{
    // The two cells have the same ellipse and text. ROUND2 gives its origins with two coordinates
    // and is written as a 2-D model.
    fs::path lib = library("plan.cel", {{"ROUND3",
                                         "el type=ellipse lv=64 co=3 a=500 b=250 origin=0,0,0\n"
                                         "el type=text lv=64 co=3 lm=100 hm=100 origin=0,0,0 text=\"ab\"\n",
                                         ""},
                                        {"ROUND2",
                                         "el type=ellipse lv=64 co=3 a=500 b=250 origin=0,0\n"
                                         "el type=text lv=64 co=3 lm=100 hm=100 origin=0,0 text=\"ab\"\n",
                                         "", false}});
    const UInt32 threeD = lookUp(wide(lib.string()), u"ROUND3").geometry;
    // A look-up that failed would leave 0, and two failures would compare as equal, so the
    // reference must be a real checksum.
    ASSERT_NE(threeD, 0u);
    EXPECT_EQ(lookUp(wide(lib.string()), u"ROUND2").geometry, threeD);

    // Replaces the design file from SetUp by one whose model is 2-D and holds a placed copy of
    // ROUND2.
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Plan\" type=design 3d=0\n"
                                     "level 64 \"Default\" code=0\n"
                                     "el 1 type=cell name=\"ROUND2\" lv=64 origin=0,0\n"
                                     "  el type=ellipse lv=64 co=3 a=500 b=250 origin=0,0\n"
                                     "  el type=text lv=64 co=3 lm=100 hm=100 origin=0,0 text=\"ab\"\n"
                                     "end\n",
                                     nullptr),
              SUCCESS);
    DgnModelRef* flat = tlDgnFile_getActiveModel();
    // Without this check the rest could pass in a 3-D model and prove nothing about 2-D.
    ASSERT_FALSE(tlDgnFile_is3D(flat));
    TChar attached[1024] = {};
    // comSymb_readCellInfoFromLib gets only a cell name, so the library is attached first and
    // detached after the loop.
    ASSERT_EQ(tlCell_attachLibrary(attached, wide(lib.string()).c_str(), nullptr, false, false), 0);
    for (const char* name : {"ROUND2", "ROUND3"}) {
        // Starts at 0, which the reference is known not to be, so an output that was never filled
        // fails the comparison.
        UInt32 geometry = 0;
        EXPECT_EQ(comSymb_readCellInfoFromLib(&geometry, nullptr, nullptr, nullptr, nullptr, name, nullptr, nullptr,
                                              nullptr, flat, 0, 0, true, false, false, 1),
                  0);
        EXPECT_EQ(geometry, threeD) << name;
    }
    tlCell_detachLibrary();

    MSElementDescr* cell = nullptr;
    // Reads the placed cell with its components from the design file, the third way to the same
    // checksum. The result is nonzero on success, and the descriptor is freed once its symbology
    // has been read.
    ASSERT_NE(mdlElmdscr_read(&cell, 1, flat, 0, nullptr), 0u);
    ELEMENT_SYMBOLOGY read{};
    EXPECT_EQ(tlSymb_readFromElement(cell, nullptr, 1, flat, &read), 0);
    mdlElmdscr_freeAll(&cell);
    EXPECT_EQ(read.cellGeometryChecksum, threeD);
}

// The cell checksum options clear coordinates: a cell's geometry checksum
// stands for its kinds of elements and their symbology, not their sizes
// (the cell's scale is tested on its own).
TEST_F(CellCache, CellChecksumsLeaveCoordinatesOut)
{
    // LONG differs from SHORT in its end point alone, GREEN in its colour alone, so each
    // comparison tests one property.
    fs::path lib = library("lines.cel", {{"SHORT", "el type=line lv=64 co=3 start=0,0,0 end=1000,0,0\n", ""},
                                         {"LONG", "el type=line lv=64 co=3 start=0,0,0 end=2000,0,0\n", ""},
                                         {"GREEN", "el type=line lv=64 co=2 start=0,0,0 end=1000,0,0\n", ""}});
    const UInt32 shorter = lookUp(wide(lib.string()), u"SHORT").geometry;
    EXPECT_EQ(lookUp(wide(lib.string()), u"LONG").geometry, shorter);
    // Guards against a checksum that is the same for everything: the colour still has to change
    // it.
    EXPECT_NE(lookUp(wide(lib.string()), u"GREEN").geometry, shorter);
}

TEST(CellDataFields, PatternsAgainstTheCellsFields)
{
    // A row holds the feature's patterns, the cell's field values, the expected result and the
    // numbers of the failing fields joined by commas. "1=A*,2=B" against "1=Xbc,2=C" fails in both
    // and gives "1,2".
    struct Case
    {
        const char* feature;
        const char* element;
        bool matches;
        const char* failing;
    } cases[] = {
        {"1=A*,2=B", "1=Abc,2=B", true, ""},
        {"\"1=A*,2=B\"", "1=Abc,2=B", true, ""},
        {"1=A*,2=B", "1=Xbc,2=C", false, "1,2"},
        {"3=   ", "1=A", true, ""},  // blanks match a field the cell lacks
        {"3=A", "1=A", false, "3"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a match has to leave the list empty.
        TChar failing[512] = {};
        EXPECT_EQ(comSymbMatch_cellDataFields(c.feature, c.element, failing, false, TLSTRING_WILDCARD_LEVEL_FILENAME),
                  c.matches)
            << c.feature;
        EXPECT_EQ(utf8(failing), c.failing) << c.feature;
    }
    TChar failing[512] = {};
    // Both fields differ, but with the fourth argument true the comparison stops at the first, so
    // the list is "1" and not "1,2".
    EXPECT_FALSE(comSymbMatch_cellDataFields("1=A,2=B", "1=X,2=Y", failing, true, TLSTRING_WILDCARD_LEVEL_NONE));
    EXPECT_EQ(utf8(failing), "1");
}

// ---- the cell tests --------------------------------------------------------------------

struct CellTests : CellCache
{
    // Set in SetUp, because writing it needs the folder that the base fixture prepares.
    fs::path lib;
    TLLIB_SYMBOLOGYDIALOG feature{};
    ELEMENT_SYMBOLOGY element{};
    // What the cache reports for DOOR; the element's checksums, levels and time are copied from
    // it.
    LookUp definition;

    // Builds an element that agrees with the library's definition in every value set here. A test
    // then switches on the toggles it wants and changes single values, so that each difference
    // comes from its own change.
    void SetUp() override
    {
        // Has to come first: it sets the folder, the variables and the design file that library()
        // and lookUp() rely on.
        CellCache::SetUp();
        lib = library("doors.cel", {{"DOOR", TWO_LINES, ""}});
        definition = lookUp(wide(lib.string()), u"DOOR");
        feature.featureType = FEATURE_TYPE_CELL;
        std::strcpy(feature.symbology.cellName, "DOOR");
        std::strcpy(feature.symbology.cellLibrary, lib.string().c_str());
        element.elmType = 2;
        std::strcpy(element.cellName, "DOOR");
        element.cellGeometryChecksum = definition.geometry;
        element.cellLevelChecksum = definition.levels;
        // DOOR is made from TWO_LINES, so it has two components.
        element.cellComponentCount = 2;
        feature.symbology.cellScale[0] = feature.symbology.cellScale[1] = feature.symbology.cellScale[2] = 1;
        element.cellScale[0] = element.cellScale[1] = element.cellScale[2] = 1;
        element.lastModified = definition.modified;
    }

    struct Result
    {
        bool matches;
        std::string differences;
        MATCH_SCORE score;
    };
    // Runs the comparison on the present feature and element, so a test can change one value and
    // call it again. The difference text is allocated by the call: it is copied and then freed
    // here, and stays null when there is none.
    Result compare(bool stopAtFirst = false)
    {
        Result r{};
        TChar* differences = nullptr;
        r.matches = comSymbMatch_cell(&feature, &element, 1, 1, 0, nullptr, &differences, false, nullptr, stopAtFirst,
                                      &r.score, mdlModelRef_getActive());
        r.differences = differences ? utf8(differences) : "";
        tlStringDynamic_free(&differences);
        return r;
    }
};

TEST_F(CellTests, TheLibraryDefinitionByCacheAndWithout)
{
    // Four tests at once: the cell is in the library, its geometry and its levels agree, and it
    // isn't older than the definition.
    feature.cellLibraryToggle = 1;
    feature.cellChecksumToggle = 1;
    feature.levelChecksumToggle = 1;
    feature.cellModifiedToggle = 1;
    Result cached = compare();
    EXPECT_TRUE(cached.matches) << cached.differences;
    // The library stands in for the name: weight 0 + 2, then three passes.
    EXPECT_EQ(cached.score.passed, 2 + 3 + 1);  // and the equal component count
    // With caching off the same comparison has to give the same result, differences and score as
    // through the cache.
    gSettings.config.bCellCaching = 0;
    Result direct = compare();
    EXPECT_EQ(direct.matches, cached.matches);
    EXPECT_EQ(direct.differences, cached.differences);
    EXPECT_EQ(direct.score.passed, cached.score.passed);
    gSettings.config.bCellCaching = 1;

    // Flipping the lowest bit makes a value that is certain to differ from the library's.
    element.cellGeometryChecksum ^= 1;
    element.cellLevelChecksum ^= 1;
    // Times are in milliseconds, so this is one hour before the definition.
    double older = definition.modified - 3600 * 1000.0;
    element.lastModified = older;
    Result differs = compare();
    EXPECT_FALSE(differs.matches);
    // rfind with position 0 tests the start of the text only, since a date that varies from run to
    // run follows the bracket.
    EXPECT_EQ(differs.differences.rfind("Cell differs from library definition, Cell levels are not correct, "
                                        "Cell lib definition is newer (",
                                        0),
              0u)
        << differs.differences;
    // Geometry, levels and date fail once each. The library test itself still passes, as the cell
    // is found by name.
    EXPECT_EQ(differs.score.failed, 3);
}

TEST_F(CellTests, AnElementWithoutNameFailsEveryLibraryTest)
{
    // A bare name instead of the full path, because the message repeats the library as the feature
    // gives it.
    std::strcpy(feature.symbology.cellLibrary, "doors.cel");
    feature.cellLibraryToggle = 1;
    feature.cellChecksumToggle = 1;
    feature.dataFieldCountToggle = 1;
    // Without a name there is nothing to look up, so the three tests that are switched on fail
    // together.
    element.cellName[0] = 0;
    SYMBOLOGY_DIFFERENCES flags{};
    TChar* differences = nullptr;
    MATCH_SCORE score{};
    EXPECT_FALSE(comSymbMatch_cell(&feature, &element, 1, 1, 0, nullptr, &differences, false, &flags, false, &score,
                                   mdlModelRef_getActive()));
    // One text stands for all three failures, while the score and the flags count them singly.
    EXPECT_EQ(utf8(differences), "Not in library 'doors.cel'");
    EXPECT_EQ(score.failed, 3);
    // The flags are indexed by the toggle's name, so a caller can mark the settings that failed.
    EXPECT_EQ(flags.flags[COMSYMBMATCH_FLAG(cellLibraryToggle)], 1);
    EXPECT_EQ(flags.flags[COMSYMBMATCH_FLAG(cellChecksumToggle)], 1);
    EXPECT_EQ(flags.flags[COMSYMBMATCH_FLAG(dataFieldCountToggle)], 1);
    tlStringDynamic_free(&differences);
}

TEST_F(CellTests, ComponentsDifferingInNumberLowerTheScoreOnly)
{
    feature.cellLibraryToggle = 1;
    feature.cellChecksumToggle = 1;
    // The definition has 2 components. The checksum is left equal, so the count is the only
    // difference.
    element.cellComponentCount = 4;
    Result r = compare();
    EXPECT_TRUE(r.matches);
    EXPECT_EQ(r.differences, "4 components (expected 2)");
    // The library counts 2 and the checksum 1; the component count goes to failed instead.
    EXPECT_EQ(r.score.passed, 2 + 1);
    EXPECT_EQ(r.score.failed, 1);
    EXPECT_EQ(r.score.points, 200 + 100 + 50);  // (4 - 2) x 100 / 4 for the components
}

TEST_F(CellTests, ThreeFailingScaleAxesCountOnce)
{
    feature.cellScaleXToggle = feature.cellScaleYToggle = feature.cellScaleZToggle = 1;
    // Each axis is twice the feature's scale of 1. The difference text shows the expected scale,
    // 1.00, and not the element's.
    element.cellScale[0] = element.cellScale[1] = element.cellScale[2] = 2;
    Result r = compare();
    EXPECT_FALSE(r.matches);
    EXPECT_EQ(r.differences, "X scale (1.00), Y scale (1.00), Z scale (1.00)");
    EXPECT_EQ(r.score.failed, 1);
    EXPECT_EQ(r.score.passed, 0);
    EXPECT_EQ(r.score.points, 50);
    element.cellScale[0] = 1;  // one passes, two fail: counted as they are
    r = compare();
    EXPECT_EQ(r.score.failed, 2);
    EXPECT_EQ(r.score.passed, 1);
    // X passes with 100 points, Y and Z give 50 each, since 1 is half of 2: 100 + 50 + 50.
    EXPECT_EQ(r.score.points, 200);
    Result stopped = compare(true);
    // X passes now, so the first failure is Y, and Z is no longer reported.
    EXPECT_EQ(stopped.differences, "Y scale (1.00)");
}

TEST_F(CellTests, NameKindAndTheNameWeight)
{
    gSettings.config.weightCellName = 2;
    feature.cellNameToggle = 1;
    feature.cellNameRegex = TLSTRING_WILDCARD_LEVEL_FILENAME;
    std::strcpy(feature.symbology.cellName, "DO*");
    // The pattern matches "DOOR"; the name then counts 2 + 1 = 3 with the weight set above.
    EXPECT_EQ(compare().score.passed, 3);
    // Without a wildcard the whole name has to agree, so "DOOR" fails but still earns points for
    // its likeness.
    std::strcpy(feature.symbology.cellName, "DOORS");
    Result r = compare();
    EXPECT_EQ(r.differences, "Cell name (DOORS)");
    EXPECT_EQ(r.score.failed, 3);
    EXPECT_EQ(r.score.passed, 2);
    EXPECT_EQ(r.score.points, 80 * 3);  // "DOOR" in "DOORS": 4 x 100 / 5
    // Switched off so that the name "DOORS", still set in the feature, adds no difference to the
    // one expected below.
    feature.cellNameToggle = 0;
    feature.cellTypeToggle = 1;
    element.isGraphicCell = 1;
    EXPECT_EQ(compare().differences, "Is a graphic cell");
}
}  // namespace
