// Reading an element's symbology on stand-in design files: type names,
// B-spline curves, linkages and user data, tags, cells and their kinds,
// line-style scales, fill, the scan and support filters, dimensions,
// patterns, text nodes, hidden tags and notes.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "comSymb.h"
#include "comSymbRead.h"
#include "mainSettings.h"
#include "mdlCell.h"
#include "mdlColor.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLineStyle.h"
#include "mdlLinkage.h"
#include "mdlPattern.h"
#include "mdlPatternDriver.h"
#include "mdlSharedCell.h"
#include "mdlTag.h"
#include "mdlTagDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlCell.h"
#include "tlDgnFile.h"
#include "tlSymb.h"

namespace {
using testSupport::utf8;

// Reads many kinds of element into ELEMENT_SYMBOLOGY and compares the fields that depend on the
// kind, on the linkages or on a switch in gSettings. The fixture writes one design file that holds
// most of the samples; other elements are built or altered in memory and read without being
// stored. Tests reach stored elements by file position, while tags are attached by element id, so
// position 1 and id 101 are the same line. Many checks come in pairs, with a switch or flag off
// and then on, to show that the result depends on it. Since gSettings is global, the fixture saves
// the parts it changes and puts them back after each test.
std::string hexBytes(size_t count, const char* pair = "41")
{
    std::string out;
    for (size_t i = 0; i < count; ++i)
        out += pair;
    return out;
}

// Builds linkages 30001 to 30009 with two data bytes each. That is one more than the eight ids
// LinkagesAndUserData compares, so reading the element has to cope with a list longer than that.
std::string nineLinkages()
{
    std::string out;
    for (int i = 1; i <= 9; ++i)
        out += " lk=" + std::to_string(30000 + i) + ":0100";
    return out;
}

// The configuration and the scan types are saved by the member initialisers, which run before
// SetUp. The locate list is an array and cannot be initialised by plain copy, so SetUp saves it.
struct SymbologyKinds : ::testing::Test
{
    testSupport::TempDir temp{"symbKinds"};
    DgnModelRef* model = nullptr;
    CONFIG_SETTINGS savedConfig = gSettings.config;
    CONFORM_SCAN_TYPES savedScan = gSettings.dialog.conform.scanType;
    int32_t savedLocate[LOCATE_ELEMENT_TYPE_COUNT] = {};

    void SetUp() override
    {
        // This copy must stay ahead of the one that installs the supported types, otherwise
        // TearDown would restore the test's list instead of the previous one.
        std::memcpy(savedLocate, gSettings.locateElementTypes, sizeof savedLocate);
        // The start-up's list of supported types.
        const int32_t supported[LOCATE_ELEMENT_TYPE_COUNT] = {2,  35, 17, 7,  3,  4,  14, 12, 27, 16,  11,
                                                              15, 6,  33, 37, 34, 23, 18, 19, 24, 105, 0};
        std::memcpy(gSettings.locateElementTypes, supported, sizeof supported);
        // Components take file positions of their own, so the cell at 3 is followed by its line at
        // 4 and the next element is 5. Lengths are stored at 1000 units per master unit.
        std::ofstream(temp / "kinds.dgn.txt")
            << "dgnhost design file 1\n"
               "model 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "level 65 \"Roads\" code=1\n"
               "font 3 \"Arial\" type=\"3\"\n"
               "dimstyle 1 \"Plain\" Text_Justification_INTEGER=\"0\" ExtensionLine_ShowAny_BOOLINT=\"1\"\n"
               "dimstyle 2 \"Annotated\" Placement_UseStyleAnnotationScale_BOOLINT=\"1\" "
               "Placement_AnnotationScale_DOUBLE=\"2\" Terminator_MinLeader_DOUBLE=\"3\" "
               "Text_TextStyle_TEXTSTYLE=\"Inner\" Text_TextStyle_TEXTSTYLE.height=\"4000\" "
               "Text_TextStyle_TEXTSTYLE.width=\"2000\" Text_Justification_INTEGER=\"3\"\n"
               "dimstyle 3 \"NoWidth\" Terminator_MinLeader_DOUBLE=\"3\" Text_TextStyle_TEXTSTYLE=\"Flat\" "
               "Text_TextStyle_TEXTSTYLE.height=\"4000\" Text_TextStyle_TEXTSTYLE.width=\"0\" "
               "Text_OverrideColor_BOOLINT=\"1\" Text_Color_COLOR=\"6\"\n"
               "el 1 id=101 type=line lv=65 co=3 start=0,0,0 end=10,0,0 lk=30001:" +
                   hexBytes(300) +
                   "\n"
                   "el 2 id=102 type=line lv=65 start=0,0,0 end=10,0,0" +
                   nineLinkages() +
                   "\n"
                   "el 3 id=103 type=cell name=\"\" cf=0x10 lv=64\n"
                   "  el 4 type=line lv=65 start=0,0,0 end=1,0,0\n"
                   "el 5 id=105 type=cell name=\"\" cf=0x10 lv=64 lk=22062:0100\n"
                   "  el 6 type=text lv=65 co=5 origin=0,0,0 lm=1000 hm=1000 text=\"NOTE\"\n"
                   "  el 7 type=line lv=65 co=2 start=0,0,0 end=1,0,0\n"
                   "el 8 id=108 type=cell name=\"DOOR\" lv=64\n"
                   "  el 9 type=line lv=65 start=0,0,0 end=1,0,0\n"
                   "el 10 id=110 type=dim style=1 tool=53 pts=0,0,0;3000,2000,0\n"
                   "el 11 id=111 type=dim style=1 tool=12 pts=0,0,0;3000,0,0\n"
                   "el 12 id=112 type=dim style=2 tool=60 pts=0,0,0;3000,0,0\n"
                   "el 13 id=113 type=textnode lv=65 spacing=0 lm=1000 hm=1000 origin=0,0,0\n"
                   "  el 14 type=text lv=65 origin=0,0,0 lm=1000 hm=1000 text=\"ONE\"\n"
                   "el 15 id=115 type=shape lv=65 pts=0,0,0;1,0,0;1,1,0;0,0,0\n"
                   "el 16 id=116 type=line lv=65 start=0,0,0 end=1,0,0 item=\"Furniture:Chair\" "
                   "ip=\"Maker=Smith, Sons;Legs=4;Colour=\"\n"
                   "el 17 id=117 type=cell name=\"PIN\" cf=0x10 lv=64\n"
                   "  el 18 type=line lv=65 start=0,0,0 end=1,0,0\n"
                   "end\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "kinds.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        model = tlDgnFile_getActiveModel();
    }
    // Googletest runs this even after a failed ASSERT in the test body, so tests may change the
    // saved settings and return early without restoring them.
    void TearDown() override
    {
        gSettings.config = savedConfig;
        gSettings.dialog.conform.scanType = savedScan;
        std::memcpy(gSettings.locateElementTypes, savedLocate, sizeof savedLocate);
        dgnhost_resetActiveModel();
    }

