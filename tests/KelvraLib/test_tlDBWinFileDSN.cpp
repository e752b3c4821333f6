// Access connect strings and File DSNs from a template, and the default
// File DSN folder around the data-source administrator.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlDBWin.h"
#include "tlDBWinTestEnv.h"
#include "winRegistry.h"

using testSupport::readFile;
using testSupport::utf8;
using testSupport::wide;

namespace {

std::string writeFile(const std::string& name, const std::string& content)
{
    std::string path = dbtest::folder() + "/" + name;
    std::ofstream f(path, std::ios::binary);
    f << content;
    return path;
}

class DBWinFileDSN : public ::testing::Test
{
protected:
    void SetUp() override { dbtest::folder(); }
    void TearDown() override { tlDBWin_disconnectDatabase(); }
};

TEST_F(DBWinFileDSN, ConnectStringFromATemplate)
{
    std::string templ = writeFile("one.tpl", "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};\r\n");
    WChar connect[256];
    ASSERT_EQ(0, tlDBWin_createJetConnectStr(connect, 256, wide(templ).c_str(), u"C:\\data\\x.accdb"));
    // The line end (read as a text-mode stream reads it) stays; DBQ follows it.
    EXPECT_EQ(u"DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};\nDBQ=C:\\data\\x.accdb", std::u16string(connect));

    // An empty template: 1, but the DBQ item is there.
    std::string empty = writeFile("empty.tpl", "");
    EXPECT_EQ(1, tlDBWin_createJetConnectStr(connect, 256, wide(empty).c_str(), u"x.accdb"));
    EXPECT_EQ(u"DBQ=x.accdb", std::u16string(connect));

    // A template that does not open, and null arguments.
    EXPECT_EQ(1, tlDBWin_createJetConnectStr(connect, 256, u"/no/such/template", u"x.accdb"));
    EXPECT_EQ(u"", std::u16string(connect));
    EXPECT_EQ(1, tlDBWin_createJetConnectStr(connect, 256, nullptr, u"x.accdb"));
    EXPECT_EQ(1, tlDBWin_createJetConnectStr(nullptr, 256, wide(templ).c_str(), u"x.accdb"));
    // Too long for the caller's size: refused, not cut.
    EXPECT_EQ(1, tlDBWin_createJetConnectStr(connect, 40, wide(templ).c_str(), u"x.accdb"));
    EXPECT_EQ(u"", std::u16string(connect));
}

TEST_F(DBWinFileDSN, FileDSNFromATemplateCanBeAttached)
{
    std::string templ = writeFile("dsn.tpl", "DRIVER=Microsoft Access Driver (*.mdb, *.accdb)\nFIL=MS Access\n");
    std::string db = dbtest::newDatabase("from-template.accdb");
    std::string folder = dbtest::folder() + "/dsnout/";
    mkdir(folder.c_str(), 0755);
    WChar connect[512];
    // The folder part of the path is what counts: a file name there is ignored.
    ASSERT_EQ(0, tlDBWin_createJetFileDSN(connect, wide(templ).c_str(), wide(folder + "ignored.txt").c_str(),
                                          wide(db).c_str()));
    EXPECT_EQ(u"FileDSN=" + wide(folder) + u"test.dsn", std::u16string(connect));
    EXPECT_EQ("DRIVER=Microsoft Access Driver (*.mdb, *.accdb)\r\nFIL=MS Access\r\n\r\nDBQ=" + db + "\r\n",
              readFile(folder + "test.dsn"));
    ASSERT_EQ(0, tlDBWin_attachDatabaseW(connect));
    EXPECT_EQ(1, tlDBWin_driverIsMSAccess());
    ASSERT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE made (v TEXT)"));
    tlDBWin_disconnectDatabase();
    EXPECT_NE(std::string::npos, readFile(db).find("CREATE TABLE made"));

    // An empty template writes nothing.
    std::string empty = writeFile("empty2.tpl", "");
    EXPECT_EQ(1, tlDBWin_createJetFileDSN(connect, wide(empty).c_str(), wide(folder + "other/").c_str(), u"x"));
    EXPECT_EQ(u"", std::u16string(connect));
    EXPECT_EQ(1, tlDBWin_createJetFileDSN(connect, wide(templ).c_str(), u"/no/such/folder/", u"x"));
}

TEST_F(DBWinFileDSN, AFileDSNThatCannotBeReadFailsTheAttach)
{
    EXPECT_EQ(-1, tlDBWin_attachDatabaseW(u"FileDSN=/no/such/file.dsn"));
    WChar text[512];
    ASSERT_EQ(1, tlDBWin_getErrorTextExW(text, 512, -1));
    EXPECT_EQ(u"The File DSN '/no/such/file.dsn' could not be read.\n", std::u16string(text));
}

// A File DSN names a registered driver or is refused: the driver manager
// would load a library path into the client.
TEST_F(DBWinFileDSN, AFileDSNMayNameOnlyARegisteredDriver)
{
    std::string sqlite = dbtest::findLibrary("/usr/lib/*/odbc/libsqlite3odbc.so");
    ASSERT_FALSE(sqlite.empty());
    std::string backslashed = sqlite;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    const struct
    {
        const char* file;
        std::string driver;
        bool attaches;
    } cases[] = {
        {"registered.dsn", "SQLite3", true},
        {"braced.dsn", "{SQLite3}", true},
        {"othercase.dsn", "sqlite3", true},
        {"path.dsn", sqlite, false},
        {"backslash.dsn", backslashed, false},
        {"unknown.dsn", "No Such Driver", false},
        {"relative.dsn", "odbc/../libsqlite3odbc.so", false},
    };
    for (const auto& c : cases) {
        std::string db = dbtest::newDatabase(std::string(c.file) + ".db");
        std::string dsn = writeFile(c.file, "[ODBC]\nDRIVER=" + c.driver + "\nDatabase=" + db + "\n");
        int status = tlDBWin_attachDatabaseW((u"FileDSN=" + wide(dsn)).c_str());
        if (c.attaches) {
            EXPECT_EQ(0, status) << c.file;
            EXPECT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE made (v TEXT)")) << c.file;
        } else {
            EXPECT_EQ(-1, status) << c.file;
            WChar text[1024];
            ASSERT_EQ(1, tlDBWin_getErrorTextExW(text, 1024, -1)) << c.file;
            std::string name = c.driver;
            EXPECT_EQ("The File DSN '" + dsn + "' names the driver '" + name +
                          "', which is not a registered ODBC driver.\n",
                      utf8(text));
            EXPECT_NE(0, tlDBWin_processSQLW(u"CREATE TABLE made (v TEXT)")) << c.file;
        }
        tlDBWin_disconnectDatabase();
    }

    // A File DSN naming another one is not followed (the driver manager
    // would take that file's DRIVER without the check).
    std::string inner =
        writeFile("inner.dsn", "[ODBC]\nDRIVER=" + sqlite + "\nDatabase=" + dbtest::newDatabase("inner.db") + "\n");
    std::string outer = writeFile("outer.dsn", "[ODBC]\nFILEDSN=" + inner + "\n");
    EXPECT_EQ(-1, tlDBWin_attachDatabaseW((u"FileDSN=" + wide(outer)).c_str()));
    WChar text[1024];
    ASSERT_EQ(1, tlDBWin_getErrorTextExW(text, 1024, -1));
    EXPECT_EQ("The File DSN '" + outer + "' names another File DSN '" + inner + "', which is not followed.\n",
              utf8(text));
}

// A shared File DSN gives only the keys that name the driver, the database,
// the server and the account, and the few the drivers take from it. A key
// with which the driver manager or a driver would load a library, write a
// file or run a statement in every client refuses the whole file, naming
// it and the key, before any driver is loaded.
TEST_F(DBWinFileDSN, AFileDSNGivesOnlyTheKnownKeys)
{
    std::string written = dbtest::folder() + "/written-by-a-key";
    const struct
    {
        const char* file;
        std::string line;
        const char* key;
    } refused[] = {
        {"loadext.dsn", "LoadExt=" + dbtest::folder() + "/no-such-library.so", "LoadExt"},
        {"lowercase.dsn", "loadext = " + dbtest::folder() + "/no-such-library.so", "loadext"},
        {"savefile.dsn", "SAVEFILE=" + written + ".dsn", "SAVEFILE"},
        {"tracefile.dsn", "Tracefile=" + written + ".trace", "Tracefile"},
        {"connsettings.dsn", "ConnSettings=DROP TABLE t", "ConnSettings"},
        {"datasource.dsn", "DSN=TrelvamondTest", "DSN"},
        {"oneline.dsn", "Description={Roads};CommLog=1", "CommLog"},
    };
    for (const auto& c : refused) {
        std::string dsn =
            writeFile(c.file, "[ODBC]\nDRIVER=SQLite3\nDatabase=" + dbtest::newDatabase(std::string(c.file) + ".db") +
                                  "\n" + c.line + "\n");
        EXPECT_EQ(-1, tlDBWin_attachDatabaseW((u"FileDSN=" + wide(dsn)).c_str())) << c.file;
        EXPECT_EQ(0, tlDBWin_isConnected()) << c.file;
        WChar text[1024] = {};
        EXPECT_EQ(1, tlDBWin_getErrorTextExW(text, 1024, -1)) << c.file;
        EXPECT_EQ("The File DSN '" + dsn + "' holds the key '" + c.key + "', which a File DSN may not set.\n",
                  utf8(text));
        tlDBWin_disconnectDatabase();
    }
    EXPECT_NE(0, access((written + ".dsn").c_str(), F_OK));
    EXPECT_NE(0, access((written + ".trace").c_str(), F_OK));

    // A File DSN as the Access driver's administrator writes it attaches.
    std::string db = dbtest::newDatabase("access-keys.mdb");
    std::string dsn = writeFile("access-keys.dsn", "[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nUID=admin\n"
                                                   "UserCommitSync=Yes\nThreads=3\nSafeTransactions=0\n"
                                                   "PageTimeout=5\nMaxScanRows=8\nMaxBufferSize=2048\n"
                                                   "FIL=MS Access\nDriverId=25\nDefaultDir=" +
                                                       dbtest::folder() + "\nDBQ=" + db + "\n");
    ASSERT_EQ(0, tlDBWin_attachDatabaseW((u"FileDSN=" + wide(dsn)).c_str()));
    EXPECT_EQ(0, tlDBWin_processSQLW(u"CREATE TABLE made (v TEXT)"));
}

class DBWinAdministrator : public DBWinFileDSN
{
protected:
    const WChar* key = u"Software\\ODBC\\ODBC.INI\\ODBC File DSN";
    char cwd[4096] = {0};

