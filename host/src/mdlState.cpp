/*
 * Holds the one active command and turns user input into calls of the functions that command
 * registered. The start functions fill a Command and hand it to begin, which ends the previous
 * command before installing the new one. Data points, picks, resets and cursor moves enter through
 * the dgnhost functions, and the key-in parser at the end translates text into those same calls. A
 * modify command goes through two phases, locating an element and then accepting it. Registered
 * functions may start another command while a step is still running, so steps must not assume that
 * the active command is unchanged after a call.
 */
#include "mdlState.h"
#include "mdlStateDriver.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "dgnStore.h"
#include "InputCallback.h"
#include "InputCallbackDriver.h"
#include "mdlCommandQueuePrivate.h"
#include "mdlElmdscr.h"
#include "mdlLocatePrivate.h"
#include "mdlModelRef.h"
#include "msOutput.h"

namespace {

// The active command. A modify command keeps its accept function in
// dataPoint and its restart function in reset.
struct Command
{
    // STATECMD_Default stands for no command at all: setting functions and sending data points or
    // resets then return ERROR.
    int kind = STATECMD_Default;
    StateFunc_DataPoint dataPoint = nullptr;
    StateFunc_Reset reset = nullptr;
    StateFunc_Dynamics dynamics = nullptr;
    StateFunc_Reset cleanup = nullptr;
    int commandMessage = 0;
    int promptMessage = 0;
    // Used by modify commands: 1 means the point that locates the element also accepts it, 2 means
    // that a second data point must accept. It stays 0 for a primitive.
    int numPoints = 0;
    // True for a modify command between finding an element and accepting or rejecting it. It
    // decides whether the next data point locates or accepts.
    bool located = false;
};

struct StateModule
{
    Command active;
    // Counts the commands begun, starts of the default command included. Unlike generation it goes
    // back to 0 in dgnhost_resetState.
    int started = 0;
    // Changes with every command started, so that a step can tell whether
    // the function it called started another command.
    unsigned generation = 0;
    // One record for each dynamics call made by dgnhost_cursor; the list grows until
    // dgnhost_resetState clears it.
    std::vector<DynamicsRecord> dynamics;
    // Where the pointer was last seen in a view (a cursor move or a data
    // point); none since the reset.
    bool pointerInView = false;
    DPoint3d pointer{};
    int pointerView = 0;
};

StateModule& state()
{
    // Built at the first call, so code that runs during static initialisation can use it too.
    // Since the object never moves, references to its active command stay valid while the command
    // in it is replaced.
    static StateModule s;
    return s;
}

void notePointer(const DPoint3d& uors, int view)
{
    StateModule& m = state();
    m.pointerInView = true;
    m.pointer = uors;
    m.pointerView = view;
}

// The text of a command-name or prompt number in the field; nothing found
// (or number 0) leaves the field empty.
void showMessage(int field, long listId, int number)
{
    if (number == 0 || mdlOutput_rscPrintf(field, nullptr, listId, number) != SUCCESS)
        mdlOutput_printf(field, u"");
}

void showPrompt(const Command& c) { showMessage(MSG_FIELD_Prompt, STATE_MESSAGELIST_Prompts, c.promptMessage); }

void forgetLocated(Command& c)
{
    c.located = false;
    locatePrivate_setCurrent(0, nullptr);
}

// Ends the active command: its clean-up runs once the host holds the
// default command, so that a clean-up that starts a command is not undone.
void endActive()
{
    StateModule& s = state();
    // Copied out first, because the next assignment wipes the slot that holds it.
    StateFunc_Reset cleanup = s.active.cleanup;
    s.active = Command();
    locatePrivate_setCurrent(0, nullptr);
    ++s.generation;
    if (cleanup)
        cleanup();
}

void begin(const Command& command)
{
    // The old command's clean-up runs in here, before the new command is stored and its name and
    // prompt are shown.
    endActive();
    StateModule& s = state();
    s.active = command;
    ++s.started;
    // endActive has already raised the counter, so one start adds at least two. That does no harm,
    // since accept compares for equality and not for a distance.
    ++s.generation;
    showMessage(MSG_FIELD_Command, STATE_MESSAGELIST_CommandNames, command.commandMessage);
    showPrompt(command);
}

// The accept of a modify command. When the accept function started no
// other command, the command locates again.
void accept(const DPoint3d& point, int view)
{
    StateModule& s = state();
    // Remembered before the call, because the accept function may start a command. If the counter
    // is 7 here and the function starts a primitive, it is at least 9 afterwards, and the new
    // command's state and prompt are left alone.
    unsigned generation = s.generation;
    if (s.active.dataPoint)
        s.active.dataPoint(&point, view);
    if (s.generation == generation) {
        forgetLocated(s.active);
        showPrompt(s.active);
    }
}

// Handles both phases of a modify command. With an element located the point accepts it; otherwise
// an element is looked up by point or, when pickedPos is not 0, for a picked position. A failed
// search leaves the command locating.
StatusInt modifyDataPoint(const DPoint3d& point, UInt32 pickedPos, int view)
{
    Command& c = state().active;
    if (c.located) {
        accept(point, view);
        return SUCCESS;
    }
    UInt32 filePos = 0;
    DgnModelRefP model = nullptr;
    // Starts as the given point and is passed by address, so that the search can put another point
    // in its place. A one-point command is accepted with this value and not with the raw input.
    DPoint3d at = point;
    if (locatePrivate_find(point, pickedPos, &filePos, &model, &at) != SUCCESS) {
        mdlOutput_printf(MSG_FIELD_Error, u"Element not found");
        return ERROR;
    }
    // Set before any accept runs, so that the accept function finds the located element as the
    // current one.
    locatePrivate_setCurrent(filePos, model);
    c.located = true;
    if (c.numPoints == 1)
        accept(at, view);
    else
        mdlOutput_prompt(u"Accept/Reject");
    return SUCCESS;
}

// Views are numbered from 1 to 8; 0 is not a view.
bool validView(int view) { return view >= 1 && view <= 8; }

// One body serves the four function slots, with the member pointer choosing the slot. It refuses
// while the default command is active, as there is no command to own the function. A null function
// empties the slot.
template <typename F>
StatusInt setFunction(F Command::*member, F function)
{
    StateModule& s = state();
    if (s.active.kind == STATECMD_Default)
        return ERROR;
    s.active.*member = function;
    return SUCCESS;
}

}  // namespace

