// comSymbMatchCell: a cell element against a cell feature, and the
// cell-library cache that answers "what does the library's definition of
// this cell look like" without extracting and checksumming the cell on
// every look-up.
//
// Cache files live in the cache folder of the current standard's
// dictionaries (fDict_getCachePath), one per cell library, named after the
// library ("<name>.CELCache", or "<name>_<n>.CELCache" for a second library
// of that name in another folder). Line 1, the header:
//   EDF=%d,StripWM=%d,LibDate=%d,LibTime=%d,LibSize=%d,ChecksumFlags=%d,
//   EDFCount=1,Version=%d,CellCount=%lu,LibPath="%s",HiddenCells=%d,
//   SDKVersion=%s,ClearModifyOnAttrib=%s
// then one line per named cell in library order:
//   <name as a CSV item>, %lX geometry, %lX levels, %.0lf last modified,
//   %lu data-field texts, %lu components
// LibDate and LibTime are the file-information record's packed date and
// time and LibSize the file's size, all decimal, taken from the file
// system. A cache is built into a temporary file beside it and renamed over
// its name when complete.
#pragma once
#include "comSymbMatch.h"

constexpr int COMSYMBMATCH_CACHE_VERSION = 80131;
constexpr const char16_t* COMSYMBMATCH_HOST_VERSION = u"10.17.00.990";

// True when every cell test that the feature switches on passes (see the
// tests in order in the source). The difference list, the differences
// record and the score may each be null; with stopAtFirst the function
// returns at the first failing test. True for a null feature or element.
bool comSymbMatch_cell(const TLLIB_SYMBOLOGYDIALOG* feature, const ELEMENT_SYMBOLOGY* element, double drawingScale,
                       double tolerance, double errorScale, const TChar* multiScaleList, TChar** differences,
                       bool useRanges, SYMBOLOGY_DIFFERENCES* flags, bool stopAtFirst, MATCH_SCORE* score,
                       DgnModelRef* model);

// What the look-up gives; every member may be null.
struct COMSYMBMATCH_CELL_INFO
{
    TChar* cachePath;       // 512 units: the cache used or built
    int* namedLibraryUsed;  // 1 for a library the caller named
    int* found;
    UInt32* geometryChecksum;
    UInt32* levelChecksum;
    double* lastModified;
    UInt32* dataFieldCount;
    UInt32* componentCount;
};
// Looks the cell up in the libraries (a ";" list; empty: those of
// MS_CELLLIST) through their cache files, building or rebuilding a cache
// when it is missing or stale and rebuilding is allowed. With the fall-back
// a single library that cannot be found along MS_CELL gives way to
// MS_CELLLIST ("named library used" 0). 0 when the last cache could be read
// or built, 0x8000 otherwise.
int comSymbMatch_findCellInLibraryCached(const TChar* libraries, const TChar* cellName, TLSTRING_WILDCARD_Level level,
                                         const COMSYMBMATCH_CELL_INFO* info, bool dataFields, bool stripWatermark,
                                         bool rebuildAllowed, bool fallBackToCellList);
// The feature's data fields ("n=pattern" items, a CSV list) against the
// element's: a field the element lacks is matched as blanks as long as the
// pattern. failing (may be null; 512 units) receives the failing field
// numbers as a CSV list. True when every field matches.
bool comSymbMatch_cellDataFields(const char* featureFields, const char* elementFields, TChar* failing, bool stopAtFirst,
                                 TLSTRING_WILDCARD_Level level);
