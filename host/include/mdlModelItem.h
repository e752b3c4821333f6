// Entries of a design file's model index (ModelIndexItem): what the file
// knows of each of its models without loading it.
#pragma once
#include "msTypes.h"

struct ModelIndexItem;

// The model's id (the default model is usually 0); -1 for null.
int mdlModelItem_getModelId(const ModelIndexItem* item);
// The model's name and description; "" for null.
const WChar* mdlModelItem_getName(const ModelIndexItem* item);
const WChar* mdlModelItem_getDescription(const ModelIndexItem* item);
// DGNMODEL_TYPE_*; -1 for null.
int mdlModelItem_getType(const ModelIndexItem* item);
bool mdlModelItem_is3D(const ModelIndexItem* item);
// A cell model (DGNMODEL_TYPE_Cell).
bool mdlModelItem_isCell(const ModelIndexItem* item);
// The cell type of a cell model: 0 graphic, 7 point; -1 for any other item.
int mdlModelItem_getCellType(const ModelIndexItem* item);
// The flag a model traversal (mdlWorkDgn_traverseModels) passes with the
// model: its model flag MODELFLAG_TraversalMark; false for null.
bool mdlModelItem_getTraversalFlag(const ModelIndexItem* item);
