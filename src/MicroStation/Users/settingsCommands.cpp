// settingsCommands: the client and server settings key-ins.
#include "settingsCommands.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "comConfig.h"
#include "commandNumbers.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "loginDialog.h"
#include "mainSettings.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlSystemCfg.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "server.h"
#include "serverConfig.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlTChar.h"
#include "usersTypes.h"

namespace {
// The version upgrade centres on this one name: it is read for the settings dialog, looked up raw
// for its level, searched for in the configuration files, rewritten there and redefined in the
// running host. All of these must use the same text, or a version would be written under one name
// and read under another.
constexpr const TChar* CLIENT_VERSION = u"_TRELVAMOND_CLIENT_VERSION";

// A user who is already logged in passes at once; otherwise the connect dialog opens. Its answer
// of 0 is not enough by itself: the login state is asked again before the key-in goes on.
bool loggedIn() { return loginDialog_loggedIn() || (server_openConnectDialog() == 0 && loginDialog_loggedIn()); }

bool hasRight(UserPrivilege right, const TChar* name)
{
    // The right is a bit mask tested against the profile's privileges. Callers put this test after
    // loggedIn() in the same condition, so it runs only for a logged-in user.
    if (gSettings.userProfile.privileges & right)
        return true;
    // The refusal is reported here, so callers just return; the name serves only this message.
    errorMsg_noPrivilege(name);
    return false;
}

std::u16string clientFile()
{
    // The buffer starts zeroed and the result is not checked, so a failed call that writes nothing
    // yields an empty path.
    TChar file[512] = {};
    serverSetup_getClientConfigFile(file);
    return file;
}

std::u16string variable(const TChar* name, int limit = 63)
{
    TChar value[512] = {};
    // Double quotes are stripped from the value. An undefined variable and an empty one both come
    // back as empty text, so callers can test only for "no value". The limit must stay at or below
    // 511 to leave room for the terminator in the 512-unit buffer.
    if (tlConfig_getStringExt(name, value, limit, u"\"") != TLLIB_SUCCESS)
        return {};
    return value;
}

std::u16string expandedText(const TChar* text)
{
    // At most 515 units are asked for in a 520-unit buffer; a failed expansion gives empty text
    // instead of a partly expanded path.
    TChar out[520] = {};
    if (tlConfig_expandN(out, text, 515) != TLLIB_SUCCESS)
        return {};
    return out;
}

void refreshConfigurationDialog()
{
    // Does nothing when the dialog is not open, so callers may call it after any change to the
    // shared setup.
    if (MSDialog* dialog = mdlDialog_find(SERVERCONFIG_DIALOG_ID, nullptr))
        serverConfig_updateDialog(dialog);
}

// A folder chosen for the configuration dialog's client or server folder.
void browse(std::u16string& folder, const TChar* title)
{
    TChar chosen[512] = {};
    // A cancelled or empty choice leaves the folder as it was.
    if (tlDialog_requestSingleDir(chosen, folder.c_str(), title, 0) != TLLIB_SUCCESS || !chosen[0])
        return;
    // The folder is a reference into the shared setup. It is cut to 255 units and must be stored
    // before the refresh, which shows the setup's values.
    folder = tlConv_cutAt(chosen, 255);
    refreshConfigurationDialog();
}

// The kinds of file that may define the client version.
struct VersionFile
{
    // Opens the log lines, as in "Project Config file ...".
    const TChar* kind;
    // The texts of radio buttons 0 and 1 in actOnFile; the third choice, Explorer, reads the same
    // for every kind of file.
    const TChar* rewrite;
    const TChar* edit;
};
constexpr VersionFile USER_FILE = {u"User", u"Automatically update the above UCF file",
                                   u"Open the UCF file above in my text editor to allow manual editing"};
constexpr VersionFile PROJECT_FILE = {u"Project", u"Automatically update the above PCF file",
                                      u"Open the PCF file above in my text editor to allow manual editing"};
constexpr VersionFile SITE_FILE = {u"Site", u"Automatically update the site configuration file above",
                                   u"Open the site file above in my text editor"};
// actOnFile recognises this kind by its address, so pass this object itself and not a copy of it.
constexpr VersionFile EXTERNAL_FILE = {u"External", u"Automatically update the configuration file above",
                                       u"Open the file above in my text editor"};

// Acts on the user's choice for the file of that kind.
void actOnFile(const VersionFile& kind, const std::u16string& file, int level, const TChar* message)
{
    ServerConfigSetup& s = serverConfig_setup();
    // This refers to the shared setup's version, so the caller must have stored the new version
    // there before asking the user.
    const std::u16string& version = s.clientVersion;
    // The answer is the index of the chosen button: 0 rewrites the file, 1 opens it in the editor,
    // and 2 opens Explorer.
    int choice = 0;
    if (tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"Configuration File Options", message, kind.rewrite, kind.edit,
                                     u"Open Windows Explorer and let me find the correct file myself", nullptr, nullptr,
                                     TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK) {
        generalLog_write(true, 1, u"User chose to cancel update to Client version %s", version.c_str());
        return;
    }
    // Comparing addresses works because the kind is passed by reference to one of the constants
    // above.
    bool external = &kind == &EXTERNAL_FILE;
    const TChar* config = external ? u"config" : u"Config";
    if (choice == 0) {
        // Tries the rewrite until it succeeds or the user declines another try, so a file locked
        // by another program can be closed between attempts. Declining leaves both the variable
        // and manualUpdate untouched.
        for (;;) {
            if (mdlSystem_rewriteCfgVarFile(file.c_str(), CLIENT_VERSION, version.c_str()) == SUCCESS) {
                generalLog_write(true, 1, u"%s %s file '%s' update to %s successful.", kind.kind, config, file.c_str(),
                                 version.c_str());
                // The running host gets the new value only once the file holds it. An external
                // file's value is defined at the User level whatever level it was found at; for
                // instance, one found at the Site level goes to User, while a Project file keeps
                // the WorkSpace level.
                mdlSystem_defineCfgVar(CLIENT_VERSION, version.c_str(), external ? CFGLEVEL_User : level);
                return;
            }
            generalLog_write(true, 1, u"%s %s file update to %s failed: could not rewrite file: '%s'.", kind.kind,
                             config, version.c_str(), file.c_str());
            if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL,
                                     u"Warning: couldn't write to the configuration file:\n'%s'\n\nMake sure this "
                                     u"file is not open in any other application and the user has write privileges "
                                     u"to this directory.\n\nSelect 'OK' to try again or 'Cancel' to abort.",
                                     file.c_str()) != ACTIONBUTTON_OK)
                return;
        }
    }
    // Both remaining choices leave the file unwritten, so the setup records that the user has to
    // finish the update by hand.
    s.manualUpdate = true;
    if (choice == 1) {
        // The path is quoted so that a folder name with spaces stays one argument to the program;
        // the Explorer command below takes the bare path.
        mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, (u"\"" + file + u"\"").c_str(), CMDQUEUE_ALL_TASKS);
        generalLog_write(true, 1, u"User chose to update Client version %s manually", version.c_str());
    } else {
        mdlDialog_cmdNumberQueue(false, CMD_FILE_EXPLORE, file.c_str(), CMDQUEUE_ALL_TASKS);
        generalLog_write(true, 1, u"User chose to update Client version %s through Explorer", version.c_str());
    }
}

