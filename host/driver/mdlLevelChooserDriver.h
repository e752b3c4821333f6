// The driver of the level chooser (mdlLevelChooser.h): the dgnhost_* functions
// with which tests, the dgnhost program, the benchmarks and the fuzz harnesses
// set up, act as the user on and read back this part of the host. The plug-in
// uses mdlLevelChooser.h only and cannot see this header (host/CMakeLists.txt:
// the target hostDriver).
#pragma once
#include "mdlLevelChooser.h"

void dgnhost_queueLevelChooserAnswer(const WChar* levels);
void dgnhost_queueLevelChooserCancel();
struct LevelChooserRecord
{
    WString seed;
    WString title;
    bool cancelled;
    WString answer;
};
int dgnhost_levelChooserCount();
// Chooser number index in showing order; -1 is the last one. Null when none.
const LevelChooserRecord* dgnhost_getLevelChooser(int index);
// Forgets the queued answers and the record.
void dgnhost_resetLevelChooser();
