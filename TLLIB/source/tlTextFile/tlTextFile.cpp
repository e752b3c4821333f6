/*
 * Reads and writes text files line by line through a caller's record that holds one open handle: a
 * C runtime stream, a host file or, in the V8i configuration, a service file. Opening clears the
 * record, looks at the first bytes of a file to be read or appended to, and picks the handle and
 * the encoding flags. The read calls fetch one whole line and then cut, convert or copy it for the
 * caller. The string writers, formatted or not, end in one routine that encodes the text and adds
 * line ends. A record must be opened before use and closed afterwards, since closing releases the
 * handle and also reports late write failures.
 */
#include "tlTextFile.h"
#if TRELVAMOND_V8I
#include "mdlTextFile.h"
#endif

#include <climits>
#include <cstring>
#include <string>

#include "BeTextFile.h"
#include "dlmSystem.h"
#include "mdlFile.h"
#include "tlConv.h"
#include "tlFormat.h"
#include "tlStringDynamic.h"

namespace {

// The system path of a path text ("\" read as "/", names matched without
// regard to case where the path as written does not exist); empty when it
// cannot be had.
std::string nativePath(const TChar* path)
{
    std::string out;
    // Clearing on failure makes an empty result the single sign of failure that tlTextFile_openExt
    // tests.
    if (mdlFile_resolveSystemPath(out, path) != SUCCESS)
        out.clear();
    return out;
}

// Reads the bytes of one line from the stream, its line feed included when
// there is one; "\r\n" at the end becomes "\n". False when nothing was read
// (the end of the file).
bool readLineBytes(FILE* stream, std::string& bytes)
{
    bytes.clear();
    char chunk[511];
    // Chunks of at most 510 bytes until one ends with a line feed or the
    // file ends; a line of any length is read whole.
    for (;;) {
        // A line of 1200 bytes, line feed included, arrives as chunks of 510, 510 and 180. If the
        // file ends exactly after a full chunk, the next round reads nothing and n == 0 ends the
        // loop.
        size_t n = 0;
        int c = 0;
        while (n < sizeof chunk - 1 && (c = std::getc(stream)) != EOF) {
            chunk[n++] = static_cast<char>(c);
            if (c == '\n')
                break;
        }
        bytes.append(chunk, n);
        if (n == 0 || chunk[n - 1] == '\n' || c == EOF)
            break;
    }
    if (bytes.empty())
        return false;
    // Tested on the joined bytes, so a "\r\n" split between two chunks is still found. Only the
    // "\r" is erased; a "\r" elsewhere in the line stays.
    size_t len = bytes.size();
    if (len >= 2 && bytes[len - 1] == '\n' && bytes[len - 2] == '\r')
        bytes.erase(len - 2, 1);
    return true;
}

void removeLineEnd(std::string& bytes)
{
    // Removes one line feed at most; readLineBytes has already taken the "\r" before it.
    if (!bytes.empty() && bytes.back() == '\n')
        bytes.pop_back();
}

// Decodes the line's bytes: UTF-8 or the locale's code page.
std::u16string decodeBytes(const std::string& bytes, bool utf8)
{
    return utf8 ? tlConv_fromUTF8(bytes) : tlConv_fromNarrow(bytes);
}

// Reads one line as wide text: from the host file (without its end) or from
// the stream (its line feed kept only with keepLineEnd 1). False at the end.
bool readWideLine(TLTextFile* file, std::u16string& line, int keepLineEnd)
{
    line.clear();
    // The host file decodes its own text, so neither keepLineEnd nor the encoding flags matter on
    // this path.
    if (file->hostFile) {
        WString text;
        if (file->hostFile->GetLine(text) != TextFileReadStatus::Success)
            return false;
        line = text;
        return true;
    }
    if (!file->stream)
        return false;
    std::string bytes;
    if (!readLineBytes(file->stream, bytes))
        return false;
    if (keepLineEnd != 1)
        removeLineEnd(bytes);
    // Decoding comes after the split into lines. That works for UTF-8 because the byte of a line
    // feed never occurs inside a longer character.
    line = decodeBytes(bytes, (file->encoding & TLTEXTFILE_ENCODING_UTF8) != 0);
    return true;
}

// Copies by size and not up to the first 0, then adds the terminator. The text passes to the
// caller, who releases it with tlTextFile_freeTString.
TChar* heapWide(const std::u16string& text)
{
    TChar* copy = static_cast<TChar*>(dlmSystem_mdlMalloc((text.size() + 1) * sizeof(TChar)));
    if (copy) {
        std::memcpy(copy, text.data(), text.size() * sizeof(TChar));
        copy[text.size()] = 0;
    }
    return copy;
}

char* heapNarrow(const std::string& text)
{
    char* copy = static_cast<char*>(dlmSystem_mdlMalloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.data(), text.size());
        copy[text.size()] = 0;
    }
    return copy;
}

