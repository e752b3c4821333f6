// The key-in word tables of feature settings, each way: placement tools,
// post-place and on-reset actions, terminator symbols, justification and
// the cell key-ins.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "featureKeyin.h"
#include "featureTestSupport.h"
#include "mainSettings.h"

using namespace featureTest;

namespace {
// Fixture for the single word tables, without a dialog body or a loaded model. Functions that
// write a key-in put it in out, which text() converts for comparison; those that read one fill
// variables local to the test.
struct Vocabulary : ::testing::Test
{
    // Shared by all calls of a test and not cleared between them, so a check for "" after an
    // earlier success shows that the function emptied the buffer itself.
    TChar out[FEATUREKEYIN_BUFFER_SIZE] = {};
    void SetUp() override
    {
        resetGlobals();
        // Starting value for each test; the tool test below switches it to 0 halfway to reach the
        // other numbering.
        gSettings.config.bCheckShapesAsLinear = 1;
    }
    void TearDown() override { resetGlobals(); }
    std::string text() const { return utf8(out); }
};

// One row of a reading test: a key-in and the code it must give. A negative code stands for a
// refusal, with status 0x8000 and the output left alone.
struct ToolCase
{
    const char16_t* keyin;
    int code;  // -1: not a key-in of the table
};
}  // namespace

TEST_F(Vocabulary, LinearToolsDependOnClosedShapes)
{
    // With closed shapes counted as linear, block and shape belong to this table. Letter case is
    // ignored, but the words must match in full: "place line x" is refused.
    const ToolCase closed[] = {{u"place arc", 1},    {u"place block", 2},      {u"place bspline", 3},
                               {u"PLACE LINE", 8},   {u"place smartline", 14}, {u"place Line2Points", 16},
                               {u"place shape", 13}, {u"place line x", -1}};
    for (const ToolCase& c : closed) {
        // 99 is no code in the rows, so finding it afterwards proves that a refused key-in did not
        // write to the output.
        uint8_t code = 99;
        int status = featureKeyin_getLinearToolDialogFromKeyin(&code, c.keyin);
        EXPECT_EQ(status, c.code < 0 ? 0x8000 : 0) << utf8(c.keyin);
        EXPECT_EQ(code, c.code < 0 ? 99 : c.code) << utf8(c.keyin);
    }
    ASSERT_EQ(featureKeyin_getLinearToolKeyinFromDialog(out, 8), 0);
    EXPECT_EQ(text(), "place line;\n");

    // Without closed shapes the linear table is shorter and numbered anew: "place line" moves from
    // 8 to 5 and "place Line2Points" from 16 to 11, while "place block" moves to the shape table
    // as 1. A stored linear tool code therefore has a meaning only together with this flag.
    gSettings.config.bCheckShapesAsLinear = 0;
    uint8_t code = 0;
    EXPECT_EQ(featureKeyin_getLinearToolDialogFromKeyin(&code, u"place block"), 0x8000);
    ASSERT_EQ(featureKeyin_getShapeToolDialogFromKeyin(&code, u"place block"), 0);
    EXPECT_EQ(code, 1);
    ASSERT_EQ(featureKeyin_getLinearToolDialogFromKeyin(&code, u"place line"), 0);
    EXPECT_EQ(code, 5);
    ASSERT_EQ(featureKeyin_getLinearToolKeyinFromDialog(out, 11), 0);
    EXPECT_EQ(text(), "place Line2Points;\n");
    // 11 was the last code just written; 12 is refused and the previous text is wiped.
    EXPECT_EQ(featureKeyin_getLinearToolKeyinFromDialog(out, 12), 0x8000);
    EXPECT_EQ(text(), "");
}

