// Writing a feature's symbology to an element: what is written in each
// mode, the property limits and their result, and the messages.
#include <gtest/gtest.h>

#include "symbologyWriteFixture.h"
#include "testSupport.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>

#include "comSymbWrite.h"
#include "featureTypes.h"
#include "mainSettings.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLineStyle.h"
#include "mdlPattern.h"
#include "mdlPatternDriver.h"
#include "mdlView.h"
#include "mdlViewDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"
#include "tlDgnFile.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

// Sets up a line element and a feature that agrees with it in level, colour, weight and style. A
// test changes one or two settings, calls write() and looks at the result with written(), so
// whatever differs afterwards comes from that change.
struct SymbologyWrite : ::testing::Test, testSupport::SymbologyWriteState
{
    testSupport::TempDir temp{"symbWrite"};

    void SetUp() override
    {
        // Element 1 is the line used by most tests and element 2 the closed shape for the fill
        // test. The stream is a temporary and closes at the end of the statement, so the file is
        // complete before it is opened below.
        std::ofstream(temp / "main.dgn.txt") << "dgnhost design file 1\n"
                                                "model 0 \"Plan\" type=design 3d=0\n"
                                                "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                                "precision=103 origin=0,0,0\n"
                                                "level 64 \"Default\" code=0\n"
                                                "level 65 \"Roads\" code=1\n"
                                                "level 66 \"Kerbs\" code=2\n"
                                                "el 1 type=line lv=65 co=3 wt=2 st=4 start=0,0,0 end=10,0,0\n"
                                                "el 2 type=shape lv=65 co=3 wt=2 st=4 pts=0,0;10,0;10,10;0,0\n"
                                                "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "main.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = FEATURE_TYPE_LINEAR;
        // Type 3 is the line, the type of element 1.
        feature->elmTypeMask[3] = 1;
        std::strcpy(feature->symbology.levelName, "Roads");
        feature->symbology.colour = 3;
        feature->symbology.weight = 2;
        std::strcpy(feature->symbology.lineStyle, "4");
        // A property takes part in the write only when its switch is on, so all four are set here.
        feature->levelToggle = feature->colourToggle = feature->weightToggle = feature->lineStyleToggle = 1;
        // The element is held twice: in the descriptor, from which its symbology is read, and in
        // the separate record that write() changes. A test can therefore read the record afresh
        // and leave the descriptor as it is.
        ASSERT_NE(mdlElmdscr_read(&descriptor, 1, model, 0, nullptr), 0u);
        ASSERT_EQ(tlSymb_readFromElement(descriptor, nullptr, 1, model, &elementSymbology), 0);
        ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
        params.feature = feature.get();
        params.elementSymbology = &elementSymbology;
        params.filePos = 1;
        params.mode = 2;
        // The message boxes and the settings are global, so both are put into a known state before
        // each test.
        dgnhost_clearMessageBoxes();
        gSettings.UseScale = 0;
    }
    void TearDown() override
    {
        // The descriptors go first, while the model they were read from is still active.
        freeDescriptors();
        dgnhost_resetActiveModel();
    }
    // A plain change is made in the record itself. The replacement is filled only when the writer
    // has to hand back a new descriptor.
    int write() { return tlSymb_writeToElement(&element, &params, model, descriptor, &replacement); }
    // The element's values as they stand in memory after the write.
    struct Values
    {
        UInt32 colour = 0, weight = 0, level = 0;
        Int32 style = 0;
    };
    Values written()
    {
        Values out;
        // These checks are the kind that do not stop the test, because the stopping kind cannot be
        // used in a function that returns a value.
        EXPECT_EQ(mdlElement_getSymbology(&out.colour, &out.weight, &out.style, &element), SUCCESS);
        EXPECT_EQ(mdlElement_getProperties(&element, &out.level, nullptr, nullptr, nullptr, nullptr, nullptr), SUCCESS);
        return out;
    }
};

