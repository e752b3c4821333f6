// tlElm: basic operations on single elements (the host's MSElement) and on
// element descriptors (MSElementDescr): walking a descriptor tree with a
// callback, finding elements by id or address, the header's flags, the
// attribute (user-data) linkages, sizes and last-modified times.
#pragma once
#include "tlTypes.h"

#include "msElement.h"

struct BitMask;
struct RotMatrix;
struct DgnModelRef;

// ---- walks ---------------------------------------------------------------------------
// Callback of tlElm_modifyElementDescr: (element, user argument, model,
// descriptor). 0 goes on; 1 on a header skips its components; any other
// value stops the walk.
typedef int (*TLELM_ModifyCallback)(MSElement* element, void* userArg, DgnModelRef* model, MSElementDescr* descriptor);
// Walks the chain depth first, each header before its components. Returns
// the result that stopped the walk; 1 when the chain's last descriptor was a
// header skipped with 1; else 0; 0x8000 for an empty chain. The option is
// accepted without effect.
int tlElm_modifyElementDescr(MSElementDescr** chain, DgnModelRef* model, int option, TLELM_ModifyCallback callback,
                             void* userArg);
// Callback of the argument-block walk: (descriptor, model, first descriptor
// of the chain level being walked, argument block).
typedef int (*TLELM_ModifyCallbackV)(MSElementDescr* descriptor, DgnModelRef* model, MSElementDescr* levelFirst,
                                     va_list args);
// The same order; with includeHeaders 0 headers are not given to the
// callback (their components are); a component walk ends the outer walk
// only when it returns 0x8000 (another result becomes the running result).
int tlElm_modifyElementDescrV(MSElementDescr** chain, DgnModelRef* model, int includeHeaders,
                              TLELM_ModifyCallbackV callback, ...);
int tlElm_modifyElementDescrVAList(MSElementDescr** chain, DgnModelRef* model, int includeHeaders,
                                   TLELM_ModifyCallbackV callback, va_list args);
// Callback of tlElm_iterateLinkages: (linkage, its index from 0, argument
// block).
typedef int (*TLELM_LinkageCallback)(LinkageHeader* linkage, int index, va_list args);
// Calls the callback for each attribute linkage until it returns nonzero;
// count (may be null) gets the number of linkages visited. The last result;
// 0x8000 when the element has no attributes or none was visited.
int tlElm_iterateLinkages(MSElement* element, TLELM_LinkageCallback callback, int* count, ...);

// ---- chains and searches ---------------------------------------------------------
// A new descriptor of the element starts the chain or is appended; the
// host's status.
int tlElm_addElementToElmDescr(MSElementDescr** chain, const MSElement* element);
// The descriptor starts the chain or is appended; 0 (0x8000 for null).
int tlElm_addElmDescrToElmDescr(MSElementDescr** chain, MSElementDescr* descriptor);
// Depth first (the descriptor, its components, then the rest of its chain):
// the descriptor of the element with the id, or whose element is at the
// address; null when none.
MSElementDescr* tlElm_findByIDInElmDescr(MSElementDescr* descriptor, UInt64 elementId);
MSElementDescr* tlElm_findDescrFromElm(MSElementDescr* descriptor, const MSElement* element);
// The element with that id, found by tlElm_modifyElementDescr; null when none.
MSElement* tlElm_findFromUniqueId(MSElementDescr* descriptor, DgnModelRef* model, UInt64 elementId);
// The first element of the complex element whose type is in the array (the
// element itself for a simple element); null when none.
MSElement* tlElm_findTypeFromArrayInComplex(MSElementDescr* descriptor, DgnModelRef* model, const int* types,
                                            int count);
// A new descriptor of the element (a complex component alone); null when
// nothing is read. The caller frees it.
MSElementDescr* tlElm_getElmdscrFromElemRef(ElementRef ref, DgnModelRef* model);
// The file position of the element with the id; 0x8000 when it is missing or
// its position is 0.
int tlElm_getFilePosFromElmIDAndModel(UInt32* filePos, UInt64 elementId, DgnModelRef* model);

