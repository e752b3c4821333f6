// Windows-service wrappers of the utility library: folders, parent folders
// and folder creation, file times, registry values, computer name, windows
// and the file-stream family.
#include <gtest/gtest.h>

#include "testSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "hostStrings.h"
#include "kvWinAPI.h"
#include "msWindow.h"
#include "winRegistry.h"

namespace {

using testSupport::readFile;
using testSupport::wide;

// The stream opens with truncation, so a second call on the same path replaces the earlier
// content. Binary mode keeps CR LF as given, which the text-mode read tests rely on. The
// destructor closes the file before the function returns, so the caller can open it at once.
void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A temporary folder, removed with its content afterwards; environment
// variables set through setEnv are restored.
class TempFolder : public ::testing::Test
{
protected:
    testSupport::TempDir temp{"kvWinAPI"};
    std::string dir;
    // Name and value as setEnv found them; names that had no value go to unsetEnv instead, because
    // an empty value and no value are different states.
    std::vector<std::pair<std::string, std::string>> savedEnv;
    std::vector<std::string> unsetEnv;

    void SetUp() override
    {
        dir = temp.str();
        // The wide stream tests expect é as the bytes C3 A9, which holds only in a UTF-8 locale.
        // Where this locale is not installed the ASSERT stops the test before its body runs.
        ASSERT_NE(nullptr, setlocale(LC_ALL, "en_US.UTF-8"));
    }
    void TearDown() override
    {
        for (auto& e : savedEnv)
            setenv(e.first.c_str(), e.second.c_str(), 1);
        for (auto& n : unsetEnv)
            unsetenv(n.c_str());
        // The locale belongs to the whole process; "C" is the one a program starts with, so later
        // tests do not inherit UTF-8.
        setlocale(LC_ALL, "C");
    }
    void setEnv(const char* name, const std::string& value)
    {
        // The old value is copied into a std::string before setenv runs, since setenv may
        // invalidate the pointer getenv returned.
        const char* old = getenv(name);
        if (old)
            savedEnv.emplace_back(name, old);
        else
            unsetEnv.push_back(name);
        setenv(name, value.c_str(), 1);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
};

// A missing path makes stat fail and gives false, so the same helper serves to show that a folder
// was not created.
bool isFolder(const std::string& p)
{
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// ---- folders --------------------------------------------------------------------

using kvWinAPI_folders = TempFolder;

// The calls take no buffer size: the caller must supply 260 units. None of the folders named here
// is created by the test beforehand.
TEST_F(kvWinAPI_folders, ShellFoldersComeFromTheirVariablesOrXdg)
{
    WChar folder[260];
    setEnv("APPDATA", path("roaming"));
    EXPECT_EQ(0, kvWinAPI_fileGetUserAppDataPath(folder));
    EXPECT_EQ(wide(path("roaming")), std::u16string(folder));

    // The XDG folder is used only while APPDATA is absent, so the variable has to go before the
    // second call can show it.
    unsetenv("APPDATA");
    setEnv("XDG_DATA_HOME", path("xdg-data"));
    EXPECT_EQ(0, kvWinAPI_fileGetUserAppDataPath(folder));
    EXPECT_EQ(wide(path("xdg-data")), std::u16string(folder));

    setEnv("ProgramData", path("common/"));
    EXPECT_EQ(0, kvWinAPI_fileGetAllUsersAppDataPath(folder));
    EXPECT_EQ(wide(path("common")), std::u16string(folder));  // no trailing separator

    setEnv("ProgramFiles", path("programs"));
    EXPECT_EQ(0, kvWinAPI_fileGetProgramFilesPath(folder));
    EXPECT_EQ(wide(path("programs")), std::u16string(folder));

    setEnv("windir", path("win"));
    // The second argument picks the last component below windir: 0 gives System32, 1 gives
    // Sysnative.
    EXPECT_EQ(0, kvWinAPI_fileGetSystem32AppDataPath(folder, 0));
    EXPECT_EQ(wide(path("win/System32")), std::u16string(folder));
    EXPECT_EQ(0, kvWinAPI_fileGetSystem32AppDataPath(folder, 1));
    EXPECT_EQ(wide(path("win/Sysnative")), std::u16string(folder));

    // A null buffer has its own status, different from the one for a path that is too long.
    EXPECT_EQ(static_cast<int>(0x80070057u), kvWinAPI_fileGetUserAppDataPath(nullptr));
    // A folder that does not fit 260 characters fails and leaves the buffer empty.
    setEnv("APPDATA", "/" + std::string(300, 'a'));
    EXPECT_EQ(static_cast<int>(0x80004005u), kvWinAPI_fileGetUserAppDataPath(folder));
    // The buffer still held the Sysnative path from the last successful call, so an empty text
    // shows that the failing call cleared it.
    EXPECT_EQ(u"", std::u16string(folder));
}

TEST(kvWinAPI_getParentDir, RemovesTheLastComponent)
{
    struct
    {
        const char16_t* path;
        // With 1 the parent ends in a separator. A root such as "C:\" already has one and does not
        // get a second.
        int add;
        int result;
        // Null marks a row whose call must fail and leave the output buffer alone.
        const char16_t* parent;
    } cases[] = {
        {u"C:\\Standards\\road.dgn", 0, 0, u"C:\\Standards"},
        {u"C:\\Standards\\road.dgn", 1, 0, u"C:\\Standards\\"},
        {u"C:\\Standards\\", 0, 0, u"C:\\Standards"},
        {u"C:\\Standards", 0, 0, u"C:\\"},
        {u"C:\\Standards", 1, 0, u"C:\\"},
        {u"C:\\", 0, 0x8000, nullptr},
        {u"/home/user/file.txt", 1, 0, u"/home/user/"},
        {u"/home", 0, 0, u"/"},
        {u"/", 0, 0x8000, nullptr},
        {u"\\\\server\\share\\file", 0, 0, u"\\\\server\\share"},
        {u"name.txt", 0, 0, u""},
        {u"name.txt", 1, 0, u"/"},
        {u"", 0, 0x8000, nullptr},
    };
    for (const auto& c : cases) {
        // Refilled for each row, so a result left from the row before cannot pass for this one,
        // and a failing call can be seen to have written nothing.
        WChar out[64] = u"unchanged";
        EXPECT_EQ(c.result, kvWinAPI_getParentDir(out, c.path, c.add)) << AString(c.path);
        if (c.parent)
            EXPECT_EQ(std::u16string(c.parent), std::u16string(out)) << AString(c.path);
        else
            EXPECT_EQ(u"unchanged", std::u16string(out));
    }
    WChar out[8];
    EXPECT_EQ(0x8000, kvWinAPI_getParentDir(out, nullptr, 0));
    EXPECT_EQ(0x8000, kvWinAPI_getParentDir(nullptr, u"/a/b", 0));
}

using kvWinAPI_makeDirectory_ = TempFolder;

// The steps build on each other: the folder "one" made first is the existing ancestor that the
// later backslash and relative paths need.
TEST_F(kvWinAPI_makeDirectory_, CreatesMissingLevelsFromTheTop)
{
    // Neither level exists yet, so a single mkdir of the full path would fail; the parent has to
    // be made first.
    EXPECT_EQ(0, kvWinAPI_makeDirectory(wide(path("one/two")).c_str()));
    EXPECT_TRUE(isFolder(path("one")));
    EXPECT_TRUE(isFolder(path("one/two")));
    EXPECT_EQ(0, kvWinAPI_makeDirectory(wide(path("one/two")).c_str()));  // existing
    // Backslashes separate too, and a trailing one is allowed.
    EXPECT_EQ(0, kvWinAPI_makeDirectory(wide(path("one\\three\\four\\")).c_str()));
    EXPECT_TRUE(isFolder(path("one/three/four")));

    // Roots, the empty text and null have no folder to make and give 0x8000, whereas a failure of
    // the file system gives a plain errno value.
    EXPECT_EQ(0x8000, kvWinAPI_makeDirectory(u"/"));
    EXPECT_EQ(0x8000, kvWinAPI_makeDirectory(u"C:\\"));
    EXPECT_EQ(0x8000, kvWinAPI_makeDirectory(u""));
    EXPECT_EQ(0x8000, kvWinAPI_makeDirectory(nullptr));

    // A file in the way: the C runtime's error number.
    writeFile(path("file"), "x");
    EXPECT_EQ(EEXIST, kvWinAPI_makeDirectory(wide(path("file")).c_str()));
    // Making "file/sub" directly would report ENOTDIR. EEXIST comes from the attempt to make the
    // parent, where a regular file already has the name.
    EXPECT_EQ(EEXIST, kvWinAPI_makeDirectory(wide(path("file/sub")).c_str()));  // the parent cannot be made

    // Relative paths succeed only below an existing ancestor.
    char old[4096];
    // The working directory is shared by the whole process, so it is kept here and put back below,
    // before the temporary folder is removed.
    ASSERT_NE(nullptr, getcwd(old, sizeof old));
    // An ASSERT, because with a failed change the relative paths below would create folders
    // wherever the tests were started.
    ASSERT_EQ(1, kvWinAPI_setCurrentDirA(dir.c_str()));
    EXPECT_EQ(0, kvWinAPI_makeDirectory(u"one/rel/deeper"));
    EXPECT_TRUE(isFolder(path("one/rel/deeper")));
    // A bare name has no folder part, so there is no ancestor to check and nothing is created,
    // although the working directory itself exists.
    EXPECT_EQ(0x8000, kvWinAPI_makeDirectory(u"lonely"));
    EXPECT_FALSE(isFolder(path("lonely")));
    // These two functions answer 1 for success and 0 for failure, the reverse of
    // kvWinAPI_makeDirectory.
    EXPECT_EQ(1, kvWinAPI_setCurrentDirW(wide(old).c_str()));
    EXPECT_EQ(0, kvWinAPI_setCurrentDirA(path("missing").c_str()));
    EXPECT_EQ(0, kvWinAPI_setCurrentDirW(nullptr));
}

using kvWinAPI_getFileTimes_ = TempFolder;

TEST_F(kvWinAPI_getFileTimes_, CreationAndLastWriteTimes)
{
    std::string file = path("times.txt");
    writeFile(file, "x");
    time_t before = time(nullptr);
    // Last write set into the past: the creation time stays when the file
    // system records one, and never follows the last write otherwise.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {981173106, 0}};  // 2001-02-03 04:05:06 UTC
    // The first entry is the access time, which UTIME_OMIT leaves as it is; the second sets the
    // last write. The two times are now years apart, so swapped outputs would show.
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, file.c_str(), times, 0));
    Int64 created = -1, written = -1;
    EXPECT_EQ(0, kvWinAPI_getFileTimes(wide(file).c_str(), &created, &written));
    EXPECT_EQ(981173106, written);
    struct statx sx;
    // Whether a creation time exists depends on the file system, so the test asks the kernel
    // directly and reads the answer from stx_mask.
    ASSERT_EQ(0, statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME, &sx));
    if (sx.stx_mask & STATX_BTIME) {
        EXPECT_EQ(static_cast<Int64>(sx.stx_btime.tv_sec), created);
        // The file was made just before the clock was read, and file times can lag behind it; five
        // seconds of slack cover both.
        EXPECT_LE(before - 5, created);
    } else {
        // Without a recorded creation time the last write time is expected in its place.
        EXPECT_EQ(written, created);
    }
    // Either output may be null, but not both, as the 0x8000 further down shows. The wildcard
    // "TIMES.*" finds times.txt although the case differs.
    Int64 only = -1;
    EXPECT_EQ(0, kvWinAPI_getFileTimes(wide(file).c_str(), nullptr, &only));
    EXPECT_EQ(981173106, only);
    // A wildcard search finds the entry too.
    EXPECT_EQ(0, kvWinAPI_getFileTimes(wide(path("TIMES.*")).c_str(), nullptr, &only));
    EXPECT_EQ(0x8000, kvWinAPI_getFileTimes(wide(file).c_str(), nullptr, nullptr));
    EXPECT_EQ(0x8000, kvWinAPI_getFileTimes(wide(path("missing")).c_str(), &created, &written));
    EXPECT_EQ(0x8000, kvWinAPI_getFileTimes(nullptr, &created, &written));
}

