// Folders named by the configuration as its files write them: with "\" as
// separator (e.g. "$(TRELVAMOND_SERVER_DIR)\Standards\"), still found on
// this system.
#include <cstring>
#include <filesystem>
#include <fstream>

#include "disciplineFile.h"
#include "standard.h"
#include "usersFixture.h"

namespace {

class ConfiguredFolders : public UsersFixture
{
protected:
    void SetUp() override
    {
        UsersFixture::SetUp();
        std::filesystem::create_directories(dir.path() / "Standards" / "Example");
        std::filesystem::create_directories(dir.path() / "Standards" / "Rail");
        std::filesystem::create_directories(dir.path() / "Disciplines" / "Roadways");
        std::ofstream(dir.path() / "Disciplines" / "Roadways.cfg") << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n";
    }

    // "<temporary folder>\<name>\" as a configuration file names it.
    std::u16string backslashed(const char* name) const
    {
        return testSupport::wide(dir.path().string() + "\\" + name + "\\");
    }

    static void set(TChar* field, const std::u16string& value)
    {
        std::memcpy(field, value.c_str(), (value.size() + 1) * sizeof(TChar));
    }
};

TEST_F(ConfiguredFolders, StandardsAndDisciplinesAreFoundBehindBackslashes)
{
    set(gSettings.sStandardsDir, backslashed("Standards"));
    set(gSettings.config.sDisciplinesDir, backslashed("Disciplines"));
    EXPECT_TRUE(standard_exists("Example"));
    EXPECT_TRUE(standard_exists("example"));  // names are matched as the host matches them
    EXPECT_FALSE(standard_exists("Bridges"));
    EXPECT_EQ(standard_countSubDirs(gSettings.sStandardsDir), 2);
    EXPECT_TRUE(disciplineFile_dirExists("Roadways"));
    EXPECT_FALSE(disciplineFile_dirExists("Rail"));

    // The discipline's own configuration file is read from there too.
    std::strcpy(gSettings.Discipline, "Roadways");
    EXPECT_EQ(disciplineFile_processCfgFile(), 0);
    EXPECT_EQ(gSettings.config.bUsersAllowGroups, 1);
}

}  // namespace
