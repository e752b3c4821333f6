// The general log and the named trace logs.
//
// The general log is the file named by TRELVAMOND_LOG_FILE (by default
// "General.log" in the log folder TRELVAMOND_LOG_FILE_DIR), written only
// inside sections: the outermost generalLog_begin opens it, the matching
// generalLog_end closes it; lines written while no section is open are
// dropped. Named trace logs are files of the log folder that one operation
// opens, writes and closes.
//
// A line, section or trace log of level n is written only when the log
// level (_TRELVAMOND_LOG_FILE_DEBUGLEVEL, gSettings.config.iLogFileDebugLevel)
// is n or more. Formatted texts are cut to 4096 characters, or to the
// format's own length plus one when that is longer. Times are the local
// time in the 24-character form "Tue Dec 15 18:19:32 2026". The files are
// text streams of the runtime's conventions (line feeds written as CR LF).
// State lives in gSettings (config.sLogFileDir, config.sLogFile,
// config.iLogFileMaxSize, generalLogFile, iGeneralLogNesting).
#pragma once
#include <cstdarg>
#include <cstdio>

#include "tlConfig.h"
#include "tlTypes.h"

// Reads the log folder (TRELVAMOND_LOG_FILE_DIR, by default
// "$(APPDATA)\Kelvra Software\Trelvamond Client\Log Files", at folderLevel)
// and the general log's path (TRELVAMOND_LOG_FILE, by default "General.log"
// in that folder) into folder and file (256 characters each); with define,
// an unset variable is defined with its default. Nothing is created here:
// the log's folder is made when the log is first opened. 0, or the status
// of the failed read.
int generalLog_readPaths(TChar* folder, TChar* file, ConfigurationVariableLevel folderLevel, bool define);

// Opens a section. The outermost opens the file: "a+", or "w+" (emptied)
// when the file is larger than the size limit (TRELVAMOND_LOG_FILE_MAXSIZE
// kilobytes; the limit and the log level are read the first time an
// existing file is opened), then "%s> ***** Begin log '%s' *****\n". A
// nested one writes "%s> *** Log file interrupted by '%s'\n" before that
// line and never empties the file. 0, or 0x8000 when the file cannot be
// opened.
int generalLog_begin(const TChar* sectionName, int level);
// Closes a section: "\n%s> ***** End log '%s' *****\n\n", then for a nested
// section "\n%s> *** Resuming previous log\n"; the outermost closes the
// file. 0x8000 when the log is not open.
int generalLog_end(const TChar* sectionName, int level);
// Writes one line when the log is open, a format is given and the level
// allows it (else 0x8000): with addTime "%s> " before and "\n" after,
// otherwise the text alone.
int generalLog_write(bool addTime, int level, const TChar* format, ...);
int generalLog_writeVAList(bool addTime, int level, const TChar* format, va_list args);

// The path of a log file: the log folder (read with its default and made
// when missing), the base name of name and its extension ("log" when it has
// none; name's own folder is dropped). out holds 256 characters. 0, or
// 0x8000 for a null argument or when the folder cannot be read.
int generalLog_buildFileName(TChar* out, const TChar* name);
// Opens a named trace log (null name: the general log's path) when the log
// level reaches level, and writes
// "\n*********** Open %s at level %d: %s ************\n". Null below the
// level; null when the file cannot be opened, after printing
// "Failed to open log file: '%s'" and "Check local user file write
// permissions." on standard output.
FILE* generalLog_openFile(int level, const TChar* name);
// Formats into the trace log and flushes it when the file and the format are
// given and the log level reaches level.
void generalLog_printToFile(FILE* file, int level, const TChar* format, ...);
// The same without the level test.
void generalLog_printToFileAlways(FILE* file, const TChar* format, ...);
// Writes "\n*********** Close log: %s ************\n", closes the trace log
// and nulls the handle (nothing when it is not open).
void generalLog_closeFile(FILE** file);
// Appends one line to the named log file: "%s> " with addTime, the text,
// "\n" with addTime. 0; 0x8000 without a name, below the level, or when the
// file cannot be opened.
int generalLog_appendLine(const TChar* name, int level, bool addTime, const TChar* format, ...);
