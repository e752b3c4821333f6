/*
 * Checks text file reading and writing down to the exact bytes, in plain, UTF-8, UTF-16 and UTF-32
 * form. The fixture puts raw bytes into a temporary directory, the tests open them through a
 * TLTextFile, and the result is compared as lines or as the bytes left on disk. An open sets one
 * of two handles: hostFile for UTF-16 and UTF-32, stream for the rest, and the two differ in line
 * ends and flags. Plain files follow the process locale, which the fixture therefore sets. Written
 * files are closed before their bytes are read back, since output may still be buffered until
 * then.
 */
#include <gtest/gtest.h>

#include "testSupport.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tlTextFile.h"

namespace {

using testSupport::wide;

// The UTF-8 locale decides how files without a mark are converted. It holds for the whole process,
// so TearDown puts the C locale back.
class TextFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = temp.str();
        ASSERT_NE(std::setlocale(LC_ALL, "en_US.UTF-8"), nullptr);
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    std::u16string wpath(const std::string& name) const { return wide(path(name)); }
    // Binary mode keeps CR LF and LF as given. The stream closes when the function returns, so the
    // bytes are in the file before a test opens it.
    void writeBytes(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(path(name), std::ios::binary);
        out << bytes;
    }
    std::string readBytes(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every line of the file through tlTextFile_getTString.
    std::u16string readAll(TLTextFile& file, int keep = 0)
    {
        // Puts a bar after each line, so an empty line shows as two bars in a row. Reading ends at
        // the first call that does not return 0.
        std::u16string all;
        TChar line[256];
        while (tlTextFile_getTString(line, 256, &file, keep) == 0)
            all += std::u16string(line) + u"|";
        return all;
    }
    testSupport::TempDir temp{"tlTextFile"};
    std::string dir;
};

// Low byte first. A character above U+FFFF is already two units in the input, and they are written
// one after the other.
std::string utf16le(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

std::string utf16be(const std::u16string& text)
{
    std::string out;
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c >> 8));
        out.push_back(static_cast<char>(c & 0xFF));
    }
    return out;
}

std::string utf32(const std::u32string& text, bool big)
{
    std::string out;
    for (char32_t c : text) {
        // The bytes are laid out low to high, and the loop below reads them backwards for
        // big-endian output.
        char b[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF),
                     static_cast<char>((c >> 16) & 0xFF), static_cast<char>(c >> 24)};
        for (int k = 0; k < 4; ++k)
            out.push_back(big ? b[3 - k] : b[k]);
    }
    return out;
}

}  // namespace

TEST_F(TextFile, ByteOrderMarksAreDetected)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool utf8Flag;
        // The expected flags add up: 8 for a mark found, 1 for UTF-8, 2 for UTF-16 and 4 for
        // UTF-32. So UTF-8 with a mark is 9, and without one, by the caller's flag, 1. Byte order
        // does not show in them.
        UInt32 flags;
        bool host;
        std::u16string lines;
    };
    // The UTF-32 little-endian mark begins with the same two bytes as the UTF-16 one, so all four
    // must be looked at before UTF-16 is chosen. Marks that contain zero bytes need the explicit
    // length 4, or the string would end at the first zero.
    const Case cases[] = {
        {"utf8", std::string("\xEF\xBB\xBF") + "caf\xC3\xA9\r\nzwei\n", false, 9, false, u"caf\u00e9|zwei|"},
        {"utf16le", std::string("\xFF\xFE") + utf16le(u"\u00e9t\u00e9\r\nb"), false, 10, true, u"\u00e9t\u00e9|b|"},
        {"utf16be", std::string("\xFE\xFF") + utf16be(u"x\ny\U0001F600"), false, 10, true, u"x|y\U0001F600|"},
        {"utf32le", std::string("\xFF\xFE\0\0", 4) + utf32(U"a\u00e9\r\nb", false), false, 12, true, u"a\u00e9|b|"},
        {"utf32be", std::string("\0\0\xFE\xFF", 4) + utf32(U"q\U0001F600\n", true), false, 12, true, u"q\U0001F600|"},
        {"utf7", "+/vabc\n", false, 8, false, u"abc|"},
        {"plain", "caf\xC3\xA9\n", false, 0, false, u"caf\u00e9|"},
        {"plain-utf8", "caf\xC3\xA9\n", true, 1, false, u"caf\u00e9|"},
        {"one-byte", "A", true, 0, false, u"A|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.name, c.bytes);
        TLTextFile file;
        ASSERT_EQ(tlTextFile_openExt(&file, wpath(c.name).c_str(), TLTEXTFILE_OPEN_READ, c.utf8Flag), 0);
        EXPECT_EQ(file.encoding, c.flags);
        // One handle is set and the other null, and after the close below both are null.
        EXPECT_EQ(file.hostFile != nullptr, c.host);
        EXPECT_EQ(file.stream != nullptr, !c.host);
        EXPECT_EQ(readAll(file), c.lines);
        EXPECT_EQ(tlTextFile_close(&file), 0);
        EXPECT_EQ(file.stream, nullptr);
        EXPECT_EQ(file.hostFile, nullptr);
    }
}

