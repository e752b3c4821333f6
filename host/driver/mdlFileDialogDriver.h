// The driver of the file pickers (mdlFileDialog.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlFileDialog.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlFileDialog.h"

// ---- script and record -----------------------------------------------------------
constexpr int FILEDIALOG_KIND_FILE = 1;       // mdlDialog_fileOpenExt
constexpr int FILEDIALOG_KIND_DIRECTORY = 2;  // mdlDialog_fileListEdit with FILELISTATTR_DIRECTORY
constexpr int FILEDIALOG_KIND_FILELIST = 3;   // mdlDialog_fileListEdit without it
constexpr int FILEDIALOG_KIND_MULTIPLE = 4;   // mdlDialog_fileOpenMultiple

struct FileDialogRecord
{
    int kind;      // FILEDIALOG_KIND_*
    int openMode;  // the record's open mode (0 for a file-list dialog)
    WString title;
    WString startName;  // the name the dialog started from
    WString defaultFilter;
    WString filterList;
    WString defaultDir;  // the record's default folder, or the file-list dialog's start folder
    WString dirCfgVar;
    WString label;  // the file-list dialog's label, the multiple-file dialog's list title
    int fileListId;
    int attributes;  // the file-list dialog's attributes (mdlFileList_edit)
    bool cancelled;
    WString answer;  // the path returned (empty when cancelled)
};

// Queues the answer of the next picker: a path (a name without a folder is
// taken in the dialog's folder), or a cancel.
void dgnhost_queueFileDialogAnswer(const WChar* path);
void dgnhost_queueFileDialogCancel();
int dgnhost_pendingFileDialogAnswers();
void dgnhost_clearFileDialogAnswers();
int dgnhost_fileDialogCount();
// Picker number index in showing order; -1 is the last one. Null when none.
const FileDialogRecord* dgnhost_getFileDialog(int index);
void dgnhost_clearFileDialogs();
