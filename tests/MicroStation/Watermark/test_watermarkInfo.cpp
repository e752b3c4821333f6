// Describing a new watermark, asking a record what was certified, and the
// checksum options a record gives back.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "mainSettings.h"
#include "tlConv.h"
#include "watermarkInfo.h"
#include "watermarkUserData.h"

namespace {

// Copies the flags out as one 32-bit word, so a test can check exact bit positions and also catch
// a bit that was set by mistake, which reading single named members would miss. The memcpy avoids
// reading the flags through a pointer of another type.
UInt32 flagWord(const TLLIB_CHECKSUMOPTIONS& options)
{
    UInt32 word = 0;
    std::memcpy(&word, &options.flags, sizeof word);
    return word;
}

// Holds a copy of the global configuration from before the test and puts it back afterwards.
// watermark_setCurrentChecksumOptions takes its input from gSettings.config, so a changed switch
// would otherwise leak into later tests of the same run.
struct WatermarkCurrentOptions : ::testing::Test
{
    CONFIG_SETTINGS savedConfig = gSettings.config;
    void TearDown() override { gSettings.config = savedConfig; }
};

}  // namespace

TEST(WatermarkBuild1, TotalsOfTheReferences)
{
    // Entry 0 belongs to the master model and the others to references, so the master count is 10
    // and the reference total 5 + 7 = 12.
    const Int32 counts[] = {10, 5, 7};
    // The two reference checksums add up to 0x110000000; a 32-bit total keeps 0x10000000. Wrapping
    // is the expected result, not an error.
    const UInt32 checksums[] = {0xAAAA, 0xF0000000u, 0x20000000u};
    WatermarkInfo info{};
    info.kind = 0xFFFF;  // zeroed first
    ASSERT_EQ(waterMarkInfo_build1(&info, counts, checksums, u"Ann", nullptr, u"", u"D", nullptr, nullptr, 3, 1),
              TLLIB_SUCCESS);
    EXPECT_EQ(info.version, 421);
    EXPECT_EQ(info.kind, 0);
    EXPECT_EQ(info.masterElementCount, 10);
    EXPECT_EQ(info.masterChecksum, 0xAAAAu);
    EXPECT_EQ(info.referenceElementTotal, 12);
    EXPECT_EQ(info.referenceChecksumTotal, 0x10000000u);  // wrapped
    EXPECT_EQ(info.modelCount, 3);
    EXPECT_EQ(std::u16string(info.featureTables), u"");

    // One model: both reference totals stay 0.
    ASSERT_EQ(waterMarkInfo_build1(&info, counts, checksums, u"Ann", u"T", u"", u"", nullptr, nullptr, 1, 1),
              TLLIB_SUCCESS);
    EXPECT_EQ(info.referenceElementTotal, 0);
    EXPECT_EQ(info.referenceChecksumTotal, 0u);
    // A missing record is answered with 0x8000 instead of being written through.
    EXPECT_EQ(waterMarkInfo_build1(nullptr, counts, checksums, u"", u"", u"", u"", nullptr, nullptr, 1, 1), 0x8000);
}

// The record's fixed-size texts are cut at a whole character: a pair of
// surrogates that would straddle the end is left out, not halved.
TEST(WatermarkBuild1, TextsCutAtWholeCharacters)
{
    const Int32 counts[] = {1};
    const UInt32 checksums[] = {1};
    const std::u16string face = u"\U0001F600";  // two units
    struct Case
    {
        std::u16string name;
        std::u16string kept;
    };
    // The field keeps 63 units and a terminator. 61 + 2 = 63 fits whole, while 62 + 2 = 64 does
    // not, so the name stops at 62 instead of ending in half a pair.
    const Case cases[] = {
        {std::u16string(62, u'a') + face, std::u16string(62, u'a')},  // the pair would take units 62 and 63
        {std::u16string(61, u'a') + face, std::u16string(61, u'a') + face},
        {std::u16string(70, u'b'), std::u16string(63, u'b')},
    };
    for (const Case& c : cases) {
        WatermarkInfo info{};
        ASSERT_EQ(
            waterMarkInfo_build1(&info, counts, checksums, c.name.c_str(), nullptr, u"", u"", nullptr, nullptr, 1, 1),
            TLLIB_SUCCESS);
        EXPECT_EQ(std::u16string(info.userFullName), c.kept) << c.name.size();
    }
    WatermarkInfo info{};
    // The same rule in a longer field: 510 + 2 = 512 units do not fit, and the result stops at 510
    // so that no lone surrogate is left at the end.
    std::u16string levels = std::u16string(510, u'L') + face;
    waterMarkInfo_buildIgnoredLevels(&info, levels.c_str());
    EXPECT_EQ(std::u16string(info.ignoredLevels), std::u16string(510, u'L'));
}