// ---- registry --------------------------------------------------------------------

using kvWinAPI_registry = TempFolder;

TEST_F(kvWinAPI_registry, RootNamesAndValueTypes)
{
    // The registry is read from text files in this folder, named after their root: HKLM.reg and
    // HKCU.reg.
    setEnv("TRELVAMOND_REGISTRY", dir);
    writeFile(path("HKLM.reg"), "[HKEY_LOCAL_MACHINE\\SOFTWARE\\ODBC\\ODBCINST.INI\\SQLite3]\n"
                                "\"Driver\"=\"/usr/lib/libsqlite3odbc.so\"\n"
                                "\"UsageCount\"=dword:00000001\n");
    writeFile(path("HKCU.reg"), "[HKEY_CURRENT_USER\\Software\\Kelvra]\n\"Name\"=\"caf\xc3\xa9\"\n");
    const char16_t* key = u"SOFTWARE\\ODBC\\ODBCINST.INI\\SQLite3";
    WChar value[256];
    // The size counts WChar units, not bytes. The last argument is 2, 1 and 0 in these three
    // reads, and each of them succeeds.
    EXPECT_EQ(0, kvWinAPI_readRegistryValue(value, u"HKLM", key, u"Driver", 256, 2));
    EXPECT_EQ(u"/usr/lib/libsqlite3odbc.so", std::u16string(value));
    EXPECT_EQ(0, kvWinAPI_readRegistryValue(value, u"HKLM", key, u"driver", 256, 1));  // names ignore case
    EXPECT_EQ(0, kvWinAPI_readRegistryValue(value, u"HKCU", u"Software\\Kelvra", u"Name", 256, 0));
    // The file holds é as the two UTF-8 bytes C3 A9; it must arrive as one unit, U+00E9.
    EXPECT_EQ(u"caf\u00e9", std::u16string(value));

    // Root names exactly as listed.
    for (const char16_t* bad : {u"hklm", u"HKEY_LOCAL_MACHINE", u"HKL", u"HKLMX", u""})
        EXPECT_EQ(0x8000, kvWinAPI_readRegistryValue(value, bad, key, u"Driver", 256, 2)) << AString(bad);
    EXPECT_EQ(0x8000, kvWinAPI_readRegistryValue(value, nullptr, key, u"Driver", 256, 2));
    for (const char16_t* root : {u"HKCR", u"HKCC", u"HKU"})
        EXPECT_EQ(0x8000, kvWinAPI_readRegistryValue(value, root, key, u"Driver", 256, 2));  // no such key there

    // A DWORD value: 0, the output as it was.
    std::u16string before = u"previous";
    // Copies the terminator too: 8 characters and a zero, at 2 bytes each, make 18 bytes.
    std::memcpy(value, before.c_str(), (before.size() + 1) * 2);
    // Status 0 alone therefore does not prove that a text was delivered. A caller that must know
    // has to preset the buffer, as done here.
    EXPECT_EQ(0, kvWinAPI_readRegistryValue(value, u"HKLM", key, u"UsageCount", 256, 2));
    EXPECT_EQ(before, std::u16string(value));
    // Missing value or key.
    EXPECT_EQ(0x8000, kvWinAPI_readRegistryValue(value, u"HKLM", key, u"Setup", 256, 2));
    EXPECT_EQ(0x8000, kvWinAPI_readRegistryValue(value, u"HKLM", u"SOFTWARE\\None", u"Driver", 256, 2));
}

