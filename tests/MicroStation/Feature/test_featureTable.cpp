// The loaded feature tables: loading into the joined list with their
// information records, resetting it, table flags, sorting, the abbreviated
// names, the checksum, backups and the mapping checks.
#include <gtest/gtest.h>

#include <algorithm>

#include "testSupport.h"

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ActiveParams.h"
#include "ActiveParamsDriver.h"
#include "feature.h"
#include "featureKeyin.h"
#include "featureTable.h"
#include "featureTableInfo.h"
#include "featureTestSupport.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"
#include "tlConfig.h"
#include "tlStringDynamic.h"

using namespace featureTest;
namespace fs = std::filesystem;

namespace {
// Both dictionary writers below put this text in their first line, between the format mark and the
// number after the semicolon.
const char* BANNER = "Trelvamond : Version 8.01.77 MicroStation   (English)";

// One record for the raw writer. parentId counts within its own table: 0 is the table itself and 1
// the first record, so {"A1", 1, 0} hangs under the record written first.
struct StoredFeature
{
    const char* name;
    int parentId;
    uint32_t flags;
};

// Writes the low byte first whatever the byte order of the host, so 300 becomes 2C 01 00 00. The
// casts to uint8_t keep the braced list free of narrowing, and the unsigned shift avoids dragging
// the sign into the top byte.
void putInt(std::ofstream& out, int32_t value)
{
    unsigned char raw[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(uint32_t(value) >> 24)};
    out.write(reinterpret_cast<const char*>(raw), 4);
}

// A dictionary of format 3: raw records as an older writer stored them, its
// pointers and ids included.
void writeRawDictionary(const fs::path& path, const char* description, const char* modified,
                        const std::vector<StoredFeature>& features,
                        std::vector<TLLIB_SYMBOLOGYFEATURE>* written = nullptr)
{
    // Binary mode keeps line ends and record bytes as they are. The text lines come first, then
    // the record size, the record count and the records, and the stream closes on return, so a
    // load that follows sees the complete file.
    std::ofstream out(path, std::ios::binary);
    out << "Trelvamond V3 " << BANNER << ";5\n"
        << description << "\nMon Jan 01 by Ann.\n"
        << modified << "\nKelvra\n0\n";
    // The size comes from the structure as it is compiled now, so these files are meant to be
    // written and read by the same build.
    putInt(out, int32_t(sizeof(TLLIB_SYMBOLOGYFEATURE)));
    putInt(out, int32_t(features.size()));
    for (const StoredFeature& f : features) {
        std::vector<TLLIB_SYMBOLOGYFEATURE> record(1);
        // A non-zero fill matters: zeroed pointers would look like an ordinary empty link, while
        // these make a reader that follows stored pointers fail visibly.
        std::memset(&record[0], 0xA5, sizeof(record[0]));  // pointers and id of the writing process
        TLLIB_SYMBOLOGYDIALOG b = body(f.name);
        b.symbology.colour = 7;
        // This stored text is one the reader has to replace, since it rebuilds the key-in from the
        // settings; the joined-list test compares against the rebuilt text.
        std::strcpy(b.keyin, "co=7;\n");
        std::memcpy(&record[0].settings, &b, sizeof(b));
        record[0].flags = f.flags;
        record[0].parentId = f.parentId;
        record[0].spare = 0;
        out.write(reinterpret_cast<const char*>(&record[0]), sizeof(record[0]));
        // Callers that want to compare the loaded features with what was stored get a copy of the
        // exact record bytes.
        if (written)
            written->push_back(record[0]);
    }
}

// An empty table of format 4 with its VORNEX flag text.
void writeEmptyDictionary(const fs::path& path, const char* flagText)
{
    std::ofstream out(path, std::ios::binary);
    out << "Trelvamond V4 " << BANNER << ";21\nEmpty table\nCreated\nModified\nKelvra\n";
    for (const char* column :
         {"Feature", "Description", "Flags", "Type", "Id", "ParentId", "Match_Types", "Special_Flags", "ElmType_Info",
          "Extra_Info", "UserKeyin1", "UserKeyin2", "UserKeyin3", "UserKeyin4"})
        out << column << "\n";
    // The flag text under test stands at the start of its line and ends at the first semicolon;
    // the version 2.7 on the line before is read back by the flag test.
    out << "2.7\n" << flagText << ";codepage=C;decimal=.\n0\n";
    // Equals the number of column names written in the loop above, so a change to that list has to
    // change this number too.
    putInt(out, 14);
    putInt(out, 0);
    out << "0";
}

// Positions start at 1. The pointer leads to the record in the live list, so tests can alter it in
// place, but it must be fetched again once the list has been reset or destroyed.
FEATURE_TABLE_INFO* infoAt(int index)
{
    return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, index));
}

// Builds a discipline folder on disk and points the global settings at it, so that a table name
// such as "A" resolves to Disciplines/Roads/A.dict. Tests write their dictionaries there first and
// then call load(), which fills the feature list and the information list in gSettings.
struct LoadedTables : ::testing::Test
{
    testSupport::TempDir temp{"tables"};
    fs::path folder;
    fs::path discipline;

