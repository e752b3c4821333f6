// tlFile: the product library's door to the file system: building and
// splitting paths, name checks, existence tests and folders, C runtime
// streams, lock files, temporary names, deleting and copying with retry
// prompts, finding files (along search paths, by wildcards, by shortened
// paths, relative to the folders of a configuration variable), CAD file
// kinds, waiting for files, and starting programs.
//
// Paths are wide text of at most 255 characters (buffers of 256) unless a
// size is passed. "\" and "/" are both separators; a separator that a
// function adds is the one the text already uses ("\" when it has none).
// Names are looked up without regard to case. Results are 0 for success and
// 0x8000 for failure unless said otherwise; a null pointer argument gives
// failure (0x8000, false or null) without any other effect.
//
// Prompts are the host's predefined message boxes (tlDialog_openMessageBox),
// shown only when the caller passes a prompt flag; Cancel (4) ends a retry
// loop.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "mdlFile.h"
#include "tlTypes.h"

// ---- names ---------------------------------------------------------------------------
// Joins the parts (each may be null or empty); a quoted directory is unquoted
// first. At most 255 characters are written.
void tlFile_buildName(TChar* out, const TChar* device, const TChar* directory, const TChar* name,
                      const TChar* extension);
void tlFile_buildNameW(WChar* out, const WChar* device, const WChar* directory, const WChar* name,
                       const WChar* extension);
#if TRELVAMOND_V8I
// The V8i configuration's quote stripping (tlFile_buildNameW's, on the
// directory): while the name is at least two characters long and begins and
// ends with a double quote, removes both, in place. 1 when something was
// removed, else 0 (also for null).
int tlFile_stripQuotes(WChar* name);
#endif
// Narrow parts and result (the locale's code page; at most 255 characters).
void tlFile_buildNameA(char* out, const char* device, const char* directory, const char* name, const char* extension);
// Splits the path into device (without ":"), directory (with its last
// separator), name and extension (without its dot); each output may be null
// and holds at most 255 characters. Nothing happens when the path is one of
// the outputs. The given outputs are emptied; a path longer than 256
// characters is split only when it holds a ";" after a first part shorter
// than 256 characters (that part is split). A quoted path is unquoted first.
void tlFile_parseName(const TChar* path, TChar* device, TChar* directory, TChar* name, TChar* extension);
void tlFile_parseNameW(const WChar* path, WChar* device, WChar* directory, WChar* name, WChar* extension);
void tlFile_parseNameA(const char* path, char* device, char* directory, char* name, char* extension);
// out = folder, a separator unless present, the name, and a final separator
// with the flag; at most size - 1 characters (out may be the folder).
int tlFile_appendPaths(TChar* out, const TChar* folder, const TChar* name, bool endWithSeparator, int size);
// Appends a separator; 0x8000 when the text is empty or already ends with one.
int tlFile_ensureLastDirSeparator(TChar* text);
int tlFile_ensureLastDirSeparatorA(char* text);
// Removes one trailing separator; 0x8000 when there is none.
int tlFile_stripLastDirSeparator(TChar* text);
// True when the text holds a separator.
bool tlFile_hasPath(const TChar* text);
// True when the text begins and ends with a double quote.
bool tlFile_isQuoted(const TChar* text);
// Removes enclosing double quotes as long as the text is quoted; true when
// any were removed.
bool tlFile_unquote(TChar* text);
// The path without its last component (one trailing separator ignored),
// with its separator when keepSeparator is set; 0x8000 and the whole path
// when it has no separator.
int tlFile_getParentDir(TChar* out, const TChar* path, bool keepSeparator);
// The name of the last folder: a folder's own name, or the name of the
// folder holding a file; 0x8000 when the path does not exist.
int tlFile_getParentDirName(TChar* out, const TChar* path);
// Every character of \ / ? % * : | " < > . and blank becomes the replacement
// (at most 255 characters); the status of the replacement.
int tlFile_sanitiseName(TChar* out, const TChar* name, TChar replacement);
// The first refused character, testing \ / : ? % * " < > | in this order;
// null when none.
TChar* tlFile_containsIllegalChars(const TChar* name);
// Checks a file name against the Windows rules; on failure the reason goes
// to message (capacity messageSize; may be null) and the result is false.
bool tlFile_nameIsValidForWindows(const TChar* name, TChar* message, int messageSize);

