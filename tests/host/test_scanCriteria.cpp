// The stand-in host's scans: the step contract (counts, codes, resume
// positions, unreadable elements), the descriptor form, every test of the
// criteria, and the logical operations of bit masks that level tests are
// built with.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <functional>
#include <string>
#include <vector>

#include "elementRef.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "mdlScanCriteriaDriver.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

using testSupport::utf8;

// Five lines at positions 1 to 5.
const char* const FIVE = "dgnhost design file 1\n"
                         "model 0 \"Default\" type=design 3d=1\n"
                         "el 1 type=line start=0,0,0 end=1,0,0\n"
                         "el 2 type=line start=0,0,0 end=2,0,0\n"
                         "el 3 type=line start=0,0,0 end=3,0,0\n"
                         "el 4 type=line start=0,0,0 end=4,0,0\n"
                         "el 5 type=line start=0,0,0 end=5,0,0\n"
                         "end\n";

// Elements of known types, levels, properties, groups, times and linkages:
//   1 line on Alpha                    2 line on Bridge, group 7, time 1000
//   3 invisible line string on Bridge  4 cell on Alpha with 5 (line, Bridge)
//                                        and 6 (arc, Alpha)
//   8 deleted line on Alpha            10 application element (non-graphic, level 20)
//   12 line on Bridge, time 5000, linkage 31575
//   13 chain on Alpha with 14 and 15 (lines)
const char* const MIXED = "dgnhost design file 1\n"
                          "model 0 \"Default\" type=design 3d=1\n"
                          "level 64 \"Default\" code=0\n"
                          "level 1 \"Alpha\" code=1\n"
                          "level 2 \"Bridge\" code=2\n"
                          "level 20 \"Data\" code=20\n"
                          "el 1 type=line lv=1 mt=100 start=0,0,0 end=1,0,0\n"
                          "el 2 type=line lv=2 gg=7 mt=1000 start=0,0,0 end=1,0,0\n"
                          "el 3 type=linestring lv=2 pr=0x0880 mt=100 pts=0,0,0;1,0,0;1,1,0\n"
                          "el 4 type=cell name=\"C\" lv=1 mt=100 origin=0,0,0\n"
                          "  el 5 type=line lv=2 mt=100 start=0,0,0 end=1,0,0\n"
                          "  el 6 type=arc lv=1 mt=100 a=5 b=5 sa=0 sw=1.5 origin=0,0,0\n"
                          "el 8 type=line lv=1 fl=0x9000 start=0,0,0 end=1,0,0\n"
                          "el 10 type=appdata lv=20 block=10 chunk=0 data=0102\n"
                          "el 12 type=line lv=2 mt=5000 start=0,0,0 end=1,0,0 lk=31575:0800000007000000\n"
                          "el 13 type=chain lv=1 mt=100\n"
                          "  el 14 type=line lv=1 start=0,0,0 end=1,0,0\n"
                          "  el 15 type=line lv=1 start=1,0,0 end=2,0,0\n"
                          "end\n";

// Holds one set of criteria for each test, made by load for the active model. step and all read
// the scan member at each call, so a test may free it and put new criteria in its place, as the
// table of cases does for each row.
struct HostScans : ::testing::Test
{
    DgnModelRefP model = nullptr;
    ScanCriteriaP scan = nullptr;

    // Call this once in a test: it stores new criteria in scan without freeing earlier ones, and
    // TearDown frees only those it finds there.
    void load(const char* text)
    {
        ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
        scan = mdlScanCriteria_create();
        mdlScanCriteria_setModel(scan, model);
    }
    void TearDown() override
    {
        // The criteria go before the model they point to is reset. If the load failed, scan is
        // still null, and free just answers ERROR for that.
        mdlScanCriteria_free(scan);
        dgnhost_resetActiveModel();
    }

