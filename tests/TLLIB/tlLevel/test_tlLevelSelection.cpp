// Level selections as text: masks from range lists and names, range lists
// and names from masks, code and id conversion, the list check, the dialog
// summary and the level list model.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "mdlBitMask.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlLevel.h"
#include "tlLevelSelection.h"
#include "tlStringDynamic.h"

namespace {

using testSupport::utf8;

// A model whose levels have known codes and ids: ids 1 to 3 beside the
// usual ids from 64, a level without a code, elements on RoadCentre (and a
// deleted one on Walls), and an attached model with a level of its own and
// a used level of a name the model has too.
struct LevelSelections : ::testing::Test
{
    // Declared before model and destroyed with the fixture, after TearDown has run, so the
    // directory object outlives the active model that is reset there.
    testSupport::TempDir temp{"tlLevelSelection"};
    // Borrowed from the host, not owned: SetUp fetches it once the design text has loaded, and the
    // tests here pass it on without freeing it.
    DgnModelRef* model = nullptr;

    void SetUp() override
    {
        // The stream is a temporary, so it is closed and flushed at the end of this statement, and
        // ref.dgn is complete on disk before the load below attaches it. Its Kerb has the same
        // name, id and code as the model's Kerb and carries an element, which the used-mark tests
        // rely on.
        std::ofstream(temp / "ref.dgn") << "dgnhost design file 1\n"
                                           "model 0 \"Default\" type=design 3d=1\n"
                                           "level 90 \"RefOnly\" code=100\n"
                                           "level 3 \"Kerb\" code=13\n"
                                           "el type=line lv=3 start=0,0,0 end=1,0,0\n"
                                           "end\n";
        // Codes and ids overlap on purpose, so that mixing them up changes a result: 1 is the id
        // of Road but the code of Walls, and 2 is the id of RoadCentre but the code of Doors.
        // Changing a number here shifts the expected bits in most of the tests below.
        std::string text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 1 \"Road\" code=11 desc=\"Road edges\"\n"
                           "level 2 \"RoadCentre\" code=12\n"
                           "level 3 \"Kerb\" code=13\n"
                           "level 65 \"Walls\" code=1 desc=\"Outer walls\"\n"
                           "level 66 \"Doors\" code=2\n"
                           "level 67 \"NoCode\"\n"
                           "ref number=1 file=\"ref.dgn\" depth=1\n"
                           "el type=line lv=2 start=0,0,0 end=1,0,0\n"
                           "el type=line lv=65 fl=0x9000 start=0,0,0 end=1,0,0\n"
                           "end\n";
        // The main design is passed as text and is not written to disk; this path just gives it a
        // place in the directory that holds ref.dgn.
        std::u16string path = (temp / "main.dgn").u16string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null model.
        ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        // Runs after every test of the fixture, whether or not it called addLibrary, so that a
        // library list does not carry over into the next test.
        mdlSystem_deleteCfgVar(u"MS_DGNLIBLIST");
        dgnhost_resetActiveModel();
    }

