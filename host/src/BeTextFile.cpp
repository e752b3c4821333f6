/*
 * Reads and writes text files line by line, converting between UTF-16 strings in memory and the
 * encoding on disk. Open settles the encoding once, from the byte-order mark or the caller's
 * choice, and leaves the stream just past any mark; GetLine and PutLine then rely on that encoding
 * for every line. Reading works only on a file opened for Read, and writing only on one opened for
 * Write or Append. The object owns its stream, and after Close the other calls report an error.
 */
#include "BeTextFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "mdlCnv.h"
#include "mdlFile.h"

namespace {

// The system path of a path text ("\" read as "/", names matched without
// regard to case where the path as written does not exist); empty for null.
std::string nativePath(const WChar* path)
{
    std::string out;
    if (!path || mdlFile_resolveSystemPath(out, path) != SUCCESS)
        out.clear();
    return out;
}

// Maps the error number left by a failed fopen. Errors not listed, such as too many open files,
// come out as UnknownError.
BeFileStatus statusFromErrno(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return BeFileStatus::FileNotFoundError;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return BeFileStatus::AccessViolationError;
    default: return BeFileStatus::UnknownError;
    }
}

// Reads the byte-order mark at the start of the file: the encoding it names
// and its length; false when the file has none.
bool readMark(FILE* file, TextFileEncoding& encoding, long& markLength)
{
    // Up to four bytes are consumed here, so the caller has to seek afterwards. Short files are
    // covered by testing n before each comparison.
    unsigned char b[4] = {0, 0, 0, 0};
    size_t n = std::fread(b, 1, 4, file);
    if (n >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        encoding = TextFileEncoding::Utf8;
        markLength = 3;
        return true;
    }
    // The UTF-32 mark FF FE 00 00 begins with the UTF-16 mark FF FE, so it has to be tested first;
    // otherwise such a file would be taken for UTF-16.
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) {
        encoding = TextFileEncoding::Utf32;
        markLength = 4;
        return true;
    }
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF) {
        encoding = TextFileEncoding::Utf32BigEndian;
        markLength = 4;
        return true;
    }
    if (n >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        encoding = TextFileEncoding::Utf16;
        markLength = 2;
        return true;
    }
    if (n >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        encoding = TextFileEncoding::Utf16BigEndian;
        markLength = 2;
        return true;
    }
    return false;
}

// A file without mark: the locale's code page, or UTF-8 for any Unicode
// encoding named (a mark would have said which UTF-16 or UTF-32 it is).
TextFileEncoding unmarkedEncoding(TextFileEncoding named)
{
    return named == TextFileEncoding::CurrentLocale ? TextFileEncoding::CurrentLocale : TextFileEncoding::Utf8;
}

// Writes the mark for a Unicode encoding. The locale's code page has none, so the default case
// writes nothing and still counts as success.
bool writeMark(FILE* file, TextFileEncoding encoding)
{
    static const unsigned char utf8[] = {0xEF, 0xBB, 0xBF};
    static const unsigned char utf16[] = {0xFF, 0xFE};
    static const unsigned char utf16be[] = {0xFE, 0xFF};
    static const unsigned char utf32[] = {0xFF, 0xFE, 0, 0};
    static const unsigned char utf32be[] = {0, 0, 0xFE, 0xFF};
    const unsigned char* mark = nullptr;
    size_t n = 0;
    switch (encoding) {
    case TextFileEncoding::Utf8:
        mark = utf8;
        n = 3;
        break;
    case TextFileEncoding::Utf16:
        mark = utf16;
        n = 2;
        break;
    case TextFileEncoding::Utf16BigEndian:
        mark = utf16be;
        n = 2;
        break;
    case TextFileEncoding::Utf32:
        mark = utf32;
        n = 4;
        break;
    case TextFileEncoding::Utf32BigEndian:
        mark = utf32be;
        n = 4;
        break;
    default: return true;
    }
    return std::fwrite(mark, 1, n, file) == n;
}

void appendCodePoint(WString& out, char32_t c)
{
    // Lone surrogates and values past the last code point cannot be expressed in UTF-16, so they
    // become the replacement character U+FFFD.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        c = 0xFFFD;
    // Splits into a surrogate pair. For U+1F600 the remainder is 0xF600, whose upper ten bits 0x3D
    // give 0xD83D and lower ten bits 0x200 give 0xDE00.
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<WChar>(0xD800 + (c >> 10)));
        out.push_back(static_cast<WChar>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<WChar>(c));
    }
}

}  // namespace

BeTextFile::BeTextFile(FILE* file, TextFileOpenType openType, TextFileEncoding encoding)
    : m_file(file), m_openType(openType), m_encoding(encoding)
{}

