// The active dimension settings, the active style as a whole, the text style
// by key-in and by id, the note settings, the effective text size and the
// style walk, on a model of 1,000 UORs per master unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlText.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "testSupport.h"
#include "tlDimActive.h"
#include "tlDimStyle.h"

namespace {

// The file's dimension settings are those of "Standard" with its extension
// lines shown.
const char* const DESIGN = "dgnhost design file 1\n"
                           "file kind=design p.dimsettings=\"Standard\" "
                           "p.dimsettings.ExtensionLine_ShowAny_BOOLINT=\"1\" p.dimsettings.General_Font_FONT=\"3\"\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "textstyle 5 \"Road Text\" font=\"3\"\n"
                           "textstyle 6 \"Labels\" font=\"7\"\n"
                           "dimstyle 1 \"Standard\" General_Font_FONT=\"3\" Text_Height_DISTANCE=\"2.5\" "
                           "ExtensionLine_ShowAny_BOOLINT=\"1\" Terminator_Color_COLOR=\"6\" "
                           "Terminator_OverrideColor_BOOLINT=\"1\"\n"
                           "dimstyle 2 \"Metric\" General_Color_COLOR=\"4\"\n"
                           "end\n";

// Fixture that gives every test a freshly loaded design whose dimension settings come from
// "Standard". The tests write through the active-setting functions and then read the raw
// properties of the same active style, so an error shared by a setter and its getter still shows.
class ActiveDim : public ::testing::Test
{
protected:
    // The order matters: the input queue, the message output and the active parameters are cleared
    // after the load, so what the load leaves there cannot enter the counts. The key-in test, for
    // example, expects exactly one record after its first call. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, nullptr), SUCCESS);
        // The distance checks rest on this factor: 2.5 master units must come out as 2500 UORs,
        // and 750 UORs as 0.75.
        ASSERT_EQ(mdlModelRef_getUorPerMaster(mdlModelRef_getActive()), 1000.0);
        dgnhost_clearInput();
        dgnhost_resetOutput();
        dgnhost_resetActiveParams();
    }
    // One test makes the active model null, so the reset puts the host back for whatever test runs
    // next.
    void TearDown() override { dgnhost_resetActiveModel(); }

    // Looks the active style up anew on every call, so it follows a change of style within a test.
    // It dereferences the result unchecked, so it must not be used once there is no active model.
    DimensionStyle& style() { return *tlDimStyle_getActive(); }
};

TEST_F(ActiveDim, TextFrameReadsBackByItsRule)
{
    const struct
    {
        // The value given to the setter and the value the getter must return. They differ for 5,
        // which comes back as 2 because only the box and capsule flags carry the setting: 5 sets
        // the capsule, and a set capsule reads as 2.
        int set, read;
        bool box, capsule;
    } cases[] = {{1, 1, true, false}, {2, 2, false, true}, {0, 0, false, false}, {5, 2, false, true}};
    for (const auto& c : cases) {
        tlDim_setActiveTextFrame(c.set);
        EXPECT_EQ(tlDim_getActiveTextFrame(), c.read) << c.set;
        // Both start as the opposite of what is expected, so a property read that leaves its
        // argument untouched fails the check.
        bool box = !c.box, capsule = !c.capsule;
        style().GetBooleanProp(box, DIMSTYLE_PROP_Text_Box_BOOLINT);
        style().GetBooleanProp(capsule, DIMSTYLE_PROP_Text_Capsule_BOOLINT);
        EXPECT_EQ(box, c.box) << c.set;
        EXPECT_EQ(capsule, c.capsule) << c.set;
    }
}

TEST_F(ActiveDim, TextOrientOneSetsTheLocationAndLeavesHorizontalClear)
{
    // Orientation 3 is not kept as a number: it reads back as 2, and the text location stays 0.
    tlDim_setActiveTextOrient(3);
    EXPECT_EQ(tlDim_getActiveTextOrient(), 2);
    EXPECT_EQ(tlDim_getActiveTextLocation(), 0);
    // Value 1 is stored through the location, which becomes 1, while the orientation itself reads
    // back as 0. A caller that compares the orientation with what it set would therefore see a
    // difference.
    tlDim_setActiveTextOrient(1);
    EXPECT_EQ(tlDim_getActiveTextLocation(), 1);
    EXPECT_EQ(tlDim_getActiveTextOrient(), 0);
    // A location of 4 is planted first to show that orientation 0, unlike 1, leaves the location
    // alone.
    tlDim_setActiveTextLocation(4);
    tlDim_setActiveTextOrient(0);
    EXPECT_EQ(tlDim_getActiveTextLocation(), 4);
    EXPECT_EQ(tlDim_getActiveTextOrient(), 0);
}