    // The attached model (the one holding RefOnly).
    DgnModelRef* attached()
    {
        // Id 90 exists in ref.dgn and not in the main model, so the look-up can succeed only by
        // going through the attachment, and it hands back the model that owns the level. The check
        // is an EXPECT because ASSERT macros need a function returning void; the caller tests the
        // pointer instead.
        DgnModelRef* owner = nullptr;
        EXPECT_EQ(tlLevel_getModelRefFromLevelId(90, model, &owner, true, false), 0);
        return owner;
    }
    void addLibrary()
    {
        // The library must be closed on disk before the variable names it. Level 80 with code 20
        // clashes with no id or code of the other two files, so a hit on either number can come
        // from the library alone.
        std::ofstream(temp / "lib.dgnlib") << "dgnhost design file 1\n"
                                              "file kind=dgnlib\n"
                                              "model 0 \"Default\" type=design 3d=1\n"
                                              "level 80 \"LibLevel\" code=20 desc=\"From the library\"\n"
                                              "end\n";
        // A failed ASSERT leaves this helper but not the calling test, which would then fail at
        // its own library checks.
        ASSERT_EQ(mdlSystem_defineCfgVar(u"MS_DGNLIBLIST", (temp / "lib.dgnlib").u16string().c_str(), CFGLEVEL_User),
                  SUCCESS);
    }
};

// A new empty mask that owns itself.
BitMaskOwner newMask(UInt32 bits = 0)
{
    // With a bit count the mask has that width but no bit set, which lets a test tell "wide but
    // empty" from "not widened". With zero it is left as created and grows as bits are set.
    BitMask* mask = nullptr;
    mdlBitMask_create(&mask, false);
    if (bits)
        mdlBitMask_ensureCapacity(mask, bits);
    return BitMaskOwner(mask);
}

// Setting a bit widens the mask as far as needed, so the highest bit decides the width: {3, 20}
// gives 21 bits, a number the <ALL> test counts on.
BitMaskOwner maskOf(const std::vector<UInt32>& bits)
{
    BitMaskOwner mask = newMask();
    for (UInt32 bit : bits)
        mdlBitMask_setBit(mask.get(), bit, true);
    return mask;
}

// Bits come out in ascending order, so expected vectors must be written in that order. The width
// is not part of the result: masks of different widths with the same bits set compare equal.
std::vector<UInt32> setBits(const BitMask* mask)
{
    std::vector<UInt32> bits;
    for (UInt32 bit = 0; bit < mdlBitMask_getNumBits(mask); ++bit)
        if (mdlBitMask_testBit(mask, bit))
            bits.push_back(bit);
    return bits;
}

// A dynamic string's text ("<null>" for none), freed.
std::string take(TChar*& text)
{
    // The text has to be copied before the free. The pointer comes in by reference because the
    // free function takes its address, and callers go on to use the same variable for the next
    // result.
    std::string out = text ? utf8(text) : "<null>";
    tlStringDynamic_free(&text);
    return out;
}

std::string cellText(ListModel* list, int row, int column)
{
    // The display text is borrowed from the cell and is not freed here. A missing text reads
    // "<null>", so a test that expects "" also proves that the cell has a text.
    const WChar* text = nullptr;
    mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(list, row, column), &text);
    return text ? utf8(text) : "<null>";
}

int rowOf(ListModel* list, const std::u16string& name)
{
    // The row starts at -1, and callers take a negative row to mean that the name is not listed.
    int row = -1;
    mdlListModel_search(&row, list, MSValueDescr(name.c_str()), 0, 0);
    return row;
}

// A number n sets bit n minus the offset: with offset 1, "1-3, 5" gives bits 0, 1, 2 and 4.
// Members that yield no bit, such as a reversed range, are not errors, so every row expects status
// 0.
TEST(LevelRangeStrings, MembersSetTheirBitsLessTheOffset)
{
    struct
    {
        const char16_t* text;
        int offset;
        std::vector<UInt32> bits;
    } rows[] = {
        {u"1-3, 5", 1, {0, 1, 2, 4}},
        {u"9-3", 1, {}},   // reversed: nothing
        {u"4-4", 1, {3}},  // equal ends: the one number
        {u"0", 1, {}},     // below the offset: no bit -1
        {u"0-3", 1, {0, 1, 2}},
        {u"7", 0, {7}},
        {u" 2 ,,5,", 0, {2, 5}},  // blanks dropped, empty members passed over
        {u"3-", 0, {}},           // "3 to 0"
        {u"1048575", 1, {1048574}},
    };
    for (const auto& row : rows) {
        // Bit 40 is set beforehand and appears in no expected result, which proves that the
        // builder clears the mask before it sets anything.
        BitMaskOwner mask = maskOf({40});
        EXPECT_EQ(tlLevel_buildMaskFromRangeString(row.text, mask.get(), row.offset), 0) << utf8(row.text);
        EXPECT_EQ(setBits(mask.get()), row.bits) << utf8(row.text);
    }
}

// With offset 1 the number 1048575 is still accepted by the test above, and 1048576 is refused
// here. The bound holds for either end of a range, even a reversed one such as "2000000-3", and
// for digits too long for an integer type.
TEST(LevelRangeStrings, NumbersBeyondTheBoundStopAtOnce)
{
    for (const char16_t* text : {u"1-2000000000", u"1048576", u"2000000-3", u"99999999999999999999999999"}) {
        BitMaskOwner mask = newMask(16);
        mdlBitMask_setBit(mask.get(), 2, true);
        EXPECT_EQ(tlLevel_buildMaskFromRangeString(text, mask.get(), 1), 0x8000) << utf8(text);
        // The width is still 16, so the refusal comes before the mask grows; a range of two
        // billion must not cost memory or time. Bit 2 is gone all the same, because clearing comes
        // first.
        EXPECT_EQ(mdlBitMask_getNumBits(mask.get()), 16u) << utf8(text);
        EXPECT_TRUE(setBits(mask.get()).empty()) << utf8(text);
    }
    // The members before it keep their bits.
    BitMaskOwner mask = newMask();
    // The 5 after the refused range is not set either: building ends at the bad member instead of
    // skipping it.
    EXPECT_EQ(tlLevel_buildMaskFromRangeString(u"2,1-2000000000,5", mask.get(), 0), 0x8000);
    EXPECT_EQ(setBits(mask.get()), (std::vector<UInt32>{2}));
    EXPECT_EQ(tlLevel_buildMaskFromRangeString(nullptr, mask.get(), 0), 0x8000);
    EXPECT_EQ(tlLevel_buildMaskFromRangeString(u"1", nullptr, 0), 0x8000);
}

