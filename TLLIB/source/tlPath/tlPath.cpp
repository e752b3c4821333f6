/*
 * Converts between elements and lists of point paths. Stroking an element appends paths to a list,
 * and tlPath_createElemFromPathList turns paths back into a shape, line string, complex element or
 * grouped hole. A list must be initialised before the first path is added, because growing it
 * reallocates whatever list->paths holds, and it must be cleaned up after its last use. Paths
 * longer than one piece are split on the way back.
 */
#include "tlPath.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dlmSystem.h"
#include "mdlComplexChain.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlLineString.h"
#include "mdlShape.h"

void tlPath_initPathList(TLPATH_LIST* list)
{
    if (!list)
        return;
    list->count = 0;
    list->paths = nullptr;
}

int tlPath_fullPathSize(const TLPATH_LIST* list)
{
    if (!list || !list->paths)
        return 0;
    int total = 0;
    for (int i = 0; i < list->count; ++i)
        total += list->paths[i].count;
    return total;
}

void tlPath_cleanUpPathList(TLPATH_LIST* list)
{
    if (!list)
        return;
    // The point arrays go first, as they are reachable only through the path array. The reset
    // fields let the list be filled or cleaned up again.
    if (list->paths) {
        for (int i = 0; i < list->count; ++i)
            dlmSystem_mdlFree(list->paths[i].points);
        dlmSystem_mdlFree(list->paths);
    }
    list->count = 0;
    list->paths = nullptr;
}

int tlPath_addPath(TLPATH_LIST* list, const DPoint3d* points, int count)
{
    if (!list || count < 0 || (count > 0 && !points) || list->count < 0)
        return TLLIB_ERROR;
    // A path of 0 points is stored with a null array.
    DPoint3d* copy = nullptr;
    if (count > 0) {
        copy = static_cast<DPoint3d*>(dlmSystem_mdlMalloc(sizeof(DPoint3d) * static_cast<size_t>(count)));
        if (!copy)
            return TLLIB_ERROR;
        std::memcpy(copy, points, sizeof(DPoint3d) * static_cast<size_t>(count));
    }
    // The list takes the new pointer only after the reallocation succeeded; until then the old
    // array still belongs to it, so a failure has only the new copy to free.
    void* grown = dlmSystem_mdlRealloc(list->paths, sizeof(TLPATH_PATH) * static_cast<size_t>(list->count + 1));
    if (!grown) {
        dlmSystem_mdlFree(copy);
        return TLLIB_ERROR;
    }
    list->paths = static_cast<TLPATH_PATH*>(grown);
    list->paths[list->count].count = count;
    list->paths[list->count].points = copy;
    ++list->count;
    return TLLIB_SUCCESS;
}

// ---- elements ---------------------------------------------------------------------------

