// The bilingual text pair: what is built, placed, read back and deleted,
// and the interactive placement commands that work on the pair.
#include "draftTestSupport.h"

#include <array>
#include <memory>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "dlmSystem.h"
#include "draftCmdText.h"
#include "draftText.h"
#include "featureDefine.h"
#include "mainHooks.h"
#include "mdlCExpression.h"
#include "mdlCommandQueueDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlElmdscrDriver.h"
#include "mdlLine.h"
#include "mdlParams.h"
#include "mdlScanCriteria.h"
#include "mdlSelect.h"
#include "mdlState.h"
#include "mdlStateDriver.h"
#include "mdlSystemDgnFile.h"
#include "mdlText.h"
#include "msDialogDriver.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "settingsTable.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlDimActive.h"
#include "tlParams.h"
#include "tlTChar.h"

namespace {
using draftTest::DraftSession;
using testSupport::utf8;
using testSupport::wide;

// One top-level element of the active model as the tests look at it.
struct Member
{
    // The element's position in the file, the handle the tests pass on to reading, deleting and
    // picking.
    UInt32 pos = 0;
    int type = 0;
    UInt32 group = 0;
    std::vector<UInt16> attributes;  // the words after the attribute offset
    std::vector<std::string> lines;  // a text's or node's texts
    DPoint3d low{}, high{};          // the range
    std::vector<DPoint3d> points;    // a line's or shape's points
    // Taken from the last text that could be extracted, so a node whose texts differ in slant
    // shows only the final one's. Stays 0 for elements without text.
    double slant = 0;
};

// Fixture for tests that work on a record of their own and call the draftText functions directly.
// Text is one unit wide and one unit high with a spacing of 0.5, so expected coordinates can be
// counted by hand: a text of n characters is n wide, and the next line lies 1.5 lower.
class BilingualText : public DraftSession
{
protected:
    // Value-initialised afresh for each test, so points and toggles a test doesn't set are zero
    // unless the type gives them other defaults.
    std::unique_ptr<DraftTextSettings> record = std::make_unique<DraftTextSettings>();

    void SetUp() override
    {
        DraftSession::SetUp();
        dgnhost_resetActiveParams();
        dgnhost_resetOutput();
        dgnhost_resetState();
        // The sizes are set after the resets above, so that a reset can't undo them. The
        // coordinates expected in the tests below rest on these three values.
        tlParams_setActiveDouble(1.0, ACTIVEPARAM_TEXTWIDTH);
        tlParams_setActiveDouble(1.0, ACTIVEPARAM_TEXTHEIGHT);
        tlParams_setActiveDouble(0.5, ACTIVEPARAM_LINESPACING);
    }
    void TearDown() override
    {
        // The state is reset while the session still exists; the base class takes the session down
        // last, the reverse of SetUp.
        dgnhost_resetState();
        DraftSession::TearDown();
    }

    // Reads the model in two passes: the scan first gathers file positions, then each position is
    // read as a descriptor and boiled down to a Member. The result keeps the scan's order, and
    // tests rely on it when they take index 0 for the first language and 1 for the second.
    static std::vector<Member> members()
    {
        std::vector<Member> out;
        DgnModelRef* model = mdlModelRef_getActive();
        ScanCriteriaP scan = mdlScanCriteria_create();
        mdlScanCriteria_setModel(scan, model);
        mdlScanCriteria_setDrawnElements(scan);
        // Only positions are asked for, so the buffer below holds plain UInt32 values and no
        // element data.
        mdlScanCriteria_setReturnType(scan, MSSCANCRIT_RETURN_FILEPOS, false, false);
        std::vector<UInt32> positions;
        UInt32 buffer[64];
        int count = 0;
        // Collects up to 64 positions a call until a call returns something other than
        // ELEMENTS_RETURNED or a count of zero. The count check also ends the loop if a call
        // reports success without giving a position.
        while (mdlScanCriteria_scan(scan, buffer, 64, &count, nullptr) == ELEMENTS_RETURNED && count > 0)
            positions.insert(positions.end(), buffer, buffer + count);
        mdlScanCriteria_free(scan);
        for (UInt32 pos : positions) {
            MSElementDescr* d = nullptr;
            UInt32 read = mdlElmdscr_read(&d, pos, model, 0, nullptr);
            // Keeps top-level elements only. A position that can't be read, that yields a
            // descriptor starting elsewhere, or that belongs to a component is dropped; otherwise
            // the texts inside a node would be counted a second time as elements of their own.
            if (!read || !d || read != pos || (d->el.ehdr.flags & ELMFLAG_Component)) {
                mdlElmdscr_freeAll(&d);
                continue;
            }
            Member m;
            m.pos = read;
            m.type = mdlElement_getType(&d->el);
            mdlElement_getProperties(&d->el, nullptr, &m.group, nullptr, nullptr, nullptr, nullptr);
            const UInt16* words = reinterpret_cast<const UInt16*>(&d->el);
            // Offset and size are both counted in 16-bit words, matching the type of the pointer:
            // an offset of 40 in an element of 48 words gives 8 attribute words. A zero offset
            // ends the loop at once and leaves the list empty.
            for (UInt32 i = d->el.ehdr.attrOffset; i && i < d->el.ehdr.elementSize; ++i)
                m.attributes.push_back(words[i]);
            DRange3d range{};
            mdlElement_extractRange(&range, &d->el);
            m.low = range.low;
            m.high = range.high;
            auto addText = [&](const MSElement* el) {
                // The limit of 511 passed below leaves room for the terminator in the zeroed
                // buffer. An element from which no text can be extracted adds no line, so the
                // lambda can be run over components of other kinds too.
                WChar text[512] = {};
                TextParamWide params{};
                if (mdlText_extract(text, 511, nullptr, nullptr, nullptr, &params, nullptr, el) == SUCCESS) {
                    m.lines.push_back(utf8(reinterpret_cast<const char16_t*>(text)));
                    m.slant = params.slant;
                }
            };
            if (m.type == ELMTYPE_Text)
                addText(&d->el);
            // Walks the direct components only, which is where a text node has its lines; anything
            // nested deeper is not visited. The lines come in component order, from top to bottom
            // in the tests' nodes.
            for (MSElementDescr* c = d->h.isHeader ? d->h.firstComponent : nullptr; c; c = c->h.next)
                addText(&c->el);
            if (m.type == ELMTYPE_Line || m.type == ELMTYPE_Shape) {
                DPoint3d* points = nullptr;
                int count = 0;
                // The stroke call allocates the point array, so the points are copied into the
                // Member and the array is then given back through the MDL allocator, not with
                // delete or free.
                mdlElmdscr_stroke(&points, &count, d, 0.0);
                m.points.assign(points, points + count);
                dlmSystem_mdlFree(points);
            }
            out.push_back(m);
            // Each descriptor is released within its own turn of the loop; a Member holds copies
            // and no pointer into it.
            mdlElmdscr_freeAll(&d);
        }
        return out;
    }
    // Scans the model anew on each call, so the result shows the file as it stands now. The order
    // of members() is kept.
    static std::vector<Member> ofType(int type)
    {
        std::vector<Member> out;
        for (const Member& m : members())
            if (m.type == type)
                out.push_back(m);
        return out;
    }

