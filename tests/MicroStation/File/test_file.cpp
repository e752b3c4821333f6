// The File group's key-ins: closing the loaded tables, the dictionary
// import, saving a table, the deprecated settings-manager import; and the
// predecessor product's ".dct" dictionaries.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "fDCT.h"
#include "feature.h"
#include "featureTable.h"
#include "file.h"
#include "ftm.h"
#include "ftmClose.h"
#include "ftmIO.h"
#include "mainSettings.h"
#include "mdlCExpression.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlModelRef.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msResource.h"
#include "settingsTable.h"
#include "tlList.h"
#include "usersTypes.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Fixture around one loaded table, Roads, holding Kerb and Centre, for a user who may edit it and
// with message boxes shown. Everything lives in the global gSettings. Tests reach the other
// branches by changing single fields there, such as the privileges or the graphics mode, after
// SetUp has run.
struct FileMenu : ::testing::Test
{
    testSupport::TempDir dir{"filemenu"};

    void SetUp() override
    {
        // The settings are global and may still hold what an earlier test left, so they are
        // cleared before the fields below are set. Later it would wipe them out.
        reset();
        ASSERT_EQ(dgnhost_loadDesignText("dgnhost design file 1\n"
                                         "model 0 \"Default\" type=design 3d=0\n"
                                         "info master=\"m\" sub=\"mm\" uorpersub=1 subpermaster=1000 precision=103\n"
                                         "level 64 \"Default\" code=0\n"
                                         "level 65 \"EDGE\" code=1\n"
                                         "end\n",
                                         nullptr),
                  0);
        gSettings.biDisciplineLogin = 1;
        gSettings.userProfile.privileges = USERPRIV_MODIFY_STANDARD;
        // With 1 the messages come up as boxes that the tests can count; with 0 they are logged.
        gSettings.bGraphicsMode = 1;
        loadEmptyTable();
        add("Kerb");
        add("Centre");
    }
    // One loaded table "Roads" with its information record.
    static void loadEmptyTable()
    {
        // Frees the tables of the last call first, so tests can call this again in a loop and get
        // an empty table each time.
        featureTable_destroyList(&gSettings.featureTableRoot);
        tlList_destroy(&gSettings.featureTableInfoList);
        gSettings.featureTableRoot = featureTable_createList(u"Roads");
        gSettings.featureTableInfoList = tlList_create(sizeof(FEATURE_TABLE_INFO), 0, 2, 0);
        FEATURE_TABLE_INFO table;
        std::memset(&table, 0, sizeof table);
        std::strcpy(table.cShortNameA, "Roads");
        std::strcpy(table.cVersionA, "1.0");
        // The record points at the same root as gSettings. When the loaded list is replaced, this
        // pointer has to follow it.
        table.root = gSettings.featureTableRoot;
        tlList_insertAfterMemberIndex(gSettings.featureTableInfoList, -1, 1, &table);
    }
    void TearDown() override
    {
        reset();
        dgnhost_resetActiveModel();
    }
    static void reset()
    {
        // The lists are destroyed before the memset, which would otherwise overwrite the last
        // pointers to them.
        featureTable_destroyList(&gSettings.featureTableRoot);
        featureTable_destroyList(&gSettings.featureTableUndoCopy);
        tlList_destroy(&gSettings.featureTableInfoList);
        std::memset(&gSettings, 0, sizeof(gSettings));
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
    }
    static TLLIB_SYMBOLOGYFEATURE* add(const char* name)
    {
        TLLIB_SYMBOLOGYDIALOG body;
        std::memset(&body, 0, sizeof body);
        std::strcpy(body.name, name);
        TLLIB_SYMBOLOGYFEATURE* f =
            feature_addNewUnderFeature(gSettings.featureTableRoot, &body, gSettings.featureTableRoot, 0);
        // The ids are given anew over the whole list after each addition, and tree() prints them
        // along with the names.
        featureTable_addListIds(gSettings.featureTableRoot);
        return f;
    }
    static FEATURE_TABLE_INFO* info()
    {
        // Members count from 1, so this is the record of the one loaded table.
        return static_cast<FEATURE_TABLE_INFO*>(tlList_getMemberByIndex(gSettings.featureTableInfoList, 1));
    }
    // Names and ids of the loaded tree in pre-order.
    static std::string tree()
    {
        std::string out;
        // Walks the tree without recursion: down to the first child if there is one, otherwise up
        // through the parents until one has a next sibling. After Centre the climb passes Roads,
        // which has no sibling, so f becomes null and the loop ends.
        for (const TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot; f;) {
            out += std::string(f->settings.name) + ":" + std::to_string(f->id) + " ";
            if (f->firstChild)
                f = f->firstChild;
            else {
                while (f && !f->next)
                    f = f->parent;
                if (f)
                    f = f->next;
            }
        }
        return out;
    }
};
}  // namespace

