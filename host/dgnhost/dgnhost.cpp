// dgnhost: the stand-in CAD host. Loads the Trelvamond plug-in and enters it
// through MdlMain(argc, argv).
//
//   dgnhost [--plugin PATH] [--cfg FILE] [--save OUT] [--keyin TEXT]... [--pick-row D:ITEM:ROW]...
//           [--show-item D:TYPE:ITEM]... [--script FILE] [--record FILE] [--echo-commands]
//           [MS_INITAPPS ...] [design file]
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
// 0, or with the status of a process end the plug-in asked for; a failed
// step (an unknown key-in, design open of a missing file, no row to pick,
// a script line that cannot be done) makes it 3 after the session.
// --pick-row D:ITEM:ROW, in order among the key-ins, selects row ROW (from
// 0) of list box ITEM of the open dialog D as the user does, then the
// queues run. --show-item D:TYPE:ITEM (TYPE the item type's four letters,
// e.g. MLTx or LBox) prints after each key-in and pick what the item of the
// open dialog D shows: "[item D:ITEM]" and its text, for a list box one
// line a row with its columns separated by tabs, for a label its label.
// --script FILE adds the steps of a session script after the --keyin and
// --pick-row steps, one a line (blank lines and lines starting with '#'
// are skipped; words are separated by blanks, the last argument takes the
// rest of the line):
//   keyin TEXT                 a key-in, as --keyin
//   point X,Y[,Z[,VIEW]]       a data point (the key-in "XY=...")
//   reset                      a reset
//   box ANSWER                 the answer of the next message box that asks
//                              (OK, CANCEL, YES, NO, RETRY or an action code)
//   file PATH                  the answer of the next file dialog
//   pick D:ITEM:ROW            as --pick-row
//   set D TYPE ITEM TEXT       dialog actions: an item's value, a button
//   press D TYPE ITEM          pressed, a window closed; D 0 is the modal
//   close D                    dialog that runs. An action for an open
//                              dialog is done at once; one for a dialog not
//                              open waits until that dialog runs modally
//                              (give it before the key-in that opens it)
//   open FILE [MODEL]          opens a design file as the user does (the
//                              applications' new-design-file hooks run)
//   colour POS COLOUR          the user changes the colour of the element
//                              at POS of the active model through the
//                              host's modify path (element-written hook
//                              asked first)
//   show D:TYPE:ITEM           the item's shown text, into the record
//   design                     the active design's text form, into the
//                              record
// The queues run after every step. A step that cannot be done is reported
// on standard error ("dgnhost: script line N: ...") and the script goes on.
// --record FILE writes the session's record when the session ends, one
// entry a line, fields separated by tabs (a tab, a line end and a backslash
// inside a field are written "\t", "\n" and "\\"), in the order they
// happened:
//   box ID ICON ANSWER TEXT    every message box: its number, icon, the
//                              action code it returned and its text
//   KIND FIELDS...             every event the plug-in records (e.g.
//                              "certification" rows)
//   item D:ITEM TEXT           what a "show" step read (list rows joined
//                              by line ends); nothing when not open
//   design TEXT                what a "design" step read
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
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <vector>

#include "hostStrings.h"
#include "hostWorkspace.h"
#include "mdlCommandQueue.h"
#include "mdlCommandTable.h"
#include "mdlCommandTableDriver.h"
#include "mdlElement.h"
#include "mdlElmdscr.h"
#include "mdlFile.h"
#include "mdlFileDialog.h"
#include "mdlFileDialogDriver.h"
#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlModelRef.h"
#include "mdlModify.h"
#include "mdlModifyDriver.h"
#include "mdlSystem.h"
#include "mdlSystemCfg.h"
#include "mdlSystemDgnFile.h"
#include "mdlSystemDriver.h"
#include "mdlSystemRecordDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "msCfgVar.h"
#include "msDialog.h"
#include "msDialogDriver.h"
#include "msListModel.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "msOutput.h"
#include "msOutputDriver.h"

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
            StatusInt read =
                dump ? dgnhost_dumpDesignFile(&text, path.c_str()) : dgnhost_listDesignFile(&text, path.c_str());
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

