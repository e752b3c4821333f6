// The dimension styles of a model as a list model for list boxes and combo
// boxes.
#pragma once
#include "msTypes.h"

class ListModel;
struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

// Options: a first row "(none)" (value 0).
constexpr int DIMSTYLE_LIST_WithNone = 0x2;
// Contents: one column for each bit set, in this order (none set: the name).
constexpr int DIMSTYLE_LIST_Name = 0x2;
constexpr int DIMSTYLE_LIST_Description = 0x10;

// A new list model (the caller's, mdlListModel_destroy) of the model's
// dimension styles in table order: the name as display text and the style's
// id as value (32-bit) in column 0, the description in the next column when
// asked for. Null for a null model (or a model reference without a model).
ListModel* mdlDimStyle_createListModel(DgnModelRefP model, int options, int contents);
