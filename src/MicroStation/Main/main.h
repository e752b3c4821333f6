// main: the plug-in's entry point and its start-up sequence.
//
// MdlMain (exported, below) runs the start-up once per load: the general
// log's section "Trelvamond Startup Log" with numbered lines, the version,
// the resource file (for writing, else read-only; neither: the unload
// sequence), the command table, the published variables, dialog hooks and
// command numbers, the defaults and the settings file, the command line,
// the client and version checks, then (when those let it go on) the event
// hooks, the server configuration, the users, the standards, the start-up
// job, the login decision and the commands queued for the idle host.
#pragma once
#include "tlTypes.h"

// Reads the command line into gSettings: graphics mode unless argv[1] is
// "MS_INITAPPS" (only with more than two arguments); from argv[2] on
// "-ij<job>", "-il<log file>" (defines TRELVAMOND_LOG_FILE at level User),
// "-icertify" (prefixes without regard to case), and any other argument
// naming an existing design file, which the host opens (not the host
// program "MicroStation.exe"). Always 0.
int main_parseArguments(int argc, char** argv);
// Another loaded copy (a predecessor task): 0 when start-up may go on,
// 0x8000 when this copy is to be unloaded. In non-graphical mode the other
// copy is unloaded without a question; in graphics mode the user chooses.
int main_checkOtherVersionLoaded();

extern "C" int MdlMain(int argc, char** argv);
