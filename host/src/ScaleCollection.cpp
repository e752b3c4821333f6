/*
 * Offers the standard drawing scales for a unit system and finds the unit system of a model.
 * mdlModelRef_getUnitSystem maps the model's master unit label to a system, and a ScaleCollection
 * made for a system copies the matching table, which FindByFactor then searches.
 */
#include "ScaleCollection.h"

#include <cmath>
#include <cwctype>

#include "mdlModelRef.h"

namespace {

const ScaleDefinition kMetric[] = {
    {u"1:1", 1},       {u"1:2", 2},       {u"1:5", 5},       {u"1:10", 10},     {u"1:20", 20},       {u"1:25", 25},
    {u"1:50", 50},     {u"1:100", 100},   {u"1:200", 200},   {u"1:250", 250},   {u"1:500", 500},     {u"1:1000", 1000},
    {u"1:1250", 1250}, {u"1:2000", 2000}, {u"1:2500", 2500}, {u"1:5000", 5000}, {u"1:10000", 10000},
};

// The factor is real size over paper size in the same unit: 1/4" = 1'-0" is 12 / 0.25 = 48, and 1"
// = 10' is 120.
const ScaleDefinition kImperial[] = {
    {u"FULL SIZE", 1},         {u"HALF SIZE", 2},        {u"3\" = 1'-0\"", 4},    {u"1 1/2\" = 1'-0\"", 8},
    {u"1\" = 1'-0\"", 12},     {u"3/4\" = 1'-0\"", 16},  {u"1/2\" = 1'-0\"", 24}, {u"3/8\" = 1'-0\"", 32},
    {u"1/4\" = 1'-0\"", 48},   {u"3/16\" = 1'-0\"", 64}, {u"1/8\" = 1'-0\"", 96}, {u"1\" = 10'", 120},
    {u"1/16\" = 1'-0\"", 192}, {u"1\" = 20'", 240},      {u"1\" = 30'", 360},     {u"1\" = 40'", 480},
    {u"1\" = 50'", 600},       {u"1\" = 100'", 1200},
};

const struct
{
    const char16_t* label;
    UnitSystem system;
} kUnitLabels[] = {
    {u"m", UNITSYSTEM_Metric},
    {u"mm", UNITSYSTEM_Metric},
    {u"cm", UNITSYSTEM_Metric},
    {u"km", UNITSYSTEM_Metric},
    {u"um", UNITSYSTEM_Metric},
    {u"meters", UNITSYSTEM_Metric},
    {u"millimeters", UNITSYSTEM_Metric},
    {u"centimeters", UNITSYSTEM_Metric},
    {u"kilometers", UNITSYSTEM_Metric},
    {u"metres", UNITSYSTEM_Metric},
    {u"ft", UNITSYSTEM_English},
    {u"in", UNITSYSTEM_English},
    {u"yd", UNITSYSTEM_English},
    {u"mi", UNITSYSTEM_English},
    {u"feet", UNITSYSTEM_English},
    {u"inches", UNITSYSTEM_English},
    {u"yards", UNITSYSTEM_English},
    {u"miles", UNITSYSTEM_English},
    {u"sft", UNITSYSTEM_USSurvey},
    {u"survey feet", UNITSYSTEM_USSurvey},
    {u"us survey feet", UNITSYSTEM_USSurvey},
};

bool sameLabel(const WChar* a, const char16_t* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<wint_t>(*a)) != std::towlower(static_cast<wint_t>(*b)))
            return false;
    // Both labels must end together; otherwise "m" would match "mm" or "mi".
    return *a == 0 && *b == 0;
}

}  // namespace

ScaleCollection::ScaleCollection(UnitSystem system) : m_system(system)
{
    // Every other system, UNITSYSTEM_Undefined included, gets the metric scales.
    if (system == UNITSYSTEM_English || system == UNITSYSTEM_USSurvey)
        m_definitions.assign(std::begin(kImperial), std::end(kImperial));
    else
        m_definitions.assign(std::begin(kMetric), std::end(kMetric));
}

const ScaleDefinition* ScaleCollection::FindByFactor(double factor) const
{
    // The tolerance is relative to the listed factor: 48 accepts a difference up to 0.000048, and
    // 10000 up to 0.01.
    for (const ScaleDefinition& d : m_definitions)
        if (std::fabs(d.factor - factor) <= 1e-6 * std::fabs(d.factor))
            return &d;
    return nullptr;
}

UnitSystem mdlModelRef_getUnitSystem(DgnModelRefP model)
{
    WChar label[32] = {};
    // A null model, a failed lookup and an unlisted label all end as Undefined.
    if (!model || mdlModelRef_getMasterUnit(model, label, nullptr) != SUCCESS)
        return UNITSYSTEM_Undefined;
    for (const auto& entry : kUnitLabels)
        if (sameLabel(label, entry.label))
            return entry.system;
    return UNITSYSTEM_Undefined;
}
