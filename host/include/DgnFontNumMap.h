// A design file's font-number table searched by name, and the system's fonts
// (the fonts installed for the session, which a file's table may take in).
//
// Host font types (DgnFontType): 1 resource font, 2 SHX font, 3 TrueType
// font (0: unknown). A type filter is a set of bits: 0x1 resource fonts (and
// fonts of unknown type), 0x2 and 0x4 TrueType fonts, 0x8 SHX fonts; 127
// takes every font.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

typedef int DgnFontType;
constexpr DgnFontType DGNFONT_TYPE_Rsc = 1;
constexpr DgnFontType DGNFONT_TYPE_Shx = 2;
constexpr DgnFontType DGNFONT_TYPE_TrueType = 3;
constexpr int DGNFONT_FILTER_Any = 127;

// True when the filter takes a font of the type.
bool dgnFont_typeMatches(DgnFontType type, int filter);

class DgnFontNumMap
{
public:
    // The number of the font of that name (compared without regard to case)
    // in the model's table whose type the filter takes. ERROR when none, for
    // null arguments or an empty name.
    static StatusInt FindFontNumber(UInt32* number, const WChar* name, int filter, DgnModelRefP model);
    // The number the system font of that name and type has in the model's
    // table; with addToFile a font not in the table is added under the next
    // free number (1 or above). ERROR when it is not there and not added.
    static StatusInt GetFontNumber(UInt32* number, const WChar* name, DgnFontType type, DgnModelRefP model,
                                   bool addToFile);
};

class DgnSystemFonts
{
public:
    // The system font of that name (compared without regard to case) whose
    // type the filter takes: its name as installed and type. ERROR when none.
    static StatusInt Find(WString* name, DgnFontType* type, const WChar* wanted, int filter);
    // The default TrueType font ("Arial").
    static const WChar* GetDefaultTrueTypeFontName();
};
