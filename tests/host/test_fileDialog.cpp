// File and folder pickers answered from the script, and the per-user
// settings file that remembers chosen files.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlStringList.h"
#include "msDialog.h"
#include "msDialogDriver.h"

namespace {

// Each test queues answers or cancels, calls a picker, then checks the buffer or list it filled
// and the record the host kept of the dialog. Queued answers are used up in order, one for each
// dialog shown; records are numbered from 0 in the order shown, and -1 means the latest. SetUp
// points the settings file into the temporary folder, empties the queue and the records, and turns
// interaction off, so that a picker with nothing queued counts as cancelled.
class FileDialogTest : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"fileDialog"};
    std::string dir;
    void SetUp() override
    {
        dir = temp.str();
        // The prefs folder is not made here, so the host has to create it when it first remembers
        // a file.
        setenv("DGNHOST_USERPREFS", (dir + "/prefs/userprefs.txt").c_str(), 1);
        dgnhost_clearFileDialogAnswers();
        dgnhost_clearFileDialogs();
        dgnhost_setInteractive(false);
    }
    void TearDown() override { unsetenv("DGNHOST_USERPREFS"); }
    static FileOpenParams params(int mode, const WChar* title, int id)
    {
        FileOpenParams p;
        // The zeros also end the strings below: u16string::copy writes no terminator, and the
        // counts 5 and 9 are the bare lengths of "*.dsn" and "/data/dsn".
        std::memset(&p, 0, sizeof p);
        p.openMode = mode;
        std::u16string(u"*.dsn").copy(p.defaultFilter, 5);
        std::u16string list = u"*.dsn,ODBC File Data Sources [*.dsn]";
        list.copy(p.filterList, list.size());
        std::u16string(u"/data/dsn").copy(p.defaultDir, 9);
        std::u16string(title).copy(p.title, std::u16string(title).size());
        p.fileListId = id;
        return p;
    }
};

TEST_F(FileDialogTest, ScriptedAnswersAreTakenInTheDialogsFolderAndRecorded)
{
    FileOpenParams p = params(FILEOPEN_MODE_CREATE, u"Create", 0);
    // The folder of this start name wins over the record's default folder, so "chosen.dsn" becomes
    // "/old/chosen.dsn" and not "/data/dsn/chosen.dsn".
    WChar name[MAXFILELENGTH] = u"/old/x (ACE).dsn";
    dgnhost_queueFileDialogAnswer(u"chosen.dsn");  // no folder: the start name's folder
    dgnhost_queueFileDialogAnswer(u"/abs/other.dsn");
    FileOpenExtAnswer ext{};
    EXPECT_EQ(SUCCESS, mdlDialog_fileOpenExt(name, &ext, &p));
    EXPECT_EQ(std::u16string(u"/old/chosen.dsn"), name);
    EXPECT_EQ(std::u16string(u"*.dsn"), ext.filter);
    WChar empty[MAXFILELENGTH] = u"";
    EXPECT_EQ(SUCCESS, mdlDialog_fileOpenExt(empty, nullptr, &p));
    EXPECT_EQ(std::u16string(u"/abs/other.dsn"), empty);
    // An empty buffer starts from the record's default name.
    std::u16string(u"proposed.dsn").copy(p.defaultName, 12);
    // With the buffer empty, the default name is shown as the start name, while an answer without
    // a folder goes into the default folder.
    WChar fresh[MAXFILELENGTH] = u"";
    dgnhost_queueFileDialogAnswer(u"mine.dsn");  // the record's default folder
    EXPECT_EQ(SUCCESS, mdlDialog_fileOpenExt(fresh, nullptr, &p));
    EXPECT_EQ(std::u16string(u"/data/dsn/mine.dsn"), fresh);
    EXPECT_EQ(u"proposed.dsn", dgnhost_getFileDialog(-1)->startName);
    dgnhost_queueFileDialogAnswer(u"left");
    dgnhost_resetDialogs();  // forgets queued answers and records
    EXPECT_EQ(0, dgnhost_pendingFileDialogAnswers());
    EXPECT_EQ(0, dgnhost_fileDialogCount());

    dgnhost_queueFileDialogAnswer(u"again.dsn");
    // The buffer still holds "/old/chosen.dsn" from the first call, which gives both the start
    // name and the folder expected below. The reset made this dialog record 0 again.
    EXPECT_EQ(SUCCESS, mdlDialog_fileOpenExt(name, nullptr, &p));
    const FileDialogRecord* first = dgnhost_getFileDialog(0);
    EXPECT_EQ(FILEDIALOG_KIND_FILE, first->kind);
    EXPECT_EQ(FILEOPEN_MODE_CREATE, first->openMode);
    EXPECT_EQ(u"Create", first->title);
    EXPECT_EQ(u"/old/chosen.dsn", first->startName);
    EXPECT_EQ(u"*.dsn", first->defaultFilter);
    EXPECT_EQ(u"*.dsn,ODBC File Data Sources [*.dsn]", first->filterList);
    EXPECT_EQ(u"/data/dsn", first->defaultDir);
    EXPECT_FALSE(first->cancelled);
    EXPECT_EQ(u"/old/again.dsn", first->answer);
}

