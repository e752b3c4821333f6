// Text elements and nodes, fonts, justification names, active text settings,
// enter-data fields, indentation and white space.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstring>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "DgnFontNumMap.h"
#include "DgnFontNumMapDriver.h"
#include "mdlBitMask.h"
#include "mdlDialogSynonyms.h"
#include "mdlDialogSynonymsDriver.h"
#include "mdlElmdscr.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlStringList.h"
#include "msapiText.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlText.h"
#include "tlTextNode.h"

namespace {

using testSupport::utf8;

// Gives the tests a freshly loaded design and one zeroed element buffer. The font tests depend on
// the numbers loaded here: 1, 3 and 300, with 300 the highest.
struct Text : ::testing::Test
{
    DgnModelRef* model = nullptr;
    // Storage behind el, which points into it. It must stay declared before el, because members
    // are initialized in that order, and it must not be resized while el is in use.
    std::vector<uint8_t> record = std::vector<uint8_t>(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(record.data());

    void SetUp() override
    {
        const char* text = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "font 1 \"ENGINEERING\" type=\"1\"\n"
                           "font 3 \"Arial\" type=\"3\"\n"
                           "font 300 \"romans\" type=\"2\"\n"
                           "end\n";
        // The load has to come before the active model is read, and a failed load ends SetUp here
        // with the host's own error text.
        ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
        // Input records, active settings and synonym counts are kept by the host outside this
        // object. Without these resets, the tests that expect a count of 0 or 1 would see what an
        // earlier test left.
        dgnhost_clearInput();
        dgnhost_resetActiveParams();
        dgnhost_resetSynonymsSynch();
        dgnhost_resetSystemFonts();
    }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        dgnhost_clearInput();
        dgnhost_resetSystemFonts();
    }
    // Uses EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
    // returns void. The text has to fit in 300 units with its terminator.
    std::u16string textOf(const MSElement* e)
    {
        TChar buffer[300];
        EXPECT_EQ(tlText_extractString(buffer, e, model), 0);
        return buffer;
    }
};

TEST_F(Text, JustificationNamesBothWays)
{
    // The numbers have gaps: 15 and the odd numbers from 17 to 23 have no name, and 24 is the last
    // one that has.
    const struct
    {
        int just;
        const char16_t* name;
    } table[] = {
        {0, u"LT"},  {1, u"LC"},  {2, u"LB"},   {3, u"LMT"},  {4, u"LMC"},  {5, u"LMB"}, {6, u"CT"},
        {7, u"CC"},  {8, u"CB"},  {9, u"RMT"},  {10, u"RMC"}, {11, u"RMB"}, {12, u"RT"}, {13, u"RC"},
        {14, u"RB"}, {16, u"LD"}, {18, u"LMD"}, {20, u"CD"},  {22, u"RMD"}, {24, u"RD"},
    };
    for (const auto& row : table) {
        // A new buffer with a marker for each row, so a name left over from the row before cannot
        // pass for a result.
        TChar name[8] = u"?";
        EXPECT_EQ(tlText_setStringByJust(name, row.just), 0) << row.just;
        EXPECT_EQ(std::u16string(name), row.name);
        EXPECT_EQ(tlText_getJustFromString(row.name), row.just);
    }
    TChar name[8];
    // The gaps of the table, then one number past each end of it.
    for (int missing : {15, 17, 19, 21, 23, 25, -1})
        EXPECT_EQ(tlText_setStringByJust(name, missing), 0x8000) << missing;
    EXPECT_EQ(tlText_setStringByJust(nullptr, 2), 0x8000);
    // Names are matched with their case: LB is 2, but lb is not found. Not found gives 0, which is
    // also the number of LT, so a caller cannot tell the two apart by the result.
    EXPECT_EQ(tlText_getJustFromString(u"lb"), 0);
    EXPECT_EQ(tlText_getJustFromString(u""), 0);
    EXPECT_EQ(tlText_getJustFromString(nullptr), 0);
    EXPECT_EQ(tlText_getJustFromString(u"XX"), 0);
}

TEST_F(Text, NodeFromABufferKeepsEmptyLines)
{
    MSElementDescr* node = nullptr;
    int lines = 0;
    // The size holds width 2000 and height 3000. With the line spacing of 500 a line lies 3500
    // below the one before it, so y runs 200, -3300, -6800.
    TextSizeParam size{1, {2000, 3000}, 1.0};
    TextParamWide params{};
    params.font = 3;
    params.lineSpacing = 500;
    DPoint3d origin{100, 200, 0};
    ASSERT_EQ(tlTextNode_buildFromBuffer(&node, nullptr, u"A\n\nB", &lines, &origin, nullptr, &size, &params, nullptr),
              0);
    EXPECT_EQ(lines, 3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->el.buf[0], ELMTYPE_TextNode);
    std::vector<std::u16string> texts;
    std::vector<double> ys;
    // The texts are the children of the node: firstComponent is the first, h.next leads to the
    // following one, and null ends the chain.
    for (MSElementDescr* c = node->h.firstComponent; c; c = c->h.next) {
        texts.push_back(textOf(&c->el));
        ys.push_back(c->el.text3d.origin.y);
    }
    // The empty middle line keeps its place as a text of its own that holds a line feed, not an
    // empty string.
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"A", u"\n", u"B"}));
    EXPECT_EQ(ys, (std::vector<double>{200, -3300, -6800}));  // height + spacing apart
    // Starts at 1 so that the 0 expected below must come from the element. The copy by memcpy
    // reads the four bytes without asking for alignment.
    UInt32 cleared = 1;
    std::memcpy(&cleared, node->el.bytes + 52, 4);
    EXPECT_EQ(cleared, 0u);
    // The font goes to the node and its texts.
    EXPECT_EQ(tlText_setFont(node, 300), 0);
    EXPECT_EQ(node->el.textNode3d.font, 300u);
    for (MSElementDescr* c = node->h.firstComponent; c; c = c->h.next)
        EXPECT_EQ(c->el.text3d.font, 300u);
    TChar first[16];
    EXPECT_EQ(tlText_extractStringsFromDscr(first, 15, node), 1);
    EXPECT_EQ(std::u16string(first), u"A");
    // The caller owns the built node and frees it here, before the same pointer receives the next
    // one.
    mdlElmdscr_freeAll(&node);

    // An empty first line is skipped; nothing at all fails.
    ASSERT_EQ(tlTextNode_buildFromBuffer(&node, nullptr, u"\nX", &lines, nullptr, nullptr, nullptr, nullptr, nullptr),
              0);
    // The skipped first line is not counted either, so two lines of input give 1. The empty line
    // between A and B above did count.
    EXPECT_EQ(lines, 1);
    mdlElmdscr_freeAll(&node);
    EXPECT_EQ(tlTextNode_buildFromBuffer(&node, nullptr, u"", &lines, nullptr, nullptr, nullptr, nullptr, nullptr),
              0x8000);
    // Counts the empty middle line as the build does; a null buffer counts as 0.
    EXPECT_EQ(tlText_countBufferStrings(u"A\n\nB"), 3);
    EXPECT_EQ(tlText_countBufferStrings(nullptr), 0);
}

