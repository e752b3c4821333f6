// The host's file functions: path texts, system paths, the file finder, relative paths, copying, watch lists.
#include "mdlFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <vector>

#include "dgnStore.h"
#include "dlmSystem.h"
#include "mdlCnv.h"
#include "mdlSystemCfg.h"

namespace {

bool isSep(WChar c) { return c == u'\\' || c == u'/'; }

WString str(const WChar* s) { return WString(s ? s : u""); }

// The separator a text already uses: the last one in it, "\" when it has none.
WChar separatorOf(const WString& text)
{
    for (size_t i = text.size(); i-- > 0;)
        if (isSep(text[i]))
            return text[i];
    return u'\\';
}

// "*" and "?" against the whole name, case ignored.
bool wildMatch(const WChar* p, const WChar* t)
{
    const WChar* star = nullptr;
    const WChar* resume = nullptr;
    // On a mismatch the latest "*" takes one more character and matching restarts behind it. With
    // "*.dgn" and "a.b.dgn" the first "." matches, "d" fails against "b", and the restarts move on
    // to the second ".". Going back to the latest star is enough, because the earlier ones have
    // already found their shortest fit.
    while (*t) {
        if (*p == u'*') {
            star = p++;
            resume = t;
        } else if (*p == u'?' || (*p && hostStrings_lowerUnit(*p) == hostStrings_lowerUnit(*t))) {
            ++p;
            ++t;
        } else if (star) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, so the rest of the pattern may only be stars, which match nothing here.
    while (*p == u'*')
        ++p;
    return *p == 0;
}

bool nameMatches(const WString& pattern, const WString& name)
{
    if (wildMatch(pattern.c_str(), name.c_str()))
        return true;
    // "x.*" also finds "x" without extension, as on Windows.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u".*") == 0 && name.find(u'.') == WString::npos) {
        // "readme.*" is tried again as "readme", and "*.*" as "*", which accepts a name without a
        // dot.
        WString base = pattern.substr(0, pattern.size() - 2);
        return wildMatch(base.c_str(), name.c_str());
    }
    return false;
}

bool hasWildcard(const WString& s) { return s.find_first_of(u"*?") != WString::npos; }

std::string toUtf8(const WString& text)
{
    // A UTF-16 unit needs at most three UTF-8 bytes (a surrogate pair takes four for its two
    // units); the extra byte is for the terminator.
    std::vector<char> buf(text.size() * 3 + 1);
    mdlCnv_convertUnicodeToUtf8(text.c_str(), static_cast<int>(text.size()), buf.data(), static_cast<int>(buf.size()));
    return std::string(buf.data());
}

bool exists(const std::string& p)
{
    struct stat st;
    // lstat does not follow links, so a dangling link counts as existing.
    return ::lstat(p.c_str(), &st) == 0;
}

std::string joinSys(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// The entry of the folder whose name equals the component without regard
// to case; empty when there is none.
std::string matchInFolder(const std::string& folder, const std::string& component)
{
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d)
        return std::string();
    // Both sides are compared as UTF-16 text. Where several entries differ only in case, the first
    // one that readdir delivers wins.
    WString want = mdlFile_fromSystemPath(component.c_str());
    std::string found;
    while (dirent* e = ::readdir(d)) {
        if (hostStrings_equalNoCase(mdlFile_fromSystemPath(e->d_name), want)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Finds the on-disk spelling of a path, component by component. A path that exists as typed comes
// back unchanged. From the first component without a match the rest stays as typed, so a file
// still to be created can be named: if only "/data" exists, "/DATA/New/x.dgn" becomes
// "/data/New/x.dgn".
std::string resolveCase(const std::string& path)
{
    if (path.empty() || exists(path))
        return path;
    std::string current;
    size_t i = 0;
    while (i < path.size() && path[i] == '/')
        current += path[i++];
    bool resolving = true;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        std::string comp = path.substr(i, j == std::string::npos ? std::string::npos : j - i);
        std::string next = (current.empty() || current.back() == '/') ? current + comp : current + "/" + comp;
        // An entry with the exact spelling takes precedence over one that differs in case. Empty
        // parts, "." and ".." are not names to look up and are passed through.
        if (resolving && !comp.empty() && comp != "." && comp != ".." && !exists(next)) {
            std::string match = matchInFolder(current, comp);
            if (!match.empty())
                next = (current.empty() || current.back() == '/') ? current + match : current + "/" + match;
            else
                resolving = false;
        }
        current = next;
        if (j == std::string::npos)
            break;
        current += '/';
        i = j + 1;
    }
    return current;
}

// Trailing slashes are skipped first, so "/a/b/" gives "b". The root "/" has no name and gives an
// empty string.
std::string baseName(const std::string& p)
{
    size_t e = p.size();
    while (e > 1 && p[e - 1] == '/')
        --e;
    size_t s = p.rfind('/', e - 1);
    return p.substr(s == std::string::npos ? 0 : s + 1, e - (s == std::string::npos ? 0 : s + 1));
}

void fillRecord(findfileinfo& r, const WString& name, const struct stat& st, bool folder, bool link)
{
    // Zeroing first leaves time and date at 0 if the conversion to local time fails.
    std::memset(&r, 0, sizeof r);
    // Longer names are cut to 255 units, which leaves room for the terminator.
    size_t n = std::min<size_t>(name.size(), 255);
    std::memcpy(r.name, name.data(), n * sizeof(WChar));
    r.name[n] = 0;
    r.attributes = (folder ? FILEATTR_DIRECTORY : 0) | (link ? FILEATTR_SYMLINK : 0) |
                   ((st.st_mode & S_IWUSR) ? 0 : FILEATTR_READONLY);
    struct tm tmv;
    time_t t = st.st_mtime;
    if (::localtime_r(&t, &tmv)) {
        // Local time is packed in bytes, seconds lowest: 14:30:05 becomes 0x0E1E05. The date is
        // packed likewise, with the day lowest, then the month counted from 1, and the full year
        // from bit 16 up.
        r.time = static_cast<UInt32>(tmv.tm_sec) | (static_cast<UInt32>(tmv.tm_min) << 8) |
                 (static_cast<UInt32>(tmv.tm_hour) << 16);
        r.date = static_cast<UInt32>(tmv.tm_mday) | (static_cast<UInt32>(tmv.tm_mon + 1) << 8) |
                 (static_cast<UInt32>(tmv.tm_year + 1900) << 16);
    }
    r.size = folder ? 0 : static_cast<UInt64>(st.st_size);
}

// Reads one entry: false when it does not exist.
bool entryInfo(const std::string& path, struct stat& st, bool& folder, bool& link)
{
    struct stat lst;
    if (::lstat(path.c_str(), &lst) != 0)
        return false;
    // The link flag comes from the entry itself, the remaining data from its target, so a link to
    // a folder is reported as both folder and link.
    link = S_ISLNK(lst.st_mode);
    if (::stat(path.c_str(), &st) != 0)
        st = lst;  // a dangling link: a file
    folder = S_ISDIR(st.st_mode);
    return true;
}

// Splits at semicolons outside double quotes, drops the quotes, trims blanks and leaves out empty
// items: a; "b;c" ;;d gives a, b;c and d. Trimming comes after the quotes are gone, so blanks at
// the ends of a quoted item are lost too.
std::vector<WString> splitList(const WString& value)
{
    std::vector<WString> out;
    size_t i = 0;
    // `<=` lets the last item, which has no semicolon behind it, be handled; the step past the
    // separator then ends the loop.
    while (i <= value.size()) {
        WString item;
        bool quoted = false;
        while (i < value.size() && (quoted || value[i] != u';')) {
            if (value[i] == u'"')
                quoted = !quoted;
            else
                item += value[i];
            ++i;
        }
        ++i;
        size_t a = item.find_first_not_of(u" \t");
        size_t b = item.find_last_not_of(u" \t");
        if (a != WString::npos)
            out.push_back(item.substr(a, b - a + 1));
    }
    return out;
}

WString currentFolder()
{
    char buf[4096];
    if (!::getcwd(buf, sizeof buf))
        return WString();
    return mdlFile_fromSystemPath(buf);
}

// Decides from the first four bytes alone. The top bit of the second byte is masked off, so 0x89
// counts as 9. The next two bytes form a signed number with the low byte first: 0xFE 0x02 gives
// 766, which is in range. A shorter file fails.
bool isVersion7Design(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    unsigned char h[4];
    bool ok = std::fread(h, 1, 4, f) == 4;
    std::fclose(f);
    if (!ok)
        return false;
    int type = h[1] & 0x7F;
    int words = static_cast<int16_t>(h[2] | (h[3] << 8));
    return (type == 9 || type == 5) && words >= 1 && words <= 767;
}

}  // namespace

// ---- names ------------------------------------------------------------------------

StatusInt mdlFile_buildName(WString* out, const WChar* device, const WChar* directory, const WChar* name,
                            const WChar* extension)
{
    if (!out)
        return ERROR;
    // The parts are copied and the result is assembled apart from `*out`, so the arguments may
    // point into the output string. "C", "dir/sub", "a" and "dgn" give "C:dir/sub/a.dgn": missing
    // punctuation is added, and the separator follows the style of the directory.
    WString result;
    WString dev = str(device), dir = str(directory), nm = str(name), ext = str(extension);
    if (!dev.empty()) {
        result += dev;
        if (dev.back() != u':')
            result += u':';
    }
    if (!dir.empty()) {
        result += dir;
        if (!isSep(dir.back()))
            result += separatorOf(dir);
    }
    result += nm;
    if (!ext.empty()) {
        if (ext[0] != u'.')
            result += u'.';
        result += ext;
    }
    *out = result;
    return SUCCESS;
}

// Splits without looking at the disk: "C:\a\b.c.dgn" gives "C", "\a\", "b.c" and "dgn". The
// directory keeps its last separator, while the colon and the extension's dot are dropped. Any
// output may be null. `path` must not point into one of the outputs, because they are cleared
// before it is copied.
StatusInt mdlFile_parseName(const WChar* path, WString* device, WString* directory, WString* name, WString* extension)
{
    if (device)
        device->clear();
    if (directory)
        directory->clear();
    if (name)
        name->clear();
    if (extension)
        extension->clear();
    if (!path)
        return ERROR;
    WString p(path);
    size_t start = 0;
    size_t colon = p.find(u':');
    if (colon != WString::npos && colon > 0) {
        bool sepBefore = false;
        for (size_t i = 0; i < colon; ++i)
            sepBefore = sepBefore || isSep(p[i]);
        // A colon behind a separator is part of a file or folder name and does not end a device.
        if (!sepBefore) {
            if (device)
                *device = p.substr(0, colon);
            start = colon + 1;
        }
    }
    size_t lastSep = WString::npos;
    for (size_t i = p.size(); i-- > start;)
        if (isSep(p[i])) {
            lastSep = i;
            break;
        }
    size_t fileStart = start;
    if (lastSep != WString::npos) {
        if (directory)
            *directory = p.substr(start, lastSep + 1 - start);
        fileStart = lastSep + 1;
    }
    WString file = p.substr(fileStart);
    // Without this case the search for the last dot would split ".." into the name "." and an
    // empty extension.
    if (file == u"." || file == u"..") {
        if (name)
            *name = file;
        return SUCCESS;
    }
    size_t dot = file.rfind(u'.');
    if (dot == WString::npos) {
        if (name)
            *name = file;
    } else {
        if (name)
            *name = file.substr(0, dot);
        if (extension)
            *extension = file.substr(dot + 1);
    }
    return SUCCESS;
}

// A device alone is enough, so "C:name" counts as absolute although it has no leading separator.
bool mdlFile_isAbsolutePath(const WChar* path)
{
    if (!path || !path[0])
        return false;
    if (isSep(path[0]))
        return true;
    WString dev;
    mdlFile_parseName(path, &dev, nullptr, nullptr, nullptr);
    return !dev.empty();
}

// ---- system paths --------------------------------------------------------------------

StatusInt mdlFile_getSystemPath(std::string& out, const WChar* path)
{
    if (!path || !path[0])
        return ERROR;
    // Only the separators change; a device stays in the text, so "C:\a" becomes "C:/a".
    WString p(path);
    for (auto& c : p)
        if (c == u'\\')
            c = u'/';
    out = toUtf8(p);
    return out.empty() ? ERROR : SUCCESS;
}

// Success means that the text could be converted, not that the file exists. This lets mdlFile_copy
// use it for a destination that is still to be created.
StatusInt mdlFile_resolveSystemPath(std::string& out, const WChar* path)
{
    std::string sys;
    if (mdlFile_getSystemPath(sys, path) != SUCCESS)
        return ERROR;
    out = resolveCase(sys);
    return SUCCESS;
}

WString mdlFile_fromSystemPath(const char* systemPath)
{
    if (!systemPath)
        return WString();
    size_t n = std::strlen(systemPath);
    // UTF-8 never needs more UTF-16 units than it has bytes, so n units and a terminator are
    // enough.
    std::vector<WChar> buf(n + 1);
    mdlCnv_convertUtf8ToUnicode(systemPath, static_cast<int>(n), buf.data(), static_cast<int>(buf.size()));
    return WString(buf.data());
}

// ---- finding ---------------------------------------------------------------------------

StatusInt mdlFile_findFiles(findfileinfo** records, int* count, const WChar* spec, int attributes)
{
    // Both outputs are reset before the checks, so a failed call leaves no stale pointer or count
    // behind.
    if (records)
        *records = nullptr;
    if (count)
        *count = 0;
    if (!spec || !count)
        return ERROR;
    WString s(spec);
    size_t lastSep = WString::npos;
    for (size_t i = s.size(); i-- > 0;)
        if (isSep(s[i])) {
            lastSep = i;
            break;
        }
    WString folder = lastSep == WString::npos ? WString() : s.substr(0, lastSep + 1);
    WString pattern = lastSep == WString::npos ? s : s.substr(lastSep + 1);
    // A device without folder ("C:name") searches below the device's folder.
    if (lastSep == WString::npos) {
        WString dev;
        mdlFile_parseName(spec, &dev, nullptr, nullptr, nullptr);
        if (!dev.empty()) {
            // The folder part includes the colon: "C:name" splits into "C:" and "name".
            folder = s.substr(0, dev.size() + 1);
            pattern = s.substr(dev.size() + 1);
        }
    }
    // A text that ends in a separator has no pattern and is refused. Wildcards work in the last
    // component only.
    if (pattern.empty() || hasWildcard(folder))
        return ERROR;
    std::string sysFolder;
    // An empty folder stands for the current one and must skip the conversion, which rejects empty
    // text.
    if (!folder.empty() && mdlFile_resolveSystemPath(sysFolder, folder.c_str()) != SUCCESS)
        return ERROR;
    bool withFolders = (attributes & FILEATTR_DIRECTORY) != 0;

    std::vector<findfileinfo> found;
    // Shared by the direct lookup and the folder scan. An entry that has vanished since it was
    // listed is passed over, and folders are taken only when the caller asked for them.
    auto consider = [&](const std::string& entryName) {
        WString wname = mdlFile_fromSystemPath(entryName.c_str());
        if (wname == u"." || wname == u"..")
            return;
        struct stat st;
        bool isFolder = false, isLink = false;
        if (!entryInfo(joinSys(sysFolder, entryName), st, isFolder, isLink) || (isFolder && !withFolders))
            return;
        findfileinfo r;
        fillRecord(r, wname, st, isFolder, isLink);
        found.push_back(r);
    };
    // A plain name needs no full scan: the exact spelling is tried first, and the folder is read
    // only to find one that differs in case.
    if (!hasWildcard(pattern)) {
        std::string exact = toUtf8(pattern);
        if (exists(joinSys(sysFolder, exact)))
            consider(exact);
        else {
            std::string match = matchInFolder(sysFolder, exact);
            if (!match.empty())
                consider(match);
        }
    } else if (DIR* d = ::opendir(sysFolder.empty() ? "." : sysFolder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            WString wname = mdlFile_fromSystemPath(e->d_name);
            if (nameMatches(pattern, wname))
                consider(e->d_name);
        }
        ::closedir(d);
    }
    if (found.empty())
        return ERROR;
    // readdir promises no order, so sorting by name gives callers a steady one.
    std::sort(found.begin(), found.end(), [](const findfileinfo& a, const findfileinfo& b) {
        return hostStrings_compareNoCase(a.name, b.name) < 0;
    });
    *count = static_cast<int>(found.size());
    // With `records` null the call only counts. Otherwise the caller owns the array, which comes
    // from dlmSystem_mdlMalloc and so has to be released with dlmSystem_mdlFree.
    if (records) {
        *records = static_cast<findfileinfo*>(dlmSystem_mdlMalloc(found.size() * sizeof(findfileinfo)));
        if (!*records) {
            *count = 0;
            return ERROR;
        }
        std::memcpy(*records, found.data(), found.size() * sizeof(findfileinfo));
    }
    return SUCCESS;
}

StatusInt mdlFile_getAttributes(UInt32* attributes, const WChar* path)
{
    std::string sys;
    if (!attributes || mdlFile_resolveSystemPath(sys, path) != SUCCESS)
        return ERROR;
    struct stat st;
    bool folder = false, link = false;
    // For a link the folder and read-only bits describe the target, as in the records of
    // mdlFile_findFiles.
    if (!entryInfo(sys, st, folder, link))
        return ERROR;
    *attributes = (folder ? FILEATTR_DIRECTORY : 0) | (link ? FILEATTR_SYMLINK : 0) |
                  ((st.st_mode & S_IWUSR) ? 0 : FILEATTR_READONLY);
    return SUCCESS;
}

namespace {

// The on-disk name of an existing file (not a folder) named by the text;
// empty when there is none.
std::string existingFile(const WString& text)
{
    std::string sys;
    if (mdlFile_resolveSystemPath(sys, text.c_str()) != SUCCESS)
        return std::string();
    struct stat st;
    // stat follows links, so here a dangling link does not count as a file, unlike in `exists`.
    if (::stat(sys.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
        return std::string();
    return baseName(sys);
}

// The text with its last component replaced by the on-disk name.
WString withDiskName(const WString& text, const std::string& diskName)
{
    // The folder part stays as the caller wrote it. A colon also ends it, so "C:ABC.DGN" with the
    // disk name "abc.dgn" becomes "C:abc.dgn".
    size_t cut = 0;
    for (size_t i = text.size(); i-- > 0;)
        if (isSep(text[i]) || text[i] == u':') {
            cut = i + 1;
            break;
        }
    return text.substr(0, cut) + mdlFile_fromSystemPath(diskName.c_str());
}

WString makeAbsolute(const WString& path)
{
    if (mdlFile_isAbsolutePath(path.c_str()))
        return path;
    WString cwd = currentFolder();
    // If the current folder cannot be read, the path is returned still relative.
    if (cwd.empty())
        return path;
    if (!isSep(cwd.back()))
        cwd += u'/';
    return cwd + path;
}

}  // namespace

// Tries candidates in a fixed order and stops at the first existing file. A name with a device or
// directory is tried only as given; a bare name is looked for in the folders of `searchPath` and
// then in the current folder. `out` may be null for a mere test and stays untouched on failure.
StatusInt mdlFile_find(WString* out, const WChar* name, const WChar* searchPath, const WChar* defaultExtension)
{
    if (!name || !name[0])
        return ERROR;
    WString target(name);
    WString ext;
    mdlFile_parseName(name, nullptr, nullptr, nullptr, &ext);
    WString defExt = str(defaultExtension);
    if (!defExt.empty() && defExt[0] == u'.')
        defExt.erase(0, 1);
    // The default extension is added only to a name without one: "part" with ".dgn" or "dgn"
    // becomes "part.dgn".
    if (ext.empty() && !defExt.empty() && target != u"." && target != u"..")
        target += u"." + defExt;

    WString dev, dir;
    mdlFile_parseName(target.c_str(), &dev, &dir, nullptr, nullptr);
    auto found = [&](const WString& candidate) {
        std::string disk = existingFile(candidate);
        if (disk.empty())
            return false;
        if (out)
            *out = makeAbsolute(withDiskName(candidate, disk));
        return true;
    };
    if (!dev.empty() || !dir.empty())
        return found(target) ? SUCCESS : ERROR;

    if (searchPath && searchPath[0]) {
        WString value;
        // `searchPath` is first taken as the name of a configuration variable; if there is none,
        // the text itself is the folder list.
        if (mdlSystem_getCfgVar(&value, searchPath) != SUCCESS)
            value = WString(searchPath);
        for (const WString& folder : splitList(value)) {
            WString candidate;
            mdlFile_buildName(&candidate, nullptr, folder.c_str(), target.c_str(), nullptr);
            if (found(candidate))
                return SUCCESS;
        }
    }
    return found(target) ? SUCCESS : ERROR;
}

// ---- relative paths ----------------------------------------------------------------------

StatusInt mdlFile_findRelativePath(WString* out, const WChar* path, const WChar* folder)
{
    if (!out || !path || !folder)
        return ERROR;
    // The inputs are copied before `*out` is written, so either may point into it. A path outside
    // the folder is not an error: the output is then the path unchanged.
    WString p(path), f(folder);
    *out = p;
    if (f.empty())
        return SUCCESS;
    // The closing separator makes the comparison end at a whole component, so "C:\work" does not
    // match "C:\workshop\a.dgn".
    if (!isSep(f.back()))
        f += u'\\';
    if (p.size() <= f.size())
        return SUCCESS;
    for (size_t i = 0; i < f.size(); ++i) {
        // Either separator equals the other and case is ignored: "c:/work/sub/a.dgn" below
        // "C:\work" gives "sub/a.dgn".
        bool same = isSep(f[i]) ? isSep(p[i]) : hostStrings_lowerUnit(f[i]) == hostStrings_lowerUnit(p[i]);
        if (!same)
            return SUCCESS;
    }
    *out = p.substr(f.size());
    return SUCCESS;
}

// Works on the text alone and asks nothing of the disk. "..\c.dgn" with the folder "C:\a\b" is
// joined to "C:\a\b\..\c.dgn"; the root is "C:\", ".." removes "b", and the result is
// "C:\a\c.dgn".
StatusInt mdlFile_resolveRelativePath(WString* out, const WChar* relativePath, const WChar* folder)
{
    if (!out || !relativePath || !folder)
        return ERROR;
    WString joined;
    if (mdlFile_isAbsolutePath(relativePath) || !folder[0])
        joined = relativePath;
    else
        mdlFile_buildName(&joined, nullptr, folder, relativePath, nullptr);
    // The first separator in the joined text sets the style for the whole rebuilt part.
    WChar sep = u'\\';
    for (WChar c : joined)
        if (isSep(c)) {
            sep = c;
            break;
        }
    // Keep the root (device and leading separators) and rebuild the rest.
    size_t i = 0;
    WString dev;
    mdlFile_parseName(joined.c_str(), &dev, nullptr, nullptr, nullptr);
    if (!dev.empty())
        i = dev.size() + 1;
    while (i < joined.size() && isSep(joined[i]))
        ++i;
    WString root = joined.substr(0, i);
    std::vector<WString> parts;
    // This has to be worked out while `i` still marks the end of the root; otherwise the separator
    // of a bare root such as "C:\" could not be told from a trailing one.
    bool trailing = !joined.empty() && isSep(joined.back()) && joined.size() > i;
    while (i < joined.size()) {
        size_t j = i;
        while (j < joined.size() && !isSep(joined[j]))
            ++j;
        WString seg = joined.substr(i, j - i);
        if (seg == u"..") {
            // ".." removes the component before it. With nothing left to remove it is dropped
            // below a root but kept in a relative path: "a/../../b" becomes "../b".
            if (!parts.empty() && parts.back() != u"..")
                parts.pop_back();
            else if (root.empty())
                parts.push_back(seg);
        } else if (!seg.empty() && seg != u".") {
            parts.push_back(seg);
        }
        i = j + 1;
    }
    WString result = root;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k)
            result += sep;
        result += parts[k];
    }
    if (trailing && !parts.empty())
        result += sep;
    *out = result;
    return SUCCESS;
}

// ---- copying -------------------------------------------------------------------------------

StatusInt mdlFile_copy(const WChar* destination, const WChar* source)
{
    std::string src, dst;
    // Resolving the destination as well makes an existing file that differs only in case the one
    // overwritten, instead of creating a second beside it.
    if (mdlFile_resolveSystemPath(src, source) != SUCCESS || mdlFile_resolveSystemPath(dst, destination) != SUCCESS)
        return ERROR;
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ERROR;
    struct stat sst;
    if (::fstat(in, &sst) != 0 || !S_ISREG(sst.st_mode)) {
        ::close(in);
        return ERROR;
    }
    struct stat dstat;
    // The same device and inode mean the same file, perhaps through a link. This must be checked
    // before the open below, whose O_TRUNC would empty the source.
    if (::stat(dst.c_str(), &dstat) == 0 && dstat.st_dev == sst.st_dev && dstat.st_ino == sst.st_ino) {
        ::close(in);
        return ERROR;
    }
    int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, sst.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return ERROR;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the source; a negative result other than an interruption is a
        // failure.
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        // write may take fewer bytes than offered, so the loop goes on from `done` until the block
        // is out.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    // The mode is set again because the process's umask may have reduced it at creation, and an
    // existing file kept its own. The times come after the last write, which would otherwise
    // change them.
    if (ok) {
        ::fchmod(out, sst.st_mode & 07777);
        struct timespec times[2] = {sst.st_atim, sst.st_mtim};
        ::futimens(out, times);
    }
    // close stands first so that it runs even after a failure; it can itself report a late write
    // error.
    ok = (::close(out) == 0) && ok;
    ::close(in);
    return ok ? SUCCESS : ERROR;
}

// ---- design files -----------------------------------------------------------------------------

bool mdlFile_validDesignFile(const WChar* path)
{
    std::string sys;
    if (mdlFile_resolveSystemPath(sys, path) != SUCCESS)
        return false;
    struct stat st;
    if (::stat(sys.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Content decides, not the extension: one of the three recognised forms is enough, and the
    // file must be a regular one.
    return dgnBinary_isContainer(sys) || dgnText_isTextForm(sys) || isVersion7Design(sys);
}

// ---- file-watch lists ---------------------------------------------------------------------------

struct MdlFileWatchList
{
    // The list owns this descriptor, and deleting the struct does not close it;
    // mdlFile_freeWatchList does both.
    int fd = -1;
    struct Entry
    {
        // Files in the same folder share one watch number, because inotify returns the existing
        // number for a folder already watched. The name is therefore needed to tell them apart.
        int watch;
        std::string name;  // the file's name in its folder
    };
    std::vector<Entry> files;
};

MdlFileWatchList* mdlFile_createWatchList()
{
    int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto* list = new MdlFileWatchList;
    list->fd = fd;
    return list;
}

int mdlFile_addWatchedFile(MdlFileWatchList* list, const WChar* path)
{
    std::string sys;
    if (!list || mdlFile_resolveSystemPath(sys, path) != SUCCESS)
        return -1;
    // The folder is watched instead of the file, so a file that is deleted and created again, or
    // replaced by a rename, is still noticed.
    std::string name = baseName(sys);
    size_t cut = sys.size() - name.size();
    // "/a/b/x.dgn" is cut to "/a/b". The loop stops at one character so that the root stays "/",
    // and a bare name leaves nothing and uses ".".
    while (cut > 0 && sys[cut - 1] == '/' && cut > 1)
        --cut;
    std::string folder = cut == 0 ? "." : sys.substr(0, cut);
    if (name.empty())
        return -1;
    int wd = ::inotify_add_watch(list->fd, folder.c_str(),
                                 IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                     IN_ATTRIB);
    if (wd < 0)
        return -1;
    list->files.push_back({wd, name});
    // The index identifies the file in later change reports, so entries must keep their positions
    // in the vector.
    return static_cast<int>(list->files.size() - 1);
}

int mdlFile_getWatchedFileChanges(MdlFileWatchList* list, int* changed, int maxChanged)
{
    if (!list)
        return 0;
    // Several events for one file set the same flag, so a file counts once per call.
    std::vector<bool> hit(list->files.size(), false);
    alignas(inotify_event) char buf[8192];
    for (;;) {
        ssize_t n = ::read(list->fd, buf, sizeof buf);
        // The descriptor does not block: read fails once the queue is empty, which ends the loop.
        // Events read here are gone, so the next call reports only newer ones.
        if (n <= 0)
            break;
        for (ssize_t off = 0; off < n;) {
            auto* ev = reinterpret_cast<inotify_event*>(buf + off);
            // Events about the watched folder itself carry no name and match no entry.
            if (ev->len > 0) {
                for (size_t i = 0; i < list->files.size(); ++i)
                    if (list->files[i].watch == ev->wd && list->files[i].name == ev->name)
                        hit[i] = true;
            }
            // `len` includes the padding after the name, so this lands exactly on the next event.
            off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    int count = 0;
    for (size_t i = 0; i < hit.size(); ++i)
        if (hit[i]) {
            if (changed && count < maxChanged)
                changed[count] = static_cast<int>(i);
            // The count goes on past `maxChanged`, so the return value can be larger than the
            // number of indices stored.
            ++count;
        }
    return count;
}

void mdlFile_freeWatchList(MdlFileWatchList* list)
{
    if (!list)
        return;
    // Closing the inotify descriptor also removes its watches, so they need no separate clean-up.
    if (list->fd >= 0)
        ::close(list->fd);
    delete list;
}
