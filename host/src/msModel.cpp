#include "msModel.h"

#include <cstring>

struct DgnModelRef
{
    MSModelInfo info;
    bool hasInfo = true;
};

namespace {

DgnModelRef g_defaultModel;
DgnModelRefP g_active = &g_defaultModel;

void copyLabel(WChar* out, const WChar* label)
{
    int n = 0;
    if (label)
        for (; n < MODELINFO_LABEL_SIZE - 1 && label[n]; ++n)
            out[n] = label[n];
    out[n] = 0;
}

}  // namespace

DgnModelRefP mdlModelRef_getActive()
{
    return g_active;
}

MSModelInfo* mdlModelRef_getModelInfo(DgnModelRefP model)
{
    return model && model->hasInfo ? &model->info : nullptr;
}

double mdlModelRef_getUorPerMaster(DgnModelRefP model)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
    return info ? info->uorPerSub * info->subPerMaster : 0.0;
}

StatusInt mdlModelRef_getMasterUnit(DgnModelRefP model, WChar* label, double* uorPerSub)
{
    const MSModelInfo* info = mdlModelRef_getModelInfo(model);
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
    return SUCCESS;
}

DgnModelRefP dgnhost_createModel(const MSModelInfo* info)
{
    DgnModelRefP model = new DgnModelRef;
    if (info) {
        model->info = *info;
        copyLabel(model->info.masterLabel, info->masterLabel);
        copyLabel(model->info.subLabel, info->subLabel);
    } else {
        model->hasInfo = false;
    }
    return model;
}

void dgnhost_freeModel(DgnModelRefP model)
{
    if (!model || model == &g_defaultModel)
        return;
    if (g_active == model)
        g_active = nullptr;
    delete model;
}

void dgnhost_setActiveModel(DgnModelRefP model)
{
    g_active = model;
}

void dgnhost_resetActiveModel()
{
    g_defaultModel = DgnModelRef();
    g_active = &g_defaultModel;
}

StatusInt dgnhost_setActiveModelUnits(double uorPerSub, double subPerMaster,
                                      const WChar* masterLabel, const WChar* subLabel)
{
    MSModelInfo* info = mdlModelRef_getModelInfo(g_active);
    if (!info)
        return ERROR;
    info->uorPerSub = uorPerSub;
    info->subPerMaster = subPerMaster;
    if (masterLabel)
        copyLabel(info->masterLabel, masterLabel);
    if (subLabel)
        copyLabel(info->subLabel, subLabel);
    return SUCCESS;
}