TEST_F(ActiveDim, TextHeightAndWidthInMasterUnitsOrUors)
{
    // With the flags true and false the height is taken in master units: 2.5 times 1000 is stored
    // as 2500. The getter then returns true, and its own flag picks the unit of the result, false
    // for master units and true for UORs.
    tlDim_setActiveTextHeight(2.5, true, false);
    double uors = 0.0;
    EXPECT_EQ(tlDimStyle_getDistanceProp(&style(), &uors, mdlModelRef_getDgnModel(mdlModelRef_getActive()),
                                         DIMSTYLE_PROP_Text_Height_DISTANCE),
              0);
    EXPECT_DOUBLE_EQ(uors, 2500.0);
    double height = 0.0;
    EXPECT_TRUE(tlDim_getActiveTextHeight(&height, false));
    EXPECT_DOUBLE_EQ(height, 2.5);
    EXPECT_TRUE(tlDim_getActiveTextHeight(&height, true));
    EXPECT_DOUBLE_EQ(height, 2500.0);
    EXPECT_FALSE(tlDim_getActiveTextHeight(nullptr, false));  // no place for the value: false

    // With the flags the other way round 750 is stored unscaled, and reads as 750 / 1000 = 0.75
    // master units. The getter returns false here yet still fills in the width, so its result
    // tells nothing about whether a value was written.
    tlDim_setActiveTextWidth(750.0, false, true);
    double width = 0.0;
    EXPECT_FALSE(tlDim_getActiveTextWidth(&width, false));
    EXPECT_DOUBLE_EQ(width, 0.75);
}

TEST_F(ActiveDim, OverridePairsWriteTheirTwoProperties)
{
    // One row ties a setter and getter to the two properties behind them: the value, and the
    // boolean that says whether the value overrides. The getter hands the value out by pointer and
    // returns the boolean.
    struct Pair
    {
        void (*set)(UInt32, bool);
        bool (*get)(UInt32*);
        DimStyleProp value, override;
    };
    // The rows must name the properties the functions really use, and the names do not always
    // match: the text font is kept in the General group, while its override flag is in the Text
    // group.
    const Pair pairs[] = {
        {tlDim_setActiveDimColour, tlDim_getActiveDimColour, DIMSTYLE_PROP_General_Color_COLOR,
         DIMSTYLE_PROP_General_OverrideColor_BOOLINT},
        {tlDim_setActiveDimLevel, tlDim_getActiveDimLevel, DIMSTYLE_PROP_Placement_Level_LEVEL,
         DIMSTYLE_PROP_Placement_OverrideLevel_BOOLINT},
        {tlDim_setActiveDimWeight, tlDim_getActiveDimWeight, DIMSTYLE_PROP_General_Weight_WEIGHT,
         DIMSTYLE_PROP_General_OverrideWeight_BOOLINT},
        {tlDim_setActiveExtColour, tlDim_getActiveExtColour, DIMSTYLE_PROP_ExtensionLine_Color_COLOR,
         DIMSTYLE_PROP_ExtensionLine_OverrideColor_BOOLINT},
        {tlDim_setActiveExtWeight, tlDim_getActiveExtWeight, DIMSTYLE_PROP_ExtensionLine_Weight_WEIGHT,
         DIMSTYLE_PROP_ExtensionLine_OverrideWeight_BOOLINT},
        {tlDim_setActiveTermColour, tlDim_getActiveTermColour, DIMSTYLE_PROP_Terminator_Color_COLOR,
         DIMSTYLE_PROP_Terminator_OverrideColor_BOOLINT},
        {tlDim_setActiveTermWeight, tlDim_getActiveTermWeight, DIMSTYLE_PROP_Terminator_Weight_WEIGHT,
         DIMSTYLE_PROP_Terminator_OverrideWeight_BOOLINT},
        {tlDim_setActiveTextColour, tlDim_getActiveTextColour, DIMSTYLE_PROP_Text_Color_COLOR,
         DIMSTYLE_PROP_Text_OverrideColor_BOOLINT},
        {tlDim_setActiveTextFont, tlDim_getActiveTextFont, DIMSTYLE_PROP_General_Font_FONT,
         DIMSTYLE_PROP_Text_Font_BOOLINT},
        {tlDim_setActiveTextWeight, tlDim_getActiveTextWeight, DIMSTYLE_PROP_Text_Weight_WEIGHT,
         DIMSTYLE_PROP_Text_OverrideWeight_BOOLINT},
    };
    // Numbers from 10 up differ from the font 3 and the terminator colour 6 already in the design,
    // so a setter that writes nothing is caught for those two as well.
    UInt32 n = 10;
    for (const Pair& p : pairs) {
        p.set(n, true);
        WString stored;
        ASSERT_NE(dimStyleProp_getName(p.value), nullptr);
        UInt32 back = 0;
        EXPECT_TRUE(p.get(&back)) << dimStyleProp_getName(p.value);
        EXPECT_EQ(back, n) << dimStyleProp_getName(p.value);
        bool on = false;
        style().GetBooleanProp(on, p.override);
        EXPECT_TRUE(on) << dimStyleProp_getName(p.override);
        // The second call turns the override off with a new value, so the getter must go from true
        // to false. This shows that the flag is written both ways and not merely switched on.
        p.set(n + 1, false);
        EXPECT_FALSE(p.get(nullptr)) << dimStyleProp_getName(p.value);
        ++n;
    }
    // The line-style pairs.
    const struct
    {
        // Line styles need a table of their own because their functions take a signed int where
        // the pairs above take a UInt32.
        void (*set)(int, bool);
        bool (*get)(int*);
        DimStyleProp value;
    } styles[] = {{tlDim_setActiveDimLineStyle, tlDim_getActiveDimLineStyle, DIMSTYLE_PROP_General_LineStyle_LINESTYLE},
                  {tlDim_setActiveExtStyle, tlDim_getActiveExtStyle, DIMSTYLE_PROP_ExtensionLine_LineStyle_LINESTYLE},
                  {tlDim_setActiveTermStyle, tlDim_getActiveTermStyle, DIMSTYLE_PROP_Terminator_LineStyle_LINESTYLE}};
    for (const auto& s : styles) {
        // A negative number is used to show that the sign survives both the setter and the raw
        // Int32 property.
        s.set(-3, true);
        int back = 0;
        EXPECT_TRUE(s.get(&back));
        EXPECT_EQ(back, -3);
        Int32 raw = 0;
        style().GetLineStyleProp(raw, s.value);
        EXPECT_EQ(raw, -3);
    }
    // A colour argument holding 0 on entry is filled with the terminator colour.
    tlDim_setActiveTermColour(6, true);
    UInt32 colour = 0;
    EXPECT_TRUE(tlDim_getActiveTermColour(&colour));
    EXPECT_EQ(colour, 6u);
}

