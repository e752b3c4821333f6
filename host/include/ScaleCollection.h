// The host's named drawing scales, one collection per unit system, and the
// unit system of a model (from its master unit).
//
// A scale definition is a name and a factor: the number of model units that
// one unit on paper stands for ("1:50" is 50, "1/4\" = 1'-0\"" is 48). The
// collections hold the host's standard scales; the custom scale definitions
// that sites add live in the text file named by MS_CUSTOMSCALEDEF, which the
// applications read themselves (host/README.md describes its lines).
#pragma once
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

struct DgnModelRef;
typedef DgnModelRef* DgnModelRefP;

enum UnitSystem : int
{
    UNITSYSTEM_Undefined = 0,
    UNITSYSTEM_English = 1,
    UNITSYSTEM_Metric = 2,
    UNITSYSTEM_USSurvey = 3,
};

struct ScaleDefinition
{
    WString name;
    double factor;
};

class ScaleCollection
{
public:
    // The standard scales of the system (the metric ones for an undefined
    // system), in ascending factor.
    explicit ScaleCollection(UnitSystem system);
    UnitSystem GetUnitSystem() const { return m_system; }
    const std::vector<ScaleDefinition>& GetDefinitions() const { return m_definitions; }
    // The definition whose factor equals the factor (within a millionth of
    // it); null when there is none.
    const ScaleDefinition* FindByFactor(double factor) const;

private:
    UnitSystem m_system;
    std::vector<ScaleDefinition> m_definitions;
};

// The unit system of the model's master unit, known by its label without
// regard to case: "m", "mm", "cm", "km", "um" and the metre names are
// metric; "ft", "in", "yd", "mi" and their names English; "sft", "Survey
// Feet" and "US Survey Feet" US survey; anything else (and a null model)
// undefined.
UnitSystem mdlModelRef_getUnitSystem(DgnModelRefP model);