// A step of the command loop after the start-up: a key-in, a row of a list
// box clicked, or a line of a session script (its word and the rest).
struct Step
{
    enum Kind
    {
        Keyin,
        PickRow,
        Script
    } kind;
    std::string text;
    std::string word;  // Script: the action
    int line = 0;      // Script: its line in the file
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
    const char* recordFile = nullptr;
    bool scriptUnreadable = false;
    bool versionOnly = false;
    bool nonGraphical = false;  // "MS_INITAPPS" among the plug-in's arguments
    bool echoCommands = false;
    std::vector<Step> steps;        // --keyin and --pick-row, in order
    std::vector<ShownItem> shown;   // --show-item
    std::vector<char*> pluginArgs;  // what the host does not take (argv[0] comes first)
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

// The steps of a session script; false when the file cannot be read.
bool readScript(const char* path, std::vector<Step>* steps)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        size_t end = line.find_first_of(" \t", start);
        std::string word = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t rest = end == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", end);
        steps->push_back({Step::Script, rest == std::string::npos ? std::string() : line.substr(rest), word, number});
    }
    return true;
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
        else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
            if (!readScript(argv[++i], &o.steps)) {
                std::fprintf(stderr, "dgnhost: cannot read script '%s'\n", argv[i]);
                o.scriptUnreadable = true;
            }
        } else if (std::strcmp(argv[i], "--record") == 0 && i + 1 < argc)
            o.recordFile = argv[++i];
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
    dgnhost_setRecording(o.recordFile != nullptr);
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

WString wideText(const std::string& text)
{
    WString out;
    BeStringUtilities::Utf8ToWChar(out, text.c_str());
    return out;
}

// The host's message for a step it could not carry out, as an error in the
// message centre.
void reportFailedStep(const WString& brief)
{
    mdlOutput_messageCenter(OUTPUTMESSAGE_PRIORITY_Error, brief.c_str(), nullptr, OUTPUTMESSAGE_ALERT_None);
}

// One --keyin: queued as the user's key-in, then the queues run. False when
// the key-in failed: one nothing knows (the host says so) or one the host
// refused (design open of a missing file; its message has been given). A
// data point or reset that no command takes is no failure.
bool runKeyin(const std::string& text, bool echo)
{
    if (echo)
        std::printf("[key-in] %s\n", text.c_str());
    WString keyin;
    BeStringUtilities::Utf8ToWChar(keyin, text.c_str());
    int index = dgnhost_inputRecordCount();
    mdlInput_sendKeyin(keyin.c_str(), 0, INPUTQ_EOQ, nullptr);
    dgnhost_runQueues();
    const InputQueueRecord* record = dgnhost_getInputRecord(index);
    if (!record || !record->processed)
        return true;
    if (record->unknown)
        reportFailedStep(u"Unknown key-in '" + keyin + u"'.");
    return !record->unknown && !record->refused;
}

// One --pick-row: the row selected as the user's click selects it (the
// list's hook learns of the change), then the queues run. False (and the
// host's message) when there is no such row.
bool pickRow(const char* text, bool echo)
{
    if (echo)
        std::printf("[pick-row] %s\n", text);
    int dialogId = 0, itemId = 0, row = 0;
    MSDialog* dialog = nullptr;
    if (std::sscanf(text, "%d:%d:%d", &dialogId, &itemId, &row) == 3)
        dialog = mdlDialog_find(dialogId, nullptr);
    bool picked = dialog && dgnhost_selectListRows(dialog, itemId, {row}) == SUCCESS;
    if (!picked)
        reportFailedStep(u"No row to pick at '" + wideText(text) + u"'.");
    dgnhost_runQueues();
    return picked;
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

// The text an item shows: a label item shows its label, any other item the
// text of its value.
std::string itemText(MSDialog* dialog, int itemType, int itemId)
{
    if (itemType == DITEM_Label) {
        RawItemHdr* item = dgnhost_findItem(dialog, itemType, itemId);
        return item ? utf8(item->label) : std::string();
    }
    return utf8(dgnhost_itemShownText(dialog, itemType, itemId));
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
            std::printf("%s\n", itemText(dialog, item.itemType, item.itemId).c_str());
            continue;
        }
        for (const std::string& line : listLines(dialog, item.itemId))
            std::printf("%s\n", line.c_str());
    }
}

// What a --record file gets: the record's lines as the steps add them.
struct Record
{
    std::vector<std::string> items;  // "show" and "design" entries, with the boxes shown before each
    std::vector<int> itemBoxesBefore;
};

// A field of a record line: tabs, line ends and backslashes written as
// two-character escapes so an entry stays on one line.
std::string recordField(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out;
}