namespace {

// Strokes one element into a new path at the end of the list.
int strokeToNewPath(MSElementDescrP descriptor, TLPATH_LIST* list, double tolerance)
{
    DPoint3d* points = nullptr;
    int count = 0;
    // A refused stroke may still have delivered an array, for instance with a single point, so it
    // is freed on this branch.
    if (mdlElmdscr_stroke(&points, &count, descriptor, tolerance) != SUCCESS || count < 2 || !points) {
        dlmSystem_mdlFree(points);
        return TLLIB_ERROR;
    }
    void* grown = dlmSystem_mdlRealloc(list->paths, sizeof(TLPATH_PATH) * static_cast<size_t>(list->count + 1));
    if (!grown) {
        dlmSystem_mdlFree(points);
        return TLLIB_ERROR;
    }
    list->paths = static_cast<TLPATH_PATH*>(grown);
    list->paths[list->count].count = count;
    // No copy is made: the list takes over the stroked array.
    list->paths[list->count].points = points;
    ++list->count;
    return TLLIB_SUCCESS;
}

constexpr int MAX_PIECE_POINTS = 101;

// Zeroed scratch element on the heap, freed on every way out of the function that declares it; el
// is null when the allocation fails and must be tested first.
struct ElementBuffer
{
    MSElementP el = static_cast<MSElementP>(dlmSystem_mdlCalloc(1, sizeof(MSElement)));
    ~ElementBuffer() { dlmSystem_mdlFree(el); }
};

// The element of one path (closed: a shape, open: a line string; complex
// for more than MAX_PIECE_POINTS points) into *out.
int elementOfPath(MSElementDescrP* out, MSElementCP templateElement, const TLPATH_PATH& path, bool closed)
{
    *out = nullptr;
    if (path.count < 0 || (path.count > 0 && !path.points))
        return TLLIB_ERROR;
    std::vector<DPoint3d> pts(path.points, path.points + path.count);
    // The ends are compared exactly, without a tolerance. Three distinct points get the first one
    // appended and just reach the minimum of 4; three points that already end where they began
    // stay at 3 and are refused.
    if (closed && !pts.empty()) {
        const DPoint3d &a = pts.front(), &b = pts.back();
        if (a.x != b.x || a.y != b.y || a.z != b.z)
            pts.push_back(a);
    }
    int n = static_cast<int>(pts.size());
    if (n < (closed ? 4 : 2))
        return TLLIB_ERROR;
    ElementBuffer buffer;
    if (!buffer.el)
        return TLLIB_ERROR;
    MSElementP el = buffer.el;
    if (n <= MAX_PIECE_POINTS) {
        StatusInt status = closed ? mdlShape_create(el, templateElement, pts.data(), n, 0)
                                  : mdlLineString_create(el, templateElement, pts.data(), n);
        if (status != SUCCESS || mdlElmdscr_new(out, nullptr, el) != SUCCESS)
            return TLLIB_ERROR;
        return TLLIB_SUCCESS;
    }
    if (mdlComplexChain_createHeader(el, closed ? 1 : 0, 0) != SUCCESS)
        return TLLIB_ERROR;
    // The header is not created from the template, so level and symbology are carried over
    // separately; the pieces below receive the template directly.
    if (templateElement && (templateElement->ehdr.flags & ELMFLAG_Graphic)) {
        UInt32 level = templateElement->ehdr.level, color, weight;
        Int32 style;
        mdlElement_setProperties(el, &level, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (mdlElement_getSymbology(&color, &weight, &style, templateElement) == SUCCESS)
            mdlElement_setSymbology(el, &color, &weight, &style);
    }
    if (mdlElmdscr_new(out, nullptr, el) != SUCCESS)
        return TLLIB_ERROR;
    // Each piece after the first starts at the last point of the piece before.
    int status = TLLIB_SUCCESS;
    // With n = 250 the pieces start at 0, 100 and 200 and hold 101, 101 and 50 points. With n =
    // 201 the loop ends after two pieces, since 200 is not below n - 1, so a piece never has fewer
    // than 2 points.
    for (int start = 0; start < n - 1; start += MAX_PIECE_POINTS - 1) {
        int count = std::min(MAX_PIECE_POINTS, n - start);
        if (mdlLineString_create(el, templateElement, pts.data() + start, count) != SUCCESS ||
            mdlElmdscr_appendElement(*out, el) != SUCCESS) {
            status = TLLIB_ERROR;
            break;
        }
    }
    if (status != TLLIB_SUCCESS) {
        mdlElmdscr_freeAll(out);
        return status;
    }
    // Runs once, after the last piece is appended, so that it sees the complete chain.
    mdlElmdscr_validate(*out, nullptr);
    return TLLIB_SUCCESS;
}

}  // namespace

int tlPath_buildPathListFromElmDescr(MSElementDescrP descriptor, TLPATH_LIST* list, double tolerance)
{
    if (!descriptor || !list || list->count < 0)
        return TLLIB_ERROR;
    if (mdlElmdscr_isGroupedHole(descriptor)) {
        for (MSElementDescrP c = descriptor->h.firstComponent; c; c = c->h.next)
            if (strokeToNewPath(c, list, tolerance) != TLLIB_SUCCESS)
                return TLLIB_ERROR;
        return TLLIB_SUCCESS;
    }
    return strokeToNewPath(descriptor, list, tolerance);
}

int tlPath_createElemFromPathList(MSElementDescrP* out, MSElementCP templateElement, const TLPATH_LIST* list,
                                  bool closed)
{
    if (out)
        *out = nullptr;
    if (!out || !list || list->count <= 0 || !list->paths)
        return TLLIB_ERROR;
    if (list->count == 1)
        return elementOfPath(out, templateElement, list->paths[0], closed);

    // From here on neither closed nor the template is used: outline and holes are built closed,
    // with a null template.
    MSElementDescrP outer = nullptr;
    if (elementOfPath(&outer, nullptr, list->paths[0], true) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    MSElementDescrP holes = nullptr;
    for (int i = 1; i < list->count; ++i) {
        MSElementDescrP hole = nullptr;
        if (elementOfPath(&hole, nullptr, list->paths[i], true) != TLLIB_SUCCESS)
            continue;
        if (!holes)
            holes = hole;
        else
            mdlElmdscr_addToChain(holes, hole);
    }
    // The outline passes to the caller here and is therefore not freed.
    if (!holes) {
        *out = outer;
        return TLLIB_SUCCESS;
    }
    StatusInt status = mdlElmdscr_createShapeWithHoles(out, outer, holes);
    // Both inputs are freed whether or not the call succeeded, which relies on the element in *out
    // being independent of them.
    mdlElmdscr_freeAll(&outer);
    mdlElmdscr_freeAll(&holes);
    return status == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}