TEST_F(FileMenu, ClosingWithoutChangesAsksNothing)
{
    EXPECT_TRUE(file_fileClose(1));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(FileMenu, AnsweringNoRestoresTheEditorsUndoCopy)
{
    std::string before = tree();
    // Stands in for the copy that the editor takes before changes, so it has to be made before the
    // tree is touched.
    gSettings.featureTableUndoCopy = feature_copyChainWithSiblings(gSettings.featureTableRoot);
    add("Added");
    // With one feature added and one deleted, the check at the end proves that both kinds of
    // change are undone. The ids are part of the comparison.
    feature_deleteById(gSettings.featureTableRoot, 1);
    // The modified mark is what leads to the question; the test above closes without it and sees
    // no box.
    featureTable_setModifiedAllTables(gSettings.featureTableInfoList, true);
    // The answer is queued ahead, because the box is answered inside file_fileClose.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_TRUE(file_fileClose(1));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "Export changes to the Feature Tables:\n Roads");
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_YESNOCANCEL);
    EXPECT_EQ(tree(), before);
    // The old tree has been replaced, so the information record must point at the restored one.
    EXPECT_EQ(info()->root, gSettings.featureTableRoot);
    EXPECT_EQ(info()->biModified, 0);
    EXPECT_EQ(gSettings.featureTableUndoCopy, nullptr);
}

TEST_F(FileMenu, CancelKeepsTheTablesAndFreesTheUndoCopy)
{
    gSettings.featureTableUndoCopy = feature_copyChainWithSiblings(gSettings.featureTableRoot);
    add("Added");
    std::string changed = tree();
    featureTable_setModifiedAllTables(gSettings.featureTableInfoList, true);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    // False means that the tables stay open. The changed tree and its modified mark are kept, so a
    // later close can ask again; the undo copy is the one thing given up.
    EXPECT_FALSE(file_fileClose(1));
    EXPECT_EQ(tree(), changed);
    EXPECT_EQ(info()->biModified, 1);
    EXPECT_EQ(gSettings.featureTableUndoCopy, nullptr);
}

TEST_F(FileMenu, WithoutTheEditRightChangesAreLostWithoutAQuestion)
{
    TLLIB_SYMBOLOGYFEATURE* cut = add("Cut");
    // There is no undo copy in this test, so closing has to take the flagged feature out of the
    // loaded tree itself.
    cut->flags |= FEATURE_FLAG_FLAGGED;
    featureTable_setModifiedAllTables(gSettings.featureTableInfoList, true);
    // Without the right to edit, the modified table brings up no question: the mark is cleared and
    // the close succeeds.
    gSettings.userProfile.privileges = 0;
    EXPECT_TRUE(file_fileClose(1));
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_EQ(info()->biModified, 0);
    EXPECT_EQ(tree().find("Cut"), std::string::npos);
}

TEST_F(FileMenu, DictionaryImportAsksWhenTheArgumentNamesNoFile)
{
    // The file does not exist, so the import falls back on the file picker. The queued cancel ends
    // it, and the key-in returns a status other than 0.
    dgnhost_queueFileDialogCancel();
    EXPECT_NE(file_runKeyin(FILE_CMD_IMPORT_DICTIONARY, u"no-such-table.dict"), 0);
    ASSERT_EQ(dgnhost_fileDialogCount(), 1);
    const FileDialogRecord* picker = dgnhost_getFileDialog(0);
    EXPECT_EQ(utf8(picker->title), "Import Trelvamond Dictionary File");
    // The filter is a list of pairs, pattern then label, so one picker offers both the current and
    // the legacy format.
    EXPECT_EQ(utf8(picker->filterList), "*.dict,Feature Dictionary [*.dict],*.dct,Legacy Orvalith Dictionary [*.dct]");
}

