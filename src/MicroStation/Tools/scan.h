// scan: the scans that the conform run, the global checks, the reports and
// the element tools share: the run counters and their message, narrowing a
// host scan to element types, the supported-type list, the walk over every
// element of a model with clipping, selection and abort handling, the walk
// over the elements that match one feature, and the scan period's bounds.
//
// Results are 0 on success and 0x8000 on failure or for a null argument
// unless a function says otherwise.
#pragma once
#include <cstdarg>

#include "featureTypes.h"
#include "msElement.h"
#include "scanTypes.h"
#include "tlTypes.h"

struct ClipVector;
struct DgnModelRef;
struct DICTIONARY_SETTINGS;
struct ScanCriteria;
struct ZOR_Clip_Array_Struct;
struct ConformFindOptions;

// ---- counters --------------------------------------------------------------------------
int scan_clearStats(ScanStats* stats);
// Adds counters 0, 1, 4 to 9 and 11 to 14 of part to total; 2, 3, 10 and 15
// to 21 of the total are left alone (the batch counts processed and skipped
// files in the total itself).
int scan_addStats(ScanStats* total, const ScanStats* part);
// The counters' message (box -119, information icon, default answer 1):
// "Total number of elements scanned = %d" when that counter is above 0 or
// always is set, then a line per positive counter of the report and batch
// counters; "ERROR: Nothing was processed." when nothing qualifies. 0.
int scan_showStats(const ScanStats* stats, bool always);

// ---- the supported-type list and model types --------------------------------------------
// Takes types out of the supported-type list (gSettings.locateElementTypes)
// by zeroing entries: cells false 35; text false 17, 7, 33 and 37; tags
// false 37; sharedCellDefs false 34; objects3d false 23, 18, 19, 24, 105.
int scan_disableElmSearchTypes(int32_t* list, bool cells, bool text, bool tags, bool sharedCellDefs, bool objects3d);
// True for the host's model types 0, 1 and 3.
bool scan_modelTypeSupported(int modelType);

// ---- narrowing a scan to element types ------------------------------------------------------
// Adds the element types a feature type stands for (cell 2, 35; linear 3, 4,
// 11, 12, 16, 27 and with shapesAsLinear the shapes' 6, 14, 15; shape 6, 14,
// 27, 15; text 17, 7; dimension 33; note and hatch 2; 3-D object 2, 23, 18,
// 19, 24, 105; any element all of these). 0x8000 for other element and
// separator features and unknown numbers (nothing added).
int scan_addFeatureTypeElements(ScanCriteria* criteria, DgnModelRef* model, int featureType, bool shapesAsLinear);
// The host's 32-byte element-type mask of a feature's element-type table:
// bit t-1 (bit 0 of byte 0 first) for each type t from 1 to 110 whose entry
// is set. 0 when a bit was set, else 0x8000.
int scan_buildTypeMaskFromFeature(byte* mask, int length, const int32_t* elmTypeMask);
// The feature's element-type table when it has entries; else its feature
// type's types (with _TRELVAMOND_CHECK_SHAPESASLINEAR) and, for text and
// any-element features, tags (37). A separator without table scans nothing.
int scan_setElementsByFeature(ScanCriteria* criteria, DgnModelRef* model, const TLLIB_SYMBOLOGYFEATURE* feature);
// Every drawn element type, shared-cell definitions (34) too, rasters (87,
// 88) not.
int scan_setAllElementsExceptRaster(ScanCriteria* criteria);
int scan_setAllElementsPlusSharedCellDefs(ScanCriteria* criteria);
// Only cell headers (2).
int scan_setNormalCellsOnly(ScanCriteria* criteria, DgnModelRef* model);
// The types of the element-type table of symbologyDialog, then cells (2). 0.
int scan_setByGlobalDialog(ScanCriteria* criteria, DgnModelRef* model);
// Copies the feature's settings body into symbologyDialog (what
// scan_setByGlobalDialog reads).
int scan_setGlobalDialog(const TLLIB_SYMBOLOGYFEATURE* feature);
// Cells and shared-cell definitions, then the types of each scan-type switch
// of the conform dialog (gSettings.dialog.conform.scanType). 0 when a switch
// is on.
int scan_setLastSavedElementTypes(ScanCriteria* criteria, DgnModelRef* model);

