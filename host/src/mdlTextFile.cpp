/*
 * Opens, writes and closes files through C stdio streams, each held in a handle together with its
 * mode. mdlTextFile_open creates the handle, and mdlTextFile_close destroys it, so it must not be
 * used afterwards. A counter shared by all handles can make coming writes fail on request.
 */
#include "mdlTextFile.h"
#include "mdlTextFileDriver.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/types.h>

#include "mdlFile.h"

struct MSTextFile
{
    FILE* stream = nullptr;
    int mode = TEXTFILE_MODE_Read;
};

namespace {
struct State
{
    int failingWrites = 0;  // writes still to answer -1
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

MSTextFile* mdlTextFile_open(const WChar* path, int mode)
{
    // Indexed by mode, which is why the range is checked before the lookup.
    static const char* const MODES[] = {"rb", "wb", "ab"};
    std::string name;
    if (!path || mode < TEXTFILE_MODE_Read || mode > TEXTFILE_MODE_Append ||
        mdlFile_resolveSystemPath(name, path) != SUCCESS || name.empty())
        return nullptr;
    FILE* stream = std::fopen(name.c_str(), MODES[mode]);
    if (!stream)
        return nullptr;
    return new MSTextFile{stream, mode};
}

int mdlTextFile_putString(const char* text, MSTextFile* file)
{
    if (!text || !file || file->mode == TEXTFILE_MODE_Read)
        return -1;
    // Calls refused above do not use up a requested failure.
    if (state().failingWrites > 0) {
        --state().failingWrites;
        return -1;
    }
    size_t length = std::strlen(text);
    if (length > 0 && std::fwrite(text, 1, length, file->stream) != length)
        return -1;
    return static_cast<int>(length);
}

Int64 mdlTextFile_getPosition(MSTextFile* file)
{
    if (!file)
        return 0;
    off_t at = ftello(file->stream);
    return at < 0 ? 0 : static_cast<Int64>(at);
}

StatusInt mdlTextFile_close(MSTextFile* file)
{
    if (!file)
        return ERROR;
    // Closing flushes buffered output, so a failed write may show only here. The handle is deleted
    // either way.
    int status = std::fclose(file->stream);
    delete file;
    return status == 0 ? SUCCESS : ERROR;
}

void dgnhost_failTextFileWrites(int count) { state().failingWrites = count > 0 ? count : 0; }
