// The database layer's connection: attaching by data-source name and by
// File DSN with the Access driver checks, File DSN keys, the active
// database and the error messages.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlDB.h"
#include "tlDBWin.h"

using testSupport::readFile;
using testSupport::utf8;
using testSupport::wide;

namespace {

// Exercises attaching to a database and the helpers around it, with SQLite standing behind the
// driver names. A name given without a search text is attached as a data source; with one, a File
// DSN is looked up in the folders, its driver is checked, and the user may be asked before the
// connection is made. Tests queue the answers to message boxes and file dialogs before the call
// that needs them, then read back the recorded boxes, the active names and the files on disk. The
// connection, the queued answers and the ODBCINSTINI variable are shared by the process, so the
// fixture resets them around each test.
const char16_t* kNotes = u"https://www.trelvamond.com/support/release-notes/odbc-driver-requirements";

// Replaces any file already at the path. Binary mode keeps the line ends as given, which matters
// where a test tells LF from CRLF. The path is returned so that the call can be used as an
// argument.
std::string writeFile(const std::string& path, const std::string& content)
{
    std::ofstream f(path, std::ios::binary);
    f << content;
    return path;
}

// A missing box gives a text that no expected message equals, so a comparison fails readably
// instead of reading through a null record.
std::u16string box(int index)
{
    const MessageBoxRecord* r = dgnhost_getMessageBox(index);
    return r ? std::u16string(r->text) : u"<no box>";
}

// The dsn folder is created but not emptied, so files of earlier tests can still be there. A test
// therefore writes the File DSNs it relies on itself.
class DBConnect : public ::testing::Test
{
protected:
    std::string dsnFolder;

    void SetUp() override
    {
        dbtest::folder();
        dsnFolder = dbtest::folder() + "/dsn/";
        std::filesystem::create_directories(dsnFolder);
        dgnhost_resetDialogs();
        // Tests for a missing ACE driver switch this variable to another file; setting it here and
        // in TearDown keeps that choice from reaching the next test.
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
    }
    void TearDown() override
    {
        // Tests may end with an open connection or stop early at an ASSERT, so the disconnect is
        // done here for them.
        tlDB_disconnectDatabase();
        dgnhost_resetDialogs();
        setenv("ODBCINSTINI", "odbcinst.ini", 1);
    }

