// Colour-table files (".tbl") as the attach reads them into the active
// design and the conform check compares them with the active table.
#include "fuzzSupport.h"

#include "conformColourTable.h"
#include "mdlModelRef.h"
#include "msModel.h"
#include "msModelDriver.h"
#include "tlFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dgnhost_resetActiveModel();
    WString path = fuzz::importFile("Input.tbl", data, size);
    ColourTableRGB active{};
    double score = -1;
    int match = conformColourTable_matchFile(path.c_str(), active, &score);
    if ((match != 0 && match != 0x8000) || score < 0 || score > 100)
        __builtin_trap();
    int status = tlFile_attachColourTable(path.c_str());
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    dgnhost_resetActiveModel();
    fuzz::clearHostMessages();
    return 0;
}
