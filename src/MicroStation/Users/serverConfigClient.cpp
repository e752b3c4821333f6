// serverConfigClient: the client installation (the serverConfig functions of
// the client's configuration file, its start-up check and dialog 47).
#include "serverConfig.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "adminDialog.h"
#include "buildBanner.h"
#include "comConfig.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "mdlStringList.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlFile.h"
#include "tlMisc.h"
#include "tlTChar.h"
#include "tlTextFile.h"
#include "usersItemIds.h"
#include "usersTypes.h"

namespace {
// Follows the '#' of two heading lines in clientFileText. In UTF-8 each of these characters takes
// two bytes, so the client file is not pure ASCII.
constexpr const TChar* NBSP2 = u"\u00a0\u00a0";

bool (*autoStartReader)(bool* locked, int* level) = nullptr;  // serverConfig_setAutoStartReader

// Without a reader this returns false and leaves *locked and *level untouched, so callers set them
// to false and 0 before the call.
bool checkIfAutoStart(bool* locked, int* level) { return autoStartReader && autoStartReader(locked, level); }

using ClientSetup = ServerConfigSetup;
// Returns a reference to the one shared set-up, so what the dialog hooks store here is what the
// file writer later reads.
ClientSetup& setup() { return serverConfig_setup(); }

// Accepts either separator at the end but adds only '/': "C:/Apps" becomes "C:/Apps/", while
// "C:\Apps\" stays as it is. An empty folder stays empty, so an unset path does not turn into the
// root "/".
std::u16string withSeparator(std::u16string folder)
{
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        folder += u'/';
    return folder;
}

// Reads a configuration variable and expands the references in it. An undefined variable and one
// defined as empty both return an empty string; only *defined tells them apart, which is why
// fillSetup asks for it before using a default.
std::u16string variable(const TChar* name, bool* defined = nullptr)
{
    // Both buffers start zeroed and the calls are given 511 of the 512 units, which leaves the
    // last one as terminator.
    TChar value[512] = {}, out[512] = {};
    bool set = tlConfig_getStringExt(name, value, 511, u"\"") == TLLIB_SUCCESS;
    if (defined)
        *defined = set;
    if (!set)
        return {};
    // If the expansion fails, the unexpanded text is returned rather than nothing, and *defined is
    // still true.
    if (tlConfig_expandN(out, value, 511) != TLLIB_SUCCESS)
        return value;
    return out;
}

bool switchOf(const TChar* name)
{
    bool on = true;
    // Set again because the failed call may have written to the variable; a missing switch has to
    // read as on.
    if (tlConfig_getBoolean(name, &on) != TLLIB_SUCCESS)
        on = true;
    return on;
}

// Converts a host path to the narrow system form that std::filesystem is given here.
std::string systemPath(const std::u16string& path)
{
    std::string system;
    mdlFile_getSystemPath(system, path.c_str());
    return system;
}

// A folder as the client file writes it: "/" for "\" and a trailing "/".
std::u16string written(std::u16string folder)
{
    for (char16_t& c : folder)
        if (c == u'\\')
            c = u'/';
    // Together with the loop above, "C:\Client" comes out as "C:/Client/".
    return withSeparator(folder);
}

// Compares the text of both folders after written() has evened out the separators, ignoring case,
// so "C:\Data" equals "c:/data/". The disk is not consulted: two different paths to one folder
// count as different.
bool sameFolder(const std::u16string& a, const std::u16string& b)
{
    return tlTChar_strcmpi(written(a).c_str(), written(b).c_str()) == 0;
}

// The arguments go on to a printf-style function, so strings are passed as c_str() pointers and
// not as string objects.
template <typename... Args>
void logStep(int* step, const TChar* format, Args... args)
{
    TChar text[1024] = {};
    tlTChar_snprintf(text, 1023, format, args...);
    // The counter is printed first and raised afterwards: at 7 the line starts "7) " and the
    // counter is left at 8. With a null counter the number is 0.
    generalLog_write(true, 0, u"%d) %s", step ? (*step)++ : 0, text);
}

// Fills the set-up from the configuration variables, with defaults for what is undefined. It
// leaves autoUpdate and checkServerUpdates alone; serverConfig_configure reads those itself right
// after this call.
void fillSetup()
{
    ClientSetup& s = setup();
    TChar folder[512] = {};
    bool defined = false;
    s.clientDir = variable(u"TRELVAMOND_CLIENT_DIR", &defined);
    if (!defined) {
        serverSetup_getDefaultClientPath(folder);
        s.clientDir = folder;
    }
    s.serverDir = variable(u"TRELVAMOND_SERVER_DIR", &defined);
    if (!defined) {
        serverSetup_getDefaultServerPath(folder);
        s.serverDir = folder;
    }
    // Has to be settled before the calls below, which build the default file and menu paths from
    // this folder.
    s.serverDir = withSeparator(s.serverDir);
    TChar file[512] = {};
    serverSetup_getDefaultServerConfigFile(file, nullptr, s.serverDir.c_str(), u"Global Configuration");
    s.adminFile = file;
    std::u16string configured = variable(u"_TRELVAMOND_CONFIG_FILE", &defined);
    // The default path is already in place, so a variable that is defined but empty does not wipe
    // it out. The menu file below follows the same rule.
    if (defined && !configured.empty())
        s.adminFile = configured;
    serverSetup_getDefaultServerConfigFile(file, nullptr, s.serverDir.c_str(), u"Bentley_Platforms_Template");
    s.templateFile = file;
    serverSetup_getDefaultServerConfigFile(file, nullptr, s.serverDir.c_str(), u"Version");
    s.versionFile = file;
    serverSetup_getDefaultServerMenuFile(file, s.serverDir.c_str());
    s.menuFile = file;
    configured = variable(u"TRELVAMOND_MENU_FILE", &defined);
    if (defined && !configured.empty())
        s.menuFile = configured;
    s.serverVersion = variable(u"_TRELVAMOND_SERVER_VERSION");
    s.clientVersion = variable(u"_TRELVAMOND_CLIENT_VERSION", &defined);
    // Without a client version of its own, the client is taken to run the server's version.
    if (!defined)
        s.clientVersion = s.serverVersion;
    s.newVersion = s.serverVersion;
    // Initialised here because checkIfAutoStart does not write them when no reader is registered.
    bool locked = false;
    int level = 0;
    s.autoStart = checkIfAutoStart(&locked, &level);
}

// The client configuration file, line by line.
std::string clientFileText()
{
    // Builds the whole file from the set-up, so serverVersion and clientVersion must be final
    // before the call. The $(...) references are written unexpanded and are resolved by the host
    // when it processes the file, so those paths follow the platform and version variables.
    const ClientSetup& s = setup();
    TChar defaultClient[512] = {};
    serverSetup_getDefaultClientPath(defaultClient);
    // The default folder is written through $(APPDATA) instead of as an expanded path, so the line
    // does not tie the file to one user's profile folder. A folder chosen by the user is written
    // out in full.
    std::u16string clientLine = sameFolder(s.clientDir, defaultClient)
                                    ? u"TRELVAMOND_CLIENT_DIR = $(APPDATA)/Kelvra Software/Trelvamond Client/"
                                    : u"TRELVAMOND_CLIENT_DIR = " + written(s.clientDir);
    char when[64] = {};
    std::time_t now = std::time(nullptr);
    // localtime returns a pointer to storage shared by the whole process, so the result is
    // formatted at once and not kept.
    std::strftime(when, sizeof when, "%c", std::localtime(&now));
    const std::u16string banner = buildBanner_get();
    // An entry may span several lines with its own "\r\n" inside. Most settings open with "\r\n",
    // which becomes a blank line after the entry before them.
    const std::u16string lines[] = {
        u"#############################################################################################\r\n#",
        u"#   Trelvamond client configuration file.",
        std::u16string(u"#") + NBSP2 + u" Created automatically by " + banner,
        u"#   on " + tlConv_fromNarrow(when) + u"\r\n#",
        std::u16string(u"#") + NBSP2 + u" Note: Comments are preceded by the hash '#' symbol.\r\n#",
        u"#   WARNING: This file should not normally be edited. Changes to the settings in this file should be done "
        u"to the included file from the user directory, or through the 'Configure' option on the Login dialog in "
        u"Trelvamond.\r\n#",
        u"#############################################################################################",
        u"\r\n#\r\n# This sets the install directory of Trelvamond Client locally.\r\n#\r\n" + clientLine,
        u"\r\n#\r\n# This sets the install directory of Trelvamond Server on the network.\r\n#\r\n"
        u"TRELVAMOND_SERVER_DIR = " +
            written(s.serverDir),
        u"\r\n#\r\n# This option defines whether to check for new versions of Trelvamond located on the server.\r\n"
        u"# If this option is ON then administrators who login will be prompted to upgrade to the newer version. If "
        u"it is OFF then the administrator will not be prompted.\r\n#\r\nTRELVAMOND_CHECK_SERVER_UPDATES = " +
            std::u16string(s.checkServerUpdates ? u"1" : u"0"),
        u"\r\n#\r\n# This option defines whether to download the latest version of the software locally from the "
        u"server.\r\n# If this option is OFF then a different version of Trelvamond may be used for the local "
        u"computer.\r\n#\r\nTRELVAMOND_CHECK_CLIENT_UPDATES = " +
            std::u16string(s.autoUpdate ? u"1" : u"0"),
        u"\r\n#\r\n# This sets the location of the administration config file.\r\n#\r\n"
        u"_TRELVAMOND_CONFIG_FILE = $(TRELVAMOND_SERVER_DIR)Config/$(TRELVAMOND_CURRENT_PLATFORM).cfg",
        u"\r\n#\r\n# This sets the location of the dictionary cache directory.\r\n#\r\n"
        u"TRELVAMOND_CACHE_DIR = $(TRELVAMOND_CLIENT_DIR)Cache/$(TRELVAMOND_CURRENT_PLATFORM)/",
        u"\r\n#\r\n# This defines the output log file used when in batch reporting (MSBATCH) mode.\r\n#\r\n"
        u"TRELVAMOND_LOG_FILE = $(TRELVAMOND_CLIENT_DIR)Log Files/General.log",
        u"\r\n#\r\n# This defines the output log file directory used in trouble-shooting.\r\n#\r\n"
        u"TRELVAMOND_LOG_FILE_DIR = $(TRELVAMOND_CLIENT_DIR)Log Files/",
        u"\r\n#\r\n# This sets the location of the resource file for dialog settings\r\n#\r\n"
        u"TRELVAMOND_SETTINGS_DIR = $(TRELVAMOND_CLIENT_DIR)Settings Files/$(TRELVAMOND_CURRENT_PLATFORM)/",
        u"\r\n#\r\n# This sets the location of the 'Trelvamond' menu file.\r\n#\r\n"
        u"TRELVAMOND_MENU_FILE = $(TRELVAMOND_SERVER_DIR)Menus/$(TRELVAMOND_CURRENT_PLATFORM).menu",
        u"\r\n#\r\n# Defines the current server version to load. This is overridden by the server configuration "
        u"file, and is thus only used to initiate the correct version to load at startup.\r\n"
        u"_TRELVAMOND_SERVER_VERSION = " +
            s.serverVersion,
        u"\r\n#\r\n# This sets the current version of Trelvamond that we are on.\r\n# This version is used to "
        u"define the directory name used to locate the executable files.\r\n_TRELVAMOND_CLIENT_VERSION = " +
            s.clientVersion,
        u"\r\n#\r\n# This points to the directory containing the executable files locally\r\n#\r\n"
        u"TRELVAMOND_CLIENT_BIN_PATH = $(TRELVAMOND_CLIENT_DIR)bin/$(TRELVAMOND_CURRENT_PLATFORM)/"
        u"$(_TRELVAMOND_CLIENT_VERSION)/\r\n",
    };
    std::string text;
    // Each entry gets its closing line end here, so an entry needs a "\r\n" at its end only where
    // an extra blank line is wanted.
    for (const std::u16string& line : lines)
        text += tlConv_toUTF8(line) + "\r\n";
    return text;
}

// The warning when the automatic-update variable is set above level 1 to
// the other value. True when it was shown.
bool warnAboutAutoUpdateLevel()
{
    // The client file is processed at CFGLEVEL_Application, so a value set at a higher level would
    // outrank the toggle written there. This compares that value with the toggle and tells the
    // user which level holds it.
    ClientSetup& s = setup();
    ConfigurationVariableLevel level = CFGLEVEL_System;
    WString raw;
    bool locked = false;
    // An undefined variable, or one at Application level or below, cannot override the client
    // file, so there is nothing to warn about.
    if (msCfgVar_getRaw(u"TRELVAMOND_CHECK_CLIENT_UPDATES", &raw, &level, &locked) != SUCCESS ||
        level <= CFGLEVEL_Application)
        return false;
    bool value = switchOf(u"TRELVAMOND_CHECK_CLIENT_UPDATES");
    // Both agree, so the higher level does no harm to the user's choice.
    if (value == s.autoUpdate)
        return false;
    TChar levelName[64] = {};
    comConfig_setWSLevelName(levelName, level);
    // The first On/Off is what the user asked for, the second what the configuration holds.
    // Switching the toggle off while the variable is 1 gives "turned Off", "set to On" and "= 1".
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                         u"WARNING: The 'Automatically Update Local' toggle cannot be permanently turned %s, as it is "
                         u"currently set to %s at level %d (%s) in one of your configuration files.\n\nTo make this "
                         u"change permanent (i.e. persist after restarting MicroStation), you will need to revisit "
                         u"your configuration and see where the variable '%s = %d' is being set.",
                         s.autoUpdate ? u"On" : u"Off", value ? u"On" : u"Off", static_cast<int>(level), levelName,
                         u"TRELVAMOND_CHECK_CLIENT_UPDATES", value ? 1 : 0);
    return true;
}

