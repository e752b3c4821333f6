/*
 * Reads and edits cell header elements in place: name, placement, region parameters and component
 * levels. A name follows the fixed part of the record, whose length depends on whether the element
 * is 2-D or 3-D, and attribute linkages follow the name. Element sizes and offsets count 16-bit
 * words, so they are doubled to compare with bytes. Renaming therefore moves the linkages and
 * updates both the size and the attribute offset.
 */
#include "mdlCell.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "mdlCellPrivate.h"
#include "mdlLinkage.h"

namespace {

bool isCell(MSElementCP el)
{
    // The low byte of the type holds the element type. The size test makes sure that at least the
    // 2-D fixed part is there to read.
    return el && (el->ehdr.type & 0xFF) == ELMTYPE_CellHeader && el->ehdr.elementSize * 2 >= sizeof(ElmCell2d);
}

bool is3D(MSElementCP el) { return (el->hdr.dhdr.props & DISPPROP_3d) != 0; }
int fixedBytes(MSElementCP el) { return is3D(el) ? sizeof(ElmCell3d) : sizeof(ElmCell2d); }
UInt16 nameUnits(MSElementCP el) { return is3D(el) ? el->cell3d.nameLength : el->cell2d.nameLength; }

// Words before the linkages. An attribute offset of 0, or one beyond the element, means there are
// none and the whole element is body.
UInt32 bodyWords(MSElementCP el)
{
    UInt32 size = el->ehdr.elementSize;
    UInt32 at = el->ehdr.attrOffset;
    return at == 0 || at > size ? size : at;
}

}  // namespace

StatusInt mdlCell_extractName(WChar* name, int nameSize, MSElementCP element)
{
    // Terminated before the check, so that a failing call hands back an empty name.
    if (name && nameSize > 0)
        name[0] = 0;
    if (!isCell(element))
        return ERROR;
    if (!name || nameSize < 1)
        return SUCCESS;
    int units = nameUnits(element);
    int start = fixedBytes(element);
    int limit = static_cast<int>(bodyWords(element)) * 2;
    int n = 0;
    // Stops at the stored length, at the buffer's last place, kept for the terminator, or at the
    // body's end. A nameSize of 4 yields at most 3 characters.
    for (; n < units && n < nameSize - 1 && start + 2 * n + 2 <= limit; ++n)
        std::memcpy(&name[n], element->bytes + start + 2 * n, 2);
    name[n] = 0;
    return SUCCESS;
}

StatusInt mdlCell_extract(DPoint3d* origin, DPoint3d* shape, double* rotation, DPoint3d* scale, WChar* name,
                          int nameSize, MSElementCP element)
{
    if (!isCell(element))
        return ERROR;
    if (origin)
        *origin = cellGeom_getOrigin(element);
    if (shape) {
        const DRange3dRec& r = element->hdr.dhdr.range;
        *shape = {r.highX - r.lowX, r.highY - r.lowY, r.highZ - r.lowZ};
    }
    double m[9];
    cellGeom_getTransform(element, m);
    cellGeom_scaleAndRotation(m, scale, rotation);
    return mdlCell_extractName(name, nameSize, element);
}

StatusInt mdlCell_setName(MSElementP element, const WChar* name)
{
    if (!isCell(element))
        return ERROR;
    int units = 0;
    while (name && name[units])
        ++units;
    UInt32 size = element->ehdr.elementSize;
    UInt32 body = bodyWords(element);
    // The linkages are saved first because a longer name is written over the place where they
    // stand.
    std::vector<UInt16> linkages(element->buf + body, element->buf + size);
    UInt32 newBody = static_cast<UInt32>(fixedBytes(element) / 2 + units);
    // Tested before the first write, so a name that is too long leaves the element unchanged.
    if (newBody + linkages.size() > static_cast<size_t>(MAX_ELEMENT_WORDS) || units > 0xFFFF)
        return ERROR;
    if (is3D(element))
        element->cell3d.nameLength = static_cast<UInt16>(units);
    else
        element->cell2d.nameLength = static_cast<UInt16>(units);
    if (units)
        std::memcpy(element->bytes + fixedBytes(element), name, static_cast<size_t>(units) * 2);
    if (!linkages.empty())
        std::memcpy(element->buf + newBody, linkages.data(), linkages.size() * 2);
    element->ehdr.elementSize = newBody + static_cast<UInt32>(linkages.size());
    // Without linkages the offset equals the element size, which bodyWords again reads as a body
    // without linkages.
    element->ehdr.attrOffset = newBody;
    return SUCCESS;
}

bool mdlCell_isAssociativeRegion(MSElementCP element)
{
    return isCell(element) && (element->cell3d.cellFlags & CELLFLAG_AssocRegion);
}

StatusInt mdlCell_getRegionParams(RegionParams* params, MSElementCP element)
{
    if (!mdlCell_isAssociativeRegion(element))
        return ERROR;
    int words = 0;
    const LinkageHeader* h = mdlLinkage_find(element, LINKAGEID_RegionParams, &words);
    // The length in words includes the two header words, which are taken off before comparing
    // bytes.
    if (!h || (words - 2) * 2 < static_cast<int>(sizeof(RegionParams)))
        return ERROR;
    if (params)
        std::memcpy(params, reinterpret_cast<const UInt16*>(h) + 2, sizeof(RegionParams));
    return SUCCESS;
}

namespace {
void setComponentLevels(MSElementDescrP first, UInt32 level)
{
    for (MSElementDescrP d = first; d; d = d->h.next) {
        d->el.ehdr.level = level;
        setComponentLevels(d->h.firstComponent, level);
    }
}
}  // namespace

StatusInt mdlCell_fixLevels(MSElementDescrP cell)
{
    if (!cell || !isCell(&cell->el))
        return ERROR;
    // Components at every depth take the header's level; the header itself is not altered.
    setComponentLevels(cell->h.firstComponent, cell->el.ehdr.level);
    return SUCCESS;
}