    // What one scan call gave back: its status, the positions cut to the returned count, and the
    // resume position as the call left it. The defaulted comparison lets one EXPECT_EQ check all
    // three together.
    struct Step
    {
        int status;
        std::vector<UInt32> positions;
        UInt32 resume;
        bool operator==(const Step&) const = default;
    };
    // Makes one scan call. With resumeIn at 0 the scan goes on from the position the criteria
    // hold, which is what all relies on; any other value moves the scan to that position first.
    Step step(int capacity, UInt32 resumeIn = 0)
    {
        // A capacity of zero or less still gets one slot, while the scan is told the real
        // capacity. The fill value would show up in a comparison if the scan counted a slot it had
        // not written.
        std::vector<UInt32> buffer(static_cast<size_t>(capacity > 0 ? capacity : 1), 0xFFFFFFFF);
        int count = -1;
        UInt32 resume = resumeIn;
        int status = mdlScanCriteria_scan(scan, buffer.data(), capacity, &count, &resume);
        // count starts at -1. If the scan left it so, the list becomes empty; cast to size_t
        // without the test, -1 would ask for an enormous vector.
        buffer.resize(static_cast<size_t>(count < 0 ? 0 : count));
        return {status, buffer, resume};
    }
    // Every position the criteria hand over, one call after another.
    std::vector<UInt32> all()
    {
        // Three at a time, so that going on between calls is tested as well: seven elements arrive
        // as 3, 3 and 1, and a fourth call ends the loop. Any status but ELEMENTS_RETURNED ends
        // it, so an unreadable element would cut the list short just as the end does.
        std::vector<UInt32> out;
        for (Step s = step(3); s.status == ELEMENTS_RETURNED; s = step(3))
            out.insert(out.end(), s.positions.begin(), s.positions.end());
        return out;
    }
};

// gtest prints a Step with this when a comparison fails. It has to stand in the namespace that
// encloses HostScans to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const HostScans::Step& s)
{
    os << "{" << s.status << ", [";
    for (UInt32 p : s.positions)
        os << p << " ";
    return os << "], " << s.resume << "}";
}

// Walks the five lines with room for two: 1 and 2, then 3 and 4, then 5 alone, with the resume
// position one past the last element each time. A short batch still has the status
// ELEMENTS_RETURNED; the end takes a call of its own, and asking again gives the same answer.
TEST_F(HostScans, StepsHandOverAtMostTheBufferAndEndWithTenAndNothing)
{
    load(FIVE);
    EXPECT_EQ(step(2), (Step{ELEMENTS_RETURNED, {1, 2}, 3}));
    EXPECT_EQ(step(2, 3), (Step{ELEMENTS_RETURNED, {3, 4}, 5}));
    EXPECT_EQ(step(2, 5), (Step{ELEMENTS_RETURNED, {5}, 6}));
    EXPECT_EQ(step(2, 6), (Step{END_OF_DGN, {}, 6}));
    EXPECT_EQ(step(2, 6), (Step{END_OF_DGN, {}, 6}));

    // One element a call, whatever the buffer holds.
    mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, true, false);
    // The calls above left the scan at the end, so it is put back to the beginning before the
    // single-element form is tried.
    mdlScanCriteria_setStartFilePos(scan, 0);
    EXPECT_EQ(step(8), (Step{ELEMENTS_RETURNED, {1}, 2}));
    // A position given in moves the scan; a start between or past elements
    // starts at the next one.
    EXPECT_EQ(step(8, 4), (Step{ELEMENTS_RETURNED, {4}, 5}));
    mdlScanCriteria_setStartFilePos(scan, 99);
    // The start was 99, yet the resume position comes back as 6, one past the last element of the
    // file.
    EXPECT_EQ(step(8), (Step{END_OF_DGN, {}, 6}));
}