TEST_F(SymbologyWrite, EverySwitchedOnPropertyIsWrittenOutsideModeOne)
{
    feature->symbology.colour = 5;
    feature->symbology.weight = 6;
    std::strcpy(feature->symbology.levelName, "Kerbs");
    // The 3 in parentheses is only what the level happens to show. What gets stored is the
    // by-level value 0x7FFFFFFF, not style 3.
    std::strcpy(feature->symbology.lineStyle, "(3) ByLevel");
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(params.written, 1);
    // A status of REPLACE with no replacement means that the element was changed in place.
    EXPECT_EQ(replacement, nullptr);
    Values after = written();
    EXPECT_EQ(after.colour, 5u);
    EXPECT_EQ(after.weight, 6u);
    // The name "Kerbs" is resolved to the level's id, 66, not to its code, 2.
    EXPECT_EQ(after.level, 66u);
    EXPECT_EQ(after.style, 0x7FFFFFFF);
}

TEST_F(SymbologyWrite, ModeOneWritesOnlyWhatDiffers)
{
    // The colour matches through the feature's colour range, so mode 1
    // leaves it although the feature's own colour is another.
    gSettings.dialog.conform.scanType.iAllowRanges = 1;
    feature->colourRangeToggle = 1;
    // The element has colour 3, which lies within 1 to 5, and therefore counts as matching. Weight
    // 2 differs from 7 and has no range, so it is the one property written.
    std::strcpy(feature->colourRange, "1-5");
    feature->symbology.colour = 5;
    feature->symbology.weight = 7;
    params.mode = 1;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    Values after = written();
    EXPECT_EQ(after.weight, 7u);
    EXPECT_EQ(after.colour, 3u);

    params.mode = 2;
    // The record is read again because the first write has already changed it. In mode 2 the range
    // no longer protects the colour, and the 3 becomes 5.
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(written().colour, 5u);
    // The range setting is global and outlives this fixture, so it is switched off again.
    gSettings.dialog.conform.scanType.iAllowRanges = 0;
}

TEST_F(SymbologyWrite, MissingLevelIsLeftAloneWhenAnswersAreReused)
{
    std::strcpy(feature->symbology.levelName, "Nowhere");
    feature->symbology.weight = 9;
    params.reuseAnswers = 1;
    // The unknown level does not fail the write: the line stays on level 65, while the weight is
    // still written and the element counts as written.
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    EXPECT_EQ(params.written, 1);
    Values after = written();
    EXPECT_EQ(after.level, 65u);
    EXPECT_EQ(after.weight, 9u);
}