// Wide text to the locale's code page; '?' for characters it lacks.
std::string toCodePage(const TChar* text, size_t n) { return tlConv_toNarrow(std::u16string_view(text, n)); }

// The common end of the writing calls. The host file encodes for itself; for a stream or service
// file the text is encoded, given its line end and then translated, in that order, so that the
// added line feed is translated too.
int writeText(TLTextFile* file, const TChar* text, int noLineEnd)
{
    // The host path leaves out the line end for any nonzero noLineEnd, the other path only for 1:
    // a value of 2 writes no line end to a host file but does write one to a stream.
    if (file->hostFile)
        return file->hostFile->PutLine(text, noLineEnd == 0) == TextFileWriteStatus::Success ? TLLIB_SUCCESS
                                                                                             : TLLIB_ERROR;
#if TRELVAMOND_V8I
    if (!file->stream && !file->textFile)
        return TLLIB_ERROR;
#else
    if (!file->stream)
        return TLLIB_ERROR;
#endif
    size_t n = 0;
    while (text[n])
        ++n;
    std::string bytes =
        (file->writeMode & TLTEXTFILE_WRITE_UTF8) ? tlConv_toUTF8(std::u16string_view(text, n)) : toCodePage(text, n);
    if (noLineEnd != 1)
        bytes.push_back('\n');
    // Line feeds inside the text are translated as well: "a\nb" with noLineEnd 0 becomes
    // "a\r\nb\r\n". A "\r" already in the text is not looked for, so callers pass bare line feeds.
    if (file->writeMode & TLTEXTFILE_WRITE_CRLF) {
        std::string translated;
        translated.reserve(bytes.size() + 8);
        for (char c : bytes) {
            if (c == '\n')
                translated.push_back('\r');
            translated.push_back(c);
        }
        bytes.swap(translated);
    }
#if TRELVAMOND_V8I
    if (file->textFile)
        return tlTextFile_writeService(file, bytes.c_str());
#endif
    // An empty text with noLineEnd 1 leaves no bytes and succeeds without a write.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file->stream) != bytes.size())
        return TLLIB_ERROR;
    return TLLIB_SUCCESS;
}

int writeFormatted(TLTextFile* file, const TChar* format, int noLineEnd, va_list args)
{
    // Starting space on the stack for the formatted text. The sink is released on every path, and
    // only after writeText has used its text.
    TChar initial[2048];
    tlFormat_Sink sink;
    tlFormat_initGrowW(&sink, initial, 2048);
    int produced = tlFormat_vformatW(&sink, format, args);
    tlFormat_terminate(&sink);
    int status = TLLIB_ERROR;
    // A format error writes nothing, not even the line end.
    if (produced >= 0 && !sink.failed)
        status = writeText(file, tlFormat_textW(&sink), noLineEnd);
    tlFormat_release(&sink);
    return status;
}

}  // namespace

