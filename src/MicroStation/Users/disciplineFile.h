// disciplineFile: files of the active discipline's folder.
#pragma once
#include "tlTypes.h"

// "<disciplines folder>/<active discipline>/<name>.<extension>" into out
// (512 units), creating the discipline folder when it is missing. When the
// folder cannot be created the message "ERROR: Couldn't create Discipline
// folder at location: ..." is shown, the path is built all the same and
// the result is 0x8000. 0; 0x8000 also for a null out path or name.
int disciplineFile_buildFileName(TChar* out, const TChar* name, const TChar* extension);

// Whether the discipline's folder exists in the disciplines folder.
bool disciplineFile_dirExists(const char* disciplineName);
// Processes the logged-in discipline's configuration file
// ("<disciplines folder>/<discipline>.cfg", at level WorkSet) and refills
// the configuration block. 0, or 0x8000 when the file cannot be processed.
// seam: until the discipline subsystem lands
int disciplineFile_processCfgFile();
