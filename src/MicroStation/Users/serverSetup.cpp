// serverSetup: the server's files and the update check.
#include "serverSetup.h"

#include <stdlib.h>

#include <vector>

#include <cstdarg>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fstream>
#include <vector>

#include "errorMsg.h"
#include "generalLog.h"
#include "kvWinAPI.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "serverConfig.h"
#include "tlConv.h"
#include "tlMisc.h"

#include "tlConfig.h"
#include "tlFile.h"
#include "tlTChar.h"
#include "tlTCharPath.h"

// The variable wins over the literal folder: with both given, only "$(variable)" is used. With
// neither, or without a file name, the call fails before `out` is written. The result is the cfg
// file in the base's Config folder, and whether it exists is not tested.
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
    // A text that cannot be expanded is used as it stands, so a plain folder still gives a result.
    // The limit of 511 leaves the zeroed last element of the 512 as terminator.
    if (tlConfig_expandN(expanded, base.c_str(), 511) != 0)
        tlTChar_copyN(expanded, base.c_str(), 511);
    TChar configFolder[512] = {};
    tlFile_appendPaths(configFolder, expanded, u"Config", false, 511);
    tlFile_buildName(out, nullptr, configFolder, fileName, u"cfg");
    return TLLIB_SUCCESS;
}

// `out` must have room for 256 elements, since up to 255 characters are asked for.
// serverSetup_checkForUpdates passes a buffer of exactly that size.
int serverSetup_getClientConfigFile(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    // No separator stands between the variable and "Config", so the value of TRELVAMOND_CLIENT_DIR
    // has to end with one.
    const TChar* pattern = u"$(TRELVAMOND_CLIENT_DIR)Config/$(TRELVAMOND_CURRENT_PLATFORM).cfg";
    if (tlConfig_expandN(out, pattern, 255) != 0)
        tlTChar_copyN(out, pattern, 255);
    return TLLIB_SUCCESS;
}

namespace {
// The file-system path of a path text (paths are not the locale's narrow
// form, which is another code page outside a UTF-8 locale).
std::filesystem::path systemPath(const std::u16string& path)
{
    std::string system;
    // A text that cannot be converted gives an empty path. The calls here that take an error code
    // then see a folder that does not exist, rather than an exception.
    if (mdlFile_getSystemPath(system, path.c_str()) != SUCCESS)
        return {};
    return std::filesystem::path(system);
}

// The whole number of a version folder's name (its leading digits).
long versionNumber(const std::u16string& name)
{
    long number = 0;
    // Reading stops at the first character that is not a digit: "60499_old" gives 60499, while
    // "backup" and an empty text give 0. Callers take 0 as "no version".
    for (char16_t c : name) {
        if (c < u'0' || c > u'9')
            break;
        number = number * 10 + (c - u'0');
        if (number > 1000000000L)
            break;
    }
    return number;
}

// Compares the folder names as numbers, so 10000 beats 9999, which a text sort would reverse.
// Plain files are passed over, and names without leading digits count as 0. A folder that is
// missing or cannot be read also ends in 0.
long highestVersion(const TChar* folder)
{
    long highest = 0;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(systemPath(folder), ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec))
            highest = std::max(highest, versionNumber(tlTCharPath_toText(it->path().filename())));
    return highest;
}

// The folder that holds the server's version folders.
std::u16string versionsFolder(const TChar* serverBinPath)
{
    std::u16string path = serverBinPath;
    // Trailing separators go first, otherwise the cut below would only remove the separator and
    // return the version folder itself. "S:/bin/60499/" becomes "S:/bin/60499" and then "S:/bin";
    // a path without a separator gives an empty text.
    while (!path.empty() && (path.back() == u'/' || path.back() == u'\\'))
        path.pop_back();
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash);
}

// `current` needs 64 elements. The lookup's result is not passed on, so callers recognise a
// missing version by the empty text set up front, which versionNumber reads as 0.
void currentServerVersion(TChar* current)
{
    current[0] = 0;
    tlConfig_getStringExt(u"_TRELVAMOND_SERVER_VERSION", current, 63, u"\"");
}
}  // namespace

// Prints the highest number found, not the folder's own name, so a caller that appends it to a
// path relies on version folders named with plain digits. `out` needs 64 elements and is not
// written when no numbered folder exists.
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

