// Watermark linkages byte for byte, the tamper digest, and reading watermark
// and marker cells back from stand-in design files.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "tlDgnFile.h"
#include "watermarkFixture.h"
#include "watermarkInfo.h"
#include "watermarkRead.h"
#include "watermarkUserData.h"

namespace {
using testSupport::utf8;
using namespace watermarkFixture;

// The fixture turns a list of linkage blocks into a design file whose first element carries them,
// and reads that element back through watermarkUserData_readLinkages. Tests take the good blocks
// of sampleRecord, change, drop or add one, then call open and read again. A test may do so
// several times: open rewrites the same file and renews the model, and read clears the record
// first. Settings and message boxes are shared by the process, so TearDown restores them.
struct WatermarkCells : ::testing::Test
{
    testSupport::TempDir temp{"watermarkCells"};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS savedConfig = gSettings.config;
    uint8_t savedGraphics = gSettings.bGraphicsMode;

    void SetUp() override
    {
        // Refusals are expected as message boxes in these tests, so graphics mode is set
        // explicitly and not taken from whatever ran before.
        gSettings.bGraphicsMode = 1;
        dgnhost_clearMessageBoxes();
    }
    void TearDown() override
    {
        gSettings.config = savedConfig;
        gSettings.bGraphicsMode = savedGraphics;
        dgnhost_clearMessageBoxes();
    }

    // Opens a design whose element 1 is a cell "WMARK" carrying the
    // linkages (and element 3 a plain line).
    void open(const std::vector<Bytes>& linkages, const std::string& cellFields = "")
    {
        std::string fields;
        for (const Bytes& b : linkages)
            fields += lk(b);
        std::ofstream(temp / "wm.dgn.txt") << "dgnhost design file 1\n"
                                              "model 0 \"Plan\" type=design 3d=1\n"
                                              "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                              "precision=103 origin=0,0,0\n"
                                              "level 64 \"Default\" code=0\n"
                                              "el 1 id=101 type=cell name=\"WMARK\" lv=64"
                                           << cellFields << fields
                                           << "\n"
                                              "  el 2 type=line lv=64 start=0,0,0 end=1000,0,0\n"
                                              "el 3 id=103 type=line lv=64 start=0,0,0 end=5,0,0\n"
                                              "end\n";
        // A failing ASSERT leaves just this helper; the calling test continues.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "wm.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // Fetched again after each opening, because read works on whatever model was stored last.
        model = tlDgnFile_getActiveModel();
    }

    int read(WatermarkInfo& info, int* markerResult = nullptr, int* hashResult = nullptr, MarkerInfo* marker = nullptr)
    {
        // Clearing the record first keeps values of an earlier read from passing as results of
        // this one.
        info = WatermarkInfo{};
        int result = watermarkUserData_readLinkages(1, &info, marker, markerResult, model, hashResult);
        // Freed here so that callers need no cleanup. Afterwards they look at the record's plain
        // members and no longer at memory it pointed to, such as the digest bytes.
        watermarkUserData_free(&info);
        return result;
    }
};

}  // namespace

// ---- linkage bytes -----------------------------------------------------------------------

TEST(WatermarkLinkageBytes, KnownLayouts)
{
    Bytes dict = buildDict(u"Roads: v1.2");
    // The dump starts at byte 2, behind the word count: ff4e, then subtype 14, then 0x01a6 = 422,
    // each low byte first, then the text at one byte per character with its NUL. That is 8 + 11 +
    // 1 = 20 bytes, or 10 words.
    EXPECT_EQ(hexOf(dict, 2), "ff4e0e00a601526f6164733a2076312e3200");
    EXPECT_EQ(words(dict), 10);
    EXPECT_EQ(dict.size(), 20u);

    WatermarkInfo info = sampleRecord();
    Bytes digest = build(watermarkUserData_buildEncryption, info);
    // After subtype 15 and version 0x01a5 = 421 come the digest's kind 1 and its length 0x14 = 20.
    EXPECT_EQ(hexOf(digest, 2).substr(0, 16), "ff4e0f00a5010114");
    // 10 bytes before the digest plus its 20 make 30 bytes, or 15 words.
    EXPECT_EQ(words(digest), 15);
    EXPECT_EQ(0, std::memcmp(digest.data() + 10, info.digestBytes, 20));

    WatermarkInfo clear{};
    const UInt32 ids[] = {22224};
    waterMarkInfo_buildClearModifyAttribs(&clear, ids, 1);
    // Subtype 0x18 = 24 and 0x1fd3 are followed by the id 22224 = 0x56d0 in four bytes, low byte
    // first, and by a four-byte 0 that ends the list.
    EXPECT_EQ(hexOf(build(watermarkUserData_buildClearModifyAttribs, clear), 2), "ff4e1800d31fd056000000000000");
    watermarkUserData_free(&info);
}