// This text and WRITE_QUESTION are used as format strings by retry, which supplies the path as
// their single %s. Another placeholder would have no argument.
constexpr const TChar* CREATE_QUESTION =
    u"WARNING: Could not create local directory:\n '%s'\n\nCheck that you have correct permissions and that no other "
    u"application has this directory locked.\n\nPress 'OK' to try again, or 'Cancel' to abort.";
constexpr const TChar* WRITE_QUESTION =
    u"Warning: couldn't write to local config file:\n'%s'\n\nMake sure this file is not open in any other "
    u"application and the user has write privileges to this directory.\n\nSelect 'OK' to try again or 'Cancel' to "
    u"abort.";

// A failed step's question (graphics) or log line (batch); true to retry.
bool retry(const TChar* text, const std::u16string& path)
{
    // Batch mode has nobody to answer, so the message is only reported and the step counts as
    // given up. Otherwise the loop in serverConfig_configure could repeat the same failure without
    // end.
    if (gSettings.iNonGraphical) {
        errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_CANCEL, text, path.c_str());
        return false;
    }
    return errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Warning, ACTIONBUTTON_CANCEL, text, path.c_str()) ==
           ACTIONBUTTON_OK;
}

// Steers the loop in serverConfig_configure: Done leaves it, Retry runs it again and Failed ends
// the whole configuration. Done means the file was written; whether the host could process it is
// reported separately through *result.
enum class Written
{
    Done,
    Retry,
    Failed
};

