// The fonts of the active model as a list model for list boxes and combo
// boxes.
#pragma once
#include "msTypes.h"

class ListModel;
class MSDialog;

// Appends one row per font of the active model's font table whose type the
// filter takes (DgnFontNumMap.h; 0 takes every font), in table order: the
// name as display text and the font number as value (32-bit) in column 0;
// with columns 2 or more (and a list that has them) column 1 shows the
// font's type: "Resource", "SHX", "TrueType" or "" when unknown. The dialog
// is accepted for the host's interface. ERROR for a null list, no active
// model, or when no font was listed.
StatusInt mdlText_getFontNameListModel(ListModel* list, int filter, MSDialog* dialog, int columns);
