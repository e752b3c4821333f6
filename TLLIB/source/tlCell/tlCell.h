// tlCell: the host's cells and cell libraries: attaching and detaching the
// cell library, finding cells by name or wildcard pattern in the attached
// library and the standard libraries of the configuration (MS_CELLLIST,
// MS_BLOCKLIST, found along MS_CELL with ".CEL"), building a cell as an
// element descriptor (optionally a shared-cell instance) and reading cell
// headers.
//
// The host keeps one attached cell library; attaching (and the search of
// the standard libraries) changes it. Cell names are wide texts of up to 511
// characters (512-unit buffers); library paths up to 255 characters
// (256-unit buffers; narrow twins 256 bytes). A narrow twin whose text does
// not fit its buffer cuts it at a whole character and returns 0x8000.
#pragma once
#include "msElement.h"
#include "msRotMatrix.h"
#include "tlStringMatch.h"
#include "tlTypes.h"

struct DgnFile;
typedef DgnFile* DgnFileP;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr int TLCELL_NAME_SIZE = 512;  // cell-name buffers, terminator included
constexpr int TLCELL_PATH_SIZE = 256;  // library-path buffers, terminator included

// ---- libraries -------------------------------------------------------------------------
// Attaches the library (a name or path found along MS_CELL with ".CEL"):
// 0, the full path into fullPath (256 units; may be null); 0x8000 when the
// file is not found or cannot be used as a cell library, or the host's error.
// With warn a failure shows the warning box -119. With extended the
// host's extended attach (tlCell_attachLibraryEx, options 1 and 2) is used.
// hostText is handed to the host (callers pass null).
int tlCell_attachLibrary(TChar* fullPath, const TChar* libraryName, const TChar* hostText, bool warn, bool extended);
// Narrow twin: names narrow, the full path narrowed into 256 bytes.
int tlCell_attachLibraryA(char* fullPath, const char* libraryName, const char* hostText, bool warn, bool extended);
// The host's extended attach, only while a design file is open (the active
// file has a name); 0x8000 otherwise.
int tlCell_attachLibraryEx(TChar* fullPath, const TChar* libraryName, const TChar* hostText, int option1, int option2);
// Attaches no library: the host's status.
int tlCell_detachLibrary();
// 0 and the attached library's file name (256 units; buffer may be null)
// when one is attached; 0x8000 otherwise.
int tlCell_getActiveLibrary(TChar* buffer);
int tlCell_getActiveLibraryA(char* buffer);
// The host's library object of a library path; null on failure.
DgnFileP tlCell_getLibraryObject(const TChar* libraryPath);

// ---- finding ---------------------------------------------------------------------------
// True when the attached library holds the cell; false for a null or empty
// name.
bool tlCell_existsInLibrary(const TChar* cellName);
// The host's status of finding the cell (searchSwitch handed to the host:
// non-zero searches the MS_CELLLIST libraries too); library (may be null) is
// written in every case, null when not found.
int tlCell_findCell(const TChar* cellName, DgnFileP* library, int searchSwitch);
// As tlCell_findCell, the library written only when found; when not found
// and sharedCells is set, the status of looking for a shared-cell
// definition of the name in the active file, with its id and model (each
// out may be null) when found. hostSwitch is handed to the host.
int tlCell_findCellExt(const TChar* cellName, DgnFileP* library, int searchSwitch, bool sharedCells,
                       ElementId* sharedCellId, DgnModelRefP* sharedCellModel, int hostSwitch);
// Searches the MS_CELLLIST libraries in order, attaching each: 0 and the
// path of the first that holds the cell (libraryPath, 256 units, may be
// null), which stays attached; 0x8000 for a null name, an undefined
// MS_CELLLIST or no library holding the cell (the last library attached
// stays attached).
int tlCell_findCellInStdLibs(TChar* libraryPath, const TChar* cellName);
// The same over a ";" list of library names (each attached in turn).
int tlCell_findCellInLibraryList(TChar* libraryPath, const TChar* cellName, const TChar* libraryList);
// Finds a cell model whose name matches the pattern (case ignored) at the
// level: in firstLibrary (may be null), then in the attached library, then
// with searchLists in the libraries of MS_CELLLIST and MS_BLOCKLIST. 0, the
// model's stored name (512 units; may be null), its id (may be null) and the
// library (may be null); otherwise the last status (0x8000, or the matcher's
// status for a bad pattern).
int tlCell_findCellWithWildcards(TChar* matchedName, int* modelId, const TChar* pattern, DgnFileP* library,
                                 DgnFileP firstLibrary, bool searchLists, bool cellsOnly,
                                 TLSTRING_WILDCARD_Level level);