TEST_F(ActiveDim, PlainValuesAndTheUnconvertedStackOffset)
{
    // Plain doubles are stored as given, with no unit conversion. The raw property must hold 0.375
    // itself and not 375, which scaling by 1000 UORs would give. 0.375 is 3/8, so it has an exact
    // binary form.
    const struct
    {
        void (*set)(double);
        double (*get)();
        DimStyleProp prop;
    } doubles[] = {
        {tlDim_setActiveExtExtent, tlDim_getActiveExtExtent, DIMSTYLE_PROP_ExtensionLine_Extend_DOUBLE},
        {tlDim_setActiveExtOffset, tlDim_getActiveExtOffset, DIMSTYLE_PROP_ExtensionLine_Offset_DOUBLE},
        {tlDim_setActiveTermHeight, tlDim_getActiveTermHeight, DIMSTYLE_PROP_Terminator_Height_DOUBLE},
        {tlDim_setActiveTermMinLeader, tlDim_getActiveTermMinLeader, DIMSTYLE_PROP_Terminator_MinLeader_DOUBLE},
        {tlDim_setActiveTermWidth, tlDim_getActiveTermWidth, DIMSTYLE_PROP_Terminator_Width_DOUBLE},
        {tlDim_setActiveTextHorizontalMargin, tlDim_getActiveTextHorizontalMargin,
         DIMSTYLE_PROP_Text_HorizontalMargin_DOUBLE},
        {tlDim_setActiveTextVerticalMargin, tlDim_getActiveTextVerticalMargin,
         DIMSTYLE_PROP_Text_VerticalMargin_DOUBLE}};
    for (const auto& d : doubles) {
        d.set(0.375);
        EXPECT_DOUBLE_EQ(d.get(), 0.375) << dimStyleProp_getName(d.prop);
        double raw = 0;
        style().GetDoubleProp(raw, d.prop);
        EXPECT_DOUBLE_EQ(raw, 0.375);
    }
    // Integers that come back unchanged. The last row joins a setter and a getter with unlike
    // names, which both work on the fit option. Text frame and text orientation are missing
    // because they do not return every value they are given.
    const struct
    {
        void (*set)(int);
        int (*get)();
        DimStyleProp prop;
    } ints[] = {{tlDim_setActiveTermHead, tlDim_getActiveTermHead, DIMSTYLE_PROP_Terminator_Arrowhead_INTEGER},
                {tlDim_setActiveTextJust, tlDim_getActiveTextJust, DIMSTYLE_PROP_Text_Justification_INTEGER},
                {tlDim_setActiveTextLocation, tlDim_getActiveTextLocation, DIMSTYLE_PROP_Text_Location_INTEGER},
                {tlDim_setActiveNotesTextFrame, tlDim_getActiveNotesTextFrame, DIMSTYLE_PROP_MLNote_FrameType_INTEGER},
                {tlDim_setActiveTermTerm, tlDim_getActiveTermFitOptions, DIMSTYLE_PROP_General_FitOption_INTEGER}};
    for (const auto& i : ints) {
        i.set(3);
        EXPECT_EQ(i.get(), 3) << dimStyleProp_getName(i.prop);
        int raw = 0;
        style().GetIntegerProp(raw, i.prop);
        EXPECT_EQ(raw, 3);
    }
    // True at the start because the design's own settings show the extension lines, so the false
    // read after the setter is a real change.
    EXPECT_TRUE(tlDim_getActiveExtLines());
    EXPECT_EQ(tlDim_setActiveExtLines(false), 0);
    EXPECT_FALSE(tlDim_getActiveExtLines());

    // The stack offset is written as given and read in master units.
    tlDim_setActiveStackOffset(500.0);
    double uors = 0;
    style().GetDistanceProp(uors, DIMSTYLE_PROP_General_StackOffset_DISTANCE,
                            mdlModelRef_getDgnModel(mdlModelRef_getActive()));
    // Unlike the text height, 500 is not multiplied on the way in. The getter divides it by the
    // 1000 UORs of a master unit, which gives 0.5.
    EXPECT_DOUBLE_EQ(uors, 500.0);
    EXPECT_DOUBLE_EQ(tlDim_getActiveStackOffset(), 0.5);
}

