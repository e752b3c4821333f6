#include "mdlVersion.h"
#include "mdlVersionDriver.h"

namespace {
const VersionNumber kStartVersion = {1, 0, 0, 0};

// The host's version as the driver set it.
VersionNumber& current()
{
    static VersionNumber v = kStartVersion;
    return v;
}
}  // namespace

void mdlVersion_getVersionNumbers(VersionNumber* version)
{
    if (version)
        *version = current();
}

void dgnhost_setVersionNumbers(const VersionNumber* version) { current() = version ? *version : kStartVersion; }
