// Scans of the product library: criteria from level selections (codes,
// names, names left out, a ready mask), start positions, further tests,
// positioning, and the generic walk with its completion bar and abort.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "elementRef.h"
#include "mdlBitMask.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlScanCriteriaDriver.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlScan.h"
#include "tlTime.h"

namespace {

using testSupport::utf8;

// Levels whose ids differ from their codes; elements (by position):
//   1 Alpha (code 1)   2 Bridge (2)   3 Canal (3)   4 Avenue (4)   5 Bank (6)
//   6 Default          7 an invisible line on Bridge
//   8 a cell on Bridge with 9 (Bridge) and 10 (Alpha)
//   13 a line on Canal, group 4, modified in September 2001, with linkage
//      31575 (the others carry the time 0)
const char* const LEVELS = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 65 \"Alpha\" code=1\n"
                           "level 66 \"Bridge\" code=2\n"
                           "level 67 \"Canal\" code=3\n"
                           "level 68 \"Avenue\" code=4\n"
                           "level 69 \"Bank\" code=6\n"
                           "el 1 type=line lv=65 start=0,0,0 end=1,0,0\n"
                           "el 2 type=line lv=66 start=0,0,0 end=1,0,0\n"
                           "el 3 type=line lv=67 start=0,0,0 end=1,0,0\n"
                           "el 4 type=line lv=68 start=0,0,0 end=1,0,0\n"
                           "el 5 type=line lv=69 start=0,0,0 end=1,0,0\n"
                           "el 6 type=line lv=64 start=0,0,0 end=1,0,0\n"
                           "el 7 type=line lv=66 pr=0x0880 start=0,0,0 end=1,0,0\n"
                           "el 8 type=cell name=\"C\" lv=66 origin=0,0,0\n"
                           "  el 9 type=line lv=66 start=0,0,0 end=1,0,0\n"
                           "  el 10 type=line lv=65 start=0,0,0 end=1,0,0\n"
                           "el 13 type=line lv=67 gg=4 mt=1000000000000 start=0,0,0 end=1,0,0 lk=31575:0800\n"
                           "end\n";

// Each test gets a freshly loaded copy of LEVELS, so a test may mark elements unreadable or move
// criteria about. A failed load in SetUp is fatal, and gtest then skips the test body, so no test
// runs with a null model for that reason.
struct Scans : ::testing::Test
{
    DgnModelRef* model = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(dgnhost_loadDesignText(LEVELS, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override { dgnhost_resetActiveModel(); }

    // Every position the criteria hand over, stepped as callers step them;
    // the criteria are destroyed.
    static std::vector<UInt32> positions(ScanCriteria* criteria)
    {
        // The size goes in as the room in the buffer and comes back as the number of positions
        // written, so it is set to 8 again on every turn. The resume position is carried from step
        // to step. Any status other than ELEMENTS_RETURNED ends the loop, so an unreadable element
        // would cut the list short just as the end of the file does.
        std::vector<UInt32> out;
        UInt32 resume = 0;
        for (;;) {
            UInt32 buffer[8];
            int size = 8;
            if (tlScan_scanByScanItem(criteria, buffer, 0, &size, &resume) != ELEMENTS_RETURNED)
                break;
            out.insert(out.end(), buffer, buffer + size);
        }
        // The parameter is a copy, so the destroy call clears this pointer and not the caller's. A
        // caller's variable still holds the old address afterwards and needs a new criteria before
        // it is used again, as the tests that reuse c do.
        EXPECT_EQ(tlScan_destroyScanItem(&criteria), 0);
        EXPECT_EQ(criteria, nullptr);
        return out;
    }
    std::vector<UInt32> scan(const TChar* codes, const TChar* names, const TChar* excluded, BitMask* mask = nullptr,
                             bool nestCells = false, bool allProperties = false, UInt32 start = 0)
    {
        return positions(tlScan_createScanItem(model, codes, names, excluded, mask, start, nullptr, nestCells,
                                               TLSTRING_WILDCARD_LEVEL_FILENAME, allProperties));
    }
    // A mask of level ids.
    static BitMask* idMask(std::vector<UInt32> ids)
    {
        BitMask* mask = nullptr;
        mdlBitMask_create(&mask, false);
        // Bits count from 0 and level ids from 1: id 67 (Canal) is bit 66.
        for (UInt32 id : ids)
            mdlBitMask_setBit(mask, id - 1, true);
        // The caller owns the mask. Neither scan() nor positions() frees it, so the test that
        // builds one has to call mdlBitMask_free.
        return mask;
    }
};

using Positions = std::vector<UInt32>;

// Codes 1-3 select levels 65 to 67, which carry elements 1, 2, 3, 7, 8 and 13. Leaving out A*
// drops 1 on Alpha, and 7 is missing because it is invisible and allProperties is false.
// Components 9 and 10 do not appear because nestCells is false. That leaves 2, 3, 8 and 13.
TEST_F(Scans, LevelTestsFromCodesNamesAndNamesLeftOut)
{
    // Codes 1-3 are Alpha, Bridge and Canal; the A levels are Alpha and Avenue.
    EXPECT_EQ(scan(u"1-3", nullptr, u"A*"), (Positions{2, 3, 8, 13}));
    // A last name that no level has still leaves the others out.
    EXPECT_EQ(scan(u"1-3", nullptr, u"A*,NOSUCH"), (Positions{2, 3, 8, 13}));
    EXPECT_EQ(scan(nullptr, nullptr, u"NOSUCH"), (Positions{1, 2, 3, 4, 5, 6, 8, 13}));
    // Leaving out all levels gives an empty result, not an unrestricted scan. The two must stay
    // apart, since a selection that was not given at all means every level.
    EXPECT_EQ(scan(nullptr, nullptr, u"<ALL>"), Positions{});
    EXPECT_EQ(scan(nullptr, nullptr, u"<NONE>"), (Positions{1, 2, 3, 4, 5, 6, 8, 13}));
    // Empty codes count as not given: the names select.
    EXPECT_EQ(scan(u"", u"B*", nullptr), (Positions{2, 5, 8}));
    EXPECT_EQ(scan(u"1-3", u"B*", nullptr), (Positions{1, 2, 3, 8, 13}));  // codes before names
    // Codes that were given but match nothing select nothing; there is no falling back to all
    // levels as with empty or null arguments.
    EXPECT_EQ(scan(u"5", nullptr, nullptr), Positions{});                  // no level has code 5
    EXPECT_EQ(scan(nullptr, u"B*", u"Bank"), (Positions{2, 8}));
    // Nothing given: every level.
    EXPECT_EQ(scan(nullptr, u"", u""), (Positions{1, 2, 3, 4, 5, 6, 8, 13}));
}

TEST_F(Scans, ALevelMaskIsUsedAsItIsAndTheNamesAreIgnored)
{
    BitMask* canal = idMask({67});
    EXPECT_EQ(scan(nullptr, u"B*", nullptr, canal), (Positions{3, 13}));
    EXPECT_EQ(scan(u"1-3", nullptr, nullptr, canal), (Positions{3, 13}));
    // With names left out the two are intersected; the caller keeps its mask.
    BitMask* alphaCanal = idMask({65, 67});
    EXPECT_EQ(scan(nullptr, nullptr, u"A*", alphaCanal), (Positions{3, 13}));
    // Taking Alpha out of the caller's own mask would leave one bit. Two bits show that the
    // intersection was made on a separate mask.
    EXPECT_EQ(mdlBitMask_getNumBitsSet(alphaCanal), 2u);
    mdlBitMask_free(&canal);
    mdlBitMask_free(&alphaCanal);
}

TEST_F(Scans, PropertiesNestedCellsAndTypeTests)
{
    EXPECT_EQ(scan(nullptr, u"Bridge", nullptr, nullptr, false, true), (Positions{2, 7, 8}));
    // With nested cells the components are tested on their own levels: 9 is on Bridge and comes
    // along, while 10 is in the same cell but on Alpha and stays out.
    EXPECT_EQ(scan(nullptr, u"Bridge", nullptr, nullptr, true, false), (Positions{2, 8, 9}));
    // C++ has no local functions, so static members of a local struct serve as the plain function
    // pointers that tlScan_createScanItem takes. They run while the criteria are being built and
    // add their type test to them. The two also differ in what they answer: 1 on success for the
    // first, 0 for the second.
    struct Types
    {
        static int cellsOnly(ScanCriteria* c, DgnModelRef* m) { return tlScan_addElementTypeToScan(c, m, 2) == 0; }
        static int linesAnyElement(ScanCriteria* c, DgnModelRef* m)
        {
            tlScan_addElementTypeToScan(c, m, 3);
            return 0;
        }
    };
    EXPECT_EQ(positions(tlScan_createScanItem(model, nullptr, nullptr, nullptr, nullptr, 0, &Types::cellsOnly, false,
                                              TLSTRING_WILDCARD_LEVEL_FILENAME, false)),
              (Positions{8}));
    EXPECT_EQ(positions(tlScan_createScanItem(model, nullptr, u"Canal", nullptr, nullptr, 0, &Types::linesAnyElement,
                                              false, TLSTRING_WILDCARD_LEVEL_FILENAME, true)),
              (Positions{3, 13}));
    EXPECT_EQ(tlScan_addElementTypeToScan(nullptr, model, 3), 0x8000);
}

TEST_F(Scans, StartPositions)
{
    // A component: the read reports its cell.
    EXPECT_EQ(scan(nullptr, nullptr, nullptr, nullptr, false, false, 9), (Positions{8, 13}));
    // Between elements: nothing to read, used as it is.
    EXPECT_EQ(scan(nullptr, nullptr, nullptr, nullptr, false, false, 11), (Positions{13}));
    // An element that cannot be read: used as it is, and the first step says so.
    ASSERT_EQ(dgnhost_setElementUnreadable(model, 5, true), SUCCESS);
    // Creating the criteria succeeds although element 5 cannot be read. The failure surfaces at
    // the first step, which leaves the position at 5 so that the caller knows which element to
    // pass over.
    ScanCriteria* criteria = tlScan_createScanItem(model, nullptr, nullptr, nullptr, nullptr, 5, nullptr, false,
                                                   TLSTRING_WILDCARD_LEVEL_FILENAME, false);
    EXPECT_EQ(mdlScanCriteria_getCurrentFilePos(criteria), 5u);
    UInt32 buffer[1];
    int size = 1;
    UInt32 position = 0;
    EXPECT_EQ(tlScan_scanByScanItem(criteria, buffer, 0, &size, &position), ELEMENT_UNREADABLE);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(position, 5u);
    // The caller moves on by one.
    position = 6;
    // The failed step wrote 0 into size, so the room in the buffer has to be stated again before
    // the next step.
    size = 1;
    EXPECT_EQ(tlScan_scanByScanItem(criteria, buffer, 0, &size, &position), ELEMENTS_RETURNED);
    EXPECT_EQ(buffer[0], 6u);
    tlScan_destroyScanItem(&criteria);
    // The first destroy set the pointer to null, so the second finds nothing to free and answers
    // 0x8000. Stepping null criteria answers 0 instead, so the two calls do not share an error
    // value.
    EXPECT_EQ(tlScan_destroyScanItem(&criteria), 0x8000);
    EXPECT_EQ(tlScan_scanByScanItem(nullptr, buffer, 0, &size, &position), 0);
}

TEST_F(Scans, InitialisingAtAPosition)
{
    ScanCriteria* criteria = tlScan_createScanItem(model, nullptr, nullptr, nullptr, nullptr, 0, nullptr, false,
                                                   TLSTRING_WILDCARD_LEVEL_FILENAME, false);
    UInt32 position = 0;
    EXPECT_EQ(tlScan_initialiseAtFilePos(criteria, model, &position), 0);  // stands there already
    // Position 10 is a component of cell 8. The scan can stand on the cell, so both the criteria
    // and the caller's variable are moved back to 8.
    position = 10;
    EXPECT_EQ(tlScan_initialiseAtFilePos(criteria, model, &position), 0);
    EXPECT_EQ(position, 8u);  // the cell of that component
    EXPECT_EQ(mdlScanCriteria_getCurrentFilePos(criteria), 8u);
    // No element begins at 11, and the call refuses it without touching the variable or the
    // criteria. Creating criteria with a start of 11 is more lenient and takes the number as it
    // is.
    position = 11;
    EXPECT_EQ(tlScan_initialiseAtFilePos(criteria, model, &position), 0x8000);
    EXPECT_EQ(position, 11u);
    EXPECT_EQ(mdlScanCriteria_getCurrentFilePos(criteria), 8u);
    // positions() begins with a resume position of 0, yet the result starts at 8: a zero there
    // lets the scan go on from where the criteria stand and does not rewind it to the beginning.
    EXPECT_EQ(positions(criteria), (Positions{8, 13}));
}

TEST_F(Scans, AttributeGroupAndPeriodTests)
{
    // positions() destroys what it is given, so each further test needs new criteria without any
    // restriction of their own.
    auto all = [&]() {
        return tlScan_createScanItem(model, nullptr, nullptr, nullptr, nullptr, 0, nullptr, false,
                                     TLSTRING_WILDCARD_LEVEL_FILENAME, false);
    };
    // The zero initialisation leaves mask[0] at 0, so the length word is not compared. Word 1 must
    // equal the id 31575 and word 2 must equal 8, which is the linkage data 0800 of element 13
    // read with the low byte first.
    ExtendedAttrBuf pattern{};
    pattern.numWords = 3;
    pattern.mask[1] = pattern.mask[2] = 0xFFFF;  // any length word; the id and the first data word
    pattern.data[1] = 31575;
    pattern.data[2] = 8;
    ScanCriteria* c = all();
    EXPECT_EQ(tlScan_addAttributeTest(c, model, &pattern), 0);
    EXPECT_EQ(positions(c), (Positions{13}));
    c = all();
    // A refused test leaves the criteria usable: the group test is added to the same ones and
    // finds element 13.
    EXPECT_EQ(tlScan_addAttributeTest(c, model, nullptr), 0x8000);
    EXPECT_EQ(tlScan_addGraphicGroupTest(c, model, 4), 0);
    EXPECT_EQ(positions(c), (Positions{13}));
    EXPECT_EQ(tlScan_addGraphicGroupTest(nullptr, model, 4), 0x8000);

    c = all();
    // The mt value of element 13 is in milliseconds since 1970, and 1000000000000 falls on 9
    // September 2001, after the limit. The elements with time 0 count as 1970, so they fall on the
    // other side and turn up in the BeforeDay scan below.
    EXPECT_EQ(tlScan_addPeriodTest(c, model, TLTIME_PERIOD_OnOrAfterDay, 2000, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(positions(c), (Positions{13}));
    c = all();
    EXPECT_EQ(tlScan_addPeriodTest(c, model, TLTIME_PERIOD_BeforeDay, 2000, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(positions(c), (Positions{1, 2, 3, 4, 5, 6, 8}));
    c = all();
    EXPECT_EQ(tlScan_addPeriodTest(c, model, 99, 2001, 1, 1, 0, 0, 0), 0x8000);
    EXPECT_EQ(tlScan_addPeriodTest(nullptr, model, TLTIME_PERIOD_BeforeDay, 2000, 1, 1, 0, 0, 0), 0x8000);
    // The unknown period 99 was refused, but the criteria still exist and have to be destroyed
    // here, since positions() was not called on them.
    tlScan_destroyScanItem(&c);
}

// The answer of the callback decides what the scan hands out: 1 returns the element to the caller,
// 0 passes over it and the scan goes on. The count is taken after the push and so starts at 1,
// which means a stopAt of 0 never matches.
struct Visits
{
    std::vector<UInt32> seen;
    int stopAt = 0;
    static int callback(MSElementDescr* d, void* data, ScanCriteria*)
    {
        auto* v = static_cast<Visits*>(data);
        v->seen.push_back(elementRef_getFilePos(d->h.elementRef));
        return static_cast<int>(v->seen.size()) == v->stopAt ? 1 : 0;
    }
};

// B* selects 2, 5 and 8. The callback answers 0 for 2 and 1 for 5, so the first step returns 5.
// The second step goes on to 8, gets 0 and reaches the end, which is why seen holds three
// positions while one was returned.
TEST_F(Scans, TheDescriptorIteratorHandsElementsToTheCallback)
{
    Visits visits;
    visits.stopAt = 2;
    ScanCriteria* c =
        tlScan_createScanElmDSPIterator(model, nullptr, u"B*", nullptr, nullptr, 0, nullptr,
                                        TLSTRING_WILDCARD_LEVEL_FILENAME, false, &Visits::callback, &visits);
    UInt32 found = 0;
    int size = 1;
    UInt32 position = 0;
    EXPECT_EQ(tlScan_scanByScanItem(c, &found, 0, &size, &position), ELEMENTS_RETURNED);
    EXPECT_EQ(found, 5u);
    EXPECT_EQ(tlScan_scanByScanItem(c, &found, 0, &size, &position), END_OF_DGN);
    EXPECT_EQ(visits.seen, (Positions{2, 5, 8}));
    tlScan_destroyScanItem(&c);
}

// ---- the generic walk ----

struct Walk
{
    std::vector<UInt32> positions;
    int stopAt = 0;          // the call (from 1) that answers 0x8000
    int abortAt = 0;         // the call after which the user asks to abort
    std::vector<int> shown;  // the bar's percentages set between two calls
    WString title;
};

int walkCallback(MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* /*model*/, va_list args)
{
    // The arguments must be read in the order and with the types that run() passes: the Walk
    // pointer, then the int 42. Checking the tag on each call also shows that the walk starts the
    // list afresh every time, since a list already read would no longer yield 42.
    Walk* walk = va_arg(args, Walk*);
    int tag = va_arg(args, int);
    EXPECT_EQ(tag, 42);
    EXPECT_EQ(elementRef_getFilePos(descriptor->h.elementRef), filePos);
    walk->positions.push_back(filePos);
    if (MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr)) {
        walk->title = bar->barMessage;
        // The position was pushed above, so this skips the first call, when the percentage was not
        // set between two calls. A value of -1 means the walk left the bar alone since the
        // previous call.
        if (bar->barPercent != -1 && walk->positions.size() > 1)
            walk->shown.push_back(bar->barPercent);
        bar->barPercent = -1;  // marks "not updated since this call"
    }
    int call = static_cast<int>(walk->positions.size());
    // The request is made inside the callback, so the current element is already recorded when the
    // walk looks for it.
    if (call == walk->abortAt)
        dgnhost_requestAbort();
    return call == walk->stopAt ? 0x8000 : 0;
}

struct Walks : ::testing::Test
{
    testSupport::TempDir temp{"tlScanWalk"};
    DgnModelRef* model = nullptr;
    // The elements get the positions 1 to the given count. A failed assertion here leaves load()
    // but not the test that called it, which would then go on with a null model.
    void load(int elements)
    {
        std::string text = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n";
        for (int i = 1; i <= elements; ++i)
            text += "el " + std::to_string(i) + " type=line start=0,0,0 end=1,0,0\n";
        text += "end\n";
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    // Queued answers, recorded boxes and the abort request belong to the host, not to the fixture.
    // Left over, they would upset the box counts or abort a later walk.
    void TearDown() override
    {
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearMessageBoxes();
        dgnhost_resetAbort();
        dgnhost_resetActiveModel();
    }
    // The walk does not free the criteria, so the result is kept until they are destroyed,
    // whatever the outcome. The two trailing arguments are the ones walkCallback takes from its
    // va_list.
    int run(Walk& walk, bool abortable, bool progress, DgnModelRef* over = nullptr)
    {
        ScanCriteria* c = tlScan_createScanItem(over ? over : model, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                                                false, TLSTRING_WILDCARD_LEVEL_FILENAME, false);
        int result = tlScan_processElementsV(c, &walkCallback, abortable, progress, &walk, 42);
        tlScan_destroyScanItem(&c);
        return result;
    }
};

TEST_F(Walks, TheCallbackStopsTheWalkWithItsResult)
{
    load(5);
    Walk all;
    EXPECT_EQ(run(all, false, false), 0);
    EXPECT_EQ(all.positions, (Positions{1, 2, 3, 4, 5}));
    Walk third;
    third.stopAt = 3;
    EXPECT_EQ(run(third, false, false), 0x8000);
    EXPECT_EQ(third.positions, (Positions{1, 2, 3}));
    EXPECT_EQ(tlScan_processElementsV(nullptr, &walkCallback, false, false, &all, 42), 0x8000);
}

TEST_F(Walks, AConfirmedAbortEndsTheWalkAndADeclinedOneGoesOn)
{
    load(5);
    Walk aborted;
    aborted.abortAt = 2;
    // The box opens in the middle of the walk, so its answer has to be queued before the walk
    // starts.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    EXPECT_EQ(run(aborted, true, false), 0x8000);
    EXPECT_EQ(aborted.positions, (Positions{1, 2}));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"Abort Scanning Design file ?");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -121);

    Walk declined;
    declined.abortAt = 2;
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_EQ(run(declined, true, false), 0);
    EXPECT_EQ(declined.positions, (Positions{1, 2, 3, 4, 5}));
    // Not abortable: the request is not looked at.
    Walk ignored;
    ignored.abortAt = 1;
    EXPECT_EQ(run(ignored, false, false), 0);
    EXPECT_EQ(ignored.positions.size(), 5u);
    // One box came from the aborted walk, one from the declined one and none from the ignored one.
    // So a declined request is used up and not asked about again at the later elements.
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);
}

TEST_F(Walks, AnElementThatCannotBeReadEndsTheWalkAsIncomplete)
{
    load(5);
    dgnhost_setElementUnreadable(model, 4, true);
    Walk walk;
    // The result is the same 0x8000 as for an abort or a stopping callback, so a caller cannot
    // tell these apart by it. Unlike single steps, the walk does not go past the bad element.
    EXPECT_EQ(run(walk, false, false), 0x8000);
    EXPECT_EQ(walk.positions, (Positions{1, 2, 3}));
}

TEST_F(Walks, TheCompletionBarShowsTheTitleAndMovesOnlyWhenThePercentageGrew)
{
    load(250);  // positions 1 to 250: element p is (p - 1) x 100 / 250 per cent in
    Walk walk;
    EXPECT_EQ(run(walk, false, true), 0);
    EXPECT_EQ(walk.title, u"Scanning Master File");
    std::vector<int> everyPercent;
    for (int i = 1; i <= 99; ++i)
        everyPercent.push_back(i);
    // Each element adds 0.4 per cent, so no whole number is skipped: element 4 gives 1.2 and shows
    // 1, element 5 gives 1.6 and must not set the bar again. Element 250 is at 99.6, so 99 is the
    // last value a callback can see.
    EXPECT_EQ(walk.shown, everyPercent);
    MSDialog* bar = mdlDialog_find(COMPLETIONBAR_DIALOG_ID, nullptr);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->barActive);  // closed
}

TEST_F(Walks, AReferenceModelIsNamedInTheTitle)
{
    std::ofstream(temp / "ref.dgn") << "dgnhost design file 1\n"
                                       "model 0 \"Plan\" type=design 3d=1\n"
                                       "el 1 type=line start=0,0,0 end=1,0,0\n"
                                       "end\n";
    // The main design has no elements, so position 1 in the result can come from the reference
    // alone. Its path is passed to the load because ref.dgn is named without a folder.
    std::string text = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
                       "ref number=1 file=\"ref.dgn\" logical=\"Survey\" depth=1\nend\n";
    ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), (temp / "main.dgn").u16string().c_str()), SUCCESS);
    ModelRefIterator* it = nullptr;
    mdlModelRefIterator_create(&it, mdlModelRef_getActive(), MRITERATE_PrimaryChildRefs, 1);
    DgnModelRef* reference = mdlModelRefIterator_getFirst(it);
    mdlModelRefIterator_free(&it);
    // A null reference would make run() fall back to model, which is not set in this test because
    // load() is not called.
    ASSERT_NE(reference, nullptr);
    Walk walk;
    EXPECT_EQ(run(walk, false, true, reference), 0);
    EXPECT_EQ(walk.positions, (Positions{1}));
    EXPECT_EQ(utf8(walk.title), "Scanning Reference Model: 'Survey, ref.dgn, Plan'");
}

}  // namespace
