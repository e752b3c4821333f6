// The computer's name and the platform release, as the Windows wrappers ask
// for them.
#pragma once
#include <string>

#include "msTypes.h"

// The host name without its domain (the DNS host name): gethostname() up to
// the first ".". 0, or the Windows error of the failure with name empty.
UInt32 winSystem_getComputerName(std::string& name);

// The release the stand-in reports as the platform's (major.minor and
// service-pack major). It is a current release, 10.0 with service pack 0,
// unless the environment variable TRELVAMOND_OS_RELEASE gives one as
// "major.minor" or "major.minor.servicepack" (tests use it to stand for older
// systems).
void winSystem_getRelease(UInt32* major, UInt32* minor, UInt32* servicePack);

// Whether the platform release is at least major.minor with at least the
// service pack (each compared in turn, as VerifyVersionInfo does with
// "greater or equal" on the three numbers).
bool winSystem_isReleaseAtLeast(UInt32 major, UInt32 minor, UInt32 servicePack);

// The version of the system's core file (the product version of the kernel
// library). The stand-in answers a fixed current system, Windows 10 build
// 19045 (10.0.19045), whatever machine it runs on, so that what depends on
// the version behaves the same everywhere. The environment variable
// TRELVAMOND_OS_FILEVERSION, when set, gives "major.minor.build" instead
// (missing numbers 0); set but empty, or not starting with a number, the
// version counts as unreadable. false when it cannot be read (outputs
// untouched). Each output may be null.
constexpr UInt32 WINSYSTEM_DEFAULT_FILEVERSION_MAJOR = 10;
constexpr UInt32 WINSYSTEM_DEFAULT_FILEVERSION_MINOR = 0;
constexpr UInt32 WINSYSTEM_DEFAULT_FILEVERSION_BUILD = 19045;
bool winSystem_getSystemFileVersion(UInt32* major, UInt32* minor, UInt32* build);