    // Each language's text settings from its key-in variable: the second
    // language slanted, as the two are told apart when read back.
    void slantSecondLanguage()
    {
        // The key-ins go into the configuration as well as into the record's parsed settings.
        // Placing works with the record, while the tests that read a pair back pass a fresh
        // record, which can't have the slants from this one.
        tlTChar_strcpy(gSettings.config.sBilingualKeyin1, u"slant=0;");
        tlTChar_strcpy(gSettings.config.sBilingualKeyin2, u"slant=15;");
        featureDefine_dialogFromKeyin(&record->settings1, u"slant=0;", FEATURE_TYPE_TEXT, false);
        featureDefine_dialogFromKeyin(&record->settings2, u"slant=15;", FEATURE_TYPE_TEXT, false);
    }
    void texts(const char* first, const char* second)
    {
        // Longer texts are cut to the size of the field and stay terminated. The text is passed as
        // an argument to "%s", so a percent sign in it would not be taken for a format.
        std::snprintf(record->String1, sizeof record->String1, "%s", first);
        std::snprintf(record->String2, sizeof record->String2, "%s", second);
    }
    // Returns the position the placement reports, or 0 if it reports none. The expectation doesn't
    // stop the test, so a failed placement shows up here first and then in the checks after it.
    // Placing also changes the record: markers are written into its texts and NumPoints goes back
    // to 0.
    UInt32 place()
    {
        UInt32 pos = 0;
        EXPECT_EQ(TLLIB_SUCCESS, draftText_placeBilingualText(record.get(), 0, false, &pos));
        return pos;
    }
    // Adds a line (or text) of the graphic group without the linkage.
    static UInt32 addLine(DPoint3d a, DPoint3d b, UInt32 group)
    {
        MSElement element;
        const DPoint3d points[2] = {a, b};
        mdlLine_create(&element, nullptr, points);
        // The group is passed by address and the other properties as null, so only the group is
        // set.
        mdlElement_setProperties(&element, nullptr, &group, nullptr, nullptr, nullptr, nullptr);
        MSElementDescr* d = nullptr;
        mdlElmdscr_new(&d, nullptr, &element);
        UInt32 pos = mdlElmdscr_add(d);
        // The descriptor in memory is no longer needed once the element has been added; callers go
        // on with the file position.
        mdlElmdscr_freeAll(&d);
        return pos;
    }
    static UInt32 addText(const char16_t* text, DPoint3d at, double slant)
    {
        // A text element varies in length, so it is built in a zeroed buffer of the largest
        // element size.
        std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
        MSElement* element = reinterpret_cast<MSElement*>(buffer.data());
        TextSizeParam size{1, {1.0, 1.0}, 1.0};
        // Left-centre justification puts the given point at the middle of the text's left edge.
        // The slant is the one parameter that callers vary, since it tells the languages apart on
        // reading.
        TextParamWide params{0, TXTJUST_LC, 0.0, 0, 0, slant, 0};
        mdlText_create(element, nullptr, reinterpret_cast<const WChar*>(text), &at, nullptr, &size, &params, nullptr,
                       nullptr);
        MSElementDescr* d = nullptr;
        mdlElmdscr_new(&d, nullptr, element);
        UInt32 pos = mdlElmdscr_add(d);
        mdlElmdscr_freeAll(&d);
        return pos;
    }
};

// ---- the markers of missing lines ---------------------------------------------------

TEST(BilingualMarkers, AMissingLineIsFilledByItsLengthOrCopied)
{
    const std::string forty = "Forty characters of a second language 40";
    ASSERT_EQ(40u, forty.size());
    // A marker is padded evenly to about the length of the line it stands for: for 12 characters,
    // (12 - 5) / 2 gives 3 blanks on each side of TBT, for 5 none. The line of 40 takes the longer
    // wording, 2 brackets + 16 letters and blanks + 2 x 11 = 40. "Two" is shorter than the marker
    // and still gets the unpadded one. The lines holding only digits, 12 and 42, are copied. Own
    // lines beyond the other language's last, like "Quatre", stay.
    const struct
    {
        std::string own, other, expected;
    } cases[] = {
        {"", "abcdefghijkl", "[   TBT   ]"},
        {"", "abcde", "[TBT]"},
        {"", "12", "12"},
        {"", forty, "[" + std::string(11, ' ') + "TO BE TRANSLATED" + std::string(11, ' ') + "]"},
        {"Un\n\nTrois\nQuatre", "One\nTwo\nThree", "Un\n[TBT]\nTrois\nQuatre"},
        {"Bonjour", "Hello\n42", "Bonjour\n42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, draftText_fillMissingLines(c.own, c.other)) << c.other;
}

// The length of a missing line is counted in characters of the locale's
// code page: "Haus 10\u00b0 \u00b5m" is 11 characters (a marker with 3
// blanks each side) as UTF-8 and as Latin-1, whose single bytes 0xB0 and 0xB5
// are no parts of other characters.
TEST(BilingualMarkers, AMissingLineIsMeasuredInTheLocalesCharacters)
{
    // 11 characters give (11 - 5) / 2 = 3 blanks a side. Counted in bytes the UTF-8 text would be
    // 13 long and get 4, so the marker shows which of the two was counted.
    const std::string marker11 = "[   TBT   ]";
    {
        // The inner block ends this locale object's life before the Latin-1 one is made, so the
        // two never overlap.
        testSupport::CharLocale utf8Locale("en_US.UTF-8");
        ASSERT_TRUE(utf8Locale.ok());
        EXPECT_EQ(marker11, draftText_fillMissingLines("", "Haus 10\xc2\xb0 \xc2\xb5m"));
    }
    testSupport::CharLocale latin1("en_US.ISO-8859-1");
    ASSERT_TRUE(latin1.ok());
    EXPECT_EQ(marker11, draftText_fillMissingLines("", "Haus 10\xb0 \xb5m"));
}

// A marker must fill its line and be in capitals; blanks inside the brackets don't matter and the
// brackets may be missing. A marker followed by real text counts as translated.
TEST(BilingualMarkers, OnlyMarkerLinesAreUntranslatedAndStripped)
{
    const struct
    {
        const char16_t* line;
        bool marker;
    } cases[] = {
        {u"[TBT]", true},       {u"[   TBT   ]", true}, {u"[ TO BE TRANSLATED ]", true}, {u"TBT", true},
        {u"[TBT] Pont", false}, {u"[tbt]", false},      {u"Rue du Pont", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.marker, draftText_isUntranslated(c.line)) << utf8(c.line);
    // Of four lines the second and fourth are markers. They go together with their line breaks, so
    // no blank line stays between "Rue" and "Pont" and no break at the end.
    TChar text[128] = u"Rue\n[TBT]\nPont\n[  TO BE TRANSLATED  ]";
    draftText_stripUntranslated(text, 128);
    EXPECT_EQ(u"Rue\nPont", std::u16string(text));
}

// The low byte of a linkage's first word is the number of words that follow it: 0x1003 makes 4
// words to step over, 0x1007 makes the 8 of the bilingual linkage, 12 in all. In its last four
// words 0x0107 holds group 7 and the dimension toggle 1, 0x0201 the leader toggle 1 and the frame
// option 2, and 0x0001 the place option 1.
TEST(BilingualMarkers, TheLinkageIsFoundBehindOtherLinkagesOnly)
{
    // A 4-word linkage of another application, then the bilingual one.
    const UInt16 words[] = {0x1003, 1234, 0, 0, 0x1007, 20223, 17, 500, 0x0107, 0x0201, 0x0001, 0};
    auto r = std::make_unique<DraftTextSettings>();
    EXPECT_EQ(TLLIB_SUCCESS, draftText_readAttribs(words, 12, r.get()));
    EXPECT_EQ(7, r->GraphicGroup);
    EXPECT_EQ(1, r->DimToggle);
    EXPECT_EQ(1, r->LeaderToggle);
    EXPECT_EQ(2, r->FrameOpt);
    EXPECT_EQ(1, r->PlaceOpt);
    // Three words are fewer than even the first linkage announces, so the search has to stop at
    // the given count.
    EXPECT_EQ(TLLIB_ERROR, draftText_readAttribs(words, 3, r.get()));
    // The same second and third words as the bilingual linkage, but 400 in place of 500 and a
    // shorter length: not accepted as one. The null record shows that a caller may ask without
    // wanting the values.
    const UInt16 other[] = {0x1003, 1234, 0, 0, 0x1003, 20223, 17, 400};
    EXPECT_EQ(TLLIB_ERROR, draftText_readAttribs(other, 8, nullptr));
    EXPECT_FALSE(draftText_isBilingualText(nullptr));
}

// ---- building and placing ------------------------------------------------------------

TEST_F(BilingualText, AMissingFirstLanguageIsPlacedAsAMarker)
{
    texts("", "abcdefghijkl");
    place();
    std::vector<Member> t = ofType(ELMTYPE_Text);
    ASSERT_EQ(2u, t.size());
    EXPECT_EQ(std::vector<std::string>{"[   TBT   ]"}, t[0].lines);
    EXPECT_EQ(std::vector<std::string>{"abcdefghijkl"}, t[1].lines);
    // The marker is also written back into the caller's record, not only into the drawing.
    EXPECT_STREQ("[   TBT   ]", record->String1);
}

TEST_F(BilingualText, LanguagesOfTwoAndThreeLinesGiveTwoNodesOfThreeLines)
{
    texts("Un\nDeux", "One\nTwo\nThree");
    place();
    // Languages of more than one line become text nodes, those of a single line plain texts. The
    // first language is filled up to the line count of the second, so both nodes have three lines.
    std::vector<Member> nodes = ofType(ELMTYPE_TextNode);
    ASSERT_EQ(2u, nodes.size());
    EXPECT_EQ((std::vector<std::string>{"Un", "Deux", "[TBT]"}), nodes[0].lines);
    EXPECT_EQ((std::vector<std::string>{"One", "Two", "Three"}), nodes[1].lines);
    // The second language below the first: three lines of height 1 and spacing 0.5.
    EXPECT_NEAR(nodes[0].low.y - 4.5, nodes[1].low.y, 1e-9);
}

TEST_F(BilingualText, EveryMemberCarriesTheLinkageAndTheGroup)
{
    record->LeaderToggle = 1;
    record->FrameOpt = 2;
    record->PlaceOpt = 0;
    // This value ends up only in the linkage, as 0x0009. The elements themselves get the next
    // number of the file's group counter, as the checks below show.
    record->GraphicGroup = 9;
    texts("Rue", "Street");
    const UInt32 groupBefore = mdlSystem_getGraphicGroup();
    const UInt32 nodesBefore = tcb->textNodeCounter;
    place();
    EXPECT_EQ(groupBefore + 1, mdlSystem_getGraphicGroup());
    // The pair uses up one node number, although it consists of two single-line texts.
    EXPECT_EQ(nodesBefore + 1, tcb->textNodeCounter);
    // Placing uses up the points, so the same record is ready for the next pair.
    EXPECT_EQ(0, record->NumPoints);
    std::vector<Member> all = members();
    // The order in the file is part of what is checked: index 0 has to be the leader and index 3
    // the box.
    ASSERT_EQ(4u, all.size());  // leader, two texts, box
    // The words after the first four, low byte first: group 9 and dimension 0, leader 1 and frame
    // 2, place option 0. Each member carries the same eight words.
    const std::vector<UInt16> linkage = {0x1007, 20223, 17, 500, 0x0009, 0x0201, 0x0000, 0x0000};
    for (const Member& m : all) {
        EXPECT_EQ(groupBefore + 1, m.group) << m.type;
        EXPECT_EQ(linkage, m.attributes) << m.type;
    }
    EXPECT_EQ(ELMTYPE_Line, all[0].type);
    EXPECT_EQ(ELMTYPE_Shape, all[3].type);
}

TEST_F(BilingualText, APairOfNodesAdvancesTheNodeCounterByOneAndTurnsAboutItsOrigin)
{
    record->Angle = 90;
    record->pointsSA1 = DPoint3d{10, 10, 0};
    texts("Un\nDeux", "One\nTwo");
    const UInt32 before = tcb->textNodeCounter;
    place();
    EXPECT_EQ(before + 1, tcb->textNodeCounter);
    std::vector<Member> nodes = ofType(ELMTYPE_TextNode);
    ASSERT_EQ(2u, nodes.size());
    // Turned a quarter about (10, 10): the first language runs up from
    // (10, 10.5), the second lies to its right (below it before turning).
    EXPECT_NEAR(10.5, nodes[0].low.y, 1e-9);
    // The small tolerance lets the two ranges touch without a rounding error failing the test.
    EXPECT_GT(nodes[1].low.x, nodes[0].high.x - 1e-9);
}

TEST_F(BilingualText, TheBoxStartsAtTheLeadersEnd)
{
    // Worked out for this record: the leader runs from x = 10 to 12, the box from 12 to 19 and
    // from y = 18 to 21.5. The first text stands between 20 and 21, the second one line of 1.5
    // lower.
    record->LeaderToggle = 1;
    record->FrameOpt = 2;
    record->pointsSA1 = DPoint3d{10, 20, 0};
    texts("Rue", "Street");
    place();
    std::vector<Member> lines = ofType(ELMTYPE_Line);
    std::vector<Member> shapes = ofType(ELMTYPE_Shape);
    ASSERT_EQ(1u, lines.size());
    ASSERT_EQ(1u, shapes.size());
    // The leader: two text widths from the origin; the box from its end to
    // half a width beyond the longer text (6 characters after a gap of 0.5).
    EXPECT_DOUBLE_EQ(10, lines[0].points.front().x);
    EXPECT_DOUBLE_EQ(12, lines[0].points.back().x);
    EXPECT_DOUBLE_EQ(12, shapes[0].low.x);
    EXPECT_DOUBLE_EQ(12 + 0.5 + 6 + 0.5, shapes[0].high.x);
    // From half a height below the second text to half above the first.
    EXPECT_DOUBLE_EQ(20 - 1.5 - 0.5, shapes[0].low.y);
    EXPECT_DOUBLE_EQ(20 + 1 + 0.5, shapes[0].high.y);
}

TEST_F(BilingualText, ABarStandsBesideBothTexts)
{
    // Frame option 1 draws a single vertical line where option 2 draws a closed shape, so the bar
    // is found among the lines.
    record->FrameOpt = 1;
    texts("Rue", "Street");
    place();
    std::vector<Member> lines = ofType(ELMTYPE_Line);
    ASSERT_EQ(1u, lines.size());
    EXPECT_DOUBLE_EQ(0, lines[0].points[0].x);  // the texts start at 0.5, the bar half a width before
    EXPECT_DOUBLE_EQ(lines[0].points[0].x, lines[0].points[1].x);
}

TEST_F(BilingualText, ADimensionWithoutAPointBuildsNothing)
{
    record->DimToggle = 1;
    record->NumPoints = 0;
    texts("Rue", "Street");
    // A pointer that is not null on purpose: the check after the call proves that a failed build
    // clears the output and doesn't leave the caller's old value in it.
    MSElementDescr* out = reinterpret_cast<MSElementDescr*>(1);
    EXPECT_EQ(TLLIB_ERROR, draftText_buildTextElmDSP(&out, record.get(), 0, false));
    EXPECT_EQ(nullptr, out);
    // The same failure passes through placing, and nothing reaches the file.
    EXPECT_EQ(TLLIB_ERROR, draftText_placeBilingualText(record.get(), 0, false));
    EXPECT_TRUE(members().empty());
    EXPECT_EQ(TLLIB_ERROR, draftText_buildTextElmDSP(nullptr, record.get(), 0, false));
}

TEST_F(BilingualText, BesideTheSecondTextKeepsTwoWidthsFromTheFirst)
{
    record->PlaceOpt = 1;
    record->NumPoints = 2;
    record->pointsSA1 = DPoint3d{0, 0, 0};
    // At x = 3 the second text would start within the first, which spans 0.5 to 9.5. It is moved
    // to 9.5 + 2 = 11.5.
    record->pointsSA2 = DPoint3d{3, 0, 0};  // inside the first text: moved out
    texts("Boulevard", "Road");
    place();
    std::vector<Member> t = ofType(ELMTYPE_Text);
    ASSERT_EQ(2u, t.size());
    // The first text from 0.5 (the gap) over nine characters; the second two
    // widths beyond it, on the same line.
    EXPECT_DOUBLE_EQ(0.5, t[0].low.x);
    EXPECT_DOUBLE_EQ(0.5 + 9 + 2, t[1].low.x);
    EXPECT_DOUBLE_EQ(t[0].low.y, t[1].low.y);
}

// ---- reading back --------------------------------------------------------------------

TEST_F(BilingualText, APlacedPairReadsBackWithItsLayoutAndTexts)
{
    // Without different slants the two languages could not be told apart when the pair is read.
    slantSecondLanguage();
    record->LeaderToggle = 1;
    record->FrameOpt = 1;
    record->pointsSA1 = DPoint3d{5, 5, 0};
    texts("Rue\nPont", "Street\n[TBT]");
    UInt32 pos = place();
    auto back = std::make_unique<DraftTextSettings>();
    // A null model stands for the active one; the record's model field is checked below to hold
    // the active model.
    EXPECT_EQ(TLLIB_SUCCESS, draftText_readAllElms(back.get(), pos, nullptr));
    EXPECT_EQ(1, back->LeaderToggle);
    EXPECT_EQ(1, back->FrameOpt);
    EXPECT_EQ(0, back->PlaceOpt);
    EXPECT_STREQ("Rue\nPont", back->String1);
    EXPECT_STREQ("Street", back->String2);  // the marker line is not text
    EXPECT_EQ(int32_t(pos), back->ulFilePos);
    EXPECT_EQ(mdlModelRef_getActive(), back->model);
    // The first language's anchor (the middle of its box's left edge, at
    // 7.5 after the leader and the gap) moved back by half a width.
    EXPECT_EQ(1, back->NumPoints);
    // 5 + 2 for the leader + 0.5 for the gap gives the anchor at 7.5, less half a width 7. The
    // point read back is thus the leader's end and not the 5 the pair was placed with.
    EXPECT_DOUBLE_EQ(7, back->pointsSA1.x);
}

TEST_F(BilingualText, ElementsWithoutTheLinkageReadAsFrameOrLeader)
{
    // Both lines share group 3, yet each read reports only the line it was given: without the
    // linkage the rest of the group is not consulted. A vertical line reads as the bar, a
    // horizontal one as the leader, with its first point as the record's point.
    const UInt32 vertical = addLine({0, 0, 0}, {0, 5, 0}, 3);
    const UInt32 horizontal = addLine({1, 2, 0}, {4, 2, 0}, 3);
    auto r = std::make_unique<DraftTextSettings>();
    draftText_readAllElms(r.get(), vertical, nullptr);
    EXPECT_EQ(1, r->FrameOpt);
    EXPECT_EQ(0, r->LeaderToggle);
    // The same record is used again, so this also shows that a read clears the frame option left
    // by the one before.
    draftText_readAllElms(r.get(), horizontal, nullptr);
    EXPECT_EQ(0, r->FrameOpt);
    EXPECT_EQ(1, r->LeaderToggle);
    EXPECT_EQ(1, r->NumPoints);
    EXPECT_DOUBLE_EQ(1, r->pointsSA1.x);
    EXPECT_DOUBLE_EQ(2, r->pointsSA1.y);
}

// A single text has no linkage to tell its language, so the slant decides. The text of the other
// language stays empty and gets no marker.
TEST_F(BilingualText, AnUprightTextIsTheFirstLanguageAndASlantedOneTheSecond)
{
    const UInt32 upright = addText(u"Rue", {0, 0, 0}, 0.0);
    const UInt32 slanted = addText(u"Street", {0, 0, 0}, 15.0);
    auto r = std::make_unique<DraftTextSettings>();
    draftText_readAllElms(r.get(), upright, nullptr);
    EXPECT_STREQ("Rue", r->String1);
    EXPECT_STREQ("", r->String2);
    auto s = std::make_unique<DraftTextSettings>();
    draftText_readAllElms(s.get(), slanted, nullptr);
    EXPECT_STREQ("", s->String1);
    EXPECT_STREQ("Street", s->String2);
}

// ---- deleting and replacing ----------------------------------------------------------

TEST_F(BilingualText, DeletingTheBilingualMembersLeavesTheGroupsOthers)
{
    record->LeaderToggle = 1;
    texts("Rue", "Street");
    UInt32 pos = place();
    // The group number is assigned during placement, so it is read from a placed member.
    const UInt32 group = members()[0].group;
    addLine({0, -10, 0}, {0, -20, 0}, group);  // in the group, without the linkage
    int counter = 0;
    // With the fourth argument true only members with the linkage are deleted: the leader and two
    // texts make 3, and the added line stays. The test after this one passes false.
    EXPECT_EQ(TLLIB_SUCCESS, draftText_deleteAll(nullptr, pos, &counter, true, false));
    EXPECT_EQ(3, counter);
    std::vector<Member> left = members();
    ASSERT_EQ(1u, left.size());
    EXPECT_TRUE(left[0].attributes.empty());
    // Position 0 names no element and is refused.
    EXPECT_EQ(TLLIB_ERROR, draftText_deleteAll(nullptr, 0, &counter, false, false));
}

TEST_F(BilingualText, DeletingAPairTakesEveryMemberOfItsGroup)
{
    texts("Rue", "Street");
    UInt32 pos = place();
    addLine({0, -10, 0}, {0, -20, 0}, members()[0].group);
    addLine({0, -10, 0}, {0, -20, 0}, 77);  // another group
    int counter = 0;
    // With the fourth argument false the linkage doesn't matter: two texts and the added line of
    // the same group make 3. The line of group 77 is not touched.
    draftText_deleteAll(nullptr, pos, &counter, false, false);
    EXPECT_EQ(3, counter);
    ASSERT_EQ(1u, members().size());
    EXPECT_EQ(77u, members()[0].group);
}

TEST_F(BilingualText, ATextIsReplacedByAPairOnlyWhenItQualifies)
{
    // Eleven characters in words of at most four are refused with the limit 5, while the single
    // word of nine below is taken. So the text's total length is not what the limit is held
    // against.
    const UInt32 shortWords = addText(u"Rue du Pont", {0, 0, 0}, 0.0);
    EXPECT_EQ(TLLIB_ERROR, draftText_replaceWithBilingualText(record.get(), shortWords, nullptr, nullptr, true, 5));
    EXPECT_EQ(1u, members().size());
    const UInt32 longWord = addText(u"Boulevard", {0, 10, 0}, 0.0);
    EXPECT_EQ(TLLIB_SUCCESS, draftText_replaceWithBilingualText(record.get(), longWord, nullptr, nullptr, true, 5));
    std::vector<Member> all = members();
    // Two texts, less the replaced one, plus the new pair. The marker for the nine characters of
    // "Boulevard" has (9 - 5) / 2 = 2 blanks a side.
    ASSERT_EQ(3u, all.size());  // the untouched text and the new pair
    EXPECT_EQ(std::vector<std::string>{"Rue du Pont"}, all[0].lines);
    EXPECT_EQ(std::vector<std::string>{"Boulevard"}, all[1].lines);
    EXPECT_EQ(std::vector<std::string>{"[  TBT  ]"}, all[2].lines);
    EXPECT_FALSE(all[1].attributes.empty());
}

// ---- settings and selection ----------------------------------------------------------

TEST_F(BilingualText, TheDimensionSettingsTakeTheActiveSymbologyAndTextSize)
{
    // The test needs a file with a dimension style and a level 65, so it loads its own. One master
    // unit is 1000 x 1 = 1000 units of resolution; the style's text height of 2.5 therefore
    // differs from the active 3500, which is 3.5 master units, and can't pass for it.
    ASSERT_EQ(SUCCESS, dgnhost_loadDesignText("dgnhost design file 1\n"
                                              "file kind=design p.dimsettings=\"Standard\"\n"
                                              "model 0 \"Default\" type=design 3d=1\n"
                                              "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                              "precision=103 origin=0,0,0\n"
                                              "level 64 \"Default\" code=0\nlevel 65 \"Text\" code=1\n"
                                              "dimstyle 1 \"Standard\" Text_Height_DISTANCE=\"2.5\"\n"
                                              "end\n",
                                              nullptr));
    tlParams_setActiveUInteger(5, ACTIVEPARAM_COLOR);
    tlParams_setActiveUInteger(65, ACTIVEPARAM_LEVEL);
    tlParams_setActiveDouble(3500.0, ACTIVEPARAM_TEXTHEIGHT);
    EXPECT_EQ(TLLIB_SUCCESS, draftText_initialiseSettings());
    // Zero is none of the expected values, so a getter that wrote nothing would be noticed.
    UInt32 colour = 0, level = 0;
    double height = 0;
    EXPECT_TRUE(tlDim_getActiveDimColour(&colour));
    EXPECT_EQ(5u, colour);
    EXPECT_TRUE(tlDim_getActiveDimLevel(&level));
    EXPECT_EQ(65u, level);
    EXPECT_TRUE(tlDim_getActiveTextHeight(&height, true));
    EXPECT_DOUBLE_EQ(3500.0, height);
}

TEST_F(BilingualText, SelectingTakesTheFirstTextWhenItIsOfTheKindAsked)
{
    // Texts and text nodes are checked, as the start-up settings have them.
    gSettings.dialog.conform.scanType.iText = 1;
    gSettings.locateElementTypes[0] = ELMTYPE_Text;
    gSettings.locateElementTypes[1] = ELMTYPE_TextNode;
    DgnModelRef* model = mdlModelRef_getActive();
    texts("Rue", "Street");
    const UInt32 pair = place();
    // The command reports success even when it selects nothing, so the selection itself has to be
    // checked.
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_selectMonolingualText(u""));
    EXPECT_FALSE(mdlSelect_isActive());
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_selectBilingualText(u""));
    EXPECT_TRUE(mdlSelect_isElementSelected(pair, model));
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_clearSelection(u""));
    EXPECT_FALSE(mdlSelect_isActive());

    // A plain text first: it is what monolingual selection takes.
    draftText_deleteAll(nullptr, pair, nullptr, false, false);
    const UInt32 plain = addText(u"Gate", {0, -20, 0}, 0.0);
    place();
    // The pair comes after the plain text now. Only the first text found is considered, so asking
    // for a bilingual one selects nothing and doesn't go on to the pair.
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_selectBilingualText(u""));
    EXPECT_FALSE(mdlSelect_isActive());
    EXPECT_EQ(TLLIB_SUCCESS, draftCmd_selectMonolingualText(u""));
    EXPECT_TRUE(mdlSelect_isElementSelected(plain, model));
}

