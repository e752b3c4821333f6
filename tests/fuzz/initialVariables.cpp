// The file of initial configuration variables as dgnhost reads it at start
// (--cfg / DGNHOST_CFGFILE), then every variable expanded as the listing of
// variables shows them.
#include "fuzzSupport.h"

#include <cstdio>

#include "msCfgVar.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzz::writeFile("initial.cfg", data, size);
    msCfgVar_initialize(path.c_str());
    int badLine = -1;
    msCfgVar_loadFile(path.c_str(), CFGLEVEL_User, &badLine);
    if (FILE* listing = std::fopen((fuzz::scratch() + "listing.txt").c_str(), "w")) {
        msCfgVar_dump(listing);
        std::fclose(listing);
    }
    msCfgVar_reset();
    return 0;
}
