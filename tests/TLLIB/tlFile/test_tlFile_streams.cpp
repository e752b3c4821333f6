/*
 * Checks the stream, file type, waiting, program start, path quoting and creation time functions
 * of tlFile against real files on disk. A typical test writes raw bytes below the fixture's
 * folder, calls the function with a wide path from p(), then compares the outputs or the raw bytes
 * that read() returns. Answers to message boxes are queued before the call that asks, because that
 * call runs to its end before the test goes on. The locale, TZ and OUT belong to the whole
 * process, so the tests that set them reset or clear them at the end.
 */
#include "tlFileFixture.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <thread>

#include <gsf/gsf.h>

#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "msapiFile.h"
#include "msDialogDriver.h"

// The last argument of the write functions asks for a line end. It is added as CR LF unless the
// text already has one, and an empty text stays empty, so the four writes give three lines. The
// later reads depend on these exact bytes.
TEST_F(TlFileTest, TextModeWritesCrLfAndReadsItBack)
{
    FILE* f = tlFile_fopen(p("t.txt").c_str(), u"w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(tlFile_writeString(u"one", f, true), 0);
    EXPECT_EQ(tlFile_writeString(u"two\r\n", f, true), 0);  // already ends with CR LF
    EXPECT_EQ(tlFile_writeString(u"", f, true), 0);         // nothing written
    EXPECT_EQ(tlFile_writeWString(u"three", f, true), 0);
    tlFile_fprintf(f, u"%s=%d", u"n", 42);
    // The count limits the characters written: "abcdef" with 3 leaves "abc", directly after
    // "n=42".
    tlFile_fprintfn(f, 3, u"%s", u"abcdef");
    tlFile_fclose(f);
    EXPECT_EQ(read("t.txt"), "one\r\ntwo\r\nthree\r\nn=42abc");

    // The file was created as t.txt, so this open succeeds only if the name is matched without
    // regard to case, also on a case-sensitive file system.
    f = tlFile_fopen(p("T.TXT").c_str(), u"r");
    ASSERT_NE(f, nullptr);
    TChar line[256];
    ASSERT_NE(tlFile_readString(line, 256, f, false), nullptr);
    EXPECT_EQ(utf8(line), "one");
    // With the last argument true the line end stays in the result, but text mode has folded CR LF
    // to a single "\n". With false it is removed.
    ASSERT_NE(tlFile_readString(line, 256, f, true), nullptr);
    EXPECT_EQ(utf8(line), "two\n");
    ASSERT_NE(tlFile_fgets(line, 4, f), nullptr);  // at most 3 characters
    EXPECT_EQ(utf8(line), "thr");
    // The short read before this one stopped inside "three", so this read goes on at the fourth
    // letter and returns "ee" rather than the next line.
    ASSERT_NE(tlFile_readString(line, 256, f, false), nullptr);
    EXPECT_EQ(utf8(line), "ee");
    ASSERT_NE(tlFile_readString(line, 256, f, false), nullptr);
    EXPECT_EQ(utf8(line), "n=42abc");  // last line without a line end
    EXPECT_EQ(tlFile_readString(line, 256, f, false), nullptr);
    tlFile_fclose(f);

    // Binary mode keeps the bytes.
    f = tlFile_fopen(p("t.txt").c_str(), u"rb");
    // The narrow reader on a binary stream returns "one\r\n", five characters, where the text
    // stream gave "two\n" for a line of the same form. A buffer size of 0 gives null, as there is
    // no room even for the terminator.
    char narrow[64];
    ASSERT_NE(tlFile_readStringA(narrow, 64, f, true), nullptr);
    EXPECT_STREQ(narrow, "one\r\n");
    EXPECT_EQ(tlFile_readStringA(narrow, 0, f, true), nullptr);
    tlFile_fclose(f);
    EXPECT_EQ(tlFile_fopen(p("missing/x.txt").c_str(), u"r"), nullptr);
    EXPECT_EQ(tlFile_fopen(nullptr, u"r"), nullptr);
}

TEST_F(TlFileTest, EncodedStreamsWriteAndSkipTheByteOrderMark)
{
    // The encoding is chosen by the "ccs=" part of the mode string. Writing puts the mark EF BB BF
    // first, and the text mode line end still becomes CR LF. U+1F600 is one four-byte sequence in
    // the file but two 16-bit units in memory.
    FILE* f = tlFile_fopen(p("u8.txt").c_str(), u"w, ccs=UTF-8");
    ASSERT_NE(f, nullptr);
    tlFile_writeString(u"\u00e9t\u00e9 \U0001F600", f, true);
    tlFile_fclose(f);
    EXPECT_EQ(read("u8.txt"), "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\r\n");
    f = tlFile_fopen(p("u8.txt").c_str(), u"r, ccs=UTF-8");
    TChar line[256];
    ASSERT_NE(tlFile_readString(line, 256, f, false), nullptr);
    EXPECT_EQ(std::u16string(line), u"\u00e9t\u00e9 \U0001F600");
    tlFile_fclose(f);

    // A surrogate pair that does not fit waits for the next read.
    f = tlFile_fopen(p("u8.txt").c_str(), u"r, ccs=UTF-8");
    // A size of 6 leaves room for five units and the terminator: three letters, the space and the
    // high half D83D. The low half DE00 must be kept by the stream between calls, or the character
    // would be lost.
    ASSERT_NE(tlFile_fgets(line, 6, f), nullptr);
    EXPECT_EQ(std::u16string(line), u"\u00e9t\u00e9 \xD83D");
    EXPECT_EQ(tlFile_fgetwc(f), 0xDE00);
    EXPECT_EQ(tlFile_fgetwc(f), u'\n');
    // 0xFFFF is the end-of-file value here, after the folded line end has been read as one
    // character.
    EXPECT_EQ(tlFile_fgetwc(f), 0xFFFF);
    tlFile_fclose(f);

    f = tlFile_fopen(p("u16.txt").c_str(), u"wb, ccs=UTF-16LE");
    tlFile_writeString(u"A\u20AC", f, false);
    tlFile_fclose(f);
    // The length 6 is passed because the text holds a zero byte that would end a plain C string.
    // The literal is split after \xFE since a following "A" would be read as another hex digit.
    EXPECT_EQ(read("u16.txt"), std::string("\xFF\xFE"
                                           "A\0\xAC\x20",
                                           6));
    // "UNICODE" reads back the file written as UTF-16LE, and the two mark bytes do not show up in
    // the line.
    f = tlFile_fopen(p("u16.txt").c_str(), u"rb, ccs=UNICODE");
    ASSERT_NE(tlFile_readString(line, 256, f, false), nullptr);
    EXPECT_EQ(std::u16string(line), u"A\u20AC");
    tlFile_fclose(f);

    // Raw 16-bit units, no conversion.
    f = tlFile_fopen(p("raw.bin").c_str(), u"wb");
    // The result counts 16-bit units, not bytes: two units are written and the file holds four
    // bytes, E9 00 37 00, with no mark in front.
    EXPECT_EQ(tlFile_wfprintf(f, u"%s%d", u"\u00e9", 7), 2);
    tlFile_fclose(f);
    EXPECT_EQ(read("raw.bin"), std::string("\xE9\0"
                                           "7\0",
                                           4));
}

TEST_F(TlFileTest, UTF8StreamsReadBrokenBytesAsTheWholeTextDoes)
{
    // An overlong "/" (C0 AF), E2 82 cut short by "c", and an encoded
    // surrogate (ED A0 80): U+FFFD for each byte.
    std::ofstream(dir / "bad.txt", std::ios::binary) << "a\xC0\xAF"
                                                        "b\xE2\x82"
                                                        "c\xED\xA0\x80\n";
    // The text before this point is split because "b" and "c" are hex digits and would be taken
    // into the escapes before them. The expected line has ten units: three letters and 2 + 2 + 3
    // replacement characters.
    FILE* f = tlFile_fopen(p("bad.txt").c_str(), u"r, ccs=UTF-8");
    ASSERT_NE(f, nullptr);
    TChar line[32];
    ASSERT_NE(tlFile_readString(line, 32, f, false), nullptr);
    EXPECT_EQ(std::u16string(line), u"a\uFFFD\uFFFDb\uFFFD\uFFFDc\uFFFD\uFFFD\uFFFD");
    tlFile_fclose(f);
}

TEST_F(TlFileTest, LocaleCodePageStreams)
{
    // Without a "ccs=" part, text streams convert through the code page of the current C locale.
    // The test therefore needs this locale to be installed, and é becomes the single byte E9
    // instead of the two bytes of UTF-8.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"), nullptr);
    FILE* f = tlFile_fopen(p("latin.txt").c_str(), u"w");
    tlFile_writeString(u"caf\u00e9", f, false);
    tlFile_fclose(f);
    EXPECT_EQ(read("latin.txt"), "caf\xE9");
    f = tlFile_fopen(p("latin.txt").c_str(), u"r");
    TChar line[32];
    tlFile_readString(line, 32, f, false);
    EXPECT_EQ(std::u16string(line), u"caf\u00e9");
    tlFile_fclose(f);
    // The locale is global to the process, so later tests would convert with Latin-1 if it were
    // left in place.
    std::setlocale(LC_ALL, "C");
}

TEST_F(TlFileTest, OpenCreateMakesTheFolderAndRetryAsks)
{
    // Neither "a" nor "a/b" exists yet, and an empty mode string is accepted. An empty path is
    // refused with null.
    FILE* f = tlFile_openCreate(p("a/b/new.txt").c_str(), u"");
    ASSERT_NE(f, nullptr);
    tlFile_fclose(f);
    EXPECT_TRUE(exists("a/b/new.txt"));
    EXPECT_EQ(tlFile_openCreate(u"", u"w"), nullptr);

    // Each failed open asks once. OK leads to a second attempt, which fails again because the
    // folder is missing, and Cancel ends the loop, so two boxes are recorded.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_OK);
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_CANCEL);
    std::u16string bad = p("nofolder/out.txt");
    EXPECT_EQ(tlFile_fopenWithRetry(bad.c_str(), u"w"), nullptr);
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);
    EXPECT_EQ(dgnhost_getMessageBox(-1)->boxId, -13);
    EXPECT_EQ(lastBox(), "WARNING: Couldn't write to output file:\n '" + utf8(bad) +
                             "'\n\nPlease check that you have the necessary privileges to write to this location, "
                             "and that no other user has this file locked.\n\nDo you wish to retry?");
}

