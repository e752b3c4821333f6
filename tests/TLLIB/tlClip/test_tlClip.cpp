// Clip arrays and clips from elements (with the fence put back), the inside
// tests, zooming to the clip shapes and its messages, the kept view flags,
// windowing views, fitting all models, the view rotation, the clip view of
// the displayed range, and drawing elements and cells into a window.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testSupport.h"
#include "tlClip.h"
#include "tlElm.h"
#include "tlView.h"

#include "elementRef.h"
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"
#include "mdlClip.h"
#include "mdlClipDriver.h"
#include "mdlCurrTrans.h"
#include "mdlCurrTransDriver.h"
#include "mdlDrawingComposition.h"
#include "mdlDrawingCompositionDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlElmdscrDriver.h"
#include "mdlFence.h"
#include "mdlFenceDriver.h"
#include "mdlModelRef.h"
#include "mdlModelRefIterator.h"
#include "mdlVec.h"
#include "mdlView.h"
#include "mdlViewClip.h"
#include "mdlViewDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "msTcb.h"
#include "msTcbDriver.h"

namespace fs = std::filesystem;

namespace {

using testSupport::utf8;
using testSupport::wide;

// 1 the border square 0..1000; 2 a line inside it; 3 a line across its
// edge; 4 a line outside; 5 a cell inside with a B-spline pole outside; 6 a
// point (a line of no length); 7 a small square 0..10 at (5000, 5000); 8 an
// ellipse; 9 a cell with a line across the edge.
const char* const DESIGN = "dgnhost design file 1\n"
                           "model 0 \"Default\" type=design 3d=1\n"
                           "level 64 \"Default\" code=0\n"
                           "level 65 \"Hidden\" code=1\n"
                           "el 1 type=shape lv=64 pts=0,0,0;1000,0,0;1000,1000,0;0,1000,0;0,0,0\n"
                           "el 2 type=line lv=64 start=100,100,0 end=900,100,0\n"
                           "el 3 type=line lv=64 start=500,500,0 end=1500,500,0\n"
                           "el 4 type=line lv=65 start=2000,2000,0 end=3000,2000,0\n"
                           "el 5 type=cell name=\"IN\" lv=64\n"
                           "  el 6 type=line lv=64 start=200,200,0 end=300,300,0\n"
                           "  el 7 type=21 lv=64 rg=5000,5000,0,5001,5001,0\n"
                           "el 8 type=line lv=64 start=5,5,0 end=5,5,0\n"
                           "el 9 type=shape lv=64 pts=5000,5000,0;5010,5000,0;5010,5010,0;5000,5010,0;5000,5000,0\n"
                           "el 10 type=ellipse lv=64 a=100 b=100 origin=500,500,0\n"
                           "el 11 type=cell name=\"ACROSS\" lv=64\n"
                           "  el 12 type=line lv=64 start=900,900,0 end=1100,900,0\n"
                           "end\n";

// Fixture for the tests below: each test starts from a freshly loaded DESIGN and reset host state,
// and ends with a check that nothing leaked. File positions passed to read() are the el numbers in
// DESIGN. Descriptors from read() belong to the fixture, and clips placed in array are released
// with it. A clip a test gets any other way must be released by that test, or TearDown fails it.
struct Clips : ::testing::Test
{
    DgnModelRef* model = nullptr;
    // Every descriptor handed out by read(), freed in TearDown. Tests add their own descriptors
    // here too, so that they are freed even when an ASSERT ends the test early.
    std::vector<MSElementDescr*> owned;
    ZOR_Clip_Array_Struct array{};

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, but TearDown still runs, so
        // TearDown must cope with an empty array and an empty owned list.
        ASSERT_EQ(dgnhost_loadDesignText(DESIGN, nullptr), SUCCESS) << utf8(dgnhost_lastFileError());
        model = mdlModelRef_getActive();
        dgnhost_resetViews();
        dgnhost_resetFence();
        dgnhost_resetTcb();
        dgnhost_resetOutput();
        dgnhost_resetDisplayLog();
        dgnhost_resetDrawingComposition();
    }
    void TearDown() override
    {
        // The array goes first because its clips count towards the check on
        // dgnhost_clipVectorCount below.
        tlClip_freeClipArray(&array);
        // Taken by reference, since mdlElmdscr_freeAll is given the address of the pointer held in
        // the vector, not of a copy.
        for (MSElementDescr*& d : owned)
            mdlElmdscr_freeAll(&d);
        EXPECT_EQ(dgnhost_clipVectorCount(), 0);
        EXPECT_EQ(dgnhost_currTransDepth(), 0);
        dgnhost_resetViews();
        dgnhost_resetFence();
        dgnhost_resetTcb();
        dgnhost_resetLevelDisplay();
        dgnhost_resetActiveModel();
    }
    MSElementDescr* read(UInt32 pos)
    {
        MSElementDescr* d = nullptr;
        // The call returns a file position, and 0 means that nothing was read. The check is not
        // fatal, so after a failure the caller still gets the descriptor pointer, possibly null.
        EXPECT_NE(mdlElmdscr_read(&d, pos, model, 0, nullptr), 0u) << pos;
        owned.push_back(d);
        return d;
    }
    // The array with the border square as its one entry.
    void borderArray()
    {
        MSElementDescr* border = read(1);
        // An ASSERT in a helper only leaves the helper. If it fails here the calling test carries
        // on, with an array that may be empty.
        ASSERT_EQ(tlClip_addElmToClipArray(&array, border, 0), 0);
        ASSERT_EQ(array.count, 1);
        // tlClip_addElmToClipArray leaves the id and position at 0, as
        // ClipArrayOwnsItsClipsAndGrows checks. They are filled in here so that the tests can find
        // the border element through its entry.
        array.entries[0].elementId = border->el.ehdr.uniqueId;
        array.entries[0].filePos = 1;
        array.entries[0].model = model;
    }
    std::vector<DPoint3d> clipPoints(ClipVector* clip)
    {
        // The first call has no buffer and only asks for the number of points, the second fills a
        // vector of that size. The count includes a closing point where the clip has one: the
        // border square gives 5, not 4.
        std::vector<DPoint3d> points(static_cast<size_t>(mdlClip_getPoints(clip, nullptr, 0)));
        mdlClip_getPoints(clip, points.data(), static_cast<int>(points.size()));
        return points;
    }
    static std::string lastBrief()
    {
        const MessageCenterRecord* r = dgnhost_getMessageCenterEntry(-1);
        // The placeholder keeps "no message at all" apart from a message with an empty brief,
        // which ZoomToClipArraySkipsEntriesWithoutPosition expects.
        return r ? utf8(r->brief) : "<none>";
    }
    static std::string lastDetail()
    {
        const MessageCenterRecord* r = dgnhost_getMessageCenterEntry(-1);
        return r ? utf8(r->detail) : "<none>";
    }
};

