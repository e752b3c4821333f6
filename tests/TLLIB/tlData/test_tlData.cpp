// Data blocks stored as application elements of a model, their disk copies,
// and the encoders and decoders of the values inside blocks.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "dlmSystem.h"
#include "mdlElement.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlScanCriteria.h"
#include "mdlScanCriteriaDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlData.h"

namespace fs = std::filesystem;

namespace {

using testSupport::wide;

// Checks how tlData cuts a block into type-66 elements of a model, rewrites and rejoins them,
// copies blocks to disk and encodes single values. Model tests store through the library, then
// compare the raw elements found by appElements and the joined bytes from readBlock. addChunk goes
// around the store and writes elements directly, which allows wrong orders, gaps and foreign
// elements. These calls share the active model, which the DataBlocks fixture resets before and
// after each of its tests. The encoding tests append values to a growing block, then decode them
// in the same order through one moving offset.
struct ChunkInfo
{
    // The file position serves to read the element and, later, to show that a rewrite stayed in
    // place.
    UInt32 pos;
    UInt64 id;
    std::vector<byte> record;  // the whole element record
};

// Every type-66 element of the model that is not deleted, in file order.
std::vector<ChunkInfo> appElements(DgnModelRefP model = nullptr)
{
    if (!model)
        model = mdlModelRef_getActive();
    std::vector<ChunkInfo> out;
    ScanCriteriaP scan = mdlScanCriteria_create();
    mdlScanCriteria_setModel(scan, model);
    mdlScanCriteria_addSingleElementTypeTest(scan, ELMTYPE_ApplicationData);
    mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, true, false);
    // An element's size is known only after reading it, so the buffer has room for the largest one
    // and is reused for the whole scan.
    std::vector<byte> buf(MAX_ELEMENT_SIZE);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    UInt32 pos;
    int count;
    // Room for one position is passed, so each call yields one element, and any other status ends
    // the loop.
    while (mdlScanCriteria_scan(scan, &pos, 1, &count, nullptr) == ELEMENTS_RETURNED) {
        EXPECT_EQ(mdlElement_read(el, model, pos), SUCCESS);
        // Only the element's real size is copied, which keeps leftovers of a longer, earlier
        // element out of the record.
        out.push_back({pos, el->ehdr.uniqueId, std::vector<byte>(buf.begin(), buf.begin() + mdlElement_size(el))});
    }
    mdlScanCriteria_free(scan);
    return out;
}

std::vector<byte> pattern(size_t n, int seed)
{
    std::vector<byte> v(n);
    // The bytes repeat every 251 positions. Since 65535 = 261 * 251 + 24, the second chunk starts
    // at another point of the cycle than the first, so swapped or repeated chunks change the data.
    for (size_t i = 0; i < n; ++i)
        v[i] = static_cast<byte>((i * 7 + seed) % 251);
    return v;
}

std::vector<byte> readBlock(int id, DgnModelRefP model = nullptr)
{
    // This must start at zero, because the library adds the block's size to the value it finds
    // here.
    UInt32 length = 0;
    byte* data = tlData_ConstructRawDataFromFile(&length, id, model);
    // An empty vector stands for a block that is absent or cannot be joined.
    if (!data)
        return {};
    std::vector<byte> out(data, data + length);
    // The library allocated the data, and the caller has to release it with dlmSystem_mdlFree.
    dlmSystem_mdlFree(data);
    return out;
}

// Low byte first: 0xFF, 0x4E gives 0x4EFF.
UInt16 u16(const std::vector<byte>& r, int at) { return static_cast<UInt16>(r[at] | r[at + 1] << 8); }
UInt32 u32(const std::vector<byte>& r, int at)
{
    // The top byte is made unsigned before the shift, as a value of 0x80 or more would otherwise
    // move into the sign bit of an int.
    return r[at] | r[at + 1] << 8 | r[at + 2] << 16 | static_cast<UInt32>(r[at + 3]) << 24;
}

