// Design files, models, references, names, scan periods, walks and cell
// libraries, on stand-in design files written in the text form.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <unistd.h>
#include <vector>

#include "histo.h"
#include "kvFile.h"
#include "mdlDgnFileObj.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelItem.h"
#include "mdlModelRef.h"
#include "mdlParams.h"
#include "mdlParamsDriver.h"
#include "mdlRefFile.h"
#include "mdlSystemCfg.h"
#include "mdlSystemDgnFile.h"
#include "mdlTextStyle.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msValueDescr.h"
#include "tlDgnFile.h"
#include "tlFile.h"
#include "tlRefFile.h"
#include "tlTextStyle.h"
#include "tlValueDescr.h"
#include "tlWorkDgn.h"

namespace fs = std::filesystem;

namespace {

using testSupport::utf8;
using testSupport::wide;

// The numbers here are the source of many expected values below: 10 * 1000 = 10000 UORs per master
// unit, precision 203 for 3 places, and a non-zero origin that the point conversions must
// subtract. Reference 2 names a file that the fixture does not write, which gives the tests a
// missing reference. The application data element stands before the line so that the first graphic
// element is not the first element.
const char* const MAIN_TEXT =
    "dgnhost design file 1\n"
    "file kind=design created=1700000000000 saved=1700000100000\n"
    "model 0 \"Default\" type=design 3d=1 desc=\"Ground floor\"\n"
    "info master=\"m\" sub=\"mm\" uorpersub=10 subpermaster=1000 precision=203 origin=1000,2000,0\n"
    "ref number=1 file=\"walls.dgn.txt\" logical=\"W\" depth=1\n"
    "ref number=2 file=\"gone.dgn\" model=\"Lost\" logical=\"G\"\n"
    "el type=appdata block=10 data=01\n"
    "el type=line start=0,0,0 end=1,0,0\n"
    "model 1 \"Plan\" type=sheet 3d=0\n"
    "model 2 \"Door\" type=cell 3d=1\n"
    "end\n";

// Walls attaches furniture in turn, so a walk that starts at the main file meets a nested
// reference, F, below the direct reference W.
const char* const WALLS_TEXT = "dgnhost design file 1\n"
                               "model 0 \"Default\"\n"
                               "ref number=1 file=\"furniture.dgn.txt\" model=\"Chairs\" logical=\"F\"\n"
                               "end\n";

// The attached model is the second one, so a result of "Chairs" proves that the model name of the
// attachment was used and not the default model.
const char* const FURNITURE_TEXT = "dgnhost design file 1\n"
                                   "model 0 \"Default\"\n"
                                   "model 1 \"Chairs\"\n"
                                   "end\n";

// Three cell models lie between a default model and a sheet, so a listing limited to cells must
// drop both ends and return ids 1 to 3. The escaped bytes are the UTF-8 form of a letter outside
// ASCII.
const char* const CELLS_TEXT = "dgnhost design file 1\n"
                               "file kind=cell default=0\n"
                               "model 0 \"Default\"\n"
                               "model 1 \"ARROW\" type=cell\n"
                               "model 2 \"BOX\" type=cell desc=\"A box\"\n"
                               "model 3 \"\xC3\x84rger\" type=cell\n"
                               "model 4 \"Sheet\" type=sheet\n"
                               "end\n";

// Gives each test four freshly written text design files and a reset host. No file is opened by
// SetUp: a test that needs the main file as the active one calls openMain first.
struct Models : ::testing::Test
{
    testSupport::TempDir temp{"tldgn"};
    // Refers to the path held by temp, so temp must stay declared above it: members are
    // initialised in the order of their declaration.
    const fs::path& dir = temp.path();
    void SetUp() override
    {
        // The active model, dialogs, queued input and locks belong to the host and not to the
        // fixture, so what an earlier test left in them would otherwise reach this one. The
        // message box and input record counts checked below rely on starting at zero.
        dgnhost_resetActiveModel();
        dgnhost_resetDialogs();
        dgnhost_clearInput();
        dgnhost_resetLocks();
        write("main.dgn.txt", MAIN_TEXT);
        write("walls.dgn.txt", WALLS_TEXT);
        write("furniture.dgn.txt", FURNITURE_TEXT);
        write("cells.cel.txt", CELLS_TEXT);
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        dgnhost_resetDialogs();
        dgnhost_clearInput();
        dgnhost_resetLocks();
        fs::remove_all(dir);
        // The locale is a setting of the whole process and would outlive the fixture, so it is put
        // back to "C".
        std::setlocale(LC_ALL, "C");
    }
    void write(const char* name, const std::string& text)
    {
        // Binary mode keeps the line ends exactly as given. The stream closes at the end of the
        // function, so the file is complete when write returns, and a second call with the same
        // name replaces the content.
        std::ofstream out(dir / name, std::ios::binary);
        out << text;
    }
    std::u16string path(const char* name) const { return wide((dir / name).string()); }
    // ASSERT_EQ leaves the function with a plain return, so this helper has to stay void.
    void openMain() { ASSERT_EQ(dgnhost_openDesignFile(path("main.dgn.txt").c_str(), nullptr, false), SUCCESS); }
};

// ---- walk callbacks -------------------------------------------------------------------
int recordRef(DgnModelRef* model, va_list args)
{
    // The type must be exactly the one the test passes after the fixed arguments, here the address
    // of a std::string; va_arg cannot check it.
    std::string* out = va_arg(args, std::string*);
    TChar name[TLDGNFILE_DISPLAYNAME_SIZE];
    // The two flags ask for the file name without its directory and for the logical name in front,
    // so a reference is recorded as "W, walls.dgn.txt, Default".
    tlDgnFile_getDisplayName(name, std::size(name), model, false, true);
    *out += utf8(name) + ";";
    return 0;
}

int stopAtSecondModel(ModelIndexItem* item, DgnModelRef* model, va_list args)
{
    // The counter belongs to the test, so it still shows how many models were visited after the
    // walk has ended.
    int* calls = va_arg(args, int*);
    EXPECT_NE(model, nullptr);
    EXPECT_EQ(dgnhost_workingModelCount(), 1);  // the walk's own working model
    // A non-zero result ends the walk and becomes its return value. The main file has three
    // models, so stopping at the second proves that the third is not visited.
    return ++*calls == 2 ? 42 : 0;
}

int listIndex(ModelIndexItem* item, int index, va_list args)
{
    // Index and name are recorded together because the index is the position in the walk and not
    // the model id: with cells only, Door is reported as 0 although its id is 2.
    std::string* out = va_arg(args, std::string*);
    *out += std::to_string(index) + ":" + utf8(mdlModelItem_getName(item)) + ";";
    return 0;
}

int listCells(const TChar* fileName, DgnFile* file, ModelIndexItem* item, int count, va_list args)
{
    // The running count comes first and the model id second, so "0:1;" means that the first
    // reported item is model 1.
    std::string* out = va_arg(args, std::string*);
    *out += std::to_string(count) + ":" + std::to_string(mdlModelItem_getModelId(item)) + ";";
    return 0;
}

}  // namespace