// Both output buffers need 64 elements. `current` is filled before the folders are searched, so it
// is set even when the call fails for want of a numbered folder beside the server's bin path.
int serverSetup_getServerUpdateVersions(const TChar* serverBinPath, TChar* current, TChar* highest)
{
    if (!serverBinPath || !current || !highest)
        return TLLIB_ERROR;
    currentServerVersion(current);
    return serverSetup_getHighestVersionName(highest, versionsFolder(serverBinPath).c_str());
}

// Asks whether a newer version folder lies beside the configured one. Current "60480" with a
// highest folder 60499 gives true; equal numbers give false, and so does a failed search, so an
// unreachable server does not ask for an update.
bool serverSetup_isServerUpdateRequired(const TChar* serverBinPath)
{
    TChar current[64] = {}, highest[64] = {};
    if (serverSetup_getServerUpdateVersions(serverBinPath, current, highest) != TLLIB_SUCCESS)
        return false;
    return versionNumber(highest) > versionNumber(current);
}

namespace {
constexpr int CURRENT_CLIENT_VERSION = 60499;  // an application file of a newer client is current

// The step counter moves on only when the line passes the level filter, so the numbers in the log
// have no gaps. A null `step` prints 0. The arguments go to a printf-style formatter, so strings
// must be passed as pointers, not as std::u16string.
template <typename... Args>
void logStep(int* step, int level, const TChar* format, Args... args)
{
    if (level > gSettings.config.iLogFileDebugLevel)
        return;
    TChar text[2048] = {};
    tlTChar_snprintf(text, 2047, format, args...);
    // The finished text is passed as an argument to "%s", not as the format, so a percent sign
    // inside a path is not read as a placeholder.
    generalLog_write(true, level, u"%d) %s", step ? (*step)++ : 0, text);
}

// Only the result code counts. The value is thrown away, which is why a tiny buffer is enough.
bool defined(const TChar* name)
{
    TChar value[8] = {};
    return tlConfig_getString(name, value, 7) == TLLIB_SUCCESS;
}

// Falls back to the unexpanded text on failure, so callers get something to log and test instead
// of an empty path.
std::u16string expanded(const std::u16string& text)
{
    TChar out[512] = {};
    if (tlConfig_expandN(out, text.c_str(), 511) != TLLIB_SUCCESS)
        return text;
    return out;
}

// "$(TRELVAMOND_SERVER_DIR)Config/Networked_Workspace_Settings_for_<host>.cfg",
// the host product text with "_" for its blanks.
std::u16string networkTemplate()
{
    std::u16string product = tlMisc_getMSFormatString(true);
    for (char16_t& c : product)
        if (c == u' ')
            c = u'_';
    return u"$(TRELVAMOND_SERVER_DIR)Config/Networked_Workspace_Settings_for_" + product + u".cfg";
}

// The host's application configuration file that includes the server's
// template when the server folder is not configured otherwise.
void writeApplicationFile(const std::u16string& file, int* step)
{
    std::u16string templ = networkTemplate();
    // The expanded form serves the existence test and the log lines; the file written below
    // receives the unexpanded text.
    std::u16string templExpanded = expanded(templ);
    logStep(step, 1, u"Creating local Bentley config file found at '%s'. Network configuration file defined at '%s'.",
            file.c_str(), templExpanded.c_str());
    // This test has to come before the stream is opened, because opening it empties an existing
    // file. That order is what keeps the file unchanged when the template is missing.
    if (!tlFile_exists(templExpanded.c_str())) {
        logStep(step, 0,
                u"WARNING: Network configuration file '%s' could not be located. Configuration file '%s' is left "
                u"unchanged",
                templExpanded.c_str(), file.c_str());
        return;
    }
    // The file's content is read by the host in the locale's code page.
    std::string templNarrow = tlConv_toNarrow(templ);
    // The whole file is replaced, so earlier content of it is lost. Binary mode keeps the "\r\n"
    // line ends exactly as written on every platform.
    std::ofstream out(systemPath(file), std::ios::binary);
    out << "#\r\n# Include the template client configuration file located on the server, if it is found.\r\n#\r\n"
        << "%if !defined (TRELVAMOND_SERVER_DIR)\r\n\t%if exists (" << templNarrow << ")\r\n\t\t%include "
        << templNarrow << "\r\n\t%endif\r\n%endif\r\n";
}

// An existing file is rewritten unless its client version is new enough. A missing file is created
// only when the client or the server folder is undefined; with both defined nothing is done, as
// the configuration already comes from elsewhere.
void checkApplicationFile(int* step)
{
    std::u16string file = expanded(u"$(_USTN_APPL)Trelvamond.cfg");
    if (tlFile_exists(file.c_str())) {
        TChar value[32] = {};
        int version =
            tlConfig_getString(u"_TRELVAMOND_CLIENT_VERSION", value, 31) == TLLIB_SUCCESS ? tlTChar_atoi(value) : 0;
        // The comparison is strict: 60500 leaves the file alone, while 60499 itself, a lower
        // number or an undefined version (taken as 0) has it rewritten.
        if (version > CURRENT_CLIENT_VERSION) {
            logStep(step, 2, u"Application config file found at '%s'. Current client version is version: %d.",
                    file.c_str(), version);
            return;
        }
        logStep(step, 1, u"Application config file at '%s' has client version: %d. Forcing update.", file.c_str(),
                version);
        writeApplicationFile(file, step);
    } else if (!defined(u"TRELVAMOND_CLIENT_DIR") || !defined(u"TRELVAMOND_SERVER_DIR")) {
        logStep(step, 0,
                u"WARNING: Application config file not found at '%s'. Client dir and Server dir locations are not "
                u"defined by current configuration.",
                file.c_str());
        writeApplicationFile(file, step);
    }
}

// A switch that is not set, or cannot be read as a boolean, counts as on; only an explicit "off"
// disables it. The value is set again after a failed read, so whatever that call left in it does
// not matter.
bool switchOn(const TChar* name)
{
    bool on = true;
    if (tlConfig_getBoolean(name, &on) != TLLIB_SUCCESS)
        on = true;
    return on;
}
}  // namespace

