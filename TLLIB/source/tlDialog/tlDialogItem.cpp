/*
 * Reads and changes single dialog items through the host's mdlDialog calls. The functions that
 * take a dialog turn a null one away before calling the host, and return TLLIB_ERROR when the item
 * or its rectangle cannot be had.
 */
#include "tlDialogItem.h"

bool tlDialogItem_isEnabled(const RawItemHdr* item) { return item && item->enabled; }

int tlDialogItem_setDisabledBalloonText(MSDialog* dialog, int itemType, int itemId, const TChar* text)
{
    if (!dialog)
        return TLLIB_ERROR;
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, itemType, itemId, 0);
    if (!item)
        return TLLIB_ERROR;
    return mdlDialog_rItemDisabledBalloonTextSet(item->rawItemP, text);
}

int tlDialogItem_drawIcon(MSDialog* dialog, const IconResource* icon, RawItemHdr* item, const int* foreground,
                          const int* background, const Point2d* offset, int iconMode)
{
    if (!dialog || !icon || !item || !foreground || !background)
        return TLLIB_ERROR;
    BSIRect rect;
    if (mdlDialog_rItemRectGet(&rect, item) != SUCCESS)
        return TLLIB_ERROR;
    // The offset moves a copy of the corner, so rect keeps the item's own bounds for the draw
    // call: corner 10,20 with offset 2,3 draws from 12,23.
    Point2d origin = rect.origin;
    if (offset) {
        origin.x += offset->x;
        origin.y += offset->y;
    }
    mdlWindow_iconDraw(dialog, icon, &origin, iconMode, *foreground, *background, &rect);
    return TLLIB_SUCCESS;
}