// These functions work on strings alone, so no fixture or open file is needed. The builder puts
// the parts in the order prefix, file, model, and its last flag decides whether the directory of
// the file stays in the name. The parser takes the same order apart again.
TEST(DisplayNames, BuildAndParse)
{
    TChar out[TLDGNFILE_DISPLAYNAME_SIZE];
    tlDgnFile_buildDisplayName(out, std::size(out), u"C:\\work\\plan.dgn", u"Default", nullptr, nullptr, false);
    EXPECT_EQ(std::u16string(out), u"plan.dgn, Default");
    tlDgnFile_buildDisplayName(out, std::size(out), u"C:\\work\\plan.dgn", u"Default", u"REF", nullptr, true);
    EXPECT_EQ(std::u16string(out), u"REF, C:\\work\\plan.dgn, Default");
    tlDgnFile_buildDisplayName(out, std::size(out), u"/data/plan.dgn", nullptr, u"REF", nullptr, false);
    EXPECT_EQ(std::u16string(out), u"plan.dgn");  // a prefix without a model: the file part only
    tlDgnFile_buildDisplayName(out, std::size(out), u"plan.dgn", u"M", nullptr, u" | 12345678", false);
    EXPECT_EQ(std::u16string(out), u"plan.dgn | 1234M");  // the separator is cut to 7 units
    // A null file name counts as success but writes nothing. The buffer is filled with known text
    // first, so that an emptied buffer would be noticed.
    std::u16string before = u"untouched";
    std::copy(before.begin(), before.end() + 1, out);
    EXPECT_EQ(tlDgnFile_buildDisplayName(out, std::size(out), nullptr, u"M", nullptr, nullptr, false), 0);
    EXPECT_EQ(std::u16string(out), before);
    // "a.dgn, M" is 8 units: it fits 9 units with its terminator, not 8,
    // and is then not cut but refused with an empty buffer.
    TChar small[9];
    EXPECT_EQ(tlDgnFile_buildDisplayName(small, 9, u"a.dgn", u"M", nullptr, nullptr, true), 0);
    EXPECT_EQ(std::u16string(small), u"a.dgn, M");
    EXPECT_EQ(tlDgnFile_buildDisplayName(small, 8, u"a.dgn", u"M", nullptr, nullptr, true), 0x8000);
    EXPECT_EQ(small[0], 0);

    TChar file[TLDGNFILE_FILENAME_SIZE], model[TLDGNFILE_MODELNAME_SIZE + 1], prefix[TLDGNFILE_PREFIX_SIZE];
    struct Case
    {
        // The number of comma-separated parts decides their meaning: one is a file, two are file
        // and model, three are prefix, file and model. Spaces and tabs around a part are removed,
        // and parts that are absent come back as empty strings.
        const char16_t* text;
        const char16_t *file, *model, *prefix;
    } cases[] = {
        {u"plan.dgn", u"plan.dgn", u"", u""},
        {u" plan.dgn ,\tDefault ", u"plan.dgn", u"Default", u""},
        {u"REF, plan.dgn, Default", u"plan.dgn", u"Default", u"REF"},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ, f, m", u"f", u"m", u"ABCDEFGHIJKLMNOPQRST"},  // prefix: 20 units
    };
    for (const Case& c : cases) {
        ASSERT_EQ(tlDgnFile_parseDisplayName(c.text, file, model, prefix), 0);
        EXPECT_EQ(std::u16string(file), c.file);
        EXPECT_EQ(std::u16string(model), c.model);
        EXPECT_EQ(std::u16string(prefix), c.prefix);
    }
    EXPECT_EQ(tlDgnFile_parseDisplayName(u"", file, model, prefix), TLLIB_ERROR);
    EXPECT_EQ(tlDgnFile_parseDisplayName(nullptr, file, model, prefix), TLLIB_ERROR);
    // The file and prefix outputs may be null when only the model name is wanted.
    EXPECT_EQ(tlDgnFile_parseDisplayName(u"a, b", nullptr, model, nullptr), 0);
    EXPECT_EQ(std::u16string(model), u"b");

    // Only the outer spaces of each part go; the one inside "Sheet 1" is part of the name and
    // stays.
    ASSERT_EQ(tlDgnFile_splitFileNameModelName(u" a.dgn , Sheet 1", file, model), 0);
    EXPECT_EQ(std::u16string(file), u"a.dgn");
    EXPECT_EQ(std::u16string(model), u"Sheet 1");
    EXPECT_EQ(tlDgnFile_splitFileNameModelName(nullptr, file, model), TLLIB_ERROR);
}

// A list holds entries separated by semicolons, and an entry can name a file, a file and model,
// or, with a leading comma, a model alone. Quotes keep a semicolon inside a file name from
// splitting the entry. The cases go through tlDgnFile_isFileNameModelNameInList at the file name
// wildcard level.
TEST(DisplayNames, NameLists)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* list;
        bool in;
    } cases[] = {
        {u"plan.dgn, Default", u"*.dwg;plan.*", true},
        {u"PLAN.DGN", u"plan.dgn", true},                        // no case
        {u"plan.dgn, Sheet", u"other.dgn;plan.dgn, Sh*", true},  // file and model
        {u"plan.dgn, Sheet", u"plan.dgn, Default", false},
        {u"x.dgn, Sheet", u", Sheet", true},  // model only
        {u"x.dgn, Sheet", u"\"a;b.dgn\";, Other", false},
        {u"a;b.dgn", u"\"a;b.dgn\"", true},         // quoted entry
        {u"plan.dgn", u"plan.dgn, Default", true},  // no model part: the default model
        {u"plan.dgn", u"plan.dgn, Sheet", false},
        {u"C:plan.dgn", u"plan.dgn", true},          // device without directory: name and extension
        {u"C:\\dir\\plan.dgn", u"plan.dgn", false},  // a full path is matched whole
        {u"C:\\dir\\plan.dgn", u"*plan.dgn", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlDgnFile_isFileNameModelNameInList(c.name, c.list, TLSTRING_WILDCARD_LEVEL_FILENAME), c.in)
            << utf8(c.name) << " in " << utf8(c.list);
}