    // A File DSN of the given driver pointing at a database file.
    std::string fileDSN(const std::string& name, const std::string& driver, const std::string& database)
    {
        // The lines end in a bare LF, so a file that the library has rewritten can be recognised
        // by its CRLF line ends.
        return writeFile(dsnFolder + name + ".dsn",
                         "[ODBC]\nDRIVER=" + driver + "\nDBQ=" + database + "\nFIL=MS Access\n");
    }
};

// With a null or an empty search text no folder is searched: the name goes into the connect string
// as DSN=name.
TEST_F(DBConnect, AttachByDataSourceName)
{
    ASSERT_EQ(0, tlDB_attachDatabase(u"TrelvamondTest", nullptr));
    EXPECT_TRUE(tlDB_isConnected());
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    TChar text[256];
    ASSERT_EQ(0, tlDB_getActiveFileDSNPath(text));
    EXPECT_EQ(u"DSN=TrelvamondTest", std::u16string(text));
    // The data source's name, as the caller names it.
    ASSERT_EQ(0, tlDB_getActiveDatabase(text));
    EXPECT_EQ(u"TrelvamondTest", std::u16string(text));
    // The active name matches in any case, both bare and with its DSN= prefix.
    EXPECT_TRUE(tlDB_isDBActive(u"trelvamondtest"));
    EXPECT_TRUE(tlDB_isDBActive(u"dsn=trelvamondtest"));
    // An empty or null name does not count as active even while a connection is open.
    EXPECT_FALSE(tlDB_isDBActive(u""));
    EXPECT_FALSE(tlDB_isDBActive(nullptr));
    // An empty search text attaches the name as a data source too.
    ASSERT_EQ(0, tlDB_attachDatabase(u"TrelvamondTest", u""));

    tlDB_disconnectDatabase();
    EXPECT_FALSE(tlDB_isConnected());
    // After the disconnect the queries return 0x8000, and the name that was active before no
    // longer matches.
    EXPECT_EQ(0x8000, tlDB_getActiveFileDSNPath(text));
    EXPECT_EQ(0x8000, tlDB_getActiveDatabase(text));
    EXPECT_FALSE(tlDB_isDBActive(u"DSN=TrelvamondTest"));
}

// The given name differs in case from the file "Project Data.dsn"; the match ignores case, and the
// active name then takes the spelling of the file.
TEST_F(DBConnect, AttachByFileDSNFoundAlongTheSearchText)
{
    std::string db = dbtest::newDatabase("filedsn-attach.db");
    std::string path = fileDSN("Project Data", "SQLite3", db);
    // Folders are separated by semicolons. The first one does not exist, which must not stop the
    // search from reaching the second.
    std::u16string search = u"/no/such/folder/;" + wide(dsnFolder);
    ASSERT_EQ(0, tlDB_attachDatabase(u"project data", search.c_str()));
    EXPECT_EQ(0, dgnhost_messageBoxCount());
    TChar text[256];
    ASSERT_EQ(0, tlDB_getActiveFileDSNPath(text));
    // A File DSN is reported with the prefix FileDSN= and its full path, where a data source has
    // DSN= and its name.
    EXPECT_EQ(u"FileDSN=" + wide(path), std::u16string(text));
    ASSERT_EQ(0, tlDB_getActiveDatabase(text));
    EXPECT_EQ(u"Project Data", std::u16string(text));
    EXPECT_TRUE(tlDB_isDBActive(u"PROJECT DATA"));

    // The narrow form hands the active name back.
    char name[256] = "project data";
    std::string narrowSearch = utf8(search);
    ASSERT_EQ(0, tlDB_attachDatabaseA(name, sizeof name, narrowSearch.c_str()));
    EXPECT_STREQ("Project Data", name);
    // The narrow form needs a name buffer, a size above zero and a search text. A null search text
    // is refused here, although the wide form takes it as a request for a data source.
    EXPECT_EQ(0x8000, tlDB_attachDatabaseA(nullptr, 256, "x"));
    EXPECT_EQ(0x8000, tlDB_attachDatabaseA(name, sizeof name, nullptr));
    EXPECT_EQ(0x8000, tlDB_attachDatabaseA(name, 0, "x"));

    // The values of the completed connect string.
    TChar value[256];
    ASSERT_EQ(0, tlDB_getDatabaseDriverName(value, 255));
    EXPECT_EQ(u"SQLite3", std::u16string(value));
    // Keys are looked up in any case. The completed connect string holds the path under this key,
    // while the File DSN wrote it as DBQ.
    ASSERT_EQ(0, tlDB_getDSNParameterA(value, u"database", 255));
    EXPECT_EQ(wide(db), std::u16string(value));
    // The limit counts characters without the terminator: with 3, "SQLite3" is cut to "SQL" and
    // the call still succeeds.
    ASSERT_EQ(0, tlDB_getDSNParameterA(value, u"DRIVER", 3));
    EXPECT_EQ(u"SQL", std::u16string(value));
    EXPECT_EQ(0x8000, tlDB_getDSNParameterA(value, u"NoSuchKey", 255));
    TChar connect[16];
    // Ten characters are kept, "DRIVER=" being seven and "SQL" three, so the buffer needs at least
    // eleven elements.
    EXPECT_EQ(0, tlDB_getConnectString(connect, 10));
    EXPECT_EQ(u"DRIVER=SQL", std::u16string(connect));
    tlDB_disconnectDatabase();
    // The values belong to the open connection and are gone once it is closed.
    EXPECT_EQ(0x8000, tlDB_getDSNParameterA(value, u"DRIVER", 255));
    EXPECT_EQ(0x8000, tlDB_getDatabaseDriverName(nullptr, 255));
}

// The narrow attach hands back the active name only into the caller's own
// buffer: a File DSN's name typed in another case is corrected, and a data
// source keeps the name it was given, so attaching by it again works.
TEST_F(DBConnect, TheNarrowAttachWritesNoMoreThanTheCallersBuffer)
{
    std::string db = dbtest::newDatabase("filedsn-narrow.db");
    fileDSN("Project Data", "SQLite3", db);
    std::string search = dsnFolder;
    // One attach: the name passed in, the search text, and the name expected in the buffer
    // afterwards.
    struct Case
    {
        const char* given;
        const char* search;
        const char* handedBack;
    };
    // The entries keep pointers into the string search, which therefore must stay alive and
    // unchanged while the loop runs.
    const Case cases[] = {
        {"project data", search.c_str(), "Project Data"},              // the File DSN's own case
        {"TrelvamondTest", "", "TrelvamondTest"},                      // a data source: as given
        {"DSN=TrelvamondTest", "", "DSN=TrelvamondTest"},              // stored by earlier versions
        {"dsn=TrelvamondTest", search.c_str(), "dsn=TrelvamondTest"},  // a data source whatever the folders
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        // The buffer holds the given name exactly, followed by guard bytes.
        size_t size = std::strlen(c.given) + 1;
        // For "project data" the size is 12 characters plus the terminator, 13 bytes, and the
        // eight guard bytes sit at offsets 13 to 20. A write past the given size would change one
        // of them.
        std::vector<char> buffer(size + 8, '#');
        std::memcpy(buffer.data(), c.given, size);
        // The size passed in is that of the name itself, without the guard bytes, so the library
        // has no spare room to use.
        ASSERT_EQ(0, tlDB_attachDatabaseA(buffer.data(), static_cast<int>(size), c.search));
        EXPECT_STREQ(c.handedBack, buffer.data());
        EXPECT_EQ(std::string(8, '#'), std::string(buffer.data() + size, 8));
        // Attaching again by the name handed back reaches the same database.
        std::u16string back = wide(buffer.data());
        EXPECT_TRUE(tlDB_isDBActive(back.c_str()));
        // The second round starts from the corrected name, so handing a name back must be stable:
        // the same input gives the same output again.
        ASSERT_EQ(0, tlDB_attachDatabaseA(buffer.data(), static_cast<int>(size), c.search));
        EXPECT_STREQ(c.handedBack, buffer.data());
    }
    EXPECT_EQ(0, dgnhost_messageBoxCount());
}

TEST_F(DBConnect, AFileDSNThatIsNotFoundIsReportedOnce)
{
    // A connection is opened first so that the failed look-up can be seen to end it: afterwards
    // nothing is connected.
    ASSERT_EQ(0, tlDB_attachDatabase(u"TrelvamondTest", nullptr));
    std::u16string search = wide(dsnFolder);
    EXPECT_EQ(0x8000, tlDB_attachDatabase(u"Missing", search.c_str()));
    EXPECT_FALSE(tlDB_isConnected());
    // The look-up failure has its own warning, and no general "couldn't attach" error may follow
    // it.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Warning, dgnhost_getMessageBox(0)->icon);
    // The message repeats the search text as it was given, so the expected text is built from the
    // same string.
    EXPECT_EQ(u"WARNING: The requested File DSN: \n 'Missing'\ncould not be located in the defined search path:\n\n '" +
                  search +
                  u"'.\n\nCheck your Trelvamond configuration to ensure the variable '_TRELVAMOND_FILEDSN_DIR' has "
                  u"been defined to the correct location.",
              box(0));
}

// Covers a data source the driver manager does not know, which gives -1, and a null name, which is
// refused with 0x8000. Both are shown as an error box.
TEST_F(DBConnect, AFailedAttachIsShown)
{
    EXPECT_EQ(-1, tlDB_attachDatabase(u"NoSuchSource", nullptr));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_ERROR, dgnhost_getMessageBox(0)->boxId);
    // A negative status adds nothing to the message; the driver's text is
    // recorded under it.
    EXPECT_EQ(u"ERROR: Couldn't attach to database:\n' NoSuchSource'.", box(0));
    WChar recorded[512];
    // The text is recorded under the status -1, so it is asked for with that status. A result of 1
    // means that a text was found.
    ASSERT_EQ(1, tlDBWin_getErrorTextExW(recorded, 512, -1));
    EXPECT_EQ(u"Data source name not found and no default driver specified\n"
              u"State:IM002,Native:0,Origin:[unixODBC][Driver Manager]\n",
              std::u16string(recorded));

