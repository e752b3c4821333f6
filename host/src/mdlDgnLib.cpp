#include "mdlDgnLib.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "dgnStore.h"
#include "dlmSystem.h"
#include "mdlFile.h"
#include "mdlSystemCfg.h"

namespace {

bool hasWildcard(const WString& s) { return s.find_first_of(u"*?") != WString::npos; }

WString trim(const WString& s)
{
    size_t a = s.find_first_not_of(u" \t\"");
    if (a == WString::npos)
        return WString();
    size_t b = s.find_last_not_of(u" \t\"");
    return WString(s.substr(a, b - a + 1));
}

void addFound(std::vector<WString>& out, const WString& spec)
{
    size_t cut = spec.find_last_of(u"/\\");
    WString folder = cut == WString::npos ? WString() : WString(spec.substr(0, cut + 1));
    findfileinfo* records = nullptr;
    int count = 0;
    if (mdlFile_findFiles(&records, &count, spec.c_str(), 0) == SUCCESS) {
        for (int i = 0; i < count; ++i)
            out.push_back(folder + WString(records[i].name));
    }
    dlmSystem_mdlFree(records);
}

std::vector<WString> libraryFiles()
{
    std::vector<WString> files;
    WString value;
    if (mdlSystem_getCfgVar(&value, u"MS_DGNLIBLIST") != SUCCESS)
        return files;
    size_t start = 0;
    while (start <= value.size()) {
        size_t end = value.find_first_of(u";", start);
        if (end == WString::npos)
            end = value.size();
        WString entry = trim(WString(value.substr(start, end - start)));
        start = end + 1;
        if (entry.empty())
            continue;
        WChar last = entry.back();
        if (last == u'/' || last == u'\\')
            addFound(files, entry + u"*.dgnlib");
        else if (hasWildcard(entry))
            addFound(files, entry);
        else
            files.push_back(entry);
    }
    std::vector<WString> unique;
    for (auto& f : files) {
        WString full = dgnStore_fullPath(f);
        bool seen = false;
        for (auto& u : unique)
            if (u == full)
                seen = true;
        if (!seen)
            unique.push_back(full);
    }
    return unique;
}

// The libraries read for walks stay open between walks, as the host keeps
// its libraries loaded: a session looks levels and styles up in them for
// every design it opens. A library is read again when its file changed on
// disk (other modification time, size or file), and let go when the list
// no longer names it.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    struct timespec modified = {};
    bool operator==(const Stamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

struct KeptLibrary
{
    WString path;
    DgnFile* file = nullptr;  // held once by the walks while it is kept
    Stamp stamp;
};

struct DgnLibState
{
    std::vector<KeptLibrary> kept;
};

DgnLibState& state()
{
    static DgnLibState s;
    return s;
}

bool stampOf(const WString& path, Stamp* stamp)
{
    std::string sys = dgnStore_existingSystemPath(path);
    struct stat info;
    if (sys.empty() || ::stat(sys.c_str(), &info) != 0)
        return false;
    *stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim};
    return true;
}

// Whether the store still has the kept file (a reset of the store closes
// every file; the mark tells a new file at the same place from it).
bool stillOpen(const KeptLibrary& kept)
{
    return dgnStore_isOpen(kept.file) && kept.file->heldByLibraryWalks && kept.file->path == kept.path;
}

void letGo(KeptLibrary& kept)
{
    if (stillOpen(kept)) {
        kept.file->heldByLibraryWalks = false;
        dgnStore_releaseFile(kept.file);
    }
    kept.file = nullptr;
}

// Lets go of the kept libraries the list no longer names.
void keepOnly(const std::vector<WString>& files)
{
    std::vector<KeptLibrary>& kept = state().kept;
    for (KeptLibrary& k : kept)
        if (std::find(files.begin(), files.end(), k.path) == files.end())
            letGo(k);
    kept.erase(std::remove_if(kept.begin(), kept.end(), [](const KeptLibrary& k) { return !k.file; }), kept.end());
}

// The library read from its file, or kept from an earlier walk while the
// file is unchanged; null when it cannot be opened.
DgnFile* library(const WString& path)
{
    std::vector<KeptLibrary>& kept = state().kept;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const KeptLibrary& k) { return k.path == path; });
    Stamp stamp;
    bool stamped = stampOf(path, &stamp);
    if (it != kept.end()) {
        if (stamped && it->stamp == stamp && stillOpen(*it))
            return it->file;
        letGo(*it);
        kept.erase(it);
    }
    std::string keep = dgnStore_lastError();
    DgnFile* file = dgnStore_openFile(path, true, nullptr);
    dgnStore_setLastError(keep);
    if (file) {
        // A file without a stamp is read again by the next walk.
        file->heldByLibraryWalks = true;
        kept.push_back({path, file, stamped ? stamp : Stamp{}});
    }
    return file;
}

}  // namespace

int mdlDgnLib_iterate(int flags, DgnLibIterateFunc func, void* userArg)
{
    if (!func)
        return 0;
    if (!(flags & (DGNLIB_ITERATE_General | DGNLIB_ITERATE_TextFavorites | DGNLIB_ITERATE_ItemTypes)))
        return 0;
    std::vector<WString> files = libraryFiles();
    if (!(flags & DGNLIB_ITERATE_NoOpen))
        keepOnly(files);
    for (const WString& path : files) {
        int result = 0;
        if (flags & DGNLIB_ITERATE_NoOpen) {
            result = func(nullptr, path.c_str(), userArg);
        } else {
            DgnFile* file = library(path);
            if (!file)
                continue;
            // The walk's own hold: a walk the callback starts may let the kept one go.
            dgnStore_holdFile(file);
            result = func(file, file->path.c_str(), userArg);
            dgnStore_releaseFile(file);
        }
        if (result)
            return result;
    }
    return 0;
}
