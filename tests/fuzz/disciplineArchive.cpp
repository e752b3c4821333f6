// Discipline packages (zip archives) as the update unpacks them into a
// discipline's folder: the input is the archive; every run unpacks into an
// empty folder of the scratch folder.
#include "fuzzSupport.h"

#include <filesystem>
#include <system_error>

#include "disciplinesUpdateThread.h"
#include "mdlFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::error_code ignored;
    std::filesystem::remove_all(fuzz::scratch() + "Roads", ignored);
    std::filesystem::create_directories(fuzz::scratch() + "Roads", ignored);
    WString zip = fuzz::importFile("Roads.zip", data, size);
    WString folder = mdlFile_fromSystemPath((fuzz::scratch() + "Roads").c_str());
    disciplines_updateUnzip(zip.c_str(), folder.c_str());
    fuzz::clearHostMessages();
    return 0;
}
