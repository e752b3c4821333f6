// Feature dictionaries: writing and reading format 4 with its checksums, the
// load messages, cache copies and the dictionary folder.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fDict.h"
#include "feature.h"
#include "featureCache.h"
#include "featureTable.h"
#include "fileDict.h"
#include "mainSettings.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "syncRecorder.h"
#include "tlConfig.h"
#include "tlMath.h"
#include "tlTChar.h"

namespace {

using testSupport::readFile;
using testSupport::wide;

// Narrows UTF-16 to bytes one unit at a time. That is enough for the ASCII texts compared here;
// other characters would not come through unchanged.
std::string n(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text)
        out.push_back(char(c));
    return out;
}

// Replaces the whole file. Binary mode keeps the line ends as given, which the checksums depend
// on, and the temporary stream is closed by the end of the statement, so the file is complete on
// return.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Index -1 asks for the most recent box. Without any box the result is an empty string, so a
// comparison fails cleanly instead of reading through null.
std::string lastBox()
{
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    return box ? n(std::u16string(box->text.c_str())) : std::string();
}

// Provides a small table, Demo, with the group Roads and the linear feature Kerb in it, and save
// and load for the file at path. Tests may change path, and both functions follow it.
class DictTest : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"dict"};
    std::string folder;
    TLLIB_SYMBOLOGYFEATURE* root = nullptr;
    TLLIB_SYMBOLOGYFEATURE* group = nullptr;
    std::string path;

    void SetUp() override
    {
        folder = temp.str();
        std::memset(&gSettings, 0, sizeof(gSettings));
        gSettings.bGraphicsMode = 1;
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        root = featureTable_createList(u"Demo");
        TLLIB_SYMBOLOGYDIALOG b;
        std::memset(&b, 0, sizeof(b));
        std::strcpy(b.name, "Roads");
        std::strcpy(b.description, "Road features");
        b.keyinOrder = -1;
        // The 24 is the flags value of the group. It is written to the Flags column as it is, and
        // the export test looks for it there.
        group = feature_addNewUnderFeature(root, &b, root, 24);
        // The same structure is reused for the second entry. The type and element settings are
        // filled in after the group has been added, so the group was stored without them.
        std::strcpy(b.name, "Kerb");
        std::strcpy(b.description, "Kerb line");
        b.featureType = FEATURE_TYPE_LINEAR;
        b.symbology.elmType = 3;
        b.elmTypeMask[3] = 1;
        feature_addNewUnderFeature(root, &b, group, 0);
        // The ids are given once both entries are in the tree, since saved rows refer to their
        // parent by id.
        featureTable_addListIds(root);
        path = folder + "/Demo.dict";
    }
    void TearDown() override
    {
        featureTable_destroyList(&root);
        std::memset(&gSettings, 0, sizeof(gSettings));
    }
    // Writes the given tree to path with fixed header texts. Taking the tree as an argument lets a
    // test save an empty table instead of root. The tree stays the caller's.
    int save(TLLIB_SYMBOLOGYFEATURE* tree)
    {
        FEATURE_TABLE_INFO info{};
        std::strcpy(info.cShortNameA, "Demo");
        std::strcpy(info.cDescrA, "Demo table");
        std::strcpy(info.cCreatedA, "Mon Jan  1 10:00:00 2024 by ann.");
        std::strcpy(info.cModifiedA, "Tue Jan  2 10:00:00 2024 by bob.");
        std::strcpy(info.cVersionA, "3.7");
        // Written in capitals here, but the file and fDict_getFileInfo both show "VORNEX=True", so
        // the writer puts the value in its own form.
        std::strcpy(info.cIsVORNEXA, "VORNEX=TRUE");
        info.root = tree;
        return fDict_saveDictionary(&info, wide(path).c_str(), "Kelvra", 4);
    }
    // Loads path into a new list and returns it, also when loading fails; it then has no children.
    // The caller reads the result from status and has to destroy the list in either case.
    TLLIB_SYMBOLOGYFEATURE* load(int* status, bool* partial = nullptr)
    {
        TLLIB_SYMBOLOGYFEATURE* target = featureTable_createList(u"Demo");
        *status = fDict_loadDictionaryEx(target, 0, wide(path).c_str(), 0, 0, 0, partial);
        return target;
    }
};
}  // namespace