// ---- tests and folders ---------------------------------------------------------------------
// True when the finder (tlFile_findFiles) returns an entry other than "",
// "." and "..". Attribute mask 2 takes folders as well as files.
bool tlFile_matchProperties(const TChar* spec, int attributes);
bool tlFile_exists(const TChar* path);
bool tlFile_existsW(const WChar* path);
bool tlFile_existsA(const char* path);
// True when the path names an existing folder.
bool tlFile_dirExists(const TChar* path);
bool tlFile_pathIsDirectory(const TChar* path);
// Number of sub-folders of the folder; 0 on failure.
int tlFile_countSubDirs(const TChar* folder);
// Creates the folder and its missing parents (kvWinAPI_makeDirectory): 0,
// the system's error number, or 0x8000.
int tlFile_mkdir(const TChar* folder);
// 0 when the folder exists; otherwise, with create, creates it (0 / 0x8000).
int tlFile_ensurePathExists(const TChar* folder, bool create);
// Creates the folder and its missing parents with file-system calls.
int tlFile_VBAMakeDirectory(const TChar* folder);
// Removes an empty folder with file-system calls: 0; 0x8000 when the path is
// no folder or the folder cannot be removed.
int tlFile_VBARemoveDirectory(const TChar* folder);
// Removes an empty folder: 0, or -1 when the system refuses.
int tlFile_removeDir(const TChar* folder);
// Renames; 0 on success, else the system's -1.
int tlFile_rename(const TChar* oldPath, const TChar* newPath);
// The first entry the finder returns for the path (macros expanded; folders
// too) copied into info; false when there is none.
bool tlFile_getInfo(const TChar* path, findfileinfo* info);

// ---- streams ---------------------------------------------------------------------------------
// Modes as the Windows C runtime reads them: "r", "w", "a" with "+", "t" or
// "b", and ", ccs=UTF-8" / ", ccs=UTF-16LE" / ", ccs=UNICODE". Without "b"
// the stream is in text mode: a line feed is written as CR LF and CR LF is
// read as a line feed. With ccs= the text functions below write and read
// that encoding (a new or emptied file gets the byte-order mark, a mark at
// the start is read and passed over); otherwise the locale's code page.
// Close these streams with tlFile_fclose, which forgets their mode.
FILE* tlFile_fopen(const TChar* path, const TChar* mode);
FILE* tlFile_wfopen(const WChar* path, const WChar* mode);
// Creates the path's missing folders, then opens the path for writing ("w").
FILE* tlFile_openCreate(const TChar* path, const TChar* mode);
// Opens; while that fails asks to retry (box -13) unless Cancel.
FILE* tlFile_fopenWithRetry(const TChar* path, const TChar* mode);
int tlFile_fclose(FILE* stream);
int tlFile_wfclose(FILE* stream);
int tlFile_feof(FILE* stream);
int tlFile_fflush(FILE* stream);
int tlFile_fgetc(FILE* stream);
// The next character (decoded as the stream's encoding); 0xFFFF at the end.
int tlFile_fgetwc(FILE* stream);
long tlFile_ftell(FILE* stream);
int tlFile_fseek(FILE* stream, long offset, int origin);
int tlFile_rewind(FILE* stream);
size_t tlFile_fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t tlFile_fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
// Reads a line of at most count - 1 characters, line feed kept; null at the
// end of the stream.
TChar* tlFile_fgets(TChar* buffer, int count, FILE* stream);
// Clears the buffer (size characters), reads a line of at most size - 1
// characters and removes its line feed unless keep is set; null at the end.
TChar* tlFile_readString(TChar* buffer, int size, FILE* stream, bool keep);
WChar* tlFile_readWString(WChar* buffer, int size, FILE* stream, bool keep);
// Narrow line read (bytes as they are); null also for a size of 0.
char* tlFile_readStringA(char* buffer, int size, FILE* stream, bool keep);
// Writes the text in the stream's encoding; with newline a "\n" follows
// unless the text ends with "\r\n". An empty text writes nothing and gives
// 0. 0 when written, -1 when a write failed.
int tlFile_writeString(const TChar* text, FILE* stream, bool newline);
// The same, but the added line end is "\r\n".
int tlFile_writeWString(const WChar* text, FILE* stream, bool newline);
// Formats at most size characters and writes them as tlFile_writeString;
// the write's result, 0 when nothing was formatted.
int tlFile_vfprintfn(FILE* stream, const TChar* format, size_t size, va_list args);
int tlFile_fprintf(FILE* stream, const TChar* format, ...);
// tlFile_vfprintfn with the given size; 0.
int tlFile_fprintfn(FILE* stream, size_t size, const TChar* format, ...);
// Formats into 4,095 characters and writes them as raw 16-bit units;
// units written.
int tlFile_wfprintf(FILE* stream, const TChar* format, ...);

