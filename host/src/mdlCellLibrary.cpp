// Cell libraries: the attached library, finding library files and cells, cell elements built from cell models.
#include "mdlCellLibrary.h"
#include "mdlCellLibraryDriver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "dgnStore.h"
#include "mdlCell.h"
#include "mdlCellPrivate.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlModelItem.h"
#include "mdlModelRef.h"
#include "mdlParamsActive.h"
#include "mdlSystemCfg.h"

// ---- geometry helpers (mdlCellPrivate.h) ---------------------------------------------------

namespace {

bool is3D(const MSElement* el) { return (el->hdr.dhdr.props & DISPPROP_3d) != 0; }
// True for an element flagged as graphic and long enough to hold the display header, so callers
// may then read or write the hdr.dhdr fields.
bool graphic(const MSElement* el)
{
    return (el->ehdr.flags & ELMFLAG_Graphic) && el->ehdr.elementSize * 2 >= static_cast<UInt32>(DISP_HEADER_END);
}
// The body's end in bytes, linkages excluded. A size of 100 words with attributes at word 80 gives
// 160; with an attribute offset of 0 it gives 200.
int bodyEnd(const MSElement* el)
{
    UInt32 size = el->ehdr.elementSize, at = el->ehdr.attrOffset;
    return static_cast<int>(at == 0 || at > size ? size : at) * 2;
}

DPoint3d rdPoint(const MSElement* el, int off, bool three)
{
    DPoint3d p{0, 0, 0};
    // A 2-D point fills just x and y, and z keeps the 0 set above.
    std::memcpy(&p, el->bytes + off, three ? sizeof(DPoint3d) : sizeof(DPoint2d));
    return p;
}
void wrPoint(MSElement* el, int off, bool three, const DPoint3d& p)
{
    std::memcpy(el->bytes + off, &p, three ? sizeof(DPoint3d) : sizeof(DPoint2d));
}
// Copied byte by byte because an offset inside the record need not be aligned for a double.
double rdD(const MSElement* el, int off)
{
    double v;
    std::memcpy(&v, el->bytes + off, 8);
    return v;
}
void wrD(MSElement* el, int off, double v) { std::memcpy(el->bytes + off, &v, 8); }

// The matrix is stored by rows. The point is first multiplied by A and then moved by t.
DPoint3d apply(const double A[9], const DPoint3d& t, const DPoint3d& p)
{
    return {A[0] * p.x + A[1] * p.y + A[2] * p.z + t.x, A[3] * p.x + A[4] * p.y + A[5] * p.z + t.y,
            A[6] * p.x + A[7] * p.y + A[8] * p.z + t.z};
}

// Rotation part of A (columns normalised) as a quaternion (w, x, y, z).
void toQuaternion(const double A[9], double q[4])
{
    double m[9];
    for (int j = 0; j < 3; ++j) {
        // Dividing by the column's length removes the scale, which a quaternion cannot carry. A
        // column of length 0 is replaced by that of the identity.
        double len = std::sqrt(A[j] * A[j] + A[3 + j] * A[3 + j] + A[6 + j] * A[6 + j]);
        for (int i = 0; i < 3; ++i)
            m[3 * i + j] = len > 0 ? A[3 * i + j] / len : (i == j ? 1.0 : 0.0);
    }
    double tr = m[0] + m[4] + m[8];
    // The branch is chosen so that s, the divisor, stays well away from 0. A quarter turn about z
    // has the trace 1, so s is 2.83 and q becomes (0.707, 0, 0, 0.707).
    if (tr > 0) {
        double s = std::sqrt(tr + 1.0) * 2;
        q[0] = 0.25 * s;
        q[1] = (m[7] - m[5]) / s;
        q[2] = (m[2] - m[6]) / s;
        q[3] = (m[3] - m[1]) / s;
    } else if (m[0] > m[4] && m[0] > m[8]) {
        // A half turn about x has the diagonal 1, -1, -1. Its trace is negative, so this branch is
        // taken: s is 4 and q[1] is 1.
        double s = std::sqrt(1.0 + m[0] - m[4] - m[8]) * 2;
        q[0] = (m[7] - m[5]) / s;
        q[1] = 0.25 * s;
        q[2] = (m[1] + m[3]) / s;
        q[3] = (m[2] + m[6]) / s;
    } else if (m[4] > m[8]) {
        double s = std::sqrt(1.0 + m[4] - m[0] - m[8]) * 2;
        q[0] = (m[2] - m[6]) / s;
        q[1] = (m[1] + m[3]) / s;
        q[2] = 0.25 * s;
        q[3] = (m[5] + m[7]) / s;
    } else {
        double s = std::sqrt(1.0 + m[8] - m[0] - m[4]) * 2;
        q[0] = (m[3] - m[1]) / s;
        q[1] = (m[2] + m[6]) / s;
        q[2] = (m[5] + m[7]) / s;
        q[3] = 0.25 * s;
    }
}

// All entries are divided by the first column's length, so an even scale passes: diag(2, 2, 2) is
// an identity rotation. diag(2, 2, 1) is not, since its last entry becomes 0.5. A first column of
// length 0 counts as identity and avoids the division.
bool isIdentityRotation(const double A[9])
{
    double s = std::sqrt(A[0] * A[0] + A[3] * A[3] + A[6] * A[6]);
    if (s == 0)
        return true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(A[3 * i + j] / s - (i == j ? 1.0 : 0.0)) > 1e-12)
                return false;
    return true;
}

