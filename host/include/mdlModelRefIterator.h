// Walks over a model reference and the references loaded below it, in
// pre-order (a reference, then its own references).
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;
struct ModelRefIterator;

// What a walk returns (bits).
constexpr int MRITERATE_Root = 1;              // the root model reference itself
constexpr int MRITERATE_PrimaryChildRefs = 2;  // references attached directly to the root
constexpr int MRITERATE_ChildRefs = 4;         // references nested below those

// A walk from the root with the flags and a depth: -1 without a limit, else
// the deepest nest level visited (0 the root only, 1 direct references,
// 2 their references, ...). References are loaded when they were not.
// ERROR (out null) for a null root or out.
StatusInt mdlModelRefIterator_create(ModelRefIterator** iterator, DgnModelRefP root, int flags, int depth);
// The first and the next model reference; null at the end.
DgnModelRefP mdlModelRefIterator_getFirst(ModelRefIterator* iterator);
DgnModelRefP mdlModelRefIterator_getNext(ModelRefIterator* iterator);
// Frees the walk and nulls the pointer.
void mdlModelRefIterator_free(ModelRefIterator** iterator);
