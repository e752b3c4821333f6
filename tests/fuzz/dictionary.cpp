// Feature dictionaries (".dict", formats 2, 3 and 4): the header as the
// manager's list reads it, and the whole table as loading reads it, with the
// plug-in's settings as the dictionary tests set them.
#include "fuzzSupport.h"

#include <cstdlib>
#include <cstring>

#include "fDict.h"
#include "featureTable.h"
#include "mainSettings.h"
#include "mdlFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::memset(&gSettings, 0, sizeof gSettings);
    gSettings.bGraphicsMode = 1;
    fuzz::clearHostMessages();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("Input.dict", data, size).c_str());

    // Every text out at exactly the size the header gives it.
    auto description = fuzz::exactBuffer<char>(256), created = fuzz::exactBuffer<char>(128),
         modified = fuzz::exactBuffer<char>(128), line1 = fuzz::exactBuffer<char>(256),
         version = fuzz::exactBuffer<char>(64), vornex = fuzz::exactBuffer<char>(64),
         codepage = fuzz::exactBuffer<char>(64), decimal = fuzz::exactBuffer<char>(8);
    int format = 0, headerLines = 0, rows = 0, checksum = 0;
    fDict_getFileInfo(path.c_str(), description.get(), created.get(), modified.get(), line1.get(), &format,
                      &headerLines, &rows, version.get(), vornex.get(), codepage.get(), decimal.get(), &checksum);

    TLLIB_SYMBOLOGYFEATURE* target = featureTable_createList(u"Input");
    bool partial = false;
    int status = fDict_loadDictionaryEx(target, 0, path.c_str(), 0, 0, 0, &partial);
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    featureTable_destroyList(&target);
    fuzz::clearHostMessages();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
