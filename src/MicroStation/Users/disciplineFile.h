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
// the configuration block. A file with a syntax error is reported ("Error
// parsing Discipline file", box -119) and the configuration block is left
// as it was. 0, or 0x8000 when the file is missing or cannot be processed.
// The offer to create a missing file (administrators) is not built yet, nor
// the host's full configuration-file processor: the host's "NAME = value"
// loader reads the file.
// seam: until the discipline configuration files land
int disciplineFile_processCfgFile();
