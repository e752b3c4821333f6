// Discipline file operations: creating, copying, renaming and deleting
// native disciplines and File DSNs, importing dictionaries with their
// report, and converting a database discipline into dictionary files.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "dialogFixture.h"
#include "disciplineConvert.h"
#include "disciplineFile.h"
#include "fDict.h"
#include "feature.h"
#include "featureTable.h"
#include "featureTableDB.h"
#include "ftmIO.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msDialogDriver.h"
#include "server.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlTChar.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

// Fixture for tests that run the discipline operations on real files and check the disk
// afterwards. Dialogs and message boxes are answered by steps queued beforehand, so a test queues
// its answers, makes the call and then looks at the return value, the box texts and the folder. A
// return of 0 means done and 0x8000 means refused or cancelled.
class DisciplineFiles : public DialogFixture
{
protected:
    // The base set-up runs first because the settings below are filled from disciplines().
    void SetUp() override
    {
        DialogFixture::SetUp();
        // Boxes and answers are held outside the fixture object. Leftovers from an earlier test
        // would shift the box indices and counts that the tests check.
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        std::u16string root = wide(disciplines().string());
        // Calls such as disciplineFile_copy pass bare names and no folder, so the settings have to
        // point at the test's own folder before any operation runs.
        tlTChar_copyN(gSettings.config.sDisciplinesDir, root.c_str(), 255);
        // Makes Roads the current discipline. The import call takes no target, and its files are
        // expected in this folder and its report names it.
        std::strcpy(gSettings.Discipline, "Roads");
        gSettings.bGraphicsMode = 1;
        // The imports read the disciplines folder of the standard again.
        define("TRELVAMOND_STANDARD_NAME", "Example");
    }
    // Undoes this class's own additions before the base fixture is torn down. A scripted step that
    // no dialog consumed would otherwise wait for a dialog of the next test.
    void TearDown() override
    {
        msCfgVar_undefine(u"TRELVAMOND_STANDARD_NAME");
        dgnhost_clearScript();
        DialogFixture::TearDown();
    }
    // Returns the box texts from oldest to newest, so at(0) is the first box since SetUp and
    // back() the latest. The tests use at(0) where a missing box should throw instead of reading
    // past the end.
    static std::vector<std::string> boxTexts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            out.push_back(utf8(dgnhost_getMessageBox(i)->text));
        return out;
    }
    // Queues the answer to the name dialog, so it must be called before the operation that opens
    // it. The text step precedes the button step so that the name is in place when the press is
    // handled.
    static void answerName(const char16_t* name)
    {
        dgnhost_scriptSetValue(TLDIALOG_MSGBOX_TEXTBOX, DITEM_Text, 59700, name);
        dgnhost_scriptPressButton(TLDIALOG_MSGBOX_TEXTBOX, DITEM_PushButton, 60000);
    }
    // The quoted part differs by caller: creating reports the bare name, as in 'Roads', while
    // renaming reports the full path of the taken folder.
    static std::string alreadyExistsFor(const std::string& what)
    {
        return "WARNING: A discipline named '" + what +
               "' already exists. Discipline names must be unique.\n\nPlease enter a new name for the discipline.";
    }
    // True for a folder and for a file alike, so the same helper checks "Roads" and "Roads.cfg".
    // Where the kind matters the tests use is_directory.
    bool present(const std::string& name) const { return std::filesystem::exists(disciplines() / name); }
    // Table_<table> with one linear feature per name and its information
    // table, in the attached database.
    static void storeTable(const std::string& table, const std::vector<std::string>& features)
    {
        // A failed ASSERT leaves just this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        WChar message[512] = {};
        std::u16string dbName = u"Table_" + wide(table);
        ASSERT_EQ(0, featureTableDB_createFeatureTableW(dbName.c_str(), nullptr, message));
        // The list in memory carries the bare name, while the database table has the prefix: Roads
        // is stored as Table_Roads.
        TLLIB_SYMBOLOGYFEATURE* source = featureTable_createList(wide(table).c_str());
        for (const std::string& name : features) {
            TLLIB_SYMBOLOGYDIALOG body;
            std::memset(&body, 0, sizeof(body));
            std::strcpy(body.name, name.c_str());
            body.featureType = FEATURE_TYPE_LINEAR;
            body.keyinOrder = -1;
            // The features end up directly under the root in the order given. The tests compare
            // the names read back in that same order.
            feature_addNewUnderFeature(source, &body, source, 0);
        }
        featureTable_addListIds(source);
        // Set before the export, whose second argument here is a table name and not a file path.
        ftmIO_isDBWrite(1);
        ASSERT_EQ(0, ftmIO_exportFeatureList(source, dbName.c_str()));
        featureTable_destroyList(&source);
        // Must carry the same suffix as the feature table, so Table_Roads goes with iTable_Roads.
        // The count comes from the same vector as the exported features and so agrees with them.
        ASSERT_EQ(0, server_createInfoTable((u"iTable_" + wide(table)).c_str(), u"Converted", u"1.0", u"Ann",
                                            u"Mon Jan  1 10:00:00 2024", int(features.size()), u"VORNEX=False", true));
    }
    // The names of the features of a converted dictionary, in file order.
    std::vector<std::string> convertedFeatures(const std::string& target, const std::string& table) const
    {
        // Stays empty when the dictionary cannot be loaded. The caller's comparison with the
        // expected names then fails, without an assertion in here.
        std::vector<std::string> names;
        std::filesystem::path dict = disciplines() / target / (table + ".DICT");
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(wide(table).c_str());
        // Walks the first level below the root; the root itself is not listed.
        if (fDict_loadDictionary(root, 0, wide(dict.string()).c_str(), 0, 0, 0) == 0)
            for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
                names.push_back(f->settings.name);
        // Runs whether or not the load succeeded. The names are copies, so they stay valid after
        // the list is gone.
        featureTable_destroyList(&root);
        return names;
    }
};

}  // namespace

