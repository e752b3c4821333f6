// reportDialog: the report generator dialog (dialog 32).
#pragma once
#include "mdlStringList.h"
#include "msDialog.h"
#include "tlTypes.h"

// The open generator dialog, its design-file list box 36804 and that list
// box's string list; each out may be null. 0x8000 when the dialog is not
// open.
int reportDialog_getItems(MSDialog** dialog, RawItemHdr** listBox, StringList** list);
// Synchronises the open dialog's items.
void reportDialog_update();
// Makes a dialog stand in for the generator dialog (null: none), so that
// the commands that act on the open dialog can be used before it is built.
void reportDialog_setStandIn(MSDialog* dialog);

// A custom command's column type in the report tables: type code, SQL type
// name and display name of types 0 (BIT, Pass/Fail, 6), 1 (INTEGER, Whole
// Number, 4) and 2 (REAL, Real Number, 2); VARCHAR(255), Text and 1 for
// every other type. Each out may be null (the names hold 64 units), but not
// both names (0x8000).
int reportDialog_getSQLColumnType(int* typeCode, TChar* sqlTypeName, TChar* displayName, int columnType);
// The reverse by the SQL type name without case (types 0 to 3 and 4,
// "DOUBLE", "Double precision number"): a name not in the table sets
// nothing and gives 0; a null name gives 0x8000.
int reportDialog_getUserColumnType(int* columnType, TChar* displayName, const TChar* sqlTypeName);
