// serverSetup: the server's files and the update check.
#pragma once
#include "tlTypes.h"

// The path of a server file: the folder variable (as a macro) or the
// folder, then "Config" and the file name with the extension "cfg"; the
// folder variable's macro is expanded. 0, or 0x8000 for a null output or
// name, or when neither a variable nor a folder is given.
int serverSetup_getDefaultServerConfigFile(TChar* out, const TChar* folderVariable, const TChar* folder,
                                           const TChar* fileName);
// Compares the client's and the server's versions. Nothing is installed
// from a server yet: 0.
// seam: until the standards server subsystem lands
int serverSetup_checkForUpdates(int flag, int* step);
