// Active settings: a feature's settings made the host's active settings, read
// back into a feature, and the active settings matched against a feature, on
// the default model of 1,000 UORs per master unit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "featureSettings.h"
#include "featureTestSupport.h"
#include "mdlLineStyle.h"
#include "mdlParamsActive.h"
#include "mdlParamsActiveDriver.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"
#include "msTcbDriver.h"
#include "tlDgnFile.h"
#include "tlDimActive.h"
#include "tlDimStyle.h"

using namespace featureTest;

namespace {
// UORs in one master unit. Expected values are derived from it, so SetUp checks that the model
// agrees before a test runs.
constexpr double UORS = 1000.0;

// Shared state of the tests: one cleared feature, with b and y as short ways into its settings and
// symbology. Members are initialised in the order of declaration, so r must stay ahead of the two
// references that point into it.
struct FeatureSettings : ::testing::Test
{
    std::unique_ptr<TLLIB_SYMBOLOGYFEATURE> r = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    TLLIB_SYMBOLOGYDIALOG& b = r->settings;
    ELEMENT_SYMBOLOGY& y = r->settings.symbology;

    // The host is reset before the record is cleared and the model checked. A failed ASSERT here
    // keeps the test body from running, so a different UOR factor shows up once and not as many
    // wrong values.
    void SetUp() override
    {
        reset();
        std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
        ASSERT_DOUBLE_EQ(tlDgnFile_getUors(), UORS);
    }
    // Resetting afterwards as well keeps the host state of this test away from tests of other
    // fixtures in the same process.
    void TearDown() override { reset(); }
    // Host settings are global, so each kind is put back separately. Queued message box answers
    // are cleared too; one left unused could otherwise answer a box in a later test.
    static void reset()
    {
        resetGlobals();
        dgnhost_resetActiveModel();
        dgnhost_resetActiveParams();
        dgnhost_resetActiveStrings();
        dgnhost_resetTcb();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
    }
    // Reads one active parameter by number. The starting value of -1.0 shows up in the comparison
    // if the read leaves it untouched. EXPECT is needed because ASSERT can't be used in a function
    // that returns a value.
    static double doubleParam(int number)
    {
        double value = -1.0;
        EXPECT_EQ(ActiveParams::GetValue(value, number), SUCCESS);
        return value;
    }
    static UInt32 unsignedParam(int number)
    {
        UInt32 value = 0xFFFFu;
        EXPECT_EQ(ActiveParams::GetValue(value, number), SUCCESS);
        return value;
    }
    // Copies the text into a standard string, since the host string ends with the function.
    static std::u16string textParam(int number)
    {
        WString value;
        EXPECT_EQ(ActiveParams::GetValue(value, number), SUCCESS);
        return std::u16string(value.c_str());
    }
};
// Works for array members only, because sizeof must give the size of the field. The last byte is
// never written, so the text stays terminated only if that byte is already zero, as in a cleared
// record. Strncpy fills the rest with zeros, so a shorter text fully replaces a longer one.
#define SET(field, text) std::strncpy(field, text, sizeof(field) - 1)
}  // namespace