TEST_F(FileMenu, SavingWithoutALoadedTableWritesNothing)
{
    // The information record stays, which shows that the root decides whether there is anything to
    // save.
    featureTable_destroyList(&gSettings.featureTableRoot);
    std::string file = (dir / "out.dict").string();
    // The command returns 0 here even though nothing is saved. The message box and the missing
    // file are what show the outcome.
    EXPECT_EQ(cmd_trelvamond_file_save(wide(file).c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "Couldn't save dictionary file: the current feature table is empty.");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FileMenu, SavingRetriesOnOkAndWritesTheTable)
{
    // Six bytes are the five letters of Roads and the closing zero. This picks the table to be
    // saved.
    std::memcpy(gSettings.dialog.ftm.selected.cShortNameA, "Roads", 6);
    // A folder that is a file cannot take the dictionary.
    std::ofstream(dir / "locked") << "a file";
    std::string file = (dir / "locked" / "Roads.dict").string();
    // OK tries again and fails a second time, then Cancel gives up, which makes the two boxes
    // counted below.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(cmd_trelvamond_file_save(wide(file).c_str()), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text).rfind("WARNING: The dictionary file could not be saved:", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(file));
    // Where it can be written, it is.
    std::string writable = (dir / "Roads.dict").string();
    EXPECT_EQ(cmd_trelvamond_file_save(wide(writable).c_str()), 0);
    // The status was 0 for the failed attempts too, so the file itself is the proof of success.
    EXPECT_TRUE(std::filesystem::exists(writable));
}

TEST_F(FileMenu, SavingWhenMessagesAreLoggedStopsAfterThreeTries)
{
    // Logged messages do not appear as boxes, so the count below stays 0 although every try fails.
    gSettings.bGraphicsMode = 0;
    std::memcpy(gSettings.dialog.ftm.selected.cShortNameA, "Roads", 6);
    std::ofstream(dir / "locked") << "a file";
    std::string file = (dir / "locked" / "Roads.dict").string();
    // Logged questions answer OK by themselves: without a bound this would not return.
    EXPECT_EQ(cmd_trelvamond_file_save(wide(file).c_str()), 0);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FileMenu, SettingsManagerFilesAreDeprecated)
{
    EXPECT_EQ(file_runKeyin(FILE_CMD_IMPORT_SETTINGS_MANAGER, u""), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->boxId, MSGBOX_ERROR);
    EXPECT_EQ(dgnhost_getMessageBox(0)->icon, MSGBOX_ICON_Critical);
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "MicroStation Settings Manager files have been deprecated in MicroStation XM onwards. To import this "
              "file type you will need to use a version of Trelvamond prior to v8.");
    // A command id in the same group that has no import of its own ends with the same status.
    EXPECT_EQ(file_runKeyin(0x030F0FFF, u""), 0x8000);
}

// ---- ".dct" dictionaries ----------------------------------------------------------------------
namespace {
// Builds one record of the legacy file. Zeroing it first gives the fields not set here the value 0
// and ends the short names used in these tests, since strncpy adds no zero when the name fills the
// field.
FDCT_RECORD record(const char* name, int elementType, int inUse = 1)
{
    FDCT_RECORD r;
    std::memset(&r, 0, sizeof r);
    std::strncpy(r.name, name, sizeof r.name);
    r.elementType = elementType;
    // Level 1 is EDGE in the design loaded by SetUp, which is how the name gets into the checks.
    r.level = 1;
    r.colour = 3;
    r.weight = 2;
    r.lineStyle = 4;
    r.inUse = inUse;
    return r;
}

// A file of the header (offset and count of each section) and the records.
std::string dctBytes(const int32_t header[6], const std::vector<FDCT_RECORD>& records, int extra = 0)
{
    // The records follow the header directly, in the byte order of the machine. A positive extra
    // appends zero bytes and a negative one cuts the end off, which gives files that are slightly
    // too long or too short.
    std::string bytes(reinterpret_cast<const char*>(header), FDCT_HEADER_SIZE);
    for (const FDCT_RECORD& r : records)
        bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
    if (extra > 0)
        bytes.append(static_cast<size_t>(extra), '\0');
    if (extra < 0)
        bytes.resize(bytes.size() - static_cast<size_t>(-extra));
    return bytes;
}
}  // namespace