    // An empty text recorded for 0x8000 makes the message fall back on the number, 32768 in
    // decimal. Without this, a text recorded earlier under the same status could appear instead.
    tlDBWin_recordErrorTextW(0x8000, u"");
    EXPECT_EQ(0x8000, tlDB_attachDatabase(nullptr, nullptr));
    ASSERT_EQ(2, dgnhost_messageBoxCount());
    EXPECT_EQ(u"ERROR: Couldn't attach to database - no database name has been defined.\n\n"
              u"The database server returned the following error code: 32768.",
              box(1));
}

// The File DSN names the ACE driver, which is installed, but its database file is absent. The
// answer to the question decides whether the attach goes on.
TEST_F(DBConnect, AceFileDSNWithAMissingDatabaseAsksFirst)
{
    std::string missing = dbtest::folder() + "/not-there.accdb";
    // Connecting anyway creates the file, so one left by an earlier run has to go before the
    // question can be expected.
    std::remove(missing.c_str());
    std::string path = fileDSN("Ace", "Microsoft Access Driver (*.mdb, *.accdb)", missing);
    std::u16string search = wide(dsnFolder);
    // The box is answered from the queue while the attach runs, so the answer has to be there
    // before the call.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    // Cancel ends the attach with 0x8000, and the count below shows that no error box is added to
    // the question.
    EXPECT_EQ(0x8000, tlDB_attachDatabase(u"Ace", search.c_str()));
    EXPECT_FALSE(tlDB_isConnected());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INPUT_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(u"WARNING: The active FileDSN located at:\n '" + wide(path) +
                  u"'\n\npoints to a database that could not be found:\n '" + wide(missing) +
                  u"'\n\nTry to connect anyway?",
              box(0));

    // OK connects anyway (the SQLite driver makes the file).
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // The file is still missing because the cancelled attempt made no connection, so the same
    // question comes up again.
    EXPECT_EQ(0, tlDB_attachDatabase(u"Ace", search.c_str()));
    EXPECT_TRUE(tlDBWin_driverIsMSAccess());
    // The count runs over the whole test: one question for the cancelled attach and one for the
    // accepted one.
    EXPECT_EQ(2, dgnhost_messageBoxCount());
}