// ---- clip array and inside tests -----------------------------------------------------

TEST_F(Clips, ClipArrayOwnsItsClipsAndGrows)
{
    borderArray();
    EXPECT_EQ(array.entries[0].feature, nullptr);
    EXPECT_EQ(clipPoints(array.entries[0].clip).size(), 5u);
    EXPECT_EQ(tlClip_addElmToClipArray(&array, read(10), 1), 0);  // an ellipse, through the host
    ASSERT_EQ(array.count, 2);
    EXPECT_EQ(array.entries[1].elementId, 0u);
    EXPECT_EQ(array.entries[1].filePos, 0u);
    // The ellipse has no vertices of its own, so its clip is a polygon approximating the curve.
    // Only a lower bound is checked, not the exact number of points.
    EXPECT_GT(clipPoints(array.entries[1].clip).size(), 8u);
    EXPECT_EQ(dgnhost_clipVectorCount(), 2);
    // Freeing releases the clip of each entry, so the count drops from 2 to 0, and leaves the
    // struct empty but usable: the same array takes a new element further down.
    EXPECT_EQ(tlClip_freeClipArray(&array), 0);
    EXPECT_EQ(array.entries, nullptr);
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(dgnhost_clipVectorCount(), 0);
    EXPECT_EQ(tlClip_freeClipArray(nullptr), 0x8000);
    EXPECT_EQ(tlClip_addElmToClipArray(&array, nullptr, 0), 0x8000);
    // An open element: the rectangle of its range.
    EXPECT_EQ(tlClip_addElmToClipArray(&array, read(3), 0), 0);
    std::vector<DPoint3d> rect = clipPoints(array.entries[0].clip);
    ASSERT_EQ(rect.size(), 5u);
    EXPECT_EQ(rect[2].x, 1500.0);
    EXPECT_EQ(rect[2].y, 500.0);
}

