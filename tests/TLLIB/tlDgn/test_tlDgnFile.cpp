/*
 * Checks how the units and precision of a design model are read and written through tlDgnFile.
 * Each test puts the host's active model into a known state with the dgnhost calls, then reads
 * units, decimal places and accuracy back. Several of the functions take no model argument, so the
 * active model is shared state, and the fixture resets it before and after each test. Null models
 * and models created without information are covered beside the normal ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "msModel.h"
#include "msModelDriver.h"
#include "tlDgnFile.h"

namespace {
struct Units : ::testing::Test
{
    void SetUp() override { dgnhost_resetActiveModel(); }
    void TearDown() override { dgnhost_resetActiveModel(); }
};

// The getter takes no model, so the code has to be stored on the active model first, which must
// not be null here.
int accuracyFor(int precision)
{
    mdlModelRef_setLinearPrecision(mdlModelRef_getActive(), precision);
    return tlDgnFile_getUnitsAccuracy();
}
}  // namespace

TEST_F(Units, ActiveModelUorsAndDecimalPlaces)
{
    EXPECT_EQ(tlDgnFile_getActiveModel(), mdlModelRef_getActive());
    EXPECT_EQ(tlDgnFile_getUors(), 1000.0);
    EXPECT_EQ(tlDgnFile_getNumDecPlaces(), 3);
    // UORs per master unit are the product 1200 * 12 = 14400; log10(14400) is about 4.16, which
    // gives 4 decimal places.
    dgnhost_setActiveModelUnits(1200.0, 12.0, u"ft", u"in");  // 14400 UORs per foot
    EXPECT_EQ(tlDgnFile_getUors(), 14400.0);
    EXPECT_EQ(tlDgnFile_getNumDecPlaces(), 4);
    dgnhost_setActiveModelUnits(0.5, 1.0, nullptr, nullptr);  // log10(0.5) cut toward zero
    EXPECT_EQ(tlDgnFile_getNumDecPlaces(), 0);
    dgnhost_setActiveModel(nullptr);
    EXPECT_EQ(tlDgnFile_getActiveModel(), nullptr);
    EXPECT_EQ(tlDgnFile_getUors(), 0.0);
    EXPECT_EQ(tlDgnFile_getNumDecPlaces(), 0);
}

TEST_F(Units, GetUnitsFillsLabelsAndFactors)
{
    dgnhost_setActiveModelUnits(1200.0, 12.0, u"ft", u"in");
    TChar master[TLDGNFILE_UNITNAME_SIZE], sub[TLDGNFILE_UNITNAME_SIZE];
    double uorPerSub = 0, subPerMaster = 0;
    EXPECT_EQ(tlDgnFile_getUnits(master, sub, &uorPerSub, &subPerMaster, tlDgnFile_getActiveModel(), nullptr), 0);
    EXPECT_EQ(std::u16string(master), u"ft");
    EXPECT_EQ(std::u16string(sub), u"in");
    EXPECT_EQ(uorPerSub, 1200.0);
    EXPECT_EQ(subPerMaster, 12.0);
    EXPECT_EQ(tlDgnFile_getUnits(nullptr, nullptr, nullptr, nullptr, tlDgnFile_getActiveModel(), nullptr), 0);
    EXPECT_EQ(tlDgnFile_getUnitsByModel(tlDgnFile_getActiveModel()), 14400.0);

    // A 31-character label comes back whole.
    const char16_t* longLabel = u"abcdefghijklmnopqrstuvwxyz01234";
    dgnhost_setActiveModelUnits(1.0, 1.0, longLabel, nullptr);
    tlDgnFile_getUnits(master, nullptr, nullptr, nullptr, tlDgnFile_getActiveModel(), nullptr);
    EXPECT_EQ(std::u16string(master), longLabel);
}

TEST_F(Units, GetUnitsFailureLeavesDefaults)
{
    DgnModelRefP bare = dgnhost_createModel(nullptr);
    // The outputs start with values that differ from the defaults, so the checks prove that a
    // failed call overwrites them with empty labels and factors of 1.
    TChar master[TLDGNFILE_UNITNAME_SIZE] = u"x", sub[TLDGNFILE_UNITNAME_SIZE] = u"y";
    double uorPerSub = 7, subPerMaster = 7;
    EXPECT_NE(tlDgnFile_getUnits(master, sub, &uorPerSub, &subPerMaster, bare, nullptr), 0);
    EXPECT_EQ(master[0], 0);
    EXPECT_EQ(sub[0], 0);
    EXPECT_EQ(uorPerSub, 1.0);
    EXPECT_EQ(subPerMaster, 1.0);
    EXPECT_EQ(tlDgnFile_getUnitsByModel(bare), 0.0);
    EXPECT_EQ(tlDgnFile_getUnitsByModel(nullptr), 0.0);
    dgnhost_freeModel(bare);

    // Sub-unit readable, master unit not: the sub-unit is filled, the status is the host's.
    MSModelInfo info;
    // A zero factor makes only the master unit unreadable; the sub-unit keeps the default label
    // and its 1000 per master.
    info.uorPerSub = 0.0;
    DgnModelRefP broken = dgnhost_createModel(&info);
    EXPECT_EQ(tlDgnFile_getUnits(master, sub, &uorPerSub, &subPerMaster, broken, nullptr), 0x8000);
    EXPECT_EQ(std::u16string(sub), u"mm");
    EXPECT_EQ(subPerMaster, 1000.0);
    EXPECT_EQ(master[0], 0);
    EXPECT_EQ(uorPerSub, 1.0);
    dgnhost_freeModel(broken);
}

TEST_F(Units, AccuracyFromThePrecisionCode)
{
    struct Case
    {
        // Codes 100 to 299 give their last two digits, so 203 means 3 places; 300 to 308 give the
        // last digit; the other codes tried, such as 309 and 99, fall back to 4.
        int precision, decimals;
    } cases[] = {
        {100, 0}, {101, 1}, {104, 4}, {199, 99}, {200, 0}, {203, 3}, {299, 99},
        {300, 0}, {308, 8}, {309, 4}, {99, 4},   {0, 4},   {400, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accuracyFor(c.precision), c.decimals) << c.precision;

    dgnhost_setActiveModel(nullptr);
    EXPECT_EQ(tlDgnFile_getUnitsAccuracy(), 4);
    DgnModelRefP bare = dgnhost_createModel(nullptr);
    dgnhost_setActiveModel(bare);
    EXPECT_EQ(tlDgnFile_getUnitsAccuracy(), 4);
    tlDgnFile_setUnitsAccuracy(2);  // no model information: nothing happens
    EXPECT_EQ(tlDgnFile_getUnitsAccuracy(), 4);
    dgnhost_freeModel(bare);
}

TEST_F(Units, SetAccuracyZeroToSevenPlaces)
{
    DgnModelRefP model = tlDgnFile_getActiveModel();
    int precision = 0;
    tlDgnFile_setUnitsAccuracy(0);
    mdlModelRef_getLinearPrecision(model, &precision);
    EXPECT_EQ(precision, 100);
    tlDgnFile_setUnitsAccuracy(7);
    mdlModelRef_getLinearPrecision(model, &precision);
    EXPECT_EQ(precision, 107);
    EXPECT_EQ(tlDgnFile_getUnitsAccuracy(), 7);
    // Values outside 0 to 7 are ignored, so the stored code stays 107, which is 100 plus the last
    // accepted value.
    tlDgnFile_setUnitsAccuracy(8);
    tlDgnFile_setUnitsAccuracy(-1);
    mdlModelRef_getLinearPrecision(model, &precision);
    EXPECT_EQ(precision, 107);
    dgnhost_setActiveModel(nullptr);
    tlDgnFile_setUnitsAccuracy(3);  // no active model: harmless
}