void rotateQuaternion(MSElement* el, int off, const double A[9])
{
    // Leaving early keeps the stored quaternion bit for bit, without rounding from a needless
    // product.
    if (isIdentityRotation(A))
        return;
    double r[4], q[4], o[4];
    toQuaternion(A, r);
    std::memcpy(q, el->bytes + off, sizeof q);
    // The product r * q puts the placement's rotation after the one already stored; swapping the
    // factors would turn about the element's own axes instead.
    o[0] = r[0] * q[0] - r[1] * q[1] - r[2] * q[2] - r[3] * q[3];
    o[1] = r[0] * q[1] + r[1] * q[0] + r[2] * q[3] - r[3] * q[2];
    o[2] = r[0] * q[2] - r[1] * q[3] + r[2] * q[0] + r[3] * q[1];
    o[3] = r[0] * q[3] + r[1] * q[2] - r[2] * q[1] + r[3] * q[0];
    std::memcpy(el->bytes + off, o, sizeof o);
}

void rotateAngle(MSElement* el, int off, const double A[9])
{
    // The turn is read from the first column and converted to degrees, the unit in which the angle
    // is added to the stored one. A quarter turn has A[0] = 0 and A[3] > 0, giving 90.
    double angle = std::atan2(A[3], A[0]) * 180.0 / M_PI;
    if (angle != 0.0)
        wrD(el, off, rdD(el, off) + angle);
}

bool cellLayout(int type)
{
    return type == ELMTYPE_CellHeader || type == ELMTYPE_SharedCellDef || type == ELMTYPE_SharedCell;
}

}  // namespace

void cellGeom_multiply(double out[9], const double a[9], const double b[9])
{
    // The result is gathered in a local array, so out may be the same array as a or b;
    // transformCellHeader depends on this.
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    std::memcpy(out, r, sizeof r);
}

bool cellGeom_invert(double out[9], const double m[9])
{
    double det =
        m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) + m[2] * (m[3] * m[7] - m[4] * m[6]);
    // A matrix with next to no determinant cannot be inverted; out is left as it was and the
    // caller must look at the result.
    if (std::fabs(det) < 1e-300)
        return false;
    double r[9] = {
        (m[4] * m[8] - m[5] * m[7]) / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
        (m[5] * m[6] - m[3] * m[8]) / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
        (m[3] * m[7] - m[4] * m[6]) / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
    std::memcpy(out, r, sizeof r);
    return true;
}

void cellGeom_getTransform(const MSElement* el, double m[9])
{
    if (is3D(el)) {
        std::memcpy(m, el->cell3d.transform, 9 * sizeof(double));
    } else {
        const double* t = el->cell2d.transform;
        // The four 2-D values become the upper left of a 3x3 matrix with 1 for z, so the callers
        // work with one form.
        double r[9] = {t[0], t[1], 0, t[2], t[3], 0, 0, 0, 1};
        std::memcpy(m, r, sizeof r);
    }
}

void cellGeom_scaleAndRotation(const double m[9], DPoint3d* scale, double rotation[9])
{
    double s[3];
    for (int j = 0; j < 3; ++j) {
        // The length of a column is the scale along that axis. Columns (0,2,0), (-2,0,0), (0,0,1)
        // give the scale 2, 2, 1 and a quarter turn about z. Lengths are never negative, so a
        // mirroring stays in the rotation part.
        s[j] = std::sqrt(m[j] * m[j] + m[3 + j] * m[3 + j] + m[6 + j] * m[6 + j]);
        // A collapsed axis reports a scale of 1, which keeps the division below defined.
        if (s[j] == 0.0)
            s[j] = 1.0;
    }
    if (scale)
        *scale = {s[0], s[1], s[2]};
    if (rotation)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                rotation[3 * i + j] = m[3 * i + j] / s[j];
}

void cellGeom_setTransform(MSElement* el, const double m[9])
{
    if (is3D(el)) {
        std::memcpy(el->cell3d.transform, m, 9 * sizeof(double));
    } else {
        // A 2-D header has room for the x and y part only; the z row and column of m are dropped.
        double t[4] = {m[0], m[1], m[3], m[4]};
        std::memcpy(el->cell2d.transform, t, sizeof t);
    }
}

DPoint3d cellGeom_getOrigin(const MSElement* el)
{
    return is3D(el) ? el->cell3d.origin : DPoint3d{el->cell2d.origin.x, el->cell2d.origin.y, 0.0};
}

void cellGeom_setOrigin(MSElement* el, const DPoint3d& origin)
{
    if (is3D(el))
        el->cell3d.origin = origin;
    else
        el->cell2d.origin = {origin.x, origin.y};
}

