// The plug-in's entry point and its start-up sequence.
#include "main.h"

#include <clocale>
#include <cstdarg>
#include <cstring>
#include <string>
#include <strings.h>

#include "buildBanner.h"
#include "comConfig.h"
#include "commandNumbers.h"
#include "comSymb.h"
#include "disciplineFile.h"
#include "dlmSystem.h"
#include "errorMsg.h"
#include "fteItems.h"
#include "generalLog.h"
#include "mainHooks.h"
#include "mainSettings.h"
#include "mainUtility.h"
#include "mdlCExpression.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlInput.h"
#include "mdlNativeWindow.h"
#include "mdlSystem.h"
#include "mdlSystemCfg.h"
#include "mdlSystemDgnFile.h"
#include "mdlSystemTask.h"
#include "menu.h"
#include "repFile.h"
#include "reportModel.h"
#include "serverConfig.h"
#include "serverSetup.h"
#include "settingsTable.h"
#include "standard.h"
#include "tlComboBox.h"
#include "tlConfig.h"
#include "tlConv.h"
#include "tlDB.h"
#include "tlDialog.h"
#include "tlDialogMsgBox.h"
#include "tlFile.h"
#include "tlFormat.h"
#include "tlList.h"
#include "tlString.h"
#include "tlStringAsList.h"
#include "tlStringDynamic.h"
#include "tlTChar.h"
#include "users.h"
#include "winFolders.h"
#include "winHttpClient.h"

// The application's version, exported so that the host can report it
// without starting the plug-in (dgnhost --version); MdlMain gives the host
// the same numbers.
extern "C" __attribute__((visibility("default"))) const UInt16 MdlAppVersion[4] = {
    TRELVAMOND_VERSION_MAJOR, TRELVAMOND_VERSION_MINOR, TRELVAMOND_VERSION_PATCH, TRELVAMOND_VERSION_BUILD};

