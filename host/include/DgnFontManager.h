// The fonts of a model's design file, by number. The stand-in keeps the
// font table with the model's control data (the text form's
// `font <number> "<name>" type="<type>"` lines).
#pragma once
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

class DgnFontManager
{
public:
    // The name of the font with that number in the model's table, at most
    // size - 1 units. ERROR (name emptied when given) for a null name, a
    // size below 1, a null model or no font of that number.
    static StatusInt GetFontName(WChar* name, int size, UInt32 fontNumber, DgnModelRefP model);
    // The font's type (its "type" property; 0 when it has none). ERROR for a
    // null out or model, or no font of that number.
    static StatusInt GetFontType(int* type, UInt32 fontNumber, DgnModelRefP model);
};