TEST(UnitsAndPeriods, AccuracyProgressAndScanPeriods)
{
    // This test has no fixture, so it resets the active model itself before it stores precision
    // codes on it.
    dgnhost_resetActiveModel();
    struct
    {
        int code, places;
    } codes[] = {{100, 0}, {101, 1}, {150, 50}, {199, 99}, {203, 3}, {299, 99},
                 {300, 0}, {308, 8}, {309, 4},  {99, 4},   {0, 4}};
    for (auto& c : codes) {
        mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), c.code);
        EXPECT_EQ(tlDgnFile_getUnitsAccuracy(), c.places) << c.code;
    }
    // The setter writes codes of the 100 series, so 3 places are stored as 103 and not as 203,
    // although the getter reads both as 3.
    tlDgnFile_setUnitsAccuracy(3);
    int p = 0;
    mdlModelRef_getLinearPrecision(mdlModelRef_getActive(), &p);
    EXPECT_EQ(p, 103);
    // Eight places are refused without a sign to the caller, so the code read back is still 103.
    tlDgnFile_setUnitsAccuracy(8);
    mdlModelRef_getLinearPrecision(mdlModelRef_getActive(), &p);
    EXPECT_EQ(p, 103);

    // The arguments are position, start and end, and the result is the share of the range already
    // passed: (200 - 100) / (300 - 100) gives 50. Positions outside the range are held at 0 or
    // 100, and an empty range gives 0 instead of a division by zero.
    EXPECT_EQ(tlDgnFile_getFilePercProgress(50, 0, 200), 25);
    EXPECT_EQ(tlDgnFile_getFilePercProgress(201, 0, 200), 100);
    EXPECT_EQ(tlDgnFile_getFilePercProgress(5, 10, 200), 0);
    EXPECT_EQ(tlDgnFile_getFilePercProgress(10, 10, 10), 0);
    EXPECT_EQ(tlDgnFile_getFilePercProgress(200, 100, 300), 50);

    // (time, s1, e1, s2, e2, second, firstOnly, op, selector) -> within
    struct Case
    {
        // The periods include a time such as 15 in 10 to 20. Each row gives both periods even
        // where the second is switched off, so a false result there shows that the second period
        // was really left out.
        double t, s1, e1, s2, e2;
        bool second, firstOnly;
        // The operator is 0 for or, 1 for and, 2 for until; the selector matters to the or rows,
        // with 0 for the earlier and 1 for the later period. Or is not a union: time 35 lies in 30
        // to 40 but fails with selector 0, because only 10 to 20 is looked at. With equal starts
        // the end decides, so 25 fails against 10 to 20 and passes against 10 to 30.
        int op, sel;
        bool within;
    } cases[] = {
        {15, 10, 20, 30, 40, true, true, 1, 0, true},  // first period only
        {35, 10, 20, 30, 40, true, true, 0, 0, false},
        {35, 10, 20, 30, 40, false, false, 0, 0, false},  // or without a second period: period 1
        {15, 10, 20, 30, 40, true, false, 0, 0, true},    // whichever first: period 1
        {35, 10, 20, 30, 40, true, false, 0, 0, false},
        {35, 10, 20, 30, 40, true, false, 0, 1, true},   // whichever last: period 2
        {25, 10, 30, 10, 20, true, false, 0, 0, false},  // equal starts, first: the one that ends first
        {25, 10, 30, 10, 20, true, false, 0, 1, true},   // equal starts, last: the one that ends last
        {25, 10, 30, 10, 30, true, false, 0, 0, true},
        {15, 10, 20, 12, 40, true, false, 1, 0, true},  // and: in both
        {11, 10, 20, 12, 40, true, false, 1, 0, false},
        {11, 10, 20, 12, 40, false, false, 1, 0, false},  // and without a second period
        {35, 10, 20, 30, 40, true, false, 2, 0, true},    // until: [start 1, end 2]
        {35, 10, 20, 30, 40, false, false, 2, 0, false},  // until without a second: period 1
        {15, 10, 20, 30, 40, false, false, 2, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlDgnFile_isWithinScanPeriod(c.t, c.s1, c.e1, c.s2, c.e2, c.second, c.firstOnly, c.op, c.sel),
                  c.within)
            << c.t << " op " << c.op << " sel " << c.sel;
}

// The steps build on each other: the main file is opened, its second model made active, and then
// another file opened in its place. Moving a check changes which file and model it sees.
TEST_F(Models, ActiveFileNamesAndModels)
{
    openMain();
    DgnModelRef* active = tlDgnFile_getActiveModel();
    EXPECT_TRUE(tlDgnFile_isValid(active));
    EXPECT_TRUE(tlDgnFile_is3D(active));
    EXPECT_TRUE(tlDgnFile_isActiveModel(active));
    EXPECT_FALSE(tlDgnFile_isRefModel(active));
    EXPECT_EQ(tlDgnFile_getModelID(active), 0);
    TChar text[TLDGNFILE_DISPLAYNAME_SIZE];
    EXPECT_EQ(tlDgnFile_getModelDescription(text, active), 0);
    EXPECT_EQ(std::u16string(text), u"Ground floor");

    // The flag chooses between the bare file name and the full path.
    ASSERT_EQ(tlDgnFile_getActiveDgnName(text, false), 0);
    EXPECT_EQ(std::u16string(text), u"main.dgn.txt");
    ASSERT_EQ(tlDgnFile_getActiveDgnName(text, true), 0);
    EXPECT_EQ(std::u16string(text), path("main.dgn.txt"));
    EXPECT_TRUE(tlDgnFile_isActive(u"MAIN.DGN.TXT", nullptr));  // bare name, no case
    EXPECT_TRUE(tlDgnFile_isActive(path("main.dgn.txt").c_str(), u"default"));
    EXPECT_FALSE(tlDgnFile_isActive(u"other/main.dgn.txt", nullptr));  // a directory: the whole path counts
    EXPECT_FALSE(tlDgnFile_isActive(u"main.dgn.txt", u"Plan"));
    // Unlike tlDgnFile_isActive, which accepted "default" above, this comparison respects case,
    // and an empty name does not match.
    EXPECT_TRUE(tlDgnFile_isModelActive(u"Default"));
    EXPECT_FALSE(tlDgnFile_isModelActive(u"default"));  // exact
    EXPECT_FALSE(tlDgnFile_isModelActive(u""));

    EXPECT_TRUE(tlDgnFile_isDefaultModel(active));
    EXPECT_TRUE(tlDgnFile_modelsAreSame(tlDgnFile_getDefaultModel(active), active));
    ASSERT_EQ(tlDgnFile_activateModelByName(u"Plan"), 0);
    // Activating by name must not leave a working model behind in the host.
    EXPECT_EQ(dgnhost_workingModelCount(), 0);
    // The pointer is fetched again because the active model has changed; the checks that follow
    // are about Plan and not about the model held before.
    active = tlDgnFile_getActiveModel();
    EXPECT_TRUE(tlDgnFile_isSheetModel(active));
    EXPECT_FALSE(tlDgnFile_is3D(active));
    EXPECT_FALSE(tlDgnFile_isDefaultModel(active));
    // An unknown name and a null name give different codes, so a caller that compares against just
    // one of them misses the other.
    EXPECT_EQ(tlDgnFile_activateModelByName(u"Nope"), ERROR);
    EXPECT_EQ(tlDgnFile_activateModelByName(nullptr), TLLIB_ERROR);

    TChar name[TLDGNFILE_MODELNAME_SIZE];
    ASSERT_EQ(tlDgnFile_getDefaultModelName(path("cells.cel.txt").c_str(), name), 0);
    EXPECT_EQ(std::u16string(name), u"Default");
    // A missing file still returns 0 here, with an empty name. A caller has to look at the name
    // and not at the status to learn that nothing was found.
    EXPECT_EQ(tlDgnFile_getDefaultModelName(path("nothing.dgn").c_str(), name), 0);
    EXPECT_EQ(std::u16string(name), u"");

    // Opening another file and model; the active file is not opened again.
    ASSERT_EQ(tlDgnFile_openDesignAndModel(path("furniture.dgn.txt").c_str(), u"Chairs"), 0);
    ASSERT_EQ(tlDgnFile_getFileNameAndModelName(text, name, tlDgnFile_getActiveModel()), 0);
    EXPECT_EQ(std::u16string(name), u"Chairs");
    // The bare name matches the active file, so the call only needs to switch from Chairs to
    // Default.
    EXPECT_EQ(tlDgnFile_openDesignAndModel(u"furniture.dgn.txt", u"Default"), 0);
    EXPECT_TRUE(tlDgnFile_isModelActive(u"Default"));
    // A failed open must leave the former file and model active, which the next line confirms.
    EXPECT_NE(tlDgnFile_openDesignAndModel(path("nothing.dgn").c_str(), nullptr), 0);
    EXPECT_TRUE(tlDgnFile_isActive(u"furniture.dgn.txt", u"Default"));
}

