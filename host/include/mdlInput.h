// The host's input queue: key-ins and queue requests that applications send.
//
// Key-ins are queued and carried out when the host processes its queue, on
// its return to the command loop (dgnhost_processInputQueue in the stand-in).
// A synchronised key-in is finished before the host goes on to the next
// entry (for "DOS", the program is waited for); a plain one may leave work
// running (a "DOS" program is not waited for).
//
// The host acts itself on:
//   DOS <command line>   starts a program: the line is split into arguments
//                        (msProcess_splitCommandLine, never a shell), a cmd
//                        "start" prefix with its window title and options is
//                        dropped, and the first argument is started with the
//                        rest; an existing document or folder in its place
//                        is opened with the configured opener (msProcess.h).
//   active settings      the key-ins that set the session's active level,
//                        symbology and text settings (see below); the host
//                        keeps the value (dgnhost_getActiveSetting), the
//                        text size in the active parameters (ActiveParams.h).
//   annotationscale ...  the design-file key-ins of dgnhost_designKeyin
//                        (msModel.h) for the active model.
//   design open PATH     opens the design file PATH as the master file
//                        (mdlSystem_newDesignFile: the new-design-file hooks
//                        run); refused (ERROR) when it cannot be opened.
//   XY=, RESET, CURSOR, PICK  data points, resets, cursor moves and picks
//                        for the active command (mdlState.h).
// Every other key-in goes to the key-in handler that a driver installed
// (dgnhost_setKeyinHandler); without one it is only recorded. Every entry is
// recorded for tests to read, with its literal flag and source.
//
// Active settings understood (key-in words in any case; the value is the
// rest of the key-in, blanks around it removed, a value in double quotes
// taken without them):
//   lv=V, active level V           "level"      (a level name or code of the
//                                                active model, or "Default";
//                                                else refused)
//   co=V, active color V           "color"
//   wt=V, active weight V          "weight"
//   lc=V, active style V           "style"
//   tx=V                           text height and width: V (master units,
//                                  a positive number) x UORs per master
//                                  unit of the active model into the
//                                  double parameters 10 and 11
//   th=V, active txheight V        the same into parameter 10 (height)
//   tw=V, active txwidth V         the same into parameter 11 (width)
//   ft=V, active font V            "font"
//   active textstyle V             "textstyle"
//   textstyleset italics on|off    "italics"    ("on" or "off")
//   active angle V / aa=V          "angle"
//   active scale V / as=V          "scale"
// A setting key-in without a value is refused (recorded, not acted on); a
// refused setting goes on to the driver's handler when there is one. A
// line of several key-ins separated by ";" (line breaks ignored) is acted
// on when every one of them is a setting.
#pragma once
#include <cstddef>
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

// Queue positions.
constexpr int INPUTQ_HEAD = 0;  // the front of the queue
constexpr int INPUTQ_EOQ = -1;  // the end of the queue

// Queue a key-in (literal: the text is not parsed for key-in abbreviations;
// kept for the record). taskId may be null. ERROR for a null or empty key-in.
StatusInt mdlInput_sendKeyin(const WChar* keyin, int literal, int position, const WChar* taskId);
StatusInt mdlInput_sendSynchronizedKeyin(const WChar* keyin, int literal, int position, const WChar* taskId);
// The same with the source the key-in is reported to come from.
StatusInt mdlInput_sendKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId, int source);
StatusInt mdlInput_sendSynchronizedKeyinFrom(const WChar* keyin, int literal, int position, const WChar* taskId,
                                             int source);
// Resumes a suspended input queue (-1: all). The headless host suspends no
// queue; the request is recorded.
StatusInt mdlInput_sendResume(int queue);

// Input messages: records of INPUTQ_MESSAGE_SIZE bytes that the host reads
// from its queue as it reads key-ins. mdlInput_sendMessage queues a copy
// (position INPUTQ_HEAD or INPUTQ_EOQ); ERROR for null. The headless host
// records them and acts on none. A keystroke, the message that types one
// character, is the record InputKeystrokeMessage, every other byte zero.
constexpr int INPUTQ_MESSAGE_SIZE = 2424;
constexpr UInt64 INPUTMSG_KIND_Keystroke = 136;
constexpr Int32 INPUTMSG_KEYSTROKE_Source = 530;  // typed on the keyboard
constexpr Int32 INPUTMSG_KEYSTROKE_Event = 400;   // a character arrives
#pragma pack(push, 1)
struct InputKeystrokeMessage
{
    UInt64 kind;          // 0: INPUTMSG_KIND_Keystroke
    Int32 source;         // 8: INPUTMSG_KEYSTROKE_Source
    Int32 event;          // 12: INPUTMSG_KEYSTROKE_Event
    byte reserved1[104];  // 16
    Int32 character;      // 120: the character code
    Int32 reserved2;      // 124
    Int32 characterCopy;  // 128: the character code again
    byte reserved3[INPUTQ_MESSAGE_SIZE - 132];
};
#pragma pack(pop)
static_assert(sizeof(InputKeystrokeMessage) == INPUTQ_MESSAGE_SIZE);
static_assert(offsetof(InputKeystrokeMessage, source) == 8 && offsetof(InputKeystrokeMessage, event) == 12 &&
              offsetof(InputKeystrokeMessage, character) == 120 &&
              offsetof(InputKeystrokeMessage, characterCopy) == 128);
StatusInt mdlInput_sendMessage(const void* message, int position);