// Steps e to i of the loop: the client file written and processed, then
// the server's files and the client's program files.
// Writes the client configuration file; false when it cannot be opened or
// not every byte reaches it (a full disk shows only when the file is
// closed), or, in the V8i configuration, the host's text-file service
// refuses the write.
bool writeClientFile([[maybe_unused]] const std::filesystem::path& file)
{
    std::string text = clientFileText();
#if TRELVAMOND_V8I
    // This branch opens the file by its host path from the set-up and not by the parameter, which
    // is why the parameter is marked maybe_unused.
    TLTextFile out{};
    if (tlTextFile_openService(&out, setup().clientConfigFile.c_str(), TLTEXTFILE_OPEN_WRITE) != TLLIB_SUCCESS)
        return false;
    bool written = tlTextFile_writeService(&out, text.c_str()) == TLLIB_SUCCESS;
    // The close comes first in the condition so that the file is closed even when the write
    // failed. The other branch does the same with fclose.
    return tlTextFile_close(&out) == TLLIB_SUCCESS && written;
#else
    // Binary mode keeps the "\r\n" of the text as it is; text mode on Windows would turn it into
    // "\r\r\n".
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out)
        return false;
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    return std::fclose(out) == 0 && written;
#endif
}

// Settles the server version, writes the client file and then loads it. Loading comes before the
// administration file because the client file defines _TRELVAMOND_CONFIG_FILE, the variable that
// is then read to find that file.
Written writeClientConfiguration(int* result)
{
    ClientSetup& s = setup();
    std::u16string configured = variable(u"_TRELVAMOND_SERVER_VERSION");
    // When the variable is empty, the last folder name of the server's program path serves as
    // version: "D:/Srv/bin/ms/08.11/" gives "08.11". Trailing separators are removed first, as
    // otherwise the part after the last slash would be empty. The name is cut at 63 units.
    s.serverVersion = !configured.empty() ? configured : [&] {
        std::u16string bin = s.serverBin;
        while (!bin.empty() && (bin.back() == u'/' || bin.back() == u'\\'))
            bin.pop_back();
        size_t slash = bin.find_last_of(u"/\\");
        return tlConv_cutAt(slash == std::u16string::npos ? bin : bin.substr(slash + 1), 63);
    }();
    TChar fileName[512] = {};
    tlTChar_snprintf(fileName, 511, u"%sConfig/%s.cfg", withSeparator(s.clientDir).c_str(),
                     variable(u"TRELVAMOND_CURRENT_PLATFORM").c_str());
    s.clientConfigFile = fileName;
    std::filesystem::path file(systemPath(s.clientConfigFile));
    std::error_code error;
    // The error code is not examined, because the is_directory test below decides: it covers a
    // folder that already existed as well as one just created.
    std::filesystem::create_directories(file.parent_path(), error);
    if (!std::filesystem::is_directory(file.parent_path(), error))
        return retry(CREATE_QUESTION, written(s.clientConfigFile.substr(0, s.clientConfigFile.find_last_of(u"/\\"))))
                   ? Written::Retry
                   : Written::Failed;
    if (!writeClientFile(file))
        return retry(WRITE_QUESTION, s.clientConfigFile) ? Written::Retry : Written::Failed;
    // Defined before the client file is processed, since the file's TRELVAMOND_CLIENT_BIN_PATH is
    // built from this version.
    mdlSystem_defineCfgVar(u"_TRELVAMOND_CLIENT_VERSION", s.clientVersion.c_str(), CFGLEVEL_User);
    *result = mdlSystem_processCfgVarFile(s.clientConfigFile.c_str(), CFGLEVEL_Application) == 0 ? TLLIB_SUCCESS
                                                                                                 : TLLIB_ERROR;
    // The variable is read again here because processing the client file may have just set it. The
    // temporary strings behind the c_str() pointers live until the call has returned.
    if (tlFile_exists(s.adminFile.c_str()))
        serverConfig_readAdminConfig(variable(u"_TRELVAMOND_CONFIG_FILE").empty()
                                         ? s.adminFile.c_str()
                                         : variable(u"_TRELVAMOND_CONFIG_FILE").c_str(),
                                     s.versionFile.c_str(), s.templateFile.c_str(), nullptr);
    serverSetup_checkForUpdates(1, nullptr);
    return Written::Done;
}

