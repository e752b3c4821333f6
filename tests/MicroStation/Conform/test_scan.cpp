// The run counters and their message, the supported-type list, the type
// narrowing of scans and the walk over every element of a model.
#include "conformTestSupport.h"

#include <vector>

#include "mdlClip.h"
#include "mdlClipDriver.h"
#include "mdlScanCriteria.h"
#include "mdlScanCriteriaDriver.h"
#include "mdlSystemRunDriver.h"
#include "msDialogDriver.h"
#include "msOutputDriver.h"
#include "scan.h"
#include "tlDialog.h"
#include "tlScan.h"
#include <algorithm>

using namespace conformTest;

namespace {

// Checks how a scan counts, what it reports, which element types it hands over and how it walks a
// model. The plain tests call the counter, type-list and period functions directly. TypeNarrowing
// passes a setter to a scan and lists the types that come back, while Walk runs
// scan_processAllElements with the visit callback, which records each call in a Visited. Both open
// a small model in SetUp whose element numbers serve as the file positions in the expected
// results. Settings and the feature under test reach the code through the globals gSettings and
// gFeature, so a test must fill them before it scans.
struct Scan : ConformFixture
{};

TEST_F(Scan, AddingCountersLeavesTheTotalsOwnCountersAlone)
{
    ScanStats total, part;
    // The counters are reached as an array of 22 int32_t starting at unmatched, so the test
    // depends on the order and the gapless layout of those members. Inserting or moving one shifts
    // the indices below.
    int32_t* t = &total.unmatched;
    int32_t* p = &part.unmatched;
    for (int i = 0; i < 22; ++i) {
        t[i] = 100;
        p[i] = i + 1;
    }
    ASSERT_EQ(scan_addStats(&total, &part), 0);
    // Indices of the counters that are summed: index 4 becomes 100 + 5 = 105. The others, 2, 3, 10
    // and 15 to 21, must keep their 100. Since part holds a different value in each slot, a sum
    // taken from the wrong slot shows up.
    const std::vector<int> added = {0, 1, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};
    for (int i = 0; i < 22; ++i) {
        bool isAdded = std::find(added.begin(), added.end(), i) != added.end();
        EXPECT_EQ(t[i], isAdded ? 100 + i + 1 : 100) << "counter " << i;
    }
    EXPECT_EQ(scan_addStats(nullptr, &part), 0x8000);
    EXPECT_EQ(scan_clearStats(&total), 0);
    EXPECT_EQ(total.outsidePeriod, 0);
    EXPECT_EQ(total.unmatched, 0);
}

TEST_F(Scan, TheCountersMessage)
{
    gSettings.bGraphicsMode = 1;
    struct Case
    {
        void (*fill)(ScanStats&);
        bool always;
        // The whole expected text. Errors alone give a message with a leading line break, and zero
        // counters give either the "Nothing was processed" text or, with always set, the scanned
        // line with 0. Counters that stay zero get no line of their own in the last case.
        const char* text;
    } cases[] = {
        {[](ScanStats& s) { s.errors = 3; }, false, "\nTotal number of errors = 3"},
        {[](ScanStats&) {}, false, "ERROR: Nothing was processed."},
        {[](ScanStats&) {}, true, "Total number of elements scanned = 0"},
        {[](ScanStats& s) {
             s.scanned = 10;
             s.matchedElements = 7;
             s.changed = 2;
             s.skippedFiles = 1;
         },
         false,
         "Total number of elements scanned = 10\nTotal number of matched elements = 7\nTotal number of "
         "substitutions made = 2\nTotal number of skipped files = 1"},
    };
    for (const Case& c : cases) {
        // Zeroed for each case, so only the counters that fill sets can add a line.
        ScanStats stats{};
        c.fill(stats);
        dgnhost_clearMessageBoxes();
        EXPECT_EQ(scan_showStats(&stats, c.always), 0);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
        EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Information);
        EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text.c_str()), c.text);
    }
}