void mdlState_startPrimitive(StateFunc_DataPoint dataPoint, StateFunc_Reset reset, int commandMessage,
                             int promptMessage)
{
    Command c;
    // Dynamics and clean-up stay null here; the command can add them with mdlState_setFunction
    // once it has started.
    c.kind = STATECMD_Primitive;
    c.dataPoint = dataPoint;
    c.reset = reset;
    c.commandMessage = commandMessage;
    c.promptMessage = promptMessage;
    begin(c);
}

void mdlState_startModifyCommand(StateFunc_Reset restart, StateFunc_DataPoint acceptFunction,
                                 StateFunc_Dynamics dynamics, StateFunc_Reset cleanup, int commandMessage,
                                 int promptMessage, int numPoints)
{
    Command c;
    c.kind = STATECMD_Modify;
    c.dataPoint = acceptFunction;
    c.reset = restart;
    c.dynamics = dynamics;
    c.cleanup = cleanup;
    c.commandMessage = commandMessage;
    c.promptMessage = promptMessage;
    // Any value other than 1 counts as 2, so 0 or 5 also asks for a separate accepting point.
    c.numPoints = numPoints == 1 ? 1 : 2;
    begin(c);
}

void mdlState_startDefaultCommand()
{
    StateModule& s = state();
    // Read before endActive, which sets the kind back to the default.
    bool wasActive = s.active.kind != STATECMD_Default;
    endActive();
    ++s.started;
    cmdQueuePrivate_countDefaultCommand();
    // The fields of the command that ended go with it.
    if (wasActive) {
        mdlOutput_printf(MSG_FIELD_Command, u"");
        mdlOutput_printf(MSG_FIELD_Prompt, u"");
    }
}

