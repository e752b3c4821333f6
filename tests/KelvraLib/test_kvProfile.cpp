// Profile (INI) strings of the utility library.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "kvProfile.h"

namespace {

// Gives a test a temporary folder and the path of a setup.ini in it. SetUp does not create that
// file, so the write test begins without one and the read test writes its own. content() returns
// the raw bytes for exact comparison.
class Profile : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"kvProfile"};
    std::string dir, file;
    void SetUp() override
    {
        dir = temp.str();
        file = dir + "/setup.ini";
    }
    void TearDown() override { unsetenv("windir"); }
    std::string content() const
    {
        // Binary mode rules out a translation of line ends, so the CR LF pairs can be compared. A
        // missing file gives an empty string.
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(Profile, ReadsValuesDefaultsAndLists)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // first read.
    std::ofstream(file, std::ios::binary)
        << "; installer settings\r\n[Install]\r\n Path = C:\\Program Files\\Kelvra \r\n"
           "Quoted=\"  spaced  \"\r\n[Other]\r\nPath=elsewhere\r\n";
    char out[64];
    // Section and key are found whatever their case, and the blanks around the value are cut: 23
    // characters are left. The Path in [Other] is not taken.
    EXPECT_EQ(23, kvProfile_getProfileString("install", "PATH", "none", out, 64, file.c_str()));
    EXPECT_STREQ("C:\\Program Files\\Kelvra", out);
    // The quotes go but the blanks inside them stay: 2 + 6 + 2 = 10.
    EXPECT_EQ(10, kvProfile_getProfileString("Install", "Quoted", "", out, 64, file.c_str()));
    EXPECT_STREQ("  spaced  ", out);
    EXPECT_EQ(4, kvProfile_getProfileString("Install", "Missing", "none  ", out, 64, file.c_str()));
    EXPECT_STREQ("none", out);  // the default loses its trailing blanks
    // A size of 6 holds 5 characters and the terminator. The result is the copied length, not the
    // 23 of the whole value.
    EXPECT_EQ(5, kvProfile_getProfileString("Install", "Path", "", out, 6, file.c_str()));
    EXPECT_STREQ("C:\\Pr", out);
    EXPECT_EQ(7, kvProfile_getProfileString("Nope", "Path", "default", out, 64, (dir + "/missing.ini").c_str()));
    EXPECT_STREQ("default", out);
    // Section and key lists: zero-separated, ended by a second zero.
    EXPECT_EQ(14, kvProfile_getProfileString(nullptr, nullptr, "", out, 64, file.c_str()));
    EXPECT_EQ(0, std::memcmp("Install\0Other\0\0", out, 15));
    EXPECT_EQ(12, kvProfile_getProfileString("Install", nullptr, "", out, 64, file.c_str()));
    EXPECT_EQ(0, std::memcmp("Path\0Quoted\0\0", out, 13));
    EXPECT_EQ(0x8000, kvProfile_getProfileString("Install", "Path", nullptr, out, 64, file.c_str()));
    EXPECT_EQ(0x8000, kvProfile_getProfileString("Install", "Path", "", nullptr, 64, file.c_str()));
}

TEST_F(Profile, WritesKeysSectionsAndNewFiles)
{
    EXPECT_EQ(0, kvProfile_writeProfileString("Install", "Path", "/opt/kelvra", file.c_str()));
    EXPECT_EQ("[Install]\r\nPath=/opt/kelvra\r\n", content());
    EXPECT_EQ(0, kvProfile_writeProfileString("Install", "Version", "8.0", file.c_str()));
    EXPECT_EQ(0, kvProfile_writeProfileString("Client", "User", "jsmith", file.c_str()));
    // The key is matched without case and its line replaced where it stands. The line takes the
    // new spelling PATH, while the section header keeps its old one.
    EXPECT_EQ(0, kvProfile_writeProfileString("install", "PATH", "/srv/kelvra", file.c_str()));
    EXPECT_EQ("[Install]\r\nPATH=/srv/kelvra\r\nVersion=8.0\r\n[Client]\r\nUser=jsmith\r\n", content());
    char out[64];
    EXPECT_EQ(11, kvProfile_getProfileString("Install", "path", "", out, 64, file.c_str()));
    EXPECT_STREQ("/srv/kelvra", out);

    // Null is refused here, whereas the Win32 WritePrivateProfileString takes a null key or value
    // as a request to delete.
    EXPECT_EQ(0x8000, kvProfile_writeProfileString("Install", nullptr, "x", file.c_str()));
    EXPECT_EQ(0x8000, kvProfile_writeProfileString("Install", "Path", nullptr, file.c_str()));
    // A folder that does not exist gives 3, so callers can tell it from the 0x8000 of bad
    // arguments.
    EXPECT_EQ(3, kvProfile_writeProfileString("Install", "Path", "x", (dir + "/no/such/setup.ini").c_str()));

    // A bare file name lies in the Windows folder.
    setenv("windir", dir.c_str(), 1);
    EXPECT_EQ(0, kvProfile_writeProfileString("A", "B", "C", "win.ini"));
    // Reading back by full path proves where the bare name went; 1 is the length of "C".
    EXPECT_EQ(1, kvProfile_getProfileString("A", "B", "", out, 64, (dir + "/win.ini").c_str()));
}

}  // namespace
