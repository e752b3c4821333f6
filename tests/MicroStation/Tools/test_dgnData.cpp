// The branding, drawing-scale and multi-scale records that design files
// carry in their data blocks.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <string>
#include <vector>

#include "dgnData.h"
#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlData.h"

namespace {

using testSupport::utf8;
using Bytes = std::vector<byte>;

struct Records : ::testing::Test
{
    void SetUp() override
    {
        std::setlocale(LC_ALL, "en_US.UTF-8");
        dgnhost_resetActiveModel();
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        std::setlocale(LC_ALL, "C");
    }
};

Bytes storedBlock(int id)
{
    UInt32 length = 0;
    byte* data = tlData_ConstructRawDataFromFile(&length, id, nullptr);
    if (!data)
        return {};
    Bytes out(data, data + length);
    dlmSystem_mdlFree(data);
    return out;
}

void store(int id, const Bytes& bytes)
{
    tlData_StoreDataInDesignFile(id, bytes.data(), static_cast<UInt32>(bytes.size()));
}

// A text item as the layout has it: tag, 2-byte length, the bytes and a NUL.
Bytes textItem(int tag, const std::string& bytes, int lengthField = -1)
{
    const int n = lengthField < 0 ? static_cast<int>(bytes.size()) : lengthField;
    Bytes out;
    out.reserve(bytes.size() + 4);
    for (byte b : {static_cast<byte>(tag), static_cast<byte>(n & 0xFF), static_cast<byte>(n >> 8)})
        out.push_back(b);
    for (char c : bytes)
        out.push_back(static_cast<byte>(c));
    out.push_back(0);
    return out;
}

Bytes scaleItem(double scale)
{
    Bytes out{1, 8, 0};
    byte* block = nullptr;
    UInt32 length = 0;
    tlData_insertDouble(&block, &length, &scale);
    out.insert(out.end(), block, block + length);
    dlmSystem_mdlFree(block);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string take(TChar*& text)
{
    std::string out = text ? utf8(text) : "<null>";
    dlmSystem_mdlFree(text);
    text = nullptr;
    return out;
}

// File positions of the type-66 elements of the active model.
std::vector<UInt32> chunkPositions()
{
    std::vector<UInt32> out;
    ScanCriteriaP scan = mdlScanCriteria_create();
    mdlScanCriteria_setModel(scan, mdlModelRef_getActive());
    mdlScanCriteria_addSingleElementTypeTest(scan, ELMTYPE_ApplicationData);
    mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, true, false);
    UInt32 pos;
    int count;
    while (mdlScanCriteria_scan(scan, &pos, 1, &count, nullptr) == ELEMENTS_RETURNED)
        out.push_back(pos);
    mdlScanCriteria_free(scan);
    return out;
}

}  // namespace

TEST_F(Records, BrandingWithADatabaseAndAStandardHoldsTags4And9AndIsNoDiscipline)
{
    ASSERT_EQ(dgnData_storeDisciplineInDGN(u"Roads", nullptr, u"RoadsDB", nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(storedBlock(DGNDATA_ID_DISCIPLINE), join({textItem(4, "RoadsDB"), textItem(9, "Roads")}));

    TChar *standard = nullptr, *discipline = nullptr, *database = nullptr;
    int isDiscipline = -1;
    EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, &standard, &discipline, &database, nullptr, nullptr, nullptr,
                                            nullptr, &isDiscipline),
              0);
    EXPECT_EQ(take(standard), "Roads");
    EXPECT_EQ(take(discipline), "<null>");
    EXPECT_EQ(take(database), "RoadsDB");
    EXPECT_EQ(isDiscipline, 0);
}

