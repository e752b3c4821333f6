// Work files: a design file, cell library or DGN library opened beside the
// master file, read (and written when not read-only) without making it
// active.
#pragma once
#include "msElement.h"

struct DgnFile;
struct DgnModelRef;
struct ModelIndexItem;
typedef DgnModelRef* DgnModelRefP;

// Opens the file (the name as given, or found as a path) and gives a working
// model reference of its default model, the format it was read in
// (DGNFILE_FORMAT_*), whether it is open read-only, and the opened file's
// full path (256 units; each out may be null). ERROR for a null out or name,
// a missing, foreign or damaged file (the reason: dgnhost_lastFileError).
StatusInt mdlWorkDgn_openFile(DgnModelRefP* model, int* format, bool* isReadOnly, const WChar* fileName,
                              WChar* openedName, bool readOnly);
// Reads the element at the position of a work file's model (see
// mdlElmdscr_read). Returns the size in bytes of the element read, 0 when
// there is none.
int mdlWorkDgn_read(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, UInt32* nextFilePos);
// Writes the work file (when not read-only), then closes it and frees the
// model reference. ERROR for a model that is no work file.
StatusInt mdlWorkDgn_closeFile(DgnModelRefP model);
// Saves a work file without closing it.
StatusInt mdlWorkDgn_saveChanges(DgnModelRefP model);
// Opens the file read-only and calls the callback for every entry of its
// model index (stop with nonzero, which is returned); ERROR when the file
// cannot be opened, 0 when the walk ran to its end.
typedef int (*WorkDgnModelFunc)(ModelIndexItem* item, DgnFile* file, void* userArg);
int mdlWorkDgn_traverseModels(const WChar* fileName, WorkDgnModelFunc func, void* userArg);