TEST_F(Scan, CheckingSwitchesTakeTypesOutOfTheSupportedList)
{
    // Collects the entries that are not zero in list order, so the comparison covers both which
    // types remain and their sequence.
    auto listed = [](const int32_t* list) {
        std::vector<int> out;
        for (int i = 0; i < LOCATE_ELEMENT_TYPE_COUNT; ++i)
            if (list[i])
                out.push_back(list[i]);
        return out;
    };
    int32_t list[LOCATE_ELEMENT_TYPE_COUNT];
    std::memcpy(list, DEFAULT_LOCATE_TYPES, sizeof(list));
    EXPECT_EQ(scan_disableElmSearchTypes(list, true, false, true, true, true), 0);
    EXPECT_EQ(listed(list), (std::vector<int>{2, 35, 3, 4, 14, 12, 27, 16, 11, 15, 6, 34, 23, 18, 19, 24, 105}));
    // The call above changed the list in place; the default is copied again so that the second set
    // of switches starts from the full list.
    std::memcpy(list, DEFAULT_LOCATE_TYPES, sizeof(list));
    scan_disableElmSearchTypes(list, false, true, false, false, false);
    EXPECT_EQ(listed(list), (std::vector<int>{2, 17, 7, 3, 4, 14, 12, 27, 16, 11, 15, 6, 33}));
}

TEST_F(Scan, SupportedModelTypes)
{
    for (int type : {0, 1, 3})
        EXPECT_TRUE(scan_modelTypeSupported(type)) << type;
    for (int type : {2, -1, 4})
        EXPECT_FALSE(scan_modelTypeSupported(type)) << type;
}

// The element types a scan narrowed by the setter hands over, over a model
// that holds one element of each type listed.
struct TypeNarrowing : Scan
{
    void SetUp() override
    {
        Scan::SetUp();
        open("el 1 type=line lv=65 start=0,0 end=1,0\n"
             "el 2 type=shape lv=65 pts=0,0;1,0;1,1;0,0\n"
             "el 3 type=text lv=65 origin=0,0 lm=1 hm=1 text=\"A\"\n"
             "el 4 type=cell name=\"C\" lv=65\n"
             "  el 5 type=line lv=65 start=0,0 end=1,0\n"
             "el 6 type=dim lv=65\n");
    }
    std::vector<int> typesScanned(SCAN_TypeSetter setter)
    {
        ScanCriteria* criteria = tlScan_createScanItem(model, nullptr, nullptr, nullptr, nullptr, 0, setter, false,
                                                       TLSTRING_WILDCARD_LEVEL_NONE, true);
        std::vector<int> types;
        UInt32 position = 0;
        for (;;) {
            // There is room for a single position, so count is set to 1 again on each turn, while
            // position lives outside the loop and carries the scan forward. Resetting position
            // here would fetch the same element again.
            UInt32 buffer[1];
            int count = 1;
            if (tlScan_scanByScanItem(criteria, buffer, 0, &count, &position) != ELEMENTS_RETURNED)
                break;
            MSElement element;
            mdlElement_read(&element, model, buffer[0]);
            types.push_back(mdlElement_getType(&element));
        }
        tlScan_destroyScanItem(&criteria);
        return types;
    }
};

// A setter receives only the criteria and the model, so byFeature takes its feature from this
// global. A test must fill it before it calls typesScanned.
TLLIB_SYMBOLOGYFEATURE gFeature;
int byFeature(ScanCriteria* criteria, DgnModelRef* model)
{
    return scan_setElementsByFeature(criteria, model, &gFeature);
}

TEST_F(TypeNarrowing, ByFeature)
{
    std::memset(&gFeature, 0, sizeof(gFeature));
    gFeature.settings.featureType = FEATURE_TYPE_SEPARATOR;
    EXPECT_EQ(typesScanned(byFeature), std::vector<int>{});
    gFeature.settings.featureType = FEATURE_TYPE_TEXT;
    EXPECT_EQ(typesScanned(byFeature), std::vector<int>{17});
    gFeature.settings.featureType = FEATURE_TYPE_LINEAR;
    EXPECT_EQ(typesScanned(byFeature), std::vector<int>{3});
    gSettings.config.bCheckShapesAsLinear = 1;
    EXPECT_EQ(typesScanned(byFeature), (std::vector<int>{3, 6}));
    // The feature's own element-type table wins over its feature type.
    gFeature.settings.elmTypeMask[33] = 1;
    // The table is indexed by element type. The feature is still linear and shapes still count as
    // linear, yet neither 3 nor 6 is returned.
    gFeature.settings.elmTypeMask[2] = 1;
    EXPECT_EQ(typesScanned(byFeature), (std::vector<int>{2, 33}));
}

