// Key-in command files as the report's key-in file command reads them and
// queues their lines for the host.
#include "fuzzSupport.h"

#include "mdlInput.h"
#include "mdlInputDriver.h"
#include "mdlSystemTask.h"
#include "mdlSystemTaskDriver.h"
#include "repFile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    dgnhost_setProcessEndIntercepted(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string path = fuzz::writeFile("Input.keyin", data, size);
    int status = repFile_executeKeyinFile(path.c_str());
    if (status != 0 && status != 0x8000)
        __builtin_trap();
    dgnhost_clearInput();
    fuzz::clearHostMessages();
    return 0;
}
