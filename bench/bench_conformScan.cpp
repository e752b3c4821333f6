// Elements checked per second by the conform scan: one conform_getNextUnmatched
// walks a stand-in model of 100,000 lines, line strings, shapes and texts
// whose every element matches one of 500 loaded features, so the scan never
// stops. Three cases: the matches spread over the table, every element
// matching only the table's last feature, and the same walk reading each
// element's symbology without matching (the floor the other two are held
// against).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "conform.h"
#include "conformCallback.h"
#include "feature.h"
#include "featureDefaults.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlScanCriteria.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "scan.h"
#include "tlDgnFile.h"
#include "tlScan.h"
#include "tlSymb.h"

namespace {

// FEATURES is a multiple of LEVELS, so the levels are used evenly: 500 features over 50 levels
// give each level ten colours, 0 to 9. ELEMENTS is in turn a multiple of FEATURES, so the spread
// case gives every feature the same 200 elements.
constexpr int FEATURES = 500;
constexpr int ELEMENTS = 100000;
constexpr int LEVELS = 50;  // levels 100 to 149, named L0 to L49
constexpr int32_t LOCATE_TYPES[] = {2, 35, 17, 7, 3, 4, 14, 12, 27, 16, 11, 15, 6, 33, 37, 34, 23, 18, 19, 24, 105, 0};

// Feature f: a linear, shape or text feature on level L(f % 50) in colour
// f / 50, so that no two features check the same level and colour.
int featureType(int f)
{
    // Cycles by remainder: feature 0 is linear, 1 a shape, 2 a text, 3 linear again. The table and
    // the design file both take their type from here, so an element and the feature meant for it
    // can't drift apart.
    return f % 3 == 0 ? FEATURE_TYPE_LINEAR : f % 3 == 1 ? FEATURE_TYPE_SHAPE : FEATURE_TYPE_TEXT;
}
int levelOf(int f) { return f % LEVELS; }
// Integer division, the counterpart of levelOf: feature 123 gets level 23 and colour 2, and
// feature 173 shares the level but has colour 3.
int colourOf(int f) { return f / LEVELS; }

// Builds one text-form line for an element that fits feature f. The serial sets only the place
// and, for linear features, the element kind; type, level and colour come from f.
std::string elementLine(int position, int f, int serial)
{
    char line[256];
    int level = 100 + levelOf(f), colour = colourOf(f);
    // Lays the elements out on a grid 1,000 wide: serial 12345 lands at x = 345, y = 12. The
    // division is done in integers before the conversion, so y stays a whole row number.
    double x = serial % 1000, y = serial / 1000;
    switch (featureType(f)) {
    case FEATURE_TYPE_LINEAR:
        // Odd serials become lines and even ones line strings, so a linear feature is tried
        // against both element kinds.
        if (serial % 2)
            std::snprintf(line, sizeof line, "el %d type=line lv=%d co=%d start=%g,%g end=%g,%g\n", position, level,
                          colour, x, y, x + 1, y);
        else
            std::snprintf(line, sizeof line, "el %d type=linestring lv=%d co=%d pts=%g,%g;%g,%g;%g,%g\n", position,
                          level, colour, x, y, x + 1, y, x + 1, y + 1);
        break;
    case FEATURE_TYPE_SHAPE:
        // The fourth point repeats the first, which closes the outline.
        std::snprintf(line, sizeof line, "el %d type=shape lv=%d co=%d pts=%g,%g;%g,%g;%g,%g;%g,%g\n", position, level,
                      colour, x, y, x + 1, y, x + 1, y + 1, x, y);
        break;
    default:
        std::snprintf(line, sizeof line, "el %d type=text lv=%d co=%d origin=%g,%g lm=1 hm=1 text=\"T\"\n", position,
                      level, colour, x, y);
        break;
    }
    return line;
}

// A design file whose element i matches feature pick(i).
DgnModelRef* openModel(const std::filesystem::path& path, int (*pick)(int))
{
    std::ofstream out(path);
    out << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n";
    // The level's number and its name differ by 100: elements refer to number 123, while the
    // table's features name the same level L23. Both must follow this rule or nothing would match.
    for (int level = 0; level < LEVELS; ++level)
        out << "level " << 100 + level << " \"L" << level << "\" code=" << level + 1 << "\n";
    // Element positions in the file start at 1, while pick and the grid count from 0.
    for (int i = 0; i < ELEMENTS; ++i)
        out << elementLine(i + 1, pick(i), i);
    out << "end\n";
    // Closing flushes the buffered text to disk; the host opens the file by its path on the next
    // line and could otherwise read a cut-off plan.
    out.close();
    if (dgnhost_openDesignFile(path.u16string().c_str(), nullptr, false) != SUCCESS)
        return nullptr;
    return tlDgnFile_getActiveModel();
}

TLLIB_SYMBOLOGYFEATURE* buildTable()
{
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(u"Bench");
    for (int f = 0; f < FEATURES; ++f) {
        TLLIB_SYMBOLOGYDIALOG body;
        // Starts each body from zero, so that only the type mask, level and colour set below are
        // switched on and nothing carries over from the previous feature.
        std::memset(&body, 0, sizeof(body));
        std::snprintf(body.name, sizeof body.name, "F%d", f);
        featureDefaults_setElmTypeMask(&body, featureType(f), false);
        if (featureType(f) == FEATURE_TYPE_LINEAR)
            body.elmTypeMask[3] = 1;
        body.levelToggle = 1;
        std::snprintf(body.symbology.levelName, sizeof body.symbology.levelName, "L%d", levelOf(f));
        body.colourToggle = 1;
        body.symbology.colour = static_cast<uint32_t>(colourOf(f));
        feature_addNewUnderFeature(table, &body, table, 0);
    }
    // Runs once, after the whole table has been filled.
    featureTable_addListIds(table);
    return table;
}

// Clears all of gSettings, including the feature table root and the conform counters, so it has to
// run before a table is hung into the settings.
void setUpSettings()
{
    std::memset(&gSettings, 0, sizeof(gSettings));
    std::memcpy(gSettings.locateElementTypes, LOCATE_TYPES, sizeof(LOCATE_TYPES));
    CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
    scan.iLinear = scan.iShape = scan.iText = scan.iCells = scan.iDim = scan.iTags = 1;
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 1.0;
    gSettings.ignoreListGroupId = -1;
    gSettings.config.bCheckCells = gSettings.config.bCheckText = 1;
}

// Holds everything a case needs for as long as it runs: the settings, the feature table and the
// opened design file. The constructor doesn't throw when the file fails to open but leaves model
// null, so callers must test it; the destructor then still cleans up.
struct Model
{
    std::filesystem::path folder;
    DgnModelRef* model = nullptr;
    TLLIB_SYMBOLOGYFEATURE* table = nullptr;
    explicit Model(int (*pick)(int))
    {
        folder = std::filesystem::temp_directory_path() / "trelvamond_bench_conform";
        std::filesystem::create_directories(folder);
        setUpSettings();
        table = buildTable();
        gSettings.featureTableRoot = table;
        model = openModel(folder / "plan.dgn.txt", pick);
    }
    ~Model()
    {
        // Frees the table through the settings' root, which is the same list as the table member;
        // that member must not be used afterwards.
        featureTable_destroyList(&gSettings.featureTableRoot);
        dgnhost_resetActiveModel();
        std::filesystem::remove_all(folder);
    }
};

int spread(int i) { return i % FEATURES; }
// Feature 499 for every element: a shape on level L49 in colour 9, so this case's plan holds
// shapes only.
int last(int) { return FEATURES - 1; }

// One walk of the conform scan over the whole model (no element stops it).
void conformWalk(benchmark::State& state, int (*pick)(int))
{
    // Writing and opening the plan happens before the timing loop, so it doesn't count towards the
    // measured time.
    Model bench(pick);
    if (!bench.model) {
        state.SkipWithError("the stand-in design file could not be opened");
        return;
    }
    for (auto _ : state) {
        // Context and iterator are made anew for each iteration, so every walk starts from the
        // beginning of the model; their creation and release are part of the measured time.
        ConformGetNextErrorS context{};
        context.featureRoot = bench.table;
        context.symbology = &gSettings.errorSymbology;
        context.model = bench.model;
        ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
            bench.model, nullptr, nullptr, nullptr, nullptr, 0, scan_setLastSavedElementTypes,
            TLSTRING_WILDCARD_LEVEL_NONE, true, conformCallback_elmDscr, &context);
        UInt32 position = 0;
        int result = conform_getNextUnmatched(iterator, &position, bench.model, nullptr, false);
        tlScan_destroyScanItem(&iterator);
        // A walk counts only if it reached the end of the model and left no element unmatched. The
        // iterator is already released here, so leaving the loop needs no further clean-up.
        if (result != END_OF_DGN || gSettings.conformStats.unmatched != 0) {
            state.SkipWithError("an element matched no feature");
            break;
        }
        benchmark::DoNotOptimize(gSettings.conformStats.matched);
    }
    // The rate flag divides the total by the measured time: two iterations count 200,000 elements.
    state.counters["elements"] = benchmark::Counter(
        static_cast<double>(ELEMENTS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void ConformScanSpread(benchmark::State& state) { conformWalk(state, spread); }
void ConformScanLastFeature(benchmark::State& state) { conformWalk(state, last); }

// The floor: the same walk, each element's symbology read and nothing matched.
int readOnly(MSElementDescr* descriptor, void* record, ScanCriteria*)
{
    auto* symbology = static_cast<ELEMENT_SYMBOLOGY*>(record);
    std::memset(symbology, 0, sizeof(*symbology));
    tlSymb_readFromElement(descriptor, nullptr, 0, tlDgnFile_getActiveModel(), symbology);
    return 0;
}

void ConformScanReadOnly(benchmark::State& state)
{
    // Uses the same plan as the spread case and the same iterator arguments apart from callback
    // and record, so the difference between the two times is the cost of matching.
    Model bench(spread);
    if (!bench.model) {
        state.SkipWithError("the stand-in design file could not be opened");
        return;
    }
    ELEMENT_SYMBOLOGY symbology;
    for (auto _ : state) {
        ScanCriteria* iterator = tlScan_createScanElmDSPIterator(
            bench.model, nullptr, nullptr, nullptr, nullptr, 0, scan_setLastSavedElementTypes,
            TLSTRING_WILDCARD_LEVEL_NONE, true, readOnly, &symbology);
        UInt32 buffer[1];
        int count = 1;
        UInt32 position = 0;
        benchmark::DoNotOptimize(tlScan_scanByScanItem(iterator, buffer, 0, &count, &position));
        tlScan_destroyScanItem(&iterator);
    }
    state.counters["elements"] = benchmark::Counter(
        static_cast<double>(ELEMENTS) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

// Fixed iteration counts keep the library from calling a case repeatedly to find a suitable count,
// which would write and open the 100,000-element plan again each time.
BENCHMARK(ConformScanSpread)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ConformScanLastFeature)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ConformScanReadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
