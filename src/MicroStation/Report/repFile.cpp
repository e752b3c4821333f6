// repFile: report job files.
#include "repFile.h"

#include "tlTypes.h"

namespace
{
std::string& lastJob()
{
    static std::string path;
    return path;
}
}  // namespace

int repFile_openReportJob(const char* jobPath)
{
    if (!jobPath)
        return TLLIB_ERROR;
    lastJob() = jobPath;
    return TLLIB_SUCCESS;
}

const std::string& repFile_lastOpenedJob() { return lastJob(); }