TEST_F(DictTest, HeaderWithChecksumsAndEmptyTable)
{
    TLLIB_SYMBOLOGYFEATURE* empty = featureTable_createList(u"Demo");
    ASSERT_EQ(0, save(empty));
    featureTable_destroyList(&empty);
    std::string text = readFile(path);
    // These are the first 20 lines. The one starting with VORNEX is the 21st, which agrees with
    // the 21 after the semicolon in the first line.
    std::string header = std::string("Trelvamond V4 ") + fDict_productBanner + ";21\nDemo table\n" +
                         "Mon Jan  1 10:00:00 2024 by ann.\nTue Jan  2 10:00:00 2024 by bob.\nKelvra\n" +
                         "Feature\nDescription\nFlags\nType\nId\nParentId\nMatch_Types\nSpecial_Flags\n"
                         "ElmType_Info\nExtra_Info\nUserKeyin1\nUserKeyin2\nUserKeyin3\nUserKeyin4\n3.7\n";
    ASSERT_EQ(header, text.substr(0, header.size()));
    size_t line21End = text.find('\n', header.size());
    std::string line21 = text.substr(header.size(), line21End - header.size());
    EXPECT_EQ(0u, line21.find("VORNEX=True;codepage="));
    EXPECT_NE(std::string::npos, line21.find(";decimal=."));
    UInt32 crc = tlMath_calcCRC32(0, text.data(), line21End + 1);
    size_t line22End = text.find('\n', line21End + 1);
    EXPECT_EQ(std::to_string(int32_t(crc)), text.substr(line21End + 1, line22End - line21End - 1));
    std::string raw = text.substr(line22End + 1, 8);
    // The length is given because the literal contains zero bytes and would otherwise be cut after
    // the first byte.
    EXPECT_EQ(std::string("\x0e\0\0\0\0\0\0\0", 8), raw);
    char hex[16];
    std::snprintf(hex, sizeof hex, "%x", crc);
    EXPECT_EQ(hex, text.substr(line22End + 9));

    FEATURE_TABLE_INFO info{};
    char vornex[64] = {};
    // Starts at -1 so that the 0 expected below must have been set by the call.
    int rows = -1;
    EXPECT_EQ(0, fDict_getFileInfo(wide(path).c_str(), info.cDescrA, info.cCreatedA, info.cModifiedA, nullptr, nullptr,
                                   nullptr, &rows, info.cVersionA, vornex, nullptr, nullptr, nullptr));
    EXPECT_STREQ("Demo table", info.cDescrA);
    EXPECT_STREQ("3.7", info.cVersionA);
    EXPECT_STREQ("VORNEX=True", vornex);
    EXPECT_EQ(0, rows);
}

// The dictionary folder is shared: a link planted where a writer with a
// guessable temporary name (the dictionary's name, ".tmp" and the process
// id) would write is never followed; the dictionary is replaced whole (its
// modes kept), synced before the rename and the folder after.
TEST_F(DictTest, SavingFollowsNoPlantedLinkAndReplacesTheFileWhole)
{
    // A first save puts a file in place, so the second one has old contents and modes to replace.
    TLLIB_SYMBOLOGYFEATURE* empty = featureTable_createList(u"Demo");
    ASSERT_EQ(0, save(empty));
    featureTable_destroyList(&empty);
    const std::string before = readFile(path);
    std::filesystem::permissions(path, static_cast<std::filesystem::perms>(0640));
    const std::string victim = folder + "/victim.txt";
    writeFile(victim, "not yours");
    const std::string planted = path + ".tmp" + std::to_string(::getpid());
    std::filesystem::create_symlink(victim, planted);

    // Recording starts after the first save, so the records belong to the second one alone. The
    // path given is the file whose contents are noted at each sync.
    testSupport::startSyncRecording(path);
    ASSERT_EQ(0, save(root));
    std::vector<testSupport::SyncRecord> syncs = testSupport::stopSyncRecording();
    EXPECT_EQ("not yours", readFile(victim));
    EXPECT_TRUE(std::filesystem::is_symlink(planted));
    const std::string after = readFile(path);
    EXPECT_NE(before, after);
    EXPECT_NE(std::string::npos, after.find("Kerb line"));
    EXPECT_EQ(0640, static_cast<int>(std::filesystem::status(path).permissions()));
    ASSERT_EQ(2u, syncs.size());
    // At the first sync the dictionary still has its old bytes, so the new ones were synced under
    // another name before the rename.
    EXPECT_EQ(before, syncs[0].watchedBytes);
    EXPECT_EQ(0600u, syncs[0].modes);  // owner-only until it is put in place
    EXPECT_TRUE(syncs[1].folder);
    // At the folder's sync the dictionary already has its new contents, so the rename came before
    // it. Together with the first record this fixes the order: sync the file, rename, sync the
    // folder.
    EXPECT_EQ(after, syncs[1].watchedBytes);
    // Nothing else is left in the folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // A directory iterator returns names in no fixed order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    // The substr removes the folder and the slash, leaving the bare name of the link.
    EXPECT_EQ(names, (std::vector<std::string>{"Demo.dict", planted.substr(folder.size() + 1), "victim.txt"}));
}

