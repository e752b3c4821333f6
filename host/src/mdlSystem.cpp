#include "mdlSystem.h"

#include "winSystem.h"

namespace {
struct AppVersion { bool set = false; UInt16 part[4] = {0, 0, 0, 0}; };
AppVersion g_appVersion;
}

void mdlSystem_setMdlAppVersionNumber(UInt16 major, UInt16 minor, UInt16 release, UInt16 build)
{
    g_appVersion.set = true;
    g_appVersion.part[0] = major;
    g_appVersion.part[1] = minor;
    g_appVersion.part[2] = release;
    g_appVersion.part[3] = build;
}

StatusInt mdlSystem_getMdlAppVersionNumber(UInt16* major, UInt16* minor, UInt16* release, UInt16* build)
{
    if (!g_appVersion.set)
        return ERROR;
    UInt16* outs[4] = {major, minor, release, build};
    for (int i = 0; i < 4; ++i)
        if (outs[i])
            *outs[i] = g_appVersion.part[i];
    return SUCCESS;
}

bool mdlSystem_isRunningWin8orLater() { return winSystem_isReleaseAtLeast(6, 2, 0); }

bool mdlSystem_isRunningWin10orLater() { return winSystem_isReleaseAtLeast(10, 0, 0); }

const char* dgnhost_versionString() { return "dgnhost 1.0.0"; }
