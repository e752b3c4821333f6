// dgnhost: the stand-in CAD host. Loads the Trelvamond plug-in and enters it
// through MdlMain(argc, argv).
//
//   dgnhost [--plugin PATH] [--cfg FILE] [--save OUT] [--keyin TEXT]... [--pick-row D:ITEM:ROW]...
//           [--show-item D:TYPE:ITEM]... [--echo-commands] [MS_INITAPPS ...] [design file]
//   dgnhost [--plugin PATH] --version
//   dgnhost --dump FILE | --list FILE | --convert IN OUT
//
// A session: a design file on the command line (an argument naming a file
// that the host takes for a design file) is opened before the plug-in
// starts; the host reports its version, enters the plug-in, reports the
// plug-in's version and lists the models of the opened file; --save OUT
// saves the file (".txt": text form, else the container) after the plug-in
// returns. Arguments the host does not take are passed on to MdlMain, after
// the plug-in's path as argv[0]. Started with "MS_INITAPPS" the session is
// non-graphical: no completion bar, no questions on the terminal.
// The command loop: after MdlMain the host runs the queued commands and
// key-ins, then each --keyin TEXT in order, each followed by the queues; at
// the end it unloads the plug-in as its unload command does and exits with
// 0, or with the status of a process end the plug-in asked for.
// --pick-row D:ITEM:ROW, in order among the key-ins, selects row ROW (from
// 0) of list box ITEM of the open dialog D as the user does, then the
// queues run. --show-item D:TYPE:ITEM (TYPE the item type's four letters,
// e.g. MLTx or LBox) prints after each key-in and pick what the item of the
// open dialog D shows: "[item D:ITEM]" and its text, for a list box one
// line a row with its columns separated by tabs.
// --echo-commands reports each key-in given ("[key-in] TEXT") and each
// command the loop runs ("[command] 0x03010000 ARGUMENT") on standard output.
// Message boxes not asked on the terminal are printed with the answer they
// took.
// --version reports the host's version and the plug-in's without starting
// the plug-in: the plug-in's comes from the numbers it exports as
// "MdlAppVersion" (four 16-bit numbers, the ones MdlMain gives the host).
// --dump writes a design file's text form to standard output, --list its
// models, --convert writes IN in the form of OUT; these three do not load
// the plug-in.
// --cfg names the file of initial configuration variables (else
// DGNHOST_CFGFILE); the process environment is read in as well. Then the
// workspace's variables are defined and its configuration files read
// (hostWorkspace.h).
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
#include "hostWorkspace.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlFile.h"
#include "mdlInput.h"
#include "mdlSystem.h"
#include "mdlSystemTask.h"
#include "msModel.h"
#include "msCfgVar.h"
#include "mdlSystemCfg.h"
#include "msDialog.h"
#include "msListModel.h"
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

// A step of the command loop after the start-up: a key-in, or a row of a
// list box clicked.
struct Step
{
    enum Kind { Keyin, PickRow } kind;
    const char* text;
};

// An item whose shown text is printed after each step.
struct ShownItem
{
    int dialogId = 0;
    int itemType = 0;
    int itemId = 0;
};

struct Options
{
    std::string plugin;
    const char* designFile = nullptr;
    const char* saveAs = nullptr;
    const char* cfgFile = nullptr;
    bool versionOnly = false;
    bool nonGraphical = false;       // "MS_INITAPPS" among the plug-in's arguments
    bool echoCommands = false;
    std::vector<Step> steps;         // --keyin and --pick-row, in order
    std::vector<ShownItem> shown;    // --show-item
    std::vector<char*> pluginArgs;   // what the host does not take (argv[0] comes first)
};

// "D:TYPE:ITEM"; an item nothing matches when the text is malformed.
ShownItem parseShownItem(const char* text)
{
    ShownItem item;
    char type[5] = {};
    if (std::sscanf(text, "%d:%4[^:]:%d", &item.dialogId, type, &item.itemId) != 3 || std::strlen(type) != 4)
        return ShownItem();
    item.itemType = dialogItemTypeCode(type[0], type[1], type[2], type[3]);
    return item;
}