TEST_F(ActiveDim, PairedValuesAndUniformCellScale)
{
    EXPECT_EQ(tlDim_setActiveAnnotationScale(50.0, true), 0);
    double scale = 0;
    bool useStyle = false;
    // Either output pointer may be null when only the other value is wanted, and the call still
    // succeeds.
    EXPECT_EQ(tlDim_getActiveAnnotationScale(&scale, nullptr), 0);
    EXPECT_EQ(scale, 50.0);
    EXPECT_EQ(tlDim_getActiveAnnotationScale(nullptr, &useStyle), 0);
    EXPECT_TRUE(useStyle);
    EXPECT_EQ(tlDim_setActiveTerminatorSymbolUniformScale(true), 0);
    bool uniform = false;
    EXPECT_EQ(tlDim_getActiveTerminatorSymbolUniformScale(&uniform), 0);
    EXPECT_TRUE(uniform);
    // This getter has a single output, so a null pointer leaves it nothing to deliver and it
    // reports failure, unlike the annotation scale above.
    EXPECT_EQ(tlDim_getActiveTerminatorSymbolUniformScale(nullptr), 0x8000);
}

TEST_F(ActiveDim, WithoutAnActiveStyleGettersGiveTheirDefaults)
{
    // Without an active model there is no active style either, so nothing below may call style().
    dgnhost_setActiveModel(nullptr);
    EXPECT_EQ(tlDimStyle_getActive(), nullptr);
    // 77 is a marker: it must still be there after the failed read, which shows that the getter
    // leaves its output alone.
    UInt32 colour = 77;
    tlDim_setActiveDimColour(3, true);  // does nothing
    EXPECT_FALSE(tlDim_getActiveDimColour(&colour));
    EXPECT_EQ(colour, 77u);
    // The defaults are not uniform. Extent, margin, arrowhead and justification give -1, while
    // location, note frame and fit option give 0, which a caller cannot tell from a stored 0. The
    // orientation gives 1.
    EXPECT_EQ(tlDim_getActiveExtExtent(), -1.0);
    EXPECT_EQ(tlDim_getActiveTextHorizontalMargin(), -1.0);
    EXPECT_EQ(tlDim_getActiveTermHead(), -1);
    EXPECT_EQ(tlDim_getActiveTextJust(), -1);
    EXPECT_EQ(tlDim_getActiveTextLocation(), 0);
    EXPECT_EQ(tlDim_getActiveNotesTextFrame(), 0);
    EXPECT_EQ(tlDim_getActiveTermFitOptions(), 0);
    EXPECT_FALSE(tlDim_getActiveExtLines());
    // Success is returned although there is no style to write to, so this status does not prove
    // that the setting was stored.
    EXPECT_EQ(tlDim_setActiveExtLines(true), 0);
    EXPECT_EQ(tlDim_getActiveTextFrame(), 0);
    EXPECT_EQ(tlDim_getActiveTextOrient(), 1);
    // The 9 must outlive the failed height read. The variable then serves as the output of the
    // annotation scale, where only the status is checked.
    double value = 9;
    EXPECT_FALSE(tlDim_getActiveTextHeight(&value, false));
    EXPECT_EQ(value, 9.0);
    EXPECT_EQ(tlDim_getActiveAnnotationScale(&value, nullptr), 0x8000);
    bool flag = false;
    EXPECT_EQ(tlDim_getActiveTerminatorSymbolUniformScale(&flag), 0x8000);
    int type = 0;
    EXPECT_EQ(tlDim_getActiveTerminatorSymbolDot(&type, nullptr, nullptr, nullptr), 0x8000);
    EXPECT_EQ(tlDim_setActiveTerminatorSymbolDot(1, u"x", nullptr, nullptr), 0x8000);
    TChar name[512];
    EXPECT_EQ(tlDim_getActiveTextStyle(name), 0x8000);
    EXPECT_EQ(tlDimStyle_setActiveTextStyle(u"Road Text", nullptr, false), 0x8000);
    EXPECT_EQ(mdlDimStyle_setActiveNone(), 0x8000);
}