WString cellGeom_getName(const MSElement* el)
{
    WString name;
    // Cell headers, shared-cell definitions and instances are all read with the same cell layout.
    // A null element or another type gives an empty name.
    if (!el || !cellLayout(el->ehdr.type & 0xFF) || !graphic(el))
        return name;
    int fixed = is3D(el) ? sizeof(ElmCell3d) : sizeof(ElmCell2d);  // the name follows the fixed part
    int units = is3D(el) ? el->cell3d.nameLength : el->cell2d.nameLength;
    int limit = bodyEnd(el);
    // Stops at the body's end even if the stored length claims more, so linkages are not read as
    // part of the name.
    for (int i = 0; i < units && fixed + 2 * i + 2 <= limit; ++i) {
        WChar c;
        std::memcpy(&c, el->bytes + fixed + 2 * i, 2);
        name.push_back(c);
    }
    return name;
}

bool cellGeom_setName(MSElement* el, const WString& name)
{
    UInt16 type = el->ehdr.type;
    // mdlCell_setName accepts cell headers alone, so the type is switched for the call. The full
    // old value is put back whether or not the call succeeds.
    el->ehdr.type = ELMTYPE_CellHeader;
    bool ok = mdlCell_setName(el, name.c_str()) == SUCCESS;
    el->ehdr.type = type;
    return ok;
}

bool cellGeom_findDefinition(DgnFile* file, const WString& name, DgnModel** model, ElementRefEntry** def)
{
    if (!file)
        return false;
    for (auto& m : file->models)
        for (auto& e : m->elements) {
            const MSElement* el = e->el();
            // Components, other element types and deleted definitions are passed over.
            if (e->parent || (el->ehdr.type & 0xFF) != ELMTYPE_SharedCellDef || (el->ehdr.flags & ELMFLAG_Deleted))
                continue;
            // Case is ignored, and the first match in the order of models and elements wins.
            if (hostStrings_equalNoCase(cellGeom_getName(el), name)) {
                if (model)
                    *model = m.get();
                if (def)
                    *def = e.get();
                return true;
            }
        }
    return false;
}

namespace {

// Applies a placement (A, then t) to the fields of one record, within the
// record's body: a field that does not fit is left as it is.
struct RecordTransform
{
    MSElement* el;
    const double* A;
    DPoint3d t;
    bool three;
    int end;       // the body's end in bytes
    double scale;  // the length of A's first column

    int pointSize() const { return three ? static_cast<int>(sizeof(DPoint3d)) : static_cast<int>(sizeof(DPoint2d)); }

