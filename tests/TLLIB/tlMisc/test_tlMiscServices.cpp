// Memory blocks, bytes and hex text, host information and control, and
// starting external programs.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "dlmSystem.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystem.h"
#include "mdlSystemRun.h"
#include "mdlSystemRunDriver.h"
#include "mdlVersion.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msTcb.h"
#include "msTcbDriver.h"
#include "tlMisc.h"
#include "tlSystem.h"

namespace {

using testSupport::utf8;
using testSupport::wide;

}  // namespace

TEST(tlMiscMemory, ShrinkingAllocations)
{
    // The 99 shows that obtained is written even when a request for no bytes gives null.
    size_t obtained = 99;
    EXPECT_EQ(tlMisc_callocBuffer(0, &obtained), nullptr);
    EXPECT_EQ(obtained, 0u);

    byte* block = static_cast<byte*>(tlMisc_callocBuffer(100, &obtained));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(obtained, 100u);
    EXPECT_TRUE(tlMisc_isDataNull(block, 100));
    // Marks in the first and last byte show that growing carries the whole old block over. After
    // the call only grown may be used, as block may have moved.
    block[0] = 7;
    block[99] = 9;
    byte* grown = static_cast<byte*>(tlMisc_reallocBuffer(block, 1000, &obtained));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(obtained, 1000u);
    EXPECT_EQ(grown[0], 7);
    EXPECT_EQ(grown[99], 9);
    // The function takes the address of the pointer and sets the pointer to null, so a second call
    // on the same variable is refused with 0x8000 instead of freeing twice.
    void* p = grown;
    EXPECT_EQ(tlMisc_freeBuffer(&p), 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(tlMisc_freeBuffer(&p), 0x8000);
    EXPECT_EQ(tlMisc_freeBuffer(nullptr), 0x8000);

    // A size that cannot be had gives a smaller block and tells its size.
    const size_t huge = SIZE_MAX / 2;
    void* big = tlMisc_callocBuffer(huge, &obtained);
    // A non-null block does not mean that the request was met: code using it must keep within
    // obtained.
    ASSERT_NE(big, nullptr);
    EXPECT_LT(obtained, huge);
    EXPECT_GE(obtained, 1u);
    EXPECT_EQ(tlMisc_freeBuffer(&big), 0);
}

TEST(tlMiscBytes, FindAndNullTests)
{
    const byte buffer[] = {1, 2, 3, 4, 2, 9};
    const byte together[] = {3, 4};
    const byte apart[] = {2, 4};
    const byte longer[] = {1, 2, 3, 4, 2, 9, 0};
    // The sizes follow the two pointers, buffer first. {3, 4} lies at index 2; the bytes of {2, 4}
    // both occur but not side by side, so that pattern is not found.
    EXPECT_TRUE(tlMisc_findInBuffer(buffer, together, 6, 2));
    EXPECT_FALSE(tlMisc_findInBuffer(buffer, apart, 6, 2));
    EXPECT_TRUE(tlMisc_findInBuffer(buffer, buffer + 4, 6, 2));  // at the very end
    EXPECT_TRUE(tlMisc_findInBuffer(buffer, longer, 6, 7));      // longer pattern: true without search
    // A null buffer and an empty pattern also count as found, so true alone does not prove a
    // match.
    EXPECT_TRUE(tlMisc_findInBuffer(nullptr, together, 6, 2));
    EXPECT_TRUE(tlMisc_findInBuffer(buffer, together, 6, 0));

    const byte zeros[4] = {0, 0, 0, 0};
    EXPECT_TRUE(tlMisc_isDataNull(zeros, 4));
    EXPECT_FALSE(tlMisc_isDataNull(buffer, 1));
    // Null and zero length count as null data; a caller that must tell them from real zeros has to
    // check first.
    EXPECT_TRUE(tlMisc_isDataNull(nullptr, 4));
    EXPECT_TRUE(tlMisc_isDataNull(buffer, 0));
}

TEST(tlMiscBytes, PrintableText)
{
    // Space and '~' are the two ends of printable ASCII and stay; 0x01 and 0x7F are control
    // characters and are replaced. 0xE9 depends on the locale.
    const byte bytes[] = {'A', 0x01, 0xE9, ' ', '~', 0x7F};
    TChar wide[8];
    char narrowOut[8];
    // The locale decides which bytes are printable, so it is set here and not taken from whatever
    // ran before.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    EXPECT_EQ(tlMisc_formatMemAsPrint(wide, bytes, u'.', 6), 0);
    EXPECT_EQ(std::u16string(wide), u"A.. ~.");
    EXPECT_EQ(tlMisc_formatMemAsPrintA(narrowOut, bytes, '?', 6), 0);
    EXPECT_STREQ(narrowOut, "A?? ~?");
    // In a single-byte locale the accented letter is printable.
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"), nullptr);
    EXPECT_EQ(tlMisc_formatMemAsPrint(wide, bytes, u'.', 6), 0);
    EXPECT_EQ(std::u16string(wide), u"A.\u00e9 ~.");
    // This test has no fixture to restore the locale, so it does so itself; otherwise later tests
    // would run with the single-byte one.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(tlMisc_formatMemAsPrint(nullptr, bytes, u'.', 6), 0x8000);
    EXPECT_EQ(tlMisc_formatMemAsPrintA(narrowOut, nullptr, '.', 6), 0x8000);
}

TEST(tlMiscBytes, HexText)
{
    byte out[8] = {0};
    int count = -1;
    // Digits are taken in pairs from the left, and an odd last digit makes a byte of its own: "0a"
    // and "1" give 0x0A and 0x01. Writing them back gives "0a01", so the text need not survive a
    // round trip.
    EXPECT_EQ(tlMisc_readHexString(out, u"0a1", &count), 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0x01);
    TChar hex[16];
    EXPECT_EQ(tlMisc_writeHexString(hex, out, 2), 0);
    EXPECT_EQ(std::u16string(hex), u"0a01");

    // The count is optional, and digits may be in either case.
    EXPECT_EQ(tlMisc_readHexString(out, u"FFfe7", nullptr), 0);
    EXPECT_EQ(out[0], 0xFF);
    EXPECT_EQ(out[1], 0xFE);
    EXPECT_EQ(out[2], 0x07);
    EXPECT_EQ(tlMisc_readHexString(out, u"1g", &count), 0);  // "%2x" stops at the g
    EXPECT_EQ(count, 1);
    EXPECT_EQ(out[0], 0x01);
    // "10" is read, then "zz" has no digit to start with. The call fails, yet count still tells
    // that one byte was read before that.
    EXPECT_EQ(tlMisc_readHexString(out, u"10zz", &count), 0x8000);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(tlMisc_readHexString(out, u"", &count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tlMisc_readHexString(nullptr, u"00", &count), 0x8000);
    // Zero bytes still write a terminator, so hex becomes empty and does not keep "0a01" from
    // above.
    EXPECT_EQ(tlMisc_writeHexString(hex, out, 0), 0);
    EXPECT_EQ(std::u16string(hex), u"");
}

TEST(tlMiscBytes, ShortsByColumnAndRow)
{
    byte bytes[40] = {0};
    bytes[38] = 0x34;
    bytes[39] = 0x92;
    Int16 value = 5;
    tlMisc_getShortFromByteArrayByOffset(&value, bytes, 40, 3, 2);  // offset 2 * 16 + 3 * 2 = 38
    // The low byte comes first: 0x34 and 0x92 make 0x9234. As an Int16 that is negative, hence the
    // cast before comparing.
    EXPECT_EQ(static_cast<UInt16>(value), 0x9234);
    value = 5;
    tlMisc_getShortFromByteArrayByOffset(&value, bytes, 39, 3, 2);  // the second byte lies outside
    EXPECT_EQ(value, 5);
    // Column -1 in row 0 gives offset -2, before the array, so value keeps its 5.
    tlMisc_getShortFromByteArrayByOffset(&value, bytes, 40, -1, 0);
    EXPECT_EQ(value, 5);

    tlMisc_setByteArrayByOffset(bytes, 40, 0x12345, 1, 1);  // offset 18, low 16 bits
    // 0x12345 is cut to 0x2345 and stored low byte first.
    EXPECT_EQ(bytes[18], 0x45);
    EXPECT_EQ(bytes[19], 0x23);
    // The size passed is 20 although the array holds 40, so bytes[20] can be read to show that
    // nothing was written past the stated end.
    tlMisc_setByteArrayByOffset(bytes, 20, 0xFFFF, 2, 1);  // offset 20: outside
    EXPECT_EQ(bytes[20], 0);
}

namespace {

// Gives the tests a clean host afterwards. Configuration variables, tcb, the abort request,
// message boxes and the input queue outlive a single test, so anything left behind would change
// the next one. A test that defines another variable must have its name added to the list in
// TearDown.
class HostInformation : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (const char16_t* name :
             {u"_ENGINENAME", u"_USTN_PRODUCT_VERSION_GENERATION", u"_USTN_PRODUCT_VERSION_MAJOR",
              u"_USTN_PRODUCT_VERSION_MINOR", u"_USTN_PRODUCT_VERSION_BUILD"})
            msCfgVar_undefine(name);
        dgnhost_resetTcb();
        dgnhost_resetAbort();
        dgnhost_clearMessageBoxAnswers();
        dgnhost_clearMessageBoxes();
        dgnhost_clearInput();
    }
};

}  // namespace