TEST_F(DictTest, SavedAndLoadedTreeWithLongKeyinLines)
{
    TLLIB_SYMBOLOGYFEATURE* kerb = group->firstChild;
    std::string keyin;
    // The text grows until it passes 4500 characters: 355 lines with 4505 characters in all.
    // Without the line ends 4150 are left, enough for two full pieces and a rest.
    for (int i = 0; keyin.size() < 4500; ++i)
        keyin += "lv=Level" + std::to_string(i) + ";\n";
    std::strcpy(kerb->settings.keyin, keyin.c_str());
    ASSERT_EQ(0, save(root));
    // The key-in text is stored without line ends in pieces of 2000.
    std::string text = readFile(path);
    std::string flat;
    for (char c : keyin)
        if (c != '\n')
            flat += c;
    // The pieces are 2000, 2000 and 150 characters long and fill three of the four UserKeyin
    // columns. The second line end in a row at the close is the empty fourth.
    EXPECT_NE(std::string::npos, text.find("\n" + flat.substr(0, 2000) + "\n" + flat.substr(2000, 2000) + "\n" +
                                           flat.substr(4000) + "\n\n"));

    // Both results start with the opposite of what is expected, so values the loader did not set
    // would be noticed.
    int status = -1;
    bool partial = true;
    TLLIB_SYMBOLOGYFEATURE* target = load(&status, &partial);
    EXPECT_EQ(0, status);
    EXPECT_FALSE(partial);
    ASSERT_NE(nullptr, target->firstChild);
    EXPECT_STREQ("Roads", target->firstChild->settings.name);
    EXPECT_STREQ("Road features", target->firstChild->settings.description);
    ASSERT_NE(nullptr, target->firstChild->firstChild);
    const TLLIB_SYMBOLOGYFEATURE* readKerb = target->firstChild->firstChild;
    EXPECT_STREQ("Kerb", readKerb->settings.name);
    EXPECT_EQ(FEATURE_TYPE_LINEAR, readKerb->settings.featureType);
    EXPECT_EQ(1, readKerb->settings.elmTypeMask[3]);
    EXPECT_EQ(nullptr, readKerb->next);
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    featureTable_destroyList(&target);
}