TEST_F(ActiveDim, TerminatorSymbolsWriteWhatTheirTypeUses)
{
    // The five terminator kinds share one signature, so one loop can run the same steps on all of
    // them. Each row names the four properties in which that kind keeps its type, character, font
    // and cell name.
    struct Terminator
    {
        int (*set)(int, const TChar*, const UInt32*, const TChar*);
        int (*get)(int*, TChar*, UInt32*, TChar*);
        DimStyleProp type, character, font, cell;
    };
    const Terminator terminators[] = {
        {tlDim_setActiveTerminatorSymbolArrow, tlDim_getActiveTerminatorSymbolArrow,
         DIMSTYLE_PROP_Terminator_ArrowType_INTEGER, DIMSTYLE_PROP_Terminator_ArrowChar_CHAR,
         DIMSTYLE_PROP_Terminator_ArrowFont_FONT, DIMSTYLE_PROP_Terminator_ArrowCellName_MSWCHAR},
        {tlDim_setActiveTerminatorSymbolStroke, tlDim_getActiveTerminatorSymbolStroke,
         DIMSTYLE_PROP_Terminator_StrokeType_INTEGER, DIMSTYLE_PROP_Terminator_StrokeChar_CHAR,
         DIMSTYLE_PROP_Terminator_StrokeFont_FONT, DIMSTYLE_PROP_Terminator_StrokeCellName_MSWCHAR},
        {tlDim_setActiveTerminatorSymbolOrigin, tlDim_getActiveTerminatorSymbolOrigin,
         DIMSTYLE_PROP_Terminator_OriginType_INTEGER, DIMSTYLE_PROP_Terminator_OriginChar_CHAR,
         DIMSTYLE_PROP_Terminator_OriginFont_FONT, DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR},
        {tlDim_setActiveTerminatorSymbolDot, tlDim_getActiveTerminatorSymbolDot,
         DIMSTYLE_PROP_Terminator_DotType_INTEGER, DIMSTYLE_PROP_Terminator_DotChar_CHAR,
         DIMSTYLE_PROP_Terminator_DotFont_FONT, DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR},
        {tlDim_setActiveTerminatorSymbolNote, tlDim_getActiveTerminatorSymbolNote,
         DIMSTYLE_PROP_Terminator_NoteType_INTEGER, DIMSTYLE_PROP_Terminator_NoteChar_CHAR,
         DIMSTYLE_PROP_Terminator_NoteFont_FONT, DIMSTYLE_PROP_Terminator_NoteCellName_MSWCHAR},
    };
    for (const Terminator& t : terminators) {
        const char* name = dimStyleProp_getName(t.type);
        // Reads the raw properties and not the getter, because the getter hands out only what the
        // current type uses and would hide a part that was wrongly overwritten.
        auto stored = [&](int& type, UInt16& ch, UInt32& font, WString& cell) {
            style().GetIntegerProp(type, t.type);
            style().GetCharProp(ch, t.character);
            style().GetFontProp(font, t.font);
            style().GetStringProp(cell, t.cell);
        };
        int type = 0;
        UInt16 ch = 0;
        UInt32 font = 0;
        WString cell;
        // Type 1: type, character and font; the cell name stays.
        style().SetStringProp(u"OLD", t.cell);
        UInt32 font9 = 9;
        EXPECT_EQ(t.set(1, u"A", &font9, u"CELL"), 0) << name;
        stored(type, ch, font, cell);
        EXPECT_EQ(type, 1) << name;
        EXPECT_EQ(ch, u'A') << name;
        EXPECT_EQ(font, 9u) << name;
        EXPECT_EQ(cell, u"OLD") << name;
        // Room for the character and its closing zero. Both places hold an x beforehand, so the
        // comparison with "A" also proves that the zero is written.
        TChar character[2] = {u'x', u'x'};
        // With type 1 the getter must not touch the cell name buffer, which this text makes
        // visible.
        TChar cellName[512] = u"untouched";
        UInt32 fontOut = 0;
        int typeOut = 0;
        EXPECT_EQ(t.get(&typeOut, character, &fontOut, cellName), 0) << name;
        EXPECT_EQ(typeOut, 1);
        EXPECT_EQ(std::u16string(character), u"A");
        EXPECT_EQ(fontOut, 9u);
        EXPECT_EQ(std::u16string(cellName), u"untouched");
        // Type 2: type and cell name; character and font stay.
        UInt32 font4 = 4;
        // The "B" and font 4 passed here must be ignored, so the raw values remain the "A" and 9
        // of the type 1 step.
        EXPECT_EQ(t.set(2, u"B", &font4, u"ARROWCELL"), 0) << name;
        stored(type, ch, font, cell);
        EXPECT_EQ(type, 2);
        EXPECT_EQ(ch, u'A');
        EXPECT_EQ(font, 9u);
        EXPECT_EQ(cell, u"ARROWCELL");
        EXPECT_EQ(t.get(&typeOut, character, &fontOut, cellName), 0);
        EXPECT_EQ(typeOut, 2);
        EXPECT_EQ(std::u16string(cellName), u"ARROWCELL");
        // Type 0: only the type.
        EXPECT_EQ(t.set(0, u"C", &font4, u"OTHER"), 0) << name;
        stored(type, ch, font, cell);
        EXPECT_EQ(type, 0);
        EXPECT_EQ(ch, u'A');
        EXPECT_EQ(font, 9u);
        EXPECT_EQ(cell, u"ARROWCELL");
    }
}

