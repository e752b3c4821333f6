// tlFile: paths, folders, streams, lock files, temporary names, copies with retries, file searches, starting programs.
#include "tlFile.h"
#include "tlConv.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "dlmSystem.h"
#include "histo.h"
#include "hostStrings.h"
#include "kvFile.h"
#include "kvWinAPI.h"
#include "mdlColor.h"
#include "mdlSystemRun.h"
#include "msapiFile.h"
#include "msDialog.h"
#include "msProcess.h"
#include "tlConfig.h"
#include "tlDialog.h"
#include "tlMath.h"
#include "tlMisc.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlStringMatch.h"
#include "tlSystem.h"
#include "tlTChar.h"

namespace {

// Longest text, terminator not counted, that put copies by default. Output buffers of the
// functions below therefore need room for 256 units.
constexpr int kPathLimit = 255;

// Turns null into an empty string, so that optional parts can go straight into build and parse.
WString W(const TChar* text) { return WString(text ? text : u""); }

bool isSep(TChar c) { return c == u'\\' || c == u'/'; }

// The separator a text already uses (its last one), "\" when it has none.
TChar sepOf(const WString& text)
{
    // Runs from the end, so the last separator decides: a/b\c gives the backslash. The test before
    // the decrement also ends the loop at once for an empty text, where an unsigned index could
    // not go below 0.
    for (size_t i = text.size(); i-- > 0;)
        if (isSep(text[i]))
            return text[i];
    return u'\\';
}

// Skips a null output, which lets callers hand on outputs they do not want. Text longer than the
// limit is cut.
void put(TChar* out, const WString& text, int limit = kPathLimit)
{
    if (out)
        tlString_copyN(out, text.c_str(), limit);
}

// The length test keeps a single quote character from counting as both the opening and the closing
// one.
bool quoted(const WString& s) { return s.size() >= 2 && s.front() == u'"' && s.back() == u'"'; }

WString unquoted(WString s)
{
    // Takes off nested pairs too, until the ends no longer match. A quote at one end alone stays
    // in the text.
    while (quoted(s))
        s = s.substr(1, s.size() - 2);
    return s;
}

bool endsWithSep(const WString& s) { return !s.empty() && isSep(s.back()); }

WString withSep(const WString& s)
{
    // An empty text stays empty: a separator added to it would turn "no folder given" into the
    // root folder.
    if (s.empty() || endsWithSep(s))
        return s;
    return s + sepOf(s);
}

// Takes off one separator, not a run of them. A text that is just a separator becomes empty.
WString withoutSep(const WString& s)
{
    if (endsWithSep(s))
        return s.substr(0, s.size() - 1);
    return s;
}

// Joins the parts by the host's rules. Quotes are not removed here, so callers unquote first where
// their input may carry them.
WString build(const WString& dev, const WString& dir, const WString& name, const WString& ext)
{
    WString out;
    mdlFile_buildName(&out, dev.c_str(), dir.c_str(), name.c_str(), ext.c_str());
    return out;
}

// The four parts into which parse splits a path and from which build puts one together again.
struct Parts
{
    WString dev, dir, name, ext;
};

Parts parse(const WString& path)
{
    Parts p;
    mdlFile_parseName(path.c_str(), &p.dev, &p.dir, &p.name, &p.ext);
    return p;
}

// The POSIX path of a path text, matched without regard to case; empty on
// failure.
std::string sysPath(const WString& path)
{
    std::string out;
    // Callers test for an empty string in place of a status, and each of them does so before it
    // hands the result to a system call.
    if (mdlFile_resolveSystemPath(out, path.c_str()) != SUCCESS)
        return std::string();
    return out;
}

// Stands for the records of a folder itself and of its parent, which the recursive delete and copy
// must skip or they would leave the tree they were given. An empty name counts as one too.
bool isDotName(const WChar* name) { return !name[0] || W(name) == u"." || W(name) == u".."; }

// The text with its macros expanded; ok false when an expansion fails.
WString expandMacros(const WString& text, bool& ok)
{
    ok = true;
    if (!tlConfig_stringHasMacro(text.c_str()))
        return text;
    TChar* value = tlConfig_getExpandedCfgVar(text.c_str());
    // On failure the text comes back unexpanded, so a caller that does not look at ok goes on with
    // what it was given.
    if (!value) {
        ok = false;
        return text;
    }
    WString result(value);
    // The value came from the configuration functions and goes back to them; the copy made above
    // is what lives on.
    tlConfig_free(value);
    return result;
}

// Splits a ";" list: double quotes respected and removed, blanks trimmed,
// empty members dropped.
std::vector<WString> splitList(const WString& list, size_t limit = 0)
{
    // For the list "a;b"; c ;; the quoted part keeps its semicolon, so the result is the two
    // members a;b and c.
    std::vector<WString> out;
    WString item;
    bool inQuotes = false;
    auto flush = [&]() {
        // Trimming happens after the quotes are gone, so blanks just inside a pair of quotes are
        // lost as well. A member of nothing but blanks gives npos here and is dropped.
        size_t a = item.find_first_not_of(u" \t");
        size_t b = item.find_last_not_of(u" \t");
        if (a != WString::npos) {
            WString m = item.substr(a, b - a + 1);
            // A limit of 0 means no limit; otherwise a longer member is cut to that many units and
            // kept.
            if (limit && m.size() > limit)
                m.resize(limit);
            out.push_back(m);
        }
        item.clear();
    };
    for (TChar c : list) {
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u';' && !inQuotes)
            flush();
        else
            item += c;
    }
    // The last member has no semicolon after it and would be lost without this call.
    flush();
    return out;
}

// Position of the first complete macro reference ("$(...)" or "${...}")
// from pos; npos when there is none. end receives the position after it.
size_t findReference(const WString& s, size_t pos, size_t& end)
{
    for (size_t i = s.find(u'$', pos); i != WString::npos; i = s.find(u'$', i + 1)) {
        if (i + 1 >= s.size())
            break;
        TChar open = s[i + 1];
        // A dollar sign followed by anything but one of the two opening brackets is plain text,
        // and the search goes on behind it.
        TChar close = open == u'(' ? u')' : open == u'{' ? u'}' : 0;
        if (!close)
            continue;
        // Counts only the kind of bracket that opened the reference, so $(A$(B)) ends at its outer
        // bracket. When the count does not come back to 0, the next dollar sign is tried: $(a$(b)
        // gives the inner $(b).
        int depth = 0;
        for (size_t j = i + 1; j < s.size(); ++j) {
            if (s[j] == open)
                ++depth;
            else if (s[j] == close && --depth == 0) {
                end = j + 1;
                return i;
            }
        }
    }
    return WString::npos;
}

// Expands the macros of one list element; a reference whose value is a ";"
// list gives one element per member, each with the text around the
// reference ("$(DIRS)*.txt" with DIRS = "a\;b\" gives "a\*.txt", "b\*.txt").
bool distribute(const WString& element, std::vector<WString>& out, int depth = 0)
{
    size_t end = 0;
    size_t start = findReference(element, 0, end);
    // Nothing left to expand: the element is finished. This is the end of the recursion.
    if (start == WString::npos) {
        out.push_back(element);
        return true;
    }
    // Each level replaces one reference, so this ends the expansion of a value that keeps bringing
    // in new ones, such as one that names itself. An element that still holds a reference after 17
    // replacements fails.
    if (depth > 16)
        return false;
    WString ref = element.substr(start, end - start);
    TChar* value = tlConfig_getExpandedCfgVar(ref.c_str());
    if (!value)
        return false;
    WString v(value);
    tlConfig_free(value);
    std::vector<WString> members = splitList(v);
    // An empty value still gives one element, with the reference cut out. Without the empty member
    // the loop below would not run and the whole element would vanish.
    if (members.empty())
        members.push_back(WString());
    // The joined text goes through again, which expands references further along: one with two
    // members followed by one with three gives six elements.
    for (const WString& m : members)
        if (!distribute(element.substr(0, start) + m + element.substr(end), out, depth + 1))
            return false;
    return true;
}

// A file pattern list with macros expanded into its elements.
bool expandSpecList(const WString& spec, std::vector<WString>& out)
{
    // The list is split before its macros are expanded, so that a semicolon inside a value is left
    // to distribute, which repeats the text around the reference. When this fails, the output may
    // already hold the elements before the bad one.
    for (const WString& element : splitList(spec))
        if (!distribute(element, out))
            return false;
    return true;
}

bool fileExists(const WString& path) { return tlFile_exists(path.c_str()); }

// ---- message boxes -------------------------------------------------------------------

int ask(long box, MessageBoxIconType icon, const TChar* format, ...)
{
    // Formats the message and returns the button chosen. The callers compare it with
    // ACTIONBUTTON_CANCEL, and some also take 0 as an end.
    va_list args;
    va_start(args, format);
    int answer = tlDialog_openMessageBoxVList(box, icon, format, args);
    va_end(args);
    return answer;
}

// ---- findfileinfo arrays ---------------------------------------------------------------

std::vector<findfileinfo> takeRecords(findfileinfo* records, int count)
{
    // Takes over the host's array: the records are copied and the array is freed, so the caller
    // must not touch it afterwards. A null array gives an empty vector.
    std::vector<findfileinfo> v;
    if (records) {
        v.assign(records, records + count);
        dlmSystem_mdlFree(records);
    }
    return v;
}

// Hands the records out as one array from the host's allocator, which the receiver has to free
// with dlmSystem_mdlFree. The count is set even when no array is asked for.
int giveRecords(const std::vector<findfileinfo>& v, findfileinfo** records, int* count)
{
    *count = static_cast<int>(v.size());
    if (!records)
        return TLLIB_SUCCESS;
    *records = nullptr;
    // No match gives a null array with a count of 0 and counts as success; the caller's own status
    // tells whether the search worked.
    if (v.empty())
        return TLLIB_SUCCESS;
    *records = static_cast<findfileinfo*>(dlmSystem_mdlMalloc(v.size() * sizeof(findfileinfo)));
    if (!*records) {
        *count = 0;
        return TLLIB_ERROR;
    }
    std::memcpy(*records, v.data(), v.size() * sizeof(findfileinfo));
    return TLLIB_SUCCESS;
}

// The finder behind the tests, deletes, copies and searches in this file. It unquotes the pattern,
// expands its macros and adds what it finds to the output without clearing it, so results of
// several calls can be gathered in one vector.
int findFilesV(const WString& specIn, int attributes, std::vector<findfileinfo>& out)
{
    WString spec = unquoted(specIn);
    if (tlConfig_stringHasMacro(spec.c_str())) {
        std::vector<WString> elements;
        // A reference that cannot be resolved (an unbalanced "$((a)") leaves
        // the file pattern as it was: it is searched as it stands.
        if (expandSpecList(spec, elements) && !(elements.size() == 1 && elements[0] == spec)) {
            // One element that is found makes the whole list a success; when none is, the status
            // of the last one is returned.
            int status = TLLIB_ERROR;
            bool any = false;
            for (const WString& e : elements) {
                status = findFilesV(e, attributes, out);
                any = any || status == TLLIB_SUCCESS;
            }
            return any ? TLLIB_SUCCESS : status;
        }
    }
    // For a folder search the host gets the folder's name without a trailing separator.
    if (attributes & FILEATTR_DIRECTORY)
        spec = withoutSep(spec);
    findfileinfo* records = nullptr;
    int count = 0;
    int status = mdlFile_findFiles(&records, &count, spec.c_str(), attributes);
    // The records are taken over before the status is looked at, so an array handed back with a
    // failure is freed too.
    std::vector<findfileinfo> v = takeRecords(records, count);
    out.insert(out.end(), v.begin(), v.end());
    return status;
}

bool isFolderRecord(const findfileinfo& r) { return (r.attributes & FILEATTR_DIRECTORY) != 0; }

// ---- streams -----------------------------------------------------------------------------

enum Encoding
{
    ENC_ANSI,
    ENC_UTF8,
    ENC_UTF16LE
};

// How a stream is to be read and written. The defaults, binary and narrow, are also what
// streamInfo gives for a stream that is not in the table.
struct StreamInfo
{
    bool text = false;
    Encoding encoding = ENC_ANSI;
    // Held as an int so that -1 can mean none, next to every possible 16-bit value.
    int pending = -1;  // a low surrogate still to be delivered
};

// The streams opened by tlFile_fopen with their text mode and encoding;
// every access holds the lock.
struct StreamTable
{
    std::mutex lock;
    std::map<FILE*, StreamInfo> streams;
};

StreamTable& streamTable()
{
    // Created at the first use, which C++ guards against several threads arriving at once.
    static StreamTable t;
    return t;
}

// Returns a copy, so the lock is not held during the file access that follows. A change made later
// by setPending does not show in the copy.
StreamInfo streamInfo(FILE* f)
{
    StreamTable& t = streamTable();
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.streams.find(f);
    return it == t.streams.end() ? StreamInfo() : it->second;
}

// Tells whether a surrogate half can be kept for the stream. The defaults from streamInfo cannot
// tell this, since they look like a registered stream's.
bool isRegistered(FILE* f)
{
    StreamTable& t = streamTable();
    std::lock_guard<std::mutex> lock(t.lock);
    return t.streams.count(f) != 0;
}

// Does nothing for a stream that is not in the table, so a caller that must not lose the unit asks
// isRegistered first.
void setPending(FILE* f, int unit)
{
    StreamTable& t = streamTable();
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.streams.find(f);
    if (it != t.streams.end())
        it->second.pending = unit;
}

void registerStream(FILE* f, const StreamInfo& info)
{
    StreamTable& t = streamTable();
    std::lock_guard<std::mutex> lock(t.lock);
    t.streams[f] = info;
}

void unregisterStream(FILE* f)
{
    StreamTable& t = streamTable();
    std::lock_guard<std::mutex> lock(t.lock);
    t.streams.erase(f);
}

int writeWide(FILE* f, const WChar* text, size_t n)
{
    StreamInfo info = streamInfo(f);
    WString t(text, n);
    // The C library does not turn line ends around on this platform, so text mode does it here: a
    // line feed becomes CR LF, while one that already follows a CR in the same text stays as it
    // is.
    if (info.text) {
        WString crlf;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == u'\n' && (i == 0 || t[i - 1] != u'\r'))
                crlf += u'\r';
            crlf += t[i];
        }
        t = crlf;
    }
    std::string bytes;
    // The low byte goes first whatever the byte order of the machine.
    if (info.encoding == ENC_UTF16LE) {
        for (WChar c : t) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
    } else {
        bytes = info.encoding == ENC_UTF8 ? tlConv_toUTF8(t) : tlConv_toNarrow(t);
    }
    // An empty text is a success, and fwrite is not called for it.
    if (bytes.empty())
        return 0;
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() ? 0 : -1;
}