// A chunk element written by hand (another application's element, a
// damaged block).
UInt32 addChunk(int level, int signature, int blockId, int index, const std::vector<byte>& data)
{
    std::vector<byte> buf(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    // Sizes count 16-bit words: 42 header bytes plus the data, rounded up. Nine data bytes make
    // 51, so (9 + 43) / 2 = 26 words.
    UInt32 words = (static_cast<UInt32>(data.size()) + 43) / 2;
    el->ehdr.type = ELMTYPE_ApplicationData;
    el->ehdr.elementSize = words;
    // With the attribute offset equal to the size, no attributes follow the data.
    el->ehdr.attrOffset = words;
    el->ehdr.level = level;
    el->appData.signature = static_cast<UInt16>(signature);
    el->appData.blockId = static_cast<UInt16>(blockId);
    el->appData.chunkIndex = static_cast<UInt16>(index);
    el->appData.chunkLength = static_cast<UInt16>(data.size());
    // The buffer was zeroed, so the padding byte after data of odd length is 0.
    std::memcpy(buf.data() + 42, data.data(), data.size());
    // The result is the element's file position, which a test can use to mark that element
    // unreadable.
    return mdlElement_add(el);
}

struct DataBlocks : ::testing::Test
{
    // Tests count the elements in the model, so each one has to start without chunks from another.
    void SetUp() override { dgnhost_resetActiveModel(); }
    void TearDown() override { dgnhost_resetActiveModel(); }
};

}  // namespace

TEST_F(DataBlocks, OneByteBlockIsOneChunkElementOfTheDocumentedLayout)
{
    byte value = 0xAB;
    tlData_StoreDataInDesignFile(18, &value, 1);
    auto els = appElements();
    // This is an ASSERT because els[0] is used next and must exist.
    ASSERT_EQ(els.size(), 1u);
    const auto& r = els[0].record;
    ASSERT_EQ(r.size(), 44u);      // 22 words: 42 + 1 bytes, rounded up
    EXPECT_EQ(u16(r, 0), 66);      // type
    EXPECT_EQ(u16(r, 2), 0);       // no flags: not graphic
    EXPECT_EQ(u32(r, 4), 22u);     // size in words
    EXPECT_EQ(u32(r, 8), 22u);     // attribute offset = size
    EXPECT_EQ(u32(r, 12), 20u);    // level
    EXPECT_EQ(u16(r, 32), 20223);  // signature
    EXPECT_EQ(u16(r, 34), 0);
    EXPECT_EQ(u16(r, 36), 18);  // block id
    EXPECT_EQ(u16(r, 38), 0);   // chunk index
    EXPECT_EQ(u16(r, 40), 1);   // chunk length
    EXPECT_EQ(r[42], 0xAB);
    EXPECT_EQ(r[43], 0);  // padding
    // The chunk length decides how much is returned, so the padding byte does not show up in the
    // block.
    EXPECT_EQ(readBlock(18), std::vector<byte>{0xAB});
    EXPECT_EQ(tlData_doesDataExist(18, nullptr), 1);
    EXPECT_EQ(tlData_doesDataExist(17, nullptr), 0);
}

TEST_F(DataBlocks, BlocksSplitIntoChunksOfAtMost65535Bytes)
{
    struct Case
    {
        size_t size;
        // 65535 is the most the 16-bit length field can hold. For 140000 bytes two full chunks
        // take 131070 and leave 8930.
        std::vector<UInt16> lengths;
    } cases[] = {{65535, {65535}}, {65536, {65535, 1}}, {140000, {65535, 65535, 8930}}};
    int id = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto data = pattern(c.size, id);
        tlData_StoreDataInDesignFile(id, data.data(), static_cast<UInt32>(data.size()));
        std::vector<UInt16> lengths, indices;
        // Blocks of the earlier cases stay in the model, so the elements are filtered by the id at
        // offset 36.
        for (const auto& e : appElements())
            if (u16(e.record, 36) == id) {
                lengths.push_back(u16(e.record, 40));
                indices.push_back(u16(e.record, 38));
                // A full chunk takes (65535 + 43) / 2 = 32789 words, the one-byte chunk 22.
                EXPECT_EQ(u32(e.record, 4), (u16(e.record, 40) + 43u) / 2);
            }
        EXPECT_EQ(lengths, c.lengths);
        // Indices count from 0 and follow the order of the elements in the file.
        for (size_t i = 0; i < indices.size(); ++i)
            EXPECT_EQ(indices[i], i);
        EXPECT_EQ(readBlock(id), data);
        ++id;
    }
}

