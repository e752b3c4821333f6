/*
 * Builds and frees arrays of border clips, tests elements and whole descriptors against them, and
 * zooms or flags views to show clips. An array grows one entry at a time, and the tests and the
 * zoom then read its entries until the array is freed. Every inside test ends in one host call
 * made for the fence view, whether it starts from a single element, a cell walk or the array. The
 * view flag switching is separate and is the one part that keeps state between calls.
 */
#include "tlClip.h"

#include <array>

#include "tlElm.h"
#include "tlTChar.h"
#include "tlVec.h"
#include "tlView.h"

#include "dlmSystem.h"
#include "mdlClip.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFence.h"
#include "mdlVec.h"
#include "mdlView.h"
#include "msOutput.h"

namespace {

// The flags a view keeps while it shows reference clips: the first word
// gets bits 4, 5, 12 and 13 and loses bit 1; the second loses bit 12.
constexpr UInt32 CLIP_FLAGS_SET_0 = (1u << 4) | (1u << 5) | (1u << 12) | (1u << 13);
constexpr UInt32 CLIP_FLAGS_CLEAR_0 = 1u << 1;
constexpr UInt32 CLIP_FLAGS_CLEAR_1 = 1u << 12;

// The only state of the clip functions: per view, whether its flags were
// changed and the flags it had before.
struct SavedViewFlags
{
    bool changed = false;
    ViewFlags original{};
};

// The table is built on the first call and lives until the program ends, so an "off" finds what an
// earlier "on" kept. The index is not checked here; callers must pass a view from 0 to MAX_VIEWS -
// 1.
std::array<SavedViewFlags, MAX_VIEWS>& savedFlags()
{
    static std::array<SavedViewFlags, MAX_VIEWS> saved;
    return saved;
}

// Carries the settings of one cell walk into the callback and gathers the overlap answer across
// its elements.
struct CellTest
{
    ClipVector* clip;
    bool overlapAllowed;
    bool overlapped;
    DgnModelRef* model;
};

// A header is tested through its components, so that the poles and knots
// below it are left out as they are at top level.
int elementOutside(MSElement* el, void* arg, DgnModelRef*, MSElementDescr* d)
{
    int type = mdlElement_getType(el);
    // Returning 0 lets the walk go on to the next element without testing this one.
    if (d->h.isHeader || type == ELMTYPE_BsplinePole || type == ELMTYPE_BsplineKnot)
        return 0;
    auto* test = static_cast<CellTest*>(arg);
    bool overlap = false;
    // The error status ends the walk, and tlClip_isCellInside reads it as "outside".
    if (!tlClip_isElemInside(d, test->clip, test->overlapAllowed, &overlap, test->model))
        return TLLIB_ERROR;
    test->overlapped = test->overlapped || overlap;
    return 0;
}

// The border element is a complex element at the entry's position, or the
// element with the entry's id, in the entry's model.
bool isBorderElement(const ZOR_Clip_Entry_Struct& entry, MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model)
{
    // Ids and file positions are compared only within the same model, since another model can use
    // the same values.
    if (entry.model != model)
        return false;
    // A component has its own id, so a part of a complex border is recognised by file position
    // instead. A position of 0 means none is known and never matches.
    bool complex = tlElm_isComplexComponent(descriptor) || tlElm_isComplexHeader(descriptor);
    if (filePos && complex && entry.filePos == filePos)
        return true;
    return entry.elementId == descriptor->el.ehdr.uniqueId;
}

bool insideEntryClip(const ZOR_Clip_Entry_Struct& entry, MSElementDescr* descriptor, DgnModelRef* model,
                     bool overlapAllowed)
{
    if (!entry.clip)
        return false;
    // The copy stays null for a 2-D element, and the descriptor itself is tested. Only the copy is
    // freed, so the caller keeps its descriptor.
    MSElementDescr* flat = nullptr;
    if (tlElm_is3D(&descriptor->el, model))
        mdlElmdscr_convertTo2D(&flat, descriptor, model, nullptr, -1);
    bool inside = tlClip_isElemInside(flat ? flat : descriptor, entry.clip, overlapAllowed, nullptr, model);
    mdlElmdscr_freeAll(&flat);
    return inside;
}

// The range of the entry's border element in master coordinates; false
// when it cannot be read.
bool borderRange(const ZOR_Clip_Entry_Struct& entry, DRange3d& range)
{
    MSElementDescr* read = nullptr;
    if (!mdlElmdscr_readToMaster(&read, entry.filePos, entry.model, 0, nullptr) || !read)
        return false;
    // The read starts at the top parent's position, so the border element may lie deeper and is
    // looked up by id. It points into the read descriptor, which must therefore be freed only
    // after both range corners are copied.
    MSElementDescr* border = tlElm_findByIDInElmDescr(read, entry.elementId);
    bool found = border && tlElm_getLow(nullptr, &border->el, &range.low) == TLLIB_SUCCESS &&
                 tlElm_getHigh(nullptr, &border->el, &range.high) == TLLIB_SUCCESS;
    // A 2-D element has no meaningful depth, so z is set to 0 before the range is joined with
    // others.
    if (found && !tlElm_is3D(&border->el, entry.model))
        range.low.z = range.high.z = 0.0;
    mdlElmdscr_freeAll(&read);
    return found;
}

// Tells in the message centre whether the area was too small to zoom in to.
void reportZoom(double diagonal, double minimum)
{
    const TChar* brief = u"Clipping area too small to zoom in to.";
    // Zero is tested first because it would also pass the "below minimum" test. With a minimum of
    // 100, a diagonal of 0 gives the first text, 40 the second, and 100 the empty message.
    if (diagonal == 0.0) {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief,
                                u"The clipping area is currently set to an infinitely small point. You can not zoom "
                                u"in further.",
                                OUTPUTMESSAGE_ALERT_None);
    } else if (diagonal < minimum) {
        TChar detail[512];
        tlTChar_snprintf(detail, 511,
                         u"The clipping area has a range of %.0lf UORs, but the minimum zoom threshold is currently "
                         u"set to %.0lf. To see the area closer, decrease the minimum zoom threshold in the Display "
                         u"options.",
                         diagonal, minimum);
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, brief, detail, OUTPUTMESSAGE_ALERT_None);
    } else {
        mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Warning, u"", nullptr, OUTPUTMESSAGE_ALERT_None);
    }
}

}  // namespace

