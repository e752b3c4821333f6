// Integer and text resources of the product library in the host's per-user
// settings file.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "mdlFileDialog.h"
#include "tlUserPref.h"

namespace {

// Saves and loads integer and text preferences through the library and compares the outcome with
// the bytes the settings file really holds. DGNHOST_USERPREFS points into a temporary directory of
// the test's own, so each test begins without saved resources and leaves the user's settings
// alone. stored() goes past the library functions to the host's resource calls, which shows sizes
// and trailing zeros that a loaded C string would hide. It opens and closes the file itself, so it
// can be called between any two saves.
class UserPrefs : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"tlUserPref"};
    // setenv copies its value, so the temporary path may end with the statement. The last argument
    // replaces a value that is already set.
    void SetUp() override { setenv("DGNHOST_USERPREFS", (temp / "userprefs.txt").c_str(), 1); }
    void TearDown() override { unsetenv("DGNHOST_USERPREFS"); }
    // The resource's bytes as the file keeps them; "<none>" when it has none.
    std::string stored(UInt32 type, int id)
    {
        UserPrefsFile* file = mdlUserPrefs_openFile(false);
        if (!file)
            return "<no file>";
        int size = mdlUserPrefs_resourceSize(file, type, id);
        // Filled with question marks, so a read that delivers nothing shows up in the comparison.
        // A negative size means there is no such resource, while 0 is an empty one and needs no
        // read.
        std::string bytes(size > 0 ? static_cast<size_t>(size) : 0, '?');
        if (size < 0)
            bytes = "<none>";
        else if (size > 0)
            mdlUserPrefs_readResource(bytes.data(), size, nullptr, file, type, id);
        mdlUserPrefs_closeFile(file);
        return bytes;
    }
};

TEST_F(UserPrefs, IntegersAreSavedAndLoaded)
{
    int value = 7;
    // Nothing is saved under 12 yet; the failed load must leave the caller's default of 7 in
    // place.
    EXPECT_EQ(tlUserPref_LoadIntUserPrefResource(&value, 12), 0x8000);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(tlUserPref_SaveIntUserPrefResource(-5, 12), 0);
    EXPECT_EQ(tlUserPref_SaveIntUserPrefResource(40000, 13), 0);
    // A second save under the same id replaces the first: 6 is loaded, not -5, and the resource is
    // still 4 bytes long. 40000 would not fit a signed 16-bit value.
    EXPECT_EQ(tlUserPref_SaveIntUserPrefResource(6, 12), 0);
    EXPECT_EQ(tlUserPref_LoadIntUserPrefResource(&value, 12), 0);
    EXPECT_EQ(value, 6);
    EXPECT_EQ(tlUserPref_LoadIntUserPrefResource(&value, 13), 0);
    EXPECT_EQ(value, 40000);
    EXPECT_EQ(stored(RTYPE_UserPrefInt, 12).size(), 4u);
    EXPECT_EQ(tlUserPref_LoadIntUserPrefResource(nullptr, 12), 0x8000);
    // A text resource of the same id is another resource.
    EXPECT_EQ(stored(RTYPE_UserPrefText, 12), "<none>");
}

TEST_F(UserPrefs, ANewTextResourceHoldsTheTextItsTerminatorAndZerosUpToItsSize)
{
    EXPECT_EQ(tlUserPref_SaveStringUserPrefResource("hello", 64, 30), 0);
    std::string expected("hello");
    // 5 characters and 59 zeros make the 64 bytes asked for; the terminator is the first of those
    // zeros.
    expected.append(59, '\0');
    EXPECT_EQ(stored(RTYPE_UserPrefText, 30), expected);
    // The file keeps the bytes as hexadecimal text.
    std::string file = testSupport::readFile(temp / "userprefs.txt");
    // 68656C6C6F is "hello" byte by byte in upper-case hexadecimal, and the zeros after it are the
    // terminator and the first of the filling.
    EXPECT_NE(file.find("R43686172,30=68656C6C6F00000000"), std::string::npos) << file;

    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(tlUserPref_LoadStringUserPrefResource(buffer, 16, 30), 0);
    EXPECT_EQ(std::string(buffer), "hello");
    // A size of 0 writes nothing.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(tlUserPref_LoadStringUserPrefResource(buffer, 0, 30), 0x8000);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(tlUserPref_LoadStringUserPrefResource(buffer, 16, 31), 0x8000);
}

TEST_F(UserPrefs, TextIsCutToTheSizeAndTheBufferAlwaysTerminated)
{
    // With a size of 4 the file gets "abcd" and no terminator, so the loader has to add one
    // itself. The x filling of the buffer would show if it did not.
    EXPECT_EQ(tlUserPref_SaveStringUserPrefResource("abcdefgh", 4, 40), 0);
    EXPECT_EQ(stored(RTYPE_UserPrefText, 40), "abcd");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(tlUserPref_LoadStringUserPrefResource(buffer, 8, 40), 0);
    EXPECT_EQ(std::string(buffer), "abcd");
    // The size given to the loader includes the terminator: 3 leaves room for two characters.
    EXPECT_EQ(tlUserPref_LoadStringUserPrefResource(buffer, 3, 40), 0);
    EXPECT_EQ(std::string(buffer), "ab");
}

TEST_F(UserPrefs, AnExistingTextResourceReceivesTheTextAndGrowsWhenShorter)
{
    // Creates a resource of 12 bytes: 9 characters and 3 zeros.
    ASSERT_EQ(tlUserPref_SaveStringUserPrefResource("long text", 12, 50), 0);
    EXPECT_EQ(tlUserPref_SaveStringUserPrefResource("ab", 64, 50), 0);
    // Saving "ab" writes three bytes, the text and its terminator, over "lon"; "g text" stays
    // behind it and the size stays 12 in spite of the 64. The explicit length is needed because
    // the expected string has zeros inside.
    EXPECT_EQ(stored(RTYPE_UserPrefText, 50), std::string("ab\0g text\0\0\0", 12));
    EXPECT_EQ(tlUserPref_SaveStringUserPrefResource("a longer text than before", 64, 50), 0);
    // 25 characters and the terminator need 26 bytes, more than the 12 there are. An existing
    // resource grows to what the text needs, not to the 64 given.
    EXPECT_EQ(stored(RTYPE_UserPrefText, 50), std::string("a longer text than before\0", 26));
    char buffer[64];
    EXPECT_EQ(tlUserPref_LoadStringUserPrefResource(buffer, 64, 50), 0);
    EXPECT_EQ(std::string(buffer), "a longer text than before");
    EXPECT_EQ(tlUserPref_SaveStringUserPrefResource(nullptr, 64, 50), 0x8000);
}

TEST_F(UserPrefs, ResourcesAndRememberedFilesShareTheFile)
{
    UserPrefsFile* file = mdlUserPrefs_openFile(true);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(mdlUserPrefs_setFileName(file, 3, u"/std/a.dgn"), SUCCESS);
    // Closed before the save below, which works on the same settings file by itself.
    ASSERT_EQ(mdlUserPrefs_closeFile(file), SUCCESS);
    // The id 3 is used for the remembered file name as well. The two are kept apart, and saving
    // the integer must carry the file name over.
    EXPECT_EQ(tlUserPref_SaveIntUserPrefResource(1, 3), 0);
    file = mdlUserPrefs_openFile(false);
    ASSERT_NE(file, nullptr);
    WChar name[32];
    EXPECT_EQ(mdlUserPrefs_getFileName(name, 32, file, 3), SUCCESS);
    EXPECT_EQ(std::u16string(name), u"/std/a.dgn");
    mdlUserPrefs_closeFile(file);
}

}  // namespace