TEST_F(DataBlocks, RewritesInPlaceDeletesLeftoversAndAddsTheRest)
{
    auto big = pattern(140000, 1);
    tlData_StoreDataInDesignFile(12, big.data(), static_cast<UInt32>(big.size()));
    // These positions and ids are the reference for the three rewrites that follow.
    auto before = appElements();
    ASSERT_EQ(before.size(), 3u);

    // The same size again: the same elements rewritten, nothing added.
    auto big2 = pattern(140000, 2);
    // The new pattern has another seed, so old bytes left in place would be noticed.
    tlData_StoreDataInDesignFile(12, big2.data(), static_cast<UInt32>(big2.size()));
    auto same = appElements();
    ASSERT_EQ(same.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(same[i].pos, before[i].pos);
        EXPECT_EQ(same[i].id, before[i].id);
    }
    EXPECT_EQ(readBlock(12), big2);

    // Shrinking to one chunk rewrites the first element and deletes the others.
    auto small = pattern(10, 3);
    tlData_StoreDataInDesignFile(12, small.data(), 10);
    // The scan passes over deleted elements, so just the rewritten first one is counted.
    auto shrunk = appElements();
    ASSERT_EQ(shrunk.size(), 1u);
    EXPECT_EQ(shrunk[0].pos, before[0].pos);
    EXPECT_EQ(shrunk[0].id, before[0].id);
    EXPECT_EQ(readBlock(12), small);

    // Growing again rewrites the first and adds two.
    tlData_StoreDataInDesignFile(12, big.data(), static_cast<UInt32>(big.size()));
    auto grown = appElements();
    ASSERT_EQ(grown.size(), 3u);
    EXPECT_EQ(grown[0].pos, before[0].pos);
    // The added chunks land behind the old third one: the places of the deleted elements are not
    // used again.
    EXPECT_GT(grown[1].pos, before[2].pos);
    EXPECT_EQ(readBlock(12), big);
}

TEST_F(DataBlocks, EmptyStoreKeepsTheBlockAndDetachRemovesIt)
{
    auto data = pattern(100, 4);
    tlData_StoreDataInDesignFile(10, data.data(), 100);
    auto other = pattern(5, 5);
    tlData_StoreDataInDesignFile(11, other.data(), 5);
    // A length of 0 is ignored rather than stored as an empty block, so removing a block takes
    // tlData_detachAllData.
    tlData_StoreDataInDesignFile(10, data.data(), 0);
    EXPECT_EQ(readBlock(10), data);

    tlData_detachAllData(10);
    EXPECT_EQ(tlData_doesDataExist(10, nullptr), 0);
    UInt32 length = 0;
    EXPECT_EQ(tlData_ConstructRawDataFromFile(&length, 10, nullptr), nullptr);
    // When nothing is found, the caller's length is not changed.
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(readBlock(11), other);  // another id is untouched
    EXPECT_EQ(appElements().size(), 1u);
}

TEST_F(DataBlocks, OnlyChunksOfTheSignatureOnLevel20AndTheIdAreFound)
{
    auto mine = pattern(7, 6);
    // Each of these two elements has the right block id and misses on a single field, the
    // signature here and the level in the next, so both tests must be made.
    addChunk(20, 12345, 40, 0, pattern(9, 1));  // another application's element
    addChunk(21, 20223, 40, 0, pattern(9, 2));  // not on level 20
    // Were one of the foreign elements taken for an old chunk, the store would overwrite it and
    // the count below would be 2 instead of 3.
    tlData_StoreDataInDesignFile(40, mine.data(), 7);
    EXPECT_EQ(readBlock(40), mine);
    // The store reused none of them.
    EXPECT_EQ(appElements().size(), 3u);
    EXPECT_EQ(tlData_doesDataExist(70000, nullptr), 0);  // ids beyond 16 bits never match
    EXPECT_EQ(tlData_doesDataExist(-1, nullptr), 0);
}

TEST_F(DataBlocks, AnUnreadableElementBeforeTheChunksIsPassedOver)
{
    // This element carries the right id and comes first in the file, so the search meets it before
    // the good chunk. Its index 5 would also break the sequence if it were read.
    UInt32 damaged = addChunk(20, 20223, 41, 5, pattern(3, 1));
    auto mine = pattern(5, 2);
    addChunk(20, 20223, 41, 0, mine);
    // A failed read must skip one element and not end the scan, or block 41 would seem to be
    // absent.
    ASSERT_EQ(dgnhost_setElementUnreadable(mdlModelRef_getActive(), damaged, true), SUCCESS);
    EXPECT_EQ(tlData_doesDataExist(41, nullptr), 1);
    EXPECT_EQ(readBlock(41), mine);
}

