// Checksums: CRC-32 of bytes, files and text files, SHA-1 with the saved
// state, the password hash, the element checksum on both paths, the
// descriptor walk with cells, point cells and associative regions, the
// cell-level checksum and the hash log.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <array>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "mdlCell.h"
#include "mdlColor.h"
#include "mdlDependency.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlPattern.h"
#include "mdlPatternDriver.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlMath.h"

namespace fs = std::filesystem;

namespace {

using testSupport::wide;

UInt32 crcOfBytes(const void* p, size_t n, UInt32 start = 0) { return tlMath_calcCRC32(start, p, n); }
UInt32 crcOfText(const char* s, UInt32 start = 0) { return tlMath_calcCRC32(start, s, std::strlen(s)); }

// The bitwise CRC-32, one bit at a time: the reference for the table-driven one.
UInt32 bitwiseCrc(const std::vector<byte>& data)
{
    UInt32 c = 0xFFFFFFFFu;
    for (byte b : data) {
        c ^= b;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    }
    return ~c;
}

// The first L bytes of the UTF-16 little-endian form of a text of L characters.
std::vector<byte> halfText(const std::u16string& t)
{
    std::vector<byte> all;
    for (char16_t c : t) {
        all.push_back(static_cast<byte>(c));
        all.push_back(static_cast<byte>(c >> 8));
    }
    all.resize(t.size());
    return all;
}

// ---- element records -------------------------------------------------------------------------
void p16(std::vector<byte>& b, int at, UInt32 v)
{
    b[at] = byte(v);
    b[at + 1] = byte(v >> 8);
}
void p32(std::vector<byte>& b, int at, UInt32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = byte(v >> (8 * i));
}
void p64(std::vector<byte>& b, int at, UInt64 v)
{
    for (int i = 0; i < 8; ++i)
        b[at + i] = byte(v >> (8 * i));
}
UInt16 g16(const std::vector<byte>& b, int at) { return UInt16(b[at] | b[at + 1] << 8); }
void zeroRange(std::vector<byte>& b, int from, int to) { std::fill(b.begin() + from, b.begin() + to + 1, 0); }

struct Rec
{
    std::vector<byte> b = std::vector<byte>(MAX_ELEMENT_SIZE, 0);
    MSElement* el() { return reinterpret_cast<MSElement*>(b.data()); }
    int size() const { return 2 * int(b[4] | b[5] << 8 | b[6] << 16); }
};

// An element of the type and size, every byte from 32 on non-zero; a
// graphic one gets a display header (3-D bit, style 0, weight 2, colour 3;
// the display words and the range keep the filler).
Rec makeRaw(int type, int bytes, bool graphic, bool is3D)
{
    Rec r;
    for (int i = 32; i < bytes; ++i)
        r.b[i] = byte(17 + (i * 29) % 223);
    p16(r.b, 0, UInt32(type));
    p16(r.b, 2, graphic ? ELMFLAG_Graphic : 0);
    p32(r.b, 4, UInt32(bytes / 2));
    p32(r.b, 8, UInt32(bytes / 2));
    p32(r.b, 12, 65);
    p64(r.b, 16, 4711);
    double t = 1.7e12;
    std::memcpy(&r.b[24], &t, 8);
    if (graphic) {
        p16(r.b, 40, is3D ? DISPPROP_3d : 0);
        p16(r.b, 42, 0);
        p32(r.b, 44, 0);
        p32(r.b, 48, 2);
        p32(r.b, 52, 3);
    }
    return r;
}

enum : UInt32
{
    MatchLevel = 1u << 0,
    MatchUnique = 1u << 1,
    ModifyDate = 1u << 2,
    MatchDeps = 1u << 3,
    DontArchive = 1u << 4,
    FullText = 1u << 5,
    MatchLocked = 1u << 6,
    BSplineLevel = 1u << 7,
    IgnoreTags = 1u << 8,
    EDFCount = 1u << 9,
    FontNum = 1u << 10,
    FontName = 1u << 11,
    ClearSymb = 1u << 12,
    ClearCoords = 1u << 13,
    ClearCustLS = 1u << 14,
    ClearCustLSName = 1u << 15,
    ClearSolidHole = 1u << 16,
    DimHdrOnly = 1u << 17,
    ClearHighColour = 1u << 18,
    MatchRGB = 1u << 19,
    ClearEDFColour = 1u << 20,
    DepLinks = 1u << 21,
};

TLLIB_CHECKSUMOPTIONS options(UInt32 bits, std::vector<UInt32> ids = {})
{
    TLLIB_CHECKSUMOPTIONS o{};
    std::memcpy(&o.flags, &bits, 4);
    for (size_t i = 0; i < ids.size(); ++i)
        o.attributeIds[i] = ids[i];
    o.numAttributeIds = UInt32(ids.size());
    return o;
}

UInt32 checksum(Rec& r, bool geometry, UInt32 bits, DgnModelRefP model = nullptr, UInt32 start = 0,
                std::vector<UInt32> ids = {})
{
    TLLIB_CHECKSUMOPTIONS o = options(bits, ids);
    UInt32 crc = start;
    tlMath_addCheckSumForElement(r.el(), &crc, geometry, &o, TLMATH_CHECKSUM_CRC32, model, nullptr);
    return crc;
}

// The clearing both paths share for a visible graphic element (display
// bits, level, locked bit, symbology) and the geometry-free path's own.
std::vector<byte> geometryFreeCopy(const Rec& r, UInt32 bits)
{
    std::vector<byte> c(r.b.begin(), r.b.begin() + 1024);
    UInt16 props = g16(c, 40) & ~UInt16(1u << 9 | 1u << 10 | 1u << 14);
    if (bits & ClearSolidHole)
        props &= ~UInt16(0x8000);
    p16(c, 40, props);
    if (!(bits & MatchLevel))
        p32(c, 12, 0);
    if (!(bits & MatchLocked))
        p16(c, 2, g16(c, 2) & ~ELMFLAG_Locked);
    if (bits & ClearSymb)
        zeroRange(c, 44, 55);
    zeroRange(c, 56, 103);
    zeroRange(c, 32, 39);
    p16(c, 40, g16(c, 40) & ~UInt16(0xF));
    if (!(bits & MatchUnique)) {
        zeroRange(c, 16, 31);
        p16(c, 2, g16(c, 2) & ~0xC0);
        zeroRange(c, 4, 11);
        p16(c, 40, g16(c, 40) & ~DISPPROP_3d);
    }
    if (bits & DontArchive)
        p16(c, 2, g16(c, 2) & ~0x3FF);
    return c;
}

// A 3-D text element: font 7, the text, enter-data fields (start, length,
// justification) after it.
Rec makeText3d(const std::string& text, const std::vector<std::array<byte, 3>>& fields)
{
    int bytes = 202 + int(text.size()) + 3 * int(fields.size());
    bytes += bytes & 1;
    Rec r = makeRaw(ELMTYPE_Text, bytes, true, true);
    p32(r.b, 104, 7);
    p16(r.b, 110, UInt32(text.size()));
    p16(r.b, 200, UInt32(fields.size()));
    std::memcpy(&r.b[202], text.data(), text.size());
    for (size_t i = 0; i < fields.size(); ++i)
        std::memcpy(&r.b[202 + text.size() + 3 * i], fields[i].data(), 3);
    if (bytes > 202 + int(text.size()) + 3 * int(fields.size()))
        r.b[bytes - 1] = 0;
    return r;
}

struct Checksums : ::testing::Test
{
    void SetUp() override { dgnhost_resetActiveModel(); }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        std::setlocale(LC_ALL, "C");
    }
    // A model whose font table has font 7 "Arial".
    DgnModelRefP fontModel()
    {
        EXPECT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=1\n"
                                         "font 7 \"Arial\" type=\"2\"\n"
                                         "font 9 \"Monotext\"\n"
                                         "end\n",
                                         nullptr),
                  SUCCESS);
        return mdlModelRef_getActive();
    }
};

}  // namespace