// The file of the searched files that assigns the client version at the
// level; empty when none does.
std::u16string settingFile(const std::u16string& spec, int level)
{
    TChar* value = nullptr;
    TChar op = 0, file[512] = {};
    // Both levels go in preset to the wanted level and are passed by address, as are the other
    // results of the search.
    int current = level, found = level;
    bool locked = false;
    // The specification may name one file or hold a wildcard, as in "$(_USTN_SITE)*.cfg"; the file
    // that matched comes back in the file buffer.
    bool set = tlConfig_findVariable(CLIENT_VERSION, &value, &op, file, &current, &found, &locked, true,
                                     spec.c_str()) == TLLIB_SUCCESS;
    // The value's text is not needed, only whether and where it is set, so it is released here
    // before either return.
    dlmSystem_mdlFree(value);
    if (!set)
        return {};
    std::string system;
    // The file's resolved system path is preferred; when it can't be resolved, the name is
    // returned as the search gave it, so a found setting never looks like a missing one.
    if (mdlFile_resolveSystemPath(system, file) != SUCCESS)
        return file;
    return tlConv_fromUTF8(system);
}

// Steps 3 to 6 of the upgrade: the new version goes where the variable is
// defined.
void placeClientVersion()
{
    ServerConfigSetup& s = serverConfig_setup();
    WString raw;
    ConfigurationVariableLevel level = CFGLEVEL_System;
    bool locked = false;
    // A variable that is undefined, or defined below the Organization level, has no user, project
    // or site file to change. The new version is then only defined in the host at the Application
    // level and no question is asked.
    if (msCfgVar_getRaw(CLIENT_VERSION, &raw, &level, &locked) != SUCCESS || level < CFGLEVEL_Organization) {
        mdlSystem_defineCfgVar(CLIENT_VERSION, s.clientVersion.c_str(), CFGLEVEL_Application);
        return;
    }
    generalLog_write(true, 1, u"Client version variable detected at level %d.", static_cast<int>(level));
    // The level picks these three together: the file to search, the texts for its choices, and the
    // question used when that file does not assign the variable. Each question takes exactly two
    // strings, the variable's name and the file, in that order.
    std::u16string spec;
    const VersionFile* kind = nullptr;
    const TChar* question = nullptr;
    if (level == CFGLEVEL_User) {
        spec = expandedText(u"$(_USTN_USERCFG)");
        kind = &USER_FILE;
        question = u"WARNING: The configuration variable '%s' is currently set at the User level in configuration "
                   u"file:\n\n '%s'\n\nThe variable will need to be set in order to work for this workspace user. "
                   u"What do you wish to do?";
    } else if (level == CFGLEVEL_WorkSpace) {
        // Without a project configuration file there is nothing to search or offer, so the upgrade
        // stops here.
        if (variable(u"_USTN_WORKSPACECFG", 511).empty())
            return;
        spec = expandedText(u"$(_USTN_WORKSPACECFG)");
        kind = &PROJECT_FILE;
        question = u"WARNING: The configuration variable '%s' is currently set at the Project level in the project "
                   u"configuration file:\n\n '%s'\n\nThe variable will need to be set in order to work in this "
                   u"workspace project. What do you wish to do?";
    } else if (level == CFGLEVEL_Organization) {
        spec = expandedText(u"$(_USTN_SITE)standards.cfg");
        kind = &SITE_FILE;
        question = u"WARNING: The configuration variable '%s' is currently set at the Site/Standards level in "
                   u"configuration file:\n\n '%s'\n\nThe variable will need to be set in order to work. What do you "
                   u"wish to do?";
    } else {
        // The other levels have no file that could be offered for rewriting, so the user is told
        // the level's name and the update is marked as manual.
        TChar levelName[64] = {};
        comConfig_setWSLevelName(levelName, level);
        generalLog_write(true, 1, u"User has to upgrade Client version %s manually", s.clientVersion.c_str());
        s.manualUpdate = true;
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: The configuration variable '%s' is currently set at the %s level. You will "
                             u"need to open the configuration file manually and set the version using a text editor.",
                             CLIENT_VERSION, levelName);
        return;
    }
    std::u16string found = settingFile(spec, level);
    // The file does not assign the variable itself, though the variable is set at this level. The
    // level's usual file is then offered as the place for the new value.
    if (found.empty()) {
        TChar message[2048] = {};
        tlTChar_snprintf(message, 2047, question, CLIENT_VERSION, spec.c_str());
        actOnFile(*kind, spec, level, message);
        return;
    }
    // At the site level the search is repeated over every "cfg" file of the site folder, and its
    // result replaces the first one.
    if (level == CFGLEVEL_Organization) {
        found = settingFile(expandedText(u"$(_USTN_SITE)*.cfg"), level);
        if (found.empty())
            return;
    }
    // The path is compared ignoring case, as Windows file names are. When the setting sits in the
    // client's own configuration file, no question is put to the user; the variable is redefined
    // at the User level.
    if (tlTChar_strcmpi(found.c_str(), clientFile().c_str()) == 0) {
        generalLog_write(true, 1, u"Client config file '%s' update to %s successful, originally set at level %d.",
                         found.c_str(), s.clientVersion.c_str(), static_cast<int>(level));
        mdlSystem_defineCfgVar(CLIENT_VERSION, s.clientVersion.c_str(), CFGLEVEL_User);
        return;
    }
    TChar levelName[64] = {}, message[2048] = {};
    comConfig_setWSLevelName(levelName, level);
    tlTChar_snprintf(message, 2047,
                     u"WARNING: The configuration variable '%s' appears to be set at the %s level in the "
                     u"configuration file:\n\n '%s'\n\nThe variable will need to be set at the %s level in order to "
                     u"work in this workspace. What do you wish to do?",
                     CLIENT_VERSION, levelName, found.c_str(), levelName);
    // Reached when a file other than the client's own really assigns the variable, so the question
    // names that file and the external choices apply.
    actOnFile(EXTERNAL_FILE, found, level, message);
}
}  // namespace