TEST(WatermarkLinkageBytes, EveryBlockIsWholeWordsAndItsHeaderSaysHowMany)
{
    WatermarkInfo info = sampleRecord();
    MarkerInfo marker{};
    // copy writes no terminator; the text ends properly because the marker was zeroed above. The
    // same holds for the other records filled this way.
    std::u16string{u"WMCELL"}.copy(marker.watermarkCellName, 6);
    marker.flags = MARKER_FLAG_ALWAYS;
    byte* block = nullptr;
    UInt32 length = 0;
    ASSERT_EQ(marker_buildUserLinkage(&block, &length, &marker), TLLIB_SUCCESS);
    std::vector<Bytes> all = linkagesOf(info);
    all.push_back(take(block, length));
    // The first eight follow the order of linkagesOf, on which later tests rely when they index
    // it: 0 main information, 1 dictionary versions, 2 digest, 3 extra information, 6 ignored
    // reference files, 7 clear-modify list. The 16 at the end is the marker added above.
    const int subTypes[] = {13, 14, 15, 20, 21, 22, 23, 24, 16};
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(subTypes[i]);
        EXPECT_EQ(all[i].size() % 2, 0u);
        // The count in the header covers the whole block, itself included, so twice the count must
        // equal the size in bytes.
        EXPECT_EQ(words(all[i]) * 2, static_cast<int>(all[i].size()));
        EXPECT_EQ(all[i][4] | (all[i][5] << 8), subTypes[i]);
    }
    // The marker linkage: the cell name, three empty texts and the flags.
    EXPECT_EQ(hexOf(all.back(), 2), "ff4e1000a501574d43454c4c000000000100");
    // Null pointers build nothing and still answer 0.
    EXPECT_EQ(marker_buildUserLinkage(nullptr, nullptr, nullptr), TLLIB_SUCCESS);
    // Unlike the marker builder above, this one answers 0x8000 when it gets no place to put the
    // block.
    EXPECT_EQ(watermarkUserData_build(nullptr, &length, &info), 0x8000);
    watermarkUserData_free(&info);
}

TEST(WatermarkLinkageBytes, ClearModifyListIsCutTo63)
{
    WatermarkInfo info{};
    std::vector<UInt32> ids(70);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = 1000 + static_cast<UInt32>(i);
    // Too many ids are no error: the call succeeds and the surplus is dropped, so a caller learns
    // of the cut from clearModifyCount alone.
    EXPECT_EQ(waterMarkInfo_buildClearModifyAttribs(&info, ids.data(), 70), TLLIB_SUCCESS);
    EXPECT_EQ(info.clearModifyCount, 63);
    info.clearModifyCount = 64;  // a record that holds 64 still writes 63
    Bytes block = build(watermarkUserData_buildClearModifyAttribs, info);
    // 8 header bytes, 63 ids of 4 bytes and the closing 0 make 264 bytes. Holding the list to 63
    // ids leaves the 64th place to that 0.
    EXPECT_EQ(block.size(), 8u + 63 * 4 + 4);
}

// ---- the tamper digest -------------------------------------------------------------------

