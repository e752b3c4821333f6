#include "mdlVersion.h"

namespace {
const VersionNumber kStartVersion = {1, 0, 0, 0};
VersionNumber g_version = kStartVersion;
}  // namespace

void mdlVersion_getVersionNumbers(VersionNumber* version)
{
    if (version)
        *version = g_version;
}

void dgnhost_setVersionNumbers(const VersionNumber* version) { g_version = version ? *version : kStartVersion; }
