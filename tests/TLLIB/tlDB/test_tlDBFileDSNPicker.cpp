// The JET-to-ACE File DSN rewrite asks for the new file with the file picker.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "../../KelvraLib/tlDBWinTestEnv.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "tlDB.h"

namespace {

using testSupport::readFile;
using testSupport::wide;

// Checks the dialog side of rewriting a File DSN for a new driver: what the file picker is asked
// for, and what happens with a chosen, a typed and a cancelled name. The fixture writes one old
// File DSN into an emptied folder, and a test queues the picker's answer before calling the
// rewrite. Afterwards the recorded dialog, the output parameters and the files on disk are
// compared.
class FileDSNPicker : public ::testing::Test
{
protected:
    std::string dsnFolder, old;
    void SetUp() override
    {
        dsnFolder = dbtest::folder() + "/picker/";
        // Emptying the folder removes copies from earlier tests and runs. The cancel test relies
        // on this when it expects no content under the proposed name.
        std::filesystem::remove_all(dsnFolder);
        std::filesystem::create_directories(dsnFolder);
        // The preferences file lies in the folder just emptied, so a test starts without one from
        // an earlier run.
        setenv("DGNHOST_USERPREFS", (dsnFolder + "userprefs.txt").c_str(), 1);
        dgnhost_resetDialogs();
        old = dsnFolder + "Roads.dsn";
        // The stream is a temporary that closes at the end of the statement, so the content is on
        // disk before a test reads it.
        std::ofstream(old, std::ios::binary) << "[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ=/x.mdb\n";
    }
    void TearDown() override
    {
        dgnhost_resetDialogs();
        unsetenv("DGNHOST_USERPREFS");
    }
};

TEST_F(FileDSNPicker, TheChosenFileReceivesTheCopyWithTheNewDriver)
{
    // Differs from the proposed "Roads (ACE).dsn", so the checks show that the user's choice is
    // followed.
    std::string chosen = dsnFolder + "Roads-64.dsn";
    dgnhost_queueFileDialogAnswer(wide(chosen).c_str());
    bool attach = false;
    TChar newPath[256], connect[512];
    ASSERT_EQ(0, tlDB_rewriteFileDSNDriver(&attach, newPath, wide(old).c_str(), connect, wide(dsnFolder).c_str(),
                                           u"Microsoft Access Driver (*.mdb, *.accdb)"));
    EXPECT_TRUE(attach);
    EXPECT_EQ(wide(chosen), std::u16string(newPath));
    EXPECT_EQ(u"DSN=" + wide(chosen), std::u16string(connect));
    EXPECT_EQ("[ODBC]\r\nDRIVER=Microsoft Access Driver (*.mdb, *.accdb)\r\nDBQ=/x.mdb\r\n", readFile(chosen));

    ASSERT_EQ(1, dgnhost_fileDialogCount());
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    EXPECT_EQ(FILEDIALOG_KIND_FILE, r->kind);
    EXPECT_EQ(4128, r->openMode);
    EXPECT_EQ(u"Create New File Data Source Name (DSN)", r->title);
    // The proposal is derived from the old file: "Roads.dsn" loses its extension and gains "
    // (ACE).dsn", in the folder passed to the call.
    EXPECT_EQ(wide(dsnFolder) + u"Roads (ACE).dsn", r->startName);
    EXPECT_EQ(u"*.dsn", r->defaultFilter);
    EXPECT_EQ(u"*.dsn,ODBC File Data Sources [*.dsn]", r->filterList);
    EXPECT_EQ(wide(dsnFolder), r->defaultDir);
    EXPECT_EQ(u"_TRELVAMOND_FILEDSN_DIR", r->dirCfgVar);
    EXPECT_EQ(0, r->fileListId);
}

TEST_F(FileDSNPicker, ANameTypedWithoutExtensionGetsDsn)
{
    dgnhost_queueFileDialogAnswer(u"Typed");  // in the proposed name's folder
    bool attach = false;
    TChar newPath[256], connect[512];
    ASSERT_EQ(0, tlDB_rewriteFileDSNDriver(&attach, newPath, wide(old).c_str(), connect, wide(dsnFolder).c_str(),
                                           u"Microsoft Access Driver (*.mdb, *.accdb)"));
    // The extension is added to the name typed, and the output path already has it, so the caller
    // can use the path as it is.
    EXPECT_EQ(wide(dsnFolder) + u"Typed.dsn", std::u16string(newPath));
    EXPECT_NE(std::string::npos,
              readFile(dsnFolder + "Typed.dsn").find("DRIVER=Microsoft Access Driver (*.mdb, *.accdb)"));
}

TEST_F(FileDSNPicker, CancelWritesNothingAndRefusesTheAttach)
{
    dgnhost_queueFileDialogCancel();
    // Starts as true so that the check below proves the cancelled call sets it to false.
    bool attach = true;
    TChar newPath[256] = u"x", connect[512] = u"unchanged";
    EXPECT_EQ(0x8000, tlDB_rewriteFileDSNDriver(&attach, newPath, wide(old).c_str(), connect, wide(dsnFolder).c_str(),
                                                u"Microsoft Access Driver (*.mdb, *.accdb)"));
    EXPECT_FALSE(attach);
    // On a cancel the connect text is left alone, so it must not be taken for a new one without
    // looking at the status.
    EXPECT_EQ(u"unchanged", std::u16string(connect));
    EXPECT_EQ("", readFile(dsnFolder + "Roads (ACE).dsn"));
    EXPECT_EQ("[ODBC]\nDRIVER=Microsoft Access Driver (*.mdb)\nDBQ=/x.mdb\n", readFile(old));
    ASSERT_EQ(1, dgnhost_fileDialogCount());
    EXPECT_TRUE(dgnhost_getFileDialog(0)->cancelled);

    // Through the attach: the question answered OK, the picker cancelled.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(0x8000, tlDB_attachDatabase(u"Roads", wide(dsnFolder).c_str()));
    EXPECT_FALSE(tlDB_isConnected());
    // The dialogs were not reset in between: one was recorded by the direct call and one by the
    // attach.
    EXPECT_EQ(2, dgnhost_fileDialogCount());
}

}  // namespace
