// The connect dialog driven headless: the login dialog's lists and items,
// its answers (OK, Cancel, Disconnect) and the lists of disciplines and
// standards behind its combo boxes.
#include "dialogFixture.h"
#include "disciplineFile.h"
#include "disciplines.h"
#include "loginDialog.h"
#include "mdlCommandQueueDriver.h"
#include "mdlStringList.h"
#include "msDialogDriver.h"
#include "msOutputDriver.h"
#include "server.h"
#include "standard.h"
#include "standardKeyin.h"

namespace {

// Answers are scripted before the dialog opens: the dgnhost_script calls line up steps, and
// server_openConnectDialog then consumes them in order while it runs the dialog. A test must
// therefore script its steps first and check results after the call, or copy what it needs out of
// the open dialog in an inspect step.
class ConnectDialog : public DialogFixture
{
protected:
    // The user types the name and password and presses OK.
    static void typeLogin(const char16_t* user, const char16_t* password)
    {
        dgnhost_scriptSetValue(LOGINDIALOG_ID, DITEM_Text, 36211, user);
        dgnhost_scriptSetValue(LOGINDIALOG_ID, DITEM_Text, 36212, password);
        // The button comes last because OK stays disabled until a password has been typed.
        dgnhost_scriptPressButton(LOGINDIALOG_ID, DITEM_PushButton, -3);
    }
};

TEST_F(ConnectDialog, LogsInWithTheTypedUserAndQueuesTheToolBox)
{
    users({profile("ann", USERPRIV_CONFORM, "pw", "Ann Example")});
    std::u16string shownDiscipline;
    // This step is scripted ahead of typeLogin, so it reads the combo box as the dialog opens,
    // before a name is entered. The lambda writes to a local by reference, which works because the
    // dialog runs within this test body.
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        shownDiscipline = dgnhost_itemShownText(dialog, DITEM_ComboBox, 38039);
    });
    typeLogin(u"ann", u"pw");
    EXPECT_EQ(server_openConnectDialog(), 0);
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_EQ(shownDiscipline, u"Roads");  // the first discipline when none was chosen
    EXPECT_STREQ(gSettings.Discipline, "Roads");
    // back() on an empty vector is undefined, so the test has to stop here if no message was
    // written.
    ASSERT_FALSE(messageCentre().empty());
    EXPECT_EQ(messageCentre().back(), u"Ann Example logged into discipline: 'Roads'");
    // The count is asserted because the next two lines read entry 0 of the queue.
    ASSERT_EQ(dgnhost_commandQueueCount(), 1);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->commandNumber, 0x031a0100u);
    EXPECT_EQ(dgnhost_getQueuedCommand(0)->argument, u"-1");
    // The password is not kept without the store-password switch.
    EXPECT_STREQ(gSettings.cPasswordA, "");
    EXPECT_STREQ(gSettings.DummyPassword, "");
}

