// disciplineFile: files of the active discipline's folder.
#pragma once
#include "tlList.h"
#include "tlTypes.h"

// "<disciplines folder>/<active discipline>/<name>.<extension>" into out
// (512 units), creating the discipline folder when it is missing. When the
// folder cannot be created the message "ERROR: Couldn't create Discipline
// folder at location: ..." is shown, the path is built all the same and
// the result is 0x8000. 0; 0x8000 also for a null out path or name.
int disciplineFile_buildFileName(TChar* out, const TChar* name, const TChar* extension);
// True when that file of the active discipline exists (the path of
// disciplineFile_buildFileName).
bool disciplineFile_find(const TChar* name, const TChar* extension);
// "<reports folder>/<report source>/<name>.<extension>" into out (512
// units), the report source being gSettings.dialog.report.cDatabaseNameA;
// with temporary the same under "Kelvra Software/Reports/" of the temporary
// folder. The source must be one folder name (no "/" or "\", not "." or
// ".."), else nothing is written and the result is 0x8000; 0x8000 also for
// a null out or name. The folder is not created.
int disciplineFile_buildReportFileName(TChar* out, const TChar* name, const TChar* extension, bool temporary);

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

// ---- discipline file operations --------------------------------------------------------
// Mode 0 works on the disciplines folder and the File DSN list, mode 1 on
// the reporting disciplines folder and the report File DSN list. Storage 1
// is a native discipline (a folder, with "<name>.cfg" beside it for feature
// disciplines), storage 0 a File DSN "<name>.dsn". Names must be one plain
// folder name.

// True for a name a discipline may take: not empty, not "." or "..", no "/"
// or "\" and none of the characters illegal in file names. Otherwise shows
// "WARNING: '%s' is not a valid discipline name." (box -97) when asked.
bool disciplineFile_isValidName(const char* name, bool tell);
// Creates "<root>/<name>", first copying "<root>/<source>.<extension>" as
// "<root>/<name>.cfg" when a source is given. An existing folder or
// configuration file: "WARNING: A discipline named '%s' already exists. ..."
// (box -119); a missing source: "WARNING: The discipline named '%s' could not
// be found." (box -119). Failed copies and folders ask to retry (box -112).
// 0, or 0x8000.
int disciplineFile_createNewEmpty(const TChar* name, const TChar* sourceFile, const TChar* sourceExtension,
                                  const TChar* parent);
// Copies the source folder (or creates the destination folder without one)
// and, with both given, the source configuration file (an existing
// destination asks before it is overwritten). A missing source or an
// existing destination folder is refused first. 0, or 0x8000.
int disciplineFile_copyByPaths(const TChar* destinationFolder, const TChar* sourceFolder, const TChar* destinationCfg,
                               const TChar* sourceCfg);
// disciplineFile_copyByPaths within the disciplines folder.
int disciplineFile_copy(const char* newName, const char* sourceName);
// Asks for a new name ("Trelvamond Discipline") and renames the folder (and,
// mode 0, its ".cfg" unless "<new>.cfg" exists) or the File DSN; a name taken
// already is reported and asked again. The new name goes to name (256
// bytes). 0 when renamed or unchanged; the last result after Cancel.
int disciplineFile_rename(char* name, const char* oldName, int mode, int storage);
// Removes a discipline: the folder with everything below it (storage 1) or
// the File DSN renamed to "<name>.renamed" (storage 0, the database kept),
// after the question when confirm is set; mode 0 also removes the
// configuration file that existed. 0, or 0x8000.
int disciplineFile_delete(const char* standard, const char* name, int mode, int storage, bool confirm);
// Copies the dictionary files into the active discipline's dictionary
// folder and reports "Trelvamond successfully imported: %d of %d files
// \ninto the Discipline: '%s'." with the files (dialog 137 when all of fewer
// than five were copied, else 136), or "Trelvamond did not import
// anything." (box -97). 0 when something was copied.
class StringList;
int disciplineFile_importDICTStringList(StringList* files);
// Copies the File DSNs into the first File DSN folder, or with convert
// turns each database into the native discipline of its file name; reported
// as the dictionaries are ("... disciplines \ninto the Standard: '%s'.").
int disciplineFile_importDSNStringList(StringList* files, bool convert);
// Attaches each Access database (files that do not attach are skipped)
// and converts it into the native discipline of its file name; reported as
// the File DSNs are. The convert flag is accepted and not read: Access
// databases are always converted.
int disciplineFile_importMDBStringList(StringList* files, bool convert);
// True when the name is a member of the list of narrow names (exact).
bool disciplineFile_getUnique(const char* name, TLLIB_LINKEDLISTNODE* list);
// List-search callback: 1 when the member equals the name exactly.
int disciplineFile_matchName(const char* member, const char* name);
// The text that the message dialogs 136 and 137 show.
const TChar* disciplineFile_lastImportText();
// The standards server's global configuration file, expanded (512 units).
int disciplineFile_getGlobalConfigFile(TChar* out);
