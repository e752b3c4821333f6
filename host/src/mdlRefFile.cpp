/*
 * Keeps the parameters of reference attachments and adds or removes the attachments themselves.
 * Getters look a value up by number and check its stored kind, with defaults for a few parameters;
 * setters share one helper that also marks the parent's file as modified. Attaching and detaching
 * change the parent model's attachment list, reload its references and then fire an event. The
 * transform climbs the chain of parents and combines the scale, units and offset of the
 * attachments it passes.
 */
#include "mdlRefFile.h"

#include "mdlSystemHooks.h"
#include "mdlSystemHooksDriver.h"

#include "dgnStore.h"
#include "mdlCnv.h"
#include "msRotMatrix.h"

namespace {

// Gives null both for a model that is not a reference and for a parameter that was not stored, so
// callers that must tell the two apart test isReference first. The pointer leads into the
// attachment's own map and must not outlive that entry.
const RefParamValue* findParam(DgnModelRefP model, int param)
{
    if (!model || model->kind != DgnModelRef::Reference || !model->attachment)
        return nullptr;
    auto it = model->attachment->params.find(param);
    return it == model->attachment->params.end() ? nullptr : &it->second;
}

bool isReference(DgnModelRefP model) { return model && model->kind == DgnModelRef::Reference && model->attachment; }

// Replaces the whole stored value, kind included. A scale stored through the integer setter is
// then refused by the double getter, which checks the kind.
StatusInt setParam(DgnModelRefP model, int param, const RefParamValue& value)
{
    if (!isReference(model))
        return ERROR;
    model->attachment->params[param] = value;
    // The attachment belongs to the parent's model, so the parent's file is the one that has
    // changed, not the referenced one.
    if (model->parent && model->parent->model)
        model->parent->model->file->modified = true;
    return SUCCESS;
}

}  // namespace

// Copies at most size - 1 characters and ends the text with 0. With size 5 the text "abcdefg"
// arrives as "abcd", and the call still succeeds.
StatusInt mdlRefFile_getStringParameters(WChar* buffer, int size, int param, DgnModelRefP model)
{
    if (!buffer || size < 1)
        return ERROR;
    const RefParamValue* v = findParam(model, param);
    const WString* text = v && v->kind == REFPARAMTYPE_Text ? &v->text : nullptr;
    // Where a loaded reference's file was found is the host's own knowledge.
    if (param == REFPARAM_FoundFileName && isReference(model) && !model->foundPath.empty())
        text = &model->foundPath;
    const RefParamValue* file = isReference(model) ? findParam(model, REFPARAM_FileName) : nullptr;
    // The file specification is answered from the stored file name; a value stored under its own
    // number counts only when there is no file name text.
    if (param == REFPARAM_FileSpec && file && file->kind == REFPARAMTYPE_Text)
        text = &file->text;
    if (!text)
        return ERROR;
    int n = 0;
    for (; n < size - 1 && n < static_cast<int>(text->size()); ++n)
        buffer[n] = (*text)[n];
    buffer[n] = 0;
    return SUCCESS;
}

StatusInt mdlRefFile_getIntegerParameters(int* value, int param, DgnModelRefP model)
{
    if (!value || !isReference(model))
        return ERROR;
    const RefParamValue* v = findParam(model, param);
    if (!v) {
        // An absent nest depth reads as 0; other absent integers are an error and leave the
        // caller's value untouched.
        if (param != REFPARAM_NestDepth)
            return ERROR;
        *value = 0;
        return SUCCESS;
    }
    if (v->kind != REFPARAMTYPE_Integer)
        return ERROR;
    *value = static_cast<int>(v->integer);
    return SUCCESS;
}

StatusInt mdlRefFile_getInt64Parameters(Int64* value, int param, DgnModelRefP model)
{
    // The id is a field of the attachment, not an entry in its map, so it is answered before the
    // lookup.
    if (value && param == REFPARAM_AttachmentId && isReference(model)) {
        *value = model->attachment->id;
        return SUCCESS;
    }
    const RefParamValue* v = findParam(model, param);
    if (!value || !v || (v->kind != REFPARAMTYPE_Int64 && v->kind != REFPARAMTYPE_Integer))
        return ERROR;
    *value = v->integer;
    return SUCCESS;
}