    // The record is passed in uninitialised, unlike a zeroed one, so each field a test compares
    // has to be written by tlSymb_readFromElement, also when the value is zero or empty.
    ELEMENT_SYMBOLOGY read(UInt32 filePos, int expected = 0)
    {
        ELEMENT_SYMBOLOGY symbology;
        MSElementDescr* descriptor = nullptr;
        EXPECT_NE(mdlElmdscr_read(&descriptor, filePos, model, 0, nullptr), 0u);
        EXPECT_EQ(tlSymb_readFromElement(descriptor, nullptr, filePos, model, &symbology), expected) << filePos;
        mdlElmdscr_freeAll(&descriptor);
        return symbology;
    }

    // Takes the second way into the reader: no descriptor, just an element in memory, with
    // position 0 because it need not be stored in the file.
    ELEMENT_SYMBOLOGY readElement(const MSElement& element)
    {
        ELEMENT_SYMBOLOGY symbology;
        EXPECT_EQ(tlSymb_readFromElement(nullptr, &element, 0, model, &symbology), 0);
        return symbology;
    }

    // Stores a tag for the element with the id target and returns the tag's own file position,
    // which can be passed to read. The number fills both numeric fields and kind decides which one
    // counts: 2 gives 2 as a Long and 2.25 as a Double.
    UInt32 addTag(UInt64 target, const char16_t* set, const char16_t* tag, int kind, const char16_t* text, int number,
                  bool displayed)
    {
        TagInfo info;
        std::memset(&info, 0, sizeof info);
        info.targetId = target;
        // copy adds no terminator. The zeroed structure and the limit of one below the array size
        // leave a zero at the end, and longer names are cut.
        std::u16string(set).copy(info.setName, TAG_NAME_SIZE - 1);
        std::u16string(tag).copy(info.tagName, TAG_NAME_SIZE - 1);
        info.valueKind = kind;
        std::u16string(text).copy(info.stringValue, TAG_VALUE_SIZE - 1);
        info.longValue = number;
        info.doubleValue = number + 0.25;
        info.displayed = displayed;
        info.width = info.height = 1000;
        info.font = 3;
        MSElement element;
        EXPECT_EQ(dgnhost_makeTagElement(&element, &info, 65, model), SUCCESS);
        return mdlElement_add(&element);
    }
};

TEST(SymbologyReadNames, ElementTypeNamesBothWays)
{
    char text[64];
    struct Case
    {
        int type;
        const char* name;
    } named[] = {{1, "Library Cell"},
                 {2, "Cell"},
                 {3, "Line"},
                 {14, "Shape"},
                 {27, "Bspline Curve"},
                 {33, "Dimension"},
                 {34, "Shared Cell Definition"},
                 {106, "Extended Element"}};
    for (const Case& c : named) {
        EXPECT_EQ(comSymb_readElmTypeName(text, c.type), 0);
        EXPECT_STREQ(text, c.name);
    }
    // An unknown type is reported as 0x8000, but the buffer is still filled with a usable text
    // built from the number.
    EXPECT_EQ(comSymb_readElmTypeName(text, 66), 0x8000);
    EXPECT_STREQ(text, "Element Type 66");

    // Going back from name to type accepts more than the first list produces. "Element type 66"
    // succeeds although the way there reported 0x8000, several names share type 2, and letter case
    // does not matter, as "text node" shows. A name must match as a whole: "Lines" is not taken
    // for "Line", and "Element type" without a number fails.
    struct Back
    {
        const char* name;
        int status;
        int type;
    } back[] = {{"Element type 66", 0, 66}, {"Element type", 0x8000, -1},    {"Point Cell", 0, 2},
                {"Watermark", 0, 2},        {"Shared Cell Instance", 0, 35}, {"text node", 0, 7},
                {"3D Object", 0, 19},       {"Terrain Model", 0, 106},       {"Lines", 0x8000, -1}};
    for (const Back& b : back) {
        // Set afresh for each name, so that -1 after a failure proves the call left the output
        // alone.
        int type = -1;
        EXPECT_EQ(comSymb_readElmTypeFromName(&type, b.name), b.status) << b.name;
        EXPECT_EQ(type, b.type) << b.name;
    }
}

// The same pattern is attached to a closed and to an open curve. Only the closed one counts as a
// shape, so only there is the pattern reported, with a spacing of 500 / 1000 = 0.5; the open curve
// gives 0 although it carries the pattern as well.
TEST_F(SymbologyKinds, ClosedBsplineIsReadForItsPattern)
{
    PatternParams* pattern = PatternParams::Create();
    pattern->modifiers = PATTERNMOD_Space1;
    pattern->primarySpacing = 500;
    for (bool closed : {true, false}) {
        MSElement curve;
        ASSERT_EQ(mdlElement_init(&curve, ELMTYPE_BsplineCurve, true), SUCCESS);
        curve.bspline.curveFlags = closed ? BSPLINEFLAG_Closed : 0;
        ASSERT_EQ(dgnhost_setAssociativePattern(&curve, pattern), SUCCESS);
        ELEMENT_SYMBOLOGY s = readElement(curve);
        EXPECT_STREQ(s.elmTypeName, closed ? "Bspline Shape" : "Bspline Curve");
        EXPECT_EQ(s.isHatched, closed ? 1 : 0);
        EXPECT_EQ(s.patternSpacing1, closed ? 0.5 : 0.0);
    }
    // Both passes use the one pattern object, so it is released only after the loop.
    pattern->Release();
}

TEST_F(SymbologyKinds, LinkagesAndUserData)
{
    // A user-defined linkage that claims 304 bytes: 256 of them are read.
    ELEMENT_SYMBOLOGY s = read(1);
    EXPECT_EQ(s.userDataSignature, 30001u);
    EXPECT_EQ(s.userDataLength, 256u);
    // Index 255 is the last byte taken over; index 256 must be zero although the linkage has more
    // data there.
    EXPECT_EQ(s.userData[255], 0x41);
    EXPECT_EQ(s.userData[256], 0);

    // One of length 0 before it: its signature, no data; the walk goes on
    // by its header.
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 1), SUCCESS);
    // The old linkage goes first, so that the 30000 appended next becomes the first one on the
    // element. The code below relies on finding it there.
    mdlLinkage_deleteById(&element, 30001);
    ASSERT_EQ(mdlLinkage_append(&element, 30000, nullptr, 0), SUCCESS);
    // attrOffset counts 16-bit words from the start of the element, hence the factor 2 to reach
    // the first linkage. The id is checked before the header is changed, so a wrong address cannot
    // damage something else.
    auto* empty = reinterpret_cast<LinkageHeader*>(reinterpret_cast<uint8_t*>(&element) + element.ehdr.attrOffset * 2);
    ASSERT_EQ(empty->primaryID, 30000);
    ASSERT_EQ(mdlLinkage_setWords(empty, 0), SUCCESS);
    ASSERT_EQ(mdlLinkage_append(&element, 30002, "xy", 2), SUCCESS);
    s = readElement(element);
    EXPECT_EQ(s.userDataSignature, 30000u);
    EXPECT_EQ(s.userDataLength, 0u);
    EXPECT_EQ(s.linkageIds[0], 30000);
    // Finding 30002 shows that the walk got past the linkage of length 0. A step by its stated
    // length would stay on the same spot.
    EXPECT_EQ(s.linkageIds[1], 30002);

    ELEMENT_SYMBOLOGY nine = read(2);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(nine.linkageIds[i], 30001 + i);
    // With several user linkages on the element, the signature and data are those of the first
    // one.
    EXPECT_EQ(nine.userDataSignature, 30001u);
    EXPECT_EQ(nine.userDataLength, 2u);
    EXPECT_EQ(nine.userData[0], 1);
}