TEST_F(FileMenu, DctFileIsReadWhenItsSizeAddsUp)
{
    std::vector<FDCT_RECORD> records = {record("Kerb", 4), record("Unused", 4, 0), record("Label", 17),
                                        record("Tree", 2), record("Area", 6)};
    // Font 0 is a real font number: the import must still switch the font toggle on for the label.
    records[2].font = 0;
    records[2].textHeight = 2.5;
    records[2].textWidth = 1.5;
    std::strcpy(records[3].cellName, "TREE");
    // Records take 168 bytes and start after the 24 of the header. The sections begin at 24, 360
    // and 696 with 2, 2 and 1 records, so the file must have 24 + 5 * 168 = 864 bytes.
    int32_t header[6] = {24, 2, 24 + 2 * 168, 2, 24 + 4 * 168, 1};
    std::filesystem::path file = dir / "old.dct";
    std::ofstream(file, std::ios::binary) << dctBytes(header, records);
    // The table is made anew so that Kerb and Centre from SetUp do not mix with the names read
    // from the file.
    featureTable_destroyList(&gSettings.featureTableRoot);
    ASSERT_EQ(featureTable_initList(&gSettings, u"Roads"), 0);
    ASSERT_EQ(fDCT_readOldDictionary(&gSettings, wide(file.string()).c_str()), 0);
    std::vector<std::string> names;
    for (const TLLIB_SYMBOLOGYFEATURE* f = gSettings.featureTableRoot->firstChild; f; f = f->next)
        names.push_back(f->settings.name);
    // The record with inUse 0 is left out, and the others keep the order of the file across the
    // three sections.
    EXPECT_EQ(names, (std::vector<std::string>{"Kerb", "Label", "Tree", "Area"}));
    const TLLIB_SYMBOLOGYDIALOG& label = gSettings.featureTableRoot->firstChild->next->settings;
    EXPECT_EQ(label.featureType, FEATURE_TYPE_TEXT);
    EXPECT_EQ(label.fontToggle, 1);
    EXPECT_DOUBLE_EQ(label.symbology.textHeight, 2.5);
    EXPECT_DOUBLE_EQ(label.symbology.textWidth, 1.5);
    const TLLIB_SYMBOLOGYDIALOG& kerb = gSettings.featureTableRoot->firstChild->settings;
    EXPECT_STREQ(kerb.symbology.levelName, "EDGE");
    // The line style is a number in the file and a name in the feature, so 4 becomes "4".
    EXPECT_STREQ(kerb.symbology.lineStyle, "4");
    EXPECT_EQ(kerb.symbology.colour, 3u);
    // The import counts as a change to the table, so closing it will ask about saving.
    EXPECT_EQ(info()->biModified, 1);
}

// The file system names files in UTF-8 whatever the locale: a file with a
// non-ASCII name is found where the narrow form is Latin-1.
TEST_F(FileMenu, DctFileWithANonAsciiNameIsRead)
{
    testSupport::CharLocale latin1("en_US.ISO-8859-1");
    // Without this locale the narrow and the file system form of the name might agree, and the
    // test would prove nothing.
    ASSERT_TRUE(latin1.ok());
    std::vector<FDCT_RECORD> records(5, record("Kerb", 4));
    // One section may hold all the records; the other two have a count of 0.
    int32_t header[6] = {24, 5, 0, 0, 0, 0};
    std::filesystem::path file = dir.path() / std::filesystem::path(u"stra\u00DFe.dct");
    std::ofstream(file, std::ios::binary) << dctBytes(header, records);
    loadEmptyTable();
    ASSERT_EQ(fDCT_readOldDictionary(&gSettings, file.u16string().c_str()), 0);
    ASSERT_NE(gSettings.featureTableRoot->firstChild, nullptr);
    EXPECT_STREQ(gSettings.featureTableRoot->firstChild->settings.name, "Kerb");
}

// The import reads a legacy file by its extension "dct" in any case, and
// never mistakes another extension for it.
TEST_F(FileMenu, DictionaryImportTakesTheLegacyFormatByItsExtension)
{
    testSupport::CharLocale utf8Locale("en_US.UTF-8");
    ASSERT_TRUE(utf8Locale.ok());
    std::vector<FDCT_RECORD> records(5, record("Kerb", 4));

    int32_t header[6] = {24, 5, 0, 0, 0, 0};
    // In the third name U+0144 has the low byte 0x44, which is "D", so a comparison cut down to
    // eight bits would take it for dct. The fourth begins with the right letters but goes on.
    const struct
    {
        std::u16string name;
        bool legacy;
    } cases[] = {{u"a.dct", true}, {u"b.DcT", true}, {u"c.\u0144ct", false}, {u"d.dctx", false}};
    for (const auto& c : cases) {
        loadEmptyTable();
        dgnhost_clearMessageBoxes();
        // A cancel stands ready in each round in case the import opens the file picker.
        dgnhost_queueFileDialogCancel();
        std::filesystem::path file = dir.path() / std::filesystem::path(c.name);
        // The content is the same valid legacy file in each case, so the extension alone decides
        // the result.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << dctBytes(header, records);
        int status = file_runKeyin(FILE_CMD_IMPORT_DICTIONARY, file.u16string().c_str());
        // The root may be null after an import, so it is tested before its child is read.
        const TLLIB_SYMBOLOGYFEATURE* first =
            gSettings.featureTableRoot ? gSettings.featureTableRoot->firstChild : nullptr;
        EXPECT_EQ(status == 0 && first && std::string(first->settings.name) == "Kerb", c.legacy) << utf8(c.name);
    }
}