// Reads one code point as the stream's encoding into units; returns the
// number of units (1 or 2), 0 at the end. bytesRead tells how many bytes it
// took. CR LF counts as LF in text mode.
int readCodePoint(FILE* f, const StreamInfo& info, WChar units[2], long& bytesRead)
{
    bytesRead = 0;
    if (info.encoding == ENC_UTF16LE) {
        int b0 = std::getc(f);
        if (b0 == EOF)
            return 0;
        // A single byte left over at the end cannot form a unit and counts as the end of the file.
        int b1 = std::getc(f);
        bytesRead = 2;
        if (b1 == EOF)
            return 0;
        WChar u = static_cast<WChar>(b0 | (b1 << 8));
        if (info.text && u == u'\r') {
            // The place after the CR is kept, because the two bytes read next must be given back
            // when they are no line feed.
            long pos = std::ftell(f);
            int c0 = std::getc(f), c1 = c0 == EOF ? EOF : std::getc(f);
            if (c0 == '\n' && c1 == 0) {
                // The pair took four bytes in the file though it is delivered as one unit.
                bytesRead += 2;
                u = u'\n';
            } else if (pos < 0 || std::fseek(f, pos, SEEK_SET) != 0) {
                // not seekable: nothing more to do
            }
        }
        // This encoding is delivered unit by unit: a surrogate pair comes out over two calls, so
        // the result is 1 and not 2.
        units[0] = u;
        return 1;
    }
    std::string bytes;
    int n = tlConv_getChar(f, info.encoding == ENC_UTF8 ? TlConvDecoder::UTF8 : TlConvDecoder::Narrow, units, bytes);
    bytesRead = static_cast<long>(bytes.size());
    // Only one byte has to be looked at after the CR here, and ungetc can put back one, so this
    // also works on a stream that cannot seek.
    if (n == 1 && info.text && units[0] == u'\r') {
        int next = std::getc(f);
        if (next == '\n') {
            bytesRead = 2;
            units[0] = u'\n';
        } else if (next != EOF) {
            std::ungetc(next, f);
        }
    }
    return n;
}

// Reads a line of at most maxUnits units (line feed kept); false when
// nothing was left.
bool readLine(FILE* f, int maxUnits, WString& line)
{
    line.clear();
    // Taken once for the whole line. The copy's pending unit is used below while the table's is
    // cleared, so it is not delivered twice.
    StreamInfo info = streamInfo(f);
    bool registered = isRegistered(f);
    bool any = false;
    // A low half kept by the read before goes first. With no room at all it stays in the table for
    // a later call.
    if (info.pending >= 0 && maxUnits > 0) {
        line += static_cast<WChar>(info.pending);
        setPending(f, -1);
        any = true;
    }
    while (static_cast<int>(line.size()) < maxUnits) {
        WChar units[2];
        long bytes = 0;
        int n = readCodePoint(f, info, units, bytes);
        if (n == 0)
            break;
        any = true;
        // Example: with room for 5 units and 4 already in the line, a pair would make 6.
        if (n == 2 && static_cast<int>(line.size()) + 2 > maxUnits) {
            // One unit left for a surrogate pair: the low half waits for the
            // next read (or the character is read again).
            if (registered) {
                line += units[0];
                setPending(f, units[1]);
            } else if (line.empty() || std::fseek(f, -bytes, SEEK_CUR) != 0) {
                line += u'\uFFFD';
            }
            break;
        }
        line.append(units, static_cast<size_t>(n));
        if (units[0] == u'\n')
            break;
    }
    return any;
}