TEST_F(HostInformation, ProductNameFromTheEngineName)
{
    struct Case
    {
        const char16_t* engine;  // null: not defined
        bool flag;
        const char16_t* expected;
    };
    // The flag picks the ending, "v10" or "CONNECT". Engine names are matched without regard to
    // case: the three beginning with "power" give the product's name, the product's own name is
    // kept in its given spelling, and an undefined or other name gives the default.
    const Case cases[] = {
        {nullptr, false, u"MicroStation CONNECT"},
        {u"powercivil", false, u"DerazOvuri CONNECT"},
        {u"PowerMap", true, u"DerazOvuri v10"},
        {u"POWERSURVEY", false, u"DerazOvuri CONNECT"},
        {u"DerazOvuri", true, u"DerazOvuri v10"},
        {u"derazovuri", false, u"derazovuri CONNECT"},  // kept as it is written
        {u"MicroStation", false, u"MicroStation CONNECT"},
        {u"OpenRoadsDesigner", true, u"MicroStation v10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine ? utf8(c.engine) : "(none)");
        // The previous row's definition would still be there, and a null row needs the variable to
        // be undefined.
        msCfgVar_undefine(u"_ENGINENAME");
        if (c.engine) {
            ASSERT_EQ(msCfgVar_define(u"_ENGINENAME", c.engine, CFGLEVEL_System), 0);
        }
        EXPECT_EQ(std::u16string(tlMisc_getMSFormatString(c.flag)), c.expected);
    }
    // One static buffer: the next call overwrites it.
    const TChar* first = tlMisc_getMSFormatString(false);
    // Both calls return the same address, so a caller that needs both texts must copy the first
    // before asking for the second.
    EXPECT_EQ(first, tlMisc_getMSFormatString(true));
}

TEST_F(HostInformation, VersionNumbers)
{
    VersionNumber v{9, 9, 9, 9};
    tlMisc_getVersionNumbers(&v);
    EXPECT_EQ(v.release, 1);
    EXPECT_EQ(v.major, 0);
    EXPECT_EQ(v.minor, 0);
    EXPECT_EQ(v.subMinor, 0);

    msCfgVar_define(u"_USTN_PRODUCT_VERSION_GENERATION", u"10", CFGLEVEL_System);
    msCfgVar_define(u"_USTN_PRODUCT_VERSION_MAJOR", u"17", CFGLEVEL_System);
    msCfgVar_define(u"_USTN_PRODUCT_VERSION_MINOR", u"2", CFGLEVEL_System);
    tlMisc_getVersionNumbers(&v);
    EXPECT_EQ(v.release, 1);  // three of four: the host's own
    // The variables count only as a full set of integers: one bad value is enough to fall back to
    // the host's version.
    msCfgVar_define(u"_USTN_PRODUCT_VERSION_BUILD", u"x61", CFGLEVEL_System);
    tlMisc_getVersionNumbers(&v);
    EXPECT_EQ(v.release, 1);  // not an integer
    msCfgVar_define(u"_USTN_PRODUCT_VERSION_BUILD", u"61", CFGLEVEL_System);
    tlMisc_getVersionNumbers(&v);
    EXPECT_EQ(v.release, 10);
    EXPECT_EQ(v.major, 17);
    EXPECT_EQ(v.minor, 2);
    EXPECT_EQ(v.subMinor, 61);
    tlMisc_getVersionNumbers(nullptr);

    mdlSystem_setMdlAppVersionNumber(8, 1, 77, 3);
    tlMisc_getMdlAppVersionNumber(nullptr, &v);
    EXPECT_EQ(v.release, 8);
    EXPECT_EQ(v.major, 1);
    EXPECT_EQ(v.minor, 77);
    EXPECT_EQ(v.subMinor, 3);
}

TEST_F(HostInformation, PromptFieldsAndDesignPlane)
{
    // Bit 0 stands for a flag that must survive. Hiding the prompts sets the two bits 0x300,
    // giving 0x301, and showing them clears just those two.
    tcb->controlFlags = 0x1;
    tlMisc_displayMSPrompts(false);
    EXPECT_EQ(tcb->controlFlags, 0x301u);
    tlMisc_displayMSPrompts(true);
    EXPECT_EQ(tcb->controlFlags, 0x1u);

    // Low is stored above high on all axes. The swap exchanges whole points, so z goes along: a.z
    // becomes -30.
    tcb->designPlaneLow = DPoint3d{10, 20, 30};
    tcb->designPlaneHigh = DPoint3d{-10, -20, -30};
    DPoint3d a{}, b{};
    tlMisc_getDesignPlane(&a, &b);  // the first beyond the second in x and y: swapped
    EXPECT_EQ(a.x, -10);
    EXPECT_EQ(a.z, -30);
    EXPECT_EQ(b.y, 20);
    tlMisc_getDesignPlane(&a, nullptr);  // only one asked for: as held
    EXPECT_EQ(a.x, 10);
    // Now x is in order, 10 below 50, while y is not, 20 above -20. One of the two is not enough
    // for a swap.
    tcb->designPlaneHigh = DPoint3d{50, -20, 5};
    tlMisc_getDesignPlane(&a, &b);  // beyond in x only: as held
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(b.x, 50);
    // With two dimensions both z values are given as 0, although tcb still holds 30 and 5.
    tcb->ndices = 2;
    tlMisc_getDesignPlane(&a, &b);
    EXPECT_EQ(a.z, 0);
    EXPECT_EQ(b.z, 0);
    tlMisc_getDesignPlane(nullptr, nullptr);
}

TEST(tlMiscHost, PumpMessagesLetsTheHostRun)
{
    // The counter may already have moved in this process, so the test compares with its value
    // before the call.
    int before = dgnhost_pumpMessagesCount();
    EXPECT_EQ(tlSystem_pumpMessages(), 0);
    EXPECT_EQ(dgnhost_pumpMessagesCount(), before + 1);
}

TEST(tlMiscHost, ECPrimitiveTypes)
{
    // Several codes share a result, 0x501 and 0x601 both giving 3, so the mapping cannot be
    // reversed. The codes 0 and 0x100 give 6, as 0xA01 does.
    const int table[][2] = {{0x101, 0}, {0x201, 0}, {0x301, 1}, {0x401, 2}, {0x501, 3}, {0x601, 3},
                            {0x701, 4}, {0x801, 4}, {0x901, 5}, {0xA01, 6}, {0, 6},     {0x100, 6}};
    for (const auto& row : table)
        EXPECT_EQ(tlMisc_convertECPrimitiveType(row[0]), row[1]) << std::hex << row[0];
}

TEST_F(HostInformation, UserAbort)
{
    mdlSystem_extendedAbortEnable(true);
    EXPECT_FALSE(tlMisc_handleUserAbort(u"Abort Scanning Design file ?", true));  // no request
    EXPECT_EQ(dgnhost_messageBoxCount(), 0);

    dgnhost_requestAbort();
    // The answer has to be queued before the call, because the box is opened and answered inside
    // it.
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_NO);
    EXPECT_FALSE(tlMisc_handleUserAbort(u"Abort Scanning Design file ?", true));
    ASSERT_EQ(dgnhost_messageBoxCount(), 1);
    // Index -1 asks for the latest record.
    const MessageBoxRecord* box = dgnhost_getMessageBox(-1);
    EXPECT_EQ(box->boxId, -121);
    EXPECT_EQ(box->text, u"Abort Scanning Design file ?");
    EXPECT_EQ(box->icon, MSGBOX_ICON_Question);
    EXPECT_TRUE(dgnhost_isAbortCheckEnabled());  // No: checking goes on

    dgnhost_requestAbort();
    dgnhost_queueMessageBoxAnswer(ACTIONBUTTON_YES);
    EXPECT_TRUE(tlMisc_handleUserAbort(u"Stop?", true));

    // Checking is switched on again so that this case does not depend on what the Yes before it
    // left behind.
    mdlSystem_extendedAbortEnable(true);
    dgnhost_requestAbort();
    EXPECT_TRUE(tlMisc_handleUserAbort(u"Stop?", false));  // not asked: counts as Yes
    // Still the two boxes from the No and the Yes: the call that does not ask opened none.
    EXPECT_EQ(dgnhost_messageBoxCount(), 2);

    // The effect is seen in the input queue: the latest entry is a Resume at position -1.
    EXPECT_EQ(tlMisc_waitForEOQ(), 0);
    ASSERT_NE(dgnhost_getInputRecord(-1), nullptr);
    EXPECT_EQ(dgnhost_getInputRecord(-1)->kind, INPUTENTRY_Resume);
    EXPECT_EQ(dgnhost_getInputRecord(-1)->position, -1);
    EXPECT_EQ(tlMisc_waitForResume(u"x", true), 0);
}