// Follows three sizes through both directions: master units in the feature, UORs times the scale
// in the active parameters, master units again after reading.
TEST_F(FeatureSettings, TextSizesAreSetInUorsTimesTheScaleAndReadBackInMasterUnits)
{
    b.featureType = FEATURE_TYPE_TEXT;
    b.textWidthToggle = b.textHeightToggle = b.lineSpacingToggle = 1;
    y.textWidth = 2.5;
    y.textHeight = 1.5;
    y.lineSpacing = 0.5;
    // The last host call, the line-spacing type, fails without an active
    // text style: its status is the result.
    EXPECT_EQ(featureSettings_setActive(&b, true, 2.0), 0x8000);
    // 2.5 master units * 1000 UORs * scale 2 = 5000. The three sizes differ, so width, height and
    // spacing can't be mixed up unnoticed.
    EXPECT_DOUBLE_EQ(doubleParam(11), UORS * 2.5 * 2.0);
    EXPECT_DOUBLE_EQ(doubleParam(10), UORS * 1.5 * 2.0);
    EXPECT_DOUBLE_EQ(doubleParam(17), UORS * 0.5 * 2.0);

    // Without the scale flag the factor is not used.
    featureSettings_setActive(&b, false, 2.0);
    EXPECT_DOUBLE_EQ(doubleParam(11), UORS * 2.5);
    // Puts the scaled values back, since the call before left the unscaled ones and the reading
    // below expects the scaled sizes.
    featureSettings_setActive(&b, true, 2.0);

    auto read = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(read.get()), 0, sizeof(*read));
    read->settings.featureType = FEATURE_TYPE_TEXT;
    ASSERT_EQ(feature_getActiveSettings(read.get(), true, 17), 0);
    // Reading divides by the UORs but not by the scale: 5000 / 1000 = 5.0, twice the 2.5 first
    // set.
    EXPECT_DOUBLE_EQ(read->settings.symbology.textWidth, 5.0);
    EXPECT_DOUBLE_EQ(read->settings.symbology.textHeight, 3.0);
    EXPECT_DOUBLE_EQ(read->settings.symbology.lineSpacing, 1.0);
    // With no active text style, the reader stores this text as the style name.
    EXPECT_STREQ(read->settings.symbology.textStyle, "Style (none)");
}

// Parameter 10 holds the height and 11 the width. Different values catch a swap: 2000 / 1000 gives
// the width 2.0 and 3000 / 1000 the height 3.0.
TEST_F(FeatureSettings, TheFeatureDefaultsTakeTheActiveTextSizeInMasterUnits)
{
    ActiveParams::SetValue(3000.0, 10);
    ActiveParams::SetValue(2000.0, 11);
    b.featureType = FEATURE_TYPE_TEXT;
    feature_setDefaultOptions(r.get(), false, false, false, false, false, false);
    EXPECT_DOUBLE_EQ(y.textWidth, 2.0);
    EXPECT_DOUBLE_EQ(y.textHeight, 3.0);
}

// The scale counts only with its modifier bit, 0x1. A scale of 0 must clear that bit and any other
// used here must set it, while the unrelated bit 0x4 survives both ways.
TEST_F(FeatureSettings, ACustomLineStyleScaleSetsOrClearsTheScaleModifier)
{
    struct Case
    {
        double scale;
        UInt32 modifiersBefore;
        UInt32 modifiersAfter;
    };
    // First row: 0x5 becomes 0x4 because the scale is 0. Second row: 0x4 becomes 0x5 because the
    // scale is 1.5.
    const Case cases[] = {{0.0, 0x1 | 0x4, 0x4}, {1.5, 0x4, 0x1 | 0x4}};
    for (const Case& c : cases) {
        LineStyleParams before{};
        before.modifiers = c.modifiersBefore;
        // 7.0 matches neither case, so the later check proves that the scale was written, even
        // when it is 0.
        before.scale = 7.0;
        ActiveParams::SetValue(before, 45);
        b.lineStyleToggle = b.lineStyleScaleToggle = 1;
        SET(y.lineStyle, "DashDotCustom");
        y.lineStyleScale = c.scale;
        ASSERT_EQ(featureSettings_setActive(&b, false, 1.0), 0);
        LineStyleParams after{};
        ASSERT_EQ(ActiveParams::GetValue(after, 45), SUCCESS);
        EXPECT_EQ(after.modifiers, c.modifiersAfter) << c.scale;
        EXPECT_DOUBLE_EQ(after.scale, c.scale);
        // A custom style is passed on by name, in parameter 44.
        EXPECT_EQ(textParam(44), u"DashDotCustom");
    }
    // A standard style goes by number.
    SET(y.lineStyle, "3");
    // The text "3" is turned into the number 3 and lands in parameter 3, not in the name
    // parameter.
    ASSERT_EQ(featureSettings_setActive(&b, false, 1.0), 0);
    Int32 number = -1;
    ASSERT_EQ(ActiveParams::GetValue(number, 3), SUCCESS);
    EXPECT_EQ(number, 3);
}

