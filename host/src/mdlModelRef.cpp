/*
 * Answers questions about a model reference and changes the model behind it: units, names, element
 * positions, flags and annotation scale. A reference may lack a loaded model or file, so the
 * functions check these before use and return ERROR or a neutral value. Setters write straight
 * into the shared DgnModel and mark its file modified, so other references to that model see the
 * change. Working references, activation and reference loading are passed on to the dgnStore
 * functions.
 */
#include "mdlModelRef.h"

#include <cmath>

#include "dgnStore.h"
#include "mdlRefFile.h"

namespace {

// Truncates to fit and terminates the text whenever there is room for one character. With size 4,
// "abcdef" becomes "abc".
void copyOut(WChar* out, int size, const WString& text)
{
    if (!out || size < 1)
        return;
    int n = 0;
    for (; n < size - 1 && n < static_cast<int>(text.size()); ++n)
        out[n] = text[n];
    out[n] = 0;
}

// Takes no size: out must have room for MODELINFO_LABEL_SIZE characters. A null label gives an
// empty string.
void copyLabel(WChar* out, const WChar* label)
{
    int n = 0;
    if (label)
        for (; n < MODELINFO_LABEL_SIZE - 1 && label[n]; ++n)
            out[n] = label[n];
    out[n] = 0;
}

// Cuts after the last slash, backslash or colon, so both "C:\work\plan.dgn" and "C:plan.dgn" give
// "plan.dgn".
WString nameAndExtension(const WString& path)
{
    size_t cut = path.find_last_of(u"/\\:");
    return cut == WString::npos ? path : WString(path.substr(cut + 1));
}

// Gives an empty string when there is no attachment, no such parameter, or one that is not text.
WString paramText(const DgnModelRef* ref, int number)
{
    if (!ref->attachment)
        return WString();
    auto it = ref->attachment->params.find(number);
    return it != ref->attachment->params.end() && it->second.kind == REFPARAMTYPE_Text ? it->second.text : WString();
}

}  // namespace

DgnModelRefP mdlModelRef_getActive() { return dgnStore_active(); }

// ---- units ----------------------------------------------------------------------------
MSModelInfo* mdlModelRef_getModelInfo(DgnModelRefP model)
{
    // The pointer leads into the model itself, so writing through it changes the model.
    return model && model->model && model->model->hasInfo ? &model->model->info : nullptr;
}

// With 10 UORs per sub unit and 1000 sub units per master the result is 10000. Without model info
// it is 0, so callers that divide by it must check first.
double mdlModelRef_getUorPerMaster(DgnModelRefP model)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    return info ? info->uorPerSub * info->subPerMaster : 0.0;
}

StatusInt mdlModelRef_getMasterUnit(DgnModelRefP model, WChar* label, double* uorPerSub)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!info || !(info->uorPerSub > 0.0))
        return ERROR;
    if (label)
        copyLabel(label, info->masterLabel);
    if (uorPerSub)
        *uorPerSub = info->uorPerSub;
    return SUCCESS;
}

StatusInt mdlModelRef_getSubUnit(DgnModelRefP model, WChar* label, double* subPerMaster)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    if (!info || !(info->subPerMaster > 0.0))
        return ERROR;
    if (label)
        copyLabel(label, info->subLabel);
    if (subPerMaster)
        *subPerMaster = info->subPerMaster;
    return SUCCESS;
}

StatusInt mdlModelRef_getLinearPrecision(DgnModelRefP model, int* precision)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    if (!info || !precision)
        return ERROR;
    *precision = info->linearPrecision;
    return SUCCESS;
}

StatusInt mdlModelRef_setLinearPrecision(DgnModelRefP model, int precision)
{
    MSModelInfo* info = mdlModelRef_getModelInfo(model);
    if (!info)
        return ERROR;
    info->linearPrecision = precision;
    // model->model needs no check here: getModelInfo has returned non-null, which requires it.
    model->model->file->modified = true;
    return SUCCESS;
}

StatusInt mdlModelRef_getGlobalOrigin(DgnModelRefP model, DPoint3d* origin)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    if (!info || !origin)
        return ERROR;
    *origin = info->globalOrigin;
    return SUCCESS;
}

// ---- what a model reference is ----------------------------------------------------
DgnFile* mdlModelRef_getDgnFile(DgnModelRefP model) { return model ? model->file : nullptr; }
DgnModel* mdlModelRef_getDgnModel(DgnModelRefP model) { return model ? model->model : nullptr; }
bool mdlModelRef_isReference(DgnModelRefP model) { return model && model->kind == DgnModelRef::Reference; }

// True for the active reference itself and for another non-reference handle on the same DgnModel.
// An attachment of the active model to itself is not the active model.
bool mdlModelRef_isActiveModel(DgnModelRefP model)
{
    DgnModelRef* active = dgnStore_active();
    if (!model || !active)
        return false;
    if (model == active)
        return true;
    return model->kind != DgnModelRef::Reference && active->kind != DgnModelRef::Reference && model->model &&
           model->model == active->model;
}

