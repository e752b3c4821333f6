// The platform's version as the start-up stores it: the environment
// variables that stand for other systems reach the settings' version flags
// through the Windows version tests, the dialogs' access strings read them,
// and the settings file does not keep them. The two configurations differ
// in the Windows 10 test: the host's test of the release, and in V8i the
// platform's version number (major above 9).
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "mainSettings.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msPublish.h"
#include "msValueDescr.h"
#include "shellSession.h"

namespace {

struct VersionCase
{
    const char* release;      // TRELVAMOND_OS_RELEASE; null: not set
    const char* fileVersion;  // TRELVAMOND_OS_FILEVERSION; null: not set
    const char* flags;        // Windows 8, 10 and 11 or later, as "0" and "1"
};

#if TRELVAMOND_V8I
constexpr const char* TEN_BY_RELEASE_ONLY = "100";  // a core file of version 9: not Windows 10
#else
constexpr const char* TEN_BY_RELEASE_ONLY = "110";  // the release 10.0 decides
#endif

const VersionCase VERSION_CASES[] = {
    {nullptr, nullptr, "110"},       // the default: 10.0, build 19045
    {nullptr, "10.0.22631", "111"},  // a build of Windows 11
    {nullptr, "9.9.100", TEN_BY_RELEASE_ONLY},
    {"6.3", nullptr, "100"},       // 8.1
    {"6.1", "10.0.19045", "000"},  // 7: the core file's version is not asked
};

class StartupWindowsVersion : public ShellSession, public ::testing::WithParamInterface<VersionCase>
{
protected:
    void SetUp() override
    {
        for (const char* name : {"TRELVAMOND_OS_RELEASE", "TRELVAMOND_OS_FILEVERSION"}) {
            const char* value = std::getenv(name);
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        set("TRELVAMOND_OS_RELEASE", GetParam().release);
        set("TRELVAMOND_OS_FILEVERSION", GetParam().fileVersion);
        ShellSession::SetUp();
    }
    void TearDown() override
    {
        ShellSession::TearDown();
        for (const auto& [name, value] : saved)
            set(name.c_str(), value ? value->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); }
    // The flag as a dialog item's access string reads it.
    static std::string published(const char* accessString)
    {
        MSValueDescr value;
        if (msPublish_getValue(value, accessString) != SUCCESS)
            return "?";
        return std::to_string(value.GetLong());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_P(StartupWindowsVersion, TheFlagsFollowTheVersionAndAreNotSaved)
{
    define("TRELVAMOND_CLIENT_DIR", (dir / "client").string());
    start();
    const std::string flags = std::to_string(gSettings.bWin8OrLater) + std::to_string(gSettings.bWin10OrLater) +
                              std::to_string(gSettings.bWin11OrLater);
    EXPECT_EQ(flags, GetParam().flags);
    EXPECT_EQ(published("gSettings.bWin8OrLater") + published("gSettings.bWin10OrLater") +
                  published("gSettings.bWin11OrLater"),
              GetParam().flags);

    // The unload saves the user's settings file without them.
    ASSERT_EQ(dgnhost_unloadTask(u"TRELVAMOND", UNLOAD_REASON_Command), SUCCESS);
    const std::string settingsFile = testSupport::readFile(dir / "client" / "Settings Files" / "Trelvamond.xml");
    ASSERT_NE(settingsFile.find("schemaName=\"Trelvamond Settings\""), std::string::npos);
    // Fields are written under their names: a stored flag is there.
    EXPECT_NE(settingsFile.find("AutoLogin="), std::string::npos);
    EXPECT_EQ(settingsFile.find("OrLater"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Versions, StartupWindowsVersion, ::testing::ValuesIn(VERSION_CASES));

}  // namespace
