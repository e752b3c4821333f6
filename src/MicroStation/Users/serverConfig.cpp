// serverConfig: the client installation and the standards server's
// configuration.
#include "serverConfig.h"

#include "comConfig.h"
#include "commandNumbers.h"
#include "mainSettings.h"
#include "msCfgVar.h"
#include "tlConv.h"
#include "tlString.h"
#include "tlTChar.h"

#include <cstring>
#include <string>

#include "dlmSystem.h"
#include "errorMsg.h"
#include "generalLog.h"
#include "kvProfile.h"
#include "mdlCommandQueue.h"
#include "mdlFile.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "serverSetup.h"
#include "tlConfig.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"

namespace {
// The answer an in-process test gives in place of the check (the real check
// unless a test sets one).
int& clientInstallAnswer()
{
    // One static inside the function is shared through the returned reference, so the harness
    // getter and setter work on the same variable. An answer that has been set stays until the
    // setter is called again.
    static int answer = SERVERCONFIG_NO_HARNESS_ANSWER;
    return answer;
}
}  // namespace

int serverConfigHarness_clientInstallAnswer() { return clientInstallAnswer(); }

namespace {

// The administration file: _TRELVAMOND_CONFIG_FILE, else the server's
// "Global Configuration".
std::u16string administrationFile()
{
    // Reads of 511 units into 512 leave room for the terminator.
    TChar value[512] = {}, expanded[512] = {};
    // A variable set to empty text counts as unset, so both cases fall back to the default file.
    if (tlConfig_getString(u"_TRELVAMOND_CONFIG_FILE", value, 511) != TLLIB_SUCCESS || !value[0])
        serverSetup_getDefaultServerConfigFile(value, u"TRELVAMOND_SERVER_DIR", nullptr, u"Global Configuration");
    // When the expansion fails, the raw text is returned and may still contain variable
    // references.
    if (tlConfig_expandN(expanded, value, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(expanded, value, 511);
    return expanded;
}

bool autoPatchServer()
{
    // The INI file is looked for in the administration file's own folder: "P:/cfg/global.cfg"
    // gives "P:/cfg/MicroStation.INI". A path without a separator gives the bare file name.
    std::u16string admin = administrationFile();
    size_t slash = admin.find_last_of(u"/\\");
    std::u16string ini =
        (slash == std::u16string::npos ? std::u16string() : admin.substr(0, slash + 1)) + u"MicroStation.INI";
    char value[16] = {};
    // The default "0" makes a missing file, section or key read as off. Only the exact text "1"
    // turns patching on; "yes" or "true" do not.
    kvProfile_getProfileString("Installer", "AutoPatchServer", "0", value, sizeof value, tlConv_toNarrow(ini).c_str());
    return std::strcmp(value, "1") == 0;
}

// The same name is rewritten in the files, defined in the session and searched for at the locked
// levels. processVersionFile spells it out in a literal of its own, so a rename must be made in
// both places.
constexpr const TChar* VERSION_VARIABLE = u"_TRELVAMOND_SERVER_VERSION";
// Both file questions take exactly one argument, the file path, because rewriteVersion passes
// nothing else to them.
constexpr const TChar* SERVER_FILE_QUESTION =
    u"Warning: couldn't write to the server global configuration file:\n'%s'\n\nMake sure this file is not open in "
    u"any other application and the user has write privileges to this directory.\n\nSelect 'OK' to try again or "
    u"'Cancel' to abort.";
constexpr const TChar* LOCAL_FILE_QUESTION =
    u"Warning: couldn't write to local config file:\n'%s'\n\nMake sure this file is not open in any other "
    u"application and the user has write privileges to this directory.\n\nSelect 'OK' to try again or 'Cancel' to "
    u"abort.";
constexpr const TChar* EXTERNAL_FILE_NOTE =
    u"NOTE: To automatically update an external configuration file with the current Trelvamond version, set the "
    u"variable:\n\n %s = $(_USTN_PROJECTDATA)externalConfigFile.cfg\n\nWhere 'externalConfigFile.cfg' is the name of "
    u"the configuration file that you put the variable into.";

// The restart switches of the set-up, set while versions change.
struct SetupSwitches
{
    // Set as soon as the two versions differ, before any file is written, so it stays set even
    // when the writes are given up.
    bool restartPlugin = false;
    // Set when the session cannot take over the new version itself: the user edits or looks for
    // the file, or the level has no row in LOCKED_LEVELS.
    bool restartHost = false;
};
SetupSwitches& switches()
{
    static SetupSwitches s;
    return s;
}

// Rewrites the server version in a file, asking the question again while
// the user answers OK; false when given up. The log lines name the kind of
// file ("Config", "Project Config", ...).
bool rewriteVersion(const TChar* file, const TChar* version, const TChar* question, const TChar* kind)
{
    // There is no limit on the attempts; the loop ends only with a successful rewrite or an answer
    // other than OK. Only the file is changed here, and defining the variable for the running
    // session is left to the caller.
    for (;;) {
        if (mdlSystem_rewriteCfgVarFile(file, VERSION_VARIABLE, version) == SUCCESS) {
            generalLog_write(true, 1, u"%s file '%s' update to %s successful", kind, file, version);
            return true;
        }
        // This format names the version before the file, the reverse of the success line, so the
        // arguments are swapped too.
        generalLog_write(true, 1, u"%s file update to %s failed: could not rewrite file: '%s'.", kind, version, file);
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL, question, file) !=
            ACTIONBUTTON_OK)
            return false;
    }
}

std::u16string expandedText(const TChar* text)
{
    // Falls back to the unexpanded text, as administrationFile does, so the caller gets a usable
    // string instead of an error.
    TChar out[512] = {};
    if (tlConfig_expandN(out, text, 511) != TLLIB_SUCCESS)
        tlTChar_copyN(out, text, 511);
    return out;
}

// The external configuration file (_TRELVAMOND_EXTERNAL_CONFIG_FILE) gets
// the version too, defined at the workspace level. False when no such file
// is named.
bool rewriteExternalVersion(const TChar* version)
{
    TChar value[512] = {};
    // An empty value is treated as no external file, which lets the caller go on to the
    // locked-level handling.
    if (tlConfig_getString(u"_TRELVAMOND_EXTERNAL_CONFIG_FILE", value, 511) != TLLIB_SUCCESS || !value[0])
        return false;
    std::u16string file = expandedText(value);
    for (;;) {
        if (mdlSystem_rewriteCfgVarFile(file.c_str(), VERSION_VARIABLE, version) == SUCCESS) {
            generalLog_write(true, 1, u"External Config file '%s' update to %s successful.", file.c_str(), version);
            // Defined in the session as well, since rewriting the file does not change a variable
            // that has already been read.
            mdlSystem_defineCfgVar(VERSION_VARIABLE, version, CFGLEVEL_WorkSpace);
            return true;
        }
        generalLog_write(true, 1, u"External Config file '%s' update to %s failed.", file.c_str(), version);
        // Giving up still returns true: the result says that an external file is named, not that
        // it was written. The caller then skips the locked-level questions and its own result is
        // unaffected.
        if (errorMsg_logMessageV(MSGBOX_OKCANCEL, MSGBOX_ICON_Question, ACTIONBUTTON_CANCEL, LOCAL_FILE_QUESTION,
                                 file.c_str()) != ACTIONBUTTON_OK)
            return true;
    }
}

// How a level whose file may set the locked version is handled.
struct LockedLevel
{
    // The key of the row; handleLockedVersion compares it with the level at which the variable was
    // found.
    int level;
    const TChar* fileSpec;    // the file searched, unexpanded
    const TChar* levelWords;  // as the question names the level
    // Takes two arguments in this order: the variable name, then the file. Each row's text must
    // keep both places.
    const TChar* question;    // when the searched file does not set the variable
    const TChar* rewrite;     // the first choice
    const TChar* edit;        // the second choice
    const TChar* kind;        // the log lines' kind of file
};
// A level without a row here gets no choice of update, only a warning to edit the file manually. A
// new row needs a distinct level, since the search keeps the last match.
constexpr LockedLevel LOCKED_LEVELS[] = {
    {CFGLEVEL_WorkSpace, u"$(_USTN_PROJECTCFG)", u"Project",
     u"WARNING: The configuration variable '%s' is currently set at the Project level in the project configuration "
     u"file:\n\n '%s'\n\nThe variable will need to be set in order to work in this workspace project. What do you "
     u"wish to do?",
     u"Automatically update the above PCF file", u"Open the PCF file above in my text editor to allow manual editing",
     u"Project Config"},
    {CFGLEVEL_User, u"$(_USTN_USERCFG)", u"User",
     u"WARNING: The configuration variable '%s' is currently set at the User level in configuration file:\n\n '%s'\n\n"
     u"The variable will need to be set in order to work for this workspace user. What do you wish to do?",
     u"Automatically update the above UCF file", u"Open the UCF file above in my text editor to allow manual editing",
     u"User Config"},
    {CFGLEVEL_Organization, u"$(_USTN_SITE)standards.cfg", u"Site/Standards",
     u"WARNING: The configuration variable '%s' is currently set at the Site/Standards level in configuration "
     u"file:\n\n '%s'\n\nThe variable will need to be set in order to work. What do you wish to do?",
     u"Automatically update the site configuration file above", u"Open the site file above in my text editor",
     u"Site Config"},
};

// The file at that level that assigns the version, when the searched file
// (or its includes) does.
bool findSettingFile(const std::u16string& spec, int level, std::u16string& found)
{
    TChar* value = nullptr;
    TChar op = 0, file[512] = {};
    // Both levels start at the one asked for, and the search is confined to the file given as
    // spec.
    int current = level, foundLevel = level;
    bool locked = false;
    bool set = tlConfig_findVariable(VERSION_VARIABLE, &value, &op, file, &current, &foundLevel, &locked, true,
                                     spec.c_str()) == TLLIB_SUCCESS;
    // The value is handed back as allocated memory and is not needed, only the place where it was
    // set, so it is released whether or not the search succeeded.
    dlmSystem_mdlFree(value);
    std::string system;
    if (set)
        found = file;
    // The resolved path comes back as UTF-8 and replaces the reported one; if it cannot be
    // resolved, the name from the search is kept. When the variable is not set, found is left
    // untouched, so callers may use it only after true.
    if (set && mdlFile_resolveSystemPath(system, file) == SUCCESS) {
        found = tlConv_fromUTF8(system);
    }
    return set;
}

// The version variable is locked at a level of a configuration file: the
// user chooses how that file gets the new version. True when the user
// chose to edit the file by hand. *result becomes 0x8000 when a rewrite was
// given up.
bool handleLockedVersion(int level, const TChar* newVersion, int* result)
{
    const LockedLevel* row = nullptr;
    for (const LockedLevel& candidate : LOCKED_LEVELS)
        if (candidate.level == level)
            row = &candidate;
    TChar levelName[64] = {};
    comConfig_setWSLevelName(levelName, level);
    // No file is touched for such a level and *result keeps its value, so the upgrade can still
    // report success while the user has an edit to make.
    if (!row) {
        generalLog_write(true, 1, u"User has to upgrade Server version %s manually", newVersion);
        switches().restartHost = true;
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: The configuration variable '%s' is currently set at the %s level. You will "
                             u"need to open the configuration file manually and set the version using a text editor.",
                             VERSION_VARIABLE, levelName);
        return false;
    }
    std::u16string file = expandedText(row->fileSpec), setting;
    // At the site level standards.cfg is tried first. Only when it does not set the variable does
    // the search widen to every .cfg file in the site folder.
    if (level == CFGLEVEL_Organization && !findSettingFile(file, level, setting))
        file = expandedText(u"$(_USTN_SITE)*.cfg");
    // Searched again because the specification may just have changed. The outcome decides the
    // message, the target file and the wording of the choices together, so these must keep using
    // the same flag.
    bool named = findSettingFile(file, level, setting);
    TChar message[2048] = {};
    // The general text needs the level name twice, before and after the file, while a row's own
    // question names its level in the text and takes only variable and file.
    if (named)
        tlTChar_snprintf(message, 2047,
                         u"WARNING: The configuration variable '%s' appears to be set at the %s level in the "
                         u"configuration file:\n\n '%s'\n\nThe variable will need to be set at the %s level in order "
                         u"to work in this workspace. What do you wish to do?",
                         VERSION_VARIABLE, levelName, setting.c_str(), levelName);
    else
        tlTChar_snprintf(message, 2047, row->question, VERSION_VARIABLE, file.c_str());
    const std::u16string target = named ? setting : file;
    // Receives the index of the radio button: 0 rewrites the file, 1 opens it in an editor, 2
    // opens the Explorer.
    int choice = 0;
    int answer =
        tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"Configuration File Options", message,
                                     named ? u"Automatically update the configuration file above" : row->rewrite,
                                     named ? u"Open the file above in my text editor" : row->edit,
                                     u"Open Windows Explorer and let me find the correct file myself", nullptr, nullptr,
                                     TLDIALOG_MSGBOX_ICON_QUESTION);
    // Cancelling is not counted as a failure: *result is left alone, and the user is told about
    // the external file variable as another way.
    if (answer != ACTIONBUTTON_OK) {
        generalLog_write(true, 1, u"User chose to cancel update to Server version %s", newVersion);
        errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Information, ACTIONBUTTON_OK, EXTERNAL_FILE_NOTE,
                             u"_TRELVAMOND_EXTERNAL_CONFIG_FILE");
        return false;
    }
    if (choice == 0) {
        // The variable is defined at the level where it was found, and only after the file was
        // written, so session and file agree.
        if (rewriteVersion(target.c_str(), newVersion, SERVER_FILE_QUESTION, named ? u"External config" : row->kind))
            mdlSystem_defineCfgVar(VERSION_VARIABLE, newVersion, level);
        else
            *result = TLLIB_ERROR;
        return false;
    }
    // Both remaining choices leave the change to the user, so the running session is not given the
    // new value here.
    switches().restartHost = true;
    if (choice == 1) {
        // The quotes keep a path containing spaces together as one argument of the command.
        std::u16string quoted = u"\"" + target + u"\"";
        mdlDialog_cmdNumberQueue(false, CMD_RUNPROGRAM, quoted.c_str(), CMDQUEUE_ALL_TASKS);
        generalLog_write(true, 1, u"User chose to update Server version %s manually", newVersion);
        return true;
    }
    errorMsg_logMessageV(MSGBOX_WARNING, MSGBOX_ICON_Information, ACTIONBUTTON_OK, EXTERNAL_FILE_NOTE,
                         u"_TRELVAMOND_EXTERNAL_CONFIG_FILE");
    mdlDialog_cmdNumberQueue(false, CMD_FILE_EXPLORE, target.c_str(), CMDQUEUE_ALL_TASKS);
    generalLog_write(true, 1, u"User chose to update Server version %s through Explorer", newVersion);
    return false;
}
}  // namespace

