// Reading a key-in text into feature settings, word family by word family:
// the fields each key-in sets, the text those settings rebuild to, and the
// feature type worked out from a bare key-in text.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "featureKeyin.h"
#include "featureTestSupport.h"
#include "mainSettings.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "testSupport.h"

namespace {
using Settings = TLLIB_SYMBOLOGYDIALOG;

// ---- the settings as "field=value" words ------------------------------------------------
// Only the fields that differ from a reference record are written, in the
// order of the record, so a case names exactly what a key-in changed.
struct Describer
{
    // describe() fills these members by position, so was, now and text must keep this order. Both
    // records are held by reference and have to outlive the Describer.
    const Settings& was;
    const Settings& now;
    // Grows by one word per changed field and stays empty when nothing differs, which is what a
    // case with an empty fields text expects.
    std::string text;

    void word(const char* name, const std::string& value)
    {
        // The blank goes in front of every word but the first, so the result has no leading or
        // trailing space. check() compares the whole text exactly, so a stray blank would fail a
        // case.
        if (!text.empty())
            text += ' ';
        text += name;
        text += '=';
        text += value;
    }
    // Both values share one type T, which picks the printf format. T has to be a plain scalar of
    // at most 64 bits, because it is compared as bytes and then cast to double, long long or
    // unsigned long long.
    template <typename T>
    void number(const char* name, const T& before, const T& after)
    {
        // Comparing bytes instead of using == treats two NaNs with the same bits as unchanged, and
        // reports a change from 0.0 to -0.0. For integers the result is the same as with ==.
        if (std::memcmp(&before, &after, sizeof(T)) == 0)
            return;
        char value[64];
        // The branch is chosen at compile time from T. Floating-point values keep six significant
        // digits, so 2.5 is written as 2.5 and 30.0 as 30, while integers are written in full. An
        // enumeration counts as neither floating nor signed and takes the unsigned branch, so a
        // negative enumerator would show as a very large number.
        if constexpr (std::is_floating_point_v<T>)
            std::snprintf(value, sizeof(value), "%g", double(after));
        else if constexpr (std::is_signed_v<T>)
            std::snprintf(value, sizeof(value), "%lld", static_cast<long long>(after));
        else
            std::snprintf(value, sizeof(value), "%llu", static_cast<unsigned long long>(after));
        word(name, value);
    }
    template <typename T, size_t N>
    void numbers(const char* name, const T (&before)[N], const T (&after)[N])
    {
        // Elements are compared one at a time, so those that stayed the same get no word. With a
        // blank reference record, a component set to 0 is therefore not listed. The temporary name
        // string lives until the call to number() has returned, which keeps its c_str() valid.
        for (size_t i = 0; i < N; ++i)
            number((std::string(name) + "[" + std::to_string(i) + "]").c_str(), before[i], after[i]);
    }
    template <size_t N>
    void string(const char* name, const char (&before)[N], const char (&after)[N])
    {
        // The whole buffer is compared, including the bytes behind the terminator, so leftovers
        // from a longer earlier text count as a change even when the visible text is equal.
        // strnlen stops at N, so a buffer without a terminator is not read past its end. A text
        // changed to empty is written as name="".
        if (std::memcmp(before, after, N) != 0)
            word(name, "\"" + std::string(after, strnlen(after, N)) + "\"");
    }
    // The parts are compared separately, so a case shows which of them a key-in touched. For
    // example, "dimension symbol arrow cell ARROW;" yields arrowSymbol.symbolType=2 and
    // arrowSymbol.symbolCell="ARROW", but no word for symbolChar or symbolFont, which stay zero.
    void symbol(const char* name, const DIM_TERMINATOR_SYMBOL& before, const DIM_TERMINATOR_SYMBOL& after)
    {
        std::string n(name);
        number((n + ".symbolType").c_str(), before.symbolType, after.symbolType);
        number((n + ".symbolChar").c_str(), before.symbolChar, after.symbolChar);
        number((n + ".symbolFont").c_str(), before.symbolFont, after.symbolFont);
        string((n + ".symbolCell").c_str(), before.symbolCell, after.symbolCell);
    }
};

// These macros expect a Describer d and the records w and n to be in scope, as they are in
// describe(). The # operator turns the argument into the word's name, so renaming a field also
// renames the word that the cases have to expect.
#define SETTING(f) d.number(#f, w.f, n.f)
#define SETTING_TEXT(f) d.string(#f, w.f, n.f)
// The symbology prefix is left out of the name, so symbology.colour appears in the cases simply as
// "colour".
#define VALUE(f) d.number(#f, w.symbology.f, n.symbology.f)
#define VALUES(f) d.numbers(#f, w.symbology.f, n.symbology.f)
#define VALUE_TEXT(f) d.string(#f, w.symbology.f, n.symbology.f)

// The order of the statements below is the order of the words in the expected texts, so moving a
// line breaks the cases that change several fields. A field without a line here can change
// unnoticed; keyin and keyinOrder are two such fields. A new field needs its own line, placed
// where its word should appear.
std::string describe(const Settings& w, const Settings& n)
{
    Describer d{w, n, {}};
    SETTING(featureType);
    SETTING_TEXT(placeKeyin);
    SETTING(cellUsage);
    SETTING(chooseCellMode);
    SETTING(chooseCellFromFile);
    SETTING_TEXT(cellSelectorFile);
    SETTING(placeCellOrigin);
    SETTING(placeCellInteractive);
    SETTING(cellNameRegex);
    // fresh() starts this field at 3 instead of 0, so a key-in that selects tool 0, such as "place
    // dialogtext icon;", still shows up as textPlaceTool=0.
    SETTING(textPlaceTool);
    SETTING(textStringRegex);
    SETTING(textStringCase);
    SETTING(textStringOrigin);
    SETTING(textStringOffsetX);
    SETTING(textStringOffsetY);
    SETTING(textFavouriteToggle);
    SETTING_TEXT(textFavourite);
    SETTING(dimensionPlaceTool);
    SETTING(linearPlaceTool);
    SETTING(shapePlaceTool);
    SETTING(notePlaceTool);
    SETTING(hatchPlaceTool);
    SETTING(solidPlaceTool);
    SETTING(postPlaceMode);
    SETTING(resetMode);
    SETTING_TEXT(postPlaceText);
    SETTING_TEXT(resetText);
    // Toggles are listed apart from the values they belong to, because a value alone can't show
    // that a key-in was read. "active fill off;" leaves isFilled at 0, the same as in the blank
    // record, so fillToggle=1 is the only trace of it.
    SETTING(colourToggle);
    SETTING(weightToggle);
    SETTING(lineStyleToggle);
    SETTING(levelToggle);
    SETTING(fontToggle);
    SETTING(textWidthToggle);
    SETTING(textHeightToggle);
    SETTING(textStyleToggle);
    SETTING(dimStyleToggle);
    SETTING(textColourToggle);
    SETTING(cellNameToggle);
    SETTING(fillToggle);
    SETTING(fillColourToggle);
    // Written out by hand because the SETTING macro would turn the index into the literal text
    // "elmTypeMask[t]". Building the name at run time gives every mask its own number.
    for (int t = 0; t < FEATURE_ELMTYPE_COUNT; ++t)
        d.number(("elmTypeMask[" + std::to_string(t) + "]").c_str(), w.elmTypeMask[t], n.elmTypeMask[t]);
    SETTING(lineSpacingToggle);
    SETTING(rotationXToggle);
    SETTING(rotationYToggle);
    SETTING(angleToggle);
    SETTING(cellLibraryToggle);
    SETTING(annotationScaleLockToggle);
    SETTING(textStringToggle);
    SETTING(textStringCaseToggle);
    SETTING(textStringMatch);
    SETTING(slantToggle);
    SETTING(normalisedAngleToggle);
    SETTING(cellScaleXToggle);
    SETTING(cellScaleYToggle);
    SETTING(cellScaleZToggle);
    SETTING(placeCellInteractiveToggle);
    SETTING(stackOffsetToggle);
    SETTING(extensionLinesToggle);
    SETTING(extensionColourToggle);
    SETTING(extensionWeightToggle);
    SETTING(extensionStyleToggle);
    SETTING(extensionOffsetToggle);
    SETTING(extensionExtensionToggle);
    SETTING(terminatorFitToggle);
    SETTING(arrowHeadToggle);
    SETTING(terminatorWidthToggle);
    SETTING(terminatorHeightToggle);
    SETTING(minimumLeaderToggle);
    SETTING(terminatorColourToggle);
    SETTING(terminatorWeightToggle);
    SETTING(terminatorStyleToggle);
    SETTING(arrowSymbolToggle);
    SETTING(strokeSymbolToggle);
    SETTING(originSymbolToggle);
    SETTING(dotSymbolToggle);
    SETTING(noteSymbolToggle);
    SETTING(textOrientationToggle);
    SETTING(dimJustificationToggle);
    SETTING(textFrameToggle);
    SETTING(notesTextFrameToggle);
    SETTING(leftMarginToggle);
    SETTING(lowerMarginToggle);
    SETTING(dimFontToggle);
    SETTING(dimTextColourToggle);
    SETTING(dimTextWeightToggle);
    SETTING(dimTextWidthToggle);
    SETTING(dimTextHeightToggle);
    SETTING(textLocationToggle);
    SETTING(annotationScaleOverrideToggle);
    SETTING(hatchSpacingToggle);
    SETTING(hatchAngleToggle);
    SETTING(patternCellToggle);
    SETTING(patternScaleToggle);
    SETTING(classToggle);
    SETTING(lineStyleScaleToggle);
    SETTING(graphicGroupToggle);
    SETTING(postPlaceToggle);
    SETTING(postPlaceOnReset);
    SETTING(resetToggle);
    SETTING(textStringOffsetToggle);

    // The symbology values follow the direct settings, so a case reads toggles first and values
    // second, as in "levelToggle=1 levelName=...".
    VALUE_TEXT(levelName);
    VALUE(colour);
    VALUES(colourRgb);
    VALUE(weight);
    VALUE_TEXT(lineStyle);
    // Both records start with 99 here, so this word appears only when a key-in changes the element
    // type.
    VALUE(elmType);
    VALUE_TEXT(cellName);
    VALUE_TEXT(cellLibrary);
    VALUE(cellFlags);
    VALUE_TEXT(fontName);
    VALUE(textWidth);
    VALUE(textHeight);
    VALUE(lineSpacing);
    VALUE(textSlant);
    VALUE(lineSpacingType);
    VALUE_TEXT(textStyle);
    VALUE(textColour);
    VALUE(noteColourDiffers);
    VALUE_TEXT(textString);
    VALUE_TEXT(dimStyle);
    VALUE(dimStackOffset);
    VALUE(dimExtLinesShown);
    VALUE(dimExtLineOffset);
    VALUE(dimExtLineExtend);
    VALUE(dimExtLineColour);
    VALUE(dimExtLineWeight);
    VALUE_TEXT(dimExtLineStyle);
    VALUE(dimFitOption);
    VALUE(dimArrowhead);
    VALUE(dimTermWidth);
    VALUE(dimTermHeight);
    VALUE(dimMinLeader);
    VALUE(dimTermColour);
    VALUE(dimTermWeight);
    VALUE_TEXT(dimTermStyle);
    // The names are passed by hand because the words differ from the fields: dimArrow is reported
    // as arrowSymbol, dimNote as noteSymbol.
    d.symbol("arrowSymbol", w.symbology.dimArrow, n.symbology.dimArrow);
    d.symbol("strokeSymbol", w.symbology.dimStroke, n.symbology.dimStroke);
    d.symbol("originSymbol", w.symbology.dimOrigin, n.symbology.dimOrigin);
    d.symbol("dotSymbol", w.symbology.dimDot, n.symbology.dimDot);
    d.symbol("noteSymbol", w.symbology.dimNote, n.symbology.dimNote);
    VALUE(dimTermCellScale);
    VALUE(dimTextHorizontal);
    VALUE(dimTextJustification);
    VALUE(dimTextFrame);
    VALUE(dimNoteFrame);
    VALUE(dimTextMarginH);
    VALUE(dimTextMarginV);
    VALUE(dimTextColour);
    VALUE(dimTextWeight);
    VALUE_TEXT(dimFont);
    VALUE(dimTextHeight);
    VALUE(dimTextWidth);
    VALUE(dimTextLocation);
    VALUE(dimUseStyleAnnotationScale);
    VALUE(dimAnnotationScale);
    VALUE(fillColour);
    VALUE(isFilled);
    VALUE(patternKind);
    VALUE(patternSpacing1);
    VALUE(patternSpacing2);
    VALUE(patternAngle1);
    VALUE(patternAngle2);
    VALUE_TEXT(patternCell);
    VALUE(patternScale);
    VALUE(graphicGroup);
    VALUE(elmClass);
    VALUE(lineStyleScale);
    VALUE(hasAnnotationScale);
    VALUES(cellScale);
    VALUE(angleX);
    VALUE(angleY);
    VALUE(angleZ);
    return d.text;
}

#undef SETTING
#undef SETTING_TEXT
#undef VALUE
#undef VALUES
#undef VALUE_TEXT

// The type of a case read with type inference.
constexpr int INFERRED = -2;

// One row checks both directions, from text to fields and from the resulting fields back to text.
// The rebuilt text is the normal form and need not match the input: "active weight 2;" comes back
// as "wt=2;" followed by the default tool line. Rows are filled by position, so the order of the
// members matters.
struct ReadCase
{
    int type;             // the feature's type, or INFERRED
    const char* keyins;   // the key-in text read
    const char* fields;   // what it sets (describe())
    const char* rebuilt;  // the key-in text the settings rebuild to
};

// Every test gets a newly built fixture, and the helpers are static and work on records of their
// own. What the tests share is the global settings and the active model, which SetUp() and
// TearDown() put back around each of them.
struct KeyinRead : ::testing::Test
{
    void SetUp() override
    {
        featureTest::resetGlobals();
        // Set after the reset, so the flag holds whatever the reset leaves behind.
        gSettings.config.bCheckShapesAsLinear = 1;
        // 1,000 UORs per master unit (4 decimals for sizes, 5 for terminator
        // sizes and margins), levels "Walls" and "Roads".
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=1\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"Walls\" code=1\n"
                                         "level 66 \"Roads\" code=2\n"
                                         "end\n",
                                         nullptr),
                  0);
    }
    void TearDown() override
    {
        // Undoes SetUp() in reverse order: first the loaded model, then the globals. It also runs
        // after a failed test, so a failure does not carry its model into the next test.
        dgnhost_resetActiveModel();
        featureTest::resetGlobals();
    }
    // The record a case starts from: no toggles, no tool, an element type
    // already chosen (so that only the key-ins' own effects show).
    static std::unique_ptr<Settings> fresh(int type)
    {
        // Allocated on the heap and owned by the caller, so a Read can be moved around without
        // copying two whole records.
        auto s = std::make_unique<Settings>();
        // Clears every byte, including those behind short texts and any padding. The byte
        // comparisons in Describer rely on two fresh records of the same type being identical. It
        // also means that Settings has to remain a plain type that may be cleared this way.
        std::memset(s.get(), 0, sizeof(*s));
        // An inferred case starts as an "other element" feature, so featureType appears in its
        // fields only if reading moved it away from that. INFERRED itself is not stored in the
        // record.
        s->featureType = type == INFERRED ? FEATURE_TYPE_ELEMENT : type;
        // describe() has no line for this field, so a change to it does not show in the expected
        // fields.
        s->keyinOrder = -1;
        // With 3 here a text feature rebuilds without a placement line, as "tw=2.0000;" alone
        // shows. Linear features start at tool 0, which rebuilds to "place smartline;".
        s->textPlaceTool = 3;
        s->symbology.elmType = 99;
        return s;
    }
    // Pairs the untouched record with the one the key-ins were read into. Both start out
    // identical, so their difference is what the reading did. The unique_ptrs make a Read movable
    // but not copyable.
    struct Read
    {
        std::unique_ptr<Settings> was, now;
        std::string fields() const { return describe(*was, *now); }
    };
    // Builds two equal records and reads the key-ins into one of them. The last two arguments are
    // passed straight through and stay null unless a case replaces characters in numbers.
    static Read read(int type, const char* keyins, bool closedAsLinear = true, const TChar* replaceChars = nullptr,
                     const TChar* replacements = nullptr)
    {
        Read r{fresh(type), fresh(type)};
        // An EXPECT is used because ASSERT macros return without a value and can't stand in a
        // function that returns a Read. After a failure the record is still returned and the
        // caller's comparisons run as well. The wide text is a temporary that lasts until this
        // statement ends.
        EXPECT_EQ(featureKeyin_getDialogFromKeyin(r.now.get(), testSupport::wide(keyins).c_str(), closedAsLinear, false,
                                                  type == INFERRED, replaceChars, replacements),
                  TLLIB_SUCCESS)
            << keyins;
        return r;
    }
    // The settings' key-in text rebuilt, starting from the text they were read from.
    static std::string rebuild(Settings& s, const char* keyins)
    {
        // Clearing the buffer first guarantees a terminator: strncpy copies at most one byte less
        // than the buffer holds, so the last byte stays zero. A longer text would be cut off
        // without notice.
        std::memset(s.keyin, 0, sizeof(s.keyin));
        std::strncpy(s.keyin, keyins, sizeof(s.keyin) - 1);
        // s.keyin is both the text being worked from and the place where the result is written, so
        // the original is gone afterwards. The record is passed as non-const, which is why check()
        // takes the field description before it calls this.
        EXPECT_EQ(featureKeyin_getKeyinFromDialog(&s, s.keyin), TLLIB_SUCCESS) << keyins;
        return s.keyin;
    }
    // EXPECT lets the loop run on after a mismatch, so one run reports every failing row. The
    // key-in text added to the message tells which row it was.
    static void check(const ReadCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const ReadCase& c = cases[i];
            Read r = read(c.type, c.keyins);
            // The fields come before the rebuild, because rebuild() writes to the same record.
            EXPECT_EQ(r.fields(), c.fields) << c.keyins;
            EXPECT_EQ(rebuild(*r.now, c.keyins), c.rebuilt) << c.keyins;
        }
    }
};
}  // namespace