// Settles the update from two flags and two versions. Both flags together mean yes without a look
// at the versions. Otherwise both versions must be defined and differ, and one flag must be set.
// `force` alone therefore does not update a client whose version already matches.
bool serverSetup_isClientUpdateRequired(bool automatic, bool force, int* step)
{
    if (automatic && force) {
        logStep(step, 1, u"Forcing local update for client.");
        return true;
    }
    TChar client[64] = {}, server[64] = {};
    if (tlConfig_getStringExt(u"_TRELVAMOND_CLIENT_VERSION", client, 63, u"\"") != TLLIB_SUCCESS ||
        tlConfig_getStringExt(u"_TRELVAMOND_SERVER_VERSION", server, 63, u"\"") != TLLIB_SUCCESS) {
        logStep(step, 1, u"Abort local update for client, server or client version is not defined.");
        return false;
    }
    // The versions are compared as text for equality, not for order, so a client at 60499 facing a
    // server at 60480 is a mismatch too and would be moved to the lower version.
    if (tlTChar_strcmpi(client, server) == 0) {
        logStep(step, 2, u"Server and client version match v%s.", server);
        return false;
    }
    if (force || automatic) {
        logStep(step, 1, u"%s upgrade of client (%s) to server version (%s) due to mismatch.",
                force ? u"Forced" : u"New version", client, server);
        return true;
    }
    logStep(step, 1,
            u"Server version is v%s, Client version is v%s. Skipping update due to local client path existing.", server,
            client);
    return false;
}