// A missing cell must not stop the rest. The same call is made twice, first with graphics, where a
// message box appears, then without, where the warning goes to a log file.
TEST_F(FeatureSettings, AnUnknownActiveCellIsReportedAndTheOtherSettingsAreStillMade)
{
    const std::u16string warning = u"WARNING: Couldn't set the active cell to:\n 'NOSUCHCELL'.\n\nThis cell could not "
                                   u"be found.";
    b.cellNameToggle = b.colourToggle = b.fillColourToggle = 1;
    SET(y.cellName, "NOSUCHCELL");
    y.colour = 4;
    y.fillColour = 6;

    gSettings.bGraphicsMode = 1;
    // The answer has to be queued before the call, because the box opens and is answered inside
    // it.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // The status stays 0 although the cell is missing; the warning is the only sign of it.
    EXPECT_EQ(featureSettings_setActive(&b, false, 1.0), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, -97);
    EXPECT_EQ(std::u16string(dgnhost_getMessageBox(0)->text.c_str()), warning);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Warning);
    // Colour and fill colour still reach their parameters, 1 and 46, in spite of the warning.
    EXPECT_EQ(unsignedParam(1), 4u);
    EXPECT_EQ(unsignedParam(46), 6u);
    EXPECT_EQ(textParam(15), u"");

    // A non-graphical run logs the warning and does not wait for an answer.
    dgnhost_clearMessageBoxes();
    testSupport::TempDir dir;
    // Sends the log to a temporary folder. The variable is deleted right after the call, so that
    // later tests don't write to a folder that is gone.
    mdlSystem_defineCfgVar(u"TRELVAMOND_LOG_FILE_DIR", dir.u16().c_str(), CFGLEVEL_User);
    gSettings.bGraphicsMode = 0;
    gSettings.iNonGraphical = 1;
    featureSettings_setActive(&b, false, 1.0);
    mdlSystem_deleteCfgVar(u"TRELVAMOND_LOG_FILE_DIR");
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    std::string log = testSupport::readFile(dir.path() / "Error Messages.log");
    // The log entry stands on one line: each line break of the box text has become a space. So
    // "to:", break, space gives two spaces before the name, and the two breaks after it give two
    // more.
    EXPECT_NE(log.find("> WARNING: Couldn't set the active cell to:  'NOSUCHCELL'.  This cell could not be found.\n"),
              std::string::npos)
        << log;
}

