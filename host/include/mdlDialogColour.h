// Background colours of dialog items: a hook paints an item in a colour of
// the dialog palette (0, the default, is the window's own colour), for
// example to mark a value that differs among the things it stands for.
#pragma once
#include "msDialog.h"

// Sets the item's background colour (a palette index, 0 the window's own).
// ERROR for a null item or an index outside 0 to 255.
StatusInt mdlDialog_rItemBackgroundColourSet(RawItemHdr* item, int paletteIndex);
// The item's background colour; 0 for a null item.
int mdlDialog_rItemBackgroundColourGet(const RawItemHdr* item);
