// tlResource: resources loaded from the host's resource files (msResource.h).
#pragma once
#include "tlTypes.h"

// True when the host gives the loaded resource (mdlResource_load) the
// expected size in bytes; false for a null resource, an expected size of 0,
// or a resource the host cannot size.
bool tlResource_isCorrectSize(void* resource, UInt32 expectedSize);