Options parseOptions(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
            o.plugin = argv[++i];
        else if (std::strcmp(argv[i], "--cfg") == 0 && i + 1 < argc)
            o.cfgFile = argv[++i];
        else if (std::strcmp(argv[i], "--version") == 0)
            o.versionOnly = true;
        else if (std::strcmp(argv[i], "--save") == 0 && i + 1 < argc)
            o.saveAs = argv[++i];
        else if (std::strcmp(argv[i], "--keyin") == 0 && i + 1 < argc)
            o.steps.push_back({Step::Keyin, argv[++i]});
        else if (std::strcmp(argv[i], "--pick-row") == 0 && i + 1 < argc)
            o.steps.push_back({Step::PickRow, argv[++i]});
        else if (std::strcmp(argv[i], "--show-item") == 0 && i + 1 < argc)
            o.shown.push_back(parseShownItem(argv[++i]));
        else if (std::strcmp(argv[i], "--echo-commands") == 0)
            o.echoCommands = true;
        else if (argv[i][0] != '-' && dgnhost_isDesignFile(mdlFile_fromSystemPath(argv[i]).c_str()))
            o.designFile = argv[i];
        else
            o.pluginArgs.push_back(argv[i]);
        if (!o.pluginArgs.empty() && std::strcmp(o.pluginArgs.back(), "MS_INITAPPS") == 0)
            o.nonGraphical = true;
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
    // The workspace's places, then the configuration files found there (an
    // installed application's among them).
    dgnhost_defineWorkspaceVariables();
    dgnhost_processWorkspaceFiles();
    // Resource files (dialogs, icons, the command table) are found along
    // DGNHOST_RSCPATH; by default the installation's own resources folder.
    WString rscPath;
    if (mdlSystem_getCfgVar(&rscPath, u"DGNHOST_RSCPATH") != SUCCESS)
        mdlSystem_defineCfgVar(u"DGNHOST_RSCPATH", WString(TRELVAMOND_RESOURCES_DEFAULT).c_str(), CFGLEVEL_System);
    // Boxes that need an answer ask on the terminal, except in the
    // non-graphical mode; messages are echoed.
    dgnhost_setInteractive(!o.nonGraphical && isatty(0) != 0);
    dgnhost_setCompletionBarAvailable(!o.nonGraphical);
    dgnhost_setCommandEcho(o.echoCommands);
    dgnhost_setOutputEcho(true);
    dgnhost_setMessageBoxEcho(true);
}

// The host's unload command releases the plug-in's code.
void releasePlugin(const WChar*, void* userData)
{
    void** handle = static_cast<void**>(userData);
    if (*handle)
        dlclose(*handle);
    *handle = nullptr;
}

// Whether the session goes on: the plug-in has not asked for the process
// to end.
bool goingOn() { return !dgnhost_processEndRequested(nullptr); }

// One --keyin: queued as the user's key-in, then the queues run.
void runKeyin(const char* text, bool echo)
{
    if (echo)
        std::printf("[key-in] %s\n", text);
    WString keyin;
    BeStringUtilities::Utf8ToWChar(keyin, text);
    mdlInput_sendKeyin(keyin.c_str(), 0, INPUTQ_EOQ, nullptr);
    dgnhost_runQueues();
}

// One --pick-row: the row selected as the user's click selects it (the
// list's hook learns of the change), then the queues run.
void pickRow(const char* text, bool echo)
{
    if (echo)
        std::printf("[pick-row] %s\n", text);
    int dialogId = 0, itemId = 0, row = 0;
    MSDialog* dialog = nullptr;
    if (std::sscanf(text, "%d:%d:%d", &dialogId, &itemId, &row) == 3)
        dialog = mdlDialog_find(dialogId, nullptr);
    if (!dialog || dgnhost_selectListRows(dialog, itemId, {row}) != SUCCESS)
        std::fprintf(stderr, "dgnhost: no row to pick at '%s'\n", text);
    dgnhost_runQueues();
}