namespace {

// Gives each test its own folder and puts a small script in place of the program that opens
// documents. The script leaves args.txt behind, which shows both that the opener ran and which
// arguments it got. Tests find their files with path and exists, and read the arguments with
// openerArguments.
class Programs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = temp.str();
        dgnhost_clearInput();
        // An opener that writes its arguments, one a line, into args.txt.
        std::ofstream script(path("opener.sh"));
        // The quoted "$@" keeps an argument with spaces on one line. The output path stands in
        // single quotes, so the folder's name must not contain one.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << path("args.txt") << "'\n";
        // Closing writes out the buffered text; the script must be complete before anything starts
        // it.
        script.close();
        chmod(path("opener.sh").c_str(), 0755);
        ASSERT_EQ(msCfgVar_define(u"TRELVAMOND_OPENER", wide(path("opener.sh")).c_str(), CFGLEVEL_User), 0);
    }
    void TearDown() override
    {
        msCfgVar_undefine(u"TRELVAMOND_OPENER");
        msCfgVar_undefine(u"H11_TOOLS");
        dgnhost_clearInput();
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    bool exists(const std::string& name) const { return access(path(name).c_str(), F_OK) == 0; }
    // The opener's arguments once it has run (it is not waited for).
    std::string openerArguments()
    {
        // Waits at most 100 * 20 ms = 2 seconds. If the file never appears, the text returned is
        // empty and the caller's comparison fails.
        for (int i = 0; i < 100 && !exists("args.txt"); ++i)
            usleep(20000);
        // The shell creates args.txt before printf fills it, so the file can exist while still
        // empty; the pause leaves time for the write.
        usleep(20000);
        std::ifstream in(path("args.txt"));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testSupport::TempDir temp{"tlMiscPrograms"};
    std::string dir;
};

}  // namespace

