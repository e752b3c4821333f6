#include "tlDgnFile.h"

#include "msModel.h"

#include <cmath>

DgnModelRefP tlDgnFile_getActiveModel()
{
    return mdlModelRef_getActive();
}

double tlDgnFile_getUors()
{
    return mdlModelRef_getUorPerMaster(mdlModelRef_getActive());
}

int tlDgnFile_getNumDecPlaces()
{
    double uors = tlDgnFile_getUors();
    if (!(uors > 0.0) || !std::isfinite(uors))
        return 0;
    return static_cast<int>(std::log10(uors));
}

int tlDgnFile_getUnits(TChar* masterLabel, TChar* subLabel, double* uorPerSub, double* subPerMaster,
                       DgnModelRefP model, DgnModelRefP /*unused*/)
{
    if (masterLabel)
        masterLabel[0] = 0;
    if (subLabel)
        subLabel[0] = 0;
    if (uorPerSub)
        *uorPerSub = 1.0;
    if (subPerMaster)
        *subPerMaster = 1.0;

    WChar label[MODELINFO_LABEL_SIZE];
    double factor = 0.0;
    if (mdlModelRef_getSubUnit(model, label, &factor) == SUCCESS) {
        if (subPerMaster)
            *subPerMaster = factor;
        if (subLabel)
            for (int i = 0; i < TLDGNFILE_UNITNAME_SIZE; ++i)
                if (!(subLabel[i] = label[i]))
                    break;
    }
    StatusInt status = mdlModelRef_getMasterUnit(model, label, &factor);
    if (status != SUCCESS)
        return status;
    if (uorPerSub)
        *uorPerSub = factor;
    if (masterLabel)
        for (int i = 0; i < TLDGNFILE_UNITNAME_SIZE; ++i)
            if (!(masterLabel[i] = label[i]))
                break;
    return TLLIB_SUCCESS;
}

double tlDgnFile_getUnitsByModel(DgnModelRefP model)
{
    double uorPerSub = 1.0, subPerMaster = 1.0;
    if (tlDgnFile_getUnits(nullptr, nullptr, &uorPerSub, &subPerMaster, model, nullptr) != TLLIB_SUCCESS)
        return 0.0;
    return uorPerSub * subPerMaster;
}

int tlDgnFile_getUnitsAccuracy()
{
    int p = 0;
    if (mdlModelRef_getLinearPrecision(mdlModelRef_getActive(), &p) != SUCCESS)
        return 4;
    if (p == 100)
        return 0;
    if (p >= 101 && p <= 199)
        return p - 100;
    if (p >= 200 && p <= 299)
        return p - 200;
    if (p >= 300 && p <= 308)
        return p - 300;
    return 4;
}

void tlDgnFile_setUnitsAccuracy(int places)
{
    if (places < 0 || places > 7)
        return;
    DgnModelRefP model = mdlModelRef_getActive();
    if (mdlModelRef_getModelInfo(model))
        mdlModelRef_setLinearPrecision(model, 100 + places);
}