TEST_F(ConnectDialog, AFailedLoginShowsTheDialogAgainAndCancelEndsIt)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    // Two full logins are scripted for one call of server_openConnectDialog. The first run takes
    // the wrong password and fails, the second takes the right one, so the call returns 0 after
    // two dialog runs.
    typeLogin(u"ann", u"wrong");
    typeLogin(u"ann", u"pw");
    EXPECT_EQ(server_openConnectDialog(), 0);
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 2u);
    // The failed login is reported in message box -97. at() throws when no box was shown, which
    // gives a test failure rather than a read past the end.
    EXPECT_EQ(boxes().at(0).boxId, -97);

    // The logout and the cleared boxes give the second half a fresh start, so the final count of 0
    // boxes speaks for the cancelled dialog alone.
    server_disconnectDatabase();
    dgnhost_clearMessageBoxes();
    // No script left: the dialog ends as if closed, with Cancel (the logout
    // read the configuration again: the standards folder is the fixture's).
    std::u16string standards = testSupport::wide((dir.path() / "Standards").string() + "/");
    // The size is in 16-bit units: one is added for the closing zero, and the sum is doubled to
    // get bytes.
    std::memcpy(gSettings.sStandardsDir, standards.c_str(), (standards.size() + 1) * 2);
    EXPECT_EQ(server_openConnectDialog(), 0x8000);
    EXPECT_FALSE(loginDialog_loggedIn());
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(ConnectDialog, OkIsEnabledOnlyOnceAPasswordIsTyped)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    std::vector<bool> okEnabled;
    // Each call appends one state, so the vector records the button over time: on opening, after
    // the name and after the password.
    auto look = [&](MSDialog* dialog) { okEnabled.push_back(dgnhost_findItem(dialog, DITEM_PushButton, -3)->enabled); };
    dgnhost_scriptInspect(LOGINDIALOG_ID, look);
    dgnhost_scriptSetValue(LOGINDIALOG_ID, DITEM_Text, 36211, u"ann");
    dgnhost_scriptInspect(LOGINDIALOG_ID, look);
    dgnhost_scriptSetValue(LOGINDIALOG_ID, DITEM_Text, 36212, u"pw");
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        look(dialog);
        // The setting holds a mask and not the typed text: the two characters of "pw" appear as
        // two asterisks.
        EXPECT_STREQ(gSettings.DummyPassword, "**");
        EXPECT_FALSE(dgnhost_findItem(dialog, DITEM_PushButton, -8)->enabled);  // Disconnect
    });
    dgnhost_scriptCloseWindow(LOGINDIALOG_ID);
    EXPECT_EQ(server_openConnectDialog(), 0x8000);
    // The second false shows that a name alone does not enable OK.
    EXPECT_EQ(okEnabled, (std::vector<bool>{false, false, true}));
}

TEST_F(ConnectDialog, WithoutAnyStandardTheNamesBecomeUnnamed)
{
    // The folder is removed with its contents and made again empty, so the standards folder exists
    // but offers no standard to choose.
    std::filesystem::remove_all(dir.path() / "Standards");
    std::filesystem::create_directories(dir.path() / "Standards");
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    dgnhost_scriptCloseWindow(LOGINDIALOG_ID);
    EXPECT_EQ(server_openConnectDialog(), 0x8000);
    EXPECT_STREQ(gSettings.cStandardA, "(Unnamed)");
    EXPECT_STREQ(gSettings.Discipline, "(Unnamed)");
    // The standard combo found no standard: the empty-standard key-in is queued.
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03250600, 0x03150900}));
}

TEST_F(ConnectDialog, OneAllowedGroupPrefillsAnEmptyLogin)
{
    // Of the two profiles only "team" carries USERPRIV_GROUP, and no user name is set beforehand.
    // With "team" as the single name in the current group setting, the dialog can fill in the
    // login by itself.
    users({profile("ann", USERPRIV_CONFORM, "pw"), profile("team", USERPRIV_GROUP | USERPRIV_REPORTING)});
    gSettings.config.bUsersAllowGroups = 1;
    std::u16string groups = u"team";
    std::memcpy(gSettings.config.sUsersCurrentGroup, groups.c_str(), (groups.size() + 1) * 2);
    std::u16string shown;
    // Both flags start as true, so the false expected below can come only from the inspection
    // having run and found the items hidden.
    bool passwordVisible = true, userVisible = true;
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        shown = dgnhost_itemShownText(dialog, DITEM_ComboBox, 38076);
        passwordVisible = dgnhost_findItem(dialog, DITEM_Text, 36212)->visible;
        userVisible = dgnhost_findItem(dialog, DITEM_Text, 36211)->visible;
    });
    // The pre-filled group logs in without a password.
    dgnhost_scriptPressButton(LOGINDIALOG_ID, DITEM_PushButton, -3);
    EXPECT_EQ(server_openConnectDialog(), 0);
    EXPECT_EQ(shown, u"team");
    EXPECT_FALSE(passwordVisible);  // a group needs no password
    EXPECT_FALSE(userVisible);      // the group combo stands in for the name
    EXPECT_STREQ(gSettings.userProfile.login, "team");
}

