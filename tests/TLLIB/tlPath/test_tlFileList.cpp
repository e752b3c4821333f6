/*
 * Expands semicolon-separated file patterns into string lists and compares the results with files
 * made in a temporary folder. The fixture creates the files and owns one list, which the calls
 * under test create when it is null and extend when it is not. A helper copies the list's members
 * into a vector so that content and order are compared together.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "mdlStringList.h"
#include "msCfgVar.h"
#include "tlFileList.h"

namespace {

using testSupport::wide;

std::vector<std::u16string> members(StringList* list)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < mdlStringList_size(list); ++i) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, list, i);
        // A null member becomes "?", which keeps a null pointer out of the string constructor and
        // shows up as a mismatch.
        out.push_back(text ? text : u"?");
    }
    return out;
}

class FileLists : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = temp.str();
        // The upper-case B.DGN is there to show that *.dgn matches without regard to case.
        for (const char* name : {"a.dgn", "B.DGN", "c.cel", "notes.txt"})
            std::ofstream(dir + "/" + name) << "x";
        mkdir((dir + "/sub").c_str(), 0755);
        mkdir((dir + "/other dir").c_str(), 0755);
        std::ofstream(dir + "/other dir/d.dgn") << "x";
    }
    void TearDown() override
    {
        // A test that destroys the list itself must set it back to null, or it would be destroyed
        // again here.
        if (list)
            mdlStringList_destroy(list);
    }
    std::u16string w(const std::string& name) const { return wide(dir + "/" + name); }
    testSupport::TempDir temp{"tlFileList"};
    std::string dir;
    StringList* list = nullptr;
};

}  // namespace

TEST_F(FileLists, FromStringListsFullPaths)
{
    // The quotes protect a path containing a space, the blank after the first semicolon is
    // ignored, and a pattern without matches does not fail the whole call.
    std::u16string specs = w("*.dgn") + u"; \"" + w("other dir/*.dgn") + u"\";" + w("none.*");
    EXPECT_EQ(tlFileList_fromString(&list, specs.c_str()), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(mdlStringList_infoFieldCount(list), 6);
    EXPECT_EQ(members(list), (std::vector<std::u16string>{w("a.dgn"), w("B.DGN"), w("other dir/d.dgn")}));

    // Adding to an existing list; nothing found leaves it as it is.
    EXPECT_EQ(tlFileList_fromString(&list, w("c.*").c_str()), 0);
    EXPECT_EQ(mdlStringList_size(list), 4);
    EXPECT_NE(tlFileList_fromString(&list, w("none.*").c_str()), 0);
    EXPECT_EQ(mdlStringList_size(list), 4);

    StringList* none = nullptr;
    EXPECT_NE(tlFileList_fromString(&none, w("none.*").c_str()), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(tlFileList_fromString(&none, u""), -1);
    EXPECT_EQ(tlFileList_fromString(&none, nullptr), -1);
    EXPECT_EQ(tlFileList_fromString(nullptr, u"x"), -1);
}

TEST_F(FileLists, FromStringExtKeepsWhatIsAskedFor)
{
    std::u16string specs = w("*.dgn") + u";" + w("*.cel");
    // The return value is the number of names found, and the two flags keep the folder and the
    // extension: with both off, a.dgn is listed as "a".
    EXPECT_EQ(tlFileList_fromStringExt(&list, specs.c_str(), 0, false, false), 3);
    EXPECT_EQ(members(list), (std::vector<std::u16string>{u"a", u"B", u"c"}));
    mdlStringList_destroy(list);
    list = nullptr;

    EXPECT_EQ(tlFileList_fromStringExt(&list, specs.c_str(), 0, true, true), 3);
    EXPECT_EQ(members(list), (std::vector<std::u16string>{w("a.dgn"), w("B.DGN"), w("c.cel")}));
    // The list still holds three full paths, so the new name is looked for at its end.
    EXPECT_EQ(tlFileList_fromStringExt(&list, w("*.txt").c_str(), 0, false, true), 1);
    EXPECT_EQ(members(list).back(), u"notes.txt");
    mdlStringList_destroy(list);
    list = nullptr;

    // Folders with mask 2.
    std::u16string folders = w("s*") + u";" + w("oth*");
    EXPECT_EQ(tlFileList_fromStringExt(&list, folders.c_str(), 2, true, true), 2);
    EXPECT_EQ(members(list), (std::vector<std::u16string>{w("sub"), w("other dir")}));

    StringList* none = nullptr;
    // No match counts as 0 here, whereas tlFileList_fromString returns a non-zero status for it.
    EXPECT_EQ(tlFileList_fromStringExt(&none, w("none.*").c_str(), 0, true, true), 0);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(tlFileList_fromStringExt(&none, u"", 0, true, true), -1);
    EXPECT_EQ(tlFileList_fromStringExt(nullptr, u"x", 0, true, true), -1);
}
