// Scans of a model's elements: criteria that select elements by type,
// level, properties, attribute linkages, graphic group and modification
// time, and hand them over in file-position order from a start position,
// either as file positions in the caller's buffer or as element
// descriptors to a callback.
//
// A scan visits the model's top-level elements in file-position order and
// passes over deleted ones; with the nest-cells switch it also visits the
// components of cells, each after its header (a component passes the tests
// on its own). The tests, all of which an element must pass:
//   type         the element's type is in the type list (no list: every type);
//   drawn        only graphic elements (those with a display header);
//   level        the bit level id - 1 of the level mask is set (level 0
//                never passes a level test);
//   properties   (display property word & mask) == value; elements without
//                a display header count as having the word 0;
//   attribute    one of the element's linkages matches the attribute pattern
//                (or, inverted, none does);
//   graphic group, time
//                the display header's graphic group (graphic elements
//                only), the header's last-modified time (milliseconds since
//                1970), inside the range given, bounds included.
//
// The step contract of mdlScanCriteria_scan, on which every caller acts:
//   - a call hands over the next elements that pass, at most the buffer's
//     capacity (one when the criteria return one element per call), with
//     their count, and returns ELEMENTS_RETURNED (11) whenever it handed
//     over any;
//   - END_OF_DGN (10) only when none was left (count 0);
//   - in the descriptor form every element that passes goes to the callback
//     and the call goes on until the callback answers non-zero, which stops
//     the scan: ELEMENTS_RETURNED with that one element handed over (count
//     1, its position in the buffer when one is given); END_OF_DGN when the
//     model ended first (count 0);
//   - the position out is where the next call resumes: the position of the
//     element after the last one handed over (the end-of-file position
//     after the last element);
//   - ELEMENT_UNREADABLE (68) when the element the scan stands at cannot
//     be read (a fixture can mark one, dgnhost_setElementUnreadable): count
//     0 and the position out is that element's, so that the caller moves it
//     on by 1. A call that already handed over elements stops before such an
//     element with ELEMENTS_RETURNED, standing at it;
//   - a position given in (not 0, and not where the scan stands) moves the
//     scan there first, as mdlScanCriteria_setStartFilePos does; a start
//     position inside a complex element (without nest-cells) or between
//     elements starts at the next element;
//   - no other codes: a call that can hand over nothing (no criteria, no
//     model, no buffer in the position form, a capacity below 1) answers
//     END_OF_DGN with count 0.
#pragma once
#include "msElement.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct ScanCriteria;
typedef ScanCriteria* ScanCriteriaP;
struct BitMask;
typedef BitMask* BitMaskP;

// What a scan hands over (mdlScanCriteria_setReturnType).
constexpr int MSSCANCRIT_RETURN_FILEPOS = 1;   // file positions into the caller's buffer
constexpr int MSSCANCRIT_ITERATE_ELMDSCR = 6;  // element descriptors to the callback

// Results of mdlScanCriteria_scan.
constexpr int END_OF_DGN = 10;          // nothing was left to hand over
constexpr int ELEMENTS_RETURNED = 11;   // elements were handed over; call again to go on
constexpr int ELEMENT_UNREADABLE = 68;  // the element the scan stands at cannot be read

// The descriptor callback: the element (with its components) as read from
// the model, the user data, the criteria. Non-zero stops the scan. The host
// frees the descriptor when the callback returns.
typedef int (*ScanElmDscrCallback)(MSElementDescrP descriptor, void* userData, ScanCriteriaP criteria);

// The pattern of an attribute test: the first numWords words of a linkage
// (its header words first) are compared under the mask, word by word:
// (linkage[i] & mask[i]) == (data[i] & mask[i]).
constexpr int EXTATTR_MAX_WORDS = 64;
struct ExtendedAttrBuf
{
    int numWords;
    UInt16 mask[EXTATTR_MAX_WORDS];
    UInt16 data[EXTATTR_MAX_WORDS];
};
// Modes of mdlScanCriteria_setAttributeTest.
constexpr int EXTATTR_MODE_Has = 0;     // elements with a linkage that matches
constexpr int EXTATTR_MODE_HasNot = 1;  // elements without one

