/*
 * Opens, reads and closes a work file through the host; the model reference that opening gives is
 * what reading and closing work on.
 */
#include "tlWorkDgn.h"

#include "mdlWorkDgn.h"

int tlWorkDgn_openFile(DgnModelRef** model, int* format, void** fileHandle, bool* isReadOnly, const TChar* fileName,
                       TChar* openedName, bool readOnly)
{
    // The outputs are cleared before the host is called, so that one it leaves alone on failure
    // holds no stale value.
    if (model)
        *model = nullptr;
    if (format)
        *format = 0;
    if (fileHandle)
        *fileHandle = nullptr;
    if (isReadOnly)
        *isReadOnly = false;
    if (openedName)
        openedName[0] = 0;
    return mdlWorkDgn_openFile(model, format, isReadOnly, fileName, openedName, readOnly);
}

int tlWorkDgn_read(MSElementDescr** descriptor, UInt32 filePos, void* /*fileHandle*/, DgnModelRef* model,
                   UInt32* nextFilePos)
{
    return mdlWorkDgn_read(descriptor, filePos, model, nextFilePos);
}

int tlWorkDgn_closeFile(void* /*fileHandle*/, DgnModelRef* model)
{
    if (!model)
        return TLLIB_ERROR;
    return mdlWorkDgn_closeFile(model);
}