void mdlState_restartCurrentCommand()
{
    // Keeps the command and its functions and only goes back to locating. No clean-up runs and
    // neither counter changes, so this does not count as a start.
    Command& c = state().active;
    if (c.kind == STATECMD_Default)
        return;
    forgetLocated(c);
    showPrompt(c);
}

// The overload is picked by the function's type and kind must agree with it; a mismatch, such as
// STATE_RESET with a data point function, returns ERROR.
StatusInt mdlState_setFunction(int kind, StateFunc_DataPoint function)
{
    return kind == STATE_DATAPOINT ? setFunction(&Command::dataPoint, function) : ERROR;
}

StatusInt mdlState_setFunction(int kind, StateFunc_Dynamics function)
{
    return kind == STATE_DYNAMICS ? setFunction(&Command::dynamics, function) : ERROR;
}

StatusInt mdlState_setFunction(int kind, StateFunc_Reset function)
{
    // Reset and clean-up functions share one type, so here kind has to tell the two slots apart.
    if (kind == STATE_RESET)
        return setFunction(&Command::reset, function);
    return kind == STATE_COMMAND_CLEANUP ? setFunction(&Command::cleanup, function) : ERROR;
}

StatusInt mdlState_clearFunction(int kind)
{
    switch (kind) {
    // The cast selects the overload; a bare nullptr would fit all three and not compile.
    case STATE_DATAPOINT: return mdlState_setFunction(kind, static_cast<StateFunc_DataPoint>(nullptr));
    case STATE_DYNAMICS: return mdlState_setFunction(kind, static_cast<StateFunc_Dynamics>(nullptr));
    case STATE_RESET:
    case STATE_COMMAND_CLEANUP: return mdlState_setFunction(kind, static_cast<StateFunc_Reset>(nullptr));
    default: return ERROR;
    }
}

// ---- driver ---------------------------------------------------------------------

StateCommandInfo dgnhost_currentCommand()
{
    const StateModule& s = state();
    StateCommandInfo info;
    info.kind = s.active.kind;
    info.commandMessage = s.active.commandMessage;
    info.promptMessage = s.active.promptMessage;
    info.numPoints = s.active.numPoints;
    info.located = s.active.located;
    info.hasDynamics = s.active.dynamics != nullptr;
    info.started = s.started;
    return info;
}

// The input monitor (InputCallback.h) sees data points and resets before the
// active command does.
static void monitorPoint(const DPoint3d& uors, int view)
{
    InputMonitorElement input;
    input.type = INPUTTYPE_DataPoint;
    input.point = uors;
    input.view = view;
    dgnhost_monitorInput(input);
}

static void monitorReset()
{
    InputMonitorElement input;
    input.type = INPUTTYPE_Reset;
    dgnhost_monitorInput(input);
}

StatusInt dgnhost_dataPoint(const DPoint3d& uors, int view)
{
    // A reference to the slot and not a copy: if the input monitor starts another command below,
    // the point goes to that one.
    Command& c = state().active;
    if (!validView(view))
        return ERROR;
    // The view has been checked by now, so the monitor and the stored pointer never get an invalid
    // one from here. Both are told even if no command takes the point and ERROR follows.
    monitorPoint(uors, view);
    notePointer(uors, view);
    if (c.kind == STATECMD_Modify)
        return modifyDataPoint(uors, 0, view);
    if (c.kind != STATECMD_Primitive || !c.dataPoint)
        return ERROR;
    c.dataPoint(&uors, view);
    return SUCCESS;
}

StatusInt dgnhost_pickElement(UInt32 filePos, int view)
{
    Command& c = state().active;
    // A pick is taken only while a modify command is still looking for its element. Position 0 is
    // refused because modifyDataPoint uses it for a search without a pick.
    if (c.kind != STATECMD_Modify || c.located || filePos == 0 || !validView(view))
        return ERROR;
    // The pick carries no coordinates, so the origin fills the point argument. Neither the input
    // monitor nor the stored pointer hears of a pick.
    return modifyDataPoint(DPoint3d{0, 0, 0}, filePos, view);
}