TEST_F(LevelSelections, AllAndNoneThroughEveryBuilderAndTheConverter)
{
    using Builder = std::function<int(const TChar*, BitMask*)>;
    // The three builders take different arguments, so each is wrapped in a lambda of one common
    // shape and the same checks run on all of them. The name is there to label a failure.
    std::vector<std::pair<const char*, Builder>> builders = {
        {"range", [](const TChar* t, BitMask* m) { return tlLevel_buildMaskFromRangeString(t, m, 1); }},
        {"codes",
         [this](const TChar* t, BitMask* m) {
             return tlLevel_buildCodeMaskFromNames(t, m, model, TLSTRING_WILDCARD_LEVEL_FILENAME);
         }},
        {"ids",
         [this](const TChar* t, BitMask* m) {
             return tlLevel_buildIDMaskFromNames(t, m, model, TLSTRING_WILDCARD_LEVEL_FILENAME);
         }},
    };
    for (const auto& [name, build] : builders) {
        BitMaskOwner mask = maskOf({3, 20});
        EXPECT_EQ(build(u"<ALL>", mask.get()), 0) << name;
        // <ALL> fills the width the mask already has, here 21 bits from maskOf({3, 20}), and does
        // not ask which levels exist. <NONE> then clears the bits but keeps that width. A caller
        // must therefore size the mask before passing <ALL>.
        EXPECT_EQ(mdlBitMask_getNumBitsSet(mask.get()), 21u) << name;
        EXPECT_EQ(build(u"<NONE>", mask.get()), 0) << name;
        EXPECT_EQ(mdlBitMask_getNumBitsSet(mask.get()), 0u) << name;
        EXPECT_EQ(mdlBitMask_getNumBits(mask.get()), 21u) << name;
    }
    for (const char16_t* token : {u"<ALL>", u"<NONE>"})
        for (bool toIds : {true, false}) {
            TChar* out = nullptr;
            // The two tokens are not numbers to look up, so the converter hands them back
            // unchanged in both directions.
            EXPECT_EQ(tlLevel_convertCodeToIDString(&out, token, model, TLSTRING_WILDCARD_LEVEL_NONE, toIds), 0);
            EXPECT_EQ(take(out), utf8(token));
        }
}

TEST_F(LevelSelections, CodeAndIdMasksFromNames)
{
    // A code mask uses the code itself as the bit, while an id mask uses the id minus one, as ids
    // start at 1. RoadCentre, with id 2 and code 12, is therefore bit 12 in the first and bit 1 in
    // the second. Names match in any letter case, with blanks around them dropped, and levels of
    // the attached model are found too.
    struct
    {
        const char16_t* names;
        TLSTRING_WILDCARD_Level level;
        int codeStatus;
        std::vector<UInt32> codes;
        int idStatus;
        std::vector<UInt32> ids;
    } rows[] = {
        {u"Road*", TLSTRING_WILDCARD_LEVEL_FILENAME, 0, {11, 12}, 0, {0, 1}},
        {u" kerb , Doors", TLSTRING_WILDCARD_LEVEL_FILENAME, 0, {2, 13}, 0, {2, 65}},
        {u"Default", TLSTRING_WILDCARD_LEVEL_FILENAME, 0, {0}, 0, {63}},
        {u"RefOnly", TLSTRING_WILDCARD_LEVEL_FILENAME, 0, {100}, 0, {89}},
        // Numbers that are no level name: a code (Doors has 2), an id (Kerb).
        {u"2", TLSTRING_WILDCARD_LEVEL_FILENAME, 0, {2}, 0, {1}},
        {u"99", TLSTRING_WILDCARD_LEVEL_FILENAME, 0x8000, {}, 0x8000, {}},
        // The last member gives the status.
        {u"Road*,Nowhere", TLSTRING_WILDCARD_LEVEL_FILENAME, 0x8000, {11, 12}, 0x8000, {0, 1}},
        {u"Nowhere,Road", TLSTRING_WILDCARD_LEVEL_FILENAME, 0, {11}, 0, {0}},
        // A bracket is a wildcard to the id form only.
        {u"[K]erb", TLSTRING_WILDCARD_LEVEL_SETS, 0x8000, {}, 0, {2}},
        // The level without a code has an id.
        {u"NoCode*", TLSTRING_WILDCARD_LEVEL_FILENAME, 0x8000, {}, 0, {66}},
    };
    for (const auto& row : rows) {
        // Bit 50 belongs to no expected result, so it shows that the old content is cleared, even
        // in the rows where nothing matches and the status is 0x8000.
        BitMaskOwner codes = maskOf({50});
        EXPECT_EQ(tlLevel_buildCodeMaskFromNames(row.names, codes.get(), model, row.level), row.codeStatus)
            << utf8(row.names);
        EXPECT_EQ(setBits(codes.get()), row.codes) << utf8(row.names);
        BitMaskOwner ids = maskOf({50});
        EXPECT_EQ(tlLevel_buildIDMaskFromNames(row.names, ids.get(), model, row.level), row.idStatus)
            << utf8(row.names);
        EXPECT_EQ(setBits(ids.get()), row.ids) << utf8(row.names);
    }
    BitMaskOwner mask = newMask();
    EXPECT_EQ(tlLevel_buildCodeMaskFromNames(nullptr, mask.get(), model, TLSTRING_WILDCARD_LEVEL_FILENAME), 0x8000);
    EXPECT_EQ(tlLevel_buildIDMaskFromNames(u"Road", nullptr, model, TLSTRING_WILDCARD_LEVEL_FILENAME), 0x8000);
}