// ---- the interactive placement -------------------------------------------------------

class BilingualPlacement : public BilingualText
{
protected:
    // A failed assertion here keeps the test body from running, so the tests may use the tool
    // settings without checking for null. Unlike the tests above, they work on
    // gSettings.draftText, the record of the running command, and leave the fixture's own record
    // alone.
    void SetUp() override
    {
        BilingualText::SetUp();
        // The tool settings' hook and the record its toggles edit.
        mainHooks_publishHooks();
        ASSERT_EQ(0, settingsTable_register());
        ASSERT_EQ(SUCCESS, mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings));
        ASSERT_EQ(TLLIB_SUCCESS, draftCmd_placeBilingualText(u""));
        ASSERT_NE(nullptr, tlDialog_getToolSettings());
    }
    // Sets the contents of both items directly. Tests that need the dialog's reaction to typing go
    // through dgnhost_typeIntoItem.
    static void type(const char* first, const char* second)
    {
        tlDialog_setMLTextA(tlDialog_getToolSettings(), DRAFTTEXT_FIRST_TEXT_ID, first);
        tlDialog_setMLTextA(tlDialog_getToolSettings(), DRAFTTEXT_SECOND_TEXT_ID, second);
    }
    static std::string item(int id)
    {
        char text[1024] = {};
        tlDialog_getMLTextA(tlDialog_getToolSettings(), id, text, sizeof text);
        return text;
    }
};

