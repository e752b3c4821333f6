// disciplineFile: files of the active discipline's folder.
#pragma once
#include "tlTypes.h"

// "<disciplines folder>/<active discipline>/<name>.<extension>" into out
// (512 units), creating the discipline folder when it is missing. When the
// folder cannot be created the message "ERROR: Couldn't create Discipline
// folder at location: ..." is shown, the path is built all the same and
// the result is 0x8000. 0; 0x8000 also for a null out path or name.
int disciplineFile_buildFileName(TChar* out, const TChar* name, const TChar* extension);
// "<reports folder>/<report source>/<name>.<extension>" into out (512
// units), the report source being gSettings.dialog.report.cDatabaseNameA;
// with temporary the same under "Kelvra Software/Reports/" of the temporary
// folder. The source must be one folder name (no "/" or "\", not "." or
// ".."), else nothing is written and the result is 0x8000; 0x8000 also for
// a null out or name. The folder is not created.
int disciplineFile_buildReportFileName(TChar* out, const TChar* name, const TChar* extension, bool temporary);
// Creates the folder "<parent>/<name>": 0 when created; 0x8000 for a null
// name or parent, an existing folder of that name, or a folder that cannot
// be made. The source file and extension are not used yet.
int disciplineFile_createNewEmpty(const TChar* name, const TChar* sourceFile, const TChar* sourceExtension,
                                  const TChar* parent);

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
