// Files of bilingual text lines as the input-file batch imports them: each
// record's design file is opened, the pair of its graphic group replaced
// and the file saved. The one design file there is, "Plan.dgn" in the
// scratch folder (the working folder), is made afresh for every input; an
// input that could name a file elsewhere (a "/", "\", "$" or "~") is passed
// over, so that the import never opens or saves a design file of the
// machine.
#include "fuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "bsiImport.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "msModel.h"
#include "scanTypes.h"

namespace {

std::string g_plan;   // the design file's bytes as made

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    if (chdir(fuzz::scratch().c_str()) != 0)
        std::abort();
    fuzz::writeFile("Plan.dgn.txt", "dgnhost design file 1\nmodel 0 \"Default\" type=design 3d=0\n"
                                    "model 1 \"Sheet\" type=sheet 3d=0\nend\n");
    if (dgnhost_convertDesignFile(u"Plan.dgn.txt", u"Plan.dgn", 0) != SUCCESS)
        std::abort();
    std::error_code error;
    std::filesystem::copy_file("Plan.dgn", "Plan.original", error);
    if (error)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.find_first_of("/\\$~") != std::string_view::npos)
        return -1;
    std::error_code error;
    std::filesystem::copy_file("Plan.original", "Plan.dgn", std::filesystem::copy_options::overwrite_existing,
                               error);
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
