// Colour-table files and property-set streams of the host's file services.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "msapiFile.h"

namespace {

// Gives each test its own temporary directory and writes table files of a chosen size into it.
class ColourTables : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"msapiFile"};
    std::string dir;
    void SetUp() override { dir = temp.str(); }
    void TearDown() override {}
    // A table file of n bytes: byte i holds i % 251 + 1.
    std::string table(size_t n)
    {
        std::string path = dir + "/table" + std::to_string(n) + ".tbl";
        std::string bytes;
        // The bytes run from 1 to 251 and are not zero, so a copied byte can be told from the
        // cleared array. For example, byte 250 holds 251 and byte 251 starts again at 1.
        for (size_t i = 0; i < n; ++i)
            bytes += static_cast<char>(i % 251 + 1);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// The result turns from 0x8000 to 0 between 765 and 766 bytes. Shorter files still have their
// bytes copied although the call reports failure, and longer ones are cut at 768.
TEST_F(ColourTables, ReadAsTheFileSizeAllows)
{
    struct
    {
        size_t size;
        int result;
        size_t filled;  // bytes of the array written
    } cases[] = {{0, 0x8000, 0}, {700, 0x8000, 700}, {765, 0x8000, 765}, {766, 0, 766},
                 {767, 0, 767},  {768, 0, 768},      {1000, 0, 768}};
    for (const auto& c : cases) {
        // Four bytes more than a full table of 256 * 3, so a write past the end shows up in the
        // untouched check below.
        byte rgb[768 + 4];
        std::memset(rgb, 0, sizeof rgb);
        EXPECT_EQ(c.result, msapiFile_readColourTableToRGBArray(rgb, table(c.size).c_str())) << c.size;
        for (size_t i = 0; i < c.filled; ++i)
            ASSERT_EQ(i % 251 + 1, rgb[i]) << c.size << " byte " << i;
        for (size_t i = c.filled; i < sizeof rgb; ++i)
            ASSERT_EQ(0, rgb[i]) << c.size << " byte " << i;  // untouched
    }
    byte rgb[768];
    EXPECT_EQ(0x8000, msapiFile_readColourTableToRGBArray(rgb, (dir + "/missing.tbl").c_str()));
    EXPECT_EQ(0x8000, msapiFile_readColourTableToRGBArray(rgb, nullptr));
    EXPECT_EQ(0x8000, msapiFile_readColourTableToRGBArray(nullptr, table(768).c_str()));
    // A path of 301 characters, counting the slash, must give the same error as a missing file.
    EXPECT_EQ(0x8000, msapiFile_readColourTableToRGBArray(rgb, ("/" + std::string(300, 'a')).c_str()));
}

TEST(msapiFile_propertySets, RoundTripOfEveryType)
{
    msapiFile_PropertySet set;
    set.fmtid = MSAPIFILE_FMTID_UserDefinedProperties;
    set.codePage = 1200;
    // Returns a reference into the vector, which the next push_back may invalidate. Each use below
    // therefore assigns to it within the same statement.
    auto add = [&](const char16_t* name, UInt16 type) -> msapiFile_Value& {
        msapiFile_Property p;
        // Numbering starts at 2 because a property set reserves ids 0 and 1 for its dictionary and
        // its code page.
        p.id = static_cast<UInt32>(set.properties.size() + 2);
        p.name = name;
        p.value.type = type;
        set.properties.push_back(p);
        return set.properties.back().value;
    };
    add(u"I2", MSAPIFILE_VT_I2).integer = -2;
    add(u"I4", MSAPIFILE_VT_I4).integer = -70000;
    add(u"R4", MSAPIFILE_VT_R4).real = 1.5;
    add(u"R8", MSAPIFILE_VT_R8).real = -2.25;
    add(u"Bool", MSAPIFILE_VT_BOOL).integer = 1;
    // The accented letter exists in all three code pages tried below, so both the name and the
    // narrow text can survive each of them.
    add(u"Narrow \u00e9", MSAPIFILE_VT_LPSTR).text = u"caf\u00e9";
    // Neither character exists in code page 1252, so wide text must be stored independently of the
    // code page. The second one also needs a surrogate pair in UTF-16.
    add(u"Wide", MSAPIFILE_VT_LPWSTR).text = u"\u6f22\U0001F600";
    add(u"Time", MSAPIFILE_VT_FILETIME).fileTime = 0x01D9A1B2C3D4E5F6ULL;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    add(u"Blob", MSAPIFILE_VT_BLOB).data = std::string("\0\1\2", 3);
    add(u"Empty", MSAPIFILE_VT_EMPTY);

    // The same properties are written as UTF-16, UTF-8 and Windows Western text, replacing the
    // code page set above.
    for (UInt16 codePage : {1200, 65001, 1252}) {
        set.codePage = codePage;
        std::string stream = msapiFile_buildPropertySetStream({set});
        std::vector<msapiFile_PropertySet> back;
        ASSERT_EQ(0u, msapiFile_parsePropertySetStream(stream, back)) << codePage;
        ASSERT_EQ(1u, back.size());
        EXPECT_TRUE(back[0].fmtid == MSAPIFILE_FMTID_UserDefinedProperties);
        EXPECT_EQ(codePage, back[0].codePage);
        ASSERT_EQ(set.properties.size(), back[0].properties.size());
        // All value fields are compared whatever the type, so fields that a type does not use must
        // come back with their defaults too.
        for (size_t i = 0; i < set.properties.size(); ++i) {
            const msapiFile_Property& a = set.properties[i];
            const msapiFile_Property& b = back[0].properties[i];
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.name, b.name) << codePage << " " << i;
            EXPECT_EQ(a.value.type, b.value.type);
            EXPECT_EQ(a.value.integer, b.value.integer);
            EXPECT_DOUBLE_EQ(a.value.real, b.value.real);
            EXPECT_EQ(a.value.fileTime, b.value.fileTime);
            EXPECT_EQ(a.value.text, b.value.text) << codePage << " " << i;
            EXPECT_EQ(a.value.data, b.value.data);
        }
    }
}