// The question about the missing driver is the single box here, and Cancel stops the attach
// without a connection.
TEST_F(DBConnect, AceFileDSNWithoutTheAceDriver)
{
    std::string db = dbtest::newDatabase("ace-missing-driver.accdb");
    fileDSN("AceOnly", "Microsoft Access Driver (*.mdb, *.accdb)", db);
    setenv("ODBCINSTINI", "odbcinst-noace.ini", 1);  // what the key store reads
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(0x8000, tlDB_attachDatabase(u"AceOnly", wide(dsnFolder).c_str()));
    EXPECT_FALSE(tlDB_isConnected());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INPUT_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    // The message is compared in full, followed by the shared address constant, so a change to
    // either has to be made in the library and here together.
    EXPECT_EQ(std::u16string(u"WARNING: This File DSN has been configured to use the new Access 2007+ ACE ODBC "
                             u"drivers, however the ACE drivers are not installed on this computer.\n\nTo attach an "
                             u"Access database in MicroStation Connect Edition, you or your IT administrator will "
                             u"need to download and install the lastest 64-bit ACE ODBC drivers.\n\nFor more "
                             u"information on ODBC driver requirements and where to find them, see:\n ") +
                  kNotes,
              box(0));
}

TEST_F(DBConnect, AceFileDSNsThatAskNothingOrAreAccepted)
{
    // The database is there and so is the driver: no question.
    std::string db = writeFile(dbtest::newDatabase("ace-present.accdb"), "");
    fileDSN("AcePresent", "Microsoft Access Driver (*.mdb, *.accdb)", db);
    EXPECT_EQ(0, tlDB_attachDatabase(u"AcePresent", wide(dsnFolder).c_str()));
    EXPECT_TRUE(tlDB_isConnected());
    EXPECT_EQ(0, dgnhost_messageBoxCount());

    // The key store says the driver is missing: OK tries all the same (the
    // driver manager here still has it, so the attach succeeds).
    tlDB_disconnectDatabase();
    // Changes only what the check for installed drivers reads; the File DSN and its database stay
    // as they were.
    setenv("ODBCINSTINI", "odbcinst-noace.ini", 1);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    EXPECT_EQ(0, tlDB_attachDatabase(u"AcePresent", wide(dsnFolder).c_str()));
    EXPECT_TRUE(tlDB_isConnected());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_INPUT_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    TChar active[256];
    ASSERT_EQ(0, tlDB_getActiveFileDSNPath(active));
    // Accepting the warning keeps the File DSN as it is, so the active path names the original
    // file and not a rewritten copy.
    EXPECT_EQ(u"FileDSN=" + wide(dsnFolder) + u"AcePresent.dsn", std::u16string(active));
}

