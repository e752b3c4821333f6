// Dimension elements: style name and id, font name and type, segment texts,
// applying styles, fonts and overrides, removing style data, and applying the
// active style to an existing dimension.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "elementRef.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlLinkage.h"
#include "mdlModelRef.h"
#include "mdlSelect.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msTcb.h"
#include "msTcbDriver.h"
#include "testSupport.h"
#include "tlDimElement.h"
#include "tlDimStyle.h"

namespace {

// Elements are read by position (1 to 3) but looked up by id (11 to 13), so the two numbers must
// not be mixed up. The first dimension has its own font 7 and three points, thus two segments. The
// second has font 4294967295, the largest 32-bit value, as its mark for no font, and two points,
// thus one segment. The line between them serves as the element that is not a dimension.
const char* const DESIGN = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "font 3 \"Arial\" type=\"3\"\n"
                           "font 7 \"Romans\" type=\"2\"\n"
                           "dimstyle 1 \"Standard\" General_Font_FONT=\"3\" Text_Height_DISTANCE=\"2.5\"\n"
                           "dimstyle 2 \"Metric\" General_Color_COLOR=\"4\" General_OverrideColor_BOOLINT=\"1\"\n"
                           "el 1 type=dim id=11 style=1 tool=1 font=7 pts=0,0,0;5000,0,0;9000,0,0\n"
                           "el 2 type=line id=12 start=0,0,0 end=1000,0,0\n"
                           "el 3 type=dim id=13 style=1 tool=53 font=4294967295 pts=0,0,0;3000,2000,0\n"
                           "end\n";

// An element record in a buffer of the largest element size.
struct Record
{
    // The buffer is larger than the stored element, which leaves room for the tests to append
    // linkages in place.
    std::vector<uint8_t> bytes = std::vector<uint8_t>(MAX_ELEMENT_SIZE, 0);
    MSElement* el() { return reinterpret_cast<MSElement*>(bytes.data()); }
    // The size is read from the element at each call, so two results compare just the bytes in use
    // and also differ when a linkage was added or removed.
    std::vector<uint8_t> used() { return std::vector<uint8_t>(bytes.begin(), bytes.begin() + mdlElement_size(el())); }
};

// Gives a separate copy of the stored element. Changes to it reach the file only through store.
// EXPECT is used because gtest's ASSERT macros need a void function, so a failed read is reported
// and the record is still returned.
Record readAt(UInt32 filePos)
{
    Record r;
    EXPECT_EQ(mdlElement_read(r.el(), mdlModelRef_getActive(), filePos), SUCCESS);
    return r;
}

// A rewrite result of 0 counts as failure. The ASSERT leaves only this helper, so the calling test
// goes on after reporting it.
void store(Record& r, UInt32 filePos) { ASSERT_NE(mdlElement_rewrite(r.el(), nullptr, filePos), 0u); }

// Each test gets a newly loaded design with an empty input queue and no selection, so the
// rewrites, queue counts and selections of one test do not reach the next.
class DimElements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dgnhost_resetActiveModel();
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, nullptr), SUCCESS);
        dgnhost_clearInput();
        mdlSelect_freeAll();
    }
    void TearDown() override
    {
        // The keyin test writes the current view into the shared tcb, so that is put back along
        // with the model.
        dgnhost_resetTcb();
        dgnhost_resetActiveModel();
    }
};