// Only informs: the result is false whatever the user does, so it cannot be read as a choice.
bool serverConfig_restartZORRequiredMsgBox()
{
    errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Information, ACTIONBUTTON_OK,
                         u"Trelvamond has been updated.\n\nThe new version will load the next time MicroStation is "
                         u"started.");
    return false;
}

// True only for Yes. serverConfig_upgradeServerVersion shows this box without using the answer, so
// nothing is restarted from there.
bool serverConfig_restartMSRequiredMsgBox()
{
    return errorMsg_logMessageV(MSGBOX_INFO, MSGBOX_ICON_Question, ACTIONBUTTON_YES,
                                u"The changes to Trelvamond will not take effect until MicroStation is restarted.") ==
           ACTIONBUTTON_YES;
}

// Reading a switch does not reset it; it stays set until the matching clear function is called.
bool serverConfig_restartPluginRequired() { return switches().restartPlugin; }
bool serverConfig_restartHostRequired() { return switches().restartHost; }
void serverConfig_clearRestartPlugin() { switches().restartPlugin = false; }
void serverConfig_clearRestartHost() { switches().restartHost = false; }

// The current buffer is both input and output and must hold at least 64 units, as up to 63 are
// copied into it plus the terminator. A failed write does not stop the later steps; it only turns
// the final result into an error.
int serverConfig_upgradeServerVersion(TChar* current, const TChar* newVersion, bool showRestart, bool silent)
{
    if (!current || !newVersion)
        return TLLIB_ERROR;
    // Tests for difference, not for a higher number, so an older version is accepted as well. The
    // files are rewritten even when the versions are equal; only the restart switch, the log
    // section and the update message depend on this flag.
    bool changed = tlTChar_strcmp(current, newVersion) != 0;
    if (changed) {
        switches().restartPlugin = true;
        generalLog_begin(u"Update Server Version", 0);
        generalLog_write(true, 0, u"Current Server version = '%s', new server ver = '%s'", current, newVersion);
        // Must follow the log line above, which still needs the old text. From here on the
        // caller's buffer shows the new version, even if a write fails later.
        tlTChar_copyN(current, newVersion, 63);
    }
    int result = TLLIB_SUCCESS;
    TChar versionFile[512] = {};
    serverSetup_getDefaultServerConfigFile(versionFile, u"TRELVAMOND_SERVER_DIR", nullptr, u"Version");
    std::u16string expanded = expandedText(versionFile);
    generalLog_write(true, 1, u"Found config file at '%s'", administrationFile().c_str());
    // The user level matches the one at which processVersionFile reads the version file, so the
    // value set now is at the level the next reading uses.
    if (rewriteVersion(expanded.c_str(), newVersion, SERVER_FILE_QUESTION, u"Config"))
        mdlSystem_defineCfgVar(VERSION_VARIABLE, newVersion, CFGLEVEL_User);
    else
        result = TLLIB_ERROR;
    TChar clientFile[256] = {};
    // A client file is optional: without one, the step is skipped and the result is not changed.
    if (serverSetup_getClientConfigFile(clientFile) == TLLIB_SUCCESS && clientFile[0] &&
        !rewriteVersion(clientFile, newVersion, LOCAL_FILE_QUESTION, u"Config"))
        result = TLLIB_ERROR;
    bool manualEdit = false;
    // Naming an external file takes precedence. Only without one is the variable checked for a
    // lock, so the user is not questioned about a second file.
    if (!rewriteExternalVersion(newVersion)) {
        WString value;
        ConfigurationVariableLevel level = CFGLEVEL_System;
        bool locked = false;
        // The comparison relies on the numeric order of the levels: a lock below the organization
        // level is ignored, and one at or above it goes to handleLockedVersion.
        if (msCfgVar_getRaw(VERSION_VARIABLE, &value, &level, &locked) == SUCCESS && locked &&
            level >= CFGLEVEL_Organization) {
            generalLog_write(true, 1, u"Server version variable detected at level %d.", static_cast<int>(level));
            manualEdit = handleLockedVersion(level, newVersion, &result);
        }
    }
    serverSetup_checkForUpdates(0, nullptr);
    // The silent switch affects only these closing messages; the retry questions of the rewrites
    // appear regardless. A manual edit takes priority over the general update message, so at most
    // one box is shown.
    if (showRestart && !silent) {
        if (manualEdit)
            serverConfig_restartMSRequiredMsgBox();
        else if (changed)
            serverConfig_restartZORRequiredMsgBox();
    }
    // Closes the log section under the same condition that opened it, keeping begin and end
    // paired.
    if (changed)
        generalLog_end(u"Update Server Version", 0);
    return result;
}