TEST_F(ConnectDialog, DisconnectLogsOutAndOpensTheDialogAgain)
{
    users({profile("ann", USERPRIV_CONFORM, "pw")});
    typeLogin(u"ann", u"pw");
    // The rest of the test needs a logged-in user, so a failed login ends it here.
    ASSERT_EQ(server_openConnectDialog(), 0);
    dgnhost_resetOutput();
    // Starts false so that the inspection must run and find Disconnect as the default button for
    // the check below to pass.
    bool disconnectDefault = false;
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        disconnectDefault = dgnhost_findItem(dialog, DITEM_PushButton, -8)->isDefault;
    });
    dgnhost_scriptPressButton(LOGINDIALOG_ID, DITEM_PushButton, -8);
    // The dialog opens again after the logout; the user leaves it.
    dgnhost_scriptCloseWindow(LOGINDIALOG_ID);
    EXPECT_EQ(server_openConnectDialog(), 0x8000);
    EXPECT_TRUE(disconnectDefault);
    EXPECT_FALSE(loginDialog_loggedIn());
    // Three runs are counted over both calls: run 0 is the login, run 1 ends with action 7 through
    // Disconnect, and run 2 is the reopened dialog that the user closes. dgnhost_resetOutput
    // leaves the earlier run in the list, so the indexes count from the first login.
    ASSERT_EQ(dgnhost_getDialogRuns().size(), 3u);
    EXPECT_EQ(dgnhost_getDialogRuns()[1].lastAction, 7);
    EXPECT_EQ(dgnhost_getDialogRuns()[2].lastAction, ACTIONBUTTON_CANCEL);
    // The logout takes the current-user variable away; variableOf reports that as the text
    // "<undefined>".
    EXPECT_EQ(variableOf(u"TRELVAMOND_CURRENT_USER"), u"<undefined>");
}

TEST_F(ConnectDialog, EditInTheDisciplineListKeepsThePreviousDiscipline)
{
    users({profile("admin", USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER | USERPRIV_CONFORM, "pw")});
    std::strcpy(gSettings.User, "admin");
    // Roadways is the second discipline on purpose of the check: had the dialog fallen back to the
    // first row after "[Edit...]", the result would be Roads and the test would notice.
    std::strcpy(gSettings.Discipline, "Roadways");
    std::vector<std::u16string> rows;
    std::u16string after;
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        RawItemHdr* combo = dgnhost_findItem(dialog, DITEM_ComboBox, 38039);
        // The row names are copied into strings while the dialog is open, since the comparison
        // takes place after it has closed.
        rows = rowNames(mdlDialog_comboBoxGetListModelP(combo));
        // A failed ASSERT inside the lambda leaves the lambda and not the test, so the lines after
        // server_openConnectDialog still run.
        ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38039, 0), SUCCESS);  // "[Edit...]"
        after = dgnhost_itemShownText(dialog, DITEM_ComboBox, 38039);
    });
    dgnhost_scriptCloseWindow(LOGINDIALOG_ID);
    server_openConnectDialog();
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"[Edit...]", u"Roads", u"Roadways"}));
    EXPECT_EQ(after, u"Roadways");
    EXPECT_STREQ(gSettings.Discipline, "Roadways");
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03150100}));
}

TEST_F(ConnectDialog, StandardsListIsTheFoldersWithNewAndEditForAnAdministrator)
{
    // This adds a second standard beside the fixture's Example, so the list has two folder names
    // to show after the bracketed entries.
    std::filesystem::create_directories(dir.path() / "Standards" / "Other");
    users({profile("admin", USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER | USERPRIV_CONFORM, "pw")});
    std::strcpy(gSettings.User, "admin");
    std::vector<std::u16string> rows;
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        rows = rowNames(mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, 38040)));
        // Choosing "[New...]" asks for a new standard.
        ASSERT_EQ(dgnhost_pickComboBoxEntry(dialog, 38040, 1), SUCCESS);
    });
    dgnhost_scriptCloseWindow(LOGINDIALOG_ID);
    server_openConnectDialog();
    // The bracketed entries stand ahead of the folder names, which makes row 1 "[New...]", the row
    // picked above. Code that maps a row to a folder has to allow for these two extra rows.
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"[Edit...]", u"[New...]", u"Example", u"Other"}));
    EXPECT_EQ(queuedCommands(), (std::vector<UInt64>{0x03250100}));
}

