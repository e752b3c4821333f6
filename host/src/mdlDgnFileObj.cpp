/*
 * Opens, creates, saves and queries design files and their models on top of the store. Except for
 * open and create, which make the file, the functions first ask the store whether the pointer is
 * still an open file, so null or a released file gives ERROR, null or a neutral value. Saving is
 * where path, format and the read-only and modified marks change together, and creating a file
 * with a name goes through the same save.
 */
#include "mdlDgnFileObj.h"

#include <algorithm>

#include "dgnStore.h"

namespace {
bool open(DgnFileP file) { return file && dgnStore_isOpen(file); }
}  // namespace

StatusInt mdlDgnFileObj_open(DgnFileP* file, const WChar* fileName, bool readOnly)
{
    if (!file)
        return ERROR;
    *file = nullptr;
    if (!fileName || !fileName[0])
        return ERROR;
    *file = dgnStore_openFile(WString(fileName), readOnly, nullptr);
    return *file ? SUCCESS : ERROR;
}

StatusInt mdlDgnFileObj_release(DgnFileP file)
{
    if (!open(file))
        return ERROR;
    dgnStore_releaseFile(file);
    return SUCCESS;
}

StatusInt mdlDgnFileObj_save(DgnFileP file, const WChar* newName, int format)
{
    if (!open(file))
        return ERROR;
    bool renamed = newName && newName[0];
    WString path = renamed ? WString(newName) : file->path;
    // A read-only file can be saved under a new name only; after that it stands for the new file
    // and becomes writable.
    if (!renamed && file->readOnly)
        return ERROR;
    // Format 0 keeps a text file as text and turns every other format into a container.
    if (format == 0)
        format = file->format == DGNFILE_FORMAT_Text ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container;
    if (!dgnStore_saveFile(file, path, format, nullptr))
        return ERROR;
    // The file takes its new path and marks only after the write succeeded, so a failed save
    // leaves it as it was.
    if (renamed) {
        file->path = dgnStore_fullPath(path);
        file->readOnly = false;
    }
    file->format = format;
    file->modified = false;
    return SUCCESS;
}

StatusInt mdlDgnFileObj_getName(DgnFileP file, WChar* name, int size)
{
    if (!open(file) || !name || size < 1)
        return ERROR;
    // A path that does not fit is cut to size - 1 characters and still ends with a zero:
    // "/tmp/a.dgn" with size 5 gives "/tmp".
    int n = 0;
    for (; n < size - 1 && n < static_cast<int>(file->path.size()); ++n)
        name[n] = file->path[n];
    name[n] = 0;
    return SUCCESS;
}

int mdlDgnFileObj_getVersion(DgnFileP file) { return open(file) ? file->format : 0; }
int mdlDgnFileObj_getKind(DgnFileP file) { return open(file) ? file->kind : -1; }
bool mdlDgnFileObj_isReadOnly(DgnFileP file) { return open(file) && file->readOnly; }

StatusInt mdlDgnFileObj_getTimes(DgnFileP file, double* created, double* lastSaved)
{
    if (!open(file))
        return ERROR;
    if (created)
        *created = file->created;
    if (lastSaved)
        *lastSaved = file->lastSaved;
    return SUCCESS;
}

int mdlDgnFileObj_getModelCount(DgnFileP file) { return open(file) ? static_cast<int>(file->models.size()) : 0; }
int mdlDgnFileObj_getDefaultModelId(DgnFileP file) { return open(file) ? file->defaultModelId : -1; }

ModelIndexItem* mdlDgnFileObj_getModelItemById(DgnFileP file, int modelId)
{
    DgnModel* m = open(file) ? dgnStore_findModel(file, modelId) : nullptr;
    return m ? &m->item : nullptr;
}

ModelIndexItem* mdlDgnFileObj_getModelItemByName(DgnFileP file, const WChar* name)
{
    DgnModel* m = open(file) && name ? dgnStore_findModelByName(file, WString(name)) : nullptr;
    return m ? &m->item : nullptr;
}

StatusInt mdlDgnFileObj_createModel(ModelIndexItem** out, DgnFileP file, const WChar* name, const WChar* description,
                                    int type, bool is3D)
{
    if (out)
        *out = nullptr;
    // Model names are unique in a file: a name the store already finds is refused.
    if (!open(file) || !name || !name[0] || dgnStore_findModelByName(file, WString(name)))
        return ERROR;
    // The new model takes its settings, levels, styles and colours from the default model, or from
    // the first model when there is no default. Only a file without models gets the store's
    // default control data.
    DgnModel* source = dgnStore_findModel(file, file->defaultModelId);
    if (!source && !file->models.empty())
        source = file->models.front().get();
    DgnModel* m = dgnStore_newModel(file, -1, WString(name), type, is3D);
    if (description)
        m->item.description = description;
    if (source) {
        m->hasInfo = source->hasInfo;
        m->info = source->info;
        m->levels = source->levels;
        m->fonts = source->fonts;
        m->textStyles = source->textStyles;
        m->dimStyles = source->dimStyles;
        m->lineStyles = source->lineStyles;
        m->hasColorTable = source->hasColorTable;
        std::copy(source->colorTable, source->colorTable + 768, m->colorTable);
    } else {
        dgnStore_setDefaultControlData(m);
    }
    if (out)
        *out = &m->item;
    return SUCCESS;
}

DgnModelRef* mdlDgnFileObj_getModelRef(DgnFileP file, int modelId)
{
    DgnModel* m = open(file) ? dgnStore_findModel(file, modelId) : nullptr;
    return m ? m->root.get() : nullptr;
}

StatusInt mdlDgnFileObj_create(DgnFileP* file, const WChar* fileName, int kind, bool is3D)
{
    if (!file)
        return ERROR;
    *file = nullptr;
    if (kind < DGNFILE_KIND_Design || kind > DGNFILE_KIND_DgnLibrary)
        return ERROR;
    DgnFile* f = dgnStore_newFile(WString(), kind);
    DgnModel* m = dgnStore_newModel(f, 0, u"Default", DGNMODEL_TYPE_Design, is3D);
    dgnStore_setDefaultControlData(m);
    if (fileName && fileName[0]) {
        WString name(fileName);
        // Only the exact endings .txt and .TXT select the text format; "a.Txt" is written as a
        // container.
        bool text = name.size() >= 4 &&
                    (name.compare(name.size() - 4, 4, u".txt") == 0 || name.compare(name.size() - 4, 4, u".TXT") == 0);
        // When the first save fails, the half-made file is released and the caller's pointer stays
        // null.
        if (mdlDgnFileObj_save(f, fileName, text ? DGNFILE_FORMAT_Text : DGNFILE_FORMAT_Container) != SUCCESS) {
            dgnStore_releaseFile(f);
            return ERROR;
        }
    }
    *file = f;
    return SUCCESS;
}
