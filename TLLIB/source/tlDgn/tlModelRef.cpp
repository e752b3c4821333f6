/*
 * Turns a model reference into its model, from which the read-only state is then read.
 */
#include "tlModelRef.h"

#include "elementRef.h"
#include "mdlModelRef.h"

DgnModel* tlModelRef_getModelP(DgnModelRef* model) { return model ? mdlModelRef_getDgnModel(model) : nullptr; }

bool tlModelRef_isReadOnly(DgnModelRef* model) { return dgnModel_isReadOnly(tlModelRef_getModelP(model)); }
