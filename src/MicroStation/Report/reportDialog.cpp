// reportDialog: the report generator dialog (dialog 32).
#include "reportDialog.h"

#include "mainSettings.h"
#include "tlTChar.h"

namespace {
struct State
{
    MSDialog* standIn = nullptr;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

// seam: until the report generator dialog lands. Only a stand-in dialog set
// by reportDialog_setStandIn is found; its list box 36804 and the design-file
// list are handed out when it has them.
int reportDialog_getItems(MSDialog** dialog, RawItemHdr** listBox, StringList** list)
{
    MSDialog* found = state().standIn;
    if (dialog)
        *dialog = found;
    if (!found)
        return TLLIB_ERROR;
    RawItemHdr* item = dgnhost_findItem(found, DITEM_ListBox, 36804);
    if (listBox)
        *listBox = item;
    if (list)
        *list = gSettings.DesignFileList;
    return item ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// seam: until the report generator dialog lands: nothing to synchronise.
void reportDialog_update() {}

void reportDialog_setStandIn(MSDialog* dialog) { state().standIn = dialog; }

namespace {
// Custom command column types: SQL type name, display name, type code.
struct ColumnType
{
    int type;
    const TChar* sqlName;
    const TChar* displayName;
    int typeCode;
};
const ColumnType kColumnTypes[] = {
    {0, u"BIT", u"Pass/Fail", 6},
    {1, u"INTEGER", u"Whole Number", 4},
    {2, u"REAL", u"Real Number", 2},
    {3, u"VARCHAR(255)", u"Text", 1},
    {4, u"DOUBLE", u"Double precision number", 0},
};

void copyName(TChar* out, const TChar* name)
{
    if (out)
        tlTChar_strncpy(out, name, 63), out[63] = 0;
}
}  // namespace

int reportDialog_getSQLColumnType(int* typeCode, TChar* sqlTypeName, TChar* displayName, int columnType)
{
    if (!sqlTypeName && !displayName)
        return TLLIB_ERROR;
    const ColumnType& type = columnType >= 0 && columnType <= 2 ? kColumnTypes[columnType] : kColumnTypes[3];
    if (typeCode)
        *typeCode = type.typeCode;
    copyName(sqlTypeName, type.sqlName);
    copyName(displayName, type.displayName);
    return TLLIB_SUCCESS;
}

int reportDialog_getUserColumnType(int* columnType, TChar* displayName, const TChar* sqlTypeName)
{
    if (!sqlTypeName)
        return TLLIB_ERROR;
    for (const ColumnType& type : kColumnTypes) {
        if (tlTChar_strcmpi(type.sqlName, sqlTypeName) != 0)
            continue;
        if (columnType)
            *columnType = type.type;
        copyName(displayName, type.displayName);
        break;
    }
    return TLLIB_SUCCESS;
}