TEST_F(DictTest, LoadMessagesForTamperedUncertifiedCorruptAndNewerFiles)
{
    ASSERT_EQ(0, save(root));
    // The intact text is kept, and the damaged files below are cut or altered from it, so one case
    // does not carry over into the next.
    std::string good = readFile(path);
    std::u16string p = wide(path);
    int status = -1;

    // Header changed: refused.
    std::string bad = good;
    // The replacement has the same length, so the layout of the file stays intact and the checksum
    // is what gives the change away.
    bad.replace(bad.find("Demo table"), 10, "Demo tablX");
    writeFile(path, bad);
    TLLIB_SYMBOLOGYFEATURE* target = load(&status);
    EXPECT_EQ(TLLIB_ERROR, status);
    EXPECT_EQ("ERROR: The dictionary file:\n\n'" + path +
                  "'\n\nhas been tampered with since it was last exported.\n\nThis file can not be loaded.",
              lastBox());
    EXPECT_EQ(nullptr, target->firstChild);
    featureTable_destroyList(&target);

    // A row changed: the question; Cancel loads nothing, OK loads.
    bad = good;
    // This change lies behind the header, so the header's checksum still agrees and the one in the
    // trailer does not. That is why the user is asked here, while the changed header was refused
    // outright.
    bad.replace(bad.find("Kerb line"), 9, "Kerb lime");
    writeFile(path, bad);
    // Answer 4 is Cancel and 3 is OK. The answer has to be queued first, because the question is
    // asked during the load.
    dgnhost_queueMessageBoxAnswer(4);
    bool partial = false;
    target = load(&status, &partial);
    // Cancel is not an error: the status is 0, and the partial flag is what tells the caller that
    // the table was not loaded.
    EXPECT_EQ(0, status);
    EXPECT_TRUE(partial);
    EXPECT_EQ("WARNING: The dictionary file:\n\n'" + path +
                  "'\n\nhas been tampered with since it was last properly exported:\n\nTue Jan  2 10:00:00 2024 by "
                  "bob.\n\nAre you sure you wish to import this invalidated file?",
              lastBox());
    EXPECT_EQ(nullptr, target->firstChild);
    featureTable_destroyList(&target);
    dgnhost_queueMessageBoxAnswer(3);
    target = load(&status, &partial);
    ASSERT_NE(nullptr, target->firstChild);
    EXPECT_STREQ("Kerb lime", target->firstChild->firstChild->settings.description);
    featureTable_destroyList(&target);

    // No trailer: not certified.
    writeFile(path, good.substr(0, good.rfind('\n') + 1));
    dgnhost_queueMessageBoxAnswer(4);
    target = load(&status);
    // The two full stops after "bob" are right: the stored text ends with one and the message adds
    // its own.
    EXPECT_EQ("WARNING: The dictionary file:\n\n'" + path +
                  "'\n\nhas not been certified since it was exported:\n\nTue Jan  2 10:00:00 2024 by bob..\n\nand "
                  "may have been manually altered since this time.\n\nAre you sure you wish to import this "
                  "invalidated file?",
              lastBox());
    featureTable_destroyList(&target);

    // Rows missing: corrupt.
    writeFile(path, good.substr(0, good.find("Kerb")));
    target = load(&status);
    EXPECT_EQ(TLLIB_ERROR, status);
    EXPECT_EQ("WARNING: File\n'" + path + "'\nappears to be corrupt. It contains less data than expected.", lastBox());
    featureTable_destroyList(&target);

    // A later format.
    writeFile(path, std::string("Trelvamond V5 ") + fDict_productBanner + ";1\n0\n");
    target = load(&status);
    EXPECT_EQ(TLLIB_ERROR, status);
    EXPECT_NE(std::string::npos, lastBox().find("was created with Trelvamond version 5. This version of Trelvamond "
                                                "only supports up to version 4 files."));
    featureTable_destroyList(&target);

    // Not a dictionary; missing.
    writeFile(path, "hello\n");
    target = load(&status);
    EXPECT_EQ("ERROR: File:\n '" + path + "'\nis not a valid Trelvamond dictionary file.", lastBox());
    featureTable_destroyList(&target);
    std::remove(path.c_str());
    target = load(&status);
    EXPECT_EQ("ERROR: Couldn't find Feature Dictionary:\n '" + path + "'", lastBox());
    featureTable_destroyList(&target);
}