// ---- the lists behind the combos ------------------------------------------------------------

class DisciplineList : public DialogFixture
{
protected:
    // Starts null and is handed by address to the list builders, which may be called several times
    // in one test; TearDown destroys what it holds at the end.
    ListModel* model = nullptr;
    void TearDown() override
    {
        // TearDown also runs after a failed ASSERT, so the model is released however the test body
        // ends. The null check covers a test that built no model.
        if (model)
            mdlListModel_destroy(model, true);
        DialogFixture::TearDown();
    }
    // Returns a temporary string, so folder().c_str() is valid only within the full expression of
    // the call it is passed to.
    std::string folder() const { return disciplines().string() + "/"; }
    // A File DSN file per name in a folder of its own; the ";" list of them.
    std::u16string dsns(std::initializer_list<const char*> names)
    {
        std::filesystem::create_directories(dir.path() / "dsn");
        std::string list;
        for (const char* name : names) {
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete on disk before the list is used.
            std::ofstream(dir.path() / "dsn" / (std::string(name) + ".dsn")) << "[ODBC]\nDRIVER=SQLite3\n";
            // The separator goes before each path but the first: for Survey and Roads the result
            // is ".../Survey.dsn;.../Roads.dsn", with no ";" at either end.
            list += (list.empty() ? "" : ";") + (dir.path() / "dsn" / (std::string(name) + ".dsn")).string();
        }
        return testSupport::wide(list);
    }
};

