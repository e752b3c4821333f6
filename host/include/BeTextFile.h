// The host's line-oriented text files in every encoding (BeTextFile).
//
// A file is opened for reading, writing or appending and then read or written
// one line at a time in wide text (UTF-16).
//  - Reading and appending look at the file's byte-order mark: EF BB BF
//    (UTF-8), FF FE 00 00 (UTF-32 LE, tested before FF FE), 00 00 FE FF
//    (UTF-32 BE), FF FE (UTF-16 LE), FE FF (UTF-16 BE). A file without a mark
//    is in the encoding the caller names (the locale's code page or UTF-8;
//    a Unicode encoding named for a file without mark is read as UTF-8).
//  - Writing uses the encoding the caller names; the UTF-8, UTF-16 and
//    UTF-32 encodings start the file with their byte-order mark. Appending
//    to a file that has content keeps the file's own encoding; appending to
//    an empty or new file acts as writing.
//  - GetLine delivers a line without its line end (LF, or CR LF). PutLine
//    adds "\r\n" when asked.
// Paths are the host's path texts (mdlFile_resolveSystemPath).
#pragma once
#include <cstdint>
#include <cstdio>

#include "hostStrings.h"
#include "msTypes.h"

enum class BeFileStatus : int
{
    Success = 0,
    FileNotFoundError = 1,
    AccessViolationError = 2,
    UnknownError = 3,
};

enum class TextFileOpenType : int
{
    Read = 0,
    Write = 1,
    Append = 2,
};

enum class TextFileOptions : int
{
    None = 0,
};

enum class TextFileEncoding : int
{
    CurrentLocale = 0,  // the C runtime locale's code page
    Utf8 = 1,
    Utf16 = 2,  // little-endian
    Utf16BigEndian = 3,
    Utf32 = 4,  // little-endian
    Utf32BigEndian = 5,
};

enum class TextFileReadStatus : int
{
    Success = 0,
    Eof = 1,
    Error = 2,
};

enum class TextFileWriteStatus : int
{
    Success = 0,
    Error = 1,
};

class BeTextFile
{
public:
    // Opens the file; null (and the reason in status) when it cannot be
    // opened or the open type is not one of the three. The caller deletes
    // the object (the destructor closes the file).
    static BeTextFile* Open(BeFileStatus& status, const WChar* path, TextFileOpenType openType, TextFileOptions options,
                            TextFileEncoding encoding);
    ~BeTextFile();
    BeTextFile(const BeTextFile&) = delete;
    BeTextFile& operator=(const BeTextFile&) = delete;

    // One line without its line end. Eof when the file has no more text
    // (a last line without line end is still delivered); Error when the
    // file is not open for reading.
    TextFileReadStatus GetLine(WString& line);
    // Writes the text (null counts as empty) and, with addLineEnd, "\r\n".
    // Characters that the locale's code page lacks are written as '?'.
    TextFileWriteStatus PutLine(const WChar* text, bool addLineEnd);
    // The current byte position in the file.
    BeFileStatus GetPointer(uint64_t& position);
    // Closes the file; further calls fail. Harmless when already closed.
    void Close();
    // The encoding the file is read or written in.
    TextFileEncoding GetEncoding() const { return m_encoding; }

private:
    BeTextFile(FILE* file, TextFileOpenType openType, TextFileEncoding encoding);

    FILE* m_file;
    TextFileOpenType m_openType;
    TextFileEncoding m_encoding;
};