TEST_F(Text, MinimumBufferLengths)
{
    // The length is in bytes, two for each character and two for the terminator, but at least 130.
    // So 10 characters need 22 and get 130, 64 need exactly 130, 65 need 132 and 100 need 202.
    struct
    {
        size_t chars;
        int length;
    } rows[] = {{0, 130}, {10, 130}, {64, 130}, {65, 132}, {100, 202}};
    for (const auto& row : rows) {
        std::u16string text(row.chars, u'x');
        ASSERT_EQ(tlText_create(el, nullptr, text.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, model), 0);
        EXPECT_EQ(tlText_getStringMinBufLenFromElm(el), row.length) << row.chars;
    }
    // Only the type byte is changed: the text is still in the record, but an element that is not a
    // text gives 0.
    el->buf[0] = ELMTYPE_TextNode;
    EXPECT_EQ(tlText_getStringMinBufLenFromElm(el), 0);
    EXPECT_EQ(tlText_getStringMinBufLenFromElm(nullptr), 0);
}

TEST_F(Text, TemplateSymbologyAndReadingBack)
{
    // A second buffer, because the template and the new element have to exist side by side while
    // one is made from the other.
    std::vector<uint8_t> other(MAX_ELEMENT_SIZE, 0);
    MSElement* templ = reinterpret_cast<MSElement*>(other.data());
    ASSERT_EQ(tlText_create(templ, nullptr, u"T", nullptr, nullptr, nullptr, nullptr, nullptr, model), 0);
    templ->hdr.dhdr.color = 5;
    templ->hdr.dhdr.weight = 2;
    templ->hdr.dhdr.style = 3;
    TextSizeParam size{1, {1500, 2500}, 0.6};
    TextParamWide params{};
    params.just = TXTJUST_RB;
    // A field's start counts from 1. In "N=____ m" the underscores are characters 3 to 6, hence
    // start 3 and length 4.
    TextEDField fields[1] = {{3, 4, 0}};
    TextEDParam ed{1, fields};
    DPoint3d origin{10, 20, 30};
    ASSERT_EQ(tlText_create(el, templ, u"N=____ m", &origin, nullptr, &size, &params, &ed, model), 0);
    EXPECT_EQ(el->hdr.dhdr.color, 5u);
    EXPECT_EQ(el->hdr.dhdr.weight, 2u);
    EXPECT_EQ(el->hdr.dhdr.style, 3);
    TChar text[300];
    DPoint3d at{}, user{};
    // Starts at -1, which is no justification, so the value compared below must have been written
    // by the call.
    int count = 0, just = -1;
    TextEDField out[4] = {};
    mstextsize fontSize{}, box{};
    // The two null arguments are outputs this test does not ask for; the call still succeeds and
    // fills the others.
    ASSERT_EQ(tlText_extract(&at, &user, &count, out, text, nullptr, nullptr, &just, &fontSize, &box, el), 0);
    EXPECT_EQ(std::u16string(text), u"N=____ m");
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(user.z, 30);
    EXPECT_EQ(just, TXTJUST_RB);
    EXPECT_EQ(fontSize.height, 2500);
    // The box is as wide as the font width times the character count: 1500 * 8 = 12000. The 0.6
    // given with the size does not enter into it.
    EXPECT_EQ(box.width, 1500.0 * 8);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(out[0].len, 4);
    EXPECT_EQ(tlText_create(nullptr, nullptr, u"x", nullptr, nullptr, nullptr, nullptr, nullptr, model), 0x8000);
}

