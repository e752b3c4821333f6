// A feature's key-in text rebuilt from its settings, and read back.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <memory>
#include <string>

#include "featureKeyin.h"
#include "featureTestSupport.h"
#include "mainSettings.h"
#include "msModel.h"
#include "msModelDriver.h"

using namespace featureTest;

namespace {

using testSupport::wide;

// Fixture around one dialog body, s. A test fills in settings, rebuild turns them into key-in text
// inside that same body, and readBack parses text into a second, newly zeroed body, so a value
// found after reading must have come from the text and not from what the test stored in s.
struct KeyinText : ::testing::Test
{
    std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> s = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();

    void SetUp() override
    {
        resetGlobals();
        // With this flag set, closed shapes share the linear tool table, which fixes the tool
        // codes: "place line" is 8 here, but 5 when the flag is 0.
        gSettings.config.bCheckShapesAsLinear = 1;
        // 1,000 UORs per master unit, a level "Walls", no text style.
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=1\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"Walls\" code=1\n"
                                         "end\n",
                                         nullptr),
                  0);
        fresh(FEATURE_TYPE_TEXT);
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        resetGlobals();
    }
    void fresh(int type)
    {
        // Clears the key-in and placement key-in buffers along with the toggles, so user text has
        // to be copied in after this call.
        std::memset(s.get(), 0, sizeof(*s));
        s->featureType = type;
        // -1 puts the user's own key-ins behind the generated ones; the zero left by memset would
        // put them in front.
        s->keyinOrder = -1;
        // 3 is the text tool code that has no key-in. Leaving 0 would select a real tool, "place
        // dialogtext".
        s->textPlaceTool = 3;
    }
    std::string rebuild(int expectStatus = 0)
    {
        // s->keyin is input as well as output: key-ins already in it are merged into the new text.
        // A second call therefore works on the result of the first, which is how the tests check
        // that rebuilding is repeatable.
        EXPECT_EQ(featureKeyin_getKeyinFromDialog(s.get(), s->keyin), expectStatus);
        return s->keyin;
    }
    // The text read into a fresh body with type inference.
    std::unique_ptr<TLLIB_SYMBOLOGYDIALOG> readBack(const std::string& text, bool infer = true, int type = 0)
    {
        // The type argument matters when infer is false, as the body then keeps it. The status is
        // expected to be 0 even for text with unknown key-ins or rejected values.
        auto r = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
        std::memset(r.get(), 0, sizeof(*r));
        r->featureType = type;
        r->textPlaceTool = 3;
        EXPECT_EQ(
            featureKeyin_getDialogFromKeyin(r.get(), wide(text.c_str()).c_str(), true, true, infer, nullptr, nullptr),
            0);
        return r;
    }
};
}  // namespace

TEST_F(KeyinText, TextFeatureAndReadBack)
{
    std::strcpy(s->symbology.levelName, "Walls");
    s->levelToggle = s->colourToggle = s->weightToggle = 1;
    s->symbology.colour = 3;
    s->symbology.weight = 2;
    s->textWidthToggle = s->textHeightToggle = 1;
    // Equal width and height are written as a single "tx=" with four decimals, so 2.5 becomes
    // "tx=2.5000".
    s->symbology.textWidth = s->symbology.textHeight = 2.5;
    s->textPlaceTool = 1;
    EXPECT_EQ(rebuild(), "lv=Walls;\nco=3;\nwt=2;\ntx=2.5000;\nplace text;\n");
    // Rebuilding also stores the tool's key-in in placeKeyin, without the ";" and newline it has
    // in the text.
    EXPECT_STREQ(s->placeKeyin, "place text");
    EXPECT_EQ(rebuild(), "lv=Walls;\nco=3;\nwt=2;\ntx=2.5000;\nplace text;\n");  // stable

    auto r = readBack(s->keyin);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_TEXT);
    EXPECT_EQ(r->levelToggle, 1);
    EXPECT_STREQ(r->symbology.levelName, "Walls");
    EXPECT_EQ(r->colourToggle, 1);
    EXPECT_EQ(r->symbology.colour, 3u);
    EXPECT_EQ(r->weightToggle, 1);
    EXPECT_EQ(r->symbology.weight, 2u);
    EXPECT_EQ(r->textWidthToggle, 1);
    EXPECT_EQ(r->textHeightToggle, 1);
    EXPECT_DOUBLE_EQ(r->symbology.textWidth, 2.5);
    EXPECT_DOUBLE_EQ(r->symbology.textHeight, 2.5);
    EXPECT_EQ(r->textPlaceTool, 1);
    // The inferred text type also sets the element type and its entry in the mask; entry 4, the
    // type a line feature gets, must stay clear.
    EXPECT_EQ(r->symbology.elmType, 17u);
    EXPECT_EQ(r->elmTypeMask[17], 1);
    EXPECT_EQ(r->elmTypeMask[4], 0);

    // Width and height apart.
    s->symbology.textWidth = 2;
    s->textPlaceTool = 3;
    // The earlier rebuild left "place text" here. With no tool chosen, a stored placement key-in
    // would be written, so it is emptied to get text that ends with the two sizes.
    s->placeKeyin[0] = 0;
    EXPECT_EQ(rebuild(), "lv=Walls;\nco=3;\nwt=2;\ntw=2.0000;\nth=2.5000;\n");
}

