// The drafting setting, chain and placement-flag key-ins: the active
// settings after each key-in.
#include "draftTestSupport.h"

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "draftChain.h"
#include "draftCmd.h"
#include "draftCmdSettings.h"
#include "mainHooks.h"
#include "mdlInputDriver.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "SystemCallback.h"
#include "tlDimActive.h"
#include "tlDimStyle.h"
#include "tlParams.h"
#include "tlText.h"
#include "toolsDrawingScale.h"

namespace {
using draftTest::DraftSession;
using testSupport::utf8;

// Calls the key-in handlers of the drafting settings directly with an argument text and reads back
// what they changed: the active dimension settings and parameters, the fields of tcb and
// gSettings, the messages, or the key-ins sent on to the host. A handler returns 0 when it accepts
// its argument and another value when it refuses. All this state is global, so many tests first
// set a value that differs from the expected one, to show that the handler wrote it.
const char* const DESIGN = "dgnhost design file 1\n"
                           "file kind=design p.dimsettings=\"Standard\"\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                           "dimstyle 1 \"Standard\" Text_Height_DISTANCE=\"2.5\"\n"
                           "end\n";

class DraftSettingKeyins : public DraftSession
{
protected:
    // The design has to be loaded before the rest is reset, because the dimension settings act on
    // its active style. The input queue is cleared last, so keyins() holds only what the test
    // itself causes.
    void SetUp() override
    {
        DraftSession::SetUp();
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, nullptr), SUCCESS);
        dgnhost_resetOutput();
        dgnhost_resetActiveParams();
        dgnhost_clearInput();
    }
    void TearDown() override
    {
        // The registered function is shared by the whole process, so it is removed even when a
        // test fails halfway; otherwise later tests would run with it.
        SystemCallback::SetSymbologyChangedFunction(nullptr);
        DraftSession::TearDown();
    }
    static std::string lastError()
    {
        // Index -1 asks for the newest entry. With no entry the result is an empty string, so a
        // comparison fails instead of crashing.
        const MessageCenterRecord* r = dgnhost_getMessageCenterEntry(-1);
        return r ? utf8(r->brief.c_str()) : "";
    }
};