TEST_F(BilingualPlacement, WithDimensionAndBesideThePairComesAtTheThirdPoint)
{
    // The first two points belong to the dimension and the third places the second text. Nothing
    // may be written before the last of them, hence the empty model after two.
    gSettings.draftText.DimToggle = 1;
    gSettings.draftText.PlaceOpt = 1;
    type("Rue", "Street");
    EXPECT_EQ(u"Define start point", dgnhost_getMessageField(MSG_FIELD_Prompt));
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1));
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{10, 10, 0}, 1));
    EXPECT_TRUE(members().empty());
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{20, 10, 0}, 1));
    EXPECT_EQ(2u, ofType(ELMTYPE_Text).size());
    EXPECT_EQ(1u, ofType(ELMTYPE_Dimension).size());
}

TEST_F(BilingualPlacement, AResetAfterTwoPointsStartsTheDimensionAgainAndKeepsTheTexts)
{
    gSettings.draftText.DimToggle = 1;
    gSettings.draftText.PlaceOpt = 1;
    type("Rue", "Street");
    dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1);
    dgnhost_dataPoint(DPoint3d{10, 10, 0}, 1);
    dgnhost_cursor(DPoint3d{15, 10, 0}, 1, DRAW_MODE_TempDraw);  // the preview reads the typed texts
    ASSERT_EQ(SUCCESS, dgnhost_reset());
    EXPECT_EQ(0, gSettings.draftText.NumPoints);
    EXPECT_EQ("Rue", item(DRAFTTEXT_FIRST_TEXT_ID));
    EXPECT_EQ("Street", item(DRAFTTEXT_SECOND_TEXT_ID));
    // An empty queue passes as well. What must not be there is a restart of the command as the
    // latest entry, since this reset only goes back to the first point.
    EXPECT_FALSE(queuedCommands().size() && queuedCommands().back().first == DRAFTTEXT_CMD_PLACE_BILINGUAL);
    // Without points a reset empties the texts and starts afresh.
    dgnhost_clearCommandQueue();
    ASSERT_EQ(SUCCESS, dgnhost_reset());
    EXPECT_EQ("", item(DRAFTTEXT_FIRST_TEXT_ID));
    ASSERT_FALSE(queuedCommands().empty());
    EXPECT_EQ(DRAFTTEXT_CMD_PLACE_BILINGUAL, queuedCommands().back().first);
}