namespace {
constexpr const TChar* UPDATE_SECTION = u"Update client files";

// Unlike logStep it neither numbers the lines nor filters by level itself; the level is handed on
// to generalLog_write. Being a C variadic function, it needs strings passed with c_str().
void updateLog(int level, const TChar* format, ...)
{
    TChar text[2048] = {};
    va_list args;
    va_start(args, format);
    tlTChar_vsnprintf(text, 2047, format, args);
    va_end(args);
    generalLog_write(true, level, u"%s", text);
}

// "S:/bin/60499/" gives "60499", and a text without separators is returned whole. An empty path or
// one made only of separators gives an empty text, which copyClientFiles rejects as a missing
// version.
std::u16string lastFolderName(std::u16string path)
{
    while (!path.empty() && (path.back() == u'/' || path.back() == u'\\'))
        path.pop_back();
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// Keeps the closing separator, unlike versionsFolder, so a folder name can be appended directly:
// "C:/bin/60480/" gives "C:/bin/". A path without a separator gives an empty text.
std::u16string parentFolder(std::u16string path)
{
    while (!path.empty() && (path.back() == u'/' || path.back() == u'\\'))
        path.pop_back();
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}

// Looks at every depth and stops at the first regular file. A tree of empty folders, a missing
// folder and a read error before any file is found all count as holding none.
bool holdsFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::end(it); it.increment(error))
        if (it->is_regular_file(error))
            return true;
    return false;
}

// Every file of the server's folder copied into a fresh folder beside the
// destination, which takes the destination's name only when all of them
// were copied; a partial copy leaves nothing behind.
bool copyVersion(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    std::error_code error;
    // The staging folder lies in the destination's parent so that the rename below stays on one
    // file system, where it is a single step instead of a second copy. The parent must already
    // exist; placeFiles sees to that through createDestination.
    std::string pattern = (destination.parent_path() / ".copy_XXXXXX").string();
    // mkdtemp overwrites the six X characters with the name it chose, so it needs a writable,
    // zero-terminated buffer rather than the string's constant text.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data()))
        return false;
    std::filesystem::path staging(name.data());
    std::filesystem::copy(source, staging, std::filesystem::copy_options::recursive, error);
    // A copy that ran without error but brought no file is a failure as well; otherwise an empty
    // server folder would be installed as a version.
    bool copied = !error && holdsFiles(staging);
    if (copied) {
        // This removes an empty folder only. If the destination has gained content meanwhile, the
        // removal fails, the rename onto it fails too, and the staging folder is deleted below.
        // The rename overwrites the error code, so its outcome alone decides.
        std::filesystem::remove(destination, error);  // an empty folder of that name
        std::filesystem::rename(staging, destination, error);
        copied = !error;
    }
    if (!copied)
        std::filesystem::remove_all(staging, error);
    return copied;
}

// The destination folder, asking while it cannot be made. False when the
// user gave up.
bool createDestination(const std::u16string& destination)
{
    for (;;) {
        std::error_code error;
        std::filesystem::create_directories(systemPath(destination), error);
        if (std::filesystem::is_directory(systemPath(destination), error))
            return true;
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL,
                                 u"WARNING: Could not create local directory:\n '%s'\n\nCheck that you have correct "
                                 u"permissions and that no other application has this directory locked.\n\nPress 'OK' "
                                 u"to try again, or 'Cancel' to abort.",
                                 destination.c_str()) != ACTIONBUTTON_OK) {
            updateLog(0, u"User cancelled create dir: '%s' after i/o error.", destination.c_str());
            return false;
        }
    }
}

// The version's files put in place, or false with the log lines.
bool placeFiles(const std::u16string& serverBin, const std::u16string& destination)
{
    updateLog(1, u"Finding files in '%s'", serverBin.c_str());
    // Files already present are taken as a finished version and nothing is copied over them. This
    // fits copyVersion, which gives a folder its final name only after the full copy, but it also
    // means changed server files do not reach an existing version folder.
    if (holdsFiles(systemPath(destination))) {
        updateLog(1, u"Destination files exist in '%s', skipping local file copy.", destination.c_str());
        updateLog(1, u"File copy ignored due to existing files in '%s'", destination.c_str());
        return true;
    }
    if (!createDestination(destination))
        return false;
    if (!copyVersion(systemPath(serverBin), systemPath(destination))) {
        std::error_code error;
        // Only an empty folder can be removed this way, so a folder that has been filled in the
        // meantime survives. If copyVersion had already removed it, the call does nothing.
        std::filesystem::remove(systemPath(destination), error);  // the empty folder made above
        updateLog(0, u"File copy failed to copy any files from '%s' to '%s', skipping local file copy.",
                  serverBin.c_str(), destination.c_str());
        return false;
    }
    updateLog(1, u"Files successfully copied from '%s' to '%s'", serverBin.c_str(), destination.c_str());
    return true;
}

