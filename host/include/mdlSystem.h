// The host's application services used by the plug-in shell.
#pragma once
#include "msTypes.h"

// The version a loaded application reports to the host (four 16-bit numbers).
void mdlSystem_setMdlAppVersionNumber(UInt16 major, UInt16 minor, UInt16 release, UInt16 build);
// Reads back what the application reported; each out may be null. ERROR when
// no application has reported a version.
StatusInt mdlSystem_getMdlAppVersionNumber(UInt16* major, UInt16* minor, UInt16* release, UInt16* build);

// The descriptor of the running application (the plug-in): never null in
// the stand-in, which runs one application at a time.
struct MdlDesc;
MdlDesc* mdlSystem_getCurrMdlDesc();
// The task id of an application's descriptor (mdlSystem_getCurrTaskID's for
// the running one); null for a null descriptor.
const WChar* mdlSystem_getMdlTaskID(const MdlDesc* application);

// Whether the platform's release is at least Windows 8 (6.2) or Windows 10
// (10.0) (winSystem_isReleaseAtLeast; the release that TRELVAMOND_OS_RELEASE
// sets, winSystem.h).
bool mdlSystem_isRunningWin8orLater();
bool mdlSystem_isRunningWin10orLater();

// The host's batch-processing state: while it is set the host is running a
// long unattended job and raises no prompts of its own. The stand-in only
// keeps the state; options is accepted and not used.
bool mdlSystem_getBatchProcessingState();
void mdlSystem_setBatchProcessingState(bool state, int options);

// The host's DWG work mode: the session edits DWG files in their own terms
// (the colour table of a design cannot be changed then). The stand-in runs
// in its design-file mode unless the driver sets the DWG mode.
bool mdlSystem_isDwgWorkMode();
