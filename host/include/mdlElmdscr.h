// Element descriptors (MSElementDescr): chains of element records in which
// a header carries its components. Descriptors are allocated by the host
// with room for their own element (never copy one by value) and freed with
// mdlElmdscr_freeAll.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// A new descriptor holding a copy of the element. With a header, the new
// descriptor becomes the header's last component (the header is marked a
// header). ERROR for a null out or element.
StatusInt mdlElmdscr_new(MSElementDescrP* out, MSElementDescrP header, MSElementCP element);
// Appends a component (the descriptor and the rest of its chain) to the
// header; ERROR for null.
StatusInt mdlElmdscr_appendDscr(MSElementDescrP header, MSElementDescrP component);
// A new component holding a copy of the element appended to the header.
StatusInt mdlElmdscr_appendElement(MSElementDescrP header, MSElementCP element);
// Appends the descriptor (with the rest of its chain) at the end of the
// chain; ERROR for null.
StatusInt mdlElmdscr_addToChain(MSElementDescrP chain, MSElementDescrP descriptor);
// Frees the descriptor, its components and the rest of its chain; nulls it.
void mdlElmdscr_freeAll(MSElementDescrP* descriptor);
// A copy of the descriptor with its components (not the rest of its chain);
// the single form copies the element alone.
StatusInt mdlElmdscr_duplicate(MSElementDescrP* out, MSElementDescrP descriptor);
StatusInt mdlElmdscr_duplicateSingle(MSElementDescrP* out, MSElementDescrP descriptor);
// Replaces the descriptor's element by a copy of the record (the descriptor
// may move: *descriptor is updated, links around it too).
StatusInt mdlElmdscr_replaceElement(MSElementDescrP* descriptor, MSElementCP element);

// Calls the function for the descriptor's elements, in pre-order: headers
// with ELMDSCR_OP_Headers, components with ELMDSCR_OP_Components, and the
// rest of the chain with ELMDSCR_OP_Chain. A nonzero result stops the walk
// and is returned; 0 otherwise.
constexpr int ELMDSCR_OP_Headers = 1;
constexpr int ELMDSCR_OP_Components = 2;
constexpr int ELMDSCR_OP_Chain = 4;
constexpr int ELMDSCR_OP_All = 7;
typedef int (*ElmdscrOperationFunc)(MSElementDescrP descriptor, void* userArg);
int mdlElmdscr_operation(MSElementDescrP descriptor, ElmdscrOperationFunc func, void* userArg, int what);
// The number of elements of the descriptor (headers and components, not the
// rest of the chain); 0 for null.
int mdlElmdscr_numElements(MSElementDescrP descriptor);

// Makes the descriptor consistent for the model: header flags (complex
// header, component bits), component counts and words of the complex types,
// a header's range from its components; the descriptor's model is set and
// it is marked valid. ERROR for null.
StatusInt mdlElmdscr_validate(MSElementDescrP descriptor, DgnModelRefP model);

// ---- in a model ---------------------------------------------------------------------
// Reads the element at the position with its components; a position of a
// component reads its outermost complex element. Returns the position of
// the element read (0 when none); *nextFilePos (may be null) gets the
// position of the next top-level element (the end of the model after the
// last). The options are not used.
UInt32 mdlElmdscr_read(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, int options, UInt32* nextFilePos);
// The same, with the elements of a reference brought into the master's
// coordinates (mdlRefFile_getTransformToMaster).
UInt32 mdlElmdscr_readToMaster(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, int options,
                               UInt32* nextFilePos);
// Adds the descriptor (validated first) to the active model, or another
// model; its elements get ids and positions, which are written back into
// the descriptor (and its element references set). Returns the position of
// its first element, 0 when refused.
UInt32 mdlElmdscr_add(MSElementDescrP descriptor);
UInt32 mdlElmdscr_addByModelRef(MSElementDescrP descriptor, DgnModelRefP model);
// Rewrites the element at the position (active model, or another) with the
// new descriptor: the header keeps its id and position, components with the
// id of an old component keep theirs, the others are added. The old
// descriptor is not used. Returns the position, 0 when refused.
UInt32 mdlElmdscr_rewrite(MSElementDescrP newDescriptor, MSElementDescrP oldDescriptor, UInt32 filePos);
UInt32 mdlElmdscr_rewriteByModelRef(MSElementDescrP newDescriptor, UInt32 filePos, DgnModelRefP model);
// Deletes the element at the position with its components (active model).
StatusInt mdlElmdscr_undoableDelete(MSElementDescrP descriptor, UInt32 filePos, bool display);

// The host's body tests: a solid (type 19, or a cell whose flags mark a
// solid body) and a sheet body (type 18, or a cell marked a sheet body).
bool mdlElmdscr_isSolid(MSElementDescrP descriptor, DgnModelRefP model);
bool mdlElmdscr_isSheet(MSElementDescrP descriptor, DgnModelRefP model);

