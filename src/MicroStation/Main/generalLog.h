// The general log: the file named by TRELVAMOND_LOG_FILE (by default
// "General.log" in TRELVAMOND_LOG_FILE_DIR), written only inside sections.
// A line of level n is written only when the log level
// (_TRELVAMOND_LOG_FILE_DEBUGLEVEL, read when the log opens) is n or more.
#pragma once
#include <cstdarg>

#include "tlTypes.h"

// Opens a section: the outermost opens the file ("a+") and writes
// "%s> ***** Begin log '%s' *****\n"; a nested one writes
// "%s> *** Log file interrupted by '%s'\n" before that line. 0, or 0x8000
// when the file cannot be opened.
int generalLog_begin(const TChar* sectionName, int level);
// Closes a section: "\n%s> ***** End log '%s' *****\n\n", then for a nested
// section "\n%s> *** Resuming previous log\n"; the outermost closes the
// file. 0x8000 when the log is not open.
int generalLog_end(const TChar* sectionName, int level);
// Writes one line when the log is open, a format is given and the level
// allows it (else 0x8000): with addTime "%s> " before and "\n" after.
int generalLog_write(bool addTime, int level, const TChar* format, ...);
int generalLog_writeVAList(bool addTime, int level, const TChar* format, va_list args);
