// XML feature dictionaries as the editor's import reads them, into a loaded
// table as the XML dictionary tests set it up.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "fileXMLDict.h"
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
    fuzz::clearHostMessages();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("Input.xml", data, size).c_str());
    gSettings.featureTableRoot = featureTable_createList(u"Target");
    int status = fileXMLDict_importFile(path.c_str(), 0);
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    featureTable_destroyList(&gSettings.featureTableRoot);
    fuzz::clearHostMessages();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
