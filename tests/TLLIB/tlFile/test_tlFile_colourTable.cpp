#include "tlFileFixture.h"

#include <cstring>

#include "mdlColor.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {

struct ColourTableAttach : TlFileTest
{
    void SetUp() override
    {
        TlFileTest::SetUp();
        dgnhost_resetActiveModel();
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        TlFileTest::TearDown();
    }
    static std::string table(int bytes)
    {
        std::string t;
        for (int i = 0; i < bytes; ++i)
            t += static_cast<char>((i * 7 + 3) & 0xFF);
        return t;
    }
};

TEST_F(ColourTableAttach, AFullTableBecomesTheActiveModelsTable)
{
    write("site.tbl", table(768) + "trailing bytes are not read");
    ASSERT_EQ(tlFile_attachColourTable(p("site.tbl").c_str()), 0);
    byte got[768];
    ASSERT_EQ(mdlColor_getColorTable(got, mdlModelRef_getActive()), SUCCESS);
    EXPECT_EQ(std::memcmp(got, table(768).data(), 768), 0);
    RgbColorDef rgb{};
    ASSERT_EQ(mdlColor_rgbColorFromRawColor(&rgb, 1, nullptr), SUCCESS);
    EXPECT_EQ(rgb.red, 24);  // entry 1: the file's bytes 3 to 5
    EXPECT_EQ(rgb.green, 31);
    EXPECT_EQ(rgb.blue, 38);
}

TEST_F(ColourTableAttach, ShortMissingOrNullFilesLeaveTheTableAlone)
{
    byte before[768];
    ASSERT_EQ(mdlColor_getColorTable(before, nullptr), SUCCESS);
    write("short.tbl", table(765));  // 255 entries
    EXPECT_EQ(tlFile_attachColourTable(p("short.tbl").c_str()), 0x8000);
    EXPECT_EQ(tlFile_attachColourTable(p("missing.tbl").c_str()), 0x8000);
    EXPECT_EQ(tlFile_attachColourTable(nullptr), 0x8000);
    byte after[768];
    ASSERT_EQ(mdlColor_getColorTable(after, nullptr), SUCCESS);
    EXPECT_EQ(std::memcmp(before, after, 768), 0);
}

// Leaves bytes of 0xA5 on the stack below the caller, where the next call's
// locals will lie, so that a buffer the reader does not fill shows it.
[[gnu::noinline]] void paintStack()
{
    volatile byte paint[16384];
    for (size_t i = 0; i < sizeof paint; ++i)
        paint[i] = 0xA5;
}

// A last entry the file delivers only in part is attached with zeros for
// its missing bytes, never with what the stack held.
TEST_F(ColourTableAttach, APartLastEntryIsCompletedWithZeros)
{
    for (int bytes : {766, 767}) {
        SCOPED_TRACE(bytes);
        write("part.tbl", table(bytes));
        const std::u16string path = p("part.tbl");
        paintStack();
        ASSERT_EQ(tlFile_attachColourTable(path.c_str()), 0);
        byte got[768];
        ASSERT_EQ(mdlColor_getColorTable(got, mdlModelRef_getActive()), SUCCESS);
        std::string expected = table(bytes) + std::string(static_cast<size_t>(768 - bytes), '\0');
        EXPECT_EQ(std::memcmp(got, expected.data(), 768), 0);
        // Colour 255: bytes 765 to 767 of the file, (765 * 7 + 3) & 0xFF = 238 first.
        EXPECT_EQ(got[765], 238);
        EXPECT_EQ(got[766], bytes > 766 ? 245 : 0);
        EXPECT_EQ(got[767], 0);
    }
}

}  // namespace
