// The discipline manager and its key-ins: feature and reporting modes, the
// login's own discipline deleted, the settings dialog's storage type with
// its questions and the conversion offer, the new-discipline dialog's
// copy-from list, the help texts, the folder import and the File DSN
// fallback.
#include <filesystem>
#include <fstream>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "dialogFixture.h"
#include "disciplineDialog.h"
#include "disciplineKeyin.h"
#include "mdlCommandQueue.h"
#include "mdlCommandQueueDriver.h"
#include "mdlCommandTable.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlUnits.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "tlDB.h"
#include "tlDBWin.h"
#include "tlDialogMsgBox.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"

namespace {
using testSupport::utf8;
using testSupport::wide;

constexpr UInt64 CONNECT = 0x0314010000000000ULL;
constexpr UInt64 DISCONNECT = 0x0314020000000000ULL;

class Disciplines : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        dgnhost_clearMessageBoxes();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearCommandQueue();
        tlTChar_copyN(gSettings.config.sDisciplinesDir, wide(disciplines().string()).c_str(), 255);
        std::filesystem::create_directories(dir.path() / "Reports" / "Audit");
        tlTChar_copyN(gSettings.config.sReportDisciplinesDir, wide((dir.path() / "Reports").string()).c_str(), 255);
        std::strcpy(gSettings.Discipline, "Roads");
        gSettings.biDisciplineLogin = 1;
        gSettings.bGraphicsMode = 1;
        gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    }
    void TearDown() override
    {
        dgnhost_clearScript();
        dgnhost_clearCommandQueue();
        DialogFixture::TearDown();
    }
    static std::vector<std::string> boxTexts()
    {
        std::vector<std::string> out;
        for (int i = 0; i < dgnhost_messageBoxCount(); ++i)
            out.push_back(utf8(dgnhost_getMessageBox(i)->text));
        return out;
    }
    static MSDialog* manager() { return disciplineDialog_getManagerDialogP(); }
    static std::vector<std::u16string> listed()
    {
        return rowNames(mdlDialog_listBoxGetListModelP(dgnhost_findItem(manager(), DITEM_ListBox, 36811)));
    }
};

}  // namespace

TEST_F(Disciplines, TheManagerSwitchesBetweenFeatureAndReportingDisciplines)
{
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    ASSERT_NE(nullptr, manager());
    EXPECT_EQ(u"Manage Disciplines for 'Example' standard", manager()->title);
    EXPECT_EQ((std::vector<std::u16string>{u"Roads", u"Roadways"}), listed());
    EXPECT_EQ((std::vector<int>{0}), dgnhost_listSelectedRows(manager(), 36811));

    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(u"REPORT"));
    EXPECT_EQ(1, disciplineDialog_state().mode);
    EXPECT_EQ((std::vector<std::u16string>{u"Audit"}), listed());
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(u"report"));
    EXPECT_EQ(0, disciplineDialog_state().mode);
    EXPECT_EQ((std::vector<std::u16string>{u"Roads", u"Roadways"}), listed());

    // The radio buttons switch too; the save key-in leaves the manager open.
    ASSERT_EQ(SUCCESS, dgnhost_setItemValue(manager(), DITEM_RadioButton, 40170, u"1"));
    EXPECT_EQ((std::vector<std::u16string>{u"Audit"}), listed());
    cmd_trelvamond_disciplines_save(nullptr);
    EXPECT_NE(nullptr, manager());
    cmd_trelvamond_disciplines_close(nullptr);
    EXPECT_EQ(nullptr, manager());
}

TEST_F(Disciplines, DeletingTheLoginsDisciplineLogsOutAndIn)
{
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(manager(), 36811, {0}));
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    ASSERT_EQ(0, cmd_trelvamond_disciplines_delete(nullptr));
    EXPECT_FALSE(std::filesystem::exists(disciplines() / "Roads"));
    EXPECT_EQ((std::vector<std::u16string>{u"Roadways"}), listed());
    EXPECT_EQ((std::vector<UInt64>{DISCONNECT, CONNECT}), queuedCommands());
    EXPECT_STREQ("", gSettings.Discipline);
    cmd_trelvamond_disciplines_close(nullptr);
}