TEST_F(ActiveDim, CellNamesCopyAtMost511Characters)
{
    // 600 characters are more than the getter may hand out. Type 2 uses only the cell name, so the
    // character and font pointers can be null.
    std::u16string longName(600, u'N');
    EXPECT_EQ(tlDim_setActiveTerminatorSymbolArrow(2, nullptr, nullptr, longName.c_str()), 0);
    std::vector<TChar> buffer(700, u'#');
    EXPECT_EQ(tlDim_getActiveTerminatorSymbolArrow(nullptr, nullptr, nullptr, buffer.data()), 0);
    // 511 characters and the closing zero fill places 0 to 511, just what a TChar[512] holds. The
    // # at place 512 shows that nothing is written beyond it.
    EXPECT_EQ(std::u16string(buffer.data()), std::u16string(511, u'N'));
    EXPECT_EQ(buffer[512], u'#');
}

// Index -1 gives the newest record. The result is dereferenced unchecked by the callers, so a
// record must have been queued first.
const InputQueueRecord* lastKeyin() { return dgnhost_getInputRecord(-1); }

TEST_F(ActiveDim, TextStyleKeyinQuotesTheNameOrRefusesOne)
{
    // A null name is no error: it sends the key-in with the entry for no style.
    EXPECT_EQ(tlDim_setActiveTextStyle(nullptr), 0);
    // Fatal on purpose, since the lines below dereference the record.
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    EXPECT_EQ(lastKeyin()->keyin, u"DIMSTYLESET TEXT TEXTSTYLE \"Style (none)\"");
    EXPECT_TRUE(lastKeyin()->synchronized);
    EXPECT_EQ(lastKeyin()->literal, 1);
    EXPECT_EQ(lastKeyin()->position, INPUTQ_EOQ);

    EXPECT_EQ(tlDim_setActiveTextStyle(u"Road Text"), 0);
    EXPECT_EQ(lastKeyin()->keyin, u"DIMSTYLESET TEXT TEXTSTYLE \"Road Text\"");
    // The longest name goes into the key-in whole.
    std::u16string longest(511, u'L');
    EXPECT_EQ(tlDim_setActiveTextStyle(longest.c_str()), 0);
    EXPECT_EQ(lastKeyin()->keyin, u"DIMSTYLESET TEXT TEXTSTYLE \"" + longest + u"\"");

    // Each name holds one character that the quoted key-in cannot carry: a semicolon, a double
    // quote, a line feed or a carriage return.
    const char16_t* refused[] = {u"Road;DOS rm", u"Say \"hi\"", u"Two\nLines", u"Carriage\rReturn"};
    int before = dgnhost_inputRecordCount();
    for (const char16_t* name : refused) {
        // Cleared in every round, so the count of 1 below belongs to this name alone.
        dgnhost_resetOutput();
        EXPECT_EQ(tlDim_setActiveTextStyle(name), 0x8000);
        // A refusal must leave the queue as it was. The status and the message are the only traces
        // of the call.
        EXPECT_EQ(dgnhost_inputRecordCount(), before);
        ASSERT_EQ(dgnhost_messageCenterCount(), 1);
        EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->priority, OUTPUTMESSAGE_PRIORITY_Debug);
        EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->brief,
                  u"Dimension text style: the name \"" + std::u16string(name) +
                      u"\" holds a double quote, \";\" or a line break; no key-in is sent");
    }
}

