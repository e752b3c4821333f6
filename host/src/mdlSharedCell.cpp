/*
 * Converts between normal cells, shared cell instances and the shared definitions they refer to by
 * name. A definition holds its components in the cell's own coordinates, with origin 0 and an
 * identity matrix; an instance holds only a name, an origin and a matrix. Making a definition
 * therefore applies the inverse of the cell's placement to its components, and dropping an
 * instance applies the instance's placement to copies of the definition's components. Both
 * directions build a header with layoutFrom and fill it through copyComponents.
 */
#include "mdlSharedCell.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dgnStore.h"
#include "mdlCellPrivate.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlModelRef.h"

namespace {

bool is3D(const MSElement* el) { return (el->hdr.dhdr.props & DISPPROP_3d) != 0; }

int typeOf(const MSElement* el) { return el ? (el->ehdr.type & 0xFF) : 0; }

// True when the record has the given type, is graphic and is long enough for the fixed cell
// layout. The cell fields may be read only after this check. elementSize counts 16-bit words,
// hence the factor 2.
bool cellRecord(const MSElement* el, int type)
{
    return el && typeOf(el) == type && (el->ehdr.flags & ELMFLAG_Graphic) &&
           el->ehdr.elementSize * 2 >= (is3D(el) ? sizeof(ElmCell3d) : sizeof(ElmCell2d));
}

// A record of the cell layout of the type: the header's display header and
// fixed part, a new type and flags, no name and no linkages yet.
std::vector<uint8_t> layoutFrom(const MSElement* cell, int type, UInt16 flags)
{
    // A full-size buffer leaves room for the name that cellGeom_setName adds later.
    std::vector<uint8_t> buf(static_cast<size_t>(MAX_ELEMENT_SIZE), 0);
    int fixed = is3D(cell) ? sizeof(ElmCell3d) : sizeof(ElmCell2d);
    std::memcpy(buf.data(), cell, static_cast<size_t>(fixed));
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    el->ehdr.type = static_cast<UInt16>(type);
    el->ehdr.flags = flags;
    el->ehdr.uniqueId = 0;
    el->ehdr.elementSize = static_cast<UInt32>(fixed / 2);
    // An attribute offset equal to the element size means there are no linkages.
    el->ehdr.attrOffset = static_cast<UInt32>(fixed / 2);
    if (is3D(el))
        el->cell3d.nameLength = 0;
    else
        el->cell2d.nameLength = 0;
    return buf;
}

// Copies the components of src (descriptors) below header, each brought by
// A, t.
void copyComponents(MSElementDescrP header, MSElementDescrP src, const double A[9], const DPoint3d& t)
{
    // The same A and t serve at every depth, because nested components are stored in the same
    // coordinates as their header and not relative to it.
    for (MSElementDescrP c = src->h.firstComponent; c; c = c->h.next) {
        std::vector<uint8_t> buf(static_cast<size_t>(MAX_ELEMENT_SIZE), 0);
        std::memcpy(buf.data(), &c->el, static_cast<size_t>(c->el.ehdr.elementSize) * 2);
        MSElement* el = reinterpret_cast<MSElement*>(buf.data());
        el->ehdr.uniqueId = 0;
        cellGeom_transformRecord(el, A, t);
        MSElementDescrP d = nullptr;
        if (mdlElmdscr_new(&d, header, el) != SUCCESS)
            return;
        copyComponents(d, c, A, t);
    }
}

}  // namespace

// Without a file, the active model's file is searched. Both outputs are optional and are written
// only on success.
StatusInt mdlSharedCell_find(ElementId* definitionId, DgnModelRefP* definitionModel, const WChar* cellName,
                             DgnFileP file)
{
    if (!cellName || !cellName[0])
        return ERROR;
    DgnFile* f = file ? file : mdlModelRef_getDgnFile(mdlModelRef_getActive());
    if (!f || !dgnStore_isOpen(f))
        return ERROR;
    DgnModel* model = nullptr;
    ElementRefEntry* def = nullptr;
    if (!cellGeom_findDefinition(f, WString(cellName), &model, &def))
        return ERROR;
    if (definitionId)
        *definitionId = def->el()->ehdr.uniqueId;
    if (definitionModel)
        *definitionModel = model->root.get();
    return SUCCESS;
}