// ---- lock files ------------------------------------------------------------------------------
// The lock file of a guarded file is named after it with the extension
// "lock" and holds "USER=", "COMPUTER=" and "DATE=" lines (CR LF). The lock
// is held by keeping its stream open: an advisory lock sits on the open file,
// and a lock file that no process holds is stale and may be taken over.
enum TLFILE_LOCKFILE_Status
{
    TLFILE_LOCKFILE_READ = 0,       // read; holder's user, computer and date returned
    TLFILE_LOCKFILE_NO_ACCESS = 1,  // exists but cannot be read, or cannot be opened for appending
    TLFILE_LOCKFILE_NONE = 2,       // no lock file (also for a null path)
};
// Takes the lock of the guarded file; user and computer may be null
// ("<UNKNOWN>"). Returns the open stream of the lock file, or null when the
// lock is held by another or cannot be written. With prompt the user is asked
// to retry (boxes -112, -100, -119).
FILE* tlFile_createLockFile(const TChar* guardedFile, const TChar* user, const TChar* computer, bool prompt);
// Reads the lock file (outputs may be null; at most 255 characters each).
TLFILE_LOCKFILE_Status tlFile_checkLockFile(const TChar* guardedFile, TChar* user, TChar* computer, TChar* date);
// Closes the held stream (clearing the pointer; the address may be null) and
// deletes the lock file, asking to retry (box -112) while that fails. 0 only
// when the lock file was deleted here.
int tlFile_deleteLockFile(FILE** stream, const TChar* guardedFile);

// ---- temporary and unique names ----------------------------------------------------------------
// Creates a new empty file "_TL_nnn.ext" (nnn from 000 to 099) in the folder
// of the folder pattern (macros expanded; its extension is used when
// none is given) or else in the temporary folder, and writes its path to
// out. The name is taken exclusively, so no two callers get the same one.
// Extension "tmp" by default. 0x8000 with an empty out when no name is free
// or the folder cannot be written.
int tlFile_getTemporaryFilename(TChar* out, const TChar* folderSpec, const TChar* extension);
// The same; out is written only on success.
int tlFile_getTemporaryFilenameW(WChar* out, const WChar* folderSpec, const WChar* extension);
int tlFile_getTemporaryFilenameA(char* out, const char* folderSpec, const char* extension);
// The temporary folder (the first defined of TEMP, TMP and MS_TMP, else a
// private folder of the user's below the system's temporary folder) with a
// final separator, then the sub-folder and the file name when given. With
// check: the file is created (with missing folders) and closed, or, without
// a file name, the path must be writable.
int tlFile_getTempFolder(TChar* out, const TChar* fileName, const TChar* subFolder, bool check);
// Returns nonzero while the name is taken.
typedef int (*TLFILE_NameTakenFunc)(const TChar* name, void* userData);
// The first of "Copy of x", "Copy (2) of x", "Copy (3) of x", ... that the
// callback reports free; a name that already has one of these forms counts
// on from its own number. At most 255 characters.
int tlFile_getUniqueCopyFileName(TChar* out, const TChar* name, TLFILE_NameTakenFunc isTaken, void* userData);