TEST_F(DisciplineList, StorageTypesFromNamesAndRows)
{
    struct Case
    {
        const char16_t* name;
        int type;
    };
    // The match is exact and case-sensitive: "Database" gives 0, while "database", the empty name
    // and, below, null fall back to 1, the native type.
    for (Case c : {Case{u"Database", 0}, Case{u"database", 1}, Case{u"Native", 1}, Case{u"", 1}})
        EXPECT_EQ(disciplines_getStorageTypeFromName(c.name), c.type) << testSupport::utf8(c.name);
    EXPECT_EQ(disciplines_getStorageTypeFromName(nullptr), 1);
    char active[256] = "";
    // No File DSN list is passed, so row 0 is a native discipline folder and its type is 1.
    ASSERT_EQ(disciplines_buildListModel(&model, folder().c_str(), "", active, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(disciplines_getStorageTypeFromListModelRow(model, 0), 1);
    // Row 5 lies past the end of the list. A missing row and a null model both give -1, which
    // differs from the two storage types 0 and 1.
    EXPECT_EQ(disciplines_getStorageTypeFromListModelRow(model, 5), -1);
    EXPECT_EQ(disciplines_getStorageTypeFromListModelRow(nullptr, 0), -1);
}

TEST_F(DisciplineList, NativeFoldersThenFileDsnsAndTheActiveRow)
{
    struct Case
    {
        // A case gives the name active on entry, the lock list and the native switch, then the
        // expected rows, the name written back and its storage type.
        const char* name;
        const char* active;
        const char* lock;
        bool natives;
        std::vector<std::u16string> rows;
        const char* activeAfter;
        int type;
    };
    // Native folders come first, then the File DSNs. Roads exists as both, so it is listed twice
    // and only the type tells which one was taken: "roads" matches the native row without regard
    // to case, gives type 1 and keeps the caller's spelling. "Gone" matches nothing and is
    // replaced by the first row, or by Survey when the lock list leaves just that.
    const Case cases[] = {
        {"no active name: the first row", "", "", true, {u"Roads", u"Roadways", u"Survey", u"Roads"}, "Roads", 1},
        {"a listed database row", "Survey", "", true, {u"Roads", u"Roadways", u"Survey", u"Roads"}, "Survey", 0},
        {"native wins over a File DSN", "roads", "", true, {u"Roads", u"Roadways", u"Survey", u"Roads"}, "roads", 1},
        {"an unlisted name: the first row", "Gone", "", true, {u"Roads", u"Roadways", u"Survey", u"Roads"}, "Roads", 1},
        {"the lock list filters both parts", "Gone", "Survey", true, {u"Survey"}, "Survey", 0},
        {"natives switched off", "", "", false, {u"Survey", u"Roads"}, "Survey", 0},
    };
    // Survey is passed before Roads, and the expected rows keep that order: the File DSN part
    // follows the given list and is not sorted.
    std::u16string list = dsns({"Survey", "Roads"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gSettings.config.bDisciplinesEnabled = c.natives;
        // The builder writes the chosen name back into this buffer, so each case needs its own
        // fresh copy.
        char active[256] = {};
        std::strcpy(active, c.active);
        // -5 is no storage type and also not the -1 of a missing row, so a type that was never
        // written would show up.
        int type = -5;
        // The same model pointer is passed in each round. The exact row comparison therefore also
        // checks that no rows of the previous case stay behind.
        ASSERT_EQ(disciplines_buildListModel(&model, folder().c_str(), c.lock, active, &type, nullptr, list.c_str()),
                  0);
        EXPECT_EQ(rowNames(model), c.rows);
        EXPECT_STREQ(active, c.activeAfter);
        EXPECT_EQ(type, c.type);
    }
    // The model still holds the last case, where natives are switched off, so column 1 reads
    // "Database" for both rows.
    EXPECT_EQ(rowNames(model, 1), (std::vector<std::u16string>{u"Database", u"Database"}));
}

TEST_F(DisciplineList, LockListAndSingleRows)
{
    // The folder is made again without its disciplines, so the one row expected below cannot come
    // from a folder.
    std::filesystem::remove_all(disciplines());
    std::filesystem::create_directories(disciplines());
    // This name is not in the list; the build overwrites it with Roadways, the single row.
    char active[256] = "Elsewhere";
    int type = -5;
    // No discipline folder: the lock list's one name is the native row, and
    // a single row becomes active.
    ASSERT_EQ(disciplines_buildListModel(&model, folder().c_str(), "Roadways", active, &type, nullptr, nullptr), 0);
    EXPECT_EQ(rowNames(model), (std::vector<std::u16string>{u"Roadways"}));
    EXPECT_EQ(rowNames(model, 1), (std::vector<std::u16string>{u"Native"}));
    EXPECT_STREQ(active, "Roadways");
    EXPECT_EQ(type, 1);
    // The build's steps are logged in their own section.
    std::string log = generalLog();
    // The log quotes 'Elsewhere', the active name as it was on entry, even though the build then
    // replaces it in the caller's buffer.
    EXPECT_NE(log.find("1) Build discipline ListModel with locked discipline: 'Roadways', active: 'Elsewhere'"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Discipline ListModel row count: 1"), std::string::npos);
}

TEST_F(DisciplineList, BothKindsSwitchedOffIsAnError)
{
    // Either switch alone still leaves one kind to list, so both have to be off to reach the
    // error. The call then fails, leaves no rows and shows a single message box.
    gSettings.config.bDisciplinesEnabled = 0;
    gSettings.config.bDatabasesEnabled = 0;
    EXPECT_EQ(disciplines_buildListModel(&model, folder().c_str(), "", nullptr, nullptr, nullptr, nullptr), 0x8000);
    EXPECT_EQ(mdlListModel_getRowCount(model), 0);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(boxes()[0].boxId, -119);
    EXPECT_EQ(boxes()[0].text,
              u"Both disciplines and databases have been disabled in the active configuration. At least one of the "
              u"following variables should be set to '1':\n_TRELVAMOND_DISCIPLINES_ENABLED\n"
              u"_TRELVAMOND_DATABASES_ENABLED\n\nPlease check your global configuration file and restart MicroStion.");
}

TEST_F(DisciplineList, StandardsOfTheFolder)
{
    std::u16string standards = testSupport::wide((dir.path() / "Standards").string());
    char selected[256] = "";
    int rows = 0;
    ASSERT_EQ(standard_buildListModel(&model, standards.c_str(), nullptr, selected, &rows), 0);
    EXPECT_EQ(rows, 1);
    EXPECT_STREQ(selected, "Example");  // one standard: selected
    std::filesystem::create_directories(dir.path() / "Standards" / "Alpha");
    std::strcpy(selected, "Missing");
    // Alpha now sorts ahead of Example, so the fallback for the unknown name "Missing" moves to
    // Alpha.
    ASSERT_EQ(standard_buildListModel(&model, standards.c_str(), nullptr, selected, &rows), 0);
    EXPECT_EQ(rowNames(model), (std::vector<std::u16string>{u"Alpha", u"Example"}));
    EXPECT_STREQ(selected, "Alpha");  // not a standard: the first one
    std::strcpy(selected, "example");
    // The third argument works the other way round from the lock list of
    // disciplines_buildListModel: the standard named here is left out, so passing "Alpha" leaves
    // Example as the only row.
    ASSERT_EQ(standard_buildListModel(&model, standards.c_str(), "Alpha", selected, &rows), 0);
    EXPECT_EQ(rowNames(model), (std::vector<std::u16string>{u"Example"}));
    EXPECT_EQ(mdlListCell_getFontIndex(mdlListModel_getCellAtIndexes(model, 0, 0)), 3);
}

}  // namespace

namespace {

// Sets up the state in which the offer appears: the active discipline Roads has no Roads.cfg, the
// user is an administrator, and a global configuration file exists. The tests then take one
// condition away or script different answers.
class DisciplineConfigOffer : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        std::filesystem::remove(disciplines() / "Roads.cfg");
        std::u16string folder = testSupport::wide(disciplines().string() + "/");
        std::memcpy(gSettings.config.sDisciplinesDir, folder.c_str(), (folder.size() + 1) * 2);
        std::strcpy(gSettings.Discipline, "Roads");
        // This one line is the whole default configuration, which the copying test expects to find
        // unchanged in the new file.
        std::ofstream(dir.path() / "Global.cfg") << "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n";
        define("_TRELVAMOND_CONFIG_FILE", (dir.path() / "Global.cfg").string());
        gSettings.userProfile.privileges = USERPRIV_ADMINISTRATOR;
    }
    std::string created() const { return testSupport::readFile(disciplines() / "Roads.cfg"); }
};

TEST_F(DisciplineConfigOffer, OnlyAnAdministratorIsOfferedAFile)
{
    struct Case
    {
        UserPrivilege privileges;
        int promptOff;
        bool global;
    };
    // Each case breaks one condition: no administrator, the prompt switched off, no global file.
    // The last must stay last, because removing Global.cfg is not undone and would also affect the
    // cases after it.
    for (Case c : {Case{USERPRIV_CONFORM, 0, true}, Case{USERPRIV_ADMINISTRATOR, 1, true},
                   Case{USERPRIV_ADMINISTRATOR, 0, false}}) {
        gSettings.userProfile.privileges = c.privileges;
        gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig = c.promptOff;
        if (!c.global)
            std::filesystem::remove(dir.path() / "Global.cfg");
        EXPECT_EQ(disciplineFile_processCfgFile(), 0x8000);
        // Checks that no dialog was opened at all, since a result of 0x8000 alone would also fit
        // an offer that was cancelled.
        EXPECT_TRUE(dgnhost_getDialogRuns().empty());
    }
}

TEST_F(DisciplineConfigOffer, TheDefaultConfigurationIsCopied)
{
    std::u16string offer;
    // Two dialogs follow each other and both are scripted under id 0, so the order of the steps
    // decides which dialog gets them. The inspection and the first press answer the offer; the
    // radio button and the second press answer the choice of how to create the file.
    dgnhost_scriptInspect(0, [&](MSDialog* dialog) { offer = dgnhost_itemShownText(dialog, DITEM_MLText, 59300); });
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);  // create one
    dgnhost_scriptSetValue(0, DITEM_RadioButton, 59402, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    EXPECT_EQ(disciplineFile_processCfgFile(), 0);
    EXPECT_EQ(offer,
              u"WARNING: The discipline 'Roads' does not have a configuration file to load.\n\nAs of v8.1, Trelvamond "
              u"can automatically load a configuration file specific for each discipline. This allows the user to "
              u"load different discipline-specific settings without having to switch workspaces.\n\nDo you wish to "
              u"automatically create one now?");
    EXPECT_EQ(created(), "_TRELVAMOND_USERS_ALLOW_GROUPS = 1\n");
}

TEST_F(DisciplineConfigOffer, TheActiveConfigurationIsWrittenWithoutTheExcludedVariables)
{
    // Four variables probe the filter. The report mode is expected in the file, as is the config
    // file variable from SetUp; the server version and the disciplines folder are left out despite
    // their prefix, and OTHER_VARIABLE lacks the prefix.
    define("_TRELVAMOND_REPORT_MODE", "2");
    define("_TRELVAMOND_SERVER_VERSION", "8.01.77");
    define("_TRELVAMOND_DISCIPLINES_DIR", "/elsewhere/");
    define("OTHER_VARIABLE", "x");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);  // choice 0 is preselected
    EXPECT_EQ(disciplineFile_processCfgFile(), 0);
    std::string file = created();
    EXPECT_NE(file.find("_TRELVAMOND_REPORT_MODE"), std::string::npos) << file;
    EXPECT_NE(file.find("_TRELVAMOND_CONFIG_FILE"), std::string::npos) << file;
    for (const char* excluded : {"_TRELVAMOND_SERVER_VERSION", "_TRELVAMOND_DISCIPLINES_DIR", "OTHER_VARIABLE"})
        EXPECT_EQ(file.find(excluded), std::string::npos) << excluded;
}

TEST_F(DisciplineConfigOffer, CancelCreatesNothingAndDoNotShowAgainIsKept)
{
    // The toggle is set in the first dialog, before the offer is accepted. Its setting is kept
    // even though the second dialog is cancelled and no file is written.
    dgnhost_scriptSetValue(0, DITEM_ToggleButton, 59600, u"1");
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60000);
    dgnhost_scriptPressButton(0, DITEM_PushButton, 60001);  // the way of creating it is cancelled
    EXPECT_EQ(disciplineFile_processCfgFile(), 0x8000);
    EXPECT_FALSE(std::filesystem::exists(disciplines() / "Roads.cfg"));
    EXPECT_EQ(gSettings.dialog.prompts.disabled.iCreateNewDisciplineConfig, 1);
}

}  // namespace

