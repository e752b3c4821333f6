// The host's command states: the one active command that data points,
// resets and cursor motion go to.
//
// A command is the default command (nothing of an application runs), a
// primitive command (data points go to its data-point function, a reset to
// its reset function) or a modify command (a data point first locates an
// element, see mdlLocate.h; the accept function then works on it). Starting
// a command ends the one before: its clean-up function is called, its
// dynamics and clean-up are dropped, and the new command's name and prompt
// (numbers in the application's message lists, below) are shown in the
// command and prompt fields of the status bar (msOutput.h).
//
// Input reaches the active command from the input queue (mdlInput.h): the
// host acts on these key-ins itself (words in any case):
//   XY=x,y[,z[,view]]            a data point (master units of the active
//                                model; an empty coordinate counts as 0;
//                                view 1 when none is given)
//   RESET                        a reset
//   CURSOR x,y[,z[,view]] [MODE n]  the cursor moves there: the dynamics
//                                function is called with the point and
//                                draw mode n (DRAW_MODE_TempDraw when none)
//   PICK filePos [view]          an element-locate pick: the element at that
//                                file position of the active model is
//                                located as a data point on it would
// Test drivers call the same steps directly (dgnhost_dataPoint, ...).
//
// Data points go to the functions in UORs (master units times the active
// model's UORs per master unit); the view is 1 to 8.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

// The functions of a command. A data point (and a modify command's accept)
// gets the point and the view; dynamics the cursor point, the view and the
// draw mode (mdlElmdscr.h); reset, restart and clean-up nothing.
typedef void (*StateFunc_DataPoint)(const DPoint3d* point, int view);
typedef void (*StateFunc_Dynamics)(const DPoint3d* point, int view, int drawMode);
typedef void (*StateFunc_Reset)();

// The message lists of the application's resource files that hold the
// texts of command names and prompts by number (a resource file's
// `messagelist` block, host/README.md). Number 0 shows no text.
constexpr long STATE_MESSAGELIST_CommandNames = 1;
constexpr long STATE_MESSAGELIST_Prompts = 2;

// Starts a primitive command. Its reset function may be null: a reset then
// starts the default command.
void mdlState_startPrimitive(StateFunc_DataPoint dataPoint, StateFunc_Reset reset, int commandMessage,
                             int promptMessage);
// Starts a modify command: data points locate an element (mdlLocate.h) and
// the accept function is called with the point while the element is the
// located one (mdlLocate_getCurrentElement). With numPoints 1 the data point
// that locates the element accepts it; with 2 (any other value) a further
// data point accepts it and a reset rejects it (the command locates again).
// A reset while nothing is located calls the restart function (null: the
// default command starts). Dynamics (may be null) run while an element is
// located; the clean-up (may be null) when the command ends.
void mdlState_startModifyCommand(StateFunc_Reset restart, StateFunc_DataPoint accept, StateFunc_Dynamics dynamics,
                                 StateFunc_Reset cleanup, int commandMessage, int promptMessage, int numPoints);
// Ends the active command (its clean-up is called) and starts the host's
// default command: data points and resets then go nowhere.
void mdlState_startDefaultCommand();
// The active command goes back to its first step: a modify command forgets
// the element it located; the prompt of its start is shown again.
void mdlState_restartCurrentCommand();

// Replaces one function of the active command (null removes it). ERROR for
// another kind, or while the default command is active.
constexpr int STATE_DATAPOINT = 1;        // StateFunc_DataPoint (a modify command's accept)
constexpr int STATE_RESET = 2;            // StateFunc_Reset (a modify command's restart)
constexpr int STATE_DYNAMICS = 3;         // StateFunc_Dynamics
constexpr int STATE_COMMAND_CLEANUP = 4;  // StateFunc_Reset
StatusInt mdlState_setFunction(int kind, StateFunc_DataPoint function);
StatusInt mdlState_setFunction(int kind, StateFunc_Dynamics function);
StatusInt mdlState_setFunction(int kind, StateFunc_Reset function);
// Where the pointer is in a view: the point (UORs) and view of the last
// cursor move or data point. ERROR while it has been in no view since the
// state was reset.
StatusInt mdlState_getPointer(DPoint3d* point, int* view);
// Removes one function of the active command (mdlState_setFunction with
// null, without naming its type).
StatusInt mdlState_clearFunction(int kind);