StatusInt mdlRefFile_getDoubleParameters(double* value, int param, DgnModelRefP model)
{
    if (!value || !isReference(model))
        return ERROR;
    const RefParamValue* v = findParam(model, param);
    if (!v) {
        if (param != REFPARAM_Scale)
            return ERROR;
        *value = 1.0;
        return SUCCESS;
    }
    if (v->kind != REFPARAMTYPE_Double)
        return ERROR;
    *value = v->real;
    return SUCCESS;
}

StatusInt mdlRefFile_getBooleanParameters(bool* value, int param, DgnModelRefP model)
{
    if (!value || !isReference(model))
        return ERROR;
    const RefParamValue* v = findParam(model, param);
    // Unless a value was stored, the answer is worked out from whether the reference has a file.
    if (!v && param == REFPARAM_FileNotFound) {
        *value = model->file == nullptr;
        return SUCCESS;
    }
    if (!v) {
        // Display, snap and locate count as on until they are stored as false.
        if (param != REFPARAM_Display && param != REFPARAM_Snap && param != REFPARAM_Locate)
            return ERROR;
        *value = true;
        return SUCCESS;
    }
    if (v->kind != REFPARAMTYPE_Boolean)
        return ERROR;
    *value = v->integer != 0;
    return SUCCESS;
}

StatusInt mdlRefFile_setStringParameters(const WChar* value, int param, DgnModelRefP model)
{
    RefParamValue v;
    v.kind = REFPARAMTYPE_Text;
    v.text = WString(value);
    return setParam(model, param, v);
}

StatusInt mdlRefFile_setIntegerParameters(int value, int param, DgnModelRefP model)
{
    RefParamValue v;
    v.kind = REFPARAMTYPE_Integer;
    v.integer = value;
    return setParam(model, param, v);
}

StatusInt mdlRefFile_setDoubleParameters(double value, int param, DgnModelRefP model)
{
    RefParamValue v;
    v.kind = REFPARAMTYPE_Double;
    v.real = value;
    return setParam(model, param, v);
}

StatusInt mdlRefFile_setBooleanParameters(bool value, int param, DgnModelRefP model)
{
    RefParamValue v;
    v.kind = REFPARAMTYPE_Boolean;
    v.integer = value ? 1 : 0;
    StatusInt status = setParam(model, param, v);
    // A reference displayed again is loaded.
    if (status == SUCCESS && param == REFPARAM_Display && value)
        dgnStore_loadHeldReference(model);
    return status;
}

// A model that is not a reference gets the identity, as the loop does not run. With an inner step
// of factor 2 and offset 10 and an outer one of factor 3 and offset 1, the total factor is 6 and
// the shift 10 * 3 + 1 = 31.
StatusInt mdlRefFile_getTransformToMaster(Transform* out, DgnModelRefP model)
{
    if (!out)
        return ERROR;
    // Each attachment up the chain scales and then displaces what lies below.
    double factor = 1.0;
    DPoint3d shift{0, 0, 0};
    for (DgnModelRefP ref = model; isReference(ref) && ref->parent; ref = ref->parent) {
        double scale = 1.0;
        if (mdlRefFile_getDoubleParameters(&scale, REFPARAM_Scale, ref) != SUCCESS || scale == 0.0)
            scale = 1.0;
        double own = mdlCnv_masterUnitsToUors(1.0, ref), parent = mdlCnv_masterUnitsToUors(1.0, ref->parent);
        // With 1000 for the parent, 100 for the reference and scale 2, the factor is 1000 / 100 /
        // 2 = 5. If either unit is not positive, their ratio counts as 1.
        double f = (own > 0.0 && parent > 0.0 ? parent / own : 1.0) / scale;
        double offset[3] = {0, 0, 0};
        const int numbers[3] = {REFPARAM_OffsetX, REFPARAM_OffsetY, REFPARAM_OffsetZ};
        for (int i = 0; i < 3; ++i)
            if (mdlRefFile_getDoubleParameters(&offset[i], numbers[i], ref) != SUCCESS)
                offset[i] = 0.0;
        factor *= f;
        // The shift gathered so far is in the coordinates below this attachment, so it is scaled
        // before the offset is added.
        shift = {shift.x * f + offset[0], shift.y * f + offset[1], shift.z * f + offset[2]};
    }
    *out = Transform{{{factor, 0, 0, shift.x}, {0, factor, 0, shift.y}, {0, 0, factor, shift.z}}};
    return SUCCESS;
}

