#include "mdlDgnLib.h"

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

}  // namespace

int mdlDgnLib_iterate(int flags, DgnLibIterateFunc func, void* userArg)
{
    if (!func)
        return 0;
    if (!(flags & (DGNLIB_ITERATE_General | DGNLIB_ITERATE_TextFavorites | DGNLIB_ITERATE_ItemTypes)))
        return 0;
    for (const WString& path : libraryFiles()) {
        int result = 0;
        if (flags & DGNLIB_ITERATE_NoOpen) {
            result = func(nullptr, path.c_str(), userArg);
        } else {
            std::string keep = dgnStore_lastError();
            DgnFile* file = dgnStore_openFile(path, true, nullptr);
            dgnStore_setLastError(keep);
            if (!file)
                continue;
            result = func(file, file->path.c_str(), userArg);
            dgnStore_releaseFile(file);
        }
        if (result)
            return result;
    }
    return 0;
}
