// serverSetup: the server's files and versions.
//
// The server keeps every released version of the plug-in in numbered
// folders beside its program-files folder; a version is such a folder's
// name, compared as a whole number (its leading digits). Paths are wide.
#pragma once
#include "tlTypes.h"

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
// The current version (_TRELVAMOND_SERVER_VERSION without double quotes,
// empty when not defined) and the highest version among the folders beside
// the server program-files path (64 units each). 0, or 0x8000 when no
// version folder exists.
int serverSetup_getServerUpdateVersions(const TChar* serverBinPath, TChar* current, TChar* highest);
// True when a version folder beside the server program-files path is
// numerically above _TRELVAMOND_SERVER_VERSION.
bool serverSetup_isServerUpdateRequired(const TChar* serverBinPath);
// The check of the client's program files against the server's version.
// Program files are never copied from the server and run by this host: the
// check logs that the client's own installation is used and answers
// 0x8000 (no update ran).
int serverSetup_checkForUpdates(int force, int* step);
