// Element ranges and centroids, point in area, levels and level masks,
// symbology and fill, dropping complex elements, component offsets, and the
// host's transforms, 2-D copies and reference reads that they rest on.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "testSupport.h"
#include "tlElm.h"
#include "tlElmdscr.h"
#include "tlVec.h"

#include "dlmSystem.h"
#include "mdlBitMask.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlElmdscrDriver.h"
#include "mdlMline.h"
#include "mdlModelRefIterator.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msRotMatrix.h"
#include "msTcb.h"
#include "msTcbDriver.h"

namespace {

using testSupport::utf8;

// Positions: 1 line, 2 shape (filled by level), 3 text, 4 cell DOOR with
// its lines at 5 and 6, 7 a U-shaped shape, 8 cell WIN holding a nested
// cell (9) with a line (10) and a line (11).
const char* const DESIGN =
    "dgnhost design file 1\n"
    "model 0 \"Default\" type=design 3d=1\n"
    "level 64 \"Default\" code=0\n"
    "level 65 \"Walls\" code=5 color=3\n"
    "level 66 \"Doors\" code=2\n"
    "el 1 type=line lv=65 co=1 start=0,0,0 end=1000,500,0\n"
    "el 2 type=shape lv=65 co=3 pts=0,0,0;100,0,0;100,100,0;0,100,0;0,0,0 lk=21003:01000000ffffffff\n"
    "el 3 type=text lv=65 origin=100,200,0 lm=10 hm=20 text=\"ABCD\"\n"
    "el 4 type=cell name=\"DOOR\" lv=64\n"
    "  el 5 type=line lv=66 start=0,0,0 end=10,0,0\n"
    "  el 6 type=line lv=65 start=10,0,0 end=10,10,0\n"
    "el 7 type=shape lv=66 pts=0,0,0;300,0,0;300,300,0;200,300,0;200,100,0;100,100,0;100,300,0;0,300,0;0,0,0\n"
    "el 8 type=cell name=\"WIN\" lv=64\n"
    "  el 9 type=cell name=\"PANE\" lv=64\n"
    "    el 10 type=line lv=66 start=0,0,0 end=5,0,0\n"
    "  el 11 type=line lv=65 start=0,5,0 end=5,5,0\n"
    "end\n";

// Gives each test a freshly loaded DESIGN as the active model. Tests read elements by position,
// counted from 1 in file order with nested elements included, and leave freeing to TearDown
// through owned. The tcb is reset before and after each test, because a test may change it, as the
// range test does with designPlaneHigh.
struct ElmGeometry : ::testing::Test
{
    DgnModelRef* model = nullptr;
    // Descriptors to free in TearDown, each entered once. The vector holds copies of the pointers,
    // so a call that replaces a descriptor through its address leaves the old pointer here until
    // the test writes the new one back.
    std::vector<MSElementDescr*> owned;

