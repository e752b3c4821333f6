#include "mdlSystemRun.h"

#include <chrono>
#include <thread>

#include "msProcess.h"

namespace {

const std::chrono::steady_clock::time_point g_start = std::chrono::steady_clock::now();
bool g_abortEnabled = false;
bool g_abortPending = false;
int g_pumps = 0;

}  // namespace

UInt32 mdlSystem_getTicks()
{
    auto elapsed = std::chrono::steady_clock::now() - g_start;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    return static_cast<UInt32>(static_cast<unsigned long long>(ms) * MDLSYSTEM_TICKS_PER_SECOND / 1000);
}

void mdlSystem_pauseTicks(UInt32 ticks)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(ticks) * 1000 /
                                                          MDLSYSTEM_TICKS_PER_SECOND));
}

void mdlSystem_pumpMessages()
{
    ++g_pumps;
    msProcess_reap();
}

void mdlSystem_extendedAbortEnable(bool enable)
{
    g_abortEnabled = enable;
}

bool mdlSystem_extendedAbortRequested()
{
    if (!g_abortEnabled || !g_abortPending)
        return false;
    g_abortPending = false;
    g_abortEnabled = false;
    return true;
}

void dgnhost_requestAbort() { g_abortPending = true; }
bool dgnhost_isAbortCheckEnabled() { return g_abortEnabled; }
int dgnhost_pumpMessagesCount() { return g_pumps; }

void dgnhost_resetAbort()
{
    g_abortEnabled = false;
    g_abortPending = false;
}
