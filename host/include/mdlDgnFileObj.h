// Design-file objects: a design file, cell library or DGN library held open
// by the host (the master file, work files, referenced files, libraries).
#pragma once
#include "msTypes.h"

struct DgnFile;
struct ModelIndexItem;
typedef DgnFile* DgnFileP;

// Opens a design file of either form read-only or for writing, without
// making it the master file; the file stays open until
// mdlDgnFileObj_release. ERROR (out null) for a missing, foreign or damaged
// file (the reason: dgnhost_lastFileError).
StatusInt mdlDgnFileObj_open(DgnFileP* file, const WChar* fileName, bool readOnly);
// Releases a file opened with mdlDgnFileObj_open (it is not saved).
StatusInt mdlDgnFileObj_release(DgnFileP file);
// Writes the file to its path in its own format (or, with a name, to that
// file in the format given: DGNFILE_FORMAT_Container or _Text; the name then
// becomes the file's). ERROR for a read-only file written to its own path,
// an untitled file without a name, or a format that cannot be written.
StatusInt mdlDgnFileObj_save(DgnFileP file, const WChar* newName, int format);

// The file's full path ("" when untitled); ERROR for a null file or buffer.
StatusInt mdlDgnFileObj_getName(DgnFileP file, WChar* name, int size);
// The format the file was read in (DGNFILE_FORMAT_*); 0 for null.
int mdlDgnFileObj_getVersion(DgnFileP file);
// DGNFILE_KIND_*; -1 for null.
int mdlDgnFileObj_getKind(DgnFileP file);
bool mdlDgnFileObj_isReadOnly(DgnFileP file);
// The "Created" and "Last Saved" times (milliseconds since 1970).
StatusInt mdlDgnFileObj_getTimes(DgnFileP file, double* created, double* lastSaved);

// The model index.
int mdlDgnFileObj_getModelCount(DgnFileP file);
int mdlDgnFileObj_getDefaultModelId(DgnFileP file);
ModelIndexItem* mdlDgnFileObj_getModelItemById(DgnFileP file, int modelId);
ModelIndexItem* mdlDgnFileObj_getModelItemByName(DgnFileP file, const WChar* name);
// A new model (name unique in the file, not empty) of a type; the item of
// the new model in out (may be null). The model takes the default model's
// units and control data. ERROR for a null file, an empty or used name.
StatusInt mdlDgnFileObj_createModel(ModelIndexItem** out, DgnFileP file, const WChar* name, const WChar* description,
                                    int type, bool is3D);
// The model's own model reference (not a working model); valid while the
// file is open. Null when the file has no such model.
struct DgnModelRef;
DgnModelRef* mdlDgnFileObj_getModelRef(DgnFileP file, int modelId);
// A new design file of a kind (DGNFILE_KIND_*) with one model "Default"
// (2-D or 3-D, default units and control data), held open like a file of
// mdlDgnFileObj_open. With a name it is written there at once (in the text
// form for a ".txt" name, else the container); an untitled file is written
// by mdlDgnFileObj_save with a name. ERROR (out null) when it cannot be
// written.
StatusInt mdlDgnFileObj_create(DgnFileP* file, const WChar* fileName, int kind, bool is3D);
