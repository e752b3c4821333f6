// dgnhost: the stand-in CAD host. Loads the Trelvamond plug-in and enters it
// through MdlMain(argc, argv).
//
//   dgnhost [--plugin PATH] [--cfg FILE] [--version] [--save OUT] [MS_INITAPPS ...] [design file]
//   dgnhost --dump FILE | --list FILE | --convert IN OUT
//
// A design file on the command line (an argument naming a file that the
// host takes for a design file) is opened before the plug-in starts;
// --save OUT saves it (".txt": text form, else the container) after the
// plug-in returns. --dump writes a design file's text form to standard
// output, --list its models, --convert writes IN in the form of OUT; these
// three do not load the plug-in.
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

#include "hostStrings.h"
#include "mdlFile.h"
#include "mdlSystem.h"
#include "msModel.h"
#include "msCfgVar.h"
#include "mdlSystemCfg.h"
#include "hostStrings.h"
#include "msDialog.h"
#include "msOutput.h"

typedef int (*MdlMainFn)(int, char**);

namespace {

std::string utf8(const WString& text)
{
    Utf8String out;
    BeStringUtilities::WCharToUtf8(out, text.c_str());
    return out;
}

int refused(const char* what, const char* path)
{
    std::fprintf(stderr, "dgnhost: %s '%s': %s\n", what, path, utf8(dgnhost_lastFileError()).c_str());
    return 1;
}

// --dump, --list and --convert: the exit code, or -1 for none of them.
int designCommand(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        bool dump = std::strcmp(argv[i], "--dump") == 0, list = std::strcmp(argv[i], "--list") == 0;
        if ((dump || list) && i + 1 < argc) {
            WString text;
            WString path = mdlFile_fromSystemPath(argv[i + 1]);
            if ((dump ? dgnhost_dumpDesignFile(&text, path.c_str()) : dgnhost_listDesignFile(&text, path.c_str())) != SUCCESS)
                return refused("cannot read", argv[i + 1]);
            std::string out = utf8(text);
            std::fwrite(out.data(), 1, out.size(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--convert") == 0 && i + 2 < argc) {
            WString in = mdlFile_fromSystemPath(argv[i + 1]), out = mdlFile_fromSystemPath(argv[i + 2]);
            if (dgnhost_convertDesignFile(in.c_str(), out.c_str(), 0) != SUCCESS)
                return refused("cannot convert", argv[i + 1]);
            return 0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    int designRc = designCommand(argc, argv);
    if (designRc >= 0)
        return designRc;
    std::string plugin;
    const char* designFile = nullptr;
    const char* saveAs = nullptr;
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
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            saveAs = argv[++i];
        else if (argv[i][0] != '-' && dgnhost_isDesignFile(mdlFile_fromSystemPath(argv[i]).c_str()))
            designFile = argv[i];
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
    // Resource files (dialogs, icons, the command table) are found along
    // DGNHOST_RSCPATH; by default the installation's own resources folder.
    WString rscPath;
    if (mdlSystem_getCfgVar(&rscPath, u"DGNHOST_RSCPATH") != SUCCESS)
        mdlSystem_defineCfgVar(u"DGNHOST_RSCPATH", WString(TRELVAMOND_RESOURCES_DEFAULT).c_str(), CFGLEVEL_System);
    // Boxes that need an answer ask on the terminal; messages are echoed.
    dgnhost_setInteractive(isatty(0) != 0);
    dgnhost_setOutputEcho(true);
    if (designFile && dgnhost_openDesignFile(mdlFile_fromSystemPath(designFile).c_str(), nullptr, false) != SUCCESS)
        return refused("cannot open", designFile) + 1;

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
    if (saveAs && dgnhost_saveDesignFile(mdlFile_fromSystemPath(saveAs).c_str(), 0) != SUCCESS)
        return refused("cannot save", saveAs);
    return rc;
}