    void SetUp() override
    {
        resetGlobals();
        folder = temp.path();
        discipline = folder / "Disciplines" / "Roads";
        fs::create_directories(discipline);
        gSettings.storageMode = StorageMode_Native;
        // Has to match the last folder created above, because the dictionary path is formed from
        // the disciplines folder and this name.
        std::strcpy(gSettings.Discipline, "Roads");
        std::strcpy(gSettings.cStandardA, "Std");
        std::u16string disciplines = (folder / "Disciplines").u16string();
        // The size is counted in 16-bit units, so it is doubled for bytes, and one more unit is
        // added to carry the terminator along.
        std::memcpy(gSettings.config.sDisciplinesDir, disciplines.c_str(), (disciplines.size() + 1) * 2);
        // Message boxes are shown in graphics mode only, and several tests read the box that a
        // failure leaves behind.
        gSettings.bGraphicsMode = 1;
    }
    void TearDown() override { resetGlobals(); }

    // Without reset, new tables are appended to whatever is already loaded, which lets one test
    // call it several times; with reset the two lists are started over.
    int load(const char16_t* names, bool reset = false)
    {
        return featureTable_importTableFromList(&gSettings.featureTableRoot, &gSettings.featureTableInfoList, names,
                                                u"", u"", 0, reset);
    }
};
}  // namespace

TEST_F(LoadedTables, SeveralTablesJoinedAsOneList)
{
    std::vector<TLLIB_SYMBOLOGYFEATURE> written;
    // GroupA is the first record, so A1 with parent 1 belongs to it, while A2 with parent 0 sits
    // directly under the table.
    writeRawDictionary(discipline / "A.dict", "Table A", "Tue Jan 02 by Ann.",
                       {{"GroupA", 0, FEATURE_FLAG_GROUP}, {"A1", 1, 0}, {"A2", 0, 0x20000}}, &written);
    writeRawDictionary(discipline / "B.dict", "Table B", "Wed Jan 03 by Bob.", {{"B1", 0, 0}});

    // The blank after the comma is not part of the name; B.dict is found.
    EXPECT_EQ(load(u"A, B"), 0);
    TLLIB_SYMBOLOGYFEATURE* list = gSettings.featureTableRoot;
    EXPECT_EQ(shape(list), "A(GroupA(A1) A2) B(B1)");
    // Ids run on through the joined list, and stored parent ids move with them. Table B starts at
    // id 4, so B1, stored with parent 0, ends up with id 5 and parent 4.
    EXPECT_EQ(ids(list), "A=0/0 GroupA=1/0 A1=2/1 A2=3/0 B=4/0 B1=5/4 ");
    EXPECT_STREQ(list->settings.description, "Table A");
    EXPECT_STREQ(list->next->settings.description, "Table B");

    ASSERT_EQ(tlList_getSize(gSettings.featureTableInfoList), 2);
    FEATURE_TABLE_INFO* a = infoAt(1);
    FEATURE_TABLE_INFO* b = infoAt(2);
    EXPECT_STREQ(a->cShortNameA, "A");
    EXPECT_STREQ(a->cDescrA, "Table A");
    EXPECT_STREQ(a->cModifiedA, "Tue Jan 02 by Ann.");
    // The count includes the group but not the root that stands for the table itself.
    EXPECT_EQ(a->iNumFeatures, 3);
    EXPECT_EQ(a->biSelected, 1);
    EXPECT_STREQ(a->cIsVORNEXA, "VORNEX=False");
    EXPECT_STREQ(a->cCacheCreatedA, "[Cache file not found]");
    // The information record points at its table's root in the joined list, so the two lists have
    // to be changed together.
    EXPECT_EQ(a->root, list);
    EXPECT_EQ(b->root, list->next);

    // A stored record keeps its body, flags and parent id; its pointers and
    // id are the writer's and are not used. Old raw records get their key-in
    // text rebuilt from their settings when they are read.
    TLLIB_SYMBOLOGYFEATURE* a2 = feature_getById(list, 3);
    // Index 2 is the third stored record, A2, which was loaded with id 3. Its key-in is rebuilt in
    // place here, as the reader does, so that the whole body can be compared byte for byte.
    TLLIB_SYMBOLOGYDIALOG expected = written[2].settings;
    featureKeyin_getKeyinFromDialog(&expected, expected.keyin);
    EXPECT_EQ(std::memcmp(&a2->settings, &expected, sizeof(a2->settings)), 0);
    EXPECT_EQ(a2->flags, 0x20000u);
    EXPECT_EQ(a2->parent, list);

    // Loading a listed table again only selects it.
    a->biSelected = 0;
    // The table is not read a second time: the shape and the list size below stay the same, and
    // just the selection mark returns.
    EXPECT_EQ(load(u"A"), 0);
    EXPECT_EQ(infoAt(1)->biSelected, 1);
    EXPECT_EQ(shape(gSettings.featureTableRoot), "A(GroupA(A1) A2) B(B1)");
    EXPECT_EQ(tlList_getSize(gSettings.featureTableInfoList), 2);
}

TEST_F(LoadedTables, AMissingDictionaryStopsTheLoading)
{
    writeRawDictionary(discipline / "A.dict", "Table A", "m", {{"A1", 0, 0}});
    writeRawDictionary(discipline / "C.dict", "Table C", "m", {{"C1", 0, 0}});
    // Loading goes from left to right and ends at the first failure. Table A, already joined,
    // stays loaded, and C is not reached although its file exists.
    EXPECT_EQ(load(u"A,Missing,C"), 0x8000);
    EXPECT_EQ(shape(gSettings.featureTableRoot), "A(A1)");
    EXPECT_EQ(tlList_getSize(gSettings.featureTableInfoList), 1);
    // Index -1 asks for the most recent message box.
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->icon, 4);
    std::u16string path = (discipline / "Missing.dict").u16string();
    EXPECT_EQ(box->text, u"ERROR: Couldn't find Feature Dictionary:\n '" + path + u"'");

    // A list that holds no name once blanks and commas are removed counts as an error, not as an
    // empty success.
    EXPECT_EQ(load(u" , "), 0x8000);
    EXPECT_EQ(featureTable_importTableFromList(nullptr, &gSettings.featureTableInfoList, u"A", u"", u"", 0, false),
              0x8000);
    // With reset the lists start again.
    EXPECT_EQ(load(u"C", true), 0);
    // A is gone and C stands alone, so the earlier tables were dropped before the new one was
    // joined.
    EXPECT_EQ(shape(gSettings.featureTableRoot), "C(C1)");
    EXPECT_EQ(tlList_getSize(gSettings.featureTableInfoList), 1);
}