// Level, colour, weight, style, class, graphic group, style scale, annotation
// scale lock and the post-place and on-reset actions.
TEST_F(KeyinRead, CommonWords)
{
    // The colour 10,20,30 is kept twice: as separate components and as one number, 17437726, which
    // is 0x010A141E. From the top, its bytes are 1, 10, 20 and 30. ByLevel is stored as
    // 4294967295, all 32 bits set, and turns back into the word when rebuilt. The level "Nowhere"
    // is not in the design loaded by SetUp(), yet its name is kept and written back unchanged.
    const ReadCase cases[] = {
        {FEATURE_TYPE_LINEAR, "lv=Walls;", "levelToggle=1 levelName=\"Walls\"", "lv=Walls;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "active level Roads;", "levelToggle=1 levelName=\"Roads\"",
         "lv=Roads;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "lv=Nowhere;", "levelToggle=1 levelName=\"Nowhere\"", "lv=Nowhere;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "co=3;", "colourToggle=1 colour=3", "co=3;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "active color 10,20,30;",
         "colourToggle=1 colour=17437726 colourRgb[0]=10 colourRgb[1]=20 colourRgb[2]=30",
         "active color 10,20,30;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "co=ByLevel;", "colourToggle=1 colour=4294967295", "co=ByLevel;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "wt=4;", "weightToggle=1 weight=4", "wt=4;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "active weight 2;", "weightToggle=1 weight=2", "wt=2;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "lc=2;", "lineStyleToggle=1 lineStyle=\"2\"", "lc=2;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "active style ByLevel;", "lineStyleToggle=1 lineStyle=\"(0) ByLevel\"",
         "lc=ByLevel;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "lc=\"Dash;Dot\";", "lineStyleToggle=1 lineStyle=\"Dash;Dot\"",
         "lc=\"Dash;Dot\";\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "active class construction;", "classToggle=1 elmClass=2",
         "active class Construction;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "active graphicgroup 12;", "graphicGroupToggle=1 graphicGroup=12",
         "active graphicgroup 12;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "linestyle scale 2.5;", "lineStyleScaleToggle=1 lineStyleScale=2.5",
         "linestyle scale 2.500000;\nplace smartline;\n"},
        {FEATURE_TYPE_TEXT, "lock useannotationscale on;", "annotationScaleLockToggle=1 hasAnnotationScale=1",
         "lock useannotationscale on;\n"},
        {FEATURE_TYPE_TEXT, "lock useannotationscale off;", "annotationScaleLockToggle=1",
         "lock useannotationscale off;\n"},
        {FEATURE_TYPE_LINEAR, "Trelvamond DraftCmd PostPlaceCmd mdl load app;",
         "postPlaceMode=1 postPlaceText=\"mdl load app\" postPlaceToggle=1",
         "Trelvamond DraftCmd PostPlaceCmd mdl load app;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "Trelvamond DraftCmd PostPlaceOrResetCmd Trelvamond Draft Roads.Kerb;",
         "postPlaceMode=2 postPlaceText=\"Roads.Kerb\" postPlaceToggle=1 postPlaceOnReset=1",
         "Trelvamond DraftCmd PostPlaceOrResetCmd Trelvamond Draft Roads.Kerb;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "Trelvamond DraftCmd PostPlaceLater;", "", "place smartline;\n"},
        {FEATURE_TYPE_LINEAR, "Trelvamond DraftCmd OnResetRestart;", "resetMode=3 resetToggle=1",
         "Trelvamond DraftCmd OnResetRestart;\nplace smartline;\n"},
        {FEATURE_TYPE_LINEAR, "Trelvamond DraftCmd OnResetCmd choose element;",
         "resetText=\"choose element\" resetToggle=1",
         "Trelvamond DraftCmd OnResetCmd choose element;\nplace smartline;\n"},
    };
    // A semicolon inside quotes does not end a key-in, so "Dash;Dot" stays one style name and gets
    // its quotes back. The unknown PostPlaceLater command sets nothing and, unlike other unmatched
    // key-ins, does not become the placement key-in either. PostPlaceOrResetCmd stores just
    // "Roads.Kerb" with mode 2, and the command words in front of the name are added again on
    // rebuilding. OnResetCmd leaves resetMode at 0, so its text and toggle are what show.
    check(cases, std::size(cases));
}

// Text style, colour, font, sizes, spacing, slant, the constraint text and
// its case, origin and offset, favourites, angles and text tools.
TEST_F(KeyinRead, TextWords)
{
    // noteColourDiffers compares the text colour with the element colour: 5 against 3 sets it, 3
    // against 3 does not. An offset needs two numbers and at least one that isn't zero, so "1.5"
    // alone and "0 0" set nothing. Regex mode 2 is accepted while 6 is ignored. A match or suggest
    // text puts the mode back to 0, even after an earlier "regex 2". Doubled quotes inside a
    // quoted text stand for one quote.
    const ReadCase cases[] = {
        {FEATURE_TYPE_TEXT, "textstyle active Notes;", "textStyleToggle=1 textStyle=\"Notes\"",
         "textstyle active Notes;\n"},
        {FEATURE_TYPE_TEXT, "textstyle active ;", "placeKeyin=\"textstyle active \"", "textstyle active ;\n"},
        {FEATURE_TYPE_TEXT, "textstyle nostyle;", "textStyleToggle=1 textStyle=\"Style (none)\"",
         "textstyle nostyle;\n"},
        {FEATURE_TYPE_TEXT, "co=3;textstyle color 5;",
         "colourToggle=1 textColourToggle=1 colour=3 textColour=5 noteColourDiffers=1", "co=3;\ntextstyle color 5;\n"},
        {FEATURE_TYPE_TEXT, "co=3;textstyle color 3;", "colourToggle=1 textColourToggle=1 colour=3 textColour=3",
         "co=3;\ntextstyle color 3;\n"},
        {FEATURE_TYPE_TEXT, "textstyle color 5;", "textColourToggle=1 textColour=5", "textstyle color 0;\n"},
        {FEATURE_TYPE_TEXT, "ft=3;", "fontToggle=1 fontName=\"3\"", "ft=3;\n"},
        {FEATURE_TYPE_TEXT, "active font Arial;", "fontToggle=1 fontName=\"Arial\"", "ft=Arial;\n"},
        {FEATURE_TYPE_TEXT, "tw=2;", "textWidthToggle=1 textWidth=2", "tw=2.0000;\n"},
        {FEATURE_TYPE_TEXT, "active txheight 3.5;", "textHeightToggle=1 textHeight=3.5", "th=3.5000;\n"},
        {FEATURE_TYPE_TEXT, "active txsize 2;", "textWidthToggle=1 textHeightToggle=1 textWidth=2 textHeight=2",
         "tx=2.0000;\n"},
        {FEATURE_TYPE_TEXT, "lspace exact;", "lineSpacingToggle=1", "lspace Exact;\nls=0.0000;\n"},
        {FEATURE_TYPE_TEXT, "lspace automatic;ls=1.5;", "lineSpacingToggle=1 lineSpacing=1.5 lineSpacingType=1",
         "lspace Automatic;\nls=1.5000;\n"},
        {FEATURE_TYPE_TEXT, "active line space 0.5;", "lineSpacingToggle=1 lineSpacing=0.5",
         "lspace Exact;\nls=0.5000;\n"},
        {FEATURE_TYPE_TEXT, "slant=12.5;", "slantToggle=1 textSlant=12.5", "slant=12.5;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string regex 2;", "textStringRegex=2", ""},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string regex 6;", "", ""},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string case 3;", "textStringCase=3 textStringCaseToggle=1",
         "Trelvamond draftcmd string case 3;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string match ABC;",
         "textStringToggle=1 textStringMatch=1 textString=\"ABC\"",
         "Trelvamond draftcmd string regex 0;\nTrelvamond draftcmd string match ABC;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string regex 2;Trelvamond draftcmd string suggest abc;",
         "textStringToggle=1 textString=\"abc\"",
         "Trelvamond draftcmd string regex 0;\nTrelvamond draftcmd string suggest abc;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string match ;", "", ""},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string match \"a \"\"quoted\"\" word\";",
         "textStringToggle=1 textStringMatch=1 textString=\"a \"quoted\" word\"",
         "Trelvamond draftcmd string regex 0;\nTrelvamond draftcmd string match a \"quoted\" word;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string origin 4;", "textStringOrigin=4",
         "Trelvamond draftcmd string origin 4;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string offset 1.5 -2;",
         "textStringOffsetX=1.5 textStringOffsetY=-2 textStringOffsetToggle=1",
         "Trelvamond draftcmd string offset 1.5000 -2.0000;\n"},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string offset 0 0;", "", ""},
        {FEATURE_TYPE_TEXT, "Trelvamond draftcmd string offset 1.5;", "", ""},
        {FEATURE_TYPE_TEXT, "texteditor addfavorite Kerb note;", "textFavouriteToggle=1 textFavourite=\"Kerb note\"",
         "texteditor addfavorite Kerb note;\n"},
        {FEATURE_TYPE_TEXT, "texteditor addfavorite ;", "", ""},
        {FEATURE_TYPE_TEXT, "active angle FlipText;", "normalisedAngleToggle=1", "active angle FlipText;\n"},
        {FEATURE_TYPE_TEXT, "active angle 30;", "angleToggle=1 angleZ=30", "aa=30.00;\n"},
        {FEATURE_TYPE_TEXT, "aa=45;aax=10;aay=20;",
         "rotationXToggle=1 rotationYToggle=1 angleToggle=1 angleX=10 angleY=20 angleZ=45",
         "aax=10.00;\naay=20.00;\naa=45.00;\n"},
        {FEATURE_TYPE_TEXT, "active angle pt2;", "placeKeyin=\"active angle pt2\"", "active angle pt2;\n"},
        {FEATURE_TYPE_TEXT, "place dialogtext icon;", "textPlaceTool=0", "place dialogtext icon;\n"},
        {FEATURE_TYPE_TEXT, "place node;", "textPlaceTool=6", "place node icon;\n"},
        {FEATURE_TYPE_LINEAR, "place text;", "placeKeyin=\"place text\"", "place text;\n"},
    };
    // Equal width and height from txsize are joined into one "tx=" line. Any spacing key-in
    // rebuilds to a pair of lines, so "lspace exact;" also gives "ls=0.0000;". The angles come
    // back in the order aax, aay, aa, whatever order they were read in. An empty style name or an
    // angle that isn't a number makes the whole key-in the placement key-in, while an empty match
    // text or favourite is dropped.
    check(cases, std::size(cases));
}

