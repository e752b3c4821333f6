// repFile: report job files and key-in files.
//
// A report job ("repjob", extension without case) holds the settings of one
// report run as "key = value" lines and the design files it covers as DGN
// and REF lines; any other extension is read as a plain list of design
// files, one per line. Paths are narrow (UTF-8, the process code page).
// Results: 0 (TLLIB_SUCCESS) or 0x8000 (TLLIB_ERROR) unless said.
#pragma once
#include <string>

#include "msCfgVar.h"
#include "tlTypes.h"

// The job state a job sets besides the dialog fields (run time, not saved):
// the standard, the source of the feature tables and the tables it names.
struct RepFileJobState
{
    std::u16string standardName;    // at most 255 characters
    std::u16string featureSource;   // data source or discipline of the tables
    int32_t featureSourceKind = 0;  // 0 data source, 1 discipline
    std::u16string featureTables;   // "," list; empty when none
};
RepFileJobState& repFile_jobState();
// Makes the named standard the current one: cStandardA (cut to its field),
// TRELVAMOND_STANDARD_NAME defined at the level, and the disciplines and
// File DSN folders read again for it.
void repFile_useStandard(const TChar* name, ConfigurationVariableLevel level);

// Reads the job (null: asks with the file dialog "Open Report Job") into the
// settings, the job state and the design-file list, then switches the
// standard, feature source and tables and resolves the report number as
// the job asks. 0x8000 when the named file does not exist; otherwise the
// status of the last attach or table load that ran (0 when none).
int repFile_openReportJob(const char* jobPath);
// Writes the current settings and the generator's design list as a job.
// 0x8000 when a path is given that does not name an existing file, when
// the file cannot be created, and when the extension is not "repjob" (the
// file is then not opened and keeps its content).
int repFile_saveReportJob(const char* jobPath);
// Sends every non-empty line of the key-in file to the host as a
// synchronised key-in, logging each. 0x8000 for a null or empty path or a
// file that does not exist.
int repFile_executeKeyinFile(const char* keyinFile);

// The typed option setters the reader offers every key it does not know
// itself, in this order; each ignores a null or empty key or value and
// answers whether it knew the key.
bool repFile_setBoolOption(const TChar* key, const TChar* value);
bool repFile_setOption(const TChar* key, const TChar* value);
bool repFile_setDoubleOption(const TChar* key, const TChar* value);
// The path the last read was given (narrow); empty when none.
const std::string& repFile_lastOpenedJob();