TEST_F(LevelSelections, DefaultFallbackSetsTheDefaultLevel)
{
    // The attached model's table has no level "Default".
    DgnModelRef* ref = attached();
    // The calls below need a real model, so a failed look-up ends the test here.
    ASSERT_NE(ref, nullptr);
    BitMaskOwner ids = newMask();
    EXPECT_EQ(
        tlLevel_setLevelIdsFromWildcardName(ids.get(), u"default", ref, false, false, TLSTRING_WILDCARD_LEVEL_FILENAME),
        0);
    EXPECT_EQ(setBits(ids.get()), (std::vector<UInt32>{63}));  // id 64, not id 1
    BitMaskOwner codes = newMask();
    EXPECT_EQ(tlLevel_setLevelCodesFromWildcardName(codes.get(), u"Default", ref, false, false,
                                                    TLSTRING_WILDCARD_LEVEL_FILENAME),
              0);
    // The fallback gives code 0, which is bit 0 as codes have no offset. The next call shows that
    // a different unknown name gets no such fallback and fails.
    EXPECT_EQ(setBits(codes.get()), (std::vector<UInt32>{0}));
    EXPECT_EQ(
        tlLevel_setLevelIdsFromWildcardName(ids.get(), u"Nowhere", ref, false, false, TLSTRING_WILDCARD_LEVEL_FILENAME),
        0x8000);
}

TEST_F(LevelSelections, WildcardWalksTakeLibraryLevelsWithTheFlag)
{
    addLibrary();
    BitMaskOwner codes = newMask();
    // The library is already configured at this point, so the failure comes from the first flag
    // being false. The same pattern with the flag set succeeds below, in another letter case.
    EXPECT_EQ(tlLevel_setLevelCodesFromWildcardName(codes.get(), u"Lib*", model, false, false,
                                                    TLSTRING_WILDCARD_LEVEL_FILENAME),
              0x8000);
    EXPECT_EQ(tlLevel_setLevelCodesFromWildcardName(codes.get(), u"lib*", model, true, false,
                                                    TLSTRING_WILDCARD_LEVEL_FILENAME),
              0);
    EXPECT_EQ(setBits(codes.get()), (std::vector<UInt32>{20}));
    BitMaskOwner ids = newMask();
    EXPECT_EQ(
        tlLevel_setLevelIdsFromWildcardName(ids.get(), u"*Lev?l", model, true, false, TLSTRING_WILDCARD_LEVEL_FILENAME),
        0);
    // Library id 80 gives bit 79. The pattern takes a "*" at the front and a "?" for the single
    // letter between "Lev" and "l".
    EXPECT_EQ(setBits(ids.get()), (std::vector<UInt32>{79}));
}