TEST_F(kvWinAPI_registry, LongValuesAreCutAndTerminated)
{
    setEnv("TRELVAMOND_REGISTRY", dir);
    std::u16string text = u"0123456789";
    // The length is in bytes and includes the terminator: (10 + 1) * 2 = 22.
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, u"Software\\Test", u"Digits", WINREG_SZ, text.c_str(),
                                       static_cast<UInt32>((text.size() + 1) * 2)));
    WChar value[8];
    for (WChar& c : value)
        c = u'#';
    // Size 6 leaves room for five digits and the terminator, and the cut is not reported: the
    // status is still 0.
    EXPECT_EQ(0, kvWinAPI_readRegistryValue(value, u"HKCU", u"Software\\Test", u"Digits", 6, 2));
    EXPECT_EQ(u"01234", std::u16string(value));
    EXPECT_EQ(u'#', value[6]);  // nothing beyond the size
    // Shorter values are padded with zeros up to the size.
    WChar padded[8];
    for (WChar& c : padded)
        c = u'#';
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, u"Software\\Test", u"Short", WINREG_SZ, u"ab", 6));
    EXPECT_EQ(0, kvWinAPI_readRegistryValue(padded, u"HKCU", u"Software\\Test", u"Short", 6, 2));
    // The explicit length 8 is needed because the text contains zeros. "ab" and four zeros fill
    // the six units; the two "#" lie beyond the size.
    EXPECT_EQ(std::u16string(u"ab\0\0\0\0##", 8), std::u16string(padded, 8));
    // A value above 1,000 bytes fails.
    std::u16string big(600, u'x');
    ASSERT_EQ(0u, winRegistry_setValue(WINREG_HKCU, u"Software\\Test", u"Big", WINREG_SZ, big.c_str(),
                                       static_cast<UInt32>((big.size() + 1) * 2)));
    WChar large[1024];
    // The stored value takes (600 + 1) * 2 = 1202 bytes. The buffer of 1024 units would hold it,
    // so the failure comes from the byte limit and not from the size passed.
    EXPECT_EQ(0x8000, kvWinAPI_readRegistryValue(large, u"HKCU", u"Software\\Test", u"Big", 1024, 2));
}