TEST_F(KeyinText, LinearOtherElementAndColours)
{
    fresh(FEATURE_TYPE_LINEAR);
    s->colourToggle = 1;
    s->symbology.colour = 5;
    s->linearPlaceTool = 8;
    EXPECT_EQ(rebuild(), "co=5;\nplace line;\n");
    auto r = readBack(s->keyin);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_LINEAR);
    EXPECT_EQ(r->colourToggle, 1);
    EXPECT_EQ(r->symbology.colour, 5u);
    EXPECT_EQ(r->linearPlaceTool, 8);
    EXPECT_EQ(r->symbology.elmType, 4u);

    // Without a tool and a stored placement key-in: the element type's own.
    fresh(FEATURE_TYPE_LINEAR);
    // The tool code is 0 and placeKeyin is empty, so element type 16 supplies "place arc icon".
    // That counts as the placement key-in and pushes out the user's "mdl load myapp".
    s->symbology.elmType = 16;
    std::strcpy(s->keyin, "mdl load myapp;\n");
    EXPECT_EQ(rebuild(), "place arc icon;\n");

    fresh(FEATURE_TYPE_ELEMENT);
    EXPECT_EQ(rebuild(), "choose element;\n");
    r = readBack(s->keyin);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_ELEMENT);
    EXPECT_STREQ(r->placeKeyin, "choose element");
    EXPECT_EQ(r->colourToggle, 0);
    EXPECT_EQ(rebuild(), "choose element;\n");

    fresh(FEATURE_TYPE_ELEMENT);
    s->colourToggle = 1;
    // An index above 255 is not written as "co=" but by its RGB parts, here 10,20,30.
    s->symbology.colour = 300;
    s->symbology.colourRgb[0] = 10;
    s->symbology.colourRgb[1] = 20;
    s->symbology.colourRgb[2] = 30;
    EXPECT_EQ(rebuild(), "active color 10,20,30;\nchoose element;\n");
    r = readBack(s->keyin);
    // The text carries the RGB parts and not the index 300, so reading can promise no more than
    // some index above 255.
    EXPECT_GT(r->symbology.colour, 255u);
    EXPECT_EQ(r->symbology.colourRgb[0], 10);
    EXPECT_EQ(r->symbology.colourRgb[1], 20);
    EXPECT_EQ(r->symbology.colourRgb[2], 30);
    // This value is also above 255 and the RGB parts are still filled in, so ByLevel has to be
    // recognised ahead of the RGB form.
    s->symbology.colour = 0xFFFFFFFFu;
    EXPECT_EQ(rebuild(), "co=ByLevel;\nchoose element;\n");
}