bool serverConfig_checkForNewerServerVersions()
{
    bool check = true;
    // The check is on unless the variable turns it off; a failed read puts the default back.
    if (tlConfig_getBoolean(u"TRELVAMOND_CHECK_SERVER_UPDATES", &check) != TLLIB_SUCCESS)
        check = true;
    TChar serverBin[128] = {};
    // The tests run in order, so the server folder is examined only when checking is on and its
    // path is known.
    if (!check || tlConfig_getString(u"TRELVAMOND_SERVER_BIN_PATH", serverBin, 127) != TLLIB_SUCCESS ||
        !serverSetup_isServerUpdateRequired(serverBin))
        return false;
    TChar current[64] = {}, highest[64] = {};
    serverSetup_getServerUpdateVersions(serverBin, current, highest);
    // Stored before the branches below, so both versions are available in the shared set-up
    // whether the upgrade runs now, is queued or is declined.
    serverConfig_setup().serverVersion = current;
    serverConfig_setup().newVersion = highest;
    // Automatic patching upgrades without the restart messages and returns true whatever the
    // upgrade's own result was; a failure shows only in the log and in the retry questions.
    if (autoPatchServer()) {
        serverConfig_upgradeServerVersion(current, highest, false, true);
        return true;
    }
    int choice = 0;
    // Cancel changes no setting, so the question can come up again at the next check.
    if (tlDialogMsgBox_radioOKCancel(&choice, nullptr, u"Server Upgrade Available",
                                     u"A new version of Trelvamond has been installed on the server.\n\nDo you wish "
                                     u"to upgrade all users to it now?",
                                     u"Yes, upgrade to the new version", u"No, don't upgrade for now",
                                     u"No, don't upgrade and don't ask me again", nullptr, nullptr,
                                     TLDIALOG_MSGBOX_ICON_QUESTION) != ACTIONBUTTON_OK)
        return false;
    if (choice == 0) {
        // The upgrade is queued as a command instead of being called here, so true means that it
        // was requested, not that it is finished.
        mdlDialog_cmdNumberQueue(false, CMD_SETTINGS_UPGRADESERVERVERSION, u"1", CMDQUEUE_ALL_TASKS);
        return true;
    }
    // Either "No" stops the check for this session. Only the third choice (2) is also written to
    // the client's file; after the second (1) no file records the refusal.
    mdlSystem_defineCfgVar(u"TRELVAMOND_CHECK_SERVER_UPDATES", u"0", CFGLEVEL_Application);
    TChar clientFile[256] = {};
    if (choice == 2 && serverSetup_getClientConfigFile(clientFile) == TLLIB_SUCCESS && clientFile[0])
        mdlSystem_rewriteCfgVarFile(clientFile, u"TRELVAMOND_CHECK_SERVER_UPDATES", u"0");
    return false;
}

