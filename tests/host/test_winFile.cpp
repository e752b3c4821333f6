// One-entry searches, file times and short names of the host's file services.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "winFile.h"

namespace {

// Puts one file in a temporary folder and searches for it with exact and wildcard paths. Matching
// ignores case, yet the result carries the name as it is on disk. Either slash may separate the
// last component, and a path without a pattern can find a folder itself. An empty path finds
// nothing.
TEST(winFile_findFirst, PatternsInTheLastComponentOnly)
{
    testSupport::TempDir temp("winFile");
    std::string dir = temp.str();
    std::ofstream(dir + "/Table_9.DICT") << "12345";
    winFile_FindData found;
    ASSERT_TRUE(winFile_findFirst((dir + "/table_?.dict").c_str(), &found));
    EXPECT_EQ("Table_9.DICT", found.name);
    EXPECT_EQ(dir + "/Table_9.DICT", found.path);
    // Five characters were written without a line end, so the size is 5 bytes.
    EXPECT_EQ(5, found.size);
    EXPECT_FALSE(found.isFolder);
    EXPECT_TRUE(winFile_findFirst((dir + "\\*.*").c_str(), &found));
    EXPECT_TRUE(winFile_findFirst((dir + "/*").c_str(), &found));
    EXPECT_TRUE(winFile_findFirst((dir + "/T*9*").c_str(), &found));
    EXPECT_FALSE(winFile_findFirst((dir + "/*.cel").c_str(), &found));
    EXPECT_FALSE(winFile_findFirst((dir + "*/x").c_str(), &found));  // a pattern in a folder name
    ASSERT_TRUE(winFile_findFirst(dir.c_str(), &found));
    EXPECT_TRUE(found.isFolder);
    EXPECT_FALSE(winFile_findFirst("", &found));
}

}  // namespace