void addRecordItem(Record* record, const std::string& line)
{
    record->items.push_back(line);
    record->itemBoxesBefore.push_back(dgnhost_messageBoxCount());
}

// The action code of a box answer: its button's name or the number.
int boxAnswer(const std::string& text)
{
    static const struct
    {
        const char* name;
        int code;
    } names[] = {{"OK", ACTIONBUTTON_OK},
                 {"CANCEL", ACTIONBUTTON_CANCEL},
                 {"YES", ACTIONBUTTON_YES},
                 {"NO", ACTIONBUTTON_NO},
                 {"RETRY", ACTIONBUTTON_RETRY}};
    for (const auto& n : names)
        if (strcasecmp(text.c_str(), n.name) == 0)
            return n.code;
    char* end = nullptr;
    long code = std::strtol(text.c_str(), &end, 10);
    return end && end != text.c_str() && *end == 0 ? static_cast<int>(code) : -1;
}

// "D TYPE ITEM[ TEXT]": the dialog, the item type's code and the item; the
// text after them into *rest. False when malformed.
bool dialogItem(const std::string& text, int* dialogId, int* itemType, int* itemId, std::string* rest)
{
    char type[5] = {};
    int used = 0;
    if (std::sscanf(text.c_str(), "%d %4s %d%n", dialogId, type, itemId, &used) != 3 || std::strlen(type) != 4)
        return false;
    *itemType = dialogItemTypeCode(type[0], type[1], type[2], type[3]);
    if (rest) {
        size_t start = text.find_first_not_of(" \t", static_cast<size_t>(used));
        *rest = start == std::string::npos ? std::string() : text.substr(start);
    }
    return true;
}

// The colour change of a "colour" step.
void setColour(MSElementDescr* descriptor, void* colour)
{
    mdlElement_setSymbology(&descriptor->el, static_cast<UInt32*>(colour), nullptr, nullptr);
}

// The "show" step: the item's text into the record, when the dialog is open.
void recordShownItem(const std::string& text, Record* record)
{
    ShownItem item = parseShownItem(text.c_str());
    MSDialog* dialog = item.dialogId ? mdlDialog_find(item.dialogId, nullptr) : nullptr;
    if (!dialog || !dgnhost_findItem(dialog, item.itemType, item.itemId))
        return;
    std::string shown;
    if (item.itemType != DITEM_ListBox)
        shown = itemText(dialog, item.itemType, item.itemId);
    else
        for (const std::string& line : listLines(dialog, item.itemId))
            shown += (shown.empty() ? "" : "\n") + line;
    addRecordItem(record, "item\t" + std::to_string(item.dialogId) + ":" + std::to_string(item.itemId) + "\t" +
                              recordField(shown));
}

// One script step; false when it cannot be done (a key-in or pick as
// above; for the others the caller gives the reason on standard error).
bool runScriptStep(const Step& step, bool echo, Record* record)
{
    const std::string& w = step.word;
    int dialogId = 0, itemType = 0, itemId = 0;
    std::string rest;
    if (w == "keyin")
        return runKeyin(step.text, echo);
    if (w == "point")
        return runKeyin("XY=" + step.text, echo);
    if (w == "reset")
        return runKeyin("RESET", echo);
    if (w == "pick")
        return pickRow(step.text.c_str(), echo);
    if (w == "box") {
        int code = boxAnswer(step.text);
        if (code < 0)
            return false;
        dgnhost_queueMessageBoxAnswer(code);
    } else if (w == "file")
        dgnhost_queueFileDialogAnswer(wideText(step.text).c_str());
    else if (w == "set" && dialogItem(step.text, &dialogId, &itemType, &itemId, &rest))
        dgnhost_scriptSetValue(dialogId, itemType, itemId, wideText(rest).c_str());
    else if (w == "press" && dialogItem(step.text, &dialogId, &itemType, &itemId, nullptr))
        dgnhost_scriptPressButton(dialogId, itemType, itemId);
    else if (w == "close" && std::sscanf(step.text.c_str(), "%d", &dialogId) == 1)
        dgnhost_scriptCloseWindow(dialogId);
    else if (w == "open") {
        size_t blank = step.text.find(' ');
        WString file = mdlFile_fromSystemPath(step.text.substr(0, blank).c_str());
        WString model = blank == std::string::npos ? WString() : wideText(step.text.substr(blank + 1));
        if (mdlSystem_newDesignFileAndModel(file.c_str(), model.empty() ? nullptr : model.c_str()) != SUCCESS)
            return false;
    } else if (w == "colour") {
        unsigned long pos = 0;
        UInt32 colour = 0;
        if (std::sscanf(step.text.c_str(), "%lu %u", &pos, &colour) != 2 ||
            dgnhost_userChangeElement(mdlModelRef_getActive(), static_cast<UInt32>(pos), setColour, &colour) == 0)
            return false;
    } else if (w == "show")
        recordShownItem(step.text, record);
    else if (w == "design")
        addRecordItem(record, "design\t" + recordField(utf8(dgnhost_dumpMasterFile())));
    else
        return false;
    // Dialog actions for open non-modal dialogs are done now; the rest wait
    // for the modal run they name.
    dgnhost_runScript();
    dgnhost_runQueues();
    return true;
}

