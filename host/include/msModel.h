// Model references and the model information record (units and linear
// precision) of the stand-in host.
//
// A model measures in units of resolution (UORs). Its model information gives
// the master unit (label, UORs per sub-unit) and the sub-unit (label,
// sub-units per master unit), so UORs per master unit = UORs per sub-unit x
// sub-units per master unit, and the linear precision code of the display:
// 100 + n is decimal with n places, 200 + n fractional (1/2^n), 300 + n
// scientific with n places.
//
// The host starts with one active model of 1000 UORs per master unit, master
// unit "m", sub-unit "mm" (1 UOR per mm), precision 104.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

constexpr int MODELINFO_LABEL_SIZE = 32;  // labels: 31 units and the terminator

struct MSModelInfo
{
    double uorPerSub = 1.0;         // UORs per sub-unit
    double subPerMaster = 1000.0;   // sub-units per master unit
    WChar masterLabel[MODELINFO_LABEL_SIZE] = u"m";
    WChar subLabel[MODELINFO_LABEL_SIZE] = u"mm";
    int linearPrecision = 104;
};

// The active model; null when no design file is active.
DgnModelRefP mdlModelRef_getActive();
// UORs per master unit of the model; 0.0 for a null model or one without
// model information.
double mdlModelRef_getUorPerMaster(DgnModelRefP model);
// The model's information record (changes are the model's own); null for a
// null model or a model without model information.
MSModelInfo* mdlModelRef_getModelInfo(DgnModelRefP model);
// The master unit: label (32 units, may be null) and UORs per sub-unit (may
// be null). ERROR for a null model, no model information or a factor <= 0.
StatusInt mdlModelRef_getMasterUnit(DgnModelRefP model, WChar* label, double* uorPerSub);
// The sub-unit: label (32 units, may be null) and sub-units per master unit
// (may be null). ERROR as above.
StatusInt mdlModelRef_getSubUnit(DgnModelRefP model, WChar* label, double* subPerMaster);
// Linear precision code of the model; ERROR without model information.
StatusInt mdlModelRef_getLinearPrecision(DgnModelRefP model, int* precision);
StatusInt mdlModelRef_setLinearPrecision(DgnModelRefP model, int precision);

// ---- Stand-in control (tests and dgnhost) ----
// Creates a model; null info makes a model without model information.
DgnModelRefP dgnhost_createModel(const MSModelInfo* info);
// Frees a model made by dgnhost_createModel (the active model is deactivated
// first when it is the one freed). The built-in default model is not freed.
void dgnhost_freeModel(DgnModelRefP model);
// Makes the model active; null means no design file is active.
void dgnhost_setActiveModel(DgnModelRefP model);
// Back to the built-in default model with default units, active.
void dgnhost_resetActiveModel();
// Sets the units of the active model (labels may be null: kept as they are);
// ERROR when there is no active model or it has no model information.
StatusInt dgnhost_setActiveModelUnits(double uorPerSub, double subPerMaster,
                                      const WChar* masterLabel, const WChar* subLabel);
