// Scans of a model's elements: criteria that select top-level elements by
// level and element type from a start position, run one element per call.
//
// A scan visits the model's top-level elements in file-position order and
// passes over deleted ones. Level and type masks are byte arrays in which
// bit i is bit (i mod 8) of byte i / 8: level id n is bit n - 1, element
// type t is bit t - 1.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct ScanCriteria;
typedef ScanCriteria* ScanCriteriaP;

// What a scan returns.
constexpr int MSSCANCRIT_RETURN_FILEPOS = 1;  // file positions of the elements found

// Results of mdlScanCriteria_scan besides SUCCESS.
constexpr int END_OF_DGN = 10;       // the model has no further element
constexpr int BUFF_FULL = 11;        // the buffer is full; call again to go on

// New criteria: no model, every level, every type, from the first
// position, file positions returned. Freed with mdlScanCriteria_free.
ScanCriteriaP mdlScanCriteria_create();
// Frees the criteria; ERROR for null.
StatusInt mdlScanCriteria_free(ScanCriteriaP criteria);
// The model to scan; ERROR for null criteria.
StatusInt mdlScanCriteria_setModel(ScanCriteriaP criteria, DgnModelRefP model);
// Level test: only elements whose level's bit is set in the mask; a null
// mask (or 0 bytes) removes the test. The mask is copied.
StatusInt mdlScanCriteria_setLevelTest(ScanCriteriaP criteria, const byte* levelMask, int maskBytes);
// Type test: only elements whose type's bit is set in the mask (at most 32
// bytes are used); a null mask removes the test. The mask is copied.
StatusInt mdlScanCriteria_setElementTypeTest(ScanCriteriaP criteria, const byte* typeMask, int maskBytes);
// Adds one type to the type test (starting an empty test when there is
// none); ERROR for a type outside 1 to 255.
StatusInt mdlScanCriteria_addSingleElementTypeTest(ScanCriteriaP criteria, int type);
// What is returned (MSSCANCRIT_RETURN_FILEPOS) and whether each call
// returns one element only; ERROR for another return type.
StatusInt mdlScanCriteria_setReturnType(ScanCriteriaP criteria, int returnType, bool oneElementPerCall);
// The position the next scan starts from (elements at this position or
// later); resets the scan.
StatusInt mdlScanCriteria_setStartFilePos(ScanCriteriaP criteria, UInt32 filePos);
// Runs the scan from where the last call stopped: writes the positions of
// the elements found into buffer (at most capacity, or one with one element
// per call) and their number into *count. SUCCESS when elements were found
// and more may follow (one element per call) or the buffer is not full,
// BUFF_FULL when the buffer filled up, END_OF_DGN when nothing was left to
// find (count 0); *nextFilePos (may be null) receives the position the next
// call starts from. ERROR for null criteria, buffer or count, or no model.
int mdlScanCriteria_scan(ScanCriteriaP criteria, UInt32* buffer, int capacity, int* count, UInt32* nextFilePos);
// The position the next call of mdlScanCriteria_scan starts from.
UInt32 mdlScanCriteria_getCurrentFilePos(ScanCriteriaP criteria);