// Follows a scan up to an unreadable element, onto it and past it. The call that meets it first
// hands over nothing and leaves the resume position at 3 however often it is repeated, so a caller
// that does not step over it by itself would never get further.
TEST_F(HostScans, AnUnreadableElementGivesSixtyEightAndLeavesThePosition)
{
    load(FIVE);
    ASSERT_EQ(dgnhost_setElementUnreadable(model, 3, true), SUCCESS);
    // There is no element at 7, so there is nothing to mark.
    EXPECT_EQ(dgnhost_setElementUnreadable(model, 7, true), ERROR);
    EXPECT_EQ(step(2), (Step{ELEMENTS_RETURNED, {1, 2}, 3}));
    EXPECT_EQ(step(2, 3), (Step{ELEMENT_UNREADABLE, {}, 3}));
    EXPECT_EQ(step(2, 3), (Step{ELEMENT_UNREADABLE, {}, 3}));
    EXPECT_EQ(mdlScanCriteria_getCurrentFilePos(scan), 3u);
    // The caller moves on by one.
    EXPECT_EQ(step(2, 4), (Step{ELEMENTS_RETURNED, {4, 5}, 6}));
    EXPECT_EQ(step(2, 6), (Step{END_OF_DGN, {}, 6}));
    // A call that handed over elements stops before it.
    mdlScanCriteria_setStartFilePos(scan, 2);
    EXPECT_EQ(step(4), (Step{ELEMENTS_RETURNED, {2}, 3}));
    // Reads of it fail too.
    MSElementDescrP d = nullptr;
    EXPECT_EQ(mdlElmdscr_read(&d, 3, model, 0, nullptr), 0u);
    // The element is read into the caller's memory, so there has to be room for the largest one.
    std::vector<byte> el(MAX_ELEMENT_SIZE);
    EXPECT_EQ(mdlElement_read(reinterpret_cast<MSElementP>(el.data()), model, 3), ERROR);
    dgnhost_setElementUnreadable(model, 3, false);
    // A read that works answers 3 here, where the failed one answered 0. The descriptor is then
    // the test's to free.
    EXPECT_EQ(mdlElmdscr_read(&d, 3, model, 0, nullptr), 3u);
    mdlElmdscr_freeAll(&d);
}

// Each scan here lacks something it needs: criteria, a buffer, capacity, a model or a callback.
// The answer has to be the ordinary end, so that a loop that runs while elements are returned
// finishes.
TEST_F(HostScans, CallsThatCanHandOverNothingAnswerTheEnd)
{
    load(FIVE);
    UInt32 buffer[2];
    // Starts at -1 so that the 0 expected after the first call must have been written by the scan,
    // even though it had no criteria.
    int count = -1;
    EXPECT_EQ(mdlScanCriteria_scan(nullptr, buffer, 2, &count, nullptr), END_OF_DGN);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mdlScanCriteria_scan(scan, nullptr, 2, &count, nullptr), END_OF_DGN);
    EXPECT_EQ(mdlScanCriteria_scan(scan, buffer, 0, &count, nullptr), END_OF_DGN);
    ScanCriteriaP noModel = mdlScanCriteria_create();
    EXPECT_EQ(mdlScanCriteria_scan(noModel, buffer, 2, &count, nullptr), END_OF_DGN);
    // The descriptor form without a callback.
    mdlScanCriteria_setReturnType(noModel, MSSCANCRIT_ITERATE_ELMDSCR, false, false);
    // With the model given, the callback is all that is lacking: this form accepts a null buffer
    // and a capacity of 0, as the next test shows.
    mdlScanCriteria_setModel(noModel, model);
    EXPECT_EQ(mdlScanCriteria_scan(noModel, nullptr, 0, &count, nullptr), END_OF_DGN);
    mdlScanCriteria_free(noModel);
    EXPECT_EQ(mdlScanCriteria_setReturnType(scan, 2, false, false), ERROR);
    EXPECT_EQ(mdlScanCriteria_free(nullptr), ERROR);
}

// The record of a descriptor scan, reached through the data pointer registered with the callback.
// The position is stored before the stop is tested, so the element that stops the scan is in the
// list: with stopAt 3 the third visit makes the size 3 and returns 1. A stopAt of 0 cannot match,
// because the size is at least 1 by then.
struct Visits
{
    std::vector<UInt32> positions;
    size_t stopAt = 0;  // the visit (from 1) at which the callback stops; 0 never
    // Static, so that it can be passed as a plain function pointer. A return other than 0 stops
    // the scan.
    static int callback(MSElementDescrP d, void* data, ScanCriteriaP)
    {
        auto* v = static_cast<Visits*>(data);
        v->positions.push_back(elementRef_getFilePos(d->h.elementRef));
        return v->positions.size() == v->stopAt ? 1 : 0;
    }
};