// The names read back from a cell are kept in fixed-size fields: a pair of
// surrogates at the end of a field goes whole or not at all.
TEST(WatermarkSetAsRead, NamesCutAtWholeCharacters)
{
    const std::u16string face = u"\U0001F600";  // two units
    // secondName and cellName hold 254 units and the terminator.
    WatermarkInfo info{};
    // 253 + 2 = 255 is one unit too many, so the pair goes; the cell name below has 252 + 2 = 254
    // and stays whole.
    std::u16string second = std::u16string(253, u's') + face;
    std::u16string cell = std::u16string(252, u'c') + face;
    ASSERT_EQ(watermarkInfo_setAsRead(&info, second.c_str(), cell.c_str(), 7, nullptr, nullptr, nullptr),
              TLLIB_SUCCESS);
    EXPECT_EQ(std::u16string(info.secondName), std::u16string(253, u's'));
    EXPECT_EQ(std::u16string(info.cellName), cell);  // exactly fills the field
    // A marker's cellName holds 63 units and the terminator.
    MarkerInfo marker{};
    // 62 + 2 = 64 is one more than the 63 units available, so 62 remain.
    std::u16string name = std::u16string(62, u'm') + face;
    ASSERT_EQ(watermarkInfo_markerSetAsRead(&marker, name.c_str(), 7, nullptr, nullptr, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(std::u16string(marker.cellName), std::u16string(62, u'm'));
}

TEST(WatermarkBuild2, KindAndSecondFlags)
{
    WatermarkInfo info{};
    info.kind = 0x8000 | WMKIND_TRANSIENT;  // bit 15 stays, bit 4 is replaced
    info.secondFlags = 0x80000000u | WMFLAG2_IGNORE_CLIPPED;
    WatermarkBuildSwitches s{};
    s.checkReferences = true;
    s.checksumFlags.biMatchDependencies = 1;
    s.checksumFlags.biDontChecksumArchive = 1;
    s.checksumFlags.biMatchFontName = 1;
    s.checksumFlags.biDimHdrOnly = 1;
    s.checkUndisplayedRefs = false;
    s.ignoreHiddenModels = true;
    waterMarkInfo_build2(&info, &s);
    // Bit 4 is gone because the transient switch is off. Bit 12 (0x1000) records that the archive
    // is left out. Bit 11 (0x0800) would mean that dependencies are not checked, and stays clear
    // because biMatchDependencies is set.
    EXPECT_EQ(info.kind, 0x8000 | 0x0001 | 0x0200 | 0x0400 | 0x0002 | 0x1000);
    // Bit 31 survives, but the earlier WMFLAG2_IGNORE_CLIPPED does not, since its switch is off.
    // Bits 0 and 5 are negative flags: font numbers are not matched and undisplayed references are
    // not checked.
    EXPECT_EQ(info.secondFlags, 0x80000000u | 0x0001 | 0x0002 | 0x0020 | 0x0200 | 0x0800);
    EXPECT_EQ(info.digestKind, 1);
    EXPECT_EQ(info.digestLength, 20);
    ASSERT_NE(info.digestBytes, nullptr);
    UInt32 words[5] = {};
    // Encoding the finished record again must give the stored digest. Its 20 bytes are five 32-bit
    // words, each stored low byte first, so byte 0 is the low byte of words[0] and byte 19 the
    // high byte of words[4].
    watermarkUserData_encodeWatermarkInfo(words, &info, 421);
    EXPECT_EQ(info.digestBytes[0], words[0] & 0xFF);
    EXPECT_EQ(info.digestBytes[19], words[4] >> 24);
    // waterMarkInfo_build2 gives the record a digest buffer that the record's holder must release.
    // The free also clears the pointer.
    watermarkUserData_free(&info);
    EXPECT_EQ(info.digestBytes, nullptr);
}

TEST(WatermarkBuildExtra, ProgramVersionAndScanPeriod)
{
    WatermarkInfo info{};
    // These bits must be gone after the call. Because waterMarkInfo_buildExtraInfo clears this
    // word, flags from waterMarkInfo_build2 last only if that runs later.
    info.secondFlags = 0xFF;
    SCAN_PERIOD_SETTINGS period{};
    period.bAllow = 1;
    period.iMode1 = 1;
    period.iSegment1 = 1;
    period.iOperator = 2;
    period.date1 = {0, 0, 12, 1, 6, 2024};
    waterMarkInfo_buildExtraInfo(&info, 5, 6, &period, 3);
    EXPECT_EQ(std::u16string(info.programVersion), u"8.01.77");
    EXPECT_EQ(info.secondFlags, 0u);
    EXPECT_EQ(info.referenceNestingDepth, 3);
    EXPECT_EQ(info.statusTime, 5u);
    EXPECT_EQ(info.expiryTime, 6u);
    EXPECT_EQ(info.extraConstant, 2560u);
    // Mode 1 together with segment 1 is old code 6. The old code has no room for the operator,
    // which is kept in scanSwitches alone.
    EXPECT_EQ(info.oldScanMode, 6);
    EXPECT_EQ(info.scanSwitches[WMSCAN_OPERATOR], 2);
    EXPECT_NE(info.scanPeriodStart, 0u);

    SCAN_PERIOD_SETTINGS back{};
    // Reads the period back from the record, which shows that the year and the hour survive the
    // conversion to scanPeriodStart and back.
    watermarkInfo_getScanPeriod(&back, &info);
    EXPECT_EQ(back.bAllow, 1);
    EXPECT_EQ(back.iMode1, 1);
    EXPECT_EQ(back.iSegment1, 1);
    EXPECT_EQ(back.iOperator, 2);
    EXPECT_EQ(back.date1.iYear, 2024);
    EXPECT_EQ(back.date1.iHour, 12);

    // A period that is not allowed is stored as old code 255, which the conversion tested below
    // reads as switched off.
    period.bAllow = 0;
    watermarkInfo_setScanPeriod(&info, &period);
    EXPECT_EQ(info.oldScanMode, 255);
}

TEST(WatermarkScanMode, OldCodes)
{
    struct Case
    {
        uint8_t code;
        uint8_t on, mode1, segment1, secondBound;
    };
    // Codes 3, 4 and 255 switch the scan off. Codes 7 and 8 read the same as 5 and 6, and code 1
    // alone sets the second bound, so several codes cannot be told apart once converted.
    const Case cases[] = {{0, 1, 0, 0, 0}, {1, 1, 1, 0, 1}, {2, 1, 1, 0, 0}, {3, 0, 0, 0, 0}, {4, 0, 0, 0, 0},
                          {5, 1, 0, 1, 0}, {6, 1, 1, 1, 0}, {7, 1, 0, 1, 0}, {8, 1, 1, 1, 0}, {255, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        WatermarkInfo info{};
        info.oldScanMode = c.code;
        // Filled with 9, a value no case expects, so that a switch the conversion forgets to write
        // makes the test fail.
        std::memset(info.scanSwitches, 9, sizeof info.scanSwitches);
        watermarkInfo_convertFromOldScanMode(&info);
        EXPECT_EQ(info.scanSwitches[WMSCAN_ON], c.on) << int(c.code);
        EXPECT_EQ(info.scanSwitches[WMSCAN_MODE1], c.mode1) << int(c.code);
        EXPECT_EQ(info.scanSwitches[WMSCAN_SEGMENT1], c.segment1) << int(c.code);
        EXPECT_EQ(info.scanSwitches[WMSCAN_SECOND_BOUND], c.secondBound) << int(c.code);
        EXPECT_EQ(info.scanSwitches[WMSCAN_OPERATOR], 0) << int(c.code);
    }
    // And back to the old code.
    const uint8_t expected[2][2] = {{0, 5}, {2, 6}};  // [mode1 != 0][segment1 == 1]
    for (int mode = 0; mode < 2; ++mode)
        for (int segment = 0; segment < 2; ++segment) {
            // The on switch stays 0 here and the codes still come out as 0, 5, 2 and 6. This
            // conversion therefore does not look at it; the 255 for a period that is not allowed
            // is seen through watermarkInfo_setScanPeriod.
            WatermarkInfo info{};
            // Gives 0 or 3, to show that a non-zero mode other than 1 counts as well.
            info.scanSwitches[WMSCAN_MODE1] = static_cast<uint8_t>(mode * 3);
            info.scanSwitches[WMSCAN_SEGMENT1] = static_cast<uint8_t>(segment);
            watermarkInfo_convertToOldScanMode(&info);
            EXPECT_EQ(info.oldScanMode, expected[mode][segment]);
        }
}

TEST(WatermarkQueries, FlagsOfTheRecord)
{
    using Query = bool (*)(const WatermarkInfo*);
    struct Case
    {
        Query query;
        UInt16 kind;
        UInt32 second;
        bool expected;
    };
    // Some bits are negative: a set bit turns the check off, so a zeroed record answers true for
    // dependencies, font numbers, raster attachments and undisplayed references. Orphan components
    // need bit 7 together with bit 0, and markers need bit 8 together with bit 10.
    const Case cases[] = {
        {watermark_isDigitalSignature, 0x0008, 0, true},
        {watermark_isTransient, 0x0010, 0, true},
        {watermarkInfo_isCountOrphanCellComps, 0x0081, 0, true},
        {watermarkInfo_isCountOrphanCellComps, 0x0080, 0, false},
        {watermarkInfo_isChecksumMarkers, 0x0500, 0, true},
        {watermarkInfo_isChecksumMarkers, 0x0100, 0, false},
        {watermarkInfo_isChecksumDependencies, 0x0800, 0, false},
        {watermarkInfo_isChecksumDependencies, 0, 0, true},
        {watermarkInfo_isChecksumArchive, 0x1000, 0, false},
        {watermarkInfo_isChecksumRasterFrames, 0x2000, 0, false},
        {watermarkInfo_isChecksumRasterAttachments, 0x4000, 0, false},
        {watermarkInfo_isChecksumRasterAttachments, 0, 0, true},
        {watermarkInfo_isChecksumFontNum, 0, 0x0001, false},
        {watermarkInfo_isChecksumFontNum, 0, 0, true},
        {watermarkInfo_isChecksumFontName, 0, 0x0002, true},
        {watermarkInfo_isClearCoords, 0, 0x0004, true},
        {watermarkInfo_isClearCustomLineStyle, 0, 0x0008, true},
        {watermarkInfo_isIgnoreGeorefs, 0, 0x0010, true},
        {watermarkInfo_isCheckUndisplayedRefs, 0, 0x0020, false},
        {watermarkInfo_isCheckUndisplayedRefs, 0, 0, true},
        {watermarkInfo_isClearCustomLineStyleName, 0, 0x0040, true},
        {watermarkInfo_isIgnoreClipped, 0, 0x0080, true},
        {watermarkInfo_isIgnoreExtractedModels, 0, 0x0100, true},
        {watermarkInfo_isIgnoreHiddenModels, 0, 0x0200, true},
        {watermarkInfo_isClearSolidHole, 0, 0x0400, true},
        {watermarkInfo_isDimHdrOnly, 0, 0x0800, true},
        {watermarkInfo_isClearModTimeOnAllDepLinks, 0, 0x1000, true},
        {watermarkInfo_isClearModTimeOnAllDepLinks, 0, 0x0800, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        WatermarkInfo info{};
        info.kind = cases[i].kind;
        info.secondFlags = cases[i].second;
        EXPECT_EQ(cases[i].query(&info), cases[i].expected) << i;
        // Without a record the answer is false, even for the negative flags that are true on a
        // zeroed record.
        EXPECT_FALSE(cases[i].query(nullptr)) << i;
    }
    // Orphan components also count for a valid record whose hash was read.
    WatermarkInfo hashed{};
    // Bit 7 is missing, so bit 0 alone would give false, as in the table. The true answer comes
    // from the validity and the hash.
    hashed.kind = 0x0001;
    hashed.validity = 1;
    hashed.hashPresent = true;
    EXPECT_TRUE(watermarkInfo_isCountOrphanCellComps(&hashed));
}

TEST(WatermarkQueries, CrossTypeAndVersions)
{
    WatermarkInfo info{};
    // No record and a valid record (validity 1) both give 4; the invalid record below gives its
    // own validity, 2.
    EXPECT_EQ(watermark_getCrossType(nullptr), 4);
    info.validity = 1;
    EXPECT_EQ(watermark_getCrossType(&info), 4);
    info.validity = 2;
    EXPECT_EQ(watermark_getCrossType(&info), 2);

    struct Case
    {
        const TChar* version;
        bool lower;
    };
    // The parts are compared as numbers, not as text: 6.04.2 is lower than 6.04.13 because 2 < 13,
    // and 6.3.99 is lower because 3 < 4. An empty version counts as lower.
    const Case cases[] = {{u"6.04.13", true},  {u"6.04.2", true}, {u"6.3.99", true},
                          {u"6.04.14", false}, {u"7.0.0", false}, {u"", true}};
    for (const Case& c : cases) {
        std::u16string v = c.version;
        // The copy below writes no terminator. Without clearing, 6.04.2 written over 6.04.13 would
        // read as 6.04.23 and give the wrong answer.
        std::memset(info.programVersion, 0, sizeof info.programVersion);
        v.copy(info.programVersion, v.size());
        EXPECT_EQ(watermark_isVersionEqualOrLower(&info, u"6.04.13"), c.lower) << testSupport::utf8(v);
    }
    EXPECT_TRUE(watermark_isVersionEqualOrLower(nullptr, u"1.0.0"));
}

TEST(WatermarkChecksumOptions, FlagWords)
{
    int all[WMCS_COUNT];
    std::fill(std::begin(all), std::end(all), 1);
    TLLIB_CHECKSUMOPTIONS options{};
    const UInt32 ids[] = {22224, 30000};
    ASSERT_EQ(watermark_setChecksumOptions(&options, ids, 2, all), TLLIB_SUCCESS);
    EXPECT_EQ(flagWord(options), 0x0023F7FFu);  // bits 0-10, 12-17 and 21: never bit 11
    EXPECT_EQ(options.numAttributeIds, 2u);
    EXPECT_EQ(options.attributeIds[1], 30000u);
    // Only bit 0 of a switch counts.
    int two[WMCS_COUNT] = {};
    two[WMCS_MATCH_LEVEL] = 2;
    two[WMCS_MATCH_UNIQUE] = 3;
    watermark_setChecksumFlags(&options, two);
    // 2 has bit 0 clear, so match level (flag bit 0) stays off; 3 has it set, which gives flag bit
    // 1. The flags left by the call before are cleared, not added to.
    EXPECT_EQ(flagWord(options), 0x2u);
    EXPECT_EQ(watermark_setChecksumOptions(nullptr, ids, 2, all), 0x8000);
}

TEST_F(WatermarkCurrentOptions, FlagsAndIds)
{
    gSettings.config.bWatermarksCheckFontNums = 0;
    gSettings.config.bWatermarksCheckFontNames = 0;
    // With no configured attribute ids, the options fall back to the single id 22224.
    gSettings.config.iClearByAttribCount = 0;
    TLLIB_CHECKSUMOPTIONS options{};
    watermark_setCurrentChecksumOptions(&options);
    // 113 is 0x71, that is bits 0, 4, 5 and 6, which are set whatever the two font switches say.
    EXPECT_EQ(flagWord(options), 113u);
    EXPECT_EQ(options.numAttributeIds, 1u);
    EXPECT_EQ(options.attributeIds[0], 22224u);

    gSettings.config.bWatermarksCheckFontNums = 1;
    gSettings.config.bWatermarksCheckFontNames = 1;
    gSettings.config.iClearByAttrib[0] = 31000;
    gSettings.config.iClearByAttrib[1] = 31001;
    // The configured ids replace the fallback id: the count becomes 2, not 3.
    gSettings.config.iClearByAttribCount = 2;
    watermark_setCurrentChecksumOptions(&options);
    // The font switches add bit 10 for numbers and bit 11 for names. Bit 11 is the one that
    // watermark_setChecksumOptions leaves clear.
    EXPECT_EQ(flagWord(options), 113u | 0x400u | 0x800u);
    EXPECT_EQ(options.numAttributeIds, 2u);
    EXPECT_EQ(options.attributeIds[1], 31001u);
}

TEST(WatermarkChecksumOptions, FromARecordForItsCellHash)
{
    WatermarkInfo info{};
    info.kind = WMKIND_V40100 | WMKIND_V60410 | WMKIND_NO_DEPENDENCY_CHECK;
    info.secondFlags = WMFLAG2_CHECK_FONTNAMES | WMFLAG2_CLEAR_COORDS;
    // Copies 7 units without a terminator; the zeroed record supplies it. The second version below
    // also has 7 units, so it overwrites this one completely.
    std::u16string{u"8.01.77"}.copy(info.programVersion, 7);
    info.clearModifyIds[0] = 22224;
    info.clearModifyCount = 1;
    TLLIB_CHECKSUMOPTIONS options{};
    watermarkInfo_hashChecksumOptions(&options, &info);
    // Match level, full text length, match locked, font numbers, clear
    // coordinates; the font-name switch is not applied.
    EXPECT_EQ(flagWord(options), 0x1u | 0x20u | 0x40u | 0x400u | 0x2000u);
    EXPECT_EQ(options.numAttributeIds, 1u);
    // An older program version also matches the B-spline level.
    std::u16string{u"6.04.13"}.copy(info.programVersion, 7);
    watermarkInfo_hashChecksumOptions(&options, &info);
    EXPECT_EQ(flagWord(options) & 0x80u, 0x80u);
}
