// kvWinAPI: the utility library's Windows-service wrappers (folders, file times, registry, names, file streams).
#include "kvWinAPI.h"
#include "dlmSystem.h"
#include "tlFormat.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "hostStrings.h"
#include "kvConv.h"
#include "msWindow.h"
#include "winFile.h"
#include "winFolders.h"
#include "winRegistry.h"
#include "winSystem.h"

namespace {

constexpr int folderCapacity = 260;
constexpr int hresultInvalidArg = static_cast<int>(0x80070057u);
constexpr int hresultFail = static_cast<int>(0x80004005u);

std::string narrow(const WChar* w, size_t units) { return kvConv_toNarrow(std::u16string_view(w, units)); }
std::string narrow(const WChar* w) { return kvConv_toNarrow(w); }
std::u16string wide(const std::string& s) { return kvConv_fromNarrow(s); }

// Works in two steps: the wide path becomes narrow text first, then winFile_nativePath turns it
// into the form that the POSIX calls below take.
std::string nativePath(const WChar* w) { return winFile_nativePath(narrow(w).c_str()); }

// The folder getters all end here. The suffix joins the path before the length check, so what is
// measured is the whole result and not the folder alone.
int folderResult(int id, WChar* folder, const char* suffix = nullptr)
{
    if (!folder)
        return hresultInvalidArg;
    // Emptied before the lookup, so that each later failure return leaves the caller an empty
    // string instead of old contents.
    folder[0] = 0;
    std::string path;
    if (winFolders_getPath(id, path) != 0)
        return hresultFail;
    if (suffix)
        path += suffix;
    std::u16string w = wide(path);
    // With a capacity of 260, a path of 259 units passes and fills the buffer together with its
    // terminator; one of 260 units is refused rather than cut.
    if (w.size() > static_cast<size_t>(folderCapacity - 1))
        return hresultFail;
    std::memcpy(folder, w.c_str(), (w.size() + 1) * sizeof(WChar));
    return 0;
}

bool isSeparator(WChar c) { return c == u'\\' || c == u'/'; }

// Removes the last component as the shell's PathRemoveFileSpec does; false
// when nothing was removed.
bool removeFileSpec(std::u16string& p)
{
    // spec is where the text will be cut: i walks over the path while spec remembers the last
    // separator, or the end of a root that has to survive. "C:\a\b" ends with spec 4 and becomes
    // "C:\a"; "C:\a" ends with spec 3 and becomes "C:\".
    size_t i = 0, spec = 0;
    // Up to two leading separators belong to the root: "\a" is cut to "\", and the pair that opens
    // a network path stays whole.
    if (i < p.size() && isSeparator(p[i]))
        spec = ++i;
    if (i < p.size() && isSeparator(p[i]))
        spec = ++i;
    while (i < p.size()) {
        if (isSeparator(p[i])) {
            spec = i;
        } else if (p[i] == u':') {
            // A drive: its root separator stays with it.
            spec = ++i;
            if (i < p.size() && isSeparator(p[i]))
                spec = ++i;
            // i already stands on the next unread character, so the increment at the end of the
            // loop must be skipped.
            continue;
        }
        ++i;
    }
    // Nothing follows the root: an empty path or a bare "C:\" is left as it was, and the false
    // tells makeDirectory and kvWinAPI_getParentDir that there is no parent.
    if (spec >= p.size())
        return false;
    p.resize(spec);
    return true;
}

bool isFolder(const std::string& nativePathText)
{
    struct stat st;
    return !nativePathText.empty() && stat(nativePathText.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Works by recursion on the parent, with at most one step of progress a pass. For "/x/b" with no
// "/x", the first pass builds "/x", the second makes "b", and the third finds the folder in place
// and returns 0. The depth limit bounds the recursion.
int makeDirectory(const std::u16string& path, int depth)
{
    if (path.empty() || depth > 4096)
        return ERROR;
    for (int pass = 0; pass < 3; ++pass) {
        std::u16string parent = path;
        if (!removeFileSpec(parent))
            return ERROR;
        std::string nativeParent = winFile_nativePath(narrow(parent.c_str()).c_str());
        std::string nativeSelf = winFile_nativePath(narrow(path.c_str()).c_str());
        // A lone separator counts as an existing parent without asking the file system; this is
        // where the recursion stops for an absolute path.
        if (isFolder(nativeParent) || (parent.size() == 1 && isSeparator(parent[0]))) {
            if (isFolder(nativeSelf))
                return 0;
            if (mkdir(nativeSelf.c_str(), 0777) != 0)
                return errno;
            // Success is not reported from here: the next pass has to see the folder with isFolder
            // first.
            continue;
        }
        // A relative path has run out of components. For "a\b" with no "a" in the current folder,
        // the recursion reaches "a", whose parent is empty.
        if (parent.empty())
            return ERROR;
        int r = makeDirectory(parent, depth + 1);
        if (r != 0)
            return r;
    }
    return isFolder(winFile_nativePath(narrow(path.c_str()).c_str())) ? 0 : ERROR;
}

int rootOf(const WChar* name)
{
    // The match is exact, letter case included, so "hklm" gives -1, which the caller reads as a
    // bad root name.
    if (!name)
        return -1;
    std::u16string n(name);
    if (n == u"HKCR")
        return WINREG_HKCR;
    if (n == u"HKCC")
        return WINREG_HKCC;
    if (n == u"HKCU")
        return WINREG_HKCU;
    if (n == u"HKLM")
        return WINREG_HKLM;
    if (n == u"HKU")
        return WINREG_HKU;
    return -1;
}

}  // namespace

// ---- folders and files --------------------------------------------------------

int kvWinAPI_fileGetAllUsersAppDataPath(WChar* folder) { return folderResult(WINFOLDER_COMMON_APPDATA, folder); }
int kvWinAPI_fileGetProgramFilesPath(WChar* folder) { return folderResult(WINFOLDER_PROGRAM_FILES, folder); }
int kvWinAPI_fileGetUserAppDataPath(WChar* folder) { return folderResult(WINFOLDER_APPDATA, folder); }

int kvWinAPI_fileGetSystem32AppDataPath(WChar* folder, int view64)
{
    return view64 ? folderResult(WINFOLDER_WINDOWS, folder, "/Sysnative") : folderResult(WINFOLDER_SYSTEM, folder);
}

int kvWinAPI_getFileTimes(const WChar* path, Int64* creationTime, Int64* lastWriteTime)
{
    if (!path)
        return ERROR;
    winFile_FindData found;
    if (!winFile_findFirst(narrow(path).c_str(), &found))
        return ERROR;
    if (!creationTime && !lastWriteTime)
        return ERROR;
    if (creationTime)
        *creationTime = found.creationTime;
    if (lastWriteTime)
        *lastWriteTime = found.lastWriteTime;
    return SUCCESS;
}

int kvWinAPI_getParentDir(WChar* out, const WChar* path, int addBackslash)
{
    if (!out || !path)
        return ERROR;
    std::u16string p(path);
    if (!removeFileSpec(p))
        return ERROR;
    // A root left by the cut already ends in a separator, so "C:\a" gives "C:\" with nothing
    // added, while "C:\a\b" gives "C:\a\" because "C:\a" holds backslashes only.
    if (addBackslash && (p.empty() || !isSeparator(p.back()))) {
        bool backslashes = p.find(u'\\') != std::u16string::npos && p.find(u'/') == std::u16string::npos;
        p += backslashes ? u'\\' : u'/';
    }
    // path was copied into p, so out may be the same buffer as path.
    std::memcpy(out, p.c_str(), (p.size() + 1) * sizeof(WChar));
    return SUCCESS;
}

int kvWinAPI_makeDirectory(const WChar* path)
{
    if (!path || !*path)
        return ERROR;
    return makeDirectory(std::u16string(path), 0);
}

int kvWinAPI_setCurrentDirA(const char* path) { return path && chdir(winFile_nativePath(path).c_str()) == 0 ? 1 : 0; }

int kvWinAPI_setCurrentDirW(const WChar* path) { return path && chdir(nativePath(path).c_str()) == 0 ? 1 : 0; }

// ---- registry ------------------------------------------------------------------

int kvWinAPI_readRegistryValue(WChar* value, const WChar* rootName, const WChar* subKey, const WChar* valueName,
                               int size, int view)
{
    int root = rootOf(rootName);
    if (root < 0 || !value || !subKey)
        return ERROR;
    if (winRegistry_openKey(root, subKey) != 0)
        return ERROR;
    unsigned char data[1000];
    // Goes in as the room in data and comes back as the size of the value, from which the number
    // of characters is worked out below.
    UInt32 bytes = sizeof data;
    UInt32 type = WINREG_NONE;
    if (winRegistry_queryValue(root, subKey, valueName, &type, data, &bytes) != 0)
        return ERROR;
    // Tested after the query, so a missing value is an error even when size is 0 or less.
    if (type != WINREG_SZ || size <= 0)
        return SUCCESS;
    // The value's text up to its terminator or its end, cut to size - 1.
    size_t units = bytes / 2, n = 0;
    std::u16string text;
    for (; n < units; ++n) {
        // Registry text is UTF-16 with the low byte first, so the bytes 41 00 make the letter A.
        // Joining single bytes also means that data needs no alignment.
        WChar c = static_cast<WChar>(data[2 * n] | (data[2 * n + 1] << 8));
        if (!c)
            break;
        text += c;
    }
    // size is at least 1 here, so size - 1 cannot wrap. With size 4 and the text "abcdef", keep is
    // 3 and value becomes "abc" and a zero.
    size_t keep = std::min(text.size(), static_cast<size_t>(size - 1));
    for (size_t i = 0; i < static_cast<size_t>(size); ++i)
        value[i] = i < keep ? text[i] : 0;
    return SUCCESS;
}

// ---- system --------------------------------------------------------------------

int kvWinAPI_getComputerNameA(char* name)
{
    if (!name)
        return ERROR;
    name[0] = 0;
    std::string host;
    if (UInt32 e = winSystem_getComputerName(host))
        return static_cast<int>(e);
    // At most 254 characters are copied. The test stands before the copy, so name is still empty
    // when the call fails.
    if (host.size() >= 255)
        return 234;
    std::memcpy(name, host.c_str(), host.size() + 1);
    return SUCCESS;
}

int kvWinAPI_getComputerNameW(WChar* name)
{
    if (!name)
        return ERROR;
    name[0] = 0;
    std::string host;
    if (UInt32 e = winSystem_getComputerName(host))
        return static_cast<int>(e);
    std::u16string w = wide(host);
    // Measured in UTF-16 units after widening, which can differ from the byte count that the
    // narrow form tests.
    if (w.size() >= 255)
        return 234;
    std::memcpy(name, w.c_str(), (w.size() + 1) * sizeof(WChar));
    return SUCCESS;
}

int kvWinAPI_resizeWindow(MSWindow* window, int width, int height)
{
    if (!window)
        return ERROR;
    BSIRect extent;
    if (mdlWindow_extentGet(&extent, window) != SUCCESS)
        return ERROR;
    // The position read above stays and the opposite corner moves: an origin x of 10 and a width
    // of 200 put corner.x at 210.
    extent.corner.x = extent.origin.x + width;
    extent.corner.y = extent.origin.y + height;
    return mdlWindow_extentSet(window, &extent) == SUCCESS ? SUCCESS : ERROR;
}

// ---- file streams --------------------------------------------------------------

struct kvFileStream
{
    // The stdio stream is always opened in binary by openMode; line ends are converted here, in
    // getByte and putBytes, when the binary flag is off.
    FILE* file = nullptr;
    // canRead and canWrite follow the mode that was really opened and not the caller's letters:
    // "w+" opens for writing only.
    bool canRead = false, canWrite = false, binary = false, append = false;
    // eof and fail are taken back by kvWinAPI_fseek; bad, once set, stays for the life of the
    // stream.
    bool eof = false, fail = false, bad = false;
    // The direction of the last transfer. A C stream opened for update needs a flush or a move
    // between writing and reading, which prepareRead and prepareWrite supply from these two flags.
    bool lastWasWrite = false, lastWasRead = false;
    bool wroteCR = false;  // the last byte written was a carriage return
    // Wide streams: the bytes of a character not yet complete, and a low
    // surrogate still to hand out.
    KvConvDecoder decoder{KvConvDecoder::Narrow};
    WChar pendingLow = 0;
};

// Adds no fields; being a type of its own keeps narrow handles out of the functions for wide text.
struct kvWFileStream : kvFileStream
{};

namespace {

// Reading needs all three flags down. Writing looks at bad alone, so putBytes still works after a
// read has reached the end.
bool good(const kvFileStream* s) { return !s->eof && !s->fail && !s->bad; }

void prepareRead(kvFileStream* s)
{
    if (s->lastWasWrite)
        std::fflush(s->file);
    s->lastWasWrite = false;
    s->lastWasRead = true;
}

void prepareWrite(kvFileStream* s)
{
    if (s->append)
        std::fseek(s->file, 0, SEEK_END);  // where the write goes anyway
    else if (s->lastWasRead)
        std::fseek(s->file, 0, SEEK_CUR);
    s->lastWasRead = false;
    s->lastWasWrite = true;
}

// The next byte (CR LF read as LF in text mode), or -1 at the end with the
// end-of-file and fail flags set.
int getByte(kvFileStream* s)
{
    if (!s->canRead) {
        s->eof = s->fail = true;  // nothing can come from a stream opened for writing only
        return -1;
    }
    if (!good(s)) {
        s->fail = true;
        return -1;
    }
    prepareRead(s);
    int c = std::fgetc(s->file);
    if (c == EOF) {
        // EOF from fgetc means either the end or a read error; ferror tells them apart, and bad is
        // set for the error alone.
        if (std::ferror(s->file))
            s->bad = true;
        s->eof = true;
        s->fail = true;
        return -1;
    }
    // Text mode looks one byte ahead. CR LF yields a single LF; any other byte is pushed back and
    // the CR returned as it is, so "a\rb" reads as its three characters.
    if (c == '\r' && !s->binary) {
        int next = std::fgetc(s->file);
        if (next == '\n')
            return '\n';
        if (next != EOF)
            std::ungetc(next, s->file);
    }
    return c;
}

// Writes bytes (LF without a CR before it as CR LF in text mode); the number
// of bytes that reached the file.
size_t putBytes(kvFileStream* s, const char* data, size_t n)
{
    if (s->bad || !s->canWrite) {
        s->fail = true;
        return 0;
    }
    prepareWrite(s);
    size_t done = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = data[i];
        // In text mode "a\nb" goes out as a, CR, LF, b, while "a\r\nb" is written as it stands.
        if (c == '\n' && !s->binary && !s->wroteCR) {
            if (std::fputc('\r', s->file) == EOF)
                break;
            ++done;
        }
        if (std::fputc(c, s->file) == EOF)
            break;
        ++done;
        // Kept in the stream and not in a local, so a CR that ends one call and an LF that starts
        // the next still count as one line end.
        s->wroteCR = c == '\r';
    }
    if (done < n)
        s->bad = s->fail = true;
    return done;
}

long position(kvFileStream* s)
{
    long p = std::ftell(s->file);
    return p < 0 ? 0 : p;
}

size_t writeCounted(kvFileStream* s, const char* data, size_t n)
{
    // Runs before the first position is taken: in append mode it moves to the end of the file, and
    // that move must not count as bytes written.
    if (s->canWrite && !s->bad)
        prepareWrite(s);
    long before = position(s);
    putBytes(s, data, n);
    if (s->canWrite && !s->bad)
        std::fflush(s->file);
    long after = position(s);
    // Counts by file position and not by n, so inserted carriage returns are included: "a\n" in
    // text mode returns 3.
    return after > before ? static_cast<size_t>(after - before) : 0;
}

// Maps a C-style mode to the fopen mode of the matching stream open flags;
// empty when the combination cannot be opened.
std::string openMode(const std::string& mode, bool& binary)
{
    binary = mode.find('b') != std::string::npos;
    const char* base = nullptr;
    // The forms with a plus are tried first, since each also contains a letter that the last
    // branch would take alone.
    if (mode.find("r+") != std::string::npos) {
        base = "r+";
    } else if (mode.find("w+") != std::string::npos) {
        base = "w";  // writing with truncation only
    } else if (mode.find("a+") != std::string::npos) {
        base = "a+";
    } else {
        // Without a plus form the letters combine: "rw" opens as "r+" and "ra" as "a+". A mode
        // with none of r, w and a leaves base null, and the open then fails.
        bool in = mode.find('r') != std::string::npos, out = mode.find('w') != std::string::npos,
             app = mode.find('a') != std::string::npos;
        if (app)
            base = in ? "a+" : "a";
        else if (in && out)
            base = "r+";
        else if (in)
            base = "r";
        else if (out)
            base = "w";
    }
    return base ? std::string(base) + "b" : std::string();
}

bool openStream(kvFileStream* s, const std::string& path, const std::string& mode)
{
    bool binary = false;
    std::string m = openMode(mode, binary);
    if (m.empty())
        return false;
    s->file = std::fopen(winFile_nativePath(path.c_str()).c_str(), m.c_str());
    if (!s->file)
        return false;
    s->binary = binary;
    s->append = m[0] == 'a';
    s->canRead = m[0] == 'r' || m.find('+') != std::string::npos;
    s->canWrite = m[0] != 'r' || m.find('+') != std::string::npos;
    return true;
}

int closeStream(kvFileStream* s)
{
    if (s->file && std::fclose(s->file) != 0)
        s->fail = true;
    // Cleared even when fclose reports an error, because the stdio stream is gone either way.
    s->file = nullptr;
    return 0;
}

// Reads a line into a std::string of at most max characters; sets newline
// when the line's feed was consumed; false when nothing was consumed.
template <typename GetChar>
bool readLine(size_t max, GetChar get, std::vector<int>& line, bool& newline)
{
    // max counts stored characters, and the line feed is not one of them. With max 3, "abc\n"
    // gives "abc" with newline false; the feed stays in the file and the next call returns an
    // empty line with newline true.
    newline = false;
    // Kept apart from line being empty: a blank line consumes its feed, stores nothing and is
    // still a success.
    bool any = false;
    while (line.size() < max) {
        int c = get();
        if (c < 0)
            break;
        any = true;
        if (c == '\n') {
            newline = true;
            break;
        }
        line.push_back(c);
    }
    return any;
}

// The next wide character of a wide stream (the narrow form), -1 at the end.
int getWide(kvFileStream* s)
{
    if (s->pendingLow) {
        int c = s->pendingLow;
        s->pendingLow = 0;
        return c;
    }
    WChar units[2];
    int n;
    // Bytes are fed in singly until the decoder has a character. At the end of the file one last
    // call is made for bytes still held, and -1 is returned when that gives nothing.
    while ((n = s->decoder.next(units)) == 0) {
        int b = getByte(s);
        if (b < 0) {
            n = s->decoder.next(units, true);
            if (n == 0)
                return -1;
            break;
        }
        s->decoder.put(static_cast<char>(b));
    }
    // A character that takes two units is a surrogate pair: the first is returned now, the second
    // waits in pendingLow and goes out at the next call before more bytes are read.
    if (n == 2)
        s->pendingLow = units[1];
    return units[0];
}

std::string toNarrowText(const std::u16string& w) { return narrow(w.c_str(), w.size()); }

template <typename C>
bool endsInCRLF(const C* text, size_t n)
{
    return n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n';
}

// ---- the wide format walker (Windows C runtime conventions) ----------------

}  // namespace

int kvWinAPI_fopen(kvFileStream** handle, const char* path, const char* mode)
{
    if (!handle || !path || !mode)
        return ERROR;
    kvFileStream* s = new kvFileStream;
    // *handle is written on success alone; after a failure the caller's pointer is as it was.
    if (!openStream(s, path, mode)) {
        delete s;
        return ERROR;
    }
    *handle = s;
    return SUCCESS;
}

int kvWinAPI_wfopen(kvWFileStream** handle, const WChar* path, const WChar* mode)
{
    if (!handle || !path || !mode)
        return ERROR;
    kvWFileStream* s = new kvWFileStream;
    if (!openStream(s, narrow(path), narrow(mode))) {
        delete s;
        return ERROR;
    }
    *handle = s;
    return SUCCESS;
}

int kvWinAPI_fclose(kvFileStream** handle)
{
    if (!handle || !*handle)
        return 0;
    closeStream(*handle);
    delete *handle;
    *handle = nullptr;
    return 0;
}

int kvWinAPI_wfclose(kvWFileStream** handle)
{
    if (!handle || !*handle)
        return 0;
    closeStream(*handle);
    delete *handle;
    *handle = nullptr;
    return 0;
}

int kvWinAPI_feof(kvFileStream* handle) { return handle && handle->eof ? 1 : 0; }

int kvWinAPI_fflush(kvFileStream* handle)
{
    if (handle && handle->file && handle->canWrite)
        std::fflush(handle->file);
    return 0;
}

int kvWinAPI_fgetc(kvFileStream* handle)
{
    if (!handle)
        return 0;
    return getByte(handle);
}

WChar kvWinAPI_fgetwc(kvWFileStream* handle)
{
    if (!handle)
        return 0;
    int c = getWide(handle);
    // 0 stands for the end, so a NUL character in the file looks the same; kvWinAPI_feof tells the
    // two apart.
    return c < 0 ? 0 : static_cast<WChar>(c);
}

char* kvWinAPI_fgets(char* buffer, int size, kvFileStream* handle)
{
    if (!handle)
        return buffer;
    if (!buffer || size < 1)
        return nullptr;
    std::vector<int> line;
    bool newline;
    if (!good(handle)) {
        handle->fail = true;
        buffer[0] = 0;
        return nullptr;
    }
    // One place is kept for the terminator. With size 1 nothing is read, the buffer becomes empty
    // and the result is null.
    bool any = readLine(
        static_cast<size_t>(size - 1), [&] { return getByte(handle); }, line, newline);
    for (size_t i = 0; i < line.size(); ++i)
        buffer[i] = static_cast<char>(line[i]);
    buffer[line.size()] = 0;
    return any ? buffer : nullptr;
}

char* kvWinAPI_readString(char* buffer, int size, kvFileStream* handle, int keepNewline)
{
    if (!handle)
        return buffer;
    if (!buffer || size < 2)
        return nullptr;
    buffer[0] = 0;
    if (!good(handle)) {
        handle->fail = true;
        return nullptr;
    }
    std::vector<int> line;
    bool newline;
    // Two places are held back, one for a line feed that may be put back and one for the
    // terminator: a size of 10 reads at most 8 characters.
    bool any = readLine(
        static_cast<size_t>(size - 2), [&] { return getByte(handle); }, line, newline);
    size_t n = 0;
    for (; n < line.size(); ++n)
        buffer[n] = static_cast<char>(line[n]);
    if (keepNewline && newline)
        buffer[n++] = '\n';
    buffer[n] = 0;
    return any ? buffer : nullptr;
}

WChar* kvWinAPI_readWString(WChar* buffer, int size, kvWFileStream* handle, int keepNewline)
{
    if (!handle)
        return buffer;
    if (!buffer || size < 2)
        return nullptr;
    buffer[0] = 0;
    if (!good(handle)) {
        handle->fail = true;
        return nullptr;
    }
    std::vector<int> line;
    bool newline;
    bool any = readLine(
        static_cast<size_t>(size - 2), [&] { return getWide(handle); }, line, newline);
    size_t n = 0;
    for (; n < line.size(); ++n)
        buffer[n] = static_cast<WChar>(line[n]);
    if (keepNewline && newline)
        buffer[n++] = u'\n';
    buffer[n] = 0;
    return any ? buffer : nullptr;
}

size_t kvWinAPI_fread(void* buffer, size_t itemSize, size_t count, kvFileStream* handle)
{
    if (!handle || !buffer)
        return 0;
    if (!good(handle))
        return 0;
    // The division finds a product that would wrap before it is formed; an itemSize of 0 needs no
    // test, as the product is then 0.
    if (itemSize && count > SIZE_MAX / itemSize)
        return 0;
    size_t want = itemSize * count, got = 0;
    unsigned char* out = static_cast<unsigned char*>(buffer);
    while (got < want) {
        // Goes through getByte, so in text mode a CR LF in the file counts as one byte of the
        // total wanted.
        int c = getByte(handle);
        if (c < 0)
            break;
        out[got++] = static_cast<unsigned char>(c);
    }
    return got;
}

size_t kvWinAPI_fwrite(const void* data, size_t itemSize, size_t count, kvFileStream* handle)
{
    if (!handle || !data)
        return 0;
    if (itemSize && count > SIZE_MAX / itemSize)
        return 0;
    return writeCounted(handle, static_cast<const char*>(data), itemSize * count);
}

int kvWinAPI_writeString(const char* text, kvFileStream* handle, int endLine)
{
    if (!handle || !text)
        return 0;
    std::string t(text);
    // A bare LF is enough here: putBytes makes it CR LF in text mode, so "ab" with endLine returns
    // 4 there and 3 in binary mode.
    if (endLine && !endsInCRLF(t.c_str(), t.size()))
        t += "\n";
    return static_cast<int>(writeCounted(handle, t.data(), t.size()));
}

int kvWinAPI_writeWString(const WChar* text, kvWFileStream* handle, int endLine)
{
    if (!handle || !text)
        return 0;
    std::u16string t(text);
    // The CR is spelled out, and because of it putBytes leaves the LF alone, so text and binary
    // mode write the same two bytes.
    if (endLine && !endsInCRLF(t.c_str(), t.size()))
        t += u"\r\n";
    std::string bytes = toNarrowText(t);
    return static_cast<int>(writeCounted(handle, bytes.data(), bytes.size()));
}

int kvWinAPI_fseek(kvFileStream* handle, Int32 offset, int origin)
{
    if (!handle || origin < 0 || origin > 2)
        return 0;
    handle->eof = false;
    handle->fail = false;
    // A waiting surrogate and half-read bytes belong to the old position; kept, they would come
    // out in front of the text at the new one.
    handle->pendingLow = 0;
    handle->decoder.clear();
    if (!handle->bad)
        std::fseek(handle->file, offset, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
    // The move itself serves as the switch between reading and writing, so no further flush or
    // move is owed.
    handle->lastWasRead = handle->lastWasWrite = false;
    return 0;
}

Int32 kvWinAPI_ftell(kvFileStream* handle)
{
    if (!handle)
        return 0;
    if (handle->fail || handle->bad)
        return -1;
    return static_cast<Int32>(std::ftell(handle->file));
}

int kvWinAPI_vfprintfn(kvFileStream* handle, int size, const char* format, va_list args)
{
    if (!handle)
        return 0;
    if (!format)
        return ERROR;
    size_t length = 0;
    char* formatted = tlFormat_vallocA(format, args, &length);
    if (!formatted)
        return ERROR;
    std::string text(formatted, length);
    // Memory from the formatter goes back through dlmSystem_mdlFree; text already holds a copy for
    // the write below.
    dlmSystem_mdlFree(formatted);
    putBytes(handle, text.data(), text.size());
    return SUCCESS;
}

int kvWinAPI_fprintfn(kvFileStream* handle, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int r = kvWinAPI_vfprintfn(handle, size, format, args);
    va_end(args);
    return r;
}

int kvWinAPI_wvfprintfn(kvWFileStream* handle, int size, const WChar* format, va_list args)
{
    if (!handle)
        return 0;
    if (!format)
        return ERROR;
    std::u16string text;
    va_list copy;
    // The formatter walks the copy, so the caller's own argument list stays where it was.
    va_copy(copy, args);
    bool ok = tlFormat_vstringW(text, format, copy);
    va_end(copy);
    if (!ok)
        return ERROR;
    std::string bytes = toNarrowText(text);
    putBytes(handle, bytes.data(), bytes.size());
    return SUCCESS;
}
