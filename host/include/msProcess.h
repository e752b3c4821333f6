// Programs started by the stand-in host: what stands in for the Windows
// shell, "cmd.exe" and batch files. A program is always started with an
// argument vector (posix_spawn); no text is ever handed to a shell.
//
// Documents and folders are opened with the configured opener: the
// configuration variable TRELVAMOND_OPENER (a command line, split like any
// other; the document is added as its last argument), "xdg-open" when the
// variable is not defined or empty.
#pragma once
#include <vector>

#include "hostStrings.h"
#include "msTypes.h"

// Splits a command line into its arguments, by the rules of the product
// library's quote-aware tokenizer: blanks and tabs separate arguments; an
// argument that begins with a double quote is quoted up to the next single
// double quote (two double quotes inside stand for one; the argument goes on
// after the closing quote up to the next blank; an unclosed quote runs to the
// end of the line); the enclosing quotes are removed. Double quotes inside an
// argument that does not begin with one are ordinary characters. Nothing
// else is interpreted (no variables, no redirection, no wildcards). A null
// line gives no arguments. quoted (may be null) gets one flag an argument:
// true when the argument began with a double quote.
void msProcess_splitCommandLine(std::vector<WString>& args, const WChar* commandLine,
                                std::vector<bool>* quoted = nullptr);

// Removes a leading cmd "start" command from split arguments: the word
// "start" (any case), a first quoted argument after it (the window title;
// quoted gives one flag an argument as msProcess_splitCommandLine makes
// them; missing flags count as false) and the options that follow it ("/WAIT", "/B", ...).
// Returns true when "/WAIT" was among them.
bool msProcess_dropStartPrefix(std::vector<WString>& args, std::vector<bool>& quoted);

// Starts args[0] with the arguments args[1..]. A program name without "/"
// or "\" is looked for along PATH; one with a separator is a path ("\" read
// as "/", letters matched without regard to case as the host's file
// functions do). With wait, returns when the program has ended and its exit
// status goes to *exitCode (may be null; 128 + the signal when a signal
// ended it). Programs not waited for are reaped later (msProcess_reap).
// Returns 0 when the program was started, else the system's error number
// (ENOENT for a program that does not exist, EACCES for one that cannot be
// run; EINVAL for no arguments).
int msProcess_start(const std::vector<WString>& args, bool wait, int* exitCode);

// Opens a document or folder with the configured opener (see above); the
// result as msProcess_start.
int msProcess_openDocument(const WChar* target, bool wait, int* exitCode);

// True when the path names a program that can be started: an existing
// regular file with execute permission (the path resolved as
// msProcess_start does; a bare name is looked for along PATH).
bool msProcess_isProgram(const WChar* path);

// Collects programs started without waiting that have ended. Returns how
// many are still running.
int msProcess_reap();
