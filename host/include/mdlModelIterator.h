// Walks over the model index of a design file, in index order.
#pragma once
#include "msTypes.h"

struct DgnFile;
struct ModelIndexItem;
struct ModelIterator;

// Which entries a walk returns.
constexpr int MODELITERATE_All = 0;
constexpr int MODELITERATE_CellsOnly = 1;

// ERROR (out null) for a null file or out.
StatusInt mdlModelIterator_create(ModelIterator** iterator, DgnFile* file, int which);
// The next entry; null at the end.
ModelIndexItem* mdlModelIterator_getNext(ModelIterator* iterator);
void mdlModelIterator_free(ModelIterator** iterator);
