// Cell libraries: design files (cell libraries, DGN libraries or plain
// design files) whose cell models are cells. The host keeps one attached
// cell library at a time; its full path is the active string parameter
// ACTIVEPARAM_CELLLIB. Library files are found along the configuration
// variable MS_CELL with the default extension ".cel" (names without regard
// to case) unless the name has a folder.
//
// Library objects (DgnFile) handed out here are held by the host's library
// list and stay valid until dgnhost_resetCellLibraries (or until every file
// is closed by dgnhost_resetActiveModel); callers never release them.
//
// Cells are looked up by model name without regard to case; only cell models
// (DGNMODEL_TYPE_Cell) are cells.
#pragma once
#include "msElement.h"
#include "msRotMatrix.h"

struct DgnFile;
typedef DgnFile* DgnFileP;
struct ModelIndexItem;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr int CELLLIB_PATH_SIZE = 256;  // full-path buffers, terminator included

// The number of the true-scale lock (mdlParams_getLock / mdlParams_setLock).
constexpr int LOCK_CellTrueScale = 29;

// Attaches the library: finds it, opens it read-only and makes it the
// attached library (the previous one is detached); its full path goes to
// fullName (CELLLIB_PATH_SIZE units, may be null) and to ACTIVEPARAM_CELLLIB.
// A null or empty name detaches the library (SUCCESS). defaultDirectory (may
// be null) is a folder searched after MS_CELL; fromKeyin is not used. ERROR
// when the file is not found or is no design file; the attached library then
// stays.
StatusInt mdlCell_attachLibrary(WChar* fullName, const WChar* libraryName, const WChar* defaultDirectory,
                                bool fromKeyin);
// The same with the host's two attach options (not used by the stand-in).
StatusInt mdlCell_attachLibraryEx(WChar* fullName, const WChar* libraryName, const WChar* defaultDirectory, int option1,
                                  int option2);
// The attached library; null when none.
DgnFileP mdlCell_getAttachedLibrary();
// True when the attached library has a cell of that name.
bool mdlCell_existsInLibrary(const WChar* cellName);
// Finds the cell: in the attached library, then, with a non-zero search
// switch, in the libraries that MS_CELLLIST lists (";" separated, each found
// along MS_CELL with ".cel"), which are opened but not attached. SUCCESS and
// the library (may be null) that holds it; ERROR (library null) otherwise.
StatusInt mdlCell_findCell(DgnFileP* library, const WChar* cellName, int searchSwitch);
// The library object of a library file (a path, or a name found along
// MS_CELL with ".cel"); null when it cannot be opened.
DgnFileP mdlCell_getLibraryObject(const WChar* libraryPath);

// The number of cells (cell models) of the library; a hidden cell (a cell
// model with the property "hidden" = "1", `p.hidden=1` on its model line)
// counts only with withHidden. -1 for a null library.
int mdlCell_getLibraryCellCount(DgnFileP library, bool withHidden);
// True for a hidden cell model of a library (see above); false for null.
bool mdlCell_isHiddenCell(const ModelIndexItem* cell);

// Builds a cell as a descriptor ready to be added to a model: a cell header
// (type 2) named as the cell model is stored, with the origin (null: 0,0,0)
// and the transform rotation x scale (nulls: identity, 1,1,1), whose
// components are copies of the cell model's graphic elements (tags, type 37,
// go to tags instead, as a chain; may be null, and null when there are none),
// each point p of the cell model becoming origin + transform x (k x p). k is
// 1, or with trueScale the target model's UORs per master unit over the cell
// model's. The copies have element id 0. A point cell (cell model of cell
// type 7) gets CELLFLAG_PointCell. graphicGroup, when not 0, is given to the
// header and every component. With a non-zero sharedCellFlag a shared-cell
// definition of that name in the active design file is the source, when
// there is one; otherwise the cell comes from the library (null: the
// attached library). The header's level is that of its first component.
// ERROR for a null out or name, or no such cell.
StatusInt mdlCell_getElmDscr(MSElementDescrP* cell, MSElementDescrP* tags, const DPoint3d* origin,
                             const DPoint3d* scale, bool trueScale, const RotMatrix* rotation, int graphicGroup,
                             int sharedCellFlag, const WChar* cellName, DgnFileP library);
// The same for a target model other than the active model (null: active).
StatusInt mdlCell_getElmDscrExtended(MSElementDescrP* cell, MSElementDescrP* tags, const DPoint3d* origin,
                                     const DPoint3d* scale, bool trueScale, const RotMatrix* rotation, int graphicGroup,
                                     int sharedCellFlag, const WChar* cellName, DgnFileP library,
                                     DgnModelRefP targetModel);
// Recomputes the cell's range (and its header's component count and words)
// from its components; ERROR for null.
StatusInt mdlCell_setRange(MSElementDescrP cell, DgnModelRefP model);