// Dimension style, annotation scale, symbology, extension lines,
// terminators and their symbols, text placement and frames, sizes, margins
// and the dimension tools.
TEST_F(KeyinRead, DimensionWords)
{
    // Colour, weight, line style and level of a dimension are kept in the common fields, so they
    // rebuild to two lines each: "dimension color 4;" gives "co=4;" and "dimension color 4;".
    // "dimstyle active none;" stores the name without the toggle and rebuilds to nothing, whereas
    // "dimstyle nostyle;" sets both. "ld=active;" sets the toggle with an empty level name and
    // also rebuilds to nothing.
    const ReadCase cases[] = {
        {FEATURE_TYPE_DIMENSION, "dimstyle active Metric;", "dimStyleToggle=1 dimStyle=\"Metric\"",
         "dimstyle active Metric;\n"},
        {FEATURE_TYPE_DIMENSION, "dimstyle active none;", "dimStyle=\"Style (none)\"", ""},
        {FEATURE_TYPE_DIMENSION, "dimstyle active ;", "placeKeyin=\"dimstyle active \"", "dimstyle active ;\n"},
        {FEATURE_TYPE_DIMENSION, "dimstyle nostyle;", "dimStyleToggle=1 dimStyle=\"Style (none)\"",
         "dimstyle nostyle;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension annoscale off;", "annotationScaleOverrideToggle=1",
         "dimension annoscale off;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension annoscale 2.5;",
         "annotationScaleOverrideToggle=1 dimUseStyleAnnotationScale=1 dimAnnotationScale=2.5",
         "dimension annoscale 2.5000;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension color 4;", "colourToggle=1 colour=4", "co=4;\ndimension color 4;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension weight 3;", "weightToggle=1 weight=3", "wt=3;\ndimension weight 3;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension style 2;", "lineStyleToggle=1 lineStyle=\"2\"",
         "lc=2;\ndimension style 2;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension font 3;", "dimFontToggle=1 dimFont=\"3\"", "dimension text font 3;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text font Arial;", "dimFontToggle=1 dimFont=\"Arial\"",
         "dimension text font Arial;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension level Walls;", "levelToggle=1 levelName=\"Walls\"",
         "lv=Walls;\ndimension setlevel Walls;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension setlevel Roads;", "levelToggle=1 levelName=\"Roads\"",
         "lv=Roads;\ndimension setlevel Roads;\n"},
        {FEATURE_TYPE_DIMENSION, "ld=active;", "levelToggle=1", ""},
        {FEATURE_TYPE_DIMENSION, "dimension stackoffset 0.5;", "stackOffsetToggle=1 dimStackOffset=0.5",
         "dimension stackoffset 0.5;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text color 6;", "dimTextColourToggle=1 dimTextColour=6",
         "dimension text color 6;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text weight 1;", "dimTextWeightToggle=1 dimTextWeight=1",
         "dimension text weight 1;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension color 2;", "extensionColourToggle=1 dimExtLineColour=2",
         "dimension extension color 2;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension weight 2;", "extensionWeightToggle=1 dimExtLineWeight=2",
         "dimension extension weight 2;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension style 3;", "extensionStyleToggle=1 dimExtLineStyle=\"3\"",
         "dimension extension style 3;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension offset 0.25;", "extensionOffsetToggle=1 dimExtLineOffset=0.25",
         "dimension extension offset 0.25;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension on;", "extensionLinesToggle=1 dimExtLinesShown=1",
         "dimension extension on;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension off;", "extensionLinesToggle=1", "dimension extension off;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension extension extent 0.125;",
         "extensionExtensionToggle=1 dimExtLineExtend=0.125", "dimension extension extent 0.125;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator orientterm 2;", "terminatorFitToggle=1 dimFitOption=2",
         "dimension terminator orientterm 2;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator orienthead 1;", "arrowHeadToggle=1 dimArrowhead=1",
         "dimension terminator orienthead 1;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator width 0.5;", "terminatorWidthToggle=1 dimTermWidth=0.5",
         "dimension terminator width 0.5;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator height 0.25;", "terminatorHeightToggle=1 dimTermHeight=0.25",
         "dimension terminator height 0.25;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator minleader 1.5;", "minimumLeaderToggle=1 dimMinLeader=1.5",
         "dimension terminator minleader 1.5;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator color 7;", "terminatorColourToggle=1 dimTermColour=7",
         "dimension terminator color 7;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator weight 2;", "terminatorWeightToggle=1 dimTermWeight=2",
         "dimension terminator weight 2;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension terminator style 1;", "terminatorStyleToggle=1 dimTermStyle=\"1\"",
         "dimension terminator style 1;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension symbol arrow cell ARROW;dimension symbol UniformScale on;",
         "arrowSymbolToggle=1 arrowSymbol.symbolType=2 arrowSymbol.symbolCell=\"ARROW\" dimTermCellScale=1",
         "dimension symbol arrow cell ARROW;\ndimension symbol UniformScale on;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension symbol note char x;dimension symbol note font 3;",
         "noteSymbolToggle=1 noteSymbol.symbolType=1 noteSymbol.symbolChar=120 noteSymbol.symbolFont=3",
         "dimension symbol note char x;\ndimension symbol note font 3;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text orient 2;", "textOrientationToggle=1 dimTextHorizontal=2",
         "dimension text orient 2;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text location 3;", "textLocationToggle=1 dimTextLocation=3",
         "dimension text location 3;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text just centerright;", "dimJustificationToggle=1 dimTextJustification=4",
         "dimension text just centerright;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension justification left;", "dimJustificationToggle=1 dimTextJustification=1",
         "dimension text just left;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text capsule on;", "textFrameToggle=1 dimTextFrame=2",
         "dimension text capsule on;\ndimension text box off;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text capsule off;dimension text box on;",
         "textFrameToggle=1 dimTextFrame=1", "dimension text capsule off;\ndimension text box on;\n"},
        {FEATURE_TYPE_DIMENSION, "dimstyleset notes frame box;", "notesTextFrameToggle=1 dimNoteFrame=2",
         "dimstyleset notes frame Box;\n"},
        {FEATURE_TYPE_DIMENSION, "dimstyleset notes frame nosuchframe;", "", ""},
        {FEATURE_TYPE_DIMENSION, "dimension text width 2;dimension text height 3;",
         "dimTextWidthToggle=1 dimTextHeightToggle=1 dimTextHeight=3 dimTextWidth=2",
         "dimension text width 2.0;\ndimension text height 3.0;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text textstyle Notes;", "textStyleToggle=1 textStyle=\"Notes\"",
         "dimension text textstyle Notes;\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text textstyle Style (none);",
         "textStyleToggle=1 textStyle=\"Style (none)\"", "dimension text textstyle Style (none);\n"},
        {FEATURE_TYPE_DIMENSION, "dimension text margin 0.5;dimension text verticalmargin 0.25;",
         "leftMarginToggle=1 lowerMarginToggle=1 dimTextMarginH=0.5 dimTextMarginV=0.25",
         "dimension text margin 0.5;\ndimension text verticalmargin 0.25;\n"},
        {FEATURE_TYPE_DIMENSION, "dimcreate linear single;", "dimensionPlaceTool=9", "dimcreate linear single;\n"},
        {FEATURE_TYPE_LINEAR, "dimension radius;", "placeKeyin=\"dimension radius\"", "dimension radius;\n"},
    };
    // The text frame is a single value, 2 for capsule and 1 for box, but it is written as two
    // lines, one switched on and the other off. Two key-ins may fill one symbol: "char x" gives
    // type 1 with character code 120, and "font 3" adds the font. Sizes lose their trailing zeros
    // but keep one decimal, so 2 becomes "2.0" and 0.25 stays as it is. An unknown frame name is
    // dropped.
    check(cases, std::size(cases));
}

