// The host's standard units: numbers, names, labels and lengths.
#include <gtest/gtest.h>

#include <string>

#include "mdlUnits.h"

// Looks up standard units by name and reads back each one's name, label and length in metres. The
// number found is only passed on to the second call, so the tests depend on no particular
// numbering. Name lookup ignores case.
TEST(StandardUnits, EachNumberGivesItsNameLabelAndLength)
{
    struct Case
    {
        const char16_t* name;
        const char16_t* label;
        double metres;
    } cases[] = {
        {u"Metres", u"m", 1.0}, {u"Millimetres", u"mm", 0.001}, {u"Feet", u"'", 0.3048}, {u"Miles", u"mi", 1609.344}};
    for (const Case& c : cases) {
        int number = mdlUnits_findStandardByName(c.name);
        ASSERT_GE(number, 0) << std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name));
        StandardUnitDef unit{};
        ASSERT_EQ(SUCCESS, mdlUnits_getStandard(&unit, number));
        EXPECT_EQ(std::u16string(c.name), unit.name);
        EXPECT_EQ(std::u16string(c.label), unit.label);
        EXPECT_DOUBLE_EQ(c.metres, unit.metres);
    }
    EXPECT_EQ(mdlUnits_findStandardByName(u"Feet"), mdlUnits_findStandardByName(u"fEET"));
}

// Failure shows as ERROR when reading a unit and as -1 when searching for a name.
TEST(StandardUnits, UnknownNumbersAndNamesAreRefused)
{
    StandardUnitDef unit{};
    // A marker: still finding 7 after two refused calls shows that they leave the output alone.
    unit.metres = 7;
    EXPECT_EQ(ERROR, mdlUnits_getStandard(&unit, -1));
    // Numbers start at 0, so the count itself is the first one too high.
    EXPECT_EQ(ERROR, mdlUnits_getStandard(&unit, mdlUnits_standardCount()));
    EXPECT_EQ(7, unit.metres);
    EXPECT_EQ(ERROR, mdlUnits_getStandard(nullptr, 0));
    EXPECT_EQ(-1, mdlUnits_findStandardByName(u"Furlongs"));
    EXPECT_EQ(-1, mdlUnits_findStandardByName(nullptr));
}