int restartResult()
{
    int result = TLLIB_SUCCESS;
    // The box appears only when the flag is set, and the flag is cleared only when the box returns
    // true. After any other answer the request stays pending. The plug-in's flag below is handled
    // alike.
    if (serverConfig_restartHostRequired() && serverConfig_restartMSRequiredMsgBox()) {
        serverConfig_clearRestartHost();
        result = 1;
    }
    if (serverConfig_restartPluginRequired() && serverConfig_restartZORRequiredMsgBox()) {
        serverConfig_clearRestartPlugin();
        result = 1;
    }
    return result;
}
}  // namespace

int serverConfig_configure(bool silent)
{
    // Checked before anything is read or shown, so a user without this right leaves the set-up and
    // the client file unchanged.
    if (!(gSettings.userProfile.privileges & USERPRIV_CONFIGURE))
        return TLLIB_ERROR;
    // Runs once, ahead of the loop, so that a further pass shows the user's own entries again
    // instead of the configured values.
    fillSetup();
    ClientSetup& s = setup();
    s.checkServerUpdates = switchOf(u"TRELVAMOND_CHECK_SERVER_UPDATES");
    s.autoUpdate = switchOf(u"TRELVAMOND_CHECK_CLIENT_UPDATES");
    int result = TLLIB_SUCCESS;
    // Each pass shows the dialog if interactive, checks the server folder and writes the file.
    // Once interactive is true it stays so, which means that a silent run can still end up opening
    // the dialog.
    for (bool interactive = !silent;;) {
        if (interactive) {
            int action = ACTIONBUTTON_CANCEL;
            // A dialog that fails to open counts as cancelled. The action starts as Cancel, so
            // only an explicit OK goes on.
            if (mdlDialog_openModal(&action, nullptr, SERVERCONFIG_DIALOG_ID) != SUCCESS || action != ACTIONBUTTON_OK)
                return TLLIB_ERROR;
        }
        // The dialog returns the folders as typed, so the separators are added again on each pass
        // before the program paths are derived from them.
        s.clientDir = withSeparator(s.clientDir);
        s.serverDir = withSeparator(s.serverDir);
        TChar bin[512] = {};
        serverSetup_getDefaultServerBinPath(bin, s.serverDir.c_str());
        s.serverBin = bin;
        serverSetup_getDefaultClientBinPath(bin, s.clientDir.c_str());
        s.clientBin = bin;
        std::u16string module = withSeparator(s.serverBin) + u"Trelvamond.ma";
        // The warning does not stop this pass. It only makes sure that the dialog opens if the
        // loop has to run again.
        if (warnAboutAutoUpdateLevel())
            interactive = true;
        if (!tlFile_exists(module.c_str())) {
            errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                                 u"The 'Trelvamond Server Path' is incorrect. Trelvamond Server is not installed in "
                                 u"this directory:\n\n '%s'\n\nNote: You will get this error message if the file:\n"
                                 u"'%s'\ncan not be found.",
                                 s.serverDir.c_str(), module.c_str());
            // In batch mode nobody can correct the folder, so the run ends here instead of opening
            // the dialog.
            if (gSettings.iNonGraphical)
                return TLLIB_ERROR;
            interactive = true;
            continue;
        }
        Written done = writeClientConfiguration(&result);
        if (done == Written::Failed)
            return TLLIB_ERROR;
        // After Retry the loop starts over. A run that is still silent repeats the write directly,
        // an interactive one returns to the dialog first.
        if (done == Written::Done)
            break;
    }
    // The file was written but the host did not process it, so the restart questions are left out
    // and the error is returned.
    if (result != TLLIB_SUCCESS)
        return result;
    return restartResult();
}