// The refusals come first and the one success last, all in the same folder. Power is refused with
// the source Missing and then created from Roadways, which would fail if the refused attempt had
// left a Power folder behind.
TEST_F(DisciplineFiles, CreatingIsRefusedForAnExistingFolderOrConfiguration)
{
    std::u16string root = wide(disciplines().string());
    EXPECT_EQ(0x8000, disciplineFile_createNewEmpty(u"Roads", u"Roadways", u"cfg", root.c_str()));
    EXPECT_EQ(alreadyExistsFor("Roads"), boxTexts().at(0));
    // A configuration file without its folder is refused when a source is given.
    std::ofstream(disciplines() / "Water.cfg") << "# water\n";
    EXPECT_EQ(0x8000, disciplineFile_createNewEmpty(u"Water", u"Roadways", u"cfg", root.c_str()));
    EXPECT_FALSE(present("Water"));
    EXPECT_EQ(0x8000, disciplineFile_createNewEmpty(u"Power", u"Missing", u"cfg", root.c_str()));
    // The warning shows the full path of the configuration file that was looked for, not the name
    // that was passed.
    EXPECT_EQ("WARNING: The discipline named '" + (disciplines() / "Missing.cfg").string() + "' could not be found.",
              boxTexts().back());
    ASSERT_EQ(0, disciplineFile_createNewEmpty(u"Power", u"Roadways", u"cfg", root.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(disciplines() / "Power"));
    // The new configuration is the source's text unchanged under the new name, so it still reads
    // "# Roadways".
    EXPECT_EQ("# Roadways\n", testSupport::readFile(disciplines() / "Power.cfg"));
    // These names would mean the disciplines folder itself, its parent or a nested path. The null
    // source shows that the name is checked even when nothing is to be copied.
    for (const char16_t* name : {u".", u"..", u"a/b"})
        EXPECT_EQ(0x8000, disciplineFile_createNewEmpty(name, nullptr, nullptr, root.c_str())) << utf8(name);
    EXPECT_EQ("WARNING: 'a/b' is not a valid discipline name.", boxTexts().back());
}

TEST_F(DisciplineFiles, CopyingADisciplineWithoutConfigurationIsRefused)
{
    std::filesystem::create_directories(disciplines() / "Bare");
    EXPECT_EQ(0x8000, disciplineFile_copy("Copy", "Bare"));
    EXPECT_FALSE(present("Copy"));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INFO, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ("WARNING: The discipline named '" + (disciplines() / "Bare.cfg").string() + "' could not be found.",
              boxTexts()[0]);
    // Gives the source folder some content, so that the copy is seen to take the folder's files as
    // well as the .cfg beside it.
    std::ofstream(disciplines() / "Roads" / "Kerbs.dict") << "kerbs";
    ASSERT_EQ(0, disciplineFile_copy("Streets", "Roads"));
    EXPECT_EQ("kerbs", testSupport::readFile(disciplines() / "Streets" / "Kerbs.dict"));
    EXPECT_EQ("# Roads\n", testSupport::readFile(disciplines() / "Streets.cfg"));
}

// Three renames of Roads: to its own name, to a name whose folder exists, and to a name for which
// just the .cfg exists.
TEST_F(DisciplineFiles, RenamingAFolderToATakenNameRenamesNothingAndTheCfgStaysWhenTaken)
{
    // A writable buffer, because a successful rename stores the new name in it, as the check for
    // Lanes shows.
    char name[256] = "Roads";
    answerName(u"Roads");
    // Entering the unchanged name counts as success without a warning, although a folder of that
    // name naturally exists.
    EXPECT_EQ(0, disciplineFile_rename(name, "Roads", 0, 1));
    EXPECT_EQ(0, dgnhost_messageBoxCount());

    answerName(u"Roadways");
    // The warning asks for another name, so it needs an answer of its own. Cancel makes the call
    // give up with 0x8000 and leaves the folder and its .cfg in place.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(0x8000, disciplineFile_rename(name, "Roads", 0, 1));
    EXPECT_EQ(alreadyExistsFor((disciplines() / "Roadways").string()), boxTexts().at(0));
    EXPECT_TRUE(present("Roads") && present("Roads.cfg"));

    // With Lanes.cfg present but no Lanes folder, the folder is renamed and Roads.cfg stays
    // behind, because moving it would overwrite the other file.
    std::ofstream(disciplines() / "Lanes.cfg") << "# lanes\n";
    answerName(u"Lanes");
    ASSERT_EQ(0, disciplineFile_rename(name, "Roads", 0, 1));
    EXPECT_STREQ("Lanes", name);
    EXPECT_TRUE(present("Lanes"));
    EXPECT_FALSE(present("Roads"));
    EXPECT_EQ("# Roads\n", testSupport::readFile(disciplines() / "Roads.cfg"));
    EXPECT_EQ("# lanes\n", testSupport::readFile(disciplines() / "Lanes.cfg"));
}

// Covers both kinds of delete: a File DSN, which merely loses its extension, and a folder, which
// is removed from disk.
TEST_F(DisciplineFiles, DeletingAFileDsnRenamesItAndAFolderRemovesItsConfiguration)
{
    std::filesystem::path dsns = dir.path() / "dsn";
    std::filesystem::create_directories(dsns);
    std::ofstream(dsns / "Survey.dsn") << "[ODBC]\nDRIVER=SQLite3\n";
    // A second DSN in the same folder, which has to survive the deletion of Survey.
    std::ofstream(dsns / "Other.dsn") << "[ODBC]\n";
    // Puts the folder on the list of File DSN folders, so that the bare name Survey can be found
    // as Survey.dsn.
    tlStringDynamic_listAppendExt(&gSettings.config.lists.pFileDsnDir, u";", nullptr, false,
                                  wide(dsns.string() + "/").c_str());
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    ASSERT_EQ(0, disciplineFile_delete("Example", "Survey", 0, 0, true));
    EXPECT_TRUE(std::filesystem::exists(dsns / "Survey.renamed"));
    EXPECT_FALSE(std::filesystem::exists(dsns / "Survey.dsn"));
    EXPECT_TRUE(std::filesystem::exists(dsns / "Other.dsn"));
    EXPECT_EQ("This will remove the File DSN: 'Survey' from the list of available disciplines for the Standard "
              "'Example'. The database pointed to by this File DSN and all feature tables it contains will be left "
              "intact.\n\nDo you wish to continue?",
              boxTexts().at(0));

    // The one file in the folder accounts for the "1 files in 1 folders" in the report. Roads.cfg
    // is removed too but is not part of that count.
    std::ofstream(disciplines() / "Roads" / "Kerbs.dict") << "kerbs";
    ASSERT_EQ(0, disciplineFile_delete("Example", "Roads", 0, 1, false));
    EXPECT_FALSE(present("Roads"));
    EXPECT_FALSE(present("Roads.cfg"));
    EXPECT_EQ("Removed 1 files in 1 folders in discipline 'Roads'.", boxTexts().back());
    // ".." would lead to the parent of the disciplines folder, so the name must be refused before
    // anything is removed.
    EXPECT_EQ(0x8000, disciplineFile_delete("Example", "..", 0, 1, false));
    EXPECT_TRUE(std::filesystem::exists(disciplines()));
}

// Four files are reported in dialog 137 and five in dialog 136, so the change between the boxes
// lies between these two counts.
TEST_F(DisciplineFiles, ImportedDictionariesAreReportedInTheSmallOrTheLargeBox)
{
    std::filesystem::path incoming = dir.path() / "incoming";
    std::filesystem::create_directories(incoming);
    StringList* files = mdlStringList_create(0, 1);
    for (int i = 1; i <= 5; ++i) {
        std::string name = "T" + std::to_string(i) + ".dict";
        std::ofstream(incoming / name) << "t";
        int index = -1;
        // A member is inserted first and filled in afterwards; the insertion delivers the index
        // that the next call needs.
        mdlStringList_insertMember(&index, files, -1, 1);
        mdlStringList_setMember(files, index, wide((incoming / name).string()).c_str(), nullptr);
        // Imports while the list holds T1 to T4, then lets it grow. The later import meets those
        // four files again and still reports 5 of 5, so a file already present counts as imported.
        if (i == 4) {
            ASSERT_EQ(0, disciplineFile_importDICTStringList(files));
            EXPECT_EQ(137, dgnhost_getDialogRuns().back().dialogId);
        }
    }
    ASSERT_EQ(0, disciplineFile_importDICTStringList(files));
    EXPECT_EQ(136, dgnhost_getDialogRuns().back().dialogId);
    std::string text = utf8(disciplineFile_lastImportText());
    // rfind with start position 0 can match nowhere but at the beginning, so this compares a
    // prefix and leaves the file names after it open.
    EXPECT_EQ(0u, text.rfind("Trelvamond successfully imported: 5 of 5 files \ninto the Discipline: 'Roads'.\n\n"
                             "Imported files:\n\"",
                             0))
        << text;
    EXPECT_TRUE(std::filesystem::exists(disciplines() / "Roads" / "T5.dict"));
    mdlStringList_destroy(files);

    // A list whose sole file does not exist yields 0x8000 and a plain message in place of a
    // report.
    StringList* missing = mdlStringList_create(0, 1);
    int index = -1;
    mdlStringList_insertMember(&index, missing, -1, 1);
    mdlStringList_setMember(missing, index, wide((incoming / "none.dict").string()).c_str(), nullptr);
    EXPECT_EQ(0x8000, disciplineFile_importDICTStringList(missing));
    EXPECT_EQ("Trelvamond did not import anything.", boxTexts().back());
    mdlStringList_destroy(missing);
}

// Having nothing to convert is a success: the target folder is created and stays empty.
TEST_F(DisciplineFiles, ConvertingADatabaseWithoutTablesMakesAnEmptyFolder)
{
    std::string file = dbtest::folder() + "/convertEmpty.sqlite";
    // Removes a database left by an earlier run, whose tables would break the test. A missing file
    // is fine, so the result is ignored.
    std::remove(file.c_str());
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    TChar active[256] = {};
    // Passing the name of the attached database lets the conversion use that connection, so no
    // File DSN is given.
    tlDB_getActiveDatabase(active);
    std::u16string target = wide((disciplines() / "Converted").string() + "/");
    EXPECT_EQ(0, disciplineConvert_fromDatabase(active, nullptr, target.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(disciplines() / "Converted"));
    EXPECT_TRUE(std::filesystem::is_empty(disciplines() / "Converted"));
    tlDBWin_disconnectDatabase();
}

// A round trip: features are stored in database tables, converted to files and loaded again, and
// must come back with the same names in the same order.
TEST_F(DisciplineFiles, ConvertingADatabaseWritesEachTableAsADictionaryThatLoadsBack)
{
    std::string file = dbtest::folder() + "/convertTwo.sqlite";
    std::remove(file.c_str());
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    // Defined for this test alone. TearDown does not undefine it, so the test's last line does.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide(dir.str() + "/cache/").c_str(), CFGLEVEL_User);
    const std::vector<std::pair<std::string, std::vector<std::string>>> tables = {{"Roads", {"Kerb", "Verge"}},
                                                                                  {"Water", {"Pipe"}}};
    for (const auto& [table, features] : tables)
        ASSERT_NO_FATAL_FAILURE(storeTable(table, features));
    TChar active[256] = {};
    tlDB_getActiveDatabase(active);
    std::u16string target = wide((disciplines() / "Converted").string() + "/");
    ASSERT_EQ(0, disciplineConvert_fromDatabase(active, nullptr, target.c_str()));
    for (const auto& [table, features] : tables) {
        // The dictionary is named after the bare table: Table_Roads becomes Roads.DICT, with the
        // extension in capitals.
        std::filesystem::path dict = disciplines() / "Converted" / (table + ".DICT");
        ASSERT_TRUE(std::filesystem::exists(dict)) << table;
        TLLIB_SYMBOLOGYFEATURE* root = featureTable_createList(wide(table).c_str());
        ASSERT_EQ(0, fDict_loadDictionary(root, 0, wide(dict.string()).c_str(), 0, 0, 0));
        std::vector<std::string> names;
        for (TLLIB_SYMBOLOGYFEATURE* f = root->firstChild; f; f = f->next)
            names.push_back(f->settings.name);
        EXPECT_EQ(features, names) << table;
        featureTable_destroyList(&root);
    }
    tlDBWin_disconnectDatabase();
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}

// Converting a database discipline that is not the attached database: the
// data source is attached through its File DSN (the ".dsn" path as the File
// DSN list, as the File DSN import hands it over) and its tables are written.
TEST_F(DisciplineFiles, ConvertingADatabaseThatIsNotAttachedAttachesItThroughItsFileDsn)
{
    std::string survey = dbtest::newDatabase("convertSurvey.sqlite");
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(survey).c_str()));
    // Kerbs goes into the survey database because that one is attached at this moment. The next
    // attach moves the connection to a database without this table.
    ASSERT_NO_FATAL_FAILURE(storeTable("Kerbs", {"Kerb", "Drop kerb"}));
    // Another database is the attached one when the conversion starts.
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(dbtest::newDatabase("convertOther.sqlite")).c_str()));
    std::filesystem::path dsns = dir.path() / "dsn";
    std::filesystem::create_directories(dsns);
    // The DSN names the same file that was filled above, so finding Kerbs later proves that the
    // conversion went through it.
    std::ofstream(dsns / "Survey.dsn") << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << survey << "\n";
    mdlSystem_defineCfgVar(u"TRELVAMOND_CACHE_DIR", wide(dir.str() + "/cache/").c_str(), CFGLEVEL_User);

    std::u16string target = wide((disciplines() / "Survey").string() + "/");
    EXPECT_EQ(0,
              disciplineConvert_fromDatabase(u"Survey", wide((dsns / "Survey.dsn").string()).c_str(), target.c_str()));
    EXPECT_EQ((std::vector<std::string>{"Kerb", "Drop kerb"}), convertedFeatures("Survey", "Kerbs"));
    TChar active[256] = {};
    // The conversion leaves its source attached; the database that was attached before is not
    // brought back.
    ASSERT_EQ(0, tlDB_getActiveDatabase(active));
    EXPECT_EQ(u"Survey", std::u16string(active));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    tlDBWin_disconnectDatabase();
    mdlSystem_deleteCfgVar(u"TRELVAMOND_CACHE_DIR");
}
