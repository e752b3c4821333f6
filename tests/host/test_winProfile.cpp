// Profile files: removing keys and sections, cut lists, kept line ends.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "winProfile.h"

namespace {

std::string content(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(winProfile, RemovalsListsAndLineEnds)
{
    testSupport::TempDir temp("winProfile");
    std::string file = temp.str() + "/app.ini";
    std::ofstream(file, std::ios::binary) << "; keep me\n[One]\na=1\nb=2\n\n[Two]\nc=3\n";

    EXPECT_EQ(0u, winProfile_writeString("One", "a", nullptr, file.c_str()));
    EXPECT_EQ("; keep me\n[One]\nb=2\n\n[Two]\nc=3\n", content(file));
    EXPECT_EQ(0u, winProfile_writeString("One", "d", "4", file.c_str()));  // after the last entry
    EXPECT_EQ("; keep me\n[One]\nb=2\nd=4\r\n\n[Two]\nc=3\n", content(file));
    EXPECT_EQ(0u, winProfile_writeString("one", nullptr, nullptr, file.c_str()));
    EXPECT_EQ("; keep me\n[Two]\nc=3\n", content(file));
    EXPECT_EQ(0u, winProfile_writeString("Gone", "x", nullptr, file.c_str()));  // nothing to remove
    EXPECT_EQ("; keep me\n[Two]\nc=3\n", content(file));
    EXPECT_EQ(87u, winProfile_writeString(nullptr, "x", "y", file.c_str()));

    // A list that does not fit is cut and still ends in two zeros.
    std::ofstream(file, std::ios::binary) << "[Alpha]\n[Beta]\n[Gamma]\n";
    char out[10];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(8u, winProfile_getString(nullptr, nullptr, "", out, 10, file.c_str()));
    EXPECT_EQ(0, std::memcmp("Alpha\0Be\0\0", out, 10));
    // The names before the cut fill the buffer but for one unit.
    std::ofstream(file, std::ios::binary) << "[Abcdefgh]\n[Beta]\n";
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(8u, winProfile_getString(nullptr, nullptr, "", out, 10, file.c_str()));
    EXPECT_EQ(0, std::memcmp("Abcdefgh\0\0", out, 10));
    EXPECT_EQ(0u, winProfile_getString("Alpha", "k", "", nullptr, 10, file.c_str()));
    EXPECT_EQ(0u, winProfile_getString("Alpha", "k", "dflt", out, 0, file.c_str()));
}

}  // namespace