TEST_F(BilingualPlacement, EachPlacedPairIsSavedAndTheCommandGoesOn)
{
    type("Rue", "Street");
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1));
    EXPECT_EQ(2u, ofType(ELMTYPE_Text).size());
    // The text is looked for in the file on disk, not in the model, which proves that the
    // placement saved it.
    EXPECT_NE(std::string::npos, testSupport::readFile(path).find("Street"));
    EXPECT_EQ(0, gSettings.draftText.NumPoints);
    // The same texts again at the next point.
    ASSERT_EQ(SUCCESS, dgnhost_dataPoint(DPoint3d{0, 20, 0}, 1));
    EXPECT_EQ(4u, ofType(ELMTYPE_Text).size());
}

TEST_F(BilingualPlacement, AnEditedPairReadBackWithOnePointIsPlacedAgainAtOnce)
{
    type("Rue", "Street");
    dgnhost_dataPoint(DPoint3d{4, 4, 0}, 1);
    const UInt32 old = ofType(ELMTYPE_Text)[0].pos;
    // Reading the pair makes it the one being edited by filling ulFilePos, and gives one point. As
    // a pair without a dimension needs no more than that, the replace command can place it without
    // a click.
    draftText_readAllElms(&gSettings.draftText, old, nullptr);
    ASSERT_EQ(1, gSettings.draftText.NumPoints);
    type("Rue Neuve", "New Street");
    dgnhost_clearCommandQueue();
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_bilingualReplaceEdited(u""));
    std::vector<Member> t = ofType(ELMTYPE_Text);
    ASSERT_EQ(2u, t.size());  // the old pair is gone once the new one stands
    EXPECT_EQ(std::vector<std::string>{"Rue Neuve"}, t[0].lines);
    EXPECT_EQ(std::vector<std::string>{"New Street"}, t[1].lines);
    // Placed at x = 4 the text starts at 4.5. Reading takes the half width off again and placing
    // adds it, so the edited pair doesn't creep along.
    EXPECT_DOUBLE_EQ(4.5, t[0].low.x);
    // Zero means that no placed pair is being edited any longer.
    EXPECT_EQ(0, gSettings.draftText.ulFilePos);
    ASSERT_FALSE(queuedCommands().empty());
    EXPECT_EQ(DRAFTTEXT_CMD_PLACE_BILINGUAL, queuedCommands().back().first);
}

