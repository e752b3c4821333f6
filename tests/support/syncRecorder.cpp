// The fsync recorder (syncRecorder.h).
#include "syncRecorder.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <mutex>

namespace {

// Defining fsync here takes the place of the C library's function, so a call first passes through
// note() and then goes to the system. While recording is on, note() appends one record under the
// recorder's mutex, holding the state from before the sync. Starting clears earlier records, and
// stopping moves them out to the caller.
struct Recorder
{
    std::mutex mutex;
    bool on = false;
    std::filesystem::path watched;
    std::vector<testSupport::SyncRecord> records;
};

Recorder& recorder()
{
    // A function-local static is built on first use, so an fsync made during static initialisation
    // still finds a constructed recorder.
    static Recorder r;
    return r;
}

void note(int fd)
{
    Recorder& r = recorder();
    std::lock_guard<std::mutex> hold(r.mutex);
    if (!r.on)
        return;
    testSupport::SyncRecord record;
    std::error_code ec;
    record.path = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    struct stat info;
    if (::fstat(fd, &info) == 0) {
        record.folder = S_ISDIR(info.st_mode);
        record.modes = info.st_mode & 07777;
    }
    if (!r.watched.empty() && std::filesystem::exists(r.watched, ec)) {
        record.watchedExists = true;
        std::ifstream in(r.watched, std::ios::binary);
        record.watchedBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    r.records.push_back(record);
}

}  // namespace

extern "C" int fsync(int fd)
{
    note(fd);
    // The raw system call is needed because calling fsync by name would re-enter this function
    // without end.
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace testSupport {

void startSyncRecording(const std::filesystem::path& watched)
{
    Recorder& r = recorder();
    std::lock_guard<std::mutex> hold(r.mutex);
    r.records.clear();
    r.watched = watched;
    r.on = true;
}

std::vector<SyncRecord> stopSyncRecording()
{
    Recorder& r = recorder();
    std::lock_guard<std::mutex> hold(r.mutex);
    r.on = false;
    return std::move(r.records);
}

}  // namespace testSupport
