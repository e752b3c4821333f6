/*
 * Checks how lengths pass between UORs, the model's units and text. Two factors carry the
 * arithmetic: UORs per sub-unit and sub-units per master unit, whose product is the UORs per
 * master unit. Conversions use the active model unless one is passed, so the fixture resets that
 * shared state around each of its tests. Text also depends on the model's linear precision and on
 * the process locale, which decides the decimal separator.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "mdlCnv.h"
#include "mdlString.h"
#include "msModel.h"
#include "msModelDriver.h"

namespace {
// Both the active model and the C locale are process-wide. TearDown restores them even after a
// failed ASSERT, so a German decimal comma cannot leak into the next test.
struct ActiveModel : ::testing::Test
{
    void SetUp() override { dgnhost_resetActiveModel(); }
    void TearDown() override
    {
        dgnhost_resetActiveModel();
        std::setlocale(LC_ALL, "C");
    }
};
}  // namespace

TEST_F(ActiveModel, DefaultModelIsMetresWithMillimetreSubUnits)
{
    DgnModelRefP model = mdlModelRef_getActive();
    ASSERT_NE(model, nullptr);
    // 1 UOR per millimetre times 1000 millimetres per metre.
    EXPECT_DOUBLE_EQ(mdlModelRef_getUorPerMaster(model), 1000.0);
    WChar master[MODELINFO_LABEL_SIZE], sub[MODELINFO_LABEL_SIZE];
    double uorPerSub = 0, subPerMaster = 0;
    EXPECT_EQ(mdlModelRef_getMasterUnit(model, master, &uorPerSub), SUCCESS);
    EXPECT_EQ(mdlModelRef_getSubUnit(model, sub, &subPerMaster), SUCCESS);
    EXPECT_EQ(std::u16string(master), u"m");
    EXPECT_EQ(std::u16string(sub), u"mm");
    EXPECT_EQ(uorPerSub, 1.0);
    EXPECT_EQ(subPerMaster, 1000.0);
}

TEST_F(ActiveModel, NoActiveModelAndModelWithoutInformation)
{
    dgnhost_setActiveModel(nullptr);
    EXPECT_EQ(mdlModelRef_getActive(), nullptr);
    EXPECT_EQ(mdlModelRef_getUorPerMaster(nullptr), 0.0);
    EXPECT_EQ(mdlCnv_masterUnitsToUors(2.0), 0.0);
    EXPECT_EQ(mdlCnv_uorsToMasterUnits(2.0), 0.0);
    // Filled beforehand, so the empty string checked below shows that the failing call cleared the
    // buffer.
    WChar text[MDLSTRING_UORS_SIZE] = u"x";
    EXPECT_EQ(mdlString_fromUors(text, 1000.0), ERROR);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(dgnhost_setActiveModelUnits(1, 1, nullptr, nullptr), ERROR);

    // A model made from a null information pointer exists but has no units, so the getters answer
    // null or ERROR for it.
    DgnModelRefP bare = dgnhost_createModel(nullptr);
    EXPECT_EQ(mdlModelRef_getModelInfo(bare), nullptr);
    EXPECT_EQ(mdlModelRef_getMasterUnit(bare, nullptr, nullptr), ERROR);
    int precision = 0;
    EXPECT_EQ(mdlModelRef_getLinearPrecision(bare, &precision), ERROR);
    dgnhost_setActiveModel(bare);
    dgnhost_freeModel(bare);
    EXPECT_EQ(mdlModelRef_getActive(), nullptr);  // freeing the active model deactivates it
}

TEST_F(ActiveModel, ConversionsFollowTheModelUnits)
{
    // Feet and inches at 1200 UORs per inch.
    ASSERT_EQ(dgnhost_setActiveModelUnits(1200.0, 12.0, u"ft", u"in"), SUCCESS);
    // A foot is 12 * 1200 = 14400 UORs, so 2 feet are 28800. Backwards, 18000 UORs are 18000 /
    // 14400 = 1.25 feet or 18000 / 1200 = 15 inches.
    EXPECT_DOUBLE_EQ(mdlCnv_masterUnitsToUors(2.0), 28800.0);
    EXPECT_DOUBLE_EQ(mdlCnv_subUnitsToUors(3.0), 3600.0);
    EXPECT_DOUBLE_EQ(mdlCnv_uorsToMasterUnits(18000.0), 1.25);
    EXPECT_DOUBLE_EQ(mdlCnv_uorsToSubUnits(18000.0), 15.0);

    MSModelInfo other;
    other.uorPerSub = 10.0;
    other.subPerMaster = 100.0;
    DgnModelRefP model = dgnhost_createModel(&other);
    // The model passed in wins over the active feet and inches: 2 * 100 * 10 = 2000, and 55 / 10 =
    // 5.5.
    EXPECT_DOUBLE_EQ(mdlCnv_masterUnitsToUors(2.0, model), 2000.0);
    EXPECT_DOUBLE_EQ(mdlCnv_uorsToSubUnits(55.0, model), 5.5);
    dgnhost_freeModel(model);
}

TEST(mdlCnv_roundDoubleToULong, RoundsHalfUpAndKeepsLargeValues)
{
    EXPECT_EQ(mdlCnv_roundDoubleToULong(2.5), 3ul);
    EXPECT_EQ(mdlCnv_roundDoubleToULong(2.49), 2ul);
    // Negative values give 0 and do not wrap round; values too large stop at ULONG_MAX.
    EXPECT_EQ(mdlCnv_roundDoubleToULong(-3.7), 0ul);
    EXPECT_EQ(mdlCnv_roundDoubleToULong(6.0e12), 6000000000000ul);  // beyond 32 bits
    EXPECT_EQ(mdlCnv_roundDoubleToULong(1e30), ULONG_MAX);
}

TEST_F(ActiveModel, FromUorsWritesMasterUnitsWithThePrecision)
{
    WChar text[MDLSTRING_UORS_SIZE];
    EXPECT_EQ(mdlString_fromUors(text, 1234.5), SUCCESS);
    EXPECT_EQ(std::u16string(text), u"1.2345");
    // In the values used here, 100 to 102 give that many decimals less 100, and 302 gives
    // scientific notation with two decimals.
    mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), 102);
    mdlString_fromUors(text, -1234.5);
    EXPECT_EQ(std::u16string(text), u"-1.23");
    mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), 302);
    mdlString_fromUors(text, 1234.5);
    EXPECT_EQ(std::u16string(text), u"1.23e+00");
    mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), 100);
    // The value is 1e300 / 1000 = 1e297 master units, which written out would need 298 digits.
    mdlString_fromUors(text, 1e300);  // too long for the buffer: scientific
    EXPECT_EQ(std::u16string(text), u"1e+297");

    // The German locale must be installed on the machine, or the test stops here.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), 101);
    mdlString_fromUors(text, 2500.0);
    EXPECT_EQ(std::u16string(text), u"2,5");
}

TEST_F(ActiveModel, ToUorsReadsWorkingUnits)
{
    ASSERT_EQ(dgnhost_setActiveModelUnits(1200.0, 12.0, u"ft", u"in"), SUCCESS);
    struct Case
    {
        const char16_t* text;
        StatusInt status;
        double uors;
    } cases[] = {
        {u"2", SUCCESS, 28800.0},
        {u" -1.5 ", SUCCESS, -21600.0},
        {u"1:6", SUCCESS, 21600.0},
        {u"0:0:7.5", SUCCESS, 7.5},
        {u":3", SUCCESS, 3600.0},
        {u".5", SUCCESS, 7200.0},
        {u"", ERROR, 0},
        {u"abc", ERROR, 0},
        {u"1:2:3:4", ERROR, 0},
        {u"1.2.3", ERROR, 0},
        {u"1 m", ERROR, 0},
    };
    for (const Case& c : cases) {
        // A marker value: after a refused text it must still be there, since the output is written
        // only on success.
        double uors = -99.0;
        EXPECT_EQ(mdlString_toUors(&uors, c.text), c.status)
            << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_DOUBLE_EQ(uors, c.status == SUCCESS ? c.uors : -99.0);
    }
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    double uors = 0;
    EXPECT_EQ(mdlString_toUors(&uors, u"0,5"), SUCCESS);
    EXPECT_DOUBLE_EQ(uors, 7200.0);
}