    void point(int off)
    {
        // The field must fit whole before the body's end; otherwise a write could reach into the
        // linkages.
        if (off + pointSize() <= end)
            wrPoint(el, off, three, apply(A, t, rdPoint(el, off, three)));
    }
    // Lengths follow the scale of the first axis alone, whatever the other two are.
    void length(int off)
    {
        if (off + 8 <= end)
            wrD(el, off, rdD(el, off) * scale);
    }
    // count points from `first`, as many as the body holds.
    void points(int first, long count)
    {
        if (end < first)
            return;
        // With 16-byte 2-D points from byte 100 and a body ending at 140, two points fit (up to
        // 132). A third would end at 148 and is left out, whatever count says.
        for (long i = 0; i < count && first + (i + 1) * pointSize() <= end; ++i)
            point(first + static_cast<int>(i) * pointSize());
    }
};

// A placed element (text, text node, ellipse, arc): two lengths scaled, the
// rotation turned (a quaternion in 3-D, an angle in 2-D) and the origin
// moved; a record shorter than its minimum is left alone.
struct PlacedLayout
{
    int type;
    int minimum3d, minimum2d;
    // One offset for each length serves both 2-D and 3-D records, whereas rotation and origin have
    // an offset per dimension.
    int length1, length2;
    int quaternion3d, angle2d;
    int origin3d, origin2d;
};
// Text has to reach only as far as its edfCount field, while the other types need their whole
// fixed structure.
const PlacedLayout kPlacedLayouts[] = {
    {ELMTYPE_TextNode, static_cast<int>(sizeof(ElmTextNode3d)), static_cast<int>(sizeof(ElmTextNode2d)),
     ELM_OFFSET(ElmTextNode3d, lengthMult), ELM_OFFSET(ElmTextNode3d, heightMult), ELM_OFFSET(ElmTextNode3d, quat),
     ELM_OFFSET(ElmTextNode2d, rotation), ELM_OFFSET(ElmTextNode3d, origin), ELM_OFFSET(ElmTextNode2d, origin)},
    {ELMTYPE_Text, ELM_OFFSET(ElmText3d, edfCount), ELM_OFFSET(ElmText2d, edfCount), ELM_OFFSET(ElmText3d, lengthMult),
     ELM_OFFSET(ElmText3d, heightMult), ELM_OFFSET(ElmText3d, quat), ELM_OFFSET(ElmText2d, rotation),
     ELM_OFFSET(ElmText3d, origin), ELM_OFFSET(ElmText2d, origin)},
    {ELMTYPE_Ellipse, static_cast<int>(sizeof(ElmEllipse3d)), static_cast<int>(sizeof(ElmEllipse2d)),
     ELM_OFFSET(ElmEllipse3d, primary), ELM_OFFSET(ElmEllipse3d, secondary), ELM_OFFSET(ElmEllipse3d, quat),
     ELM_OFFSET(ElmEllipse2d, rotation), ELM_OFFSET(ElmEllipse3d, origin), ELM_OFFSET(ElmEllipse2d, origin)},
    {ELMTYPE_Arc, static_cast<int>(sizeof(ElmArc3d)), static_cast<int>(sizeof(ElmArc2d)), ELM_OFFSET(ElmArc3d, primary),
     ELM_OFFSET(ElmArc3d, secondary), ELM_OFFSET(ElmArc3d, quat), ELM_OFFSET(ElmArc2d, rotation),
     ELM_OFFSET(ElmArc3d, origin), ELM_OFFSET(ElmArc2d, origin)},
};

void transformPlaced(RecordTransform& x, const PlacedLayout& layout)
{
    // This test has to come first: the rotation helpers write at their offsets without a bounds
    // check of their own.
    if (x.end < (x.three ? layout.minimum3d : layout.minimum2d))
        return;
    x.length(layout.length1);
    x.length(layout.length2);
    if (x.three)
        rotateQuaternion(x.el, layout.quaternion3d, x.A);
    else
        rotateAngle(x.el, layout.angle2d, x.A);
    x.point(x.three ? layout.origin3d : layout.origin2d);
}

// A cell header: its origin moves and its transform is multiplied by A.
void transformCellHeader(RecordTransform& x)
{
    if (x.end < ELM_OFFSET_3D2D(x.three, ElmCell, nameLength))
        return;
    cellGeom_setOrigin(x.el, apply(x.A, x.t, cellGeom_getOrigin(x.el)));
    double m[9];
    cellGeom_getTransform(x.el, m);
    // A goes on the left, so the cell's own transform acts first and the new placement after it.
    cellGeom_multiply(m, x.A, m);
    cellGeom_setTransform(x.el, m);
}

void transformGeometry(RecordTransform& x, int type)
{
    switch (type) {
    case ELMTYPE_Line:
        x.point(ELM_OFFSET_3D2D(x.three, ElmLine, start));
        x.point(ELM_OFFSET_3D2D(x.three, ElmLine, end));
        return;
    case ELMTYPE_LineString:
    case ELMTYPE_Shape:
    case ELMTYPE_Curve:
    case ELMTYPE_PointString:
        // The vertex count is part of the record too, so the body must reach the first vertex
        // before the count is read.
        if (x.end >= ELM_OFFSET(ElmPointList3d, vertex))
            x.points(ELM_OFFSET(ElmPointList3d, vertex), static_cast<long>(x.el->points3d.numVerts));
        return;
    case ELMTYPE_Dimension:
        if (x.end >= ELMOFF_DimPoints)
            x.points(ELMOFF_DimPoints, x.el->dim.numPoints);
        return;
    case ELMTYPE_MultiLine:
        // The points move and each line's offset scales with the placement.
        if (x.end >= ELMOFF_MlinePoints) {
            x.points(ELMOFF_MlinePoints, x.el->mline.numPoints);
            for (MlineProfile& line : x.el->mline.lines)
                line.offset *= x.scale;
        }
        return;
    default: break;
    }
    if (cellLayout(type)) {
        transformCellHeader(x);
        return;
    }
    // A type without an entry in the table keeps its geometry as it is.
    for (const PlacedLayout& layout : kPlacedLayouts)
        if (layout.type == type)
            transformPlaced(x, layout);
}

// The range is computed anew; a cell's range comes from its components, so
// a header whose range cannot be computed keeps its own, moved with the
// corners.
void transformRange(MSElement* el, int type, const double A[9], const DPoint3d& t)
{
    DRange3dRec r;
    // Must run after the geometry has been changed, since the range is worked out from the record
    // as it now stands.
    if (mdlElement_computeRange(el, &r)) {
        el->hdr.dhdr.range = r;
        return;
    }
    if (!cellLayout(type))
        return;
    const DRange3dRec& o = el->hdr.dhdr.range;
    DPoint3d lo = apply(A, t, {o.lowX, o.lowY, o.lowZ}), hi = apply(A, t, {o.highX, o.highY, o.highZ});
    // A turn can swap the corners, so low and high are sorted again. A half turn about z takes
    // (0,0) and (2,1) to (0,0) and (-2,-1), giving the low corner (-2,-1).
    el->hdr.dhdr.range = {std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::min(lo.z, hi.z),
                          std::max(lo.x, hi.x), std::max(lo.y, hi.y), std::max(lo.z, hi.z)};
}

}  // namespace

void cellGeom_transformRecord(MSElement* el, const double A[9], const DPoint3d& t)
{
    // Elements without a display header have no geometry or range here to move and are left alone.
    if (!graphic(el))
        return;
    const int type = el->ehdr.type & 0xFF;
    RecordTransform x{el, A, t, is3D(el), bodyEnd(el), std::sqrt(A[0] * A[0] + A[3] * A[3] + A[6] * A[6])};
    transformGeometry(x, type);
    transformRange(el, type, A, t);
}