namespace {
const TChar* const STARTUP_SECTION = u"Trelvamond Startup Log";

// The predecessor products that another copy may be: task name and the
// name shown, in the order they are looked for.
struct OtherTask
{
    const TChar* taskId;
    const TChar* shownName;
};
const OtherTask OTHER_TASKS[] = {
    {u"Orvalith_CE", u"Orvalith CE"},
    {u"Orvalith_PE", u"Orvalith PE"},
    {u"Orvalith_DE", u"Orvalith DE"},
    {u"Orvalith", u"Orvalith Server"},
};

// A general-log line of level 0 with the time.
void logLine(const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    generalLog_writeVAList(true, 0, format, args);
    va_end(args);
}

// A numbered start-up line: "%d) " with the step counter, which goes up.
void logStep(int* step, const TChar* format, ...)
{
    va_list args;
    va_start(args, format);
    std::u16string text;
    tlFormat_vstringW(text, format, args);
    va_end(args);
    generalLog_write(true, 0, u"%d) %s", (*step)++, text.c_str());
}

// Without APPDATA (a host that is not Windows), "$(APPDATA)" in the default
// log, report and cache folders names the per-user data folder the rest of
// the host uses: XDG_DATA_HOME, else HOME/.local/share. The folder defined;
// empty when APPDATA is set or no folder is known.
std::u16string defineAppDataFallback()
{
    TChar* set = nullptr;
    bool named = tlConfig_getStringDynamicP(&set, u"APPDATA") == 0 && set && set[0];
    tlStringDynamic_free(&set);
    if (named)
        return {};
    std::string folder;
    if (winFolders_getPath(WINFOLDER_APPDATA, folder) != 0 || folder.empty())
        return {};
    std::u16string wide = tlConv_fromUTF8(folder);
    if (mdlSystem_defineCfgVar(u"APPDATA", wide.c_str(), CFGLEVEL_System) != SUCCESS)
        return {};
    return wide;
}

void queue(UInt64 command, const TChar* argument = nullptr)
{
    mdlDialog_cmdNumberQueue(false, command, argument, CMDQUEUE_ALL_TASKS);
}

void queueUnloadOf(const TChar* taskId) { queue(HOSTCMD_UnloadApplication, taskId); }

const TChar* trueFalse(bool value) { return value ? u"True" : u"False"; }

// ---- the steps ----

// Where the plug-in was loaded from and the log level.
void logVersionAndFolders(const char* location)
{
    logLine(u"Compiled Version %d.%d.%d.%d loaded from location '%s'", MdlAppVersion[0], MdlAppVersion[1],
            MdlAppVersion[2], MdlAppVersion[3], tlConv_fromNarrow(location).c_str());
    int level = 0;
    tlConfig_getInteger(u"_TRELVAMOND_LOG_FILE_DEBUGLEVEL", &level);
    gSettings.config.iLogFileDebugLevel = level;
    logLine(u"Trelvamond configuration log level is set to: %d\n", level);
    TChar* expanded = nullptr;
    if (tlConfig_expand(&expanded, u"$(MS_MDLAPPS)") == 0 && expanded)
        logLine(u"MS_MDLAPPS = '%s'", expanded);
    dlmSystem_mdlFree(expanded);
    expanded = nullptr;
    if (tlConfig_expand(&expanded, u"$(MS_MDL)") == 0 && expanded)
        logLine(u"MS_MDL = '%s'", expanded);
    dlmSystem_mdlFree(expanded);
}

// The resource file for writing, else read-only. False when it
// cannot be opened at all: the unload sequence has run then.
bool openResourceFile(int* step)
{
    mdlSystem_setMdlAppVersionNumber(MdlAppVersion[0], MdlAppVersion[1], MdlAppVersion[2], MdlAppVersion[3]);
    int status = mainUtility_openResourceFile(RSC_READWRITE);
    if (status != SUCCESS) {
        logLine(u"Warning: Unable to open Trelvamond resource file for saving, error code: %d. Trying read-only "
                u"access.",
                status);
        status = mainUtility_openResourceFile(RSC_READONLY);
    }
    if (status != SUCCESS) {
        logLine(u"Error: Unable to open app resource file for reading, error code: %d. Unloading Trelvamond.", status);
        tlDialog_openMessageBox(MSGBOX_ERROR, u"Unable to load Trelvamond resources", MSGBOX_ICON_Critical);
        tlDialog_openMessageBox(MSGBOX_ERROR, u"Trelvamond unloaded", MSGBOX_ICON_Information);
        mainHooks_unload(0);
        // The sequence never reaches its last step: its section ends here.
        generalLog_end(STARTUP_SECTION, 0);
        return false;
    }
    logStep(step, u"MDL resource handle %d open", mainUtility_resourceHandleNumber());
    return true;
}

// The command table, the published variables, the hooks and the
// commands.
void publishToHost(int* step)
{
    mdlParse_loadCommandTable(mainUtility_resourceFile(), "TRELVAMOND");
    logStep(step, u"Command table loaded");
    SymbolSet set = mdlCExpression_initializeSet(7, 0, 1);
    if (!set) {
        logStep(step, u"Cexpression failed %d", ERROR);
        queueUnloadOf(mdlSystem_getCurrTaskID());
    }
    // Dialog items reach the record's fields through its described type.
    settingsTable_register();
    fteItems_describeSettingsBody();
    mdlCExpression_symbolPublish(set, "symbologyDialog", "TLLIB_SYMBOLOGYDIALOG", &symbologyDialog);
    mdlCExpression_symbolPublish(set, "gSettings", "DICTIONARY_SETTINGS", &gSettings);
    mdlCExpression_symbolPublishBasic(set, "main_markerScale", PUBKIND_Double, &main_markerScale, 0);
    mainHooks_publishHooks();
    mainUtility_publishCommands();
    logStep(step, u"Commands and dialog hooks published");
}

// The hooks of the host's events.
void registerHooks(int* step)
{
    logStep(step, u"Setting function hooks");
    if (!gSettings.bGraphicsMode) {
        logStep(step, u"Starting Trelvamond in non-graphical mode");
        errorMsg_logInfoV(u"Batch report log created automatically by %s\n", buildBanner_get());
    }
    mainHooks_registerAll();
    mainUtility_setFenceHookEnabled(1);
    gSettings.iFteClipboardFormat = static_cast<int32_t>(mdlClipboard_registerFormat(u"Trelvamond FTE Listbox"));
}

// The standards server's global configuration.
void readServerConfiguration(int* step)
{
    TChar defaultPath[512] = {};
    serverSetup_getDefaultServerConfigFile(defaultPath, u"TRELVAMOND_SERVER_DIR", nullptr, u"Global Configuration");
    TChar configFile[512] = {};
    if (tlConfig_getExpandedWithDefault(configFile, u"_TRELVAMOND_CONFIG_FILE", defaultPath, nullptr, CFGLEVEL_User,
                                        true, false, false, 511) != 0)
        return;
    logStep(step, u"Config file will be read from '%s'", configFile);
    TChar versionFile[512] = {}, templateFile[512] = {};
    serverSetup_getDefaultServerConfigFile(versionFile, u"TRELVAMOND_SERVER_DIR", nullptr, u"Version");
    logStep(step, u"Version file will be read from '%s'", versionFile);
    serverSetup_getDefaultServerConfigFile(templateFile, u"TRELVAMOND_SERVER_DIR", nullptr,
                                           u"Bentley_Platforms_Template");
    if (serverConfig_readAdminConfig(configFile, versionFile, templateFile, step) == 0)
        logStep(step, u"Config file read successfully");
    logStep(step, u"Checking for server updates");
    serverSetup_checkForUpdates(0, step);
    logStep(step, u"Server update check complete");
}

// The users file. A missing file (the first installation) makes
// the current user the administrator and opens the user manager; a file
// that exists but cannot be read keeps an empty list and grants nothing,
// since the user manager would replace the shared file with that empty
// list. True when there are users.
bool readUsers(int* step)
{
    logStep(step, u"Reading password file");
    if (users_readConfigDefinedPasswordFile(&gSettings) == 0) {
        logStep(step, u"Password file read successfully. %d users defined.", tlList_getSize(gSettings.userList));
        return true;
    }
    logStep(step, u"Password file could not be read, creating new user list");
    bool unreadable = gSettings.userList != nullptr;
    tlList_destroy(&gSettings.userList);
    if (!unreadable) {
        gSettings.userProfile.privileges |= USERPRIV_ADMINISTRATOR;
        if (gSettings.bGraphicsMode)
            tlDialog_openMessageBox(
                MSGBOX_WARNING,
                u"No users have been created for this installation of Trelvamond. The User Manager dialog box will "
                u"now open.\n\n* Use the 'New' button to add users. You can add new users at any time provided you "
                u"are logged in as a Trelvamond Administrator.\n\n* You should have at least one Administrator who "
                u"has full control privileges.",
                MSGBOX_ICON_Information);
    }
    gSettings.userList = tlList_create(sizeof(UserProfile), 0, 0, 0);
    if (!unreadable)
        queue(CMD_DATABASE_USERS);
    return false;
}

// The plug-in's icons among the host's icon resources.
void addIconResources()
{
    TChar list[1024] = {};
    tlConfig_getString(u"MS_ICONRSCLIST", list, 1023);
    std::u16string upper(list);
    for (char16_t& c : upper)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    if (upper.find(u"TRELVAMONDICONS.RSC") != std::u16string::npos)
        return;
    std::u16string value = std::u16string(list) + u";" + u"$(TRELVAMOND_CLIENT_BIN_PATH)TrelvamondIcons.rsc";
    tlConfig_defineCfgVar(u"MS_ICONRSCLIST", value.c_str(), CFGLEVEL_Application);
}

// Whether the user decides on the automatic login.
void applyAutoLoginSetting(int* step)
{
    if (gSettings.config.bAutoLoginUserDefined) {
        logStep(step, u"User-defined Auto-login is enabled. The current autologin value is set to %s.",
                trueFalse(gSettings.AutoLogin));
        return;
    }
    gSettings.AutoLogin = gSettings.config.bAutoLoginDefaultValue ? 1 : 0;
    logStep(step, u"User-defined Auto-login has been disabled. The default autologin value is locked to %s.",
            trueFalse(gSettings.AutoLogin));
}

// The standards. True when there are standards.
bool findStandards(int* step, bool users)
{
    const TChar* folder = gSettings.sStandardsDir;
    if (!users) {
        logStep(step, u"Found %d Standards defined in '%s'", 0, folder);
        return false;
    }
    int count = standard_countSubDirs(folder);
    if (count > 0) {
        logStep(step, u"Found %d Standards defined in '%s'", count, folder);
        return true;
    }
    const TChar* lock = gSettings.config.sLockStandardName;
    if (!lock[0]) {
        std::strcpy(gSettings.Discipline, "(Unnamed)");
        std::strcpy(gSettings.cStandardA, "(Unnamed)");
        queue(CMD_STANDARD_EMPTY);
        logStep(step, u"No standards were found in the path: '%s'", folder);
    } else {
        logStep(step, u"No standards were found in the path: '%s', however the standard lock is set to '%s'", folder,
                lock);
    }
    return false;
}

// The job the batch run starts with.
void readStartupJob(int* step)
{
    if (!gSettings.cStartupJobFile[0]) {
        logStep(step, u"No predefined startup jobs");
        return;
    }
    TChar workspace[256] = {}, workset[256] = {};
    if (tlConfig_getWorkspaceName(workspace, 256) != 0 || tlConfig_getWorkSetName(workset, 256) != 0) {
        logStep(step, u"WARNING: Error reading active workspace name");
    } else {
        errorMsg_logInfoV(u"Active Workspace Project: '%s'. User Configuration: '%s'", workspace, workset);
        logStep(step, u"Active Workspace Project : '%s'. User Configuration : '%s'", workspace, workset);
    }
    std::u16string job = tlConv_fromNarrow(gSettings.cStartupJobFile);
    TChar extension[64] = {};
    tlFile_parseName(job.c_str(), nullptr, nullptr, nullptr, extension);
    if (tlTChar_strcmp(extension, u"repjob") == 0) {
        logStep(step, u"Reading Report Job file at '%s'", job.c_str());
        if (repFile_openReportJob(gSettings.cStartupJobFile) != TLLIB_SUCCESS && !tlFile_exists(job.c_str()) &&
            gSettings.iNonGraphical) {
            // A batch run whose job is missing ends with status 1, so that a
            // scheduler sees the failure.
            generalLog_end(STARTUP_SECTION, 0);
            mdlSystem_exit(1);
        }
    } else {
        logStep(step, u"Job file defined for startup: '%s'", job.c_str());
    }
}

// The active user group.
void applyUserGroup(int* step)
{
    const TChar* group = gSettings.config.sUsersCurrentGroup;
    if (!gSettings.config.bUsersAllowGroups || !group[0]) {
        logStep(step, u"No active user group defined");
        return;
    }
    if (gSettings.User[0]) {
        logStep(step, u"Last login was for an individual user");
        return;
    }
    logStep(step, u"Setting active user group as '%s'", group);
    TChar name[256] = {};
    if (tlStringAsList_countMembers(group, u";", u"\"", nullptr, nullptr) == 1)
        tlTChar_copyN(name, group, 255);
    else
        tlStringAsList_getEntryToken(name, group, u",;", u"\"", 0);
    // The setting holds 32 bytes: a longer group name is cut at a whole character.
    tlConv_toNarrowN(gSettings.User, sizeof gSettings.User, name);
}

// The automatic login over an existing standard and discipline.
void queueAutoLogin(int* step)
{
    mainUtility_readLocks();
    const TChar* standardLock = gSettings.config.sLockStandardName;
    const TChar* disciplineLock = gSettings.config.sLockDisciplineName;
    if (standardLock[0]) {
        // The setting holds 256 bytes: a longer name is cut at a whole character.
        tlConv_toNarrowN(gSettings.cStandardA, sizeof gSettings.cStandardA, standardLock);
        tlConfig_defineCfgVar(u"TRELVAMOND_STANDARD_NAME", standardLock, CFGLEVEL_Application);
        tlConfig_getString(u"_TRELVAMOND_DISCIPLINES_DIR", gSettings.config.sDisciplinesDir, 256);
        logStep(step, u"Standard '%s' locked by configuration. Discipline path is now: '%s'", standardLock,
                gSettings.config.sDisciplinesDir);
    } else {
        logStep(step, u"Standard is user-definable.");
    }
    if (disciplineLock[0]) {
        if (!gSettings.Discipline[0])
            gSettings.Type = 1;
        // The setting holds 256 bytes: a longer name is cut at a whole character.
        tlConv_toNarrowN(gSettings.Discipline, sizeof gSettings.Discipline, disciplineLock);
        logStep(step, u"Discipline '%s' locked by configuration.", disciplineLock);
    } else {
        logStep(step, u"Discipline is user-definable.");
    }
    std::u16string standard = tlConv_fromNarrow(gSettings.cStandardA),
                   discipline = tlConv_fromNarrow(gSettings.Discipline);
    if (!standard_exists(gSettings.cStandardA)) {
        logStep(step, u"Standard '%s' could not be located, disabling auto-login.", standard.c_str());
        return;
    }
    logStep(step, u"Standard '%s' has been located", standard.c_str());
    if (!disciplineFile_dirExists(gSettings.Discipline)) {
        logStep(step, u"Discipline '%s' could not be located, disabling auto-login.", discipline.c_str());
        return;
    }
    logStep(step, u"Discipline '%s' has been located, queueing auto-login", discipline.c_str());
    queue(CMD_DATABASE_AUTOLOGIN);
}

// The login decision.
void decideLogin(int* step, bool users, bool standards)
{
    bool autoLogin = users && standards && (gSettings.AutoLogin || !gSettings.bGraphicsMode);
    if (!users)
        logStep(step, u"No users defined yet");
    else if (autoLogin)
        queueAutoLogin(step);
    else if (!standards && !gSettings.bGraphicsMode)
        logStep(step, u"Skipping login - MicroStation is not in Graphics mode");
    else if (!standards && !gSettings.AutoLogin)
        logStep(step, u"Auto-login is not enabled - waiting for manual login");
    if (!gSettings.bGraphicsMode && !autoLogin) {
        errorMsg_logInfo(u"ERROR: Auto-Login must be activated to run in batch mode. Please set this toggle 'ON' in "
                         u"the Trelvamond menu in MicroStation before attempting to run batch mode again.\n");
        // A batch run that will not log in ends with status 1.
        mdlSystem_exit(1);
    }
}

// The commands that run once the host is idle.
void queueIdleCommands(int* step)
{
    logStep(step, u"Read active scale of %.3lf", gSettings.ActiveScale);
    mainHooks_setBlockUpdateWatermarksFromHooks(1);
    queue(CMD_WATERMARK_UNBLOCKINVALIDATION);
    queue(CMD_WATERMARK_UPDATEALL);
    mdlNativeWindow_initialize(u"Trelvamond");
    if (gSettings.config.bToolsReorderAllWindows) {
        logStep(step, u"Queueing window reordering");
        queue(DRAFTCMD_REORDER_WINDOWS);
    } else {
        logStep(step, u"Skipping window reordering");
    }
    logStep(step, u"Queueing watermark and window updates");
}

// The session's part of the start-up, which runs when the client check and
// the version check let it go on.
void startSession(int* step)
{
    registerHooks(step);
    reportModel_readFolderRule();
    readServerConfiguration(step);
    bool users = readUsers(step);
    addIconResources();
    TChar menuPath[512] = {}, templatePath[512] = {};
    menu_getPath(menuPath, templatePath, u"TRELVAMOND_MENU_FILE");
    menu_buildMainMenu();
    applyAutoLoginSetting(step);
    bool standards = findStandards(step, users);
    logStep(step, u"Initialising ODBC drivers");
    tlDB_initialiseDBDrivers(u"odbc");
    logStep(step, u"ODBC drivers completed successfully");
    readStartupJob(step);
    applyUserGroup(step);
    decideLogin(step, users, standards);
    queueIdleCommands(step);
}

// An argument that names an existing file the host takes for a design
// file, other than the host program itself, is opened.
void openDesignArgument(const char* argument)
{
    std::u16string path = tlConv_fromNarrow(argument);
    if (!tlFile_exists(path.c_str()))
        return;
    TChar name[256] = {}, extension[64] = {};
    tlFile_parseName(path.c_str(), nullptr, nullptr, name, extension);
    if (tlTChar_strcmpi(name, u"MicroStation") == 0 && tlTChar_strcmpi(extension, u"exe") == 0)
        return;
    if (tlFile_validDesignFile(path.c_str(), nullptr, 0))
        mdlSystem_newDesignFile(path.c_str());
}

bool hasPrefix(const char* argument, const char* prefix)
{
    return strncasecmp(argument, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

int main_parseArguments(int argc, char** argv)
{
    gSettings.bGraphicsMode = 1;
    gSettings.cStartupJobFile[0] = 0;
    if (argv && argc > 2) {
        gSettings.dialog.report.iCertify = 0;
        gSettings.bGraphicsMode = std::strcmp(argv[1], "MS_INITAPPS") == 0 ? 0 : 1;
        for (int i = 2; i < argc; ++i) {
            const char* argument = argv[i];
            if (!argument || !*argument)
                continue;
            if (hasPrefix(argument, "-icertify")) {
                gSettings.dialog.report.iCertify = 1;
            } else if (hasPrefix(argument, "-ij")) {
                tlString_copyNA(gSettings.cStartupJobFile, argument + 3, 511);
            } else if (hasPrefix(argument, "-il")) {
                tlString_copyNA(gSettings.cLogFileArgument, argument + 3, 511);
                std::u16string logFile = tlConv_fromNarrow(gSettings.cLogFileArgument);
                tlConfig_defineCfgVar(u"TRELVAMOND_LOG_FILE", logFile.c_str(), CFGLEVEL_User);
            } else {
                openDesignArgument(argument);
            }
        }
    }
    gSettings.iNonGraphical = gSettings.bGraphicsMode ? 0 : 1;
    return 0;
}

int main_checkOtherVersionLoaded()
{
    const OtherTask* other = nullptr;
    for (const OtherTask& task : OTHER_TASKS)
        if (mdlSystem_isTaskLoaded(task.taskId))
            other = &task;
    if (!other)
        return 0;
    if (!gSettings.bGraphicsMode) {
        queueUnloadOf(other->taskId);
        return 0;
    }
    int chosen = 0, toggle = 0;
    TChar message[512] = {};
    tlTChar_snprintf(message, 511,
                     u"%s has detected another version of Trelvamond already loaded.\n\nPlease choose which version "
                     u"you wish to use.",
                     gSettings.cProductName);
    int answer = tlDialogMsgBox_radioOKCancel(&chosen, &toggle, u"Trelvamond: Launch Options", message,
                                              gSettings.cProductName, other->shownName, nullptr, nullptr,
                                              u"Do not show this message in the future.", TLDIALOG_MSGBOX_ICON_WARNING);
    if (answer != ACTIONBUTTON_OK) {
        queueUnloadOf(mdlSystem_getCurrTaskID());
        return TLLIB_ERROR;
    }
    if (chosen == 0) {
        if (toggle)
            mdlInput_sendCommand(CMD_AUTOSTART, u"QUIET", INPUTQ_EOQ, other->taskId, 0);
        queueUnloadOf(other->taskId);
        return 0;
    }
    queueUnloadOf(mdlSystem_getCurrTaskID());
    if (toggle) {
        TChar folder[512] = {}, name[256] = {}, path[768] = {};
        tlConfig_expandN(folder, u"$(MSDIR)config\\appl\\", 511);
        tlTChar_snprintf(name, 255, u"%s Startup", gSettings.cProductName);
        tlFile_buildName(path, nullptr, folder, name, u"cfg");
        tlFile_remove(path, 0, false, nullptr, nullptr);
        menu_removeStartupVars();
    }
    return TLLIB_ERROR;
}

extern "C" __attribute__((visibility("default"))) int MdlMain(int argc, char** argv)
{
    // The library's line-style combo boxes show a level's style through the
    // symbology layer, which lies above the library.
    tlComboBox_setLevelStyleTextFunction(comSymb_getStyleAsMSString);
    // Once, before any worker of the discipline update can exist.
    winHttpClient_globalInit();
    int step = 1;
    std::u16string appData = defineAppDataFallback();
    generalLog_begin(STARTUP_SECTION, 0);
    std::setlocale(LC_ALL, "");
    logVersionAndFolders(argc > 0 && argv ? argv[0] : "");
    if (!appData.empty())
        logLine(u"APPDATA is not set: the log, report and cache folders are below '%s'", appData.c_str());
    if (!openResourceFile(&step))
        return 0;
    publishToHost(&step);

    main_setDefaultSettings(argc > 0 && argv ? argv[0] : "", &step);
    gSettings.bSettingsInitialised = 1;
    main_parseArguments(argc, argv);
    logStep(&step, u"Default settings applied");

    int install = serverConfig_checkForClientInstall(nullptr, &step);
    logStep(&step, u"Update check complete, returned %d", install);
    if (install == TLLIB_ERROR) {
        logStep(&step, u"Error checking for client install, unloading....");
        mainHooks_unload(0);
        // The section ends before the process does (a host that carries on
        // after the request, as dgnhost does, keeps no open log), and a
        // batch processor must not count the failed check as success.
        generalLog_end(STARTUP_SECTION, 0);
        mdlSystem_exit(1);
        return 0;
    }
    if (install == 1)
        logStep(&step, u"Unload has been scheduled");
    int otherVersion = main_checkOtherVersionLoaded();
    if (install != 1 && otherVersion == 0) {
        startSession(&step);
    } else {
        // This copy is on its way out before its unload hook was registered:
        // the host's unload will not free what the defaults allocated.
        main_freeDefaultSettingsHeapData();
    }

    logStep(&step, u"Completed load sequence for Trelvamond v%d.%0d.%0d.%0d", MdlAppVersion[0], MdlAppVersion[1],
            MdlAppVersion[2], MdlAppVersion[3]);
    generalLog_end(STARTUP_SECTION, 0);
    return 0;
}