// Installs the server's version beside the client's present one and then points the client's
// configuration at it. The configuration is changed last, so a cancelled or failed copy leaves the
// client on its old version. Success also covers the case where the versions were equal and the
// files already there.
int copyClientFiles(const TChar* serverBinPath, const TChar* clientBinPath, const TChar* clientConfigFile)
{
    if (!serverBinPath || !serverBinPath[0] || !clientBinPath || !clientBinPath[0]) {
        updateLog(0, u"WARNING: %s binary path was undefined",
                  !clientBinPath || !clientBinPath[0] ? u"client" : u"server");
        return TLLIB_ERROR;
    }
    // Both versions are the names of the last folders in the bin paths, not the configured version
    // variables. Server "S:/bin/60499" against client "C:/bin/60480" compares "60499" with
    // "60480".
    std::u16string serverVersion = lastFolderName(serverBinPath);
    if (serverVersion.empty()) {
        updateLog(0, u"WARNING: Couldn't get version from server bin path '%s'", serverBinPath);
        return TLLIB_ERROR;
    }
    updateLog(1, u"Server bin dir = '%s', server version = '%s'", serverBinPath, serverVersion.c_str());
    std::u16string clientVersion = lastFolderName(clientBinPath);
    updateLog(1, u"Client version = '%s'", clientVersion.c_str());
    bool differ = tlTChar_strcmpi(serverVersion.c_str(), clientVersion.c_str()) != 0;
    // The switch is read again here, so differing versions are refused while it is off, even if
    // the caller forced the update. Equal versions pass, which lets missing files of the current
    // version be restored.
    if (differ && !switchOn(u"TRELVAMOND_CHECK_CLIENT_UPDATES")) {
        if (clientVersion.empty())
            updateLog(0, u"ERROR: Client version not set");
        else
            updateLog(0,
                      u"Client version %s differs from server version %s, but auto-updates are disabled "
                      u"(TRELVAMOND_CHECK_CLIENT_UPDATES = 0).",
                      clientVersion.c_str(), serverVersion.c_str());
        updateLog(0, u"Client update skipped");
        return TLLIB_ERROR;
    }
    if (differ)
        updateLog(1, u"Client version %s differs from server version %s, auto-update scheduled", clientVersion.c_str(),
                  serverVersion.c_str());
    else
        updateLog(1, u"No client update required, running latest version %s", serverVersion.c_str());
    std::u16string parent = parentFolder(clientBinPath);
    if (parent.empty()) {
        updateLog(0, u"WARNING: Couldn't get parent dir of '%s'", clientBinPath);
        return TLLIB_ERROR;
    }
    // The new folder replaces only the last part of the client path: "C:/bin/60480" with server
    // version "60499" is filled as "C:/bin/60499". The folder of the old version is not touched.
    if (!placeFiles(serverBinPath, parent + serverVersion))
        return TLLIB_ERROR;
    // With equal versions the configuration need not name another folder, so the file is not
    // rewritten.
    if (!differ) {
        updateLog(2, u"No update of local config file required");
        return TLLIB_SUCCESS;
    }
    int error = mdlSystem_rewriteCfgVarFile(clientConfigFile ? clientConfigFile : u"", u"_TRELVAMOND_CLIENT_VERSION",
                                            serverVersion.c_str());
    if (error != SUCCESS) {
        updateLog(0, u"Config file '%s' could not be updated with the new version '%s', error %d",
                  clientConfigFile ? clientConfigFile : u"", serverVersion.c_str(), error);
        return TLLIB_ERROR;
    }
    updateLog(1, u"Config file successfully updated to version '%s'", serverVersion.c_str());
    return TLLIB_SUCCESS;
}
}  // namespace

// True when the first file is later than the second, or when the sizes differ in either direction.
// The time decides only between equal dates. An older first file of equal size gives false, so
// swapping the arguments can change the answer. A null argument gives false.
bool serverSetup_compareFileInfo(const findfileinfo* first, const findfileinfo* second)
{
    if (!first || !second)
        return false;
    bool later = first->date > second->date || (first->date == second->date && first->time > second->time);
    return later || first->size != second->size;
}