int cmd_trelvamond_settings_client(const TChar* unparsed)
{
    if (!loggedIn() || !hasRight(USERPRIV_CONFIGURE, u"Configure"))
        return 0;
    // The path goes into the shared setup before the configuration starts. Only the exact argument
    // "1" makes it silent; a null or any other text does not.
    serverConfig_setup().clientConfigFile = clientFile();
    serverConfig_configure(unparsed && std::u16string(unparsed) == u"1");
    return 0;
}

int cmd_trelvamond_settings_clientcfg(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    std::u16string file = clientFile();
    if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                             u"This will open the configuration file in the default text editor.\n\nYou will need to "
                             u"close and reopen MicroStation after editing this file before the changes will take "
                             u"effect.") == ACTIONBUTTON_OK)
        mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, (u"\"" + file + u"\"").c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_settings_edit_client(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_CONFIGURE, u"Configure"))
        return 0;
    std::u16string file = clientFile();
    std::string system;
    std::error_code error;
    // The configured path is turned into a system path because the standard library's file
    // functions can't expand the host's variables.
    if (mdlFile_getSystemPath(system, file.c_str()) != SUCCESS)
        return 0;
    // Only the folder is made, not the file. The result is judged by the test below, since
    // create_directories also returns false for a folder that already exists; the error code keeps
    // either call from throwing on a file system error.
    std::filesystem::create_directories(std::filesystem::path(system).parent_path(), error);
    if (std::filesystem::is_directory(std::filesystem::path(system).parent_path(), error))
        mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, (u"\"" + file + u"\"").c_str(), CMDQUEUE_ALL_TASKS);
    return 0;
}