// ---- the scan period ------------------------------------------------------------------------
// The configured scan period (first segment and date1) as seconds since
// 1970; either output may be null. 0, also for null settings (nothing
// written then).
int scanPeriod_getTimes(const DICTIONARY_SETTINGS* settings, int* start, int* end);

// ---- walks ----------------------------------------------------------------------------------
// Called for each element that passes scan_processAllElements' tests: the
// descriptor (by address: the callback may replace it; freed after the call),
// its file position, its element id, the model, whether it lies inside, the
// file position of its complex header (0 for a simple element) and the
// caller's further arguments. Non-zero ends the walk after this element.
typedef int (*SCAN_ElementFunc)(MSElementDescr** descriptor, UInt32 filePos, UInt64 elementId, DgnModelRef* model,
                                bool inside, UInt32 headerFilePos, va_list* args);
// Type setter of the walks (tlScan's type test form).
typedef int (*SCAN_TypeSetter)(ScanCriteria* criteria, DgnModelRef* model);

// Walks every element of the model from startPos (to endPos when not 0) on
// the levels named (wildcards at _TRELVAMOND_WILDCARD_TYPE, ignoring
// _TRELVAMOND_CHECK_IGNORED_LEVELS) of the types typeSetter allows: pumps the
// host's messages and asks the abort question per element, shows the
// percentage in a completion bar it opens ("Scanning..." when none is open;
// progressText, "%d" the percent), passes over invisible elements (display
// property bit 0x80), tests insideClip (overlap by the fence's switch A),
// clips to clipForClipping unless noClipping, tests clipArray's shapes and
// the selection (inverted: elements not selected), and calls the callback
// with the arguments after progressText. An element that cannot be read ends
// the walk with "Found corrupt element at file position = %d" in the message
// centre. Both clips are released. The callback's last result; 0x8000 when
// the criteria cannot be made.
int scan_processAllElements(SCAN_ElementFunc callback, const TChar* levelNames, UInt32 startPos, UInt32 endPos,
                            bool nestCells, SCAN_TypeSetter typeSetter, DgnModelRef* model, bool selectedOnly,
                            bool invertSelection, ClipVector* insideClip, ClipVector* clipForClipping,
                            const ZOR_Clip_Array_Struct* clipArray, bool noClipping, const TChar* progressText, ...);

// Called for each element that matches scan_processMatchingFeatures'
// feature: the feature, the element (the found component when the match is
// a component), its element id, the model, 0 and the caller's further
// arguments. Non-zero ends the walk.
typedef int (*SCAN_MatchFunc)(const TLLIB_SYMBOLOGYFEATURE* feature, MSElementDescr* descriptor, UInt64 elementId,
                              DgnModelRef* model, int reserved, va_list* args);
// Walks the elements of the model that match the feature (the find pass of
// the conform dialogs, with the options, the global tolerance and the error
// scale). With skipFeatures and skipMatched an element that matches any
// feature of skipFeatures is passed over. 0, the first non-zero callback
// result, or 0x8000 for a null feature or when the scan cannot be made.
int scan_processMatchingFeatures(const TLLIB_SYMBOLOGYFEATURE* feature, DgnModelRef* model,
                                 const ConformFindOptions* findOptions, SCAN_MatchFunc callback,
                                 const TLLIB_SYMBOLOGYFEATURE* skipFeatures, bool skipMatched, ...);

// A feature-tree visitor (featureTable_modifyFeaturesByFlagV) under the
// visitors' name (featureFunc, Feature), here because it scans: the matching
// elements of a feature (not a group) through
// scan_processMatchingFeatures. Block: DgnModelRef* model, void* outputs
// (the callback's further argument), const ConformFindOptions* options, the
// per-element callback (SCAN_MatchFunc).
int featureFunc_addFeatureToSelectionSet(TLLIB_SYMBOLOGYFEATURE* entry, va_list args);
