// The stand-in host's session services: text files, programs, the input
// queue with the "DOS" key-in, the state record, version, ticks and the
// abort request.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "BeTextFile.h"
#include "mdlFileList.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlStringList.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlVersion.h"
#include "mdlVersionDriver.h"
#include "msCfgVar.h"
#include "msProcess.h"
#include "msTcb.h"
#include "msTcbDriver.h"

namespace {

using testSupport::wide;

// These tests drive the host services through files in a temporary directory and through state
// that lasts for the whole process: the input queue, the key-in handler, a configuration variable
// and the locale. The fixture empties the queue and drops the handler both before and after each
// of its tests, so neither an earlier test nor an early exit from a failed ASSERT leaks into the
// next. Tests build names with path(), call the service, then judge it by its return value and by
// the files it left behind. The two tests that need no directory stand outside the fixture.
class HostServices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = temp.str();
        dgnhost_clearInput();
        dgnhost_setKeyinHandler(nullptr, nullptr);
    }
    void TearDown() override
    {
        dgnhost_clearInput();
        // A test may register a handler whose data pointer refers to a local of its own body. That
        // local is gone by now, so the handler must go before anything processes the queue again.
        dgnhost_setKeyinHandler(nullptr, nullptr);
        msCfgVar_undefine(u"TRELVAMOND_OPENER");
        std::setlocale(LC_ALL, "C");
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    bool exists(const std::string& name) const { return access(path(name).c_str(), F_OK) == 0; }
    // Reads in binary mode so that byte order marks and zero bytes come back unchanged. A file
    // that cannot be opened yields an empty string.
    std::string readBytes(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testSupport::TempDir temp{"hostServices"};
    std::string dir;
};

}  // namespace

TEST_F(HostServices, TextFilesWriteAndReadEveryUnicodeEncoding)
{
    struct Case
    {
        TextFileEncoding encoding;
        std::string start;  // the mark and the first character's bytes
    };
    // The explicit lengths keep the zero bytes, which would otherwise end the string early. The
    // split literals stop a hex escape from swallowing the following "a", which is itself a hex
    // digit.
    const Case cases[] = {
        {TextFileEncoding::Utf8, "\xEF\xBB\xBF"
                                 "a"},
        {TextFileEncoding::Utf16, std::string("\xFF\xFE"
                                              "a\0",
                                              4)},
        {TextFileEncoding::Utf16BigEndian, std::string("\xFE\xFF\0a", 4)},
        {TextFileEncoding::Utf32, std::string("\xFF\xFE\0\0a\0\0\0", 8)},
        {TextFileEncoding::Utf32BigEndian, std::string("\0\0\xFE\xFF\0\0\0a", 8)},
    };
    // Each pass writes the same file name again, so the check of the first bytes also needs Write
    // to replace what the previous encoding left.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.encoding));
        std::u16string name = wide(path("enc.txt"));
        BeFileStatus status;
        BeTextFile* file =
            BeTextFile::Open(status, name.c_str(), TextFileOpenType::Write, TextFileOptions::None, c.encoding);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(status, BeFileStatus::Success);
        // U+1F600 takes two UTF-16 units, D83D DE00, so the round trip also covers characters
        // beyond a single unit.
        EXPECT_EQ(file->PutLine(u"a\U0001F600", true), TextFileWriteStatus::Success);
        EXPECT_EQ(file->PutLine(u"\u00e9", false), TextFileWriteStatus::Success);
        // The caller owns the object. It is deleted before the bytes are read, so that the written
        // text has reached the file.
        delete file;
        EXPECT_EQ(readBytes("enc.txt").substr(0, c.start.size()), c.start);

        // Appending keeps the file's encoding, whatever the caller names.
        file = BeTextFile::Open(status, name.c_str(), TextFileOpenType::Append, TextFileOptions::None,
                                TextFileEncoding::CurrentLocale);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetEncoding(), c.encoding);
        EXPECT_EQ(file->PutLine(u"z", true), TextFileWriteStatus::Success);
        delete file;

        file = BeTextFile::Open(status, name.c_str(), TextFileOpenType::Read, TextFileOptions::None,
                                TextFileEncoding::CurrentLocale);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->GetEncoding(), c.encoding);
        WString line;
        ASSERT_EQ(file->GetLine(line), TextFileReadStatus::Success);
        EXPECT_EQ(line, u"a\U0001F600");
        ASSERT_EQ(file->GetLine(line), TextFileReadStatus::Success);
        EXPECT_EQ(line, u"\u00e9z");
        // The line end after "z" closes the second line and does not count as a further empty one.
        EXPECT_EQ(file->GetLine(line), TextFileReadStatus::Eof);
        EXPECT_EQ(file->PutLine(u"x", true), TextFileWriteStatus::Error);  // opened for reading
        delete file;
    }
}

