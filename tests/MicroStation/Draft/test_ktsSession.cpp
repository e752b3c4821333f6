// KTS ID removal end to end: dgnhost with the example configuration logs in
// by itself as the workspace's user group, opens a plan whose kerbs carry
// KTS IDs, and the removal key-in, driven by data points and a reset as a
// drafter would, strips the located kerb's KTS ID; the saved plan shows
// which elements keep theirs. The session runs on a copy of the example
// server in a temporary folder (logs, caches and settings file too), whose
// users file gains a drafting group for the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "exampleEnvironment.h"
#include "testSupport.h"
#include "tlList.h"
#include "users.h"
#include "usersTypes.h"

namespace {

const std::string EXAMPLES = std::string(PROJECT_SOURCE_DIR) + "/examples";

// The KTS ID linkage (id 31575) of KTS ID 12 and of KTS ID 13.
const char* const KTS_12 = "lk=31575:080000000c00000000000000";
const char* const KTS_13 = "lk=31575:080000000d00000000000000";

// A plan of two kerbs with KTS IDs and a wall without.
std::string plan()
{
    return std::string("dgnhost design file 1\n"
                       "model 0 \"Default\" type=design 3d=0\n"
                       "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
                       "level 64 \"Default\" code=0\n"
                       "level 65 \"Kerbs\" code=1\n"
                       "el type=line lv=\"Kerbs\" co=1 start=0,0 end=10000,0 ") +
           KTS_12 + "\nel type=line lv=\"Kerbs\" co=1 start=0,20000 end=10000,20000 " + KTS_13 +
           "\nel type=line lv=64 co=2 start=0,40000 end=10000,40000\nend\n";
}

class KTSSession : public ::testing::Test
{
protected:
    testSupport::TempDir dir{"ktsSession"};
    std::optional<testSupport::ExampleEnvironment> environment;
    std::string design;
    std::string saved;
    void SetUp() override
    {
        std::filesystem::copy(EXAMPLES + "/server", dir / "server", std::filesystem::copy_options::recursive);
        environment.emplace(dir);
        addDraftingGroup();
        design = (dir / "Kerbs.dgn.txt").string();
        saved = (dir / "Saved.dgn.txt").string();
        std::ofstream(design) << plan();
    }
    // The copied users file with a group "drafters" that may draft beside
    // the bundled users and group.
    void addDraftingGroup()
    {
        std::string path = (dir / "server" / "Users" / "Trelvamond.pwl").string();
        std::string text = testSupport::readFile(path);
        UserProfile drafters{};
        std::strcpy(drafters.login, "drafters");
        std::strcpy(drafters.fullName, "Drafting Team");
        drafters.privileges = users_applyPrivilegeRules(USERPRIV_GROUP | USERPRIV_DRAFTING);
        TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(UserProfile), 0, 0, 0);
        tlList_insertAfterMemberIndex(list, -1, 1, &drafters);
        std::string extra = (dir / "drafters.pwl").string();
        ASSERT_EQ(0, users_writeUserFile(testSupport::wide(extra).c_str(), list));
        tlList_destroy(&list);
        std::ofstream(path, std::ios::app)
            << (text.empty() || text.back() == '\n' ? "" : "\n") << testSupport::readFile(extra);
    }
    // The example configuration with the session's user group.
    std::string configuration(const std::string& group)
    {
        std::string text = testSupport::readFile(EXAMPLES + "/dgnhost.cfg");
        const std::string key = "_TRELVAMOND_USERS_CURRENT_GROUP = roads";
        size_t at = text.find(key);
        EXPECT_NE(std::string::npos, at);
        text.replace(at, key.size(), "_TRELVAMOND_USERS_CURRENT_GROUP = " + group);
        std::string path = (dir / (group + ".cfg")).string();
        std::ofstream(path) << text;
        return path;
    }
    testSupport::DgnhostRun run(const std::string& group)
    {
        return testSupport::runDgnhost({"--plugin", PLUGIN_PATH, "--cfg", configuration(group), "--echo-commands",
                                        "--keyin", "design open " + design, "--keyin", "kts removeid", "--keyin",
                                        "XY=5,20", "--keyin", "XY=5,40", "--keyin", "RESET", "--save", saved});
    }
    // What the session prints up to the removal key-in's command: the
    // automatic login the start-up queued, as the group (its full name),
    // and the plan opened (its watermarks checked again).
    std::string loggedIn(const std::string& team) const
    {
        return "dgnhost 1.0.0\n"
               "Trelvamond 8.0.1.77\n"
               "[command] 0x03140900\n"
               "[message] " +
               team +
               " logged into discipline: 'Roadways'\n"
               "          " +
               team +
               " logged into discipline: 'Roadways'\n"
               "[command] 0x031e0d00\n"
               "[command] 0x031e0800\n"
               "[command] 0x031a0100 -1\n"
               "[key-in] design open " +
               design +
               "\n"
               "[command] 0x031e0800\n"
               "[key-in] kts removeid\n"
               "[command] 0x0c040000\n";
    }
    // The element lines of the saved plan.
    std::vector<std::string> savedElements()
    {
        std::vector<std::string> out;
        std::string text = testSupport::readFile(saved);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            std::string line = text.substr(start, end - start);
            start = end == std::string::npos ? text.size() : end + 1;
            if (line.rfind("el ", 0) == 0)
                out.push_back(line);
        }
        return out;
    }
    static bool carries(const std::string& line, const char* linkage)
    {
        return line.find(linkage) != std::string::npos;
    }
};

}  // namespace