// Tries the configured variable, then the last folder of `binPath`, then the highest numbered
// folder in `folder`. A non-empty `binPath` settles the matter: if it yields no name, the call
// fails without searching `folder`. `out` needs 512 elements and is an empty text on failure,
// unless it is null.
int serverSetup_getDefaultVersionName(TChar* out, const TChar* variable, const TChar* binPath, const TChar* folder)
{
    if (!out)
        return TLLIB_ERROR;
    out[0] = 0;
    if (variable && tlConfig_getStringExt(variable, out, 511, u"\"") == TLLIB_SUCCESS && out[0])
        return TLLIB_SUCCESS;
    // Emptied again, so that whatever the failed lookup may have left there is not taken for a
    // version.
    out[0] = 0;
    if (binPath && binPath[0]) {
        tlTChar_copyN(out, lastFolderName(binPath).c_str(), 511);
        return out[0] ? TLLIB_SUCCESS : TLLIB_ERROR;
    }
    return folder ? serverSetup_getHighestVersionName(out, folder) : TLLIB_ERROR;
}

// Wraps copyClientFiles so that the log section is closed and the outcome logged whichever of its
// returns is taken. The step counter is not used, since these lines carry no step numbers.
int serverSetup_updateAppFiles(const TChar* serverBinPath, const TChar* clientBinPath, const TChar* clientConfigFile,
                               int*)
{
    generalLog_begin(UPDATE_SECTION, 0);
    int result = copyClientFiles(serverBinPath, clientBinPath, clientConfigFile);
    if (result == TLLIB_SUCCESS)
        updateLog(0, u"Update to version '%s' successful", lastFolderName(serverBinPath).c_str());
    else
        updateLog(0, u"WARNING: Update unsuccessful");
    generalLog_end(UPDATE_SECTION, 0);
    return result;
}

// Checks the client's folder first, then the server's, and stops at the first that is missing or
// holds no file. `serverFolder` must end with a separator, as "bin" is appended directly:
// "S:/Trelvamond/" gives "S:/Trelvamond/bin".
int serverSetup_verifyPaths(const TChar* clientBinPath, const TChar* serverFolder, int* step)
{
    struct Check
    {
        std::u16string folder;
        const TChar* missing;
        const TChar* counted;
    } checks[] = {
        {clientBinPath ? clientBinPath : u"", u"Client bin path does not exist.",
         u"Client bin path exists and contains %d files."},
        {std::u16string(serverFolder ? serverFolder : u"") + u"bin", u"Server bin path does not exist.",
         u"Server bin path exists and contains %d files."},
    };
    for (const Check& check : checks) {
        std::error_code error;
        std::filesystem::path folder = systemPath(check.folder);
        if (!std::filesystem::is_directory(folder, error)) {
            // `missing` and `counted` serve as format strings: the first must hold no placeholder,
            // the second exactly one "%d" for the count.
            logStep(step, 2, check.missing);
            return TLLIB_ERROR;
        }
        int count = 0;
        // Counts files at every depth. A read error ends the walk with the count reached so far,
        // so an unreadable folder is reported as having 0 files and fails below.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::end(it); it.increment(error))
            count += it->is_regular_file(error) ? 1 : 0;
        logStep(step, 2, check.counted, count);
        if (count == 0)
            return TLLIB_ERROR;
    }
    return TLLIB_SUCCESS;
}

