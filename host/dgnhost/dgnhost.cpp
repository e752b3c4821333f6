// dgnhost: the stand-in CAD host. Loads the Trelvamond plug-in and enters it
// through MdlMain(argc, argv).
//
//   dgnhost [--plugin PATH] [--cfg FILE] [--save OUT] [MS_INITAPPS ...] [design file]
//   dgnhost [--plugin PATH] --version
//   dgnhost --dump FILE | --list FILE | --convert IN OUT
//
// A session: a design file on the command line (an argument naming a file
// that the host takes for a design file) is opened before the plug-in
// starts; the host reports its version, enters the plug-in, reports the
// plug-in's version and lists the models of the opened file; --save OUT
// saves the file (".txt": text form, else the container) after the plug-in
// returns. Arguments the host does not take are passed on to MdlMain.
// --version reports the host's version and the plug-in's without starting
// the plug-in: the plug-in's comes from the numbers it exports as
// "MdlAppVersion" (four 16-bit numbers, the ones MdlMain gives the host).
// --dump writes a design file's text form to standard output, --list its
// models, --convert writes IN in the form of OUT; these three do not load
// the plug-in.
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

void writeOut(const WString& text)
{
    std::string out = utf8(text);
    std::fwrite(out.data(), 1, out.size(), stdout);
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
            StatusInt read = dump ? dgnhost_dumpDesignFile(&text, path.c_str())
                                  : dgnhost_listDesignFile(&text, path.c_str());
            if (read != SUCCESS)
                return refused("cannot read", argv[i + 1]);
            writeOut(text);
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

struct Options
{
    std::string plugin;
    const char* designFile = nullptr;
    const char* saveAs = nullptr;
    const char* cfgFile = nullptr;
    bool versionOnly = false;
    std::vector<char*> pluginArgs;   // argv[0] and what the host does not take
};

Options parseOptions(int argc, char** argv)
{
    Options o;
    o.pluginArgs.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
            o.plugin = argv[++i];
        else if (std::strcmp(argv[i], "--cfg") == 0 && i + 1 < argc)
            o.cfgFile = argv[++i];
        else if (std::strcmp(argv[i], "--version") == 0)
            o.versionOnly = true;
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            o.saveAs = argv[++i];
        else if (argv[i][0] != '-' && dgnhost_isDesignFile(mdlFile_fromSystemPath(argv[i]).c_str()))
            o.designFile = argv[i];
        else
            o.pluginArgs.push_back(argv[i]);
    }
    if (o.plugin.empty()) {
        const char* env = std::getenv("TRELVAMOND_PLUGIN");
        o.plugin = env && *env ? env : TRELVAMOND_PLUGIN_DEFAULT;
    }
    return o;
}

// The plug-in's version line, as the start-up report and --version give it.
void printPluginVersion(const UInt16* version)
{
    if (version)
        std::printf("Trelvamond %u.%u.%u.%u\n", version[0], version[1], version[2], version[3]);
    else
        std::printf("Trelvamond: no version reported\n");
}

// Loads the plug-in library; null (and the reason on standard error) when
// it cannot be loaded.
void* loadPlugin(const std::string& plugin)
{
    void* handle = dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        std::fprintf(stderr, "dgnhost: cannot load plug-in '%s': %s\n", plugin.c_str(), dlerror());
    return handle;
}

// --version: both versions, the plug-in loaded but not started.
int reportVersions(const Options& o)
{
    std::printf("%s\n", dgnhost_versionString());
    void* handle = loadPlugin(o.plugin);
    if (!handle)
        return 2;
    printPluginVersion(static_cast<const UInt16*>(dlsym(handle, "MdlAppVersion")));
    dlclose(handle);
    return 0;
}

// The host's settings before the plug-in starts: configuration variables,
// the resource path, how boxes are answered.
void prepareSession(const Options& o)
{
    if (msCfgVar_initialize(o.cfgFile) != SUCCESS && o.cfgFile)
        std::fprintf(stderr, "dgnhost: cannot read configuration file '%s'\n", o.cfgFile);
    // Resource files (dialogs, icons, the command table) are found along
    // DGNHOST_RSCPATH; by default the installation's own resources folder.
    WString rscPath;
    if (mdlSystem_getCfgVar(&rscPath, u"DGNHOST_RSCPATH") != SUCCESS)
        mdlSystem_defineCfgVar(u"DGNHOST_RSCPATH", WString(TRELVAMOND_RESOURCES_DEFAULT).c_str(), CFGLEVEL_System);
    // Boxes that need an answer ask on the terminal; messages are echoed.
    dgnhost_setInteractive(isatty(0) != 0);
    dgnhost_setOutputEcho(true);
}

// A session: the design file opened, the plug-in entered, the start-up
// report, the file saved when asked.
int runSession(Options& o)
{
    std::printf("%s\n", dgnhost_versionString());
    prepareSession(o);
    if (o.designFile && dgnhost_openDesignFile(mdlFile_fromSystemPath(o.designFile).c_str(), nullptr, false) != SUCCESS)
        return refused("cannot open", o.designFile) + 1;

    void* handle = loadPlugin(o.plugin);
    if (!handle)
        return 2;
    MdlMainFn entry = reinterpret_cast<MdlMainFn>(dlsym(handle, "MdlMain"));
    if (!entry) {
        std::fprintf(stderr, "dgnhost: plug-in '%s' has no MdlMain\n", o.plugin.c_str());
        dlclose(handle);
        return 2;
    }
    o.pluginArgs.push_back(nullptr);
    int rc = entry(static_cast<int>(o.pluginArgs.size() - 1), o.pluginArgs.data());

    UInt16 v[4];
    printPluginVersion(mdlSystem_getMdlAppVersionNumber(&v[0], &v[1], &v[2], &v[3]) == SUCCESS ? v : nullptr);
    if (o.designFile) {
        std::printf("Design file '%s'\n", o.designFile);
        writeOut(dgnhost_listMasterFile());
    }
    dlclose(handle);
    if (o.saveAs && dgnhost_saveDesignFile(mdlFile_fromSystemPath(o.saveAs).c_str(), 0) != SUCCESS)
        return refused("cannot save", o.saveAs);
    return rc;
}

}  // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // Lines reach a pipe in the order they are written, as on a terminal,
    // also between the host's output and the plug-in's standard error.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int designRc = designCommand(argc, argv);
    if (designRc >= 0)
        return designRc;
    Options options = parseOptions(argc, argv);
    return options.versionOnly ? reportVersions(options) : runSession(options);
}
