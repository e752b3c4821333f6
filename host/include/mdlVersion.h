// The host's own version numbers.
#pragma once
#include "msTypes.h"

// A version: four 16-bit numbers, most significant first.
struct VersionNumber
{
    UInt16 release;
    UInt16 major;
    UInt16 minor;
    UInt16 subMinor;
};

// The running host's version (the stand-in reports 1.0.0.0 unless a driver
// set another). Nothing for a null out.
void mdlVersion_getVersionNumbers(VersionNumber* version);