TEST(WatermarkDigest, TextAndStandardSha1)
{
    WatermarkInfo info{};
    info.version = 421;
    info.masterElementCount = 12;
    info.masterChecksum = 0x80000000u;  // above 2,147,483,647: written with a minus sign
    info.certifiedTime = 1700000000u;
    std::u16string{u"Ann"}.copy(info.userFullName, 3);
    std::u16string{u"Roads.ftb"}.copy(info.featureTables, 9);
    info.validity = 1;
    info.kind = 0x0601;
    info.modelCount = 1;
    std::u16string{u"PC7"}.copy(info.computerName, 3);
    info.digestKind = 1;
    info.digestLength = 20;
    std::u16string{u"Roads: v1.2"}.copy(info.dictionaryVersions, 11);
    const std::string text = watermarkUserData_digestText(&info);
    // The fields are joined without separators, numbers in decimal: 421, 12, -2147483648,
    // 1700000000, "Ann", "Roads.ftb", validity 1, kind 0x0601 = 1537, model count 1, and so on.
    // Unset numbers still appear as 0, so leaving one out would change the digest of a stored
    // record.
    EXPECT_EQ(text, "42112-21474836481700000000AnnRoads.ftb1153710PC7000120Roads: v1.2");
    // The text has 65 characters, more than one 64-byte SHA-1 block, so the expected digest also
    // depends on the second block being handled to the standard.
    ASSERT_GE(text.size(), 56u);

    // The standard SHA-1 of that text (computed independently), stored as
    // five words each least significant byte first.
    UInt32 digest[5] = {};
    ASSERT_EQ(watermarkUserData_encodeWatermarkInfo(digest, &info, 421), TLLIB_SUCCESS);
    const UInt32 expected[5] = {0xc245de35u, 0x204363fau, 0x0445b732u, 0x5427f798u, 0x8974d896u};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(digest[i], expected[i]) << i;

    // A change in the first 56 bytes (the validity word) changes the digest.
    info.validity = 2;
    UInt32 changed[5] = {};
    watermarkUserData_encodeWatermarkInfo(changed, &info, 421);
    EXPECT_NE(0, std::memcmp(digest, changed, sizeof digest));

    // A version below 420 and a missing record are both refused.
    EXPECT_EQ(watermarkUserData_encodeWatermarkInfo(digest, &info, 419), 0x8000);
    EXPECT_EQ(watermarkUserData_encodeWatermarkInfo(digest, nullptr, 421), 0x8000);
}

TEST(WatermarkDigest, Version420Image)
{
    WatermarkInfo info{};
    info.version = 420;
    info.masterElementCount = 7;
    info.validity = 1;
    info.digestLength = 20;
    std::u16string{u"Ann"}.copy(info.userFullName, 3);
    // Longer than the image's slot, to force the cut checked at the end.
    std::u16string(200, u'x').copy(info.dictionaryVersions, 200);
    // The array is left uninitialised on purpose of no check: the values tested below have to be
    // written by the copy.
    byte image[WATERMARK_V420_IMAGE_SIZE];
    watermarkInfo_copyToV420(image, &info);
    EXPECT_EQ(image[0] | (image[1] << 8), 420);
    EXPECT_EQ(image[4], 7);
    // Texts in the image take two bytes per character, so the letters of "Ann" start at 16, 18 and
    // 20.
    EXPECT_EQ(image[16], 'A');
    EXPECT_EQ(image[18], 'n');
    EXPECT_EQ(image[364], 1);
    EXPECT_EQ(image[516], 20);
    // Dictionary versions: 139 characters, terminated inside the slot.
    EXPECT_EQ(image[536 + 2 * 138], 'x');
    EXPECT_EQ(image[536 + 2 * 139], 0);
}

// ---- reading cells -----------------------------------------------------------------------

