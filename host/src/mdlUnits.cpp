// The standard units of length (see mdlUnits.h).
#include "mdlUnits.h"

#include <cwctype>
#include <iterator>

namespace {

struct Unit
{
    const char16_t* name;
    const char16_t* label;
    double metres;
};

// A unit's position here is the unit number callers pass in, so inserting or reordering rows
// changes the meaning of numbers already in use. The last column converts one unit to metres: 12
// inches at 0.0254 make the 0.3048 of a foot.
const Unit UNITS[] = {
    {u"Metres", u"m", 1.0},
    {u"Millimetres", u"mm", 0.001},
    {u"Centimetres", u"cm", 0.01},
    {u"Kilometres", u"km", 1000.0},
    {u"Micrometres", u"um", 0.000001},
    {u"Inches", u"\"", 0.0254},
    {u"Feet", u"'", 0.3048},
    {u"Yards", u"yd", 0.9144},
    {u"Miles", u"mi", 1609.344},
    {u"US Survey Feet", u"sf", 1200.0 / 3937.0},
};

// Cuts the text to fit and terminates it; capacity counts the terminator and must be at least 1.
// With capacity 4, "Metres" becomes "Met".
void copy(WChar* out, const char16_t* text, int capacity)
{
    int i = 0;
    for (; text[i] && i < capacity - 1; ++i)
        out[i] = text[i];
    out[i] = 0;
}

bool sameNoCase(const char16_t* a, const char16_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
            return false;
    // Equal only when both strings end together, so "Inch" doesn't match "Inches".
    return *a == *b;
}

}  // namespace

int mdlUnits_standardCount() { return static_cast<int>(std::size(UNITS)); }

// Numbers run from 0 to the count less one; anything else returns ERROR and leaves the unit
// untouched.
StatusInt mdlUnits_getStandard(StandardUnitDef* unit, int unitNumber)
{
    if (!unit || unitNumber < 0 || unitNumber >= mdlUnits_standardCount())
        return ERROR;
    const Unit& found = UNITS[unitNumber];
    copy(unit->name, found.name, STANDARDUNIT_NAME_LENGTH);
    copy(unit->label, found.label, STANDARDUNIT_LABEL_LENGTH);
    unit->metres = found.metres;
    return SUCCESS;
}

// Compares full names only, ignoring case: "feet" gives 6, while the label "mm" gives -1.
int mdlUnits_findStandardByName(const WChar* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < mdlUnits_standardCount(); ++i)
        if (sameNoCase(UNITS[i].name, name))
            return i;
    return -1;
}