// Three tags from two sets are attached to the element with id 101, which is then read at position
// 1.
TEST_F(SymbologyKinds, TagsOfTwoSets)
{
    gSettings.config.bCheckTags = 1;
    addTag(101, u"Door", u"Width", TAGVALUE_Long, u"", 900, true);
    addTag(101, u"Door", u"Maker", TAGVALUE_String, u"Smith, Jones", 0, true);
    addTag(101, u"Fire", u"Rating", TAGVALUE_Double, u"", 2, false);
    ELEMENT_SYMBOLOGY s = read(1);
    // The count is 2 although three tags are attached; the definitions below still list all three,
    // as pairs of set and tag name.
    EXPECT_EQ(s.tagCount, 2.0);
    EXPECT_EQ(s.tagCountOperator, 2);
    EXPECT_STREQ(s.tagSets, "Door,Fire");
    // In tagValues each entry is value kind, value and displayed flag with grave accents between
    // them, and entries are separated by semicolons. 1`900`1 is the Long 900 that is displayed;
    // 2`2.25000`0 is the Double 2 + 0.25, written with five decimals, that is not.
    EXPECT_STREQ(s.tagDefinitions, "Door,Width,Door,Maker,Fire,Rating");
    // The string value with its comma is quoted.
    EXPECT_STREQ(s.tagValues, "1`900`1;0`\"Smith, Jones\"`1;2`2.25000`0");
    EXPECT_EQ(s.tagMismatchIndex, -1);  // the two displayed tags look alike
    EXPECT_NE(s.tagSymbology[0], 0);

    // A value with the grave accent or a quote is quoted in its entry, an
    // entry with the list's separator in the list.
    addTag(102, u"Door", u"Note", TAGVALUE_String, u"a`b", 0, false);
    addTag(102, u"Door", u"Size", TAGVALUE_String, u"say \"x\"; y", 0, false);
    // Quoting happens twice. The value say "x"; y is quoted with its quotes doubled, giving "say
    // ""x""; y". The finished entry contains a semicolon, so it is quoted again and each quote
    // inside doubles once more, which leaves four around x. The first entry has no semicolon and
    // is quoted only around a`b.
    EXPECT_STREQ(read(2).tagValues, "0`\"a`b\"`0;\"0`\"\"say \"\"\"\"x\"\"\"\"; y\"\"`0\"");

    // Tags are read only when their switch is on.
    gSettings.config.bCheckTags = 0;
    // The three tags are still attached, so the zeros come from the switch alone. The mismatch
    // index is 0 here, while -1 above means that the tags were compared and agreed.
    ELEMENT_SYMBOLOGY off = read(1);
    EXPECT_EQ(off.tagCount, 0.0);
    EXPECT_EQ(off.tagCountOperator, 0);
    EXPECT_EQ(off.tagMismatchIndex, 0);
}

