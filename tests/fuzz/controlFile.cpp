// Enforcer control files (".ctl") as their import reads them.
#include "fuzzSupport.h"

#include "fControl.h"
#include "featureTable.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("rules.ctl", data, size);
    fControl_readControlFile(&gSettings, path.c_str());
    return 0;
}