int tlClip_getRefBoundary(ClipVector** clip, DgnModelRef* model, int flags)
{
    return mdlClip_getRefBoundary(clip, model, flags);
}

int tlClip_free(ClipVector* clip) { return clip ? TLLIB_SUCCESS : TLLIB_ERROR; }

bool tlClip_isElemInside(MSElementDescr* descriptor, ClipVector* clip, bool overlapAllowed, bool* overlap, DgnModelRef*)
{
    if (!descriptor || !clip)
        return false;
    bool overlaps = false;
    bool inside = mdlClip_isElemInside(&overlaps, descriptor, clip, mdlFence_getView(), overlapAllowed);
    // The caller's variable is left untouched when the host says outside, so it should be
    // initialised before the call.
    if (inside && overlap)
        *overlap = overlaps;
    return inside && (overlapAllowed || !overlaps);
}

bool tlClip_isCellInside(MSElementDescr* descriptor, ClipVector* clip, bool strict, bool* overlap, DgnModelRef* model,
                         int)
{
    if (!descriptor || !clip)
        return false;
    CellTest test{clip, !strict, false, model};
    bool inside = tlElm_modifyElementDescr(&descriptor, model, 0, elementOutside, &test) != TLLIB_ERROR;
    if (overlap)
        *overlap = test.overlapped;
    return inside;
}

int tlClip_addElmToClipArray(ZOR_Clip_Array_Struct* array, MSElementDescr* descriptor, int fenceClipMode)
{
    if (!array || !descriptor || array->count < 0)
        return TLLIB_ERROR;
    size_t bytes = sizeof(ZOR_Clip_Entry_Struct) * (static_cast<size_t>(array->count) + 1);
    // The result goes into a separate pointer, so when growing fails the array still owns its old
    // block and count.
    auto* grown = static_cast<ZOR_Clip_Entry_Struct*>(dlmSystem_mdlRealloc(array->entries, bytes));
    if (!grown)
        return TLLIB_ERROR;
    array->entries = grown;
    ZOR_Clip_Entry_Struct& entry = array->entries[array->count++];
    // The new block's memory is not cleared by growing, so the entry is zeroed before use. It
    // stays counted even if the region call fails; insideEntryClip passes over an entry with a
    // null clip.
    entry = ZOR_Clip_Entry_Struct{};
    return tlElm_getClipRegion(descriptor, &entry.clip, fenceClipMode);
}