// cellUsage decides which parameters receive the name, angles and scales. The same feature is made
// active under usages 1, 3 and 2 and then read back under usage 1.
TEST_F(FeatureSettings, CellValuesGoToTheParametersOfTheirCellUsage)
{
    // This is the one toggle switched on here, yet the name, the angles and the Y and Z scales are
    // expected to arrive too.
    b.cellScaleXToggle = 1;
    SET(y.cellName, "");
    y.cellScale[0] = 2.0;
    y.cellScale[1] = 3.0;
    y.cellScale[2] = 4.0;
    y.angleX = 10.0;
    y.angleY = 20.0;
    y.angleZ = 30.0;
    SET(y.cellName, "HATCHCELL");

    // Pattern cells: the name into 30, the angles as the point 28, and the
    // pattern scale set with X, Y and Z in turn (Z stays).
    b.cellUsage = 1;
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_EQ(textParam(30), u"HATCHCELL");
    DPoint3d point{};
    ASSERT_EQ(ActiveParams::GetValue(point, 28), SUCCESS);
    EXPECT_DOUBLE_EQ(point.x, 10.0);
    EXPECT_DOUBLE_EQ(point.y, 20.0);
    EXPECT_DOUBLE_EQ(point.z, 30.0);
    // The parameter holds one number, so writing 2, 3 and 4 in turn leaves 4, the Z scale.
    EXPECT_DOUBLE_EQ(doubleParam(29), 4.0);

    // Line terminators: the name into 18, the angle into 6, the scale 39.
    b.cellUsage = 3;
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_EQ(textParam(18), u"HATCHCELL");
    // A terminator takes a single angle, the one about Z.
    EXPECT_DOUBLE_EQ(doubleParam(6), 30.0);
    EXPECT_DOUBLE_EQ(doubleParam(39), 4.0);

    // Point cells: the name into 25, the scale as the point 38.
    b.cellUsage = 2;
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_EQ(textParam(25), u"HATCHCELL");
    // The point still holds 10, 20, 30 from the pattern case, so a read that did nothing would
    // fail the checks below.
    ASSERT_EQ(ActiveParams::GetValue(point, 38), SUCCESS);
    EXPECT_DOUBLE_EQ(point.x, 2.0);
    EXPECT_DOUBLE_EQ(point.y, 3.0);
    EXPECT_DOUBLE_EQ(point.z, 4.0);

    // Read back by usage: the single pattern scale fills X, Y and Z.
    auto read = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(read.get()), 0, sizeof(*read));
    // The usage must be set before reading, because it selects the parameters to read. Those of
    // the pattern cell are still in place, as the two later usages wrote to others.
    read->settings.cellUsage = 1;
    feature_getActiveSettings(read.get(), false, 2);
    const ELEMENT_SYMBOLOGY& ry = read->settings.symbology;
    EXPECT_STREQ(ry.cellName, "HATCHCELL");
    // The X and Y scales of 2 and 3 can't be recovered; the single stored 4 is repeated for each
    // axis.
    EXPECT_DOUBLE_EQ(ry.cellScale[0], 4.0);
    EXPECT_DOUBLE_EQ(ry.cellScale[1], 4.0);
    EXPECT_DOUBLE_EQ(ry.cellScale[2], 4.0);
    EXPECT_DOUBLE_EQ(ry.angleY, 20.0);
}

// The feature keeps distances in master units and angles in degrees, the TCB in UORs and radians.
// So 0.5 becomes 500 and 45 degrees becomes pi / 4, while the pattern scale passes unchanged.
// patternKind picks the group of TCB fields.
TEST_F(FeatureSettings, HatchAndPatternValuesByKindInUorsAndRadians)
{
    b.hatchSpacingToggle = b.hatchAngleToggle = b.patternScaleToggle = 1;
    y.patternSpacing1 = 0.5;
    y.patternSpacing2 = 0.25;
    y.patternAngle1 = 45.0;
    y.patternAngle2 = 90.0;
    y.patternScale = 3.0;

    y.patternKind = 1;  // cross hatch: both distances and angles
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_DOUBLE_EQ(tcb->hatchDistance1, 500.0);
    EXPECT_DOUBLE_EQ(tcb->hatchDistance2, 250.0);
    EXPECT_DOUBLE_EQ(tcb->hatchAngle1, M_PI / 4);
    EXPECT_DOUBLE_EQ(tcb->hatchAngle2, M_PI / 2);
    EXPECT_DOUBLE_EQ(tcb->patternScale, 3.0);
    EXPECT_DOUBLE_EQ(tcb->areaPatternDistance1, 0.0);

    // Without this reset, the hatch distances of the first call would still be there and the zero
    // expected below would fail.
    dgnhost_resetTcb();
    y.patternKind = 2;  // area pattern: its own distances and angle
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_DOUBLE_EQ(tcb->areaPatternDistance1, 500.0);
    EXPECT_DOUBLE_EQ(tcb->areaPatternDistance2, 250.0);
    EXPECT_DOUBLE_EQ(tcb->areaPatternAngle, M_PI / 4);
    EXPECT_DOUBLE_EQ(tcb->hatchDistance1, 0.0);

    // Read back: a cross hatch in master units and degrees.
    tcb->hatchDistance1 = 2000.0;
    tcb->hatchDistance2 = 1000.0;
    tcb->hatchAngle1 = M_PI / 6;
    tcb->hatchAngle2 = M_PI / 3;
    auto read = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(read.get()), 0, sizeof(*read));
    // The kind is set before reading, since it tells the reader which TCB fields to take.
    read->settings.symbology.patternKind = 1;
    feature_getActiveSettings(read.get(), false, 6);
    EXPECT_DOUBLE_EQ(read->settings.symbology.patternSpacing1, 2.0);
    EXPECT_DOUBLE_EQ(read->settings.symbology.patternSpacing2, 1.0);
    // Turning pi / 6 into degrees can round, so the angles are compared with a tolerance.
    EXPECT_NEAR(read->settings.symbology.patternAngle1, 30.0, 1e-12);
    EXPECT_NEAR(read->settings.symbology.patternAngle2, 60.0, 1e-12);
}

