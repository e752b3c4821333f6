// The conform road end to end, as scripts/run-example runs it: dgnhost with
// the example configuration logs in by itself (the workspace's user group),
// opens the site plan, and the conform key-ins stop at each of its five
// non-conforming elements; one is changed to its candidate, the others are
// ignored, and the run ends with its end text. The session runs on a copy
// of the example server in a temporary folder, which also takes the logs,
// caches and settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exampleEnvironment.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "settingsFile.h"
#include "testSupport.h"

namespace {

const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";
const std::string PLAN = EXAMPLES + "/designs/Site.dgn.txt";

// The lines of a design file's text form, without the file's saved time
// and with the modified time of elements blanked.
std::vector<std::string> dumpLines(const std::string& path)
{
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--dump", path});
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < run.output.size()) {
        size_t end = run.output.find('\n', start);
        std::string line = run.output.substr(start, end - start);
        start = end == std::string::npos ? run.output.size() : end + 1;
        for (const char* field : {" saved=", " mt="}) {
            size_t at = line.find(field);
            if (at != std::string::npos)
                line.erase(at + std::strlen(field), line.find(' ', at + 1) - at - std::strlen(field));
        }
        lines.push_back(line);
    }
    return lines;
}

// The dialog's three items while the run stands on the centre line (element
// 4): it is shown again, unchanged, when another candidate row is picked.
// A linear candidate is scored on five tests, no weighting: level, colour,
// weight, style (100 each when equal, else their similarity) and the line
// style scale (switch off: 100); the row shows the sum / 5. Colours are the
// host's default table, triple i for colour i: 0 white, 1 blue, 2 green,
// 3 red, 4 yellow, 5 magenta, 6 orange (255,127,0), 7 cyan. Against red:
// white, blue, green 100 - 510x100/768 = 34; yellow, magenta 67; orange
// 100 - 127x100/768 = 84; cyan 1. Weight w against 0: (32 - w)x100/32,
// style s against 0: (8 - s)x100/8. Level names against "Road Centre": one
// shared piece or single letters give 100/11 = 9, "Road Edges" 45, "Fences"
// 18, "Walls" 50/11 = 4.
//   Kerb        (9 + 34 + 93 + 100 + 100) / 5 = 67
//   Edge        (45 + 1 + 96 + 100 + 100) / 5 = 68
//   Centre Line (100 + 100 + 100 + 50 + 100) / 5 = 90
//   Marking     (9 + 34 + 90 + 75 + 100) / 5 = 61
//   SW Pipe     (9 + 67 + 93 + 100 + 100) / 5 = 73
//   Foul Pipe   (9 + 84 + 93 + 62 + 100) / 5 = 69
//   Ditch       (9 + 67 + 96 + 75 + 100) / 5 = 69
//   Wall        (4 + 34 + 90 + 100 + 100) / 5 = 65
//   Hedge       (9 + 34 + 96 + 100 + 100) / 5 = 67
//   Fence       (18 + 34 + 96 + 87 + 100) / 5 = 67
const std::string CENTRE_LINE_SHOWN = "[item 30:40400]\n"
                                      "Unmatched Linear Feature:\n"
                                      "Level: 'Road Centre'; Colour: 3; Style: 0; Weight: 0; No Fill\n"
                                      "Element ID: 4\n"
                                      "[item 30:36803]\n"
                                      "Kerb\t 67%\n"
                                      "Edge of Carriageway\t 68%\n"
                                      "Centre Line\t 90%\n"
                                      "Road Marking\t 61%\n"
                                      "Surface Water Pipe\t 73%\n"
                                      "Foul Water Pipe\t 69%\n"
                                      "Ditch\t 69%\n"
                                      "Wall\t 65%\n"
                                      "Hedge\t 67%\n"
                                      "Fence\t 67%\n"
                                      "[item 30:40403]\n";

