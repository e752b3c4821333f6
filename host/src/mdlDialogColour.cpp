/*
 * Sets and reads an item's background colour as a palette index from 0 to 255, raising drawCount
 * only on a real change.
 */
#include "mdlDialogColour.h"

StatusInt mdlDialog_rItemBackgroundColourSet(RawItemHdr* item, int paletteIndex)
{
    if (!item || paletteIndex < 0 || paletteIndex > 255)
        return ERROR;
    if (item->backgroundColour != paletteIndex) {
        item->backgroundColour = paletteIndex;
        ++item->drawCount;
    }
    return SUCCESS;
}

int mdlDialog_rItemBackgroundColourGet(const RawItemHdr* item) { return item ? item->backgroundColour : 0; }