TEST_F(WatermarkCells, PlacedWatermarkReadsBack)
{
    WatermarkInfo built = sampleRecord();
    open(linkagesOf(built));
    WatermarkInfo info{};
    // The two results start with values other than the expected ones, so the checks prove that the
    // call set them.
    int markerResult = 0, hashResult = -1;
    ASSERT_EQ(read(info, &markerResult, &hashResult), TLLIB_SUCCESS);
    // The cell carries no marker linkage, and the marker's own result says so without spoiling the
    // watermark's success.
    EXPECT_EQ(markerResult, 0x8000);
    // A cell without a hash linkage counts as unharmed: the hash result is 0, not 0x8000.
    EXPECT_EQ(hashResult, 0);
    EXPECT_EQ(info.version, 421);
    EXPECT_EQ(info.masterElementCount, 120);
    EXPECT_EQ(info.referenceElementTotal, 70);
    EXPECT_EQ(info.referenceChecksumTotal, 0x10u);  // wrapped past 2^32
    EXPECT_EQ(std::u16string(info.userFullName), u"Ann Surveyor");
    EXPECT_EQ(std::u16string(info.dictionaryVersions), u"Roads: v1.2");
    EXPECT_EQ(std::u16string(info.excludedCells), u"TITLE*");
    EXPECT_EQ(std::u16string(info.programVersion), u"8.01.77");
    EXPECT_EQ(std::u16string(info.ignoredRefFiles), u"survey.dgn");
    // This name comes from the cell element written by open, not from a linkage.
    EXPECT_EQ(std::u16string(info.cellName), u"WMARK");
    EXPECT_EQ(info.kind, built.kind);
    EXPECT_EQ(info.secondFlags, built.secondFlags);
    EXPECT_EQ(info.statusTime, 1700000000u);
    EXPECT_EQ(info.referenceNestingDepth, -1);
    EXPECT_EQ(info.clearModifyCount, 1);
    EXPECT_EQ(info.clearModifyIds[0], 22224u);
    EXPECT_FALSE(info.tampered);
    EXPECT_FALSE(info.dataChanged);
    EXPECT_TRUE(watermarkRead_isMarkerOrWatermark(1, model));
    EXPECT_FALSE(watermarkRead_isMarkerOrWatermark(3, model));
    watermarkUserData_free(&built);
}

TEST_F(WatermarkCells, ChangedValidityWithoutNewDigestReadsAsTampered)
{
    WatermarkInfo built = sampleRecord();
    std::vector<Bytes> linkages = linkagesOf(built);
    built.validity = WATERMARK_INVALID_CHANGED;
    // Replacing block 0 alone leaves the digest describing the old validity, so the digest
    // computed while reading no longer agrees with the stored one.
    linkages[0] = build(watermarkUserData_build, built);  // main information rebuilt, digest kept
    open(linkages);
    WatermarkInfo info{};
    // Tampering does not make the read fail. The changed validity 2 is delivered, and the caller
    // has to look at the flags.
    ASSERT_EQ(read(info), TLLIB_SUCCESS);
    EXPECT_EQ(info.validity, 2);
    EXPECT_TRUE(info.tampered);
    EXPECT_TRUE(info.dataChanged);
    watermarkUserData_free(&built);
}

// A digest record is checked only when it has the writer's kind (1) and
// length (20). The digest covers the record's kind and length, so each case
// stores the right digest of a record carrying its own kind and length, cut
// or padded to that length: the first byte alone, 20 bytes under kind 2, or
// 20 bytes and one more all read as tampered.
TEST_F(WatermarkCells, DigestOfAnotherKindOrLengthReadsAsTampered)
{
    WatermarkInfo built = sampleRecord();
    struct Case
    {
        uint8_t kind;
        uint8_t length;
        bool tampered;
    } cases[] = {{1, 20, false}, {1, 1, true}, {2, 20, true}, {1, 21, true}};
    std::vector<Bytes> linkages = linkagesOf(built);
    for (const Case& c : cases) {
        // The copy shares its digest pointer with built, and further down that pointer is turned
        // to a local vector. Hence the copy must not be passed to watermarkUserData_free; built is
        // freed once, after the loop.
        WatermarkInfo digest = built;
        digest.digestKind = c.kind;
        digest.digestLength = c.length;
        UInt32 words[5] = {};
        ASSERT_EQ(watermarkUserData_encodeWatermarkInfo(words, &digest, digest.version), TLLIB_SUCCESS);
        // At least 20 bytes, because the loop below stores five whole words even when the length
        // is 1. Length 21 leaves one zero byte at the end.
        std::vector<uint8_t> bytes(c.length > 20 ? c.length : 20, 0);
        // Each word is laid down low byte first, so 0x11223344 becomes 44 33 22 11, the order in
        // which the digest is stored.
        for (int i = 0; i < 5; ++i)
            for (int b = 0; b < 4; ++b)
                bytes[4 * i + b] = static_cast<uint8_t>(words[i] >> (8 * b));
        digest.digestBytes = bytes.data();
        linkages[2] = build(watermarkUserData_buildEncryption, digest);
        open(linkages);
        WatermarkInfo info{};
        ASSERT_EQ(read(info), TLLIB_SUCCESS);
        EXPECT_EQ(info.tampered, c.tampered) << int(c.kind) << " " << int(c.length);
    }
    watermarkUserData_free(&built);
}