TEST_F(Models, UnitsOriginAndGraphicPositions)
{
    openMain();
    DgnModelRef* active = tlDgnFile_getActiveModel();
    // Follows from the info line of the main file: 10 UORs per sub-unit times 1000 sub-units per
    // master unit.
    EXPECT_EQ(tlDgnFile_getUors(), 10000.0);
    EXPECT_EQ(tlDgnFile_getUorsByModelRef(active), 10000.0);
    EXPECT_EQ(tlDgnFile_getUorsByModelRef(nullptr), 0.0);
    EXPECT_EQ(tlDgnFile_getUnitsAccuracy(), 3);
    DPoint3d o;
    ASSERT_EQ(tlDgnFile_getGlobalOrigin(&o, active, nullptr), 0);
    EXPECT_EQ(o.x, 1000.0);
    EXPECT_EQ(tlDgnFile_getGlobalOrigin(nullptr, active, nullptr), TLLIB_ERROR);
    // The origin 1000, 2000, 0 is subtracted before the division by 10000: x is (21000 - 1000) /
    // 10000 = 2, y is 0 and z is 5000 / 10000 = 0.5.
    DPoint3d in{21000, 2000, 5000}, out;
    tlDgnFile_UORToMasterPoint(&out, &in);
    EXPECT_EQ(out.x, 2.0);
    EXPECT_EQ(out.y, 0.0);
    EXPECT_EQ(out.z, 0.5);
    // The way back multiplies first and then adds the origin, 2 * 10000 + 1000 = 21000, so a round
    // trip must return the starting point.
    DPoint3d back;
    tlDgnFile_masterToUORPoint(&back, &out);
    EXPECT_EQ(back.x, in.x);
    EXPECT_EQ(back.z, in.z);
    tlDgnFile_UORToMasterByModel(&out, &in, active);
    EXPECT_EQ(out.x, 2.0);
    tlDgnFile_masterToUORByModel(&back, &out, active);
    EXPECT_EQ(back.y, in.y);

    UInt32 first = 0, end = 0;
    EXPECT_EQ(tlDgnFile_getGraphicElmPos(active, &first, &end), 0);
    EXPECT_EQ(first, 2u);  // after the application data element
    // The end position equals what tlDgnFile_getEOF reports, so the one line element fills the
    // range from 2 up to but not including 3.
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(tlDgnFile_getEOF(active), 3u);
    // Both outputs are optional; the call still succeeds with neither.
    EXPECT_EQ(tlDgnFile_getGraphicElmPos(active, nullptr, nullptr), 0);

    // The return value is a status and not the group number. Each call moves the counter on by
    // one, so two calls after the open leave it at 2.
    EXPECT_EQ(tlDgnFile_storeGraphicGroup(), 0);
    EXPECT_EQ(tlDgnFile_storeGraphicGroup(), 0);
    EXPECT_EQ(mdlSystem_getGraphicGroup(), 2u);
}

