// fteDialog: the feature table editor's dialog.
#include "fteDialog.h"

MSDialog* fteDialog_getDBP()
{
    return nullptr;
}

RawItemHdr* fteDialog_getListBoxP()
{
    return nullptr;
}

void fteDialog_saveChanges()
{
}