BeTextFile::~BeTextFile() { Close(); }

// Clearing the pointer makes a second Close, or the destructor after an explicit Close, do
// nothing.
void BeTextFile::Close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

// The caller owns the returned object and must delete it. On failure the result is null and status
// tells why; a null or unresolvable path gives UnknownError.
BeTextFile* BeTextFile::Open(BeFileStatus& status, const WChar* path, TextFileOpenType openType,
                             TextFileOptions options, TextFileEncoding encoding)
{
    status = BeFileStatus::UnknownError;
    std::string name = nativePath(path);
    if (name.empty())
        return nullptr;
    FILE* file = nullptr;
    TextFileEncoding used = encoding;
    switch (openType) {
    case TextFileOpenType::Read: {
        file = std::fopen(name.c_str(), "rb");
        if (!file)
            break;
        long markLength = 0;
        if (!readMark(file, used, markLength)) {
            used = unmarkedEncoding(encoding);
            markLength = 0;
        }
        // Goes back to the first text byte, since readMark may have read beyond the mark. A file
        // with a UTF-8 mark has had up to four bytes read and restarts at 3; an unmarked one
        // restarts at 0.
        std::fseek(file, markLength, SEEK_SET);
        break;
    }
    case TextFileOpenType::Write:
        file = std::fopen(name.c_str(), "wb");
        if (file && !writeMark(file, used)) {
            std::fclose(file);
            file = nullptr;
        }
        break;
    case TextFileOpenType::Append: {
        file = std::fopen(name.c_str(), "ab");
        if (!file)
            break;
        // The file's own encoding when it has content.
        bool hasContent = false;
        // A stream opened with "ab" cannot be read, so a second one looks at the start of the
        // file. The first fopen has already created a missing file, which then shows up here as
        // empty.
        if (FILE* probe = std::fopen(name.c_str(), "rb")) {
            long markLength = 0;
            // A file holding nothing but a mark counts as having content, so no second mark is
            // written.
            if (readMark(probe, used, markLength)) {
                hasContent = true;
            } else {
                std::fseek(probe, 0, SEEK_END);
                hasContent = std::ftell(probe) > 0;
                // An empty file takes the encoding asked for and gets its mark below. An unmarked
                // file with text continues as UTF-8 or the locale's code page, so that one file
                // does not mix encodings.
                used = hasContent ? unmarkedEncoding(encoding) : encoding;
            }
            std::fclose(probe);
        }
        if (!hasContent && !writeMark(file, used)) {
            std::fclose(file);
            file = nullptr;
        }
        break;
    }
    default: return nullptr;
    }
    if (!file) {
        status = statusFromErrno(errno);
        return nullptr;
    }
    status = BeFileStatus::Success;
    return new BeTextFile(file, openType, used);
}

// Reads up to the next line feed and returns the text without its line end. A last line without a
// line feed still counts as Success; Eof comes with the call after it.
TextFileReadStatus BeTextFile::GetLine(WString& line)
{
    line.clear();
    if (!m_file || m_openType != TextFileOpenType::Read)
        return TextFileReadStatus::Error;
    // Tells an empty line, where only the line feed was read, from the end of the file, where
    // nothing was read.
    bool any = false;
    switch (m_encoding) {
    case TextFileEncoding::Utf16:
    case TextFileEncoding::Utf16BigEndian: {
        bool big = m_encoding == TextFileEncoding::Utf16BigEndian;
        unsigned char b[2];
        // Only whole units are taken, so a single odd byte at the end of the file is dropped.
        while (std::fread(b, 1, 2, m_file) == 2) {
            any = true;
            // The bytes 41 00 give 0x0041 in little-endian order, and 00 41 give the same in
            // big-endian order.
            WChar unit = big ? static_cast<WChar>((b[0] << 8) | b[1]) : static_cast<WChar>((b[1] << 8) | b[0]);
            if (unit == u'\n')
                break;
            line.push_back(unit);
        }
        break;
    }
    case TextFileEncoding::Utf32:
    case TextFileEncoding::Utf32BigEndian: {
        bool big = m_encoding == TextFileEncoding::Utf32BigEndian;
        unsigned char b[4];
        while (std::fread(b, 1, 4, m_file) == 4) {
            any = true;
            char32_t c = big ? (char32_t(b[0]) << 24) | (char32_t(b[1]) << 16) | (char32_t(b[2]) << 8) | b[3]
                             : (char32_t(b[3]) << 24) | (char32_t(b[2]) << 16) | (char32_t(b[1]) << 8) | b[0];
            if (c == U'\n')
                break;
            appendCodePoint(line, c);
        }
        break;
    }
    default: {
        std::string bytes;
        int c;
        // Splitting on the byte 0x0A before converting is right for UTF-8, where that value never
        // occurs inside a multi-byte character.
        while ((c = std::getc(m_file)) != EOF) {
            any = true;
            if (c == '\n')
                break;
            bytes.push_back(static_cast<char>(c));
        }
        if (!bytes.empty()) {
            // Each byte gives at most one UTF-16 unit (a 4-byte character two).
            line.resize(bytes.size() + 1);
            int n = m_encoding == TextFileEncoding::Utf8
                        ? mdlCnv_convertUtf8ToUnicode(bytes.data(), static_cast<int>(bytes.size()), line.data(),
                                                      static_cast<int>(line.size()))
                        : mdlCnv_convertMultibyteToUnicode(bytes.data(), static_cast<int>(bytes.size()), line.data(),
                                                           static_cast<int>(line.size()));
            // The count is taken to include the terminator, hence n - 1. A count of zero or less
            // leaves the line empty.
            line.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
        }
        break;
    }
    }
    if (!any)
        return std::ferror(m_file) ? TextFileReadStatus::Error : TextFileReadStatus::Eof;
    // Drops the carriage return of a CR LF end, which is what PutLine writes. Only one is removed.
    if (!line.empty() && line.back() == u'\r')
        line.pop_back();
    return TextFileReadStatus::Success;
}