// Uses the chain from main to walls to furniture together with the missing file gone.dgn, so
// direct, nested and unresolved references are all present in one tree.
TEST_F(Models, ReferencesNamesAndWalks)
{
    openMain();
    DgnModelRef* root = tlDgnFile_getActiveModel();
    std::string seen;
    // Walk types: 1 root, 2 root and direct, 3 direct, 5 all, other nested and direct.
    struct
    {
        // The expected strings fix the order as well as the selection: a nested reference follows
        // directly after its parent, so F comes between W and G and not at the end.
        int type;
        const char* names;
    } walks[] = {
        {1, "main.dgn.txt, Default;"},
        {2, "main.dgn.txt, Default;W, walls.dgn.txt, Default;G, gone.dgn, Lost;"},
        {3, "W, walls.dgn.txt, Default;G, gone.dgn, Lost;"},
        {5, "main.dgn.txt, Default;W, walls.dgn.txt, Default;F, furniture.dgn.txt, Chairs;G, gone.dgn, Lost;"},
        {4, "W, walls.dgn.txt, Default;F, furniture.dgn.txt, Chairs;G, gone.dgn, Lost;"},
    };
    for (auto& w : walks) {
        seen.clear();
        EXPECT_EQ(tlDgnFile_processRefModels(recordRef, root, w.type, &seen), 0);
        EXPECT_EQ(seen, w.names) << w.type;
    }
    seen.clear();
    // The extra argument limits the depth. With 1 the root and its direct references remain, and
    // F, one level further down, is left out.
    EXPECT_EQ(tlDgnFile_processRefModelsExt(recordRef, root, 5, 1, &seen), 0);
    EXPECT_EQ(seen, "main.dgn.txt, Default;W, walls.dgn.txt, Default;G, gone.dgn, Lost;");
    EXPECT_EQ(tlDgnFile_processRefModels(recordRef, nullptr, 5, &seen), TLLIB_ERROR);

    // A null root means the active model, and the display name is compared without regard to case.
    DgnModelRef* walls = tlDgnFile_findModel(nullptr, u"w, WALLS.dgn.txt, default", 0);
    ASSERT_NE(walls, nullptr);
    EXPECT_TRUE(tlDgnFile_isRefModel(walls));
    // A name and a number can be given together, and then both must fit: G with number 2 is found,
    // G with number 1 is not. Number 0 with a name leaves the number out of the search, while 0
    // without a name leaves nothing to search for and gives null.
    EXPECT_EQ(tlDgnFile_findModel(root, nullptr, 2), tlDgnFile_findModel(root, u"G, gone.dgn, Lost", 2));
    EXPECT_EQ(tlDgnFile_findModel(root, u"G, gone.dgn, Lost", 1), nullptr);
    EXPECT_EQ(tlDgnFile_findModel(root, nullptr, 0), nullptr);
    DgnModelRef* furniture = tlDgnFile_findModel(root, u"F, furniture.dgn.txt, Chairs", 0);
    DgnModelRef* gone = tlDgnFile_findModel(root, nullptr, 2);
    ASSERT_NE(furniture, nullptr);
    // Levels count from the direct references, so F is 1 and W is 0. The root gives 0 as well,
    // which means that the level alone cannot tell the root from a direct reference.
    EXPECT_EQ(tlRefFile_getNestLevel(furniture), 1);
    EXPECT_EQ(tlRefFile_getNestLevel(walls), 0);
    EXPECT_EQ(tlRefFile_getNestLevel(root), 0);

    TChar file[TLDGNFILE_FILENAME_SIZE], model[TLDGNFILE_MODELNAME_SIZE], text[TLDGNFILE_DISPLAYNAME_SIZE];
    ASSERT_EQ(tlDgnFile_getFileNameFromModel(file, walls), 0);
    EXPECT_EQ(std::u16string(file), u"walls.dgn.txt");  // parameter 7 as attached
    // A reference whose file is missing: its model name from parameter 31.
    ASSERT_EQ(tlDgnFile_getFileNameAndModelName(file, model, gone), 0);
    EXPECT_EQ(std::u16string(file), u"gone.dgn");
    EXPECT_EQ(std::u16string(model), u"Lost");
    // On a null model the buffer is emptied besides the error, so a name from an earlier call,
    // here "gone.dgn", cannot be taken for the result.
    EXPECT_EQ(tlDgnFile_getFileNameFromModel(file, nullptr), TLLIB_ERROR);
    EXPECT_EQ(std::u16string(file), u"");
    EXPECT_EQ(tlDgnFile_getFileNameAndModelName(nullptr, model, nullptr), TLLIB_ERROR);

    // The first flag asks for the full path and the second for the logical name. The root has no
    // logical name, so it shows none even with the second flag set.
    ASSERT_EQ(tlDgnFile_getDisplayName(text, std::size(text), furniture, false, true), 0);
    EXPECT_EQ(std::u16string(text), u"F, furniture.dgn.txt, Chairs");
    ASSERT_EQ(tlDgnFile_getDisplayName(text, std::size(text), furniture, false, false), 0);
    EXPECT_EQ(std::u16string(text), u"furniture.dgn.txt, Chairs");
    ASSERT_EQ(tlDgnFile_getDisplayName(text, std::size(text), root, true, true), 0);
    EXPECT_EQ(std::u16string(text), path("main.dgn.txt") + u", Default");

    // The result is a phrase for messages and not a name to search by: a fixed text for the active
    // model, and the display name in quotes for a reference.
    ASSERT_EQ(tlDgnFile_getModelNameBySlot(text, root), 0);
    EXPECT_EQ(std::u16string(text), u"the master model");
    ASSERT_EQ(tlDgnFile_getModelNameBySlot(text, walls), 0);
    EXPECT_EQ(std::u16string(text), u"reference model 'W, walls.dgn.txt, Default'");
    EXPECT_EQ(tlDgnFile_getModelNameBySlot(text, nullptr), TLLIB_ERROR);

    // The getters take the output first, then the parameter number, then the model. Parameter 28
    // returns the number given in the file text, parameter 9 the logical name.
    int number = 0;
    EXPECT_EQ(tlRefFile_getIntegerParams(&number, 28, gone), 0);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(tlRefFile_getTLTStringParams(text, 10, 9, gone), 0);
    EXPECT_EQ(std::u16string(text), u"G");
    bool display = false;
    EXPECT_EQ(tlRefFile_getBooleanParams(&display, 1, walls), 0);
    EXPECT_TRUE(display);
    double scale = 0;
    EXPECT_EQ(tlRefFile_getDoubleParams(&scale, 23, walls), 0);
    EXPECT_EQ(scale, 1.0);
    // The active model is not a reference, so the host's ERROR comes back.
    EXPECT_EQ(tlRefFile_getIntegerParams(&number, 28, root), ERROR);
    EXPECT_EQ(tlDgnFile_getRefAttachmentMethod(walls), 0);
    // The value comes first and the parameter number second: this stores 31 under parameter 73,
    // which tlDgnFile_getRefAttachmentMethod then reads back.
    ASSERT_EQ(mdlRefFile_setIntegerParameters(31, 73, walls), SUCCESS);
    EXPECT_EQ(tlDgnFile_getRefAttachmentMethod(walls), 31);
    EXPECT_EQ(tlDgnFile_getRefAttachmentMethod(root), 0);
    EXPECT_EQ(tlDgnFile_getRefDisplayType(walls), 0);
    EXPECT_EQ(tlRefFile_getHiddenLineCacheMethod(walls), 0);
    EXPECT_EQ(tlDgnFile_getProjectionName(text, walls, false), TLLIB_ERROR);
}

