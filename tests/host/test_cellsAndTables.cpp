// The stand-in host's cell libraries and shared cells (placement geometry,
// definitions), bit masks, level look-ups, colour tables, image files and
// dimension styles kept in design files.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DimensionStyle.h"
#include "dlmSystem.h"
#include "mdlBitMask.h"
#include "mdlCell.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlColor.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlImage.h"
#include "mdlLevel.h"
#include "mdlLevelTable.h"
#include "mdlModelRef.h"
#include "mdlSharedCell.h"
#include "msCfgVar.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace fs = std::filesystem;

namespace {

using testSupport::utf8;
using testSupport::wide;

// Runs small hand-written libraries, design texts and images through the host's calls and compares
// the results with numbers worked out by hand. HostCells gives the cell tests a temporary
// directory named by MS_CELL, so a library written there can be attached by its bare name, and it
// resets the attached libraries and the active model around each test. A library cell goes from
// text through attaching and mdlCell_getElmDscr to a descriptor tree, which the test owns and must
// free. The level, colour and dimension style tests share the host's active model and reset it
// themselves.
struct HostCells : ::testing::Test
{
    testSupport::TempDir temp{"hostCells"};
    fs::path dir;
    void SetUp() override
    {
        dir = temp.path();
        dgnhost_resetActiveModel();
        dgnhost_resetCellLibraries();
        msCfgVar_define(u"MS_CELL", wide(dir.string()).c_str(), CFGLEVEL_User);
    }
    void TearDown() override
    {
        dgnhost_resetCellLibraries();
        dgnhost_resetActiveModel();
        msCfgVar_reset();
    }
    // A library in the text form (the host reads both forms).
    void library(const std::string& name, const std::string& models)
    {
        // The file header and the closing line are added here, so callers pass model lines only.
        // The unnamed stream closes at the end of the statement, and the file is complete before a
        // test attaches it.
        std::ofstream(dir / name) << "dgnhost design file 1\nfile kind=cell\n" << models << "end\n";
    }
};

// Covers placement with a rotation, scale and origin, then with the origin and scale left null,
// and last a name that the library does not hold.
TEST_F(HostCells, PlacementRotatesScalesAndMoves)
{
    library("geo.cel", "model 0 \"L\" type=cell 3d=1\n"
                       "el type=line lv=64 start=0,0,0 end=10,0,0\n"
                       "el type=arc lv=64 a=5 b=5 sa=0 sw=1 origin=10,0,0\n"
                       "model 1 \"Flat\" type=cell 3d=0\n"
                       "el type=arc lv=64 a=2 b=1 sa=0 sw=1 rot=10 origin=1,0\n");
    WChar full[CELLLIB_PATH_SIZE];
    ASSERT_EQ(mdlCell_attachLibrary(full, u"geo", nullptr, false), SUCCESS);
    // The library was asked for without directory or extension; the path found through MS_CELL
    // comes back in full.
    EXPECT_EQ(utf8(full), (dir / "geo.cel").string());

    // 90 degrees about z, scale 3, at (100, 0, 0).
    RotMatrix r{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    DPoint3d origin{100, 0, 0}, scale{3, 3, 3};
    // The tag pointer starts as a non-null marker that is never followed, so the null check below
    // proves that the call clears it when a cell has no tags.
    MSElementDescrP cell = nullptr, tags = reinterpret_cast<MSElementDescrP>(1);
    // The cell is stored as "L" and asked for as "l", so the look-up ignores case. The 7 is the
    // graphic group that the header must carry.
    ASSERT_EQ(mdlCell_getElmDscr(&cell, &tags, &origin, &scale, false, &r, 7, 0, u"l", nullptr), SUCCESS);
    EXPECT_EQ(tags, nullptr);
    EXPECT_EQ(cell->el.hdr.dhdr.graphicGroup, 7u);
    const MSElement& line = cell->h.firstComponent->el;
    // Scale comes first, then the turn, then the move: (10, 0) becomes (30, 0), then (0, 30), then
    // (100, 30).
    EXPECT_NEAR(line.line3d.end.x, 100, 1e-9);
    EXPECT_NEAR(line.line3d.end.y, 30, 1e-9);
    // The placed component is a copy that has not been added to a model, so it has no element id.
    EXPECT_EQ(line.ehdr.uniqueId, 0u);
    const MSElement& arc = cell->h.firstComponent->h.next->el;
    // The radius only scales, 5 x 3 = 15, while the centre (10, 0) moves to (100, 30) as the
    // line's end does.
    EXPECT_NEAR(arc.arc3d.primary, 15, 1e-9);
    EXPECT_NEAR(arc.arc3d.origin.y, 30, 1e-9);
    EXPECT_NEAR(cell->el.hdr.dhdr.range.highY, 45, 1e-9);  // arc reaches y = 30 + 15
    mdlElmdscr_freeAll(&cell);

    // A 2-D cell's arc turns by the rotation's angle.
    ASSERT_EQ(mdlCell_getElmDscr(&cell, nullptr, nullptr, nullptr, false, &r, 0, 0, u"Flat", nullptr), SUCCESS);
    // The arc's own 10 degrees and the placement's 90 add up to 100. With null origin and scale
    // the cell stays at zero at its own size, so the centre (1, 0) just turns to (0, 1).
    EXPECT_NEAR(cell->h.firstComponent->el.arc2d.rotation, 100, 1e-9);
    EXPECT_NEAR(cell->h.firstComponent->el.arc2d.origin.y, 1, 1e-9);
    mdlElmdscr_freeAll(&cell);
    // A name the library does not hold fails and leaves the descriptor null, so the caller has
    // nothing to free.
    EXPECT_EQ(mdlCell_getElmDscr(&cell, nullptr, nullptr, nullptr, false, nullptr, 0, 0, u"none", nullptr), ERROR);
    EXPECT_EQ(cell, nullptr);
}

// Puts many component kinds into one cell, so a kind that the placement passes over shows up as a
// wrong point or length in its own row of the table.
TEST_F(HostCells, EveryComponentKindFollowsThePlacement)
{
    // The tag comes first on level 9 and the line string second on level 12; the different levels
    // show which of them the header took its level from.
    library("kinds.cel", "model 0 \"Kinds\" type=cell 3d=1\n"
                         "el type=tag lv=9\n"
                         "el type=linestring lv=12 pts=1,0,0;2,0,0\n"
                         "el type=shape lv=64 pts=0,0,0;1,0,0;1,1,0;0,0,0\n"
                         "el type=curve lv=64 pts=0,0,0;1,0,0;2,1,0;3,1,0\n"
                         "el type=pointstring lv=64 pts=1,0,0;0,1,0\n"
                         "el type=text lv=64 font=1 lm=2 hm=3 origin=1,0,0 text=\"ab\"\n"
                         "el type=textnode lv=64 font=1 lm=2 hm=3 origin=1,0,0\n"
                         "  el type=text lv=64 font=1 lm=2 hm=3 origin=1,1,0 text=\"cd\"\n"
                         "el type=ellipse lv=64 a=2 b=1 origin=1,0,0\n"
                         "el type=dim lv=64 style=1 tool=1 pts=1,0,0;2,0,0\n"
                         "el type=cell lv=64 name=\"Sub\" origin=1,0,0\n"
                         "  el type=line lv=64 start=1,0,0 end=1,1,0\n"
                         "model 1 \"Flat\" type=cell 3d=0 p.celltype=point\n"
                         "el type=text lv=64 font=1 lm=2 hm=3 rot=10 origin=1,0 text=\"ab\"\n"
                         "el type=ellipse lv=64 a=2 b=1 rot=10 origin=1,0\n");
    ASSERT_EQ(mdlCell_attachLibrary(nullptr, u"kinds", nullptr, false), SUCCESS);
    // 90 degrees about z, scale 2, at (100, 0, 0): (x, y) goes to (100 - 2y, 2x).
    RotMatrix r{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    DPoint3d origin{100, 0, 0}, scale{2, 2, 2};
    MSElementDescrP cell = nullptr, tags = nullptr;
    // The graphic group 5 given here has to reach each component, not just the header; the loop
    // below checks it row by row.
    ASSERT_EQ(mdlCell_getElmDscr(&cell, &tags, &origin, &scale, false, &r, 5, 0, u"Kinds", nullptr), SUCCESS);
    // The tag goes to the tag chain; the header takes the first other component's level.
    ASSERT_NE(tags, nullptr);
    EXPECT_EQ(mdlElement_getType(&tags->el), ELMTYPE_Tag);
    EXPECT_EQ(tags->h.next, nullptr);
    EXPECT_EQ(cell->el.ehdr.level, 12u);
    EXPECT_EQ(cell->el.cell3d.cellFlags & CELLFLAG_PointCell, 0);

    struct Row
    {
        int type;
        DPoint3d first;  // the component's first point or origin
        double length;   // its first length or length multiple; 0: none
    };
    // Rows stand in the library's order without the tag. A first point of (1, 0) goes to (100, 2)
    // and one of (0, 0) to (100, 0); the text's length multiple and the ellipse's primary axis go
    // from 2 to 4.
    const Row rows[] = {
        {ELMTYPE_LineString, {100, 2, 0}, 0}, {ELMTYPE_Shape, {100, 0, 0}, 0},
        {ELMTYPE_Curve, {100, 0, 0}, 0},      {ELMTYPE_PointString, {100, 2, 0}, 0},
        {ELMTYPE_Text, {100, 2, 0}, 4},       {ELMTYPE_TextNode, {100, 2, 0}, 4},
        {ELMTYPE_Ellipse, {100, 2, 0}, 4},    {ELMTYPE_Dimension, {100, 2, 0}, 0},
        {ELMTYPE_CellHeader, {100, 2, 0}, 0},
    };
    MSElementDescrP c = cell->h.firstComponent;
    for (const Row& row : rows) {
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(row.type);
        const MSElement& el = c->el;
        EXPECT_EQ(mdlElement_getType(&el), row.type);
        EXPECT_EQ(el.hdr.dhdr.graphicGroup, 5u);
        DPoint3d p{};
        double length = 0;
        switch (row.type) {
        case ELMTYPE_Text:
            p = el.text3d.origin;
            length = el.text3d.lengthMult;
            break;
        case ELMTYPE_TextNode:
            p = el.textNode3d.origin;
            length = el.textNode3d.lengthMult;
            break;
        case ELMTYPE_Ellipse:
            p = el.ellipse3d.origin;
            length = el.ellipse3d.primary;
            break;
        case ELMTYPE_CellHeader: p = el.cell3d.origin; break;
        // The dimension's points are reached by byte offset, and memcpy reads them without relying
        // on a typed member or on alignment.
        case ELMTYPE_Dimension: std::memcpy(&p, el.bytes + ELMOFF_DimPoints, sizeof p); break;
        // Line string, shape, curve and point string are read through the same vertex layout, so
        // one case serves all four.
        default: p = el.points3d.vertex[0]; break;
        }
        EXPECT_NEAR(p.x, row.first.x, 1e-9);
        EXPECT_NEAR(p.y, row.first.y, 1e-9);
        EXPECT_NEAR(length, row.length, 1e-9);
        c = c->h.next;
    }
    // The chain has to end with the last row; a component added twice or a tag left in the cell
    // would show here.
    EXPECT_EQ(c, nullptr);
    // Components of components move too: the node's text, the nested cell's line.
    const MSElementDescrP node = cell->h.firstComponent->h.next->h.next->h.next->h.next->h.next;
    // The node's text starts at (1, 1), so its x becomes 100 - 2 x 1 = 98.
    EXPECT_NEAR(node->h.firstComponent->el.text3d.origin.x, 98, 1e-9);
    mdlElmdscr_freeAll(&cell);
    // The tags form a chain of their own that freeing the cell does not release.
    mdlElmdscr_freeAll(&tags);

    // A 2-D point cell: rotation angles turn, the header says point cell.
    ASSERT_EQ(mdlCell_getElmDscr(&cell, nullptr, &origin, &scale, false, &r, 0, 0, u"Flat", nullptr), SUCCESS);
    // Only this model is marked as a point cell in the library; the first cell was checked above
    // to lack the flag.
    EXPECT_EQ(cell->el.cell2d.cellFlags & CELLFLAG_PointCell, CELLFLAG_PointCell);
    const MSElement& text = cell->h.firstComponent->el;
    // As with the arc in the earlier test, 10 degrees and the 90 of the placement make 100.
    EXPECT_NEAR(text.text2d.rotation, 100, 1e-9);
    EXPECT_NEAR(text.text2d.lengthMult, 4, 1e-9);
    EXPECT_NEAR(text.text2d.origin.y, 2, 1e-9);
    const MSElement& ellipse = cell->h.firstComponent->h.next->el;
    EXPECT_NEAR(ellipse.ellipse2d.rotation, 100, 1e-9);
    // The smaller axis scales like the larger one: 1 x 2 = 2.
    EXPECT_NEAR(ellipse.ellipse2d.secondary, 2, 1e-9);
    mdlElmdscr_freeAll(&cell);
}

// A 2-D cell in its 3-D layout: every record takes its 3-D form at z 0,
// rotations about z become quaternions (w, 0, 0, sin) and 3x3 matrices,
// texts, names and linkages stay, and the header counts the larger words.
TEST_F(HostCells, ThreeDCopyOfATwoDCell)
{
    // The line carries a linkage, so the conversion has to move data that lies behind a record
    // that grows. The nested cell checks that the conversion also goes down a level.
    library("flat.cel", "model 0 \"Flat\" type=cell 3d=0\n"
                        "el type=line lv=64 co=3 start=1,2 end=5,6 lk=30001:0100\n"
                        "el type=ellipse lv=64 a=2 b=1 rot=90 origin=1,2\n"
                        "el type=text lv=64 font=1 lm=2 hm=3 rot=60 origin=3,4 text=\"ab\"\n"
                        "el type=cell lv=64 name=\"Sub\" origin=7,8\n"
                        "  el type=linestring lv=64 pts=1,0;2,0;2,3\n"
                        "model 1 \"Solid\" type=cell 3d=1\n"
                        "el type=line lv=64 start=1,2,3 end=5,6,7\n");
    ASSERT_EQ(mdlCell_attachLibrary(nullptr, u"flat", nullptr, false), SUCCESS);
    MSElementDescrP flat = nullptr, raised = nullptr;
    ASSERT_EQ(mdlCell_getElmDscr(&flat, nullptr, nullptr, nullptr, false, nullptr, 0, 0, u"Flat", nullptr), SUCCESS);
    // The conversion builds a second tree and leaves the first as it was; the checks below compare
    // the two, and each is freed on its own.
    ASSERT_EQ(mdlElmdscr_convertTo3D(&raised, flat, nullptr), SUCCESS);

    const MSElement& header = raised->el;
    EXPECT_TRUE(header.hdr.dhdr.props & DISPPROP_3d);
    // Element sizes are kept in 16-bit words, so doubling gives bytes; the name adds four units of
    // two bytes each.
    EXPECT_EQ(header.ehdr.elementSize * 2, sizeof(ElmCell3d) + 2 * 4);  // the 4-unit name "Flat" after the fixed part
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The comparison is by bytes, so a matrix entry of -0.0 would fail although it equals zero.
    EXPECT_EQ(std::memcmp(header.cell3d.transform, identity, sizeof identity), 0);
    WChar name[32] = {};
    ASSERT_EQ(mdlCell_extractName(name, 32, &header), SUCCESS);
    EXPECT_EQ(std::u16string(name), u"Flat");

    const MSElementDescrP line = raised->h.firstComponent;
    EXPECT_TRUE(line->el.hdr.dhdr.props & DISPPROP_3d);
    EXPECT_EQ(line->el.line3d.start.x, 1.0);
    EXPECT_EQ(line->el.line3d.start.y, 2.0);
    EXPECT_EQ(line->el.line3d.end.z, 0.0);
    EXPECT_EQ(line->el.ehdr.attrOffset * 2, sizeof(ElmLine3d));  // the linkage follows the 3-D record
    // The linkage is what the flat line holds beyond its fixed record. Its length must be above
    // zero, or the byte comparison below would compare nothing and still pass.
    const size_t linkage = flat->h.firstComponent->el.ehdr.elementSize * 2 - sizeof(ElmLine2d);
    ASSERT_GT(linkage, 0u);
    EXPECT_EQ(line->el.ehdr.elementSize * 2, sizeof(ElmLine3d) + linkage);
    EXPECT_EQ(
        std::memcmp(line->el.bytes + sizeof(ElmLine3d), flat->h.firstComponent->el.bytes + sizeof(ElmLine2d), linkage),
        0);

    const MSElement& ellipse = line->h.next->el;
    EXPECT_EQ(ellipse.ellipse3d.primary, 2.0);
    EXPECT_NEAR(ellipse.ellipse3d.quat[0], std::sqrt(0.5), 1e-12);  // 90 degrees: cos 45, sin 45
    // The turn is about z alone, so the x part of the axis is exactly zero.
    EXPECT_EQ(ellipse.ellipse3d.quat[1], 0.0);
    EXPECT_NEAR(ellipse.ellipse3d.quat[3], std::sqrt(0.5), 1e-12);
    EXPECT_EQ(ellipse.ellipse3d.origin.y, 2.0);

    const MSElement& text = line->h.next->h.next->el;
    EXPECT_NEAR(text.text3d.quat[0], std::sqrt(3.0) / 2, 1e-12);  // 60 degrees: cos 30, sin 30
    EXPECT_NEAR(text.text3d.quat[3], 0.5, 1e-12);
    // Converting does not scale, so the length multiple stays as the library has it.
    EXPECT_EQ(text.text3d.lengthMult, 2.0);
    EXPECT_EQ(text.text3d.origin.x, 3.0);
    // The count is in bytes, not characters: two characters of two bytes each.
    EXPECT_EQ(text.text3d.numBytes, 4);
    EXPECT_EQ(std::memcmp(text.text3d.text, u"ab", 4), 0);

    const MSElementDescrP sub = line->h.next->h.next->h.next;
    EXPECT_EQ(sub->el.cell3d.origin.x, 7.0);
    const MSElement& points = sub->h.firstComponent->el;
    EXPECT_EQ(points.points3d.numVerts, 3u);
    // Each vertex grows from two doubles to three, so the last one lands in the right place only
    // if every vertex before it was widened as well.
    EXPECT_EQ(points.points3d.vertex[2].x, 2.0);
    EXPECT_EQ(points.points3d.vertex[2].y, 3.0);
    EXPECT_EQ(points.points3d.vertex[2].z, 0.0);

    // The header's count takes in the whole tree below it. Each direct component adds its own
    // size, and a complex one adds its own component count too, so the nested line string is
    // included without going down to it. The header's own size is not part of the sum.
    UInt32 words = 0;
    for (MSElementDescrP c = raised->h.firstComponent; c; c = c->h.next)
        words += c->el.ehdr.elementSize + (c->h.isHeader ? c->el.complexHdr.componentWords : 0);
    EXPECT_EQ(header.complexHdr.componentWords, words);
    mdlElmdscr_freeAll(&raised);

    // A 3-D cell is copied as it is; a null descriptor or out fails.
    MSElementDescrP solid = nullptr;
    ASSERT_EQ(mdlCell_getElmDscr(&solid, nullptr, nullptr, nullptr, false, nullptr, 0, 0, u"Solid", nullptr), SUCCESS);
    ASSERT_EQ(mdlElmdscr_convertTo3D(&raised, solid, nullptr), SUCCESS);
    EXPECT_EQ(std::memcmp(&raised->h.firstComponent->el, &solid->h.firstComponent->el, sizeof(ElmLine3d)), 0);
    mdlElmdscr_freeAll(&raised);
    // The earlier result has been freed by now; the failed call leaves the pointer null, so there
    // is nothing more to free for it.
    EXPECT_EQ(mdlElmdscr_convertTo3D(&raised, nullptr, nullptr), ERROR);
    EXPECT_EQ(raised, nullptr);
    EXPECT_EQ(mdlElmdscr_convertTo3D(nullptr, solid, nullptr), ERROR);
    mdlElmdscr_freeAll(&solid);
    mdlElmdscr_freeAll(&flat);
}

// Places the same cell from two sources, the attached library and the active file's shared
// definition, and shows where true scale makes a difference.
TEST_F(HostCells, TrueScaleAndSharedDefinitionsAsSources)
{
    // The file has 10 x 1000 = 10,000 units to the master unit, so the line's 1000 units are a
    // tenth of a metre.
    library("units.cel",
            "model 0 \"UNIT\" type=cell 3d=1\n"
            "info master=\"m\" sub=\"mm\" uorpersub=10 subpermaster=1000 precision=104 origin=0,0,0 annscale=1\n"
            "el type=line lv=64 start=0,0,0 end=1000,0,0\n");
    ASSERT_EQ(mdlCell_attachLibrary(nullptr, u"units", nullptr, false), SUCCESS);
    DPoint3d scale{2, 2, 2};
    MSElementDescrP cell = nullptr;
    // True scale: the library's 10,000 units a master unit become the active model's.
    ASSERT_EQ(mdlCell_getElmDscr(&cell, nullptr, nullptr, &scale, true, nullptr, 0, 0, u"UNIT", nullptr), SUCCESS);
    // A tenth of a metre is 100 units at the active model's 1000 to the metre, and the scale of 2
    // makes it 200.
    EXPECT_NEAR(cell->h.firstComponent->el.line3d.end.x, 200, 1e-9);
    // This files the cell as a shared definition in the active model, which the later placement by
    // shared flag depends on.
    ASSERT_EQ(mdlSharedCell_makeSureDefExists(cell, nullptr), SUCCESS);
    mdlElmdscr_freeAll(&cell);
    ASSERT_EQ(mdlCell_getElmDscr(&cell, nullptr, nullptr, &scale, false, nullptr, 0, 0, u"UNIT", nullptr), SUCCESS);
    // Without true scale the units are taken as they are: 1000 x 2 = 2000.
    EXPECT_NEAR(cell->h.firstComponent->el.line3d.end.x, 2000, 1e-9);
    mdlElmdscr_freeAll(&cell);

    // With the shared flag the active file's definition is the source (its
    // components in definition coordinates, true scale not applied), found
    // whatever the case of the name.
    ASSERT_EQ(mdlCell_attachLibrary(nullptr, u"", nullptr, false), SUCCESS);
    // The 1 in the next to last number argument's place is the shared flag; the calls above pass 0
    // there.
    ASSERT_EQ(mdlCell_getElmDscr(&cell, nullptr, nullptr, &scale, true, nullptr, 0, 1, u"unit", nullptr), SUCCESS);
    WChar name[32];
    ASSERT_EQ(mdlCell_extractName(name, 32, &cell->el), SUCCESS);
    EXPECT_EQ(utf8(name), "UNIT");
    // The definition's line ends at 1000 and the scale doubles it. Had true scale been applied,
    // the end would be at 200 as in the first placement.
    EXPECT_NEAR(cell->h.firstComponent->el.line3d.end.x, 2000, 1e-9);
    mdlElmdscr_freeAll(&cell);
    // Without it a cell needs a library.
    EXPECT_EQ(mdlCell_getElmDscr(&cell, nullptr, nullptr, &scale, true, nullptr, 0, 0, u"unit", nullptr), ERROR);
}

// A definition must not depend on the placement it was made from. The placed line runs from x =
// 100 to 2100; with the origin and the scale of 2 taken out, the definition runs from 0 to 1000
// again.
TEST_F(HostCells, SharedCellDefinitionHoldsDefinitionCoordinates)
{
    library("sc.cel", "model 0 \"VALVE\" type=cell 3d=1\nel type=line lv=64 start=0,0,0 end=1000,0,0\n");
    ASSERT_EQ(mdlCell_attachLibrary(nullptr, u"sc", nullptr, false), SUCCESS);
    DPoint3d origin{100, 50, 0}, scale{2, 2, 2};
    MSElementDescrP cell = nullptr;
    ASSERT_EQ(mdlCell_getElmDscr(&cell, nullptr, &origin, &scale, false, nullptr, 0, 0, u"VALVE", nullptr), SUCCESS);
    ASSERT_EQ(mdlSharedCell_makeSureDefExists(cell, nullptr), SUCCESS);
    ASSERT_EQ(mdlSharedCell_makeSureDefExists(cell, nullptr), SUCCESS);  // already there: nothing added
    ElementId id = 0;
    DgnModelRefP model = nullptr;
    // The definition was stored as "VALVE"; the lower-case name finds it, and a null model stands
    // for the active one.
    ASSERT_EQ(mdlSharedCell_find(&id, &model, u"valve", nullptr), SUCCESS);
    EXPECT_EQ(model, mdlModelRef_getActive());
    MSElementDescrP def = nullptr;
    // Positions start at 1, and the call returns the next position, so 0 can serve as its failure
    // value.
    ASSERT_NE(mdlElmdscr_read(&def, 1, model, 0, nullptr), 0u);
    EXPECT_EQ(mdlElement_getType(&def->el), ELMTYPE_SharedCellDef);
    EXPECT_EQ(mdlElement_getID(&def->el), id);
    // The definition sits among the model's elements but is flagged invisible, so it is not
    // displayed there itself.
    EXPECT_TRUE(def->el.hdr.dhdr.props & DISPPROP_Invisible);
    EXPECT_EQ(def->el.complexHdr.numComponents, 1);
    ASSERT_NE(def->h.firstComponent, nullptr);
    EXPECT_NEAR(def->h.firstComponent->el.line3d.start.x, 0, 1e-9);
    EXPECT_NEAR(def->h.firstComponent->el.line3d.end.x, 1000, 1e-9);
    EXPECT_NEAR(def->h.firstComponent->el.line3d.end.y, 0, 1e-9);
    mdlElmdscr_freeAll(&def);
    // The definition is at 1 and its line at 2, so the end is at 3. A second copy from the
    // repeated call above would have moved it to 5.
    EXPECT_EQ(mdlModelRef_getEof(model), 3u);  // one definition, one component

    // An instance names the cell, keeps the placement; extract takes it apart.
    std::vector<char> buf(MAX_ELEMENT_SIZE);
    // An element's length varies, so the buffer takes the largest size and is viewed as an
    // element.
    MSElement* inst = reinterpret_cast<MSElement*>(buf.data());
    RotMatrix quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // The cell was placed without rotation. The instance takes its origin and scale from the
    // header and its rotation from the matrix given here.
    ASSERT_EQ(mdlSharedCell_fromCellHeader(inst, &cell->el, &quarter), SUCCESS);
    DPoint3d at, sc;
    RotMatrix rot;
    WChar name[32];
    // Starting at 1 shows that extract really writes the flags: they read 0 afterwards.
    SCOverride ov{1};
    ASSERT_EQ(mdlSharedCell_extract(&at, nullptr, &rot, &sc, &ov, name, 32, inst, nullptr), SUCCESS);
    EXPECT_EQ(utf8(name), "VALVE");
    EXPECT_EQ(at.x, 100);
    EXPECT_NEAR(sc.x, 2, 1e-12);
    EXPECT_NEAR(rot.form3d[0][1], -1, 1e-12);
    EXPECT_EQ(ov.flags, 0);
    // An ordinary cell header is no shared instance, even though it bears the same name, and is
    // refused.
    EXPECT_EQ(mdlSharedCell_extract(&at, nullptr, nullptr, nullptr, nullptr, name, 32, &cell->el, nullptr), ERROR);
    // The instance does not need the cell any more; it lives in its own buffer.
    mdlElmdscr_freeAll(&cell);
    EXPECT_EQ(mdlSharedCell_find(nullptr, nullptr, u"OTHER", nullptr), ERROR);
}

// Dropping puts a normal cell where the instance stood, with the same position and id, so that a
// reference by id still finds it.
TEST_F(HostCells, AnInstanceDropsToANormalCellPlacedAsItWas)
{
    // A 2-D definition of one line (0,0)-(10,0) on level 64 in colour 1; an
    // instance turned a quarter and scaled 2 at (100,50) on level 65 in
    // colour 4 that overrides the level only; a line that is no instance.
    const char text[] = "dgnhost design file 1\nmodel 0 \"Plan\" type=design 3d=0\n"
                        "level 64 \"Default\" code=0\nlevel 65 \"Gates\" code=1\n"
                        "el 1 type=scdef name=\"GATE\" lv=64\n"
                        "  el 2 type=line lv=64 co=1 start=0,0 end=10,0\n"
                        "el 3 type=sharedcell name=\"GATE\" lv=65 co=4 origin=100,50,0 xf=0,-2,2,0 cf=1\n"
                        "el 4 type=line lv=64 start=0,0 end=1,0\n"
                        "end\n";
    // If the text does not load, the host's own message about it is printed with the failure.
    ASSERT_EQ(dgnhost_loadDesignText(text, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
    DgnModelRefP model = mdlModelRef_getActive();
    UInt64 instanceId = 0;
    {
        MSElement instance;
        ASSERT_EQ(mdlElement_read(&instance, model, 3), SUCCESS);
        // The id has to be noted before the drop, which replaces the element it is read from.
        instanceId = mdlElement_getID(&instance);
    }
    MSElementDescrP cell = nullptr;
    // Position 4 holds a plain line. The two calls report failure differently: one returns a
    // status, the other a file position, where 0 means none.
    EXPECT_EQ(mdlSharedCell_toNormalCell(&cell, 4, model), ERROR);
    EXPECT_EQ(mdlSharedCell_dropToNormalCell(4, model), 0u);

    // The result is the position of the new cell, here the same 3 that the instance had.
    ASSERT_EQ(mdlSharedCell_dropToNormalCell(3, model), 3u);
    ASSERT_NE(mdlElmdscr_read(&cell, 3, model, 0, nullptr), 0u);
    EXPECT_EQ(mdlElement_getType(&cell->el), ELMTYPE_CellHeader);
    EXPECT_EQ(mdlElement_getID(&cell->el), instanceId);
    WChar name[16] = {};
    ASSERT_EQ(mdlCell_extractName(name, 16, &cell->el), SUCCESS);
    EXPECT_EQ(utf8(name), "GATE");
    // The header takes the instance's level 65, not the definition's 64.
    EXPECT_EQ(cell->el.ehdr.level, 65u);
    ASSERT_NE(cell->h.firstComponent, nullptr);
    const MSElement& line = cell->h.firstComponent->el;
    // (10,0) turned a quarter and doubled is (0,20); moved to (100,50).
    EXPECT_NEAR(line.line2d.start.x, 100, 1e-9);
    EXPECT_NEAR(line.line2d.start.y, 50, 1e-9);
    EXPECT_NEAR(line.line2d.end.x, 100, 1e-9);
    EXPECT_NEAR(line.line2d.end.y, 70, 1e-9);
    // The level is overridden, the colour is the definition's.
    EXPECT_EQ(line.ehdr.level, 65u);
    EXPECT_EQ(line.hdr.dhdr.color, 1u);
    mdlElmdscr_freeAll(&cell);
}

// Follows one mask from empty through growth, printing and its size limit to being freed.
TEST(HostBitMask, GrowsAndWritesRuns)
{
    BitMaskP mask = nullptr;
    ASSERT_EQ(mdlBitMask_create(&mask, false), SUCCESS);
    // Reading a bit beyond the end is allowed and gives false.
    EXPECT_FALSE(mdlBitMask_testBit(mask, 100));
    ASSERT_EQ(mdlBitMask_setBit(mask, 100, true), SUCCESS);
    // The size is the highest index plus one, so setting bit 100 makes 101 bits.
    EXPECT_EQ(mdlBitMask_getNumBits(mask), 101u);
    for (UInt32 i : {0u, 1u, 5u, 6u, 7u, 8u})
        mdlBitMask_setBit(mask, i, true);
    WString text;
    ASSERT_EQ(mdlBitMask_getAsString(mask, &text, 0), SUCCESS);
    // Bits 5 to 8 are joined into a run, while the pair 0 and 1 is listed singly.
    EXPECT_EQ(utf8(text), "0,1,5-8,100");
    // The last argument is added to each number printed, which turns indexes from 0 into numbers
    // from 1: 5-8 becomes 6-9.
    ASSERT_EQ(mdlBitMask_getAsString(mask, &text, 1), SUCCESS);
    EXPECT_EQ(utf8(text), "1,2,6-9,101");
    // Indexes start at 0, so the maximum count is itself one past the last usable index. As a
    // capacity the same number is still allowed, and one more is refused.
    EXPECT_EQ(mdlBitMask_setBit(mask, BITMASK_MAX_BITS, true), ERROR);
    EXPECT_EQ(mdlBitMask_ensureCapacity(mask, BITMASK_MAX_BITS + 1), ERROR);
    mdlBitMask_clearAll(mask);
    EXPECT_EQ(mdlBitMask_getNumBitsSet(mask), 0u);
    mdlBitMask_free(&mask);
    EXPECT_EQ(mask, nullptr);
    // The first free sets the pointer to null, so a second one reports an error instead of
    // releasing the mask twice.
    EXPECT_EQ(mdlBitMask_free(&mask), ERROR);
}

// Uses four levels: one with code 0, one with code 9, one without a code and one whose code is not
// a number.
TEST(HostLevels, CodesIdsAndHighest)
{
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"M\" type=design 3d=1\n"
                                     "level 64 \"Default\" code=0\nlevel 70 \"A\" code=9\nlevel 80 \"B\"\n"
                                     "level 75 \"C\" code=x\nend\n",
                                     nullptr),
              SUCCESS);
    DgnModelRefP m = mdlModelRef_getActive();
    LevelId id = 0;
    LevelCode code = 0;
    ASSERT_EQ(mdlLevel_getIdFromCode(&id, m, 9), SUCCESS);
    EXPECT_EQ(id, 70u);
    EXPECT_EQ(mdlLevel_getIdFromCode(&id, m, 3), ERROR);
    ASSERT_EQ(mdlLevel_getCode(&code, m, 64), SUCCESS);
    // Code 0 is a real code, so a missing one can only be told by the status, not by the value.
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(mdlLevel_getCode(&code, m, 80), ERROR);  // no code
    EXPECT_EQ(mdlLevel_getCode(&code, m, 75), ERROR);  // not a number
    ASSERT_EQ(mdlLevelTable_getHighestLevelId(&id, m), SUCCESS);
    // Level 80 is highest although it has no code and is not the last one listed, so neither the
    // code nor the order in the text decides.
    EXPECT_EQ(id, 80u);
    ASSERT_EQ(mdlLevelTable_getHighestLevelCode(&code, m), SUCCESS);
    // The highest code belongs to level 70, not to the highest id; levels without a usable code do
    // not count.
    EXPECT_EQ(code, 9u);
    EXPECT_EQ(mdlLevelTable_getHighestLevelId(&id, nullptr), ERROR);
    dgnhost_resetActiveModel();
}

// Checks the default colours, then that a changed table is kept by the model and used for
// look-ups.
TEST(HostColours, DefaultTableAndModelTables)
{
    dgnhost_resetActiveModel();
    // The table holds 256 colours of three bytes, red, green and blue; colour n starts at byte 3n.
    byte t[768];
    ASSERT_EQ(mdlColor_getColorTable(t, nullptr), SUCCESS);
    // The bytes are unsigned and are added as ints, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(t[3] + t[4], 0);  // 1 blue
    EXPECT_EQ(t[5], 255);
    EXPECT_EQ(t[765] + t[766] + t[767], 0);  // 255 black
    // Byte 12 is the red of colour 4, which the look-up below has to return.
    t[3 * 4] = 12;
    ASSERT_EQ(mdlColor_setColorTable(mdlModelRef_getActive(), t), SUCCESS);
    // A model's own table is saved with the file.
    std::string dump = utf8(dgnhost_dumpMasterFile());
    EXPECT_NE(dump.find("colors "), std::string::npos);
    RgbColorDef rgb;
    ASSERT_EQ(mdlColor_rgbColorFromRawColor(&rgb, 4, nullptr), SUCCESS);
    EXPECT_EQ(rgb.red, 12);
    // By-cell is a rule and not an entry of the table, so there is no colour to give.
    EXPECT_EQ(mdlColor_rgbColorFromRawColor(&rgb, COLOR_BYCELL, nullptr), ERROR);
    // 0x100 is 256, one past the last index of the table.
    EXPECT_EQ(mdlColor_rgbColorFromRawColor(&rgb, 0x00000100, nullptr), ERROR);
    dgnhost_resetActiveModel();
}

// Builds the image files byte by byte, so that each header field a case depends on can be seen
// here.
TEST(HostImages, BmpAndPpmVariants)
{
    testSupport::TempDir temp("hostImg");
    const fs::path& dir = temp.path();
    // A top-down 32-bit BMP of one row: (10, 20, 30), (40, 50, 60).
    std::string bmp(54, '\0');
    // Writes a number lowest byte first, whatever the machine's own byte order. The value becomes
    // unsigned before the shift, so the height of -1 comes out as four bytes of FF.
    auto put32 = [&](size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B', bmp[1] = 'M';
    // The pixels begin at byte 54, after a 14-byte file header and the 40-byte information header
    // whose size comes next.
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    // A negative height marks the rows as stored from the top down; the size reported back must
    // still be 1.
    put32(22, -1);
    // One plane and 32 bits a pixel. Both fields are two bytes wide, and their upper bytes stay
    // zero.
    bmp[26] = 1, bmp[28] = 32;
    // A BMP keeps blue before green before red, and the fourth byte of each pixel is not used
    // here.
    const unsigned char px[] = {30, 20, 10, 0, 60, 50, 40, 0};
    bmp.append(reinterpret_cast<const char*>(px), sizeof px);
    std::ofstream(dir / "top.bmp", std::ios::binary) << bmp;
    byte* buf = nullptr;
    Point2d size{};
    ASSERT_EQ(mdlImage_readFileToRGB(&buf, &size, wide((dir / "top.bmp").string()).c_str(), IMAGEFILE_Unknown, nullptr),
              SUCCESS);
    EXPECT_EQ(size.x, 2);
    EXPECT_EQ(size.y, 1);
    // The buffer is planar by row, so the two pixels come back as both reds, both greens and both
    // blues.
    EXPECT_EQ(std::vector<int>(buf, buf + 6), (std::vector<int>{10, 40, 20, 50, 30, 60}));
    // The reader allocates the buffer and the caller owns it; it goes back through the host's own
    // free function, not delete.
    dlmSystem_mdlFree(buf);

    // PPM with a maximum value of 15 is scaled to 255.
    std::string ppm = "P6 1 1 15\n";
    // The length is given because the middle byte is zero, which would otherwise end the string
    // after one byte.
    ppm += std::string("\x0F\x00\x07", 3);
    std::ofstream(dir / "small.ppm", std::ios::binary) << ppm;
    ASSERT_EQ(mdlImage_readFileToRGB(&buf, &size, wide((dir / "small.ppm").string()).c_str(), IMAGEFILE_PPM, nullptr),
              SUCCESS);
    // Each value is multiplied by 255 / 15 = 17, so 15 gives 255 and 7 gives 119.
    EXPECT_EQ(std::vector<int>(buf, buf + 3), (std::vector<int>{255, 0, 119}));
    dlmSystem_mdlFree(buf);
    EXPECT_EQ(mdlImage_typeFromFile(wide((dir / "small.ppm").string()).c_str()), IMAGEFILE_PPM);

    // Compressed BMPs and absurd sizes are refused.
    put32(30, 1);
    // Only the compression field at byte 30 differs from the file that was read above, so nothing
    // else can be the cause of the refusal.
    std::ofstream(dir / "rle.bmp", std::ios::binary) << bmp;
    EXPECT_EQ(mdlImage_readFileToRGB(&buf, &size, wide((dir / "rle.bmp").string()).c_str(), 0, nullptr),
              IMAGE_ERROR_BadFormat);
    // The file has no pixel data at all. The answer is still "too large" and not "bad format", so
    // the size is checked before the pixels are read.
    std::ofstream(dir / "huge.ppm", std::ios::binary) << "P6 20000 1 255\n";
    EXPECT_EQ(mdlImage_readFileToRGB(&buf, &size, wide((dir / "huge.ppm").string()).c_str(), 0, nullptr),
              IMAGE_ERROR_TooLarge);
}

// Sets one property each of three kinds, stores the style in the active model's table and reads it
// back by id.
TEST(HostDimStyles, KeptInTheModelsTable)
{
    dgnhost_resetActiveModel();
    DimensionStyle s(u"Metric");
    // The model is passed so that the distance can be turned from its units into master units, at
    // 1000 units to the metre.
    ASSERT_EQ(
        s.SetDistanceProp(2500.0, DIMSTYLE_PROP_Text_Height_DISTANCE, mdlModelRef_getDgnModel(mdlModelRef_getActive())),
        SUCCESS);  // 2500 UORs = 2.5 m
    ASSERT_EQ(s.SetBooleanProp(true, DIMSTYLE_PROP_Text_Font_BOOLINT), SUCCESS);
    ASSERT_EQ(s.SetTemplateFlagProp(3, DIMTYPE_Note, DIMSTYLE_PROP_Terminator_Left_TEMPLATEFLAG), SUCCESS);
    // The number of a property fixes its kind, and a setter for another kind refuses it.
    EXPECT_EQ(s.SetBooleanProp(true, DIMSTYLE_PROP_General_Font_FONT), ERROR);  // another kind
    EXPECT_EQ(s.SetIntegerProp(1, static_cast<DimStyleProp>(12345)), ERROR);
    ASSERT_EQ(s.Add(nullptr), SUCCESS);
    // The table was empty after the reset, so the first style added gets id 1.
    EXPECT_EQ(s.GetId(), 1u);
    std::string dump = utf8(dgnhost_dumpMasterFile());
    // The properties are not written in the order they were set, and the height appears in master
    // units.
    EXPECT_NE(dump.find("dimstyle 1 \"Metric\" Terminator_Left_TEMPLATEFLAG@53=\"3\" Text_Font_BOOLINT=\"1\" "
                        "Text_Height_DISTANCE=\"2.5\""),
              std::string::npos)
        << dump;

    auto back = DimensionStyle::GetById(1, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(utf8(back->GetName()), "Metric");
    double d = 0;
    // No model is given here, so the distance comes back in master units as stored.
    ASSERT_EQ(back->GetDistanceProp(d, DIMSTYLE_PROP_Text_Height_DISTANCE, nullptr), SUCCESS);
    EXPECT_EQ(d, 2.5);
    // The 9 is a value the style does not hold, so the 0 below must have been written by the call.
    UInt16 flag = 9;
    // The flag was set for notes only. Asking for another dimension type still succeeds and gives
    // 0, while the note keeps its 3.
    ASSERT_EQ(back->GetTemplateFlagProp(flag, DIMTYPE_Linear, DIMSTYLE_PROP_Terminator_Left_TEMPLATEFLAG), SUCCESS);
    EXPECT_EQ(flag, 0);
    ASSERT_EQ(back->GetTemplateFlagProp(flag, DIMTYPE_Note, DIMSTYLE_PROP_Terminator_Left_TEMPLATEFLAG), SUCCESS);
    EXPECT_EQ(flag, 3);
    EXPECT_EQ(DimensionStyle::GetByName(u"none", nullptr), nullptr);
    EXPECT_EQ(dimStyleProp_getKind(DIMSTYLE_PROP_Text_TextStyle_TEXTSTYLE), DIMSTYLEPROP_KIND_TextStyle);
    EXPECT_EQ(dimStyleProp_fromName("General_Font_FONT"), 307);
    EXPECT_EQ(std::string(dimStyleProp_getName(DIMSTYLE_PROP_Text_Font_BOOLINT)), "Text_Font_BOOLINT");
    // The count is tied to the property table, so adding or removing a property means changing
    // this number too.
    EXPECT_EQ(dimStyleProp_count(), 266);
    dgnhost_resetActiveModel();
}

}  // namespace

// Reads a small red picture of 4 by 2 pixels from the test sources, then a file that has a JPEG's
// first bytes but no image behind them.
TEST(ImageRead, JpegFilesAreReadAsRgb)
{
    namespace fs = std::filesystem;
    const std::u16string file = testSupport::wide((fs::path(TEST_SOURCE_DIR) / "red4x2.jpg").string());
    EXPECT_EQ(mdlImage_typeFromFile(file.c_str()), IMAGEFILE_JPEG);
    // The extension is matched without regard to case, and both spellings are known.
    EXPECT_EQ(mdlImage_typeFromExtension(u"About.JPG"), IMAGEFILE_JPEG);
    EXPECT_EQ(mdlImage_typeFromExtension(u"photo.jpeg"), IMAGEFILE_JPEG);
    byte* buffer = nullptr;
    Point2d size{};
    ASSERT_EQ(mdlImage_readFileToRGB(&buffer, &size, file.c_str(), IMAGEFILE_Unknown, nullptr), SUCCESS);
    EXPECT_EQ(size.x, 4);
    EXPECT_EQ(size.y, 2);
    // Planar by row: each row's red bytes, then green, then blue.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            // Each row takes 3 x 4 = 12 bytes. For row 1, column 2 the red is at 14, the green at
            // 18 and the blue at 22. JPEG compression loses detail, so the values are held to
            // limits and not to exactly 255 and 0.
            EXPECT_GE(buffer[(3 * row) * 4 + column], 250) << row << "," << column;
            EXPECT_LE(buffer[(3 * row + 1) * 4 + column], 5);
            EXPECT_LE(buffer[(3 * row + 2) * 4 + column], 5);
        }
    dlmSystem_mdlFree(buffer);
    // A file that only looks like one is refused.
    testSupport::TempDir dir{"badJpeg"};
    // The opening bytes are those of a JPEG, so the file passes for one until its content is
    // decoded. The length of 15 is the four marker bytes and eleven characters.
    std::ofstream(dir / "bad.jpg", std::ios::binary) << std::string("\xff\xd8\xff\xe0 not really", 15);
    EXPECT_EQ(mdlImage_readFileToRGB(&buffer, &size, testSupport::wide((dir / "bad.jpg").string()).c_str(),
                                     IMAGEFILE_Unknown, nullptr),
              IMAGE_ERROR_BadFormat);
}