// Placement tools are read only in features of their own type (linear and
// shape tools in either); elsewhere they become the placement key-in.
TEST_F(KeyinRead, PlacementTools)
{
    // Linear and shape features share linearPlaceTool, so "place line;" in a shape feature sets
    // tool 8 there. In a hatch feature the same words are no tool of its own and are kept as text.
    // Hatch tools also set patternKind: crosshatch gives 1 and pattern gives 2, while a plain
    // hatch leaves it at 0.
    const ReadCase cases[] = {
        {FEATURE_TYPE_SOLID, "place cone;", "solidPlaceTool=1", "place cone;\n"},
        {FEATURE_TYPE_LINEAR, "place sphere;", "placeKeyin=\"place sphere\"", "place sphere;\n"},
        {FEATURE_TYPE_HATCH, "crosshatch element;", "hatchPlaceTool=10 patternKind=1", "crosshatch element;\n"},
        {FEATURE_TYPE_HATCH, "pattern area flood;", "hatchPlaceTool=19 patternKind=2", "pattern area flood;\n"},
        {FEATURE_TYPE_TEXT, "hatch fence;", "placeKeyin=\"hatch fence\"", "hatch fence;\n"},
        {FEATURE_TYPE_LINEAR, "place arc;", "linearPlaceTool=1", "place arc;\n"},
        {FEATURE_TYPE_SHAPE, "place line;", "linearPlaceTool=8", "place line;\n"},
        {FEATURE_TYPE_HATCH, "place line;", "placeKeyin=\"place line\"", "place line;\n"},
        {FEATURE_TYPE_SHAPE, "place bspline;", "linearPlaceTool=3", "place bspline;\n"},
        {FEATURE_TYPE_LINEAR, "place block;", "linearPlaceTool=2", "place block;\n"},
        {FEATURE_TYPE_NOTE, "notemode callout;", "notePlaceTool=2", "notemode callout;place note;\n"},
        {FEATURE_TYPE_TEXT, "notemode note;", "placeKeyin=\"notemode note\"", "notemode note;\n"},
    };
    // A note tool rebuilds to two key-ins on one line, "notemode callout;place note;", where other
    // results put a line break after each key-in.
    check(cases, std::size(cases));
}