TEST_F(LoadedTables, AdditionalFlagText)
{
    // Three spellings are tried: a bare value, the value with its key in capitals, and the false
    // form. The record keeps one normal spelling of the text together with a number.
    writeEmptyDictionary(discipline / "V1.dict", "true");
    writeEmptyDictionary(discipline / "V2.dict", "VORNEX=TRUE");
    writeEmptyDictionary(discipline / "V3.dict", "VORNEX=False");
    EXPECT_EQ(load(u"V1,V2,V3"), 0);
    EXPECT_STREQ(infoAt(1)->cIsVORNEXA, "VORNEX=True");
    EXPECT_EQ(infoAt(1)->iIsVORNEX, 1);
    EXPECT_STREQ(infoAt(2)->cIsVORNEXA, "VORNEX=True");
    EXPECT_STREQ(infoAt(3)->cIsVORNEXA, "VORNEX=False");
    EXPECT_EQ(infoAt(3)->iIsVORNEX, 0);
    EXPECT_STREQ(infoAt(1)->cVersionA, "2.7");
    // The version text is split at the dot, so "2.7" gives 2 and 7.
    EXPECT_EQ(infoAt(1)->iMajorVersion, 2);
    EXPECT_EQ(infoAt(1)->iMinorVersion, 7);
    EXPECT_EQ(shape(gSettings.featureTableRoot), "V1 V2 V3");
}

TEST_F(LoadedTables, ResettingTheJoinedList)
{
    writeRawDictionary(discipline / "A.dict", "Table A", "m", {{"A1", 0, 0}});
    writeRawDictionary(discipline / "B.dict", "Table B", "m", {{"B1", 0, 0}});
    ASSERT_EQ(load(u"A,B"), 0);
    // A value the table could not have, since it holds one feature, makes it plain below that the
    // count was really set to zero.
    infoAt(1)->iNumFeatures = 9;
    EXPECT_EQ(featureTable_initList(&gSettings, u"Fresh"), 0);
    EXPECT_EQ(shape(gSettings.featureTableRoot), "Fresh");
    ASSERT_EQ(tlList_getSize(gSettings.featureTableInfoList), 1);
    // The first record survives under its old short name although its root is now called Fresh;
    // the record of table B is removed.
    EXPECT_STREQ(infoAt(1)->cShortNameA, "A");
    EXPECT_EQ(infoAt(1)->iNumFeatures, 0);
    EXPECT_EQ(infoAt(1)->root, gSettings.featureTableRoot);

    // With true a root named Fresh is still there afterwards; with false the list pointer itself
    // becomes null.
    EXPECT_EQ(featureTable_flush(&gSettings, true), 0);
    EXPECT_EQ(shape(gSettings.featureTableRoot), "Fresh");
    EXPECT_EQ(featureTable_flush(&gSettings, false), 0);
    EXPECT_EQ(gSettings.featureTableRoot, nullptr);
    EXPECT_EQ(featureTable_initList(nullptr, u"X"), 0x8000);

    tlList_destroy(&gSettings.featureTableInfoList);
    EXPECT_EQ(featureTable_initList(&gSettings, u"Bare"), 0);
    // Without an information list none is created; the new root stands without a record.
    EXPECT_EQ(gSettings.featureTableInfoList, nullptr);
}

