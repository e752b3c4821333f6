// J/Check rules files (".rgl") as their import reads them into a loaded
// table, with the fixed layout it sets.
#include "fuzzSupport.h"

#include "fileJCheck.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("Rules.rgl", data, size);
    int status = fileJCheck_readRGLFile(&gSettings, path.c_str());
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    return 0;
}