TEST_F(SymbologyWrite, LimitsFailTheWriteAndWarnOnlyWhenInteractive)
{
    // Each row sets one limit that the element breaks. The function gets the feature and the
    // element's symbology separately, since a size limit needs both sides, what is allowed and
    // what was found.
    struct Case
    {
        const char* what;
        void (*configure)(TLLIB_SYMBOLOGYDIALOG*, ELEMENT_SYMBOLOGY*);
        const char* message;
    };
    const Case cases[] = {
        {"components",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             // One component is allowed and three are found. The element itself stays the same
             // line; only the count in its symbology is raised.
             f->sizeLimitToggle = 1;
             f->symbology.componentCount = 1;
             e->componentCount = 3;
         },
         "WARNING: this element is beyond the maximum allowed size.\n\nNumber of components allowed: 1\nNumber "
         "of components found: 3.\n\nYou will need to edit this element manually to resize it."},
        {"kilobytes",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY* e) {
             f->sizeLimitToggle = 1;
             // The same size switch now compares kilobytes, 5 found against 2 allowed, and the
             // component counts play no part in the message.
             f->sizeLimitIsMemory = 1;
             f->symbology.elementSizeKb = 2;
             e->elementSizeKb = 5;
         },
         "WARNING: this element is beyond the maximum allowed size.\n\nSize allowed: 2 KB\nSize found: 5 "
         "KB.\n\nYou will need to edit this element manually to resize it."},
        {"design/model",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY*) {
             f->modelNameToggle = 1;
             // The model of the fixture is called "Plan", which the template "Sheet*" does not
             // match.
             std::strcpy(f->symbology.modelName, "Sheet*");
         },
         "WARNING: This feature can only be written to a design/model matching the template string:\n'Sheet*'."
         "\n\nYou need to either manually move the feature to this design/model, rename the current "
         "design/model to match this name, or choose a different feature to change it to."},
        {"custom style",
         [](TLLIB_SYMBOLOGYDIALOG* f, ELEMENT_SYMBOLOGY*) { std::strcpy(f->symbology.lineStyle, "Nowhere Dashed"); },
         "WARNING: Could not set custom linestyle: 'Nowhere Dashed'.\nPlease check that the appropriate linestyle "
         "resources are attached in this workspace."},
    };
    for (const Case& c : cases) {
        for (bool interactive : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (interactive ? " interactive" : " silent"));
            // Every run works on fresh copies, so the limit set for one row cannot also fail the
            // next.
            ELEMENT_SYMBOLOGY symbology = elementSymbology;
            auto copy = std::make_unique<TLLIB_SYMBOLOGYDIALOG>(*feature);
            c.configure(copy.get(), &symbology);
            // The reset also clears the written and warned results of the previous run, which are
            // checked again below.
            params = SYMBOLOGY_WRITE_PARAMS{};
            params.feature = copy.get();
            params.elementSymbology = &symbology;
            params.mode = 2;
            params.interactive = interactive;
            dgnhost_clearMessageBoxes();
            EXPECT_EQ(write(), MODIFY_STATUS_FAILED);
            EXPECT_EQ(params.written, 0);
            // The status is the same in both runs. Being interactive decides only whether the user
            // is told, once, and whether that is recorded.
            EXPECT_EQ(params.warned, interactive ? 1 : 0);
            // This check has to stop the test on failure, because the next step reads the last box
            // and there might be none.
            ASSERT_EQ(dgnhost_messageBoxCount(), interactive ? 1 : 0);
            if (interactive) {
                EXPECT_EQ(utf8(dgnhost_getMessageBox(-1)->text.c_str()), c.message);
            }
        }
    }
}

TEST_F(SymbologyWrite, NothingForMissingArgumentsOrAnotherElement)
{
    params.matchElementId = 1;
    // An id one above the element's own can never match it. The write then returns 0, not a
    // failure, and the colour stays 3 although the feature asks for 9.
    params.elementId = mdlElement_getID(&element) + 1;
    feature->symbology.colour = 9;
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(written().colour, 3u);
    params.elementSymbology = nullptr;
    EXPECT_EQ(write(), 0);
}

TEST_F(SymbologyWrite, LinearElementsOtherThanCurvesAreWrittenInPlace)
{
    bool replaced = false;
    EXPECT_EQ(comSymb_writeLinear(&replacement, descriptor, &replaced, 3), MODIFY_STATUS_REPLACE);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(replacement, nullptr);
    // Without a place for the replacement, even type 27 is reported as an ordinary change in
    // place.
    EXPECT_EQ(comSymb_writeLinear(nullptr, descriptor, &replaced, 27), MODIFY_STATUS_REPLACE);
    // A B-spline curve comes back as a copy of the descriptor alone.
    MSElementDescr* curve = nullptr;
    // The descriptor is still a copy of the line. It is the type passed in, 27, that makes the
    // writer treat it as a curve.
    ASSERT_EQ(mdlElmdscr_duplicateSingle(&curve, descriptor), SUCCESS);
    EXPECT_EQ(comSymb_writeLinear(&replacement, curve, &replaced, 27), MODIFY_STATUS_REPLACEDSCR);
    EXPECT_TRUE(replaced);
    ASSERT_NE(replacement, nullptr);
    // The copy is separate from the descriptor passed in, so the caller still has to free its own.
    EXPECT_NE(replacement, curve);
    mdlElmdscr_freeAll(&curve);
}