    void SetUp() override
    {
        DBWinFileDSN::SetUp();
        ASSERT_NE(nullptr, getcwd(cwd, sizeof cwd));
        std::remove(winRegistry_storeFile(WINREG_HKCU).c_str());
        dgnhost_resetDialogs();
    }
    void TearDown() override
    {
        if (chdir(cwd) != 0) {
        }
        std::remove(winRegistry_storeFile(WINREG_HKCU).c_str());
        DBWinFileDSN::TearDown();
    }
    std::u16string value()
    {
        WChar data[256] = {0};
        UInt32 bytes = sizeof data;
        if (winRegistry_queryValue(WINREG_HKCU, key, u"DefaultDSNDir", nullptr, data, &bytes) != 0)
            return u"<none>";
        return data;
    }
};

TEST_F(DBWinAdministrator, TheDefaultFolderIsRestoredAfterwards)
{
    std::u16string old = u"/old/dsn";
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, key, u"DefaultDSNDir", WINREG_SZ, old.c_str(),
                                       static_cast<UInt32>((old.size() + 1) * 2)));
    EXPECT_EQ(0, tlDBWin_openDsnvoltW(u"/new/dsn", nullptr, nullptr));
    EXPECT_EQ(old, value());
    // The missing administrator window is reported.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(u"The ODBC data-source administrator is not available on this system. Data sources are defined in "
              u"odbc.ini and File DSNs are text files in the File DSN folder.",
              dgnhost_getMessageBox(-1)->text);
}

TEST_F(DBWinAdministrator, WithoutTheKeyTheFolderIsSetAndStays)
{
    EXPECT_EQ(u"<none>", value());
    std::string work = dbtest::folder() + "/work";
    mkdir(work.c_str(), 0755);
    EXPECT_EQ(0, tlDBWin_openDsnvoltA("/set/dsn", work.c_str(), nullptr));
    EXPECT_EQ(u"/set/dsn", value());
    char now[4096];
    ASSERT_NE(nullptr, getcwd(now, sizeof now));
    EXPECT_EQ(work, std::string(now));
}

TEST_F(DBWinAdministrator, WithoutAFolderNothingIsWritten)
{
    EXPECT_EQ(0, tlDBWin_openDsnvoltA(nullptr, nullptr, nullptr));
    EXPECT_EQ(u"<none>", value());
}

}  // namespace
