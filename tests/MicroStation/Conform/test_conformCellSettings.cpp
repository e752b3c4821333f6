// The cell lists of the cell-settings prompt: a library's cells kept by the
// allowed-name pattern or by a filter text in their names or descriptions.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "conformCellSettings.h"
#include "mainSettings.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {

// The list holds two strings per cell, the name at an even index and its description right after
// it. GoogleTest builds a new fixture for each test, so a test starts with an empty list and its
// own library file.
struct CellLists : ::testing::Test
{
    testSupport::TempDir temp{"cellLists"};
    StringList* list = mdlStringList_create(0, 0);
    std::u16string library;

    // The stream is a temporary that ends with its statement, so the file is flushed and closed
    // before its path is used. Model 0 is a design model, not a cell, and the expected lists leave
    // it out.
    void SetUp() override
    {
        std::ofstream(temp / "doors.cel") << "dgnhost design file 1\nfile kind=cell\n"
                                             "model 0 \"Default\" type=design 3d=0\n"
                                             "model 1 \"DOOR1\" type=cell 3d=0 desc=\"Single leaf\"\n"
                                             "el type=line lv=64 start=0,0,0 end=1,0,0\n"
                                             "model 2 \"DOOR2\" type=cell 3d=0 desc=\"Double leaf\"\n"
                                             "el type=line lv=64 start=0,0,0 end=1,0,0\n"
                                             "model 3 \"WIN1\" type=cell 3d=0 desc=\"Window\"\n"
                                             "el type=line lv=64 start=0,0,0 end=1,0,0\n"
                                             "end\n";
        library = (temp / "doors.cel").u16string();
    }
    void TearDown() override { mdlStringList_destroy(list); }

    // Steps by two to skip the descriptions. A null member becomes "?", so it shows up as a
    // mismatch instead of building a string from a null pointer.
    std::vector<std::u16string> names()
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < mdlStringList_size(list); i += 2) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            out.push_back(text ? text : u"?");
        }
        return out;
    }
};

// One list serves all the cases without being emptied in between, so the expected names also prove
// that each call replaces what the previous one left.
TEST_F(CellLists, PatternAndFilterKeepTheCellsTheyName)
{
    struct Case
    {
        const char* what;
        const char16_t* filter;
        // Bit 0 (1) looks for the filter in names and bit 1 (2) in descriptions. 3 does both, and
        // 0 leaves the filter without effect even when it has text.
        int mode;
        // A cell stays when the pattern or the filter matches it. "X*" fits none of the cells, so
        // in those rows only the filter can keep one; an empty pattern beside a working filter
        // adds nothing, as "win" keeps just WIN1.
        const char16_t* pattern;
        std::vector<std::u16string> kept;
    } cases[] = {
        {"no filter and no pattern: every cell", u"", 3, u"", {u"DOOR1", u"DOOR2", u"WIN1"}},
        {"a filter without match bits: every cell", u"leaf", 0, u"", {u"DOOR1", u"DOOR2", u"WIN1"}},
        {"a filter found only in descriptions, bit 1", u"LEAF", 2, u"X*", {u"DOOR1", u"DOOR2"}},
        {"the same filter by name only", u"leaf", 1, u"X*", {}},
        {"a name filter, any case", u"win", 1, u"", {u"WIN1"}},
        {"a pattern alone", u"", 3, u"DOOR?", {u"DOOR1", u"DOOR2"}},
        {"pattern or filter", u"window", 2, u"DOOR1", {u"DOOR1", u"WIN1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(conformCellSettings_filterCellList(list, library.c_str(), c.filter, c.mode, c.pattern,
                                                     TLSTRING_WILDCARD_LEVEL_FILENAME),
                  0);
        EXPECT_EQ(names(), c.kept);
    }
    // Descriptions travel with their names.
    conformCellSettings_filterCellList(list, library.c_str(), u"double", 2, nullptr, TLSTRING_WILDCARD_LEVEL_FILENAME);
    // Stops here unless exactly one name and description pair is left, because index 1 is read
    // next.
    ASSERT_EQ(mdlStringList_size(list), 2);
    const WChar* description = nullptr;
    mdlStringList_getMember(&description, nullptr, list, 1);
    EXPECT_EQ(std::u16string(description), u"Double leaf");
}

