#include "tlSystem.h"

#include "kvMisc.h"
#include "kvWinAPI.h"
#include "mdlSystem.h"
#include "mdlSystemRun.h"
#include "tlConfig.h"

TChar* tlSystem_getExpandedCfgVar(const TChar* name)
{
    if (!name || !*name)
        return nullptr;
    return tlConfig_getExpandedCfgVar(name);
}

// ---- message pump ----
int tlSystem_pumpMessages()
{
    mdlSystem_pumpMessages();
    return TLLIB_SUCCESS;
}

// ---- computer and platform ----
int tlSystem_getComputerName(char* buffer)
{
    if (!buffer)
        return TLLIB_ERROR;
    return kvWinAPI_getComputerNameA(buffer) == 0 ? TLLIB_SUCCESS : TLLIB_ERROR;
}

bool tlSystem_isRunningWin8orLater() { return mdlSystem_isRunningWin8orLater(); }

bool tlSystem_isRunningWin10orLater() { return mdlSystem_isRunningWin10orLater(); }

bool tlSystem_isRunningWin11orLater()
{
    constexpr UInt32 FIRST_WINDOWS11_BUILD = 22000;
    UInt32 major = 0;
    UInt32 minor = 0;
    UInt32 build = 0;
    if (kvMisc_getWindowsVersion(&major, &minor, &build) != 0)
        return false;
    return major > 10 || (major == 10 && build >= FIRST_WINDOWS11_BUILD);
}