int tlClip_freeClipArray(ZOR_Clip_Array_Struct* array)
{
    if (!array)
        return TLLIB_ERROR;
    // The clips must be released before the block that holds their pointers is freed.
    for (Int32 i = 0; array->entries && i < array->count; ++i)
        mdlClip_release(array->entries[i].clip);
    dlmSystem_mdlFree(array->entries);
    // Null and 0 leave the array ready to be filled again by tlClip_addElmToClipArray.
    array->entries = nullptr;
    array->count = 0;
    return TLLIB_SUCCESS;
}

bool tlClip_isElmDescrInsideAnyClipArray(MSElementDescr* descriptor, const ZOR_Clip_Array_Struct* array, int,
                                         UInt32 filePos, DgnModelRef* model, bool overlapAllowed)
{
    if (!descriptor || !array || array->count < 1 || !array->entries)
        return false;
    for (Int32 i = 0; i < array->count; ++i) {
        const ZOR_Clip_Entry_Struct& entry = array->entries[i];
        // The border test comes first: a border counts as inside its own area whatever the clip
        // test would say, and no 2-D copy is needed for it.
        if (isBorderElement(entry, descriptor, filePos, model) ||
            insideEntryClip(entry, descriptor, model, overlapAllowed))
            return true;
    }
    return false;
}

int tlClip_zoomToClipArray(const ZOR_Clip_Array_Struct* array, double margin, double minimum, int view)
{
    if (!array)
        return TLLIB_SUCCESS;
    if (!mdlView_isActive(view))
        mdlView_turnOn(view);
    DRange3d total;
    tlVec_getOuterLimits(&total, nullptr, true);
    bool any = false;
    for (Int32 i = 0; array->entries && i < array->count; ++i) {
        DRange3d range;
        if (!array->entries[i].filePos || !borderRange(array->entries[i], range))
            continue;
        // The first range replaces the initial limits and later ones widen them: x from 0 to 10
        // joined with 5 to 20 gives 0 to 20.
        if (any)
            tlVec_getOuterLimits(&total, &range, false);
        else
            total = range;
        any = true;
    }
    if (!any)
        return TLLIB_SUCCESS;
    tlView_windowArea(&total.low, &total.high, margin, minimum, view);
    reportZoom(mdlVec_distance(&total.low, &total.high), minimum);
    mdlView_updateSingle(view);
    return TLLIB_SUCCESS;
}

int tlClip_setViewParamsForClip(int view, bool on)
{
    if (view < 0 || view >= MAX_VIEWS)
        return 0;
    SavedViewFlags& saved = savedFlags()[view];
    if (!on) {
        if (saved.changed) {
            mdlView_setFlags(&saved.original, view);
            mdlView_updateSingle(view);
            saved.changed = false;
        }
        return 0;
    }
    ViewFlags flags;
    // When the flags cannot be read nothing changes, and the result still tells whether an earlier
    // "on" is in force.
    if (mdlView_getFlags(&flags, view) != SUCCESS)
        return saved.changed;
    ViewFlags working = flags;
    // For example, a first word of 0x0003 becomes 0x3033 after setting and 0x3031 after clearing
    // bit 1.
    working.words[0] = (working.words[0] | CLIP_FLAGS_SET_0) & ~CLIP_FLAGS_CLEAR_0;
    working.words[1] &= ~CLIP_FLAGS_CLEAR_1;
    bool differs = working.words[0] != flags.words[0] || working.words[1] != flags.words[1];
    if (differs) {
        // A repeated "on" must not overwrite the kept flags, or "off" would restore the already
        // altered ones.
        if (!saved.changed)
            saved.original = flags;
        mdlView_setFlags(&working, view);
        mdlView_updateSingle(view);
        saved.changed = true;
    }
    return saved.changed;
}