TEST(LevelRangeStrings, RangeListsFromMasks)
{
    // The reverse of the builder above: each number is the bit plus the offset. Two neighbouring
    // bits already form a range, so {0, 1} with offset 1 becomes "1-2" and not "1,2", while {0, 2}
    // with offset 64 becomes "64,66".
    struct
    {
        std::vector<UInt32> bits;
        int offset;
        const char* text;
    } rows[] = {
        {{0, 1, 2, 4}, 1, "1-3,5"}, {{0, 1}, 1, "1-2"}, {{5}, 0, "5"}, {{1, 3, 4, 5, 9, 10}, 0, "1,3-5,9-10"},
        {{0, 2}, 64, "64,66"},
    };
    for (const auto& row : rows) {
        BitMaskOwner mask = maskOf(row.bits);
        TChar* text = nullptr;
        EXPECT_EQ(tlLevel_buildRangeStringFromMask(&text, mask.get(), row.offset), 0) << row.text;
        EXPECT_EQ(take(text), row.text);
    }
    // Thirty bits wide with none set: width alone does not make a selection, so there is no text
    // to build and the call fails.
    BitMaskOwner empty = newMask(30);
    // A deliberately invalid pointer value, to prove that the function sets the result to null on
    // failure rather than leaving it as it was. It must not be read or freed.
    TChar* text = reinterpret_cast<TChar*>(1);
    EXPECT_EQ(tlLevel_buildRangeStringFromMask(&text, empty.get(), 1), 0x8000);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(tlLevel_buildRangeStringFromMask(nullptr, empty.get(), 1), 0x8000);
}

TEST_F(LevelSelections, LevelRangeStringsWithAllAndTheCut)
{
    // Every code of the model's full mask, and with useAll "<ALL>".
    BitMask* full = tlLevel_createLevelCodeMask(model, true, false, false);
    TChar* text = nullptr;
    // The full code mask is compared with the one passed in, and equality gives the token. The
    // same mask with useAll false is written out as numbers.
    EXPECT_EQ(tlLevel_buildLevelCodeRangeString(&text, model, full, true, 0, false, false), 0);
    EXPECT_EQ(take(text), "<ALL>");
    EXPECT_EQ(tlLevel_buildLevelCodeRangeString(&text, model, full, false, 0, false, false), 0);
    EXPECT_NE(take(text), "<ALL>");
    // The id form compares with the full id mask including the attached
    // model's levels.
    BitMask* fullIds = tlLevel_createLevelIDMask(model, true, false, true);
    EXPECT_EQ(tlLevel_buildLevelIDRangeString(&text, model, fullIds, true, 0, false, false), 0);
    EXPECT_EQ(take(text), "<ALL>");
    tlLevel_destroyLevelMask(&fullIds);
    BitMask* ownIds = tlLevel_createLevelIDMask(model, true, false, false);
    // The mask lacks the attached model's levels, so it differs from the full id mask and useAll
    // has no effect.
    EXPECT_EQ(tlLevel_buildLevelIDRangeString(&text, model, ownIds, true, 0, false, false), 0);
    EXPECT_EQ(take(text), "1-68");  // the highest id 67 plus one bits
    tlLevel_destroyLevelMask(&ownIds);

    BitMaskOwner some = maskOf({1, 3, 5, 7, 9, 11, 13});
    EXPECT_EQ(tlLevel_buildLevelCodeRangeString(&text, model, some.get(), true, 0, false, false), 0);
    EXPECT_EQ(take(text), "1,3,5,7,9,11,13");
    // The limit counts characters and includes the three dots; 0 means no limit. For 10, "1,3,5,7"
    // takes 7 and the dots 3, which is exactly 10, whereas adding ",9" would make 12.
    EXPECT_EQ(tlLevel_buildLevelCodeRangeString(&text, model, some.get(), false, 10, false, false), 0);
    EXPECT_EQ(take(text), "1,3,5,7...");
    // The id form adds one to each bit, and the cut falls between whole members: "2,4,6,8,10..."
    // would take 13 characters against a limit of 12, so the 10 is dropped entirely instead of
    // being cut to 1.
    EXPECT_EQ(tlLevel_buildLevelIDRangeString(&text, model, some.get(), false, 12, false, false), 0);
    EXPECT_EQ(take(text), "2,4,6,8...");
    EXPECT_EQ(tlLevel_buildLevelCodeRangeString(&text, model, some.get(), false, 15, false, false), 0);
    EXPECT_EQ(take(text), "1,3,5,7,9,11,13");  // fits exactly

    BitMaskOwner empty = newMask(10);
    // An empty mask fails before useAll matters, and the text is null, so there is nothing to
    // free.
    EXPECT_EQ(tlLevel_buildLevelCodeRangeString(&text, model, empty.get(), true, 0, false, false), 0x8000);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(tlLevel_buildLevelIDRangeString(&text, model, empty.get(), true, 0, false, false), 0x8000);
    EXPECT_EQ(text, nullptr);
    tlLevel_destroyLevelMask(&full);
}