TEST_F(WatermarkCells, MissingLinkagesAndLegacyCells)
{
    WatermarkInfo built = sampleRecord();
    std::vector<Bytes> linkages = linkagesOf(built);

    // Version 421 without its dictionary versions: no watermark.
    std::vector<Bytes> noDict = linkages;
    // Index 1 is the dictionary versions; the other seven blocks stay intact, so the refusal can
    // come from nothing else.
    noDict.erase(noDict.begin() + 1);
    open(noDict);
    WatermarkInfo info{};
    EXPECT_EQ(read(info), 0x8000);

    // A legacy linkage makes the cell no watermark.
    std::vector<Bytes> legacy = linkages;
    Bytes old = parseHex("00 00 03 4f a5 01 0c 00 00 00 34 12 00 00 00 00 00 00 01 00 00 00");
    // The word count at byte 0 is filled in from the real size: 22 bytes give 11. The block goes
    // behind a complete, valid set, so its mere presence causes the refusal.
    old[0] = static_cast<unsigned char>(old.size() / 2);
    legacy.push_back(old);
    open(legacy);
    EXPECT_EQ(read(info), 0x8000);

    // Version 420 without dictionary versions still reads (its digest is the
    // image's).
    WatermarkInfo v420 = built;
    v420.version = 420;
    v420.dictionaryVersions[0] = 0;
    v420.excludedCells[0] = 0;  // not carried by a version-420 main information
    UInt32 words420[5] = {};
    watermarkUserData_encodeWatermarkInfo(words420, &v420, 420);
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b)
            v420.digestBytes[4 * i + b] = static_cast<uint8_t>(words420[i] >> (8 * b));
    Bytes main420 = build(watermarkUserData_build, v420);
    // Bytes 6 and 7 hold the version, low byte first: 420 = 0x01a4 is stored as a4 01, whatever
    // the builder put there.
    main420[6] = 420 & 0xFF;
    main420[7] = 420 >> 8;
    // A version-420 main information has no excluded-cells text: drop it.
    open({main420, build(watermarkUserData_buildEncryption, v420)});
    EXPECT_EQ(read(info), TLLIB_SUCCESS);
    EXPECT_EQ(info.version, 420);
    EXPECT_FALSE(info.tampered);
    watermarkUserData_free(&built);
}

TEST_F(WatermarkCells, MarkerOnlyCell)
{
    MarkerInfo built{};
    std::u16string{u"WMCELL"}.copy(built.watermarkCellName, 6);
    std::u16string{u"Ann"}.copy(built.userFullName, 3);
    // Two flags at once show that they are combined as bits: 0x0001 and 0x0008 read back as
    // 0x0009.
    built.flags = MARKER_FLAG_ALWAYS | MARKER_FLAG_SIGNATURE;
    byte* block = nullptr;
    UInt32 length = 0;
    marker_buildUserLinkage(&block, &length, &built);
    open({take(block, length)});
    WatermarkInfo info{};
    MarkerInfo marker{};
    int markerResult = -1;
    // The two results are independent: as a watermark the cell is refused, while the marker result
    // below is 0.
    EXPECT_EQ(read(info, &markerResult, nullptr, &marker), 0x8000);
    EXPECT_EQ(markerResult, 0);
    EXPECT_EQ(std::u16string(marker.watermarkCellName), u"WMCELL");
    EXPECT_EQ(std::u16string(marker.userFullName), u"Ann");
    EXPECT_EQ(marker.flags, 0x0009);
    EXPECT_EQ(std::u16string(marker.cellName), u"WMARK");
    // The marker also learns where it was found: element 1, the position passed by read.
    EXPECT_EQ(marker.filePos, 1u);
    EXPECT_TRUE(watermarkRead_isMarkerOrWatermark(1, model));
}