namespace {

TEST_F(DisciplineList, DataSourceNamesOfFileDsns)
{
    std::u16string list = dsns({"Survey", "Roads"});
    std::u16string pattern = testSupport::wide((dir.path() / "dsn" / "*.dsn").string());
    StringList* names = nullptr;
    // The names come back without folder and extension, and in the order Roads, Survey although
    // Survey was created first.
    ASSERT_EQ(server_createDSNStringList(&names, pattern.c_str(), u"Trelvamond Demo"), 0);
    std::vector<std::u16string> found;
    for (int i = 0; i < mdlStringList_size(names); ++i) {
        const WChar* text = nullptr;
        mdlStringList_getMember(&text, nullptr, names, i);
        found.push_back(text);
    }
    EXPECT_EQ(found, (std::vector<std::u16string>{u"Roads", u"Survey"}));
    // Nothing found into the existing list fails; into no list, the default name.
    std::u16string none = testSupport::wide((dir.path() / "none" / "*.dsn").string());
    // names still points to the list from the first search, and that makes the difference: with an
    // existing list an empty search fails, while with a null pointer the default name is put into
    // a new list.
    EXPECT_EQ(server_createDSNStringList(&names, none.c_str(), u"Trelvamond Demo"), 0x8000);
    mdlStringList_destroy(names);
    // Destroying the list does not clear this pointer for the next call, which needs null to
    // create a new list.
    names = nullptr;
    ASSERT_EQ(server_createDSNStringList(&names, none.c_str(), u"Trelvamond Demo"), 0);
    // Asserted because member 0 is read next.
    ASSERT_EQ(mdlStringList_size(names), 1);
    const WChar* only = nullptr;
    mdlStringList_getMember(&only, nullptr, names, 0);
    EXPECT_EQ(std::u16string(only), u"Trelvamond Demo");
    // An empty pattern fails too. The list from the call before is still held here and is
    // destroyed on the next line.
    EXPECT_EQ(server_createDSNStringList(&names, u"", u"x"), 0x8000);
    mdlStringList_destroy(names);
}

TEST_F(DisciplineList, MakingAStandardActive)
{
    // create_directories makes the missing parents as well, so this one call creates the standard,
    // its Disciplines folder and one discipline in it.
    std::filesystem::create_directories(dir.path() / "Standards" / "Other" / "Disciplines" / "Rail");
    ASSERT_EQ(standard_setActive("Other"), 0);
    EXPECT_STREQ(gSettings.cStandardA, "Other");
    EXPECT_EQ(variableOf(u"TRELVAMOND_STANDARD_NAME"), u"Other");
    // The disciplines folder follows the standard.
    EXPECT_EQ(std::u16string(gSettings.config.sDisciplinesDir),
              testSupport::wide((dir.path() / "Standards").string() + "/Other/Disciplines/"));
    // The list entry "[New...]" is accepted with 0 but does not become the standard: the name
    // variable stays at Other. An empty name is refused with 0x8000.
    ASSERT_EQ(standard_setActive("[New...]"), 0);
    EXPECT_EQ(variableOf(u"TRELVAMOND_STANDARD_NAME"), u"Other");
    EXPECT_EQ(standard_setActive(""), 0x8000);
}

}  // namespace

