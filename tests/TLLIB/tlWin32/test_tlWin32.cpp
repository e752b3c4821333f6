// Short path names.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tlWin32.h"

namespace {

TEST(tlWin32_getShortPathName, ExistingPathsComeBackAsGiven)
{
    ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    testSupport::TempDir temp("tlWin32");
    std::string dir = temp.str();
    // The name has spaces and a two-byte UTF-8 letter, which must come back unshortened.
    std::string file = dir + "/Long File Name caf\xc3\xa9.dgn";
    std::ofstream(file) << "x";

    char shortPath[260];
    EXPECT_EQ(0, tlWin32_getShortPathName(file.c_str(), shortPath));
    EXPECT_EQ(file, shortPath);
    // A backslash works as a separator when looking up the file, yet the result keeps it.
    std::string backslashed = dir + "\\Long File Name caf\xc3\xa9.dgn";
    EXPECT_EQ(0, tlWin32_getShortPathName(backslashed.c_str(), shortPath));
    EXPECT_EQ(backslashed, shortPath);

    strcpy(shortPath, "junk");
    // A missing last name gives 2, whereas a path leading through a regular file gives 3. In both
    // cases the old buffer text is cleared.
    EXPECT_EQ(2, tlWin32_getShortPathName((dir + "/missing.dgn").c_str(), shortPath));
    EXPECT_STREQ("", shortPath);
    EXPECT_EQ(3, tlWin32_getShortPathName((file + "/below").c_str(), shortPath));
    EXPECT_EQ(0x8000, tlWin32_getShortPathName(nullptr, shortPath));
    EXPECT_EQ(0x8000, tlWin32_getShortPathName(file.c_str(), nullptr));

    // A form longer than 258 characters does not fit.
    std::string deep = dir;
    // mkdir makes one level at a time. Each adds 27 characters, so the path ends up between 300
    // and 326.
    while (deep.size() < 300) {
        deep += "/abcdefghijklmnopqrstuvwxyz";
        ASSERT_EQ(0, mkdir(deep.c_str(), 0777));
    }
    strcpy(shortPath, "junk");
    EXPECT_EQ(122, tlWin32_getShortPathName(deep.c_str(), shortPath));
    EXPECT_STREQ("", shortPath);

    setlocale(LC_ALL, "C");
}

}  // namespace
