// tlListCell: null-safe wrappers of the host's list cells (msListModel.h):
// display text, string value, 64-bit info fields and values.
//
// Results are 0, 0x8000 for a null argument, or the host's status.
#pragma once
#include "msListModel.h"
#include "tlTypes.h"

// The display text: a pointer into the cell (null on failure).
int tlListCell_getDisplayText(ListCell* cell, const TChar** text);
// The string value: a pointer into the cell (null when it has none).
int tlListCell_getStringValue(ListCell* cell, const TChar** text);
int tlListCell_getInfoField(ListCell* cell, int field, Int64* value);
int tlListCell_setInfoField(ListCell* cell, int field, Int64 value);
int tlListCell_getValue(ListCell* cell, MSValueDescr* value);
// setDisplayText: the display text becomes the value's text form.
int tlListCell_setValue(ListCell* cell, const MSValueDescr* value, bool setDisplayText);
// The value as a 32-bit integer (a text or empty value reads as 0).
int tlListCell_getIntegerValue(ListCell* cell, Int32* value);
int tlListCell_setIntegerValue(ListCell* cell, Int32 value);
