// Input callbacks: an application's look at the host's input as the host
// reads it, before it acts on it.
//
// The pre-process-key-in function gets the text of every key-in the user
// typed that the host carries out from its input queue (mdlInput.h: sent
// with the keyboard's source INPUTMSG_KEYSTROKE_Source, 530), other than
// the data points and resets it reads there (XY=, RESET); key-ins that
// applications send do not reach it. Its answer 0 lets the host go on, any
// other answer drops the key-in (recorded, not acted on).
//
// The input monitor gets the host's input elements:
//   INPUTTYPE_DataPoint  a data point (the input queue's XY= key-ins and the
//                        driver's dgnhost_dataPoint): the point in UORs of
//                        the active model and its view (1 to 8);
//   INPUTTYPE_Reset      a reset (RESET, dgnhost_reset);
//   INPUTTYPE_Command    a command the command loop runs (mdlCommandTable.h)
//                        with its number, task, argument text and source:
//                        INPUTSOURCE_Application for a command an
//                        application queued by number
//                        (mdlDialog_cmdNumberQueue), INPUTSOURCE_Dialog for
//                        a dialog's push button;
//   INPUTTYPE_Keyin      a typed key-in; the stand-in reads typed key-ins
//                        only as key-ins of its queue (they go to the
//                        pre-process function), so only the driver's
//                        dgnhost_monitorInput delivers this type.
// The filter says which elements the monitor wants; the stand-in records it
// and delivers every element. The monitor's answer is recorded and does not
// stop the host. One function of each kind exists at a time: setting one
// replaces the one before, null removes it.
#pragma once
#include "hostStrings.h"
#include "msTypes.h"

constexpr int INPUTTYPE_Keyin = 507;
constexpr int INPUTTYPE_DataPoint = 512;
constexpr int INPUTTYPE_Reset = 515;
constexpr int INPUTTYPE_Command = 550;

constexpr int INPUTSOURCE_Application = 400;
constexpr int INPUTSOURCE_Dialog = 401;

// The monitor filter of the input after the host has parsed it.
constexpr int INPUTMONITOR_FILTER_Parsed = 3;

struct InputMonitorElement
{
    int type = 0;              // INPUTTYPE_*
    WString keyin;             // key-ins: the text
    DPoint3d point{};          // data points: UORs of the active model
    int view = 0;              // data points: 1 to 8
    UInt32 commandNumber = 0;  // commands
    WString taskId;            // commands: the task that publishes the number
    WString unparsed;          // commands: the argument text (empty: none)
    int source = 0;            // commands: INPUTSOURCE_*
};

typedef int (*InputPreprocessKeyinFunc)(const WChar* keyin);
typedef int (*InputMonitorFunc)(const InputMonitorElement* input);

class InputCallback
{
public:
    static void SetPreprocessKeyinFunction(InputPreprocessKeyinFunc function);
    static void SetMonitorFunction(InputMonitorFunc function, int filter);
};
