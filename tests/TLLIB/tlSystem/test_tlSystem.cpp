// The product library's system services: the computer's name and the
// platform's release and version tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tlSystem.h"

namespace {

// The version calls follow these two environment variables, which outlive a test, so they are
// unset again here before the next one runs.
class PlatformVersion : public ::testing::Test
{
protected:
    void TearDown() override
    {
        unsetenv("TRELVAMOND_OS_RELEASE");
        unsetenv("TRELVAMOND_OS_FILEVERSION");
    }
};

TEST_F(PlatformVersion, Windows11FromBuild22000)
{
    // Within 10.0 the build number decides: 21999 is too low and 22000 passes. A higher major
    // number passes even with build 0, as 11.0.0 shows, and a text that is no version counts as
    // older.
    struct Case
    {
        const char* fileVersion;  // null: the stand-in's own (10.0.19045)
        bool windows11;
    } cases[] = {{nullptr, false}, {"10.0.21999", false}, {"10.0.22000", true}, {"10.0.26100", true},
                 {"11.0.0", true}, {"6.3.9600", false},   {"", false},          {"unreadable", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileVersion ? c.fileVersion : "(default)");
        if (c.fileVersion)
            setenv("TRELVAMOND_OS_FILEVERSION", c.fileVersion, 1);
        else
            unsetenv("TRELVAMOND_OS_FILEVERSION");
        EXPECT_EQ(tlSystem_isRunningWin11orLater(), c.windows11);
    }
}

TEST_F(PlatformVersion, Windows8And10ByRelease)
{
    // The limits are 6.2 for Windows 8 and 10.0 for Windows 10, so releases 6.2 and 6.3 pass the
    // first check but not the second.
    struct Case
    {
        const char* release;
        bool windows8;
        bool windows10;
    } cases[] = {{"10.0", true, true}, {"6.3", true, false}, {"6.2", true, false}, {"6.1", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.release);
        setenv("TRELVAMOND_OS_RELEASE", c.release, 1);
        EXPECT_EQ(tlSystem_isRunningWin8orLater(), c.windows8);
        EXPECT_EQ(tlSystem_isRunningWin10orLater(), c.windows10);
    }
}

TEST(ComputerName, IsTheHostNameWithoutItsDomain)
{
    char name[256];
    ASSERT_EQ(tlSystem_getComputerName(name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    EXPECT_EQ(std::strchr(name, '.'), nullptr);
    // A null output is refused with 0x8000, where success is 0.
    EXPECT_EQ(tlSystem_getComputerName(nullptr), 0x8000);
}

}  // namespace