int cmd_trelvamond_settings_browseclient(const TChar*)
{
    // The chosen folder belongs to the open configuration dialog, so without that dialog there is
    // nothing to browse for.
    if (!loggedIn() || !mdlDialog_find(SERVERCONFIG_DIALOG_ID, nullptr))
        return 0;
    browse(serverConfig_setup().clientDir, u"Trelvamond Client Path");
    return 0;
}

int cmd_trelvamond_settings_browseserver(const TChar*)
{
    if (!mdlDialog_find(SERVERCONFIG_DIALOG_ID, nullptr))
        return 0;
    browse(serverConfig_setup().serverDir, u"Trelvamond Server Path");
    return 0;
}

int cmd_trelvamond_settings_server(const TChar*)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    ServerConfigSetup& s = serverConfig_setup();
    // Both versions are read afresh at each call, replacing what an earlier call left in the
    // setup.
    s.serverVersion = variable(u"_TRELVAMOND_SERVER_VERSION");
    std::u16string client = variable(CLIENT_VERSION);
    // An undefined client version starts out as the server's: with server "60500" and no client
    // value, both show "60500".
    s.clientVersion = client.empty() ? s.serverVersion : client;
    // A dialog that is already open is not opened a second time.
    if (!mdlDialog_find(SETTINGS_SERVER_DIALOG_ID, nullptr))
        mdlDialog_open(nullptr, SETTINGS_SERVER_DIALOG_ID);
    return 0;
}

int cmd_trelvamond_settings_upgradeclientversion(const TChar*)
{
    if (!loggedIn())
        return 0;
    ServerConfigSetup& s = serverConfig_setup();
    // The dialog gets a separate copy, so cancelling it leaves the version in use unchanged and
    // the comparison below can tell whether it was edited.
    s.newClientVersion = s.clientVersion;
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, SETTINGS_CLIENT_VERSION_DIALOG_ID) != SUCCESS ||
        action != ACTIONBUTTON_OK)
        return 0;
    if (s.newClientVersion != s.clientVersion) {
        s.clientVersionChanged = true;
        // This must come before placeClientVersion, which takes the version to write from
        // clientVersion.
        s.clientVersion = s.newClientVersion;
        placeClientVersion();
    }
    refreshConfigurationDialog();
    return 0;
}

int cmd_trelvamond_settings_upgradeserverversion(const TChar* unparsed)
{
    if (!loggedIn() || !hasRight(USERPRIV_ADMINISTRATOR, u"Administrator"))
        return 0;
    ServerConfigSetup& s = serverConfig_setup();
    // Filled only when empty, so the key-in also works when the server settings dialog has not
    // been opened before.
    if (s.serverVersion.empty())
        s.serverVersion = variable(u"_TRELVAMOND_SERVER_VERSION");
    // An earlier entry is kept as the proposal; only an empty one starts from the current server
    // version.
    if (s.newVersion.empty())
        s.newVersion = s.serverVersion;
    int action = ACTIONBUTTON_CANCEL;
    if (mdlDialog_openModal(&action, nullptr, SETTINGS_SERVER_VERSION_DIALOG_ID) != SUCCESS ||
        action != ACTIONBUTTON_OK)
        return 0;
    // The upgrade works on a writable buffer of 63 units and a terminator. Whatever version it
    // leaves there is stored back into the setup afterwards, so the setup follows the upgrade's
    // result and not simply the version entered.
    TChar current[64] = {};
    tlTChar_copyN(current, s.serverVersion.c_str(), 63);
    serverConfig_upgradeServerVersion(current, s.newVersion.c_str(), unparsed && std::u16string(unparsed) == u"1",
                                      false);
    s.serverVersion = current;
    return 0;
}
