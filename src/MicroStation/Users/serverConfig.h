// serverConfig: the client installation and the standards server's
// configuration.
#pragma once
#include <string>

#include "dialogIds.h"
#include "tlTypes.h"

struct MSDialog;
struct DialogItemMessage;
class StringList;

// The set-up of the installation that the configuration dialog (47), the
// version dialogs (90, 91) and the settings key-ins share.
struct ServerConfigSetup
{
    std::u16string clientDir, serverDir, adminFile, templateFile, versionFile, menuFile;
    std::u16string clientBin, serverBin, clientConfigFile;
    std::u16string serverVersion, newVersion, clientVersion, newClientVersion;
    bool checkServerUpdates = true, autoUpdate = true, copyLocally = true, autoStart = false;
    bool changed = false, clientVersionChanged = false, manualUpdate = false;
    StringList* serverVersions = nullptr;
    StringList* clientVersions = nullptr;
};
ServerConfigSetup& serverConfig_setup();
// Whether the host starts the plug-in, as the shell's menu reads it
// (menu_checkIfAutoStart: *locked, *level as there); the menu registers it
// when the plug-in is loaded. Without it auto-start reads as off, unlocked.
void serverConfig_setAutoStartReader(bool (*read)(bool* locked, int* level));

constexpr int SERVERCONFIG_HOOK = 41078;

// The client installation check at start-up: with TRELVAMOND_CLIENT_DIR,
// TRELVAMOND_SERVER_DIR and TRELVAMOND_CLIENT_BIN_PATH defined the five
// numbered "*** %s = %s" lines and "*** No reconfiguration required" (0).
// Otherwise the question "Trelvamond client has not been configured..."
// (not asked when only the client folder is missing, unless
// _TRELVAMOND_SERVER_SHOWMSG_NOCLIENT) and serverConfig_configure, silent
// when the server folder is defined. 0, 1 (a restart was asked for) or
// 0x8000 (declined or failed).
int serverConfig_checkForClientInstall(void* unused, int* step);
// Writes the client configuration file "<client folder>Config/
// <TRELVAMOND_CURRENT_PLATFORM>.cfg" (after dialog 47 unless silent; the
// server folder must hold the product module "Trelvamond.ma" in its version
// folder "bin/<host product>/<version>/"), processes it and the server's
// files, and checks the client's program files. 0, 1 (restart answered) or
// 0x8000 (no configure right, cancelled or failed).
int serverConfig_configure(bool silent);
// Dialog 47's enabling from the set-up switches.
void serverConfig_updateDialog(MSDialog* dialog);
// Hook 41078 of dialog 47's items.
void configVersion_versionComboHook(DialogItemMessage* message);
// Processes the administration file (the global configuration, at level
// Application; a missing one is first copied from the template when that
// exists), then the version file (level User), logging each step with the
// counter (may be null), and refills the configuration block
// (comConfig_freeVariables, comConfig_getVariables). A file with a syntax
// error ("Error parsing administration file", box -119) or neither file
// ("Could not locate administration file", box -119) leaves the defaults.
// 0, the host's error, or 0x8000.
int serverConfig_readAdminConfig(const TChar* globalCfgFile, const TChar* versionFile, const TChar* templateFile,
                                 int* step);

// After an administrator's login: when server-update checks are on
// (TRELVAMOND_CHECK_SERVER_UPDATES, missing means on) and a version folder
// beside TRELVAMOND_SERVER_BIN_PATH is above _TRELVAMOND_SERVER_VERSION,
// upgrades silently when the installer settings ("MicroStation.INI" beside
// the administration file, [Installer] AutoPatchServer=1) say so, else asks
// ("Server Upgrade Available"): the first choice queues the upgrade key-in
// 0x03190900 "1"; the others switch the check off for this run (the third
// also in the client configuration file). True when an upgrade was made or
// queued.
bool serverConfig_checkForNewerServerVersions();
// Makes newVersion the server version: _TRELVAMOND_SERVER_VERSION rewritten
// in the server's version file (defined at the user level) and in the
// client configuration file, each retried while the user answers OK to the
// write question, and in the file _TRELVAMOND_EXTERNAL_CONFIG_FILE names
// (defined at the workspace level). Without that file, a version variable
// locked at the site, project or user level has the file that sets it
// rewritten, opened for editing (0x03060000) or shown (0x030f0700), as the
// user chooses ("Configuration File Options"); at another level the user
// is told to edit it. Then the client check (serverSetup_checkForUpdates)
// and, with showRestart and not silent, the restart box of what changed.
// current (64 units) becomes the new version. 0, or 0x8000 when a rewrite
// was given up.
int serverConfig_upgradeServerVersion(TChar* current, const TChar* newVersion, bool showRestart, bool silent);

// "Trelvamond has been updated..." (box -119); false.
bool serverConfig_restartZORRequiredMsgBox();
// "The changes to Trelvamond will not take effect until MicroStation is
// restarted." (box -97); true when answered Yes.
bool serverConfig_restartMSRequiredMsgBox();
// Whether a version change asked for a restart of the plug-in or the host.
bool serverConfig_restartPluginRequired();
bool serverConfig_restartHostRequired();
void serverConfig_clearRestartPlugin();
void serverConfig_clearRestartHost();

// The server's global configuration file: _TRELVAMOND_CONFIG_FILE, else
// the server's "Global Configuration", expanded.
std::u16string serverConfig_getAdministrationFile();

// ---- test harness ------------------------------------------------------------------
// An answer an in-process test gives start-up in place of the client
// installation check; SERVERCONFIG_NO_HARNESS_ANSWER (the default) runs the
// real check.
constexpr int SERVERCONFIG_NO_HARNESS_ANSWER = -1;
void serverConfigHarness_setClientInstallAnswer(int answer);
int serverConfigHarness_clientInstallAnswer();