TEST_F(Clips, InsideAnyClipOfTheArray)
{
    borderArray();
    struct Case
    {
        UInt32 pos;
        bool overlap;
        bool inside;
    } cases[] = {
        {2, false, true}, {3, false, false}, {3, true, true}, {4, true, false}, {11, false, false}, {11, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tlClip_isElmDescrInsideAnyClipArray(read(c.pos), &array, 0, 0, model, c.overlap), c.inside)
            << c.pos << " " << c.overlap;
    // The border element itself, found by its id or as the complex element
    // at the entry's position, without a clip test: the clip is moved away.
    mdlClip_release(array.entries[0].clip);
    const DPoint3d far[4] = {{9000, 9000, 0}, {9100, 9000, 0}, {9100, 9100, 0}, {9000, 9100, 0}};
    // The array owns whatever clip its entry holds, so the old one is released before being
    // replaced, and this one goes when the array is freed. With the clip at 9000 to 9100 no
    // element of DESIGN lies in it, so a true result can only come from the match by id or
    // position.
    array.entries[0].clip = mdlClip_createFromPoints(far, 4);
    EXPECT_TRUE(tlClip_isElmDescrInsideAnyClipArray(read(1), &array, 0, 0, model, false));
    EXPECT_FALSE(tlClip_isElmDescrInsideAnyClipArray(read(2), &array, 0, 0, model, false));
    array.entries[0].filePos = 11;
    EXPECT_TRUE(tlClip_isElmDescrInsideAnyClipArray(read(11), &array, 0, 11, model, false));
    EXPECT_FALSE(tlClip_isElmDescrInsideAnyClipArray(read(2), &array, 0, 11, model, false));   // not complex
    // The id matches here, but the model has to match as well. Without that match the ordinary
    // clip test decides, and the clip is far away.
    EXPECT_FALSE(tlClip_isElmDescrInsideAnyClipArray(read(1), &array, 0, 0, nullptr, false));  // another model
    ZOR_Clip_Array_Struct empty{};
    EXPECT_FALSE(tlClip_isElmDescrInsideAnyClipArray(read(1), &empty, 0, 0, model, false));
}

// The flag after the clip has opposite senses in the two functions. For tlClip_isElemInside, true
// accepts an element that crosses the edge. For tlClip_isCellInside, true demands that the cell is
// wholly inside, so cell 11 fails with true and passes with false. In both, the overlap output
// tells whether the edge was crossed.
TEST_F(Clips, ElementAndCellInside)
{
    borderArray();
    ClipVector* clip = array.entries[0].clip;
    bool overlap = false;
    EXPECT_TRUE(tlClip_isElemInside(read(2), clip, false, &overlap, model));
    EXPECT_FALSE(overlap);
    EXPECT_FALSE(tlClip_isElemInside(read(3), clip, false, &overlap, model));
    EXPECT_TRUE(tlClip_isElemInside(read(3), clip, true, &overlap, model));
    EXPECT_TRUE(overlap);
    EXPECT_FALSE(tlClip_isElemInside(nullptr, clip, true, &overlap, model));
    // The pole outside the clip is not looked at.
    EXPECT_TRUE(tlClip_isCellInside(read(5), clip, true, &overlap, model, 0));
    EXPECT_FALSE(overlap);
    EXPECT_FALSE(tlClip_isCellInside(read(11), clip, true, &overlap, model, 0));
    EXPECT_TRUE(tlClip_isCellInside(read(11), clip, false, &overlap, model, 0));
    EXPECT_TRUE(overlap);
    EXPECT_EQ(tlClip_free(clip), 0);
    EXPECT_EQ(tlClip_free(nullptr), 0x8000);
}

// Making a clip from an element replaces the active fence for a while, so the test sets up a fence
// in view 2 and checks afterwards that its type, view, points and clip mode, and the current view,
// are as before.
TEST_F(Clips, ClipRegionPutsTheFenceBack)
{
    const DPoint3d triangle[3] = {{0, 0, 0}, {50, 0, 0}, {0, 50, 0}};
    ASSERT_EQ(mdlFence_defineByPoints(triangle, 3, 2), SUCCESS);
    tcb->stateFlags |= TCB_STATE_FenceClip;
    ClipVector* clip = nullptr;
    EXPECT_EQ(tlElm_getClipRegion(read(1), &clip, 0), 0);
    EXPECT_FALSE(mdlClip_isClipMode(clip));  // the caller's mode while it was made
    EXPECT_EQ(clipPoints(clip).size(), 5u);
    EXPECT_EQ(tcb->currentView, 2);
    mdlClip_release(clip);
    EXPECT_EQ(mdlFence_getType(), FENCE_TYPE_Points);
    EXPECT_EQ(mdlFence_getView(), 2);
    EXPECT_TRUE(tcb->stateFlags & TCB_STATE_FenceClip);
    std::vector<DPoint3d> back(8);
    // Goes in as the room in the buffer and comes out as the number of points. Three points were
    // defined, but four come back, the last equal to the first.
    int n = 8;
    ASSERT_EQ(mdlFence_getPoints(back.data(), &n), SUCCESS);
    ASSERT_EQ(n, 4);  // closed by the shape it was saved as
    EXPECT_EQ(back[1].x, 50.0);
    EXPECT_EQ(back[3].x, 0.0);
    EXPECT_EQ(back[3].y, 0.0);
    // The element was redrawn after the fence was cleared.
    ASSERT_GE(dgnhost_displayRecordCount(), 1);
    EXPECT_EQ(dgnhost_getDisplayRecord(0)->drawMode, DRAW_MODE_Normal);

    // A fence defined by an element gives a shape through its points.
    ASSERT_EQ(mdlFence_defineByElement(read(9), 1), SUCCESS);
    // An MSElement varies in length with its vertices, so it is built in a buffer of the largest
    // element size rather than in a plain local variable.
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* shape = reinterpret_cast<MSElement*>(buffer.data());
    ASSERT_EQ(tlElm_setElmFromActiveFence(shape), 0);
    EXPECT_EQ(mdlElement_getType(shape), ELMTYPE_Shape);
    // Four corners of the square and the closing vertex. Index 2 is the corner opposite the start,
    // (5010, 5010).
    EXPECT_EQ(shape->points3d.numVerts, 5u);
    EXPECT_EQ(shape->points3d.vertex[2].x, 5010.0);
    mdlFence_clear(false);
    EXPECT_EQ(tlElm_setElmFromActiveFence(shape), 0x8000);
}

// ---- zooming to the clip shapes ----------------------------------------------------------

TEST_F(Clips, ZoomToClipArrayMessages)
{
    struct Case
    {
        UInt32 pos;
        // The square at position 9 is 10 by 10, so its diagonal is sqrt(200), about 14.1, which
        // the message gives as 14. That is below the minimum of 100. The line at position 8 has a
        // diagonal of 0 and gets its own message even with a minimum of 1.
        double minimum;
        const char* detail;
    } cases[] = {
        {8, 1, "The clipping area is currently set to an infinitely small point. You can not zoom in further."},
        {9, 100,
         "The clipping area has a range of 14 UORs, but the minimum zoom threshold is currently set to 100. "
         "To see the area closer, decrease the minimum zoom threshold in the Display options."},
    };
    for (const Case& c : cases) {
        MSElementDescr* d = read(c.pos);
        // Zooming needs the position and model of an entry but no clip, so both the clip and the
        // feature may be null. The entry lives on the stack, so this array must not be given to
        // tlClip_freeClipArray.
        ZOR_Clip_Entry_Struct entry{nullptr, d->el.ehdr.uniqueId, c.pos, model, nullptr};
        ZOR_Clip_Array_Struct one{&entry, 1};
        // The result is 0 even when the area is too small. Only the message tells the user.
        EXPECT_EQ(tlClip_zoomToClipArray(&one, 0.1, c.minimum, 4), 0);
        EXPECT_EQ(lastBrief(), "Clipping area too small to zoom in to.");
        EXPECT_EQ(lastDetail(), c.detail);
        EXPECT_EQ(dgnhost_getMessageCenterEntry(-1)->priority, 11);
    }
    EXPECT_TRUE(mdlView_isActive(4));
    // One update for each pass of the loop: the view is redrawn although the area was too small.
    // The call below with a null array is counted as success, unlike the null arguments of the
    // other functions.
    EXPECT_EQ(dgnhost_viewUpdateCount(4), 2);
    EXPECT_EQ(tlClip_zoomToClipArray(nullptr, 0.1, 1, 4), 0);
}

// An entry whose position is 0 is passed over, even when it has a valid id and model. If no entry
// has a position, the view stays where it is and no message is put out.
TEST_F(Clips, ZoomToClipArraySkipsEntriesWithoutPosition)
{
    MSElementDescr* line = read(2);
    MSElementDescr* square = read(9);
    DPoint3d before{}, delta{};
    mdlView_getParameters(&before, nullptr, &delta, nullptr, 0);
    int messages = dgnhost_messageCenterCount();
    ZOR_Clip_Entry_Struct none[2] = {{nullptr, line->el.ehdr.uniqueId, 0, model, nullptr},
                                     {nullptr, square->el.ehdr.uniqueId, 0, model, nullptr}};
    ZOR_Clip_Array_Struct unplaced{none, 2};
    EXPECT_EQ(tlClip_zoomToClipArray(&unplaced, 0.0, 1, 0), 0);
    DPoint3d after{};
    mdlView_getParameters(&after, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(dgnhost_messageCenterCount(), messages);

    // With the second placed: the view shows only the square.
    none[1].filePos = 9;
    EXPECT_EQ(tlClip_zoomToClipArray(&unplaced, 0.0, 1, 0), 0);
    DPoint3d centre{};
    mdlView_getParameters(&after, &centre, &delta, nullptr, 0);
    EXPECT_DOUBLE_EQ(centre.x, 5005.0);
    EXPECT_DOUBLE_EQ(delta.x, 10.0);
    EXPECT_EQ(lastBrief(), "");
}

// ---- view flags for reference clips --------------------------------------------------------

TEST_F(Clips, ViewFlagsAreKeptPerView)
{
    ViewFlags original{}, other{{0x40002, 0x1001, 7}}, now{};
    mdlView_getFlags(&original, 1);
    mdlView_setFlags(&other, 2);
    // The result is 1 while the view's own flags are being kept and 0 when none are. Switching on
    // saves the flags and sets the clip ones. Switching off puts the saved ones back.
    EXPECT_EQ(tlClip_setViewParamsForClip(1, true), 1);
    mdlView_getFlags(&now, 1);
    EXPECT_EQ(now.words[0], 0x3030u);
    EXPECT_EQ(now.words[1], 0u);
    // If the second call saved again, it would store the clip flags over the view's own, and
    // switching off could no longer bring those back.
    EXPECT_EQ(tlClip_setViewParamsForClip(1, true), 1);  // on again keeps the first flags
    EXPECT_EQ(tlClip_setViewParamsForClip(2, true), 1);  // another view keeps its own
    EXPECT_EQ(tlClip_setViewParamsForClip(1, false), 0);
    mdlView_getFlags(&now, 1);
    EXPECT_EQ(now.words[0], original.words[0]);
    EXPECT_EQ(now.words[1], original.words[1]);
    EXPECT_EQ(now.words[2], original.words[2]);
    EXPECT_EQ(tlClip_setViewParamsForClip(2, false), 0);
    mdlView_getFlags(&now, 2);
    EXPECT_EQ(now.words[0], 0x40002u);
    EXPECT_EQ(now.words[1], 0x1001u);
    EXPECT_EQ(now.words[2], 7u);
    // Flags that need no change: nothing kept, off changes nothing.
    ViewFlags ready{{0x3030, 0, 0}};
    mdlView_setFlags(&ready, 3);
    // These flags already equal the ones the call would set, so nothing is saved and the view is
    // not redrawn. Switching off afterwards therefore has nothing to restore.
    EXPECT_EQ(tlClip_setViewParamsForClip(3, true), 0);
    EXPECT_EQ(dgnhost_viewUpdateCount(3), 0);
    EXPECT_EQ(tlClip_setViewParamsForClip(3, false), 0);
    // View numbers run from 0 to 7, so 9 is out of range and is answered with 0.
    EXPECT_EQ(tlClip_setViewParamsForClip(9, true), 0);
}

// ---- windowing views -------------------------------------------------------------------

TEST_F(Clips, WindowElementResults)
{
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    ASSERT_EQ(mdlElement_read(el, model, 8), SUCCESS);
    EXPECT_FALSE(mdlView_isActive(3));
    // The results are 2 for an element without extent, 1 for one smaller than the minimum, and 0
    // otherwise. In all three cases the view is made active and updated, hence the three updates
    // counted below.
    EXPECT_EQ(tlView_windowElement(el, 0.1, 100, 3), 2);  // a point
    EXPECT_TRUE(mdlView_isActive(3));
    ASSERT_EQ(mdlElement_read(el, model, 9), SUCCESS);
    EXPECT_EQ(tlView_windowElement(el, 0.1, 100, 3), 1);  // 14 UORs across, below 100
    ASSERT_EQ(mdlElement_read(el, model, 2), SUCCESS);
    EXPECT_EQ(tlView_windowElement(el, 0.1, 100, 3), 0);
    EXPECT_EQ(dgnhost_viewUpdateCount(3), 3);
    // The line 100..900 widened by a tenth of its extent each side (y and z
    // at least the minimum size), centred; z reaches the design plane.
    DPoint3d origin{}, centre{}, delta{};
    mdlView_getParameters(&origin, &centre, &delta, nullptr, 3);
    // The margin is a tenth of the extent on each side, and an extent below the minimum of 100
    // counts as 100 for it. In x that is 800 + 2 * 80 = 960, in y 0 + 2 * 10 = 20.
    EXPECT_DOUBLE_EQ(delta.x, 960.0);
    EXPECT_DOUBLE_EQ(delta.y, 20.0);
    EXPECT_DOUBLE_EQ(centre.x, 500.0);
    EXPECT_DOUBLE_EQ(centre.y, 100.0);
    EXPECT_DOUBLE_EQ(delta.z, 4294967295.0);
    EXPECT_EQ(tlView_windowElement(nullptr, 0.1, 100, 3), 0x8000);
    // The descriptor and element-reference forms.
    EXPECT_EQ(tlView_windowElmDescrP(read(11), 0.1, 1, 3, model), 0);
    mdlView_getParameters(nullptr, &centre, nullptr, nullptr, 3);
    // The range of a cell comes from its components: the line in cell 11 runs from 900 to 1100, so
    // the centre is 1000.
    EXPECT_DOUBLE_EQ(centre.x, 1000.0);
    MSElementDescr* square = read(9);
    EXPECT_EQ(tlView_windowElemRef(square->h.elementRef, 0.1, 100, 5, model), 1);
    EXPECT_EQ(tlView_windowElemRef(nullptr, 0.1, 100, 5, model), 0x8000);
}

TEST_F(Clips, RotationThroughTheCurrentTransformation)
{
    // The local variable read hides the fixture's read() in this test. The matrix is a quarter
    // turn about z.
    RotMatrix top{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}, read{};
    mdlView_setRotation(&top, 6);
    EXPECT_EQ(tlView_getRMatrix(&read, 6), 0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(read.form3d[i][j], top.form3d[i][j]);
    EXPECT_EQ(tlView_getRMatrix(nullptr, 6), 0x8000);
    // The area is turned into the view: the window's delta is in view axes.
    DPoint3d low{0, 0, 0}, high{1000, 200, 0}, delta{};
    // A window otherwise takes its depth from the design plane. The change is to the shared tcb
    // and lasts until TearDown resets it.
    tcb->designPlaneLow.z = tcb->designPlaneHigh.z = 0.0;
    EXPECT_EQ(tlView_windowArea(&low, &high, 0.0, 1, 6), 0);
    mdlView_getParameters(nullptr, nullptr, &delta, nullptr, 6);
    // The rows of the matrix are the view's axes. The first is (0, 1, 0), so the view's x runs
    // along the design's y, and the area of 1000 by 200 appears 200 wide and 1000 high.
    EXPECT_DOUBLE_EQ(delta.x, 200.0);
    EXPECT_DOUBLE_EQ(delta.y, 1000.0);
}

TEST_F(Clips, FitAllModelsTakesReferencesInMasterCoordinates)
{
    testSupport::TempDir temp{"tlClipFit"};
    std::ofstream(temp / "far.dgn.txt") << "dgnhost design file 1\n"
                                           "model 0 \"Default\" type=design 3d=1\n"
                                           "el 1 type=line start=0,0,0 end=40000,0,0\n"
                                           "end\n";
    std::string main = "dgnhost design file 1\n"
                       "model 0 \"Default\" type=design 3d=1\n"
                       "ref number=1 file=\"far.dgn.txt\" scale=2 t90=\"0,0;100,0;100,50\"\n"
                       "el 1 type=line start=-1000,0,0 end=0,100,0\n"
                       "end\n";
    // Replaces the design that SetUp loaded, so the test asks for the active model again instead
    // of using the member model. The path given here lies in the same folder as far.dgn.txt, which
    // the reference names without a folder.
    ASSERT_EQ(dgnhost_loadDesignText(main.c_str(), (temp / "main.dgn.txt").u16string().c_str()), SUCCESS)
        << utf8(dgnhost_lastFileError());
    EXPECT_EQ(tlView_fitAllModels(1), 0);
    DPoint3d origin{}, delta{};
    mdlView_getParameters(&origin, nullptr, &delta, nullptr, 1);
    EXPECT_DOUBLE_EQ(origin.x, -1000.0);
    // The reference's line ends at 40000 in its own units, or 20000 in the master at scale 2, and
    // the master's line starts at -1000, which makes 21000. The reference's clip boundary, at most
    // 100 wide, does not limit the fit.
    EXPECT_DOUBLE_EQ(delta.x, 21000.0);  // to 40,000 / 2
    EXPECT_DOUBLE_EQ(delta.y, 100.0);

    // The reference's clip boundary.
    ModelRefIterator* it = nullptr;
    ASSERT_EQ(mdlModelRefIterator_create(&it, mdlModelRef_getActive(), 2, -1), SUCCESS);
    DgnModelRef* ref = mdlModelRefIterator_getFirst(it);
    // The reference belongs to the design, not to the iterator, so it is still used after the
    // iterator is freed.
    mdlModelRefIterator_free(&it);
    ClipVector* boundary = nullptr;
    ASSERT_EQ(tlClip_getRefBoundary(&boundary, ref, 0), 0);
    std::vector<DPoint3d> points = clipPoints(boundary);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].y, 50.0);
    // This clip is not in the fixture's array, so it has to be released here for the leak check in
    // TearDown.
    mdlClip_release(boundary);
    EXPECT_EQ(tlClip_getRefBoundary(&boundary, mdlModelRef_getActive(), 0), 0x8000);
}

TEST_F(Clips, ClipViewOfTheDisplayedRange)
{
    // The outside line's level is hidden in the view: the range is that of
    // the rest, 0..5010 in x and y.
    ASSERT_EQ(mdlView_setLevelDisplay(model, 0, 65, false), SUCCESS);
    // Taken before the call, because the new clip element is appended at the old end of the file.
    // This is the position where it is read back and where the drawing composition must find it.
    UInt32 eof = mdlModelRef_getEof(model);
    EXPECT_EQ(tlView_createClipViewOfDisplayedRange(0), 0x8000);
    std::vector<uint8_t> buffer(MAX_ELEMENT_SIZE, 0);
    MSElement* el = reinterpret_cast<MSElement*>(buffer.data());
    ASSERT_EQ(mdlElement_read(el, model, eof), SUCCESS);
    ViewClip* clip = nullptr;
    ASSERT_EQ(mdlViewClip_fromElement(&clip, el), SUCCESS);
    ASSERT_EQ(clip->numPoints, 2);
    EXPECT_DOUBLE_EQ(clip->points[0].x, 0.0);
    EXPECT_DOUBLE_EQ(clip->points[1].x, 5010.0);
    // The clip's line runs along x from 0 to 5010 through the middle of the y range, 5010 / 2 =
    // 2505. The front and back sizes reach 2505 to either side and so cover all of y.
    EXPECT_DOUBLE_EQ(clip->points[0].y, 2505.0);
    EXPECT_DOUBLE_EQ(clip->sizes[VIEWCLIP_SIZE_Front], 2505.0);
    EXPECT_DOUBLE_EQ(clip->sizes[VIEWCLIP_SIZE_Back], -2505.0);
    EXPECT_DOUBLE_EQ(clip->sizes[VIEWCLIP_SIZE_Bottom], 100.0);  // the ellipse's z range
    EXPECT_DOUBLE_EQ(clip->sizes[VIEWCLIP_SIZE_Top], 100.0);
    EXPECT_NEAR(clip->rotation.form3d[1][2], -1.0, 1e-12);
    EXPECT_NEAR(clip->rotation.form3d[2][1], 1.0, 1e-12);
    EXPECT_TRUE(clip->preserveUp);
    mdlViewClip_free(&clip);
    const DrawingCompositionOptions* options = dgnhost_lastDrawingComposition();
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(elementRef_getFilePos(options->clipElement), eof);
    EXPECT_EQ(options->namedViewRoot, model);
    EXPECT_FALSE(options->create2D);
}

// ---- drawing into a window --------------------------------------------------------------

TEST_F(Clips, DrawToWindowFlagsAndExtent)
{
    MSDialog dialog(1);
    const BSIRect rect{{0, 0}, {99, 99}};
    ViewFlags flags{{0x1, 0x2, 0x3}};
    mdlView_setFlags(&flags, 2);
    EXPECT_EQ(tlElm_drawToWindow(read(2), model, &dialog, &rect, true, true, 2), 0);
    ASSERT_EQ(dialog.drawLog.size(), 1u);
    // A reference into the log. A further draw appends a record and may move the others, so every
    // check through it comes before the next call.
    const WindowDrawRecord& r = dialog.drawLog[0];
    EXPECT_EQ(r.kind, WINDOWDRAW_Elements);
    // The view's own bits are kept and the drawing bits are added to the first two words. The
    // third word stays as it was.
    EXPECT_EQ(r.viewFlags[0], 0x1u | 0x30d0u);
    EXPECT_EQ(r.viewFlags[1], 0x2u | 0xc0000u);
    EXPECT_EQ(r.viewFlags[2], 0x3u);
    // 800 across, times 1.05; the y and z sizes 0 count as 10.
    EXPECT_DOUBLE_EQ(r.viewExtent.x, 840.0);
    EXPECT_DOUBLE_EQ(r.viewExtent.y, 10.5);
    EXPECT_DOUBLE_EQ(r.viewOrigin.x, 500.0 - 420.0);
    EXPECT_DOUBLE_EQ(r.viewOrigin.y, 100.0 - 5.25);
    EXPECT_EQ(r.viewRotation[0], 1.0);
    EXPECT_TRUE(r.displayFlag);
    // The last bool argument was true here too, but the further flag is only passed on when the
    // element has no range. The calls below show it set without a range, and clear again when the
    // argument is false.
    EXPECT_FALSE(r.extraFlag);  // a range was found
    // No view flags to read, an element without a range, 3-D, four views:
    // the further flag.
    MSElement definition;
    mdlElement_init(&definition, ELMTYPE_SharedCellDef, true);  // 3-D, of a type without a range
    MSElementDescr* rangeless = nullptr;
    mdlElmdscr_new(&rangeless, nullptr, &definition);
    owned.push_back(rangeless);
    EXPECT_EQ(tlElm_drawToWindow(rangeless, model, &dialog, &rect, false, true, 99), 0);
    // View 99 has no flags to read, so a default first word takes their place before the same
    // drawing bits are added.
    EXPECT_EQ(dialog.drawLog.back().viewFlags[0], 0x10008u | 0x30d0u);
    EXPECT_TRUE(dialog.drawLog.back().extraFlag);
    EXPECT_DOUBLE_EQ(dialog.drawLog.back().viewExtent.z, 10.5);
    EXPECT_EQ(tlElm_drawToWindow(rangeless, model, &dialog, &rect, false, false, 99), 0);
    EXPECT_FALSE(dialog.drawLog.back().extraFlag);
    EXPECT_EQ(tlElm_drawToWindow(nullptr, model, &dialog, &rect, false, false, 0), 0x8000);
    EXPECT_EQ(tlElm_drawToWindow(read(2), model, nullptr, &rect, false, false, 0), 0x8000);
}

// A given descriptor is drawn as it is. Without one the cell is looked up by name in the cell
// libraries and built for the drawing. With neither, or with a name that no library holds, the
// result is 0x8000.
TEST_F(Clips, DrawCellToWindowByDescriptorOrName)
{
    MSDialog dialog(2);
    const BSIRect rect{{0, 0}, {49, 49}};
    MSElementDescr* cell = read(5);
    EXPECT_EQ(tlElm_drawCellToWindow(cell, &dialog, &rect, nullptr, nullptr, nullptr, nullptr, false, false, 0), 0);
    ASSERT_EQ(dialog.drawLog.size(), 1u);
    // The cell header and its two components, elements 6 and 7.
    EXPECT_EQ(dialog.drawLog[0].elementIds.size(), 3u);
    EXPECT_EQ(tlElm_drawCellToWindow(nullptr, &dialog, &rect, nullptr, nullptr, nullptr, nullptr, false, false, 0),
              0x8000);
    EXPECT_EQ(tlElm_drawCellToWindow(cell, nullptr, &rect, nullptr, nullptr, nullptr, nullptr, false, false, 0),
              0x8000);

    testSupport::TempDir temp{"tlClipCells"};
    std::string library = "dgnhost design file 1\nfile kind=cell\nmodel 0 \"Default\" type=design 3d=1\n"
                          "model 1 \"BOX\" type=cell 3d=1\n"
                          "el type=line lv=64 start=0,0,0 end=1000,0,0\n"
                          "el type=line lv=64 start=0,0,0 end=0,500,0\n"
                          "end\n";
    std::ofstream(temp / "parts.cel.txt") << library;
    ASSERT_EQ(dgnhost_convertDesignFile((temp / "parts.cel.txt").u16string().c_str(),
                                        (temp / "parts.cel").u16string().c_str(), DGNFILE_FORMAT_Container),
              SUCCESS);
    // MS_CELL gives the folder, ending in a slash, and MS_CELLLIST the library to search in it.
    // Both outlive the test unless reset, and TearDown does not do so. Keep the checks from here
    // to the resets as EXPECT, since a failed ASSERT would skip them.
    msCfgVar_define(u"MS_CELL", wide(temp.str() + "/").c_str(), CFGLEVEL_User);
    msCfgVar_define(u"MS_CELLLIST", u"parts", CFGLEVEL_User);
    // Built at the zero point (the origin is not used), with the scale.
    const DPoint3d origin{7000, 7000, 0}, scale{2, 2, 2};
    EXPECT_EQ(tlElm_drawCellToWindow(nullptr, &dialog, &rect, u"BOX", &origin, nullptr, &scale, false, false, 0), 0);
    const WindowDrawRecord& r = dialog.drawLog.back();
    EXPECT_EQ(r.elementIds.size(), 3u);
    // The cell is 1000 wide, so 2000 at scale 2 and 2000 * 1.05 = 2100 with the border. Its centre
    // is at 1000, so the view starts at 1000 - 1050 = -50. With the origin applied it would start
    // near 7000.
    EXPECT_DOUBLE_EQ(r.viewExtent.x, 2100.0);
    EXPECT_DOUBLE_EQ(r.viewOrigin.x, 0.0 - 50.0);
    EXPECT_EQ(tlElm_drawCellToWindow(nullptr, &dialog, &rect, u"NONE", nullptr, nullptr, nullptr, false, false, 0),
              0x8000);
    dgnhost_resetCellLibraries();
    msCfgVar_reset();
}

}  // namespace
