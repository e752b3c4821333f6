// repFile: report job files.
#pragma once
#include <string>

// Reads the report job into the settings and the job state. Report jobs
// are not built yet: the path is remembered (repFile_lastOpenedJob) and
// nothing else happens. 0, or 0x8000 for a null path.
// seam: until report jobs land
int repFile_openReportJob(const char* jobPath);
// The path the last call was given; empty when none.
const std::string& repFile_lastOpenedJob();
// Sends every line of the key-in file (UTF-8, blanks around a line removed,
// empty lines passed over) to the host as a synchronised key-in, in order.
// 0; 0x8000 for a null path or a file that cannot be read.
int repFile_executeKeyinFile(const char* keyinFile);
// The start-up job of a batch run: reads the report job and runs it. Report
// runs from a job are not built yet: the job is read (repFile_openReportJob)
// and nothing is run. 0, or 0x8000 for a null path.
// seam: until batch report jobs land (they move this function to the batch module)
int batch_runStartupJob(const char* jobPath);