TEST_F(Vocabulary, ShapeSolidHatchDimensionTextAndNoteTools)
{
    // kind starts at 9, a value none of the calls below returns, so the 0 expected for "hatch"
    // must have been written.
    uint8_t code = 0, kind = 9;
    ASSERT_EQ(featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, u"hatch"), 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(kind, 0);
    // Reading accepts more spellings than writing produces: "pattern line" gives 26, and 26 is
    // written as "pattern line element". The kind follows the key-in's family: 0 hatch, 1
    // crosshatch, 2 pattern area, 3 pattern line.
    ASSERT_EQ(featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, u"pattern line"), 0);
    EXPECT_EQ(code, 26);
    EXPECT_EQ(kind, 3);
    ASSERT_EQ(featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, u"crosshatch fence"), 0);
    EXPECT_EQ(code, 16);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, u"pattern area icon"), 0);
    EXPECT_EQ(code, 17);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(featureKeyin_getHatchToolDialogFromKeyin(&kind, &code, u"hatch it"), 0x8000);
    ASSERT_EQ(featureKeyin_getHatchToolKeyinFromDialog(out, 26), 0);
    EXPECT_EQ(text(), "pattern line element;\n");
    EXPECT_EQ(featureKeyin_getHatchToolKeyinFromDialog(out, 30), 0x8000);

    // The same key-in has another code in each table: 2 among the shapes, 3 among the linear tools
    // while closed shapes are included.
    ASSERT_EQ(featureKeyin_getShapeToolDialogFromKeyin(&code, u"place bspline"), 0);
    EXPECT_EQ(code, 2);
    ASSERT_EQ(featureKeyin_getShapeToolKeyinFromDialog(out, 2), 0);
    EXPECT_EQ(text(), "place bspline curve points;\n");

    ASSERT_EQ(featureKeyin_getSolidToolDialogFromKeyin(&code, u"place slab"), 0);
    EXPECT_EQ(code, 10);
    ASSERT_EQ(featureKeyin_getSolidToolKeyinFromDialog(out, 10), 0);
    EXPECT_EQ(text(), "place slab icon;\n");
    ASSERT_EQ(featureKeyin_getSolidToolKeyinFromDialog(out, 15), 0);
    EXPECT_EQ(text(), "terrainmodel import landxml;\n");

    // An older-style "Dimension Size" and "dimcreate element size" share code 8; the second is the
    // form written back.
    ASSERT_EQ(featureKeyin_getDimToolDialogFromKeyin(&code, u"Dimension Size"), 0);
    EXPECT_EQ(code, 8);
    ASSERT_EQ(featureKeyin_getDimToolDialogFromKeyin(&code, u"dimcreate center mark"), 0);
    EXPECT_EQ(code, 18);
    ASSERT_EQ(featureKeyin_getDimToolKeyinFromDialog(out, 8), 0);
    EXPECT_EQ(text(), "dimcreate element size");  // without ";" and a newline
    // Code 19 has no key-in, yet the call succeeds with empty text, where the other tool tables
    // return 0x8000. A caller can't rely on the status to detect it.
    ASSERT_EQ(featureKeyin_getDimToolKeyinFromDialog(out, 19), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(featureKeyin_getDimToolKeyinFromDialog(nullptr, 1), 0);

    // Unlike the linear table, this one accepts further words after a known key-in, as in "place
    // text icon 2", provided the known part ends at a word boundary: "place textx" is refused.
    // Code 0 is a real tool here, so it can't serve as "none".
    const ToolCase texts[] = {{u"place dialogtext", 0},
                              {u"place text icon 2", 1},
                              {u"place text", 1},
                              {u"place node icon", 6},
                              {u"trelvamond DraftCmd PlaceText now", 2},
                              {u"orvalith draftcmd placetext", 2},
                              {u"place bilingualtext", 4},
                              {u"texteditor place", 7},
                              {u"place note", -1},
                              {u"place textx", -1}};
    for (const ToolCase& c : texts) {
        // Set again for each row, as the previous row may have stored a valid code.
        code = 99;
        EXPECT_EQ(featureKeyin_getTextToolDialogFromKeyin(&code, c.keyin), c.code < 0 ? 0x8000 : 0) << utf8(c.keyin);
        EXPECT_EQ(code, c.code < 0 ? 99 : c.code) << utf8(c.keyin);
    }
    ASSERT_EQ(featureKeyin_getTextToolKeyinFromDialog(out, 2), 0);
    EXPECT_EQ(text(), "trelvamond draftcmd placetext;\n");
    // This code works one way: 5 is written as "place note", but the reader of text tools refuses
    // that key-in.
    ASSERT_EQ(featureKeyin_getTextToolKeyinFromDialog(out, 5), 0);
    EXPECT_EQ(text(), "place note;\n");
    EXPECT_EQ(featureKeyin_getTextToolKeyinFromDialog(out, 3), 0x8000);
    EXPECT_EQ(text(), "");

    ASSERT_EQ(featureKeyin_getNoteToolDialogFromKeyin(&code, u"NoteMode Callout"), 0);
    EXPECT_EQ(code, 2);
    // Note mode 1 is written as two key-ins on one line, first the mode and then the placement.
    ASSERT_EQ(featureKeyin_getNoteToolKeyinFromDialog(out, 1), 0);
    EXPECT_EQ(text(), "notemode note;place note;\n");
    EXPECT_EQ(featureKeyin_getNoteToolKeyinFromDialog(out, 0), 0x8000);
}

