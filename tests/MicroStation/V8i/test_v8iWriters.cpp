// The V8i configuration's writers of report jobs, substitution files, File
// DSNs and the client configuration file: they write through the host's
// text-file service (a write the service refuses makes the writer fail),
// with the same bytes as the other configuration's streams.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../Users/dialogFixture.h"
#include "mainSettings.h"
#include "mdlTextFile.h"
#include "mdlTextFileDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "repFile.h"
#include "serverConfig.h"
#include "substDialog.h"
#include "testSupport.h"
#include "tlDB.h"

namespace {

using testSupport::wide;

// Runs three file writers against real files in a temporary directory, each once with the host's
// text-file service working and once with it refusing, then puts the client configuration file
// through the same pair of runs. A table of Writer rows gives each writer its starting content,
// its call and the bytes to look for, so one loop serves them all. The refusal is a switch inside
// the host that outlives a test, so both fixtures set it back to 0 on the way in and on the way
// out.
struct V8iWriters : ::testing::Test
{
    testSupport::TempDir temp{"v8iWriters"};
    ListModel* substitutions = nullptr;

    void SetUp() override
    {
        std::memset(&gSettings, 0, sizeof gSettings);
        gSettings.bGraphicsMode = 1;  // messages in boxes
        dgnhost_resetDialogs();
        dgnhost_clearMessageBoxes();
        dgnhost_failTextFileWrites(0);
        // TearDown destroys the list without passing this pointer, so the dialog module keeps hold
        // of the list itself and the field merely borrows it.
        substitutions = substDialog_createList();
    }
    void TearDown() override
    {
        dgnhost_failTextFileWrites(0);
        substDialog_destroyList();
        dgnhost_resetDialogs();
        std::memset(&gSettings, 0, sizeof gSettings);
    }
    std::filesystem::path write(const char* name, const std::string& text)
    {
        // Binary mode leaves the given "\n" alone, so a "\r\n" found later was put there by the
        // writer. The stream is a temporary and closes at the end of the statement, before the
        // writer opens the file.
        std::ofstream(temp.path() / name, std::ios::binary) << text;
        return temp.path() / name;
    }
};

struct Writer
{
    const char* what;
    const char* file;
    std::string before;  // the file before the writer runs
    // Returns the writer's own status: 0 when written, 0x8000 when the service refused. It gets
    // the fixture because the substitutions row needs the list and write().
    std::function<int(V8iWriters&, const std::filesystem::path&)> run;
    // Searched for inside the file, not compared with the whole of it, so a row may give just the
    // part that matters.
    std::string expected;  // what the file holds afterwards
};

TEST_F(V8iWriters, EachWriterWritesThroughTheServiceAndReportsARefusedWrite)
{
    const Writer writers[] = {
        {"report job", "w.repjob", "old content\n",
         [](V8iWriters&, const std::filesystem::path& path) { return repFile_saveReportJob(path.string().c_str()); },
         "\r\n# Design files to report on:\r\n#\r\n"},
        {"substitutions", "s.csv", "",
         [](V8iWriters& t, const std::filesystem::path& path) {
             // The input has a bare newline and no comma at its end, while the expected output has
             // both a closing comma and "\r\n", so a plain copy of the input would not pass.
             EXPECT_EQ(substDialog_readFile(t.substitutions, t.write("in.csv", "1,HIGH,LOW,2,0\n").u16string().c_str()),
                       0);
             return substDialog_writeFile(t.substitutions, path.u16string().c_str());
         },
         "1,HIGH,LOW,2,0,\r\n"},
        {"File DSN", "roads.dsn", "[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ=C:/roads.mdb\n",
         [](V8iWriters&, const std::filesystem::path& path) {
             bool found = false;
             int status = tlDB_setKeyValueInFileDSN(&found, path.u16string().c_str(), u"DRIVER", u"ACE", false);
             // Checked in both runs: the key counts as found when the rewrite succeeds and as not
             // found when the service refuses it.
             EXPECT_EQ(found, status == 0);
             return status;
         },
         "[ODBC]\r\nDRIVER=ACE\r\nDBQ=C:/roads.mdb\r\n"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        std::filesystem::path path = write(w.file, w.before);
        ASSERT_EQ(w.run(*this, path), 0);
        std::string bytes = testSupport::readFile(path);
        EXPECT_NE(bytes.find(w.expected), std::string::npos) << bytes;
        EXPECT_EQ(bytes.find("old content"), std::string::npos);

        // The service refuses the first write: the writer says so.
        write(w.file, w.before);
        dgnhost_clearMessageBoxes();
        dgnhost_failTextFileWrites(1);
        EXPECT_EQ(w.run(*this, path), 0x8000);
        dgnhost_failTextFileWrites(0);
        if (std::string(w.what) == "substitutions") {
            // Told to the user as a failed open is.
            ASSERT_EQ(dgnhost_messageBoxCount(), 1);
            EXPECT_EQ(dgnhost_getMessageBox(0)->text,
                      u"ERROR: Couldn't write substitutions file:\n '" + path.u16string() + u"'");
        }
    }
    // The File DSN the service could not rewrite keeps its driver.
    EXPECT_EQ(testSupport::readFile(temp.path() / "roads.dsn"),
              "[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ=C:/roads.mdb\n");
}

// The client configuration file of the silent client set-up.
class V8iClientFile : public DialogFixture
{
protected:
    std::filesystem::path server() const { return dir.path() / "server"; }
    std::filesystem::path client() const { return dir.path() / "client"; }

    void SetUp() override
    {
        DialogFixture::SetUp();
        dgnhost_failTextFileWrites(0);
        // This fixture makes the server tree alone; it does not create client().
        std::filesystem::create_directories(server() / "bin" / "MicroStation CONNECT" / "10");
        std::ofstream(server() / "bin" / "MicroStation CONNECT" / "10" / "Trelvamond.ma") << "module";
        define("TRELVAMOND_SERVER_DIR", server().string() + "/");
        define("TRELVAMOND_CLIENT_DIR", client().string() + "/");
        define("TRELVAMOND_CURRENT_PLATFORM", "Client");
        define("_TRELVAMOND_SERVER_VERSION", "10");
        define("TRELVAMOND_SERVER_BIN_PATH", (server() / "bin" / "MicroStation CONNECT" / "10").string());
        gSettings.userProfile.privileges |= USERPRIV_CONFIGURE;
    }
    void TearDown() override
    {
        dgnhost_failTextFileWrites(0);
        DialogFixture::TearDown();
    }
};

TEST_F(V8iClientFile, IsWrittenThroughTheServiceAndARefusedWriteIsAsked)
{
    ASSERT_EQ(serverConfig_configure(true), 0);
    std::string text = testSupport::readFile(client() / "Config" / "Client.cfg");
    // The "\r\n" on both sides makes this a whole line and shows the line ends at the same time.
    EXPECT_NE(text.find("\r\nTRELVAMOND_SERVER_DIR = " + server().string() + "/\r\n"), std::string::npos) << text;

    // The service refuses the write: the retry question, and Cancel gives up.
    dgnhost_clearMessageBoxes();
    dgnhost_failTextFileWrites(1);
    // The question is asked inside serverConfig_configure, so its answer has to be queued
    // beforehand. Cancel ends the retrying, which gives one box and the status 0x8000.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    EXPECT_EQ(serverConfig_configure(true), 0x8000);
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    EXPECT_EQ(dgnhost_getMessageBox(0)->text,
              u"Warning: couldn't write to local config file:\n'" + wide(client().string()) +
                  u"/Config/Client.cfg'\n\nMake sure this file is not open in any other application and the user "
                  u"has write privileges to this directory.\n\nSelect 'OK' to try again or 'Cancel' to abort.");
}

}  // namespace