namespace {
// Builds the start of a version 7 file as 1544 mostly zero bytes. The word count is stored low
// byte first: 767 is 0x2FF, so byte 2 is FF and byte 3 is 02. Tests change the first byte, the
// type and the count, or cut the string, to reach the limits of the readers.
std::string v7Header(int type, int words, int firstByte = 8)
{
    std::string h(1544, '\0');
    h[0] = static_cast<char>(firstByte);
    h[1] = static_cast<char>(type);
    h[2] = static_cast<char>(words & 0xFF);
    h[3] = static_cast<char>((words >> 8) & 0xFF);
    h[1214] = 0x40;  // the 3D bit
    return h;
}

// Writes a compound file whose one entry is the storage "Dgn-Md"; TRUE makes it a folder rather
// than a stream. The child is closed before its container, and closing the container writes the
// directory into the underlying output. That output is released last because the container writes
// through it.
void writeCompound(const fs::path& path)
{
    gsf_init();
    GsfOutput* out = gsf_output_stdio_new(path.c_str(), nullptr);
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    GsfOutput* child = gsf_outfile_new_child(ole, "Dgn-Md", TRUE);
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    g_object_unref(out);
}
}  // namespace

TEST_F(TlFileTest, CadFileKindsAndVersions)
{
    // Status, kind and version are separate results. AC1016 succeeds with version 0, and the
    // header cut to 600 bytes fails although kind 1 and version 7 are still reported. A count of
    // 767 words is accepted for type 9 and 768 is not.
    struct Case
    {
        std::string bytes;
        int status, kind, version;
    } cases[] = {
        {"AC1015xxxx", TLLIB_SUCCESS, 2, 15},
        {"AC1014xxxx", TLLIB_SUCCESS, 2, 15},
        {"AC1018xxxx", TLLIB_SUCCESS, 2, 18},
        {"AC1024xxxx", TLLIB_SUCCESS, 2, 22},
        {"AC1016xxxx", TLLIB_SUCCESS, 2, 0},
        {"  0\r\nSECTION", TLLIB_SUCCESS, 3, 0},
        {v7Header(9, 767), TLLIB_SUCCESS, 1, 7},
        {v7Header(9, 768), TLLIB_ERROR, 0, 0},
        {v7Header(5, 10, 0x48), TLLIB_SUCCESS, 4, 7},
        {v7Header(9, 767).substr(0, 600), TLLIB_ERROR, 1, 7},
        {"plain text", TLLIB_ERROR, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // n is raised while the name is built, so a failure message shows 1 for the case stored in
        // f0.bin.
        std::string name = "f" + std::to_string(n++) + ".bin";
        write(name, c.bytes);
        // Kind and version start at -1, so an expected 0 proves that the function wrote it, on
        // failure too.
        int kind = -1, version = -1;
        bool is3D = true;
        EXPECT_EQ(tlFile_getCADFileType(p(name).c_str(), &kind, &version, &is3D), c.status) << n;
        EXPECT_EQ(kind, c.kind) << n;
        EXPECT_EQ(version, c.version) << n;
    }
    bool is3D = false;
    int kind = 0, version = 0;
    write("v7.dgn", v7Header(9, 767));
    tlFile_getCADFileType(p("v7.dgn").c_str(), &kind, &version, &is3D);
    EXPECT_TRUE(is3D);
    write("v7.cel", v7Header(5, 10, 0x48));
    tlFile_getCADFileType(p("v7.cel").c_str(), &kind, &version, &is3D);
    EXPECT_TRUE(is3D);  // first byte without its top bit above 64
    writeCompound(dir / "v8.dgn");
    EXPECT_EQ(tlFile_getCADFileType(p("v8.dgn").c_str(), &kind, &version, nullptr), TLLIB_SUCCESS);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(version, 8);
    // The compound file counts as a design file. f0.bin, left by the loop above, holds the AC1015
    // case and does not.
    EXPECT_TRUE(tlFile_validDesignFile(p("v8.dgn").c_str(), nullptr, 0));
    EXPECT_FALSE(tlFile_validDesignFile(p("f0.bin").c_str(), nullptr, 0));

    // The limit for kind 2 lies between 21 and 22. Version 22 is still recognised by
    // tlFile_getCADFileType, so recognising a file and supporting it are different questions.
    EXPECT_TRUE(tlFile_isAutoCADVersionSupported(2, 21));
    EXPECT_FALSE(tlFile_isAutoCADVersionSupported(2, 22));
    EXPECT_FALSE(tlFile_isAutoCADVersionSupported(3, 0));

    // Cell libraries are found along MS_CELL with ".CEL".
    write("cells/v7lib.cel", v7Header(5, 10));
    write("cells/drawing.CEL", "AC1018xxxx");
    write("cells/exchange.cel", "  0\r\nSECTION");
    // The names below are given without folder or extension, so both come from the look-up.
    // "DRAWING" finds drawing.CEL whatever the case, and the kind 3 file is found but refused.
    define(u"MS_CELL", (dir / "cells").string() + "/");
    EXPECT_TRUE(tlFile_canAttachCellLibrary(u"v7lib"));
    EXPECT_TRUE(tlFile_canAttachCellLibrary(u"DRAWING"));
    EXPECT_FALSE(tlFile_canAttachCellLibrary(u"exchange"));
    EXPECT_FALSE(tlFile_canAttachCellLibrary(u"missing"));
}

TEST_F(TlFileTest, DesignFileStreamSniffer)
{
    // This check works on an open stream and has its own limit: 768 words pass here, while
    // tlFile_getCADFileType refuses them, and 769 fail.
    write("s9.dgn", v7Header(9, 768));
    FILE* f = tlFile_fopen(p("s9.dgn").c_str(), u"rb");
    bool is3D = false;
    int kind = 0;
    EXPECT_EQ(tlFile_checkDesignFile(f, &is3D, &kind), TLLIB_SUCCESS);
    EXPECT_EQ(kind, 1);
    EXPECT_TRUE(is3D);
    tlFile_fclose(f);
    std::string cell = v7Header(5, 4, 8);
    cell[28] = 0x40;
    write("s5.cel", cell);
    f = tlFile_fopen(p("s5.cel").c_str(), u"rb");
    EXPECT_EQ(tlFile_checkDesignFile(f, &is3D, &kind), TLLIB_SUCCESS);
    // Kind 2 means a type 5 file in this function; tlFile_getCADFileType reports such a file as 4,
    // so the two numberings must not be mixed.
    EXPECT_EQ(kind, 2);
    EXPECT_TRUE(is3D);
    tlFile_fclose(f);
    write("s769.dgn", v7Header(9, 769));
    f = tlFile_fopen(p("s769.dgn").c_str(), u"rb");
    EXPECT_EQ(tlFile_checkDesignFile(f, &is3D, &kind), TLLIB_ERROR);
    tlFile_fclose(f);
    // Type and word count are valid, but 100 bytes are too few for the header, so the check fails.
    write("short.dgn", v7Header(9, 10).substr(0, 100));
    f = tlFile_fopen(p("short.dgn").c_str(), u"rb");
    EXPECT_EQ(tlFile_checkDesignFile(f, &is3D, &kind), TLLIB_ERROR);
    tlFile_fclose(f);
}

TEST_F(TlFileTest, ColourTables)
{
    // The pattern repeats after 251 bytes, not 256, so data shifted by 256 bytes would not compare
    // equal. A table is 256 colours of three bytes: 768 are needed, 767 fail, and the five bytes
    // of "extra" are ignored.
    std::string table;
    for (int i = 0; i < 768; ++i)
        table += static_cast<char>(i % 251);
    write("ok.tbl", table + "extra");
    write("short.tbl", table.substr(0, 700));
    write("almost.tbl", table.substr(0, 767));
    byte rgb[768];
    ASSERT_EQ(tlFile_readColourTableToRGBArray(rgb, p("ok.tbl").c_str()), TLLIB_SUCCESS);
    EXPECT_EQ(std::memcmp(rgb, table.data(), 768), 0);
    EXPECT_EQ(tlFile_readColourTableToRGBArray(rgb, p("short.tbl").c_str()), TLLIB_ERROR);
    EXPECT_EQ(tlFile_readColourTableToRGBArray(rgb, p("almost.tbl").c_str()), TLLIB_ERROR);
    EXPECT_EQ(tlFile_readColourTableToRGBArray(rgb, p("none.tbl").c_str()), TLLIB_ERROR);
}

TEST_F(TlFileTest, WaitingForCreationAndChange)
{
    std::thread later([this]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        write("late.txt", "x");
    });
    int pumped = dgnhost_pumpMessagesCount();
    // EXPECT is used while the thread is running. An ASSERT would return from the test and destroy
    // a joinable std::thread, which ends the process.
    EXPECT_EQ(tlFile_waitForCreation(p("late.txt").c_str(), 600), TLLIB_SUCCESS);
    later.join();
    EXPECT_GT(dgnhost_pumpMessagesCount(), pumped);  // the host stayed responsive
    EXPECT_EQ(tlFile_waitForCreation(p("never.txt").c_str(), 24), TLLIB_ERROR);

    std::thread change([this]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        write("late.txt", "changed");
    });
    // The file already exists, so only a change made during the call counts. The wait after the
    // join, with no writer left, runs out even though the file was changed shortly before.
    EXPECT_EQ(tlFile_waitForChange(p("late.txt").c_str(), 600), TLLIB_SUCCESS);
    change.join();
    EXPECT_EQ(tlFile_waitForChange(p("late.txt").c_str(), 24), TLLIB_ERROR);
}