// ---- system ------------------------------------------------------------------------

TEST(kvWinAPI_getComputerName, HostNameWithoutDomain)
{
    char host[256] = {};
    // One byte less than the zeroed array, so the name is terminated even if it is cut.
    ASSERT_EQ(0, gethostname(host, sizeof host - 1));
    // Without a dot, find gives npos and substr keeps the whole name.
    std::string expected = std::string(host).substr(0, std::string(host).find('.'));
    char name[256];
    EXPECT_EQ(0, kvWinAPI_getComputerNameA(name));
    EXPECT_EQ(expected, name);
    WChar wname[256];
    EXPECT_EQ(0, kvWinAPI_getComputerNameW(wname));
    EXPECT_EQ(wide(expected), std::u16string(wname));
    EXPECT_EQ(0x8000, kvWinAPI_getComputerNameA(nullptr));
    EXPECT_EQ(0x8000, kvWinAPI_getComputerNameW(nullptr));
}

TEST(kvWinAPI_resizeWindow, KeepsThePosition)
{
    MSWindow window;
    BSIRect extent = {{10, 20}, {110, 220}};
    ASSERT_EQ(0, mdlWindow_extentSet(&window, &extent));
    // The arguments are a width and a height, not a corner: 10 + 300 = 310 and 20 + 40 = 60,
    // whatever the old extent of 100 by 200 was.
    EXPECT_EQ(0, kvWinAPI_resizeWindow(&window, 300, 40));
    BSIRect now;
    ASSERT_EQ(0, mdlWindow_extentGet(&now, &window));
    EXPECT_EQ(10, now.origin.x);
    EXPECT_EQ(20, now.origin.y);
    EXPECT_EQ(310, now.corner.x);
    EXPECT_EQ(60, now.corner.y);
    EXPECT_EQ(0x8000, kvWinAPI_resizeWindow(nullptr, 300, 40));
    EXPECT_EQ(0x8000, kvWinAPI_resizeWindow(&window, -5, 40));
}

