// fteDialog: the feature table editor's dialog.
#pragma once
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;

// The editor dialog (host dialog 1) when it is open, else null. The
// editor's own hooks are not built yet.
MSDialog* fteDialog_getDBP();
// The editor's feature list box (list box 36800); null while the editor is
// closed or has no such item.
RawItemHdr* fteDialog_getListBoxP();
// Copies symbologyDialog into the selected feature when editing is allowed,
// marks its table modified and refreshes. Nothing while the editor is closed.
void fteDialog_saveChanges();
