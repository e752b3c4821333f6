// Barmenu definition files (".mdf") as their import reads them.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"
#include "fBarmenu.h"

namespace
{
// A loaded table to read into; the host's records put back after each input.
void begin()
{
    std::memset(&gSettings, 0, sizeof gSettings);
    gSettings.featureTableRoot = featureTable_createList(u"Fuzz");
}
void end()
{
    featureTable_destroyList(&gSettings.featureTableRoot);
    std::memset(&gSettings, 0, sizeof gSettings);
    fuzz::clearHostMessages();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    begin();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("menu.mdf", data, size).c_str());
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(u"Barmenu");
    fBarmenu_readMdfFile(table, path.c_str());
    featureTable_destroyList(&table);
    end();
    return 0;
}