// TLLIB_ERROR does not only report a fault: it is also returned when no update is needed or local
// copying is switched off. Callers cannot tell these cases apart by the result; the log lines do
// that for several of them.
int serverSetup_checkForUpdates(int force, int* step)
{
    TChar serverBin[256] = {};
    if (tlConfig_getString(u"TRELVAMOND_SERVER_BIN_PATH", serverBin, 255) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    // Done before the client's path is read, so the application file is brought up to date even if
    // the client path turns out to be undefined and the check ends there.
    checkApplicationFile(step);
    TChar clientBin[256] = {};
    if (tlConfig_getString(u"TRELVAMOND_CLIENT_BIN_PATH", clientBin, 255) != TLLIB_SUCCESS)
        return TLLIB_ERROR;
    logStep(step, 2, u"Client bin path defined at '%s'.", clientBin);
    bool automatic = switchOn(u"TRELVAMOND_CHECK_CLIENT_UPDATES");
    TChar clientConfig[256] = {};
    serverSetup_getClientConfigFile(clientConfig);
    if (!tlFile_pathIsDirectory(clientBin)) {
        logStep(step, 1, u"Client bin path not found at '%s'. Forcing local update.", clientBin);
        // The missing folder stands in for the caller's `force`, which is not consulted in this
        // branch. With automatic updates on the answer is yes at once; with them off it still
        // takes two defined versions that differ.
        if (!serverSetup_isClientUpdateRequired(automatic, true, step)) {
            logStep(step, 1, u"Update of Client binaries not required.");
            return TLLIB_ERROR;
        }
        logStep(step, 1, u"Update of Client binaries required.");
        TChar clientDir[256] = {}, serverDir[256] = {};
        tlConfig_getString(u"TRELVAMOND_CLIENT_DIR", clientDir, 255);
        tlConfig_getString(u"TRELVAMOND_SERVER_DIR", serverDir, 255);
        // The client's main folder is checked here, not its bin folder, which is already known to
        // be missing.
        if (serverSetup_verifyPaths(clientDir, serverDir, step) != TLLIB_SUCCESS) {
            logStep(step, 0, u"Server path '%s' and Client path '%s' could not be verified. Aborting client update.",
                    serverDir, clientDir);
            return TLLIB_ERROR;
        }
        // "Copy and launch locally" off: the client runs the server's files.
        if (!serverConfig_setup().copyLocally)
            return TLLIB_ERROR;
        std::error_code error;
        // The error code is not looked at, because the directory test that follows also covers a
        // folder made by another process. updateAppFiles derives its target from this path's
        // parent, so the version folder it fills may be a different one.
        std::filesystem::create_directories(systemPath(clientBin), error);
        if (!tlFile_pathIsDirectory(clientBin) || !tlFile_pathIsDirectory(serverBin)) {
            logStep(step, 0, u"Server path '%s' or Client path '%s' does not exist. Aborting client update.", serverDir,
                    clientDir);
            return TLLIB_SUCCESS;
        }
        return serverSetup_updateAppFiles(serverBin, clientBin, clientConfig, step);
    }
    // With the bin folder present the caller's `force` counts. Automatic updates on, client
    // "60480" and server "60499" lead to an update; equal versions do not, unless automatic and
    // `force` are both set.
    if (!serverSetup_isClientUpdateRequired(automatic, force != 0, step)) {
        logStep(step, 1, u"Client update not required. Client bin directory %s already exists", clientBin);
        return TLLIB_ERROR;
    }
    logStep(step, 1, u"Client binaries update required. Older Client bin directory already exists");
    return serverSetup_updateAppFiles(serverBin, clientBin, clientConfig, step);
}

// ---- the default folders of an installation ------------------------------------------------

namespace {
// An empty folder stays empty; adding a separator would turn it into the root folder.
std::u16string withSeparator(std::u16string folder)
{
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        folder += u'/';
    return folder;
}

// An unset variable and an empty one give the same empty text, so callers need one test before
// moving on to their next choice.
std::u16string environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return {};
    return mdlFile_fromSystemPath(value);
}

// Each `out` that reaches this helper needs room for 512 elements, as up to 511 characters are
// copied.
int copyOut(TChar* out, const std::u16string& text)
{
    tlTChar_copyN(out, text.c_str(), 511);
    return TLLIB_SUCCESS;
}
}  // namespace

// Asks the system first, then the environment, and falls back to a fixed folder, so a non-null
// `out` receives a path in each case. The path ends with a separator, and the folder need not
// exist.
int serverSetup_getDefaultTrelvamondPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    WChar folder[260] = {};
    std::u16string base;
    if (kvWinAPI_fileGetProgramFilesPath(folder) == 0 && folder[0])
        base = folder;
    else
        base = environmentFolder("ProgramFiles");
    if (base.empty())
        return copyOut(out, u"C:\\Program Files\\Kelvra Software\\Trelvamond\\");
    return copyOut(out, withSeparator(base) + u"Kelvra Software/Trelvamond/");
}

int serverSetup_getDefaultServerPath(TChar* out) { return serverSetup_getDefaultTrelvamondPath(out); }

