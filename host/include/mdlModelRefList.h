// Lists of model references (the models a view is fitted to, and others).
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct ModelRefList;

// A new empty list; ERROR for a null out.
StatusInt mdlModelRefList_create(ModelRefList** list);
// Adds the model (a model already in the list is not added again); ERROR for
// null.
StatusInt mdlModelRefList_add(ModelRefList* list, DgnModelRefP model);
int mdlModelRefList_getCount(const ModelRefList* list);
// The model at the index; null out of range.
DgnModelRefP mdlModelRefList_get(const ModelRefList* list, int index);
// Frees the list and nulls the pointer.
void mdlModelRefList_free(ModelRefList** list);