TEST_F(HostServices, TextFileOpenFailures)
{
    BeFileStatus status;
    std::u16string missing = wide(path("none.txt"));
    EXPECT_EQ(BeTextFile::Open(status, missing.c_str(), TextFileOpenType::Read, TextFileOptions::None,
                               TextFileEncoding::CurrentLocale),
              nullptr);
    EXPECT_EQ(status, BeFileStatus::FileNotFoundError);
    EXPECT_EQ(BeTextFile::Open(status, nullptr, TextFileOpenType::Read, TextFileOptions::None,
                               TextFileEncoding::CurrentLocale),
              nullptr);
    // A file without mark read with a Unicode encoding named is read as UTF-8.
    std::ofstream(path("plain.txt"), std::ios::binary) << "caf\xC3\xA9";
    std::u16string plain = wide(path("plain.txt"));
    BeTextFile* file =
        BeTextFile::Open(status, plain.c_str(), TextFileOpenType::Read, TextFileOptions::None, TextFileEncoding::Utf16);
    ASSERT_NE(file, nullptr);
    WString line;
    ASSERT_EQ(file->GetLine(line), TextFileReadStatus::Success);
    EXPECT_EQ(line, u"caf\u00e9");
    uint64_t position = 0;
    EXPECT_EQ(file->GetPointer(position), BeFileStatus::Success);
    // The position counts bytes, not characters: three for "caf" and two for the accented letter
    // make 5, though the line holds four characters.
    EXPECT_EQ(position, 5u);
    delete file;
}

TEST(msProcess, SplitsCommandLinesWithoutInterpretingThem)
{
    std::vector<WString> args;
    std::vector<bool> quoted;
    msProcess_splitCommandLine(
        args, u"  \"C:\\Program Files\\x.exe\" -a\t\"b \"\"c\"\"\" $HOME *.txt x\"y z\" \"a b\"c \"open end", &quoted);
    // A quote opens a quoted part only at the start of an argument. Inside it blanks are kept and
    // a doubled quote gives one, so "b ""c""" becomes b "c". In x"y z" the quote comes mid-word
    // and is plain text, so the blank still splits it. Text after a closing quote joins on, giving
    // a bc, and a quote left open runs to the end.
    const std::vector<WString> expected = {
        u"C:\\Program Files\\x.exe", u"-a", u"b \"c\"", u"$HOME", u"*.txt", u"x\"y", u"z\"", u"a bc", u"open end"};
    EXPECT_EQ(args, expected);
    // A flag is true where the argument began with a quote, even if unquoted text followed, as in
    // a bc.
    EXPECT_EQ(quoted, (std::vector<bool>{true, false, true, false, false, false, false, true, true}));
    // The list still holds the nine arguments from above, so this shows that null text empties it.
    // A pair of quotes, by contrast, gives one empty argument.
    msProcess_splitCommandLine(args, nullptr);
    EXPECT_TRUE(args.empty());
    msProcess_splitCommandLine(args, u"\"\"");
    EXPECT_EQ(args, std::vector<WString>{u""});

    // cmd's start prefix: the title and the options go, /WAIT is reported.
    msProcess_splitCommandLine(args, u"START \"Launch\" /b /WAIT prog \"a b\"", &quoted);
    // The flags tell a title from a program: the quoted "Launch" is dropped, while the unquoted
    // prog of the next call stays. The result is true only where /WAIT was given, and "startup" is
    // left alone because the whole first word must match.
    EXPECT_TRUE(msProcess_dropStartPrefix(args, quoted));
    EXPECT_EQ(args, (std::vector<WString>{u"prog", u"a b"}));
    msProcess_splitCommandLine(args, u"start prog", &quoted);
    EXPECT_FALSE(msProcess_dropStartPrefix(args, quoted));
    EXPECT_EQ(args, std::vector<WString>{u"prog"});
    msProcess_splitCommandLine(args, u"startup x", &quoted);
    EXPECT_FALSE(msProcess_dropStartPrefix(args, quoted));
    EXPECT_EQ(args.size(), 2u);
}