TEST_F(WatermarkCells, RefusedVersionsAndHowTheyAreReported)
{
    WatermarkInfo built = sampleRecord();
    std::vector<Bytes> linkages = linkagesOf(built);
    // The block is taken by value, so the good blocks in linkages stay unchanged for the next
    // case.
    auto withVersion = [](Bytes b, UInt16 version) {
        b[6] = version & 0xFF;
        b[7] = version >> 8;
        return b;
    };

    // Main information of version 422: a message box, and no watermark.
    std::vector<Bytes> main = linkages;
    main[0] = withVersion(main[0], 422);
    open(main);
    WatermarkInfo info{};
    EXPECT_EQ(read(info), 0x8000);
    // Asserted, because the following checks look into box 0.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, 4);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"ERROR: Unsupported watermark type version: 422.\n\nThe current maximum version is: 421");

    // Ignored reference files of a newer version: the message centre.
    dgnhost_clearMessageBoxes();
    std::vector<Bytes> refs = linkages;
    refs[6] = withVersion(refs[6], 7126);
    open(refs);
    // The message centre is not emptied by the fixture, so the test compares with the count before
    // the read.
    int before = dgnhost_messageCenterCount();
    // A refused side block costs just its own field, which stays empty below; the watermark itself
    // still reads.
    EXPECT_EQ(read(info), TLLIB_SUCCESS);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    ASSERT_EQ(dgnhost_messageCenterCount(), before + 1);
    EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->brief,
              u"ERROR: Unsupported watermark type version: 7126.\n\nThe current maximum version is: 7125");
    EXPECT_EQ(std::u16string(info.ignoredRefFiles), u"");

    // Extra information of a newer version: silence.
    std::vector<Bytes> extra = linkages;
    extra[3] = withVersion(extra[3], 60414);
    open(extra);
    before = dgnhost_messageCenterCount();
    EXPECT_EQ(read(info), TLLIB_SUCCESS);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(dgnhost_messageCenterCount(), before);
    EXPECT_EQ(std::u16string(info.programVersion), u"");
    watermarkUserData_free(&built);
}

TEST_F(WatermarkCells, OlderExtraInformationAndUnterminatedClearModifyList)
{
    WatermarkInfo built = sampleRecord();
    built.oldScanMode = 6;
    std::vector<Bytes> linkages = linkagesOf(built);
    Bytes full = linkages[3];
    // Cut after the program version ("8.01.77" and its NUL end at byte 33).
    auto cutTo = [](Bytes b, size_t size) {
        b.resize(size);
        if (b.size() % 2)
            b.push_back(0);
        b[0] = static_cast<unsigned char>(b.size() / 2);
        return b;
    };
    linkages[3] = cutTo(full, 8 + 17 + 8);
    open(linkages);
    WatermarkInfo info{};
    ASSERT_EQ(read(info), TLLIB_SUCCESS);
    EXPECT_EQ(std::u16string(info.programVersion), u"8.01.77");
    // read starts from a zeroed record, so -1 is a default supplied by the reader when the block
    // ends before the depth.
    EXPECT_EQ(info.referenceNestingDepth, -1);

    // Ending after the depth: the switches come from the old scan mode 6.
    linkages[3] = cutTo(full, 8 + 17 + 8 + 4);
    // A clear-modify list of 70 ids without its terminating 0 reads 64.
    Bytes list = linkages[7];
    // The first 8 bytes, the header, are kept; the ids 5001 to 5070 follow with no 0 behind them.
    list.resize(8);
    for (UInt32 id = 1; id <= 70; ++id)
        for (int b = 0; b < 4; ++b)
            list.push_back(static_cast<unsigned char>((5000 + id) >> (8 * b)));
    list[0] = static_cast<unsigned char>(list.size() / 2);
    linkages[7] = list;
    open(linkages);
    ASSERT_EQ(read(info), TLLIB_SUCCESS);
    EXPECT_EQ(info.referenceNestingDepth, -1);
    EXPECT_EQ(info.scanSwitches[WMSCAN_ON], 1);
    EXPECT_EQ(info.scanSwitches[WMSCAN_MODE1], 1);
    EXPECT_EQ(info.scanSwitches[WMSCAN_SEGMENT1], 1);
    // The reader stops at 64 ids, one more than the writer puts out, and drops the last six. Index
    // 63 therefore holds 5000 + 64.
    EXPECT_EQ(info.clearModifyCount, 64);
    EXPECT_EQ(info.clearModifyIds[63], 5064u);
    watermarkUserData_free(&built);
}

