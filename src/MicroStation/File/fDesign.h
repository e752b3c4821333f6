// fDesign: features from the contents of design files - one feature for
// every symbology not yet matched by the loaded tables, one per cell (or
// per cell library), one group per DGN library with a feature per level.
//
// Each file is opened as a work file beside the active design, read and
// closed. Entries are added straight to the loaded tables below the feature
// selected in the editor (the first table when nothing is selected). A
// symbology is matched by the loaded tables under the conform engine's
// drawing scale and tolerances.
#pragma once
#include <cstdarg>

#include "featureTypes.h"
#include "fileCSVTypes.h"
#include "tlTypes.h"

struct DICTIONARY_SETTINGS;
struct DgnModelRef;

// Naming of cell features.
constexpr int FDESIGN_NAME_DEFAULT = 0;
constexpr int FDESIGN_NAME_CELL = 1;              // the cell name (per library: the library's name)
constexpr int FDESIGN_NAME_CELL_DESCRIPTION = 2;  // "cell: description"

// Key-in bodies (0x030F0801, 0x030F0802, 0x030F080C): the guard, the file
// choice, the import; the conform engine reset and the feature lists
// redrawn; on success the table at the selection marked modified.
int fDesign_importDesignFile(const TChar* argument);
int fDesign_importCellLibraries(const TChar* argument);
int fDesign_importDgnLibraries(const TChar* argument);

// One feature for every supported element's symbology that the loaded
// tables do not match yet. 0; 0x8000 when the file cannot be opened as a
// design file ("ERROR: '%s' is not a valid MicroStation design file.";
// DWG and DXF files are refused so).
int fDesign_readDesignFile(DICTIONARY_SETTINGS* settings, const TChar* path);
// The cells of a library below the parent (options as the key-in's
// questions). 0 when a feature was made, else 0x8000.
int fDesign_readCellLibrary(DICTIONARY_SETTINGS* settings, const TChar* path, int parentId, int listRow,
                            bool matchLibrary, int naming, bool matchDefinition);
// The cell models (cell types 0 graphic and 7 point) of an open library.
// 0 when it holds a cell model, else 0x8000.
int fDesign_readCellModels(DgnModelRef* model, TLLIB_SYMBOLOGYFEATURE* tree, int parentId, bool matchLibrary,
                           const TChar* path, int naming, bool matchDefinition);
// A DGN library's levels as a group below the parent: the arguments are
// DICTIONARY_SETTINGS*, int parent id, IMPORT_DIALOG_SETTINGS*. 0, or the
// work file's open error.
int fDesign_readDgnLibraryLevels(const TChar* ignored, const TChar* path, int memberIndex, va_list arguments);
int fDesign_readDgnLibraryLevelsV(const TChar* ignored, const TChar* path, int memberIndex, ...);
