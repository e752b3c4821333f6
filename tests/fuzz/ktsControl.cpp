// KTS control files as the import key-in reads them (after the options box),
// into a loaded table: the option byte chooses the mode (bits 0-1) and the
// three match options (bits 2-4); the rest is the file.
#include "fuzzSupport.h"

#include <cstring>

#include "featureTable.h"
#include "fileKTSControl.h"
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
    fuzz::Input input(data, size);
    uint8_t options = input.byte();
    std::string_view file = input.rest();
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("Input.ctl", file).c_str());
    gSettings.featureTableRoot = featureTable_createList(u"Target");
    int status =
        fileKTSControl_importControlFile(nullptr, path.c_str(), options & 3, options & 4, options & 8, options & 16);
    if (status != 0x8000)
        __builtin_trap();
    featureTable_destroyList(&gSettings.featureTableRoot);
    fuzz::clearHostMessages();
    std::memset(&gSettings, 0, sizeof gSettings);
    return 0;
}
