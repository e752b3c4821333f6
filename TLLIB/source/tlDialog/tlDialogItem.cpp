#include "tlDialogItem.h"

int tlDialogItem_setDisabledBalloonText(MSDialog* dialog, int itemType, int itemId, const TChar* text)
{
    if (!dialog)
        return TLLIB_ERROR;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, 0);
    if (!item)
        return TLLIB_ERROR;
    return mdlDialog_rItemDisabledBalloonTextSet(item->rawItemP, text);
}