TEST_F(DimElements, RemovingTheStyleZeroesWords52And53OfADimensionOnly)
{
    Record dim = readAt(1);
    std::vector<uint8_t> before = dim.used();
    // The style id 1 is spread over two 16-bit words. Joining them with OR finds the 1 whichever
    // word holds the low half.
    ASSERT_EQ(dim.el()->buf[52] | dim.el()->buf[53], 1);
    EXPECT_EQ(tlDimStyle_removeStyleFromElm(dim.el()), 0);
    EXPECT_EQ(dim.el()->buf[52], 0);
    EXPECT_EQ(dim.el()->buf[53], 0);
    std::vector<uint8_t> after = dim.used();
    for (size_t i = 0; i < before.size(); ++i) {
        // Words 52 and 53 are bytes 104 to 107 (52 * 2 = 104). Each byte outside that range must
        // stay as it was.
        if (i < 104 || i >= 108) {
            EXPECT_EQ(before[i], after[i]) << i;
        }
    }

    Record line = readAt(2);
    std::vector<uint8_t> lineBefore = line.used();
    // A line has other data in these words, so the call must refuse it with 0x8000 and leave its
    // bytes alone.
    EXPECT_EQ(tlDimStyle_removeStyleFromElm(line.el()), 0x8000);
    EXPECT_EQ(line.used(), lineBefore);
    EXPECT_EQ(tlDimStyle_removeStyleFromElm(nullptr), 0x8000);

    // By element id: the stored element is rewritten.
    EXPECT_EQ(tlDimStyle_removeStyleFromElmByID(11), 0);
    // The call took id 11, which sits at position 1. A fresh read shows that the change reached
    // the file, not just a copy.
    EXPECT_EQ(readAt(1).el()->dim.dimStyleId, 0u);
    // Id 12 exists but is the line, and id 999 does not exist. Both give the same error code.
    EXPECT_EQ(tlDimStyle_removeStyleFromElmByID(12), 0x8000);
    EXPECT_EQ(readAt(2).used(), lineBefore);
    EXPECT_EQ(tlDimStyle_removeStyleFromElmByID(999), 0x8000);
}

TEST_F(DimElements, RemovingStyleDataDeletesOnlyLinkages100To133)
{
    // With no linkages to delete the call still succeeds and leaves the bytes unchanged.
    Record plain = readAt(1);
    std::vector<uint8_t> before = plain.used();
    EXPECT_EQ(tlDim_removeAllStyleData(plain.el()), 0);
    EXPECT_EQ(plain.used(), before);

    BitMask* mask = nullptr;
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    mdlBitMask_setBit(mask, 5, true);
    // The ids probe both ends of the range: 100 and 133 are the first and last to go, 117 lies
    // inside, and 99 and 134 are the nearest neighbours that must survive.
    for (UInt16 id : {99, 100, 117, 133, 134})
        ASSERT_EQ(mdlBitMask_appendToElement(plain.el(), id, mask), SUCCESS);
    mdlBitMask_free(&mask);
    EXPECT_EQ(tlDim_removeAllStyleData(plain.el()), 0);
    for (UInt16 id : {100, 117, 133})
        EXPECT_EQ(mdlLinkage_find(plain.el(), id, nullptr), nullptr) << id;
    for (UInt16 id : {99, 134})
        EXPECT_NE(mdlLinkage_find(plain.el(), id, nullptr), nullptr) << id;
    EXPECT_EQ(tlDim_removeAllStyleData(nullptr), 0x8000);
}