// The driver name ending in "(*.mdb)" marks the older JET driver. With ACE installed the library
// offers to write a new File DSN, and Cancel refuses the attach.
TEST_F(DBConnect, JetFileDSNWithTheAceDriverInstalledAndCancel)
{
    std::string db = dbtest::newDatabase("jet-cancel.mdb");
    fileDSN("Jet", "Microsoft Access Driver (*.mdb)", db);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(0x8000, tlDB_attachDatabase(u"Jet", wide(dsnFolder).c_str()));
    EXPECT_FALSE(tlDB_isConnected());
    // No error message follows the refusal.
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    // This offer is an OK/Cancel question with a question icon, a different box id from the
    // "connect anyway" warnings for ACE File DSNs.
    EXPECT_EQ(MSGBOX_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(MSGBOX_ICON_Question, dgnhost_getMessageBox(0)->icon);
    EXPECT_EQ(u"WARNING: This File DSN has been configured to use the older 32-bit only Access JET ODBC drivers, "
              u"however MicroStation Connect Edition requires use of the newer 64-bit ACE ODBC drivers.\n\nDo you "
              u"want Trelvamond to automatically create a new File DSN to attach to this database?",
              box(0));
}

// Follows the whole conversion through one attach: the question is accepted, the file dialog gives
// the new name, the copy is written, and the connection is made through the copy.
TEST_F(DBConnect, JetFileDSNRewrittenForTheAceDriver)
{
    std::string db = dbtest::newDatabase("jet-ok.mdb");
    std::string old = fileDSN("Legacy", "Microsoft Access Driver (*.mdb)", db);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    // Two separate queues are filled, one for the question and one for the file dialog that opens
    // after OK. The proposed name is the old one with " (ACE)" before the extension.
    dgnhost_queueFileDialogAnswer(wide(dsnFolder + "Legacy (ACE).dsn").c_str());  // the proposed name
    ASSERT_EQ(0, tlDB_attachDatabase(u"Legacy", wide(dsnFolder).c_str()));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_OKCANCEL, dgnhost_getMessageBox(0)->boxId);
    // The new File DSN is a copy of the old one with its DRIVER line replaced;
    // the old one is unchanged and the attach uses the new one.
    std::string made = dsnFolder + "Legacy (ACE).dsn";
    // The old lines come back in their order with CRLF ends, and the DRIVER value alone is
    // different.
    EXPECT_EQ("[ODBC]\r\nDRIVER=Microsoft Access Driver (*.mdb, *.accdb)\r\nDBQ=" + db + "\r\nFIL=MS Access\r\n",
              readFile(made));
    // The old file still has its LF ends, which shows that it was read and not rewritten.
    EXPECT_EQ("[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ=" + db + "\nFIL=MS Access\n", readFile(old));
    TChar active[256];
    ASSERT_EQ(0, tlDB_getActiveFileDSNPath(active));
    // The attach was asked for "Legacy" but ends on the new file, so callers must read the active
    // path instead of assuming the name they passed.
    EXPECT_EQ(u"FileDSN=" + wide(made), std::u16string(active));
    TChar driver[260];
    ASSERT_EQ(0, tlDB_getDatabaseDriverName(driver, 259));
    EXPECT_EQ(u"Microsoft Access Driver (*.mdb, *.accdb)", std::u16string(driver));
}