StatusInt mdlRefFile_getInfo(RefFileInfo* info, DgnModelRefP model)
{
    if (!isReference(model))
        return ERROR;
    // info may be null, which leaves a plain test of whether the model is a reference.
    if (info) {
        const RefParamValue* n = findParam(model, REFPARAM_AttachNumber);
        info->attachNumber = n ? static_cast<int>(n->integer) : 0;
        info->nestLevel = model->nestLevel;
        info->fileFound = model->file != nullptr;
        info->modelFound = model->model != nullptr || model->heldModel != nullptr;
    }
    return SUCCESS;
}

DgnModelRefP mdlRefFile_getParent(DgnModelRefP model) { return isReference(model) ? model->parent : nullptr; }

StatusInt mdlRefFile_attach(DgnModelRefP* out, DgnModelRefP parent, const WChar* fileName, const WChar* modelName,
                            const WChar* logicalName, const WChar* description, int nestDepth)
{
    if (out)
        *out = nullptr;
    if (!parent || !parent->model || parent->kind == DgnModelRef::Reference || !fileName || !fileName[0])
        return ERROR;
    DgnModel* m = parent->model;
    int number = 0;
    // Numbers go on from the highest in use and gaps are not filled: with 1 and 4 present the new
    // attachment gets 5.
    for (auto& att : m->refs) {
        auto it = att->params.find(REFPARAM_AttachNumber);
        if (it != att->params.end() && it->second.integer > number)
            number = static_cast<int>(it->second.integer);
    }
    auto att = std::make_unique<RefAttachment>();
    auto text = [&](int param, const WChar* value) {
        if (value && value[0]) {
            RefParamValue v;
            v.kind = REFPARAMTYPE_Text;
            v.text = WString(value);
            att->params[param] = v;
        }
    };
    auto integer = [&](int param, int value) {
        RefParamValue v;
        v.kind = REFPARAMTYPE_Integer;
        v.integer = value;
        att->params[param] = v;
    };
    text(REFPARAM_FileName, fileName);
    text(REFPARAM_ModelName, modelName);
    text(REFPARAM_LogicalName, logicalName);
    text(REFPARAM_Description, description);
    integer(REFPARAM_AttachNumber, number + 1);
    integer(REFPARAM_NestDepth, nestDepth < 0 ? 0 : nestDepth);
    m->refs.push_back(std::move(att));
    m->file->modified = true;
    dgnStore_loadRefs(parent, true);
    // The new attachment was added at the end of the list, so the last reference after the reload
    // is taken for it.
    DgnModelRefP attached = parent->refs.empty() ? nullptr : parent->refs.back().get();
    if (out)
        *out = attached;
    dgnhost_fireRefAttached(attached);
    return SUCCESS;
}

StatusInt mdlRefFile_detach(DgnModelRefP model)
{
    if (!isReference(model) || !model->parent || model->parent->kind == DgnModelRef::Reference)
        return ERROR;
    DgnModelRef* parent = model->parent;
    DgnModel* m = parent->model;
    RefAttachment* att = model->attachment;
    for (auto it = m->refs.begin(); it != m->refs.end(); ++it)
        if (it->get() == att) {
            // The name is copied now because the event needs it after the attachment is gone.
            auto name = att->params.find(REFPARAM_FileName);
            WString fileName = name == att->params.end() ? WString() : name->second.text;
            // Loaded references point at their attachments, so they are unloaded before the
            // attachment is erased. model is not used from here on.
            dgnStore_unloadRefs(parent);
            m->refs.erase(it);
            m->file->modified = true;
            dgnStore_loadRefs(parent, true);
            dgnhost_fireRefDetached(parent, fileName.c_str());
            return SUCCESS;
        }
    return ERROR;
}