// The argument is read as a number, so "x" counts as 0 and turns the leader on just as "0" does.
TEST_F(DraftSettingKeyins, NoteLeaderTypeIsOnForZeroOnly)
{
    const struct
    {
        const char16_t* argument;
        bool leader;
    } cases[] = {{u"0", true}, {u"1", false}, {u"x", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(draftCmd_setNoteLeaderType(c.argument), 0);
        // Starts as the opposite of the expected value, so a getter that writes nothing makes the
        // test fail.
        bool leader = !c.leader;
        tlDimStyle_getBoolIntProp(tlDimStyle_getActive(), &leader, DIMSTYLE_PROP_MLNote_LeaderType_BOOLINT);
        EXPECT_EQ(leader, c.leader) << utf8(c.argument);
    }
}

TEST_F(DraftSettingKeyins, AnnotationScaleOffIsOne)
{
    const struct
    {
        const char16_t* argument;
        double scale;
    } cases[] = {{u"OFF", 1.0}, {u"2.5", 2.5}, {u"off", 1.0}};
    for (const auto& c : cases) {
        // Starts each case from 7 with the style's scale in use, so both the number and the flag
        // must be overwritten. OFF stands for 1 in any letter case, and a given scale stops the
        // style's own from being used.
        tlDim_setActiveAnnotationScale(7.0, true);
        EXPECT_EQ(draftCmd_setDimAnnotationScale(c.argument), 0);
        double scale = 0;
        bool useStyle = true;
        tlDim_getActiveAnnotationScale(&scale, &useStyle);
        EXPECT_DOUBLE_EQ(scale, c.scale) << utf8(c.argument);
        EXPECT_FALSE(useStyle);
    }
}

// Adds 180 only between the limits, which are themselves left alone: 100 becomes 280, while 90 and
// 270 stay. The result isn't brought back below 360, so 269 becomes 449.
TEST_F(DraftSettingKeyins, UprightAngleTurnsOnlyStrictlyBetween90And270)
{
    const struct
    {
        double before, after;
    } cases[] = {{100, 280}, {90, 90}, {270, 270}, {269, 449}, {45, 45}};
    for (const auto& c : cases) {
        tlParams_setActiveDouble(c.before, ACTIVEPARAM_ANGLE);
        draftCmd_uprightActiveAngle(nullptr);
        double angle = 0;
        tlParams_getActiveDouble(&angle, ACTIVEPARAM_ANGLE);
        EXPECT_DOUBLE_EQ(angle, c.after) << c.before;
    }
}

// The colour goes two ways: into the active colour parameter, and to the host as one key-in line
// holding two commands joined by a semicolon.
TEST_F(DraftSettingKeyins, TextColourSetsTheColourAndSendsTheDialogCommand)
{
    EXPECT_EQ(draftCmd_setTextColour(u"3"), 0);
    UInt32 colour = 0;
    tlParams_getActiveUInteger(&colour, ACTIVEPARAM_COLOR);
    EXPECT_EQ(colour, 3u);
    EXPECT_EQ(keyins(), std::vector<std::string>{"textstyleset colorflag on; textstyleset colorvalue 3"});
}

// The handler needs no argument, so null is accepted here.
TEST_F(DraftSettingKeyins, ClearDimStyleSendsTheKeyinSynchronously)
{
    draftCmd_clearDimStyle(nullptr);
    EXPECT_EQ(keyins(), std::vector<std::string>{"dimstyle active style:(none)"});
}

TEST_F(DraftSettingKeyins, DrawingScaleMultipliesOnlyStackOffsetAndDimensionTextSize)
{
    // Both fields are needed for the scale to take effect, and the assertion below makes sure it
    // is 10 before any handler is judged by it.
    gSettings.UseScale = 1;
    gSettings.ActiveScale = 10.0;
    ASSERT_DOUBLE_EQ(toolsDrawingScale_getEffective(), 10.0);
    draftCmd_setDimStackOffset(u"2");
    draftCmd_setDimTextWidth(u"3");
    draftCmd_setDimTextHeight(u"4");
    draftCmd_setDimExtOffset(u"5");
    draftCmd_setDimTermWidth(u"6");
    double width = 0, height = 0;
    EXPECT_TRUE(tlDim_getActiveTextWidth(&width, false));
    EXPECT_TRUE(tlDim_getActiveTextHeight(&height, false));
    // Text width and height are multiplied by the drawing scale, 3 * 10 = 30 and 4 * 10 = 40,
    // while the extension offset and terminator width below stay at 5 and 6.
    EXPECT_DOUBLE_EQ(width, 30.0);
    EXPECT_DOUBLE_EQ(height, 40.0);
    // The offset is stored as 2 * 10 = 20. The test design has 1000 units to the master unit, so
    // it is read back as 0.02 and multiplied by 1000 for the comparison.
    EXPECT_DOUBLE_EQ(tlDim_getActiveStackOffset() * 1000.0, 20.0);  // written as given, read in master units
    EXPECT_DOUBLE_EQ(tlDim_getActiveExtOffset(), 5.0);
    EXPECT_DOUBLE_EQ(tlDim_getActiveTermWidth(), 6.0);
}

TEST_F(DraftSettingKeyins, TerminatorSymbolsByKind)
{
    using Handler = int (*)(const TChar*);
    using Getter = int (*)(int*, TChar*, UInt32*, TChar*);
    // The type tells which output counts: 0 is the default symbol, 1 a character or font, 2 a
    // cell. Each row pairs a handler with the getter for the same kind of terminator.
    const struct
    {
        Handler handler;
        Getter getter;
        const char16_t* argument;
        int type;
        std::string value;
    } cases[] = {
        {draftCmd_setArrowChar, tlDim_getActiveTerminatorSymbolArrow, u"A", 1, "A"},
        {draftCmd_setArrowDefault, tlDim_getActiveTerminatorSymbolArrow, nullptr, 0, ""},
        {draftCmd_setStrokeFont, tlDim_getActiveTerminatorSymbolStroke, u"42", 1, "42"},
        {draftCmd_setOriginCell, tlDim_getActiveTerminatorSymbolOrigin, u"ARROWCELL", 2, "ARROWCELL"},
        {draftCmd_setDotSymbolChar, tlDim_getActiveTerminatorSymbolDot, u"Z", 1, "Z"},
        {draftCmd_setNoteTermCell, tlDim_getActiveTerminatorSymbolNote, u"NOTECELL", 2, "NOTECELL"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.handler(c.argument), 0);
        int type = -1;
        // Zeroed so that the default row, which expects an empty string, compares against a
        // defined value.
        TChar character[2] = {}, cell[512] = {};
        UInt32 font = 0;
        c.getter(&type, character, &font, cell);
        EXPECT_EQ(type, c.type) << c.value;
        // Picks the output to compare. The font row is recognised by its value "42", so another
        // font row with a different number would need this condition extended.
        const std::string got = c.type == 2 ? utf8(cell) : c.value == "42" ? std::to_string(font) : utf8(character);
        EXPECT_EQ(got, c.value);
    }
}

TEST_F(DraftSettingKeyins, DimTextFontByNumberOnlyWhenNotNegative)
{
    EXPECT_EQ(draftCmd_setDimTextFont(u"7"), 0);
    // A negative number is refused and the font 7 set just before must survive.
    EXPECT_NE(draftCmd_setDimTextFont(u"-3"), 0);
    UInt32 font = 0;
    EXPECT_TRUE(tlDim_getActiveTextFont(&font));
    EXPECT_EQ(font, 7u);
}

TEST_F(DraftSettingKeyins, TextNodeNumberSetsBothFields)
{
    draftCmd_setTextNodeNumber(u"12");
    EXPECT_EQ(tcb->textNodeNumber, 12u);
    EXPECT_EQ(tcb->textNodeCounter, 12u);
    // Here a missing argument isn't refused: it counts as 0 and resets both fields.
    draftCmd_setTextNodeNumber(nullptr);
    EXPECT_EQ(tcb->textNodeNumber, 0u);
    EXPECT_EQ(tcb->textNodeCounter, 0u);
}

// The rows run in this order without a reset, so the scale 0 has to clear the modifier bit that
// 2.5 has just set. Only that bit is compared.
TEST_F(DraftSettingKeyins, LineStyleScaleAndItsModifierBit)
{
    const struct
    {
        const char16_t* argument;
        double scale;
        UInt32 modifiers;
    } cases[] = {{u"2.5", 2.5, STYLEMOD_SCALE}, {u"0", 0.0, 0}};
    for (const auto& c : cases) {
        draftCmd_setLineStyleScale(c.argument);
        LineStyleParams params{};
        tlParams_getActiveLineStyleParams(&params, ACTIVEPARAM_LINESTYLEPARAMS);
        EXPECT_DOUBLE_EQ(params.scale, c.scale);
        EXPECT_EQ(params.modifiers & STYLEMOD_SCALE, c.modifiers);
    }
}

// Bit 0x2 is the switch, and the number from bit 14 up is the mode. "1" and "2" set the switch and
// replace the mode, so 2 after 1 gives 2 and not 3. "OFF" clears the switch but keeps the mode,
// and "on" sets the switch alone, as does an unknown word.
TEST_F(DraftSettingKeyins, PlacementFlagBits)
{
    const struct
    {
        const char16_t* argument;
        UInt32 before, after;
    } cases[] = {{u"3", 0x2, 0x0},
                 {u"1", 0x0, 0x2 | (1u << 14)},
                 {u"2", 0x2 | (1u << 14), 0x2 | (2u << 14)},
                 {u"OFF", 0x2 | (1u << 14), 1u << 14},
                 {u"on", 0x0, 0x2},
                 {u"x", 0x0, 0x2}};
    for (const auto& c : cases) {
        tcb->placementFlags = c.before;
        draftCmd_setPlacementFlag(c.argument);
        EXPECT_EQ(tcb->placementFlags, c.after) << utf8(c.argument);
    }
    tcb->placementFlags = 0x2;
    // A null argument, unlike an unknown word, is refused and leaves the flags as they were.
    EXPECT_NE(draftCmd_setPlacementFlag(nullptr), 0);
    EXPECT_EQ(tcb->placementFlags, 0x2u);
}

TEST_F(DraftSettingKeyins, PlacementWatchRegistersTheSymbologyFunction)
{
    draftCmd_watchPlacementOn(nullptr);
    EXPECT_EQ(gSettings.bDraftCheckNext, 1);
    EXPECT_EQ(gSettings.bDraftCheckKeep, 0);
    EXPECT_EQ(SystemCallback::GetSymbologyChangedFunction(), &mainHooks_symbologyChanged);
    // Set by hand so that switching off is seen to clear it; switching on leaves it at 0.
    gSettings.bDraftCheckKeep = 1;
    draftCmd_watchPlacementOff(nullptr);
    EXPECT_EQ(gSettings.bDraftCheckNext, 0);
    EXPECT_EQ(gSettings.bDraftCheckKeep, 0);
    EXPECT_EQ(SystemCallback::GetSymbologyChangedFunction(), nullptr);
}

TEST_F(DraftSettingKeyins, ChainByName)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb");
    // The active id needs no real feature behind it, as only the number is copied into the chain.
    gSettings.dialog.draft.iActiveFeatureID = 77;

    gSettings.iDraftFirstChainId = 5;
    gSettings.iDraftNextChainId = 6;
    // The name doesn't begin with "trelvamond draft", so it names no feature to chain to. The ids
    // stay as they were, but the wait flag is still set and the call succeeds.
    EXPECT_EQ(draftCmd_chainOnPlaceByName(u"Something else"), 0);
    EXPECT_EQ(gSettings.iDraftFirstChainId, 5);
    EXPECT_EQ(gSettings.iDraftNextChainId, 6);
    EXPECT_EQ(gSettings.bDraftWait, 1);

    // With no first id set, the active feature 77 becomes the first of the chain and the feature
    // named after the prefix the next. The prefix is matched in any letter case.
    gSettings.iDraftFirstChainId = 0;
    EXPECT_EQ(draftCmd_chainOnResetByName(u"trelvamond draft Kerb"), 0);
    EXPECT_EQ(gSettings.iDraftFirstChainId, 77);
    EXPECT_EQ(gSettings.iDraftNextChainId, kerb->id);
    EXPECT_EQ(gSettings.bDraftReset, 1);

    // The prefix fits but the feature doesn't exist. The ids and the wait flag left by the calls
    // above are all cleared, so no half-built chain remains.
    EXPECT_NE(draftCmd_chainOnPlaceByName(u"Trelvamond Draft Nothing"), 0);
    EXPECT_EQ(gSettings.iDraftFirstChainId, 0);
    EXPECT_EQ(gSettings.iDraftNextChainId, 0);
    EXPECT_EQ(gSettings.bDraftWait, 0);
    EXPECT_EQ(lastError(), "WARNING: Couldn't find next feature to draft 'Nothing'");

    EXPECT_NE(draftCmd_chainOnPlaceByName(u""), 0);
    EXPECT_EQ(gSettings.bDraftWait, 0);
}

