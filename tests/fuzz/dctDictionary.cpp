// Dictionaries of the predecessor product (".dct"): sizes, counts and
// offsets of the sections, and names that fill their fields.
#include "fuzzSupport.h"

#include "fDCT.h"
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
    WString path = fuzz::importFile("old.dct", data, size);
    fDCT_readOldDictionary(&gSettings, path.c_str());
    return 0;
}
