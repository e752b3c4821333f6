// fteHooks: the feature table editor's hooks and the symbology pickers its
// dialogs share with the draft-by-ranges dialog.
#pragma once
#include "msTypes.h"
#include "tlTypes.h"

struct RawItemHdr;
struct DgnModelRef;

// Fills the combo box's list (a new list model, one column, display text
// per row; the font picker two columns: the number and the name) with the
// entries of a picker kind for the model: 1 the model's levels, 2 ByLevel,
// ByCell and the colours 0 to 255, 4 ByLevel, ByCell and the weights 0 to
// 31, 8 ByLevel, ByCell and the styles 0 to 7, 32 the text styles, 64 the
// fonts, 128 the dimension styles. The ByLevel rows show the level's value
// ("(%d) ByLevel"). With fill off the combo box's list is released. The
// option is the caller's (1, or 2 for the font picker). TLLIB_ERROR for a
// null combo box or an unknown kind.
int fteHooks_buildV8SymbologyPickers(RawItemHdr* combo, int kind, DgnModelRef* model, UInt32 levelId, int option,
                                     bool fill);
