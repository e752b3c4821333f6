/*
 * Answers questions about a whole element descriptor: times, levels, symbology and the position of
 * a component. Several functions walk the descriptor's tree through tlElm_modifyElementDescr with
 * a small callback, whose void pointer carries a struct holding the running state. The offset
 * functions belong together: a table is built by one walk, searched by id and then freed, while
 * tlElmdscr_componentOffset counts its way to one component without a table.
 */
#include "tlElmdscr.h"

#include <algorithm>
#include <iterator>

#include "tlElm.h"
#include "tlLevel.h"

#include "dlmSystem.h"
#include "elementRef.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"

double tlElmdscr_getLastModifiedTime(const MSElementDescr* descriptor)
{
    if (!descriptor)
        return 0.0;
    if (mdlElement_getType(&descriptor->el) != ELMTYPE_CellHeader)
        return descriptor->el.ehdr.lastModified;
    // The cell header's own time is left out, and only direct components are looked at, so a cell
    // without components gives 0.0.
    double latest = 0.0;
    for (const MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
        if (c->el.ehdr.lastModified > latest)
            latest = c->el.ehdr.lastModified;
    return latest;
}

namespace {

// Types without a level of their own for the used levels: B-spline poles
// (21) and knots (26) and the types 38, 39 and 101.
constexpr int UNUSED_LEVEL_TYPES[] = {ELMTYPE_BsplinePole, ELMTYPE_BsplineKnot, 38, 39, 101};
// Types whose symbology a solid does not take: those and cell headers and
// shared-cell definitions.
constexpr int NO_SYMBOLOGY_TYPES[] = {
    ELMTYPE_CellHeader, ELMTYPE_BsplinePole, ELMTYPE_BsplineKnot, ELMTYPE_SharedCellDef, 38, 39, 101};

template <size_t N>
bool typeIn(int type, const int (&types)[N])
{
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

struct UsedLevels
{
    BitMask* mask;
};

// Returns 0 in both cases so that the walk goes on. An element whose level has no code in the
// model is passed over and does not fail the walk.
int markUsedLevel(MSElement* el, void* arg, DgnModelRef* model, MSElementDescr*)
{
    if (typeIn(mdlElement_getType(el), UNUSED_LEVEL_TYPES))
        return 0;
    UInt32 code = 0;
    if (tlLevel_getCodeFromId(&code, model, el->ehdr.level) == TLLIB_SUCCESS)
        tlLevel_setLevelMask(code, static_cast<UsedLevels*>(arg)->mask, TLLEVEL_MASK_SET);
    return 0;
}

// Walks the header's own tree (its chain cut for the walk).
int walkTree(MSElementDescr* header, DgnModelRef* model, TLELM_ModifyCallback callback, void* arg)
{
    // With the link left in place the walk could run on into the elements after the header. It is
    // put back whatever the walk returns, since the chain belongs to the caller.
    MSElementDescr* rest = header->h.next;
    header->h.next = nullptr;
    int result = tlElm_modifyElementDescr(&header, model, 0, callback, arg);
    header->h.next = rest;
    return result;
}

struct OffsetTable
{
    UInt64* ids;
    int room;
    int stored;
};

int storeId(MSElement* el, void* arg, DgnModelRef*, MSElementDescr*)
{
    auto* table = static_cast<OffsetTable*>(arg);
    // Ids beyond the room are dropped, so a walk that meets more elements than were counted does
    // not write past the table.
    if (table->stored < table->room)
        table->ids[table->stored++] = el->ehdr.uniqueId;
    return 0;
}

struct OffsetSearch
{
    UInt64 id;
    int visited;
};

int countUntilId(MSElement* el, void* arg, DgnModelRef*, MSElementDescr*)
{
    auto* search = static_cast<OffsetSearch*>(arg);
    if (el->ehdr.uniqueId == search->id)
        return 2;  // found: stops the walk
    ++search->visited;
    return 0;
}

}  // namespace

int tlElmdscr_getUsedLevels(BitMask* mask, MSElementDescr* descriptor, DgnModelRef* model)
{
    if (!mask || !descriptor)
        return TLLIB_ERROR;
    UsedLevels used{mask};
    tlElm_modifyElementDescr(&descriptor, model, 0, markUsedLevel, &used);
    return TLLIB_SUCCESS;
}

int tlElmdscr_getSymbology(UInt32* colour, UInt32* weight, Int32* style, MSElementDescr* descriptor, DgnModelRef* model,
                           int)
{
    if (!descriptor)
        return TLLIB_ERROR;
    // The descriptor's own element stays the source when it is no solid cell or when none of the
    // components qualifies.
    const MSElement* source = &descriptor->el;
    if (mdlElement_getType(source) == ELMTYPE_CellHeader && mdlElmdscr_isSolid(descriptor, model))
        for (MSElementDescr* c = descriptor->h.firstComponent; c; c = c->h.next)
            if (!typeIn(mdlElement_getType(&c->el), NO_SYMBOLOGY_TYPES) &&
                !(c->el.hdr.dhdr.props & DISPPROP_Invisible)) {
                source = &c->el;
                break;
            }
    UInt32 c = 0, w = 0;
    Int32 s = 0;
    mdlElement_getSymbology(&c, &w, &s, source);
    if (colour)
        *colour = c;
    if (weight)
        *weight = w;
    if (style)
        *style = s;
    return TLLIB_SUCCESS;
}

void tlElmdscr_setProperties(MSElementDescr** descriptor, const UInt32* level, const UInt32* graphicGroup,
                             const int* elementClass, const int* locked, const int* newElement, const int* modified,
                             const int* viewIndependent, const int* hole)
{
    if (!descriptor || !*descriptor)
        return;
    // The host takes pointers to bool where the callers give pointers to int. Each given value is
    // turned into a bool (2 becomes true) and a null pointer stays null, so that a property not
    // given is still told apart from one given as false.
    bool flags[5];
    const int* given[5] = {locked, newElement, modified, viewIndependent, hole};
    const bool* passed[5];
    for (int i = 0; i < 5; ++i) {
        flags[i] = given[i] && *given[i] != 0;
        passed[i] = given[i] ? &flags[i] : nullptr;
    }
    mdlElmdscr_setProperties(*descriptor, level, graphicGroup, elementClass, passed[0], passed[1], passed[2], passed[3],
                             passed[4]);
}

int tlElmdscr_display(MSElementDescr* descriptor, DgnModelRef* model, int drawMode)
{
    if (!descriptor)
        return TLLIB_ERROR;
    mdlElmdscr_display(descriptor, model, drawMode);
    return TLLIB_SUCCESS;
}

// ---- component offsets ---------------------------------------------------------------

int tlElmdscr_buildOffsetFromIDMap(MSElementDescr* descriptor, UInt64** table, int* count, DgnModelRef* model)
{
    if (!tlElm_isComplexHeader(descriptor) || !table || !count || !model)
        return TLLIB_ERROR;
    int components = elementRef_getComponentCount(descriptor->h.elementRef);
    if (components == 0)
        return TLLIB_ERROR;
    *count = components;
    *table = static_cast<UInt64*>(dlmSystem_mdlCalloc(static_cast<size_t>(components) + 1, sizeof(UInt64)));
    if (!*table)
        return TLLIB_ERROR;
    // The extra place is for the header, which the walk meets as well: 3 components give room for
    // 4 ids.
    OffsetTable offsets{*table, components + 1, 0};
    int result = walkTree(descriptor, model, storeId, &offsets);
    *count = offsets.stored;
    return result;
}

int tlElmdscr_getOffsetFromIDMap(UInt64 elementId, const UInt64* table, int count, int start)
{
    if (elementId == 0 || !table)
        return 0;
    // A negative start counts as 0. Starting one past the last hit finds a further place with the
    // same id.
    for (int i = start < 0 ? 0 : start; i < count; ++i)
        if (table[i] == elementId)
            return i;
    return 0;
}

int tlElmdscr_freeOffsetFromIDMap(UInt64** table, int* count)
{
    if (!table || !count)
        return TLLIB_ERROR;
    dlmSystem_mdlFree(*table);
    *table = nullptr;
    *count = 0;
    return TLLIB_SUCCESS;
}

int tlElmdscr_componentOffset(MSElementDescr* header, MSElementDescr* component, DgnModelRef* model)
{
    if (!header || !component)
        return -1;
    OffsetSearch search{component->el.ehdr.uniqueId, 0};
    // The callback ends the walk with 2 at the wanted id, so another result means that it was not
    // met. For a header followed by A and B, the header gives 0, A gives 1 and B gives 2.
    return walkTree(header, model, countUntilId, &search) == 2 ? search.visited : -1;
}
