// Starting programs with an argument vector (posix_spawn), in place of the
// Windows shell, cmd.exe and batch files. No command line ever passes through
// a shell: a command line given as one text is split into its words by
// winProcess_splitCommandLine, without any expansion.
#pragma once
#include <string>
#include <vector>

#include "msTypes.h"

constexpr int WINPROCESS_WAIT = 1;     // wait until the program ends
constexpr int WINPROCESS_CONSOLE = 2;  // the program shares the host's terminal; otherwise
                                       // its standard input, output and error are /dev/null

// Splits a command line into words: blanks and tabs separate words; a double
// quote starts or ends a quoted run (blanks inside are part of the word) and
// is removed; inside a quoted run two double quotes stand for one. "" alone is
// an empty word. Nothing is expanded. Null gives no words.
std::vector<std::string> winProcess_splitCommandLine(const char* commandLine);

// The program file for a name: a name holding "/" (or "\") is taken as a
// path; a bare name is looked for along PATH (default
// "/usr/local/bin:/usr/bin:/bin"), whose empty and relative entries are
// passed over, so that the current folder is never searched unless PATH names
// it absolutely. true when an executable regular file was found.
bool winProcess_findProgram(const char* name, std::string& path);

// Starts argv[0] (found as winProcess_findProgram says) with the arguments.
// Returns 0 when the program started (and, with WINPROCESS_WAIT, ended; its
// exit status goes to *exitCode, 128 + the signal number when a signal ended
// it), or a Windows error: 87 for an empty vector or program name, 2 when the
// program is not found, 5 when it cannot be executed, 193 when it is not a
// program the system can run, 8 when memory is short. A program started
// without waiting is reaped in the background when it ends.
UInt32 winProcess_start(const std::vector<std::string>& argv, int flags, int* exitCode);

// The opener of documents and folders: the configuration variable
// TRELVAMOND_OPENER (else the environment variable of that name), a command
// line split by winProcess_splitCommandLine; "xdg-open" when neither is set.
std::vector<std::string> winProcess_opener();

// Opens a document or folder with the opener (the path is its last
// argument). 0, 87 for a null or empty path, 2 or 3 when the path does not
// exist, 1155 (no association) when the opener cannot be found, otherwise as
// winProcess_start.
UInt32 winProcess_openDocument(const char* path, int flags, int* exitCode);