// ---- the library list -------------------------------------------------------------------------

namespace {

struct Library
{
    // Kept beside the pointer so that a different file later found at the same address can be told
    // apart from the one opened.
    WString path;
    DgnFile* file;
};

struct Libraries
{
    std::vector<Library> open;
    // Points to a file from the open list and does not own it; null when no library is attached.
    DgnFile* attached = nullptr;
    WString attachedPath;
};

Libraries& libs()
{
    static Libraries l;
    return l;
}

// Drops entries whose file the store has closed.
void prune()
{
    Libraries& l = libs();
    // Whether the file is open is asked first, because the path of a closed file must not be read
    // through its pointer.
    l.open.erase(std::remove_if(l.open.begin(), l.open.end(),
                                [](const Library& x) { return !dgnStore_isOpen(x.file) || x.file->path != x.path; }),
                 l.open.end());
    if (l.attached && (!dgnStore_isOpen(l.attached) || l.attached->path != l.attachedPath)) {
        l.attached = nullptr;
        l.attachedPath.clear();
        // The active parameter is emptied together with the pointer, so the two agree on what is
        // attached.
        mdlParams_setActiveString(u"", ACTIVEPARAM_CELLLIB);
    }
}

bool findLibraryFile(WString& full, const WChar* name, const WChar* defaultDirectory)
{
    if (!name || !name[0])
        return false;
    // The MS_CELL search comes first and the default directory second, with ".cel" passed to both.
    if (mdlFile_find(&full, name, u"MS_CELL", u".cel") == SUCCESS)
        return true;
    return defaultDirectory && defaultDirectory[0] && mdlFile_find(&full, name, defaultDirectory, u".cel") == SUCCESS;
}

DgnFile* openLibrary(const WString& fullIn)
{
    // Stale entries go first, so that the search below cannot return a file that has been closed.
    prune();
    WString full = dgnStore_fullPath(fullIn);
    for (const Library& x : libs().open)
        if (x.path == full)
            return x.file;
    std::string reason;
    // The store's last error is put back after the attempt, so opening a library leaves no trace
    // in it, even on failure.
    std::string keep = dgnStore_lastError();
    DgnFile* f = dgnStore_openFile(full, true, &reason);
    dgnStore_setLastError(keep);
    if (!f)
        return nullptr;
    // The file's own path is recorded, since prune drops an entry whose path differs from it.
    libs().open.push_back({f->path, f});
    return f;
}

bool isCellModel(const DgnModel* m) { return m && m->item.type == DGNMODEL_TYPE_Cell; }

DgnModel* findCellModel(DgnFile* file, const WString& name)
{
    if (!file || name.empty())
        return nullptr;
    // An exact match in any cell model is preferred, and case is ignored only in a second pass.
    // With models "DOOR" and "Door", asking for "Door" finds the second.
    for (auto& m : file->models)
        if (isCellModel(m.get()) && m->item.name == name)
            return m.get();
    for (auto& m : file->models)
        if (isCellModel(m.get()) && hostStrings_equalNoCase(m->item.name, name))
            return m.get();
    return nullptr;
}

void copyOut(WChar* out, const WString& text)
{
    if (!out)
        return;
    // Longer text is cut to leave room for the terminator; a non-null buffer must hold
    // CELLLIB_PATH_SIZE characters.
    size_t n = std::min<size_t>(text.size(), CELLLIB_PATH_SIZE - 1);
    std::copy(text.begin(), text.begin() + static_cast<long>(n), out);
    out[n] = 0;
}

StatusInt attach(WChar* fullName, const WChar* libraryName, const WChar* defaultDirectory)
{
    prune();
    Libraries& l = libs();
    // An empty name detaches the library and counts as success. The file stays in the open list
    // and can be attached again without reopening.
    if (!libraryName || !libraryName[0]) {
        l.attached = nullptr;
        l.attachedPath.clear();
        mdlParams_setActiveString(u"", ACTIVEPARAM_CELLLIB);
        copyOut(fullName, WString());
        return SUCCESS;
    }
    WString full;
    // Nothing has been changed up to here, so a library that is not found or does not open leaves
    // the present attachment in force.
    if (!findLibraryFile(full, libraryName, defaultDirectory))
        return ERROR;
    DgnFile* f = openLibrary(full);
    if (!f)
        return ERROR;
    l.attached = f;
    l.attachedPath = f->path;
    mdlParams_setActiveString(f->path.c_str(), ACTIVEPARAM_CELLLIB);
    copyOut(fullName, f->path);
    return SUCCESS;
}

// A copy of an element record of the store, id cleared.
std::vector<uint8_t> recordCopy(const ElementRefEntry* e)
{
    // The buffer has the full element size and starts zeroed, so a short record gains defined
    // bytes behind its end and a long one is cut.
    std::vector<uint8_t> buf(static_cast<size_t>(MAX_ELEMENT_SIZE), 0);
    std::memcpy(buf.data(), e->data.data(), std::min(e->data.size(), buf.size()));
    reinterpret_cast<MSElement*>(buf.data())->ehdr.uniqueId = 0;
    return buf;
}

// Adds a transformed copy of the entry (and its components) below the
// header (or, with no header, as a new chain member of *chain).
void addCopy(MSElementDescrP header, MSElementDescrP* chain, const ElementRefEntry* e, const double A[9],
             const DPoint3d& t, UInt32 graphicGroup)
{
    std::vector<uint8_t> buf = recordCopy(e);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    // The flag belongs to the record's place in the source; the place of the copy is given by the
    // header passed to mdlElmdscr_new.
    el->ehdr.flags &= static_cast<UInt16>(~ELMFLAG_Component);
    cellGeom_transformRecord(el, A, t);
    // A group of 0 means none was asked for, and the copy keeps the group of its source.
    if (graphicGroup && graphic(el))
        el->hdr.dhdr.graphicGroup = graphicGroup;
    MSElementDescrP d = nullptr;
    if (mdlElmdscr_new(&d, header, el) != SUCCESS)
        return;
    if (!header) {
        // The first copy becomes the chain itself and later ones are added behind it.
        if (*chain)
            mdlElmdscr_addToChain(*chain, d);
        else
            *chain = d;
    }
    // Nested components get the same A and t, not a combined placement, because their coordinates
    // are in the source's system and not relative to their parent. With a header given the chain
    // is not used, so null is passed.
    for (const ElementRefEntry* c : e->children)
        if (!(c->el()->ehdr.flags & ELMFLAG_Deleted))
            addCopy(d, nullptr, c, A, t, graphicGroup);
}

// 0 stands for units that are not known, which unitRatio answers with a ratio of 1.
double uorPerMaster(const DgnModel* m) { return m && m->hasInfo ? m->info.uorPerSub * m->info.subPerMaster : 0.0; }

bool isTag(const ElementRefEntry* e) { return (e->el()->ehdr.type & 0xFF) == ELMTYPE_Tag; }
bool isDeleted(const ElementRefEntry* e) { return (e->el()->ehdr.flags & ELMFLAG_Deleted) != 0; }

// Where a cell's components come from.
struct CellSource
{
    // Pointers into the store's records, not copies; the source file must stay open until the cell
    // is built.
    std::vector<const ElementRefEntry*> components;
    DgnModel* model = nullptr;
    WString name;  // as stored
    bool is3D = true;
    int cellType = 0;
    bool sharedDefinition = false;
};

// A shared-cell definition of the active file: its live components, in
// definition coordinates.
bool sourceFromSharedDefinition(CellSource& source, const WString& name)
{
    DgnModel* model = nullptr;
    ElementRefEntry* def = nullptr;
    // The search covers the file of the active model, not that of the target model.
    if (!cellGeom_findDefinition(mdlModelRef_getDgnFile(mdlModelRef_getActive()), name, &model, &def))
        return false;
    for (const ElementRefEntry* c : def->children)
        if (!isDeleted(c))
            source.components.push_back(c);
    source.model = model;
    // The name comes from the definition, so the new cell carries its spelling and not that of the
    // request, which may differ in case.
    source.name = cellGeom_getName(def->el());
    source.is3D = is3D(def->el());
    source.sharedDefinition = true;
    return true;
}

// A cell model of the given library (else the attached one): its live
// graphic top-level elements.
bool sourceFromLibrary(CellSource& source, const WString& name, DgnFileP library)
{
    // A library that is passed in replaces the attached one; if the cell is missing there, the
    // attached one is not tried.
    DgnFile* file = library ? library : libs().attached;
    if (!file || !dgnStore_isOpen(file))
        return false;
    DgnModel* m = findCellModel(file, name);
    if (!m)
        return false;
    // Children are left out because addCopy brings them along with their parent.
    for (auto& e : m->elements)
        if (!e->parent && !isDeleted(e.get()) && graphic(e->el()))
            source.components.push_back(e.get());
    source.model = m;
    source.name = m->item.name;
    source.is3D = m->item.is3D;
    source.cellType = mdlModelItem_getCellType(&m->item);
    return true;
}

// The placement's matrix: rotation times scale, the scale multiplied by the
// ratio of the target's and the source's units with true scale.
void placementMatrix(double A[9], const RotMatrix* rotation, const DPoint3d* scale, double unitRatio)
{
    double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    if (rotation)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                R[3 * i + j] = rotation->form3d[i][j];
    DPoint3d s = scale ? *scale : DPoint3d{1, 1, 1};
    double S[9] = {s.x * unitRatio, 0, 0, 0, s.y * unitRatio, 0, 0, 0, s.z * unitRatio};
    // The scale acts first, along the cell's own axes, and the rotation after it. With a quarter
    // turn about z and the scale 2, 1, 1, the point (1,0,0) becomes (2,0,0) and then (0,2,0).
    cellGeom_multiply(A, R, S);
}

double unitRatio(const CellSource& source, DgnModelRefP target)
{
    double from = uorPerMaster(source.model), to = uorPerMaster(mdlModelRef_getDgnModel(target));
    // A source with 1000 units per master unit and a target with 10000 give 10, so a length of one
    // master unit remains one. If either is unknown, the size is kept.
    return from > 0 && to > 0 ? to / from : 1.0;
}

// The latest last-modified time of the elements and their components.
double latestModified(const std::vector<const ElementRefEntry*>& entries)
{
    double latest = 0.0;
    for (const ElementRefEntry* e : entries) {
        latest = std::max(latest, e->el()->ehdr.lastModified);
        std::vector<const ElementRefEntry*> children;
        for (const auto& c : e->children)
            children.push_back(c);
        // Children are searched to full depth, so a change inside a nested component counts as
        // well. An empty list gives 0.
        latest = std::max(latest, latestModified(children));
    }
    return latest;
}

// The cell header: the stored name, the placement, the point-cell flag, the
// level of the first component that is not a tag (64 without one), the
// graphic group and the definition's last-modified time (the latest of its
// elements'). Null when the name does not fit.
MSElementDescrP newCellHeader(const CellSource& source, const double A[9], const DPoint3d& t, int graphicGroup)
{
    std::vector<uint8_t> hbuf(static_cast<size_t>(MAX_ELEMENT_SIZE), 0);
    MSElement* hdr = reinterpret_cast<MSElement*>(hbuf.data());
    mdlElement_init(hdr, ELMTYPE_CellHeader, source.is3D);
    if (!cellGeom_setName(hdr, source.name))
        return nullptr;
    // The source's origin (0,0,0) is carried to t by the placement, so t is the header's origin.
    cellGeom_setOrigin(hdr, t);
    cellGeom_setTransform(hdr, A);
    if (source.cellType == 7)
        hdr->cell3d.cellFlags |= CELLFLAG_PointCell;
    hdr->ehdr.level = 64;
    for (const ElementRefEntry* e : source.components)
        if (!isTag(e)) {
            hdr->ehdr.level = e->el()->ehdr.level;
            break;
        }
    if (graphicGroup)
        hdr->hdr.dhdr.graphicGroup = static_cast<UInt32>(graphicGroup);
    hdr->ehdr.lastModified = latestModified(source.components);
    MSElementDescrP c = nullptr;
    if (mdlElmdscr_new(&c, nullptr, hdr) != SUCCESS)
        return nullptr;
    c->h.isHeader = 1;
    c->h.owner = c;
    return c;
}

StatusInt buildCell(MSElementDescrP* cell, MSElementDescrP* tags, const DPoint3d* origin, const DPoint3d* scale,
                    bool trueScale, const RotMatrix* rotation, int graphicGroup, int sharedCellFlag,
                    const WChar* cellName, DgnFileP library, DgnModelRefP target)
{
    // Cleared before the checks, so the caller finds no stale tag chain after an error.
    if (tags)
        *tags = nullptr;
    if (!cell || !cellName || !cellName[0])
        return ERROR;
    *cell = nullptr;
    // Has to come before the attached library is consulted, since its file may have been closed in
    // the meantime.
    prune();
    WString name(cellName);
    if (!target)
        target = mdlModelRef_getActive();

    CellSource source;
    // With the flag set, a shared definition in the active file is preferred and the library is
    // the fallback. Without it, definitions are not looked at.
    if (!(sharedCellFlag && sourceFromSharedDefinition(source, name)) && !sourceFromLibrary(source, name, library))
        return ERROR;
    // A definition is in the active file's units already.
    const bool scaleUnits = trueScale && !source.sharedDefinition;
    double A[9];
    placementMatrix(A, rotation, scale, scaleUnits ? unitRatio(source, target) : 1.0);
    DPoint3d t = origin ? *origin : DPoint3d{0, 0, 0};

    MSElementDescrP c = newCellHeader(source, A, t, graphicGroup);
    if (!c)
        return ERROR;
    // Tags go to their own chain; every other component below the header.
    MSElementDescrP tagChain = nullptr;
    for (const ElementRefEntry* e : source.components) {
        if (isTag(e))
            addCopy(nullptr, &tagChain, e, A, t, static_cast<UInt32>(graphicGroup));
        else
            addCopy(c, nullptr, e, A, t, static_cast<UInt32>(graphicGroup));
    }
    // Done once all components are in place, because the header's range is made from theirs.
    mdlElmdscr_validate(c, target);
    *cell = c;
    // The caller takes over the tag chain when it asks for it; otherwise the chain is freed here,
    // as nobody else holds it.
    if (tags)
        *tags = tagChain;
    else if (tagChain)
        mdlElmdscr_freeAll(&tagChain);
    return SUCCESS;
}

}  // namespace

