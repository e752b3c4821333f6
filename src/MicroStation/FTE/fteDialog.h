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
// Refreshes the items of the editor for the rows selected in its feature
// list box: with reload the settings body of the last selected feature is
// first copied into symbologyDialog; then the dialog's items are
// synchronised. Nothing for a null dialog. The showing, hiding and enabling
// of the editor's and option dialogs' items by feature type come with the
// editor's hooks.
void fteDialog_updateItems(MSDialog* dialog, bool reload);
// Copies symbologyDialog into the selected feature when editing is allowed,
// marks its table modified and refreshes. Nothing while the editor is closed.
void fteDialog_saveChanges();

// seam: until the editor's tag-value pages land. The name of a tag-value
// kind: 0 "Character", 1 "Integer", any other "Real" (out: 16 units). And
// of a display flag: 0 "Off", 1 "On", any other "Don't Check".
void fteDialog_getTagValueFieldTypeName(TChar* out, int type);
void fteDialog_getTagValueFieldDisplayName(TChar* out, int value);
// seam: until the editor's hooks land. Shows the option windows of the
// selected feature; here the call is only counted (fteDialog_showOptionsCalls).
void fteDialog_showOptions();
int fteDialog_showOptionsCalls();

// Clears the editor's string filter and refreshes the feature lists. The
// editor's own filter items come with the editor.
// seam: until the feature-table editor's filter lands
void fteDialog_clearFilter();

// Whether the editor is to open read-only; the manager's refresh sets it
// from gSettings.ftmOpenReadOnly.
// seam: until the editor's opening lands (it reads this flag)
void fteDialog_setOpenedReadOnly(bool readOnly);
bool fteDialog_openedReadOnly();
