// featureListBox: a feature tree shown in a host list box.
#include "featureListBox.h"

#include "feature.h"
#include "featureFunc.h"
#include "featureTable.h"
#include "msDialog.h"
#include "msListModel.h"
#include "tlTChar.h"

namespace
{
void selectSubtree(TLLIB_SYMBOLOGYFEATURE* first)
{
    for (TLLIB_SYMBOLOGYFEATURE* e = first; e; e = e->next)
    {
        e->flags |= FEATURE_FLAG_SELECTED;
        selectSubtree(e->firstChild);
    }
}
}  // namespace

TLLIB_SYMBOLOGYFEATURE* featureListBox_getFeatureByRow(RawItemHdr* listBox, int row)
{
    if (!listBox)
        return nullptr;
    ListModel* model = mdlDialog_listBoxGetListModelP(listBox);
    if (!model || row < 0 || row >= mdlListModel_getRowCount(model))
        return nullptr;
    ListCell* cell = mdlListModel_getCellAtIndexes(model, row, 0);
    Int64 address = 0;
    if (!cell || mdlListCell_getInfoFieldInt64(cell, 0, &address) != 0)
        return nullptr;
    return reinterpret_cast<TLLIB_SYMBOLOGYFEATURE*>(address);
}

int featureListBox_getSelectedId(RawItemHdr* item, TChar* name, void* rowDescription, int* row)
{
    if (!item || item->itemType != DITEM_ListBox)
        return -1;
    bool found = false;
    int selectedRow = -1, column = -1;
    if (mdlDialog_listBoxGetNextSelection(&found, &selectedRow, &column, item) != 0 || !found)
        return -1;
    if (row)
        *row = selectedRow;
    TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(item, selectedRow);
    if (!feature)
        return -1;
    if (name)
        tlTChar_frommbs(name, feature->settings.name, 256);
    return feature->id;
}

int featureListBox_clearSelections(TLLIB_SYMBOLOGYFEATURE* list)
{
    featureTable_modifyFeatureList(list, featureFunc_clearFlag, FEATURE_FLAG_SELECTED);
    return 0;
}

int featureListBox_getSelections(TLLIB_SYMBOLOGYFEATURE* list, RawItemHdr* listBox, bool clearFirst,
                                 bool withChildren)
{
    if (!list || !listBox)
        return TLLIB_ERROR;
    if (clearFirst)
        featureListBox_clearSelections(list);
    bool found = true;
    int row = -1, column = -1;
    while (mdlDialog_listBoxGetNextSelection(&found, &row, &column, listBox) == 0 && found)
    {
        TLLIB_SYMBOLOGYFEATURE* feature = featureListBox_getFeatureByRow(listBox, row);
        if (!feature)
            continue;
        feature->flags |= FEATURE_FLAG_SELECTED;
        if (withChildren && feature_isGroup(feature))
            selectSubtree(feature->firstChild);
    }
    return 0;
}