// ---- file streams ------------------------------------------------------------------

using kvWinAPI_streams = TempFolder;

TEST_F(kvWinAPI_streams, OpenModes)
{
    std::string file = path("modes.txt");
    kvFileStream* h = nullptr;
    EXPECT_EQ(0x8000, kvWinAPI_fopen(&h, file.c_str(), "r"));  // missing
    // A failed open leaves the handle null, so it can be passed on to kvWinAPI_fclose without a
    // check.
    EXPECT_EQ(nullptr, h);
    EXPECT_EQ(0x8000, kvWinAPI_fopen(nullptr, file.c_str(), "w"));
    EXPECT_EQ(0x8000, kvWinAPI_fopen(&h, nullptr, "w"));
    EXPECT_EQ(0x8000, kvWinAPI_fopen(&h, file.c_str(), nullptr));
    EXPECT_EQ(0x8000, kvWinAPI_fopen(&h, file.c_str(), "b"));  // no direction

    // "w+" writes with truncation and cannot be read from.
    writeFile(file, "old content");
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "w+"));
    EXPECT_EQ(3u, kvWinAPI_fwrite("abc", 1, 3, h));
    // Back at the start there are three bytes to read, so the -1 that follows means the stream is
    // not readable rather than at its end.
    EXPECT_EQ(0, kvWinAPI_fseek(h, 0, 0));
    EXPECT_EQ(-1, kvWinAPI_fgetc(h));
    // Closing takes the address of the handle and sets it to null, which lets the same variable be
    // reused for the next open.
    EXPECT_EQ(0, kvWinAPI_fclose(&h));
    EXPECT_EQ(nullptr, h);
    EXPECT_EQ("abc", readFile(file));

    // "rb": untranslated and read-only.
    writeFile(file, "a\r\nb");
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "rb"));
    char buf[8] = {};
    EXPECT_EQ(4u, kvWinAPI_fread(buf, 1, 8, h));
    EXPECT_EQ(std::string("a\r\nb"), std::string(buf, 4));
    EXPECT_EQ(0u, kvWinAPI_fwrite("x", 1, 1, h));
    kvWinAPI_fclose(&h);
    EXPECT_EQ("a\r\nb", readFile(file));

    // "r" text mode: CR LF reads as LF.
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "r"));
    EXPECT_EQ(3u, kvWinAPI_fread(buf, 1, 8, h));
    EXPECT_EQ(std::string("a\nb"), std::string(buf, 3));
    // Eight bytes were asked for and three delivered, so the read ran into the end and set the end
    // state.
    EXPECT_EQ(1, kvWinAPI_feof(h));
    kvWinAPI_fclose(&h);

    // "r+" reads and writes without truncating; "a+" appends.
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "r+b"));
    EXPECT_EQ('a', kvWinAPI_fgetc(h));
    // Written directly after a read, with no seek between: the byte lands at position 1 and
    // replaces the CR, turning "a\r\nb" into "aZ\nb".
    EXPECT_EQ(1u, kvWinAPI_fwrite("Z", 1, 1, h));
    kvWinAPI_fclose(&h);
    EXPECT_EQ("aZ\nb", readFile(file));
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "a+b"));
    EXPECT_EQ(2u, kvWinAPI_fwrite("!!", 1, 2, h));
    EXPECT_EQ(0, kvWinAPI_fseek(h, 0, 0));
    EXPECT_EQ('a', kvWinAPI_fgetc(h));
    kvWinAPI_fclose(&h);
    EXPECT_EQ("aZ\nb!!", readFile(file));

    // Null handles give the bracketed results.
    EXPECT_EQ(0, kvWinAPI_fclose(&h));
    EXPECT_EQ(0, kvWinAPI_feof(nullptr));
    EXPECT_EQ(0, kvWinAPI_fgetc(nullptr));
    // With a null handle the buffer itself comes back, not the null that marks the end of a file,
    // so a loop waiting for null would not stop.
    EXPECT_EQ(buf, kvWinAPI_fgets(buf, 8, nullptr));
    EXPECT_EQ(0, kvWinAPI_ftell(nullptr));
    EXPECT_EQ(0u, kvWinAPI_fread(buf, 1, 1, nullptr));
}