TEST_F(TlFileTest, StartingProgramsWithAnArgumentVector)
{
    // The script puts each argument in brackets, which makes the borders between arguments
    // visible. It replaces the file named by OUT on each run, so a read shows the latest start
    // alone.
    write("bin/echoargs", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$OUT\"\n");
    fs::permissions(dir / "bin/echoargs", fs::perms::owner_all);
    setenv("OUT", (dir / "args.txt").c_str(), 1);
    std::u16string program = p("bin/echoargs");
    // Quotes group words, but no shell sees the text: "$HOME;rm" arrives unchanged as one
    // argument. The output is read straight after the call, so the program must have ended by
    // then.
    EXPECT_EQ(tlFile_launchApplication(program.c_str(), u"one \"two words\" $HOME;rm", 0, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(read("args.txt"), "[one][two words][$HOME;rm]");

    // A document opens with the configured opener.
    write("doc.pdf", "");
    // The opener's value may carry arguments of its own. They come first and the document path is
    // added as the last one.
    define(u"TRELVAMOND_OPENER", (dir / "bin/echoargs").string() + " --open");
    EXPECT_EQ(tlFile_launchApplication(p("doc.pdf").c_str(), nullptr, 0, 1, 0, nullptr, nullptr), 0);
    EXPECT_EQ(read("args.txt"), "[--open][" + (dir / "doc.pdf").string() + "]");

    TChar error[256] = u"";
    // A failed start returns the errno value and puts its text into the buffer when one is given.
    // The bare name below fails in the same way without a buffer.
    EXPECT_EQ(tlFile_launchApplication(p("bin/missing").c_str(), nullptr, 0, 1, 0, nullptr, error), ENOENT);
    EXPECT_EQ(utf8(error), std::strerror(ENOENT));
    EXPECT_EQ(tlFile_launchApplication(u"no-such-program-anywhere", nullptr, 0, 0, 0, nullptr, nullptr), ENOENT);
    EXPECT_EQ(tlFile_launchApplication(nullptr, nullptr, 0, 0, 0, nullptr, nullptr), TLLIB_ERROR);
    unsetenv("OUT");
}

TEST(tlFileQuote, PathsForCommandLines)
{
    char out[128];
    // With 1 the parts that contain a space are quoted one by one and the separators stay outside
    // the quotes. With 0 the path is quoted as a whole, and quotes inside it are dropped first.
    ASSERT_EQ(tlFile_quotePathA(out, "C:\\Program Files\\App\\", 1), TLLIB_SUCCESS);
    EXPECT_STREQ(out, "C:\\\"Program Files\"\\App");
    tlFile_quotePathA(out, "\\\\server\\my share\\x", 1);
    EXPECT_STREQ(out, "\\\\server\\\"my share\"\\x");
    tlFile_quotePathA(out, "C:\\My \"quoted\" dir", 0);
    EXPECT_STREQ(out, "\"C:\\My quoted dir\"");
    // No space means no quoting, and then the quotes already in the path are kept.
    tlFile_quotePathA(out, "C:\\\"plain\"", 0);
    EXPECT_STREQ(out, "C:\\\"plain\"");
    // Input and output may be the same buffer; it needs room for the two added quotes.
    char same[64] = "a b";
    tlFile_quotePathA(same, same, 0);
    EXPECT_STREQ(same, "\"a b\"");
    EXPECT_EQ(tlFile_quotePathA(out, "", 0), TLLIB_ERROR);
    EXPECT_EQ(tlFile_quotePathA(nullptr, "x", 0), TLLIB_ERROR);
}

TEST_F(TlFileTest, CreationTimeOfAVersion8DesignFile)
{
    const char* oldTz = getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv. Afterwards oldTz
    // tells only whether TZ was set.
    std::string savedTz = oldTz ? oldTz : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct tm t = {};
    t.tm_year = 2021 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 4;
    t.tm_hour = 5;
    t.tm_min = 6;
    t.tm_sec = 7;
    // File times count 100 ns steps from 1601. The seconds are multiplied by 10,000,000, the
    // distance to 1970 is added, and 89 ms become 890,000 steps. tm_mon 2 is March, which the
    // function reports as 3.
    UInt64 fileTime = (static_cast<UInt64>(timegm(&t)) * 10000000ull) + 116444736000000000ull + 89 * 10000ull;
    msapiFile_PropertySet summary;
    summary.fmtid = MSAPIFILE_FMTID_SummaryInformation;
    msapiFile_Property created;
    created.id = 12;
    created.value.type = MSAPIFILE_VT_FILETIME;
    created.value.fileTime = fileTime;
    summary.properties.push_back(created);
    std::string stream = msapiFile_buildPropertySetStream({summary});

    gsf_init();
    GsfOutput* out = gsf_output_stdio_new((dir / "v8.dgn").c_str(), nullptr);
    GsfOutfile* ole = gsf_outfile_msole_new(out);
    // The name starts with the byte 5, as the standard summary stream requires, and FALSE makes it
    // a stream. It is closed before the next child is created.
    GsfOutput* props = gsf_outfile_new_child(ole, "\005SummaryInformation", FALSE);
    gsf_output_write(props, stream.size(), reinterpret_cast<const guint8*>(stream.data()));
    gsf_output_close(props);
    g_object_unref(props);
    GsfOutput* child = gsf_outfile_new_child(ole, "Dgn-Md", TRUE);
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    g_object_unref(out);

    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1, ms = -1;
    EXPECT_EQ(tlFile_getFileCreationTime(p("v8.dgn").c_str(), &year, &month, &day, &hour, &minute, &second, &ms), 1);
    EXPECT_EQ(year, 2021);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 4);
    EXPECT_EQ(hour, 5);
    EXPECT_EQ(minute, 6);
    EXPECT_EQ(second, 7);
    EXPECT_EQ(ms, 89);

    write("plain.dgn", "text");
    EXPECT_EQ(tlFile_getFileCreationTime(p("plain.dgn").c_str(), &year, &month, &day, &hour, &minute, &second, &ms), 0);
    // The parts still held the date from the call above, so a sum of 0 shows that failure clears
    // them.
    EXPECT_EQ(year + month + day + hour + minute + second + ms, 0);
    if (oldTz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    // The C library keeps the zone it has read, so TZ must be evaluated again after it is
    // restored.
    tzset();
}