// ---- CRC-32 -------------------------------------------------------------------------------------
TEST(Crc32, StandardValueChainingAndNulls)
{
    EXPECT_EQ(crcOfText("123456789"), 0xCBF43926u);
    EXPECT_EQ(crcOfText("6789", crcOfText("12345")), 0xCBF43926u);
    EXPECT_EQ(tlMath_calcCRC32(0x1234u, "x", 0), 0x1234u);  // no bytes: the running value
    EXPECT_EQ(tlMath_calcCRC32(0x1234u, nullptr, 5), 0u);   // null bytes: 0
    // Every length through the eight-byte passes and the tail agrees with the
    // bitwise CRC, whole and split at any point.
    std::vector<byte> data(77);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = byte(i * 151 + 7);
    for (size_t n = 0; n <= data.size(); ++n) {
        std::vector<byte> part(data.begin(), data.begin() + long(n));
        ASSERT_EQ(crcOfBytes(part.data(), n), bitwiseCrc(part)) << n;
        size_t cut = n / 3;
        ASSERT_EQ(crcOfBytes(part.data() + cut, n - cut, crcOfBytes(part.data(), cut)), bitwiseCrc(part)) << n;
    }
}

struct CrcFiles : ::testing::Test
{
    testSupport::TempDir temp{"tlmath_crc"};
    const fs::path& dir = temp.path();
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    std::u16string write(const char* name, const std::string& content)
    {
        std::ofstream(dir / name, std::ios::binary) << content;
        return wide((dir / name).string());
    }
};

TEST_F(CrcFiles, WholeFileInBlocks)
{
    EXPECT_EQ(tlMath_calcCRCFromFile(0, write("digits", "123456789").c_str()), 0xCBF43926u);
    EXPECT_EQ(tlMath_calcCRCFromFile(crcOfText("12345"), write("tail", "6789").c_str()), 0xCBF43926u);
    std::string big(5000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 31);
    EXPECT_EQ(tlMath_calcCRCFromFile(0, write("big", big).c_str()), crcOfBytes(big.data(), big.size()));
    EXPECT_EQ(tlMath_calcCRCFromFile(0xABCDu, wide((dir / "missing").string()).c_str()), 0xABCDu);
}

TEST_F(CrcFiles, TextFileLinesBetweenHeadAndTail)
{
    // Lines 1 to 5; with head 1 and tail 2 only line numbers n with 1 < n < 3
    // are hashed: line 2, each line as the first L bytes of its UTF-16 form.
    const std::string text = "head\nAB\nCD\nEF\ntail\n";
    UInt32 expected = crcOfBytes(halfText(u"AB\n").data(), 3);
    EXPECT_EQ(tlMath_calcCRCFromTextFileExt(0, write("t.txt", text).c_str(), 1, 2), expected);
    // CR LF lines read as LF lines.
    EXPECT_EQ(tlMath_calcCRCFromTextFileExt(0, write("crlf.txt", "head\r\nAB\r\nCD\r\nEF\r\ntail\r\n").c_str(), 1, 2),
              expected);
    // Head 0 and tail 0: lines 1 to 4 of 5 (the last numbered line is not hashed).
    UInt32 four = 0;
    for (const char16_t* line : {u"head\n", u"AB\n", u"CD\n", u"EF\n"})
        four = crcOfBytes(halfText(line).data(), std::char_traits<char16_t>::length(line), four);
    EXPECT_EQ(tlMath_calcCRCFromTextFileExt(0, write("t.txt", text).c_str(), 0, 0), four);
    // Head and tail covering the lines: the running value as it was.
    EXPECT_EQ(tlMath_calcCRCFromTextFileExt(77, write("t.txt", text).c_str(), 3, 2), 77u);
    EXPECT_EQ(tlMath_calcCRCFromTextFileExt(77, wide((dir / "none.txt").string()).c_str(), 0, 0), 0xFFFFFFFFu);
    // Narrow text is read in the locale's code page.
    std::setlocale(LC_ALL, "en_US.UTF-8");
    EXPECT_EQ(tlMath_calcCRCFromTextFileExt(0, write("u.txt", "x\n\xC3\xA9\xC3\xA9\ny\nz\n").c_str(), 1, 1),
              crcOfBytes(halfText(u"\u00e9\u00e9\n").data(), 3));
}