TEST_F(kvWinAPI_streams, ReadCountsBytesNotItems)
{
    std::string file = path("data.bin");
    std::string bytes;
    // Each byte equals its own offset, so a byte read back tells the position it came from.
    for (int i = 0; i < 40; ++i)
        bytes += static_cast<char>(i);
    writeFile(file, bytes);
    kvFileStream* h = nullptr;
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "rb"));
    char buf[64];
    // The result is 8 * 4 = 32 bytes, where the C library's fread would give 4 items.
    EXPECT_EQ(32u, kvWinAPI_fread(buf, 8, 4, h));
    EXPECT_EQ(0, std::memcmp(buf, bytes.data(), 32));
    EXPECT_EQ(32, kvWinAPI_ftell(h));
    EXPECT_EQ(8u, kvWinAPI_fread(buf, 8, 4, h));  // only 8 were left
    EXPECT_EQ(1, kvWinAPI_feof(h));
    EXPECT_EQ(0u, kvWinAPI_fread(buf, 8, 1, h));  // at the end: nothing
    // While the end state is set the position is reported as -1, not as 40; a seek is needed
    // before it can be asked again.
    EXPECT_EQ(-1, kvWinAPI_ftell(h));
    // Origin 2 counts from the end: 40 - 4 = 36.
    EXPECT_EQ(0, kvWinAPI_fseek(h, -4, 2));  // clears the end state
    EXPECT_EQ(0, kvWinAPI_feof(h));
    EXPECT_EQ(36, kvWinAPI_ftell(h));
    EXPECT_EQ(36, kvWinAPI_fgetc(h));
    // An unknown origin still returns 0, so only the unchanged position shows that nothing
    // happened.
    EXPECT_EQ(0, kvWinAPI_fseek(h, 2, 7));  // unknown origin: nothing moves
    EXPECT_EQ(37, kvWinAPI_ftell(h));
    // Origin 1 counts from the current position: 37 + 1 = 38.
    EXPECT_EQ(0, kvWinAPI_fseek(h, 1, 1));
    EXPECT_EQ(38, kvWinAPI_fgetc(h));
    kvWinAPI_fclose(&h);
}