TEST_F(DictTest, CacheCopyAndDictionaryFolder)
{
    // The cache root ends with a slash because "8.1" is joined to it directly, giving
    // .../cache/8.1/Civil.
    std::string cacheRoot = folder + "/cache/";
    tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide(cacheRoot).c_str(), 0);
    std::string disciplineDir = folder + "/Civil";
    std::filesystem::create_directories(disciplineDir);
    tlConfig_defineCfgVar(u"_TRELVAMOND_DISCIPLINE_DICT_DIR", wide(disciplineDir + "/").c_str(), 0);
    std::strcpy(gSettings.Discipline, "Civil");
    gSettings.storageMode = StorageMode_Native;

    // Saving now goes to the discipline's folder, where the table list is read from.
    path = disciplineDir + "/Demo.dict";
    ASSERT_EQ(0, save(root));
    // A file that is not a dictionary lies beside it; the count of 1 below shows that it is not
    // listed.
    writeFile(disciplineDir + "/Suggested.txt", "x");

    // Listed without a cache copy.
    TLLIB_LINKEDLISTNODE* list = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
    int count = -1;
    ASSERT_EQ(0, fileDict_readFeatureTableList(list, &count, "Demo", "Civil", ""));
    ASSERT_EQ(1, count);
    // List members are numbered from 1.
    auto* info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, 1));
    EXPECT_STREQ("Demo", info->cShortNameA);
    EXPECT_STREQ("Demo table", info->cDescrA);
    EXPECT_STREQ("[Cache file not found]", info->cCacheCreatedA);
    // The version text "3.7" is split at the dot into 3 and 7.
    EXPECT_EQ(3, info->iMajorVersion);
    EXPECT_EQ(7, info->iMinorVersion);
    EXPECT_EQ(1, info->iIsVORNEX);
    EXPECT_EQ(1, info->biLocked);
    // The group counts as well: Roads and Kerb make 2.
    EXPECT_EQ(2, info->iNumFeatures);

    // The cache copy lands in <root>8.1/<discipline>/Demo.DICT.
    FEATURE_TABLE_INFO table = *info;
    table.root = root;
    ASSERT_EQ(0, fDict_saveCacheFile(&table, u""));
    std::string cachePath = cacheRoot + "8.1/Civil/Demo.DICT";
    // The copy starts with the same header as the dictionary; just the first 100 bytes are
    // compared.
    EXPECT_EQ(readFile(path).substr(0, 100), readFile(cachePath).substr(0, 100));
    ASSERT_EQ(0, fileDict_readFeatureTableList(list, &count, nullptr, "Civil", nullptr));
    info = static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(list, 1));
    // What is reported for the cache copy is the modified text of the table it was made from. With
    // the copy in place the entry is also no longer marked as locked.
    EXPECT_STREQ("Tue Jan  2 10:00:00 2024 by bob.", info->cCacheCreatedA);
    EXPECT_EQ(0, info->biLocked);
    // Excluded names are left out.
    ASSERT_EQ(0, fileDict_readFeatureTableList(list, &count, nullptr, "Civil", "x; demo"));
    EXPECT_EQ(0, count);
    tlList_destroy(&list);

    // Loading from the cache copy.
    TLLIB_SYMBOLOGYFEATURE* target = featureTable_createList(u"Demo");
    EXPECT_EQ(0, fDict_loadCacheFile(target, u"", u"Demo"));
    ASSERT_NE(nullptr, target->firstChild);
    EXPECT_STREQ("Roads", target->firstChild->settings.name);
    featureTable_destroyList(&target);

    // Deleting one copy tells the user; a second delete fails silently.
    dgnhost_clearMessageBoxes();
    EXPECT_EQ(0, fileDict_deleteCache(u"", u"", u"Civil", 1, u"Demo", true));
    EXPECT_EQ("The following Cache File was deleted: \n " + cachePath, lastBox());
    EXPECT_EQ(TLLIB_ERROR, fileDict_deleteCache(u"", u"", u"Civil", 1, u"Demo", true));
    EXPECT_EQ(1, dgnhost_messageBoxCount());
    // Both calls must fail: the first has no buffer for the result, the second a table name that
    // contains a path.
    EXPECT_EQ(TLLIB_ERROR, fDict_getCachePath(nullptr, u"", u"", u"Civil", 1, u"Demo", u"DICT", false));
    TChar out[512];
    EXPECT_EQ(TLLIB_ERROR, fDict_getCachePath(out, u"", u"", u"Civil", 1, u"../x", u"DICT", false));

    // Deleting all: the counts message, then nothing found.
    ASSERT_EQ(0, fDict_saveCacheFile(&table, u""));
    EXPECT_EQ(0, fileDict_deleteAllCacheFiles());
    EXPECT_EQ("Deleted 1 cache files and 0 folders in:\n '" + cacheRoot +
                  "8.1/Civil'.\n\nFeature tables and cell library information will now be re-read on demand.",
              lastBox());
    // The folder still exists but is empty, which gives a message of its own. Once the folder is
    // removed as well, the call fails and shows no box.
    fileDict_deleteAllCacheFiles();
    EXPECT_EQ("No cache files were found in directory:\n\n '" + cacheRoot + "8.1/Civil'", lastBox());
    std::filesystem::remove_all(cacheRoot);
    int boxes = dgnhost_messageBoxCount();
    EXPECT_EQ(TLLIB_ERROR, fileDict_deleteAllCacheFiles());
    EXPECT_EQ(boxes, dgnhost_messageBoxCount());
}

