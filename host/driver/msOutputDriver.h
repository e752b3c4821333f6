// The driver of the message output (msOutput.h): the dgnhost_* functions with
// which tests, the dgnhost program, the benchmarks and the fuzz harnesses set
// up, act as the user on and read back this part of the host. The plug-in uses
// msOutput.h only and cannot see this header (host/CMakeLists.txt: the target
// hostDriver).
#pragma once
#include "msOutput.h"

struct MessageCenterRecord
{
    int priority;
    WString brief;
    WString detail;
    int alertType;
};
// The text of a message field ("" for an unknown field).
WString dgnhost_getMessageField(int field);
int dgnhost_messageCenterCount();
// Entry number index in order; -1 is the last one. Null when none.
const MessageCenterRecord* dgnhost_getMessageCenterEntry(int index);
// Empties the fields and the message centre.
void dgnhost_resetOutput();
// Echo of fields and message-centre entries to standard output.
void dgnhost_setOutputEcho(bool echo);