TEST_F(kvWinAPI_streams, WriteStringEndsLinesOnce)
{
    std::string file = path("lines.txt");
    kvFileStream* h = nullptr;
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "wb"));
    // The result counts the bytes that went out, including an added line end: 3 + 1 = 4.
    EXPECT_EQ(4, kvWinAPI_writeString("abc", h, 1));      // "\n" added
    EXPECT_EQ(5, kvWinAPI_writeString("def\n", h, 1));    // bare LF: one more "\n"
    EXPECT_EQ(5, kvWinAPI_writeString("ghi\r\n", h, 1));  // CR LF: nothing added
    EXPECT_EQ(2, kvWinAPI_writeString("\n", h, 1));       // under two characters
    EXPECT_EQ(2, kvWinAPI_writeString("xy", h, 0));
    EXPECT_EQ(0, kvWinAPI_writeString(nullptr, h, 1));
    kvWinAPI_fclose(&h);
    EXPECT_EQ("abc\ndef\n\nghi\r\n\n\nxy", readFile(file));

    // In text mode every line feed goes out as CR LF, and CR LF stays one.
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "w"));
    // The count is taken after translation: three letters and CR LF make 5.
    EXPECT_EQ(5, kvWinAPI_writeString("abc", h, 1));
    EXPECT_EQ(5, kvWinAPI_writeString("def\r\n", h, 1));
    // Returns a status, not a character count. "%05.1f" pads 2.5 with zeros to five characters,
    // "002.5".
    EXPECT_EQ(0, kvWinAPI_fprintfn(h, 0, "%s=%05.1f|%d\n", "x", 2.5, -7));
    kvWinAPI_fclose(&h);
    EXPECT_EQ("abc\r\ndef\r\nx=002.5|-7\r\n", readFile(file));
}

TEST_F(kvWinAPI_streams, LinesWithAndWithoutTheirFeed)
{
    std::string file = path("read.txt");
    writeFile(file, "first\r\nsecond line\nlast");
    kvFileStream* h = nullptr;
    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "r"));
    char buf[64];
    // The last argument 1 keeps the line feed in the text, 0 drops it. The CR is already gone
    // through text mode.
    EXPECT_EQ(buf, kvWinAPI_readString(buf, 64, h, 1));
    EXPECT_STREQ("first\n", buf);
    // A line longer than size - 2 is cut; the rest comes next.
    EXPECT_EQ(buf, kvWinAPI_readString(buf, 8, h, 1));
    // Size 8 gives at most 8 - 2 = 6 characters, just "second"; the next call goes on at the
    // space.
    EXPECT_STREQ("second", buf);
    EXPECT_EQ(buf, kvWinAPI_readString(buf, 8, h, 1));
    EXPECT_STREQ(" line\n", buf);
    EXPECT_EQ(buf, kvWinAPI_readString(buf, 64, h, 1));
    EXPECT_STREQ("last", buf);  // no feed at the end of the file
    EXPECT_EQ(nullptr, kvWinAPI_readString(buf, 64, h, 1));
    kvWinAPI_fclose(&h);

    ASSERT_EQ(0, kvWinAPI_fopen(&h, file.c_str(), "r"));
    // kvWinAPI_fgets drops the line feed, and it fills size - 1 characters: six need size 7 here,
    // where kvWinAPI_readString needed 8.
    EXPECT_EQ(buf, kvWinAPI_fgets(buf, 64, h));
    EXPECT_STREQ("first", buf);
    EXPECT_EQ(buf, kvWinAPI_fgets(buf, 7, h));  // six characters
    EXPECT_STREQ("second", buf);
    EXPECT_EQ(buf, kvWinAPI_fgets(buf, 64, h));
    EXPECT_STREQ(" line", buf);
    EXPECT_EQ(buf, kvWinAPI_readString(buf, 64, h, 0));
    EXPECT_STREQ("last", buf);
    EXPECT_EQ(nullptr, kvWinAPI_fgets(buf, 64, h));
    kvWinAPI_fclose(&h);
}

