// The driver of the command states (mdlState.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// mdlState.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "mdlState.h"

constexpr int STATECMD_Default = 0;
constexpr int STATECMD_Primitive = 1;
constexpr int STATECMD_Modify = 2;

// The active command as the host holds it.
struct StateCommandInfo
{
    int kind = STATECMD_Default;
    int commandMessage = 0;
    int promptMessage = 0;
    int numPoints = 0;     // modify commands
    bool located = false;  // modify commands: an element is located and awaits its accept
    bool hasDynamics = false;
    int started = 0;  // commands started since the reset (the default command included)
};
StateCommandInfo dgnhost_currentCommand();

// The steps of a user's input, acted on at once (the key-ins above run
// these). ERROR when the active command takes no such input: no data-point
// function, no dynamics, or (PICK) no modify command or the element cannot
// be located.
StatusInt dgnhost_dataPoint(const DPoint3d& uors, int view);
StatusInt dgnhost_reset();
StatusInt dgnhost_cursor(const DPoint3d& uors, int view, int drawMode);
StatusInt dgnhost_pickElement(UInt32 filePos, int view);

// Each call of a dynamics function: the point, view and draw mode.
struct DynamicsRecord
{
    DPoint3d point;
    int view;
    int drawMode;
};
int dgnhost_dynamicsCount();
// -1 is the last one; null out of range.
const DynamicsRecord* dgnhost_getDynamicsRecord(int index);

// The key-ins above: 0 when the host acted on one (its step may still have
// been refused: see the input record's result), nonzero for any other text.
int dgnhost_stateKeyin(const WChar* keyin, StatusInt* result);
// The default command, no dynamics records, the count of commands at 0.
void dgnhost_resetState();