TEST_F(KTSSession, TheLocatedKerbLosesItsKTSId)
{
    testSupport::DgnhostRun session = run("drafters");
    EXPECT_EQ(0, session.exitCode);
    // The kerb at the first point loses its KTS ID; the wall carries none,
    // so the removal's locate does not find it; the reset ends the command.
    EXPECT_EQ(loggedIn("Drafting Team") + "[field] Remove KTS ID\n"
                                          "[field] Identify element to remove its KTS ID\n"
                                          "[key-in] XY=5,20\n"
                                          "[field] Attribute removed from one element.\n"
                                          "[field] Identify element to remove its KTS ID\n"
                                          "[field] Identify element to remove its KTS ID\n"
                                          "[key-in] XY=5,40\n"
                                          "[field] Element not found\n"
                                          "[key-in] RESET\n"
                                          "[field] \n"
                                          "[field] \n"
                                          "[field] <Not connected to server>\n",
              session.output);
    std::vector<std::string> elements = savedElements();
    ASSERT_EQ(3u, elements.size());
    EXPECT_TRUE(carries(elements[0], KTS_12)) << elements[0];
    EXPECT_FALSE(carries(elements[1], KTS_13)) << elements[1];
    EXPECT_EQ(std::string::npos, elements[2].find("lk=")) << elements[2];
}

TEST_F(KTSSession, TheRoadsGroupMayNotDraft)
{
    testSupport::DgnhostRun session = run("roads");
    EXPECT_EQ(0, session.exitCode);
    // The privilege box, and no command takes the data points.
    EXPECT_EQ(loggedIn("Roads Team") + "\n"
                                       "[Error -119]\n"
                                       "WARNING: You do not currently have the required 'Draft' privilege.\n"
                                       "\n"
                                       "Contact your Trelvamond Server Administrator to be granted this privilege.\n"
                                       "[OK]\n"
                                       "[key-in] XY=5,20\n"
                                       "[key-in] XY=5,40\n"
                                       "[key-in] RESET\n"
                                       "[field] <Not connected to server>\n",
              session.output);
    std::vector<std::string> elements = savedElements();
    ASSERT_EQ(3u, elements.size());
    EXPECT_TRUE(carries(elements[0], KTS_12));
    EXPECT_TRUE(carries(elements[1], KTS_13));
}