TEST_F(ActiveDim, TextStyleById)
{
    TChar name[512] = u"x";
    EXPECT_EQ(tlDim_getActiveTextStyle(name), 0x8000);  // 828 not set: no style
    DgnModelRef* model = mdlModelRef_getActive();
    // The name is looked up among the model's text styles and only its id, 6 for "Labels", is
    // stored. The getter turns the id back into a name.
    EXPECT_EQ(tlDimStyle_setActiveTextStyle(u"Labels", model, false), 0);
    int id = 0;
    style().GetIntegerProp(id, DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
    EXPECT_EQ(id, 6);
    EXPECT_EQ(tlDim_getActiveTextStyle(name), 0);
    EXPECT_EQ(std::u16string(name), u"Labels");
    EXPECT_EQ(tlDim_getActiveTextStyle(nullptr), 0x8000);
    EXPECT_EQ(tlDimStyle_setActiveTextStyle(u"No such", model, false), 0x8000);
    EXPECT_EQ(tlDimStyle_setActiveTextStyle(nullptr, model, false), 0x8000);
    // The two failed calls above must not have disturbed the stored id. An unknown or null name is
    // refused, not taken as a wish for no style.
    style().GetIntegerProp(id, DIMSTYLE_PROP_Text_TextStyleID_INTEGER);
    EXPECT_EQ(id, 6);
}

TEST_F(ActiveDim, ActiveStyleByNameAndNone)
{
    EXPECT_EQ(tlDim_setDimStyleByName(u"metric"), 0);  // case ignored when nothing matches exactly
    EXPECT_EQ(style().GetName(), u"Metric");
    EXPECT_EQ(style().GetId(), 2u);
    // Only the colour is checked and not the getter's result, because "Metric" gives colour 4
    // without saying anything about the override.
    UInt32 colour = 0;
    tlDim_getActiveDimColour(&colour);
    EXPECT_EQ(colour, 4u);
    EXPECT_EQ(tlDim_setDimStyleByName(u"Nothing"), 0x8000);
    EXPECT_EQ(tlDim_setDimStyleByName(nullptr), 0x8000);
    // Neither the unknown name nor the null one may change the style that is already active.
    EXPECT_EQ(style().GetName(), u"Metric");

    // The settings stay, without a style name; the file keeps them.
    tlDim_setActiveTextJust(7);
    EXPECT_EQ(mdlDimStyle_setActiveNone(), 0);
    EXPECT_EQ(style().GetName(), u"");
    EXPECT_EQ(style().GetId(), 0u);
    EXPECT_EQ(tlDim_getActiveTextJust(), 7);
    tlDim_getActiveDimColour(&colour);
    EXPECT_EQ(colour, 4u);
    std::string text = testSupport::utf8(dgnhost_dumpMasterFile());
    // The empty text is the name of the style, which is now gone, while the changed justification
    // is still written as a property of its own.
    EXPECT_NE(text.find("p.dimsettings=\"\""), std::string::npos) << text;
    EXPECT_NE(text.find("p.dimsettings.Text_Justification_INTEGER=\"7\""), std::string::npos) << text;
}

TEST_F(ActiveDim, StyleByNameCopiesValuesOnly)
{
    // The target has its own name, which must survive the copy: only the property values of
    // "Standard" are taken over, such as its font 3.
    DimensionStyle out(u"Mine");
    EXPECT_EQ(tlDimStyle_getByName(&out, u"Standard", nullptr, true, false), 0);
    EXPECT_EQ(out.GetName(), u"Mine");
    UInt32 font = 0;
    out.GetFontProp(font, DIMSTYLE_PROP_General_Font_FONT);
    EXPECT_EQ(font, 3u);
    EXPECT_EQ(tlDimStyle_getByName(&out, u"Standard", nullptr, false, false), 0x8000);  // the libraries only
    EXPECT_EQ(tlDimStyle_getByName(&out, u"Standard", nullptr, true, true), 0);
    EXPECT_EQ(tlDimStyle_getByName(nullptr, u"Standard", nullptr, true, true), 0x8000);
    EXPECT_EQ(tlDimStyle_getByName(&out, nullptr, nullptr, true, true), 0x8000);
}

TEST_F(ActiveDim, NoteSettingsOfAStyleObject)
{
    DimensionStyle note(u"Note");
    // These setters work on the style object they are given, not on the active one, so the results
    // are read from the object itself.
    tlDim_setNoteTextFrame(&note, 3);
    tlDim_setNoteTextRotation(&note, 2);
    tlDim_setNoteLeaderType(&note, true);
    int frame = 0, rotation = 0;
    bool leader = false;
    note.GetIntegerProp(frame, DIMSTYLE_PROP_MLNote_FrameType_INTEGER);
    note.GetIntegerProp(rotation, DIMSTYLE_PROP_MLNote_TextRotation_INTEGER);
    note.GetBooleanProp(leader, DIMSTYLE_PROP_MLNote_LeaderType_BOOLINT);
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(rotation, 2);
    EXPECT_TRUE(leader);
    tlDim_setNoteTextFrame(nullptr, 3);  // nothing happens
}

TEST_F(ActiveDim, EffectiveTextSize)
{
    DimensionStyle s(u"S");
    const DgnModel* model = mdlModelRef_getDgnModel(mdlModelRef_getActive());
    // Two different fallbacks, so the result shows which was used: 4000 from parameter 10 belongs
    // to the height and 3000 from parameter 11 to the width.
    ActiveParams::SetValue(4000.0, 10);
    ActiveParams::SetValue(3000.0, 11);
    // Override off: the given value; a given 0.0 becomes the active parameter.
    s.SetBooleanProp(false, DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT);
    EXPECT_EQ(tlDimStyle_getEffectiveTextHeight(&s, 2.0, nullptr, nullptr, model, 1.0), 2.0);
    EXPECT_EQ(tlDimStyle_getEffectiveTextHeight(&s, 0.0, nullptr, nullptr, model, 1.0), 4000.0);
    // Override on: the size when given, else the style's height in the model's units.
    s.SetBooleanProp(true, DIMSTYLE_PROP_Text_OverrideHeight_BOOLINT);
    // Stored without a model, so the 1.5 is not scaled yet. The effective height brings in the
    // model and gives 1.5 times 1000 = 1500.
    s.SetDistanceProp(1.5, DIMSTYLE_PROP_Text_Height_DISTANCE, nullptr);
    // The width comes first and the height second, so the height check expects 8 and the width
    // check 7.
    TextSizeParam size{1, {7.0, 8.0}, 1.0};
    EXPECT_EQ(tlDimStyle_getEffectiveTextHeight(&s, 2.0, &size, nullptr, model, 1.0), 8.0);
    EXPECT_EQ(tlDimStyle_getEffectiveTextHeight(&s, 2.0, nullptr, nullptr, model, 1.0), 1500.0);
    // A style height of zero counts as not set, even with the override on, and falls back to
    // parameter 10.
    s.SetDistanceProp(0.0, DIMSTYLE_PROP_Text_Height_DISTANCE, nullptr);
    EXPECT_EQ(tlDimStyle_getEffectiveTextHeight(&s, 2.0, nullptr, nullptr, model, 1.0), 4000.0);
    // The width: its own override (819) and parameter 11; unreadable override: 1.0.
    s.SetBooleanProp(true, DIMSTYLE_PROP_Text_OverrideWidth_BOOLINT);
    EXPECT_EQ(tlDimStyle_getEffectiveTextWidth(&s, 2.0, &size, nullptr, model, 1.0), 7.0);
    // No width was stored in this style, so there is none to use and parameter 11 supplies 3000.
    EXPECT_EQ(tlDimStyle_getEffectiveTextWidth(&s, 2.0, nullptr, nullptr, model, 1.0), 3000.0);
    EXPECT_EQ(tlDimStyle_getEffectiveTextWidth(nullptr, 2.0, nullptr, nullptr, model, 1.0), 1.0);
    // "maybe" cannot be read as a boolean, which gives a style whose override flag fails to read.
    // This differs from a flag that is off, where the given 2.0 would be returned.
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
                                     "dimstyle 1 \"Bad\" Text_OverrideWidth_BOOLINT=\"maybe\"\nend\n",
                                     nullptr),
              SUCCESS);
    auto bad = DimensionStyle::GetByName(u"Bad", nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(tlDimStyle_getEffectiveTextWidth(bad.get(), 2.0, nullptr, nullptr, model, 1.0), 1.0);
}

