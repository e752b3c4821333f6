// fteDialog: the feature table editor's dialog.
#include "fteDialog.h"

#include <cstring>

#include "dialog.h"
#include "featureListBox.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "tlTChar.h"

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

void fteDialog_updateItems(MSDialog* dialog, bool reload)
{
    if (!dialog)
        return;
    RawItemHdr* listBox = fteDialog_getListBoxP();
    if (reload && listBox)
    {
        TLLIB_SYMBOLOGYFEATURE* last = nullptr;
        int row = -1;
        while (featureListBox_getNextSelectedId(listBox, nullptr, nullptr, &row) >= 0)
            if (TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row))
                last = feature;
        if (last)
            std::memcpy(&symbologyDialog, &last->settings, sizeof(symbologyDialog));
    }
    mdlDialog_itemsSynch(dialog);
}

void fteDialog_saveChanges()
{
}

// seam: until the editor's tag-value pages land.
void fteDialog_getTagValueFieldTypeName(TChar* out, int type)
{
    if (out)
        tlTChar_strcpy(out, type == 0 ? u"Character" : type == 1 ? u"Integer" : u"Real");
}

void fteDialog_getTagValueFieldDisplayName(TChar* out, int value)
{
    if (out)
        tlTChar_strcpy(out, value == 0 ? u"Off" : value == 1 ? u"On" : u"Don't Check");
}

// seam: until the editor's hooks land.
namespace
{
int showOptionsCalls = 0;
}

void fteDialog_showOptions()
{
    ++showOptionsCalls;
}

int fteDialog_showOptionsCalls()
{
    return showOptionsCalls;
}

// seam: until the feature-table editor's filter lands
void fteDialog_clearFilter()
{
    gSettings.dialog.fte.stringFilter.cStringFilterA[0] = 0;
    dialog_refreshAllFeatureListBoxes();
}

namespace
{
bool& openedReadOnly()
{
    static bool flag = false;
    return flag;
}
}  // namespace

void fteDialog_setOpenedReadOnly(bool readOnly) { openedReadOnly() = readOnly; }
bool fteDialog_openedReadOnly() { return openedReadOnly(); }