TextFileWriteStatus BeTextFile::PutLine(const WChar* text, bool addLineEnd)
{
    if (!m_file || m_openType == TextFileOpenType::Read)
        return TextFileWriteStatus::Error;
    // Null text counts as empty. The line end is added before conversion, so it is written in the
    // file's encoding like the text itself.
    std::u16string wide = text ? std::u16string(text) : std::u16string();
    if (addLineEnd)
        wide += u"\r\n";
    std::string bytes;
    switch (m_encoding) {
    case TextFileEncoding::Utf16:
    case TextFileEncoding::Utf16BigEndian: {
        bool big = m_encoding == TextFileEncoding::Utf16BigEndian;
        for (WChar u : wide) {
            unsigned char hi = static_cast<unsigned char>(u >> 8), lo = static_cast<unsigned char>(u & 0xFF);
            bytes.push_back(static_cast<char>(big ? hi : lo));
            bytes.push_back(static_cast<char>(big ? lo : hi));
        }
        break;
    }
    case TextFileEncoding::Utf32:
    case TextFileEncoding::Utf32BigEndian: {
        bool big = m_encoding == TextFileEncoding::Utf32BigEndian;
        for (size_t i = 0; i < wide.size(); ++i) {
            char32_t c = wide[i];
            // Joins a surrogate pair into one code point and skips its second half. 0xD83D 0xDE00
            // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
                ++i;
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                // A surrogate without its partner is not a valid UTF-32 value.
                c = 0xFFFD;
            }
            unsigned char b[4] = {static_cast<unsigned char>(c & 0xFF), static_cast<unsigned char>((c >> 8) & 0xFF),
                                  static_cast<unsigned char>((c >> 16) & 0xFF), static_cast<unsigned char>(c >> 24)};
            for (int k = 0; k < 4; ++k)
                bytes.push_back(static_cast<char>(big ? b[3 - k] : b[k]));
        }
        break;
    }
    default: {
        bool utf8 = m_encoding == TextFileEncoding::Utf8;
        // One UTF-16 unit needs at most three UTF-8 bytes, and a pair needs four for its two
        // units. Ten units therefore get 31 bytes, the last for the terminator.
        size_t capacity = wide.size() * (utf8 ? 3 : MB_LEN_MAX) + 1;
        bytes.resize(capacity);
        int n = utf8 ? mdlCnv_convertUnicodeToUtf8(wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                                   static_cast<int>(capacity))
                     : mdlCnv_convertUnicodeToMultibyte(wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                                        static_cast<int>(capacity));
        bytes.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
        break;
    }
    }
    // Empty text without a line end writes nothing and succeeds.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
        return TextFileWriteStatus::Error;
    return TextFileWriteStatus::Success;
}

// Gives the byte offset in the file, mark included: 3 right after opening a marked UTF-8 file for
// reading. On failure position is 0.
BeFileStatus BeTextFile::GetPointer(uint64_t& position)
{
    position = 0;
    if (!m_file)
        return BeFileStatus::UnknownError;
    off_t at = ftello(m_file);
    if (at < 0)
        return BeFileStatus::UnknownError;
    position = static_cast<uint64_t>(at);
    return BeFileStatus::Success;
}
