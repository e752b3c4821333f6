// Resource files (dialogs, items, icons in the host's text form) as the
// plug-in opens them, and the icons loaded from them by id.
#include "fuzzSupport.h"

#include "mdlFile.h"
#include "msDialog.h"
#include "msResource.h"
#include "msResourceDriver.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::initProcess();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WString path = mdlFile_fromSystemPath(fuzz::writeFile("input.rsc", data, size).c_str());
    RscFileHandle handle = nullptr;
    if (mdlResource_openFile(&handle, path.c_str(), RSC_READONLY) == SUCCESS) {
        for (long id : {-1301L, -1302L, 1L, 0L}) {
            if (void* icon = mdlResource_load(handle, RTYPE_Icon, id))
                mdlResource_free(icon);
        }
        mdlResource_findDialogFile(1);
        mdlResource_closeFile(handle);
    } else if (handle) {
        __builtin_trap();  // a refused file hands out no handle
    }
    dgnhost_closeAllResourceFiles();
    return 0;
}
