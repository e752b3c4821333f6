// The active text style of the session (the one the host's state record
// names) and its properties by number (34: the line-spacing type).
#pragma once
#include "msTypes.h"

struct DgnModelRef;
struct DgnTextStyle;
typedef DgnModelRef* DgnModelRefP;

constexpr int TEXTSTYLE_PROP_LineSpacingType = 34;

// Which settings of the active style the user's own settings override.
struct TextStyleOverrideFlags
{
    UInt32 bits;
};

// Makes the model's style of the style's name the active style (a null
// style with id 0: no active style). ERROR when the model has no style of
// that name.
StatusInt mdlTextStyle_setTextStyleInTCB(const DgnTextStyle* style, UInt32 styleId, DgnModelRefP model);
StatusInt mdlTextStyle_setTextStyleInTCBEx(const DgnTextStyle* style, UInt32 styleId, DgnModelRefP model,
                                           const TextStyleOverrideFlags* flags);
// The active style's id (0 for none) and name ("" for none); the override
// flags it was made active with.
UInt32 mdlTextStyle_getActiveId();
const WChar* mdlTextStyle_getActiveName();
TextStyleOverrideFlags mdlTextStyle_getActiveOverrides();
// A numbered property of the active style (0 when never set). ERROR without
// an active style.
StatusInt mdlTextStyle_getActiveProperty(UInt32* value, int property);
StatusInt mdlTextStyle_setActiveProperty(int property, UInt32 value);

// A copy of the model's style at the index of its table, in the table's
// order (free it); null past the end or for a null model.
DgnTextStyle* mdlTextStyle_getByIndex(int index, DgnModelRefP model);