// Builds a single instance record from a cell header, keeping its placement unless a rotation is
// given. The output is written only at the end, so a failure leaves it untouched; it must have
// room for the finished record.
StatusInt mdlSharedCell_fromCellHeader(MSElementP sharedCell, MSElementCP cellHeader, const RotMatrix* rotation)
{
    if (!sharedCell || !cellRecord(cellHeader, ELMTYPE_CellHeader))
        return ERROR;
    std::vector<uint8_t> buf = layoutFrom(cellHeader, ELMTYPE_SharedCell, ELMFLAG_Graphic);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    // An instance has no components of its own, and cellFlags holds its overrides, so it starts
    // with none.
    if (is3D(el))
        el->cell3d.componentWords = 0, el->cell3d.numComponents = 0, el->cell3d.cellFlags = 0;
    else
        el->cell2d.componentWords = 0, el->cell2d.numComponents = 0, el->cell2d.cellFlags = 0;
    // Replaces the rotation but keeps the scale, which is the length of each matrix column. A
    // first column of (0, 2, 0) has length 2, so with an identity rotation it becomes (2, 0, 0).
    if (rotation) {
        double m[9];
        cellGeom_getTransform(cellHeader, m);
        double s[3];
        for (int j = 0; j < 3; ++j)
            s[j] = std::sqrt(m[j] * m[j] + m[3 + j] * m[3 + j] + m[6 + j] * m[6 + j]);
        double r[9];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[3 * i + j] = rotation->form3d[i][j] * s[j];
        cellGeom_setTransform(el, r);
    }
    if (!cellGeom_setName(el, cellGeom_getName(cellHeader)))
        return ERROR;
    std::memcpy(sharedCell, el, static_cast<size_t>(el->ehdr.elementSize) * 2);
    return SUCCESS;
}

// Adds a definition made from the cell unless the file already has one of that name. An existing
// definition is accepted by name alone; its contents are not compared.
StatusInt mdlSharedCell_makeSureDefExists(MSElementDescrP cell, DgnModelRefP model)
{
    if (!cell || !cellRecord(&cell->el, ELMTYPE_CellHeader))
        return ERROR;
    DgnModelRefP target = model ? model : mdlModelRef_getActive();
    DgnFile* file = mdlModelRef_getDgnFile(target);
    if (!file)
        return ERROR;
    WString name = cellGeom_getName(&cell->el);
    if (cellGeom_findDefinition(file, name, nullptr, nullptr))
        return SUCCESS;
    double m[9], inv[9];
    cellGeom_getTransform(&cell->el, m);
    // A cell with a singular matrix cannot be brought back to its own coordinates, so no
    // definition is made from it.
    if (!cellGeom_invert(inv, m))
        return ERROR;
    DPoint3d o = cellGeom_getOrigin(&cell->el);
    // With t = -inv * o, a point p becomes inv * (p - o). For origin (10, 0, 0) and scale 2, x =
    // 14 gives 0.5 * 14 - 5 = 2, and placing it again gives 2 * 2 + 10 = 14.
    DPoint3d t{-(inv[0] * o.x + inv[1] * o.y + inv[2] * o.z), -(inv[3] * o.x + inv[4] * o.y + inv[5] * o.z),
               -(inv[6] * o.x + inv[7] * o.y + inv[8] * o.z)};

    std::vector<uint8_t> buf = layoutFrom(&cell->el, ELMTYPE_SharedCellDef, ELMFLAG_Graphic | ELMFLAG_Complex);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    el->hdr.dhdr.props |= DISPPROP_Invisible;
    cellGeom_setOrigin(el, {0, 0, 0});
    double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    cellGeom_setTransform(el, identity);
    if (!cellGeom_setName(el, name))
        return ERROR;
    MSElementDescrP def = nullptr;
    if (mdlElmdscr_new(&def, nullptr, el) != SUCCESS)
        return ERROR;
    def->h.isHeader = 1;
    // A top-level header is its own owner.
    def->h.owner = def;
    copyComponents(def, cell, inv, t);
    mdlElmdscr_validate(def, target);
    // The definition's own count and words (its layout is the cell's).
    UInt32 words = 0;
    UInt16 count = 0;
    // The count covers direct components only, while the words cover all depths. A 40-word line
    // beside a 50-word nested cell holding a 30-word line gives 2 components and 120 words.
    for (MSElementDescrP c = def->h.firstComponent; c; c = c->h.next) {
        ++count;
        std::vector<MSElementDescrP> stack{c};
        while (!stack.empty()) {
            MSElementDescrP x = stack.back();
            stack.pop_back();
            words += x->el.ehdr.elementSize;
            for (MSElementDescrP y = x->h.firstComponent; y; y = y->h.next)
                stack.push_back(y);
        }
    }
    def->el.complexHdr.componentWords = words;
    def->el.complexHdr.numComponents = count;
    UInt32 pos = mdlElmdscr_addByModelRef(def, target);
    mdlElmdscr_freeAll(&def);
    return pos ? SUCCESS : ERROR;
}