TEST_F(SymbologyWrite, AFillColourFillsOnlyWhenTheFeatureIsFilled)
{
    // In all four rows the outcome follows isFilled, whatever the fill switch says. The fill
    // colour is switched on throughout, so it alone must not fill a shape.
    struct Case
    {
        int fillToggle, isFilled;
        bool filled;
    } cases[] = {
        {1, 0, false},  // fill switched off: the fill colour must not fill it again
        {0, 0, false},
        {1, 1, true},
        {0, 1, true},  // a fill-colour feature: filled, fill switch unset
    };
    for (const Case& c : cases) {
        // The shape is read anew in each round, so a fill written in one row is not still there in
        // the next.
        read(2);
        feature->featureType = FEATURE_TYPE_SHAPE;
        feature->elmTypeMask[ELMTYPE_Shape] = 1;
        feature->fillToggle = c.fillToggle;
        feature->symbology.isFilled = c.isFilled;
        feature->fillColourToggle = 1;
        feature->symbology.fillColour = 4;
        EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
        UInt32 fillColour = 0;
        // A failure to get the fill colour is taken as the sign that the shape is not filled. The
        // colour is compared only when there is one.
        bool filled = mdlElement_getFillColor(&fillColour, &element) == SUCCESS;
        EXPECT_EQ(filled, c.filled) << c.fillToggle << c.isFilled;
        if (c.filled) {
            EXPECT_EQ(fillColour, 4u);
        }
    }
}

TEST(SymbologyQuote, QuotesInPlace)
{
    // The array must have room for two more characters and the terminator: "Kerb" needs 7 of its
    // 16 places, and the empty text 3 of its 4.
    char16_t text[16] = u"Kerb";
    comSymb_quoteString(text);
    EXPECT_EQ(std::u16string(text), u"\"Kerb\"");
    char16_t empty[4] = u"";
    comSymb_quoteString(empty);
    EXPECT_EQ(std::u16string(empty), u"\"\"");
}
}  // namespace

namespace {
TEST_F(SymbologyWrite, CustomStyleIsAppliedWithTheFeatureScale)
{
    Int32 number = 0;
    // The style has to be known to the file first. It gets a number there, and the element is
    // expected to store that number, not the name.
    ASSERT_EQ(mdlLineStyle_addToFile(&number, u"Kerb Dashed", -1, model), SUCCESS);
    std::strcpy(feature->symbology.lineStyle, "Kerb Dashed");
    feature->lineStyleScaleToggle = 1;
    feature->symbology.lineStyleScale = 2.5;
    EXPECT_EQ(write(), MODIFY_STATUS_REPLACE);
    Int32 style = 0;
    LineStyleParams styleParams{};
    ASSERT_EQ(mdlElement_getLineStyle(&style, &styleParams, &element), SUCCESS);
    EXPECT_EQ(style, number);
    // The scale is stored together with its bit in the modifiers, so both are checked.
    EXPECT_EQ(styleParams.modifiers & 0x1u, 0x1u);
    EXPECT_DOUBLE_EQ(styleParams.scale, 2.5);

    // The same name is applied again only when the scales differ by 0.01.
    for (double elementScale : {2.495, 2.4}) {
        SCOPED_TRACE(elementScale);
        // The element starts each round with style 4 from the file. If the writer leaves it alone,
        // that 4 is still there afterwards.
        ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
        // The symbology is made to claim the same style name as the feature, so only the two
        // scales are left to decide.
        std::strcpy(elementSymbology.lineStyle, "Kerb Dashed");
        elementSymbology.lineStyleScale = elementScale;
        write();
        ASSERT_EQ(mdlElement_getLineStyle(&style, nullptr, &element), SUCCESS);
        // 2.495 is 0.005 away from 2.5 and counts as equal, so style 4 remains. 2.4 is 0.1 away,
        // so the custom style is applied.
        EXPECT_EQ(style, elementScale == 2.4 ? number : 4);
    }
}
}  // namespace

