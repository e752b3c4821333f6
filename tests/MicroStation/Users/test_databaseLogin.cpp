// Logging in to a feature-table database through a File DSN of the SQLite
// driver: the message centre, the platform-version table in SQL and the
// connect dialog's discipline name.
#include <fstream>

#include "dialogFixture.h"
#include "loginDialog.h"
#include "msDialogDriver.h"
#include "server.h"
#include "tlDB.h"
#include "tlDBUtils.h"
#include "usersLogin.h"

namespace {

class DatabaseLogin : public DialogFixture
{
protected:
    std::u16string dsnList;

    void SetUp() override
    {
        DialogFixture::SetUp();
        std::filesystem::create_directories(dir.path() / "dsn");
        writeDsn("Survey", (dir.path() / "survey.db").string());
        dsnList = testSupport::wide((dir.path() / "dsn" / "*.dsn").string());
        gSettings.Type = StorageMode_Database;
        users({profile("admin", USERPRIV_ADMINISTRATOR | USERPRIV_USER_MANAGER, "pw", "Ada Min"),
               profile("ann", USERPRIV_CONFORM, "pw", "Ann Example")});
    }

    void TearDown() override
    {
        server_disconnectDatabase();
        DialogFixture::TearDown();
    }

    void writeDsn(const char* name, const std::string& database)
    {
        std::ofstream(dir.path() / "dsn" / (std::string(name) + ".dsn"))
            << "[ODBC]\nDRIVER=SQLite3\nDatabase=" << database << "\n";
    }

    int login(const char* user, const char* database = "Survey")
    {
        server_disconnectDatabase();
        return users_login(user, UsersCredential{UsersCredential::Password, "pw"}, database, "", dsnList.c_str(), false,
                           false, false, false);
    }

    // Report_Number and Installed_Version of every row, in order.
    static std::vector<std::pair<int, std::u16string>> versionRows()
    {
        std::vector<std::pair<int, std::u16string>> rows;
        UInt16 cursor = 0;
        if (tlDB_openCursorWithID(&cursor, u"SELECT * FROM RVM_Version ORDER BY Report_Number ASC") != 0)
            return rows;
        MS_sqlda row{};
        while (tlDB_fetchRowByID(&row, cursor) == 0) {
            TChar version[256] = {};
            tlDBUtils_getSqlColumnString(&row, u"Installed_Version", version);
            rows.emplace_back(tlDBUtils_getSqlColumnInt(&row, u"Report_Number"), version);
        }
        tlDB_freeSQLDADescriptor(&row);
        tlDB_closeCursorByID(cursor);
        return rows;
    }
};

TEST_F(DatabaseLogin, AFileDsnLoginAnnouncesItselfAndCreatesTheVersionTable)
{
    ASSERT_EQ(login("ann"), 0);
    EXPECT_TRUE(loginDialog_loggedIn());
    EXPECT_EQ(gSettings.biDatabaseLogin, 1);
    EXPECT_EQ(messageCentre().back(), u"Ann Example connected to database: 'Survey'");
    EXPECT_EQ(variableOf(u"TRELVAMOND_CURRENT_DATABASE"), u"Survey");
    EXPECT_EQ(versionRows(), (std::vector<std::pair<int, std::u16string>>{{1, u"8.01.77"}}));
    MS_sqlda columns{};
    ASSERT_EQ(tlDB_describeTable(&columns, u"RVM_Version"), 0);
    for (const char16_t* column : {u"Report_Number", u"User_Name", u"Action_Date", u"Installed_Version", u"MS_Version"})
        EXPECT_TRUE(tlDBUtils_findSqlColumnName(&columns, column)) << testSupport::utf8(column);
    tlDB_freeSQLDADescriptor(&columns);
    // A second login adds nothing.
    ASSERT_EQ(login("admin"), 0);
    EXPECT_EQ(versionRows().size(), 1u);
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);
}

TEST_F(DatabaseLogin, AnAdministratorRecordsARevisionAndAnOldTableGainsItsColumn)
{
    ASSERT_EQ(login("ann"), 0);
    ASSERT_EQ(tlDB_processSQL(u"DROP TABLE RVM_Version"), 0);
    ASSERT_EQ(tlDB_processSQL(u"CREATE TABLE RVM_Version (Report_Number INTEGER, User_Name VARCHAR(255), "
                              u"Action_Date VARCHAR(255), Installed_Version VARCHAR(255))"),
              0);
    ASSERT_EQ(tlDB_processSQL(u"INSERT INTO RVM_Version VALUES (4, 'O''Brien', 'then', '8.01.70')"), 0);
    ASSERT_EQ(login("ann"), 0);  // a user changes nothing but the column
    EXPECT_EQ(versionRows().size(), 1u);
    MS_sqlda columns{};
    ASSERT_EQ(tlDB_describeTable(&columns, u"RVM_Version"), 0);
    EXPECT_TRUE(tlDBUtils_findSqlColumnName(&columns, u"MS_Version"));
    tlDB_freeSQLDADescriptor(&columns);

    ASSERT_EQ(login("admin"), 0);
    EXPECT_EQ(versionRows(), (std::vector<std::pair<int, std::u16string>>{{4, u"8.01.70"}, {5, u"8.01.77"}}));
    EXPECT_EQ(messageCentre().back(), u"Trelvamond has updated the current database to version 8.01.77");
}

TEST_F(DatabaseLogin, TheConnectDialogNamesTheDisciplineAfterTheDatabase)
{
    std::u16string list = dsnList;
    gSettings.config.lists.pFileDsnDir = nullptr;
    define("_TRELVAMOND_FILEDSN_DIR", testSupport::utf8(list));
    std::strcpy(gSettings.Discipline, "Survey");
    std::vector<std::u16string> rows;
    dgnhost_scriptInspect(LOGINDIALOG_ID, [&](MSDialog* dialog) {
        rows = rowNames(mdlDialog_comboBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ComboBox, 38039)));
    });
    dgnhost_scriptSetValue(LOGINDIALOG_ID, DITEM_Text, 36211, u"ann");
    dgnhost_scriptSetValue(LOGINDIALOG_ID, DITEM_Text, 36212, u"pw");
    dgnhost_scriptPressButton(LOGINDIALOG_ID, DITEM_PushButton, -3);
    ASSERT_EQ(server_openConnectDialog(), 0);
    EXPECT_EQ(rows, (std::vector<std::u16string>{u"Roads", u"Roadways", u"Survey"}));
    EXPECT_EQ(gSettings.biDatabaseLogin, 1);
    EXPECT_STREQ(gSettings.cDatabaseNameA, "Survey");
    EXPECT_STREQ(gSettings.Discipline, "Survey");
    EXPECT_EQ(messageCentre().back(), u"Ann Example connected to database: 'Survey'");
}

}  // namespace
