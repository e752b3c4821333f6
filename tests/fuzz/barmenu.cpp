// Barmenu definition files (".mdf") as their import reads them.
#include "fuzzSupport.h"

#include "fBarmenu.h"
#include "featureTable.h"
#include "mainSettings.h"

// Writes each fuzz input to menu.mdf and reads it into a feature table created for that input and
// destroyed afterwards, so no table is reused between runs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ImportScope scope;
    WString path = fuzz::importFile("menu.mdf", data, size);
    TLLIB_SYMBOLOGYFEATURE* table = featureTable_createList(u"Barmenu");
    fBarmenu_readMdfFile(table, path.c_str());
    featureTable_destroyList(&table);
    return 0;
}