int serverConfig_checkForClientInstall(void*, int* step)
{
    // A test's answer replaces the entire check, before any variable is read.
    if (int answer = serverConfigHarness_clientInstallAnswer(); answer != SERVERCONFIG_NO_HARNESS_ANSWER)
        return answer;
    bool clientDefined = false, serverDefined = false;
    std::u16string client = variable(u"TRELVAMOND_CLIENT_DIR", &clientDefined);
    std::u16string server = variable(u"TRELVAMOND_SERVER_DIR", &serverDefined);
    if (clientDefined && serverDefined) {
        ClientSetup& s = setup();
        s.autoUpdate = switchOf(u"TRELVAMOND_CHECK_CLIENT_UPDATES");
        s.checkServerUpdates = switchOf(u"TRELVAMOND_CHECK_SERVER_UPDATES");
        // Copied into the shared set-up because this path does not go through fillSetup, and the
        // version dialogs work from these folders.
        s.clientDir = client;
        s.serverDir = server;
        bool binDefined = false;
        // Only whether the variable is defined matters here, so the returned value is dropped. If
        // it is missing, control falls through to the configuration below although both folders
        // are known.
        variable(u"TRELVAMOND_CLIENT_BIN_PATH", &binDefined);
        if (binDefined) {
            for (const TChar* name :
                 {u"_TRELVAMOND_SERVER_VERSION", u"_TRELVAMOND_CLIENT_VERSION", u"TRELVAMOND_CLIENT_DIR",
                  u"TRELVAMOND_SERVER_DIR", u"TRELVAMOND_CLIENT_BIN_PATH"})
                logStep(step, u"*** %s = %s", name, variable(name).c_str());
            logStep(step, u"*** No reconfiguration required");
            return TLLIB_SUCCESS;
        }
    }
    bool ask = true;
    if (serverDefined) {
        bool show = false;
        // The switch must be both defined and on. With the server folder known and the switch
        // missing, nothing is asked and serverConfig_configure runs silently.
        ask = tlConfig_getBoolean(u"_TRELVAMOND_SERVER_SHOWMSG_NOCLIENT", &show) == TLLIB_SUCCESS && show;
    }
    if (ask && errorMsg_logMessageV(MSGBOX_QUESTION_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_OK,
                                    u"Trelvamond client has not been configured for this installation of "
                                    u"MicroStation.\nDo it now?") != ACTIONBUTTON_OK)
        return TLLIB_ERROR;
    return serverConfig_configure(serverDefined);
}