// ---- replacing a file whole ------------------------------------------------------------------
// A file that is kept (users file, settings, dictionaries, exports) is
// replaced whole: the new content goes into a temporary file beside it, which
// is synced to the disk, given the old file's modes (or those of a new file),
// renamed over the file, and the folder is synced, so that after a crash or a
// power cut the file is the old one or the new one, never a part of either.
enum TLFILE_NewFileModes
{
    TLFILE_MODES_SHARED = 0,      // a new file gets the modes a new file gets (0666 less the umask)
    TLFILE_MODES_OWNER_ONLY = 1,  // a new file is readable and writable by its owner only
};
// The temporary file of one replacement, from its creation to its commit.
// The folder may be one that others can write (the users folder): the object
// holds the descriptors of the file it created and of its folder, so that
// the file synced, given its modes and renamed is the one created, whatever
// its name is made to stand for meanwhile, and the rename is made only while
// the name still refers to that file. Left uncommitted, the temporary file is
// removed when the object goes (while its name still refers to it).
class TLFILE_Replacement
{
public:
    TLFILE_Replacement();
    ~TLFILE_Replacement();
    TLFILE_Replacement(const TLFILE_Replacement&) = delete;
    TLFILE_Replacement& operator=(const TLFILE_Replacement&) = delete;
    // The temporary file's path; empty before the creation and after the commit.
    const TChar* path() const;
    struct State;  // tlFile's own
    State& state() { return *m_state; }

private:
    std::unique_ptr<State> m_state;
};
// Creates the empty temporary file beside the target: its name is the
// target's followed by ".tmp-" and six random letters and digits, it is
// created exclusively (an existing file or link of that name is never
// opened) and owner-only until it is put in place. Temporary files of the
// same target that a crashed writer left (owner-only, held by no writer) are
// removed first. 0; 0x8000 when it cannot be made (or the replacement
// already holds a file).
int tlFile_createReplacement(TLFILE_Replacement& replacement, const TChar* target);
// The same, opened as a binary stream for writing on a descriptor of its own
// (close it with tlFile_fclose before tlFile_commitReplacement); null on
// failure.
FILE* tlFile_openReplacement(TLFILE_Replacement& replacement, const TChar* target);
// Puts the written temporary file in the target's place: the file created
// is synced and given the modes through its descriptor, its name is checked
// to refer to it still, it is renamed from the folder's descriptor, and the
// folder is synced. The temporary file is removed when that fails. 0; 0x8000
// when a step failed (also when the name no longer refers to the file
// created): before the rename the target is then as it was; after it, the
// folder's sync met an error of the disk. A folder that cannot be synced at
// all (not supported, not readable) does not fail.
int tlFile_commitReplacement(TLFILE_Replacement& replacement, TLFILE_NewFileModes modes);
// Both steps: the bytes become the target's content. 0; 0x8000 when nothing
// was changed.
int tlFile_replaceContents(const TChar* target, const void* bytes, size_t count, TLFILE_NewFileModes modes);

// ---- deleting and copying ----------------------------------------------------------------------
// Deletes the files matching the file pattern, and with mask 2 folders too,
// with everything below them (symbolic links are removed, never followed).
// The counters are added to. 0 when everything went; 0x8000 when a file
// could not be deleted or nothing was found; -1 when a folder could not be
// removed.
int tlFile_remove(const TChar* spec, int attributes, bool prompt, int* filesDeleted, int* foldersDeleted);
// Copies the files matching the source (wildcards, macros) to the
// destination; with mask 2 folders too, with everything below them. The
// counters (each may be null) are added to. 0 when everything was copied;
// 0x8000 when something could not be (or nothing was found); a copy that the
// user cancels stops the operation.
int tlFile_copyExt(const TChar* destination, const TChar* source, int attributes, bool prompt, int* filesCopied,
                   int* foldersCreated, int* abandoned);
int tlFile_copy(const TChar* destination, const TChar* source, int attributes, bool prompt);

// ---- finding ----------------------------------------------------------------------------------
// Finds the name along the folders of the configuration variable searchPath
// (may be null) with the default extension (may be null: the name's own);
// a name that is an existing folder is found when no default extension is
// given. out (may be null) receives the full path.
int tlFile_find(TChar* out, const TChar* name, const TChar* searchPath, const TChar* defaultExtension);
// Records of the entries matching the file pattern. A file pattern with
// macros is expanded into a ";" list (a list-valued variable followed by a
// name gives that name in each of its folders) whose elements are searched
// in turn. records may be null to count only; free them with
// dlmSystem_mdlFree.
int tlFile_findFiles(findfileinfo** records, int* count, const TChar* spec, int attributes);
// As tlFile_findFiles for a ";" list of file patterns completed from the
// default path, with wildcards allowed in folders. origins (may be null)
// gets one text per record (free with tlStringDynamic_arrayFree): the list
// element that found it, or the folder it was found in through a wildcard
// folder.
int tlFile_findFilesExt(findfileinfo** records, TChar*** origins, int* count, const TChar* specList,
                        const TChar* defaultPath, int attributes);
