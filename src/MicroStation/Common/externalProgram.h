// externalProgram: starting an external program, and opening the file a
// configuration variable names with its program, for the shell's key-ins
// and for every area that starts one (the about box's links, the
// administrator's help pages, the table manager's dictionary download).
//
// Warnings go through the message service (errorMsg).
#pragma once
#include "tlTypes.h"

// The warning of a program that could not be started ("%s" the command).
constexpr TChar EXTERNALPROGRAM_START_FAILED[] = u"WARNING: Command:\n '%s'\nfailed to start.";

// Expands the text (at most 1,023 characters) and starts it as an external
// program; nothing for an empty or unexpandable text. A failed start shows
// EXTERNALPROGRAM_START_FAILED (box -97). 0.
int externalProgram_start(const TChar* command);
// Opens the file the configuration variable names with its program (queues
// 0x03060000 with the quoted path) after exporting the installation's
// folders to the process environment: 0. The file missing or the variable
// unset: a warning in box -119 only with warn, and 0x8000.
int externalProgram_runFileFromConfig(const TChar* variableName, bool warn);