bool mdlModelRef_areSame(DgnModelRefP a, DgnModelRefP b)
{
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // The null test keeps two references without a loaded model from comparing equal. Unlike
    // mdlModelRef_isActiveModel, the kind of reference plays no part.
    return a->model && a->model == b->model;
}

bool mdlModelRef_is3D(DgnModelRefP model) { return model && model->model && model->model->item.is3D; }
int mdlModelRef_getModelType(DgnModelRefP model) { return model && model->model ? model->model->item.type : -1; }
int mdlModelRef_getModelID(DgnModelRefP model) { return model && model->model ? model->model->item.modelId : -1; }
ModelIndexItem* mdlModelRef_getModelItem(DgnModelRefP model)
{
    return model && model->model ? &model->model->item : nullptr;
}

StatusInt mdlModelRef_getModelName(DgnModelRefP model, WChar* name, int size)
{
    // Emptied first, so a caller that ignores ERROR still finds a terminated string in its buffer.
    copyOut(name, size, WString());
    if (!model || !model->model || !name)
        return ERROR;
    copyOut(name, size, model->model->item.name);
    return SUCCESS;
}

bool mdlModelRef_isValidModelName(const WChar* name)
{
    if (!name)
        return false;
    WString text(name);
    constexpr size_t MODEL_NAME_MAX = 511;
    // The limit is inclusive: 511 characters pass and 512 fail. Spaces are refused at the ends
    // only, so "Plan A" passes and " Plan" does not.
    if (text.empty() || text.size() > MODEL_NAME_MAX || text.front() == u' ' || text.back() == u' ')
        return false;
    // Refuses control characters and the characters that Windows does not allow in file names.
    for (char16_t c : text)
        if (c < 0x20 || WString(u"\\/:*?\"<>|").find(c) != WString::npos)
            return false;
    return true;
}

StatusInt mdlModelRef_setModelName(DgnModelRefP model, const WChar* name)
{
    if (!model || !model->model || !model->model->file || !mdlModelRef_isValidModelName(name))
        return ERROR;
    DgnFile* file = model->model->file;
    DgnModel* named = dgnStore_findModelByName(file, name);
    // Names stay unique within the file. Finding the model itself is no conflict, so setting its
    // present name again succeeds.
    if (file->readOnly || (named && named != model->model))
        return ERROR;
    model->model->item.name = name;
    file->modified = true;
    return SUCCESS;
}

StatusInt mdlModelRef_getModelDescription(DgnModelRefP model, WChar* description, int size)
{
    copyOut(description, size, WString());
    if (!model || !model->model || !description)
        return ERROR;
    copyOut(description, size, model->model->item.description);
    return SUCCESS;
}

StatusInt mdlModelRef_getFileName(DgnModelRefP model, WChar* name, int size)
{
    copyOut(name, size, WString());
    if (!model || !model->file || !name)
        return ERROR;
    copyOut(name, size, model->file->path);
    return SUCCESS;
}

// Builds "logical, file, model", with the logical name for references that have one: "site,
// plan.dgn, Default". The text is cut to the buffer size.
StatusInt mdlModelRef_getDisplayName(DgnModelRefP model, WChar* name, int size)
{
    copyOut(name, size, WString());
    if (!model || !name)
        return ERROR;
    // When the file or model is not loaded, its name comes from the attachment parameters instead.
    WString file =
        model->file ? nameAndExtension(model->file->path) : nameAndExtension(paramText(model, REFPARAM_FileName));
    WString modelName = model->model ? model->model->item.name : paramText(model, REFPARAM_ModelName);
    WString text;
    WString logical = paramText(model, REFPARAM_LogicalName);
    if (model->kind == DgnModelRef::Reference && !logical.empty())
        text = logical + u", ";
    text += file;
    text += u", ";
    text += modelName;
    copyOut(name, size, text);
    return SUCCESS;
}

int mdlModelRef_getOriginalFormat(DgnModelRefP model) { return model && model->file ? model->file->format : 0; }

// ---- positions ------------------------------------------------------------------------
UInt32 mdlModelRef_getEof(DgnModelRefP model) { return model && model->model ? model->model->nextFilePos : 0; }

// Counts top-level elements that are not deleted; a complex element counts once, however many
// components it has.
int mdlModelRef_getElementCount(DgnModelRefP model)
{
    if (!model || !model->model)
        return 0;
    int count = 0;
    for (auto& e : model->model->elements)
        if (!e->parent && !(e->el()->ehdr.flags & ELMFLAG_Deleted))
            ++count;
    return count;
}

StatusInt mdlModelRef_getSectionPositions(DgnModelRefP model, int section, UInt32* first, UInt32* end)
{
    if (!model || !model->model || (section != MODEL_SECTION_Control && section != MODEL_SECTION_Graphic))
        return ERROR;
    DgnModel* m = model->model;
    UInt32 eof = m->nextFilePos;
    // Starting at the end means that a section with no matching element reports first equal to
    // end, an empty span.
    UInt32 start = eof;
    bool graphic = section == MODEL_SECTION_Graphic;
    for (auto& e : m->elements) {
        // Components are skipped, so the position found belongs to a top-level element. With
        // control elements at 1 and 2, a graphic one at 3 and the end at 9, the graphic section is
        // 3 to 9.
        if (e->parent)
            continue;
        bool isGraphic = (e->el()->ehdr.flags & ELMFLAG_Graphic) != 0;
        if (isGraphic == graphic) {
            start = e->filePos;
            break;
        }
    }
    if (first)
        *first = start;
    if (end)
        *end = eof;
    return SUCCESS;
}

