// kvWinAPI: the utility library's wrappers of Windows services: special
// folders, file times, parent folders and folder creation, the current
// folder, one registry string, the computer name, window size, and C-style
// file functions over file-stream objects.
//
// Paths accept "\" and "/" as separators; file-system access is POSIX ("\"
// read as "/"). The folders, the registry and the names come from the host's
// stand-ins (winFolders.h, winRegistry.h, winSystem.h).
#pragma once
#include <cstdarg>
#include <cstddef>

#include "msTypes.h"

class MSWindow;

// ---- folders and files --------------------------------------------------------
// The folder (at most 259 characters and a terminator; the buffer holds 260)
// of the common application data, the program files, the user's application
// data. 0, or an HRESULT: 0x80070057 for a null buffer, 0x80004005 when the
// folder cannot be determined or does not fit (the buffer is then empty).
int kvWinAPI_fileGetAllUsersAppDataPath(WChar* folder);
int kvWinAPI_fileGetProgramFilesPath(WChar* folder);
int kvWinAPI_fileGetUserAppDataPath(WChar* folder);
// The system folder; with view64 set the Windows folder followed by
// "/Sysnative" (the 64-bit system folder as a 32-bit process names it).
int kvWinAPI_fileGetSystem32AppDataPath(WChar* folder, int view64);
// Creation and last-write times (seconds since 1970, UTC) of the first entry
// a search for path finds (wildcards allowed). 0 when found and at least one
// output given; 0x8000 for a null path, nothing found or both outputs null.
int kvWinAPI_getFileTimes(const WChar* path, Int64* creationTime, Int64* lastWriteTime);
// Copies path without its last component into out (which holds path's length
// + 2); with addBackslash a separator is appended (the one the path uses,
// "/" when it has none) unless the folder already ends in one. 0; 0x8000 for
// a null argument or when nothing could be removed (a root, an empty path).
int kvWinAPI_getParentDir(WChar* out, const WChar* path, int addBackslash);
// Creates the folder and its missing parents from the top down. 0 (also for
// an existing folder); the C runtime's errno when a folder cannot be made;
// 0x8000 for a null or empty path, a root, or a relative path none of whose
// ancestors exists.
int kvWinAPI_makeDirectory(const WChar* path);
// Changes the process's current folder: non-zero on success, 0 on failure.
int kvWinAPI_setCurrentDirA(const char* path);
int kvWinAPI_setCurrentDirW(const WChar* path);

// ---- registry ------------------------------------------------------------------
// Reads one value: rootName exactly "HKCR", "HKCC", "HKCU", "HKLM" or "HKU";
// view 1 (32-bit) and 2 (64-bit) read the store's one view. A string value
// is copied into value with at most size - 1 characters, the rest of the
// size characters filled with zeros (a longer value is cut and terminated);
// a value of another type leaves value as it was. 0; 0x8000 for a bad root
// name, a null argument, a missing key or value, or a value above 1,000
// bytes.
int kvWinAPI_readRegistryValue(WChar* value, const WChar* rootName, const WChar* subKey, const WChar* valueName,
                               int size, int view);

// ---- system --------------------------------------------------------------------
// The computer's DNS host name (buffer of 256 characters). 0; 0x8000 for a
// null output; otherwise the Windows error with the output empty (234 for a
// name of 255 characters or more).
int kvWinAPI_getComputerNameA(char* name);
int kvWinAPI_getComputerNameW(WChar* name);
// Sets the window's size keeping its position: 0; 0x8000 for a null window or
// a size the window refuses.
int kvWinAPI_resizeWindow(MSWindow* window, int width, int height);

// ---- file streams --------------------------------------------------------------
// A file stream: narrow (kvWinAPI_fopen) or wide-character (kvWinAPI_wfopen,
// whose characters are the file's text in the locale's code page). Each has
// end-of-file, fail and bad flags. In text mode (no "b" in the mode) a line
// feed written without a carriage return before it is written as CR LF and a
// CR LF read comes back as a line feed; a lone CR stays.
struct kvFileStream;
struct kvWFileStream;

// Opens path with a C-style mode: "r+" read and write; "w+" write with
// truncation (no reading); "a+" read, write and append; otherwise the letters
// "r" read, "w" write (truncating), "a" append and "b" binary. 0 and the
// handle; 0x8000 for a null argument or when the file does not open.
int kvWinAPI_fopen(kvFileStream** handle, const char* path, const char* mode);
int kvWinAPI_wfopen(kvWFileStream** handle, const WChar* path, const WChar* mode);
// Closes the file, releases the stream and sets *handle to null; 0.
int kvWinAPI_fclose(kvFileStream** handle);
int kvWinAPI_wfclose(kvWFileStream** handle);
// 1 at the end of the file, else 0 (0 for null).
int kvWinAPI_feof(kvFileStream* handle);
int kvWinAPI_fflush(kvFileStream* handle);
// The next byte, -1 at the end (0 for a null handle).
int kvWinAPI_fgetc(kvFileStream* handle);
// The next 16-bit character; 0 at the end or for a null handle.
WChar kvWinAPI_fgetwc(kvWFileStream* handle);
// Reads a line of at most size - 1 characters; its line feed is consumed and
// not stored; the rest of a longer line stays for the next read. The
// buffer, or null when nothing was read (the buffer for a null handle).
char* kvWinAPI_fgets(char* buffer, int size, kvFileStream* handle);
// Reads a line of at most size - 2 characters as kvWinAPI_fgets does; with
// keepNewline, a line that ended in a line feed gets it back after its text.
char* kvWinAPI_readString(char* buffer, int size, kvFileStream* handle, int keepNewline);
WChar* kvWinAPI_readWString(WChar* buffer, int size, kvWFileStream* handle, int keepNewline);
// Reads itemSize x count bytes unless the stream has failed or is at its end;
// returns the bytes delivered (not items).
size_t kvWinAPI_fread(void* buffer, size_t itemSize, size_t count, kvFileStream* handle);
// Writes itemSize x count bytes; returns how far the position advanced.
size_t kvWinAPI_fwrite(const void* data, size_t itemSize, size_t count, kvFileStream* handle);
// Writes the text; with endLine, when it does not end in CR LF (a text of
// fewer than two characters never does) "\n" (narrow) or "\r\n" (wide)
// follows. Returns how far the position advanced.
int kvWinAPI_writeString(const char* text, kvFileStream* handle, int endLine);
int kvWinAPI_writeWString(const WChar* text, kvWFileStream* handle, int endLine);
// Clears the end-of-file state (and the failure that reading past the end
// leaves), then moves to offset from origin 0 (start), 1 (current), 2 (end);
// another origin does nothing. 0.
int kvWinAPI_fseek(kvFileStream* handle, Int32 offset, int origin);
// The position; -1 when the stream has failed (0 for null).
Int32 kvWinAPI_ftell(kvFileStream* handle);
// Formats (the C library's printf rules for narrow text; size has no effect)
// and writes. 0; 0x8000 for a format error (0 for a null handle).
int kvWinAPI_fprintfn(kvFileStream* handle, int size, const char* format, ...);
int kvWinAPI_vfprintfn(kvFileStream* handle, int size, const char* format, va_list args);
// The same on a wide stream with a wide format in the Windows C runtime's
// conventions (%s and %c wide, %S and %C narrow, %hs/%ls/%ws, I64/I32/ll/l/h
// sizes, %n refused).
int kvWinAPI_wvfprintfn(kvWFileStream* handle, int size, const WChar* format, va_list args);