// A group has no settings of its own to fill, so reading returns 0 and must leave the record
// alone, byte for byte. A null record is an error instead and gives 0x8000.
TEST_F(FeatureSettings, ReadingIntoAGroupChangesNothing)
{
    r->flags = FEATURE_FLAG_GROUP;
    SET(b.name, "Group");
    b.terminatorColourToggle = 1;
    // Gives the reader a text height it could pick up, so an unchanged record means it really was
    // skipped.
    ActiveParams::SetValue(3000.0, 10);
    auto before = std::make_unique<TLLIB_SYMBOLOGYFEATURE>(*r);
    EXPECT_EQ(feature_getActiveSettings(r.get(), true, 17), 0);
    EXPECT_EQ(std::memcmp(before.get(), r.get(), sizeof(*r)), 0);
    EXPECT_EQ(feature_getActiveSettings(nullptr, true, 17), 0x8000);
}

// Reading forces some toggles regardless of their earlier state. Those to be switched off start at
// 1 and the extension toggles start at 0 from the cleared record, so each check sees a real
// change. The justification toggle goes off as well.
TEST_F(FeatureSettings, ReadingSwitchesTheTerminatorTogglesOffAndTheExtensionTogglesOn)
{
    b.featureType = FEATURE_TYPE_DIMENSION;
    b.terminatorColourToggle = b.terminatorWeightToggle = b.terminatorStyleToggle = 1;
    b.dimJustificationToggle = 1;
    ASSERT_EQ(feature_getActiveSettings(r.get(), true, 33), 0);
    EXPECT_EQ(b.terminatorColourToggle, 0);
    EXPECT_EQ(b.terminatorWeightToggle, 0);
    EXPECT_EQ(b.terminatorStyleToggle, 0);
    EXPECT_EQ(b.dimJustificationToggle, 0);
    EXPECT_EQ(b.extensionColourToggle, 1);
    EXPECT_EQ(b.extensionWeightToggle, 1);
    EXPECT_EQ(b.extensionStyleToggle, 1);
}

// The key-in text is derived from the settings, so it must follow when reading changes them.
TEST_F(FeatureSettings, ReadingRebuildsTheKeyinText)
{
    b.featureType = FEATURE_TYPE_LINEAR;
    b.colourToggle = 1;
    ActiveParams::SetValue(UInt32(5), 1);
    ASSERT_EQ(feature_getActiveSettings(r.get(), true, 4), 0);
    EXPECT_EQ(y.colour, 5u);
    // Searches for the colour part alone, because other key-ins may stand around it.
    EXPECT_NE(std::string(b.keyin).find("co=5;"), std::string::npos) << b.keyin;
}