TEST_F(LevelSelections, NamesFromMasks)
{
    TChar* names = nullptr;
    // Bit 50 is a code that no level has, and 100 belongs to the attached model. The last argument
    // decides about codes without a level: false leaves them out, true writes the number, and the
    // names keep the order of the bits.
    BitMaskOwner codes = maskOf({0, 11, 13, 50, 100});
    EXPECT_EQ(tlLevel_buildNamesFromCodeMask(&names, codes.get(), model, false), 0);
    EXPECT_EQ(take(names), "Default,Road,Kerb,RefOnly");
    EXPECT_EQ(tlLevel_buildNamesFromCodeMask(&names, codes.get(), model, true), 0);
    EXPECT_EQ(take(names), "Default,Road,Kerb,50,RefOnly");
    BitMaskOwner ids = maskOf({0, 63, 89, 199});
    EXPECT_EQ(tlLevel_buildNamesFromIDMask(&names, ids.get(), model, false), 0);
    EXPECT_EQ(take(names), "Road,Default,RefOnly");
    EXPECT_EQ(tlLevel_buildNamesFromIDMask(&names, ids.get(), model, true), 0);
    // Bit 199 is written as 200, the id, not as the bit number.
    EXPECT_EQ(take(names), "Road,Default,RefOnly,200");
    BitMaskOwner unnamed = maskOf({150});
    // No name was found, yet the status is 0 with a null text. Callers must check the pointer as
    // well as the status.
    EXPECT_EQ(tlLevel_buildNamesFromIDMask(&names, unnamed.get(), model, false), 0);
    EXPECT_EQ(names, nullptr);
    EXPECT_EQ(tlLevel_buildNamesFromIDMask(&names, nullptr, model, true), 0x8000);
    EXPECT_EQ(tlLevel_buildNamesFromCodeMask(nullptr, codes.get(), model, true), 0x8000);
}

TEST_F(LevelSelections, CodesAndIdsConverted)
{
    // Each number is looked up and the results are gathered into ranges again: codes 11, 12, 13
    // and 1 belong to ids 1, 2, 3 and 65, hence "1-3,65". When nothing is left the status is still
    // 0 and the text is null.
    struct
    {
        const char16_t* list;
        bool toIds;
        const char* out;
    } rows[] = {
        {u"11-13, 1", true, "1-3,65"},   {u"12-12", true, "2"},  // equal ends: the one number
        {u"13-11", true, "<null>"},                              // reversed: nothing
        {u"11,50,12", true, "1-2"},                              // 50 has no level: left out
        {u"50,0", true, "64"},                                   // not the 0 of a failed look-up
        {u"1-2000000000,13", true, "3"},                         // the range beyond the bound passed over
        {u"1-3", false, "11-13"},        {u"65,99,66", false, "1-2"},
    };
    for (const auto& row : rows) {
        TChar* out = nullptr;
        EXPECT_EQ(tlLevel_convertCodeToIDString(&out, row.list, model, TLSTRING_WILDCARD_LEVEL_NONE, row.toIds), 0)
            << utf8(row.list);
        EXPECT_EQ(take(out), row.out) << utf8(row.list);
    }
    EXPECT_EQ(tlLevel_convertCodeToIDString(nullptr, u"1", model, TLSTRING_WILDCARD_LEVEL_NONE, true), 0x8000);
}

TEST(LevelSummary, WhatTheDialogShows)
{
    // A selection made of numbers and ranges is replaced by its counts: none selected gives
    // <NONE>, all selected gives <ALL>, anything between gives "3 of 10 selected levels". Other
    // text, such as a wildcard, a token or "1.5", is shown as it stands whatever the counts are.
    struct
    {
        const char* selection;
        int selected;
        int total;
        const char* out;
    } rows[] = {
        {"1-3", 3, 10, "3 of 10 selected levels"},
        {"1-10", 0, 10, "<NONE>"},
        {"1-10", 10, 10, "<ALL>"},
        {"A*", 3, 10, "A*"},
        {"<ALL>", 3, 10, "<ALL>"},
        {"<NONE>", 3, 10, "<NONE>"},
        {"1.5", 3, 10, "1.5"},
    };
    for (const auto& row : rows) {
        char out[64] = "x";
        EXPECT_EQ(tlLevel_getUserSummaryString(out, row.selection, sizeof out, row.selected, row.total), 0);
        EXPECT_STREQ(out, row.out);
    }
    char small[8] = "";
    // The size includes the terminating zero, so 8 leaves seven characters. Cutting the text is
    // not an error and the status stays 0.
    EXPECT_EQ(tlLevel_getUserSummaryString(small, "1-3", sizeof small, 3, 10), 0);
    EXPECT_STREQ(small, "3 of 10");
    // The size passed is 4 although the buffer holds 8, which shows that the argument sets the
    // limit, here three characters and the terminator.
    EXPECT_EQ(tlLevel_getUserSummaryString(small, "ROADS*", 4, 3, 10), 0);
    EXPECT_STREQ(small, "ROA");
    EXPECT_EQ(tlLevel_getUserSummaryString(nullptr, "1", 8, 1, 2), 0x8000);
    EXPECT_EQ(tlLevel_getUserSummaryString(small, nullptr, 8, 1, 2), 0x8000);
    EXPECT_EQ(tlLevel_getUserSummaryString(small, "1", 0, 1, 2), 0x8000);
}