int tlTextFile_openExt(TLTextFile* file, const TChar* path, int openType, bool utf8)
{
    if (!file || !path)
        return TLLIB_ERROR;
    // Clears the record without closing anything, so a record still in use must be closed before
    // it is opened again.
    std::memset(file, 0, sizeof *file);
    std::string name = nativePath(path);
    if (name.empty())
        return TLLIB_ERROR;

    if (openType == TLTEXTFILE_OPEN_READ || openType == TLTEXTFILE_OPEN_APPEND) {
        bool append = openType == TLTEXTFILE_OPEN_APPEND;
        // Binary modes keep the runtime from translating line ends; readLineBytes and writeText do
        // that themselves, the same way on every platform.
        file->stream = std::fopen(name.c_str(), append ? "a+b" : "rb");
        if (file->stream) {
            unsigned char b[4] = {0, 0, 0, 0};
            size_t n = std::fread(b, 1, 4, file->stream);
            long start = 0;
            // Marks are tested longest first where they overlap. With fewer than 2 bytes no flag
            // is set, yet appending with utf8 still writes UTF-8, because the write mode below
            // looks at the argument too.
            if (n >= 2) {
                if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
                    file->encoding = TLTEXTFILE_ENCODING_UTF8 | TLTEXTFILE_ENCODING_BOM;
                    start = 3;
                } else if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
                    // UTF-32 little-endian: tested before the UTF-16 mark it begins with.
                    file->encoding = TLTEXTFILE_ENCODING_UTF32 | TLTEXTFILE_ENCODING_BOM;
                    start = 4;
                } else if ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0xFF && b[1] == 0xFE)) {
                    file->encoding = TLTEXTFILE_ENCODING_UTF16 | TLTEXTFILE_ENCODING_BOM;
                    start = 2;
                } else if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
                    file->encoding = TLTEXTFILE_ENCODING_UTF32 | TLTEXTFILE_ENCODING_BOM;
                    start = 4;
                } else if (n >= 3 && b[0] == 0x2B && b[1] == 0x2F && b[2] == 0x76) {
                    file->encoding = TLTEXTFILE_ENCODING_BOM;
                    start = 3;
                } else if (utf8) {
                    file->encoding = TLTEXTFILE_ENCODING_UTF8;
                }
            }
            // The byte-wise line reader cannot split these encodings, so the stream is given up.
            // The encoding flags stay in the record while the host file takes over.
            if (file->encoding & (TLTEXTFILE_ENCODING_UTF16 | TLTEXTFILE_ENCODING_UTF32)) {
                std::fclose(file->stream);
                file->stream = nullptr;
            } else {
                // Skips the mark, or goes back to byte 0 when there is none. When appending, the C
                // standard also requires a positioning call between the read above and a later
                // write; the writes themselves still go to the end of the file.
                std::fseek(file->stream, start, SEEK_SET);
                if (append) {
                    if (utf8 || (file->encoding & TLTEXTFILE_ENCODING_UTF8))
                        file->writeMode = TLTEXTFILE_WRITE_UTF8;
                    // Only an empty file gets the mark; in a file with content it would land in
                    // the middle of the text.
                    if (n == 0 && utf8) {
                        // A new or empty file gets the mark, as a UTF-8 write does.
                        static const unsigned char mark[3] = {0xEF, 0xBB, 0xBF};
                        file->writeMode = TLTEXTFILE_WRITE_UTF8;
                        if (std::fwrite(mark, 1, 3, file->stream) != 3) {
                            std::fclose(file->stream);
                            file->stream = nullptr;
                        }
                    }
                }
            }
        }
    } else if (openType == TLTEXTFILE_OPEN_WRITE) {
        file->stream = std::fopen(name.c_str(), "wb");
        if (file->stream) {
            // Only this open type sets the translation to "\r\n"; appending leaves the flag clear.
            file->writeMode = TLTEXTFILE_WRITE_CRLF;
            if (utf8) {
                static const unsigned char mark[3] = {0xEF, 0xBB, 0xBF};
                file->writeMode |= TLTEXTFILE_WRITE_UTF8;
                if (std::fwrite(mark, 1, 3, file->stream) != 3) {
                    std::fclose(file->stream);
                    file->stream = nullptr;
                }
            }
        }
    } else {
        return TLLIB_ERROR;
    }

    // Also reached when the mark could not be written, since that closes the stream and sets it to
    // null.
    if (!file->stream) {
        // The open failed, or the file is UTF-16 or UTF-32: the host's turn.
        file->writeMode = 0;
        BeFileStatus status;
        TextFileEncoding encoding =
            openType == TLTEXTFILE_OPEN_WRITE && utf8 ? TextFileEncoding::Utf8 : TextFileEncoding::CurrentLocale;
        // The open type is passed on as a bare number, so the TLTEXTFILE_OPEN values have to agree
        // with those of TextFileOpenType.
        file->hostFile =
            BeTextFile::Open(status, path, static_cast<TextFileOpenType>(openType), TextFileOptions::None, encoding);
    }
    return file->stream || file->hostFile ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlTextFile_open(TLTextFile* file, const TChar* path, int openType)
{
    return tlTextFile_openExt(file, path, openType, false);
}