TEST_F(TextFile, HostFilesIgnoreTheKeepFlagAndReportTheirPosition)
{
    writeBytes("w.txt", std::string("\xFF\xFE") + utf16le(u"one\r\ntwo\r\n"));
    TLTextFile file;
    ASSERT_EQ(tlTextFile_open(&file, wpath("w.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    TChar line[32];
    ASSERT_EQ(tlTextFile_getTString(line, 32, &file, 1), 0);
    EXPECT_EQ(std::u16string(line), u"one");
    // The mark takes 2 bytes, and "one" with CR LF is five units of 2 bytes each, so the position
    // is 12, counted in bytes.
    EXPECT_EQ(tlTextFile_getPosition(&file), 2 + 10);
    char narrow[32];
    ASSERT_EQ(tlTextFile_getAString(narrow, 32, &file, 1), 0);
    EXPECT_STREQ(narrow, "two");
    EXPECT_EQ(tlTextFile_getTString(line, 32, &file, 0), 0x8000);
    EXPECT_EQ(tlTextFile_close(&file), 0);
}

TEST_F(TextFile, Utf8WriteStartsWithTheMarkAndLineEndsAreCrLf)
{
    TLTextFile file;
    ASSERT_EQ(tlTextFile_openExt(&file, wpath("out.txt").c_str(), TLTEXTFILE_OPEN_WRITE, true), 0);
    ASSERT_NE(file.stream, nullptr);
    EXPECT_EQ(tlTextFile_putString(&file, u"caf\u00e9", 0), 0);
    // The 1 leaves out the line end, so the next text continues the same line. The line feed
    // inside the text is written as CR LF too.
    EXPECT_EQ(tlTextFile_putString(&file, u"a\nb", 1), 0);
    EXPECT_EQ(tlTextFile_putString(&file, u"!", 2), 0);  // only exactly 1 suppresses the line end
    EXPECT_EQ(tlTextFile_close(&file), 0);
    // The mark stands in a literal of its own, because the letters c, a and f are hex digits and
    // would be read as part of the last escape.
    EXPECT_EQ(readBytes("out.txt"), "\xEF\xBB\xBF"
                                    "caf\xC3\xA9\r\na\r\nb!\r\n");

    // And it reads back through the mark as UTF-8.
    ASSERT_EQ(tlTextFile_open(&file, wpath("out.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    EXPECT_EQ(readAll(file), u"caf\u00e9|a|b!|");
    tlTextFile_close(&file);
}

TEST_F(TextFile, SingleByteLocaleReadsC3A9AsTwoCharactersUnlessUtf8)
{
    // Replaces the fixture's locale for this test; TearDown sets the C locale in any case.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"), nullptr);
    writeBytes("e.txt", "\xC3\xA9");
    TLTextFile file;
    TChar line[16];
    ASSERT_EQ(tlTextFile_open(&file, wpath("e.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    ASSERT_EQ(tlTextFile_getTString(line, 16, &file, 0), 0);
    EXPECT_EQ(std::u16string(line), u"\u00c3\u00a9");
    tlTextFile_close(&file);

    // The same two bytes again: with the flag they are decoded as UTF-8 whatever the locale says.
    ASSERT_EQ(tlTextFile_openExt(&file, wpath("e.txt").c_str(), TLTEXTFILE_OPEN_READ, true), 0);
    ASSERT_EQ(tlTextFile_getTString(line, 16, &file, 0), 0);
    EXPECT_EQ(std::u16string(line), u"\u00e9");
    tlTextFile_close(&file);

    // Writing without the flag uses the code page: one byte for e-acute.
    ASSERT_EQ(tlTextFile_open(&file, wpath("l1.txt").c_str(), TLTEXTFILE_OPEN_WRITE), 0);
    EXPECT_EQ(tlTextFile_putString(&file, u"\u00e9", 0), 0);
    tlTextFile_close(&file);
    EXPECT_EQ(readBytes("l1.txt"), "\xE9\r\n");
}

TEST_F(TextFile, LinesEndsAndLengths)
{
    // The first and last characters differ from the rest, so a line that is cut or joined wrongly
    // does not compare equal.
    std::string longLine(1200, 'x');
    longLine[0] = 'A';
    longLine[1199] = 'Z';
    writeBytes("lines.txt", "first\r\n\n" + longLine + "\nlast");
    TLTextFile file;
    ASSERT_EQ(tlTextFile_open(&file, wpath("lines.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    TChar line[2000];
    ASSERT_EQ(tlTextFile_getTString(line, 2000, &file, 1), 0);
    EXPECT_EQ(std::u16string(line), u"first\n");  // CR LF folded into one line feed
    ASSERT_EQ(tlTextFile_getTString(line, 2000, &file, 0), 0);
    EXPECT_EQ(std::u16string(line), u"");  // an empty line
    ASSERT_EQ(tlTextFile_getTString(line, 2000, &file, 0), 0);
    EXPECT_EQ(std::u16string(line), wide(longLine));  // 1,200 bytes whole
    ASSERT_EQ(tlTextFile_getTString(line, 2000, &file, 0), 0);
    EXPECT_EQ(std::u16string(line), u"last");  // no line end at the end of the file
    // Makes the buffer non-empty, so that the 0 checked below must come from the failed read.
    line[0] = u'?';
    EXPECT_EQ(tlTextFile_getTString(line, 2000, &file, 0), 0x8000);
    EXPECT_EQ(line[0], 0);  // emptied at the end
    tlTextFile_close(&file);

    // A small buffer cuts the line, terminator included.
    ASSERT_EQ(tlTextFile_open(&file, wpath("lines.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    TChar small[4];
    ASSERT_EQ(tlTextFile_getTString(small, 4, &file, 0), 0);
    EXPECT_EQ(std::u16string(small), u"fir");
    char narrow[3];
    // The rest of the first line was dropped with the cut: this read gives the empty second line
    // and not "st".
    ASSERT_EQ(tlTextFile_getAString(narrow, 3, &file, 0), 0);
    EXPECT_STREQ(narrow, "");
    ASSERT_EQ(tlTextFile_getAString(narrow, 3, &file, 0), 0);
    EXPECT_STREQ(narrow, "Ax");
    tlTextFile_close(&file);
}

TEST_F(TextFile, HeapLinesOfAnyLength)
{
    std::string longLine(5000, 'y');
    writeBytes("heap.txt", "\xEF\xBB\xBF"
                           "\xC3\xA9\r\n\r\n" +
                               longLine + "\n");
    TLTextFile file;
    ASSERT_EQ(tlTextFile_open(&file, wpath("heap.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    // Starts as an address that must not be used, so the call has to overwrite the pointer without
    // reading or freeing what it held.
    TChar* wide = reinterpret_cast<TChar*>(1);
    ASSERT_EQ(tlTextFile_getTStringP(&file, &wide), 0);
    EXPECT_EQ(std::u16string(wide), u"\u00e9");
    // The caller owns the line. The free sets the pointer to null, and a second free then reports
    // 0x8000 instead of releasing it twice.
    EXPECT_EQ(tlTextFile_freeTString(&wide), 0);
    EXPECT_EQ(wide, nullptr);
    EXPECT_EQ(tlTextFile_freeTString(&wide), 0x8000);
    char* narrow = nullptr;
    ASSERT_EQ(tlTextFile_getAStringP(&file, &narrow), 0);  // an empty line is a line
    EXPECT_STREQ(narrow, "");
    tlTextFile_freeAString(&narrow);
    ASSERT_EQ(tlTextFile_getAStringP(&file, &narrow), 0);
    EXPECT_EQ(std::string(narrow), longLine);
    tlTextFile_freeAString(&narrow);
    // At the end of the file the pointer is set to null, so there is nothing to free.
    EXPECT_EQ(tlTextFile_getTStringP(&file, &wide), 0x8000);
    EXPECT_EQ(wide, nullptr);
    tlTextFile_close(&file);

    // A UTF-8 file gives its UTF-8 bytes to the narrow heap form.
    ASSERT_EQ(tlTextFile_open(&file, wpath("heap.txt").c_str(), TLTEXTFILE_OPEN_READ), 0);
    ASSERT_EQ(tlTextFile_getAStringP(&file, &narrow), 0);
    EXPECT_STREQ(narrow, "\xC3\xA9");
    tlTextFile_freeAString(&narrow);
    tlTextFile_close(&file);
}

TEST_F(TextFile, FormattedWritesOfAnyLength)
{
    // The different last character shows that the formatted text reached the file whole.
    std::u16string big(3000, u'w');
    big[2999] = u'!';
    TLTextFile file;
    ASSERT_EQ(tlTextFile_open(&file, wpath("f.txt").c_str(), TLTEXTFILE_OPEN_WRITE), 0);
    EXPECT_EQ(tlTextFile_putStringV(&file, u"%s", big.c_str()), 0);
    // In this wide format %S takes a narrow string. The 1 leaves out the line end, so the next
    // write lands on the same line.
    EXPECT_EQ(tlTextFile_putStringExtV(&file, u"%d-%S", 1, 42, "x"), 0);
    // The cast makes the argument 64 bits wide, as the format expects; 2 to the power of 40 is
    // 1099511627776.
    EXPECT_EQ(tlTextFile_putStringExtV(&file, u"<%I64u>", 0, (unsigned long long)1 << 40), 0);
    EXPECT_EQ(tlTextFile_putStringV(&file, u"%q", 1), 0x8000);  // a format error
    tlTextFile_close(&file);
    std::string expected(big.begin(), big.end());
    // The write with the format error left nothing in the file, not even a line end.
    EXPECT_EQ(readBytes("f.txt"), expected + "\r\n42-x<1099511627776>\r\n");
}

TEST_F(TextFile, AppendingKeepsTheFilesEncoding)
{
    // Appending to a plain file writes a bare line feed, in the code page.
    writeBytes("a.txt", "one\r\n");
    TLTextFile file;
    ASSERT_EQ(tlTextFile_open(&file, wpath("a.txt").c_str(), TLTEXTFILE_OPEN_APPEND), 0);
    EXPECT_EQ(file.encoding, 0u);
    EXPECT_EQ(tlTextFile_putString(&file, u"two", 0), 0);
    tlTextFile_close(&file);
    // The new line ends in LF alone, although the line already in the file ends in CR LF.
    EXPECT_EQ(readBytes("a.txt"), "one\r\ntwo\n");

    // A new file appended to with the UTF-8 flag starts with the mark.
    ASSERT_EQ(tlTextFile_openExt(&file, wpath("n.txt").c_str(), TLTEXTFILE_OPEN_APPEND, true), 0);
    EXPECT_EQ(tlTextFile_putString(&file, u"\u00e9", 0), 0);
    tlTextFile_close(&file);
    ASSERT_EQ(tlTextFile_openExt(&file, wpath("n.txt").c_str(), TLTEXTFILE_OPEN_APPEND, false), 0);
    // The open found the mark, 8 + 1, and it wins over the false passed by the caller.
    EXPECT_EQ(file.encoding, 9u);
    EXPECT_EQ(tlTextFile_putString(&file, u"\u00fc", 0), 0);  // still UTF-8: the mark says so
    tlTextFile_close(&file);
    // The mark stands once at the start: the second append does not write it again.
    EXPECT_EQ(readBytes("n.txt"), "\xEF\xBB\xBF\xC3\xA9\n\xC3\xBC\n");

    // A UTF-16 file is appended to by the host, in UTF-16.
    writeBytes("u.txt", std::string("\xFF\xFE") + utf16le(u"a\r\n"));
    ASSERT_EQ(tlTextFile_open(&file, wpath("u.txt").c_str(), TLTEXTFILE_OPEN_APPEND), 0);
    ASSERT_NE(file.hostFile, nullptr);
    EXPECT_EQ(tlTextFile_putString(&file, u"\u00e9", 0), 0);
    EXPECT_EQ(tlTextFile_putString(&file, u"b", 5), 0);  // any nonzero flag: no line end
    tlTextFile_close(&file);
    // Unlike the appends above, the host ends a line with CR LF, and the existing mark is kept.
    EXPECT_EQ(readBytes("u.txt"), std::string("\xFF\xFE") + utf16le(u"a\r\n\u00e9\r\nb"));
}

TEST_F(TextFile, FailuresAndNulls)
{
    TLTextFile file;
    // Fills the struct with junk, so the null handles below prove that a failed open clears them.
    // The calls that follow depend on that to fail cleanly with 0x8000.
    std::memset(&file, 0x5A, sizeof file);
    EXPECT_EQ(tlTextFile_open(&file, wpath("missing.txt").c_str(), TLTEXTFILE_OPEN_READ), 0x8000);
    EXPECT_EQ(file.stream, nullptr);
    EXPECT_EQ(file.hostFile, nullptr);
    TChar line[8];
    EXPECT_EQ(tlTextFile_getTString(line, 8, &file, 0), 0x8000);
    EXPECT_EQ(tlTextFile_putString(&file, u"x", 0), 0x8000);
    EXPECT_EQ(tlTextFile_close(&file), 0x8000);
    // The position has no error value of its own: a closed file and a null file both give 0.
    EXPECT_EQ(tlTextFile_getPosition(&file), 0);

    EXPECT_EQ(tlTextFile_open(nullptr, wpath("x").c_str(), 0), 0x8000);
    EXPECT_EQ(tlTextFile_open(&file, nullptr, 0), 0x8000);
    // A mode of 3 is refused.
    EXPECT_EQ(tlTextFile_open(&file, wpath("x").c_str(), 3), 0x8000);
    EXPECT_EQ(tlTextFile_open(&file, wpath("no/such/x.txt").c_str(), TLTEXTFILE_OPEN_WRITE), 0x8000);
    EXPECT_EQ(tlTextFile_getTString(nullptr, 8, &file, 0), 0x8000);
    EXPECT_EQ(tlTextFile_getTString(line, 8, nullptr, 0), 0x8000);
    EXPECT_EQ(tlTextFile_getPosition(nullptr), 0);
    EXPECT_EQ(tlTextFile_close(nullptr), 0x8000);
    EXPECT_EQ(tlTextFile_putStringV(nullptr, u"x"), 0x8000);

    // Backslashes in a path are read as slashes.
    writeBytes("bs.txt", "ok\n");
    // Works on a copy of the path in which the slashes are turned into backslashes; the file is
    // the one written above.
    std::u16string windowsPath = wpath("bs.txt");
    for (char16_t& c : windowsPath)
        if (c == u'/')
            c = u'\\';
    ASSERT_EQ(tlTextFile_open(&file, windowsPath.c_str(), TLTEXTFILE_OPEN_READ), 0);
    EXPECT_EQ(readAll(file), u"ok|");
    // All of the file has been read: two letters and the line feed make 3 bytes.
    EXPECT_EQ(tlTextFile_getPosition(&file), 3);
    tlTextFile_close(&file);
}