TEST_F(LevelSelections, CheckingALevelList)
{
    // Each number is tried both as a code and as an id, and each hit is counted separately: in
    // "1-3" the codes 1 and 2 exist and the ids 1, 2 and 3, giving 2 and 3. The values column
    // counts what was read, found or not. A limit of 0 means none; otherwise checking stops at the
    // first value past the limit, so a limit of 1 reads two.
    struct
    {
        const char16_t* list;
        bool refs;
        size_t maxValues;
        int codes, ids, names;
        size_t values;
    } rows[] = {
        {u"1-3", false, 0, 2, 3, 0, 3},  // ids 1 to 3; codes 1 and 2
        {u"2", false, 0, 1, 1, 0, 1},
        {u"1-5", false, 0, 2, 3, 0, 5},
        {u"4-4", false, 0, 0, 0, 0, 1},
        {u"1-3", false, 2, 2, 3, 0, 3},  // the third value is the one beyond the limit
        {u"1-3", false, 1, 2, 2, 0, 2},  // stops inside the range
        {u"1-1000000", false, 2, 2, 3, 0, 3},
        {u"1,2,3,65", false, 2, 2, 3, 0, 3},
        {u"1-2000000000", false, 0, 0, 0, 0, 1},  // beyond the bound: no value looked up
        {u"1,,2", false, 0, 1, 1, 0, 1},          // reading stops at an empty member
        {u"Road, Kerb , Nowhere, RefOnly", false, 0, 0, 0, 2, 4},
        {u"Road, Kerb , Nowhere, RefOnly", true, 0, 0, 0, 3, 4},
        {u"90", false, 0, 0, 0, 0, 1},
        {u"90", true, 0, 0, 1, 0, 1},   // an id of the attached model
        {u"100", true, 0, 1, 0, 0, 1},  // a code of the attached model
        {u"89-90", true, 0, 0, 1, 0, 2},
    };
    for (const auto& row : rows) {
        // Start values that no row expects, so a counter the function fails to write shows up as a
        // mismatch.
        int codes = -1, ids = -1, names = -1;
        size_t values = 99;
        EXPECT_EQ(tlLevel_checkLevelListString(row.list, model, &codes, &ids, &names, false, row.refs, &values,
                                               row.maxValues),
                  0)
            << utf8(row.list);
        EXPECT_EQ(codes, row.codes) << utf8(row.list) << " max " << row.maxValues;
        EXPECT_EQ(ids, row.ids) << utf8(row.list) << " max " << row.maxValues;
        EXPECT_EQ(names, row.names) << utf8(row.list);
        EXPECT_EQ(values, row.values) << utf8(row.list) << " max " << row.maxValues;
    }
    // An empty list is an error, but the counter is still reset from 7 to 0. The other counters
    // may be null as long as one is given; the last call passes none and fails although its list
    // is valid.
    int ids = 7;
    EXPECT_EQ(tlLevel_checkLevelListString(u"", model, nullptr, &ids, nullptr, false, false, nullptr, 0), 0x8000);
    EXPECT_EQ(ids, 0);
    EXPECT_EQ(tlLevel_checkLevelListString(u"1", model, nullptr, nullptr, nullptr, false, false, nullptr, 0), 0x8000);
}

