// tlTextFile: line-oriented text files of every encoding.
//
// A TLTextFile record is owned by the caller (usually a local); opening clears
// it. Files in the locale's code page or in UTF-8 are read and written through
// a C runtime stream; files with a UTF-16 or UTF-32 byte-order mark through
// the host's BeTextFile. Open types: 0 read, 1 write, 2 append.
//
// Reading: a line ends at a line feed; "\r\n" counts as one line feed (as a
// Windows text-mode stream reads it). The last line of a file without a line
// end is still a line. Writing (open type 1) writes "\r\n" for every line
// feed; appending writes a line feed as it is. Paths are the host's path
// texts (mdlFile.h): "\" is read as "/" and names are matched without regard
// to case where the path as written does not exist.
//
// Results: 0 success, 0x8000 failure (also for a null record or buffer and at
// the end of the file).
#pragma once
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "tlTypes.h"

class BeTextFile;

// Encoding flags of a record.
constexpr UInt32 TLTEXTFILE_ENCODING_UTF8 = 0x1;
constexpr UInt32 TLTEXTFILE_ENCODING_UTF16 = 0x2;
constexpr UInt32 TLTEXTFILE_ENCODING_UTF32 = 0x4;
constexpr UInt32 TLTEXTFILE_ENCODING_BOM = 0x8;  // a byte-order mark was found

// Open types.
constexpr int TLTEXTFILE_OPEN_READ = 0;
constexpr int TLTEXTFILE_OPEN_WRITE = 1;
constexpr int TLTEXTFILE_OPEN_APPEND = 2;

// How the library writes to a stream (the last field of the record).
constexpr UInt32 TLTEXTFILE_WRITE_UTF8 = 0x1;  // UTF-8, else the locale's code page
constexpr UInt32 TLTEXTFILE_WRITE_CRLF = 0x2;  // every line feed written as "\r\n"

#if TRELVAMOND_V8I
struct MSTextFile;
#endif

struct TLTextFile
{
    UInt32 encoding;       // TLTEXTFILE_ENCODING_* found when opened for reading or appending
    FILE* stream;          // the open file when the C runtime reads or writes it
    BeTextFile* hostFile;  // the open file when the host reads or writes it
    UInt32 writeMode;      // TLTEXTFILE_WRITE_* of an open stream or text-file service file
#if TRELVAMOND_V8I
    MSTextFile* textFile;  // the open file when the host's text-file service writes it
    bool serviceFailed;    // a write through the service failed; the close reports it
#endif
};

// Opens the file. Reading and appending detect the byte-order mark:
//   EF BB BF       UTF-8 and mark, reading starts at byte 3
//   FF FE 00 00    UTF-32 and mark (little-endian), byte 4
//   00 00 FE FF    UTF-32 and mark (big-endian), byte 4
//   FF FE, FE FF   UTF-16 and mark, byte 2
//   2B 2F 76       mark only (UTF-7's mark; read in the code page), byte 3
//   other          UTF-8 with the flag, else none (the locale's code page)
// A file of fewer than 2 bytes keeps the flags clear. UTF-16 and UTF-32 files
// are handed to the host. Writing with the UTF-8 flag writes UTF-8 starting
// with the byte-order mark EF BB BF; without it the locale's code page.
// Appending writes UTF-8 when the file is UTF-8 (by mark or by the flag; an
// empty file appended to with the flag gets the mark), else the code page.
// 0 when open; 0x8000 (and nothing held) otherwise.
int tlTextFile_openExt(TLTextFile* file, const TChar* path, int openType, bool utf8);
#if TRELVAMOND_V8I
// The V8i configuration's text files over the host's text-file service
// (mdlTextFile.h): a record opened with tlTextFile_openService is written by
// tlTextFile_putString and its kin (the same bytes as a stream's) and by
// tlTextFile_writeService, and closed by tlTextFile_close. tlTextFile_open
// itself still opens C runtime streams, whose record the writers also use
// directly.
//
// Clears the record and opens the file through the text-file service in the
// open type (0 read, 1 write, 2 append). 0; 0x8000 when it cannot be opened
// or for a null record or path.
int tlTextFile_openService(TLTextFile* file, const TChar* path, int openType);
// Writes the bytes through the text-file service. 0; 0x8000 for a record
// without a service file, a null text, or when the service reports failure
// (-1); the record remembers the failure and its close answers 0x8000.
int tlTextFile_writeService(TLTextFile* file, const char* text);
#endif
// Opens a file that a writer of the plug-in's own files (report jobs,
// substitution files, File DSNs) fills with tlTextFile_putString and its kin:
// in the V8i configuration writing and appending go through the text-file
// service (writing with tlTextFile_open's "\r\n" line ends), elsewhere (and
// for reading) tlTextFile_open. Such writers check
// tlTextFile_close, which reports a write the service refused.
int tlTextFile_openWriter(TLTextFile* file, const TChar* path, int openType);
// tlTextFile_openExt with the UTF-8 flag clear.
int tlTextFile_open(TLTextFile* file, const TChar* path, int openType);
// Closes what the record holds and clears it: the stream's close result (0 on
// success), 0 for a host file, 0x8000 when nothing is open (and, in the V8i
// configuration, for a service file when the close or one of its writes
// failed).
int tlTextFile_close(TLTextFile* file);

// One line into a buffer of size units (wide) or bytes (narrow), cut to fit
// with its terminator (never inside a character). The line end is removed
// unless keepLineEnd is exactly 1; then the line ends in "\n" (host files
// always deliver the line without its end). At the end of the file the
// buffer is emptied and the result is 0x8000. The narrow form converts to
// the locale's code page.
int tlTextFile_getTString(TChar* buffer, int size, TLTextFile* file, int keepLineEnd);
int tlTextFile_getAString(char* buffer, int size, TLTextFile* file, int keepLineEnd);
// One line of any length, without its line end, into a new heap text in
// *text (the pointer is cleared first): the wide form decoded, the narrow
// form as the file's bytes (host files: converted to the locale's code page).
// An empty line gives an empty text. 0; 0x8000 at the end of the file (the
// pointer stays null) or when memory runs out. Free with the free functions.
int tlTextFile_getTStringP(TLTextFile* file, TChar** text);
int tlTextFile_getAStringP(TLTextFile* file, char** text);
// Frees the text and clears the pointer; 0x8000 when the pointer is null.
int tlTextFile_freeTString(TChar** text);
int tlTextFile_freeAString(char** text);

// Writes the text and a line end unless noLineEnd is exactly 1 (host files:
// unless it is nonzero). 0; 0x8000 when a write fails.
int tlTextFile_putString(TLTextFile* file, const TChar* text, int noLineEnd);
// Formats with the library's printf engine and writes one line with a line
// end; 0x8000 for a format error.
int tlTextFile_putStringV(TLTextFile* file, const TChar* format, ...);
// The same with a line end unless noLineEnd is 1.
int tlTextFile_putStringExtV(TLTextFile* file, const TChar* format, int noLineEnd, ...);

// The current byte position in the file (host file or stream); 0 for a null
// record or when nothing is open.
Int64 tlTextFile_getPosition(TLTextFile* file);