StatusInt dgnhost_reset()
{
    // Comes before the state is examined, so the monitor also sees resets that the default command
    // turns down.
    monitorReset();
    Command& c = state().active;
    if (c.kind == STATECMD_Default)
        return ERROR;
    // With an element located, the first reset just rejects it; a second one finds nothing located
    // and goes on to the command's reset function.
    if (c.kind == STATECMD_Modify && c.located) {
        // The located element is rejected; the command locates again.
        forgetLocated(c);
        showPrompt(c);
        return SUCCESS;
    }
    // A command without a reset function is ended by the reset.
    if (c.reset)
        c.reset();
    else
        mdlState_startDefaultCommand();
    return SUCCESS;
}

StatusInt dgnhost_cursor(const DPoint3d& uors, int view, int drawMode)
{
    Command& c = state().active;
    // The pointer is kept even when no dynamics follow, because mdlState_getPointer reports it
    // whatever the command.
    if (validView(view))
        notePointer(uors, view);
    // A modify command has nothing to show until it holds an element, so its dynamics wait for
    // that. A primitive gets them as soon as a function is set.
    if (!c.dynamics || !validView(view) || (c.kind == STATECMD_Modify && !c.located))
        return ERROR;
    // Recorded before the call, so the entry exists even if the function ends its own command.
    state().dynamics.push_back(DynamicsRecord{uors, view, drawMode});
    c.dynamics(&uors, view, drawMode);
    return SUCCESS;
}

int dgnhost_dynamicsCount() { return static_cast<int>(state().dynamics.size()); }

const DynamicsRecord* dgnhost_getDynamicsRecord(int index)
{
    auto& d = state().dynamics;
    // Negative numbers count from the end. With three records, -1 becomes 2, the latest, while -4
    // becomes -1 and yields null. The pointer returned goes stale when a later cursor move makes
    // the vector grow.
    if (index < 0)
        index += static_cast<int>(d.size());
    if (index < 0 || index >= static_cast<int>(d.size()))
        return nullptr;
    return &d[static_cast<size_t>(index)];
}

void dgnhost_resetState()
{
    StateModule& s = state();
    // Dropped without running its clean-up, unlike endActive.
    s.active = Command();
    s.started = 0;
    // Raised and not zeroed, so that an accept in progress still notices that its command has
    // gone.
    ++s.generation;
    s.dynamics.clear();
    s.pointerInView = false;
    locatePrivate_setCurrent(0, nullptr);
}

StatusInt mdlState_getPointer(DPoint3d* point, int* view)
{
    const StateModule& s = state();
    if (!s.pointerInView)
        return ERROR;
    // Either output may be null when the caller needs just the other.
    if (point)
        *point = s.pointer;
    if (view)
        *view = s.pointerView;
    return SUCCESS;
}

// ---- the key-ins of the input queue ------------------------------------------------

namespace {

std::string narrow(const WChar* text)
{
    std::string out;
    for (; *text; ++text)
        out.push_back(*text < 128 ? static_cast<char>(*text) : '\x01');  // no key-in word holds another character
    return out;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    // If no character but blanks is found, b is npos and e must not be used. For "  ab " b is 2
    // and e is 3, giving two characters.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A number of a key-in: empty counts as 0.
bool readNumber(const std::string& text, double* value)
{
    std::string t = trim(text);
    if (t.empty()) {
        *value = 0;
        return true;
    }
    char* end = nullptr;
    *value = std::strtod(t.c_str(), &end);
    // The whole text must have been used up, so "12x" fails and does not read as 12.
    return end && *end == 0;
}

// "x,y[,z[,view]]": the point in UORs of the active model and the view.
bool readPoint(const std::string& text, DPoint3d* uors, int* view)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = text.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(text.substr(start, comma - start));
    // The piece after the last comma is added even when empty, so "5," has two parts and reads as
    // x 5, y 0.
    parts.push_back(text.substr(start));
    if (parts.size() < 2 || parts.size() > 4)
        return false;
    double v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!readNumber(parts[i], &v[i]))
            return false;
    // readNumber turns an empty part into 0, which is no view; "1,2,3," therefore gets view 1
    // again.
    if (parts.size() == 4 && trim(parts[3]).empty())
        v[3] = 1;
    double perMaster = mdlModelRef_getUorPerMaster(dgnStore_active());
    if (perMaster <= 0)
        perMaster = 1;
    *uors = DPoint3d{v[0] * perMaster, v[1] * perMaster, v[2] * perMaster};
    *view = static_cast<int>(v[3]);
    // Refuses a fractional view: 2.5 is cut to 2 and no longer matches. The outputs have been
    // written by then, so callers must go by the return value.
    return v[3] == *view;
}