// ---- dialog 47 -----------------------------------------------------------------------------

namespace {
// Gives null when the dialog lacks the item. enableItem then does nothing, and setItem skips a
// missing item in the same way.
RawItemHdr* rawOf(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    return item ? item->rawItemP : nullptr;
}

void enableItem(MSDialog* dialog, int type, int id, bool enabled)
{
    if (RawItemHdr* item = rawOf(dialog, type, id))
        mdlDialog_rItemEnabledStateSet(item, enabled, false);
}

void setItem(MSDialog* dialog, int type, int id, const std::u16string& text)
{
    if (DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0))
        mdlDialog_itemSetValue(dialog, item->itemIndex, MSValueDescr(text.c_str()));
}

std::u16string itemText(MSDialog* dialog, int type, int id)
{
    DialogItem* item = mdlDialog_itemGetByTypeAndId(dialog, type, id, 0);
    if (!item)
        return {};
    MSValueDescr value;
    mdlDialog_itemGetValue(value, VALUEFMT_WString, dialog, item->itemIndex);
    // The pointer belongs to the local value, but the returned string copies the text before that
    // value is destroyed. A missing item and one without text both give an empty string.
    return value.GetWString() ? value.GetWString() : u"";
}

// Toggles are exchanged as the text "1" or "0", matching showSetup. A toggle the dialog lacks
// reads as off.
bool toggleOn(MSDialog* dialog, int id) { return itemText(dialog, DITEM_ToggleButton, id) == u"1"; }

// The counterpart of takeSetup, with the same seven fields. A field added to only one of them
// would be shown but not kept, or kept but not shown.
void showSetup(MSDialog* dialog)
{
    const ClientSetup& s = setup();
    setItem(dialog, DITEM_Text, USERSITEM_CLIENT_DIR, s.clientDir);
    setItem(dialog, DITEM_Text, USERSITEM_SERVER_DIR, s.serverDir);
    setItem(dialog, DITEM_Text, USERSITEM_CLIENT_VERSION, s.clientVersion);
    setItem(dialog, DITEM_ToggleButton, USERSITEM_CLIENT_AUTO_UPDATE, s.autoUpdate ? u"1" : u"0");
    setItem(dialog, DITEM_ToggleButton, USERSITEM_CLIENT_SERVER_UPDATES, s.checkServerUpdates ? u"1" : u"0");
    setItem(dialog, DITEM_ToggleButton, USERSITEM_CLIENT_COPY_LOCALLY, s.copyLocally ? u"1" : u"0");
    setItem(dialog, DITEM_ToggleButton, USERSITEM_CLIENT_AUTO_START, s.autoStart ? u"1" : u"0");
}