// What the session prints: the start-up, the automatic login, the site plan
// opening and each conform key-in with the three dialog items it shows.
std::string expectedSession()
{
    return "dgnhost 1.0.0\n"
           "Trelvamond 8.0.1.77\n"
           // The automatic login the start-up queued, as the group "roads".
           "[command] 0x03140900\n"
           "[message] Roads Team logged into discipline: 'Roadways'\n"
           "          Roads Team logged into discipline: 'Roadways'\n"
           "[command] 0x031e0d00\n"
           "[command] 0x031e0800\n"
           "[command] 0x031a0100 -1\n"
           // The site plan opens once logged in; the hook loads its table Roads
           // and has its watermarks checked again.
           "[key-in] design open " +
           PLAN +
           "\n"
           "[command] 0x031e0800\n"
           "[key-in] trelvamond conform single\n"
           "[command] 0x03180100\n"
           "[item 30:40400]\n"
           "Press <Start> to begin.\n"
           "\n"
           "Conforming all features on all levels in the active model at active scale '1.00000'.\n"
           "[item 30:36803]\n"
           "[item 30:40403]\n"
           "\n"
           // The centre line differs from "Centre Line" only in its style.
           "[key-in] trelvamond conform start\n"
           "[command] 0x03180500\n"
           "[field]  \n" +
           CENTRE_LINE_SHOWN +
           "Difference:       Level (Kerbs), Colour (1), Weight (2)\n"
           "Parent Groups: 'Roads.Kerb'\n"
           "Description:     Level: 'Kerbs';Colour: 1;Style: 0;Weight: 2\n"
           "[pick-row] 30:36803:2\n" +
           CENTRE_LINE_SHOWN +
           "Difference:       Style (4)\n"
           "Parent Groups: 'Roads.Centre Line'\n"
           "Description:     Level: 'Road Centre';Colour: 3;Style: 4;Weight: 0\n"
           "[key-in] trelvamond conform change\n"
           "[command] 0x03180700\n"
           "[item 30:40400]\n"
           "Feature changed to:\n"
           " 'Centre Line'\n"
           "\n"
           "Press <Next> to continue\n"
           "[item 30:36803]\n"
           "[item 30:40403]\n"
           "\n"
           // The shape on "Walls", the text (its size), the "Kerbs" line of
           // colour 4 and weight 5 and the line on "Default" are passed over.
           "[key-in] trelvamond conform next\n"
           "[command] 0x03180c00\n"
           "[field]  \n"
           "[item 30:40400]\n"
           "Unmatched Shape Feature:\n"
           "Level: 'Walls'; Colour: 0; Style: 0; Weight: 3; No Fill\n"
           "Element ID: 6\n"
           "[item 30:36803]\n"
           // Eight tests for a shape (closure, fill type and fill colour added);
           // colour 8 is black, 9 (0,0,63): Carriageway (12 + 1 + 90 + 100 +
           // 100 + 100 + 0 + 1) / 8 = 50, Footway (12 + 9 + 90 + 300 + 0 + 9) / 8
           // = 52.
           "Carriageway\t 50%\n"
           "Footway\t 52%\n"
           "Building Outline\t 84%\n"
           "Roof\t 59%\n"
           "Boundary\t 60%\n"
           "[item 30:40403]\n"
           "Difference:       Level (Surfaces), Colour (8), Weight (0), Fill type (filled), Fill colour (8)\n"
           "Parent Groups: 'Roads.Carriageway'\n"
           "Description:     Level: 'Surfaces';Colour: 8;Style: 0;Weight: 0;Fill Colour: 8\n"
           "[key-in] trelvamond conform ignore\n"
           "[command] 0x03180600\n"
           "[message] Element is at the minimum zoom threshhold.\n"
           "          The currently located element has a range of 11 UORs, which is smaller than the Trelvamond's "
           "current minimum zoom threshold (25 UORs). To see the element closer, decrease the minimum zoom threshold "
           "in the Display Options window.\n"
           "[item 30:40400]\n"
           "Unmatched Text Feature:\n"
           "Level: 'Road Text'; Colour: 1; Style: 0; Weight: 0; Font: 'Arial'; Text Size: 0.001 x 0.001 (unscaled); "
           "Text Colour: 1\n"
           "Element ID: 7\n"
           "[item 30:36803]\n"
           "Road Name\t 60%\n"
           // Text: level, colour, font, width and height; the sizes 1 UOR
           // against 1,800 or 1,500 score 100 x 1 / 1800 = 0. Pipe Label (38 +
           // 67 + 100) / 5 = 41, Level Text (5 + 34 + 100) / 5 = 27, magenta
           // and red against blue.
           "Pipe Label\t 41%\n"
           "Building Name\t 34%\n"
           "Level Text\t 27%\n"
           "Title\t 28%\n"
           "General Note\t 28%\n"
           "[item 30:40403]\n"
           "Difference:       Text width (2.5), Text height (2.5)\n"
           "Parent Groups: 'Roads.Road Name'\n"
           "Description:     Level: 'Road Text';Colour: 1;Font: 'Arial';Text Size: 2.5 x 2.5 (unscaled)\n"
           "[key-in] trelvamond conform ignore\n"
           "[command] 0x03180600\n"
           "[field]  \n"
           "[item 30:40400]\n"
           "Unmatched Linear Feature:\n"
           "Level: 'Kerbs'; Colour: 4; Style: 0; Weight: 5; No Fill\n"
           "Element ID: 8\n"
           "[item 30:36803]\n"
           "Kerb\t 78%\n"
           "Edge of Carriageway\t 66%\n"
           // Against yellow, weight 5: Centre Line (9 + 67 + 84 + 50 + 100) / 5
           // = 62, the pipes (12 + 34 + 90 + 100 + 100) / 5 = 67 and (12 + 84 +
           // 90 + 62 + 100) / 5 = 69.
           "Centre Line\t 62%\n"
           "Road Marking\t 69%\n"
           "Surface Water Pipe\t 67%\n"
           "Foul Water Pipe\t 69%\n"
           "Ditch\t 74%\n"
           "Wall\t 76%\n"
           "Hedge\t 71%\n"
           "Fence\t 71%\n"
           "[item 30:40403]\n"
           "Difference:       Colour (1), Weight (2)\n"
           "Parent Groups: 'Roads.Kerb'\n"
           "Description:     Level: 'Kerbs';Colour: 1;Style: 0;Weight: 2\n"
           "[key-in] trelvamond conform ignore\n"
           "[command] 0x03180600\n"
           "[field]  \n"
           "[item 30:40400]\n"
           "Unmatched Linear Feature:\n"
           "Level: 'Default'; Colour: 2; Style: 0; Weight: 0; No Fill\n"
           "Element ID: 9\n"
           "[item 30:36803]\n"
           "Kerb\t 66%\n"
           "Edge of Carriageway\t 74%\n"
           // Against green, weight 0: Centre Line (9 + 34 + 100 + 50 + 100) / 5
           // = 58, the pipes (12 + 1 + 93 + 100 + 100) / 5 = 61 and (12 + 51 +
           // 93 + 62 + 100) / 5 = 63.
           "Centre Line\t 58%\n"
           "Road Marking\t 61%\n"
           "Surface Water Pipe\t 61%\n"
           "Foul Water Pipe\t 63%\n"
           "Ditch\t 70%\n"
           "Wall\t 67%\n"
           "Hedge\t 81%\n"
           "Fence\t 64%\n"
           "[item 30:40403]\n"
           "Difference:       Level (Kerbs), Colour (1), Weight (2)\n"
           "Parent Groups: 'Roads.Kerb'\n"
           "Description:     Level: 'Kerbs';Colour: 1;Style: 0;Weight: 2\n"
           "[key-in] trelvamond conform ignore\n"
           "[command] 0x03180600\n"
           "[item 30:40400]\n"
           "End of design file.\n"
           "\n"
           "5 unmatched feature(s)\n"
           "1 changed\n"
           "4 ignored\n"
           "\n"
           "[item 30:36803]\n"
           "[item 30:40403]\n"
           "\n"
           "[field] <Not connected to server>\n";
}

}  // namespace