// Resolves a path shortened with "..." (out may be the same buffer).
int tlFile_findByCompactedPath(TChar* out, const TChar* shortenedPath);
// The name and extension alone when the path is found through the search
// path (macros, ";" list), else the full path (0x8000).
int tlFile_getShortestPath(TChar* out, const TChar* fullPath, const TChar* searchPath);
// The shortest path relative to a folder of the variable (out folder may be
// null); 0x8000 and the full path when the path lies below none.
int tlFile_findRelativePathByVariable(TChar* relativePath, TChar* folder, const TChar* fullPath, const TChar* variable,
                                      bool mustExist);
// The first existing file the relative path names below a folder of the
// variable.
int tlFile_resolveRelativePathByVariable(TChar* fullPath, TChar* folder, const TChar* relativePath,
                                         const TChar* variable);
// The relative path resolved against the folder into out (capacity size).
int tlFile_resolveRelativePath(TChar* out, int size, const TChar* relativePath, const TChar* folder);
// The record with the highest number where the file pattern's first
// wildcard stands; null for a null array.
findfileinfo* tlFile_findHighestNumberFileInfo(findfileinfo* records, const TChar* spec, int count);
// The record with the earliest date, and within that date the earliest time.
findfileinfo* tlFile_findOldestFileInfo(findfileinfo* records, int count);

// ---- CAD files ---------------------------------------------------------------------------------
// Kinds: 1 design file, 2 DWG, 3 DXF, 4 V7 cell library.
int tlFile_getCADFileType(const TChar* path, int* kind, int* version, bool* is3D);
// Sniffs an open stream from its position; kind 1 design file, 2 cell library.
int tlFile_checkDesignFile(FILE* stream, bool* is3D, int* kind);
bool tlFile_isAutoCADVersionSupported(int kind, int version);
bool tlFile_canAttachCellLibrary(const TChar* fileName);
// The host's design-file check; the last two arguments are not used.
bool tlFile_validDesignFile(const TChar* path, bool* is3D, int flag);
// The "Created" property of a V8 design file; 1 when read, else 0 (all
// outputs 0).
int tlFile_getFileCreationTime(const TChar* path, int* year, int* month, int* day, int* hour, int* minute, int* second,
                               int* millisecond);
// 256 RGB triples (768 bytes) from the start of the file.
int tlFile_readColourTableToRGBArray(byte* rgb, const TChar* path);
// Reads the colour-table file (768 bytes) and attaches it to the active
// design under the file's name (without folder and extension). 0; the
// reader's status when the file cannot be read; 0x8000 for a null path or
// when the host refuses the table.
int tlFile_attachColourTable(const TChar* path);

// ---- waiting -------------------------------------------------------------------------------------
// Waits up to timeout host ticks (60 a second), testing every 12 ticks.
int tlFile_waitForCreation(const TChar* path, int timeoutTicks);
// 0 when the file changed within the time-out.
int tlFile_waitForChange(const TChar* path, int timeoutTicks);

// ---- programs ------------------------------------------------------------------------------------
// Starts a program (by path, or by name along PATH) with the arguments,
// split into an argument vector as the host splits command lines (no shell);
// a document or folder is opened with the host's configured opener
// (msProcess.h). With wait the call returns when the program has ended.
// useConsole, the fifth argument and the parent window have no effect here.
// 0 when started; 0x8000 for a null target; otherwise the system's error
// number, whose text goes to errorText (256 characters; may be null).
int tlFile_launchApplication(const TChar* target, const TChar* arguments, int useConsole, int wait, int unused,
                             void* parentWindow, TChar* errorText);
// Quotes a path for a command line (whole, or each component when
// perComponent is set). dest must hold the source plus 2 characters a
// component.
int tlFile_quotePathA(char* dest, const char* source, int perComponent);