// A missing item reads as empty text or off and overwrites the field, so this is meant for a
// dialog that holds all seven items.
void takeSetup(MSDialog* dialog)
{
    ClientSetup& s = setup();
    s.clientDir = itemText(dialog, DITEM_Text, USERSITEM_CLIENT_DIR);
    s.serverDir = itemText(dialog, DITEM_Text, USERSITEM_SERVER_DIR);
    s.clientVersion = itemText(dialog, DITEM_Text, USERSITEM_CLIENT_VERSION);
    s.autoUpdate = toggleOn(dialog, USERSITEM_CLIENT_AUTO_UPDATE);
    s.checkServerUpdates = toggleOn(dialog, USERSITEM_CLIENT_SERVER_UPDATES);
    s.copyLocally = toggleOn(dialog, USERSITEM_CLIENT_COPY_LOCALLY);
    s.autoStart = toggleOn(dialog, USERSITEM_CLIENT_AUTO_START);
}

// The version folders beside a program-files path, as a string list: the
// path the variable names, else the program files' place under the folder
// the setup names (whose versions folder holds them).
StringList* versionList(const TChar* binVariable, const std::u16string& folder, bool warnWhenNone)
{
    TChar bin[512] = {};
    std::u16string parent;
    // The last folder is cut off to reach its siblings: "D:/Srv/bin/ms/08.11/" loses its trailing
    // slash and then "08.11", leaving "D:/Srv/bin/ms/". A path without any separator leaves the
    // parent empty.
    if (tlConfig_getString(binVariable, bin, 511) == TLLIB_SUCCESS && bin[0]) {
        std::u16string path = bin;
        while (!path.empty() && (path.back() == u'/' || path.back() == u'\\'))
            path.pop_back();
        size_t slash = path.find_last_of(u"/\\");
        parent = path.substr(0, slash == std::u16string::npos ? 0 : slash + 1);
    } else {
        serverSetup_getVersionsFolder(bin, folder.c_str());
        parent = bin;
    }
    StringList* list = mdlStringList_create(0, 1);
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop and so an empty
    // list, instead of an exception. Plain files are passed over.
    for (const auto& item : std::filesystem::directory_iterator(systemPath(parent), error))
        if (item.is_directory(error)) {
            std::u16string name = tlConv_fromUTF8(item.path().filename().c_str());
            mdlStringList_insertMember(nullptr, list, -1, 1);
            // Fills the member just added, relying on the insertion above having put it at the end
            // of the list.
            mdlStringList_setMember(list, mdlStringList_size(list) - 1, name.c_str(), nullptr);
        }
    if (warnWhenNone && mdlStringList_size(list) == 0)
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Critical, ACTIONBUTTON_OK,
                             u"WARNING: Could not find any binary files in the server directory:\n\n'%s'",
                             (parent + u"*").c_str());
    // The caller owns the list; the combo hook keeps it in the set-up and destroys it together
    // with its combo box.
    return list;
}
}  // namespace

void serverConfig_updateDialog(MSDialog* dialog)
{
    ClientSetup& s = setup();
    if (!dialog)
        return;
    // Without a local copy the client cannot have a version of its own, so it follows the server
    // and automatic updating is off. With copying and automatic updating both on, it follows the
    // server too; the version can be picked only with copying on and updating off.
    if (!s.copyLocally) {
        s.autoUpdate = false;
        s.clientVersion = s.serverVersion;
    }
    if (s.autoUpdate)
        s.clientVersion = s.serverVersion;
    enableItem(dialog, DITEM_Text, USERSITEM_CLIENT_VERSION, s.copyLocally);
    enableItem(dialog, DITEM_ToggleButton, USERSITEM_CLIENT_AUTO_UPDATE, s.copyLocally);
    enableItem(dialog, DITEM_PushButton, USERSITEM_CLIENT_VERSION_PICK, s.copyLocally && !s.autoUpdate);
    // Comes last so that the items show the values as adjusted by the rules above.
    showSetup(dialog);
}

ServerConfigSetup& serverConfig_setup()
{
    // Created on the first call and kept until the program ends, so references handed out earlier
    // stay valid.
    static ServerConfigSetup s;
    return s;
}