TEST_F(TypeNarrowing, TheMaskOfAFeaturesTypeTable)
{
    int32_t table[FEATURE_ELMTYPE_COUNT] = {};
    byte mask[32];
    // A table with no type set is refused with 0x8000.
    EXPECT_EQ(scan_buildTypeMaskFromFeature(mask, 32, table), 0x8000);
    // Type t sets bit (t - 1) % 8 of byte (t - 1) / 8. Type 9 gives byte 1, bit 0; type 110 gives
    // 109 = 13 x 8 + 5, thus byte 13, bit 5, which is 0x20.
    table[1] = table[9] = table[110] = 1;
    EXPECT_EQ(scan_buildTypeMaskFromFeature(mask, 32, table), 0);
    EXPECT_EQ(mask[0], 0x01);
    EXPECT_EQ(mask[1], 0x01);
    EXPECT_EQ(mask[13], 0x20);
}

TEST_F(TypeNarrowing, TheConformDialogsScanTypes)
{
    // A reference into gSettings: the setter has no parameter for these switches, so changing them
    // here changes what the next scan returns.
    CONFORM_SCAN_TYPES& scan = gSettings.dialog.conform.scanType;
    scan = CONFORM_SCAN_TYPES{};
    // Cells and shared-cell definitions always.
    EXPECT_EQ(typesScanned(scan_setLastSavedElementTypes), std::vector<int>{2});
    scan.iText = 1;
    scan.iDim = 1;
    EXPECT_EQ(typesScanned(scan_setLastSavedElementTypes), (std::vector<int>{17, 2, 33}));
    // The lambda adapts a function that takes only the criteria to the two-parameter setter type.
    EXPECT_EQ(typesScanned([](ScanCriteria* c, DgnModelRef*) { return scan_setAllElementsExceptRaster(c); }),
              (std::vector<int>{3, 6, 17, 2, 33}));
    EXPECT_EQ(typesScanned([](ScanCriteria* c, DgnModelRef* m) { return scan_setNormalCellsOnly(c, m); }),
              std::vector<int>{2});
}

TEST_F(Scan, TheScanPeriodInSeconds)
{
    DICTIONARY_SETTINGS settings{};
    settings.dialog.conform.period.iSegment1 = 0;
    settings.dialog.conform.period.date1 = PERIOD_DATE{0, 0, 0, 2, 1, 1970};
    int start = -1, end = -1;
    EXPECT_EQ(scanPeriod_getTimes(&settings, &start, &end), 0);
    // The date is 2 January 1970, which begins at second 86400. The period ends one second
    // earlier, at 86399, so the day of date1 itself lies outside it.
    EXPECT_EQ(end, 86400 - 1);
    // Null settings and null results are both accepted and still return 0.
    EXPECT_EQ(scanPeriod_getTimes(nullptr, &start, &end), 0);
    EXPECT_EQ(scanPeriod_getTimes(&settings, nullptr, nullptr), 0);
}

// ---- the walk over every element ----

struct Visited
{
    std::vector<UInt32> positions;
    std::vector<UInt32> headers;
    // Text of the completion bar at the moment of each visit, so an element that is passed over
    // leaves no entry.
    std::vector<std::string> bar;
    // Position at which visit asks the walk to stop; 0 never matches, as the positions in this
    // model start at 1.
    int stopAt = 0;
};

// Callback of the walk. The caller's trailing arguments arrive as a va_list, here holding just the
// Visited pointer. It records the call first and then returns 1 at stopAt, so the stopping element
// is among the positions.
int visit(MSElementDescr** descriptor, UInt32 filePos, UInt64, DgnModelRef*, bool, UInt32 headerPos, va_list* args)
{
    va_list copy;
    // Reading from a copy leaves the caller's list where it was. Without it the next element's
    // call would read past the single argument.
    va_copy(copy, *args);
    Visited* visited = va_arg(copy, Visited*);
    va_end(copy);
    visited->positions.push_back(filePos);
    visited->headers.push_back(headerPos);
    if (MSDialog* bar = tlDialog_statusGetCompletionBarDBSP())
        visited->bar.push_back(utf8(bar->barMessage.c_str()));
    return visited->stopAt == static_cast<int>(filePos) ? 1 : 0;
}