int tlTextFile_close(TLTextFile* file)
{
    if (!file)
        return TLLIB_ERROR;
    int status = TLLIB_ERROR;
    if (file->stream) {
        // The close flushes buffered output, so a write failure may show only here. The failure
        // value is the runtime's EOF and not TLLIB_ERROR; callers should compare with 0.
        status = std::fclose(file->stream);
    } else if (file->hostFile) {
        file->hostFile->Close();
        // The record owns the host file object, so it is deleted here as well as closed.
        delete file->hostFile;
        status = TLLIB_SUCCESS;
    }
#if TRELVAMOND_V8I
    else if (file->textFile) {
        // The service file is closed even after a failed write; the remembered failure only
        // changes the result.
        bool closed = mdlTextFile_close(file->textFile) == SUCCESS;
        status = closed && !file->serviceFailed ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
#endif
    // With the handles cleared, a second close finds nothing open and returns an error instead of
    // closing twice.
    std::memset(file, 0, sizeof *file);
    return status;
}

int tlTextFile_getTString(TChar* buffer, int size, TLTextFile* file, int keepLineEnd)
{
    if (!buffer || !file || size < 1)
        return TLLIB_ERROR;
    std::u16string line;
    // The whole line is consumed before it is cut. With size 4 the line "abcdef" gives "abc", and
    // the next call starts at the following line, not at "def".
    if (!readWideLine(file, line, keepLineEnd)) {
        buffer[0] = 0;
        return TLLIB_ERROR;
    }
    // A line longer than the buffer is cut to fit, as the reader promises
    // (0x8000 tells the end of the file, not a cut).
    tlConv_copyN(buffer, static_cast<size_t>(size), line);
    return TLLIB_SUCCESS;
}

int tlTextFile_getAString(char* buffer, int size, TLTextFile* file, int keepLineEnd)
{
    if (!buffer || !file || size < 1)
        return TLLIB_ERROR;
    std::u16string line;
    // The line goes through wide text, so a UTF-8 file also arrives in the locale's code page
    // here, with '?' for characters it lacks.
    if (!readWideLine(file, line, keepLineEnd)) {
        buffer[0] = 0;
        return TLLIB_ERROR;
    }
    // Cut to fit as above.
    tlConv_copyNarrowN(buffer, static_cast<size_t>(size), toCodePage(line.c_str(), line.size()));
    return TLLIB_SUCCESS;
}

int tlTextFile_getTStringP(TLTextFile* file, TChar** text)
{
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    if (!file)
        return TLLIB_ERROR;
    std::u16string line;
    if (!readWideLine(file, line, 0))
        return TLLIB_ERROR;
    *text = heapWide(line);
    return *text ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlTextFile_getAStringP(TLTextFile* file, char** text)
{
    if (!text)
        return TLLIB_ERROR;
    *text = nullptr;
    if (!file)
        return TLLIB_ERROR;
    std::string bytes;
    if (file->hostFile) {
        WString line;
        if (file->hostFile->GetLine(line) != TextFileReadStatus::Success)
            return TLLIB_ERROR;
        bytes = toCodePage(line.c_str(), line.size());
    } else {
        // Skips the decoding that tlTextFile_getAString does: the line of a UTF-8 file is returned
        // as UTF-8 bytes.
        if (!file->stream || !readLineBytes(file->stream, bytes))
            return TLLIB_ERROR;
        removeLineEnd(bytes);
    }
    *text = heapNarrow(bytes);
    return *text ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlTextFile_freeTString(TChar** text) { return tlStringDynamic_free(text); }

int tlTextFile_freeAString(char** text) { return tlStringDynamic_freeA(text); }

int tlTextFile_putString(TLTextFile* file, const TChar* text, int noLineEnd)
{
    if (!file || !text)
        return TLLIB_ERROR;
    return writeText(file, text, noLineEnd);
}

int tlTextFile_putStringV(TLTextFile* file, const TChar* format, ...)
{
    if (!file || !format)
        return TLLIB_ERROR;
    va_list args;
    va_start(args, format);
    int status = writeFormatted(file, format, 0, args);
    va_end(args);
    return status;
}

int tlTextFile_putStringExtV(TLTextFile* file, const TChar* format, int noLineEnd, ...)
{
    if (!file || !format)
        return TLLIB_ERROR;
    va_list args;
    // va_start has to name the last fixed parameter, which is noLineEnd here and format in
    // tlTextFile_putStringV.
    va_start(args, noLineEnd);
    int status = writeFormatted(file, format, noLineEnd, args);
    va_end(args);
    return status;
}

Int64 tlTextFile_getPosition(TLTextFile* file)
{
    if (!file)
        return 0;
    if (file->hostFile) {
        uint64_t position = 0;
        file->hostFile->GetPointer(position);
        return static_cast<Int64>(position);
    }
    if (file->stream) {
        // Counts bytes from the start of the file, mark included: just after opening a UTF-8 file
        // with a mark for reading, the result is 3.
        off_t at = ftello(file->stream);
        return at < 0 ? 0 : static_cast<Int64>(at);
    }
#if TRELVAMOND_V8I
    if (file->textFile)
        return mdlTextFile_getPosition(file->textFile);
#endif
    return 0;
}

#if TRELVAMOND_V8I
int tlTextFile_openService(TLTextFile* file, const TChar* path, int openType)
{
    if (!file || !path)
        return TLLIB_ERROR;
    // The flags stay 0, which means code page text and untranslated line feeds unless the caller
    // sets writeMode afterwards.
    std::memset(file, 0, sizeof *file);
    file->textFile = mdlTextFile_open(path, openType);
    return file->textFile ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlTextFile_writeService(TLTextFile* file, const char* text)
{
    if (!file || !file->textFile || !text)
        return TLLIB_ERROR;
    if (mdlTextFile_putString(text, file->textFile) != -1)
        return TLLIB_SUCCESS;
    // Stays set even if later writes succeed, so a writer may ignore single results and rely on
    // tlTextFile_close.
    file->serviceFailed = true;
    return TLLIB_ERROR;
}
#endif

int tlTextFile_openWriter(TLTextFile* file, const TChar* path, int openType)
{
#if TRELVAMOND_V8I
    if (openType == TLTEXTFILE_OPEN_WRITE || openType == TLTEXTFILE_OPEN_APPEND) {
        // Must come before writeMode is set, because opening the service file clears the whole
        // record.
        if (tlTextFile_openService(file, path, openType) != TLLIB_SUCCESS)
            return TLLIB_ERROR;
        // The same bytes as tlTextFile_open's stream: writing turns line
        // feeds into "\r\n", appending leaves them.
        if (openType == TLTEXTFILE_OPEN_WRITE)
            file->writeMode = TLTEXTFILE_WRITE_CRLF;
        return TLLIB_SUCCESS;
    }
#endif
    return tlTextFile_open(file, path, openType);
}