// Writes the record: boxes and the plug-in's events and the steps' items,
// in the order they came.
void writeRecord(const char* path, const Record& record)
{
    struct Entry
    {
        int boxesBefore;
        int order;
        std::string line;
    };
    std::vector<Entry> entries;
    for (const SessionEvent& e : dgnhost_sessionEvents()) {
        std::string line = utf8(e.kind);
        for (const WString& field : e.fields)
            line += "\t" + recordField(utf8(field));
        entries.push_back({e.boxesBefore, static_cast<int>(entries.size()), line});
    }
    for (size_t i = 0; i < record.items.size(); ++i)
        entries.push_back({record.itemBoxesBefore[i], static_cast<int>(entries.size()), record.items[i]});
    for (int b = 0; b < dgnhost_messageBoxCount(); ++b) {
        const MessageBoxRecord* box = dgnhost_getMessageBox(b);
        std::ostringstream line;
        line << "box\t" << box->boxId << "\t" << box->icon << "\t" << box->answer << "\t"
             << recordField(utf8(box->text));
        // a box comes after the entries made before it was shown
        entries.push_back({b, -1, line.str()});
    }
    // Order: by the number of boxes shown before; at the same number the box
    // itself (shown at that moment) follows the entries made before it.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.boxesBefore != b.boxesBefore)
            return a.boxesBefore < b.boxesBefore;
        return (a.order < 0 ? 1 : 0) < (b.order < 0 ? 1 : 0);
    });
    std::ofstream out(path, std::ios::binary);
    for (const Entry& e : entries)
        out << e.line << "\n";
    if (!out)
        std::fprintf(stderr, "dgnhost: cannot write record '%s'\n", path);
}

// The status of a scripted session one of whose steps failed.
constexpr int STATUS_STEP_FAILED = 3;

// After MdlMain: the queued commands, then the key-ins given, then the
// unload. The exit status: that of the process end asked for; else
// STATUS_STEP_FAILED when a step failed, else 0.
int commandLoop(const Options& o)
{
    Record record;
    bool stepFailed = false;
    if (goingOn())
        dgnhost_runQueues();
    for (const Step& step : o.steps) {
        if (!goingOn())
            break;
        bool done = true;
        if (step.kind == Step::Keyin)
            done = runKeyin(step.text, o.echoCommands);
        else if (step.kind == Step::PickRow)
            done = pickRow(step.text.c_str(), o.echoCommands);
        else if (!runScriptStep(step, o.echoCommands, &record)) {
            std::fprintf(stderr, "dgnhost: script line %d: cannot do '%s %s'\n", step.line, step.word.c_str(),
                         step.text.c_str());
            done = false;
        }
        stepFailed = stepFailed || !done;
        showItems(o.shown);
    }
    // An unload the plug-in scheduled itself (its unload sequence has run)
    // is finished as it is; otherwise the plug-in is unloaded now.
    const WChar* task = mdlSystem_getCurrTaskID();
    if (!dgnhost_finishScheduledUnload() && mdlSystem_isTaskLoaded(task))
        dgnhost_unloadTask(task, UNLOAD_REASON_Shutdown);
    if (o.recordFile)
        writeRecord(o.recordFile, record);
    int status = 0;
    dgnhost_processEndRequested(&status);
    return status == 0 && stepFailed ? STATUS_STEP_FAILED : status;
}

// A session: the design file opened, the plug-in entered, the start-up
// report, the file saved when asked.
int runSession(Options& o)
{
    std::printf("%s\n", dgnhost_versionString());
    prepareSession(o);
    if (o.scriptUnreadable)
        return 1;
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
