/*
 * Copies line profiles and cap symbology out of and into a multiline element in memory. Each call
 * goes through an index check that first confirms the element's type and size, and returns ERROR
 * without touching anything if it fails.
 */
#include "mdlMline.h"

#include "mdlElement.h"

namespace {

// The size test comes before any access to the mline fields, so an element too short to hold them
// is refused.
bool isMline(MSElementCP el)
{
    return el && mdlElement_getType(el) == ELMTYPE_MultiLine && mdlElement_size(el) >= ELMOFF_MlinePoints;
}

// numLines comes from the element itself, so the index is also held below MLINE_MAX_LINES. With
// numLines 3, indexes 0 to 2 pass.
bool lineIndexOk(MSElementCP el, int index)
{
    return isMline(el) && index >= 0 && index < el->mline.numLines && index < MLINE_MAX_LINES;
}

bool capIndexOk(MSElementCP el, int capIndex) { return isMline(el) && capIndex >= 0 && capIndex < MLINE_NUM_CAPS; }

}  // namespace

StatusInt mdlMline_getLineDef(MlineProfile* profile, MSElementCP element, int index)
{
    if (!profile || !lineIndexOk(element, index))
        return ERROR;
    *profile = element->mline.lines[index];
    return SUCCESS;
}

// Overwrites an existing line; numLines is not changed, so this cannot add one.
StatusInt mdlMline_setLineDef(MSElementP element, const MlineProfile* profile, int index)
{
    if (!profile || !lineIndexOk(element, index))
        return ERROR;
    element->mline.lines[index] = *profile;
    return SUCCESS;
}

StatusInt mdlMline_getCapDef(MlineSymbology* cap, MSElementCP element, int capIndex)
{
    if (!cap || !capIndexOk(element, capIndex))
        return ERROR;
    *cap = element->mline.caps[capIndex];
    return SUCCESS;
}

StatusInt mdlMline_setCapDef(MSElementP element, const MlineSymbology* cap, int capIndex)
{
    if (!cap || !capIndexOk(element, capIndex))
        return ERROR;
    element->mline.caps[capIndex] = *cap;
    return SUCCESS;
}