TEST_F(WatermarkCells, TruncatedFixedFieldFailsTheSubTypeOnly)
{
    WatermarkInfo built = sampleRecord();
    std::vector<Bytes> linkages = linkagesOf(built);
    // A digest linkage that claims 20 bytes but holds 4.
    Bytes digest = linkages[2];
    // 10 bytes before the digest and 4 of the digest remain, 7 words in all. The length byte still
    // says 20, so the reader would run past the block if it trusted it.
    digest.resize(14);
    digest[0] = 7;
    linkages[2] = digest;
    open(linkages);
    WatermarkInfo info{};
    EXPECT_EQ(read(info), 0x8000);
    // Main information read before the failure stays in the record, so filled fields do not prove
    // a successful read.
    EXPECT_EQ(info.masterElementCount, 120);
    watermarkUserData_free(&built);
}

TEST_F(WatermarkCells, CellHashMatchesUntilTheCellChanges)
{
    WatermarkInfo built = sampleRecord();
    // The hash is taken from the bare cell and later compared on the same cell with its linkages
    // attached. The match below shows that adding them does not alter it.
    open({});
    MSElementDescr* cell = nullptr;
    ASSERT_NE(mdlElmdscr_read(&cell, 1, model, 0, nullptr), 0u);
    TLLIB_CHECKSUMOPTIONS options{};
    // The options come from the same record whose linkages are attached further down.
    watermarkInfo_hashChecksumOptions(&options, &built);
    byte* block = nullptr;
    UInt32 length = 0;
    ASSERT_EQ(watermarkUserData_buildWMElmDHash(&block, &length, cell, model, 0, &options), TLLIB_SUCCESS);
    mdlElmdscr_freeAll(&cell);
    Bytes hash = take(block, length);
    EXPECT_EQ(words(hash), 7);
    // Subtype 0x13 = 19 and 0x022c are followed by kind 0 and a 4, which agrees with the 4 bytes
    // left of the block's 14.
    EXPECT_EQ(hexOf(hash, 2).substr(0, 16), "ff4e13002c020004");

    std::vector<Bytes> linkages = linkagesOf(built);
    linkages.push_back(hash);
    open(linkages);
    WatermarkInfo info{};
    int hashResult = -1;
    ASSERT_EQ(read(info, nullptr, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(hashResult, 0);
    EXPECT_TRUE(info.hashPresent);
    EXPECT_FALSE(info.tampered);

    // A hash of kind 1 never matches.
    Bytes kind1 = hash;
    kind1[8] = 1;
    linkages.back() = kind1;
    open(linkages);
    ASSERT_EQ(read(info, nullptr, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(hashResult, 0x8000);
    EXPECT_TRUE(info.tampered);
    // The digest still fits the record, so just the cell counts as tampered, not its data.
    EXPECT_FALSE(info.dataChanged);

    // The same hash on a cell whose line was moved.
    linkages.back() = hash;
    // Reading the unmoved cell once more sets hashResult back to 0, so the 0x8000 at the end must
    // stem from the moved line.
    open(linkages);
    ASSERT_EQ(read(info, nullptr, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(hashResult, 0);
    std::string text = testSupport::readFile(temp / "wm.dgn.txt");
    // The file is edited directly because open would write the old line again. Both texts have 12
    // characters, and the linkages on the cell stay as they were.
    text.replace(text.find("end=1000,0,0"), 12, "end=2000,0,0");
    std::ofstream(temp / "wm.dgn.txt") << text;
    ASSERT_EQ(dgnhost_openDesignFile((temp / "wm.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
    model = tlDgnFile_getActiveModel();
    ASSERT_EQ(read(info, nullptr, &hashResult), TLLIB_SUCCESS);
    EXPECT_EQ(hashResult, 0x8000);
    EXPECT_TRUE(info.tampered);
    watermarkUserData_free(&built);
}