TEST_F(DataBlocks, ChunksJoinInIndexOrderAndABrokenSequenceDoesNotRead)
{
    auto a = pattern(4, 1), b = pattern(3, 2), c = pattern(2, 3);
    // Index 1 is written ahead of index 0, so joining in file order would give the wrong bytes.
    addChunk(20, 20223, 50, 1, b);
    addChunk(20, 20223, 50, 0, a);
    std::vector<byte> joined = a;
    joined.insert(joined.end(), b.begin(), b.end());
    EXPECT_EQ(readBlock(50), joined);

    // Block 51 has the indices 0 and 2, block 52 has 0 twice. Neither counts up from 0 without a
    // gap or a repeat, so no partial data is returned.
    addChunk(20, 20223, 51, 0, a);  // index 1 missing
    addChunk(20, 20223, 51, 2, c);
    addChunk(20, 20223, 52, 0, a);  // index 0 twice
    addChunk(20, 20223, 52, 0, b);
    for (int id : {51, 52}) {
        UInt32 length = 0;
        EXPECT_EQ(tlData_ConstructRawDataFromFile(&length, id, nullptr), nullptr) << id;
        EXPECT_EQ(length, 0u);
        // Existence means that a matching chunk was found, not that the block can be read. A
        // caller still has to check the pointer it gets from the read.
        EXPECT_EQ(tlData_doesDataExist(id, nullptr), 1) << id;
    }
}

TEST_F(DataBlocks, ReadFromAnotherModelAndAfterSavingTheFile)
{
    testSupport::TempDir temp("tldata");
    const fs::path& dir = temp.path();
    auto file = (dir / "blocks.dgn").string();
    auto data = pattern(70000, 9);
    tlData_StoreDataInDesignFile(18, data.data(), static_cast<UInt32>(data.size()));
    ASSERT_EQ(dgnhost_saveDesignFile(wide(file).c_str(), 0), SUCCESS);
    DgnModelRefP master = mdlModelRef_getActive();

    // The reset drops the block from memory, so what is read after opening must come from the
    // saved file.
    dgnhost_resetActiveModel();
    EXPECT_EQ(tlData_doesDataExist(18, nullptr), 0);
    ASSERT_EQ(dgnhost_openDesignFile(wide(file).c_str(), nullptr, true), SUCCESS);
    EXPECT_EQ(readBlock(18), data);

    // A second model holds its own blocks; the model argument chooses.
    DgnModelRefP other = dgnhost_createModel(nullptr);
    ASSERT_NE(other, nullptr);
    // Block 18 is in the opened model, and a search in the other one must not fall back to it.
    EXPECT_EQ(tlData_doesDataExist(18, other), 0);
    UInt32 length = 5;  // the length found is added to what the caller has
    byte* got = tlData_ConstructRawDataFromFile(&length, 18, mdlModelRef_getActive());
    ASSERT_NE(got, nullptr);
    // The 5 already in the variable plus the 70000 bytes of the block. A caller that wants the
    // size alone must pass 0.
    EXPECT_EQ(length, 70005u);
    dlmSystem_mdlFree(got);
    dgnhost_freeModel(other);
    (void)master;
    fs::remove_all(dir);
}