TEST_F(Disciplines, TheStorageTypeMarksTheSettingsChangedAndDiscardingAsks)
{
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(manager(), 36811, {1}));
    dgnhost_scriptInspect(59, [](MSDialog* dialog) {
        EXPECT_EQ(u"Settings for Discipline: 'Roadways'", dialog->title);
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, 34454)->enabled);
    });
    dgnhost_scriptSetValue(59, DITEM_RadioButton, 40155, u"1");
    dgnhost_scriptInspect(59, [](MSDialog* dialog) {
        EXPECT_TRUE(disciplineDialog_state().modified);
        EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34454)->enabled);
        EXPECT_TRUE(dgnhost_findItem(dialog, DITEM_PushButton, 34456)->enabled);
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, 34457)->enabled);
    });
    dgnhost_scriptPressButton(59, DITEM_PushButton, 34455);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    ASSERT_EQ(0, cmd_trelvamond_disciplines_edit(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_YESNOCANCEL, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ("Do you wish to save the changes before closing the window?", boxTexts()[0]);
    EXPECT_EQ(nullptr, disciplineDialog_getDialogP());
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    cmd_trelvamond_disciplines_close(nullptr);
}

TEST_F(Disciplines, ADatabaseDisciplineMadeNativeIsOfferedTheConversion)
{
    std::filesystem::path dsns = dir.path() / "dsn";
    std::filesystem::create_directories(dsns);
    std::ofstream(dsns / "Survey.dsn") << "[ODBC]\nDRIVER=SQLite3\n";
    tlStringDynamic_listAppendExt(&gSettings.config.lists.pFileDsnDir, u";", nullptr, false,
                                  wide((dsns / "*.dsn").string()).c_str());
    std::string file = dbtest::folder() + "/Survey.sqlite";
    std::remove(file.c_str());
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(dbtest::sqliteConnect(file).c_str()));
    char active[256] = {};
    tlDB_getActiveDatabaseA(active);
    ASSERT_STREQ("Survey", active);

    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    EXPECT_EQ((std::vector<std::u16string>{u"Roads", u"Roadways", u"Survey"}), listed());
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(manager(), 36811, {2}));
    dgnhost_scriptSetValue(59, DITEM_RadioButton, 40156, u"1");
    dgnhost_scriptPressButton(59, DITEM_PushButton, 34454);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    ASSERT_EQ(0, cmd_trelvamond_disciplines_edit(nullptr));
    std::vector<std::string> texts = boxTexts();
    ASSERT_EQ(2u, texts.size());
    EXPECT_EQ(0u, texts[0].rfind("This will convert from the ODBC database 'Survey' to a Trelvamond Native Data Store "
                                 "located at path:\n '",
                                 0))
        << texts[0];
    EXPECT_EQ("Conversion of ODBC database 'Survey' to Trelvamond Native format complete", texts[1]);
    EXPECT_TRUE(std::filesystem::is_directory(disciplines() / "Survey"));
    tlDBWin_disconnectDatabase();
    cmd_trelvamond_disciplines_close(nullptr);
}

TEST_F(Disciplines, TheCopyFromListStartsWithTheDefaultConfigurationAndIsHiddenForReports)
{
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(manager(), 36811, {0}));
    dgnhost_scriptInspect(98, [](MSDialog* dialog) {
        RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, 38130);
        EXPECT_TRUE(combo->visible);
        EXPECT_EQ((std::vector<std::u16string>{u"<Default Configuration>", u"Roads", u"Roadways"}),
                  rowNames(mdlDialog_comboBoxGetListModelP(combo)));
        EXPECT_EQ(u"Roads (2)", dgnhost_itemShownText(dialog, DITEM_Text, 36363));
        EXPECT_EQ(u"Roads", dgnhost_itemShownText(dialog, DITEM_ComboBox, 38130));
    });
    dgnhost_scriptPressButton(98, DITEM_PushButton, -4);
    EXPECT_EQ(0x8000, cmd_trelvamond_disciplines_new(nullptr));

    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(u"REPORT"));
    dgnhost_scriptInspect(
        98, [](MSDialog* dialog) { EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ComboBox, 38130)->visible); });
    dgnhost_scriptPressButton(98, DITEM_PushButton, -4);
    EXPECT_EQ(0x8000, cmd_trelvamond_disciplines_new(nullptr));
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    cmd_trelvamond_disciplines_close(nullptr);
}