// A feature's text height is a size on paper. Matching multiplies it by the active scale: 2.5 *
// 100 = 250 master units, or 250,000 UORs in parameter 10. The plain 2.5 must therefore fail.
TEST_F(FeatureSettings, TheActiveTextHeightMatchesAtTheDrawingScale)
{
    // Replaces the whole settings body, so the mask entry and toggles have to be set after it.
    r->settings = body("Label", FEATURE_TYPE_TEXT);
    b.elmTypeMask[17] = 1;
    b.textHeightToggle = 1;
    y.textHeight = 2.5;
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 100.0;

    struct Case
    {
        double activeMasterUnits;
        bool matches;
    };
    for (const Case& c : {Case{250.0, true}, Case{2.5, false}, Case{300.0, false}}) {
        ActiveParams::SetValue(c.activeMasterUnits * UORS, 10);
        SYMBOLOGY_DIFFERENCES differences;
        // Filled with a non-zero pattern, so a 0 in the flags after a match must have been written
        // by the call.
        std::memset(&differences, 0x55, sizeof(differences));
        EXPECT_EQ(featureSettings_matchActive(r.get(), nullptr, 0, nullptr, true, &differences, nullptr), c.matches)
            << c.activeMasterUnits;
        if (c.matches) {
            EXPECT_EQ(differences.flags[0], 0);
        }
    }
    EXPECT_FALSE(featureSettings_matchActive(nullptr, nullptr, 0, nullptr, true, nullptr, nullptr));
}

// Active settings hold no text string or user data to compare with. If these two took part, the
// feature could never match, so they are ignored and the colour decides: 3 matches, 4 does not.
TEST_F(FeatureSettings, AttributesActiveSettingsCannotExpressAreLeftOut)
{
    r->settings = body("Label", FEATURE_TYPE_TEXT);
    b.elmTypeMask[17] = 1;
    b.textStringToggle = 1;
    SET(y.textString, "ABC");
    b.userDataToggle = 1;
    y.userDataSignature = 1234;
    b.colourToggle = 1;
    y.colour = 3;
    ActiveParams::SetValue(UInt32(3), 1);
    EXPECT_TRUE(featureSettings_matchActive(r.get(), nullptr, 0, nullptr, true, nullptr, nullptr));
    ActiveParams::SetValue(UInt32(4), 1);
    EXPECT_FALSE(featureSettings_matchActive(r.get(), nullptr, 0, nullptr, true, nullptr, nullptr));
    // The feature itself is not changed.
    EXPECT_EQ(b.textStringToggle, 1);
    // Both toggles are still on, so leaving the attributes out must not be done by switching them
    // off in the caller's feature.
    EXPECT_EQ(b.userDataToggle, 1);
}

namespace {
// A design whose file settings are those of "Standard"; "Metric" is a second
// style, and a third is even named like the "no style" text.
const char* const DIMENSION_DESIGN = "dgnhost design file 1\n"
                                     "file kind=design p.dimsettings=\"Standard\"\n"
                                     "model 0 \"Default\" type=design 3d=1\n"
                                     "dimstyle 1 \"Standard\" Text_Height_DISTANCE=\"2.5\"\n"
                                     "dimstyle 2 \"Metric\" General_Color_COLOR=\"4\"\n"
                                     "dimstyle 3 \"Style (none)\"\n"
                                     "end\n";

// Adds a loaded design with dimension styles to the base fixture, since the dimension tests need
// an active style to write to.
struct FeatureDimensionSettings : FeatureSettings
{
    void SetUp() override
    {
        // Must come first: it resets the active model, which would undo a design loaded earlier.
        FeatureSettings::SetUp();
        ASSERT_EQ(dgnhost_loadDesignText(DIMENSION_DESIGN, nullptr), SUCCESS);
        // Checked again because the loaded design brings its own model, and the expected values
        // still rest on 1,000 UORs.
        ASSERT_DOUBLE_EQ(tlDgnFile_getUors(), UORS);
        b.featureType = FEATURE_TYPE_DIMENSION;
    }
    // Asks the host anew at each call, so it shows a change of style made in between.
    static std::u16string activeStyleName() { return std::u16string(tlDimStyle_getActive()->GetName().c_str()); }
};
}  // namespace