TEST(msapiFile_propertySets, EveryCutOfAStreamIsRefusedOrReadWithinIt)
{
    msapiFile_PropertySet set;
    set.fmtid = MSAPIFILE_FMTID_SummaryInformation;
    msapiFile_Property p;
    p.id = 2;
    p.value.type = MSAPIFILE_VT_LPWSTR;
    p.value.text = u"A title of some length";
    set.properties = {p};
    std::string stream = msapiFile_buildPropertySetStream({set});
    std::vector<msapiFile_PropertySet> sets;
    // Covers each proper prefix, from the empty stream to one byte short. All of them must be
    // refused, even when only the tail of the text is lacking.
    for (size_t n = 0; n < stream.size(); ++n)
        EXPECT_EQ(MSAPIFILE_E_INVALIDHEADER, msapiFile_parsePropertySetStream(stream.substr(0, n), sets)) << n;
    // Offsets and counts far beyond the stream.
    for (size_t at : {24u, 44u, 48u, 52u, 60u, 68u}) {
        // Each round spoils a fresh copy in one place. The four bytes read as 0x7FFFFFFF in
        // little-endian order, a value far past the end that stays positive even as a signed
        // number.
        std::string bad = stream;
        bad[at] = '\xff';
        bad[at + 1] = '\xff';
        bad[at + 2] = '\xff';
        bad[at + 3] = '\x7f';
        EXPECT_EQ(MSAPIFILE_E_INVALIDHEADER, msapiFile_parsePropertySetStream(bad, sets)) << at;
    }
}

TEST(msapiFile_openStorage, ErrorsByKind)
{
    // Starts as a non-null dummy that is not dereferenced here, so the null check after the first
    // call shows that a failed open clears it.
    msapiFile_Storage* storage = reinterpret_cast<msapiFile_Storage*>(1);
    EXPECT_EQ(MSAPIFILE_E_FILENOTFOUND, msapiFile_openStorage("/tmp/no-such-file.dgn", &storage));
    EXPECT_EQ(nullptr, storage);
    // A path that goes on below a regular file is a different error from a missing file. This and
    // the last case need /etc/hostname to exist as a plain file.
    EXPECT_EQ(MSAPIFILE_E_PATHNOTFOUND, msapiFile_openStorage("/etc/hostname/below", &storage));
    EXPECT_EQ(MSAPIFILE_E_ACCESSDENIED, msapiFile_openStorage("/tmp", &storage));
    EXPECT_EQ(MSAPIFILE_E_NOTCOMPOUNDFILE, msapiFile_openStorage("/etc/hostname", &storage));
}

}  // namespace