namespace {

// A shape with an associative pattern of a primary spacing and angle.
struct HatchWrite : SymbologyWrite
{
    MSElementDescr* shape = nullptr;
    void SetUp() override
    {
        // The base comes first because it fills the shared state. The second file then takes the
        // place of its model, and the linear feature it prepared is cleared further down.
        SymbologyWrite::SetUp();
        // Both elements are the same square. Element 1 is given a pattern below and element 2
        // stays without one for comparison. One master unit is 1 * 1000 = 1000 UORs.
        std::ofstream(temp / "hatch.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "el 1 type=shape lv=64 co=1 pts=0,0;1000,0;1000,1000;0,1000;0,0\n"
               "el 2 type=shape lv=64 co=1 pts=0,0;1000,0;1000,1000;0,1000;0,0\n"
               "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "hatch.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS);
        model = tlDgnFile_getActiveModel();
        ASSERT_NE(mdlElmdscr_read(&shape, 1, model, 0, nullptr), 0u);
        PatternParams* pattern = PatternParams::Create();
        // The modifiers say which values the pattern has. Scale and colour are left out on
        // purpose, so that the tests can see how each is treated when missing.
        pattern->modifiers = PATTERNMOD_Space1 | PATTERNMOD_Angle1;
        pattern->primarySpacing = 500;
        auto record = std::make_unique<MSElement>();
        std::memset(record.get(), 0, sizeof(MSElement));
        // The element's size is counted in 16-bit words, hence the factor of two. The record is a
        // full-size element, larger than the shape needs, so the pattern can be added to it.
        std::memcpy(record.get(), &shape->el, static_cast<size_t>(shape->el.ehdr.elementSize) * 2);
        ASSERT_EQ(dgnhost_setAssociativePattern(record.get(), pattern), SUCCESS);
        ASSERT_EQ(mdlElmdscr_replaceElement(&shape, record.get()), SUCCESS);
        pattern->Release();
        std::memset(feature.get(), 0, sizeof(TLLIB_SYMBOLOGYDIALOG));
        feature->featureType = FEATURE_TYPE_HATCH;
        // Assigning in place keeps the pointer in params, set by the base, valid.
        elementSymbology = ELEMENT_SYMBOLOGY{};
    }
    void TearDown() override
    {
        // The shape belongs to this fixture and is freed before the base resets the model.
        mdlElmdscr_freeAll(&shape);
        SymbologyWrite::TearDown();
    }
};

TEST_F(HatchWrite, ThePatternSwitchesChangeWhatThePatternHas)
{
    feature->hatchSpacingToggle = feature->hatchAngleToggle = feature->patternScaleToggle = 1;
    feature->hatchColourToggle = 1;
    feature->symbology.patternSpacing1 = 2.0;
    feature->symbology.patternAngle1 = 90.0;
    feature->symbology.patternScale = 3.0;  // the pattern has no scale: left alone
    feature->symbology.hatchColour = 5;
    bool replaced = false;
    // Type 6 is the shape. The status combines two flags and has to be compared as a whole; when
    // there is nothing to write, as in the last test, it is a plain REPLACE.
    EXPECT_EQ(comSymb_writeHatch(&replacement, shape, &replaced, 6, feature.get(), model, &params),
              MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    EXPECT_TRUE(replaced);
    ASSERT_NE(replacement, nullptr);
    PatternParams* written = PatternParams::Create();
    ASSERT_EQ(mdlPattern_extractAssociative2(written, nullptr, 0, &replacement->el, model), SUCCESS);
    EXPECT_DOUBLE_EQ(written->primarySpacing, 2000.0);  // 2 m in UORs
    // The feature gives the angle in degrees and the pattern holds it in radians, so 90 becomes
    // half of pi.
    EXPECT_DOUBLE_EQ(written->primaryAngle, M_PI / 2);
    EXPECT_DOUBLE_EQ(written->scale, 0.0);
    // A missing colour is added together with its modifier, whereas a missing scale is not: the
    // 3.0 of the feature leaves no trace.
    EXPECT_EQ(written->modifiers, PATTERNMOD_Space1 | PATTERNMOD_Angle1 | PATTERNMOD_Color);
    EXPECT_EQ(written->color, 5u);
    written->Release();
    // The element in the model is not touched by the writer.
    PatternParams* before = PatternParams::Create();
    ASSERT_EQ(mdlPattern_extractAssociative2(before, nullptr, 0, &shape->el, model), SUCCESS);
    // The descriptor passed in still has its spacing of 500, so the change was made in the
    // replacement alone.
    EXPECT_DOUBLE_EQ(before->primarySpacing, 500.0);
    before->Release();
}

TEST_F(HatchWrite, ThePatternIsTurnedAsTheCurrentView)
{
    // At least one switch has to be on, or the writer would leave the pattern alone and no
    // rotation would be set. The colour has no bearing on the rotation itself.
    feature->hatchColourToggle = 1;
    feature->symbology.hatchColour = 5;
    // View 3 is the current one, turned 30 degrees about z.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    RotMatrix turned{{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    // Views are counted from 0 here, so index 2 is view 3.
    ASSERT_EQ(mdlView_setRotation(&turned, 2), SUCCESS);
    // The current view is global state. It is saved, and put back before the checks, so that a
    // failed comparison cannot leave it changed.
    const int currentView = tcb->currentView;
    tcb->currentView = 2;
    bool replaced = false;
    EXPECT_EQ(comSymb_writeHatch(&replacement, shape, &replaced, 6, feature.get(), model, &params),
              MODIFY_STATUS_REPLACEDSCR | MODIFY_STATUS_ABORT);
    RotMatrix used = dgnhost_lastAssociativeRotation();
    tcb->currentView = currentView;
    dgnhost_resetViews();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_DOUBLE_EQ(used.form3d[i][j], turned.form3d[i][j]) << i << "," << j;
}

TEST_F(HatchWrite, NothingToWriteLeavesTheElementToTheOtherSteps)
{
    // Each row has one reason for writing nothing. The element type is passed in, so the same
    // patterned shape can stand for a line, 3, or a curve, 27.
    struct Case
    {
        const char* what;
        bool patterned;
        int elementType;
        bool spacingSwitch;
    } cases[] = {{"no switch on", true, 6, false},
                 {"no pattern", false, 6, true},
                 {"a line carries no pattern", true, 3, true},
                 {"an open B-spline curve", true, 27, true}};
    // Element 2 is the square that was never given a pattern.
    MSElementDescr* plain = nullptr;
    ASSERT_NE(mdlElmdscr_read(&plain, 2, model, 0, nullptr), 0u);
    for (const Case& c : cases) {
        feature->hatchSpacingToggle = c.spacingSwitch;
        feature->symbology.patternSpacing1 = 2.0;
        // This is set in every round but matters to the curve: a B-spline that is open has no area
        // to carry a pattern.
        elementSymbology.isOpen = 1;
        bool replaced = false;
        EXPECT_EQ(comSymb_writeHatch(&replacement, c.patterned ? shape : plain, &replaced, c.elementType, feature.get(),
                                     model, &params),
                  MODIFY_STATUS_REPLACE)
            << c.what;
        // Status, flag and pointer must all agree that nothing was done, so that the caller goes
        // on with the original element.
        EXPECT_FALSE(replaced) << c.what;
        EXPECT_EQ(replacement, nullptr) << c.what;
    }
    mdlElmdscr_freeAll(&plain);
}

}  // namespace