bool readInteger(const std::string& text, long* value)
{
    std::string t = trim(text);
    char* end = nullptr;
    *value = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && end && *end == 0;
}

StatusInt cursorKeyin(const std::string& rest)
{
    std::string args = rest;
    int drawMode = DRAW_MODE_TempDraw;
    // The search runs on an upper-case copy, which has the same length, so the position also fits
    // args. In "1,2 MODE 3" it is 3, and skipping the six characters of " MODE " leaves "3".
    size_t mode = upper(args).find(" MODE ");
    if (mode != std::string::npos) {
        long m = 0;
        if (!readInteger(args.substr(mode + 6), &m))
            return ERROR;
        drawMode = static_cast<int>(m);
        args = args.substr(0, mode);
    }
    DPoint3d p;
    int view = 1;
    return readPoint(trim(args), &p, &view) ? dgnhost_cursor(p, view, drawMode) : ERROR;
}

StatusInt pickKeyin(const std::string& rest)
{
    std::string args = trim(rest);
    size_t blank = args.find_first_of(" \t");
    long pos = 0, view = 1;
    // Without a blank, substr takes the whole text as the position and the view stays 1. Zero and
    // negative positions are refused before the cast to unsigned.
    if (!readInteger(args.substr(0, blank), &pos) || pos <= 0 ||
        (blank != std::string::npos && !readInteger(args.substr(blank), &view)))
        return ERROR;
    return dgnhost_pickElement(static_cast<UInt32>(pos), static_cast<int>(view));
}

// The key-in's first word (up to a blank or "="), upper case, and the rest.
bool startsWithWord(const std::string& keyin, const char* word, std::string* rest)
{
    std::string w = word;
    if (upper(keyin.substr(0, w.size())) != w)
        return false;
    // The word must end where the match ends, so "PICKUP" is not taken for "PICK". A word ending
    // in "=" is its own boundary, and "XY=1,2" needs no blank.
    if (keyin.size() > w.size() && w.back() != '=' && keyin[w.size()] != ' ' && keyin[w.size()] != '\t')
        return false;
    *rest = keyin.substr(w.size());
    return true;
}

}  // namespace

// The return value says whether the text was a key-in of this module: 0 if so, 1 if another
// handler may try it. How the input fared goes to result, so a malformed "XY=" returns 0 with
// ERROR in result.
int dgnhost_stateKeyin(const WChar* keyin, StatusInt* result)
{
    if (!keyin)
        return 1;
    std::string text = trim(narrow(keyin)), rest;
    StatusInt status = ERROR;
    if (startsWithWord(text, "XY=", &rest)) {
        DPoint3d p;
        int view = 1;
        status = readPoint(rest, &p, &view) ? dgnhost_dataPoint(p, view) : ERROR;
    } else if (upper(text) == "RESET") {
        status = dgnhost_reset();
    } else if (startsWithWord(text, "CURSOR", &rest)) {
        status = cursorKeyin(rest);
    } else if (startsWithWord(text, "PICK", &rest)) {
        status = pickKeyin(rest);
    } else {
        return 1;
    }
    if (result)
        *result = status;
    return 0;
}