TEST_F(LoadedTables, ModifiedHiddenAndDropDownFlags)
{
    writeRawDictionary(discipline / "A.dict", "Table A", "m", {{"G", 0, FEATURE_FLAG_GROUP}, {"G1", 1, 0}});
    writeRawDictionary(discipline / "B.dict", "Table B", "m", {{"B1", 0, 0}});
    ASSERT_EQ(load(u"A,B"), 0);
    TLLIB_SYMBOLOGYFEATURE* list = gSettings.featureTableRoot;
    EXPECT_FALSE(featureTable_areAnyModified(gSettings.featureTableInfoList));
    // Ids here are A 0, G 1, G1 2, B 3 and B1 4, so the feature is B1. The mark goes to the table
    // that contains it, which is why the second record changes and the first does not.
    EXPECT_EQ(featureTable_setModifiedByFeature(gSettings.featureTableInfoList, feature_getById(list, 4), true), 0);
    EXPECT_EQ(infoAt(1)->biModified, 0);
    EXPECT_EQ(infoAt(2)->biModified, 1);
    EXPECT_TRUE(featureTable_areAnyModified(gSettings.featureTableInfoList));
    EXPECT_EQ(featureTable_setModifiedAllTables(gSettings.featureTableInfoList, false), 0);
    EXPECT_FALSE(featureTable_areAnyModified(gSettings.featureTableInfoList));
    EXPECT_EQ(featureTable_setModifiedAllTables(nullptr, true), 0x8000);

    TLLIB_SYMBOLOGYFEATURE* g = feature_getById(list, 1);
    TLLIB_SYMBOLOGYFEATURE* g1 = feature_getById(list, 2);
    // The third argument selects the kind of hiding, mode 1 being the alternate bit, and the last
    // one extends the change to the children.
    EXPECT_EQ(featureTable_setHidden(g, true, 1, true), 0);
    EXPECT_EQ(g->flags & FEATURE_FLAG_ANY_HIDDEN, FEATURE_FLAG_HIDDEN_ALT);
    EXPECT_EQ(g1->flags & FEATURE_FLAG_ANY_HIDDEN, FEATURE_FLAG_HIDDEN_ALT);
    featureTable_setHidden(g, true, 7, false);  // other modes: hidden by the user; only the other two bits go
    EXPECT_EQ(g->flags & FEATURE_FLAG_ANY_HIDDEN, FEATURE_FLAG_HIDDEN_BY_USER);
    EXPECT_EQ(g1->flags & FEATURE_FLAG_ANY_HIDDEN, FEATURE_FLAG_HIDDEN_ALT);
    // Showing a feature clears the hidden bits whatever set them: G was hidden by the user and G1
    // by the alternate bit, and mode 0 removes both.
    featureTable_setHidden(g, false, 0, true);
    EXPECT_EQ((g->flags | g1->flags) & FEATURE_FLAG_ANY_HIDDEN, 0u);
    EXPECT_EQ(featureTable_setHidden(nullptr, true, 0, false), 0x8000);

    // The last argument again decides about the children. The second call leaves it false, so G
    // loses the flag and G1 keeps it.
    EXPECT_EQ(featureTable_setDropdown(g, true, true), 0);
    EXPECT_TRUE(g1->flags & FEATURE_FLAG_DROPDOWN);
    featureTable_setDropdown(g, false, false);
    EXPECT_FALSE(g->flags & FEATURE_FLAG_DROPDOWN);
    EXPECT_TRUE(g1->flags & FEATURE_FLAG_DROPDOWN);
}

TEST_F(LoadedTables, TableStringsAndChecksum)
{
    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Roads");
    std::strcpy(info.cVersionA, "1.4");
    std::strcpy(info.cModifiedA, "Fri Mar 01 by Ann.");
    std::strcpy(info.cCreatedA, "Thu Feb 01 by Ann.");
    std::strcpy(info.cDescrA, "Road features");
    info.iNumFeatures = 3;
    byte digest[20] = {};
    EXPECT_EQ(featureTable_getChecksum(digest, &info), 0);
    // Each text is hashed afresh, so the value is the SHA-1 of the four bytes
    // of iNumFeatures (03 00 00 00): 8e146c3c 4e33449f 95a49679 795f74f7
    // ae19ecc1, kept as five 32-bit words in memory order.
    const unsigned char expected[20] = {0x3c, 0x6c, 0x14, 0x8e, 0x9f, 0x44, 0x33, 0x4e, 0x79, 0x96,
                                        0xa4, 0x95, 0xf7, 0x74, 0x5f, 0x79, 0xc1, 0xec, 0x19, 0xae};
    // These bytes hold for a host that stores the low byte first: both the hashed count and the
    // five result words depend on that order.
    EXPECT_EQ(std::memcmp(digest, expected, 20), 0);
    // The texts do not change it; the count does.
    std::strcpy(info.cDescrA, "Something else");
    byte again[20] = {};
    featureTable_getChecksum(again, &info);
    EXPECT_EQ(std::memcmp(again, expected, 20), 0);

    TChar *names = nullptr, *versions = nullptr, *modified = nullptr, *checksums = nullptr;
    // Each requested text is newly allocated, and the caller has to release it with
    // tlStringDynamic_free, as the loop below does.
    EXPECT_EQ(featureTableInfo_getStrings(&names, &versions, &modified, &checksums, &info), 0);
    EXPECT_EQ(std::u16string(names), u"Roads");
    EXPECT_EQ(std::u16string(versions), u"1.4");
    EXPECT_EQ(std::u16string(modified), u"Fri Mar 01 by Ann.");
    // The text is the digest in memory order, two lower-case hex digits to a byte, so it starts
    // 3c6c148e and not with the usual SHA-1 spelling 8e146c3c.
    EXPECT_EQ(std::u16string(checksums), u"3c6c148e9f44334e7996a495f7745f79c1ec19ae");
    for (TChar** s : {&names, &versions, &modified, &checksums})
        tlStringDynamic_free(s);
    EXPECT_EQ(featureTableInfo_getStrings(&names, nullptr, nullptr, nullptr, nullptr), 0x8000);
    EXPECT_EQ(featureTable_getChecksum(digest, nullptr), 0x8000);
}

