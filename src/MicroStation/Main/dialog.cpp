// dialog: shared dialog functions of the shell.
#include "dialog.h"

#include "mainSettings.h"

RawItemHdr* dialog_getLastToolRawItemP(int* index)
{
    if (index)
        *index = gSettings.lastToolIndex;
    return gSettings.lastToolItem;
}