struct Walk : Scan
{
    void SetUp() override
    {
        Scan::SetUp();
        // The visits read the text of a completion bar, so the host must be able to open one.
        dgnhost_setCompletionBarAvailable(true);
        open("el 1 type=line lv=65 start=0,0 end=1,0\n"
             "el 2 type=line lv=65 pr=128 start=0,0 end=1,0\n"
             "el 3 type=line lv=66 start=50,50 end=60,50\n"
             "el 4 type=line lv=65 start=2,2 end=3,3\n");
    }
    // Passes visited as the trailing argument that the callback unpacks. The progress text is a
    // format whose %d receives the percentage.
    int walk(Visited& visited, UInt32 start, UInt32 end, bool selected = false, bool invert = false,
             ClipVector* inside = nullptr, const TChar* progress = u"Scanning %d")
    {
        return scan_processAllElements(visit, nullptr, start, end, false, nullptr, model, selected, invert, inside,
                                       nullptr, nullptr, false, progress, &visited);
    }
};

TEST_F(Walk, InvisibleElementsArePassedOverAndTheCallbackCanStop)
{
    Visited visited;
    EXPECT_EQ(walk(visited, 0, 0), 0);
    // Bounds of 0 and 0 cover the whole model; element 2 is the invisible one and is missing.
    EXPECT_EQ(visited.positions, (std::vector<UInt32>{1, 3, 4}));
    visited = Visited{};
    visited.stopAt = 3;
    // The callback's 1 comes back as the result of the walk, and element 4 is never reached.
    EXPECT_EQ(walk(visited, 0, 0), 1);
    EXPECT_EQ(visited.positions, (std::vector<UInt32>{1, 3}));
    // The walk opened its own bar and closed it again.
    EXPECT_EQ(tlDialog_statusGetCompletionBarDBSP(), nullptr);
}

TEST_F(Walk, EqualBoundsDivideByOne)
{
    Visited visited;
    walk(visited, 0, 0);
    // (position - 0) x 100 / 1, shown whenever it grows.
    EXPECT_EQ(visited.bar, (std::vector<std::string>{"Scanning 100", "Scanning 300", "Scanning 400"}));
    // Equal non-zero bounds stop before the first element is read.
    visited = Visited{};
    EXPECT_EQ(walk(visited, 3, 3), 0);
    EXPECT_TRUE(visited.positions.empty());
}

TEST_F(Walk, SelectionAndClips)
{
    mdlSelect_addElement(3, model, false);
    Visited visited;
    walk(visited, 0, 0, true, false);
    EXPECT_EQ(visited.positions, std::vector<UInt32>{3});
    visited = Visited{};
    walk(visited, 0, 0, true, true);
    // Inverting takes the elements that are not selected, but the invisible element 2 stays out.
    EXPECT_EQ(visited.positions, (std::vector<UInt32>{1, 4}));
    DPoint3d square[] = {{-1, -1, 0}, {10, -1, 0}, {10, 10, 0}, {-1, 10, 0}};
    visited = Visited{};
    // The square runs from -1 to 10 on both axes, so the line at 50,50 is outside. The walk takes
    // over the clip vector: the caller does not free it, and the count below is 0 again.
    walk(visited, 0, 0, false, false, mdlClip_createFromPoints(square, 4));
    EXPECT_EQ(visited.positions, (std::vector<UInt32>{1, 4}));
    EXPECT_EQ(dgnhost_clipVectorCount(), 0);
}

TEST_F(Walk, ACorruptElementEndsTheWalk)
{
    ASSERT_EQ(dgnhost_setElementCorrupt(model, 3, true), SUCCESS);
    Visited visited;
    walk(visited, 0, 0);
    // Element 1 was handled before the corrupt one was met; element 4 behind it is not visited
    // even though it is sound.
    EXPECT_EQ(visited.positions, std::vector<UInt32>{1});
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(utf8(entry->brief.c_str()), "Found corrupt element at file position = 3");
    EXPECT_EQ(utf8(entry->detail.c_str()),
              "The current scan has been aborted due to a corrupted element found at file position 3. Try closing "
              "the design file and reopening to flush out corrupted elements.");
}

TEST_F(Walk, AConfirmedAbortEndsTheWalk)
{
    mdlSystem_extendedAbortEnable(true);
    // The abort is pending before the walk begins, so not even the first element reaches the
    // callback.
    dgnhost_requestAbort();
    Visited visited;
    walk(visited, 0, 0);
    EXPECT_TRUE(visited.positions.empty());
}

}  // namespace
