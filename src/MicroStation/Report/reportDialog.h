// reportDialog: the report generator dialog (dialog 32).
#pragma once
#include "mdlStringList.h"
#include "msDialog.h"

// The open generator dialog, its design-file list box 36804 and that list
// box's string list; each out may be null. 0x8000 when the dialog is not
// open.
int reportDialog_getItems(MSDialog** dialog, RawItemHdr** listBox, StringList** list);
// Synchronises the open dialog's items.
void reportDialog_update();
// Makes a dialog stand in for the generator dialog (null: none), so that
// the commands that act on the open dialog can be used before it is built.
void reportDialog_setStandIn(MSDialog* dialog);
