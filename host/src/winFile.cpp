/*
 * Answers Win32-style questions about files with POSIX calls: first match of a pattern, times,
 * remoteness and short path name. Callers' paths first go through winFile_nativePath, which turns
 * backslashes into slashes, and results come back through out parameters. winFile_findFirst splits
 * the pattern into folder and last component, scans the folder if needed, and lets fillTimes add
 * kind, size and times. The functions keep no state between calls.
 */
#include "winFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "winError.h"

namespace {

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char above 127 can have.
int lower(unsigned char c) { return std::tolower(c); }

// "*" any run, "?" one character; ASCII letters without regard to case.
bool matches(const char* pattern, const char* name)
{
    // starP is the pattern just after the latest star, starN the name position where that star's
    // run currently ends.
    const char* starP = nullptr;
    const char* starN = nullptr;
    while (*name) {
        if (*pattern == '*') {
            starP = ++pattern;
            starN = name;
        } else if (*pattern == '?' || (*pattern && lower(*pattern) == lower(*name))) {
            ++pattern;
            ++name;
        } else if (starP) {
            // On a mismatch the latest star swallows one more character and matching resumes
            // behind it. "*ab" against "aab" fails at the second a, moves starN to 1 and then
            // matches "ab".
            pattern = starP;
            name = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "a*" accepts "a".
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

bool fillTimes(const std::string& path, winFile_FindData* data)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return false;
    data->isFolder = S_ISDIR(st.st_mode);
    data->size = static_cast<Int64>(st.st_size);
    return winFile_getTimes(path.c_str(), &data->creationTime, &data->lastWriteTime);
}

}  // namespace

std::string winFile_nativePath(const char* path)
{
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

bool winFile_findFirst(const char* pattern, winFile_FindData* data)
{
    if (!pattern || !*pattern || !data)
        return false;
    std::string p = winFile_nativePath(pattern);
    size_t slash = p.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    std::string last = slash == std::string::npos ? p : p.substr(slash + 1);
    if (!hasWildcard(last)) {
        data->path = p;
        // Trailing slashes are cut for the name only: "a/b/" gives the name "b" but keeps the path
        // "a/b/". For "/" the name is empty.
        std::string trimmed = p;
        while (trimmed.size() > 1 && trimmed.back() == '/')
            trimmed.pop_back();
        size_t s = trimmed.find_last_of('/');
        data->name = s == std::string::npos ? trimmed : trimmed.substr(s + 1);
        return fillTimes(p, data);
    }
    // Wildcards are supported in the last component only.
    if (hasWildcard(folder))
        return false;
    // On Windows "*.*" also finds names without a dot, which matches() alone would reject.
    if (last == "*.*")
        last = "*";
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool found = false;
    while (struct dirent* e = readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
            continue;
        if (!matches(last.c_str(), e->d_name))
            continue;
        data->name = e->d_name;
        data->path = folder + e->d_name;
        // An entry that cannot be examined, such as a dangling link, is passed over. The first
        // usable match in readdir order wins, which need not be alphabetical.
        if (fillTimes(data->path, data)) {
            found = true;
            break;
        }
    }
    closedir(dir);
    return found;
}

// Times are whole seconds since the Unix epoch, and either out pointer may be null.
bool winFile_getTimes(const char* path, Int64* creationTime, Int64* lastWriteTime)
{
    if (!path || !*path)
        return false;
    std::string p = winFile_nativePath(path);
    struct statx sx;
    if (statx(AT_FDCWD, p.c_str(), 0, STATX_MTIME | STATX_BTIME, &sx) == 0) {
        Int64 written = static_cast<Int64>(sx.stx_mtime.tv_sec);
        // Not every file system records a birth time. stx_mask says whether one was supplied;
        // otherwise the write time stands in.
        Int64 born = (sx.stx_mask & STATX_BTIME) ? static_cast<Int64>(sx.stx_btime.tv_sec) : written;
        if (creationTime)
            *creationTime = born;
        if (lastWriteTime)
            *lastWriteTime = written;
        return true;
    }
    // Only a missing statx call leads to the stat fallback; other errors are final.
    if (errno != ENOSYS)
        return false;
    struct stat st;
    if (stat(p.c_str(), &st) != 0)
        return false;
    if (creationTime)
        *creationTime = static_cast<Int64>(st.st_mtime);
    if (lastWriteTime)
        *lastWriteTime = static_cast<Int64>(st.st_mtime);
    return true;
}

bool winFile_isRemote(const char* path)
{
    if (!path || !*path)
        return false;
    std::string p = winFile_nativePath(path);
    // A share path such as \\server\share arrives here as //server/share and counts as remote
    // without touching the disk.
    if (p.size() >= 2 && p[0] == '/' && p[1] == '/')
        return true;
    struct statfs fs;
    if (statfs(p.c_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x5346414FUL:  // AFS
    case 0x73757245UL:  // Coda
    case 0x01021997UL:  // 9P
    case 0x00C36400UL:  // Ceph
    case 0x564CUL:      // NCP
        return true;
    default: return false;
    }
}

// On success the result is longPath exactly as given, backslashes included; only its existence is
// tested. longPath must not point into shortPath, which is cleared first.
UInt32 winFile_getShortPathName(const char* longPath, std::string& shortPath)
{
    shortPath.clear();
    if (!longPath || !*longPath)
        return WINERROR_INVALID_PARAMETER;
    struct stat st;
    if (stat(winFile_nativePath(longPath).c_str(), &st) != 0)
        return errno == ENOENT ? WINERROR_FILE_NOT_FOUND : winError_fromErrno(errno);
    shortPath = longPath;
    return 0;
}