// The active model counts as displayed, a reference depends on two of its parameters, and other
// models or a null pointer give 0.
TEST_F(Models, DisplayedModels)
{
    openMain();
    DgnModelRef* root = tlDgnFile_getActiveModel();
    DgnModelRef* walls = tlDgnFile_findModel(root, u"W, walls.dgn.txt, Default", 0);
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(tlDgnFile_isModelDisplayed(root), 1);
    // A reference: its display switch (parameter 1) on and parameter 6 clear
    // (the cases run in order on one attachment; the first has no parameter 6).
    struct Case
    {
        bool display;
        // Keeps "not set" apart from "set to false": the first row leaves parameter 6 untouched,
        // and a reference without it must still count as displayed. Because the parameters stay on
        // the attachment, that row has to remain first.
        bool setSix;
        bool six;
        int displayed;
    } cases[] = {
        {true, false, false, 1},
        {true, true, false, 1},
        {true, true, true, 0},
        {false, true, false, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(mdlRefFile_setBooleanParameters(c.display, 1, walls), SUCCESS);
        if (c.setSix) {
            ASSERT_EQ(mdlRefFile_setBooleanParameters(c.six, 6, walls), SUCCESS);
        }
        EXPECT_EQ(tlDgnFile_isModelDisplayed(walls), c.displayed) << c.display << c.setSix << c.six;
    }
    // A model that is neither the active one nor a reference.
    DgnModelRef* sheet = nullptr;
    // A working model on Plan is neither active nor attached. The caller owns it and has to free
    // it after the check.
    ASSERT_EQ(mdlModelRef_createWorking(&sheet, mdlModelRef_getDgnFile(root), 1, false, false), SUCCESS);
    EXPECT_EQ(tlDgnFile_isModelDisplayed(sheet), 0);
    mdlModelRef_freeWorking(sheet);
    EXPECT_EQ(tlDgnFile_isModelDisplayed(nullptr), 0);
}

// A walk over models creates a working model for each callback, so the count of these is the way
// to see whether one is leaked when the callback stops early.
TEST_F(Models, ModelWalksFreeTheirWorkingModels)
{
    openMain();
    int calls = 0;
    // The 42 from the callback comes through unchanged, which lets a caller tell its own stop
    // value from a completed walk, where the index walks below return 0.
    EXPECT_EQ(tlDgnFile_processModels(stopAtSecondModel, tlDgnFile_getActiveModel(), &calls), 42);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(dgnhost_workingModelCount(), 0);
    // The arguments are checked before the walk begins, so a null model or a null callback gives
    // an error and not an empty walk.
    EXPECT_EQ(tlDgnFile_processModels(stopAtSecondModel, nullptr, &calls), TLLIB_ERROR);
    EXPECT_EQ(tlDgnFile_processModels(nullptr, tlDgnFile_getActiveModel()), TLLIB_ERROR);

    std::string out;
    EXPECT_EQ(tlDgnFile_processModelsByActiveDgn(listIndex, false, &out), 0);
    EXPECT_EQ(out, "0:Default;1:Plan;2:Door;");
    out.clear();
    // With the flag set only cell models are reported, and the index starts at 0 for the first of
    // them.
    EXPECT_EQ(tlDgnFile_processModelsByActiveDgn(listIndex, true, &out), 0);
    EXPECT_EQ(out, "0:Door;");
    DgnFile* file = mdlModelRef_getDgnFile(tlDgnFile_getActiveModel());
    EXPECT_STREQ(reinterpret_cast<const char*>(u"Plan"),
                 reinterpret_cast<const char*>(mdlModelItem_getName(tlDgnFile_getModelItemById(file, 1))));
    EXPECT_EQ(tlDgnFile_getModelItemById(nullptr, 1), nullptr);
    TChar name[TLDGNFILE_FILENAME_SIZE];
    ASSERT_EQ(tlDgnFile_getFileNameFromDgnFileObjP(name, file), 0);
    // A file object gives the full path, unlike a reference, whose name comes back as it was
    // attached.
    EXPECT_EQ(std::u16string(name), path("main.dgn.txt"));
    EXPECT_EQ(tlDgnFile_getFileNameFromDgnFileObjP(name, nullptr), TLLIB_ERROR);
}

// The flag just before the argument list is a promoted type: va_start after a
// bool is undefined.
static_assert(
    std::is_same_v<decltype(&tlDgnFile_processCells), int (*)(TLDGNFILE_CellCallback, const TChar*, bool, int, ...)>);
// The same check for the walk by index. Callers can still pass true or false, because a bool
// converts to the int parameter.
static_assert(
    std::is_same_v<decltype(&tlDgnFile_processModelsByActiveDgn), int (*)(TLDGNFILE_ModelIndexCallback, int, ...)>);

// The two flags of tlDgnFile_processCells are, in order, whether to show a message on failure and
// whether to report cells only.
TEST_F(Models, CellLibraries)
{
    std::string out;
    // Without the cell filter each model is reported, the default and the sheet included, so count
    // and id run in step.
    EXPECT_EQ(tlDgnFile_processCells(listCells, path("cells.cel.txt").c_str(), true, false, &out), 0);
    EXPECT_EQ(out, "0:0;1:1;2:2;3:3;4:4;");
    out.clear();
    EXPECT_EQ(tlDgnFile_processCells(listCells, path("cells.cel.txt").c_str(), true, true, &out), 0);
    // Here they differ by one, because the default model, id 0, is skipped; the sheet, id 4, is
    // missing at the end.
    EXPECT_EQ(out, "0:1;1:2;2:3;");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    // Starts at a value that no count can have, so a call that returned 0 without writing would
    // show up.
    int count = -1;
    EXPECT_EQ(tlDgnFile_countCells(&count, path("cells.cel.txt").c_str(), true), 0);
    EXPECT_EQ(count, 3);

    // A file that is not one: the message, and only when asked for.
    std::ofstream(dir / "bad.cel", std::ios::binary) << "not a cell library";
    EXPECT_EQ(tlDgnFile_processCells(listCells, path("bad.cel").c_str(), false, false, &out), TLLIB_ERROR);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(tlDgnFile_processCells(listCells, path("bad.cel").c_str(), true, false, &out), TLLIB_ERROR);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    // An index of -1 asks for the latest box, which is the only one at this point.
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->icon, MSGBOX_ICON_Warning);
    EXPECT_EQ(box->text, u"This file is not a valid MicroStation v8 cell library:\n\n '" + path("bad.cel") + u"'");
    // An empty name fails without a message even though one was asked for; the count after the
    // next call is still 1.
    EXPECT_EQ(tlDgnFile_processCells(listCells, u"", true, false, &out), TLLIB_ERROR);
    EXPECT_EQ(tlDgnFile_countCells(&count, path("bad.cel").c_str(), false), TLLIB_ERROR);
    EXPECT_EQ(dgnhost_messageBoxCount(), 1);
}

