// The host's standard units of length, numbered from 0: each has a name, a
// label (the short text shown after a value in that unit) and its length in
// metres. The stand-in's table holds the metric units from micrometres to
// kilometres and the imperial ones from inches to miles, with the US survey
// foot.
#pragma once
#include "msTypes.h"

constexpr int STANDARDUNIT_NAME_LENGTH = 64;   // units of a name, terminator included
constexpr int STANDARDUNIT_LABEL_LENGTH = 16;  // units of a label, terminator included

struct StandardUnitDef
{
    WChar name[STANDARDUNIT_NAME_LENGTH];
    WChar label[STANDARDUNIT_LABEL_LENGTH];
    double metres;  // the unit's length in metres
};

// The number of standard units.
int mdlUnits_standardCount();
// The standard unit of that number. ERROR for a null record or a number
// outside 0 .. mdlUnits_standardCount() - 1 (the record is left alone).
StatusInt mdlUnits_getStandard(StandardUnitDef* unit, int unitNumber);
// The number of the standard unit of that name (compared without case), or
// -1 when there is none or for a null name.
int mdlUnits_findStandardByName(const WChar* name);
