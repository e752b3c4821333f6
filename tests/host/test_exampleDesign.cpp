// The bundled site plan that the README's main command opens.
#include <gtest/gtest.h>

#include <string>

#include "testSupport.h"

TEST(ExampleDesign, DgnhostListsTheBundledSitePlan)
{
    testSupport::DgnhostRun run = testSupport::runDgnhost(
        {"--plugin", PLUGIN_PATH, "--list", std::string(PROJECT_SOURCE_DIR) + "/examples/designs/Site.dgn.txt"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.output.find("model 0 \"Default\" design 2-D default: 9 elements (9 graphic, 0 deleted), 0 references"),
              std::string::npos)
        << run.output;
}