// Same order of sources as the program folder, but no closing separator is added; callers that
// append to the result go through withSeparator.
int serverSetup_getDefaultAllUsersAppDataPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    WChar folder[260] = {};
    if (kvWinAPI_fileGetAllUsersAppDataPath(folder) == 0 && folder[0])
        return copyOut(out, folder);
    std::u16string all = environmentFolder("ALLUSERSPROFILE");
    if (!all.empty())
        return copyOut(out, withSeparator(all) + u"Application Data");
    return copyOut(out, u"C:\\Documents and Settings\\All Users\\Application Data");
}

// Without a folder of the user's own, the one shared by all users takes its place, so a non-null
// `out` is filled here too.
int serverSetup_getDefaultUserAppDataPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    WChar folder[260] = {};
    if (kvWinAPI_fileGetUserAppDataPath(folder) == 0 && folder[0])
        return copyOut(out, folder);
    std::u16string appData = environmentFolder("APPDATA");
    if (!appData.empty())
        return copyOut(out, appData);
    return serverSetup_getDefaultAllUsersAppDataPath(out);
}

int serverSetup_getDefaultClientPath(TChar* out)
{
    if (!out)
        return TLLIB_ERROR;
    TChar appData[512] = {};
    // The result can be ignored: this call fails only for a null buffer.
    serverSetup_getDefaultUserAppDataPath(appData);
    return copyOut(out, withSeparator(appData) + u"Kelvra Software/Trelvamond Client/");
}

// A defined TRELVAMOND_SERVER_DIR takes precedence over `serverFolder`, which is then not even
// tested for null. The variable's value must end with a separator, while one is added to
// `serverFolder` if needed.
int serverSetup_getDefaultServerMenuFile(TChar* out, const TChar* serverFolder)
{
    if (!out)
        return TLLIB_ERROR;
    std::u16string product = tlMisc_getMSFormatString(false);
    TChar value[8] = {};
    if (tlConfig_getString(u"TRELVAMOND_SERVER_DIR", value, 7) == TLLIB_SUCCESS)
        return copyOut(out, expanded(u"$(TRELVAMOND_SERVER_DIR)Menus/" + product + u".menu"));
    if (!serverFolder)
        return TLLIB_ERROR;
    return copyOut(out, withSeparator(serverFolder) + u"Menus/" + product + u".menu");
}

// The result ends with a separator, which the two bin path functions below rely on when they
// append the version directly.
int serverSetup_getVersionsFolder(TChar* out, const TChar* folder)
{
    if (!out || !folder)
        return TLLIB_ERROR;
    return copyOut(out, withSeparator(folder) + u"bin/" + tlMisc_getMSFormatString(false) + u"/");
}

int serverSetup_getDefaultServerBinPath(TChar* out, const TChar* serverFolder)
{
    if (!out || !serverFolder)
        return TLLIB_ERROR;
    TChar configured[256] = {};
    // The configured path is used only if the folder exists; a stale setting falls through to the
    // search for a version.
    if (tlConfig_getString(u"TRELVAMOND_SERVER_BIN_PATH", configured, 255) == TLLIB_SUCCESS &&
        tlFile_pathIsDirectory(configured))
        return copyOut(out, configured);
    TChar versions[512] = {};
    serverSetup_getVersionsFolder(versions, serverFolder);
    TChar version[512] = {};
    // No bin path is passed, so the version comes from the variable or else from the highest
    // numbered folder. If neither gives one, `version` stays empty and the result is the versions
    // folder itself.
    serverSetup_getDefaultVersionName(version, u"_TRELVAMOND_SERVER_VERSION", nullptr, versions);
    return copyOut(out, std::u16string(versions) + version);
}

// Unlike the server's counterpart it does not consult a configured bin path; the result is built
// from `clientFolder` and the version alone.
int serverSetup_getDefaultClientBinPath(TChar* out, const TChar* clientFolder)
{
    if (!out || !clientFolder)
        return TLLIB_ERROR;
    TChar versions[512] = {};
    serverSetup_getVersionsFolder(versions, clientFolder);
    TChar version[512] = {};
    serverSetup_getDefaultVersionName(version, u"_TRELVAMOND_CLIENT_VERSION", nullptr, versions);
    return copyOut(out, std::u16string(versions) + version);
}