TEST_F(BilingualPlacement, AResetWhileEditingKeepsTheOldPair)
{
    type("Rue", "Street");
    dgnhost_dataPoint(DPoint3d{4, 4, 0}, 1);
    draftText_readAllElms(&gSettings.draftText, ofType(ELMTYPE_Text)[0].pos, nullptr);
    // Without a point the replace command can't place at once and waits, which gives the reset
    // something to break off.
    gSettings.draftText.NumPoints = 0;  // the points are to be given again
    draftCmd_bilingualReplaceEdited(u"");
    dgnhost_reset();
    EXPECT_EQ(2u, ofType(ELMTYPE_Text).size());
    EXPECT_EQ(0, gSettings.draftText.ulFilePos);
}

TEST_F(BilingualPlacement, CopyAndSwapKeepWhatWasTypedInTheOtherItem)
{
    type("Rue", "Street");
    draftCmd_bilingualSwapLanguages(u"");
    EXPECT_EQ("Street", item(DRAFTTEXT_FIRST_TEXT_ID));
    EXPECT_EQ("Rue", item(DRAFTTEXT_SECOND_TEXT_ID));
    // Both items are typed afresh before each command, because the one before has overwritten
    // them.
    type("Rue", "Street");
    draftCmd_bilingualCopyFirstToSecond(u"");
    EXPECT_EQ("Rue", item(DRAFTTEXT_FIRST_TEXT_ID));
    EXPECT_EQ("Rue", item(DRAFTTEXT_SECOND_TEXT_ID));
    type("Rue", "Street");
    draftCmd_bilingualCopySecondToFirst(u"");
    EXPECT_EQ("Street", item(DRAFTTEXT_FIRST_TEXT_ID));
    EXPECT_STREQ("Street", gSettings.draftText.String1);
    // Without the tool settings nothing changes.
    mdlDialog_close(tlDialog_getToolSettings());
    std::strcpy(gSettings.draftText.String1, "A");
    std::strcpy(gSettings.draftText.String2, "B");
    // The commands still report success without a dialog, and the record's two texts keep their
    // values.
    for (auto* keyin :
         {draftCmd_bilingualSwapLanguages, draftCmd_bilingualCopyFirstToSecond, draftCmd_bilingualCopySecondToFirst})
        EXPECT_EQ(TLLIB_SUCCESS, keyin(u""));
    EXPECT_STREQ("A", gSettings.draftText.String1);
    EXPECT_STREQ("B", gSettings.draftText.String2);
}