std::u16string serverConfig_getAdministrationFile() { return administrationFile(); }

// Passing SERVERCONFIG_NO_HARNESS_ANSWER brings back the initial state.
void serverConfigHarness_setClientInstallAnswer(int answer) { clientInstallAnswer() = answer; }

namespace {
// Null and empty paths count as missing, so callers can pass optional file names straight through.
bool exists(const TChar* path) { return path && path[0] && tlFile_exists(path); }

// A numbered line of the start-up's steps; the number is used only when
// the line is written at the log's level, so the numbers in the file run on.
template <typename... Args>
void logStep(int* step, int level, const TChar* format, Args... args)
{
    // A dropped line returns before the counter moves. At log level 1, a level 2 line is skipped
    // and the next written line takes the number it would have had.
    if (level > gSettings.config.iLogFileDebugLevel)
        return;
    TChar text[2048] = {};
    tlTChar_snprintf(text, 2047, format, args...);
    // The finished text goes in as an argument, so a percent sign within it is not read as a
    // format. Without a counter every line is numbered 0.
    generalLog_write(true, level, u"%d) %s", step ? (*step)++ : 0, text);
}

// The version file at the user level, with its log lines.
void processVersionFile(const TChar* versionFile, int* step)
{
    // A missing version file is only logged; the caller goes on and still takes the settings.
    if (!exists(versionFile)) {
        logStep(step, 1, u"Could not find version config file '%s'", versionFile ? versionFile : u"");
        return;
    }
    logStep(step, 1, u"Found version config file '%s'", versionFile);
    int error = mdlSystem_processCfgVarFile(versionFile, CFGLEVEL_User);
    if (error != 0) {
        logStep(step, 0, u"WARNING: Error %d processing version config file: %s", error, versionFile);
        return;
    }
    TChar version[64] = {};
    // Reads the variable back, because a file can be processed without error and still not define
    // a version.
    if (tlConfig_getString(u"_TRELVAMOND_SERVER_VERSION", version, 63) == TLLIB_SUCCESS && version[0])
        logStep(step, 1, u"Version currently set to: %s", version);
    else
        logStep(step, 0, u"WARNING: Version is not currently set.");
}
}  // namespace

