/*
 * Passes requests for configuration variables, message pumping, the computer name and release
 * tests to the host or library wrappers, and turns most answers into TLLIB status codes or
 * booleans. The Windows 11 test differs in that it reads the version numbers and compares them
 * here. No state is kept between calls, so the functions can be called in any order.
 */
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

#if TRELVAMOND_V8I
// The V8i hosts have no such test of their own: the platform's version
// (kvMisc_getWindowsVersion) decides, major version above 9.
bool tlSystem_isRunningWin10orLater()
{
    UInt32 major = 0;
    return kvMisc_getWindowsVersion(&major, nullptr, nullptr) == 0 && major > 9;
}
#else
bool tlSystem_isRunningWin10orLater() { return mdlSystem_isRunningWin10orLater(); }
#endif

bool tlSystem_isRunningWin11orLater()
{
    constexpr UInt32 FIRST_WINDOWS11_BUILD = 22000;
    UInt32 major = 0;
    UInt32 minor = 0;
    UInt32 build = 0;
    if (kvMisc_getWindowsVersion(&major, &minor, &build) != 0)
        return false;
    // Windows 11 still reports major version 10, so the build decides: 10 with build 19045 gives
    // false, 10 with build 22631 gives true.
    return major > 10 || (major == 10 && build >= FIRST_WINDOWS11_BUILD);
}
