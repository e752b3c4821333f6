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
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLinkage.h"
#include "mdlText.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"
#include "tlDgnFile.h"
#include "tlElm.h"
#include "tlSymb.h"
#include "tlText.h"

namespace {
using testSupport::utf8;

// Ties the tests to comSymb_writeText. A test reads an element by its position in the open design,
// sets toggles and values on the feature, calls write() and then checks the outcome. A single text
// is changed in element itself, while a text node comes back as a new descriptor in replacement.
struct TextWrite : ::testing::Test, testSupport::SymbologyWriteState
{
    // Holds the design files that SetUp and openDesign write as plain text.
    testSupport::TempDir temp{"textWrite"};
    // Handed to comSymb_writeText by address and not cleared by write(). Each test starts with
    // false because gtest builds a new fixture for it.
    bool colourDone = false;

    // One master unit is 1000 file units here, so a feature size of 2 stands for 2000. The
    // elements are chosen by contrast: HELLO has negative multipliers, WIDE has unequal width and
    // height so that a mix-up shows, and the node's lines lie 1500 apart (height 1000 plus spacing
    // 500). Style "Foreign" names font 7, which the font lines do not declare.
    void SetUp() override
    {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before it is opened below.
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
        // A fatal failure here makes gtest skip the test body, so no test runs against a design
        // that did not open.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "texts.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // The pointer belongs to the design just opened, so it has to be fetched again after
        // another one is opened, as openDesign does.
        model = tlDgnFile_getActiveModel();
        setFeature(FEATURE_TYPE_TEXT, 17, "Labels");
        // Starts at 1 so that a write which fails can be seen to clear it.
        params.written = 1;
        // The host's boxes and prepared answers outlive a single test, so leftovers would upset
        // the message counts.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    void TearDown() override
    {
        // The descriptors go first, while the model they were read from is still the active one.
        freeDescriptors();
        dgnhost_resetActiveModel();
    }
    // The three switches say whether width, height and colour may be written at all, apart from
    // the feature's own toggles. Without a differences record the write does not limit itself to
    // what a comparison found. With one, its flags decide for most values, and the write may also
    // set a flag in it.
    int write(bool width = true, bool height = true, bool colour = true, SYMBOLOGY_DIFFERENCES* differences = nullptr)
    {
        // Frees the descriptor left by an earlier call, so a test can call write() repeatedly in a
        // loop.
        mdlElmdscr_freeAll(&replacement);
        return comSymb_writeText(&element, descriptor, &replacement, &replaced, &params, model, width, height, colour,
                                 &colourDone, mdlElement_getType(&element), differences);
    }
    // Opens a design of one model (2-D or 3-D) with the fonts and styles of
    // texts.dgn.txt and the element lines given.
    void openDesign(const std::string& elements, bool threeD = false)
    {
        // The descriptors come from the design that is about to be replaced, so they are freed
        // before the new one opens.
        freeDescriptors();
        // Declares font 1 and style "Big". The element lines must end with a line break, because
        // "end" is put directly behind them.
        std::ofstream(temp / "node.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d="
            << (threeD ? 1 : 0)
            << "\ninfo master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "font 1 \"Plain\" type=\"1\"\n"
               "textstyle 1 \"Big\" height=\"2000\" width=\"2000\" font=\"1\"\n"
            << elements << "end\n";
        // A failed ASSERT returns from this helper and not from the test that called it.
        ASSERT_EQ(dgnhost_openDesignFile((temp / "node.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // write() passes this pointer on, so it must follow the newly opened design.
        model = tlDgnFile_getActiveModel();
    }
    // The feature's text style "Big" supplies the size (2000 x 2000).
    void bigStyle()
    {
        feature->textStyleToggle = 1;
        std::strcpy(feature->symbology.textStyle, "Big");
        // Bit 0x2 lets the style supply the size and bit 0x1 the font. With 0 the feature's own
        // values rule.
        feature->symbology.styleOverrides = 0x2;
    }
    // The descriptor's element with a linkage more (a copy of the element
    // grows, then takes its place).
    template <typename Add>
    static void addLinkage(MSElementDescr*& d, Add add)
    {
        // A whole MSElement is allocated, not just the current size, so that the appended linkage
        // has room to grow into.
        auto grown = std::make_unique<MSElement>();
        // elementSize counts 16-bit words, hence the factor 2 to get bytes.
        std::memcpy(grown.get(), &d->el, size_t(d->el.ehdr.elementSize) * 2);
        add(grown.get());
        // Takes the address of the pointer, so it can put another descriptor in its place. That is
        // why d is a reference here and a caller's pointer stays current.
        ASSERT_EQ(mdlElmdscr_replaceElement(&d, grown.get()), SUCCESS);
    }
    // The white space before a run (bit pairs of linkage 6: CR low, LF high).
    static void addWhiteSpace(MSElementDescr* d, const std::u16string& white)
    {
        // Here d is the helper's own copy of the pointer, so callers look the run up through
        // component() and keep no pointer to it.
        addLinkage(d, [&](MSElement* el) {
            BitMask* mask = nullptr;
            ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
            // Character i owns bits 2i and 2i + 1. For "\r\n" the CR sets bit 0 and the LF sets
            // bit 3; a lone "\n" sets bit 1. A tab writes a 0, so its pair stays empty.
            for (size_t i = 0; i < white.size(); ++i)
                mdlBitMask_setBit(mask, UInt32(2 * i + (white[i] == u'\n' ? 1 : 0)), white[i] != u'\t');
            ASSERT_EQ(mdlBitMask_appendToElement(el, TLTEXT_WHITESPACE_LINKAGE_ID, mask), SUCCESS);
            mdlBitMask_free(&mask);
        });
    }
    // Both indents are in the same units as the element origins: a firstLine of 200 goes with a
    // first run at x = 200. The linkage belongs on the node's header, so the tests pass the
    // fixture's descriptor itself.
    static void addIndentation(MSElementDescr*& d, double firstLine, double paragraph)
    {
        addLinkage(d, [&](MSElement* el) {
            TLLIB_MS_TEXT_INDENTATION_LINKAGE linkage{};
            linkage.firstLineIndent = firstLine;
            linkage.paragraphIndent = paragraph;
            // The record's first four bytes are the linkage's header.
            ASSERT_EQ(mdlLinkage_append(el, TLTEXT_INDENTATION_LINKAGE_ID,
                                        reinterpret_cast<const uint8_t*>(&linkage) + 4, int(sizeof linkage) - 4),
                      SUCCESS);
        });
    }
    // Counts from 0 over the runs of the node that was read, not over those of replacement. Gives
    // null when the index is past the last run.
    MSElementDescr* component(int index) const
    {
        MSElementDescr* c = descriptor->h.firstComponent;
        for (int i = 0; c && i < index; ++i)
            c = c->h.next;
        return c;
    }
    // The parts of a text element that the tests compare, gathered by one call of extract().
    struct Text
    {
        std::u16string text;
        DPoint3d origin{};
        RotMatrix rotation{};
        TextSizeParam size{};
        TextParamWide params{};
    };
    // Works on the fixture's element as well as on a run inside a descriptor.
    static Text extract(const MSElement* e)
    {
        Text t;
        // Zeroed and one longer than the 255 passed below, so the string is terminated even at
        // full length.
        WChar buffer[256] = {};
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function returning void.
        EXPECT_EQ(mdlText_extract(buffer, 255, &t.origin, &t.rotation, &t.size, &t.params, nullptr, e), SUCCESS);
        t.text = buffer;
        return t;
    }
};

// Negative width and height mirror the text in both axes, which takes (x, y) to (-x, -y). That
// equals a turn by 180 degrees, so positive sizes with a turned matrix leave the text looking the
// same.
TEST_F(TextWrite, UpsideDownTextIsTurnedByHalfATurnAndLosesItsMirroring)
{
    read(1);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    Text t = extract(&element);
    EXPECT_EQ(t.text, u"HELLO");
    EXPECT_DOUBLE_EQ(t.size.size.width, 1000.0);
    EXPECT_DOUBLE_EQ(t.size.size.height, 1000.0);
    // Both diagonal terms are the cosine of 180 degrees, -1.
    EXPECT_NEAR(t.rotation.form3d[0][0], -1.0, 1e-9);
    EXPECT_NEAR(t.rotation.form3d[1][1], -1.0, 1e-9);
    EXPECT_EQ(t.params.flags & TEXTFLAG_Mirrored, 0u);
    // The rewritten text is still the same element of the file, so its id has to survive.
    EXPECT_EQ(mdlElement_getID(&element), 101u);
}

// With scaleLock on, the height decides both sizes even though just the width may be written: 2 x
// 1000 = 2000. The feature's width of 5 would have given 5000, and keeping the old width 3000.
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

// Unlike a style that the model lacks altogether, a style whose font is absent does not make the
// write fail. The text begins with font 1, so the 3 can come neither from the old element nor from
// the style's font 7.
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
        // write() changes element in place, so each case needs a freshly read one.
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

// The feature switches on colour, height, angle and slant in all cases, and the record alone
// varies. The expected values therefore show which of them a flag lets through.
TEST_F(TextWrite, WithADifferencesRecordOnlyWhatDiffersIsWritten)
{
    struct Case
    {
        const char* what;
        // Indexes into the record's flags, set to 1 before the write.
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
        // The width is switched off and must stay 3000. The status is a replacement even when
        // nothing is flagged, since the slant is written in that case too.
        EXPECT_EQ(write(false, true, true, &differences), MODIFY_STATUS_REPLACE);
        Text t = extract(&element);
        UInt32 colour = 0;
        mdlElement_getSymbology(&colour, nullptr, nullptr, &element);
        EXPECT_EQ(colour, c.colour);
        EXPECT_DOUBLE_EQ(t.size.size.height, c.height);
        EXPECT_DOUBLE_EQ(t.size.size.width, 3000.0);
        // The cosine of 90 or of 0 degrees. The tolerance is needed because the cosine of 90
        // degrees is not exactly 0 in floating point.
        EXPECT_NEAR(t.rotation.form3d[0][0], c.turned ? 0.0 : 1.0, 1e-9);
        // The slant is written whatever the record says.
        EXPECT_DOUBLE_EQ(t.params.slant, 0.25);
    }
}

// Both failures must leave the text unchanged, clear written, set messageShown and raise exactly
// one box.
TEST_F(TextWrite, AMissingStyleOrFontIsToldOnceAndFails)
{
    struct Case
    {
        const char* what;
        // A plain function pointer is enough, because the lambdas below capture nothing.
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
        // Wipes the toggles of the case before, or the missing style would be met again in the
        // font case. Type and name are lost with it and are set again; the name appears in the
        // style's message.
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = FEATURE_TYPE_TEXT;
        std::strcpy(feature->name, "Labels");
        c.configure(feature.get());
        read(2);
        dgnhost_clearMessageBoxes();
        // These three are the starting point for the checks below: messages wanted, written still
        // 1 so that its clearing shows, and no message shown yet.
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

// A node is not edited in place: the result arrives in replacement with replaced set, and the
// status combines the replaced descriptor with an abort.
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
    // Height 2000; the node's spacing keeps its ratio to the height (500 to
    // 1000): a line pitch of 2000 + 0.5 x 2000. THREE keeps its indentation.
    const Expected lines[] = {{u"ONE", 0, 0}, {u"TWO", 0, -3000}, {u"THREE", 300, -6000}};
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
    // The list must end here, so the rebuild has neither split a line nor added a run.
    EXPECT_EQ(c, nullptr);
}

// Each case lays out a small node in the file, changes the feature or the linkages, and compares
// the origins of the rebuilt runs in order.
TEST_F(TextWrite, TheRunsOfATextNodeKeepTheirLinesAtTheNewSize)
{
    struct Run
    {
        const char16_t* text;
        double x, y;
    };
    struct Case
    {
        const char* what;
        std::string node;             // the node and its runs (positions 1, 2, ...)
        void (*prepare)(TextWrite&);  // the feature and linkages
        // Also fixes the number of runs, as the list must be used up after the last one.
        std::vector<Run> runs;        // where the runs stand afterwards
    };
    // The nodes have a height of 1000 and a spacing of 500: lines 1500 apart.
    const std::string node = "el 1 type=textnode spacing=500 lm=1000 hm=1000 origin=0,0,0";
    // These pieces end in "origin=" so that a case can add the coordinates, and further attributes
    // such as "just=2" behind them. Each begins with a line break, which lets attributes for the
    // node itself go in front of the first piece.
    const std::string one = "\n  el 2 type=text font=1 lm=1000 hm=1000 text=\"ONE\" origin=";
    const std::string two = "\n  el 3 type=text font=1 lm=1000 hm=1000 text=\"TWO\" origin=";
    const std::string three = "\n  el 4 type=text font=1 lm=1000 hm=1000 text=\"AB\" origin=";
    const Case cases[] = {
        // At 2000 high the spacing keeps its ratio: lines 2000 + 1000 apart.
        // AB follows TWO (3 x 2000 long) on its line.
        {"a run follows the run before it on its line",
         node + one + "0,0,0" + two + "0,-1500,0" + three + "3000,-1500,0\n",
         [](TextWrite& t) { t.bigStyle(); },
         {{u"ONE", 0, 0}, {u"TWO", 0, -3000}, {u"AB", 6000, -3000}}},
        // "At least" 1.2: lines 5 / 3 x 1000 x 1.2 apart.
        {"the line-spacing type of the parameters",
         node + one + "0,0,0" + two + "0,-1500,0\n",
         [](TextWrite& t) {
             // No style is set in this case, so the height stays 1000. The node's own spacing
             // would give a pitch of 1000 + 500 = 1500; the 2000 expected comes from the line
             // spacing.
             t.feature->lineSpacingToggle = 1;
             t.feature->symbology.lineSpacing = 1.2;
             t.feature->symbology.lineSpacingType = 3;
         },
         {{u"ONE", 0, 0}, {u"TWO", 0, -2000}}},
        // A line feed starts TWO's line at the paragraph indentation, a
        // carriage return and a line feed put AB two lines below it.
        {"white space and indentation lay the lines out",
         node + one + "200,0,0" + two + "100,-1500,0" + three + "100,-4500,0\n",
         [](TextWrite& t) {
             t.bigStyle();
             // Goes on the node's header, while the white space goes on single runs. The runs are
             // looked up afterwards, through the descriptor as this call leaves it.
             addIndentation(t.descriptor, 200, 100);
             addWhiteSpace(t.component(1), u"\n");
             // Each of the two characters counts as a break. AB therefore moves from -1500 - 2 x
             // 1500 = -4500 to -3000 - 2 x 3000 = -9000.
             addWhiteSpace(t.component(2), u"\r\n");
         },
         {{u"ONE", 200, 0}, {u"TWO", 100, -3000}, {u"AB", 100, -9000}}},
        // Justified left bottom, the first run keeps its own origin.
        {"a first run justified left bottom",
         node + one + "300,200,0 just=2" + two + "300,-1300,0\n",
         [](TextWrite& t) { t.bigStyle(); },
         {{u"ONE", 300, 200}, {u"TWO", 300, -2800}}},
        // The dependency places the runs.
        {"a node with a dependency linkage",
         node + " lk=10009:0100" + one + "0,0,0" + two + "0,-1500,0\n",
         [](TextWrite& t) { t.bigStyle(); },
         {{u"ONE", 0, 0}, {u"TWO", 0, -1500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openDesign(c.node);
        setFeature(FEATURE_TYPE_TEXT, 7, "Labels");
        // Must follow openDesign, which frees the old descriptors, and precede prepare, which adds
        // linkages to the descriptor read here.
        read(1);
        c.prepare(*this);
        ASSERT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
        ASSERT_NE(replacement, nullptr);
        MSElementDescr* run = replacement->h.firstComponent;
        for (const Run& expected : c.runs) {
            ASSERT_NE(run, nullptr);
            Text t = extract(&run->el);
            EXPECT_EQ(t.text, expected.text);
            EXPECT_NEAR(t.origin.x, expected.x, 1e-6) << utf8(expected.text);
            EXPECT_NEAR(t.origin.y, expected.y, 1e-6) << utf8(expected.text);
            run = run->h.next;
        }
        EXPECT_EQ(run, nullptr);
    }
}

// The rebuild makes new runs, so what the parameters do not carry has to be brought over: the
// header's linkages, a run's white space and some of its flag bits.
TEST_F(TextWrite, ATextNodesRebuildKeepsItsLinkagesAndItsRunsOwnFlags)
{
    openDesign("el 1 type=textnode spacing=500 lm=1000 hm=1000 origin=0,0,0 lk=10009:0100\n"
               "  el 2 type=text font=1 lm=1000 hm=1000 text=\"ONE\" origin=0,0,0\n"
               "  el 3 type=text font=1 lm=1000 hm=1000 text=\"TWO\" origin=0,-1500,0 tf=0x11a00001\n");
    setFeature(FEATURE_TYPE_TEXT, 7, "Labels");
    read(1);
    // Both linkages are added to the descriptor in memory after reading; the design file does not
    // hold them.
    addIndentation(descriptor, 0, 100);
    addWhiteSpace(component(1), u"\n");
    feature->slantToggle = 1;  // the italic bit 0x8
    feature->symbology.textSlant = 0.25;
    ASSERT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    EXPECT_TRUE(tlElm_hasAttributeId(&replacement->el, 10009));
    EXPECT_TRUE(tlElm_hasAttributeId(&replacement->el, TLTEXT_INDENTATION_LINKAGE_ID));
    MSElementDescr* first = replacement->h.firstComponent;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->h.next, nullptr);
    TChar white[8] = {};
    // The white space sits on the second run, TWO. Reading it back as "\n" shows that its bit pair
    // came through unchanged.
    EXPECT_EQ(tlText_extractWhiteSpaceLinkage(white, &first->h.next->el, 8), 0);
    EXPECT_EQ(std::u16string(white), u"\n");
    // The runs take the new parameters (italic), TWO keeps its bits
    // 0x11A00000 (not its bit 0x1, which the parameters clear).
    EXPECT_EQ(extract(&first->el).params.flags, 0x8u);
    EXPECT_EQ(extract(&first->h.next->el).params.flags, 0x11A00008u);
}

// The size is not changed, so the line pitch stays 1500 and the new positions come from the turn
// alone.
TEST_F(TextWrite, ATurned3DTextNodeTurnsWithItsRunsAndKeepsItsNumber)
{
    openDesign("el 1 type=textnode node=7 spacing=500 lm=1000 hm=1000 origin=0,0,0\n"
               "  el 2 type=text font=1 lm=1000 hm=1000 text=\"ONE\" origin=0,0,0\n"
               "  el 3 type=text font=1 lm=1000 hm=1000 text=\"TWO\" origin=0,-1500,0\n",
               true);
    setFeature(FEATURE_TYPE_TEXT, 7, "Labels");
    read(1);
    feature->angleToggle = 1;
    feature->symbology.angleZ = 90;
    // Differs from the node's own 7, so a rebuild that took its number from the host, or used one
    // up there, would be noticed.
    tcb->textNodeNumber = tcb->textNodeCounter = 3;
    ASSERT_EQ(write(), MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    ASSERT_NE(replacement, nullptr);
    // The host's own number is untouched; the node keeps its own.
    EXPECT_EQ(tcb->textNodeNumber, 3u);
    EXPECT_EQ(tcb->textNodeCounter, 3u);
    EXPECT_EQ(replacement->el.textNode3d.nodeNumber, 7u);
    // For a quarter turn the first column holds the cosine 0 and the sine 1.
    RotMatrix header{};
    ASSERT_EQ(mdlTextNode_extractWide(nullptr, &header, nullptr, nullptr, &replacement->el), SUCCESS);
    EXPECT_NEAR(header.form3d[0][0], 0.0, 1e-9);
    EXPECT_NEAR(header.form3d[1][0], 1.0, 1e-9);
    // TWO, a line below ONE, lies along +x once the node is turned a
    // quarter turn.
    ASSERT_NE(replacement->h.firstComponent, nullptr);
    ASSERT_NE(replacement->h.firstComponent->h.next, nullptr);
    Text two = extract(&replacement->h.firstComponent->h.next->el);
    EXPECT_NEAR(two.rotation.form3d[1][0], 1.0, 1e-9);
    // A quarter turn takes (x, y) to (-y, x), so TWO's origin (0, -1500) becomes (1500, 0).
    EXPECT_NEAR(two.origin.x, 1500.0, 1e-6);
    EXPECT_NEAR(two.origin.y, 0.0, 1e-6);
    // Puts the host's shared numbers back to 0 for the tests that follow.
    tcb->textNodeNumber = tcb->textNodeCounter = 0;
}

// For a note, font, size and colour come from the dimension text fields. The ordinary fields hold
// other values on purpose: colour 2 and size 9 must not appear in the result.
TEST_F(TextWrite, ANotesTextTakesTheDimensionTextValues)
{
    read(2);
    feature->featureType = FEATURE_TYPE_NOTE;
    // The general colour toggle switches the colour on, but the value used is dimTextColour, 4.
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
    // Tells the caller of comSymb_writeText that the colour has been dealt with.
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
    // Both switches are set for the replacement. The new string is longer than "WIDE", so the
    // element's text has to be able to grow.
    feature->textStringToggle = feature->textStringMatch = 1;
    std::strcpy(feature->symbology.textString, "NARROW");
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(extract(&element).text, u"NARROW");

    // The first half left "NARROW" in element, so the text is read again to get "WIDE" back.
    read(2);
    // Switches the string replacement off again, so that the change of case acts alone. The
    // feature type is cleared too and must be set anew.
    std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
    feature->featureType = FEATURE_TYPE_TEXT;
    feature->textStringCaseToggle = 1;
    // The value 3 asks for lower case, as the expected "wide" shows.
    feature->textStringCase = 3;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(extract(&element).text, u"wide");
}

TEST_F(TextWrite, TheJustificationPointsOfATurnedTextLieOnItsOwnBox)
{
    // "WIDE" turned a quarter turn: its box runs 4 x 1000 up the y axis and
    // 1000 to the left of it.
    openDesign("el 1 type=text font=1 origin=0,0,0 lm=1000 hm=1000 rot=90 text=\"WIDE\"\n");
    // Read straight into a local element, since this test calls the point function directly and
    // writes nothing.
    MSElement text{};
    ASSERT_EQ(mdlElement_read(&text, model, 1), SUCCESS);
    struct Case
    {
        int justification;
        // Unturned, the box is 4000 wide and 1000 high with its left bottom corner at the origin.
        // The turn takes (x, y) to (-y, x): right top (4000, 1000) becomes (-1000, 4000) for 12,
        // and the centre (2000, 500) becomes (-500, 2000) for 7.
        double x, y;
    } cases[] = {{2, 0, 0}, {14, 0, 4000}, {0, -1000, 0}, {12, -1000, 4000}, {7, -500, 2000}};
    for (const Case& c : cases) {
        DPoint3d point{};
        ASSERT_EQ(comSymb_getJustificationPoint(&text, nullptr, c.justification, &point, COMSYMB_LINE_LAST, nullptr,
                                                nullptr, nullptr, model),
                  0);
        EXPECT_NEAR(point.x, c.x, 1e-6) << c.justification;
        EXPECT_NEAR(point.y, c.y, 1e-6) << c.justification;
    }
}

// The function answers 0 for equal and 0x8000 for different, so its result must not be read as a
// true-if-equal value.
TEST(TextParams, EqualByFontAndTheComparedFlags)
{
    TextParamWide a{}, b{};
    a.font = b.font = 1;
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0);
    b.flags = 0x7F;  // inside the mask: ignored
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0);
    // The lowest bit above the ignored 0x7F, and enough by itself to make the two differ.
    b.flags = 0x80;
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0x8000);
    // Brings the flags back in line, so that the font is the sole difference in the next check.
    b = a;
    b.font = 2;
    EXPECT_EQ(comSymb_textParamsEqual(&a, &b), 0x8000);
    // A missing second set counts as different.
    EXPECT_EQ(comSymb_textParamsEqual(&a, nullptr), 0x8000);
}

}  // namespace
