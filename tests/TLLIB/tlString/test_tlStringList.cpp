/*
 * Exercises the string list functions on lists built in memory and on real files in a temporary
 * folder: building, searching, removing duplicates, exporting, importing, expanding file
 * specifications and walking members. The tests share a fixture that sets the locale and resets
 * the process-wide wildcard level, since the regex hooks take no level of their own. Results are
 * mostly checked by copying a list's members into a vector, so order and empty members count as
 * much as the texts. Lists are destroyed by hand, and a text file is closed before its path is
 * read or opened again.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlStringList.h"
#include "tlTextFile.h"

namespace {

using testSupport::wide;

// Copies the texts in index order, so the result stays usable after the list is destroyed. The
// index must stay in range: text starts as null, and building a string from null is undefined.
std::vector<std::u16string> membersOf(StringList* list)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < mdlStringList_size(list); ++i) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, list, i);
        out.push_back(text);
    }
    return out;
}

// The pointer array lives only until the return, and the tests read the list later, so they need
// it to stand on its own. The caller has to destroy the result.
StringList* listOf(std::initializer_list<const char16_t*> members)
{
    std::vector<const TChar*> texts(members);
    return tlStringList_createFromStringsArray(texts.data(), static_cast<int>(texts.size()), 1);
}

struct StringLists : ::testing::Test
{
    // Declared before folder because members are initialised in declaration order and folder is
    // built from it.
    testSupport::TempDir temp{"tlStringList"};
    std::string folder = temp.str() + "/";
    void SetUp() override
    {
        std::setlocale(LC_ALL, "en_US.UTF-8");
        // A level left behind by another test would change what the regex hooks answer, so each
        // test starts from plain comparison.
        tlStringList_setGlobalWildcardLevel(TLSTRING_WILDCARD_LEVEL_NONE);
    }
    // Runs even when a failed ASSERT leaves the test body early, so the level, the dialogs and the
    // locale do not carry over into later tests.
    void TearDown() override
    {
        tlStringList_setGlobalWildcardLevel(TLSTRING_WILDCARD_LEVEL_NONE);
        dgnhost_resetDialogs();
        std::setlocale(LC_ALL, "C");
    }
    // Binary mode keeps "\r\n" as two characters, which lets the tests check line ends exactly. A
    // file that cannot be opened gives an empty string.
    std::string readBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Reuses one file name, so each call must replace what the last one wrote. EXPECT is used
    // because ASSERT returns without a value and cannot stand in a function that returns one.
    std::string exportList(StringList* list, int perRow, const TChar* separator, const int* widths,
                           const TChar* comments, const TChar* quote)
    {
        std::string path = folder + "export.txt";
        TLTextFile file{};
        EXPECT_EQ(tlTextFile_open(&file, wide(path).c_str(), TLTEXTFILE_OPEN_WRITE), 0);
        EXPECT_EQ(tlStringList_exportToTextFileExt(&file, list, perRow, separator, widths, comments, quote), 0);
        // Closed before reading, so that buffered output has reached the file.
        tlTextFile_close(&file);
        return readBytes(path);
    }
};

TEST_F(StringLists, WrappersAndBuilding)
{
    // The two member setters answer a null list with -725, not with the 0x8000 that the
    // tlStringList functions below give for bad arguments.
    EXPECT_EQ(tlStringList_setMember(nullptr, 0, u"x", nullptr), -725);
    EXPECT_EQ(tlStringList_setMemberW(nullptr, 0, u"x", nullptr), -725);
    Int64 value = 0;
    StringList* list = listOf({u"a", u"b"});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(tlStringList_setInfoField(list, 1, 0, 77), 0);
    EXPECT_EQ(tlStringList_getInfoField(&value, list, 1, 0), 0);
    EXPECT_EQ(value, 77);
    EXPECT_EQ(tlStringList_setInfoField(list, 1, -1, 1), 0x8000);
    EXPECT_EQ(tlStringList_getInfoField(nullptr, list, 1, 0), 0x8000);
    EXPECT_EQ(tlStringList_getInfoField(&value, nullptr, 1, 0), 0x8000);
    StringList* copy = tlStringList_createCopy(list);
    EXPECT_EQ(membersOf(copy), membersOf(list));
    EXPECT_EQ(tlStringList_createCopy(nullptr), nullptr);
    mdlStringList_destroy(copy);
    mdlStringList_destroy(list);

    // The empty field between the two commas stays a member, giving three, and the last argument
    // comes back as the info field count.
    StringList* fromList = tlStringList_createFromStringAsList(u"a,,b", u",", u"\"", 2);
    ASSERT_NE(fromList, nullptr);
    EXPECT_EQ(membersOf(fromList), (std::vector<std::u16string>{u"a", u"", u"b"}));
    EXPECT_EQ(mdlStringList_infoFieldCount(fromList), 2);
    mdlStringList_destroy(fromList);
    // Blanks around a field are dropped and the quotes removed, while the comma inside the quotes
    // does not split: two members, not three.
    StringList* quoted = tlStringList_createFromStringAsList(u" \"x,y\" , z", u",", u"\"", 0);
    EXPECT_EQ(membersOf(quoted), (std::vector<std::u16string>{u"x,y", u"z"}));
    mdlStringList_destroy(quoted);
    // Empty or null text gives no list at all rather than an empty one, so there is nothing to
    // destroy.
    EXPECT_EQ(tlStringList_createFromStringAsList(u"", u",", nullptr, 0), nullptr);
    EXPECT_EQ(tlStringList_createFromStringAsList(nullptr, u",", nullptr, 0), nullptr);
}

TEST_F(StringLists, WildcardHooksAndTheProcessWideLevel)
{
    tlStringList_setGlobalWildcardLevel(TLSTRING_WILDCARD_LEVEL_FILENAME);
    // The hooks return 1 for a match and 0 otherwise, the reverse of a strcmp result.
    EXPECT_EQ(tlStringList_cmpWithRegexNoCaseHook(u"ROAD*", nullptr, u"roadway", nullptr), 1);
    EXPECT_EQ(tlStringList_cmpWithRegexHook(u"ROAD*", nullptr, u"roadway", nullptr), 0);
    EXPECT_EQ(tlStringList_cmpWithRegexHook(u"road*", nullptr, u"roadway", nullptr), 1);
    EXPECT_EQ(tlStringList_cmpWithRegexNoCaseHook(nullptr, nullptr, u"roadway", nullptr), 0);
    tlStringList_setGlobalWildcardLevel(TLSTRING_WILDCARD_LEVEL_NONE);
    // The same pattern that matched above fails here, because at level NONE the "*" is an ordinary
    // character.
    EXPECT_EQ(tlStringList_cmpWithRegexNoCaseHook(u"ROAD*", nullptr, u"roadway", nullptr), 0);
    EXPECT_EQ(tlStringList_cmpNoCaseHook(u"Kerb", nullptr, u"KERB", nullptr), 1);
    EXPECT_EQ(tlStringList_cmpNoCaseHook(u"Kerb", nullptr, nullptr, nullptr), 0);

    // Read as rows of two, the first column holds "Tree" and "Roadway". The search reports the
    // member index 2, not the row number 1.
    StringList* cells = listOf({u"Tree", u"a tree", u"Roadway", u"a road"});
    int found = -1;
    EXPECT_EQ(tlStringList_searchByColumnExt(&found, cells, u"road*", TLSTRING_WILDCARD_LEVEL_EXTENDED, nullptr, 0,
                                             tlStringList_cmpWithRegexNoCaseHook, 2, 0),
              0);
    EXPECT_EQ(found, 2);
    // The level given to the search applies to that call only; the process-wide one is NONE again,
    // so the plain search below finds nothing with the same pattern.
    EXPECT_EQ(tlStringList_getGlobalWildcardLevel(), TLSTRING_WILDCARD_LEVEL_NONE);
    EXPECT_NE(
        tlStringList_searchByColumn(&found, cells, u"road*", nullptr, 0, tlStringList_cmpWithRegexNoCaseHook, 2, 0), 0);
    mdlStringList_destroy(cells);
}

TEST_F(StringLists, DuplicatesGoTheFirstStays)
{
    // Ignoring case, the members at 2 and 3 repeat the first "A" and go. With case, "a" is a text
    // of its own and only index 3 goes. The order of the rest is kept.
    StringList* list = listOf({u"A", u"B", u"a", u"A", u"C"});
    EXPECT_EQ(tlStringList_deleteDuplicates(list, false, 0, 1, 0), 0);
    EXPECT_EQ(membersOf(list), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    mdlStringList_destroy(list);
    list = listOf({u"A", u"B", u"a", u"A", u"C"});
    EXPECT_EQ(tlStringList_deleteDuplicates(list, true, 0, 1, 0), 0);
    EXPECT_EQ(membersOf(list), (std::vector<std::u16string>{u"A", u"B", u"a", u"C"}));
    mdlStringList_destroy(list);
    EXPECT_EQ(tlStringList_deleteDuplicates(nullptr, true, 0, 1, 0), 0x8000);
}

TEST_F(StringLists, ExportQuotesAndPads)
{
    // "y,z" is quoted for its separator, the empty member is written as one blank, and quotes
    // inside a quoted member are doubled.
    StringList* list = listOf({u"x", u"y,z", u"", u"say \"hi\", ok"});
    EXPECT_EQ(exportList(list, 2, u",", nullptr, nullptr, u"\""), "x,\"y,z\"\r\n ,\"say \"\"hi\"\", ok\"\r\n");
    mdlStringList_destroy(list);
    list = listOf({u"x", u"#1"});
    // Widths count the written form: "x" gets five blanks to fill 6, and "#1" with its quotes
    // fills 4 exactly. It is quoted because it contains the comment character.
    const int widths[] = {6, 4};
    EXPECT_EQ(exportList(list, 2, nullptr, widths, u"#", u"\""), "x     \"#1\"\r\n");
    // With neither separator nor widths, one blank follows each member, the last in a row
    // included.
    EXPECT_EQ(exportList(list, 1, nullptr, nullptr, u"#", u"\""), "x \r\n\"#1\" \r\n");
    TLTextFile file{};
    EXPECT_EQ(tlStringList_exportToTextFileExt(&file, list, 0, u",", nullptr, nullptr, nullptr), 0x8000);
    EXPECT_EQ(tlStringList_exportToTextFileExt(nullptr, list, 1, u",", nullptr, nullptr, nullptr), 0x8000);
    mdlStringList_destroy(list);
}

TEST_F(StringLists, ImportSkipsCommentsAndBlankLines)
{
    std::string path = folder + "import.txt";
    // The comment line and the line of blanks give no row, so three rows remain, with three, one
    // and two fields.
    std::ofstream(path, std::ios::binary)
        << "# comment\r\n   \r\n  a , \"b,c\" ,d\r\nx\r\n\"say \"\"hi\"\"\",y # tail\r\n";
    TLTextFile file{};
    ASSERT_EQ(tlTextFile_open(&file, wide(path).c_str(), TLTEXTFILE_OPEN_READ), 0);
    StringList* rows = mdlStringList_create(0, 0);
    // Rows are held to two columns: "d" is dropped and the lone "x" is filled up with an empty
    // member, so three rows give six members.
    EXPECT_EQ(tlStringList_importFromTextFile(&file, rows, 2, u",", u"#", nullptr, u"\"", true), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(membersOf(rows), (std::vector<std::u16string>{u"a", u"b,c", u"x", u"", u"say \"hi\"", u"y"}));

    ASSERT_EQ(tlTextFile_open(&file, wide(path).c_str(), TLTEXTFILE_OPEN_READ), 0);
    StringList* cells = mdlStringList_create(0, 0);
    // Without filling, "x" adds one member only. The count is again six, but a member's row can no
    // longer be worked out from its index.
    EXPECT_EQ(tlStringList_importFromTextFile(&file, cells, 3, u",", u"#", nullptr, u"\"", false), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(membersOf(cells), (std::vector<std::u16string>{u"a", u"b,c", u"d", u"x", u"say \"hi\"", u"y"}));
    EXPECT_EQ(tlStringList_importFromTextFile(&file, cells, 0, u",", u"#", nullptr, u"\"", false), 0x8000);
    mdlStringList_destroy(rows);
    mdlStringList_destroy(cells);
}

TEST_F(StringLists, ImportWidthBelowOneIsNoWidth)
{
    // A width w keeps w - 1 characters; 0 and -1 leave the cell whole.
    std::string path = folder + "widths.txt";
    std::ofstream(path, std::ios::binary) << "alpha,beta,gamma\r\n";
    TLTextFile file{};
    ASSERT_EQ(tlTextFile_open(&file, wide(path).c_str(), TLTEXTFILE_OPEN_READ), 0);
    StringList* rows = mdlStringList_create(0, 0);
    // Widths go with columns by position, so "gamma" with 4 becomes "gam". Export differs: there a
    // width of 6 fills six characters.
    const int widths[] = {0, -1, 4};
    EXPECT_EQ(tlStringList_importFromTextFile(&file, rows, 3, u",", u"#", widths, u"\"", true), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(membersOf(rows), (std::vector<std::u16string>{u"alpha", u"beta", u"gam"}));
    mdlStringList_destroy(rows);
}

TEST_F(StringLists, ExportReadsBack)
{
    // Three of the members hold the separator, the quote or the comment character, each of which
    // would change the rows if written bare. Four members at two per row leave no row to fill up.
    StringList* list = listOf({u"plain", u"with, comma", u"with \"quote\"", u"#hash"});
    std::string bytes = exportList(list, 2, u",", nullptr, u"#", u"\"");
    std::string path = folder + "export.txt";
    TLTextFile file{};
    ASSERT_EQ(tlTextFile_open(&file, wide(path).c_str(), TLTEXTFILE_OPEN_READ), 0);
    StringList* back = mdlStringList_create(0, 0);
    // Separator, comment, quote and row length must be those used for the export, or the members
    // will not line up.
    EXPECT_EQ(tlStringList_importFromTextFile(&file, back, 2, u",", u"#", nullptr, u"\"", true), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(membersOf(back), membersOf(list)) << bytes;
    mdlStringList_destroy(back);
    mdlStringList_destroy(list);
}

TEST_F(StringLists, FilesFromPathsAndExpandedSpecifications)
{
    // "b.dgn" is created before "a.dgn", so the expected order shows sorting by name and not by
    // creation.
    for (const char* name : {"b.dgn", "a.dgn", "c.cel"})
        std::ofstream(folder + name) << "x";
    StringList* list = nullptr;
    EXPECT_EQ(tlStringList_createFromPath(&list, wide(folder + "*.dgn").c_str(), nullptr, true), 0);
    EXPECT_EQ(membersOf(list), (std::vector<std::u16string>{u"a", u"b"}));
    mdlStringList_destroy(list);

    list = nullptr;
    // Finding nothing is no error: the status is 0 and the given text stands in the list, followed
    // by an empty member.
    EXPECT_EQ(tlStringList_createFromPath(&list, wide(folder + "*.xyz").c_str(), u"<none>", false), 0);
    EXPECT_EQ(membersOf(list), (std::vector<std::u16string>{u"<none>", u""}));
    EXPECT_EQ(mdlStringList_infoFieldCount(list), 6);
    mdlStringList_destroy(list);
    EXPECT_EQ(tlStringList_createFromPath(nullptr, u"*.dgn", nullptr, false), 0x8000);
    EXPECT_EQ(tlStringList_createFromPath(&list, u"", nullptr, false), 0x8000);

    // Expansion works in place: "*.dgn" becomes two full paths, while the name that matches
    // nothing and the full path stay as written, giving four members.
    StringList* specs = listOf({u"*.dgn", u"missing.cel", wide(folder + "c.cel").c_str()});
    EXPECT_EQ(tlStringList_expandFiles(specs, wide(folder).c_str(), 1, 0, 0, false), 0);
    EXPECT_EQ(membersOf(specs), (std::vector<std::u16string>{wide(folder + "a.dgn"), wide(folder + "b.dgn"),
                                                             u"missing.cel", wide(folder + "c.cel")}));
    // Run again on the expanded list with the last flag set, this drops "missing.cel", which
    // leaves three.
    EXPECT_EQ(tlStringList_expandFiles(specs, wide(folder).c_str(), 1, 0, 0, true), 0);
    EXPECT_EQ(mdlStringList_size(specs), 3);
    mdlStringList_destroy(specs);
    EXPECT_EQ(tlStringList_expandFiles(nullptr, nullptr, 1, 0, 0, true), 0x8000);
}

TEST_F(StringLists, CellsFontsAndWalks)
{
    StringList* list = mdlStringList_create(0, 0);
    EXPECT_EQ(tlStringList_getCells(list, u"", 2, false, true), 0x8000);
    // A library that does not exist must fail and leave the list empty, but the test does not fix
    // the code.
    EXPECT_NE(tlStringList_getCells(list, wide(folder + "none.cel").c_str(), 2, false, true), 0);
    EXPECT_EQ(mdlStringList_size(list), 0);
    EXPECT_EQ(tlStringList_getFonts(nullptr, 1), 0x8000);
    EXPECT_EQ(tlStringList_getFonts(list, 0), 0x8000);
    mdlStringList_destroy(list);

    StringList* walk = listOf({u"a", u"b", u"c"});
    // Static because a lambda passed as a plain function pointer cannot capture locals. It is
    // cleared before use since it outlives a single run of the test.
    static std::vector<int> seen;
    seen.clear();
    int stop = 1;
    // A nonzero return ends the walk and becomes its result: index 0 gives 0, index 1 equals stop
    // and gives 9, and index 2 is not visited.
    EXPECT_EQ(tlStringList_processMembers(
                  walk,
                  [](const TChar*, Int64*, int index, void* stop) {
                      seen.push_back(index);
                      return index == *static_cast<int*>(stop) ? 9 : 0;
                  },
                  &stop),
              9);
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
    EXPECT_EQ(tlStringList_processMembers(walk, nullptr, nullptr), 0x8000);
    seen.clear();
    // The callback reads its argument afresh for each member, so each call needs a va_list at the
    // start: 0 + 10, 1 + 10, 2 + 10. A list carried on would be read past its end.
    EXPECT_EQ(tlStringList_processMembersV(
                  [](const TChar*, Int64*, int index, va_list args) {
                      int add = va_arg(args, int);
                      seen.push_back(index + add);
                      return 0;
                  },
                  walk, 10),
              0);
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12}));
    StringList* empty = mdlStringList_create(0, 0);
    // A missing callback is refused even when there is no member to call it for.
    EXPECT_EQ(tlStringList_processMembers(empty, nullptr, nullptr), 0x8000);
    mdlStringList_destroy(empty);
    mdlStringList_destroy(walk);
}

}  // namespace
