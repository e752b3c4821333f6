// The placeholder texts of a placed watermark cell: the program version,
// the dictionary versions as a text node, a date format that gives nothing.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fstream>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlSystemCfg.h"
#include "mdlText.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "tlTChar.h"
#include "watermark.h"
#include "watermarkFixture.h"

namespace {
using namespace watermarkFixture;
using testSupport::utf8;

// The fixture writes a cell library and a design to disk, opens the design and names the
// placeholder texts through configuration variables. placeAndRead then places the cell and reads
// its components back out of the design, so the tests judge what was really stored. A test may
// define a variable again after SetUp, because the change still reaches the placement. The
// variables and gSettings outlive a test, so TearDown has to undo both.
struct PlaceholderTexts : ::testing::Test
{
    testSupport::TempDir temp{"watermarkText"};
    DgnModelRef* model = nullptr;
    uint8_t savedGraphics = gSettings.bGraphicsMode;

    void SetUp() override
    {
        // The component order of CERTWM fixes the indexes used by the tests: 0 the shape, 1 the
        // version, 2 the dictionaries, 3 the date. "AppVersion" and "DICTS" differ in case from
        // the values defined below, so they match only when case is ignored.
        std::ofstream(temp / "certify.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                                   "model 0 \"Default\" type=design 3d=1\n"
                                                   "model 1 \"CERTWM\" type=cell 3d=1\n"
                                                   "level 64 \"Default\" code=0\n"
                                                   "el type=shape lv=64 pts=0,0,0;10,0,0;10,5,0;0,5,0;0,0,0\n"
                                                   "el type=text lv=64 origin=1,4,0 lm=1 hm=1 text=\"AppVersion\"\n"
                                                   "el type=text lv=64 origin=1,3,0 lm=1 hm=1 text=\"DICTS\"\n"
                                                   "el type=text lv=64 origin=1,2,0 lm=1 hm=1 text=\"TODAY\"\n"
                                                   "end\n";
        // placeAndRead hands certify.cel to the placement, so a failed conversion has to stop the
        // test here, before its body runs.
        ASSERT_EQ(dgnhost_convertDesignFile((temp / "certify.cel.txt").u16string().c_str(),
                                            (temp / "certify.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
                  SUCCESS);
        std::ofstream(temp / "main.dgn.txt") << designWithCells({}, "PLAIN");
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        define(u"_TRELVAMOND_REPLACETEXT_APP_VERSION_STRING", u"APPVERSION");
        define(u"_TRELVAMOND_REPLACETEXT_DICTVERSION_STRING", u"Dicts");
        define(u"_TRELVAMOND_REPLACETEXT_DATE_STRING", u"TODAY");
        // With the scaled switch on, the 2 counts text heights: lines of height 1 stand 1 + 2 * 1
        // = 3 apart.
        define(u"_TRELVAMOND_REPLACETEXT_LINESPACING", u"2");
        define(u"_TRELVAMOND_REPLACETEXT_LINESPACING_SCALED", u"1");
        gSettings.bGraphicsMode = 1;
    }
    void TearDown() override
    {
        // The list also names the date format, which SetUp does not define but two tests do; left
        // defined, it would carry over into the next test.
        for (const char16_t* name :
             {u"_TRELVAMOND_REPLACETEXT_APP_VERSION_STRING", u"_TRELVAMOND_REPLACETEXT_DICTVERSION_STRING",
              u"_TRELVAMOND_REPLACETEXT_DATE_STRING", u"_TRELVAMOND_REPLACETEXT_DATE_FORMAT",
              u"_TRELVAMOND_REPLACETEXT_LINESPACING", u"_TRELVAMOND_REPLACETEXT_LINESPACING_SCALED"})
            mdlSystem_deleteCfgVar(name);
        gSettings.bGraphicsMode = savedGraphics;
        dgnhost_clearMessageBoxes();
        dgnhost_resetActiveModel();
    }
    static void define(const char16_t* name, const char16_t* value)
    {
        mdlSystem_defineCfgVar(name, value, CFGLEVEL_User);
    }
    // Places the watermark and gives the texts of its components: one entry
    // per component, a node's lines joined by "|", "" for other types.
    std::vector<std::u16string> placeAndRead(std::vector<int>* types = nullptr, double* spacing = nullptr)
    {
        WatermarkInfo info = sampleRecord();
        // The line break gives the placement two lines, without which there would be no gap
        // between lines to measure.
        tlTChar_strcpy(info.dictionaryVersions, u"Roads: v1.2\nDrainage: v2.0");
        const DPoint3d origin{0, 0, 0}, scale{1, 1, 1};
        UInt32 pos = 0;
        // An ASSERT cannot stand in a function that returns a value, so a failed placement is
        // recorded and the function goes on.
        EXPECT_EQ(watermark_placeWaterMark(nullptr, (temp / "certify.cel").u16string().c_str(), u"CERTWM", u"CERTMARK",
                                           &origin, &scale, &info, false, nullptr, &pos),
                  TLLIB_SUCCESS);
        watermarkUserData_free(&info);
        std::vector<std::u16string> texts;
        MSElementDescr* cell = nullptr;
        // A read that answers 0 has failed. The empty vector then trips the callers' size
        // assertion before they index into it.
        if (mdlElmdscr_read(&cell, pos, model, 0, nullptr) == 0 || !cell)
            return texts;
        for (MSElementDescr* c = cell->h.firstComponent; c; c = c->h.next) {
            int type = mdlElement_getType(&c->el);
            if (types)
                types->push_back(type);
            std::u16string text;
            if (type == 17) {
                TChar buffer[256] = {};
                // The limit of 255 leaves the last of the 256 zeroed characters as a terminator.
                mdlText_extractString(buffer, 255, &c->el, model);
                text = buffer;
            } else if (type == 7) {
                double previous = 0;
                bool first = true;
                for (MSElementDescr* line = c->h.firstComponent; line; line = line->h.next) {
                    TChar buffer[256] = {};
                    DPoint3d at{};
                    mdlText_extract(buffer, 255, &at, nullptr, nullptr, nullptr, nullptr, &line->el);
                    text += (first ? u"" : u"|") + std::u16string(buffer);
                    // The gap is the earlier line's y minus this one's, so lines running downwards
                    // give a positive number. With more than two lines, the last gap is the one
                    // that stays.
                    if (!first && spacing)
                        *spacing = previous - at.y;
                    previous = at.y;
                    first = false;
                }
            }
            // Components without text are pushed as well, so an index into the result equals the
            // component's place in the cell.
            texts.push_back(text);
        }
        mdlElmdscr_freeAll(&cell);
        return texts;
    }
};
}  // namespace

TEST_F(PlaceholderTexts, VersionDictionariesAndDateReplaced)
{
    define(u"_TRELVAMOND_REPLACETEXT_DATE_FORMAT", u"%Y");
    std::vector<int> types;
    double spacing = 0;
    std::vector<std::u16string> texts = placeAndRead(&types, &spacing);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[1], u"8.01.77");  // the placeholder matched ignoring case
    EXPECT_EQ(types[2], 7);           // two dictionary lines make a text node
    EXPECT_EQ(texts[2], u"Roads: v1.2|Drainage: v2.0");
    EXPECT_DOUBLE_EQ(spacing, 1.0 + 2.0 * 1.0);  // the height plus twice the height
    // Checking the length keeps the test independent of the current year, and still tells a year
    // (4 characters) from an unreplaced "TODAY" (5).
    EXPECT_EQ(texts[3].size(), 4u);              // the year
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

// The configured line spacing is the number its text starts with: a
// character beyond ASCII is not read as the digit its low byte spells.
TEST_F(PlaceholderTexts, LineSpacingIsTheNumberItsTextStartsWith)
{
    // Read through its low byte 0x30, the second character would turn the value into 20 and the
    // gap into 1 + 20 * 1 = 21 instead of 3.
    define(u"_TRELVAMOND_REPLACETEXT_LINESPACING", u"2\u0130");  // "2" and U+0130, whose low byte is "0"
    // Starting at 0 makes the check below fail when no text node with two lines was placed.
    double spacing = 0;
    placeAndRead(nullptr, &spacing);
    EXPECT_DOUBLE_EQ(spacing, 1.0 + 2.0 * 1.0);  // the height plus twice the height
}

TEST_F(PlaceholderTexts, ADateFormatThatGivesNothingKeepsThePlaceholder)
{
    define(u"_TRELVAMOND_REPLACETEXT_DATE_FORMAT", u"");
    std::vector<std::u16string> texts = placeAndRead();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3], u"TODAY");
    // The failed date must not hold up the other placeholders of the same cell.
    EXPECT_EQ(texts[1], u"8.01.77");
    // Asserted, because the next two checks look into box 0.
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text, u"ERROR: Unsupported date format.");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -119);
}