TEST_F(Records, BrandingWithADisciplineAndADatabaseIsADisciplineAndKeepsEveryList)
{
    ASSERT_EQ(dgnData_storeDisciplineInDGN(u"Std", u"Civil", u"DB", u"A,B", u"1,2", u"t1,t2", u"c1,c2"), 0);
    TChar* texts[7] = {};
    int isDiscipline = 0;
    EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, &texts[0], &texts[1], &texts[2], &texts[3], &texts[4], &texts[5],
                                            &texts[6], &isDiscipline),
              0);
    std::vector<std::string> got;
    for (TChar*& t : texts)
        got.push_back(take(t));
    EXPECT_EQ(got, (std::vector<std::string>{"Std", "Civil", "DB", "A,B", "1,2", "t1,t2", "c1,c2"}));
    EXPECT_EQ(isDiscipline, 1);

    // Nothing asked for: 0 and nothing touched.
    EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            &isDiscipline),
              0);
    // Nothing given: nothing stored.
    EXPECT_EQ(dgnData_storeDisciplineInDGN(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0x8000);
    EXPECT_FALSE(storedBlock(DGNDATA_ID_DISCIPLINE).empty());
}

TEST_F(Records, AMissingRecordGives0x8000AndLeavesTheOutputsAlone)
{
    double scale = 7.0;
    TChar list[DGNDATA_MULTISCALE_SIZE] = u"kept";
    TChar marker[] = u"mine";
    TChar* standard = marker;
    int isDiscipline = 5;
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0x8000);
    EXPECT_EQ(dgnData_readMultiScaleFromDGN(list, nullptr), 0x8000);
    EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, &standard, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            &isDiscipline),
              0x8000);
    EXPECT_EQ(scale, 7.0);
    EXPECT_EQ(utf8(list), "kept");
    EXPECT_EQ(standard, marker);
    EXPECT_EQ(isDiscipline, 5);

    // A drawing-scale record holding only a list is no scale either.
    store(DGNDATA_ID_DRAWING_SCALE, textItem(2, "10, 20"));
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0x8000);
    EXPECT_EQ(scale, 7.0);
}

TEST_F(Records, ScaleRecordsAreType66ChunksRewrittenInPlace)
{
    ASSERT_EQ(dgnData_storeDrawingScaleInDGN(50.0), 0);
    EXPECT_EQ(storedBlock(DGNDATA_ID_DRAWING_SCALE), scaleItem(50.0));
    const std::vector<UInt32> first = chunkPositions();
    ASSERT_EQ(first.size(), 1u);

    ASSERT_EQ(dgnData_storeDrawingScaleInDGN(250.0), 0);
    EXPECT_EQ(chunkPositions(), first);
    double scale = 0.0;
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0);
    EXPECT_EQ(scale, 250.0);

    ASSERT_EQ(dgnData_storeMultiScaleInDGN(u"50.00000, 100.00000"), 0);
    EXPECT_EQ(storedBlock(DGNDATA_ID_MULTI_SCALE), textItem(2, "50.00000, 100.00000"));
    TChar list[DGNDATA_MULTISCALE_SIZE] = {};
    EXPECT_EQ(dgnData_readMultiScaleFromDGN(list, nullptr), 0);
    EXPECT_EQ(utf8(list), "50.00000, 100.00000");
    EXPECT_EQ(chunkPositions().size(), 2u);

    EXPECT_EQ(dgnData_deleteDrawingScaleInDGN(), 0);
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0x8000);
    EXPECT_EQ(dgnData_deleteMultiScaleInDGN(), 0);
    EXPECT_EQ(dgnData_readMultiScaleFromDGN(list, nullptr), 0x8000);
    EXPECT_TRUE(chunkPositions().empty());
}

TEST_F(Records, ItemsAreReadInAnyOrderAndTheLaterOfTwoWins)
{
    store(DGNDATA_ID_DRAWING_SCALE, join({textItem(2, "10, 20"), scaleItem(50.0)}));
    double scale = 0.0;
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0);
    EXPECT_EQ(scale, 50.0);

    store(DGNDATA_ID_DRAWING_SCALE, join({scaleItem(50.0), scaleItem(75.0)}));
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0);
    EXPECT_EQ(scale, 75.0);

    store(DGNDATA_ID_DISCIPLINE, join({textItem(9, "Old"), textItem(4, "DB"), textItem(9, "New")}));
    TChar* standard = nullptr;
    EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, &standard, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr),
              0);
    EXPECT_EQ(take(standard), "New");
}