// In this form the elements go to the callback, and the buffer gets only the one at which it
// stopped: 3, with the scan to resume at 4. Resumed there, the callback sees 4 and 5 without
// stopping, since the list is already past three entries, and the call answers the end.
TEST_F(HostScans, TheDescriptorFormGoesOnUntilTheCallbackStops)
{
    load(FIVE);
    Visits visits;
    visits.stopAt = 3;
    mdlScanCriteria_setReturnType(scan, MSSCANCRIT_ITERATE_ELMDSCR, false, false);
    mdlScanCriteria_setElmDscrCallback(scan, &Visits::callback, &visits);
    EXPECT_EQ(step(1), (Step{ELEMENTS_RETURNED, {3}, 4}));
    EXPECT_EQ(visits.positions, (std::vector<UInt32>{1, 2, 3}));
    EXPECT_EQ(step(1, 4), (Step{END_OF_DGN, {}, 6}));
    EXPECT_EQ(visits.positions, (std::vector<UInt32>{1, 2, 3, 4, 5}));

    // Without a buffer the element is still counted.
    visits = Visits{{}, 1};
    mdlScanCriteria_setStartFilePos(scan, 2);
    int count = 0;
    EXPECT_EQ(mdlScanCriteria_scan(scan, nullptr, 0, &count, nullptr), ELEMENTS_RETURNED);
    EXPECT_EQ(count, 1);

    dgnhost_setElementUnreadable(model, 4, true);
    // Assigning to visits keeps its address, which the criteria still hold as the callback's data,
    // so the callback need not be set again.
    visits = Visits{};
    mdlScanCriteria_setStartFilePos(scan, 0);
    // The callback saw 1 to 3, but none of them stopped the scan, so nothing counts as returned
    // and the status is that of element 4. In the position form the same elements would have been
    // handed over first.
    EXPECT_EQ(step(1), (Step{ELEMENT_UNREADABLE, {}, 4}));
    EXPECT_EQ(visits.positions, (std::vector<UInt32>{1, 2, 3}));
}

