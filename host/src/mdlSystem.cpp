/*
 * Answers a plug-in's questions about the host it runs in: the application's version number, the
 * Windows release, the current application and task, and the batch and DWG work modes. The stored
 * values sit in function-local statics, so a setter and its getter share one object that exists
 * from its first use to the end of the process.
 */
#include "mdlSystem.h"
#include "mdlSystemDriver.h"

#include "mdlCommandQueue.h"
#include "winSystem.h"

// The running application's descriptor: what the stand-in knows of it.
struct MdlDesc
{
    int unused;
};

namespace {

// The application's version number, once the plug-in has set it.
struct AppVersion
{
    bool set = false;
    UInt16 part[4] = {0, 0, 0, 0};
};

AppVersion& appVersion()
{
    static AppVersion v;
    return v;
}

}  // namespace

void mdlSystem_setMdlAppVersionNumber(UInt16 major, UInt16 minor, UInt16 release, UInt16 build)
{
    AppVersion& v = appVersion();
    v.set = true;
    v.part[0] = major;
    v.part[1] = minor;
    v.part[2] = release;
    v.part[3] = build;
}

StatusInt mdlSystem_getMdlAppVersionNumber(UInt16* major, UInt16* minor, UInt16* release, UInt16* build)
{
    // Until a version has been set, the call fails and leaves the outputs untouched. A null output
    // is skipped, so a caller can ask for the major number alone.
    const AppVersion& v = appVersion();
    if (!v.set)
        return ERROR;
    UInt16* outs[4] = {major, minor, release, build};
    for (int i = 0; i < 4; ++i)
        if (outs[i])
            *outs[i] = v.part[i];
    return SUCCESS;
}

// Windows 8 carries the version number 6.2 and Windows 7 the number 6.1, so the minor part decides
// here.
bool mdlSystem_isRunningWin8orLater() { return winSystem_isReleaseAtLeast(6, 2, 0); }

bool mdlSystem_isRunningWin10orLater() { return winSystem_isReleaseAtLeast(10, 0, 0); }

const char* dgnhost_versionString() { return "dgnhost 1.0.0"; }

MdlDesc* mdlSystem_getCurrMdlDesc()
{
    static MdlDesc current{};
    return &current;
}

const WChar* mdlSystem_getMdlTaskID(const MdlDesc* application)
{
    // The descriptor is tested for null but not read: a non-null one gives the current task's id.
    return application ? mdlSystem_getCurrTaskID() : nullptr;
}

namespace {
bool& batchProcessingState()
{
    static bool state = false;
    return state;
}
}  // namespace

bool mdlSystem_getBatchProcessingState() { return batchProcessingState(); }

void mdlSystem_setBatchProcessingState(bool state, int /*options*/) { batchProcessingState() = state; }

namespace {
bool& dwgWorkMode()
{
    static bool on = false;
    return on;
}
}  // namespace

bool mdlSystem_isDwgWorkMode() { return dwgWorkMode(); }

void dgnhost_setDwgWorkMode(bool on) { dwgWorkMode() = on; }