// The rows of a list box, over a list model or a string list, each with
// its columns separated by tabs.
std::vector<std::string> listLines(MSDialog* dialog, int itemId)
{
    std::vector<std::string> lines;
    ListModel* model = mdlDialog_listBoxGetListModelP(dgnhost_findItem(dialog, DITEM_ListBox, itemId));
    if (model) {
        for (int r = 0; r < mdlListModel_getRowCount(model); ++r) {
            std::string line;
            for (int c = 0; c < mdlListModel_getColumnCount(model); ++c) {
                const WChar* text = nullptr;
                mdlListCell_getDisplayText(mdlListModel_getCellAtIndexes(model, r, c), &text);
                line += (c ? "\t" : "") + utf8(WString(text ? text : u""));
            }
            lines.push_back(line);
        }
        return lines;
    }
    ListRowShown row;
    for (int r = 0; dgnhost_listRowShown(&row, dialog, itemId, r) == SUCCESS; ++r) {
        std::string line;
        for (size_t c = 0; c < row.texts.size(); ++c)
            line += (c ? "\t" : "") + utf8(row.texts[c]);
        lines.push_back(line);
    }
    return lines;
}

// What the --show-item items of open dialogs show.
void showItems(const std::vector<ShownItem>& items)
{
    for (const ShownItem& item : items) {
        MSDialog* dialog = item.dialogId ? mdlDialog_find(item.dialogId, nullptr) : nullptr;
        if (!dialog || !dgnhost_findItem(dialog, item.itemType, item.itemId))
            continue;
        std::printf("[item %d:%d]\n", item.dialogId, item.itemId);
        if (item.itemType != DITEM_ListBox) {
            std::printf("%s\n", utf8(dgnhost_itemShownText(dialog, item.itemType, item.itemId)).c_str());
            continue;
        }
        for (const std::string& line : listLines(dialog, item.itemId))
            std::printf("%s\n", line.c_str());
    }
}

// After MdlMain: the queued commands, then the key-ins given, then the
// unload. The exit status: 0, or that of the process end asked for.
int commandLoop(const Options& o)
{
    if (goingOn())
        dgnhost_runQueues();
    for (const Step& step : o.steps) {
        if (!goingOn())
            break;
        if (step.kind == Step::Keyin)
            runKeyin(step.text, o.echoCommands);
        else
            pickRow(step.text, o.echoCommands);
        showItems(o.shown);
    }
    // An unload the plug-in scheduled itself (its unload sequence has run)
    // is finished as it is; otherwise the plug-in is unloaded now.
    const WChar* task = mdlSystem_getCurrTaskID();
    if (!dgnhost_finishScheduledUnload() && mdlSystem_isTaskLoaded(task))
        dgnhost_unloadTask(task, UNLOAD_REASON_Shutdown);
    int status = 0;
    dgnhost_processEndRequested(&status);
    return status;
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
    // The plug-in's argv[0] is its own path; a process end it asks for ends
    // the command loop and gives the exit status.
    std::vector<char*> args;
    args.push_back(o.plugin.data());
    args.insert(args.end(), o.pluginArgs.begin(), o.pluginArgs.end());
    args.push_back(nullptr);
    dgnhost_loadTask(mdlSystem_getCurrTaskID());
    dgnhost_setTaskUnloader(releasePlugin, &handle);
    dgnhost_setProcessEndIntercepted(true);
    entry(static_cast<int>(args.size() - 1), args.data());

    UInt16 v[4];
    printPluginVersion(mdlSystem_getMdlAppVersionNumber(&v[0], &v[1], &v[2], &v[3]) == SUCCESS ? v : nullptr);
    if (o.designFile) {
        std::printf("Design file '%s'\n", o.designFile);
        writeOut(dgnhost_listMasterFile());
    }
    int status = commandLoop(o);
    if (o.saveAs && dgnhost_saveDesignFile(mdlFile_fromSystemPath(o.saveAs).c_str(), 0) != SUCCESS)
        return refused("cannot save", o.saveAs);
    return status;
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