// Runs each kind of test over MIXED and compares the whole list of positions. The deleted element
// 8 appears in no row, the cell's components 5 and 6 only in rows with nest cells, and the chain's
// components 14 and 15 in none.
TEST_F(HostScans, EveryTestOfTheCriteria)
{
    load(MIXED);
    BitMaskP bridge = nullptr;
    mdlBitMask_create(&bridge, false);
    // Bridge is level 2 and its bit is 1: a level's bit is its number less one.
    mdlBitMask_setBit(bridge, 1, true);
    ExtendedAttrBuf linkage{};
    // Two words are compared in all their sixteen bits: 31575 and then 8, which is how the data of
    // element 12 begins (08 00, low byte first). otherLinkage asks for 9 in the second word, so
    // the first word alone must not be enough for a match.
    linkage.numWords = 2;
    linkage.mask[0] = linkage.mask[1] = 0xFFFF;
    linkage.data[0] = 31575;
    linkage.data[1] = 8;
    ExtendedAttrBuf otherLinkage = linkage;
    otherLinkage.data[1] = 9;
    const int lineTypes[] = {ELMTYPE_Line, ELMTYPE_LineString};
    struct Case
    {
        const char* what;
        std::function<void(ScanCriteriaP)> set;
        std::vector<UInt32> expected;
    };
    // The lambdas capture bridge, the linkages and lineTypes by reference, so these must live
    // until the loop has run. The property rows split on bit 128, which only element 3 has: 0x0880
    // is 0x0800 plus 0x80. The time row shows that both ends of the range count, as 1000 and 5000
    // pass.
    const std::vector<Case> cases = {
        {"no test: top-level elements, deleted ones passed over", [](ScanCriteriaP) {}, {1, 2, 3, 4, 10, 12, 13}},
        {"one type", [](ScanCriteriaP c) { mdlScanCriteria_addSingleElementTypeTest(c, ELMTYPE_CellHeader); }, {4}},
        {"a type list", [&](ScanCriteriaP c) { mdlScanCriteria_setElementTypeTest(c, lineTypes, 2); }, {1, 2, 3, 12}},
        {"drawn elements", [](ScanCriteriaP c) { mdlScanCriteria_setDrawnElements(c); }, {1, 2, 3, 4, 12, 13}},
        // The cell on Alpha passes by its component on Bridge; the chain, all on Alpha, does not.
        {"level mask", [&](ScanCriteriaP c) { mdlScanCriteria_setLevelTest(c, bridge, false); }, {2, 3, 4, 12}},
        {"property bit 128 clear",
         [](ScanCriteriaP c) { mdlScanCriteria_setPropertiesTest(c, 0, 128); },
         {1, 2, 4, 10, 12, 13}},
        {"property bit 128 set", [](ScanCriteriaP c) { mdlScanCriteria_setPropertiesTest(c, 128, 128); }, {3}},
        {"attribute",
         [&](ScanCriteriaP c) { mdlScanCriteria_setAttributeTest(c, 1, EXTATTR_MODE_Has, &linkage); },
         {12}},
        {"attribute not matching",
         [&](ScanCriteriaP c) { mdlScanCriteria_setAttributeTest(c, 1, EXTATTR_MODE_Has, &otherLinkage); },
         {}},
        {"attribute inverted",
         [&](ScanCriteriaP c) { mdlScanCriteria_setAttributeTest(c, 1, EXTATTR_MODE_HasNot, &linkage); },
         {1, 2, 3, 4, 10, 13}},
        {"graphic group", [](ScanCriteriaP c) { mdlScanCriteria_setGraphicGroupTest(c, 7, 7); }, {2}},
        {"time", [](ScanCriteriaP c) { mdlScanCriteria_setTimeTest(c, 1000, 5000); }, {2, 12}},
        {"nest cells: components of cells one by one, not of chains",
         [](ScanCriteriaP c) { mdlScanCriteria_setReturnType(c, MSSCANCRIT_RETURN_FILEPOS, false, true); },
         {1, 2, 3, 4, 5, 6, 10, 12, 13}},
        {"nest cells with the level mask",
         [&](ScanCriteriaP c) {
             // Components are tested one by one here: 5 on Bridge passes, 6 on Alpha does not, and
             // the cell itself still passes because of 5.
             mdlScanCriteria_setReturnType(c, MSSCANCRIT_RETURN_FILEPOS, false, true);
             mdlScanCriteria_setLevelTest(c, bridge, false);
         },
         {2, 3, 4, 5, 12}},
        {"start inside a cell: the next element",
         [](ScanCriteriaP c) { mdlScanCriteria_setStartFilePos(c, 5); },
         {10, 12, 13}},
        {"start between elements: the next element",
         [](ScanCriteriaP c) { mdlScanCriteria_setStartFilePos(c, 9); },
         {10, 12, 13}},
        {"start inside a cell with nest cells: that component",
         [](ScanCriteriaP c) {
             mdlScanCriteria_setReturnType(c, MSSCANCRIT_RETURN_FILEPOS, false, true);
             mdlScanCriteria_setStartFilePos(c, 5);
         },
         {5, 6, 10, 12, 13}},
    };
    for (const Case& c : cases) {
        // Each row gets new criteria. Otherwise the tests of one row would narrow the next, and
        // the scan would still stand at the end of the file.
        mdlScanCriteria_free(scan);
        scan = mdlScanCriteria_create();
        mdlScanCriteria_setModel(scan, model);
        c.set(scan);
        EXPECT_EQ(all(), c.expected) << c.what;
    }
    // The caller's mask is not the criteria's: it outlives them.
    EXPECT_TRUE(mdlBitMask_testBit(bridge, 1));
    // A mask the criteria own goes with them (and with a new level test).
    mdlScanCriteria_free(scan);
    scan = mdlScanCriteria_create();
    mdlScanCriteria_setModel(scan, model);
    BitMaskP owned = nullptr;
    mdlBitMask_clone(&owned, bridge);
    // With true the mask passes to the criteria, so the test must not free owned; at the end it
    // frees only bridge.
    EXPECT_EQ(mdlScanCriteria_setLevelTest(scan, owned, true), SUCCESS);
    EXPECT_EQ(all(), (std::vector<UInt32>{2, 3, 4, 12}));
    mdlBitMask_free(&bridge);
}