TEST_F(DataBlocks, StripAttributesBySignature)
{
    std::vector<byte> buf(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    ASSERT_EQ(mdlElement_init(el, ELMTYPE_Line, true), SUCCESS);
    int d = 1;
    // Two linkages with signature 5 stand on either side of one with signature 7. Removal has to
    // go on after the first match and leave the one between them.
    mdlLinkage_append(el, 5, &d, 4);
    mdlLinkage_append(el, 7, &d, 4);
    mdlLinkage_append(el, 5, &d, 2);
    EXPECT_EQ(tlData_stripAttributesBySignature(el, 5), 0);
    int words = 0;
    EXPECT_EQ(mdlLinkage_find(el, 5, &words), nullptr);
    EXPECT_NE(mdlLinkage_find(el, 7, &words), nullptr);
    // A null element counts as nothing to do and returns 0, not 0x8000.
    EXPECT_EQ(tlData_stripAttributesBySignature(nullptr, 5), 0);
}

// ---- disk copies --------------------------------------------------------------------------
struct DiskCopies : ::testing::Test
{
    // temp must stay declared ahead of dir: members are initialised in this order, and dir refers
    // to the path that temp holds.
    testSupport::TempDir temp{"tldata_disk"};
    const fs::path& dir = temp.path();
    std::u16string path(const char* name) { return wide((dir / name).string()); }
    std::vector<byte> bytesOf(const char* name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        // A file that cannot be opened gives an empty vector, so a comparison with expected bytes
        // fails plainly.
        return std::vector<byte>(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DiskCopies, LayoutAndRoundTrip)
{
    const byte block[3] = {0x10, 0x20, 0x30};
    ASSERT_EQ(tlData_saveRawDataToFile(block, 3, 7, u"Save", u"*.dat", path("b.dat").c_str(), 0), 0);
    // The disk copy is the id and the length, four bytes each with the low byte first, followed by
    // the data: 11 bytes for a block of 3.
    EXPECT_EQ(bytesOf("b.dat"), (std::vector<byte>{7, 0, 0, 0, 3, 0, 0, 0, 0x10, 0x20, 0x30}));

    byte* data = nullptr;
    UInt32 length = 0;
    int id = 0;
    ASSERT_EQ(tlData_loadRawDataFromFile(&data, &length, &id, u"Open", u"*.dat", path("b.dat").c_str(), 0), 0);
    EXPECT_EQ(id, 7);
    // An ASSERT, since comparing 3 bytes of a shorter buffer would read past its end.
    ASSERT_EQ(length, 3u);
    EXPECT_EQ(std::memcmp(data, block, 3), 0);
    dlmSystem_mdlFree(data);
}

TEST_F(DiskCopies, ShortFilesAndMissingPathsFail)
{
    auto writeRaw = [&](const char* name, std::vector<byte> bytes) {
        std::ofstream out(dir / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    writeRaw("short.dat", {7, 0, 0, 0, 5, 0, 0, 0, 1, 2});       // promises 5 bytes, holds 2
    writeRaw("head.dat", {7, 0, 0});                             // not even the id
    writeRaw("huge.dat", {7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});  // 4 GB promised
    for (const char* name : {"short.dat", "head.dat", "huge.dat", "missing.dat"}) {
        // Starting from a non-null pointer shows that a failed load sets it to null, so the caller
        // is not left with a stale address to free.
        byte* data = reinterpret_cast<byte*>(1);
        UInt32 length = 0;
        int id = 0;
        EXPECT_EQ(tlData_loadRawDataFromFile(&data, &length, &id, nullptr, nullptr, path(name).c_str(), 0), 0x8000)
            << name;
        EXPECT_EQ(data, nullptr) << name;
    }
    // No path and no file dialog to ask: cancelled.
    byte* data = nullptr;
    UInt32 length = 0;
    int id = 0;
    // A title and a filter without a path call for a dialog, so with nothing to answer it the load
    // fails.
    EXPECT_EQ(tlData_loadRawDataFromFile(&data, &length, &id, u"Open", u"*.dat", nullptr, 0), 0x8000);
    const byte one = 1;
    EXPECT_EQ(tlData_saveRawDataToFile(&one, 1, 1, u"Save", u"*.dat", nullptr, 0), 0x8000);
    // Saving does not create missing folders.
    EXPECT_EQ(tlData_saveRawDataToFile(&one, 1, 1, nullptr, nullptr, path("no/such/dir/x.dat").c_str(), 0), 0x8000);
}

// ---- encoders and decoders ----------------------------------------------------------------
TEST(DataEncoding, EveryValueRoundTripsWithItsBytes)
{
    // tlData_insertString writes in the encoding of the current locale, so the UTF-8 bytes
    // expected below depend on this call.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    // Block and length belong together: starting from null and 0, each insert enlarges the block
    // and moves the length on. They must be passed as a pair.
    byte* block = nullptr;
    UInt32 length = 0;
    const UInt16 us = 0xBEEF;
    const int i = -2;
    const Int32 l = 0x12345678;
    const double d = 1.0;
    const byte raw[3] = {9, 8, 7};
    // The value is wider than a byte, and only 0xFF of 0x1FF is stored.
    tlData_insertByte(&block, &length, 0x1FF);
    tlData_insertUnsignedShort(&block, &length, &us);
    tlData_insertInt(&block, &length, &i);
    tlData_insertLongInt(&block, &length, &l);
    tlData_insertDouble(&block, &length, &d);
    tlData_insertString(&block, &length, u"Gr\u00fc\u00dfe");
    tlData_insertWideCharString(&block, &length, u"\u00e9t\u00e9");
    EXPECT_EQ(tlData_insertByteArray(&block, &length, raw, 3), 0);
    ASSERT_NE(block, nullptr);

    // The layout is packed, with no padding and no type marks: 1 + 2 + 4 + 4 + 8 + 8 + 8 + 3 = 38
    // bytes. A reader must therefore know the order and the types.
    const std::vector<byte> expected = {0xFF,        // the low byte
                                        0xEF, 0xBE,  // little-endian
                                        0xFE, 0xFF, 0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12,
                                        0,    0,    0,    0,    0,    0,    0xF0, 0x3F,  // 1.0 in the file format
                                        'G',  'r',  0xC3, 0xBC, 0xC3, 0x9F, 'e',  0,     // UTF-8 in this locale
                                        0xE9, 0,    't',  0,    0xE9, 0,    0,    0,     // UTF-16 and a zero unit
                                        9,    8,    7};
    EXPECT_EQ(std::vector<byte>(block, block + length), expected);

    // Reading starts behind the single byte at offset 0, which was checked with the whole block.
    UInt32 at = 1;
    UInt16 us2 = 0;
    int i2 = 0;
    Int32 l2 = 0;
    double d2 = 0;
    TChar text[32];
    byte raw2[3] = {};
    // Each decoder moves the offset past its value, so the calls must follow the order of the
    // inserts.
    EXPECT_EQ(tlData_decodeUnsignedShort(&us2, block, &at, length), 0);
    EXPECT_EQ(tlData_decodeInt(&i2, block, &at, length), 0);
    EXPECT_EQ(tlData_decodeLongInt(&l2, block, &at, length), 0);
    EXPECT_EQ(tlData_decodeDouble(&d2, block, &at, length), 0);
    EXPECT_EQ(us2, us);
    EXPECT_EQ(i2, i);
    EXPECT_EQ(l2, l);
    EXPECT_EQ(d2, d);
    // The result 8 counts the stored bytes with the terminator, not the five characters.
    EXPECT_EQ(tlData_decodeString(text, block, &at, 32, length), 8);
    EXPECT_EQ(std::u16string(text), u"Gr\u00fc\u00dfe");
    // Here the block length comes before the buffer size, the reverse of tlData_decodeString. The
    // result counts characters without the terminator.
    EXPECT_EQ(tlData_decodeWideCharString(text, block, &at, length, 32), 3);
    EXPECT_EQ(std::u16string(text), u"\u00e9t\u00e9");
    EXPECT_EQ(tlData_decodeByteArray(raw2, &at, block, 3, length), 0);
    EXPECT_EQ(std::memcmp(raw2, raw, 3), 0);
    // The offset ends exactly at the length, so no value took too many or too few bytes.
    EXPECT_EQ(at, length);
    dlmSystem_mdlFree(block);
    std::setlocale(LC_ALL, "C");
}

TEST(DataEncoding, DoublesArraysInTheFileFormat)
{
    const double values[3] = {-0.5, 1e300, 12345.678};
    byte raw[24];
    tlData_convertDoublesToRawFormat(raw, values, 3);
    // The sign bit and the exponent 0x3FE of -0.5 give BF E0 as the two top bytes, which come last
    // in this order.
    EXPECT_EQ(raw[7], 0xBF);  // -0.5 = BF E0 00 .. little-endian
    EXPECT_EQ(raw[6], 0xE0);
    double back[3];
    // The values can be compared exactly because the conversion keeps their bits.
    tlData_convertRawFormatToDoubles(back, raw, 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(back[k], values[k]);
}

TEST(DataEncoding, DecodeStringCutsToTheBufferAndSkipsTheWholeText)
{
    const char* src = "abcdefghij";  // 10 characters and the terminator
    std::vector<byte> block(src, src + 11);
    // This byte after the terminator marks where the next value would start.
    block.push_back(0x42);
    UInt32 at = 0;
    TChar text[4] = {u'x', u'x', u'x', u'x'};
    // The text is cut to three characters and a terminator, but the offset moves past all 11
    // stored bytes. Otherwise the next decoder would start in the middle of the text.
    EXPECT_EQ(tlData_decodeString(text, block.data(), &at, 4, static_cast<UInt32>(block.size())), 4);
    EXPECT_EQ(at, 11u);
    EXPECT_EQ(std::u16string(text), u"abc");  // terminated inside the buffer
    EXPECT_EQ(block[at], 0x42);

    // A UTF-8 character cut by the buffer size is left out whole.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    // The character after a takes two bytes, so a cut after two bytes would fall inside it.
    const std::vector<byte> utf8 = {'a', 0xC3, 0xBC, 'b', 0};
    at = 0;
    TChar two[2];
    EXPECT_EQ(tlData_decodeString(two, utf8.data(), &at, 2, 5), 2);
    EXPECT_EQ(std::u16string(two), u"a");
    EXPECT_EQ(at, 5u);
    std::setlocale(LC_ALL, "C");
}

TEST(DataEncoding, ShortReadsAndNullArgumentsFailWithoutMoving)
{
    const byte block[5] = {'a', 'b', 1, 2, 3};
    // Three bytes are left from here, too few for the 4 or 8 that the next calls need.
    UInt32 at = 2;
    UInt16 us;
    int i;
    Int32 l;
    double d;
    TChar text[8];
    byte raw[8];
    EXPECT_EQ(tlData_decodeInt(&i, block, &at, 5), 0x8000);
    EXPECT_EQ(tlData_decodeLongInt(&l, block, &at, 5), 0x8000);
    EXPECT_EQ(tlData_decodeDouble(&d, block, &at, 5), 0x8000);
    EXPECT_EQ(tlData_decodeByteArray(raw, &at, block, 4, 5), 0x8000);
    // Failure looks different per decoder: 0 here, -1 for the wide string and 0x8000 for the
    // others.
    EXPECT_EQ(tlData_decodeString(text, block, &at, 8, 5), 0);  // no terminator
    EXPECT_EQ(tlData_decodeWideCharString(text, block, &at, 5, 8), -1);
    EXPECT_EQ(at, 2u);
    EXPECT_EQ(tlData_decodeUnsignedShort(&us, block, &at, 5), 0);
    // The two bytes 1, 2 fit and are read low byte first. That the same offset works shows that
    // the failed calls did not move it.
    EXPECT_EQ(us, 0x0201);
    // With unsigned numbers 5 - 6 wraps to 4294967295, so a check on the bytes left must first see
    // that the offset is not past the end.
    at = 6;  // beyond the block
    EXPECT_EQ(tlData_decodeByteArray(raw, &at, block, 1, 5), 0x8000);
    EXPECT_EQ(tlData_decodeUnsignedShort(nullptr, block, &at, 5), 0x8000);
    EXPECT_EQ(tlData_decodeString(text, block, &at, 0, 5), 0);
    at = 0;
    EXPECT_EQ(tlData_decodeByteArray(raw, &at, block, 0, 5), 0x8000);  // zero count

    // Encoders do nothing without a block, a length or a value.
    byte* none = nullptr;
    UInt32 length = 0;
    tlData_insertUnsignedShort(&none, &length, nullptr);
    tlData_insertString(&none, &length, nullptr);
    tlData_insertDouble(nullptr, &length, &d);
    EXPECT_EQ(tlData_insertByteArray(&none, &length, raw, 0), 0x8000);
    // No block was allocated for the refused values, so there is nothing to free.
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(length, 0u);
}

TEST(DataEncoding, WideStringCutToTheBuffer)
{
    byte* block = nullptr;
    UInt32 length = 0;
    tlData_insertWideCharString(&block, &length, u"abcdef");
    // Six characters and the closing zero unit, two bytes each.
    ASSERT_EQ(length, 14u);
    UInt32 at = 0;
    TChar text[3];
    // The result is the full length of 6 although just two characters fit, so a caller can see
    // that the text was cut. The offset still passes the whole text.
    EXPECT_EQ(tlData_decodeWideCharString(text, block, &at, length, 3), 6);
    EXPECT_EQ(std::u16string(text), u"ab");
    EXPECT_EQ(at, 14u);
    dlmSystem_mdlFree(block);
}