TEST_F(CellLists, ALibraryThatCannotBeListed)
{
    // A null list and an empty library name both give 0x8000. For a library that does not exist,
    // the test asks only for some nonzero result.
    EXPECT_EQ(conformCellSettings_filterCellList(nullptr, library.c_str(), u"", 3, u"", TLSTRING_WILDCARD_LEVEL_NONE),
              0x8000);
    EXPECT_EQ(conformCellSettings_filterCellList(list, u"", u"", 3, u"", TLSTRING_WILDCARD_LEVEL_NONE), 0x8000);
    EXPECT_NE(conformCellSettings_filterCellList(list, (temp / "none.cel").u16string().c_str(), u"", 3, u"",
                                                 TLSTRING_WILDCARD_LEVEL_NONE),
              0);
    EXPECT_EQ(mdlStringList_size(list), 0);
}

// A missing colour equals nothing, not even another missing one. The unequal pair differs in the
// last byte alone, so all three bytes have to be compared.
TEST(CellSettingsColours, RgbValuesAreEqualOnlyWhenBothAreGiven)
{
    const unsigned char a[3] = {1, 2, 3}, b[3] = {1, 2, 3}, c[3] = {1, 2, 4};
    EXPECT_TRUE(conformCellSettings_rgbEqual(a, b));
    EXPECT_FALSE(conformCellSettings_rgbEqual(a, c));
    EXPECT_FALSE(conformCellSettings_rgbEqual(a, nullptr));
    EXPECT_FALSE(conformCellSettings_rgbEqual(nullptr, nullptr));
}

}  // namespace

namespace {
// With apply set, the entered scale is divided by the active scale before the range check: 6 at
// active scale 2 counts as 3, which is outside 1-2. Without it, 6 itself is checked. The longer
// message appears only when the division changed the number; 3 at active scale 1 gets the short
// one.
TEST(CellSettingsScales, AScaleOutsideItsRangeIsReportedAndReset)
{
    struct Case
    {
        double entered, active;
        bool apply;
        bool stays;
        const char16_t* message;
    } cases[] = {
        {1.5, 1, true, true, nullptr},
        {3, 1, true, false, u"The cell scale '3.000000' is not within the allowed range of '1-2'."},
        {6, 2, true, false,
         u"The cell scale '3.000' (entered as '6.000' at active scale 2.000) is not within the allowed range of "
         u"'1-2'."},
        {6, 2, false, false, u"The cell scale '6.000000' is not within the allowed range of '1-2'."},
    };
    // The settings are global to the test program, so the old mode is kept here and put back after
    // the loop.
    auto graphics = gSettings.bGraphicsMode;
    gSettings.bGraphicsMode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entered);
        // Clears the boxes of the case before, so the counts below belong to this case alone.
        dgnhost_clearMessageBoxes();
        double scale = c.entered;
        // 1.25 is the scale to fall back on. It differs from every entered value, so finding it
        // afterwards proves the reset.
        EXPECT_EQ(conformCellSettings_checkEnteredScale(&scale, u"1-2", 1.25, c.active, nullptr, c.apply, nullptr),
                  c.stays);
        if (c.stays) {
            EXPECT_EQ(scale, c.entered);
            EXPECT_EQ(dgnhost_messageBoxCount(), 0);
            continue;
        }
        EXPECT_EQ(scale, 1.25);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -97);
        EXPECT_EQ(std::u16string(dgnhost_getMessageBox(-1)->text), c.message);
    }
    gSettings.bGraphicsMode = graphics;
}
}  // namespace
