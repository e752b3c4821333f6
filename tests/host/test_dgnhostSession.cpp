// dgnhost run as a program: its command loop, --keyin, the non-graphical
// mode and the unload at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
    // The key-in nothing knows fails the session once it has ended.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.output, "dgnhost 1.0.0\n"
                          // No global configuration file in the server folder, nor its template.
                          "\n[Warning -119]\n"
                          "WARNING: Could not locate administration file:\n"
                          " '" +
                              serverDir() +
                              "Config/Global Configuration.cfg'\n"
                              "or template file:\n"
                              " '" +
                              serverDir() +
                              "Config/Bentley_Platforms_Template.cfg'\n\n"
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
                              "[message] Unknown key-in 'trelvamond no such words'.\n"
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

// Each step the host cannot carry out gets the host's message, the session
// goes on to its end and then exits with 3: a misspelt key-in, a design
// file that is not there, a row beyond the list (the user's list shows
// none here).
TEST_F(DgnhostSession, FailedStepsGetTheHostsMessageAndEndTheSessionWithStatus3)
{
    std::string missing = (dir / "missing.dgn").string();
    struct Case
    {
        std::vector<std::string> steps;
        std::string message;
    } cases[] = {
        {{"--keyin", "conform chnage"}, "[key-in] conform chnage\n[message] Unknown key-in 'conform chnage'.\n"},
        {{"--keyin", "design open " + missing},
         "[key-in] design open " + missing + "\n[message] Cannot open the design file '" + missing + "'.\n"},
        {{"--pick-row", "30:36803:9"}, "[pick-row] 30:36803:9\n[message] No row to pick at '30:36803:9'.\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--plugin", PLUGIN_PATH, "--cfg", config(), "--echo-commands"};
        args.insert(args.end(), c.steps.begin(), c.steps.end());
        args.insert(args.end(), {"--keyin", "trelvamond unload"});
        testSupport::DgnhostRun run = testSupport::runDgnhost(args);
        EXPECT_EQ(run.exitCode, 3) << c.message;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // The session went on: the unload key-in after the failed step ran.
        EXPECT_NE(run.output.find("[key-in] trelvamond unload\n[command] 0x03010000\n"), std::string::npos)
            << run.output;
    }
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

// A session script and its record: a comment skipped, the user's colour
// change through the modify path, the design's text form and a shown item
// recorded, boxes recorded with their answers in the order they came, and a
// line the host cannot do reported with its number while the script goes on.
class DgnhostScript : public DgnhostSession
{
protected:
    std::string script(const std::string& text)
    {
        std::string path = (dir / "session.script").string();
        std::ofstream(path) << text;
        return path;
    }
    // The record's lines.
    std::vector<std::string> record() const
    {
        std::vector<std::string> lines;
        std::string text = testSupport::readFile(dir / "session.record"), line;
        for (char c : text) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        return lines;
    }
};

TEST_F(DgnhostScript, StepsRunInOrderAndTheRecordKeepsWhatTheyShowed)
{
    std::string design = (dir / "Certify.dgn.txt").string();
    std::filesystem::copy_file(std::string(PROJECT_SOURCE_DIR) + "/examples/designs/Certify.dgn.txt", design);
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--plugin", PLUGIN_PATH, "--cfg", config(), "--record",
                                                           (dir / "session.record").string(), "--script",
                                                           script("# the first kerb line turns yellow\n"
                                                                  "colour 1 4\n"
                                                                  "\n"
                                                                  "design\n"
                                                                  "no such action\n"
                                                                  "keyin trelvamond tools findvalidwatermarks\n"
                                                                  "show 40 Labl 40401\n"
                                                                  "colour 999999 4\n"),
                                                           design});
    // Two lines could not be done: the session ran to its end, then status 3.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("dgnhost: script line 5: cannot do 'no such action'\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("dgnhost: script line 8: cannot do 'colour 999999 4'\n"), std::string::npos)
        << run.output;

    std::vector<std::string> lines = record();
    ASSERT_EQ(lines.size(), 3u) << testSupport::readFile(dir / "session.record");
    // The two start-up boxes (no global configuration, no users file), each
    // with its number, icon, the action code it took and its text escaped
    // onto one line.
    EXPECT_EQ(lines[0].rfind("box\t-119\t", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("\t3\tWARNING: Could not locate administration file:\\n '" +
                            (dir / "server" / "Config").string() + "/"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(lines[1].rfind("box\t-120\t", 0), 0u) << lines[1];
    // The design as it stands after the change: the first line now yellow,
    // the second as it was; dialog 40 was not open, so no item entry.
    ASSERT_EQ(lines[2].rfind("design\t", 0), 0u) << lines[2];
    // (the changed line carries its modification time).
    EXPECT_NE(lines[2].find(" st=0 wt=2 co=4 rg=0,0,0,50000,0,0 start=0,0 end=50000,0 "), std::string::npos)
        << lines[2];
    EXPECT_EQ(lines[2].find("\\nel 1 type=line id=1 fl=0x1000 lv=65 mt=0 "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find("\\nel 2 type=line id=2 fl=0x1000 lv=65 mt=0 gg=0 pri=0 pr=0x0000 st=0 wt=2 co=1 "),
              std::string::npos)
        << lines[2];
}

TEST_F(DgnhostScript, AnUnreadableScriptEndsTheSessionBeforeThePluginStarts)
{
    testSupport::DgnhostRun run = testSupport::runDgnhost(
        {"--plugin", PLUGIN_PATH, "--cfg", config(), "--script", (dir / "missing.script").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "dgnhost: cannot read script '" + (dir / "missing.script").string() + "'\ndgnhost 1.0.0\n");
}