TEST(ConformExample, TheSitePlanIsConformedEndToEnd)
{
    testSupport::TempDir dir("conformExample");
    std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
    testSupport::ExampleEnvironment environment(dir);
    std::string saved = (dir / "Site.dgn.txt").string();
    testSupport::DgnhostRun run = testSupport::runDgnhost({"--plugin",
                                                           PLUGIN_PATH,
                                                           "--cfg",
                                                           EXAMPLES + "/dgnhost.cfg",
                                                           "--echo-commands",
                                                           "--show-item",
                                                           "30:MLTx:40400",
                                                           "--show-item",
                                                           "30:LBox:36803",
                                                           "--show-item",
                                                           "30:MLTx:40403",
                                                           "--keyin",
                                                           "design open " + PLAN,
                                                           "--keyin",
                                                           "trelvamond conform single",
                                                           "--keyin",
                                                           "trelvamond conform start",
                                                           "--pick-row",
                                                           "30:36803:2",
                                                           "--keyin",
                                                           "trelvamond conform change",
                                                           "--keyin",
                                                           "trelvamond conform next",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--keyin",
                                                           "trelvamond conform ignore",
                                                           "--save",
                                                           saved});
    EXPECT_EQ(run.exitCode, 0);
    // No message box is shown (dgnhost prints every box).
    EXPECT_EQ(run.output, expectedSession());

    // The start-up log ends with the completed load; the shutdown frees the
    // resource file.
    std::string log = testSupport::readFile(dir / "General.log");
    size_t startupEnd = log.find("***** End log 'Trelvamond Startup Log' *****");
    ASSERT_NE(startupEnd, std::string::npos) << log;
    size_t completed = log.rfind(") Completed load sequence for Trelvamond v8.0.1.77\n", startupEnd);
    EXPECT_NE(completed, std::string::npos) << log;
    EXPECT_EQ(completed, log.rfind(") ", startupEnd)) << log;
    EXPECT_NE(log.find("> Closing session, freeing MDL resource handle 1.\n"), std::string::npos) << log;

    // The settings file was saved at the unload and reads with its checksum.
    std::filesystem::path settings = dir / "client/Settings Files/Trelvamond.xml";
    ASSERT_TRUE(std::filesystem::exists(settings));
    std::memset(&gSettings, 0, sizeof gSettings);
    dgnhost_clearMessageBoxes();
    EXPECT_TRUE(settingsFile_read(testSupport::wide(settings.string()).c_str()));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_STREQ(gSettings.User, "roads");
    std::memset(&gSettings, 0, sizeof gSettings);

    // The saved plan is the site plan but for the centre line's style.
    std::vector<std::string> before = dumpLines(PLAN);
    std::vector<std::string> after = dumpLines(saved);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i].rfind("el 4 ", 0) == 0)
            EXPECT_EQ(after[i], before[i].replace(before[i].find(" st=0 "), 6, " st=4 "));
        else
            EXPECT_EQ(after[i], before[i]);
    }
}

