// Element records: reading and setting header fields, and adding, reading,
// rewriting and deleting elements of a model.
//
// Every function that takes an element reads it within its own size
// (elementSize words); a null element gives the failure named.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// The element type (the low byte of word 0); 0 for null.
int mdlElement_getType(MSElementCP element);
// The element's size in bytes (elementSize x 2); 0 for null.
int mdlElement_size(MSElementCP element);
// The element id; 0 for null.
UInt64 mdlElement_getID(MSElementCP element);
// Header fields (each out may be null): level, graphic group, class, and the
// locked, invisible and hole bits. A non-graphic element has no graphic
// group, class or display bits (they read as 0). ERROR for null.
StatusInt mdlElement_getProperties(MSElementCP element, UInt32* level, UInt32* graphicGroup, int* elementClass,
                                   bool* locked, bool* invisible, bool* hole);
// Sets each given field; the display fields only on a graphic element.
StatusInt mdlElement_setProperties(MSElementP element, const UInt32* level, const UInt32* graphicGroup,
                                   const int* elementClass, const bool* locked, const bool* invisible,
                                   const bool* hole);
// Colour, weight and line style of a graphic element; ERROR otherwise.
StatusInt mdlElement_getSymbology(UInt32* color, UInt32* weight, Int32* style, MSElementCP element);
StatusInt mdlElement_setSymbology(MSElementP element, const UInt32* color, const UInt32* weight, const Int32* style);

// A zeroed element of a type: header, display header for the graphic types
// (3-D bit set when is3D), and a body of the type's fixed size (the
// ELMBODY_* sizes of the type, 2-D or 3-D); no linkages. ERROR for a null
// out or an unknown type.
StatusInt mdlElement_init(MSElementP element, int type, bool is3D);
// Sets elementSize (and the attribute offset to the same value when there
// are no linkages). ERROR when words is below 16 or above MAX_ELEMENT_WORDS.
StatusInt mdlElement_setSize(MSElementP element, int words, bool hasLinkages);
// The fixed record size (bytes) of a type (3-D or 2-D) as the host allocates
// it: the sizes of the host's memory table; 0 for a type without one.
int mdlElement_fixedSize(int type, bool is3D);
// The range of an element's geometry from its body (points, origins and
// extents of the types with geometry); false when the type carries none.
bool mdlElement_computeRange(MSElementCP element, DRange3dRec* range);

// The range kept in the element's display header; ERROR for null or a
// non-graphic element.
StatusInt mdlElement_extractRange(DRange3d* range, MSElementCP element);

// ---- fill ---------------------------------------------------------------------------
// A closed element (shape, complex shape, ellipse, closed B-spline curve) may
// be filled: its fill linkage (LINKAGEID_Fill, FillLinkage) holds the fill
// colour. The colour of a filled element; ERROR when it is not filled.
StatusInt mdlElement_getFillColor(UInt32* color, MSElementCP element);
// Fills the element with the colour (an earlier fill is replaced). ERROR for
// an element that cannot be filled or would grow beyond MAX_ELEMENT_WORDS;
// the buffer must hold MAX_ELEMENT_SIZE bytes.
StatusInt mdlElement_setFillColor(MSElementP element, UInt32 color);
// Removes the fill; ERROR when the element was not filled.
StatusInt mdlElement_stripFill(MSElementP element);

// ---- in a model ---------------------------------------------------------------------
// Adds the element to the active model (mdlElement_addByModelRef to another
// model): a new id when its id is 0 or already used, the time of the change
// as its last-modified time; the element is updated with both. Returns the
// new file position, 0 when refused (null, bad sizes, no model, read-only).
UInt32 mdlElement_add(MSElementP element);
UInt32 mdlElement_addByModelRef(MSElementP element, DgnModelRefP model);
// Rewrites the element at the file position of the active model with the
// new record (the id stays the element's). The old element (may be null) is
// not used. Returns the position, 0 when refused.
UInt32 mdlElement_rewrite(MSElementP newElement, MSElementCP oldElement, UInt32 filePos);
UInt32 mdlElement_rewriteByModelRef(MSElementP newElement, UInt32 filePos, DgnModelRefP model);
// Reads the one element record at the position (a component alone). ERROR
// when there is none; the buffer must hold MAX_ELEMENT_SIZE bytes.
StatusInt mdlElement_read(MSElementP element, DgnModelRefP model, UInt32 filePos);
// Deletes the element at the position of the active model (its deleted bit
// is set; positions do not change). The element argument is not used.
// ERROR when there is none.
StatusInt mdlElement_undoableDelete(MSElementP element, UInt32 filePos, bool display);
StatusInt mdlElement_deleteByModelRef(UInt32 filePos, DgnModelRefP model);