// Callback of the style walk, which records the name of every style it is shown. The extra
// arguments come untyped, so they must be read in the order and with the types of the call: first
// the vector pointer, then the int. A result other than 0 ends the walk and becomes its return
// value.
int collectNames(DimensionStyle** style, DgnModelRef*, UInt32 index, va_list args)
{
    auto* names = va_arg(args, std::vector<std::u16string>*);
    // The index starts at 0, so a stop value of -1 matches no style and lets the walk run to its
    // end.
    int stopAt = va_arg(args, int);
    names->push_back((*style)->GetName());
    return static_cast<int>(index) == stopAt ? 77 : 0;
}

TEST_F(ActiveDim, StyleWalkOverTheTableThenTheList)
{
    std::vector<std::u16string> names;
    // The table in its order, then the sorted list of the model's styles.
    EXPECT_EQ(tlDimStyle_processStyles(collectNames, mdlModelRef_getActive(), true, true, false, &names, -1), 0);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Standard", u"Metric", u"Metric", u"Standard"}));
    names.clear();
    // Only the table is walked here. The callback answers 77 at index 0, so the walk stops after
    // "Standard" and hands the 77 back.
    EXPECT_EQ(tlDimStyle_processStyles(collectNames, mdlModelRef_getActive(), false, true, false, &names, 0), 77);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Standard"}));
    names.clear();
    // No library: the list of the libraries is empty, no call is made.
    EXPECT_EQ(tlDimStyle_processStyles(collectNames, mdlModelRef_getActive(), false, false, true, &names, -1), 0x8000);
    EXPECT_TRUE(names.empty());
    // A missing callback is refused outright, so no extra arguments are needed.
    EXPECT_EQ(tlDimStyle_processStyles(nullptr, mdlModelRef_getActive(), true, true, true), 0x8000);
}

}  // namespace