// ---- flags and annotation scale ------------------------------------------------------
int mdlModelRef_getModelFlag(DgnModelRefP model, int flag)
{
    if (!model || !model->model)
        return 0;
    auto it = model->model->flags.find(flag);
    return it == model->model->flags.end() ? 0 : it->second;
}

StatusInt mdlModelRef_setModelFlag(DgnModelRefP model, int flag, int value)
{
    if (!model || !model->model)
        return ERROR;
    // Zero removes the entry. mdlModelRef_getModelFlag returns 0 for a missing flag, so the caller
    // sees no difference.
    if (value)
        model->model->flags[flag] = value;
    else
        model->model->flags.erase(flag);
    model->model->file->modified = true;
    return SUCCESS;
}

StatusInt mdlModelRef_getAnnotationScale(DgnModelRefP model, double* scale)
{
    if (!model || !model->model || !scale)
        return ERROR;
    *scale = model->model->annotationScale;
    return SUCCESS;
}

StatusInt mdlModelRef_setAnnotationScale(DgnModelRefP model, double scale)
{
    // The first test refuses zero, negatives and NaN; infinity passes it and needs the second.
    if (!model || !model->model || !(scale > 0.0) || !std::isfinite(scale))
        return ERROR;
    model->model->annotationScale = scale;
    model->model->file->modified = true;
    return SUCCESS;
}

StatusInt mdlModelRef_getEffectiveAnnotationScale(DgnModelRefP model, double* scale)
{
    if (!model || !model->model || !scale)
        return ERROR;
    *scale = mdlModelRef_getModelFlag(model, MODELFLAG_AnnotationScaleOn) ? model->model->annotationScale : 1.0;
    return SUCCESS;
}

// ---- working models -----------------------------------------------------------------
StatusInt mdlModelRef_createWorking(DgnModelRefP* model, DgnFile* file, int modelId, bool fillCache, bool loadRefs)
{
    if (!model)
        return ERROR;
    *model = nullptr;
    // The file is confirmed open before its models are searched. On failure the caller's pointer
    // is already null.
    DgnModel* m = dgnStore_isOpen(file) ? dgnStore_findModel(file, modelId) : nullptr;
    if (!m)
        return ERROR;
    *model = dgnStore_newWorking(m);
    // Loading references does not affect the status: the working reference exists by now, and the
    // caller releases it with mdlModelRef_freeWorking.
    if (loadRefs)
        dgnStore_loadRefs(*model, false);
    return SUCCESS;
}

StatusInt mdlModelRef_createWorkingByName(DgnModelRefP* model, DgnFile* file, const WChar* modelName, bool fillCache,
                                          bool loadRefs)
{
    if (!model)
        return ERROR;
    *model = nullptr;
    if (!modelName || !dgnStore_isOpen(file))
        return ERROR;
    DgnModel* m = dgnStore_findModelByName(file, WString(modelName));
    if (!m)
        return ERROR;
    *model = dgnStore_newWorking(m);
    if (loadRefs)
        dgnStore_loadRefs(*model, false);
    return SUCCESS;
}

StatusInt mdlModelRef_freeWorking(DgnModelRefP model) { return dgnStore_freeWorking(model) ? SUCCESS : ERROR; }

// ---- activating ---------------------------------------------------------------------
StatusInt mdlModelRef_activateAndDisplay(DgnModelRefP model)
{
    DgnFile* master = dgnStore_master();
    // Accepts models of the master file, and not through an attachment. The last test matters when
    // there is no master: a null model->file would equal it.
    if (!model || !model->model || model->kind == DgnModelRef::Reference || model->file != master || !master)
        return ERROR;
    dgnStore_activateModel(model->model);
    return SUCCESS;
}

StatusInt mdlModelRef_loadReferenceModels(DgnModelRefP model, bool loadCache, bool loadRasterRefs, bool loadUndisplayed)
{
    (void)loadRasterRefs;  // the stand-in has no raster references to load
    if (!model)
        return ERROR;
    // Without loadCache nothing is loaded or unloaded, and the call still succeeds.
    if (!loadCache)
        return SUCCESS;
    dgnStore_loadRefs(model, true, loadUndisplayed);
    return SUCCESS;
}

// Differs from the longer overload when its flag is false: this one unloads the references instead
// of leaving them as they are.
StatusInt mdlModelRef_loadReferenceModels(DgnModelRefP model, bool load)
{
    if (!model)
        return ERROR;
    if (load)
        dgnStore_loadRefs(model, true);
    else
        dgnStore_unloadRefs(model);
    return SUCCESS;
}
