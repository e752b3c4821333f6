/*
 * Opens design files through the store and hands out a working model reference for each, with a
 * map from reference to file as the shared state. Saving and closing look the file up in that map,
 * so they accept only references from mdlWorkDgn_openFile that are not yet closed. Traversal is
 * separate: it opens the file read-only for one pass and leaves the map alone.
 */
#include "mdlWorkDgn.h"

#include <map>

#include "dgnStore.h"
#include "mdlElmdscr.h"
#include "mdlModelIterator.h"

namespace {
std::map<DgnModelRef*, DgnFile*>& workFiles()
{
    static std::map<DgnModelRef*, DgnFile*> open;
    return open;
}
}  // namespace

StatusInt mdlWorkDgn_openFile(DgnModelRefP* model, int* format, bool* isReadOnly, const WChar* fileName,
                              WChar* openedName, bool readOnly)
{
    // The outputs are cleared before the arguments are checked, so a failed open leaves a null
    // model and an empty name.
    if (model)
        *model = nullptr;
    if (openedName)
        openedName[0] = 0;
    if (!model || !fileName || !fileName[0])
        return ERROR;
    DgnFile* file = dgnStore_openFile(WString(fileName), readOnly, nullptr);
    if (!file)
        return ERROR;
    // The default model is preferred, then the first one in the file; a file with neither is
    // released again.
    DgnModel* m = dgnStore_findModel(file, file->defaultModelId);
    if (!m && !file->models.empty())
        m = file->models.front().get();
    if (!m) {
        dgnStore_releaseFile(file);
        dgnStore_setLastError("'" + dgnStore_toUtf8(WString(fileName)) + "' holds no model.");
        return ERROR;
    }
    DgnModelRef* ref = dgnStore_newWorking(m);
    workFiles()[ref] = file;
    *model = ref;
    if (format)
        *format = file->format;
    if (isReadOnly)
        *isReadOnly = file->readOnly;
    if (openedName) {
        int n = 0;
        // At most 255 characters and a terminator are written, so the caller's buffer needs room
        // for 256.
        for (; n < 255 && n < static_cast<int>(file->path.size()); ++n)
            openedName[n] = file->path[n];
        openedName[n] = 0;
    }
    return SUCCESS;
}

int mdlWorkDgn_read(MSElementDescrP* out, UInt32 filePos, DgnModelRefP model, UInt32* nextFilePos)
{
    UInt32 pos = mdlElmdscr_read(out, filePos, model, 0, nextFilePos);
    // The result is twice the header's elementSize, so 40 gives 80, and 0 when no descriptor came
    // back.
    return pos && out && *out ? static_cast<int>((*out)->el.ehdr.elementSize * 2) : 0;
}

StatusInt mdlWorkDgn_saveChanges(DgnModelRefP model)
{
    auto it = workFiles().find(model);
    if (it == workFiles().end() || it->second->readOnly)
        return ERROR;
    DgnFile* file = it->second;
    // A text file stays text; each other format is written as a container to the same path.
    int format = file->format == DGNFILE_FORMAT_Text ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container;
    if (!dgnStore_saveFile(file, file->path, format, nullptr))
        return ERROR;
    file->modified = false;
    return SUCCESS;
}

StatusInt mdlWorkDgn_closeFile(DgnModelRefP model)
{
    auto it = workFiles().find(model);
    if (it == workFiles().end())
        return ERROR;
    DgnFile* file = it->second;
    StatusInt status = SUCCESS;
    // This must come before the erase, because saving finds the file through the map.
    if (dgnStore_isOpen(file) && !file->readOnly && file->modified)
        status = mdlWorkDgn_saveChanges(model);
    workFiles().erase(it);
    dgnStore_freeWorking(model);
    dgnStore_releaseFile(file);
    // A failed save is reported, but the reference is gone all the same and must not be used
    // again.
    return status;
}

int mdlWorkDgn_traverseModels(const WChar* fileName, WorkDgnModelFunc func, void* userArg)
{
    if (!fileName || !func)
        return ERROR;
    DgnFile* file = dgnStore_openFile(WString(fileName), true, nullptr);
    if (!file)
        return ERROR;
    int result = 0;
    ModelIterator* it = nullptr;
    if (mdlModelIterator_create(&it, file, MODELITERATE_All) == SUCCESS) {
        // A non-zero result from the callback stops the walk and becomes the return value.
        for (ModelIndexItem* item = mdlModelIterator_getNext(it); item; item = mdlModelIterator_getNext(it))
            if ((result = func(item, file, userArg)) != 0)
                break;
        mdlModelIterator_free(&it);
    }
    dgnStore_releaseFile(file);
    return result;
}
