// serverConfig: the client installation and the standards server's
// configuration.
#include "serverConfig.h"

#include "comConfig.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "tlString.h"
#include "tlTChar.h"

#include <cstring>
#include <string>

#include "errorMsg.h"
#include "generalLog.h"
#include "kvProfile.h"
#include "mdlCommandQueue.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"

namespace
{
int& clientInstallAnswer()
{
    static int answer = TLLIB_SUCCESS;
    return answer;
}
}  // namespace

int serverConfig_checkForClientInstall(void*, int*) { return clientInstallAnswer(); }

namespace
{
constexpr UInt64 CMD_SETTINGS_UPGRADESERVERVERSION = 0x03190900;

// The administration file: _TRELVAMOND_CONFIG_FILE, else the server's
// "Global Configuration".
std::u16string administrationFile()
{
    TChar value[512] = {}, expanded[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_CONFIG_FILE", value, 511) != TLLIB_SUCCESS || !value[0])
        serverSetup_getDefaultServerConfigFile(value, u"TRELVAMOND_SERVER_DIR", nullptr, u"Global Configuration");
    if (tlConfig_expandN(expanded, value, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(expanded, value, 511);
    return expanded;
}

bool autoPatchServer()
{
    std::u16string admin = administrationFile();
    size_t slash = admin.find_last_of(u"/\\");
    std::u16string ini = (slash == std::u16string::npos ? std::u16string() : admin.substr(0, slash + 1)) +
                         u"MicroStation.INI";
    char path[1024] = {}, value[16] = {};
    tlTChar_toUTF8(path, ini.c_str(), sizeof path);
    kvProfile_getProfileString("Installer", "AutoPatchServer", "0", value, sizeof value, path);
    return std::strcmp(value, "1") == 0;
}

// Rewrites the server version in a file, asking again while the user
// answers OK; false when given up.
bool rewriteVersion(const TChar* file, const TChar* version, const TChar* question)
{
    for (;;) {
        if (mdlSystem_rewriteCfgVarFile(file, u"_TRELVAMOND_SERVER_VERSION", version) == SUCCESS) {
            generalLog_write(true, 1, u"Config file '%s' update to %s successful", file, version);
            return true;
        }
        generalLog_write(true, 1, u"Config file update to %s failed: could not rewrite file: '%s'.", version, file);
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL, question, file) !=
            ACTIONBUTTON_OK)
            return false;
    }
}
constexpr const TChar* LOCAL_FILE_QUESTION =
    u"Warning: couldn't write to local config file:\n'%s'\n\nMake sure this file is not open in any other "
    u"application and the user has write privileges to this directory.\n\nSelect 'OK' to try again or 'Cancel' to "
    u"abort.";

// The external configuration file (_TRELVAMOND_EXTERNAL_CONFIG_FILE) gets
// the version too, defined at the workspace level.
void rewriteExternalVersion(const TChar* version)
{
    TChar value[512] = {}, file[512] = {};
    if (tlConfig_getString(u"_TRELVAMOND_EXTERNAL_CONFIG_FILE", value, 511) != TLLIB_SUCCESS || !value[0])
        return;
    if (tlConfig_expandN(file, value, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(file, value, 511);
    for (;;) {
        if (mdlSystem_rewriteCfgVarFile(file, u"_TRELVAMOND_SERVER_VERSION", version) == SUCCESS) {
            generalLog_write(true, 1, u"External Config file '%s' update to %s successful.", file, version);
            mdlSystem_defineCfgVar(u"_TRELVAMOND_SERVER_VERSION", version, CFGLEVEL_WorkSpace);
            return;
        }
        generalLog_write(true, 1, u"External Config file '%s' update to %s failed.", file, version);
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL, LOCAL_FILE_QUESTION,
                                 file) != ACTIONBUTTON_OK)
            return;
    }
}
}  // namespace

int serverConfig_upgradeServerVersion(TChar* current, const TChar* newVersion, bool, bool)
{
    if (!current || !newVersion)
        return TLLIB_ERROR;
    bool changed = tlTChar_strcmp(current, newVersion) != 0;
    if (changed) {
        generalLog_begin(u"Update Server Version", 0);
        generalLog_write(true, 0, u"Current Server version = '%s', new server ver = '%s'", current, newVersion);
        tlTChar_copyN(current, newVersion, 63);
    }
    int result = TLLIB_SUCCESS;
    TChar versionFile[512] = {}, expanded[512] = {};
    serverSetup_getDefaultServerConfigFile(versionFile, u"TRELVAMOND_SERVER_DIR", nullptr, u"Version");
    if (tlConfig_expandN(expanded, versionFile, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(expanded, versionFile, 511);
    generalLog_write(true, 1, u"Found config file at '%s'", administrationFile().c_str());
    if (rewriteVersion(expanded, newVersion,
                       u"Warning: couldn't write to the server global configuration file:\n'%s'\n\nMake sure this "
                       u"file is not open in any other application and the user has write privileges to this "
                       u"directory.\n\nSelect 'OK' to try again or 'Cancel' to abort."))
        mdlSystem_defineCfgVar(u"_TRELVAMOND_SERVER_VERSION", newVersion, CFGLEVEL_User);
    else
        result = TLLIB_ERROR;
    TChar clientFile[256] = {};
    if (serverSetup_getClientConfigFile(clientFile) == TLLIB_SUCCESS && clientFile[0] &&
        !rewriteVersion(clientFile, newVersion, LOCAL_FILE_QUESTION))
        result = TLLIB_ERROR;
    rewriteExternalVersion(newVersion);
    serverSetup_checkForUpdates(0, nullptr);
    if (changed)
        generalLog_end(u"Update Server Version", 0);
    return result;
}

bool serverConfig_checkForNewerServerVersions()
{
    bool check = true;
    if (tlConfig_getBoolean(u"TRELVAMOND_CHECK_SERVER_UPDATES", &check) != TLLIB_SUCCESS)
        check = true;
    TChar serverBin[128] = {};
    if (!check || tlConfig_getString(u"TRELVAMOND_SERVER_BIN_PATH", serverBin, 127) != TLLIB_SUCCESS ||
        !serverSetup_isServerUpdateRequired(serverBin))
        return false;
    TChar current[64] = {}, highest[64] = {};
    serverSetup_getServerUpdateVersions(serverBin, current, highest);
    if (autoPatchServer()) {
        serverConfig_upgradeServerVersion(current, highest, false, true);
        return true;
    }
    int choice = 0;
    if (tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"Server Upgrade Available",
                                     u"A new version of Trelvamond has been installed on the server.\n\nDo you wish "
                                     u"to upgrade all users to it now?",
                                     u"Yes, upgrade to the new version", u"No, don't upgrade for now",
                                     u"No, don't upgrade and don't ask me again", nullptr, nullptr,
                                     TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return false;
    if (choice == 0) {
        mdlDialog_cmdNumberQueue(false, CMD_SETTINGS_UPGRADESERVERVERSION, u"1", CMDQUEUE_ALL_TASKS);
        return true;
    }
    mdlSystem_defineCfgVar(u"TRELVAMOND_CHECK_SERVER_UPDATES", u"0", CFGLEVEL_Application);
    TChar clientFile[256] = {};
    if (choice == 2 && serverSetup_getClientConfigFile(clientFile) == TLLIB_SUCCESS && clientFile[0])
        mdlSystem_rewriteCfgVarFile(clientFile, u"TRELVAMOND_CHECK_SERVER_UPDATES", u"0");
    return false;
}

void serverConfigHarness_setClientInstallAnswer(int answer) { clientInstallAnswer() = answer; }

namespace
{
bool exists(const TChar* path) { return path && path[0] && tlFile_exists(path); }

// A numbered line of the start-up's steps; the number is used only when
// the line is written at the log's level, so the numbers in the file run on.
template <typename... Args>
void logStep(int* step, int level, const TChar* format, Args... args)
{
    if (level > gSettings.config.iLogFileDebugLevel)
        return;
    TChar text[2048] = {};
    tlTChar_snprintf(text, 2047, format, args...);
    generalLog_write(true, level, u"%d) %s", step ? (*step)++ : 0, text);
}

// The version file at the user level, with its log lines.
void processVersionFile(const TChar* versionFile, int* step)
{
    if (!exists(versionFile)) {
        logStep(step, 1, u"Could not find version config file '%s'",
                         versionFile ? versionFile : u"");
        return;
    }
    logStep(step, 1, u"Found version config file '%s'", versionFile);
    int error = mdlSystem_processCfgVarFile(versionFile, CFGLEVEL_User);
    if (error != 0) {
        logStep(step, 0, u"WARNING: Error %d processing version config file: %s", error,
                         versionFile);
        return;
    }
    TChar version[64] = {};
    if (tlConfig_getString(u"_TRELVAMOND_SERVER_VERSION", version, 63) == TLLIB_SUCCESS && version[0])
        logStep(step, 1, u"Version currently set to: %s", version);
    else
        logStep(step, 0, u"WARNING: Version is not currently set.");
}
}  // namespace

namespace
{
// The configuration block read from the variables; those the file did not
// define (or all, when there was no file to read) take their defaults.
void takeVariables()
{
    comConfig_freeVariables(&gSettings);
    comConfig_getVariables(&gSettings);
}
}  // namespace

int serverConfig_readAdminConfig(const TChar* globalCfgFile, const TChar* versionFile, const TChar* templateFile,
                                 int* step)
{
    if (!globalCfgFile || !*globalCfgFile)
        return TLLIB_ERROR;
    bool found = exists(globalCfgFile);
    if (found) {
        logStep(step, 2, u"Found config file '%s'", globalCfgFile);
    } else if (!exists(templateFile)) {
        logStep(step, 0, u"WARNING: Could not find either config file '%s' nor template config file '%s'",
                globalCfgFile, templateFile ? templateFile : u"");
    } else {
        logStep(step, 1, u"Found template config file '%s'", templateFile);
        found = tlFile_copy(globalCfgFile, templateFile, 0, false) == TLLIB_SUCCESS;
    }
    if (!found) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Could not locate administration file:\n '%s'\nor template file:\n '%s'\n\n"
                             u"Using default settings.",
                             globalCfgFile, templateFile ? templateFile : u"");
        takeVariables();
        return TLLIB_ERROR;
    }
    int error = mdlSystem_processCfgVarFile(globalCfgFile, CFGLEVEL_Application);
    if (error != 0)
        logStep(step, 0, u"WARNING: Error %d processing config file: %s", error,
                         globalCfgFile);
    processVersionFile(versionFile, step);
    if (error != 0) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Error parsing administration file:\n '%s'\n\nPlease check the syntax of the "
                             u"file to ensure there are no formatting errors.\n\nUsing default settings.",
                             globalCfgFile);
        takeVariables();
        return error;
    }
    takeVariables();
    return TLLIB_SUCCESS;
}