// ---- interface ---------------------------------------------------------------------------------

StatusInt mdlCell_attachLibrary(WChar* fullName, const WChar* libraryName, const WChar* defaultDirectory,
                                bool fromKeyin)
{
    (void)fromKeyin;
    return attach(fullName, libraryName, defaultDirectory);
}

StatusInt mdlCell_attachLibraryEx(WChar* fullName, const WChar* libraryName, const WChar* defaultDirectory, int option1,
                                  int option2)
{
    (void)option1;
    (void)option2;
    return attach(fullName, libraryName, defaultDirectory);
}

DgnFileP mdlCell_getAttachedLibrary()
{
    // Makes sure that a library whose file has been closed is reported as null and not as a dead
    // pointer.
    prune();
    return libs().attached;
}

bool mdlCell_existsInLibrary(const WChar* cellName)
{
    prune();
    return cellName && findCellModel(libs().attached, WString(cellName)) != nullptr;
}

// Looks in the attached library first and goes through the MS_CELLLIST files only when
// searchSwitch is not 0. The first library holding the cell is returned, and library is null after
// a failure.
StatusInt mdlCell_findCell(DgnFileP* library, const WChar* cellName, int searchSwitch)
{
    if (library)
        *library = nullptr;
    if (!cellName || !cellName[0])
        return ERROR;
    prune();
    WString name(cellName);
    if (findCellModel(libs().attached, name)) {
        if (library)
            *library = libs().attached;
        return SUCCESS;
    }
    if (!searchSwitch)
        return ERROR;
    WString list;
    if (mdlSystem_getCfgVar(&list, u"MS_CELLLIST") != SUCCESS)
        return ERROR;
    size_t at = 0;
    while (at <= list.size()) {
        size_t semi = list.find(u';', at);
        WString member = list.substr(at, semi == WString::npos ? WString::npos : semi - at);
        // After the last member the position is set beyond the end, which stops the loop. "a.cel;
        // b.cel" has 12 characters: the position goes from 0 to 6 and then to 13.
        at = semi == WString::npos ? list.size() + 1 : semi + 1;
        // Spaces and quotes around a member are removed, so " b.cel" is looked up as "b.cel".
        while (!member.empty() && (member.front() == u' ' || member.front() == u'"'))
            member.erase(0, 1);
        while (!member.empty() && (member.back() == u' ' || member.back() == u'"'))
            member.pop_back();
        WString full;
        // An empty member or a file that cannot be found does not end the search; the next one is
        // tried.
        if (member.empty() || !findLibraryFile(full, member.c_str(), nullptr))
            continue;
        // Files opened on the way stay in the open list even without the cell, so a later search
        // reuses them.
        DgnFile* f = openLibrary(full);
        if (f && findCellModel(f, name)) {
            if (library)
                *library = f;
            return SUCCESS;
        }
    }
    return ERROR;
}