TEST_F(Programs, MissingProgramGivesTheNotFoundText)
{
    TChar message[512] = u"unchanged";
    std::u16string line = wide(path("no-such-tool")) + u" -x";
    // The message names just the program, without its "-x", and replaces the text already in the
    // buffer.
    EXPECT_NE(tlMisc_runProgram(line.c_str(), true, message), 0);
    EXPECT_EQ(std::u16string(message), u"WARNING: Couldn't run program:\n '" + wide(path("no-such-tool")) +
                                           u"'\n\nThe file path could not be found.");
    EXPECT_FALSE(exists("args.txt"));  // nothing was started, not even the opener
    EXPECT_EQ(dgnhost_inputRecordCount(), 0);

    EXPECT_NE(tlMisc_runProgram(u"no-such-program-h11", false, message), 0);
    EXPECT_EQ(std::u16string(message),
              u"WARNING: Couldn't run program:\n 'no-such-program-h11'\n\nThe file path could not be found.");
    EXPECT_NE(tlMisc_runProgram(u"no-such-program-h11", false, nullptr), 0);  // no message wanted

    // An empty line, a null one and one that cannot be expanded are refused with 0x8000 before any
    // search for a program.
    EXPECT_EQ(tlMisc_runProgram(u"", false, message), 0x8000);
    EXPECT_EQ(tlMisc_runProgram(nullptr, false, message), 0x8000);
    EXPECT_EQ(tlMisc_runProgram(u"$(H11_UNDEFINED)/tool", false, message), 0x8000);  // expansion fails
}

