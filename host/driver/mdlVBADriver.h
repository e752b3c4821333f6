// The driver of the VBA projects and macros (mdlVBA.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlVBA.h only and cannot see this header (host/CMakeLists.txt: the
// target hostDriver).
#pragma once
#include "mdlVBA.h"

// A macro: called with the arguments of the macro line; its result is
// the run's.
typedef std::function<int(const WString& arguments)> DgnhostVBAMacro;
// Registers a project (again: nothing changes).
void dgnhost_registerVBAProject(const WChar* projectName);
// Registers a macro of a project (the project is registered too).
void dgnhost_registerVBAMacro(const WChar* projectName, const WChar* module, const WChar* macro, DgnhostVBAMacro body);
struct VBAProjectEvent
{
    WString project;  // the name as given
    bool load;        // load or unload
    StatusInt result;
};
const std::vector<VBAProjectEvent>& dgnhost_vbaProjectEvents();
// Acts on "vba run <macro line>" (words without case): true and the
// macro's result; false for any other key-in.
bool dgnhost_vbaKeyin(const WChar* keyin, int* result);
// Forgets every project, macro and event.
void dgnhost_resetVBA();
