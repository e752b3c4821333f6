// The settings file "Trelvamond.xml": the persistent fields of gSettings
// (those of the field table that name an element, settingsTable.h) kept
// from one load of the plug-in to the next.
#pragma once
#include "tlTypes.h"

// The settings file's path into path (at least 256 characters): 0, or
// 0x8000 when there is none (TRELVAMOND_CLIENT_DIR is not defined, or the
// folder cannot be made).
int settingsFile_getPath(TChar* path);
// Writes the file from gSettings; true.
bool settingsFile_write(const TChar* path);
// Reads the file into gSettings; false when it cannot be read.
bool settingsFile_read(const TChar* path);