TEST_F(Vocabulary, PostPlaceAndOnResetActions)
{
    // The action text is both read and written. Mode 0 ignores "mdl load x" and replaces it with
    // the fixed "choose element".
    char actionText[254] = "mdl load x";
    ASSERT_EQ(featureKeyin_getPostPlaceKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 0, actionText, false), 0);
    EXPECT_EQ(text(), "Trelvamond DraftCmd PostPlaceCmd choose element;\n");
    EXPECT_STREQ(actionText, "choose element");
    std::strcpy(actionText, "Roads.Kerb");
    // Mode 2 puts "Trelvamond Draft" before the given name, and the final true selects the form
    // that also applies on reset. Mode 3 restarts and leaves the action text out.
    ASSERT_EQ(featureKeyin_getPostPlaceKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 2, actionText, true), 0);
    EXPECT_EQ(text(), "Trelvamond DraftCmd PostPlaceOrResetCmd Trelvamond Draft Roads.Kerb;\n");
    ASSERT_EQ(featureKeyin_getPostPlaceKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 3, actionText, true), 0);
    EXPECT_EQ(text(), "Trelvamond DraftCmd PostPlaceOrResetRestart;\n");
    // Mode 1 passes the text on as it is, so the same "Roads.Kerb" appears without the prefix that
    // mode 2 adds.
    ASSERT_EQ(featureKeyin_getResetKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 1, actionText), 0);
    EXPECT_EQ(text(), "Trelvamond DraftCmd OnResetCmd Roads.Kerb;\n");
    EXPECT_EQ(featureKeyin_getResetKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 4, actionText), 0x8000);
    // The size includes the terminator, so 20 leaves room for 19 characters, exactly "Trelvamond
    // DraftCmd". Cutting the text short is not reported: the status is still 0.
    ASSERT_EQ(featureKeyin_getPostPlaceKeyinFromDialog(out, 20, 1, actionText, false), 0);
    EXPECT_EQ(text(), "Trelvamond DraftCmd");  // at most 19 units

    // The mode is deduced from the action: a "Trelvamond Draft" prefix gives 2 and is stripped, a
    // leading "choose element" gives 0 and loses what follows, and other text gives 1 with outer
    // spaces trimmed. Mode -1 in a row means the output was not touched.
    struct Case
    {
        const char16_t* keyin;
        int status, mode;
        const char* text;
        int onReset;
    } cases[] = {
        {u"Trelvamond DraftCmd PostPlaceOrResetCmd Trelvamond Draft Roads.Kerb", 0, 2, "Roads.Kerb", 1},
        {u"trelvamond draftcmd postplacerestart", 0, 3, "", 0},
        {u"Trelvamond DraftCmd PostPlaceCmd   mdl load app  ", 0, 1, "mdl load app", 0},
        {u"Trelvamond DraftCmd PostPlaceCmd choose element now", 0, 0, "choose element", 0},
        {u"Trelvamond DraftCmd PostPlaceOrResetRestart", 0, 3, "", 1},
        {u"Trelvamond DraftCmd PostPlaceLater", 0x8000, -1, "", 0},
        {u"Trelvamond DraftCmd OnResetCmd x", 0x8000, -1, "", 0},
    };
    for (const Case& c : cases) {
        int32_t mode = -1, onReset = 0;
        char read[254] = {};
        // 253 is passed for an array of 254, which leaves one place for the terminator.
        EXPECT_EQ(featureKeyin_getPostPlaceDialogFromKeyin(c.keyin, &mode, read, 253, &onReset), c.status)
            << utf8(c.keyin);
        EXPECT_EQ(mode, c.mode) << utf8(c.keyin);
        EXPECT_STREQ(read, c.text) << utf8(c.keyin);
        EXPECT_EQ(onReset, c.onReset) << utf8(c.keyin);
    }
    int32_t mode = -1;
    char read[254] = {};
    ASSERT_EQ(
        featureKeyin_getResetDialogFromKeyin(u"Trelvamond DraftCmd OnResetCmd Trelvamond Draft A..B", &mode, read, 253),
        0);
    EXPECT_EQ(mode, 2);
    EXPECT_STREQ(read, "A..B");
    // The two readers do not overlap: this one refuses post-place key-ins just as the other
    // refused "OnResetCmd".
    EXPECT_EQ(featureKeyin_getResetDialogFromKeyin(u"Trelvamond DraftCmd PostPlaceRestart", &mode, read, 253), 0x8000);
}