// The cells at 3, 5 and 17 share the flag value 0x10 and differ only in other data. Without a name
// the cell is an orphan, with linkage 22062 it is a note, and with the name PIN it is a point
// cell. DOOR has a name but not the flag, and is a graphic cell.
TEST_F(SymbologyKinds, CellKinds)
{
    ELEMENT_SYMBOLOGY orphan = read(3);
    EXPECT_STREQ(orphan.elmTypeName, "Orphan Cell");
    EXPECT_EQ(orphan.isGraphicCell, 0);
    EXPECT_NE(orphan.cellFlags & CELL_FLAG_ORPHAN, 0u);
    EXPECT_STREQ(orphan.levelName, "Roads");  // the lowest level of its components

    ELEMENT_SYMBOLOGY note = read(5);
    EXPECT_STREQ(note.elmTypeName, "note annotation");
    EXPECT_NE(note.cellFlags & CELL_FLAG_NOTE, 0u);
    // Text colour 5, then the leader's colour 2.
    EXPECT_EQ(note.noteColourDiffers, 1u);
    // The note's text is taken from its text component at position 6; the cell itself has none.
    EXPECT_STREQ(note.textString, "NOTE");

    ELEMENT_SYMBOLOGY door = read(8);
    EXPECT_STREQ(door.elmTypeName, "Graphic Cell");
    EXPECT_STREQ(door.cellName, "DOOR");
    EXPECT_EQ(door.componentCount, 1.0);
    EXPECT_EQ(door.cellComponentCount, 1u);
    EXPECT_NE(door.cellGeometryChecksum, 0u);

    EXPECT_STREQ(read(17).elmTypeName, "Point Cell");
    MSElement definition;
    ASSERT_EQ(mdlElement_init(&definition, ELMTYPE_SharedCellDef, true), SUCCESS);
    EXPECT_STREQ(readElement(definition).elmTypeName, "Shared Cell Definition");

    // The shared instance is made from the stored DOOR header and never added to the file. It must
    // still report the name, which comes from that header.
    MSElement header, instance;
    ASSERT_EQ(mdlElement_read(&header, model, 8), SUCCESS);
    ASSERT_EQ(mdlSharedCell_fromCellHeader(&instance, &header, nullptr), SUCCESS);
    ELEMENT_SYMBOLOGY shared = readElement(instance);
    EXPECT_STREQ(shared.elmTypeName, "Shared Cell Instance");
    EXPECT_STREQ(shared.cellName, "DOOR");
    EXPECT_NE(shared.cellFlags & CELL_FLAG_SHARED, 0u);
}

TEST_F(SymbologyKinds, CellHashLogsOnlyAtLevelTwo)
{
    std::u16string folder = temp.path().u16string();
    std::u16string(folder).copy(gSettings.config.sLogFileDir, 255);
    // copy writes no terminator, so it is set by hand, at 255 at the latest because no more than
    // 255 characters were copied.
    gSettings.config.sLogFileDir[std::min<size_t>(folder.size(), 255)] = 0;
    // Level 1 has to be tried first. Once level 2 has written the file into this folder, its
    // absence could no longer be checked.
    gSettings.config.iLogFileDebugLevel = 1;
    read(8);
    EXPECT_FALSE(std::filesystem::exists(temp / "Hash_CellGeomFromDgn_DOOR.log"));
    gSettings.config.iLogFileDebugLevel = 2;
    read(8);
    EXPECT_TRUE(std::filesystem::exists(temp / "Hash_CellGeomFromDgn_DOOR.log"));
    EXPECT_TRUE(std::filesystem::exists(temp / "Hash_CellLevelsFromDgn_DOOR.log"));
    // An orphan cell has no name, so its log file uses the word Orphan in that place.
    read(3);
    EXPECT_TRUE(std::filesystem::exists(temp / "Hash_CellGeomFromDgn_Orphan.log"));
}