// A user of the group "roads" suggests the centre line as a new feature and
// declines the export when the session ends: the suggestion goes, the store
// keeps the empty suggestions table that filing it created (its dictionary
// beside Roads.dict). After the add the element is dealt with: its
// candidates leave the list, as after a delete. The next session still has
// the one table Roads to choose and loads it by itself: the centre line is
// met again with the candidates scored as in the run above.
TEST(ConformExample, ADeclinedSuggestionLeavesTheNextSessionItsTable)
{
    testSupport::TempDir dir("conformSuggest");
    std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
    testSupport::ExampleEnvironment environment(dir);
    const std::filesystem::path script = dir / "suggest.script", record = dir / "suggest.record";
    std::ofstream(script) << "keyin design open " << PLAN
                          << "\n"
                             "keyin trelvamond conform single\n"
                             "keyin trelvamond conform start\n"
                             "set 79 Text 36659 Orange Kerb\n"
                             "press 79 PBtn 37907\n"
                             "keyin trelvamond conform add\n"
                             "show 30:MLTx:40400\n"
                             "show 30:LBox:36803\n";
    testSupport::DgnhostRun suggest =
        testSupport::runDgnhost({"--plugin", PLUGIN_PATH, "--cfg", EXAMPLES + "/dgnhost.cfg", "--script",
                                 script.string(), "--record", record.string()});
    EXPECT_EQ(suggest.exitCode, 0) << suggest.output;
    EXPECT_EQ(testSupport::readFile(record),
              "item\t30:40400\tFeature added to table:\\n 'Orange Kerb'\\n\\nPress <Next> to continue\n"
              "item\t30:36803\t\n"
              "box\t-121\t2\t7\tDo you wish to export the added features to the database?\n");
    const std::filesystem::path discipline = dir / "server" / "Standards" / "Example" / "Disciplines" / "Roadways";
    EXPECT_TRUE(std::filesystem::exists(discipline / "Suggested_Features.dict"));

    testSupport::DgnhostRun next = testSupport::runDgnhost(
        {"--plugin", PLUGIN_PATH, "--cfg", EXAMPLES + "/dgnhost.cfg", "--show-item", "30:MLTx:40400", "--show-item",
         "30:LBox:36803", "--show-item", "30:MLTx:40403", "--keyin", "design open " + PLAN, "--keyin",
         "trelvamond conform single", "--keyin", "trelvamond conform start"});
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_EQ(next.output.find("[Question"), std::string::npos) << next.output;
    EXPECT_NE(next.output.find(CENTRE_LINE_SHOWN), std::string::npos) << next.output;
}