// ---- header flags and tests ---------------------------------------------------------
// The component-of-complex bit; false for null.
bool tlElm_getComplexFlag(const MSElement* element);
bool tlElm_getComplexFlagFromElmHdr(const Elm_hdr* header);
void tlElm_clearComplexFlag(MSElement* element);
bool tlElm_isComplexComponent(const MSElementDescr* descriptor);
// The descriptor's header flag and owner link are both set.
bool tlElm_isComplexHeader(const MSElementDescr* descriptor);
bool tlElm_isDeleted(const MSElement* element);
// False for types 1 and below, 5, 8, 9, 10 and 34.
bool tlElm_isVisibleType(int type);
// True for null; the graphic bit for a visible type; false otherwise.
bool tlElm_isVisible(const MSElement* element);
// The display header's 3-D bit of a graphic element.
bool tlElm_is3D(const MSElement* element, DgnModelRef* model);
// True for null; false for shapes (6, 14, 15) and a closed B-spline curve.
bool tlElm_isOpen(const MSElement* element);
// A cell header whose name is empty.
bool tlElm_isOrphanCell(const MSElement* element);
bool tlElm_isAssociativeRegion(const MSElement* element, DgnModelRef* model);
bool tlElm_isSolidElement(MSElementDescr* descriptor, DgnModelRef* model, int ignored);
bool tlElm_isSmartSheetElement(MSElementDescr* descriptor, DgnModelRef* model, int ignored);
// A dimension (when dimensions are asked), a shared cell, a text or text
// node (when texts are asked), or any header.
bool tlElm_isDroppable(const MSElementDescr* descriptor, bool dimensions, bool texts);
// Writes the element id and answers true (false for null).
bool tlElm_isTagged(UInt64* elementId, const MSElement* element);
// The element id; 0x8000 for a null element.
int tlElm_getUniqueID(const MSElement* element, UInt64* elementId);

// ---- attributes ----------------------------------------------------------------------
bool tlElm_hasAttributes(const MSElement* element);
bool tlElm_hasAttributeIdInList(const MSElement* element, const int* ids, int count);
bool tlElm_hasAttributeId(const MSElement* element, int id);
// The linkage ids in order, at most capacity; 0 when at least one linkage was
// met, 0x8000 without attributes or with capacity 0.
int tlElm_getAttributeIdList(const MSElement* element, int* ids, int capacity, int* count);
// The first linkage with the id and a nonzero length: its length in bytes
// and the linkage (with the header) or its data (without); null when none.
void* tlElm_getAttributePtrById(int* length, const MSElement* element, int id, bool withHeader);
// Copies the linkage's data after its header (cut to the maximum when it is
// not 0) and its length; 0 when either was asked for, 0x8000 otherwise.
int tlElm_readAttributeById(void* buffer, int* length, int maximum, const MSElement* element, int id);

// ---- sizes, counts and times -----------------------------------------------------
// The elements visited by tlElm_modifyElementDescr; without withFollowing the
// walk is limited to the descriptor.
int tlElm_getComponentCount(MSElementDescr** descriptor, DgnModelRef* model, int option, bool withFollowing);
// The host's fixed size of the type (3-D / 2-D by the flag), else the
// element's size; 0 for null.
int tlElm_getMemorySize(const MSElement* element, bool extra);
// The sum of the sizes of all the descriptor's elements.
int tlElm_getDynamicMemorySize(MSElementDescr* descriptor);
// A walk callback: latest (a double*) becomes the larger of itself and the
// element's last-modified time; 0.
int tlElm_getModifiedFromElm(MSElement* element, void* latest, DgnModelRef* model, MSElementDescr* descriptor);
// The latest last-modified time of all the descriptor's elements.
double tlElm_getLastModified(MSElementDescr** descriptor, DgnModelRef* model);

// ---- geometry of elements ------------------------------------------------------------
// The low or high corner of the element's range (the element given, else the
// descriptor's). A cell header's descriptor is validated again first (the
// active model), which recomputes the cell's range from its components.
// 0; 0x8000 for null or an element without a range.
int tlElm_getLow(MSElementDescr* descriptor, const MSElement* element, DPoint3d* point);
int tlElm_getHigh(MSElementDescr* descriptor, const MSElement* element, DPoint3d* point);
// The range of the descriptor's visible elements of visible types (headers
// included; the option is passed to the walk): a text or a shared cell gives
// the box of its corners when that box has a size and lies within the design
// plane in x and y, else its own range, as every other element does. 0x8000
// when no element gave a range (the range is then the empty range of tlVec),
// otherwise the walk's result.
int tlElm_getRange(MSElementDescr* descriptor, DRange3d* range, DgnModelRef* model, int option);
// An open element: the midpoint of its range. A closed one: the centroid of
// its area; when that lies outside the element (a C or L shape), its x
// becomes the midpoint of the first two points where the horizontal line
// through it meets the element. 0, a failure of the host's measure or
// stroke, 0x8000 for null.
int tlElm_getCentroid(DPoint3d* point, MSElementDescr* descriptor);
// A grouped hole: the point lies in its solid and in none of its holes. Any
// other element: it is closed and the point lies inside its stroke. False
// for null.
bool tlElm_pointInArea(const DPoint3d* point, MSElementDescr* descriptor);

