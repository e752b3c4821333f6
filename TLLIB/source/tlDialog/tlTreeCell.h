// tlTreeCell: null-safe wrappers of the cells of the host's tree nodes.
//
// Results are 0, 0x8000 for a null argument (or a negative field), or the
// host's status.
#pragma once
#include "msListModel.h"
#include "tlTypes.h"

// The display text: a pointer into the cell (null on failure).
int tlTreeCell_getDisplayText(TreeCell* cell, const TChar** text);
int tlTreeCell_getValue(TreeCell* cell, MSValueDescr* value);
int tlTreeCell_getInfoField(TreeCell* cell, int field, Int64* value);