TEST_F(KeyinText, UserKeyinsKeepTheirPlace)
{
    s->colourToggle = s->weightToggle = 1;
    s->symbology.colour = 3;
    s->symbology.weight = 2;
    // "co=1" belongs to a setting that is switched on, so the generated "co=3" replaces it. "mdl
    // load myapp" matches no setting and survives as the user's key-in.
    std::strcpy(s->keyin, "co=1;\nmdl load myapp;\n");
    // keyinOrder is the number of generated key-ins that go before the user's: 0 puts it first and
    // 1 puts it after "co=3". With two generated key-ins, 7 is past the end and acts like -1,
    // last.
    s->keyinOrder = 0;
    EXPECT_EQ(rebuild(), "mdl load myapp;\nco=3;\nwt=2;\n");
    s->keyinOrder = 1;
    EXPECT_EQ(rebuild(), "co=3;\nmdl load myapp;\nwt=2;\n");
    EXPECT_EQ(rebuild(), "co=3;\nmdl load myapp;\nwt=2;\n");  // not duplicated
    s->keyinOrder = 7;
    EXPECT_EQ(rebuild(), "co=3;\nwt=2;\nmdl load myapp;\n");
    s->keyinOrder = -1;
    EXPECT_EQ(rebuild(), "co=3;\nwt=2;\nmdl load myapp;\n");

    // Read back: the unknown key-in becomes the placement key-in of a text
    // feature without a tool.
    auto r = readBack(s->keyin, false, FEATURE_TYPE_TEXT);
    EXPECT_EQ(r->textPlaceTool, 3);
    EXPECT_STREQ(r->placeKeyin, "mdl load myapp");
    r = readBack("pt=DOT;\nco=4;\n", false, FEATURE_TYPE_TEXT);  // "pt=" is no cell in a text feature
    EXPECT_STREQ(r->placeKeyin, "pt=DOT");
    EXPECT_EQ(r->cellNameToggle, 0);

    EXPECT_EQ(featureKeyin_insertUserKeyins(nullptr, u"a", 0), 0x8000);
    TChar text[FEATUREKEYIN_TEXT_LIMIT + 1] = u"co=3;\n";
    // Text made of separators alone holds no key-in, so the call fails and must leave the target
    // as it was.
    EXPECT_EQ(featureKeyin_insertUserKeyins(text, u"\n;", 0), 0x8000);
    EXPECT_EQ(utf8(text), "co=3;\n");
    // The inserted text is split at ";" and each part gets its own ";" and newline; the parts keep
    // their order ahead of position 0.
    ASSERT_EQ(featureKeyin_insertUserKeyins(text, u"a;b", 0), 0);
    EXPECT_EQ(utf8(text), "a;\nb;\nco=3;\n");
}

TEST_F(KeyinText, StandardToolReplacesUserPlacementKeyins)
{
    s->textHeightToggle = 1;
    s->symbology.textHeight = 3;
    s->textPlaceTool = 1;
    // Holds an outdated height, a placement key-in and an unknown key-in. With tool 1 chosen, the
    // generated "place text" takes the placement role and the unknown key-in is dropped too.
    std::strcpy(s->keyin, "th=2;\nplace text;\nmdl load myapp;\n");
    EXPECT_EQ(rebuild(), "th=3.0000;\nplace text;\n");

    // With no tool the user's key-in stays, and a stored placement key-in
    // takes the user's place.
    std::strcpy(s->keyin, "th=2;\nplace text;\nmdl load myapp;\n");
    s->textPlaceTool = 3;
    s->placeKeyin[0] = 0;
    EXPECT_EQ(rebuild(), "th=3.0000;\nmdl load myapp;\n");
    // The text now holds "mdl load myapp" from the previous rebuild; the stored "place tags"
    // replaces it instead of joining it.
    std::strcpy(s->placeKeyin, "place tags");
    EXPECT_EQ(rebuild(), "th=3.0000;\nplace tags;\n");

    // Reading: a text tool keeps the tool and leaves placeKeyin alone.
    auto r = readBack("mdl load myapp;\nplace text;\n", false, FEATURE_TYPE_TEXT);
    EXPECT_EQ(r->textPlaceTool, 1);
    EXPECT_STREQ(r->placeKeyin, "");
}

TEST_F(KeyinText, NamesThatWouldSplitTheTextAreRefused)
{
    s->levelToggle = s->colourToggle = 1;
    // ";" and a newline both end a key-in, so such a name would read back as two. The level is
    // left out and 0x8000 returned, yet the other settings are still written: the text is "co=3;"
    // and not empty.
    std::strcpy(s->symbology.levelName, "A;B");
    s->symbology.colour = 3;
    EXPECT_EQ(rebuild(0x8000), "co=3;\n");
    std::strcpy(s->symbology.levelName, "A\nB");
    EXPECT_EQ(rebuild(0x8000), "co=3;\n");

    // The line style is written as a CSV cell instead, and reads back whole.
    fresh(FEATURE_TYPE_ELEMENT);
    s->lineStyleToggle = 1;
    std::strcpy(s->symbology.lineStyle, "Dash;Dot");
    EXPECT_EQ(rebuild(), "lc=\"Dash;Dot\";\nchoose element;\n");
    auto r = readBack(s->keyin);
    EXPECT_EQ(r->lineStyleToggle, 1);
    EXPECT_STREQ(r->symbology.lineStyle, "Dash;Dot");
    EXPECT_EQ(r->featureType, FEATURE_TYPE_ELEMENT);
}

