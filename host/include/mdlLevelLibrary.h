// The level-library model reference of a model: the model whose level table
// the model uses in place of its own (the V8i configuration's level look-ups
// by code and by id go to it). The stand-in takes it from the model's
// property "levellibrary" (text form "p.levellibrary"): the name of another
// model of the same design file.
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// The model reference of the model's level library; null for a null model,
// a model without one, or a name that no model of the file has.
DgnModelRefP mdlLevelLibrary_getModelRef(DgnModelRefP model);
