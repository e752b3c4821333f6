// tlDialogItem: properties of single dialog items.
#pragma once
#include "msDialog.h"
#include "tlTypes.h"

// Sets the balloon text the item shows while disabled; 0x8000 when the item
// is missing, otherwise the host's status.
int tlDialogItem_setDisabledBalloonText(MSDialog* dialog, int itemType, int itemId, const TChar* text);
