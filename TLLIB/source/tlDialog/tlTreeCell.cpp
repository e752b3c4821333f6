// Null-safe wrappers of tree-node cells.
#include "tlTreeCell.h"

int tlTreeCell_getDisplayText(TreeCell* cell, const TChar** text)
{
    // text is checked first because the next step writes through it. Clearing *text before the
    // cell check leaves the caller a null pointer, not an old one, when the cell is null.
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    if (!cell)
        return TLLIB_ERROR;
    return mdlTreeCell_getDisplayText(cell, text);
}

int tlTreeCell_getValue(TreeCell* cell, MSValueDescr* value)
{
    if (!cell || !value)
        return TLLIB_ERROR;
    return mdlTreeCell_getValue(cell, *value);
}

int tlTreeCell_getInfoField(TreeCell* cell, int field, Int64* value)
{
    if (!cell || !value || field < 0)
        return TLLIB_ERROR;
    return mdlTreeCell_getInfoFieldInt64(cell, field, value);
}