TEST_F(BilingualPlacement, TheLeaderIsOnlyOfferedWithTheDimension)
{
    MSDialog* dialog = tlDialog_getToolSettings();
    gSettings.draftText.DimToggle = 0;
    gSettings.draftText.LeaderToggle = 1;
    draftText_updateBilingualTextDialog(dialog, false);
    EXPECT_EQ(0, gSettings.draftText.LeaderToggle);
    // An item that doesn't exist counts as disabled. A true result therefore also proves that the
    // item is there, while a false one doesn't.
    auto enabled = [&](int type, int id) {
        DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
        return item && item->rawItemP && item->rawItemP->enabled;
    };
    EXPECT_FALSE(enabled(DITEM_ToggleButton, DRAFTTEXT_LEADER_TOGGLE_ID));
    EXPECT_FALSE(enabled(DITEM_PushButton, DRAFTTEXT_REPLACE_BUTTON_ID));
    gSettings.draftText.DimToggle = 1;
    // The second argument decides whether the replace button is enabled; the leader toggle follows
    // the dimension toggle in the record.
    draftText_updateBilingualTextDialog(dialog, true);
    EXPECT_TRUE(enabled(DITEM_ToggleButton, DRAFTTEXT_LEADER_TOGGLE_ID));
    EXPECT_TRUE(enabled(DITEM_PushButton, DRAFTTEXT_REPLACE_BUTTON_ID));
}