TEST_F(SymbologyKinds, LineStyleScaleAndFill)
{
    struct Case
    {
        UInt32 modifiers;
        double scale;
        // A scale counts only when its bit is set and the value is not 0; otherwise the result is
        // 1.0. With STYLEMOD_SCALE, 2.5 is kept and 0.0 becomes 1.0.
        double expected;
    } cases[] = {{0, 0.0, 1.0}, {STYLEMOD_SCALE, 0.0, 1.0}, {STYLEMOD_SCALE, 2.5, 2.5}, {STYLEMOD_GAPSCALE, 3.0, 1.0}};
    for (const Case& c : cases) {
        MSElementDescr* descriptor = nullptr;
        // Read again for each case, because setting the line style changes the descriptor and a
        // scale from the previous case must not remain.
        ASSERT_NE(mdlElmdscr_read(&descriptor, 15, model, 0, nullptr), 0u);
        LineStyleParams params{};
        params.modifiers = c.modifiers;
        // Both fields get the same number. In the last case scale is therefore 3.0 too, but
        // without its bit, and the result must stay 1.0.
        params.scale = params.gapScale = c.scale;
        Int32 style = 2;
        ASSERT_EQ(mdlElement_setLineStyle(&descriptor->el, &style, &params), SUCCESS);
        ELEMENT_SYMBOLOGY s;
        ASSERT_EQ(tlSymb_readFromElement(descriptor, nullptr, 0, model, &s), 0);
        EXPECT_EQ(s.lineStyleScale, c.expected) << c.modifiers << " " << c.scale;
        EXPECT_STREQ(s.lineStyle, "2");
        // Not filled.
        EXPECT_EQ(s.isFilled, 0);
        // All bits set stands for no fill colour, which keeps it apart from colour 0.
        EXPECT_EQ(s.fillColour, 0xFFFFFFFFu);
        mdlElmdscr_freeAll(&descriptor);
    }
}

TEST_F(SymbologyKinds, ScanAndSupportFilters)
{
    CONFORM_SCAN_TYPES none{};
    struct Case
    {
        UInt32 filePos;
        // A pointer to member names the one switch that belongs to the element, so the loop can
        // turn it on without a branch for each kind.
        int32_t CONFORM_SCAN_TYPES::*on;
    } cases[] = {{8, &CONFORM_SCAN_TYPES::iCells},
                 {1, &CONFORM_SCAN_TYPES::iLinear},
                 {15, &CONFORM_SCAN_TYPES::iShape},
                 {13, &CONFORM_SCAN_TYPES::iText},
                 {11, &CONFORM_SCAN_TYPES::iDim}};
    for (const Case& c : cases) {
        MSElementDescr* descriptor = nullptr;
        ASSERT_NE(mdlElmdscr_read(&descriptor, c.filePos, model, 0, nullptr), 0u);
        // All switches are cleared in every pass, so the element is first refused and then
        // accepted because of its own switch and not one left on by the case before.
        gSettings.dialog.conform.scanType = none;
        EXPECT_FALSE(tlSymb_elmIsScannedFor(descriptor, c.filePos, model)) << c.filePos;
        gSettings.dialog.conform.scanType.*c.on = 1;
        EXPECT_TRUE(tlSymb_elmIsScannedFor(descriptor, c.filePos, model)) << c.filePos;
        mdlElmdscr_freeAll(&descriptor);
    }
    EXPECT_FALSE(tlSymb_elmIsScannedFor(nullptr, 0, model));

    MSElement line;
    ASSERT_EQ(mdlElement_read(&line, model, 1), SUCCESS);
    EXPECT_TRUE(tlSymb_elmIsSupported(&line, false, 1, model, false));
    std::memset(gSettings.locateElementTypes, 0, sizeof gSettings.locateElementTypes);
    // With only type 17 in the list, the line, which is type 3, is refused. The two entries set
    // next allow the line again and also cells, type 2, which the orphan checks at the end need.
    gSettings.locateElementTypes[0] = 17;
    EXPECT_FALSE(tlSymb_elmIsSupported(&line, false, 1, model, false));
    gSettings.locateElementTypes[0] = 2;
    gSettings.locateElementTypes[1] = 3;
    // A Geopak linkage: checked only with its switch on.
    ASSERT_EQ(mdlLinkage_append(&line, 20299, "ab", 2), SUCCESS);
    EXPECT_FALSE(tlSymb_elmIsSupported(&line, false, 1, model, false));
    gSettings.config.bCheckGeopak = 1;
    EXPECT_TRUE(tlSymb_elmIsSupported(&line, false, 1, model, false));
    MSElement orphan;
    ASSERT_EQ(mdlElement_read(&orphan, model, 3), SUCCESS);
    EXPECT_TRUE(tlSymb_elmIsSupported(&orphan, false, 3, model, false));
    // The same orphan cell passes with the last argument false and is refused with true, so that
    // argument is what excludes orphans.
    EXPECT_FALSE(tlSymb_elmIsSupported(&orphan, false, 3, model, true));
    EXPECT_FALSE(tlSymb_elmIsSupported(nullptr, false, 0, model, false));
}

// The angle about z must come out of the stored quaternion in degrees and with its sign. For the
// second case w = 0.9239 is cos 22.5 and z = -0.3827 is -sin 22.5, so half the angle is -22.5 and
// the result is -45.
TEST_F(SymbologyKinds, A3DTextNodeReadsTheAngleOfItsRotation)
{
    // Quarter turns about z as quaternions (w, x, y, z): cos and sin of half
    // the angle.
    struct Case
    {
        const char* quaternion;
        double angleZ;
    } cases[] = {{"0.7071067811865476,0,0,0.7071067811865476", 90.0},
                 {"0.9238795325112867,0,0,-0.3826834323650898", -45.0},
                 {"1,0,0,0", 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quaternion);
        // The same file is written anew for each rotation, with the node and its text turned
        // alike.
        std::ofstream(temp / "node.dgn.txt")
            << "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=1\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\n"
               "el 1 type=textnode lv=64 spacing=0 lm=1000 hm=1000 origin=0,0,0 quat="
            << c.quaternion << "\n  el 2 type=text lv=64 origin=0,0,0 lm=1000 hm=1000 quat=" << c.quaternion
            << " text=\"ONE\"\nend\n";
        ASSERT_EQ(dgnhost_openDesignFile((temp / "node.dgn.txt").u16string().c_str(), nullptr, false), SUCCESS)
            << utf8(dgnhost_lastFileError());
        // read uses the fixture's model, so the member must point to the newly opened file;
        // otherwise position 1 would be looked up in the wrong model.
        model = tlDgnFile_getActiveModel();
        ELEMENT_SYMBOLOGY node = read(1);
        // The quaternion holds rounded decimals, so the angles are compared with a tolerance
        // instead of exactly.
        EXPECT_NEAR(node.angleZ, c.angleZ, 1e-9);
        EXPECT_NEAR(node.angleX, 0.0, 1e-9);
        EXPECT_NEAR(node.angleY, 0.0, 1e-9);
    }
}