TEST_F(HostServices, ProgramsStartWithAnArgumentVector)
{
    int exitCode = -1;
    EXPECT_EQ(msProcess_start({u"true"}, true, &exitCode), 0);
    EXPECT_EQ(exitCode, 0);
    // The return value says whether the program could be started, and its own outcome arrives in
    // exitCode. So false returns 0 here and leaves 1 in exitCode.
    EXPECT_EQ(msProcess_start({u"false"}, true, &exitCode), 0);
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(msProcess_start({u"no-such-program-h11"}, true, &exitCode), ENOENT);
    // A failure to start is reported even when the caller does not wait.
    EXPECT_EQ(msProcess_start({wide(path("missing/prog"))}, false, nullptr), ENOENT);
    EXPECT_EQ(msProcess_start({}, false, nullptr), EINVAL);
    std::ofstream(path("doc.txt")) << "x";
    EXPECT_EQ(msProcess_start({wide(path("doc.txt"))}, false, nullptr), EACCES);  // not a program
    EXPECT_FALSE(msProcess_isProgram(wide(path("doc.txt")).c_str()));
    EXPECT_TRUE(msProcess_isProgram(u"/bin/sh"));
    EXPECT_TRUE(msProcess_isProgram(u"touch"));

    // Arguments reach the program as they are: no variables, no wildcards.
    EXPECT_EQ(msProcess_start({u"touch", wide(path("$HOME")), wide(path("*.x"))}, true, &exitCode), 0);
    EXPECT_TRUE(exists("$HOME"));
    EXPECT_TRUE(exists("*.x"));

    // Not waited for: collected later.
    ASSERT_EQ(msProcess_start({u"sleep", u"0.05"}, false, nullptr), 0);
    // The child may still be running here, so only a negative result is ruled out. The pause of
    // 300 ms is well beyond its 50 ms sleep, after which the result must be 0.
    EXPECT_GE(msProcess_reap(), 0);
    usleep(300000);
    EXPECT_EQ(msProcess_reap(), 0);
}

TEST_F(HostServices, DocumentsOpenWithTheConfiguredOpener)
{
    // The opener is a command line of its own; the document is its last argument.
    std::u16string opener = u"touch " + wide(path("opened"));
    ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_OPENER", opener.c_str(), CFGLEVEL_User), 0);
    std::ofstream(path("report.html")) << "<html/>";
    int exitCode = -1;
    EXPECT_EQ(msProcess_openDocument(wide(path("report.html")).c_str(), true, &exitCode), 0);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(exists("opened"));
    EXPECT_EQ(msProcess_openDocument(nullptr, true, nullptr), EINVAL);
}

