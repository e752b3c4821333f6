// The element-type list of a feature (Match_Types): reading a list into the
// mask and writing the mask back as a list.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "comSymbMatchTypes.h"

namespace {
// Walks the mask upwards, so the result is sorted and free of duplicates and can be compared
// directly with a literal list.
std::vector<int> maskOf(const TLLIB_SYMBOLOGYDIALOG& settings)
{
    std::vector<int> types;
    for (int t = 0; t < FEATURE_ELMTYPE_COUNT; ++t)
        if (settings.elmTypeMask[t])
            types.push_back(t);
    return types;
}

TEST(ComSymbMatchTypes, ListsOfTypesAndRuns)
{
    struct Case
    {
        std::u16string text;
        int status;
        std::vector<int> types;
    };
    // Blanks around numbers and dashes are ignored, and the run 105-200 is cut at 110 without an
    // error.
    const Case cases[] = {
        {u"3-4,6,16", 0, {3, 4, 6, 16}},
        {u" 3 - 4 , 6 ,16 ", 0, {3, 4, 6, 16}},
        {u"105-200", 0, {105, 106, 107, 108, 109, 110}},
        // What is not a list of numbers and runs leaves the mask as it was.
        {u"x,", 0x8000, {2}},
        {u"3;4", 0x8000, {2}},
        {u"   ", 0x8000, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        TLLIB_SYMBOLOGYDIALOG settings;
        std::memset(&settings, 0, sizeof(settings));
        settings.featureType = FEATURE_TYPE_ANY;
        // Type 2 is set beforehand to tell the outcomes apart: an accepted list replaces it, a
        // refused one leaves {2}.
        settings.elmTypeMask[2] = 1;
        EXPECT_EQ(c.status, comSymb_buildMatchTypesFromString(c.text.c_str(), &settings));
        EXPECT_EQ(c.types, maskOf(settings));
    }
}

TEST(ComSymbMatchTypes, MaskWrittenAsRunsAndReadBack)
{
    TLLIB_SYMBOLOGYDIALOG settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.featureType = FEATURE_TYPE_ANY;
    // Left uninitialised, so the empty text checked below must have been written by the failing
    // call.
    TChar text[512];
    EXPECT_EQ(TLLIB_ERROR, comSymb_buildMatchTypesString(text, &settings));
    EXPECT_EQ(0, text[0]);
    // Neighbours join into a run even when there are just two, as in 3-4; 6 and 110 stand alone.
    for (int t : {3, 4, 6, 16, 17, 18, 110})
        settings.elmTypeMask[t] = 1;
    ASSERT_EQ(TLLIB_SUCCESS, comSymb_buildMatchTypesString(text, &settings));
    EXPECT_EQ(u"3-4,6,16-18,110", std::u16string(text));
    // A second, zeroed struct makes sure that the types read back come from the text alone.
    TLLIB_SYMBOLOGYDIALOG read;
    std::memset(&read, 0, sizeof(read));
    read.featureType = FEATURE_TYPE_ANY;
    ASSERT_EQ(TLLIB_SUCCESS, comSymb_buildMatchTypesFromString(text, &read));
    EXPECT_EQ(maskOf(settings), maskOf(read));
}
}  // namespace