TEST_F(DictTest, ExportRenumbersFromZeroAndSetsModifiedText)
{
    std::string disciplineDir = folder + "/Civil";
    std::filesystem::create_directories(disciplineDir);
    tlConfig_defineCfgVar(u"_TRELVAMOND_DISCIPLINE_DICT_DIR", wide(disciplineDir + "/").c_str(), 0);
    tlConfig_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide(folder + "/cache/").c_str(), 0);
    std::strcpy(gSettings.Discipline, "Civil");
    gSettings.storageMode = StorageMode_Native;

    // A table that follows another in the joined list.
    TLLIB_SYMBOLOGYFEATURE* first = featureTable_createList(u"First");
    TLLIB_SYMBOLOGYDIALOG b;
    std::memset(&b, 0, sizeof(b));
    std::strcpy(b.name, "A");
    feature_addNewUnderFeature(first, &b, first, 0);
    // Joins the two tables by hand, with both links set, in the way several loaded tables hang
    // together. The ids then run through both, so the entries of Demo do not start at 1.
    first->next = root;
    root->prev = first;
    featureTable_addListIds(first);
    // Makes sure the test has something to show: if the group had id 1 already, the renumbering
    // could not be seen in the file.
    ASSERT_GT(group->id, 1);

    FEATURE_TABLE_INFO info{};
    std::strcpy(info.cShortNameA, "Demo");
    std::strcpy(info.cDescrA, "Demo table");
    info.biModified = 1;
    ASSERT_EQ(0, fileDict_exportTable(&info, root, "carol", "Civil"));
    EXPECT_EQ(0, info.biModified);
    std::string modified = info.cModifiedA;
    // The text starts with the time of the export, which the test cannot know, so just its last 10
    // characters are compared.
    EXPECT_EQ(" by carol.", modified.substr(modified.size() - 10));
    std::string text = readFile(disciplineDir + "/Demo.dict");
    // The row reads name, description, flags 24, type 0, id 1, parent 0, so numbering starts
    // afresh for the exported table. The three zero bytes in front tie it to the end of the raw
    // bytes before the rows, which makes it the first row.
    EXPECT_NE(std::string::npos, text.find(std::string("\0\0\0", 3) + "Roads\nRoad features\n24\n0\n1\n0\n"));
    EXPECT_NE(std::string::npos, text.find(modified + "\n"));
    // The export must leave the table in its place in the joined list. The test then separates the
    // two itself, so that destroying first leaves root for TearDown.
    EXPECT_EQ(root, first->next);
    first->next = nullptr;
    root->prev = nullptr;
    featureTable_destroyList(&first);

    // A second export keeps a numbered backup of the first.
    ASSERT_EQ(0, fileDict_exportTable(&info, root, "carol", "Civil"));
    bool backedUp = false;
    for (const auto& entry : std::filesystem::directory_iterator(disciplineDir + "/Backup/"))
        backedUp = backedUp || entry.path().filename().string().find("Demo") != std::string::npos;
    EXPECT_TRUE(backedUp);

    // Deleting a table that has no dictionary: the message.
    TChar message[512] = {};
    // A missing table still gives status 0; the text written to message is what tells the caller
    // that nothing was found.
    EXPECT_EQ(0, fileDict_deleteFeatureTable(u"Nope", message));
    EXPECT_EQ("ERROR: Couldn't find Feature Table:\n '" + disciplineDir + "/Nope.dict'", n(message));
}
