// clipBorder: the scan borders of a model.
#include "clipBorder.h"

#include <string>
#include <vector>

#include "commandNumbers.h"
#include "conformDialog.h"
#include "conformGlobal.h"
#include "conformTypes.h"
#include "feature.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "scan.h"
#include "tlDgnFile.h"
#include "tlDialog.h"
#include "tlElm.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "toolsDialog.h"
#include "toolsDisplay.h"
#include "toolsDrawingScale.h"

#include "elementRef.h"
#include "mdlClip.h"
#include "mdlCommandQueue.h"
#include "mdlElmdscr.h"
#include "mdlMeasure.h"
#include "mdlSystemRun.h"
#include "msDialog.h"
#include "msRotMatrix.h"

namespace {

// The clip mode the shapes' clips are made with (the inside of the shape).
constexpr int INSIDE_CLIP_MODE = 0;
// The stroke tolerance of the centroid of a shape.
constexpr double CENTROID_TOLERANCE = 0.1;
// The reference walk: direct and nested references, not the model itself,
// two levels deep.
constexpr int REFERENCES_ONLY = 6;
constexpr int REFERENCE_DEPTH = 2;

// What one feature's search through the references gathers.
struct ShapeSearch
{
    ZOR_Clip_Array_Struct* clips;
    TLLIB_SYMBOLOGYFEATURE* feature;
    const TChar* borderSheets;
    bool onlyBorderSheets;
    double errorScale;
    // Counts the shapes of a single feature: clipBorder_findAll builds a new search for each name,
    // so a count above 0 there means that this feature gave shapes and the list ends.
    int added;
};

void setStatus(TChar* status, int size, const TChar* format, ...)
{
    // elementInfoKeyin asks for no status text, so a null buffer of size 0 arrives here as a
    // normal case.
    if (!status || size <= 0)
        return;
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(status, size, format, args);
    va_end(args);
}

// The file position of the element's outermost complex header (its own
// when it stands alone).
UInt32 outermostFilePos(MSElementDescr* element)
{
    MSElementDescr* top = element;
    // The second test stops at a header that names itself as its owner; without it the climb would
    // not end there.
    while (top->h.owner && top->h.owner != top)
        top = top->h.owner;
    return elementRef_getFilePos(top->h.elementRef);
}

// The element scaled about its centroid by the factor; the descriptor is
// left as it is when the host cannot measure it.
void enlargeAboutCentroid(MSElementDescr** shape, double factor)
{
    DPoint3d centre{};
    if (mdlMeasure_areaProperties(nullptr, nullptr, &centre, *shape, CENTROID_TOLERANCE) != SUCCESS)
        return;
    Transform scale{};
    for (int row = 0; row < 3; ++row)
        scale.form3d[row][row] = factor;
    // The translation keeps the centroid in place: x becomes factor * x + centre * (1 - factor).
    // With centre 100 and factor 1.1 the offset is -10, so 100 stays 100 and 200 moves to 210.
    scale.form3d[0][3] = centre.x * (1.0 - factor);
    scale.form3d[1][3] = centre.y * (1.0 - factor);
    scale.form3d[2][3] = centre.z * (1.0 - factor);
    mdlElmdscr_transform(shape, &scale);
}

const ClipBorder_FenceHook* fenceHook = nullptr;  // clipBorder_setFenceHook

// Adds the element as a scan-border shape; the plug-in's fence hook is off
// meanwhile, so that making the clip does not act as a fence change.
void addShape(ShapeSearch& search, MSElementDescr* element, UInt64 elementId, DgnModelRef* model)
{
    // The state found here is put back at the end, so a hook that was already off stays off.
    const ClipBorder_FenceHook* hook = fenceHook;
    bool hookWasOn = hook && hook->isEnabled();
    if (hook)
        hook->setEnabled(0);
    MSElementDescr* shape = nullptr;
    // Scaling and flattening act on a copy. The element itself must stay as it is, because its
    // owner chain gives the file position further down.
    if (mdlElmdscr_duplicate(&shape, element) == SUCCESS && shape) {
        if (search.errorScale > 0.0 && search.errorScale != 1.0)
            enlargeAboutCentroid(&shape, search.errorScale);
        if (tlElm_is3D(&shape->el, model)) {
            MSElementDescr* flat = nullptr;
            // If the conversion gives nothing, the 3D copy goes on as the shape. Otherwise the 3D
            // copy is freed before shape takes over the flat one, which leaves one descriptor for
            // the final free.
            if (mdlElmdscr_convertTo2D(&flat, shape, model, nullptr, -1) == SUCCESS && flat) {
                mdlElmdscr_freeAll(&shape);
                shape = flat;
            }
        }
        // Success is judged by the count, since only a grown array has a new last entry to fill.
        // Without the comparison a refused shape would overwrite the entry before it or, in an
        // empty array, index -1.
        Int32 before = search.clips->count;
        tlClip_addElmToClipArray(search.clips, shape, INSIDE_CLIP_MODE);
        if (search.clips->count > before) {
            ZOR_Clip_Entry_Struct& entry = search.clips->entries[search.clips->count - 1];
            entry.elementId = elementId;
            // The element may be a component, so the entry keeps two keys: the position of the
            // outermost header, from which the whole is read, and the id by which shapeRange finds
            // the component again inside it.
            entry.filePos = outermostFilePos(element);
            entry.model = model;
            entry.feature = search.feature;
            ++search.added;
        }
        mdlElmdscr_freeAll(&shape);
    }
    if (hook)
        hook->setEnabled(hookWasOn ? 1 : 0);
}

int shapeFound(const TLLIB_SYMBOLOGYFEATURE*, MSElementDescr* descriptor, UInt64 elementId, DgnModelRef* model, int,
               va_list* args)
{
    // The pointer is the last argument searchReference gives to scan_processMatchingFeatures; the
    // type read here must stay the one passed there.
    ShapeSearch* search = va_arg(*args, ShapeSearch*);
    addShape(*search, descriptor, elementId, model);
    return 0;
}

int searchReference(DgnModelRef* reference, va_list args)
{
    ShapeSearch* search = va_arg(args, ShapeSearch*);
    // A reference outside the border-sheet list is passed over with the same 0 that a searched one
    // returns, so it does not look like a failure to the walk.
    if (search->onlyBorderSheets && !toolsDrawingScale_isBorderRefByModel(reference, search->borderSheets))
        return 0;
    // Neither allowRanges nor clipFence is switched on here, unlike in conform_processCells, so
    // the search for borders does not ask for the fence.
    ConformFindOptions options{};
    scan_processMatchingFeatures(search->feature, reference, &options, shapeFound, nullptr, false, search);
    return 0;
}

// The model's range corners of a recorded shape; false when it cannot be
// read.
bool shapeRange(const ZOR_Clip_Entry_Struct& entry, DRange3d* range)
{
    MSElementDescr* read = nullptr;
    if (!entry.model || !mdlElmdscr_readToMaster(&read, entry.filePos, entry.model, 0, nullptr) || !read)
        return false;
    MSElementDescr* shape = tlElm_findByIDInElmDescr(read, entry.elementId);
    bool found = shape && tlElm_getRange(shape, range, entry.model, 0) == TLLIB_SUCCESS;
    // The shape points into the descriptor that was read, so its range has to be taken before the
    // whole is freed.
    mdlElmdscr_freeAll(&read);
    return found;
}

// Even-odd test of a point against the clip's boundary in XY.
bool pointInsideClip(const DPoint3d& point, const ClipVector* clip)
{
    // The first call has no buffer and only asks for the number of points; the second fills the
    // vector. Fewer than three points enclose no area.
    int count = mdlClip_getPoints(clip, nullptr, 0);
    if (count < 3)
        return false;
    std::vector<DPoint3d> boundary(static_cast<size_t>(count));
    mdlClip_getPoints(clip, boundary.data(), count);
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const DPoint3d &a = boundary[static_cast<size_t>(i)], &b = boundary[static_cast<size_t>(j)];
        // j trails i and starts at the last point, so the closing edge is tested too. The first
        // condition also drops horizontal edges, which would divide by zero. In the square (0,0)
        // (10,0) (10,10) (0,10) the point (5,5) has only the edge x = 10 to its right: one flip,
        // inside. The point (15,5) has none and is outside.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The find pass shows its progress in the conform dialog's information
// text; the border search runs behind the user's back (refreshes, checks,
// the scan-area window), so that text is put back when it is done.
class InfoTextKept
{
public:
    InfoTextKept()
    {
        // Without an open dialog kept_ stays false, and the destructor then writes no text.
        if (MSDialog* dialog = conformDialog_get())
            kept_ = tlDialog_getMLTextDynamic(dialog, CONFORMDIALOG_INFO_TEXT, &text_) == TLLIB_SUCCESS;
    }
    ~InfoTextKept()
    {
        // The dialog is looked up again, because it may have been closed since the constructor
        // ran.
        if (kept_ && conformDialog_get())
            conformDialog_displayMLText(text_ ? text_ : u"");
        tlStringDynamic_free(&text_);
    }
    // Each object frees its text_, so a copy would free the same text twice.
    InfoTextKept(const InfoTextKept&) = delete;
    InfoTextKept& operator=(const InfoTextKept&) = delete;

private:
    TChar* text_ = nullptr;
    bool kept_ = false;
};

}  // namespace

int clipBorder_findAll(ZOR_Clip_Array_Struct* clips, DgnModelRef* model, const TChar* plotShapeFeatures,
                       const TChar* borderSheets, bool onlyBorderSheets, TChar* status, int statusSize)
{
    if (!clips)
        return TLLIB_ERROR;
    // Releasing the old clips first lets a caller use the same array again without mixing old
    // shapes with new ones.
    clipBorder_freeClipArray(clips);
    // Stands before the loop so that its destructor restores the text on the early successful
    // returns as well as at the end.
    InfoTextKept infoText;
    bool featureKnown = false;
    for (const std::u16string& name : conformGlobal_listMembers(plotShapeFeatures)) {
        generalLog_write(true, 2, u"Search for Feature: '%s'", name.c_str());
        // An empty name stops the search altogether, so names after it are not looked up.
        if (name.empty())
            break;
        TLLIB_SYMBOLOGYFEATURE* feature = feature_getByFullName(gSettings.featureTableRoot, name.c_str(), false, false);
        if (!feature) {
            // This text is provisional: a later feature that gives shapes, or the last setStatus
            // of the function, replaces it.
            setStatus(status, statusSize, u"Scan border feature not found");
            continue;
        }
        featureKnown = true;
        ShapeSearch search{clips, feature, borderSheets, onlyBorderSheets, gSettings.config.dBorderSheetsErrorScale, 0};
        mdlSystem_extendedAbortEnable(true);
        // Without a model nothing is walked, added stays 0 and the loop goes on to the next name.
        if (model)
            tlDgnFile_processRefModelsExt(searchReference, model, REFERENCES_ONLY, REFERENCE_DEPTH, &search);
        mdlSystem_extendedAbortEnable(false);
        if (search.added == 1) {
            setStatus(status, statusSize, u"Found scan border '%s'", name.c_str());
            return TLLIB_SUCCESS;
        }
        if (search.added > 1) {
            setStatus(status, statusSize, u"Found %d scan borders for '%s'", search.added, name.c_str());
            return TLLIB_SUCCESS;
        }
    }
    setStatus(status, statusSize, featureKnown ? u"No scan border found" : u"Scan border feature not found");
    return TLLIB_ERROR;
}

int clipBorder_freeClipArray(ZOR_Clip_Array_Struct* clips) { return tlClip_freeClipArray(clips); }

bool clipBorder_areBordersInsideClip(const ZOR_Clip_Array_Struct* clips, ClipVector* clip, DgnModelRef*)
{
    // An empty array gives false, so a model without borders does not pass as having all of them
    // inside.
    if (!clips || !clip || clips->count < 1 || !clips->entries)
        return false;
    for (Int32 i = 0; i < clips->count; ++i) {
        DRange3d range;
        // A shape that cannot be read counts as outside and ends the test.
        if (!shapeRange(clips->entries[i], &range) || !pointInsideClip(range.low, clip) ||
            !pointInsideClip(range.high, clip))
            return false;
    }
    return true;
}

// Here one shape is enough, and entries that cannot be read are passed over instead of deciding
// the result. The element as a whole is tested by tlClip_isElemInside, not the corners of its
// range.
bool clipBorder_isPlotBoundaryInsideClip(const ZOR_Clip_Array_Struct* clips, ClipVector* clip, DgnModelRef* model)
{
    if (!clips || !clip || !clips->entries)
        return false;
    for (Int32 i = 0; i < clips->count; ++i) {
        const ZOR_Clip_Entry_Struct& entry = clips->entries[i];
        MSElementDescr* read = nullptr;
        if (!entry.model || !mdlElmdscr_readToMaster(&read, entry.filePos, entry.model, 0, nullptr) || !read)
            continue;
        MSElementDescr* shape = tlElm_findByIDInElmDescr(read, entry.elementId);
        bool inside = shape && tlClip_isElemInside(shape, clip, false, nullptr, model);
        // The result is held in a variable so that the descriptor is freed before either way out
        // of the round.
        mdlElmdscr_freeAll(&read);
        if (inside)
            return true;
    }
    return false;
}

int cmd_trelvamond_conform_findborder(const TChar*)
{
    const CONFIG_SETTINGS& config = gSettings.config;
    ZOR_Clip_Array_Struct clips{};
    TChar status[CLIPBORDER_STATUS_SIZE] = {};
    int found = clipBorder_findAll(&clips, tlDgnFile_getActiveModel(), config.heap.pBorderSheetsPlotShape,
                                   config.lists.pBorderSheets, config.bBorderSheetsPlotShapeExists != 0, status,
                                   CLIPBORDER_STATUS_SIZE);
    // Only the result and the status text are needed from here on; elementInfoKeyin gathers the
    // shapes anew for the dialog.
    clipBorder_freeClipArray(&clips);
    if (found != TLLIB_SUCCESS) {
        tlDialog_openMessageBox(-119, status, MSGBOX_ICON_Warning);
        return 0;
    }
    mdlDialog_open(nullptr, TOOLSDIALOG_ELEMENTINFO_ID);
    mdlDialog_cmdNumberQueue(false, CMD_TOOLS_ELEMENTINFO_FIRST, nullptr, CMDQUEUE_ALL_TASKS);
    return 0;
}

namespace {
int elementInfoKeyin(int move)
{
    gSettings.dialog.feature.iMoveDirection = -1;
    const CONFIG_SETTINGS& config = gSettings.config;
    ZOR_Clip_Array_Struct clips{};
    // The result is not needed: when nothing is found the array is empty, total is 0 and the
    // dialog is given null.
    clipBorder_findAll(&clips, tlDgnFile_getActiveModel(), config.heap.pBorderSheetsPlotShape,
                       config.lists.pBorderSheets, config.bBorderSheetsPlotShapeExists != 0);
    int total = clips.count;
    int position = toolsDisplay_elementInfoMove(move, total);
    // The shapes are gathered again at each key-in and their number may have changed, so the
    // position is checked against the count before it is used as an index.
    toolsDialog_showElementInfo(total > 0 && position < clips.count ? &clips.entries[position] : nullptr);
    // The dialog call is given a pointer into the array, which is why the release comes after it.
    tlClip_freeClipArray(&clips);
    return 0;
}
}  // namespace

int cmd_trelvamond_tools_elementinfo_first(const TChar*) { return elementInfoKeyin(TOOLSELEMENTINFO_FIRST); }

int cmd_trelvamond_tools_elementinfo_next(const TChar*) { return elementInfoKeyin(TOOLSELEMENTINFO_NEXT); }

int cmd_trelvamond_tools_elementinfo_previous(const TChar*) { return elementInfoKeyin(TOOLSELEMENTINFO_PREVIOUS); }

int cmd_trelvamond_tools_elementinfo_last(const TChar*) { return elementInfoKeyin(TOOLSELEMENTINFO_LAST); }

// Keeps the pointer and not a copy, so the hook has to outlive its registration. Null makes
// addShape switch nothing.
void clipBorder_setFenceHook(const ClipBorder_FenceHook* hook) { fenceHook = hook; }
