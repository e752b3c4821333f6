// tlElmdscr: descriptor-wide values.
#pragma once
#include "tlTypes.h"

struct MSElementDescr;

// A cell header: the latest last-modified time among its direct components;
// any other element: its own; 0 for null.
double tlElmdscr_getLastModifiedTime(const MSElementDescr* descriptor);

struct BitMask;
struct DgnModelRef;

// Sets the bit of the level code of every element of the descriptor
// (headers included) that is not of types 21, 26, 38, 39 or 101. 0; 0x8000
// for a null mask or descriptor.
int tlElmdscr_getUsedLevels(BitMask* mask, MSElementDescr* descriptor, DgnModelRef* model);
// The header's colour, weight and style; a solid's (a cell of a solid body)
// are those of its first component that is shown and not of types 2, 21, 26,
// 34, 38, 39 or 101. 0; 0x8000 for null. The number is not used.
int tlElmdscr_getSymbology(UInt32* colour, UInt32* weight, Int32* style, MSElementDescr* descriptor, DgnModelRef* model,
                           int ignored);
// Sets each given property on every element of the descriptor; a flag is
// true when non-zero.
void tlElmdscr_setProperties(MSElementDescr** descriptor, const UInt32* level, const UInt32* graphicGroup,
                             const int* elementClass, const int* locked, const int* newElement, const int* modified,
                             const int* viewIndependent, const int* hole);
// Draws the descriptor (DRAW_MODE_*); 0, 0x8000 for null.
int tlElmdscr_display(MSElementDescr* descriptor, DgnModelRef* model, int drawMode);

// ---- component offsets ---------------------------------------------------------------
// The table of a complex element: the ids of its elements met in a walk with
// headers (header first), so that an id's index is its component offset.
// Room for the header's component count plus one ids; *count the ids stored.
// The caller frees it with tlElmdscr_freeOffsetFromIDMap. 0x8000 when the
// descriptor is no complex header, for a missing argument, a component count
// of 0 or no memory; otherwise the walk's result.
int tlElmdscr_buildOffsetFromIDMap(MSElementDescr* descriptor, UInt64** table, int* count, DgnModelRef* model);
// The first index at or after start that holds the id; 0 when there is none,
// for id 0 and a null table (so the header's own id, at index 0, gives 0 as
// an id not found does).
int tlElmdscr_getOffsetFromIDMap(UInt64 elementId, const UInt64* table, int count, int start);
// Frees the table; 0x8000 for null arguments.
int tlElmdscr_freeOffsetFromIDMap(UInt64** table, int* count);
// The number of elements met (headers included, header first) before the
// one with the component's id; -1 when it is not met or for null.
int tlElmdscr_componentOffset(MSElementDescr* header, MSElementDescr* component, DgnModelRef* model);