// Calls the rewrite directly, without the question that comes before it in an attach, to check its
// output parameters.
TEST_F(DBConnect, RewritingAFileDSNDriver)
{
    std::string old = fileDSN("Direct", "Microsoft Access Driver (*.mdb)", "/x.mdb");
    bool attach = false;
    // A bare file name is completed with the folder of the proposed name, as the full path
    // expected below shows.
    dgnhost_queueFileDialogAnswer(u"Direct (ACE).dsn");  // typed in the proposed name's folder
    TChar newPath[256], connect[512];
    ASSERT_EQ(0, tlDB_rewriteFileDSNDriver(&attach, newPath, wide(old).c_str(), connect, wide(dsnFolder).c_str(),
                                           u"Microsoft Access Driver (*.mdb, *.accdb)"));
    EXPECT_TRUE(attach);
    EXPECT_EQ(wide(dsnFolder) + u"Direct (ACE).dsn", std::u16string(newPath));
    // The connect text uses the prefix DSN= in front of the full path, unlike the FileDSN= that
    // the active path shows after an attach.
    EXPECT_EQ(u"DSN=" + wide(dsnFolder) + u"Direct (ACE).dsn", std::u16string(connect));
    // A File DSN that cannot be copied: refused, no attach.
    EXPECT_EQ(0x8000, tlDB_rewriteFileDSNDriver(&attach, newPath, u"/no/such/old.dsn", connect, nullptr,
                                                u"Microsoft Access Driver (*.mdb, *.accdb)"));
    EXPECT_FALSE(attach);
}

// Without ACE there is nothing to convert to, so the box is a plain warning that asks nothing. The
// attach then goes on with the old File DSN and succeeds.
TEST_F(DBConnect, JetFileDSNWithoutTheAceDriverWarnsAndAttaches)
{
    std::string db = dbtest::newDatabase("jet-noace.mdb");
    fileDSN("JetNoAce", "Microsoft Access Driver (*.mdb)", db);
    setenv("ODBCINSTINI", "odbcinst-noace.ini", 1);
    EXPECT_EQ(0, tlDB_attachDatabase(u"JetNoAce", wide(dsnFolder).c_str()));
    EXPECT_TRUE(tlDB_isConnected());
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(0)->boxId);
    // The text opens like the offer to convert, but ends in instructions instead of a question.
    EXPECT_EQ(
        std::u16string(u"WARNING: This File DSN has been configured to use the older 32-bit only Access JET ODBC "
                       u"drivers, however MicroStation Connect Edition requires use of the newer 64-bit ACE ODBC "
                       u"drivers.\n\nTo attach an Access database in MicroStation Connect Edition, you or your IT "
                       u"administrator will need to download and install the lastest 64-bit ACE ODBC drivers, "
                       u"and then modify this File DSN to use the newer drivers.\n\nFor more information on "
                       u"ODBC driver requirements and where to find them, see:\n ") +
            kNotes,
        box(0));
}

// The look-up takes the name without its extension and returns the full path with the file's own
// spelling.
TEST_F(DBConnect, FindingFileDSNs)
{
    fileDSN("Alpha", "SQLite3", "/x.db");
    TChar out[256];
    // The search entry may carry a "*.dsn" pattern after the folder; the calls below pass the bare
    // folder and work the same way.
    ASSERT_EQ(0, tlDB_findFileDSN(out, u"ALPHA", wide(dsnFolder + "*.dsn").c_str()));
    EXPECT_EQ(wide(dsnFolder) + u"Alpha.dsn", std::u16string(out));
    EXPECT_EQ(0x8000, tlDB_findFileDSN(out, u"Beta", wide(dsnFolder).c_str()));
    EXPECT_EQ(u"Beta", std::u16string(out));  // the out path first receives the name
    // An empty name, and an empty or null search text, are refused with the same 0x8000 as a name
    // that is not found.
    EXPECT_EQ(0x8000, tlDB_findFileDSN(out, u"", wide(dsnFolder).c_str()));
    EXPECT_EQ(0x8000, tlDB_findFileDSN(out, u"Alpha", u""));
    EXPECT_EQ(0x8000, tlDB_findFileDSN(out, u"Alpha", nullptr));
    // A null output path is allowed, so the call can serve as a test for existence alone.
    EXPECT_EQ(0, tlDB_findFileDSN(nullptr, u"alpha", wide(dsnFolder).c_str()));
}

