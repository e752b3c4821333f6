// The host's file and folder pickers, headless, and the per-user settings
// file in which the pickers remember files.
//
// A picker takes its answer from a script of answers (a path, or cancel;
// dgnhost_queueFileDialogAnswer / dgnhost_queueFileDialogCancel), else from
// the terminal when the host runs interactively (dgnhost_setInteractive),
// else it is cancelled. Every picker shown is recorded with its kind,
// title, start name, filters, folders and the answer (dgnhost_getFileDialog).
#pragma once
#include <cstddef>

#include "hostStrings.h"
#include "msTypes.h"

class StringList;

constexpr int MAXFILELENGTH = 260;  // units of a file-name buffer, terminator included
constexpr int FILEOPEN_FILTERLIST_LENGTH = 1024;
constexpr int FILEOPEN_TITLE_LENGTH = 256;
constexpr int FILEOPEN_CFGVAR_LENGTH = 128;

// Open modes of a file dialog (FileOpenParams::openMode), the host's
// numbers: 16 opens, 4128 saves.
constexpr int FILEOPEN_MODE_OPEN = 0x10;      // pick an existing file; the choice is remembered
constexpr int FILEOPEN_MODE_CREATE = 0x1020;  // name a file to write

// The record of file-dialog options. Callers zero it and fill what they
// need; texts are terminated wide text.
struct FileOpenParams
{
    int openMode;                                  // FILEOPEN_MODE_*
    WChar defaultName[MAXFILELENGTH];              // proposed file name (may hold a folder)
    WChar defaultFilter[MAXFILELENGTH];            // first member of the filter list, e.g. "*.dsn"
    WChar filterList[FILEOPEN_FILTERLIST_LENGTH];  // "pattern,description,pattern,description,..."
    WChar defaultDir[MAXFILELENGTH];               // folder shown when the name has none
    WChar dirCfgVar[FILEOPEN_CFGVAR_LENGTH];       // configuration variable naming the folder
    WChar title[FILEOPEN_TITLE_LENGTH];
    int fileListId;  // settings id the choice is remembered under (0: none)
    int reserved[8];
};

// Second answer of the file dialog: the filter the user had chosen when
// the dialog ended (a copy of the default filter here).
struct FileOpenExtAnswer
{
    WChar filter[MAXFILELENGTH];
};

// Shows the file dialog. fileName (MAXFILELENGTH units) holds the name the
// dialog starts from (when empty: the record's default name) and receives
// the chosen path. A chosen
// name without a folder is taken in the dialog's folder: the start name's
// folder, else the record's default folder. With an open mode of
// FILEOPEN_MODE_OPEN and a settings id, the chosen path is remembered in the
// per-user settings file under that id. extended (may be null) receives the
// filter. SUCCESS when a file was chosen; 1 when cancelled; ERROR for a null
// name buffer or record (nothing shown).
StatusInt mdlDialog_fileOpenExt(WChar* fileName, FileOpenExtAnswer* extended, const FileOpenParams* params);

// Attributes of the file-list dialog.
constexpr int FILELISTATTR_DIRECTORY = 128;  // the dialog lists and picks folders

// Shows the file-list dialog with the title, the label of its list and the
// start folder (each may be null). On OK (*lastAction 3) *fileList (created
// when null, else emptied) holds the folder chosen (FILELISTATTR_DIRECTORY)
// or the file chosen as its only member; on Cancel (4) it is left alone.
// SUCCESS when the dialog was shown; ERROR for a null lastAction or list
// pointer.
StatusInt mdlDialog_fileListEdit(int* lastAction, StringList** fileList, const WChar* title, const WChar* label,
                                 const WChar* startDir, int attributes);

// The file-list dialog as the plug-in's administration calls it: as
// mdlDialog_fileListEdit, with a filter of file patterns (";" between them;
// may be null) shown for files, and with FILELISTATTR_MULTIPLE several
// files or folders chosen. Scripted, one queued answer holds the paths
// separated by "|" (each without a folder taken in the start folder); the
// record keeps the filter, the attributes and the paths joined the same
// way. The bits of the attributes other than these two are accepted and
// not read.
constexpr int FILELISTATTR_MULTIPLE = 1;  // several files or folders may be chosen
StatusInt mdlFileList_edit(int* lastAction, StringList** fileList, const WChar* title, const WChar* label,
                           const WChar* filter, const WChar* startDir, int attributes);

// Shows the multiple-file dialog: the record's title, filters and start
// folder, and the title of its list of chosen files. On OK (*lastAction 3)
// *files (created when null, else emptied) holds the chosen paths in the
// order chosen; on Cancel (4) it is left alone. Scripted, one queued answer
// holds the paths separated by "|" (a name without a folder is taken in the
// start folder); it is recorded with the paths joined the same way.
// SUCCESS when the dialog was shown; ERROR for a null argument.
StatusInt mdlDialog_fileOpenMultiple(int* lastAction, StringList** files, const FileOpenParams* params,
                                     const WChar* listTitle);

// ---- the per-user settings file ---------------------------------------------------
// A text file of the host's own (UTF-8) at $DGNHOST_USERPREFS, else
// <APPDATA>/dgnhost/userprefs.txt (winFolders.h). It remembers a file name
// per file-list id ("F<id>=<path>" lines) and keeps resources: blocks of
// bytes by resource type and id ("R<type, 8 hex digits>,<id>=<bytes in
// hex>" lines).
struct UserPrefsFile;
// Opens the file; for reading it must exist, for writing it is created
// (with its folder) when missing. Null when it cannot be opened.
UserPrefsFile* mdlUserPrefs_openFile(bool forWriting);
// The file name remembered under the id, at most capacity - 1 units and a
// terminator. ERROR when none is remembered or for a null argument.
StatusInt mdlUserPrefs_getFileName(WChar* out, int capacity, UserPrefsFile* file, int fileListId);
// Remembers the name under the id (written when the file is closed).
// ERROR for a file opened for reading or a null argument.
StatusInt mdlUserPrefs_setFileName(UserPrefsFile* file, int fileListId, const WChar* name);
// Resource types of the settings file: one 32-bit integer (4 bytes, in the
// machine's byte order), and narrow text (the bytes as stored).
constexpr UInt32 RTYPE_UserPrefInt = 0x496E7434;   // "Int4"
constexpr UInt32 RTYPE_UserPrefText = 0x43686172;  // "Char"
// The size in bytes of the resource of that type and id; -1 when the file has
// none or for a null file.
int mdlUserPrefs_resourceSize(UserPrefsFile* file, UInt32 type, int id);
// Copies at most capacity bytes of the resource; *copied (may be null) gets
// the bytes copied. ERROR when there is none, or for a null argument or a
// negative capacity.
StatusInt mdlUserPrefs_readResource(void* out, int capacity, int* copied, UserPrefsFile* file, UInt32 type, int id);
// Sets the resource's bytes: a new resource, or the existing one replaced
// (its size becomes size). Written when the file is closed. ERROR for a file
// opened for reading, a null file, null data of a size above 0 or a negative
// size.
StatusInt mdlUserPrefs_writeResource(UserPrefsFile* file, UInt32 type, int id, const void* data, int size);
// Writes the file when it was opened for writing and changed, and frees it.
// ERROR when the write failed.
StatusInt mdlUserPrefs_closeFile(UserPrefsFile* file);
