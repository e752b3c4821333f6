// Null-safe wrappers of the host's list cells.
#include "tlListCell.h"

// Guards the host's cell calls: a null argument ends in TLLIB_ERROR before the host is reached.
// The text getters clear the result before they test the cell, so a null cell leaves null there
// and not an old pointer. The integer functions go through the value functions and so take over
// their null checks on the cell.
int tlListCell_getDisplayText(ListCell* cell, const TChar** text)
{
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    if (!cell)
        return TLLIB_ERROR;
    return mdlListCell_getDisplayText(cell, text);
}

int tlListCell_getStringValue(ListCell* cell, const TChar** text)
{
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    if (!cell)
        return TLLIB_ERROR;
    return mdlListCell_getStringValue(cell, text);
}

int tlListCell_getInfoField(ListCell* cell, int field, Int64* value)
{
    if (!cell || !value)
        return TLLIB_ERROR;
    return mdlListCell_getInfoFieldInt64(cell, field, value);
}

int tlListCell_setInfoField(ListCell* cell, int field, Int64 value)
{
    if (!cell)
        return TLLIB_ERROR;
    return mdlListCell_setInfoFieldInt64(cell, field, value);
}

int tlListCell_getValue(ListCell* cell, MSValueDescr* value)
{
    if (!cell || !value)
        return TLLIB_ERROR;
    return mdlListCell_getValue(cell, *value);
}

int tlListCell_setValue(ListCell* cell, const MSValueDescr* value, bool setDisplayText)
{
    if (!cell || !value)
        return TLLIB_ERROR;
    return mdlListCell_setValue(cell, *value, setDisplayText);
}

int tlListCell_getIntegerValue(ListCell* cell, Int32* value)
{
    MSValueDescr read;
    // Any failed read, whatever status the host gave, becomes TLLIB_ERROR, and *value then keeps
    // what it held.
    if (!value || tlListCell_getValue(cell, &read) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    *value = read.GetLong();
    return TLLIB_SUCCESS;
}

int tlListCell_setIntegerValue(ListCell* cell, Int32 value)
{
    MSValueDescr number(value);
    // With false the display text is not asked to follow the number.
    return tlListCell_setValue(cell, &number, false);
}
