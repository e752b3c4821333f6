// Comparisons of single symbology values (line-style texts, terminator
// symbols, user-data bytes) and the host form of a weight.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <string>

#include "comSymb.h"
#include "comSymbMatch.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlStringDynamic.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

// Case is ignored and so is a number before ByLevel. A null text equals an empty one but not "0",
// so a style of zero is not taken for a missing style.
TEST(ComSymbMatch, LineStylesMatchByNameLevelOrCell)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        bool match;
    } cases[] = {
        {u"Dashed", u"DASHED", true}, {u"Dashed", u"Dotted", false},  {u"ByLevel", u"(2) ByLevel", true},
        {u"ByCell", u"bycell", true}, {u"ByLevel", u"ByCell", false}, {u"", nullptr, true},
        {u"0", nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(comSymbMatch_matchStyles(c.a, c.b), c.match)
            << utf8(c.a) << " / " << (c.b ? utf8(c.b) : std::string("null"));
}

// Clearing the whole struct and copying at most size - 1 bytes keeps the cell name terminated; a
// longer name is cut.
DIM_TERMINATOR_SYMBOL symbol(int kind, char character = 0, unsigned font = 0, const char* cell = "")
{
    DIM_TERMINATOR_SYMBOL s;
    std::memset(&s, 0, sizeof(s));
    s.symbolType = kind;
    s.symbolChar = uint8_t(character);
    s.symbolFont = font;
    std::strncpy(s.symbolCell, cell, sizeof(s.symbolCell) - 1);
    return s;
}

// The kind decides which fields count. Kind 0 compares nothing further, kind 1 compares character
// and font but not the cell, and kind 2 compares the cell name, ignoring case, but not character
// and font. The difference text quotes the feature's side, as in "font 3" for 3 against 4.
TEST(ComSymbMatch, TerminatorSymbolsAndTheirDifferences)
{
    struct Case
    {
        DIM_TERMINATOR_SYMBOL feature, element;
        bool equal;
        const char* text;
    } cases[] = {
        {symbol(0), symbol(0, 'X', 9, "ANY"), true, ""},
        {symbol(1, 'A', 3), symbol(1, 'A', 3), true, ""},
        {symbol(1, 'A', 3, "ONE"), symbol(1, 'A', 3, "TWO"), true, ""},
        {symbol(2, 0, 0, "arrow"), symbol(2, 'A', 5, "ARROW"), true, ""},
        {symbol(1, 'A', 3), symbol(2), false, "Terminator arrow (Symbol)"},
        {symbol(0), symbol(1), false, "Terminator arrow (Default)"},
        {symbol(1, 'A', 3), symbol(1, 'B', 3), false, "Terminator arrow character"},
        {symbol(1, 'A', 3), symbol(1, 'A', 4), false, "Terminator arrow (font 3)"},
        {symbol(2, 0, 0, "OPEN"), symbol(2, 0, 0, "SHUT"), false, "Terminator arrow (cell 'OPEN')"},
    };
    for (const Case& c : cases) {
        TChar* differences = nullptr;
        // The flag is raised to 1 on a difference and left at 0 when the symbols are equal.
        int flag = 0;
        EXPECT_EQ(comSymbMatch_dimensionSymbol(&c.feature, &c.element, u"arrow", &differences, &flag), c.equal);
        EXPECT_EQ(flag, c.equal ? 0 : 1);
        EXPECT_EQ(utf8(differences ? differences : u""), c.text);
        tlStringDynamic_free(&differences);
    }
    // No name, no text; a null symbol counts as equal.
    DIM_TERMINATOR_SYMBOL a = symbol(1), b = symbol(2);
    // The list stays null through both calls, so there is nothing to free at the end.
    TChar* differences = nullptr;
    EXPECT_FALSE(comSymbMatch_dimensionSymbol(&a, &b, nullptr, &differences, nullptr));
    EXPECT_EQ(differences, nullptr);
    EXPECT_TRUE(comSymbMatch_dimensionSymbol(&a, nullptr, u"arrow", &differences, nullptr));
}

// Mode 0 compares the whole data, 1 looks for the feature's bytes anywhere, 2 at the start and 3
// at the end. Mode 4 fails without a text, even for equal data.
TEST(ComSymb, UserDataContentsByMode)
{
    auto bytes = [](const char* text) { return reinterpret_cast<const byte*>(text); };
    struct Case
    {
        const char* feature;
        // Lengths are passed explicitly because the data may hold zero bytes. In mode 0 one extra
        // zero byte at the element's end is accepted ("ABC" against "ABC\0"), while an extra "D"
        // is a length difference.
        UInt32 featureLength;
        const char* element;
        UInt32 elementLength;
        int mode;
        bool match;
        // Bytes that can't be printed appear as dots, so "B\x01" reads 'B.'. Long data is cut: of
        // the 26 letters the first 21 are shown, followed by [etc].
        const char* text;
    } cases[] = {
        {"ABC", 3, "ABC", 3, 0, true, ""},
        {"ABC", 3, "ABC\0", 4, 0, true, ""},
        {"ABC", 3, "ABCD", 4, 0, false, "Attribute (length 3 vs 4)"},
        {"ABC", 3, "ABD", 3, 0, false, "Attribute (equals 'ABC')"},
        {"ABC", 3, "ABCDE", 5, 0, false, "Attribute (length 3 vs 5)"},
        {"BC", 2, "ABCD", 4, 1, true, ""},
        {"BD", 2, "ABCD", 4, 1, false, "Attribute (contains 'BD')"},
        {"AB", 2, "ABCD", 4, 2, true, ""},
        {"B\x01", 2, "ABCD", 4, 2, false, "Attribute (starts with 'B.')"},
        {"CD", 2, "ABCD", 4, 3, true, ""},
        {"ABCD", 4, "CD", 2, 3, false, "Attribute (ends with 'ABCD')"},
        {"AB", 2, "AB", 2, 4, false, ""},
        {"abcdefghijklmnopqrstuvwxyz", 26, "", 0, 2, false, "Attribute (starts with 'abcdefghijklmnopqrstu[etc]')"},
    };
    for (const Case& c : cases) {
        TChar* differences = nullptr;
        EXPECT_EQ(comSymb_matchUserDataContents(bytes(c.feature), c.featureLength, bytes(c.element), c.elementLength,
                                                c.mode, &differences),
                  c.match)
            << c.feature << " mode " << c.mode;
        EXPECT_EQ(utf8(differences ? differences : u""), c.text);
        tlStringDynamic_free(&differences);
    }
    // Null feature data does not match, even with length 0, and the differences pointer may be
    // null.
    EXPECT_FALSE(comSymb_matchUserDataContents(nullptr, 0, bytes("A"), 1, 0, nullptr));
}

// The top two unsigned values are not weights: 0xFFFFFFFF stands for ByLevel and 0xFFFFFFFE for
// ByCell. Just the first needs the level, whose weight 5 gives "(5) ByLevel".
TEST(TlSymb, WeightAsTheHostWritesIt)
{
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                     "model 0 \"Default\" type=design 3d=1\n"
                                     "level 64 \"Default\" code=0\n"
                                     "level 65 \"Walls\" code=1 weight=\"5\"\n"
                                     "end\n",
                                     nullptr),
              0);
    DgnModelRef* model = mdlModelRef_getActive();
    // The buffer is reused, and each expected text differs from the one before, so a call that
    // wrote nothing would be noticed.
    TChar text[64] = {};
    EXPECT_EQ(tlSymb_getWeightAsMSString(text, 0xFFFFFFFFu, 65, model), 0);
    EXPECT_EQ(utf8(text), "(5) ByLevel");
    // For an unknown level the call reports an error but still writes the bare "ByLevel", so the
    // text alone does not show the failure.
    EXPECT_EQ(tlSymb_getWeightAsMSString(text, 0xFFFFFFFFu, 99, model), 0x8000);
    EXPECT_EQ(utf8(text), "ByLevel");
    EXPECT_EQ(tlSymb_getWeightAsMSString(text, 0xFFFFFFFEu, 65, model), 0);
    EXPECT_EQ(utf8(text), "ByCell");
    EXPECT_EQ(tlSymb_getWeightAsMSString(text, 7, 65, model), 0);
    EXPECT_EQ(utf8(text), "7");
    EXPECT_EQ(tlSymb_getWeightAsMSString(nullptr, 7, 65, model), 0x8000);
    dgnhost_resetActiveModel();
}
}  // namespace