// Opens a file from a mode text such as "rt, ccs=UTF-8": the letters before the comma choose the
// access and text or binary, the part after ccs= the encoding. Returns null for a mode that does
// not start with r, w or a once other letters are dropped.
FILE* openStream(const WString& path, const WString& mode)
{
    if (path.empty() || mode.empty())
        return nullptr;
    std::string m;
    for (WChar c : mode)
        m += c < 0x80 ? static_cast<char>(c) : '?';
    std::string base = m.substr(0, m.find(','));
    std::string ccs;
    size_t at = m.find("ccs=");
    if (at != std::string::npos) {
        ccs = m.substr(at + 4);
        while (!ccs.empty() && (ccs.back() == ' ' || ccs.back() == '\t'))
            ccs.pop_back();
        // Upper case makes the comparison with the encoding names below independent of how they
        // were written.
        for (char& c : ccs)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // Passes on only the letters kept here. The letters t and b are dropped, and b is looked up
    // again in the base text when text mode is decided.
    std::string posix;
    for (char c : base)
        if (c == 'r' || c == 'w' || c == 'a' || c == '+' || c == 'x')
            posix += c;
    if (posix.empty() || (posix[0] != 'r' && posix[0] != 'w' && posix[0] != 'a'))
        return nullptr;
    // In the GNU C library this letter sets close-on-exec, so programs started later do not
    // inherit the open file.
    posix += 'e';
    std::string sys = sysPath(path);
    if (sys.empty())
        return nullptr;
    FILE* f = std::fopen(sys.c_str(), posix.c_str());
    if (!f)
        return nullptr;
    StreamInfo info;
    // Text is the default: a mode without b translates line ends.
    info.text = base.find('b') == std::string::npos;
    if (ccs == "UTF-8")
        info.encoding = ENC_UTF8;
    else if (ccs == "UTF-16LE" || ccs == "UNICODE")
        info.encoding = ENC_UTF16LE;
    if (info.encoding != ENC_ANSI) {
        // When reading, a byte order mark in the file wins over the encoding asked for: a file
        // starting with FF FE is read as UTF-16 even for ccs=UTF-8. Without a mark the requested
        // encoding stays and reading starts at the first byte.
        if (posix[0] == 'r') {
            unsigned char bom[3] = {0, 0, 0};
            size_t n = std::fread(bom, 1, 3, f);
            if (n >= 3 && bom[0] == 0xEF && bom[1] == 0xBB && bom[2] == 0xBF) {
                info.encoding = ENC_UTF8;
            } else if (n >= 2 && bom[0] == 0xFF && bom[1] == 0xFE) {
                info.encoding = ENC_UTF16LE;
                // Three bytes were read to test for the longer mark, but this one has two, so the
                // third belongs to the text.
                std::fseek(f, 2, SEEK_SET);
            } else {
                std::fseek(f, 0, SEEK_SET);
            }
        } else {
            std::fseek(f, 0, SEEK_END);
            // The mark goes only into an empty file, so appending to an existing one does not put
            // a mark in its middle.
            if (std::ftell(f) == 0) {
                if (info.encoding == ENC_UTF8)
                    std::fwrite("\xEF\xBB\xBF", 1, 3, f);
                else
                    std::fwrite("\xFF\xFE", 1, 2, f);
            }
        }
    }
    // A binary stream without an encoding needs no entry, because the defaults for an unknown
    // stream describe it.
    if (info.text || info.encoding != ENC_ANSI)
        registerStream(f, info);
    return f;
}

// ---- deleting -------------------------------------------------------------------------------

// Deletes a file unless another open file description holds an advisory
// lock on it (a held lock file); a symbolic link is removed itself.
bool deleteFile(const std::string& sys)
{
    struct stat st;
    if (::lstat(sys.c_str(), &st) != 0)
        return false;
    // Removed without being opened, since an open would reach the file it points to.
    if (S_ISLNK(st.st_mode))
        return ::unlink(sys.c_str()) == 0;
    // O_NOFOLLOW covers a link put there since the test above, and O_NONBLOCK keeps the open from
    // waiting when the name is a pipe.
    int fd = ::open(sys.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // A file that may not be read can still be deleted, as that depends on the rights to its
    // folder. No lock can be tested in this case.
    if (fd < 0)
        return ::unlink(sys.c_str()) == 0;
    struct flock fl;
    // Start and length 0 mean the whole file. The process id must also be 0 for a lock of this
    // kind, or the call fails.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    bool ok = false;
    // A read lock is refused while takeLock's write lock is held elsewhere, and then the file
    // stays. The name is removed before the descriptor is closed, so the lock is still held at
    // that moment.
    if (::fcntl(fd, F_OFD_SETLK, &fl) == 0)
        ok = ::unlink(sys.c_str()) == 0;
    ::close(fd);
    return ok;
}

// Deletes what the pattern finds and descends into folders. The counters, when given, are added to
// and not reset. One failure does not stop the rest; it shows in the result.
int removeImpl(const WString& specIn, int attributes, bool prompt, int* files, int* folders)
{
    bool ok = true;
    WString spec = expandMacros(unquoted(specIn), ok);
    std::vector<findfileinfo> records;
    if (findFilesV(spec, attributes, records) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    Parts sp = parse(spec);
    int result = TLLIB_SUCCESS;
    for (size_t i = records.size(); i-- > 0;) {
        const findfileinfo& r = records[i];
        if (isDotName(r.name))
            continue;
        bool folder = isFolderRecord(r);
        // A pattern that ends in a separator has no name part, and the folder found is then the
        // one it names. Otherwise the record's name is joined to the pattern's folder.
        WString path = (sp.name.empty() && sp.ext.empty() && folder) ? spec : build(sp.dev, sp.dir, r.name, WString());
        if (folder && (r.attributes & FILEATTR_SYMLINK)) {
            // A link to a folder: the link goes, what it points to stays.
            std::string sys = sysPath(withoutSep(path));
            if (!sys.empty() && ::unlink(sys.c_str()) == 0) {
                // The link counts among the files, not the folders.
                if (files)
                    ++*files;
            } else {
                result = TLLIB_ERROR;
            }
            continue;
        }
        if (folder) {
            // Folders go only when the call asked for them, so a plain file pattern that matches a
            // folder leaves it alone.
            if (!(attributes & FILEATTR_DIRECTORY))
                continue;
            WString dir = withSep(path);
            // The files go first, then the subfolders with their contents, since a folder can be
            // removed only when it is empty. What stays behind in these two calls shows in the
            // failure of tlFile_removeDir below.
            removeImpl(build(WString(), dir, u"*", u"*"), 0, prompt, files, folders);
            removeImpl(build(WString(), dir, u"*", WString()), FILEATTR_DIRECTORY, prompt, files, folders);
            if (tlFile_removeDir(path.c_str()) == 0) {
                if (folders)
                    ++*folders;
            } else {
                result = -1;
            }
            continue;
        }
        // A file that has gone since the search is neither counted nor an error.
        if (!fileExists(path))
            continue;
        std::string sys = sysPath(path);
        bool deleted = false;
        // Without prompting there is one attempt. With it, the file is tried again until it is
        // deleted or the user cancels, and a cancel gives up this file alone.
        for (;;) {
            if (!sys.empty() && deleteFile(sys)) {
                deleted = true;
                break;
            }
            if (!prompt)
                break;
            int answer = ask(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning,
                             u"WARNING: The file:\n '%s'\ncould not be deleted. Check your login privileges and "
                             u"ensure no other user has locked this file.\n\nRetry?",
                             path.c_str());
            if (answer == ACTIONBUTTON_CANCEL)
                break;
        }
        if (deleted) {
            if (files)
                ++*files;
        } else {
            result = TLLIB_ERROR;
        }
    }
    return result;
}

// ---- temporary folder -----------------------------------------------------------------------

// A private folder of the user's below the system's temporary folder.
WString userTempFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp");
    if (folder.back() != '/')
        folder += '/';
    // The user id in the name keeps users who share the system's folder apart.
    folder += "trelvamond-" + std::to_string(::getuid());
    ::mkdir(folder.c_str(), 0700);
    struct stat st;
    // The result of mkdir is not looked at, because the folder usually exists already. What counts
    // is this test: it must be a real folder, not a link, and belong to this user, or else no
    // temporary folder is given.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return WString();
    return mdlFile_fromSystemPath(folder.c_str()) + u"/";
}

// The first of these variables with a value that is not empty wins, and the user's own folder is
// used when none has one. The variables' values get a closing separator, so a file name can be
// added directly.
bool tempFolder(WString& folder)
{
    for (const TChar* name : {u"TEMP", u"TMP", u"MS_TMP"}) {
        TChar* value = tlConfig_getExpandedCfgVar(name);
        if (!value)
            continue;
        WString v(value);
        tlConfig_free(value);
        if (!v.empty()) {
            folder = withSep(v);
            return true;
        }
    }
    folder = userTempFolder();
    return !folder.empty();
}

// ---- copying ----------------------------------------------------------------------------------

bool hasWildcards(const WString& s)
{
    return tlStringMatch_findFirstWildCard(s.c_str(), TLSTRING_WILDCARD_LEVEL_EXTENDED) != nullptr;
}

// The tallies of one copy operation, shared by all levels of its recursion; each pointer may be
// null. stopped is set when the user cancels, which tells the outer levels to give up at once and
// not just to note an error.
struct CopyCounters
{
    int* copied;
    int* created;
    int* abandoned;
    bool stopped = false;
};

// Creates a folder with its missing parents; each folder made counts.
int makeFolder(const WString& folder, CopyCounters& c)
{
    WString f = withoutSep(folder);
    int missing = 0;
    // Climbs towards the root and counts the folders that are not there. With a\b\c where only a
    // exists, it counts c and b and gives 2.
    for (WString up = f; !up.empty() && !tlFile_dirExists(up.c_str());) {
        ++missing;
        size_t cut = WString::npos;
        for (size_t i = up.size(); i-- > 0;)
            if (isSep(up[i])) {
                cut = i;
                break;
            }
        // No parent is left in the text, or it would be the root, so the climb ends.
        if (cut == WString::npos || cut == 0)
            break;
        up = up.substr(0, cut);
    }
    if (missing == 0)
        return TLLIB_SUCCESS;
    // The count had to be taken before this call: afterwards the folders exist and could no longer
    // be told from old ones.
    if (tlFile_mkdir(f.c_str()) != 0)
        return TLLIB_ERROR;
    if (c.created)
        *c.created += missing;
    return TLLIB_SUCCESS;
}

// Copies what the source pattern finds and calls itself for the inside of each folder. contents
// marks such inner calls, where finding nothing is normal, and foldersOnly keeps files out of the
// pass that looks for folders, so that they are not copied twice.
int copyImpl(const WString& destIn, const WString& sourceIn, int attributes, bool prompt, CopyCounters& c,
             bool contents, bool foldersOnly, int depth)
{
    // Bounds the nesting of folders, and with it the recursion.
    if (depth > 64)
        return TLLIB_ERROR;
    bool ok = true;
    WString source = expandMacros(sourceIn, ok);
    WString dest = expandMacros(destIn, ok);
    std::vector<findfileinfo> records;
    findFilesV(source, attributes, records);
    // These point into the record vector, which must therefore not change from here on.
    std::vector<const findfileinfo*> entries;
    for (const findfileinfo& r : records)
        if (!isDotName(r.name) && (!foldersOnly || isFolderRecord(r)))
            entries.push_back(&r);
    if (entries.empty()) {
        // An empty folder has been copied completely once it was created.
        if (contents)
            return TLLIB_SUCCESS;
        if (prompt)
            ask(MSGBOX_ERROR, MSGBOX_ICON_Warning, u"WARNING: Couldn't find source files for copy operation:\n\n '%s'",
                sourceIn.c_str());
        return TLLIB_ERROR;
    }
    Parts sp = parse(source), dp = parse(dest);
    bool wild = hasWildcards(source);
    int result = TLLIB_SUCCESS;
    for (const findfileinfo* e : entries) {
        bool folder = isFolderRecord(*e);
        // A source that ends in a separator names a folder as such, so its own path is the source
        // and not a name inside it.
        WString srcPath = (sp.name.empty() && sp.ext.empty()) ? build(sp.dev, sp.dir, WString(), WString())
                                                              : build(sp.dev, sp.dir, e->name, WString());
        WString dstPath = dest;
        bool dstIsFolder = false;
        // With a wildcard each match goes under its own name into the destination's folder.
        // Without one, the destination is the new name itself.
        if (wild) {
            dstPath = build(dp.dev, dp.dir, e->name, WString());
            dstIsFolder = folder;
        }
        if (folder) {
            int status = makeFolder(dstPath, c);
            if (status == TLLIB_SUCCESS) {
                WString from = withSep(srcPath), to = withSep(dstPath);
                // Two passes over the folder: the first takes the subfolders, the second the
                // files. Both run even if the first one fails, and the first failure is kept.
                int s1 = copyImpl(to, build(WString(), from, u"*", WString()), FILEATTR_DIRECTORY, prompt, c, true,
                                  true, depth + 1);
                // A cancel ends the whole operation, so neither the second pass nor the entries
                // after this one are tried.
                if (c.stopped)
                    return TLLIB_ERROR;
                int s2 = copyImpl(to, build(WString(), from, u"*", u"*"), 0, prompt, c, true, false, depth + 1);
                if (c.stopped)
                    return TLLIB_ERROR;
                status = s1 != TLLIB_SUCCESS ? s1 : s2;
            }
            if (status != TLLIB_SUCCESS)
                result = status;
            continue;
        }
        WString target;
        // Several files cannot share one target name, so they go into the destination's folder
        // under their own names. The name part of the destination is then not used.
        if (entries.size() > 1 || wild) {
            if (!dp.dev.empty() || !dp.dir.empty())
                makeFolder(build(dp.dev, dp.dir, WString(), WString()), c);
            target = build(dp.dev, dp.dir, e->name, WString());
        } else if (dstIsFolder || tlFile_dirExists(dest.c_str())) {
            makeFolder(dest, c);
            // The destination is an existing folder, so the file goes inside it and keeps its
            // name.
            target = build(WString(), withSep(dest), e->name, WString());
        } else {
            if (!dp.dev.empty() || !dp.dir.empty())
                makeFolder(build(dp.dev, dp.dir, WString(), WString()), c);
            // Otherwise the destination is the full name of the copy, which allows a copy under
            // another name.
            target = dest;
        }
        WString from = unquoted(srcPath);
        int status = TLLIB_SUCCESS;
        for (;;) {
            status = mdlFile_copy(target.c_str(), from.c_str());
            // Without prompting a failed copy is noted and the next entry follows. With it, the
            // same file is tried until it works or the user cancels.
            if (status == SUCCESS || !prompt)
                break;
            int answer = ask(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Question,
                             u"WARNING: Could not copy local file:\n '%s'\nto this location:\n '%s'\n\nMake sure that "
                             u"no other program (e.g. MicroStation) is currently using this file and press 'OK' to "
                             u"try again.",
                             from.c_str(), target.c_str());
            if (answer == ACTIONBUTTON_CANCEL) {
                if (c.abandoned)
                    ++*c.abandoned;
                c.stopped = true;
                return TLLIB_ERROR;
            }
        }
        if (status == SUCCESS) {
            if (c.copied)
                ++*c.copied;
        } else {
            result = TLLIB_ERROR;
        }
    }
    return result;
}

// ---- finding -------------------------------------------------------------------------------------

int findExtV(const WString& specList, const WString* defaultPath, int attributes, std::vector<findfileinfo>& recs,
             std::vector<WString>& origins, int depth);

// Searches one completed file pattern; where the finder fails and its
// folder holds a wildcard, the matching folders are searched one by one.
int searchWithWildFolders(const WString& spec, int attributes, std::vector<findfileinfo>& recs,
                          std::vector<WString>& origins, int depth)
{
    // Every record added gets its origin at the same index, so the two vectors stay in step. They
    // are added to and not cleared.
    std::vector<findfileinfo> found;
    int status = findFilesV(spec, attributes, found);
    if (status == TLLIB_SUCCESS) {
        for (const findfileinfo& r : found) {
            recs.push_back(r);
            origins.push_back(spec);
        }
        return status;
    }
    // A folder search is not spread over wildcard folders, and the depth ends the recursion for
    // patterns with very many of them.
    if ((attributes & FILEATTR_DIRECTORY) || depth > 32)
        return status;
    Parts p = parse(spec);
    if (!hasWildcards(p.dir))
        return status;
    // The folder before the first wildcard segment, the segment, and the rest.
    size_t segStart = 0, segEnd = 0;
    for (size_t i = 0; i < p.dir.size();) {
        size_t j = i;
        while (j < p.dir.size() && !isSep(p.dir[j]))
            ++j;
        if (hasWildcards(p.dir.substr(i, j - i))) {
            segStart = i;
            segEnd = j;
            break;
        }
        i = j + 1;
    }
    WString base = build(p.dev, p.dir.substr(0, segStart), WString(), WString());
    WString segment = p.dir.substr(segStart, segEnd - segStart);
    WString rest = segEnd < p.dir.size() ? p.dir.substr(segEnd + 1) : WString();
    std::vector<findfileinfo> folders;
    findFilesV(base + segment, FILEATTR_DIRECTORY, folders);
    bool any = false;
    // The folders are taken from last to first, which decides the order of the results.
    for (size_t k = folders.size(); k-- > 0;) {
        if (!isFolderRecord(folders[k]) || isDotName(folders[k].name))
            continue;
        WString path = withSep(base + folders[k].name + sepOf(p.dir) + rest);
        WString sub = build(WString(), path, p.name, p.ext);
        std::vector<findfileinfo> subRecs;
        std::vector<WString> subOrigins;
        // Wildcards further along in the rest are resolved by this call in the same way, one piece
        // for each level.
        status = findExtV(sub, nullptr, attributes, subRecs, subOrigins, depth + 1);
        for (size_t n = 0; n < subRecs.size(); ++n) {
            recs.push_back(subRecs[n]);
            // A file found directly by the inner pattern reports the folder as its origin. One
            // found deeper down already has its own origin, which is kept.
            origins.push_back(subOrigins[n] == sub ? path : subOrigins[n]);
            any = true;
        }
    }
    return any ? TLLIB_SUCCESS : status;
}

// Searches a list of patterns, each completed from a default path. Lists and macros are taken
// apart first with one call per element, and a single pattern then goes through
// searchWithWildFolders.
int findExtV(const WString& specList, const WString* defaultPath, int attributes, std::vector<findfileinfo>& recs,
             std::vector<WString>& origins, int depth)
{
    // Without a pattern the default path is searched in its place. With neither there is nothing
    // to search for, which is an error.
    WString work = !specList.empty() ? unquoted(specList) : (defaultPath ? *defaultPath : WString());
    if (work.empty())
        return TLLIB_ERROR;
    std::vector<WString> elements;
    bool asList = work.find(u';') != WString::npos || tlConfig_stringHasMacro(work.c_str());
    if (asList) {
        if (!expandSpecList(work, elements))
            return TLLIB_ERROR;
        // Nothing left to expand (an unbalanced "$((a)"): searched as it stands.
        if (elements.size() == 1 && elements[0] == work)
            asList = false;
    }
    if (asList) {
        int status = TLLIB_ERROR;
        bool any = false;
        for (const WString& e : elements) {
            std::vector<findfileinfo> r;
            std::vector<WString> o;
            // Elements of the default path itself are searched as they stand.
            status = findExtV(e, specList.empty() ? nullptr : defaultPath, attributes, r, o, depth + 1);
            recs.insert(recs.end(), r.begin(), r.end());
            origins.insert(origins.end(), o.begin(), o.end());
            // Counts the records and not the status here, so a list is a success as soon as one of
            // its elements found something.
            any = any || !r.empty();
        }
        return any ? TLLIB_SUCCESS : status;
    }
    if (!defaultPath || defaultPath->empty() || specList.empty())
        return searchWithWildFolders(work, attributes, recs, origins, depth);
    // Complete the default path (each of its folders) from the file pattern.
    std::vector<WString> defaults;
    if (defaultPath->find(u';') != WString::npos || tlConfig_stringHasMacro(defaultPath->c_str())) {
        if (!expandSpecList(*defaultPath, defaults))
            return TLLIB_ERROR;
    } else {
        defaults.push_back(*defaultPath);
    }
    Parts sp = parse(work);
    int status = TLLIB_ERROR;
    bool any = false;
    for (WString d : defaults) {
        // A folder given without a closing separator would be parsed as a file name, so one is
        // added when such a folder exists.
        if (!endsWithSep(d) && !hasWildcards(d) && tlFile_dirExists(d.c_str()))
            d = withSep(d);
        Parts dp = parse(d);
        WString ext = !dp.ext.empty() ? dp.ext : !sp.ext.empty() ? sp.ext : WString(u"*");
        WString name = !dp.name.empty() ? dp.name : !sp.name.empty() ? sp.name : WString(u"*");
        // A default that holds no folder, such as *.cel, is applied to the folder of the pattern.
        bool fromSpec = !tlFile_hasPath(d.c_str());
        WString spec = build(fromSpec ? sp.dev : dp.dev, fromSpec ? sp.dir : dp.dir, name, ext);
        status = searchWithWildFolders(spec, attributes, recs, origins, depth);
        any = any || status == TLLIB_SUCCESS;
    }
    return any ? TLLIB_SUCCESS : status;
}

}  // namespace

// =====================================================================================
// names

void tlFile_buildName(TChar* out, const TChar* device, const TChar* directory, const TChar* name,
                      const TChar* extension)
{
    if (!out)
        return;
    // Quotes around the directory would end up in the middle of the joined path, so they come off
    // first.
    WString dir = unquoted(W(directory));
    put(out, build(W(device), dir, W(name), W(extension)));
}

#if TRELVAMOND_V8I
int tlFile_stripQuotes(WChar* name)
{
    if (!name)
        return 0;
    size_t length = std::char_traits<WChar>::length(name);
    size_t first = 0;
    // Counts the pairs of quotes around the text. The length test keeps the two ends from
    // crossing: for a text of just two quotes one pair is counted and nothing is left.
    while (length - 2 * first >= 2 && name[first] == u'"' && name[length - 1 - first] == u'"')
        ++first;
    if (first == 0)
        return 0;
    size_t kept = length - 2 * first;
    // The source and the target overlap in the same buffer, which move allows and a plain copy
    // does not. The terminator is set afterwards, since it was not moved along.
    std::char_traits<WChar>::move(name, name + first, kept);
    name[kept] = 0;
    return 1;
}

// The V8i configuration strips the directory's quotes in place of the
// other configuration's unquoting inside tlFile_buildName (the same rule).
void tlFile_buildNameW(WChar* out, const WChar* device, const WChar* directory, const WChar* name,
                       const WChar* extension)
{
    if (!out)
        return;
    WString dir = W(directory);
    tlFile_stripQuotes(dir.data());
    // The quotes were stripped inside the string's own buffer and its size did not change, so a
    // new string is made up to the new terminator.
    put(out, build(W(device), WString(dir.c_str()), W(name), W(extension)));
}
#else
void tlFile_buildNameW(WChar* out, const WChar* device, const WChar* directory, const WChar* name,
                       const WChar* extension)
{
    tlFile_buildName(out, device, directory, name, extension);
}
#endif

void tlFile_buildNameA(char* out, const char* device, const char* directory, const char* name, const char* extension)
{
    if (!out)
        return;
    WString dir = unquoted(tlConv_fromNarrow(directory));
    // At most 255 bytes, whole characters: the caller's buffer holds no more.
    tlConv_toNarrowN(
        out, kPathLimit + 1,
        build(tlConv_fromNarrow(device), dir, tlConv_fromNarrow(name), tlConv_fromNarrow(extension)).c_str());
}

void tlFile_parseName(const TChar* path, TChar* device, TChar* directory, TChar* name, TChar* extension)
{
    // When an output is the path's own buffer nothing is done: clearing the outputs below would
    // wipe the path before it is read.
    if (path && (path == device || path == directory || path == name || path == extension))
        return;
    for (TChar* out : {device, directory, name, extension})
        if (out)
            out[0] = 0;
    if (!path)
        return;
    WString p(path);
    // A text of more than 256 units is taken as a list of paths, and its first member is parsed if
    // it ends within the first 256. Otherwise the outputs stay empty.
    if (p.size() > 256) {
        size_t semi = p.find(u';');
        if (semi == WString::npos || semi >= 256)
            return;
        p = p.substr(0, semi);
    } else if (quoted(p)) {
        p = unquoted(p.substr(0, 257));
    }
    Parts parts = parse(p);
    put(device, parts.dev);
    put(directory, parts.dir);
    put(name, parts.name);
    put(extension, parts.ext);
}

void tlFile_parseNameW(const WChar* path, WChar* device, WChar* directory, WChar* name, WChar* extension)
{
    tlFile_parseName(path, device, directory, name, extension);
}

void tlFile_parseNameA(const char* path, char* device, char* directory, char* name, char* extension)
{
    if (path && (path == device || path == directory || path == name || path == extension))
        return;
    for (char* out : {device, directory, name, extension})
        if (out)
            out[0] = 0;
    if (!path)
        return;
    WString wide = tlConv_fromNarrow(path);
    // Each part has room for the 255 units that put copies, with the terminator.
    TChar parts[4][256];
    tlFile_parseName(wide.c_str(), parts[0], parts[1], parts[2], parts[3]);
    // Narrow parts have room for 255 bytes: a longer part keeps its whole
    // characters that fit, as the callers' buffers hold no more.
    tlConv_toNarrowN(device, kPathLimit + 1, parts[0]);
    tlConv_toNarrowN(directory, kPathLimit + 1, parts[1]);
    tlConv_toNarrowN(name, kPathLimit + 1, parts[2]);
    tlConv_toNarrowN(extension, kPathLimit + 1, parts[3]);
}

// Joins a folder and a name. size counts the units of the output with the terminator, so at most
// size - 1 units of text are written.
int tlFile_appendPaths(TChar* out, const TChar* folder, const TChar* name, bool endWithSeparator, int size)
{
    if (!out || !folder || !name || size <= 0)
        return TLLIB_ERROR;
    WString r(folder);
    if (static_cast<int>(r.size()) > size - 1)
        r.resize(static_cast<size_t>(size - 1));
    // An empty folder gets no separator, so the result is the name alone and not a path from the
    // root.
    if (!r.empty() && !endsWithSep(r))
        r += sepOf(r);
    r += name;
    if (endWithSeparator && !endsWithSep(r))
        r += sepOf(r);
    put(out, r, size - 1);
    return TLLIB_SUCCESS;
}

// Works in place, so the buffer needs room for one more unit. The status tells whether the text
// was changed: a text that already ends in a separator gives an error and stays as it is.
int tlFile_ensureLastDirSeparator(TChar* text)
{
    if (!text || !text[0])
        return TLLIB_ERROR;
    WString t(text);
    if (endsWithSep(t))
        return TLLIB_ERROR;
    size_t n = t.size();
    text[n] = sepOf(t);
    text[n + 1] = 0;
    return TLLIB_SUCCESS;
}

int tlFile_ensureLastDirSeparatorA(char* text)
{
    if (!text || !text[0])
        return TLLIB_ERROR;
    size_t n = std::strlen(text);
    if (text[n - 1] == '\\' || text[n - 1] == '/')
        return TLLIB_ERROR;
    char sep = '\\';
    // Takes the separator that the path already uses, looking from the end, as sepOf does for wide
    // text.
    for (size_t i = n; i-- > 0;)
        if (text[i] == '\\' || text[i] == '/') {
            sep = text[i];
            break;
        }
    text[n] = sep;
    text[n + 1] = 0;
    return TLLIB_SUCCESS;
}

// The counterpart of tlFile_ensureLastDirSeparator: it removes one separator in place and gives an
// error when there was none to remove.
int tlFile_stripLastDirSeparator(TChar* text)
{
    if (!text || !text[0])
        return TLLIB_ERROR;
    size_t n = tlTChar_strlen(text);
    if (!isSep(text[n - 1]))
        return TLLIB_ERROR;
    text[n - 1] = 0;
    return TLLIB_SUCCESS;
}

// Looks for a separator, so a device alone does not count: c:name has no path.
bool tlFile_hasPath(const TChar* text)
{
    if (!text)
        return false;
    for (; *text; ++text)
        if (isSep(*text))
            return true;
    return false;
}

bool tlFile_isQuoted(const TChar* text) { return text && quoted(WString(text)); }

bool tlFile_unquote(TChar* text)
{
    if (!text)
        return false;
    WString t(text);
    if (!quoted(t))
        return false;
    WString u = unquoted(t);
    // The result is shorter than the text it replaces, so it fits the caller's buffer. The added
    // one carries the terminator along.
    std::memcpy(text, u.c_str(), (u.size() + 1) * sizeof(TChar));
    return true;
}

int tlFile_getParentDir(TChar* out, const TChar* path, bool keepSeparator)
{
    if (!out || !path)
        return TLLIB_ERROR;
    WString p = withoutSep(WString(path));
    size_t cut = WString::npos;
    for (size_t i = p.size(); i-- > 0;)
        if (isSep(p[i])) {
            cut = i;
            break;
        }
    // A path without a parent is copied as it is, so the output is usable even though the status
    // is an error.
    if (cut == WString::npos) {
        put(out, WString(path));
        return TLLIB_ERROR;
    }
    put(out, p.substr(0, keepSeparator ? cut + 1 : cut));
    return TLLIB_SUCCESS;
}

// Gives one folder name and not a path, and the path has to exist because its attributes decide
// the case. The folder c:\jobs\p1 and the file c:\jobs\p1\a.dgn both give p1.
int tlFile_getParentDirName(TChar* out, const TChar* path)
{
    if (!out || !path)
        return TLLIB_ERROR;
    WString p = withoutSep(unquoted(WString(path)));
    UInt32 attributes = 0;
    if (p.empty() || mdlFile_getAttributes(&attributes, p.c_str()) != SUCCESS)
        return TLLIB_ERROR;
    if (!(attributes & FILEATTR_DIRECTORY)) {
        Parts parts = parse(p);
        p = withoutSep(parts.dir);
        // A bare file name has no folder in its text, so the current working folder stands in for
        // it.
        if (p.empty()) {
            char cwd[4096];
            if (!::getcwd(cwd, sizeof cwd))
                return TLLIB_ERROR;
            p = mdlFile_fromSystemPath(cwd);
        }
    }
    // Stays 0 when there is no separator, and the whole text is then the name.
    size_t cut = 0;
    for (size_t i = p.size(); i-- > 0;)
        if (isSep(p[i])) {
            cut = i + 1;
            break;
        }
    put(out, p.substr(cut));
    return TLLIB_SUCCESS;
}

int tlFile_sanitiseName(TChar* out, const TChar* name, TChar replacement)
{
    if (!out || !name)
        return TLLIB_ERROR;
    std::vector<TChar> work(tlTChar_strlen(name) + 2);
    TChar repl[2] = {replacement, 0};
    int status = tlString_replaceChars(work.data(), name, u"\\/?%*:|\"<>. ", repl, false);
    if (!name[0])
        work[0] = 0;
    put(out, WString(work.data()));
    return status;
}

// The result points into the name itself. The characters are tried in the order of the list, so
// a|b:c gives the colon, although the bar comes first in the name.
TChar* tlFile_containsIllegalChars(const TChar* name)
{
    if (!name)
        return nullptr;
    for (const TChar* c = u"\\/:?%*\"<>|"; *c; ++c)
        if (TChar* hit = tlTChar_strchr(name, *c))
            return hit;
    return nullptr;
}

bool tlFile_nameIsValidForWindows(const TChar* name, TChar* message, int messageSize)
{
    if (!name)
        return false;
    // Writes the reason when a buffer was given and returns false, so that each test below can end
    // with one statement. The length passed on leaves room for the terminator.
    auto fail = [&](const TChar* format, auto... args) {
        if (message && messageSize > 0)
            tlTChar_snprintf(message, static_cast<size_t>(messageSize - 1), format, args...);
        return false;
    };
    size_t n = tlTChar_strlen(name);
    // Has to come first: the tests for the last character below read the unit before the end.
    if (n == 0)
        return fail(u"Windows file names cannot be empty.");
    if (n >= 256)
        return fail(u"Windows file names must be less than 256 characters.");
    if (TChar* bad = tlFile_containsIllegalChars(name))
        return fail(u"Windows file names cannot contain the character '%c'.", static_cast<int>(*bad));
    if (name[n - 1] == u' ')
        return fail(u"Windows file names cannot end with a space ' ' character.");
    if (name[n - 1] == u'.')
        return fail(u"Windows file names cannot end with a dot '.' character.");
    if (tlStringAsList_isMember(u"CON,PRN,AUX,NUL,COM1,COM2,COM3,COM4,COM5,COM6,COM7,COM8,COM9,LPT1,LPT2,LPT3,LPT4,"
                                u"LPT5,LPT6,LPT7,LPT8,LPT9",
                                name, u",", nullptr, true))
        return fail(u"Windows file names cannot match the reserved keyword: '%s'", name);
    return true;
}

// =====================================================================================
// tests and folders

bool tlFile_matchProperties(const TChar* spec, int attributes)
{
    if (!spec)
        return false;
    std::vector<findfileinfo> records;
    findFilesV(WString(spec), attributes, records);
    for (const findfileinfo& r : records)
        if (!isDotName(r.name))
            return true;
    return false;
}

// Goes through the finder, so macros in the path are expanded, and a pattern counts as existing
// when something matches it.
bool tlFile_exists(const TChar* path) { return tlFile_matchProperties(path, 0); }

bool tlFile_existsW(const WChar* path)
{
    if (!path)
        return false;
    // The path is cut to 255 units before the test, the same length that put allows for paths.
    WChar copy[256];
    tlString_copyNW(copy, path, 255);
    return tlFile_exists(copy);
}

bool tlFile_existsA(const char* path)
{
    if (!path)
        return false;
    TChar copy[256];
    tlString_copyN(copy, tlConv_fromNarrow(path).c_str(), 255);
    return tlFile_exists(copy);
}

bool tlFile_dirExists(const TChar* path)
{
    if (!path)
        return false;
    std::vector<findfileinfo> records;
    findFilesV(WString(path), FILEATTR_DIRECTORY, records);
    // The record's own attribute is tested as well, so a file that the search returned does not
    // pass for a folder.
    for (const findfileinfo& r : records)
        if (!isDotName(r.name) && isFolderRecord(r))
            return true;
    return false;
}

// Asks the host for the attributes of this one path. Unlike tlFile_dirExists it does not go
// through the finder, so the macro expansion there does not apply.
bool tlFile_pathIsDirectory(const TChar* path)
{
    UInt32 attributes = 0;
    return path && mdlFile_getAttributes(&attributes, path) == SUCCESS && (attributes & FILEATTR_DIRECTORY);
}

// Counts the folders directly inside, not those further down.
int tlFile_countSubDirs(const TChar* folder)
{
    if (!folder)
        return 0;
    std::vector<findfileinfo> records;
    findFilesV(build(WString(), withSep(W(folder)), u"*", WString()), FILEATTR_DIRECTORY, records);
    int count = 0;
    for (const findfileinfo& r : records)
        if (!isDotName(r.name) && isFolderRecord(r))
            ++count;
    return count;
}

int tlFile_mkdir(const TChar* folder)
{
    if (!folder || !folder[0])
        return TLLIB_ERROR;
    WString f = withoutSep(WString(folder));
    return kvWinAPI_makeDirectory(f.c_str());
}

int tlFile_ensurePathExists(const TChar* folder, bool create)
{
    if (!folder)
        return TLLIB_ERROR;
    if (tlFile_dirExists(folder))
        return TLLIB_SUCCESS;
    if (!create)
        return TLLIB_ERROR;
    // The folder was not there, so it is created, and the result is brought to this library's two
    // status values.
    WString f = withoutSep(WString(folder));
    return tlFile_mkdir(f.c_str()) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

int tlFile_VBAMakeDirectory(const TChar* folder)
{
    if (!folder || !folder[0])
        return TLLIB_ERROR;
    WString path = withoutSep(WString(folder));
    // The first pass creates the missing parents and the second then finds the parent there and
    // makes the folder. For c:\a\b with nothing there, the call for c:\a runs between the two
    // passes. A parent still missing after that is an error.
    for (int pass = 0; pass < 2; ++pass) {
        TChar parent[1024];
        WString p = path;
        // The parent as text: up to the last separator.
        size_t cut = WString::npos;
        for (size_t i = p.size(); i-- > 0;)
            if (isSep(p[i])) {
                cut = i;
                break;
            }
        if (cut == WString::npos)
            return TLLIB_ERROR;
        tlString_copyN(parent, p.substr(0, cut).c_str(), 1023);
        // A root such as c: or / is taken to exist and is not tested; this is also where the
        // recursion ends.
        bool parentIsRoot = cut == 0 || (parent[0] && parent[tlTChar_strlen(parent) - 1] == u':');
        if (parentIsRoot || tlFile_pathIsDirectory(parent)) {
            if (tlFile_pathIsDirectory(path.c_str()))
                return TLLIB_SUCCESS;
            std::string sys = sysPath(path);
            // An EEXIST for a folder means that someone else made it since the test above, which
            // is as good as having made it here.
            if (sys.empty() || ::mkdir(sys.c_str(), 0777) != 0)
                return errno == EEXIST && tlFile_pathIsDirectory(path.c_str()) ? TLLIB_SUCCESS : TLLIB_ERROR;
            return TLLIB_SUCCESS;
        }
        if (!parent[0])
            return TLLIB_ERROR;
        int status = tlFile_VBAMakeDirectory(parent);
        if (status != TLLIB_SUCCESS)
            return status;
    }
    return TLLIB_ERROR;
}

int tlFile_VBARemoveDirectory(const TChar* folder)
{
    if (!folder || !tlFile_pathIsDirectory(folder))
        return TLLIB_ERROR;
    return tlFile_removeDir(folder) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Removes an empty folder only, since rmdir refuses one with contents. A link to a folder is
// refused before that, so neither it nor its target is touched here.
int tlFile_removeDir(const TChar* folder)
{
    if (!folder)
        return -1;
    std::string sys = sysPath(W(folder));
    if (sys.empty())
        return -1;
    struct stat st;
    if (::lstat(sys.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return -1;
    return ::rmdir(sys.c_str()) == 0 ? 0 : -1;
}

int tlFile_rename(const TChar* oldPath, const TChar* newPath)
{
    if (!oldPath || !newPath)
        return -1;
    std::string from = sysPath(W(oldPath)), to = sysPath(W(newPath));
    if (from.empty() || to.empty())
        return -1;
    // On this platform a rename replaces an existing file of the new name and fails between two
    // file systems.
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}

bool tlFile_getInfo(const TChar* path, findfileinfo* info)
{
    if (!path || !info)
        return false;
    bool ok = true;
    WString p = expandMacros(W(path), ok);
    if (!ok)
        return false;
    if (p.size() > 1023)
        p.resize(1023);
    // Searched with the folder attribute so that folders are found too. When a pattern matches
    // more than one entry, the first record is the answer.
    std::vector<findfileinfo> records;
    if (findFilesV(p, FILEATTR_DIRECTORY, records) != TLLIB_SUCCESS || records.empty())
        return false;
    *info = records.front();
    return true;
}

// =====================================================================================
// streams

FILE* tlFile_fopen(const TChar* path, const TChar* mode)
{
    if (!path || !mode)
        return nullptr;
    return openStream(WString(path), WString(mode));
}

FILE* tlFile_wfopen(const WChar* path, const WChar* mode) { return tlFile_fopen(path, mode); }

FILE* tlFile_openCreate(const TChar* path, const TChar* mode)
{
    if (!path || !path[0] || !mode)
        return nullptr;
    Parts p = parse(WString(path));
    WString folder = build(p.dev, p.dir, WString(), WString());
    // The folder is created only when the path names one; a bare name goes to the current folder.
    // A failure here shows when the file is opened next.
    if (!p.dir.empty() && !tlFile_dirExists(folder.c_str()))
        tlFile_mkdir(withoutSep(folder).c_str());
    return openStream(WString(path), u"w");
}

FILE* tlFile_fopenWithRetry(const TChar* path, const TChar* mode)
{
    if (!path || !mode)
        return nullptr;
    for (;;) {
        if (FILE* f = tlFile_fopen(path, mode))
            return f;
        int answer = ask(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Warning,
                         u"WARNING: Couldn't write to output file:\n '%s'\n\nPlease check that you have the necessary "
                         u"privileges to write to this location, and that no other user has this file locked.\n\nDo "
                         u"you wish to retry?",
                         path);
        // An answer of 0 ends the loop as well, since a box that returns no button would otherwise
        // be opened again and again.
        if (answer == ACTIONBUTTON_CANCEL || answer == 0)
            return nullptr;
    }
}

int tlFile_fclose(FILE* stream)
{
    if (!stream)
        return EOF;
    // Has to come before the close: the C library may give the same address to the next stream it
    // opens, which would then inherit this one's text mode and encoding.
    unregisterStream(stream);
    return std::fclose(stream);
}

int tlFile_wfclose(FILE* stream) { return tlFile_fclose(stream); }

int tlFile_feof(FILE* stream) { return stream ? std::feof(stream) : 0; }

int tlFile_fflush(FILE* stream) { return stream ? std::fflush(stream) : 0; }

int tlFile_fgetc(FILE* stream) { return stream ? std::fgetc(stream) : 0; }

// Returns 0xFFFF at the end of the file, but 0 for a null stream. A low surrogate kept by the call
// before is delivered first, without reading.
int tlFile_fgetwc(FILE* stream)
{
    if (!stream)
        return 0;
    StreamInfo info = streamInfo(stream);
    if (info.pending >= 0) {
        setPending(stream, -1);
        return info.pending;
    }
    WChar units[2];
    long bytes = 0;
    int n = readCodePoint(stream, info, units, bytes);
    if (n == 0)
        return 0xFFFF;
    // The character takes two units but a call returns one, so the second is kept for the next
    // call.
    if (n == 2) {
        if (!isRegistered(stream))
            return 0xFFFD;  // no place to keep the second half
        setPending(stream, units[1]);
    }
    return units[0];
}

long tlFile_ftell(FILE* stream) { return stream ? std::ftell(stream) : 0; }

int tlFile_fseek(FILE* stream, long offset, int origin)
{
    if (!stream)
        return 0;
    // A surrogate half kept back belongs to the old position and would otherwise turn up in front
    // of the text at the new one.
    setPending(stream, -1);
    return std::fseek(stream, offset, origin);
}

int tlFile_rewind(FILE* stream)
{
    if (stream) {
        setPending(stream, -1);
        std::rewind(stream);
    }
    return 0;
}

// Moves bytes as they are: neither the line ends nor the encoding of the stream matter here, and a
// surrogate half waiting in the table is not delivered.
size_t tlFile_fread(void* buffer, size_t size, size_t count, FILE* stream)
{
    return (buffer && stream) ? std::fread(buffer, size, count, stream) : 0;
}

size_t tlFile_fwrite(const void* buffer, size_t size, size_t count, FILE* stream)
{
    return (buffer && stream) ? std::fwrite(buffer, size, count, stream) : 0;
}

TChar* tlFile_fgets(TChar* buffer, int count, FILE* stream)
{
    // The count includes the terminator. With a count of 1 there is no room for text and the
    // result is null, just as at the end of the file.
    if (!buffer || !stream || count <= 0)
        return nullptr;
    WString line;
    if (!readLine(stream, count - 1, line))
        return nullptr;
    std::memcpy(buffer, line.c_str(), (line.size() + 1) * sizeof(TChar));
    return buffer;
}

TChar* tlFile_readString(TChar* buffer, int size, FILE* stream, bool keep)
{
    if (!buffer || !stream || size <= 0)
        return nullptr;
    // The whole buffer is cleared first, so it holds an empty string when nothing could be read.
    std::memset(buffer, 0, static_cast<size_t>(size) * sizeof(TChar));
    WString line;
    if (!readLine(stream, size - 1, line))
        return nullptr;
    // The line feed is removed only when it was read. A line longer than the buffer has none yet,
    // and its rest comes with the next call.
    if (!keep && !line.empty() && line.back() == u'\n')
        line.pop_back();
    std::memcpy(buffer, line.c_str(), (line.size() + 1) * sizeof(TChar));
    return buffer;
}

WChar* tlFile_readWString(WChar* buffer, int size, FILE* stream, bool keep)
{
    return tlFile_readString(buffer, size, stream, keep);
}

char* tlFile_readStringA(char* buffer, int size, FILE* stream, bool keep)
{
    if (!buffer || !stream || size <= 0)
        return nullptr;
    std::memset(buffer, 0, static_cast<size_t>(size));
    if (!std::fgets(buffer, size, stream))
        return nullptr;
    size_t n = std::strlen(buffer);
    // fgets keeps a CR LF as it stands, so text mode folds it here: ab CR LF becomes ab LF.
    // Shortening n also lets the test below find the line feed.
    if (streamInfo(stream).text && n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
        buffer[n - 2] = '\n';
        buffer[--n] = 0;
    }
    if (!keep && n > 0 && buffer[n - 1] == '\n')
        buffer[n - 1] = 0;
    return buffer;
}

int tlFile_writeString(const TChar* text, FILE* stream, bool newline)
{
    if (!text || !stream)
        return -1;
    size_t n = tlTChar_strlen(text);
    // An empty text writes nothing, and no line end either.
    if (n == 0)
        return 0;
    int result = writeWide(stream, text, n);
    // A text that ends in CR LF gets no second line end, while one that ends in a line feed alone
    // does. On a text stream writeWide makes CR LF of the line feed written here.
    if (newline && !(n >= 2 && text[n - 2] == u'\r' && text[n - 1] == u'\n'))
        result = writeWide(stream, u"\n", 1);
    return result;
}

int tlFile_writeWString(const WChar* text, FILE* stream, bool newline)
{
    if (!text || !stream)
        return -1;
    size_t n = tlTChar_strlen(text);
    if (n == 0)
        return 0;
    int result = writeWide(stream, text, n);
    // Writes the CR itself, so a binary stream gets a full line end too. On a text stream
    // writeWide leaves the pair as it is, so nothing is doubled.
    if (newline && !(n >= 2 && text[n - 2] == u'\r' && text[n - 1] == u'\n'))
        result = writeWide(stream, u"\r\n", 2);
    return result;
}

// size is the number of units of text without the terminator, and the result is that of the write:
// 0 for success and not a count, also 0 when there is nothing to write.
int tlFile_vfprintfn(FILE* stream, const TChar* format, size_t size, va_list args)
{
    if (!stream || !format || size == 0)
        return 0;
    TChar fixed[1023];
    std::vector<TChar> heap;
    TChar* buffer = fixed;
    // The buffer on the stack holds 1022 units and a terminator; beyond that one is allocated with
    // the same extra unit.
    if (size > 1022) {
        heap.resize(size + 1);
        buffer = heap.data();
    }
    int n = tlTChar_vsnprintf(buffer, size, format, args);
    if (n <= 0)
        return 0;
    size_t len = tlTChar_strlen(buffer);
    if (len == 0)
        return 0;
    return writeWide(stream, buffer, len);
}

int tlFile_fprintf(FILE* stream, const TChar* format, ...)
{
    if (!stream || !format)
        return 0;
    va_list args, copy;
    va_start(args, format);
    // Measuring the length reads the arguments through, so it works on a copy and leaves the
    // original for the formatting.
    va_copy(copy, args);
    int length = tlTChar_vscprintf(format, copy);
    va_end(copy);
    int result = length > 0 ? tlFile_vfprintfn(stream, format, static_cast<size_t>(length), args) : 0;
    va_end(args);
    return result;
}

int tlFile_fprintfn(FILE* stream, size_t size, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    tlFile_vfprintfn(stream, format, size, args);
    va_end(args);
    return 0;
}

// Writes the 16-bit units as they are in memory, without the translation that the other print
// functions get from writeWide. The result is the number of units written.
int tlFile_wfprintf(FILE* stream, const TChar* format, ...)
{
    if (!stream || !format)
        return 0;
    TChar buffer[4096];
    va_list args;
    va_start(args, format);
    int n = tlTChar_vsnprintf(buffer, 4095, format, args);
    va_end(args);
    if (n < 0)
        return 0;
    size_t len = tlTChar_strlen(buffer);
    return static_cast<int>(std::fwrite(buffer, sizeof(TChar), len, stream));
}

// =====================================================================================
// lock files

namespace {

// The extension is replaced and not added to: plan.dgn is guarded by plan.lock, so files in one
// folder that differ only in their extension share a lock file.
WString lockPathOf(const TChar* guardedFile)
{
    Parts p = parse(W(guardedFile));
    return build(p.dev, p.dir, p.name, u"lock");
}

// Opens the lock file and takes its advisory lock: the open stream, null
// when another holds it (busy) or the file cannot be written.
FILE* takeLock(const WString& lockPath, bool& busy)
{
    busy = false;
    std::string sys = sysPath(lockPath);
    if (sys.empty())
        return nullptr;
    // Opened without truncating, since the file may be another holder's and its text is shown to
    // those who wait. It is emptied further down, once the lock is held.
    int fd = ::open(sys.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return nullptr;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    // The lock belongs to this open file, so it also conflicts with another opening in the same
    // process, and it lasts until the stream is closed.
    if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        ::close(fd);
        busy = true;
        return nullptr;
    }
    // The file may have been deleted as stale between the open and the lock.
    struct stat held, named;
    // A lock on a file whose name is gone would guard nothing that others can see. Comparing the
    // inode and the device of the open file with those of the name finds this out, and the caller
    // may then try again.
    if (::fstat(fd, &held) != 0 || ::stat(sys.c_str(), &named) != 0 || held.st_ino != named.st_ino ||
        held.st_dev != named.st_dev) {
        ::close(fd);
        busy = true;
        return nullptr;
    }
    if (::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    FILE* f = ::fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    // Registered as text so that the lines written into it end in CR LF.
    StreamInfo info;
    info.text = true;
    registerStream(f, info);
    return f;
}

}  // namespace

// Returns the open stream as the lock: the caller keeps it open for as long as the guarded file is
// in use and gives it to tlFile_deleteLockFile at the end. Null means that the lock was not
// obtained.
FILE* tlFile_createLockFile(const TChar* guardedFile, const TChar* user, const TChar* computer, bool prompt)
{
    if (!guardedFile)
        return nullptr;
    WString lockPath = lockPathOf(guardedFile);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        bool create = true;
        while (fileExists(lockPath)) {
            TChar holder[256], host[256], date[256];
            TLFILE_LOCKFILE_Status status = tlFile_checkLockFile(guardedFile, holder, host, date);
            // The lock file went away between the two calls, so the loop asks again whether it
            // exists.
            if (status == TLFILE_LOCKFILE_NONE)
                continue;
            int answer = 0;
            if (status == TLFILE_LOCKFILE_NO_ACCESS) {
                if (!prompt) {
                    create = false;
                    break;
                }
                answer =
                    ask(MSGBOX_OKCANCEL, MSGBOX_ICON_Question,
                        u"WARNING: The file:\n '%s'\nis currently locked by another user.\n\nDo you wish to retry?",
                        guardedFile);
            } else {
                // A lock file that can be read may have been left behind. deleteFile refuses while
                // someone holds its lock, so success shows that nobody does, and the way is free.
                if (removeImpl(lockPath, 0, false, nullptr, nullptr) == TLLIB_SUCCESS) {
                    create = true;
                    break;
                }
                if (!prompt) {
                    create = false;
                    break;
                }
                answer = ask(MSGBOX_INPUT_OKCANCEL, MSGBOX_ICON_Question,
                             u"WARNING: The file:\n '%s'\nis currently locked by:\n\nUser: %s\nOn computer: %s\nat: "
                             u"%s\n\nDo you wish to retry?",
                             guardedFile, holder, host, date);
            }
            if (answer == ACTIONBUTTON_CANCEL || answer == 0) {
                create = false;
                break;
            }
            // After OK the loop tests the file again, and this value counts only if it has gone by
            // then.
            create = answer == ACTIONBUTTON_OK;
        }
        if (!create)
            return nullptr;
        bool busy = false;
        FILE* f = takeLock(lockPath, busy);
        if (!f) {
            // Someone else took the lock after the tests above. Without prompting the call gives
            // up; with it, the next attempt starts over and can name the new holder.
            if (busy) {
                if (!prompt)
                    return nullptr;
                continue;  // taken meanwhile: ask again
            }
            if (prompt)
                ask(MSGBOX_ERROR, MSGBOX_ICON_Critical,
                    u"WARNING: Could not create lock file:\n '%s'\n\nCheck that the user has permission to write to "
                    u"this directory.",
                    guardedFile);
            return nullptr;
        }
        // Three lines in the order in which tlFile_checkLockFile reads them. It skips the labels
        // by their length, so labels and order must change in both places.
        TChar line[1100];
        tlTChar_snprintf(line, 1099, u"USER=%s\n", user ? user : u"<UNKNOWN>");
        tlFile_writeString(line, f, false);
        tlTChar_snprintf(line, 1099, u"COMPUTER=%s\n", computer ? computer : u"<UNKNOWN>");
        tlFile_writeString(line, f, false);
        tlTChar_snprintf(line, 1099, u"DATE=%s", tlMisc_getAsciiTime());
        tlFile_writeString(line, f, false);
        // The stream stays open, so without this the text would wait in the buffer and others
        // would find an empty file.
        std::fflush(f);
        return f;
    }
    return nullptr;
}

// Reads who holds the lock and then tests whether the file may be written. The outputs are cleared
// only once the file could be opened, so they hold nothing usable after a return before that.
TLFILE_LOCKFILE_Status tlFile_checkLockFile(const TChar* guardedFile, TChar* user, TChar* computer, TChar* date)
{
    if (!guardedFile)
        return TLFILE_LOCKFILE_NONE;
    WString lockPath = lockPathOf(guardedFile);
    FILE* f = tlFile_fopen(lockPath.c_str(), u"r");
    if (!f)
        return fileExists(lockPath) ? TLFILE_LOCKFILE_NO_ACCESS : TLFILE_LOCKFILE_NONE;
    for (TChar* out : {user, computer, date})
        if (out)
            out[0] = 0;
    TChar line[1024];
    struct
    {
        TChar* out;
        // Units to skip in front of the value: USER= has 5, COMPUTER= has 9 and DATE= has 5.
        size_t skip;
    } fields[3] = {{user, 5}, {computer, 9}, {date, 5}};
    for (auto& field : fields) {
        if (!tlFile_readString(line, 1024, f, false))
            break;
        size_t n = tlTChar_strlen(line);
        // A CR that was not followed by a line feed is still at the end of the line and does not
        // belong to the value.
        if (n > 0 && line[n - 1] == u'\r')
            line[--n] = 0;
        if (field.out && n > field.skip)
            tlString_copyN(field.out, line + field.skip, kPathLimit);
    }
    tlFile_fclose(f);
    std::string sys = sysPath(lockPath);
    // Opens the file to find out whether it may be written, without writing. The lock is advisory
    // and does not prevent this, and since it belongs to the holder's own open file, closing this
    // descriptor does not release it.
    int fd = sys.empty() ? -1 : ::open(sys.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return TLFILE_LOCKFILE_NO_ACCESS;
    ::close(fd);
    return TLFILE_LOCKFILE_READ;
}

int tlFile_deleteLockFile(FILE** stream, const TChar* guardedFile)
{
    if (!guardedFile)
        return TLLIB_ERROR;
    // The own stream has to be closed first, because the lock it holds would make deleteFile
    // refuse.
    if (stream && *stream) {
        tlFile_fclose(*stream);
        *stream = nullptr;
    }
    WString lockPath = lockPathOf(guardedFile);
    // Stays an error when there is no lock file to delete.
    int result = TLLIB_ERROR;
    while (fileExists(lockPath)) {
        std::string sys = sysPath(lockPath);
        if (!sys.empty() && deleteFile(sys)) {
            result = TLLIB_SUCCESS;
            break;
        }
        int answer =
            ask(MSGBOX_OKCANCEL, MSGBOX_ICON_Critical,
                u"WARNING: The lock file:\n '%s'\ncould not be deleted.\n\nDo you wish to retry?", lockPath.c_str());
        if (answer == ACTIONBUTTON_CANCEL || answer == 0)
            break;
    }
    return result;
}

// =====================================================================================
// temporary and unique names

int tlFile_getTemporaryFilename(TChar* out, const TChar* folderSpec, const TChar* extension)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    WString ext = (extension && extension[0]) ? WString(extension) : WString();
    WString folder;
    bool haveFolder = false;
    if (folderSpec && folderSpec[0]) {
        bool ok = true;
        WString spec = expandMacros(WString(folderSpec), ok);
        if (ok) {
            Parts p = parse(spec);
            folder = build(p.dev, p.dir, WString(), WString());
            // An extension in the folder text is used when none was given separately, and tmp when
            // there is neither.
            if (ext.empty())
                ext = p.ext;
            haveFolder = true;
        }
    }
    if (!haveFolder && !tempFolder(folder))
        return TLLIB_ERROR;
    if (ext.empty())
        ext = u"tmp";
    // A name is taken by creating its file exclusively, so two writers never
    // get the same name. When all 100 names are taken, the call fails and
    // deletes nothing: those files may be another session's work in progress
    // (TEMP may name a folder that others use too); sweeping them would lose it.
    for (int i = 0; i < 100; ++i) {
        TChar name[32];
        // Gives the names _TL_000 to _TL_099.
        tlTChar_sprintf(name, u"%s%03d", u"_TL_", i);
        WString path = build(WString(), folder, name, ext);
        std::string sys = sysPath(path);
        if (sys.empty())
            return TLLIB_ERROR;
        int fd = ::open(sys.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            put(out, path);
            return TLLIB_SUCCESS;
        }
        // Only a name already taken is worth another number; a missing folder or a lack of rights
        // would fail for the rest too.
        if (errno != EEXIST)
            return TLLIB_ERROR;
    }
    return TLLIB_ERROR;
}

int tlFile_getTemporaryFilenameW(WChar* out, const WChar* folderSpec, const WChar* extension)
{
    if (!out)
        return TLLIB_ERROR;
    WChar folder[256], ext[256], result[256];
    if (folderSpec)
        tlString_copyNW(folder, folderSpec, 255);
    if (extension)
        tlString_copyNW(ext, extension, 255);
    // Null is handed on as null, since it asks for the temporary folder or the default extension.
    int status = tlFile_getTemporaryFilename(result, folderSpec ? folder : nullptr, extension ? ext : nullptr);
    if (status == TLLIB_SUCCESS)
        tlString_copyNW(out, result, 255);
    return status;
}

int tlFile_getTemporaryFilenameA(char* out, const char* folderSpec, const char* extension)
{
    if (!out)
        return TLLIB_ERROR;
    WString folder = tlConv_fromNarrow(folderSpec), ext = tlConv_fromNarrow(extension);
    TChar result[256];
    int status =
        tlFile_getTemporaryFilename(result, folderSpec ? folder.c_str() : nullptr, extension ? ext.c_str() : nullptr);
    if (status == TLLIB_SUCCESS)
        tlConv_toNarrowN(out, kPathLimit + 1, result);
    return status;
}

// Builds a path in the temporary folder. With check and a file name the file is created, which
// empties an existing one; with check alone the folder is tested for write access.
int tlFile_getTempFolder(TChar* out, const TChar* fileName, const TChar* subFolder, bool check)
{
    if (!out)
        return TLLIB_ERROR;
    WString path;
    if (!tempFolder(path))
        return TLLIB_ERROR;
    if (subFolder && subFolder[0])
        path = withSep(path + WString(subFolder));
    if (fileName && fileName[0])
        path += fileName;
    put(out, path);
    if (!check)
        return TLLIB_SUCCESS;
    if (fileName && fileName[0]) {
        FILE* f = tlFile_openCreate(out, u"w");
        if (!f)
            return TLLIB_ERROR;
        tlFile_fclose(f);
        return TLLIB_SUCCESS;
    }
    std::string sys = sysPath(path);
    return !sys.empty() && ::access(sys.c_str(), W_OK) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// Finds the first name that the callback does not report as taken. For a.dgn the order is Copy of
// a.dgn, Copy (2) of a.dgn, Copy (3) of a.dgn.
int tlFile_getUniqueCopyFileName(TChar* out, const TChar* name, TLFILE_NameTakenFunc isTaken, void* userData)
{
    if (!out || !name || !isTaken)
        return TLLIB_ERROR;
    WString n(name);
    WString base = n;
    long counter = 1;
    WString candidate;
    bool known = false;
    // A name that is already a copy is tried as it stands, and its prefix comes off the base.
    // Otherwise the next name would read Copy (2) of Copy of.
    if (tlStringMatch_cmpPrefixNoCase(name, u"Copy of ") == 0) {
        base = n.substr(8);
        candidate = n;
        known = true;
    } else if (tlStringMatch_cmpPrefixNoCase(name, u"Copy (") == 0) {
        size_t i = 6;
        long number = 0;
        // The bound stops the digits before the number outgrows its type. A longer run of digits
        // then fails the test for the closing bracket, and the name is treated as an ordinary one.
        while (i < n.size() && n[i] >= u'0' && n[i] <= u'9' && number < 100000000)
            number = number * 10 + (n[i++] - u'0');
        // At least one digit is needed, and the 5 units of ") of " are skipped to reach the base.
        // Copy (3) of a therefore goes on with Copy (4) of a when it is taken.
        if (i > 6 && tlStringMatch_cmpPrefixNoCase(n.c_str() + i, u") of ") == 0) {
            counter = number;
            base = n.substr(i + 5);
            candidate = n;
            known = true;
        }
    }
    if (!known) {
        TChar buffer[300];
        tlTChar_snprintf(buffer, 299, u"Copy of %s", base.c_str());
        candidate = buffer;
    }
    // The text around the base takes at most 21 units with a ten-digit number, so 40 leave room
    // for it and the terminator.
    std::vector<TChar> buffer(base.size() + 40);
    while (isTaken(candidate.c_str(), userData)) {
        // The counter is printed as an int, so the search ends with an error before it would pass
        // that range.
        if (counter >= INT_MAX)
            return TLLIB_ERROR;
        ++counter;
        tlTChar_sprintf(buffer.data(), u"Copy (%d) of %s", static_cast<int>(counter), base.c_str());
        candidate = buffer.data();
    }
    put(out, candidate);
    return TLLIB_SUCCESS;
}

// =====================================================================================
// replacing a file whole

struct TLFILE_Replacement::State
{
    int file = -1;                // the temporary file created, open for reading and writing
    int folder = -1;              // the folder of the file and of the target
    bool folderReadable = false;  // opened for reading (it can be synced and listed)
    dev_t device = 0;             // the file created
    ino_t inode = 0;
    std::string name, targetName;  // in the folder
    WString path;                  // the temporary file's path, as the target was given
};

namespace {

// The temporary files of a target are named "<target>.tmp-" and six random
// letters and digits.
constexpr const char* kReplacementMark = ".tmp-";
constexpr size_t kReplacementRandom = 6;

// A name without a slash lies in the current folder, and /a lies in the root, where cutting at the
// slash would leave an empty text.
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t newFileModes(TLFILE_NewFileModes modes)
{
    if (modes == TLFILE_MODES_OWNER_ONLY)
        return S_IRUSR | S_IWUSR;
    // The process mask can be read only by setting it, so it is set to 0 and put back at once.
    // With a mask of 022 the result is 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A lock of the whole file by its open file description (kept while any of
// its descriptors is open): a writer holds its temporary file's, so that
// the sweep below never takes a file that is being written.
bool lockWhole(int fd, short type)
{
    struct flock fl;
    // A length of 0 reaches to the end of the file however far it grows, so the lock taken on the
    // empty file also covers what is written later.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

// True while the name in the folder is the file (not a link to it, not
// another file put there).
bool namesFile(int folder, const std::string& name, dev_t device, ino_t inode)
{
    struct stat named;
    // Asked before a name is deleted or renamed, so that a file put there by someone else under
    // the same name is left alone.
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == device &&
           named.st_ino == inode;
}

bool isReplacementName(const std::string& name, const std::string& targetName)
{
    std::string prefix = targetName + kReplacementMark;
    // The exact length and the letters and digits at the end keep other files apart whose names
    // merely start alike. For a.dgn, the name a.dgn.tmp-x1Y2z3 passes.
    if (name.size() != prefix.size() + kReplacementRandom || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// Removes the temporary files of the target that a writer left behind
// when it crashed: regular files, owner-only as they were created, that no
// writer holds. A file that cannot be opened is left to its owner.
void sweepAbandoned(int folder, const std::string& targetName)
{
    // fdopendir takes over its descriptor and closedir closes it, so it gets a duplicate; the
    // folder's own is still needed by the caller.
    int listing = ::dup(folder);
    DIR* entries = listing < 0 ? nullptr : ::fdopendir(listing);
    // A folder that was opened without the right to read it cannot be listed, and then nothing is
    // swept.
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return;
    }
    // The names are gathered before the first one is deleted, so the folder does not change while
    // it is being read.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries))
        if (isReplacementName(entry->d_name, targetName))
            names.push_back(entry->d_name);
    ::closedir(entries);
    for (const std::string& name : names) {
        // These flags keep the open from following a link, waiting for a pipe or taking over a
        // terminal, should the name belong to something other than a plain file.
        int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held;
        // The read lock is refused while a writer holds its write lock, and a descriptor opened
        // for reading cannot ask for more. The name is compared last, so what is deleted is the
        // file that passed the tests.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && (held.st_mode & 077) == 0 && lockWhole(fd, F_RDLCK) &&
            namesFile(folder, name, held.st_dev, held.st_ino))
            ::unlinkat(folder, name.c_str(), 0);
        ::close(fd);
    }
}

// Opens the folder: for reading when it may be read (then it can be synced
// and listed), else only as a place to name files in.
int openFolder(const std::string& folder, bool& readable)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    readable = fd >= 0;
    // O_PATH does without the right to read: files can be created and renamed relative to such a
    // descriptor, but it cannot be synced, which readable tells the others.
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return fd;
}

// Creates the file under a new random name: its descriptor, -1 on failure.
int createRandomName(int folder, const std::string& targetName, std::string& name)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kReplacementRandom];
        // Fewer bytes than asked for count as a failure, so the name is not built from unset
        // bytes.
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        name = targetName + kReplacementMark;
        // The terminator is left out of the size, so the remainder picks one of the 62 letters and
        // digits.
        for (unsigned char byte : random)
            name += kLetters[byte % (sizeof kLetters - 1)];
        int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        // O_EXCL fails with EEXIST for a name in use, and a new one is drawn. An error of another
        // kind would not go away with another name.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Closes the descriptors; an uncommitted file is removed while its name
// still refers to it.
void release(TLFILE_Replacement::State& s)
{
    // After a commit the file is -1, so the renamed file is not touched here. In other cases the
    // name is checked first, then removed, then the file is closed, which keeps its lock until the
    // name is gone.
    if (s.file >= 0) {
        if (namesFile(s.folder, s.name, s.device, s.inode))
            ::unlinkat(s.folder, s.name.c_str(), 0);
        ::close(s.file);
    }
    if (s.folder >= 0)
        ::close(s.folder);
    // Back to the first state, so the object can serve again and a second release does nothing.
    s = TLFILE_Replacement::State{};
}

int createReplacementFile(TLFILE_Replacement::State& s, const TChar* target)
{
    // An object holds one replacement at a time; a second one needs the first to be committed or
    // given up.
    if (s.file >= 0 || !target || !target[0])
        return TLLIB_ERROR;
    std::string sys = sysPath(WString(target));
    // A path that ends in a slash names a folder, and there is no file name to put in place.
    if (sys.empty() || sys.back() == '/')
        return TLLIB_ERROR;
    s.targetName = nameOf(sys);
    s.folder = openFolder(folderOf(sys), s.folderReadable);
    if (s.folder < 0) {
        release(s);
        return TLLIB_ERROR;
    }
    // Left-over files are cleared before the new one is created, so the sweep does not meet it.
    sweepAbandoned(s.folder, s.targetName);
    s.file = createRandomName(s.folder, s.targetName, s.name);
    struct stat created;
    if (s.file < 0 || ::fstat(s.file, &created) != 0) {
        release(s);
        return TLLIB_ERROR;
    }
    // Kept to recognise the file later, since its name could come to refer to another one.
    s.device = created.st_dev;
    s.inode = created.st_ino;
    // A sweep that opened the file before this lock may still take it:
    // the commit then finds the name gone and fails.
    lockWhole(s.file, F_WRLCK);
    // The random part is ASCII: it is the same in the wide path.
    s.path = WString(target) + tlConv_fromNarrow(s.name.substr(s.targetName.size()).c_str());
    return TLLIB_SUCCESS;
}

// Syncs the folder after the rename: the rename is kept only once the
// folder's entry is on the disk. Where a folder cannot be synced at all (a
// file system that does not do it, a folder that may be written but not
// read) the rename stands as it is; an error of the disk is a failure.
int syncFolder(const TLFILE_Replacement::State& s)
{
    if (!s.folderReadable || ::fsync(s.folder) == 0)
        return TLLIB_SUCCESS;
    for (int unsupported : {EINVAL, ENOTSUP, EACCES, EROFS})
        if (errno == unsupported)
            return TLLIB_SUCCESS;
    return TLLIB_ERROR;
}

}  // namespace

// The state is allocated here because its type is complete only in this source file.
TLFILE_Replacement::TLFILE_Replacement() : m_state(std::make_unique<State>()) {}

// A replacement that was not committed is given up: its temporary file is deleted and the target
// stays as it was.
TLFILE_Replacement::~TLFILE_Replacement() { release(*m_state); }

const TChar* TLFILE_Replacement::path() const { return m_state->path.c_str(); }

int tlFile_createReplacement(TLFILE_Replacement& replacement, const TChar* target)
{
    return createReplacementFile(replacement.state(), target);
}

FILE* tlFile_openReplacement(TLFILE_Replacement& replacement, const TChar* target)
{
    TLFILE_Replacement::State& s = replacement.state();
    if (createReplacementFile(s, target) != TLLIB_SUCCESS)
        return nullptr;
    // The stream gets a descriptor of its own, so the caller can close it while the other stays
    // for the sync and the modes at the commit. Both share one open file, so the lock lasts too.
    // The stream must be flushed or closed before the commit, which syncs only what has reached
    // the file.
    int own = ::fcntl(s.file, F_DUPFD_CLOEXEC, 0);
    FILE* stream = own < 0 ? nullptr : ::fdopen(own, "wb");
    if (!stream) {
        if (own >= 0)
            ::close(own);
        release(s);
    }
    return stream;
}

// Puts the new file in the target's place by a rename, so that others see either the old contents
// or the new ones, not a part. After a failure before the rename the temporary file is gone and
// the target unchanged.
int tlFile_commitReplacement(TLFILE_Replacement& replacement, TLFILE_NewFileModes modes)
{
    TLFILE_Replacement::State& s = replacement.state();
    if (s.file < 0)
        return TLLIB_ERROR;
    struct stat old;
    // An existing target passes its permission bits on to the new file; modes matters only when
    // there was none.
    mode_t wanted =
        ::fstatat(s.folder, s.targetName.c_str(), &old, 0) == 0 ? (old.st_mode & 07777) : newFileModes(modes);
    // The order counts. The data must be on the disk before the name points to it, or a crash
    // could leave the target empty, and the modes are set while the file still has its temporary
    // name.
    bool done = ::fsync(s.file) == 0 && ::fchmod(s.file, wanted) == 0 &&
                namesFile(s.folder, s.name, s.device, s.inode) &&
                ::renameat(s.folder, s.name.c_str(), s.folder, s.targetName.c_str()) == 0;
    if (!done) {
        release(s);
        return TLLIB_ERROR;
    }
    ::close(s.file);
    // Tells release that no temporary file is left. The name was used up by the rename.
    s.file = -1;
    // An error from here means that the target already has its new contents but that the rename
    // may not outlast a crash.
    int synced = syncFolder(s);
    release(s);
    return synced;
}

int tlFile_replaceContents(const TChar* target, const void* bytes, size_t count, TLFILE_NewFileModes modes)
{
    // Null bytes are allowed together with a count of 0, which makes the target an empty file.
    if (!target || (!bytes && count > 0))
        return TLLIB_ERROR;
    // Each early return below leaves it uncommitted, and its destructor then removes the temporary
    // file.
    TLFILE_Replacement replacement;
    if (tlFile_createReplacement(replacement, target) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    int fd = replacement.state().file;
    const char* next = static_cast<const char*>(bytes);
    size_t left = count;
    // A write may take fewer bytes than offered, so it is repeated for the rest; one interrupted
    // by a signal before it wrote anything is simply repeated.
    while (left > 0) {
        ssize_t n = ::write(fd, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return TLLIB_ERROR;
        next += n;
        left -= static_cast<size_t>(n);
    }
    return tlFile_commitReplacement(replacement, modes);
}

// =====================================================================================
// deleting and copying

int tlFile_remove(const TChar* spec, int attributes, bool prompt, int* filesDeleted, int* foldersDeleted)
{
    if (!spec)
        return TLLIB_ERROR;
    // The two counters are added to and not set, so the caller starts them at 0 or gathers several
    // calls in them.
    return removeImpl(WString(spec), attributes, prompt, filesDeleted, foldersDeleted);
}

int tlFile_copyExt(const TChar* destination, const TChar* source, int attributes, bool prompt, int* filesCopied,
                   int* foldersCreated, int* abandoned)
{
    if (!destination || !source)
        return TLLIB_ERROR;
    // These counters are likewise added to. Null is allowed for each of them.
    CopyCounters counters{filesCopied, foldersCreated, abandoned};
    return copyImpl(WString(destination), WString(source), attributes, prompt, counters, false, false, 0);
}

int tlFile_copy(const TChar* destination, const TChar* source, int attributes, bool prompt)
{
    return tlFile_copyExt(destination, source, attributes, prompt, nullptr, nullptr, nullptr);
}

// =====================================================================================
// finding

int tlFile_find(TChar* out, const TChar* name, const TChar* searchPath, const TChar* defaultExtension)
{
    if (!name)
        return TLLIB_ERROR;
    // Taken from the name before its macros are expanded, and only when no default was given.
    WString ext = (defaultExtension && defaultExtension[0]) ? WString(defaultExtension) : parse(W(name)).ext;
    bool ok = true;
    WString n = expandMacros(W(name), ok);
    if (!ok)
        return TLLIB_ERROR;
    WString search = W(searchPath);
    if (tlConfig_stringHasMacro(search.c_str()))
        search = expandMacros(search, ok);
    WString found;
    // A missing search path is passed on as null and not as an empty text.
    int status = mdlFile_find(&found, n.c_str(), searchPath ? search.c_str() : nullptr, ext.c_str());
    if (status == SUCCESS) {
        put(out, found);
        return TLLIB_SUCCESS;
    }
    // A folder is accepted as the result only when no default extension shows that a file is
    // wanted.
    if (!(defaultExtension && defaultExtension[0]) && tlFile_pathIsDirectory(n.c_str())) {
        put(out, n);
        return TLLIB_SUCCESS;
    }
    return status == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// The array belongs to the caller, who may also pass null for it and get the count alone.
int tlFile_findFiles(findfileinfo** records, int* count, const TChar* spec, int attributes)
{
    if (records)
        *records = nullptr;
    if (!count || !spec)
        return TLLIB_ERROR;
    *count = 0;
    std::vector<findfileinfo> found;
    int status = findFilesV(WString(spec), attributes, found);
    if (giveRecords(found, records, count) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    return status;
}

int tlFile_findFilesExt(findfileinfo** records, TChar*** origins, int* count, const TChar* specList,
                        const TChar* defaultPath, int attributes)
{
    if (records)
        *records = nullptr;
    if (origins)
        *origins = nullptr;
    if (!count)
        return TLLIB_ERROR;
    *count = 0;
    std::vector<findfileinfo> found;
    std::vector<WString> from;
    WString def = W(defaultPath);
    int status = findExtV(W(specList), defaultPath ? &def : nullptr, attributes, found, from, 0);
    if (giveRecords(found, records, count) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    if (origins && !from.empty()) {
        // One origin for each record, at the same index. If one cannot be added, the whole array
        // is freed, since a shorter one would no longer match the records, and the call goes on
        // without origins.
        for (const WString& o : from)
            if (tlStringDynamic_arrayAdd(origins, o.c_str()) != TLLIB_SUCCESS) {
                tlStringDynamic_arrayFree(origins);
                break;
            }
    }
    // An empty result is an error here even when the search itself reported success.
    return found.empty() ? (status == TLLIB_SUCCESS ? TLLIB_ERROR : status) : TLLIB_SUCCESS;
}

// Finds a file whose path was shortened with dots: each ... becomes an asterisk, so
// c:\jobs\...\a.dgn is searched as c:\jobs\*\a.dgn. Matches are then checked against the parts
// that were not shortened.
int tlFile_findByCompactedPath(TChar* out, const TChar* shortenedPath)
{
    if (!out || !shortenedPath)
        return TLLIB_ERROR;
    WString shortened(shortenedPath);
    Parts p = parse(shortened);
    if (p.dev.empty()) {
        bool network = p.dir.size() >= 2 && isSep(p.dir[0]) && isSep(p.dir[1]);
        if (network) {
            size_t end = 2;
            while (end < p.dir.size() && !isSep(p.dir[end]))
                ++end;
            WString server = p.dir.substr(0, end);
            struct stat st;
            std::string sys;
            // The server is looked up on its own first, and the search is not started when it has
            // no name or cannot be reached.
            if (end == 2 || mdlFile_getSystemPath(sys, server.c_str()) != SUCCESS || ::stat(sys.c_str(), &st) != 0)
                return TLLIB_ERROR;
        } else if (!(p.dir.size() >= 1 && p.dir[0] == u'/')) {
            // Only absolute paths are searched: a device, a network path, or
            // the root of this system's single tree.
            return TLLIB_ERROR;
        }
    }
    bool dirShort = p.dir.find(u"...") != WString::npos;
    bool nameShort = p.name.find(u"...") != WString::npos;
    bool extShort = p.ext.find(u"...") != WString::npos;
    WString pattern;
    for (size_t i = 0; i < shortened.size();) {
        if (shortened.compare(i, 3, u"...") == 0) {
            pattern += u'*';
            i += 3;
        } else {
            pattern += shortened[i++];
        }
    }
    std::vector<findfileinfo> records;
    std::vector<WString> origins;
    findExtV(pattern, nullptr, 0, records, origins, 0);
    for (size_t i = records.size(); i-- > 0;) {
        Parts r = parse(WString(records[i].name));
        // The finder may match more freely, so a part that was written out in full has to agree
        // exactly, case included.
        if (!nameShort && r.name != p.name)
            continue;
        if (!extShort && r.ext != p.ext)
            continue;
        WString candidate;
        // For a shortened folder the real one is known only from the record's origin; otherwise
        // the folder given is already right.
        if (dirShort) {
            Parts o = parse(origins[i]);
            candidate = build(o.dev, o.dir, records[i].name, WString());
        } else {
            candidate = build(p.dev, p.dir, records[i].name, WString());
        }
        if (fileExists(candidate)) {
            put(out, candidate);
            return TLLIB_SUCCESS;
        }
    }
    return TLLIB_ERROR;
}

// Gives the file name alone when a folder of the search path holds this very file. Otherwise the
// full path is written along with an error status, so the output can be used in both cases.
int tlFile_getShortestPath(TChar* out, const TChar* fullPath, const TChar* searchPath)
{
    if (!out || !fullPath)
        return TLLIB_ERROR;
    WString full(fullPath);
    Parts p = parse(full);
    WString fileName = build(WString(), WString(), p.name, p.ext);
    if (searchPath) {
        bool ok = true;
        WString value = expandMacros(W(searchPath), ok);
        auto normal = [](WString s) {
            for (auto& c : s)
                if (c == u'/')
                    c = u'\\';
            return s;
        };
        for (const WString& folder : splitList(value)) {
            WString candidate = build(WString(), folder, fileName, WString());
            if (tlFile_exists(candidate.c_str()) &&
                tlStringMatch_cmpNoCase(normal(candidate).c_str(), normal(full).c_str()) == 0) {
                put(out, fileName);
                return TLLIB_SUCCESS;
            }
        }
    }
    put(out, full);
    return TLLIB_ERROR;
}

int tlFile_findRelativePathByVariable(TChar* relativePath, TChar* folder, const TChar* fullPath, const TChar* variable,
                                      bool mustExist)
{
    if (!relativePath || !fullPath || !variable)
        return TLLIB_ERROR;
    WString full(fullPath);
    // The full path is the answer until something shorter is found, so the output is also filled
    // when the call fails.
    put(relativePath, full);
    TChar* value = tlConfig_getExpandedCfgVar(variable);
    if (!value)
        return TLLIB_ERROR;
    WString v(value);
    tlConfig_free(value);
    WString best, bestFolder;
    bool found = false;
    for (const WString& f : splitList(v, kPathLimit)) {
        if (mustExist && !tlFile_dirExists(f.c_str()))
            continue;
        WString rel;
        // A result equal to the full path means that no relative form exists for this folder.
        if (mdlFile_findRelativePath(&rel, full.c_str(), f.c_str()) != SUCCESS || rel == full)
            continue;
        // The shortest form wins, and of two equally short ones the folder named first in the
        // list.
        if (!found || rel.size() < best.size()) {
            best = rel;
            bestFolder = f;
            found = true;
        }
    }
    if (!found)
        return TLLIB_ERROR;
    put(relativePath, best);
    put(folder, bestFolder);
    return TLLIB_SUCCESS;
}

int tlFile_resolveRelativePathByVariable(TChar* fullPath, TChar* folder, const TChar* relativePath,
                                         const TChar* variable)
{
    if (!fullPath || !relativePath || !variable)
        return TLLIB_ERROR;
    TChar* value = tlConfig_getExpandedCfgVar(variable);
    if (!value)
        return TLLIB_ERROR;
    WString v(value);
    tlConfig_free(value);
    // The folders are tried in their order in the list and the first that holds the file wins.
    // When none does, the outputs are left as they were.
    for (const WString& f : splitList(v, kPathLimit)) {
        if (!tlFile_dirExists(f.c_str()))
            continue;
        TChar resolved[256];
        if (tlFile_resolveRelativePath(resolved, 256, relativePath, f.c_str()) != TLLIB_SUCCESS)
            continue;
        if (tlFile_exists(resolved)) {
            put(fullPath, WString(resolved));
            put(folder, f);
            return TLLIB_SUCCESS;
        }
    }
    return TLLIB_ERROR;
}

int tlFile_resolveRelativePath(TChar* out, int size, const TChar* relativePath, const TChar* folder)
{
    if (!out || !relativePath || !folder || size <= 0)
        return TLLIB_ERROR;
    WString result;
    int status = mdlFile_resolveRelativePath(&result, relativePath, folder);
    if (status == SUCCESS)
        put(out, result, size - 1);
    return status;
}

// Picks the record with the highest number at the end of its name and returns a pointer into the
// caller's array. The first record is the choice until a better one comes, even if its own name
// does not fit the pattern.
findfileinfo* tlFile_findHighestNumberFileInfo(findfileinfo* records, const TChar* spec, int count)
{
    if (!records || count <= 0)
        return nullptr;
    WString specName = spec ? parse(WString(spec)).name : WString();
    const TChar* wild = tlStringMatch_findFirstWildCard(specName.c_str(), TLSTRING_WILDCARD_LEVEL_FILENAME);
    // The number is expected where the pattern has its wildcard: for plan*.dgn that is position 4,
    // so plan12 takes part and planA does not.
    size_t pos = wild ? static_cast<size_t>(wild - specName.c_str()) : 0;
    auto nameOf = [](const findfileinfo& r) { return parse(WString(r.name)).name; };
    auto lastNumber = [](const WString& name, int digits) {
        // Takes that many units from the end of the name, or the whole name when it is shorter.
        size_t from = name.size() > static_cast<size_t>(digits) ? name.size() - static_cast<size_t>(digits) : 0;
        return tlTChar_atoi64(name.c_str() + from);
    };
    findfileinfo* choice = &records[0];
    WString choiceName = nameOf(*choice);
    int choiceDigits = tlString_countTrailingDigits(choiceName.c_str());
    for (int i = 0; i < count; ++i) {
        WString n = nameOf(records[i]);
        if (n.size() <= pos || !tlStringMatch_isNumeric(n.c_str() + pos, true, false, false))
            continue;
        int digits = tlString_countTrailingDigits(n.c_str());
        // More digits at the end win outright, so a10 beats a9. With the same number of digits the
        // values are compared, so plan010 beats plan009.
        bool better = digits > choiceDigits ||
                      (digits <= choiceDigits && lastNumber(n, choiceDigits) > lastNumber(choiceName, choiceDigits));
        if (better) {
            choice = &records[i];
            choiceName = n;
            choiceDigits = digits;
        }
    }
    return choice;
}

findfileinfo* tlFile_findOldestFileInfo(findfileinfo* records, int count)
{
    if (!records || count <= 0)
        return nullptr;
    findfileinfo* oldest = &records[0];
    for (int i = 1; i < count; ++i)
        if (records[i].date < oldest->date || (records[i].date == oldest->date && records[i].time < oldest->time))
            oldest = &records[i];
    return oldest;
}

// =====================================================================================
// CAD files

int tlFile_getCADFileType(const TChar* path, int* kind, int* version, bool* is3D)
{
    if (kind)
        *kind = 0;
    if (version)
        *version = 0;
    if (is3D)
        *is3D = false;
    if (!path)
        return TLLIB_ERROR;
    FILE* f = tlFile_fopen(path, u"rb");
    if (!f)
        return TLLIB_ERROR;
    // The longest element accepted below has 767 words, so 4 + 1534 = 1538 bytes fit. The zeroes
    // stand in for whatever a short file does not fill.
    unsigned char buffer[1544];
    std::memset(buffer, 0, sizeof buffer);
    int status = TLLIB_ERROR;
    // The first four bytes choose the case, and further bytes are read only where a case needs
    // them.
    if (std::fread(buffer, 1, 4, f) == 4) {
        auto setKind = [&](int k, int v) {
            if (kind)
                *kind = k;
            if (version)
                *version = v;
        };
        if (buffer[0] == 0xD0 && buffer[1] == 0xCF && buffer[2] == 0x11 && buffer[3] == 0xE0) {
            std::string narrow = tlConv_toNarrow(WString(path));
            if (kvFile_isV8Dgn(narrow.c_str()) == 1) {
                setKind(1, 8);
                status = TLLIB_SUCCESS;
            }
        } else if (std::memcmp(buffer, "AC10", 4) == 0) {
            status = TLLIB_SUCCESS;
            int v = 0;
            if (std::fread(buffer + 4, 1, 2, f) == 2) {
                char digits[3] = {static_cast<char>(buffer[4]), static_cast<char>(buffer[5]), 0};
                v = std::atoi(digits);
            }
            // Values below 15 are reported as 15 and those above 21 as 22. In between, 15, 18 and
            // 21 stay and the others give 0: 24 gives 22, and 16 gives 0.
            setKind(2, v < 15 ? 15 : v > 21 ? 22 : (v == 15 || v == 18 || v == 21) ? v : 0);
        } else if (buffer[0] == 0x20 && buffer[1] == 0x20 && buffer[2] == 0x30 &&
                   (buffer[3] == 0x0D || buffer[3] == 0x0A)) {
            setKind(3, 0);
            status = TLLIB_SUCCESS;
        } else {
            int type = buffer[1] & 0x7F;
            // The length is a signed 16-bit value stored low byte first, so a set top bit makes it
            // negative and the range test refuses it.
            int words = static_cast<int16_t>(buffer[2] | (buffer[3] << 8));
            if ((type == 9 || type == 5) && words >= 1 && words <= 767) {
                // Set before the rest is read, so a file that ends too early still reports kind
                // and version, with an error status.
                setKind(type == 9 ? 1 : 4, 7);
                size_t want = static_cast<size_t>(words) * 2;
                if (std::fread(buffer + 4, 1, want, f) == want) {
                    status = TLLIB_SUCCESS;
                    if (is3D)
                        *is3D = type == 9 ? (buffer[1214] & 0x40) != 0 : (buffer[0] & 0x7F) > 64;
                }
            }
        }
    }
    tlFile_fclose(f);
    return status;
}

// Reads from the stream's current position and leaves it behind the bytes read, so the caller goes
// back itself if it needs the start again.
int tlFile_checkDesignFile(FILE* stream, bool* is3D, int* kind)
{
    if (!stream)
        return TLLIB_ERROR;
    unsigned char head[28];
    if (std::fread(head, 1, 28, stream) != 28)
        return TLLIB_ERROR;
    int count = static_cast<int16_t>(head[2] | (head[3] << 8));
    if (count < 1 || count > 768)
        return TLLIB_ERROR;
    if (head[1] == 9) {
        // With the 28 bytes of the head this makes 1214, so the next byte read is the one that
        // tlFile_getCADFileType tests at index 1214.
        std::vector<unsigned char> rest(1186);
        unsigned char flags = 0;
        if (std::fread(rest.data(), 1, rest.size(), stream) != rest.size() || std::fread(&flags, 1, 1, stream) != 1)
            return TLLIB_ERROR;
        if (kind)
            *kind = 1;
        if (is3D)
            *is3D = tlMath_extractBitsFromByte(flags, 6, 6) != 0;
        return TLLIB_SUCCESS;
    }
    if (head[1] == 5 && head[0] == 8) {
        std::vector<unsigned char> words(static_cast<size_t>(count) * 2);
        if (std::fread(words.data(), 1, words.size(), stream) != words.size())
            return TLLIB_ERROR;
        if (kind)
            *kind = 2;
        if (is3D)
            *is3D = tlMath_extractBitsFromByte(words[0], 6, 6) != 0;
        return TLLIB_SUCCESS;
    }
    return TLLIB_ERROR;
}

bool tlFile_isAutoCADVersionSupported(int kind, int version)
{
    return (kind == 2 || kind == 3) && (version == 15 || version == 18 || version == 21);
}

bool tlFile_canAttachCellLibrary(const TChar* fileName)
{
    if (!fileName)
        return false;
    TChar path[256];
    // The name is looked up along MS_CELL, with .CEL as the default extension, and the file found
    // is the one judged.
    if (tlFile_find(path, fileName, u"MS_CELL", u".CEL") != TLLIB_SUCCESS)
        return false;
    int kind = 0, version = 0;
    if (tlFile_getCADFileType(path, &kind, &version, nullptr) != TLLIB_SUCCESS)
        return false;
    if (kind == 1 || kind == 4)
        return true;
    return (kind == 2 || kind == 3) && tlFile_isAutoCADVersionSupported(kind, version);
}

bool tlFile_validDesignFile(const TChar* path, bool* is3D, int flag) { return path && mdlFile_validDesignFile(path); }

int tlFile_getFileCreationTime(const TChar* path, int* year, int* month, int* day, int* hour, int* minute, int* second,
                               int* millisecond)
{
    int values[7] = {0, 0, 0, 0, 0, 0, 0};  // hour, minute, second, ms, day, month, year
    int result = 0;
    if (path) {
        char text[1024] = "";
        std::string narrow = tlConv_toNarrow(WString(path));
        if (histo_getV8Prop(narrow.c_str(), "Created", text) == 1) {
            // With the colons and slashes turned to blanks one format reads the whole text:
            // 10:20:30:0 1/2/2003 gives seven numbers, the year last.
            for (char* c = text; *c; ++c)
                if (*c == ':' || *c == '/')
                    *c = ' ';
            int read = std::sscanf(text, "%d %d %d %d %d %d %d", &values[0], &values[1], &values[2], &values[3],
                                   &values[4], &values[5], &values[6]);
            // Fewer than seven numbers count as none. The values already read are cleared, so the
            // outputs do not show half a date.
            if (read == 7)
                result = 1;
            else
                std::memset(values, 0, sizeof values);
        }
    }
    // Lists the outputs in the order of the values above. The parameters come in another order, so
    // the two lists must be changed together.
    int* outs[7] = {hour, minute, second, millisecond, day, month, year};
    for (int i = 0; i < 7; ++i)
        if (outs[i])
            *outs[i] = values[i];
    return result;
}

int tlFile_readColourTableToRGBArray(byte* rgb, const TChar* path)
{
    if (!rgb || !path)
        return TLLIB_ERROR;
    FILE* f = tlFile_fopen(path, u"rb");
    if (!f)
        return TLLIB_ERROR;
    int status = TLLIB_SUCCESS;
    // The caller's array must hold 256 x 3 = 768 bytes. A file that ends early gives an error,
    // with the colours before that already stored.
    for (int i = 0; i < 256; ++i)
        if (std::fread(rgb + i * 3, 1, 3, f) != 3) {
            status = TLLIB_ERROR;
            break;
        }
    tlFile_fclose(f);
    return status;
}

int tlFile_attachColourTable(const TChar* path)
{
    if (!path)
        return TLLIB_ERROR;
    // Zeroed: a file of 766 or 767 bytes leaves the rest of colour 255 unread.
    byte table[768] = {};
    std::string narrow = tlConv_toNarrow(WString(path));
    int status = msapiFile_readColourTableToRGBArray(table, narrow.c_str());
    if (status != TLLIB_SUCCESS)
        return status;
    TChar name[256] = u"";
    // The table is attached under the file's name without folder and extension.
    tlFile_parseName(path, nullptr, nullptr, name, nullptr);
    return mdlColor_attachColorTable(table, name) == SUCCESS ? TLLIB_SUCCESS : TLLIB_ERROR;
}

// =====================================================================================
// waiting

int tlFile_waitForCreation(const TChar* path, int timeoutTicks)
{
    if (!path)
        return TLLIB_ERROR;
    UInt32 start = mdlSystem_getTicks();
    for (;;) {
        if (tlFile_exists(path))
            return TLLIB_SUCCESS;
        // The unsigned difference stays right when the tick counter wraps: from FFFFFFF0 to 10
        // (hex) it is 32. The file is looked for before the time is checked, so a timeout of 0
        // still tests once.
        if (static_cast<int>(mdlSystem_getTicks() - start) >= timeoutTicks)
            return TLLIB_ERROR;
        mdlSystem_pauseTicks(12);
        // Lets waiting messages through, so that the program does not stand still while it waits.
        tlSystem_pumpMessages();
    }
}

int tlFile_waitForChange(const TChar* path, int timeoutTicks)
{
    if (!path)
        return TLLIB_ERROR;
    MdlFileWatchList* list = mdlFile_createWatchList();
    if (!list)
        return TLLIB_ERROR;
    int index = mdlFile_addWatchedFile(list, path);
    int result = TLLIB_ERROR;
    if (index >= 0) {
        UInt32 start = mdlSystem_getTicks();
        for (;;) {
            int changed[16];
            int n = mdlFile_getWatchedFileChanges(list, changed, 16);
            // A negative number is a failure of the watch and ends the wait like a change does,
            // but the loop below then does not run and the result stays an error.
            if (n != 0) {
                for (int i = 0; i < n && i < 16; ++i)
                    if (changed[i] == index)
                        result = TLLIB_SUCCESS;
                break;
            }
            if (static_cast<int>(mdlSystem_getTicks() - start) >= timeoutTicks)
                break;
            mdlSystem_pauseTicks(12);
        }
    }
    // Reached on every way out once the list exists, so the list is freed after a timeout and
    // after a failed add as well.
    mdlFile_freeWatchList(list);
    return result;
}

// =====================================================================================
// programs

int tlFile_launchApplication(const TChar* target, const TChar* arguments, int useConsole, int wait, int unused,
                             void* parentWindow, TChar* errorText)
{
    if (!target)
        return TLLIB_ERROR;
    WString program = unquoted(WString(target));
    int error = 0;
    UInt32 attributes = 0;
    // An existing file that is no program is opened as a document, and the arguments are not used
    // for it. Anything else is started, including a bare name that is no file here.
    if (!msProcess_isProgram(program.c_str()) && !program.empty() &&
        mdlFile_getAttributes(&attributes, program.c_str()) == SUCCESS) {
        error = msProcess_openDocument(program.c_str(), wait != 0, nullptr);
    } else {
        std::vector<WString> args;
        msProcess_splitCommandLine(args, arguments);
        // The program itself is the first argument, in front of those split from the command line.
        args.insert(args.begin(), program);
        error = msProcess_start(args, wait != 0, nullptr);
    }
    // The result is a system error number, 0 for success, and its text is what the caller gets
    // here. The buffer needs room for 256 units.
    if (error && errorText) {
        WString text = tlConv_fromNarrow(std::strerror(error));
        tlString_copyN(errorText, text.c_str(), 255);
    }
    return error;
}

// Quotes a path that holds blanks, either as a whole or component by component. The second way
// turns c:\my jobs\a into c:\"my jobs"\a. The destination must hold the source and the added
// quotes.
int tlFile_quotePathA(char* dest, const char* source, int perComponent)
{
    if (!dest || !source || !source[0])
        return TLLIB_ERROR;
    std::string src(source), out;
    if (!perComponent) {
        if (src.find(' ') == std::string::npos) {
            out = src;
        } else {
            // Quotes already in the text are left out, so that the new pair encloses the whole
            // path.
            out = "\"";
            for (char c : src)
                if (c != '"')
                    out += c;
            out += '"';
        }
    } else {
        size_t pos = 0;
        while (pos < src.size()) {
            size_t next = src.find('\\', pos);
            std::string component = src.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
            if (component.size() > 260)
                component.resize(260);
            if (!component.empty() && component.find(' ') != std::string::npos)
                out += "\"" + component + "\"";
            else
                out += component;
            out += '\\';
            if (next == std::string::npos)
                break;
            pos = next + 1;
        }
        // Each component was given a separator behind it, so the last one comes off again.
        if (!out.empty())
            out.pop_back();
    }
    std::memcpy(dest, out.c_str(), out.size() + 1);
    return TLLIB_SUCCESS;
}
