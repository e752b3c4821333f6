// A session on the bundled site plan with nothing but an installed client.
#include <gtest/gtest.h>

#include <string>

#include "clientInstallation.h"
#include "testSupport.h"

TEST(ExampleDesign, SessionLoadsThePluginAndListsTheBundledSitePlan)
{
    std::string plan = std::string(PROJECT_SOURCE_DIR) + "/examples/designs/Site.dgn.txt";
    testSupport::TempDir dir("exampleDesign");
    testSupport::InstalledClient client(dir.path());
    // Standard input is empty: nothing is asked, the box takes its answer.
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--plugin", PLUGIN_PATH, plan});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output,
              "dgnhost 1.0.0\n"
              // No global configuration file in the server folder, nor its template.
              "\n[Warning -119]\n"
              "WARNING: Could not locate administration file:\n"
              " '" +
                  dir.str() + "/server/" +
                  "Config/Global Configuration.cfg'\n"
                  "or template file:\n"
                  " '" +
                  dir.str() + "/server/" +
                  "Config/Bentley_Platforms_Template.cfg'\n\n"
                  "Using default settings.\n[OK]\n"
                  // Shown before the plug-in reports its version: no users file.
                  "\n[Information -120]\n"
                  "No users have been created for this installation of Trelvamond. The User Manager "
                  "dialog box will now open.\n\n* Use the 'New' button to add users. You can add new "
                  "users at any time provided you are logged in as a Trelvamond Administrator.\n\n* You "
                  "should have at least one Administrator who has full control privileges.\n[OK]\n"
                  "Trelvamond 8.0.1.77\n"
                  "Design file '" +
                  plan +
                  "'\n"
                  "model 0 \"Default\" design 2-D default: 9 elements (9 graphic, 0 deleted), 0 references\n");
}
