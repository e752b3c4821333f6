// The main job of the README (scripts/run-example): a session on the bundled
// site plan.
#include <gtest/gtest.h>

#include <string>

#include "testSupport.h"

TEST(ExampleDesign, SessionLoadsThePluginAndListsTheBundledSitePlan)
{
    std::string plan = std::string(PROJECT_SOURCE_DIR) + "/examples/designs/Site.dgn.txt";
    // Standard input is empty, as in scripts/run-example: nothing is asked.
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--plugin", PLUGIN_PATH, plan});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "dgnhost 1.0.0\n"
                          "Trelvamond 8.0.1.77\n"
                          "Design file '" + plan + "'\n"
                          "model 0 \"Default\" design 2-D default: 9 elements (9 graphic, 0 deleted), 0 references\n");
}
