// dialog: shared dialog functions of the shell.
#include "dialog.h"

RawItemHdr* dialog_getLastToolRawItemP(int* index)
{
    return nullptr;
}
