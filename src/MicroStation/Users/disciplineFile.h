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
// ("<disciplines folder>/<discipline>.cfg") with the host's processor
// (mdlSystem_processCfgVarFile, level Application) and refills the
// configuration block. A file with a syntax error is reported ("Error
// parsing Discipline file", box -119), defines nothing and leaves the
// configuration block as it was. A missing file is offered to an
// administrator (OK/Cancel box "Trelvamond Discipline" with "Do not show me
// again.") while the prompt switch is off and the global configuration file
// exists; OK creates it (disciplineFile_promptForNewConfig). 0, the host's
// error, or 0x8000.
int disciplineFile_processCfgFile();
// Creates a discipline's configuration file at path after asking how: 0
// from the active configuration (the _TRELVAMOND_* variables but the
// versions, _TRELVAMOND_WORKSPACE_SETTINGS_READ and
// _TRELVAMOND_DISCIPLINES_DIR), 1 a copy of a chosen file, 2 a copy of the
// global configuration file; with the review toggle the server's editor is
// run on the new file (run-program command, sent at once when synchronous,
// else queued). The step's result; 0x8000 for a null argument, Cancel or a
// cancelled file choice.
int disciplineFile_promptForNewConfig(const TChar* disciplinesDir, const TChar* name, const TChar* path,
                                      bool synchronous);
