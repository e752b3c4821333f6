// The host's named scales per unit system and the unit system of a model.
#include <gtest/gtest.h>

#include "testSupport.h"

#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "ScaleCollection.h"

// Checks two lookups, each with a table of cases: a scale's name found from its factor within one
// unit system, and a model's unit system found from its master unit label. SCOPED_TRACE puts the
// row at hand into a failure message. The second test works on the host's active model, which it
// resets before each row and again at the end.
TEST(ScaleCollection, FindsTheNameOfAFactorInItsUnitSystem)
{
    struct Case
    {
        UnitSystem system;
        double factor;
        const char* name;  // null: none
    } cases[] = {
        {UNITSYSTEM_Metric, 100.0, "1:100"},          {UNITSYSTEM_Metric, 100.00001, "1:100"},  // within a millionth
        {UNITSYSTEM_Metric, 101.0, nullptr},          {UNITSYSTEM_Metric, 48.0, nullptr},
        {UNITSYSTEM_English, 48.0, "1/4\" = 1'-0\""}, {UNITSYSTEM_USSurvey, 1200.0, "1\" = 100'"},
        {UNITSYSTEM_Undefined, 50.0, "1:50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.system) + " " + std::to_string(c.factor));
        const ScaleCollection collection(c.system);
        EXPECT_EQ(collection.GetUnitSystem(), c.system);
        const ScaleDefinition* found = collection.FindByFactor(c.factor);
        EXPECT_EQ(found ? testSupport::utf8(found->name.c_str()) : std::string("<none>"), c.name ? c.name : "<none>");
    }
}

TEST(ScaleCollection, TheUnitSystemOfAModelFollowsItsMasterUnit)
{
    struct Case
    {
        const char16_t* master;
        UnitSystem system;
    } cases[] = {{u"m", UNITSYSTEM_Metric},       {u"MM", UNITSYSTEM_Metric},    {u"ft", UNITSYSTEM_English},
                 {u"Inches", UNITSYSTEM_English}, {u"sft", UNITSYSTEM_USSurvey}, {u"furlong", UNITSYSTEM_Undefined}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testSupport::utf8(c.master));
        dgnhost_resetActiveModel();
        // Setting "furlong" must succeed too; only the unit system asked for afterwards is
        // Undefined.
        ASSERT_EQ(dgnhost_setActiveModelUnits(1.0, 1000.0, c.master, u"mm"), SUCCESS);
        EXPECT_EQ(mdlModelRef_getUnitSystem(mdlModelRef_getActive()), c.system);
    }
    dgnhost_resetActiveModel();
    EXPECT_EQ(mdlModelRef_getUnitSystem(nullptr), UNITSYSTEM_Undefined);
}
