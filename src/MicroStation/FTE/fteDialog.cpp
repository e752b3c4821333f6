// fteDialog: the feature table editor's dialog.
#include "fteDialog.h"

#include "msDialog.h"

namespace {
constexpr int kEditorDialogId = 1;
constexpr int kEditorListBoxId = 36800;
}  // namespace

MSDialog* fteDialog_getDBP()
{
    return mdlDialog_find(kEditorDialogId, nullptr);
}

RawItemHdr* fteDialog_getListBoxP()
{
    MSDialog* editor = fteDialog_getDBP();
    if (!editor)
        return nullptr;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(editor, DITEM_ListBox, kEditorListBoxId, 0);
    return item ? item->rawItemP : nullptr;
}

void fteDialog_saveChanges()
{
}