TEST_F(Records, TheWalkEndsAtWhatCannotBeRead)
{
    struct Case
    {
        const char* what;
        Bytes block;
        const char* standard;  // what the standard output holds after the read
        int result;
    } cases[] = {
        {"a text without its NUL", Bytes{9, 3, 0, 'A', 'B', 'C'}, "<null>", 0x8000},
        {"an item head cut short", join({textItem(9, "Std"), Bytes{4, 5}}), "Std", 0},
        {"an unknown tag ends the walk", join({textItem(4, "DB"), Bytes{42, 2, 0, 'x', 0}, textItem(9, "Std")}),
         "<null>", 0},
        {"a NUL beyond the length field", textItem(9, "Standard", 3), "Sta", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store(DGNDATA_ID_DISCIPLINE, c.block);
        TChar *standard = nullptr, *database = nullptr;
        EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, &standard, nullptr, &database, nullptr, nullptr, nullptr,
                                                nullptr, nullptr),
                  c.result);
        EXPECT_EQ(take(standard), c.standard);
        take(database);
    }
    // A double that runs past the block is no scale.
    store(DGNDATA_ID_DRAWING_SCALE, Bytes{1, 8, 0, 0, 0, 0});
    double scale = 3.0;
    EXPECT_EQ(dgnData_readDrawingScaleFromDGN(&scale, nullptr), 0x8000);
    EXPECT_EQ(scale, 3.0);
}

TEST_F(Records, ATextLengthCountsTheBytesOfTheConvertedText)
{
    ASSERT_EQ(dgnData_storeDisciplineInDGN(u"Z\u00fcrich", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(storedBlock(DGNDATA_ID_DISCIPLINE), textItem(9, "Z\xc3\xbcrich"));  // 7 bytes, 6 characters
    TChar* standard = nullptr;
    EXPECT_EQ(dgnData_readDisciplineFromDGN(nullptr, &standard, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr),
              0);
    EXPECT_EQ(take(standard), "Z\xc3\xbcrich");
}

TEST_F(Records, ALongMultiScaleListReadsBackUpToItsLastWholeMember)
{
    // 300 characters: "1000.00000, 1001.00000, ..." (10 characters a member, 2 between).
    std::string list;
    for (int i = 0; list.size() < 300; ++i)
        list += (i ? ", " : "") + std::to_string(1000 + i) + ".00000";
    list.resize(300);
    ASSERT_EQ(dgnData_storeMultiScaleInDGN(testSupport::wide(list).c_str()), 0);
    TChar read[DGNDATA_MULTISCALE_SIZE] = {};
    EXPECT_EQ(dgnData_readMultiScaleFromDGN(read, nullptr), 0);
    // The 22nd member would end at 262: the list ends with the 21st, at 250.
    EXPECT_EQ(utf8(read), list.substr(0, 250));
    EXPECT_EQ(utf8(read).substr(240), "1020.00000");
}

TEST(ScaleListCut, CutsAfterTheLastWholeMember)
{
    struct Case
    {
        const char16_t* list;
        int max;
        const char* expected;
    } cases[] = {
        {u"10, 20, 30", 10, "10, 20, 30"},  // fits
        {u"10, 20, 300", 10, "10, 20"},     // "30" would be another scale
        {u"10, 20, 30", 6, "10, 20"},       // the limit falls on the separator
        {u"12345", 3, ""},                  // no whole member
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.list));
        std::u16string text = c.list;
        dgnData_cutScaleList(text.data(), c.max);
        EXPECT_EQ(utf8(text.c_str()), c.expected);
    }
}

TEST_F(Records, ATextTooLongForItsLengthFieldIsLeftOut)
{
    const std::u16string huge(70000, u'x');
    ASSERT_EQ(dgnData_storeDisciplineInDGN(u"Std", nullptr, nullptr, huge.c_str(), nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(storedBlock(DGNDATA_ID_DISCIPLINE), textItem(9, "Std"));
}