TEST_F(LoadedTables, NamesFromTheInformationList)
{
    writeEmptyDictionary(discipline / "Roads.dict", "false");
    writeEmptyDictionary(discipline / "Rail.dict", "false");
    writeEmptyDictionary(discipline / "Water.dict", "false");
    ASSERT_EQ(load(u"Roads,Rail,Water"), 0);
    // The result is allocated and belongs to the caller. Names are joined by a bare comma here,
    // while the function tested below joins them with a comma and a blank.
    TChar* names = featureTableInfo_buildNamesFromList(gSettings.featureTableInfoList);
    EXPECT_EQ(std::u16string(names), u"Roads,Rail,Water");
    tlStringDynamic_free(&names);
    EXPECT_EQ(featureTableInfo_buildNamesFromList(nullptr), nullptr);

    TChar *list = nullptr, *versions = nullptr;
    // The request is matched without regard to case, but order and spelling come from the
    // information list: "Water, roads" returns "Roads, Water".
    EXPECT_EQ(featureTableInfo_buildTableStringsFromList(gSettings.featureTableInfoList, u"Water, roads", &list,
                                                         &versions, nullptr, nullptr),
              0);
    EXPECT_EQ(std::u16string(list), u"Roads, Water");
    // The pointer is reused by the next call, so the old text has to be released first.
    tlStringDynamic_free(&list);
    // A star selects the whole list, and a null output means that text is not wanted.
    EXPECT_EQ(featureTableInfo_buildTableStringsFromList(gSettings.featureTableInfoList, u"*", &list, nullptr, nullptr,
                                                         nullptr),
              0);
    EXPECT_EQ(std::u16string(list), u"Roads, Rail, Water");
    tlStringDynamic_free(&list);
    tlStringDynamic_free(&versions);
    // A request that matches no loaded table is an error.
    EXPECT_EQ(featureTableInfo_buildTableStringsFromList(gSettings.featureTableInfoList, u"Canals", &list, nullptr,
                                                         nullptr, nullptr),
              0x8000);
}

TEST_F(LoadedTables, AbbreviatedNameList)
{
    TChar out[128] = {};
    // One name gives the singular title and a list the plural. The plural is one character longer,
    // which leaves one less for the names.
    featureTable_getAbbrevNameList(out, u"A", 96);
    EXPECT_EQ(std::u16string(out), u"Feature Table: 'A'");
    featureTable_getAbbrevNameList(out, u"Roads,Rail,Water", 96);
    EXPECT_EQ(std::u16string(out), u"Feature Tables: 'Roads,Rail,Water'");
    // The title has at most size characters: "Feature Tables: ''" takes 18,
    // so with size 30 the list keeps 12. "Roads,Rail,W" fits exactly (30
    // characters); one more character makes the list 13 long, and cut at a
    // "," with "..." to 12 it keeps "Roads" (10 + 3 would be 13). A single
    // name is cut at size characters. The unit after the terminator's place
    // stays untouched.
    const struct
    {
        const char16_t* names;
        int size;
        const char16_t* title;
    } cases[] = {
        {u"Roads,Rail,W", 30, u"Feature Tables: 'Roads,Rail,W'"},
        {u"Roads,Rail,Wa", 30, u"Feature Tables: 'Roads...'"},
        {u"Roads,Rail,Water", 33, u"Feature Tables: 'Roads,Rail...'"},
        {u"Waterways", 20, u"Feature Table: 'Wate"},
    };
    for (const auto& c : cases) {
        // Filling the buffer with a mark before each case makes any write past the terminator
        // visible at size + 1.
        std::fill(std::begin(out), std::end(out), u'#');
        featureTable_getAbbrevNameList(out, c.names, c.size);
        EXPECT_EQ(std::u16string(out), c.title) << c.size;
        EXPECT_EQ(out[c.size + 1], u'#') << c.size;
    }
    out[0] = u'#';
    // A null list or a size of 0 leaves the buffer alone; it is not even terminated, so a caller
    // must have prepared it.
    featureTable_getAbbrevNameList(out, nullptr, 96);
    featureTable_getAbbrevNameList(out, u"A", 0);
    EXPECT_EQ(out[0], u'#');
}

// ---- sorting ------------------------------------------------------------------------------

TEST(FeatureSort, NamesNumbersAndSeparators)
{
    // Plain tests have no fixture to prepare or clean up for them, so they reset the globals at
    // the start and destroy their lists at the end.
    resetGlobals();
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Root");
    for (const char* name : {"b", "10", "9"})
        add(list, list, name);
    // A separator stays in its place and divides its siblings into two runs, each sorted by
    // itself.
    add(list, list, "-", 0, FEATURE_TYPE_SEPARATOR);
    for (const char* name : {"Zed", "abc", "ABC"})
        add(list, list, name);
    // Sorting can change which child comes first, so the tests read list->firstChild again
    // afterwards. Numbers compare by value and go before words: 9, 10, b. Names that differ in
    // case alone keep their order, hence abc before ABC.
    EXPECT_EQ(featureTable_sortSiblings(list->firstChild, FEATURE_SORT_NAME), 0);
    EXPECT_EQ(shape(list->firstChild), "9 10 b - abc ABC Zed");
    EXPECT_STREQ(list->firstChild->settings.name, "9");

    // By type, by level (numbers as numbers), by description.
    TLLIB_SYMBOLOGYFEATURE* byType = featureTable_createList(u"T");
    add(byType, byType, "text", 0, FEATURE_TYPE_TEXT);
    add(byType, byType, "cell", 0, FEATURE_TYPE_CELL);
    add(byType, byType, "line", 0, FEATURE_TYPE_LINEAR);
    featureTable_sortSiblings(byType->firstChild, FEATURE_SORT_TYPE);
    EXPECT_EQ(shape(byType->firstChild), "cell line text");
    // The levels become 10 for cell, "9,20" for line and 2 for text. Compared as numbers they
    // order as text, line, cell; compared as characters, 10 would come first.
    for (TLLIB_SYMBOLOGYFEATURE* e = byType->firstChild; e; e = e->next)
        std::strcpy(e->settings.symbology.levelName, e->settings.name[0] == 'c'   ? "10"
                                                     : e->settings.name[0] == 'l' ? "9,20"
                                                                                  : "2");
    featureTable_sortSiblings(byType->firstChild, FEATURE_SORT_LEVEL);
    EXPECT_EQ(shape(byType->firstChild), "text line cell");
    // Text is first at this point and gets the sole description. Empty descriptions sort ahead of
    // it, and line and cell keep their order between themselves.
    std::strcpy(byType->firstChild->settings.description, "zebra");
    featureTable_sortSiblings(byType->firstChild, FEATURE_SORT_DESCRIPTION);
    EXPECT_EQ(shape(byType->firstChild), "line cell text");
    featureTable_sortSiblings(byType->firstChild, 3);  // other keys never reorder
    EXPECT_EQ(shape(byType->firstChild), "line cell text");
    featureTable_destroyList(&byType);
    featureTable_destroyList(&list);
}