// ---- properties, fill, display ---------------------------------------------------------
// Sets each given property on every element of the descriptor (headers and
// components, not the rest of the chain): level, graphic group and class,
// and the flags locked, new, modified, view independent and hole (a flag
// not given is not changed; the display fields only on graphic elements).
// ERROR for null.
StatusInt mdlElmdscr_setProperties(MSElementDescrP descriptor, const UInt32* level, const UInt32* graphicGroup,
                                   const int* elementClass, const bool* locked, const bool* newElement,
                                   const bool* modified, const bool* viewIndependent, const bool* hole);
// Fills the descriptor's element in its own colour (an element already
// filled keeps its fill colour), or strips its fill; the descriptor may move
// (*descriptor is updated). ERROR for an element that cannot be filled, and
// for stripping an element that is not filled.
StatusInt mdlElmdscr_addFill(MSElementDescrP* descriptor);
StatusInt mdlElmdscr_stripFill(MSElementDescrP* descriptor);
// Draw modes of mdlElmdscr_display.
constexpr int DRAW_MODE_Normal = 0;
constexpr int DRAW_MODE_Erase = 1;
constexpr int DRAW_MODE_Hilite = 2;
constexpr int DRAW_MODE_TempDraw = 3;   // a temporary drawing: what dynamics show at the cursor
constexpr int DRAW_MODE_TempErase = 4;  // a temporary drawing taken away again
// Draws the descriptor (with the rest of its chain) in the views; the
// stand-in records it in the display log. ERROR for null.
StatusInt mdlElmdscr_display(MSElementDescrP descriptor, DgnModelRefP model, int drawMode);

// ---- geometry --------------------------------------------------------------------------
// Strokes the descriptor's element into points (a heap array freed with
// dlmSystem_mdlFree; the count in *numPoints): a line's two points, the
// vertices of a line string, shape, curve or point string, an arc or
// ellipse in chords that stray at most the tolerance from the curve (a
// tolerance of 0 or less: 1), and the components of a complex chain or shape
// one after the other (a component starting where the one before ended does
// not repeat that point). ERROR for null arguments and for elements without
// such geometry (cells, texts, ...), with no array.
StatusInt mdlElmdscr_stroke(DPoint3d** points, int* numPoints, MSElementDescrP descriptor, double tolerance);
// A grouped hole: an unnamed cell whose first component is the solid
// boundary (hole bit clear) and whose others are holes (hole bit set). The
// new descriptor in *out holds copies of the solid element and of every
// descriptor of the holes' chain (the caller keeps and frees its own), made
// a solid and holes; it is validated without model. ERROR for a null out,
// solid or holes.
StatusInt mdlElmdscr_createShapeWithHoles(MSElementDescrP* out, MSElementDescrP solid, MSElementDescrP holes);
// True for a grouped hole as made above: a cell header with at least two
// components, the first with the hole bit clear, the others with it set.
bool mdlElmdscr_isGroupedHole(MSElementDescrP descriptor);
// Transforms every element of the descriptor (components included, not the
// rest of the chain): points and origins by the transform, lengths by the
// length of its first column, orientations by its rotation; ranges are
// computed again. ERROR for null.
struct Transform;
StatusInt mdlElmdscr_transform(MSElementDescrP* descriptor, const Transform* transform);
// A 2-D copy of a 3-D descriptor (with its components): every record in its
// 2-D layout, z dropped, the 3-D bit cleared, linkages kept. The view (-1 all
// views) and the transform (may be null, applied first) are the host's
// options. ERROR for null or a record that cannot be laid out in 2-D.
StatusInt mdlElmdscr_convertTo2D(MSElementDescrP* out, MSElementDescrP descriptor, DgnModelRefP model,
                                 const Transform* transform, int view);
// A 3-D copy of a 2-D descriptor (with its components), the reverse of
// mdlElmdscr_convertTo2D: every record in its 3-D layout at z 0, 2-D
// rotations (degrees about z) as quaternions and matrices, the 3-D bit set,
// linkages kept; 3-D records are copied as they are. ERROR for null or a
// record that does not fit MAX_ELEMENT_SIZE in 3-D.
StatusInt mdlElmdscr_convertTo3D(MSElementDescrP* out, MSElementDescrP descriptor, DgnModelRefP model);

// Draws the descriptor (with its components) into the rectangle of the
// window as a view with these flags, origin, extent and rotation shows it;
// displayFlag and extraFlag are the host's display options. The stand-in
// records it in the window's drawLog (WINDOWDRAW_Elements). ERROR for a null
// window, rectangle, flags, origin, extent or descriptor.
class MSWindow;
struct BSIRect;
struct ViewFlags;
struct RotMatrix;
StatusInt mdlElmdscr_extendedDisplayToWindow(MSWindow* window, const BSIRect* rect, const ViewFlags* flags,
                                             const DPoint3d* origin, const DPoint3d* extent, const RotMatrix* rotation,
                                             bool displayFlag, bool extraFlag, MSElementDescrP descriptor,
                                             DgnModelRefP model);
