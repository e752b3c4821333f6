// The host's file functions: joining and splitting path texts, the file
// finder, relative paths, copying, the design-file check and file-watch
// lists.
//
// Path texts follow the Windows syntax of the product's settings: "\" and
// "/" are both separators, a device prefix ("C:") is kept as text. File-system
// access is POSIX: a path text is turned into a system path by replacing "\"
// with "/" and encoding it in UTF-8 (mdlFile_getSystemPath); a device prefix
// stays part of the name ("C:\a\b.txt" is "C:/a/b.txt" below the current
// folder). Look-ups ignore the case of names, as the host does on Windows:
// when a path does not exist as written, each component is matched against
// the names of its folder without regard to case.
#pragma once
#include <string>

#include "hostStrings.h"
#include "msTypes.h"

// ---- file records -------------------------------------------------------------
constexpr UInt32 FILEATTR_READONLY = 0x1;   // no write permission for the owner
constexpr UInt32 FILEATTR_DIRECTORY = 0x2;  // a folder
constexpr UInt32 FILEATTR_SYMLINK = 0x400;  // the entry is a symbolic link

// One entry found by the finder.
struct findfileinfo
{
    WChar name[256];    // the entry's name, without folder
    UInt32 attributes;  // FILEATTR_* bits
    UInt32 time;        // modification time: seconds (bits 0-7), minutes (8-15), hours (16-23)
    UInt32 date;        // modification date: day (bits 0-7), month 1-12 (8-15), year (16-31)
    UInt64 size;        // bytes; 0 for a folder
};

// ---- names ----------------------------------------------------------------------
// Joins the parts (each may be null or empty): the device followed by ":"
// (unless it ends with one), the directory followed by a separator (unless
// it ends with one; the directory's own separator, "\" when it has none),
// the name, and the extension after a "." (an extension given with its dot
// keeps it). ERROR for a null out.
StatusInt mdlFile_buildName(WString* out, const WChar* device, const WChar* directory, const WChar* name,
                            const WChar* extension);
// Splits a path into its four parts (each out may be null; every given out
// is set): the device is the text before a first ":" that comes before any
// separator (without the ":"), the directory runs up to and including the
// last separator, the extension is what follows the last "." of the rest
// (without the dot) and the name what precedes it; "." and ".." are names.
// ERROR for a null path.
StatusInt mdlFile_parseName(const WChar* path, WString* device, WString* directory, WString* name, WString* extension);
// True when the path begins at the root: a separator, or a device.
bool mdlFile_isAbsolutePath(const WChar* path);

// ---- system paths ---------------------------------------------------------------
// The POSIX path of a path text (see the top of this file), not resolved.
// ERROR for a null path, an empty one or one that cannot be encoded.
StatusInt mdlFile_getSystemPath(std::string& out, const WChar* path);
// The POSIX path of an existing entry, matched without regard to case where
// the path as written does not exist (components that cannot be matched
// stay as written). ERROR as mdlFile_getSystemPath.
StatusInt mdlFile_resolveSystemPath(std::string& out, const WChar* path);
// The wide text of a system path (UTF-8; invalid bytes become U+FFFD).
WString mdlFile_fromSystemPath(const char* systemPath);

// ---- finding --------------------------------------------------------------------
// Entries matching the file pattern: a folder (taken literally; no
// wildcards in it) and a name pattern with "*" and "?" matched against the
// whole entry name without regard to case ("*.*" and "name.*" also match
// names without a dot). Files are returned, and folders too when attributes
// hold FILEATTR_DIRECTORY (symbolic links count as what they point to; a
// dangling link counts as a file). "." and ".." are never returned.
// Records are sorted by name (case ignored) in a heap array from
// dlmSystem_mdlMalloc that the caller frees with dlmSystem_mdlFree; records
// may be null to ask for the count only. SUCCESS when at least one entry was
// found; otherwise ERROR with count 0 and *records null.
StatusInt mdlFile_findFiles(findfileinfo** records, int* count, const WChar* spec, int attributes);
// Reads the attributes of an existing entry (FILEATTR_*); ERROR when it does
// not exist.
StatusInt mdlFile_getAttributes(UInt32* attributes, const WChar* path);
// Finds a file (not a folder) by name. The default extension (with or
// without its dot; may be null) is added to a name without extension. A name
// with a folder is tested as it stands; a bare name is looked for in each
// folder listed by the search path and then in the current folder. The
// search path is the name of a configuration variable whose value lists
// folders separated by ";", or, when no such variable is defined, that list
// itself; it may be null. The found path goes to out: the folder as listed
// joined with the entry's name as it is on disk, made absolute from the
// current folder when it is relative. ERROR when nothing is found.
StatusInt mdlFile_find(WString* out, const WChar* name, const WChar* searchPath, const WChar* defaultExtension);

// ---- relative paths -------------------------------------------------------------
// The path relative to the folder: the rest of the path after the folder
// when the path lies below it (case ignored, "\" and "/" alike), else the
// path unchanged. ERROR for a null argument.
StatusInt mdlFile_findRelativePath(WString* out, const WChar* path, const WChar* folder);
// The relative path resolved against the folder: an absolute path stays as
// it is, any other is joined to the folder; "." segments are dropped and
// ".." segments remove the segment before them. ERROR for a null argument.
StatusInt mdlFile_resolveRelativePath(WString* out, const WChar* relativePath, const WChar* folder);

// ---- shortened paths (mdlFileCompact.cpp) ----------------------------------------
// The path shortened to at most maxChars characters for display: unchanged
// when it fits; otherwise its head (the first component with its
// separator, e.g. "C:\" or "/home/") and the longest tail that starts at a
// separator, with "..." between them; when no such tail fits, "..." and the
// longest tail that starts at a separator; when not even the file name
// fits, "..." and the last maxChars - 3 characters. "\" and "/" are both
// separators. ERROR for a null argument or maxChars below 4.
StatusInt mdlFile_compactPath(WString* out, const WChar* path, int maxChars);

// ---- copying --------------------------------------------------------------------
// Copies a file over (or to) the destination, keeping its permission bits and
// modification time. ERROR when the source is no readable file, the
// destination cannot be written or both name the same file.
StatusInt mdlFile_copy(const WChar* destination, const WChar* source);

// ---- design files ---------------------------------------------------------------
// True for a design file: a compound file with a top-level storage "Dgn-Md",
// the host's text form of a design file, or a file that begins with the
// header of a version-7 design file or cell library (element type 9 or 5,
// 1 to 767 words to follow).
bool mdlFile_validDesignFile(const WChar* path);

// ---- file-watch lists -----------------------------------------------------------
// A list of watched files. Changes (written, created, replaced, removed,
// attributes changed) are noticed from the moment a file is added.
struct MdlFileWatchList;
MdlFileWatchList* mdlFile_createWatchList();
// Adds a file (it need not exist yet; its folder must). Returns the file's
// index in the list (from 0), or -1 when it cannot be watched.
int mdlFile_addWatchedFile(MdlFileWatchList* list, const WChar* path);
// Number of watched files changed since the last query (0 when none; never
// waits). The indices of the changed files go to changed (at most maxChanged;
// may be null).
int mdlFile_getWatchedFileChanges(MdlFileWatchList* list, int* changed, int maxChanged);
void mdlFile_freeWatchList(MdlFileWatchList* list);
