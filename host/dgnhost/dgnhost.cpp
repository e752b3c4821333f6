// dgnhost: the stand-in CAD host. Loads the Trelvamond plug-in and enters it
// through MdlMain(argc, argv).
//
//   dgnhost [--plugin PATH] [--cfg FILE] [--version] [MS_INITAPPS ...] [design file]
//
// --cfg names the file of initial configuration variables (else
// DGNHOST_CFGFILE); the process environment is read in as well.
// The plug-in path comes from --plugin, else TRELVAMOND_PLUGIN, else the
// build's own plug-in.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "mdlSystem.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msOutput.h"

typedef int (*MdlMainFn)(int, char**);

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    std::string plugin;
    const char* cfgFile = nullptr;
    bool versionOnly = false;
    std::vector<char*> pluginArgs;
    pluginArgs.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
            plugin = argv[++i];
        else if (std::strcmp(argv[i], "--cfg") == 0 && i + 1 < argc)
            cfgFile = argv[++i];
        else if (std::strcmp(argv[i], "--version") == 0)
            versionOnly = true;
        else
            pluginArgs.push_back(argv[i]);
    }
    if (plugin.empty()) {
        const char* env = std::getenv("TRELVAMOND_PLUGIN");
        plugin = env && *env ? env : TRELVAMOND_PLUGIN_DEFAULT;
    }
    std::printf("%s\n", dgnhost_versionString());
    if (msCfgVar_initialize(cfgFile) != SUCCESS && cfgFile)
        std::fprintf(stderr, "dgnhost: cannot read configuration file '%s'\n", cfgFile);
    // Boxes that need an answer ask on the terminal; messages are echoed.
    dgnhost_setInteractive(isatty(0) != 0);
    dgnhost_setOutputEcho(true);

    void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "dgnhost: cannot load plug-in '%s': %s\n", plugin.c_str(), dlerror());
        return 2;
    }
    MdlMainFn entry = reinterpret_cast<MdlMainFn>(dlsym(handle, "MdlMain"));
    if (!entry) {
        std::fprintf(stderr, "dgnhost: plug-in '%s' has no MdlMain\n", plugin.c_str());
        dlclose(handle);
        return 2;
    }
    pluginArgs.push_back(nullptr);
    int rc = entry(static_cast<int>(pluginArgs.size() - 1), pluginArgs.data());

    UInt16 v[4];
    if (mdlSystem_getMdlAppVersionNumber(&v[0], &v[1], &v[2], &v[3]) == SUCCESS)
        std::printf("Trelvamond %u.%u.%u.%u\n", v[0], v[1], v[2], v[3]);
    else
        std::printf("Trelvamond: no version reported\n");
    (void)versionOnly;
    dlclose(handle);
    return rc;
}