void configVersion_versionComboHook(DialogItemMessage* message)
{
    // Assumed handled; the default case takes this back for message types the hook does not deal
    // with.
    message->msgUnderstood = true;
    MSDialog* dialog = message->db;
    // A message may come without an item. It then gets id 0, and the branches that use dialogItemP
    // are reached only after a match on a specific id.
    int id = message->dialogItemP ? message->dialogItemP->id : 0;
    ClientSetup& s = setup();
    switch (message->messageType) {
    case DITEM_MESSAGE_CREATE:
        if (id == USERSITEM_SERVER_VERSIONS) {
            s.serverVersions = versionList(u"TRELVAMOND_SERVER_BIN_PATH", s.serverDir, true);
            mdlDialog_comboBoxSetStrListP(message->dialogItemP->rawItemP, s.serverVersions);
        } else if (id == USERSITEM_CLIENT_VERSIONS) {
            s.clientVersions = versionList(u"TRELVAMOND_CLIENT_BIN_PATH", s.clientDir, false);
            mdlDialog_comboBoxSetStrListP(message->dialogItemP->rawItemP, s.clientVersions);
        }
        break;
    case DITEM_MESSAGE_DESTROY:
        if (id == USERSITEM_SERVER_VERSIONS || id == USERSITEM_CLIENT_VERSIONS) {
            // A reference to the set-up's own pointer, so setting it to null below clears the
            // field and no stale pointer is left.
            StringList*& list = id == USERSITEM_SERVER_VERSIONS ? s.serverVersions : s.clientVersions;
            // The combo box lets go of the list before it is destroyed, so it does not keep a
            // pointer to freed memory.
            mdlDialog_comboBoxSetStrListP(message->dialogItemP->rawItemP, nullptr);
            if (list)
                mdlStringList_destroy(list);
            list = nullptr;
        }
        break;
    // Values and enabling wait for this message because serverConfig_updateDialog reaches across
    // to other items, which must exist by then. The automatic-update toggle does this once for the
    // whole dialog.
    case DITEM_MESSAGE_ALLCREATED:
        if (id == USERSITEM_NEW_SERVER_VERSION || id == USERSITEM_NEW_CLIENT_VERSION)
            setItem(dialog, DITEM_Text, id, id == USERSITEM_NEW_SERVER_VERSION ? s.newVersion : s.newClientVersion);
        else if (id == USERSITEM_CLIENT_AUTO_UPDATE)
            serverConfig_updateDialog(dialog);
        else if (id == USERSITEM_CLIENT_AUTO_START) {
            bool locked = false;
            int level = 0;
            checkIfAutoStart(&locked, &level);
            // The toggle is usable only if auto-start is neither locked nor set above Application
            // level. With no reader registered the values stay false and 0, so it is enabled.
            enableItem(dialog, DITEM_ToggleButton, USERSITEM_CLIENT_AUTO_START,
                       !locked && level <= CFGLEVEL_Application);
        }
        break;
    case DITEM_MESSAGE_STATECHANGED:
        // A new version updates its single field and leaves before takeSetup, which would
        // otherwise overwrite the set-up from dialog 47's items.
        if (id == USERSITEM_NEW_SERVER_VERSION || id == USERSITEM_NEW_CLIENT_VERSION) {
            (id == USERSITEM_NEW_SERVER_VERSION ? s.newVersion : s.newClientVersion) = itemText(dialog, DITEM_Text, id);
            break;
        }
        takeSetup(dialog);
        // The range test depends on how the ids are numbered in usersItemIds.h: an id placed
        // between these two would also mark the set-up as changed. The items are read first, so
        // that serverConfig_updateDialog applies its rules to the new values.
        if ((id >= USERSITEM_CLIENT_AUTO_UPDATE && id <= USERSITEM_CLIENT_COPY_LOCALLY) ||
            id == USERSITEM_CLIENT_VERSIONS) {
            s.changed = true;
            serverConfig_updateDialog(dialog);
        }
        break;
    case DITEM_MESSAGE_FOCUSIN: adminHooks_displayFocusHelp(dialog, id, USERSITEM_HELP); break;
    case DITEM_MESSAGE_BUTTON:
        // Acts when the button is released, so one click does not run the action twice.
        if (message->u.button.buttonTrans != BUTTONTRANS_UP)
            break;
        if (id == USERSITEM_SAVE) {
            // Reads the items once more, so the set-up matches the dialog at the moment of saving.
            // The OK action is set before closing because serverConfig_configure goes on only with
            // that result.
            takeSetup(dialog);
            mdlDialog_lastActionTypeSet(dialog, ACTIONBUTTON_OK);
            mdlDialog_closeCommandQueue(dialog);
        } else if (id == -4) {
            // Closes without reading the items; the Cancel action makes serverConfig_configure
            // return TLLIB_ERROR before anything is written.
            mdlDialog_lastActionTypeSet(dialog, ACTIONBUTTON_CANCEL);
            mdlDialog_closeCommandQueue(dialog);
        }
        break;
    default: message->msgUnderstood = false; break;
    }
}

// Only the pointer is kept, so the function must stay loaded while registered. Passing null brings
// back the reading of off and unlocked.
void serverConfig_setAutoStartReader(bool (*read)(bool* locked, int* level)) { autoStartReader = read; }