DgnFileP mdlCell_getLibraryObject(const WChar* libraryPath)
{
    WString full;
    // A null or empty path ends here too and gives null. The library that is found is opened but
    // not attached.
    if (!findLibraryFile(full, libraryPath, nullptr))
        return nullptr;
    return openLibrary(full);
}

StatusInt mdlCell_getElmDscr(MSElementDescrP* cell, MSElementDescrP* tags, const DPoint3d* origin,
                             const DPoint3d* scale, bool trueScale, const RotMatrix* rotation, int graphicGroup,
                             int sharedCellFlag, const WChar* cellName, DgnFileP library)
{
    // The null target makes the active model the one whose units and validation apply.
    return buildCell(cell, tags, origin, scale, trueScale, rotation, graphicGroup, sharedCellFlag, cellName, library,
                     nullptr);
}

StatusInt mdlCell_getElmDscrExtended(MSElementDescrP* cell, MSElementDescrP* tags, const DPoint3d* origin,
                                     const DPoint3d* scale, bool trueScale, const RotMatrix* rotation, int graphicGroup,
                                     int sharedCellFlag, const WChar* cellName, DgnFileP library,
                                     DgnModelRefP targetModel)
{
    return buildCell(cell, tags, origin, scale, trueScale, rotation, graphicGroup, sharedCellFlag, cellName, library,
                     targetModel);
}

