// Feature defaults of dimension features: zero text sizes take the active
// dimension style's, in master units.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "feature.h"
#include "featureTestSupport.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlDimActive.h"

using namespace featureTest;

namespace {

TEST(FeatureDimensionDefaults, ZeroTextSizesTakeTheActiveDimensionStyles)
{
    resetGlobals();
    dgnhost_resetActiveModel();  // 1000 UORs per master unit
    tlDim_setActiveTextWidth(1.5, false, false);
    tlDim_setActiveTextHeight(2.5, true, false);
    auto r = std::make_unique<TLLIB_SYMBOLOGYFEATURE>();
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    ELEMENT_SYMBOLOGY& y = r->settings.symbology;
    r->settings.featureType = FEATURE_TYPE_DIMENSION;
    EXPECT_EQ(feature_setDefaultOptions(r.get(), false, false, true, false, false, false), 0);
    EXPECT_DOUBLE_EQ(y.dimTextWidth, 1.5);
    EXPECT_DOUBLE_EQ(y.dimTextHeight, 2.5);

    // Sizes of its own stay.
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    r->settings.featureType = FEATURE_TYPE_DIMENSION;
    y.dimTextWidth = 3.0;
    y.dimTextHeight = 4.0;
    feature_setDefaultOptions(r.get(), false, false, true, false, false, false);
    EXPECT_DOUBLE_EQ(y.dimTextWidth, 3.0);
    EXPECT_DOUBLE_EQ(y.dimTextHeight, 4.0);

    // No design file active: the values stay as they were.
    dgnhost_setActiveModel(nullptr);
    std::memset(static_cast<void*>(r.get()), 0, sizeof(*r));
    r->settings.featureType = FEATURE_TYPE_DIMENSION;
    y.dimTextWidth = 0.0;
    y.dimTextHeight = 7.0;
    feature_setDefaultOptions(r.get(), false, false, true, false, false, false);
    EXPECT_DOUBLE_EQ(y.dimTextWidth, 0.0);
    EXPECT_DOUBLE_EQ(y.dimTextHeight, 7.0);
    dgnhost_resetActiveModel();
    resetGlobals();
}

}  // namespace
