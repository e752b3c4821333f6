// The library's file and folder pickers over the host's dialogs.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "msDialogDriver.h"
#include "tlDialog.h"

namespace {

// Each test runs with its own temp folder and preferences file and with empty queues of dialog
// answers and dialog records. A test queues the user's answer first, calls the picker, then reads
// what the host was asked from the last record, index -1.
class PickerTest : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"tlPicker"};
    std::string dir;
    void SetUp() override
    {
        dir = temp.str();
        // The file inside the temp folder does not exist yet, so a pick remembered under an id in
        // one test cannot become the start folder in another.
        setenv("DGNHOST_USERPREFS", (dir + "/userprefs.txt").c_str(), 1);
        dgnhost_clearFileDialogAnswers();
        dgnhost_clearFileDialogs();
        dgnhost_setInteractive(false);
    }
    void TearDown() override { unsetenv("DGNHOST_USERPREFS"); }
    // Copies the characters without a terminator. It relies on the zeroed record to end the
    // string, so the text must be shorter than the field.
    static void set(WChar* field, const std::u16string& text) { text.copy(field, text.size()); }
    // Builds the record a caller would hand to the picker. The filter "*.dgn" gives the filter
    // list "*.dgn,Files [*.dgn]", so the list starts with a bare pattern even when the filter has
    // a description of its own.
    static FileOpenParams record(int mode, const std::u16string& filter, int id)
    {
        FileOpenParams p;
        std::memset(&p, 0, sizeof p);
        p.openMode = mode;
        set(p.defaultFilter, filter);
        set(p.filterList, filter + u",Files [" + filter + u"]");
        set(p.defaultDir, u"/std/dicts");
        set(p.title, u"Pick");
        // The id ties dialogs together: a later open dialog with the same id starts from the file
        // picked before.
        p.fileListId = id;
        return p;
    }
};

TEST_F(PickerTest, SingleFileExtAddsTheFiltersExtensionOnlyWithoutWildcards)
{
    struct Case
    {
        const char16_t* filter;
        const char16_t* typed;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"*.dgn", u"/w/plan", u"/w/plan.dgn"},
        {u"*.dgn", u"/w/plan.txt", u"/w/plan.txt"},  // has an extension
        {u"*.*", u"/w/plan", u"/w/plan"},            // wildcard extension
        {u"*.dg?", u"/w/plan", u"/w/plan"},
        {u"*.dgnlib,MicroStation DGN Library File [*.dgnlib]", u"/w/lib", u"/w/lib.dgnlib"},
        {u"", u"/w/plan", u"/w/plan"},
        {u"*.xml", u"/w.d/plan", u"/w.d/plan.xml"},  // a dot in the folder is no extension
    };
    for (const Case& c : cases) {
        FileOpenParams p = record(FILEOPEN_MODE_CREATE, c.filter, 0);
        TChar buffer[TLDIALOG_PATH_LENGTH] = u"start.dgn";
        // The answer has to be queued before the request, because the host takes it from the queue
        // instead of asking a user.
        dgnhost_queueFileDialogAnswer(c.typed);
        // The loop variable is a reference into the array, so the pointer difference is the index
        // of the failing case.
        EXPECT_EQ(0, tlDialog_requestSingleFileExt(buffer, &p)) << int(&c - cases);
        EXPECT_EQ(std::u16string(c.expected), buffer);
        EXPECT_EQ(u"start.dgn", dgnhost_getFileDialog(-1)->startName);  // starts from the caller's name
    }
}

TEST_F(PickerTest, SingleFileExtUsesTheRememberedFileAsFolderForOpenDialogs)
{
    FileOpenParams p = record(FILEOPEN_MODE_OPEN, u"*.dsn", 77);
    TChar buffer[TLDIALOG_PATH_LENGTH] = u"";
    dgnhost_queueFileDialogAnswer(u"/dsn/first.dsn");
    ASSERT_EQ(0, tlDialog_requestSingleFileExt(buffer, &p));  // no settings file yet: default folder
    EXPECT_EQ(u"/std/dicts", dgnhost_getFileDialog(-1)->defaultDir);

    // A second record with the same id 77 shows that the remembered pick comes from the
    // preferences and not from the first record. The whole path of the picked file is passed as
    // the folder, file name included.
    FileOpenParams again = record(FILEOPEN_MODE_OPEN, u"*.dsn", 77);
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(0x8000, tlDialog_requestSingleFileExt(buffer, &again));
    EXPECT_EQ(u"/dsn/first.dsn", dgnhost_getFileDialog(-1)->defaultDir);
    EXPECT_EQ(std::u16string(u"/dsn/first.dsn"), buffer);  // cancel leaves the buffer

    // Same id again, but in create mode: the record's own folder is kept although a pick is
    // remembered.
    FileOpenParams save = record(FILEOPEN_MODE_CREATE, u"*.dsn", 77);
    dgnhost_queueFileDialogCancel();
    tlDialog_requestSingleFileExt(buffer, &save);
    EXPECT_EQ(u"/std/dicts", dgnhost_getFileDialog(-1)->defaultDir);  // a save dialog does not

    EXPECT_EQ(0x8000, tlDialog_requestSingleFileExt(nullptr, &p));
    EXPECT_EQ(0x8000, tlDialog_requestSingleFileExt(buffer, nullptr));
}

