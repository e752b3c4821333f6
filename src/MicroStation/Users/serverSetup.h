// serverSetup: the server's files and versions.
//
// The server keeps every released version of the plug-in in numbered
// folders beside its program-files folder; a version is such a folder's
// name, compared as a whole number (its leading digits). Paths are wide.
#pragma once
#include "tlTypes.h"

struct findfileinfo;

// The path of a server file: the folder variable (as a macro) or the
// folder, then "Config" and the file name with the extension "cfg"; the
// folder variable's macro is expanded. 0, or 0x8000 for a null output or
// name, or when neither a variable nor a folder is given.
int serverSetup_getDefaultServerConfigFile(TChar* out, const TChar* folderVariable, const TChar* folder,
                                           const TChar* fileName);
// The client configuration file "$(TRELVAMOND_CLIENT_DIR)Config/
// $(TRELVAMOND_CURRENT_PLATFORM).cfg" expanded (256 units). 0, or 0x8000
// for a null output.
int serverSetup_getClientConfigFile(TChar* out);
// "%d" of the largest number among the folder's sub-folder names (64 units).
// 0; 0x8000 when no sub-folder's number is above 0 or for a null argument.
int serverSetup_getHighestVersionName(TChar* out, const TChar* folder);
// A version name into out (512 units): the variable's value (double quotes
// stripped, 511 units) when it is defined and not empty; else, with a
// program-files path, the name of its last folder; else, with a folder, its
// highest version (serverSetup_getHighestVersionName). 0, or 0x8000 when
// none gives a name.
// True when the first found-file record's date and time are later than the
// second's or their sizes differ; false for a null record.
bool serverSetup_compareFileInfo(const findfileinfo* first, const findfileinfo* second);
int serverSetup_getDefaultVersionName(TChar* out, const TChar* variable, const TChar* binPath, const TChar* folder);
// The current version (_TRELVAMOND_SERVER_VERSION without double quotes,
// empty when not defined) and the highest version among the folders beside
// the server program-files path (64 units each). 0, or 0x8000 when no
// version folder exists.
int serverSetup_getServerUpdateVersions(const TChar* serverBinPath, TChar* current, TChar* highest);
// True when a version folder beside the server program-files path is
// numerically above _TRELVAMOND_SERVER_VERSION.
bool serverSetup_isServerUpdateRequired(const TChar* serverBinPath);
// Whether the client needs the server's program files: automatic update
// and force, or client and server versions (_TRELVAMOND_CLIENT_VERSION,
// _TRELVAMOND_SERVER_VERSION) that differ ignoring case while force or the
// automatic update is on. Each decision is logged with the counter.
bool serverSetup_isClientUpdateRequired(bool automatic, bool force, int* step);
// Copies the server version's program files to the client, in the log
// section "Update client files": the version is the server path's last
// folder; the destination, beside the client path, is the server version's
// folder. A destination holding files is left as it is; otherwise every
// file of the server path is copied into a fresh folder beside it that
// takes the destination's name only when all were copied (a partial copy
// leaves nothing). When the versions differed, _TRELVAMOND_CLIENT_VERSION
// is rewritten in the client configuration file. 0, or 0x8000 ("WARNING:
// Update unsuccessful").
int serverSetup_updateAppFiles(const TChar* serverBinPath, const TChar* clientBinPath, const TChar* clientConfigFile,
                               int* step);
// The check of the client at start-up (TRELVAMOND_SERVER_BIN_PATH defined):
// the host's application configuration file "$(_USTN_APPL)Trelvamond.cfg"
// is written (including the server's network template when that exists)
// when it belongs to a client of version 60499 or older, or is missing
// while the client or server folder is not configured; then, with
// TRELVAMOND_CLIENT_BIN_PATH, the client's version against the server's
// (serverSetup_isClientUpdateRequired) and, when an update is required,
// serverSetup_updateAppFiles. 0 when an update ran; 0x8000 otherwise.
int serverSetup_checkForUpdates(int force, int* step);
// The client program-files folder and the server folder's "bin" exist
// and hold files (numbered log lines). 0, or 0x8000.
int serverSetup_verifyPaths(const TChar* clientBinPath, const TChar* serverFolder, int* step);

// ---- default folders (512 units each; 0, or 0x8000 for a null argument) -------------
// The product folder: the program-files folder (else the environment's
// "ProgramFiles") joined with "Kelvra Software/Trelvamond/", else
// "C:\Program Files\Kelvra Software\Trelvamond\". The server folder's
// default is the same.
int serverSetup_getDefaultTrelvamondPath(TChar* out);
int serverSetup_getDefaultServerPath(TChar* out);
// The user's application data (else "APPDATA", else the all-users folder);
// the all-users folder (else "ALLUSERSPROFILE" with "Application Data", else
// the fixed folder).
int serverSetup_getDefaultUserAppDataPath(TChar* out);
int serverSetup_getDefaultAllUsersAppDataPath(TChar* out);
// The user's application data with "Kelvra Software/Trelvamond Client/".
int serverSetup_getDefaultClientPath(TChar* out);
// "$(TRELVAMOND_SERVER_DIR)Menus/<host product>.menu" expanded, or the same
// under the given server folder when the variable is not defined.
int serverSetup_getDefaultServerMenuFile(TChar* out, const TChar* serverFolder);
// The folder that holds the program files' version folders under a server
// or client folder: "bin/<host product>/" in it (511 units).
int serverSetup_getVersionsFolder(TChar* out, const TChar* folder);
// TRELVAMOND_SERVER_BIN_PATH when it names a folder; otherwise the versions
// folder of the server folder with _TRELVAMOND_SERVER_VERSION (the highest
// version there when not defined). The client's the same with
// _TRELVAMOND_CLIENT_VERSION.
int serverSetup_getDefaultServerBinPath(TChar* out, const TChar* serverFolder);
int serverSetup_getDefaultClientBinPath(TChar* out, const TChar* clientFolder);