TEST_F(SymbologyKinds, AssociativeRegionsAreCheckedOnlyWithPatternChecking)
{
    struct Case
    {
        UInt32 filePos;
        const char* what;
    } cases[] = {{8, "a named region"}, {3, "a region without a name"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MSElement region;
        ASSERT_EQ(mdlElement_read(&region, model, c.filePos), SUCCESS);
        // The flag and the linkage added below turn an ordinary cell into an associative region in
        // memory. The cell at 8 has a name and the one at 3 has none, which shows that the outcome
        // does not depend on the name.
        region.cell3d.cellFlags |= CELLFLAG_AssocRegion;
        RegionParams params{1, 0, 10.0};
        ASSERT_EQ(mdlLinkage_append(&region, LINKAGEID_RegionParams, &params, sizeof params), SUCCESS);
        for (int checkPatterns : {0, 1}) {
            gSettings.config.bCheckPatterns = checkPatterns;
            // The expected result is the switch itself: refused at 0, accepted at 1.
            EXPECT_EQ(tlSymb_elmIsSupported(&region, false, c.filePos, model, false), checkPatterns == 1)
                << checkPatterns;
        }
    }
}

// ---- dimensions, patterns, texts -------------------------------------------------------------

TEST(SymbologyReadNames, DimensionNamesByCommandNumber)
{
    EXPECT_STREQ(comSymb_getDimensionName(1), "Dimension size arrow");
    EXPECT_STREQ(comSymb_getDimensionName(16), "ordinate dimension");
    EXPECT_STREQ(comSymb_getDimensionName(53), "Note dimension");
    // A command number without a name of its own falls back to the general word.
    EXPECT_STREQ(comSymb_getDimensionName(20), "Dimension");
}

TEST_F(SymbologyKinds, DimensionsThroughTheirStyle)
{
    ELEMENT_SYMBOLOGY note = read(10);
    EXPECT_EQ(note.dimType, 53);
    EXPECT_STREQ(note.elmTypeName, "Note dimension");
    EXPECT_STREQ(note.dimStyle, "Plain");
    // This dimension and the one at position 11 use the same style, which has extension lines on.
    // Only the tool number differs, 53 here and 12 there, so the 0 is due to the kind of
    // dimension.
    EXPECT_EQ(note.dimExtLinesShown, 0);  // a note never shows extension lines
    // Plain stores the justification as 0 and the record gives 2, whereas the 3 of the style
    // Annotated comes through unchanged below.
    EXPECT_EQ(note.dimTextJustification, 2u);

    ELEMENT_SYMBOLOGY diameter = read(11);
    EXPECT_STREQ(diameter.elmTypeName, "Diameter dimension");
    EXPECT_EQ(diameter.dimExtLinesShown, 1);

    // A style's own annotation scale of 2: text 4 x 2 high and 2 x 2 wide in
    // master units; the minimum leader 3 x 2, divided by the unscaled
    // width-to-height ratio 0.5.
    ELEMENT_SYMBOLOGY annotated = read(12);
    EXPECT_STREQ(annotated.elmTypeName, "Dimension");
    EXPECT_EQ(annotated.dimUseStyleAnnotationScale, 1);
    EXPECT_DOUBLE_EQ(annotated.dimTextHeight, 8.0);
    EXPECT_DOUBLE_EQ(annotated.dimTextWidth, 4.0);
    // Worked out, 3 x 2 = 6 and 6 / 0.5 = 12. The ratio comes from the unscaled 2000 / 4000;
    // scaling both sides would not alter it.
    EXPECT_DOUBLE_EQ(annotated.dimMinLeader, 12.0);
    EXPECT_EQ(annotated.dimTextJustification, 3u);

    // A text style without width leaves the minimum leader as it is; the
    // style's own text colour is taken when its override is on.
    MSElement element;
    ASSERT_EQ(mdlElement_read(&element, model, 12), SUCCESS);
    // Only the copy in memory is switched to style 3, NoWidth. Its text width of 0 would make the
    // ratio 0, which cannot be divided by, so the leader keeps its 3.
    element.dim.dimStyleId = 3;
    ELEMENT_SYMBOLOGY flat = readElement(element);
    EXPECT_STREQ(flat.dimStyle, "NoWidth");
    EXPECT_DOUBLE_EQ(flat.dimMinLeader, 3.0);
    EXPECT_EQ(flat.dimTextWidth, 0.0);
    EXPECT_EQ(flat.dimTextColour, 6u);
}

// The kind follows from the bits that are set: the first spacing alone gives 0, the second spacing
// with it gives 1, and the cell bit gives 2 even though both spacing bits are set as well.
TEST_F(SymbologyKinds, HatchKindsFromTheModifierBits)
{
    struct Case
    {
        UInt32 modifiers;
        int kind;
    } cases[] = {{PATTERNMOD_Space1, 0},
                 {PATTERNMOD_Space1 | PATTERNMOD_Space2, 1},
                 {PATTERNMOD_Space1 | PATTERNMOD_Space2 | PATTERNMOD_Cell, 2}};
    for (const Case& c : cases) {
        PatternParams* pattern = PatternParams::Create();
        pattern->modifiers = c.modifiers | PATTERNMOD_Angle1 | PATTERNMOD_Angle2;
        pattern->primarySpacing = 1000;
        // The second spacing and the cell name are filled in for every case, whatever the bits
        // say. That way the 0.0 and the empty name expected further down show that the reader goes
        // by the bits and not by the stored values.
        pattern->secondarySpacing = 2000;
        pattern->primaryAngle = M_PI / 4;
        pattern->secondaryAngle = M_PI / 2;
        std::u16string(u"BRICK").copy(pattern->cellName, 5);
        MSElement shape;
        ASSERT_EQ(mdlElement_read(&shape, model, 15), SUCCESS);
        ASSERT_EQ(dgnhost_setAssociativePattern(&shape, pattern), SUCCESS);
        pattern->Release();
        ELEMENT_SYMBOLOGY s = readElement(shape);
        EXPECT_EQ(s.isHatched, 1);
        EXPECT_EQ(s.patternKind, c.kind) << c.modifiers;
        // Angles are stored in radians and reported in degrees: pi / 4 becomes 45. Both angle bits
        // are set in each case, so the second angle is present even where the second spacing is
        // not.
        EXPECT_DOUBLE_EQ(s.patternAngle1, 45.0);
        EXPECT_DOUBLE_EQ(s.patternAngle2, 90.0);
        EXPECT_EQ(s.patternSpacing1, 1.0);
        EXPECT_EQ(s.patternSpacing2, (c.modifiers & PATTERNMOD_Space2) ? 2.0 : 0.0);
        EXPECT_STREQ(s.patternCell, c.kind == 2 ? "BRICK" : "");
    }
    // The patterns were put on copies, so the shape in the file must still read as not hatched.
    EXPECT_EQ(read(15).isHatched, 0);
}

TEST_F(SymbologyKinds, TextNodesAndHiddenTags)
{
    ELEMENT_SYMBOLOGY node = read(13);
    EXPECT_STREQ(node.elmTypeName, "Text Node");
    EXPECT_EQ(node.isTextNode, 1);
    // The node is stored with spacing=0, yet the record gives 1.0, so the stored number is not
    // passed on as it is.
    EXPECT_EQ(node.lineSpacing, 1.0);
    // The string belongs to the text component at position 14 and is reported for the node that
    // contains it.
    EXPECT_STREQ(node.textString, "ONE");
    EXPECT_STREQ(node.textStyle, "Style (none)");
    EXPECT_EQ(node.textHeight, 1.0);

    // addTag returns where the tag itself was stored, so the tag is read here as an element of its
    // own and not through the line it is attached to.
    UInt32 hidden = addTag(101, u"Door", u"Width", TAGVALUE_String, u"wide", 0, false);
    UInt32 shown = addTag(101, u"Door", u"Maker", TAGVALUE_Long, u"", 7, true);
    ELEMENT_SYMBOLOGY h = read(hidden);
    EXPECT_STREQ(h.elmTypeName, "Hidden Tag");
    EXPECT_STREQ(h.textString, "wide");
    // The tag was made with font number 3, which the design file defines as Arial.
    EXPECT_STREQ(h.fontName, "Arial");
    ELEMENT_SYMBOLOGY t = read(shown);
    EXPECT_STREQ(t.elmTypeName, "Tag");
    // The number 7 of the Long tag does not turn up as text; the string stays empty.
    EXPECT_STREQ(t.textString, "");
}
}  // namespace

