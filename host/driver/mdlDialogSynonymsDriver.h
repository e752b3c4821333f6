// The driver of the synonym items (mdlDialogSynonyms.h): the dgnhost_*
// functions with which tests, the dgnhost program, the benchmarks and the fuzz
// harnesses set up, act as the user on and read back this part of the host. The
// plug-in uses mdlDialogSynonyms.h only and cannot see this header
// (host/CMakeLists.txt: the target hostDriver).
#pragma once
#include "mdlDialogSynonyms.h"

// How many synchronisations of the synonym id were asked since the reset.
int dgnhost_synonymsSynchCount(int synonymId);
void dgnhost_resetSynonymsSynch();