    void SetUp() override
    {
        dgnhost_resetTcb();
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
    }
    void TearDown() override
    {
        for (MSElementDescr*& d : owned)
            mdlElmdscr_freeAll(&d);
        dgnhost_resetActiveModel();
        dgnhost_resetTcb();
    }
    // Reads the element at pos with its components and registers the descriptor, so callers must
    // not free it. A failed read is reported with EXPECT, since gtest's ASSERT macros cannot be
    // used in a function that returns a value. The test therefore runs on after the failure.
    MSElementDescr* read(UInt32 pos)
    {
        MSElementDescr* d = nullptr;
        EXPECT_NE(mdlElmdscr_read(&d, pos, model, 0, nullptr), 0u) << pos;
        owned.push_back(d);
        return d;
    }
    // Hands a descriptor made elsewhere to TearDown and returns it, so that the call can stand
    // inside an argument list. A descriptor that hangs in the chain of a kept one must not be
    // passed as well, or it would be freed twice.
    MSElementDescr* keep(MSElementDescr* d)
    {
        owned.push_back(d);
        return d;
    }
};

// Wraps a newly initialised element in a descriptor of its own. The level is set on the local
// element before mdlElmdscr_new, because the descriptor takes its content from there. The caller
// owns the result and either keeps it or chains it to a kept descriptor.
MSElementDescr* single(int type, UInt32 level = 64)
{
    MSElement el;
    mdlElement_init(&el, type, true);
    el.ehdr.level = level;
    MSElementDescr* d = nullptr;
    mdlElmdscr_new(&d, nullptr, &el);
    return d;
}

// Returns 12345 when the element has no fill, so a test can check for a missing fill by comparing
// with that number.
UInt32 fillColour(const MSElement* el)
{
    UInt32 c = 12345;
    return mdlElement_getFillColor(&c, el) == SUCCESS ? c : 12345;
}

// ---- ranges and centroids ----------------------------------------------------------------

TEST_F(ElmGeometry, RangeOfElementsTextBoxesAndInvisibleOnes)
{
    DRange3d r{};
    EXPECT_EQ(tlElm_getRange(read(1), &r, model, 0), 0);
    EXPECT_EQ(r.low.x, 0.0);
    EXPECT_EQ(r.high.x, 1000.0);
    EXPECT_EQ(r.high.y, 500.0);
    // A text gives the box of its characters, not only its origin.
    EXPECT_EQ(tlElm_getRange(read(3), &r, model, 0), 0);
    // Four characters of width 10 from x = 100 end at 140, and the height of 20 above y = 200
    // gives 220.
    EXPECT_EQ(r.low.x, 100.0);
    EXPECT_EQ(r.high.x, 140.0);
    EXPECT_EQ(r.high.y, 220.0);
    // A box that leaves the design plane: the text's own range instead.
    tcb->designPlaneHigh.x = 120.0;
    // The right edge of the box, 140, now lies beyond the limit of 120. What is left is the
    // origin, so high falls back from (140, 220) to (100, 200).
    EXPECT_EQ(tlElm_getRange(read(3), &r, model, 0), 0);
    EXPECT_EQ(r.high.x, 100.0);
    EXPECT_EQ(r.high.y, 200.0);
    // An element without its graphic bit, or of an invisible type, gives no
    // range: 0x8000 and the empty range.
    MSElementDescr* hidden = read(1);
    // Only the descriptor's copy in memory loses the bit; the element in the model stays graphic.
    // The complement is computed as an int, hence the cast back to the 16 bits of the flags.
    hidden->el.ehdr.flags &= static_cast<UInt16>(~ELMFLAG_Graphic);
    EXPECT_EQ(tlElm_getRange(hidden, &r, model, 0), 0x8000);
    EXPECT_EQ(tlVec_isOuterLimits(&r), 1);
    EXPECT_EQ(tlElm_getRange(keep(single(ELMTYPE_LevelSymbology)), &r, model, 0), 0x8000);
}

TEST_F(ElmGeometry, CellCornersAreValidatedAgain)
{
    MSElementDescr* cell = read(4);
    // The false range is wider than the cell on both sides, so a corner copied from the header
    // would show as -5 or 99. The expected 0 and 10 can only come from the cell's two lines.
    cell->el.hdr.dhdr.range = {-5, -5, 0, 99, 99, 0};  // stale
    DPoint3d low{}, high{};
    EXPECT_EQ(tlElm_getLow(cell, nullptr, &low), 0);
    EXPECT_EQ(tlElm_getHigh(cell, nullptr, &high), 0);
    EXPECT_EQ(low.x, 0.0);
    EXPECT_EQ(high.x, 10.0);
    EXPECT_EQ(high.y, 10.0);
    EXPECT_EQ(tlElm_getLow(nullptr, nullptr, &low), 0x8000);
}

TEST_F(ElmGeometry, Centroids)
{
    DPoint3d c{};
    EXPECT_EQ(tlElm_getCentroid(&c, read(1)), 0);  // open: the middle of its range
    EXPECT_EQ(c.x, 500.0);
    EXPECT_EQ(c.y, 250.0);
    EXPECT_EQ(tlElm_getCentroid(&c, read(2)), 0);
    EXPECT_NEAR(c.x, 50.0, 1e-9);
    EXPECT_NEAR(c.y, 50.0, 1e-9);
    // The U shape's centroid (150, 135.7) lies in its notch: x moves to the
    // middle of the first piece the horizontal line crosses (0 to 100).
    EXPECT_EQ(tlElm_getCentroid(&c, read(7)), 0);
    EXPECT_NEAR(c.x, 50.0, 1e-9);
    // The full square has area 90000 with its middle at y = 150, and the notch has 100 x 200 =
    // 20000 with its middle at y = 200. That leaves (13500000 - 4000000) / 70000, about 135.7.
    // Only x is moved to reach the inside; y stays the true centroid.
    EXPECT_NEAR(c.y, (90000.0 * 150 - 20000.0 * 200) / 70000.0, 1e-9);
    EXPECT_EQ(tlElm_getCentroid(nullptr, read(7)), 0x8000);
}

TEST_F(ElmGeometry, PointInAreaWithGroupedHoles)
{
    MSElementDescr* solid = read(2);
    MSElement holeEl;
    mdlElement_init(&holeEl, ELMTYPE_Shape, true);
    const DPoint3d square[5] = {{40, 40, 0}, {60, 40, 0}, {60, 60, 0}, {40, 60, 0}, {40, 40, 0}};
    // The points are filled in by hand, so the vertex count and the element size must be set to
    // match them before the descriptor is made.
    holeEl.points3d.numVerts = 5;
    std::memcpy(holeEl.points3d.vertex, square, sizeof square);
    // The size is given in 16-bit words, hence the division by 2. The five points take 5 x 24 =
    // 120 bytes, or 60 words, after the fixed part.
    mdlElement_setSize(&holeEl, (ELM_OFFSET(ElmPointList3d, vertex) + sizeof square) / 2, false);
    MSElementDescr* hole = nullptr;
    mdlElmdscr_new(&hole, nullptr, &holeEl);
    keep(hole);
    MSElementDescr* grouped = nullptr;
    // The solid and the hole stay registered beside the group, and the solid is tested again
    // below. The test therefore counts on the group holding copies of both.
    ASSERT_EQ(mdlElmdscr_createShapeWithHoles(&grouped, solid, hole), SUCCESS);
    keep(grouped);
    struct Case
    {
        DPoint3d p;
        bool in;
    } cases[] = {{{10, 10, 0}, true}, {{50, 50, 0}, false}, {{200, 10, 0}, false}};
    // The first point lies in the solid outside the hole, the second in the hole (40 to 60 both
    // ways), and the third outside the solid altogether.
    for (const Case& c : cases)
        EXPECT_EQ(tlElm_pointInArea(&c.p, grouped), c.in) << c.p.x;
    DPoint3d p{50, 50, 0};
    EXPECT_TRUE(tlElm_pointInArea(&p, solid));
    EXPECT_FALSE(tlElm_pointInArea(&p, read(1)));  // not closed
}

// ---- levels ---------------------------------------------------------------------------

TEST_F(ElmGeometry, LowestLevels)
{
    MSElementDescr* door = read(4);
    // The two answers come from different lines. The lowest level number is 65 (Walls), whose code
    // is 5, while the lowest code is 2, which belongs to level 66 (Doors).
    EXPECT_EQ(tlElm_getLowestLevel(door, model), 65);     // the header's 64 is not counted
    EXPECT_EQ(tlElm_getLowestLevelCode(door, model), 2);  // Doors
    // The chain counts only when the descriptor itself has no level.
    MSElementDescr* pole = single(ELMTYPE_BsplinePole, 64);
    mdlElmdscr_addToChain(pole, single(ELMTYPE_BsplineKnot, 64));
    keep(pole);
    // Both elements carry level 64 and the answer is still -1, so poles and knots do not count as
    // having a level.
    EXPECT_EQ(tlElm_getLowestLevel(pole, model), -1);
    MSElementDescr* line = nullptr;
    // A duplicate goes into the chain because the descriptor from read(1) is already in owned.
    // Chained to the pole as well, it would be freed twice.
    mdlElmdscr_duplicate(&line, read(1));
    mdlElmdscr_addToChain(pole, line);
    EXPECT_EQ(tlElm_getLowestLevel(pole, model), 65);
    MSElementDescr* doorAndLine = read(4);
    MSElementDescr* lower = single(ELMTYPE_Line, 64);
    mdlElmdscr_addToChain(doorAndLine, lower);
    // The added line has the lower level 64, but the door already yields 65 from its own
    // components, so the chain is not consulted.
    EXPECT_EQ(tlElm_getLowestLevel(doorAndLine, model), 65);
    // This call takes a position in the model, not a descriptor. It goes down through nested
    // headers to the first element that is not one. A simple element answers with its own level,
    // and a position without an element gives 0.
    EXPECT_EQ(tlElm_getFirstCompLevel(8, model), 66u);  // WIN -> PANE -> its line
    EXPECT_EQ(tlElm_getFirstCompLevel(1, model), 65u);
    EXPECT_EQ(tlElm_getFirstCompLevel(999, model), 0u);
}

TEST_F(ElmGeometry, UsedLevelsAndLevelMasks)
{
    BitMask* mask = nullptr;
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    EXPECT_EQ(tlElmdscr_getUsedLevels(mask, read(4), model), 0);
    WString bits;
    mdlBitMask_getAsString(mask, &bits, 0);
    // The bits are level codes, not level numbers: 64 has code 0, 66 has code 2 and 65 has code 5.
    // Bit 0 comes from the cell header, which counts here although tlElm_getLowestLevel leaves it
    // out.
    EXPECT_EQ(utf8(bits), "0,2,5");
    EXPECT_EQ(tlElmdscr_getUsedLevels(nullptr, read(4), model), 0x8000);
    // Testing a bit beyond the mask grows it and answers "not set".
    mdlBitMask_ensureCapacity(mask, 10);
    EXPECT_EQ(tlElm_setLevelMask(20, mask, 6), 0x8000);
    EXPECT_EQ(mdlBitMask_getNumBits(mask), 20u);
    // Bit 2 was set above by the level Doors, so the same test operation, 6, now answers 0.
    // Operation 8 is refused below even with a valid mask.
    EXPECT_EQ(tlElm_setLevelMask(2, mask, 6), 0);
    EXPECT_EQ(tlElm_setLevelMask(0, mask, 2), 0);
    EXPECT_EQ(tlElm_setLevelMask(0, mask, 8), 0x8000);
    EXPECT_EQ(tlElm_setLevelMask(0, nullptr, 1), 0x8000);
    mdlBitMask_free(&mask);
}

// ---- symbology ------------------------------------------------------------------------

TEST_F(ElmGeometry, SymbologyInThePartsOrder)
{
    MSElementDescr* shape = read(2);
    // The shape in the design is already filled, so its fill is removed first; otherwise the call
    // below would have nothing to add.
    mdlElement_stripFill(&shape->el);
    // Each value is passed by address, and a null pointer leaves that property as it is. This is
    // why 0 can be used as a real value, as with strip further down.
    const UInt32 colour = 5, weight = 2, level = 66;
    const Int32 style = 1;
    const int fill = 1;
    // Fill is added before the colour changes: it takes the old colour.
    EXPECT_EQ(tlElm_setSymbology(&shape, nullptr, &colour, &weight, &style, &level, nullptr, &fill), 0);
    EXPECT_EQ(shape->el.hdr.dhdr.color, 5u);
    EXPECT_EQ(shape->el.hdr.dhdr.weight, 2u);
    EXPECT_EQ(shape->el.hdr.dhdr.style, 1);
    EXPECT_EQ(shape->el.ehdr.level, 66u);
    EXPECT_EQ(fillColour(&shape->el), 3u);
    const UInt32 fillColourValue = 7;
    EXPECT_EQ(tlElm_setSymbology(&shape, nullptr, nullptr, nullptr, nullptr, nullptr, &fillColourValue, nullptr), 0);
    EXPECT_EQ(fillColour(&shape->el), 7u);
    const int strip = 0;
    EXPECT_EQ(tlElm_setSymbology(&shape, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &strip), 0);
    EXPECT_EQ(fillColour(&shape->el), 12345u);
    // This relies on the shape being the last descriptor registered, so it has to come before the
    // next read().
    owned.back() = shape;  // the descriptor may have moved

    // Cell headers keep their level.
    MSElementDescr* door = read(4);
    EXPECT_EQ(tlElm_setSymbology(&door, nullptr, nullptr, nullptr, nullptr, &level, nullptr, nullptr), 0);
    EXPECT_EQ(door->el.ehdr.level, 64u);
    EXPECT_EQ(door->h.firstComponent->el.ehdr.level, 66u);
    EXPECT_EQ(door->h.firstComponent->h.next->el.ehdr.level, 66u);

    // A single element, through a temporary descriptor.
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* line = reinterpret_cast<MSElement*>(buffer.data());
    ASSERT_EQ(mdlElement_read(line, model, 1), SUCCESS);
    EXPECT_EQ(tlElm_setSymbology(nullptr, line, &colour, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(line->hdr.dhdr.color, 5u);
    EXPECT_EQ(line->hdr.dhdr.weight, 0u);
    EXPECT_EQ(tlElm_setSymbology(nullptr, nullptr, &colour, nullptr, nullptr, nullptr, nullptr, nullptr), 0x8000);
}

TEST_F(ElmGeometry, MultiLineSymbologyGoesToItsLinesAndCaps)
{
    MSElement el;
    ASSERT_EQ(mdlElement_init(&el, ELMTYPE_MultiLine, true), SUCCESS);
    el.mline.numLines = 2;
    // The element's own colour differs from both the lines' colour and the new one, so a write to
    // the wrong place would be noticed.
    el.hdr.dhdr.color = 9;
    for (int i = 0; i < 2; ++i)
        el.mline.lines[i].symb = {1, 1, 3, 0};
    MSElementDescr* mline = nullptr;
    ASSERT_EQ(mdlElmdscr_new(&mline, nullptr, &el), SUCCESS);
    keep(mline);
    const UInt32 colour = 4;
    EXPECT_EQ(tlElm_setSymbology(&mline, nullptr, &colour, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(mline->el.hdr.dhdr.color, 9u);  // the element's own colour stays
    for (int i = 0; i < 2; ++i) {
        MlineProfile p;
        ASSERT_EQ(mdlMline_getLineDef(&p, &mline->el, i), SUCCESS);
        EXPECT_EQ(p.symb.color, 4u);
        EXPECT_EQ(p.symb.style, 3);  // no style given: unchanged
        // The flags are compared as a whole: only a colour was given, so no flag besides the one
        // for colour may be set.
        EXPECT_EQ(p.symb.flags, MLSYMB_UseColor);
    }
    MlineProfile beyond;
    EXPECT_EQ(mdlMline_getLineDef(&beyond, &mline->el, 2), ERROR);
    for (int cap = 0; cap < MLINE_NUM_CAPS; ++cap) {
        MlineSymbology s;
        ASSERT_EQ(mdlMline_getCapDef(&s, &mline->el, cap), SUCCESS);
        EXPECT_EQ(s.color, 4u);
    }
}

TEST_F(ElmGeometry, FillColourByLevel)
{
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    ASSERT_EQ(mdlElement_read(el, model, 2), SUCCESS);
    UInt32 c = 0;
    EXPECT_EQ(tlElm_getFillColour(&c, el, model, 0), 0);
    EXPECT_EQ(c, 3u);  // filled by level: the colour of level Walls
    // The output pointer is optional; with null the return value still tells that the element is
    // filled.
    EXPECT_EQ(tlElm_getFillColour(nullptr, el, model, 0), 0);
    ASSERT_EQ(mdlElement_read(el, model, 1), SUCCESS);
    EXPECT_EQ(tlElm_getFillColour(&c, el, model, 0), 0x8000);
    EXPECT_EQ(mdlElement_setFillColor(el, 2), ERROR);  // a line cannot be filled
}

TEST_F(ElmGeometry, SolidsTakeTheSymbologyOfTheirFirstShownComponent)
{
    MSElementDescr* cell = read(4);
    cell->el.hdr.dhdr.color = 11;
    UInt32 colour = 0, weight = 0;
    Int32 style = 0;
    // An ordinary cell answers with its header's own colour, whatever its components have. The
    // next lines turn the same cell into a solid, hide its first component and give the second one
    // values of its own, so 6 and 4 can only come from the second.
    EXPECT_EQ(tlElmdscr_getSymbology(&colour, &weight, &style, cell, model, 0), 0);
    EXPECT_EQ(colour, 11u);
    cell->el.cell3d.cellFlags |= CELLFLAG_SolidBody;
    cell->h.firstComponent->el.hdr.dhdr.props |= DISPPROP_Invisible;
    cell->h.firstComponent->h.next->el.hdr.dhdr.color = 6;
    cell->h.firstComponent->h.next->el.hdr.dhdr.weight = 4;
    EXPECT_EQ(tlElmdscr_getSymbology(&colour, &weight, &style, cell, model, 0), 0);
    EXPECT_EQ(colour, 6u);
    EXPECT_EQ(weight, 4u);
    EXPECT_EQ(tlElmdscr_getSymbology(&colour, &weight, &style, nullptr, model, 0), 0x8000);
}

TEST_F(ElmGeometry, PropertiesAndDisplay)
{
    MSElementDescr* door = read(4);
    // The value 7 stands for true, so a setter has to test for nonzero and not copy the number
    // into a one-bit field.
    const int yes = 7, no = 0, elementClass = 3;
    tlElmdscr_setProperties(&door, nullptr, nullptr, &elementClass, &yes, nullptr, &yes, nullptr, &no);
    // The header and both components are checked, since the properties must reach the whole
    // descriptor.
    for (MSElementDescr* d : {door, door->h.firstComponent, door->h.firstComponent->h.next}) {
        EXPECT_TRUE(d->el.ehdr.flags & ELMFLAG_Locked);
        EXPECT_EQ(d->el.hdr.dhdr.props & DISPPROP_ClassMask, 3);
        EXPECT_TRUE(d->el.hdr.dhdr.props & DISPPROP_Modified);
        EXPECT_FALSE(d->el.hdr.dhdr.props & DISPPROP_New);
    }
    dgnhost_resetDisplayLog();
    EXPECT_EQ(tlElmdscr_display(door, model, DRAW_MODE_Hilite), 0);
    // The log was cleared just before, so the three records are the header, which is drawn first,
    // and its two lines.
    ASSERT_EQ(dgnhost_displayRecordCount(), 3);
    EXPECT_EQ(dgnhost_getDisplayRecord(0)->type, ELMTYPE_CellHeader);
    EXPECT_EQ(dgnhost_getDisplayRecord(2)->drawMode, DRAW_MODE_Hilite);
    EXPECT_EQ(tlElmdscr_display(nullptr, model, 0), 0x8000);
}

// ---- dropping complex elements ------------------------------------------------------------

TEST_F(ElmGeometry, DropComplexAddsTheComponentsAndDeletesTheCell)
{
    // The end of the model is taken before the drop, because that is where the components will be
    // added: the first at eof, the second at eof + 1.
    UInt32 eof = mdlModelRef_getEof(model);
    MSElementDescr* door = read(4);
    UInt64 firstId = door->h.firstComponent->el.ehdr.uniqueId;
    EXPECT_EQ(tlElm_dropComplex(&door, 4), 0);
    MSElementDescr* gone = nullptr;
    EXPECT_EQ(mdlElmdscr_read(&gone, 4, model, 0, nullptr), 0u);
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    const UInt32 levels[2] = {66, 65};
    for (UInt32 i = 0; i < 2; ++i) {
        ASSERT_EQ(mdlElement_read(el, model, eof + i), SUCCESS) << i;
        EXPECT_EQ(mdlElement_getType(el), ELMTYPE_Line);
        EXPECT_FALSE(el->ehdr.flags & ELMFLAG_Component);
        EXPECT_EQ(el->ehdr.level, levels[i]);
        // The added elements are new ones and do not take over the id of the component they came
        // from.
        EXPECT_NE(el->ehdr.uniqueId, firstId);
    }
    EXPECT_NE(mdlElement_read(el, model, eof + 2), SUCCESS);  // the header was not added

    // A nested cell goes in whole, with its components.
    eof = mdlModelRef_getEof(model);
    MSElementDescr* win = read(8);
    EXPECT_EQ(tlElm_dropComplex(&win, 8), 0);
    MSElementDescr* pane = nullptr;
    ASSERT_NE(mdlElmdscr_read(&pane, eof, model, 0, nullptr), 0u);
    keep(pane);
    EXPECT_EQ(mdlElement_getType(&pane->el), ELMTYPE_CellHeader);
    EXPECT_FALSE(pane->el.ehdr.flags & ELMFLAG_Component);
    ASSERT_NE(pane->h.firstComponent, nullptr);
    EXPECT_EQ(mdlElement_getType(&pane->h.firstComponent->el), ELMTYPE_Line);
    // PANE takes eof and its own line eof + 1, so WIN's second component lands at eof + 2.
    ASSERT_EQ(mdlElement_read(el, model, eof + 2), SUCCESS);
    EXPECT_EQ(el->ehdr.level, 65u);
}

// ---- component offsets ----------------------------------------------------------------

TEST_F(ElmGeometry, ComponentOffsetTable)
{
    MSElementDescr* door = read(4);
    UInt64* table = nullptr;
    int count = -1;
    ASSERT_EQ(tlElmdscr_buildOffsetFromIDMap(door, &table, &count, model), 0);
    // The index in the table is the offset: 0 for the header, then 1 and 2 for the door's lines.
    ASSERT_EQ(count, 3);
    UInt64 header = door->el.ehdr.uniqueId, second = door->h.firstComponent->h.next->el.ehdr.uniqueId;
    EXPECT_EQ(table[0], header);
    EXPECT_EQ(tlElmdscr_getOffsetFromIDMap(second, table, count, 0), 2);
    EXPECT_EQ(tlElmdscr_getOffsetFromIDMap(second, table, count, 3), 0);
    EXPECT_EQ(tlElmdscr_getOffsetFromIDMap(header, table, count, 0), 0);  // as for an id not found
    EXPECT_EQ(tlElmdscr_getOffsetFromIDMap(999999, table, count, 0), 0);
    EXPECT_EQ(tlElmdscr_getOffsetFromIDMap(0, table, count, 0), 0);
    EXPECT_EQ(tlElmdscr_componentOffset(door, door->h.firstComponent->h.next, model), 2);
    // Unlike the table lookup, the walk has a separate answer, -1, for an element that is not part
    // of the descriptor, so 0 is not ambiguous here.
    EXPECT_EQ(tlElmdscr_componentOffset(door, read(1), model), -1);
    EXPECT_EQ(tlElmdscr_freeOffsetFromIDMap(&table, &count), 0);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tlElmdscr_freeOffsetFromIDMap(nullptr, &count), 0x8000);

    // Room for the header's own components plus one: a nested cell's
    // elements beyond it are not stored, and the walk still answers them.
    MSElementDescr* win = read(8);
    ASSERT_EQ(tlElmdscr_buildOffsetFromIDMap(win, &table, &count, model), 0);
    EXPECT_EQ(count, 3);
    MSElementDescr* last = win->h.firstComponent->h.next;
    EXPECT_EQ(tlElmdscr_getOffsetFromIDMap(last->el.ehdr.uniqueId, table, count, 0), 0);
    EXPECT_EQ(tlElmdscr_componentOffset(win, last, model), 3);
    tlElmdscr_freeOffsetFromIDMap(&table, &count);
    EXPECT_EQ(tlElmdscr_buildOffsetFromIDMap(read(1), &table, &count, model), 0x8000);
}

// ---- transforms, 2-D copies and references ------------------------------------------------

TEST_F(ElmGeometry, TransformAndTwoDimensionalCopy)
{
    MSElementDescr* line = read(1);
    Transform twice{{{2, 0, 0, 10}, {0, 2, 0, 0}, {0, 0, 2, 0}}};
    EXPECT_EQ(tlElm_transform(&line, &twice), SUCCESS);
    // x becomes 2 * 1000 + 10 = 2010. The stored range has to follow the points, so its high y
    // goes from 500 to 1000.
    EXPECT_EQ(line->el.line3d.end.x, 2010.0);
    EXPECT_EQ(line->el.hdr.dhdr.range.highY, 1000.0);
    EXPECT_EQ(tlElm_transform(&line, nullptr), 0);

    MSElementDescr* shape = read(2);
    MSElementDescr* flat = nullptr;
    ASSERT_EQ(mdlElmdscr_convertTo2D(&flat, shape, model, nullptr, -1), SUCCESS);
    keep(flat);
    EXPECT_FALSE(flat->el.hdr.dhdr.props & DISPPROP_3d);
    EXPECT_EQ(flat->el.points2d.numVerts, 5u);
    EXPECT_EQ(flat->el.points2d.vertex[2].x, 100.0);
    EXPECT_EQ(flat->el.points2d.vertex[2].y, 100.0);
    // Five 2-D points take 16 bytes each. The last 12 bytes are the fill linkage: a header of two
    // words, 4 bytes, and 8 bytes of data.
    EXPECT_EQ(mdlElement_size(&flat->el), ELM_OFFSET(ElmPointList2d, vertex) + 5 * 16 + 12);
    EXPECT_EQ(fillColour(&flat->el), COLOR_BYLEVEL);  // the fill linkage moved along
    MSElementDescr* flatCell = nullptr;
    ASSERT_EQ(mdlElmdscr_convertTo2D(&flatCell, read(4), model, nullptr, -1), SUCCESS);
    keep(flatCell);
    EXPECT_EQ(flatCell->h.firstComponent->h.next->el.line2d.end.y, 10.0);
}

// Works without the fixture, so it frees its descriptors and resets the active model itself.
TEST(ElmReference, ReadToMasterTakesReferenceCoordinatesToTheMaster)
{
    testSupport::TempDir temp{"tlElmRef"};
    std::ofstream(temp / "walls.dgn.txt") << "dgnhost design file 1\n"
                                             "model 0 \"Default\" type=design 3d=1\n"
                                             "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=100\n"
                                             "el 1 type=line start=0,0,0 end=100,50,0\n"
                                             "end\n";
    std::string main = "dgnhost design file 1\n"
                       "model 0 \"Default\" type=design 3d=1\n"
                       "ref number=1 file=\"walls.dgn.txt\" scale=2\n"
                       "end\n";
    std::u16string path = (temp / "main.dgn.txt").u16string();
    // The main file is never written to disk. Its text is loaded from memory, and the path places
    // it in the folder of walls.dgn.txt, which the reference names without a folder.
    ASSERT_EQ(dgnhost_loadDesignText(main.c_str(), path.c_str()), SUCCESS) << utf8(dgnhost_lastFileError());
    ModelRefIterator* it = nullptr;
    ASSERT_EQ(mdlModelRefIterator_create(&it, mdlModelRef_getActive(), 2, -1), SUCCESS);
    DgnModelRef* ref = mdlModelRefIterator_getFirst(it);
    // The iterator is freed before ref is used, so the test relies on the reference belonging to
    // the model and not to the iterator.
    mdlModelRefIterator_free(&it);
    ASSERT_NE(ref, nullptr);
    MSElementDescr* d = nullptr;
    ASSERT_NE(mdlElmdscr_readToMaster(&d, 1, ref, 0, nullptr), 0u);
    // 100 UORs of the reference are 1 m there; the master has 1000 UORs a
    // metre; two reference metres make one master metre.
    EXPECT_DOUBLE_EQ(d->el.line3d.end.x, 500.0);
    // The factor is 1000 / 100 / 2 = 5, so the end point (100, 50) becomes (500, 250), and the
    // stored range is converted with it.
    EXPECT_DOUBLE_EQ(d->el.hdr.dhdr.range.highY, 250.0);
    mdlElmdscr_freeAll(&d);
    // A plain read of the same element leaves the reference's own coordinates, which shows that
    // the conversion belongs to mdlElmdscr_readToMaster alone.
    ASSERT_NE(mdlElmdscr_read(&d, 1, ref, 0, nullptr), 0u);
    EXPECT_DOUBLE_EQ(d->el.line3d.end.x, 100.0);
    mdlElmdscr_freeAll(&d);
    dgnhost_resetActiveModel();
}

}  // namespace