TEST_F(Programs, RunProgramExpandsFindsAndStarts)
{
    // The space in the folder's name, and the one in "made it" below, show that quoted parts stay
    // whole, also when the variable is expanded inside the quotes.
    mkdir(path("tools dir").c_str(), 0755);
    ASSERT_EQ(msCfgVar_define(u"H11_TOOLS", wide(path("tools dir")).c_str(), CFGLEVEL_User), 0);
    // The unnamed stream is closed at the end of this statement, so the script is complete before
    // chmod and the start.
    std::ofstream(path("tools dir/tool.sh")) << "#!/bin/sh\ntouch \"$1\"\n";
    chmod(path("tools dir/tool.sh").c_str(), 0755);

    TChar message[512] = u"";
    std::u16string line = u"\"$(H11_TOOLS)/tool.sh\" \"" + wide(path("made it")) + u"\"";
    EXPECT_EQ(tlMisc_runProgram(line.c_str(), true, message), 0);
    // The call was told to wait, so the file must exist as soon as it returns. Its full name shows
    // that the argument was not split at the space.
    EXPECT_TRUE(exists("made it"));
    EXPECT_EQ(std::u16string(message), u"");

    // A bare name along PATH.
    std::u16string touch = u"touch " + wide(path("bare"));
    EXPECT_EQ(tlMisc_runProgram(touch.c_str(), true, message), 0);
    EXPECT_TRUE(exists("bare"));

    // A document opens with the configured opener.
    std::ofstream(path("report.html")) << "<html/>";
    std::u16string document = u"\"" + wide(path("report.html")) + u"\"";
    EXPECT_EQ(tlMisc_runProgram(document.c_str(), false, message), 0);
    // This start was not waited for, so the arguments are polled for.
    EXPECT_EQ(openerArguments(), path("report.html") + "\n");

    // When the start fails, the command line is named.
    msCfgVar_define(u"TRELVAMOND_OPENER", u"no-such-opener-h11", CFGLEVEL_User);
    // The document exists, so it is the opener that fails. The message then quotes the whole
    // command line, with the document's own quotes, instead of a program name.
    EXPECT_NE(tlMisc_runProgram(document.c_str(), false, message), 0);
    EXPECT_EQ(std::u16string(message), u"WARNING: Command:\n '" + document + u"'\nfailed to start.");
}