TEST_F(LevelSelections, LevelListWithItsColumnsAndUsedMarks)
{
    int count = -1;
    // The arguments after the model are the column count, library levels, attached models' levels,
    // used marks and the row count. Four columns hold name, code, description and mark.
    ListModel* list = tlLevel_createLevelList(model, 4, false, true, true, &count);
    ASSERT_NE(list, nullptr);
    // One row per name: the model's seven, then the attached model's
    // RefOnly (its Kerb is listed already).
    EXPECT_EQ(count, 8);
    // Fatal on a wrong count, because the next line reads row 7 directly.
    ASSERT_EQ(mdlListModel_getRowCount(list), 8);
    EXPECT_EQ(cellText(list, 7, 0), "RefOnly");
    int road = rowOf(list, u"Road"), centre = rowOf(list, u"RoadCentre"), kerb = rowOf(list, u"Kerb"),
        walls = rowOf(list, u"Walls");
    ASSERT_GE(road, 0);
    EXPECT_EQ(cellText(list, road, 1), "11");
    // The code cell carries a 32-bit integer as well as its text, so the value can be read without
    // parsing the text.
    MSValueDescr code;
    mdlListCell_getValue(mdlListModel_getCellAtIndexes(list, road, 1), code);
    EXPECT_EQ(code.GetFormatType(), VALUEFMT_Int32);
    EXPECT_EQ(code.GetLong(), 11);
    EXPECT_EQ(cellText(list, road, 2), "Road edges");
    EXPECT_EQ(cellText(list, rowOf(list, u"NoCode"), 1), "");
    // Used levels: every cell bold, column 3 the icon and " "; a level used
    // only in the attached model marks the row listed from the model; a
    // deleted element does not count.
    for (int row : {centre, kerb}) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(list, row, column)), 3) << row;
        UInt32 type = 0;
        int icon = 0;
        mdlListCell_getIcon(mdlListModel_getCellAtIndexes(list, row, 3), &type, &icon);
        EXPECT_EQ(type, RTYPE_Icon);
        EXPECT_EQ(icon, -77);
        EXPECT_EQ(cellText(list, row, 3), " ");
    }
    // Road has no element at all, and Walls has only the deleted one, so both rows must look
    // unused.
    for (int row : {road, walls}) {
        EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(list, row, 0)), 0);
        UInt32 type = 0;
        int icon = 0;
        mdlListCell_getIcon(mdlListModel_getCellAtIndexes(list, row, 3), &type, &icon);
        EXPECT_EQ(icon, 0);
        EXPECT_EQ(cellText(list, row, 3), "");
    }
    mdlListModel_destroy(list, true);
}

TEST_F(LevelSelections, LevelListLayoutsAndSources)
{
    // Two columns: the description beside the name; without refs the
    // attached model's levels are missing.
    int count = 0;
    // With two columns the code is left out, so the description moves to column 1. Used levels are
    // still bold, although there is no column for the icon.
    ListModel* two = tlLevel_createLevelList(model, 2, false, false, true, &count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(cellText(two, rowOf(two, u"Walls"), 1), "Outer walls");
    EXPECT_LT(rowOf(two, u"RefOnly"), 0);
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(two, rowOf(two, u"RoadCentre"), 1)), 3);
    mdlListModel_destroy(two, true);
    // Three columns: code and description, no mark column; a level used
    // only in the attached model is not marked in a list without the mark
    // column.
    ListModel* three = tlLevel_createLevelList(model, 3, false, true, true, nullptr);
    int centre = rowOf(three, u"RoadCentre"), kerb = rowOf(three, u"Kerb");
    EXPECT_EQ(cellText(three, centre, 1), "12");
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(three, centre, 2)), 3);
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(three, kerb, 0)), 0);
    mdlListModel_destroy(three, true);
    // Without markUsed nothing is marked.
    ListModel* plain = tlLevel_createLevelList(model, 4, false, false, false, nullptr);
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(plain, rowOf(plain, u"RoadCentre"), 0)), 0);
    EXPECT_EQ(cellText(plain, rowOf(plain, u"RoadCentre"), 3), "");
    mdlListModel_destroy(plain, true);
    // Library levels with their code and description.
    addLibrary();
    // Eight rows are the model's seven levels and LibLevel. Attached models are switched off here,
    // so RefOnly is not among them.
    ListModel* withLibs = tlLevel_createLevelList(model, 3, true, false, false, &count);
    EXPECT_EQ(count, 8);
    int lib = rowOf(withLibs, u"LibLevel");
    ASSERT_GE(lib, 0);
    EXPECT_EQ(cellText(withLibs, lib, 1), "20");
    EXPECT_EQ(cellText(withLibs, lib, 2), "From the library");
    mdlListModel_destroy(withLibs, true);
    // No columns or no model gives no list, and the count, 8 from the list before, ends up as 0.
    EXPECT_EQ(tlLevel_createLevelList(model, 0, false, false, false, &count), nullptr);
    EXPECT_EQ(tlLevel_createLevelList(nullptr, 2, false, false, false, &count), nullptr);
    EXPECT_EQ(count, 0);
}

}  // namespace
