// fteDialog: the feature table editor's dialog.
#pragma once
#include "tlTypes.h"

class MSDialog;
struct RawItemHdr;

// The editor dialog when it is open, else null. The editor is not built
// yet: it is never open.
MSDialog* fteDialog_getDBP();
// The editor's feature list box; null while the editor is closed.
RawItemHdr* fteDialog_getListBoxP();
// Copies symbologyDialog into the selected feature when editing is allowed,
// marks its table modified and refreshes. Nothing while the editor is closed.
void fteDialog_saveChanges();