// ---- levels --------------------------------------------------------------------------
// The smallest level id (or level code) among the elements of the descriptor
// that are not of types 2, 21, 26, 34, 38, 39 or 101; the rest of the chain
// is looked at only when the descriptor itself has none. -1 when none.
int tlElm_getLowestLevel(MSElementDescr* descriptor, DgnModelRef* model);
int tlElm_getLowestLevelCode(MSElementDescr* descriptor, DgnModelRef* model);
// The level of the first element that is no header, following first
// components from the element read at the position; 0 when nothing is read.
UInt32 tlElm_getFirstCompLevel(UInt32 filePos, DgnModelRef* model);
// The level-mask operations of tlLevel_setLevelMask (1 set all, 2 clear all,
// 3 set, 4 clear, 5 invert, 6 test, 7 invert all, 8 any set).
int tlElm_setLevelMask(UInt32 bit, BitMask* mask, int operation);

// ---- symbology -----------------------------------------------------------------------
// Sets each given value, in this order: the level on every element but cell
// headers; fill added (non-zero) or stripped, on the element or a grouped
// hole's solid; colour, weight and style on every element but B-spline poles
// and knots (a multi-line's line and cap definitions instead); the fill
// colour on the element or a grouped hole's solid. On the descriptor when
// one is given (it may move), else on the element (through a temporary
// descriptor; the buffer must hold MAX_ELEMENT_SIZE bytes). 0; 0x8000 when
// neither is given.
int tlElm_setSymbology(MSElementDescr** descriptor, MSElement* element, const UInt32* colour, const UInt32* weight,
                       const Int32* style, const UInt32* level, const UInt32* fillColour, const int* fill);
// The element's fill colour, the colour of its level when it is filled by
// level. 0x8000 when it is not filled; 0 for a null out. The view is not
// used.
int tlElm_getFillColour(UInt32* colour, const MSElement* element, DgnModelRef* model, int view);
// The host's transform of the descriptor; 0 when either is null.
struct Transform;
int tlElm_transform(MSElementDescr** descriptor, const Transform* transform);
// Adds each component of the complex element as an element of its own
// without its component bit (a nested complex element with its components),
// then deletes the element at the position undoably. The header itself is
// not added. The walk's result (0x8000 when an element could not be added,
// and nothing is deleted).
int tlElm_dropComplex(MSElementDescr** descriptor, UInt32 filePos);

// ---- fence, clip region and drawing ----------------------------------------------------
// A shape element through the active fence's points: those of the element
// that defines it, or the points it was defined by (closed when they are
// not). 0; the host's status; 0x8000 without a fence (the element is then
// unchanged). The out buffer must hold MAX_ELEMENT_SIZE bytes.
int tlElm_setElmFromActiveFence(MSElement* element);
// The clip region of a closed element: the fence is made from the element
// (a shape directly, any other through the host, else the rectangle of its
// range) in the fence's view, with the fence clip mode from bit 0 of the
// mode, and the clip taken from it (one reference, the caller's). The fence
// is cleared and the element redrawn; an active fence is put back with its
// view, clip mode and shape afterwards. 0 or the host's status.
struct ClipVector;
int tlElm_getClipRegion(MSElementDescr* descriptor, ClipVector** clip, int fenceClipMode);
// Draws the descriptor into the rectangle of the dialog, fitted to its range
// (each axis at least 10.0, times 1.05) in the flags of the view with the
// drawing bits added. The host's further flag is set only when no range
// was found, the model and the element are 3-D and the four-views flag is
// given; no four-view layout is drawn. The host's status; 0x8000 for a null
// dialog or descriptor.
class MSDialog;
struct BSIRect;
int tlElm_drawToWindow(MSElementDescr* descriptor, DgnModelRef* model, MSDialog* dialog, const BSIRect* rect,
                       bool displayFlag, bool fourViews, int view);
// Draws the descriptor (in its own model, or the active one), or else the
// cell of that name built from the cell libraries at the zero point with the
// rotation and scale (the origin is not used). 0x8000 for a null dialog or
// when neither is given; the cell look-up's or drawing's status.
int tlElm_drawCellToWindow(MSElementDescr* descriptor, MSDialog* dialog, const BSIRect* rect, const TChar* cellName,
                           const DPoint3d* origin, const RotMatrix* rotation, const DPoint3d* scale, bool displayFlag,
                           bool fourViews, int view);