int tlCell_findCellWithWildcardsA(char* matchedName, int* modelId, const char* pattern, DgnFileP* library,
                                  DgnFileP firstLibrary, bool searchLists, bool cellsOnly,
                                  TLSTRING_WILDCARD_Level level);
// Searches one library's models (only cell models with cellsOnly).
int tlCell_findCellWithWildcardsByDgnFileObj(TChar* matchedName, int* modelId, const TChar* pattern, DgnFileP library,
                                             bool cellsOnly, TLSTRING_WILDCARD_Level level);

// ---- building and reading --------------------------------------------------------------
// Builds the cell as a descriptor ready to be added: found in the libraries
// (the attached one, then MS_CELLLIST), at the origin (null: 0,0,0) with the
// scale and rotation (nulls: 1 and none); hostInt is handed to the host (a
// graphic group for the components, 0 for none) and sharedCellValue too.
// With originCorrection the cell model's global origin, converted from its
// units to the active model's, is added to the origin. 0; 0x8000 for a null
// out or name or a cell not found, or the host's status.
int tlCell_getElmDscr(MSElementDescrP* out, const TChar* cellName, const DPoint3d* origin, const DPoint3d* scale,
                      const RotMatrix* rotation, int hostInt, int sharedCellValue, bool originCorrection,
                      bool trueScale);
// The same finding shared-cell definitions too (sharedCellSearch); with a
// non-zero sharedCellValue the result is a shared-cell instance of the cell,
// whose definition is made in the active file when missing. The model is
// not used.
int tlCell_getElmDscrExt(MSElementDescrP* out, const TChar* cellName, const DPoint3d* origin, const DPoint3d* scale,
                         const RotMatrix* rotation, int hostInt, int sharedCellValue, bool originCorrection,
                         bool trueScale, DgnModelRefP model, bool sharedCellSearch);
// As tlCell_getElmDscrExt through the host's extended call, which also gives
// the cell's tags (tagsOut may be null; null when the cell has none).
int tlCell_getElmDscrWithTags(MSElementDescrP* out, MSElementDescrP* tagsOut, const TChar* cellName,
                              const DPoint3d* origin, const DPoint3d* scale, const RotMatrix* rotation, int hostInt,
                              int sharedCellValue, bool originCorrection, bool trueScale, DgnModelRefP model,
                              bool sharedCellSearch);
// The host's placement values of a cell header (each out may be null):
// origin, range diagonal, rotation, scale, name (nameSize units).
int tlCell_extract(DPoint3d* origin, DPoint3d* shape, RotMatrix* rotation, DPoint3d* scale, TChar* name, int nameSize,
                   MSElementCP cellHeader);
// The cell's name into a 512-unit buffer: the host's status; the name is
// emptied on failure; 0x8000 for a null argument.
int tlCell_extractName(TChar* name, MSElementCP cellHeader);
// Narrow twin (512 bytes).
int tlCell_extractNameA(char* name, MSElementCP cellHeader);
// The annotation-cell bit of a cell header (bit 0 of its flag word); false
// for null or another type.
bool tlCell_isAnnotationCell(MSElementCP cellHeader);
// Recomputes the cell's range when the descriptor is given; always 0.
int tlCell_setRange(MSElementDescrP cell, DgnModelRefP model);
// The active cell name (512-unit buffers): the host's status.
int tlCell_getActiveCellW(WChar* buffer);
int tlCell_getActiveCellT(TChar* buffer);
int tlCell_getActiveCellA(char* buffer);
// The true-scale lock.
bool tlCell_getActiveTrueScaleLock();
void tlCell_setActiveTrueScaleLock(bool on);
// Nothing in these builds: 0x8000.
int tlCell_fixv7LevelMask(MSElementDescrP cell, DgnModelRefP model, int flag);
// True when an element of the descriptor is on the level (level ids count
// from 1).
bool tlCell_usesLevel(MSElementDescrP cell, UInt32 level);
