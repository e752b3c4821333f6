// tlModelRef: the model behind a model reference.
#pragma once
#include "tlTypes.h"

struct DgnModel;
struct DgnModelRef;

// The model of the model reference; null for null.
DgnModel* tlModelRef_getModelP(DgnModelRef* model);
// True when the model of the model reference may not be written (its file
// is read-only), and for null.
bool tlModelRef_isReadOnly(DgnModelRef* model);
