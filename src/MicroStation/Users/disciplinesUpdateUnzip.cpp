// disciplinesUpdateUnzip: a discipline package unpacked into its folder.
//
// What a server sends is confined to the discipline folder: every entry is
// checked before anything is written (a name that is empty, absolute, with a
// drive or a ".." part; a link or another special file; an encrypted entry;
// more than 256 MiB in one entry or 1 GiB in all refuse the whole archive).
// The entries are written into a fresh folder beside the discipline
// folder, each file created exclusively and never through a link, the
// written sizes checked against the declared ones; only then are the files
// moved into the discipline folder, replacing files of the same path, and
// no path there is followed through a symbolic link.
#include "disciplinesUpdateThread.h"
#include "tlTCharPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr zip_uint64_t ENTRY_LIMIT = zip_uint64_t(256) << 20;
constexpr zip_uint64_t ARCHIVE_LIMIT = zip_uint64_t(1) << 30;
constexpr zip_uint8_t OPSYS_UNIX = 3;

namespace fs = std::filesystem;

struct Entry
{
    zip_uint64_t index;
    std::string name;  // relative, "/" separated
    bool folder;
    zip_uint64_t size;
};

// The entry's relative name, or false when it could leave the folder.
bool safeName(const char* raw, std::string& name)
{
    if (!raw || !*raw)
        return false;
    name = raw;
    for (char& c : name)
        if (c == '\\')
            c = '/';
    if (name[0] == '/' || (name.size() >= 2 && name[1] == ':'))
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return true;
}

// A regular file or a folder, judged from the Unix mode when the archive
// recorded one.
bool plainKind(zip_t* archive, zip_uint64_t index, bool folder)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    if (system != OPSYS_UNIX)
        return true;
    mode_t mode = static_cast<mode_t>(attributes >> 16);
    if (mode == 0)
        return true;
    return folder ? S_ISDIR(mode) : S_ISREG(mode);
}

bool listEntries(zip_t* archive, std::vector<Entry>& entries)
{
    zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count <= 0)
        return false;
    zip_uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) || !(stat.valid & ZIP_STAT_SIZE))
            return false;
        Entry entry{i, {}, false, stat.size};
        if (!safeName(stat.name, entry.name))
            return false;
        entry.folder = entry.name.back() == '/';
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return false;
        if (!plainKind(archive, i, entry.folder) || stat.size > ENTRY_LIMIT || (total += stat.size) > ARCHIVE_LIMIT)
            return false;
        entries.push_back(entry);
    }
    return true;
}

// Folders below root made one part at a time, none of them a link.
bool makeFolders(const fs::path& root, const fs::path& relative)
{
    fs::path at = root;
    for (const fs::path& part : relative) {
        at /= part;
        struct stat info;
        if (::lstat(at.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return false;
        } else if (::mkdir(at.c_str(), 0755) != 0) {
            return false;
        }
    }
    return true;
}

bool extractFile(zip_t* archive, const Entry& entry, const fs::path& file)
{
    zip_file_t* source = zip_fopen_index(archive, entry.index, 0);
    if (!source)
        return false;
    int target = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
    bool good = target >= 0;
    zip_uint64_t written = 0;
    char buffer[65536];
    while (good) {
        zip_int64_t n = zip_fread(source, buffer, sizeof buffer);
        if (n < 0)
            good = false;
        if (n <= 0)
            break;
        written += static_cast<zip_uint64_t>(n);
        if (written > entry.size || ::write(target, buffer, static_cast<size_t>(n)) != n)
            good = false;
    }
    zip_fclose(source);
    if (target >= 0 && ::close(target) != 0)
        good = false;
    return good && written == entry.size;
}

bool extractAll(zip_t* archive, const std::vector<Entry>& entries, const fs::path& staging)
{
    for (const Entry& entry : entries) {
        fs::path relative(entry.name);
        if (entry.folder) {
            if (!makeFolders(staging, relative.parent_path()))
                return false;
            continue;
        }
        if (!makeFolders(staging, relative.parent_path()) || !extractFile(archive, entry, staging / relative))
            return false;
    }
    return true;
}

// Moves the staged files into the discipline folder.
bool moveInto(const fs::path& staging, const fs::path& destination)
{
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(staging, error); !error && it != fs::end(it); it.increment(error)) {
        fs::path relative = fs::relative(it->path(), staging, error);
        if (it->is_directory(error)) {
            if (!makeFolders(destination, relative))
                return false;
            continue;
        }
        if (!makeFolders(destination, relative.parent_path()))
            return false;
        fs::path target = destination / relative;
        struct stat info;
        if (::lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return false;
        if (::rename(it->path().c_str(), target.c_str()) != 0)  // replaces a file or link, never follows it
            return false;
    }
    return !error;
}
}  // namespace

bool disciplines_updateUnzip(const std::u16string& zipFile, const std::u16string& destination)
{
    fs::path zipPath = tlTCharPath_fromText(zipFile), target = tlTCharPath_fromText(destination);
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    int error = 0;
    zip_t* archive = zip_open(zipPath.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return false;
    std::vector<Entry> entries;
    bool good = listEntries(archive, entries);
    fs::path staging;
    if (good) {
        std::string pattern = (target.parent_path() / ".unpack_XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        good = ::mkdtemp(name.data()) != nullptr;
        if (good)
            staging = name.data();
    }
    good = good && extractAll(archive, entries, staging);
    zip_discard(archive);
    good = good && moveInto(staging, target);
    if (!staging.empty()) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    }
    return good;
}