// Each output is optional. The name is emptied before the record is checked, so it is a valid
// empty string even on failure.
StatusInt mdlSharedCell_extract(DPoint3d* origin, DPoint3d* shape, RotMatrix* rotation, DPoint3d* scale,
                                SCOverride* overrides, WChar* name, int nameSize, MSElementCP sharedCell,
                                DgnModelRefP model)
{
    (void)model;
    if (name && nameSize > 0)
        name[0] = 0;
    if (!cellRecord(sharedCell, ELMTYPE_SharedCell))
        return ERROR;
    if (origin)
        *origin = cellGeom_getOrigin(sharedCell);
    if (shape) {
        const DRange3dRec& r = sharedCell->hdr.dhdr.range;
        *shape = {r.highX - r.lowX, r.highY - r.lowY, r.highZ - r.lowZ};
    }
    double m[9];
    cellGeom_getTransform(sharedCell, m);
    cellGeom_scaleAndRotation(m, scale, rotation ? &rotation->form3d[0][0] : nullptr);
    if (overrides)
        overrides->flags = is3D(sharedCell) ? sharedCell->cell3d.cellFlags : sharedCell->cell2d.cellFlags;
    if (name && nameSize > 0) {
        WString n = cellGeom_getName(sharedCell);
        size_t k = 0;
        // Keeps one place for the terminator, so a long name is cut: with nameSize 4, "DOOR" comes
        // out as "DOO".
        for (; k < n.size() && k + 1 < static_cast<size_t>(nameSize); ++k)
            name[k] = n[k];
        name[k] = 0;
    }
    return SUCCESS;
}

// ---- dropping an instance to a normal cell ----------------------------------------

namespace {

// The instance's overridden values written into each placed element.
void applyOverrides(MSElementDescrP descriptor, const MSElement& instance, UInt16 overrides)
{
    for (MSElementDescrP c = descriptor->h.firstComponent; c; c = c->h.next) {
        if (overrides & SCOVERRIDE_Level)
            c->el.ehdr.level = instance.ehdr.level;
        if (overrides & SCOVERRIDE_Color)
            c->el.hdr.dhdr.color = instance.hdr.dhdr.color;
        if (overrides & SCOVERRIDE_Weight)
            c->el.hdr.dhdr.weight = instance.hdr.dhdr.weight;
        if (overrides & SCOVERRIDE_Style)
            c->el.hdr.dhdr.style = instance.hdr.dhdr.style;
        applyOverrides(c, instance, overrides);
    }
}

}  // namespace

// Builds the normal cell in memory only and leaves the model unchanged. On success the caller owns
// the descriptor and must free it; on failure *normalCell is null.
StatusInt mdlSharedCell_toNormalCell(MSElementDescrP* normalCell, UInt32 filePos, DgnModelRefP model)
{
    if (!normalCell)
        return ERROR;
    *normalCell = nullptr;
    DgnModelRefP source = model ? model : mdlModelRef_getActive();
    MSElement instance;
    if (mdlElement_read(&instance, source, filePos) != SUCCESS || !cellRecord(&instance, ELMTYPE_SharedCell))
        return ERROR;
    DgnModel* definitionModel = nullptr;
    ElementRefEntry* definition = nullptr;
    DgnFile* file = mdlModelRef_getDgnFile(source);
    if (!file || !cellGeom_findDefinition(file, cellGeom_getName(&instance), &definitionModel, &definition))
        return ERROR;
    MSElementDescrP elements = nullptr;
    if (!mdlElmdscr_read(&elements, definition->filePos, definitionModel->root.get(), 0, nullptr))
        return ERROR;

    std::vector<uint8_t> buf = layoutFrom(&instance, ELMTYPE_CellHeader, ELMFLAG_Graphic | ELMFLAG_Complex);
    MSElement* el = reinterpret_cast<MSElement*>(buf.data());
    // layoutFrom copied the instance's flags, so they are saved here and then cleared, as in a
    // normal cell they would no longer mean overrides.
    UInt16 overrides = is3D(el) ? el->cell3d.cellFlags : el->cell2d.cellFlags;
    if (is3D(el))
        el->cell3d.cellFlags = 0;
    else
        el->cell2d.cellFlags = 0;
    MSElementDescrP cell = nullptr;
    if (!cellGeom_setName(el, cellGeom_getName(&instance)) || mdlElmdscr_new(&cell, nullptr, el) != SUCCESS) {
        mdlElmdscr_freeAll(&elements);
        return ERROR;
    }
    cell->h.isHeader = 1;
    cell->h.owner = cell;
    double m[9];
    cellGeom_getTransform(&instance, m);
    // The instance's matrix and origin take the components from definition coordinates to their
    // place in the model. They are copies, so the definition's descriptor can be freed next.
    copyComponents(cell, elements, m, cellGeom_getOrigin(&instance));
    mdlElmdscr_freeAll(&elements);
    // Runs after the copy, since it writes into the placed components, and before the validation
    // of the finished cell.
    applyOverrides(cell, instance, overrides);
    mdlElmdscr_validate(cell, source);
    *normalCell = cell;
    return SUCCESS;
}

// Writes the normal cell in place of the instance at filePos and returns the position given by the
// rewrite, or 0 when the cell could not be built.
UInt32 mdlSharedCell_dropToNormalCell(UInt32 filePos, DgnModelRefP model)
{
    MSElementDescrP cell = nullptr;
    if (mdlSharedCell_toNormalCell(&cell, filePos, model) != SUCCESS)
        return 0;
    UInt32 position = mdlElmdscr_rewriteByModelRef(cell, filePos, model ? model : mdlModelRef_getActive());
    mdlElmdscr_freeAll(&cell);
    return position;
}