TEST_F(DraftSettingKeyins, ChainStartChecked)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = add(nullptr, "Kerb");
    // Without a name the handler only checks that the first id belongs to an existing feature
    // before it sets its flag.
    gSettings.iDraftFirstChainId = kerb->id;
    EXPECT_EQ(draftCmd_chainOnPlace(nullptr), 0);
    EXPECT_EQ(gSettings.bDraftWait, 1);

    // An id without a feature clears both chain ids, not just the bad one, and the message gives
    // the id that was looked for.
    gSettings.iDraftFirstChainId = 999;
    gSettings.iDraftNextChainId = 3;
    EXPECT_NE(draftCmd_chainOnReset(nullptr), 0);
    EXPECT_EQ(gSettings.bDraftReset, 0);
    EXPECT_EQ(gSettings.iDraftFirstChainId, 0);
    EXPECT_EQ(gSettings.iDraftNextChainId, 0);
    EXPECT_EQ(lastError(), "WARNING: Couldn't find next feature to draft with ID: 999");

    EXPECT_NE(draftCmd_chainOnPlace(nullptr), 0);  // no first feature: fails quietly
    EXPECT_EQ(gSettings.bDraftWait, 0);
}
}  // namespace

namespace {
// "none" and "<NONE>" in any letter case are replaced by the name "Style (none)"; another name is
// passed on unchanged. The name is quoted in the key-in because it may contain spaces.
TEST_F(DraftSettingKeyins, DimTextStyleByNameOrClearedByANameThatMeansNone)
{
    const struct
    {
        const char16_t* argument;
        const char* keyin;
    } cases[] = {
        {u"Road Text", "DIMSTYLESET TEXT TEXTSTYLE \"Road Text\""},
        {u"<NONE>", "DIMSTYLESET TEXT TEXTSTYLE \"Style (none)\""},
        {u"none", "DIMSTYLESET TEXT TEXTSTYLE \"Style (none)\""},
    };
    for (const auto& c : cases) {
        // The whole list of key-ins is compared, so those of the previous case must go first.
        dgnhost_clearInput();
        EXPECT_EQ(draftCmd_setDimTextStyle(c.argument), 0);
        EXPECT_EQ(keyins(), std::vector<std::string>{c.keyin}) << utf8(c.argument);
    }
}

// Only the word "on", in any letter case, turns it on. Other words such as "yes" turn it off and
// are still accepted with 0.
TEST_F(DraftSettingKeyins, UniformTerminatorScaleOnlyForOn)
{
    const struct
    {
        const char16_t* argument;
        bool uniform;
    } cases[] = {{u"ON", true}, {u"yes", false}, {u"on", true}, {u"off", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(draftCmd_setDimTermUniformScale(c.argument), 0);
        bool uniform = !c.uniform;
        tlDim_getActiveTerminatorSymbolUniformScale(&uniform);
        EXPECT_EQ(uniform, c.uniform) << utf8(c.argument);
    }
}

TEST_F(DraftSettingKeyins, MissingArgumentsChangeNothing)
{
    // Known values are set first, so that a handler treating a missing argument as 0 would be
    // noticed.
    tlDim_setActiveExtOffset(4.0);
    tlText_setActiveSlant(12.0);
    dgnhost_clearInput();
    using Handler = int (*)(const TChar*);
    // Runs every handler with both null and an empty string, as both count as a missing argument.
    for (Handler handler : {draftCmd_setDimExtOffset, draftCmd_setTextSlant, draftCmd_setDimTextFont,
                            draftCmd_setTextColour, draftCmd_setDimAnnotationScale})
        for (const char16_t* argument : {static_cast<const char16_t*>(nullptr), u""})
            EXPECT_NE(handler(argument), 0);
    EXPECT_DOUBLE_EQ(tlDim_getActiveExtOffset(), 4.0);
    double slant = 0;
    tlText_getActiveSlant(&slant);
    EXPECT_DOUBLE_EQ(slant, 12.0);
    // The text colour handler would normally send a key-in, so an empty list shows that it stopped
    // before that.
    EXPECT_TRUE(keyins().empty());
}

TEST_F(DraftSettingKeyins, TextSlantAndNoActionRows)
{
    EXPECT_EQ(draftCmd_setTextSlant(u"15.5"), 0);
    double slant = 0;
    tlText_getActiveSlant(&slant);
    EXPECT_DOUBLE_EQ(slant, 15.5);
    // Cleared after the slant has been set, so that only a key-in from the next handler could show
    // up.
    dgnhost_clearInput();
    EXPECT_EQ(draftCmd_noAction(u"anything"), 0);
    EXPECT_TRUE(keyins().empty());
}

// Uses no fixture, so the test removes the function itself. The second notification runs with none
// registered and must do nothing, which leaves the count at 1.
TEST(SystemCallback, TheSymbologyChangedFunctionIsCalledUntilRemoved)
{
    static int calls = 0;
    SystemCallback::SetSymbologyChangedFunction([] { ++calls; });
    SystemCallback::NotifySymbologyChanged();
    SystemCallback::SetSymbologyChangedFunction(nullptr);
    SystemCallback::NotifySymbologyChanged();
    EXPECT_EQ(calls, 1);
}
}  // namespace
