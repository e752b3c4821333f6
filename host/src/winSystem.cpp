/*
 * Reports the host's name, an operating system release and a system file version. The release and
 * file version are not asked of the system: built-in numbers hold unless an environment variable
 * gives others as dotted text. The variables are read at each call, so a change takes effect at
 * once.
 */
#include "winSystem.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "winError.h"

namespace {

// Reads up to three numbers separated by "." (anything after the third, or
// after a non-digit, is ignored); returns how many were read.
int readNumbers(const char* text, UInt32 out[3])
{
    // Elements not read are left alone, so callers preset them: "6.1" returns 2 and does not touch
    // out[2].
    int n = 0;
    const char* p = text;
    while (n < 3 && *p >= '0' && *p <= '9') {
        unsigned long v = std::strtoul(p, const_cast<char**>(&p), 10);
        out[n++] = static_cast<UInt32>(v);
        if (*p != '.')
            break;
        ++p;
    }
    return n;
}

}  // namespace

UInt32 winSystem_getComputerName(std::string& name)
{
    name.clear();
    char buffer[256] = {};
    // The last byte is held back and stays zero, so a name that is cut off still ends.
    if (gethostname(buffer, sizeof buffer - 1) != 0)
        return winError_fromErrno(errno);
    std::string host(buffer);
    // Drops the domain: "box.lan" gives "box".
    name = host.substr(0, host.find('.'));
    return 0;
}

void winSystem_getRelease(UInt32* major, UInt32* minor, UInt32* servicePack)
{
    UInt32 v[3] = {10, 0, 0};
    const char* env = std::getenv("TRELVAMOND_OS_RELEASE");
    if (env && *env) {
        UInt32 r[3] = {0, 0, 0};
        // Needs at least major and minor; "11" alone leaves 10.0.0 in force.
        if (readNumbers(env, r) >= 2) {
            v[0] = r[0];
            v[1] = r[1];
            v[2] = r[2];
        }
    }
    if (major)
        *major = v[0];
    if (minor)
        *minor = v[1];
    if (servicePack)
        *servicePack = v[2];
}

bool winSystem_isReleaseAtLeast(UInt32 major, UInt32 minor, UInt32 servicePack)
{
    UInt32 v[3];
    winSystem_getRelease(&v[0], &v[1], &v[2]);
    // The first number that differs decides: 10.0.0 is at least 6.3.1, because 10 > 6.
    if (v[0] != major)
        return v[0] > major;
    if (v[1] != minor)
        return v[1] > minor;
    return v[2] >= servicePack;
}

bool winSystem_getSystemFileVersion(UInt32* major, UInt32* minor, UInt32* build)
{
    UInt32 v[3] = {WINSYSTEM_DEFAULT_FILEVERSION_MAJOR, WINSYSTEM_DEFAULT_FILEVERSION_MINOR,
                   WINSYSTEM_DEFAULT_FILEVERSION_BUILD};
    if (const char* env = std::getenv("TRELVAMOND_OS_FILEVERSION")) {
        v[0] = v[1] = v[2] = 0;
        // One number is enough here. Text that does not start with a digit returns false and
        // leaves the caller's variables untouched.
        if (readNumbers(env, v) < 1)
            return false;
    }
    if (major)
        *major = v[0];
    if (minor)
        *minor = v[1];
    if (build)
        *build = v[2];
    return true;
}
