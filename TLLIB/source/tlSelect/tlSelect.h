// tlSelect: the host's selection set, by file position and model, by
// element reference, and by parallel arrays of positions and models.
// Results: 0 success, 0x8000 failure; host statuses pass through unchanged.
#pragma once
#include "msElement.h"
#include "tlTypes.h"

struct DgnModelRef;

// Adds (removes) the element at the position of the model; display: redraw
// it highlighted (plain). The host's status.
int tlSelect_addElement(UInt32 filePos, DgnModelRef* model, bool display);
int tlSelect_removeElement(UInt32 filePos, DgnModelRef* model, bool display);
bool tlSelect_isElementSelected(UInt32 filePos, DgnModelRef* model);
// The same by element reference (the flag is not used). The host's status.
int tlSelect_addByElementRef(ElementRef element, DgnModelRef* model, bool ignored);
int tlSelect_removeByElementRef(ElementRef element, DgnModelRef* model, bool ignored);
// True when the selection set is active and holds the element.
bool tlSelect_isElementRefSelected(ElementRef element, DgnModelRef* model);
// Adds (add) or removes every element of the parallel arrays, each host
// call without display; what a single element gives is not looked at. 0;
// 0x8000 for a missing array or a count below 1, the selection set then
// as it was.
int tlSelect_setElements(const UInt32* filePositions, DgnModelRef* const* models, int count, bool add);