// Active cells by usage, placement mode, interactivity and origin, cell
// libraries, scales and the cell choosers.
TEST_F(KeyinRead, CellWords)
{
    // The key-in that names the cell also sets cellUsage: ac and ar leave it at 0, ap gives 1, pt
    // 2, lt 3 and the compound cell 4. cellFlags is 16 for absolute and 32 for relative placement,
    // and "place cell interactive;" after "ac=DOOR;" takes the 16 away again. Cell and library
    // names are trimmed, so " DOOR " becomes "DOOR". In a linear feature "ac=DOOR;" fills cellName
    // but sets no toggle, so the text is rebuilt from placeKeyin.
    const ReadCase cases[] = {
        {FEATURE_TYPE_CELL, "ac=DOOR;", "cellNameToggle=1 cellName=\"DOOR\" cellFlags=16",
         "ac=DOOR;\nTrelvamond draftcmd SelectCell Regex 0;\nplace cell absolute;\n"},
        {FEATURE_TYPE_CELL, "ar= DOOR ;", "cellNameToggle=1 cellName=\"DOOR\" cellFlags=32",
         "ar=DOOR;\nTrelvamond draftcmd SelectCell Regex 0;\nplace cell relative;\n"},
        {FEATURE_TYPE_CELL, "active cell WINDOW;", "cellNameToggle=1 cellName=\"WINDOW\" cellFlags=16",
         "ac=WINDOW;\nTrelvamond draftcmd SelectCell Regex 0;\nplace cell absolute;\n"},
        {FEATURE_TYPE_LINEAR, "ac=DOOR;", "placeKeyin=\"ac=DOOR\" cellName=\"DOOR\"", "ac=DOOR;\n"},
        {FEATURE_TYPE_CELL, "ap=BRICK;", "cellUsage=1 cellNameToggle=1 cellName=\"BRICK\" cellFlags=16",
         "ap=BRICK;\nTrelvamond draftcmd SelectCell Regex 0;\npattern area;\n"},
        {FEATURE_TYPE_CELL, "pa=30;", "cellUsage=1 angleToggle=1 angleZ=30", "pa=30.00;\npattern area;\n"},
        {FEATURE_TYPE_CELL, "pt=DOT;", "cellUsage=2 cellNameToggle=1 cellName=\"DOT\" cellFlags=16",
         "pt=DOT;\nTrelvamond draftcmd SelectCell Regex 0;\nplace point;\n"},
        {FEATURE_TYPE_CELL, "active point DOT;", "cellUsage=2 cellNameToggle=1 cellName=\"DOT\" cellFlags=16",
         "pt=DOT;\nTrelvamond draftcmd SelectCell Regex 0;\nplace point;\nactive point DOT;\n"},
        {FEATURE_TYPE_CELL, "lt=ARROW;", "cellUsage=3 cellNameToggle=1 cellName=\"ARROW\" cellFlags=16",
         "lt=ARROW;\nTrelvamond draftcmd SelectCell Regex 0;\nplace terminator;\n"},
        {FEATURE_TYPE_CELL, "active terminator ARROW;", "cellUsage=3 cellNameToggle=1 cellName=\"ARROW\" cellFlags=16",
         "lt=ARROW;\nTrelvamond draftcmd SelectCell Regex 0;\nplace terminator;\nactive terminator ARROW;\n"},
        {FEATURE_TYPE_CELL, "tfset active ccell PIPE;", "cellUsage=4 cellNameToggle=1 cellName=\"PIPE\" cellFlags=16",
         "tfset active ccell PIPE;\nTrelvamond draftcmd SelectCell Regex 0;\ntfplace compound cell;\n"},
        {FEATURE_TYPE_LINEAR, "lt=ARROW;", "placeKeyin=\"lt=ARROW\"", "lt=ARROW;\n"},
        {FEATURE_TYPE_CELL, "Trelvamond DraftCmd PlaceCell Interactive OFF;", "", "place cell icon;\n"},
        {FEATURE_TYPE_CELL, "Trelvamond DraftCmd PlaceCell Interactive ON;", "placeCellInteractiveToggle=1",
         "Trelvamond DraftCmd PlaceCell Interactive 0;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "Trelvamond DraftCmd PlaceCell Interactive 2;",
         "placeCellInteractive=2 placeCellInteractiveToggle=1",
         "Trelvamond DraftCmd PlaceCell Interactive 2;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "Trelvamond DraftCmd PlaceCell Origin 3;", "placeCellOrigin=3",
         "place cell icon;\nTrelvamond DraftCmd PlaceCell Origin 3;\n"},
        {FEATURE_TYPE_CELL, "rc=doors.cel;", "cellLibraryToggle=1 cellLibrary=\"doors.cel\"",
         "rc=doors.cel;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "attach library  furniture.cel ;", "cellLibraryToggle=1 cellLibrary=\"furniture.cel\"",
         "rc=furniture.cel;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "tfset active celllib pipes.cel;", "cellLibraryToggle=1 cellLibrary=\"pipes.cel\"",
         "rc=pipes.cel;\nplace cell icon;\n"},
        {FEATURE_TYPE_LINEAR, "rc=doors.cel;", "placeKeyin=\"rc=doors.cel\" cellLibrary=\"doors.cel\"",
         "rc=doors.cel;\n"},
        {FEATURE_TYPE_CELL, "as=2;",
         "cellScaleXToggle=1 cellScaleYToggle=1 cellScaleZToggle=1 cellScale[0]=2 cellScale[1]=2 cellScale[2]=2",
         "as=2.0000;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "ts=3;",
         "cellScaleXToggle=1 cellScaleYToggle=1 cellScaleZToggle=1 cellScale[0]=3 cellScale[1]=3 cellScale[2]=3",
         "as=3.0000;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "active scale 1.5;",
         "cellScaleXToggle=1 cellScaleYToggle=1 cellScaleZToggle=1 cellScale[0]=1.5 cellScale[1]=1.5 cellScale[2]=1.5",
         "as=1.5000;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "xs=2;ys=3;zs=4;",
         "cellScaleXToggle=1 cellScaleYToggle=1 cellScaleZToggle=1 cellScale[0]=2 cellScale[1]=3 cellScale[2]=4",
         "xs=2.0000;\nys=3.0000;\nzs=4.0000;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "active xscale 2;active yscale 2;active zscale 2;",
         "cellScaleXToggle=1 cellScaleYToggle=1 cellScaleZToggle=1 cellScale[0]=2 cellScale[1]=2 cellScale[2]=2",
         "as=2.0000;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "kts place cellwithtype;", "cellUsage=5", "kts place cellwithtype;\n"},
        {FEATURE_TYPE_CELL, "place cell icon;", "", "place cell icon;\n"},
        {FEATURE_TYPE_CELL, "place cell interactive absolute;", "placeCellInteractiveToggle=1 cellFlags=16",
         "Trelvamond DraftCmd PlaceCell Interactive 0;\nplace cell absolute;\n"},
        {FEATURE_TYPE_CELL, "place cell relative;", "cellFlags=32", "place cell relative;\n"},
        {FEATURE_TYPE_CELL, "ac=DOOR;place cell interactive;", "cellNameToggle=1 cellName=\"DOOR\"",
         "ac=DOOR;\nTrelvamond draftcmd SelectCell Regex 0;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "tfplace compound cell;", "cellUsage=4 cellFlags=16", "tfplace compound cell;\n"},
        {FEATURE_TYPE_CELL, "mdl load cellsel;", "chooseCellMode=1",
         "cellsel clear;mdl load cellsel;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "cellsel clear;", "chooseCellMode=1",
         "cellsel clear;mdl load cellsel;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "mdl keyin cellsel cellsel file open doors.cel;",
         "chooseCellMode=1 chooseCellFromFile=1 cellSelectorFile=\"doors.cel\"",
         "mdl keyin cellsel cellsel file open doors.cel;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "cellsel file open  windows.cel ;",
         "chooseCellMode=1 chooseCellFromFile=1 cellSelectorFile=\"windows.cel\"",
         "mdl keyin cellsel cellsel file open windows.cel;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "Trelvamond draftcmd SelectCell Regex 2;", "cellNameRegex=2", "place cell icon;\n"},
        {FEATURE_TYPE_CELL, "Trelvamond draftcmd selectcell dialog;", "chooseCellMode=2",
         "Trelvamond draftcmd selectcell dialog;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "orvalith draftcmd selectcell;", "chooseCellMode=2",
         "Trelvamond draftcmd selectcell dialog;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "show library;", "chooseCellMode=3", "show library;\nplace cell icon;\n"},
        {FEATURE_TYPE_CELL, "tfdialog compound cell;", "chooseCellMode=4",
         "tfdialog compound cell;\nplace cell icon;\n"},
    };
    // Three equal scales are joined into one "as=" line, even when they were read as separate x, y
    // and z key-ins; 2, 3 and 4 stay as xs, ys and zs. The cell choosers use chooseCellMode 1 to
    // 4, and either half of the cellsel pair rebuilds to both halves. The regex mode is written
    // back next to a cell name, so "SelectCell Regex 2;" without a name leaves just the placement
    // line.
    check(cases, std::size(cases));
}

// Pattern cell, angles, distances and scale (hatch features only), fill
// and fill colour.
TEST_F(KeyinRead, HatchAndFillWords)
{
    // The same "ap=BRICK;" fills patternCell in a hatch feature and cellName in a cell feature, so
    // the type decides which field is used. A second angle or distance is always stored, but a
    // plain hatch writes back the first alone: "pa=30,60;hatch;" rebuilds to "pa=30.00000;", while
    // the crosshatch case keeps both distances.
    const ReadCase cases[] = {
        {FEATURE_TYPE_HATCH, "ap=BRICK;", "patternCellToggle=1 patternCell=\"BRICK\"", "ap=BRICK;\n"},
        {FEATURE_TYPE_HATCH, "active pattern cell BRICK;", "patternCellToggle=1 patternCell=\"BRICK\"", "ap=BRICK;\n"},
        {FEATURE_TYPE_LINEAR, "ap=BRICK;", "placeKeyin=\"ap=BRICK\"", "ap=BRICK;\n"},
        {FEATURE_TYPE_HATCH, "pa=30,60;hatch;", "hatchPlaceTool=1 hatchAngleToggle=1 patternAngle1=30 patternAngle2=60",
         "pa=30.00000;\nhatch icon;\n"},
        {FEATURE_TYPE_HATCH, "active pattern angle 45;", "hatchAngleToggle=1 patternAngle1=45", "pa=45.00000;\n"},
        {FEATURE_TYPE_LINEAR, "pa=30;", "placeKeyin=\"pa=30\"", "pa=30;\n"},
        {FEATURE_TYPE_HATCH, "pd=0.5,0.25;crosshatch icon;",
         "hatchPlaceTool=9 hatchSpacingToggle=1 patternKind=1 patternSpacing1=0.5 patternSpacing2=0.25",
         "pd=0.50000,0.25000;\ncrosshatch icon;\n"},
        {FEATURE_TYPE_HATCH, "active pattern delta 1;", "hatchSpacingToggle=1 patternSpacing1=1", "pd=1.00000;\n"},
        {FEATURE_TYPE_LINEAR, "pd=1;", "placeKeyin=\"pd=1\"", "pd=1;\n"},
        {FEATURE_TYPE_HATCH, "ps=2;", "patternScaleToggle=1 patternScale=2", "ps=2.00000;\n"},
        {FEATURE_TYPE_HATCH, "active pattern scale 0.5;", "patternScaleToggle=1 patternScale=0.5", "ps=0.50000;\n"},
        {FEATURE_TYPE_SHAPE, "active fill on;", "fillToggle=1 isFilled=1", "active fill on;\n"},
        {FEATURE_TYPE_SHAPE, "active fill off;", "fillToggle=1", "active fill off;\n"},
        {FEATURE_TYPE_SHAPE, "active fill on;active fillcolor 5;",
         "fillToggle=1 fillColourToggle=1 fillColour=5 isFilled=1", "active fill on;\nactive fillcolor 5;\n"},
        {FEATURE_TYPE_LINEAR, "active fill on;", "fillToggle=1 isFilled=1", "active fill on;\nplace smartline;\n"},
    };
    // Fill words are read in linear features as well as in shapes. In both, the fill state is
    // rebuilt from fillToggle and isFilled and not kept as a placement key-in.
    check(cases, std::size(cases));
}

// Key-ins that no setting stands for: the first of them for types with
// placement tools (the tool byte cleared), all of them for the others;
// nothing when a tool key-in of the feature's own type was read.
TEST_F(KeyinRead, OtherKeyinsBecomeThePlacementKeyin)
{
    // Once placeKeyin is set, the linear, shape and other tool-based rows no longer get their
    // default tool line: "mdl load app;" comes back alone, without "place smartline;". A cell
    // feature keeps its placement line and puts the extra key-in after it.
    const ReadCase cases[] = {
        {FEATURE_TYPE_LINEAR, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
        {FEATURE_TYPE_SHAPE, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
        {FEATURE_TYPE_SOLID, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
        {FEATURE_TYPE_HATCH, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
        {FEATURE_TYPE_NOTE, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
        {FEATURE_TYPE_DIMENSION, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
        {FEATURE_TYPE_CELL, "mdl load app;co=3;place cell icon;", "placeKeyin=\"mdl load app\" colourToggle=1 colour=3",
         "co=3;\nplace cell icon;\nmdl load app;\n"},
        {FEATURE_TYPE_ELEMENT, "mdl load app;choose element;", "placeKeyin=\"mdl load app;choose element\"",
         "mdl load app;\nchoose element;\n"},
        {FEATURE_TYPE_LINEAR, "mdl load app;place line;", "linearPlaceTool=8", "place line;\n"},
    };
    // The element row joins its key-ins with a semicolon in placeKeyin and rebuilds them on
    // separate lines. In the last row "place line;" is a tool of the linear feature, so the
    // earlier "mdl load app" is given up and does not return in the rebuilt text.
    check(cases, std::size(cases));
}

// With type inference the type follows the key-ins as they are read (a
// rule that needs a type sees the type inferred so far), then the whole
// text's placement words decide.
TEST_F(KeyinRead, TypeInferredWhileReading)
{
    // The order of the key-ins matters. In "ap=BRICK;place cell icon;" the type is not yet cell
    // when ap is read, so the name goes to patternCell; the placement words then make it a cell
    // feature, whose rebuilt text has no pattern cell. In "pt=DOT;place cell icon;" the second
    // key-in clears the absolute flag that pt sets on its own, so no cellFlags word appears.
    const ReadCase cases[] = {
        {INFERRED, "ft=Arial;ac=DOOR;",
         "featureType=0 fontToggle=1 cellNameToggle=1 cellName=\"DOOR\" cellFlags=16 fontName=\"Arial\"",
         "ac=DOOR;\nTrelvamond draftcmd SelectCell Regex 0;\nplace cell absolute;\nft=Arial;\n"},
        {INFERRED, "pd=0.5;", "featureType=8 hatchSpacingToggle=1 patternSpacing1=0.5", "pd=0.50000;\n"},
        {INFERRED, "pt=DOT;place cell icon;", "featureType=0 cellUsage=2 cellNameToggle=1 cellName=\"DOT\"",
         "pt=DOT;\nTrelvamond draftcmd SelectCell Regex 0;\nplace point;\n"},
        {INFERRED, "ap=BRICK;place cell icon;", "featureType=0 patternCellToggle=1 patternCell=\"BRICK\"",
         "place cell icon;\n"},
        {INFERRED, "dimstyle active Metric;dimcreate angular size;",
         "featureType=6 dimensionPlaceTool=16 dimStyleToggle=1 dimStyle=\"Metric\"",
         "dimstyle active Metric;\ndimcreate angular size;\n"},
        {INFERRED, "lspace exact;place node;", "featureType=3 textPlaceTool=6 lineSpacingToggle=1",
         "lspace Exact;\nls=0.0000;\nplace node icon;\n"},
        {INFERRED, "notemode note;th=2;", "featureType=3 notePlaceTool=1 textHeightToggle=1 textHeight=2",
         "th=2.0000;\nnotemode note;\n"},
        {INFERRED, "place cone;", "featureType=9 solidPlaceTool=1", "place cone;\n"},
        {INFERRED, "mdl load app;", "placeKeyin=\"mdl load app\"", "mdl load app;\n"},
    };
    // "notemode note;th=2;" ends as type 3, the same number as the "place node;" row, because the
    // later height key-in moves the type on while the note tool already read is kept. The last row
    // lists no featureType, since the text implies no type and the record keeps the one it started
    // with.
    check(cases, std::size(cases));
}

// The placement words of the whole text decide the type, first group first;
// without any, the type of the last key-in that implied one stays, and a
// text that implies none is an "other element" feature.
TEST_F(KeyinRead, TypeFromThePlacementWords)
{
    // Rows come in groups. "place circle;" appears twice because closedAsLinear decides whether a
    // closed shape counts as linear or shape. "place point;place cell icon;" is linear, since the
    // linear words are tried before the cell words. The final two rows hold the same key-ins in
    // opposite order and get different types, which shows that the last one wins when there are no
    // placement words.
    struct
    {
        const char* keyins;
        bool closedAsLinear;
        int type;
    } cases[] = {
        {"place arc;", true, FEATURE_TYPE_LINEAR},
        {"x place lstring y;", true, FEATURE_TYPE_LINEAR},
        {"place circle;", true, FEATURE_TYPE_LINEAR},
        {"place circle;", false, FEATURE_TYPE_SHAPE},
        {"place point;place cell icon;", true, FEATURE_TYPE_LINEAR},
        {"place cell icon;", true, FEATURE_TYPE_CELL},
        {"pattern area;", true, FEATURE_TYPE_CELL},
        {"show library;", true, FEATURE_TYPE_CELL},
        {"place terminator;", true, FEATURE_TYPE_CELL},
        {"place tags;", true, FEATURE_TYPE_TEXT},
        {"wordprocessor place;", true, FEATURE_TYPE_TEXT},
        {"dimension angle lines;", true, FEATURE_TYPE_DIMENSION},
        {"dimension centre;", true, FEATURE_TYPE_DIMENSION},
        {"place hatch;", true, FEATURE_TYPE_HATCH},
        {"place note;", true, FEATURE_TYPE_NOTE},
        {"notemode note;", true, FEATURE_TYPE_NOTE},
        {"place slab;", true, FEATURE_TYPE_SOLID},
        {"terrainmodel import landxml;", true, FEATURE_TYPE_SOLID},
        {"choose element;", true, FEATURE_TYPE_ELEMENT},
        {"co=3;", true, FEATURE_TYPE_ELEMENT},
        {"ft=Arial;", true, FEATURE_TYPE_TEXT},
        {"dimension annoscale off;", true, FEATURE_TYPE_DIMENSION},
        {"ps=2;", true, FEATURE_TYPE_HATCH},
        {"rc=doors.cel;", true, FEATURE_TYPE_CELL},
        {"active fill on;", true, FEATURE_TYPE_LINEAR},
        {"active fillcolor 3;", false, FEATURE_TYPE_SHAPE},
        {"ft=Arial;dimstyle nostyle;", true, FEATURE_TYPE_DIMENSION},
        {"dimstyle nostyle;ft=Arial;", true, FEATURE_TYPE_TEXT},
    };
    // The fields and the rebuilt text are not compared here, just the type. The temporary Read
    // lives until the comparison is done, so reaching through its pointer is valid. The message
    // names the closedAsLinear setting because two rows share the same key-in text.
    for (const auto& c : cases)
        EXPECT_EQ(read(INFERRED, c.keyins, c.closedAsLinear).now->featureType, c.type)
            << c.keyins << (c.closedAsLinear ? " (closed shapes linear)" : "");
}

// Numbers are read with the caller's characters replaced (a decimal comma),
// sizes and angles alike; integers are not numbers.
TEST_F(KeyinRead, NumbersWithReplacedCharacters)
{
    // Each comma is read as a point, so "2,5" becomes 2.5 and "12,5" becomes 12.5. The origin is
    // an integer and is read without the replacement, so "3,5" stops at the comma and gives 3.
    Read r = read(FEATURE_TYPE_TEXT, "th=2,5;aa=12,5;Trelvamond draftcmd string origin 3,5;", true, u",", u".");
    EXPECT_EQ(r.fields(), "textStringOrigin=3 textHeightToggle=1 angleToggle=1 textHeight=2.5 angleZ=12.5");
    // Without replacement characters the number ends at the comma and the rest is ignored, which
    // leaves a height of 2.
    r = read(FEATURE_TYPE_TEXT, "th=2,5;");
    EXPECT_EQ(r.fields(), "textHeightToggle=1 textHeight=2");
}

// Null arguments fail; the settings are changed in place, never cleared.
TEST_F(KeyinRead, NullArgumentsAndSettingsKept)
{
    auto s = fresh(FEATURE_TYPE_TEXT);
    // Each null is tested with the other argument valid, so each of the two checks is proved
    // separately.
    EXPECT_EQ(featureKeyin_getDialogFromKeyin(nullptr, u"co=3;", true, false, false, nullptr, nullptr), TLLIB_ERROR);
    EXPECT_EQ(featureKeyin_getDialogFromKeyin(s.get(), nullptr, true, false, false, nullptr, nullptr), TLLIB_ERROR);
    // Stands for a setting made before the reading. The key-in text says nothing about weight, so
    // both the toggle and the value have to survive.
    s->weightToggle = 1;
    s->symbology.weight = 5;
    // The frame and the cell chooser start with values on purpose. If reading kept them,
    // dimTextFrame=2 and chooseCellMode=3 would turn up in the description below.
    s->symbology.dimTextFrame = 2;
    s->chooseCellMode = 3;
    // The comparison is made against a blank record and not against the state before the reading,
    // so the description lists the surviving weight next to the new colour.
    auto was = fresh(FEATURE_TYPE_TEXT);
    // Fatal on failure, because the comparison after it would say nothing useful about a record
    // that was not read.
    ASSERT_EQ(featureKeyin_getDialogFromKeyin(s.get(), u"co=3;", true, false, false, nullptr, nullptr), TLLIB_SUCCESS);
    // The frame and the cell chooser are read afresh every time.
    EXPECT_EQ(describe(*was, *s), "colourToggle=1 weightToggle=1 colour=3 weight=5");
}
