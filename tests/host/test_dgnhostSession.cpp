// dgnhost run as a program: its command loop, --keyin, the non-graphical
// mode and the unload at the end.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "clientInstallation.h"
#include "testSupport.h"

namespace {

class DgnhostSession : public ::testing::Test
{
protected:
    // The session's configuration: the general log in the temporary folder
    // and, unless left out, the workspace of an installed client.
    std::string config(bool installedClient = true)
    {
        std::string cfg = (dir / "session.cfg").string();
        std::ofstream out(cfg);
        out << "TRELVAMOND_LOG_FILE_DIR = " << dir.str() << "\n";
        if (installedClient)
            out << "MSDIR = "
                << testSupport::writeClientInstallation(dir / "workspace", serverDir(), (dir / "client").string() + "/")
                << "\n";
        return cfg;
    }
    std::string serverDir() const { return (dir / "server").string() + "/"; }
    std::string log() const { return testSupport::readFile(dir / "General.log"); }
    testSupport::TempDir dir{"session"};
};

TEST_F(DgnhostSession, QueuedStartupCommandsRunBeforeTheKeyinsAndTheTableRunsItsHandlers)
{
    testSupport::DgnhostRun run = testSupport::runDgnhost(
        {"--plugin", PLUGIN_PATH, "--cfg", config(), "--echo-commands", "--keyin", "trelvamond watermark updateall",
         "--keyin", "trelvamond no such words", "--keyin", "Trelvamond Unload"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "dgnhost 1.0.0\n"
                          // No global configuration file in the server folder, nor its template.
                          "\n[Warning -119]\n"
                          "WARNING: Could not locate administration file:\n"
                          " '" + serverDir() + "Config/Global Configuration.cfg'\n"
                          "or template file:\n"
                          " '" + serverDir() + "Config/Bentley_Platforms_Template.cfg'\n\n"
                          "Using default settings.\n[OK]\n"
                          // Shown before the plug-in reports its version: no users file.
                          "\n[Information -120]\n"
                          "No users have been created for this installation of Trelvamond. The User Manager "
                          "dialog box will now open.\n\n* Use the 'New' button to add users. You can add new "
                          "users at any time provided you are logged in as a Trelvamond Administrator.\n\n* You "
                          "should have at least one Administrator who has full control privileges.\n[OK]\n"
                          "Trelvamond 8.0.1.77\n"
                          // What the start-up queued: the user manager (no users file yet)
                          // and the two watermark commands.
                          "[command] 0x03140500\n"
                          "[command] 0x031e0d00\n"
                          "[command] 0x031e0800\n"
                          "[key-in] trelvamond watermark updateall\n"
                          "[command] 0x031e0800\n"
                          "[key-in] trelvamond no such words\n"
                          "[key-in] Trelvamond Unload\n"
                          "[command] 0x03010000\n"
                          "[command] 0x79020000 TRELVAMOND\n");
    // Unloaded once, by its own key-in: the end of the session finds it gone.
    std::string text = log();
    EXPECT_NE(text.find("> System terminated. Shutdown Command: 1\n"), std::string::npos) << text;
    size_t first = text.find("***** Begin log 'Trelvamond Shutdown Log' *****");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("***** Begin log 'Trelvamond Shutdown Log' *****", first + 1), std::string::npos);
}

TEST_F(DgnhostSession, AtTheEndThePluginIsUnloadedAndTheStatusIsZero)
{
    std::string plan = std::string(PROJECT_SOURCE_DIR) + "/examples/designs/Site.dgn.txt";
    std::string saved = (dir / "Site.dgn.txt").string();
    testSupport::DgnhostRun run = testSupport::runDgnhost(
        {"--plugin", PLUGIN_PATH, "--cfg", config(), "--save", saved, "--keyin", "annotationscale change 50", plan});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(testSupport::readFile(saved).find(" annscale=50\n"), std::string::npos);
    std::string text = log();
    EXPECT_NE(text.find("> 1) MDL resource handle 1 open\n"), std::string::npos) << text;
    EXPECT_NE(text.find("> System terminated. Shutdown: -2\n"), std::string::npos);
    EXPECT_NE(text.find("> Closing session, freeing MDL resource handle 1.\n"), std::string::npos);
}

TEST_F(DgnhostSession, BatchModeRunsWithoutQuestionsAndLogsItsMode)
{
    testSupport::DgnhostRun run =
        testSupport::runDgnhost({"--plugin", PLUGIN_PATH, "--cfg", config(), "MS_INITAPPS", "-ijjob.txt"});
    // Nobody can log in here, so the unattended run cannot start: status 1.
    EXPECT_EQ(run.exitCode, 1);
    std::string text = log();
    EXPECT_NE(text.find(") Starting Trelvamond in non-graphical mode\n"), std::string::npos) << text;
    EXPECT_NE(text.find(") Job file defined for startup: 'job.txt'\n"), std::string::npos);
    EXPECT_NE(text.find("***** End log 'Trelvamond Shutdown Log' *****"), std::string::npos);
}

TEST_F(DgnhostSession, WithoutAnInstalledClientStartUpAsksAndUnloadsWhenNotConfigured)
{
    testSupport::DgnhostRun run =
        testSupport::runDgnhost({"--plugin", PLUGIN_PATH, "--cfg", config(false), "--keyin", "trelvamond unload"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("[Question -13]\nTrelvamond client has not been configured for this installation of "
                              "MicroStation.\nDo it now?\n[Cancel]\n"),
              std::string::npos)
        << run.output;
    std::string text = log();
    EXPECT_NE(text.find(") Update check complete, returned 32768\n"), std::string::npos) << text;
    EXPECT_NE(text.find(") Error checking for client install, unloading....\n"), std::string::npos) << text;
}

}  // namespace