TEST_F(HostServices, DosKeyinRunsItsCommandLineWithoutAShell)
{
    // The blank checks that quotes are honoured, and the semicolon that no shell sees the line: a
    // shell would end the command at c and try to run d.
    std::u16string keyin = u"DOS touch \"" + wide(path("a b.txt")) + u"\" " + wide(path("c;d"));
    ASSERT_EQ(mdlInput_sendSynchronizedKeyin(keyin.c_str(), 1, INPUTQ_EOQ, nullptr), 0);
    keyin = u"dos start \"Trelvamond External Program Launch\" touch " + wide(path("started"));
    ASSERT_EQ(mdlInput_sendKeyin(keyin.c_str(), 0, INPUTQ_EOQ, nullptr), 0);
    // Sending succeeds although the program does not exist. The failure shows up only in the
    // record's result, checked below as ENOENT.
    ASSERT_EQ(mdlInput_sendSynchronizedKeyin(u"DOS no-such-program-h11 x", 1, INPUTQ_EOQ, nullptr), 0);
    ASSERT_EQ(mdlInput_sendKeyin(u"ACTIVE LEVEL 5", 0, INPUTQ_EOQ, u"TASK"), 0);
    ASSERT_EQ(mdlInput_sendKeyinFrom(u"first", 0, INPUTQ_HEAD, nullptr, 416), 0);
    EXPECT_EQ(mdlInput_sendKeyin(u"", 0, INPUTQ_EOQ, nullptr), ERROR);
    EXPECT_EQ(mdlInput_sendKeyin(nullptr, 0, INPUTQ_EOQ, nullptr), ERROR);
    // The synchronised key-ins ran before their calls returned; the others
    // wait for the host to process its queue.
    EXPECT_TRUE(exists("a b.txt"));
    EXPECT_FALSE(exists("started"));
    // Waiting are the start key-in, ACTIVE LEVEL 5 and "first". The empty and null key-ins were
    // refused and left no entry.
    EXPECT_EQ(dgnhost_pendingKeyins(), 3);

    std::vector<std::u16string> order;
    struct Handler
    {
        // Returning 0 marks the key-in as acted on, anything else as not. That is why the record
        // of "first" has actedOn set and the one of ACTIVE LEVEL 5 does not.
        static int run(const WChar* text, void* data)
        {
            static_cast<std::vector<std::u16string>*>(data)->push_back(text);
            return std::u16string(text) == u"first" ? 0 : 1;
        }
    };
    dgnhost_setKeyinHandler(&Handler::run, &order);
    // Three entries are processed but the handler sees two, because the host runs the DOS key-in
    // itself.
    EXPECT_EQ(dgnhost_processInputQueue(), 3);
    EXPECT_EQ(dgnhost_pendingKeyins(), 0);
    EXPECT_EQ(order, (std::vector<std::u16string>{u"first", u"ACTIVE LEVEL 5"}));  // the head entry first

    // Records keep the order of sending, not of running. "first" was sent last, so it is record 4
    // although it ran ahead of the others. Index -1 means the newest record, and an index past the
    // end gives null.
    ASSERT_EQ(dgnhost_inputRecordCount(), 5);
    const InputQueueRecord* dos = dgnhost_getInputRecord(0);
    EXPECT_TRUE(dos->processed);
    EXPECT_TRUE(dos->actedOn);
    EXPECT_TRUE(dos->synchronized);
    EXPECT_EQ(dos->result, 0);
    EXPECT_EQ(dos->exitCode, 0);
    EXPECT_TRUE(exists("a b.txt"));
    EXPECT_TRUE(exists("c;d"));
    EXPECT_EQ(dgnhost_getInputRecord(1)->result, 0);
    // The start prefix had no /WAIT, so the program may still be running once the queue is done.
    // The loop polls for up to 50 times 20 ms, one second.
    for (int i = 0; i < 50 && !exists("started"); ++i)
        usleep(20000);
    EXPECT_TRUE(exists("started"));
    EXPECT_EQ(dgnhost_getInputRecord(2)->result, ENOENT);
    const InputQueueRecord* level = dgnhost_getInputRecord(3);
    EXPECT_FALSE(level->actedOn);
    EXPECT_EQ(level->taskId, u"TASK");
    EXPECT_EQ(dgnhost_getInputRecord(-1)->source, 416);
    EXPECT_TRUE(dgnhost_getInputRecord(-1)->actedOn);
    EXPECT_EQ(dgnhost_getInputRecord(5), nullptr);

    EXPECT_EQ(mdlInput_sendResume(-1), 0);
    EXPECT_EQ(dgnhost_getInputRecord(-1)->kind, INPUTENTRY_Resume);
    EXPECT_EQ(dgnhost_getInputRecord(-1)->position, -1);
}