// kvWinAPI_wvfprintfn takes a va_list, which only a variadic function can build, so the test goes
// through this wrapper.
int wprintfTo(kvWFileStream* h, const WChar* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = kvWinAPI_wvfprintfn(h, 0, format, args);
    va_end(args);
    return r;
}

TEST_F(kvWinAPI_streams, WideStreamsInTheLocalesCodePage)
{
    std::string file = path("wide.txt");
    kvWFileStream* h = nullptr;
    ASSERT_EQ(0, kvWinAPI_wfopen(&h, wide(file).c_str(), u"w"));
    EXPECT_EQ(7, kvWinAPI_writeWString(u"caf\u00e9", h, 1));  // 5 bytes + CR LF
    // In this wide format %s takes a wide text and %S a narrow one. The %I64u value is 2 to the
    // power 40, which would come out wrong if cut to 32 bits.
    EXPECT_EQ(0, wprintfTo(h, u"%s|%S|%d|%I64u|%5.2f|%-4s|%c\n", u"\u00fcber", "nar", 42,
                           static_cast<unsigned long long>(1) << 40, 3.14159, u"ab", u'\u00e9'));
    // An unknown conversion fails and writes nothing, as the file content compared below shows.
    EXPECT_EQ(0x8000, wprintfTo(h, u"%k"));
    EXPECT_EQ(0, kvWinAPI_wfclose(&h));
    EXPECT_EQ(nullptr, h);
    EXPECT_EQ("caf\xc3\xa9\r\n\xc3\xbc"
              "ber|nar|42|1099511627776| 3.14|ab  |\xc3\xa9\r\n",
              readFile(file));

    writeFile(file, "\xc3\xa9t\xc3\xa9\r\n\xf0\x9f\x98\x80\n");
    ASSERT_EQ(0, kvWinAPI_wfopen(&h, wide(file).c_str(), u"r"));
    // Two bytes are decoded into one unit, and the line read next starts right after them.
    EXPECT_EQ(u'\u00e9', kvWinAPI_fgetwc(h));
    WChar line[32];
    EXPECT_EQ(line, kvWinAPI_readWString(line, 32, h, 1));
    EXPECT_EQ(u"t\u00e9\n", std::u16string(line));
    EXPECT_EQ(line, kvWinAPI_readWString(line, 32, h, 0));
    EXPECT_EQ(u"\U0001F600", std::u16string(line));  // a surrogate pair
    // The wide reader marks the end with 0, not with -1.
    EXPECT_EQ(0, kvWinAPI_fgetwc(h));
    kvWinAPI_wfclose(&h);
}

TEST_F(kvWinAPI_streams, WideStreamsReadBrokenBytesAsTheWholeTextDoes)
{
    // In UTF-8: Latin-1 é (E9) before "t", and E2 82 cut short by "A": each
    // byte is U+FFFD and the byte after it is kept.
    std::string file = path("broken.txt");
    // The literal is split before "A" because a hex escape takes every hex digit that follows it:
    // "\x82A" would be one escape.
    writeFile(file, "\xE9t\xE2\x82"
                    "A\n\xC3");
    kvWFileStream* h = nullptr;
    ASSERT_EQ(0, kvWinAPI_wfopen(&h, wide(file).c_str(), u"r"));
    WChar line[32];
    EXPECT_EQ(line, kvWinAPI_readWString(line, 32, h, 1));
    EXPECT_EQ(u"\uFFFDt\uFFFD\uFFFDA\n", std::u16string(line));
    EXPECT_EQ(0xFFFD, kvWinAPI_fgetwc(h));  // cut short by the end
    // The lone C3 was consumed by the read before, so the end is reached after exactly one U+FFFD.
    EXPECT_EQ(0, kvWinAPI_fgetwc(h));
    kvWinAPI_wfclose(&h);
}

}  // namespace
