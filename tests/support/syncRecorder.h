// Records the process's fsync calls, so that a test can see that a writer
// put its data on the disk (and in which order) without pulling the power.
//
// The recorder stands in for the C library's fsync in every test program
// that links it: it forwards each call to the system unchanged, and only
// notes it while recording.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testSupport {

struct SyncRecord
{
    std::filesystem::path path;  // what the descriptor was open on
    bool folder = false;         // a folder was synced
    unsigned modes = 0;          // its permission bits at the time
    bool watchedExists = false;  // the watched file at the time of the call
    std::string watchedBytes;
};

// Starts recording (clearing earlier records); the watched file (may be
// empty) is read at each call.
void startSyncRecording(const std::filesystem::path& watched = {});
// Stops recording and returns the calls in order.
std::vector<SyncRecord> stopSyncRecording();

}  // namespace testSupport