TEST_F(Disciplines, HelpTexts)
{
    EXPECT_EQ(u"Unknown dialog item.", std::u16string(disciplineDialog_helpText(12345)));
    EXPECT_EQ(u"Read-only Trelvamond Native DataStore.", std::u16string(disciplineDialog_helpText(40157)));
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    ASSERT_EQ(SUCCESS, dgnhost_focusItem(manager(), DITEM_ListBox, 36811));
    EXPECT_EQ(u"Unknown dialog item.", dgnhost_itemShownText(manager(), DITEM_MLText, 40400));
    cmd_trelvamond_disciplines_close(nullptr);
}

TEST_F(Disciplines, AFolderInsideTheStandardsIsNotImportedAndTheFileDsnFallbackTells)
{
    dgnhost_queueFileDialogAnswer(wide((disciplines() / "Roads").string()).c_str());
    EXPECT_EQ(0x8000, cmd_trelvamond_disciplines_import_folder(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(0u, boxTexts()[0].rfind("ERROR: Cannot import Discipline from:\n '", 0));
    EXPECT_NE(std::string::npos,
              boxTexts()[0].find("'\n\nThe source path cannot be a subset of the destination path."));

    dgnhost_clearMessageBoxes();
    disciplineDialog_state().storage = 0;
    EXPECT_EQ(0x8000, cmd_trelvamond_disciplines_edit_explorefiledsn(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("There is no data source file (*.DSN) defined by the variable:\n '_TRELVAMOND_FILEDSN_DIR'\n\nTrelvamond "
              "has probably not been set up correctly. See your administrator for more information.",
              boxTexts()[0]);
}

TEST_F(Disciplines, TheWizardDoesNothingWithoutTheStandardsFolder)
{
    std::strcpy(gSettings.cStandardA, "Missing");
    EXPECT_EQ(0x8000, cmd_trelvamond_disciplines_first(nullptr));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    EXPECT_TRUE(dgnhost_getDialogRuns().empty());
}

TEST_F(Disciplines, BorderSheetFilesAreCheckedByType)
{
    std::filesystem::path v7 = dir.path() / "border.dgn";
    {
        std::string header(1544, '\0');
        header[0] = 8;
        header[1] = 9;
        header[2] = char(767 & 0xFF);
        header[3] = char(767 >> 8);
        std::ofstream(v7, std::ios::binary) << header;
    }
    std::ofstream(dir.path() / "notes.txt") << "plain text";
    DisciplineDialogState& s = disciplineDialog_state();
    s.borderKind = 0;
    std::strcpy(s.borderFile, v7.string().c_str());
    std::strcpy(s.borderModel, "Sheet");
    EXPECT_EQ(0x8000, disciplineDialog_updateCells(nullptr));
    EXPECT_STREQ("Default", s.borderModel);
    EXPECT_EQ(0, dgnhost_messageBoxCount());

    std::strcpy(s.borderFile, (dir.path() / "notes.txt").string().c_str());
    EXPECT_EQ(0x8000, disciplineDialog_updateCells(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ("WARNING: CAD File not in a recognised format:\n'" + (dir.path() / "notes.txt").string() + "'.",
              boxTexts()[0]);
}

TEST_F(Disciplines, ANewDisciplineFromTheDefaultConfigurationAsksWhenItIsMissing)
{
    std::filesystem::path global = dir.path() / "Global.cfg";
    DisciplineDialogState& s = disciplineDialog_state();
    disciplineDialog_initManager(0);
    auto answer = [](const char16_t* name) {
        dgnhost_scriptSetValue(98, DITEM_Text, 36363, name);
        dgnhost_scriptSetValue(98, DITEM_ComboBox, 38130, u"<Default Configuration>");
        dgnhost_scriptPressButton(98, DITEM_PushButton, -3);
    };
    answer(u"Water");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    char name[256] = {};
    ASSERT_EQ(0, disciplineFile_promptForNew(name, nullptr, nullptr, wide(global.string()).c_str(),
                                             gSettings.config.sDisciplinesDir, 0));
    EXPECT_STREQ("Water", name);
    EXPECT_TRUE(std::filesystem::is_directory(disciplines() / "Water"));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ("WARNING: The Default Configuration which should be located in:\n'" + global.string() +
                  "'\n\ncould not be located. Do you wish to create a new discipline with an empty configuration file?",
              boxTexts()[0]);

    std::ofstream(global) << "# global\n";
    answer(u"Power");
    ASSERT_EQ(0, disciplineFile_promptForNew(s.name, nullptr, nullptr, wide(global.string()).c_str(),
                                             gSettings.config.sDisciplinesDir, 0));
    EXPECT_EQ("# global\n", testSupport::readFile(disciplines() / "Power.cfg"));
    EXPECT_EQ(1, dgnhost_messageBoxCount());
}

TEST_F(Disciplines, TheWizardImportsTheDemoDisciplineAndRefusesFoldersOfTheStandards)
{
    std::filesystem::path server = dir.path() / "Server";
    std::filesystem::path demo =
        server / "Samples" / "Standards" / "Kelvra Software" / "Disciplines" / "Trelvamond Demo";
    std::filesystem::create_directories(demo);
    std::ofstream(demo / "Roads.dict") << "demo";
    define("TRELVAMOND_SERVER_DIR", server.string() + "/");
    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59401, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    ASSERT_EQ(0, cmd_trelvamond_disciplines_first(nullptr));
    EXPECT_EQ("demo", testSupport::readFile(disciplines() / "Trelvamond Demo" / "Roads.dict"));
    EXPECT_STREQ("Trelvamond Demo", gSettings.Discipline);

    dgnhost_scriptSetValue(TLDIALOG_MSGBOX_RADIO, DITEM_RadioButton, 59403, u"1");
    dgnhost_scriptPressButton(TLDIALOG_MSGBOX_RADIO, DITEM_PushButton, 60000);
    dgnhost_queueFileDialogAnswer(wide((disciplines() / "Roadways").string()).c_str());
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(0x8000, cmd_trelvamond_disciplines_first(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(0u, boxTexts()[0].rfind("ERROR: Cannot import Discipline from:\n '", 0));
    EXPECT_NE(std::string::npos,
              boxTexts()[0].find("The source discipline cannot already be inside the destination path."));
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    msCfgVar_undefine(u"TRELVAMOND_SERVER_DIR");
}

TEST_F(Disciplines, TheConfigurationEditorGetsTheDisciplinesFileOrOffersToCreateIt)
{
    std::filesystem::path server = dir.path() / "Server";
    std::filesystem::path global = dir.path() / "Global.cfg";
    std::ofstream(global) << "# global\n";
    std::strcpy(gSettings.userProfile.fullName, "Ann Lee");
    DisciplineDialogState& s = disciplineDialog_state();

    // Without the server folder there is no editor to run.
    std::strcpy(s.name, "Roads");
    EXPECT_EQ(0x8000, cmd_trelvamond_profile_editdisciplineconfig(nullptr));
    EXPECT_EQ(0, dgnhost_commandQueueCount());

    define("TRELVAMOND_SERVER_DIR", server.string() + "/");
    define("_TRELVAMOND_CONFIG_FILE", global.string());
    ASSERT_EQ(0, cmd_trelvamond_profile_editdisciplineconfig(nullptr));
    ASSERT_EQ(1, dgnhost_commandQueueCount());
    EXPECT_EQ(mdlCommandNumber(0x03060000), dgnhost_getQueuedCommand(0)->commandNumber);
    EXPECT_EQ("\"" + server.string() + "/bin/Kestrup.exe\" \"DEFAULT:" + global.string() +
                  "\" \"CURRENT:" + (disciplines() / "Roads.cfg").string() + "\" \"USER:Ann Lee\"",
              utf8(dgnhost_getQueuedCommand(0)->argument.c_str()));
    EXPECT_EQ(0, dgnhost_messageBoxCount());

    // A discipline without its file: the offer, declined, changes nothing.
    dgnhost_clearCommandQueue();
    std::filesystem::create_directories(disciplines() / "Water");
    std::strcpy(s.name, "Water");
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(0x8000, cmd_trelvamond_profile_editdisciplineconfig(nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Question, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ("No existing configuration file has been found for discipline: 'Water'\n\nDo you wish to create one now?",
              boxTexts()[0]);
    EXPECT_EQ(0, dgnhost_commandQueueCount());
    EXPECT_FALSE(std::filesystem::exists(disciplines() / "Water.cfg"));

    // Without the administrator's right the key-in refuses.
    dgnhost_clearMessageBoxes();
    std::strcpy(s.name, "Roads");
    gSettings.userProfile.privileges = 0;
    EXPECT_EQ(0x8000, cmd_trelvamond_profile_editdisciplineconfig(nullptr));
    EXPECT_EQ(0, dgnhost_commandQueueCount());
    msCfgVar_undefine(u"_TRELVAMOND_CONFIG_FILE");
    msCfgVar_undefine(u"TRELVAMOND_SERVER_DIR");
}

TEST_F(Disciplines, SeveralDisciplineFoldersChosenAtOnceAreEachImported)
{
    std::filesystem::path old = dir.path() / "Older";
    std::filesystem::create_directories(old / "Kerbs");
    std::filesystem::create_directories(old / "Signs");
    std::ofstream(old / "Kerbs" / "Kerbs.dict") << "kerbs";
    std::ofstream(old / "Signs" / "Signs.dict") << "signs";
    std::ofstream(old / "Signs.cfg") << "# signs\n";
    dgnhost_queueFileDialogAnswer(wide((old / "Kerbs").string() + "|" + (old / "Signs").string()).c_str());
    ASSERT_EQ(0, disciplineKeyin_importFolders(u"Select existing discipline folder to import into 'Kelvra'"));
    EXPECT_EQ("kerbs", testSupport::readFile(disciplines() / "Kerbs" / "Kerbs.dict"));
    EXPECT_EQ("signs", testSupport::readFile(disciplines() / "Signs" / "Signs.dict"));
    EXPECT_EQ("# signs\n", testSupport::readFile(disciplines() / "Signs.cfg"));
    ASSERT_EQ(2, dgnhost_messageBoxCount());
    EXPECT_EQ(0u, boxTexts()[1].rfind("Trelvamond successfully imported discipline:\n '" + (old / "Signs").string() +
                                          "'.\n\nImported dictionary files: 1\nImported configuration files: 1\n",
                                      0))
        << boxTexts()[1];
    const FileDialogRecord* record = dgnhost_getFileDialog(-1);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(FILEDIALOG_KIND_DIRECTORY, record->kind);
    EXPECT_EQ(u"Existing disciplines to import:", record->label);
}

TEST_F(Disciplines, TheUnitCombosListTheStandardUnitsAndShowTheChosenUnitsLabel)
{
    ASSERT_EQ(0, cmd_trelvamond_disciplines_manager(nullptr));
    ASSERT_EQ(SUCCESS, dgnhost_selectListRows(manager(), 36811, {1}));
    dgnhost_scriptInspect(59, [](MSDialog* dialog) {
        RawItemHdr* master = dgnhost_findItem(dialog, DITEM_ComboBox, 38041);
        ASSERT_NE(nullptr, master);
        // Stored nowhere, so shown only.
        EXPECT_FALSE(master->enabled);
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_ComboBox, 38042)->enabled);
        ListModel* units = mdlDialog_comboBoxGetListModelP(master);
        ASSERT_NE(nullptr, units);
        EXPECT_EQ(mdlUnits_standardCount(), mdlListModel_getRowCount(units));
        std::vector<std::u16string> names = rowNames(units);
        ASSERT_GE(names.size(), 2u);
        EXPECT_EQ(u"Metres", names[0]);
        EXPECT_EQ(u"Millimetres", names[1]);
        // Were they enabled, a chosen unit would bring its label.
        for (int id : {38041, 38042}) {
            RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, id);
            mdlDialog_itemSetEnabledState(dialog, combo->itemIndex, true, false);
        }
        ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_ComboBox, 38041, u"Feet"));
        ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_ComboBox, 38042, u"Inches"));
        EXPECT_STREQ("'", disciplineDialog_state().masterLabel);
        EXPECT_STREQ("\"", disciplineDialog_state().subLabel);
        EXPECT_EQ(u"'", dgnhost_itemShownText(dialog, DITEM_Text, 36369));
        // An unknown name leaves the label as it was.
        ASSERT_EQ(SUCCESS, dgnhost_setItemValue(dialog, DITEM_ComboBox, 38041, u"Cubits"));
        EXPECT_STREQ("'", disciplineDialog_state().masterLabel);
    });
    dgnhost_scriptPressButton(59, DITEM_PushButton, 34455);
    ASSERT_EQ(0, cmd_trelvamond_disciplines_edit(nullptr));
    EXPECT_EQ(0, dgnhost_pendingScriptActions());
    cmd_trelvamond_disciplines_close(nullptr);
}