TEST_F(FileMenu, DctFileOfTheWrongSizeOrSectionsIsRefused)

{
    std::vector<FDCT_RECORD> five(5, record("Kerb", 4));
    // The one correct header: 24 + 5 * 168 = 864 bytes, all in the first section. The other cases
    // change a single thing about it.
    int32_t good[6] = {24, 5, 0, 0, 0, 0};
    // The section would run from 192 to 192 + 840 = 1032, past the end at 864, while the count of
    // 5 still matches the file size.
    int32_t outside[6] = {24 + 168, 5, 0, 0, 0, 0};  // the sizes add up, the section does not fit
    // The counts 6 and -1 add up to 5, so the total size looks right. The negative count has to be
    // caught on its own.
    int32_t negative[6] = {24, 6, 24, -1, 0, 0};
    struct Case
    {
        std::string bytes;
        bool accepted;
    } cases[] = {{dctBytes(good, five), true},
                 {dctBytes(good, five, 1), false},
                 {dctBytes(good, five, -1), false},
                 {dctBytes(outside, five), false},
                 {dctBytes(negative, five), false}};
    for (const Case& c : cases) {
        // A new empty table for each case, so a child found afterwards can come from this file
        // alone, and a refused file must leave none.
        loadEmptyTable();
        dgnhost_clearMessageBoxes();
        std::filesystem::path file = dir / "case.dct";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        int status = fDCT_readOldDictionary(&gSettings, wide(file.string()).c_str());
        EXPECT_EQ(status, c.accepted ? 0 : 0x8000) << c.bytes.size();
        EXPECT_EQ(gSettings.featureTableRoot->firstChild != nullptr, c.accepted);
        if (!c.accepted) {
            ASSERT_EQ(dgnhost_messageBoxCount(), 1);
            EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text), "ERROR:\nThis file is not a valid Orvalith Dictionary.");
        }
    }
}

TEST_F(FileMenu, FurtherImportsChosenByTheirWord)
{
    // The word picks the import below 0x030F080E; the rest is its argument.
    dgnhost_queueFileDialogCancel();
    // Leading blanks, lower case and the double blank after the word must not matter. The rules
    // file does not exist, so the picker opens, and its title shows which import was chosen.
    EXPECT_NE(file_importOtherKeyin(u"  jcheck  no-such-rules.rgl"), 0);
    ASSERT_EQ(dgnhost_fileDialogCount(), 1);
    EXPECT_EQ(utf8(dgnhost_getFileDialog(0)->title), "Import J/Check RGL Rules File");
    EXPECT_EQ(file_importOtherKeyin(u"NOSUCHIMPORT x"), 0x8000);
    EXPECT_EQ(file_importOtherKeyin(u""), 0x8000);
    // Still the one picker from above: an unknown or empty word ends before any dialog is opened.
    EXPECT_EQ(dgnhost_fileDialogCount(), 1);
}

// The word is compared letter by letter in any case; a character outside
// ASCII never stands for one.
TEST_F(FileMenu, AFurtherImportWordWithANonAsciiLetterIsNoWord)
{
    dgnhost_queueFileDialogCancel();
    // U+0143 has the low byte 0x43, which is "C", so a comparison of the low bytes alone would
    // read the word as JCHECK.
    EXPECT_EQ(file_importOtherKeyin(u"J\u0143HECK no-such-rules.rgl"), 0x8000);
    EXPECT_EQ(dgnhost_fileDialogCount(), 0);
    // The cancel was not used up, and left in the queue it would answer the picker of a later
    // test.
    dgnhost_clearFileDialogAnswers();
}

// ---- the version asked for when every table is written ----------------------------------------

