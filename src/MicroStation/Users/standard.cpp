// standard: the standards folder and its standards.
#include "standard.h"

#include <filesystem>
#include <system_error>

#include "mainSettings.h"
#include "tlTChar.h"

namespace
{
std::filesystem::path fsPath(const TChar* path)
{
    char utf8[1024] = {};
    tlTChar_toUTF8(utf8, path, sizeof(utf8));
    return std::filesystem::path(utf8);
}
}  // namespace

bool standard_exists(const char* standardName)
{
    if (!standardName || !*standardName || !gSettings.sStandardsDir[0])
        return false;
    std::error_code ec;
    return std::filesystem::is_directory(fsPath(gSettings.sStandardsDir) / standardName, ec);
}

int standard_countSubDirs(const TChar* folder)
{
    if (!folder || !*folder)
        return 0;
    std::error_code ec;
    int count = 0;
    for (std::filesystem::directory_iterator it(fsPath(folder), ec), end; !ec && it != end; it.increment(ec))
        count += it->is_directory(ec) ? 1 : 0;
    return count;
}