TEST_F(Programs, StartExternalApplication)
{
    // With the key-in flag the host's DOS key-in gets the command line.
    std::u16string file = wide(path("via keyin"));
    // The third argument asks for waiting and shows up as synchronized in the record; the fourth
    // chooses the key-in instead of a direct start.
    EXPECT_EQ(tlMisc_startExternalApplication(u"touch", (u"\"" + file + u"\"").c_str(), true, true, true), 0);
    ASSERT_EQ(dgnhost_inputRecordCount(), 1);
    const InputQueueRecord* keyin = dgnhost_getInputRecord(0);
    EXPECT_EQ(keyin->keyin, u"DOS touch \"" + file + u"\"");
    EXPECT_TRUE(keyin->synchronized);
    EXPECT_TRUE(exists("via keyin"));  // a synchronised key-in has run when the call returns
    EXPECT_EQ(dgnhost_processInputQueue(), 0);
    EXPECT_EQ(tlMisc_startExternalApplication(u"touch", nullptr, false, true, true), 0);
    EXPECT_FALSE(dgnhost_getInputRecord(-1)->synchronized);
    // Without arguments no blank is left after the program's name.
    EXPECT_EQ(dgnhost_getInputRecord(-1)->keyin, u"DOS touch");

    // Directly: cmd's start prefix with its window title is dropped.
    std::u16string arguments = u"touch \"" + wide(path("started")) + u"\"";
    // The quoted text after start is a title, so the program comes from the arguments. The wait
    // argument is false here, so the waiting comes from /WAIT alone.
    EXPECT_EQ(tlMisc_startExternalApplication(u"start \"Trelvamond External Program Launch\" /WAIT", arguments.c_str(),
                                              false, false, true),
              0);
    EXPECT_TRUE(exists("started"));  // /WAIT waited
    EXPECT_EQ(tlMisc_runExecutable(u"touch", wide(path("run;x")).c_str(), true), 0);
    EXPECT_TRUE(exists("run;x"));  // no shell: the ";" is part of the name
    // A failed start returns the system's error number, not 0x8000.
    EXPECT_EQ(tlMisc_runExecutable(u"no-such-program-h11", nullptr, true), ENOENT);
    // Once the prefix and title are dropped nothing is left to run, which counts as bad input.
    EXPECT_EQ(tlMisc_startExternalApplication(u"start \"title only\"", nullptr, false, false, true), 0x8000);
    EXPECT_EQ(tlMisc_startExternalApplication(nullptr, u"x", false, false, true), 0x8000);
}

TEST_F(Programs, OpenInExplorerOpensTheFolder)
{
    std::ofstream(path("plan.dgn")) << "x";
    EXPECT_EQ(tlMisc_openInExplorer(wide(path("plan.dgn")).c_str()), 0);
    EXPECT_EQ(openerArguments(), dir + "\n");  // the folder holding the file
    // The old args.txt must go, or openerArguments would find it at once and return the previous
    // call's text.
    unlink(path("args.txt").c_str());

    mkdir(path("sub \"q\"").c_str(), 0755);
    EXPECT_EQ(tlMisc_openInExplorer(wide(path("sub \"q\"")).c_str()), 0);
    EXPECT_EQ(openerArguments(), path("sub \"q\"") + "\n");  // a folder itself, quotes and all
    unlink(path("args.txt").c_str());

    // The same path written with backslashes must lead to the same folder.
    std::u16string windowsPath = wide(path("plan.dgn"));
    for (char16_t& c : windowsPath)
        if (c == u'/')
            c = u'\\';
    EXPECT_EQ(tlMisc_openInExplorer(windowsPath.c_str()), 0);
    EXPECT_EQ(openerArguments(), dir + "\n");
}