TEST_F(FileDialogTest, CancelAndAnEmptyScriptLeaveTheBufferAndAreRecordedAsCancelled)
{
    // The id is not 0, so a chosen file would be remembered; a cancel must not be, which the last
    // check of this test relies on.
    FileOpenParams p = params(FILEOPEN_MODE_OPEN, u"Open", 7);
    WChar name[MAXFILELENGTH] = u"start.dsn";
    dgnhost_queueFileDialogCancel();
    // A cancel returns 1, whereas a missing buffer or parameter record returns ERROR.
    EXPECT_EQ(1, mdlDialog_fileOpenExt(name, nullptr, &p));
    EXPECT_EQ(1, mdlDialog_fileOpenExt(name, nullptr, &p));  // nothing queued, not interactive
    EXPECT_EQ(std::u16string(u"start.dsn"), name);
    ASSERT_EQ(2, dgnhost_fileDialogCount());
    EXPECT_TRUE(dgnhost_getFileDialog(-1)->cancelled);
    EXPECT_EQ(u"", dgnhost_getFileDialog(-1)->answer);
    EXPECT_EQ(ERROR, mdlDialog_fileOpenExt(nullptr, nullptr, &p));
    EXPECT_EQ(ERROR, mdlDialog_fileOpenExt(name, nullptr, nullptr));
    // The two refused calls left no record, so they ended before any dialog was counted.
    EXPECT_EQ(2, dgnhost_fileDialogCount());
    // The settings file was never written: reading it fails.
    EXPECT_EQ(nullptr, mdlUserPrefs_openFile(false));
}

TEST_F(FileDialogTest, AnOpenDialogRemembersTheChoiceUnderItsSettingsId)
{
    FileOpenParams open = params(FILEOPEN_MODE_OPEN, u"Open", 4128);
    WChar name[MAXFILELENGTH] = u"";
    // The letter outside ASCII checks that the name survives being written to the settings file
    // and read back.
    dgnhost_queueFileDialogAnswer(u"/d/ä.dsn");
    ASSERT_EQ(SUCCESS, mdlDialog_fileOpenExt(name, nullptr, &open));
    FileOpenParams create = params(FILEOPEN_MODE_CREATE, u"Save", 99);
    dgnhost_queueFileDialogAnswer(u"/d/saved.dsn");
    ASSERT_EQ(SUCCESS, mdlDialog_fileOpenExt(name, nullptr, &create));  // a save is not remembered

    UserPrefsFile* prefs = mdlUserPrefs_openFile(false);
    ASSERT_NE(nullptr, prefs);
    WChar out[MAXFILELENGTH];
    ASSERT_EQ(SUCCESS, mdlUserPrefs_getFileName(out, MAXFILELENGTH, prefs, 4128));
    EXPECT_EQ(std::u16string(u"/d/ä.dsn"), out);
    EXPECT_EQ(ERROR, mdlUserPrefs_getFileName(out, MAXFILELENGTH, prefs, 99));
    // The false given to mdlUserPrefs_openFile opened the file for reading, so storing a name is
    // refused.
    EXPECT_EQ(ERROR, mdlUserPrefs_setFileName(prefs, 1, u"x"));  // opened for reading
    // Room for three characters and the terminator: "/d/ä.dsn" is cut to "/d/" and the call still
    // succeeds.
    WChar small[4];
    ASSERT_EQ(SUCCESS, mdlUserPrefs_getFileName(small, 4, prefs, 4128));
    EXPECT_EQ(std::u16string(u"/d/"), small);
    EXPECT_EQ(SUCCESS, mdlUserPrefs_closeFile(prefs));
}