// Unlike the text sizes, the feature holds this offset in UORs and the host in master units: 500 /
// 1000 = 0.5 on the way in, 0.5 * 1000 = 500 on the way back.
TEST_F(FeatureDimensionSettings, TheStackOffsetIsSetAndReadBackInUors)
{
    b.stackOffsetToggle = 1;
    y.dimStackOffset = 500.0;
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_DOUBLE_EQ(tlDim_getActiveStackOffset(), 0.5);  // master units

    auto read = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(read.get()), 0, sizeof(*read));
    ASSERT_EQ(feature_getActiveSettings(read.get(), true, 33), 0);
    EXPECT_DOUBLE_EQ(read->settings.symbology.dimStackOffset, 500.0);
}

// The design really has a style called "Style (none)", so a plain lookup by name would find it and
// activate it. The text must be taken as "no style" before that, and without regard to case.
TEST_F(FeatureDimensionSettings, AStyleNamedNoneLeavesTheActiveStyle)
{
    ASSERT_EQ(activeStyleName(), u"Standard");
    b.dimStyleToggle = 1;
    for (const char* none : {"Style (none)", "style (NONE)"}) {
        SET(y.dimStyle, none);
        featureSettings_setActive(&b, false, 1.0);
        EXPECT_EQ(activeStyleName(), u"Standard") << none;
    }
    // A real name does change the style, which shows that the checks above didn't pass merely
    // because nothing was ever set.
    SET(y.dimStyle, "Metric");
    featureSettings_setActive(&b, false, 1.0);
    EXPECT_EQ(activeStyleName(), u"Metric");
}

// A round trip through the active dimension style: one record sets the values, a second, cleared
// one reads them, so whatever it holds came from the host.
TEST_F(FeatureDimensionSettings, DimensionValuesGoToTheActiveStyleAndComeBack)
{
    b.dimTextHeightToggle = b.dimTextColourToggle = b.terminatorColourToggle = b.extensionColourToggle = 1;
    b.arrowSymbolToggle = 1;
    y.dimTextHeight = 1.25;
    y.dimTextColour = 7;
    y.dimTermColour = 3;
    y.dimExtLineColour = 2;
    y.dimArrow.symbolType = 1;
    y.dimArrow.symbolChar = 'A';
    y.dimArrow.symbolFont = 3;
    featureSettings_setActive(&b, true, 2.0);  // sizes at the scale

    auto read = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(read.get()), 0, sizeof(*read));
    ASSERT_EQ(feature_getActiveSettings(read.get(), true, 33), 0);
    const TLLIB_SYMBOLOGYDIALOG& rb = read->settings;
    // The height was set at scale 2, so 1.25 comes back as 2.5. Colours and the arrow symbol are
    // not sizes and return as they were.
    EXPECT_DOUBLE_EQ(rb.symbology.dimTextHeight, 2.5);
    // The second record started with its toggles at 0, so reading switched this one on along with
    // its value.
    EXPECT_EQ(rb.dimTextHeightToggle, 1);
    EXPECT_EQ(rb.symbology.dimTextColour, 7u);
    EXPECT_EQ(rb.dimTextColourToggle, 1);
    EXPECT_EQ(rb.symbology.dimTermColour, 3u);
    EXPECT_EQ(rb.terminatorColourToggle, 0);  // switched off after reading
    EXPECT_EQ(rb.symbology.dimExtLineColour, 2u);
    EXPECT_EQ(rb.symbology.dimArrow.symbolType, 1);
    EXPECT_EQ(rb.symbology.dimArrow.symbolChar, 'A');
    EXPECT_EQ(rb.symbology.dimArrow.symbolFont, 3u);
}