// ---- SHA-1 ----------------------------------------------------------------------------------------
TEST(Sha1, StandardDigestBelow56BytesAndTheLastBlockRuleAbove)
{
    UInt32 d[5] = {1, 2, 3, 4, 5};  // what the out words held is no input
    EXPECT_EQ(tlMath_calcSHA1(d, "abc", 3, false), 0);
    const UInt32 abc[5] = {0xA9993E36u, 0x4706816Au, 0xBA3E2571u, 0x7850C26Cu, 0x9CD0D89Du};
    EXPECT_EQ(std::vector<UInt32>(d, d + 5), std::vector<UInt32>(abc, abc + 5));
    UInt32 e[5];
    tlMath_calcSHA1(e, "", 0, false);
    EXPECT_EQ(e[0], 0xDA39A3EEu);
    EXPECT_EQ(e[4], 0xAFD80709u);

    // 100 bytes: the initial state plus the block function of the initial
    // state and the last padded block (bytes 64 to 99, padding, length).
    std::vector<byte> m(100);
    for (int i = 0; i < 100; ++i)
        m[i] = byte((i * 7 + 3) % 256);
    UInt32 h[5];
    tlMath_calcSHA1(h, m.data(), m.size(), false);
    const UInt32 rule[5] = {0x921BED64u, 0xEF664FDCu, 0xF8078575u, 0x43393883u, 0x490BE14Eu};
    EXPECT_EQ(std::vector<UInt32>(h, h + 5), std::vector<UInt32>(rule, rule + 5));
    // Only the last block counts: another first block gives the same words.
    std::fill(m.begin(), m.begin() + 64, 0xEE);
    tlMath_calcSHA1(h, m.data(), m.size(), false);
    EXPECT_EQ(std::vector<UInt32>(h, h + 5), std::vector<UInt32>(rule, rule + 5));

    UInt32 untouched[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(tlMath_calcSHA1(untouched, nullptr, 3, false), 0);
    EXPECT_EQ(untouched[0], 9u);
}

TEST(Sha1, ChainedCallGivesTheStandardDigestAndMovesTheSavedState)
{
    // The saved state is process-wide: checked in a child process.
    EXPECT_EXIT(
        {
            std::vector<byte> m(100);
            for (int i = 0; i < 100; ++i)
                m[i] = byte((i * 7 + 3) % 256);
            UInt32 h[5];
            tlMath_calcSHA1(h, m.data(), m.size(), true);
            bool standard = h[0] == 0xBE7FD415u && h[1] == 0x86F41566u && h[2] == 0x5D261AF1u && h[3] == 0x9613A4BAu &&
                            h[4] == 0x6F4346BBu;
            // A later call without the flag starts from the saved digest.
            tlMath_calcSHA1(h, "abc", 3, false);
            bool moved = h[0] == 0x0BD14AAAu && h[1] == 0x891E2FC6u && h[2] == 0x65314CA4u && h[3] == 0x3D69DBFAu &&
                         h[4] == 0xD96F48A4u;
            std::exit(standard && moved ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- password hash -------------------------------------------------------------------------
TEST(PasswordHash, KnownAnswers)
{
    EXPECT_EQ(tlMath_encodeAString(nullptr), 0u);
    EXPECT_EQ(tlMath_encodeAString(""), 0u);
    EXPECT_EQ(tlMath_encodeAString("a"), 0xCEB56D1Bu);
    EXPECT_EQ(tlMath_encodeAString("Password1"), 0x0E254089u);
    EXPECT_EQ(tlMath_encodeAString("\xE9t\xE9"), 0x23372C34u);  // bytes above 127 count as negative
    EXPECT_EQ(tlMath_encodeAString("ZZZZZZZZZZZZZZZZZZZZ"), 0x1DE5D957u);
}

// ---- element checksum -------------------------------------------------------------------------
TEST(ChecksumFlags, BitsInTheirPlaces)
{
    TLLIB_CHECKSUMOPTIONS o = options(ClearCoords | DepLinks | (1u << 31));
    EXPECT_EQ(o.flags.biClearCoords, 1u);
    EXPECT_EQ(o.flags.biClearModTimeOnAllDepLinks, 1u);
    EXPECT_EQ(o.flags.biUnused, 0x100u);
    EXPECT_EQ(o.flags.biMatchLevel + o.flags.biDimHdrOnly + o.flags.biClearItemTypeText, 0u);
}

TEST_F(Checksums, GeometryFreeLengthByType)
{
    // Non-graphic records of 300 bytes (2-D fixed sizes); options under which
    // nothing is cleared: the checksum is the CRC of the first L bytes.
    const UInt32 keep = MatchUnique | MatchLevel | MatchLocked | MatchDeps;
    struct Case
    {
        int type, bytes, hashed;
    } cases[] = {
        {1, 300, 300},  {12, 300, 112}, {14, 300, 112}, {18, 300, 120}, {24, 300, 144}, {27, 300, 120},
        {87, 300, 192}, {88, 300, 120}, {2, 300, 112},  {25, 300, 112}, {3, 300, 104},  {23, 300, 104},
        {4, 300, 108},  {6, 300, 108},  {11, 300, 108}, {13, 300, 108}, {21, 300, 108}, {22, 300, 108},
        {5, 300, 104},  {8, 300, 104},  {9, 300, 104},  {10, 300, 104}, {19, 300, 104}, {34, 300, 104},
        {36, 300, 104}, {44, 300, 104}, {66, 300, 104}, {66, 60, 60},   {90, 300, 104}, {26, 300, 32},
        {28, 300, 32},  {35, 300, 106}, {37, 300, 104}, {99, 300, 32},  {3, 40, 104},   {66, 34, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " size " << c.bytes);
        Rec r = makeRaw(c.type, c.bytes, false, false);
        UInt32 got = checksum(r, false, keep);
        EXPECT_EQ(got, crcOfBytes(r.b.data(), size_t(c.hashed)));  // zeros behind a short record
        EXPECT_NE(got, crcOfBytes(r.b.data(), size_t(c.hashed - 2)));
    }
    // A tag adds nothing with biIgnoreTags.
    Rec tag = makeRaw(37, 300, false, false);
    EXPECT_EQ(checksum(tag, false, keep | IgnoreTags, nullptr, 0x5555u), 0x5555u);
}

TEST_F(Checksums, FieldsClearedOnEachPath)
{
    // A visible 3-D line (152 bytes); each case changes one field of a second
    // copy and says whether the checksums stay equal.
    struct Case
    {
        const char* what;
        bool geometry;
        UInt32 bits;
        int at, width;
        UInt64 value;
        bool same;
    } cases[] = {
        {"id, no unique", false, 0, 16, 8, 99, true},
        {"time, no unique", false, 0, 24, 8, 12345, true},
        {"attribute offset, no unique", false, 0, 8, 4, 70, true},
        {"id, unique", false, MatchUnique, 16, 8, 99, false},
        {"time, unique", false, MatchUnique, 24, 8, 12345, false},
        {"id, no unique, components", true, 0, 16, 8, 99, true},
        {"time, no unique, components", true, 0, 24, 8, 12345, true},
        {"attribute offset, components", true, 0, 8, 4, 70, false},
        {"id, unique, components", true, MatchUnique, 16, 8, 99, false},
        {"time, unique, components", true, MatchUnique, 24, 8, 12345, true},
        {"time, unique and date, components", true, MatchUnique | ModifyDate, 24, 8, 12345, false},
        {"flag bits 6-7", false, 0, 2, 2, ELMFLAG_Graphic | 0xC0, true},
        {"flag bits 6-7, unique", true, MatchUnique, 2, 2, ELMFLAG_Graphic | 0xC0, false},
        {"flag bits 0-9, archive", true, MatchUnique | DontArchive, 2, 2, ELMFLAG_Graphic | 0x3FF, true},
        {"level", false, 0, 12, 4, 66, true},
        {"level matched", false, MatchLevel, 12, 4, 66, false},
        {"level matched, components", true, MatchLevel, 12, 4, 66, false},
        {"locked", true, 0, 2, 2, ELMFLAG_Graphic | ELMFLAG_Locked, true},
        {"locked matched", true, MatchLocked, 2, 2, ELMFLAG_Graphic | ELMFLAG_Locked, false},
        {"property bits 9, 10, 14", true, MatchUnique, 40, 2, DISPPROP_3d | 0x4600, true},
        {"hole bit", true, 0, 40, 2, DISPPROP_3d | 0x8000, false},
        {"hole bit cleared", true, ClearSolidHole, 40, 2, DISPPROP_3d | 0x8000, true},
        {"colour", true, 0, 52, 4, 9, false},
        {"colour, symbology cleared", true, ClearSymb, 52, 4, 9, true},
        {"weight, symbology cleared", false, ClearSymb, 48, 4, 7, true},
        {"style, symbology cleared", false, ClearSymb, 44, 4, 2, true},
        {"range", false, 0, 64, 8, 1, true},
        {"range, components", true, 0, 64, 8, 1, false},
        {"display word 2", false, 0, 36, 4, 5, true},
        {"class", false, 0, 40, 2, DISPPROP_3d | 0x3, true},
        {"class, components", true, 0, 40, 2, DISPPROP_3d | 0x3, false},
        {"3-D bit", false, 0, 40, 2, 0, true},
        {"3-D bit, unique", false, MatchUnique, 40, 2, 0, false},
        {"style 9 custom", false, ClearCustLS, 44, 4, UInt32(-1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rec a = makeRaw(ELMTYPE_Line, 152, true, true);
        if (std::string(c.what) == "style 9 custom")
            p32(a.b, 44, 9);
        Rec b = a;
        for (int i = 0; i < c.width; ++i)
            b.b[c.at + i] = byte(c.value >> (8 * i));
        EXPECT_EQ(checksum(a, c.geometry, c.bits) == checksum(b, c.geometry, c.bits), c.same);
    }
}

TEST_F(Checksums, LineStylesHighColoursAndBSplineLevels)
{
    Rec a = makeRaw(ELMTYPE_Line, 152, true, true);
    auto with = [&](int at, UInt32 v) {
        Rec r = a;
        p32(r.b, at, v);
        return r;
    };
    // Custom styles become -1; the standard styles 0-7, ByLevel and ByCell stay.
    Rec s3 = with(44, 3), s4 = with(44, 4), byCell = with(44, UInt32(STYLE_BYCELL)), minus = with(44, UInt32(-1));
    EXPECT_NE(checksum(s3, false, ClearCustLS), checksum(s4, false, ClearCustLS));
    EXPECT_NE(checksum(byCell, false, ClearCustLS), checksum(minus, false, ClearCustLS));

    // Colours above 255 become 0 (ByLevel stays); with biMatchRGBColour the
    // old colour's red, green and blue follow as "%02X%02X%02X".
    Rec trueColour = with(52, COLOR_TRUECOLOR_FLAG | 0xFF8000), zero = with(52, 0), c200 = with(52, 200);
    Rec byLevel = with(52, COLOR_BYLEVEL);
    EXPECT_EQ(checksum(trueColour, false, ClearHighColour), checksum(zero, false, ClearHighColour));
    EXPECT_NE(checksum(c200, false, ClearHighColour), checksum(zero, false, ClearHighColour));
    EXPECT_NE(checksum(byLevel, false, ClearHighColour), checksum(zero, false, ClearHighColour));
    UInt32 plain = checksum(zero, false, ClearHighColour);
    EXPECT_EQ(checksum(trueColour, false, ClearHighColour | MatchRGB),
              crcOfBytes(halfText(u"FF8000").data(), 6, plain));
    // The component path hashes no extra text.
    EXPECT_EQ(checksum(trueColour, true, ClearHighColour | MatchRGB), checksum(zero, true, ClearHighColour));

    // A B-spline knot's level is cleared on the component path unless
    // biMatchBSplineLevel, even when levels count.
    Rec k1 = makeRaw(ELMTYPE_BsplineKnot, 40, true, true), k2 = k1;
    p32(k2.b, 12, 99);
    EXPECT_EQ(checksum(k1, true, MatchLevel), checksum(k2, true, MatchLevel));
    EXPECT_NE(checksum(k1, true, MatchLevel | BSplineLevel), checksum(k2, true, MatchLevel | BSplineLevel));
}

TEST_F(Checksums, ComponentPathLengthsAndDependents)
{
    // Without a lower bound: the smaller of the size and the fixed size.
    Rec line = makeRaw(ELMTYPE_Line, 152, true, true);
    std::vector<byte> expected(line.b.begin(), line.b.begin() + 152);
    p32(expected, 12, 0);                            // level
    zeroRange(expected, 16, 31);                     // id and time
    zeroRange(expected, 4, 7);                       // size word
    p16(expected, 40, g16(expected, 40) & ~0x4600);  // property bits 9, 10, 14
    EXPECT_EQ(checksum(line, true, 0), crcOfBytes(expected.data(), 152));
    Rec tiny = makeRaw(ELMTYPE_BsplineWeight, 20, false, false);  // 20 bytes, fixed 40
    std::vector<byte> t(tiny.b.begin(), tiny.b.begin() + 20);
    zeroRange(t, 4, 7);
    zeroRange(t, 12, 19);
    EXPECT_EQ(checksum(tiny, true, 0), crcOfBytes(t.data(), 20));

    // A dependent (the host's dependency linkage 10000/1) keeps only its 104
    // header bytes and loses its time even when times count.
    Rec dep = makeRaw(ELMTYPE_Line, 152, true, true);
    DependencyLinkage link{10000, 1, 0, 1, {77}};
    ASSERT_EQ(mdlLinkage_append(dep.el(), LINKAGEID_Dependency, &link, sizeof link), SUCCESS);
    const UInt32 unique = MatchUnique | ModifyDate | MatchLevel | MatchLocked;
    std::vector<byte> d(dep.b.begin(), dep.b.begin() + 104);
    zeroRange(d, 24, 31);
    p16(d, 40, g16(d, 40) & ~0x4600);
    EXPECT_EQ(checksum(dep, true, unique), crcOfBytes(d.data(), 104));
    EXPECT_NE(checksum(dep, true, unique | MatchDeps), crcOfBytes(d.data(), 104));
    Rec other = makeRaw(ELMTYPE_Line, 152, true, true);
    DependencyLinkage otherLink{10001, 1, 0, 1, {77}};
    mdlLinkage_append(other.el(), LINKAGEID_Dependency, &otherLink, sizeof otherLink);
    std::vector<byte> o(other.b.begin(), other.b.begin() + 152);
    p16(o, 40, g16(o, 40) & ~0x4600);
    EXPECT_EQ(checksum(other, true, unique), crcOfBytes(o.data(), 152));

    // With biClearModTimeOnAllDepLinks the attribute-id list decides.
    Rec tagged = makeRaw(ELMTYPE_Line, 152, true, true);
    int v = 1;
    mdlLinkage_append(tagged.el(), 4242, &v, 4);
    std::vector<byte> g(tagged.b.begin(), tagged.b.begin() + 104);
    zeroRange(g, 24, 31);
    p16(g, 40, g16(g, 40) & ~0x4600);
    EXPECT_EQ(checksum(tagged, true, unique | DepLinks, nullptr, 0, {5, 4242}), crcOfBytes(g.data(), 104));
    EXPECT_NE(checksum(tagged, true, unique | DepLinks, nullptr, 0, {5}), crcOfBytes(g.data(), 104));

    // Dimensions by their headers only.
    Rec dim = makeRaw(ELMTYPE_Dimension, 200, true, true);
    std::vector<byte> h(dim.b.begin(), dim.b.begin() + 104);
    p16(h, 40, g16(h, 40) & ~0x4600);
    EXPECT_EQ(checksum(dim, true, unique | FontNum | DimHdrOnly), crcOfBytes(h.data(), 104));
}

TEST_F(Checksums, TextsOnTheComponentPath)
{
    DgnModelRefP model = fontModel();
    Rec text = makeText3d("Hello, world", {});
    const UInt32 unique = MatchUnique | ModifyDate | MatchLevel | MatchLocked | MatchDeps;
    std::vector<byte> c(text.b.begin(), text.b.begin() + text.size());
    p16(c, 40, g16(c, 40) & ~0x4600);
    // The fixed size (208 bytes); the font word cleared unless it counts.
    std::vector<byte> noFont = c;
    p32(noFont, 104, 0);
    EXPECT_EQ(checksum(text, true, unique, model), crcOfBytes(noFont.data(), 208));
    EXPECT_EQ(checksum(text, true, unique | FontNum, model), crcOfBytes(c.data(), 208));
    // The full size with biFullTextLength; the font name is no part of it.
    EXPECT_EQ(checksum(text, true, unique | FontNum | FullText | FontName, model), crcOfBytes(c.data(), c.size()));
}

TEST_F(Checksums, TextsOnTheGeometryFreePath)
{
    DgnModelRefP model = fontModel();
    Rec text = makeText3d("0123456789", {});
    p16(text.b, 40, DISPPROP_3d | 0x4600 | 0x5);  // bits 9, 10, 14 and a class: cleared
    auto expect = [&](const Rec& r, UInt32 bits) {
        std::vector<byte> c = geometryFreeCopy(r, bits);
        zeroRange(c, 112, 199);
        if (!(bits & FontNum))
            p32(c, 104, 0);
        return c;
    };
    // No enter-data fields, 3-D: M + character count - 6 = 212 bytes.
    std::vector<byte> c = expect(text, 0);
    UInt32 base = crcOfBytes(c.data(), 212);
    EXPECT_EQ(checksum(text, false, 0, model), base);
    EXPECT_EQ(checksum(text, false, FontNum, model), crcOfBytes(expect(text, FontNum).data(), 212));
    // The font's name: its first five bytes for five characters.
    EXPECT_EQ(checksum(text, false, FontName, model), crcOfBytes(halfText(u"Arial").data(), 5, base));
    // A font the model does not know: its number as text.
    Rec unknown = text;
    p32(unknown.b, 104, 12345);
    EXPECT_EQ(checksum(unknown, false, FontName, model), crcOfBytes(halfText(u"12345").data(), 5, base));
    // An invisible text adds nothing.
    Rec hidden = text;
    p16(hidden.b, 40, DISPPROP_3d | DISPPROP_Invisible);
    EXPECT_EQ(checksum(hidden, false, 0, model, 0x77u), 0x77u);

    // Two enter-data fields of 3 and 4 characters.
    Rec fields = makeText3d("0123456789", {{{1, 3, 0}}, {{5, 4, 0}}});
    p32(fields.b, 52, 6);
    std::vector<byte> e = expect(fields, EDFCount);
    p16(e, 110, 0);  // character count cleared
    p32(e, 202, 7);  // the sum of the field lengths
    EXPECT_EQ(checksum(fields, false, EDFCount, model), crcOfBytes(e.data(), 206));
    std::vector<byte> e8 = expect(fields, 0);
    p16(e8, 110, 0);
    EXPECT_EQ(checksum(fields, false, 0, model), crcOfBytes(e8.data(), 200));
    p32(e8, 52, 0);  // colour of a text with fields cleared
    EXPECT_EQ(checksum(fields, false, ClearEDFColour, model), crcOfBytes(e8.data(), 200));

    // 2-D: the fixed size of a 2-D text, coordinates 112 to 167 cleared.
    Rec flat = makeRaw(ELMTYPE_Text, 190, true, false);
    p16(flat.b, 110, 8);
    p16(flat.b, 168, 0);
    std::vector<byte> f = geometryFreeCopy(flat, 0);
    zeroRange(f, 112, 167);
    p32(f, 104, 0);
    EXPECT_EQ(checksum(flat, false, 0, model), crcOfBytes(f.data(), 176));
}

TEST_F(Checksums, CoordinatesOfNodesEllipsesArcsAndDimensionFonts)
{
    DgnModelRefP model = fontModel();
    struct Case
    {
        int type;
        bool is3D;
        int size, from, to, hashed;
        UInt32 bits;
    } cases[] = {
        {ELMTYPE_Ellipse, true, 176, 104, 175, 176, 0},
        {ELMTYPE_Ellipse, false, 144, 104, 143, 144, 0},
        {ELMTYPE_Arc, true, 192, 104, 191, 192, 0},
        {ELMTYPE_Arc, false, 160, 104, 159, 160, 0},
        {ELMTYPE_TextNode, true, 200, 128, 199, 200, FontNum},
        {ELMTYPE_TextNode, false, 168, 128, 167, 168, FontNum},
        {ELMTYPE_TextNode, true, 200, 120, 199, 200, FontNum | ClearCoords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.is3D ? " 3-D" : " 2-D"));
        Rec r = makeRaw(c.type, c.size, true, c.is3D);
        if (c.type == ELMTYPE_TextNode)
            p32(r.b, 112, 7);
        std::vector<byte> e = geometryFreeCopy(r, c.bits);
        zeroRange(e, c.from, c.to);
        // The component path reaches the geometry-free one with biClearCoords.
        EXPECT_EQ(checksum(r, (c.bits & ClearCoords) != 0, c.bits, model), crcOfBytes(e.data(), size_t(c.hashed)));
    }
    // A text node's font name follows its bytes.
    Rec node = makeRaw(ELMTYPE_TextNode, 200, true, true);
    p32(node.b, 112, 9);
    std::vector<byte> n = geometryFreeCopy(node, 0);
    zeroRange(n, 128, 199);
    p32(n, 112, 0);
    EXPECT_EQ(checksum(node, false, FontName, model),
              crcOfBytes(halfText(u"Monotext").data(), 8, crcOfBytes(n.data(), 200)));

    // Dimensions: the font name only when the model knows the font; the
    // font word set to 0 unless it counts; headers only with biDimHdrOnly.
    Rec dim = makeRaw(ELMTYPE_Dimension, 200, true, true);
    p32(dim.b, 112, 7);
    std::vector<byte> d = geometryFreeCopy(dim, 0);
    p32(d, 112, 0);
    UInt32 plain = checksum(dim, false, 0, model);
    EXPECT_EQ(plain, crcOfBytes(d.data(), 200));  // no fixed size: the element's own
    EXPECT_EQ(checksum(dim, false, FontName, model), crcOfBytes(halfText(u"Arial").data(), 5, plain));
    Rec strange = dim;
    p32(strange.b, 112, 55);
    EXPECT_EQ(checksum(strange, false, FontName, model), plain);
    EXPECT_EQ(checksum(dim, false, DimHdrOnly | FontName, model), crcOfBytes(d.data(), 104));
    EXPECT_EQ(checksum(dim, false, ClearCoords, model), crcOfBytes(d.data(), 104));
}

TEST_F(Checksums, Sha1ModeAndOtherModes)
{
    DgnModelRefP model = fontModel();
    Rec line = makeRaw(ELMTYPE_Line, 152, true, true);
    TLLIB_CHECKSUMOPTIONS o = options(0);
    std::vector<byte> c = geometryFreeCopy(line, 0);
    UInt32 sha[5] = {}, expected[5];
    tlMath_addCheckSumForElement(line.el(), sha, false, &o, TLMATH_CHECKSUM_SHA1, model, nullptr);
    tlMath_calcSHA1(expected, c.data(), 104, false);
    EXPECT_EQ(std::vector<UInt32>(sha, sha + 5), std::vector<UInt32>(expected, expected + 5));
    // Each SHA-1 call writes the words anew: with an extra text the words are
    // the digest of that text's bytes alone.
    Rec text = makeText3d("abc", {});
    TLLIB_CHECKSUMOPTIONS named = options(FontName);
    tlMath_addCheckSumForElement(text.el(), sha, false, &named, TLMATH_CHECKSUM_SHA1, model, nullptr);
    tlMath_calcSHA1(expected, halfText(u"Arial").data(), 5, false);
    EXPECT_EQ(std::vector<UInt32>(sha, sha + 5), std::vector<UInt32>(expected, expected + 5));
    // Another mode hashes nothing; null arguments do nothing.
    UInt32 crc = 0x99;
    tlMath_addCheckSumForElement(line.el(), &crc, false, &o, 2, model, nullptr);
    tlMath_addCheckSumForElement(nullptr, &crc, false, &o, 0, model, nullptr);
    tlMath_addCheckSumForElement(line.el(), &crc, false, nullptr, 0, model, nullptr);
    EXPECT_EQ(crc, 0x99u);
}

// ---- associative regions and the descriptor walk --------------------------------------------
namespace {

std::vector<byte> element(int type, bool is3D)
{
    std::vector<byte> b(MAX_ELEMENT_SIZE, 0);
    EXPECT_EQ(mdlElement_init(reinterpret_cast<MSElement*>(b.data()), type, is3D), SUCCESS);
    reinterpret_cast<MSElement*>(b.data())->ehdr.level = 64;
    return b;
}

MSElement* asEl(std::vector<byte>& b) { return reinterpret_cast<MSElement*>(b.data()); }

std::vector<byte> line(double x, UInt32 colour)
{
    auto b = element(ELMTYPE_Line, true);
    asEl(b)->line3d.start = {x, 0, 0};
    asEl(b)->line3d.end = {x + 10, 5, 0};
    asEl(b)->hdr.dhdr.color = colour;
    return b;
}

std::vector<byte> cellHeader(const char16_t* name, UInt16 flags)
{
    auto b = element(ELMTYPE_CellHeader, true);
    EXPECT_EQ(mdlCell_setName(asEl(b), name), SUCCESS);
    asEl(b)->cell3d.cellFlags |= flags;
    return b;
}

PatternParams* hatch(UInt32 colour)
{
    PatternParams* p = PatternParams::Create();
    std::u16string name = u"HATCH";
    std::copy(name.begin(), name.end(), p->cellName);
    p->modifiers = 0x220;
    p->minLine = 1;
    p->maxLine = 5;
    p->color = colour;
    p->weight = 2;
    p->style = -1;
    p->holeStyle = 1;
    return p;
}

std::vector<byte> region(UInt32 colour)
{
    auto b = cellHeader(u"REGION", CELLFLAG_AssocRegion);
    RegionParams params{1, 0, 0.5};
    EXPECT_EQ(mdlLinkage_append(asEl(b), LINKAGEID_RegionParams, &params, sizeof params), SUCCESS);
    PatternParams* p = hatch(colour);
    EXPECT_EQ(dgnhost_setAssociativePattern(asEl(b), p), SUCCESS);
    p->Release();
    return b;
}

// A chain of: a line, a cell with two lines, a point cell with a line, an
// associative region with a line, a text node with a text.
struct Chain
{
    MSElementDescr* first = nullptr;
    MSElementDescr *lineD, *cellD, *pointD, *regionD, *nodeD;
    ~Chain() { mdlElmdscr_freeAll(&first); }
};

MSElementDescr* top(Chain& c, std::vector<byte> header, std::vector<std::vector<byte>> components, DgnModelRefP model)
{
    MSElementDescr* d = nullptr;
    EXPECT_EQ(mdlElmdscr_new(&d, nullptr, asEl(header)), SUCCESS);
    for (auto& comp : components)
        EXPECT_EQ(mdlElmdscr_appendElement(d, asEl(comp)), SUCCESS);
    EXPECT_EQ(mdlElmdscr_validate(d, model), SUCCESS);
    if (!c.first)
        c.first = d;
    else
        EXPECT_EQ(mdlElmdscr_addToChain(c.first, d), SUCCESS);
    return d;
}

void build(Chain& c, DgnModelRefP model, UInt32 cellColour, UInt32 pointColour, UInt32 regionColour,
           UInt32 patternColour)
{
    c.lineD = top(c, line(0, 1), {}, model);
    c.cellD = top(c, cellHeader(u"DOOR", 0), {line(1, cellColour), line(2, 4)}, model);
    c.pointD = top(c, cellHeader(u"POINT", CELLFLAG_PointCell), {line(3, pointColour)}, model);
    c.regionD = top(c, region(patternColour), {line(4, regionColour)}, model);
    auto text = element(ELMTYPE_Text, true);
    c.nodeD = top(c, element(ELMTYPE_TextNode, true), {text}, model);
}

}  // namespace

TEST_F(Checksums, AssociativeRegionByItsPatternText)
{
    auto r = region(3);
    TLLIB_CHECKSUMFLAGS f{};
    UInt32 crc = 0;
    EXPECT_EQ(tlMath_addChecksumForAssociativeRegion(asEl(r), &crc, false, f, TLMATH_CHECKSUM_CRC32), 0);
    // Name, modifiers %lu, lines %ld %ld, colour, weight and style %lu, hole %hd.
    std::u16string text = u"HATCH"
                          u"544"
                          u"1"
                          u"5"
                          u"3"
                          u"2"
                          u"4294967295"
                          u"1";
    EXPECT_EQ(crc, crcOfBytes(halfText(text).data(), text.size()));
    // A pattern cell id is used in place of the name.
    PatternParams* p = hatch(3);
    p->cellId = 77;
    ASSERT_EQ(dgnhost_setAssociativePattern(asEl(r), p), SUCCESS);
    p->Release();
    crc = 0;
    tlMath_addChecksumForAssociativeRegion(asEl(r), &crc, false, f, TLMATH_CHECKSUM_CRC32);
    std::u16string withId = u"77"
                            u"544"
                            u"1"
                            u"5"
                            u"3"
                            u"2"
                            u"4294967295"
                            u"1";
    EXPECT_EQ(crc, crcOfBytes(halfText(withId).data(), withId.size()));
    // Skipped, or a cell without a pattern: nothing.
    crc = 5;
    EXPECT_EQ(tlMath_addChecksumForAssociativeRegion(asEl(r), &crc, true, f, TLMATH_CHECKSUM_CRC32), 0);
    auto plain = cellHeader(u"PLAIN", 0);
    tlMath_addChecksumForAssociativeRegion(asEl(plain), &crc, false, f, TLMATH_CHECKSUM_CRC32);
    EXPECT_EQ(crc, 5u);
}

TEST_F(Checksums, DescriptorWalkWithCellsPointCellsAndRegions)
{
    DgnModelRefP model = mdlModelRef_getActive();
    Chain c;
    build(c, model, 1, 2, 3, 6);
    TLLIB_CHECKSUMOPTIONS o = options(MatchLevel);
    TLLIB_CHECKSUMOPTIONS symbology = options(MatchLevel | ClearSymb);
    TLLIB_CHECKSUMFLAGS f = o.flags;
    auto fold = [&](MSElementDescr* d, const TLLIB_CHECKSUMOPTIONS& opts, bool geometry, UInt32& crc) {
        tlMath_addCheckSumForElement(&d->el, &crc, geometry, &opts, TLMATH_CHECKSUM_CRC32, model, nullptr);
    };

    // Without geometry: the line; the cell's components, not its header; the
    // point cell's components with the symbology cleared; the region by its
    // pattern; the text node's text, not the node.
    UInt32 expected = 0;
    fold(c.lineD, o, false, expected);
    for (MSElementDescr* d = c.cellD->h.firstComponent; d; d = d->h.next)
        fold(d, o, false, expected);
    fold(c.pointD->h.firstComponent, symbology, false, expected);
    tlMath_addChecksumForAssociativeRegion(&c.regionD->el, &expected, false, f, TLMATH_CHECKSUM_CRC32);
    fold(c.nodeD->h.firstComponent, o, false, expected);
    UInt32 crc = 0;
    EXPECT_EQ(tlMath_addCheckSumForElmDescr(c.first, model, false, &crc, &o, TLMATH_CHECKSUM_CRC32, nullptr), 0);
    EXPECT_EQ(crc, expected);

    // With geometry: every component as it is, no header.
    expected = 0;
    for (MSElementDescr* d : {c.lineD, c.cellD->h.firstComponent, c.cellD->h.firstComponent->h.next,
                              c.pointD->h.firstComponent, c.regionD->h.firstComponent, c.nodeD->h.firstComponent})
        fold(d, o, true, expected);
    crc = 0;
    tlMath_addCheckSumForElmDescr(c.first, model, true, &crc, &o, TLMATH_CHECKSUM_CRC32, nullptr);
    EXPECT_EQ(crc, expected);

    // What changes the digest without geometry: a plain cell's component
    // colour and the region's pattern; not the point cell's component colour
    // nor the region's components.
    auto digest = [&](UInt32 cellColour, UInt32 pointColour, UInt32 regionColour, UInt32 patternColour) {
        Chain other;
        build(other, model, cellColour, pointColour, regionColour, patternColour);
        UInt32 value = 0;
        tlMath_addCheckSumForElmDescr(other.first, model, false, &value, &o, TLMATH_CHECKSUM_CRC32, nullptr);
        return value;
    };
    UInt32 base = digest(1, 2, 3, 6);
    EXPECT_NE(digest(9, 2, 3, 6), base);
    EXPECT_EQ(digest(1, 9, 3, 6), base);
    EXPECT_EQ(digest(1, 2, 9, 6), base);
    EXPECT_NE(digest(1, 2, 3, 9), base);

    // The walk reports 1 when the chain ends with a skipped cell.
    Chain endsWithPoint;
    top(endsWithPoint, cellHeader(u"P", CELLFLAG_PointCell), {line(0, 1)}, model);
    crc = 0;
    EXPECT_EQ(tlMath_addCheckSumForElmDescr(endsWithPoint.first, model, false, &crc, &o, 0, nullptr), 1);
    EXPECT_EQ(tlMath_addCheckSumForElmDescr(nullptr, model, false, &crc, &o, 0, nullptr), 0x8000);
    EXPECT_EQ(tlMath_addCheckSumForElmDescr(c.first, model, false, nullptr, &o, 0, nullptr), 0x8000);
}

// ---- known digests ----------------------------------------------------------------------------
// Literal CRC-32 values of a line, a text and a cell header made through the
// host's element functions. The tests above reduce the bytes as the rule
// does and so follow a change of the rule or of the record layout
// unnoticed; these values do not. Each was worked out once from the
// documented layout by hand (the bytes reduced step by step, then CRC-32).
namespace {

// A 3-D line from (0, 0, 0) to (10, 5, 0) on level 64, colour 3, weight 1,
// element id 4711, modified at 1.7e12 ms.
std::vector<byte> knownLine()
{
    auto b = line(0, 3);
    asEl(b)->hdr.dhdr.weight = 1;
    asEl(b)->ehdr.uniqueId = 4711;
    asEl(b)->ehdr.lastModified = 1.7e12;
    return b;
}

// A 3-D text "Hi" in font 7 at (1, 2, 0), id 4712, no enter-data fields.
std::vector<byte> knownText()
{
    auto b = element(ELMTYPE_Text, true);
    MSElement* el = asEl(b);
    el->text3d.font = 7;
    el->text3d.origin = {1, 2, 0};
    el->text3d.numBytes = 4;
    const char16_t text[] = u"Hi";
    std::memcpy(el->text3d.text, text, 4);
    EXPECT_EQ(mdlElement_setSize(el, (ELM_OFFSET(ElmText3d, text) + 4) / 2, false), SUCCESS);
    el->ehdr.uniqueId = 4712;
    return b;
}

// A 3-D cell header "DOOR" at (5, 6, 7), id 4713.
std::vector<byte> knownCell()
{
    auto b = cellHeader(u"DOOR", 0);
    asEl(b)->cell3d.origin = {5, 6, 7};
    asEl(b)->ehdr.uniqueId = 4713;
    return b;
}

}  // namespace

TEST_F(Checksums, KnownDigestsOfALineATextAndACell)
{
    DgnModelRefP model = fontModel();
    struct Case
    {
        const char* what;
        std::vector<byte> (*make)();
        bool geometry;
        UInt32 bits;
        UInt32 digest;
    } cases[] = {
        // The first 104 bytes: type, flags, weight and colour; the level,
        // identity, size, attribute offset and 3-D bit cleared.
        {"line, headers only", knownLine, false, 0, 0xE4967A65u},
        // All 152 bytes as made, the end points included.
        {"line, components, level and identity", knownLine, true, MatchLevel | MatchUnique | ModifyDate, 0xDB7FE063u},
        // 208 + 4 - 6 bytes: the multipliers and origin cleared, the font
        // number and the text kept; then without the font number and with
        // the first five bytes of "Arial" after it.
        {"text, fonts by number", knownText, false, FontNum, 0x6E17C731u},
        {"text, fonts by name", knownText, false, FontName, 0x5C586794u},
        // 206 bytes with the origin and multipliers, the font word cleared.
        {"text, components", knownText, true, MatchLevel, 0x9A53AC9Au},
        // 112 bytes (headers to the cell flags), then the fixed 256 bytes
        // with origin, transform and name length but not the name.
        {"cell, headers only", knownCell, false, MatchLevel, 0x51BA79AFu},
        {"cell, components", knownCell, true, 0, 0x6212EFCEu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<byte> b = c.make();
        TLLIB_CHECKSUMOPTIONS o = options(c.bits);
        UInt32 crc = 0;
        tlMath_addCheckSumForElement(asEl(b), &crc, c.geometry, &o, TLMATH_CHECKSUM_CRC32, model, nullptr);
        EXPECT_EQ(crc, c.digest);
    }
}

// ---- the hash log and the cell levels -----------------------------------------------------
struct HashLog : Checksums
{
    testSupport::TempDir temp{"tlmath_log"};
    const fs::path& dir = temp.path();
    void SetUp() override
    {
        Checksums::SetUp();
        mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", wide(dir.string()).c_str(), CFGLEVEL_User);
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
        Checksums::TearDown();
    }
    std::string read(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(HashLog, OpenWritesBannersInTheLogFolder)
{
    FILE* log = nullptr;
    EXPECT_FALSE(tlMath_openHashLog(u"x", nullptr));
    ASSERT_TRUE(tlMath_openHashLog(u"..\\cert:run/1", &log));
    ASSERT_NE(log, nullptr);
    FILE* same = log;
    EXPECT_FALSE(tlMath_openHashLog(u"x", &log));  // already open
    EXPECT_EQ(log, same);
    tlMath_closeHashLog(&log);
    EXPECT_EQ(log, nullptr);
    tlMath_closeHashLog(&log);  // nothing to close

    const std::string name = ".._cert_run_1_MicroStation CONNECT.log";
    ASSERT_TRUE(fs::exists(dir / name));
    std::string text = read(name);
    EXPECT_EQ(text.rfind("\r\n*********** Open Hashlog at ", 0), 0u) << text;
    EXPECT_NE(text.find(" ************\r\n\r\n*********** Close Hashlog at "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 15), " ************\r\n");

    // No log folder: no log.
    mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
    EXPECT_FALSE(tlMath_openHashLog(u"x", &log));
    EXPECT_EQ(log, nullptr);
}

TEST_F(HashLog, ElementLinesAndTheValueUnchangedByLogging)
{
    DgnModelRefP model = mdlModelRef_getActive();
    FILE* log = nullptr;
    ASSERT_TRUE(tlMath_openHashLog(u"elements", &log));
    Rec line = makeRaw(ELMTYPE_Line, 152, true, true);
    Rec tag = makeRaw(ELMTYPE_Tag, 120, true, true);
    p64(tag.b, 16, 5);
    TLLIB_CHECKSUMOPTIONS o = options(MatchLevel | IgnoreTags);
    UInt32 quiet = 0, logged = 0;
    tlMath_addCheckSumForElement(line.el(), &quiet, false, &o, 0, model, nullptr);
    tlMath_addCheckSumForElement(line.el(), &logged, false, &o, 0, model, log);
    EXPECT_EQ(logged, quiet);
    tlMath_addCheckSumForElement(tag.el(), &logged, false, &o, 0, model, log);
    EXPECT_EQ(logged, quiet);

    Chain c;
    build(c, model, 1, 2, 3, 6);
    UInt32 walked = 0, silent = 0;
    tlMath_addCheckSumForElmDescr(c.first, model, false, &walked, &o, 0, log);
    tlMath_addCheckSumForElmDescr(c.first, model, false, &silent, &o, 0, nullptr);
    EXPECT_EQ(walked, silent);
    tlMath_closeHashLog(&log);

    std::string text = read("elements_MicroStation CONNECT.log");
    for (const char* line :
         {"Checksum flags: biMatchLevel = 1, biMatchUnique = 0, biMatchModifyDate = 0, biMatchDependencies = 0, "
          "biDontChecksumArchive = 0\r\n",
          "biIgnoreTags = 1", "Elm ID = 4711, checksum = 00000000\r\n", "Element ID: 4711, Initial checksum 00000000. ",
          "element ID 5 type 37 has checksum size of zero\r\n", "ehdr: 0003 ",
          " dhdr: ", "Elm_hdr size = 32 bytes. Disp_hdr size = 72. Total Header size = 104 bytes\r\n",
          "Cell name: 'DOOR'\r\n", "Cell name: 'POINT'\r\n",
          "\r\n***********Start of Hash Log for ElemDescr of type 3 at filepos 0 ************\r\n",
          "\r\n***********End of Hash Log for ElemDescr of type 3 at filepos 0 ************\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    char final[64];
    std::snprintf(final, sizeof final, "Final checksum %08X, Mem dump (104): \r\n", quiet);
    EXPECT_NE(text.find(final), std::string::npos) << final;
}

TEST_F(HashLog, CellLevelsOfGraphicElements)
{
    DgnModelRefP model = mdlModelRef_getActive();
    Chain c;
    auto knot = element(ELMTYPE_BsplineKnot, true);  // passed over
    auto unset = line(5, 1);
    asEl(unset)->ehdr.level = 0;  // level 0: passed over
    top(c, cellHeader(u"DOOR", 0), {line(1, 1), line(2, 4), knot, unset}, model);
    FILE* log = nullptr;
    ASSERT_TRUE(tlMath_openHashLog(u"levels", &log));
    UInt32 crc = 0x42;
    EXPECT_EQ(tlMath_addChecksumForCellLevels(c.first, model, &crc, log), 0);
    tlMath_closeHashLog(&log);
    EXPECT_EQ(tlMath_addChecksumForCellLevels(nullptr, model, &crc, nullptr), 0x8000);
    EXPECT_EQ(tlMath_addChecksumForCellLevels(c.first, model, nullptr, nullptr), 0x8000);
    std::string text = read("levels_MicroStation CONNECT.log");
    EXPECT_NE(text.find("\r\n*********** Cell checksum at "), std::string::npos);
    // The cell header and its two lines, all on the default level 64.
    size_t lines = 0;
    for (size_t at = 0; (at = text.find("uiLevel = 00064", at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 3u) << text;
    EXPECT_NE(text.find("type = 02, uiLevel = 00064 (Default), checksum = "), std::string::npos) << text;
    // Each of the three adds the CRC of its level's name as UTF-16 bytes.
    const byte name[] = {'D', 0, 'e', 0, 'f', 0, 'a', 0, 'u', 0, 'l', 0, 't', 0};
    UInt32 expected = 0x42;
    for (int i = 0; i < 3; ++i)
        expected = tlMath_calcCRC32(expected, name, sizeof name);
    EXPECT_EQ(crc, expected);
}
