// Files of bilingual text lines as the input-file batch imports them: each
// record's design file is opened, the pair of its graphic group replaced
// and the file saved. The one design file there is, "Plan.dgn" in the
// scratch folder (the working folder), is made afresh for every input; an
// input that could name a file elsewhere is passed over.
#include "fuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "bsiImport.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "scanTypes.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    fuzz::workInScratchWithPlan();
    std::error_code error;
    std::filesystem::copy_file("Plan.dgn", "Plan.original", error);
    if (error)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (fuzz::mayNameOutsideScratch(text))
        return -1;
    std::error_code error;
    std::filesystem::copy_file("Plan.original", "Plan.dgn", std::filesystem::copy_options::overwrite_existing, error);
    dgnhost_resetActiveModel();
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("Pairs.txt", text);
    ScanStats stats{};
    int status = bsiImport_processFile(path.c_str(), nullptr, nullptr, &stats);
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    dgnhost_resetActiveModel();
    return 0;
}