// Reads one file with the awkward forms in it: a comment line, blanks around the equals sign, a
// trailing comment, a quoted value, a repeated key and an empty value.
TEST_F(DBConnect, ReadingFileDSNKeys)
{
    std::string path = writeFile(dsnFolder + "keys.dsn",
                                 "[ODBC]\r\n# comment = not a key\r\n  driver = Microsoft Access Driver (*.mdb)   "
                                 "# the JET name\r\nDBQ=\"C:\\my data\\first.mdb\"\r\nDBQ = second.mdb\r\nEMPTY=\r\n");
    std::u16string p = wide(path);
    TChar value[300];
    // The key is found although the file has it in lower case and indented. The value ends before
    // the blanks that precede the "#", so the comment is not part of it.
    ASSERT_EQ(0, tlDB_getKeyValueFromFileDSN(value, u"DRIVER", p.c_str(), 259, false));
    EXPECT_EQ(u"Microsoft Access Driver (*.mdb)", std::u16string(value));
    // The quotes around the value are removed and the blank inside it is kept. With the last
    // argument false, the first of the two DBQ lines is taken.
    ASSERT_EQ(0, tlDB_getKeyValueFromFileDSN(value, u"dbq", p.c_str(), 259, false));
    EXPECT_EQ(u"C:\\my data\\first.mdb", std::u16string(value));
    // With the last argument true the later line wins, so the same key now gives second.mdb.
    ASSERT_EQ(0, tlDB_getKeyValueFromFileDSN(value, u"DBQ", p.c_str(), 259, true));
    EXPECT_EQ(u"second.mdb", std::u16string(value));
    // The limit of 9 counts characters without the terminator, and "Microsoft" fills it exactly.
    ASSERT_EQ(0, tlDB_getKeyValueFromFileDSN(value, u"DRIVER", p.c_str(), 9, false));
    EXPECT_EQ(u"Microsoft", std::u16string(value));
    // A missing key, a key with an empty value, a key inside a comment line and an unreadable file
    // give the same 0x8000, so the caller cannot tell them apart by status.
    EXPECT_EQ(0x8000, tlDB_getKeyValueFromFileDSN(value, u"UID", p.c_str(), 259, false));
    EXPECT_EQ(0x8000, tlDB_getKeyValueFromFileDSN(value, u"EMPTY", p.c_str(), 259, false));
    EXPECT_EQ(0x8000, tlDB_getKeyValueFromFileDSN(value, u"comment", p.c_str(), 259, false));
    EXPECT_EQ(0x8000, tlDB_getKeyValueFromFileDSN(value, u"DRIVER", u"/no/such.dsn", 259, false));
}

// Each successful set is checked against the whole file, because the call rewrites it with CRLF
// line ends and must keep the other lines and their order.
TEST_F(DBConnect, SettingFileDSNKeys)
{
    std::string path = writeFile(dsnFolder + "set.dsn", "[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ=x.mdb\n");
    std::u16string p = wide(path);
    bool found = false;
    ASSERT_EQ(
        0, tlDB_setKeyValueInFileDSN(&found, p.c_str(), u"driver", u"Microsoft Access Driver (*.mdb, *.accdb)", false));
    EXPECT_TRUE(found);
    // The key is matched in any case, but the line is written with the caller's spelling: DRIVER
    // becomes driver.
    EXPECT_EQ("[ODBC]\r\ndriver=Microsoft Access Driver (*.mdb, *.accdb)\r\nDBQ=x.mdb\r\n", readFile(path));

    // A missing key: appended (followed by an empty line) only when asked.
    ASSERT_EQ(0, tlDB_setKeyValueInFileDSN(&found, p.c_str(), u"UID", u"me", false));
    EXPECT_FALSE(found);
    EXPECT_EQ("[ODBC]\r\ndriver=Microsoft Access Driver (*.mdb, *.accdb)\r\nDBQ=x.mdb\r\n", readFile(path));
    ASSERT_EQ(0, tlDB_setKeyValueInFileDSN(&found, p.c_str(), u"UID", u"me", true));
    // The flag is true for an appended key too, so it means that the value is now in the file and
    // not that the key was there before.
    EXPECT_TRUE(found);
    EXPECT_EQ("[ODBC]\r\ndriver=Microsoft Access Driver (*.mdb, *.accdb)\r\nDBQ=x.mdb\r\nUID=me\r\n\r\n",
              readFile(path));

    EXPECT_EQ(0x8000, tlDB_setKeyValueInFileDSN(&found, u"/no/such.dsn", u"UID", u"me", true));
    std::string empty = writeFile(dsnFolder + "empty.dsn", "");
    // An empty file is refused and left empty, unlike a file that has lines but lacks the key.
    EXPECT_EQ(0x8000, tlDB_setKeyValueInFileDSN(&found, wide(empty).c_str(), u"UID", u"me", false));
    EXPECT_EQ("", readFile(empty));
}