TEST_F(DimElements, ActiveStyleToAnExistingDimensionByKeyin)
{
    // A view number other than 0 makes it visible that the keyin takes its SELVIEW value from the
    // tcb.
    tcb->currentView = 3;
    DgnModelRef* model = mdlModelRef_getActive();
    EXPECT_EQ(tlDimStyle_addActiveToExistingElm(1, model), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    const InputQueueRecord* sent = dgnhost_getInputRecord(-1);
    EXPECT_EQ(sent->keyin, u"CHANGE DIMENSION;SELVIEW 3;xy=0.0,0.0");
    EXPECT_TRUE(sent->synchronized);
    EXPECT_EQ(sent->literal, 0);
    EXPECT_EQ(sent->source, 418);
    EXPECT_EQ(sent->position, INPUTQ_EOQ);
    // The element serves as the selection just while the command is sent and must not stay
    // selected afterwards.
    EXPECT_FALSE(mdlSelect_isElementSelected(1, model));

    // An element selected before is not kept either.
    ASSERT_EQ(mdlSelect_addElement(2, model, false), SUCCESS);
    EXPECT_EQ(tlDimStyle_addActiveToExistingElm(1, model), 0);
    EXPECT_FALSE(mdlSelect_isElementSelected(2, model));

    // Position 0, a missing model and position 77 without an element are refused before anything
    // is queued, so the record count below is still 2 from the two good calls.
    EXPECT_EQ(tlDimStyle_addActiveToExistingElm(0, model), 0x8000);
    EXPECT_EQ(tlDimStyle_addActiveToExistingElm(1, nullptr), 0x8000);
    EXPECT_EQ(tlDimStyle_addActiveToExistingElm(77, model), 0x8000);
    EXPECT_EQ(dgnhost_inputRecordCount(), 2);
}

TEST_F(DimElements, StyleNameOfTheStoredElement)
{
    TChar name[512] = u"x";
    Record dim = readAt(1);
    EXPECT_EQ(tlDim_getDimStyleName(name, dim.el(), nullptr), 0);
    EXPECT_EQ(std::u16string(name), u"Standard");
    Record line = readAt(2);
    EXPECT_EQ(tlDim_getDimStyleName(name, line.el(), nullptr), 0x8000);
    // The buffer held "Standard" from the call before, so an empty string here shows that a
    // failing call clears the name.
    EXPECT_EQ(name[0], 0);
    EXPECT_EQ(tlDim_getDimStyleName(nullptr, dim.el(), nullptr), 0x8000);
    EXPECT_EQ(tlDim_getDimStyleName(name, nullptr, nullptr), 0x8000);

    // An override bit without its value: the host throws, the call fails.
    BitMask* mask = nullptr;
    mdlBitMask_create(&mask, false);
    // An override is marked by a bit in a linkage: the linkage id is worked out from the property
    // number, and the bit is that number's remainder by 100. No value is stored with it, which
    // makes the style unreadable.
    mdlBitMask_setBit(mask, DIMSTYLE_PROP_Text_Color_COLOR % 100, true);
    ASSERT_EQ(mdlBitMask_appendToElement(dim.el(), mdlDim_overrideLinkageId(DIMSTYLE_PROP_Text_Color_COLOR), mask),
              SUCCESS);
    mdlBitMask_free(&mask);
    // The changed copy has to be written back first, as the next check reads the element from the
    // file again.
    store(dim, 1);
    EXPECT_THROW(mdlDim_getDimensionStyle(readAt(1).el(), nullptr), std::runtime_error);
    // Four bytes are one 16-bit character and its terminator. Refilling the name lets the check
    // below prove that the failing call emptied it.
    std::memcpy(name, u"x", 4);
    EXPECT_EQ(tlDim_getDimStyleName(name, dim.el(), nullptr), 0x8000);
    EXPECT_EQ(name[0], 0);
    // Without a style id or overrides the element has no style.
    Record bare = readAt(3);
    tlDimStyle_removeStyleFromElm(bare.el());
    store(bare, 3);
    EXPECT_EQ(tlDim_getDimStyleName(name, bare.el(), nullptr), 0x8000);
}

TEST_F(DimElements, FontFromTheParameterOrTheFirstSegmentsText)
{
    TChar font[512] = u"";
    DgnFontType type = 0;
    Record dim = readAt(1);
    // The element's own font 7 wins over font 3 of its style, so the answer is Romans with type 2.
    EXPECT_EQ(tlDim_getFontNameAndType(dim.el(), nullptr, font, &type), 0);
    EXPECT_EQ(std::u16string(font), u"Romans");
    EXPECT_EQ(type, 2);
    // Either output may be left out as long as the other is given.
    EXPECT_EQ(tlDim_getFontNameAndType(dim.el(), nullptr, nullptr, &type), 0);
    EXPECT_EQ(tlDim_getFontNameAndType(dim.el(), nullptr, nullptr, nullptr), 0x8000);  // nothing filled

    // No font parameter: the single-line text of segment 0, in the style's font.
    Record note = readAt(3);
    // The font number is the no-font mark, so the text of segment 0 is asked instead. Its font
    // comes from style 1, which names font 3, Arial.
    EXPECT_EQ(tlDim_getFontNameAndType(note.el(), nullptr, font, &type), 0);
    EXPECT_EQ(std::u16string(font), u"Arial");
    EXPECT_EQ(type, 3);
    // A text block (a second line) gives nothing.
    DimStrings strings;
    strings.SetString(DIMSTRING_Below, 0, u"second line");
    ASSERT_EQ(mdlDim_setStrings(note.el(), 0, strings), SUCCESS);
    EXPECT_EQ(tlDim_getFontNameAndType(note.el(), nullptr, font, &type), 0x8000);

    // A font number the file does not know, and an element that is not a dimension.
    dim.el()->dim.font = 12;
    EXPECT_EQ(tlDim_getFontNameAndType(dim.el(), nullptr, font, &type), 0x8000);
    EXPECT_EQ(tlDim_getFontNameAndType(readAt(2).el(), nullptr, font, &type), 0x8000);
}

TEST_F(DimElements, SegmentsAndEditedOrEmptyTexts)
{
    Record dim = readAt(1);
    EXPECT_EQ(tlDim_getNumberSegments(dim.el()), 2);
    EXPECT_EQ(tlDim_getNumberSegments(readAt(3).el()), 1);
    EXPECT_EQ(tlDim_getNumberSegments(readAt(2).el()), 0);
    EXPECT_EQ(tlDim_getNumberSegments(nullptr), 0);
    // The type is the tool number of the design text. 53 is also the answer for a line and for
    // null, so a result of 53 does not prove that the element is a dimension.
    EXPECT_EQ(tlDim_getDimensionType(dim.el()), 1);
    EXPECT_EQ(tlDim_getDimensionType(readAt(3).el()), 53);
    EXPECT_EQ(tlDim_getDimensionType(readAt(2).el()), 53);
    EXPECT_EQ(tlDim_getDimensionType(nullptr), 53);

    // A value text other than "*" counts as edited, and the third case shows that a change in the
    // second segment is enough. Text in the value or the below slot keeps a segment from being
    // empty, while text in slot 2 does not.
    const struct
    {
        int segment, slot;
        const char16_t* text;
        bool edited, empty;
    } cases[] = {
        {0, DIMSTRING_Value, u"", false, true},     {1, DIMSTRING_Value, u"*", false, false},
        {1, DIMSTRING_Value, u"12 m", true, false}, {0, DIMSTRING_Below, u"below", false, false},
        {1, 2, u"other slot", false, true},
    };
    for (const auto& c : cases) {
        // Every case starts from a fresh copy, so that a text set by one case does not leak into
        // the next.
        Record r = readAt(1);
        DimStrings strings;
        strings.SetString(c.slot, 0, c.text);
        ASSERT_EQ(mdlDim_setStrings(r.el(), c.segment, strings), SUCCESS);
        EXPECT_EQ(tlDim_isStringEdited(r.el()), c.edited) << testSupport::utf8(c.text);
        EXPECT_EQ(tlDim_isStringEmpty(r.el()), c.empty) << testSupport::utf8(c.text);
    }
    EXPECT_FALSE(tlDim_isStringEdited(nullptr));
    EXPECT_FALSE(tlDim_isStringEmpty(nullptr));
}

TEST_F(DimElements, FontOfTheElementsStyle)
{
    Record dim = readAt(1);
    EXPECT_EQ(tlDim_setFont(dim.el(), nullptr, 3), 0);
    EXPECT_EQ(dim.el()->dim.font, 3u);
    EXPECT_EQ(dim.el()->dim.dimStyleId, 1u);
    auto style = mdlDim_getDimensionStyle(dim.el(), nullptr);
    ASSERT_NE(style, nullptr);
    bool fontOverride = false;
    // The style link stays at 1 and the font is recorded as an override on top of it, even though
    // 3 is also the number in the style's General_Font.
    style->GetBooleanProp(fontOverride, DIMSTYLE_PROP_Text_Font_BOOLINT);
    EXPECT_TRUE(fontOverride);
    EXPECT_EQ(tlDim_setFont(readAt(2).el(), nullptr, 3), 0x8000);
}

TEST_F(DimElements, ApplyingStylesAndOverrides)
{
    MSElementDescr* line = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&line, nullptr, readAt(2).el()), SUCCESS);
    std::vector<uint8_t> lineBefore(reinterpret_cast<uint8_t*>(&line->el),
                                    reinterpret_cast<uint8_t*>(&line->el) + mdlElement_size(&line->el));
    auto metric = DimensionStyle::GetByName(u"Metric", nullptr);
    ASSERT_NE(metric, nullptr);
    // The call gets the address of the pointer, so the bytes are read again through it afterwards.
    // Unlike most calls here, this one answers 0 for an element that is not a dimension.
    EXPECT_EQ(tlDim_applyDimensionStyle(&line, metric.get(), nullptr), 0);  // not a dimension: unchanged
    EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&line->el),
                                   reinterpret_cast<uint8_t*>(&line->el) + mdlElement_size(&line->el)),
              lineBefore);
    mdlElmdscr_freeAll(&line);

    MSElementDescr* dim = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&dim, nullptr, readAt(1).el()), SUCCESS);
    EXPECT_EQ(tlDim_applyDimensionStyle(&dim, metric.get(), nullptr), 0);
    EXPECT_EQ(dim->el.dim.dimStyleId, 2u);
    // Metric has colour 4 and its colour override switched on, so applying it also writes the
    // colour into the element header.
    EXPECT_EQ(dim->el.hdr.dhdr.color, 4u);  // the colour override of the style

    // A changed copy of the style: the change is kept as an override; setting
    // the overrides without a mask drops it, with a mask keeps it.
    DimensionStyle changed(*metric);
    changed.SetDoubleProp(0.75, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    EXPECT_EQ(tlDim_applyDimensionStyle(&dim, &changed, nullptr), 0);
    auto own = mdlDim_getDimensionStyle(&dim->el, nullptr);
    double height = 0;
    own->GetDoubleProp(height, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    EXPECT_EQ(height, 0.75);
    DimStylePropMask mask;
    EXPECT_EQ(tlDim_setOverrides(&dim, &mask), 0);
    mdlDim_getDimensionStyle(&dim->el, nullptr)->GetDoubleProp(height, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    EXPECT_EQ(height, 0.75);
    EXPECT_EQ(tlDim_setOverrides(&dim, nullptr), 0);
    // Set to a value that is neither 0.75 nor 0.0, so the 0.0 below must come from the style and
    // not from an earlier read.
    height = 1;
    mdlDim_getDimensionStyle(&dim->el, nullptr)->GetDoubleProp(height, DIMSTYLE_PROP_Terminator_Height_DOUBLE);
    EXPECT_EQ(height, 0.0);
    // The linkage itself has to be gone, not just emptied.
    EXPECT_EQ(mdlLinkage_find(&dim->el, mdlDim_overrideLinkageId(DIMSTYLE_PROP_Terminator_Height_DOUBLE), nullptr),
              nullptr);

    // The element's values into a style object.
    auto into = std::make_shared<DimensionStyle>(u"Into");
    EXPECT_EQ(tlDimStyle_setFromDimension(into, &dim->el, nullptr), 0);
    UInt32 colour = 0;
    into->GetColorProp(colour, DIMSTYLE_PROP_General_Color_COLOR);
    EXPECT_EQ(colour, 4u);
    EXPECT_EQ(into->GetName(), u"Into");
    EXPECT_EQ(tlDimStyle_setFromDimension(into, readAt(2).el(), nullptr), 0x8000);
    EXPECT_EQ(tlDimStyle_setFromDimension(nullptr, &dim->el, nullptr), 0x8000);

    // The C interface's apply: the named style without the element's overrides.
    EXPECT_EQ(tlDim_applyDimStyle(&dim, nullptr, nullptr), 0x8000);
    auto standard = DimensionStyle::GetByName(u"Standard", nullptr);
    EXPECT_EQ(tlDim_applyDimStyle(&dim, standard.get(), nullptr), 0);
    EXPECT_EQ(dim->el.dim.dimStyleId, 1u);
    mdlElmdscr_freeAll(&dim);
}

}  // namespace