TEST_F(PickerTest, SingleFileFillsTheRecordFromItsArguments)
{
    TChar buffer[TLDIALOG_PATH_LENGTH] = u"ignored";
    dgnhost_queueFileDialogAnswer(u"/out/a.txt");
    // The flag false asks for a save dialog and 5 is the file list id. The buffer's old text
    // "ignored" plays no part in the start name, which comes from the second argument.
    ASSERT_EQ(0, tlDialog_requestSingleFile(buffer, u"a.txt", u"*.txt,Text Files [*.txt]", u"Report", false, 5));
    EXPECT_EQ(std::u16string(u"/out/a.txt"), buffer);
    const FileDialogRecord* r = dgnhost_getFileDialog(-1);
    EXPECT_EQ(FILEOPEN_MODE_CREATE, r->openMode);
    EXPECT_EQ(u"a.txt", r->startName);  // the proposed name is offered
    EXPECT_EQ(u"*.txt", r->defaultFilter);
    EXPECT_EQ(u"*.txt,Text Files [*.txt]", r->filterList);
    EXPECT_EQ(u"Report", r->title);
    EXPECT_EQ(5, r->fileListId);

    dgnhost_queueFileDialogCancel();
    // The variant with a folder passes it on as the default folder, and the flag true turns the
    // request into an open dialog.
    EXPECT_EQ(0x8000, tlDialog_requestSingleFileWithDir(buffer, u"b", u"*.txt", u"T", u"/dir", true, 0));
    EXPECT_EQ(FILEOPEN_MODE_OPEN, dgnhost_getFileDialog(-1)->openMode);
    EXPECT_EQ(u"/dir", dgnhost_getFileDialog(-1)->defaultDir);
    EXPECT_EQ(0x8000, tlDialog_requestSingleFile(nullptr, u"a", u"*.txt", u"T", true, 0));
}

TEST_F(PickerTest, SingleDirCopiesTheFolderOnOk)
{
    TChar buffer[TLDIALOG_PATH_LENGTH] = u"";
    dgnhost_queueFileDialogAnswer(u"/out/tables");
    ASSERT_EQ(0, tlDialog_requestSingleDir(buffer, u"/std", u"Output Directory", 0));
    EXPECT_EQ(std::u16string(u"/out/tables"), buffer);
    const FileDialogRecord* r = dgnhost_getFileDialog(-1);
    EXPECT_EQ(FILEDIALOG_KIND_DIRECTORY, r->kind);
    // The label is supplied by the library, as no argument of the call carries it.
    EXPECT_EQ(u"Directory", r->label);
    EXPECT_EQ(u"Output Directory", r->title);
    EXPECT_EQ(u"/std", r->defaultDir);
    dgnhost_queueFileDialogCancel();
    EXPECT_EQ(0x8000, tlDialog_requestSingleDir(buffer, u"/std", u"Output Directory", 0));
    // The cancelled second request leaves the folder of the first one in the buffer.
    EXPECT_EQ(std::u16string(u"/out/tables"), buffer);
    EXPECT_EQ(0x8000, tlDialog_requestSingleDir(nullptr, u"/std", u"T", 0));
}

TEST_F(PickerTest, AChoiceLongerThanTheBufferIsNoChoice)
{
    FileOpenParams p = record(FILEOPEN_MODE_CREATE, u"*.dgn", 0);
    TChar buffer[TLDIALOG_PATH_LENGTH] = u"keep";
    // The slash and the letters make TLDIALOG_PATH_LENGTH - 3 characters, which would fit with a
    // terminator. The added extension makes it TLDIALOG_PATH_LENGTH + 1, so the length has to be
    // judged after the extension is appended.
    std::u16string longPath = u"/" + std::u16string(TLDIALOG_PATH_LENGTH - 4, u'a');  // + ".dgn" does not fit
    dgnhost_queueFileDialogAnswer(longPath.c_str());
    EXPECT_EQ(0x8000, tlDialog_requestSingleFileExt(buffer, &p));
    EXPECT_EQ(std::u16string(u"keep"), buffer);
}

}  // namespace