TEST_F(FileDialogTest, TheDirectoryDialogFillsTheListOnOkOnly)
{
    // Starts null: the first OK creates the list, and the test has to destroy it.
    StringList* list = nullptr;
    int action = 0;
    dgnhost_queueFileDialogAnswer(u"out");
    dgnhost_queueFileDialogCancel();
    ASSERT_EQ(SUCCESS, mdlDialog_fileListEdit(&action, &list, u"Pick", u"Directory", u"/base", FILELISTATTR_DIRECTORY));
    EXPECT_EQ(ACTIONBUTTON_OK, action);
    ASSERT_EQ(1, mdlStringList_size(list));
    const WChar* member = nullptr;
    mdlStringList_getMember(&member, nullptr, list, 0);
    EXPECT_EQ(std::u16string(u"/base/out"), member);
    // Unlike mdlDialog_fileOpenExt, this returns SUCCESS on a cancel as well; only the action
    // tells the two apart.
    ASSERT_EQ(SUCCESS, mdlDialog_fileListEdit(&action, &list, u"Pick", u"Directory", u"/base", FILELISTATTR_DIRECTORY));
    EXPECT_EQ(ACTIONBUTTON_CANCEL, action);
    EXPECT_EQ(1, mdlStringList_size(list));
    mdlStringList_destroy(list);
    const FileDialogRecord* r = dgnhost_getFileDialog(0);
    EXPECT_EQ(FILEDIALOG_KIND_DIRECTORY, r->kind);
    EXPECT_EQ(u"Pick", r->title);
    EXPECT_EQ(u"Directory", r->label);
    EXPECT_EQ(u"/base", r->defaultDir);
    EXPECT_EQ(ERROR, mdlDialog_fileListEdit(nullptr, &list, nullptr, nullptr, nullptr, 0));
}

TEST_F(FileDialogTest, TheFileListDialogTakesSeveralFilesOrFoldersWhenAsked)
{
    StringList* list = nullptr;
    int action = 0;
    // Captures the list by reference, so it reads whatever list the latest call left, although the
    // pointer is still null here.
    auto members = [&] {
        std::vector<std::u16string> out;
        for (int i = 0; i < mdlStringList_size(list); ++i) {
            const WChar* member = nullptr;
            mdlStringList_getMember(&member, nullptr, list, i);
            out.emplace_back(member);
        }
        return out;
    };
    // Several files (attributes 287): each without a folder is in the start folder.
    dgnhost_queueFileDialogAnswer(u"a.dsn|/other/b.dsn");
    ASSERT_EQ(SUCCESS, mdlFileList_edit(&action, &list, u"Import", u"Files:", u"*.dsn", u"/base", 287));
    EXPECT_EQ(ACTIONBUTTON_OK, action);
    EXPECT_EQ((std::vector<std::u16string>{u"/base/a.dsn", u"/other/b.dsn"}), members());
    // Several folders (155).
    dgnhost_queueFileDialogAnswer(u"Roads|Water");
    ASSERT_EQ(SUCCESS, mdlFileList_edit(&action, &list, u"Folders", u"Disciplines:", nullptr, u"/std", 155));
    // The same list is passed again and now holds these two only: an OK replaces the members and
    // does not append.
    EXPECT_EQ((std::vector<std::u16string>{u"/std/Roads", u"/std/Water"}), members());
    // Without the several-choice bit the answer is one path.
    dgnhost_queueFileDialogAnswer(u"a|b");
    ASSERT_EQ(SUCCESS, mdlFileList_edit(&action, &list, u"One", u"File:", nullptr, u"/base", 0));
    // Here the bar is simply part of the name.
    EXPECT_EQ((std::vector<std::u16string>{u"/base/a|b"}), members());
    // Cancel leaves the list alone.
    dgnhost_queueFileDialogCancel();
    ASSERT_EQ(SUCCESS, mdlFileList_edit(&action, &list, u"One", u"File:", nullptr, u"/base", 287));
    EXPECT_EQ(ACTIONBUTTON_CANCEL, action);
    EXPECT_EQ(1, mdlStringList_size(list));
    mdlStringList_destroy(list);

    const FileDialogRecord* files = dgnhost_getFileDialog(0);
    EXPECT_EQ(FILEDIALOG_KIND_FILELIST, files->kind);
    EXPECT_EQ(u"*.dsn", files->defaultFilter);
    EXPECT_EQ(287, files->attributes);
    // The record keeps the completed paths joined by a bar, not the answer as queued: "a.dsn" has
    // gained its folder.
    EXPECT_EQ(u"/base/a.dsn|/other/b.dsn", files->answer);
    const FileDialogRecord* folders = dgnhost_getFileDialog(1);
    // The attributes decide the kind: 155 is recorded as a directory dialog, 287 as a file list.
    EXPECT_EQ(FILEDIALOG_KIND_DIRECTORY, folders->kind);
    EXPECT_EQ(u"Disciplines:", folders->label);
    EXPECT_TRUE(dgnhost_getFileDialog(3)->cancelled);
    EXPECT_EQ(ERROR, mdlFileList_edit(&action, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
}

}  // namespace
