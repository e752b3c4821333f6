// Writing text: upside-down text, the equal-size rule, a missing text style
// or font, a text node rebuilt line by line, and a note's text values.
#include <gtest/gtest.h>

#include "symbologyWriteFixture.h"
#include "testSupport.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "comSymbMatch.h"
#include "comSymbWriteText.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlText.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

struct TextWrite : ::testing::Test, testSupport::SymbologyWriteState
{
    testSupport::TempDir temp{"textWrite"};
    bool colourDone = false;

    void SetUp() override
    {
        std::ofstream(temp / "texts.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "font 1 \"Plain\" type=\"1\"\n"
               "font 3 \"Arial\" type=\"3\"\n"
               "textstyle 1 \"Big\" height=\"2000\" width=\"2000\" font=\"1\"\n"
               "textstyle 2 \"Foreign\" height=\"2000\" width=\"2000\" font=\"7\"\n"
               "el 1 id=101 type=text co=1 font=1 origin=0,0,0 lm=-1000 hm=-1000 text=\"HELLO\"\n"
               "el 2 id=102 type=text co=1 font=1 origin=0,0,0 lm=3000 hm=2000 text=\"WIDE\"\n"
               "el 3 id=103 type=textnode spacing=500 lm=1000 hm=1000 origin=0,0,0\n"
               "  el 4 type=text font=1 origin=0,0,0 lm=1000 hm=1000 text=\"ONE\"\n"
               "  el 5 type=text font=1 origin=0,-1500,0 lm=1000 hm=1000 text=\"TWO\"\n"
               "  el 6 type=text font=1 origin=300,-3000,0 lm=1000 hm=1000 text=\"THREE\"\n"
               "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "texts.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        setFeature(FEATURE_TYPE_TEXT, 17, "Labels");
        params.written = 1;
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        freeDescriptors();
        dgnhost_resetActiveModel();
    }
    int write(bool width = true, bool height = true, bool colour = true, SYMBOLOGY_DIFFERENCES* differences = nullptr)
    {
        mdlElmdscr_freeAll(&replacement);
        return comSymb_writeText(&element, descriptor, &replacement, &replaced, &params, model, width, height, colour,
                                 &colourDone, mdlElement_getType(&element), differences);
    }
    struct Text
    {
        std::u16string text;
        DPoint3d origin{};
        RotMatrix rotation{};
        TextSizeParam size{};
        TextParamWide params{};
    };
    static Text extract(const MSElement* e)
    {
        Text t;
        WChar buffer[256] = {};
        EXPECT_EQ(mdlText_extract(buffer, 255, &t.origin, &t.rotation, &t.size, &t.params, nullptr, e), SUCCESS);
        t.text = buffer;
        return t;
    }
};

TEST_F(TextWrite, UpsideDownTextIsTurnedByHalfATurnAndLosesItsMirroring)
{
    read(1);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    Text t = extract(&element);
    EXPECT_EQ(t.text, u"HELLO");
    EXPECT_DOUBLE_EQ(t.size.size.width, 1000.0);
    EXPECT_DOUBLE_EQ(t.size.size.height, 1000.0);
    EXPECT_NEAR(t.rotation.form3d[0][0], -1.0, 1e-9);
    EXPECT_NEAR(t.rotation.form3d[1][1], -1.0, 1e-9);
    EXPECT_EQ(t.params.flags & TEXTFLAG_Mirrored, 0u);
    EXPECT_EQ(mdlElement_getID(&element), 101u);
}

TEST_F(TextWrite, EqualSizeWritingOnlyTheWidthGivesSquareTextOfTheFeatureHeight)
{
    read(2);
    feature->scaleLock = 1;
    feature->textWidthToggle = 1;
    feature->symbology.textWidth = 5;
    feature->symbology.textHeight = 2;
    EXPECT_EQ(write(true, false), MODIFY_STATUS_REPLACE);
    Text t = extract(&element);
    EXPECT_DOUBLE_EQ(t.size.size.width, 2000.0);
    EXPECT_DOUBLE_EQ(t.size.size.height, 2000.0);
}

TEST_F(TextWrite, AStyleFontTheModelLacksGivesWayToTheDefaultTrueTypeFont)
{
    read(2);
    feature->textStyleToggle = 1;
    std::strcpy(feature->symbology.textStyle, "Foreign");
    feature->symbology.styleOverrides = 0x1;  // the font is the style's
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    // Font 3 is the file's "Arial", the default TrueType font.
    EXPECT_EQ(extract(&element).params.font, 3u);
}

TEST_F(TextWrite, AStandInFontIsRecordedSoThatTheFeaturesFontIsWritten)
{
    struct Case
    {
        const char* what;
        const char* style;  // "Foreign"'s font is not in the file, "Big"'s is
        int fontToggle;
        bool flagged;
        UInt32 font;  // the text's font afterwards
    };
    const Case cases[] = {
        {"a stand-in font with the font checked", "Foreign", 1, true, 3},
        {"a stand-in font, the font not checked", "Foreign", 0, false, 1},
        {"the style's font is in the file", "Big", 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(2);  // font 1
        feature->textStyleToggle = 1;
        std::strcpy(feature->symbology.textStyle, c.style);
        feature->symbology.styleOverrides = 0;  // the feature's own font rules
        feature->fontToggle = c.fontToggle;
        std::strcpy(feature->symbology.fontName, "Arial");
        feature->symbology.fontType = 3;
        SYMBOLOGY_DIFFERENCES differences{};  // the comparison found nothing else
        write(true, true, true, &differences);
        EXPECT_EQ(differences.flags[COMSYMBMATCH_FLAG(fontToggle)] != 0, c.flagged);
        EXPECT_EQ(extract(&element).params.font, c.font);
    }
}

TEST_F(TextWrite, WithADifferencesRecordOnlyWhatDiffersIsWritten)
{
    struct Case
    {
        const char* what;
        std::vector<size_t> differing;
        UInt32 colour;
        double height;
        bool turned;
    };
    const Case cases[] = {
        {"nothing differs", {}, 1, 2000.0, false},
        {"the colour", {COMSYMBMATCH_FLAG(colourToggle)}, 5, 2000.0, false},
        {"the height", {COMSYMBMATCH_FLAG(textHeightToggle)}, 1, 4000.0, false},
        // A differing angle also lets font, spacing and colour be written.
        {"the angle", {COMSYMBMATCH_FLAG(angleToggle)}, 5, 2000.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(2);  // colour 1, 3000 wide and 2000 high, not turned
        feature->colourToggle = 1;
        feature->symbology.colour = 5;
        feature->textHeightToggle = 1;
        feature->symbology.textHeight = 4;
        feature->angleToggle = 1;
        feature->symbology.angleZ = 90;
        feature->slantToggle = 1;
        feature->symbology.textSlant = 0.25;
        SYMBOLOGY_DIFFERENCES differences{};
        for (size_t flag : c.differing)
            differences.flags[flag] = 1;
        EXPECT_EQ(write(false, true, true, &differences), MODIFY_STATUS_REPLACE);
        Text t = extract(&element);
        UInt32 colour = 0;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        EXPECT_EQ(colour, c.colour);
        EXPECT_DOUBLE_EQ(t.size.size.height, c.height);
        EXPECT_DOUBLE_EQ(t.size.size.width, 3000.0);
        EXPECT_NEAR(t.rotation.form3d[0][0], c.turned ? 0.0 : 1.0, 1e-9);
        // The slant is written whatever the record says.
        EXPECT_DOUBLE_EQ(t.params.slant, 0.25);
    }
}

TEST_F(TextWrite, AMissingStyleOrFontIsToldOnceAndFails)
{
    struct Case
    {
        const char* what;
        void (*configure)(TLLIB_SYMBOLOGYDIALOG*);
        const char16_t* message;
    };
    const Case cases[] = {
        {"style",
         [](TLLIB_SYMBOLOGYDIALOG* f) {
             f->textStyleToggle = 1;
             std::strcpy(f->symbology.textStyle, "Tiny");
         },
         u"WARNING: Text style 'Tiny' is not defined in this model. The feature 'Labels' could not be applied."},
        {"font",
         [](TLLIB_SYMBOLOGYDIALOG* f) {
             f->fontToggle = 1;
             std::strcpy(f->symbology.fontName, "Nowhere");
             f->symbology.fontType = 2;
         },
         u"WARNING: Couldn't find a font named 'Nowhere' in font group 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = FEATURE_TYPE_TEXT;
        std::strcpy(feature->name, "Labels");
        c.configure(feature.get());
        read(2);
        dgnhost_clearMessageBoxes();
        params.interactive = 1;
        params.written = 1;
        params.messageShown = 0;
        EXPECT_EQ(write(), MODIFY_STATUS_FAILED);
        EXPECT_EQ(params.written, 0);
        EXPECT_EQ(params.messageShown, 1);
        ASSERT_EQ(dgnhost_messageBoxCount(), 1);
        EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
        EXPECT_EQ(dgnhost_getMessageBox(0)->text, c.message);
        EXPECT_EQ(extract(&element).text, u"WIDE");
    }
}

TEST_F(TextWrite, ATextNodeKeepsItsLinesAndIndentationUnderANewStyle)
{
    read(3);
    feature->textStyleToggle = 1;
    std::strcpy(feature->symbology.textStyle, "Big");
    feature->symbology.styleOverrides = 0x2;  // the style supplies the size
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(replaced);
    struct Expected
    {
        const char16_t* text;
        double x, y;
    };
    // Height 2000 and the node's spacing of 500: a line pitch of 2500.
    const Expected lines[] = {{u"ONE", 0, 0}, {u"TWO", 0, -2500}, {u"THREE", 300, -5000}};
    MSElementDescr* c = replacement->h.firstComponent;
    for (const Expected& line : lines) {
        ASSERT_NE(c, nullptr);
        Text t = extract(&c->el);
        EXPECT_EQ(t.text, line.text);
        EXPECT_NEAR(t.origin.x, line.x, 1e-6);
        EXPECT_NEAR(t.origin.y, line.y, 1e-6);
        EXPECT_DOUBLE_EQ(t.size.size.height, 2000.0);
        EXPECT_NE(t.params.flags2 & TEXTFLAG2_HasTextStyle, 0u);  // the stand-in keeps no style id on a text
        c = c->h.next;
    }
    EXPECT_EQ(c, nullptr);
}

TEST_F(TextWrite, ANotesTextTakesTheDimensionTextValues)
{
    read(2);
    feature->featureType = FEATURE_TYPE_NOTE;
    feature->colourToggle = 1;
    feature->symbology.colour = 2;
    feature->symbology.dimTextColour = 4;
    feature->dimFontToggle = 1;
    std::strcpy(feature->symbology.dimFont, "Arial");
    feature->dimTextWidthToggle = feature->dimTextHeightToggle = 1;
    feature->symbology.dimTextWidth = 3;
    feature->symbology.dimTextHeight = 4;
    feature->symbology.textWidth = 9;
    feature->symbology.textHeight = 9;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_TRUE(colourDone);
    Text t = extract(&element);
    EXPECT_EQ(t.params.font, 3u);
    EXPECT_DOUBLE_EQ(t.size.size.width, 3000.0);
    EXPECT_DOUBLE_EQ(t.size.size.height, 4000.0);
    UInt32 colour = 0;
    mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
    EXPECT_EQ(colour, 4u);
}

TEST_F(TextWrite, TheStringSwitchesReplaceOrChangeTheCase)
{
    read(2);
    feature->textStringToggle = feature->textStringMatch = 1;
    std::strcpy(feature->symbology.textString, "NARROW");
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(extract(&element).text, u"NARROW");

    read(2);
    std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
    feature->featureType = FEATURE_TYPE_TEXT;
    feature->textStringCaseToggle = 1;
    feature->textStringCase = 3;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(extract(&element).text, u"wide");
}

TEST(TextParams, EqualByFontAndTheComparedFlags)
{
    TextParamWide a{}, b{};
    a.font = b.font = 1;
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0);
    b.flags = 0x7F;  // inside the mask: ignored
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0);
    b.flags = 0x80;
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0x8000);
    b = a;
    b.font = 2;
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0x8000);
    EXPECT_EQ(comSymb_textParamsEqual(&a, nullptr), 0x8000);
}

}  // namespace
