// tlDialogItem: properties of single dialog items.
#pragma once
#include "msDialog.h"
#include "msResource.h"
#include "tlTypes.h"

// The item's enabled state; false for a null item.
bool tlDialogItem_isEnabled(const RawItemHdr* item);

// Sets the balloon text the item shows while disabled; 0x8000 when the item
// is missing, otherwise the host's status.
int tlDialogItem_setDisabledBalloonText(MSDialog* dialog, int itemType, int itemId, const TChar* text);

// Draws the icon into the item's rectangle, its corner at the rectangle's
// origin moved by the offset (pixels; may be null), clipped to the rectangle.
// The colours are palette indexes. 0x8000 when the dialog, the icon, the
// item or either colour is null, otherwise 0.
int tlDialogItem_drawIcon(MSDialog* dialog, const IconResource* icon, RawItemHdr* item, const int* foreground,
                          const int* background, const Point2d* offset, int iconMode);