StatusInt mdlCell_setRange(MSElementDescrP cell, DgnModelRefP model)
{
    if (!cell)
        return ERROR;
    return mdlElmdscr_validate(cell, model);
}

void dgnhost_resetCellLibraries()
{
    Libraries& l = libs();
    l.attached = nullptr;
    l.attachedPath.clear();
    for (const Library& x : l.open)
        if (dgnStore_isOpen(x.file) && x.file->path == x.path)
            dgnStore_releaseFile(x.file);
    l.open.clear();
    mdlParams_setActiveString(u"", ACTIVEPARAM_CELLLIB);
}

bool mdlCell_isHiddenCell(const ModelIndexItem* cell)
{
    if (!cell || !cell->model || cell->type != DGNMODEL_TYPE_Cell)
        return false;
    // A cell counts as hidden only if the property is exactly "1"; without the property it is
    // visible.
    const WString* hidden = propertyBag_find(cell->model->props, "hidden");
    return hidden && *hidden == u"1";
}

int mdlCell_getLibraryCellCount(DgnFileP library, bool withHidden)
{
    // -1 tells a missing library from one without cells, which gives 0.
    if (!library)
        return -1;
    int count = 0;
    for (const auto& model : library->models)
        if (model->item.type == DGNMODEL_TYPE_Cell && (withHidden || !mdlCell_isHiddenCell(&model->item)))
            ++count;
    return count;
}