TEST_F(Vocabulary, TerminatorSymbolsAndJustification)
{
    auto s = std::make_unique<TLLIB_SYMBOLOGYDIALOG>();
    std::memset(s.get(), 0, sizeof(*s));
    ELEMENT_SYMBOLOGY& y = s->symbology;
    // Preset to a value other than 0 or 1, so that both an ignored property word and a later reset
    // to default can be seen.
    y.dimArrow.symbolType = 2;
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol arrow CHAR x"), 0);
    EXPECT_EQ(s->arrowSymbolToggle, 1);
    EXPECT_EQ(y.dimArrow.symbolType, 2);  // property words other than "default" are case-sensitive
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol arrow DEFAULT"), 0);
    EXPECT_EQ(y.dimArrow.symbolType, 0);
    // One character is kept, so "xyz" is stored as "x", and symbolType becomes 1.
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol Stroke char xyz"), 0);
    EXPECT_EQ(s->strokeSymbolToggle, 1);
    EXPECT_EQ(y.dimStroke.symbolType, 1);
    // Reads the field's storage as a C string, which works because the body was zeroed and the
    // byte after "x" is still 0.
    EXPECT_STREQ(reinterpret_cast<const char*>(&y.dimStroke.symbolChar), "x");
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol stroke font 42"), 0);
    EXPECT_EQ(y.dimStroke.symbolFont, 42u);
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol dot cell DOTCELL"), 0);
    EXPECT_EQ(y.dimDot.symbolType, 2);
    EXPECT_STREQ(y.dimDot.symbolCell, "DOTCELL");
    // UniformScale stands where a terminator name would, but sets a scale flag common to the
    // terminators instead of a symbol.
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol UniformScale on"), 0);
    EXPECT_EQ(y.dimTermCellScale, 1);
    ASSERT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension symbol uniformscale off"), 0);
    EXPECT_EQ(y.dimTermCellScale, 0);
    EXPECT_EQ(featureKeyin_getDimSymbolDialogFromKeyin(s.get(), u"dimension terminator width 2"), 0x8000);

    // A character symbol with a font needs two key-ins. The arrow below has symbolType 0 and is
    // written as "default", which puts the symbol back when read.
    ASSERT_EQ(featureKeyin_getDimSymbolKeyinFromDialog(out, u"stroke", &y.dimStroke), 0);
    EXPECT_EQ(text(), "dimension symbol stroke char x;\ndimension symbol stroke font 42;\n");
    ASSERT_EQ(featureKeyin_getDimSymbolKeyinFromDialog(out, u"dot", &y.dimDot), 0);
    EXPECT_EQ(text(), "dimension symbol dot cell DOTCELL;\n");
    ASSERT_EQ(featureKeyin_getDimSymbolKeyinFromDialog(out, u"arrow", &y.dimArrow), 0);
    EXPECT_EQ(text(), "dimension symbol arrow default;\n");

    struct
    {
        const char16_t* word;
        // Not a one-to-one mapping: "center" and "centerleft" both give 2, and the unknown word
        // "top" gives 3, the same as "right". A null word gives 0. Writing has the same fallback,
        // so code 7 comes out as "right".
        int code;
    } just[] = {{u"centerleft", 2}, {u"centerright", 4}, {u"center", 2}, {u"Left", 1}, {u"right", 3}, {u"top", 3}};
    for (auto& j : just)
        EXPECT_EQ(featureKeyin_getDimTextJustDialogFromKeyin(j.word), j.code) << utf8(j.word);
    EXPECT_EQ(featureKeyin_getDimTextJustDialogFromKeyin(nullptr), 0);
    ASSERT_EQ(featureKeyin_getDimTextJustKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 4), 0);
    EXPECT_EQ(text(), "dimension text just centerright;\n");
    ASSERT_EQ(featureKeyin_getDimTextJustKeyinFromDialog(out, FEATUREKEYIN_BUFFER_SIZE, 7), 0);
    EXPECT_EQ(text(), "dimension text just right;\n");
}