namespace {
// Adds the version dialog to FileMenu. The tests export the one loaded table, version 1.0, and
// look at the version that its record holds afterwards. The resource file and the published
// settings are set up once for the suite, the switches for each test.
struct VersionDialog : FileMenu
{
    static RscFileHandle rsc;
    static void SetUpTestSuite()
    {
        ASSERT_EQ(
            mdlResource_openFile(&rsc, WString(PROJECT_SOURCE_DIR "/resources/Trelvamond.rsc").c_str(), RSC_READONLY),
            SUCCESS);
        ASSERT_EQ(settingsTable_register(), 0);
        // Publishes gSettings under its name so that C expressions, such as those behind dialog
        // items, can reach the fields.
        ASSERT_EQ(mdlCExpression_symbolPublish(nullptr, "gSettings", "DICTIONARY_SETTINGS", &gSettings), SUCCESS);
    }
    static void TearDownTestSuite()
    {
        mdlResource_closeFile(rsc);
        rsc = nullptr;
    }
    void SetUp() override
    {
        // The base SetUp zeroes gSettings and loads the table, so the fields below have to be set
        // after it.
        FileMenu::SetUp();
        // Database storage without an attached database: the table writer
        // fails after the version questions and shows its own error last.
        gSettings.storageMode = StorageMode_Database;
        gSettings.dialog.ftm.iAutoIncrementRevision = 1;
        // This variable is the switch that makes the export ask for the version. It is kept
        // outside gSettings, so TearDown deletes it separately.
        mdlSystem_defineCfgVar(u"_TRELVAMOND_DICT_DIR", u"1", CFGLEVEL_User);
        info()->biModified = 1;
    }
    void TearDown() override
    {
        mdlSystem_deleteCfgVar(u"_TRELVAMOND_DICT_DIR");
        FileMenu::TearDown();
    }
    // The version dialog answered with major.minor and OK.
    static void answerVersion(const char16_t* major, const char16_t* minor)
    {
        // Both numbers are set before the button is pressed, because OK closes the dialog. One
        // call answers one opening, so a test that expects the dialog twice calls this twice.
        dgnhost_scriptSetValue(60, DITEM_SpinBox, 38063, major);
        dgnhost_scriptSetValue(60, DITEM_SpinBox, 38064, minor);
        dgnhost_scriptPressButton(60, DITEM_PushButton, 38065);
    }
};
RscFileHandle VersionDialog::rsc = nullptr;
}  // namespace

TEST_F(VersionDialog, AGreaterVersionIsTakenAtOnce)
{
    answerVersion(u"1", u"1");
    ftmIO_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, true);
    // The new version stays in the record although the writing fails afterwards.
    EXPECT_STREQ(info()->cVersionA, "1.1");
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);  // the writer's error, no question
    // A search with rfind from position 0 checks how the text begins and leaves the rest of the
    // error open.
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text).rfind("ERROR: Couldn't create table 'Table_Roads'", 0), 0u);
    EXPECT_STREQ(gSettings.dialog.ftm.selected.cShortNameA, "Roads");
}

TEST_F(VersionDialog, TheSameOrASmallerVersionNeedsAYes)
{
    // The same version: No proposes minor + 1 again, then Yes keeps it.
    answerVersion(u"1", u"0");
    // The order of the answers follows the run: 1.0 equals the saved version and No brings the
    // dialog back, then 0.9 is smaller and Yes accepts it.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    answerVersion(u"0", u"9");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    ftmIO_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, true);
    ASSERT_EQ(dgnhost_messageBoxCount(), 3);  // the two questions, then the writer's error
    EXPECT_EQ(utf8(dgnhost_getMessageBox(0)->text),
              "WARNING: You have chosen to keep the Version number the same as the last saved Version. Are you sure "
              "you want to continue?");
    EXPECT_EQ(utf8(dgnhost_getMessageBox(1)->text),
              "WARNING: You have chosen a Version number that is smaller than the last saved Version. Are you sure "
              "you want to continue?");
    EXPECT_STREQ(info()->cVersionA, "0.9");
}

TEST_F(VersionDialog, WithoutTheSwitchTheMinorGoesUp)
{
    // Without the variable no dialog opens, and the minor number is raised instead: 1.0 becomes
    // 1.1.
    mdlSystem_deleteCfgVar(u"_TRELVAMOND_DICT_DIR");
    ftmIO_exportAllTables(gSettings.featureTableInfoList, gSettings.featureTableRoot, true, true);
    EXPECT_STREQ(info()->cVersionA, "1.1");
    EXPECT_EQ(dgnhost_getDialogRuns().size(), 0u);
}