TEST(FeatureSort, OnlySelectedRunsUnlessAll)
{
    resetGlobals();
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Root");
    TLLIB_SYMBOLOGYFEATURE* g = group(list, list, "G");
    // C and A are neighbours and both selected, so they form one run; B behind them is not
    // selected and has to stay where it is.
    add(list, g, "C", FEATURE_FLAG_SELECTED);
    add(list, g, "A", FEATURE_FLAG_SELECTED);
    add(list, g, "B");
    // The group itself is selected while its children are not, which is enough for z and y to be
    // sorted.
    TLLIB_SYMBOLOGYFEATURE* h = add(list, list, "H", FEATURE_FLAG_GROUP | FEATURE_FLAG_SELECTED);
    add(list, h, "z");
    add(list, h, "y");
    EXPECT_EQ(featureTable_sortListInGroups(list, FEATURE_SORT_NAME, false), 0);
    // In G only the selected pair is ordered; a selected group sorts all its children.
    EXPECT_EQ(shape(list), "Root(G(A C B) H(y z))");
    // With the last argument true the selection no longer matters, and B moves in between A and C.
    featureTable_sortListInGroups(list, FEATURE_SORT_NAME, true);
    EXPECT_EQ(shape(list), "Root(G(A B C) H(y z))");
    featureTable_destroyList(&list);
}

// ---- backups -------------------------------------------------------------------------------

namespace {
// Reuses the discipline folder of the loading tests, since backups go into a Backup folder inside
// it.
struct Backups : LoadedTables
{
    fs::path backup() const { return discipline / "Backup"; }

    // The file contains its own name, so a test can tell afterwards which backup was overwritten.
    // The temporary stream closes at the end of its statement, before utime; a later write would
    // replace the chosen time with the present one.
    void writeBackup(const char* name, time_t when)
    {
        fs::create_directories(backup());
        fs::path path = backup() / name;
        std::ofstream(path) << name;
        struct utimbuf times = {when, when};
        utime(path.c_str(), &times);
    }
    // A file that does not exist reads as an empty string, so comparing the content also checks
    // that the file is there.
    std::string content(const fs::path& path) const
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};
}  // namespace

TEST_F(Backups, NumberedNamesUpToTheMaximum)
{
    std::ofstream(discipline / "Roads.dict") << "current";
    gSettings.config.iTableBackupMax = 3;
    writeBackup("Roads_1.dict", 1000000);
    writeBackup("Roads_2.dict", 2000000);
    writeBackup("Roads_Main_7.dict", 500000);  // another table's backup
    writeBackup("Roads_old.dict", 400000);     // not a numbered backup
    // The second argument asks for a move and the third for messages. Numbers 1 and 2 are taken,
    // so the copy becomes number 3; counting Roads_Main_7 as a backup of Roads would have given
    // another number.
    EXPECT_EQ(featureTable_backup(u"Roads", false, true), 0);
    EXPECT_EQ(content(backup() / "Roads_3.dict"), "current");
    EXPECT_TRUE(fs::exists(discipline / "Roads.dict"));

    // With the maximum reached the oldest is reused.
    struct utimbuf times = {3000000, 3000000};
    utime((backup() / "Roads_3.dict").c_str(), &times);
    times = {500, 500};
    // Number 2 gets the earliest time although number 1 is lower, which shows that age is taken
    // from the file time and not from the number.
    utime((backup() / "Roads_2.dict").c_str(), &times);
    std::ofstream(discipline / "Roads.dict") << "newer";
    // Three numbered backups meet the maximum of 3, so number 2 is overwritten and no number 4
    // appears. As a move, it also removes the dictionary from the discipline folder.
    EXPECT_EQ(featureTable_backup(u"Roads", true, true), 0);
    EXPECT_EQ(content(backup() / "Roads_2.dict"), "newer");
    EXPECT_EQ(content(backup() / "Roads_1.dict"), "Roads_1.dict");
    EXPECT_FALSE(fs::exists(backup() / "Roads_4.dict"));
    EXPECT_EQ(content(backup() / "Roads_Main_7.dict"), "Roads_Main_7.dict");
    EXPECT_FALSE(fs::exists(discipline / "Roads.dict"));  // moved
}

TEST_F(Backups, FirstBackupAndNoMaximum)
{
    std::ofstream(discipline / "Rail.dict") << "rail";
    gSettings.config.iTableBackupMax = 2;
    // No Backup folder exists yet in this test; the call creates it and starts counting at 1.
    EXPECT_EQ(featureTable_backup(u"Rail", false, false), 0);
    EXPECT_EQ(content(backup() / "Rail_1.dict"), "rail");
    // A maximum of 0 means one backup without a number, which keeps the plain name Rail.dict.
    gSettings.config.iTableBackupMax = 0;
    EXPECT_EQ(featureTable_backup(u"Rail", false, false), 0);
    EXPECT_EQ(content(backup() / "Rail.dict"), "rail");
}