// New criteria: no model, no tests, file positions returned as many as the
// buffer holds, from the first position. Freed with mdlScanCriteria_free.
ScanCriteriaP mdlScanCriteria_create();
// Frees the criteria and the level mask they own; ERROR for null.
StatusInt mdlScanCriteria_free(ScanCriteriaP criteria);
// The model to scan (the scan starts again from the first position); ERROR
// for null criteria.
StatusInt mdlScanCriteria_setModel(ScanCriteriaP criteria, DgnModelRefP model);
DgnModelRefP mdlScanCriteria_getModel(ScanCriteriaP criteria);

// ---- tests (each ERROR for null criteria) -------------------------------------------
// The type list: only elements of the listed types (1 to 255); a null list
// or a count of 0 accepts every type. ERROR for a type outside 1 to 255
// (the test unchanged).
StatusInt mdlScanCriteria_setElementTypeTest(ScanCriteriaP criteria, const int* types, int count);
// The type list as the host's element-type mask: bit t-1 of the mask (bit
// 0 of byte 0 first) for type t, over length bytes (at most 32). Unlike an
// empty list, a mask without bits set accepts no type at all. ERROR for a
// null mask or a length outside 1 to 32.
StatusInt mdlScanCriteria_setElementTypeMask(ScanCriteriaP criteria, const byte* mask, int length);
// Adds one type to the list (starting a list when every type was
// accepted); ERROR for a type outside 1 to 255.
StatusInt mdlScanCriteria_addSingleElementTypeTest(ScanCriteriaP criteria, int type);
// Only graphic elements.
StatusInt mdlScanCriteria_setDrawnElements(ScanCriteriaP criteria);
// The level test by mask (bit id - 1 for level id); null removes it. With
// owned the criteria take the mask over and free it when they are freed or
// the test is replaced; otherwise the caller keeps it, and it must outlive
// its use by the criteria.
StatusInt mdlScanCriteria_setLevelTest(ScanCriteriaP criteria, BitMaskP levelMask, bool owned);
// Only elements whose display property word, under the mask, equals the
// value (mask 0 removes the test).
StatusInt mdlScanCriteria_setPropertiesTest(ScanCriteriaP criteria, UInt16 value, UInt16 mask);
// The attribute test: the pattern is compared with the linkage words from
// firstWord on (0: the linkage header); mode EXTATTR_MODE_*. A null pattern
// removes the test. ERROR for a firstWord below 0, a mode not listed or a
// word count outside 1 to EXTATTR_MAX_WORDS.
StatusInt mdlScanCriteria_setAttributeTest(ScanCriteriaP criteria, int firstWord, int mode,
                                           const ExtendedAttrBuf* pattern);
// Only graphic elements whose graphic group lies from low to high.
StatusInt mdlScanCriteria_setGraphicGroupTest(ScanCriteriaP criteria, UInt32 low, UInt32 high);
// Only elements last modified from start to end (milliseconds since 1970).
StatusInt mdlScanCriteria_setTimeTest(ScanCriteriaP criteria, double start, double end);

// ---- what is handed over ---------------------------------------------------------------
// MSSCANCRIT_RETURN_FILEPOS or MSSCANCRIT_ITERATE_ELMDSCR; one element per
// call (file positions); nestCells: the components of cells are visited one
// by one after their header (file positions). ERROR for another type.
StatusInt mdlScanCriteria_setReturnType(ScanCriteriaP criteria, int returnType, bool oneElementPerCall, bool nestCells);
// The callback of the descriptor form and its user data.
StatusInt mdlScanCriteria_setElmDscrCallback(ScanCriteriaP criteria, ScanElmDscrCallback callback, void* userData);

// ---- stepping --------------------------------------------------------------------------
// The position the next call starts from (the element at this position or
// the next one).
StatusInt mdlScanCriteria_setStartFilePos(ScanCriteriaP criteria, UInt32 filePos);
// The position the next call of mdlScanCriteria_scan starts from; 0 for
// null criteria.
UInt32 mdlScanCriteria_getCurrentFilePos(ScanCriteriaP criteria);
// One step under the contract above: positions into buffer (capacity
// entries; in the descriptor form buffer may be null), their number into
// *count (may be null), the resume position into *filePos (may be null; a
// position given in moves the scan first).
int mdlScanCriteria_scan(ScanCriteriaP criteria, UInt32* buffer, int capacity, int* count, UInt32* filePos);