namespace {
// The configuration block read from the variables; those the file did not
// define (or all, when there was no file to read) take their defaults.
void takeVariables()
{
    // The old values are freed before the block is filled again; in the reverse order the freshly
    // read ones would be lost.
    comConfig_freeVariables(&gSettings);
    comConfig_getVariables(&gSettings);
}
}  // namespace

int serverConfig_readAdminConfig(const TChar* globalCfgFile, const TChar* versionFile, const TChar* templateFile,
                                 int* step)
{
    // Without a file name nothing is read or shown, and the settings keep their present values,
    // unlike the failures below, which reload them.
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
        // The destination comes first: the template is copied to the place of the missing
        // configuration file and then processed under that name. A failed copy is handled like a
        // missing file.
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
    // The main file is processed at the application level and the version file after it at the
    // user level.
    int error = mdlSystem_processCfgVarFile(globalCfgFile, CFGLEVEL_Application);
    if (error != 0)
        logStep(step, 0, u"WARNING: Error %d processing config file: %s", error, globalCfgFile);
    // Runs even after an error in the main file, and before takeVariables, so that the variables
    // it defines are already there when the settings are read.
    processVersionFile(versionFile, step);
    if (error != 0) {
        errorMsg_logMessageV(MSGBOX_ERROR, MSGBOX_ICON_Warning, ACTIONBUTTON_OK,
                             u"WARNING: Error parsing administration file:\n '%s'\n\nPlease check the syntax of the "
                             u"file to ensure there are no formatting errors.\n\nUsing default settings.",
                             globalCfgFile);
        takeVariables();
        // Returns the processing error itself, so a caller can tell a faulty file from a missing
        // one, which gives TLLIB_ERROR.
        return error;
    }
    takeVariables();
    return TLLIB_SUCCESS;
}