TEST(HostSession, StateRecordVersionTicksAndAbort)
{
    dgnhost_resetTcb();
    EXPECT_EQ(tcb->controlFlags, 0u);
    EXPECT_EQ(tcb->ndices, 3);
    EXPECT_EQ(tcb->designPlaneLow.x, -2147483648.0);
    EXPECT_EQ(tcb->designPlaneHigh.z, 2147483647.0);

    // The nines make sure that the values read back were really written by the call.
    VersionNumber v{9, 9, 9, 9};
    mdlVersion_getVersionNumbers(&v);
    EXPECT_EQ(v.release, 1);
    EXPECT_EQ(v.major, 0);
    const VersionNumber set{10, 17, 2, 44};
    dgnhost_setVersionNumbers(&set);
    mdlVersion_getVersionNumbers(&v);
    EXPECT_EQ(v.major, 17);
    EXPECT_EQ(v.subMinor, 44);
    dgnhost_setVersionNumbers(nullptr);

    UInt32 before = mdlSystem_getTicks();
    mdlSystem_pauseTicks(6);  // a tenth of a second
    UInt32 after = mdlSystem_getTicks();
    // Six ticks in a tenth of a second means 60 per second. The lower bound allows for one tick of
    // rounding, the upper for a slow machine, up to a full second. Unsigned subtraction stays
    // right even if the counter wraps between the readings.
    EXPECT_GE(after - before, 5u);
    EXPECT_LE(after - before, 60u);

    // The count runs on for the whole process, so only its growth is compared.
    int pumps = dgnhost_pumpMessagesCount();
    mdlSystem_pumpMessages();
    EXPECT_EQ(dgnhost_pumpMessagesCount(), pumps + 1);

    dgnhost_resetAbort();
    // The request is made while the check is off and is kept, not lost: enabling the check
    // afterwards reports it. That report uses it up, so enabling once more finds nothing.
    dgnhost_requestAbort();
    EXPECT_FALSE(mdlSystem_extendedAbortRequested());  // the check is off
    mdlSystem_extendedAbortEnable(true);
    EXPECT_TRUE(mdlSystem_extendedAbortRequested());
    EXPECT_FALSE(dgnhost_isAbortCheckEnabled());  // reported once, then off
    mdlSystem_extendedAbortEnable(true);
    EXPECT_FALSE(mdlSystem_extendedAbortRequested());
    dgnhost_resetAbort();
}

TEST_F(HostServices, FileListsFromSpecifications)
{
    std::ofstream(path("b.dgn")) << "x";
    std::ofstream(path("A.dgn")) << "x";
    mkdir(path("x.dgn").c_str(), 0755);  // a folder: not listed
    StringList* list = nullptr;
    // One string covers several rules: blanks and quotes around a specification are dropped, the
    // empty one between the semicolons is skipped, *.DGN matches lower-case names, and a pattern
    // without matches does no harm while another one has some.
    std::u16string specs = u" \"" + wide(path("*.DGN")) + u"\" ;;" + wide(path("none.*"));
    EXPECT_EQ(mdlFileList_fromString(&list, specs.c_str()), SUCCESS);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(mdlStringList_infoFieldCount(list), FILELIST_INFO_FIELDS);
    ASSERT_EQ(mdlStringList_size(list), 2);
    const WChar* text = nullptr;
    mdlStringList_getMember(&text, nullptr, list, 0);
    // b.dgn was created first, yet A.dgn must be member 0, so the order does not follow creation.
    EXPECT_EQ(std::u16string(text), wide(path("A.dgn")));
    mdlStringList_getMember(&text, nullptr, list, 1);
    EXPECT_EQ(std::u16string(text), wide(path("b.dgn")));
    mdlStringList_destroy(list);

    list = nullptr;
    // With no match at all the call fails and leaves the pointer null, so there is no list to
    // destroy.
    EXPECT_EQ(mdlFileList_fromString(&list, wide(path("none.*")).c_str()), ERROR);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(mdlFileList_fromString(nullptr, u"x"), ERROR);
    EXPECT_EQ(mdlFileList_fromString(&list, nullptr), ERROR);
}