TEST_F(Models, ContainerIsRecognisedWithItsTimes)
{
    // The text form is turned into the container form first, because only the container is
    // recognised as a V8 file; the check on main.dgn.txt shows the text form being refused.
    ASSERT_EQ(dgnhost_convertDesignFile(path("main.dgn.txt").c_str(), path("main.dgn").c_str(), 0), SUCCESS);
    ASSERT_EQ(dgnhost_convertDesignFile(path("cells.cel.txt").c_str(), path("cells.cel").c_str(), 0), SUCCESS);
    std::string dgn = (dir / "main.dgn").string();
    EXPECT_EQ(kvFile_isV8Dgn(dgn.c_str()), 1);
    EXPECT_EQ(kvFile_isV8Dgn((dir / "main.dgn.txt").string().c_str()), 0);
    int kind = 0, version = 0;
    bool is3D = false;
    EXPECT_EQ(tlFile_getCADFileType(path("main.dgn").c_str(), &kind, &version, &is3D), 0);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(version, 8);
    EXPECT_EQ(tlFile_getCADFileType(path("cells.cel").c_str(), &kind, &version, &is3D), 0);
    EXPECT_EQ(kind, 1);  // a V8 cell library is a design file
    EXPECT_EQ(version, 8);

    // The summary times, read back in local time.
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    char text[1024];
    // The times are formatted as hour:minute:second:millisecond and then day/month/year in the
    // local zone, which is why the zone is fixed to UTC above. The created value 1700000000000 in
    // the file text counts milliseconds since 1970 and falls on 14 November 2023, 22:13:20.
    ASSERT_EQ(histo_getV8Prop(dgn.c_str(), "Created", text), 1);
    EXPECT_STREQ(text, "22:13:20:0 14/11/2023");
    ASSERT_EQ(histo_getV8Prop(dgn.c_str(), "Last Saved", text), 1);
    // The saved value is 100000 milliseconds later than the created one: 22:13:20 plus 100 seconds
    // is 22:15:00.
    EXPECT_STREQ(text, "22:15:0:0 14/11/2023");
    int y, mo, d, h, mi, s, ms;
    // Success is 1 here and not 0, unlike tlFile_getCADFileType above.
    EXPECT_EQ(tlFile_getFileCreationTime(path("main.dgn").c_str(), &y, &mo, &d, &h, &mi, &s, &ms), 1);
    EXPECT_EQ(y, 2023);
    EXPECT_EQ(h, 22);
    ::unsetenv("TZ");
    ::tzset();
}

