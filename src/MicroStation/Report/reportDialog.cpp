// reportDialog: the report generator dialog (dialog 32).
#include "reportDialog.h"

#include "mainSettings.h"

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