TEST_F(KeyinText, ConstraintTextInQuotes)
{
    s->textStringToggle = 1;
    s->textStringMatch = 1;
    s->textStringCaseToggle = 1;
    // Case 2 turns the string to upper case, both in the text and in the body itself: "ab;c"
    // becomes "AB;C". The ";" in it is why the whole match key-in stands in quotes, while its
    // neighbours do not.
    s->textStringCase = 2;
    std::strcpy(s->symbology.textString, "ab;c");
    EXPECT_EQ(rebuild(), "Trelvamond draftcmd string regex 0;\n\"Trelvamond draftcmd string match AB;C\";\n"
                         "Trelvamond draftcmd string case 2;\n");
    EXPECT_STREQ(s->symbology.textString, "AB;C");
    EXPECT_EQ(rebuild(), "Trelvamond draftcmd string regex 0;\n\"Trelvamond draftcmd string match AB;C\";\n"
                         "Trelvamond draftcmd string case 2;\n");
    auto r = readBack(s->keyin);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_TEXT);
    EXPECT_EQ(r->textStringToggle, 1);
    EXPECT_EQ(r->textStringMatch, 1);
    EXPECT_STREQ(r->symbology.textString, "AB;C");
    EXPECT_EQ(r->textStringCase, 2);
    // None of the constraint key-ins may be taken for an unknown one and end up as the placement
    // key-in.
    EXPECT_STREQ(r->placeKeyin, "");

    // A case value of 7 is not taken over, so the toggle stays 0, but the key-in still marks the
    // feature as text.
    r = readBack("Trelvamond draftcmd string case 7;\n");
    EXPECT_EQ(r->textStringCaseToggle, 0);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_TEXT);
}

TEST_F(KeyinText, TypeInferenceAndDimensionRules)
{
    // Colour and weight say nothing about the kind of feature, so the type falls back to a plain
    // element.
    EXPECT_EQ(readBack("co=3;wt=2;")->featureType, FEATURE_TYPE_ELEMENT);
    // Levels by name (as the model spells it) or code; an unknown one is kept as written.
    EXPECT_STREQ(readBack("active level 1;")->symbology.levelName, "Walls");
    auto unknown = readBack("lv=Nowhere;");
    EXPECT_EQ(unknown->levelToggle, 1);
    EXPECT_STREQ(unknown->symbology.levelName, "Nowhere");
    EXPECT_EQ(readBack("th=2;place text;")->featureType, FEATURE_TYPE_TEXT);
    EXPECT_EQ(readBack("pt=DOT;place point;")->featureType, FEATURE_TYPE_LINEAR);
    EXPECT_EQ(readBack("ac=DOOR;place cell icon;")->featureType, FEATURE_TYPE_CELL);
    EXPECT_EQ(readBack("hatch;")->featureType,
              FEATURE_TYPE_HATCH);  // from the tool key-in: no word of the whole-text tests
    auto r = readBack("dimension text orient 1;\ndimcreate element size;\n");
    EXPECT_EQ(r->featureType, FEATURE_TYPE_DIMENSION);
    EXPECT_EQ(r->textOrientationToggle, 1);
    // The value is inverted on reading: orient 1 gives a horizontal flag of 0. The text location
    // is set as well, though neither key-in names it.
    EXPECT_EQ(r->symbology.dimTextHorizontal, 0u);
    EXPECT_EQ(r->textLocationToggle, 1);
    EXPECT_EQ(r->symbology.dimTextLocation, 1u);
    EXPECT_EQ(r->dimensionPlaceTool, 8);

    // In a cell feature "ps=" is not a pattern scale, so it is treated as an unknown key-in and
    // kept as the placement key-in.
    r = readBack("ps=2;\n", false, FEATURE_TYPE_CELL);
    EXPECT_EQ(r->patternScaleToggle, 0);
    EXPECT_STREQ(r->placeKeyin, "ps=2");
    // Here "ps=" does count as the pattern scale, although it stands before the key-in that shows
    // this is a hatch.
    r = readBack("ps=2,5;\nhatch element;\n", true);
    EXPECT_EQ(r->featureType, FEATURE_TYPE_HATCH);
    EXPECT_EQ(r->patternScaleToggle, 1);
    EXPECT_EQ(r->hatchPlaceTool, 2);
}
