// tlSymb: an element's symbology read into its record, whether checking
// handles an element, and the first feature of a tree that an element
// matches.
//
// The symbology values as display text and back (tlSymbText.h) belong to
// the feature model and live in Feature; they are included here for the
// areas above that show them beside an element's symbology.
#pragma once
#include <cstdint>

#include "tlSymbText.h"
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;
union MSElement;
struct ELEMENT_SYMBOLOGY;
struct TLLIB_SYMBOLOGYFEATURE;

// ---- an element's symbology ------------------------------------------------------------
// Zero-fills the record and fills it from the element (element, else the
// descriptor's): type, open flag, range and its centre, for a cell header
// with a descriptor its size and component count, colour, weight and line
// style (graphic elements with a descriptor), the header's first 32 bytes,
// level, properties and model name, the annotation scale (with a file
// position), the user-data linkages, the tags (_TRELVAMOND_CHECK_TAGS) and
// item-type properties (_TRELVAMOND_CHECK_ITEMTYPES, with a file
// position), the owner application, the last-modified time, the fill
// (fillColour -1 when not filled) and the type's name; then the type's
// reader: cells, texts (text nodes and tags too), dimensions, and the
// patterns of shapes, ellipses and closed B-spline curves. The type
// reader's status (a pattern that cannot be read is none), else 0; 0x8000
// for a null record or no element.
int tlSymb_readFromElement(MSElementDescr* descriptor, const MSElement* element, UInt32 filePos, DgnModelRef* model,
                           ELEMENT_SYMBOLOGY* symbology);
// How the cell at a file position is marked, as the symbology record shows
// it: a marker cell, a watermark, or neither. The watermark area registers
// the reader (watermarkUserData.cpp, when the plug-in is loaded); without
// one no cell is marked.
enum TlSymb_CellMark
{
    TLSYMB_CELL_UNMARKED,
    TLSYMB_CELL_MARKER,
    TLSYMB_CELL_WATERMARK
};
typedef TlSymb_CellMark (*TlSymb_CellMarkReader)(UInt32 filePos, DgnModelRef* model);
void tlSymb_setCellMarkReader(TlSymb_CellMarkReader reader);
// True when the element's feature type is one the scan-type switches
// (gSettings.dialog.conform.scanType) check; false without a descriptor.
bool tlSymb_elmIsScannedFor(MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model);
// True when checking handles the element at all: a cell header or a type of
// the supported list (gSettings.locateElementTypes); a cell that is not an orphan when orphans are
// rejected; an associative region only with _TRELVAMOND_CHECK_PATTERNS; no
// Triforma, Geopak or InRoads linkage among its first 12 unless that
// owner's switch is on.
bool tlSymb_elmIsSupported(const MSElement* element, bool checkMarkers, UInt32 filePos, DgnModelRef* model,
                           bool rejectOrphans);

// ---- finding the feature of an element --------------------------------------------------
// The first feature of the tree (pre-order: a feature, its children, its
// next sibling) that the element matches (feature_matchBySymbology: never a
// group, an other-element or a separator feature), compared at the drawing
// scale when it is applied, else 1, with the multi-scale list when it is
// used, stopping at the first difference. Null when none matches.
TLLIB_SYMBOLOGYFEATURE* tlSymb_findMatchingFeatureExt(TLLIB_SYMBOLOGYFEATURE* list, const ELEMENT_SYMBOLOGY* symbology,
                                                      bool useRanges, bool applyScale, double scale, double tolerance,
                                                      double errorScale, bool useMultiScale,
                                                      const TChar* multiScaleList, DgnModelRef* model);