TEST_F(Backups, MissingDictionaryAndOtherStorage)
{
    gSettings.config.iTableBackupMax = 2;
    int boxes = dgnhost_messageBoxCount();
    // The failure is reported by status alone when messages are off; the same call with true adds
    // the box checked below.
    EXPECT_EQ(featureTable_backup(u"Gone", false, false), 0x8000);
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes);
    EXPECT_EQ(featureTable_backup(u"Gone", false, true), 0x8000);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxId, -119);
    EXPECT_EQ(box->icon, 3);
    EXPECT_EQ(box->text, u"ERROR: Couldn't find original Dictionary File for backup:\n '" +
                             (discipline / "Gone.dict").u16string() + u"'");
    // Under database storage the dictionary file is not required, so the name that failed above
    // now gives 0.
    gSettings.storageMode = StorageMode_Database;
    EXPECT_EQ(featureTable_backup(u"Gone", false, true), 0);
    EXPECT_TRUE(fs::is_directory(backup()));
}

// ---- mapping checks --------------------------------------------------------------------------

namespace {
// Builds one table that lacks something in each area: levels, a custom line style and a font. The
// model after a reset supplies the level Default, so the checks should pass over that one.
struct Mapping : ::testing::Test
{
    TLLIB_SYMBOLOGYFEATURE* list = nullptr;
    void SetUp() override
    {
        resetGlobals();
        gSettings.bGraphicsMode = 1;
        list = featureTable_createList(u"Roads");
        // "walls" repeats "Walls" in another case and must not count twice, while Default is
        // already defined. That leaves two missing levels out of four.
        for (const char* level : {"Walls", "Doors", "Default", "walls"}) {
            TLLIB_SYMBOLOGYFEATURE* f = add(list, list, level);
            f->settings.levelToggle = 1;
            std::strcpy(f->settings.symbology.levelName, level);
        }
        TLLIB_SYMBOLOGYFEATURE* style = add(list, list, "Fence");
        style->settings.lineStyleToggle = 1;
        std::strcpy(style->settings.symbology.lineStyle, "Fence Line");
        TLLIB_SYMBOLOGYFEATURE* text = add(list, list, "Label", 0, FEATURE_TYPE_TEXT);
        text->settings.fontToggle = 1;
        std::strcpy(text->settings.symbology.fontName, "Engineering");
    }
    void TearDown() override
    {
        featureTable_destroyList(&list);
        resetGlobals();
    }
};
}  // namespace

TEST_F(Mapping, LevelsShownWithoutAndWithTheOfferToCreate)
{
    // The second argument allows messages and the third offers to create the levels. The result
    // counts distinct missing levels, listed in table order.
    EXPECT_EQ(featureTable_checkLevelMapping(list, true, false), 2);
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->boxId, -120);
    EXPECT_EQ(box->icon, 3);
    EXPECT_EQ(box->text, u"There are 2 levels in this Feature Table that are not defined in this model.Undefined "
                         u"levels:\n\nWalls\nDoors\n");

    // Offered, refused: nothing more.
    dgnhost_queueMessageBoxAnswer(4);
    int boxes = dgnhost_messageBoxCount();
    EXPECT_EQ(featureTable_checkLevelMapping(list, true, true), 2);
    // The count was taken after the first check, so the one new box is the offer itself.
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes + 1);
    box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -100);
    EXPECT_EQ(box->icon, 2);
    EXPECT_EQ(box->text, u"There are 2 levels in this Feature Table that are not defined in this model. Do you wish "
                         u"to create them now?\nUndefined levels:\n\nWalls\nDoors\n");

    // Offered, accepted, but the model's file is read-only: the first level
    // that cannot be created ends it.
    testSupport::TempDir temp("mapping");
    std::filesystem::path file = temp.path() / "mapping.dgn.txt";
    {
        // The braces close the stream, and so write the file out, before the model is opened from
        // it.
        std::ofstream out(file);
        out << "dgnhost design file 1\nfile kind=design\nmodel 0 \"Default\" type=design 3d=0\n"
               "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103 origin=0,0,0\n"
               "level 64 \"Default\" code=0\nend\n";
    }
    ASSERT_EQ(dgnhost_openDesignFile(file.u16string().c_str(), nullptr, true), SUCCESS);
    // In these tests 3 accepts the offer and 4 refuses it.
    dgnhost_queueMessageBoxAnswer(3);
    EXPECT_EQ(featureTable_checkLevelMapping(list, true, true), 2);
    // Counted from before the refused offer: that offer, the accepted one and a single error.
    // Doors could not be created either, but the attempt ended at Walls.
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes + 3);
    box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -97);
    EXPECT_EQ(box->icon, 4);
    EXPECT_EQ(box->text, u"ERROR: Couldn't create level 'Walls' (Error 19205). Please check that the model and level "
                         u"table is not READ-ONLY.");
    // Back to the model without the read-only file, so that the remaining counts do not depend on
    // it.
    dgnhost_resetActiveModel();

    // Counted but not shown without show or outside graphics mode.
    boxes = dgnhost_messageBoxCount();
    EXPECT_EQ(featureTable_checkLevelMapping(list, false, false), 2);
    gSettings.bGraphicsMode = 0;
    EXPECT_EQ(featureTable_checkLevelMapping(list, true, false), 2);
    // Neither call above showed a box, yet both still returned the count, so callers can use the
    // check silently.
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes);
    EXPECT_EQ(featureTable_checkLevelMapping(nullptr, true, false), 0);
}

