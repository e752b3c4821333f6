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
