// tlSystem: host system services.
#pragma once
#include "tlTypes.h"

// As tlConfig_getExpandedCfgVar; null also for an empty name. Free the
// result with tlConfig_free.
TChar* tlSystem_getExpandedCfgVar(const TChar* name);

// Lets the host process its pending window messages (mdlSystem_pumpMessages);
// 0.
int tlSystem_pumpMessages();

// The computer's name (kvWinAPI_getComputerNameA; a buffer of 256 bytes); 0,
// 0x8000 for a null buffer or when the name cannot be read.
int tlSystem_getComputerName(char* buffer);

// The host's own tests of the platform's release; in the V8i configuration
// the Windows 10 test is true when kvMisc_getWindowsVersion succeeds with a
// major version above 9.
bool tlSystem_isRunningWin8orLater();
bool tlSystem_isRunningWin10orLater();
// True for a Windows version (kvMisc_getWindowsVersion) above major 10, or
// major 10 with a build number of 22000 or more; false when the version
// cannot be read.
bool tlSystem_isRunningWin11orLater();
