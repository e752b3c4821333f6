// serverSetup: the server's files and the update check.
#include "serverSetup.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "generalLog.h"

#include "tlConfig.h"
#include "tlFile.h"
#include "tlTChar.h"

int serverSetup_getDefaultServerConfigFile(TChar* out, const TChar* folderVariable, const TChar* folder,
                                           const TChar* fileName)
{
    if (!out || !fileName)
        return TLLIB_ERROR;
    std::u16string base;
    if (folderVariable && *folderVariable)
        base = std::u16string(u"$(") + folderVariable + u")";
    else if (folder && *folder)
        base = folder;
    else
        return TLLIB_ERROR;
    TChar expanded[512] = {};
    if (tlConfig_expandN(expanded, base.c_str(), 511) != 0)
        tlTChar_copyN(expanded, base.c_str(), 511);
    TChar configFolder[512] = {};
    tlFile_appendPaths(configFolder, expanded, u"Config", false, 511);
    tlFile_buildName(out, nullptr, configFolder, fileName, u"cfg");
    return TLLIB_SUCCESS;
}

int serverSetup_getClientConfigFile(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    const TChar* pattern = u"$(TRELVAMOND_CLIENT_DIR)Config/$(TRELVAMOND_CURRENT_PLATFORM).cfg";
    if (tlConfig_expandN(out, pattern, 255) != 0)
        tlTChar_copyN(out, pattern, 255);
    return TLLIB_SUCCESS;
}

namespace
{
// The whole number of a version folder's name (its leading digits).
long versionNumber(const std::u16string& name)
{
    long number = 0;
    for (char16_t c : name) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
        if (number > 1000000000L)
            break;
    }
    return number;
}

long highestVersion(const TChar* folder)
{
    char utf8[1024] = {};
    tlTChar_toUTF8(utf8, folder, sizeof utf8);
    long highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(utf8, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            highest = std::max(highest, versionNumber(it->path().filename().u16string()));
    return highest;
}

// The folder that holds the server's version folders.
std::u16string versionsFolder(const TChar* serverBinPath)
{
    std::u16string path = serverBinPath;
    while (!path.empty() && (path.back() == u'/' || path.back() == u'\\'))
        path.pop_back();
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

void currentServerVersion(TChar* current)
{
    current[0] = 0;
    tlConfig_getStringExt(u"_TRELVAMOND_SERVER_VERSION", current, 63, u"\"");
}
}  // namespace

int serverSetup_getHighestVersionName(TChar* out, const TChar* folder)
{
    if (!out || !folder)
        return TLLIB_ERROR;
    long highest = highestVersion(folder);
    if (highest <= 0)
        return TLLIB_ERROR;
    tlTChar_snprintf(out, 63, u"%d", static_cast<int>(highest));
    return TLLIB_SUCCESS;
}

int serverSetup_getServerUpdateVersions(const TChar* serverBinPath, TChar* current, TChar* highest)
{
    if (!serverBinPath || !current || !highest)
        return TLLIB_ERROR;
    currentServerVersion(current);
    return serverSetup_getHighestVersionName(highest, versionsFolder(serverBinPath).c_str());
}

bool serverSetup_isServerUpdateRequired(const TChar* serverBinPath)
{
    TChar current[64] = {}, highest[64] = {};
    if (serverSetup_getServerUpdateVersions(serverBinPath, current, highest) != TLLIB_SUCCESS)
        return false;
    return versionNumber(highest) > versionNumber(current);
}

int serverSetup_checkForUpdates(int, int* step)
{
    TChar serverBin[256] = {};
    if (tlConfig_getString(u"TRELVAMOND_SERVER_BIN_PATH", serverBin, 255) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Copying program files from a share and loading them would run code
    // that nothing here has checked: the client runs its own installation.
    generalLog_write(true, 1,
                     u"%d) Client program files are not copied from the server by this host; the local installation "
                     u"is used.",
                     step ? (*step)++ : 0);
    return TLLIB_ERROR;
}
