// commandFunc: the per-model batch worker of batch command runs.
#pragma once
#include "batch.h"

// Calls the per-model function for the model with the context as its first
// variable argument: the function's result.
int commandFunc_callProcessFunctionV(BatchModelFunc function, DgnModelRef* model, ...);