namespace {
TEST_F(SymbologyKinds, CellOfTheAttachedLibrary)
{
    std::ofstream(temp / "doors.cel.txt") << "dgnhost design file 1\nfile kind=cell\n"
                                             "model 0 \"Default\" type=design 3d=1\n"
                                             "model 1 \"DOOR1\" type=cell 3d=1\n"
                                             "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 "
                                             "precision=103 origin=0,0,0\n"
                                             "el type=line lv=64 co=3 mt=1650000000000 start=0,0,0 "
                                             "end=1000,0,0\n"
                                             "el type=line lv=64 co=3 mt=1600000000000 start=0,0,0 "
                                             "end=0,1000,0\n"
                                             "end\n";
    // The cell library is written as text first and then converted to the container format, and
    // the converted file is the one attached.
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "doors.cel.txt").u16string().c_str(),
                                        (temp / "doors.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    TChar fullPath[1024] = {};
    ASSERT_EQ(tlCell_attachLibrary(fullPath, (temp / "doors.cel").u16string().c_str(), nullptr, false, false), 0);

    UInt32 geometry = 0, levels = 0, components = 0;
    double modified = -1;
    // Reads DOOR1 from the attached library. Its two line elements give the component count 2, and
    // their different mt values let the next check tell the later time from the earlier one.
    EXPECT_EQ(comSymb_readCellInfoFromLib(&geometry, &levels, &modified, nullptr, &components, "DOOR1", nullptr,
                                          nullptr, nullptr, model, 0, 0, true, false, false, 1),
              0);
    EXPECT_NE(geometry, 0u);
    EXPECT_NE(levels, 0u);
    EXPECT_EQ(components, 2u);
    // The definition's time is the latest of its elements' times.
    EXPECT_EQ(modified, 1650000000000.0);
    // Found by a wildcard; the same cell gives the same checksums.
    UInt32 again = 0;
    EXPECT_EQ(comSymb_readCellInfoFromLib(&again, nullptr, nullptr, nullptr, nullptr, "DOOR*", nullptr, nullptr,
                                          nullptr, model, 0, 0, true, false, false, 1),
              0);
    // DOOR* can match only DOOR1 in this library, so an equal checksum shows that the same cell
    // was found. The null outputs in that call are accepted.
    EXPECT_EQ(again, geometry);
    // Not found: its status, nothing written.
    UInt32 untouched = 7;
    EXPECT_EQ(comSymb_readCellInfoFromLib(&untouched, nullptr, nullptr, nullptr, nullptr, "WINDOW", nullptr, nullptr,
                                          nullptr, model, 0, 0, true, false, false, 1),
              0x8000);
    EXPECT_EQ(untouched, 7u);
    // The first output is required: DOOR1 exists and the call still returns 0x8000 when the
    // geometry pointer is null.
    EXPECT_EQ(comSymb_readCellInfoFromLib(nullptr, nullptr, nullptr, nullptr, &components, "DOOR1", nullptr, nullptr,
                                          nullptr, model, 0, 0, true, false, false, 1),
              0x8000);
    // TearDown does not detach the library, so it is done here before the temporary folder goes
    // away.
    tlCell_detachLibrary();
}
}  // namespace