namespace {

// The hidden data-source combo lists the File DSNs of the configured
// folders; the signing dialog's reason is kept for the signing.
TEST_F(ConnectDialog, TheHiddenDataSourceComboListsTheFileDsns)
{
    std::filesystem::create_directories(dir.path() / "dsn");
    // notes.txt lies in the same folder and must not turn up in the combo box, which shows that
    // the extension is checked.
    for (const char* name : {"Roads.dsn", "Rails.dsn", "notes.txt"})
        std::ofstream(dir.path() / "dsn" / name) << "[ODBC]\n";
    define("_TRELVAMOND_FILEDSN_DIR", (dir.path() / "dsn").string());
    std::vector<std::u16string> names;
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        StringList* list =
            mdlDialog_comboBoxGetStrListP(mdlDialog_itemGetByTypeAndId(dialog, DITEM_ComboBox, 38016, 0)->rawItemP);
        // If the combo box has no list the loop is skipped and names stays empty, so the test
        // fails at the comparison and does not read through a null pointer.
        for (int i = 0; list && i < mdlStringList_size(list); ++i) {
            const WChar* text = nullptr;
            mdlStringList_getMember(&text, nullptr, list, i);
            names.push_back(text);
        }
    });
    // No closing step is scripted, so the dialog ends as if the user had closed it once the
    // inspection is done.
    server_openConnectDialog();
    // Sorted first so that the check does not depend on the order in which the folder is read.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Rails", u"Roads"}));
}

TEST_F(ConnectDialog, TheSigningReasonIsKeptAsNarrowTextOfAtMost255Bytes)
{
    // The dialog is defined here with just the reason field and opened directly, so the test needs
    // neither a login nor the connect dialog.
    const DialogItemDefinition items[] = {{DITEM_Text, 40408, nullptr, nullptr, 6, 6, 200, 12, 41014, 0, 0}};
    ASSERT_EQ(dgnhost_defineDialog(57, u"Sign Drawing", items, 1), SUCCESS);
    MSDialog* dialog = mdlDialog_open(nullptr, 57);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_Text, 40408, u"Issued for tender"), SUCCESS);
    EXPECT_STREQ(loginDialog_signingComment(), "Issued for tender");
    // 300 characters are set and 255 are expected back, so longer text is cut and not rejected.
    // The new text also replaces the earlier reason.
    ASSERT_EQ(dgnhost_setItemValue(dialog, DITEM_Text, 40408, std::u16string(300, u'x').c_str()), SUCCESS);
    EXPECT_EQ(std::string(loginDialog_signingComment()), std::string(255, 'x'));
    mdlDialog_close(dialog);
}

}  // namespace
