// tlWorkDgn: another design file read beside the active one (a work file)
// without making it active.
#pragma once
#include "tlTypes.h"

struct DgnModelRef;
struct MSElementDescr;

// Clears the outputs (each may be null) and opens the file: the work file's
// model, its format, whether it is read-only, the opened name (256 units).
// The file handle is not used. The host's status.
int tlWorkDgn_openFile(DgnModelRef** model, int* format, void** fileHandle, bool* isReadOnly, const TChar* fileName,
                       TChar* openedName, bool readOnly);
// Reads the element at the position of the work file's model; the host's
// value (the size in bytes read, 0 when nothing was read).
int tlWorkDgn_read(MSElementDescr** descriptor, UInt32 filePos, void* fileHandle, DgnModelRef* model,
                   UInt32* nextFilePos);
// Closes the work file; 0x8000 for a null model.
int tlWorkDgn_closeFile(void* fileHandle, DgnModelRef* model);
