// Dimension-style readers, the property-mask bit, the dimension-style dump
// and the element trace points.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DimensionStyle.h"
#include "DimStylePropMask.h"
#include "mdlBitMask.h"
#include "mdlModelRef.h"
#include "mdlTextStyle.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDebug.h"
#include "tlDimStyle.h"
#include "tlDimStylePropMask.h"

namespace {

// The style behind the fixture dimstyle_dump.txt.
DimensionStyle sampleStyle()
{
    // Properties not set here keep the defaults of a new style, and they appear in the dump too. A
    // changed value has to be changed in the fixture file and in the lines the tests below spell
    // out.
    DimensionStyle s(u"Standard");
    s.SetBooleanProp(true, DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT);
    // Without a model the distance is in master units, so 0.25 is dumped as 0.25000 when the dump
    // gets no model either.
    s.SetDistanceProp(0.25, DIMSTYLE_PROP_Text_Height_DISTANCE, nullptr);
    s.SetDoubleProp(0.25, DIMSTYLE_PROP_BallAndChain_ElbowLength_DOUBLE);
    s.SetCharProp(0x1D8, DIMSTYLE_PROP_Symbol_DiameterChar_CHAR);  // written as its low 8 bits, 0xD8
    s.SetLevelProp(64, DIMSTYLE_PROP_Placement_Level_LEVEL);
    // The largest 32-bit value shows that colours are written unsigned, as 4294967295.
    s.SetColorProp(0xFFFFFFFF, DIMSTYLE_PROP_Text_Color_COLOR);
    s.SetAccuracyProp(3, DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY);
    // Template flags are kept per dimension type. This sets them for linear dimensions, so a dump
    // for notes shows 0.
    s.SetTemplateFlagProp(5, DIMTYPE_Linear, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG);
    s.SetStringProp(u"Main style", DIMSTYLE_PROP_General_DimStyleDescription_MSWCHAR);
    s.SetIntegerProp(-2, DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER);
    s.SetFontProp(3, DIMSTYLE_PROP_General_Font_FONT);
    return s;
}

std::string dump(const DimensionStyle* style, DimensionType type, const DgnModel* model, const DimStylePropMask* mask,
                 int* result = nullptr)
{
    // tmpfile opens a binary stream for writing and reading and deletes the file when it is
    // closed, so bytes such as 0 and 0xD8 come back unchanged.
    FILE* f = std::tmpfile();
    int r = tlDebug_dimensionStyle(f, style, type, model, mask);
    if (result)
        *result = r;
    std::string out;
    // C requires a repositioning call between writing to a stream and reading from it; this one
    // also goes back to the start.
    std::rewind(f);
    // An int and not a char, so that EOF stays different from the byte 0xFF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(static_cast<char>(c));
    std::fclose(f);
    return out;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::string line;
    std::istringstream in(text);
    // getline drops the newline, and the newline at the very end gives no extra empty line, so the
    // size of the result is the number of lines written. Zero bytes inside a line are kept.
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

std::string fixture()
{
    // Read as binary, so line ends and the bytes of character properties are compared as they are.
    // If the file cannot be opened the result is an empty string, and the comparison with the dump
    // fails.
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/dimstyle_dump.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DimStyleDump, WritesEveryPropertyLineInOrder)
{
    DimensionStyle style = sampleStyle();
    // Starts at -1, so the 0 expected below must come from the call.
    int result = -1;
    std::string text = dump(&style, DIMTYPE_Linear, nullptr, nullptr, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text, fixture());
    std::vector<std::string> all = lines(text);
    ASSERT_EQ(all.size(), 265u);
    EXPECT_EQ(all[0], "DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT = 1");
    // Some lines have a space before the equals sign and others, like this one, do not. The text
    // is compared exactly, so the difference is part of the format.
    EXPECT_EQ(all[118], "DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER= -2");
    EXPECT_EQ(all[264], "DIMSTYLE_PROP_Value_SecRoundOff_DOUBLE= 0.00000");

    // Counts per kind over the whole dump.
    std::map<std::string, int> counts;
    for (const std::string& l : all) {
        // The name ends at the first space or equals sign, which covers both forms of separator.
        // The kind is what stands between the last underscore before that point and the point
        // itself: "DIMSTYLE_PROP_Text_Height_DISTANCE= 0.25000" gives "DISTANCE".
        size_t end = l.find_first_of(" =");
        counts[l.substr(l.rfind('_', end) + 1, end - l.rfind('_', end) - 1)]++;
    }
    // These counts add up to the 265 lines, so a property moved from one kind to another is
    // noticed even when the total stays the same.
    std::map<std::string, int> expected = {{"BOOLINT", 118},     {"INTEGER", 45}, {"DOUBLE", 22},  {"CHAR", 17},
                                           {"TEMPLATEFLAG", 14}, {"MSWCHAR", 13}, {"DISTANCE", 9}, {"FONT", 9},
                                           {"ACCURACY", 6},      {"COLOR", 4},    {"WEIGHT", 4},   {"LINESTYLE", 3},
                                           {"LEVEL", 1}};
    EXPECT_EQ(counts, expected);
}

TEST(DimStyleDump, ValuesAsTheirKindsWriteThem)
{
    DimensionStyle style = sampleStyle();
    std::string text = dump(&style, DIMTYPE_Linear, nullptr, nullptr);
    // The newline is part of the search, so "= 3" is not found in a line ending in "= 30".
    auto has = [&](const std::string& line) { return text.find(line + "\n") != std::string::npos; };
    EXPECT_TRUE(has("DIMSTYLE_PROP_BallAndChain_ElbowLength_DOUBLE= 0.25000"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_Text_Height_DISTANCE= 0.25000"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_Text_Color_COLOR = 4294967295"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY= 3"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_Value_Accuracy_ACCURACY = 0"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_Text_TextStyleID_INTEGER = 0"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_General_DimStyleName_MSWCHAR= Standard"));
    // An empty text still gets its line, with the space after the equals sign left at the end.
    EXPECT_TRUE(has("DIMSTYLE_PROP_Terminator_OriginCellName_MSWCHAR= "));
    EXPECT_TRUE(has("DIMSTYLE_PROP_Symbol_PrefixCellName_MSWCHAR = "));  // empty name
    // The style was given 0x1D8; the low 8 bits, 0xD8, are written as one raw byte.
    EXPECT_TRUE(has("DIMSTYLE_PROP_Symbol_DiameterChar_CHAR = \xD8"));
    // The zero is added as a char because a string literal would end there. The search works by
    // length and finds it in the middle of the dump.
    EXPECT_TRUE(has(std::string("DIMSTYLE_PROP_Symbol_PlusMinusChar_CHAR = ") + '\0'));  // code 0: one zero byte
    EXPECT_TRUE(has("DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG = 5"));
    EXPECT_TRUE(has("DIMSTYLE_PROP_General_Font_FONT = 3"));

    // Template flags are read for the given type; distances in the model's units.
    text = dump(&style, DIMTYPE_Note, nullptr, nullptr);
    // The 5 was set for linear dimensions, so the note type reads 0 for the same property.
    EXPECT_NE(text.find("DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG = 0\n"), std::string::npos);
    dgnhost_resetActiveModel();  // 1000 UORs per master unit
    // With a model the stored 0.25 master units are converted to its UORs: 0.25 * 1000 = 250.
    text = dump(&style, DIMTYPE_Linear, mdlModelRef_getDgnModel(mdlModelRef_getActive()), nullptr);
    EXPECT_NE(text.find("DIMSTYLE_PROP_Text_Height_DISTANCE= 250.00000\n"), std::string::npos);
}

TEST(DimStyleDump, MaskMarksLinesButNeverTheLevel)
{
    DimensionStyle style = sampleStyle();
    DimStylePropMask mask;
    mask.SetPropertyBit(DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT, true);
    std::vector<std::string> one = lines(dump(&style, DIMTYPE_Linear, nullptr, &mask));
    ASSERT_EQ(one.size(), 265u);
    EXPECT_EQ(one[0], "DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT = (1)");
    // Setting one bit must put brackets round one value and leave the other 264 lines without any.
    for (size_t i = 1; i < one.size(); ++i)
        EXPECT_EQ(one[i].find('('), std::string::npos) << one[i];

    DimStylePropMask all;
    // Sets bits by number instead of by name. The range has to cover the properties the dump
    // writes; one with a number of 2000 or more would come out without brackets and fail the check
    // below.
    for (int n = 0; n < 2000; ++n)
        all.SetPropertyBit(static_cast<DimStyleProp>(n), true);
    std::vector<std::string> marked = lines(dump(&style, DIMTYPE_Linear, nullptr, &all));
    ASSERT_EQ(marked.size(), 265u);
    for (const std::string& l : marked) {
        // The level line has no brackets even though its bit is set like the others.
        if (l.find("_LEVEL") != std::string::npos) {
            EXPECT_EQ(l, "DIMSTYLE_PROP_Placement_Level_LEVEL = 64");
            continue;
        }
        // "= " occurs in both forms of separator, so the value begins two characters after it. The
        // assertion keeps a missing separator from being used as an index.
        size_t sep = l.find("= ");
        ASSERT_NE(sep, std::string::npos) << l;
        EXPECT_EQ(l[sep + 2], '(') << l;
        EXPECT_EQ(l.back(), ')') << l;
    }
    EXPECT_NE(std::find(marked.begin(), marked.end(), "DIMSTYLE_PROP_Text_Height_DISTANCE= (0.25000)"), marked.end());
    // An empty value is marked as well and gives an empty pair of brackets.
    EXPECT_NE(std::find(marked.begin(), marked.end(), "DIMSTYLE_PROP_Symbol_PrefixCellName_MSWCHAR = ()"),
              marked.end());
}

TEST(DimStyleDump, UnreadablePropertiesAreLeftOutAndNullsRefused)
{
    dgnhost_resetActiveModel();
    // Three values that their kinds cannot take: a distance that is not a number, a negative
    // colour, and an accuracy of 300, which does not fit into a byte.
    const char* text = "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
                       "dimstyle 1 \"Broken\" Text_Height_DISTANCE=\"tall\" General_Color_COLOR=\"-1\" "
                       "Value_Accuracy_ACCURACY=\"300\"\nend\n";
    ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS);
    // The style is stored as "Broken" and found as "broken", so the lookup ignores case.
    auto style = DimensionStyle::GetByName(u"broken", nullptr);
    ASSERT_NE(style, nullptr);
    int result = -1;
    std::string out = dump(style.get(), DIMTYPE_Linear, nullptr, nullptr, &result);
    // Properties that cannot be read are not an error of the dump: it returns 0 and writes 265 - 3
    // = 262 lines.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(lines(out).size(), 262u);
    EXPECT_EQ(out.find("Text_Height_DISTANCE"), std::string::npos);
    EXPECT_EQ(out.find("General_Color_COLOR"), std::string::npos);
    EXPECT_EQ(out.find("Value_Accuracy_ACCURACY"), std::string::npos);
    EXPECT_NE(out.find("DIMSTYLE_PROP_General_DimStyleName_MSWCHAR= Broken\n"), std::string::npos);
    // Drops the loaded design, so the broken style does not stay in the active model for later
    // tests.
    dgnhost_resetActiveModel();

    DimensionStyle good = sampleStyle();
    // With a null style the result is 0x8000 and the file stays empty. A null file is refused in
    // the same way below.
    EXPECT_EQ(dump(nullptr, DIMTYPE_Linear, nullptr, nullptr, &result), "");
    EXPECT_EQ(result, 0x8000);
    EXPECT_EQ(tlDebug_dimensionStyle(nullptr, &good, DIMTYPE_Linear, nullptr, nullptr), 0x8000);
}

TEST(DimStyleReaders, NullsAndHostStatuses)
{
    DimensionStyle style = sampleStyle();
    bool b = false;
    int i = 7;
    double d = 9.0;
    byte a = 9;
    EXPECT_EQ(tlDimStyle_getBoolIntProp(nullptr, &b, DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT), 0x8000);
    EXPECT_EQ(tlDimStyle_getBoolIntProp(&style, nullptr, DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT), 0x8000);
    EXPECT_EQ(tlDimStyle_getBoolIntProp(&style, &b, DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT), 0);
    EXPECT_TRUE(b);
    EXPECT_EQ(tlDimStyle_getIntegerProp(&style, nullptr, DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER), 0x8000);
    EXPECT_EQ(tlDimStyle_getIntegerProp(&style, &i, DIMSTYLE_PROP_BallAndChain_Alignment_INTEGER), 0);
    EXPECT_EQ(i, -2);
    // A property of another kind: the host's failure, output untouched.
    i = 7;
    // Only checked to be different from 0, because the status is the host's own and not the
    // library's 0x8000.
    EXPECT_NE(tlDimStyle_getIntegerProp(&style, &i, DIMSTYLE_PROP_BallAndChain_IsActive_BOOLINT), 0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(tlDimStyle_getDoubleProp(&style, nullptr, DIMSTYLE_PROP_BallAndChain_ElbowLength_DOUBLE), 0x8000);
    EXPECT_EQ(tlDimStyle_getDistanceProp(&style, nullptr, nullptr, DIMSTYLE_PROP_Text_Height_DISTANCE), 0x8000);
    EXPECT_EQ(tlDimStyle_getDistanceProp(nullptr, &d, nullptr, DIMSTYLE_PROP_Text_Height_DISTANCE), 0x8000);
    // Still 9.0: neither of the refused calls for the distance touched the output.
    EXPECT_EQ(d, 9.0);
    EXPECT_EQ(tlDimStyle_getAccuracyProp(&style, nullptr, DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY), 0x8000);
    EXPECT_EQ(tlDimStyle_getAccuracyProp(&style, &a, DIMSTYLE_PROP_Tolerance_Accuracy_ACCURACY), 0);
    EXPECT_EQ(a, 3);
    // The readers that take a null output read and discard.
    EXPECT_EQ(tlDimStyle_getColorProp(&style, nullptr, DIMSTYLE_PROP_Text_Color_COLOR), 0);
    EXPECT_EQ(tlDimStyle_getFontProp(&style, nullptr, DIMSTYLE_PROP_General_Font_FONT), 0);
    EXPECT_EQ(tlDimStyle_getCharProp(&style, nullptr, DIMSTYLE_PROP_Symbol_DiameterChar_CHAR), 0);
    // A null style is refused even by a reader that accepts a null output.
    EXPECT_EQ(tlDimStyle_getColorProp(nullptr, nullptr, DIMSTYLE_PROP_Text_Color_COLOR), 0x8000);
    UInt16 flags = 0;
    EXPECT_EQ(
        tlDimStyle_getTemplateFlagProp(&style, &flags, DIMTYPE_Linear, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG),
        0);
    EXPECT_EQ(flags, 5);

    // Text: at most n characters and a terminator; untouched on failure.
    TChar name[16];
    // Sets every byte to 0x55, so a 16-bit character that is not written afterwards reads 0x5555.
    std::memset(name, 0x55, sizeof name);
    // The 4 counts characters without the terminator. "Main style" is cut to "Main" in name[0] to
    // name[3], the terminator goes to name[4], and name[5] is untouched. A buffer therefore needs
    // one element more than the number passed.
    EXPECT_EQ(tlDimStyle_getMSWCharProp(&style, name, 4, DIMSTYLE_PROP_General_DimStyleDescription_MSWCHAR), 0);
    EXPECT_EQ(std::u16string(name), u"Main");
    EXPECT_EQ(name[5], 0x5555);
    EXPECT_NE(tlDimStyle_getMSWCharProp(&style, name, 4, DIMSTYLE_PROP_General_Font_FONT), 0);
    EXPECT_EQ(std::u16string(name), u"Main");
    EXPECT_EQ(tlDimStyle_getMSWCharProp(nullptr, name, 4, DIMSTYLE_PROP_General_DimStyleName_MSWCHAR), 0x8000);
}

TEST(DimStyleReaders, MaskBitGoesToTheBoolOnly)
{
    DimStylePropMask mask;
    mask.SetPropertyBit(DIMSTYLE_PROP_Text_Font_BOOLINT, true);
    bool bit = false;
    // The result is 0x8000 for a set bit, a clear bit and a null mask alike, so it says nothing
    // about the bit. The answer is in the bool.
    EXPECT_EQ(tlDimStylePropMask_getPropertyBit(&mask, DIMSTYLE_PROP_Text_Font_BOOLINT, &bit), 0x8000);
    EXPECT_TRUE(bit);
    EXPECT_EQ(tlDimStylePropMask_getPropertyBit(&mask, DIMSTYLE_PROP_General_Font_FONT, &bit), 0x8000);
    EXPECT_FALSE(bit);
    bit = true;
    EXPECT_EQ(tlDimStylePropMask_getPropertyBit(nullptr, DIMSTYLE_PROP_General_Font_FONT, &bit), 0x8000);
    // With a null mask the bool keeps the value it had, here true, so a caller has to give it a
    // value first.
    EXPECT_TRUE(bit);
    EXPECT_EQ(tlDimStylePropMask_getPropertyBit(&mask, DIMSTYLE_PROP_General_Font_FONT, nullptr), 0x8000);
}

TEST(DimStyleWriters, EachKindWritesThroughTheHostsAccessor)
{
    // Writes one property of each kind to a new style first and reads them back afterwards, so a
    // later write that disturbed an earlier one would show.
    DimensionStyle s(u"W");
    EXPECT_EQ(tlDimStyle_setAccuracyProp(&s, 4, DIMSTYLE_PROP_Value_Accuracy_ACCURACY), 0);
    EXPECT_EQ(tlDimStyle_setBoolIntProp(&s, true, DIMSTYLE_PROP_Text_Box_BOOLINT), 0);
    EXPECT_EQ(tlDimStyle_setCharProp(&s, u'Z', DIMSTYLE_PROP_Terminator_DotChar_CHAR), 0);
    EXPECT_EQ(tlDimStyle_setColorProp(&s, 12, DIMSTYLE_PROP_Text_Color_COLOR), 0);
    EXPECT_EQ(tlDimStyle_setDoubleProp(&s, 0.125, DIMSTYLE_PROP_Terminator_Width_DOUBLE), 0);
    EXPECT_EQ(tlDimStyle_setFontProp(&s, 7, DIMSTYLE_PROP_General_Font_FONT), 0);
    EXPECT_EQ(tlDimStyle_setIntegerProp(&s, -4, DIMSTYLE_PROP_Text_Justification_INTEGER), 0);
    EXPECT_EQ(tlDimStyle_setLevelProp(&s, 65, DIMSTYLE_PROP_Placement_Level_LEVEL), 0);
    EXPECT_EQ(tlDimStyle_setLineStyleProp(&s, 2, DIMSTYLE_PROP_General_LineStyle_LINESTYLE), 0);
    EXPECT_EQ(tlDimStyle_setMSWCharProp(&s, u"DOT", DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR), 0);
    // Written for notes and read back below for the same type; the flags of other types are
    // separate.
    EXPECT_EQ(tlDimStyle_setTemplateFlagProp(&s, 9, DIMTYPE_Note, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG), 0);
    EXPECT_EQ(tlDimStyle_setWeightProp(&s, 3, DIMSTYLE_PROP_Text_Weight_WEIGHT), 0);
    dgnhost_resetActiveModel();  // 1000 UORs per master unit
    const DgnModel* model = mdlModelRef_getDgnModel(mdlModelRef_getActive());
    // The model makes this a distance in UORs: 1500 / 1000 = 1.5 master units are stored. Reading
    // it back without a model gives that 1.5 directly.
    EXPECT_EQ(tlDimStyle_setDistanceProp(&s, 1500.0, model, DIMSTYLE_PROP_Text_Width_DISTANCE), 0);

    byte accuracy = 0;
    bool box = false;
    UInt16 ch = 0, flags = 0;
    UInt32 colour = 0, font = 0, level = 0, weight = 0;
    double width = 0, distance = 0;
    int just = 0;
    Int32 lineStyle = 0;
    TChar cell[8] = u"";
    EXPECT_EQ(tlDimStyle_getAccuracyProp(&s, &accuracy, DIMSTYLE_PROP_Value_Accuracy_ACCURACY), 0);
    EXPECT_EQ(tlDimStyle_getBoolIntProp(&s, &box, DIMSTYLE_PROP_Text_Box_BOOLINT), 0);
    EXPECT_EQ(tlDimStyle_getCharProp(&s, &ch, DIMSTYLE_PROP_Terminator_DotChar_CHAR), 0);
    EXPECT_EQ(tlDimStyle_getColorProp(&s, &colour, DIMSTYLE_PROP_Text_Color_COLOR), 0);
    EXPECT_EQ(tlDimStyle_getDoubleProp(&s, &width, DIMSTYLE_PROP_Terminator_Width_DOUBLE), 0);
    EXPECT_EQ(tlDimStyle_getFontProp(&s, &font, DIMSTYLE_PROP_General_Font_FONT), 0);
    EXPECT_EQ(tlDimStyle_getIntegerProp(&s, &just, DIMSTYLE_PROP_Text_Justification_INTEGER), 0);
    EXPECT_EQ(tlDimStyle_getLevelProp(&s, &level, DIMSTYLE_PROP_Placement_Level_LEVEL), 0);
    EXPECT_EQ(tlDimStyle_getLineStyleProp(&s, &lineStyle, DIMSTYLE_PROP_General_LineStyle_LINESTYLE), 0);
    // 7 and not 8, because the terminator is written after the characters counted here and cell
    // has 8 elements.
    EXPECT_EQ(tlDimStyle_getMSWCharProp(&s, cell, 7, DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR), 0);
    EXPECT_EQ(tlDimStyle_getTemplateFlagProp(&s, &flags, DIMTYPE_Note, DIMSTYLE_PROP_ExtensionLine_Left_TEMPLATEFLAG),
              0);
    EXPECT_EQ(tlDimStyle_getWeightProp(&s, &weight, DIMSTYLE_PROP_Text_Weight_WEIGHT), 0);
    EXPECT_EQ(tlDimStyle_getDistanceProp(&s, &distance, nullptr, DIMSTYLE_PROP_Text_Width_DISTANCE), 0);
    EXPECT_EQ(accuracy, 4);
    EXPECT_TRUE(box);
    EXPECT_EQ(ch, u'Z');
    EXPECT_EQ(colour, 12u);
    EXPECT_EQ(width, 0.125);
    EXPECT_EQ(font, 7u);
    EXPECT_EQ(just, -4);
    EXPECT_EQ(level, 65u);
    EXPECT_EQ(lineStyle, 2);
    EXPECT_EQ(std::u16string(cell), u"DOT");
    EXPECT_EQ(flags, 9);
    EXPECT_EQ(weight, 3u);
    EXPECT_EQ(distance, 1.5);  // master units without a model

    // The host's refusal passes through; a null style gives 0x8000.
    EXPECT_EQ(tlDimStyle_setColorProp(&s, 1, DIMSTYLE_PROP_Text_Box_BOOLINT), ERROR);
    // The library's own refusal of a null style is 0x8000, while the ERROR above comes from the
    // host for a property of another kind.
    EXPECT_EQ(tlDimStyle_setColorProp(nullptr, 1, DIMSTYLE_PROP_Text_Color_COLOR), 0x8000);
    EXPECT_EQ(tlDimStyle_setMSWCharProp(nullptr, u"x", DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR), 0x8000);
    // A null text is accepted, unlike a null style, and empties the property: the "DOT" written
    // before is gone.
    EXPECT_EQ(tlDimStyle_setMSWCharProp(&s, nullptr, DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR), 0);
    EXPECT_EQ(tlDimStyle_getMSWCharProp(&s, cell, 7, DIMSTYLE_PROP_Terminator_DotCellName_MSWCHAR), 0);
    EXPECT_EQ(std::u16string(cell), u"");

    // Text styles and units.
    DgnTextStyle* text = mdlTextStyle_create(u"Notes");
    mdlTextStyle_setProperty(text, "font", u"7");
    EXPECT_EQ(tlDimStyle_setTextStyleProp(&s, text, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), 0);
    // A null text style is refused when writing, but the reader below accepts a null output and
    // returns 0.
    EXPECT_EQ(tlDimStyle_setTextStyleProp(&s, nullptr, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), 0x8000);
    // Created without a name, so the "Notes" found afterwards was copied into it by the reader.
    DgnTextStyle* back = mdlTextStyle_create(u"");
    EXPECT_EQ(tlDimStyle_getTextStyleProp(&s, back, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), 0);
    EXPECT_EQ(std::u16string(mdlTextStyle_getName(back)), u"Notes");
    EXPECT_EQ(tlDimStyle_getTextStyleProp(&s, nullptr, DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), 0);
    EXPECT_EQ(tlDimStyle_getTextStyleProp(&s, back, DIMSTYLE_PROP_Text_Box_BOOLINT), ERROR);
    // Both styles were created by the test and are freed by it; neither the setter nor the getter
    // takes them over.
    mdlTextStyle_free(text);
    mdlTextStyle_free(back);
    UnitDefinition master{1000.0, 1.0, u"m"}, sub{1.0, 1.0, u"mm"}, m2, s2;
    EXPECT_EQ(tlDimStyle_setUnitsProp(&s, &master, &sub), 0);
    // Master and sub unit go together: both the setter and the getter refuse a call in which the
    // second one is null.
    EXPECT_EQ(tlDimStyle_setUnitsProp(&s, &master, nullptr), 0x8000);
    EXPECT_EQ(tlDimStyle_getUnitsProp(&s, &m2, nullptr), 0x8000);
    EXPECT_EQ(tlDimStyle_getUnitsProp(&s, &m2, &s2), 0);
    EXPECT_EQ(m2.label, u"m");
    EXPECT_EQ(s2.label, u"mm");

    DimStylePropMask mask;
    EXPECT_EQ(tlDimStylePropMask_setPropertyBit(&mask, DIMSTYLE_PROP_Text_Box_BOOLINT, true), 0);
    EXPECT_TRUE(mask.GetPropertyBit(DIMSTYLE_PROP_Text_Box_BOOLINT));
    EXPECT_EQ(tlDimStylePropMask_setPropertyBit(nullptr, DIMSTYLE_PROP_Text_Box_BOOLINT, true), 0x8000);
}

TEST(ElementTracePoints, FixedResultsAndNoEffect)
{
    std::vector<char> before(256, 'a'), after(256, 'a');
    // One differing byte gives the comparison something to find. Copies are taken after this
    // change, so the checks show that both buffers keep their contents.
    after[10] = 'b';
    std::vector<char> b0 = before, a0 = after;
    tlDebug_memCmp(before.data(), after.data(), before.size());
    EXPECT_EQ(before, b0);
    EXPECT_EQ(after, a0);
    MSElementDescr* descr = nullptr;
    EXPECT_EQ(tlDebug_ecInstances(nullptr, nullptr), 0);
    tlDebug_dependencyLinkages(nullptr, nullptr, 1, 2);
    // Takes the address of the descriptor pointer and could replace it, so the pointer itself is
    // checked to be null still.
    EXPECT_EQ(tlDebug_elmDSP(&descr, nullptr), 0);
    EXPECT_EQ(descr, nullptr);
    EXPECT_EQ(tlDebug_elm(nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(tlDebug_elmDump(nullptr), 0);
    // Unlike the trace functions above that return 0 for null arguments, this one answers a null
    // with 0x8000.
    EXPECT_EQ(tlDebug_clipBoundary(nullptr), 0x8000);
    tlDebug_showAttributeById(22062, true);
    BitMask* mask = nullptr;
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    mdlBitMask_setBit(mask, 3, true);
    tlDebug_showBitMask(mask, 0);
    // Bit 3 is still the one bit set, so showing the mask did not change it.
    EXPECT_EQ(mdlBitMask_getNumBitsSet(mask), 1u);
    // Takes the address of the pointer, as mdlBitMask_create does, and ends the mask's life in
    // this test.
    mdlBitMask_free(&mask);
    tlDebug_txtParamWide(nullptr);
}

}  // namespace