namespace {
TEST_F(SymbologyKinds, ColoursAboveTheTableKeepTheirRgb)
{
    struct Case
    {
        UInt32 colour;
        // The RGB bytes must match the colour value: 0x102030 splits into 0x10, 0x20 and 0x30 and
        // is written as 16,32,48. An index colour such as 3 has RGB bytes too, but its text is the
        // index itself.
        uint8_t rgb[3];
        const char16_t* text;
    } cases[] = {{COLOR_BOOK_FLAG | 1, {0, 89, 143}, u"0,89,143"},
                 {COLOR_TRUECOLOR_FLAG | 0x102030, {0x10, 0x20, 0x30}, u"16,32,48"},
                 {3, {255, 0, 0}, u"3"}};
    for (const Case& c : cases) {
        MSElement line;
        ASSERT_EQ(mdlElement_read(&line, model, 15), SUCCESS);
        ASSERT_EQ(mdlElement_setSymbology(&line, &c.colour, nullptr, nullptr), SUCCESS);
        MSElementDescr* descriptor = nullptr;
        // The coloured element exists only in memory, so a descriptor is built around it for this
        // way of reading.
        ASSERT_EQ(mdlElmdscr_new(&descriptor, nullptr, &line), SUCCESS);
        ELEMENT_SYMBOLOGY s;
        ASSERT_EQ(tlSymb_readFromElement(descriptor, nullptr, 0, model, &s), 0);
        mdlElmdscr_freeAll(&descriptor);
        // The flag bits stay in the colour value; the RGB is an addition and does not replace it.
        EXPECT_EQ(s.colour, c.colour);
        EXPECT_EQ(0, std::memcmp(s.colourRgb, c.rgb, 3)) << int(s.colourRgb[0]) << "," << int(s.colourRgb[1]);
        TChar text[64];
        tlSymb_getColourAsString(text, c.colour);
        EXPECT_EQ(std::u16string(text), c.text);
    }
    // The book's colour by name, and an unknown book.
    DgnColorMap map = DgnColorMap::GetForDisplay(model);
    EXPECT_EQ(map.CreateElementColor(RgbColorDef{}, u"stand-in book", u"traffic blue"), COLOR_BOOK_FLAG | 1);
    EXPECT_EQ(map.CreateElementColor(RgbColorDef{}, u"Other", u"Traffic Blue"), INVALID_COLOR);
    ElementColorInfo info;
    // The number beside the book flag selects the entry: 0 is Signal Red here, and 1 is the entry
    // looked up by name above.
    ASSERT_EQ(map.ExtractElementColorInfo(&info, COLOR_BOOK_FLAG | 0), SUCCESS);
    EXPECT_EQ(info.colorName, u"Signal Red");
    EXPECT_FALSE(info.isIndexColor);
}
}  // namespace

namespace {
TEST_F(SymbologyKinds, ItemTypePropertiesWithTheirSwitch)
{
    // The element carries its item in the file all along; with the switch off it is not counted.
    EXPECT_EQ(read(16).itemPropertyCount, 0.0);
    gSettings.config.bCheckItemTypes = 1;
    ELEMENT_SYMBOLOGY s = read(16);
#if TRELVAMOND_V8I
    // The V8i hosts have no item types: the record carries none, switch or not.
    constexpr double COUNT = 0.0;
    constexpr const char* PROPERTIES = "";
#else
    // Properties without a value are left out; a value with a comma quoted.
    constexpr double COUNT = 2.0;
    // Each entry is library, item type and property joined by dots, then two numbers and the
    // value. Commas separate these parts, which is why the comma in "Smith, Sons" needs quotes.
    // Colour has no value in the file, so two of the three properties remain.
    constexpr const char* PROPERTIES = "Furniture.Chair.Maker,1,0,\"Smith, Sons\";Furniture.Chair.Legs,1,0,4";
#endif
    EXPECT_EQ(s.itemPropertyCount, COUNT);
    EXPECT_STREQ(s.itemProperties, PROPERTIES);
}
}  // namespace
