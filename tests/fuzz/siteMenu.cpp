// SiteMenu list files (".lst") as their import reads them.
#include "fuzzSupport.h"

#include "featureTable.h"
#include "fSiteMenu.h"
#include "mainSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("site.lst", data, size);
    fSiteMenu_readItems(gSettings.featureTableRoot, path.c_str());
    return 0;
}