TEST_F(Vocabulary, CellKeyins)
{
    // For usage 0, mode 2 selects the relative form "ar=". Usage 4 has a command of its own, and
    // the unknown usage 9 succeeds with empty text, whereas a null name is an error.
    ASSERT_EQ(featureKeyin_getActiveCellKeyin(out, 0, 2, u"DOOR"), 0);
    EXPECT_EQ(text(), "ar=DOOR");
    ASSERT_EQ(featureKeyin_getActiveCellKeyin(out, 5, 1, u"DOOR"), 0);
    EXPECT_EQ(text(), "ac=DOOR");
    ASSERT_EQ(featureKeyin_getActiveCellKeyin(out, 4, 0, u"DOOR"), 0);
    EXPECT_EQ(text(), "tfset active ccell DOOR");
    ASSERT_EQ(featureKeyin_getActiveCellKeyin(out, 9, 0, u"DOOR"), 0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(featureKeyin_getActiveCellKeyin(out, 0, 0, nullptr), 0x8000);

    const double same[3] = {2, 2, 2}, mixed[3] = {1, 2, 3};
    // Three equal scales with all axes on collapse into one "as=" key-in; the 3 after the array is
    // the number of decimals.
    ASSERT_EQ(featureKeyin_getActiveCellScaleKeyin(out, 0, same, 3, true, true, true, 1.0), 0);
    EXPECT_EQ(text(), "as=2.000;\n");
    // With the y axis off, each remaining axis gets its own key-in. The last argument is a factor:
    // 2 times 0.5 gives 1.00.
    ASSERT_EQ(featureKeyin_getActiveCellScaleKeyin(out, 2, same, 2, true, false, true, 0.5), 0);
    EXPECT_EQ(text(), "xs=1.00;\nzs=1.00;\n");
    // Usages 3 and 1 write a single scale. With x off and y on it is the second value, 2; with no
    // axis on it is the third, 3.
    ASSERT_EQ(featureKeyin_getActiveCellScaleKeyin(out, 3, mixed, 1, false, true, true, 1.0), 0);
    EXPECT_EQ(text(), "ts=2.0;\n");
    ASSERT_EQ(featureKeyin_getActiveCellScaleKeyin(out, 1, mixed, 1, false, false, false, 1.0), 0);
    EXPECT_EQ(text(), "ps=3.0;\n");
    EXPECT_EQ(featureKeyin_getActiveCellScaleKeyin(nullptr, 0, same, 1, true, true, true, 1.0), 0);

    ASSERT_EQ(featureKeyin_getChooseCellKeyin(out, 1, true, u"doors.cel"), 0);
    EXPECT_EQ(text(), "mdl keyin cellsel cellsel file open doors.cel");
    // An empty library name does not fail: the selection is cleared and the cell selector loaded,
    // without opening a file.
    ASSERT_EQ(featureKeyin_getChooseCellKeyin(out, 1, true, u""), 0);
    EXPECT_EQ(text(), "cellsel clear;mdl load cellsel");
    ASSERT_EQ(featureKeyin_getChooseCellKeyin(out, 3, false, nullptr), 0);
    EXPECT_EQ(text(), "show library");
    EXPECT_EQ(featureKeyin_getChooseCellKeyin(out, 5, false, nullptr), 0x8000);

    // Mode 1 is absolute and mode 2 relative, but the non-interactive key-in with mode 2 and
    // rotation is the plain "place cell icon". Usage 6 has no placement key-in and succeeds with
    // empty text.
    struct
    {
        int usage, mode;
        bool rotated, interactive;
        const char* keyin;
    } place[] = {{0, 0, false, false, "place cell icon"},
                 {0, 1, false, false, "place cell absolute"},
                 {0, 2, true, false, "place cell icon"},
                 {0, 2, false, true, "place cell interactive relative"},
                 {0, 1, false, true, "place cell interactive absolute"},
                 {1, 0, false, false, "pattern area"},
                 {3, 0, false, false, "place terminator"},
                 {5, 0, false, false, "kts place cellwithtype"},
                 {6, 0, false, false, ""}};
    for (auto& p : place) {
        ASSERT_EQ(featureKeyin_getPlaceCellKeyin(out, p.usage, p.mode, p.rotated, p.interactive), 0);
        EXPECT_EQ(text(), p.keyin);
    }

    // For types 5 and 99 the call reports 0x8000 but still fills in "place smartline", so a caller
    // may use the text as a default and must check the status to know that the type had no entry.
    struct
    {
        int type, status;
        const char* keyin;
    } types[] = {{3, 0, "place line"},           {35, 0, "place cell icon"},       {14, 0, "place shape"},
                 {17, 0, "place dialogtext"},    {33, 0, "dimcreate linear size"}, {37, 0, "attach tags"},
                 {5, 0x8000, "place smartline"}, {99, 0x8000, "place smartline"}};
    for (auto& t : types) {
        EXPECT_EQ(featureKeyin_getPlaceKeyinFromElementType(out, t.type), t.status) << t.type;
        EXPECT_EQ(text(), t.keyin);
    }
}