TEST_F(Text, WhiteSpaceBitPairs)
{
    ASSERT_EQ(tlText_create(el, nullptr, u"x", nullptr, nullptr, nullptr, nullptr, nullptr, model), 0);
    // Filled beforehand to show that a call that finds no linkage still empties the output.
    TChar out[16] = u"junk";
    EXPECT_NE(tlText_extractWhiteSpaceLinkage(out, el, 16), 0);  // no linkage
    EXPECT_EQ(out[0], 0);
    // Bits 2n and 2n + 1 describe character n. Bit 0 alone gives the carriage return, bit 3 alone
    // the line feed, bits 4 and 5 left clear give the tab, and bits 6 and 7 together the last line
    // feed.
    BitMask* mask = nullptr;
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    // Pairs (low, high): (1,0) CR, (0,1) LF, (0,0) tab, (1,1) LF.
    for (UInt32 bit : {0u, 3u, 6u, 7u})
        mdlBitMask_setBit(mask, bit, true);
    ASSERT_EQ(mdlBitMask_appendToElement(el, TLTEXT_WHITESPACE_LINKAGE_ID, mask), SUCCESS);
    // The mask can go before the linkage is read back, since the element then holds the bits
    // itself.
    mdlBitMask_free(&mask);
    EXPECT_EQ(tlText_extractWhiteSpaceLinkage(out, el, 16), 0);
    EXPECT_EQ(std::u16string(out), u"\r\n\t\n");
    // The size bounds the bits read.
    EXPECT_EQ(tlText_extractWhiteSpaceLinkage(out, el, 3), 0);
    // A size of 3 leaves two characters and the terminator; the tab and the second line feed are
    // not read.
    EXPECT_EQ(std::u16string(out), u"\r\n");
}