TEST_F(Mapping, LineStylesAndFontsGoToTheMessageCentre)
{
    // The earlier count is kept because these checks add to the message centre; the totals below
    // are relative to it.
    int entries = dgnhost_messageCenterCount();
    EXPECT_EQ(featureTable_checkLineStyleMapping(list, true), 1);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->priority, 11);
    EXPECT_EQ(entry->alertType, 2);
    // The table name in the brief comes from the root of the list. The detail puts line styles in
    // quotes, while fonts are listed without them.
    EXPECT_EQ(entry->brief, u"WARNING: 1 linestyle definitions are missing from table 'Roads'");
    EXPECT_EQ(entry->detail, u"WARNING: The following custom linestyles defined in this Feature Table are not "
                             u"available.\n\nPlease ensure the correct linestyle libraries are attached to this "
                             u"project / workspace.\n\nMissing custom linestyles:\n\n'Fence Line'\n");

    EXPECT_EQ(featureTable_checkFontMapping(list, true), 1);
    entry = dgnhost_getMessageCenterEntry(-1);
    EXPECT_EQ(entry->brief, u"WARNING: 1 font definitions are missing from table 'Roads'");
    EXPECT_EQ(entry->detail, u"The following required fonts are not installed on your system:\n\nEngineering\n\nThese "
                             u"fonts may not display correctly.");
    EXPECT_EQ(dgnhost_messageCenterCount(), entries + 2);

    // The combined check runs what it is asked for.
    EXPECT_EQ(featureTable_checkFeatureTableMapping(list, false, false, true, false, false, false, true, false),
              0x8000);
    // One more entry: the font is missing too, but was not asked for and so adds nothing.
    EXPECT_EQ(dgnhost_messageCenterCount(), entries + 3);
    EXPECT_EQ(featureTable_checkFeatureTableMapping(nullptr, true, true, true, true, true, true, true, true), 0);
}

// The combined check answers whether anything it was asked to check is
// missing, so that a caller can stop on it.
TEST_F(Mapping, TheCombinedCheckReportsWhatIsStillMissing)
{
    // Each row names what is requested, the queued answer and the expected status. Accepting the
    // offer changes the result from 0x8000 to 0, because the status reflects what is missing after
    // the creation.
    const struct
    {
        const char* what;
        bool levels, lineStyles, fonts;
        int answer;  // to the offer to create the levels; 0: none queued
        int status;
    } cases[] = {
        {"nothing asked", false, false, false, 0, 0},
        {"levels, the offer refused", true, false, false, 4, 0x8000},
        {"levels, all created on the offer", true, false, false, 3, 0},
        {"line styles", false, true, false, 0, 0x8000},
        {"fonts", false, false, true, 0, 0x8000},
    };
    for (const auto& c : cases) {
        // An accepted offer creates levels in the model. Without a fresh model for each row, they
        // would still be defined in the rows that follow.
        dgnhost_resetActiveModel();
        // An answer is queued only for a row that expects the offer; an unused one could otherwise
        // be taken by a later message box.
        if (c.answer)
            dgnhost_queueMessageBoxAnswer(c.answer);
        EXPECT_EQ(featureTable_checkFeatureTableMapping(list, c.levels, false, c.lineStyles, c.fonts, false, false,
                                                        true, true),
                  c.status)
            << c.what;
    }
    dgnhost_resetActiveModel();

    // A table whose levels the model defines has nothing missing.
    TLLIB_SYMBOLOGYFEATURE* known = featureTable_createList(u"Known");
    TLLIB_SYMBOLOGYFEATURE* f = add(known, known, "Plain");
    f->settings.levelToggle = 1;
    std::strcpy(f->settings.symbology.levelName, "Default");
    // Line styles and fonts are asked for as well. The feature has those toggles off, so they
    // cannot be missing.
    EXPECT_EQ(featureTable_checkFeatureTableMapping(known, true, false, true, true, false, false, true, true), 0);
    featureTable_destroyList(&known);
}

TEST_F(Mapping, MissingFontsAreShownInTheActiveFont)
{
    ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=1\n"
                                     "font 3 \"Arial\" type=\"3\"\nend\n",
                                     nullptr),
              SUCCESS);
    // Font 3 was defined as Arial in the text loaded above, and the value is passed as UInt32
    // because the parameter is set by font number. The message then names that font instead of the
    // general display warning.
    ActiveParams::SetValue(UInt32(3), ACTIVEPARAM_FONT);
    EXPECT_EQ(featureTable_checkFontMapping(list, true), 1);
    const MessageCenterRecord* entry = dgnhost_getMessageCenterEntry(-1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->detail, u"The following required fonts are not installed on your system:\n\nEngineering\n\nThese "
                             u"fonts will be displayed using the active font: 'Arial'.");
    // The fixture resets the globals but not the active parameters or the model, so this test has
    // to restore both itself.
    dgnhost_resetActiveParams();
    dgnhost_resetActiveModel();
}

TEST(FeatureTableTools, SelectedFeatureWithoutAToolDialog)
{
    resetGlobals();
    TLLIB_SYMBOLOGYFEATURE* list = featureTable_createList(u"Roads");
    int boxes = dgnhost_messageBoxCount();
    // With no tool dialog open there is no selection to read; the result is null and no message
    // appears.
    EXPECT_EQ(featureTable_getSelectedFeature(list), nullptr);
    EXPECT_EQ(dgnhost_messageBoxCount(), boxes);
    featureTable_destroyList(&list);
}