// A test for cells is set first, then three calls that must fail. The scan afterwards still gives
// cell 4 alone, which shows that none of them changed anything.
TEST_F(HostScans, RefusedTestsLeaveTheCriteriaAsTheyWere)
{
    load(MIXED);
    mdlScanCriteria_addSingleElementTypeTest(scan, ELMTYPE_CellHeader);
    // The first type is good and the second is not. The list has to be refused as a whole; if its
    // good part were kept, lines would be handed over too.
    const int bad[] = {ELMTYPE_Line, 0};
    EXPECT_EQ(mdlScanCriteria_setElementTypeTest(scan, bad, 2), ERROR);
    EXPECT_EQ(mdlScanCriteria_addSingleElementTypeTest(scan, 256), ERROR);
    ExtendedAttrBuf empty{};
    EXPECT_EQ(mdlScanCriteria_setAttributeTest(scan, 0, EXTATTR_MODE_Has, &empty), ERROR);
    EXPECT_EQ(all(), (std::vector<UInt32>{4}));
    // No list: every type again.
    mdlScanCriteria_setStartFilePos(scan, 0);
    EXPECT_EQ(mdlScanCriteria_setElementTypeTest(scan, nullptr, 0), SUCCESS);
    EXPECT_EQ(all(), (std::vector<UInt32>{1, 2, 3, 4, 10, 12, 13}));
    EXPECT_EQ(mdlScanCriteria_getModel(scan), model);
}

// The operation changes the target in place. In the first part the target is the shorter mask and
// grows from 4 to 6 bits; in the second the operand is shorter and its default answers for the
// bits it lacks.
TEST(HostBitMasks, LogicalOperationsGrowTheTargetAndReadDefaultsBeyondAMask)
{
    // Builds a mask of the given size with just the listed bits set. All bits are cleared after
    // the size is fixed, so a default of true has effect only beyond that size. The caller frees
    // the mask.
    auto make = [](std::vector<UInt32> bits, UInt32 size, bool defaultValue) {
        BitMaskP m = nullptr;
        mdlBitMask_create(&m, defaultValue);
        mdlBitMask_ensureCapacity(m, size);
        mdlBitMask_setAll(m, false);
        for (UInt32 b : bits)
            mdlBitMask_setBit(m, b, true);
        return m;
    };
    // Gives the set bits with runs joined, then the size: "0-2,5/6" is bits 0, 1, 2 and 5 of a
    // mask of six.
    auto text = [](BitMaskP m) {
        WString s;
        mdlBitMask_getAsString(m, &s, 0);
        return utf8(s) + "/" + std::to_string(mdlBitMask_getNumBits(m));
    };
    struct Case
    {
        int operation;
        std::string expected;
    };
    // Target 0,1,2 of 4 bits; operand 1,5 of 6 bits whose default is true.
    const Case cases[] = {
        {BITMASK_OP_Or, "0-2,5/6"}, {BITMASK_OP_And, "1/6"}, {BITMASK_OP_Xor, "0,2,5/6"}, {BITMASK_OP_AndNot, "0,2/6"}};
    // Both masks are built again for each case because the target is overwritten. Bit 1 is the
    // only one in common: And keeps it alone, Xor drops it and leaves 0, 2 and 5, and AndNot
    // leaves 0 and 2.
    for (const Case& c : cases) {
        BitMaskP target = make({0, 1, 2}, 4, false);
        BitMaskP operand = make({1, 5}, 6, true);
        EXPECT_EQ(mdlBitMask_logicalOperation(target, operand, c.operation), SUCCESS);
        EXPECT_EQ(text(target), c.expected) << c.operation;
        mdlBitMask_free(&target);
        mdlBitMask_free(&operand);
    }
    // A shorter operand: bits beyond it take its default (true here).
    BitMaskP target = make({0, 3, 7}, 8, false);
    // The operand has bits 0 and 1 only, with 0 set; bits 2 to 7 read as true. And therefore keeps
    // 0, 3 and 7, where a default of false would keep 0 alone.
    BitMaskP operand = make({0}, 2, true);
    EXPECT_EQ(mdlBitMask_logicalOperation(target, operand, BITMASK_OP_And), SUCCESS);
    EXPECT_EQ(text(target), "0,3,7/8");
    // Neither an unknown operation nor a missing operand may touch the target; its text is
    // compared once more below.
    EXPECT_EQ(mdlBitMask_logicalOperation(target, operand, 5), ERROR);
    EXPECT_EQ(mdlBitMask_logicalOperation(target, nullptr, BITMASK_OP_And), ERROR);
    EXPECT_EQ(text(target), "0,3,7/8");
    mdlBitMask_free(&target);
    mdlBitMask_free(&operand);
}

}  // namespace