TEST_F(Text, ANarrowFontNameStaysInItsBufferCutAtAWholeCharacter)
{
    // In UTF-8 "é" is C3 A9: a name of 200 of them needs 400 bytes; the
    // narrow buffer of TLTEXT_FONTNAME_SIZE bytes keeps 127 of them (254
    // bytes, half of the 128th left out), says it cut, and nothing is
    // written past it.
    ASSERT_NE(setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += "\xC3\xA9";
    std::string text = "dgnhost design file 1\n"
                       "model 0 \"Default\" type=design 3d=1\n"
                       "level 64 \"Default\" code=0\n"
                       "font 5 \"" +
                       name +
                       "\" type=\"2\"\n"
                       "end\n";
    ASSERT_EQ(dgnhost_loadDesignText(text.c_str(), nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
    constexpr size_t guard = 8;
    // The buffer is longer than the size the function may use, and it is filled with a marker, so
    // a write past the end shows up in the last eight bytes.
    std::vector<char> narrow(TLTEXT_FONTNAME_SIZE + guard, '#');
    // The status reports the cut, yet the buffer holds a terminated name that can be used.
    EXPECT_EQ(tlText_getFontNameFromNumA(narrow.data(), 5, mdlModelRef_getActive()), 0x8000);
    EXPECT_EQ(std::string(narrow.data()), name.substr(0, 254));
    EXPECT_EQ(std::string(narrow.end() - guard, narrow.end()), std::string(guard, '#'));
    // The locale belongs to the whole process and the fixture does not restore it, so the test
    // does.
    setlocale(LC_ALL, "C");
}

TEST_F(Text, FontGroupsAndFonts)
{
    // Groups change at 256 and 1024, and numbers below 0 or above 65535 belong to none.
    struct
    {
        int number;
        int group;
        int status;
    } rows[] = {{0, 0, 0},    {255, 0, 0},   {256, 1, 0},         {1023, 1, 0},
                {1024, 2, 0}, {65535, 2, 0}, {65536, -1, 0x8000}, {-1, -1, 0x8000}};
    for (const auto& row : rows) {
        // Starts at -1, the value a failing row expects, whether the call sets it or leaves it
        // alone.
        int group = -1;
        EXPECT_EQ(tlText_getFontGroupByNumber(&group, row.number), row.status) << row.number;
        EXPECT_EQ(group, row.group) << row.number;
    }
    TChar name[TLTEXT_FONTNAME_SIZE];
    EXPECT_EQ(tlText_getFontNameFromNum(name, 3, model), 0);
    EXPECT_EQ(std::u16string(name), u"Arial");
    // An unknown number fails, but the output still receives its digits, so there is a text to
    // show.
    EXPECT_EQ(tlText_getFontNameFromNum(name, 99, model), 0x8000);
    EXPECT_EQ(std::u16string(name), u"99");
    char narrow[TLTEXT_FONTNAME_SIZE];
    EXPECT_EQ(tlText_getFontNameFromNumA(narrow, 300, model), 0);
    EXPECT_STREQ(narrow, "romans");
    EXPECT_EQ(tlText_getFontTypeFromNum(3, model), 1);    // TrueType
    EXPECT_EQ(tlText_getFontTypeFromNum(300, model), 2);  // SHX
    EXPECT_EQ(tlText_getFontTypeFromNum(1, model), 0);
    // The unknown font 99 gives 0 just as font 1 does, so a type of 0 does not prove that the font
    // exists.
    EXPECT_EQ(tlText_getFontTypeFromNum(99, model), 0);
    int number = -1;
    // The name is found without regard to case. The type asked for uses the numbers returned
    // above, 1 for TrueType and 2 for SHX, and a font of another type is not accepted.
    EXPECT_EQ(tlText_getFontNumFromNameAndModel(&number, u"arial", 1, model, false, false), 0);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(tlText_getFontNumFromNameAndModel(&number, u"Arial", 2, model, false, false), 0x8000);  // wrong type
    EXPECT_EQ(tlText_getFontNumFromNameAndModel(&number, u"romans", 2, model, false, false), 0);
    EXPECT_EQ(number, 300);
    // A system font is taken into the table only when adding is allowed.
    EXPECT_EQ(tlText_getFontNumFromNameAndModel(&number, u"Times New Roman", 1, model, true, false), 0x8000);
    EXPECT_EQ(tlText_getFontNumFromNameAndModel(&number, u"Times New Roman", 1, model, true, true), 0);
    // The added font gets the number after the highest one loaded, 300.
    EXPECT_EQ(number, 301);
    EXPECT_TRUE(tlText_fontExists(301, model));
    EXPECT_EQ(tlText_getFontNumFromName(u"ENGINEERING"), 1);
    EXPECT_EQ(tlText_getFontNumFromName(u"42"), 42);  // digits fallback
    EXPECT_EQ(tlText_getFontNumFromName(u"NoSuchFont"), -1);
    // With 0 as second argument the digits are not taken as a number, so "42" is not found.
    EXPECT_EQ(tlText_getFontNumFromNameExt(u"42", 0), -1);
    // Name and number both go in and out. Number 3 brings the name Arial, and the name romans
    // replaces 77 by 300. When neither Nothing nor 77 is known, the call fails and the name
    // becomes the digits 77.
    char inOut[TLTEXT_FONTNAME_SIZE] = "";
    int num = 3;
    EXPECT_EQ(tlText_getFontNameFromNumExt(inOut, &num, model), 0);
    EXPECT_STREQ(inOut, "Arial");
    std::strcpy(inOut, "romans");
    num = 77;
    EXPECT_EQ(tlText_getFontNameFromNumExt(inOut, &num, model), 0);
    EXPECT_EQ(num, 300);
    std::strcpy(inOut, "Nothing");
    num = 77;
    EXPECT_EQ(tlText_getFontNameFromNumExt(inOut, &num, model), 0x8000);
    EXPECT_STREQ(inOut, "77");
}

TEST_F(Text, FontNumbersBetweenModels)
{
    DgnModelRef* from = model;
    DgnModelRef* to = dgnhost_createModel(nullptr);
    ASSERT_NE(to, nullptr);
    // A negative number and one the source model does not have both give -1.
    EXPECT_EQ(tlText_resolveFontNumFromNumAndModel(-3, from, to), -1);
    EXPECT_EQ(tlText_resolveFontNumFromNumAndModel(99, from, to), -1);
    int resolved = tlText_resolveFontNumFromNumAndModel(3, from, to);  // Arial, added to the other model
    // The two models number their fonts separately, so the test does not expect 3 again. It checks
    // for a valid number and then that the name behind it is the same.
    EXPECT_GE(resolved, 1);
    TChar name[TLTEXT_FONTNAME_SIZE];
    EXPECT_EQ(tlText_getFontNameFromNum(name, resolved, to), 0);
    EXPECT_EQ(std::u16string(name), u"Arial");
    int other = -1;
    EXPECT_EQ(msapiText_getFontNumFromOtherModel(&other, 300, from, to), 0);
    EXPECT_EQ(tlText_getFontNameFromNum(name, other, to), 0);
    EXPECT_EQ(std::u16string(name), u"romans");
    // The test created this model and frees it; the source model belongs to the fixture's design
    // and is left alone.
    dgnhost_freeModel(to);
}

TEST_F(Text, SlantSendsTheItalicsKeyin)
{
    EXPECT_EQ(tlText_setActiveSlant(90), 0x8000);
    EXPECT_EQ(tlText_setActiveSlant(-90), 0x8000);
    // A refused angle sends nothing. The limits themselves, 90 and -90, are already refused.
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);
    ASSERT_EQ(tlText_setActiveSlant(0), 0);
    // Index -1 asks for the newest record, which is why the same call finds the second key-in
    // further down.
    const InputQueueRecord* sent = dgnhost_getInputRecord(-1);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(utf8(sent->keyin), "textstyleset italics off");
    EXPECT_TRUE(sent->synchronized);
    EXPECT_EQ(sent->literal, 1);
    EXPECT_EQ(sent->position, -1);
    EXPECT_EQ(dgnhost_synonymsSynchCount(-6310), 1);
    ASSERT_EQ(tlText_setActiveSlant(30), 0);
    EXPECT_EQ(utf8(dgnhost_getInputRecord(-1)->keyin), "textstyleset italics on");
    double angle = 0;
    EXPECT_EQ(tlText_getActiveSlant(&angle), 0);
    EXPECT_EQ(angle, 30);
}

TEST_F(Text, EnterDataFields)
{
    // Starts count from 1, so the fields cover characters 1 to 3 and 6 to 7. Underscores and
    // spaces count as blank, and characters outside the fields, such as xx and 9, do not matter.
    TextEDField fields[2] = {{1, 3, 0}, {6, 2, 0}};
    EXPECT_TRUE(tlTextNode_areEDFieldsBlank(u"___xx  9", fields, 2));
    EXPECT_FALSE(tlTextNode_areEDFieldsBlank(u"_a_xx  9", fields, 2));
    // The Z is character 7, the second one of the second field.
    EXPECT_FALSE(tlTextNode_areEDFieldsBlank(u"___xx Z9", fields, 2));
    EXPECT_TRUE(tlTextNode_areEDFieldsBlank(u"abc", nullptr, 0));
    // Adds up the fields of the three entries. The last one claims 5 but has no array, so it adds
    // nothing and the sum is 2.
    TextEDParam params[3] = {{2, fields}, {0, nullptr}, {5, nullptr}};
    EXPECT_EQ(tlTextNode_countEDFields(params, 3), 2);

    TextEDParam ed{2, fields};
    MSElementDescr* node = nullptr;
    ASSERT_EQ(
        tlTextNode_buildFromBuffer(&node, nullptr, u"___xx  9\nB", nullptr, nullptr, nullptr, nullptr, nullptr, &ed),
        0);
    TextEDParam* out = nullptr;
    // The call allocates one entry for each text, here two lines. The caller returns them with the
    // same count, and the free sets the pointer to null.
    EXPECT_EQ(tlTextNode_extractEDFields(node, &out, 2), 0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out[0].numEDFields, 2);
    EXPECT_EQ(out[0].edField[1].start, 6);
    EXPECT_EQ(tlTextNode_freeEDFields(&out, 2), 0);
    EXPECT_EQ(out, nullptr);
    // Room for one text only.
    EXPECT_EQ(tlTextNode_extractEDFields(node, &out, 1), 0x8000);
    // Freed after the failure as well, with the count that was passed, so that nothing the call
    // allocated is left behind.
    tlTextNode_freeEDFields(&out, 1);
    mdlElmdscr_freeAll(&node);
}

TEST_F(Text, IndentsLineSpacingAndWhiteSpace)
{
    TLLIB_MS_TEXT_INDENTATION_LINKAGE linkage{};
    linkage.firstLineIndent = 5;
    linkage.paragraphIndent = 0;
    DPoint3d p{1, 1, 0};
    // The offset is added to the point: x goes from 1 to 1 + 5 = 6. The last argument picks the
    // first line's indent when true and the paragraph's when false.
    EXPECT_EQ(tlText_getIndentOffset(&p, &linkage, true), 0);
    EXPECT_EQ(p.x, 6);
    // The paragraph indent is 0, which is reported as 0x8000, and the point stays as it was.
    EXPECT_EQ(tlText_getIndentOffset(&p, &linkage, false), 0x8000);
    EXPECT_EQ(p.x, 6);

    mstextsize size{2, 3};
    EXPECT_EQ(tlText_getLineSpacingOffset(0, 0, 0.5, &size), 4.5);
    EXPECT_EQ(tlText_getLineSpacingOffset(3, 2, 0.5, &size), 10);
    mstextsize flat{2, 0};
    // With a height of 0 the width 2 takes its place, so the offset does not collapse to 0.
    EXPECT_EQ(tlText_getLineSpacingOffset(0, 0, 1, &flat), 2);
    EXPECT_EQ(tlText_getLineSpacingOffset(0, 0, 1, nullptr), 0);

    // Three line breaks: two lines down; default tab stops every 4 widths.
    DPoint3d q{0, 0, 0};
    int lines = 0;
    EXPECT_EQ(tlText_getWhitespaceOffset(&q, 0, u"\r\n\n\t\t", nullptr, 0, 0, 0.5, &size, &lines), 0);
    // Two lines of 4.5, the offset found above for the same spacing arguments, and downwards is
    // negative.
    EXPECT_EQ(q.y, -9);
    EXPECT_EQ(lines, 2);
    // Two tabs of 4 widths each, with a width of 2: 2 * 4 * 2 = 16.
    EXPECT_EQ(q.x, 16);
    // With tab stops: the second stop after two tabs.
    linkage.numTabStops = 3;
    linkage.tabStops[0] = 10;
    linkage.tabStops[1] = 25;
    linkage.tabStops[2] = 40;
    // Tab stops are positions and not distances: the second tab moves to 25, not to 10 + 25.
    DPoint3d r{0, 0, 0};
    EXPECT_EQ(tlText_getWhitespaceOffset(&r, 0, u"\t\t", &linkage, 0, 0, 0.5, &size, nullptr), 0);
    EXPECT_EQ(r.x, 25);
    EXPECT_EQ(tlText_getWhitespaceOffset(&r, 0, nullptr, &linkage, 0, 0, 0.5, &size, nullptr), 0x8000);
}

}  // namespace