// The message is the caller's text followed by a part chosen by the status: the recorded text if
// there is one, the number if the recorded text is empty, and nothing for a negative status.
TEST_F(DBConnect, ErrorTextComposition)
{
    // The two entries set up the two cases: 4711 has a text of its own, and 0x8000 has an empty
    // one.
    tlDBWin_recordErrorTextW(4711, u"the recorded text");
    tlDBWin_recordErrorTextW(0x8000, u"");
    TChar out[512];
    ASSERT_EQ(0, tlDB_getErrorText(out, u"Caller text", 511, 0x8000));
    EXPECT_EQ(u"Caller text\n\nThe database server returned the following error code: 32768.", std::u16string(out));
    ASSERT_EQ(0, tlDB_getErrorText(out, u"Caller text", 511, -1));
    EXPECT_EQ(u"Caller text", std::u16string(out));
    // A null caller text counts as empty, so the result begins with the two line feeds that
    // separate the parts.
    ASSERT_EQ(0, tlDB_getErrorText(out, nullptr, 511, 4711));
    EXPECT_EQ(u"\n\nThe database server returned the following error message:\n\nthe recorded text",
              std::u16string(out));
    // The limit applies to the composed message as a whole. Six characters are used up by
    // "Caller", and nothing of the database text is left.
    ASSERT_EQ(0, tlDB_getErrorText(out, u"Caller text", 6, 4711));
    EXPECT_EQ(u"Caller", std::u16string(out));
    EXPECT_EQ(0x8000, tlDB_getErrorText(nullptr, u"x", 511, 0));

    // Shows the same composed message in a warning box, so the text has to agree with what
    // tlDB_getErrorText builds for 4711.
    EXPECT_EQ(0, tlDB_showError(u"It went wrong", 4711));
    ASSERT_EQ(1, dgnhost_messageBoxCount());
    EXPECT_EQ(MSGBOX_WARNING, dgnhost_getMessageBox(0)->boxId);
    EXPECT_EQ(u"It went wrong\n\nThe database server returned the following error message:\n\nthe recorded text",
              box(0));
}

// Runs the check once without a connection and once with one. The error buffer is filled in the
// first case, through the same message composition as the other errors.
TEST_F(DBConnect, ReadableOnlyWhenTheCatalogCanBeListed)
{
    TChar error[512] = {0};
    // Keeps the expected message independent of texts recorded earlier: an empty one leads to the
    // number 32768.
    tlDBWin_recordErrorTextW(0x8000, u"");
    EXPECT_FALSE(tlDB_isReadable(error));
    // Three line feeds stand before the second sentence, one more than the two that separate the
    // parts in the composed messages above.
    EXPECT_EQ(u"ERROR: Could not read from the active database.\n\n\nThe database server returned the following "
              u"error code: 32768.",
              std::u16string(error));
    ASSERT_EQ(0, tlDB_attachDatabase(u"TrelvamondTest", nullptr));
    EXPECT_TRUE(tlDB_isReadable(error));
}

}  // namespace
