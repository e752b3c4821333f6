// tlScan: walks over the elements of a model through the host's scan
// criteria (mdlScanCriteria.h and its step contract).
//
// The criteria are built from the level selections that features and
// settings hold as text (level-code ranges, level names with wildcards,
// names of levels to leave out) or from a ready level mask, with further
// tests added afterwards. Criteria belong to the caller until
// tlScan_destroyScanItem; the level masks built here belong to the criteria.
// Results: 0 success, 0x8000 failure; host statuses pass through unchanged.
#pragma once
#include "mdlScanCriteria.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

struct BitMask;
struct DgnModelRef;

// Adds the caller's type tests to new criteria (tlScan_addElementTypeToScan
// and the host's type tests); non-zero limits the criteria to drawn
// elements.
typedef int (*TLSCAN_TypeTestFunc)(ScanCriteria* criteria, DgnModelRef* model);
// Called by tlScan_processElementsV for each element: the element read into
// the master's coordinates (freed after the call), its file position, the
// model, the caller's further arguments. Non-zero stops the walk.
typedef int (*TLSCAN_ElementFuncV)(MSElementDescr* descriptor, UInt32 filePos, DgnModelRef* model, va_list args);

// ---- building criteria --------------------------------------------------------------
// New criteria over the model that hand over file positions, one a call
// (nestCells: the components of cells one by one after their header). In
// this order:
//   - types: none given, every type; else typeTest adds its own and, when it
//     answers non-zero, only drawn elements;
//   - levels: names to leave out (excludeNames not empty) make a mask of
//     every level of the model that none of them names; a level mask given
//     is the test (intersected with that mask; the levelCodes and
//     levelNames are then not used), else level codes (a range list, not
//     empty), else level names (not empty) select the levels (intersected
//     with that mask), else that mask alone is the test. "<ALL>" and
//     "<NONE>" keep their meaning; a name that no level has leaves nothing
//     out. The caller's mask stays the caller's;
//   - a start position that is not 0 is taken to the position of the
//     element read there, or, when nothing can be read there, used as it
//     is;
//   - unless allProperties, elements with the display property bit 128
//     (invisible) are left out.
// Null when the host cannot make criteria.
ScanCriteria* tlScan_createScanItem(DgnModelRef* model, const TChar* levelCodes, const TChar* levelNames,
                                    const TChar* excludeNames, BitMask* levelMask, UInt32 startPos,
                                    TLSCAN_TypeTestFunc typeTest, bool nestCells, TLSTRING_WILDCARD_Level wildcards,
                                    bool allProperties);
// The same, handing each element's descriptor to the callback with the user
// data (the host's descriptor form).
ScanCriteria* tlScan_createScanElmDSPIterator(DgnModelRef* model, const TChar* levelCodes, const TChar* levelNames,
                                              const TChar* excludeNames, BitMask* levelMask, UInt32 startPos,
                                              TLSCAN_TypeTestFunc typeTest, TLSTRING_WILDCARD_Level wildcards,
                                              bool allProperties, ScanElmDscrCallback callback, void* userData);
// Frees the criteria and nulls the pointer: the host's status, 0x8000 for
// null.
int tlScan_destroyScanItem(ScanCriteria** criteria);

// ---- further tests (0x8000 without criteria; else the host's status) -------------------
int tlScan_addElementTypeToScan(ScanCriteria* criteria, DgnModelRef* model, int type);
// Elements with a linkage that matches the pattern (from the linkage
// header on); 0x8000 without a pattern.
int tlScan_addAttributeTest(ScanCriteria* criteria, DgnModelRef* model, const ExtendedAttrBuf* pattern);
// Members of the graphic group.
int tlScan_addGraphicGroupTest(ScanCriteria* criteria, DgnModelRef* model, int group);
// Elements last modified in the scan period of the settings (the mode and
// date of tlTime_getPeriodFromSettings); 0x8000 when they give no period.
int tlScan_addPeriodTest(ScanCriteria* criteria, DgnModelRef* model, int mode, int year, int month, int day, int hour,
                         int minute, int second);

// ---- positioning and stepping ---------------------------------------------------------
// Starts the criteria at *position: 0 at once when they stand there;
// otherwise the element there is read and *position becomes the position
// the read reports (the host's status of starting there); 0x8000 when
// nothing can be read there.
int tlScan_initialiseAtFilePos(ScanCriteria* criteria, DgnModelRef* model, UInt32* position);
// One host scan step: *bufferSize holds the buffer's capacity and receives
// the count; *position is the host's resume position (a position given in
// moves the scan). The host's code (10 the end, 11 elements handed over,
// 68 an element that cannot be read); 0 for null criteria.
int tlScan_scanByScanItem(ScanCriteria* criteria, UInt32* buffer, int ignored, int* bufferSize, UInt32* position);

// ---- the generic walk -------------------------------------------------------------------
// Calls perElement for every element the criteria hand over, with the
// arguments after showProgress. With showProgress a completion bar shows
// "Scanning Master File" (the active model) or "Scanning Reference Model:
// '%s'" (the display name with the logical name) and the position's
// percentage of the model's graphic elements whenever it grew; with
// abortable the user's abort request is asked about ("Abort Scanning Design
// file ?") before each element. The result: 0 when the walk reached the end
// of the model, the callback's non-zero result when it stopped the walk,
// and 0x8000 when anything else ended it before the end (a confirmed abort,
// a scan code other than 10 or 11, an element that cannot be read) and for
// null criteria or function. showProgress is a switch held in an int: the
// variable arguments start after it, and a bool there would be promoted.
int tlScan_processElementsV(ScanCriteria* criteria, TLSCAN_ElementFuncV perElement, bool abortable, int showProgress,
                            ...);