TEST_F(Models, DgnLibrariesAndWorkFiles)
{
    write("levels.dgnlib", FURNITURE_TEXT);
    write("Styles.dgnlib", WALLS_TEXT);
    // The first library is listed by name and again through the wildcard, so the counts below also
    // prove that a file found twice is visited once.
    std::u16string list = path("levels.dgnlib") + u";" + wide(dir.string()) + u"/*.dgnlib";
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", list.c_str(), CFGLEVEL_User), SUCCESS);
    struct Count
    {
        // The two iterators take different callbacks: this one gets a single pointer, the next one
        // a va_list, from which it must read the same type that the call passed.
        static int one(DgnFile* file, const TChar* name, void* arg)
        {
            EXPECT_NE(file, nullptr);
            ++*static_cast<int*>(arg);
            return 0;
        }
        static int named(DgnFile* file, const TChar* name, va_list args)
        {
            // A plus or minus after the name records whether the callback was given an open file
            // or a null pointer.
            std::string* out = va_arg(args, std::string*);
            *out += utf8(fs::path(utf8(name)).filename().u16string()) + (file ? "+" : "-") + ";";
            return 0;
        }
    };
    int count = 0;
    EXPECT_EQ(tlDgnFile_iterateDgnLibs(99, Count::one, &count), 0);
    EXPECT_EQ(count, 2);  // each library once
    std::string names;
    // In this mode the callback gets names with null file pointers, so a callback must not use the
    // file without a check.
    EXPECT_EQ(tlDgnFile_iterateDgnLibsV(Count::named, 0x21, &names), 0);
    EXPECT_EQ(names, "levels.dgnlib-;Styles.dgnlib-;");
    EXPECT_TRUE(tlDgnFile_existsInDgnLibs(u"Styles.dgnlib"));
    EXPECT_FALSE(tlDgnFile_existsInDgnLibs(u"styles.dgnlib"));  // exact
    EXPECT_FALSE(tlDgnFile_existsInDgnLibs(u"Styles"));
    EXPECT_FALSE(tlDgnFile_existsInDgnLibs(u""));
    // The list is set at user level for the test alone, so the test removes it again itself.
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");

    // The work pointer and the handle start with values that are not null, so the checks show that
    // the open call writes both. The pointer value 1 is only a marker and must not be followed.
    DgnModelRef* work = reinterpret_cast<DgnModelRef*>(1);
    int format = -1;
    void* handle = &format;
    bool readOnly = false;
    TChar opened[256];
    ASSERT_EQ(tlWorkDgn_openFile(&work, &format, &handle, &readOnly, path("walls.dgn.txt").c_str(), opened, true), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(format, DGNFILE_FORMAT_Text);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(std::u16string(opened), path("walls.dgn.txt"));
    // A work file is opened beside the active design file and does not replace it.
    EXPECT_FALSE(tlDgnFile_isActiveModel(work));
    MSElementDescr* d = nullptr;
    EXPECT_EQ(tlWorkDgn_read(&d, 1, nullptr, work, nullptr), 0);  // no elements
    EXPECT_EQ(tlWorkDgn_closeFile(nullptr, work), 0);
    EXPECT_EQ(tlWorkDgn_closeFile(nullptr, nullptr), TLLIB_ERROR);
    // After a failed open the model is null and the returned name is empty, so nothing from the
    // earlier successful open remains. The handle output may be null.
    EXPECT_NE(tlWorkDgn_openFile(&work, &format, nullptr, &readOnly, path("none.dgn").c_str(), opened, true), 0);
    EXPECT_EQ(work, nullptr);
    EXPECT_EQ(std::u16string(opened), u"");
}

TEST_F(Models, AnnotationScaleLockAndKeyins)
{
    openMain();
    DgnModelRef* active = tlDgnFile_getActiveModel();
    EXPECT_EQ(tlDgnFile_getAnnotationScale(nullptr, false), 0.0);
    mdlModelRef_setAnnotationScale(active, 50.0);
    // The stored scale of 50 counts only while the model's own flag is on; until then the result
    // is the neutral 1.0.
    EXPECT_EQ(tlDgnFile_getAnnotationScale(active, false), 1.0);  // flag 38 off
    mdlModelRef_setModelFlag(active, MODELFLAG_AnnotationScaleOn, 1);
    EXPECT_EQ(tlDgnFile_getAnnotationScale(active, false), 50.0);
    EXPECT_EQ(mdlParams_getLock(LOCK_AnnotationScale), 0);  // switched back off
    // With the lock already on, reading the scale must leave it on, just as it was left off above:
    // the getter returns the lock to the state it found.
    mdlParams_setLock(LOCK_AnnotationScale, 1);
    EXPECT_EQ(tlDgnFile_getAnnotationScale(active, true), 50.0);
    EXPECT_EQ(mdlParams_getLock(LOCK_AnnotationScale), 1);

    // Setting a scale queues two key-ins, add and then change, and removing it queues one, which
    // makes three records. The calls only queue them: the model keeps its scale until the host
    // carries the key-ins out.
    EXPECT_EQ(tlDgnFile_setAnnotationScale(nullptr, 2.5), 0);
    EXPECT_EQ(tlDgnFile_removeAnnotationScale(nullptr), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 3);
    // The number is written with six decimals, so 2.5 becomes 2.500000.
    EXPECT_EQ(dgnhost_getInputRecord(0)->keyin, u"annotationscale add 2.500000");
    EXPECT_EQ(dgnhost_getInputRecord(1)->keyin, u"annotationscale change 2.500000");
    EXPECT_EQ(dgnhost_getInputRecord(2)->keyin, u"annotationscale remove");
    EXPECT_EQ(dgnhost_getInputRecord(0)->literal, 0);
    EXPECT_EQ(dgnhost_getInputRecord(0)->position, INPUTQ_EOQ);
    // The host acts on them for the active model.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(dgnhost_designKeyin(dgnhost_getInputRecord(i)->keyin.c_str()), 0);
    EXPECT_EQ(tlDgnFile_getAnnotationScale(active, true), 2.5);
    EXPECT_EQ(dgnhost_designKeyin(u"annotationscale remove"), 0);
    // Removing the scale leads back to 1.0, the same result as with the flag off.
    EXPECT_EQ(tlDgnFile_getAnnotationScale(active, true), 1.0);
    EXPECT_NE(dgnhost_designKeyin(u"annotationscale add x"), 0);
}

TEST_F(Models, SaveAsValueDescriptorsAndTextStyles)
{
    openMain();
    ASSERT_EQ(tlDgnFile_saveAs(path("copy.dgn").c_str(), nullptr, DGNFILE_FORMAT_Container), 0);
    EXPECT_EQ(kvFile_isV8Dgn((dir / "copy.dgn").string().c_str()), 1);
    // This format is refused, and the failed call must not change the active file: the name read
    // below is still that of the first save, copy.dgn.
    EXPECT_NE(tlDgnFile_saveAs(path("copy.dwg").c_str(), nullptr, DGNFILE_FORMAT_DWG), 0);
    TChar name[TLDGNFILE_FILENAME_SIZE];
    tlDgnFile_getActiveDgnName(name, false);
    EXPECT_EQ(std::u16string(name), u"copy.dgn");

    MSValueDescr value(u"text");
    TChar text[16];
    EXPECT_EQ(tlValueDescr_getTString(&value, text), 0);
    EXPECT_EQ(std::u16string(text), u"text");
    EXPECT_EQ(tlValueDescr_getTString(&value, nullptr), TLLIB_ERROR);
    // Storing a number replaces the text the descriptor held before.
    tlValueDescr_setInt32(&value, 17);
    int n = 0;
    EXPECT_EQ(tlValueDescr_getInt32(&value, &n), 0);
    EXPECT_EQ(n, 17);
    EXPECT_EQ(tlValueDescr_getInt32(nullptr, &n), TLLIB_ERROR);
    tlValueDescr_setVoidPtr(&value, nullptr);  // not stored
    EXPECT_EQ(tlValueDescr_getVoidPtr(&value), nullptr);
    tlValueDescr_setVoidPtr(&value, &n);
    EXPECT_EQ(tlValueDescr_getVoidPtr(&value), &n);
    EXPECT_EQ(tlValueDescr_getVoidPtr(nullptr), nullptr);

    DgnTextStyle* style = mdlTextStyle_create(u"Notes");
    // The result is the id of the new style, or 0 when nothing was added. A style named "Notes" is
    // not added while the last argument asks for "Other", and so no id is used up.
    EXPECT_EQ(tlTextStyle_addtoMaster(0, style, u"Notes", nullptr, u"Other"), 0u);
    EXPECT_EQ(tlTextStyle_addtoMaster(0, style, u"Notes", nullptr, u"Notes"), 1u);
    EXPECT_EQ(tlTextStyle_addtoMaster(0, style, u"Notes", nullptr, u"Notes"), 0u);  // the name is taken
    // The file keeps its own copy, so the caller frees the style after adding it, and the lookup
    // below still finds it by name. What the lookup returns has to be freed too.
    mdlTextStyle_free(style);
    DgnTextStyle* found = mdlTextStyle_getByName(u"Notes", tlDgnFile_getActiveModel());
    EXPECT_NE(found, nullptr);
    mdlTextStyle_free(found);

    // Ids by name: the second style gets id 2; an unknown name, a null name or model give 0.
    DgnTextStyle* titles = mdlTextStyle_create(u"Titles");
    ASSERT_EQ(tlTextStyle_addtoMaster(0, titles, u"Titles", nullptr, u"Titles"), 2u);
    mdlTextStyle_free(titles);
    EXPECT_EQ(tlTextStyle_getIdByName(u"Notes", tlDgnFile_getActiveModel(), false), 1u);
    EXPECT_EQ(tlTextStyle_getIdByName(u"Titles", tlDgnFile_getActiveModel(), true), 2u);
    EXPECT_EQ(tlTextStyle_getIdByName(u"Other", tlDgnFile_getActiveModel(), false), 0u);
    EXPECT_EQ(tlTextStyle_getIdByName(nullptr, tlDgnFile_getActiveModel(), false), 0u);
    EXPECT_EQ(tlTextStyle_getIdByName(u"Notes", nullptr, false), 0u);
    // Only the first 511 characters of a name count.
    std::u16string longName(511, u'n');
    // The stored name has exactly 511 characters. Searching with three more still finds id 3,
    // because the excess is cut off before the comparison.
    DgnTextStyle* longStyle = mdlTextStyle_create(longName.c_str());
    ASSERT_EQ(tlTextStyle_addtoMaster(0, longStyle, longName.c_str(), nullptr, longName.c_str()), 3u);
    mdlTextStyle_free(longStyle);
    EXPECT_EQ(tlTextStyle_getIdByName((longName + u"xyz").c_str(), tlDgnFile_getActiveModel(), false), 3u);

    // The text-style libraries answer only when asked, after the file's own
    // styles; making a library style active copies it into the file.
    write("styles.dgnlib", "dgnhost design file 1\nfile kind=dgnlib\nmodel 0 \"Default\" type=design 3d=1\n"
                           "textstyle 7 \"Library\"\ntextstyle 8 \"Notes\"\nend\n");
    ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", path("styles.dgnlib").c_str(), CFGLEVEL_User), SUCCESS);
    DgnModelRef* active = tlDgnFile_getActiveModel();
    // The flag decides whether libraries are searched. A library style answers with its id in the
    // library, here 7, while "Notes" exists in both places and gives the file's own id 1 and not
    // 8.
    EXPECT_EQ(tlTextStyle_getIdByName(u"Library", active, false), 0u);
    EXPECT_EQ(tlTextStyle_getIdByName(u"Library", active, true), 7u);
    EXPECT_EQ(tlTextStyle_getIdByName(u"Notes", active, true), 1u);
    EXPECT_EQ(tlTextStyle_setActiveByName(u"Library", nullptr, active, false), TLLIB_ERROR);
    EXPECT_EQ(tlTextStyle_setActiveByName(u"Library", nullptr, active, true), 0);
    // The copy gets the next free id in the file, 4 after the three styles added above, so an id
    // read from a library is no longer right once the style has been made active.
    EXPECT_EQ(tlTextStyle_getIdByName(u"Library", active, false), 4u);
    mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
}
