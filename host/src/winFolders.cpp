/*
 * Maps WINFOLDER numbers to folder paths on a POSIX system. An environment variable with the
 * Windows name is asked first, then for the two data folders an XDG variable, and last comes a
 * fixed default or one below the home folder. On success winFolders_getPath returns 0 and a path
 * without trailing slashes; on failure the path is empty.
 */
#include "winFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace {

// The variable as written, else in upper case; empty when unset or empty.
std::string fromEnvironment(const char* name)
{
    const char* v = std::getenv(name);
    // An empty value counts as unset, so an empty ProgramData still lets PROGRAMDATA be tried.
    if (v && *v)
        return v;
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    v = std::getenv(upper.c_str());
    return v && *v ? std::string(v) : std::string();
}

std::string withoutTrailingSeparator(std::string s)
{
    // The size test keeps the root folder "/" from becoming empty.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

}  // namespace

std::string winFolders_homeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // pw_dir points into buffer, so it has to be copied into the returned string before the
    // function ends.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return std::string();
}

UInt32 winFolders_getPath(int folder, std::string& path)
{
    path.clear();
    std::string p;
    switch (folder) {
    case WINFOLDER_APPDATA:
        p = fromEnvironment("APPDATA");
        if (p.empty())
            p = fromEnvironment("XDG_DATA_HOME");
        if (p.empty()) {
            std::string home = winFolders_homeFolder();
            if (home.empty())
                return WINFOLDER_E_FAIL;
            p = withoutTrailingSeparator(home) + "/.local/share";
        }
        break;
    case WINFOLDER_COMMON_APPDATA:
        p = fromEnvironment("ProgramData");
        if (p.empty()) {
            std::string dirs = fromEnvironment("XDG_DATA_DIRS");
            // Takes the first entry of the list: "/a:/b" gives "/a". Without a colon, find returns
            // npos and substr keeps the whole text.
            p = dirs.substr(0, dirs.find(':'));
        }
        if (p.empty())
            p = "/usr/local/share";
        break;
    case WINFOLDER_PROGRAM_FILES:
        p = fromEnvironment("ProgramFiles");
        if (p.empty())
            p = "/opt";
        break;
    case WINFOLDER_WINDOWS:
        p = fromEnvironment("windir");
        if (p.empty())
            p = "/usr";
        break;
    case WINFOLDER_SYSTEM:
        p = fromEnvironment("windir");
        // A windir of "/w/" gives "/w/System32".
        p = p.empty() ? std::string("/usr/lib") : withoutTrailingSeparator(p) + "/System32";
        break;
    default: return WINFOLDER_E_INVALIDARG;
    }
    path = withoutTrailingSeparator(p);
    return 0;
}