TEST_F(BilingualPlacement, PickingAPairFillsTheTextsAndOffersItAgain)
{
    tlTChar_strcpy(gSettings.config.sBilingualKeyin1, u"slant=0;");
    tlTChar_strcpy(gSettings.config.sBilingualKeyin2, u"slant=15;");
    // Started again so that the command runs with the slants just configured; the fixture started
    // it before they were set.
    draftCmd_placeBilingualText(u"");
    type("Rue", "Street");
    dgnhost_dataPoint(DPoint3d{0, 0, 0}, 1);
    // Emptied so that the texts found afterwards can only come from the picked pair.
    type("", "");
    ASSERT_EQ(TLLIB_SUCCESS, draftCmd_bilingualPickText(u""));
    EXPECT_EQ(u"Edit Bilingual Text", dgnhost_getMessageField(MSG_FIELD_Command));
    dgnhost_clearCommandQueue();
    // The second text is picked, yet both items are filled: one member is enough to find the whole
    // pair.
    ASSERT_EQ(SUCCESS, dgnhost_pickElement(ofType(ELMTYPE_Text)[1].pos, 1));
    EXPECT_EQ("Rue", item(DRAFTTEXT_FIRST_TEXT_ID));
    EXPECT_EQ("Street", item(DRAFTTEXT_SECOND_TEXT_ID));
    EXPECT_NE(0, gSettings.draftText.ulFilePos);
    ASSERT_FALSE(queuedCommands().empty());
    EXPECT_EQ(DRAFTTEXT_CMD_PICK, queuedCommands().back().first);
}

// ---- the bilingual text dialog's hook ------------------------------------------------

TEST_F(BilingualPlacement, TheTextsCarryTheLanguageLabels)
{
    tlTChar_strcpy(gSettings.config.sBilingualLanguage1, u"Fran\u00e7ais:");
    // The dialog opened by the fixture was built before the label changed, so it is closed and
    // opened anew. The second label is not set here and shows "English:".
    mdlDialog_close(tlDialog_getToolSettings());
    draftCmd_placeBilingualText(u"");
    MSDialog* dialog = tlDialog_getToolSettings();
    EXPECT_EQ(u"Fran\u00e7ais:", dgnhost_findItem(dialog, DITEM_MLText, DRAFTTEXT_FIRST_TEXT_ID)->label);
    EXPECT_EQ(u"English:", dgnhost_findItem(dialog, DITEM_MLText, DRAFTTEXT_SECOND_TEXT_ID)->label);
}

TEST_F(BilingualPlacement, TypingPreviewsThePairAtThePointer)
{
    MSDialog* dialog = tlDialog_getToolSettings();
    // Without the pointer in a view nothing is drawn.
    dgnhost_resetDisplayLog();
    ASSERT_EQ(SUCCESS, dgnhost_typeIntoItem(dialog, DITEM_MLText, DRAFTTEXT_FIRST_TEXT_ID, u"Ru"));
    EXPECT_EQ(0, dgnhost_displayRecordCount());
    dgnhost_cursor(DPoint3d{3, 4, 0}, 1, DRAW_MODE_TempDraw);
    // The cursor call above draws a preview too, so the log is cleared to hold only what the
    // typing causes.
    dgnhost_resetDisplayLog();
    ASSERT_EQ(SUCCESS, dgnhost_typeIntoItem(dialog, DITEM_MLText, DRAFTTEXT_FIRST_TEXT_ID, u"Rue"));
    // The old preview taken away, the new one drawn: two texts each time.
    std::vector<int> modes;
    for (int i = 0; i < dgnhost_displayRecordCount(); ++i)
        modes.push_back(dgnhost_getDisplayRecord(i)->drawMode);
    EXPECT_EQ((std::vector<int>{DRAW_MODE_TempErase, DRAW_MODE_TempErase, DRAW_MODE_TempDraw, DRAW_MODE_TempDraw}),
              modes);
    EXPECT_STREQ("Rue", gSettings.draftText.String1);
    // The preview puts the pointer's position into the record as its first point, but nothing is
    // added to the model.
    EXPECT_DOUBLE_EQ(3, gSettings.draftText.pointsSA1.x);
    EXPECT_TRUE(members().empty());
    // While a placed pair is edited there is no preview.
    gSettings.draftText.ulFilePos = 7;
    dgnhost_resetDisplayLog();
    dgnhost_typeIntoItem(dialog, DITEM_MLText, DRAFTTEXT_FIRST_TEXT_ID, u"Rue du");
    EXPECT_EQ(0, dgnhost_displayRecordCount());
}

TEST_F(BilingualPlacement, SwitchingTheDimensionOffStartsThePointsAgain)
{
    MSDialog* dialog = tlDialog_getToolSettings();
    gSettings.draftText.DimToggle = 1;
    gSettings.draftText.LeaderToggle = 1;
    // As if the dimension's first point had been given. That point means nothing for a pair
    // without a dimension, so switching off drops it together with the leader.
    gSettings.draftText.NumPoints = 1;
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_ToggleButton, DRAFTTEXT_DIMENSION_TOGGLE_ID, u"0"));
    EXPECT_EQ(0, gSettings.draftText.DimToggle);
    EXPECT_EQ(0, gSettings.draftText.NumPoints);
    EXPECT_EQ(0, gSettings.draftText.LeaderToggle);
    EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ToggleButton, DRAFTTEXT_LEADER_TOGGLE_ID)->enabled);
}

}  // namespace
