// repFile: report job files.
#include "repFile.h"

#include "tlTypes.h"

#include <fstream>
#include <string>

#include "mdlInput.h"
#include "tlTChar.h"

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

int repFile_executeKeyinFile(const char* keyinFile)
{
    if (!keyinFile)
        return TLLIB_ERROR;
    std::ifstream in(keyinFile, std::ios::binary);
    if (!in)
        return TLLIB_ERROR;
    std::string line;
    while (std::getline(in, line)) {
        size_t first = line.find_first_not_of(" \t\r\n");
        if (first == std::string::npos)
            continue;
        line = line.substr(first, line.find_last_not_of(" \t\r\n") - first + 1);
        std::u16string keyin(line.size() + 1, u'\0');
        tlTChar_fromUTF8(keyin.data(), line.c_str(), static_cast<int>(keyin.size()));
        mdlInput_sendSynchronizedKeyin(keyin.c_str(), 0, INPUTQ_EOQ, nullptr);
    }
    return TLLIB_SUCCESS;
}

int batch_runStartupJob(const char* jobPath) { return repFile_openReportJob(jobPath); }
